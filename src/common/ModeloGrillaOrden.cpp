// The grid's sorting by a title click: a stable sort of the rows' order by a sort key, texts in
// the Spanish order of the database's collation.
#include "common/ModeloGrilla.h"

#include <algorithm>

namespace {

// Sort key of a text: upper case with the accents of Spanish folded onto their letter, and
// "Ñ" after "N", so the order reads as the database's case-insensitive collation.
void AgregaClaveOrden(std::string& clave, std::string_view utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            clave.push_back(b >= 'a' && b <= 'z' ? char(b - 32) : char(b));
            continue;
        }
        // Latin-1 letters arrive as C3 xx; fold them onto their base letter.
        if (b == 0xC3 && i + 1 < utf8.size()) {
            const unsigned char l = static_cast<unsigned char>(utf8[i + 1]) + 0x40;
            const char* base = nullptr;
            switch (l) {
            case 0xC0:
            case 0xC1:
            case 0xC2:
            case 0xC4:
            case 0xE0:
            case 0xE1:
            case 0xE2:
            case 0xE4:
                base = "A";
                break;
            case 0xC8:
            case 0xC9:
            case 0xCA:
            case 0xCB:
            case 0xE8:
            case 0xE9:
            case 0xEA:
            case 0xEB:
                base = "E";
                break;
            case 0xCC:
            case 0xCD:
            case 0xCE:
            case 0xCF:
            case 0xEC:
            case 0xED:
            case 0xEE:
            case 0xEF:
                base = "I";
                break;
            case 0xD2:
            case 0xD3:
            case 0xD4:
            case 0xD6:
            case 0xF2:
            case 0xF3:
            case 0xF4:
            case 0xF6:
                base = "O";
                break;
            case 0xD9:
            case 0xDA:
            case 0xDB:
            case 0xDC:
            case 0xF9:
            case 0xFA:
            case 0xFB:
            case 0xFC:
                base = "U";
                break;
            case 0xD1:
            case 0xF1:
                base = "N~"; // after every other N
                break;
            default:
                break;
            }
            if (base) {
                clave.append(base);
                ++i;
                continue;
            }
        }
        clave.push_back(char(b));
    }
}

// The first eight bytes of a key as a big-endian number: most comparisons end there.
std::uint64_t Prefijo(std::string_view clave) {
    std::uint64_t p = 0;
    for (size_t i = 0; i < 8; ++i)
        p = (p << 8) | (i < clave.size() ? static_cast<unsigned char>(clave[i]) : 0u);
    return p;
}

} // namespace

void ModeloGrilla::Ordena(int columna, bool ascendente) {
    const int campo = campoDeColumna_[size_t(columna)];
    if (campo < 0)
        return;
    const Datos& d = datos_[size_t(campo)];
    beginResetModel();
    // NULLs first when ascending, last when descending; equal rows keep their current order in
    // both directions (the comparison is reversed, never the result).
    auto ordena = [&](auto& filas, auto nulo, auto menor) {
        std::stable_sort(filas.begin(), filas.end(), [&](const auto& a, const auto& b) {
            const bool na = nulo(a), nb = nulo(b);
            if (na || nb)
                return ascendente ? (na && !nb) : (nb && !na);
            return ascendente ? menor(a, b) : menor(b, a);
        });
    };
    if (d.tipo == TipoCampo::Texto) {
        // Keys in one pool, with their first eight bytes beside the row for a quick decision.
        std::string claves;
        claves.reserve(d.texto.size() + d.texto.size() / 8);
        std::vector<std::uint64_t> fin(d.nulo.size());
        for (size_t i = 0; i < fin.size(); ++i) {
            if (!d.nulo[i])
                AgregaClaveOrden(claves, d.Cadena(int(i)));
            fin[i] = claves.size();
        }
        auto clave = [&](int fila) {
            const std::uint64_t inicio = fila == 0 ? 0 : fin[size_t(fila) - 1];
            return std::string_view(claves).substr(inicio, fin[size_t(fila)] - inicio);
        };
        struct Fila {
            std::uint64_t prefijo;
            int fila;
        };
        std::vector<Fila> filas(orden_.size());
        for (size_t i = 0; i < orden_.size(); ++i)
            filas[i] = {Prefijo(clave(orden_[i])), orden_[i]};
        ordena(
            filas, [&](const Fila& f) { return d.nulo[size_t(f.fila)] != 0; },
            [&](const Fila& a, const Fila& b) {
                if (a.prefijo != b.prefijo)
                    return a.prefijo < b.prefijo;
                return clave(a.fila) < clave(b.fila);
            });
        for (size_t i = 0; i < filas.size(); ++i)
            orden_[i] = filas[i].fila;
    } else if (d.tipo == TipoCampo::Real) {
        ordena(
            orden_, [&](int f) { return d.nulo[size_t(f)] != 0; },
            [&](int a, int b) { return d.reales[size_t(a)] < d.reales[size_t(b)]; });
    } else {
        ordena(
            orden_, [&](int f) { return d.nulo[size_t(f)] != 0; },
            [&](int a, int b) { return d.enteros[size_t(a)] < d.enteros[size_t(b)]; });
    }
    ultimaColumnaOrdenada_ = columna;
    ultimaAscendente_ = ascendente;
    endResetModel();
}

void ModeloGrilla::OrdenaPorClic(int columna) {
    const bool ascendente = !(columna == ultimaColumnaOrdenada_ && ultimaAscendente_);
    Ordena(columna, ascendente);
}
