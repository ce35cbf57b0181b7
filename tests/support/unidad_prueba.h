#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

#include "shell/text/error.h"

class cClaseDatosADO;

// A small drive of the test's own: a memory file system of the size asked, mounted at a fresh folder for as long as
// the object lives, so that the program meets a full, read-only or vanished drive as an office's would. The superuser
// mounts it in a mount namespace of the process's own; an ordinary user in a user namespace of its own too, where the
// system allows one (the process must still have a single thread when its first drive is made), keeping his user,
// group and permissions. Where mounting is refused, `motivo` says why and the test skips with it:
//
//   UnidadPequena unidad;
//   if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
//
// A test on a drive goes in a suite whose tests all use one, named "...EnUnidad" (CopiaEnUnidad): a suite all of
// whose tests skip is shown skipped by ctest, and CI counts the drive tests that ran and skipped.
class UnidadPequena {
public:
    explicit UnidadPequena(qint64 bytes = 4 * 1024 * 1024);
    ~UnidadPequena();
    UnidadPequena(const UnidadPequena&) = delete;
    UnidadPequena& operator=(const UnidadPequena&) = delete;

    bool montada() const { return montada_; }
    const QString& motivo() const { return motivo_; }
    // The drive's root folder.
    QString carpeta() const { return dir_.path(); }

    // A file written until the drive takes no more, so that the next write fails with "no space left". Refused, the
    // test failing, when nothing is mounted.
    void llena();
    // The drive remounted read-only (true) or writable again (false). Refused while a file of it is open for
    // writing: made read-only before the program opens what it will fail to write.
    bool soloLectura(bool si);

    // Called by the test programs at the start, before anything may start a thread, once the test flags are read:
    // where a test of a suite named "...EnUnidad" is to run, the process takes its own namespaces now, as a drive
    // would later (an ordinary user's needs the process still to have one thread).
    static void preparaProceso();

private:
    QTemporaryDir dir_;
    bool montada_ = false;
    QString motivo_;
};

// A mount call of a test's own (a drive mounted again elsewhere), made with the right to mount that the test process
// keeps in reserve as an ordinary user; its result.
int ConDerechoAMontar(const std::function<int()>& llamada);

// The data object moved to the database file at ruta (a copy of its own put there), as though the office's database
// had been there from the start: its folder is the database folder. Opened as the program opens it, which on a
// read-only drive gives a connection that cannot write.
Error AbreBaseDatosEn(cClaseDatosADO& datos, const QString& ruta);
