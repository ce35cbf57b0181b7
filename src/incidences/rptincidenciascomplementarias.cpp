/*
 * Prints a form with a single detail. The constructor lays out the identity boxes, the place for
 * the nut-crop grid and the footer. When a run starts, reportStart() fills the boxes from the
 * applicant's name and CIF/NIF, and formatDetail() then puts an rptSuperficieCas into the grid.
 * Controls are found by name, so a name changed in the constructor must change in reportStart()
 * too.
 */
#include "incidences/rptincidenciascomplementarias.h"

#include "incidences/rptsuperficiecas.h"
#include "shell/db/funciones_codigos.h"

namespace {

const QString kSubCascara = QStringLiteral("subSuperficieCas");

}  // namespace

rptIncidenciasComplementarias::rptIncidenciasComplementarias(cClaseDatosADO& datos, Prompter* prompter)
    : ImpresoFicha(QStringLiteral("rptIncidenciasComplementarias"),
                   QStringLiteral("IMPRESO COMPLEMENTARIO DE REVISIÓN DE ERRORES."), datos, prompter)
{
    ReportSection& h = reportHeader;
    const double y = cabecera(1000);
    h.addLabel(QStringLiteral("lblNombre"), 0, y, 8000, 240, QStringLiteral("NOMBRE O RAZÓN SOCIAL")).bold();
    h.addField(QStringLiteral("txtNombre"), 0, y + 260, 8000, 300).aligned(Align::Left, VAlign::Middle).framed();
    struct Caja {
        const char* titulo;
        const char* control;
        double left, width;
    };
    for (const Caja& c :
         {Caja{"CIF", "lblCif", 8300, 450}, Caja{"DNI", "lblDni", 8900, 1500}, Caja{"NIF", "lblNif", 10550, 450}})
        h.addLabel(QLatin1String(c.control), c.left, y, c.width, 240, QLatin1String(c.titulo))
            .bold()
            .aligned(Align::Center);
    h.addField(QStringLiteral("txtLetraCif"), 8300, y + 260, 450, 300).aligned(Align::Center, VAlign::Middle).framed();
    h.addField(QStringLiteral("txtNumero"), 8900, y + 260, 1500, 300).aligned(Align::Center, VAlign::Middle).framed();
    h.addField(QStringLiteral("txtLetraNif"), 10550, y + 260, 450, 300).aligned(Align::Center, VAlign::Middle).framed();
    h.height = y + 700;

    anadeRejilla(kSubCascara);
    pie(0, 300);
    reportFooter.height = 300 + 1600;
    fijaDisposicion();
}

void rptIncidenciasComplementarias::reportStart()
{
    // Without this reset a second run of the same object would go straight to Line::End and print
    // no grid.
    impresa_ = false;
    ImpresoFicha::reportStart();
    ReportSection& h = reportHeader;
    h[QStringLiteral("txtNombre")].text = LetNombreSolicitante;
    bool esCif = false;
    // The result is not used, only esCif, which starts false so that the boxes default to a
    // person's layout.
    Funciones::CompruebaCifNif(LetCifNif, esCif, true, true, nullptr);
    // A company: its letter under "CIF", the rest under "DNI"; a person: the number under "DNI", the letter under
    // "NIF".
    h[QStringLiteral("txtLetraCif")].text = esCif ? LetCifNif.left(1) : QString();
    // Counts on nine characters: "B12345678" of a company gives "B" and "12345678", "12345678Z" of
    // a person gives "12345678" and "Z".
    h[QStringLiteral("txtNumero")].text = esCif ? LetCifNif.right(8) : LetCifNif.left(8);
    h[QStringLiteral("txtLetraNif")].text = esCif ? QString() : LetCifNif.right(1);
}

Report::Line rptIncidenciasComplementarias::formatDetail(const ReportRow&)
{
    // The report has no rows of its own to count, so the flag ends it: the first call shows the
    // grid, the second stops.
    if (impresa_) return Line::End;
    impresa_ = true;
    muestraRejilla(kSubCascara, std::make_unique<rptSuperficieCas>(datos_, prompter_));
    return Line::Next;
}
