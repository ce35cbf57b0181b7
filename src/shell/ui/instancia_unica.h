#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace Funciones {
// Restores and raises the top-level window with that title (letter case ignored), if there is one.
void ActivaInstanciaAnterior(const QString& titulo);
}  // namespace Funciones

// One running program per user: the first instance listens under a name of the user's own; a later one tells it to
// show itself and ends.
class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    // The name defaults to one made of the product and the user.
    explicit InstanciaUnica(QString nombre = {}, QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // True when another instance listens: it has been asked to show its window. Otherwise this one listens from
    // now on.
    bool otraInstancia();

    static QString nombrePorDefecto();

Q_SIGNALS:
    // Another instance asked this one to show itself.
    void activar();

private:
    bool avisaALaOtra();

    QString nombre_;
    QLocalServer* servidor_ = nullptr;
};
