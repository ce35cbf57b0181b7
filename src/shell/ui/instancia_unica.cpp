/*
 * Lets a starting program find out, through a local socket, whether another one already listens
 * under the same name. otraInstancia first tries to connect as a client; if that succeeds it sends
 * a short message and the caller can end, otherwise it becomes the server. From then on a message
 * received emits activar, which needs a running event loop.
 */
#include "shell/ui/instancia_unica.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QWidget>

#include "shell/text/product.h"

namespace Funciones {

// Stops at the first match. Hidden windows are passed over, but a minimized one still counts as
// visible and is restored before being raised.
void ActivaInstanciaAnterior(const QString& titulo)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowTitle().compare(titulo, Qt::CaseInsensitive) != 0 || !w->isVisible()) continue;
        if (w->isMinimized()) w->showNormal();
        w->raise();
        w->activateWindow();
        return;
    }
}

}  // namespace Funciones

namespace {
const QByteArray kActivar = QByteArrayLiteral("activar\n");
// Limit in milliseconds of each wait on the socket.
constexpr int kEspera = 1000;
}  // namespace

InstanciaUnica::InstanciaUnica(QString nombre, QObject* parent)
    : QObject(parent), nombre_(nombre.isEmpty() ? nombrePorDefecto() : std::move(nombre))
{
}

InstanciaUnica::~InstanciaUnica()
{
    if (servidor_) servidor_->close();
}

QString InstanciaUnica::nombrePorDefecto()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString usuario = env.value(QStringLiteral("USER"));
    if (usuario.isEmpty()) usuario = env.value(QStringLiteral("USERNAME"));
    // The user's name as a hash, so that any name makes a valid socket name.
    const QByteArray hash = QCryptographicHash::hash(usuario.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    // Half-way cut hash: 16 hexadecimal digits stand for the first 8 bytes of the SHA-1.
    return Product::name().toLower() + QLatin1Char('-') + QString::fromLatin1(hash);
}

bool InstanciaUnica::avisaALaOtra()
{
    QLocalSocket socket;
    socket.connectToServer(nombre_);
    if (!socket.waitForConnected(kEspera)) return false;
    socket.write(kActivar);
    // The socket is local to this method, so the bytes must leave before it is destroyed.
    socket.waitForBytesWritten(kEspera);
    socket.disconnectFromServer();
    return true;
}

bool InstanciaUnica::otraInstancia()
{
    // Already listening: a further call must not connect to its own server and take itself for
    // another instance.
    if (servidor_) return false;
    if (avisaALaOtra()) return true;
    auto* servidor = new QLocalServer(this);
    // Has to be set before listen, which creates the socket with these access rights.
    servidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!servidor->listen(nombre_)) {
        // Started at the same moment as another one, or a name left behind by an instance that died.
        if (avisaALaOtra()) {
            delete servidor;
            return true;
        }
        QLocalServer::removeServer(nombre_);
        servidor->listen(nombre_);
    }
    connect(servidor, &QLocalServer::newConnection, this, [this, servidor] {
        while (QLocalSocket* s = servidor->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().contains(kActivar.trimmed())) Q_EMIT activar();
            });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    servidor_ = servidor;
    return false;
}
