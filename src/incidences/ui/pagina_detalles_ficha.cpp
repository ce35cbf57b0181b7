/*
 * Shows two free texts and a registration date for editing and reports changes through the signal
 * cambiado, true for the date and false for the texts. It saves nothing itself, and it keeps quiet
 * about changed texts while estado_.reacciones is set. An event filter on the three controls
 * blocks the Enter keys in the texts and checks the date when it loses the focus.
 */
#include "incidences/ui/pagina_detalles_ficha.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "incidences/edicion_lineas.h"
#include "incidences/guardar_ficha.h"
#include "incidences/ui/pagina_lineas_ficha.h"
#include "shell/text/interaction.h"

using namespace Incidencias;

// Both references are kept, not copied, so the prompter and the state must outlive the page.
PaginaDetallesFicha::PaginaDetallesFicha(Prompter& prompter, const EstadoFicha& estado, QWidget* parent)
    : QWidget(parent), prompter_(prompter), estado_(estado)
{
    auto* l = new QGridLayout(this);
    lblSolicitante = new QLabel(this);
    lblSolicitante->setObjectName(QStringLiteral("lblSolicitante"));
    lblSolicitante->setFrameShape(QFrame::StyledPanel);
    l->addWidget(lblSolicitante, 0, 0, 1, 2);
    txtFicAlega = new QPlainTextEdit(this);
    txtFicAlega->setObjectName(QStringLiteral("txtFicAlega"));
    txtFicAlega->setTabChangesFocus(true);
    txtFicDocAdj = new QPlainTextEdit(this);
    txtFicDocAdj->setObjectName(QStringLiteral("txtFicDocAdj"));
    txtFicDocAdj->setTabChangesFocus(true);
    txtFicFecReg = new QLineEdit(this);
    txtFicFecReg->setObjectName(QStringLiteral("txtFicFecReg"));
    txtFicFecReg->setMaxLength(10);
    txtFicFecReg->setMaximumWidth(110);
    auto etiqueta = [&](const QString& texto, QWidget* buddy, int fila) {
        auto* e = new QLabel(texto, this);
        e->setBuddy(buddy);
        l->addWidget(e, fila, 0, Qt::AlignTop);
        l->addWidget(buddy, fila, 1);
    };
    etiqueta(QStringLiteral("&Alegaciones:"), txtFicAlega, 1);
    etiqueta(QStringLiteral("&Documentación adjunta:"), txtFicDocAdj, 2);
    etiqueta(QStringLiteral("&Fecha de registro:"), txtFicFecReg, 3);
    l->setRowStretch(1, 1);
    l->setRowStretch(2, 1);
    for (QPlainTextEdit* t : {txtFicAlega, txtFicDocAdj})
        connect(t, &QPlainTextEdit::textChanged, this, [this] {
            // textChanged also fires when code sets the text, so the flag is needed here;
            // textEdited below comes from the user's editing alone and needs none.
            if (!estado_.reacciones) Q_EMIT cambiado(false);
        });
    connect(txtFicFecReg, &QLineEdit::textEdited, this, [this] { Q_EMIT cambiado(true); });
    for (QWidget* w :
         {static_cast<QWidget*>(txtFicFecReg), static_cast<QWidget*>(txtFicAlega), static_cast<QWidget*>(txtFicDocAdj)})
        w->installEventFilter(this);
}

bool PaginaDetallesFicha::eventFilter(QObject* objeto, QEvent* evento)
{
    // The texts take no line breaks.
    if ((objeto == txtFicAlega || objeto == txtFicDocAdj) && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Returning true swallows the key before the editor sees it.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) return true;
    }
    // A read-only date is not checked, as the user could not put it right.
    if (objeto == txtFicFecReg && evento->type() == QEvent::FocusOut && !txtFicFecReg->isReadOnly() &&
        !FechaRegistroValida(txtFicFecReg->text())) {
        prompter_.message(kFechaIncorrecta, Icon::Critical);
        // The focus is still moving while this event is handled, so giving it back waits for the
        // next turn of the event loop. With the field as context, the call is dropped if the field
        // is destroyed first.
        QTimer::singleShot(0, txtFicFecReg, [this] { txtFicFecReg->setFocus(); });
    }
    return QWidget::eventFilter(objeto, evento);
}
