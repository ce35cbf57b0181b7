/*
 * Writes the header records of an application into the block that all the writers share. Each
 * writer pairs a record type with a query and a choice of first row or all rows, and EscribeFilas
 * does the work. Where a value cannot go out as the query gives it, a derive function puts the
 * converted one in the line before it is written. Errors leave through EnEscritor, which is given
 * the writer's name.
 */
#include "remittance/escritores_cabecera.h"

#include "shell/text/funciones_valores.h"

namespace Remesar {

namespace {

// Any number but 0 is true, so a flag stored as -1 counts like one stored as 1.
bool verdadero(const QVariant& v) { return Funciones::NuloACeroDoble(v) != 0; }

// "V" for a treatment of 1, "M" for 2, else a blank.
QString tratamiento(const QVariant& v)
{
    const int t = int(Funciones::NuloACeroDoble(v));
    return t == 1 ? QStringLiteral("V") : t == 2 ? QStringLiteral("M") : QStringLiteral(" ");
}

// The campaign of a document: two blanks for 0, else its third and fourth characters (2012 gives "12").
QString campanaDocumento(const QVariant& v)
{
    // Only a zero gives the two blanks. The cut is by position, so the year must have its four
    // digits: "12" alone would give an empty text.
    return Funciones::NuloACeroDoble(v) == 0 ? QStringLiteral("  ") : Funciones::NuloACadena(v).mid(2, 2);
}

// Fills in the coded columns of the DG0 line from row i. It returns true in every case, so the row
// is always written.
bool derivaDG(const RowList& f, int i, LineasRegistro& l)
{
    // The coded letter takes the place of the column of the same name: "M" for a non-zero flag,
    // "P" for zero.
    l.pon(QStringLiteral("FDE1MODIFI"), verdadero(f.value(i, f.columnIndex(QStringLiteral("FDE1MODIFI"))))
                                            ? QStringLiteral("M")
                                            : QStringLiteral("P"));
    for (const char* c : {"FSOLTRATAM", "FSOLTRATAMRL"})
        l.pon(QLatin1String(c), tratamiento(f.value(i, f.columnIndex(QLatin1String(c)))));
    for (const char* c : {"FDECCAMFOT", "FDECCAMCER", "FDECCAMDOC", "FDECCAMCOP", "FDECCAMEST", "FDECCAMREP"})
        l.pon(QLatin1String(c), campanaDocumento(f.value(i, f.columnIndex(QLatin1String(c)))));
    const bool pac = verdadero(f.value(i, f.columnIndex(QStringLiteral("FDECSOLPAC"))));
    const bool amb = verdadero(f.value(i, f.columnIndex(QStringLiteral("FDECSOLAMB"))));
    // Both flags give "T" and the first alone gives "P". "A" takes what remains: the second flag
    // alone, and also neither of them.
    l.pon(QStringLiteral("SolicitudPACAMB"), pac && amb ? QStringLiteral("T")
                                             : pac      ? QStringLiteral("P")
                                                        : QStringLiteral("A"));
    return true;
}

}  // namespace

Error ExportarDG(Bloque& b)
{
    return EnEscritor(
        EscribeFilas(b, QStringLiteral("DG0"), QStringLiteral("[Consulta Linea DG]"), Filas::Primera, derivaDG),
        QStringLiteral("ExportarDG"));
}

Error ExportarDG7(Bloque& b)
{
    // The query is named DG6 although the record is DG7; only this call ties the two together, so
    // neither name can be worked out from the other.
    return EnEscritor(EscribeFilas(b, QStringLiteral("DG7"), QStringLiteral("[Consulta Linea DG6]"), Filas::Primera),
                      QStringLiteral("ExportarDG7"));
}

Error ExportarDER(Bloque& b)
{
    return EnEscritor(
        EscribeFilas(b, QStringLiteral("DER"), QStringLiteral("[Consulta Linea DER]"), Filas::Todas, {}, true),
        QStringLiteral("ExportarDER"));
}

Error ExportarDED(Bloque& b, bool parSup)
{
    // parSup changes only the query; record type, row choice and error name are the same for both.
    const QString consulta =
        parSup ? QStringLiteral("[Consulta linea DED B3]") : QStringLiteral("[Consulta linea DED]");
    return EnEscritor(EscribeFilas(b, QStringLiteral("DED"), consulta, Filas::Todas, {}, true),
                      QStringLiteral("ExportarDED"));
}

Error ExportarCOM(Bloque& b)
{
    // Adds one value that sums up the row: true as soon as one of the listed columns is non-zero.
    // A new submeasure column has no effect on it until its name joins the list.
    const Deriva submedidas = [](const RowList& f, int i, LineasRegistro& l) {
        bool alguna = false;
        for (const char* c :
             {"FDECSOLS1A", "FDECSOLS1B", "FDECSOLSM2", "FDECSOLSM3", "FDECSOLSM4", "FDECSOLSM5", "FDECSOLSM7",
              "FDECSOLS9A", "FDECSOLS9B", "FDECSOLS12", "FDECSOLS13", "FDECSOLS14", "FDECSOLP14", "FDECSOLS16"})
            alguna = alguna || verdadero(f.value(i, f.columnIndex(QLatin1String(c))));
        l.pon(QStringLiteral("SubmedidasAMB"), alguna);
        return true;
    };
    return EnEscritor(
        EscribeFilas(b, QStringLiteral("COM"), QStringLiteral("[Consulta Linea DEC]"), Filas::Todas, submedidas),
        QStringLiteral("ExportarCOM"));
}

Error ExportarCTA(Bloque& b)
{
    return EnEscritor(EscribeFilas(b, QStringLiteral("CTA"), QStringLiteral("[Consulta Linea CTA]"), Filas::Todas),
                      QStringLiteral("ExportarCTA"));
}

Error ExportarAUT(Bloque& b)
{
    return EnEscritor(EscribeFilas(b, QStringLiteral("AUT"), QStringLiteral("[Consulta linea AUT]"), Filas::Todas),
                      QStringLiteral("ExportarAUT"));
}

}  // namespace Remesar
