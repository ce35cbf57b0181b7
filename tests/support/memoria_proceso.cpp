#include "support/memoria_proceso.h"

#include <QByteArray>
#include <QFile>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoriaProceso {

namespace {

// A "Name:  1234 kB" line of /proc/self/status, in bytes.
qint64 estado(const QByteArray& nombre)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(nombre + ':'))
            return linea.mid(nombre.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

}  // namespace

bool reiniciaPico()
{
#if defined(__GLIBC__)
    // What earlier work freed goes back to the system first: kept, it would hide what the next work takes.
    malloc_trim(0);
#endif
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

qint64 pico() { return estado("VmHWM"); }

qint64 actual() { return estado("VmRSS"); }

}  // namespace MemoriaProceso
