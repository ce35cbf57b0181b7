#pragma once

#include <QString>
#include <QTemporaryDir>

class UnidadPequena;

// A test's small drive as the office reaches it: mounted again at a folder of its own, from which it can go away in
// the middle of a run (as a stick pulled out or a network share lost: the place it was mounted at stays, empty, and
// the files the program holds open of it still take writes) and come back later with what it held then. Where the
// drive is not mounted, or mounting it again is refused, `motivo` says why and the test skips with it.
class UnidadPerdida {
public:
    explicit UnidadPerdida(const UnidadPequena& unidad);
    ~UnidadPerdida();
    UnidadPerdida(const UnidadPerdida&) = delete;
    UnidadPerdida& operator=(const UnidadPerdida&) = delete;

    bool montada() const { return montada_; }
    const QString& motivo() const { return motivo_; }
    // The drive's root as the office reaches it.
    QString carpeta() const { return punto_.path(); }

    // The drive gone at once, whatever of it is open.
    bool pierde();
    // The drive back where it was, with what it holds.
    bool vuelve();

private:
    QString origen_;
    QTemporaryDir punto_;
    bool montada_ = false;
    QString motivo_;
};
