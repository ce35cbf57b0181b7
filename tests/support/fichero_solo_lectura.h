#pragma once

#include <QString>

// A file this process may read but not write, for as long as the object lives, as a file of another account is to a
// clerk: its write permissions taken away or, for the superuser, who may write any file, the file mounted read-only
// over itself (in the test process's own mounts). Where that mount is refused, `motivo` says why and the test skips:
//
//   FicheroSoloLectura soloLectura(ruta);
//   if (!soloLectura.hecho()) GTEST_SKIP() << soloLectura.motivo().toStdString();
class FicheroSoloLectura {
public:
    explicit FicheroSoloLectura(const QString& ruta);
    ~FicheroSoloLectura();
    FicheroSoloLectura(const FicheroSoloLectura&) = delete;
    FicheroSoloLectura& operator=(const FicheroSoloLectura&) = delete;

    bool hecho() const { return hecho_; }
    const QString& motivo() const { return motivo_; }
    // Writable again, as the clerk's permission given.
    void quita();

private:
    QString ruta_;
    bool hecho_ = false;
    bool montado_ = false;
    QString motivo_;
};
