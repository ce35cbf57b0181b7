/*
 * Shows the data of one afforestation parcel and lets the user edit its maintenance work and its
 * subrogations. The caller fills the public fields before exec, which loads everything through
 * Carga; parcela() then gives the key for the maintenance and subrogation reads and writes.
 * Maintenance is saved as one block, while subrogations are written row by row, with the grid
 * changed after the write succeeds. cargando_ silences the change handlers while code fills the
 * widgets, and cerrada_ keeps the writing buttons off. An entry point at the end opens the dialog
 * from named properties.
 */
#include "shell/db/solicitud_cerrada.h"
#include "declaration/ui/frmDatosForestacion.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "declaration/entradas_declaracion.h"
#include "declaration/ui/dialogos_parcela.h"
#include "shell/session/entry_points.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

using namespace Declaracion;

namespace {

// Starts with no rows; callers must set the row count or insert a row before filling cells. Cells
// can't be edited in place, and a click selects one whole row.
QTableWidget* tablaForestacion(QWidget* padre, const char* nombre, const QStringList& columnas)
{
    auto* t = new QTableWidget(0, int(columnas.size()), padre);
    t->setObjectName(QLatin1String(nombre));
    t->setHorizontalHeaderLabels(columnas);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Read-only blocks the user's typing only, so Carga can still set the text.
QLineEdit* soloLectura(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setReadOnly(true);
    return e;
}

// The table takes ownership of the new item and deletes the one it replaces, so a row can be
// refilled without cleaning up. The row must already exist, as setItem doesn't add rows.
void ponCelda(QTableWidget* t, int fila, int columna, const QString& texto)
{
    t->setItem(fila, columna, new QTableWidgetItem(texto));
}

}  // namespace

frmDatosForestacion::frmDatosForestacion(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmDatosForestacion"));
    setWindowTitle(QStringLiteral("Parcela de forestación"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    tlbDatosForestacion = BarraDialogo(this, {{"ID_Atras", "&Atrás"}, {"ID_Salir", "&Salir"}});
    lblTexto = LineaTexto(this);

    auto* datosFor = new QGroupBox(this);
    auto* formDatos = new QGridLayout(datosFor);
    txtExpediente = soloLectura(datosFor, "txtExpediente");
    txtVariedad = soloLectura(datosFor, "txtVariedad");
    txtSiemOPlant = soloLectura(datosFor, "txtSiemOPlant");
    txtTitularidad = soloLectura(datosFor, "txtTitularidad");
    lblVariedad = new QLabel(datosFor);
    lblVariedad->setObjectName(QStringLiteral("lblVariedad"));
    // Labels made without a parent get one when added, because the layout is already installed on
    // the group box.
    formDatos->addWidget(new QLabel(QStringLiteral("Número de Expediente de Forestación:")), 0, 0);
    formDatos->addWidget(txtExpediente, 0, 1);
    formDatos->addWidget(new QLabel(QStringLiteral("Tipo de forestación:")), 1, 0);
    formDatos->addWidget(txtVariedad, 1, 1);
    formDatos->addWidget(new QLabel(QStringLiteral("(Variedad)")), 1, 2);
    formDatos->addWidget(lblVariedad, 1, 3);
    formDatos->addWidget(new QLabel(QStringLiteral("Siembra / Plantación:")), 2, 0);
    formDatos->addWidget(txtSiemOPlant, 2, 1);
    formDatos->addWidget(new QLabel(QStringLiteral("(S:Siembra; P:Plantación)")), 2, 2, 1, 2);
    formDatos->addWidget(new QLabel(QStringLiteral("Titularidad explotación:")), 3, 0);
    formDatos->addWidget(txtTitularidad, 3, 1);
    formDatos->addWidget(new QLabel(QStringLiteral("(P: Propiedad; A: Arrendamiento; C: Cesionario; O: Otros)")), 3, 2,
                         1, 2);
    grdEspecies = tablaForestacion(this, "grdEspecies",
                                   {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Participacion"),
                                    QStringLiteral("Densidad")});
    grdActuaciones = tablaForestacion(this, "grdActuaciones", {QStringLiteral("Codigo"), QStringLiteral("Actuacion")});
    // Has no parent yet; the main layout adopts it in addLayout below. The species grid gets three
    // fifths of the stretch, the actions grid two.
    auto* grids = new QHBoxLayout;
    grids->addWidget(grdEspecies, 3);
    grids->addWidget(grdActuaciones, 2);

    fraMantenimiento =
        new QGroupBox(QStringLiteral("Certificación de Mantenimiento  (R 2080/1992 y R 1257/1999)"), this);
    fraMantenimiento->setObjectName(QStringLiteral("fraMantenimiento"));
    auto* labores = new QGridLayout(fraMantenimiento);
    labores->addWidget(new QLabel(QStringLiteral("1: Realizadas; 2: Pendientes de realizar")), 0, 0, 1, 4);
    int i = 0;
    // The order of LaboresMantenimiento fixes the order of txtLabores, and the load and the save
    // match values to fields by that position alone.
    for (const auto& [campo, titulo] : LaboresMantenimiento()) {
        auto* e = new QLineEdit(fraMantenimiento);
        e->setObjectName(QStringLiteral("txt") + campo);
        e->setValidator(new QIntValidator(0, 9, e));
        e->setMaxLength(1);
        e->setMaximumWidth(40);
        txtLabores << e;
        // Two tasks share each grid row, each with a label and a field. Task i = 3 goes on row 1 +
        // 3 / 2 = 2, with its label in column 2 and its field in column 3.
        labores->addWidget(new QLabel(titulo), 1 + i / 2, (i % 2) * 2);
        labores->addWidget(e, 1 + i / 2, (i % 2) * 2 + 1);
        // cmdGuardar is created further down, so no text may be set in these fields before that
        // point or the handler would use a null pointer.
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!cargando_ && !cerrada_) cmdGuardar->setEnabled(true);
        });
        ++i;
    }
    txtOtros = new QLineEdit(fraMantenimiento);
    txtOtros->setObjectName(QStringLiteral("txtOtros"));
    txtOtros->setMaxLength(100);
    connect(txtOtros, &QLineEdit::textChanged, this, [this] {
        if (!cargando_ && !cerrada_) cmdGuardar->setEnabled(true);
    });
    // Lies past the last task row for odd and even counts. Five tasks end on row 3 and give 2 + 5
    // / 2 = 4; six also end on row 3 and give 5, leaving row 4 empty.
    const int filaOtros = 2 + int(LaboresMantenimiento().size()) / 2;
    labores->addWidget(new QLabel(QStringLiteral("Otros (Especificar):")), filaOtros, 0);
    labores->addWidget(txtOtros, filaOtros, 1, 1, 3);
    cmdGuardar = new QPushButton(QStringLiteral("&Guardar Labores de Mantenimiento"), fraMantenimiento);
    cmdGuardar->setObjectName(QStringLiteral("cmdGuardar"));
    labores->addWidget(cmdGuardar, filaOtros + 1, 0, 1, 4);
    connect(cmdGuardar, &QPushButton::clicked, this, &frmDatosForestacion::GuardarMantenimiento);

    fraSubrogacion = new QGroupBox(QStringLiteral("Subrogación"), this);
    fraSubrogacion->setObjectName(QStringLiteral("fraSubrogacion"));
    auto* sub = new QFormLayout(fraSubrogacion);
    cboNifSub = new QComboBox(fraSubrogacion);
    cboNifSub->setObjectName(QStringLiteral("cboNifSub"));
    cboExpediente = new QComboBox(fraSubrogacion);
    cboExpediente->setObjectName(QStringLiteral("cboExpediente"));
    txtSupSub = new DecimalField(fraSubrogacion, 2);
    txtSupSub->setObjectName(QStringLiteral("txtSupSub"));
    sub->addRow(QStringLiteral("CIF/DNI titular orig. del compromiso:"), cboNifSub);
    sub->addRow(QStringLiteral("Número de Expediente de forestación del compromiso :"), cboExpediente);
    sub->addRow(QStringLiteral("Superficie declarada subrogada:"), txtSupSub);
    auto* botones = new QHBoxLayout;
    cmdAgregar = new QPushButton(QStringLiteral("&Agregar"), fraSubrogacion);
    cmdAgregar->setObjectName(QStringLiteral("cmdAgregar"));
    cmdActualizar = new QPushButton(QStringLiteral("A&ctualizar"), fraSubrogacion);
    cmdActualizar->setObjectName(QStringLiteral("cmdActualizar"));
    cmdBorrar = new QPushButton(QStringLiteral("&Borrar"), fraSubrogacion);
    cmdBorrar->setObjectName(QStringLiteral("cmdBorrar"));
    for (QPushButton* b : {cmdAgregar, cmdActualizar, cmdBorrar}) botones->addWidget(b);
    sub->addRow(botones);
    grdSubrogaciones = tablaForestacion(
        fraSubrogacion, "grdSubrogaciones",
        {QStringLiteral("CifNifSub"), QStringLiteral("Expediente"), QStringLiteral("Superficie subrogada")});
    // Lets eventFilter see Insert and Delete before the table handles them.
    grdSubrogaciones->installEventFilter(this);
    sub->addRow(grdSubrogaciones);
    connect(cmdAgregar, &QPushButton::clicked, this, &frmDatosForestacion::Agregar);
    connect(cmdActualizar, &QPushButton::clicked, this, &frmDatosForestacion::Actualizar);
    connect(cmdBorrar, &QPushButton::clicked, this, &frmDatosForestacion::Borrar);
    // activated fires on a user's choice, not on setCurrentIndex, so filaSubrogacion has to call
    // eligeTitular itself. It also fires when the same holder is picked again, which reloads the
    // file numbers and clears the area.
    connect(cboNifSub, &QComboBox::activated, this, [this] { eligeTitular(cboNifSub->currentText()); });
    // The signal passes the new row first and the lambda ignores the rest. It also fires on a move
    // to another column of the same row, which reloads that row. A row of -1 means there is no
    // current cell.
    connect(grdSubrogaciones, &QTableWidget::currentCellChanged, this, [this](int fila) {
        if (!cargando_ && fila >= 0) filaSubrogacion(fila);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(tlbDatosForestacion);
    layout->addWidget(lblTexto);
    layout->addWidget(datosFor);
    layout->addLayout(grids);
    auto* marcos = new QHBoxLayout;
    marcos->addWidget(fraMantenimiento);
    marcos->addWidget(fraSubrogacion);
    layout->addLayout(marcos);
    resize(sizeHint());

    // Both actions close the dialog without saving; they differ only in the result exec returns.
    connect(AccionDialogo(tlbDatosForestacion, QStringLiteral("ID_Salir")), &QAction::triggered, this,
            &QDialog::accept);
    connect(AccionDialogo(tlbDatosForestacion, QStringLiteral("ID_Atras")), &QAction::triggered, this,
            &QDialog::reject);
}

// These three read the widgets as they stand now, saved or not; Agregar and Actualizar build their
// record from them.
QString frmDatosForestacion::GetNifSub() const { return cboNifSub->currentText(); }
QString frmDatosForestacion::GetNumExpSub() const { return cboExpediente->currentText(); }
double frmDatosForestacion::GetSupDecSub() const { return txtSupSub->value(); }

// The public fields must be set before this call, since Carga reads them once, just before the
// dialog is shown.
int frmDatosForestacion::exec()
{
    Funciones::InicializaFormulario(this);
    Carga();
    return QDialog::exec();
}

// Built anew from the public fields on each call. The member order must follow that of
// ParcelaForestal, because the values are matched by position.
ParcelaForestal frmDatosForestacion::parcela() const { return {LetCifNif, LetSolicitud, LetImpreso, letParcela}; }

// Fills every section from the public fields and the database. cargando_ stays set throughout, so
// that filling the fields doesn't enable the save button and changes in the grid don't start
// filaSubrogacion.
void frmDatosForestacion::Carga()
{
    cargando_ = true;
    lblTexto->setText(QLatin1Char(' ') + LetCifNif + QLatin1Char(' ') + LetNombreSolicitante +
                      QStringLiteral(" Solicitud: ") + QString::number(LetSolicitud));
    txtExpediente->setText(letNumeroExpediente);
    txtVariedad->setText(LetVariedad);
    lblVariedad->setText(NombreTipoForestacion(datos_, LetVariedad));
    txtSiemOPlant->setText(LetSiemOPlant);
    txtTitularidad->setText(letTitularidad);
    // On a closed application nothing here may be written: the buttons stay off (the saves refuse all the same).
    cerrada_ = Funciones::EstaCerrada(datos_, LetCifNif, LetSolicitud).cerrada;
    // Disabling the group also disables the fields and the button inside it, so cmdGuardar needs
    // no separate handling when maintenance doesn't apply.
    fraMantenimiento->setEnabled(LetMantenimiento);
    if (LetMantenimiento) cargaMantenimiento();

    // One row per species; a list shorter than the codes leaves its cells empty.
    const QStringList codigos = letCodigosEspecies.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The lists are paired by position after empty entries are dropped. Codes "12,45" with shares
    // "60" give two rows, and the second has no share.
    const QStringList partes = letsPartiEspecies.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList densidades = letDensidad.split(QLatin1Char(','), Qt::SkipEmptyParts);
    grdEspecies->setRowCount(0);
    // Without codes or without shares the grid stays empty, even if densities were given.
    if (!codigos.isEmpty() && !partes.isEmpty()) {
        grdEspecies->setRowCount(int(codigos.size()));
        for (int i = 0; i < codigos.size(); ++i) {
            const QString codigo = codigos[i].trimmed();
            ponCelda(grdEspecies, i, 0, codigo);
            ponCelda(grdEspecies, i, 1, NombreEspecie(datos_, codigo));
            if (i < partes.size()) ponCelda(grdEspecies, i, 2, ParticipacionEspecie(partes[i]));
            if (i < densidades.size()) ponCelda(grdEspecies, i, 3, DensidadEspecie(densidades[i]));
        }
    }
    // Each character is one action code, with no separator: "AC" gives two rows, A and C.
    const QString acciones = letActuaciones.trimmed();
    grdActuaciones->setRowCount(int(acciones.size()));
    for (int i = 0; i < acciones.size(); ++i) {
        ponCelda(grdActuaciones, i, 0, acciones.mid(i, 1));
        ponCelda(grdActuaciones, i, 1, NombreActuacion(datos_, acciones.mid(i, 1)));
    }

    Error e;
    // The order matters: Campo takes its value from the row LeerFila has just read, and && skips
    // it when LeerFila fails. Subrogation is open only when that field is not 0.
    const bool subrogacion =
        datos_.LeerFila(QStringLiteral("D00DEC"), QStringLiteral("FDECCIFNIF=? AND FDECCODSOL=?"),
                        {LetCifNif, LetSolicitud}, e) &&
        Funciones::NuloACeroDoble(datos_.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECSUBFOR"))) != 0;
    fraSubrogacion->setEnabled(subrogacion);
    grdSubrogaciones->setRowCount(0);
    // When subrogation doesn't apply, the grid stays empty and the disabled group keeps its three
    // buttons off, so botonesSubrogacion isn't called.
    if (subrogacion) {
        cboNifSub->clear();
        cboNifSub->addItems(TitularesForestacion(datos_, LetCifNif, LetSolicitud, e));
        cboNifSub->setCurrentIndex(cboNifSub->count() > 0 ? 0 : -1);
        cboExpediente->clear();
        txtSupSub->clear();
        const QList<Subrogacion> filas = SubrogacionesParcela(datos_, parcela(), e);
        // The rows have to exist before ponFila, which reads back one of the items it has just
        // placed.
        grdSubrogaciones->setRowCount(int(filas.size()));
        for (int i = 0; i < filas.size(); ++i) ponFila(i, filas[i]);
        botonesSubrogacion(!filas.isEmpty());
    }
    // The subrogation reads share one Error, so they give at most one message; cargaMantenimiento
    // reports its own.
    if (e) prompter_.reportError(e.at(objectName(), QStringLiteral("Load")));
    cmdGuardar->setEnabled(false);
    cargando_ = false;
}

// Both callers, Carga and filaSubrogacion, set cargando_ first; otherwise these setText calls
// would enable the save button.
void frmDatosForestacion::cargaMantenimiento()
{
    Mantenimiento m;
    Error e;
    const bool hay = LeeMantenimiento(datos_, parcela(), letNumeroExpediente, m, e);
    for (int i = 0; i < txtLabores.size(); ++i) {
        // With no stored record each task counts as 0, and 0 is shown as a blank field.
        // GuardarMantenimiento reverses this, since toInt on an empty text gives 0.
        const int v = hay ? m.labores.value(i) : 0;
        txtLabores[i]->setText(v == 0 ? QString() : QString::number(v));
    }
    txtOtros->setText(m.otros);
    if (e) prompter_.reportError(e.at(objectName(), QStringLiteral("Cargar Datos")));
}

// Collects the tasks in field order, so "1", blank and "2" become 1, 0, 2. The button goes off
// only after a successful save; after a failure it stays on and the user can try again.
void frmDatosForestacion::GuardarMantenimiento()
{
    Mantenimiento m;
    for (QLineEdit* e : txtLabores) m.labores << e->text().toInt();
    m.otros = txtOtros->text();
    if (GuardaMantenimiento(datos_, prompter_, parcela(), letNumeroExpediente, m)) cmdGuardar->setEnabled(false);
}

// Refills the file numbers for one holder, picks the first and clears the area. It leaves the
// buttons ready for adding, so a caller that shows an existing row must switch them afterwards.
void frmDatosForestacion::eligeTitular(const QString& nif)
{
    cboExpediente->clear();
    Error e;
    // An empty holder runs no query and leaves the list empty, with index -1.
    if (!nif.isEmpty()) cboExpediente->addItems(ExpedientesTitular(datos_, LetCifNif, LetSolicitud, nif, e));
    if (e) prompter_.reportError(e.at(objectName(), QStringLiteral("Refresca")));
    cboExpediente->setCurrentIndex(cboExpediente->count() > 0 ? 0 : -1);
    txtSupSub->clear();
    botonesSubrogacion(false);
}

// Adding and changing exclude each other: with a row only Actualizar and Borrar are on, without
// one only Agregar. On a closed application all three are off.
void frmDatosForestacion::botonesSubrogacion(bool conFila)
{
    cmdAgregar->setEnabled(!conFila && !cerrada_);
    cmdActualizar->setEnabled(conFila && !cerrada_);
    cmdBorrar->setEnabled(conFila && !cerrada_);
}

void frmDatosForestacion::ponFila(int fila, const Subrogacion& s)
{
    ponCelda(grdSubrogaciones, fila, 0, s.nif);
    ponCelda(grdSubrogaciones, fila, 1, s.expediente);
    ponCelda(grdSubrogaciones, fila, 2, SpanishText::format(s.superficie, QStringLiteral("#####0.00")));
    // The cell shows formatted text, so the plain number is kept beside it. filaSubrogacion reads
    // this value and needn't parse the text or lose decimals.
    grdSubrogaciones->item(fila, 2)->setData(Qt::UserRole, s.superficie);
}

// Loads a grid row into the edit fields. eligeTitular has to run before the file number and the
// area are set, because it refills the list and clears the area, and before
// botonesSubrogacion(true), because it switches the buttons to adding.
void frmDatosForestacion::filaSubrogacion(int fila)
{
    cargando_ = true;
    const QString nif = grdSubrogaciones->item(fila, 0) ? grdSubrogaciones->item(fila, 0)->text() : QString();
    const QString expediente = grdSubrogaciones->item(fila, 1) ? grdSubrogaciones->item(fila, 1)->text() : QString();
    // findText gives -1 when the holder isn't in the list, which leaves the combo without a
    // choice; the file numbers are still looked up with the holder from the row.
    cboNifSub->setCurrentIndex(cboNifSub->findText(nif));
    eligeTitular(nif);
    cboExpediente->setCurrentIndex(cboExpediente->findText(expediente));
    txtSupSub->setValue(grdSubrogaciones->item(fila, 2)->data(Qt::UserRole).toDouble());
    // Unsaved maintenance edits are lost, as the row's data are read again.
    if (LetMantenimiento) cargaMantenimiento();
    cmdGuardar->setEnabled(false);
    botonesSubrogacion(true);
    cargando_ = false;
}

void frmDatosForestacion::Agregar()
{
    const Subrogacion s{GetNifSub(), GetNumExpSub(), GetSupDecSub()};
    // Nothing in the grid changes unless the record was written.
    if (!AgregaSubrogacion(datos_, prompter_, parcela(), s)) return;
    // setCurrentCell below would otherwise start filaSubrogacion, which rereads the maintenance
    // fields and drops unsaved edits there.
    cargando_ = true;
    // The old row count is the index of the new last row: with two rows, 0 and 1, the new one is
    // 2.
    const int fila = grdSubrogaciones->rowCount();
    grdSubrogaciones->insertRow(fila);
    ponFila(fila, s);
    grdSubrogaciones->setCurrentCell(fila, 0);
    cargando_ = false;
    botonesSubrogacion(true);
    grdSubrogaciones->setFocus();
}

void frmDatosForestacion::Actualizar()
{
    const int fila = grdSubrogaciones->currentRow();
    if (fila < 0) return;
    const Subrogacion s{GetNifSub(), GetNumExpSub(), GetSupDecSub()};
    // The file number still in the grid identifies the stored record, while s carries the new
    // values, so the file number itself can be changed. The grid must therefore be refreshed after
    // this call, not before.
    if (!ActualizaSubrogacion(datos_, prompter_, parcela(), grdSubrogaciones->item(fila, 1)->text(), s)) return;
    ponFila(fila, s);
    grdSubrogaciones->setFocus();
}

void frmDatosForestacion::Borrar()
{
    const int fila = grdSubrogaciones->currentRow();
    if (fila < 0) return;
    if (BorraSubrogacion(datos_, prompter_, parcela(), grdSubrogaciones->item(fila, 1)->text())) {
        // Removing the current row moves the current cell, and the flag keeps that move from
        // starting filaSubrogacion.
        cargando_ = true;
        grdSubrogaciones->removeRow(fila);
        cargando_ = false;
        // Once the last row is gone, the buttons go back to adding.
        botonesSubrogacion(grdSubrogaciones->rowCount() > 0);
    }
    grdSubrogaciones->setFocus();
}

// Delete and Insert on the grid act as the Borrar and Agregar buttons. Testing isEnabled makes the
// keys obey the same limits, including a closed application or a disabled group. Returning true
// keeps the table from handling the key as well; other keys go on as usual.
bool frmDatosForestacion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdSubrogaciones && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Delete && cmdBorrar->isEnabled()) {
            Borrar();
            return true;
        }
        if (tecla == Qt::Key_Insert && cmdAgregar->isEnabled()) {
            Agregar();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace Declaracion {

// Has to run before the entry point is opened. The dialog lives on the stack and exec blocks, so
// it is gone when the call returns.
void RegistraDatosForestacion()
{
    EntryPoints::add(kFrmDatosForestacion, EntryPoints::caption(kFrmDatosForestacion), [](EntryCall& c) {
        // If ventana isn't a widget, the cast gives null and the dialog opens without a parent.
        frmDatosForestacion v(c.datos, c.prompter, qobject_cast<QWidget*>(c.ventana));
        // A property that wasn't passed reads as an empty text, 0 or false, so its absence raises
        // no error here.
        auto texto = [&](const char* nombre) { return c.propiedades.value(QLatin1String(nombre)).toString(); };
        auto entero = [&](const char* nombre) { return c.propiedades.value(QLatin1String(nombre)).toInt(); };
        v.LetCifNif = texto("LetCifNif");
        v.LetNombreSolicitante = texto("LetNombreSolicitante");
        v.LetSolicitud = entero("LetSolicitud");
        v.LetImpreso = entero("LetImpreso");
        v.letParcela = entero("letParcela");
        v.letNumeroExpediente = texto("letNumeroExpediente");
        v.LetVariedad = texto("LetVariedad");
        v.LetSiemOPlant = texto("LetSiemOPlant");
        v.letTitularidad = texto("letTitularidad");
        v.letCodigosEspecies = texto("letCodigosEspecies");
        v.letsPartiEspecies = texto("letsPartiEspecies");
        v.letDensidad = texto("letDensidad");
        v.letActuaciones = texto("letActuaciones");
        v.LetMantenimiento = c.propiedades.value(QStringLiteral("LetMantenimiento")).toBool();
        v.exec();
        // Reports the call as handled whichever way the dialog was closed; the result of exec
        // isn't passed on.
        return true;
    });
}

}  // namespace Declaracion
