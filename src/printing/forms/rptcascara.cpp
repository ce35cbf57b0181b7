/*
 * Lays out and fills the sheets that list nut-tree enclosures, one printed line per row. The
 * constructor gives the column table to the parcel form's head and names the two areas totalled at
 * the foot. rellena() then writes the line of the current row, with the parcel's cells on its
 * first line only and the enclosure's and the trees' on every line, and moves posicion_ on. The
 * control names in the table are the keys rellena() writes by, so the two must agree.
 */
#include "printing/forms/rptcascara.h"

#include "shell/text/funciones_valores.h"

namespace Impresion {

namespace {

// Each entry gives the control's name, caption, width, alignment, number format and group heading;
// neighbours with the same heading form one group. The widths add up to 15250: 5210 for the
// parcel, 3320 for the enclosure, 2800 for each block of trees and 1120 for the rest.
const FormularioOficial::Columna kColumnasCas[] = {
    {"txtPAGNumPA", "Nº", 420, Align::Center, "###", "PARCELA AGRÍCOLA"},
    {"txtPAGSupPA", "Superficie\n(ha)", 700, Align::Right, "###0.00", "PARCELA AGRÍCOLA"},
    {"txtPAGCodPrd", "Cód.", 380, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtPrdNombre", "Especie", 1530, Align::Left, "", "PARCELA AGRÍCOLA"},
    {"txtPAGLinAyu", "Líneas\nde\nayuda", 560, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtFPAGAMB1", "Agro-\namb. 1", 460, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtFPAGAMB2", "Agro-\namb. 2", 460, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtFPAGZMZD", "Zona desf.", 400, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtPAGSecreg", "S/R", 300, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtPACCodPrv", "Prov.", 360, Align::Center, "", "RECINTO SIGPAC"},
    {"txtPACCodMun", "Mun.", 380, Align::Center, "", "RECINTO SIGPAC"},
    {"txtPACPoligo", "Pol.", 380, Align::Center, "###", "RECINTO SIGPAC"},
    {"txtPACParce", "Parc.", 520, Align::Center, "#####", "RECINTO SIGPAC"},
    {"txtPACRecint", "Rec.", 380, Align::Center, "###", "RECINTO SIGPAC"},
    {"txtPACSupSem", "Sup.\nplantada", 650, Align::Right, "###0.00", "RECINTO SIGPAC"},
    {"txtPCASupCat", "Sup.\nrecinto", 650, Align::Right, "###0.00", "RECINTO SIGPAC"},
    {"txtPcaNumAlm", "Almen-\ndro", 560, Align::Center, "", "ÁRBOLES EN SIGPAC"},
    {"txtPcaNumNog", "Nogal", 560, Align::Center, "", "ÁRBOLES EN SIGPAC"},
    {"txtPcaNumAve", "Ave-\nllano", 560, Align::Center, "", "ÁRBOLES EN SIGPAC"},
    {"txtPcaNumPis", "Pista-\ncho", 560, Align::Center, "", "ÁRBOLES EN SIGPAC"},
    {"txtPcaNumAlg", "Alga-\nrrobo", 560, Align::Center, "", "ÁRBOLES EN SIGPAC"},
    {"txtPacNumAlm", "Almen-\ndro", 560, Align::Center, "", "ÁRBOLES DECLARADOS"},
    {"txtPacNumNog", "Nogal", 560, Align::Center, "", "ÁRBOLES DECLARADOS"},
    {"txtPacNumAve", "Ave-\nllano", 560, Align::Center, "", "ÁRBOLES DECLARADOS"},
    {"txtPacNumPis", "Pista-\ncho", 560, Align::Center, "", "ÁRBOLES DECLARADOS"},
    {"txtPacNumAlg", "Alga-\nrrobo", 560, Align::Center, "", "ÁRBOLES DECLARADOS"},
    {"txtPcaAleSig", "Aleg.\nSIGPAC", 520, Align::Center, "", "OTROS DATOS"},
    {"txtFPAGPODA", "Restos\nde poda", 600, Align::Center, "", "OTROS DATOS"},
};

// The five species of trees, in the order of the columns.
const char* const kEspeciesCas[] = {"Alm", "Nog", "Ave", "Pis", "Alg"};

// A count as stored, nothing when 0.
QVariant sinCeroCas(const QVariant& v) { return Funciones::NuloACeroDoble(v) == 0 ? QVariant() : v; }

}  // namespace

// The 3 passed here is the same form number that kLineas is worked out from in the header, so the
// two change together.
rptCascara::rptCascara(cClaseDatosADO& datos) : FormularioParcelas(QStringLiteral("rptCascara"), datos, 3, kLineas)
{
    title = QStringLiteral("CASCARA");
    cabeceraParcelas(QStringLiteral("CAS"), QStringLiteral("FRUTOS DE CÁSCARA"), kColumnasCas, 900, 500);
    // The order matters: suma(0, ...) in rellena() feeds the first total and suma(1, ...) the
    // second.
    pieParcelas({"txtPAGSupPA", "txtPACSupSem"}, QStringLiteral("###,##0.00"));
}

Error rptCascara::rellena()
{
    // A parcel with several enclosures takes several rows that repeat its data. Adding its area on
    // the first one only keeps the total right: 2.50 ha over three enclosures counts as 2.50, not
    // 7.50.
    if (primeraLinea()) {
        suma(0, fila(QStringLiteral("FPAGSUPPA")));
        ponLinea(QStringLiteral("txtPAGNumPA"), fila(QStringLiteral("FPAGNUMPA")));
        ponLinea(QStringLiteral("txtPAGSupPA"), fila(QStringLiteral("FPAGSUPPA")));
        ponLinea(QStringLiteral("txtPAGCodPrd"), fila(QStringLiteral("FPAGCODPRD")));
        ponLinea(QStringLiteral("txtPrdNombre"), fila(QStringLiteral("FPRDNOMBRE")));
        ponLinea(QStringLiteral("txtPAGLinAyu"), fila(QStringLiteral("FPAGLINAYU")));
        ponLinea(QStringLiteral("txtFPAGAMB1"), fila(QStringLiteral("FPAGAMB1")));
        ponLinea(QStringLiteral("txtFPAGAMB2"), fila(QStringLiteral("FPAGAMB2")));
        ponLinea(QStringLiteral("txtFPAGZMZD"), fila(QStringLiteral("FPAGZMZD")));
        ponLinea(QStringLiteral("txtPAGSecreg"), fila(QStringLiteral("FPAGSECREG")));
    } else {
        // The same nine controls as in the branch above; a parcel column added there belongs here
        // too.
        vacia({"txtPAGNumPA", "txtPAGSupPA", "txtPAGCodPrd", "txtPrdNombre", "txtPAGLinAyu", "txtFPAGAMB1",
               "txtFPAGAMB2", "txtFPAGZMZD", "txtPAGSecreg"});
    }
    // The planted area belongs to the enclosure, so it is added on every row, outside the test for
    // the parcel's first line.
    suma(1, fila(QStringLiteral("FPACSUPSEM")));
    ponRecinto();
    for (const char* e : kEspeciesCas) {
        // The suffix builds both names: "Alm" fills txtPcaNumAlm from FPCANUMALM, under the SIGPAC
        // trees, and txtPacNumAlm from FPACNUMALM, under the declared ones.
        const QString especie = QLatin1String(e);
        ponLinea(QStringLiteral("txtPcaNum") + especie,
                 sinCeroCas(fila(QStringLiteral("FPCANUM") + especie.toUpper())));
        ponLinea(QStringLiteral("txtPacNum") + especie,
                 sinCeroCas(fila(QStringLiteral("FPACNUM") + especie.toUpper())));
    }
    ponLinea(QStringLiteral("txtFPAGPODA"), sinCeroCas(fila(QStringLiteral("FPAGPODA"))));
    ++posicion_;
    return {};
}

}  // namespace Impresion
