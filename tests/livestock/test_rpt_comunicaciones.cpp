/*
 * Stores a deregistration notice and a transfer notice, prints them and compares the text of
 * single fields on the page. Saving comes first, because the reports receive only the applicant
 * and the notice number and look up the rest through datos. The applicant and six animals come
 * from SetUp, and the expected classes, file number and tax number boxes follow from those rows.
 * Both documents are also written out as PDF. The last test covers the text helpers that split and
 * space out such values, without any stored data.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "livestock/comunicaciones.h"
#include "livestock/ganaderia_fixture.h"
#include "livestock/rptbajas.h"
#include "livestock/rpttraslados.h"
#include "shell/report/report_render.h"
#include "shell/text/funciones_texto.h"

using namespace Ganaderia;

namespace {

class RptComunicaciones : public ::testing::Test, public GanaderiaFixture {
protected:
    void SetUp() override
    {
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLDIRECC, FSOLTELEFO, "
                              "FSOLCODPOS, FSOLCODPRV, FSOLCODMUN, FSOLNUMEXP) VALUES (1, ?, 'ANA', 'ROBLES', "
                              "'C/ MAYOR 3', '600111222', '03010', '03', '001', '4711')"),
               {cif});
        // Odd animals get class V and even ones N, so the class printed beside an ear tag shows
        // whether it belongs to that animal.
        for (int i = 1; i <= 6; ++i)
            t.exec(QStringLiteral("INSERT INTO D00CRO (Id, FCROCIFNIF, FCRONUMORD, FCRONUMIDE, FCROTIPO) VALUES "
                                  "(?, ?, ?, ?, ?)"),
                   {nextId++, cif, i, crotal(i), i % 2 ? QStringLiteral("V") : QStringLiteral("N")});
    }
    // With n from 1 to 9 the ear tags keep the same length and differ only in the last digit.
    static QString crotal(int n) { return QStringLiteral("ES0300000000%1").arg(n); }
    // The list is taken by value, so the caller's copy keeps its blanks. Null and empty strings
    // compare equal in Qt, and both are removed.
    static QStringList llenos(QStringList v)
    {
        v.removeAll(QString());
        return v;
    }
    // In a folder of the test's own: another user's test may run on the same machine.
    void guardaPdf(const ReportDocument& doc, const QString& nombre)
    {
        // The folder and the PDF in it are deleted when carpeta goes out of scope, so nothing
        // remains after the test.
        QTemporaryDir carpeta;
        // A failed ASSERT leaves only this helper; the calling test goes on after it.
        ASSERT_TRUE(carpeta.isValid());
        EXPECT_FALSE(ReportRender::writePdf(doc, carpeta.filePath(nombre)));
    }
};

TEST_F(RptComunicaciones, DeregistrationNoticePrintsItsEarTagsFourToALine)
{
    Baja b;
    b.numero = 12;
    b.bovinos = QStringLiteral("5");
    b.fecha = QStringLiteral("03/02/2013");
    b.natural = true;
    b.catastrofe = true;
    b.documentacion = QStringLiteral("Certificado veterinario");
    // The value holds code and name around an equals sign, and the report prints only the name,
    // BRUNEDA.
    b.provincia = QStringLiteral("09=BRUNEDA");
    // Five ear tags at four to a line need a second line, which shows how the unused places are
    // printed.
    b.crotales = {crotal(1), crotal(2), crotal(3), crotal(4), crotal(5)};
    // The report reads the stored notice, so going on after a failed save would only produce
    // misleading differences.
    ASSERT_TRUE(GuardaBaja(datos, cif, b, true).guardado);

    rptBajas r(datos);
    r.LetCifNif = cif;
    r.LetSolicitante = QStringLiteral("ROBLES ANA");
    r.LetComunicacion = 12;
    const ReportDocument doc = r.run();
    ASSERT_EQ(doc.pageCount(), 1);
    // Two lines: the second holds the fifth ear tag and three blank places.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtCrotal1")), (QStringList{crotal(1), crotal(5)}));
    // Ear tags 1 and 5 stand in the first place of the two lines; both numbers are odd, so both
    // classes are V.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtClase1")), (QStringList{QStringLiteral("V"), QStringLiteral("V")}));
    for (int i = 2; i <= 4; ++i) {
        // The blanks of the second line are dropped before comparing, which leaves the single ear
        // tag from the first line.
        EXPECT_EQ(llenos(doc.values(1, QStringLiteral("txtCrotal%1").arg(i))), QStringList{crotal(i)}) << i;
        EXPECT_EQ(llenos(doc.values(1, QStringLiteral("txtClase%1").arg(i))).size(), 1) << i;
    }
    EXPECT_EQ(doc.value(1, QStringLiteral("txtBovBaj")), QStringLiteral("5"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtNumExp")), QStringLiteral("4 7 1 1"));
    // The tax number is spread over boxes: the digits are spaced out in one field and the closing
    // letter stands in the next.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtCifNif2")), QStringLiteral("1 1 1 1 1 1 1 1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtCifNif3")), QStringLiteral("H"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtFecBaj")), QStringLiteral("03/02/2013"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtNatBaj")), QStringLiteral("X"));
    // The epizootic cause was not set in the notice, so its box must stay empty, unlike the two
    // that were ticked.
    EXPECT_TRUE(doc.value(1, QStringLiteral("txtEpizoo")).isEmpty());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtCatast")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtProvinciaDestino")), QStringLiteral("BRUNEDA"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecPieMun")), QStringLiteral("VILLANUEVA DE ALTAVERA"));
    // The year of the place and date, without a thousands point.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtAnio")), QString::number(QDate::currentDate().year()));
    guardaPdf(doc, QStringLiteral("rptBajas.pdf"));
}

TEST_F(RptComunicaciones, TransferNoticeWithFourHoldingsPrintsTheFirstThree)
{
    Traslado x;
    x.animales = QStringLiteral("4");
    x.fecha = QStringLiteral("01/06/2013");
    x.pagvno = true;
    x.trashumancia = true;
    x.provincia = QStringLiteral("09=BRUNEDA");
    for (int i = 1; i <= 4; ++i) {
        const QString codigo = QStringLiteral("ES03001000000%1").arg(i);
        explotacion(cif, i, codigo, 1, 0, 0, QStringLiteral("001"));
        t.exec(QStringLiteral("UPDATE D00EXP SET FEXPPARAJE = ? WHERE FEXPCODEXP = ?"),
               {QStringLiteral("Paraje %1").arg(i), codigo});
        x.explotaciones.push_back({codigo, {}, true, i});
    }
    // The ear tags are deliberately out of numerical order, so a report that sorted them would not
    // put number 6 first.
    x.crotales = {crotal(6), crotal(2), crotal(3), crotal(4)};
    ASSERT_TRUE(GuardaTraslado(datos, cif, x).guardado);

    rptTraslados r(datos);
    r.LetCifNif = cif;
    r.LetSolicitante = QStringLiteral("ROBLES ANA");
    // The number is taken from x after saving; the test does not set one beforehand, unlike in the
    // deregistration notice.
    r.LetComunicacion = x.numero;
    const ReportDocument doc = r.run();
    ASSERT_EQ(doc.pageCount(), 1);
    for (int i = 1; i <= 3; ++i) {
        // The expected code is built with the same spacing helper; its second argument is the
        // number of blanks between characters.
        EXPECT_EQ(doc.value(1, QStringLiteral("txtCodExp%1").arg(i)),
                  Funciones::Espaciar(QStringLiteral("ES03001000000%1").arg(i), 2));
        EXPECT_EQ(doc.value(1, QStringLiteral("txtParaje%1").arg(i)), QStringLiteral("Paraje %1").arg(i));
    }
    EXPECT_TRUE(doc.values(1, QStringLiteral("txtCodExp4")).isEmpty());
    QStringList todo;
    // The text of every item on the only page is gathered, so the fourth holding is shown to be
    // missing altogether and not just from its own field.
    for (const PageItem& it : doc.pages[0].items) todo << it.text;
    EXPECT_FALSE(todo.contains(QStringLiteral("Paraje 4")));
    // One full line of four ear tags, in the notice's order.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtCrotal1")), QStringList{crotal(6)});
    EXPECT_EQ(doc.values(1, QStringLiteral("txtCrotal4")), QStringList{crotal(4)});
    EXPECT_EQ(doc.value(1, QStringLiteral("txtPagVNo")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtNumAni")), QStringLiteral("4"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtFecha")), QStringLiteral("01/06/2013"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTrashu")), QStringLiteral("X"));
    EXPECT_TRUE(doc.value(1, QStringLiteral("txtOtras")).isEmpty());
    guardaPdf(doc, QStringLiteral("rptTraslados.pdf"));
}

TEST_F(RptComunicaciones, CifNifBoxes)
{
    // The parts are the leading letter, the digits and the closing letter. A part the number lacks
    // is empty: B12345674 has no closing letter, 11111111H no leading one, and an empty number
    // gives three empty parts.
    struct Caso {
        const char* cifNif;
        const char* partes[3];
    } casos[] = {
        {"11111111H", {"", "11111111", "H"}},
        {"B12345674", {"B", "12345674", ""}},
        {"X1234567L", {"X", "1234567", "L"}},
        {"", {"", "", ""}},
    };
    for (const Caso& c : casos)
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(Funciones::ParteCifNif(QLatin1String(c.cifNif), p + 1), QLatin1String(c.partes[p]))
                << c.cifNif << " " << p + 1;
    // Four blanks go between neighbouring characters and none after the last one.
    EXPECT_EQ(Funciones::Espaciar(QStringLiteral("0301"), 4), QStringLiteral("0    3    0    1"));
}

}  // namespace
