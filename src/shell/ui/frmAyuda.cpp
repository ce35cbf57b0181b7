/*
 * Shows the built-in help pages in a window of its own, whose caption is taken from the title of
 * the page loaded. MuestraContenido() may be called again while the window is open: it returns to
 * the contents page and brings the window forward.
 */
#include "shell/ui/frmAyuda.h"

#include <QCloseEvent>
#include <QSettings>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/ui/formularios.h"
#include "shell/ui/iconos.h"

frmAyuda::frmAyuda(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAyuda"));
    setWindowIcon(Iconos::programa());
    resize(760, 560);
    txtAyuda = new QTextBrowser(this);
    txtAyuda->setObjectName(QStringLiteral("txtAyuda"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtAyuda);
    // The caption follows the page shown.
    connect(txtAyuda, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(txtAyuda->documentTitle()); });
    Funciones::InicializaFormulario(this, !QSettings().childGroups().contains(objectName()));
}

QUrl frmAyuda::contenido() { return QUrl(QStringLiteral("qrc:/surcano/help/index.html")); }

void frmAyuda::MuestraContenido()
{
    txtAyuda->setSource(contenido());
    show();
    // show() alone does not bring forward a window already open behind others.
    raise();
    activateWindow();
}

void frmAyuda::closeEvent(QCloseEvent* event)
{
    // A plain QWidget has no done(), so the position is stored on the close event.
    Funciones::GuardaPosicionFormulario(this);
    event->accept();
}
