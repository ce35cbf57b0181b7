/*
 * Tests the recalculation of stored amounts and area summaries by comparing it with the validation
 * run, whose results serve as the reference. A typical test builds an application, validates it,
 * keeps its amounts and summaries as text, overwrites them with wrong values and then
 * recalculates. The same text queries are read again, so equality means that the recalculation
 * reached the same figures by itself. Further cases cover an application without lines, another
 * connected user, a cancel half way and a database error. The prompter and a recording progress
 * window show what the user would have seen, and three of the tests check that the exclusive mark
 * is given up at the end.
 */
#include <gtest/gtest.h>

#include "shell/session/funciones_globales.h"
#include "shell/text/presence.h"
#include "shell/session/sesion.h"
#include "validation/validacion_fixture.h"
#include "admin/recalculo_importes.h"

namespace {

using namespace Administracion;

// The progress window of the recalculation: records what it shows and, when told, reports a cancel from the given
// poll on.
class VentanaRecalculo : public ProgressWindow, public ProgressSink {
public:
    // Counted from 1 over the whole life of the object: the poll with this number and those after
    // it answer true.
    int cancelaEnConsulta = 0;  // 0: never
    // Mutable because cancelled() is const and still has to count its calls.
    mutable int consultas = 0;
    bool mostrada = false, oculta = false;
    QString titulo;
    QStringList rotulos;
    int maximo = 0, valor = 0, valorMaximo = 0;

    // Returns itself as the sink, so the window calls and the progress calls end up in one record.
    // The opening label goes into rotulos with the later texts, which is why rotulos.first() is
    // the label the window was shown with.
    ProgressSink& Muestra(const QString& t, const QString& etiqueta, bool) override
    {
        mostrada = true;
        titulo = t;
        rotulos << etiqueta;
        return *this;
    }
    void Oculta() override { oculta = true; }
    void setRange(int, int m) override { maximo = m; }
    void setValue(int v) override
    {
        valor = v;
        // The highest value is kept apart from the last one, so going past the maximum still shows
        // after the bar has been set back.
        valorMaximo = std::max(valorMaximo, v);
    }
    void setText(const QString& t) override { rotulos << t; }
    // The && stops at a zero setting, so polls are counted only while a cancel is planned. With 8,
    // polls 1 to 7 answer false, and the eighth and later ones true.
    bool cancelled() const override { return cancelaEnConsulta > 0 && ++consultas >= cancelaEnConsulta; }
};

// Joins the validation fixture, which supplies the database, the prompter and the row helpers,
// with a session and the recording window. Each test gets a new object, so the poll count and the
// labels start empty.
class RecalculoImportes : public ::testing::Test, public ValidacionFixture {
protected:
    inline static const QString kCif2 = QStringLiteral("22222222J");
    inline static const QString kCif3 = QStringLiteral("33333333P");
    tSesion sesion;
    VentanaRecalculo ventana;

    RecalculoImportes()
    {
        Funciones::IniciaZonasIC();
        // The other-user test connects as 0002, so this code has to stay different from that one.
        sesion.sCodigoUsuario = QStringLiteral("0001");
    }

    // Adds one entitlement. The amount is for the whole area, so the rate per hectare is importe /
    // superficie: 3000 over 10 ha gives 300.
    void derechoDe(const QString& cif, int numOrd, int tipo, double superficie, double importe)
    {
        t.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, FDERTIPDER, FDERSUPERF, "
                              "FDERIMPORT, FDERJUSSUP) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
               {++id_, numOrd, cif, QStringLiteral("ID%1").arg(numOrd), tipo, superficie, importe});
    }

    // An application with the single payment on two crops, the allowance in zones D and M, a measure parcel, three
    // entitlements and a provisional amount.
    void solicitudCompleta()
    {
        t.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1, FDECSOLIC = 1"));
        t.exec(QStringLiteral("INSERT INTO D00ICR (Id, FICRCIFNIF, FICRCODSOL, FICREXPIND) VALUES (1, ?, ?, 1)"),
               {kCif, kSol});
        parcela(1, 1, QStringLiteral("001"), QStringLiteral("AU"), 12.5);
        lineaSimple(1, 1, 1, 12.5);
        parcela(1, 2, QStringLiteral("059"), QStringLiteral("U"), 3);
        linea(1, 2, 1, QStringLiteral("03"), QStringLiteral("011"), 2, 2, 1, 3, 3);
        // The requested area is set below the 3 ha of the parcel's line, so the expected amounts
        // show which one counts: 2.25 ha enters the total, not 3.
        t.exec(QStringLiteral("UPDATE D00PAC SET FPACSUPSOL = 2.25 WHERE FPACNUMPA = 2"));
        parcela(1, 3, QStringLiteral("002"), QStringLiteral("AU"), 4, QStringLiteral("R"));
        linea(1, 3, 1, QStringLiteral("03"), QStringLiteral("020"), 3, 3, 1, 2.5, 3);
        // The second line of parcel 3 brings the application to five lines, 2.5 + 1.5 ha here
        // making up the parcel's 4 ha. The cancel test relies on that count of five.
        linea(1, 3, 2, QStringLiteral("03"), QStringLiteral("020"), 3, 3, 2, 1.5, 3);
        parcela(1, 4, QStringLiteral("001"), QStringLiteral("A"), 1);
        parcelaSet(1, 4, QStringLiteral("FPAGAMB1 = 'S3'"));
        lineaSimple(1, 4, 1, 1);
        // The three entitlements cover 19 ha against 18.75 ha of single payment, so the last one
        // is used only in part: 10 + 5 + 3.75.
        derechoDe(kCif, 1, 1, 10, 3000);
        derechoDe(kCif, 2, 2, 5, 1000);
        derechoDe(kCif, 3, 1, 4, 1000);
        t.exec(QStringLiteral("INSERT INTO M00IAD (CDN, FIADPROV) VALUES (?, 200)"), {kCif});
    }

    // The fixture's application copied to another applicant (application 1), with its rows, enclosures and
    // entitlements.
    void copia(const QString& cif, qint64 desplazamiento)
    {
        const struct {
            const char* tabla;
            const char* prefijo;
            bool porSolicitud;
        } tablas[] = {{"D00SOL", "FSOL", false}, {"D00DEC", "FDEC", true},  {"D00DE1", "FDE1", true},
                      {"D00DE2", "FDE2", true},  {"D00DE3", "FDE3", true},  {"D00ASR", "FASR", true},
                      {"D00IMP", "FIMP", true},  {"D00PAG", "FPAG", true},  {"D00PAC", "FPAC", true},
                      {"D00PCA", "FPCA", false}, {"D00DER", "FDER", false}, {"D00ICR", "FICR", true}};
        // The copy reads the rows of kCif as they are now, so solicitudCompleta() has to come
        // first and later changes to kCif do not reach the copies.
        for (const auto& c : tablas) {
            const QString tabla = QLatin1String(c.tabla), p = QLatin1String(c.prefijo);
            t.exec(QStringLiteral("CREATE TEMP TABLE copia AS SELECT * FROM %1 WHERE %2CIFNIF = ?").arg(tabla, p),
                   {kCif});
            // Id and applicant are changed in the temporary table, before the rows go back, so
            // they never stand twice under the same Id. The shift must be larger than the Ids in
            // use and different for each copy, as with 100000 and 200000.
            t.exec(QStringLiteral("UPDATE copia SET Id = Id + ?, %1CIFNIF = ?").arg(p), {desplazamiento, cif});
            t.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM copia").arg(tabla));
            // Dropped on each turn because the next table creates its copy under the same name.
            t.exec(QStringLiteral("DROP TABLE copia"));
        }
        // The provisional amount is 50 here against 200 for kCif, so an amount taken from the
        // wrong applicant would show.
        t.exec(QStringLiteral("INSERT INTO M00IAD (CDN, FIADPROV) VALUES (?, 50)"), {cif});
    }

    bool validaDe(const QString& cif)
    {
        QString tipo;
        return ResumenSuperficies::ResumenSup(datos, prompter, progreso, nullptr, cif, kSol, tipo);
    }

    void recalcula() { ActualizarCalculoImportes(datos, sesion, prompter, ventana); }

    // What the recalculation must give as the run did: the amounts and the summaries' contents (not their Ids).
    QStringList importes(const QString& cif)
    {
        // The expected literals depend on this column order: the third value is the single payment
        // with the provisional amount added, the fifth the same without it.
        return textos(QStringLiteral("SELECT FDE3IMPSUP, FDE3IMPIC, FDE3IMPRPU, FDE3IMPRPURET, FDE3IMPRPUNOR, "
                                     "FDE3IMPRPUESP, FDE3IMPVCN, FDE3IMPORT FROM D00DE3 WHERE FDE3CIFNIF = ?"),
                      {cif});
    }
    QStringList resumenes(const QString& cif)
    {
        // The leading tag lets a test pick out the rows of one table with filter(). As the tag is
        // column 1, the ORDER BY positions start at 2, and the sorting keeps the comparison free
        // of the order in which rows were written.
        return textos(QStringLiteral("SELECT 'RDU', FRDUNUMORD, FRDUID, FRDUIMPORT, FRDUUSA, FRDUPROPOR FROM T00RDU "
                                     "WHERE FRDUCIFNIF = ? ORDER BY 2"),
                      {cif}) +
               textos(QStringLiteral("SELECT 'RIP', FRIPSECREG, FRIPCODPRD, FRIPCODPRV, FRIPCODMUN, FRIPTOTAL, "
                                     "FRIPSUPSEM, FRIPTIPO FROM T00RIP WHERE FRIPCIFNIF = ? ORDER BY 2, 3, 4, 5, 6"),
                      {cif}) +
               textos(QStringLiteral("SELECT 'REI', FREISECREG, FREITOTAL, FREIEUROS FROM T00REI WHERE FREICIFNIF = ? "
                                     "ORDER BY 2, 3"),
                      {cif});
    }
    QStringList todo(const QString& cif) { return importes(cif) + resumenes(cif); }
    int idsRepetidos()
    {
        // Zero when no Id is shared within or between the three tables. UNION ALL matters, since a
        // plain UNION would drop the repeats before they are counted: Ids 1, 2, 2 give 3 - 2 = 1.
        return t
            .scalar(QStringLiteral("SELECT count(*) - count(DISTINCT Id) FROM (SELECT Id FROM T00RDU UNION ALL "
                                   "SELECT Id FROM T00RIP UNION ALL SELECT Id FROM T00REI)"))
            .toInt();
    }
    // Amounts and summaries that are no longer right.
    void estropea()
    {
        // Without a WHERE this reaches every applicant, so a test that wants the right values must
        // read them before calling estropea().
        t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPSUP = 1, FDE3IMPIC = 1, FDE3IMPRPU = 1, FDE3IMPRPURET = 1, "
                              "FDE3IMPRPUNOR = 1, FDE3IMPRPUESP = 1, FDE3IMPVCN = 1, FDE3IMPORT = 1"));
        t.exec(QStringLiteral("UPDATE T00RIP SET FRIPSUPSEM = 1"));
        t.exec(QStringLiteral("UPDATE T00RDU SET FRDUIMPORT = 1"));
    }
};

TEST_F(RecalculoImportes, GivesWhatTheValidationRunGave)
{
    solicitudCompleta();
    copia(kCif2, 100000);
    copia(kCif3, 200000);
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 0, FDECSOLIC = 0 WHERE FDECCIFNIF = ?"), {kCif3});
    // Without single-payment lines, or control 31 would switch the single payment back on.
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGLINAYU = replace(FPAGLINAYU, 'U', '') WHERE FPAGCIFNIF = ?"), {kCif3});
    QMap<QString, QStringList> tras;
    for (const QString& cif : {kCif, kCif2, kCif3}) {
        ASSERT_TRUE(validaDe(cif)) << cif.toStdString();
        tras.insert(cif, todo(cif));
    }
    // The run's own figures: 12.5 ha + 2.25 ha (requested, crop 059) + 4 ha of single payment over 3000/10 ha,
    // then the two of 1000 by order number (5 ha whole, 3.75 of 4 ha), plus 200 provisional; the allowance of
    // 1.5 ha weighted in zone D (67.5) and 4 ha in zone M (300).
    ASSERT_EQ(importes(kCif), QStringList{QStringLiteral("0|367.5|5137.5|0|4937.5|0|0|367.5")});
    // With the single payment and the allowance switched off, only the provisional 50 is left.
    ASSERT_EQ(importes(kCif3), QStringList{QStringLiteral("0|0|50|0|0|0|0|0")});
    EXPECT_EQ(resumenes(kCif).filter(QStringLiteral("RDU|")).size(), 3);
    EXPECT_EQ(resumenes(kCif).filter(QStringLiteral("RIP|")).size(), 5);

    // The validation runs share this prompter, so its log is emptied to leave only the
    // recalculation's messages.
    prompter.log.clear();
    estropea();
    recalcula();
    for (const QString& cif : {kCif, kCif2, kCif3}) EXPECT_EQ(todo(cif), tras.value(cif)) << cif.toStdString();
    EXPECT_EQ(prompter.texts(), QStringList{kImportesActualizados});
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(ventana.titulo, kTituloRecalculo);
    EXPECT_EQ(ventana.rotulos.first(), QStringLiteral("Buscando solicitudes"));
    EXPECT_TRUE(ventana.rotulos.contains(QStringLiteral("Grabando resumen ") + kCif2 + QStringLiteral(",1")));
    EXPECT_TRUE(ventana.oculta);
    EXPECT_LE(ventana.valorMaximo, ventana.maximo);
    EXPECT_EQ(idsRepetidos(), 0);
    Error e;
    EXPECT_FALSE(Presence::isExclusiveMarkHeld(t.folder(), &e));
}

TEST_F(RecalculoImportes, AnApplicationWithoutLinesGetsZeroAmountsAndKeepsItsEntitlementRows)
{
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1"));
    derechoDe(kCif, 1, 1, 10, 3000);
    t.exec(QStringLiteral("INSERT INTO T00RDU (Id, FRDUCIFNIF, FRDUCODSOL, FRDUNUMORD, FRDUIMPORT) VALUES (1, ?, ?, 1, "
                          "7)"),
           {kCif, kSol});
    t.exec(QStringLiteral("INSERT INTO T00RIP (Id, FRIPCIFNIF, FRIPCODSOL, FRIPTOTAL) VALUES (2, ?, ?, 'NT')"),
           {kCif, kSol});
    estropea();
    recalcula();
    EXPECT_EQ(importes(kCif), QStringList{QStringLiteral("0|0|0|0|0|0|0|0")});
    // The entitlement row stays but is not recalculated: its amount is the 1 written by
    // estropea(), neither the 7 inserted nor the 3000 of the entitlement. The T00RIP row is gone,
    // as there are no lines to summarise.
    EXPECT_EQ(resumenes(kCif), QStringList{QStringLiteral("RDU|1||1||")});
    EXPECT_EQ(prompter.texts(), QStringList{kImportesActualizados});
}

TEST_F(RecalculoImportes, AnotherUserConnectedOnlyGetsTheMessage)
{
    solicitudCompleta();
    ASSERT_TRUE(valida());
    prompter.log.clear();
    estropea();
    // Read after the spoiling, so equality at the end proves that nothing was written; correct
    // amounts here would mean the recalculation had run.
    const QStringList antes = todo(kCif);
    t.exec(QStringLiteral("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE) VALUES (9, '0002', 'LUIS')"));
    Error e;
    // The variable has to live until after recalcula(), because it holds the other user's
    // presence.
    HeldFile luis = Presence::take(t.folder(), QStringLiteral("0002"), &e);
    ASSERT_FALSE(e);
    recalcula();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Debe estar solo en la red")});
    // The check for other users comes before the window is shown.
    EXPECT_FALSE(ventana.mostrada);
    EXPECT_EQ(todo(kCif), antes);
}

TEST_F(RecalculoImportes, ACancelLeavesEachApplicationAsItWasOrFullyDone)
{
    solicitudCompleta();
    copia(kCif2, 100000);
    copia(kCif3, 200000);
    QMap<QString, QStringList> bien;
    for (const QString& cif : {kCif, kCif2, kCif3}) {
        ASSERT_TRUE(validaDe(cif));
        bien.insert(cif, todo(cif));
    }
    prompter.log.clear();
    estropea();
    QMap<QString, QStringList> mal;
    for (const QString& cif : {kCif, kCif2, kCif3}) mal.insert(cif, todo(cif));
    // Five lines each: the cancel comes on the third line of the second application, in the database's order.
    const QStringList orden = textos(QStringLiteral("SELECT FDECCIFNIF FROM D00DEC"));
    ASSERT_EQ(orden.size(), 3);
    // One poll per line: the first application uses polls 1 to 5, and the eighth falls on the
    // third line of the second. That one has been started but must keep its spoilt values, while
    // the first is already complete.
    ventana.cancelaEnConsulta = 5 + 3;
    recalcula();
    EXPECT_EQ(todo(orden[0]), bien.value(orden[0]));
    EXPECT_EQ(todo(orden[1]), mal.value(orden[1]));
    EXPECT_EQ(todo(orden[2]), mal.value(orden[2]));
    EXPECT_EQ(prompter.texts(), QStringList{kRecalculoCancelado});
    EXPECT_EQ(prompter.log.at(0).icon, Icon::Information);
    EXPECT_TRUE(ventana.oculta);
    EXPECT_EQ(idsRepetidos(), 0);
    Error e;
    EXPECT_FALSE(Presence::isExclusiveMarkHeld(t.folder(), &e));

    // Going on afterwards finishes the others and repeats no Id.
    ventana.cancelaEnConsulta = 0;
    prompter.log.clear();
    recalcula();
    for (const QString& cif : {kCif, kCif2, kCif3}) EXPECT_EQ(todo(cif), bien.value(cif));
    EXPECT_EQ(idsRepetidos(), 0);
}

TEST_F(RecalculoImportes, AnErrorStopsWithoutTheSuccessMessageAndGivesUpTheMark)
{
    solicitudCompleta();
    // Makes the recalculation fail on a missing table once it needs the summaries.
    t.exec(QStringLiteral("DROP TABLE T00REI"));
    recalcula();
    EXPECT_TRUE(prompter.texts().isEmpty());
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors.at(0).module, QStringLiteral("ResumenSuperficies"));
    EXPECT_EQ(prompter.errors.at(0).procedure, QStringLiteral("ActualizarCalculoImportes"));
    EXPECT_TRUE(ventana.oculta);
    // A transaction left open would keep half-done changes pending on the connection.
    EXPECT_FALSE(datos.Conexion().inTransaction());
    Error e;
    EXPECT_FALSE(Presence::isExclusiveMarkHeld(t.folder(), &e));
}

}  // namespace
