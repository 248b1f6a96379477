// Reading a console's list in slices between the window's events.
#include "common/LecturaEnCurso.h"

#include "common/Mensajes.h"
#include "common/ModeloGrilla.h"
#include "db/Consulta.h"
#include "db/Errores.h"
#include "db/MotorConsulta.h"

LecturaEnCurso::LecturaEnCurso(QObject* padre) : QObject(padre) {
    siguiente_.setInterval(0);
    connect(&siguiente_, &QTimer::timeout, this, &LecturaEnCurso::Parte);
}

LecturaEnCurso::~LecturaEnCurso() {
    // The grid may be going too: only the statement and the connection are released.
    Suelta();
}

void LecturaEnCurso::Suelta() {
    siguiente_.stop();
    if (conexion_ && conexion_->LecturaEnCurso() == this)
        conexion_->FijaLecturaAbierta(nullptr);
    lectura_.reset();
}

void LecturaEnCurso::Cancela() {
    if (!lectura_)
        return;
    Suelta();
    modelo_->Descarta();
}

void LecturaEnCurso::Inicia(Consulta& consulta, ModeloGrilla& modelo,
                            const std::vector<DefColumna>& columnas,
                            std::function<void()> alTerminar) {
    Cancela();
    reloj_.start();
    msPrimeras_ = msCompleta_ = 0;
    modelo_ = &modelo;
    conexion_ = consulta.Enlace();
    alTerminar_ = std::move(alTerminar);
    modelo.Vacia();
    lectura_ = modelo.AbrePorPartes(consulta, columnas);
    if (!lectura_ || lectura_->Lee(kPrimeras)) {
        lectura_.reset();
        msPrimeras_ = reloj_.elapsed();
        Termina();
        return;
    }
    modelo.MuestraParte();
    mostrada_.start();
    msPrimeras_ = reloj_.elapsed();
    if (conexion_)
        conexion_->FijaLecturaAbierta(this);
    Q_EMIT Avance(modelo.Filas());
    siguiente_.start();
}

void LecturaEnCurso::Avanza(std::int64_t porVuelta, int msMaximo) {
    QElapsedTimer parte;
    parte.start();
    try {
        bool fin = false;
        while (!fin && (msMaximo < 0 || parte.elapsed() < msMaximo))
            fin = lectura_->Lee(porVuelta);
        if (!fin) {
            // The grid and the count are brought up to date a few times a second: each time
            // the window repaints, and on a list of a million rows that would cost seconds.
            if (mostrada_.elapsed() >= kMsEntreMuestras) {
                modelo_->MuestraParte();
                mostrada_.start();
                Q_EMIT Avance(modelo_->Filas());
            }
            return;
        }
    } catch (const ErrorTarvelion& e) {
        // Half a list is not shown: the read emptied it; the window says why.
        Suelta();
        Mensajes::MuestraError(e.Texto());
        Termina();
        return;
    }
    Suelta();
    Termina();
}

void LecturaEnCurso::Parte() {
    if (lectura_)
        Avanza(512, kMsPorParte);
}

void LecturaEnCurso::TerminaAhora() {
    if (!lectura_)
        return;
    siguiente_.stop();
    Avanza(LecturaPorPartes::kTodas, -1);
}

void LecturaEnCurso::Abandona() {
    Cancela();
    Termina();
}

void LecturaEnCurso::Termina() {
    msCompleta_ = reloj_.elapsed();
    if (alTerminar_)
        alTerminar_();
}
