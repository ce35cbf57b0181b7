/*
 * Builds the pieces that small dialogs share: a text-only toolbar, text lines, a help area and
 * check box tips. The widgets made here take the dialog as Qt parent, which deletes them, and
 * carry object names by which they can be found.
 */
#include "declaration/ui/dialogos_parcela.h"
#include "shell/ui/herramientas.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QToolBar>

namespace Declaracion {

QToolBar* BarraDialogo(QWidget* dialogo, const QList<HerramientaDialogo>& herramientas)
{
    auto* barra = new QToolBar(dialogo);
    Toolbar::teclas(barra);
    // Cuts the first three letters, so frmASR gives tlbASR. The dialog needs its object name
    // before this call.
    barra->setObjectName(QStringLiteral("tlb") + dialogo->objectName().mid(3));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const HerramientaDialogo& h : herramientas) {
        QAction* a = barra->addAction(QString::fromUtf8(h.texto));
        a->setObjectName(QString::fromLatin1(h.id));
    }
    return barra;
}

// Gives null when no action of the bar has that identifier.
QAction* AccionDialogo(const QToolBar* barra, const QString& id) { return barra->findChild<QAction*>(id); }

QLabel* LineaTexto(QWidget* dialogo, const QString& nombre)
{
    auto* linea = new QLabel(dialogo);
    linea->setObjectName(nombre);
    linea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return linea;
}

QLabel* LineaMensajes(QWidget* dialogo)
{
    auto* linea = new QLabel(dialogo);
    linea->setObjectName(QStringLiteral("lblMensajes"));
    linea->setFrameShape(QFrame::StyledPanel);
    linea->setFrameShadow(QFrame::Sunken);
    linea->setWordWrap(true);
    // Two lines of text plus 6 pixels; the fixed height keeps a long help text from moving the
    // rest of the dialog.
    linea->setFixedHeight(linea->fontMetrics().lineSpacing() * 2 + 6);
    linea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return linea;
}

void AyudaCasilla(QCheckBox* casilla, const QString& ayuda)
{
    // The help line puts a blank before the text.
    casilla->setToolTip(ayuda.startsWith(QLatin1Char(' ')) ? ayuda.mid(1) : ayuda);
}

}  // namespace Declaracion
