/*
 * Drives the maintenance of users, posts and the responsible person without windows, through the
 * same functions that save, read and delete the rows. The Oficina fixture supplies the connection,
 * the session and a prompter that plays back the answers put in it and logs the texts and errors
 * shown. A typical test reads a record, changes a field, saves it under the code it was read with,
 * and then checks both the prompter's log and the row in the table. The log accumulates until it
 * is cleared, so tests clear it before a step whose messages they compare whole. An empty original
 * code in a save means a new row.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "admin/mantenimiento.h"
#include "admin/puestos.h"
#include "admin/usuarios.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db_snapshot.h"
#include "shell/text/presence.h"
#include "admin/admin_fixture.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/funciones_formularios.h"
#include "shell/session/passwords.h"

using namespace Administracion;

namespace {

// The type is given by name, as the form has it, while the table stores its letter. Fields not set
// here keep the defaults of DatosUsuario, and the password stays empty unless the test passes one.
DatosUsuario nuevoUsuario(const QString& codigo, const QString& nombre, const QString& contrasena = {})
{
    DatosUsuario u;
    u.codigo = codigo;
    u.nombre = nombre;
    u.tipo = QStringLiteral("NORMAL");
    u.contrasena = contrasena;
    return u;
}

// Tests change the record returned here and hand it back to GuardaUsuario, which refuses it if the
// row has changed since the read. It must therefore be taken before any change the test wants
// noticed. A missing row is reported as a failure, but the helper still returns, with whatever is
// in the record.
DatosUsuario leido(cClaseDatosADO& datos, const QString& codigo)
{
    DatosUsuario u;
    bool hay = false;
    EXPECT_FALSE(LeeUsuario(datos, codigo, u, hay));
    EXPECT_TRUE(hay) << codigo.toStdString();
    return u;
}

using UsuariosTest = Oficina;

// Spaces around the digits are dropped before padding, so " 5 " becomes 0005, and a code already
// four digits long is left as it is. An empty code stays empty instead of turning into 0000, which
// would look like a real code.
TEST(CodigosTest, TypedDigitsArePaddedToFour)
{
    const struct {
        const char* tecleado;
        const char* guardado;
    } casos[] = {{"7", "0007"}, {"12", "0012"}, {"0001", "0001"}, {"1234", "1234"}, {"", ""}, {" 5 ", "0005"}};
    for (const auto& c : casos)
        EXPECT_EQ(RellenaCodigo(QString::fromLatin1(c.tecleado)), QString::fromLatin1(c.guardado)) << c.tecleado;
}

TEST_F(UsuariosTest, NewUserIsStoredPaddedWithItsParameterTableAndLogsOnWithThePasswordSetHere)
{
    DatosUsuario u = nuevoUsuario(QStringLiteral("7"), QStringLiteral("Luis"), QStringLiteral("secreto"));
    u.dirEnvio.clear();
    // The empty fourth argument marks a new user; for an existing one it is the code the row has
    // now. The texts shown are streamed so that an unexpected refusal explains itself.
    ASSERT_TRUE(GuardaUsuario(*datos, sesion, prompter, {}, u))
        << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(usuario(QStringLiteral("0007"), "FUSUNOMBRE").toString(), QStringLiteral("Luis"));
    EXPECT_EQ(usuario(QStringLiteral("0007"), "FUSUTIPUSU").toString(), QStringLiteral("N"));
    // An empty send folder stores the database's folder.
    EXPECT_EQ(usuario(QStringLiteral("0007"), "FUSUDIRENV").toString(), t.folder());
    const QString guardada = usuario(QStringLiteral("0007"), "FUSUPASS").toString();
    // Two checks are needed: the first says the stored value is recognised as a hash, the second
    // that the typed password does not appear inside it.
    EXPECT_EQ(Passwords::kind(guardada), Passwords::Kind::Hashed);
    EXPECT_FALSE(guardada.contains(QLatin1String("secreto")));
    EXPECT_TRUE(t.db().tableExists(QStringLiteral("TABPARAMS0007")));

    // The log on goes through a second connection with its own session and prompter, so it can
    // succeed only from what was stored. The name is typed as LUIS although Luis was saved, which
    // shows that case does not matter. The wrong password is tried first, to show that a refusal
    // does not block the right one afterwards.
    FakePrompter otro;
    auto puesto = conecta(otro);
    tSesion suya;
    EXPECT_FALSE(Funciones::CheckUser(*puesto, suya, otro, QStringLiteral("LUIS"), QStringLiteral("mala")));
    EXPECT_TRUE(Funciones::CheckUser(*puesto, suya, otro, QStringLiteral("LUIS"), QStringLiteral("secreto")));
    EXPECT_EQ(suya.sCodigoUsuario, QStringLiteral("0007"));
    Funciones::endSession(*puesto, suya);
}

TEST_F(UsuariosTest, DuplicateCodeOrNameIsRefusedAndNothingIsWritten)
{
    // Codes are compared after padding, so "2" collides with 0002. Names are compared without case
    // or outer spaces, so "ana" meets ANA and " Administrador " meets ADMINISTRADOR. The code 0009
    // is free, which leaves the name as the cause of the last two refusals.
    const struct {
        const char* codigo;
        const char* nombre;
        QString mensaje;
    } casos[] = {{"2", "PEDRO", kCodigoRepetido},
                 {"0001", "PEDRO", kCodigoRepetido},
                 {"0009", "ana", kNombreRepetido},
                 {"0009", " Administrador ", kNombreRepetido}};
    for (const auto& c : casos) {
        prompter.log.clear();
        const int antes = usuarios();
        EXPECT_FALSE(GuardaUsuario(*datos, sesion, prompter, {},
                                   nuevoUsuario(QString::fromLatin1(c.codigo), QString::fromLatin1(c.nombre))));
        EXPECT_EQ(prompter.texts(), QStringList{c.mensaje}) << c.codigo << " " << c.nombre;
        EXPECT_EQ(usuarios(), antes);
    }
    // Changing an existing user's code to another's is refused the same way; a free one moves the user.
    DatosUsuario ana = leido(*datos, QStringLiteral("0002"));
    // "1" pads to 0001, the administrator's code, so the move is refused. The same record is then
    // saved with "15": the refusal wrote nothing, so the row is still as it was read. The user at
    // the keyboard must not be 0002 here, because a change of one's own code is refused with
    // another message.
    ana.codigo = QStringLiteral("1");
    prompter.log.clear();
    EXPECT_FALSE(GuardaUsuario(*datos, sesion, prompter, QStringLiteral("0002"), ana));
    EXPECT_EQ(prompter.texts(), QStringList{kCodigoRepetido});
    ana.codigo = QStringLiteral("15");
    ASSERT_TRUE(GuardaUsuario(*datos, sesion, prompter, QStringLiteral("0002"), ana));
    EXPECT_EQ(usuario(QStringLiteral("0015"), "FUSUNOMBRE").toString(), QStringLiteral("ANA"));
    EXPECT_TRUE(usuario(QStringLiteral("0002"), "FUSUNOMBRE").isNull());
    EXPECT_TRUE(t.db().tableExists(QStringLiteral("TABPARAMS0015")));
}

TEST_F(UsuariosTest, BuiltInAdministratorKeepsItsCodeAndTypeAndCannotBeDeleted)
{
    DatosUsuario admin = leido(*datos, QStringLiteral("0001"));
    EXPECT_EQ(admin.tipo, kTipoSupervisor);
    comoUsuario(QStringLiteral("0002"), QStringLiteral("S"));  // another administrator at the keyboard

    // Each copy differs from the stored row in one field, so the message expected for it can come
    // from one rule alone.
    DatosUsuario otroCodigo = admin;
    otroCodigo.codigo = QStringLiteral("0008");
    DatosUsuario otroTipo = admin;
    otroTipo.tipo = QStringLiteral("NORMAL");
    const struct {
        DatosUsuario datos;
        QString mensaje;
    } casos[] = {{otroCodigo, kCodigoAdministrador}, {otroTipo, kTipoAdministrador}};
    for (const auto& c : casos) {
        prompter.log.clear();
        EXPECT_FALSE(GuardaUsuario(*datos, sesion, prompter, QStringLiteral("0001"), c.datos));
        EXPECT_EQ(prompter.texts(), QStringList{c.mensaje});
    }
    EXPECT_EQ(usuario(QStringLiteral("0001"), "FUSUTIPUSU").toString(), QStringLiteral("S"));
    EXPECT_EQ(usuarios(), 2);

    prompter.log.clear();
    // The answer is ready but not used: the log holds just the refusal, without kPreguntaBorrar,
    // so the administrator is protected before any question is asked.
    prompter.answers = {Answer::Yes};
    EXPECT_FALSE(BorraUsuario(*datos, sesion, prompter, QStringLiteral("0001")));
    EXPECT_EQ(prompter.texts(), QStringList{kBorrarAdministrador});
    EXPECT_FALSE(usuario(QStringLiteral("0001"), "FUSUNOMBRE").isNull());

    // Its name may change.
    admin.nombre = QStringLiteral("JEFE");
    // The record read at the start of the test is still good for this save, because none of the
    // refused operations changed the row in between.
    EXPECT_TRUE(GuardaUsuario(*datos, sesion, prompter, QStringLiteral("0001"), admin));
    EXPECT_EQ(usuario(QStringLiteral("0001"), "FUSUNOMBRE").toString(), QStringLiteral("JEFE"));
}

TEST_F(UsuariosTest, OrdinaryUserChangesOnlyHisOwnRowAndNotHisType)
{
    comoUsuario(QStringLiteral("0002"), QStringLiteral("N"));
    // The right to see a password depends here on whose row it is: an ordinary user sees his own
    // and not the administrator's.
    EXPECT_FALSE(VeContrasena(sesion, QStringLiteral("0001")));
    EXPECT_TRUE(VeContrasena(sesion, QStringLiteral("0002")));

    prompter.log.clear();
    EXPECT_FALSE(PuedeDarDeAlta(sesion, prompter));
    EXPECT_FALSE(GuardaUsuario(*datos, sesion, prompter, {}, nuevoUsuario(QStringLiteral("9"), QStringLiteral("X"))));
    DatosUsuario admin = leido(*datos, QStringLiteral("0001"));
    admin.nombre = QStringLiteral("OTRO");
    EXPECT_FALSE(GuardaUsuario(*datos, sesion, prompter, QStringLiteral("0001"), admin));
    prompter.answers = {Answer::Yes};
    EXPECT_FALSE(BorraUsuario(*datos, sesion, prompter, QStringLiteral("0001")));
    // The log was cleared once, before the four refusals, so this list also checks their order:
    // the direct question about adding, the save of a new user, the save over another's row, and
    // the delete. The extra parentheses keep the preprocessor from splitting the braced list at
    // its commas.
    EXPECT_EQ(prompter.texts(), (QStringList{kSoloAdminAlta, kSoloAdminAlta, kSoloAdminModificar, kSoloAdminBorrar}));
    EXPECT_EQ(usuarios(), 2);
    EXPECT_EQ(usuario(QStringLiteral("0001"), "FUSUNOMBRE").toString(), QStringLiteral("ADMINISTRADOR"));

    // His own row: the name, options and folders change; the type stays; the session follows at once.
    DatosUsuario ana = leido(*datos, QStringLiteral("0002"));
    // Taken before the save, to be compared afterwards. The record still has an empty password
    // box, and an empty box must not overwrite the hash.
    const QString hash = usuario(QStringLiteral("0002"), "FUSUPASS").toString();
    ana.nombre = QStringLiteral("ANA MARIA");
    // Asking for a higher type does not make the save fail: it returns true, stores the other
    // changes and leaves the type at N, in the row and in the session.
    ana.tipo = kTipoSupervisor;
    ana.modoMsDos = true;
    ana.dirActual = QStringLiteral("/datos/actual");
    prompter.log.clear();
    ASSERT_TRUE(GuardaUsuario(*datos, sesion, prompter, QStringLiteral("0002"), ana));
    EXPECT_EQ(usuario(QStringLiteral("0002"), "FUSUTIPUSU").toString(), QStringLiteral("N"));
    EXPECT_EQ(usuario(QStringLiteral("0002"), "FUSUNOMBRE").toString(), QStringLiteral("ANA MARIA"));
    // An empty password box keeps the stored password.
    EXPECT_EQ(usuario(QStringLiteral("0002"), "FUSUPASS").toString(), hash);
    EXPECT_EQ(sesion.sNombreUsuario, QStringLiteral("ANA MARIA"));
    EXPECT_TRUE(sesion.bModoMsDos);
    EXPECT_EQ(sesion.sDirDatosActuales, QStringLiteral("/datos/actual"));
    EXPECT_EQ(sesion.sTipoUsuario, QStringLiteral("N"));
}

TEST_F(UsuariosTest, LoggedOnUserCannotChangeHisOwnCode)
{
    DatosUsuario admin = leido(*datos, QStringLiteral("0001"));
    comoUsuario(QStringLiteral("0002"), QStringLiteral("S"));
    DatosUsuario ana = leido(*datos, QStringLiteral("0002"));
    // 0030 belongs to nobody and the session is of type S, so neither a repeated code nor a lack
    // of rights can explain the refusal. What remains is that the row is the user's own.
    ana.codigo = QStringLiteral("0030");
    EXPECT_FALSE(GuardaUsuario(*datos, sesion, prompter, QStringLiteral("0002"), ana));
    EXPECT_EQ(prompter.texts(), QStringList{kCodigoPropio});
    EXPECT_FALSE(usuario(QStringLiteral("0002"), "FUSUNOMBRE").isNull());
    // Another user's session is not touched by saving his row.
    admin.nombre = QStringLiteral("JEFE");
    // Set to a known value so that a wrong copy would show: if saving row 0001 also refreshed the
    // session, the name would become JEFE.
    sesion.sNombreUsuario = QStringLiteral("ANA");
    EXPECT_TRUE(GuardaUsuario(*datos, sesion, prompter, QStringLiteral("0001"), admin));
    EXPECT_EQ(sesion.sNombreUsuario, QStringLiteral("ANA"));
}

TEST_F(UsuariosTest, SaveOverARowAnotherWorkstationChangedIsRefused)
{
    DatosUsuario ana = leido(*datos, QStringLiteral("0002"));
    // Plays the other workstation: the row gets a new name and a new Fecha_Modificacion after ana
    // was read, so the record in hand is out of date when it is saved.
    t.exec(QStringLiteral("UPDATE M00USU SET FUSUNOMBRE = 'ANA B', Fecha_Modificacion = '02/02/2013 11:00:00' "
                          "WHERE FUSUCODIGO = '0002'"));
    ana.nombre = QStringLiteral("ANA C");
    EXPECT_FALSE(GuardaUsuario(*datos, sesion, prompter, QStringLiteral("0002"), ana));
    // The refusal arrives as an error, not as a text. It is an ASSERT because the next lines read
    // the first element of the list.
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].number, ErrorNumber::RowChanged);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("Guardar"));
    EXPECT_EQ(usuario(QStringLiteral("0002"), "FUSUNOMBRE").toString(), QStringLiteral("ANA B"));
}

// A user deleted takes his parameter table and its views with him, in the transaction that deletes his row: an office
// keeps no objects of the clerks it had. Nobody else's are touched, and a user connected elsewhere is not deleted.
TEST_F(UsuariosTest, DeleteAsksAndTakesTheUsersParameterTableAndViewsWithHim)
{
    // The objects named after a user, "type name" by name.
    const auto suyos = [&](const QString& codigo) {
        // The wildcard stands only in front, so the pattern matches names that end with the code.
        // For 0005 it finds TABPARAMS0005 but not TABPARAMS00051, which is what lets the test tell
        // the two users apart.
        return DbSnapshot::rows(t.db(),
                                QStringLiteral("SELECT type || ' ' || name FROM sqlite_master WHERE name LIKE "
                                               "'%' || ? ORDER BY name"),
                                {codigo});
    };
    const QStringList delAdministrador = suyos(QStringLiteral("0001"));
    ASSERT_TRUE(GuardaUsuario(*datos, sesion, prompter, {}, nuevoUsuario(QStringLiteral("5"), QStringLiteral("EVA"))));
    // One new user brings ten objects, his parameter table and its views. Changing the number of
    // views per user means changing this figure and the same one below.
    ASSERT_EQ(suyos(QStringLiteral("0005")).size(), 10);
    // A code that begins with his is another user's.
    ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("00051")));
    const QStringList otro = suyos(QStringLiteral("00051"));
    ASSERT_EQ(otro.size(), 10);
    // After a No the user and his ten objects must all remain. The count is 3: the two users the
    // fixture starts with, and EVA. The objects made for 00051 have no user row and do not add to
    // it.
    prompter.answers = {Answer::No};
    EXPECT_FALSE(BorraUsuario(*datos, sesion, prompter, QStringLiteral("0005")));
    EXPECT_EQ(usuarios(), 3);
    EXPECT_EQ(suyos(QStringLiteral("0005")).size(), 10);
    {
        Error e;
        // Holds the user's presence as if he were connected from elsewhere. The inner block limits
        // how long it is held, since the delete that must succeed comes right after it. No answer
        // is prepared, and the log shows the refusal alone, so it comes before the question.
        HeldFile eva = Presence::take(t.folder(), QStringLiteral("0005"), &e);
        ASSERT_TRUE(eva.isHeld());
        prompter.log.clear();
        EXPECT_FALSE(BorraUsuario(*datos, sesion, prompter, QStringLiteral("0005")));
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("No se puede borrar a un usuario mientras está "
                                                               "conectado. Espere a que salga del programa y vuelva "
                                                               "a intentarlo.")});
        EXPECT_EQ(usuarios(), 3);
    }
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(BorraUsuario(*datos, sesion, prompter, QStringLiteral("0005")));
    EXPECT_EQ(usuarios(), 2);
    EXPECT_EQ(suyos(QStringLiteral("0005")), QStringList());
    EXPECT_EQ(suyos(QStringLiteral("0001")), delAdministrador);
    EXPECT_EQ(suyos(QStringLiteral("00051")), otro);
    prompter.log.clear();
    // The user is already gone, yet the question is still asked first. That he no longer exists is
    // found out after the Yes and reported with kBorradoPorOtro.
    prompter.answers = {Answer::Yes};
    EXPECT_FALSE(BorraUsuario(*datos, sesion, prompter, QStringLiteral("0005")));
    EXPECT_EQ(prompter.texts(), (QStringList{kPreguntaBorrar, kBorradoPorOtro}));
}

using PuestosTest = Oficina;

TEST_F(PuestosTest, CodeIsPaddedUniqueAndMayMove)
{
    ASSERT_TRUE(GuardaPuesto(*datos, prompter, {},
                             {QStringLiteral("12"), QStringLiteral("MOSTRADOR"), QStringLiteral("/p/12"), {}}));
    ASSERT_TRUE(GuardaPuesto(*datos, prompter, {}, {QStringLiteral("3"), QStringLiteral("ALMACEN"), QString(), {}}));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FPGBNOMBRE FROM M00PGB WHERE FPGBCODIGO = '0012'")).toString(),
              QStringLiteral("MOSTRADOR"));
    // This save and the one below add one kPuestoRepetido each, and the log is compared after
    // both. The second shows that moving a post is checked like adding one: 0003 asks for "12",
    // which pads to the taken 0012.
    EXPECT_FALSE(GuardaPuesto(*datos, prompter, {}, {QStringLiteral("0012"), QStringLiteral("OTRO"), QString(), {}}));
    DatosPuesto p;
    bool hay = false;
    ASSERT_TRUE(LeePuesto(*datos, prompter, QStringLiteral("0003"), p, hay));
    ASSERT_TRUE(hay);
    p.codigo = QStringLiteral("12");
    EXPECT_FALSE(GuardaPuesto(*datos, prompter, QStringLiteral("0003"), p));
    EXPECT_EQ(prompter.texts(), (QStringList{kPuestoRepetido, kPuestoRepetido}));
    p.codigo = QStringLiteral("40");
    EXPECT_TRUE(GuardaPuesto(*datos, prompter, QStringLiteral("0003"), p));
    // The exact list shows that the post was moved and not copied: 0040 is there and 0003 is not.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT group_concat(FPGBCODIGO) FROM (SELECT FPGBCODIGO FROM M00PGB ORDER "
                                      "BY 1)"))
                  .toString(),
              QStringLiteral("0012,0040"));
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(BorraPuesto(*datos, prompter, QStringLiteral("0040")));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00PGB")).toInt(), 1);
}

TEST(CarpetasTest, PathThatIsNotThereIsNamedInTheWarning)
{
    QTemporaryDir dir;
    const QString fichero = dir.filePath(QStringLiteral("sig.mdb"));
    // Opening for writing creates the file, empty, which is enough for a path that exists and is
    // not a folder. The path in falta is never created.
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString falta = dir.filePath(QStringLiteral("no"));
    // Existing is not enough, the kind has to match: a file given where a folder is wanted is
    // reported as a folder that does not exist, and a folder given for a file likewise. An empty
    // path gives no warning, so a box left blank is accepted.
    const struct {
        QString ruta;
        bool carpeta;
        QString aviso;
    } casos[] = {{QString(), true, QString()},
                 {dir.path(), true, QString()},
                 {fichero, false, QString()},
                 {falta, true, QStringLiteral("El directorio ") + falta + QStringLiteral(" no existe")},
                 {falta, false, QStringLiteral("El fichero ") + falta + QStringLiteral(" no existe")},
                 {fichero, true, QStringLiteral("El directorio ") + fichero + QStringLiteral(" no existe")},
                 {dir.path(), false, QStringLiteral("El fichero ") + dir.path() + QStringLiteral(" no existe")}};
    for (const auto& c : casos)
        EXPECT_EQ(Funciones::AvisoRutaInexistente(c.ruta, c.carpeta), c.aviso)
            << c.ruta.toStdString() << " " << c.carpeta;
}

// An empty path, as when no file was chosen, gives an empty folder and not "." or the root.
TEST(CarpetasTest, ChosenFileGivesItsFolder)
{
    EXPECT_EQ(CarpetaDeFichero(QStringLiteral("/puestos/p2/surcano.mdb")), QStringLiteral("/puestos/p2"));
    EXPECT_EQ(CarpetaDeFichero(QString()), QString());
}

TEST_F(PuestosTest, ResponsiblePersonIsWrittenIntoThePostRow)
{
    t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTRESPON, Fecha_Modificacion) VALUES (1, "
                          "'101010001', 'ANTES', '01/01/2013 09:00:00')"));
    DatosResponsable r;
    ASSERT_TRUE(LeeResponsable(*datos, prompter, r));
    EXPECT_EQ(r.nombre, QStringLiteral("ANTES"));
    // Nombre, nif and cargo are replaced while sello is carried over from the read. Using r on
    // both sides is sound, because the braced list is built in full before it is assigned.
    r = {QStringLiteral("MARTA RUIZ"), QStringLiteral("12345678Z"), QStringLiteral("JEFA DE OFICINA"), r.sello};
    ASSERT_TRUE(GuardaResponsable(*datos, prompter, r));
    // Read into a new record so that the values compared come from the database and not from the
    // one just saved. The code checked at the end shows that the existing row was updated and kept
    // its other data.
    DatosResponsable otra;
    ASSERT_TRUE(LeeResponsable(*datos, prompter, otra));
    EXPECT_EQ(QStringList({otra.nombre, otra.nif, otra.cargo}), QStringList({r.nombre, r.nif, r.cargo}));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FENTCODIGO FROM M00ENT")).toString(), QStringLiteral("101010001"));
}

}  // namespace
