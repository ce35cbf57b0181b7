#include "support/copias_solicitud.h"

#include <QStringList>
#include <sqlite3.h>

#include "shell/db/sqlite.h"
#include "support/bench_support.h"

namespace Bench {

namespace {
// Room between the identifiers of one copy and the next.
constexpr qint64 kSaltoId = 1000000000;
}  // namespace

QString NifCopia(int k)
{
    const int numero = 60000000 + k;
    return QString::number(numero) + QLatin1Char("TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23]);
}

void CopiaSolicitud(SqliteDatabase& db, const QString& cif, int sol, int desde, int hasta)
{
    comprueba(db.exec(QStringLiteral("BEGIN")));
    Error e;
    SqliteStatement tablas = db.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'D00%' ORDER BY name"), &e);
    comprueba(e);
    QStringList nombres;
    while (tablas.step() == SQLITE_ROW) nombres << tablas.column(0).toString();
    for (const QString& tabla : nombres) {
        const QStringList columnas = db.columns(tabla);
        QString colCif, colSol;
        for (const QString& c : columnas) {
            if (c.size() == 10 && c.startsWith(QLatin1Char('F'), Qt::CaseInsensitive) &&
                c.endsWith(QLatin1String("CIFNIF"), Qt::CaseInsensitive))
                colCif = c;
            if (c.size() == 10 && c.startsWith(QLatin1Char('F'), Qt::CaseInsensitive) &&
                c.endsWith(QLatin1String("CODSOL"), Qt::CaseInsensitive))
                colSol = c;
        }
        if (colCif.isEmpty()) continue;
        QStringList valores;
        for (const QString& c : columnas) {
            if (c.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
                valores << QStringLiteral("Id + ?1");
            else if (c == colCif)
                valores << QStringLiteral("?2");
            else
                valores << QLatin1Char('"') + c + QLatin1Char('"');
        }
        QString donde = QLatin1Char('"') + colCif + QStringLiteral("\" = ?3");
        // A row without an application number is the applicant's own (his SIGPAC enclosures).
        if (!colSol.isEmpty()) donde += QStringLiteral(" AND (\"%1\" = ?4 OR \"%1\" IS NULL)").arg(colSol);
        QStringList nombresCol;
        for (const QString& c : columnas) nombresCol << QLatin1Char('"') + c + QLatin1Char('"');
        SqliteStatement st = db.prepare(
            QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %3 FROM \"%1\" WHERE %4")
                .arg(tabla, nombresCol.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")), donde),
            &e);
        comprueba(e);
        for (int k = desde; k <= hasta; ++k) {
            comprueba(st.bindAll(colSol.isEmpty() ? QVariantList{k * kSaltoId, NifCopia(k), cif}
                                                  : QVariantList{k * kSaltoId, NifCopia(k), cif, sol}));
            comprueba(st.execute());
            st.reset();
        }
    }
    comprueba(db.exec(QStringLiteral("COMMIT")));
}

}  // namespace Bench
