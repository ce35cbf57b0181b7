/*
 * Runs a dialog over an applicant's numbered notices, while the deriving window reads and writes
 * the data through numeros, rellena, escribe, borra and formulario. Carga fills the combos and
 * hands the last number to Muestra, which saving, undoing, creating and deleting also end in; with
 * no notice left, sinComunicaciones takes its place. numero_, nueva_ and cambiado_ together decide
 * which inputs and tools are enabled. cargando_ is raised while code alters the number combo, so
 * that its signals are not taken for the user's.
 */
#include "livestock/ui/ventana_comunicacion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "livestock/rptcomunicacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/rowlist.h"
#include "shell/report/report.h"
#include "shell/text/settings.h"
#include "shell/text/interaction.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmNotas.h"
#include "shell/ui/printer_choice_dialog.h"
#include "shell/ui/report_printer.h"

namespace {

constexpr Toolbar::Herramienta kHerramientasComunicacion[] = {
    {"ID_Salir", "Salir", "Atrás", Toolbar::kSinIcono},  {"ID_Guardar_Cerrar", "Guardar", "", Toolbar::kSinIcono},
    {"ID_Deshacer", "Deshacer", "", Toolbar::kSinIcono}, {"ID_Insertarnuevo", "Nuevo", "", Toolbar::kSinIcono},
    {"ID_Borrar", "Borrar", "", Toolbar::kSinIcono},     {"ID_Imprimir", "Imprimir", "", Toolbar::kSinIcono},
    {"ID_Notas", "Notas", "", Toolbar::kSinIcono},
};

}  // namespace

VentanaComunicacion::VentanaComunicacion(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    auto* raiz = new QVBoxLayout(this);
    // The ids given here are the ones herramienta compares, so a tool renamed or added in the
    // table needs its branch there.
    barra.crea(this, QStringLiteral("tlbComunicacion"), kHerramientasComunicacion,
               {{"ID_Salir"},
                {"ID_Guardar_Cerrar", "ID_Deshacer"},
                {"ID_Insertarnuevo", "ID_Borrar"},
                {"ID_Imprimir", "ID_Notas"}},
               [this](const QString& id) { herramienta(id); });
    raiz->addWidget(barra.barra);

    fraNumero = new QGroupBox(QStringLiteral("Número de comunicación:"), this);
    auto* ln = new QHBoxLayout(fraNumero);
    cboNumCom = new QComboBox(fraNumero);
    cboNumCom->setMinimumWidth(140);
    ln->addWidget(cboNumCom);
    ln->addStretch();
    // currentIndexChanged also fires for changes made by code, hence the cargando_ test. Choosing
    // the number already shown reloads nothing, unless a new notice is open.
    connect(cboNumCom, &QComboBox::currentIndexChanged, this, [this](int) {
        if (cargando_ || cboNumCom->currentText().isEmpty()) return;
        const int n = cboNumCom->currentText().toInt();
        if (n != numero_ || nueva_) Muestra(n);
    });
    raiz->addWidget(fraNumero);
    ayuda(cboNumCom, QStringLiteral("Seleccione el número de comunicación"));

    cuerpo = new QVBoxLayout;
    raiz->addLayout(cuerpo, 1);
    cboCodPrv = new QComboBox(this);
    // activated fires only on the user's choice, so seleccionaProvincia can move the index without
    // marking a change.
    connect(cboCodPrv, &QComboBox::activated, this, [this] { marcaCambio(); });
    ayuda(cboCodPrv, QStringLiteral("Seleccione la Delegación Provincial a la que va a dirigir esta comunicación"));

    lblMensajes = new QLabel(this);
    lblMensajes->setObjectName(QStringLiteral("lblMensajes"));
    lblMensajes->setFrameShape(QFrame::StyledPanel);
    raiz->addWidget(lblMensajes);
    barraEstado = new QStatusBar(this);
    barraEstado->setSizeGripEnabled(false);
    raiz->addWidget(barraEstado);
}

void VentanaComunicacion::ayuda(QWidget* control, const QString& texto)
{
    // eventFilter looks the text up by the control's pointer and shows it when that control takes
    // the focus.
    ayudas_.insert(control, texto);
    control->installEventFilter(this);
}

bool VentanaComunicacion::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && ayudas_.contains(watched)) lblMensajes->setText(ayudas_.value(watched));
    return QDialog::eventFilter(watched, event);
}

void VentanaComunicacion::cargaProvincias()
{
    cboCodPrv->clear();
    // The prompt text must stay at index 0, which provinciaElegida and seleccionaProvincia treat
    // as no province.
    cboCodPrv->addItem(Funciones::kSeleccioneUnValor);
    Error e;
    cboCodPrv->addItems(Ganaderia::ProvinciasDestino(datos_, Settings::codigoComunidad(), e));
    cboCodPrv->setCurrentIndex(0);
}

void VentanaComunicacion::seleccionaProvincia(const QVariant& codigo)
{
    // Items are compared up to and including the equals sign, so code 4 matches "4=..." but not
    // "41=...". An empty or unknown code falls back to the prompt at index 0.
    const QString c = codigo.toString();
    int i = 0;
    for (int k = 1; k < cboCodPrv->count() && !c.isEmpty(); ++k)
        if (cboCodPrv->itemText(k).startsWith(c + QLatin1Char('='))) i = k;
    cboCodPrv->setCurrentIndex(i);
}

QString VentanaComunicacion::provinciaElegida() const
{
    return cboCodPrv->currentIndex() > 0 ? cboCodPrv->currentText() : QString();
}

void VentanaComunicacion::configuraMarcas(DataGrid* grid, const QString& ayudaMarca)
{
    grid->setGroupBoxVisible(false);
    grid->setMaxGroups(4, QStringLiteral("Sólo se permite agrupar por cuatro campos diferentes"));
    grid->setPrompter(&prompter_);
    // Ticks made while Muestra fills the grid reach marcaCambio too, which drops them because
    // cargando_ is set.
    connect(grid->model(), &GridModel::cellChecked, this, [this] { marcaCambio(); });
    ayuda(grid->view(), ayudaMarca);
}

void VentanaComunicacion::rellenaMarcas(DataGrid* grid, const std::vector<Ganaderia::CrotalMarcable>& filas)
{
    // The grid takes its data by column, not by row: (1, A, unmarked) and (2, B, marked) become
    // [1, 2], [A, B] and [0, 1]. crotalesMarcados relies on these positions, reading the mark from
    // column 2 and the tag from column 1, and would return just B.
    Funciones::RowArray columnas(3);
    for (const auto& f : filas) {
        columnas[0] << f.orden;
        columnas[1] << f.crotal;
        columnas[2] << int(f.marcado);
    }
    grid->setRows(columnas, int(filas.size()));
}

QStringList VentanaComunicacion::crotalesMarcados(DataGrid* grid) const
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->model()->value(r, 2).toInt() != 0) out << grid->model()->value(r, 1).toString();
    return out;
}

void VentanaComunicacion::Carga()
{
    Funciones::InicializaFormulario(this);
    barraEstado->showMessage(LetSolicitante + QStringLiteral("    Usuario: ") + datos_.DameUsuario());
    // Clearing and refilling the combo moves its index; without the flag the handler would load
    // notices halfway through.
    cargando_ = true;
    cargaProvincias();
    Error e;
    const QList<int> ns = numeros(e);
    cboNumCom->clear();
    for (int n : ns) cboNumCom->addItem(QString::number(n));
    cargando_ = false;
    // A failed read does not stop the opening: the window goes on with whatever numbers came back,
    // and with none it opens disabled.
    if (e) prompter_.reportError(e.at(objectName(), QStringLiteral("Load")));
    if (ns.isEmpty()) {
        sinComunicaciones();
        return;
    }
    fraNumero->setEnabled(true);
    cargando_ = true;
    cboNumCom->setCurrentIndex(cboNumCom->count() - 1);
    cargando_ = false;
    // The last number is taken as the highest, so numeros has to return them in ascending order.
    // The explicit call is needed because the index was set with the handler muted.
    Muestra(ns.last());
}

// A nonzero number must already be in the combo, where it is found by its text. Zero appends a
// blank item and leaves nueva_ as the caller set it: true gives an editable new notice, false
// leaves the inputs disabled.
void VentanaComunicacion::Muestra(int n)
{
    cargando_ = true;
    if (n != 0) {
        nueva_ = false;
        numero_ = n;
        cboNumCom->setCurrentIndex(cboNumCom->findText(QString::number(n)));
    } else {
        numero_ = 0;
        cboNumCom->addItem(QString());
        cboNumCom->setCurrentIndex(cboNumCom->count() - 1);
    }
    rellena(n);
    cargando_ = false;
    // Cleared after rellena and before estadoHerramientas, which reads it to set the tools.
    cambiado_ = false;
    habilita(numero_ != 0 || nueva_);
    estadoHerramientas();
}

void VentanaComunicacion::marcaCambio()
{
    if (cargando_) return;
    // The first edit of a stored notice locks the number box, so the user cannot move to another
    // notice before saving or undoing.
    if (!cambiado_ && !nueva_) fraNumero->setEnabled(false);
    cambiado_ = true;
    barra.enable(QStringLiteral("ID_Deshacer"), true);
    barra.enable(QStringLiteral("ID_Guardar_Cerrar"), true);
    barra.enable(QStringLiteral("ID_Insertarnuevo"), false);
    // informe passes on the notice number, not the fields being edited, so printing waits until
    // they are saved.
    barra.enable(QStringLiteral("ID_Imprimir"), false);
}

void VentanaComunicacion::estadoHerramientas()
{
    // A stored notice without changes allows New, Delete and Print; a new one only Undo and Save;
    // no notice at all only New.
    const bool actual = numero_ != 0 && !nueva_;
    barra.enable(QStringLiteral("ID_Deshacer"), cambiado_ || nueva_);
    barra.enable(QStringLiteral("ID_Guardar_Cerrar"), cambiado_ || nueva_);
    barra.enable(QStringLiteral("ID_Insertarnuevo"), !nueva_);
    barra.enable(QStringLiteral("ID_Borrar"), actual);
    barra.enable(QStringLiteral("ID_Imprimir"), actual && !cambiado_);
}

bool VentanaComunicacion::Guardar()
{
    // Any warning from escribe counts as a refusal: all of them are shown, and the edits stay on
    // screen still marked as changed.
    const Ganaderia::GuardadoComunicacion r = escribe();
    if (!r.avisos.isEmpty()) {
        for (const QString& aviso : r.avisos) prompter_.message(aviso, Icon::Warning);
        return false;
    }
    if (r.error) {
        Error e = r.error;
        prompter_.reportError(e.at(objectName(), QStringLiteral("Guardar")));
        return false;
    }
    cargando_ = true;
    // Muestra(0) left numero_ at 0 and nothing here assigns it, so escribe must have stored the
    // new number in it. If that is 8, the blank last item becomes "8", where Muestra(8) then finds
    // it.
    if (nueva_) {
        cboNumCom->setItemText(cboNumCom->count() - 1, QString::number(numero_));
        cboNumCom->setCurrentIndex(cboNumCom->count() - 1);
    }
    cargando_ = false;
    fraNumero->setEnabled(true);
    const int n = numero_;
    // Showing the notice again fills the fields anew and clears nueva_ and cambiado_.
    Muestra(n);
    return true;
}

void VentanaComunicacion::Deshacer()
{
    if (cambiado_ && !Funciones::ConfirmaSalirSinGuardar(prompter_)) return;
    // The blank item of a new notice is the last one. With 3, 5 and blank, the blank goes and 5 is
    // shown; if no number remains, the empty text converts to 0 and the number box is disabled.
    if (nueva_) {
        cargando_ = true;
        cboNumCom->removeItem(cboNumCom->count() - 1);
        cboNumCom->setCurrentIndex(cboNumCom->count() - 1);
        cargando_ = false;
        nueva_ = false;
        numero_ = cboNumCom->currentText().toInt();
    }
    fraNumero->setEnabled(numero_ != 0);
    Muestra(numero_);
}

void VentanaComunicacion::Nueva()
{
    if (cambiado_ && !Funciones::ConfirmaSalirSinGuardar(prompter_)) return;
    // Set before Muestra(0), which does not set it but enables the inputs and tools by it.
    nueva_ = true;
    Muestra(0);
}

void VentanaComunicacion::Borrar()
{
    QApplication::beep();
    if (cambiado_ && !Funciones::ConfirmaSalirSinGuardar(prompter_)) return;
    if (prompter_.ask(QStringLiteral("¿ Está seguro de que desea borrar esta comunicación ?"), Buttons::YesNo,
                      Answer::No) != Answer::Yes)
        return;
    // On failure the combo and the fields stay as they were, since the item is removed only after
    // borra succeeds.
    if (Error e = borra(numero_)) {
        prompter_.reportError(e.at(objectName(), QStringLiteral("tlbBajas_ToolClick")));
        return;
    }
    cargando_ = true;
    const int i = cboNumCom->findText(QString::number(numero_));
    cboNumCom->removeItem(i);
    cargando_ = false;
    if (cboNumCom->count() == 0) {
        nueva_ = false;
        sinComunicaciones();
        return;
    }
    // Shows the notice that moved into the deleted one's place, or the new last one. From 3, 5, 8,
    // deleting 5 shows 8 and deleting 8 shows 5.
    Muestra(cboNumCom->itemText(qMin(i, cboNumCom->count() - 1)).toInt());
}

void VentanaComunicacion::sinComunicaciones()
{
    numero_ = 0;
    rellena(0);
    habilita(false);
    fraNumero->setEnabled(false);
    // Cleared after rellena, which runs here without cargando_ and may therefore reach
    // marcaCambio. estadoHerramientas also reads nueva_, so Borrar resets it before coming here.
    cambiado_ = false;
    estadoHerramientas();
}

void VentanaComunicacion::habilita(bool on)
{
    // Nothing in this class fills entradas_; an input the deriving window leaves out stays enabled
    // even with no notice.
    for (QWidget* w : entradas_) w->setEnabled(on);
}

std::unique_ptr<Report> VentanaComunicacion::informe()
{
    std::unique_ptr<rptComunicacion> r = formulario();
    r->LetCifNif = LetCifNif;
    r->LetSolicitante = LetSolicitante;
    // The number comes from the combo's text, which agrees with numero_ once Muestra has run.
    r->LetComunicacion = cboNumCom->currentText().toInt();
    return r;
}

void VentanaComunicacion::imprimir()
{
    QPrinter printer;
    DialogoImpresion dialogo(&printer, this);
    if (dialogo.exec() != QDialog::Accepted) return;
    std::unique_ptr<Report> r = informe();
    if (Error e = ReportPrinter::print(r->run(), printer)) prompter_.reportError(e);
}

void VentanaComunicacion::herramienta(const QString& id)
{
    // close() leads to closeEvent, which asks about unsaved changes. Saving, despite its id,
    // leaves the window open.
    if (id == QLatin1String("ID_Salir"))
        close();
    else if (id == QLatin1String("ID_Guardar_Cerrar"))
        Guardar();
    else if (id == QLatin1String("ID_Deshacer"))
        Deshacer();
    else if (id == QLatin1String("ID_Insertarnuevo"))
        Nueva();
    else if (id == QLatin1String("ID_Borrar"))
        Borrar();
    else if (id == QLatin1String("ID_Imprimir"))
        imprimir();
    else if (id == QLatin1String("ID_Notas")) {
        // exec blocks until the notes are closed, so the local object and the pointers handed to
        // it stay valid throughout.
        frmNotas notas(this);
        notas.CifNif = LetCifNif;
        notas.nombre = LetSolicitante;
        notas.oDatos = &datos_;
        notas.prompter = &prompter_;
        notas.exec();
    }
}

void VentanaComunicacion::closeEvent(QCloseEvent* event)
{
    if (cambiado_ && !Funciones::ConfirmaSalirSinGuardar(prompter_)) {
        // Ignoring the event keeps the window open with its edits; the position is stored only
        // when it really closes.
        event->ignore();
        return;
    }
    Funciones::GuardaPosicionFormulario(this);
    event->accept();
}
