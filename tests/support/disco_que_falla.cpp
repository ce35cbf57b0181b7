/*
 * Puts a SQLite file system over the default one and, on command, makes the input and output of
 * its files fail. The constructor registers gDisco as the default, so a database opened afterwards
 * goes through abre, which gives SQLite kMetodos and keeps the system's own file behind it. Calls
 * then reach that file through real(), but reading, writing, truncating, syncing and asking the
 * size look at gFalla first. The state belongs to the whole process, so open files stay usable
 * after the object is gone.
 */
#include "support/disco_que_falla.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// SQLite keeps pointers to the file system and to the files' methods for as long as a file opened through them is
// open, which may outlive the object: both live for the process, and only the default changes.
std::atomic<bool> gFalla{false};
std::atomic<int> gFallos{0};
sqlite3_vfs* gSistema = nullptr;  // the default file system it stands over
sqlite3_vfs gDisco;

// A file of the system's, behind one of ours.
struct Fichero {
    // Must come first: SQLite holds a pointer to this member, and real() casts it back to the
    // whole Fichero.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<Fichero*>(f)->real; }

int rehusa(int codigo)
{
    ++gFallos;
    return codigo;
}

int cierra(sqlite3_file* f)
{
    sqlite3_file* r = real(f);
    // Closing does not look at gFalla, so the system's handle is released even while the drive
    // fails.
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    r->pMethods = nullptr;
    return rc;
}
int lee(sqlite3_file* f, void* b, int n, sqlite3_int64 en)
{
    if (gFalla) return rehusa(SQLITE_IOERR_READ);
    return real(f)->pMethods->xRead(real(f), b, n, en);
}
int escribe(sqlite3_file* f, const void* b, int n, sqlite3_int64 en)
{
    if (gFalla) return rehusa(SQLITE_IOERR_WRITE);
    return real(f)->pMethods->xWrite(real(f), b, n, en);
}
int trunca(sqlite3_file* f, sqlite3_int64 n)
{
    if (gFalla) return rehusa(SQLITE_IOERR_TRUNCATE);
    return real(f)->pMethods->xTruncate(real(f), n);
}
int sincroniza(sqlite3_file* f, int flags)
{
    if (gFalla) return rehusa(SQLITE_IOERR_FSYNC);
    return real(f)->pMethods->xSync(real(f), flags);
}
int tamano(sqlite3_file* f, sqlite3_int64* n)
{
    if (gFalla) return rehusa(SQLITE_IOERR_FSTAT);
    return real(f)->pMethods->xFileSize(real(f), n);
}
// Locks, file controls and shared memory pass through while the drive fails and are not counted,
// so a connection can still give up its locks.
int bloquea(sqlite3_file* f, int n) { return real(f)->pMethods->xLock(real(f), n); }
int desbloquea(sqlite3_file* f, int n) { return real(f)->pMethods->xUnlock(real(f), n); }
int reservado(sqlite3_file* f, int* n) { return real(f)->pMethods->xCheckReservedLock(real(f), n); }
int control(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int sector(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int caracteristicas(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int shmMap(sqlite3_file* f, int i, int n, int e, void volatile** p)
{
    return real(f)->pMethods->xShmMap(real(f), i, n, e, p);
}
int shmLock(sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int shmUnmap(sqlite3_file* f, int b) { return real(f)->pMethods->xShmUnmap(real(f), b); }
// Reads through memory maps would pass over the failure: none is offered.
int fetch(sqlite3_file*, sqlite3_int64, int, void** p)
{
    *p = nullptr;
    // Success with a null pointer tells SQLite that there is no map; it then reads through xRead,
    // where gFalla is looked at.
    return SQLITE_OK;
}
int unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// clang-format off
const sqlite3_io_methods kMetodos = {
    3, cierra, lee, escribe, trunca, sincroniza, tamano, bloquea, desbloquea, reservado, control, sector,
    caracteristicas, shmMap, shmLock, shmBarrier, shmUnmap, fetch, unfetch,
};
// clang-format on

int abre(sqlite3_vfs*, sqlite3_filename nombre, sqlite3_file* f, int flags, int* salida)
{
    auto* mio = reinterpret_cast<Fichero*>(f);
    // SQLite hands over szOsFile bytes: the Fichero first, then room for the system's file, which
    // starts at byte 16 when pointers take 8 bytes.
    mio->real = reinterpret_cast<sqlite3_file*>(mio + 1);
    // Zeroed so that pMethods reads as null if the system's open returns without setting it.
    std::memset(mio->real, 0, size_t(gSistema->szOsFile));
    const int rc = gSistema->xOpen(gSistema, nombre, mio->real, flags, salida);
    // Whatever the system's open gave methods to, SQLite closes through ours, even when the open failed.
    f->pMethods = mio->real->pMethods ? &kMetodos : nullptr;
    return rc;
}
// Like abre, these do not look at gFalla: files can still be opened, deleted and looked for while
// reads and writes fail. Each passes gSistema on, since a file system may keep private data in its
// own structure.
int borra(sqlite3_vfs*, const char* n, int s) { return gSistema->xDelete(gSistema, n, s); }
int accede(sqlite3_vfs*, const char* n, int fl, int* r) { return gSistema->xAccess(gSistema, n, fl, r); }
int completa(sqlite3_vfs*, const char* n, int t, char* s) { return gSistema->xFullPathname(gSistema, n, t, s); }
void* abreBiblioteca(sqlite3_vfs*, const char* n) { return gSistema->xDlOpen(gSistema, n); }
void errorBiblioteca(sqlite3_vfs*, int n, char* s) { gSistema->xDlError(gSistema, n, s); }
void (*simbolo(sqlite3_vfs*, void* p, const char* s))(void) { return gSistema->xDlSym(gSistema, p, s); }
void cierraBiblioteca(sqlite3_vfs*, void* p) { gSistema->xDlClose(gSistema, p); }
int azar(sqlite3_vfs*, int n, char* s) { return gSistema->xRandomness(gSistema, n, s); }
int duerme(sqlite3_vfs*, int n) { return gSistema->xSleep(gSistema, n); }
int hora(sqlite3_vfs*, double* t) { return gSistema->xCurrentTime(gSistema, t); }
int ultimoError(sqlite3_vfs*, int n, char* s) { return gSistema->xGetLastError(gSistema, n, s); }
int horaEntera(sqlite3_vfs*, sqlite3_int64* t) { return gSistema->xCurrentTimeInt64(gSistema, t); }

}  // namespace

DiscoQueFalla::DiscoQueFalla()
{
    // Filled once: files opened under an earlier object still use gDisco, and gSistema has to be
    // taken while the system's drive is the default.
    if (!gSistema) {
        gSistema = sqlite3_vfs_find(nullptr);
        gDisco = {};
        // Version 2 takes in xCurrentTimeInt64 but not the system call methods of version 3, which
        // are not set here.
        gDisco.iVersion = 2;
        gDisco.szOsFile = int(sizeof(Fichero)) + gSistema->szOsFile;
        gDisco.mxPathname = gSistema->mxPathname;
        gDisco.zName = "disco_que_falla";
        gDisco.xOpen = abre;
        gDisco.xDelete = borra;
        gDisco.xAccess = accede;
        gDisco.xFullPathname = completa;
        gDisco.xDlOpen = abreBiblioteca;
        gDisco.xDlError = errorBiblioteca;
        gDisco.xDlSym = simbolo;
        gDisco.xDlClose = cierraBiblioteca;
        gDisco.xRandomness = azar;
        gDisco.xSleep = duerme;
        gDisco.xCurrentTime = hora;
        gDisco.xGetLastError = ultimoError;
        gDisco.xCurrentTimeInt64 = horaEntera;
    }
    EXPECT_EQ(sqlite3_vfs_find(nullptr), gSistema) << "another drive that fails is in use";
    gFalla = false;
    gFallos = 0;
    EXPECT_EQ(sqlite3_vfs_register(&gDisco, 1), SQLITE_OK);
}

DiscoQueFalla::~DiscoQueFalla()
{
    // Lifted first so that files still open work again. gDisco stays registered under its name, as
    // those files go on using it; only the default changes.
    gFalla = false;
    sqlite3_vfs_register(gSistema, 1);
}

// Acts at once on files already open, and leaves the count of refusals as it is.
void DiscoQueFalla::falla(bool si) { gFalla = si; }

int DiscoQueFalla::fallos() const { return gFallos; }
