// Columnar grid model: the store, its filling, values and the view's model (the cell texts in
// ModeloGrillaTexto, the sorting in ModeloGrillaOrden).
#include "common/ModeloGrilla.h"

#include "db/Consulta.h"
#include "db/MotorConsulta.h"

#include <QFont>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdlib>
#include <new>
#include <numeric>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// Only whole and real numbers count here. Logico and Fecha also live in the integer vector, but
// their cells are not right-aligned by default.
bool EsNumerico(TipoCampo t) {
    return t == TipoCampo::Entero || t == TipoCampo::Real;
}

// A text in the embedded database's date shape makes its column a date column.
bool EsTextoIso(const QString& t) {
    // The milliseconds are thrown away: only whether the text parses decides the column's kind.
    std::int64_t ms = 0;
    return MilisegundosDeTextoIso(t.toLatin1().toStdString(), ms);
}

} // namespace

// Requests below 4 MB, which is two 2 MB pages, go to plain malloc. Zero bytes asks for one, so a
// null result always means failure. Larger sizes are rounded up to whole pages, because
// aligned_alloc wants a size that is a multiple of the alignment: 5 MB becomes 6 MB. The madvise
// result is ignored, since huge pages are only a hint.
void* ReservaGrande(std::size_t bytes) {
    constexpr std::size_t kPagina = 2u << 20;
    if (bytes < 2 * kPagina) {
        void* p = std::malloc(bytes ? bytes : 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    const std::size_t redondeado = (bytes + kPagina - 1) / kPagina * kPagina;
    void* p = std::aligned_alloc(kPagina, redondeado);
    if (!p)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, redondeado, MADV_HUGEPAGE);
#endif
    return p;
}

// Both branches of ReservaGrande hand out memory that std::free releases, so the size is not
// needed.
void LiberaGrande(void* p, std::size_t) noexcept {
    std::free(p);
}

// Each field's fin holds running end offsets into one shared text pool, so a row's text starts
// where the previous row's text ends. For example, the texts "ab", "" and "xyz" give fin 2, 2, 5,
// and row 2 is the range [2, 5). A NULL row repeats the previous end, so it yields an empty view.
std::string_view ModeloGrilla::Datos::Cadena(int fila) const {
    const std::uint64_t inicio = fila == 0 ? 0 : fin[size_t(fila) - 1];
    return std::string_view(texto.data() + inicio, fin[size_t(fila)] - inicio);
}

ModeloGrilla::ModeloGrilla(QObject* padre) : QAbstractTableModel(padre) {}

void ModeloGrilla::Datos::Limpia() {
    nulo.clear();
    enteros.clear();
    reales.clear();
    texto.clear();
    fin.clear();
}

// Assigning an empty block releases the memory. Texto keeps texto and fin, Real keeps reales, and
// Entero, Logico and Fecha keep enteros. The nulo block is always kept.
void ModeloGrilla::Datos::LiberaSobrantes() {
    if (tipo != TipoCampo::Texto) {
        texto = {};
        fin = {};
    }
    if (tipo != TipoCampo::Real)
        reales = {};
    if (tipo == TipoCampo::Texto || tipo == TipoCampo::Real)
        enteros = {};
}

// Blocks are kept in field order, so Inicia can hand block i back to field i of the next fill.
void ModeloGrilla::GuardaBloques() {
    for (Datos& d : datos_) {
        d.Limpia();
        reserva_.push_back(std::move(d));
    }
    datos_.clear();
}

// A reused block still carries the previous fill's kind, so it is reset to unfixed Texto. Fields
// with no entry in tipos get their kind from their first non-NULL value in AgregaValor, or become
// Texto in Publica. orden_ is emptied so the view shows no rows while the store fills.
void ModeloGrilla::Inicia(const QStringList& campos, const std::vector<TipoCampo>& tipos) {
    beginResetModel();
    GuardaBloques();
    datos_.resize(size_t(campos.size()));
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (size_t(i) < reserva_.size()) {
            datos_[size_t(i)] = std::move(reserva_[size_t(i)]);
            datos_[size_t(i)].tipoFijado = false;
            datos_[size_t(i)].tipo = TipoCampo::Texto;
        }
        datos_[size_t(i)].nombre = campos[i];
        if (size_t(i) < tipos.size()) {
            datos_[size_t(i)].tipo = tipos[size_t(i)];
            datos_[size_t(i)].tipoFijado = true;
        }
    }
    orden_.clear();
    activo_ = false;
    ultimaColumnaOrdenada_ = -1;
    endResetModel();
}

// The NULL flag is always pushed. The typed vector only grows once the kind is fixed; an unfixed
// field gets its placeholders all at once when its kind is decided, keeping every vector one entry
// per row. For text, repeating the pool's size gives the NULL row an empty range.
void ModeloGrilla::AgregaNulo(int campo) {
    Datos& d = datos_[size_t(campo)];
    d.nulo.push_back(1);
    if (!d.tipoFijado)
        return;
    switch (d.tipo) {
    case TipoCampo::Texto:
        d.fin.push_back(d.texto.size());
        break;
    case TipoCampo::Real:
        d.reales.push_back(0);
        break;
    default:
        d.enteros.push_back(0);
    }
}

// No kind check is made: the caller must only send text to a Texto field, or fin and nulo fall out
// of step.
void ModeloGrilla::AgregaTexto(int campo, std::string_view utf8) {
    Datos& d = datos_[size_t(campo)];
    d.nulo.push_back(0);
    d.texto.append(utf8);
    d.fin.push_back(d.texto.size());
}

// Entero, Logico and Fecha values all end up in this one vector.
void ModeloGrilla::AgregaEntero(int campo, std::int64_t valor) {
    Datos& d = datos_[size_t(campo)];
    d.nulo.push_back(0);
    d.enteros.push_back(valor);
}

void ModeloGrilla::AgregaReal(int campo, double valor) {
    Datos& d = datos_[size_t(campo)];
    d.nulo.push_back(0);
    d.reales.push_back(valor);
}

void ModeloGrilla::AgregaFecha(int campo, const QDateTime& valor) {
    AgregaEntero(campo, MilisegundosDeFecha(valor));
}

void ModeloGrilla::AgregaFechaMs(int campo, std::int64_t ms) {
    AgregaEntero(campo, ms);
}

// An unfixed field reserves only its flags, since its typed vector is not known yet. For text,
// only the offsets are reserved, because the pool's byte size cannot be known from a row count.
void ModeloGrilla::Reserva(int filas) {
    for (Datos& d : datos_) {
        d.nulo.reserve(size_t(filas));
        if (!d.tipoFijado)
            continue;
        if (d.tipo == TipoCampo::Texto)
            d.fin.reserve(size_t(filas));
        else if (d.tipo == TipoCampo::Real)
            d.reales.reserve(size_t(filas));
        else
            d.enteros.reserve(size_t(filas));
    }
}

void ModeloGrilla::AgregaLogico(int campo, bool valor) {
    AgregaEntero(campo, valor ? 1 : 0);
}

void ModeloGrilla::AgregaValor(int campo, const QVariant& valor) {
    Datos& d = datos_[size_t(campo)];
    // A NULL leaves an unfixed field undecided, so a column whose first rows are NULL still takes
    // its kind from the first real value.
    if (valor.isNull()) {
        AgregaNulo(campo);
        return;
    }
    if (!d.tipoFijado) {
        // The first value decides the kind of a field whose declared type says nothing.
        switch (valor.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            d.tipo = TipoCampo::Entero;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            d.tipo = TipoCampo::Real;
            break;
        case QMetaType::Bool:
            d.tipo = TipoCampo::Logico;
            break;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            d.tipo = TipoCampo::Fecha;
            break;
        default:
            // A text that parses in the embedded date shape turns the whole column into Fecha.
            // Later texts that are not dates then become NULL in the Fecha branch below.
            d.tipo = EsTextoIso(valor.toString()) ? TipoCampo::Fecha : TipoCampo::Texto;
        }
        d.tipoFijado = true;
        // Earlier NULLs get their place in the typed vector.
        const size_t previas = d.nulo.size();
        // Offsets of zero fit NULL rows before the first text, because the pool is still empty:
        // two NULLs followed by "ab" give fin 0, 0, 2.
        if (d.tipo == TipoCampo::Texto)
            d.fin.assign(previas, 0);
        else if (d.tipo == TipoCampo::Real)
            d.reales.assign(previas, 0);
        else
            d.enteros.assign(previas, 0);
    }
    switch (d.tipo) {
    case TipoCampo::Texto: {
        const QByteArray b = valor.toString().toUtf8();
        AgregaTexto(campo, std::string_view(b.constData(), size_t(b.size())));
        break;
    }
    case TipoCampo::Entero:
    case TipoCampo::Logico:
        // A bool converts to 1 or 0 here, which matches AgregaLogico.
        AgregaEntero(campo, valor.toLongLong());
        break;
    case TipoCampo::Real:
        AgregaReal(campo, valor.toDouble());
        break;
    case TipoCampo::Fecha: {
        // Dates of the embedded database come as text in one shape: read without QDateTime.
        std::int64_t ms = 0;
        if (valor.metaType().id() == QMetaType::QString &&
            MilisegundosDeTextoIso(valor.toString().toLatin1().toStdString(), ms)) {
            AgregaFechaMs(campo, ms);
            break;
        }
        // A QDate is taken at midnight. Any other type goes through its text form.
        QDateTime f = valor.metaType().id() == QMetaType::QDateTime ? valor.toDateTime()
                      : valor.metaType().id() == QMetaType::QDate
                          ? QDateTime(valor.toDate(), QTime(0, 0))
                          : FechaDeTexto(valor.toString());
        // An unreadable date is stored as NULL, so that the field still gains exactly one row.
        if (f.isValid())
            AgregaFecha(campo, f);
        else
            AgregaNulo(campo);
        break;
    }
    }
}

// The column table is kept because publishing happens later, in Completa, which the reader calls
// back through the ReceptorFilas interface.
bool ModeloGrilla::Carga(QSqlQuery& consulta, const std::vector<DefColumna>& columnas) {
    columnasPedidas_ = columnas;
    return LeeResultado(consulta, *this);
}

void ModeloGrilla::Lee(Consulta& consulta, const std::vector<DefColumna>& columnas) {
    columnasPedidas_ = columnas;
    consulta.AbreEn(*this);
}

std::unique_ptr<LecturaPorPartes>
ModeloGrilla::AbrePorPartes(Consulta& consulta, const std::vector<DefColumna>& columnas) {
    columnasPedidas_ = columnas;
    return consulta.AbrePorPartes(*this);
}

// The first call resets the whole model with the column table. Later calls only signal the
// inserted rows, so the rows already shown keep their place and any sort already applied.
void ModeloGrilla::MuestraParte() {
    if (!enPartes_) {
        Publica(columnasPedidas_);
        enPartes_ = true;
        return;
    }
    const size_t filas = FilasGuardadas(), antes = orden_.size();
    // Nothing new means no signals at all, since an insert range from antes to antes - 1 would be
    // empty.
    if (filas <= antes)
        return;
    beginInsertRows({}, int(antes), int(filas) - 1);
    AgregaAlOrden(filas);
    endInsertRows();
}

// Fields are filled one after another, so the last row may be missing from some fields: if field 0
// holds 10 rows and field 1 holds 9, only 9 rows are shown. With no fields the count is 0.
size_t ModeloGrilla::FilasGuardadas() const {
    size_t filas = datos_.empty() ? 0 : datos_.front().nulo.size();
    for (const Datos& d : datos_)
        filas = std::min(filas, d.nulo.size());
    return filas;
}

// New view positions get source rows in read order: with antes 3 and filas 6, the indices 3, 4 and
// 5 are appended after whatever order, sorted or not, is already there.
void ModeloGrilla::AgregaAlOrden(size_t filas) {
    const size_t antes = orden_.size();
    orden_.resize(filas);
    std::iota(orden_.begin() + std::ptrdiff_t(antes), orden_.end(), int(antes));
}

// MuestraParte must run while enPartes_ is still true; otherwise it would publish again with a
// full reset instead of inserting the last rows.
void ModeloGrilla::Completa() {
    if (!enPartes_) {
        Publica(columnasPedidas_);
        return;
    }
    MuestraParte();
    enPartes_ = false;
    // Rows that arrived after a title click are put in their place.
    if (ultimaColumnaOrdenada_ >= 0)
        Ordena(ultimaColumnaOrdenada_, ultimaAscendente_);
}

// Only the kind is set. Unlike AgregaValor, no placeholders are added for earlier NULLs, so this
// belongs before the field's first row.
void ModeloGrilla::FijaTipo(int campo, TipoCampo tipo) {
    Datos& d = datos_[size_t(campo)];
    d.tipo = tipo;
    d.tipoFijado = true;
}

// Fields that only ever saw NULLs become Texto with zero offsets, so they read as empty. Blocks
// left unclaimed in reserva_ are released here. The view order starts as the read order, and any
// earlier sort is forgotten.
void ModeloGrilla::Publica(const std::vector<DefColumna>& columnas) {
    beginResetModel();
    reserva_.clear();
    for (Datos& d : datos_) {
        if (!d.tipoFijado) {
            d.tipo = TipoCampo::Texto;
            d.tipoFijado = true;
            d.fin.assign(d.nulo.size(), 0);
        }
        d.LiberaSobrantes();
    }
    orden_.clear();
    AgregaAlOrden(FilasGuardadas());
    ArmaColumnas(columnas);
    activo_ = true;
    ultimaColumnaOrdenada_ = -1;
    endResetModel();
}

// The row count comes from the first field's flags, so every stored row is computed, not only the
// shown ones. The values are computed before the reset begins.
void ModeloGrilla::AgregaCampoCalculado(const QString& nombre,
                                        const std::function<std::int64_t(int)>& calculo) {
    const size_t filas = datos_.empty() ? 0 : datos_.front().nulo.size();
    Datos d;
    d.nombre = nombre;
    d.tipo = TipoCampo::Entero;
    d.tipoFijado = true;
    d.nulo.assign(filas, 0);
    d.enteros.resize(filas);
    for (size_t i = 0; i < filas; ++i)
        d.enteros[i] = calculo(int(i));
    beginResetModel();
    datos_.push_back(std::move(d));
    // A copy is needed because ArmaColumnas clears columnas_ before reading its argument, and
    // passing columnas_ itself would leave an empty table.
    const std::vector<DefColumna> columnas = columnas_;
    ArmaColumnas(columnas);
    endResetModel();
}

// Clearing enPartes_ keeps a later MuestraParte from treating a dropped read as one already shown.
void ModeloGrilla::Vacia() {
    beginResetModel();
    GuardaBloques();
    columnas_.clear();
    campoDeColumna_.clear();
    formatos_.clear();
    orden_.clear();
    activo_ = false;
    enPartes_ = false;
    ultimaColumnaOrdenada_ = -1;
    endResetModel();
}

// Fields are discarded rather than kept for reuse. Every column therefore maps to field -1, which
// EsNulo treats as NULL.
void ModeloGrilla::Titula(const std::vector<DefColumna>& columnas) {
    beginResetModel();
    datos_.clear();
    orden_.clear();
    activo_ = false;
    ultimaColumnaOrdenada_ = -1;
    ArmaColumnas(columnas);
    endResetModel();
}

// An invalid result lets data fall back to the column's own colour.
QVariant ModeloGrilla::Coloreo::Color(const ModeloGrilla& m, int filaOrigen) const {
    if (!funcion || campo < 0)
        return {};
    const QColor color = funcion(m, filaOrigen, campo);
    return color.isValid() ? QVariant(color) : QVariant();
}

// The field is looked up now and again in ArmaColumnas, so a hook set before or after a fill finds
// its field in the current data set.
void ModeloGrilla::FijaColorFila(const QString& campo, ColorFila funcion) {
    colorFila_ = {campo, CampoPorNombre(campo), std::move(funcion)};
}

void ModeloGrilla::FijaColorTextoFila(const QString& campo, ColorFila funcion) {
    colorTextoFila_ = {campo, CampoPorNombre(campo), std::move(funcion)};
}

void ModeloGrilla::ArmaColumnas(const std::vector<DefColumna>& columnas) {
    // The colour hooks' fields, in this data set.
    colorFila_.campo = CampoPorNombre(colorFila_.nombre);
    colorTextoFila_.campo = CampoPorNombre(colorTextoFila_.nombre);
    columnas_.clear();
    campoDeColumna_.clear();
    if (columnas.empty()) {
        for (const Datos& d : datos_) {
            DefColumna c;
            c.campo = d.nombre;
            columnas_.push_back(c);
        }
    } else {
        columnas_ = columnas;
    }
    formatos_.clear();
    for (const DefColumna& c : columnas_) {
        campoDeColumna_.push_back(CampoPorNombre(c.campo));
        Formato f;
        // A ';' means a logical format. A '0' or '#' means a number format: decimals are the zeros
        // after the '.', and grouping is a ',' before it, so "#,##0.00" gives 2 decimals with
        // grouping and "0" gives none. Anything else, the empty format included, is taken as a
        // date pattern.
        if (c.formato.contains(QLatin1Char(';'))) {
            f.logico = true;
            f.verdadero = c.formato.section(QLatin1Char(';'), 0, 0).toStdString();
            f.falso = c.formato.section(QLatin1Char(';'), 1, 1).toStdString();
        } else if (c.formato.contains(QLatin1Char('0')) || c.formato.contains(QLatin1Char('#'))) {
            const qsizetype punto = c.formato.indexOf(QLatin1Char('.'));
            f.conFormato = true;
            f.decimales = punto < 0 ? 0 : int(c.formato.mid(punto + 1).count(QLatin1Char('0')));
            f.agrupa =
                c.formato.left(punto < 0 ? c.formato.size() : punto).contains(QLatin1Char(','));
        } else {
            f.fecha = c.formato.toStdString();
        }
        formatos_.push_back(std::move(f));
    }
}

// Matching ignores case, and with duplicate names the first field wins.
int ModeloGrilla::CampoPorNombre(const QString& campo) const {
    for (size_t i = 0; i < datos_.size(); ++i)
        if (datos_[i].nombre.compare(campo, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool ModeloGrilla::EsNulo(int fila, int campo) const {
    // An absent field (-1) reads as NULL, so Valor, Entero and Real of a missing field give empty
    // or 0 without indexing.
    return campo < 0 || datos_[size_t(campo)].nulo[size_t(fila)] != 0;
}

QVariant ModeloGrilla::Valor(int fila, int campo) const {
    if (EsNulo(fila, campo))
        return {};
    const Datos& d = datos_[size_t(campo)];
    switch (d.tipo) {
    case TipoCampo::Texto: {
        const auto c = d.Cadena(fila);
        return QString::fromUtf8(c.data(), qsizetype(c.size()));
    }
    case TipoCampo::Entero:
        return QVariant(qlonglong(d.enteros[size_t(fila)]));
    case TipoCampo::Logico:
        return QVariant(d.enteros[size_t(fila)] != 0);
    case TipoCampo::Real:
        return d.reales[size_t(fila)];
    case TipoCampo::Fecha:
        return FechaDeMilisegundos(d.enteros[size_t(fila)]);
    }
    return {};
}

QVariant ModeloGrilla::Valor(int fila, const QString& campo) const {
    return Valor(fila, CampoPorNombre(campo));
}

std::int64_t ModeloGrilla::Entero(int fila, int campo) const {
    if (EsNulo(fila, campo))
        return 0;
    const Datos& d = datos_[size_t(campo)];
    // Reals are truncated toward zero, so 3.7 gives 3 and -3.7 gives -3. Text goes through QString
    // parsing, where a non-number gives 0. Dates give their milliseconds.
    if (d.tipo == TipoCampo::Real)
        return std::int64_t(d.reales[size_t(fila)]);
    if (d.tipo == TipoCampo::Texto)
        return Valor(fila, campo).toLongLong();
    return d.enteros[size_t(fila)];
}

double ModeloGrilla::Real(int fila, int campo) const {
    if (EsNulo(fila, campo))
        return 0;
    const Datos& d = datos_[size_t(campo)];
    if (d.tipo == TipoCampo::Real)
        return d.reales[size_t(fila)];
    // Every kind except Real goes through Entero, with the same truncation and text rules.
    return double(Entero(fila, campo));
}

// The rows are walked in view order, and a view row is returned. A string value is compared as
// text ignoring case; any other value is compared as an integer through Entero. valores must hold
// at least as many entries as campos.
int ModeloGrilla::Busca(const QStringList& campos, const QVariantList& valores) const {
    std::vector<int> c;
    for (const QString& n : campos)
        c.push_back(CampoPorNombre(n));
    for (int i = 0; i < Filas(); ++i) {
        const int f = FilaOrigen(i);
        bool igual = true;
        for (size_t k = 0; k < c.size() && igual; ++k) {
            const QVariant& buscado = valores[qsizetype(k)];
            igual = buscado.metaType().id() == QMetaType::QString
                        ? Valor(f, c[k]).toString().compare(buscado.toString(),
                                                            Qt::CaseInsensitive) == 0
                        : Entero(f, c[k]) == buscado.toLongLong();
        }
        if (igual)
            return i;
    }
    return -1;
}

int ModeloGrilla::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : Filas();
}

int ModeloGrilla::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : int(columnas_.size());
}

QVariant ModeloGrilla::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid())
        return {};
    const int columna = indice.column();
    const DefColumna& c = columnas_[size_t(columna)];
    switch (rol) {
    case Qt::DisplayRole:
        return Texto(indice.row(), columna);
    // An explicit alignment wins. Otherwise whole and real numbers go right, unless their format
    // is a "Sí;No" style text.
    case Qt::TextAlignmentRole: {
        if (c.alineacion)
            return QVariant::fromValue(c.alineacion | Qt::AlignVCenter);
        const int campo = campoDeColumna_[size_t(columna)];
        const bool numero = campo >= 0 && EsNumerico(datos_[size_t(campo)].tipo) &&
                            !c.formato.contains(QLatin1Char(';'));
        return QVariant::fromValue((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // The row hook's colour comes before the column's fixed background. The text colour follows
    // the same rule.
    case Qt::BackgroundRole: {
        const QVariant color = colorFila_.Color(*this, FilaOrigen(indice.row()));
        if (color.isValid())
            return color;
        return c.fondo.isValid() ? QVariant(c.fondo) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QVariant color = colorTextoFila_.Color(*this, FilaOrigen(indice.row()));
        if (color.isValid())
            return color;
        return c.texto.isValid() ? QVariant(c.texto) : QVariant();
    }
    case Qt::FontRole: {
        if (!c.negrita)
            return {};
        QFont negrita;
        negrita.setBold(true);
        return negrita;
    }
    default:
        return {};
    }
}

// Only horizontal display titles within the column table come from Titulo; everything else goes to
// the base class.
QVariant ModeloGrilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 &&
        size_t(seccion) < columnas_.size())
        return Titulo(seccion);
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

// The field name is read as Latin-1 and the title as UTF-8, so accented titles written as source
// literals show correctly.
DefColumna Columna(const char* campo, const char* titulo, int ancho, Qt::Alignment alineacion) {
    DefColumna d;
    d.campo = QString::fromLatin1(campo);
    d.titulo = QString::fromUtf8(titulo);
    d.ancho = ancho;
    d.alineacion = alineacion;
    return d;
}

DefColumna ColumnaOculta(const char* campo) {
    DefColumna d = Columna(campo);
    d.visible = false;
    return d;
}
