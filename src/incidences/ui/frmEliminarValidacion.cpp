/*
 * Shows the number of the validation to be removed and removes it when the user accepts. The
 * caller supplies the number through LetNumVal, which keeps it both in sNumVal and in the box;
 * btnAceptar_Click passes both to EliminarValidacion and closes the dialog only if that succeeds.
 */
#include "incidences/ui/frmEliminarValidacion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "incidences/validaciones.h"
#include "shell/ui/formularios.h"
#include "shell/ui/window_prompter.h"

using namespace Incidencias;

frmEliminarValidacion::frmEliminarValidacion(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    setObjectName(kVentanaEliminar);
    setWindowTitle(QStringLiteral("Eliminar validación"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Número de validación a eliminar:"), this);
    txtNumVal = new QLineEdit(this);
    txtNumVal->setObjectName(QStringLiteral("txtNumVal"));
    txtNumVal->setMaximumWidth(80);
    txtNumVal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the last validation can go: the box shows it and is not edited.
    txtNumVal->setReadOnly(true);
    etiqueta->setBuddy(txtNumVal);
    fila->addWidget(etiqueta);
    fila->addWidget(txtNumVal);
    fila->addStretch(1);
    layout->addLayout(fila);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setDefault(true);
    btnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(btnAceptar);
    botones->addWidget(btnSalir);
    layout->addLayout(botones);
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    Funciones::InicializaFormulario(this);
}

frmEliminarValidacion::~frmEliminarValidacion() = default;

// Call this before the user can accept. It is the one place that sets the member and the box
// together, so assigning sNumVal directly would leave the box showing another number.
void frmEliminarValidacion::LetNumVal(const QString& numero)
{
    sNumVal = numero;
    txtNumVal->setText(numero);
}

void frmEliminarValidacion::btnAceptar_Click()
{
    // toInt gives 12 for "12" and 0 for text that is empty or not a number. When
    // EliminarValidacion returns false the dialog stays open.
    if (EliminarValidacion(datos_, *prompter_, sNumVal.toInt(), txtNumVal->text())) accept();
}

// Stores the position on acceptance and on cancelling alike, before the base class hides the
// dialog.
void frmEliminarValidacion::done(int r)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(r);
}
