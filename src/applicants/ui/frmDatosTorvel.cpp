/*
 * Dialog that imports an applicant's data from a Torvel text file, or from other regions through a
 * separate button. It gathers the path and the replace option, and the DatosTorvel functions do
 * the work, asking and reporting through prompter. The caller must set CifNif, oDatos and prompter
 * before exec(); without the last two both import buttons do nothing. An import that fails
 * outright closes the window, while other results leave it open.
 */
#include "applicants/ui/frmDatosTorvel.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "applicants/datos_torvel.h"
#include "shell/ui/progress_bar.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"
#include "shell/ui/formularios.h"

frmDatosTorvel::frmDatosTorvel(QWidget* parent) : QDialog(parent)
{
    setObjectName(DatosTorvel::kVentana);
    setWindowTitle(QStringLiteral("Obtener datos de Torvel"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    vseOrigen = new QGroupBox(QStringLiteral(" Fichero de programa Quelvo   "), this);
    vseOrigen->setObjectName(QStringLiteral("vseOrigen"));
    txtFichero = new QLineEdit(vseOrigen);
    txtFichero->setObjectName(QStringLiteral("txtFichero"));
    txtFichero->setToolTip(QStringLiteral("Indicar la ruta del archivo de crotales obtenido con el programa Quelvo"));
    // Sends the field's events through eventFilter(), where the search key opens the file dialog.
    txtFichero->installEventFilter(this);
    cmdFichero = new QToolButton(vseOrigen);
    cmdFichero->setObjectName(QStringLiteral("cmdFichero"));
    cmdFichero->setText(QStringLiteral("..."));
    auto* fila = new QHBoxLayout(vseOrigen);
    fila->addWidget(txtFichero, 1);
    fila->addWidget(cmdFichero);

    chkReemplazar = new QCheckBox(QStringLiteral("Reemplazar datos existentes"), this);
    chkReemplazar->setObjectName(QStringLiteral("chkReemplazar"));
    barTrabajando = new QProgressBar(this);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    // A range of 0 to 1 keeps the bar empty and still until an import sets its own; 0 to 0 would
    // show Qt's busy animation.
    barTrabajando->setRange(0, 1);
    barTrabajando->setValue(0);
    barTrabajando->setFormat(ProgressBarSink::formatoCuenta());
    barTrabajando->setTextVisible(true);

    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCerrar = new QPushButton(QStringLiteral("Ce&rrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    btnOtrasCCAA = new QPushButton(QStringLiteral("&Importar explotaciones de otras CCAA"), this);
    btnOtrasCCAA->setObjectName(QStringLiteral("btnOtrasCCAA"));
    // Keeps Enter in the path field from pressing a button, which QDialog would otherwise do.
    for (QPushButton* b : {cmdAceptar, cmdCancelar, cmdCerrar, btnOtrasCCAA}) b->setAutoDefault(false);

    auto* botones = new QHBoxLayout;
    botones->addWidget(btnOtrasCCAA);
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    botones->addWidget(cmdCerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vseOrigen);
    layout->addWidget(chkReemplazar);
    layout->addWidget(barTrabajando);
    layout->addLayout(botones);
    resize(560, 200);

    connect(cmdFichero, &QToolButton::clicked, this, &frmDatosTorvel::BuscarFichero);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmDatosTorvel::Aceptar);
    connect(btnOtrasCCAA, &QPushButton::clicked, this, &frmDatosTorvel::OtrasCCAA);
    // Both buttons end in done(), so the window position is stored either way; only the result
    // code differs.
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
}

int frmDatosTorvel::exec()
{
    // Set up once per object, so showing the dialog again skips this step.
    if (!iniciado_) {
        Funciones::InicializaFormulario(this);
        iniciado_ = true;
    }
    return QDialog::exec();
}

void frmDatosTorvel::done(int result)
{
    // Stored while the window is still open, before QDialog::done() hides it.
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}

bool frmDatosTorvel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtFichero && Funciones::EsTeclaBusqueda(event)) {
        BuscarFichero();
        // Returning true stops the key here, so the line edit does not handle it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmDatosTorvel::BuscarFichero()
{
    // A path already in the field is where the dialog opens, and Qt preselects the file if the
    // path names one.
    const QString inicio = txtFichero->text().isEmpty() ? QCoreApplication::applicationDirPath() : txtFichero->text();
    // With a campaign of 2024 the filter reads 2024_, then the CifNif, then anything ending in
    // .txt. The CifNif is put in last, so its text is not searched for placeholders.
    const QString filtro = QStringLiteral("Fichero de TORVEL (%1_%2*.txt)").arg(Product::kCampana).arg(CifNif);
    const QString elegido =
        QFileDialog::getOpenFileName(this, QStringLiteral("Localizar fichero de TORVEL"), inicio, filtro);
    // Cancelling returns an empty name and leaves the field as it was.
    if (!elegido.isEmpty()) txtFichero->setText(QDir::toNativeSeparators(elegido));
}

void frmDatosTorvel::Aceptar()
{
    if (!oDatos || !prompter) return;
    // Passed to the import by reference, so it has to live until the call returns.
    ProgressBarSink progreso(barTrabajando);
    const DatosTorvel::Resultado r =
        DatosTorvel::Aceptar(*oDatos, CifNif, QDir::fromNativeSeparators(txtFichero->text()),
                             chkReemplazar->isChecked(), *prompter, progreso);
    // The path needs correcting: the cursor goes back to it and the window stays open.
    if (r == DatosTorvel::Resultado::RevisarFichero) txtFichero->setFocus();
    if (r == DatosTorvel::Resultado::Fallo) accept();
}

// Uses neither the path nor the replace option: this import gets only the database, the applicant
// and the prompter.
void frmDatosTorvel::OtrasCCAA()
{
    if (!oDatos || !prompter) return;
    const DatosTorvel::Resultado r = DatosTorvel::ImportarOtrasCCAA(*oDatos, CifNif, *prompter);
    // As in Aceptar(), a failure closes the window, and it does so with the accepted result code.
    if (r == DatosTorvel::Resultado::Fallo) accept();
}
