/*
 * Checks the validation of Spanish tax codes and bank account numbers, which needs no database.
 * Most tests run a table of cases and compare the verdict with the messages that reach a
 * FakePrompter, which records what would be shown and replies from a prepared list of answers.
 * Message texts are compared in full for the tax code and the account, so a change of wording,
 * line break or order of causes shows up here.
 */
#include <gtest/gtest.h>

#include "shell/db/funciones_codigos.h"
#include "support/fake_prompter.h"

using namespace Funciones;

namespace {

// A message is assembled as prefix, code, kTras and then the causes, which follow one another with
// no separator. The prefix is NIF, CIF or CIF/NIF, according to what the code was taken for.
const QString kNif = QStringLiteral("NIF (");
const QString kTras = QStringLiteral(") no parece correcto, debido a:\r\n");
const QString kAlgoritmo = QStringLiteral("* No cumplir el algoritmo.");
const QString kSinControl = QStringLiteral("* Carecer de último dígito de control.");
const QString kIntermedios = QStringLiteral("* Existir caracteres intermedios (no numéricos)");

// One code with its expected verdict, the expected value of the output flag and the exact message.
// The flag is expected for wrong codes too: B12345675 is a bad CIF, not a bad NIF.
struct CasoCif {
    const char* texto;
    bool valido;
    bool esCif;
    QString mensaje;  // empty: no message
};

}  // namespace

TEST(CompruebaCifNif, VerdictsAndMessages)
{
    const QString primerCaracter =
        QStringLiteral("* Primer carácter [T] no corresponde a\r\n  una clave de forma jurídica ni clase de Entidad.");
    // The personal letter comes from the number modulo 23: 12345678 leaves 14, which is Z. X, Y
    // and Z stand for a leading 0, 1 and 2, so Y1234567 is computed as 11234567, leaves 10 and
    // takes X. A company code may end in the control digit or its letter, so both 4 and D fit
    // B1234567. The number of digits that a wrong CIF is told it lacks depends on its last
    // character: 8 after a digit, 7 after a letter. Blanks are dropped at the end but refused in
    // front or inside.
    const CasoCif casos[] = {
        {"12345678Z", true, false, {}},
        {"12345678z", true, false, {}},
        {"12345678Z  ", true, false, {}},
        {"X1234567L", true, false, {}},
        {"x1234567l", true, false, {}},
        {"Y1234567X", true, false, {}},
        {"Z1234567R", true, false, {}},
        {"K1234567L", true, false, {}},
        {"B12345674", true, true, {}},
        {"B1234567D", true, true, {}},
        {"Q0000000J", true, true, {}},
        {"A00000000", true, true, {}},
        {"12345678A", false, false, kNif + QStringLiteral("12345678A") + kTras + kAlgoritmo},
        {"12345678", false, false, kNif + QStringLiteral("12345678") + kTras + kSinControl},
        {"1234567L", false, false,
         kNif + QStringLiteral("1234567L") + kTras + QStringLiteral("* El NIF no tiene 8 dígitos.")},
        {"T1234567", false, false,
         QStringLiteral("CIF/NIF (T1234567") + kTras + primerCaracter + kSinControl + kAlgoritmo},
        {"Y", false, false,
         kNif + QStringLiteral("Y") + kTras + QStringLiteral("* El NIF no tiene 7 dígitos.") + kAlgoritmo},
        {"X1234567", false, false, kNif + QStringLiteral("X1234567") + kTras + kSinControl + kAlgoritmo},
        {"X123L", false, false,
         kNif + QStringLiteral("X123L") + kTras + QStringLiteral("* El NIF no tiene 7 dígitos.") + kAlgoritmo},
        {"X12A4567L", false, false, QStringLiteral("CIF/NIF (X12A4567L") + kTras + kIntermedios},
        {"B12345675", false, true, QStringLiteral("CIF (B12345675") + kTras + kAlgoritmo},
        {"B1234567A", false, true, QStringLiteral("CIF (B1234567A") + kTras + kAlgoritmo},
        {"B1234567", false, true,
         QStringLiteral("CIF (B1234567") + kTras + QStringLiteral("* El CIF no tiene 8 dígitos.")},
        {"B12345678D", false, true,
         QStringLiteral("CIF (B12345678D") + kTras + QStringLiteral("* El CIF no tiene 7 dígitos.")},
        {"A", false, true,
         QStringLiteral("CIF (A") + kTras + QStringLiteral("* El CIF no tiene 7 dígitos.") + kAlgoritmo},
        {"12 45678Z", false, false, QStringLiteral("No deben introducirse espacios en blanco en el CIF/NIF")},
        {" 12345678Z", false, false, QStringLiteral("No deben introducirse espacios en blanco en el CIF/NIF")},
        {"   ", false, false, QStringLiteral("No deben introducirse espacios en blanco en el CIF/NIF")},
        // Only blanks are trimmed: any other white space is a character of the code.
        {"12345678Z\t", false, false, QStringLiteral("CIF/NIF (12345678Z\t") + kTras + kIntermedios},
        {"\n12345678Z", false, false, QStringLiteral("CIF/NIF (\n12345678Z") + kTras + kIntermedios},
        {"12345678Z\r\n", false, false, QStringLiteral("CIF/NIF (12345678Z\r\n") + kTras + kIntermedios},
        {"\t", false, false, QStringLiteral("CIF/NIF (\t") + kTras + kIntermedios},
        {"\u00a0", false, false, QStringLiteral("CIF/NIF (\u00a0") + kTras + kIntermedios},
        {"\u00a012345678Z", false, false, QStringLiteral("CIF/NIF (\u00a012345678Z") + kTras + kIntermedios},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        FakePrompter p;
        // Starts as the opposite of the expected value, so a call that forgets to set the flag
        // fails the comparison below.
        bool esCif = !c.esCif;
        EXPECT_EQ(CompruebaCifNif(QString::fromUtf8(c.texto), esCif, false, false, &p), c.valido);
        EXPECT_EQ(esCif, c.esCif);
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(p.log.isEmpty());
        } else {
            // All causes arrive in a single message, not in one message each.
            ASSERT_EQ(p.log.size(), 1);
            EXPECT_EQ(p.log[0].text, c.mensaje);
            EXPECT_EQ(p.log[0].icon, Icon::Critical);
        }

        // Silent: the same verdict and nothing shown.
        FakePrompter callado;
        bool esCif2 = false;
        EXPECT_EQ(CompruebaCifNif(QString::fromUtf8(c.texto), esCif2, true, false, &callado), c.valido);
        EXPECT_TRUE(callado.log.isEmpty());
    }
}

TEST(CompruebaCifNif, EmptyTextAnswersTheAllowEmptyFlagWithoutMessage)
{
    FakePrompter p;
    bool esCif = true;
    // The fourth argument allows empty text; the third, used above, silences the messages.
    EXPECT_FALSE(CompruebaCifNif(QString(), esCif, false, false, &p));
    EXPECT_TRUE(CompruebaCifNif(QString(), esCif, false, true, &p));
    EXPECT_TRUE(esCif);  // untouched
    EXPECT_TRUE(p.log.isEmpty());
}

TEST(CompruebaCifEmpresa, AFieldForACompanyRefusesAPersonsCode)
{
    struct Caso {
        const char* codigo;
        bool valido;
        const char* mensaje;  // contained in the one message shown; none when valid
    };
    // An empty field passes here without any flag. A well-formed personal code is refused with its
    // own message, while a malformed code gets the message of the general check.
    const Caso casos[] = {{"", true, nullptr},
                          {"B12345674", true, nullptr},
                          {"12345678Z", false, "El dato introducido es un NIF , debe introducir un CIF"},
                          {"X1234567L", false, "El dato introducido es un NIF , debe introducir un CIF"},
                          {"B12345670", false, "no parece correcto"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        FakePrompter p;
        EXPECT_EQ(CompruebaCifEmpresa(QString::fromLatin1(c.codigo), p), c.valido);
        if (!c.mensaje) {
            EXPECT_TRUE(p.log.isEmpty());
            continue;
        }
        ASSERT_EQ(p.log.size(), 1);
        EXPECT_TRUE(p.log[0].text.contains(QString::fromLatin1(c.mensaje))) << p.log[0].text.toStdString();
        EXPECT_EQ(p.log[0].icon, Icon::Critical);
    }
}

TEST(DigitoControlCif, PublicRule)
{
    // Digits in odd positions are doubled and the digits of each result added: 1, 3, 5, 7 give 2,
    // 6, 1, 5, together 14. The even ones, 2, 4, 6, add 12. The total is 26, and 4 is missing to
    // the next ten.
    EXPECT_EQ(DigitoControlCif(QStringLiteral("1234567")), QStringLiteral("4"));
    // A sum ending in 0 gives 0, not 10.
    EXPECT_EQ(DigitoControlCif(QStringLiteral("0000000")), QStringLiteral("0"));
    EXPECT_EQ(DigitoControlCif(QStringLiteral("1000000")), QStringLiteral("8"));
    EXPECT_EQ(DigitoControlCif(QStringLiteral("12345678")), QStringLiteral("4"));  // first seven only
    // Too few digits or a character that is no digit gives an empty string, which callers must not
    // take for a control digit.
    EXPECT_EQ(DigitoControlCif(QStringLiteral("123456")), QString());
    EXPECT_EQ(DigitoControlCif(QStringLiteral("12345A7")), QString());
}

TEST(CompruebaCuentaBancaria, ControlDigitsAndMessages)
{
    const QString primero =
        QStringLiteral("Número de cuenta incorrecto.\r\nBanco y sucursal no cumplen el algoritmo.\r\n\r\n");
    const QString segundo =
        QStringLiteral("Código de cuenta incorrecto.\r\nNúmero de cuenta no cumple el algoritmo.\r\n\r\n");
    // The four parts of an account as typed, and the message expected; an empty message means the
    // account is valid.
    struct Caso {
        const char *banco, *sucursal, *dc, *cuenta;
        QString mensaje;
    } casos[] = {
        {"2100", "0418", "45", "0200051332", {}},
        {"2100", "0418", "45", "200051332", {}},     // read as a number, zeros in front
        {" 2100", "418 ", "45", " 0200051332", {}},  // trimmed and padded
        {"0000", "0000", "00", "0000000000", {}},
        {"2100", "0418", "45", "0200051333", segundo},
        {"2100", "0419", "45", "0200051332", primero},
        {"2100", "0419", "45", "0200051333", primero + segundo},
        {"2100", "0418", "54", "0200051332", primero + segundo},
        {"2100", "0418", "", "0200051332", primero + segundo},
        {"2100", "0418", "4X", "0200051332", segundo},
        {"2100", "0418", "45", "12345678901", segundo},  // eleven digits cannot be an account
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.banco) + "/" + c.sucursal + "/" + c.dc + "/" + c.cuenta);
        const QString b = QString::fromLatin1(c.banco), s = QString::fromLatin1(c.sucursal),
                      d = QString::fromLatin1(c.dc), n = QString::fromLatin1(c.cuenta);
        FakePrompter p;
        EXPECT_EQ(CompruebaCuentaBancaria(b, s, d, n, false, false, &p), c.mensaje.isEmpty());
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(p.log.isEmpty());
        } else {
            ASSERT_EQ(p.log.size(), 1);
            EXPECT_EQ(p.log[0].text, c.mensaje);
            EXPECT_EQ(p.log[0].icon, Icon::Critical);
            // When errors are not acceptable the message is a plain notice, with nothing for the
            // user to decide.
            EXPECT_FALSE(p.log[0].question);
        }
    }
}

TEST(CompruebaCuentaBancaria, AcceptableErrorsAskOkCancelAndSilentGivesTheFlag)
{
    const QString b = QStringLiteral("2100"), s = QStringLiteral("0418"), d = QStringLiteral("45"),
                  mala = QStringLiteral("0200051333");
    FakePrompter p;
    // The answers are used in order: OK accepts the wrong account in the first call and Cancel
    // rejects it in the second.
    p.answers = {Answer::Ok, Answer::Cancel};
    EXPECT_TRUE(CompruebaCuentaBancaria(b, s, d, mala, true, false, &p));
    EXPECT_FALSE(CompruebaCuentaBancaria(b, s, d, mala, true, false, &p));
    ASSERT_EQ(p.log.size(), 2);
    EXPECT_TRUE(p.log[0].question);
    EXPECT_EQ(p.log[0].icon, Icon::Critical);

    FakePrompter callado;
    // In silence nobody can be asked, so the flag that allows errors becomes the verdict for a
    // wrong account.
    EXPECT_TRUE(CompruebaCuentaBancaria(b, s, d, mala, true, true, &callado));
    EXPECT_FALSE(CompruebaCuentaBancaria(b, s, d, mala, false, true, &callado));
    EXPECT_TRUE(callado.log.isEmpty());
}
