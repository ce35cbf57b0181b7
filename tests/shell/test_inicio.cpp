#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <deque>
#include <optional>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "ado_fixture.h"  // failure messages that show texts
#include "applicants/solicitante.h"
#include "db_snapshot.h"
#include "shell/db/cclasedatosado.h"
#include "shell/upgrade/funciones_actualizar.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/impresion_predireccionada.h"
#include "shell/session/inicio.h"
#include "support/passwords_test.h"
#include "shell/text/presence.h"
#include "shell/session/puesto_captura.h"
#include "shell/db/schema.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/session/ubicacion_bd.h"
#include "support/fake_prompter.h"
#include "support/fichero_solo_lectura.h"
#include "support/test_db.h"
#include "support/unidad_perdida.h"
#include "support/unidad_prueba.h"

using namespace Funciones;
using DbSnapshot::rows;

namespace {

const QString kNotFound = QStringLiteral(
    "No se encontró la base de datos Surcano.DB3. Presione el botón Aceptar para intentar localizarla usted mismo");

// A prompter that does something at chosen questions, as a clerk does before answering (connects a drive).
struct ActingPrompter : FakePrompter {
    std::deque<std::function<void()>> onAsk;  // one for each question, in order; empty does nothing
    Answer ask(const QString& text, Buttons b, Answer d, Icon icon, const QString& title) override
    {
        const Answer a = FakePrompter::ask(text, b, d, icon, title);
        if (!onAsk.empty()) {
            if (onAsk.front()) onAsk.front()();
            onAsk.pop_front();
        }
        return a;
    }
};

// The windows and the platform as start-up sees them, scripted; what was asked is kept in order.
class FakeUi : public UiInicio {
public:
    ActingPrompter asked;
    QStringList events;
    bool otherInstance = false;
    QSize screen{1024, 768};
    std::deque<QString> chosenFiles;
    bool restoreWindow = false;
    std::function<bool()> onCapturePost = [] {
        return !GuardaPuestoCaptura(oDatos(), {QStringLiteral("203100001"), QStringLiteral("OFICINA"),
                                               QStringLiteral("RESPONSABLE"), QStringLiteral("12345678Z"),
                                               QStringLiteral("JEFE")});
    };
    std::function<bool()> onLogOn = [] {
        oDatos().Usuario(QStringLiteral("0001"));
        return true;
    };

    Prompter& prompter() override { return asked; }
    QString eligeArchivo(const QString& titulo, const QString& filtro, const QString&) override
    {
        events << QStringLiteral("dialog ") + titulo + QStringLiteral(" ") + filtro;
        if (chosenFiles.empty()) return {};
        const QString f = chosenFiles.front();
        chosenFiles.pop_front();
        return f;
    }
    bool otraInstancia() override { return otherInstance; }
    QSize tamanoPantalla() override { return screen; }
    bool pideEntidad() override
    {
        events << QStringLiteral("capture post as ") + oDatos().Usuario() + QStringLiteral(" at ") +
                      QString::number(oDatos().Conexion().isOpen());
        return onCapturePost();
    }
    bool logon() override
    {
        events << QStringLiteral("log-on at version ") + sVersionBD;
        return onLogOn();
    }
    void muestraPrincipal() override { events << QStringLiteral("main window"); }
    bool hayRestauracion() override { return restoreWindow; }
    bool restaura() override
    {
        events << QStringLiteral("restore");
        return AbreUbicacion(*this, DameRutaBD(), true) && onLogOn();
    }
    void cargaVentanasOcultas() override { events << QStringLiteral("hidden windows"); }
    // The wait cursor, as it is set (true) and taken away (false).
    std::function<void(bool)> onCursor;
    void cursorEspera(bool espera) override
    {
        if (onCursor) onCursor(espera);
    }
    // The location window: each time it opens, the folders typed into its field, each followed by Aceptar, until
    // one closes it; with none left it is cancelled.
    std::deque<QStringList> locationFields;
    ResultadoUbicacion eligeUbicacion(bool alIniciar) override
    {
        events << QStringLiteral("location window showing ") + DameRutaBD();
        const QStringList fields = locationFields.empty() ? QStringList() : locationFields.front();
        if (!locationFields.empty()) locationFields.pop_front();
        for (const QString& field : fields) {
            const ResultadoUbicacion r = AceptaUbicacionSinBD(*this, field, alIniciar);
            if (r != ResultadoUbicacion::Sigue) return r;
        }
        return ResultadoUbicacion::Sigue;
    }
};

// The office's database folder as the run command copies it: the database and the incidences database beside it;
// with a version, the capture post at that version.
void oficina(TestDb& t, const QVariant& version)
{
    const Error e = Schema::createAuxFile(QStringLiteral("incidences/aux/Incidencias.mdb.sql"),
                                          t.folder() + QStringLiteral("/Incidencias.mdb"));
    EXPECT_FALSE(e) << e.description.toStdString();
    if (version.isValid()) {
        t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTNOMBRE, FENTVERSION) "
                              "VALUES (1, '203100001', 'OFICINA', ?)"),
               {version});
    }
    t.db().close();
}

// Every file of a folder with its bytes: what a look that writes nothing leaves as it was.
QStringList contents(const QString& folder)
{
    QStringList out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile f(QDir(folder).filePath(name));
        out << name + QLatin1Char(' ') +
                   (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toBase64()) : QStringLiteral("?"));
    }
    return out;
}

// A database folder configured in the settings, with the incidences database beside the database; the
// process-wide values as a new process has them. The database is closed at the end.
struct Start {
    TestDb t;
    FakeUi ui;

    explicit Start(const QVariant& version = QVariant())
    {
        oficina(t, version);
        Settings::setDatabasePath(t.folder());
        bDepuracion = bOptimiza = false;
        sRutaBD.clear();
        sVersionBD.clear();
        Sesion.bImpresionPredireccionada = false;
        Sesion.sCodigoUsuario.clear();
    }
    ~Start() { CierraBD(); }
    FinInicio run(const QString& line = {}) { return Main(ui, line); }
};

}  // namespace

TEST(Inicio, NewDatabaseGoesThroughCapturePostUpgradeAndLogOn)
{
    Start s;
    s.t.exec(QStringLiteral("UPDATE M00USU SET FUSUPASS = ?"), {Passwords::hashAtLowCost(QStringLiteral("clave"))});
    s.t.db().close();
    s.ui.onLogOn = [&] {
        return CheckUser(oDatos(), Sesion, s.ui.asked, QStringLiteral("ADMINISTRADOR"), QStringLiteral("clave"));
    };
    ASSERT_EQ(s.run(), FinInicio::Principal) << s.ui.asked.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(s.ui.events,
              QStringList({QStringLiteral("capture post as 0001 at 1"), QStringLiteral("log-on at version 1450"),
                           QStringLiteral("hidden windows"), QStringLiteral("main window")}));
    EXPECT_TRUE(s.ui.asked.log.isEmpty()) << s.ui.asked.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(oDatos().Usuario(), QStringLiteral("0001"));
    EXPECT_EQ(sCodigoEntidad, QStringLiteral("203100001"));
    EXPECT_TRUE(bEntidadColaboradora);
    EXPECT_EQ(QFileInfo(sRutaBD).fileName(), QStringLiteral("surcano.db3"));
    EXPECT_EQ(rows(oDatos().Conexion(), QStringLiteral("SELECT FENTVERSION, Usuario FROM M00ENT")),
              QStringList({"t:1450|t:0001"}));
    // The session holds its presence file; closing the database deletes it.
    const QString presence = QDir(s.t.folder()).filePath(QStringLiteral("0001.red"));
    EXPECT_TRUE(QFile::exists(presence));
    CierraBD();
    EXPECT_FALSE(QFile::exists(presence));
    EXPECT_FALSE(oDatos().Conexion().isOpen());
}

TEST(Inicio, CommandLineSwitches)
{
    struct Case {
        const char* line;
        bool debug;
        bool reduced;
        bool locates;  // the locate dialog opens before the database
    } cases[] = {
        {"", false, false, false},
        {"vbDebug=-1", true, false, false},
        {"algo vbDebug=-1 más", true, false, false},
        {"VBDEBUG=-1", false, false, false},
        {"/OPTIMIZA", false, true, false},
        {"/optimiza", false, true, false},
        {"/OPTIMIZA vbDebug=-1", true, false, false},
        {"/OPTIMIZA /LOCALIZABD", false, false, false},
        {"/LocalizaBD", false, false, true},
        {"/LOCALIZABD ", false, false, false},
    };
    for (const Case& c : cases) {
        Start s(QStringLiteral("1450"));
        s.ui.chosenFiles.push_back(s.t.path());
        EXPECT_EQ(s.run(QString::fromUtf8(c.line)), FinInicio::Principal) << c.line;
        EXPECT_EQ(bDepuracion, c.debug) << c.line;
        EXPECT_EQ(bOptimiza, c.reduced) << c.line;
        EXPECT_EQ(s.ui.events.first().startsWith(QLatin1String("dialog")), c.locates) << c.line;
    }
}

// The switch as typed, or copied from the message that names it (with the word joiner that keeps it whole there).
TEST(Inicio, RestoreSwitchUsesTheBackupWindowOnceThereIsOne)
{
    for (bool window : {false, true}) {
        Start s(QStringLiteral("1450"));
        s.ui.restoreWindow = window;
        EXPECT_EQ(s.run(QStringLiteral("/restaurar")), FinInicio::Principal);
        // After a restore the user is logged on already: no second log-on.
        EXPECT_EQ(s.ui.events.first(), window ? QStringLiteral("restore") : QStringLiteral("log-on at version 1450"));
        EXPECT_EQ(s.ui.events.count(QStringLiteral("log-on at version 1450")), window ? 0 : 1);
    }
    {
        const QString texto = MensajeUbicacionInicio(
            {EstadoUbicacion::NoEsDelPrograma, QStringLiteral("/oficina"), QStringLiteral("/oficina/surcano.db3"), {}});
        const qsizetype desde = texto.indexOf(QStringLiteral("«surcano ")) + 9;
        const QString copiado = texto.mid(desde, texto.indexOf(QStringLiteral("»"), desde) - desde);
        ASSERT_TRUE(copiado.contains(QStringLiteral("RESTAURAR"))) << texto.toStdString();
        Start s(QStringLiteral("1450"));
        s.ui.restoreWindow = true;
        EXPECT_EQ(s.run(copiado), FinInicio::Principal);
        EXPECT_EQ(s.ui.events.first(), QStringLiteral("restore"));
    }
}

TEST(Inicio, EndsAtOnceForASecondInstanceOrASmallScreen)
{
    {
        Start s(QStringLiteral("1450"));
        s.ui.otherInstance = true;
        EXPECT_EQ(s.run(), FinInicio::Salir);
        EXPECT_TRUE(s.ui.asked.log.isEmpty());
        EXPECT_FALSE(oDatos().Conexion().isOpen());
    }
    for (QSize size : {QSize(799, 600), QSize(800, 599)}) {
        Start s(QStringLiteral("1450"));
        s.ui.screen = size;
        EXPECT_EQ(s.run(), FinInicio::Salir);
        EXPECT_EQ(s.ui.asked.texts(),
                  QStringList({QStringLiteral("La resolución mínima de la pantalla debe ser 800 x 600 pixels")}));
        EXPECT_FALSE(oDatos().Conexion().isOpen());
    }
    Start s(QStringLiteral("1450"));
    s.ui.screen = QSize(800, 600);
    EXPECT_EQ(s.run(), FinInicio::Principal);
}

TEST(Inicio, MissingDatabaseLeadsToTheLocateQuestionNeverToANewFile)
{
    for (const bool vacia : {false, true}) {
        // A configured folder without it is told, an empty one as where a drive may be missing; Cancel ends the
        // program.
        SCOPED_TRACE(vacia);
        QTemporaryDir sinBase;
        if (!vacia) {
            QFile otro(QDir(sinBase.path()).filePath(QStringLiteral("Incidencias.mdb")));
            ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
        }
        Start s(QStringLiteral("1450"));
        Settings::setDatabasePath(sinBase.path());
        s.ui.asked.answers = {Answer::Cancel};
        EXPECT_EQ(s.run(), FinInicio::Salir);
        EXPECT_EQ(s.ui.asked.texts(),
                  QStringList({(vacia ? QStringLiteral("La carpeta «") + sinBase.path() +
                                            QStringLiteral("» está vacía: si la base de datos de la oficina está en "
                                                           "un disco, una memoria USB o una unidad de red, puede que "
                                                           "no esté conectada la unidad que la guarda. Compruébelo "
                                                           "y vuelva a intentarlo.")
                                      : QStringLiteral("En la carpeta «") + sinBase.path() +
                                            QStringLiteral("» no está el fichero surcano.db3, que forma parte de la "
                                                           "base de datos de la oficina.\r\nSi lo ha movido, vuelva "
                                                           "a colocarlo en esa carpeta y pulse Reintentar.")) +
                               QStringLiteral("\r\nPulse Elegir ubicación para usar la base de datos de otra "
                                              "carpeta, o Cancelar para salir del programa.")}));
        EXPECT_FALSE(QFileInfo::exists(QDir(sinBase.path()).filePath(QStringLiteral("surcano.db3"))));
        EXPECT_EQ(Settings::databasePath(), sinBase.path());
    }
    {
        // None configured: a file of another name is refused; then the database, its name in capitals.
        Start s(QStringLiteral("1450"));
        const QString capitals = QDir(s.t.folder()).filePath(QStringLiteral("SURCANO.DB3"));
        ASSERT_TRUE(QFile::rename(s.t.path(), capitals));
        Settings::setDatabasePath(QString());
        s.ui.chosenFiles = {QDir(s.t.folder()).filePath(QStringLiteral("Incidencias.mdb")), capitals};
        EXPECT_EQ(s.run(), FinInicio::Principal);
        EXPECT_EQ(
            s.ui.asked.texts(),
            QStringList({kNotFound, QStringLiteral("Ha seleccionado una Base de datos con nombre incorrecto: "
                                                   "(Incidencias.mdb) \rDebe seleccionar la base de datos con nombre: "
                                                   "Surcano.DB3.\rPresione el botón Aceptar para intentar localizarla "
                                                   "usted mismo.")}));
        EXPECT_EQ(s.ui.events.first(), QStringLiteral("dialog Localizar ubicación de Base de Datos de Surcano "
                                                      "SQLite3 (*.db3)|*.db3"));
        EXPECT_EQ(sRutaBD, capitals);
        EXPECT_EQ(QDir(Settings::databasePath()), QDir(s.t.folder()));
    }
    {
        // No folder configured at all: the question without its point.
        Start s(QStringLiteral("1450"));
        Settings::setDatabasePath(QString());
        s.ui.asked.answers = {Answer::Cancel};
        EXPECT_EQ(s.run(), FinInicio::Salir);
        EXPECT_EQ(s.ui.asked.texts(), QStringList({kNotFound}));
    }
}

// The configured location with its drive away or a file of the office missing: told by name with what to do; the
// clerk tries again once it is mended, chooses the location again in its window, or ends the program. Nothing is
// made in its place.
TEST(Inicio, AConfiguredLocationThatCannotBeUsedIsToldAndTheClerkChoosesTheWayOn)
{
    const QString otherWays = QStringLiteral(
        "\r\nPulse Elegir ubicación para usar la base de datos de otra carpeta, o Cancelar para salir del programa.");
    const QString moved = QStringLiteral("\r\nSi lo ha movido, vuelva a colocarlo en esa carpeta y pulse Reintentar.");
    struct Case {
        const char* name;
        QString told;     // "%1": the folder
        QString apart;    // what is taken away: the folder itself, or one of its files
        QString refused;  // what the location window says of that folder
    } cases[] = {
        {"drive away",
         QStringLiteral("La carpeta o la unidad de %1 no está disponible: compruebe que el disco, la memoria USB o "
                        "la unidad de red estén conectados y que la carpeta existe, y vuelva a intentarlo.") +
             otherWays,
         QString(),
         QStringLiteral("La carpeta o la unidad de %1 no está disponible: compruebe que el disco, la memoria USB o "
                        "la unidad de red estén conectados y que la carpeta existe, y vuelva a intentarlo.")},
        {"database moved",
         QStringLiteral("En la carpeta «%1» no está el fichero surcano.db3, que forma parte de la base de datos de la "
                        "oficina.") +
             moved + otherWays,
         QStringLiteral("surcano.db3"),
         QStringLiteral("No existe ese fichero\r\nEn la carpeta «%1» no está el fichero surcano.db3, que forma parte "
                        "de la base de datos de la oficina.")},
        {"incidences database missing",
         QStringLiteral("En la carpeta «%1» no está el fichero Incidencias.mdb, que forma parte de la base de datos de "
                        "la oficina.") +
             moved + otherWays,
         QStringLiteral("Incidencias.mdb"),
         QStringLiteral("En la carpeta «%1» no está el fichero Incidencias.mdb, que forma parte de la base de datos de "
                        "la oficina.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enum Way { TryAgain, ChooseAgain, Exit };
        for (Way way : {TryAgain, ChooseAgain, Exit}) {
            SCOPED_TRACE(way);
            Start s(QStringLiteral("1450"));
            TestDb other;
            oficina(other, QStringLiteral("1450"));
            const QString folder = s.t.folder();
            const QString told = c.told.arg(folder);
            const QString away = c.apart.isEmpty() ? folder + QStringLiteral("-fuera")
                                                   : QDir(folder).filePath(c.apart + QStringLiteral(".fuera"));
            const QString there = c.apart.isEmpty() ? folder : QDir(folder).filePath(c.apart);
            ASSERT_TRUE(QDir().rename(there, away));
            const auto putBack = [&] { ASSERT_TRUE(QDir().rename(away, there)); };

            if (way == TryAgain) {
                // Tried again while it is still away, then once it is back.
                s.ui.asked.answers = {Answer::Retry, Answer::Retry};
                s.ui.asked.onAsk = {{}, putBack};
                EXPECT_EQ(s.run(), FinInicio::Principal);
                EXPECT_EQ(s.ui.asked.texts(), QStringList({told, told}));
                EXPECT_EQ(sRutaBD, s.t.path());
            } else if (way == ChooseAgain) {
                // The window first cancelled, then given the same folder (refused again) and another office's.
                s.ui.asked.answers = {Answer::Locate, Answer::Locate};
                s.ui.locationFields = {{}, {folder, other.folder()}};
                EXPECT_EQ(s.run(), FinInicio::Principal);
                EXPECT_EQ(s.ui.asked.texts(), QStringList({told, told, c.refused.arg(folder)}));
                EXPECT_EQ(s.ui.events.mid(0, 2), QStringList(2, QStringLiteral("location window showing ") + folder));
                EXPECT_EQ(sRutaBD, other.path());
                EXPECT_EQ(Settings::databasePath(), other.folder());
                CierraBD();
                putBack();
            } else {
                s.ui.asked.answers = {Answer::Cancel};
                EXPECT_EQ(s.run(), FinInicio::Salir);
                EXPECT_EQ(s.ui.asked.texts(), QStringList({told}));
                EXPECT_FALSE(oDatos().Conexion().isOpen());
                EXPECT_FALSE(QFileInfo::exists(there));
                putBack();
            }
            EXPECT_EQ(s.ui.asked.log.value(0).icon, Icon::Critical);
            EXPECT_TRUE(s.ui.asked.log.value(0).question);
            if (way != ChooseAgain) {
                EXPECT_EQ(Settings::databasePath(), folder);
            }
        }
    }
}

// The location window at start-up judges the folder it is given as the running program's does: a newer database is
// refused, an older one is told as one this start updates, and taken only when the clerk agrees.
TEST(Inicio, ALocationChosenAtStartIsJudgedAndAnOlderOneIsUpdatedWhenTheClerkAgrees)
{
    Start s(QStringLiteral("1450"));
    TestDb newer, older;
    oficina(newer, QStringLiteral("1460"));
    oficina(older, QStringLiteral("1441"));
    const QString away = s.t.folder() + QStringLiteral("-fuera");
    ASSERT_TRUE(QDir().rename(s.t.folder(), away));
    const QStringList newerFiles = contents(newer.folder());
    s.ui.asked.answers = {Answer::Locate, Answer::No, Answer::Yes};
    s.ui.locationFields = {{newer.folder(), older.folder(), older.folder()}};
    EXPECT_EQ(s.run(), FinInicio::Principal) << s.ui.asked.texts().join(QLatin1Char('|')).toStdString();
    const QString update = QStringLiteral("La versión de la base de datos (1441) es más antigua que la versión del "
                                          "programa (1450)\r\nEl programa la actualizará al continuar. ¿Desea usar "
                                          "esta base de datos?");
    EXPECT_EQ(s.ui.asked.texts().mid(1),
              QStringList({MensajeVersionMasModerna(QStringLiteral("1460")), update, update}));
    EXPECT_EQ(Settings::databasePath(), older.folder());
    EXPECT_EQ(sRutaBD, older.path());
    EXPECT_EQ(rows(oDatos().Conexion(), QStringLiteral("SELECT FENTVERSION FROM M00ENT")), QStringList({"t:1450"}));
    EXPECT_EQ(contents(newer.folder()), newerFiles);
    CierraBD();
    ASSERT_TRUE(QDir().rename(away, s.t.folder()));
}

TEST(Inicio, DatabasePathsAreCompletedWithTheFileName)
{
    TestDb t;
    FakeUi ui;
    struct Case {
        QString given;
        QString expected;
    } cases[] = {
        {t.folder(), t.path()},
        {t.path(), t.path()},
        {QDir(t.folder()).filePath(QStringLiteral("Surcano.Db3")), t.path()},
    };
    for (const Case& c : cases) {
        QString ruta = c.given;
        EXPECT_TRUE(CompruebaRutaBD(ui, ruta)) << c.given.toStdString();
        EXPECT_EQ(ruta, c.expected);
        EXPECT_EQ(sRutaBD, c.expected);
    }
    EXPECT_TRUE(ui.asked.log.isEmpty());
}

namespace {

const QString kOtherWays = QStringLiteral(
    "\r\nPulse Elegir ubicación para usar la base de datos de otra carpeta, o Cancelar para salir del programa.");

// The whole bytes of a file, and the file written with others.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void overwrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

// The database file at the configured location that the clerk may not write, that is no database or is another
// program's: named, with what to do (the permission asked for; the last backup restored by "/RESTAURAR"), and the
// start's way back. Tried again once it is mended, the start goes on.
TEST(Inicio, ADatabaseFileThatCannotBeUsedIsNamedWithWhatToDoAndTheWayBack)
{
    const QString restore = QStringLiteral(
        "\r\nSi es la base de datos de la oficina, restaure la última copia de seguridad: salga del programa y vuelva "
        "a iniciarlo con la opción /\u2060RESTAURAR («surcano /\u2060RESTAURAR»).");
    enum class Spoil { ReadOnly, NotADatabase, AnotherProgramsDatabase };
    const struct {
        const char* name;
        Spoil spoil;
        QString told;  // "%1": the database file
    } cases[] = {
        {"read-only", Spoil::ReadOnly,
         QStringLiteral("No dispone de permisos de red para poder abrir la base de datos: su usuario no puede escribir "
                        "en el fichero «%1». Pida ese permiso a quien administra los equipos de la oficina, y vuelva "
                        "a intentarlo.") +
             kOtherWays},
        {"not a database", Spoil::NotADatabase,
         QStringLiteral("El fichero «%1» está dañado o no es una base de datos de este programa.") + restore +
             kOtherWays},
        {"another program's database", Spoil::AnotherProgramsDatabase,
         QStringLiteral("El fichero «%1» está dañado o no es una base de datos de este programa.") + restore +
             kOtherWays},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start s(QStringLiteral("1450"));
        const QByteArray bytes = bytesOf(s.t.path());
        std::optional<FicheroSoloLectura> readOnly;
        if (c.spoil == Spoil::ReadOnly) {
            readOnly.emplace(s.t.path());
            if (!readOnly->hecho()) GTEST_SKIP() << readOnly->motivo().toStdString();
        } else {
            overwrite(s.t.path(), c.spoil == Spoil::NotADatabase
                                      ? QByteArray(4096, 'x')
                                      : bytesOf(QDir(s.t.folder()).filePath(QStringLiteral("Incidencias.mdb"))));
        }
        const auto mend = [&] {
            if (readOnly)
                readOnly->quita();
            else
                overwrite(s.t.path(), bytes);
        };
        // Tried again while it is as it was, then once it is mended.
        s.ui.asked.answers = {Answer::Retry, Answer::Retry};
        s.ui.asked.onAsk = {{}, mend};
        EXPECT_EQ(s.run(), FinInicio::Principal);
        const QString told = c.told.arg(s.t.path());
        EXPECT_EQ(s.ui.asked.texts(), QStringList({told, told}));
        EXPECT_EQ(s.ui.asked.log.value(0).icon, Icon::Critical);
        EXPECT_TRUE(s.ui.asked.errors.isEmpty());
        EXPECT_EQ(sRutaBD, s.t.path());
        EXPECT_EQ(bytesOf(s.t.path()).size(), bytes.size());
    }
}

// The incidences database beside the office's database, missing, read-only to the clerk, or no database, damaged or
// in Access's format: named at start, with what to do (it is not in the backup: it comes again from the paying
// agency, converted to SQLite where it was delivered for Access), and the start's way back, before an applicant's
// save meets it. Tried again once it is mended, the start goes on; the other ways on are the start's, held for the
// database itself.
TEST(Inicio, AnIncidencesDatabaseThatCannotBeUsedIsNamedWithWhatToDoAndTheWayBack)
{
    const QString copyAgain = QStringLiteral(
        "\r\nVuelva a copiar en esa carpeta el fichero Incidencias.mdb que le entregó el organismo pagador y pulse "
        "Reintentar.");
    const QString damaged = QStringLiteral("El fichero «%2» está dañado o no es una base de datos de incidencias.");
    // The same file copied again would be refused again: it must come converted.
    const QString access = QStringLiteral(
        "El fichero «%2» es una base de datos de Access, que el programa no puede usar.\r\nDebe suministrarse "
        "convertido en una base de datos SQLite de este programa: pida al organismo pagador el fichero Incidencias.mdb "
        "convertido, cópielo en esa carpeta y pulse Reintentar.");
    enum class Spoil { Missing, ReadOnly, NotADatabase, Damaged, AccessFormat };
    const struct {
        const char* name;
        Spoil spoil;
        QString told;  // "%1": the folder, "%2": the incidences database
    } cases[] = {
        {"missing", Spoil::Missing,
         QStringLiteral("En la carpeta «%1» no está el fichero Incidencias.mdb, que forma parte de la base de datos de "
                        "la oficina.\r\nSi lo ha movido, vuelva a colocarlo en esa carpeta y pulse Reintentar.") +
             kOtherWays},
        {"read-only", Spoil::ReadOnly,
         QStringLiteral("No dispone de permisos de red para poder abrir la base de datos: su usuario no puede escribir "
                        "en el fichero «%2». Pida ese permiso a quien administra los equipos de la oficina, y vuelva "
                        "a intentarlo.") +
             kOtherWays},
        {"not a database", Spoil::NotADatabase, damaged + copyAgain + kOtherWays},
        {"its schema damaged", Spoil::Damaged, damaged + copyAgain + kOtherWays},
        {"an Access database", Spoil::AccessFormat, access + kOtherWays},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start s(QStringLiteral("1450"));
        const QString incidences = QDir(s.t.folder()).filePath(QStringLiteral("Incidencias.mdb"));
        const QByteArray bytes = bytesOf(incidences);
        std::optional<FicheroSoloLectura> readOnly;
        switch (c.spoil) {
        case Spoil::Missing: ASSERT_TRUE(QFile::remove(incidences)); break;
        case Spoil::ReadOnly:
            readOnly.emplace(incidences);
            if (!readOnly->hecho()) GTEST_SKIP() << readOnly->motivo().toStdString();
            break;
        case Spoil::NotADatabase: overwrite(incidences, QByteArray(4096, 'x')); break;
        case Spoil::Damaged: overwrite(incidences, bytes.left(100) + QByteArray(bytes.size() - 100, '\xff')); break;
        case Spoil::AccessFormat:
            overwrite(incidences, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19) + QByteArray(4077, '\0'));
            break;
        }
        const auto mend = [&] {
            if (readOnly)
                readOnly->quita();
            else
                overwrite(incidences, bytes);
        };
        // Tried again while it is as it was, then once it is mended.
        s.ui.asked.answers = {Answer::Retry, Answer::Retry};
        s.ui.asked.onAsk = {{}, mend};
        EXPECT_EQ(s.run(), FinInicio::Principal);
        const QString told =
            QString(c.told).replace(QLatin1String("%1"), s.t.folder()).replace(QLatin1String("%2"), incidences);
        EXPECT_EQ(s.ui.asked.texts(), QStringList({told, told}));
        EXPECT_EQ(s.ui.asked.log.value(0).icon, Icon::Critical);
        EXPECT_TRUE(s.ui.asked.log.value(0).question);
        EXPECT_TRUE(s.ui.asked.errors.isEmpty());
        EXPECT_EQ(sRutaBD, s.t.path());
        EXPECT_TRUE(s.ui.events.contains(QStringLiteral("main window")));
    }
}

// Enter on the three-way question tries again, wherever the office's database is opened: a clerk who has put the drive
// back and presses it goes on. At the start; when the program opens again the database a backup, a compaction or a
// restore that failed closed, before the log-on that follows; in the location window, the drive of the folder taken
// gone as the database in use was closed; and at "/RESTAURAR".
TEST(Inicio, TheWayBackTriesAgainByDefault)
{
    enum class Where { Start, Reopening, Switch, Restore };
    const std::pair<const char*, Where> openings[] = {{"start", Where::Start},
                                                      {"reopening after a backup", Where::Reopening},
                                                      {"location switch", Where::Switch},
                                                      {"/RESTAURAR", Where::Restore}};
    const QString before = Settings::databasePath();
    for (const auto& [name, where] : openings) {
        SCOPED_TRACE(name);
        Start s(QStringLiteral("1450"));
        TestDb other;
        oficina(other, QStringLiteral("1450"));
        if (where == Where::Reopening || where == Where::Switch) {
            ASSERT_EQ(s.run(), FinInicio::Principal);
            s.ui.asked.log.clear();
            s.ui.events.clear();
        }
        // The folder whose drive goes, and the one it goes to.
        const QString folder = where == Where::Switch ? other.folder() : s.t.folder();
        const QString away = folder + QStringLiteral("-fuera");
        const auto takeAway = [&] { ASSERT_TRUE(QDir().rename(folder, away)); };
        s.ui.asked.onAsk = {[&] { ASSERT_TRUE(QDir().rename(away, folder)); }};
        bool done = false;
        switch (where) {
        case Where::Start:
            takeAway();
            done = s.run() == FinInicio::Principal;
            break;
        case Where::Reopening:
            CierraBD();
            takeAway();
            done = AbreUbicacion(s.ui, s.t.path(), false);
            break;
        case Where::Switch:
            s.ui.onCursor = [&](bool espera) {
                if (!espera && !oDatos().Conexion().isOpen() && QFileInfo(folder).isDir()) takeAway();
            };
            done = AceptaUbicacionBD(s.ui, folder) == ResultadoUbicacion::Cierra;
            break;
        case Where::Restore: {
            takeAway();
            QString restored = folder;
            done = UbicacionParaRestaurar(s.ui, restored);
            break;
        }
        }
        EXPECT_TRUE(done);
        ASSERT_EQ(s.ui.asked.log.size(), where == Where::Switch ? 2 : 1) << s.ui.asked.texts().join('|').toStdString();
        EXPECT_TRUE(s.ui.asked.log[0].question);
        EXPECT_EQ(s.ui.asked.log[0].icon, Icon::Critical);
        if (where != Where::Restore) {
            EXPECT_EQ(sRutaBD, QDir(folder).filePath(kNombreBD));
            EXPECT_TRUE(oDatos().Conexion().isOpen());
        }
        Settings::setDatabasePath(before);
    }
}

// A backup, a compaction or a failed restore closed the database, and the program opens it again: its drive gone
// meanwhile (the folder gone, or left empty where the drive was mounted) is told as the drive, with the start's way
// back, never as a file to look for. Tried again once it is back, the same file opens; another folder chosen in the
// location window is judged as the running program's window judges it; Cancel gives up.
TEST(Reapertura, ADatabaseWhoseDriveWentIsOpenedAgainWithTheStartsWayBack)
{
    const QString gone = QStringLiteral(
        "La carpeta o la unidad de %1 no está disponible: compruebe que el disco, la memoria USB o la unidad de red "
        "estén conectados y que la carpeta existe, y vuelva a intentarlo.");
    enum class Way { TryAgain, Another, AnOlderOne, GiveUp };
    for (const bool emptied : {false, true}) {
        for (const Way way : {Way::TryAgain, Way::Another, Way::AnOlderOne, Way::GiveUp}) {
            SCOPED_TRACE(std::string(emptied ? "folder emptied " : "folder gone ") + std::to_string(int(way)));
            Start s(QStringLiteral("1450"));
            ASSERT_EQ(s.run(), FinInicio::Principal);
            const QString file = sRutaBD, folder = s.t.folder();
            TestDb other;
            oficina(other, way == Way::AnOlderOne ? QStringLiteral("1441") : QStringLiteral("1450"));
            CierraBD();
            s.ui.asked.log.clear();
            s.ui.events.clear();

            // The drive taken away: the folder with it, or only what it held.
            const QString away = folder + QStringLiteral("-fuera");
            if (emptied) {
                ASSERT_TRUE(QDir().mkpath(away));
                for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                    ASSERT_TRUE(QFile::rename(QDir(folder).filePath(f), QDir(away).filePath(f)));
            } else {
                ASSERT_TRUE(QDir().rename(folder, away));
            }
            const auto putBack = [&] {
                if (emptied) {
                    for (const QString& f : QDir(away).entryList(QDir::Files | QDir::Hidden))
                        ASSERT_TRUE(QFile::rename(QDir(away).filePath(f), QDir(folder).filePath(f)));
                } else {
                    ASSERT_TRUE(QDir().rename(away, folder));
                }
            };

            bool opened = false;
            switch (way) {
            case Way::TryAgain:
                s.ui.asked.answers = {Answer::Retry, Answer::Retry};
                s.ui.asked.onAsk = {{}, putBack};
                opened = AbreUbicacion(s.ui, file, false);
                EXPECT_EQ(sRutaBD, file);
                break;
            case Way::Another:
            case Way::AnOlderOne:
                s.ui.asked.answers = {Answer::Locate, Answer::Yes};
                s.ui.locationFields = {{other.folder()}};
                opened = AbreUbicacion(s.ui, file, false);
                putBack();
                EXPECT_EQ(Settings::databasePath(), other.folder());
                break;
            case Way::GiveUp:
                s.ui.asked.answers = {Answer::Cancel};
                opened = AbreUbicacion(s.ui, file, false);
                putBack();
                break;
            }
            const QString told = gone.arg(folder) + kOtherWays;
            QStringList expected{told};
            if (way == Way::TryAgain) expected << told;
            if (way == Way::AnOlderOne)
                expected << QStringLiteral(
                    "La versión de la base de datos (1441) es más antigua que la versión del programa (1450)\r\nEl "
                    "programa se cerrará y la actualizará la próxima vez que se inicie. ¿Desea usar esta base de "
                    "datos?");
            EXPECT_EQ(s.ui.asked.texts(), expected);
            EXPECT_EQ(s.ui.asked.log.value(0).icon, Icon::Critical);
            // Updated by the next start only: the running program goes on with none.
            EXPECT_EQ(opened, way == Way::TryAgain || way == Way::Another);
            EXPECT_EQ(oDatos().Conexion().isOpen(), opened);
            if (way == Way::Another) {
                EXPECT_EQ(sRutaBD, other.path());
            }
            if (way == Way::AnOlderOne) {
                SqliteDatabase db;
                ASSERT_FALSE(db.open(other.path()));
                EXPECT_EQ(rows(db, QStringLiteral("SELECT FENTVERSION FROM M00ENT")), QStringList({"t:1441"}));
            }
            if (way == Way::TryAgain || way == Way::GiveUp) {
                EXPECT_EQ(Settings::databasePath(), folder);
            }
            Settings::setDatabasePath(folder);
        }
    }
}

TEST(Inicio, RefusalsOfTheDatabaseEndTheProgram)
{
    {
        Start s(QStringLiteral("1460"));
        EXPECT_EQ(s.run(), FinInicio::Salir);
        EXPECT_EQ(s.ui.asked.texts(), QStringList({MensajeVersionMasModerna(QStringLiteral("1460"))}));
    }
    {
        Start s(QStringLiteral("1450"));
        s.t.exec(QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = ?"), {NivelPropioPrograma() + 1});
        EXPECT_EQ(s.run(), FinInicio::Salir);
        EXPECT_EQ(s.ui.asked.texts(), QStringList({MensajeNivelMasModerno()}));
    }
    {
        Start s(QStringLiteral("1450"));
        s.t.exec(QStringLiteral("DELETE FROM M00IMP WHERE FIMPTABLA = 'SOL'"));
        s.t.exec(QStringLiteral("CREATE TABLE dPropia (A TEXT)"));  // a lower-case "d" needs no row
        s.t.db().close();
        EXPECT_EQ(s.run(), FinInicio::Salir);
        EXPECT_EQ(s.ui.asked.texts(),
                  QStringList({QStringLiteral("La tabla M00IMP no está configurada para la importación de tablas")}));
        EXPECT_EQ(s.ui.asked.log[0].icon, Icon::Warning);
        EXPECT_FALSE(s.ui.events.contains(QStringLiteral("main window")));
    }
    {
        Start s;
        s.ui.onCapturePost = [] { return false; };
        EXPECT_EQ(s.run(), FinInicio::Salir);
        EXPECT_EQ(rows(oDatos().Conexion(), QStringLiteral("SELECT count(*) FROM M00ENT")), QStringList({"i:0"}));
    }
    {
        Start s(QStringLiteral("1450"));
        s.ui.onLogOn = [] { return true; };  // cancelled: no user
        EXPECT_EQ(s.run(), FinInicio::Salir);
        EXPECT_FALSE(s.ui.events.contains(QStringLiteral("main window")));
    }
}

TEST(Inicio, UpgradeIsRefusedWhileAnotherUserIsConnected)
{
    Start s(QStringLiteral("1441"));
    SqliteDatabase db;
    ASSERT_FALSE(db.open(s.t.path()));
    const QStringList before = DbSnapshot::everything(db);
    db.close();
    Error e;
    HeldFile other = Presence::take(s.t.folder(), QStringLiteral("0001"), &e);
    ASSERT_TRUE(other.isHeld());

    EXPECT_EQ(s.run(), FinInicio::Salir);
    EXPECT_EQ(s.ui.asked.texts(),
              QStringList({QStringLiteral("Debe estar solo en la red"),
                           QStringLiteral("Para actualizar el programa SURCANO a la versión 1450 no debe haber ningún "
                                          "usuario conectado a la base de datos. Asegúrese de que no hay usuarios "
                                          "conectados e inténtelo de nuevo.")}));
    CierraBD();
    ASSERT_FALSE(db.open(s.t.path()));
    EXPECT_EQ(before, DbSnapshot::everything(db));
    // The mark was given back: once alone, the upgrade runs.
    other.release();
    Start again(QStringLiteral("1441"));
    EXPECT_EQ(again.run(), FinInicio::Principal);
}

TEST(Inicio, OlderUserTableGetsItsFolderColumnAndPrintingFileIsLoaded)
{
    Start s(QStringLiteral("1450"));
    s.t.exec(QStringLiteral("ALTER TABLE M00USU DROP COLUMN FUSUDIRPSU"));
    s.t.db().close();
    QFile printing(QDir(s.t.folder()).filePath(QStringLiteral("IMPRESION.TXT")));
    ASSERT_TRUE(printing.open(QIODevice::WriteOnly));
    printing.write("0001 Oficina \xd1\r\n0002;Otra\r\n");  // Windows-1252
    printing.close();
    aImpresion = QStringList{QString()};
    EXPECT_EQ(s.run(), FinInicio::Principal);
    EXPECT_TRUE(oDatos().Conexion().columns(QStringLiteral("M00USU")).contains(QStringLiteral("FUSUDIRPSU")));
    EXPECT_EQ(rows(oDatos().Conexion(), QStringLiteral("SELECT FUSUDIRPSU FROM M00USU")), QStringList({"t:"}));
    EXPECT_EQ(aImpresion, (QStringList{QStringLiteral("0001 Oficina Ñ"), QStringLiteral("0002;Otra")}));
    EXPECT_TRUE(Sesion.bImpresionPredireccionada);
}

TEST(PuestoCaptura, CodeIsComposedOfItsFourParts)
{
    EXPECT_EQ(ComponeCodigoEntidad(QStringLiteral("1=RECEPTORA"), QStringLiteral("03"), QStringLiteral(" 01"),
                                   QStringLiteral("0007")),
              QStringLiteral("103010007"));
    EXPECT_EQ(TiposEntidad(), QStringList({QStringLiteral("2=COLABORADORA"), QStringLiteral("1=RECEPTORA")}));
    for (const char* ok : {"103010007", "250129999"}) EXPECT_TRUE(CodigoEntidadCompleto(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"", "10301000", "1030100071", "303010007", "1030100A7", "2 3010007"})
        EXPECT_FALSE(CodigoEntidadCompleto(QString::fromLatin1(bad))) << bad;
}

TEST(PuestoCaptura, OnePostPerDatabase)
{
    TestDb t;
    SqliteDatabase db;
    ASSERT_FALSE(db.open(t.path()));
    cClaseDatosADO datos;
    datos.Conexion(std::move(db));
    datos.Usuario(QStringLiteral("01"));
    ASSERT_FALSE(GuardaPuestoCaptura(datos, {QStringLiteral("199980001"), QStringLiteral("OFICINA"),
                                             QStringLiteral("R"), QStringLiteral("12345678Z"), QStringLiteral("C")}));
    EXPECT_TRUE(bEntidadRestringida);
    EXPECT_FALSE(bEntidadColaboradora);
    EXPECT_EQ(sVersionBD, QStringLiteral("1400"));
    // A second workstation that saw no post keeps the one written first.
    ASSERT_FALSE(GuardaPuestoCaptura(datos, {QStringLiteral("203100001"), QStringLiteral("OTRA"), QStringLiteral("R"),
                                             QStringLiteral("12345678Z"), QStringLiteral("C")}));
    EXPECT_EQ(sCodigoEntidad, QStringLiteral("199980001"));
    EXPECT_EQ(rows(datos.Conexion(), QStringLiteral("SELECT FENTCODIGO, FENTNOMBRE, FENTRESPON, FENTNIFRES, FENTCARGO, "
                                                    "FENTNENVIO, FENTREMAMB, FENTREMINC, FENTREMSIP, FENTIXENWEB, "
                                                    "FENTVERSION, Usuario FROM M00ENT")),
              QStringList({"t:199980001|t:OFICINA|t:R|t:12345678Z|t:C|i:0|i:0|i:0|i:0|t:|t:1400|t:01"}));
}

namespace {
// Another office's database folder at some version and level, beside the one start-up opened.
struct Switch {
    Start current{QStringLiteral("1450")};
    TestDb other;
    Switch(const QVariant& version, int nivel = -1)
    {
        if (nivel >= 0) other.exec(QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = ?"), {nivel});
        oficina(other, version);
        EXPECT_EQ(current.run(), FinInicio::Principal);
        current.ui.events.clear();
        current.ui.asked.log.clear();
    }
    ResultadoUbicacion accept(const QString& field) { return AceptaUbicacionBD(current.ui, field); }
    // A folder refused: told once as an error and nothing else done, the setting and the database in use as they
    // were, the folder's files untouched.
    void refused(const QString& told, const QString& configured, const QString& folder, const QStringList& files)
    {
        EXPECT_EQ(current.ui.asked.texts(), QStringList({told}));
        EXPECT_EQ(current.ui.asked.log.value(0).icon, Icon::Critical);
        EXPECT_TRUE(current.ui.events.isEmpty());
        EXPECT_EQ(Settings::databasePath(), configured);
        EXPECT_TRUE(oDatos().Conexion().isOpen());
        EXPECT_EQ(sRutaBD, current.t.path());
        EXPECT_EQ(oDatos().Usuario(), QStringLiteral("0001"));
        EXPECT_EQ(contents(folder), files);
    }
};

}  // namespace

// A folder the program cannot work in is refused before the database in use is closed: the window stays, and the
// program goes on with its database and its setting. An incidences database that cannot be used is told whole, with
// what to do, as a start tells it.
TEST(UbicacionBD, AFolderThatCannotBeUsedIsRefusedAndTheDatabaseInUseStays)
{
    const auto overwrite = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    struct Case {
        const char* name;
        QVariant version;
        int nivel;
        std::function<QString(TestDb&)> spoil;  // gives the field's text
        QString told;                           // "%1": the folder, "%2": its database file
    };
    std::optional<FicheroSoloLectura> readOnly;
    const Case cases[] = {
        {"newer version", QStringLiteral("1460"), -1, [](TestDb& o) { return o.folder(); },
         QStringLiteral(
             "La versión de la base de datos (1460) es más moderna que la versión del programa (1450)\r\n"
             "Para trabajar con esta base de datos es necesario que actualice el programa a la versión 1460")},
        {"newer level", QStringLiteral("1450"), NivelPropioPrograma() + 1, [](TestDb& o) { return o.folder(); },
         QStringLiteral("La base de datos ha sido modificada por una versión más moderna del programa.\r\nPara "
                        "trabajar con esta base de datos es necesario que actualice el programa.")},
        {"no incidences database", QStringLiteral("1450"), -1,
         [](TestDb& o) {
             EXPECT_TRUE(QFile::remove(QDir(o.folder()).filePath(QStringLiteral("Incidencias.mdb"))));
             return o.folder();
         },
         QStringLiteral("En la carpeta «%1» no está el fichero Incidencias.mdb, que forma parte de la base de datos de "
                        "la oficina.")},
        {"database moved", QStringLiteral("1450"), -1,
         [](TestDb& o) {
             EXPECT_TRUE(QFile::rename(o.path(), o.path() + QStringLiteral(".fuera")));
             return o.folder();
         },
         QStringLiteral("No existe ese fichero\r\nEn la carpeta «%1» no está el fichero surcano.db3, que forma parte "
                        "de la base de datos de la oficina.")},
        {"folder gone", QStringLiteral("1450"), -1,
         [](TestDb& o) { return QDir(o.folder()).filePath(QStringLiteral("unidad")); },
         QStringLiteral("La carpeta o la unidad de %1/unidad no está disponible: compruebe que el disco, la memoria "
                        "USB o la unidad de red estén conectados y que la carpeta existe, y vuelva a intentarlo.")},
        {"not a database", QStringLiteral("1450"), -1,
         [&](TestDb& o) {
             overwrite(o.path(), QByteArray(4096, 'x'));
             return o.folder();
         },
         QStringLiteral("El fichero «%2» está dañado o no es una base de datos de este programa.")},
        {"another program's database", QStringLiteral("1450"), -1,
         [](TestDb& o) {
             EXPECT_TRUE(QFile::remove(o.path()));
             EXPECT_TRUE(QFile::copy(QDir(o.folder()).filePath(QStringLiteral("Incidencias.mdb")), o.path()));
             return o.folder();
         },
         QStringLiteral("El fichero «%2» está dañado o no es una base de datos de este programa.")},
        {"damaged incidences database", QStringLiteral("1450"), -1,
         [&](TestDb& o) {
             overwrite(QDir(o.folder()).filePath(QStringLiteral("Incidencias.mdb")), QByteArray(4096, 'x'));
             return o.folder();
         },
         QStringLiteral("El fichero «%1/Incidencias.mdb» está dañado o no es una base de datos de incidencias.\r\n"
                        "Vuelva a copiar en esa carpeta el fichero Incidencias.mdb que le entregó el organismo "
                        "pagador y pulse Aceptar.")},
        {"incidences database in Access's format", QStringLiteral("1450"), -1,
         [&](TestDb& o) {
             overwrite(QDir(o.folder()).filePath(QStringLiteral("Incidencias.mdb")),
                       QByteArray("\x00\x01\x00\x00Standard Jet DB", 19) + QByteArray(4077, '\0'));
             return o.folder();
         },
         QStringLiteral("El fichero «%1/Incidencias.mdb» es una base de datos de Access, que el programa no puede "
                        "usar.\r\nDebe suministrarse convertido en una base de datos SQLite de este programa: pida "
                        "al organismo pagador el fichero Incidencias.mdb convertido, cópielo en esa carpeta y pulse "
                        "Aceptar.")},
        {"read-only database", QStringLiteral("1450"), -1,
         [&](TestDb& o) {
             readOnly.emplace(o.path());
             if (!readOnly->hecho()) ADD_FAILURE() << readOnly->motivo().toStdString();
             return o.folder();
         },
         QStringLiteral("No dispone de permisos de red para poder abrir la base de datos: su usuario no puede escribir "
                        "en el fichero «%2». Pida ese permiso a quien administra los equipos de la oficina, y vuelva "
                        "a intentarlo.")},
    };
    const QString before = Settings::databasePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switch s(c.version, c.nivel);
        const QString configured = Settings::databasePath();
        const QString field = c.spoil(s.other);
        const QStringList files = contents(s.other.folder());
        EXPECT_EQ(s.accept(field), ResultadoUbicacion::Sigue);
        const QString told =
            QString(c.told).replace(QLatin1String("%1"), s.other.folder()).replace(QLatin1String("%2"), s.other.path());
        s.refused(told, configured, s.other.folder(), files);
        readOnly.reset();
    }
    Settings::setDatabasePath(before);
}

// The same for an office's folder on a read-only drive, which the superuser meets as any clerk does.
TEST(UbicacionBDEnUnidad, AReadOnlyDriveIsRefusedAndTheDatabaseInUseStays)
{
    UnidadPequena unidad;
    if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
    const QString before = Settings::databasePath();
    {
        Switch s(QStringLiteral("1450"));
        const QString field = unidad.carpeta();
        for (const QString& name : QDir(s.other.folder()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(s.other.folder()).filePath(name), QDir(field).filePath(name)));
        ASSERT_TRUE(unidad.soloLectura(true));
        const QString configured = Settings::databasePath();
        const QStringList files = contents(field);
        EXPECT_EQ(s.accept(field), ResultadoUbicacion::Sigue);
        s.refused(QStringLiteral("No se puede usar ") + field +
                      QStringLiteral(": la unidad o la carpeta son de solo lectura o no tiene permiso en ellas. Pida "
                                     "ese permiso o elija otra carpeta, y vuelva a intentarlo."),
                  configured, field, files);
    }
    Settings::setDatabasePath(before);
}

// The office's folder chosen while its drive is away: the folder it is mounted on is left empty, told as where a
// drive may be missing, never as a file moved; the drive back, the same folder is taken.
TEST(UbicacionBDEnUnidad, AnEmptyMountPointIsToldAsADriveThatMayBeMissing)
{
    UnidadPequena unidad;
    if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
    UnidadPerdida acceso(unidad);
    if (!acceso.montada()) GTEST_SKIP() << acceso.motivo().toStdString();
    const QString before = Settings::databasePath();
    {
        Switch s(QStringLiteral("1450"));
        const QString field = acceso.carpeta();
        for (const QString& name : QDir(s.other.folder()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(s.other.folder()).filePath(name), QDir(field).filePath(name)));
        ASSERT_TRUE(acceso.pierde());
        const QString configured = Settings::databasePath();
        EXPECT_EQ(s.accept(field), ResultadoUbicacion::Sigue);
        s.refused(QStringLiteral("La carpeta «") + field +
                      QStringLiteral("» está vacía: si la base de datos de la oficina está en un disco, una memoria "
                                     "USB o una unidad de red, puede que no esté conectada la unidad que la guarda. "
                                     "Compruébelo y vuelva a intentarlo."),
                  configured, field, {});
        ASSERT_TRUE(acceso.vuelve());
        s.current.ui.asked.log.clear();
        EXPECT_EQ(s.accept(field), ResultadoUbicacion::Cierra) << s.current.ui.asked.texts().join('|').toStdString();
        EXPECT_EQ(Settings::databasePath(), field);
        CierraBD();
    }
    Settings::setDatabasePath(before);
}

// An office's database of an earlier version or level, or without its capture post, is told as one the next start
// updates, and asked for. Nothing is written into it, nor is anyone logged on to it: agreed, its folder is stored and
// the program ends; the next start brings it up to date.
TEST(UbicacionBD, ADatabaseToBringUpToDateIsAskedForAndNothingIsWrittenIntoIt)
{
    const QString asked = QStringLiteral(
        "\r\nEl programa se cerrará y la actualizará la próxima vez que se inicie. ¿Desea usar esta base "
        "de datos?");
    struct Case {
        const char* name;
        QVariant version;
        int nivel;
        QString told;
    } cases[] = {
        {"older version", QStringLiteral("1430"), -1,
         QStringLiteral("La versión de la base de datos (1430) es más antigua que la versión del programa (1450)")},
        {"older level", QStringLiteral("1450"), NivelPropioPrograma() - 1,
         QStringLiteral("La base de datos es de una versión anterior del programa.")},
        {"no capture post", QVariant(), -1,
         QStringLiteral(
             "La base de datos aún no tiene identificado su puesto de captura, que se pedirá antes de actualizarla.")},
    };
    const QString before = Settings::databasePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switch s(c.version, c.nivel);
        const QString configured = Settings::databasePath();
        const QStringList files = contents(s.other.folder());
        s.current.ui.asked.answers = {Answer::No, Answer::Yes};
        // Refused: the window stays, nothing changed.
        EXPECT_EQ(s.accept(s.other.folder()), ResultadoUbicacion::Sigue);
        EXPECT_EQ(Settings::databasePath(), configured);
        EXPECT_EQ(sRutaBD, s.current.t.path());
        EXPECT_TRUE(oDatos().Conexion().isOpen());
        // Agreed: stored for the next start, and the program ends.
        EXPECT_EQ(s.accept(s.other.folder()), ResultadoUbicacion::Salir);
        EXPECT_EQ(s.current.ui.asked.texts(), QStringList(2, c.told + asked));
        EXPECT_TRUE(s.current.ui.asked.log.value(0).question);
        EXPECT_TRUE(s.current.ui.events.isEmpty());
        EXPECT_EQ(Settings::databasePath(), s.other.folder());
        EXPECT_EQ(contents(s.other.folder()), files);

        CierraBD();
        FakeUi next;
        ASSERT_EQ(Main(next, QString()), FinInicio::Principal)
            << next.asked.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(sRutaBD, s.other.path());
        EXPECT_EQ(rows(oDatos().Conexion(), QStringLiteral("SELECT FENTVERSION FROM M00ENT")), QStringList({"t:1450"}));
        EXPECT_EQ(NivelPropioBD(oDatos().Conexion()), NivelPropioPrograma());
    }
    Settings::setDatabasePath(before);
}

TEST(UbicacionBD, ChoosingTheShownDatabaseOrNoneChangesNothing)
{
    Switch s(QStringLiteral("1450"));
    const QString before = Settings::databasePath();
    EXPECT_EQ(s.accept(sRutaBD), ResultadoUbicacion::Cierra);
    QTemporaryDir empty;
    EXPECT_EQ(s.accept(empty.path()), ResultadoUbicacion::Sigue);
    // The database file's path in a folder that has none.
    EXPECT_EQ(s.accept(QDir(empty.path()).filePath(kNombreBD)), ResultadoUbicacion::Sigue);
    // The folder is named, as the start names it: an empty one as where a drive may be missing.
    const QString none = QStringLiteral("La carpeta «") + empty.path() +
                         QStringLiteral("» está vacía: si la base de datos de la oficina está en un disco, una "
                                        "memoria USB o una unidad de red, puede que no esté conectada la unidad que la "
                                        "guarda. Compruébelo y vuelva a intentarlo.");
    EXPECT_EQ(s.current.ui.asked.texts(), QStringList({none, none}));
    EXPECT_TRUE(s.current.ui.events.isEmpty());
    EXPECT_EQ(Settings::databasePath(), before);
    EXPECT_EQ(TextoUbicacionElegida(s.other.path()), QDir::toNativeSeparators(s.other.folder()));
    EXPECT_EQ(TextoUbicacionElegida(QStringLiteral("/datos/otra.db3")), QStringLiteral("/datos/otra.db3"));
}

// The window shows the folder it takes; the database file's own path, as the window once showed it, is taken as that
// folder.
TEST(UbicacionBD, TheDatabaseFolderOrItsFilesPathSwitchesToIt)
{
    const QString before = Settings::databasePath();
    for (const bool fichero : {false, true}) {
        SCOPED_TRACE(fichero ? "fichero" : "carpeta");
        Switch s(QStringLiteral("1450"));
        EXPECT_EQ(TextoUbicacionElegida(sRutaBD), QDir::toNativeSeparators(s.current.t.folder()));
        EXPECT_EQ(s.accept(fichero ? s.other.path() : s.other.folder()), ResultadoUbicacion::Cierra)
            << s.current.ui.asked.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(s.current.ui.events, QStringList({QStringLiteral("log-on at version 1450")}));
        EXPECT_EQ(Settings::databasePath(), s.other.folder());
        // The database file, as start-up leaves it: the incidences database is the one beside it.
        EXPECT_EQ(sRutaBD, s.other.path());
        EXPECT_EQ(Solicitantes::ContextoActual().incidencias,
                  QDir(s.other.folder()).filePath(QStringLiteral("Incidencias.mdb")));
        // Shown again as that folder, whose file's path is the database in use.
        EXPECT_EQ(TextoUbicacionElegida(sRutaBD), s.other.folder());
        s.current.ui.events.clear();
        EXPECT_EQ(s.accept(s.other.path()), ResultadoUbicacion::Cierra);
        EXPECT_TRUE(s.current.ui.events.isEmpty());
    }
    Settings::setDatabasePath(before);
}

TEST(UbicacionBD, SwitchesAccordingToTheVersionOfTheOtherDatabase)
{
    const QString before = Settings::databasePath();
    {
        Switch s(QStringLiteral("1450"));
        EXPECT_EQ(s.accept(s.other.folder()), ResultadoUbicacion::Cierra);
        EXPECT_EQ(s.current.ui.asked.texts(),
                  QStringList({QStringLiteral("Antes de continuar debe conectarse de nuevo a la base de datos")}));
        EXPECT_EQ(s.current.ui.events, QStringList({QStringLiteral("log-on at version 1450")}));
        EXPECT_EQ(Settings::databasePath(), s.other.folder());
        EXPECT_EQ(sRutaBD, s.other.path());
        EXPECT_EQ(oDatos().directorio(), s.other.folder());
    }
    {
        // A cancelled log-on ends the program with the old folder stored.
        Switch s(QStringLiteral("1450"));
        const QString configured = Settings::databasePath();
        s.current.ui.onLogOn = [] { return true; };
        oDatos().Usuario(QString());
        EXPECT_EQ(s.accept(s.other.folder()), ResultadoUbicacion::Salir);
        EXPECT_EQ(Settings::databasePath(), configured);
    }
    Settings::setDatabasePath(before);
}

TEST(Inicio, DatabaseHeldByAnotherProgramOffersRetry)
{
    Start s(QStringLiteral("1450"));
    SqliteDatabase other;
    ASSERT_FALSE(other.open(s.t.path()));
    ASSERT_FALSE(other.execScript(QStringLiteral("BEGIN EXCLUSIVE")));
    // The user lets the other program finish, then retries.
    struct Retrying : FakePrompter {
        SqliteDatabase* other = nullptr;
        Answer ask(const QString& text, Buttons b, Answer d, Icon icon, const QString& title) override
        {
            FakePrompter::ask(text, b, d, icon, title);
            other->execScript(QStringLiteral("ROLLBACK"));
            return Answer::Retry;
        }
    };
    Retrying retrying;
    retrying.other = &other;
    struct WithPrompter : FakeUi {
        Prompter* p = nullptr;
        Prompter& prompter() override { return *p; }
    } withRetry;
    withRetry.p = &retrying;
    EXPECT_EQ(Main(withRetry, QString()), FinInicio::Principal);
    ASSERT_EQ(retrying.log.size(), 1);
    EXPECT_EQ(retrying.log[0].text,
              QStringLiteral("No se pudo establecer conexión con la fuente de datos\rError devuelto "
                             "por el controlador: 3260\rLa base de datos está abierta "
                             "exclusivamente"));
    EXPECT_EQ(retrying.log[0].icon, Icon::Critical);
}

// Another workstation writing holds the file past the busy wait of the opening: the opening waits on it.
TEST(Inicio, DatabaseBusyForAMomentIsWaitedOn)
{
    Start s(QStringLiteral("1450"));
    SqliteDatabase other;
    ASSERT_FALSE(other.open(s.t.path()));
    ASSERT_FALSE(other.execScript(QStringLiteral("BEGIN EXCLUSIVE; UPDATE M00ENT SET FENTNOMBRE = 'OTRA';")));
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_FALSE(other.execScript(QStringLiteral("COMMIT")));
    });
    const FinInicio end = s.run();
    writer.join();
    EXPECT_EQ(end, FinInicio::Principal);
    EXPECT_TRUE(s.ui.asked.log.isEmpty()) << s.ui.asked.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(s.ui.asked.errors.isEmpty());
    EXPECT_EQ(oDatos().Conexion().scalar(QStringLiteral("SELECT FENTNOMBRE FROM M00ENT")).toString(),
              QStringLiteral("OTRA"));
}

TEST(Inicio, CapturePostIdentityIsReadFromTheDatabase)
{
    struct Case {
        const char* code;
        bool collaborating;
        bool restricted;
    } cases[] = {
        {"203100001", true, false},
        {"103980001", false, true},
        {"103990001", false, true},
        {"203990001", true, false},
    };
    for (const Case& c : cases) {
        TestDb t;
        t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTNOMBRE, FENTIXENWEB, FENTVERSION) VALUES "
                              "(1, ?, 'OFICINA', 'https://sede.example', NULL)"),
               {QString::fromLatin1(c.code)});
        cClaseDatosADO datos;
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path()));
        datos.Conexion(std::move(db));
        FakePrompter p;
        EXPECT_TRUE(HayCodigoEntidad(datos, p));
        EXPECT_EQ(sCodigoEntidad, QString::fromLatin1(c.code));
        EXPECT_EQ(bEntidadColaboradora, c.collaborating) << c.code;
        EXPECT_EQ(bEntidadRestringida, c.restricted) << c.code;
        EXPECT_EQ(sVersionBD, QString());
        EXPECT_EQ(sIxenWeb, QStringLiteral("https://sede.example"));
    }
}
