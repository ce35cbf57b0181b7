/*
 * Checks the rule that an application is closed to changes from state 2 on. EstaCerrada reports
 * the state without telling the clerk, PermiteCambios answers yes or no and shows a notice when it
 * refuses, SellaCambio sets the state to 0 with the date of the change, and
 * HerramientasSegunCierre carries the rule over to a window's tools. The database tests share a
 * fixture that is filled anew for each of them, and compare snapshots of the whole database to
 * show that a call wrote nothing.
 */
#include <gtest/gtest.h>

#include "shell/db/solicitud_cerrada.h"
#include "shell/ado_fixture.h"
#include "shell/db_snapshot.h"

using namespace Funciones;

namespace {

const QString kCifCierre = QStringLiteral("11111111H");
const QString kOtroCierre = QStringLiteral("22222222J");

// Applications 1 to 5 of the applicant in states 0 to 4, and the other applicant's application 1 in state 1; every
// one last changed on 01/02/2013.
class SolicitudCerrada : public ::testing::Test, public AdoFixture {
protected:
    void SetUp() override
    {
        // The application number is the state plus one, so application 3, in state 2, is the first
        // closed one.
        for (int estado = 0; estado <= 4; ++estado) inserta(10 + estado, kCifCierre, estado + 1, estado);
        inserta(20, kOtroCierre, 1, 1);
    }
    void inserta(int id, const QString& cif, int solicitud, int estado)
    {
        t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC, FDE2FECMOD) VALUES "
                              "(?, ?, ?, ?, '2013-02-01')"),
               {id, cif, solicitud, estado});
    }
    QStringList todo() { return DbSnapshot::everything(t.db()); }
    // State and date of one application as type:value fields, such as i:1|t:2013-02-01, so a
    // change of stored type shows as well as a change of value.
    QString estado(const QString& cif, int solicitud)
    {
        return DbSnapshot::rows(t.db(),
                                QStringLiteral("SELECT FDE2ESTPAC, FDE2FECMOD FROM D00DE2 WHERE FDE2CIFNIF=? AND "
                                               "FDE2CODSOL=?"),
                                {cif, solicitud})
            .join(QLatin1Char(';'));
    }
};

TEST_F(SolicitudCerrada, ClosedFromStateTwoOnAndTheTestTellsNobody)
{
    struct Caso {
        int solicitud;
        bool existe;
        bool cerrada;
    };
    // Application 6 has no row: it is neither existing nor closed, and that is not an error.
    const Caso casos[] = {{1, true, false}, {2, true, false}, {3, true, true},
                          {4, true, true},  {5, true, true},  {6, false, false}};
    const QStringList antes = todo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.solicitud);
        const Cierre r = EstaCerrada(datos, kCifCierre, c.solicitud);
        EXPECT_FALSE(r.error);
        EXPECT_EQ(r.existe, c.existe);
        EXPECT_EQ(r.cerrada, c.cerrada);
    }
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(todo(), antes);
}

TEST_F(SolicitudCerrada, WritersOfAClosedApplicationAreRefusedAndNothingIsWritten)
{
    const QStringList antes = todo();
    for (int solicitud = 1; solicitud <= 5; ++solicitud) {
        SCOPED_TRACE(solicitud);
        // Emptied on each turn so that the size checked below counts the messages of one call.
        prompter.log.clear();
        const bool cerrada = solicitud >= 3;
        EXPECT_EQ(PermiteCambios(datos, prompter, kCifCierre, solicitud), !cerrada);
        if (cerrada) {
            // ASSERT, because the checks after it index the first entry.
            ASSERT_EQ(prompter.log.size(), 1);
            EXPECT_EQ(prompter.log[0].text, QStringLiteral("La declaración está cerrada"));
            EXPECT_EQ(prompter.log[0].icon, Icon::Information);
            EXPECT_FALSE(prompter.log[0].question);
        } else {
            EXPECT_TRUE(prompter.log.isEmpty());
        }
    }
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(todo(), antes);
}

TEST_F(SolicitudCerrada, AFailedReadRefusesThroughTheErrorPath)
{
    // With the table under another name, reading the state and stamping it both fail.
    t.exec(QStringLiteral("ALTER TABLE D00DE2 RENAME TO D00DE2_aparte"));
    EXPECT_TRUE(EstaCerrada(datos, kCifCierre, 1).error);
    // A state that cannot be read refuses the change instead of letting it through. The clerk gets
    // an error, not the notice that the application is closed.
    EXPECT_FALSE(PermiteCambios(datos, prompter, kCifCierre, 1));
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(SellaCambio(datos, kCifCierre, 1));
}

TEST_F(SolicitudCerrada, TheStampReopensOnlyItsApplication)
{
    const QDate hoy(2013, 4, 30);
    // State 1 goes to 0 and the date to the given day, while the applicant's application 1 and the
    // other applicant's row stay as inserted.
    ASSERT_FALSE(SellaCambio(datos, kCifCierre, 2, hoy));
    EXPECT_EQ(estado(kCifCierre, 2), QStringLiteral("i:0|t:2013-04-30"));
    EXPECT_EQ(estado(kCifCierre, 1), QStringLiteral("i:0|t:2013-02-01"));
    EXPECT_EQ(estado(kOtroCierre, 1), QStringLiteral("i:1|t:2013-02-01"));
    EXPECT_FALSE(EstaCerrada(datos, kCifCierre, 2).cerrada);

    // No state row: nothing to stamp.
    const QStringList antes = todo();
    EXPECT_FALSE(SellaCambio(datos, kCifCierre, 9, hoy));
    EXPECT_EQ(todo(), antes);
}

TEST_F(SolicitudCerrada, TheStampGoesBackWithACancelledTransaction)
{
    const QStringList antes = todo();
    // The stamp is written and the body then returns an error, which makes EnTransaccion undo the
    // stamp and hand that error back. A writer can therefore stamp and save in one transaction and
    // keep neither if the other fails.
    const Error e = datos.EnTransaccion([&]() -> Error {
        if (Error x = SellaCambio(datos, kCifCierre, 2, QDate(2013, 4, 30))) return x;
        return Error::make(1, QStringLiteral("después del sello"));
    });
    EXPECT_EQ(e.number, 1);
    EXPECT_EQ(todo(), antes);
}

// On a closed application the tools that would write end disabled, after whatever the window's rule enabled;
// the others keep the rule's state. An open application keeps the rule's steps as they are.
TEST(HerramientasCierre, ToolsThatWriteEndDisabledOnAClosedApplication)
{
    const ToolStates regla{{QStringLiteral("ID_Guardar_Cerrar"), true},
                           {QStringLiteral("ID_Insertarnuevo"), true},
                           {QStringLiteral("ID_Borrar"), true},
                           {QStringLiteral("ID_Deshacer"), true},
                           {QStringLiteral("ID_ResumenPAC"), true}};
    EXPECT_EQ(HerramientasSegunCierre(regla, false), regla);
    // Later steps override earlier ones: what each tool ends as.
    QHash<QString, bool> fin;
    // Assigning by id keeps the last step for a tool, the same way later steps override earlier
    // ones.
    for (const ToolState& p : HerramientasSegunCierre(regla, true)) fin[p.id] = p.enabled;
    // An id that no step names reads as true here and fails, so tools missing from the rule, such
    // as ID_Insertar, need a disabling step too. Keys match by exact letter case, hence the two
    // spellings of ID_BorraImpreso.
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Guardar_Nuevo", "ID_Insertarnuevo", "ID_Insertar", "ID_Borrar",
                           "ID_BorraImpreso", "ID_Borraimpreso", "ID_BorrarContrato"})
        EXPECT_FALSE(fin.value(QLatin1String(id), true)) << id;
    // With no default given, a missing id reads as false, so these two also show that the rule's
    // own steps are still in the list.
    EXPECT_TRUE(fin.value(QStringLiteral("ID_Deshacer")));
    EXPECT_TRUE(fin.value(QStringLiteral("ID_ResumenPAC")));
}

}  // namespace
