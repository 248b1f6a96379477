// The grid's cell texts: numbers, dates and logicals formatted as the column table says, the one
// source of what the grid shows and the export writes.
#include "common/ModeloGrilla.h"

#include <charconv>
#include <cstdio>

namespace {

// Milliseconds in a day. FormateaFecha divides a date value by this to get the day number and
// takes the remainder as the time of day.
constexpr std::int64_t kMsDia = 86'400'000;

// Appends the plain decimal digits of v. The 24-byte buffer holds any 64-bit value with its sign.
void AgregaEnteroTexto(std::string& s, std::int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
}

// Appends exactly two digits, the last two of v, with a leading zero: 7 gives "07" and 2024 gives
// "24".
void AgregaDosDigitos(std::string& s, int v) {
    s.push_back(char('0' + (v / 10) % 10));
    s.push_back(char('0' + v % 10));
}

// Civil date of a day count from 0001-01-01 (proleptic Gregorian), without QDate.
void FechaCivil(std::int64_t dias, int& anio, int& mes, int& dia) {
    // Days from 0000-03-01, then the era algorithm on 400-year cycles.
    const std::int64_t z = dias + 306;
    // Trace for day 0: z = 306, era 0, doe 306, yoe 0, doy 306, mp 10, so dia = 1, mes = 10 - 9 =
    // 1 and anio = 0 + 1 = 1, that is 0001-01-01. Months count from March, so January and February
    // (mp 10 and 11) add one to the year.
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    dia = int(doy - (153 * mp + 2) / 5 + 1);
    mes = int(mp < 10 ? mp + 3 : mp - 9);
    anio = int(yoe + era * 400 + (mes <= 2 ? 1 : 0));
}

// The value has no fraction, so decimales only adds a point and that many zeros. Example: -1234567
// with 2 decimals and grouping gives "-1,234,567.00".
void FormateaEntero(std::string& s, std::int64_t v, int decimales, bool agrupa) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v < 0 ? -v : v);
    if (v < 0)
        s.push_back('-');
    const size_t n = size_t(r.ptr - buf);
    for (size_t i = 0; i < n; ++i) {
        s.push_back(buf[i]);
        // quedan counts the digits still to come. A comma follows a digit when a positive multiple
        // of three come after it, so 7 digits get commas after the first and the fourth.
        const size_t quedan = n - i - 1;
        if (agrupa && quedan > 0 && quedan % 3 == 0)
            s.push_back(',');
    }
    if (decimales > 0) {
        s.push_back('.');
        s.append(size_t(decimales), '0');
    }
}

// Without a format the value is written in general notation with 15 significant digits. With one,
// it is written in fixed notation with decimales places, and only the integer part after any minus
// sign is grouped: 1234.5 with 2 decimals gives "1,234.50".
void FormateaReal(std::string& s, double v, bool conFormato, int decimales, bool agrupa) {
    char buf[64];
    if (!conFormato) {
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
        s.append(buf, r.ptr);
        return;
    }
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimales);
    std::string_view num(buf, size_t(r.ptr - buf));
    const size_t inicio = num.front() == '-' ? 1 : 0;
    size_t finEntero = num.find('.');
    // Zero decimals leave no point, so the whole text is the integer part.
    if (finEntero == std::string_view::npos)
        finEntero = num.size();
    s.append(num.substr(0, inicio));
    for (size_t i = inicio; i < finEntero; ++i) {
        s.push_back(num[i]);
        const size_t quedan = finEntero - i - 1;
        if (agrupa && quedan > 0 && quedan % 3 == 0)
            s.push_back(',');
    }
    s.append(num.substr(finEntero));
}

void FormateaFecha(std::string& s, std::int64_t ms, const std::string& patron) {
    const std::int64_t enDia = ms % kMsDia;
    int anio = 0, mes = 0, dia = 0;
    FechaCivil(ms / kMsDia, anio, mes, dia);
    const int hora = int(enDia / 3'600'000), minuto = int(enDia / 60'000 % 60),
              segundo = int(enDia / 1000 % 60), mili = int(enDia % 1000);
    // Without a format: the date, and the time of day only when there is one.
    static const std::string soloFecha = "dd/MM/yyyy", conHora = "dd/MM/yyyy HH:mm:ss";
    const std::string& f = !patron.empty() ? patron : enDia == 0 ? soloFecha : conHora;
    // The pattern is read in runs of one repeated character, and the run length picks the width:
    // "d" gives 5 and "dd" gives "05". Separators and any letter not handled below are copied as
    // they stand.
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        size_t j = i;
        while (j < f.size() && f[j] == c)
            ++j;
        const size_t n = j - i;
        switch (c) {
        case 'd':
            n >= 2 ? AgregaDosDigitos(s, dia) : AgregaEnteroTexto(s, dia);
            break;
        case 'M':
            n >= 2 ? AgregaDosDigitos(s, mes) : AgregaEnteroTexto(s, mes);
            break;
        case 'y':
            // Four or more y's write the century before the last two digits, so year 2024 gives
            // "2024"; fewer give "24".
            if (n >= 4)
                AgregaDosDigitos(s, anio / 100);
            AgregaDosDigitos(s, anio % 100);
            break;
        case 'H':
        // 'h' is handled like 'H', so both give the hour of a 24-hour clock.
        case 'h':
            n >= 2 ? AgregaDosDigitos(s, hora) : AgregaEnteroTexto(s, hora);
            break;
        case 'm':
            n >= 2 ? AgregaDosDigitos(s, minuto) : AgregaEnteroTexto(s, minuto);
            break;
        case 's':
            n >= 2 ? AgregaDosDigitos(s, segundo) : AgregaEnteroTexto(s, segundo);
            break;
        // Milliseconds always take three digits, whatever the run length: 45 gives "045".
        case 'z':
            s.push_back(char('0' + mili / 100));
            AgregaDosDigitos(s, mili % 100);
            break;
        default:
            s.append(f, i, n);
        }
        i = j;
    }
}

} // namespace

// A date field is formatted by its pattern first. A format marked logical, or a logical field,
// then writes the true text for nonzero and the false text for zero. Every other integer goes
// through the number format.
void ModeloGrilla::FormateaEntero64(std::string& s, TipoCampo tipo, const Formato& f,
                                    std::int64_t v) {
    if (tipo == TipoCampo::Fecha)
        FormateaFecha(s, v, f.fecha);
    else if (f.logico || tipo == TipoCampo::Logico) // a bit column with a "Sí;No" style format
        s.append(v != 0 ? f.verdadero : f.falso);
    else
        FormateaEntero(s, v, f.decimales, f.agrupa);
}

// Appends to s without clearing it. An unmapped column or a null value appends nothing.
void ModeloGrilla::TextoCelda(int fila, int columna, std::string& s) const {
    const int campo = campoDeColumna_[size_t(columna)];
    if (campo < 0 || EsNulo(fila, campo))
        return;
    const Datos& d = datos_[size_t(campo)];
    const Formato& f = formatos_[size_t(columna)];
    switch (d.tipo) {
    case TipoCampo::Texto:
        s.append(d.Cadena(fila));
        break;
    case TipoCampo::Real:
        FormateaReal(s, d.reales[size_t(fila)], f.conFormato, f.decimales, f.agrupa);
        break;
    default:
        FormateaEntero64(s, d.tipo, f, d.enteros[size_t(fila)]);
    }
}

// Appends the texts of n rows, given by their stored indexes in filas, one after another to s. fin
// receives the end offset of each text within s, so a text starts where the previous one ends, and
// the first starts at the size s had on entry. An unmapped column gives n empty ranges, as do null
// numbers.
void ModeloGrilla::TextosColumna(int columna, const int* filas, int n, std::string& s,
                                 std::vector<std::uint32_t>& fin) const {
    fin.clear();
    const int campo = campoDeColumna_[size_t(columna)];
    if (campo < 0) {
        fin.assign(size_t(n), std::uint32_t(s.size()));
        return;
    }
    const Datos& d = datos_[size_t(campo)];
    const Formato& f = formatos_[size_t(columna)];
    std::vector<std::uint8_t> nulos(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        nulos[size_t(i)] = d.nulo[size_t(filas[i])];
    if (d.tipo == TipoCampo::Texto) {
        // A row's text is the byte range of the column's pool that ends at d.fin[r] and starts at
        // the previous row's end, or at 0 for row 0.
        std::vector<std::uint64_t> inicio(static_cast<size_t>(n)), final(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const auto r = size_t(filas[i]);
            inicio[size_t(i)] = r == 0 ? 0 : d.fin[r - 1];
            final[size_t(i)] = d.fin[r];
        }
        constexpr int kAdelanto = 16;
        for (int i = 0; i < n; ++i) {
            // Rows arrive in the order given, so their texts can lie far apart in the pool. The
            // text 16 rows ahead is requested from memory while the current one is copied.
            if (i + kAdelanto < n)
                __builtin_prefetch(d.texto.data() + inicio[size_t(i + kAdelanto)]);
            s.append(d.texto.data() + inicio[size_t(i)], final[size_t(i)] - inicio[size_t(i)]);
            fin.push_back(std::uint32_t(s.size()));
        }
        return;
    }
    if (d.tipo == TipoCampo::Real) {
        std::vector<double> valores(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            valores[size_t(i)] = d.reales[size_t(filas[i])];
        for (int i = 0; i < n; ++i) {
            if (!nulos[size_t(i)])
                FormateaReal(s, valores[size_t(i)], f.conFormato, f.decimales, f.agrupa);
            fin.push_back(std::uint32_t(s.size()));
        }
        return;
    }
    std::vector<std::int64_t> valores(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        valores[size_t(i)] = d.enteros[size_t(filas[i])];
    for (int i = 0; i < n; ++i) {
        if (!nulos[size_t(i)])
            FormateaEntero64(s, d.tipo, f, valores[size_t(i)]);
        fin.push_back(std::uint32_t(s.size()));
    }
}

// filaVista is a row as the grid shows it. FilaOrigen maps it to the stored row, whose UTF-8 text
// becomes the QString.
QString ModeloGrilla::Texto(int filaVista, int columna) const {
    std::string s;
    TextoCelda(FilaOrigen(filaVista), columna, s);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString ModeloGrilla::Titulo(int columna) const {
    const DefColumna& c = columnas_[size_t(columna)];
    // A column without a title shows its field name.
    return c.titulo.isEmpty() ? c.campo : c.titulo;
}
