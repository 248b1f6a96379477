// The query object on both backends.
#include "db/Consulta.h"

#include "db/Conexion.h"
#include "db/DialectoSqlite.h"
#include "db/Errores.h"
#include "db/FechasTexto.h"
#include "db/LoteTsql.h"
#include "db/MotorConsulta.h"

#include <cmath>

// For example, O'Brien becomes 'O''Brien'.
QString LiteralSql(const QString& valor) {
    return QLatin1Char('\'') + QString(valor).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// A null connection means the principal one at construction time; a later FijaPrincipal does not
// move this query.
Consulta::Consulta(Conexion* conexion) : conexion_(conexion ? conexion : Conexion::Principal()) {}

Consulta::Consulta(std::initializer_list<QString> lineas, Conexion* conexion) : Consulta(conexion) {
    for (const QString& l : lineas)
        lineas_ << l;
}

Consulta::~Consulta() = default;
Consulta::Consulta(Consulta&&) noexcept = default;
Consulta& Consulta::operator=(Consulta&&) noexcept = default;

void Consulta::Limpia() {
    Cierra();
    lineas_.clear();
    textoValido_ = false;
}

// Any change of lines clears the cached text for TextoSql. Unlike FijaSql and Limpia, Agrega keeps
// the current results.
void Consulta::Agrega(const QString& linea) {
    lineas_ << linea;
    textoValido_ = false;
}

void Consulta::FijaSql(const QStringList& lineas) {
    Cierra();
    lineas_ = lineas;
    textoValido_ = false;
}

const QString& Consulta::TextoSql() const {
    if (!textoValido_) {
        texto_ = lineas_.join(QLatin1Char('\n'));
        textoValido_ = true;
    }
    return texto_;
}

void Consulta::Parametro(const QString& nombre, TipoParametro tipo, const QVariant& valor,
                         int tamano) {
    // A name already given, in any case, keeps its position and takes the new value. A new name is
    // appended and indexed.
    if (const qsizetype i = IndiceParametro(nombre); i >= 0) {
        parametros_[size_t(i)].second = Param{tipo, valor, tamano};
        return;
    }
    indiceParametros_.insert(nombre, qsizetype(parametros_.size()));
    parametros_.emplace_back(nombre, Param{tipo, valor, tamano});
}

// With @a, @b, @c bound in that order, each lookup hits the fast path as siguienteParametro_ goes
// 0→1→2→3. The next @a misses and falls to BuscaParametro, which finds index 0 and sets it to 1.
qsizetype Consulta::IndiceParametro(const QString& nombre) const {
    // Row after row the values are given and bound in the same order: the one after the last
    // found is tried first.
    if (siguienteParametro_ < qsizetype(parametros_.size()) &&
        parametros_[size_t(siguienteParametro_)].first == nombre)
        return siguienteParametro_++;
    const qsizetype i = BuscaParametro(nombre);
    if (i >= 0)
        siguienteParametro_ = i + 1;
    return i;
}

qsizetype Consulta::BuscaParametro(const QString& nombre) const {
    if (const auto it = indiceParametros_.constFind(nombre); it != indiceParametros_.cend())
        return *it;
    // The exact spelling is tried in the hash first, then a case-insensitive scan. The spelling
    // found is added to the hash, so "@ID" after "@id" is direct the next time.
    for (size_t k = 0; k < parametros_.size(); ++k)
        if (QString::compare(parametros_[k].first, nombre, Qt::CaseInsensitive) == 0) {
            indiceParametros_.insert(nombre, qsizetype(k));
            return qsizetype(k);
        }
    return -1;
}

void Consulta::Texto(const QString& nombre, const QString& valor, int tamano) {
    // A text is always a text, an empty one too; NULL is asked for with Nulo.
    Parametro(nombre, TipoParametro::Texto, QVariant(valor.isNull() ? QStringLiteral("") : valor),
              tamano);
}
void Consulta::Entero(const QString& n, const QVariant& v) {
    Parametro(n, TipoParametro::Entero, v);
}
void Consulta::EnteroCorto(const QString& n, const QVariant& v) {
    Parametro(n, TipoParametro::EnteroCorto, v);
}
void Consulta::FechaHora(const QString& n, const QVariant& v) {
    Parametro(n, TipoParametro::FechaHora, v);
}
void Consulta::Bit(const QString& n, const QVariant& v) {
    Parametro(n, TipoParametro::Bit, v);
}
void Consulta::Real(const QString& n, const QVariant& v) {
    Parametro(n, TipoParametro::Real, v);
}
void Consulta::Nulo(const QString& n, TipoParametro t) {
    Parametro(n, t, QVariant());
}

Consulta::ValorRevisado Consulta::Revisado(const QString& nombre) const {
    const qsizetype i = IndiceParametro(nombre);
    if (i < 0)
        throw ErrorBaseDatos(QStringLiteral("No se asignó un valor al parámetro %1.").arg(nombre));
    return RevisadoEn(i, nombre);
}

Consulta::ValorRevisado Consulta::RevisadoEn(qsizetype indice, const QString& nombre) const {
    const Param& p = parametros_[size_t(indice)].second;
    // NULL passes with its type and skips every check below, the length limit included.
    if (p.valor.isNull())
        return {p.tipo, QVariant()};
    switch (p.tipo) {
    case TipoParametro::Texto: {
        const QString t = p.valor.toString();
        // For example, with tamano 10 a 12-character text is refused. A value over 40 characters
        // is quoted as its first 40 plus "…".
        if (p.tamano > 0 && t.size() > p.tamano) {
            // The value is quoted short, and in one substitution so that a "%1" typed by the
            // user stays as typed.
            const QString cita = t.size() > 40 ? t.left(40) + QString::fromUtf8("…") : t;
            throw ErrorBaseDatos(
                QStringLiteral("El valor del parámetro %1 (\"%2\") excede los %3 caracteres "
                               "permitidos.")
                    .arg(nombre, cita, QString::number(p.tamano)));
        }
        return {p.tipo, t};
    }
    case TipoParametro::Entero:
    case TipoParametro::EnteroCorto: {
        bool ok = false;
        const qlonglong n = p.valor.toLongLong(&ok);
        // The range is -2147483648..2147483647, or -32768..32767 for EnteroCorto, so 40000 as
        // EnteroCorto is refused. A double 3.0 passes as 3 and 3.5 is refused. The text "3.5"
        // fails toLongLong, so it is refused too.
        const qlonglong limite = p.tipo == TipoParametro::EnteroCorto ? 32767 : 2147483647;
        // A text that is no whole number (a fraction included) is refused, never rounded.
        const bool fraccion = p.valor.metaType().id() == QMetaType::Double &&
                              p.valor.toDouble() != std::trunc(p.valor.toDouble());
        if (!ok || fraccion)
            throw ErrorBaseDatos(
                QString::fromUtf8("El valor \"%1\" del parámetro %2 no es un número entero.")
                    .arg(p.valor.toString().left(40), nombre));
        if (n > limite || n < -limite - 1)
            throw ErrorBaseDatos(QStringLiteral("El valor %1 no cabe en el parámetro %2.")
                                     .arg(p.valor.toString(), nombre));
        return {p.tipo, n};
    }
    case TipoParametro::FechaHora:
        // A QDate stays a date; any other value is converted to a QDateTime.
        if (p.valor.metaType().id() == QMetaType::QDate)
            return {p.tipo, p.valor};
        return {p.tipo, p.valor.toDateTime()};
    case TipoParametro::Bit:
        return {p.tipo, p.valor.toBool()};
    case TipoParametro::Real:
        return {p.tipo, p.valor.toDouble()};
    }
    return {p.tipo, p.valor};
}

MotorConsulta& Consulta::Motor() {
    if (!conexion_)
        throw ErrorBaseDatos(QStringLiteral("No hay conexión con la base de datos."));
    conexion_->AseguraAbierta();
    // The connection may reopen on the other backend, so the engine is rebuilt whenever its kind
    // no longer matches.
    if (!motor_ || motor_->Embebido() != conexion_->Embebida())
        motor_ = MotorConsulta::Para(*conexion_);
    return *motor_;
}

void Consulta::Abre() {
    Cierra();
    if (CorreLote(Filas::Propias))
        return;
    try {
        // On failure the results are cleared before rethrowing, so no partial rows remain.
        Motor().Abre(*this, campos_, filas_);
    } catch (const ErrorBaseDatos&) {
        Cierra();
        throw;
    }
    activa_ = true;
    fila_ = 0;
}

int Consulta::Ejecuta() {
    Cierra();
    if (int afectadas = 0; CorreLote(Filas::Ninguna, nullptr, &afectadas))
        return afectadas;
    return Motor().Ejecuta(*this);
}

void Consulta::AbreEn(ReceptorFilas& receptor) {
    // Null means a batch has already delivered its rows to the receptor.
    if (const auto lectura = AbrePorPartes(receptor))
        lectura->LeeTodo();
}

std::unique_ptr<LecturaPorPartes> Consulta::AbrePorPartes(ReceptorFilas& receptor) {
    Cierra();
    // Motor opens the connection and finishes any open read before the batch is split and run.
    MotorConsulta& motor = Motor();
    if (CorreLote(Filas::Modelo, &receptor))
        return nullptr;
    return motor.AbrePorPartes(*this, receptor);
}

bool Consulta::CorreLote(Filas filas, ReceptorFilas* receptor, int* afectadas) {
    if (!conexion_)
        return false;
    // The reading is kept while the text stays the same: a statement run row after row is
    // read once.
    const QString texto = TextoSql();
    // For example, "UPDATE…; SELECT…; DELETE…" with Filas::Propias runs the UPDATE and adds its
    // count to total. The SELECT supplies campos_ and filas_, the DELETE is executed and counted,
    // and true is returned.
    if (lote_.texto != texto || lote_.partes.isEmpty()) {
        lote_.texto = texto;
        lote_.partes = DialectoSqlite::PartesLote(texto);
        if (lote_.partes.isEmpty())
            lote_.partes = QStringList{texto};
        lote_.declara = lote_.partes.size() > 1 && DialectoSqlite::DeclaraVariables(texto);
    }
    const QStringList partes = lote_.partes;
    // A single statement returns false, and the caller runs it directly.
    if (partes.size() <= 1)
        return false;
    // Variables live for one batch on SQL Server: a batch that declares them goes whole.
    if (lote_.declara && Motor().LoteConVariablesEntero())
        return false;
    bool tomadas = filas == Filas::Ninguna; // the rows asked for have been read
    int total = 0;
    for (qsizetype k = 0; k < partes.size(); ++k) {
        Consulta parte(conexion_);
        parte.FijaSql(QStringList{partes[k]});
        // Each part gets copies of every parameter, so a part that names only some of them still
        // finds its own.
        parte.parametros_ = parametros_;
        parte.indiceParametros_ = indiceParametros_;
        try {
            // Only the first part that returns rows supplies the result. Later row-returning parts
            // are only executed.
            if (!tomadas && DialectoSqlite::DevuelveFilas(partes[k])) {
                tomadas = true;
                if (filas == Filas::Modelo) {
                    parte.AbreEn(*receptor);
                } else {
                    parte.Abre();
                    campos_ = parte.campos_;
                    filas_ = std::move(parte.filas_);
                }
            } else {
                total += parte.Ejecuta();
            }
        } catch (const ErrorBaseDatos& e) {
            // No result of a batch that did not run whole.
            Cierra();
            if (receptor)
                receptor->Descarta();
            // A failure in the first part is rethrown as is. A later one has AntesDeLaFalla(k)
            // appended to its text.
            if (k == 0)
                throw;
            throw ErrorBaseDatos(e.Texto() + QLatin1Char('\n') + AntesDeLaFalla(int(k)));
        }
    }
    // When no part returned rows, the receptor is told to discard.
    if (filas == Filas::Modelo && !tomadas)
        receptor->Descarta();
    if (filas == Filas::Propias) {
        activa_ = true;
        fila_ = 0;
    }
    if (afectadas)
        *afectadas = total;
    return true;
}

// Only the results are cleared; the text and the parameters stay for the next run.
void Consulta::Cierra() {
    campos_.clear();
    filas_.clear();
    fila_ = 0;
    activa_ = false;
}

int Consulta::IndiceCampo(const QString& nombre) const {
    for (qsizetype i = 0; i < campos_.size(); ++i)
        if (campos_[i].compare(nombre, Qt::CaseInsensitive) == 0)
            return int(i);
    throw ErrorBaseDatos(QStringLiteral("No se encontró el campo '%1'.").arg(nombre));
}

QVariant Consulta::Campo(const QString& nombre) const {
    const int i = IndiceCampo(nombre);
    // The field name is checked before Eof, so a wrong name throws even on an empty result. Past
    // the last row the value is null.
    if (Eof())
        return {};
    return filas_[size_t(fila_)][i];
}

bool Consulta::EsNulo(const QString& nombre) const {
    return Campo(nombre).isNull();
}

QString Consulta::TextoCampo(const QString& nombre) const {
    const QVariant v = Campo(nombre);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (v.metaType().id() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

qint64 Consulta::EnteroCampo(const QString& nombre) const {
    return Campo(nombre).toLongLong();
}

double Consulta::RealCampo(const QString& nombre) const {
    return Campo(nombre).toDouble();
}

QDateTime Consulta::FechaCampo(const QString& nombre) const {
    const QVariant v = Campo(nombre);
    // NULL gives an invalid QDateTime, and a text value is read through FechaDeTexto.
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    return FechaDeTexto(v.toString());
}

// valores needs at least as many entries as campos. The names are resolved before the scan, so an
// unknown one throws even with no rows. When either side is text the comparison is
// case-insensitive; otherwise it uses QVariant equality. The first match becomes the current row,
// and a miss leaves fila_ unchanged.
bool Consulta::Localiza(const QStringList& campos, const QVariantList& valores) {
    std::vector<int> indices;
    for (const QString& c : campos)
        indices.push_back(IndiceCampo(c));
    for (size_t f = 0; f < filas_.size(); ++f) {
        bool igual = true;
        for (size_t k = 0; k < indices.size() && igual; ++k) {
            const QVariant& v = filas_[f][indices[k]];
            const QVariant& buscado = valores[qsizetype(k)];
            if (v.metaType().id() == QMetaType::QString ||
                buscado.metaType().id() == QMetaType::QString)
                igual = v.toString().compare(buscado.toString(), Qt::CaseInsensitive) == 0;
            else
                igual = v == buscado;
        }
        if (igual) {
            fila_ = int(f);
            return true;
        }
    }
    return false;
}
