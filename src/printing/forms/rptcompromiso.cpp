/*
 * Prints the applicant's one-page commitment on the non-food use of raw materials. disponer()
 * places the heading, the text and the labelled fields, leeDatos() fetches the applicant's
 * municipality into municipio_, and rellena() fills the fields from the annex row and uses
 * municipio_ only for the place line. rellena() finds the controls by the names given in
 * disponer().
 */
#include "printing/forms/rptcompromiso.h"

#include "schemes/anexos.h"
#include "shell/text/funciones_fechas.h"
#include "shell/text/spanish_text.h"

namespace Impresion {

rptCompromiso::rptCompromiso(cClaseDatosADO& datos) : AnexoSolicitante(QStringLiteral("rptCompromiso"), datos, false)
{
    title = QStringLiteral("Compromiso No Alimentario");
}

void rptCompromiso::disponer(ReportSection& s)
{
    double y = titulo(s, QStringLiteral("lblTitulo"), 600,
                      QStringLiteral("COMPROMISO PARA LA UTILIZACIÓN DE LAS MATERIAS PRIMAS INDICADAS EN EL ANEXO II "
                                     "DEL R(CE) Nº 2.461/99"),
                      12) +
               300;
    y = dato(s, QStringLiteral("lblCompNombre"), y, QStringLiteral("Apellidos y nombre o Razón social"), 4300);
    y = dato(s, QStringLiteral("lblCompCifnif"), y, QStringLiteral("NIF / CIF"), 4300) + 300;
    y = parrafo(s, QStringLiteral("lblTextoCompromiso"), y, Complementarias::kTextoCompromiso, 650) + 300;
    const struct {
        const char* nombre;
        const char* rotulo;
    } campos[] = {{"lblCompEspecie", "Especie"},
                  {"lblCompSuperficie", "Superficie"},
                  {"lblCompCiclo", "Duración del ciclo"},
                  {"lblCompFrecuencia", "Frecuencia de cosecha que se prevé"},
                  {"lblCompObservaciones", "Observaciones"}};
    // The same 4300 as for the name and NIF rows above, so that all seven rows line up.
    for (const auto& c : campos) y = dato(s, QLatin1String(c.nombre), y, QString::fromUtf8(c.rotulo), 4300);
    y += 600;
    // As wide as the page and centred, because the length of the line depends on the
    // municipality's name and the date.
    ReportControl& lugar = s.addField(QStringLiteral("lblLugar"), 0, y, ancho(), kLinea);
    lugar.font(QStringLiteral("Arial"), 10);
    lugar.aligned(Align::Center, VAlign::Middle);
    y += kLinea + 1500;
    etiqueta(s, QStringLiteral("lblFdo"), ancho() / 2 - 1500, y, 600, kLinea, QStringLiteral("Fdo: "), 10);
    s.addField(QStringLiteral("lblFirmado"), ancho() / 2 - 900, y, 4500, kLinea).font(QStringLiteral("Arial"), 10);
}

void rptCompromiso::leeDatos() { municipio_ = consultaAuxiliar(QStringLiteral("[Municipio de solicitante]")); }

Error rptCompromiso::rellena()
{
    const ReportRows& f = filas();
    pon(QStringLiteral("lblCompNombre"), texto(f, "FCNLNOMBRE"));
    pon(QStringLiteral("lblCompCifnif"), texto(f, "FCNLCIFNIF"));
    pon(QStringLiteral("lblCompEspecie"), texto(f, "FCNLESPECIE"));
    // Takes the raw value and not texto(), since the area goes through valueText() to become text.
    pon(QStringLiteral("lblCompSuperficie"), SpanishText::valueText(f.value(0, QStringLiteral("FCNLSUPERF"))));
    pon(QStringLiteral("lblCompCiclo"), texto(f, "FCNLCICLO"));
    pon(QStringLiteral("lblCompFrecuencia"), texto(f, "FCNLFRECU"));
    pon(QStringLiteral("lblCompObservaciones"), texto(f, "FCNLOBSERV"));
    pon(QStringLiteral("lblLugar"), QStringLiteral("En  ") + texto(municipio_, "FMUNNOMBRE").trimmed() +
                                        QStringLiteral("  a  ") + Funciones::FechaConMesEnLetra(hoy()));
    // The signature repeats the name printed at the top, from the same field, so the two cannot
    // differ.
    pon(QStringLiteral("lblFirmado"), texto(f, "FCNLNOMBRE"));
    return {};
}

}  // namespace Impresion
