// The grid's sorting by a title click: a stable sort of the rows' order by a sort key, texts in
// the Spanish order of the database's collation.
#include "common/ModeloGrilla.h"

#include "db/Colacion.h"

#include <algorithm>

namespace {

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
                Colacion::AgregaClaveOrden(d.Cadena(int(i)), claves);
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
