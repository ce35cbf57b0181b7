/*
 * Prints the livestock grid of an incidence sheet. The constructor hands a table of columns to the
 * base class and sets number formats on some of the resulting controls; rellena then copies the
 * values of a data row into those controls. The two halves meet only through names: a control is
 * called after its database column with "txt" in front, so a column renamed in one place must be
 * renamed in the other.
 */
#include "incidences/rptganaderia.h"

namespace {

const char* const kAnimalGanado = "DATOS DEL ANIMAL";
const char* const kExplotacionGanado = "DATOS EXPLOTACIÓN";

}  // namespace

rptGanaderia::rptGanaderia(cClaseDatosADO& datos, Prompter* prompter)
    : RejillaImpresa(QStringLiteral("rptGanaderia"), datos, prompter,
                     QStringLiteral("[Mantenimiento de incidencias (Ganaderia)]"), QString(), 9)
{
    // The animal and holding headings occur twice, so two columns with the same caption are told
    // apart only by their control, as txtFFIGCROTALA and txtFFIGCROTAL. Exchanging the two would
    // print a value under the wrong set.
    static const Columna columnas[] = {
        {"CÓD. ERROR", nullptr, "txtFFIGINCIDE", 700, Align::Center, false},
        {"LÍNEA", nullptr, "txtFFIGLINEAA", 600, Align::Center, false},
        {"Nº Solicitud", nullptr, "txtFFIGNUMSOGA", 800, Align::Center, false},
        {"Nº Orden", kAnimalGanado, "txtFFIGNUMORDA", 700, Align::Center, false},
        {"CROTAL", kAnimalGanado, "txtFFIGCROTALA", 2000, Align::Left, false},
        {"TIPO", kAnimalGanado, "txtFFIGTIPCROA", 500, Align::Center, false},
        {"TRAMO", kAnimalGanado, "txtFFIGTRAMOA", 600, Align::Center, false},
        {"CÓDIGO EXPLOTACIÓN", kExplotacionGanado, "txtFFIGCODEXPA", 2000, Align::Left, false},
        {"Nº Orden", kAnimalGanado, "txtFFIGNUMORD", 700, Align::Center, true},
        {"CROTAL", kAnimalGanado, "txtFFIGCROTAL", 2000, Align::Left, true},
        {"TIPO", kAnimalGanado, "txtFFIGTIPO", 500, Align::Center, true},
        {"TRAMO", kAnimalGanado, "txtFFIGTRAMO", 600, Align::Center, true},
        {"CÓDIGO EXPLOTACIÓN", kExplotacionGanado, "txtFFIGCODEXP", 2000, Align::Left, true},
        {"Pres. Doc. (S/N)", nullptr, "txtFFIGPREDOC", 600, Align::Center, true},
        {"Aceptado (S/N)", nullptr, "lblAceptado", 800, Align::Center, true},
    };
    construye(QStringLiteral("2.- GANADERÍA. CROTALES Y EXPLOTACIONES. SITUACIÓN DEL EXPEDIENTE:"), true, columnas,
              {QStringLiteral("Nota: los espacios sombreados se reservan para la Administración.")});
    // Controls are looked up here by the names in the table, hence after construye has received
    // it.
    detail[QStringLiteral("txtFFIGNUMSOGA")].format = QStringLiteral("###");
    detail[QStringLiteral("txtFFIGNUMORDA")].format = QStringLiteral("####");
    detail[QStringLiteral("txtFFIGTRAMOA")].format = QStringLiteral("###");
    detail[QStringLiteral("txtFFIGTRAMO")].format = QStringLiteral("###");
}

void rptGanaderia::rellena(const ReportRow& l, const ReportRow&, bool)
{
    // The name is built at run time: FFIGTRAMO goes to txtFFIGTRAMO. The yes/no column is left out
    // of the list because it goes through ponMarca, and lblAceptado gets no value here.
    for (const char* c :
         {"FFIGINCIDE", "FFIGLINEAA", "FFIGNUMSOGA", "FFIGNUMORDA", "FFIGCROTALA", "FFIGTIPCROA", "FFIGTRAMOA",
          "FFIGCODEXPA", "FFIGNUMORD", "FFIGCROTAL", "FFIGTIPO", "FFIGTRAMO", "FFIGCODEXP"})
        pon(QByteArray("txt").append(c).constData(), l[QLatin1String(c)]);
    ponMarca("txtFFIGPREDOC", l[QStringLiteral("FFIGPREDOC")]);
}
