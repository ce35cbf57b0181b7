/*
 * Builds a dialog from top to bottom on one vertical layout. begin creates that layout and the
 * caller passes it on: to body for the stretching middle, then to helpLine and statusBar, which
 * add themselves at the end, so the order of the calls is the order on screen. applicantLine goes
 * into the layout that body returned instead.
 */
#include "shell/ui/window_frame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/ui/formularios.h"

namespace WindowFrame {

QVBoxLayout* begin(QDialog* window, const QString& name, const QString& title, const QSize& size, QMenuBar* menu,
                   QToolBar* toolbar, bool readOnlyLook)
{
    window->setObjectName(name);
    window->setWindowTitle(title);
    window->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    window->setSizeGripEnabled(true);
    window->resize(size);
    // Boxes that only show values look it.
    if (readOnlyLook)
        window->setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"] { background-color: palette(window); }"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the menu may be null; it sits outside the layout's rows, so the toolbar is their first
    // item.
    if (menu) layout->setMenuBar(menu);
    layout->addWidget(toolbar);
    return layout;
}

QVBoxLayout* body(QVBoxLayout* layout, const QMargins& margins)
{
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(margins);
    // The stretch of 1 gives the body the height left over; the rows around it are added with
    // none.
    layout->addLayout(cuerpo, 1);
    return cuerpo;
}

QLabel* applicantLine(QWidget* window, QVBoxLayout* body)
{
    auto* line = new QLabel(window);
    line->setObjectName(QStringLiteral("lblSolicitante"));
    QFont negrita = line->font();
    negrita.setBold(true);
    line->setFont(negrita);
    body->addWidget(line);
    return line;
}

QLabel* helpLine(QWidget* window, QVBoxLayout* layout, int lines, int margin)
{
    auto* line = new QLabel(window);
    line->setObjectName(QStringLiteral("lblMensajes"));
    line->setFrameShape(QFrame::StyledPanel);
    line->setFrameShadow(QFrame::Sunken);
    // With a line spacing of 16, two lines give 2 * 16 + 8 = 40 pixels.
    line->setMinimumHeight(line->fontMetrics().lineSpacing() * lines + 8);
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(margin, 0, margin, 2);
    row->addWidget(line);
    layout->addLayout(row);
    return line;
}

QStatusBar* statusBar(QWidget* window, QVBoxLayout* layout, const QString& name)
{
    auto* bar = new QStatusBar(window);
    bar->setObjectName(name);
    // The window's size grip, drawn over the bar's corner, would cover the user's name: the bar carries it beside.
    auto* dialog = qobject_cast<QDialog*>(window);
    // Read before the dialog's grip is turned off, or the bar would never get one.
    const bool grip = dialog && dialog->isSizeGripEnabled();
    if (grip) dialog->setSizeGripEnabled(false);
    bar->setSizeGripEnabled(grip);
    layout->addWidget(bar);
    Funciones::MuestraMensajeBarraEstado(bar, QString());
    return bar;
}

}  // namespace WindowFrame
