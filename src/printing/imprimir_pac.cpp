/*
 * Takes the selected applications through printing one after another and returns the counts and
 * how the run ended. Imprimir checks, asks, settles the printer and loops; Corrida then leads an
 * application through nested steps: printer and lock, stored state and closing, and last the
 * forms. A step answers with Fin, which climbs back to the loop: Cancela ends the run, Sigue goes
 * on to the next application even when this one was skipped. The progress base in inicio_ is set
 * before those steps, because both the closing and the forms count from it.
 */
#include "printing/imprimir_pac.h"

#include "printing/forms/registro_formularios.h"
#include "printing/lista_documentos.h"
#include "printing/propiedades_formulario.h"
#include "remittance/remesar.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/report/printer_choice.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/session/impresion_predireccionada.h"
#include "shell/session/listas.h"
#include "shell/text/funciones_sql.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"

namespace Impresion {

namespace {

const QString kProcedimientoImprimir = QStringLiteral("Imprimir");

// Sigue also stands for an application that was skipped, so it does not mean that anything was
// printed.
enum class Fin { Sigue, Cancela };

class Corrida {
public:
    // The total here must equal MaximoProgresoImprimir, which sets the bar's range. Three
    // applications in final mode give 3 * 62 = 186.
    Corrida(ServiciosImprimir& s, const OpcionesImprimir& o, int total)
        : s_(s),
          o_(o),
          porSolicitud_(o.borrador ? kPasosImpresion : kPasosImpresion + kPasosCierre),
          maximo_(total * porSolicitud_)
    {
    }

    // One application: false when the run ends here.
    Fin solicitud(int indice, const SolicitudImprimir& sol, ResultadoImprimir& r)
    {
        // In final mode the third application (indice 2) starts at 2 * 62 = 124.
        inicio_ = indice * porSolicitud_;
        const Fin fin = procesa(indice, sol, r);
        // A skipped application leaves the bar wherever it stopped, so it is moved to the end of
        // its share here.
        avanza(inicio_ + porSolicitud_);
        return fin;
    }

private:
    // Clamped, so that the rows' steps cannot push the bar past its range, whatever they add up
    // to.
    void avanza(int valor) { s_.progreso.setValue(std::min(valor, maximo_)); }
    // Shows the error before ending the run, so a caller just returns the result and must not
    // report the error again.
    Fin falla(Error e)
    {
        s_.prompter.reportError(e.at(kVentanaImprimir, kProcedimientoImprimir));
        return Fin::Cancela;
    }

    Fin procesa(int indice, const SolicitudImprimir& sol, ResultadoImprimir& r)
    {
        Error e;
        const QString& cif = sol.cifNif;
        const QString nombre = Funciones::NombreNotas(s_.datos, cif, e);
        if (e) return falla(e);
        if (o_.predireccionada && s_.impresoras) {
            // The branch is looked up for each applicant, since the previous one may have left
            // another printer set.
            const RowList bso =
                s_.datos.LeerLista(QStringLiteral("SELECT FBSOCODSUC FROM D00BSO WHERE FBSOCIFNIF = ?"), {cif}, e);
            if (e) return falla(e);
            s_.impresora.setPrinter(
                Funciones::ImpresoraSucursal(Funciones::NuloACadena(bso.value(0, 0)), o_.carpetaBD, *s_.impresoras));
        }
        s_.progreso.setText(cif + QLatin1Char(' ') + nombre + QStringLiteral("   Imprimiendo ..."));
        // Released on every path: after the forms, a skipped or failed closing, an error, a cancelled run.
        const BloqueoSolicitante bloqueo(s_.datos, s_.prompter, cif, PreguntaBloqueadoPorOtro(cif, nombre));
        // A failed attempt to lock ends the run, while a lock that was not obtained skips just
        // this applicant.
        if (bloqueo.fallo()) return falla(bloqueo.fallo());
        if (!bloqueo.tomado()) return Fin::Sigue;  // skipped
        // The lock is a local of this method, so it outlives the whole of bajoBloqueo, closing and
        // forms included.
        return bajoBloqueo(indice, sol, nombre, r);
    }

    Fin bajoBloqueo(int indice, const SolicitudImprimir& sol, const QString& nombre, ResultadoImprimir& r)
    {
        Error e;
        const QString& cif = sol.cifNif;
        // The state as stored now, never the list's cell: another workstation may have changed it.
        const RowList de = s_.datos.LeerLista(
            QStringLiteral("SELECT D00DE2.FDE2ESTPAC, D00DE1.FDE1MODIFI FROM D00DE2 LEFT JOIN D00DE1 ON "
                           "D00DE1.FDE1CIFNIF = D00DE2.FDE2CIFNIF AND D00DE1.FDE1CODSOL = D00DE2.FDE2CODSOL "
                           "WHERE D00DE2.FDE2CIFNIF = ? AND D00DE2.FDE2CODSOL = ?"),
            {cif, sol.solicitud}, e);
        if (e) return falla(e);
        // A gone application is in none of the states (-1).
        const auto estado = Funciones::EstadoSolicitud(de.hasRow() ? int(Funciones::NuloACeroDoble(de.value(0))) : -1);
        // The LEFT JOIN keeps an application that has no D00DE1 row; its null then reads as 0, not
        // a modification.
        const bool modificacion = de.value(1).toLongLong() != 0;
        // A draft goes straight to the forms: it neither looks at the state nor closes anything.
        if (!o_.borrador) {
            const bool lista = estado == Funciones::EstadoSolicitud::ListaParaImprimir;
            // Final mode accepts the ready state, which is closed now, and the states from Cerrada
            // to RemesadaTelematica, which are reprinted. Any other state gets the message and is
            // skipped, and the run goes on.
            if (!lista && (estado < Funciones::EstadoSolicitud::Cerrada ||
                           estado > Funciones::EstadoSolicitud::RemesadaTelematica)) {
                s_.prompter.message(MensajeReabierta(sol.solicitud, nombre, cif), Icon::Warning);
                return Fin::Sigue;
            }
            // A closed application prints the code its block gives, as the remittance sends it.
            Remesar::BarraProgreso barra{s_.progreso, inicio_, inicio_ + kPasosCierre};
            long dc = 0;
            // Both functions take the same arguments, so the state just picks one. A result other
            // than Cerrada skips the forms of this application without cancelling the run.
            const auto definitiva = lista ? &CierraSolicitudDefinitiva : &ReimprimeDefinitiva;
            if (definitiva(s_.datos, s_.prompter, barra, cif, sol.solicitud, nombre, modificacion, o_.carpetaDatos, dc,
                           s_.pasos) != ResultadoCierre::Cerrada)
                return Fin::Sigue;
            if (lista) {
                // Reprints are not counted as closed. The callback comes before the forms, so the
                // list row already shows the closing if printing is cancelled afterwards.
                ++r.cerradas;
                if (s_.alCerrar) s_.alCerrar(indice);
            }
            avanza(inicio_ + kPasosCierre);
        }
        return imprime(sol, r);
    }

    Fin imprime(const SolicitudImprimir& sol, ResultadoImprimir& r)
    {
        PropiedadesFormulario p;
        // Read after the closing, so the forms get the values as the closing left them.
        if (Error e = LeePropiedadesFormulario(s_.datos, sol.cifNif, sol.solicitud, o_.borrador, p)) return falla(e);
        DatosOrden d;
        d.borrador = o_.borrador;
        d.entidadBancaria = EsEntidadBancaria(o_.codigoEntidad);
        if (Error e = LeeDatosOrden(s_.datos, sol.cifNif, sol.solicitud, d)) return falla(e);
        const SeleccionImpresos& sel = o_.seleccion;
        // The forms' steps start after the closing's share: for the second application in final
        // mode, 62 + 29 = 91.
        int valor = inicio_ + (o_.borrador ? 0 : kPasosCierre);
        for (const FilaOrden& fila : OrdenImpresion()) {
            if (FilaImprime(fila, sel, d, p.paginas)) {
                const QString informe = InformeFila(fila, d);
                std::unique_ptr<FormularioOficial> f = CreaFormulario(informe, s_.datos);
                // A report name the registry cannot create ends the whole run, not just this form.
                if (!f)
                    return falla(
                        Error::make(ErrorNumber::ItemNotFound, QStringLiteral("No existe el informe %1").arg(informe)));
                // The inputs must be in the form before it is printed below.
                AsignaEntradas(*f, fila, p);
                s_.progreso.setText(p.cifNif + QLatin1Char(' ') + p.nombre + QString::fromUtf8(fila.progreso));
                const int pagina = PaginaFila(fila, sel);
                const PrintJob trabajo{p.nombre + QString::fromUtf8(fila.trabajo), pagina, pagina};
                // The representation annex of "Todos" prints once; the forms after it take the box's copies again.
                const bool unaCopia = fila.caja == optAnexo && sel.modo == ModoSeleccion::Todos;
                if (unaCopia) s_.impresora.setCopies(1);
                const bool impreso = s_.impresora.printRetrying(*f, trabajo, s_.prompter);
                // Put back before the result is tested, so a cancelled annex does not leave the
                // printer at one copy.
                if (unaCopia) s_.impresora.setCopies(sel.copias);
                if (!impreso) return Fin::Cancela;
            }
            // Rows that do not print add their steps too, so the bar advances alike whatever was
            // selected.
            valor += fila.pasos;
            avanza(valor);
        }
        // Reached when no form was cancelled or failed; an application whose rows were all left
        // out counts as well.
        ++r.impresas;
        return Fin::Sigue;
    }

    ServiciosImprimir& s_;
    const OpcionesImprimir& o_;
    // Must stay declared before maximo_, whose initialiser uses it: members are initialised in
    // order of declaration.
    const int porSolicitud_;
    const int maximo_;
    int inicio_ = 0;
};

// What the print dialog knows the run by: the application when it prints one.
QString DocumentoImprimir(const QList<SolicitudImprimir>& seleccion)
{
    if (seleccion.size() != 1) return QStringLiteral("Solicitudes");
    return QStringLiteral("Solicitud %1-%2").arg(seleccion.first().cifNif).arg(seleccion.first().solicitud);
}

}  // namespace

QString ConfirmacionImprimir(int solicitudes, bool borrador)
{
    return SpanishText::selected(solicitudes, QStringLiteral("solicitud"), QStringLiteral("solicitudes")) +
           QStringLiteral(" para imprimir en modo ") +
           (borrador ? QStringLiteral("BORRADOR") : QStringLiteral("DEFINITIVA"));
}

// Two applications give 66 in draft and 124 in final mode.
int MaximoProgresoImprimir(int solicitudes, bool borrador)
{
    return solicitudes * (borrador ? kPasosImpresion : kPasosImpresion + kPasosCierre);
}

ResultadoImprimir Imprimir(ServiciosImprimir& s, const QList<SolicitudImprimir>& seleccion, const OpcionesImprimir& o)
{
    ResultadoImprimir r;
    // Both are checked, so that the selection's messages show even without rows.
    const bool conFilas = !seleccion.isEmpty();
    if (!CompruebaSeleccion(o.seleccion, s.prompter) || !conFilas) return r;
    // Refusing here or in the printer dialog returns with iniciada still false, which tells the
    // caller that nothing ran.
    if (s.prompter.ask(ConfirmacionImprimir(seleccion.size(), o.borrador), Buttons::OkCancel, Answer::Ok,
                       Icon::Information) != Answer::Ok)
        return r;
    if (o.predireccionada) {
        // No dialog in this branch: the copies are fixed here and procesa sets the printer for
        // each applicant.
        s.impresora.use(QString(), o.seleccion.copias);
    } else {
        if (!s.impresora.choose(o.seleccion.copias, DocumentoImprimir(seleccion))) return r;
        // The copies box applies from the first form on.
        s.impresora.setCopies(o.seleccion.copias);
    }
    r.iniciada = true;
    s.progreso.setRange(0, MaximoProgresoImprimir(seleccion.size(), o.borrador));
    s.progreso.setValue(0);
    s.progreso.setText(QString());
    Corrida corrida(s, o, seleccion.size());
    for (int i = 0; i < seleccion.size(); ++i) {
        // The bar's cancel is looked at between applications, before the next one is locked, so
        // one under way is not cut short by it.
        if (s.progreso.cancelled() || corrida.solicitud(i, seleccion.at(i), r) == Fin::Cancela) {
            r.cancelada = true;
            break;
        }
    }
    // Also reached after a cancelled run. An error here is shown but leaves cancelada as it was.
    if (Error e = s.impresora.end()) s.prompter.reportError(e.at(kVentanaImprimir, kProcedimientoImprimir));
    return r;
}

}  // namespace Impresion
