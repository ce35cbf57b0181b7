/*
 * Tests what a window with a grid of lines relies on: replacing an application's stored lines as a
 * whole, and deciding whether the user may change to another row. ReemplazaLineas runs against a
 * fixture database and is checked both by direct SQL and through LeeLineas. ComprobacionLinea
 * needs no database: it joins four functions into one row check, and the test passes in lambdas
 * that record which of them were called.
 */
#include <gtest/gtest.h>

#include "schemes/lineas_complementarias.h"
#include "shell/ado_fixture.h"
#include "shell/db_snapshot.h"

using namespace Complementarias;

namespace {

class LineasTest : public ::testing::Test, public AdoFixture {
protected:
    // Sorted by Id and not by FCTRNUMORD, so the order number is a value under test and not the
    // sort key. A row reads as i:1|t:01|i:100, with each value marked as integer or text.
    QStringList lineas(const QString& cif, int solicitud)
    {
        return DbSnapshot::rows(
            t.db(),
            QStringLiteral("SELECT FCTRNUMORD, FCTRCODCMA, FCTRKILOS FROM D00CTR WHERE FCTRCIFNIF=? "
                           "AND FCTRCODSOL=? ORDER BY Id"),
            {cif, solicitud});
    }
    // Holds just the line's own values; the application's key and the order number are added by
    // ReemplazaLineas.
    static QVariantMap linea(const char* comunidad, int kilos)
    {
        return {{QStringLiteral("FCTRCODCMA"), QString::fromLatin1(comunidad)},
                {QStringLiteral("FCTRKILOS"), kilos},
                {QStringLiteral("FCTRFECREG"), QStringLiteral("2013-03-01")}};
    }
};

TEST_F(LineasTest, ASaveReplacesTheApplicationsLinesNumberedInGridOrder)
{
    const QString a = QStringLiteral("11111111H"), b = QStringLiteral("22222222J");
    // The first save runs inside a transaction and the later ones without, so both ways of calling
    // are covered. The lambda returns the save's Error, which EnTransaccion hands on.
    ASSERT_FALSE(datos.EnTransaccion([&] {
        return ReemplazaLineas(datos, QStringLiteral("D00CTR"), QStringLiteral("FCTR"), a, 1,
                               {linea("01", 100), linea("02", 200), linea("03", 300)});
    }));
    // Neighbours that share one half of the key each: another person with the same application
    // number, then the same person with another number. A delete by half the key would remove one
    // of them.
    ASSERT_FALSE(ReemplazaLineas(datos, QStringLiteral("D00CTR"), QStringLiteral("FCTR"), b, 1, {linea("09", 900)}));
    ASSERT_FALSE(ReemplazaLineas(datos, QStringLiteral("D00CTR"), QStringLiteral("FCTR"), a, 2, {linea("08", 800)}));
    EXPECT_EQ(lineas(a, 1), (QStringList{"i:1|t:01|i:100", "i:2|t:02|i:200", "i:3|t:03|i:300"}));

    // Fewer lines in another order: numbering starts again at 1, so 03 moves from number 3 to 1,
    // and the old third line has to go.
    ASSERT_FALSE(ReemplazaLineas(datos, QStringLiteral("D00CTR"), QStringLiteral("FCTR"), a, 1,
                                 {linea("03", 300), linea("01", 150)}));
    EXPECT_EQ(lineas(a, 1), (QStringList{"i:1|t:03|i:300", "i:2|t:01|i:150"}));
    EXPECT_EQ(lineas(b, 1), QStringList{"i:1|t:09|i:900"});
    EXPECT_EQ(lineas(a, 2), QStringList{"i:1|t:08|i:800"});

    // The window's named query reads them back in their order.
    Error e;
    const QList<QVariantList> leidas = LeeLineas(datos, QStringLiteral("Mantenimiento de contratos tabaco"), a, 1, e);
    ASSERT_FALSE(e) << e.description.toStdString();
    // Fatal, since the two lines are indexed next.
    ASSERT_EQ(leidas.size(), 2);
    EXPECT_EQ(leidas[0].value(0).toInt(), 1);
    EXPECT_EQ(leidas[1].value(1).toString(), QStringLiteral("01"));

    // Emptied: no line left; a name that is not a plain identifier is refused before anything is deleted.
    ASSERT_FALSE(ReemplazaLineas(datos, QStringLiteral("D00CTR"), QStringLiteral("FCTR"), a, 1, {}));
    EXPECT_TRUE(lineas(a, 1).isEmpty());
    EXPECT_TRUE(ReemplazaLineas(datos, QStringLiteral("D00CTR; DROP TABLE D00CTA"), QStringLiteral("FCTR"), b, 1, {}));
    // The lines of b are still there, although an empty list with a valid name would have removed
    // them.
    EXPECT_EQ(lineas(b, 1), QStringList{"i:1|t:09|i:900"});
}

TEST(ComprobacionLinea, TheWindowsCheckFirstThenTheQuestionWhileModified)
{
    struct Caso {
        const char* nombre;
        // The window's own check refuses the row. It comes first, so in that case neither the
        // question nor the discarding may happen.
        bool propiaRechaza;
        bool modificadaSinGuardar;
        bool respuesta;
        bool aceptada;
        bool pregunta;
        bool descarta;
    };
    // The first case is also modified and would be answered yes, yet expects no question. The
    // second has an answer ready that must not be fetched. In the last, no refuses the row and the
    // changes are kept.
    const Caso casos[] = {
        {"own refusal", true, true, true, false, false, false},
        {"unchanged", false, false, true, true, false, false},
        {"modified, yes", false, true, true, true, true, true},
        {"modified, no", false, true, false, false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bool preguntada = false, descartada = false;
        // The lambdas hold references to c and to the two flags, which is enough because the check
        // is called within the same round of the loop.
        const RowEditor::RowCheck check = ComprobacionLinea(
            [&](int) -> std::optional<Refusal> {
                if (c.propiaRechaza) return Refusal{QStringLiteral("Debe indicar la variedad")};
                return std::nullopt;
            },
            [&] { return c.modificadaSinGuardar; },
            [&] {
                preguntada = true;
                return c.respuesta;
            },
            [&] { descartada = true; });
        const std::optional<Refusal> r = check(0);
        EXPECT_EQ(!r.has_value(), c.aceptada);
        EXPECT_EQ(preguntada, c.pregunta);
        EXPECT_EQ(descartada, c.descarta);
        if (r) {
            // The window's own message, or none: the question was the message.
            EXPECT_EQ(r->message, c.propiaRechaza ? QStringLiteral("Debe indicar la variedad") : QString());
        }
    }
}

}  // namespace
