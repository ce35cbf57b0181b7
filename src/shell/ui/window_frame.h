#pragma once

#include <QMargins>
#include <QSize>
#include <QString>

class QDialog;
class QLabel;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QVBoxLayout;
class QWidget;

// The frame the maintenance windows (applicants, applications, users, workstations) are built in: the menu bar and
// toolbar on top, the body, then the help line and the status bar.
namespace WindowFrame {

// The window's name, title, frame buttons (maximize, no help button), size grip and design size, read-only boxes
// drawn as the window's background when asked; its layout, without margins, holding the menu bar (when there is
// one) and the toolbar.
QVBoxLayout* begin(QDialog* window, const QString& name, const QString& title, const QSize& size, QMenuBar* menu,
                   QToolBar* toolbar, bool readOnlyLook = true);
// The body: a layout with these margins, taking the free height.
QVBoxLayout* body(QVBoxLayout* layout, const QMargins& margins);
// The bold line lblSolicitante that names the applicant the window shows, at the top of its body.
QLabel* applicantLine(QWidget* window, QVBoxLayout* body);
// The help line lblMensajes, sunken, `lines` lines of text high, with this side margin.
QLabel* helpLine(QWidget* window, QVBoxLayout* layout, int lines, int margin);
// The status bar under it, its first part showing " Preparado"; a dialog's size grip moves into the bar, beside the
// user's name rather than over it.
QStatusBar* statusBar(QWidget* window, QVBoxLayout* layout, const QString& name);

}  // namespace WindowFrame
