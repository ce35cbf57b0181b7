#include <QApplication>

#include "shell/product.h"
#include "shell/quit_signals.h"
#include "shell/ui/frmPrincipal.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Product::name());
    QApplication::setOrganizationName(Product::name());
    QApplication::setApplicationVersion(Product::versionText());

    QuitOnSignals signals;
    frmPrincipal window;
    QObject::connect(&signals, &QuitOnSignals::quitRequested, &window, &QWidget::close);
    window.show();
    return app.exec();
}
