#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

#include "shell/text/text_file.h"

// Every block of a remittance file given the control code its data give, patched in where the block lies, as the
// remittance runs do: calcula(CIF/NIF, folder, file name, offset of the "*" line) computes it, patchea(path, code,
// CIF/NIF, offset) writes it. False when the file cannot be read, a block gives no code or cannot be patched.
inline bool CodificaFichero(const QString& ruta,
                            const std::function<long(const QString&, const QString&, const QString&, qint64)>& calcula,
                            const std::function<bool(const QString&, long, const QString&, qint64)>& patchea)
{
    TextFile::Reader lector;
    if (lector.open(ruta)) return false;
    QList<std::pair<qint64, QString>> bloques;
    QString l;
    while (lector.readLine(l))
        if (l.startsWith(QLatin1Char('*'))) bloques.append({lector.lineOffset(), l.mid(1)});
    lector.close();
    const QFileInfo f(ruta);
    for (const auto& [inicio, cif] : bloques) {
        const long codigo = calcula(cif, f.absolutePath(), f.fileName(), inicio);
        if (codigo < 0 || !patchea(ruta, codigo, cif, inicio)) return false;
    }
    return true;
}
