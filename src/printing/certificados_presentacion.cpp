/*
 * Prints one certificate of presentation per chosen row and supplies the texts and tool states
 * that go with the list. ImprimirCertificados first settles whatever can refuse the whole run: the
 * confirmation, the capture post and the printer. Then it takes the rows in order, holding the
 * applicant's lock during each print. A database error or a cancelled print ends the loop, but
 * certificates already printed stay counted.
 */
#include "printing/certificados_presentacion.h"

#include <memory>

#include "printing/rptcertificadopresentacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/report/printer_choice.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/listas.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"

namespace Impresion {

QString ConsultaCertificados(CertificadoDe tipo)
{
    return tipo == CertificadoDe::Solicitudes ? QStringLiteral("[Certificado de presentacion]")
                                              : QStringLiteral("[Certificado de presentacion ficha]");
}

QString NombreVentanaCertificados(CertificadoDe tipo)
{
    return tipo == CertificadoDe::Solicitudes ? QStringLiteral("frmImprimirCertificado")
                                              : QStringLiteral("frmImprimirFicha");
}

QString PreguntaCertificados(int seleccionadas)
{
    return SpanishText::selected(seleccionadas, QStringLiteral("solicitud"), QStringLiteral("solicitudes")) +
           QStringLiteral(" para imprimir certificados de presentación.");
}

QString FechaPresentacion(const QVariant& fecha)
{
    // Whatever toDate cannot read is trimmed before it is cut, so leading blanks do not use up the
    // ten characters: "  sin determinar" prints as "sin determ".
    const QDate d = SpanishText::toDate(fecha);
    if (d.isValid()) return SpanishText::date(d);
    // A text of another shape prints as stored, without a time.
    return Funciones::NuloACadena(fecha).trimmed().left(10);
}

QString DigitoControl(const QVariant& dc)
{
    // Tested before the padding, so that a missing code prints as nothing instead of as zeros; 42
    // prints as 00042.
    if (Funciones::NuloACadena(dc).trimmed().isEmpty()) return {};
    return Funciones::RellenaCeros(dc, 5);
}

// The braces fill imprimir and notas by position, so the order of those fields matters.
HerramientasCertificado EstadoHerramientas(int seleccionadas) { return {seleccionadas >= 1, seleccionadas == 1}; }

namespace {

struct PuestoCertificado {
    // Tells a missing post apart from one whose name fields are empty.
    bool hay = false;
    QString responsable, nombre;
};

PuestoCertificado LeePuesto(cClaseDatosADO& datos, Error& e)
{
    PuestoCertificado p;
    const QString tabla = QStringLiteral("M00ENT");
    // The condition holds for every row, so no particular post is selected. The row stays in the
    // table's buffer, from which Campo reads the two fields.
    p.hay = datos.LeerFila(tabla, QStringLiteral("1=1"), e);
    if (p.hay) {
        p.responsable = Funciones::NuloACadena(datos.Campo(tabla, QStringLiteral("FENTRESPON")));
        p.nombre = Funciones::NuloACadena(datos.Campo(tabla, QStringLiteral("FENTNOMBRE")));
    }
    return p;
}

}  // namespace

ResultadoCertificados ImprimirCertificados(const ServiciosCertificado& s, CertificadoDe tipo,
                                           const QList<FilaCertificado>& filas)
{
    // Returned unchanged, with confirmada false and nothing printed, by each exit before the loop.
    ResultadoCertificados r;
    if (filas.isEmpty()) return r;
    const auto falla = [&](Error e) {
        s.prompter.reportError(e.at(NombreVentanaCertificados(tipo), QStringLiteral("Imprimir")));
    };
    if (s.prompter.ask(PreguntaCertificados(int(filas.size())), Buttons::OkCancel, Answer::Ok, Icon::Information) !=
        Answer::Ok)
        return r;
    // Without the capture post no certificate can say who certifies: told once, nothing printed.
    Error e;
    const PuestoCertificado puesto = LeePuesto(s.datos, e);
    // The error is tested before hay, so that a failed read is not reported as a missing post.
    if (e) {
        falla(e);
        return r;
    }
    if (!puesto.hay) {
        s.prompter.message(kSinPuestoCaptura, Icon::Critical);
        return r;
    }
    // Each row gets a fresh report of the right kind, so no data carries over from the previous
    // applicant.
    const auto nuevoInforme = [tipo]() -> std::unique_ptr<rptCertificadoPresentacion> {
        if (tipo == CertificadoDe::Solicitudes) return std::make_unique<rptCertificadoPresentacion>();
        return std::make_unique<rptCertificadoPresentacionFicha>();
    };
    // This first report is built only for its title and is discarded after the call.
    if (!s.impresora.choose(1, nuevoInforme()->title)) return r;
    r.confirmada = true;

    s.progreso.setRange(0, int(filas.size()));
    s.progreso.setValue(0);
    for (const FilaCertificado& f : filas) {
        const QString numero = Funciones::NuloACadena(f.numero);
        // Read before the lock, because the question about another user's lock includes the name.
        const QString nombre = Funciones::NombreNotas(s.datos, f.cifNif, e);
        if (e) {
            falla(e);
            break;
        }
        s.progreso.setText(f.cifNif + QLatin1Char(' ') + nombre + QStringLiteral(" Solicitud: ") + numero +
                           QStringLiteral("   Imprimiendo ..."));
        // Given up, the certificate prints all the same: it writes nothing.
        BloqueoSolicitante bloqueo(s.datos, s.prompter, f.cifNif, PreguntaBloqueadoPorOtro(f.cifNif, nombre));
        // A lock that cannot be written is no other user's: the database fails, and the run stops as on its errors.
        if (bloqueo.fallo()) {
            // The lock object belongs to the loop body, so leaving by break ends its life as well.
            falla(bloqueo.fallo());
            break;
        }
        std::unique_ptr<rptCertificadoPresentacion> informe = nuevoInforme();
        informe->asigna({puesto.responsable, puesto.nombre, FechaPresentacion(f.fecha), f.solicitante, f.cifNif,
                         DigitoControl(f.dc), Funciones::NuloACadena(f.expediente), s.datos.hoy()});
        const bool impreso =
            s.impresora.printRetrying(*informe, {informe->title + QLatin1Char(' ') + f.cifNif}, s.prompter);
        informe.reset();
        // A print given up is not counted: cancelling at the third of five rows leaves impresos
        // and the progress at 2.
        if (!impreso) break;
        ++r.impresos;
        s.progreso.setValue(r.impresos);
    }
    // Reached from a finished loop and from every break, so the chosen printer is always ended. An
    // error here is reported but does not change the count.
    if (Error fin = s.impresora.end()) falla(fin);
    return r;
}

}  // namespace Impresion
