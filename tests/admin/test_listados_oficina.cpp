// The office listings over a small office: the page dump of each, its groups and totals.
#include <QDir>
#include <QSet>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <map>

#include "admin/listados_oficina.h"
#include "admin_fixture.h"
#include "consultas_oficina.h"
#include "shell/report/report_export.h"
#include "shell/report/report_render.h"

namespace {

// Builds small offices row by row and reads a listing back as plain lines. The builders write just
// the columns these listings need, and each office is made so that the rows to be left out would
// visibly change the result if they slipped in.
class ListadosOficina : public Oficina {
protected:
    void SetUp() override
    {
        // The base goes first, since it opens the database that the deletes below work on.
        Oficina::SetUp();
        // These master tables come filled by the fixture, with codes that the offices reuse, such
        // as province 03. Left there, those rows would join with the applications too and change
        // names and totals.
        for (const char* tabla : {"M00MUN", "M00PRV", "M00PRD", "M00BAN"})
            t.exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
    }

    // Inserts one row from column and value pairs. The map arrives by value, so the Id added here
    // does not reach the caller. Table and column names go into the statement as they stand and
    // must be plain identifiers; the values are bound.
    void fila(const QString& tabla, QVariantMap valores)
    {
        // Only a table that has an Id column gets one, and an Id given by the caller would be
        // replaced.
        if (t.db().columns(tabla).contains(QStringLiteral("Id"))) valores.insert(QStringLiteral("Id"), ++id_);
        // A QVariantMap keeps its keys sorted, and keys() and values() run in the same order, so
        // the n-th question mark receives the value of the n-th column named.
        t.exec(QStringLiteral("INSERT INTO ") + tabla + QLatin1Char('(') + valores.keys().join(QLatin1Char(',')) +
                   QStringLiteral(") VALUES (") +
                   QStringList(valores.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'),
               valores.values());
    }
    void solicitante(const char* cif, const char* apellido1, const char* nombre)
    {
        // The second surname stays empty, which is why the listings show two blanks between
        // surname and name, as in "ALBA  ANA".
        fila(QStringLiteral("D00SOL"), {{"FSOLCIFNIF", cif},
                                        {"FSOLAPELL1", QString::fromUtf8(apellido1)},
                                        {"FSOLAPELL2", ""},
                                        {"FSOLNOMBRE", QString::fromUtf8(nombre)},
                                        {"FSOLCODENT", "E1"}});
    }
    // An application's header rows in the state and remittance given.
    void solicitud(const char* cif, int sol, int estado, int remesa, int modifi = 0, double superficie = 1,
                   double ganado = 0)
    {
        // An application is spread over three tables that share the applicant's CIF and the
        // application's number. It is marked as PAC and not as AMB, hence the single X under those
        // two headings in the pending listings.
        fila(QStringLiteral("D00DEC"),
             {{"FDECCIFNIF", cif}, {"FDECCODSOL", sol}, {"FDECSOLPAC", 1}, {"FDECSOLAMB", 0}});
        // By default there is area and no livestock, which prints an X under Superficie and leaves
        // Ganadería blank. A modifi other than 0 makes the application a modification.
        fila(QStringLiteral("D00DE1"), {{"FDE1CIFNIF", cif},
                                        {"FDE1CODSOL", sol},
                                        {"FDE1SUPERFI", superficie},
                                        {"FDE1GANADE", ganado},
                                        {"FDE1CONIC", 0},
                                        {"FDE1MODIFI", modifi}});
        // The date is the same for every application, so that the closing date in the expected
        // lines is known: 4/5/2013 3:07 PM.
        fila(QStringLiteral("D00DE2"), {{"FDE2CIFNIF", cif},
                                        {"FDE2CODSOL", sol},
                                        {"FDE2ESTPAC", estado},
                                        {"FDE2REMPAC", remesa},
                                        {"FDE2FECMOD", "2013-04-05 15:07:00"}});
    }
    // Adds one plot to an application. The defaults serve the offices where only the area matters;
    // mun is the municipality's FMUNCATAST code, not its FMUNCODMUN.
    void linea(const char* cif, int sol, int pa, double ha, const char* prv = "03", const char* mun = "101",
               const char* cultivo = "001")
    {
        // The crop goes in D00PAG and the place and sown area in D00PAC. CIF, application,
        // FPAGNUMIMP and plot number must be equal in both, for they are what ties the two halves
        // together; pa therefore has to differ within an application.
        fila(QStringLiteral("D00PAG"),
             {{"FPAGCIFNIF", cif}, {"FPAGCODSOL", sol}, {"FPAGNUMIMP", 1}, {"FPAGNUMPA", pa}, {"FPAGCODPRD", cultivo}});
        fila(QStringLiteral("D00PAC"), {{"FPACCIFNIF", cif},
                                        {"FPACCODSOL", sol},
                                        {"FPACNUMIMP", 1},
                                        {"FPACNUMPA", pa},
                                        {"FPACCODPRV", prv},
                                        {"FPACCODMUN", mun},
                                        {"FPACSUPSEM", ha}});
    }
    void remesa(int codigo, bool especial)
    {
        // Applications refer to a remittance by this code, and whether it is special decides which
        // kind of pending listing they belong to.
        fila(QStringLiteral("D00REM"), {{"FREMCODIGO", codigo}, {"FREMESPECI", especial ? 1 : 0}});
    }

    // Remitted applications about 5 ha, in latest and earlier remittances.
    void oficinaCincoHectareas()
    {
        solicitante("11111111H", "ALBA", "ANA");
        solicitante("22222222J", "BRAVO", "LUIS");
        solicitante("33333333P", "CANO", "EVA");
        // Lines whose sum of REAL areas lands a remainder above 5.
        solicitud("11111111H", 1, 3, 7);
        // The three areas make 0.03 + 4.07 + 0.90 = 5.00 on paper, though not in binary. The
        // application must still be listed, with 5,00 as its area, so the limit cannot be compared
        // with the raw sum.
        linea("11111111H", 1, 1, 0.03);
        linea("11111111H", 1, 2, 4.07);
        linea("11111111H", 1, 3, 0.90);
        // A second application in the same remittance 7, in state 4 instead of 3 and at the limit
        // exactly: both are listed, so what is latest here is the remittance and not the
        // application.
        solicitud("11111111H", 2, 4, 7);
        linea("11111111H", 2, 1, 5.00);
        solicitud("11111111H", 3, 3, 3);  // an earlier remittance, smaller
        linea("11111111H", 3, 1, 1.00);
        // One hundredth above the limit, to show that the allowance for the remainder does not let
        // a real 5.01 in.
        solicitud("22222222J", 1, 3, 5);
        linea("22222222J", 1, 1, 5.01);
        // Its 2 ha are well under the limit; only its state, 2, keeps it out.
        solicitud("33333333P", 1, 2, 6);  // left the remitted states
        linea("33333333P", 1, 1, 2.00);
    }
    // Two provinces, their municipalities and two crops; an applicant's earlier application.
    void oficinaCultivos()
    {
        fila(QStringLiteral("M00PRV"), {{"FPRVCODPRV", "03"}, {"FPRVNOMBRE", "ALTAMIRA"}});
        fila(QStringLiteral("M00PRV"), {{"FPRVCODPRV", "09"}, {"FPRVNOMBRE", "BREÑA"}});
        // Each municipality has two codes, and plots refer to it by FMUNCATAST. FMUNCODMUN 001
        // occurs in both provinces, so a join by the wrong code or without the province would give
        // wrong names.
        fila(QStringLiteral("M00MUN"),
             {{"FMUNCODPRV", "03"}, {"FMUNCODMUN", "001"}, {"FMUNCATAST", "101"}, {"FMUNNOMBRE", "ARENAL"}});
        fila(QStringLiteral("M00MUN"),
             {{"FMUNCODPRV", "03"}, {"FMUNCODMUN", "002"}, {"FMUNCATAST", "102"}, {"FMUNNOMBRE", "CASTRO"}});
        fila(QStringLiteral("M00MUN"),
             {{"FMUNCODPRV", "09"}, {"FMUNCODMUN", "001"}, {"FMUNCATAST", "201"}, {"FMUNNOMBRE", "VALDEMORA"}});
        fila(QStringLiteral("M00PRD"), {{"FPRDCODIGO", "001"}, {"FPRDNOMBRE", "TRIGO BLANDO"}});
        fila(QStringLiteral("M00PRD"), {{"FPRDCODIGO", "002"}, {"FPRDNOMBRE", "CEBADA"}});
        solicitante("11111111H", "ALBA", "ANA");
        solicitante("22222222J", "BRAVO", "LUIS");
        solicitud("11111111H", 1, 3, 1);
        linea("11111111H", 1, 1, 9.99, "03", "101", "001");  // replaced by the latest application
        // The wheat of ARENAL comes in two plots that must be added, 1.25 + 0.75 = 2.00; with the
        // 2.50 of barley in CASTRO the province makes 4.50. Counting the earlier application as
        // well would add its 9.99.
        solicitud("11111111H", 2, 3, 2);
        linea("11111111H", 2, 1, 1.25, "03", "101", "001");
        linea("11111111H", 2, 2, 2.50, "03", "102", "002");
        linea("11111111H", 2, 3, 0.75, "03", "101", "001");
        // This one is closed and in no remittance, yet its 3.00 ha count: the crops listing does
        // not ask for an application to have been sent.
        solicitud("22222222J", 1, 2, 0);
        linea("22222222J", 1, 1, 3.00, "09", "201", "002");
    }
    // Two banks, an empty bank name and branch; an applicant with three applications.
    void oficinaImportes()
    {
        // An empty bank name and an empty branch must both print as "Ninguna" instead of leaving a
        // gap in the line.
        fila(QStringLiteral("M00BAN"), {{"FBANCODIGO", "0030"}, {"FBANNOMBRE", "BANCO UNO"}});
        fila(QStringLiteral("M00BAN"), {{"FBANCODIGO", "2100"}, {"FBANNOMBRE", ""}});
        const struct {
            const char* cif;
            const char* banco;
            const char* sucursal;
        } cuentas[] = {{"11111111H", "0030", "0001"}, {"22222222J", "0030", ""}, {"33333333P", "2100", "0100"}};
        for (const auto& c : cuentas) {
            solicitante(c.cif, "X", "Y");
            fila(QStringLiteral("D00BSO"),
                 {{"FBSOCIFNIF", c.cif}, {"FBSOCODBAN", c.banco}, {"FBSOCODSUC", c.sucursal}});
        }
        // Every amount derives from base, so a line is easily worked out. The two livestock
        // amounts are halves and must be added, which makes all five partial columns equal to
        // base. The total is 6 times base and not 5, so it shows that the stored total is printed
        // and not a sum of the columns: base 10 gives five times 10,00 and then 60,00.
        auto importes = [&](const char* cif, int sol, double base) {
            fila(QStringLiteral("D00DE3"), {{"FDE3CIFNIF", cif},
                                            {"FDE3CODSOL", sol},
                                            {"FDE3IMPORT", base * 6},
                                            {"FDE3IMPSUP", base},
                                            {"FDE3IMPVCN", base / 2},
                                            {"FDE3IMPOYC", base / 2},
                                            {"FDE3IMPIC", base},
                                            {"FDE3IMPTAM", base},
                                            {"FDE3IMPRPU", base}});
        };
        // Two applications of one applicant: only the latest with area counts, once; a third without area or
        // livestock is passed over.
        solicitud("11111111H", 1, 3, 1);
        importes("11111111H", 1, 1000);
        solicitud("11111111H", 2, 3, 2);
        importes("11111111H", 2, 10);
        // State, remittance, modification, area and livestock are all 0 here. It has the highest
        // number, so its 5000 would be taken if the latest application were chosen before those
        // without area or livestock are set aside.
        solicitud("11111111H", 3, 0, 0, 0, 0, 0);
        importes("11111111H", 3, 5000);
        // No area, but livestock 4: either of the two is enough for an application to count.
        solicitud("22222222J", 1, 3, 1, 0, 0, 4);
        importes("22222222J", 1, 1234.5);
        solicitud("33333333P", 1, 2, 0);
        importes("33333333P", 1, 2);
    }
    // Closed, special and normal remittances of four applicants.
    void oficinaPendientes()
    {
        solicitante("11111111H", "ALBA", "ANA");
        solicitante("22222222J", "BRAVO", "LUIS");
        solicitante("33333333P", "CANO", "EVA");
        solicitante("44444444A", "DÍAZ", "PIO");
        // Remittance 10 is the special one and 11 a normal one with a higher code, which is what
        // makes it the later of the two.
        remesa(10, true);
        remesa(11, false);
        // Kind 1: closed applications that are not modifications.
        solicitud("11111111H", 1, 2, 0);
        // Both applications of the applicant are closed and not yet sent, and kind 1 lists both,
        // not just the latest.
        solicitud("11111111H", 2, 2, 0);
        solicitud("22222222J", 1, 2, 0, 1);  // only a closed modification
        // Kinds 2 and 3: sent incomplete in the special remittance.
        solicitud("22222222J", 2, 3, 10);
        // Listed in kind 2, but not in kind 3, because the same applicant's next application went
        // out in the normal remittance 11.
        solicitud("33333333P", 1, 4, 10);
        solicitud("33333333P", 2, 3, 11);     // later normal remittance
        solicitud("44444444A", 1, 3, 10, 1);  // a modification: neither
    }

    QStringList lineas(Report& r)
    {
        // Runs the report, so whatever the listing needs to know, such as the kind of the pending
        // one, must be set before the call.
        const ReportDocument doc = r.run();
        // With SURCANO_PDF_LISTADOS naming a folder, each listing is also written there as a PDF
        // under the report's name, to be looked at by eye. The comparison goes on as usual.
        if (!qEnvironmentVariableIsEmpty("SURCANO_PDF_LISTADOS")) {
            EXPECT_FALSE(ReportRender::writePdf(
                doc, QDir(qEnvironmentVariable("SURCANO_PDF_LISTADOS")).filePath(r.name() + QStringLiteral(".pdf"))));
        }
        // Each printed line is one entry, its controls separated by a bar. Empty lines and the
        // page number lines are dropped, so the expected texts hold only titles, headings, groups,
        // details and totals.
        QStringList out;
        for (const QString& l : ReportExport::delimitedText(doc).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (!l.contains(QStringLiteral("Página:"))) out << l;
        // The product's title line leads; the rest is the listing's own.
        if (!out.isEmpty()) out.removeFirst();
        return out;
    }
    static void iguales(const QStringList& actual, const QStringList& esperado)
    {
        // The lists are compared as one text of several lines, for which googletest shows the
        // lines that differ instead of two long lists.
        EXPECT_EQ(actual.join(QLatin1Char('\n')).toStdString(), esperado.join(QLatin1Char('\n')).toStdString());
    }

    // One counter serves all the tables, and it is raised before use: the first row gets
    // 800000001, and no two rows added through fila share an Id.
    qint64 id_ = 800000000;
};

}  // namespace

TEST_F(ListadosOficina, ApplicationsOfAtMostFiveHectaresOfTheLatestRemittance)
{
    // The same line is expected twice because the applicant has two applications of 5,00 ha in the
    // latest remittance and the listing does not print their numbers. The earlier remittance, the
    // 5.01 ha and the application in state 2 are all missing from it.
    oficinaCincoHectareas();
    rptSolicitudes5ha r(*datos);
    iguales(lineas(r), {QStringLiteral("Listado de solicitudes con superficie declarada igual o inferior a 5 ha"),
                        QStringLiteral("Listado Alfabético"),
                        QStringLiteral("CIF/NIF|Apellidos y Nombre / Razón social|Superficie declarada (ha)"),
                        QStringLiteral("11111111H|ALBA  ANA|5,00"), QStringLiteral("11111111H|ALBA  ANA|5,00")});
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ListadosOficina, CropsPerMunicipalityWithProvinceTotals)
{
    // The code before each municipality is its province followed by FMUNCATAST: 03 and 101 print
    // as 03101. The total closes each province and starts again with the next: 2,00 + 2,50 = 4,50,
    // then 3,00.
    oficinaCultivos();
    rptCultivosMunicipio r(*datos);
    iguales(lineas(r), {QStringLiteral("Utilidades"), QStringLiteral("Listado de cultivos por municipio"),
                        QStringLiteral("Provincia:|ALTAMIRA"), QStringLiteral("Municipio|Cultivo|Superficie"),
                        QStringLiteral("03101 ARENAL|001 TRIGO BLANDO|2,00"),
                        QStringLiteral("03102 CASTRO|002 CEBADA|2,50"), QStringLiteral("Total:|ALTAMIRA|4,50"),
                        QStringLiteral("Provincia:|BREÑA"), QStringLiteral("Municipio|Cultivo|Superficie"),
                        QStringLiteral("09201 VALDEMORA|002 CEBADA|3,00"), QStringLiteral("Total:|BREÑA|3,00")});
}

TEST_F(ListadosOficina, AmountsPerBranchCountEachApplicantOnceAndTotalEachBankApart)
{
    // The nameless branch comes first within its bank. Its total is 1234.5 × 6 = 7.407,00; with
    // the 60,00 of branch 0001 the bank makes 7.467,00 for 2 applicants. Bank 2100 starts from
    // zero, with 1 applicant and 12,00.
    oficinaImportes();
    rptResumenImportesOficina r(*datos);
    iguales(lineas(r),
            {QStringLiteral("Resumen de Importes Estimados por Oficina"), QStringLiteral("Entidad:|0030|BANCO UNO"),
             QStringLiteral("Sucursal|Solicitantes|Importe sup. PAC|Importe gan. PAC|Importe IC|Importe Agroamb.|"
                            "Importe RPU|Importe total"),
             QStringLiteral("Euros|Euros|Euros|Euros|Euros|Euros"),
             QStringLiteral("Ninguna|1|1.234,50|1.234,50|1.234,50|1.234,50|1.234,50|7.407,00"),
             QStringLiteral("0001|1|10,00|10,00|10,00|10,00|10,00|60,00"),
             QStringLiteral("Total entidad:|2|1.244,50|1.244,50|1.244,50|1.244,50|1.244,50|7.467,00"),
             QStringLiteral("Entidad:|2100|Ninguna"),
             QStringLiteral("Sucursal|Solicitantes|Importe sup. PAC|Importe gan. PAC|Importe IC|Importe Agroamb.|"
                            "Importe RPU|Importe total"),
             QStringLiteral("Euros|Euros|Euros|Euros|Euros|Euros"),
             QStringLiteral("0100|1|2,00|2,00|2,00|2,00|2,00|12,00"),
             QStringLiteral("Total entidad:|1|2,00|2,00|2,00|2,00|2,00|12,00")});
}

TEST_F(ListadosOficina, PendingApplicationsOfEachKindGroupedPerApplicant)
{
    // One office serves the three kinds, so each case also proves that the applications of the
    // other kinds stay out.
    oficinaPendientes();
    const struct {
        const char* tipo;
        QStringList lineas;
    } casos[] = {
        {"1",
         {QStringLiteral("Fichero de Solicitantes"),
          QStringLiteral("Listado de solicitudes pendientes de remesar por solicitante"),
          QStringLiteral("Solicitante:|11111111H|ALBA  ANA"),
          QStringLiteral("Solicitud|PAC|AMB|Superficie|Ganadería|IC|Fecha cierre"),
          QStringLiteral("1|X||X|||4/5/2013 3:07 PM"), QStringLiteral("2|X||X|||4/5/2013 3:07 PM"),
          QStringLiteral("Solicitudes pendientes:|2")}},
        {"2",
         {QStringLiteral("Fichero de Solicitantes"), QStringLiteral("Listado de solicitudes remesadas incompletas"),
          QStringLiteral("Solicitante:|22222222J|BRAVO  LUIS"),
          QStringLiteral("Solicitud|PAC|AMB|Superficie|Ganadería|IC|Fecha cierre"),
          QStringLiteral("2|X||X|||4/5/2013 3:07 PM"), QStringLiteral("Solicitudes pendientes:|1"),
          QStringLiteral("Solicitante:|33333333P|CANO  EVA"),
          QStringLiteral("Solicitud|PAC|AMB|Superficie|Ganadería|IC|Fecha cierre"),
          QStringLiteral("1|X||X|||4/5/2013 3:07 PM"), QStringLiteral("Solicitudes pendientes:|1")}},
        {"3",
         {QStringLiteral("Fichero de Solicitantes"),
          QStringLiteral("Listado de solicitudes incompletas pendientes de remesa complementaria"),
          QStringLiteral("Solicitante:|22222222J|BRAVO  LUIS"),
          QStringLiteral("Solicitud|PAC|AMB|Superficie|Ganadería|IC|Fecha cierre"),
          QStringLiteral("2|X||X|||4/5/2013 3:07 PM"), QStringLiteral("Solicitudes pendientes:|1")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        // A fresh report for each kind; LetTipo has to be set before lineas runs it, since it
        // chooses both the subtitle and the rows.
        rptPendientes r(*datos);
        r.LetTipo = QLatin1String(c.tipo);
        iguales(lineas(r), c.lineas);
    }
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST(ListadosOficinaFecha, ClosingDatePrintsMonthDayYearAndTwelveHourClock)
{
    // Month and day carry no leading zero and the seconds are dropped. The twelve-hour clock turns
    // at its two edges: 00:30 is 12:30 AM and 12:00 is 12:00 PM. An application without a date
    // gives an empty text.
    const struct {
        QVariant fecha;
        const char* texto;
    } casos[] = {
        {QStringLiteral("2013-04-05 15:07:00"), "4/5/2013 3:07 PM"},
        {QStringLiteral("2013-12-31 00:30:00"), "12/31/2013 12:30 AM"},
        {QStringLiteral("2013-01-02 12:00:00"), "1/2/2013 12:00 PM"},
        {QVariant(), ""},
    };
    for (const auto& c : casos) EXPECT_EQ(rptPendientes::FechaCierre(c.fecha).toStdString(), c.texto) << c.texto;
}

namespace {

// Each listing's small office, run through every office query: the catalogue's texts, their plain forms and the
// former texts of the rewritten ones give the same rows.
class ListadosOficinaFilas : public ListadosOficina, public ::testing::WithParamInterface<int> {
protected:
    // Runs a query given by its text and turns the rows into the same form as those of the
    // catalogue, so that the two can be compared. A failing query is noted with EXPECT, since
    // ASSERT cannot be used in a function that returns a value.
    QList<QStringList> filas(const QString& sql)
    {
        Error e;
        const RowList lista = datos->LeerLista(sql, e);
        EXPECT_FALSE(e) << e.description.toStdString();
        return ConsultasOficina::Filas(lista);
    }
    // Builds one listing's office; answers the listing's own query, which must find rows there.
    const char* montaOficina(int n)
    {
        // The numbers follow the same order as the reports chosen in the headings test and the
        // range at the end of the file; an office added here needs its place in all three.
        switch (n) {
        case 0: oficinaCincoHectareas(); return "[Listado solicitudes <=5]";
        case 1: oficinaCultivos(); return "[Listado de cultivos por municipio]";
        case 2: oficinaImportes(); return "[Listado de importes por oficina]";
        default: oficinaPendientes(); return "[Listado de solicitudes pendientes complementar]";
        }
    }
};

}  // namespace

TEST_P(ListadosOficinaFilas, CatalogueTextsSelectTheRowsOfTheirPlainAndFormerTexts)
{
    const char* propiaConsulta = montaOficina(GetParam());
    // Two empty results are equal as well, so equality alone proves little. This notes that the
    // listing's own query did find rows in the office made for it.
    bool propia = false;
    for (const ConsultasOficina::Consulta& c : ConsultasOficina::kConsultas) {
        SCOPED_TRACE(c.nombre);
        Error e;
        // The name is looked up in the catalogue, while base is the query's plain text and is run
        // directly.
        const RowList lista = datos->EjecutaQuery(QString::fromUtf8(c.nombre), e);
        ASSERT_FALSE(e) << e.description.toStdString();
        const QList<QStringList> catalogo = ConsultasOficina::Filas(lista);
        EXPECT_EQ(catalogo, filas(QString::fromUtf8(c.base)));
        // Only rewritten queries have an entry here. The loop does not stop at the first match, so
        // every former text kept under the same name is compared.
        for (const ConsultasOficina::Consulta& a : ConsultasOficina::kAnteriores) {
            if (qstrcmp(a.nombre, c.nombre) == 0) {
                EXPECT_EQ(catalogo, filas(QString::fromUtf8(a.base)));
            }
        }
        if (qstrcmp(c.nombre, propiaConsulta) == 0) propia = !catalogo.isEmpty();
    }
    EXPECT_TRUE(propia) << propiaConsulta;
    // The kinds 1 and 2 of the pending office: their rows too.
    if (GetParam() == 3) {
        // The pending office counts as its own only the query of kind 3, so the other two are
        // checked here for rows of their own.
        for (const char* n : {"[Listado de solicitudes pendientes PAC]", "[Listado de solicitudes complementarias]"})
            EXPECT_FALSE(datos->EjecutaQuery(QString::fromUtf8(n))->isEmpty()) << n;
    }
}

// Every column heading of each listing stands inside its column: each of its lines, measured in its own font, fits
// its box, its lines fit the box's height, and its text keeps clear of the next heading's.
TEST_P(ListadosOficinaFilas, EveryColumnHeadingStandsInsideItsColumn)
{
    // Only the rows matter here, so the query name it answers is not used: the listing needs
    // something to print for its headings to appear.
    montaOficina(GetParam());
    std::unique_ptr<ListingReport> r;
    // The same number must choose the report whose office was just built. The pending listing runs
    // with its kind as the constructor leaves it, because all that is measured is its headings.
    switch (GetParam()) {
    case 0: r = std::make_unique<rptSolicitudes5ha>(*datos); break;
    case 1: r = std::make_unique<rptCultivosMunicipio>(*datos); break;
    case 2: r = std::make_unique<rptResumenImportesOficina>(*datos); break;
    default: r = std::make_unique<rptPendientes>(*datos); break;
    }
    const ReportDocument doc = r->run();
    ASSERT_GE(doc.pageCount(), 1);
    // The headings: the captions of the line's fields, and the units under them.
    QSet<QString> titulos;
    // A heading is found by the name of its field: txtSuperficie would be headed by lblSuperficie.
    // A label without such a field is not measured, so a column named otherwise would go unseen.
    for (const auto& c : r->detail.controls)
        if (c->kind == ControlKind::Field && c->name.startsWith(QLatin1String("txt")))
            titulos << QStringLiteral("lbl") + c->name.mid(3);
    std::map<double, std::vector<const PageItem*>> bandas;  // by their top
    // The first page is enough, as headings repeat unchanged. The pointers kept in the bands look
    // into doc, which is constant and lives to the end of the test.
    for (const PageItem& i : doc.pages[0].items)
        if (i.kind == PageItem::Kind::Text &&
            (titulos.contains(i.name) || i.name.startsWith(QLatin1String("lblEuros"))))
            bandas[i.rect.top()].push_back(&i);
    int vistos = 0;
    for (auto& [arriba, titulosBanda] : bandas) {
        // Items come in the order they were printed, which need not be from left to right; the gap
        // check below compares each heading with the one before it and needs them sorted.
        std::sort(titulosBanda.begin(), titulosBanda.end(),
                  [](const PageItem* a, const PageItem* b) { return a->rect.left() < b->rect.left(); });
        // So far to the left that the first heading of a band always has room before it.
        double derechaAnterior = -1e9;
        QString anterior;
        for (const PageItem* i : titulosBanda) {
            SCOPED_TRACE(i->text.toStdString());
            const ItemStyle& s = doc.styles[size_t(i->style)];
            const QFontMetricsF& fm = ReportRender::metrics(s.font);
            const QStringList lineas = i->text.split(QLatin1Char('\n'));
            // A caption with its own line breaks needs a style that wraps, or it would not be set
            // on several lines.
            EXPECT_TRUE(lineas.size() == 1 || s.wrap);
            double ancho = 0;
            for (const QString& l : lineas) {
                EXPECT_LE(fm.horizontalAdvance(l), i->rect.width()) << l.toStdString();
                // The widest line stands for the whole heading when its edges are worked out.
                ancho = std::max(ancho, fm.horizontalAdvance(l));
            }
            EXPECT_LE(ReportRender::wrappedHeight(s.font, i->rect.width(), i->text), i->rect.height());
            // Finds where the text itself begins, not its box. For a box from 0 to 100 and a text
            // 40 wide that is 0 when aligned left, 60 when aligned right and 30 when centred.
            const double izquierda = s.align == Align::Left    ? i->rect.left()
                                     : s.align == Align::Right ? i->rect.right() - ancho
                                                               : i->rect.center().x() - ancho / 2;
            // Four blanks' room at least between one heading's text and the next's.
            EXPECT_GE(izquierda - derechaAnterior, 4 * fm.horizontalAdvance(QLatin1Char(' ')))
                << anterior.toStdString();
            derechaAnterior = izquierda + ancho;
            anterior = i->text;
            ++vistos;
        }
    }
    // Guards against a check that measures nothing: if the names no longer matched, the loops
    // would run empty and the test would pass.
    EXPECT_GE(vistos, 3);
}

// The end of the range is left out, so the offices are 0 to 3, and each of them goes through both
// tests above.
INSTANTIATE_TEST_SUITE_P(Oficinas, ListadosOficinaFilas, ::testing::Range(0, 4));
