/*
 * Exercises the main window's logic without showing a window: which tools are visible, the
 * counters, the small-applications file, the integrity reports, the copies, compaction, closing
 * and the auxiliary databases. Each test builds its own database, fills it through the small
 * insert helpers below, and reads the outcome from returned values, files and the prompter that
 * records messages and supplies the answers. Tests of compaction and closing use a fixture with a
 * logged-on user, whose callbacks really close and reopen the file and count the calls. The
 * settings and some globals outlive a test, so the code that sets them clears them again.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "ado_fixture.h"
#include "db_snapshot.h"
#include "shell/db/bd_auxiliares.h"
#include "shell/db/bd_campana.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/upgrade/copia_bd.h"
#include "shell/db/estadisticas.h"
#include "shell/session/funciones_globales.h"
#include "shell/upgrade/funciones_mantenimiento.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/menu_principal.h"
#include "shell/text/presence.h"
#include "shell/session/principal.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/text/system_errors.h"
#include "shell/report/solicitudes_5ha.h"
#include "support/unidad_perdida.h"
#include "support/unidad_prueba.h"

namespace {

// One application: its header with the PAC and AMB lines, its kind (area, livestock) and its state.
void solicitud(TestDb& t, const QString& cif, int numero, bool pac, bool amb, bool superficie, bool ganado, int estado,
               int remesa = 0)
{
    // The counter lives as long as the process, and the three rows of one application share its
    // value. The first application gets 1001. Ids written by hand in the tests, such as 90001,
    // stay clear of this range.
    static int id = 1000;
    ++id;
    t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL, FDECSOLPAC, FDECSOLAMB) VALUES (?,?,?,?,?)"),
           {id, cif, numero, pac ? 1 : 0, amb ? 1 : 0});
    t.exec(
        QStringLiteral("INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL, FDE1SUPERFI, FDE1GANADE) VALUES (?,?,?,?,?)"),
        {id, cif, numero, superficie ? 1 : 0, ganado ? 1 : 0});
    // The state and the remittance number sit in a table of their own, so a test can change the
    // state later without touching the header.
    t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC, FDE2REMPAC) VALUES (?,?,?,?,?)"),
           {id, cif, numero, estado, remesa});
}

// Adds the applicant that owns applications with the same CIF/NIF. The second surname, the first
// name and the lock field are stored as empty strings rather than NULL. An application inserted
// without calling this first is an orphan to the integrity report.
void solicitante(TestDb& t, const QString& cif, const QString& apellido, const QString& entidad)
{
    static int id = 5000;
    t.exec(
        QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLCODENT, Bloqueo) "
                       "VALUES (?,?,?,'','',?,'')"),
        {++id, cif, apellido, entidad});
}

// Adds one enclosure with its area to an application. Calling it again for the same application
// adds a row and replaces none, so the areas add up: 2.5 and 1.85 give 4.35.
void recinto(TestDb& t, const QString& cif, int numero, double superficie)
{
    static int id = 9000;
    t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACSUPSEM) VALUES (?,?,?,?)"),
           {++id, cif, numero, superficie});
}

// Reads a whole file for comparison. A file that cannot be opened gives the text "<missing>", so a
// test expecting an empty file does not pass when there is no file.
QByteArray contenido(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Another workstation: a user of the table whose presence file is held.
struct OtroPuesto {
    // The hold lasts as long as this object, so a test must keep it in a named variable while the
    // other user should count as connected.
    HeldFile presencia;
    OtroPuesto(TestDb& t, const QString& codigo)
    {
        // The code must be numeric because the row's Id is derived from it: "0002" becomes 2 and
        // gives Id 202.
        t.exec(QStringLiteral("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUTIPUSU) VALUES (?, ?, ?, 'N')"),
               {200 + codigo.toInt(), codigo, QStringLiteral("USUARIO ") + codigo});
        Error e;
        presencia = Presence::take(t.folder(), codigo, &e);
        EXPECT_TRUE(presencia.isHeld()) << e.description.toStdString();
    }
};

// The data object of user 0001 logged on (his presence held), and start-up's procedures as the main window gets
// them: closing and reopening the same file, and the end of the program counted.
struct Sesionada : AdoFixture {
    // Holds the user's presence file and, during compaction, the exclusive mark. It is passed by
    // reference to the functions under test, which change it.
    tSesion sesion;
    // Calls to the three procedures below. The tests read them to tell a refusal made before
    // closing from a failure after it.
    int cierres = 0, aperturas = 0, salidas = 0;
    // Set to false by a test to make the next reopening fail; the attempt is still counted.
    bool reabre = true;
    Funciones::ProcedimientosBD bd;

    Sesionada()
    {
        // Settings are kept outside the database and would carry over from one test to the next,
        // so they are cleared here and again in the destructor.
        QSettings().clear();
        Settings::setDatabasePath(t.folder());
        sesion.sCodigoUsuario = QStringLiteral("0001");
        sesion.sNombreUsuario = QStringLiteral("ADMINISTRADOR");
        Error e;
        sesion.iFicheroRed = Presence::take(t.folder(), sesion.sCodigoUsuario, &e);
        // The three procedures capture this fixture's address, so it must not be copied or moved
        // once built. The order here counts: the mark and the session end while the connection is
        // still open, then the connection closes, and last the presence file goes.
        bd.CierraBD = [this] {
            ++cierres;
            Funciones::FinProcesoExclusivo(sesion);
            Funciones::endSession(datos, sesion);
            datos.Conexion().close();
            // The same user can then take his presence afresh when he is logged on again.
            QFile::remove(QDir(t.folder()).filePath(Presence::fileName(QStringLiteral("0001"))));
        };
        bd.AbreBD = [this] {
            ++aperturas;
            if (!reabre) return false;
            SqliteDatabase db;
            // An Error tests as true when something went wrong, so EXPECT_FALSE around an opening
            // or a statement means that it succeeded.
            EXPECT_FALSE(db.open(t.path()));
            EXPECT_FALSE(db.applySharedFileSettings());
            // The new connection is moved into the existing data object, so references to datos
            // held by the code under test stay good.
            datos.Conexion(std::move(db));
            return true;
        };
        bd.SalirAplicacion = [this] { ++salidas; };
    }
    ~Sesionada() { QSettings().clear(); }

    // Unused pages inside the database file. SQLite keeps them for later use after a delete, and a
    // compaction brings the number to 0, which is how the tests recognise one.
    int paginasLibres() { return t.scalar(QStringLiteral("PRAGMA freelist_count")).toInt(); }
    // Rows written and deleted again leave free pages that only a compaction gives back.
    void dejaHuecos()
    {
        t.exec(QStringLiteral("CREATE TABLE Relleno (x TEXT)"));
        // 2000 rows of 500 characters are about a million bytes. At SQLite's usual 4096 bytes a
        // page that is some 250 pages, well over the 50 required below.
        t.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                              "INSERT INTO Relleno SELECT printf('%0500d', i) FROM n"));
        t.exec(QStringLiteral("DELETE FROM Relleno"));
        t.db().close();
        // A failed ASSERT in a helper ends the helper and not the test that called it, though the
        // test is still marked as failed.
        ASSERT_GT(paginasLibres(), 50);
    }
    // Looks from both sides: nobody holds the mark in the folder, and the session keeps no handle
    // to it. Either one left over would keep later exclusive work from starting.
    bool marcaLibre()
    {
        Error e;
        return !Presence::isExclusiveMarkHeld(t.folder(), &e) && !sesion.rsMarcaExclusiva.isHeld();
    }
};

}  // namespace

// ---- the tools and their rules

TEST(MenuPrincipalTest, RestrictedEntityHidesItsNineToolsAndWhatTheyHold)
{
    const QStringList nueve = MenuPrincipal::ocultasEntidadRestringida();
    ASSERT_EQ(nueve.size(), 9);
    for (const QString& id : nueve) {
        // The lookup comes first because a misspelt id should fail as an unknown tool and not as a
        // wrong visibility.
        ASSERT_NE(MenuPrincipal::busca(id), nullptr) << id.toStdString();
        EXPECT_FALSE(MenuPrincipal::visible(id, true)) << id.toStdString();
        EXPECT_TRUE(MenuPrincipal::visible(id, false)) << id.toStdString();
    }
    struct Caso {
        const char* id;
        // The expected answer of visible for a restricted entity: true means that the tool stays
        // on show, not that it is restricted.
        bool restringida;
    };
    // Tools inside a hidden menu go with it; the others stay.
    const Caso casos[] = {{"ID_Imprimir", false},
                          {"ID_Error204", false},
                          {"ID_ConsultaSIGPAC", false},
                          {"ID_Comarcas", true},
                          {"ID_CompactarBasedeDatos", true},
                          {"ID_Usuarios", true},
                          {"ID_Salir", true},
                          {"ID_RemesaEspecial", true}};
    for (const Caso& c : casos) EXPECT_EQ(MenuPrincipal::visible(QLatin1String(c.id), true), c.restringida) << c.id;
}

TEST(MenuPrincipalTest, IncidencesForEveryEntityNotRestrictedAndToolsWithoutCommand)
{
    EXPECT_TRUE(MenuPrincipal::visible(QStringLiteral("ID_Incidencias"), false));
    EXPECT_TRUE(MenuPrincipal::visible(QStringLiteral("ID_FichasDeIncidencias"), false));
    EXPECT_FALSE(MenuPrincipal::visible(QStringLiteral("ID_FichasDeIncidencias"), true));
    // The tool stays visible for an entity that is not restricted; the tooltip is what tells the
    // user that it comes into use later.
    EXPECT_EQ(MenuPrincipal::busca(QStringLiteral("ID_Incidencias"))->tooltip,
              QStringLiteral("Se habilitará en el periodo de incidencias"));
    for (const char* id : {"ID_Solicitudes", "ID_Remesar", "ID_Citricos", "ID_Tool1", "ID_Estadisticas"})
        EXPECT_TRUE(MenuPrincipal::sinComando(QLatin1String(id))) << id;
    for (const char* id : {"ID_Imprimir", "ID_RemesaEspecial", "ID_Acercade...", "ID_UbicaciónBasedeDatos"})
        EXPECT_FALSE(MenuPrincipal::sinComando(QLatin1String(id))) << id;
    // An ampersand marks the access key in a menu caption. Both are removed here, so the plain
    // text can be shown elsewhere.
    EXPECT_EQ(MenuPrincipal::sinAcceso(QStringLiteral("Remesa &solicitudes &incompletas")),
              QStringLiteral("Remesa solicitudes incompletas"));
}

TEST(MenuPrincipalTest, ShownTexts)
{
    // The day is padded to two digits and the month is spelt in Spanish: 5 March 2013 gives "05 de
    // marzo de 2013".
    EXPECT_EQ(Principal::TextoFecha(QDate(2013, 3, 5)), QStringLiteral("05 de marzo de 2013"));
    // The nine digits are cut to the last four, and the leading zeros of that part stay.
    EXPECT_EQ(Principal::TextoPuesto(QStringLiteral("101980012")), QStringLiteral("0012"));
    EXPECT_TRUE(Principal::TextoVersion().startsWith(QStringLiteral("Versión 14.")));
}

// ---- counters

TEST(EstadisticasTest, CountersOfEachKindAndState)
{
    AdoFixture f;
    // state, area only / livestock only / both / neither, and the PAC and AMB lines
    solicitud(f.t, QStringLiteral("A"), 1, true, false, true, false, 0);
    solicitud(f.t, QStringLiteral("B"), 1, true, true, false, true, 1);
    solicitud(f.t, QStringLiteral("C"), 1, false, true, true, true, 2);
    solicitud(f.t, QStringLiteral("D"), 1, false, false, true, false, 3);
    solicitud(f.t, QStringLiteral("E"), 1, true, false, true, true, 4);
    // Neither area nor livestock: this one enters the total and the open ones but no kind, so the
    // three kinds add up to 2 + 1 + 2 = 5 of the 6 applications.
    solicitud(f.t, QStringLiteral("F"), 1, true, false, false, false, 0);

    const QList<std::optional<qint64>> v = Estadisticas::Lee(f.datos);
    QHash<QString, qint64> por;
    // Lee returns its values in the order of ordenActualizacion, so one index joins a value to its
    // field. Going through the field name keeps the expected table below independent of that
    // order.
    for (int i = 0; i < v.size(); ++i) {
        ASSERT_TRUE(v[i].has_value()) << Estadisticas::ordenActualizacion()[i].consulta.toStdString();
        por.insert(Estadisticas::ordenActualizacion()[i].campo, *v[i]);
    }
    // States 3 and 4 both count as remitted, which makes D and E the 2 of txtNumRemesadas. D has
    // neither line, so the PAC figure is 1, from E, and the AMB figure is 0.
    const QHash<QString, qint64> esperado{
        {"txtNumsolicitudes", 6},   {"txtNumsolicitudesPAC", 4}, {"txtNumsolicitudesAMB", 2}, {"txtNumSuperficie", 2},
        {"txtNumSuperficiePAC", 1}, {"txtNumSuperficieAMB", 0},  {"txtNumGanaderas", 1},      {"txtNumGanaderasPAC", 1},
        {"txtNumGanaderasAMB", 1},  {"txtNumAmbas", 2},          {"txtNumAmbasPAC", 1},       {"txtNumAmbasAMB", 1},
        {"txtNumAbiertas", 2},      {"txtNumAbiertasPAC", 2},    {"txtNumAbiertasAMB", 0},    {"txtNumListas", 1},
        {"txtNumListasPAC", 1},     {"txtNumListasAMB", 1},      {"txtNumcerradas", 1},       {"txtNumcerradasPAC", 0},
        {"txtNumcerradasAMB", 1},   {"txtNumRemesadas", 2},      {"txtNumRemesadasPAC", 1},   {"txtNumRemesadasAMB", 0},
    };
    EXPECT_EQ(por, esperado);
    EXPECT_TRUE(f.prompter.errors.isEmpty());
}

TEST(EstadisticasTest, CountersMatchTheirNamedQueriesOneByOne)
{
    AdoFixture f;
    // Every combination of kind, state and line, and rows the named queries' joins leave out: kinds and states
    // without an application, an application without either, and missing flags and states.
    f.t.exec(QStringLiteral("BEGIN"));
    // Five states, four kinds and four lines give 80 applications. Kind and line are read as two
    // bits each: tipo 3 is area and livestock, linea 0 has neither PAC nor AMB.
    int n = 0;
    for (int estado = 0; estado <= 4; ++estado)
        for (int tipo = 0; tipo < 4; ++tipo)
            for (int linea = 0; linea < 4; ++linea)
                solicitud(f.t, QStringLiteral("S%1").arg(++n), 1, (linea & 1) != 0, (linea & 2) != 0, (tipo & 1) != 0,
                          (tipo & 2) != 0, estado);
    // HUERFANA gets a kind and a state but never a header row. NULA has a NULL area flag beside a
    // set livestock flag, which tells a comparison with 0 from a test for "not 1".
    f.t.exec(QStringLiteral("INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL, FDE1SUPERFI, FDE1GANADE) VALUES "
                            "(90001, 'HUERFANA', 1, 1, 0), (90002, 'HUERFANA', 2, 1, 1), (90003, 'NULA', 1, NULL, 1)"));
    f.t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) VALUES "
                            "(90001, 'HUERFANA', 1, 0), (90002, 'HUERFANA', 2, 3), (90003, 'NULA', 1, NULL)"));
    // NULA has its rows in the three tables but with NULLs among them. SOLA has a header alone, so
    // it belongs to the total and to both lines but to no kind or state.
    f.t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL, FDECSOLPAC, FDECSOLAMB) VALUES "
                            "(90003, 'NULA', 1, NULL, 1), (90004, 'SOLA', 1, 1, 1)"));
    // Other connections to the file see none of these rows before the commit, so it has to come
    // before the counting.
    f.t.exec(QStringLiteral("COMMIT"));

    const QList<std::optional<qint64>> v = Estadisticas::Lee(f.datos);
    const QList<Estadisticas::Contador>& orden = Estadisticas::ordenActualizacion();
    ASSERT_EQ(v.size(), orden.size());
    for (int i = 0; i < orden.size(); ++i) {
        // Each named query is run on its own and serves as the reference; the values from Lee must
        // equal them on the same data.
        const std::optional<RowList> r = f.datos.EjecutaQuery(orden[i].consulta);
        ASSERT_TRUE(r && r->hasRow()) << orden[i].consulta.toStdString();
        EXPECT_EQ(v[i], r->value(0).toLongLong()) << orden[i].consulta.toStdString();
    }
    // The 80 combinations plus the headers of NULA and SOLA. HUERFANA has no header and is not
    // counted. The fixed number also shows that the comparison above was not made between zeros.
    EXPECT_EQ(v[0], 82);
    EXPECT_TRUE(f.prompter.errors.isEmpty());
}

TEST(EstadisticasTest, RefreshOrderAndAFailingQueryStopsWithOneReport)
{
    const QList<Estadisticas::Contador>& orden = Estadisticas::ordenActualizacion();
    ASSERT_EQ(orden.size(), 24);
    // The order is fixed by position: the four state totals take places 12 to 15 and their PAC and
    // AMB figures 16 to 23. A caller that pairs values with fields by index depends on it.
    EXPECT_EQ(orden[0].consulta, QStringLiteral("[Numero de Solicitudes]"));
    EXPECT_EQ(orden[2].consulta, QStringLiteral("[Numero de solicitudes AMB]"));
    EXPECT_EQ(orden[12].campo, QStringLiteral("txtNumAbiertas"));
    EXPECT_EQ(orden[15].campo, QStringLiteral("txtNumRemesadas"));
    EXPECT_EQ(orden[16].campo, QStringLiteral("txtNumAbiertasPAC"));
    EXPECT_EQ(orden[23].campo, QStringLiteral("txtNumRemesadasAMB"));

    AdoFixture f;
    // The first three counters need the headers and can still be read; those by kind start at
    // index 3 and need this table.
    f.t.exec(QStringLiteral("DROP TABLE D00DE1"));
    const QList<std::optional<qint64>> v = Estadisticas::Lee(f.datos);
    // A counter that was read and found nothing is 0, while one that was not read has no value at
    // all. The two must not be confused when shown.
    EXPECT_EQ(v[0], 0);
    // The reading stops at the first failure, so the later counters have no value either, and one
    // report stands for them together.
    for (int i = 3; i < v.size(); ++i) EXPECT_FALSE(v[i].has_value()) << i;
    EXPECT_EQ(f.prompter.errors.size(), 1);
}

// ---- small applications

TEST(Solicitudes5haTest, FileLinesInWindows1252WithCrLf)
{
    AdoFixture f;
    solicitante(f.t, QStringLiteral("11111111H"), QStringLiteral("ALVAREZ"), QStringLiteral("101010001"));
    // The Ñ in the entity code makes the encoding visible: Windows-1252 writes it as the single
    // byte D1, where UTF-8 would need two.
    solicitante(f.t, QStringLiteral("22222222J"), QStringLiteral("BUENO"), QStringLiteral("10101000Ñ"));
    solicitante(f.t, QStringLiteral("33333333P"), QStringLiteral("CASAS"), QStringLiteral("101010003"));
    solicitante(f.t, QStringLiteral("44444444A"), QStringLiteral("DÍAZ"), QStringLiteral("101010004"));
    // Remitted (3 and 4) and at most 5 ha count; a larger or an open one does not.
    solicitud(f.t, QStringLiteral("11111111H"), 1, true, false, true, false, 3, 1);
    // The limit applies to the sum of the enclosures: 2.5 + 1.85 = 4.35 ha, written below in
    // hundredths as 435.
    recinto(f.t, QStringLiteral("11111111H"), 1, 2.5);
    recinto(f.t, QStringLiteral("11111111H"), 1, 1.85);
    solicitud(f.t, QStringLiteral("22222222J"), 1, true, false, true, false, 4, 2);
    // Exactly at the limit: 5.0 ha counts and is written as 500, while the 5.01 ha of the next
    // applicant is left out.
    recinto(f.t, QStringLiteral("22222222J"), 1, 5.0);
    solicitud(f.t, QStringLiteral("33333333P"), 1, true, false, true, false, 3, 3);
    recinto(f.t, QStringLiteral("33333333P"), 1, 5.01);
    // Small enough at 1.0 ha, but in state 0. It shows that the state excludes an application on
    // its own.
    solicitud(f.t, QStringLiteral("44444444A"), 1, true, false, true, false, 0, 0);
    recinto(f.t, QStringLiteral("44444444A"), 1, 1.0);

    const QString ruta = Funciones::RutaFicheroSolicitudes5ha(f.t.folder(), QStringLiteral("101010000"));
    EXPECT_EQ(QFileInfo(ruta).fileName(), QStringLiteral("d5_101010000.txt"));
    // An earlier file is there, so the exact comparison after the call also shows that the writing
    // replaces and does not append.
    QFile viejo(ruta);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("una línea anterior que se sustituye\r\n");
    viejo.close();

    ASSERT_FALSE(Funciones::FicheroSolicitudes5ha(f.datos, ruta));
    EXPECT_EQ(contenido(ruta), QByteArray("11111111H\t435\t101010001\r\n22222222J\t500\t10101000\xD1\r\n"));

    // Nothing qualifies: an empty file.
    f.t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 1"));
    // State 1 is not a remitted one, so no line is left. The file is still written, which makes it
    // empty rather than missing.
    ASSERT_FALSE(Funciones::FicheroSolicitudes5ha(f.datos, ruta));
    EXPECT_EQ(contenido(ruta), QByteArray());
    // A query that cannot run leaves the earlier file as it was and says it wrote nothing.
    viejo.open(QIODevice::WriteOnly);
    viejo.write("anterior\r\n");
    viejo.close();
    f.t.exec(QStringLiteral("ALTER TABLE D00PAC RENAME TO D00PAC_fuera"));
    // Starts as true so that the false expected below can come only from the call.
    bool escrito = true;
    // The failed query is not returned as a file error, so the result alone does not say whether
    // the file is new. The caller has to look at escrito.
    ASSERT_FALSE(Funciones::FicheroSolicitudes5ha(f.datos, ruta, &escrito));
    EXPECT_FALSE(escrito);
    EXPECT_EQ(contenido(ruta), QByteArray("anterior\r\n"));
    // The table gets its name back so that the bad path is the sole reason for the error expected
    // next.
    f.t.exec(QStringLiteral("ALTER TABLE D00PAC_fuera RENAME TO D00PAC"));
    // A code that is no plain name never names a file.
    EXPECT_TRUE(Funciones::FicheroSolicitudes5ha(
        f.datos, Funciones::RutaFicheroSolicitudes5ha(f.t.folder(), QStringLiteral("../x"))));
}

// A drive that fills while the file is written: told by its class, and no file cut short is left for the agency.
TEST(Solicitudes5haEnUnidad, AFileTheDriveCutsShortIsToldAndRemoved)
{
    AdoFixture f;
    solicitante(f.t, QStringLiteral("11111111H"), QStringLiteral("ALVAREZ"), QStringLiteral("101010001"));
    solicitud(f.t, QStringLiteral("11111111H"), 1, true, false, true, false, 3, 1);
    recinto(f.t, QStringLiteral("11111111H"), 1, 2.5);
    // A real drive of 256 KiB, since the error must come from the system in the middle of the
    // writing. Where such a drive cannot be mounted the test is skipped with the reason.
    UnidadPequena unidad(256 * 1024);
    if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
    const QString ruta = Funciones::RutaFicheroSolicitudes5ha(unidad.carpeta(), QStringLiteral("101010000"));
    // Filled before the call, so that the file's single short line already finds no room.
    unidad.llena();
    bool escrito = true;

    const Error e = Funciones::FicheroSolicitudes5ha(f.datos, ruta, &escrito);

    // The text opens with the sentence for a full drive, and the system's own words follow in
    // brackets. These are not compared because they depend on the system.
    EXPECT_TRUE(e.description.startsWith(SystemError::sentence(SystemError::Kind::Full, ruta) + QStringLiteral(" (")))
        << e.description.toStdString();
    EXPECT_FALSE(escrito);
    // A cut file could pass for a complete one with fewer lines, so it must be gone.
    EXPECT_FALSE(QFile::exists(ruta));
}

// ---- integrity reports

TEST(IntegridadTest, OrphanApplicationsWithTheirStateNames)
{
    AdoFixture f;
    solicitante(f.t, QStringLiteral("11111111H"), QStringLiteral("CON PADRE"), QString());
    // Has its applicant, so the first report finds nothing and says so in one message with the
    // information icon.
    solicitud(f.t, QStringLiteral("11111111H"), 1, true, false, true, false, 0);
    Funciones::IntegridadSolicitudes(f.datos, f.prompter);
    ASSERT_EQ(f.prompter.log.size(), 1);
    EXPECT_EQ(f.prompter.log[0].text, QStringLiteral("No se han encontrado solicitudes con problemas de integridad"));
    EXPECT_EQ(f.prompter.log[0].icon, Icon::Information);
    EXPECT_EQ(f.prompter.log[0].title, QStringLiteral("Solicitudes con problemas de integridad"));

    // Two applications without an applicant, in states 4 and 0, so the report has to turn two
    // different numbers into their names.
    solicitud(f.t, QStringLiteral("99999999R"), 2, true, false, true, false, 4);
    solicitud(f.t, QStringLiteral("88888888Y"), 1, true, false, true, false, 0);
    // The log gathers every message since the test began; clearing it keeps the first report out
    // of the count below.
    f.prompter.log.clear();
    Funciones::IntegridadSolicitudes(f.datos, f.prompter);
    ASSERT_EQ(f.prompter.log.size(), 1);
    const QString texto = f.prompter.log[0].text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Solicitudes sin datos de solicitante\r\n")));
    EXPECT_TRUE(
        texto.contains(QStringLiteral("\r\nCIF/NIF: 99999999R\t Solicitud:2\t Estado: REMESADA TELEMATICAMENTE")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\nCIF/NIF: 88888888Y\t Solicitud:1\t Estado: ABIERTA")));
    EXPECT_FALSE(texto.contains(QStringLiteral("11111111H")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n\r\nPara recuperar la información contenida en estas solicitudes "
                                              "debe introducir de nuevo los datos del solicitante.")));
    // Exactly two entries, which rules out repeated lines that the searches above would let pass.
    EXPECT_EQ(texto.count(QStringLiteral("CIF/NIF: ")), 2);
    EXPECT_EQ(f.prompter.log[0].icon, Icon::Critical);
    EXPECT_EQ(f.prompter.log[0].title, QStringLiteral("Solicitudes con problemas de integridad"));
}

TEST(IntegridadTest, ParcelsWithoutEnclosuresListEachApplicationOnce)
{
    AdoFixture f;
    Funciones::IntegridadParcelas(f.datos, f.prompter);
    ASSERT_EQ(f.prompter.log.size(), 1);
    EXPECT_EQ(f.prompter.log[0].text, QStringLiteral("No se han encontrado parcelas con problemas de integridad"));
    EXPECT_EQ(f.prompter.log[0].title, QStringLiteral("Parcelas con problemas de integridad"));

    int id = 100;
    // Three parcels of one application, none with an enclosure. The report lists applications and
    // not parcels, so 77777777B must come out once.
    for (int parcela = 1; parcela <= 3; ++parcela)
        f.t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMPA) VALUES (?, ?, 1, ?)"),
                 {++id, QStringLiteral("77777777B"), parcela});
    f.t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMPA) VALUES (?, ?, 1, 1)"),
             {++id, QStringLiteral("66666666Q")});
    // This application has a parcel and an enclosure, so it stays out of the list.
    recinto(f.t, QStringLiteral("66666666Q"), 1, 1.0);
    f.prompter.log.clear();
    Funciones::IntegridadParcelas(f.datos, f.prompter);
    ASSERT_EQ(f.prompter.log.size(), 1);
    EXPECT_EQ(f.prompter.log[0].text,
              QStringLiteral("Parcelas sin recintos declarados en las siguientes solicitudes: \r\n"
                             "\r\nCIF/NIF: 77777777B\t Solicitud:1"
                             "\r\n\r\nPara recuperar la información contenida en estas parcelas debe eliminar la "
                             "solicitud y crear una nueva."));
    EXPECT_EQ(f.prompter.log[0].icon, Icon::Critical);
}

TEST(IntegridadTest, IncidenceSheetsNeedAnImportedDiagnostic)
{
    AdoFixture f;
    // With no diagnostic imported the function itself tells the user, so a caller needs nothing
    // but the returned value to stop. When there is one it answers true and says nothing.
    EXPECT_FALSE(Funciones::HayIncidenciasCargadas(f.datos, f.prompter));
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("No hay ninguna incidencia cargada")});
    f.t.exec(QStringLiteral("INSERT INTO D00INC (FINCNUMVAL) VALUES (3)"));
    f.prompter.log.clear();
    EXPECT_TRUE(Funciones::HayIncidenciasCargadas(f.datos, f.prompter));
    EXPECT_TRUE(f.prompter.log.isEmpty());
}

// ---- copies

TEST(CopiaTest, ExitCopyIsAValidDatabaseEqualToTheLiveOne)
{
    Sesionada f;
    solicitante(f.t, QStringLiteral("11111111H"), QStringLiteral("ÁLVAREZ"), QStringLiteral("101010001"));
    solicitud(f.t, QStringLiteral("11111111H"), 1, true, true, true, false, 2);
    const QString destino = QDir(f.t.folder()).filePath(QStringLiteral("CopiaBD/Copia_surcano.db3"));
    // A previous copy is replaced.
    ASSERT_TRUE(QDir(f.t.folder()).mkpath(QStringLiteral("CopiaBD")));
    QFile viejo(destino);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    // Not a database at all, so the new copy must take the file's place and cannot be written into
    // it.
    viejo.write("copia anterior");
    viejo.close();

    // Another workstation is in the middle of a write: the copy holds what is committed, whole.
    SqliteDatabase otro;
    ASSERT_FALSE(otro.open(f.t.path()));
    // Takes the write lock at once, and the row added next stays uncommitted while the copy is
    // made.
    ASSERT_FALSE(otro.exec(QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_FALSE(otro.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF) VALUES (1, 'SIN CONFIRMAR')")));

    // Gets the folder alone and no connection, so it must find and read the database file by
    // itself while the other connection holds the write lock.
    ASSERT_FALSE(Funciones::CopiaSeguridadSalida(f.t.folder()));
    SqliteDatabase copia;
    ASSERT_FALSE(copia.open(destino, SqliteDatabase::Mode::ExistingReadOnly));
    EXPECT_EQ(copia.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // Rolled back before the comparison, since the copy must equal the committed state. The row
    // "SIN CONFIRMAR" is then in neither database.
    ASSERT_FALSE(otro.exec(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(DbSnapshot::everything(copia), DbSnapshot::everything(f.t.db()));
    // No file under the intermediate name may stay beside the finished copy.
    EXPECT_FALSE(QFile::exists(destino + QStringLiteral(".nueva")));
}

namespace {
struct ProgresoAnotado : NullProgress {
    QStringList textos;
    // Keeps the texts in the order they arrive, so the test can check both their number and their
    // sequence.
    void setText(const QString& t) override { textos << t; }
};
}  // namespace

TEST(CopiaTest, OpenCopyTypesAndLeavesOutEmptyTables)
{
    AdoFixture f;
    ProgresoAnotado progreso;
    // Longer than the 255 characters of the copy's short text type, which the column types below
    // turn on.
    const QString nombreLargo(300, QLatin1Char('N'));
    f.t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, Bloqueo) VALUES "
                            "(1, '11111111H', ?, 'GÓMEZ', '')"),
             {nombreLargo});
    f.t.exec(QStringLiteral("INSERT INTO D00NOT (Id, FNOTCIFNIF, FNOTNOTA) VALUES (7, '11111111H', 'nota breve')"));
    f.t.exec(
        QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACSUPSEM) VALUES (3, '11111111H', 1, 1.25)"));
    // The name ends in .mdb, but the copy is an SQLite file and is opened as one below.
    const QString ruta = QDir(f.t.folder()).filePath(QStringLiteral("copia.mdb"));

    ASSERT_TRUE(Funciones::CopiaBD(f.datos, ruta, f.prompter, progreso));
    EXPECT_TRUE(f.prompter.log.isEmpty());
    // Counts the empty tables too: they are announced while copying although they do not appear in
    // the copy.
    const int tablas = f.t.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toInt();
    // One text for the copy, one for the structure and one for each table.
    ASSERT_EQ(progreso.textos.size(), tablas + 2);
    EXPECT_EQ(progreso.textos[0], QStringLiteral("Crando Copia de Base de Datos: ") + QDir::toNativeSeparators(ruta));
    EXPECT_EQ(progreso.textos[1], QStringLiteral("Crando estructura de Base de Datos: %1 Tablas.").arg(tablas));
    EXPECT_EQ(progreso.textos.filter(QStringLiteral("Copiando Tabla: D00NOT. Tablas restantes [")).size(), 1);
    // Tables go in order of name, so the last one announced is the greatest name and leaves 0
    // remaining.
    EXPECT_EQ(progreso.textos.last(), QStringLiteral("Copiando Tabla: %1. Tablas restantes [0].")
                                          .arg(f.t.scalar(QStringLiteral("SELECT max(name) FROM sqlite_master WHERE "
                                                                         "type = 'table'"))
                                                   .toString()));
    SqliteDatabase c;
    ASSERT_FALSE(c.open(ruta, SqliteDatabase::Mode::ExistingReadOnly));
    // Gives the type declared for a column in the copy. A table or column that is not there gives
    // an empty text, so a wrong name fails the comparison.
    auto tipo = [&](const char* tabla, const char* col) {
        return c
            .scalar(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ?"),
                    {QLatin1String(tabla), QLatin1String(col)})
            .toString();
    };
    // This note has ten characters and is still LONGTEXT, so the type does not depend on the
    // length alone.
    EXPECT_EQ(tipo("D00NOT", "FNOTNOTA"), QStringLiteral("LONGTEXT"));
    EXPECT_EQ(tipo("D00SOL", "FSOLNOMBRE"), QStringLiteral("LONGTEXT"));  // 300 characters in the first row
    // A five-letter surname gets TEXT(255), beside the 300-character name of the same row, which
    // gets LONGTEXT.
    EXPECT_EQ(tipo("D00SOL", "FSOLAPELL1"), QStringLiteral("TEXT(255)"));
    EXPECT_EQ(tipo("D00PAC", "FPACSUPSEM"), QStringLiteral("DOUBLE"));
    EXPECT_EQ(tipo("D00PAC", "FPACCODSOL"), QStringLiteral("BIGINT"));

    // Tables without rows are left out; the masters of the template are there.
    EXPECT_FALSE(c.tableExists(QStringLiteral("D00BSO")));
    EXPECT_FALSE(c.tableExists(QStringLiteral("D00DEC")));
    EXPECT_TRUE(c.tableExists(QStringLiteral("M00USU")));
    EXPECT_FALSE(c.viewExists(QStringLiteral("Municipios INE")));

    // Values as they were; Id, user and time stamped anew.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT FSOLNOMBRE FROM D00SOL")).toString(), nombreLargo);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT FSOLAPELL1 FROM D00SOL")).toString(), QStringLiteral("GÓMEZ"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT FPACSUPSEM FROM D00PAC")).toDouble(), 1.25);
    // The row was inserted with Id 7. Nothing that reads the copy may rely on the ids of the
    // original.
    EXPECT_NE(c.scalar(QStringLiteral("SELECT Id FROM D00NOT")).toLongLong(), 7);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Usuario FROM D00NOT")).toString(), QStringLiteral("0001"));
    const qlonglong masters = f.t.scalar(QStringLiteral("SELECT count(*) FROM M00MUN")).toLongLong();
    // Compared with the source and not with a fixed number, so the test holds when the template's
    // masters change.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM M00MUN")).toLongLong(), masters);
}

TEST(CopiaTest, OpenCopyAsksBeforeReplacingAndTheShortTextStaysText)
{
    AdoFixture f;
    NullProgress progreso;
    // Twenty characters, far below the 300 of the test above, so the same column must now become
    // TEXT(255).
    f.t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, Bloqueo) VALUES (1, '1', ?, '')"),
             {QString(20, QLatin1Char('n'))});
    const QString ruta = QDir(f.t.folder()).filePath(QStringLiteral("copia.mdb"));
    QFile existente(ruta);
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.write("no es una base de datos");
    existente.close();
    const QString pregunta = QStringLiteral("El archivo ") + QDir::toNativeSeparators(ruta) +
                             QStringLiteral(" ya existe  ¿ está seguro de querer remplazarlo ?");

    // Answers are queued before the call, because the question is asked and answered inside it.
    f.prompter.answers = {Answer::No};
    EXPECT_FALSE(Funciones::CopiaBD(f.datos, ruta, f.prompter, progreso));
    EXPECT_EQ(f.prompter.texts(), QStringList{pregunta});
    EXPECT_EQ(f.prompter.log[0].icon, Icon::Warning);
    // The refusal leaves the file byte for byte as it was, so nothing may be opened or deleted
    // before the answer.
    EXPECT_EQ(contenido(ruta), QByteArray("no es una base de datos"));

    f.prompter.log.clear();
    f.prompter.answers = {Answer::Yes};
    // After Yes the old content, which is no database, is gone and the path holds a readable one.
    EXPECT_TRUE(Funciones::CopiaBD(f.datos, ruta, f.prompter, progreso));
    SqliteDatabase c;
    ASSERT_FALSE(c.open(ruta, SqliteDatabase::Mode::ExistingReadOnly));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT type FROM pragma_table_info('D00SOL') WHERE name = 'FSOLNOMBRE'")),
              QStringLiteral("TEXT(255)"));
}

TEST(CopiaTest, ColumnTypeTable)
{
    // The declared types of the database and the field types of the copy.
    struct Caso {
        // Goes through two steps: TEXT becomes 203 with TipoAdo, and 203 becomes 10 with
        // TipoCampoJet. The second step starts from the expected number of the first, so an error
        // in one does not hide in the other.
        const char* declarado;
        int ado;
        int jet;
    };
    // A column declared without a type is treated like BLOB: both give 205 and then 17.
    const Caso casos[] = {{"INTEGER", 20, 16},  {"INT", 20, 16},       {"TEXT", 203, 10},       {"REAL", 5, 7},
                          {"NUMERIC", 131, 19}, {"DATE", 133, 8},      {"BLOB", 205, 17},       {"", 205, 17},
                          {"BOOLEAN", 11, 1},   {"DATETIME", 135, 22}, {"VARCHAR(20)", 202, 10}};
    for (const Caso& c : casos) {
        EXPECT_EQ(Funciones::TipoAdo(QLatin1String(c.declarado)), c.ado) << c.declarado;
        EXPECT_EQ(Funciones::TipoCampoJet(c.ado), c.jet) << c.declarado;
    }
    // The rest of the table, and a code outside it kept as it is.
    const std::pair<int, int> resto[] = {{0, 10},   {17, 10},  {2, 16},   {3, 7},    {4, 21},  {6, 5},    {7, 8},
                                         {12, 12},  {16, 12},  {72, 12},  {13, 4},   {14, 11}, {128, 9},  {129, 18},
                                         {130, 18}, {132, 19}, {134, 22}, {204, 17}, {8, 8},   {999, 999}};
    // Several codes share one result, so the way back is not unique: 16, 72 and 12 all give 12.
    // The unknown 999 comes back unchanged.
    for (const auto& [ado, jet] : resto) EXPECT_EQ(Funciones::TipoCampoJet(ado), jet) << ado;
}

// ---- compaction

TEST(CompactarTest, RefusedWhileAnotherUserIsConnected)
{
    Sesionada f;
    f.dejaHuecos();
    // Declared before the call and alive to the end of the test, so user 0002 counts as connected
    // throughout.
    OtroPuesto otro(f.t, QStringLiteral("0002"));
    EXPECT_FALSE(Funciones::CompactarBD(f.datos, f.sesion, f.prompter, false, f.bd));
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("Debe estar solo en la red")});
    EXPECT_GT(f.paginasLibres(), 50);
    // Refused before anything was closed, and without asking for confirmation: the message about
    // the network is the single text. The free pages above show that the file was not touched.
    EXPECT_EQ(f.cierres, 0);
    EXPECT_TRUE(f.marcaLibre());
}

TEST(CompactarTest, ByCommandAsksCompactsReconnectsAndLogsTheSameUserOnAgain)
{
    Sesionada f;
    f.dejaHuecos();
    const QString anterior = QDir(f.t.folder()).filePath(QStringLiteral("surcano-Anterior.db3"));
    // A leftover from an earlier compaction under the name of the older copy. It must not stop
    // this one, and it must be gone afterwards.
    QFile sobra(anterior);
    ASSERT_TRUE(sobra.open(QIODevice::WriteOnly));
    sobra.close();

    f.prompter.answers = {Answer::No};
    // The question comes before the closing, so a No leaves the connection and the free pages as
    // they were, and no mark stays behind.
    EXPECT_FALSE(Funciones::CompactarBD(f.datos, f.sesion, f.prompter, false, f.bd));
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("¿Está seguro de compactar la base de datos?")});
    EXPECT_GT(f.paginasLibres(), 50);
    EXPECT_TRUE(f.marcaLibre());

    f.prompter.log.clear();
    f.prompter.answers = {Answer::Yes};
    EXPECT_TRUE(Funciones::CompactarBD(f.datos, f.sesion, f.prompter, false, f.bd));
    EXPECT_EQ(f.prompter.texts(), (QStringList{QStringLiteral("¿Está seguro de compactar la base de datos?"),
                                               QStringLiteral("La base de datos ha sido compactada correctamente")}));
    EXPECT_EQ(f.paginasLibres(), 0);
    EXPECT_FALSE(QFile::exists(anterior));
    // One closing and one reopening, and the program goes on. The counters cover the refused
    // attempt too, which adds nothing to them.
    EXPECT_EQ(f.cierres, 1);
    EXPECT_EQ(f.aperturas, 1);
    EXPECT_EQ(f.salidas, 0);
    // The same user, his presence held again, the mark released.
    EXPECT_EQ(f.datos.Usuario(), QStringLiteral("0001"));
    // CierraBD ended the session and deleted the presence file, so a hold here means that it was
    // taken again after the reopening.
    EXPECT_TRUE(f.sesion.iFicheroRed.isHeld());
    Error e;
    EXPECT_TRUE(Presence::isConnected(f.t.folder(), QStringLiteral("0001"), &e));
    EXPECT_TRUE(f.marcaLibre());
    EXPECT_TRUE(f.prompter.errors.isEmpty());
}

// The older copy that cannot be removed first is told by what the system said of it, never by a guess: here a
// folder that has its name.
TEST(CompactarTest, AnOlderCopyThatCannotBeRemovedIsToldByWhatTheSystemSaid)
{
    Sesionada f;
    const QString anterior = QDir(f.t.folder()).filePath(QStringLiteral("surcano-Anterior.db3"));
    // The folder has another one inside it, so removing it fails with "directory not empty". An
    // empty folder might give another answer.
    ASSERT_TRUE(QDir().mkpath(QDir(anterior).filePath(QStringLiteral("dentro"))));
    f.prompter.answers = {Answer::Yes};
    EXPECT_FALSE(Funciones::CompactarBD(f.datos, f.sesion, f.prompter, false, f.bd));
    ASSERT_EQ(f.prompter.errors.size(), 1);
    // The sentence for the kind of failure comes first and the system's text for ENOTEMPTY follows
    // in brackets. The latter is built with strerror because its wording depends on the system.
    EXPECT_EQ(f.prompter.errors[0].description.toStdString(),
              (SystemError::sentence(SystemError::Kind::Name, anterior) + QStringLiteral(" (") +
               QString::fromLocal8Bit(std::strerror(ENOTEMPTY)) + QLatin1Char(')'))
                  .toStdString());
    EXPECT_TRUE(QFileInfo(anterior).isDir());
}

TEST(CompactarTest, AutomaticAsksNothingAndAFailedReconnectionEndsTheProgram)
{
    {
        Sesionada f;
        f.dejaHuecos();
        // The true asks for the automatic form: no question before and no message after.
        EXPECT_TRUE(Funciones::CompactarBD(f.datos, f.sesion, f.prompter, true, f.bd));
        EXPECT_TRUE(f.prompter.log.isEmpty());
        EXPECT_EQ(f.paginasLibres(), 0);
        EXPECT_EQ(f.cierres, 1);
        // The automatic form leaves the database closed, so whoever calls it must not use the
        // connection afterwards.
        EXPECT_EQ(f.aperturas, 0);
    }
    {
        Sesionada f;
        f.reabre = false;
        f.prompter.answers = {Answer::Yes};
        // The result is true because the compaction itself was done. The failed reopening is seen
        // in the exit procedure, called once.
        EXPECT_TRUE(Funciones::CompactarBD(f.datos, f.sesion, f.prompter, false, f.bd));
        EXPECT_EQ(f.salidas, 1);
    }
}

TEST(CompactarTest, HeldDatabaseIsToldAndReconnected)
{
    Sesionada f;
    // Replaces the waiting between attempts, so the retries on the locked database cost no time.
    f.datos.setSleeper([](int) {});
    SqliteDatabase otro;
    ASSERT_FALSE(otro.open(f.t.path()));
    // This lock blocks the exclusive opening although no other user is connected by presence file,
    // so the refusal comes later than in the test with user 0002.
    ASSERT_FALSE(otro.exec(QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_FALSE(f.datos.Conexion().applySharedFileSettings(0));
    // The other workstation lets go once this one has given up.
    const auto abre = f.bd.AbreBD;
    f.bd.AbreBD = [&] {
        EXPECT_FALSE(otro.exec(QStringLiteral("ROLLBACK")));
        return abre();
    };
    // Yes to compacting, No to the retry question.
    f.prompter.answers = {Answer::Yes, Answer::No};
    EXPECT_FALSE(Funciones::CompactarBD(f.datos, f.sesion, f.prompter, false, f.bd));
    ASSERT_FALSE(f.prompter.log.isEmpty());
    EXPECT_EQ(
        f.prompter.log.last().text,
        QStringLiteral("No se puede abrir la base de datos de forma exclusiva\r\nporque otro usuario la está usando."));
    EXPECT_EQ(f.prompter.log.last().icon, Icon::Critical);
    EXPECT_EQ(f.cierres, 1);
    // The failure comes after the closing, so the database has to be opened again for the user to
    // go on, and the mark must be free as after a success.
    EXPECT_EQ(f.aperturas, 1);
    EXPECT_TRUE(f.marcaLibre());
}

// ---- closing

TEST(CierreTest, CopyAndCompactionOnlyWhenAlone)
{
    const QString copia = QStringLiteral("CopiaBD/Copia_surcano.db3");
    {
        // Neither box: nothing.
        Sesionada f;
        // The first flag asks for the compaction and the second for the copy. With both false even
        // a user who is alone gets no copy.
        Funciones::MantenimientoAlCerrar(f.datos, f.sesion, f.prompter, false, false, f.bd);
        EXPECT_FALSE(QFile::exists(QDir(f.t.folder()).filePath(copia)));
        EXPECT_TRUE(f.prompter.log.isEmpty());
    }
    {
        // Another user connected: skipped without a message.
        Sesionada f;
        OtroPuesto otro(f.t, QStringLiteral("0002"));
        Funciones::MantenimientoAlCerrar(f.datos, f.sesion, f.prompter, true, true, f.bd);
        EXPECT_FALSE(QFile::exists(QDir(f.t.folder()).filePath(copia)));
        // The program is closing, so being unable to do the maintenance now is no reason to stop
        // the user with a message.
        EXPECT_TRUE(f.prompter.log.isEmpty());
        EXPECT_EQ(f.cierres, 0);
    }
    {
        // Alone: compacted, then copied from the closed file; each step announced.
        Sesionada f;
        f.dejaHuecos();
        QStringList pasos;
        // The callback receives the step and its text just for display; here the texts are kept to
        // prove the order, compaction first.
        Funciones::MantenimientoAlCerrar(f.datos, f.sesion, f.prompter, true, true, f.bd,
                                         [&](Funciones::PasoCierre, const QString& t) { pasos << t; });
        EXPECT_EQ(pasos,
                  (QStringList{QStringLiteral("Compactando base de datos..."),
                               QStringLiteral("Copiando base de datos a ") +
                                   QDir::toNativeSeparators(QDir(f.t.folder()).filePath(QStringLiteral("CopiaBD")))}));
        EXPECT_EQ(f.paginasLibres(), 0);
        // Closed once for both steps: the copy uses the file that the compaction already closed.
        EXPECT_EQ(f.cierres, 1);
        SqliteDatabase c;
        ASSERT_FALSE(c.open(QDir(f.t.folder()).filePath(copia), SqliteDatabase::Mode::ExistingReadOnly));
        // Read through the test's own connection after everything has ended, so this compares the
        // copy with the compacted database.
        EXPECT_EQ(DbSnapshot::everything(c), DbSnapshot::everything(f.t.db()));
        EXPECT_TRUE(f.prompter.log.isEmpty());
        EXPECT_TRUE(f.prompter.errors.isEmpty());
    }
}

// Leaving with the database's drive gone: one warning says what happened, what the exit leaves undone and that
// nothing saved was lost, with nothing of a mark, a process or trying again; the drive back holds the database as it
// was, and nothing of the exit's.
TEST(CierreEnUnidad, LeavingWithTheDriveGoneSaysWhatHappenedAndThatNothingWasLost)
{
    UnidadPequena unidad;
    if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
    // A way to the drive that the test can take away and give back without losing its content.
    // Both must be mounted for the test to mean anything.
    UnidadPerdida acceso(unidad);
    if (!acceso.montada()) GTEST_SKIP() << acceso.motivo().toStdString();
    TestDb t;
    const QString carpeta = QDir(acceso.carpeta()).filePath(QStringLiteral("oficina"));
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("surcano.db3"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    // The database is made in the ordinary test folder and copied over, so losing the drive does
    // not affect the original.
    ASSERT_TRUE(QFile::copy(t.path(), ruta));
    // The expected message with a place, %1, for what is left undone. The reason in brackets is
    // the system's text for ENOENT.
    const QString dicho = QStringLiteral("No se puede usar la base de datos de «") + carpeta +
                          QStringLiteral("»: la carpeta o la unidad no está disponible (") +
                          QString::fromLocal8Bit(std::strerror(ENOENT)) +
                          QStringLiteral("). El programa se cierra%1; "
                                         "no se ha perdido nada de "
                                         "lo guardado.");
    const struct {
        bool compactar, copia;
        // Begins with a space because it follows "se cierra" directly. With neither box ticked it
        // is empty and the sentence runs straight on to the semicolon.
        QString deja;
    } casos[] = {
        {false, false, QString()},
        {true, false, QStringLiteral(" sin compactar la base de datos")},
        {false, true, QStringLiteral(" sin copiar la base de datos en CopiaBD")},
        {true, true, QStringLiteral(" sin compactar la base de datos ni copiarla en CopiaBD")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.deja.toStdString());
        FakePrompter prompter;
        // Each round connects anew, since the one before ended with its connection closed and the
        // drive taken away.
        cClaseDatosADO datos;
        ASSERT_TRUE(ConectaComoVentanas(datos, ruta, carpeta, prompter));
        tSesion sesion;
        sesion.sCodigoUsuario = QStringLiteral("0001");
        sesion.iFicheroRed = Presence::take(carpeta, sesion.sCodigoUsuario, nullptr);
        ASSERT_TRUE(sesion.iFicheroRed.isHeld());
        int cierres = 0;
        Funciones::ProcedimientosBD bd;
        // The one procedure given here merely counts. The expected count is zero: with the drive
        // gone the exit must stop before closing anything.
        bd.CierraBD = [&] { ++cierres; };
        SqliteDatabase antes;
        ASSERT_FALSE(antes.open(ruta, SqliteDatabase::Mode::ExistingReadOnly));
        // The content before the loss, read through a separate connection that is closed again
        // before the drive goes.
        const auto filas = DbSnapshot::everything(antes);
        antes.close();
        ASSERT_TRUE(acceso.pierde());

        Funciones::MantenimientoAlCerrar(datos, sesion, prompter, c.compactar, c.copia, bd);

        // Messages and errors are joined into one text, so a second one of either sort makes the
        // comparison fail.
        QStringList visto = prompter.texts();
        for (const Error& e : prompter.errors) visto << e.description;
        EXPECT_EQ(visto.join(QLatin1Char('\n')).toStdString(), dicho.arg(c.deja).toStdString());
        // value(0) gives a default entry when the log is empty, so a missing message fails the
        // check instead of ending the test run.
        EXPECT_EQ(prompter.log.value(0).icon, Icon::Warning);
        EXPECT_FALSE(prompter.log.value(0).question);
        EXPECT_EQ(cierres, 0);
        EXPECT_FALSE(sesion.rsMarcaExclusiva.isHeld());
        // The hold and the connection belong to the drive as it was before the loss. They are
        // dropped first, and the check below opens the database afresh.
        sesion.iFicheroRed.release();
        datos.Conexion().close();
        ASSERT_TRUE(acceso.vuelve());
        SqliteDatabase despues;
        ASSERT_FALSE(despues.open(ruta, SqliteDatabase::Mode::ExistingReadOnly));
        EXPECT_EQ(DbSnapshot::everything(despues), filas);
        // Neither the mark's file nor the copy's folder may appear: the exit must not have left a
        // half-begun step on the drive.
        EXPECT_FALSE(QFileInfo::exists(QDir(carpeta).filePath(Presence::markFileName())));
        EXPECT_FALSE(QFileInfo::exists(QDir(carpeta).filePath(QStringLiteral("CopiaBD"))));
    }
}

// ---- auxiliary databases

namespace {
// Makes an auxiliary database with a single table and returns its path. The table's name is what
// the format check can tell campaigns apart by. The connection closes on return, so the file is
// free for the code under test.
QString baseAuxiliar(TestDb& t, const QString& nombre, const QString& tabla)
{
    const QString ruta = t.emptyFile(nombre);
    SqliteDatabase db;
    EXPECT_FALSE(db.open(ruta, SqliteDatabase::Mode::Create));
    EXPECT_FALSE(db.exec(QStringLiteral("CREATE TABLE ") + tabla + QStringLiteral(" (x TEXT)")));
    return ruta;
}
}  // namespace

TEST(BasesAuxiliaresTest, SigpacForTheApplicantWindowAndTheChecks)
{
    TestDb t;
    FakePrompter p;
    std::unique_ptr<cClaseDatosDAO> d;
    using Funciones::Apertura;

    // No path set up means that the user does not use this database, so it answers Sin without a
    // message.
    EXPECT_EQ(Funciones::AbreSigpac(QString(), p, d), Apertura::Sin);
    EXPECT_TRUE(p.log.isEmpty());

    const QString buena = baseAuxiliar(t, QStringLiteral("SIGPAC13.MDB"), QStringLiteral("SIGPAC2013"));
    EXPECT_EQ(Funciones::AbreSigpac(buena, p, d), Apertura::Abierta);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(p.log.isEmpty());

    const QString falta = QDir(t.folder()).filePath(QStringLiteral("otra/SIGPAC13.MDB"));
    p.answers = {Answer::Ok};
    EXPECT_EQ(Funciones::AbreSigpac(falta, p, d), Apertura::Sin);
    // The pointer held the good database from the step before. After a failure it must be null, or
    // a caller would go on reading the earlier file.
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(p.texts(),
              (QStringList{QStringLiteral("No se encontró la base de datos ") + QDir::toNativeSeparators(falta),
                           QStringLiteral("No se podrán usar los datos de SIGPAC")}));

    const QString otra = baseAuxiliar(t, QStringLiteral("sigpac12.mdb"), QStringLiteral("SigPac2012"));
    p.log.clear();
    // The warning can be answered: Ok goes on without the data and gives Sin, Cancel gives
    // Cancelar.
    p.answers = {Answer::Cancel};
    EXPECT_EQ(Funciones::AbreSigpac(otra, p, d), Apertura::Cancelar);
    EXPECT_EQ(p.texts(), (QStringList{QStringLiteral("El fichero de SIGPAC no tiene el formato adecuado"),
                                      QStringLiteral("No se podrán usar los datos de SIGPAC")}));
    // The look-ups do not check the format.
    p.log.clear();
    // The same 2012 file that was just refused opens here in silence.
    EXPECT_TRUE(Funciones::AbreSigpacConsulta(otra, p, d));
    EXPECT_TRUE(p.log.isEmpty());
}

TEST(BasesAuxiliaresTest, SigpacLookUpsAndAvailability)
{
    TestDb t;
    FakePrompter p;
    std::unique_ptr<cClaseDatosDAO> d;
    // Unlike in the applicant window, an empty path is told here: the user has asked for a look-up
    // that cannot be done.
    EXPECT_FALSE(Funciones::AbreSigpacConsulta(QString(), p, d));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Los datos del CD-ROM del SIGPAC no están disponibles.\r\n"
                                                    "Asegúrese de que ha indicado la localización de los mismos")});
    p.log.clear();
    const QString falta = QDir(t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
    EXPECT_FALSE(Funciones::AbreSigpacConsulta(falta, p, d));
    // Two messages, the missing file and then what it means. The second differs from the one for
    // an empty path: there the location was not given, here it is wrong.
    EXPECT_EQ(p.texts(),
              (QStringList{QStringLiteral("No se encontró la base de datos ") + QDir::toNativeSeparators(falta),
                           QStringLiteral("Los datos del CD-ROM del SIGPAC no están disponibles.\r\n"
                                          "Asegúrese de que la localización de los mismos sea la correcta")}));

    // Available: the campaign's file name in any letter case, and the file there.
    EXPECT_FALSE(Funciones::SigpacDisponible(falta));
    baseAuxiliar(t, QStringLiteral("sigpac13.mdb"), QStringLiteral("SigPac2013"));
    EXPECT_TRUE(Funciones::SigpacDisponible(QDir(t.folder()).filePath(QStringLiteral("sigpac13.mdb"))));
    // The path says SIGPAC13.MDB while the file on disk is sigpac13.mdb. The same call was false
    // before the file was made, so the name alone is not enough.
    EXPECT_TRUE(Funciones::SigpacDisponible(falta));
    baseAuxiliar(t, QStringLiteral("SIGPAC12.MDB"), QStringLiteral("SigPac2012"));
    // The file exists, but its name belongs to the 2012 campaign, so it does not count as
    // available.
    EXPECT_FALSE(Funciones::SigpacDisponible(QDir(t.folder()).filePath(QStringLiteral("SIGPAC12.MDB"))));
    EXPECT_FALSE(Funciones::SigpacDisponible(QString()));
}

TEST(BasesAuxiliaresTest, PreviousCampaignAndSugarBeetAndAJetFile)
{
    TestDb t;
    FakePrompter p;
    std::unique_ptr<cClaseDatosDAO> d;
    using Funciones::Apertura;
    EXPECT_EQ(Funciones::AbreDatosAnteriores(QString(), p, d), Apertura::Sin);
    EXPECT_EQ(Funciones::AbreRemolacha(QString(), p, d), Apertura::Sin);
    EXPECT_TRUE(p.log.isEmpty());

    const QString carpeta = QDir(t.folder()).filePath(QStringLiteral("anteriores"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    p.answers = {Answer::Cancel};
    // This takes a folder and adds the file name itself. The folder exists and is empty, so what
    // fails is the file inside it.
    EXPECT_EQ(Funciones::AbreDatosAnteriores(carpeta, p, d), Apertura::Cancelar);
    EXPECT_EQ(p.texts(),
              (QStringList{QStringLiteral("No se puede abrir el fichero ") +
                               QDir::toNativeSeparators(QDir(carpeta).filePath(QStringLiteral("DatosAnteriores.mdb"))),
                           QStringLiteral("No se podrán recuperar los datos de PAC2012")}));

    p.log.clear();
    p.answers = {Answer::Ok};
    EXPECT_EQ(Funciones::AbreRemolacha(carpeta, p, d), Apertura::Sin);
    EXPECT_EQ(p.texts(),
              (QStringList{QStringLiteral("No se encontró la base de datos ") +
                               QDir::toNativeSeparators(QDir(carpeta).filePath(QStringLiteral("DatosRemAzu.mdb"))),
                           QStringLiteral("No se podrán recuperar los datos de la campaña 2012 de las solicitudes "
                                          "complementarias de Remolacha Azucarera.2013")}));

    // A file the agency left in the old format is named and the user told in which form to supply it.
    QFile jet(QDir(carpeta).filePath(QStringLiteral("datosremazu.mdb")));
    ASSERT_TRUE(jet.open(QIODevice::WriteOnly));
    // The length 20 must be given because the text starts with a zero byte, at which a plain C
    // string would end: 4 bytes, the 15 of "Standard Jet DB" and a closing zero. The zeros after
    // it make the file 2020 bytes long.
    jet.write(QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(2000, '\0'));
    jet.close();
    p.log.clear();
    p.answers = {Answer::Ok};
    EXPECT_EQ(Funciones::AbreRemolacha(carpeta, p, d), Apertura::Sin);
    // The first message names the format needed and the second what the user goes without, as for
    // a missing file.
    ASSERT_EQ(p.log.size(), 2);
    EXPECT_TRUE(p.log[0].text.contains(QStringLiteral("debe suministrarse en formato SQLite")));

    baseAuxiliar(t, QStringLiteral("anteriores/DatosAnteriores.mdb"), QStringLiteral("CAP12_SOLIC"));
    p.log.clear();
    // The same folder that gave Cancelar above now opens without a message, since the file is
    // there with a table of the earlier campaign.
    EXPECT_EQ(Funciones::AbreDatosAnteriores(carpeta, p, d), Apertura::Abierta);
    EXPECT_NE(d, nullptr);
    EXPECT_TRUE(p.log.isEmpty());
}

TEST(MenuPrincipalTest, ContextFromStartUpsValues)
{
    // These are globals of the whole process. The context copies their values when DesdeGlobales
    // is called, so they are set before it.
    Funciones::sCodigoEntidad = QStringLiteral("203980012");
    Funciones::sNombreEntidad = QStringLiteral("COOPERATIVA");
    Funciones::bEntidadColaboradora = true;
    Funciones::bDepuracion = true;
    const Principal::Contexto c = Principal::DesdeGlobales();
    EXPECT_EQ(c.sCodigoEntidad, QStringLiteral("203980012"));
    EXPECT_EQ(c.sNombreEntidad, QStringLiteral("COOPERATIVA"));
    EXPECT_TRUE(c.bEntidadColaboradora);
    EXPECT_FALSE(c.bEntidadRestringida);
    EXPECT_TRUE(c.bDepuracion);
    // The context points to the one global session and does not own it. The data object is not
    // among the globals, so it stays null until somebody sets it.
    EXPECT_EQ(c.sesion, &Sesion);
    EXPECT_EQ(c.datos, nullptr);
    // Put back to empty and false so that tests run later do not start as this entity.
    Funciones::sCodigoEntidad.clear();
    Funciones::sNombreEntidad.clear();
    Funciones::bEntidadColaboradora = false;
    Funciones::bDepuracion = false;
}
