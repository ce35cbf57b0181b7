#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

#include "import/base_datos_fixture.h"
#include "import/origen_base_datos.h"
#include "import/precarga_remesa.h"
#include "shell/text/presence.h"
#include "shell/upgrade/juicio_copia.h"
#include "support/copias_hostiles.h"
#include "support/memoria_proceso.h"
#include "support/unidad_prueba.h"

namespace {

using Importar::CandidatoBD;
const QString kCifBd = QStringLiteral("12345678Z");

class ImportarBaseDatosTest : public ::testing::Test, public BaseDatosFixture {
protected:
    QStringList mensajes() const { return local.prompter.texts(); }
    void cuentaBancaria(RemesaFixture& f, const QString& cuenta)
    {
        f.fila(QStringLiteral("D00BSO"), {{QStringLiteral("FBSOCIFNIF"), kCifBd},
                                          {QStringLiteral("FBSOCODBAN"), QStringLiteral("2100")},
                                          {QStringLiteral("FBSOCUENTA"), cuenta}});
    }
};

TEST_F(ImportarBaseDatosTest, ATakenNumberMovesUpByHundredsAndEveryRowCarriesTheNewOne)
{
    solicitudCon(origen, kCifBd, 3);
    origen.pon("D00DE2", {{QStringLiteral("FDE2REMPAC"), 17}, {QStringLiteral("FDE2ESTPAC"), 3}}, kCifBd, 3);
    solicitudCon(local, kCifBd, 3);
    solicitudCon(local, kCifBd, 103);
    const QByteArray antes = huella(origen.t.path());

    ASSERT_TRUE(importa({candidato(kCifBd, 3, true)}));

    EXPECT_EQ(mensajes(), QStringList{Importar::kImportacionCompletada});
    for (const char* t :
         {"D00DEC", "D00DE1", "D00DE2", "D00DE3", "D00IMP", "D00PAG", "T00REC", "T00REI", "T00REM", "T00RER"}) {
        const QString pre = QStringLiteral("F") + QLatin1String(t).mid(3);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2CIFNIF = ? AND %2CODSOL = 203")
                             .arg(QLatin1String(t), pre),
                         {kCifBd}),
                  1)
            << t;
    }
    // Kept as the source has it, the remittance it came in recorded as its origin.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2 WHERE FDE2CODSOL = 203")), 3);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT FDE2REMORI FROM D00DE2 WHERE FDE2CODSOL = 203")), 17);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC")), 3);
    // The applicant's lock taken for the copy is released.
    EXPECT_EQ(enLocal(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(), QString());
    EXPECT_EQ(huella(origen.t.path()), antes);
}

TEST_F(ImportarBaseDatosTest, AMissingApplicantArrivesUnlockedWithoutAQuestion)
{
    solicitudCon(origen, kCifBd, 1);
    cuentaBancaria(origen, QStringLiteral("1111111111"));
    // Locked in the source by a user of that office.
    origen.t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002', Usuario = '0002'"));

    ASSERT_TRUE(importa({candidato(kCifBd, 1)}));

    EXPECT_EQ(mensajes(), QStringList{Importar::kImportacionCompletada});
    EXPECT_EQ(enLocal(QStringLiteral("SELECT Bloqueo FROM D00SOL WHERE FSOLCIFNIF = ?"), {kCifBd}).toString(),
              QString());
    EXPECT_EQ(enLocal(QStringLiteral("SELECT Usuario FROM D00SOL WHERE FSOLCIFNIF = ?"), {kCifBd}).toString(),
              QStringLiteral("0001"));
    EXPECT_EQ(enLocal(QStringLiteral("SELECT FBSOCUENTA FROM D00BSO")).toString(), QStringLiteral("1111111111"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCODSOL = 1")), 1);
}

TEST_F(ImportarBaseDatosTest, AnExistingApplicantLockedInTheSourceKeepsHisLocalLockOnlyUntilTheEnd)
{
    solicitudCon(origen, kCifBd, 1);
    origen.t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002', FSOLAPELL1 = 'NUEVO'"));
    local.solicitante(kCifBd);

    ASSERT_TRUE(importa({candidato(kCifBd, 1, true)}));

    EXPECT_EQ(enLocal(QStringLiteral("SELECT FSOLAPELL1 FROM D00SOL")).toString(), QStringLiteral("NUEVO"));
    EXPECT_EQ(enLocal(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(), QString());
    EXPECT_EQ(enLocal(QStringLiteral("SELECT Usuario FROM D00SOL")).toString(), QStringLiteral("0001"));
}

TEST_F(ImportarBaseDatosTest, TheBankAccountQuestionComesOnlyWhenTheLocalAccountWouldBeLost)
{
    struct Caso {
        bool cuentaLocal, cuentaOrigen;
        std::optional<Answer> respuesta;  // nothing: no question expected
        bool importada;
        QString cuentaFinal;  // empty: no account left
        bool completa;
    };
    const QList<Caso> casos = {
        {true, false, Answer::Yes, true, QString(), true},
        {true, false, Answer::No, false, QStringLiteral("2222222222"), true},
        {true, false, Answer::Cancel, false, QStringLiteral("2222222222"), false},
        {false, false, std::nullopt, true, QString(), true},
        {true, true, std::nullopt, true, QStringLiteral("1111111111"), true},
    };
    for (int i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        BaseDatosFixture f;
        solicitudCon(f.origen, kCifBd, 1);
        if (c.cuentaOrigen)
            f.origen.fila(QStringLiteral("D00BSO"), {{QStringLiteral("FBSOCIFNIF"), kCifBd},
                                                     {QStringLiteral("FBSOCUENTA"), QStringLiteral("1111111111")}});
        f.local.solicitante(kCifBd);
        if (c.cuentaLocal)
            f.local.fila(QStringLiteral("D00BSO"), {{QStringLiteral("FBSOCIFNIF"), kCifBd},
                                                    {QStringLiteral("FBSOCUENTA"), QStringLiteral("2222222222")}});
        if (c.respuesta) f.local.prompter.answers.push_back(*c.respuesta);

        const bool completo = f.importa({candidato(kCifBd, 1, true)});

        const QStringList t = f.local.prompter.texts();
        const bool preguntado = !t.isEmpty() && t.first().contains(QStringLiteral("tiene cuenta bancaria"));
        EXPECT_EQ(preguntado, c.respuesta.has_value()) << i;
        if (preguntado) {
            EXPECT_EQ(t.first(),
                      QStringLiteral("El solicitante APELLIDO tiene cuenta bancaria y la solicitud nº 1 que intenta "
                                     "importar carece de ella. Si decide importarlo el solicitante perderá los "
                                     "datos de la cuenta bancaria.\r\n\r\n¿Desea realmente importar la solicitud?"));
        }
        EXPECT_EQ(completo, c.completa) << i;
        EXPECT_EQ(t.last(), c.completa ? Importar::kImportacionCompletada : Importar::kImportacionCancelada) << i;
        EXPECT_EQ(f.cuenta(QStringLiteral("SELECT count(*) FROM D00DEC")), c.importada ? 1 : 0) << i;
        EXPECT_EQ(f.enLocal(QStringLiteral("SELECT FBSOCUENTA FROM D00BSO")).toString(), c.cuentaFinal) << i;
        EXPECT_EQ(f.enLocal(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(), QString()) << i;
    }
}

// Records whether the database was in a transaction whenever the user was asked.
class PrompterEnTransaccion : public FakePrompter {
public:
    explicit PrompterEnTransaccion(SqliteDatabase& db) : db_(db) {}
    bool abierta = false;
    Answer ask(const QString& text, Buttons b, Answer a, Icon icon, const QString& title) override
    {
        abierta = abierta || db_.inTransaction();
        return FakePrompter::ask(text, b, a, icon, title);
    }

private:
    SqliteDatabase& db_;
};

TEST_F(ImportarBaseDatosTest, TheBankAccountQuestionIsAskedWithNoTransactionOpen)
{
    solicitudCon(origen, kCifBd, 1);
    local.solicitante(kCifBd);
    cuentaBancaria(local, QStringLiteral("2222222222"));
    PrompterEnTransaccion p(local.datos.Conexion());
    p.answers.push_back(Answer::Yes);

    ASSERT_TRUE(importa({candidato(kCifBd, 1, true)}, Importar::TipoImportacionBD::Solicitudes, &p));

    EXPECT_TRUE(p.texts().first().contains(QStringLiteral("tiene cuenta bancaria")));
    EXPECT_FALSE(p.abierta);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00BSO")), 0);
}

TEST_F(ImportarBaseDatosTest, AnApplicantLockedByAConnectedUserIsAskedAboutAndCancelSkipsHim)
{
    solicitudCon(origen, kCifBd, 1);
    local.solicitante(kCifBd);
    local.t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002'"));
    HeldFile otro = Presence::take(local.t.folder(), QStringLiteral("0002"), nullptr);
    ASSERT_TRUE(otro.isHeld());
    local.prompter.answers = {Answer::Retry, Answer::Cancel};

    ASSERT_TRUE(importa({candidato(kCifBd, 1, true)}));

    const QString pregunta = QStringLiteral("El solicitante 12345678Z APELLIDO está actualmente bloqueado por otro "
                                            "usuario.\r\n¿Desea intentarlo de nuevo?");
    EXPECT_EQ(mensajes(), (QStringList{pregunta, pregunta, Importar::kImportacionCompletada}));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC")), 0);
    EXPECT_EQ(enLocal(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(), QStringLiteral("0002"));
}

TEST_F(ImportarBaseDatosTest, TwoApplicationsOfOneApplicantEachTakeTheirOwnFreeNumber)
{
    solicitudCon(origen, kCifBd, 1);
    solicitudCon(origen, kCifBd, 2);
    solicitudCon(local, kCifBd, 1);

    ASSERT_TRUE(importa({candidato(kCifBd, 1, true), candidato(kCifBd, 2, true)}));

    EXPECT_EQ(enLocal(QStringLiteral("SELECT group_concat(FDECCODSOL) FROM (SELECT FDECCODSOL FROM D00DEC ORDER BY 1)"))
                  .toString(),
              QStringLiteral("1,2,101"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00SOL")), 1);
}

TEST_F(ImportarBaseDatosTest, AnIncidenceSheetTakesTheSheetTablesAndAFreeSheetNumber)
{
    solicitudCon(origen, kCifBd, 1);
    for (RemesaFixture* f : {&origen, &local}) {
        f->fila(QStringLiteral("D00FIC"), {{QStringLiteral("FFICCIFNIF"), kCifBd},
                                           {QStringLiteral("FFICNUMERO"), 1},
                                           {QStringLiteral("FFICESTADO"), 2},
                                           {QStringLiteral("FFICPROFIC"), QStringLiteral("03")}});
    }
    origen.fila(QStringLiteral("D00FIA"), {{QStringLiteral("FFIACIFNIF"), kCifBd}, {QStringLiteral("FFIANUMERO"), 1}});
    local.solicitante(kCifBd);

    ASSERT_TRUE(importa({candidato(kCifBd, 1, true, QStringLiteral("I"))}, Importar::TipoImportacionBD::Incidencias));

    EXPECT_EQ(cuenta(QStringLiteral("SELECT FFICESTADO FROM D00FIC WHERE FFICNUMERO = 101")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00FIA WHERE FFIANUMERO = 101")), 1);
    // No application travels with a sheet.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T00REC")), 0);
}

TEST_F(ImportarBaseDatosTest, AShortCifNifBringsNoRowsOfAnotherApplicant)
{
    const QString corto = QStringLiteral("1234567");
    solicitudCon(origen, corto, 1);
    solicitudCon(origen, kCifBd, 1);
    for (const QString& c : {corto, kCifBd})
        origen.fila(QStringLiteral("D00PCA"), {{QStringLiteral("FPCACIFNIF"), c},
                                               {QStringLiteral("FPCACODPRV"), QStringLiteral("03")},
                                               {QStringLiteral("FPCARECINT"), 1}});
    origen.fila(QStringLiteral("D00BSO"),
                {{QStringLiteral("FBSOCIFNIF"), kCifBd}, {QStringLiteral("FBSOCUENTA"), QStringLiteral("9")}});

    ASSERT_TRUE(importa({candidato(corto, 1)}));

    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PCA")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAG")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00BSO")), 0);
    for (const char* t : {"D00SOL", "D00DEC", "D00PCA", "D00PAG", "D00BSO"}) {
        const QString pre = QStringLiteral("F") + QLatin1String(t).mid(3);
        EXPECT_EQ(
            cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2CIFNIF = ?").arg(QLatin1String(t), pre), {kCifBd}),
            0)
            << t;
    }
}

TEST_F(ImportarBaseDatosTest, EveryDeliveredDocumentArrives)
{
    solicitudCon(origen, kCifBd, 1);
    for (int doc : {4, 9})
        origen.fila(QStringLiteral("D00HLC"),
                    {{QStringLiteral("FHLCCIFNIF"), kCifBd}, {QStringLiteral("FHLCCODDOC"), doc}});
    local.solicitante(kCifBd);
    local.fila(QStringLiteral("D00HLC"), {{QStringLiteral("FHLCCIFNIF"), kCifBd}, {QStringLiteral("FHLCCODDOC"), 9}});

    ASSERT_TRUE(importa({candidato(kCifBd, 1, true)}));

    EXPECT_EQ(enLocal(QStringLiteral("SELECT group_concat(FHLCCODDOC) FROM (SELECT FHLCCODDOC FROM D00HLC ORDER BY 1)"))
                  .toString(),
              QStringLiteral("4,9"));
}

TEST_F(ImportarBaseDatosTest, AFailureInTheSecondCandidateKeepsTheFirstAndNothingOfTheSecond)
{
    const QString otro = QStringLiteral("87654321X");
    solicitudCon(origen, kCifBd, 1);
    solicitudCon(origen, otro, 1);
    for (const QString& c : {kCifBd, otro}) origen.filaSolicitud("D00ALD", {{QStringLiteral("FALDOCGEN1"), 1}}, c, 1);
    local.solicitante(otro);
    // The third listed table (D00ALD) of the second candidate fails.
    local.t.exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON D00ALD WHEN NEW.FALDCIFNIF = '87654321X' "
                                "BEGIN SELECT RAISE(ABORT, 'forzado'); END"));
    Error e;
    EXPECT_EQ(Importar::TablasImportacion(local.datos, Importar::TipoImportacionBD::Solicitudes, e).at(2).tabla,
              QStringLiteral("D00ALD"));

    EXPECT_FALSE(importa({candidato(kCifBd, 1), candidato(otro, 1, true)}));

    ASSERT_EQ(local.prompter.errors.size(), 1);
    EXPECT_EQ(local.prompter.errors.first().module, QStringLiteral("Importar"));
    EXPECT_EQ(local.prompter.errors.first().procedure, QStringLiteral("ImportarBaseDatos"));
    EXPECT_FALSE(mensajes().contains(Importar::kImportacionCompletada));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifBd}), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00ALD WHERE FALDCIFNIF = ?"), {kCifBd}), 1);
    for (const char* t : {"D00AIN", "D00DEC", "D00PAG", "T00REC"}) {
        const QString pre = QStringLiteral("F") + QLatin1String(t).mid(3);
        EXPECT_EQ(
            cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2CIFNIF = ?").arg(QLatin1String(t), pre), {otro}), 0)
            << t;
    }
    // Released on the error too.
    EXPECT_EQ(enLocal(QStringLiteral("SELECT Bloqueo FROM D00SOL WHERE FSOLCIFNIF = ?"), {otro}).toString(), QString());
}

// The tests on a small drive, in a suite of their own: ctest shows it skipped where none can be mounted.
using ImportarBaseDatosEnUnidad = ImportarBaseDatosTest;

// The local database's drive filled: the first candidate's applicant cannot be locked. Told once as that failure,
// nothing asked, and the run ends saying it imported nothing rather than in silence.
TEST_F(ImportarBaseDatosEnUnidad, AFullDatabaseDriveStopsTheRunSayingWhatItImported)
{
    const QString otro = QStringLiteral("87654321X");
    solicitudCon(origen, otro, 1);
    solicitudCon(origen, kCifBd, 1);
    local.solicitante(otro);
    UnidadPequena unidad;
    if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
    const QString ruta = QDir(unidad.carpeta()).filePath(QStringLiteral("surcano.db3"));
    ASSERT_TRUE(QFile::copy(local.t.path(), ruta));
    ASSERT_FALSE(AbreBaseDatosEn(local.datos, ruta));
    (void)fuente();
    local.prompter.answers = {Answer::Retry, Answer::Cancel};
    unidad.llena();

    EXPECT_FALSE(importa({candidato(otro, 1, true), candidato(kCifBd, 1)}));

    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La importación se ha detenido sin importar nada.")});
    ASSERT_EQ(local.prompter.errors.size(), 1);
    EXPECT_TRUE(local.prompter.errors[0].description.startsWith(
        QStringLiteral("No se ha podido bloquear al solicitante ") + otro + QStringLiteral(". ") + Sqlite::kDiscoLleno))
        << local.prompter.errors[0].description.toStdString();
    EXPECT_EQ(local.datos.Conexion().scalar(QStringLiteral("SELECT count(*) FROM D00DEC")).toInt(), 0);
}

TEST_F(ImportarBaseDatosTest, AnApplicationTheDatabaseHoldsIsPassedOverAndToldOnceAndAnOpenOneIsImportedAgain)
{
    const QString abierta = QStringLiteral("87654321X");
    solicitudCon(origen, kCifBd, 1);
    origen.pon("D00DE2", {{QStringLiteral("FDE2DC"), 12345}, {QStringLiteral("FDE2ESTPAC"), 2}}, kCifBd, 1);
    solicitudCon(origen, abierta, 1);
    const QString repetida =
        QStringLiteral("Estas solicitudes ya estaban en la base de datos y no se han importado de nuevo:\r\n12345678Z");
    auto numeros = [&](const QString& cif) {
        return enLocal(QStringLiteral("SELECT group_concat(FDECCODSOL) FROM (SELECT FDECCODSOL FROM D00DEC WHERE "
                                      "FDECCIFNIF = ? ORDER BY 1)"),
                       {cif})
            .toString();
    };

    // Each twice in one run, as a block repeated in a file. Passing over what is already there is still a success.
    ASSERT_TRUE(importa({candidato(kCifBd, 1), candidato(kCifBd, 1), candidato(abierta, 1), candidato(abierta, 1)}));
    const QString exito = Importar::kImportacionCompletada + QStringLiteral("\r\n\r\n") + repetida;
    EXPECT_EQ(mensajes(), QStringList{exito});
    EXPECT_EQ(local.prompter.log.value(0).icon, Icon::Information);
    EXPECT_EQ(numeros(kCifBd), QStringLiteral("1"));
    // Without a code it is imported as often as it is chosen.
    EXPECT_EQ(numeros(abierta), QStringLiteral("1,101"));

    // The same run again, as after one that was interrupted.
    local.prompter.log.clear();
    ASSERT_TRUE(importa({candidato(kCifBd, 1, true)}));
    EXPECT_EQ(mensajes(), QStringList{exito});
    EXPECT_EQ(numeros(kCifBd), QStringLiteral("1"));
    EXPECT_EQ(enLocal(QStringLiteral("SELECT Bloqueo FROM D00SOL WHERE FSOLCIFNIF = ?"), {kCifBd}).toString(),
              QString());

    // One passed over and one refused: no success, but how many went in.
    const QString mala = QStringLiteral("11111111H");
    solicitudCon(origen, mala, 1);
    origen.pon("D00IMP", {{QStringLiteral("FIMPPRODEC"), QStringLiteral("x/")}}, mala, 1);
    local.prompter.log.clear();
    ASSERT_TRUE(importa({candidato(kCifBd, 1), candidato(mala, 1)}));
    EXPECT_EQ(mensajes(),
              QStringList{QStringLiteral("Proceso de importación finalizado\r\nNo se ha importado nada.\r\n\r\n") +
                          repetida + QStringLiteral("\r\n\r\n") +
                          Importar::MensajeCandidatosRehusados(
                              {mala + QStringLiteral(" nº 1: FIMPPRODEC de D00IMP tiene «x/», que no es una provincia "
                                                     "de dos dígitos")})});
    EXPECT_EQ(local.prompter.log.value(0).icon, Icon::Warning);
}

TEST_F(ImportarBaseDatosTest, AValueARemittanceFileCannotCarryRefusesItsCandidateNamingTheValue)
{
    struct Caso {
        const char* caso;
        QString cif;
        const char* tabla;
        const char* columna;
        QVariant valor;
        QString motivo;
    };
    const QList<Caso> casos = {
        {"provincia", kCifBd, "D00IMP", "FIMPPRODEC", QStringLiteral("/../../x"),
         QStringLiteral("FIMPPRODEC de D00IMP tiene «/../../x», que no es una provincia de dos dígitos")},
        {"CIF/NIF",
         QStringLiteral("../../x"),
         nullptr,
         nullptr,
         {},
         QStringLiteral("el CIF/NIF «../../x» tiene caracteres que no son letras ni dígitos")},
        {"superficie enorme", kCifBd, "D00PAG", "FPAGSUPPA", 1e308,
         QStringLiteral("FPAGSUPPA de D00PAG tiene «1e+308», que no cabe en su campo del fichero de remesa")},
        {"texto en un número", kCifBd, "D00PAG", "FPAGSUPPA", QStringLiteral("mucho"),
         QStringLiteral("FPAGSUPPA de D00PAG tiene «mucho», que no es un número")},
        {"decimales en un entero", kCifBd, "D00PAG", "FPAGNUMPA", 1.5,
         QStringLiteral("FPAGNUMPA de D00PAG tiene «1.5», que no cabe en su campo del fichero de remesa")},
    };
    const QString otro = QStringLiteral("87654321X");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        BaseDatosFixture f;
        solicitudCon(f.origen, c.cif, 1);
        solicitudCon(f.origen, otro, 1);
        if (c.tabla) f.origen.pon(c.tabla, {{QLatin1String(c.columna), c.valor}}, c.cif, 1);

        ASSERT_TRUE(f.importa({candidato(c.cif, 1), candidato(otro, 1)}));

        EXPECT_EQ(f.local.prompter.texts(),
                  QStringList{QStringLiteral("Proceso de importación finalizado\r\nSe ha importado 1 de 2.\r\n\r\n"
                                             "No se han importado por tener valores que no son válidos:\r\n") +
                              c.cif + QStringLiteral(" nº 1: ") + c.motivo});
        for (const char* t : {"D00SOL", "D00DEC", "D00PAG", "D00IMP"}) {
            const QString pre = QStringLiteral("F") + QLatin1String(t).mid(3);
            EXPECT_EQ(f.cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2CIFNIF = ?").arg(QLatin1String(t), pre),
                               {c.cif}),
                      0)
                << t;
        }
        // The others go on.
        EXPECT_EQ(f.cuenta(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCIFNIF = ?"), {otro}), 1);
    }
}

TEST_F(ImportarBaseDatosTest, CopiaCamposLeavesTheStampsToTheDataObject)
{
    Importar::CopiaCampos(
        local.datos, QStringLiteral("D00DE2"),
        {QStringLiteral("Id"), QStringLiteral("Usuario"), QStringLiteral("Bloqueo"),
         QStringLiteral("Fecha_Modificacion"), QStringLiteral("FDE2REMPAC"), QStringLiteral("FDE2REMORI")},
        {5, QStringLiteral("0002"), QStringLiteral("0002"), QStringLiteral("01/01/2013 00:00:00"), 12, 3});
    EXPECT_EQ(local.datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2REMORI")).toInt(), 12);
    EXPECT_EQ(local.datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2REMPAC")).toInt(), 12);
    for (const char* c : {"Id", "Usuario", "Bloqueo", "Fecha_Modificacion"})
        EXPECT_TRUE(local.datos.Campo(QStringLiteral("D00DE2"), QLatin1String(c)).isNull()) << c;
}

}  // namespace

namespace {

// Each change of the applicant's lock, in order ("" for a release).
void rastreaBloqueos(BaseDatosFixture& f)
{
    f.local.t.exec(QStringLiteral("CREATE TABLE rastro (bloqueo TEXT)"));
    f.local.t.exec(
        QStringLiteral("CREATE TRIGGER rastrea AFTER UPDATE ON D00SOL WHEN ifnull(NEW.Bloqueo, '') <> "
                       "ifnull(OLD.Bloqueo, '') BEGIN INSERT INTO rastro VALUES (ifnull(NEW.Bloqueo, '')); END"));
}

}  // namespace

TEST(ImportarBaseDatosBloqueo, EveryWayACandidateEndsGivesBackTheLockItTook)
{
    struct Caso {
        const char* caso;
        std::function<void(BaseDatosFixture&)> prepara;
        std::optional<Answer> respuesta;
        bool completo, error;
        int solicitudes;  // the applicant's applications afterwards
    };
    const auto cuentaLocal = [](BaseDatosFixture& f) {
        f.local.fila(QStringLiteral("D00BSO"), {{QStringLiteral("FBSOCIFNIF"), kCifBd},
                                                {QStringLiteral("FBSOCUENTA"), QStringLiteral("2222222222")}});
    };
    const QList<Caso> casos = {
        {"ya importada",
         [](BaseDatosFixture& f) {
             f.origen.pon("D00DE2", {{QStringLiteral("FDE2DC"), 12345}, {QStringLiteral("FDE2ESTPAC"), 2}}, kCifBd, 1);
             ASSERT_TRUE(f.importa({f.candidato(kCifBd, 1, true)}));
             f.local.t.exec(QStringLiteral("DELETE FROM rastro"));
         },
         std::nullopt, true, false, 1},
        {"valor no válido",
         [](BaseDatosFixture& f) {
             f.origen.pon("D00IMP", {{QStringLiteral("FIMPPRODEC"), QStringLiteral("x")}}, kCifBd, 1);
         },
         std::nullopt, true, false, 0},
        {"cuenta, no", cuentaLocal, Answer::No, true, false, 0},
        {"cuenta, cancelar", cuentaLocal, Answer::Cancel, false, false, 0},
        {"lectura que falla", [](BaseDatosFixture& f) { f.local.t.exec(QStringLiteral("DROP TABLE D00BSO")); },
         std::nullopt, false, true, 0},
        {"escritura que falla",
         [](BaseDatosFixture& f) {
             f.local.t.exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON D00DEC BEGIN SELECT RAISE(ABORT, "
                                           "'forzado'); END"));
         },
         std::nullopt, false, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        BaseDatosFixture f;
        BaseDatosFixture::solicitudCon(f.origen, kCifBd, 1);
        f.local.solicitante(kCifBd);
        rastreaBloqueos(f);
        // Open before anything fails: what fails is a read of the run.
        f.fuente();
        c.prepara(f);
        f.local.prompter.log.clear();
        if (c.respuesta) f.local.prompter.answers.push_back(*c.respuesta);

        EXPECT_EQ(f.importa({f.candidato(kCifBd, 1, true)}), c.completo);

        EXPECT_EQ(f.local.prompter.errors.isEmpty(), !c.error);
        EXPECT_EQ(f.cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifBd}),
                  c.solicitudes);
        // Taken once by user 0001 and given back once.
        EXPECT_EQ(f.enLocal(QStringLiteral("SELECT group_concat(bloqueo, '|') FROM rastro")).toString(),
                  QStringLiteral("0001|"));
        EXPECT_EQ(f.cuenta(QStringLiteral("SELECT count(*) FROM D00SOL WHERE ifnull(Bloqueo, '') <> ''")), 0);
    }
}

// Both imports of another database judge its values alike: a copy of the database and a workstation.
TEST(ValoresImportados, SharesAndCoordinatesAreJudgedAsTheRemittanceFileWritesThem)
{
    // The shares are written in hundredths in four digits; a coordinate as its digits, at most eighteen, and how many
    // of them are decimals.
    struct Caso {
        QString cif;
        const char* tabla;
        const char* columna;
        double valor;
        bool entra;
    };
    const QList<Caso> casos = {
        {QStringLiteral("10000001A"), "D00ICR", "FICRCUOCOO", 25.5, true},
        {QStringLiteral("10000002A"), "D00ICR", "FICRCUOSAT", 33.33, true},
        {QStringLiteral("10000003A"), "D00ICR", "FICRCUOCOO", 12.25, true},
        {QStringLiteral("10000004A"), "D00ICR", "FICRCUOSAT", 99.99, true},
        {QStringLiteral("10000005A"), "D00ICR", "FICRCUOCOO", 100, false},
        {QStringLiteral("10000006A"), "D00CRS", "FCRSUTM_X", 712345.125, true},
        {QStringLiteral("10000007A"), "D00CRS", "FCRSUTM_Y", -4401234.5, false},
        {QStringLiteral("10000008A"), "D00CRS", "FCRSUTM_X", 1e18, false},
        {QStringLiteral("10000009A"), "D00ICR", "FICRCUOSAT", -0.01, false},
    };
    for (const bool puesto : {false, true}) {
        SCOPED_TRACE(puesto ? "puesto" : "base de datos");
        BaseDatosFixture f;
        QList<std::pair<QString, int>> solicitudes;
        QStringList rehusadas;
        for (const Caso& c : casos) {
            BaseDatosFixture::solicitudCon(f.origen, c.cif, 1);
            f.origen.filaSolicitud(c.tabla, {{QLatin1String(c.columna), c.valor}}, c.cif, 1);
            solicitudes.append({c.cif, 1});
            if (!c.entra)
                rehusadas << c.cif + QStringLiteral(" nº 1: %1 de %2 tiene «%3», que no cabe en su campo del fichero "
                                                    "de remesa")
                                         .arg(QLatin1String(c.columna), QLatin1String(c.tabla))
                                         .arg(c.valor, 0, 'g', 15);
        }

        ASSERT_TRUE(f.importaDe(puesto, solicitudes));

        EXPECT_EQ(f.local.prompter.texts(),
                  QStringList{QStringLiteral("Proceso de importación finalizado\r\nSe han importado 5 de 9.\r\n\r\n") +
                              Importar::MensajeCandidatosRehusados(rehusadas)});
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.cif.toStdString());
            const QString pre = QStringLiteral("F") + QLatin1String(c.tabla).mid(3);
            const QVariant v = f.enLocal(QStringLiteral("SELECT %1 FROM %2 WHERE %3CIFNIF = ?")
                                             .arg(QLatin1String(c.columna), QLatin1String(c.tabla), pre),
                                         {c.cif});
            EXPECT_EQ(v.isNull(), !c.entra);
            if (c.entra && QLatin1String(c.tabla) == QLatin1String("D00ICR")) {
                EXPECT_EQ(v.toDouble(), c.valor);
            }
        }
    }
}

TEST(ValoresImportados, ACifNifInLowerCaseJoinsItsApplicantAndAProvinceMustNameOne)
{
    const QString local = QStringLiteral("30000001C");
    struct Caso {
        QString cif;
        QVariant declaracion, solicitante;  // FIMPPRODEC, FSOLCODPRV
        QString motivo;                     // empty: imported
    };
    const QList<Caso> casos = {
        {QStringLiteral("30000001c"), QStringLiteral("03"), QStringLiteral("03"), {}},
        {QStringLiteral("30000002A"), QString(), QStringLiteral("09"), {}},
        {QStringLiteral("30000003A"), QStringLiteral("99"), QStringLiteral("03"),
         QStringLiteral("FIMPPRODEC de D00IMP tiene «99», que no es una provincia de la tabla de provincias")},
        {QStringLiteral("30000004A"), QString(), QStringLiteral("46"),
         QStringLiteral("FSOLCODPRV de D00SOL tiene «46», que no es una provincia de la tabla de provincias")},
        {QStringLiteral("30000005A"), QString(), QVariant(), QStringLiteral("no tiene provincia")},
    };
    for (const bool puesto : {false, true}) {
        SCOPED_TRACE(puesto ? "puesto" : "base de datos");
        BaseDatosFixture f;
        BaseDatosFixture::solicitudCon(f.local, local, 1);
        QList<std::pair<QString, int>> solicitudes;
        QStringList rehusadas;
        for (const Caso& c : casos) {
            f.origen.solicitante(c.cif, {{QStringLiteral("FSOLCODPRV"), c.solicitante}});
            BaseDatosFixture::solicitudCon(f.origen, c.cif, 1);
            f.origen.pon("D00IMP", {{QStringLiteral("FIMPPRODEC"), c.declaracion}}, c.cif, 1);
            solicitudes.append({c.cif, 1});
            if (!c.motivo.isEmpty()) rehusadas << c.cif + QStringLiteral(" nº 1: ") + c.motivo;
        }

        ASSERT_TRUE(f.importaDe(puesto, solicitudes));

        EXPECT_EQ(f.local.prompter.texts(),
                  QStringList{QStringLiteral("Proceso de importación finalizado\r\nSe han importado 2 de 5.\r\n\r\n") +
                              Importar::MensajeCandidatosRehusados(rehusadas)});
        // One applicant, in upper case, with his own application and the imported one, every row under his key.
        EXPECT_EQ(f.enLocal(QStringLiteral("SELECT group_concat(FSOLCIFNIF) FROM D00SOL WHERE upper(FSOLCIFNIF) = ?"),
                            {local}),
                  local);
        EXPECT_EQ(f.enLocal(QStringLiteral("SELECT group_concat(FDECCODSOL) FROM (SELECT FDECCODSOL FROM D00DEC WHERE "
                                           "FDECCIFNIF = ? ORDER BY 1)"),
                            {local})
                      .toString(),
                  puesto ? QStringLiteral("1,2") : QStringLiteral("1,101"));
        for (const char* t : {"D00DE2", "D00IMP", "D00PAG", "T00RER"}) {
            const QString pre = QStringLiteral("F") + QLatin1String(t).mid(3);
            EXPECT_EQ(f.cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2CIFNIF = ?").arg(QLatin1String(t), pre),
                               {local}),
                      2)
                << t;
        }
        EXPECT_EQ(
            f.cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {QStringLiteral("30000002A")}),
            1);
        for (const Caso& c : casos.mid(2))
            EXPECT_EQ(f.cuenta(QStringLiteral("SELECT count(*) FROM D00SOL WHERE FSOLCIFNIF = ?"), {c.cif}), 0)
                << c.cif.toStdString();
    }
}

// A run that refused candidates for their values is no success: one box says how many it imported, none when it
// refused them all, and why.
TEST(ValoresImportados, ARunThatRefusesCandidatesSaysHowManyItImportedAndWhy)
{
    const QString buena = QStringLiteral("30000001A"), mala = QStringLiteral("30000002A"),
                  peor = QStringLiteral("30000003A");
    const QString motivo =
        QStringLiteral(" nº 1: FIMPPRODEC de D00IMP tiene «x», que no es una provincia de dos dígitos");
    const QString rehusadas = QStringLiteral("No se han importado por tener valores que no son válidos:\r\n");
    const auto origenCon = [&](BaseDatosFixture& f, const QStringList& cifs) {
        QList<std::pair<QString, int>> solicitudes;
        for (const QString& cif : cifs) {
            BaseDatosFixture::solicitudCon(f.origen, cif, 1);
            if (cif != buena) f.origen.pon("D00IMP", {{QStringLiteral("FIMPPRODEC"), QStringLiteral("x")}}, cif, 1);
            solicitudes.append({cif, 1});
        }
        return solicitudes;
    };
    struct Caso {
        const char* caso;
        QStringList cifs;
        QString texto;
    };
    const QList<Caso> casos = {
        {"todas rehusadas",
         {mala, peor},
         QStringLiteral("Proceso de importación finalizado\r\nNo se ha importado nada.\r\n\r\n") + rehusadas + mala +
             motivo + QStringLiteral("\r\n") + peor + motivo},
        {"una de dos",
         {buena, mala},
         QStringLiteral("Proceso de importación finalizado\r\nSe ha importado 1 de 2.\r\n\r\n") + rehusadas + mala +
             motivo},
    };
    for (const bool puesto : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(puesto ? "puesto, " : "base de datos, ") + c.caso);
            BaseDatosFixture f;

            ASSERT_TRUE(f.importaDe(puesto, origenCon(f, c.cifs)));

            ASSERT_EQ(f.local.prompter.log.size(), 1) << f.local.prompter.texts().join(" | ").toStdString();
            EXPECT_EQ(f.local.prompter.log[0].text, c.texto);
            EXPECT_EQ(f.local.prompter.log[0].icon, Icon::Warning);
            EXPECT_EQ(f.cuenta(QStringLiteral("SELECT count(*) FROM D00DEC")), c.cifs.contains(buena) ? 1 : 0);
        }
    }

    // Cancelled at a later candidate's question, the run tells what it refused before in the same box.
    BaseDatosFixture f;
    origenCon(f, {mala, buena});
    BaseDatosFixture::solicitudCon(f.local, buena, 7);
    f.local.fila(QStringLiteral("D00BSO"),
                 {{QStringLiteral("FBSOCIFNIF"), buena}, {QStringLiteral("FBSOCUENTA"), QStringLiteral("2222222222")}});
    f.local.prompter.answers = {Answer::Cancel};

    EXPECT_FALSE(f.importa({BaseDatosFixture::candidato(mala, 1), BaseDatosFixture::candidato(buena, 1, true)}));

    EXPECT_EQ(f.local.prompter.texts().mid(1),
              QStringList{QStringLiteral("Proceso de importación cancelado por el usuario\r\n\r\n") + rehusadas + mala +
                          motivo});
    EXPECT_EQ(f.local.prompter.log.last().icon, Icon::Warning);
    EXPECT_EQ(f.cuenta(QStringLiteral("SELECT count(*) FROM D00DEC")), 1);
}

namespace {

// Every table and column a statement of the connection reads or changes, in upper case ("T.C"; "T." for the table
// alone); with a schema name, only those of that attached database.
struct LecturasVistas {
    QSet<QString> vistas;
    QByteArray esquema;
    static int nota(void* yo, int accion, const char* a, const char* b, const char* bd, const char*)
    {
        auto* l = static_cast<LecturasVistas*>(yo);
        const bool lee = accion == SQLITE_READ || accion == SQLITE_UPDATE;
        if ((lee || accion == SQLITE_INSERT || accion == SQLITE_DELETE) && (l->esquema.isEmpty() || l->esquema == bd)) {
            const QString tabla = QString::fromUtf8(a).toUpper();
            if (!tabla.startsWith(QLatin1String("SQLITE_")) && !tabla.startsWith(QLatin1String("PRAGMA_")))
                l->vistas.insert(tabla + QLatin1Char('.') + (lee && b ? QString::fromUtf8(b).toUpper() : QString()));
        }
        return SQLITE_OK;
    }
};

}  // namespace

TEST_F(ImportarBaseDatosTest, WhatTheImportsReadOfASourceIsWhatTheSourceCheckAsksFor)
{
    solicitudCon(origen, kCifBd, 1);
    origen.fila(QStringLiteral("D00FIC"), {{QStringLiteral("FFICCIFNIF"), kCifBd},
                                           {QStringLiteral("FFICNUMERO"), 1},
                                           {QStringLiteral("FFICPROFIC"), QStringLiteral("03")}});
    origen.pon("D00DEC", {{QStringLiteral("FDECSOLGRB"), 1}}, kCifBd, 1);
    cuentaBancaria(local, QStringLiteral("1111111111"));
    local.prompter.answers = {Answer::Yes};
    LecturasVistas copia, puesto;
    puesto.esquema = "puesto";
    sqlite3_set_authorizer(fuente().Conexion().handle(), LecturasVistas::nota, &copia);
    Error e;
    Importar::PrecargaImportar(local.datos, fuente(), barra, e);
    ASSERT_FALSE(e);
    Importar::PrecargaSolicitudes(local.datos, fuente(), barra, e);
    ASSERT_FALSE(e);
    Importar::PrecargaIncidencias(local.datos, fuente(), barra, e);
    ASSERT_FALSE(e);
    Importar::PrecargaPuesto(fuente(), e);
    ASSERT_FALSE(e);
    ASSERT_TRUE(importa({candidato(kCifBd, 1, true), candidato(kCifBd, 1, true, QStringLiteral("I"))},
                        Importar::TipoImportacionBD::Todas));
    sqlite3_set_authorizer(local.datos.Conexion().handle(), LecturasVistas::nota, &puesto);
    ASSERT_TRUE(Importar::ImportarporPuesto(local.datos, local.prompter, barra,
                                            {{QStringLiteral("PUESTO 1"), origen.t.folder()}}));
    sqlite3_set_authorizer(local.datos.Conexion().handle(), nullptr, nullptr);
    ASSERT_TRUE(local.prompter.errors.isEmpty());
    EXPECT_EQ(mensajes().mid(1), (QStringList{Importar::kImportacionCompletada, Importar::kImportacionFinalizada}));
    ASSERT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC")), 2);

    const QList<Schema::TableColumn> pedidas = Importar::LecturasOrigen(local.datos, e);
    ASSERT_FALSE(e);
    QSet<QString> checked;
    for (const auto& [tabla, columna] : pedidas) checked.insert(tabla.toUpper() + QLatin1Char('.') + columna.toUpper());
    ASSERT_GT(copia.vistas.size(), 100);
    ASSERT_GT(puesto.vistas.size(), 100);
    for (const QString& leida : copia.vistas + puesto.vistas)
        // The order of a table's rows is read from its rowid, which every table has.
        EXPECT_TRUE(
            leida.endsWith(QLatin1String(".ROWID")) || checked.contains(leida) ||
            (leida.endsWith(QLatin1Char('.')) &&
             std::any_of(checked.begin(), checked.end(), [&](const QString& c) { return c.startsWith(leida); })))
            << leida.toStdString();
}

// Rows of the list that tie on name and number (two applicants of one family) come in the order the source stores
// them, whatever index it has; an application before an incidence sheet.
TEST_F(ImportarBaseDatosTest, TheListKeepsRowsOfOneNameAndNumberInTheirStoredOrder)
{
    const QString menor = QStringLiteral("11111111H"), mayor = QStringLiteral("22222222J");
    for (const QString& cif : {menor, mayor, QStringLiteral("33333333P")})
        origen.solicitante(cif, {{QStringLiteral("FSOLAPELL1"), cif == mayor || cif == menor ? "GARCÍA" : "ABAD"},
                                 {QStringLiteral("FSOLAPELL2"), QStringLiteral("PÉREZ")},
                                 {QStringLiteral("FSOLNOMBRE"), QStringLiteral("JUAN")}});
    // Applications stored in the order of their CIF/NIF, sheets in the other.
    for (const QString& cif : {menor, mayor, QStringLiteral("33333333P")}) solicitudCon(origen, cif, 1);
    for (const QString& cif : {mayor, menor})
        origen.fila(QStringLiteral("D00FIC"), {{QStringLiteral("FFICCIFNIF"), cif},
                                               {QStringLiteral("FFICNUMERO"), 1},
                                               {QStringLiteral("FFICPROFIC"), QStringLiteral("03")}});
    Error e;
    QStringList filas;
    for (const Importar::FilaPrecarga& f : Importar::PrecargaImportar(local.datos, fuente(), barra, e))
        filas << f.candidato.tipo + QLatin1Char(' ') + f.candidato.cifNif;
    ASSERT_FALSE(e);
    EXPECT_EQ(filas, (QStringList{"S 33333333P", "S 11111111H", "S 22222222J", "I 22222222J", "I 11111111H"}));
}

// The database of a backup is the user's own copy: its views are written again before anything reads one, and what
// the program never makes is left out of it, so a view the backup brought that does not compile, a copy kept in a
// write-ahead log, objects of no name of the program's or the tables a step cut by an earlier release left, list and
// import as any other.
TEST_F(ImportarBaseDatosTest, ABackupsDatabaseListsAndImportsWhateverViewsJournalAndObjectsItBrought)
{
    solicitudCon(origen, kCifBd, 1);
    const struct {
        const char* caso;
        QStringList sentencias;
    } casos[] = {
        {"vista que no compila",
         {QStringLiteral("DROP VIEW \"Importar solicitudes de base de datos\""),
          QStringLiteral("CREATE VIEW \"Importar solicitudes de base de datos\" AS SELECT FSOLNOEXISTE FROM D00SOL")}},
        {"registro de escritura anticipada", {QStringLiteral("PRAGMA journal_mode=WAL")}},
        {"tabla, vista, índice y disparador ajenos",
         {QStringLiteral("CREATE TABLE AJENA (x, y NOT NULL AS (length(hex(zeroblob(2000)))))"),
          QStringLiteral("INSERT INTO AJENA (x) VALUES (1)"),
          QStringLiteral("CREATE VIEW \"Vista ajena\" AS SELECT * FROM AJENA"),
          QStringLiteral("CREATE INDEX ajeno ON D00SOL (upper(FSOLNOMBRE))"),
          QStringLiteral("CREATE TRIGGER ajeno AFTER UPDATE ON D00DEC BEGIN DELETE FROM D00PAG; END")}},
        {"tabla de trabajo de un paso anotado",
         {QStringLiteral("CREATE TABLE MUN_COL_TOTAL_2013 (COD_PROV_LIM TEXT, COD_MUN_INE_LIM TEXT)"),
          QStringLiteral("INSERT INTO MUN_COL_TOTAL_2013 VALUES ('03', '001')")}},
        {"copia de una reconstrucción cortada de un paso anotado",
         {QStringLiteral("ALTER TABLE M00API RENAME TO M00APIvieja"),
          QStringLiteral("CREATE TABLE M00API (ID, CIF TEXT, TIPO NUMERIC, NOMBRE TEXT)")}},
    };
    QTemporaryDir copias;
    int importadas = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString ruta = QDir(copias.path()).filePath(QString::fromUtf8(c.caso) + QStringLiteral(".db3"));
        ASSERT_TRUE(QFile::copy(origen.t.path(), ruta));
        {
            SqliteDatabase db;
            ASSERT_FALSE(db.open(ruta));
            for (const QString& sql : c.sentencias) ASSERT_FALSE(db.execScript(sql)) << sql.toStdString();
        }
        cClaseDatosDAO dao;
        const Error e = Importar::AbreCopiaSeguridad(local.datos, ruta, dao, barra);
        ASSERT_FALSE(e) << e.description.toStdString();
        Error lectura;
        const QList<Importar::FilaPrecarga> filas = Importar::PrecargaImportar(local.datos, dao, barra, lectura);
        ASSERT_FALSE(lectura) << lectura.description.toStdString();
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas[0].candidato.cifNif, kCifBd);
        local.prompter.log.clear();
        EXPECT_TRUE(Importar::ImportarBaseDatos(local.datos, local.prompter, barra, {filas[0].candidato}, {1}, dao,
                                                Importar::TipoImportacionBD::Solicitudes));
        EXPECT_TRUE(local.prompter.errors.isEmpty()) << local.prompter.errors.value(0).description.toStdString();
        // Each case's under a number of its own.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifBd}), ++importadas);
    }
}

// The import of a backup leaves out a table under a name that SQLite and the program read apart, or that ends in a
// blank, as the restore does: nothing of its rows is left in the copy it reads, and the applications import.
TEST_F(ImportarBaseDatosTest, ABackupsTableOfANameReadApartIsLeftOutWithItsPagesAndTheApplicationsImport)
{
    solicitudCon(origen, kCifBd, 1);
    QTemporaryDir copias;
    int importadas = 0;
    for (const CopiasHostiles::TablaDeNombre& n : CopiasHostiles::tablasDeNombresLeidosAparte()) {
        SCOPED_TRACE(n.caso);
        const QString ruta = QDir(copias.path()).filePath(QString::number(importadas) + QStringLiteral(".db3"));
        ASSERT_TRUE(QFile::copy(origen.t.path(), ruta));
        {
            SqliteDatabase db;
            ASSERT_FALSE(db.open(ruta));
            CopiasHostiles::tablaAjenaConNombre(db, n.nombre, n.filas, n.bytes, n.unica);
        }
        cClaseDatosDAO dao;
        const Error e = Importar::AbreCopiaSeguridad(local.datos, ruta, dao, barra);
        ASSERT_FALSE(e) << e.description.toStdString();
        EXPECT_EQ(CopiasHostiles::paginasDeNadie(ruta), 0);
        QFile copia(ruta);
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
        EXPECT_FALSE(copia.readAll().contains(CopiasHostiles::marcaDeFila()));
        Error lectura;
        const QList<Importar::FilaPrecarga> filas = Importar::PrecargaImportar(local.datos, dao, barra, lectura);
        ASSERT_FALSE(lectura) << lectura.description.toStdString();
        ASSERT_EQ(filas.size(), 1);
        EXPECT_TRUE(Importar::ImportarBaseDatos(local.datos, local.prompter, barra, {filas[0].candidato}, {1}, dao,
                                                Importar::TipoImportacionBD::Solicitudes));
        EXPECT_TRUE(local.prompter.errors.isEmpty()) << local.prompter.errors.value(0).description.toStdString();
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifBd}), ++importadas);
    }
}

// A backup whose tables are not as the program makes them at its level is refused as the restore refuses it, naming
// the first difference, before anything is read from it: a constraint the program does not give, a column added or
// declared otherwise.
TEST_F(ImportarBaseDatosTest, ABackupWhoseTablesAreNotAsTheProgramMakesThemIsRefused)
{
    solicitudCon(origen, kCifBd, 1);
    const auto redefine = [](const char* tabla, const char* antes, const char* despues) {
        return QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, '%2', '%3') "
                              "WHERE name = '%1'; PRAGMA writable_schema = OFF;")
            .arg(QLatin1String(tabla), QString::fromUtf8(antes).replace(u'\'', QLatin1String("''")),
                 QString::fromUtf8(despues).replace(u'\'', QLatin1String("''")));
    };
    const struct {
        const char* caso;
        QString sentencias;
        QString motivo;
    } casos[] = {
        {"CHECK de la tabla",
         redefine("D00DE2", "Bloqueo TEXT DEFAULT ''", "Bloqueo TEXT DEFAULT '', CHECK (FDE2ESTPAC <> 2)"),
         QStringLiteral("la tabla D00DE2 tiene la restricción \"CHECK (FDE2ESTPAC <> 2)\", que el programa no le da")},
        {"CHECK de un campo",
         redefine("D00SOL", "FSOLDIRECC TEXT,", "FSOLDIRECC TEXT CHECK (length(FSOLDIRECC) < 60),"),
         QStringLiteral("el campo FSOLDIRECC de D00SOL se define como \"TEXT CHECK (length(FSOLDIRECC) < 60)\", y el "
                        "programa lo define como \"TEXT\"")},
        {"campo añadido", QStringLiteral("ALTER TABLE D00SOL ADD COLUMN FSOLOTRO TEXT"),
         QStringLiteral("el campo FSOLOTRO de D00SOL no es del programa")},
        {"DEFAULT cambiado", redefine("D00SOL", "Bloqueo TEXT DEFAULT ''", "Bloqueo TEXT DEFAULT 'N'"),
         QStringLiteral("el campo Bloqueo de D00SOL se define como \"TEXT DEFAULT 'N'\", y el programa lo define como "
                        "\"TEXT DEFAULT ''\"")},
        // Judged from its text before the steps of its level run on a copy: the copy never works the DEFAULT out.
        {"de un nivel anterior, con un campo de más cuyo DEFAULT no es un valor",
         QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = 7; DROP TABLE M00CTM; ") +
             redefine("M00NIV", "FNIVNIVEL INTEGER",
                      "FNIVNIVEL INTEGER, FNIVRELLENO BLOB DEFAULT (zeroblob(900000000))"),
         QStringLiteral("el campo FNIVRELLENO de M00NIV no es del programa")},
        {"campo calculado de la tabla del nivel",
         redefine("M00NIV", "FNIVNIVEL INTEGER", "FNIVX TEXT, FNIVNIVEL INTEGER AS (length(zeroblob(5000000)))"),
         QStringLiteral("el campo FNIVNIVEL de M00NIV se define como \"INTEGER AS (length(zeroblob(5000000)))\", y el "
                        "programa lo define como \"INTEGER\"")},
        {"tabla de trabajo con un campo de más",
         QStringLiteral("CREATE TABLE MUN_COL_TOTAL_2013 (COD_PROV_LIM TEXT, COD_MUN_INE_LIM TEXT, OTRO)"),
         QStringLiteral("el campo OTRO de MUN_COL_TOTAL_2013 no es del programa")},
    };
    QTemporaryDir copias;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString ruta = QDir(copias.path()).filePath(QString::fromUtf8(c.caso) + QStringLiteral(".db3"));
        ASSERT_TRUE(QFile::copy(origen.t.path(), ruta));
        {
            SqliteDatabase db;
            ASSERT_FALSE(db.open(ruta));
            ASSERT_FALSE(db.execScript(c.sentencias)) << c.sentencias.toStdString();
        }
        cClaseDatosDAO dao;
        const sqlite3_int64 usada = sqlite3_memory_used();
        sqlite3_memory_highwater(1);
        const Error e = Importar::AbreCopiaSeguridad(local.datos, ruta, dao, barra);
        // Within the memory of an ordinary check (a few megabytes), whatever the archive's text asks for.
        EXPECT_LT(sqlite3_memory_highwater(0) - usada, 32 * 1024 * 1024);
        EXPECT_EQ(e.number, ErrorNumber::NotSqliteDatabase);
        EXPECT_EQ(e.description, QStringLiteral("El archivo ") + ruta +
                                     QStringLiteral(" no es una base de datos del programa: ") + c.motivo +
                                     QLatin1Char('.'));
        EXPECT_FALSE(dao.Conexion().isOpen());
    }
}

// An archive built to make its check hold memory or work without end, or whose file is damaged, is refused as the
// restore refuses it, before anything of it is read or imported, within the memory of an ordinary check for the
// whole process: what no judgement of the text can refuse, a bound does, and the refusal names it.
TEST_F(ImportarBaseDatosTest, ABackupBuiltToHoldMemoryOrWorkOrDamagedIsRefusedBeforeAnythingIsImported)
{
    ASSERT_TRUE(MemoriaProceso::reiniciaPico()) << "the process's peak memory cannot be set back here";
    solicitudCon(origen, kCifBd, 1);
    const struct {
        const char* caso;
        std::function<void(SqliteDatabase&)> cambia;
        QString motivo;
        qint64 memoria = 48 * 1024 * 1024;
        std::function<void(const QString&)> dana = {};  // the file, closed
    } casos[] = {
        {"tablas ajenas con un comentario de 4 MB",
         [](SqliteDatabase& db) { CopiasHostiles::tablasAjenasConComentario(db, 10, 4000000); },
         QStringLiteral(
             "la tabla «AJENA0» tiene una definición de más de 65.536 caracteres, y ninguna del programa llega "
             "a tanto")},
        {"índice del programa con una condición de 4 MB",
         [](SqliteDatabase& db) { CopiasHostiles::indiceConCondicionLarga(db, 4000000); },
         QStringLiteral("el índice D00NOT_CifNif no está definido como lo define el programa")},
        {"versión de 5 MB", [](SqliteDatabase& db) { CopiasHostiles::versionLarga(db, 5000000); },
         Funciones::kCopiaValorLargo},
        {"tablas que llenan la memoria", [](SqliteDatabase& db) { CopiasHostiles::tablasQueLlenanMemoria(db); },
         Funciones::kCopiaPideMemoria, Funciones::kMemoriaAcotada + 48 * 1024 * 1024},
        {"tabla dañada",
         {},
         Funciones::kCopiaDanada,
         48 * 1024 * 1024,
         [](const QString& ruta) { CopiasHostiles::danaTabla(ruta, QStringLiteral("D00PAG")); }},
        // Its list of objects, where the count of its objects finds it.
        {"lista con una hoja de 20 filas de más",
         {},
         Funciones::kCopiaDanada,
         48 * 1024 * 1024,
         [](const QString& ruta) { CopiasHostiles::hojaConFilasDeMas(ruta, 20); }},
    };
    QTemporaryDir copias;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString ruta = QDir(copias.path()).filePath(QString::fromUtf8(c.caso) + QStringLiteral(".db3"));
        ASSERT_TRUE(QFile::copy(origen.t.path(), ruta));
        if (c.cambia) {
            SqliteDatabase db;
            ASSERT_FALSE(db.open(ruta));
            c.cambia(db);
        } else {
            ASSERT_NO_FATAL_FAILURE(c.dana(ruta));
        }
        cClaseDatosDAO dao;
        ASSERT_TRUE(MemoriaProceso::reiniciaPico());
        const qint64 antes = MemoriaProceso::actual();
        const Error e = Importar::AbreCopiaSeguridad(local.datos, ruta, dao, barra);
        EXPECT_LT(MemoriaProceso::pico() - antes, c.memoria);
        EXPECT_EQ(e.number, ErrorNumber::NotSqliteDatabase);
        EXPECT_EQ(e.description, Importar::MensajeNoEsBaseDatosPrograma(ruta, c.motivo));
        EXPECT_FALSE(dao.Conexion().isOpen());
    }
    EXPECT_EQ(Importar::MensajeNoEsBaseDatosPrograma(QStringLiteral("/copias/surcano.db3"), Funciones::kCopiaDanada),
              QStringLiteral("El archivo /copias/surcano.db3 no es una base de datos del programa: su contenido está "
                             "dañado."));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifBd}), 0);
}

// The import of a backup judges an archive whose file's header counts otherwise than its pages, or whose trees are
// damaged, as the restore does, either side of the size from which SQLite's integrity check ran on several
// connections: what SQLite finds damaged once the views are taken out is refused before anything reads it, or written
// again whole where every tree is; what it finds whole is read as it stands.
using ImportarCopiaDanada = ImportarBaseDatosTest;
TEST_F(ImportarCopiaDanada, ADamagedBackupIsRefusedOrWrittenAgainWholeAsSQLiteJudgesItWhateverItsSize)
{
    using CopiasHostiles::CopiaDanada;
    QTemporaryDir copias;
    const QString ruta = QDir(copias.path()).filePath(QStringLiteral("surcano.db3"));
    const auto inodo = [&] {
        struct stat s {};
        return ::stat(QFile::encodeName(ruta).constData(), &s) == 0 ? s.st_ino : ino_t(0);
    };
    for (const bool grande : {false, true}) {
        for (const CopiaDanada& c : CopiasHostiles::copiasDanadas()) {
            SCOPED_TRACE(std::string(c.caso) + (grande ? ", grande" : ", pequeña"));
            QFile::remove(ruta);
            ASSERT_TRUE(QFile::copy(CopiasHostiles::oficinaParaDanar(grande, c.vaciado), ruta));
            ASSERT_NO_FATAL_FAILURE(c.dana(ruta));
            const QString sqlite = CopiasHostiles::integridadSinVistas(ruta);
            ASSERT_EQ(sqlite == QLatin1String("ok"), c.juicio == CopiaDanada::Entera) << sqlite.toStdString();
            const ino_t antes = inodo();
            const qint64 solicitantes = grande ? 20000 : 1500;
            cClaseDatosDAO dao;
            const Error e = Importar::AbreCopiaSeguridad(local.datos, ruta, dao, barra);
            if (c.juicio == CopiaDanada::Rechazada) {
                EXPECT_EQ(e.number, ErrorNumber::NotSqliteDatabase);
                EXPECT_EQ(e.description, Importar::MensajeNoEsBaseDatosPrograma(ruta, Funciones::kCopiaDanada));
                EXPECT_FALSE(dao.Conexion().isOpen());
                continue;
            }
            ASSERT_FALSE(e) << e.description.toStdString();
            EXPECT_EQ(inodo() != antes, c.juicio == CopiaDanada::Reescrita);
            EXPECT_EQ(CopiasHostiles::integridadSinVistas(ruta), QStringLiteral("ok"));
            EXPECT_EQ(dao.Conexion().scalar(QStringLiteral("SELECT count(*) FROM D00SOL")).toLongLong(), solicitantes);
        }
    }
}

// A copy of the database whose pages were damaged after it was chosen (a drive that failed, a copy cut short): the
// import stops where it meets the damage and tells the clerk what happened and what to do, in words of his own,
// SQLite's after them for whoever supports the office; nothing of the application stays.
TEST_F(ImportarBaseDatosTest, ADamagedSourceIsToldInSpanishAndImportsNothing)
{
    solicitudCon(origen, kCifBd, 1);
    origen.t.db().close();
    fuente();
    CopiasHostiles::danaTabla(origen.t.path(), QStringLiteral("D00PAG"));
    EXPECT_FALSE(importa({candidato(kCifBd, 1)}));
    ASSERT_EQ(local.prompter.errors.size(), 1);
    EXPECT_EQ(local.prompter.errors[0].description,
              Sqlite::kDanada + QStringLiteral(" (database disk image is malformed)"));
    EXPECT_EQ(Sqlite::kDanada, QStringLiteral("El fichero de la base de datos está dañado o no es una base de datos: "
                                              "restaure la última copia de seguridad."));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifBd}), 0);
}

TEST_F(ImportarBaseDatosTest, ASourceWithoutATableOrAColumnTheImportsReadOrWithAViewInPlaceOfATableIsRefused)
{
    solicitudCon(origen, kCifBd, 1);
    origen.pon("D00DEC", {{QStringLiteral("FDECSOLGRB"), 1}}, kCifBd, 1);
    struct Caso {
        const char* caso;
        QStringList sentencias;
        QString motivo;
    };
    const QList<Caso> casos = {
        {"sin tabla", {QStringLiteral("DROP TABLE D00PAG")}, QStringLiteral("falta la tabla D00PAG")},
        {"sin tabla de trabajo", {QStringLiteral("DROP TABLE T00RER")}, QStringLiteral("falta la tabla T00RER")},
        {"sin campo",
         {QStringLiteral("ALTER TABLE D00ICR DROP COLUMN FICRCUOSAT")},
         QStringLiteral("falta el campo FICRCUOSAT de D00ICR")},
        {"sin campo de una consulta",
         {QStringLiteral("ALTER TABLE D00DEC DROP COLUMN FDECSOLGRB")},
         QStringLiteral("falta el campo FDECSOLGRB de D00DEC")},
        {"una vista",
         {QStringLiteral("DROP TABLE D00PAG"),
          QStringLiteral(
              "CREATE VIEW D00PAG AS SELECT FDECCIFNIF AS FPAGCIFNIF, FDECCODSOL AS FPAGCODSOL FROM D00DEC")},
         QStringLiteral("D00PAG es una vista")},
    };
    QTemporaryDir copias;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString carpeta = QDir(copias.path()).filePath(QString::fromLatin1(c.caso).replace(u' ', u'_'));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString ruta = QDir(carpeta).filePath(QStringLiteral("surcano.db3"));
        ASSERT_TRUE(QFile::copy(origen.t.path(), ruta));
        {
            SqliteDatabase db;
            ASSERT_FALSE(db.open(ruta));
            for (const QString& sql : c.sentencias) ASSERT_FALSE(db.exec(sql)) << sql.toStdString();
        }
        const QString mensaje = Importar::MensajeNoEsBaseDatosPrograma(ruta, c.motivo);
        EXPECT_EQ(mensaje, QStringLiteral("El archivo ") + ruta +
                               QStringLiteral(" no es una base de datos del "
                                              "programa: ") +
                               c.motivo + QLatin1Char('.'));
        cClaseDatosDAO dao;
        const Error e = Importar::AbreOrigenBD(local.datos, ruta, true, dao);
        EXPECT_EQ(e.number, ErrorNumber::NotSqliteDatabase);
        EXPECT_EQ(e.description, mensaje);
        EXPECT_FALSE(dao.Conexion().isOpen());
        // The database of a backup likewise, though its views are written again first.
        const Error copia = Importar::AbreCopiaSeguridad(local.datos, ruta, dao, barra);
        EXPECT_EQ(copia.number, ErrorNumber::NotSqliteDatabase);
        EXPECT_EQ(copia.description, mensaje);
        EXPECT_FALSE(dao.Conexion().isOpen());

        // A workstation's database likewise: nothing of it imported, and where it was refused told.
        local.prompter.errors.clear();
        EXPECT_FALSE(
            Importar::ImportarporPuesto(local.datos, local.prompter, barra, {{QStringLiteral("PUESTO 1"), carpeta}}));
        ASSERT_EQ(local.prompter.errors.size(), 1);
        EXPECT_EQ(local.prompter.errors[0].description, mensaje);
        EXPECT_EQ(local.prompter.errors[0].module, QStringLiteral("frmImportarporpuesto"));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC")), 0);
    }
}
