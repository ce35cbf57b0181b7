/*
 * Shows the progress of an operation that runs in the window's own thread, so clicks are taken
 * only when events are pumped. The operation drives it through setRange, setValue and setText;
 * setText and cancelar run the pending events. A cancel only raises bCancelado, which the
 * operation must poll; nothing here stops the work. Escape and the clerk's close request become
 * cancels, while the program's own close goes through.
 */
#include "shell/ui/frmTrabajando.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
bool& sinDecoracion()
{
    static bool on = false;
    return on;
}
}  // namespace

// Reaches only windows built afterwards, as the constructor reads the flag once.
void frmTrabajando::setSinDecoracion(bool on) { sinDecoracion() = on; }

frmTrabajando::frmTrabajando(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTrabajando"));
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    auto* decoration = new QLabel(this);
    decoration->setObjectName(QStringLiteral("imgTrabajando"));
    decoration->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    decoration->setVisible(!sinDecoracion());

    auto* fixed = new QLabel(QStringLiteral("Procesando información. Espere, por favor"), this);
    fixed->setObjectName(QStringLiteral("lblEspere"));
    QFont bold = fixed->font();
    bold.setBold(true);
    fixed->setFont(bold);
    lblTrabajando = new QLabel(this);
    lblTrabajando->setObjectName(QStringLiteral("lblTrabajando"));
    lblTrabajando->setMinimumWidth(360);
    barTrabajando = new QProgressBar(this);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    barTrabajando->setRange(0, 100);
    barTrabajando->setValue(0);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // Enter does not press a button that is not auto-default, so a stray one cannot cancel the
    // operation.
    cmdCancelar->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(decoration);
    auto* texts = new QVBoxLayout;
    texts->addWidget(fixed);
    texts->addWidget(lblTrabajando);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(barTrabajando);
    layout->addLayout(buttons);

    connect(cmdCancelar, &QPushButton::clicked, this, &frmTrabajando::cancelar);
}

void frmTrabajando::cancelar()
{
    bCancelado = true;
    cmdCancelar->setText(QStringLiteral("Cancelando..."));
    // Marks the request as made: reject() tests this, so a second Escape does nothing.
    cmdCancelar->setEnabled(false);
    QApplication::processEvents();
}

void frmTrabajando::setRange(int minimum, int maximum) { barTrabajando->setRange(minimum, maximum); }

void frmTrabajando::setValue(int value) { barTrabajando->setValue(value); }

void frmTrabajando::setText(const QString& text)
{
    lblTrabajando->setText(text);
    QApplication::processEvents();
}

void frmTrabajando::reject()
{
    // Escape: the operation goes on and the window with it, which only its end takes away; the clerk may only ask it
    // to stop, where it can.
    if (cmdCancelar->isEnabled()) cancelar();
}

void frmTrabajando::closeEvent(QCloseEvent* event)
{
    // The clerk's close request (the title bar, the window manager's keys) is an Escape; the program's own close
    // goes on.
    if (event->spontaneous()) {
        event->ignore();
        reject();
        return;
    }
    // Ends on a full bar even if the last step reported less, say 97 of 100.
    barTrabajando->setValue(barTrabajando->maximum());
    // QDialog's handler would call reject(), which here leaves the window visible, and would then
    // ignore the event; QWidget's lets it close.
    QWidget::closeEvent(event);
}

void frmTrabajando::hideEvent(QHideEvent* event)
{
    // Covers a hide() without a close, where closeEvent() does not run.
    barTrabajando->setValue(barTrabajando->maximum());
    QDialog::hideEvent(event);
}
