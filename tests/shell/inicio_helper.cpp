// The process the start-up benchmark times: the program's start-up with the log-on window answered, ending as soon
// as the main window is up. Settings come from the environment, as the program's do.
//   inicio_helper <instance name> <user name> <password>
//   inicio_helper --vacio      only makes the application object (the baseline)
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "shell/session/funciones_bd.h"
#include "shell/session/inicio.h"
#include "shell/text/product.h"
#include "shell/ui/frmLogon.h"
#include "shell/ui/ventanas_inicio.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Product::name());
    QApplication::setOrganizationName(Product::name());
    const QStringList args = QApplication::arguments();
    if (args.size() == 2 && args[1] == QLatin1String("--vacio")) return 0;
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: inicio_helper <instance name> <user name> <password> | --vacio\n");
        return 2;
    }

    // The user's part: the log-on window is filled and accepted as soon as it is up.
    QTimer usuario;
    QObject::connect(&usuario, &QTimer::timeout, [&] {
        auto* logon = qobject_cast<frmLogon*>(QApplication::activeModalWidget());
        if (!logon) return;
        usuario.stop();
        QTimer::singleShot(0, logon, [logon, &args] {
            logon->txtUsuario->setText(args[2]);
            logon->txtPassword->setText(args[3]);
            logon->cmdAceptar->click();
        });
    });
    usuario.start(1);

    VentanasInicio ventanas(args[1]);
    if (Funciones::Main(ventanas, QString()) != Funciones::FinInicio::Principal) {
        std::fprintf(stderr, "inicio_helper: start-up did not reach the main window\n");
        return 1;
    }
    QApplication::processEvents();
    Funciones::SalirAplicacion();
}
