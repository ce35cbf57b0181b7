/*
 * Keeps an application's enclosure lines in a list with an editor for one line, and writes to the
 * database at each save or delete. Set-up reads the application, then loads the list together with
 * leida_, the reading handed to the save and the deletion. Selecting a row fills the editor; a
 * save or delete renumbers, reloads the list and selects a row again. While code moves the
 * selection, cargando_ is true and the row handler does nothing, so that code must set filaActual_
 * and show the line itself. LetCifNif and LetSolicitud must be set before the set-up.
 */
#include "declaration/ui/frmDeclaracionSuperficiesDOS.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include "shell/db/solicitud_cerrada.h"
#include "declaration/entradas_declaracion.h"
#include "declaration/numeracion.h"
#include "declaration/rejilla_parcelas.h"
#include "declaration/ui/frmConsultasSigpac.h"
#include "declaration/ui/frmNuevaParcela.h"
#include "schemes/entradas_complementarias.h"
#include "shell/session/entry_points.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmNotas.h"
#include "shell/ui/iconos.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/progress_bar.h"
#include "shell/ui/tool_states.h"
#include "validation/entradas_validacion.h"

using namespace Declaracion;

// The window's life: loading, set-up for an application, the list of lines and the commands of its tools.

namespace {

// The QPointer turns null by itself when the window is destroyed, for instance by its parent, so
// Ventana and Cargada cannot hand out a dangling pointer. It is returned by reference because
// Ventana assigns to it.
QPointer<frmDeclaracionSuperficiesDOS>& ventanaDosCargada()
{
    static QPointer<frmDeclaracionSuperficiesDOS> ventana;
    return ventana;
}

// The dialogs the save opens, answered by the program's windows.
struct VentanasDos : VentanasGuardar {
    // Borrowed, not owned: guardar makes this object on its stack for a single save, and all three
    // outlive that call.
    cClaseDatosADO& datos;
    Prompter& prompter;
    QWidget* padre;
    VentanasDos(cClaseDatosADO& d, Prompter& p, QWidget* w) : datos(d), prompter(p), padre(w) {}
    ParcelaOriginal NuevaParcela(const QString& cifNif, int solicitud) override
    {
        return frmNuevaParcela::Elige(datos, prompter, cifNif, solicitud, padre);
    }
    // The target window is reached by its entry name alone. It receives the applicant and the
    // application as named properties, so the keys must be spelt as that window expects them.
    void abre(const QString& nombre, const QString& cifNif, int solicitud)
    {
        EntryCall c(datos, prompter);
        c.ventana = padre;
        c.propiedades.insert(QStringLiteral("LetCifNif"), cifNif);
        c.propiedades.insert(QStringLiteral("LetSolicitud"), solicitud);
        EntryPoints::call(nombre, c);
    }
    void Tabaco(const QString& cifNif, int solicitud) override { abre(Complementarias::kFrmTabaco, cifNif, solicitud); }
    void OPCascara(const QString& cifNif, int solicitud) override
    {
        abre(Complementarias::kFrmOPCascara, cifNif, solicitud);
    }
};

}  // namespace

frmDeclaracionSuperficiesDOS::frmDeclaracionSuperficiesDOS(cClaseDatosADO& datos, QWidget* parent)
    : QDialog(parent), datos_(datos), propio_(this)
{
    setObjectName(kVentanaDeclaracionDOS);
    setWindowTitle(QStringLiteral("Declaración de superficies modo MS-DOS"));
    construye();
    resize(1180, 760);
    // Runs after resize, so that the default size cannot overwrite whatever this call sets.
    Funciones::RestauraPosicionFormulario(this);
}

// Closing hides the window without destroying it, so the position is stored here, once per loaded
// window, and not at each close.
frmDeclaracionSuperficiesDOS::~frmDeclaracionSuperficiesDOS() { Funciones::GuardaPosicionFormulario(this); }

// datos_ is a reference and cannot be bound again, so a window made for another data object has to
// be deleted and made anew. The delete empties the QPointer, which makes the next test create the
// replacement. The parent counts at creation only; a later call that finds the window loaded
// leaves its parent as it was.
frmDeclaracionSuperficiesDOS* frmDeclaracionSuperficiesDOS::Ventana(cClaseDatosADO& datos, QWidget* parent)
{
    QPointer<frmDeclaracionSuperficiesDOS>& v = ventanaDosCargada();
    if (v && &v->datos_ != &datos) delete v.data();  // loaded over another connection
    if (!v) v = new frmDeclaracionSuperficiesDOS(datos, parent);
    return v;
}

frmDeclaracionSuperficiesDOS* frmDeclaracionSuperficiesDOS::Cargada() { return ventanaDosCargada(); }

// Can be called again and again on the same loaded window, so whatever belongs to the previous
// application is reset here. A failed read is reported and the set-up goes on, with true as the
// result in that case too.
bool frmDeclaracionSuperficiesDOS::Configura()
{
    // The own prompter stays in place for later openings until a caller sets another.
    if (!prompter) prompter = &propio_;
    for (QLabel* l : cdrom) l->clear();
    // A new opening starts with a clean line; the copy of the last written line lives as long as the window.
    estado_ = {};
    completando_ = false;
    recintoCambiado_ = false;
    algoGuardado_ = false;
    lblSolicitante->setText(QStringLiteral(" ") + LetCifNif + QStringLiteral(" ") + LetNombreSolicitante +
                            QStringLiteral(" Solicitud: ") + QString::number(LetSolicitud));
    stbUsuario->setText(datos_.Usuario());
    stbSigpac->setPixmap(Iconos::discoSigpac(16, SetoSIGPAC != nullptr));
    stbSigpac->setToolTip(SetoSIGPAC ? QStringLiteral("CD-ROM catastral disponible")
                                     : QStringLiteral("CD-ROM catastral NO disponible"));
    SolicitudRejilla cabecera;
    cabecera.cifNif = LetCifNif;
    cabecera.solicitud = LetSolicitud;
    if (Error e = LeeSolicitudRejilla(datos_, cabecera))
        prompter->reportError(e.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"), QStringLiteral("Load")));
    modificacion_ = cabecera.modificacion;
    complementaria_ = cabecera.complementariaRemolacha;
    // Must come after estado_ has been emptied and before the last estadoBotones, which hands this
    // flag on to the rule for the tools.
    estado_.cerrada = Funciones::EsEstadoCerrado(cabecera.estado);
    chkMedidasPDR->setEnabled(!complementaria_);
    vsAgroamb->setEnabled(!complementaria_);
    if (Error e = AsignaCuadrosASR(datos_, LetCifNif, LetSolicitud))
        prompter->reportError(e.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"), QStringLiteral("Load")));
    // Filling the grid can send row changes; they are ignored until the list is complete.
    cargando_ = true;
    // A closed application is shown as it is.
    if (LetRenumerar && !Funciones::EsEstadoCerrado(cabecera.estado)) {
        // Done before cargaParcelas, so that the list and leida_ are read with the new numbers.
        // leida_ is not passed here because it does not yet hold this application's parcels.
        if (Error r = Renumerar(datos_, LetCifNif, LetSolicitud)) prompter->reportError(r);
    }
    cargaParcelas();
    cargando_ = false;
    filaActual_ = -1;
    if (jgrPARDOS->rowCount() > 0) jgrPARDOS->setCurrentRow(0);
    // Called by hand, because an empty list or a row that was already current may send no signal.
    // With filaActual_ at -1 it cannot ask about unsaved changes.
    filaCambiada(jgrPARDOS->currentRow());
    herramientas.value(QStringLiteral("ID_Ordenarporimpresos"))->setEnabled(!lista_.filas.isEmpty());
    estadoBotones(0);
    return true;
}

void frmDeclaracionSuperficiesDOS::ConfiguraFormularioDOS()
{
    Configura();
    exec();
}

// Reloads lista_ and leida_ but leaves the selection and filaActual_ alone. Its callers hold
// cargando_ true around it, then choose the row themselves.
void frmDeclaracionSuperficiesDOS::cargaParcelas()
{
    // One transaction, so that no other save falls between what the list shows and what the saves check.
    if (Error e = datos_.EnTransaccion([&]() -> Error {
            if (Error x = CargaListaDOS(datos_, LetCifNif, LetSolicitud, lista_)) return x;
            return leida_.Lee(datos_, LetCifNif, LetSolicitud);
        })) {
        e.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"), QStringLiteral("Load"));
        prompter->reportError(e);
    }
    Error e;
    // Asked of the database apart from the list, as parcelasGuardadas and hayFilas are separate
    // inputs of the tool rule.
    estado_.parcelasGuardadas = TieneParcelasDOS(datos_, LetCifNif, LetSolicitud, e);
    estado_.hayFilas = !lista_.filas.isEmpty();
    muestraFilas();
    vsParcela->setEnabled(estado_.hayFilas);
    stbMensaje->setText(TextoParcelas(lista_.filas.size(), false));
}

// Turns the rows round into one list per column, the shape the grid takes. With three lines, a[2]
// ends up with three values, and a[2][1] is column 2 of the second line.
void frmDeclaracionSuperficiesDOS::muestraFilas()
{
    // The former value is put back at the end instead of false, since cargaParcelas calls this
    // while its own caller still holds the flag.
    const bool antes = cargando_;
    cargando_ = true;
    Funciones::RowArray a(ColDOS::Total);
    for (const QVariantList& f : lista_.filas)
        for (int c = 0; c < ColDOS::Total; ++c) a[c].append(ValorListaDOS(f, c));
    jgrPARDOS->setRows(a, int(lista_.filas.size()));
    cargando_ = antes;
}

// Handles a change of row, and fila can be -1 when nothing is selected. With unsaved changes it
// asks first: going from row 2 to row 5, a No puts the grid back on 2 and leaves the editor as
// typed, while a Yes drops the new-line state and shows row 5.
void frmDeclaracionSuperficiesDOS::filaCambiada(int fila)
{
    if (cargando_) return;
    if (estado_.cambiada && filaActual_ >= 0 && fila != filaActual_) {
        if (prompter->ask(QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"),
                          Buttons::YesNo, Answer::No) != Answer::Yes) {
            // Without the flag, moving the selection back would enter this handler a second time.
            cargando_ = true;
            jgrPARDOS->setCurrentRow(filaActual_);
            cargando_ = false;
            txtParSupPA->setFocus();
            return;
        }
        estado_.insertando = false;
        estadoBotones(2);
    }
    filaActual_ = fila;
    muestraLinea();
    cargaJgrCDROM();
}

// The callers use mode 0 once a line is loaded or a new one begun, 1 at an edit and 2 after
// changes are saved or dropped. hayFilas is worked out afresh so that the tools follow the present
// list. In mode 0 the editor also opens for a new line in an empty list.
void frmDeclaracionSuperficiesDOS::estadoBotones(int modo)
{
    estado_.hayFilas = !lista_.filas.isEmpty();
    Toolbar::apply(herramientas, EstadoBotonesDOS(modo, estado_));
    if (modo == 0) vsParcela->setEnabled(estado_.hayFilas || estado_.insertando);
}

// Once estado_ counts as changed, further keystrokes return at once and the tools are not worked
// out again. Values set while loading do not count as edits.
void frmDeclaracionSuperficiesDOS::marcaCambio()
{
    if (cargando_ || estado_.cambiada) return;
    estadoBotones(1);
}

// Tools with work of their own are answered first, then the row movements; what remains is looked
// up in a table of windows opened by entry name.
void frmDeclaracionSuperficiesDOS::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Guardar_Cerrar"))
        guardar();
    else if (id == QLatin1String("ID_Salir"))
        cerrar();
    else if (id == QLatin1String("ID_Deshacer"))
        deshacer();
    else if (id == QLatin1String("ID_Insertarnuevo"))
        insertarNuevo();
    else if (id == QLatin1String("ID_Borrar"))
        borrar();
    else if (Funciones::EsNavegacion(id))
        Funciones::MueveFilaGrid(jgrPARDOS, id);
    else if (id == QLatin1String("ID_Ordenarporimpresos")) {
        // Grouping is cleared first so that the lines form one run, ordered by form, then parcel,
        // then subparcel.
        jgrPARDOS->model()->setGroups({});
        jgrPARDOS->model()->setSortKeys({{ColDOS::Imp, Qt::AscendingOrder},
                                         {ColDOS::NumPa, Qt::AscendingOrder},
                                         {ColDOS::SubPar, Qt::AscendingOrder}});
        jgrPARDOS->refresh();
        // After sorting, the line at the top may be any row of the data, say row 7, so its data
        // row is looked up instead of taking 0.
        if (jgrPARDOS->rowCount() > 0)
            jgrPARDOS->setCurrentRow(jgrPARDOS->model()->dataRow(jgrPARDOS->model()->firstDataIndex()));
    } else if (id == QLatin1String("ID_ConsultaSIGPAC")) {
        if (!SetoSIGPAC) {
            prompter->message(QStringLiteral("Los datos del CD-ROM del SIGPAC no están disponibles.\n"
                                             "Asegúrese de que la localización de los mismos sea la correcta"),
                              Icon::Warning);
            return;
        }
        frmCSigPAC c(SetoSIGPAC, datos_, prompter, this);
        c.exec();
    } else if (id == QLatin1String("ID_Notas")) {
        frmNotas n(this);
        n.CifNif = LetCifNif;
        n.nombre = LetNombreSolicitante;
        n.oDatos = &datos_;
        n.prompter = prompter;
        n.exec();
    } else if (id == QLatin1String("ID_Calculadora")) {
        Funciones::AbreCalculadora(*prompter);
    } else {
        const QHash<QString, QString> entradas{{QStringLiteral("ID_ASR"), kFrmASR},
                                               {QStringLiteral("ID_ResumenPAC"), Validacion::kFrmResumenSuperficies},
                                               {QStringLiteral("ID_CalculoDeRetiradayBarbecho"), kFrmBalanceRetirada},
                                               {QStringLiteral("ID_DistribucionCatastral"), kFrmDistribucionCatastral},
                                               {QStringLiteral("ID_ResumenPAC"), Validacion::kFrmResumenSuperficies}};
        if (const auto it = entradas.find(id); it != entradas.end()) {
            EntryCall c(datos_, *prompter);
            c.ventana = this;
            c.sigpac = SetoSIGPAC;
            c.propiedades = PropiedadesCalculadoraDOS(id, LetCifNif, LetNombreSolicitante, LetSolicitud, lista_.filas,
                                                      jgrPARDOS->currentRow());
            EntryPoints::call(*it, c);
            if (id == QLatin1String("ID_DistribucionCatastral")) jgrPARDOS->view()->viewport()->update();
        }
    }
}

void frmDeclaracionSuperficiesDOS::insertarNuevo()
{
    // pulsaHerramienta is public and can be called without going through the QAction, so the
    // disabled state is tested here again.
    if (!herramientas.value(QStringLiteral("ID_Insertarnuevo"))->isEnabled()) return;
    if (Error e = AseguraFilaASR(datos_, LetCifNif, LetSolicitud)) prompter->reportError(e);
    limpiaLinea();
    vsParcela->setEnabled(true);
    Error err;
    LineaEditor e;
    qint64 orden = 0;
    // False means either that no parcel needs completing or that the search failed; err tells the
    // two apart below.
    completando_ = ParcelaACompletarDOS(datos_, LetCifNif, LetSolicitud, lista_.lineas, e, orden, err);
    if (completando_) {
        for (int i = 0; i < lista_.lineas.size(); ++i)
            if (lista_.lineas[i].impreso == e.impreso && lista_.lineas[i].numero == e.numero) {
                // The selection moves to the parcel being completed with the handler silenced,
                // otherwise filaCambiada would load that stored line into the editor.
                cargando_ = true;
                jgrPARDOS->setCurrentRow(i);
                filaActual_ = i;
                cargando_ = false;
                break;
            }
        prompter->message(QStringLiteral("Parcela agrícola incompleta: Añadiendo para completar"));
        orden_ = orden;
        ponEditor(e);
        txtParCodPrv->setFocus();
    } else {
        if (err) prompter->reportError(err);
        txtParSupPA->setFocus();
    }
    // Set before estadoBotones(0), which reads it to open the editor and choose the tools.
    estado_.insertando = true;
    estadoBotones(0);
}

void frmDeclaracionSuperficiesDOS::borrar()
{
    if (!herramientas.value(QStringLiteral("ID_Borrar"))->isEnabled()) return;
    const int fila = jgrPARDOS->currentRow();
    if (fila < 0 || fila >= lista_.filas.size()) return;
    // False leaves the list, the selection and algoGuardado_ as they were. leida_ goes along so
    // that the deletion works against the parcels as they were loaded.
    if (!BorraLineaDOS(datos_, *prompter, LetCifNif, LetSolicitud, lista_.filas[fila], QDate::currentDate(), &leida_))
        return;
    if (Error e = Renumerar(datos_, LetCifNif, LetSolicitud, &leida_)) prompter->reportError(e);
    if (Error e = RenumeraOrden(datos_, LetCifNif, LetSolicitud)) prompter->reportError(e);
    algoGuardado_ = true;
    cargando_ = true;
    cargaParcelas();
    // Keeps the same position, or the last line if the end was deleted. Deleting row 4 of five
    // leaves four, so min(4, 3) gives 3; deleting the sole line gives min(0, -1), which is -1 and
    // selects nothing.
    const int nueva = std::min(fila, int(lista_.filas.size()) - 1);
    if (nueva >= 0) jgrPARDOS->setCurrentRow(nueva);
    cargando_ = false;
    filaActual_ = nueva;
    estado_.insertando = false;
    muestraLinea();
    cargaJgrCDROM();
    herramientas.value(QStringLiteral("ID_Ordenarporimpresos"))->setEnabled(!lista_.filas.isEmpty());
    stbMensaje->setText(TextoParcelas(lista_.filas.size(), true));
    jgrPARDOS->view()->setFocus();
}

void frmDeclaracionSuperficiesDOS::guardar()
{
    if (!herramientas.value(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled()) return;
    // F10 leaves the focus where it is, so the field still being typed in has not been checked by
    // leaving it.
    if (QWidget* f = focusWidget(); f && !valida(f)) return;
    DeclaracionDOS d;
    d.cifNif = LetCifNif;
    d.solicitud = LetSolicitud;
    d.editor = LeeEditor();
    d.lineas = lista_.lineas;
    // A new line has no row in lista_, hence -1. When insertarNuevo found a parcel to complete,
    // filaActual_ points to that parcel's row, and the line still counts as new.
    d.filaActual = estado_.insertando ? -1 : filaActual_;
    d.lineaNueva = estado_.insertando;
    d.lineaNuevaParcelaExistente = estado_.insertando && completando_;
    d.leida = &leida_;
    VentanasDos propias(datos_, *prompter, this);
    const ResultadoGuardar r = GuardarLinea(datos_, *prompter, ventanas ? *ventanas : propias, d);
    if (!r.guardado) {
        // foco is the object name of the field to return to; a name that matches no child leaves
        // the focus alone.
        if (QWidget* w = findChild<QWidget*>(r.foco)) w->setFocus();
        return;
    }
    algoGuardado_ = true;
    Error err;
    const CultivoDOS c = LeeCultivoDOS(datos_, d.editor.codPrd, err);
    // Taken before the reload, because muestraLinea below refills the editor and its labels.
    copia_ = FilaDesdeEditor(d.editor, orden_, c.nombre, lblVarNombre->text(), {});
    estado_.insertando = false;
    estadoBotones(2);
    cargando_ = true;
    if (Error e = Renumerar(datos_, LetCifNif, LetSolicitud, &leida_)) prompter->reportError(e);
    cargaParcelas();
    // The line written, by its place in the parcel.
    int fila = -1;
    // The parcel number is not compared, as renumbering may have changed it. The municipality is
    // matched as province and municipality joined, "06" and "015" giving "06015". There is no
    // break, so the last of several equal lines is the one selected.
    for (int i = 0; i < lista_.lineas.size(); ++i)
        if (lista_.lineas[i].codMun == d.editor.provincia + d.editor.municipio &&
            lista_.lineas[i].poligono == d.editor.poligono && lista_.lineas[i].parcela == d.editor.parcela &&
            lista_.lineas[i].recinto == d.editor.recinto && lista_.lineas[i].impreso == d.editor.impreso)
            fila = i;
    if (fila < 0 && !lista_.filas.isEmpty()) fila = 0;
    if (fila >= 0) jgrPARDOS->setCurrentRow(fila);
    cargando_ = false;
    filaActual_ = fila;
    muestraLinea();
    cargaJgrCDROM();
    estadoBotones(0);
    jgrPARDOS->view()->setFocus();
}

// Nothing of the edit has been written yet, so undoing it amounts to showing the line of the
// current row again.
void frmDeclaracionSuperficiesDOS::deshacer()
{
    if (estado_.cambiada &&
        prompter->ask(QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"),
                      Buttons::YesNo, Answer::No) != Answer::Yes)
        return;
    estado_.insertando = false;
    muestraLinea();
    estadoBotones(2);
}

void frmDeclaracionSuperficiesDOS::cerrar()
{
    if (estado_.cambiada) {
        if (prompter->ask(QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"),
                          Buttons::YesNo, Answer::No) != Answer::Yes)
            return;
        deshacer();
    }
    barTrabajando->setVisible(true);
    ProgressBarSink progreso(barTrabajando);
    // A refusal keeps the window open and algoGuardado_ set, so that the next attempt to close
    // still reports that something was written.
    if (!OcultarFormulario(datos_, *prompter, progreso, kVentanaDeclaracionDOS, LetCifNif, LetSolicitud,
                           algoGuardado_)) {
        barTrabajando->setVisible(false);
        return;
    }
    barTrabajando->setVisible(false);
    algoGuardado_ = false;
    // Named with its class because the override below calls cerrar, and a plain reject() would
    // recurse without end.
    QDialog::reject();
}

// QDialog sends the window's close button through reject, so that way out also asks about unsaved
// changes.
void frmDeclaracionSuperficiesDOS::reject() { cerrar(); }
