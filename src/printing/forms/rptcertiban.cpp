/*
 * Prints a one-page certificate in which a bank branch confirms the applicant's account.
 * disponer() places the named controls down the page, leeDatos() loads the account and the
 * applicant's name into banco_, and rellena() fills the controls from two sources: filas() for the
 * branch and its signatory, banco_ for the account and its holder. Both rows must be loaded before
 * rellena() runs, and the control names must match between disponer() and rellena().
 */
#include "printing/forms/rptcertiban.h"

#include "schemes/anexos.h"
#include "shell/text/settings.h"
#include "shell/text/funciones_fechas.h"
#include "shell/text/funciones_texto.h"

namespace Impresion {

rptCertiban::rptCertiban(cClaseDatosADO& datos) : AnexoSolicitante(QStringLiteral("rptCertiban"), datos, false)
{
    title = QStringLiteral("Certificado Bancario");
}

void rptCertiban::disponer(ReportSection& s)
{
    // y runs down the page: each helper returns the position below what it placed, and the added
    // amounts are the gaps between blocks.
    double y = titulo(s, QStringLiteral("lblTitulo"), 600, QStringLiteral("CERTIFICADO BANCARIO"), 14) + 300;
    y = dato(s, QStringLiteral("lblEntidad"), y, QStringLiteral("Entidad:"));
    y = dato(s, QStringLiteral("lblSucursal"), y, QStringLiteral("Sucursal:"));
    y = dato(s, QStringLiteral("lblMunicipio"), y, QStringLiteral("Municipio:"));
    y = dato(s, QStringLiteral("lblProvincia"), y, QStringLiteral("Provincia:")) + 300;
    // Left empty here because its wording depends on the data; rellena() supplies it, as it does
    // for lblSolicitante below.
    y = parrafo(s, QStringLiteral("lblDonComo"), y, QString(), 600);
    y = parrafo(s, QStringLiteral("lblCertifica"), y, Complementarias::kCertificaCodificacion, 330) + 100;
    // The account's boxes: bank, branch, check digits and account number.
    const struct {
        const char* nombre;
        int cajas;
    } cuenta[] = {{"lblCodent", 4}, {"lblCodsuc", 4}, {"lblDigcon", 2}, {"lblCuenta", 10}};
    // Starts at -300 to cancel the gap that the loop also adds after the last group. The 4, 4, 2
    // and 10 boxes thus give 20 * kCaja + 900, three gaps between four groups, and the row is
    // centred on that width.
    double total = -300;
    for (const auto& c : cuenta) total += c.cajas * kCaja + 300;
    double x = (ancho() - total) / 2;
    for (const auto& c : cuenta) {
        cajas(s, QLatin1String(c.nombre), x, y, c.cajas, 1).font(QStringLiteral("Arial"), 11, true);
        x += c.cajas * kCaja + 300;
    }
    y += kAlto + 400;
    y = parrafo(s, QStringLiteral("lblSolicitante"), y, QString(), 650);
    y = parrafo(s, QStringLiteral("lblFinalidad"), y, Complementarias::kFinalidadCertificado, 650) + 400;
    ReportControl& lugar = s.addField(QStringLiteral("lblLugar"), 0, y, ancho(), kLinea);
    lugar.font(QStringLiteral("Arial"), 10);
    lugar.aligned(Align::Center, VAlign::Middle);
    y += kLinea + 1500;
    etiqueta(s, QStringLiteral("lblFdo"), ancho() / 2 - 1500, y, 600, kLinea, QStringLiteral("Fdo: "), 10);
    s.addField(QStringLiteral("lblFirma"), ancho() / 2 - 900, y, 4500, kLinea).font(QStringLiteral("Arial"), 10);
    // The addressee line of the office's settings, at the foot of the page.
    ReportControl& destino = s.addLabel(QStringLiteral("lblDestinatario"), 0, detail.height - 2 * kLinea, ancho(),
                                        kLinea, Settings::destinatarioImpresos());
    destino.font(QStringLiteral("Arial"), 10, true);
    destino.aligned(Align::Left, VAlign::Middle);
}

void rptCertiban::leeDatos() { banco_ = consultaAuxiliar(QStringLiteral("[Datos bancarios certificado]")); }

Error rptCertiban::rellena()
{
    const ReportRows& f = filas();
    // Municipality and signatory are each printed twice, in the body and again in the place line
    // or under the signature, so they are trimmed once here.
    const QString municipio = texto(f, "FMUNNOMBRE").trimmed();
    const QString responsable = texto(f, "FCBNRESPON").trimmed();
    pon(QStringLiteral("lblEntidad"), texto(banco_, "FBANNOMBRE"));
    pon(QStringLiteral("lblSucursal"), texto(f, "FCBNNOMSUC"));
    pon(QStringLiteral("lblMunicipio"), municipio);
    pon(QStringLiteral("lblProvincia"), texto(f, "FPRVNOMBRE"));
    pon(QStringLiteral("lblDonComo"),
        QStringLiteral("D./Dña.  ") + responsable + QStringLiteral("  como  ") + texto(f, "FCBNCARGO"));
    // The four parts go to boxed fields of 4, 4, 2 and 10 boxes, which is why they pass through
    // Espaciar() first.
    pon(QStringLiteral("lblCodent"), Funciones::Espaciar(texto(banco_, "FBSOCODBAN"), 1));
    pon(QStringLiteral("lblCodsuc"), Funciones::Espaciar(texto(banco_, "FBSOCODSUC"), 1));
    pon(QStringLiteral("lblDigcon"), Funciones::Espaciar(texto(banco_, "FBSODIGCON"), 1));
    pon(QStringLiteral("lblCuenta"), Funciones::Espaciar(texto(banco_, "FBSOCUENTA"), 1));
    // The name's three parts are trimmed before joining so that padding in the stored fields does
    // not open gaps in the sentence. The CIF/NIF is the form's own LetCifNif, not a field of the
    // row.
    pon(QStringLiteral("lblSolicitante"),
        QStringLiteral("Corresponde fielmente a la cuenta que D./Dña.   ") + texto(banco_, "FSOLNOMBRE").trimmed() +
            QStringLiteral("  ") + texto(banco_, "FSOLAPELL1").trimmed() + QStringLiteral("  ") +
            texto(banco_, "FSOLAPELL2").trimmed() + QStringLiteral("  con CIF/NIF  ") + LetCifNif +
            QStringLiteral(" mantiene en esta entidad."));
    pon(QStringLiteral("lblLugar"),
        QStringLiteral("En  ") + municipio + QStringLiteral("  a  ") + Funciones::FechaConMesEnLetra(hoy()));
    pon(QStringLiteral("lblFirma"), responsable);
    return {};
}

}  // namespace Impresion
