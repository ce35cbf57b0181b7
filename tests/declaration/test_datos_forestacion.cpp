/*
 * These tests drive the forestry data functions against a test database: maintenance tasks, files
 * taken over from another holder, the lists built from subrogation records, and renumbering on
 * closing. The fixture creates one application with three subrogation records, then each test
 * calls the functions and checks return value, last prompt text and stored rows. Data flows from
 * the structs through the functions into the tables, and is read back by SQL or by the matching
 * reader. Prompt answers are scripted before a call that asks for confirmation, so they must be
 * set in the order in which they are used.
 */
#include <gtest/gtest.h>

#include "applications/solicitud.h"
#include "declaration/datos_forestacion.h"
#include "declaration/numeracion.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db_snapshot.h"

using namespace Declaracion;

namespace {

// Application 1, form 4, parcel 2. Tests that need another parcel copy this key and change the
// parcel number, so the remaining parts of the key stay equal.
const ParcelaForestal kParcelaFor{QStringLiteral("12345678Z"), 1, 4, 2};

// Runs each test on its own application for the applicant of kParcelaFor. Helpers read rows as
// text such as "i:4|t:E1", where the letter before the colon tells an integer from a text.
class DatosForestacion : public ::testing::Test, public AdoFixture {
protected:
    void SetUp() override
    {
        // The functions return an Error that is false on success, hence ASSERT_FALSE. The
        // application data must exist before the new application is inserted.
        ASSERT_FALSE(Funciones::InicializaDatosSolicitud(datos, kParcelaFor.cifNif, 1));
        ASSERT_FALSE(Solicitudes::InsertaSolicitudNueva(datos, QDate(2013, 2, 1)));
        int id = 0;
        // Two files share the first holder and one belongs to the second, so the list test can
        // tell holders without repeats from files of one holder.
        for (const auto& [nif, exp] :
             QList<QPair<const char*, const char*>>{{"11111111H", "E1"}, {"11111111H", "E2"}, {"22222222J", "E3"}})
            t.exec(QStringLiteral("INSERT INTO D00TSF (Id, FTSFCIFNIF, FTSFCODSOL, FTSFNIFSUB, FTSFNUMEXP) VALUES "
                                  "(?, ?, 1, ?, ?)"),
                   {++id, kParcelaFor.cifNif, QLatin1String(nif), QLatin1String(exp)});
    }
    QStringList q(const QString& sql) { return DbSnapshot::rows(t.db(), sql); }
    // An empty log gives an empty text, so comparing with a message fails cleanly instead of
    // reading past the end when nothing was prompted.
    QString ultimo() const { return prompter.log.isEmpty() ? QString() : prompter.log.last().text; }
};

TEST_F(DatosForestacion, MaintenanceNeedsSomeTaskAndIsOneRowPerParcelAndFile)
{
    // Eleven zero tasks and a text of blanks count as nothing filled in; the save is refused and
    // no row is written.
    Mantenimiento vacio{QList<int>(11, 0), QStringLiteral("  ")};
    EXPECT_FALSE(GuardaMantenimiento(datos, prompter, kParcelaFor, QStringLiteral("F1"), vacio));
    EXPECT_EQ(ultimo(),
              QStringLiteral("Debe rellenar alguna labor de mantenimiento para parcelas con linea de ayuda Q."));
    EXPECT_EQ(q(QStringLiteral("SELECT count(*) FROM D00DCE")), QStringList{QStringLiteral("i:0")});

    Mantenimiento soloOtros{QList<int>(11, 0), QStringLiteral("Desbroce")};
    ASSERT_TRUE(GuardaMantenimiento(datos, prompter, kParcelaFor, QStringLiteral("F1"), soloOtros));
    Mantenimiento otra{QList<int>(11, 0), QString()};
    // Distinct values at both ends of the list show the column mapping: task 0 lands in FDCEREPMAR
    // as 1 and task 10 in FDCECOLPRO as 2. Saving F1 again replaces its row, so the earlier
    // "Desbroce" is gone.
    otra.labores[0] = 1;
    otra.labores[10] = 2;
    ASSERT_TRUE(GuardaMantenimiento(datos, prompter, kParcelaFor, QStringLiteral("F1"), otra));
    ASSERT_TRUE(GuardaMantenimiento(datos, prompter, kParcelaFor, QStringLiteral("F2"), soloOtros));
    EXPECT_EQ(q(QStringLiteral("SELECT FDCEEXPFOR, FDCEREPMAR, FDCEAPORCA, FDCECOLPRO, FDCEOTROS FROM D00DCE ORDER BY "
                               "FDCEEXPFOR")),
              (QStringList{QStringLiteral("t:F1|i:1|i:0|i:2|t:"), QStringLiteral("t:F2|i:0|i:0|i:0|t:Desbroce")}));
    Mantenimiento leido;
    Error e;
    ASSERT_TRUE(LeeMantenimiento(datos, kParcelaFor, QStringLiteral("F1"), leido, e));
    EXPECT_EQ(leido.labores, otra.labores);

    // State 2 marks the declaration as closed, and from then on even valid maintenance data is
    // refused.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 2"));
    EXPECT_FALSE(GuardaMantenimiento(datos, prompter, kParcelaFor, QStringLiteral("F3"), soloOtros));
    EXPECT_EQ(ultimo(), QStringLiteral("La declaración está cerrada"));
}

TEST_F(DatosForestacion, SubrogatedFilesAreRefusedWhenIncompleteOrRepeated)
{
    const QList<std::pair<Subrogacion, QString>> casos = {
        {{QString(), QStringLiteral("E1"), 1},
         QStringLiteral("Debe de seleccionar un Nif / Cif de un titular de subrogación")},
        {{QStringLiteral("11111111H"), QString(), 1},
         QStringLiteral("Debe de rellenar el expediente de forestación de la superficie de subrogación")},
        {{QStringLiteral("11111111H"), QStringLiteral("E1"), 0},
         QStringLiteral("Debe de rellenar la superficie de forestación de subrogación")},
    };
    // The row E1 is not stored yet, but the update reports the missing field: the contents are
    // checked before the row is looked up.
    for (const auto& [s, mensaje] : casos) {
        EXPECT_FALSE(AgregaSubrogacion(datos, prompter, kParcelaFor, s));
        EXPECT_EQ(ultimo(), mensaje);
        EXPECT_FALSE(ActualizaSubrogacion(datos, prompter, kParcelaFor, QStringLiteral("E1"), s));
        EXPECT_EQ(ultimo(), mensaje);
    }
    const Subrogacion medio{QStringLiteral("11111111H"), QStringLiteral("E1"), 0.5};
    ASSERT_TRUE(AgregaSubrogacion(datos, prompter, kParcelaFor, medio));
    EXPECT_FALSE(AgregaSubrogacion(datos, prompter, kParcelaFor, medio));
    EXPECT_EQ(ultimo(), QStringLiteral("Ya ha asignado este expediente en esta parcela. No podrá agregarlo."));
    // The same file on parcel 3 is accepted, so a repeat is judged within one parcel.
    ParcelaForestal otraParcela = kParcelaFor;
    otraParcela.parcela = 3;
    EXPECT_TRUE(AgregaSubrogacion(datos, prompter, otraParcela, medio));

    EXPECT_FALSE(ActualizaSubrogacion(datos, prompter, kParcelaFor, QStringLiteral("E9"), medio));
    EXPECT_EQ(ultimo(), QStringLiteral("No se puede actualizar porque no se encuentra el registro."));
    // The fourth argument is the file as stored, the struct holds the new values. The file itself
    // may change, here from E1 to E2, and the single row read back shows it was not added as a
    // second one.
    ASSERT_TRUE(ActualizaSubrogacion(datos, prompter, kParcelaFor, QStringLiteral("E1"),
                                     {QStringLiteral("11111111H"), QStringLiteral("E2"), 0.75}));
    Error e;
    const QList<Subrogacion> filas = SubrogacionesParcela(datos, kParcelaFor, e);
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].expediente, QStringLiteral("E2"));
    EXPECT_DOUBLE_EQ(filas[0].superficie, 0.75);

    prompter.answers = {Answer::No};
    EXPECT_FALSE(BorraSubrogacion(datos, prompter, kParcelaFor, QStringLiteral("E2")));
    // One answer for each of the two deletions. The second finds no row left, yet returns true and
    // tells the user that it was already deleted.
    prompter.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(BorraSubrogacion(datos, prompter, kParcelaFor, QStringLiteral("E2")));
    EXPECT_TRUE(BorraSubrogacion(datos, prompter, kParcelaFor, QStringLiteral("E2")));
    EXPECT_EQ(ultimo(), QStringLiteral("El registro ha sido borrado por otro usuario"));
    EXPECT_EQ(q(QStringLiteral("SELECT FTAFNUMPA FROM D00TAF")), QStringList{QStringLiteral("i:3")});
}

TEST_F(DatosForestacion, ListsComeFromTheSubrogationRecordsAndSharesAreShownAsPercent)
{
    Error e;
    // The repeated holder appears once, after a leading empty entry. Application 2 has no records
    // and gets an empty list, without even that entry.
    EXPECT_EQ(TitularesForestacion(datos, kParcelaFor.cifNif, 1, e),
              (QStringList{QString(), QStringLiteral("11111111H"), QStringLiteral("22222222J")}));
    EXPECT_TRUE(TitularesForestacion(datos, kParcelaFor.cifNif, 2, e).isEmpty());
    EXPECT_EQ(ExpedientesTitular(datos, kParcelaFor.cifNif, 1, QStringLiteral("11111111H"), e),
              (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
    // The last two digits are decimals: "01250" is 12.50 percent, shown with a comma and without
    // the leading zero.
    EXPECT_EQ(ParticipacionEspecie(QStringLiteral("01250")), QStringLiteral("12,50%"));
    EXPECT_EQ(ParticipacionEspecie(QStringLiteral("10000")), QStringLiteral("100,00%"));
    EXPECT_EQ(DensidadEspecie(QStringLiteral("01100")), QStringLiteral("1100 Pies/Ha"));
}

// Renumbering closes the gap of form 4: parcel 3 becomes 2, and the file taken over on it goes along, so that no
// other parcel inherits it.
TEST_F(DatosForestacion, FilesTakenOverFollowTheirParcelWhenRenumbered)
{
    // Parcel 2 is left out on purpose to make the gap; the order number equals the parcel number.
    for (int numero : {1, 3})
        t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, "
                              "FPAGCODPRD, FPAGCODVAR, FPAGSUPPA, FPAGMODIFI, FPAGALTMOD) VALUES (?, ?, 1, 4, ?, ?, "
                              "'400', '800', 2, 0, 0)"),
               {500 + numero, kParcelaFor.cifNif, numero, numero});
    ParcelaForestal primera = kParcelaFor, tercera = kParcelaFor;
    primera.parcela = 1;
    tercera.parcela = 3;
    ASSERT_TRUE(AgregaSubrogacion(datos, prompter, primera, {QStringLiteral("11111111H"), QStringLiteral("E1"), 1}));
    ASSERT_TRUE(AgregaSubrogacion(datos, prompter, tercera, {QStringLiteral("22222222J"), QStringLiteral("E3"), 2}));
    ASSERT_FALSE(RenumeraAlCerrar(datos, kParcelaFor.cifNif, 1, true));
    EXPECT_EQ(q(QStringLiteral("SELECT FPAGNUMIMP, FPAGNUMPA FROM D00PAG ORDER BY FPAGNUMPA")),
              (QStringList{QStringLiteral("i:4|i:1"), QStringLiteral("i:4|i:2")}));
    EXPECT_EQ(q(QStringLiteral("SELECT FTAFNUMIMP, FTAFNUMPA, FTAFEXPSFO FROM D00TAF ORDER BY FTAFNUMPA")),
              (QStringList{QStringLiteral("i:4|i:1|t:E1"), QStringLiteral("i:4|i:2|t:E3")}));
}

}  // namespace
