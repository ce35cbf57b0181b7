/*
 * Prints the one-page declaration on cross-compliance and commitments and decides which of its six
 * boxes are ticked. The constructor draws one box per entry of kCasillasCom; rellena() works out
 * one truth value per box, in the same order, from the application's marks, the 2008 list and the
 * subrogated enclosures. The data takes no part in the layout, only in the crosses.
 */
#include "printing/forms/rptcom.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/product.h"

namespace Impresion {

namespace {

// The sub-measure marks that make an application agri-environmental.
const char* const kMarcasAgroambientales[] = {"FDECSOLS1A", "FDECSOLS1B", "FDECSOLSM2", "FDECSOLSM3", "FDECSOLSM4",
                                              "FDECSOLSM5", "FDECSOLSM7", "FDECSOLS9A", "FDECSOLS9B", "FDECSOLS12",
                                              "FDECSOLS13", "FDECSOLS14", "FDECSOLP14", "FDECSOLS16"};
// The other aid marks: any of them subjects the applicant to cross-compliance.
const char* const kMarcasAyudas[] = {"FDECFOR3",   "fDecPUnico", "fDecAdmRPU", "fDecFruCas", "fDecAlgodo", "fDecPagAlg",
                                     "FDECREMAZU", "FDecPagAzu", "FDECROTSEC", "FDECCALLEG", "FDECCALTAB", "FDECSECCAS",
                                     "FDECPRIVNO", "FDECFORRAJ", "FDECPAGEXP", "FDECPAGCAR", "FDECOVPCAL", "FDECOVPVUL",
                                     "FDECCAPVUL", "FDECLACVUL", "FDECLACCAL", "FDECSOLIC",  "FDECSOLIC2"};

struct CasillaCom {
    const char* control;
    const char* texto;
};
// The statements are ours: the form's wording is not given.
const CasillaCom kCasillasCom[] = {
    {"txtSolAyu1", "Conoce las normas de buenas condiciones agrarias y medioambientales que debe cumplir."},
    {"txtSolAyu2", "Conoce los requisitos legales de gestión que debe cumplir."},
    {"txtSolAmb", "Conoce los requisitos mínimos relativos a la utilización de abonos y productos fitosanitarios."},
    {"txtSolAmb1698A", "Conoce los compromisos comunes a todas las submedidas agroambientales."},
    {"txtSolAmb1698B", "Conoce los compromisos específicos de las submedidas marcadas en el impreso DG."},
    {"txtSolAmbSm", "Acepta un año más los compromisos agroambientales iniciados en 2008."},
};

// Looks at the first row only and stops at the first mark set. Any number other than 0 counts, so
// 1 and -1 both do, while a null or a text that is not a number converts to 0 and does not.
bool algunaMarca(const ReportRows& filas, std::span<const char* const> columnas)
{
    for (const char* c : columnas)
        if (filas.value(0, QLatin1String(c)).toInt() != 0) return true;
    return false;
}

}  // namespace

const QStringList& rptCom::CodigosSubrogacion1698()
{
    static const QStringList codigos = {QStringLiteral("13"), QStringLiteral("S3"), QStringLiteral("S5"),
                                        QStringLiteral("S7"), QStringLiteral("S9"), QStringLiteral("9A"),
                                        QStringLiteral("12")};
    return codigos;
}

rptCom::rptCom(cClaseDatosADO& datos) : FormularioOficial(QStringLiteral("rptCom"), datos, Disposicion::UnaPagina)
{
    title = QStringLiteral("COND-COM");
    ReportSection& s = detail;
    double y = cabecera(s, 0, QStringLiteral("COND-COM"),
                        QStringLiteral("SOLICITUD ÚNICA %1\nCONDICIONALIDAD Y COMPROMISOS").arg(Product::kCampana));
    y = filaControl(s, y);
    y = bloqueSolicitante(s, y) + 150;
    const double w = ancho() - 2 * kMargen - 100;
    for (const CasillaCom& c : kCasillasCom) {
        y = casillaTexto(s, QLatin1String(c.control), kMargen + 100, y, w, QString::fromUtf8(c.texto), 400);
        y += 100;
    }
    // The date line normally sits 1800 above the bottom of the page but gives way to the boxes.
    // With a detail 15000 high it goes at 13200; if the boxes end at 13100 it goes at 13400.
    lineaFecha(s, std::max(y + 300, detail.height - 1800));
}

bool rptCom::TieneSubrogacion1698()
{
    const ReportRows recintos = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Recintos subrogados]"));
    const QStringList& codigos = CodigosSubrogacion1698();
    // One match in either column of any enclosure is enough, and no enclosures means false. The
    // comparison is exact: "13" matches, "13A" does not.
    for (int i = 0; i < recintos.size(); ++i)
        for (const char* columna : {"FPAGAMB1", "FPAGAMB2"})
            if (codigos.contains(recintos.value(i, QLatin1String(columna)).toString())) return true;
    return false;
}

Error rptCom::rellena()
{
    Error e;
    const ReportRows a08 =
        ReportRows::fromQuery(datos(), QStringLiteral("SELECT 1 FROM M00A08 WHERE Nif = ?"), {LetCifNif}, &e);
    // Checked before the rows are looked at, because a failed query would otherwise pass for an
    // applicant who is not on the list.
    if (e) return e;
    const bool listado2008 = !a08.isEmpty();
    // Each condition includes the one before it: being on the 2008 list makes the application
    // agri-environmental, and that in turn makes it an aid application. An applicant on the list
    // with no marks at all still gets boxes 1, 2, 3 and 6.
    const bool agroambiental = listado2008 || algunaMarca(filas(), kMarcasAgroambientales);
    const bool ayuda = agroambiental || algunaMarca(filas(), kMarcasAyudas);
    const bool subrogacion = TieneSubrogacion1698();
    // Paired by index with kCasillasCom. A new box needs its value at the same place here, or the
    // loop below reads past the end of this array.
    const bool valores[] = {ayuda, ayuda, agroambiental, subrogacion, subrogacion, listado2008};
    for (size_t i = 0; i < std::size(kCasillasCom); ++i)
        pon(QLatin1String(kCasillasCom[i].control), valores[i] ? QStringLiteral("X") : QString());
    return {};
}

}  // namespace Impresion
