/*
 * Builds the common part of the dialogs that ask for a diagnostic file. Construction goes in two
 * steps: this constructor lays out the file row, the derived class adds its own rows to filas_,
 * and then it must call termina, which creates the buttons below them. Until termina has run,
 * cmdAceptar and cmdCancelar are null.
 */
#include "incidences/ui/dialogo_diagnostico.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "incidences/ui/botones_dialogo.h"
#include "shell/text/interaction.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"

DialogoDiagnostico::DialogoDiagnostico(Prompter* prompter, QWidget* parent, const QString& nombre,
                                       const QString& rotulo, const QString& ayudaFichero)
    : QDialog(parent)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    eligeFichero = [this](const QString& titulo, const QString& filtro, const QString& inicio) {
        return QFileDialog::getOpenFileName(this, titulo, inicio, filtro);
    };
    setObjectName(nombre);
    setWindowTitle(rotulo);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    layout_ = new QVBoxLayout(this);
    filas_ = new QFormLayout;
    txtFichero = new CampoRuta(QStringLiteral("txtFichero"), 255, this);
    txtFichero->setMinimumWidth(420);
    txtFichero->edit()->setToolTip(ayudaFichero);
    txtFichero->compruebaAlSalir(prompter_, false);
    filas_->addRow(QStringLiteral("Fichero:"), txtFichero);
    layout_->addLayout(filas_);
}

DialogoDiagnostico::~DialogoDiagnostico() = default;

QString DialogoDiagnostico::GetFichero() const { return txtFichero->text(); }

void DialogoDiagnostico::termina()
{
    layout_->addLayout(Incidencias::BotonesAceptarCancelar(this, cmdAceptar, cmdCancelar));
    // The lambda makes a virtual call at the moment of the click, so it reaches the derived
    // window's cmdAceptar_Click.
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    WindowFrame::helpLine(this, layout_, 1, 0);
    adjustSize();
    Funciones::InicializaFormulario(this);
}

// Accepting and rejecting both end here, so the position is saved once for either, while the
// window is still in place.
void DialogoDiagnostico::done(int r)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(r);
}
