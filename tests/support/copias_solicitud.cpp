/*
 * Fills a database with numbered copies of one applicant's rows by SQL alone, without carrying the
 * rows through C++. For each table named D00... that has a CIF/NIF column, CopiaSolicitud builds
 * one INSERT from a SELECT that crosses the model's rows with the numbers desde..hasta and
 * rewrites the identifying columns by the number. NifCopia makes in C++ the same NIF that the SQL
 * makes, so callers can find a copy by its number; a last query checks that the two agree before
 * the commit.
 */
#include "support/copias_solicitud.h"

#include <QStringList>
#include <sqlite3.h>

#include "shell/db/sqlite.h"
#include "support/bench_support.h"

namespace Bench {

namespace {
// Room between the identifiers of one copy and the next.
constexpr qint64 kSaltoId = 1000000000;
constexpr int kBaseNif = 60000000;

// A column of an enclosure's key: "F", the table's three letters, then the key part.
bool esColumnaRecinto(const QString& columna, QLatin1String parte)
{
    return columna.size() == 4 + parte.size() && columna.startsWith(QLatin1Char('F'), Qt::CaseInsensitive) &&
           columna.endsWith(parte, Qt::CaseInsensitive);
}

}  // namespace

QString NifCopia(int k)
{
    // The letter comes from the remainder by 23: copy 1 gives 60000001, remainder 16, so
    // "60000001Q".
    const int numero = kBaseNif + k;
    return QString::number(numero) + QLatin1Char("TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23]);
}

void CopiaSolicitud(SqliteDatabase& db, const QString& cif, int sol, int desde, int hasta, bool recintosPropios)
{
    // The recursive query yields its first number before it tests the limit, so an empty range
    // would still make copy desde.
    if (hasta < desde) return;
    comprueba(db.exec(QStringLiteral("BEGIN")));
    Error e;
    SqliteStatement tablas = db.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'D00%' ORDER BY name"), &e);
    comprueba(e);
    QStringList nombres;
    while (tablas.step() == SQLITE_ROW) nombres << tablas.column(0).toString();
    // The copies' numbers, and each copy's NIF as NifCopia makes it.
    const QString numeros = QStringLiteral("WITH RECURSIVE n(k) AS (SELECT ?3 UNION ALL SELECT k + 1 FROM n WHERE k < "
                                           "?4) ");
    // substr counts from 1 where C++ counts from 0, hence the + 1. The blank in "% 23" keeps arg()
    // from taking it for a place marker.
    const QString nif =
        QStringLiteral("(%1 + n.k) || substr('TRWAGMYFPDXBNJZSQVHLCKE', (%1 + n.k) % 23 + 1, 1)").arg(kBaseNif);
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
        // Id 17 in copy 3 becomes 3000000017, so the model's Ids must stay below kSaltoId, and k =
        // 0 would repeat them. For k = 2345 the polygon gains 345 and the parcel 2000, a pair that
        // no other k gives.
        for (const QString& c : columnas) {
            if (c.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
                valores << QStringLiteral("m.Id + n.k * %1").arg(kSaltoId);
            else if (c == colCif)
                valores << nif;
            else if (recintosPropios && esColumnaRecinto(c, QLatin1String("POLIGO")))
                valores << QStringLiteral("m.\"%1\" + n.k % 1000").arg(c);
            else if (recintosPropios && esColumnaRecinto(c, QLatin1String("PARCE")))
                valores << QStringLiteral("m.\"%1\" + 1000 * (n.k / 1000)").arg(c);
            else
                valores << QStringLiteral("m.\"") + c + QLatin1Char('"');
        }
        QString donde = QLatin1Char('"') + colCif + QStringLiteral("\" = ?1");
        // A row without an application number is the applicant's own (his SIGPAC enclosures).
        if (!colSol.isEmpty()) donde += QStringLiteral(" AND (\"%1\" = ?2 OR \"%1\" IS NULL)").arg(colSol);
        QStringList nombresCol;
        for (const QString& c : columnas) nombresCol << QLatin1Char('"') + c + QLatin1Char('"');
        // The model's rows read once and copied for every number, copy after copy.
        SqliteStatement st = db.prepare(
            numeros + QStringLiteral(", m AS MATERIALIZED (SELECT * FROM \"%1\" WHERE %4) INSERT INTO \"%1\" (%2) "
                                     "SELECT %3 FROM n CROSS JOIN m ORDER BY n.k")
                          .arg(tabla, nombresCol.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")), donde),
            &e);
        comprueba(e);
        // ?2 goes unused in a table without an application number, but ?4 keeps the count of
        // parameters at four.
        comprueba(st.bindAll({cif, sol, desde, hasta}));
        comprueba(st.execute());
    }
    if (db.scalar(QStringLiteral("SELECT count(*) FROM D00SOL WHERE FSOLCIFNIF = ?"), {NifCopia(hasta)}).toInt() != 1)
        falla(QStringLiteral("the copies' NIFs are not NifCopia's"));
    comprueba(db.exec(QStringLiteral("COMMIT")));
}

}  // namespace Bench
