/*
 * Checks the error list, the checklist of documents and plans, and the allegations of one
 * application against seeded tables. The fixture stores an application and its errors before each
 * test; a test then adds its own rows, sets the query parameters through ParametrosComprobacion
 * and loads a named query into a RowArray. That array is indexed by column first and record
 * second, so f[0] is a whole column. The loading calls give a false value on success.
 */
#include <gtest/gtest.h>

#include "applications/comprobacion_solicitud.h"
#include "applications/consultas_fixture.h"

using namespace Solicitudes;

namespace {

class ComprobacionSolicitud : public ::testing::Test, public OficinaConsultas {
protected:
    void SetUp() override
    {
        solicitud(1, "12345678Z", 1, 2, "0001");
        // Error 120 with an extra-text row, then error 7 on an enclosure of form 1.
        t.exec(QStringLiteral("INSERT INTO D00ERR (Id, FERRCIFNIF, FERRCODSOL, FERRCODERR, FERRNUMERO, FERRNUMORD, "
                              "FERRNOMBRE, FERRCODPRV, FERRCODMUN, FERRPOLIGO, FERRPARCE, FERRRECINT, FERRNUMIMP, "
                              "FERRNUMPA) VALUES "
                              "(1, '12345678Z', 1, 120, 1, 0, 'Falta documento', '', '', 0, 0, 0, 0, 0), "
                              "(2, '12345678Z', 1, 120, 1, 1, 'de la cesión', '', '', 0, 0, 0, 0, 0), "
                              "(3, '12345678Z', 1, 7, 2, 0, 'Recinto sin uso', '09', '101', 5, 12, 3, 1, 4)"));
    }
    // Uses EXPECT because the ASSERT macros of gtest need a function that returns void; after a
    // failed load f is returned as it stands. The parameters must be set before the load, and each
    // call fills a new array, so a test can compare results before and after changing the tables.
    Funciones::RowArray errores()
    {
        EXPECT_FALSE(ParametrosComprobacion(datos, QStringLiteral("12345678Z"), 1));
        QString nombre = kConsultaErrores;
        Funciones::RowArray f;
        EXPECT_FALSE(Funciones::CargaDatosArray(datos, nombre, f));
        return f;
    }
};

TEST_F(ComprobacionSolicitud, ErrorsShowOnlyWithThePrintRowAndTheCodeOnlyOnAnErrorsFirstRow)
{
    // The error rows are already stored, but without a D00IMP row for the same NIF and application
    // the query yields nothing at all.
    EXPECT_TRUE(errores().isEmpty());
    t.exec(QStringLiteral("INSERT INTO D00IMP (Id, FIMPCIFNIF, FIMPCODSOL) VALUES (1, '12345678Z', 1)"));
    Funciones::RowArray f = errores();
    ASSERT_EQ(f.size(), 11);
    // Records arrive as error 7, error 120 and the extra text of 120, not in insertion order. The
    // third code is blank because its FERRNUMORD is 1; f[10] holds that order, so 0, 0, 1 shows as
    // empty, empty, 1.
    MuestraErrores(f, 0, 10);
    EXPECT_EQ(f[0], (QVariantList{7, 120, QString()}));
    EXPECT_EQ(f[1], (QVariantList{QStringLiteral("Recinto sin uso"), QStringLiteral("Falta documento"),
                                  QStringLiteral("de la cesión")}));
    // Zeros of the integer columns show empty; texts stay.
    EXPECT_EQ(f[4], (QVariantList{5, QString(), QString()}));
    EXPECT_EQ(f[2], (QVariantList{QStringLiteral("09"), QString(), QString()}));
    // FERRNUMIMP is 1 only on the enclosure error, which reads PAC; the 0 of the other two gives
    // no form name.
    EXPECT_EQ(f[8], (QVariantList{QStringLiteral("PAC"), QString(), QString()}));
    EXPECT_EQ(f[10], (QVariantList{QString(), QString(), 1}));
}

TEST(MarcasCroquis, EachMarkReadsAsItsWord)
{
    // An unknown mark such as X passes through unchanged, and a null one stays null.
    const std::pair<QVariant, QVariant> casos[] = {{QStringLiteral("S"), QStringLiteral("Sí")},
                                                   {QStringLiteral("N"), QStringLiteral("No")},
                                                   {QStringLiteral("E"), QStringLiteral("Exento")},
                                                   {QStringLiteral("X"), QStringLiteral("X")},
                                                   {QVariant(), QVariant()}};
    for (const auto& [marca, texto] : casos) EXPECT_EQ(MarcaCroquis(marca), texto) << marca.toString().toStdString();
}

TEST_F(ComprobacionSolicitud, ChecklistListsDocumentsAndPlansOfTheApplication)
{
    t.exec(QStringLiteral("DELETE FROM M00LCO"));
    t.exec(QStringLiteral("INSERT INTO M00LCO (FLCOCODIGO, FLCODOCUM) VALUES (2, 'Croquis'), (1, 'Fotocopia NIF')"));
    t.exec(QStringLiteral("INSERT INTO D00DLC (Id, FDLCCIFNIF, FDLCCODSOL, FDLCCODDOC, FDLCMARCA) VALUES "
                          "(1, '12345678Z', 1, 2, 0), (2, '12345678Z', 1, 1, 1), (3, '11111111H', 1, 1, 1)"));
    t.exec(QStringLiteral("INSERT INTO D00CLC (Id, FCLCCIFNIF, FCLCCODSOL, FCLCNUMIMP, FCLCNUMPA, FCLCMARCA) VALUES "
                          "(1, '12345678Z', 1, 3, 1, 'E'), (2, '12345678Z', 1, 1, 2, 'S')"));
    // Set once, the parameters serve both queries below.
    ASSERT_FALSE(ParametrosComprobacion(datos, QStringLiteral("12345678Z"), 1));
    QString nombre = kConsultaDocumentos;
    Funciones::RowArray d;
    ASSERT_FALSE(Funciones::CargaDatosArray(datos, nombre, d));
    // Codes stored as 2, 1 come back as 1, 2, and the row of 11111111H is left out.
    EXPECT_EQ(d.value(1), (QVariantList{QStringLiteral("Fotocopia NIF"), QStringLiteral("Croquis")}));
    nombre = kConsultaCroquis;
    Funciones::RowArray c;
    ASSERT_FALSE(Funciones::CargaDatosArray(datos, nombre, c));
    ASSERT_EQ(c.size(), 3);
    // Plans are ordered by form: form 1 (PAC, mark S) precedes form 3 (CAS, mark E), though stored
    // the other way round.
    EXPECT_EQ(c[1], (QVariantList{QStringLiteral("PAC"), QStringLiteral("CAS")}));
    EXPECT_EQ(MarcaCroquis(c[0].value(1)), QStringLiteral("Exento"));
}

TEST_F(ComprobacionSolicitud, AllegationsReadByTypeAndMissingOnesAreEmpty)
{
    Alegaciones a;
    // Having no allegation rows counts as success, not as an error.
    ASSERT_FALSE(LeeAlegaciones(datos, QStringLiteral("12345678Z"), 1, a));
    EXPECT_FALSE(a.hayAlguna());
    t.exec(QStringLiteral("INSERT INTO D00ALE (Id, FALECIFNIF, FALECODSOL, FALETIPO, FALETEXTO) VALUES "
                          "(1, '12345678Z', 1, 99, 'Pastos comunales'), (2, '12345678Z', 2, 97, 'Otra solicitud')"));
    ASSERT_FALSE(LeeAlegaciones(datos, QStringLiteral("12345678Z"), 1, a));
    EXPECT_TRUE(a.hayAlguna());
    // The type 97 row belongs to application 2, so it must not fill any text here; type 99 lands
    // in amb.
    EXPECT_EQ(a.pac, QString());
    EXPECT_EQ(a.ic, QString());
    EXPECT_EQ(a.amb, QStringLiteral("Pastos comunales"));
}

TEST(TitulosAlegacion, EditableTextsAskForThemAndOthersShowTheirName)
{
    EXPECT_EQ(TituloAlegacion(kAlegacionPAC, true),
              QStringLiteral("Introduzca las alegaciones PAC que estime oportunas (max. 255 caracteres)"));
    EXPECT_EQ(TituloAlegacion(kAlegacionIC, true),
              QStringLiteral("Introduzca las alegaciones IC que estime oportunas (max. 255 caracteres)"));
    EXPECT_EQ(TituloAlegacion(kAlegacionAMB, false), QStringLiteral("Alegaciones AMB"));
    EXPECT_EQ(TituloAlegacion(kAlegacionIC, false), QStringLiteral("Alegaciones IC"));
}

}  // namespace
