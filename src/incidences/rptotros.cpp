/*
 * Defines the grid of the remaining incidents as a table of columns and fills one row of it at a
 * time. The constructor hands headings, control names and footnotes to construye(), and rellena()
 * later writes the line's values into those controls by name.
 */
#include "incidences/rptotros.h"

rptOtros::rptOtros(cClaseDatosADO& datos, Prompter* prompter)
    : RejillaImpresa(QStringLiteral("rptOtros"), datos, prompter,
                     QStringLiteral("[Mantenimiento de incidencias (Otros)]"), QString(), 10)
{
    // A control's name is "txt" plus the database field it shows; rellena() builds the same name,
    // so renaming one side alone breaks the pair.
    static const Columna columnas[] = {
        {"INCIDENCIA", nullptr, "txtFFIOINCIDE", 900, Align::Center, false},
        {"VALOR 1 (1)", nullptr, "txtFFIOVALOR1", 1800, Align::Left, false, true},
        {"VALOR 2 (1)", nullptr, "txtFFIOVALOR2", 1800, Align::Left, false, true},
        {"VALOR 3 (1)", nullptr, "txtFFIOVALOR3", 1800, Align::Left, false, true},
        {"¿Presenta Documento? (2) (S/N)", nullptr, "txtFFIOPREDOC", 1000, Align::Center, true},
        {"VALOR PROPUESTO", nullptr, "txtFFIOPROPU", 2800, Align::Left, true, true},
        {"Observaciones", nullptr, "txtFFIOOBSER", 4500, Align::Left, true, true},
        {"Aceptado (S/N)", nullptr, "lblAceptado", 700, Align::Center, true},
    };
    construye(QStringLiteral("3.- OTRAS INCIDENCIAS:"), false, columnas,
              {QStringLiteral("(1) Los datos recogidos en estos campos se corresponden con datos de referencias "
                              "aclaratorias del error detectado y que se deberán  interpretar según la descripción  "
                              "de los campos variables."),
               QStringLiteral("(2) Se rellenará este apartado sólo para incidencias cuyo origen sea la falta de "
                              "documentación."),
               QStringLiteral("Nota: los espacios sombreados se reservan para la Administración.")});
}

// The proposal row and the flag are ignored: the proposed value (FFIOPROPU) comes in the line
// itself, so one row holds it all.
void rptOtros::rellena(const ReportRow& l, const ReportRow&, bool)
{
    for (const char* c : {"FFIOINCIDE", "FFIOVALOR1", "FFIOVALOR2", "FFIOVALOR3", "FFIOPROPU", "FFIOOBSER"})
        pon(QByteArray("txt").append(c).constData(), l[QLatin1String(c)]);
    // A yes/no field, so it goes through ponMarca() and stays out of the loop of plain values
    // above.
    ponMarca("txtFFIOPREDOC", l[QStringLiteral("FFIOPREDOC")]);
}
