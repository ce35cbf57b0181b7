#pragma once

// The drive of every SQLite file opened while it lives, as the program meets one that goes away for good in the middle
// of a run (a network share lost, a disk failing): once told to fail, each read and write of those files fails with a
// disk I/O error, whatever SQLite holds in memory of them; the connections stay open. It needs no drive of its own,
// and runs wherever the tests run. One at a time:
//
//   DiscoQueFalla disco;
//   ASSERT_FALSE(AbreBaseDatosEn(datos, ruta));  // opened through it
//   ...
//   disco.falla(true);
class DiscoQueFalla {
public:
    DiscoQueFalla();
    // The files opened through it stay readable and writable; what opens later goes to the system's drive.
    ~DiscoQueFalla();
    DiscoQueFalla(const DiscoQueFalla&) = delete;
    DiscoQueFalla& operator=(const DiscoQueFalla&) = delete;

    void falla(bool si);
    // The reads and writes refused since it was made.
    int fallos() const;
};
