// A console's list read while the window stays in use: the first rows are read and shown at
// once, the rest in slices between the window's events, so a list of a million rows shows its
// first screenful in a moment and can be scrolled and sorted while it grows. The totals wait
// for the last row. Running the console again cancels a read in progress; any other statement
// on the connection first reads it to its end (see Conexion::LecturaAbierta).
#pragma once

#include "db/Conexion.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Consulta;
class LecturaPorPartes;
class ModeloGrilla;
struct DefColumna;

class LecturaEnCurso final : public QObject, public Conexion::LecturaAbierta {
    Q_OBJECT
public:
    // Rows read before the list is first shown: a list that ends within them is complete when
    // Inicia returns, as a short list always was.
    static constexpr std::int64_t kPrimeras = 500;
    // The time one slice may take before the window's events are served again.
    static constexpr int kMsPorParte = 40;
    // How often the rows read meanwhile are shown.
    static constexpr int kMsEntreMuestras = 250;

    explicit LecturaEnCurso(QObject* padre = nullptr);
    ~LecturaEnCurso() override;

    // Cancels a read in progress, runs the query into `modelo` with the column table and shows
    // its first rows before returning; the rest, when there is more, is read between events.
    // `alTerminar` runs when every row is there (before Inicia returns for a short list) or a
    // read that failed half-way has emptied the list. Raises ErrorBaseDatos when the statement
    // fails at once, leaving the list empty.
    void Inicia(Consulta& consulta, ModeloGrilla& modelo, const std::vector<DefColumna>& columnas,
                std::function<void()> alTerminar);
    bool EnCurso() const { return lectura_ != nullptr; }
    // Stops a read in progress; its rows are dropped and `alTerminar` does not run.
    void Cancela();

    // The connection needs it: the rest is read now.
    void TerminaAhora() override;
    // The connection closes: the read is dropped, the list emptied.
    void Abandona() override;

    // Milliseconds from Inicia to the first rows shown and to the last (benchmarks).
    qint64 MsPrimeras() const { return msPrimeras_; }
    qint64 MsCompleta() const { return msCompleta_; }

Q_SIGNALS:
    // Rows shown so far while the read goes on.
    void Avance(int filas);

private:
    // One slice of rows; the end of the list when it comes.
    void Parte();
    // Reads `porVuelta` rows at a time until the list ends or `msMaximo` have passed (< 0: to
    // the end); shows what arrived, or ends the read (a failure told and the list emptied).
    void Avanza(std::int64_t porVuelta, int msMaximo);
    // Every row is there (or the read failed and the list is empty): the owner is told.
    void Termina();
    // Stops reading, releasing the statement and the connection.
    void Suelta();

    std::unique_ptr<LecturaPorPartes> lectura_;
    Conexion* conexion_ = nullptr;
    ModeloGrilla* modelo_ = nullptr;
    std::function<void()> alTerminar_;
    QTimer siguiente_;
    QElapsedTimer reloj_;
    QElapsedTimer mostrada_; // since the rows were last shown
    qint64 msPrimeras_ = 0;
    qint64 msCompleta_ = 0;
};
