/*
 * Checks the codes whose validation reads reference tables: ear tags, holding codes in two formats
 * and entity codes. The Codigos fixture replaces the contents of those tables with a few known
 * rows, and conMensajes runs one check and returns its verdict with the messages shown. Two kinds
 * of failure are kept apart throughout: a wrong code gives false and a message, while a failed
 * read gives false, a set Error and no message.
 */
#include "funciones_fixture.h"
#include "shell/db/funciones_codigos.h"

using namespace Funciones;

namespace {

// Reference rows of the tests' own, whatever the seed holds.
class Codigos : public ConDatos {
protected:
    // Each table is emptied before its rows go in, so the verdicts below depend on these rows
    // alone. Adding a row can turn a case that expects a refusal into a valid one.
    void SetUp() override
    {
        ConDatos::SetUp();
        t.exec(QStringLiteral("DELETE FROM M00CEX"));
        // A one-letter province is stored with a blank in front, so that the letters always take
        // two positions.
        t.exec(QStringLiteral("INSERT INTO M00CEX (fCEXCodigo, fCEXMatricula) VALUES ('03', 'AV'), ('09', ' B')"));
        t.exec(QStringLiteral("DELETE FROM M00MUN"));
        t.exec(QStringLiteral("INSERT INTO M00MUN (Id, FMUNCODPRV, FMUNCODMUN) VALUES (1, '03', '014')"));
        t.exec(QStringLiteral("DELETE FROM M00NEN"));
        t.exec(QStringLiteral("INSERT INTO M00NEN (FNENCODIGO) VALUES ('10')"));
        t.exec(QStringLiteral("DELETE FROM M00CEC"));
        // Here the province has three digits, 003, while the other tables write 03.
        t.exec(
            QStringLiteral("INSERT INTO M00CEC (FCECCOLABO, FCECCODPRV) VALUES ('100001', '003'), ('109999', '009')"));
    }

    // The verdict and the messages shown, in order.
    template <typename F>
    std::pair<bool, QStringList> conMensajes(F&& comprobacion)
    {
        // The log is cleared first, so after the call prompter.log holds the messages of this
        // check only. The tests use that when they read the icon of the first entry.
        prompter.log.clear();
        Error e;
        const bool r = comprobacion(e);
        // A set Error would mean that the tables could not be read, and the verdict would say
        // nothing about the code. EXPECT is needed because ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_FALSE(e) << e.description.toStdString();
        return {r, prompter.texts()};
    }
};

const QString kCrotalMal = QStringLiteral("El crotal introducido es incorrecto");

}  // namespace

TEST(CoincideFormato, PositionByPosition)
{
    // In the pattern, 9 stands for a digit, A for an upper-case letter, Ñ included, and B for such
    // a letter or a blank. Other characters, such as E and S, stand for themselves.
    EXPECT_TRUE(CoincideFormato(QStringLiteral("ESAV1234AB"), QStringLiteral("ESBA9999AA")));
    EXPECT_TRUE(CoincideFormato(QStringLiteral("ES V1234ÑB"), QStringLiteral("ESBA9999AA")));
    EXPECT_FALSE(CoincideFormato(QStringLiteral("ESAV1234A"), QStringLiteral("ESBA9999AA")));   // length
    EXPECT_FALSE(CoincideFormato(QStringLiteral("ESA 1234AB"), QStringLiteral("ESBA9999AA")));  // A takes no blank
    EXPECT_FALSE(CoincideFormato(QStringLiteral("ESav1234ab"), QStringLiteral("ESBA9999AA")));  // upper case only
    EXPECT_FALSE(CoincideFormato(QStringLiteral("EXAV1234AB"), QStringLiteral("ESBA9999AA")));  // literal
    EXPECT_FALSE(CoincideFormato(QStringLiteral("ESAV12X4AB"), QStringLiteral("ESBA9999AA")));
}

TEST_F(Codigos, EarTagVerdicts)
{
    // The check takes the tag by reference and may rewrite it, so the text left behind is part of
    // each case.
    struct Caso {
        const char* crotal;
        bool valido;
        const char* normalizado;  // the caller's text afterwards
    } casos[] = {
        {"ES001201991234", true, "ES001201991234"},  // 0199: sum rule
        {"ES011201991234", false, "ES011201991234"},
        {"ES071202001234", true, "ES071202001234"},  // 0200: weighted rule, last digit weighing 1
        {"ES031202001234", false, "ES031202001234"},
        {"ES07120200123A", false, "ES07120200123A"},
        {"ES071202001234  ", true, "ES071202001234"},  // trailing blanks dropped
        {"08412020012347", true, "ES071202001234"},    // numeric form rewritten
        {"08412020012348", false, "ES081202001234"},   // rewritten even when it then fails
        {"ESAV1234AB", true, "ESAV1234AB"},
        {"ESZZ1234AB", false, "ESZZ1234AB"},
        {"ES B1234AB", true, "ES B1234AB"},
        {"ESB1234AB", true, "ESB1234AB"},
        {"esav1234ab", false, "esav1234ab"},  // not upper-cased
        {"FR", false, "FR"},
        {"FR123456789", false, "FR123456789"},
        {"FR1234567890", true, "FR1234567890"},
        {"BE123456789", true, "BE123456789"},
        {"BE12345678", false, "BE12345678"},
        {"DE12345678", true, "DE12345678"},
        {"DE1234567", false, "DE1234567"},
        {"XX123456789012", false, "XX123456789012"},
        {"", false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.crotal);
        QString crotal = QString::fromLatin1(c.crotal);
        const auto [valido, mensajes] =
            conMensajes([&](Error& e) { return CompruebaCrotal(*datos, crotal, false, false, &prompter, e); });
        EXPECT_EQ(valido, c.valido);
        EXPECT_EQ(crotal, QString::fromLatin1(c.normalizado));
        EXPECT_EQ(mensajes, c.valido ? QStringList() : QStringList{kCrotalMal});
        if (!c.valido) {
            EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
        }

        // A fresh copy, because the first call may already have rewritten crotal and the silent
        // run must start from the same input.
        QString otra = QString::fromLatin1(c.crotal);
        const auto callado =
            conMensajes([&](Error& e) { return CompruebaCrotal(*datos, otra, false, true, &prompter, e); });
        EXPECT_EQ(callado.first, c.valido);
        EXPECT_TRUE(callado.second.isEmpty());
    }
    QString vacio;
    EXPECT_TRUE(conMensajes([&](Error& e) { return CompruebaCrotal(*datos, vacio, true, false, &prompter, e); }).first);
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(Codigos, HoldingCodeRulesInOrder)
{
    const QString longitud = QStringLiteral("El código de la explotación debe tener 14 caracteres");
    const QString formato = QStringLiteral("El código no corresponde al formato SIMOGAN (ES+ 12 dígitos)");
    const QString provincia = QStringLiteral("El código de provincia no existe");
    const QString municipio = QStringLiteral("El código del municipio no existe");
    const QString numericas = QStringLiteral("Las 7 últimas posiciones del código deben ser valores numéricos ");
    struct Caso {
        const char* codigo;
        QString mensaje;
    } casos[] = {
        {"ES030140000001", {}},        {"ES03014000001", longitud},  // length before anything else
        {"XX03014000001", longitud},   {"", longitud},
        {"XX030140000001", formato},   {"ES000140000001", provincia},
        {"ES530140000001", provincia}, {"ESA30140000001", provincia},
        {"ES090140000001", municipio},  // a province outside the table's municipalities
        {"ES529990000001", municipio}, {"ES03014000000A", numericas},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const auto [valido, mensajes] = conMensajes([&](Error& e) {
            return ValidaCodigoExplotacion(*datos, QString::fromLatin1(c.codigo), false, &prompter, e);
        });
        EXPECT_EQ(valido, c.mensaje.isEmpty());
        EXPECT_EQ(mensajes, c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
    }
    EXPECT_TRUE(conMensajes([&](Error& e) { return ValidaCodigoExplotacion(*datos, {}, true, &prompter, e); }).first);
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(Codigos, OldRegionalHoldingCode)
{
    const QString dudoso = QStringLiteral("El código de la explotación puede ser incorrecto");
    // The icon is part of each case because a message does not always mean refusal: an incomplete
    // code passes with an Information notice, and a wrong one is refused with a Critical one.
    struct Caso {
        const char* codigo;
        bool valido;
        QString mensaje;
        Icon icono;
    } casos[] = {
        {"123AV4567", true, {}, Icon::None},
        {"123AV", true, dudoso, Icon::Information},
        {"  123AV  ", true, dudoso, Icon::Information},
        {"123 B4567", true, {}, Icon::None},  // a one-letter province after a blank
        {"1234", false, QStringLiteral("La longitud del código de la explotación es incorrecta"), Icon::Critical},
        {"123ZZ4567", false, QStringLiteral("La provincia del código de explotación es incorrecta"), Icon::Critical},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const auto [valido, mensajes] = conMensajes([&](Error& e) {
            return CompruebaProvinciaExplotacion(*datos, QString::fromLatin1(c.codigo), false, &prompter, e);
        });
        EXPECT_EQ(valido, c.valido);
        EXPECT_EQ(mensajes, c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(prompter.log[0].icon, c.icono);
        }
    }
    EXPECT_TRUE(
        conMensajes([&](Error& e) { return CompruebaProvinciaExplotacion(*datos, {}, true, &prompter, e); }).first);
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(Codigos, EntityCode)
{
    // The first digit selects the rule. After a 1, digits four and five must be in M00NEN, which
    // has 10 but not 99. After a 2, 203100001 splits into province 03 and office 100001, both
    // looked up in M00CEC.
    struct Caso {
        const char* codigo;
        bool valido;
    } casos[] = {
        {"103101234", true},  // a receiving office needs its entity number only
        {"103991234", false}, {"203100001", true}, {"209100001", true},  // office and province found in different rows
        {"216100001", false},                                            // no office in province 16
        {"203100002", false},                                            // no such office
        {"", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        const auto [valido, mensajes] =
            conMensajes([&](Error& e) { return CompruebaCodigoEntidad(*datos, codigo, false, false, &prompter, e); });
        EXPECT_EQ(valido, c.valido);
        EXPECT_EQ(mensajes, c.valido ? QStringList() : QStringList{QStringLiteral("Código de entidad incorrecto")});
        const auto callado =
            conMensajes([&](Error& e) { return CompruebaCodigoEntidad(*datos, codigo, false, true, &prompter, e); });
        EXPECT_EQ(callado.first, c.valido);
        EXPECT_TRUE(callado.second.isEmpty());
    }
    // Empty text passes only because the flag that allows it is set; the last case above refuses
    // it without the flag.
    EXPECT_TRUE(
        conMensajes([&](Error& e) { return CompruebaCodigoEntidad(*datos, {}, true, false, &prompter, e); }).first);
}

TEST_F(Codigos, LookUpLeavesTheRowInTheBufferAndAFailedReadGoesToTheCaller)
{
    Error e;
    // Calls the checks directly, since conMensajes treats a set Error as a test failure.
    QString crotal = QStringLiteral("ESAV1234AB");
    ASSERT_TRUE(CompruebaCrotal(*datos, crotal, false, false, &prompter, e));
    // The check leaves the row of province AV as the current one of M00CEX, so a caller can read
    // its fields without a second query.
    EXPECT_EQ(datos->Campo(QStringLiteral("M00CEX"), QStringLiteral("fCEXCodigo")).toString(), QStringLiteral("03"));

    // With the table gone the lookup itself fails. The same tag that was valid a moment ago now
    // gives false, and only the Error tells the caller that the tag was not judged.
    t.exec(QStringLiteral("DROP TABLE M00CEX"));
    EXPECT_FALSE(CompruebaCrotal(*datos, crotal, false, false, &prompter, e));
    EXPECT_TRUE(e.isSet());
    EXPECT_FALSE(CompruebaProvinciaExplotacion(*datos, QStringLiteral("123AV4567"), false, &prompter, e));
    EXPECT_TRUE(e.isSet());
    // Showing the failure is left to the caller, so the user is not told that a correct code is
    // wrong.
    EXPECT_TRUE(prompter.log.isEmpty());
}
