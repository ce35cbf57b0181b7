/*
 * Lets the clerk type or pick where the database is and hands the text to one of two functions,
 * depending on whether a database is open. exec() fills the field, Localiza() may replace its text
 * from the file dialog, and cmdAceptar_Click() turns the answer into staying open, closing
 * accepted, or closing rejected with salir_ raised. A plain cancel is also a rejection, so only
 * salirAplicacion() tells the two apart.
 */
#include "shell/ui/frmUbicacionBD.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/ubicacion_bd.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

frmUbicacionBD::frmUbicacionBD(Funciones::UiSesion& ui, QWidget* parent, Momento momento)
    : QDialog(parent), ui_(ui), momento_(momento)
{
    setObjectName(QStringLiteral("frmUbicacionBD"));
    setWindowTitle(QStringLiteral("Ubicación de la Base de Datos"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* marco = new QGroupBox(QStringLiteral("Base de Datos:"), this);
    txtBaseDatos = new TextField(marco);
    txtBaseDatos->setObjectName(QStringLiteral("txtBaseDatos"));
    // A whole path of the data folder fits.
    txtBaseDatos->setMinimumWidth(txtBaseDatos->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 80);
    Funciones::setTag(txtBaseDatos, QStringLiteral("Base de Datos:"));
    cmdBaseDatos = new QToolButton(marco);
    cmdBaseDatos->setObjectName(QStringLiteral("cmdBaseDatos"));
    cmdBaseDatos->setText(QStringLiteral("..."));
    auto* fila = new QHBoxLayout(marco);
    fila->addWidget(txtBaseDatos, 1);
    fila->addWidget(cmdBaseDatos);

    Funciones::ColocaAceptarCancelar(this, marco, cmdAceptar, cmdCancelar, QStringLiteral("&Aceptar"),
                                     QStringLiteral("&Cancelar"));

    // Held in a member so that it can be replaced after construction; it uses ui_, a reference
    // that must outlive the window.
    eligeArchivo = [this](const QString& carpeta) {
        return ui_.eligeArchivo(QStringLiteral("Localizar ubicación de Base de Datos de Surcano"),
                                QStringLiteral("SQLite3 (*.db3)|*.db3"), carpeta);
    };
    txtBaseDatos->installEventFilter(this);
    connect(cmdBaseDatos, &QToolButton::clicked, this, &frmUbicacionBD::Localiza);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmUbicacionBD::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Each showing fills the field afresh, so text left from a cancelled showing does not come back.
int frmUbicacionBD::exec()
{
    adjustSize();
    Funciones::InicializaFormulario(this);
    // The folder, which is what the field takes: with no database open, the one configured.
    txtBaseDatos->setText(
        Funciones::TextoUbicacionElegida(momento_ == Momento::EnMarcha ? Funciones::sRutaBD : Funciones::DameRutaBD()));
    return QDialog::exec();
}

// accept(), reject() and the title bar's close all end here, so the position is kept whichever way
// the window goes.
void frmUbicacionBD::done(int result)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}

bool frmUbicacionBD::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtBaseDatos && Funciones::EsTeclaBusqueda(event)) {
        Localiza();
        // The key is consumed, so the field does not handle it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmUbicacionBD::Localiza()
{
    const QString carpeta = txtBaseDatos->text().isEmpty() ? QApplication::applicationDirPath() : txtBaseDatos->text();
    const QString archivo = eligeArchivo(carpeta);
    // Closed without a choice: the text stays as it was.
    if (archivo.isEmpty()) return;
    txtBaseDatos->setText(Funciones::TextoUbicacionElegida(archivo));
}

void frmUbicacionBD::cmdAceptar_Click()
{
    const QString campo = txtBaseDatos->text();
    // AlIniciar and AlReabrir both take the second call, with true and false as its last argument.
    switch (momento_ == Momento::EnMarcha
                ? Funciones::AceptaUbicacionBD(ui_, campo)
                : Funciones::AceptaUbicacionSinBD(ui_, campo, momento_ == Momento::AlIniciar)) {
    // The window stays open with the text as typed, ready to be corrected.
    case Funciones::ResultadoUbicacion::Sigue: return;
    case Funciones::ResultadoUbicacion::Salir:
        // Raised before reject(), so whatever reacts to the close already sees it.
        salir_ = true;
        reject();
        return;
    case Funciones::ResultadoUbicacion::Cierra: accept(); return;
    }
}
