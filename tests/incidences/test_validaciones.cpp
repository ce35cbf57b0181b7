/*
 * Checks that the last imported validation can be undone: which one may go, the confirmation, the
 * marks put back, and the refusal while a sheet depends on it. The fixture imports two diagnostic
 * files in order, so its tests start from marks the second validation has already changed. Answers
 * must be queued in the prompter before the call that asks, and its log is read afterwards. The
 * last test reads the imported data through the browser's stored query.
 */
#include <gtest/gtest.h>

#include "incidences/validaciones.h"
#include "incidences/incidencias_fixture.h"

using namespace Incidencias;
using FicheroDiagnostico::Registro;

namespace {

// A default QVariant is invalid, so in an expected list it matches an empty mark and not a 0. The
// two differ here: after the removal parcel 1 ends in an empty mark, parcel 2 in 0.
const QVariant kVacio;

// The default number and letter join into 12345678Z, the applicant that SetUp registers; other
// values give a row of someone outside the register.
Registro deParcela(int parcela, const char* dni = "12345678", const char* letra = "Z")
{
    return FicheroDiagnostico::registro(QLatin1String(dni), QLatin1String(letra), parcela);
}

// Validation 1 with parcels 1 and 2, validation 2 with parcels 1 and 3 (2 found absent), for an applicant of the
// register.
class EliminarValidacionTest : public Diagnosticos {
protected:
    void SetUp() override
    {
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2) "
                              "VALUES (1, '12345678Z', 'ANA', 'RUIZ', 'SOTO')"));
        importa(fichero(QStringLiteral("v1.dbf"), {deParcela(1), deParcela(2)}), 1);
        importa(fichero(QStringLiteral("v2.dbf"), {deParcela(1), deParcela(3)}), 2);
        // Drops whatever the imports said, so that the tests can compare the whole log with the
        // messages of the removal.
        prompter.log.clear();
    }
};

TEST_F(EliminarValidacionTest, TheLastValidationIsUndone)
{
    // The starting point matters: validation 2 did not bring parcel 2, so its last mark is 2. The
    // removal must turn that into 0.
    ASSERT_EQ(marcas(2), (QVariantList{1, 2, 1, 1, 2}));
    EXPECT_EQ(ValidacionEliminable(datos, prompter), 2);
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(EliminarValidacion(datos, prompter, 2, QStringLiteral("2")));
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Se va a proceder a eliminar la validación. ¿Desea continuar?"),
                           QStringLiteral("La validación se eliminó con éxito.")}));
    EXPECT_EQ(marcas(1), (QVariantList{1, 1, 1, 1, kVacio}));
    EXPECT_EQ(marcas(3), QVariantList());
    EXPECT_EQ(marcas(2), (QVariantList{1, 2, 1, 1, 0}));
    // Pending in the listing, and not marked solved again by the next import.
    Error e;
    const RowList pendientes = datos.EjecutaQuery(QStringLiteral("[Incidencias pendientes por solicitante]"), e);
    ASSERT_FALSE(e);
    EXPECT_EQ(pendientes.rowCount(), 2);
    EXPECT_EQ(ValidacionEliminable(datos, prompter), 1);
    // The number set free is proposed again: with 2 removed, 1 is the last validation left and 2
    // the next to import.
    EXPECT_EQ(PropuestaValidacion(datos, prompter), 2);
}

TEST_F(EliminarValidacionTest, NoLeavesEverythingAsItWas)
{
    // A snapshot taken before the call shows that a refusal leaves the stored content unchanged.
    const QStringList antes = contenido();
    prompter.answers = {Answer::No};
    EXPECT_FALSE(EliminarValidacion(datos, prompter, 2, QStringLiteral("2")));
    EXPECT_EQ(contenido(), antes);
}

TEST_F(EliminarValidacionTest, ASheetOfTheValidationBlocksTheRemoval)
{
    // The sheet carries validation 2 in FFICNUMVAL. No answer is queued, because the refusal comes
    // before the question: the log holds one message.
    t.exec(QStringLiteral("INSERT INTO D00FIC (Id, FFICCIFNIF, FFICNUMERO, FFICNUMVAL, FFICESTADO, FFICTIPFIC) "
                          "VALUES (1, '12345678Z', 1, 2, 0, '01')"));
    const QStringList antes = contenido();
    EXPECT_FALSE(EliminarValidacion(datos, prompter, 2, QStringLiteral("2")));
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(
        prompter.log[0].text,
        QStringLiteral("Existen fichas creadas para la validación 2. Bórrelas antes de eliminar dicha validación."));
    EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
    EXPECT_EQ(contenido(), antes);
}

TEST_F(Diagnosticos, NothingImportedNothingToRemove)
{
    EXPECT_FALSE(ValidacionEliminable(datos, prompter).has_value());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("No existe ningún diagnóstico importado.")});
    EXPECT_FALSE(ListaValidaciones(datos, prompter).has_value());
}

TEST_F(EliminarValidacionTest, TheBrowserListsTheIncidencesOfAValidationOrOfAll)
{
    EXPECT_EQ(ListaValidaciones(datos, prompter),
              (QStringList{QStringLiteral("Todas"), QStringLiteral("1"), QStringLiteral("2")}));
    // An applicant the register does not hold is not listed.
    importa(fichero(QStringLiteral("v3.dbf"), {deParcela(1), deParcela(3), deParcela(4, "11111111", "H")}), 3);
    const auto lista = [&](const QString& eleccion) {
        // The choice is set before the stored query runs, since the query call itself carries no
        // validation.
        ParametroValidacion(datos, eleccion);
        Error e;
        const RowList filas = datos.EjecutaQuery(QStringLiteral("[Consulta Fichero Diagnostico]"), e);
        EXPECT_FALSE(e);
        QStringList l;
        for (int r = 0; r < filas.rowCount(); ++r)
            l << filas.value(r, 0).toString() + QLatin1Char('/') + filas.value(r, 1).toString() + QLatin1Char('/') +
                     QString::number(filas.value(r, 4).toInt());
        return l;
    };
    // Parcels 1, 2 and 3 are listed once, under the last validation that brought them: 3, 1 and 3.
    // That is why choosing 1 below leaves one row, parcel 2.
    EXPECT_EQ(lista(kTodas).size(), 3);
    EXPECT_EQ(lista(QStringLiteral("3")),
              (QStringList{QStringLiteral("12345678Z/ANA RUIZ SOTO/3"), QStringLiteral("12345678Z/ANA RUIZ SOTO/3")}));
    EXPECT_EQ(lista(QStringLiteral("1")), QStringList{QStringLiteral("12345678Z/ANA RUIZ SOTO/1")});
    EXPECT_EQ(TextoIncidencias(3), QStringLiteral("3 incidencias"));
}

}  // namespace
