/*
 * Builds dBASE files through shapelib and then damages them on purpose by patching bytes. escribe
 * takes each field's type and width from definicion, pads the values itself and closes the file;
 * the functions after it open the finished file through Cabecera, which reads the header's
 * lengths, and cut or overwrite at computed offsets. They read those lengths afresh on each call,
 * so corta and sobrescribe have to come before declaraLongitud changes the record length. falla
 * ends the process, so code after a check can rely on it.
 */
#include "support/fichero_diagnostico.h"

#include <QFile>
#include <cstdlib>
#include <cstdio>
#include <shapefil.h>

#include "shell/text/cp1252.h"

namespace FicheroDiagnostico {

namespace {

struct Definicion {
    char tipo;
    int ancho;
    int decimales;
};

Definicion definicion(const QString& campo, bool logicos)
{
    const QString c = campo.toUpper();
    if (c.startsWith(QLatin1String("FH_"))) return {'D', 8, 0};
    if (c.startsWith(QLatin1String("LG_"))) return {logicos ? 'L' : 'C', 1, 0};
    // The exact NU_ names come before the NU_ prefix, which would otherwise make them 14 wide with
    // 4 decimals.
    if (c == QLatin1String("NU_CAMPANA")) return {'N', 4, 0};
    if (c == QLatin1String("NU_IDPROV")) return {'N', 2, 0};
    if (c == QLatin1String("NU_EXPTE") || c == QLatin1String("NU_IDPARC")) return {'N', 10, 0};
    if (c.startsWith(QLatin1String("NU_"))) return {'N', 14, 4};
    if (c == QLatin1String("CD_CER")) return {'C', 9, 0};
    if (c == QLatin1String("CD_CIF") || c == QLatin1String("CD_NIF") || c == QLatin1String("CD_SECREG"))
        return {'C', 1, 0};
    if (c.startsWith(QLatin1String("DS_")) || c.startsWith(QLatin1String("TX_"))) return {'C', 60, 0};
    return {'C', 10, 0};
}

[[noreturn]] void falla(const char* que)
{
    std::fprintf(stderr, "FicheroDiagnostico: %s\n", que);
    std::abort();
}

}  // namespace

QStringList campos()
{
    // Each name fits the ten characters a dBASE field name can hold. This is the order of the
    // columns in the file unless Opciones gives another.
    return {QStringLiteral("NU_CAMPANA"), QStringLiteral("CD_CER"),     QStringLiteral("DS_ENTIDAD"),
            QStringLiteral("NU_IDPROV"),  QStringLiteral("NU_EXPTE"),   QStringLiteral("CD_CIF"),
            QStringLiteral("CD_DNI"),     QStringLiteral("CD_NIF"),     QStringLiteral("CD_BANCO"),
            QStringLiteral("CD_SUCURSA"), QStringLiteral("CD_CRITERI"), QStringLiteral("FH_VALID"),
            QStringLiteral("CD_NUMPAC"),  QStringLiteral("NU_IDPARC"),  QStringLiteral("CD_PROVINC"),
            QStringLiteral("CD_MUNICIP"), QStringLiteral("CD_POLIGON"), QStringLiteral("CD_PARCELA"),
            QStringLiteral("CD_RECINTO"), QStringLiteral("CD_CULTIVO"), QStringLiteral("CD_VARIEDA"),
            QStringLiteral("CD_SOL_AYU"), QStringLiteral("CD_SECREG"),  QStringLiteral("NU_SUPDEC"),
            QStringLiteral("NU_SUP_1"),   QStringLiteral("NU_SUP_2"),   QStringLiteral("NU_SUP_3"),
            QStringLiteral("NU_CVD_1"),   QStringLiteral("NU_CVD_2"),   QStringLiteral("NU_CVD_3"),
            QStringLiteral("NU_CVD_4"),   QStringLiteral("NU_CVD_5"),   QStringLiteral("NU_CVD_6"),
            QStringLiteral("NU_CVD_7"),   QStringLiteral("TX_CVD_1"),   QStringLiteral("TX_CVD_2"),
            QStringLiteral("TX_CVD_3"),   QStringLiteral("TX_CVD_4"),   QStringLiteral("TX_CVD_5"),
            QStringLiteral("FH_CVD_1"),   QStringLiteral("FH_CVD_2"),   QStringLiteral("LG_ACEPTAD"),
            QStringLiteral("FH_ACEPTAD"), QStringLiteral("LG_VISTO"),   QStringLiteral("FH_VISTO")};
}

Registro registro(const QString& dni, const QString& letra, int parcela)
{
    // The parcel number goes into both NU_IDPARC and CD_PARCELA. Fields left out, CD_CIF among
    // them, come out blank. dni has room for 10 bytes and letra for 1; escribe aborts on more.
    return {
        {QStringLiteral("NU_CAMPANA"), QStringLiteral("2013")},
        {QStringLiteral("CD_CER"), QStringLiteral("X09120003")},
        {QStringLiteral("DS_ENTIDAD"), QStringLiteral("OFICINA COMARCAL DE ALTAVERA")},
        {QStringLiteral("NU_IDPROV"), QStringLiteral("9")},
        {QStringLiteral("NU_EXPTE"), QStringLiteral("4711")},
        {QStringLiteral("CD_DNI"), dni},
        {QStringLiteral("CD_NIF"), letra},
        {QStringLiteral("CD_BANCO"), QStringLiteral("2100")},
        {QStringLiteral("CD_SUCURSA"), QStringLiteral("35")},
        {QStringLiteral("CD_CRITERI"), QStringLiteral("122")},
        {QStringLiteral("FH_VALID"), QStringLiteral("20130315")},
        {QStringLiteral("CD_NUMPAC"), QStringLiteral("1")},
        {QStringLiteral("NU_IDPARC"), QString::number(parcela)},
        {QStringLiteral("CD_PROVINC"), QStringLiteral("9")},
        {QStringLiteral("CD_MUNICIP"), QStringLiteral("12")},
        {QStringLiteral("CD_POLIGON"), QStringLiteral("5")},
        {QStringLiteral("CD_PARCELA"), QString::number(parcela)},
        {QStringLiteral("CD_RECINTO"), QStringLiteral("1")},
        {QStringLiteral("CD_CULTIVO"), QStringLiteral("7")},
        {QStringLiteral("CD_VARIEDA"), QStringLiteral("3")},
        {QStringLiteral("CD_SOL_AYU"), QStringLiteral("PAC")},
        {QStringLiteral("CD_SECREG"), QStringLiteral("S")},
        {QStringLiteral("NU_SUPDEC"), QStringLiteral("1.2500")},
        {QStringLiteral("NU_SUP_1"), QStringLiteral("1.1000")},
        {QStringLiteral("NU_SUP_2"), QStringLiteral("1.3000")},
        {QStringLiteral("TX_CVD_1"), QStringLiteral("SUPERFICIE SOLAPADA")},
        {QStringLiteral("LG_ACEPTAD"), QStringLiteral("F")},
    };
}

QString escribe(const QString& ruta, const QList<Registro>& registros, const Opciones& opciones)
{
    QFile::remove(ruta);
    const QByteArray nombre = QFile::encodeName(ruta);
    DBFHandle h = DBFCreate(nombre.constData());
    if (!h) falla("cannot create");
    QList<Definicion> defs;
    for (const QString& c : opciones.campos) {
        const Definicion d = definicion(c, opciones.logicos);
        if (DBFAddNativeFieldType(h, c.toLatin1().constData(), d.tipo, d.ancho, d.decimales) < 0) falla("field");
        defs << d;
    }
    for (int r = 0; r < registros.size(); ++r) {
        for (int f = 0; f < opciones.campos.size(); ++f) {
            // Values are looked up by the upper-case name, so a column written as "cd_cer" still
            // gets the value of CD_CER; a missing key gives blanks.
            const QString valor = registros.at(r).value(opciones.campos.at(f).toUpper());
            QByteArray bytes;
            if (!Cp1252::encode(valor, bytes)) falla("not Windows-1252");
            const Definicion& d = defs.at(f);
            // The width is checked on the encoded bytes, and a longer value aborts instead of
            // being cut short. Numbers are written as given: "1.2500" gets eight blanks before it
            // and "1.25" would get ten, with no zeros added.
            if (bytes.size() > d.ancho) falla("value too wide");
            // dBASE keeps numbers right-aligned and everything else left-aligned, blank-padded.
            bytes = d.tipo == 'N' ? bytes.rightJustified(d.ancho, ' ') : bytes.leftJustified(d.ancho, ' ');
            if (!DBFWriteAttributeDirectly(h, r, f, bytes.data())) falla("write");
        }
    }
    // The record stays in the file; only its deletion flag changes.
    for (int r : opciones.borrados) DBFMarkRecordDeleted(h, r, 1);
    // Closing completes the header, which the damaging functions read.
    DBFClose(h);
    return ruta;
}

namespace {

// The header's length and record length, and the file opened to change it.
struct Cabecera {
    explicit Cabecera(const QString& ruta) : f(ruta)
    {
        if (!f.open(QIODevice::ReadWrite)) falla("cannot open");
        const QByteArray b = f.read(12);
        if (b.size() < 12) falla("no header");
        // Both lengths are stored low byte first: C1 05 is 193 + 5 * 256 = 1473. Without quint8, a
        // byte of 80 hex or more would turn negative where char is signed.
        largo = quint8(b[8]) | quint8(b[9]) << 8;
        registro = quint8(b[10]) | quint8(b[11]) << 8;
    }
    void escribe(qint64 posicion, quint32 valor, int bytes)
    {
        QByteArray b;
        // Low byte first again: 300 in two bytes is 2C 01.
        for (int i = 0; i < bytes; ++i) b += char((valor >> (8 * i)) & 0xFF);
        if (!f.seek(posicion) || f.write(b) != bytes) falla("cannot write the header");
    }
    QFile f;
    int largo = 0;
    int registro = 0;
};

}  // namespace

void corta(const QString& ruta, int registros, int bytes)
{
    Cabecera c(ruta);
    // With a header of 1473 bytes and records of 300, two records and 10 bytes more end the file
    // at 2083. The header's record count stays as it was, and a size beyond the end makes the file
    // longer.
    if (!c.f.resize(c.largo + qint64(registros) * c.registro + bytes)) falla("cannot cut");
}

// Changes only the count at byte 4; no record is added or removed. The temporary closes the file
// when the statement ends.
void declaraRegistros(const QString& ruta, quint32 registros) { Cabecera(ruta).escribe(4, registros, 4); }

void declaraLongitud(const QString& ruta, quint16 longitud) { Cabecera(ruta).escribe(10, longitud, 2); }

void declaraTipo(const QString& ruta, int campo, char tipo)
{
    // Field descriptors start at byte 32 and take 32 bytes each, with the type at byte 11: for
    // field 2 that is 32 + 64 + 11 = 107.
    Cabecera(ruta).escribe(32 + 32 * campo + 11, quint8(tipo), 1);
}

void sobrescribe(const QString& ruta, int registro, int campo, const QByteArray& bytes)
{
    Cabecera c(ruta);
    // After the deletion flag, the widths of the fields before it, as the descriptors give them.
    qint64 posicion = c.largo + qint64(registro) * c.registro + 1;
    // Byte 16 of a descriptor is the width. With the default fields, field 2 starts 4 + 9 = 13
    // bytes after the deletion flag.
    for (int f = 0; f < campo; ++f) {
        if (!c.f.seek(32 + 32 * f + 16)) falla("no descriptor");
        char ancho = 0;
        if (!c.f.getChar(&ancho)) falla("no descriptor");
        posicion += quint8(ancho);
    }
    // bytes goes in whole, so anything beyond the field's width runs into the next field.
    if (!c.f.seek(posicion) || c.f.write(bytes) != bytes.size()) falla("cannot overwrite");
}

}  // namespace FicheroDiagnostico
