// The guide's signed code.
#include "guides/CodigoGuia.h"

#include "common/Ed25519.h"
#include "db/Consulta.h"
#include "db/Errores.h"
#include "db/FechasTexto.h"
#include "sesion/Configuracion.h"
#include "sesion/Globales.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cctype>

#ifndef TARVELION_CLAVES_GUIA
#define TARVELION_CLAVES_GUIA ""
#endif

namespace {

const char* const kMarca = "MGV1";
// The 16 fields of TextoSinFirma plus the signature that follows its trailing '|'.
constexpr int kCampos = 17; // with the mark and the signature

// A missing or null column gives an empty text. Trimming keeps padding from counting as a
// difference.
QString Texto(const ValorGuia& v, const char* campo) {
    const QVariant x = v(QString::fromLatin1(campo));
    return x.isNull() ? QString() : x.toString().trimmed();
}

// Date values are used as they are. Text is parsed by FechaDeTexto, and anything else goes through
// its text form.
QDate Fecha(const QVariant& x) {
    if (x.isNull())
        return {};
    if (x.metaType().id() == QMetaType::QDateTime || x.metaType().id() == QMetaType::QDate)
        return x.toDate();
    return FechaDeTexto(x.toString()).date();
}

// "%", "|" and anything outside printable ASCII as %XX of its UTF-8 bytes.
QString Escapa(const QString& valor) {
    // For example "ñ" (UTF-8 C3 B1) becomes "%C3%B1". The output is plain ASCII, so the Latin-1
    // bytes that get signed lose nothing, and '|' appears only as a separator.
    QString r;
    for (const char c : valor.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '%' && b != '|')
            r += QLatin1Char(char(b));
        else
            r += QStringLiteral("%%1").arg(uint(b), 2, 16, QLatin1Char('0')).toUpper();
    }
    return r;
}

// The value of an escaped field; false when an escape is cut or not hexadecimal.
bool Desescapa(const QString& campo, QString& valor) {
    // The bytes are gathered first and decoded as UTF-8 once at the end, so the escapes of a
    // multi-byte character join back together.
    QByteArray b;
    const QByteArray t = campo.toLatin1();
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != '%') {
            b += t[i];
            continue;
        }
        // "%4" at the end and "%G1" both fail here.
        if (i + 2 >= t.size() || !std::isxdigit(static_cast<unsigned char>(t[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(t[i + 2])))
            return false;
        b += char(t.mid(i + 1, 2).toInt(nullptr, 16));
        i += 2;
    }
    valor = QString::fromUtf8(b);
    return true;
}

bool Entero(const QString& t, int& n) {
    bool ok = false;
    n = t.toInt(&ok);
    // Empty, non-numeric and negative texts are rejected, so "-3" fails.
    return ok && !t.isEmpty() && n >= 0;
}

// The facts of a code's fields; false for a text that is not a guide's code.
bool LeeHechos(const QStringList& c, HechosGuia& h) {
    // Field 0 is the mark, fields 1..15 are unescaped into v[0..14], and field 16, the signature,
    // is not read here.
    if (c.size() != kCampos || c[0] != QLatin1String(kMarca))
        return false;
    QStringList v;
    for (qsizetype i = 1; i < 16; ++i) {
        QString x;
        if (!Desescapa(c[i], x))
            return false;
        v << x;
    }
    h.distrital = v[0];
    h.fecha = QDate::fromString(v[2], QStringLiteral("yyyyMMdd"));
    h.especie = v[3];
    h.oriCertificado = v[4];
    h.oriCiclo = v[5];
    h.oriPredio = v[6];
    h.oriDistrital = v[7];
    h.desCertificado = v[8];
    h.desCiclo = v[9];
    h.desPredio = v[10];
    h.desDistrital = v[11];
    h.funcionario = v[14];
    // A text such as "3.2.0.0.0.0.0.0.0.1" must split into exactly ten counts.
    const QStringList grupos = v[13].split(QLatin1Char('.'));
    if (!Entero(v[1], h.nroGuia) || !h.fecha.isValid() || !Entero(v[12], h.total) ||
        grupos.size() != 10)
        return false;
    for (size_t i = 0; i < 10; ++i)
        if (!Entero(grupos[qsizetype(i)], h.grupos[i]))
            return false;
    return true;
}

// The registry's guide of that key, read as the print reads the console's row.
std::optional<HechosGuia> GuiaDelRegistro(const HechosGuia& impresa, Conexion* conexion) {
    // The lookup uses the printed number and the first three characters of the printed department.
    Consulta q({QStringLiteral("SELECT * FROM Guias"), QStringLiteral("WHERE NroGuia = :ElNumero"),
                QStringLiteral("AND Ori_IdDistrital = :LaDistrital")},
               conexion);
    q.Entero(QStringLiteral("ElNumero"), impresa.nroGuia);
    q.Texto(QStringLiteral("LaDistrital"), impresa.distrital.left(3));
    q.Abre();
    if (q.Eof())
        return std::nullopt;
    // Columns that SELECT * does not return come back as null, so a missing Grupo_TT makes
    // HechosDeFila sum the groups.
    return HechosDeFila([&](const QString& campo) {
        return q.Campos().contains(campo, Qt::CaseInsensitive) ? q.Campo(campo) : QVariant();
    });
}

// Whether the department's numbering reached the guide's number: a guide then missing was
// deleted; past it the database asked does not know the guide.
bool NumeracionLaAlcanzo(const HechosGuia& impresa, Conexion* conexion) {
    Consulta q({QStringLiteral("SELECT MAX(NroGuia) AS Ultima FROM Guias"),
                QStringLiteral("WHERE Ori_IdDistrital = :LaDistrital")},
               conexion);
    q.Texto(QStringLiteral("LaDistrital"), impresa.distrital.left(3));
    q.Abre();
    // MAX is null when the department has no guides, which gives false and so "unknown".
    return !q.EsNulo(QStringLiteral("Ultima")) &&
           q.EnteroCampo(QStringLiteral("Ultima")) >= impresa.nroGuia;
}

// Gives one line per field that differs, printed value first and registry value second. Dates are
// compared as dd/MM/yyyy text and counts as decimals.
QStringList Diferencias(const HechosGuia& a, const HechosGuia& b) {
    QStringList d;
    auto compara = [&](const QString& nombre, const QString& x, const QString& y) {
        if (x != y)
            d << QString::fromUtf8("%1: impreso «%2», en el registro «%3»").arg(nombre, x, y);
    };
    const auto n = [](int x) { return QString::number(x); };
    const auto f = [](const QDate& x) { return x.toString(QStringLiteral("dd/MM/yyyy")); };
    compara(QStringLiteral("Fecha"), f(a.fecha), f(b.fecha));
    compara(QStringLiteral("Especie"), a.especie, b.especie);
    compara(QStringLiteral("Certificado de origen"), a.oriCertificado, b.oriCertificado);
    compara(QStringLiteral("Ciclo de origen"), a.oriCiclo, b.oriCiclo);
    compara(QStringLiteral("Establecimiento de origen"), a.oriPredio, b.oriPredio);
    compara(QStringLiteral("Distrital de origen"), a.oriDistrital, b.oriDistrital);
    compara(QStringLiteral("Certificado de destino"), a.desCertificado, b.desCertificado);
    compara(QStringLiteral("Ciclo de destino"), a.desCiclo, b.desCiclo);
    compara(QStringLiteral("Establecimiento de destino"), a.desPredio, b.desPredio);
    compara(QStringLiteral("Distrital de destino"), a.desDistrital, b.desDistrital);
    compara(QStringLiteral("Total de animales"), n(a.total), n(b.total));
    for (size_t i = 0; i < 10; ++i)
        compara(QStringLiteral("Grupo ") + QLatin1String(kGruposGuia[i]), n(a.grupos[i]),
                n(b.grupos[i]));
    compara(QStringLiteral("Funcionario"), a.funcionario, b.funcionario);
    return d;
}

QString Guia(const HechosGuia& h) {
    // The shape is "department-number", for example "ABC-12".
    return QStringLiteral("%1-%2").arg(h.distrital).arg(h.nroGuia);
}

} // namespace

HechosGuia HechosDeFila(const ValorGuia& v) {
    HechosGuia h;
    // Both distrital and oriDistrital come from Ori_IdDistrital.
    h.distrital = Texto(v, "Ori_IdDistrital");
    h.nroGuia = v(QStringLiteral("NroGuia")).toInt();
    h.fecha = Fecha(v(QStringLiteral("Autoriza_Fecha")));
    h.especie = Texto(v, "Especie");
    h.oriCertificado = Texto(v, "Ori_Certificado");
    h.oriCiclo = Texto(v, "Ori_Ciclo");
    h.oriPredio = Texto(v, "Ori_Establecimiento");
    h.oriDistrital = Texto(v, "Ori_IdDistrital");
    h.desCertificado = Texto(v, "Des_Certificado");
    h.desCiclo = Texto(v, "Des_Ciclo");
    h.desPredio = Texto(v, "Des_Establecimiento");
    h.desDistrital = Texto(v, "Des_IdDistrital");
    int suma = 0;
    for (size_t i = 0; i < 10; ++i) {
        h.grupos[i] = v(QStringLiteral("Grupo_") + QLatin1String(kGruposGuia[i])).toInt();
        suma += h.grupos[i];
    }
    // The console's row brings the total; the table's row has the groups alone.
    const QVariant total = v(QStringLiteral("Grupo_TT"));
    // With groups 3 and 2, the rest 0 and no Grupo_TT, the total is 5.
    h.total = total.isNull() ? suma : total.toInt();
    h.funcionario = Texto(v, "Autoriza_Funcionario");
    return h;
}

// Escapes the text fields only, since numbers and the date are digits alone. An invalid date gives
// an empty field. The trailing '|' leaves the signature as its own field after the split.
QString TextoSinFirma(const HechosGuia& h) {
    QStringList grupos;
    for (int g : h.grupos)
        grupos << QString::number(g);
    const QStringList campos{QLatin1String(kMarca),
                             Escapa(h.distrital),
                             QString::number(h.nroGuia),
                             h.fecha.toString(QStringLiteral("yyyyMMdd")),
                             Escapa(h.especie),
                             Escapa(h.oriCertificado),
                             Escapa(h.oriCiclo),
                             Escapa(h.oriPredio),
                             Escapa(h.oriDistrital),
                             Escapa(h.desCertificado),
                             Escapa(h.desCiclo),
                             Escapa(h.desPredio),
                             Escapa(h.desDistrital),
                             QString::number(h.total),
                             grupos.join(QLatin1Char('.')),
                             Escapa(h.funcionario)};
    return campos.join(QLatin1Char('|')) + QLatin1Char('|');
}

QString CodigoFirmado(const HechosGuia& h, const QByteArray& privadaPem) {
    const QString texto = TextoSinFirma(h);
    // The signature covers the Latin-1 bytes of the text. Base64url without '=' uses no '|' or
    // '%', so it never breaks the split.
    const QByteArray firma = Ed25519::Firma(texto.toLatin1(), privadaPem);
    return texto + QString::fromLatin1(firma.toBase64(QByteArray::Base64UrlEncoding |
                                                      QByteArray::OmitTrailingEquals));
}

// Splits on commas, semicolons and whitespace. "ABC:k1; k2" gives {ABC, k1} and {"", k2}. An empty
// office accepts codes from any department. The office is upper-cased and the key is taken as
// written.
QList<ClaveOficina> LeeClavesOficinas(const QString& texto) {
    static const QRegularExpression separadores(QStringLiteral("[,;\\s]+"));
    QList<ClaveOficina> claves;
    for (const QString& parte : texto.split(separadores, Qt::SkipEmptyParts)) {
        const qsizetype dos = parte.indexOf(QLatin1Char(':'));
        if (dos < 0)
            claves.append({QString(), parte});
        else
            claves.append({parte.left(dos).trimmed().toUpper(), parte.mid(dos + 1).trimmed()});
    }
    return claves;
}

// Gives empty when there is no INI or no key name. A relative name is resolved in CarpetaSistema,
// and an unreadable file throws.
QByteArray ClaveFirmaDelEquipo() {
    if (ArchivoIni.isEmpty())
        return {};
    const ArchivoConfiguracion ini(ArchivoIni);
    const QString nombre =
        ini.Texto(QStringLiteral("IMPRESION"), QStringLiteral("ClaveFirma"), {}).trimmed();
    if (nombre.isEmpty())
        return {};
    const QString ruta = QDir(CarpetaSistema).absoluteFilePath(nombre);
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorArchivo(QString::fromUtf8("No se pudo leer la clave de firma de las guías "
                                             "(%1), que nombra [IMPRESION] ClaveFirma en "
                                             "Tarvelion.ini. La guía no se imprimió.")
                               .arg(ruta));
    return f.readAll();
}

QList<ClaveOficina> ClavesOficinas() {
    // Keys come in this order: compiled-in keys, those in the INI, then this workstation's own key
    // with no office. VerificaCodigo uses the first one that fits.
    QList<ClaveOficina> claves = LeeClavesOficinas(QString::fromLatin1(TARVELION_CLAVES_GUIA));
    if (!ArchivoIni.isEmpty()) {
        const ArchivoConfiguracion ini(ArchivoIni);
        claves << LeeClavesOficinas(
            ini.Texto(QStringLiteral("VERIFICACION"), QStringLiteral("Claves"), {}));
        try {
            const QByteArray propia = ClaveFirmaDelEquipo();
            if (!propia.isEmpty())
                claves.append({QString(), Ed25519::PublicaDe(propia)});
        } catch (const ErrorTarvelion&) {
            // A workstation whose own key cannot be read still checks with the others.
        }
    }
    return claves;
}

// Works in three stages: the shape of the code, the signature against the keys, and the comparison
// with the registry. Each failure fills a title and detail and returns at once.
VerificacionGuia VerificaCodigo(const QString& texto, const QList<ClaveOficina>& claves,
                                Conexion* registro) {
    VerificacionGuia r;
    // What a scanner or a paste may add around the code does not count.
    const QString codigo = texto.trimmed();
    const QStringList campos = codigo.split(QLatin1Char('|'));
    if (!LeeHechos(campos, r.hechos)) {
        r.titulo = QString::fromUtf8("NO ES UNA GUÍA AUTÉNTICA: el código no es el de una guía "
                                     "del registro.");
        r.detalle = QString::fromUtf8("El texto leído no tiene la forma del código de las guías "
                                      "o está incompleto. Vuelva a leer el código; si persiste, "
                                      "la guía no es confiable.");
        return r;
    }
    r.legible = true;
    // The signed part is everything up to and including the last '|', which is exactly what
    // TextoSinFirma produced.
    const QByteArray firmado = codigo.left(codigo.lastIndexOf(QLatin1Char('|')) + 1).toLatin1();
    const auto firma = QByteArray::fromBase64Encoding(campos.last().toLatin1(),
                                                      QByteArray::Base64UrlEncoding |
                                                          QByteArray::AbortOnBase64DecodingErrors);
    bool valida = false, otraOficina = false;
    for (const ClaveOficina& c : claves) {
        // A decoding error leaves firma false, so no key is tried.
        if (!firma || !Ed25519::Verifica(firmado, firma.decoded, c.publica))
            continue;
        // A key bound to another department counts as that office's signature and not the
        // issuer's. The search goes on for a key that fits.
        if (!c.oficina.isEmpty() && c.oficina != r.hechos.distrital) {
            otraOficina = true;
            continue;
        }
        valida = true;
        r.oficina = c.oficina;
        break;
    }
    if (!valida) {
        r.titulo = QString::fromUtf8("NO ES UNA GUÍA AUTÉNTICA: la firma no es válida.");
        // Detail priority: another office's signature first, then no keys known at all, then
        // altered or unknown.
        r.detalle = otraOficina ? QString::fromUtf8("La firma es de la oficina de otra distrital, "
                                                    "no de la que figura como emisora (%1).")
                                      .arg(r.hechos.distrital)
                    : claves.isEmpty()
                        ? QString::fromUtf8("Este equipo no conoce ninguna clave de las oficinas "
                                            "([VERIFICACION] Claves en Tarvelion.ini).")
                        : QString::fromUtf8("Los datos del código fueron alterados o la guía no "
                                            "la firmó ninguna oficina que este equipo conoce.");
        return r;
    }
    const QString guia = Guia(r.hechos);
    // Sets state, title and detail on r and returns a copy of it, so every branch below ends in
    // one return.
    auto fija = [&r](EstadoGuia estado, const QString& titulo, const QString& detalle) {
        r.estado = estado;
        r.titulo = titulo;
        r.detalle = detalle;
        return r;
    };
    // Without a registry the signature alone is reported, as SinRegistro.
    if (!registro)
        return fija(EstadoGuia::SinRegistro,
                    QString::fromUtf8("GUÍA AUTÉNTICA %1: firmada por la oficina emisora; no se "
                                      "comparó con el registro.")
                        .arg(guia),
                    QString::fromUtf8("Sin conexión con el registro: los datos son los que la "
                                      "oficina firmó al imprimirla."));
    try {
        const std::optional<HechosGuia> actual = GuiaDelRegistro(r.hechos, registro);
        // Equal facts mean valid. If the row exists with different data, the differences are
        // listed.
        if (actual && *actual == r.hechos)
            return fija(EstadoGuia::Vigente,
                        QString::fromUtf8("GUÍA AUTÉNTICA Y VIGENTE %1: coincide con el "
                                          "registro.")
                            .arg(guia),
                        QString::fromUtf8("La firma es válida y el registro tiene la guía con "
                                          "los mismos datos."));
        if (actual) {
            r.diferencias = Diferencias(r.hechos, *actual);
            return fija(EstadoGuia::Modificada,
                        QString::fromUtf8("GUÍA AUTÉNTICA %1, PERO MODIFICADA: el registro ya no "
                                          "la tiene como fue impresa.")
                            .arg(guia),
                        QString::fromUtf8("La guía se editó después de impresa. Vale lo que dice "
                                          "el registro; el papel no está al día."));
        }
        // A number at or below the department's highest means the guide existed and was deleted.
        // Above it, this database may simply not have it yet.
        if (NumeracionLaAlcanzo(r.hechos, registro))
            return fija(EstadoGuia::Borrada,
                        QString::fromUtf8("GUÍA AUTÉNTICA %1, PERO BORRADA: ya no existe en el "
                                          "registro.")
                            .arg(guia),
                        QString::fromUtf8("La guía se imprimió y después se eliminó del "
                                          "registro: no autoriza el movimiento."));
        return fija(EstadoGuia::Desconocida,
                    QString::fromUtf8("GUÍA AUTÉNTICA %1, PERO DESCONOCIDA: la base consultada "
                                      "no la tiene.")
                        .arg(guia),
                    QString::fromUtf8("Su número es posterior a la última guía de %1 en esta "
                                      "base de datos, que puede no estar al día.")
                        .arg(r.hechos.distrital));
    } catch (const ErrorTarvelion& e) {
        // A failed query does not undo the signature check, so the result stays authentic but not
        // compared.
        return fija(EstadoGuia::SinRegistro,
                    QString::fromUtf8("GUÍA AUTÉNTICA %1: firmada por la oficina emisora; no se "
                                      "pudo comparar con el registro.")
                        .arg(guia),
                    QString::fromUtf8("No se pudo consultar el registro: ") + e.Texto());
    }
}
