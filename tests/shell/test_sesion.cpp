/*
 * Checks how a user is logged on, kept present on a shared database and locked out of an
 * applicant, by running the session functions against a temporary SQLite file. Each test drives
 * them through a scripted prompter and then compares three things: the messages shown, the session
 * record, and what was left in the tables or the database's folder. Other workstations are played
 * by helper processes that can be killed, by extra connections, or by presence files held in this
 * process. Two marks in the folder matter throughout: one per connected user, and a single
 * exclusive one. A lock on an applicant is a user code in his Bloqueo column, and it counts
 * against others while that user's presence is held.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "dataaccess_support.h"
#include "shell/db/funciones_consultas.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/logon.h"
#include "shell/session/passwords.h"
#include "support/passwords_test.h"
#include "support/unidad_prueba.h"
#include "shell/text/presence.h"
#include "shell/text/system_errors.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"

namespace {

const QString kAna = QStringLiteral("0002");
const QString kLuis = QStringLiteral("0003");
const QString kCif = QStringLiteral("B12345678");

// Each password is hashed once per test program.
const QString& hashOf(const QString& password)
{
    // The result refers to a value inside this map, so a caller has to copy it before another
    // password is hashed, since an insertion may move the stored values. The callers here turn it
    // into a QVariant or QString at once.
    static QHash<QString, QString> hashes;
    auto it = hashes.find(password);
    if (it == hashes.end()) it = hashes.insert(password, Passwords::hashAtLowCost(password));
    return *it;
}

// A prompter that lets a test act while a question or a password prompt is up, as another workstation would.
class ScriptedPrompter : public FakePrompter {
public:
    // Questions are counted from the moment a handler is set, because the counter advances only
    // when there is one to call. Three questions asked before that leave the next one as number 1.
    std::function<void(int)> onAsk;     // with the number of the question, from 1
    std::function<void(int)> onSecret;  // with the number of the prompt, from 1
    // The handler runs before the scripted answer is taken, so whatever it changes (a helper
    // killed, a file released) is already in place when the code under test acts on the answer.
    Answer ask(const QString& text, Buttons b, Answer d, Icon icon, const QString& title) override
    {
        if (onAsk) onAsk(++asked_);
        return FakePrompter::ask(text, b, d, icon, title);
    }
    // Works as ask does, with a count of its own: password prompts do not advance the number of
    // the questions.
    std::optional<QString> inputSecret(const QString& prompt, const QString& title) override
    {
        if (onSecret) onSecret(++secrets_);
        return FakePrompter::inputSecret(prompt, title);
    }

private:
    int asked_ = 0;
    int secrets_ = 0;
};

// A fresh database with the users ANA (password "clave") and LUIS ("luis") besides the built-in administrator,
// and an applicant; each workstation is a connection of its own with its session record.
class SessionTest : public ::testing::Test {
protected:
    // The settings outlast a fixture object, so they are emptied on both sides of a test; a
    // workstation path or user name left by one test would change the next one's log-on. The
    // connection in datos is already open when this runs.
    void SetUp() override
    {
        QSettings().clear();
        addUser(kAna, QStringLiteral("ANA"), hashOf(QStringLiteral("clave")));
        addUser(kLuis, QStringLiteral("LUIS"), hashOf(QStringLiteral("luis")));
        // The spaces around the first name and the empty second surname are deliberate: the lock
        // message is expected to read "Juan Pérez", with neither stray spaces nor a gap at the
        // end.
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2, Bloqueo) "
                              "VALUES (1, ?, '  Juan ', 'Pérez', '', '')"),
               {kCif});
    }
    void TearDown() override { QSettings().clear(); }

    // The new Id is one above the highest, which relies on the table already having a row, here
    // the built-in administrator's. The password is a QVariant so that a caller can pass a stored
    // form as it is.
    void addUser(const QString& code, const QString& name, const QVariant& password)
    {
        t.exec(QStringLiteral("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUPASS, FUSUTIPUSU) "
                              "VALUES ((SELECT max(Id) + 1 FROM M00USU), ?, ?, ?, 'N')"),
               {code, name, password});
    }

    // Opens a further connection to the same file, as another workstation would. A timeout of 0
    // makes SQLite report a busy database at once, which hands the waiting to the sleeper, where a
    // test can act. The prompter is kept by address and has to outlive the connection.
    std::unique_ptr<cClaseDatosADO> connect(Prompter& p, int busyTimeoutMs = 1000)
    {
        SqliteDatabase db;
        // The results of these two calls test true on failure, hence EXPECT_FALSE; the same
        // reading applies to Logon::load and to exec on a SqliteDatabase further down.
        EXPECT_FALSE(db.open(t.path()));
        EXPECT_FALSE(db.applySharedFileSettings(busyTimeoutMs));
        auto datos = std::make_unique<cClaseDatosADO>();
        datos->Conexion(std::move(db));
        datos->directorio(t.folder());
        datos->setPrompter(&p);
        // Waits between tries return immediately, so a test that meets a busy database does not
        // slow down.
        datos->setSleeper([](int) {});
        return datos;
    }

    // Goes straight to the credential check with the fixture's connection and record. Logon::load
    // and Logon::accept, which wrap the start of a session, are called by name in the tests that
    // concern them.
    bool logOn(const QString& name, const QString& password)
    {
        return Funciones::CheckUser(*datos, sesion, prompter, name, password);
    }

    // Another workstation logged on as the user, holding what it was asked to.
    Helper workstation(const QString& name, const QString& password, const QStringList& steps = {})
    {
        // The helper receives the database path, the name and the password first, then the steps
        // in order; for example "lock" and a CIF make it hold that applicant. Tests wait for
        // ready() before relying on its state.
        return Helper(QStringList{t.path(), name, password} + steps, QStringLiteral("logon_helper"));
    }

    // Tells where the file would be, not whether a session holds it: a killed session leaves its
    // file behind, so tests that care about a live user ask connectedElsewhere instead.
    QString presenceFile(const QString& code) const { return QDir(t.folder()).filePath(Presence::fileName(code)); }
    // True for anyone whose presence is held, this process's own session included, which is how
    // the tests confirm that a log-on left its mark. An error is not reported apart from the
    // result.
    bool connectedElsewhere(const QString& code)
    {
        Error e;
        return Presence::isConnected(t.folder(), code, &e);
    }
    // Reads through the fixture's own connection rather than the one under test, so it shows what
    // was really committed. A NULL and an empty text both compare equal to QString(), meaning
    // nobody holds the applicant.
    QString bloqueo()
    {
        return t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL WHERE FSOLCIFNIF = ?"), {kCif}).toString();
    }

    // The order of these members matters: connect() uses the database's path and the prompter's
    // address while datos is being initialised, so both must be declared above it, and they are
    // also destroyed after it.
    TestDb t;
    ScriptedPrompter prompter;
    std::unique_ptr<cClaseDatosADO> datos = connect(prompter);
    tSesion sesion;
};

}  // namespace

// Refusals come first and share one connection and one record, so each also shows that the
// previous one left nothing that would alter the next. The final success proves that the account
// was usable all along.
TEST_F(SessionTest, UnknownNameWrongPasswordAndTheRightOne)
{
    struct Case {
        QString name, password, message;
        Icon icon;
    };
    // The second row shows that a trailing space is not trimmed from the name, and the third that
    // a password, unlike a name, is compared with its letter case.
    const Case refused[] = {
        {QStringLiteral("NADIE"), QStringLiteral("clave"), QStringLiteral("Usuario inexistente"), Icon::Critical},
        {QStringLiteral("ANA "), QStringLiteral("clave"), QStringLiteral("Usuario inexistente"), Icon::Critical},
        {QStringLiteral("ANA"), QStringLiteral("CLAVE"), QStringLiteral("Contraseña incorrecta"), Icon::Critical},
        {QStringLiteral("ana"), QString(), QStringLiteral("Contraseña incorrecta"), Icon::Critical},
        // A stored form is never taken for the password itself.
        {QStringLiteral("ana"), hashOf(QStringLiteral("clave")), QStringLiteral("Contraseña incorrecta"),
         Icon::Critical},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name.toStdString() + " / " + c.password.toStdString());
        prompter.log.clear();
        EXPECT_FALSE(logOn(c.name, c.password));
        // Exactly one message per refusal; ASSERT rather than EXPECT, because the next lines index
        // the log and an empty one could not be read.
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_EQ(prompter.log[0].text, c.message);
        EXPECT_EQ(prompter.log[0].icon, c.icon);
        // A refusal must leave no trace in any of the three places a session shows: the
        // connection's user, the held file in the record and the file in the folder.
        EXPECT_TRUE(datos->Usuario().isEmpty());
        EXPECT_FALSE(sesion.iFicheroRed.isHeld());
        EXPECT_FALSE(QFile::exists(presenceFile(kAna)));
    }
    prompter.log.clear();
    // The name is found whatever its letter case.
    ASSERT_TRUE(logOn(QStringLiteral("ana"), QStringLiteral("clave")));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(datos->Usuario(), kAna);
    EXPECT_EQ(sesion.sCodigoUsuario, kAna);
    EXPECT_EQ(sesion.sNombreUsuario, QStringLiteral("ANA"));
    EXPECT_TRUE(sesion.iFicheroRed.isHeld());
    EXPECT_TRUE(connectedElsewhere(kAna));
}

// Fills the user's row and overlaps it with one workstation setting. The path in the settings wins
// over the row's FUSUSIGPAC, while folders without a setting come from the row.
TEST_F(SessionTest, SessionRecordTakesTheUserRowAndTheWorkstationSettingsFirst)
{
    t.exec(
        QStringLiteral("UPDATE M00USU SET FUSUTIPUSU = 'S', FUSUSIGPAC = '/sig/SIGPAC13.MDB', FUSUDIRENV = '/envio', "
                       "FUSUDIRPAN = '/anterior', FUSUDIRDER = '/derechos', FUSUDIRIDG = '/grafica', "
                       "FUSUDIRSRA = '/remolacha', FUSUMSDOS = 1, FUSUNUMINT = NULL WHERE FUSUCODIGO = ?"),
        {kAna});
    QSettings().setValue(QStringLiteral("General/PathSigPac"), QStringLiteral("/puesto/SIGPAC13.MDB"));
    // A value from an earlier session. The log-on has to overwrite it even though neither the row
    // nor the settings give one, or the new user would work in the previous user's folder.
    sesion.sDirDatosActuales = QStringLiteral("/de antes");
    ASSERT_TRUE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
    EXPECT_EQ(sesion.sTipoUsuario, QStringLiteral("S"));
    EXPECT_EQ(sesion.sRutaSigpac, QStringLiteral("/puesto/SIGPAC13.MDB"));
    EXPECT_EQ(sesion.sDirEnvio, QStringLiteral("/envio"));
    EXPECT_EQ(sesion.sDirDatosAnteriores, QStringLiteral("/anterior"));
    EXPECT_EQ(sesion.sDirDerechos, QStringLiteral("/derechos"));
    EXPECT_EQ(sesion.sDirDeclaracionGrafica, QStringLiteral("/grafica"));
    EXPECT_EQ(sesion.sDirRemolacha, QStringLiteral("/remolacha"));
    EXPECT_TRUE(sesion.sDirDatosActuales.isEmpty());
    // The flags are read from numbers: 1 gives true and a NULL column gives false rather than an
    // error.
    EXPECT_TRUE(sesion.bModoMsDos);
    EXPECT_FALSE(sesion.bNumeroInterno);
}

// Six typed values give nine log entries, because prompts and messages share the log. The empty
// text and the 11-character one each cost a prompt and a message (0 to 3), the differing pair two
// prompts and a message (4 to 6), and the accepted pair two prompts (7 and 8). A mismatch
// therefore starts again from the first prompt.
TEST_F(SessionTest, AUserWithoutPasswordChoosesOneTypedTwiceBeforeHisSessionStarts)
{
    // Too short, too long, two that differ, then the same twice.
    for (const char* typed : {"", "12345678901", "nueva", "otra", "nueva", "nueva"})
        prompter.inputs.push_back(QString::fromUtf8(typed));
    // The password typed at log-on has no effect here, since the row has none to compare it with;
    // the user is sent to choose one instead of being told it is wrong.
    ASSERT_TRUE(logOn(QStringLiteral("Administrador"), QStringLiteral("cualquiera")));
    const QStringList texts = prompter.texts();
    ASSERT_EQ(texts.size(), 9);
    EXPECT_EQ(texts[1], QStringLiteral("La contraseña debe tener entre 1 y 10 caracteres"));
    EXPECT_EQ(texts[3], QStringLiteral("La contraseña debe tener entre 1 y 10 caracteres"));
    EXPECT_EQ(texts[6], QStringLiteral("Las dos contraseñas escritas no coinciden"));
    EXPECT_EQ(texts[5], QStringLiteral("Vuelva a escribir la contraseña:"));

    const QString stored = t.scalar(QStringLiteral("SELECT FUSUPASS FROM M00USU WHERE FUSUCODIGO = '0001'")).toString();
    // The row must hold something other than the typed text that still matches it, which is what a
    // hash gives.
    EXPECT_NE(stored, QStringLiteral("nueva"));
    EXPECT_TRUE(Passwords::matches(stored, QStringLiteral("nueva")));

    // From now on the password is asked for.
    Funciones::endSession(*datos, sesion);
    prompter.log.clear();
    EXPECT_FALSE(logOn(QStringLiteral("ADMINISTRADOR"), QStringLiteral("cualquiera")));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Contraseña incorrecta")});
    EXPECT_TRUE(logOn(QStringLiteral("ADMINISTRADOR"), QStringLiteral("nueva")));
}

// The second prompt is cancelled, std::nullopt standing for that, after a valid first entry. One
// typing is not enough to store a password, so the row stays empty and the next log-on will ask
// again.
TEST_F(SessionTest, GivingUpTheNewPasswordLeavesTheUserAsHeWas)
{
    prompter.inputs.push_back(QStringLiteral("nueva"));
    prompter.inputs.push_back(std::nullopt);
    EXPECT_FALSE(logOn(QStringLiteral("ADMINISTRADOR"), QString()));
    EXPECT_TRUE(datos->Usuario().isEmpty());
    EXPECT_FALSE(QFile::exists(presenceFile(QStringLiteral("0001"))));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FUSUPASS FROM M00USU WHERE FUSUCODIGO = '0001'")).toString(), QString());
}

// While a backup (any exclusive process) holds the office, a user without a password is told so before he is asked
// to choose one, and nothing of his is kept; once it has ended he chooses it and logs on.
TEST_F(SessionTest, AUserWithoutAPasswordIsToldTheProgramIsHeldBeforeChoosingOne)
{
    // The mark is held by a local object and not by the session record, so the log-on sees it as
    // somebody else's. Releasing it below plays the end of the backup.
    HeldFile marca = Presence::takeExclusiveMark(t.folder(), nullptr);
    ASSERT_TRUE(marca.isHeld());
    prompter.inputs = {QStringLiteral("nueva"), QStringLiteral("nueva")};
    EXPECT_FALSE(logOn(QStringLiteral("ADMINISTRADOR"), QString()));
    EXPECT_EQ(prompter.texts().join(QLatin1Char('|')).toStdString(),
              Funciones::MensajeProgramaBloqueado().toStdString());
    // Both scripted passwords are still queued, which proves the refusal came before any prompt;
    // the same two are then consumed by the second attempt.
    EXPECT_EQ(prompter.inputs.size(), 2u);
    EXPECT_TRUE(datos->Usuario().isEmpty());
    EXPECT_FALSE(sesion.iFicheroRed.isHeld());
    EXPECT_FALSE(connectedElsewhere(QStringLiteral("0001")));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FUSUPASS FROM M00USU WHERE FUSUCODIGO = '0001'")).toString(), QString());

    marca.release();
    prompter.log.clear();
    ASSERT_TRUE(logOn(QStringLiteral("ADMINISTRADOR"), QString()));
    EXPECT_TRUE(prompter.inputs.empty());
    EXPECT_TRUE(prompter.texts().first().startsWith(QStringLiteral("El usuario ADMINISTRADOR no tiene contraseña.")));
    EXPECT_TRUE(
        Passwords::matches(t.scalar(QStringLiteral("SELECT FUSUPASS FROM M00USU WHERE FUSUCODIGO = '0001'")).toString(),
                           QStringLiteral("nueva")));
}

// The wrong letter case is tried first, and that refusal must leave the plain value usable for the
// right one. No prompt is involved: the value just typed is what gets hashed and stored.
TEST_F(SessionTest, APasswordKeptAsTypedWorksOnceAndIsStoredHashed)
{
    t.exec(QStringLiteral("UPDATE M00USU SET FUSUPASS = 'vieja' WHERE FUSUCODIGO = ?"), {kLuis});
    EXPECT_FALSE(logOn(QStringLiteral("LUIS"), QStringLiteral("VIEJA")));
    ASSERT_TRUE(logOn(QStringLiteral("LUIS"), QStringLiteral("vieja")));
    EXPECT_TRUE(prompter.inputs.empty());
    const QString stored =
        t.scalar(QStringLiteral("SELECT FUSUPASS FROM M00USU WHERE FUSUCODIGO = ?"), {kLuis}).toString();
    EXPECT_EQ(Passwords::kind(stored), Passwords::Kind::Hashed);
    EXPECT_TRUE(Passwords::matches(stored, QStringLiteral("vieja")));
}

// Only an empty value lets the user choose a password; a value the program cannot check never opens the account.
TEST_F(SessionTest, WhatTheStoredPasswordLetsThroughAndWhatItRefuses)
{
    const QString valid = hashOf(QStringLiteral("clave"));
    const QString bcrypt = QStringLiteral("$2y$10$abcdefghijklmnopqrstuuO5MwLV5AX2xUb1mv8VbFpFd5Hp7tZWq");
    // Chooses: the user is prompted for a new password. LegacyRehashed: the plain value matched
    // and was replaced by its hash. Checked: the hash matched and stays as stored. Refused: the
    // value cannot be checked, and neither it nor the session changes.
    enum Outcome { Chooses, LegacyRehashed, Checked, Refused };
    // The plain values mark the length limit, counted in characters and not bytes: the one with
    // "ñ" has 10 characters, though 11 bytes in UTF-8, and is accepted, while the 11-digit one is
    // refused even when typed exactly. Texts that look like a hash but cannot be read as one are
    // refused too, rather than compared as plain passwords.
    const struct {
        QVariant stored;
        QString typed;
        Outcome outcome;
    } cases[] = {
        {QString(), QStringLiteral("cualquiera"), Chooses},
        {QVariant(), QString(), Chooses},
        {QStringLiteral("v"), QStringLiteral("v"), LegacyRehashed},
        {QStringLiteral("vieja123ñ0"), QStringLiteral("vieja123ñ0"), LegacyRehashed},
        {valid, QStringLiteral("clave"), Checked},
        {valid.left(valid.lastIndexOf(QLatin1Char('$'))), QStringLiteral("clave"), Refused},  // hash part lost
        {QString(valid).replace(QStringLiteral("m="), QStringLiteral("m=x")), QStringLiteral("clave"), Refused},
        {QStringLiteral("$argon2id$"), QStringLiteral("$argon2id$"), Refused},
        {bcrypt, bcrypt, Refused},
        {QStringLiteral("12345678901"), QStringLiteral("12345678901"), Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        t.exec(QStringLiteral("UPDATE M00USU SET FUSUPASS = ? WHERE FUSUCODIGO = ?"), {c.stored, kAna});
        prompter.log.clear();
        // Refilled in each round because a case that chooses uses both entries and the others
        // leave them. A count still at two therefore means that no prompt appeared.
        prompter.inputs = {QStringLiteral("nueva"), QStringLiteral("nueva")};
        const bool loggedOn = logOn(QStringLiteral("ANA"), c.typed);
        const QVariant after = t.scalar(QStringLiteral("SELECT FUSUPASS FROM M00USU WHERE FUSUCODIGO = ?"), {kAna});
        switch (c.outcome) {
        case Chooses:
            ASSERT_TRUE(loggedOn);
            EXPECT_TRUE(prompter.log[0].text.startsWith(QStringLiteral("El usuario ANA no tiene contraseña.")));
            EXPECT_TRUE(Passwords::matches(after, QStringLiteral("nueva")));
            break;
        case LegacyRehashed:
            ASSERT_TRUE(loggedOn);
            EXPECT_TRUE(prompter.log.isEmpty());
            EXPECT_EQ(Passwords::kind(after), Passwords::Kind::Hashed);
            EXPECT_TRUE(Passwords::matches(after, c.typed));
            break;
        case Checked:
            ASSERT_TRUE(loggedOn);
            EXPECT_TRUE(prompter.log.isEmpty());
            // A hash that matches is not written again, although the tests make theirs at low
            // cost.
            EXPECT_EQ(after, c.stored);
            break;
        case Refused:
            EXPECT_FALSE(loggedOn);
            ASSERT_EQ(prompter.log.size(), 1);
            EXPECT_EQ(prompter.log[0].text, QStringLiteral("La contraseña guardada del usuario ANA no es válida. El "
                                                           "administrador debe asignarle una contraseña nueva"));
            EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
            EXPECT_EQ(prompter.inputs.size(), 2u);  // no new password asked for
            EXPECT_EQ(after, c.stored);
            EXPECT_TRUE(datos->Usuario().isEmpty());
            EXPECT_FALSE(sesion.iFicheroRed.isHeld());
            EXPECT_FALSE(connectedElsewhere(kAna));
            break;
        }
        // Also runs after a refusal, so it has to cope with a session that did not start. Without
        // it, the presence left by a successful case would make the next one fail as already
        // connected.
        Funciones::endSession(*datos, sesion);
    }
}

// logOnAgain is given neither name nor password, so ending the session has to leave enough behind
// to know who was working. The presence is dropped and then taken again.
TEST_F(SessionTest, LoggingOnAgainAfterACompactionSkipsThePassword)
{
    ASSERT_TRUE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
    Funciones::endSession(*datos, sesion);
    EXPECT_FALSE(connectedElsewhere(kAna));
    prompter.log.clear();
    ASSERT_TRUE(Funciones::logOnAgain(*datos, sesion, prompter));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(datos->Usuario(), kAna);
    EXPECT_TRUE(connectedElsewhere(kAna));
}

// One applicant is locked by the user logging on and another by LUIS. Only the first is freed: a
// user who is just starting cannot be editing anything, but that says nothing about others' locks,
// even when they are not connected.
TEST_F(SessionTest, LeftoverLocksOfTheUserAreClearedAtLogOn)
{
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = ?"), {kAna});
    t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, Bloqueo) VALUES (2, 'X2', ?)"), {kLuis});
    ASSERT_TRUE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
    EXPECT_EQ(bloqueo(), QString());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL WHERE FSOLCIFNIF = 'X2'")).toString(), kLuis);
}

// Takes the administrator and his per-user tables and views out of a ready database to imitate a
// new one, then lets Logon::load build them again.
TEST_F(SessionTest, FirstLoadOfANewDatabaseCreatesTheBuiltInAdministrator)
{
    t.exec(QStringLiteral("DELETE FROM M00USU WHERE FUSUCODIGO = '0001'"));
    Error e;
    // The whole list is in memory before anything is dropped, so the catalogue is not being read
    // while it changes. The type column holds "view" or "table", which serves directly as the
    // keyword after DROP.
    const RowList objects = datos->LeerLista(
        QStringLiteral("SELECT type, name FROM sqlite_master WHERE name LIKE '%0001' AND type IN ('view', 'table')"),
        e);
    // The count is fixed on purpose: if the set of per-user objects changes, this and the matching
    // check after the load have to change together.
    ASSERT_EQ(objects.rowCount(), 10);
    for (int r = 0; r < objects.rowCount(); ++r)
        t.exec(QStringLiteral("DROP %1 [%2]").arg(objects.value(r, 0).toString(), objects.value(r, 1).toString()));

    // A remembered name is set to show that it gives way while the administrator is being created:
    // the first load proposes him, and the second, further down, proposes ANA.
    QSettings().setValue(QStringLiteral("General/UID"), QStringLiteral("ANA"));
    QString name;
    ASSERT_FALSE(Logon::load(*datos, sesion, name));
    EXPECT_EQ(name, QStringLiteral("Administrador"));
    EXPECT_EQ(sesion.sNombreUsuario, QStringLiteral("Administrador"));
    const RowList admin = datos->LeerLista(
        QStringLiteral("SELECT FUSUNOMBRE, FUSUPASS, FUSUTIPUSU, FUSUSIGPAC, fUsuMapas, FUSUDIRPAN, FUSUDIRENV, "
                       "FUSUNUMINT, FUSUINET, FUSUMODEM, FUSUPROXY FROM M00USU WHERE FUSUCODIGO = '0001'"),
        e);
    ASSERT_EQ(admin.rowCount(), 1);
    const QVariantList expected{QStringLiteral("ADMINISTRADOR"),
                                QString(),
                                QStringLiteral("S"),
                                QString(),
                                QString(),
                                QString(),
                                QString(),
                                0,
                                0,
                                0,
                                0};
    for (int c = 0; c < expected.size(); ++c) EXPECT_EQ(admin.value(0, c), expected[c]) << c;
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE '%0001'")).toInt(), 10);

    // Its parameter table serves its named queries from the first log-on.
    prompter.inputs = {QStringLiteral("nueva"), QStringLiteral("nueva")};
    ASSERT_TRUE(logOn(name, QString()));
    EXPECT_TRUE(datos->EjecutaQuery(QStringLiteral("lookDetallesMot")).has_value());
    EXPECT_TRUE(prompter.errors.isEmpty());

    // Once it exists the setting's name is proposed.
    Funciones::endSession(*datos, sesion);
    // A second load must find the administrator and leave him alone; the count below would be 2,
    // or the insertion would fail, if it created him again.
    ASSERT_FALSE(Logon::load(*datos, sesion, name));
    EXPECT_EQ(name, QStringLiteral("ANA"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00USU WHERE FUSUCODIGO = '0001'")).toInt(), 1);
}

TEST_F(SessionTest, AcceptKeepsTheNameWritesTheLastLogOnAndRequiresAName)
{
    // The time is passed in rather than read from the clock, so the stored text can be compared
    // exactly.
    const QDateTime now(QDate(2013, 4, 2), QTime(8, 30, 0));
    EXPECT_EQ(Logon::accept(*datos, sesion, prompter, QString(), QStringLiteral("clave"), now),
              Logon::Result::EmptyName);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Debe indicar su nombre")});
    EXPECT_EQ(Logon::accept(*datos, sesion, prompter, QStringLiteral("ana"), QStringLiteral("x"), now),
              Logon::Result::WrongPassword);
    EXPECT_EQ(Logon::accept(*datos, sesion, prompter, QStringLiteral("nadie"), QStringLiteral("clave"), now),
              Logon::Result::Refused);
    // Checked after the three failures and before the success: a refused attempt must not become
    // the name proposed next time.
    EXPECT_TRUE(Settings::uid().isEmpty());
    EXPECT_EQ(Logon::accept(*datos, sesion, prompter, QStringLiteral("ana"), QStringLiteral("clave"), now),
              Logon::Result::LoggedOn);
    // The name is remembered as it was typed, in lower case here, and not as the row spells it.
    EXPECT_EQ(Logon::proposedName(), QStringLiteral("ana"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Ultimo_Login FROM M00USU WHERE FUSUCODIGO = ?"), {kAna}).toString(),
              QStringLiteral("2013-04-02 08:30:00"));
    EXPECT_EQ(datos->Usuario(), kAna);
}

// Permission bits bind root only without the capabilities that override them: those are dropped for this thread
// while the object lives, so that a read-only folder is read-only to the test whoever runs it.
class WithoutFileOverrides {
public:
    WithoutFileOverrides()
    {
        // Called directly through syscall. In the header, process 0 means the calling thread, and
        // version 3 splits the capabilities over two 32-bit words, hence the arrays of two. If the
        // read fails, nothing is changed and dropped_ stays false.
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // The word is the number divided by 32 and the bit its remainder. These three are 1, 2 and
        // 3, so bits 1 to 3 of the first word are cleared. Only the effective set is reduced; the
        // permitted set stays whole, which is what allows the destructor to raise them again.
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutFileOverrides()
    {
        // Restores only after a successful drop, since otherwise saved_ may hold nothing that was
        // read.
        if (dropped_) syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

// Makes the database's folder read-only, so the presence file cannot be created. The failure must
// reach the error window with the system's reason, because the remedy differs from that for a user
// who is already connected.
TEST_F(SessionTest, AFolderWherePresenceCannotBeCreatedIsToldNotTakenForAConnectedUser)
{
    QFile::Permissions before = QFile::permissions(t.folder());
    ASSERT_TRUE(QFile::setPermissions(t.folder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    bool loggedOn = true;
    {
        // Lives just for the log-on, so that changing and restoring the folder's permissions is
        // done with the process's usual rights.
        WithoutFileOverrides readOnly;
        loggedOn = logOn(QStringLiteral("ana"), QStringLiteral("clave"));
    }
    // Restored before any check, so that a failing ASSERT cannot leave a folder the fixture is
    // unable to write to or remove.
    QFile::setPermissions(t.folder(), before);
    EXPECT_FALSE(loggedOn);
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(prompter.errors.size(), 1);
    // Told as the folder's failure, not as a user already connected: what the clerk knows, the folder named.
    EXPECT_EQ(prompter.errors[0].description.toStdString(),
              (QStringLiteral("No se puede dejar en la carpeta de la base de datos la marca que indica a los demás "
                              "puestos que usted está conectado. No se puede usar ") +
               t.folder() +
               QStringLiteral(": la unidad o la carpeta son de solo lectura o no tiene permiso en ellas. Pida ese "
                              "permiso o elija otra carpeta, y vuelva a intentarlo. (") +
               QString::fromLocal8Bit(std::strerror(EACCES)) + QLatin1Char(')'))
                  .toStdString());
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("CheckUser"));
    EXPECT_TRUE(datos->Usuario().isEmpty());
    EXPECT_FALSE(QFile::exists(presenceFile(kAna)));
}

// ---- two workstations

TEST_F(SessionTest, AUserConnectedElsewhereIsRefusedUntilThatSessionDies)
{
    // A separate process is needed because it must be possible to kill it; its hold then ends
    // without any tidying up by the program.
    Helper other = workstation(QStringLiteral("ANA"), QStringLiteral("clave"));
    ASSERT_TRUE(other.ready());
    EXPECT_FALSE(logOn(QStringLiteral("ana"), QStringLiteral("clave")));
    ASSERT_EQ(prompter.log.size(), 1);
    // The message repeats the name as typed, "ana", not as stored.
    EXPECT_EQ(prompter.log[0].text, QStringLiteral("El usuario ana ya está conectado a la base de datos"));
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    EXPECT_TRUE(datos->Usuario().isEmpty());

    // Killed outright: its presence file stays behind, and is replaced by this session's.
    other.kill();
    // The file is still there and yet the next log-on succeeds: what counts is that a live process
    // holds it, not that it exists.
    ASSERT_TRUE(QFile::exists(presenceFile(kAna)));
    ASSERT_TRUE(logOn(QStringLiteral("ana"), QStringLiteral("clave")));
    EXPECT_TRUE(QFile::exists(presenceFile(kAna)));
    EXPECT_TRUE(connectedElsewhere(kAna));
}

TEST_F(SessionTest, APresenceFileTakenMeanwhileOffersRetryAndCancel)
{
    // While the administrator chooses his password, another workstation logs him on.
    std::unique_ptr<Helper> other;
    // Fires during the first of the two password prompts, after the user was found free and before
    // his own presence is taken, which is the gap this test is about.
    prompter.onSecret = [&](int n) {
        if (n == 1)
            other = std::make_unique<Helper>(QStringList{QStringLiteral("hold"), t.folder(), QStringLiteral("0001")});
    };
    prompter.onAsk = [&](int n) {
        if (n == 2) other->kill();  // the other session ends while the second question is up
    };
    prompter.inputs = {QStringLiteral("nueva"), QStringLiteral("nueva")};
    // The first Retry finds the helper still alive and leads to a second question. The helper is
    // killed while that one is up, so the second Retry succeeds. With the two password prompts
    // that makes four log entries, the questions being 2 and 3.
    prompter.answers = {Answer::Retry, Answer::Retry};
    ASSERT_TRUE(logOn(QStringLiteral("ADMINISTRADOR"), QString()));
    ASSERT_EQ(prompter.log.size(), 4);
    for (int i : {2, 3}) {
        EXPECT_EQ(prompter.log[i].text,
                  QStringLiteral("El usuario ADMINISTRADOR ya está conectado a la base de datos"));
        EXPECT_EQ(prompter.log[i].icon, Icon::Warning);
        EXPECT_TRUE(prompter.log[i].question);
    }
    EXPECT_TRUE(sesion.iFicheroRed.isHeld());
}

// Same gap as in the previous test, but the user gives up at the first question after having typed
// a valid password twice.
TEST_F(SessionTest, CancellingThePresenceRetryStoresNothing)
{
    std::unique_ptr<Helper> other;
    prompter.onSecret = [&](int n) {
        if (n == 1)
            other = std::make_unique<Helper>(QStringList{QStringLiteral("hold"), t.folder(), QStringLiteral("0001")});
    };
    prompter.inputs = {QStringLiteral("nueva"), QStringLiteral("nueva")};
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(logOn(QStringLiteral("ADMINISTRADOR"), QString()));
    EXPECT_EQ(prompter.log.last().text,
              QStringLiteral("El usuario ADMINISTRADOR ya está conectado a la base de datos"));
    EXPECT_TRUE(datos->Usuario().isEmpty());
    // The password chosen is stored only once the session has started.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FUSUPASS FROM M00USU WHERE FUSUCODIGO = '0001'")).toString(), QString());
}

TEST_F(SessionTest, LogOnIsRefusedWhileAnotherSessionHoldsTheExclusiveMark)
{
    Helper exclusive({QStringLiteral("mark"), t.folder()});
    ASSERT_TRUE(exclusive.ready());
    QString name;
    // The load reports the mark through its error and shows nothing itself, which is why the log
    // holds a single message after the log-on that follows.
    const Error e = Logon::load(*datos, sesion, name);
    EXPECT_EQ(e.number, ErrorNumber::ExclusiveHeld);
    EXPECT_EQ(
        e.description,
        QStringLiteral("El programa esta bloqueado por otro usuario. Vuelva a intentarlo pasados unos instantes"));

    // Taken between the load and the accept: refused the same way, and no presence is left.
    EXPECT_FALSE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text, e.description);
    EXPECT_EQ(prompter.log[0].icon, Icon::Information);
    // A presence left here would make the process that holds the mark believe somebody is
    // connected.
    EXPECT_FALSE(connectedElsewhere(kAna));
    EXPECT_TRUE(datos->Usuario().isEmpty());

    exclusive.kill();
    EXPECT_TRUE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
}

// The exclusive mark belongs to the session record and outlives endSession, so a log-on that finds
// it held must tell its own from another's. FinProcesoExclusivo is what finally lets it go.
TEST_F(SessionTest, TheSessionsOwnMarkDoesNotStopItLoggingOnAgain)
{
    ASSERT_TRUE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
    ASSERT_TRUE(Funciones::EstaSoloEnRed(*datos, sesion, prompter, false));
    // A backup closes the connection and logs on again with the mark still held.
    Funciones::endSession(*datos, sesion);
    ASSERT_TRUE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
    EXPECT_TRUE(sesion.rsMarcaExclusiva.isHeld());
    Funciones::FinProcesoExclusivo(sesion);
    Error e;
    EXPECT_FALSE(Presence::isExclusiveMarkHeld(t.folder(), &e));
}

// Covers who counts as another user, then the two ways of finding one, shown and silent, and last
// the mark taken without looking for users.
TEST_F(SessionTest, AloneInNetwork)
{
    ASSERT_TRUE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
    Error e;

    // Its own presence file does not count; a leftover of another user is deleted on the way.
    QFile leftover(presenceFile(kLuis));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    ASSERT_TRUE(Funciones::EstaSoloEnRed(*datos, sesion, prompter, false));
    EXPECT_FALSE(QFile::exists(presenceFile(kLuis)));
    EXPECT_TRUE(sesion.rsMarcaExclusiva.isHeld());
    // The list of users is loaded with the administrator, ANA and LUIS, and emptied when the
    // exclusive process ends.
    EXPECT_EQ(sesion.rsUsuariosRed.rowCount(), 3);
    Funciones::FinProcesoExclusivo(sesion);
    EXPECT_FALSE(Presence::isExclusiveMarkHeld(t.folder(), &e));
    EXPECT_EQ(sesion.rsUsuariosRed.rowCount(), 0);

    Helper luis = workstation(QStringLiteral("LUIS"), QStringLiteral("luis"));
    ASSERT_TRUE(luis.ready());
    prompter.log.clear();
    EXPECT_FALSE(Funciones::EstaSoloEnRed(*datos, sesion, prompter, false));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Debe estar solo en la red")});
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    // When the refusal is shown, the call gives the mark back itself. The silent form below
    // returns false too but keeps it, so its caller has to end the process explicitly.
    EXPECT_FALSE(sesion.rsMarcaExclusiva.isHeld());

    // Silent: nothing shown, the mark stays until the database is closed.
    prompter.log.clear();
    EXPECT_FALSE(Funciones::EstaSoloEnRed(*datos, sesion, prompter, true));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(sesion.rsMarcaExclusiva.isHeld());
    Funciones::FinProcesoExclusivo(sesion);

    // The remittance's mark alone does not look for other users.
    EXPECT_TRUE(Funciones::InicioProcesoExclusivo(*datos, sesion, prompter));
    Funciones::LiberaMarcaExclusiva(sesion);
    EXPECT_FALSE(Presence::isExclusiveMarkHeld(t.folder(), &e));
}

// Both ways of starting an exclusive process fail on the mark alone, with the same text, before
// any question of who else is connected. The helper's death frees the mark without further
// tidying.
TEST_F(SessionTest, TheExclusiveMarkIsOneWorkstationsAtATime)
{
    ASSERT_TRUE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
    Helper mark({QStringLiteral("mark"), t.folder()});
    ASSERT_TRUE(mark.ready());
    const QString busy =
        QStringLiteral("No se puede continuar debido a que hay algún otro usuario realizando un proceso exclusivo.");
    EXPECT_FALSE(Funciones::InicioProcesoExclusivo(*datos, sesion, prompter));
    EXPECT_FALSE(Funciones::EstaSoloEnRed(*datos, sesion, prompter, false));
    EXPECT_EQ(prompter.texts(), (QStringList{busy, busy}));
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    mark.kill();
    EXPECT_TRUE(Funciones::InicioProcesoExclusivo(*datos, sesion, prompter));
}

// Follows one lock through its life: held by a live user, refused both aloud and silently, left
// alone by a stranger's release, taken over after the holder's death, taken again by its owner and
// released.
TEST_F(SessionTest, AnApplicantLockedByALiveSessionIsRefusedAndTakenOverWhenItDies)
{
    ASSERT_TRUE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
    Helper luis = workstation(QStringLiteral("LUIS"), QStringLiteral("luis"), {QStringLiteral("lock"), kCif});
    ASSERT_TRUE(luis.ready());
    ASSERT_EQ(bloqueo(), kLuis);

    // The last argument makes the call silent: with true the result is the same but nothing is
    // shown.
    EXPECT_FALSE(Funciones::BloquearSolicitante(*datos, prompter, kCif, false));
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text, QStringLiteral("No se puede bloquear al solicitante Juan Pérez (B12345678)  porque "
                                                   "está bloqueado por el usuario LUIS"));
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    prompter.log.clear();
    EXPECT_FALSE(Funciones::BloquearSolicitante(*datos, prompter, kCif, true));
    EXPECT_TRUE(prompter.log.isEmpty());

    // Another's lock is not released.
    EXPECT_TRUE(Funciones::DesbloquearSolicitante(*datos, kCif));
    EXPECT_EQ(bloqueo(), kLuis);
    EXPECT_EQ(datos->nivelTransaccion(), 0);

    luis.kill();
    // The column still carries LUIS's code, but his presence is no longer held, so the lock is
    // treated as abandoned and rewritten with ANA's.
    EXPECT_TRUE(Funciones::BloquearSolicitante(*datos, prompter, kCif, false));
    EXPECT_EQ(bloqueo(), kAna);
    EXPECT_TRUE(Funciones::BloquearSolicitante(*datos, prompter, kCif, false));  // already its own
    EXPECT_TRUE(Funciones::DesbloquearSolicitante(*datos, kCif));
    EXPECT_EQ(bloqueo(), QString());
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// BloqueoSolicitante owns a lock for as long as the object lives. The test goes through asking,
// moving, taking over, letting go without releasing, and adopting, reading the column after each
// step.
TEST_F(SessionTest, ALockOwnerAsksTheCallersQuestionUntilGivenUpOrTakenAndGivesTheLockBackOnce)
{
    ASSERT_TRUE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
    // LUIS connected and holding the applicant.
    HeldFile luis = Presence::take(t.folder(), kLuis, nullptr);
    ASSERT_TRUE(luis.isHeld());
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = ?"), {kLuis});
    // The last value is the answer that means another try. With it set to Yes, the script Yes,
    // Yes, No gives three questions and then an owner that holds nothing.
    const PreguntaBloqueo pregunta{QStringLiteral("¿Otra vez?"), Buttons::YesNo, Answer::No, Icon::Critical,
                                   Answer::Yes};

    // Given up at the third answer: nothing owned, LUIS's lock untouched, and nothing to give back.
    prompter.answers = {Answer::Yes, Answer::Yes, Answer::No};
    {
        const BloqueoSolicitante rehusado(*datos, prompter, kCif, pregunta);
        EXPECT_FALSE(rehusado.tomado());
    }
    ASSERT_EQ(prompter.log.size(), 3);
    for (const auto& a : prompter.log) {
        EXPECT_EQ(a.text, QStringLiteral("¿Otra vez?"));
        EXPECT_EQ(a.icon, Icon::Critical);
        EXPECT_TRUE(a.question);
    }
    EXPECT_EQ(bloqueo(), kLuis);

    // LUIS logs off while the second question is up: the retry takes the lock.
    prompter.log.clear();
    prompter.answers = {Answer::Yes, Answer::Yes};
    // The three questions of the block above were asked without a handler and were not counted, so
    // 2 is the second question of this attempt.
    prompter.onAsk = [&](int n) {
        if (n == 2) luis.release();
    };
    BloqueoSolicitante tomado(*datos, prompter, kCif, pregunta);
    EXPECT_TRUE(tomado.tomado());
    EXPECT_EQ(prompter.log.size(), 2);
    EXPECT_EQ(bloqueo(), kAna);

    // Moved, into a container that grows: one owner all along, the lock held until the last one goes.
    {
        // Growing the vector moves its elements and destroys the old ones. A moved-from owner must
        // hold nothing, or one of those destructions would free the applicant while the new
        // element still claims him.
        std::vector<BloqueoSolicitante> duenos;
        duenos.push_back(std::move(tomado));
        EXPECT_FALSE(tomado.tomado());
        // An owner built without arguments holds no lock, so destroying it changes nothing in the
        // database.
        duenos.emplace_back();
        duenos.emplace_back();
        EXPECT_EQ(bloqueo(), kAna);
        EXPECT_TRUE(duenos.front().tomado());
    }
    EXPECT_EQ(bloqueo(), QString());

    // A second owner of the user's own lock taking over from the first keeps it held; conserva leaves it held.
    BloqueoSolicitante primero(*datos, prompter, kCif);
    // Taking a lock the user already has succeeds, so two owners stand for a single value in the
    // column.
    BloqueoSolicitante segundo(*datos, prompter, kCif);
    ASSERT_TRUE(primero.tomado() && segundo.tomado());
    // The assignment must not release what primero held, because that is the very lock segundo
    // hands over; freeing it would leave an owner whose applicant anyone could take.
    primero = std::move(segundo);
    EXPECT_EQ(bloqueo(), kAna);
    // Gives up the ownership and leaves the column as it is, so the destructor will not free it
    // and the explicit release below is needed.
    primero.conserva();
    EXPECT_FALSE(primero.tomado());
    EXPECT_EQ(bloqueo(), kAna);
    EXPECT_TRUE(Funciones::DesbloquearSolicitante(*datos, kCif));

    // The lock a write of the user's own left is taken over as it is, and given back with its owner.
    ASSERT_TRUE(Funciones::BloquearSolicitante(*datos, prompter, kCif, false));
    {
        const BloqueoSolicitante adoptado = BloqueoSolicitante::adopta(*datos, kCif);
        EXPECT_TRUE(adoptado.tomado());
        EXPECT_EQ(bloqueo(), kAna);
    }
    EXPECT_EQ(bloqueo(), QString());
    // Still the two questions from the second attempt: none of the moves or takeovers since then
    // has shown anything.
    EXPECT_EQ(prompter.log.size(), 2);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// The tests on a small drive, in a suite of their own: ctest shows it skipped where none can be mounted.
using SesionEnUnidad = SessionTest;

// The database on a drive that filled, became read-only or lost its folder: the applicant's lock cannot be written
// and is told as that failure, never asked about as another user's hold (a Yes would loop while the fault lasts); an
// owner that asks keeps it for its run to tell. The exclusive mark that cannot be made is told likewise.
TEST_F(SesionEnUnidad, ALockOrMarkThatCannotBeWrittenIsToldAsTheFailureNeverAsAnotherUsersHold)
{
    ASSERT_TRUE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
    const PreguntaBloqueo pregunta{QStringLiteral("¿Otra vez?"), Buttons::YesNo, Answer::No, Icon::Critical,
                                   Answer::Yes};
    enum class Fallo { Lleno, SoloLectura, CarpetaBorrada };
    const struct {
        const char* caso;
        Fallo fallo;
        QString frase;            // the database's
        SystemError::Kind marca;  // the mark file's class
    } casos[] = {
        {"lleno", Fallo::Lleno, Sqlite::kDiscoLleno, SystemError::Kind::Full},
        {"solo lectura", Fallo::SoloLectura, Sqlite::kSinPermiso, SystemError::Kind::ReadOnly},
        {"carpeta borrada", Fallo::CarpetaBorrada, Sqlite::kMovida, SystemError::Kind::Gone},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        UnidadPequena unidad;
        if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
        const QString carpeta = QDir(unidad.carpeta()).filePath(QStringLiteral("oficina"));
        const QString ruta = QDir(carpeta).filePath(QStringLiteral("surcano.db3"));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        ASSERT_TRUE(QFile::copy(t.path(), ruta));
        // The order differs by fault. The copy has to exist before the drive turns read-only, and
        // the connection has to be open before the drive is filled or the folder removed, so that
        // the failure strikes the lock and not the opening.
        if (c.fallo == Fallo::SoloLectura) {
            ASSERT_TRUE(unidad.soloLectura(true));
        }
        ASSERT_FALSE(AbreBaseDatosEn(*datos, ruta));
        if (c.fallo == Fallo::Lleno) unidad.llena();
        if (c.fallo == Fallo::CarpetaBorrada) {
            ASSERT_TRUE(QDir(carpeta).removeRecursively());
        }
        prompter.log.clear();
        prompter.errors.clear();
        // Answers that would ask for another try are ready on purpose: if the fault were mistaken
        // for a hold, the questions would show up in the log.
        prompter.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
        {
            const BloqueoSolicitante pregunta1(*datos, prompter, kCif, pregunta);
            EXPECT_FALSE(pregunta1.tomado());
            EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(prompter.errors.isEmpty());
            // An owner that asks shows nothing and keeps the error for its caller to read; the one
            // built without a question, below, sends it to the error window itself.
            const QString dicho = pregunta1.fallo().description;
            EXPECT_TRUE(dicho.startsWith(QStringLiteral("No se ha podido bloquear al solicitante B12345678. ") +
                                         c.frase + QStringLiteral(" (")))
                << dicho.toStdString();
        }
        // One try: the failure goes to the error window, once, naming the applicant, and no holder is named.
        const BloqueoSolicitante unaVez(*datos, prompter, kCif);
        EXPECT_FALSE(unaVez.tomado());
        EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(prompter.errors.size(), 1);
        EXPECT_TRUE(prompter.errors[0].description.startsWith(
            QStringLiteral("No se ha podido bloquear al solicitante B12345678. ") + c.frase + QStringLiteral(" (")))
            << prompter.errors[0].description.toStdString();
        // An empty mark file takes no room: only a drive that takes no writes, or is gone, refuses it.
        if (c.fallo != Fallo::Lleno) {
            prompter.errors.clear();
            EXPECT_FALSE(Funciones::InicioProcesoExclusivo(*datos, sesion, prompter));
            EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(prompter.errors.size(), 1);
            // The mark's file is the program's own: its folder is named, and what the mark is for.
            EXPECT_TRUE(prompter.errors[0].description.startsWith(
                QStringLiteral("No se puede dejar en la carpeta de la base de datos la marca que impide a los demás "
                               "puestos entrar mientras dura este proceso. ") +
                SystemError::sentence(c.marca, carpeta) + QStringLiteral(" (")))
                << prompter.errors[0].description.toStdString();
            EXPECT_FALSE(sesion.rsMarcaExclusiva.isHeld());
        }
        // Nothing was written: the applicant is free where the drive can still be read.
        if (c.fallo != Fallo::CarpetaBorrada) {
            // Read through the connection under test, since the copy on the small drive is what
            // matters; bloqueo() would look at the fixture's original file.
            EXPECT_EQ(datos->Conexion()
                          .scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL WHERE FSOLCIFNIF = ?"), {kCif})
                          .toString(),
                      QString());
        }
        // Replacing the connection closes the one on the small drive while the drive still exists,
        // before unidad is destroyed at the end of the round.
        datos = connect(prompter);
    }
}

// Another workstation's write keeps the database busy and the user gives up waiting: that workstation's hold, as
// another user's lock. An owner that asks asks its question, as for any hold; nothing is told as a failure.
TEST_F(SessionTest, ADatabaseKeptBusyByAnotherWorkstationIsItsHoldNeverAFailure)
{
    ASSERT_TRUE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
    SqliteDatabase& otro = t.db();
    // Takes SQLite's write lock without changing anything, which keeps other writers out until the
    // transaction ends.
    ASSERT_FALSE(otro.exec(QStringLiteral("BEGIN IMMEDIATE")));
    auto ana = connect(prompter, 0);
    // This connection has not been through a log-on, so the user who would own the lock is set by
    // hand.
    ana->Usuario(kAna);
    const PreguntaBloqueo pregunta{QStringLiteral("¿Otra vez?"), Buttons::YesNo, Answer::No, Icon::Critical,
                                   Answer::Yes};
    // The wait given up, then the owner's question declined.
    prompter.answers = {Answer::No, Answer::No};
    {
        const BloqueoSolicitante conPregunta(*ana, prompter, kCif, pregunta);
        EXPECT_FALSE(conPregunta.tomado());
        // An empty error is what tells a caller that somebody else is busy, as opposed to a lock
        // that could not be written.
        EXPECT_FALSE(conPregunta.fallo()) << conPregunta.fallo().description.toStdString();
    }
    ASSERT_EQ(prompter.log.size(), 2);
    EXPECT_TRUE(prompter.log[0].text.endsWith(QStringLiteral("¿Reintentar?"))) << prompter.log[0].text.toStdString();
    EXPECT_EQ(prompter.log[1].text, QStringLiteral("¿Otra vez?"));
    // One try: the wait given up is all.
    prompter.log.clear();
    prompter.answers = {Answer::No};
    {
        const BloqueoSolicitante unaVez(*ana, prompter, kCif);
        EXPECT_FALSE(unaVez.tomado());
        EXPECT_FALSE(unaVez.fallo()) << unaVez.fallo().description.toStdString();
    }
    EXPECT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(prompter.errors.isEmpty());
    ASSERT_FALSE(otro.exec(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(bloqueo(), QString());
}

// A code that matches no row is a refusal for both calls. That differs from releasing another
// user's lock, which reports success, so false from the release means that the applicant is gone.
TEST_F(SessionTest, AGoneApplicantCannotBeLockedOrUnlocked)
{
    ASSERT_TRUE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
    EXPECT_FALSE(Funciones::BloquearSolicitante(*datos, prompter, QStringLiteral("X0000000"), false));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El solicitante con CIF/NIF X0000000 ya no existe")});
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    prompter.log.clear();
    EXPECT_FALSE(Funciones::BloquearSolicitante(*datos, prompter, QStringLiteral("X0000000"), true));
    EXPECT_FALSE(Funciones::DesbloquearSolicitante(*datos, QStringLiteral("X0000000")));
    EXPECT_TRUE(prompter.log.isEmpty());
}

// Shows that the holder is read after the write lock is obtained. If the row were read earlier,
// the first round would miss what LUIS committed during the wait, and the second could overwrite
// his lock.
TEST_F(SessionTest, ALockWaitsForAnotherWritersTransactionAndSeesItsResult)
{
    ASSERT_TRUE(logOn(QStringLiteral("ANA"), QStringLiteral("clave")));
    t.exec(QStringLiteral("UPDATE D00SOL SET Fecha_Modificacion = '01/04/2013 10:00:00'"));
    // LUIS's workstation, in this process: its presence file held, its connection in the middle of a write.
    HeldFile luisPresence = Presence::take(t.folder(), kLuis, nullptr);
    ASSERT_TRUE(luisPresence.isHeld());
    SqliteDatabase& other = t.db();

    // ANA's workstation waits for the write lock instead of reading the row as it was; LUIS commits meanwhile.
    auto ana = connect(prompter, 0);
    ana->Usuario(kAna);
    int waits = 0;
    // There is just one thread, so the commit has to happen inside ANA's wait. The first wait
    // finds the database still busy and the second ends LUIS's transaction; further waits do
    // nothing because the count has passed 2.
    ana->setSleeper([&](int) {
        if (++waits == 2) {
            EXPECT_FALSE(other.exec(QStringLiteral("COMMIT")));
        }
    });
    struct Case {
        QString bloqueo;  // what LUIS's write leaves
        bool locked;
    };
    // In the first round LUIS leaves the applicant free and ANA gets him. In the second he writes
    // his own code over hers and, his presence being held, she is refused.
    for (const Case& c : {Case{QString(), true}, Case{kLuis, false}}) {
        SCOPED_TRACE(c.bloqueo.toStdString());
        // Reset in each round; otherwise the count would already be past 2 and the commit that
        // ends the wait would not run.
        waits = 0;
        prompter.log.clear();
        ASSERT_FALSE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ASSERT_FALSE(other.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = ?, Fecha_Modificacion = "
                                               "'02/04/2013 10:00:00' WHERE FSOLCIFNIF = ?"),
                                {c.bloqueo, kCif}));
        EXPECT_EQ(Funciones::BloquearSolicitante(*ana, prompter, kCif, false), c.locked);
        EXPECT_GE(waits, 2);
        EXPECT_EQ(bloqueo(), c.locked ? kAna : kLuis);
        if (c.locked) {
            EXPECT_TRUE(prompter.log.isEmpty());
        } else {
            ASSERT_EQ(prompter.log.size(), 1);
            EXPECT_TRUE(prompter.log[0].text.endsWith(QStringLiteral("porque está bloqueado por el usuario LUIS")));
        }
    }
}
