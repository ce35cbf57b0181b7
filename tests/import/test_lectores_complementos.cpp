// The diagnostic, allegation and amount readers and the complementary scheme readers of the remittance import.
#include <gtest/gtest.h>

#include <QSet>

#include "import/importar_base_datos.h"
#include "importacion_fixture.h"

using namespace LineasRemesa;

namespace {

const QString kCifC = QStringLiteral("33333333P");

// GoogleTest builds a new fixture for each test, but the imports inside one test follow one
// another in the same tables. That is why some queries below pick out the application code 3, the
// one given to the third import of their test.
class LectoresComplementos : public ::testing::Test, public ImportacionFixture {
public:
    // Puts the header line first and the given lines after it, in one block of the same
    // identifier. Success needs both a true result from the import and no error shown to the
    // prompter. The expectation inside prints the first error, and the returned value lets the
    // caller stop with ASSERT_TRUE.
    bool importaCompl(const QList<QString>& lineas, const QString& cabecera = dg0(kCifC))
    {
        const bool ok = importa(bloque(kCifC, QList<QString>{cabecera} + lineas));
        EXPECT_TRUE(prompter.errors.isEmpty())
            << (prompter.errors.isEmpty() ? "" : prompter.errors[0].description.toStdString());
        return ok && prompter.errors.isEmpty();
    }
    // Folds a query into one string, rows joined by ";", in the order the inner query asks for.
    // The query must name its column x. In SQLite a null in a "||" chain makes the whole chain
    // null, and group_concat skips nulls, so a row with a null column drops out of the list.
    // Columns that may be null go through ifnull, and an empty place between bars means an empty
    // string was stored, not a null.
    QString listaCompl(const QString& sql, const QVariantList& params = {})
    {
        return valor(QStringLiteral("SELECT group_concat(x, ';') FROM (%1)").arg(sql), params).toString();
    }
    // The line with the text at the column.
    static QString con(QString linea, int columna, const QString& texto)
    {
        // Columns count from 1 and QString positions from 0, hence the subtraction. As many
        // characters are taken out as are put in, so the fields behind keep their columns: nine
        // digits at column 29 fill columns 29 to 37.
        return linea.replace(columna - 1, texto.size(), texto);
    }
    // The file refused in its check, naming the field, with nothing written.
    void rechazado(const QString& linea, const char* campo)
    {
        // The snapshot has to be taken before the import, since comparing it with a second one
        // afterwards is what shows that a refused file leaves no partial rows.
        const QString antes = instantanea();
        EXPECT_FALSE(importa(bloque(kCifC, {dg0(kCifC), linea})));
        // Guards the last() below, which needs a log with at least one entry. ASSERT leaves only
        // this helper, so the calling test goes on with its next case.
        ASSERT_FALSE(prompter.log.isEmpty());
        EXPECT_TRUE(prompter.log.last().text.contains(QLatin1String(campo))) << prompter.log.last().text.toStdString();
        EXPECT_EQ(instantanea(), antes);
    }
};

// Only the code, the province and the municipality vary. The subcode stays 1, which is also the
// subcode the catalogue query of the first test filters by.
QString err(int codigo, const char* prv, const char* mun)
{
    return descrita("ERR", kCifC,
                    {{"FERRCODERR", codigo},
                     {"FERRSUBCOD", 1},
                     {"FERRCODPRV", QLatin1String(prv)},
                     {"FERRCODMUN", QLatin1String(mun)},
                     {"FERRPOLIGO", 7},
                     {"FERRTIPERR", QStringLiteral("S")}});
}

}  // namespace

TEST_F(LectoresComplementos, FindingsAllegationsAmountAndDroppedEnclosures)
{
    // Takes a code and its text from the catalogue itself, so the test does not depend on which
    // errors it holds. The name is joined to the subname with a blank, as the import is expected
    // to store it; without a subname the blank remains at the end. The lambda keeps the Error
    // local and the list const.
    const RowList catalogo = [&] {
        Error e;
        return datos.LeerLista(
            QStringLiteral("SELECT FERRCODERR, FERRNOMBRE || ' ' || ifnull(FERRNOMSUB, '') FROM M00ERR "
                           "WHERE FERRSUBCOD = 1 AND FERRNOMBRE IS NOT NULL ORDER BY Id LIMIT 1"),
            e);
    }();
    ASSERT_EQ(catalogo.rowCount(), 1);
    const int conocido = catalogo.value(0, 0).toInt();
    // One block carries every case. Codes 9999 and 9998 are the ones expected to be missing from
    // the catalogue. The nested calls to con overwrite separate columns of the I38 line, 64 to 66
    // and 77 to 84, so their order does not matter.
    ASSERT_TRUE(importaCompl({
        err(9999, "00", "000"),
        err(conocido, "03", "005"),
        err(9998, "03", "000"),
        descrita("ALE", kCifC,
                 {{"FALETIPO", QStringLiteral("A")}, {"FALETEXTO", QStringLiteral("alego lo que sigue")}}),
        descrita("ALE", kCifC, {{"FALETIPO", QStringLiteral("X")}, {"FALETEXTO", QStringLiteral("SIN TIPO")}}),
        con(descrita("IMP", kCifC, {}), 29, QStringLiteral("000001999")),
        con(con(descrita("I38", kCifC,
                         Valores{{"FR38CODPRV", QStringLiteral("03")},
                                 {"FR38CODMUN", QStringLiteral("011")},
                                 {"FR38CAUSA", 2},
                                 {"FR38OBSERV", QStringLiteral("VENDIDA")}} +
                             nifEn("FR38NIFTIT", QString())),
                77, QStringLiteral("00000075")),
            64, QStringLiteral("AB1")),
    }));
    // The findings are numbered 1 to 3 in the order of their lines. Province "00" and municipality
    // "000" are stored as empty strings, each on its own: the third finding keeps province 03 with
    // no municipality. An unknown code is still stored, with a fixed text in place of the name.
    EXPECT_EQ(listaCompl(QStringLiteral(
                  "SELECT FERRNUMERO || '|' || FERRNUMORD || '|' || FERRCODERR || '|' || FERRCODPRV || '|' || "
                  "FERRCODMUN || '|' || FERRPOLIGO || '|' || FERRTIPERR || '|' || FERRNOMBRE AS x FROM D00ERR "
                  "ORDER BY FERRNUMERO")),
              QStringLiteral("1|0|9999|||7|S|ERROR NO ENCONTRADO EN LA TABLA DE ERRORES;") +
                  QStringLiteral("2|0|%1|03|005|7|S|%2;").arg(conocido).arg(catalogo.value(0, 1).toString()) +
                  QStringLiteral("3|0|9998|03||7|S|ERROR NO ENCONTRADO EN LA TABLA DE ERRORES"));
    // Upper-cased by the run, without trailing blanks; the line of another letter stores nothing.
    EXPECT_EQ(listaCompl(QStringLiteral("SELECT FALETIPO || '|' || FALETEXTO || '|' AS x FROM D00ALE")),
              QStringLiteral("99|ALEGO LO QUE SIGUE|"));
    // The amount has no decimal point in the line; its last two digits are the decimals, so
    // "000001999" is 19.99. The area of the I38 line works the same way below: "00000075" gives
    // 0.75.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT FDE3IMPRPU FROM D00DE3")).toDouble(), 19.99);
    // Letters in the polygon read as their leading digits: none, 0.
    EXPECT_EQ(listaCompl(QStringLiteral(
                  "SELECT FR38CODPRV || '|' || FR38CODMUN || '|' || FR38POLIGO || '|' || FR38SUPRED || '|' || "
                  "FR38CAUSA || '|' || ifnull(FR38NIFTIT, 'null') || '|' || FR38OBSERV AS x FROM D00R38")),
              QStringLiteral("03|011|0|0.75|2||VENDIDA"));
}

// Unlike the polygon of the I38 line above, which accepts letters, these fields must be all
// digits. Each case spoils one character of one field, and the message has to name that field. The
// cases can share a database because a refused file writes nothing.
TEST_F(LectoresComplementos, LettersInANumberRefuseTheFile)
{
    rechazado(con(descrita("IMP", kCifC, {}), 29, QStringLiteral("0000019A9")), "FDE3IMPRPU");
    rechazado(con(err(1, "00", "000"), 29, QStringLiteral("00X1")), "FERRCODERR");
    rechazado(con(descrita("I38", kCifC, nifEn("FR38NIFTIT", QString())), 77, QStringLiteral("0000007S")),
              "FR38SUPRED");
    rechazado(con(descrita("SUB", kCifC, nifEn("FTSUNIFSUB", QString())), 29, QStringLiteral("00001A")), "FTSUCOLSUB");
}

TEST_F(LectoresComplementos, AllowanceHoldersAndSubrogations)
{
    // The birth date is a QVariant so that a case can pass none at all, which is different from
    // passing some default date.
    const auto icr = [](const QVariant& nacimiento, double cuota, const QString& cif) {
        return descrita("ICR", kCifC,
                        Valores{{"FSOLFECNAC", nacimiento},
                                {"FICRDOMICI", QStringLiteral("CORTIJO")},
                                {"FICRCODPRV", QStringLiteral("03")},
                                {"FICRCUOCOO", cuota},
                                {"FICRJOVAGR", true}} +
                            nifEn("FICRCIFCOO", cif, 2) + nifEn("FICRCIFSAT", QString(), 2));
    };
    // The DG0 line gives the applicant a birth date; the ICR line's "000000" leaves him without one.
    ASSERT_TRUE(importaCompl({icr(QVariant(), 25.5, QStringLiteral("F03999999"))},
                             Linea(dg0(kCifC)).en(810, QStringLiteral("170560"))));
    // The header had set a date in the same import, so a null here shows that the ICR line
    // overwrites it even when its own date is blank.
    EXPECT_TRUE(valor(QStringLiteral("SELECT FSOLFECNAC FROM D00SOL")).isNull());
    EXPECT_EQ(listaCompl(QStringLiteral(
                  "SELECT FICRCUOCOO || '|' || FICRCIFCOO || '|' || FICRCIFSAT || '|' || FICRJOVAGR || '|' || "
                  "FICRCODPRV || '|' || FICRDOMICI AS x FROM D00ICR")),
              QStringLiteral("25.5|F03999999||1|03|CORTIJO"));
    // The ICR line also shows in two other tables: both fields hold 1 after a block with a single
    // such line.
    EXPECT_EQ(valor(QStringLiteral("SELECT FDE1CONIC FROM D00DE1")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT FIMPNICR FROM D00IMP")).toInt(), 1);
    // The opposite case: a date in the ICR line reaches the applicant, with a zero quota and no
    // holder identifier in that line.
    ASSERT_TRUE(importaCompl({icr(QDate(1925, 1, 1), 0, QString())}));
    EXPECT_EQ(valor(QStringLiteral("SELECT FSOLFECNAC FROM D00SOL")).toString(), QStringLiteral("1925-01-01"));

    const auto sub = [](const QString& cif, int colmenas) {
        return descrita("SUB", kCifC,
                        Valores{{"FTSUCOLSUB", colmenas}, {"FTSUAPELL1", QStringLiteral("MARTIN")}} +
                            nifEn("FTSUNIFSUB", cif));
    };
    const auto sfo = [](const QString& cif) {
        return descrita("SFO", kCifC,
                        Valores{{"FTSFAPELL1", QStringLiteral("SANZ")}, {"FTSFNUMEXP", QStringLiteral("77")}} +
                            nifEn("FTSFNIFSUB", cif));
    };
    // Third import of this test, so its rows have code 3. Each kind comes once with an identifier
    // and once without. A line with an empty identifier, even with 0 in FTSUCOLSUB, still gives a
    // row. The lines carry no order number: the import counts them, and each kind starts again at
    // 1.
    ASSERT_TRUE(importaCompl(
        {sub(QStringLiteral("44444444A"), 3), sub(QString(), 0), sfo(QStringLiteral("55555555K")), sfo(QString())}));
    EXPECT_EQ(listaCompl(QStringLiteral("SELECT FTSUNUMORD || '|' || FTSUNIFSUB || '|' || FTSUCOLSUB AS x FROM D00TSU "
                                        "WHERE FTSUCODSOL = 3 ORDER BY Id")),
              QStringLiteral("1|44444444A|3;2||0"));
    EXPECT_EQ(listaCompl(QStringLiteral("SELECT FTSFNUMORD || '|' || FTSFNIFSUB || '|' || FTSFNUMEXP AS x FROM D00TSF "
                                        "WHERE FTSFCODSOL = 3 ORDER BY Id")),
              QStringLiteral("1|55555555K|77;2||77"));
}

TEST_F(LectoresComplementos, SubrogatedEnclosureLinesBreedsAndSpecies)
{
    // The import number 1, the 5 and the rest of the reference are the same in both lines; only
    // the enclosure, the area and the identifier change. Matching that ignored the enclosure would
    // therefore put one line's area on the other's row.
    const auto psu = [](int recinto, double area, const QString& cif) {
        return descrita("PSU", kCifC,
                        Valores{{"FPAGNUMIMP", 1},
                                {"FPAGNUMPA", 5},
                                {"FPACSUPSUB", area},
                                {"FPACCODPRV", QStringLiteral("03")},
                                {"FPACCODMUN", QStringLiteral("005")},
                                {"FPACPOLIGO", 7},
                                {"FPACPARCE", 123},
                                {"FPACRECINT", recinto},
                                {"FPAGAMB1", QStringLiteral("1A")}} +
                            nifEn("FPACNIFSUB", cif));
    };
    const auto dsu = [](const char* raza, int orden) {
        return descrita("DSU", kCifC,
                        Valores{{"FSM2NUMORD", orden}, {"FSM2RAZA", QLatin1String(raza)}, {"FSM2UGMSUB", 1.2}} +
                            nifEn("FSM2NIFSUB", QStringLiteral("44444444A")));
    };
    Error e;
    // The DSU lines of this test give no breed name, so the species expected is that of the first
    // breed with the code. The lowest rowid of the whole table is also the lowest for its own
    // code, so this holds even where codes repeat.
    const RowList raza =
        datos.LeerLista(QStringLiteral("SELECT FRAZCODRAZ, FRAZCODESP FROM M00RAZ ORDER BY rowid LIMIT 1"), e);
    ASSERT_EQ(raza.rowCount(), 1);
    const QString codigoRaza = raza.value(0, 0).toString();
    // The temporary made by toLatin1() lives until the end of the full expression, so the pointer
    // passed to dsu stays valid during the call.
    ASSERT_TRUE(
        importaCompl({pc(1, kCifC, 5, 1), pc(1, kCifC, 5, 2), psu(1, 0.5, QStringLiteral("44444444A")),
                      psu(2, 0.75, QString()), dsu(codigoRaza.toLatin1().constData(), 1), dsu("999", 2),
                      descrita("ESU", kCifC,
                               Valores{{"FSM4NUMORD", 2}, {"FSM4ESPECI", QStringLiteral("03")}, {"FSM4UGMSUB", 0.75}} +
                                   nifEn("FSM4NIFSUB", QString()))}));
    // Each line reaches the enclosure line of its own reference.
    EXPECT_EQ(listaCompl(QStringLiteral(
                  "SELECT FPACNUMPAC || '|' || FPACSUPSUB || '|' || FPACNIFSUB AS x FROM D00PAC ORDER BY FPACNUMPAC")),
              QStringLiteral("1|0.5|44444444A;2|0.75|"));
    // The PSU line writes to two tables: its FPAG field goes to D00PAG, while the area and the
    // identifier go to D00PAC.
    EXPECT_EQ(valor(QStringLiteral("SELECT FPAGAMB1 FROM D00PAG")).toString(), QStringLiteral("1A"));
    // Code 999 has no breed in the catalogue; its line is stored all the same, with an empty
    // species.
    EXPECT_EQ(
        listaCompl(QStringLiteral("SELECT FSM2RAZA || '|' || FSM2ESPECI || '|' || FSM2UGMSUB || '|' || FSM2NIFSUB AS x "
                                  "FROM D00SM2 ORDER BY Id")),
        codigoRaza + QLatin1Char('|') + raza.value(0, 1).toString() +
            QStringLiteral("|1.2|44444444A;999||1.2|44444444A"));
    // The order number 2 is kept from the line although it is the only ESU line, unlike the SUB
    // and SFO rows, which the import numbers itself.
    EXPECT_EQ(listaCompl(QStringLiteral(
                  "SELECT FSM4NUMORD || '|' || FSM4ESPECI || '|' || FSM4UGMSUB || '|' || FSM4NIFSUB AS x FROM D00SM4")),
              QStringLiteral("2|03|0.75|"));
}

// The shipped breeds repeat their codes across species: a subrogated breed takes the species of the breed of its code
// whose name it carries. A name that no breed of its code has takes the first's species, and the run says so.
TEST_F(LectoresComplementos, ASubrogatedBreedTakesTheSpeciesOfTheBreedItNames)
{
    Error e;
    const RowList razas =
        datos.LeerLista(QStringLiteral("SELECT FRAZCODRAZ, FRAZNOMRAZ, FRAZCODESP FROM M00RAZ ORDER BY rowid"), e);
    ASSERT_FALSE(e);
    QList<QString> lineas;
    QStringList esperadas;
    QSet<QString> codigos;
    bool repetidos = false;
    // Numbers each line by its place in the list, from 1. The rows read back by FSM2NUMORD thus
    // come in the order in which the expected values were added, and the two lists can be compared
    // as one string.
    const auto dsu = [&](const QString& codigo, const QString& nombre) {
        lineas << descrita("DSU", kCifC,
                           Valores{{"FSM2NUMORD", int(lineas.size()) + 1},
                                   {"FSM2RAZA", codigo},
                                   {"FRAZNOMRAZ", nombre},
                                   {"FSM2UGMSUB", 1.0}} +
                               nifEn("FSM2NIFSUB", QStringLiteral("44444444A")));
    };
    // Sends every breed of the catalogue with its own name and expects its own species back. A
    // code already in the set means two breeds share it, the case where the code alone could not
    // tell the species.
    for (const QVariantList& r : razas.rows()) {
        const QString codigo = r.value(0).toString();
        repetidos = repetidos || codigos.contains(codigo);
        codigos.insert(codigo);
        dsu(codigo, r.value(1).toString());
        esperadas << codigo + QLatin1Char('|') + r.value(2).toString();
    }
    ASSERT_TRUE(repetidos);  // else the test would show nothing
    // The one line whose name matches no breed: it is expected to take 01, the species of the
    // first breed with code 002.
    dsu(QStringLiteral("002"), QStringLiteral("RAZA QUE NO ESTA"));
    esperadas << QStringLiteral("002|01");
    ASSERT_TRUE(importaCompl(lineas));
    EXPECT_EQ(listaCompl(QStringLiteral("SELECT FSM2RAZA || '|' || FSM2ESPECI AS x FROM D00SM2 ORDER BY FSM2NUMORD")),
              esperadas.join(QLatin1Char(';')));
    // The whole list of texts is compared, so the notice must come in the same message as the end
    // of the import and must name this line only. The breeds found by name add nothing to it.
    EXPECT_EQ(prompter.texts(),
              QStringList{Importar::kImportacionFinalizada +
                          QStringLiteral("\r\n\r\nRazas subrogadas cuyo nombre no figura entre las razas de su "
                                         "código; se les ha dado la especie de la primera raza del código:\r\n") +
                          kCifC + QStringLiteral(": raza 002 RAZA QUE NO ESTA, especie 01")});
    EXPECT_EQ(prompter.log.value(0).icon, Icon::Warning);
}

TEST_F(LectoresComplementos, DocumentsFormContractsAndGroups)
{
    const auto doc = [](const QVariant& grupo) {
        return descrita("DOC", kCifC,
                        Valores{{"FDECDOCPLA", true},
                                {"FDE1APATAB", grupo},
                                {"FDE1RAZTAB", QStringLiteral("APA")},
                                {"FSOLNUMSOC", 3},
                                {"FIMPMUNDEC", QStringLiteral("00001")}});
    };
    // A group of one digit, one of two digits, and none at all, which reads as 0.
    const struct {
        QVariant grupo;
        int esperado;
    } casos[] = {{7, 7}, {12, 12}, {QVariant(), 0}};
    for (const auto& c : casos) {
        // Each turn is a further import with a higher code, so the descending order picks the row
        // just written. After the loop the last case, the one without a group, has code 3.
        ASSERT_TRUE(importaCompl({doc(c.grupo)}));
        EXPECT_EQ(valor(QStringLiteral("SELECT FDE1APATAB FROM D00DE1 ORDER BY FDE1CODSOL DESC LIMIT 1")).toInt(),
                  c.esperado);
    }
    // FDE1CIFOPC and FDE1ENTTAB are not set in the line: the first is expected empty rather than
    // null, the second 0. FIMPMUNDEC is text and keeps its leading zeros.
    EXPECT_EQ(listaCompl(QStringLiteral(
                  "SELECT FDECDOCPLA || '|' || FDE1RAZTAB || '|' || ifnull(FDE1CIFOPC, 'null') || '|' || "
                  "FDE1ENTTAB || '|' || FIMPMUNDEC AS x FROM D00DEC JOIN D00DE1 ON FDE1CODSOL = FDECCODSOL "
                  "JOIN D00IMP ON FIMPCODSOL = FDECCODSOL WHERE FDECCODSOL = 3")),
              QStringLiteral("1|APA||0|00001"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FSOLNUMSOC FROM D00SOL")).toInt(), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT FIMPNDOC FROM D00IMP WHERE FIMPCODSOL = 3")).toInt(), 1);

    ASSERT_TRUE(importaCompl({
        descrita("CTR", kCifC, {{"FCTRNUMORD", 1}, {"FCTRNUMREG", QStringLiteral("R-1")}, {"FCTRKILOS", 1500}}),
        descrita("DAP", kCifC,
                 Valores{{"FDAPRAZSOC", QStringLiteral("API OLIVAR")}, {"FDAPTIPO", QStringLiteral("3")}} +
                     nifEn("FDAPCIFAPI", QStringLiteral("F03555555"), 2)),
        descrita("CLC", kCifC, {{"FCLCNUMIMP", 9}, {"FCLCNUMPA", 12}, {"FCLCMARCA", QStringLiteral("S")}}),
    }));
    // The product code 083 is not among the values given to the line. An absent date is stored as
    // null, and the register number "R-1" keeps the padding of its field, 20 characters in all.
    EXPECT_EQ(listaCompl(
                  QStringLiteral("SELECT FCTRCODPRD || '|' || ifnull(FCTRFECREG, 'null') || '|' || FCTRKILOS || '|' || "
                                 "length(FCTRNUMREG) AS x FROM D00CTR")),
              QStringLiteral("083|null|1500|20"));
    // The name keeps its blanks up to 40 characters, unlike the allegation text of the first test,
    // which loses them.
    EXPECT_EQ(listaCompl(QStringLiteral("SELECT FDAPCIFAPI || '|' || FDAPRAZSOC || '|' || FDAPTIPO AS x FROM D00DAP")),
              QStringLiteral("F03555555|") + QStringLiteral("API OLIVAR").leftJustified(40) + QStringLiteral("|3"));
    EXPECT_EQ(listaCompl(QStringLiteral("SELECT FCLCNUMIMP || '|' || FCLCNUMPA || '|' || FCLCMARCA AS x FROM D00CLC")),
              QStringLiteral("9|12|S"));
}

TEST_F(LectoresComplementos, CheckingListsOfDocuments)
{
    // The ordinary list: "S" and "N" give a row each, blanks none; a document the application has stays as it is.
    QString marcas(53, QLatin1Char(' '));
    // Position k of the marks belongs to the document in place k of the ordinary list, counting
    // from 0, so position 52 is the last of the 53.
    marcas[0] = QLatin1Char('S');
    marcas[2] = QLatin1Char('N');
    marcas[52] = QLatin1Char('S');
    QString otra(53, QLatin1Char(' '));
    // The second line says "N" for the first document, which already has an "S", and adds an "S"
    // for the second document, which had no row yet.
    otra[0] = QLatin1Char('N');
    otra[1] = QLatin1Char('S');
    // Must run before the import: with document 4 placed first by FLCOORDCAL, the "N" of the SLC
    // line is expected as the row "4|0". The blank SLS line gives none.
    t.exec(QStringLiteral("UPDATE M00LCO SET FLCOORDCAL = 1 WHERE FLCOCODIGO = 4"));
    const QString slc = con(descrita("SLC", kCifC, {}), 32, QStringLiteral("N"));
    ASSERT_TRUE(importaCompl({descrita("LCO", kCifC, {{"Marcas", marcas}}), descrita("LCO", kCifC, {{"Marcas", otra}}),
                              slc, descrita("SLS", kCifC, {})}));
    Error e;
    const RowList lista = datos.LeerLista(
        QStringLiteral("SELECT FLCOCODIGO FROM M00LCO WHERE FLCOORDLCO > 0 ORDER BY FLCOORDLCO, FLCOCODIGO"), e);
    // The list must have as many documents as the string has marks, or codigo(52) below would not
    // name the last one.
    ASSERT_EQ(lista.rowCount(), 53);
    const auto codigo = [&](int k) { return lista.value(k, 0).toString(); };
    // Document 0 stays at 1 despite the later "N", 1 comes from the second line, 2 is the "N"
    // stored as 0, and 52 closes the list.
    QStringList esperado{codigo(0) + QStringLiteral("|1"), codigo(1) + QStringLiteral("|1"),
                         codigo(2) + QStringLiteral("|0"), QStringLiteral("4|0"), codigo(52) + QStringLiteral("|1")};
    // Document 4 may itself be one of the four taken from the ordinary list; an equal entry then
    // counts once, as there is one row per document.
    esperado.removeDuplicates();
    // The query orders by document code, so the expected entries are sorted by the number before
    // the bar; as text, "10" would come before "4".
    std::sort(esperado.begin(), esperado.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('|'), 0, 0).toInt() < b.section(QLatin1Char('|'), 0, 0).toInt();
    });
    EXPECT_EQ(listaCompl(QStringLiteral("SELECT FDLCCODDOC || '|' || FDLCMARCA AS x FROM D00DLC ORDER BY FDLCCODDOC")),
              esperado.join(QLatin1Char(';')));
}

TEST_F(LectoresComplementos, AdministrativeChecksAndContactData)
{
    // The applicant exists beforehand with other contact data, so the values read later show a
    // replacement and not a first entry.
    solicitante(kCifC, {{"FSOLEMAIL", QStringLiteral("a@b.es")}, {"FSOLMOVIL", QStringLiteral("600000000")}});
    ASSERT_TRUE(importaCompl({
        descrita("ADI", kCifC,
                 {{"FADIFREPOK", true},
                  {"FADIFECADU", QDate(2020, 7, 15)},
                  {"FADIFECCON", QDate(2013, 5, 2)},
                  {"FADIANO1", QStringLiteral("2012")}}),
        descrita("AED", kCifC,
                 {{"FSOLEMAIL", QStringLiteral("nuevo@correo.es")}, {"FSOLMOVIL", QStringLiteral("611222333")}}),
    }));
    // A flag missing from the line is stored as 0 and a missing date as null.
    EXPECT_EQ(listaCompl(QStringLiteral(
                  "SELECT FADIFREPOK || '|' || FADIDOCREP || '|' || FADIFECADU || '|' || FADIFECCON || '|' || "
                  "ifnull(FADIFERENO, 'null') || '|' || FADIANO1 AS x FROM D00ADI")),
              QStringLiteral("1|0|2020-07-15|2013-05-02|null|2012"));
    // Upper-cased, as every line after a block's first.
    EXPECT_EQ(listaCompl(QStringLiteral("SELECT FSOLEMAIL || '|' || FSOLMOVIL AS x FROM D00SOL")),
              QStringLiteral("NUEVO@CORREO.ES|611222333"));
    // An AED line with blank fields clears both values to empty strings instead of keeping the old
    // ones. The lone bar also shows that the second import left a single applicant row.
    ASSERT_TRUE(importaCompl({descrita("AED", kCifC, {})}));
    EXPECT_EQ(listaCompl(QStringLiteral("SELECT FSOLEMAIL || '|' || FSOLMOVIL AS x FROM D00SOL")), QStringLiteral("|"));
}
