/*
 * Builds the reverse page from top to bottom with a running y and marks its boxes; Casillas()
 * serves both the constructor, which draws a box and a caption for each entry, and rellena, which
 * marks that box under the same name from row 0 of the form's rows.
 */
#include "printing/forms/rptdgrev.h"

#include "shell/text/product.h"

namespace Impresion {

const std::vector<rptDGRev::Casilla>& rptDGRev::Casillas()
{
    static const std::vector<Casilla> casillas = {
        {"lblFDE1MEDPDR", "FDE1MEDPDR",
         "Solicita medidas de desarrollo rural en otra comunidad autónoma para alguna parcela declarada."},
        {"lblffotcif", "FDECFOTCIF", "Adjunta copia de la tarjeta de identificación fiscal."},
        {"lblcbanco", "FDECCERBAN", "Adjunta certificado bancario."},
    };
    return casillas;
}

rptDGRev::rptDGRev(cClaseDatosADO& datos) : FormularioOficial(QStringLiteral("rptDGRev"), datos, Disposicion::UnaPagina)
{
    title = QStringLiteral("DG - Reverso");
    ReportSection& s = detail;
    double y = cabecera(s, 0, QStringLiteral("DG"),
                        QStringLiteral("SOLICITUD ÚNICA %1\nDATOS GENERALES (REVERSO)").arg(Product::kCampana));
    y = filaControl(s, y);
    y = bloqueSolicitante(s, y);
    // The fixed texts print their headings only.
    const struct {
        const char* nombre;
        const char* texto;
    } apartados[] = {{"lblDeclaraciones", "DECLARACIONES"},
                     {"lblCompromisos", "COMPROMISOS"},
                     {"lblAutorizaciones", "AUTORIZACIONES"},
                     {"lblReferencias", "REFERENCIAS LEGALES"}};
    for (const auto& a : apartados) y = banda(s, QLatin1String(a.nombre), y, QString::fromUtf8(a.texto)) + 60;
    y += 150;
    for (const Casilla& c : Casillas()) {
        etiqueta(s, QLatin1String(c.control), kMargen, y, kAlto - 20, kAlto - 20, QString(), 9, true)
            .framed(10)
            .aligned(Align::Center, VAlign::Middle);
        // The caption's name has "lblTxt" in place of the first three letters, "lblTxtcbanco" for
        // "lblcbanco", so that it differs from the name of the box.
        etiqueta(s, QStringLiteral("lblTxt") + QLatin1String(c.control).mid(3), kMargen + 400, y - 10,
                 ancho() - 2 * kMargen - 400, kAlto, QString::fromUtf8(c.texto), 8);
        // After the last box this y also decides the date line: 300 below it or 1800 above the
        // foot, whichever is lower on the page, so further boxes push the line down instead of
        // running into it.
        y += kAlto + 130;
    }
    // The date and signature stand at the foot of the sheet, as on the front.
    lineaFecha(s, std::max(y + 300, detail.height - 1800));
}

Error rptDGRev::rellena()
{
    for (const Casilla& c : Casillas())
        pon(QLatin1String(c.control), marca(filas().value(0, QLatin1String(c.columna))));
    return {};
}

}  // namespace Impresion
