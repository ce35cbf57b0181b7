/*
 * Checks what a final print copies of an applicant's parcels and lines into the history tables
 * D00HPA and D00HPC, and what it resets in D00PAG. SetUp loads one parcel; the tests change single
 * columns, run the copy inside a transaction and compare table dumps. The copy is reached in three
 * ways: through GuardaHistorico, through GuardaHPA by itself with an insert that fails, and
 * through a complete print run.
 */
#include <gtest/gtest.h>

#include "printing/cierre_impresion.h"
#include "printing/oficina_imprimir.h"
#include "shell/db/guarda_historico.h"

namespace {

// The sugar-beet applicant's parcel with one line on his enclosure, as the final print's history meets it.
class HistoricoImpresion : public OficinaImprimir, public ::testing::Test {
protected:
    void SetUp() override { parcelaRemolacha(); }

    // An Error converts to true when something failed, so the tests assert that the result is
    // false. The flag marks the print of a modification, for which the copy is skipped.
    Error guarda(bool modificacion = false)
    {
        NullProgress nada;
        return datos.EnTransaccion([&] {
            return Impresion::GuardaHistorico(datos, nada, kRemolacha, 1, QStringLiteral("MUÑOZ LÓPEZ JOSÉ"),
                                              modificacion);
        });
    }
    // A column of a row, as the data object writes one.
    void cambia(const QString& tabla, const QString& condicion, const QString& campo, const QVariant& valor)
    {
        // The condition must hold exactly one placeholder, as kRemolacha is the one value bound to
        // it. A failed ASSERT leaves this helper but not the test that called it.
        Error e;
        ASSERT_TRUE(datos.LeerFila(tabla, condicion, {kRemolacha}, e));
        datos.Campo(tabla, campo, valor);
        ASSERT_FALSE(datos.Actualizar(tabla, true));
    }
};

TEST_F(HistoricoImpresion, TheParcelsAndLinesAreCopiedAndEveryParcelBecomesItsOwnInitialParcel)
{
    // A second line on an enclosure the applicant no longer has.
    fila(QStringLiteral("D00PAC"), {{"FPACCIFNIF", kRemolacha},
                                    {"FPACCODSOL", 1},
                                    {"FPACNUMIMP", 7},
                                    {"FPACNUMPA", 1},
                                    {"FPACNUMPAC", 2},
                                    {"FPACNUMORD", 2},
                                    {"FPACCODPRV", "03"},
                                    {"FPACCODMUN", "005"},
                                    {"FPACPOLIGO", 7},
                                    {"FPACPARCE", 12},
                                    {"FPACRECINT", 4},
                                    {"FPACSUPSEM", 1.0},
                                    {"FPACSUPSOL", 1.0}});
    // The line's own area differs from the enclosure's; the enclosure has its coefficients.
    cambia(QStringLiteral("D00PAC"), QStringLiteral("FPACCIFNIF = ? AND FPACNUMPAC = 1"), QStringLiteral("FPACSUPCAT"),
           9.75);
    cambia(QStringLiteral("D00PCA"), QStringLiteral("FPCACIFNIF = ?"), QStringLiteral("FPCACOEAUT"), 80);
    cambia(QStringLiteral("D00PAG"), QStringLiteral("FPAGCIFNIF = ?"), QStringLiteral("FPAGMODIFI"), 1);

    ASSERT_FALSE(guarda());
    EXPECT_EQ(
        tabla(QStringLiteral("D00HPA"), QStringLiteral("FHPACIFNIF, FHPACODSOL, FHPANUMIMP, FHPANUMPA, FHPACODPRD, "
                                                       "FHPACODVAR, FHPASUPPA, FHPASECREG, FHPALINAYU, FHPAMODIFI")),
        QStringList({QStringLiteral("22222222J|1|7|1|001|...|2.5|S|V|1")}));
    // One row comes out of two lines, because enclosure 4 is no longer among the applicant's.
    // FHPCSUPCAT is the enclosure's 2.5 and not the 9.75 written in the line, and FHPCCOEAUT is
    // the 80 set in D00PCA.
    EXPECT_EQ(tabla(QStringLiteral("D00HPC"),
                    QStringLiteral("FHPCNUMPAC, FHPCCODPRV, FHPCCODMUN, FHPCPOLIGO, FHPCPARCE, "
                                   "FHPCRECINT, FHPCSUPSEM, FHPCSUPSOL, FHPCSUPCAT, FHPCCOEAUT, FHPCCAP")),
              QStringList({QStringLiteral("1|03|005|7|12|3|2.5|2.5|2.5|80|100")}));
    // FHPAMODIFI above keeps the 1 while D00PAG ends at 0, so the parcel has to be copied before
    // its mark is cleared. FPAGIMPORI and FPAGPAORI take the parcel's own 7 and 1.
    EXPECT_EQ(tabla(QStringLiteral("D00PAG"), QStringLiteral("FPAGIMPORI, FPAGPAORI, FPAGMODIFI")),
              QStringList({QStringLiteral("7|1|0")}));
    // The history rows get their own identifier and stamp.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00HPC WHERE Id IS NOT NULL AND Usuario = '0001'")).toInt(),
              1);

    // Rebuilt whole at the next final print.
    ASSERT_FALSE(guarda());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00HPA")).toInt(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00HPC")).toInt(), 1);
}

TEST_F(HistoricoImpresion, AModificationKeepsItsHistoryAndItsInitialParcels)
{
    // With the flag false this mark would drop to 0, so an unchanged D00PAG proves that the
    // modification path left it alone.
    cambia(QStringLiteral("D00PAG"), QStringLiteral("FPAGCIFNIF = ?"), QStringLiteral("FPAGMODIFI"), 1);
    const QStringList antes =
        tabla(QStringLiteral("D00PAG")) + tabla(QStringLiteral("D00HPA")) + tabla(QStringLiteral("D00HPC"));
    ASSERT_FALSE(guarda(true));
    EXPECT_EQ(tabla(QStringLiteral("D00PAG")) + tabla(QStringLiteral("D00HPA")) + tabla(QStringLiteral("D00HPC")),
              antes);
}

TEST_F(HistoricoImpresion, ACopyThatFailsIsReturnedAndShowsNothing)
{
    // GuardaHPA hands the failure back with its module and procedure filled in and leaves prompter
    // untouched, so reporting it is up to the caller.
    t.exec(QStringLiteral("CREATE TRIGGER falla_hpa BEFORE INSERT ON D00HPA BEGIN SELECT RAISE(ABORT, 'lleno'); END"));
    const Error e = datos.EnTransaccion([&] { return Importar::GuardaHPA(datos, kRemolacha, 1); });
    EXPECT_TRUE(e);
    EXPECT_EQ(e.module, QStringLiteral("Importar"));
    EXPECT_EQ(e.procedure, QStringLiteral("GuardaHPA"));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00HPA")).toInt(), 0);
}

TEST_F(HistoricoImpresion, AFinalPrintOfTheApplicationKeepsItsHistory)
{
    lista(kRemolacha);
    // Here the copy is reached through the closing that the run performs, which also moves the
    // application's state to 2.
    imprime({{kRemolacha, 1}});
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    EXPECT_EQ(de2(kRemolacha, "FDE2ESTPAC").toInt(), 2);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00HPA")).toInt(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FHPCCAP FROM D00HPC")).toInt(), 100);
    EXPECT_TRUE(barra.textos.contains(QStringLiteral("22222222J MUÑOZ LÓPEZ JOSÉ      Guardando histórico PAC...")));
}

}  // namespace
