#pragma once

#include <QStringList>

#include "support/test_db.h"

// An applicant and the header rows of one application (what the header queries join), with the given D00DEC flags
// set to 1.
inline void CreaCabeceraDeclaracion(TestDb& t, const QString& cifNif, int solicitud, const QStringList& banderas = {})
{
    t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLNOMBRE) VALUES (?, ?, 'ROBLEDO', "
                          "'ANA')"),
           {solicitud * 10 + 1, cifNif});
    for (const char* tabla : {"DEC", "DE1", "DE2", "DE3", "IMP"})
        t.exec(
            QStringLiteral("INSERT INTO D00%1 (Id, F%1CIFNIF, F%1CODSOL) VALUES (?, ?, ?)").arg(QLatin1String(tabla)),
            {solicitud * 10 + 2, cifNif, solicitud});
    for (const QString& b : banderas) t.exec(QStringLiteral("UPDATE D00DEC SET %1=1").arg(b));
}
