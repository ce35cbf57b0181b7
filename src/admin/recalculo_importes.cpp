/*
 * Recomputes the stored amounts of each application in D00DEC, one transaction at a time, while
 * the session holds the exclusive process. ActualizarCalculoImportes opens the transaction,
 * Recalculo::una does the work, and the outcome decides between commit and rollback. Failures take
 * two roads: an Error returned by una is reported at the end by the caller, whereas one reported
 * inside the calculation is held in AvisosRetenidos and leaves the result at Fallida. Either one,
 * or a cancel, stops the run.
 */
#include "admin/recalculo_importes.h"

#include <QHash>
#include <QStringBuilder>

#include "livestock/importes_ganaderia.h"
#include "shell/db/cclasedatosado.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/settings.h"
#include "shell/text/barra_progreso.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"
#include "validation/cierre_resumen.h"
#include "validation/ejecucion.h"
#include "validation/guarda_resumenes.h"
#include "validation/importe_ic.h"
#include "validation/primera_pasada.h"

namespace Administracion {

namespace {

// Holds the errors reported while an application's transaction is open and shows them once it has ended, so that
// no other workstation waits on the error window.
class AvisosRetenidos : public Prompter {
public:
    explicit AvisosRetenidos(Prompter& destino) : destino_(destino) {}
    void message(const QString& text, Icon icon, const QString& title) override { destino_.message(text, icon, title); }
    Answer ask(const QString& text, Buttons buttons, Answer defaultAnswer, Icon icon, const QString& title) override
    {
        return destino_.ask(text, buttons, defaultAnswer, icon, title);
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& initial) override
    {
        return destino_.input(prompt, title, initial);
    }
    // Kept instead of shown, since a transaction may be open; questions and messages still go
    // straight to the real prompter.
    void reportError(const Error& error) override { retenidos_.append(error); }
    bool hayErrores() const { return !retenidos_.isEmpty(); }
    // Call it with no transaction open. The errors come out in the order they were reported, and
    // the list is emptied so that a second call shows nothing twice.
    void suelta()
    {
        for (const Error& e : retenidos_) destino_.reportError(e);
        retenidos_.clear();
    }

private:
    Prompter& destino_;
    QList<Error> retenidos_;
};

// Fallida without a returned Error means that the reason is already held in AvisosRetenidos.
enum class Fin { Hecha, Cancelada, Fallida };

// One instance serves the whole run, because the zone cache and the position and maximum of the
// progress bar carry over from one application to the next.
class Recalculo {
public:
    Recalculo(cClaseDatosADO& datos, AvisosRetenidos& avisos, ProgressSink& progreso)
        : datos_(datos), avisos_(avisos), progreso_(progreso)
    {
    }

    void maximo(int m)
    {
        maximo_ = m;
        progreso_.setRange(0, maximo_);
    }

    // One application's amounts, inside the caller's transaction.
    Error una(const QString& cif, int sol, Fin& fin)
    {
        // The pessimistic value makes each early return count as a failure unless it sets another
        // outcome first.
        fin = Fin::Fallida;
        const QString nombre = cif + QLatin1Char(',') + QString::number(sol);
        ResumenSuperficies::ImportesCierre importes;
        ResumenSuperficies::ZonasIC zonas = ResumenSuperficies::ZonasICVacias();
        Error e;
        // The row stays in the buffer, and marcaDEC takes its flags from there; without a row the
        // flags read as false.
        const bool hayDEC = datos_.LeerFila(QStringLiteral("D00DEC"),
                                            QStringLiteral("FDECCIFNIF = ? AND FDECCODSOL = ?"), {cif, sol}, e);
        if (e) return e;
        const auto marcaDEC = [&](const char* c) {
            return hayDEC && Values::asFlag(datos_.Campo(QStringLiteral("D00DEC"), QLatin1String(c)));
        };

        progreso_.setText(QStringLiteral("Actualizando resumen de importes ") + nombre);
        // Skipping three characters turns "t00REI" into "REI", which gives the columns fREICifNif
        // and fREICodSol. The delete comes before the search for parcels, so the old summary rows
        // also go when the application has no lines left.
        for (const char* t : {"t00REI", "t00RIP"})
            if ((e = datos_.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE f%2CifNif = ? AND f%2CodSol = ?")
                                         .arg(QLatin1String(t), QLatin1String(t + 3)),
                                     false, {cif, sol})))
                return e;

        progreso_.setText(QStringLiteral("Buscando parcelas agrícolas ") + nombre);
        // The named query takes its parameters from these calls, so they must come before
        // EjecutaQuery.
        datos_.ParamQuery(QStringLiteral("[CIFNIF]"), cif);
        datos_.ParamQuery(QStringLiteral("[Solicitud]"), sol);
        const RowList lineas = datos_.EjecutaQuery(QStringLiteral("[Resumen de superficie]"), e);
        if (e) return e;
        if (!lineas.isEmpty()) {
            ResumenSuperficies::ConjuntoResumen reI = ResumenSuperficies::NuevoResumenREI();
            ResumenSuperficies::ConjuntoResumen rIP = ResumenSuperficies::NuevoResumenRIP();
            const bool solicitaIC = marcaDEC("FDECSOLIC");
            const ResumenSuperficies::ColumnasLinea columnas(lineas);
            for (int i = 0; i < lineas.rowCount(); ++i) {
                const ResumenSuperficies::LineaResumen l = LeeLinea(lineas, i, columnas);
                const QString regimen = Values::asText(l.secReg);
                const QString prv = Values::asText(l.codPrv);
                const QString mun = Values::asText(l.codMun);
                // Built in one go: the caption changes on every line.
                progreso_.setText(nombre % QLatin1Char(',') % regimen % QLatin1Char(',') % l.cultivo() %
                                  QLatin1Char(',') % Values::asText(l.codVar) % QLatin1Char(',') % prv %
                                  QLatin1Char(',') % mun);
                const QString zona = tipoZona(prv, mun, e);
                if (e) return e;
                // The two accumulations are independent: a line marked U adds to the single
                // payment, and the same line also counts for the allowance when the application
                // asks for it.
                if (l.lineas().contains(QLatin1Char('U')))
                    ResumenSuperficies::AcumulaRPU(rIP, regimen, l.cultivo(), prv, mun, l.sembrada(),
                                                   Values::asNumber(l.supSol), 2);
                if (solicitaIC)
                    ResumenSuperficies::CalcularUnImporteIC(zonas, zona, regimen, l.cultivo(), Values::asText(l.codVar),
                                                            l.sembrada());
                // One step per line, matching the count of D00PAC rows included in the maximum.
                avanza(1);
                // Leaves without an error, so that the caller rolls back and tells the user of the
                // cancel. Cancelling is looked at after each parcel line, not during the totals or
                // the livestock part.
                if (progreso_.cancelled()) {
                    fin = Fin::Cancelada;
                    return {};
                }
            }
            progreso_.setText(QStringLiteral("Totalizando resumen de importes ") + nombre);
            if (marcaDEC("FDECPUNICO")) {
                // This call is given avisos_ for its errors, so a plain return is enough;
                // CalculoFinalImporteIC returns its error instead, and it has to be reported here.
                if (!ResumenSuperficies::CalculoFinalImporteRPU(datos_, avisos_, cif, sol, importes.rpu)) return {};
            }
            if ((e = ResumenSuperficies::CalculoFinalImporteIC(datos_, cif, sol, zonas, importes.indemnizacion))) {
                avisos_.reportError(e.at(ResumenSuperficies::kModulo, QStringLiteral("CalculoFinalImporteIC")));
                return {};
            }
            // Runs once all lines are accumulated and before rIP is saved.
            for (int tipo : {1, 2, 3}) ResumenSuperficies::TotalImporteRPU(tipo, rIP, totales_);
            progreso_.setText(QStringLiteral("Grabando resumen ") + nombre);
            if (!ResumenSuperficies::SalvaRecordset(datos_, avisos_, cif, sol, reI, QStringLiteral("t00REI")) ||
                !ResumenSuperficies::SalvaRecordset(datos_, avisos_, cif, sol, rIP, QStringLiteral("t00RIP")))
                return {};
            importes.ayudasSuperficie = ResumenSuperficies::ImporteAyudasSuperficie(reI);
        }

        // The livestock part goes on from the current position, and valor_ takes the position back
        // afterwards so that the next application continues from it.
        Funciones::BarraProgreso barra(&progreso_, valor_);
        if (!ResumenGanaderas::GuardaImporteGanaderia(datos_, avisos_, cif, sol, barra)) return {};
        // Makes room for the steps of the next call: a maximum of 16 becomes 19.
        maximo(maximo_ + 3);
        (void)ResumenGanaderas::CalculaImportesGanaderia(datos_, avisos_, cif, sol, barra);
        // The result of the previous call is dropped, so the held errors decide. None can be left
        // from an earlier application, because an application with held errors ends the run.
        if (avisos_.hayErrores()) return {};
        valor_ = barra.valor();

        // GuardaImporteGanaderia left the application's D00DE3 row, when there is one, in the buffer.
        Error sinFila;
        (void)datos_.Campo(QStringLiteral("D00DE3"), QStringLiteral("Id"), sinFila);
        // Reading Id is just a probe: an error means that no row is loaded, and the application
        // then still ends as Hecha, without amounts to write.
        if (!sinFila) {
            if ((e = PonImportesDE3(datos_, cif, importes))) return e;
            if ((e = datos_.Actualizar(QStringLiteral("D00DE3"), false))) return e;
        }
        fin = Fin::Hecha;
        return {};
    }

private:
    void avanza(int n)
    {
        valor_ += n;
        // The count may pass the maximum, but the bar is not moved beyond its range.
        if (valor_ <= maximo_) progreso_.setValue(valor_);
    }

    // Municipalities do not change during the recalculation: each is read once.
    QString tipoZona(const QString& prv, const QString& mun, Error& e)
    {
        const QString clave = prv + mun;
        const auto it = zonas_.constFind(clave);
        if (it != zonas_.constEnd()) return *it;
        const RowList f = datos_.LeerLista(
            QStringLiteral("SELECT FMUNTIPZON FROM M00MUN WHERE FMUNCODPRV = ? AND FMUNCATAST = ? LIMIT 1"), {prv, mun},
            e);
        if (e) return {};
        // An unknown municipality is cached with an empty type and not searched for again. A
        // failed read returned above and is not cached.
        const QString tipo = f.isEmpty() ? QString() : Values::asText(f.value(0, 0));
        zonas_.insert(clave, tipo);
        return tipo;
    }

    cClaseDatosADO& datos_;
    AvisosRetenidos& avisos_;
    ProgressSink& progreso_;
    const Settings::CodigosTotales totales_ = Settings::codigosTotales();  // read once for the whole run
    QHash<QString, QString> zonas_;
    int valor_ = 0;
    int maximo_ = 1;
};

}  // namespace

void ActualizarCalculoImportes(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, ProgressWindow& ventana)
{
    // Once this succeeds, each way out has to go through termina, which ends the exclusive
    // process.
    if (!Funciones::EstaSoloEnRed(datos, sesion, prompter, false)) return;
    ProgressSink& progreso = ventana.Muestra(kTituloRecalculo, QStringLiteral("Buscando solicitudes"), true);
    progreso.setRange(0, 1);
    progreso.setValue(0);
    AvisosRetenidos avisos(prompter);
    // The order matters: the window is hidden and the exclusive process ended before the held
    // errors are shown, so neither lasts while the user reads them.
    const auto termina = [&] {
        ventana.Oculta();
        Funciones::FinProcesoExclusivo(sesion);
        avisos.suelta();
    };

    Error e;
    const RowList cuenta = datos.LeerLista(QStringLiteral("SELECT count(*) FROM D00PAC"), e);
    // Skipped when the count failed, which keeps the first error in e.
    const RowList solicitudes =
        e ? RowList() : datos.LeerLista(QStringLiteral("SELECT FDECCIFNIF, FDECCODSOL FROM D00DEC"), e);
    Recalculo r(datos, avisos, progreso);
    if (!e && !solicitudes.isEmpty())
        r.maximo(3 * solicitudes.rowCount() + static_cast<int>(Values::asInteger(cuenta.value(0, 0))));
    for (int i = 0; !e && i < solicitudes.rowCount(); ++i) {
        const QString cif = Values::asText(solicitudes.value(i, 0));
        const int sol = static_cast<int>(Values::asInteger(solicitudes.value(i, 1)));
        Fin fin = Fin::Fallida;
        // Nothing is open yet if this fails, so the loop ends without a rollback.
        if ((e = datos.AbrirTransaccion())) break;
        e = r.una(cif, sol, fin);
        // Hecha alone is committed. The result of the rollback is ignored so that it does not
        // replace the error that caused it.
        if (!e && fin == Fin::Hecha)
            e = datos.ConfirmarTransaccion();
        else
            (void)datos.CancelarTransaccion();
        // Tested before fin, because a returned error also leaves fin at Fallida, and that branch
        // would end the run without reporting it.
        if (e) break;
        if (fin == Fin::Cancelada) {
            termina();
            prompter.message(kRecalculoCancelado, Icon::Information);
            return;
        }
        // The reason was held during the calculation, so termina shows it and no further message
        // is needed.
        if (fin == Fin::Fallida) {
            termina();
            return;
        }
    }
    termina();
    if (e) {
        prompter.reportError(e.at(ResumenSuperficies::kModulo, QStringLiteral("ActualizarCalculoImportes")));
        return;
    }
    prompter.message(kImportesActualizados, Icon::Information);
}

}  // namespace Administracion
