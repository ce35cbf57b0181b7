/*
 * Tests of IrAForm, the way from the list of applications to the print preparation or the
 * declaration window. Each test sets up the call data and the scripted answers, runs the gateway
 * through ir, and looks at the messages, the window recorded and the applicant's lock. The gateway
 * takes the lock, loads the header rows, runs the checks for a print preparation or the import or
 * recovery for a declaration, opens the window and gives the lock back. Whatever stops it on the
 * way, no window may open and its own lock may not remain.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "applications/guardar_solicitud.h"
#include "applications/pasarela.h"
#include "declaration/entradas_declaracion.h"
#include "printing/entradas_impresion.h"
#include "shell/ado_fixture.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db_snapshot.h"
#include "shell/session/entry_points.h"
#include "shell/text/presence.h"
#include "support/campaign_db.h"
#include "support/fichero_rec.h"

using namespace Solicitudes;

namespace {

const QString kCifPasarela = QStringLiteral("22222222J");
// The second message after a SIGPAC file that cannot be used; Cancel here gives up, Ok goes on
// without the data.
const QString kSinSigpac = QStringLiteral("No se podrán usar los datos SIGPAC");

// What a window opened by the gateway received, and the applicant's lock while it was open.
struct VentanaAbierta {
    // The sigpac pointer is not owned, and the tests only compare its address. The lock is read
    // inside the entry point, since it is already released by the time ir returns.
    QString entrada;
    QVariantMap propiedades;
    cClaseDatosDAO* sigpac = nullptr;
    QString bloqueo;
};

// One application of an applicant, its windows recorded instead of shown and its checks scripted.
class Pasarela : public ::testing::Test, public AdoFixture {
protected:
    QList<VentanaAbierta> abiertas;
    // Handed back unchanged by the checks in ir, so a test has to fill it before the call; the
    // checks run just for the print preparation.
    ResultadoPrevio guion;  // what the checks give
    QList<EntradaPrevia> comprobadas;
    QStringList vistoPorComprobaciones;  // the lock and the header buffers when the checks ran
    // Kept between calls of ir, which changes only the destination; tests that call it several
    // times rely on the rest staying as set.
    LlamadaIrAForm llamada;

    const QStringList ventanas = {Impresion::kFrmPrepImprimir, Declaracion::kFrmDeclaracionSuperficies,
                                  Declaracion::kFrmDeclaracionSuperficiesDOS};

    void SetUp() override
    {
        // The name parts have blanks on both sides on purpose: the windows must receive them
        // trimmed and reordered as ROSA BENÍTEZ CANO. An empty Bloqueo means that nobody holds the
        // applicant.
        t.exec(
            QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, Usuario, Bloqueo) "
                           "VALUES (1, ?, 'BENÍTEZ  ', 'CANO ', '  ROSA ', '0001', '')"),
            {kCifPasarela});
        CabeceraSolicitud c;
        c.cifNif = kCifPasarela;
        c.solicitud = 1;
        c.nueva = true;
        c.marcas.insert(QStringLiteral("FDECALGODO"), true);
        // Saving goes through the real routine, which creates the header rows that the gateway
        // reads later. Its messages are dropped below so that the tests count only those of the
        // gateway.
        ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, QDate(2013, 4, 5)));
        prompter.log.clear();
        // The entry points are shared by the whole program, not held by the fixture. The name is
        // captured by value because the loop variable is gone when the recorder runs.
        for (const QString& v : ventanas)
            EntryPoints::add(v, v, [this, v](EntryCall& c) {
                abiertas.append({v, c.propiedades, c.sigpac, bloqueo()});
                return true;
            });
        llamada.cifNif = kCifPasarela;
        llamada.solicitud = 1;
    }
    void TearDown() override
    {
        // Registers the windows again without a recorder. The recorders hold a pointer to this
        // fixture, which is destroyed after the test, so they must not stay registered.
        for (const QString& v : ventanas) EntryPoints::add(v, v);
    }

    QString bloqueo() { return t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(); }
    void estado(int e) { t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = ?"), {e}); }

    // Returns the name of the window opened, or an empty text when the gateway stopped before
    // that.
    QString ir(const QString& destino)
    {
        llamada.destino = destino;
        return IrAForm(
            datos, prompter, llamada, [this](cClaseDatosADO& d, Prompter&, ProgressSink&, const EntradaPrevia& e) {
                comprobadas << e;
                // Taken while the checks run, as both the lock and the buffers may be different
                // after the gateway returns.
                vistoPorComprobaciones = {bloqueo(),
                                          d.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECCODSOL")).toString(),
                                          d.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1CIFNIF")).toString(),
                                          d.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2ESTPAC")).toString()};
                return guion;
            });
    }

    // The campaign's SIGPAC file, with its enclosure table and no rows.
    QString sigpacBueno()
    {
        const QString ruta = QDir(t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
        SqliteDatabase db;
        EXPECT_FALSE(db.open(ruta, SqliteDatabase::Mode::Create));
        EXPECT_FALSE(db.exec(QStringLiteral("CREATE TABLE SigPac2013 (FSIGCODMUN TEXT, FSIGPOLIGO INTEGER)")));
        return ruta;
    }
};

TEST_F(Pasarela, APrintPreparationOfAnApplicationNotOpenOnlySaysItsState)
{
    // State 0 is an open application; these four are the others, each with its own text. One
    // warning is all that happens: no checks, no window and no lock.
    const struct {
        int estado;
        const char* texto;
    } casos[] = {{1, "Esa solicitud ya está LISTA PARA IMPRIMIR"},
                 {2, "Esa solicitud ya está CERRADA"},
                 {3, "Esa solicitud ya está REMESADA"},
                 {4, "Esa solicitud ya está REMESADA TELEMATICAMENTE"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        prompter.log.clear();
        estado(c.estado);
        EXPECT_TRUE(ir(Impresion::kFrmPrepImprimir).isEmpty());
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_EQ(prompter.log[0].text, QString::fromUtf8(c.texto));
        EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
        EXPECT_TRUE(comprobadas.isEmpty());
        EXPECT_TRUE(abiertas.isEmpty());
        EXPECT_TRUE(bloqueo().isEmpty());
    }
}

TEST_F(Pasarela, FindingsAreShownInOrderAndABlockingOneLeavesWithoutOpening)
{
    guion.seguir = true;
    // The flag at the end of each finding says whether it blocks. The third does, so the fourth is
    // never shown although seguir is true.
    guion.hallazgos = {{QStringLiteral("aviso"), HallazgoPrevio::Icono::Aviso, false},
                       {QStringLiteral("informa"), HallazgoPrevio::Icono::Informacion, false},
                       {QStringLiteral("bloquea"), HallazgoPrevio::Icono::Error, true},
                       {QStringLiteral("después"), HallazgoPrevio::Icono::Informacion, false}};
    EXPECT_TRUE(ir(Impresion::kFrmPrepImprimir).isEmpty());
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("aviso"), QStringLiteral("informa"), QStringLiteral("bloquea")}));
    EXPECT_EQ((QList<Icon>{prompter.log[0].icon, prompter.log[1].icon, prompter.log[2].icon}),
              (QList<Icon>{Icon::Warning, Icon::Information, Icon::Critical}));
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_TRUE(bloqueo().isEmpty());

    // A validation that did not complete leaves silently.
    prompter.log.clear();
    // With no findings and seguir false there is nothing to tell, and the gateway still has to
    // stop.
    guion.hallazgos.clear();
    guion.seguir = false;
    EXPECT_TRUE(ir(Impresion::kFrmPrepImprimir).isEmpty());
    EXPECT_TRUE(prompter.log.isEmpty());
    // The list adds up over both calls of this test, so 2 means that the checks ran once in each.
    EXPECT_EQ(comprobadas.size(), 2);
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_TRUE(bloqueo().isEmpty());
}

TEST_F(Pasarela, AFlagSetByTheChecksStillOpensThePrintPreparationUnderTheLock)
{
    llamada.rutaSigpac = sigpacBueno();
    llamada.letModifi = true;
    guion.seguir = true;
    // A finding that does not block is shown and the way goes on.
    guion.hallazgos = {{QStringLiteral("Error 104"), HallazgoPrevio::Icono::Aviso, false}};
    // Each flag becomes a property of the window under its own name. The one that is false is
    // passed on too, not left out.
    guion.banderas = {{QStringLiteral("LetError31"), false}, {QStringLiteral("LetError104"), true}};
    EXPECT_EQ(ir(Impresion::kFrmPrepImprimir), Impresion::kFrmPrepImprimir);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Error 104")});
    ASSERT_EQ(comprobadas.size(), 1);
    EXPECT_EQ(comprobadas[0].cifNif, kCifPasarela);
    EXPECT_EQ(comprobadas[0].solicitud, 1);
    EXPECT_TRUE(comprobadas[0].letModifi);
    ASSERT_NE(comprobadas[0].sigpac, nullptr);
    // The checks run under the lock with the application's header rows in the buffers.
    EXPECT_EQ(vistoPorComprobaciones,
              (QStringList{QStringLiteral("0001"), QStringLiteral("1"), kCifPasarela, QStringLiteral("0")}));
    ASSERT_EQ(abiertas.size(), 1);
    const VentanaAbierta& a = abiertas[0];
    EXPECT_EQ(a.entrada, Impresion::kFrmPrepImprimir);
    EXPECT_EQ(a.bloqueo, QStringLiteral("0001"));
    // The checks and the window work on the same SIGPAC connection; it is not opened a second
    // time.
    EXPECT_EQ(a.sigpac, comprobadas[0].sigpac);
    EXPECT_EQ(a.propiedades.value(QStringLiteral("LetCifNif")).toString(), kCifPasarela);
    EXPECT_EQ(a.propiedades.value(QStringLiteral("LetNombreSolicitante")).toString(),
              QStringLiteral("ROSA BENÍTEZ CANO"));
    EXPECT_EQ(a.propiedades.value(QStringLiteral("LetSolicitud")), QVariant(1));
    EXPECT_EQ(a.propiedades.value(QStringLiteral("LetError104")), QVariant(true));
    EXPECT_EQ(a.propiedades.value(QStringLiteral("LetError31")), QVariant(false));
    EXPECT_TRUE(bloqueo().isEmpty());
}

TEST_F(Pasarela, AnErrorOfTheChecksGoesToTheErrorPathAfterTheirFindings)
{
    guion.seguir = true;
    guion.hallazgos = {{QStringLiteral("informa"), HallazgoPrevio::Icono::Informacion, false}};
    // The error wins over seguir being true, but the findings gathered before it are still shown
    // first.
    guion.error = Error::make(3265, QStringLiteral("falta una columna"));
    EXPECT_TRUE(ir(Impresion::kFrmPrepImprimir).isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("informa")});
    ASSERT_EQ(prompter.errors.size(), 1);
    // The number of the original error is kept, while module and procedure name the gateway that
    // reported it.
    EXPECT_EQ(prompter.errors[0].number, 3265);
    EXPECT_EQ(prompter.errors[0].module, QStringLiteral("frmSolicitudes"));
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("IrAForm"));
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_TRUE(bloqueo().isEmpty());
}

TEST_F(Pasarela, AnUnexpectedErrorReleasesTheLockAndOpensNothing)
{
    // Without this table the header rows cannot be loaded, which fails before the checks for both
    // destinations.
    t.exec(QStringLiteral("DROP TABLE D00DE1"));
    for (const QString& destino : {Impresion::kFrmPrepImprimir, Declaracion::kFrmDeclaracionSuperficies}) {
        SCOPED_TRACE(destino.toStdString());
        prompter.errors.clear();
        EXPECT_TRUE(ir(destino).isEmpty());
        ASSERT_EQ(prompter.errors.size(), 1);
        EXPECT_EQ(prompter.errors[0].module, QStringLiteral("frmSolicitudes"));
        EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("IrAForm"));
        EXPECT_TRUE(comprobadas.isEmpty());
        EXPECT_TRUE(abiertas.isEmpty());
        EXPECT_TRUE(bloqueo().isEmpty());
    }
}

// Without its D00DE2 row the application has no state: the gateway's error path says so, nothing opens.
TEST_F(Pasarela, AnApplicationWithoutItsStateRowIsReportedAndOpensNothing)
{
    t.exec(QStringLiteral("DELETE FROM D00DE2"));
    guion.seguir = true;
    for (const QString& destino : {Impresion::kFrmPrepImprimir, Declaracion::kFrmDeclaracionSuperficies}) {
        SCOPED_TRACE(destino.toStdString());
        prompter.errors.clear();
        EXPECT_TRUE(ir(destino).isEmpty());
        ASSERT_EQ(prompter.errors.size(), 1);
        // The state is looked up in a buffer that has no row, so the error is that of a missing
        // field and not one of the database.
        EXPECT_EQ(prompter.errors[0].number, ErrorNumber::FieldNotInBuffer);
        EXPECT_EQ(prompter.errors[0].module, QStringLiteral("frmSolicitudes"));
        EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("IrAForm"));
        EXPECT_TRUE(comprobadas.isEmpty());
        EXPECT_TRUE(abiertas.isEmpty());
        EXPECT_TRUE(bloqueo().isEmpty());
    }
}

TEST_F(Pasarela, AnApplicantLockedByAnotherUserOpensNothing)
{
    // Marks user 0002 as present, so the lock written below belongs to somebody still at work. The
    // held file has to live until the end of the test, or that user would count as gone.
    HeldFile otro = Presence::take(t.folder(), QStringLiteral("0002"), nullptr);
    ASSERT_TRUE(otro.isHeld());
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002'"));
    guion.seguir = true;
    EXPECT_TRUE(ir(Impresion::kFrmPrepImprimir).isEmpty());
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(
        prompter.log[0].text.startsWith(QStringLiteral("No se puede bloquear al solicitante ROSA BENÍTEZ CANO")));
    EXPECT_TRUE(comprobadas.isEmpty());
    EXPECT_TRUE(abiertas.isEmpty());
    // The lock of the other user must survive; a gateway that cleared Bloqueo on its way out would
    // free an applicant it never held.
    EXPECT_EQ(bloqueo(), QStringLiteral("0002"));
}

TEST_F(Pasarela, ASigpacFileThatCannotBeUsedIsToldAndTheUserChooses)
{
    const QString carpeta = t.folder();
    // Three ways to fail, each with a text of its own: a path in a folder that does not exist, a
    // directory with the name of the file, and a file that begins like an Access database.
    const QString falta = QDir(carpeta).filePath(QStringLiteral("no/SIGPAC13.MDB"));
    const QString directorio = QDir(carpeta).filePath(QStringLiteral("dir/SIGPAC13.MDB"));
    ASSERT_TRUE(QDir().mkpath(directorio));
    const QString jet = QDir(carpeta).filePath(QStringLiteral("jet/SIGPAC13.MDB"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(jet).path()));
    {
        QFile f(jet);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length 20 is given because the text contains zero bytes, at which a plain C string
        // would end: 4 bytes, 15 letters and spaces, and a closing zero.
        f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(100, '\0'));
    }
    const struct {
        QString ruta;
        QString texto;
    } casos[] = {
        {falta, QStringLiteral("No se encontró la base de datos ") + QDir::toNativeSeparators(falta)},
        {directorio, QStringLiteral("No se puede abrir el fichero ") + QDir::toNativeSeparators(directorio)},
        {jet, QStringLiteral("El archivo ") + QDir::toNativeSeparators(jet) +
                  QStringLiteral(" es una base de datos de Access (Jet); debe suministrarse en formato SQLite.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        llamada.rutaSigpac = c.ruta;
        // Cancel: nothing is locked, written or opened.
        prompter.log.clear();
        prompter.answers = {Answer::Cancel};
        // The snapshot covers the whole database, so even a lock that was taken and left behind
        // would show.
        const QStringList antes = DbSnapshot::everything(t.db());
        EXPECT_TRUE(ir(Declaracion::kFrmDeclaracionSuperficies).isEmpty());
        // First the cause, which depends on the file, then the question whether to go on without
        // the data.
        EXPECT_EQ(prompter.texts(), (QStringList{c.texto, kSinSigpac}));
        EXPECT_EQ(prompter.log[1].icon, Icon::Warning);
        EXPECT_EQ(DbSnapshot::everything(t.db()), antes);
        EXPECT_TRUE(abiertas.isEmpty());
        // OK: the window opens without SIGPAC data.
        prompter.log.clear();
        prompter.answers = {Answer::Ok};
        EXPECT_EQ(ir(Declaracion::kFrmDeclaracionSuperficies), Declaracion::kFrmDeclaracionSuperficies);
        EXPECT_EQ(prompter.texts(), (QStringList{c.texto, kSinSigpac}));
        ASSERT_EQ(abiertas.size(), 1);
        EXPECT_EQ(abiertas[0].sigpac, nullptr);
        EXPECT_TRUE(bloqueo().isEmpty());
        abiertas.clear();
    }
}

TEST_F(Pasarela, ASigpacFileHeldByAnotherProgramMayBeTriedAgain)
{
    llamada.rutaSigpac = sigpacBueno();
    SqliteDatabase otro;
    ASSERT_FALSE(otro.open(llamada.rutaSigpac));
    // An exclusive transaction keeps other connections from reading the file for as long as this
    // one is open, so trying again fails in the same way.
    ASSERT_FALSE(otro.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    const QString retenida =
        QStringLiteral("No se pudo establecer conexión con la fuente de datos\rError devuelto por el "
                       "controlador: 3260\rLa base de datos está abierta exclusivamente");
    // Retry brings the same message a second time, Cancel gives the file up, and Ok accepts going
    // on without SIGPAC data. That makes the three texts expected below.
    prompter.answers = {Answer::Retry, Answer::Cancel, Answer::Ok};
    guion.seguir = true;
    EXPECT_EQ(ir(Impresion::kFrmPrepImprimir), Impresion::kFrmPrepImprimir);
    EXPECT_EQ(prompter.texts(), (QStringList{retenida, retenida, kSinSigpac}));
    EXPECT_EQ(prompter.log[0].icon, Icon::Question);
    ASSERT_EQ(comprobadas.size(), 1);
    // The checks still run and have to cope with a null SIGPAC pointer, as does the window.
    EXPECT_EQ(comprobadas[0].sigpac, nullptr);
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0].sigpac, nullptr);
}

TEST_F(Pasarela, TheDeclarationOffersTheRecoveryOnlyForAnOpenApplication)
{
    // The recovery is offered only when this folder is set; the tests that leave it empty see no
    // question.
    llamada.dirDatosActuales = t.folder();
    const QString pregunta = QStringLiteral("RECUPERACIÓN DE LA DECLARACIÓN DE LA CAMPAÑA ACTUAL: ");
    for (const int e : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(e);
        estado(e);
        prompter.log.clear();
        abiertas.clear();
        prompter.answers = {Answer::No};
        EXPECT_EQ(ir(Declaracion::kFrmDeclaracionSuperficies), Declaracion::kFrmDeclaracionSuperficies);
        // States 0 and 1 can still be changed, so the recovery is offered. From 2 on the question
        // is left out, yet the window opens in every state.
        if (e < 2) {
            ASSERT_EQ(prompter.log.size(), 1);
            EXPECT_TRUE(prompter.log[0].question);
            EXPECT_TRUE(prompter.log[0].text.startsWith(pregunta));
        } else {
            EXPECT_TRUE(prompter.log.isEmpty());
        }
        ASSERT_EQ(abiertas.size(), 1);
        EXPECT_EQ(abiertas[0].bloqueo, QStringLiteral("0001"));
        EXPECT_TRUE(bloqueo().isEmpty());
    }
}

// A recovery that fails is reported, writes nothing and opens no window; the lock goes back.
TEST_F(Pasarela, AFailedRecoveryOpensNoDeclaration)
{
    CampaignDb actual{t.folder(), Funciones::Campana::Actual};
    // The user accepts the recovery, but a table it reads is missing. The parcel count at the end
    // shows that nothing was half written.
    actual.exec(QStringLiteral("DROP TABLE CAP13_RECINTOS"));
    llamada.dirDatosActuales = t.folder();
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(ir(Declaracion::kFrmDeclaracionSuperficies).isEmpty());
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("IrAForm"));
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_TRUE(bloqueo().isEmpty());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00PAG")).toInt(), 0);
}

TEST_F(Pasarela, TheDeclarationOpensInTheUsersStyleToBeRenumbered)
{
    for (const bool dos : {false, true}) {
        SCOPED_TRACE(dos);
        abiertas.clear();
        // The caller asks for the same destination both times; the user's style alone decides
        // which of the two windows opens, and the returned name is that of the window opened.
        llamada.modoMsDos = dos;
        const QString esperada =
            dos ? Declaracion::kFrmDeclaracionSuperficiesDOS : Declaracion::kFrmDeclaracionSuperficies;
        EXPECT_EQ(ir(Declaracion::kFrmDeclaracionSuperficies), esperada);
        ASSERT_EQ(abiertas.size(), 1);
        EXPECT_EQ(abiertas[0].entrada, esperada);
        // The whole map is compared, so an additional property would fail as well. LetRenumerar is
        // the text True and not a boolean.
        EXPECT_EQ(abiertas[0].propiedades,
                  (QVariantMap{{QStringLiteral("LetCifNif"), kCifPasarela},
                               {QStringLiteral("LetNombreSolicitante"), QStringLiteral("ROSA BENÍTEZ CANO")},
                               {QStringLiteral("LetSolicitud"), 1},
                               {QStringLiteral("LetRenumerar"), QStringLiteral("True")}}));
        // Without a SIGPAC path nothing is asked and the window gets no SIGPAC data.
        EXPECT_EQ(abiertas[0].sigpac, nullptr);
        EXPECT_TRUE(prompter.log.isEmpty());
    }
    // The checks belong to the print preparation and are not run for a declaration.
    EXPECT_TRUE(comprobadas.isEmpty());
}

TEST_F(Pasarela, TheDelimiterImportRunsBeforeTheDeclarationAndReplacesTheRecoveryOffer)
{
    // The import refuses a product without a reference row, so the tables are reduced to the
    // single product and variety that the record uses.
    t.exec(QStringLiteral("DELETE FROM M00PRD"));
    t.exec(QStringLiteral("DELETE FROM M00VAR"));
    t.exec(QStringLiteral("INSERT INTO M00PRD (FPRDCODIGO, FPRDIMPRES, FPRDAAYUDA) VALUES ('001', 1, '3')"));
    t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO) VALUES (1, '001', '...')"));
    // The recovery folder is set too, so its question would appear if the import did not take its
    // place.
    llamada.dirDatosActuales = t.folder();
    llamada.dirDeclaracionGrafica = t.folder();
    llamada.rutaDelimitador = QDir(t.folder()).filePath(kCifPasarela + QStringLiteral(".rec"));

    // The file is missing: told, and the window does not open.
    EXPECT_TRUE(ir(Declaracion::kFrmDeclaracionSuperficies).isEmpty());
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(prompter.log[0].text.startsWith(QStringLiteral("No se encontró el fichero ") + kCifPasarela +
                                                QStringLiteral(".rec en el directorio:\r")));
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_TRUE(bloqueo().isEmpty());

    // Imported: no recovery is offered and the window opens on the imported parcels.
    prompter.log.clear();
    FicheroRec::escribe(t.folder(), kCifPasarela,
                        FicheroRec::conCabecera(
                            kCifPasarela, {FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 125)}));
    EXPECT_EQ(ir(Declaracion::kFrmDeclaracionSuperficies), Declaracion::kFrmDeclaracionSuperficies);
    // The list has just the message of the import, which shows that the recovery was not offered.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Se han importado las parcelas satisfactoriamente.")});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00PAG")).toInt(), 1);
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0].bloqueo, QStringLiteral("0001"));
    EXPECT_TRUE(bloqueo().isEmpty());
}

TEST_F(Pasarela, APrintPreparationNotBuiltAnswersSoAfterTheChecks)
{
    // Puts the program's own entries in place of the recorders. That is why abiertas stays empty
    // here although the gateway goes all the way; TearDown registers the names again.
    Impresion::RegistraEntradas();
    guion.seguir = true;
    guion.hallazgos = {{QStringLiteral("informa"), HallazgoPrevio::Icono::Informacion, false}};
    // The name comes back as for a window that opened: the entry was called and answered with a
    // message, after the finding of the checks, and the lock is released as usual.
    EXPECT_EQ(ir(Impresion::kFrmPrepImprimir), Impresion::kFrmPrepImprimir);
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("informa"), QStringLiteral("La opción «Preparar para imprimir» no está "
                                                                     "disponible en esta versión del programa.")}));
    EXPECT_EQ(comprobadas.size(), 1);
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_TRUE(bloqueo().isEmpty());
}

}  // namespace
