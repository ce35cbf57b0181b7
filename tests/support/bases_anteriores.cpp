/*
 * Turns the test template back into databases that earlier releases left behind, so that upgrades
 * have something to start from. Two routes lead down: toStructure1401() undoes the version steps
 * in one pass, and aNivel() walks the program's own levels from the newest, running one entry of
 * nivelAnterior() for each. The shape of the tables rebuilt by step 1402 is read from the
 * upgrade's own list through reconstruccion(), not written again here. Both routes change the
 * caller's TestDb in place and expect a fresh template, since their drops name things that a first
 * run has already removed.
 */
#include "support/bases_anteriores.h"

#include <gtest/gtest.h>

#include "shell/consultas_anteriores.h"
#include "shell/upgrade/actualizacion_pasos.h"
#include "shell/upgrade/funciones_actualizar.h"
#include "support/test_db.h"

namespace BasesAnteriores {

using Funciones::NivelPropioPrograma;

namespace {

// Looks the table up by exact name, case included. The result refers into the list that
// ReconstruccionesPaso1402() hands out, so that list must outlive the call.
const Actualizacion::Reconstruccion& reconstruccion(const QString& tabla)
{
    for (const Actualizacion::Reconstruccion& r : Actualizacion::ReconstruccionesPaso1402())
        if (r.tabla == tabla) return r;
    // ADD_FAILURE marks the test as failed but does not leave the function, so a reference still
    // has to be returned.
    ADD_FAILURE() << tabla.toStdString() << " is not rebuilt by step 1402";
    // The first entry only stands in as a valid reference: the caller goes on with another table's
    // columns, in a test that has already failed. The list must not be empty.
    return Actualizacion::ReconstruccionesPaso1402().first();
}

}  // namespace

// Works by copying: the table is set aside as tmp, made again with bare column names and filled
// from the copy. In SQLite the indexes of a table follow it through a rename and go when it is
// dropped, so the new table has none of those the old one had.
void tablaDe1401(TestDb& t, const QString& tabla)
{
    QStringList columnas;
    // Only the names are taken, so columns A and B give "CREATE TABLE X (A, B)". A column without
    // a declared type has no conversion of its own: SQLite keeps each value in the storage class
    // it arrives with.
    for (const Actualizacion::Columna& c : reconstruccion(tabla).columnas) columnas << c.nombre;
    t.exec(QStringLiteral("ALTER TABLE %1 RENAME TO tmp").arg(tabla));
    t.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(tabla, columnas.join(QStringLiteral(", "))));
    // SELECT * copies by position, so the list must hold as many columns as the table, in the same
    // order. A different count makes SQLite refuse the insert; a different order would put values
    // under the wrong names.
    t.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM tmp").arg(tabla));
    // The name tmp has to be free again, because toStructure1401() calls this once for each
    // rebuilt table.
    t.exec(QStringLiteral("DROP TABLE tmp"));
}

// Builds the three statements in full and runs as many of them as asked, so the database stays in
// the state between two statements. The copy is named after the table: X is set aside as Xvieja,
// and after 2 statements X exists but is empty while the rows are still in Xvieja.
void reconstruccionCortada(TestDb& t, const QString& tabla, int sentencias)
{
    QStringList definiciones, nombres;
    for (const Actualizacion::Columna& c : reconstruccion(tabla).columnas) {
        // A column without a type in the list is declared by its name alone; adding the space
        // regardless would only leave a trailing blank.
        definiciones << (c.tipo.isEmpty() ? c.nombre : c.nombre + QLatin1Char(' ') + c.tipo);
        // The names are kept apart from the definitions because the SELECT below needs them
        // without types. Both lists grow in the same loop, so they agree in order and the
        // positional INSERT puts each value in its own column.
        nombres << c.nombre;
    }
    const QStringList pasos = {
        QStringLiteral("ALTER TABLE %1 RENAME TO %1vieja").arg(tabla),
        QStringLiteral("CREATE TABLE %1 (%2)").arg(tabla, definiciones.join(QStringLiteral(", "))),
        QStringLiteral("INSERT INTO %1 SELECT %2 FROM %1vieja").arg(tabla, nombres.join(QLatin1Char(','))),
    };
    // mid() stops at the end of the list: 0 runs nothing, 2 runs the rename and the creation, and
    // 3 or more runs the three statements.
    for (const QString& sql : pasos.mid(0, sentencias)) t.exec(sql);
}

// Undoes the version steps in one go rather than step by step, so the order of the statements
// matters only where one would remove what another names.
void toStructure1401(TestDb& t)
{
    // The indexes go before the tables are rebuilt. An index on a rebuilt table would disappear
    // with tmp, and a DROP INDEX after that would fail on a name that no longer exists.
    for (const char* s : {"PAC", "PAG", "PCA", "DEC", "DE1", "DE2", "DE3", "ASR", "CLC", "DLC"})
        t.exec(QStringLiteral("DROP INDEX Indice") + QLatin1String(s));
    for (const Actualizacion::Reconstruccion& r : Actualizacion::ReconstruccionesPaso1402()) tablaDe1401(t, r.tabla);
    // SQLite drops one column per ALTER TABLE and refuses while an index, view or trigger still
    // uses the column. Whatever depends on a column added to this list has to be dropped before
    // it.
    t.exec(QStringLiteral("ALTER TABLE D00DEC DROP COLUMN FDECCAMREP"));
    t.exec(QStringLiteral("ALTER TABLE D00DEC DROP COLUMN FDECANTREP"));
    t.exec(QStringLiteral("DROP VIEW \"Importar solicitudes de base de datos\""));
    t.exec(QStringLiteral("DROP VIEW \"Importar incidencias de base de datos\""));
    t.exec(QStringLiteral("ALTER TABLE D00VN0 DROP COLUMN FVN0VULMAX"));
    t.exec(QStringLiteral("ALTER TABLE M00MUN DROP COLUMN FMUNCOLDES"));
    t.exec(QStringLiteral("ALTER TABLE D00HPC DROP COLUMN FHPCCAP"));
    t.exec(QStringLiteral("ALTER TABLE D00HPC DROP COLUMN FHPCCOEAUT"));
    t.exec(QStringLiteral("ALTER TABLE D00HPC DROP COLUMN FHPCSUPSOL"));
    // D00INC is made again empty with three columns; unlike in tablaDe1401(), its rows are not
    // kept.
    t.exec(QStringLiteral("DROP TABLE D00INC"));
    t.exec(QStringLiteral("CREATE TABLE D00INC (FINCNUMVAL INT, fIncCifNif TEXT, CD_CRITERI REAL)"));
    // 0 is also what SQLite reports for a file whose user_version was never set.
    t.exec(QStringLiteral("PRAGMA user_version = 0"));
}

// A database of the level below each of the program's own steps: what that step adds taken away from one of the
// step's own level. Each step has its entry here, so that every level is shown to upgrade to the template.
const QMap<int, std::function<void(TestDb&)>>& nivelAnterior()
{
    // Built once, on the first call. Entry n expects a database at level n and leaves it at n - 1,
    // so the entries build on each other from the top: 15 drops a column of M00CTM and must run
    // before 12 drops that table, as 19 must before 18 drops M00NPA. An entry with an empty body
    // still has to be there, because aNivel() fails on a level without one.
    static const QMap<int, std::function<void(TestDb&)>> mapa = {
        {1,
         [](TestDb& t) {
             for (const char* i : {"D00GAN_Solicitud", "D00ICR_Solicitud", "T00RIP_Solicitud", "T00REI_Solicitud",
                                   "T00RDU_Solicitud", "M00IAD_CDN"})
                 t.exec(QStringLiteral("DROP INDEX ") + QLatin1String(i));
             // A database made before the list had no table for its level.
             t.exec(QStringLiteral("DROP TABLE M00NIV"));
         }},
        // The template has no livestock form rows whose flags the step rewrites: the level's own test shows them.
        {2, [](TestDb&) {}},
        {3,
         [](TestDb& t) {
             // The three letters complete the table's name: DPG gives D00DPG_Linea.
             for (const char* c : {"DPG", "SM1", "RAZ", "EX4", "SM2", "SM4"})
                 t.exec(QStringLiteral("DROP INDEX D00%1_Linea").arg(QLatin1String(c)));
         }},
        // The entry dates are rewritten in rows the template has none of: only the level differs.
        {4, [](TestDb&) {}},
        {5,
         [](TestDb& t) {
             // Both conditions must hold, so other varieties of these ten products stay, and so
             // does code '000' for other products.
             t.exec(
                 QStringLiteral("DELETE FROM M00VAR WHERE FVARCODIGO = '000' AND FVARCODPRD IN ('003', '020', '052', "
                                "'055', '061', '080', '081', '083', '097', '100')"));
         }},
        {6, [](TestDb& t) { t.exec(QStringLiteral("DELETE FROM M00CMA WHERE FCMACODIGO <> '01'")); }},
        {7,
         [](TestDb& t) {
             for (const char* c : {"IMP", "PGR", "VN0", "ERR", "ALE", "ADI", "PRO", "RPG", "OVC", "LAC", "CRQ", "CRS",
                                   "CTR", "DAP", "CTA", "R38", "TSU", "TSF", "AUT"})
                 t.exec(QStringLiteral("DROP INDEX D00%1_Solicitud").arg(QLatin1String(c)));
         }},
        {8,
         [](TestDb& t) {
             t.exec(QStringLiteral("ALTER TABLE D00REM DROP COLUMN FREMESPECI"));
             t.exec(QStringLiteral("DROP INDEX D00HLC_CifNif"));
         }},
        // The view of control 204 as it was: every application of the office grouped for every line.
        {9,
         [](TestDb& t) {
             // SQLite has no statement to alter a view, so it is dropped and created again. The
             // ending 0001 here must match the one put in for %1 below.
             t.exec(QStringLiteral("DROP VIEW 'PAC para control 204 (2)0001'"));
             // The subquery takes the applicant's highest FDE1CODSOL among the D00DE1 rows whose
             // area is not 0. It groups by applicant and picks the one wanted only in HAVING,
             // which is the older form this level needs. The pieces of the literal join without a
             // separator and some are cut inside a name, so a space added at a cut would break the
             // SQL.
             t.exec(
                 QStringLiteral(
                     "CREATE VIEW 'PAC para control 204 (2)%1' AS   SELECT DISTINCT D00PAC.FPACCIFNIF, D00PAC.FPACCODPRV, "
                     "D00PAC.FPACCODMUN, D00PAC.FPACPOLIGO, D00PAC.FPACPARCE, D00PAC.FPACRECINT, D00PAC.FPACSUPSEM, D00PCA"
                     ".FPCASUPCAT, D00PAG.FPAGCODPRD, D00PAG.FPAGCODVAR, D00PAG.FPAGLINAYU, D00PAG.FPAGSECREG, D00PAG.FPAG"
                     "PASCOM, D00PAC.FPACNUMALM, D00PAC.FPACNUMPIS, D00PAC.FPACNUMALG, D00PAC.FPACNUMAVE, D00PAC.FPACNUMNO"
                     "G, D00PAC.FPACSUPSOL FROM D00PAG INNER JOIN D00PAC ON (D00PAG.FPAGCIFNIF = D00PAC.FPACCIFNIF) AND (D"
                     "00PAG.FPAGCODSOL = D00PAC.FPACCODSOL) AND (D00PAG.FPAGNUMIMP = D00PAC.FPACNUMIMP) AND (D00PAG.FPAGNU"
                     "MPA = D00PAC.FPACNUMPA) INNER JOIN D00PCA ON (D00PCA.FPCACIFNIF = D00PAC.FPACCIFNIF) AND (D00PCA.FPC"
                     "ACODPRV = D00PAC.FPACCODPRV) AND (D00PCA.FPCACODMUN = D00PAC.FPACCODMUN) AND (D00PCA.FPCAPOLIGO = D0"
                     "0PAC.FPACPOLIGO) AND (D00PCA.FPCAPARCE = D00PAC.FPACPARCE) AND (D00PCA.FPCARECINT = D00PAC.FPACRECIN"
                     "T) INNER JOIN [PAC para control 204 (1)%1] ON (D00PAC.FPACPARCE = [PAC para control 204 (1)%1].FPACP"
                     "ARCE) AND (D00PAC.FPACPOLIGO = [PAC para control 204 (1)%1].FPACPOLIGO) AND (D00PAC.FPACCODMUN = [PA"
                     "C para control 204 (1)%1].FPACCODMUN) AND (D00PAC.FPACCODPRV = [PAC para control 204 (1)%1].FPACCODP"
                     "RV) AND (D00PAC.FPACRECINT = [PAC para control 204 (1)%1].FPACRECINT), TABPARAMS%1 WHERE (((D00PAC.F"
                     "PACCIFNIF)<>TABPARAMS%1.CIFNIF) AND ((D00PAG.FPAGLINAYU)<>'X') AND ((D00PAC.FPACCODSOL) In (SELECT M"
                     "ax([D00DE1].[FDE1CODSOL]) From d00de1 Where d00de1.FDE1SUPERFI <> 0  GROUP BY D00DE1.FDE1CIFNIF havi"
                     "ng d00de1.fde1cifnif=d00pac.fpaccifnif))) ORDER BY D00PAC.FPACCODPRV, D00PAC.FPACCODMUN, D00PAC.FPAC"
                     "POLIGO, D00PAC.FPACPARCE, D00PAC.FPACRECINT")
                     .arg(QStringLiteral("0001")));
         }},
        {10,
         [](TestDb& t) {
             t.exec(QStringLiteral("DROP INDEX D00DE2_Remesa"));
             t.exec(QStringLiteral("DROP INDEX D00REM_Codigo"));
         }},
        // The view of the declaration window's enclosures as it was: every enclosure of the office grouped.
        {11,
         [](TestDb& t) {
             t.exec(QStringLiteral("DROP VIEW 'Parcelas Agricolas Catastrales Totales0001'"));
             // Free area is the enclosure's area less what the application uses: with 3.00 and
             // 1.25 used, [Sup Libre] is 1.75, or 4.75 when FPCACODUSO is 'OC', which counts the
             // area twice. The LEFT JOIN keeps enclosures without lines, whose sums are 0; Expr1
             // lets those through only when TODAS is 1. HAVING asks for more than 0 free when
             // QUITARCOMPLETAS is 1 and the form's own line uses nothing, and otherwise for more
             // than -20, so overused enclosures still show. The applicant is also filtered there,
             // after the grouping.
             t.exec(
                 QStringLiteral(
                     "CREATE VIEW 'Parcelas Agricolas Catastrales Totales%1' AS SELECT D00PCA.FPCANUMORD AS Orden, D00PAC."
                     "FPACCIFNIF, D00PAC.FPACCODSOL, D00PAC.FPACNUMIMP, D00PAC.FPACNUMPA, D00PCA.FPCACODPRV AS Provincia, "
                     "D00PCA.FPCACODMUN AS [Código Municipio], M00MUN.FMUNNOMBRE AS Municipio, D00PCA.FPCAPOLIGO AS Polígo"
                     "no, D00PCA.FPCAPARCE AS Parcela, D00PCA.FPCARECINT AS Recinto, D00PCA.FPCASUPCAT AS [Sup Catastral],"
                     " Round(Sum(CASE WHEN [D00PAC].[FPACCODSOL]=TABPARAMS%1.Solicitud And [D00PAC].[FPACNUMIMP]=TABPARAMS"
                     "%1.Impreso And [D00PAC].[FPACNUMPA]=TABPARAMS%1.PA THEN D00PAC.FPACSUPSEM ELSE 0 END),2) AS [Sup usa"
                     "da], CASE WHEN [D00PCA].[FPCACODUSO]='OC' THEN ROUND(2*[D00PCA].[FPCASUPCAT]-Sum(CASE WHEN [D00PAC]."
                     "[FPACCODSOL]=TABPARAMS%1.Solicitud THEN [D00PAC].[FPACSUPSEM] ELSE 0 END),2) ELSE ROUND([D00PCA].[FP"
                     "CASUPCAT]-Sum(CASE WHEN [D00PAC].[FPACCODSOL]=TABPARAMS%1.Solicitud THEN [D00PAC].[FPACSUPSEM] ELSE "
                     "0 END),2) END AS [Sup Libre],  ROUND([FPCASUPCAT]-([D00PCA].[FPCASUPCAT]-Sum(CASE WHEN [D00PAC].[FPA"
                     "CCODSOL]=TABPARAMS%1.Solicitud THEN [D00PAC].[FPACSUPSEM] ELSE 0 END)),2) AS [Sup YA usada], ROUND(["
                     "D00PCA].[FPCASUPCAT]-Sum(CASE WHEN [D00PAC].[FPACCODSOL]=TABPARAMS%1.Solicitud THEN [D00PAC].[FPACSU"
                     "PSEM] ELSE 0 END),2) AS [Libre original], CASE WHEN TABPARAMS%1.TODAS=1 THEN ROUND(Sum(CASE WHEN [D0"
                     "0PAC].[FPACCODSOL]=TABPARAMS%1.Solicitud And [D00PAC].[FPACNUMIMP]=TABPARAMS%1.Impreso And [D00PAC]."
                     "[FPACNUMPA]=TABPARAMS%1.PA THEN [D00PAC].[FPACSUPSEM] ELSE 0 END),2)>=0 ELSE ROUND(Sum(CASE WHEN [D0"
                     "0PAC].[FPACCODSOL]=TABPARAMS%1.Solicitud And [D00PAC].[FPACNUMIMP]=TABPARAMS%1.Impreso And [D00PAC]."
                     "[FPACNUMPA]=TABPARAMS%1.PA THEN [D00PAC].[FPACSUPSEM] ELSE 0 END),2)>0 end AS Expr1, M00COM.FCOMNOMB"
                     "RE AS Comarca, D00PCA.FPCASUPADMN, D00PCA.FPCASUPADML, D00PCA.FPCASUPADMM, D00PCA.FPCASUPADMP, D00PC"
                     "A.FPCANUMCAS, CASE WHEN [D00PCA].[FPCACODUSO]='OC' THEN ROUND(2*[D00PCA].[FPCASUPCAT]-Sum(CASE WHEN "
                     "[D00PAC].[FPACCODSOL]=TABPARAMS%1.Solicitud THEN [D00PAC].[FPACSUPSEM] ELSE 0 END),2) ELSE 0 END AS "
                     "[SupLibre OC], D00PCA.FPCACODUSO, D00PAC.FPACFORNPR, D00PCA.FPCACAP, D00PCA.FPCACOEAUT FROM M00COM I"
                     "NNER JOIN M00MUN ON ((M00COM.FCOMCODPRV = M00MUN.FMUNCODPRV) AND (M00COM.FCOMCODCOM = M00MUN.FMUNCOD"
                     "COM)) INNER JOIN D00PCA ON ((M00MUN.FMUNCODPRV = D00PCA.FPCACODPRV) AND (M00MUN.FMUNCATAST = D00PCA."
                     "FPCACODMUN)) LEFT JOIN D00PAC ON ((D00PCA.FPCARECINT = D00PAC.FPACRECINT) AND (D00PCA.FPCACIFNIF = D"
                     "00PAC.FPACCIFNIF) AND (D00PCA.FPCACODPRV = D00PAC.FPACCODPRV) AND (D00PCA.FPCACODMUN = D00PAC.FPACCO"
                     "DMUN) AND (D00PCA.FPCAPOLIGO = D00PAC.FPACPOLIGO) AND (D00PCA.FPCAPARCE = D00PAC.FPACPARCE) ), TABPA"
                     "RAMS%1 GROUP BY D00PCA.FPCANUMORD, D00PCA.FPCACODPRV, D00PCA.FPCACODMUN, M00MUN.FMUNNOMBRE, D00PCA.F"
                     "PCAPOLIGO, D00PCA.FPCAPARCE, D00PCA.FPCARECINT, D00PCA.FPCASUPCAT, M00COM.FCOMNOMBRE, D00PCA.FPCASUP"
                     "ADMN, D00PCA.FPCASUPADML, D00PCA.FPCASUPADMM, D00PCA.FPCASUPADMP, D00PCA.FPCANUMCAS, D00PCA.FPCACODU"
                     "SO, D00PAC.FPACFORNPR, D00PCA.FPCACIFNIF HAVING [Sup Libre]>(CASE WHEN TABPARAMS%1.QUITARCOMPLETAS=1"
                     " And ROUND(Sum(CASE WHEN [D00PAC].[FPACCODSOL]=TABPARAMS%1.Solicitud And [D00PAC].[FPACNUMIMP]=TABPA"
                     "RAMS%1.Impreso And [D00PAC].[FPACNUMPA]=TABPARAMS%1.PA THEN [D00PAC].[FPACSUPSEM] ELSE 0 END),2)=0 T"
                     "HEN 0 ELSE -20 END) AND ([Expr1]<>0) AND (D00PCA.FPCACIFNIF)=TABPARAMS%1.CIFNIF ORDER BY D00PCA.FPCA"
                     "NUMORD, [Sup Usada] DESC")
                     .arg(QStringLiteral("0001")));
         }},
        {12, [](TestDb& t) { t.exec(QStringLiteral("DROP TABLE M00CTM")); }},
        // A line of crop 210 as the MS-DOS-style window saved it, with the variety "..." that the crop lacks.
        {kNivelVariedadUnica,
         [](TestDb& t) { t.exec(QStringLiteral("UPDATE D00PAG SET FPAGCODVAR = '...' WHERE FPAGCODPRD = '210'")); }},
        // The queries of one applicant's views as they were, and none of the indexes they now search by.
        {14, [](TestDb& t) { ConsultasAnteriores::Restaura(t.db(), QStringLiteral("0001")); }},
        {15, [](TestDb& t) { t.exec(QStringLiteral("ALTER TABLE M00CTM DROP COLUMN FCTMRUTABD")); }},
        {16, [](TestDb& t) { t.exec(QStringLiteral("DROP INDEX D00EXP_Codigo")); }},
        // The sheet's proposal and province as the release before stored them: "..." where the grid offered no
        // variety, and the first digit of the file number.
        {kNivelFichas,
         [](TestDb& t) {
             t.exec(QStringLiteral("UPDATE D00FIP SET FFIPCODVAR = '...' WHERE FFIPCODPRD = '105'"));
             // No WHERE: every sheet gets the same value, whatever its own file number is.
             t.exec(QStringLiteral("UPDATE D00FIC SET FFICPROFIC = '9'"));
         }},
        {18, [](TestDb& t) { t.exec(QStringLiteral("DROP TABLE M00NPA")); }},
        {19,
         [](TestDb& t) {
             // M00NPA loses only its column here; the table itself belongs to level 18 and goes
             // with that entry.
             t.exec(QStringLiteral("DROP TABLE M00NNC"));
             t.exec(QStringLiteral("ALTER TABLE M00NPA DROP COLUMN FNPABLOQUES"));
         }},
    };
    return mapa;
}

// Starts from the program's level, not from the one stored in the database, so the database must
// be at the newest level when this is called. With a program level of 19, aNivel(t, 16) runs
// entries 19, 18 and 17 and leaves 16 stored. A level equal to or above the program's changes
// nothing.
void aNivel(TestDb& t, int nivel)
{
    for (int n = NivelPropioPrograma(); n > nivel; --n) {
        // ASSERT_TRUE leaves this function only, with the levels above n already undone; the
        // calling test has to check for the fatal failure itself. The check also keeps value(n)
        // below from giving an empty function, whose call would throw.
        ASSERT_TRUE(nivelAnterior().contains(n))
            << "nivelAnterior() has no entry for level " << n << ": no database of level " << n - 1 << " to start from";
        // The stored level is set to match what the entry is about to leave. Level 0 has no number
        // to store, because entry 1 drops M00NIV altogether.
        if (n > 1) t.exec(QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = ?"), {n - 1});
        nivelAnterior().value(n)(t);
    }
}

}  // namespace BasesAnteriores
