#pragma once

#include <QList>
#include <QString>

class QAction;
class QCheckBox;
class QLabel;
class QToolBar;
class QWidget;

// What the small dialogs of a parcel share: a toolbar of text tools and the help line.
namespace Declaracion {

struct HerramientaDialogo {
    const char* id;  // "ID_" identifier, the action's objectName
    const char* texto;
};

// The toolbar, named "tlb" + the dialog's name without "frm"; its actions are found by identifier.
QToolBar* BarraDialogo(QWidget* dialogo, const QList<HerramientaDialogo>& herramientas);
QAction* AccionDialogo(const QToolBar* barra, const QString& id);
// The line at the top that names the parcel (lblTexto), or another line of text named so.
QLabel* LineaTexto(QWidget* dialogo, const QString& nombre = QStringLiteral("lblTexto"));
// The help line (lblMensajes) at the foot of the dialog.
QLabel* LineaMensajes(QWidget* dialogo);
// A check box whose help line shows the text (the texts already begin with a blank).
void AyudaCasilla(QCheckBox* casilla, const QString& ayuda);

}  // namespace Declaracion
