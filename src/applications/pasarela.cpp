/*
 * Leads from the application window to the print preparation or to an area declaration window.
 * SIGPAC is opened first, then the applicant's row is read, the lock is taken and only then come
 * the header rows, so the state is read under the lock. The print branch needs an open application
 * and turns the flags of the checks into window properties; the declaration branch may first
 * import a delimiter file or offer a recovery. Both fill the same EntryCall, which borrows the
 * SIGPAC connection and the print bar by raw pointer from locals of IrAForm, so these must outlive
 * the call.
 */
#include "applications/pasarela.h"

#include <memory>

#include "applicants/estado_edicion.h"
#include "applications/importa_delimitador.h"
#include "applications/recuperar_superficies.h"
#include "shell/db/solicitud_cerrada.h"
#include "declaration/entradas_declaracion.h"
#include "printing/entradas_impresion.h"
#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/session/entry_points.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Solicitudes {

namespace {

// The application window's bar lent to the print preparation: its stages show on it, and it hides when the
// preparation sets it to its end.
class BarraPreparacion : public ProgressSink {
public:
    // The sink comes from Muestra, so building the object already shows the bar: build it only
    // when the preparation is about to start.
    explicit BarraPreparacion(ProgressWindow& barra) : barra_(barra), sink_(barra.Muestra(QString(), QString(), false))
    {
    }
    void setRange(int minimo, int maximo) override
    {
        maximo_ = maximo;
        sink_.setRange(minimo, maximo);
    }
    void setValue(int valor) override
    {
        sink_.setValue(valor);
        // After setRange(0, 5), setValue(5) hides the bar. Before a range is set maximo_ is 0, so
        // a value of 0 hides it as well.
        if (valor >= maximo_) barra_.Oculta();
    }
    void setText(const QString& texto) override { sink_.setText(texto); }
    bool cancelled() const override { return false; }

private:
    ProgressWindow& barra_;
    ProgressSink& sink_;
    int maximo_ = 0;
};

// The application's header rows, left in the shared buffers as the checks expect to find them; the state read. An
// application without its D00DE2 row has no state to read: error 9005 of the buffer.
bool leeCabeceras(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Funciones::EstadoSolicitud& estado,
                  Error& e)
{
    const QVariantList clave{cifNif, solicitud};
    (void)datos.LeerFila(QStringLiteral("D00DEC"), QStringLiteral("FDECCIFNIF = ? AND FDECCODSOL = ?"), clave, e);
    // Whether the row was found is dropped; only an error stops the reading. For D00DE2 a missing
    // row shows up below, when its field is asked for.
    if (e) return false;
    (void)datos.LeerFila(QStringLiteral("D00DE2"), QStringLiteral("FDE2CIFNIF = ? AND FDE2CODSOL = ?"), clave, e);
    if (e) return false;
    // Assigned before the error is looked at, so the caller must not use estado when the answer is
    // false.
    estado = Funciones::EstadoSolicitud(
        ::Values::asInteger(datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2ESTPAC"), e)));
    if (e) return false;
    (void)datos.LeerFila(QStringLiteral("D00DE1"), QStringLiteral("FDE1CIFNIF = ? AND FDE1CODSOL = ?"), clave, e);
    return !e;
}

}  // namespace

QString IrAForm(cClaseDatosADO& datos, Prompter& prompter, const LlamadaIrAForm& llamada,
                const Comprobaciones& comprobaciones)
{
    const QString& cif = llamada.cifNif;
    const int solicitud = llamada.solicitud;
    // Takes its own copy of the error, marks it with the window and method names, and gives the
    // empty text that means no window was opened.
    auto falla = [&](Error e) {
        prompter.reportError(e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("IrAForm")));
        return QString();
    };

    std::unique_ptr<cClaseDatosDAO> sigpac;
    // Only Cancelar ends the call, with no further message from here. Other outcomes go on, with
    // sigpac passed along as the opener left it.
    if (Funciones::AbreSigpacPasarela(llamada.rutaSigpac, prompter, sigpac) == Funciones::Apertura::Cancelar) return {};

    Error e;
    // A missing applicant is no error: the call goes on with an empty name.
    const bool haySolicitante = datos.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {cif}, e);
    if (e) return falla(e);
    const QString nombre =
        haySolicitante
            ? Solicitantes::NombreSolicitante(datos.Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE")),
                                              datos.Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLAPELL1")),
                                              datos.Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLAPELL2")))
            : QString();

    // Given back whenever the call leaves, errors included.
    const BloqueoSolicitante bloqueo(datos, prompter, cif);
    // bloqueo has to stay a named local: a temporary would give the lock back at the end of its
    // own statement, before the window opens.
    if (!bloqueo.tomado()) return {};

    Funciones::EstadoSolicitud estado = Funciones::EstadoSolicitud::Abierta;
    if (!leeCabeceras(datos, cif, solicitud, estado, e)) return falla(e);

    EntryCall abre(datos, prompter);
    abre.ventana = llamada.ventana;
    abre.sigpac = sigpac.get();
    abre.propiedades = {{QStringLiteral("LetCifNif"), cif},
                        {QStringLiteral("LetNombreSolicitante"), nombre},
                        {QStringLiteral("LetSolicitud"), solicitud}};

    if (llamada.destino == Impresion::kFrmPrepImprimir) {
        if (estado != Funciones::EstadoSolicitud::Abierta) {
            prompter.message(QStringLiteral("Esa solicitud ya está ") + Funciones::NombreEstadoSolicitud(int(estado)),
                             Icon::Warning);
            return {};
        }
        NullProgress sinBarra;
        // Without a bar the checks get a sink that shows nothing, so they need no test for null.
        ProgressSink& progreso = llamada.barra ? llamada.barra->Muestra(QString(), QString(), false) : sinBarra;
        const ResultadoPrevio r =
            comprobaciones(datos, prompter, progreso, EntradaPrevia{cif, solicitud, llamada.letModifi, sigpac.get()});
        if (llamada.barra) llamada.barra->Oculta();
        bool bloqueada = false;
        // The first r.mostrados findings get no message here. With mostrados 2 and four findings,
        // indexes 0 and 1 are passed over and 2 is told; if 2 blocks, the loop ends and 3 is not
        // told. A finding among the first two can block just the same.
        for (size_t i = 0; i < r.hallazgos.size() && !bloqueada; ++i) {
            const HallazgoPrevio& h = r.hallazgos[i];
            if (i >= r.mostrados) prompter.message(h.texto, IconoHallazgo(h.icono));
            bloqueada = h.bloquea;
        }
        // Looked at after the loop, so the findings gathered before the error are told first.
        if (r.error) return falla(r.error);
        if (bloqueada || !r.seguir) return {};
        for (const auto& [bandera, valor] : r.banderas) abre.propiedades.insert(bandera, valor);
        std::unique_ptr<BarraPreparacion> barra;
        // Built after the checks have hidden the bar, because the constructor shows it again.
        if (llamada.barra) barra = std::make_unique<BarraPreparacion>(*llamada.barra);
        abre.progreso = barra.get();
        (void)EntryPoints::call(Impresion::kFrmPrepImprimir, abre);
        // Hides the bar also when the preparation ended without setting its last value.
        if (llamada.barra) llamada.barra->Oculta();
        return Impresion::kFrmPrepImprimir;
    }

    if (!llamada.rutaDelimitador.isEmpty()) {
        // An import that does not succeed ends the call before the window; one that does takes the
        // place of the recovery offer.
        if (!ImportaDelimitador(datos, prompter, llamada.barra, sigpac.get(), llamada.rutaDelimitador,
                                llamada.dirDeclaracionGrafica, cif, solicitud)) {
            if (llamada.barra) llamada.barra->Oculta();
            return {};
        }
    } else if (!Funciones::EsEstadoCerrado(estado)) {
        // Only into an open application, and not after an import brought the declaration in. A recovery that
        // failed has been reported and written nothing: the gateway leaves as after any error.
        bool fallo = false;
        (void)OfreceRecuperarSuperficies(datos, prompter, llamada.barra, llamada.espera, llamada.dirDatosActuales,
                                         llamada.dirDatosAnteriores, sigpac.get(), cif, solicitud,
                                         llamada.complementariaRemolacha, &fallo);
        // The answer of the offer itself is dropped: unless fallo is set, the window opens,
        // whatever the user chose.
        if (fallo) return {};
    }
    // destino is not looked at here: a target other than the print preparation lands in this
    // branch, and modoMsDos alone picks the window.
    const QString ventana =
        llamada.modoMsDos ? Declaracion::kFrmDeclaracionSuperficiesDOS : Declaracion::kFrmDeclaracionSuperficies;
    abre.propiedades.insert(QStringLiteral("LetRenumerar"), QStringLiteral("True"));
    (void)EntryPoints::call(ventana, abre);
    return ventana;
}

}  // namespace Solicitudes
