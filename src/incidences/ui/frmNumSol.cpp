/*
 * Asks the user to pick one number out of a list and hands it back through destino_, which is 0
 * after a cancel. The caller fills Solicitante and Solicitudes first; showing the window runs
 * Carga(), which turns them into the text and the combo box. The two button handlers set
 * cerrando_, and reject() and closeEvent() look at that flag to refuse other ways out. frmNumFic
 * is the same dialog with other words passed to the protected constructor.
 */
#include "incidences/ui/frmNumSol.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/text/interaction.h"
#include "shell/ui/formularios.h"
#include "shell/ui/window_prompter.h"

frmNumSol::frmNumSol(Prompter* prompter, QWidget* parent)
    : frmNumSol(prompter, parent, QStringLiteral("frmNumSol"), QStringLiteral("Seleccion de solicitud destino"),
                QStringLiteral("solicitudes"), QStringLiteral("Seleccione un número de solicitud y pulse Asignar"))
{
}

frmNumSol::frmNumSol(Prompter* prompter, QWidget* parent, const QString& nombre, const QString& titulo,
                     const QString& cosas, const QString& seleccione)
    : QDialog(parent), cosas_(cosas), seleccione_(seleccione)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    setObjectName(nombre);
    setWindowTitle(titulo);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Taking the button off the title bar is not enough, since the window system can still ask for
    // a close; closeEvent() deals with that.
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(10);
    lblSolicitante = new QLabel(this);
    lblSolicitante->setObjectName(QStringLiteral("lblSolicitante"));
    lblSolicitante->setWordWrap(true);
    lblSolicitante->setMinimumWidth(380);
    v->addWidget(lblSolicitante);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("&Número:"), this);
    cboSolicitudes = new QComboBox(this);
    cboSolicitudes->setObjectName(QStringLiteral("cboSolicitudes"));
    cboSolicitudes->setMinimumWidth(110);
    etiqueta->setBuddy(cboSolicitudes);
    fila->addWidget(etiqueta);
    fila->addWidget(cboSolicitudes);
    fila->addStretch(1);
    v->addLayout(fila);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cmdAsignar = new QPushButton(QStringLiteral("A&signar"), this);
    cmdAsignar->setObjectName(QStringLiteral("cmdAsignar"));
    cmdAsignar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    botones->addWidget(cmdAsignar);
    botones->addWidget(cmdCancelar);
    v->addLayout(botones);
    connect(cmdAsignar, &QPushButton::clicked, this, [this] { cmdAsignar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

frmNumSol::~frmNumSol() = default;

frmNumFic::frmNumFic(Prompter* prompter, QWidget* parent)
    : frmNumSol(prompter, parent, QStringLiteral("frmNumFic"), QStringLiteral("Seleccion de ficha destino"),
                QStringLiteral("fichas"), QStringLiteral("Seleccione un número de ficha y pulse Asignar"))
{
}

void frmNumSol::showEvent(QShowEvent* event)
{
    // Loading comes before the base call, so the text and the size are settled by then. Each show
    // event loads again and so drops a number already picked.
    Carga();
    QDialog::showEvent(event);
}

void frmNumSol::Carga()
{
    cboSolicitudes->clear();
    // The number goes in twice, as text to read and as item data for cmdAsignar_Click(): 12 shows
    // "12" and carries the integer 12. An empty list leaves nothing to assign, and Cancelar is
    // then the way out.
    for (int n : Solicitudes) cboSolicitudes->addItem(QString::number(n), n);
    // Nothing is chosen until the user picks a number.
    cboSolicitudes->setCurrentIndex(-1);
    // With three numbers and the word "fichas" the second line reads "tiene 3 fichas remesadas."
    lblSolicitante->setText(QStringLiteral("El solicitante ") + Solicitante + QLatin1Char('\n') +
                            QStringLiteral("tiene %1 ").arg(Solicitudes.size()) + cosas_ +
                            QStringLiteral(" remesadas.") + QLatin1Char('\n') +
                            QStringLiteral(" ¿ A cuál de ellas quiere asignar la fecha de entrada ? "));
    adjustSize();
    cboSolicitudes->setFocus();
}

void frmNumSol::cmdAsignar_Click()
{
    if (cboSolicitudes->currentIndex() < 0) {
        prompter_->message(seleccione_, Icon::Warning);
        cboSolicitudes->setFocus();
        return;
    }
    destino_ = cboSolicitudes->currentData().toInt();
    // The flag goes up before accept(), so that a close event or a reject() that follows is let
    // through.
    cerrando_ = true;
    accept();
}

void frmNumSol::cmdCancelar_Click()
{
    prompter_->message(QStringLiteral("Para este solicitante no se importará la fecha de entrada"), Icon::Information);
    destino_ = 0;
    cerrando_ = true;
    QDialog::reject();
}

// Escape and the like do not close it: a number or Cancelar is needed.
void frmNumSol::reject()
{
    if (cerrando_) {
        QDialog::reject();
        return;
    }
    prompter_->message(seleccione_, Icon::Warning);
}

void frmNumSol::closeEvent(QCloseEvent* event)
{
    // The base handler calls reject() on a visible dialog, and the same flag lets that call pass
    // too.
    if (cerrando_) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    prompter_->message(seleccione_, Icon::Warning);
}
