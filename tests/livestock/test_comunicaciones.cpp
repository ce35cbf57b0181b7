/*
 * Exercises deregistration and transfer notices against the test database: saving, numbering, the
 * ear tags offered for marking, refusals and deletion. SetUp stores five ear tags, and baja and
 * traslado build a valid notice that a case alters before it is saved. Saving returns a guardado
 * flag with the messages in avisos, whereas deleting returns an error, so there false means
 * success. Results are read both through the query functions and straight from the tables, which
 * checks the stored form apart from what is read back.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "livestock/comunicaciones.h"
#include "livestock/ganaderia_fixture.h"

using namespace Ganaderia;

namespace {

class Comunicaciones : public ::testing::Test, public GanaderiaFixture {
protected:
    void SetUp() override
    {
        // Tags 1 to 5 get the types V, N, X, V, N in turn, so tag 3 is the one that the lists for
        // marking must leave out.
        const QStringList tipos{QStringLiteral("V"), QStringLiteral("N"), QStringLiteral("X"), QStringLiteral("V"),
                                QStringLiteral("N")};
        for (int i = 0; i < tipos.size(); ++i)
            t.exec(QStringLiteral("INSERT INTO D00CRO (Id, FCROCIFNIF, FCRONUMORD, FCRONUMIDE, FCROTIPO) VALUES "
                                  "(?, ?, ?, ?, ?)"),
                   {nextId++, cif, i + 1, QStringLiteral("ES00000000%1").arg(i + 1), tipos[i]});
    }
    QStringList filas(const QString& sql, const QVariantList& params = {})
    {
        // Removes the one-letter type mark at the start and after each bar, while \1 puts the bar
        // back: "i:7|t:ES000000004" becomes "7|ES000000004".
        static const QRegularExpression prefijo(QStringLiteral("(^|\\|)[a-z]:"));
        return DbSnapshot::rows(t.db(), sql, params).replaceInStrings(prefijo, QStringLiteral("\\1"));
    }
    static QString crotal(int n) { return QStringLiteral("ES00000000%1").arg(n); }
    static QStringList marcas(const std::vector<CrotalMarcable>& cs)
    {
        // The star for a marked tag lets one comparison check content, order and marks together.
        QStringList out;
        for (const CrotalMarcable& c : cs) out << c.crotal + (c.marcado ? QStringLiteral("*") : QString());
        return out;
    }
    Baja baja(int numero, const QStringList& crotales)
    {
        // The animal count follows from the tags given. The date has no leading zeros, to show
        // that it is stored as 03/02/2013, and epizootia is the one reason set, so clearing it
        // leaves none.
        Baja b;
        b.numero = numero;
        b.bovinos = QString::number(crotales.size());
        b.fecha = QStringLiteral("3/2/2013");
        b.epizootia = true;
        b.provincia = QStringLiteral("03=Norvela");
        b.crotales = crotales;
        return b;
    }
    // With number 0 the save picks the number and writes it into the object; saving the same
    // object again then changes that notice.
    Traslado traslado(int numero = 0)
    {
        Traslado x;
        x.numero = numero;
        x.animales = QStringLiteral("1");
        x.fecha = QStringLiteral("01/06/2013");
        x.otras = true;
        x.provincia = QStringLiteral("09=Sierramar");
        x.explotaciones = {{QStringLiteral("ES090010000001"), QStringLiteral("La Vega"), true, 1}};
        x.crotales = {crotal(2)};
        return x;
    }
};

TEST_F(Comunicaciones, AnEarTagBelongsToOneDeregistrationNoticeOnly)
{
    // The tags are given as 4, 1 on purpose: the stored order numbers follow this list, not the
    // tags' own order.
    Baja b7 = baja(7, {crotal(4), crotal(1)});
    // The last argument tells a new notice from a stored one. With true an existing number is
    // refused, with false its rows are replaced.
    GuardadoComunicacion r = GuardaBaja(datos, cif, b7, true);
    ASSERT_TRUE(r.guardado) << r.avisos.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT FBACNUMCOM, FBACNUMORD, FBACNUMBAJ FROM D00BAC ORDER BY FBACNUMORD")),
              (QStringList{QStringLiteral("7|1|") + crotal(4), QStringLiteral("7|2|") + crotal(1)}));
    EXPECT_EQ(filas(QStringLiteral("SELECT FBAJBOVBAJ, FBAJFECBAJ, FBAJEPIZOO, FBAJNATBAJ, FBAJCODPRV FROM D00BAJ")),
              QStringList{QStringLiteral("2|03/02/2013|1|0|03")});

    Error e;
    // A new notice lists only the free ear tags of type V and N; notice 7 lists them all, its own marked.
    EXPECT_EQ(marcas(CrotalesDeBaja(datos, cif, 0, e)), (QStringList{crotal(2), crotal(5)}));
    EXPECT_EQ(marcas(CrotalesDeBaja(datos, cif, 7, e)),
              (QStringList{crotal(1) + "*", crotal(2), crotal(4) + "*", crotal(5)}));
    // Tag 4 is in notice 7, so it is taken from the viewpoint of notice 8 but not from that of 7,
    // which may keep its own tags when saved again.
    EXPECT_TRUE(CrotalEnOtraBaja(datos, cif, 8, crotal(4), e));
    EXPECT_FALSE(CrotalEnOtraBaja(datos, cif, 7, crotal(4), e));

    // Tag 2 is free and tag 4 is not. One taken tag refuses the whole notice, and the count of 1
    // shows that no header row was left behind.
    Baja b8 = baja(8, {crotal(2), crotal(4)});
    r = GuardaBaja(datos, cif, b8, true);
    EXPECT_FALSE(r.guardado);
    EXPECT_EQ(r.avisos, QStringList{kCrotalYaDadoDeBaja});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00BAJ")).toInt(), 1);

    // Saving notice 7 again replaces its ear tags, renumbered.
    b7.crotales = {crotal(1)};
    b7.bovinos = QStringLiteral("1");
    ASSERT_TRUE(GuardaBaja(datos, cif, b7, false).guardado);
    EXPECT_EQ(filas(QStringLiteral("SELECT FBACNUMCOM, FBACNUMORD, FBACNUMBAJ FROM D00BAC")),
              QStringList{QStringLiteral("7|1|") + crotal(1)});
    // The same b8 that was refused above now goes through, because the second save of notice 7
    // gave up tag 4.
    ASSERT_TRUE(GuardaBaja(datos, cif, b8, true).guardado);
    EXPECT_EQ(NumerosBajas(datos, cif, e), (QList<int>{7, 8}));

    // Deleting notice 7 also removes its tag row, while both rows of notice 8 stay.
    EXPECT_FALSE(BorraBaja(datos, cif, 7));
    EXPECT_EQ(NumerosBajas(datos, cif, e), QList<int>{8});
    EXPECT_EQ(filas(QStringLiteral("SELECT FBACNUMCOM, FBACNUMBAJ FROM D00BAC ORDER BY FBACNUMORD")),
              (QStringList{QStringLiteral("8|") + crotal(2), QStringLiteral("8|") + crotal(4)}));
}

TEST_F(Comunicaciones, DeregistrationChecksStopTheSaveInTheirOrder)
{
    // Stored so that the case with number 3 meets a duplicate. It holds tag 1 and the cases use
    // tag 2, so the check for taken tags does not get in the way.
    Baja existente = baja(3, {crotal(1)});
    ASSERT_TRUE(GuardaBaja(datos, cif, existente, true).guardado);
    // cambia spoils one field of a valid notice; aviso holds the expected messages, joined by bars
    // when there are several.
    struct Caso {
        std::function<void(Baja&)> cambia;
        const char* aviso;
    } casos[] = {
        {[](Baja& b) { b.numero = 0; }, "Debe introducir el nº de comunicación"},
        {[](Baja& b) { b.numero = 3; }, "Esa comunicación ya existe"},
        {[](Baja& b) { b.bovinos = QStringLiteral("0"); }, "Debe indicar los animales de la baja"},
        {[](Baja& b) { b.fecha.clear(); }, "Debe indicar Fecha de baja"},
        {[](Baja& b) { b.provincia.clear(); },
         "El campo Prov. Destino es obligatorio. Debe rellenarlo|Debe indicar la provincia a la que enviará esta "
         "comunicación"},
        {[](Baja& b) { b.epizootia = false; }, "Debe indicar el motivo de la baja y/o sustitución"},
        {[](Baja& b) { b.crotales.clear(); }, "Debe marcar algún animal"},
    };
    for (const Caso& c : casos) {
        // A new valid notice for each case, so that one rule is broken at a time.
        Baja b = baja(4, {crotal(2)});
        c.cambia(b);
        const GuardadoComunicacion r = GuardaBaja(datos, cif, b, true);
        EXPECT_FALSE(r.guardado);
        // Joining the messages checks their number and order as well: a missing province gives
        // two, first the field message and then the one about the destination.
        EXPECT_EQ(r.avisos.join(QLatin1Char('|')), QString::fromUtf8(c.aviso));
    }
    // The single rows are those of notice 3; no refused case stored a header or a tag.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00BAJ")).toInt(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00BAC")).toInt(), 1);
}

TEST_F(Comunicaciones, TransferNoticesAreNumberedHighestPlusOne)
{
    Traslado a = traslado();
    ASSERT_TRUE(GuardaTraslado(datos, cif, a).guardado);
    // The number comes back in the argument itself: with nothing stored yet it is 1, and the third
    // notice gets 3.
    EXPECT_EQ(a.numero, 1);
    Traslado b = traslado();
    ASSERT_TRUE(GuardaTraslado(datos, cif, b).guardado);
    Traslado c = traslado();
    ASSERT_TRUE(GuardaTraslado(datos, cif, c).guardado);
    EXPECT_EQ(c.numero, 3);
    // A lower number deleted leaves the highest + 1; the same ear tag may go into any number of notices.
    ASSERT_FALSE(BorraTraslado(datos, cif, 2));
    Traslado d = traslado();
    ASSERT_TRUE(GuardaTraslado(datos, cif, d).guardado);
    // Notices 1 and 3 are left, so the next number is 3 + 1 = 4 and the gap at 2 is not filled.
    EXPECT_EQ(d.numero, 4);
    Error e;
    EXPECT_EQ(NumerosTraslados(datos, cif, e), (QList<int>{1, 3, 4}));
    // The deletion of notice 2 has to reach its ear tag and holding rows too, so both tables show
    // 1, 3 and 4.
    EXPECT_EQ(filas(QStringLiteral("SELECT FTRCNUMCOM, FTRCNUMIDE FROM D00TRC ORDER BY FTRCNUMCOM")),
              (QStringList{"1|" + crotal(2), "3|" + crotal(2), "4|" + crotal(2)}));
    EXPECT_EQ(filas(QStringLiteral("SELECT FTRENUMCOM FROM D00TRE ORDER BY 1")), (QStringList{"1", "3", "4"}));
    // Another applicant starts at 1.
    Traslado otro = traslado();
    ASSERT_TRUE(GuardaTraslado(datos, QStringLiteral("22222222J"), otro).guardado);
    EXPECT_EQ(otro.numero, 1);
}

TEST_F(Comunicaciones, TransferChecksAndReopenedMarks)
{
    // Saves a valid notice after one change and returns the messages. It uses EXPECT because the
    // bare return inside ASSERT does not compile in a lambda that returns a string.
    const auto falla = [&](std::function<void(Traslado&)> cambia) {
        Traslado x = traslado();
        cambia(x);
        const GuardadoComunicacion r = GuardaTraslado(datos, cif, x);
        EXPECT_FALSE(r.guardado);
        return r.avisos.join(QLatin1Char('|'));
    };
    EXPECT_EQ(falla([](Traslado& x) { x.otras = false; }), QStringLiteral("Debe indicar el motivo del traslado"));
    EXPECT_EQ(falla([](Traslado& x) { x.fecha.clear(); }),
              QStringLiteral("El campo Fecha es obligatorio. Debe rellenarlo"));
    // A filled field that is no calendar date gets another message than an empty one.
    EXPECT_EQ(falla([](Traslado& x) { x.fecha = QStringLiteral("31/02/2013"); }), QStringLiteral("Fecha incorrecta"));
    EXPECT_EQ(
        falla([](Traslado& x) { x.provincia.clear(); }),
        QStringLiteral("El campo Provincia destino es obligatorio. Debe rellenarlo|Debe indicar la provincia a la "
                       "que enviará esta comunicación"));
    EXPECT_EQ(falla([](Traslado& x) { x.explotaciones.clear(); }), QStringLiteral("Debe marcar alguna explotación"));
    EXPECT_EQ(falla([](Traslado& x) { x.crotales.clear(); }), QStringLiteral("Debe marcar algún animal"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00TRA")).toInt(), 0);

    // No animals: no ear tag needed. Reopened, the notice's holding and ear tags are marked.
    explotacion(cif, 1, QStringLiteral("ES090010000001"), 1);
    // The notice names the first holding alone, so this one must come back unmarked.
    explotacion(cif, 2, QStringLiteral("ES090010000002"), 1);
    Traslado x = traslado();
    x.animales = QStringLiteral("0");
    x.crotales.clear();
    ASSERT_TRUE(GuardaTraslado(datos, cif, x).guardado);
    // x carries number 1 from the save before, so this save changes that notice and D00TRA still
    // has one row, now with 2 animals.
    x.animales = QStringLiteral("2");
    x.crotales = {crotal(5), crotal(1)};
    ASSERT_TRUE(GuardaTraslado(datos, cif, x).guardado);
    EXPECT_EQ(x.numero, 1);
    Error e;
    const auto exps = ExplotacionesDeTraslado(datos, cif, 1, e);
    // Has to stop the test on a wrong size, since the next lines index the list.
    ASSERT_EQ(exps.size(), 2u);
    EXPECT_TRUE(exps[0].marcado);
    EXPECT_FALSE(exps[1].marcado);
    // The tags were given as 5, 1 but are listed in tag order, without tag 3 of type X.
    EXPECT_EQ(marcas(CrotalesDeTraslado(datos, cif, 1, e)),
              (QStringList{crotal(1) + "*", crotal(2), crotal(4), crotal(5) + "*"}));
    // A transfer date is stored as 2013-06-01, unlike the day-first text of a deregistration, and
    // of the province "09=Sierramar" only the code is kept.
    EXPECT_EQ(filas(QStringLiteral("SELECT FTRANUMANI, FTRAFECHA, FTRAOTRAS, FTRACODPRV FROM D00TRA")),
              QStringList{QStringLiteral("2|2013-06-01|1|09")});
}

}  // namespace
