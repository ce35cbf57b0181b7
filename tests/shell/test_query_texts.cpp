// Results of catalogue texts over small fixtures: the per-user views and the texts that were mended.
#include <QVariantMap>
#include <gtest/gtest.h>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/sqlite.h"
#include "support/test_db.h"

namespace {
const QString kUser = QStringLiteral("0001");
// The applicant shared by nearly all fixture rows; a test that filters by applicant also writes it
// as the CIFNIF parameter.
const QString kCif = QStringLiteral("11111111H");

// Inserts a row with the given columns; tables with an Id column get a fresh one.
void insert(TestDb& t, const QString& table, QVariantMap values)
{
    // Static, so the ids go on rising from one test to the next in the same process. It is raised
    // before use: the first id given is 900000000100, the second 900000000200.
    static qint64 nextId = 900000000000;
    if (!values.contains(QStringLiteral("Id")) && t.db().columns(table).contains(QStringLiteral("Id")))
        values.insert(QStringLiteral("Id"), nextId += 100);
    // Counted after the Id has been added, otherwise there would be one mark too few. keys() and
    // values() both follow key order, which pairs each mark with its column. Only the values are
    // bound; table and column names go into the SQL as they are.
    QStringList marks(values.size(), QStringLiteral("?"));
    t.exec(QStringLiteral("INSERT INTO ") + table + QLatin1Char('(') + values.keys().join(QLatin1Char(',')) +
               QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
           values.values());
}

// Opens a second connection to the file behind t, so the data object and t share rows through the
// file and not through a handle. A failed open is recorded as a test failure, but the object is
// still returned.
std::unique_ptr<cClaseDatosADO> datosOf(TestDb& t)
{
    auto d = std::make_unique<cClaseDatosADO>();
    SqliteDatabase db;
    const Error e = db.open(t.path());
    EXPECT_FALSE(e) << e.description.toStdString();
    // The connection is handed over to the data object; db must not be used after this.
    d->Conexion(std::move(db));
    d->Usuario(kUser);
    return d;
}

// Writes parameters for kUser through a data object that lives only for this call. Parameters not
// in the list keep their earlier values, which the ear tag test relies on. The assertion leaves
// this helper only, not the test that called it.
void params(TestDb& t, const TabParams::Parameters& list)
{
    const Error e = Funciones::GuardaParametros(*datosOf(t), list);
    ASSERT_FALSE(e) << e.description.toStdString();
}

// The rows of a named query as column -> value maps.
QList<QVariantMap> rows(TestDb& t, const QString& queryName)
{
    // DameConsulta needs a variable it can change, so the constant name is copied.
    QString name = queryName;
    const QString sql = Funciones::DameConsulta(name, kUser);
    EXPECT_FALSE(sql.isEmpty()) << queryName.toStdString();
    Error e;
    SqliteStatement st = t.db().prepare(sql, &e);
    EXPECT_FALSE(e) << queryName.toStdString() << ": " << e.description.toStdString();
    QList<QVariantMap> out;
    // The validity check covers a text that failed to prepare: the failure has been recorded above
    // and the result is an empty list.
    while (st.isValid() && st.step() == 100 /* SQLITE_ROW */) {
        QVariantMap row;
        // Keyed by column name, so of two result columns with the same name the later one stays.
        for (int i = 0; i < st.columnCount(); ++i) row.insert(st.columnName(i), st.column(i));
        out << row;
    }
    return out;
}

// Puts one column of all rows into a single text in row order, so one comparison checks values,
// order and number of rows: two rows give "1,2". A column that does not exist gives empty parts,
// and no rows give an empty text.
QString column(const QList<QVariantMap>& list, const QString& name)
{
    QStringList out;
    for (const QVariantMap& r : list) out << r.value(name).toString();
    return out.join(QLatin1Char(','));
}

// All enclosures lie in the same municipality, polygon and parcel; recinto alone tells them apart
// and also serves as the order number.
void enclosure(TestDb& t, int recinto, const QString& uso, double supcat)
{
    insert(t, QStringLiteral("D00PCA"),
           {{"FPCACIFNIF", kCif},
            {"FPCANUMORD", recinto},
            {"FPCACODPRV", "98"},
            {"FPCACODMUN", "998"},
            {"FPCAPOLIGO", 1},
            {"FPCAPARCE", 1},
            {"FPCARECINT", recinto},
            {"FPCASUPCAT", supcat},
            {"FPCACODUSO", uso}});
}

// The location columns repeat the constants of enclosure(), so a line belongs to the enclosure
// with the same recinto. numPa is the declared parcel and numPac the line within it, which doubles
// as the order number.
void line(TestDb& t, int numPa, int numPac, int recinto, double supsem)
{
    insert(t, QStringLiteral("D00PAC"),
           {{"FPACCIFNIF", kCif},
            {"FPACCODSOL", 1},
            {"FPACNUMIMP", 1},
            {"FPACNUMPA", numPa},
            {"FPACNUMPAC", numPac},
            {"FPACNUMORD", numPac},
            {"FPACCODPRV", "98"},
            {"FPACCODMUN", "998"},
            {"FPACPOLIGO", 1},
            {"FPACPARCE", 1},
            {"FPACRECINT", recinto},
            {"FPACSUPSEM", supsem}});
}

// The codes must agree with each other and with the 98 and 998 used by enclosure() and line(), or
// joins on the place find no row.
void municipality(TestDb& t)
{
    insert(t, QStringLiteral("M00COM"), {{"FCOMCODPRV", "98"}, {"FCOMCODCOM", "98"}, {"FCOMNOMBRE", "Comarca"}});
    insert(t, QStringLiteral("M00MUN"),
           {{"FMUNCODPRV", "98"},
            {"FMUNCODMUN", "998"},
            {"FMUNCATAST", "998"},
            {"FMUNCODCOM", "98"},
            {"FMUNNOMBRE", "Villa"}});
}
}  // namespace

TEST(QueryTexts, FreeAreaCountsAnOliveGroveEnclosureTwice)
{
    TestDb t;
    municipality(t);
    enclosure(t, 1, QStringLiteral("OC"), 1.5);
    enclosure(t, 2, QStringLiteral("TA"), 1.5);
    line(t, 1, 1, 1, 0.4);
    line(t, 1, 2, 2, 0.4);
    params(t, {{"CIFNIF", kCif}, {"Solicitud", 1}, {"Impreso", 1}, {"PA", 1}, {"TODAS", 1}, {"QUITARCOMPLETAS", 0}});
    const QList<QVariantMap> r = rows(t, QStringLiteral("[Parcelas agricolas catastrales]"));
    EXPECT_EQ(column(r, QStringLiteral("Recinto")).toStdString(), "1,2");
    // Both enclosures measure 1.5 and have 0.4 used. The olive grove counts double before the used
    // area is taken off, 2 x 1.5 - 0.4 = 2.6; the other gives 1.5 - 0.4 = 1.1.
    EXPECT_EQ(column(r, QStringLiteral("Superficie libre")).toStdString(), "2.6,1.1");
    EXPECT_EQ(column(r, QStringLiteral("Superficie usada")).toStdString(), "0.4,0.4");

    // The same rows through the array loader, field by row.
    Funciones::RowArray array;
    // Given without brackets here; the loader takes the name in either form.
    QString name = QStringLiteral("Parcelas agricolas catastrales");
    ASSERT_FALSE(Funciones::CargaDatosArray(*datosOf(t), name, array));
    ASSERT_FALSE(array.isEmpty());
    // The first index is the field and the second the row, so array[6] holds one column for both
    // rows. The fixed positions 6 and 9 also pin the column order of the query.
    EXPECT_EQ(array[6], (QVariantList{1, 2}));      // Recinto
    EXPECT_EQ(array[9], (QVariantList{2.6, 1.1}));  // Superficie libre
}

TEST(QueryTexts, ReadyToPrintCounterCountsStateOneOnly)
{
    TestDb t;
    for (int state = 0; state <= 4; ++state) {
        // The application number is state + 1 in both tables, which ties each application to its
        // state. Both kinds of request are set, so the PAC and AMB counters see the same five
        // applications.
        insert(t, QStringLiteral("D00DEC"),
               {{"FDECCIFNIF", kCif}, {"FDECCODSOL", state + 1}, {"FDECSOLPAC", 1}, {"FDECSOLAMB", 1}});
        insert(t, QStringLiteral("D00DE2"), {{"FDE2CIFNIF", kCif}, {"FDE2CODSOL", state + 1}, {"FDE2ESTPAC", state}});
    }
    // Each state from 0 to 4 occurs once, so a count equals the number of states the query
    // accepts: one for most counters, two for the remesadas.
    const char* counters[][2] = {
        {"[Numero de solicitudes listas]", "1"},        {"[Numero de solicitudes listas PAC]", "1"},
        {"[Numero de solicitudes listas AMB]", "1"},    {"[Numero de solicitudes abiertas]", "1"},
        {"[Numero de solicitudes cerradas]", "1"},      {"[Numero de solicitudes remesadas]", "2"},
        {"[Numero de solicitudes remesadas PAC]", "2"},
    };
    for (const auto& c : counters)
        EXPECT_EQ(column(rows(t, QString::fromUtf8(c[0])), QStringLiteral("Expr1")).toStdString(), c[1]) << c[0];
}

TEST(QueryTexts, OfficeAmountsCountEachApplicantOnceWithItsLatestApplication)
{
    TestDb t;
    insert(t, QStringLiteral("M00BAN"), {{"FBANCODIGO", "9998"}, {"FBANNOMBRE", "Banco de prueba"}});
    insert(t, QStringLiteral("D00SOL"), {{"FSOLCIFNIF", kCif}});
    // FBSOCODBAN ties the applicant to the bank inserted above.
    insert(t, QStringLiteral("D00BSO"), {{"FBSOCIFNIF", kCif}, {"FBSOCODBAN", "9998"}, {"FBSOCODSUC", "0001"}});
    for (int sol = 1; sol <= 2; ++sol) {
        insert(t, QStringLiteral("D00DEC"), {{"FDECCIFNIF", kCif}, {"FDECCODSOL", sol}});
        insert(t, QStringLiteral("D00DE1"),
               {{"FDE1CIFNIF", kCif}, {"FDE1CODSOL", sol}, {"FDE1SUPERFI", 1}, {"FDE1GANADE", 0}});
        // The amounts grow with the application number, 100 then 200 and 10 then 20, so the
        // outcome shows which were taken: a sum would give 300 and 30, the older application 100
        // and 10.
        insert(t, QStringLiteral("D00DE3"),
               {{"FDE3CIFNIF", kCif}, {"FDE3CODSOL", sol}, {"FDE3IMPORT", 100.0 * sol}, {"FDE3IMPSUP", 10.0 * sol}});
    }
    const QList<QVariantMap> r = rows(t, QStringLiteral("[Listado de importes por oficina]"));
    // Must hold before r[0] is read.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value(QStringLiteral("Numero solicitantes")).toInt(), 1);
    EXPECT_DOUBLE_EQ(r[0].value(QStringLiteral("Importe total")).toDouble(), 200.0);
    EXPECT_DOUBLE_EQ(r[0].value(QStringLiteral("Importe superficies")).toDouble(), 20.0);
}

TEST(QueryTexts, SheetsByStateFollowTheChosenStateWord)
{
    TestDb t;
    insert(t, QStringLiteral("D00SOL"), {{"FSOLCIFNIF", kCif}, {"FSOLAPELL1", "Pérez"}, {"FSOLNOMBRE", "Ana"}});
    insert(t, QStringLiteral("D00FIC"), {{"FFICCIFNIF", kCif}, {"FFICNUMERO", 1}, {"FFICESTADO", 0}});
    insert(t, QStringLiteral("D00FIC"), {{"FFICCIFNIF", kCif}, {"FFICNUMERO", 2}, {"FFICESTADO", 2}});
    params(t, {{"Estado", "CERRADA"}});
    QList<QVariantMap> r = rows(t, QStringLiteral("[Consulta Estado Fichas]"));
    // The parameter is a word while the table stores a number: CERRADA picks the sheet with state
    // 2, and the query turns that number back into the word.
    EXPECT_EQ(column(r, QStringLiteral("Ficha")).toStdString(), "2");
    EXPECT_EQ(column(r, QStringLiteral("ESTADO")).toStdString(), "CERRADA");
    // Replaces the word written before. Neither state 0 nor state 2 answers to it, so no sheet is
    // left.
    params(t, {{"Estado", "REMESADA"}});
    EXPECT_TRUE(rows(t, QStringLiteral("[Consulta Estado Fichas]")).isEmpty());
}

TEST(QueryTexts, ModificationSummaryAddsDryAndIrrigatedAreas)
{
    TestDb t;
    insert(t, QStringLiteral("D00ASR"),
           {{"FASRCIFNIF", kCif},
            {"FASRCODSOL", 1},
            {"FASRRPUSEC", 1.5},
            {"FASRRPUREG", 2.25},
            {"FASRCASSEC", 0.5},
            {"FASRCASREG", 0.0}});
    params(t, {{"CIFNIF", kCif}, {"Solicitud", 1}});
    const QList<QVariantMap> r = rows(t, QStringLiteral("[Consulta Linea MOD-RAS]"));
    ASSERT_EQ(r.size(), 1);
    // 1.5 + 2.25 = 3.75 for the first pair, and 0.5 + 0.0 = 0.5 for the second.
    EXPECT_DOUBLE_EQ(r[0].value(QStringLiteral("RPU")).toDouble(), 3.75);
    EXPECT_DOUBLE_EQ(r[0].value(QStringLiteral("CAS")).toDouble(), 0.5);
    // The plain comparison works because 1.5, 2.25 and their sum have exact binary forms.
    EXPECT_EQ(rows(t, QStringLiteral("[Consulta Linea RAS]"))[0].value(QStringLiteral("RPU")).toDouble(), 3.75);
}

TEST(QueryTexts, ModifiedParcelsKeepOneRowPerEnclosureLine)
{
    TestDb t;
    municipality(t);
    // Added only when absent, since a second province row with the same code could double the
    // joined lines.
    if (!t.scalar(QStringLiteral("SELECT count(*) FROM M00PRV WHERE FPRVCODPRV='98'")).toInt())
        insert(t, QStringLiteral("M00PRV"), {{"FPRVCODPRV", "98"}, {"FPRVNOMBRE", "Prueba"}});
    insert(t, QStringLiteral("M00PRD"), {{"FPRDCODIGO", "998"}, {"FPRDNOMBRE", "Cultivo"}});
    // The variety code "..." is a real key here and has to equal FPAGCODVAR in the parcels below.
    insert(t, QStringLiteral("M00VAR"), {{"FVARCODPRD", "998"}, {"FVARCODIGO", "..."}, {"FVARNOMBRE", "Sin variedad"}});
    insert(t, QStringLiteral("D00DE1"), {{"FDE1CIFNIF", kCif}, {"FDE1CODSOL", 1}});
    enclosure(t, 1, QStringLiteral("TA"), 1.5);
    enclosure(t, 2, QStringLiteral("TA"), 1.5);
    // Parcel 1 added by the modification with two lines; parcel 2 untouched.
    for (int pa = 1; pa <= 2; ++pa) {
        // The two parcels differ only in their numbers and in FPAGALTMOD, which is 1 for parcel 1
        // and 0 for parcel 2, so that mark decides which one is listed.
        insert(t, QStringLiteral("D00PAG"),
               {{"FPAGCIFNIF", kCif},
                {"FPAGCODSOL", 1},
                {"FPAGNUMIMP", 1},
                {"FPAGNUMPA", pa},
                {"FPAGCODPRD", "998"},
                {"FPAGCODVAR", "..."},
                {"FPAGIMPORI", 1},
                {"FPAGPAORI", pa},
                {"FPAGALTMOD", pa == 1 ? 1 : 0},
                {"FPAGMODIFI", 0}});
    }
    line(t, 1, 1, 1, 0.4);
    line(t, 1, 2, 2, 0.3);
    // Parcel 2 lies on enclosure 1 as well, so its line would show up if the query chose by place
    // and not by parcel.
    line(t, 2, 1, 1, 0.2);
    // Two history rows for the original parcel must not double the lines.
    for (int i = 0; i < 2; ++i)
        insert(t, QStringLiteral("D00HPA"),
               {{"FHPACIFNIF", kCif}, {"FHPACODSOL", 1}, {"FHPANUMIMP", 1}, {"FHPANUMPA", 1}});
    params(t, {{"CIFNIF", kCif}, {"Solicitud", 1}});
    const QList<QVariantMap> r = rows(t, QStringLiteral("[Consulta Linea MOD (Final)]"));
    EXPECT_EQ(column(r, QStringLiteral("FPAGNUMPA")).toStdString(), "1,1");
    EXPECT_EQ(column(r, QStringLiteral("FPACNUMPAC")).toStdString(), "1,2");
    EXPECT_EQ(column(r, QStringLiteral("FMUNNOMBRE")).toStdString(), "Villa,Villa");
}

TEST(QueryTexts, EarTagsForANewNoticeLeaveOutThoseAlreadyDeregistered)
{
    TestDb t;
    const char* tags[][2] = {{"ES0001", "V"}, {"ES0002", "N"}, {"ES0003", "T"}};
    int order = 0;
    for (const auto& tag : tags) {
        insert(t, QStringLiteral("D00CRO"),
               {{"FCROCIFNIF", kCif}, {"FCRONUMORD", ++order}, {"FCRONUMIDE", tag[0]}, {"FCROTIPO", tag[1]}});
    }
    // The same tag stands on two notices, which later shows whether a tag is repeated once per
    // notice.
    for (int notice : {5, 6}) {
        insert(t, QStringLiteral("D00BAC"),
               {{"FBACCIFNIF", kCif}, {"FBACNUMCOM", notice}, {"FBACNUMORD", 1}, {"FBACNUMBAJ", "ES0001"}});
    }
    params(t, {{"CIFNIF", kCif}, {"Comunicacion", 0}});
    QList<QVariantMap> r = rows(t, QStringLiteral("[Crotales para Bajas]"));
    // With notice 0, ES0001 drops out because notices 5 and 6 already hold it. ES0003, of type T,
    // is missing here and in the next list too.
    EXPECT_EQ(column(r, QStringLiteral("FCRONUMIDE")).toStdString(), "ES0002");
    EXPECT_EQ(column(r, QStringLiteral("Expr2")).toStdString(), "0");
    // Only the notice changes; CIFNIF keeps the value written above.
    params(t, {{"Comunicacion", 5}});
    r = rows(t, QStringLiteral("[Crotales para Bajas]"));
    // ES0001 is on notice 5 itself and so is offered again when that notice is open, though notice
    // 6 also has it. It comes once, not once per notice.
    EXPECT_EQ(column(r, QStringLiteral("FCRONUMIDE")).toStdString(), "ES0001,ES0002");
    EXPECT_EQ(column(r, QStringLiteral("FCRONUMORD")).toStdString(), "1,2");
}

TEST(QueryTexts, OliveSketchRowsOfDeclaredParcels)
{
    TestDb t;
    insert(t, QStringLiteral("D00PAG"), {{"FPAGCIFNIF", kCif}, {"FPAGCODSOL", 1}, {"FPAGNUMIMP", 1}, {"FPAGNUMPA", 3}});
    const double xs[] = {700000.5, 700001.25, 1.0};
    const int parcels[] = {3, 3, 4};  // parcel 4 is not declared
    for (int i = 0; i < 3; ++i) {
        insert(t, QStringLiteral("D00CRS"),
               {{"FCRSCIFNIF", kCif},
                {"FCRSCODSOL", 1},
                {"FCRSNUMIMP", 1},
                {"FCRSNUMPA", parcels[i]},
                {"FCRSCODPRV", "98"},
                {"FCRSCODMUN", "998"},
                {"FCRSPOLIGO", 1},
                {"FCRSPARCE", 1},
                {"FCRSRECINT", 1},
                {"FCRSTIPOLI", "A"},
                {"FCRSUTM_X", xs[i]},
                {"FCRSUTM_Y", 4000000.0}});
    }
    params(t, {{"CIFNIF", kCif}, {"SOLICITUD", 1}});
    const QList<QVariantMap> r = rows(t, QStringLiteral("[Consulta Linea CRS]"));
    // The fractions must come through unrounded, and the 1.0 of parcel 4 must not appear.
    EXPECT_EQ(column(r, QStringLiteral("FCRSUTM_X")).toStdString(), "700000.5,700001.25");
}

TEST(QueryTexts, SheetLandUseRowsJoinCurrentAndProposedData)
{
    TestDb t;
    insert(t, QStringLiteral("M00PRD"), {{"FPRDCODIGO", "998"}, {"FPRDNOMBRE", "Cultivo A"}});
    insert(t, QStringLiteral("M00PRD"), {{"FPRDCODIGO", "997"}, {"FPRDNOMBRE", "Cultivo B"}});
    insert(t, QStringLiteral("D00FIA"),
           {{"FFIACIFNIF", kCif},
            {"FFIANUMERO", 3},
            {"FFIANUMVAL", 1},
            {"FFIANUMDIA", 10},
            {"FFIAINCIDE", 204},
            {"FFIACODPRD", "998"},
            {"FFIACODVAR", "..."}});
    for (int orden = 1; orden <= 2; ++orden) {
        // Both proposals carry the sheet, 1 and 10 of the current row, so that single row has to
        // appear twice, once for each FFIPORDEN.
        insert(t, QStringLiteral("D00FIP"),
               {{"FFIPCIFNIF", kCif},
                {"FFIPNUMERO", 3},
                {"FFIPNUMVAL", 1},
                {"FFIPNUMDIA", 10},
                {"FFIPORDEN", orden},
                {"FFIPCODPRD", "997"},
                {"FFIPCODVAR", "..."}});
    }
    // A proposal of another sheet.
    insert(t, QStringLiteral("D00FIP"),
           {{"FFIPCIFNIF", kCif}, {"FFIPNUMERO", 4}, {"FFIPNUMVAL", 1}, {"FFIPNUMDIA", 10}, {"FFIPORDEN", 1}});
    params(t, {{"CIFNIF", kCif}, {"NumFic", 3}});
    const QList<QVariantMap> r = rows(t, QStringLiteral("[Consulta Linea USO]"));
    EXPECT_EQ(column(r, QStringLiteral("FFIPORDEN")).toStdString(), "1,2");
    // Two lookups in the same crop table: CULTIVOA names the current code 998, FPRDNOMBRE the
    // proposed code 997. Mixing them up would swap the two names.
    EXPECT_EQ(column(r, QStringLiteral("CULTIVOA")).toStdString(), "Cultivo A,Cultivo A");
    EXPECT_EQ(column(r, QStringLiteral("FPRDNOMBRE")).toStdString(), "Cultivo B,Cultivo B");
    EXPECT_EQ(column(r, QStringLiteral("FFIAINCIDE")).toStdString(), "204,204");
}

TEST(QueryTexts, ApplicantNamesSkipMissingParts)
{
    TestDb t;
    // An applicant with only the first name part, as a company has; the absent parts must neither
    // empty the whole name nor leave blanks behind.
    insert(t, QStringLiteral("D00SOL"),
           {{"FSOLCIFNIF", "A11111111"}, {"FSOLAPELL1", "Cereales del Norte SA"}, {"FSOLNUMEXP", "1"}});
    // The first part ends in a blank, which must not lead to two blanks in the joined name.
    insert(t, QStringLiteral("D00SOL"),
           {{"FSOLCIFNIF", kCif},
            {"FSOLAPELL1", "Pérez "},
            {"FSOLAPELL2", "Gil"},
            {"FSOLNOMBRE", "Ana"},
            {"FSOLNUMEXP", "2"}});
    // The file numbers 1 and 2 give the order of this list.
    EXPECT_EQ(column(rows(t, QStringLiteral("[Listado de Solicitantes por numero de expediente PAC]")),
                     QStringLiteral("Nombre"))
                  .toStdString(),
              "Cereales del Norte SA,Pérez Gil Ana");
    // Neither applicant was given a row in D00DEC, so both belong in this list.
    EXPECT_EQ(column(rows(t, QStringLiteral("[Solicitantes sin solicitud]")), QStringLiteral("Nombre")).toStdString(),
              "Cereales del Norte SA,Pérez Gil Ana");
}

// The data object runs catalogue texts for its own user, with the parameters its ParamQuery wrote.
TEST(QueryTexts, DataObjectRunsNamedQueriesOverItsUsersParameters)
{
    TestDb t;
    // User 0042 needs a parameter table of its own before ParamQuery can write to it.
    ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0042")));
    insert(t, QStringLiteral("D00BAC"),
           {{"FBACCIFNIF", kCif}, {"FBACNUMCOM", 5}, {"FBACNUMORD", 1}, {"FBACNUMBAJ", "ES0001"}});
    auto datos = datosOf(t);
    // datosOf() sets user 0001; from here on parameters and queries go to 0042.
    datos->Usuario(QStringLiteral("0042"));
    datos->ParamQuery(QStringLiteral("[CIFNIF]"), kCif);
    datos->ParamQuery(QStringLiteral("[Comunicacion]"), 5);
    const std::optional<RowList> list = datos->EjecutaQuery(QStringLiteral("[Crotales en Bajas]"));
    // Checked first because list is dereferenced below, and without a value that is undefined.
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->value(QStringLiteral("FBACNUMBAJ")).toString().toStdString(), "ES0001");
    // User 0001's parameters were never written: his row finds nothing.
    datos->Usuario(kUser);
    // Same object, connection and query name; only the user differs, so the row found before
    // proves that parameters are read per user. No match is an empty list and not a missing one.
    EXPECT_EQ(datos->EjecutaQuery(QStringLiteral("[Crotales en Bajas]"))->rowCount(), 0);
}
