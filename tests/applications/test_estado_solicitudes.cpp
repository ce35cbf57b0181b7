/*
 * Checks the query of applications by state from end to end: a state's name becomes a number, the
 * number selects the rows for the grid, and the same choice feeds a printed listing. The fixture
 * seeds five applications, three of them in state 3, and the grid and listing tests compare their
 * results with those. Grid tests go through carga, which stores the state in datos and then loads
 * the query; listing tests give the report the state's name and read the finished document by page
 * and control name.
 */
#include <gtest/gtest.h>

#include "applications/consultas_fixture.h"
#include "applications/estado_solicitudes.h"
#include "applications/rptconsultasolicitudes.h"
#include "support/report_pdf.h"

using namespace Solicitudes;

namespace {

class EstadoSolicitudes : public ::testing::Test, public OficinaConsultas {
protected:
    // The arguments after the row id are the applicant, the application number, the state, the
    // user's code and an optional text. Rows 1, 3 and 4 have state 3, and no row has state 2,
    // which the tests of an empty result depend on.
    void SetUp() override
    {
        solicitud(1, "12345678Z", 1, 3, "0001", "Entregada");
        solicitud(2, "12345678Z", 2, 0, "0001");
        solicitud(3, "B09000001", 1, 3, "0002");
        solicitud(4, "11111111H", 4, 3, "0002");
        solicitud(5, "11111111H", 1, 4, "0001");
    }
    // The grid's rows for a state, as the window loads them (field by row).
    Funciones::RowArray carga(const QString& estado)
    {
        // The state has to be in datos before the query is loaded. These are EXPECT checks because
        // a gtest ASSERT can't be used in a function that returns a value, so a failure here still
        // returns whatever filas holds.
        EXPECT_FALSE(ParametroEstado(datos, ValorEstado(estado)));
        QString nombre = kConsultaEstado;
        Funciones::RowArray filas;
        EXPECT_FALSE(Funciones::CargaDatosArray(datos, nombre, filas));
        return filas;
    }
};

// The match is case sensitive: "remesada" gives 0, the same number as ABIERTA, so a caller can't
// tell an unknown name from the open state by the result.
TEST(EstadosSolicitud, NamesMapToTheirValueAndAnyOtherTextToZero)
{
    EXPECT_EQ(NombresEstados(),
              (QStringList{QStringLiteral("ABIERTA"), QStringLiteral("LISTA PARA IMPRIMIR"), QStringLiteral("CERRADA"),
                           QStringLiteral("REMESADA"), QStringLiteral("REMESADA TELEMATICAMENTE")}));
    const std::pair<const char*, int> casos[] = {{"ABIERTA", 0},  {"LISTA PARA IMPRIMIR", 1},      {"CERRADA", 2},
                                                 {"REMESADA", 3}, {"REMESADA TELEMATICAMENTE", 4}, {"remesada", 0},
                                                 {"", 0}};
    for (const auto& [texto, valor] : casos) EXPECT_EQ(ValorEstado(QString::fromUtf8(texto)), valor) << texto;
    EXPECT_EQ(TextoSolicitudesEstado(0), QStringLiteral("0 solicitudes"));
    EXPECT_EQ(BusquedaEstado(3), QStringLiteral("SELECT D00DE2.FDE2CIFNIF AS [CIF/NIF], D00DE2.FDE2CODSOL AS Solicitud "
                                                "FROM D00DE2 WHERE D00DE2.fDe2EstPAC=3"));
}

TEST_F(EstadoSolicitudes, RemesadaListsTheStateThreeApplicationsOfEveryUserByName)
{
    // A user who is not an administrator sees the applications of the others too.
    datos.Usuario(QStringLiteral("0002"));
    const Funciones::RowArray f = carga(QStringLiteral("REMESADA"));
    // The size counts fields, not applications: seven fields with three rows in each. It is an
    // ASSERT because the lines below index up to f[6].
    ASSERT_EQ(f.size(), 7);
    EXPECT_EQ(f[0],
              (QVariantList{QStringLiteral("B09000001"), QStringLiteral("11111111H"), QStringLiteral("12345678Z")}));
    // The name parts are joined by blanks after each is right-trimmed: a company's name keeps the blank.
    EXPECT_EQ(f[1], (QVariantList{QStringLiteral("AGRÍCOLA DEL SUR SL "), QStringLiteral("GARCÍA LÓPEZ LUIS"),
                                  QStringLiteral("PÉREZ GIL ANA")}));
    // Rows come in order of name, so the seeded rows are 3, 4 and 1 with application numbers 1, 4
    // and 1. Ordering by CIF/NIF as text would put B09000001 last.
    EXPECT_EQ(f[2], (QVariantList{1, 4, 1}));
    // The parentheses matter: this builds three copies of the text, where braces would make a list
    // of the two values.
    EXPECT_EQ(f[3], (QVariantList(3, QStringLiteral("REMESADA"))));
    // Seeded row 1 has the text, and its applicant sorts last, hence index 2.
    EXPECT_EQ(f[4].value(2), QStringLiteral("Entregada"));
    EXPECT_EQ(f[5], (QVariantList{QStringLiteral("MARTA"), QStringLiteral("MARTA"), QStringLiteral("ADMINISTRADOR")}));
    EXPECT_EQ(f[6], (QVariantList{QStringLiteral("0002"), QStringLiteral("0002"), QStringLiteral("0001")}));
}

TEST_F(EstadoSolicitudes, AStateWithoutApplicationsGivesNoRows)
{
    const Funciones::RowArray f = carga(QStringLiteral("CERRADA"));
    // Both shapes of an empty result are accepted, no fields at all or fields without rows. The
    // isEmpty test must stay first because first() needs an element.
    EXPECT_TRUE(f.isEmpty() || f.first().isEmpty());
}

TEST_F(EstadoSolicitudes, ListingPrintsTheStateItsRowsAndTheirCount)
{
    rptConsultaSolicitudes r(datos);
    r.Estado = QStringLiteral("REMESADA");
    const ReportDocument doc = r.run();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.value(1, QStringLiteral("lblCondiciones")), QStringLiteral("Solicitudes cuyo estado es  REMESADA"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblTitulo2")), QStringLiteral("Consulta de solicitudes por estado"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblTitulo3")), QStringLiteral("Listado de solicitudes"));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtCIFNIF")),
              (QStringList{QStringLiteral("B09000001"), QStringLiteral("11111111H"), QStringLiteral("12345678Z")}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtSOLICITANTE")).last(), QStringLiteral("PÉREZ GIL ANA"));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtSOLICITUD")),
              (QStringList{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("1")}));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblTotal")), QStringLiteral("Total de Solicitudes: "));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotal")), QStringLiteral("3"));
    EXPECT_TRUE(prompter.errors.isEmpty());
    const QString pdf = TextoPdf(doc, QStringLiteral("rptConsultaSolicitudes"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("GARCÍA LÓPEZ LUIS"))) << pdf.toStdString();
    // The number of blanks between label and figure depends on the page layout, so one or more are
    // accepted. The line end after the 3 keeps a total such as 30 from matching.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("Total de Solicitudes: +3\\n"))));
}

TEST_F(EstadoSolicitudes, ListingOfAnEmptyStateHasNoDetailLine)
{
    rptConsultaSolicitudes r(datos);
    r.Estado = QStringLiteral("CERRADA");
    const ReportDocument doc = r.run();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.values(1, QStringLiteral("txtCIFNIF")).isEmpty());
    EXPECT_EQ(doc.value(1, QStringLiteral("lblCondiciones")), QStringLiteral("Solicitudes cuyo estado es  CERRADA"));
    // With no detail line the total is blank rather than 0.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotal")), QString());
}

}  // namespace
