/*
 * Checks the cascades that carry the deletion of a parent row, or a change of its key, down to the
 * tables below it, on a SQLite database. The Cascada fixture fills the tables with rows told apart
 * by applicant and application number, a test runs a cascade, and row counts show which rows went,
 * moved or stayed. Failures are provoked with triggers, so that the tests can also see whether a
 * cascade is undone as a whole. The expected counts in most tests depend on the fixed pattern of
 * rows that llenaTodo writes.
 */
#include "funciones_fixture.h"
#include "shell/db/funciones_cascada.h"

using namespace Funciones;

namespace {

const QString kA = QStringLiteral("12345678Z");
const QString kB = QStringLiteral("X1234567L");
const QString kC = QStringLiteral("Y1234567X");

// Every table that holds an applicant's rows below the applicant: the tab tables, the applications with all their
// tables, the livestock notices and the incidence sheets.
const QStringList kDelSolicitante = {
    "D00BSO", "D00PCA", "D00PAC", "D00EXP", "D00DPG", "D00TRE", "D00CRO", "D00TRC", "D00BAC", "D00HLC", "D00DPE",
    "D00CNL", "D00CBN", "D00DEC", "D00DE1", "D00DE2", "D00DE3", "D00ASR", "D00IMP", "D00PAG", "D00CRQ", "D00CRS",
    "D00TSF", "D00TAF", "D00P17", "D00DCE", "T00REI", "T00RIP", "T00RER", "T00REC", "T00REM", "T00RDU", "D00HPA",
    "D00HPC", "D00PGR", "D00VN0", "D00RAZ", "D00SM4", "D00SM2", "D00EX4", "D00SM1", "D00OVC", "D00LAC", "D00PRO",
    "D00RPG", "D00DLC", "D00CLC", "D00ERR", "D00ALE", "D00ICR", "D00ADI", "D00CTR", "D00CTA", "D00DAP", "D00GAN",
    "D00DGN", "D00AUT", "T00RMA", "D00TSU", "D00R38", "D00NOT", "D00TRA", "D00BAJ", "D00FIC", "D00FIA", "D00FIP",
    "D00FIO", "D00FIG", "D00DER", "D00DAX", "D00AIN", "T00RBA", "D00ALD",
};

// Tables of one application (those with an application number, reached from D00DEC).
const QStringList kDeSolicitud = {
    "D00DE1", "D00DE2", "D00DE3", "D00ASR", "D00IMP", "D00PAG", "D00PAC", "D00CRQ", "D00CRS", "D00TSF",
    "D00TAF", "D00P17", "D00DCE", "T00REI", "T00RIP", "T00RER", "T00REC", "T00REM", "T00RDU", "D00HPA",
    "D00HPC", "D00PGR", "D00DPG", "D00VN0", "D00RAZ", "D00SM4", "D00SM2", "D00EX4", "D00SM1", "D00OVC",
    "D00LAC", "D00PRO", "D00RPG", "D00DLC", "D00CLC", "D00ERR", "D00ALE", "D00ICR", "D00ADI", "D00CTR",
    "D00CTA", "D00DAP", "D00GAN", "D00DGN", "D00AUT", "T00RMA", "D00TSU", "D00R38", "T00RBA", "D00ALD",
};

// The column name is built from characters four to six of the table name: D00BSO gives FBSOCIFNIF,
// T00REI gives FREICIFNIF. A table added to the lists above must follow this pattern, or the
// counts ask for a column that does not exist.
QString cifDe(const QString& tabla) { return QLatin1Char('F') + tabla.mid(3, 3) + QStringLiteral("CIFNIF"); }
// Same pattern, so D00DE1 gives FDE1CODSOL. The column is not taken for granted: llenaTodo asks
// tieneColumna before it uses the name.
QString solDe(const QString& tabla) { return QLatin1Char('F') + tabla.mid(3, 3) + QStringLiteral("CODSOL"); }

class Cascada : public ConDatos {
protected:
    // A row with these values; the rest left empty.
    void fila(const QString& tabla, const QVariantMap& valores)
    {
        // The three lists grow in step, so the n-th column, mark and value belong together. Values
        // are bound; only names enter the SQL text.
        QStringList cols, marcas;
        QVariantList vals;
        // An Id column gets a number from id_, so callers never pass one. Tables without the
        // column are filled from the given values alone.
        if (tieneColumna(tabla, QStringLiteral("Id"))) {
            cols << QStringLiteral("Id");
            marcas << QStringLiteral("?");
            vals << ++id_;
        }
        for (auto it = valores.begin(); it != valores.end(); ++it) {
            cols << it.key();
            marcas << QStringLiteral("?");
            vals << it.value();
        }
        t.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, cols.join(','), marcas.join(',')), vals);
    }

    // Ignores case, as SQLite does with column names; the tests themselves mix FDPGCIFNIF and
    // fDPGOrdExp.
    bool tieneColumna(const QString& tabla, const QString& columna)
    {
        for (const QString& c : t.db().columns(tabla))
            if (c.compare(columna, Qt::CaseInsensitive) == 0) return true;
        return false;
    }

    // Applicant A with two applications, B with one; a row of each in every table, and the agency's diagnostics.
    void llenaTodo()
    {
        // One transaction around the inserts spares SQLite a commit per row. It has to be
        // committed before a cascade runs, so that the cascade starts from finished rows and not
        // inside an open transaction.
        t.exec(QStringLiteral("BEGIN"));
        for (const QString& cif : {kA, kB}) fila(QStringLiteral("D00SOL"), {{QStringLiteral("FSOLCIFNIF"), cif}});
        for (const QString& tabla : kDelSolicitante) {
            // A listed table that the schema lacks is reported here by its name, before an insert
            // into it can fail.
            ASSERT_TRUE(t.db().tableExists(tabla)) << tabla.toStdString();
            const bool porSolicitud = tieneColumna(tabla, solDe(tabla));
            // A gets two rows and B one. Without an application number the two rows of A differ at
            // most in their Id, so counting by CIF/NIF gives 2 for A and 1 for B in every listed
            // table. The tests below rely on these numbers.
            for (const auto& [cif, sol] : {std::pair{kA, 1}, {kA, 2}, {kB, 1}}) {
                QVariantMap v{{cifDe(tabla), cif}};
                if (porSolicitud) v.insert(solDe(tabla), sol);
                fila(tabla, v);
            }
        }
        // This table also carries A's CIF/NIF but is not in kDelSolicitante, so a cascade that
        // picked its tables by that column alone would be noticed.
        fila(QStringLiteral("D00INC"), {{QStringLiteral("FINCCIFNIF"), kA}});
        t.exec(QStringLiteral("COMMIT"));
    }

    int filas(const QString& tabla, const QString& cif)
    {
        return cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(tabla, cifDe(tabla)), {cif});
    }
    // Only for tables with an application number column; on others the query itself would fail.
    int filas(const QString& tabla, const QString& cif, int sol)
    {
        return cuenta(
            QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = ?").arg(tabla, cifDe(tabla), solDe(tabla)),
            {cif, sol});
    }

    // Rows of every listed table for each CIF/NIF, to compare before and after.
    QMap<QString, QList<int>> foto(const QStringList& tablas, const QStringList& cifs)
    {
        // The counts follow the order of cifs: with {kA, kB}, index 0 is A's count and index 1 is
        // B's. Numbers of rows are compared, not their contents.
        QMap<QString, QList<int>> r;
        for (const QString& tabla : tablas)
            for (const QString& cif : cifs) r[tabla] << filas(tabla, cif);
        return r;
    }

    // A table that refuses the given statement, so that a cascade fails when it gets there.
    void rechaza(const QString& tabla, const char* operacion)
    {
        // SQLite triggers fire per row, so a statement that matches nothing still passes and the
        // table needs rows for the refusal to work. ABORT undoes only the current statement and
        // leaves the transaction open, which makes the cascade itself responsible for undoing
        // earlier tables. The operation is part of the trigger's name, so one table can refuse
        // both DELETE and UPDATE.
        t.exec(
            QStringLiteral("CREATE TRIGGER Rechazo_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'rechazado'); END")
                .arg(tabla, QLatin1String(operacion)));
    }

    // Last Id handed out, so the first row gets 1001. One counter serves all tables of a test, and
    // no two rows made by fila share an Id.
    qint64 id_ = 1000;
};

}  // namespace

TEST_F(Cascada, DeletingAnApplicantEmptiesEveryDependentTableOfItsRowsOnly)
{
    llenaTodo();
    // The unusual case of the name also checks that the parent table is found whatever its case.
    // An Error converts to true when it is set, hence ASSERT_FALSE for success.
    ASSERT_FALSE(BorrarEnCascada(*datos, QStringLiteral("d00Sol"), {kA}));
    for (const QString& tabla : kDelSolicitante) {
        SCOPED_TRACE(tabla.toStdString());
        EXPECT_EQ(filas(tabla, kA), 0);
        EXPECT_EQ(filas(tabla, kB), 1);
    }
    EXPECT_EQ(filas(QStringLiteral("D00SOL"), kA), 1);  // the caller deletes the applicant's row
    EXPECT_EQ(filas(QStringLiteral("D00INC"), kA), 1);  // the agency's diagnostics are not the applicant's rows
    // The cascade must close the transaction it works in; a level above 0 would swallow the next
    // caller's commit into an unfinished one.
    EXPECT_EQ(datos->nivelTransaccion(), 0);
}

TEST_F(Cascada, ChangingTheCifNifMovesEveryRowTheDeleteWouldRemove)
{
    llenaTodo();
    const auto antes = foto(kDelSolicitante, {kA, kB});
    ASSERT_FALSE(ActualizarEnCascada(*datos, QStringLiteral("D00SOL"), {kA}, {kC}));
    for (const QString& tabla : kDelSolicitante) {
        SCOPED_TRACE(tabla.toStdString());
        EXPECT_EQ(filas(tabla, kA), 0);
        // C had no rows before, so its count must equal the 2 that A had. B's count stays at 1.
        EXPECT_EQ(filas(tabla, kC), antes[tabla][0]);
        EXPECT_EQ(filas(tabla, kB), antes[tabla][1]);
    }
    EXPECT_EQ(filas(QStringLiteral("D00INC"), kA), 1);
}

TEST_F(Cascada, AFailureMidwayLeavesEverythingAsItWas)
{
    llenaTodo();
    const auto antes = foto(kDelSolicitante, {kA, kB});
    // A has two rows in D00DAX, so either trigger is sure to fire once the cascade reaches that
    // table. Whatever was changed in other tables before that point has to come back.
    rechaza(QStringLiteral("D00DAX"), "DELETE");
    rechaza(QStringLiteral("D00DAX"), "UPDATE");

    const Error borrado = BorrarEnCascada(*datos, QStringLiteral("D00SOL"), {kA});
    ASSERT_TRUE(borrado.isSet());
    EXPECT_EQ(borrado.module, QStringLiteral("Funciones.bas"));
    // The error names the step that ran the refused statement, not the cascade that called it. A
    // key rejected before any statement names the cascade instead.
    EXPECT_EQ(borrado.procedure, QStringLiteral("BorrarDeTabla"));
    EXPECT_EQ(foto(kDelSolicitante, {kA, kB}), antes);

    // Runs on the same rows and connection as the failed delete, so it also depends on that
    // failure having left nothing half done.
    const Error cambio = ActualizarEnCascada(*datos, QStringLiteral("D00SOL"), {kA}, {kC});
    ASSERT_TRUE(cambio.isSet());
    EXPECT_EQ(cambio.procedure, QStringLiteral("ActualizarTabla"));
    EXPECT_EQ(foto(kDelSolicitante, {kA, kB}), antes);
    EXPECT_EQ(datos->nivelTransaccion(), 0);
}

TEST_F(Cascada, AFailedCascadeUndoesTheCallersWholeTransaction)
{
    llenaTodo();
    rechaza(QStringLiteral("D00R38"), "DELETE");
    // The caller's transaction is the outer one and the cascade runs inside it. The cascade cannot
    // undo just its own part: its failure condemns the outer transaction too.
    ASSERT_FALSE(datos->AbrirTransaccion());
    ASSERT_FALSE(datos->Ejecutar(QStringLiteral("DELETE FROM D00SOL WHERE FSOLCIFNIF = ?"), false, {kA}));
    EXPECT_TRUE(BorrarEnCascada(*datos, QStringLiteral("D00SOL"), {kA}).isSet());
    // The commit is where the caller learns of the cancellation if it ignored the cascade's error.
    // The applicant's row, deleted successfully before the cascade, must be back as well.
    const Error fin = datos->ConfirmarTransaccion();
    EXPECT_EQ(fin.number, ErrorNumber::TransactionCancelled);
    EXPECT_EQ(filas(QStringLiteral("D00SOL"), kA), 1);
    EXPECT_EQ(filas(QStringLiteral("D00BSO"), kA), 2);
}

TEST_F(Cascada, DeletingOneApplicationKeepsTheOtherAndTheApplicantsOwnRows)
{
    llenaTodo();
    const QStringList propias = {"D00BSO", "D00PCA", "D00EXP", "D00CRO", "D00TRA", "D00BAJ",
                                 "D00BAC", "D00FIC", "D00DER", "D00DAX", "D00AIN", "D00NOT"};
    // The key is CIF/NIF plus application number, in that order.
    ASSERT_FALSE(BorrarEnCascada(*datos, QStringLiteral("D00DEC"), {kA, 1}));
    for (const QString& tabla : kDeSolicitud) {
        SCOPED_TRACE(tabla.toStdString());
        EXPECT_EQ(filas(tabla, kA, 1), 0);
        EXPECT_EQ(filas(tabla, kA, 2), 1);
        // B's application is also number 1, so a delete that matched the number without the
        // CIF/NIF would show up here.
        EXPECT_EQ(filas(tabla, kB, 1), 1);
    }
    for (const QString& tabla : propias) {
        SCOPED_TRACE(tabla.toStdString());
        EXPECT_EQ(filas(tabla, kA), 2);
    }
}

TEST_F(Cascada, OneParcelOrEveryParcelOfAnApplication)
{
    // Two parcels of application 1 (form 1, parcels 2 and 3) and one of application 2.
    const QStringList porParcela = {"D00PAC", "D00CRQ", "D00CRS", "D00DCE", "D00TAF"};
    const QStringList porSolicitud = {"D00TSF", "D00P17"};
    // Gives the form and parcel columns of a table, which have no common naming pattern. The last
    // return serves D00DCE; a table added to porParcela needs its own branch.
    const auto numeros = [](const QString& tabla) {
        if (tabla == QLatin1String("D00PAC"))
            return std::pair{QStringLiteral("fPACNumImp"), QStringLiteral("fPACNumPA")};
        if (tabla == QLatin1String("D00CRQ"))
            return std::pair{QStringLiteral("fCRQNumImp"), QStringLiteral("fCRQParce")};
        if (tabla == QLatin1String("D00CRS"))
            return std::pair{QStringLiteral("fCRSNumImp"), QStringLiteral("fCRSParce")};
        if (tabla == QLatin1String("D00TAF"))
            return std::pair{QStringLiteral("FTAFNUMIMP"), QStringLiteral("FTAFNUMPA")};
        return std::pair{QStringLiteral("FDCENUMIMP"), QStringLiteral("FDCENUMPA")};
    };
    t.exec(QStringLiteral("BEGIN"));
    for (const QString& tabla : porParcela) {
        const auto [imp, pa] = numeros(tabla);
        // Application 2 repeats form 1, parcel 2, so a cascade that left the application number
        // out of its condition would touch the wrong row.
        for (const auto& [sol, parcela] : {std::pair{1, 2}, {1, 3}, {2, 2}})
            fila(tabla, {{cifDe(tabla), kA}, {solDe(tabla), sol}, {imp, 1}, {pa, parcela}});
    }
    for (const QString& tabla : porSolicitud)
        for (int sol : {1, 2}) fila(tabla, {{cifDe(tabla), kA}, {solDe(tabla), sol}});
    t.exec(QStringLiteral("COMMIT"));
    const auto parcelas = [&](const QString& tabla, int sol, int parcela) {
        const auto [imp, pa] = numeros(tabla);
        return cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = 1 AND %5 = ?")
                          .arg(tabla, cifDe(tabla), solDe(tabla), imp, pa),
                      {kA, sol, parcela});
    };

    // Renumbering parcel 1/2 of application 1 as 4/7.
    ASSERT_FALSE(ActualizarEnCascada(*datos, QStringLiteral("D00PAG"), {kA, 1, 1, 2}, {kA, 1, 4, 7}));
    for (const QString& tabla : porParcela) {
        SCOPED_TRACE(tabla.toStdString());
        const auto [imp, pa] = numeros(tabla);
        EXPECT_EQ(parcelas(tabla, 1, 2), 0);
        // Counts over the whole table, without applicant or application: exactly one row may carry
        // 4/7, which rules out that application 2 was renumbered too.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 4 AND %3 = 7").arg(tabla, imp, pa)), 1);
        EXPECT_EQ(parcelas(tabla, 2, 2), 1);
    }
    // Puts the original numbers back, because the deletions below look for parcel 1/2 again.
    ASSERT_FALSE(ActualizarEnCascada(*datos, QStringLiteral("D00PAG"), {kA, 1, 4, 7}, {kA, 1, 1, 2}));

    // One parcel: its lines only; the application's summaries stay.
    ASSERT_FALSE(BorrarEnCascada(*datos, QStringLiteral("D00PAG"), {kA, 1, 1, 2}));
    for (const QString& tabla : porParcela) {
        SCOPED_TRACE(tabla.toStdString());
        EXPECT_EQ(parcelas(tabla, 1, 2), 0);
        EXPECT_EQ(parcelas(tabla, 1, 3), 1);
        EXPECT_EQ(parcelas(tabla, 2, 2), 1);
    }
    for (const QString& tabla : porSolicitud) EXPECT_EQ(filas(tabla, kA, 1), 1) << tabla.toStdString();

    // Every parcel of application 1.
    ASSERT_FALSE(BorrarEnCascada(*datos, QStringLiteral("D00PAG"), {kA, 1}));
    for (const QString& tabla : porParcela + porSolicitud) {
        SCOPED_TRACE(tabla.toStdString());
        EXPECT_EQ(filas(tabla, kA, 1), 0);
        EXPECT_EQ(filas(tabla, kA, 2), 1);
    }
}

TEST_F(Cascada, HoldingKeysDifferBetweenDeleteAndUpdate)
{
    // Two holdings of the same applicant, with order numbers 1 and 2 and different codes, in both
    // tables.
    for (const auto& [orden, codigo] : {std::pair{1, "ES030140000001"}, {2, "ES030140000002"}}) {
        fila(QStringLiteral("D00DPG"), {{"FDPGCIFNIF", kA}, {"fDPGOrdExp", orden}, {"fDPGCodExp", codigo}});
        fila(QStringLiteral("D00TRE"), {{"FTRECIFNIF", kA}, {"fTrEOrdExp", orden}, {"fTrECodExp", codigo}});
    }
    // An update identifies the holding by CIF/NIF and code, without the order number that a delete
    // needs. Only the holding with order 1 has this code, so one row per table changes.
    ASSERT_FALSE(ActualizarEnCascada(*datos, QStringLiteral("D00EXP"), {kA, "ES030140000001"}, {kA, "ES030140000009"}));
    for (const QString tabla : {"D00DPG", "D00TRE"}) {
        const QString col = QLatin1Char('F') + tabla.mid(3, 3) + QStringLiteral("CODEXP");
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'ES030140000009'").arg(tabla, col)), 1);
    }
    // A delete passes the order number and the code; both must match.
    ASSERT_FALSE(BorrarEnCascada(*datos, QStringLiteral("D00EXP"), {kA, 2, "ES030140000009"}));
    // Order 2 still has the code ending in 02, so nothing matches and both rows stay. Matching no
    // row is not an error.
    EXPECT_EQ(filas(QStringLiteral("D00DPG"), kA), 2);
    ASSERT_FALSE(BorrarEnCascada(*datos, QStringLiteral("D00EXP"), {kA, 1, "ES030140000009"}));
    // Order 1 received the code ending in 09 from the update above, so this time both values match
    // and one row goes.
    EXPECT_EQ(filas(QStringLiteral("D00DPG"), kA), 1);
    EXPECT_EQ(filas(QStringLiteral("D00TRE"), kA), 1);
}

TEST_F(Cascada, EqualKeysAndTablesThatAreNoParentDoNothing)
{
    llenaTodo();
    const auto antes = foto(kDelSolicitante, {kA, kB});
    // The triggers act as tripwires: A has rows in D00BSO, so a cascade that issued an UPDATE or
    // DELETE on them would return an error instead of passing unnoticed.
    rechaza(QStringLiteral("D00BSO"), "UPDATE");
    rechaza(QStringLiteral("D00BSO"), "DELETE");
    EXPECT_FALSE(ActualizarEnCascada(*datos, QStringLiteral("D00SOL"), {kA}, {kA}));
    EXPECT_FALSE(ActualizarEnCascada(*datos, QStringLiteral("D00SOL"), {kA}, {kA, 5}));  // extra new values ignored
    // D00BSO is itself below D00SOL but has no tables below it. Such a name is accepted and
    // nothing happens, so callers need not know which tables are parents.
    EXPECT_FALSE(BorrarEnCascada(*datos, QStringLiteral("D00BSO"), {kA}));
    EXPECT_FALSE(BorrarEnCascada(*datos, QStringLiteral("M00PRV"), {kA}));
    EXPECT_FALSE(ActualizarEnCascada(*datos, QStringLiteral("D00VN0"), {kA}, {kC}));
    EXPECT_EQ(foto(kDelSolicitante, {kA, kB}), antes);
}

TEST_F(Cascada, AKeyShorterThanTheChildrenNeedIsAnErrorAndChangesNothing)
{
    llenaTodo();
    const auto antes = foto(kDelSolicitante, {kA, kB});
    // Deleting a holding takes three values, and the code is absent here. Naming the cascade in
    // the error shows that the key was refused there and not by a statement on some table.
    const Error corta = BorrarEnCascada(*datos, QStringLiteral("D00EXP"), {kA, 1});
    ASSERT_TRUE(corta.isSet());
    EXPECT_EQ(corta.procedure, QStringLiteral("BorrarEnCascada"));
    EXPECT_TRUE(BorrarEnCascada(*datos, QStringLiteral("D00PAG"), {kA, 1, 1}).isSet());  // form without parcel
    // Both keys must cover what the children need: the old one has two values, the new one lacks
    // the application number.
    const Error menos = ActualizarEnCascada(*datos, QStringLiteral("D00DEC"), {kA, 1}, {kC});
    ASSERT_TRUE(menos.isSet());
    EXPECT_EQ(menos.procedure, QStringLiteral("ActualizarEnCascada"));
    EXPECT_EQ(foto(kDelSolicitante, {kA, kB}), antes);
}

TEST_F(Cascada, TableAndColumnNamesAreCheckedAndValuesBound)
{
    fila(QStringLiteral("D00BSO"), {{"FBSOCIFNIF", QStringLiteral("O'NEIL")}});
    // A table name cannot be a bound parameter, so it has to be checked before it becomes part of
    // the SQL. The check that D00SOL exists, further down, confirms that the second statement
    // never ran.
    EXPECT_TRUE(
        BorrarDeTabla(*datos, QStringLiteral("D00BSO; DROP TABLE D00SOL"), QStringLiteral("1 = 1"), {}).isSet());
    EXPECT_TRUE(
        ActualizarTabla(*datos, QStringLiteral("D00BSO"), {QStringLiteral("FBSOCIFNIF = 1 --")}, {kA}, {kB}).isSet());
    EXPECT_TRUE(t.db().tableExists(QStringLiteral("D00SOL")));
    // An apostrophe in the old and the new value would end a quoted literal; as bound values both
    // pass unchanged.
    ASSERT_FALSE(ActualizarTabla(*datos, QStringLiteral("D00BSO"), {QStringLiteral("FBSOCIFNIF")},
                                 {QStringLiteral("O'NEIL")}, {QStringLiteral("D'ORS")}));
    EXPECT_EQ(filas(QStringLiteral("D00BSO"), QStringLiteral("D'ORS")), 1);
    ASSERT_FALSE(
        BorrarDeTabla(*datos, QStringLiteral("D00BSO"), QStringLiteral("FBSOCIFNIF = ?"), {QStringLiteral("D'ORS")}));
    EXPECT_EQ(filas(QStringLiteral("D00BSO"), QStringLiteral("D'ORS")), 0);
}
