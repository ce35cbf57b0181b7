/*
 * Builds small declarations in the database and checks how parcels are renumbered, and that their
 * lines and sketch points follow. Ordinary parcels of a form are numbered from 1 and modified or
 * added ones from 1501, each form on its own, while the entry order stays fixed and serves to
 * recognise a parcel afterwards. RenumeraAlCerrar is called directly and OcultarFormulario covers
 * the window closing around it; Renumerar also compacts lines and can refresh the window's copy.
 * The last suite checks the free area computed for an enclosure.
 */
#include <gtest/gtest.h>

#include "declaration/numeracion.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db_snapshot.h"

using namespace Declaracion;

namespace {

// Holder key shared by the inserted parcels, lines and sketch points and by the calls under test,
// which select their rows with it.
const QString kCifNum = QStringLiteral("11111111H");

class Renumeracion : public ::testing::Test, public AdoFixture {
protected:
    // Raised before each insert, so the first Id is 101. One counter serves several tables, which
    // keeps the Ids unique in each of them.
    int id_ = 100;
    // A parcel with one line and one sketch point, both marked with the parcel's entry order so they can be followed.
    void parcela(int impreso, int numero, int orden, int modifi = 0, int altmod = 0)
    {
        // modifi or altmod set to 1 puts the parcel in the range from 1501; with both at 0 it is
        // an ordinary one.
        t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, "
                              "FPAGMODIFI, FPAGALTMOD) VALUES (?, ?, 1, ?, ?, ?, ?, ?)"),
               {++id_, kCifNum, impreso, numero, orden, modifi, altmod});
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                              "FPACNUMORD) VALUES (?, ?, 1, ?, ?, 1, ?)"),
               {++id_, kCifNum, impreso, numero, orden});
        t.exec(QStringLiteral("INSERT INTO D00CRQ (Id, FCRQCIFNIF, FCRQCODSOL, FCRQNUMIMP, FCRQPARCE, FCRQPOLIGO, "
                              "FCRQORDEN) VALUES (?, ?, 1, ?, ?, 1, ?)"),
               {++id_, kCifNum, impreso, numero, orden});
    }
    // form/number:entry order of parcels, lines and sketch points, in key order.
    QString numeros()
    {
        // Rows come out as "i:1|i:2|i:3", with the type before each value. The lone "|" entries
        // part the three tables and show up as ";|;" after the join. Tests also compare this text
        // before and after a call to prove that nothing moved.
        return (DbSnapshot::rows(t.db(), QStringLiteral("SELECT FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD FROM D00PAG ORDER "
                                                        "BY FPAGNUMIMP, FPAGNUMPA"))
                << QStringLiteral("|")
                << DbSnapshot::rows(t.db(), QStringLiteral("SELECT FPACNUMIMP, FPACNUMPA, FPACNUMORD FROM D00PAC "
                                                           "ORDER BY FPACNUMIMP, FPACNUMPA"))
                << QStringLiteral("|")
                << DbSnapshot::rows(t.db(), QStringLiteral("SELECT FCRQNUMIMP, FCRQPARCE, FCRQORDEN FROM D00CRQ "
                                                           "ORDER BY FCRQNUMIMP, FCRQPARCE")))
            .join(QLatin1Char(';'));
    }
};

TEST_F(Renumeracion, OrdinaryParcelsCloseTheirGapsFormByForm)
{
    // Form 1 holds 1, 2 and 4, so 4 becomes 3; form 3 holds only 3, which becomes 1. The last
    // number of each group is the untouched entry order.
    const QString uno = QStringLiteral("i:1|i:1|i:1;i:1|i:2|i:2;i:1|i:3|i:3;i:3|i:1|i:4");
    // The same text three times: lines and sketch points must end with the numbers of their
    // parcels.
    const QString cerrado = QStringList{uno, uno, uno}.join(QStringLiteral(";|;"));
    parcela(1, 1, 1);
    parcela(1, 2, 2);
    parcela(1, 4, 3);
    parcela(3, 3, 4);
    // The call returns an error that tests true on failure, hence ASSERT_FALSE for success. The
    // last argument tells whether something was saved.
    ASSERT_FALSE(RenumeraAlCerrar(datos, kCifNum, 1, true));
    EXPECT_EQ(numeros(), cerrado);
}

TEST_F(Renumeracion, NothingSavedLeavesTheNumbersAlone)
{
    // Both parcels have gaps before them, so any renumbering would show.
    parcela(1, 2, 1);
    parcela(1, 4, 2);
    const QString antes = numeros();
    ASSERT_FALSE(RenumeraAlCerrar(datos, kCifNum, 1, false));
    EXPECT_EQ(numeros(), antes);
}

// A changed parcel's target 1501 is held by a parcel added later: the unique key must hold on the way.
TEST_F(Renumeracion, ModifiedParcelsTakeTheirOwnRangeInOrder)
{
    parcela(1, 1, 1);
    // Form 1 in entry order: 1 stays, 2 is modified and goes to 1501, 3 becomes 2, 1501 moves to
    // 1502 and 1502 to 1503. Each of the last three targets in the upper range but 1503 is
    // occupied at the start.
    parcela(1, 2, 2, 1, 0);
    parcela(1, 3, 3);
    parcela(1, 1501, 4, 0, 1);
    parcela(1, 1502, 5, 0, 1);
    // The upper range starts again in each form: 7 becomes 1501 here too, and the ordinary 9
    // becomes 1.
    parcela(4, 7, 6, 1, 0);
    parcela(4, 9, 7);
    ASSERT_FALSE(RenumeraAlCerrar(datos, kCifNum, 1, true));
    // Sorting by entry order lists the rows in the order of the parcela calls above, so each
    // result can be read against its call.
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD FROM D00PAG ORDER BY "
                                                      "FPAGNUMORD"))
                  .join(QLatin1Char(';')),
              QStringLiteral(
                  "i:1|i:1|i:1;i:1|i:1501|i:2;i:1|i:2|i:3;i:1|i:1502|i:4;i:1|i:1503|i:5;i:4|i:1501|i:6;i:4|i:1|i:7"));
    // The join needs form, number and entry order to agree, so a line that ended under another
    // parcel drops out. Seven parcels with one line each give 7.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00PAC JOIN D00PAG ON FPACNUMIMP=FPAGNUMIMP AND "
                                      "FPACNUMPA=FPAGNUMPA AND FPACNUMORD=FPAGNUMORD")),
              7);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00CRQ JOIN D00PAG ON FCRQNUMIMP=FPAGNUMIMP AND "
                                      "FCRQPARCE=FPAGNUMPA AND FCRQORDEN=FPAGNUMORD")),
              7);
}

// Progress as the closing renumbering shows it: "text" when the caption changes, "n" for each value.
struct ProgresoCierre : ProgressSink {
    // Captions, ranges and values share one list, so their relative order can be checked as well.
    QStringList pasos;
    void setRange(int minimo, int maximo) override { pasos << QStringLiteral("%1-%2").arg(minimo).arg(maximo); }
    void setValue(int valor) override { pasos << QString::number(valor); }
    void setText(const QString& texto) override { pasos << texto; }
    bool cancelled() const override { return false; }
};

TEST_F(Renumeracion, ClosingEitherWindowRenumbersOnlyAfterASave)
{
    parcela(1, 1, 1);
    parcela(1, 2, 2);
    parcela(1, 4, 3);
    parcela(3, 3, 4);
    const QString antes = numeros();
    ProgresoCierre progreso;
    // With nothing saved the window closes without renumbering, and the progress display is not
    // even started.
    EXPECT_TRUE(OcultarFormulario(datos, prompter, progreso, QStringLiteral("frmDeclaracionSuperficiesDOS"), kCifNum, 1,
                                  false));
    EXPECT_EQ(numeros(), antes);
    EXPECT_TRUE(progreso.pasos.isEmpty());

    // State 2 marks the declaration as closed: the save flag is set, yet the numbers stay. The
    // call still returns true, so the window may close after the message.
    t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) VALUES (1, ?, 1, 2)"),
           {kCifNum});
    EXPECT_TRUE(
        OcultarFormulario(datos, prompter, progreso, QStringLiteral("frmDeclaracionSuperficiesDOS"), kCifNum, 1, true));
    EXPECT_EQ(numeros(), antes);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("La declaración está cerrada")});

    // Back to state 1, so the next call gets past the closed check and reaches the renumbering.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=1"));
    // Makes every update of a sketch point fail. The numbers of all three tables must then equal
    // those from before, so a failure on the way may not leave parcels or lines already moved.
    t.exec(QStringLiteral("CREATE TRIGGER falla_cierre BEFORE UPDATE ON D00CRQ BEGIN SELECT RAISE(ABORT, 'x'); END"));
    EXPECT_FALSE(
        OcultarFormulario(datos, prompter, progreso, QStringLiteral("frmDeclaracionSuperficiesDOS"), kCifNum, 1, true));
    EXPECT_EQ(numeros(), antes);
    ASSERT_EQ(prompter.errors.size(), 1);
    // The error names the window passed by the caller, not a fixed one.
    EXPECT_EQ(prompter.errors.at(0).module, QStringLiteral("frmDeclaracionSuperficiesDOS"));
    EXPECT_EQ(prompter.errors.at(0).procedure, QStringLiteral("OcultarFormulario"));

    t.exec(QStringLiteral("DROP TRIGGER falla_cierre"));
    // Drops whatever the earlier attempts reported, so the list holds one complete run.
    progreso.pasos.clear();
    // The other window name must give the same renumbering.
    EXPECT_TRUE(
        OcultarFormulario(datos, prompter, progreso, QStringLiteral("frmDeclaracionSuperficies"), kCifNum, 1, true));
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD FROM D00PAG ORDER BY "
                                                      "FPAGNUMORD"))
                  .join(QLatin1Char(';')),
              QStringLiteral("i:1|i:1|i:1;i:1|i:2|i:2;i:1|i:3|i:3;i:3|i:1|i:4"));
    // Four parcels give the range 0-4. The first two keep their numbers and only advance the
    // value; the third (4 to 3) and the fourth (3 to 1) switch the caption to the change and back
    // before their value appears.
    EXPECT_EQ(progreso.pasos.join(QLatin1Char(',')),
              QStringLiteral("0-4,0,Comprobando parcelas...,1,2,Cambiando parcela...,Comprobando parcelas...,3,"
                             "Cambiando parcela...,Comprobando parcelas...,4"));
}

// Lines are marked by their entry order: line n of a parcel with entry order o carries 10 * o + n.
TEST_F(Renumeracion, DosStyleCompactsTheLinesOfOrdinaryParcelsOnly)
{
    const auto linea = [&](int numero, int pac, int orden) {
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                              "FPACNUMORD) VALUES (?, ?, 1, 1, ?, ?, ?)"),
               {++id_, kCifNum, numero, pac, orden});
    };
    parcela(1, 2, 1);  // its line 1 is deleted below, lines 2 and 3 stay
    linea(2, 2, 12);
    linea(2, 3, 13);
    t.exec(QStringLiteral("DELETE FROM D00PAC WHERE FPACNUMPA=2 AND FPACNUMPAC=1"));
    parcela(1, 1600, 2, 1, 0);  // keeps its lines 1 and 5
    linea(1600, 5, 25);
    // Parcel 2 becomes 1 and its lines close up. Parcel 1600 is modified, so it becomes 1501 and
    // its lines stay 1 and 5 with the gap between them.
    ASSERT_FALSE(Renumerar(datos, kCifNum, 1));
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FPACNUMPA, FPACNUMPAC, FPACNUMORD FROM D00PAC ORDER BY "
                                                      "FPACNUMPA, FPACNUMPAC"))
                  .join(QLatin1Char(';')),
              QStringLiteral("i:1|i:1|i:12;i:1|i:2|i:13;i:1501|i:1|i:2;i:1501|i:5|i:25"));
}

// Deleting line 1 of a three-line parcel leaves lines 1 and 2, in the database and in the window's copy alike.
TEST_F(Renumeracion, DosStyleCopyOfTheLinesFollowsTheDatabase)
{
    ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001")));
    // The lines below refer to this enclosure; its province 03, municipality 001 and FPCACAP 80
    // reappear in the copy as "03001-80".
    t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                          "FPCARECINT, FPCACAP, FPCACOEAUT) VALUES (1, ?, '03', '001', 1, 1, 1, 80, 90)"),
           {kCifNum});
    // Key order and entry order disagree on purpose: parcel 2 was entered seventh and parcel 5
    // third. A mix-up of the two orders would therefore show.
    t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD) VALUES "
                          "(1, ?, 1, 1, 2, 7), (2, ?, 1, 1, 5, 3)"),
           {kCifNum, kCifNum});
    for (const auto& [pa, pac, sup] : {std::tuple{2, 2, 0.2}, std::tuple{2, 3, 0.3}, std::tuple{5, 1, 0.5}})
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                              "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACNUMALM) "
                              "VALUES (?, ?, 1, 1, ?, ?, '03', '001', 1, 1, 1, ?, ?)"),
               {++id_, kCifNum, pa, pac, sup, pac});
    // Starts with one stale element; three entries at the end prove that the list is replaced and
    // not appended to.
    QList<LineaLista> lista(1);
    ASSERT_FALSE(Renumerar(datos, kCifNum, 1, lista));
    QStringList vistas;
    for (const LineaLista& l : lista)
        vistas << QStringLiteral("%1/%2/%3:%4 %5 %6 %7")
                      .arg(l.impreso)
                      .arg(l.numero)
                      .arg(l.linea)
                      .arg(l.orden)
                      .arg(l.supSem)
                      .arg(l.arboles.alm)
                      .arg(l.codMun + QLatin1Char('-') + QString::number(l.cap));
    // Parcels are numbered in key order; the copy is listed in entry order.
    EXPECT_EQ(vistas.join(QLatin1Char(';')), QStringLiteral("1/2/1:3 0.5 1 03001-80;1/1/1:7 0.2 2 03001-80;"
                                                            "1/1/2:7 0.3 3 03001-80"));
    // The database must tell the same story as the copy: the lines marked 2 and 3 are now 1 and 2
    // of parcel 1, and old parcel 5 is parcel 2.
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FPACNUMPA, FPACNUMPAC, FPACNUMALM FROM D00PAC ORDER BY "
                                                      "1, 2"))
                  .join(QLatin1Char(';')),
              QStringLiteral("i:1|i:1|i:2;i:1|i:2|i:3;i:2|i:1|i:1"));
}

}  // namespace

namespace {

// An enclosure of 1.00 ha carrying 0.60 ha in parcel 1 of form 1, seen from parcel 2 of the same form.
class LibreRecinto : public ::testing::TestWithParam<std::pair<const char*, const char*>>, public AdoFixture {};

// For OC the free area counts the enclosure twice: 2 * 1.00 - 0.60 = 1.40. For TA it is 1.00 -
// 0.60 = 0.40. The original free area is 0.40 in both cases.
TEST_P(LibreRecinto, OliveAndCitrusEnclosuresCarryTheirAreaTwice)
{
    ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001")));
    t.exec(QStringLiteral("INSERT INTO M00COM (FCOMCODPRV, FCOMCODCOM, FCOMNOMBRE) VALUES ('99', '01', 'Comarca')"));
    // The enclosure and its line carry 901, which matches FMUNCATAST here and not FMUNCODMUN.
    t.exec(QStringLiteral("INSERT INTO M00MUN (Id, FMUNCODPRV, FMUNCODMUN, FMUNNOMBRE, FMUNCODCOM, FMUNCATAST) "
                          "VALUES (990, '99', '001', 'Municipio', '01', '901')"));
    t.exec(QStringLiteral(
               "INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
               "FPCARECINT, FPCANUMORD, FPCASUPCAT, FPCACODUSO) VALUES (1, ?, '99', '901', 1, 2, 3, 1, 1.0, ?)"),
           {kCifNum, QString::fromLatin1(GetParam().first)});
    t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGCODPRD) VALUES "
                          "(1, ?, 1, 1, 1, '101'), (2, ?, 1, 1, 2, '101')"),
           {kCifNum, kCifNum});
    // The line belongs to parcel 1 while the parameters below ask for parcel 2, so its 0.60 lowers
    // the free area but the used area reads 0.00.
    t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                          "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM) VALUES "
                          "(1, ?, 1, 1, 1, 1, '99', '901', 1, 2, 3, 0.6)"),
           {kCifNum});
    // The query takes its filter from this table. An UPDATE changes nothing without a row, so
    // CrearTablaParametros has to run first.
    t.exec(QStringLiteral("UPDATE TABPARAMS0001 SET CIFNIF=?, Solicitud=1, Impreso=1, PA=2, TODAS=1, "
                          "QUITARCOMPLETAS=0"),
           {kCifNum});
    // Formatting to two decimals keeps floating-point noise out of the comparison; the result is
    // text, hence the "t:" prefix.
    EXPECT_EQ(
        DbSnapshot::rows(
            t.db(), QStringLiteral("SELECT printf('%.2f|%.2f|%.2f', [Sup usada], [Sup Libre], [Libre original]) FROM "
                                   "[Parcelas Agricolas Catastrales Totales0001]"))
            .join(QLatin1Char(';')),
        QStringLiteral("t:0.00|%1|0.40").arg(QString::fromLatin1(GetParam().second)));
}

INSTANTIATE_TEST_SUITE_P(Usos, LibreRecinto,
                         ::testing::Values(std::pair<const char*, const char*>{"OC", "1.40"},
                                           std::pair<const char*, const char*>{"TA", "0.40"}));

}  // namespace
