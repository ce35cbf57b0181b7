/*
 * Checks the letter in which an applicant agrees to be contacted by email or mobile, and the
 * stored data behind it. The first two tests build the letter from given values, with no database.
 * The last one follows one applicant of an Oficina through loading, a refused save, two saves,
 * printing and clearing. Its steps depend on their order, because the later checks look at the row
 * as the earlier saves left it.
 */
#include <gtest/gtest.h>

#include "applicants/applicants_support.h"
#include "applicants/autorizacion.h"
#include "applicants/rptautorizacion.h"
#include "shell/report/report_export.h"

namespace {

// Reads one column of the test applicant and shows NULL as <null>, so that a value not yet written
// can be told from one saved empty. The column name is joined into the SQL because a parameter
// cannot stand for an identifier.
QString fila(TestDb& t, const char* columna)
{
    const QVariant v = t.scalar(QStringLiteral("SELECT ") + QLatin1String(columna) +
                                QStringLiteral(" FROM D00SOL WHERE FSOLCIFNIF='12345678Z'"));
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

}  // namespace

TEST(Autorizacion, LetterTextIsExactWithDotsForWhatIsMissing)
{
    // The arguments are name, CIF/NIF, email and mobile. A missing email leaves a longer run of
    // dots than a missing mobile, so the two fillers cannot be swapped.
    EXPECT_EQ(rptAutorizacion::texto(QStringLiteral("ANA PÉREZ GIL"), QStringLiteral("12345678Z"), QString(),
                                     QStringLiteral("600111222")),
              QStringLiteral("Yo, ANA PÉREZ GIL, con CIF/NIF 12345678Z y dirección de correo electrónico "
                             "..............., y con número de teléfono móvil: 600111222, autorizo, a la Tesmaria, a "
                             "remitirme, a través de los mencionados medios, cualquier información que se considere "
                             "de interés."));
    EXPECT_EQ(rptAutorizacion::texto(QStringLiteral("ANA PÉREZ GIL"), QStringLiteral("12345678Z"),
                                     QStringLiteral("ana@correo.es"), QString()),
              QStringLiteral("Yo, ANA PÉREZ GIL, con CIF/NIF 12345678Z y dirección de correo electrónico "
                             "ana@correo.es, y con número de teléfono móvil: ........., autorizo, a la Tesmaria, a "
                             "remitirme, a través de los mencionados medios, cualquier información que se considere "
                             "de interés."));
    // The day has no leading zero, and the gap after "En" is part of the expected text.
    EXPECT_EQ(rptAutorizacion::lineaFecha(QDate(2013, 3, 5)),
              QStringLiteral("En                         , a 5 de marzo de 2013"));
}

TEST(Autorizacion, LetterSignedByThePersonNotByACompany)
{
    const struct {
        const char* cif;
        const char* firmado;
    } cases[] = {{"12345678Z", "ANA PÉREZ GIL"}, {"B09000001", ""}};
    // Both cases carry the same name, so the CIF/NIF alone decides whether it appears as the
    // signature; the "Fdo: " label is there in both.
    for (const auto& c : cases) {
        rptAutorizacion carta;
        carta.LetNombre = QStringLiteral("ANA PÉREZ GIL");
        carta.LetCifNif = QString::fromLatin1(c.cif);
        carta.LetEmail = QStringLiteral("ana@correo.es");
        carta.fecha = QDate(2013, 12, 1);
        const ReportDocument doc = carta.run();
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(doc.value(1, QStringLiteral("lblFecha")),
                  QStringLiteral("En                         , a 1 de diciembre de 2013"));
        EXPECT_EQ(doc.value(1, QStringLiteral("lblFdo")), QStringLiteral("Fdo: "));
        // value(0) gives an empty string for an empty list, so the company case holds whether the
        // label is blank or absent.
        EXPECT_EQ(doc.values(1, QStringLiteral("lblFirmado")).value(0), QString::fromUtf8(c.firmado)) << c.cif;
        EXPECT_TRUE(doc.value(1, QStringLiteral("lblTexto")).contains(QStringLiteral("ana@correo.es")));
    }
}

TEST(Autorizacion, SaveClearAndPrintTheTypedValues)
{
    Oficina o;
    Error e;
    EXPECT_FALSE(Autorizacion::Cargar(*o.datos, QStringLiteral("12345678Z"), e).encontrado);
    o.solicitante(QStringLiteral("12345678Z"));
    // The saves and Borrar below are given no CIF/NIF: they act on the row this call leaves loaded
    // in datos.
    Autorizacion::Datos d = Autorizacion::Cargar(*o.datos, QStringLiteral("12345678Z"), e);
    ASSERT_TRUE(d.encontrado);
    EXPECT_TRUE(d.email.isEmpty() && d.movil.isEmpty());
    EXPECT_FALSE(Autorizacion::HayDatos(d.email, d.movil));

    EXPECT_FALSE(Autorizacion::GuardarAutorizacion(*o.datos, QString(), QString(), o.prompter));
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("Debe rellenar uno de los dos datos requeridos")});
    // Still NULL, so the refused save did not even store empty text.
    EXPECT_EQ(fila(o.t, "FSOLMOVIL"), QStringLiteral("<null>"));

    ASSERT_TRUE(Autorizacion::GuardarAutorizacion(*o.datos, QString(), QStringLiteral("600111222"), o.prompter));
    // One of the two values is enough. The missing email is stored as empty text, not as NULL.
    EXPECT_EQ(fila(o.t, "FSOLEMAIL"), QString());
    EXPECT_EQ(fila(o.t, "FSOLMOVIL"), QStringLiteral("600111222"));
    ASSERT_TRUE(Autorizacion::GuardarAutorizacion(*o.datos, QStringLiteral("ana@correo.es"),
                                                  QStringLiteral("600111222"), o.prompter));
    EXPECT_EQ(fila(o.t, "FSOLEMAIL"), QStringLiteral("ana@correo.es"));

    // Printing takes the texts in the fields, saved or not, and the name from the row.
    const auto carta =
        Autorizacion::Carta(*o.datos, QStringLiteral("12345678Z"), QStringLiteral("otra@correo.es"), QString());
    EXPECT_EQ(carta->LetNombre, QStringLiteral("ANA PÉREZ GIL"));
    EXPECT_EQ(carta->LetEmail, QStringLiteral("otra@correo.es"));
    EXPECT_TRUE(carta->LetMovil.isEmpty());

    ASSERT_TRUE(Autorizacion::Borrar(*o.datos, o.prompter));
    // The joined text is empty only when both columns hold empty text; a NULL in either would show
    // as <null>.
    EXPECT_EQ(fila(o.t, "FSOLEMAIL") + fila(o.t, "FSOLMOVIL"), QString());
    d = Autorizacion::Cargar(*o.datos, QStringLiteral("12345678Z"), e);
    EXPECT_FALSE(Autorizacion::HayDatos(d.email, d.movil));
    // Errors are collected apart from the messages in texts, so a failure on the way would show
    // only here.
    EXPECT_TRUE(o.prompter.errors.isEmpty());
}
