// The toolbar commands of the application window.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>

#include <algorithm>
#include <optional>

#include "applications/copia_solicitud.h"
#include "applications/entradas_solicitudes.h"
#include "applications/lista_solicitudes.h"
#include "applications/pasarela.h"
#include "applications/recuperar_marcas.h"
#include "applications/solicitud.h"
#include "applications/ui/frmNuevaSolicitud.h"
#include "applications/ui/frmSolicitudes.h"
#include "applications/ui/paginas_solicitud.h"
#include "applications/ui/recuperaciones_ventana.h"
#include "declaration/entradas_declaracion.h"
#include "livestock/entradas_ganaderia.h"
#include "printing/entradas_impresion.h"
#include "schemes/entradas_complementarias.h"
#include "shell/db/busqueda.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_matrices.h"
#include "shell/session/entry_points.h"
#include "shell/session/sesion.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmNotas.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/printer_choice_dialog.h"
#include "shell/ui/progress_window.h"


namespace {

// Shown by abreComplementaria when the current row has no PAC mark, and also when no application
// row is current.
const QString kSoloAgroambiental =
    QStringLiteral("Sólo tiene solicitud agroambiental. No es posible elaborar este impreso");
// The list's commands that work on the application as it is saved, with what the question before them says they do.
const struct {
    // Compared as Latin-1 with the tool's identifier, so it must stay plain ASCII.
    const char* id;
    // Completes the sentence "¿Quiere guardarlos antes de ...?", so it is an infinitive phrase in
    // lower case. It holds accented letters and has to be read with fromUtf8.
    const char* accion;
} kGuardanAntes[] = {
    {"ID_PrepImprimir", "preparar para imprimir"},
    {"ID_ImpDeclaracionGrafica", "importar la declaración gráfica"},
};

// The progress of the notebook run on the window's bar.
class BarraProgreso : public ProgressSink {
public:
    // The bar is borrowed from the window and must outlive this object. comandoCuaderno creates
    // the object on its stack for one run and hides the bar afterwards.
    explicit BarraProgreso(QProgressBar* barra) : barra_(barra) {}
    // The bar shows once the run begins, after the printer is chosen.
    void setRange(int minimo, int maximo) override
    {
        barra_->setRange(minimo, maximo);
        barra_->show();
    }
    void setValue(int valor) override { barra_->setValue(valor); }
    void setText(const QString& texto) override { barra_->setFormat(texto); }
    // The bar offers no way to stop, so a run that asks is told to go on.
    bool cancelled() const override { return false; }

private:
    QProgressBar* barra_;
};

}  // namespace

// Tools are matched from the particular to the general: navigation, then the commands named here,
// and last the dispatch table. An identifier found both here and in the table therefore takes the
// branch here, and one found in neither does nothing.
void frmSolicitudes::tlbSolicitudes_ToolClick(const QString& id)
{
    // The list's own tools, run on a detail page, go back to the list and run there when the row still allows them;
    // unsaved changes are offered to be saved by those that work on the saved application, asked about as the tab
    // does by the others.
    static const QStringList deLaLista{QStringLiteral("ID_PrepImprimir"), QStringLiteral("ID_ImpDeclaracionGrafica"),
                                       QStringLiteral("ID_ConsultaErrLCPAC"), QStringLiteral("ID_Actualizar")};
    if (pestana() != 0 && deLaLista.contains(id)) {
        // For the two tools that are not in kGuardanAntes this returns true without asking, and
        // the tab change below deals with the unsaved changes.
        if (!guardaAntesDe(id)) return;
        vstSolicitudes->setCurrentIndex(0);
        // The tab change can be cancelled, so the page is read again instead of being assumed. The
        // tool is checked again too, because its state on the list may differ from the one it had
        // on the detail page.
        if (pestana() != 0 || !herramienta(id)->isEnabled()) return;
    }
    if (Funciones::EsNavegacion(id)) {
        Navegar(id);
    } else if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Guardar_Cerrar") || id == QLatin1String("ID_Guardar_Nuevo")) {
        comandoGuardar(id == QLatin1String("ID_Guardar_Nuevo"));
    } else if (id == QLatin1String("ID_Deshacer")) {
        comandoDeshacer();
    } else if (id == QLatin1String("ID_Insertarnuevo")) {
        comandoInsertar();
    } else if (id == QLatin1String("ID_Borrar")) {
        comandoBorrar();
    } else if (id == QLatin1String("ID_Buscar")) {
        comandoBuscar();
    } else if (id == QLatin1String("ID_Actualizar")) {
        comandoActualizar();
    } else if (id == QLatin1String("ID_Detalles")) {
        if (vstSolicitudes->isTabEnabled(1)) vstSolicitudes->setCurrentIndex(1);
    } else if (id == QLatin1String("ID_Notas")) {
        comandoNotas();
    } else if (id == QLatin1String("ID_CuadernoExplotacion")) {
        comandoCuaderno();
    } else if (id == QLatin1String("ID_Adi")) {
        comandoAdi();
    } else if (id == QLatin1String("ID_Bajas") || id == QLatin1String("ID_Traslados")) {
        comandoBajasTraslados(id);
    } else if (id == QLatin1String("ID_Superficie") || id == QLatin1String("ID_ImpDeclaracionGrafica") ||
               id == QLatin1String("ID_PrepImprimir")) {
        IrAForm(id);
    } else if (Solicitudes::BuscaDespacho(id)) {
        comandoSubventana(id);
    }
}

// True when the command may go on. Giving up the changes only clears the mark: the fields keep
// what was typed until the caller loads or clears them, as comandoDeshacer and Navegar do through
// muestraDeNuevo.
bool frmSolicitudes::dejaCambios()
{
    if (!editor_.sinGuardar) return true;
    if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return false;
    editor_.sinGuardar = false;
    return true;
}

bool frmSolicitudes::guardaAntesDe(const QString& id)
{
    const auto* c = std::find_if(std::begin(kGuardanAntes), std::end(kGuardanAntes),
                                 [&](const auto& g) { return id == QLatin1String(g.id); });
    // Nothing to save, or a tool that is not in the table: the command goes on without a question.
    if (!editor_.sinGuardar || c == std::end(kGuardanAntes)) return true;
    const Answer a =
        prompter_->ask(QStringLiteral("No ha guardado los cambios realizados. ¿Quiere guardarlos antes de %1?")
                           .arg(QString::fromUtf8(c->accion)),
                       Buttons::YesNoCancel, Answer::Yes, Icon::Question);
    if (a == Answer::Yes)
        comandoGuardar(false);  // a refused save keeps its page and says why
    else if (a == Answer::No)
        editor_.sinGuardar = false;
    // The mark tells whether a Yes really saved. If comandoGuardar was refused, sinGuardar is
    // still set and the command stops, just as with Cancel. After No the mark was cleared above,
    // so the command goes on.
    return a != Answer::Cancel && !editor_.sinGuardar;
}

// Also returns false, without running abre, when there is no current applicant. Callers must not
// treat false as a refused lock alone.
bool frmSolicitudes::conBloqueo(const std::function<void()>& abre)
{
    const QString cif = cifNifActual();
    if (cif.isEmpty()) return false;
    // On a detail page the window holds the lock for the loaded application already and keeps it.
    std::optional<BloqueoSolicitante> bloqueo;
    // The optional is declared outside this block so that a lock taken here lasts until the
    // function returns, after abre has finished. Declared inside, it would be gone before abre
    // ran.
    if (pestana() == 0) {
        bloqueo.emplace(datos_, *prompter_, cif);
        if (!bloqueo->tomado()) return false;
    }
    abre();
    return true;
}

// Opens a window described by a row of the dispatch table. The row decides whether the application
// number is passed, where the applicant's name comes from, whether the lock is needed and whether
// the list row is refreshed afterwards. A new window of this kind needs a table row, not another
// branch here.
void frmSolicitudes::comandoSubventana(const QString& id)
{
    const Solicitudes::Despacho* d = Solicitudes::BuscaDespacho(id);
    if (!d) return;
    const QString cif = cifNifActual();
    if (cif.isEmpty()) return;
    const Solicitudes::Despacho& uso = *d;
    EntryCall llamada(datos_, *prompter_);
    llamada.ventana = this;
    llamada.sigpac = sigpac_.get();
    llamada.propiedades.insert(QStringLiteral("LetCifNif"), cif);
    if (uso.solicitud) llamada.propiedades.insert(QStringLiteral("LetSolicitud"), solicitudActual().toString());
    // The name is either looked up in the data or taken from one of two columns of the current
    // list row. With kSinNombre the property is left out altogether, not sent empty.
    switch (uso.nombre) {
    case Solicitudes::Despacho::kNombreVisible:
        llamada.propiedades.insert(QStringLiteral("LetNombreSolicitante"), Solicitudes::NombreVisible(datos_, cif));
        break;
    case Solicitudes::Despacho::kColumnaSolicitante:
        llamada.propiedades.insert(QStringLiteral("LetNombreSolicitante"), valorFila(Solicitudes::kColSolicitante));
        break;
    case Solicitudes::Despacho::kColumnaNombre:
        llamada.propiedades.insert(QStringLiteral("LetNombreSolicitante"), valorFila(Solicitudes::kColNombre));
        break;
    case Solicitudes::Despacho::kSinNombre: break;
    }
    // The session's applicant is set inside the lambda so that a refused lock leaves it as it was.
    auto abre = [&] {
        if (id == QLatin1String("ID_Ganaderia")) Sesion.sCifNifActual = cif;
        EntryPoints::call(uso.entrada, llamada);
    };
    if (uso.bloqueo) {
        // Nothing was opened, so there is nothing to refresh or read again.
        if (!conBloqueo(abre)) return;
    } else {
        abre();
    }
    if (uso.refresca) RefrescaSolicitudes(Refresco::Fila);
    releeCabecera();
    if (id == QLatin1String("ID_Ganaderia")) HabilitaImpresion();
}

// There are three cases. On the list nothing is done; on a page without unsaved changes the header
// is loaded again; on a page with unsaved changes the fields are kept and only the lock and the
// stamps are renewed.
void frmSolicitudes::releeCabecera()
{
    if (pestana() == 0) return;
    if (!editor_.sinGuardar) {
        // An application that can no longer be loaded must not stay on the pages, so the window
        // goes back to the list.
        if (!CargaDatosSolicitudes()) vstSolicitudes->setCurrentIndex(0);
        return;
    }
    // Changes the user has not saved stay on the pages, and their save checks against what the sub-window wrote.
    // The lock is taken again: the gateway gives it back when its window closes.
    BloqueoSolicitante bloqueo(datos_, *prompter_, cifNifActual());
    if (!bloqueo.tomado()) {
        // Without the lock the pages are left and their changes are given up. The mark is cleared
        // before the tab change, which would otherwise ask about them.
        editor_.sinGuardar = false;
        vstSolicitudes->setCurrentIndex(0);
        return;
    }
    // The new lock is handed to the editor before the stamps are read, so that it outlives this
    // function and the stamps are taken under it.
    editor_.bloqueo = std::move(bloqueo);
    editor_.RefrescaSellos();
}

// Runs the print preparation or the surface declaration for the current application. The steps
// that can stop it come first; the session's applicant is changed and the gateway called only once
// they have passed.
void frmSolicitudes::IrAForm(const QString& id)
{
    if (cifNifActual().isEmpty()) return;
    const bool imprimir = id == QLatin1String("ID_PrepImprimir");
    // A negative current row means that the list stands on a group row, which has no application
    // number of its own.
    if (imprimir && jgrSolicitudes->currentRow() < 0) {
        // From the applicant's group row, its first application.
        QModelIndex i = jgrSolicitudes->view()->currentIndex();
        jgrSolicitudes->view()->expand(i);
        while (i.isValid() && jgrSolicitudes->model()->isGroupRow(i)) i = jgrSolicitudes->model()->index(0, 0, i);
        // The descent may end on an invalid index when a group has no children; the selection then
        // stays where it was and the number check below ends the command.
        if (jgrSolicitudes->model()->dataRow(i) >= 0)
            jgrSolicitudes->setCurrentRow(jgrSolicitudes->model()->dataRow(i));
    }
    // Read after the row may have moved. A group row or an empty number gives 0 and stops here:
    // application numbers start at 1.
    const QString cif = cifNifActual();
    const int numero = solicitudActual().toInt();
    if (cif.isEmpty() || numero <= 0) return;
    Solicitudes::LlamadaIrAForm llamada;
    llamada.destino = imprimir ? Impresion::kFrmPrepImprimir : Declaracion::kFrmDeclaracionSuperficies;
    llamada.cifNif = cif;
    llamada.solicitud = numero;
    // The row's own marks: on the list no application is loaded into the editor.
    const int fila = jgrSolicitudes->currentRow();
    llamada.letModifi = jgrSolicitudes->model()->value(fila, Solicitudes::kColModificacion).toBool();
    llamada.complementariaRemolacha = jgrSolicitudes->model()->value(fila, Solicitudes::kColREM).toBool();
    llamada.rutaSigpac = Sesion.sRutaSigpac;
    llamada.modoMsDos = Sesion.bModoMsDos;
    llamada.dirDatosActuales = Sesion.sDirDatosActuales;
    llamada.dirDatosAnteriores = Sesion.sDirDatosAnteriores;
    llamada.dirDeclaracionGrafica = Sesion.sDirDeclaracionGrafica;
    llamada.ventana = this;
    // The import first needs its file. The window called here returns the path by writing
    // sRutaDelimitador into the same property map it received; a failed call or an empty path ends
    // the command before anything has changed.
    if (id == QLatin1String("ID_ImpDeclaracionGrafica")) {
        EntryCall eleccion(datos_, *prompter_);
        eleccion.ventana = this;
        eleccion.propiedades.insert(QStringLiteral("LetCifNif"), cif);
        if (!EntryPoints::call(Solicitudes::kImportaDelimitador, eleccion)) return;
        llamada.rutaDelimitador = eleccion.propiedades.value(QStringLiteral("sRutaDelimitador")).toString();
        if (llamada.rutaDelimitador.isEmpty()) return;
    }
    Sesion.sCifNifActual = cif;
    // The bar, the waiting window and llamada live on this stack frame and are passed by pointer,
    // so they have to exist before the call and stay until it returns.
    Solicitudes::BarraTrabajando barra(barTrabajando);
    llamada.barra = &barra;
    TrabajandoWindow espera;
    llamada.espera = &espera;
    (void)Solicitudes::IrAForm(datos_, *prompter_, llamada, Solicitudes::ComprobacionesPrevias);
    // The list and the header show what the call changed. On the list nothing is loaded (loading the header
    // would lock the applicant); on a detail page the reload takes back the lock the window holds there.
    RefrescaSolicitudes(Refresco::Fila);
    releeCabecera();
    // After the preparation the row change is run by hand, because the current row may be the same
    // as before and the list would then report no change.
    if (imprimir) jgrSolicitudes_RowColChange();
    HabilitaImpresion();
}

// Saves the header and, with nuevoDespues, goes straight on to a new application for the same
// applicant. After a refused save the window stays on the application and nothing is refreshed in
// the list.
void frmSolicitudes::comandoGuardar(bool nuevoDespues)
{
    // Kept from before the save, because it decides afterwards whether the list gains a row (Alta)
    // or updates one (Fila).
    const bool eraNuevo = editor_.nuevo;
    if (!editor_.Guardar()) {
        pinta();
        // The editor may ask for the page where the save failed. The exchange empties the request
        // as it reads it, so that a later failure without a page of its own does not jump to this
        // one.
        if (const std::optional<int> p = std::exchange(editor_.paginaPedida, std::nullopt))
            vstSolicitudes->setCurrentIndex(*p);
        return;
    }
    if (eraNuevo) {
        // Another workstation may have taken the number shown meanwhile: the save gave it the next one.
        rotulaPaginas();
        RefrescaSolicitudes(Refresco::Alta);
        paginasDetalle(true);
    } else {
        RefrescaSolicitudes(Refresco::Fila);
    }
    Sesion.sCifNifActual = cifNifActual();
    if (nuevoDespues) {
        // The flag marks the tab change as made by the code and not by the user. Because of that,
        // pestanaAnterior_ is set here by hand and must match the index chosen above.
        bCambiandoPestana_ = true;
        vstSolicitudes->setCurrentIndex(1);
        pestanaAnterior_ = 1;
        bCambiandoPestana_ = false;
        // Set before the dialog and the load, which has to prepare a new application instead of
        // reading the saved one again. It is taken back below if the load fails.
        editor_.nuevo = true;
        frmNuevaSolicitud d(this);
        d.CifNif = cifNifActual();
        d.oDatos = &datos_;
        d.prompter = prompter_;
        dialogo(d);
        // The dialog's three kinds are copied whatever way it was closed, and before
        // CargaDatosSolicitudes, so that the load finds them in the editor.
        editor_.LetCopiando = d.LetCopiando;
        editor_.LetModifi = d.LetModifi;
        editor_.LetComplementariaRemolacha = d.LetComplementariaRemolacha;
        if (!CargaDatosSolicitudes()) editor_.nuevo = false;
    }
    // Both conditions come from the application as loaded, not from the choice in the dialog. This
    // line only switches the tool on; it does not switch it off.
    if (editor_.cargada().marca("FDECREMAZU") && editor_.cargada().complementariaRemolacha)
        marca(QStringLiteral("ID_ComplementariaRemolacha"), true);
    pinta();
    if (nuevoDespues) enfocaPrimerCampo();
}

// A saved application is read again from the data. A new one has nothing stored to go back to, so
// its fields are cleared and no load is made.
void frmSolicitudes::comandoDeshacer()
{
    if (!dejaCambios()) return;
    const bool nuevo = editor_.nuevo;
    if (nuevo) editor_.LimpiaDatosSolicitud();
    muestraDeNuevo(!nuevo);
}

// The application read again (leer) or, when it cannot be, the list shown; the header then unedited either way.
void frmSolicitudes::muestraDeNuevo(bool leer)
{
    // With leer false the load is skipped by the short circuit and the current page is kept.
    if (leer && !CargaDatosSolicitudes()) vstSolicitudes->setCurrentIndex(0);
    editor_.EstadoEdicion(Solicitudes::EditorCabecera::Edicion::Limpio);
    editor_.EstadoEdicion(Solicitudes::EditorCabecera::Edicion::Lista);
    pinta();
}

// Starts a new application for the current applicant: choose its kind, offer to recover the aid
// marks, then show the first page. editor_.nuevo is set early, so each early return after that
// point has to clear it again.
void frmSolicitudes::comandoInsertar()
{
    if (!dejaCambios()) return;
    const QString cif = cifNifActual();
    if (cif.isEmpty()) return;
    editor_.nuevo = true;
    // On a group row the applicant's first application becomes the current row, opening the groups
    // on the way down.
    if (jgrSolicitudes->currentRow() < 0) {
        QModelIndex i = jgrSolicitudes->view()->currentIndex();
        jgrSolicitudes->view()->expand(i);
        while (i.isValid() && jgrSolicitudes->model()->isGroupRow(i)) i = jgrSolicitudes->model()->index(0, 0, i);
        if (jgrSolicitudes->model()->dataRow(i) >= 0)
            jgrSolicitudes->setCurrentRow(jgrSolicitudes->model()->dataRow(i));
    }
    editor_.LetComplementariaRemolacha = false;
    Error e;
    const int siguiente = Solicitudes::SiguienteSolicitud(datos_, cif, e);
    if (e) {
        reporta(e, QStringLiteral("toolclick"));
        editor_.nuevo = false;
        return;
    }
    // With 1 as the next number the applicant has no earlier application to start from, so the
    // only question is whether this is a beet complementary one. With 2 or more the dialog asks
    // for the kind.
    if (siguiente == 1) {
        if (prompter_->ask(QStringLiteral("¿ Desea crear una solicitud complementaria de remolacha ?"), Buttons::YesNo,
                           Answer::No, Icon::Warning) == Answer::Yes) {
            const bool lista = Solicitudes::EnListaRemolacha(datos_, cif, e);
            if (e) reporta(e, QStringLiteral("toolclick"));
            // A failed lookup also ends here when it gives false, but the error was already
            // reported, so the message about not being on the list is kept for a real refusal.
            if (!lista) {
                if (!e) prompter_->message(Solicitudes::kRemolachaRechazada, Icon::Warning);
                editor_.nuevo = false;
                return;
            }
            editor_.LetComplementariaRemolacha = true;
        }
        // A first application is neither a copy nor a modification. Both are reset because the
        // editor may still hold the choice made for an earlier one.
        editor_.LetCopiando = 0;
        editor_.LetModifi = false;
    } else {
        frmNuevaSolicitud d(this);
        d.CifNif = cif;
        d.oDatos = &datos_;
        d.prompter = prompter_;
        dialogo(d);
        editor_.LetCopiando = d.LetCopiando;
        editor_.LetModifi = d.LetModifi;
        editor_.LetComplementariaRemolacha = d.LetComplementariaRemolacha;
    }
    editor_.admitido = Solicitudes::AdmitidoPagoUnico(datos_, cif, e);
    // A blank application may take its aid marks from the agency's campaign files; the recovery writes it at once.
    if (editor_.LetCopiando == 0 && !editor_.LetComplementariaRemolacha) {
        const Solicitudes::MarcasRecuperadas r =
            Solicitudes::OfreceRecuperarMarcas(datos_, *prompter_, Sesion.sDirDatosActuales, Sesion.sDirDatosAnteriores,
                                               cif, editor_.admitido, editor_.LetModifi);
        // A number above 0 means the recovery has already stored the application. From here on it
        // is an existing one: it stops being new, the editor takes its number and the list gains
        // its row. With 0 the application stays new and unsaved.
        if (r.solicitud > 0) {
            editor_.nuevo = false;
            editor_.solicitud = r.solicitud;
            RefrescaSolicitudes(Refresco::Alta);
        }
    }
    // On a detail page choosing page 1 might change no tab at all, so the load is called directly.
    // From the list the tab change brings the page up, and its pages must be enabled first.
    if (pestana() != 0) {
        if (!CargaDatosSolicitudes()) vstSolicitudes->setCurrentIndex(0);
    } else {
        paginasDetalle(true);
        vstSolicitudes->setCurrentIndex(1);
        // Still on the list means that the tab change did not go through, so no new application is
        // under way.
        if (pestana() == 0) editor_.nuevo = false;
    }
    editor_.EstadoEdicion(Solicitudes::EditorCabecera::Edicion::Lista);
    // A beet complementary application skips this step and keeps the edit state it has after
    // loading.
    if (!editor_.LetComplementariaRemolacha) editor_.EstadoEdicion(Solicitudes::EditorCabecera::Edicion::Limpio);
    pinta();
    enfocaPrimerCampo();
}

// Deletes the current application after a question whose default is No. A group row is refused, so
// a whole applicant cannot be deleted from here.
void frmSolicitudes::comandoBorrar()
{
    const QString cif = cifNifActual();
    if (cif.isEmpty() || !filaSolicitud()) return;
    if (prompter_->ask(QStringLiteral("¿ Está seguro de que desea borrar este registro ?"), Buttons::YesNo, Answer::No,
                       Icon::Warning) != Answer::Yes)
        return;
    // Loading first takes the applicant's lock and gives the editor the number that the deletion
    // uses. If it fails, nothing is deleted.
    if (!CargaDatosSolicitudes()) return;
    if (Error e = Solicitudes::BorraSolicitud(datos_, cif, editor_.solicitud)) {
        reporta(e, QStringLiteral("toolclick"));
    } else {
        // The application on the pages no longer exists, so the list is shown before it is
        // refreshed, with the tab change marked as the code's own.
        bCambiandoPestana_ = true;
        vstSolicitudes->setCurrentIndex(0);
        pestanaAnterior_ = 0;
        bCambiandoPestana_ = false;
        RefrescaSolicitudes(Refresco::Baja);
        Sesion.sCifNifActual.clear();
        marca(QStringLiteral("ID_Borrar"), jgrSolicitudes->rowCount() > 0);
        Funciones::MuestraMensajeBarraEstado(
            stbSolicitudes,
            SpanishText::count(jgrSolicitudes->rowCount(), QStringLiteral("solicitud"), QStringLiteral("solicitudes")));
        if (jgrSolicitudes->rowCount() == 0) paginasDetalle(false);
    }
    // From the list the load above took the lock for this command alone, so it is released after a
    // failed deletion as well. If the deletion failed on a detail page, the application is still
    // shown and keeps its lock.
    if (pestana() == 0) editor_.bloqueo.suelta();
    Error e;
    // A next number of 1 means that the applicant has no applications left, even though the list
    // may still show those of others.
    if (Solicitudes::SiguienteSolicitud(datos_, cif, e) == 1) paginasDetalle(false);
    if (e) reporta(e, QStringLiteral("toolclick"));
    editor_.nuevo = false;
    editor_.EstadoEdicion(Solicitudes::EditorCabecera::Edicion::Limpio);
    editor_.EstadoEdicion(Solicitudes::EditorCabecera::Edicion::Lista);
    // The row change is run by hand so that tools and pages follow the row that is current after
    // the deletion.
    jgrSolicitudes_RowColChange();
    pinta();
}

void frmSolicitudes::comandoBuscar()
{
    if (editor_.sinGuardar) {
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
        // Giving up the changes resets the editor's state before the search opens, so the later
        // move to another applicant does not ask again.
        editor_.EstadoEdicion(Solicitudes::EditorCabecera::Edicion::Limpio);
    }
    frmQuikFind buscar(this);
    buscar.sRecordSource = Solicitudes::OrigenBusquedaSolicitudes();
    buscar.oDatos = &datos_;
    buscar.prompter = prompter_;
    dialogo(buscar);
    Funciones::MuestraMensajeBarraEstado(stbSolicitudes, QString());
    // The search leaves its result in shared state, not in the dialog. Without a result the
    // current row stays.
    if (Funciones::HayResultadoBusqueda())
        AplicaBusqueda(Funciones::oResultadoBusqueda().value(QStringLiteral("CIF/NIF")).toString());
    pinta();
}

void frmSolicitudes::AplicaBusqueda(const QString& cifNif)
{
    // The search is given the column constant plus one, while the list's own calls use the
    // constant as it is. Keep the offset, or the neighbouring column is searched.
    const int fila =
        Funciones::BuscarEnMatrizDoble(jgrSolicitudes->model()->rows(), QVariant(cifNif), Solicitudes::kColCifNif + 1);
    if (fila < 0) return;
    const bool detalle = pestana() != 0;
    // The lock belongs to the applicant shown until now, so it is released before the row moves;
    // the load below takes the one for the new row. When the applicant is not found the function
    // has already returned and the lock is kept.
    if (detalle) editor_.bloqueo.suelta();
    jgrSolicitudes->setCurrentRow(fila);
    editor_.nuevo = false;
    if (detalle && !CargaDatosSolicitudes()) vstSolicitudes->setCurrentIndex(0);
}

void frmSolicitudes::Navegar(const QString& id)
{
    if (!dejaCambios()) return;
    // Movement follows the rows as the list shows them, whatever groups are open.
    GridModel* m = jgrSolicitudes->model();
    // Holds data row numbers in display order. If the groups show rows 2, 0 and 1, orden is {2, 0,
    // 1}; from row 0 the position is 1, and a destination of 2 selects row 1.
    QList<int> orden;
    std::function<void(const QModelIndex&)> recorre = [&](const QModelIndex& padre) {
        for (int r = 0; r < m->rowCount(padre); ++r) {
            const QModelIndex i = m->index(r, 0, padre);
            if (m->isGroupRow(i))
                recorre(i);
            else if (m->dataRow(i) >= 0)
                orden << m->dataRow(i);
        }
    };
    recorre({});
    // On a group row the current row is not in orden and the position is -1.
    const int actual = static_cast<int>(orden.indexOf(jgrSolicitudes->currentRow()));
    const int destino = Funciones::MoverRegistro(id, actual, static_cast<int>(orden.size()));
    // With no destination, or the same one, the function ends before the lock is released or the
    // header read again.
    if (destino < 0 || destino == actual) return;
    const bool detalle = pestana() != 0;
    if (detalle) editor_.bloqueo.suelta();
    jgrSolicitudes->setCurrentRow(orden.at(destino));
    editor_.nuevo = false;
    // From a detail page the new row's application is loaded; on the list only the edit state and
    // the display are renewed, so no applicant is locked by moving through it.
    muestraDeNuevo(detalle);
}

void frmSolicitudes::comandoActualizar()
{
    if (!dejaCambios()) return;
    // Read before the refresh, which rebuilds the rows. Afterwards the applicant's first row is
    // chosen, which need not be the application that was current.
    const QString cif = cifNifActual();
    RefrescaSolicitudes(Refresco::Completo);
    if (!cif.isEmpty()) seleccionaPrimeraDe(cif);
}

void frmSolicitudes::comandoNotas()
{
    const QString cif = cifNifActual();
    if (cif.isEmpty()) return;
    conBloqueo([&] {
        // On a detail page the session's applicant is left as it is.
        if (pestana() == 0) Sesion.sCifNifActual = cif;
        frmNotas notas(this);
        notas.CifNif = cif;
        notas.nombre = Solicitudes::NombreVisible(datos_, cif);
        notas.oDatos = &datos_;
        notas.prompter = prompter_;
        dialogo(notas);
    });
}

void frmSolicitudes::comandoCuaderno()
{
    const QString cif = cifNifActual();
    if (cif.isEmpty() || !filaSolicitud()) return;
    const QString nombre = valorFila(Solicitudes::kColSolicitante);
    // Both fallbacks are created even when the window was given a printer and a printer list.
    // destino may refer to them, so they must be declared before it and live until the run ends.
    DialogPrinterChoice dialogo(this);
    SystemPrinters sistema;
    Solicitudes::DestinoCuaderno destino{impresora ? *impresora : dialogo, Sesion.bImpresionPredireccionada,
                                         impresorasInstaladas ? impresorasInstaladas : &sistema, datos_.directorio()};
    // Clears what an earlier run left on the bar. It becomes visible only when the run sets its
    // range.
    barTrabajando->setValue(0);
    barTrabajando->setFormat(QString());
    EntryCall llamada(datos_, *prompter_);
    llamada.ventana = this;
    BarraProgreso progreso(barTrabajando);
    // On a detail page the lock belongs to the loaded application and stays; from the list it goes with the run.
    Solicitudes::CuadernoExplotacion(llamada, destino, cif, nombre, solicitudActual().toInt(), pestana() == 0,
                                     &progreso);
    barTrabajando->hide();
}

void frmSolicitudes::comandoAdi()
{
    const int numero = solicitudActual().toInt();
    // The number is captured by reference and the check runs inside this call, while it still
    // exists. The same number goes to the window as LetSolicitud.
    abreComplementaria(
        [&](const QString& cif, Error& e) { return Solicitudes::PuedeControlAdmIC(datos_, cif, numero, e); },
        QStringLiteral("La solicitud debe estar cerrada y tener impreso de la ayuda ZMZD"),
        Complementarias::kFrmControlAdmIC, {{QStringLiteral("LetSolicitud"), numero}});
}

void frmSolicitudes::comandoBajasTraslados(const QString& id)
{
    const QString cif =
        abreComplementaria([&](const QString& c, Error& e) { return Solicitudes::TieneRemesadas(datos_, c, e); },
                           QStringLiteral("El solicitante debe tener alguna solicitud remesada"),
                           id == QLatin1String("ID_Bajas") ? Ganaderia::kFrmBajas : Ganaderia::kFrmTraslados, {});
    // The applicant is empty when there was none, when the row has no PAC mark or when the lock
    // was refused. A check that does not pass still returns him, so the session's applicant is set
    // in that case too.
    if (!cif.isEmpty()) Sesion.sCifNifActual = cif;
}

// The applicant's window of an aid that asks a PAC application, opened under his lock when the check allows it; the
// applicant when the command went through, else nothing.
QString frmSolicitudes::abreComplementaria(const std::function<bool(const QString&, Error&)>& puede,
                                           const QString& noPuede, const QString& entrada,
                                           const QVariantMap& propiedades)
{
    const QString cif = cifNifActual();
    if (cif.isEmpty()) return {};
    const int fila = jgrSolicitudes->currentRow();
    if (fila < 0 || !jgrSolicitudes->model()->value(fila, Solicitudes::kColPAC).toBool()) {
        prompter_->message(kSoloAgroambiental, Icon::Critical);
        return {};
    }
    // The lock is taken before the check, so that what the check reads still holds when the window
    // opens. It is taken on detail pages too, unlike in conBloqueo, and handed to the editor
    // below.
    BloqueoSolicitante bloqueo(datos_, *prompter_, cif);
    if (!bloqueo.tomado()) return {};
    Error e;
    // There are three outcomes: the check passes and the window opens, the check itself failed and
    // the error is reported, or the answer is no and the caller's message is shown.
    if (puede(cif, e)) {
        EntryCall llamada(datos_, *prompter_);
        llamada.ventana = this;
        llamada.propiedades = propiedades;
        // Inserted after the caller's properties, so these two values win over any given under the
        // same keys.
        llamada.propiedades.insert(QStringLiteral("LetCifNif"), cif);
        llamada.propiedades.insert(QStringLiteral("LetSolicitante"), Solicitudes::NombreVisible(datos_, cif));
        EntryPoints::call(entrada, llamada);
    } else if (e) {
        reporta(e, QStringLiteral("toolclick"));
    } else {
        prompter_->message(noPuede, Icon::Warning);
    }
    // On a detail page the lock belongs to the loaded application; from the list it goes with the command.
    if (pestana() != 0)
        editor_.bloqueo = std::move(bloqueo);
    else
        bloqueo.suelta();
    // Runs after the lock has been settled. On the list it does nothing; on a detail page it reads
    // again what the window may have changed.
    releeCabecera();
    return cif;
}

// Works on the application loaded in the editor, not on the current list row, so a header has to
// be loaded before it is called.
void frmSolicitudes::comandoAlegaInc()
{
    EntryCall llamada(datos_, *prompter_);
    llamada.ventana = this;
    llamada.propiedades = {{QStringLiteral("LetCifNif"), editor_.cifNif},
                           {QStringLiteral("LetSolicitud"), editor_.solicitud}};
    EntryPoints::call(Complementarias::kFrmAlegaInc, llamada);
    releeCabecera();
    if (editor_.LetModifi) {
        // Asked again only for a modification, after the header was read, since the window may
        // have changed the answer. When no value comes back the editor keeps the one it had.
        if (const std::optional<bool> p = Solicitudes::AlegacionesPendientes(datos_, editor_.cifNif, editor_.solicitud))
            editor_.alegacionesPendientes = p;
    }
    pinta();
}
