/*
 * Checks how a previous campaign's database is read: how its file, path and table names are made,
 * how the rows and fields of one applicant come back, and how a file that will not open is
 * reported. The reading tests fill the file through the anterior member of Campanas, open it with
 * abre and read it back through the object returned. The last two tests need no file and just run
 * tables of values.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "shell/db/bd_campana.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/lineas_ayuda.h"
#include "support/campaign_db.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"

using namespace Funciones;

namespace {

// The rows a reader got, one text per row.
QStringList textos(const RowList& filas)
{
    // A null and an empty text both become an empty cell, so this form cannot tell them apart. The
    // reader's order is kept, and that is what the order tests compare.
    QStringList out;
    for (const QVariantList& f : filas.rows()) {
        QStringList celdas;
        for (const QVariant& v : f) celdas << v.toString();
        out << celdas.join(QLatin1Char('|'));
    }
    return out;
}

// t has to be declared before anterior, which is built from t.folder(): members are built in the
// order of their declaration and destroyed in the reverse one.
struct Campanas {
    TestDb t;
    FakePrompter prompter;
    CampaignDb anterior{t.folder(), Campana::Anterior};

    std::unique_ptr<cClaseDatosDAO> abre(Campana campana = Campana::Anterior)
    {
        Error e;
        auto datos = AbreCampana(t.folder(), campana, prompter, e);
        EXPECT_FALSE(e) << e.description.toStdString();
        return datos;
    }
};

}  // namespace

TEST(CampanaAgencia, FilesAndTablesAreNamedAfterTheCampaign)
{
    EXPECT_EQ(FicheroCampana(Campana::Actual), QStringLiteral("DatosCampañaActual.mdb"));
    EXPECT_EQ(FicheroCampana(Campana::Anterior), QStringLiteral("DatosAnteriores.mdb"));
    // An empty folder gives an empty path and not the bare file name, which would mean a file in
    // the current directory.
    EXPECT_EQ(RutaCampana(QString(), Campana::Anterior), QString());
    EXPECT_EQ(RutaCampana(QStringLiteral("/datos"), Campana::Actual), QStringLiteral("/datos/DatosCampañaActual.mdb"));
    // The previous campaign's file names its tables with the present campaign's digits.
    EXPECT_EQ(TablaCampana(kCampanaParcelas), QStringLiteral("CAP13_PARCELAS"));
}

TEST(CampanaAgencia, AnApplicantsRowsComeInTheOrderOfTheFirstIndexAndNeverAnotherApplicants)
{
    Campanas c;
    // The rows go in out of order and with another applicant's among them, so neither the file's
    // order nor a missing filter could give the expected 1|1, 1|3, 2|1.
    for (const auto& [cif, impreso, id] : QList<std::tuple<const char*, int, int>>{
             {"12345678Z", 2, 1}, {"12345678Z", 1, 3}, {"87654321X", 1, 2}, {"12345678Z", 1, 1}})
        c.anterior.parcela({{QStringLiteral("CIFNIF"), QLatin1String(cif)},
                            {QStringLiteral("IMPRESO"), impreso},
                            {QStringLiteral("ID_PARC_AGR"), id}});
    auto datos = c.abre();
    Error e;
    const QStringList columnas{QStringLiteral("IMPRESO"), QStringLiteral("ID_PARC_AGR")};
    EXPECT_EQ(textos(FilasCampana(*datos, kCampanaParcelas, QStringLiteral("12345678Z"), columnas, e)),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("1|3"), QStringLiteral("2|1")}));
    EXPECT_FALSE(e);
    // An order of the caller's own.
    EXPECT_EQ(textos(FilasCampana(*datos, kCampanaParcelas, QStringLiteral("12345678Z"), columnas, e,
                                  QStringLiteral("ID_PARC_AGR DESC, IMPRESO"))),
              (QStringList{QStringLiteral("1|3"), QStringLiteral("1|1"), QStringLiteral("2|1")}));
    // A table without an index is read in the file's order.
    c.anterior.exec(QStringLiteral("DROP INDEX CAP13_PARCELAS_Clave"));
    // The file is opened anew once the index is gone. The rows then come as they were inserted:
    // 2|1, 1|3, 1|1.
    auto otra = c.abre();
    EXPECT_EQ(textos(FilasCampana(*otra, kCampanaParcelas, QStringLiteral("12345678Z"), columnas, e)),
              (QStringList{QStringLiteral("2|1"), QStringLiteral("1|3"), QStringLiteral("1|1")}));
}

TEST(CampanaAgencia, TheFilesIndexColumnNamesAreQuoted)
{
    Campanas c;
    // A double quote inside a quoted SQL name is written twice, so the column is really called
    // ORDEN"X. Put into ORDER BY as it stands, that name would break the statement.
    c.anterior.exec(QStringLiteral("ALTER TABLE CAP13_PARCELAS ADD COLUMN \"ORDEN\"\"X\" INTEGER"));
    c.anterior.exec(QStringLiteral("DROP INDEX CAP13_PARCELAS_Clave"));
    c.anterior.exec(QStringLiteral("CREATE INDEX Orden ON CAP13_PARCELAS (CIFNIF, \"ORDEN\"\"X\")"));
    for (int i : {2, 3, 1})
        c.anterior.parcela(
            {{QStringLiteral("CIFNIF"), QStringLiteral("12345678Z")}, {QStringLiteral("ID_PARC_AGR"), i}});
    // The rows were inserted as 2, 3, 1. With these values in the indexed column, 1, 2, 3 can only
    // be a sorted result and not the file's order.
    c.anterior.exec(QStringLiteral("UPDATE CAP13_PARCELAS SET \"ORDEN\"\"X\" = ID_PARC_AGR"));
    auto datos = c.abre();
    Error e;
    EXPECT_EQ(
        textos(FilasCampana(*datos, kCampanaParcelas, QStringLiteral("12345678Z"), {QStringLiteral("ID_PARC_AGR")}, e)),
        (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_FALSE(e) << e.description.toStdString();
}

TEST(CampanaAgencia, AMissingTableOrColumnIsAnErrorOfTheRead)
{
    Campanas c;
    c.anterior.solicitud({{QStringLiteral("CIFNIF"), QStringLiteral("12345678Z")}});
    auto datos = c.abre();
    // The same e goes through the calls below. It holds an error after the two failed reads, so
    // the check after LeeSolicitudCampana also shows that a good read clears it.
    Error e;
    (void)FilasCampana(*datos, kCampanaRecintos, QStringLiteral("12345678Z"), {QStringLiteral("NO_HAY")}, e);
    EXPECT_TRUE(e);
    (void)FilasCampana(*datos, QStringLiteral("_NINGUNA"), QStringLiteral("12345678Z"), {QStringLiteral("CIFNIF")}, e);
    EXPECT_TRUE(e);
    ASSERT_TRUE(LeeSolicitudCampana(*datos, QStringLiteral("12345678Z"), e));
    EXPECT_FALSE(e);
    // A column left unset is a null value and no error, whereas an unknown column is ItemNotFound.
    // An applicant without a row gives false with e clear.
    EXPECT_TRUE(CampoSolicitudCampana(*datos, QStringLiteral("SOL_VN"), e).isNull());
    EXPECT_FALSE(e);
    // SOL_IC2 is a column of the present campaign's file only.
    (void)CampoSolicitudCampana(*datos, QStringLiteral("SOL_IC2"), e);
    EXPECT_EQ(e.number, ErrorNumber::ItemNotFound);
    EXPECT_FALSE(LeeSolicitudCampana(*datos, QStringLiteral("11111111H"), e));
    EXPECT_FALSE(e);
}

TEST(CampanaAgencia, AFileThatCannotBeOpenedIsToldWithItsOwnWarning)
{
    Campanas c;
    Error e;
    EXPECT_EQ(AbreCampana(c.t.folder(), Campana::Actual, c.prompter, e), nullptr);
    EXPECT_EQ(e.number, ErrorNumber::FileNotFound);
    c.prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(
        AvisaCampanaNoDisponible(e, RutaCampana(c.t.folder(), Campana::Actual), c.prompter, QStringLiteral("Aviso")));
    EXPECT_EQ(c.prompter.texts(), (QStringList{QStringLiteral("No se puede abrir el fichero ") +
                                                   QDir::toNativeSeparators(RutaCampana(c.t.folder(), Campana::Actual)),
                                               QStringLiteral("Aviso")}));
    // A file in the old format is named in the message instead.
    QFile jet(RutaCampana(c.t.folder(), Campana::Actual));
    ASSERT_TRUE(jet.open(QIODevice::WriteOnly));
    // The length is given because the first byte is zero, where a C string would end: 4 bytes, 15
    // letters and spaces, and a closing zero make 20.
    jet.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
    jet.close();
    EXPECT_EQ(AbreCampana(c.t.folder(), Campana::Actual, c.prompter, e), nullptr);
    c.prompter.log.clear();
    EXPECT_TRUE(AvisaCampanaNoDisponible(e, jet.fileName(), c.prompter, QStringLiteral("Aviso")));
    EXPECT_TRUE(c.prompter.texts().value(0).contains(QStringLiteral("DatosCampañaActual.mdb")));
    EXPECT_TRUE(c.prompter.texts().value(0).contains(QStringLiteral("SQLite")));
}

TEST(CampanaAgencia, YesNoColumnsOfParcels)
{
    // Among these values just the null and the capital N mean no. The text is compared exactly, so
    // an empty one and a small n count as yes.
    const QList<std::pair<QVariant, bool>> casos = {{QStringLiteral("N"), false},
                                                    {QVariant(), false},
                                                    {QStringLiteral("S"), true},
                                                    {QStringLiteral(""), true},
                                                    {QStringLiteral("n"), true}};
    for (const auto& [valor, si] : casos) EXPECT_EQ(SiNoCampana(valor), si) << valor.toString().toStdString();
}

TEST(LineasAyuda, LettersTakeTheirStoredOrder)
{
    // In these cases the order is alphabetical but for two pairs: H goes before G and S before R,
    // so GHBA becomes ABHG. A digit goes after the letter, and a repeated letter is kept.
    const QList<std::pair<const char*, const char*>> casos = {
        {"", ""},         {"A", "A"},   {"UA", "AU"},
        {"GHBA", "ABHG"}, {"RS", "SR"}, {"ZXWVURSQOMLKGHBA", "ABHGKLMOQSRUVWXZ"},
        {"DA", "AD"},     {"JE", "EJ"}, {"UJA", "AJU"},
        {"KU", "KU"},     {"PA", "AP"}, {"A1", "A1"},
        {"1A", "A1"},     {"AA", "AA"},
    };
    for (const auto& [leidas, ordenadas] : casos)
        EXPECT_EQ(OrdenaLineasAyuda(QLatin1String(leidas)), QLatin1String(ordenadas)) << leidas;
}
