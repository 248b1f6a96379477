// The program's query object, shaped like the registry's statements: SQL lines, named typed
// parameters, Abre for a result (read to its end at once), Ejecuta for a command, field access
// by name and Localiza on key fields. Statements are T-SQL; on the embedded database they pass
// through the SQLite dialect and the embedded server. Errors raise ErrorBaseDatos with the
// database's own text; nothing here shows a box.
#pragma once

#include "db/ReceptorFilas.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

class Conexion;
class MotorConsulta;

// A text as an SQL literal for the list statements that are built line by line: in quotes,
// its own quotes doubled, so a typed value can never end the literal.
QString LiteralSql(const QString& valor);

enum class TipoParametro { Texto, Entero, EnteroCorto, FechaHora, Bit, Real };

class Consulta {
public:
    // Without a connection the data module's connection is used.
    explicit Consulta(Conexion* conexion = nullptr);
    explicit Consulta(std::initializer_list<QString> lineas, Conexion* conexion = nullptr);
    ~Consulta();
    Consulta(Consulta&&) noexcept;
    Consulta& operator=(Consulta&&) noexcept;

    // --- statement ---------------------------------------------------------------------------
    void Limpia();
    void Agrega(const QString& linea);
    void FijaSql(const QStringList& lineas);
    const QStringList& Lineas() const { return lineas_; }
    // The lines joined, kept while they stay the same (a statement run row after row).
    const QString& TextoSql() const;

    // --- parameters (":Nombre" in the statement); a null QVariant is SQL NULL ----------------
    // Text of at most `tamano` characters (0: no limit); a longer value is refused, never cut.
    // An empty text is stored as an empty text, never as NULL.
    void Texto(const QString& nombre, const QString& valor, int tamano = 0);
    void Entero(const QString& nombre, const QVariant& valor);
    void EnteroCorto(const QString& nombre, const QVariant& valor);
    void FechaHora(const QString& nombre, const QVariant& valor);
    void Bit(const QString& nombre, const QVariant& valor);
    void Real(const QString& nombre, const QVariant& valor);
    void Nulo(const QString& nombre, TipoParametro tipo);
    void Parametro(const QString& nombre, TipoParametro tipo, const QVariant& valor,
                   int tamano = 0);

    // A parameter's value checked for its type and size, as both engines bind it: a missing
    // parameter, a text longer than its size and a number that is not whole or does not fit
    // raise. NULL is an invalid QVariant; whole numbers come as qlonglong, dates as given
    // (QDate or QDateTime), bits as bool, reals as double.
    struct ValorRevisado {
        TipoParametro tipo;
        QVariant valor;
    };
    ValorRevisado Revisado(const QString& nombre) const;

    // The connection the statement runs on (null: none).
    Conexion* Enlace() const { return conexion_; }

    // --- running -----------------------------------------------------------------------------
    void Abre();
    // Command; returns the rows affected.
    int Ejecuta();
    // Runs the statement straight into a row sink (read to the end, statement finished); on a
    // failure the sink is left with no rows and the error raised.
    void AbreEn(ReceptorFilas& receptor);
    // Runs the statement and reads its rows into the sink a part at a time (the caller calls
    // Lee on what it returns); null when the rows were read whole at once (a batch of several
    // statements). The reading does not need this query: it may end before it.
    std::unique_ptr<class LecturaPorPartes> AbrePorPartes(ReceptorFilas& receptor);
    void Cierra();

    // --- result --------------------------------------------------------------------------------
    bool Activa() const { return activa_; }
    int Registros() const { return int(filas_.size()); }
    bool Vacia() const { return filas_.empty(); }
    bool Eof() const { return fila_ >= int(filas_.size()); }
    void Primero() { fila_ = 0; }
    void Siguiente() { ++fila_; }
    int Fila() const { return fila_; }
    void IrA(int fila) { fila_ = fila; }
    const QStringList& Campos() const { return campos_; }

    // Values of the current row; an empty result reads as NULL.
    QVariant Campo(const QString& nombre) const;
    bool EsNulo(const QString& nombre) const;
    QString TextoCampo(const QString& nombre) const;
    qint64 EnteroCampo(const QString& nombre) const;
    double RealCampo(const QString& nombre) const;
    QDateTime FechaCampo(const QString& nombre) const;

    // Moves to the first row whose fields equal the values (texts without regard to case).
    bool Localiza(const QStringList& campos, const QVariantList& valores);

private:
    // A batch of several statements, run one after another on both backends alike: the first
    // that returns rows fills this query's rows (`receptor` null) or the sink, when asked for
    // rows; the others run as commands. A failing statement stops the batch, and its error says
    // how many ran before it. False, running nothing, when the text is a single statement (or,
    // on SQL Server, a batch that declares variables, which the server runs whole).
    enum class Filas { Ninguna, Propias, Modelo };
    bool CorreLote(Filas filas, ReceptorFilas* receptor = nullptr, int* afectadas = nullptr);
    // The batch's statements, read once while the text stays the same.
    struct Lote {
        QString texto;
        QStringList partes;
        bool declara = false;
    } lote_;
    struct Param {
        TipoParametro tipo;
        QVariant valor;
        int tamano;
    };
    int IndiceCampo(const QString& nombre) const;
    // The engine of the connection's backend (made again when the connection changed backend).
    MotorConsulta& Motor();
    std::unique_ptr<MotorConsulta> motor_;

    Conexion* conexion_;
    QStringList lineas_;
    mutable QString texto_; // TextoSql, while the lines stay the same
    mutable bool textoValido_ = false;
    // Parameter names compare without regard to case, as the server does; a name spelled as
    // before is found by the index, which a statement run row after row relies on.
public:
    // The place of a parameter among those given (-1: not given); it keeps its place for the
    // query's life, so an engine running the statement row after row looks it up once.
    qsizetype IndiceParametro(const QString& nombre) const;
    // Revisado for a parameter known by its place, named as the statement names it.
    ValorRevisado RevisadoEn(qsizetype indice, const QString& nombre) const;

private:
    qsizetype BuscaParametro(const QString& nombre) const;
    std::vector<std::pair<QString, Param>> parametros_;
    mutable qsizetype siguienteParametro_ = 0; // where the next name is looked for first
    mutable QHash<QString, qsizetype> indiceParametros_;
    QStringList campos_;
    std::vector<QVariantList> filas_;
    int fila_ = 0;
    bool activa_ = false;
};
