/*
 * Checks the conversion table M00INC through the admin functions: the lists offered for its two
 * field columns, then reading and saving one row by its Id. LeeConversion fills a FilaConversion,
 * the test edits it and GuardaConversion stores it. Results are compared with the table itself,
 * queried directly through t, and refusals with the errors the prompter collected.
 */
#include <gtest/gtest.h>

#include "admin/conversion.h"
#include "shell/ado_fixture.h"

using namespace Administracion;

namespace {

class ConversionTest : public ::testing::Test, public AdoFixture {
protected:
    // Code, field and crop mark together pick one row. Callers assert the result is not 0 before
    // using it, since a search that finds nothing converts to 0.
    qint64 idDe(int codigo, const char* dbf, const char* cultivo)
    {
        return t
            .scalar(QStringLiteral("SELECT Id FROM M00INC WHERE FINCCODIGO = ? AND FINCCAMDBF = ? AND Cultivo = ?"),
                    {codigo, QLatin1String(dbf), QLatin1String(cultivo)})
            .toLongLong();
    }
    int cuantas() { return t.scalar(QStringLiteral("SELECT count(*) FROM M00INC")).toInt(); }
};

TEST_F(ConversionTest, TheListsOfferTheSheetFieldsTheDiagnosticColumnsAndAStoredOddName)
{
    EXPECT_EQ(CamposFicha().size(), 32);
    EXPECT_TRUE(CamposFicha().contains(QStringLiteral("Tramo")));
    EXPECT_TRUE(CamposFicha().contains(QStringLiteral("CodExp")));
    EXPECT_EQ(CamposFicha().first(), QStringLiteral("NumPAC"));
    EXPECT_EQ(CamposFicha().last(), QStringLiteral("Campo3"));
    const QStringList dbf = CamposDiagnostico(datos);
    EXPECT_EQ(dbf.size(), 51);
    EXPECT_EQ(dbf.first(), QStringLiteral("FINCNUMVAL"));
    EXPECT_EQ(dbf.last(), QStringLiteral("FH_VISTO"));
    // EspCas is not among the 32 fields, so it is added at the end; SupCat already is, and an
    // empty name adds nothing, so both leave the list unchanged.
    EXPECT_EQ(EntradasLista(CamposFicha(), QStringLiteral("EspCas")).last(), QStringLiteral("EspCas"));
    EXPECT_EQ(EntradasLista(CamposFicha(), QStringLiteral("SupCat")), CamposFicha());
    EXPECT_EQ(EntradasLista(CamposFicha(), QString()), CamposFicha());
}

TEST_F(ConversionTest, ARowIsReadAndUpdatedByItsIdKeepingItsCropMark)
{
    // Two rows share code and field and differ only in crop mark, so saving one shows whether the
    // other is touched.
    const qint64 c = idDe(204, "CD_NUMPAC", "C");
    const qint64 s = idDe(204, "CD_NUMPAC", "S");
    ASSERT_NE(c, 0);
    ASSERT_NE(s, 0);
    FilaConversion fila;
    bool hay = false;
    ASSERT_TRUE(LeeConversion(datos, prompter, c, fila, hay));
    ASSERT_TRUE(hay);
    EXPECT_EQ(fila.campoMdb, QStringLiteral("NumPAC"));
    EXPECT_EQ(fila.cultivo.toString(), QStringLiteral("C"));
    fila.campoMdb = QStringLiteral("NumPAR");
    ASSERT_TRUE(GuardaConversion(datos, prompter, fila));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FINCCAMMDB || Cultivo FROM M00INC WHERE Id = ?"), {c}).toString(),
              QStringLiteral("NumPARC"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FINCCAMMDB || Cultivo FROM M00INC WHERE Id = ?"), {s}).toString(),
              QStringLiteral("NumPACS"));
    // Saved again without reading: the stamp it keeps is the one just written.
    fila.campoMdb = QString();
    EXPECT_TRUE(GuardaConversion(datos, prompter, fila));
    EXPECT_TRUE(prompter.errors.isEmpty());
    // An Id that no row has is not a failure: the call still returns true, and only hay tells that
    // nothing was found.
    ASSERT_TRUE(LeeConversion(datos, prompter, 99, fila, hay));
    EXPECT_FALSE(hay);
}

TEST_F(ConversionTest, AKeyAnotherRowHoldsIsRefusedAndNothingIsWritten)
{
    const int antes = cuantas();
    // Id and crop mark are left unset: the save must insert a row and put its new Id in nueva.
    FilaConversion nueva;
    nueva.codigo = 204;
    nueva.campoDbf = QStringLiteral("CD_NUMPAC");
    nueva.campoMdb = QStringLiteral("NumPAC");
    ASSERT_TRUE(GuardaConversion(datos, prompter, nueva));
    EXPECT_NE(nueva.id, 0);
    // Only an empty text gives exactly "text": a Null would make the whole concatenation Null, and
    // a mark C would give "textC".
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT typeof(Cultivo) || Cultivo FROM M00INC WHERE Id = ?"), {nueva.id}).toString(),
        QStringLiteral("text"));
    EXPECT_EQ(cuantas(), antes + 1);

    FilaConversion otra;
    otra.codigo = 204;
    otra.campoDbf = QStringLiteral("CD_NUMPAC");
    EXPECT_FALSE(GuardaConversion(datos, prompter, otra));
    // A row whose key is changed into one another row holds, too; a Null crop mark counts as empty.
    t.exec(QStringLiteral("UPDATE M00INC SET Cultivo = NULL WHERE Id = ?"), {nueva.id});
    FilaConversion s;
    bool hay = false;
    ASSERT_TRUE(LeeConversion(
        datos, prompter, t.scalar(QStringLiteral("SELECT min(Id) FROM M00INC WHERE FINCCODIGO = 122")).toLongLong(), s,
        hay));
    s.codigo = 204;
    s.campoDbf = QStringLiteral("CD_NUMPAC");
    s.cultivo = QVariant();
    EXPECT_FALSE(GuardaConversion(datos, prompter, s));
    // One refusal came from the insert of otra, the other from the update of s.
    ASSERT_EQ(prompter.errors.size(), 2);
    for (const Error& e : prompter.errors) {
        EXPECT_EQ(e.number, ErrorNumber::DuplicateKey);
        EXPECT_EQ(e.module, QStringLiteral("frmConversion"));
        EXPECT_EQ(e.procedure, QStringLiteral("Guardar"));
    }
    EXPECT_EQ(cuantas(), antes + 1);
    // The refused update left the row under its old code, 122.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00INC WHERE FINCCODIGO = 122 AND Id = ?"), {s.id}).toInt(),
              1);
}

}  // namespace
