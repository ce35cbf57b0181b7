/*
 * Dialog that imports an applicant's entitlements from a database or a text file. Aceptar() hands
 * the chosen options to DatosDerechos::Aceptar() and acts on its result: it finishes, sends the
 * user back to the path, closes the window, or opens a lower panel for picking. In that last case
 * the rows wait in a staging area while the user ticks them. Anadir() then adds the ticked ones,
 * and CancelarSeleccion() or closing the window deletes what was staged. The visibility of
 * vsePrecarga is what tells the two states apart.
 */
#include "applicants/ui/frmDatosDerechos.h"

#include <QCoreApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/ui/progress_bar.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"
#include "shell/text/row_editor.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"

namespace {
// Heights of the window without and with the picking grid, in twips as the design has them.
constexpr int kAltoNormal = 3900 / 15;
// At 15 twips to the pixel, 3900 / 15 gives a height of 260 and 8100 / 15 gives 540.
constexpr int kAltoSeleccion = 8100 / 15;
// The order matters: the first four titles match columns 0 to 3 of the RowList given to
// cargaSeleccion(), and the last is the tick added there.
const QStringList kColumnasDerechos = {QStringLiteral("Nº Orden"), QStringLiteral("Identificador"),
                                       QStringLiteral("Tipo"), QStringLiteral("Descripción"), QStringLiteral("Añadir")};
// Besides being the position of the tick, this is the number of data columns copied before it, so
// the tick has to stay last.
constexpr int kColumnaMarca = 4;
constexpr int kColumnaId = 1;
}  // namespace

frmDatosDerechos::frmDatosDerechos(QWidget* parent) : QDialog(parent)
{
    setObjectName(DatosDerechos::kVentana);
    setWindowTitle(QStringLiteral("Importar derechos desde una Base de Datos"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    optBaseDatos = new QRadioButton(QStringLiteral("Base de datos"), this);
    optBaseDatos->setObjectName(QStringLiteral("optOrigen0"));
    optFichero = new QRadioButton(QStringLiteral("Fichero de texto"), this);
    optFichero->setObjectName(QStringLiteral("optOrigen1"));
    auto* origen = new QButtonGroup(this);
    origen->addButton(optBaseDatos, 0);
    origen->addButton(optFichero, 1);
    optBaseDatos->setChecked(true);
    txtFichero = new QLineEdit(this);
    txtFichero->setObjectName(QStringLiteral("txtFichero"));
    // Lets eventFilter() see the keys typed in the path, so that the search key opens the file
    // dialog.
    txtFichero->installEventFilter(this);
    cmdFichero = new QToolButton(this);
    cmdFichero->setObjectName(QStringLiteral("cmdFichero"));
    cmdFichero->setText(QStringLiteral("..."));
    chkReemplazar = new QCheckBox(QStringLiteral("Reemplazar datos existentes"), this);
    chkReemplazar->setObjectName(QStringLiteral("chkReemplazar"));
    chkArrendados = new QCheckBox(QStringLiteral("Importar derechos arrendados"), this);
    chkArrendados->setObjectName(QStringLiteral("chkArrendados"));
    barTrabajando = new QProgressBar(this);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    // An idle bar needs a range that is not empty: with 0 to 0 Qt would show the moving busy
    // indicator.
    barTrabajando->setRange(0, 1);
    barTrabajando->setValue(0);
    barTrabajando->setFormat(QString());
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar0 = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar0->setObjectName(QStringLiteral("cmdCancelar0"));
    cmdCerrar = new QPushButton(QStringLiteral("Ce&rrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));

    vsePrecarga = new QWidget(this);
    vsePrecarga->setObjectName(QStringLiteral("vsePrecarga"));
    lblSeleccion = new QLabel(QStringLiteral("Seleccione los derechos que quiere añadir y pulse aceptar"), vsePrecarga);
    lblSeleccion->setObjectName(QStringLiteral("lblSeleccion"));
    jgrAddDerechos = new DataGrid(vsePrecarga);
    jgrAddDerechos->setObjectName(QStringLiteral("jgrAddDerechos"));
    QList<GridColumn> columnas;
    QList<EditColumn> reglas;
    for (const QString& titulo : kColumnasDerechos) {
        columnas.append(GridColumn(titulo, titulo));
        // The title has just been appended, so size() - 1 is its own index. For "Añadir" the size
        // is 5 and 5 - 1 = 4 matches kColumnaMarca, giving a check box; the other four columns get
        // EditKind::None.
        reglas.append(EditColumn(titulo, columnas.size() - 1 == kColumnaMarca ? EditKind::Check : EditKind::None));
    }
    derechos_ = new RowEditor(this);
    derechos_->setColumns(reglas);
    jgrAddDerechos->setColumns(columnas);
    jgrAddDerechos->setEditor(derechos_);
    cmdAnadir = new QPushButton(QStringLiteral("Aña&dir"), vsePrecarga);
    cmdAnadir->setObjectName(QStringLiteral("cmdAnadir"));
    cmdCancelar1 = new QPushButton(QStringLiteral("&Cancelar"), vsePrecarga);
    cmdCancelar1->setObjectName(QStringLiteral("cmdCancelar1"));
    // Otherwise Enter in the path field would press one of these buttons, as QDialog does with
    // auto-default ones.
    for (QPushButton* b : {cmdAceptar, cmdCancelar0, cmdCerrar, cmdAnadir, cmdCancelar1}) b->setAutoDefault(false);

    auto* marco = new QGroupBox(this);
    auto* m = new QVBoxLayout(marco);
    auto* opciones = new QHBoxLayout;
    opciones->addWidget(optBaseDatos);
    opciones->addWidget(optFichero);
    opciones->addStretch(1);
    m->addLayout(opciones);
    auto* fichero = new QHBoxLayout;
    fichero->addWidget(txtFichero, 1);
    fichero->addWidget(cmdFichero);
    m->addLayout(fichero);
    auto* marcas = new QHBoxLayout;
    marcas->addWidget(chkReemplazar);
    marcas->addWidget(chkArrendados);
    marcas->addStretch(1);
    m->addLayout(marcas);
    auto* botones = new QHBoxLayout;
    botones->addWidget(barTrabajando, 1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar0);
    botones->addWidget(cmdCerrar);
    auto* p = new QVBoxLayout(vsePrecarga);
    p->setContentsMargins(0, 0, 0, 0);
    p->addWidget(lblSeleccion);
    p->addWidget(jgrAddDerechos, 1);
    auto* botonesPrecarga = new QHBoxLayout;
    botonesPrecarga->addStretch(1);
    botonesPrecarga->addWidget(cmdAnadir);
    botonesPrecarga->addWidget(cmdCancelar1);
    p->addLayout(botonesPrecarga);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(marco);
    layout->addLayout(botones);
    layout->addWidget(vsePrecarga, 1);
    vsePrecarga->hide();
    resize(600, kAltoNormal);

    // Leased entitlements can be chosen only with the database source. The signal is connected
    // after setChecked(true), which is harmless because the check box starts out enabled.
    connect(optBaseDatos, &QRadioButton::toggled, chkArrendados, &QCheckBox::setEnabled);
    connect(cmdFichero, &QToolButton::clicked, this, &frmDatosDerechos::BuscarFichero);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmDatosDerechos::Aceptar);
    // Cancel and Close differ only in the result code; both reach done(), which clears the staged
    // rows if the picking panel is open.
    connect(cmdCancelar0, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAnadir, &QPushButton::clicked, this, &frmDatosDerechos::Anadir);
    connect(cmdCancelar1, &QPushButton::clicked, this, &frmDatosDerechos::CancelarSeleccion);
}

int frmDatosDerechos::exec()
{
    // The form is set up only the first time, so the same object can be shown again.
    if (!iniciado_) {
        Funciones::InicializaFormulario(this, true);
        iniciado_ = true;
    }
    return QDialog::exec();
}

// The panel has to be tested before QDialog::done(), because a child of a hidden window no longer
// counts as visible. After Anadir() or CancelarSeleccion() the panel is already hidden and nothing
// is deleted here.
void frmDatosDerechos::done(int result)
{
    // Staged entitlements left unpicked go with the window.
    if (vsePrecarga->isVisible() && jgrAddDerechos->rowCount() > 0 && oDatos) {
        // A failed delete is reported, but the window closes all the same.
        if (Error e = DatosDerechos::BorrarPrecarga(*oDatos, CifNif); e && prompter)
            prompter->reportError(e.at(objectName(), QStringLiteral("Form_Unload")));
    }
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}

bool frmDatosDerechos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtFichero && Funciones::EsTeclaBusqueda(event)) {
        BuscarFichero();
        // The key is used up here and does not reach the line edit.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmDatosDerechos::BuscarFichero()
{
    // Starts in the user's folder if it is set and still exists, otherwise in the program's own.
    const QString inicio = !carpetaDerechos.isEmpty() && QDir(carpetaDerechos).exists()
                               ? carpetaDerechos
                               : QCoreApplication::applicationDirPath();
    const bool base = optBaseDatos->isChecked();
    // The file name carries the applicant's CifNif and the last two digits of the campaign, padded
    // with a zero: a campaign of 2005 gives 2005 % 100 = 5 and then "05", so the filter asks for
    // DPU, the CifNif and 05.txt. Both values go in through a single arg() call, so a percent sign
    // in the first could not be taken for a placeholder.
    const QString filtro =
        base ? QStringLiteral("Bases de datos (*.mdb)")
             : QStringLiteral("Fichero de Derechos (DPU%1%2.txt)")
                   .arg(CifNif, QString::number(Product::kCampana % 100).rightJustified(2, QLatin1Char('0')));
    const QString titulo =
        base ? QStringLiteral("Localizar base de datos de derechos") : QStringLiteral("Localizar fichero de Derechos");
    const QString elegido = QFileDialog::getOpenFileName(this, titulo, inicio, filtro);
    // An empty name means the user cancelled, and the earlier path is kept. The field shows native
    // separators; Aceptar() turns them back.
    if (!elegido.isEmpty()) txtFichero->setText(QDir::toNativeSeparators(elegido));
}

void frmDatosDerechos::muestraSeleccion(bool visible)
{
    vsePrecarga->setVisible(visible);
    resize(width(), visible ? kAltoSeleccion : kAltoNormal);
}

// Each row becomes five cells: columns 0 to 3 as text, then a 0 that Anadir() reads as not ticked.
// Nothing is therefore picked until the user ticks it.
void frmDatosDerechos::cargaSeleccion(const RowList& derechos)
{
    QList<QVariantList> filas;
    for (int r = 0; r < derechos.rowCount(); ++r) {
        QVariantList fila;
        for (int c = 0; c < kColumnaMarca; ++c) fila.append(derechos.value(r, c).toString());
        fila.append(0);
        filas.append(fila);
    }
    derechos_->setRows(filas);
    // The column order (and widths) the user left.
    Funciones::ConfiguraJanusGridEx(jgrAddDerechos, true);
}

// Runs the import and decides the next state of the window. When picking is needed it returns
// early, leaving the rest to Anadir() or CancelarSeleccion().
void frmDatosDerechos::Aceptar()
{
    if (!oDatos || !prompter) return;
    ProgressBarSink progreso(barTrabajando);
    DatosDerechos::Seleccion seleccion;
    const bool base = optBaseDatos->isChecked();
    // With a file, the button stays off during the import and also while the user is picking, so a
    // second import cannot be started from it over the staged rows.
    if (!base) {
        cmdAceptar->setEnabled(false);
        lblSeleccion->clear();
    }
    const DatosDerechos::Resultado r = DatosDerechos::Aceptar(
        *oDatos, CifNif, base ? DatosDerechos::Origen::BaseDatos : DatosDerechos::Origen::Fichero,
        QDir::fromNativeSeparators(txtFichero->text()), chkReemplazar->isChecked(), chkArrendados->isChecked(),
        *prompter, progreso, seleccion);
    // Puts the bar back to idle before any outcome is handled, since some of the cases below
    // return.
    barTrabajando->setValue(0);
    barTrabajando->setFormat(QString());
    switch (r) {
    case DatosDerechos::Resultado::Seleccion:
        lblSeleccion->setText(seleccion.texto);
        cargaSeleccion(seleccion.derechos);
        muestraSeleccion(true);
        // Skips the line that enables cmdAceptar again; the two ways out of the picking do that.
        return;
    // The window stays open with the cursor in the path, ready for another file.
    case DatosDerechos::Resultado::RevisarFichero: txtFichero->setFocus(); break;
    case DatosDerechos::Resultado::Fallo: accept(); return;
    default: break;
    }
    cmdAceptar->setEnabled(true);
}

void frmDatosDerechos::Anadir()
{
    if (!oDatos || !prompter) return;
    QStringList marcados;
    // Ticks and identifiers are read from the editor's rows and not from the grid's display, so
    // the fixed column numbers hold even if the user has moved the columns.
    for (int r = 0; r < derechos_->rowCount(); ++r)
        if (derechos_->value(r, kColumnaMarca).toBool()) marcados << derechos_->value(r, kColumnaId).toString();
    const bool hecho = DatosDerechos::AnadirDerechos(*oDatos, CifNif, marcados, chkReemplazar->isChecked(), *prompter);
    // If nothing was added, the panel stays open with its ticks for another try.
    if (!hecho) return;
    derechos_->setRows({});
    cmdAceptar->setEnabled(true);
    muestraSeleccion(false);
}

// Gives up the picking but not the dialog: the staged rows are deleted, the window shrinks back
// and another import can be started. A failed delete is reported and the list is emptied anyway.
void frmDatosDerechos::CancelarSeleccion()
{
    muestraSeleccion(false);
    cmdAceptar->setEnabled(true);
    if (oDatos) {
        if (Error e = DatosDerechos::BorrarPrecarga(*oDatos, CifNif); e && prompter)
            prompter->reportError(e.at(objectName(), QStringLiteral("cmdCancelar_Click")));
    }
    derechos_->setRows({});
    if (parentWidget()) parentWidget()->update();
}
