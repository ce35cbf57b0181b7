#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <vector>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include "admin/copia_seguridad.h"
#include "admin/admin_fixture.h"
#include "shell/text/archivo_zip.h"
#include "shell/db_snapshot.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_sesion.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/schema.h"
#include "shell/session/logon.h"
#include "shell/session/registro_error.h"
#include "shell/session/puesto_captura.h"
#include "shell/upgrade/funciones_actualizar.h"
#include "shell/upgrade/definiciones_programa.h"
#include "shell/upgrade/juicio_copia.h"
#include "shell/upgrade/paginas_fichero.h"
#include "shell/upgrade/funciones_mantenimiento.h"
#include "shell/session/funciones_globales.h"
#include "shell/text/paths.h"
#include "shell/text/spanish_text.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"
#include "support/bases_anteriores.h"
#include "support/copias_hostiles.h"
#include "support/memoria_proceso.h"
#include "support/unidad_perdida.h"
#include "support/unidad_prueba.h"

using namespace CopiaSeguridad;

namespace {

// Progress that lets a test act while the run is under way.
class AvanceVigilado : public ProgressSink {
public:
    std::function<void(int)> alAvanzar;
    std::function<void(const QString&)> alNombrar;
    bool cancelar = false;
    void setRange(int, int) override {}
    void setValue(int v) override
    {
        if (alAvanzar) alAvanzar(v);
    }
    void setText(const QString& texto) override
    {
        if (alNombrar) alNombrar(texto);
    }
    bool cancelled() const override { return cancelar; }
};

QStringList volcado(const QString& ruta)
{
    SqliteDatabase db;
    if (db.open(ruta, SqliteDatabase::Mode::ExistingReadOnly)) return {QStringLiteral("<no abre>")};
    return DbSnapshot::everything(db);
}

// The file's views, "name|statement" by name.
QStringList vistas(const QString& ruta)
{
    SqliteDatabase db;
    if (db.open(ruta, SqliteDatabase::Mode::ExistingReadOnly)) return {QStringLiteral("<no abre>")};
    return DbSnapshot::rows(db,
                            QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view' ORDER BY name"));
}

// The file's tables, "name|statement" by name.
QStringList tablas(const QString& ruta)
{
    SqliteDatabase db;
    if (db.open(ruta, SqliteDatabase::Mode::ExistingReadOnly)) return {QStringLiteral("<no abre>")};
    return DbSnapshot::rows(db,
                            QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name"));
}

QByteArray huella(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString integridad(const QString& ruta)
{
    SqliteDatabase db;
    if (db.open(ruta)) return QStringLiteral("<no abre>");
    return db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

QStringList miembros(const QString& zipPath)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
    if (!za) return {QStringLiteral("<no abre>")};
    QStringList out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) out << QString::fromUtf8(zip_get_name(za, i, 0));
    zip_discard(za);
    return out;
}

// An archive holding the given members (name, bytes).
void escribeZip(const QString& ruta, const QList<QPair<QString, QByteArray>>& contenido)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(za);
    static QList<QByteArray> guardados;  // the library reads them when closing
    for (const auto& [nombre, bytes] : contenido) {
        guardados << bytes;
        zip_source_t* s = zip_source_buffer(za, guardados.last().constData(), guardados.last().size(), 0);
        ASSERT_GE(zip_file_add(za, nombre.toUtf8().constData(), s, 0), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

QByteArray leeFichero(const QString& ruta)
{
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return f.readAll();
}

// The member's size as the archive's local header and central directory declare it, overwritten in both (an archive
// written by escribeZip: one member, no data descriptor).
void declaraTamano(const QString& ruta, quint32 tamano)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray bytes = f.readAll();
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02"));
    ASSERT_TRUE(bytes.startsWith("PK\x03\x04") && central > 0);
    QByteArray valor;
    for (int i = 0; i < 4; ++i) valor += char((tamano >> (8 * i)) & 0xFF);
    for (const qint64 posicion : {qint64(22), qint64(central) + 24})
        ASSERT_TRUE(f.seek(posicion) && f.write(valor) == 4);
}

// Names a clerk may give the copies he keeps beside the database or its backup: none is the backup's to remove or
// replace. An older archive kept by date, day or month, whatever its letters; what the release before left of a cut
// backup, which no mark told from those; a name with the program's mark that is not one it gives; and the working
// copies earlier releases took, under names a clerk gives too.
const QStringList kCopiasDelOficinista = {
    QStringLiteral("surcano.zip.181226"),
    QStringLiteral("surcano.zip.martes"),
    QStringLiteral("surcano.zip.agosto"),
    QStringLiteral("surcano.zip.Lunes1"),
    QStringLiteral("surcano.zip.k3x9q2"),
    QStringLiteral("surcano.zip.antigua"),
    QStringLiteral("surcano.zip.abc12"),
    QStringLiteral("surcano.zip.abc1234"),
    QStringLiteral("surcano.zip.bak"),
    QStringLiteral("surcano.zip.2013"),
    QStringLiteral("surcano.zip.~181226"),
    // The program's mark with other than its six letters or digits after it: one kept by hand, or by another tool.
    QStringLiteral("surcano.zip.~surcano-k3x9q"),
    QStringLiteral("surcano.zip.~surcano-k3x9q2a"),
    QStringLiteral("surcano.zip.~surcano-k3x9q2.bak"),
    QStringLiteral("surcano-copia-181226.db3"),
    QStringLiteral("surcano-copia-de-marzo.db3"),
    QStringLiteral("surcano-copia-2013.db3"),
    QStringLiteral("surcano-copia-AbC123.db3-journal"),
    QStringLiteral("surcano-copia-AbC1234.db3.nueva"),
    QStringLiteral("surcano-copia-XyZ789.db3.viejo"),
};

// Each of the clerk's copies written into the folder, holding its own name.
void escribeCopiasDelOficinista(const QString& carpeta)
{
    for (const QString& f : kCopiasDelOficinista) {
        QFile copia(QDir(carpeta).filePath(f));
        ASSERT_TRUE(copia.open(QIODevice::WriteOnly) && copia.write(f.toUtf8()) == f.toUtf8().size());
    }
}

// Each of them still in the folder as written.
void quedanCopiasDelOficinista(const QString& carpeta)
{
    for (const QString& f : kCopiasDelOficinista) {
        QFile copia(QDir(carpeta).filePath(f));
        EXPECT_TRUE(copia.open(QIODevice::ReadOnly) && copia.readAll() == f.toUtf8()) << f.toStdString();
    }
}

// SQLite's memory that a restore may take beyond what it held before: an ordinary one takes a few megabytes.
constexpr sqlite3_int64 kMemoriaDeUnaRestauracion = 32 * 1024 * 1024;
// The process's, whatever holds it: an ordinary restore takes some 20 MB more than it held, most of them the
// template the tables are compared with, made once.
constexpr qint64 kMemoriaProcesoDeUnaRestauracion = 48 * 1024 * 1024;

class CopiaTest : public Oficina {
protected:
    void SetUp() override
    {
        Oficina::SetUp();
        for (int i = 0; i < 40; ++i)
            t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, Usuario) VALUES "
                                  "(?, ?, 'Íñigo', ?, '0001')"),
                   {i + 1, QStringLiteral("%1X").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("Peña %1").arg(i)});
        t.db().close();
        bd.CierraBD = [this] {
            ++cierres;
            datos->Conexion(SqliteDatabase());
        };
        bd.AjustaBD = [this] { return Funciones::AjustaBD(*datos); };
        ASSERT_TRUE(Funciones::EstaSoloEnRed(*datos, sesion, prompter, false));
        ASSERT_TRUE(QDir(t.folder()).mkdir(QStringLiteral("copias")));
        destino = QDir(t.folder()).filePath(QStringLiteral("copias"));
    }

    QString zip() const { return QDir(destino).filePath(kFicheroZip); }

    // A copy of the database changed as told, packed as a backup's archive; the copy stays beside the live one.
    QString empaquetaCambiada(const QString& original, const std::function<void(SqliteDatabase&)>& cambia,
                              const QString& archivo)
    {
        const QString cambiada = QDir(t.folder()).filePath(QStringLiteral("cambiada.db3"));
        QFile::remove(cambiada);
        EXPECT_TRUE(QFile::copy(original, cambiada));
        {
            SqliteDatabase db;
            EXPECT_FALSE(db.open(cambiada));
            cambia(db);
        }
        escribeZip(archivo, {{kMiembro, leeFichero(cambiada)}});
        return cambiada;
    }

    // A copy of the live database with the office's row of this release, beside it.
    QString oficinaDeEstaVersion()
    {
        const QString original = QDir(t.folder()).filePath(QStringLiteral("original.db3"));
        EXPECT_TRUE(QFile::copy(t.path(), original));
        SqliteDatabase db;
        EXPECT_FALSE(db.open(original));
        EXPECT_FALSE(
            db.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTVERSION) VALUES (1, '203100001', ?)"),
                    QVariantList{QString::number(Funciones::iVersionPrograma())}));
        return original;
    }

    void cambiaBaseDatos()
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path()));
        ASSERT_FALSE(db.exec(QStringLiteral("DELETE FROM D00SOL WHERE Id > 10")));
        ASSERT_FALSE(db.exec(QStringLiteral("UPDATE M00USU SET FUSUNOMBRE = 'CAMBIADO'")));
    }

    Funciones::ProcedimientosBD bd;
    int cierres = 0;
    QString destino;
    AvanceVigilado avance;
};

TEST_F(CopiaTest, BackupThenRestoreRoundTripsEveryRowUnderTheExclusiveMark)
{
    const QStringList antes = volcado(t.path());
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    EXPECT_EQ(cierres, 1);
    EXPECT_TRUE(sesion.rsMarcaExclusiva.isHeld());
    EXPECT_EQ(prompter.texts(), QStringList{kCopiaHecha});
    EXPECT_EQ(miembros(zip()), QStringList{kMiembro});

    cambiaBaseDatos();
    ASSERT_NE(volcado(t.path()), antes);
    prompter.log.clear();
    prompter.inputs = {kPreguntaCorrecto};
    prompter.answers = {Answer::Yes};
    EXPECT_EQ(Restaurar(sesion, bd, false, zip(), t.folder(), prompter, avance), Restauracion::Hecha);
    EXPECT_EQ(prompter.texts(),
              (QStringList{TextoConfirmacion(), kPreguntaRestaurar, kRestauracionHecha, kEntreDeNuevo}));
    EXPECT_EQ(volcado(t.path()), antes);
    EXPECT_TRUE(sesion.rsMarcaExclusiva.isHeld());
    EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(kFicheroExtraido)));
    EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(kFicheroReemplazado)));
}

// The tests on a small drive, in a suite of their own: ctest shows it skipped where none can be mounted.
using CopiaEnUnidad = CopiaTest;

// A backup needs room only where it writes: the database's own drive full or read-only, the backup is made all the
// same. A target
// that is full, read-only or not there is told by its class after the packing's code, nothing of the run is left
// there, and the session goes on with its database open: no new log-on, which a read-only folder would refuse.
TEST_F(CopiaEnUnidad, ABackupNeedsRoomOnlyWhereItWritesAndOneThatFailsKeepsTheSession)
{
    const QStringList antes = volcado(t.path());
    for (const bool llena : {true, false}) {
        SCOPED_TRACE(llena ? "base de datos en una unidad llena" : "base de datos en una unidad de solo lectura");
        UnidadPequena unidad;
        if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
        const QString enUnidad = QDir(unidad.carpeta()).filePath(kMiembro);
        ASSERT_TRUE(QFile::copy(t.path(), enUnidad));
        if (llena) {
            unidad.llena();
        } else {
            ASSERT_TRUE(unidad.soloLectura(true));
        }
        prompter.log.clear();
        ASSERT_TRUE(HacerCopia(sesion, bd, enUnidad, destino, prompter, avance))
            << prompter.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(prompter.texts(), QStringList{kCopiaHecha});
        const QString extraida = QDir(t.folder()).filePath(QStringLiteral("extraida.db3"));
        ASSERT_FALSE(Descomprime(zip(), extraida, avance));
        EXPECT_EQ(volcado(extraida), antes);
        EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList{kFicheroZip});
        datos = conecta(prompter);
    }
    using K = SystemError::Kind;
    enum class Destino { Lleno, SoloLectura, NoEsta };
    const struct {
        const char* caso;
        Destino destino;
        int codigo;
        K clase;
    } casos[] = {
        {"lleno", Destino::Lleno, 14, K::Full},
        {"solo lectura", Destino::SoloLectura, 10, K::ReadOnly},
        {"no está", Destino::NoEsta, 15, K::Gone},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        UnidadPequena unidad;
        if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
        const QString carpeta = QDir(unidad.carpeta()).filePath(QStringLiteral("copias"));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        if (c.destino == Destino::Lleno) unidad.llena();
        if (c.destino == Destino::SoloLectura) {
            ASSERT_TRUE(unidad.soloLectura(true));
        }
        if (c.destino == Destino::NoEsta) {
            ASSERT_TRUE(QDir(carpeta).removeRecursively());
        }
        cierres = 0;
        prompter.log.clear();

        EXPECT_FALSE(HacerCopia(sesion, bd, t.path(), carpeta, prompter, avance));

        ASSERT_EQ(prompter.texts().size(), 1);
        const QString dicho = prompter.texts().first();
        const QString inicio = QStringLiteral("Error %1 al comprimir. ").arg(c.codigo) +
                               SystemError::sentence(c.clase, carpeta) +
                               (c.destino == Destino::NoEsta ? QString() : QStringLiteral(" ("));
        EXPECT_TRUE(dicho.startsWith(inicio)) << dicho.toStdString();
        EXPECT_EQ(cierres, 0);
        EXPECT_TRUE(datos->Conexion().isOpen());
        EXPECT_TRUE(sesion.rsMarcaExclusiva.isHeld());
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(volcado(t.path()), antes);
    }
}

// An unpacking whose folder takes no file, or has no room for it, is told by the folder's class after its code.
TEST_F(CopiaEnUnidad, AnUnpackingThatCannotWriteItsFileIsToldByTheClassOfItsFolder)
{
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    using K = SystemError::Kind;
    for (const bool soloLectura : {true, false}) {
        SCOPED_TRACE(soloLectura ? "solo lectura" : "lleno");
        UnidadPequena unidad;
        if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
        if (soloLectura) {
            ASSERT_TRUE(unidad.soloLectura(true));
        } else {
            unidad.llena();
        }
        const Error e = Descomprime(zip(), QDir(unidad.carpeta()).filePath(kFicheroExtraido), avance);
        const int codigo = soloLectura ? 28 : kUnzipDiscoLleno;
        EXPECT_EQ(e.number, codigo);
        EXPECT_EQ(e.description.toStdString(),
                  (QStringLiteral("Error %1 al descomprimir. ").arg(codigo) +
                   SystemError::sentence(soloLectura ? K::ReadOnly : K::Full, unidad.carpeta()) + QStringLiteral(" (") +
                   (soloLectura ? QString::fromLocal8Bit(std::strerror(EROFS)) : QStringLiteral("Disco lleno")) +
                   QLatin1Char(')'))
                      .toStdString());
        EXPECT_FALSE(QFile::exists(QDir(unidad.carpeta()).filePath(kFicheroExtraido)));
    }
}

TEST_F(CopiaTest, RestoreStartsOnlyWithTheExactWordAndTheYes)
{
    ASSERT_FALSE(Comprime(t.path(), destino, avance));
    const QByteArray viva = huella(t.path());
    const struct {
        std::optional<QString> palabra;
        Answer respuesta;
    } casos[] = {{QStringLiteral("correcto"), Answer::Yes},
                 {QStringLiteral("CORRECTO"), Answer::Yes},
                 {QStringLiteral("*CORRECTO*"), Answer::Yes},
                 {std::nullopt, Answer::Yes},
                 {kPreguntaCorrecto, Answer::No}};
    for (const auto& c : casos) {
        prompter.inputs = {c.palabra};
        prompter.answers = {c.respuesta};
        EXPECT_EQ(Restaurar(sesion, bd, false, zip(), t.folder(), prompter, avance), Restauracion::NoIniciada);
        EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(kFicheroExtraido)));
    }
    EXPECT_EQ(cierres, 0);
    EXPECT_EQ(huella(t.path()), viva);
}

TEST_F(CopiaTest, DamagedOrForeignArchiveIsRefusedBeforeAnythingChanges)
{
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    const QByteArray buena = leeFichero(zip());
    QByteArray danada = leeFichero(t.path());
    // Pages in the middle of the file overwritten: it still opens, but its structure is broken.
    for (int i = 8192; i < danada.size() - 4096; i += 1024) danada[i + 100] = char(0x5A);
    SqliteDatabase vacia;
    const QString ajena = t.emptyFile(QStringLiteral("ajena.db3"));
    ASSERT_FALSE(vacia.open(ajena, SqliteDatabase::Mode::Create));
    ASSERT_FALSE(vacia.exec(QStringLiteral("CREATE TABLE OTRA (x)")));
    vacia.close();
    // The database with its list of objects damaged as told.
    const auto listaDanada = [&](const std::function<void(const QString&)>& dana) {
        const QString copia = QDir(t.folder()).filePath(QStringLiteral("lista.db3"));
        QFile::remove(copia);
        EXPECT_TRUE(QFile::copy(t.path(), copia));
        dana(copia);
        return leeFichero(copia);
    };

    const QString archivo = QDir(destino).filePath(QStringLiteral("prueba.zip"));
    const struct {
        const char* caso;
        std::function<void()> prepara;
        QString mensaje;
    } casos[] = {
        {"sin archivo", [&] { QFile::remove(archivo); },
         MensajeNoRestaurada(
             QStringLiteral("Error 9 al descomprimir. No se encuentra ") + archivo +
             QStringLiteral(": compruebe su nombre y la carpeta en que está, y vuelva a intentarlo. (") +
             QString::fromLocal8Bit(std::strerror(ENOENT)) + QLatin1Char(')'))},
        {"no es zip",
         [&] {
             QFile f(archivo);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(5000, 'x'));
         },
         MensajeNoRestaurada(MensajeErrorUnzip(3))},
        {"zip cortado",
         [&] {
             QFile f(archivo);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(buena.left(buena.size() / 2));
         },
         MensajeNoRestaurada(MensajeErrorUnzip(3))},
        {"sin miembro",
         [&] {
             escribeZip(archivo, {{QStringLiteral("otro.txt"), QByteArray("hola")}});
         },
         MensajeNoRestaurada(MensajeErrorUnzip(11))},
        {"miembro de texto",
         [&] {
             escribeZip(archivo, {{QStringLiteral("SURCANO.DB3"), QByteArray(9000, 'a')}});
         },
         kCopiaNoValida},
        // Its table is left out: what is left lacks the program's.
        {"base ajena",
         [&] {
             escribeZip(archivo, {{kMiembro, leeFichero(ajena)}});
         },
         MensajeNoRestaurada(MensajeTablasDistintas(QStringLiteral("falta la tabla M00USU")))},
        {"base dañada",
         [&] {
             escribeZip(archivo, {{kMiembro, danada}});
         },
         kCopiaNoValida},
        // Its list of objects, where the count of its objects finds it.
        {"lista con una hoja de 20 filas de más",
         [&] {
             escribeZip(archivo,
                        {{kMiembro, listaDanada([](const QString& r) { CopiasHostiles::hojaConFilasDeMas(r, 20); })}});
         },
         kCopiaNoValida},
    };
    const QByteArray viva = huella(t.path());
    for (const auto& c : casos) {
        c.prepara();
        prompter.log.clear();
        prompter.inputs = {kPreguntaCorrecto};
        EXPECT_EQ(Restaurar(sesion, bd, true, archivo, t.folder(), prompter, avance), Restauracion::Rechazada)
            << c.caso;
        // Refused before the clerk is asked to give up anything.
        EXPECT_EQ(prompter.texts(), QStringList{c.mensaje}) << c.caso;
        EXPECT_TRUE(prompter.texts().value(0).endsWith(QStringLiteral("No se ha restaurado nada."))) << c.caso;
        EXPECT_EQ(huella(t.path()), viva) << c.caso;
        EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(kFicheroExtraido))) << c.caso;
    }
    EXPECT_EQ(MensajeNoRestaurada(MensajeErrorUnzip(11)),
              QStringLiteral("Error al descomprimir: No hay ficheros para comprobar, extraer, etc. (11)\nNo se ha "
                             "restaurado nada."));
}

// Given the backup's folder, or an archive that fails before the database would be replaced, the restore is refused
// with the program still connected to its database, which is untouched: nothing to log on to again.
TEST_F(CopiaTest, AFolderOrAnArchiveThatFailsLeavesTheDatabaseConnected)
{
    ASSERT_FALSE(Comprime(t.path(), destino, avance));
    const QString archivo = QDir(t.folder()).filePath(QStringLiteral("prueba.zip"));
    const auto escribe = [&](const QByteArray& bytes) {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const QString carpeta = QStringLiteral(
        "Indique el fichero surcano.zip de la copia de seguridad, no su carpeta.\nNo se ha restaurado nada.");
    const struct {
        const char* caso;
        QString ruta;
        std::function<void()> prepara;
        QStringList mensajes;
    } casos[] = {
        {"carpeta de la copia", destino, [] {}, {carpeta}},
        {"carpeta con barra final", destino + QLatin1Char('/'), [] {}, {carpeta}},
        {"no es zip", archivo, [&] { escribe(QByteArray(5000, 'x')); }, {MensajeNoRestaurada(MensajeErrorUnzip(3))}},
        {"base que no es del programa",
         archivo,
         [&] {
             escribeZip(archivo, {{kMiembro, QByteArray(9000, 'a')}});
         },
         {kCopiaNoValida}},
    };
    const QByteArray viva = huella(t.path());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.prepara();
        prompter.log.clear();
        prompter.inputs = {kPreguntaCorrecto};
        prompter.answers = {Answer::Yes};
        EXPECT_EQ(Restaurar(sesion, bd, false, c.ruta, t.folder(), prompter, avance), Restauracion::Rechazada);
        EXPECT_EQ(prompter.texts(), c.mensajes);
        EXPECT_EQ(cierres, 0);
        EXPECT_TRUE(sesion.rsMarcaExclusiva.isHeld());
        Error e;
        EXPECT_EQ(datos->LeerLista(QStringLiteral("SELECT count(*) FROM D00SOL"), e).value(0, 0).toInt(), 40);
        EXPECT_FALSE(e);
        EXPECT_EQ(huella(t.path()), viva);
        EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(kFicheroExtraido)));
    }
    // The sound archive in that folder restores.
    prompter.inputs = {kPreguntaCorrecto};
    prompter.answers = {Answer::Yes};
    EXPECT_EQ(Restaurar(sesion, bd, false, zip(), t.folder(), prompter, avance), Restauracion::Hecha);
    EXPECT_EQ(cierres, 1);
}

// A database of a later release, or holding under a name the program gives an object not as the program makes it,
// is refused before the clerk is asked anything; one of an earlier release or level is restored.
TEST_F(CopiaTest, ADatabaseOfANewerProgramOrWithAnObjectOfTheProgramsMadeOtherwiseIsRefused)
{
    t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTVERSION) VALUES (1, '203100001', '1450')"));
    // A copy of the live database changed, packed as a backup.
    const QString archivo = QDir(destino).filePath(QStringLiteral("prueba.zip"));
    auto copiaCambiada = [&](const QStringList& sentencias) {
        const QString ruta = QDir(t.folder()).filePath(QStringLiteral("cambiada.db3"));
        QFile::remove(ruta);
        ASSERT_TRUE(QFile::copy(t.path(), ruta));
        {
            SqliteDatabase db;
            ASSERT_FALSE(db.open(ruta));
            for (const QString& s : sentencias) ASSERT_FALSE(db.exec(s)) << s.toStdString();
        }
        escribeZip(archivo, {{kMiembro, leeFichero(ruta)}});
    };
    const QString nivel = QString::number(Funciones::NivelPropioPrograma() + 1);
    const auto objeto = [](const QString& diferencia) {
        return MensajeNoRestaurada(MensajeObjetosDistintos(diferencia));
    };
    const struct {
        const char* caso;
        QStringList sentencias;
        bool restaurada;
        QString mensaje = kCopiaNoValida;  // of a refusal
    } casos[] = {
        {"versión más moderna", {QStringLiteral("UPDATE M00ENT SET FENTVERSION = '1451'")}, false},
        {"nivel más moderno", {QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = ") + nivel}, false},
        {"índice del programa cambiado",
         {QStringLiteral("DROP INDEX M00VAR_Id"), QStringLiteral("CREATE INDEX M00VAR_Id ON M00VAR (FVARNOMBRE)")},
         false,
         objeto(QStringLiteral("el índice M00VAR_Id no está definido como lo define el programa"))},
        {"tabla que es vista",
         {QStringLiteral("DROP TABLE D00PAG"), QStringLiteral("CREATE VIEW D00PAG AS SELECT * FROM D00PAC")},
         false,
         objeto(QStringLiteral("D00PAG es una vista"))},
        // Its rows would be its module's code working over the file's data; it is told by its kind, with or without
        // the tables the module keeps its data in, however its text is spelt.
        {"tabla virtual",
         {QStringLiteral("DROP TABLE M00NIV"), QStringLiteral("CREATE VIRTUAL TABLE M00NIV USING fts4(FNIVNIVEL)")},
         false,
         objeto(QStringLiteral("M00NIV es una tabla virtual"))},
        {"tabla virtual sin las suyas",
         {QStringLiteral("DROP TABLE M00NIV"), QStringLiteral("PRAGMA writable_schema = ON"),
          QStringLiteral("INSERT INTO sqlite_master VALUES ('table', 'M00NIV', 'M00NIV', 0, 'CREATE /* de otro modo */ "
                         "VIRTUAL TABLE M00NIV USING fts4(FNIVNIVEL)')")},
         false,
         objeto(QStringLiteral("M00NIV es una tabla virtual"))},
        // An index is the program's by its whole definition, its name read whole: made unique or partial, one of its
        // names would refuse or hide the office's rows.
        {"índice del programa hecho único",
         {QStringLiteral("DROP INDEX D00NOT_CifNif"),
          QStringLiteral("CREATE UNIQUE INDEX D00NOT_CifNif ON D00NOT (FNOTCIFNIF)")},
         false,
         objeto(QStringLiteral("el índice D00NOT_CifNif no está definido como lo define el programa"))},
        {"índice del programa hecho parcial",
         {QStringLiteral("DROP INDEX D00NOT_CifNif"),
          QStringLiteral("CREATE INDEX D00NOT_CifNif ON D00NOT (FNOTCIFNIF) WHERE FNOTCIFNIF > 'M'")},
         false,
         objeto(QStringLiteral("el índice D00NOT_CifNif no está definido como lo define el programa"))},
        {"índice del programa sobre una expresión",
         {QStringLiteral("DROP INDEX D00NOT_CifNif"),
          QStringLiteral("CREATE INDEX D00NOT_CifNif ON D00NOT (upper(FNOTCIFNIF))")},
         false,
         objeto(QStringLiteral("el índice D00NOT_CifNif no está definido como lo define el programa"))},
        {"índice del programa con sus campos en otro orden",
         {QStringLiteral("DROP INDEX D00DE2_Remesa"),
          QStringLiteral("CREATE INDEX D00DE2_Remesa ON D00DE2 (FDE2REMPAC, FDE2CIFNIF)")},
         false,
         objeto(QStringLiteral("el índice D00DE2_Remesa no está definido como lo define el programa"))},
        {"índice del programa en otras letras",
         {QStringLiteral("DROP INDEX D00NOT_CifNif"),
          QStringLiteral("CREATE INDEX d00not_cifnif ON d00not (fnotcifnif)")},
         true},
        // A table where the program writes a view: the views cannot be written again.
        {"tabla con el nombre de una vista",
         {QStringLiteral("DROP VIEW \"Municipios INE\""), QStringLiteral("CREATE TABLE \"Municipios INE\" (x)")},
         false,
         QStringLiteral("La base de datos de la copia de seguridad no es como la hace el programa: la tabla Municipios "
                        "INE tiene el nombre de una vista del programa.\nNo se ha restaurado nada.")},
        {"índice con el nombre de una vista",
         {QStringLiteral("DROP VIEW \"Municipios INE\""),
          QStringLiteral("CREATE INDEX \"Municipios INE\" ON D00SOL (FSOLNOMBRE)")},
         false,
         objeto(QStringLiteral("el índice Municipios INE tiene el nombre de una vista del programa"))},
        // An older one is restored: the next start upgrades it.
        {"nivel anterior", {QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = 0")}, true},
        {"versión anterior", {QStringLiteral("UPDATE M00ENT SET FENTVERSION = '1441'")}, true},
        // Views of an earlier release, or of any text: each is written again as this release writes it.
        {"vistas cambiadas",
         {QStringLiteral("DROP VIEW \"Crotales que ya son baja0001\""),
          QStringLiteral("CREATE VIEW \"Crotales que ya son baja0001\" AS SELECT FSOLCIFNIF AS CROTAL FROM D00SOL"),
          QStringLiteral("DROP VIEW \"Municipios INE\""),
          QStringLiteral("CREATE VIEW \"Municipios INE\" AS SELECT * FROM D00SOL"),
          QStringLiteral("CREATE VIEW \"PAC para control 204 (1)0002\" AS SELECT 1")},
         true},
        {"parámetros de otro usuario", {}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (QLatin1String(c.caso) == QLatin1String("parámetros de otro usuario")) {
            SqliteDatabase db;
            ASSERT_FALSE(db.open(t.path()));
            ASSERT_FALSE(Funciones::CrearTablaParametros(db, QStringLiteral("Ana2")));
        }
        copiaCambiada(c.sentencias);
        const QByteArray viva = huella(t.path());
        prompter.log.clear();
        prompter.inputs = {kPreguntaCorrecto};
        EXPECT_EQ(Restaurar(sesion, bd, true, archivo, t.folder(), prompter, avance),
                  c.restaurada ? Restauracion::Hecha : Restauracion::Rechazada);
        const QStringList mensajes =
            c.restaurada ? QStringList{TextoConfirmacion(), kRestauracionHecha, kEntreDeNuevo} : QStringList{c.mensaje};
        EXPECT_EQ(prompter.texts(), mensajes);
        if (!c.restaurada) {
            EXPECT_EQ(huella(t.path()), viva);
        } else {
            TestDb plantilla;
            if (QLatin1String(c.caso) == QLatin1String("parámetros de otro usuario")) {
                ASSERT_FALSE(Funciones::CrearTablaParametros(plantilla.db(), QStringLiteral("Ana2")));
            }
            EXPECT_EQ(vistas(t.path()), vistas(plantilla.path()));
        }
        EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(kFicheroExtraido)));
    }
    // Views that cannot be written again are told with the database's sentence, its own words after it.
    EXPECT_EQ(
        MensajeNoRestaurada(MensajeVistasNoEscritas(
            Sqlite::toError(SQLITE_ERROR, QStringLiteral("table \"Municipios INE\" already exists")).description)),
        QStringLiteral("Las vistas de la copia de seguridad no se pueden escribir de nuevo. Se ha producido un error "
                       "en la base de datos: si se repite, avise al servicio técnico. (table \"Municipios INE\" "
                       "already exists)\nNo se ha restaurado nada."));
}

// A database of the program's whose tables were changed by hand (or by another tool), packed as a backup: each column
// must be as the program makes it at the backup's level, whatever the text that declares it. Both paths of the restore
// refuse it alike, naming the first difference, and leave the live database as it was.
TEST_F(CopiaTest, ABackupWhoseTablesAreNotAsTheProgramMakesThemIsRefusedByBothPaths)
{
    // An office of this release: its tables are compared as they stand, those of an older one once upgraded.
    const QString original = oficinaDeEstaVersion();
    const QString archivo = QDir(destino).filePath(QStringLiteral("prueba.zip"));
    // The statement that makes the table, changed as the text says.
    const auto redefine = [](SqliteDatabase& db, const QString& tabla, const QString& antes, const QString& despues) {
        ASSERT_FALSE(db.execScript(QStringLiteral("PRAGMA writable_schema = ON")));
        ASSERT_FALSE(db.exec(QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, ?, ?) WHERE name = ? AND "
                                            "instr(sql, ?) > 0"),
                             {antes, despues, tabla, antes}));
        ASSERT_EQ(db.changes(), 1) << tabla.toStdString() << ": " << antes.toStdString();
        ASSERT_FALSE(db.execScript(QStringLiteral("PRAGMA writable_schema = OFF")));
    };
    const auto ejecuta = [](SqliteDatabase& db, const QStringList& sentencias) {
        for (const QString& s : sentencias) ASSERT_FALSE(db.exec(s)) << s.toStdString();
    };
    const struct {
        const char* caso;
        std::function<void(SqliteDatabase&)> cambia;
        QString diferencia;  // empty: restored
    } casos[] = {
        {"sin Bloqueo",
         [&](SqliteDatabase& db) { ejecuta(db, {QStringLiteral("ALTER TABLE D00SOL DROP COLUMN Bloqueo")}); },
         QStringLiteral("falta el campo Bloqueo de D00SOL")},
        {"CHECK de la tabla que rehúsa el estado 2",
         [&](SqliteDatabase& db) {
             redefine(db, QStringLiteral("D00DE2"), QStringLiteral("Bloqueo TEXT DEFAULT ''"),
                      QStringLiteral("Bloqueo TEXT DEFAULT '', CHECK (FDE2ESTPAC <> 2)"));
         },
         QStringLiteral("la tabla D00DE2 tiene la restricción \"CHECK (FDE2ESTPAC <> 2)\", que el programa no le da")},
        {"CHECK de un campo",
         [&](SqliteDatabase& db) {
             redefine(db, QStringLiteral("D00SOL"), QStringLiteral("FSOLDIRECC TEXT,"),
                      QStringLiteral("FSOLDIRECC TEXT CHECK (length(FSOLDIRECC) < 60),"));
         },
         QStringLiteral("el campo FSOLDIRECC de D00SOL se define como \"TEXT CHECK (length(FSOLDIRECC) < 60)\", y el "
                        "programa lo define como \"TEXT\"")},
        {"campo añadido",
         [&](SqliteDatabase& db) { ejecuta(db, {QStringLiteral("ALTER TABLE D00SOL ADD COLUMN FSOLOTRO TEXT")}); },
         QStringLiteral("el campo FSOLOTRO de D00SOL no es del programa")},
        {"DEFAULT cambiado",
         [&](SqliteDatabase& db) {
             redefine(db, QStringLiteral("D00SOL"), QStringLiteral("Bloqueo TEXT DEFAULT ''"),
                      QStringLiteral("Bloqueo TEXT DEFAULT 'N'"));
         },
         QStringLiteral(
             "el campo Bloqueo de D00SOL se define como \"TEXT DEFAULT 'N'\", y el programa lo define como \"TEXT "
             "DEFAULT ''\"")},
        {"COLLATE añadido",
         [&](SqliteDatabase& db) {
             redefine(db, QStringLiteral("D00SOL"), QStringLiteral("FSOLDIRECC TEXT,"),
                      QStringLiteral("FSOLDIRECC TEXT COLLATE NOCASE,"));
         },
         QStringLiteral("el campo FSOLDIRECC de D00SOL se define como \"TEXT COLLATE NOCASE\", y el programa lo define "
                        "como \"TEXT\"")},
        {"tipo y NOT NULL",
         [&](SqliteDatabase& db) {
             redefine(db, QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE TEXT,"),
                      QStringLiteral("FSOLNOMBRE VARCHAR(40) NOT NULL,"));
         },
         QStringLiteral("el campo FSOLNOMBRE de D00SOL se define como \"VARCHAR(40) NOT NULL\", y el programa lo "
                        "define como \"TEXT\"")},
        {"tipo",
         [&](SqliteDatabase& db) {
             redefine(db, QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE TEXT,"),
                      QStringLiteral("FSOLNOMBRE VARCHAR(40),"));
         },
         QStringLiteral("el campo FSOLNOMBRE de D00SOL se define como \"VARCHAR(40)\", y el programa lo define como "
                        "\"TEXT\"")},
        {"NOT NULL",
         [&](SqliteDatabase& db) {
             redefine(db, QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE TEXT,"),
                      QStringLiteral("FSOLNOMBRE TEXT NOT NULL,"));
         },
         QStringLiteral("el campo FSOLNOMBRE de D00SOL se define como \"TEXT NOT NULL\", y el programa lo define "
                        "como \"TEXT\"")},
        {"clave de un campo",
         [&](SqliteDatabase& db) {
             redefine(db, QStringLiteral("D00SOL"), QStringLiteral("CREATE TABLE D00SOL (\n    Id INTEGER,"),
                      QStringLiteral("CREATE TABLE D00SOL (\n    Id INTEGER PRIMARY KEY,"));
         },
         QStringLiteral("el campo Id de D00SOL se define como \"INTEGER PRIMARY KEY\", y el programa lo define como "
                        "\"INTEGER\"")},
        // SQLite keeps an index of its own for these, which the table's definition names.
        {"clave de la tabla",
         [&](SqliteDatabase& db) {
             ejecuta(db, {QStringLiteral("DROP TABLE M00NIV"),
                          QStringLiteral("CREATE TABLE M00NIV (FNIVNIVEL INTEGER, PRIMARY KEY (FNIVNIVEL))")});
         },
         QStringLiteral("la tabla M00NIV tiene la restricción \"PRIMARY KEY (FNIVNIVEL)\", que el programa no le da")},
        {"UNIQUE de la tabla",
         [&](SqliteDatabase& db) {
             ejecuta(db,
                     {QStringLiteral("CREATE TABLE M00NIVNUEVA (FNIVNIVEL INTEGER, UNIQUE (FNIVNIVEL))"),
                      QStringLiteral("INSERT INTO M00NIVNUEVA SELECT * FROM M00NIV"),
                      QStringLiteral("DROP TABLE M00NIV"), QStringLiteral("ALTER TABLE M00NIVNUEVA RENAME TO M00NIV")});
         },
         QStringLiteral("la tabla M00NIV tiene la restricción \"UNIQUE (FNIVNIVEL)\", que el programa no le da")},
        {"campos en otro lugar",
         [&](SqliteDatabase& db) {
             redefine(db, QStringLiteral("D00PAG"), QStringLiteral("FPAGCODPRD TEXT,\n    FPAGCODVAR TEXT,"),
                      QStringLiteral("FPAGCODVAR TEXT,\n    FPAGCODPRD TEXT,"));
         },
         QStringLiteral("el campo FPAGCODPRD de D00PAG no está en su lugar")},
        {"parámetros de un usuario con un campo de más",
         [&](SqliteDatabase& db) {
             ASSERT_FALSE(Funciones::CrearTablaParametros(db, QStringLiteral("0002")));
             ejecuta(db, {QStringLiteral("ALTER TABLE TABPARAMS0002 ADD COLUMN OTRO TEXT")});
         },
         QStringLiteral("el campo OTRO de TABPARAMS0002 no es del programa")},
        // The level says what the program made: a column that an upgrade step adds is the program's at its level.
        {"sin el campo de un paso de su nivel",
         [&](SqliteDatabase& db) { ejecuta(db, {QStringLiteral("ALTER TABLE M00CTM DROP COLUMN FCTMRUTABD")}); },
         QStringLiteral("falta el campo FCTMRUTABD de M00CTM")},
        {"de un nivel anterior, sin lo que le dan los pasos siguientes",
         [&](SqliteDatabase& db) {
             ejecuta(db, {QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = 7"), QStringLiteral("DROP TABLE M00CTM"),
                          QStringLiteral("ALTER TABLE D00REM DROP COLUMN FREMESPECI")});
         },
         {}},
        // Judged from its text before the level's row is read, which would work the column out.
        {"campo calculado de la tabla del nivel",
         [&](SqliteDatabase& db) {
             redefine(db, QStringLiteral("M00NIV"), QStringLiteral("FNIVNIVEL INTEGER"),
                      QStringLiteral("FNIVX TEXT, FNIVNIVEL INTEGER AS (length(zeroblob(5000000)))"));
         },
         QStringLiteral("el campo FNIVNIVEL de M00NIV se define como \"INTEGER AS (length(zeroblob(5000000)))\", y el "
                        "programa lo define como \"INTEGER\"")},
        {"definición más larga que ninguna del programa",
         [&](SqliteDatabase& db) {
             redefine(db, QStringLiteral("D00SOL"), QStringLiteral("FSOLDIRECC TEXT,"),
                      QStringLiteral("FSOLDIRECC TEXT") + QStringLiteral(" NOT NULL").repeated(10000) +
                          QLatin1Char(','));
         },
         QStringLiteral("la tabla D00SOL no está definida como la define el programa")},
        // An older one is judged from its text first: nothing of its own is worked out by the copy the steps run on.
        {"de un nivel anterior, con un campo de más cuyo DEFAULT no es un valor",
         [&](SqliteDatabase& db) {
             ejecuta(db, {QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = 7"), QStringLiteral("DROP TABLE M00CTM")});
             redefine(db, QStringLiteral("M00NIV"), QStringLiteral("FNIVNIVEL INTEGER"),
                      QStringLiteral("FNIVNIVEL INTEGER, FNIVRELLENO BLOB DEFAULT (zeroblob(900000000))"));
         },
         QStringLiteral("el campo FNIVRELLENO de M00NIV no es del programa")},
        {"de un nivel anterior, con un CHECK de un campo",
         [&](SqliteDatabase& db) {
             ejecuta(db, {QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = 7"), QStringLiteral("DROP TABLE M00CTM")});
             redefine(db, QStringLiteral("D00SOL"), QStringLiteral("FSOLDIRECC TEXT,"),
                      QStringLiteral("FSOLDIRECC TEXT CHECK (length(FSOLDIRECC) < 60),"));
         },
         QStringLiteral("el campo FSOLDIRECC de D00SOL se define como \"TEXT CHECK (length(FSOLDIRECC) < 60)\", y el "
                        "programa lo define como \"TEXT\"")},
        // Without the office's row, the next start asks for it and runs every version step from the first.
        {"sin la fila de la entidad, con un CHECK de la tabla",
         [&](SqliteDatabase& db) {
             ejecuta(db, {QStringLiteral("DELETE FROM M00ENT")});
             redefine(db, QStringLiteral("D00DE2"), QStringLiteral("Bloqueo TEXT DEFAULT ''"),
                      QStringLiteral("Bloqueo TEXT DEFAULT '', CHECK (FDE2ESTPAC <> 2)"));
         },
         QStringLiteral("la tabla D00DE2 tiene la restricción \"CHECK (FDE2ESTPAC <> 2)\", que el programa no le da")},
        {"sin la fila de la entidad",
         [&](SqliteDatabase& db) { ejecuta(db, {QStringLiteral("DELETE FROM M00ENT")}); },
         {}},
        {"de un nivel anterior, sin un campo que ningún paso añade",
         [&](SqliteDatabase& db) {
             ejecuta(db, {QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = 7"), QStringLiteral("DROP TABLE M00CTM"),
                          QStringLiteral("ALTER TABLE D00SOL DROP COLUMN Bloqueo")});
         },
         QStringLiteral("falta el campo Bloqueo de D00SOL")},
        // What is written otherwise and defines the same.
        {"escrita de otra forma",
         [&](SqliteDatabase& db) {
             redefine(db, QStringLiteral("D00SOL"), QStringLiteral("CREATE TABLE D00SOL (\n    Id INTEGER,"),
                      QStringLiteral("CREATE TABLE \"D00SOL\" ( -- los solicitantes\n [id]   integer /* clave */ ,"));
             redefine(db, QStringLiteral("D00SOL"), QStringLiteral("Bloqueo TEXT DEFAULT ''"),
                      QStringLiteral("`BLOQUEO` text NULL default ''"));
         },
         {}},
    };
    for (const bool desdeFuera : {false, true}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.caso) + (desdeFuera ? " /RESTAURAR" : " ventana principal"));
            const QString cambiada = empaquetaCambiada(original, c.cambia, archivo);
            const QByteArray viva = huella(t.path());
            prompter.log.clear();
            prompter.inputs = {kPreguntaCorrecto};
            prompter.answers = {Answer::Yes};
            const sqlite3_int64 usada = sqlite3_memory_used();
            const sqlite3_int64 limite = sqlite3_hard_heap_limit64(-1), blando = sqlite3_soft_heap_limit64(-1);
            sqlite3_memory_highwater(1);
            EXPECT_EQ(Restaurar(sesion, bd, desdeFuera, archivo, t.folder(), prompter, avance),
                      c.diferencia.isEmpty() ? Restauracion::Hecha : Restauracion::Rechazada);
            // Within the memory of an ordinary restore, whatever the archive's text asks for, and the process's
            // limits as they were.
            EXPECT_LT(sqlite3_memory_highwater(0) - usada, kMemoriaDeUnaRestauracion);
            EXPECT_EQ(sqlite3_hard_heap_limit64(-1), limite);
            EXPECT_EQ(sqlite3_soft_heap_limit64(-1), blando);
            if (c.diferencia.isEmpty()) {
                EXPECT_EQ(prompter.texts().mid(prompter.texts().size() - 2),
                          (QStringList{kRestauracionHecha, kEntreDeNuevo}));
                EXPECT_EQ(tablas(t.path()), tablas(cambiada));
            } else {
                EXPECT_EQ(prompter.texts().last(),
                          QStringLiteral("Las tablas de la copia de seguridad no son las del programa: ") +
                              c.diferencia + QStringLiteral(".\nNo se ha restaurado nada."));
                EXPECT_EQ(huella(t.path()), viva);
            }
            EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(kFicheroExtraido)));
        }
    }
}

// An archive built to make its check hold memory or work without end: refused, naming what is not the program's, as
// soon as the list of its objects shows it, before any definition or row is read, and within the memory of an
// ordinary restore for the whole process (what SQLite holds and the strings read from the file). What no judgement
// of the text can refuse, a bound does, and the refusal names it.
TEST_F(CopiaTest, AnArchiveBuiltToHoldMemoryOrWorkIsRefusedWithinTheMemoryOfAnOrdinaryOne)
{
    ASSERT_TRUE(MemoriaProceso::reiniciaPico()) << "the process's peak memory cannot be set back here";
    const QString original = oficinaDeEstaVersion();
    const QString archivo = QDir(destino).filePath(QStringLiteral("prueba.zip"));
    const auto ejecuta = [](SqliteDatabase& db, const QStringList& sentencias) {
        for (const QString& s : sentencias) ASSERT_FALSE(db.exec(s)) << s.left(200).toStdString();
    };
    // Objects written straight into the schema, as only a file built for it would hold them.
    const auto escribeEsquema = [](SqliteDatabase& db, const QString& tipo, int cuantos, const QString& texto) {
        ASSERT_FALSE(db.execScript(QStringLiteral("PRAGMA writable_schema = ON; BEGIN")));
        for (int i = 0; i < cuantos; ++i) {
            const QString nombre = QStringLiteral("AJENO%1").arg(i);
            ASSERT_FALSE(db.exec(QStringLiteral("INSERT INTO sqlite_master VALUES (?1, ?2, ?2, 0, ?3)"),
                                 {tipo, nombre, QString(texto).replace(QStringLiteral("$N"), nombre)}));
        }
        ASSERT_FALSE(db.execScript(QStringLiteral("COMMIT; PRAGMA writable_schema = OFF")));
    };
    const auto objeto = [](const QString& diferencia) {
        return MensajeNoRestaurada(MensajeObjetosDistintos(diferencia));
    };
    const struct {
        const char* caso;
        std::function<void(SqliteDatabase&)> cambia;
        QString mensaje;  // empty: restored
        qint64 memoria = kMemoriaProcesoDeUnaRestauracion;
        QStringList dejados = {};  // left out of a restored one
    } casos[] = {
        {"tablas ajenas con un comentario de 4 MB",
         [](SqliteDatabase& db) { CopiasHostiles::tablasAjenasConComentario(db, 10, 4000000); },
         objeto(QStringLiteral("la tabla «AJENA0» tiene una definición de más de 65.536 caracteres, y ninguna del "
                               "programa llega a tanto"))},
        {"índice del programa con una condición de 4 MB",
         [](SqliteDatabase& db) { CopiasHostiles::indiceConCondicionLarga(db, 4000000); },
         objeto(QStringLiteral("el índice D00NOT_CifNif no está definido como lo define el programa"))},
        // The integrity check would work its column out on every row: it is left out before.
        {"tabla ajena con un campo calculado",
         [&](SqliteDatabase& db) {
             ejecuta(db, {QStringLiteral("CREATE TABLE CALCULADA (x, y NOT NULL AS (length(hex(zeroblob(2000)))))"),
                          QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                         "6000) INSERT INTO CALCULADA (x) SELECT i FROM n")});
         },
         {},
         kMemoriaProcesoDeUnaRestauracion,
         {QStringLiteral("la tabla «CALCULADA»")}},
        {"índice con un nombre de SQLite",
         [&](SqliteDatabase& db) {
             escribeEsquema(db, QStringLiteral("index"), 1,
                            QStringLiteral("CREATE INDEX sqlite_ajeno ON D00SOL (length(hex(zeroblob(9000))))"));
             ejecuta(db, {QStringLiteral("PRAGMA writable_schema = ON"),
                          QStringLiteral("UPDATE sqlite_master SET name = 'sqlite_ajeno' WHERE name = 'AJENO0'")});
         },
         objeto(QStringLiteral("el índice «sqlite_ajeno» no es del programa"))},
        {"estadísticas de SQLite que no son como las hace",
         [&](SqliteDatabase& db) {
             ejecuta(db, {QStringLiteral("ANALYZE"), QStringLiteral("PRAGMA writable_schema = ON"),
                          QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE TABLE sqlite_stat1(tbl,idx,stat,x)' "
                                         "WHERE name = 'sqlite_stat1'")});
         },
         objeto(QStringLiteral("la tabla «sqlite_stat1» no es del programa"))},
        {"más objetos de los que hace el programa",
         [&](SqliteDatabase& db) {
             escribeEsquema(db, QStringLiteral("view"), Funciones::kObjetosMaximos,
                            QStringLiteral("CREATE VIEW $N AS SELECT 1"));
         },
         objeto(Funciones::CopiaConDemasiadosObjetos())},
        {"definiciones que suman más de 12 MB",
         [&](SqliteDatabase& db) {
             escribeEsquema(db, QStringLiteral("view"), 200,
                            QStringLiteral("CREATE VIEW $N AS SELECT 1 /*") + QString(64000, u'x') +
                                QStringLiteral("*/"));
         },
         objeto(Funciones::CopiaConDefinicionesLargas())},
        // Bounds, not the text, refuse these: a value longer than any of the program's...
        {"versión de 5 MB", [](SqliteDatabase& db) { CopiasHostiles::versionLarga(db, 5000000); },
         objeto(Funciones::kCopiaValorLargo)},
        {"tabla ajena de 5 MB", [](SqliteDatabase& db) { CopiasHostiles::tablasAjenasConComentario(db, 1, 5000000); },
         objeto(Funciones::kCopiaValorLargo)},
        // ...and definitions that SQLite reads before anything of the file can be asked of it.
        {"tablas que llenan la memoria", [](SqliteDatabase& db) { CopiasHostiles::tablasQueLlenanMemoria(db); },
         objeto(Funciones::kCopiaPideMemoria), Funciones::kMemoriaAcotada + kMemoriaProcesoDeUnaRestauracion},
        {"estadísticas de SQLite", [&](SqliteDatabase& db) { ejecuta(db, {QStringLiteral("ANALYZE")}); }, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(empaquetaCambiada(original, c.cambia, archivo));
        const QByteArray viva = huella(t.path());
        prompter.log.clear();
        prompter.inputs = {kPreguntaCorrecto};
        const sqlite3_int64 usada = sqlite3_memory_used();
        const sqlite3_int64 limite = sqlite3_hard_heap_limit64(-1), blando = sqlite3_soft_heap_limit64(-1);
        sqlite3_memory_highwater(1);
        ASSERT_TRUE(MemoriaProceso::reiniciaPico());
        const qint64 antes = MemoriaProceso::actual();
        EXPECT_EQ(Restaurar(sesion, bd, true, archivo, t.folder(), prompter, avance),
                  c.mensaje.isEmpty() ? Restauracion::Hecha : Restauracion::Rechazada);
        const qint64 pico = MemoriaProceso::pico() - antes;
        EXPECT_LT(pico, c.memoria);
        EXPECT_LT(sqlite3_memory_highwater(0) - usada, c.memoria);
        EXPECT_EQ(sqlite3_hard_heap_limit64(-1), limite);
        EXPECT_EQ(sqlite3_soft_heap_limit64(-1), blando);
        if (c.mensaje.isEmpty()) {
            QStringList mensajes;
            if (!c.dejados.isEmpty()) mensajes << MensajeObjetosDejados(c.dejados);
            mensajes << TextoConfirmacion() << kRestauracionHecha << kEntreDeNuevo;
            EXPECT_EQ(prompter.texts(), mensajes);
            datos = conecta(prompter);
        } else {
            EXPECT_EQ(prompter.texts(), QStringList{c.mensaje});
            EXPECT_EQ(huella(t.path()), viva);
        }
        EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(kFicheroExtraido)));
    }
    // The words of the refusals the bounds made.
    const auto dicho = [&](const char* caso) {
        for (const auto& c : casos)
            if (QLatin1String(c.caso) == QLatin1String(caso)) return c.mensaje;
        return QString();
    };
    const QString inicio = QStringLiteral("La base de datos de la copia de seguridad no es como la hace el programa: ");
    const QString fin = QStringLiteral(".\nNo se ha restaurado nada.");
    EXPECT_EQ(dicho("tablas que llenan la memoria"),
              inicio +
                  QStringLiteral("necesita para comprobarse más memoria que cualquier base de datos del programa") +
                  fin);
    EXPECT_EQ(dicho("versión de 5 MB"),
              inicio +
                  QStringLiteral("guarda un texto o un valor más largo que cualquiera de los que escribe el programa") +
                  fin);
    EXPECT_EQ(dicho("definiciones que suman más de 12 MB"),
              inicio +
                  QStringLiteral("sus definiciones suman más de 12.582.912 caracteres, y ninguna base de datos del "
                                 "programa llega a tanto") +
                  fin);
    EXPECT_EQ(dicho("más objetos de los que hace el programa"),
              inicio +
                  QStringLiteral("tiene más de 15.000 objetos, y ninguna base de datos del programa tiene tantos") +
                  fin);
}

// Every table the program makes, at any release or level, for any user, is the program's: each archive of an earlier
// structure that the tests hold passes the check whole, with a second user's parameters.
TEST(JuicioCopia, EveryArchiveOfEveryReleaseAndLevelHoldsOnlyWhatTheProgramMakes)
{
    QStringList bases;
    QTemporaryDir carpeta;
    const auto anota = [&](TestDb& t, const QString& nombre) {
        ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("Ana2")));
        t.db().close();
        bases << QDir(carpeta.path()).filePath(nombre);
        ASSERT_TRUE(QFile::copy(t.path(), bases.last()));
    };
    for (int nivel = 0; nivel <= Funciones::NivelPropioPrograma(); ++nivel) {
        TestDb t;
        ASSERT_NO_FATAL_FAILURE(BasesAnteriores::aNivel(t, nivel));
        ASSERT_NO_FATAL_FAILURE(anota(t, QStringLiteral("nivel%1.db3").arg(nivel)));
    }
    {
        TestDb t;
        ASSERT_NO_FATAL_FAILURE(BasesAnteriores::aNivel(t, 0));
        BasesAnteriores::toStructure1401(t);
        t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTVERSION) VALUES (1, '203100001', '1401')"));
        ASSERT_NO_FATAL_FAILURE(anota(t, QStringLiteral("1401.db3")));
    }
    for (const char* fijada : {"plantilla_nivel10.sql", "oficina_nivel11.sql", "oficina_nivel14.sql",
                               "oficina_nivel16.sql", "fichas_nivel14.sql"}) {
        QFile volcado(QStringLiteral(SURCANO_TESTS_DIR "/shell/fixtures/") + QLatin1String(fijada));
        ASSERT_TRUE(volcado.open(QIODevice::ReadOnly)) << fijada;
        bases << QDir(carpeta.path()).filePath(QLatin1String(fijada) + QStringLiteral(".db3"));
        SqliteDatabase db;
        ASSERT_FALSE(db.open(bases.last(), SqliteDatabase::Mode::Create));
        ASSERT_FALSE(db.execScript(QString::fromUtf8(volcado.readAll())));
        ASSERT_FALSE(Funciones::CrearTablaParametros(db, QStringLiteral("Ana2")));
    }
    for (const QString& base : bases) {
        NullProgress progreso;
        const Funciones::JuicioCopia juicio = Funciones::JuzgaCopia(base, progreso);
        EXPECT_EQ(juicio.clase, Funciones::JuicioCopia::Aceptada)
            << QFileInfo(base).fileName().toStdString() << ": " << juicio.diferencia.toStdString() << " "
            << juicio.error.description.toStdString();
        EXPECT_EQ(CopiasHostiles::paginasDeNadie(base), 0) << QFileInfo(base).fileName().toStdString();
    }
}

// The pages of a file are counted as SQLite owns them: each table's and index's tree with the overflow pages of its
// rows (dbstat counts them so), the free list, and the pages of SQLite's own (the pointer maps of a file that vacuums
// itself), in files of the smallest and largest pages; none is nobody's. A table whose row in the list is taken out
// leaves its pages nobody's, counted to the page by both counts, and a page that two objects name is damage.
TEST(CuentaPaginas, EachPageHasOneOwnerAndATableTakenOutOfTheListLeavesItsPagesToNobody)
{
    const struct {
        const char* caso;
        int pagina;
        bool vacioAutomatico;
    } casos[] = {
        {"páginas de 4 KiB", 4096, false},
        {"páginas de 512 bytes, con mapas para vaciarse", 512, true},
        {"páginas de 64 KiB", 65536, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir carpeta;
        const QString ruta = QDir(carpeta.path()).filePath(QStringLiteral("base.db3"));
        qint64 suyas = 0;  // of the table taken out, and of its key's index
        {
            SqliteDatabase db;
            ASSERT_FALSE(db.open(ruta, SqliteDatabase::Mode::Create));
            ASSERT_FALSE(db.execScript(QStringLiteral("PRAGMA page_size = %1; PRAGMA auto_vacuum = %2")
                                           .arg(c.pagina)
                                           .arg(c.vacioAutomatico ? 2 : 0)));
            ASSERT_FALSE(Schema::create(db));
            // Rows longer than a page, in a table and in an index; some given back to the free list. The last root
            // (which a file that vacuums itself keeps in its header) is not the one taken out.
            CopiasHostiles::tablaAjenaConNombre(db, "QUITADA", 100, 3000, true);
            CopiasHostiles::tablaAjenaConNombre(db, "ANCHA", 300, 5000, true);
            ASSERT_FALSE(db.exec(QStringLiteral("DELETE FROM ANCHA WHERE rowid % 3 = 0")));
            suyas = db.scalar(QStringLiteral("SELECT count(*) FROM dbstat WHERE name IN ('QUITADA', "
                                             "'sqlite_autoindex_QUITADA_1')"))
                        .toLongLong();
            ASSERT_GT(db.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong(), 0);
        }
        const auto cuenta = [&](qint64 deNadie) {
            SqliteDatabase db;
            ASSERT_FALSE(db.open(ruta, SqliteDatabase::Mode::ExistingReadOnly));
            Error e;
            const Funciones::PaginasFichero p = Funciones::CuentaPaginas(db, &e);
            ASSERT_FALSE(e) << e.description.toStdString();
            EXPECT_EQ(p.total, db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong());
            EXPECT_EQ(p.objetos, db.scalar(QStringLiteral("SELECT count(*) FROM dbstat")).toLongLong());
            EXPECT_EQ(p.libres, db.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong());
            EXPECT_EQ(p.sqlite > 0, c.vacioAutomatico);
            EXPECT_EQ(p.deNadie(), deNadie);
            if (!c.vacioAutomatico) {
                EXPECT_EQ(CopiasHostiles::paginasDeNadie(ruta), deNadie);
            }
        };
        ASSERT_NO_FATAL_FAILURE(cuenta(0));
        CopiasHostiles::tablaHuerfana(ruta, QStringLiteral("QUITADA"));
        ASSERT_NO_FATAL_FAILURE(cuenta(suyas));
        // The root of a table named by another object too.
        {
            SqliteDatabase db;
            ASSERT_FALSE(db.open(ruta));
            ASSERT_FALSE(db.execScript(QStringLiteral(
                "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master "
                "WHERE name = 'D00SOL') WHERE name = 'ANCHA'; PRAGMA writable_schema = OFF")));
        }
        SqliteDatabase db;
        ASSERT_FALSE(db.open(ruta, SqliteDatabase::Mode::ExistingReadOnly));
        Error e;
        Funciones::CuentaPaginas(db, &e);
        EXPECT_EQ(e.number & 0xff, SQLITE_CORRUPT) << e.description.toStdString();
    }
}

// The threads of this process.
int hilosDelProceso()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linea : estado.readAll().split('\n'))
        if (linea.startsWith("Threads:")) return linea.mid(8).trimmed().toInt();
    return -1;
}

// A progress that notes whether the check had threads of its own working when it was asked, and stops it at the first
// such question when told to.
class HilosVistos : public ProgressSink {
public:
    const int hilos = hilosDelProceso();
    bool cancelar = false;
    mutable bool vistos = false;
    mutable int trasVerlos = 0;
    void setRange(int, int) override {}
    void setValue(int) override {}
    void setText(const QString&) override {}
    bool cancelled() const override
    {
        if (vistos) ++trasVerlos;
        vistos = vistos || hilosDelProceso() > hilos;
        return cancelar && vistos;
    }
};

// SQLite's integrity check of a large file runs table by table on connections that work at once: what it finds in a
// table refuses the archive, and so does what only a check of the whole file would see, which SQLite 3.40's skips in
// a file with views: a free page that is a table's too. The clerk's Cancel stops it while those connections work.
TEST(JuicioCopia, TheIntegrityCheckOfALargeFileRunsTableByTableAtOnceAndFindsWhatTheWholeFilesWould)
{
    if (QThread::idealThreadCount() < 2) GTEST_SKIP() << "a machine of one processor checks on one connection";
    // Some 70 MB of rows, and the applicants' indexes.
    TestDb oficina;
    oficina.exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) INSERT "
                       "INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLDIRECC) SELECT i, printf('%08dA', "
                       "i), 'ANA', 'PEÑA ' || i, CASE WHEN i <= 70 THEN zeroblob(1000000) END FROM n"));
    oficina.exec(
        QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) SELECT Id, FSOLCIFNIF, 1, 2 "
                       "FROM D00SOL"));
    oficina.db().close();
    QTemporaryDir carpeta;
    const QString ruta = QDir(carpeta.path()).filePath(QStringLiteral("copia.db3"));
    const struct {
        const char* caso;
        std::function<void()> dana;  // the file, closed
        Funciones::JuicioCopia::Clase clase;
        bool porTablas = true;  // refused by the check table by table, not before by the count of its pages
    } casos[] = {
        {"sin daño", [] {}, Funciones::JuicioCopia::Aceptada},
        {"dos índices de una tabla, cada uno con las filas del otro",
         [&] {
             SqliteDatabase db;
             ASSERT_FALSE(db.open(ruta));
             ASSERT_FALSE(db.execScript(QStringLiteral(
                 "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = (SELECT sum(rootpage) FROM "
                 "sqlite_master WHERE name IN ('D00DE2_Id', 'IndiceDE2')) - rootpage WHERE name IN ('D00DE2_Id', "
                 "'IndiceDE2'); PRAGMA writable_schema = OFF")));
         },
         Funciones::JuicioCopia::Danada},
        {"una página libre que es de una tabla",
         [&] {
             qint64 raiz = 0, tamano = 0;
             {
                 SqliteDatabase db;
                 ASSERT_FALSE(db.open(ruta));
                 ASSERT_FALSE(db.execScript(QStringLiteral("DELETE FROM D00DE2 WHERE Id > 10000")));
                 ASSERT_GT(db.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong(), 1);
                 raiz =
                     db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'D00SOL'")).toLongLong();
                 tamano = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
             }
             QFile f(ruta);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             const QByteArray cabecera = f.read(100);
             const auto numero = [](const QByteArray& b, qint64 en) {
                 return (quint32(quint8(b[en])) << 24) | (quint32(quint8(b[en + 1])) << 16) |
                        (quint32(quint8(b[en + 2])) << 8) | quint32(quint8(b[en + 3]));
             };
             const qint64 tronco = (numero(cabecera, 32) - 1) * tamano;
             ASSERT_TRUE(f.seek(tronco));
             ASSERT_GT(numero(f.read(8), 4), 0u);
             QByteArray hoja(4, '\0');
             for (int i = 0; i < 4; ++i) hoja[i] = char((raiz >> (8 * (3 - i))) & 0xFF);
             ASSERT_TRUE(f.seek(tronco + 8));
             ASSERT_EQ(f.write(hoja), 4);
         },
         Funciones::JuicioCopia::Danada, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(ruta);
        ASSERT_TRUE(QFile::copy(oficina.path(), ruta));
        ASSERT_NO_FATAL_FAILURE(c.dana());
        HilosVistos avance;
        ASSERT_GT(avance.hilos, 0);
        EXPECT_EQ(Funciones::JuzgaCopia(ruta, avance).clase, c.clase);
        EXPECT_EQ(avance.vistos, c.porTablas);
        EXPECT_EQ(hilosDelProceso(), avance.hilos);
    }

    // Asked while the connections work, its Cancel stops them.
    QFile::remove(ruta);
    ASSERT_TRUE(QFile::copy(oficina.path(), ruta));
    HilosVistos cancela;
    cancela.cancelar = true;
    const Funciones::JuicioCopia juicio = Funciones::JuzgaCopia(ruta, cancela);
    EXPECT_TRUE(cancela.vistos);
    EXPECT_EQ(juicio.clase, Funciones::JuicioCopia::Cancelada);
    EXPECT_TRUE(Sqlite::isInterrupted(juicio.error)) << juicio.error.description.toStdString();
    EXPECT_LE(cancela.trasVerlos, 2);
    EXPECT_EQ(hilosDelProceso(), cancela.hilos);
}

// A progress that records what the check shows and does to it, and asks the clerk to stop once it has been asked so
// many times (never, when none).
class AvanceAnotado : public ProgressSink {
public:
    std::optional<int> cancelaTras;
    mutable QStringList hechos;
    mutable int preguntas = 0;
    mutable QList<std::pair<sqlite3_int64, sqlite3_int64>> limites;  // hard and soft, as each question found them
    void setRange(int minimo, int maximo) override { hechos << QStringLiteral("rango %1-%2").arg(minimo).arg(maximo); }
    void setValue(int) override {}
    void setText(const QString& texto) override { hechos << texto; }
    bool cancelled() const override
    {
        if (preguntas++ == 0) hechos << QStringLiteral("primera pregunta");
        limites.append({sqlite3_hard_heap_limit64(-1), sqlite3_soft_heap_limit64(-1)});
        return cancelaTras && preguntas > *cancelaTras;
    }
};

// The tables a step cut by an earlier release leaves (its work table, the copy of a table it was rebuilding) are the
// program's, at a version before their step is recorded and after, as the step makes them: defined otherwise, they are
// refused, named.
TEST(JuicioCopia, TheTablesACutStepLeavesAreTheProgramsAsTheStepMakesThem)
{
    const auto conReconstruccionCortada = [](const char* version, int sentencias) {
        return [=](TestDb& t) {
            if (QLatin1String(version) == QLatin1String("1401")) {
                ASSERT_NO_FATAL_FAILURE(BasesAnteriores::aNivel(t, 0));
                BasesAnteriores::toStructure1401(t);
            } else {
                BasesAnteriores::tablaDe1401(t, QStringLiteral("M00963"));
            }
            t.exec(QStringLiteral("UPDATE M00ENT SET FENTVERSION = ?"), {QString::fromLatin1(version)});
            t.exec(QStringLiteral("INSERT INTO M00963 VALUES (1, '03', '001', '7', '12', '3', '1.5')"));
            BasesAnteriores::reconstruccionCortada(t, QStringLiteral("M00963"), sentencias);
        };
    };
    const auto conTablaDeTrabajo = [](const char* version, const QString& despues = {}) {
        return [=](TestDb& t) {
            FakePrompter p;
            ASSERT_FALSE(
                Funciones::EjecutaScript(t.db(), Paths::shareDir(), QStringLiteral("\\Surcanov1411_script.sql"), p));
            t.exec(QStringLiteral("UPDATE M00ENT SET FENTVERSION = ?"), {QString::fromLatin1(version)});
            if (!despues.isEmpty()) t.exec(despues);
        };
    };
    const struct {
        const char* caso;
        std::function<void(TestDb&)> prepara;
        QString diferencia;  // empty: accepted
    } casos[] = {
        {"sólo la copia", conReconstruccionCortada("1401", 1), {}},
        {"la tabla nueva vacía", conReconstruccionCortada("1401", 2), {}},
        {"las filas copiadas", conReconstruccionCortada("1401", 3), {}},
        {"la tabla nueva vacía, paso anotado", conReconstruccionCortada("1450", 2), {}},
        {"tabla de trabajo", conTablaDeTrabajo("1410"), {}},
        {"tabla de trabajo, paso anotado", conTablaDeTrabajo("1450"), {}},
        {"tabla de trabajo con un campo de más",
         conTablaDeTrabajo("1450", QStringLiteral("ALTER TABLE MUN_COL_TOTAL_2013 ADD COLUMN OTRO TEXT")),
         QStringLiteral("el campo OTRO de MUN_COL_TOTAL_2013 no es del programa")},
        {"copia con un campo de otro tipo",
         [](TestDb& t) {
             t.exec(QStringLiteral("CREATE TABLE M00962vieja (COD_PROV INTEGER, COD_MUN, COD_POLIG, COD_PARC)"));
         },
         QStringLiteral("el campo COD_PROV de M00962vieja se define como \"INTEGER\", y el programa lo define como "
                        "\"TEXT\"")},
        {"copia con un campo de más",
         [](TestDb& t) { t.exec(QStringLiteral("CREATE TABLE M00APIvieja (ID, CIF, TIPO, NOMBRE, OTRO)")); },
         QStringLiteral("el campo OTRO de M00APIvieja no es del programa")},
        {"copia con un valor calculado",
         [](TestDb& t) {
             t.exec(QStringLiteral("CREATE TABLE M00APIvieja (ID, CIF, TIPO, NOMBRE AS (hex(zeroblob(9000))))"));
         },
         QStringLiteral("el campo NOMBRE de M00APIvieja se define como \"AS (hex(zeroblob(9000)))\", y el programa "
                        "lo define como \"TEXT\"")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TestDb t;
        t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTVERSION) VALUES (1, '203100001', '1450')"));
        ASSERT_NO_FATAL_FAILURE(c.prepara(t));
        t.db().close();
        NullProgress progreso;
        const Funciones::JuicioCopia juicio = Funciones::JuzgaCopia(t.path(), progreso);
        EXPECT_EQ(juicio.clase,
                  c.diferencia.isEmpty() ? Funciones::JuicioCopia::Aceptada : Funciones::JuicioCopia::Tabla)
            << juicio.error.description.toStdString();
        EXPECT_EQ(juicio.diferencia, c.diferencia);
        EXPECT_EQ(juicio.dejados, QStringList());
    }
}

// No bound refuses what an office makes by ordinary use: each user has a parameter table and its views, and the
// largest office the program serves has a thousand users.
TEST(JuicioCopia, AnOfficeOfAThousandUsersPassesEveryBound)
{
    TestDb t;
    // Each user's table as the program makes it; his views, which hold no rows, with the program's texts written
    // straight into the schema: made one by one, ten thousand of them take SQLite a minute.
    ASSERT_FALSE(t.db().execScript(QStringLiteral("BEGIN")));
    for (int u = 2; u <= 1000; ++u) {
        const QString codigo = QStringLiteral("%1").arg(u, 4, 10, QLatin1Char('0'));
        ASSERT_FALSE(t.db().execScript(TabParams::tableScript(codigo)));
        ASSERT_FALSE(t.db().execScript(QStringLiteral("PRAGMA writable_schema = ON")));
        for (const TabParams::View& v : TabParams::views(codigo))
            t.exec(QStringLiteral("INSERT INTO sqlite_master VALUES ('view', ?1, ?1, 0, ?2)"), {v.name, v.statement});
        ASSERT_FALSE(t.db().execScript(QStringLiteral("PRAGMA writable_schema = OFF")));
    }
    ASSERT_FALSE(t.db().execScript(QStringLiteral("COMMIT")));
    t.db().close();
    {
        // The same objects as the program's own making gives a user.
        TestDb una;
        ASSERT_FALSE(Funciones::CrearTablaParametros(una.db(), QStringLiteral("0002")));
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path(), SqliteDatabase::Mode::ExistingReadOnly));
        const QString suyos = QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name LIKE '%0002' ORDER "
                                             "BY name");
        ASSERT_EQ(DbSnapshot::rows(db, suyos), DbSnapshot::rows(una.db(), suyos));
    }
    NullProgress progreso;
    const Funciones::JuicioCopia juicio = Funciones::JuzgaCopia(t.path(), progreso);
    EXPECT_EQ(juicio.clase, Funciones::JuicioCopia::Aceptada)
        << juicio.diferencia.toStdString() << juicio.error.description.toStdString();
    EXPECT_EQ(juicio.dejados, QStringList());
}

// The bounds of what an archive may hold, each at its edge: as many objects as the bound, and one more; a definition
// of an index or view under a name the program never uses (which would be left out) as long as the bound, and one
// character longer.
TEST(JuicioCopia, EachBoundRefusesOneMoreThanItAdmits)
{
    const auto escribeVistas = [](SqliteDatabase& db, int cuantas) {
        ASSERT_FALSE(db.execScript(QStringLiteral("PRAGMA writable_schema = ON; BEGIN")));
        for (int i = 0; i < cuantas; ++i)
            ASSERT_FALSE(db.exec(QStringLiteral("INSERT INTO sqlite_master VALUES ('view', ?1, ?1, 0, 'CREATE VIEW \"' "
                                                "|| ?1 || '\" AS SELECT 1')"),
                                 {QStringLiteral("AJENA%1").arg(i)}));
        ASSERT_FALSE(db.execScript(QStringLiteral("COMMIT; PRAGMA writable_schema = OFF")));
    };
    for (const int demas : {0, 1}) {
        SCOPED_TRACE(demas ? "uno más" : "tantos como admite");
        TestDb t;
        const int propios = t.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt();
        ASSERT_NO_FATAL_FAILURE(escribeVistas(t.db(), Funciones::kObjetosMaximos - propios + demas));
        t.db().close();
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path(), SqliteDatabase::Mode::ExistingReadOnly));
        QList<Funciones::ObjetoAjeno> ajenos;
        Error e;
        EXPECT_EQ(Funciones::DiferenciaListaObjetos(db, ajenos, &e),
                  demas ? Funciones::CopiaConDemasiadosObjetos() : QString());
        EXPECT_FALSE(e) << e.description.toStdString();
        EXPECT_EQ(ajenos.size(), demas ? 0 : Funciones::kObjetosMaximos - propios);
        db.close();
        if (demas) {
            // Counted from the file's pages, before SQLite makes out any definition.
            AvanceAnotado avance;
            EXPECT_EQ(Funciones::JuzgaCopia(t.path(), avance).diferencia, Funciones::CopiaConDemasiadosObjetos());
            EXPECT_EQ(avance.preguntas, 0);
        }
    }
    // A definition as long as the bound, or one character longer.
    const auto deLongitud = [](const QString& inicio, const QString& fin, int demas = 0) {
        return inicio + QString(Funciones::kTextoMaximoObjeto + demas - inicio.size() - fin.size(), u'x') + fin;
    };
    const struct {
        const char* caso;
        QString sql;
        QString diferencia;
    } casos[] = {
        {"vista", deLongitud(QStringLiteral("CREATE VIEW AJENA AS SELECT 1 /*"), QStringLiteral("*/")), {}},
        {"vista de un carácter más",
         deLongitud(QStringLiteral("CREATE VIEW AJENA AS SELECT 1 /*"), QStringLiteral("*/"), 1),
         QStringLiteral(
             "la vista «AJENA» tiene una definición de más de 65.536 caracteres, y ninguna del programa llega "
             "a tanto")},
        {"índice",
         deLongitud(QStringLiteral("CREATE INDEX AJENO ON D00SOL (FSOLNOMBRE) WHERE FSOLNOMBRE <> '"),
                    QStringLiteral("'")),
         {}},
        {"índice de un carácter más",
         deLongitud(QStringLiteral("CREATE INDEX AJENO ON D00SOL (FSOLNOMBRE) WHERE FSOLNOMBRE <> '"),
                    QStringLiteral("'"), 1),
         QStringLiteral("el índice «AJENO» tiene una definición de más de 65.536 caracteres, y ninguna del programa "
                        "llega a tanto")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TestDb t;
        t.exec(c.sql);
        t.db().close();
        NullProgress progreso;
        const Funciones::JuicioCopia juicio = Funciones::JuzgaCopia(t.path(), progreso);
        EXPECT_EQ(juicio.diferencia, c.diferencia);
        EXPECT_EQ(juicio.dejados, c.diferencia.isEmpty() ? QStringList{QString(c.caso).startsWith(QLatin1String("v"))
                                                                           ? QStringLiteral("la vista «AJENA»")
                                                                           : QStringLiteral("el índice «AJENO»")}
                                                         : QStringList());
    }
}

// The count of an archive's objects judges each page of its list as it reads it, and reads each once: a child named
// twice, or a leaf that says it holds more rows than it does, is no page SQLite writes, and the file is told damaged;
// a last page a byte short is read as SQLite reads it. Each is refused before SQLite reads anything of the list, which,
// its schema writable, it would read to its end however long, and go on past what it cannot make out. Past the bound
// of objects nothing more is read.
TEST(JuicioCopia, TheListsPagesAreJudgedAsTheyAreReadBeforeSQLiteReadsAny)
{
    using Funciones::JuicioCopia;
    const struct {
        const char* caso;
        int vistas;  // written into the list first
        std::function<void(const QString&)> dana;
        JuicioCopia::Clase clase;
    } casos[] = {
        {"todos los hijos de la raíz nombran el primero", 0,
         [](const QString& ruta) { CopiasHostiles::hijosRepetidos(ruta, -1); }, JuicioCopia::Danada},
        {"un hijo repetido entre 16.000 vistas", 16000,
         [](const QString& ruta) { CopiasHostiles::hijosRepetidos(ruta, 1); }, JuicioCopia::Danada},
        {"una hoja que dice tener 20 filas más", 0,
         [](const QString& ruta) { CopiasHostiles::hojaConFilasDeMas(ruta, 20); }, JuicioCopia::Danada},
        {"la última página un byte corta, tras 16.000 vistas", 16000, CopiasHostiles::ultimaPaginaCorta,
         JuicioCopia::Objeto},
        // The count stops at the bound: what lies past it is never read.
        {"una hoja que dice tener 20 filas más, tras 16.000 vistas", 16000,
         [](const QString& ruta) { CopiasHostiles::hojaConFilasDeMas(ruta, 20); }, JuicioCopia::Objeto},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TestDb t;
        CopiasHostiles::vistasAjenas(t.db(), c.vistas);
        t.db().close();
        ASSERT_NO_FATAL_FAILURE(c.dana(t.path()));
        AvanceAnotado avance;
        const JuicioCopia juicio = Funciones::JuzgaCopia(t.path(), avance);
        EXPECT_EQ(juicio.clase, c.clase) << juicio.diferencia.toStdString();
        EXPECT_EQ(juicio.diferencia,
                  c.clase == JuicioCopia::Danada ? Funciones::kCopiaDanada : Funciones::CopiaConDemasiadosObjetos());
        // SQLite's reading of the list would have asked the progress.
        EXPECT_EQ(avance.preguntas, 0);
    }
}

// An archive of an ordinary number of objects whose list's last page, the file's last, lacks the zeros that end it, as a
// copy cut at its end may: SQLite reads what a file lacks as zeros, and so does the count of its objects. It is judged
// as the same file whole is, its foreign views left out.
TEST(JuicioCopia, AListWhoseLastPageIsShortIsReadAsSQLiteReadsIt)
{
    using Funciones::JuicioCopia;
    TestDb t;
    const QStringList antes = DbSnapshot::everything(t.db());
    CopiasHostiles::vistasAjenas(t.db(), 300);
    t.db().close();
    const qint64 cortados = CopiasHostiles::ultimaPaginaCortaEnSusCeros(t.path());
    ASSERT_GT(cortados, 0);
    // The same file with its last page whole.
    const QString entera = t.path() + QStringLiteral(".entera");
    ASSERT_TRUE(QFile::copy(t.path(), entera));
    {
        QFile f(entera);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_EQ(f.write(QByteArray(cortados, '\0')), cortados);
    }
    for (const QString& ruta : {entera, t.path()}) {
        SCOPED_TRACE(ruta.toStdString());
        NullProgress progreso;
        const JuicioCopia juicio = Funciones::JuzgaCopia(ruta, progreso);
        EXPECT_EQ(juicio.clase, JuicioCopia::Aceptada) << juicio.diferencia.toStdString();
        EXPECT_EQ(juicio.dejados.size(), 299);
        EXPECT_EQ(volcado(ruta), antes);
        EXPECT_EQ(integridad(ruta), QStringLiteral("ok"));
    }
}

// Up to a hundred tables and indexes left out are dropped each by itself, which gives their pages back to the file's
// free list at once; more, the file is written again without them (its free list then empty), dropping each of
// them reading every table SQLite knows. Either way the file holds the office as it was.
TEST(JuicioCopia, UpToAHundredTablesAndIndexesAreDroppedOneByOneAndMoreByWritingTheFileAgain)
{
    using Funciones::JuicioCopia;
    for (const int tablas : {1, 50, 51, 200}) {
        const bool unoAUno = 2 * tablas <= 100;  // each table with an index
        SCOPED_TRACE(tablas);
        TestDb t;
        const QStringList antes = DbSnapshot::everything(t.db());
        CopiasHostiles::tablasAjenas(t.db(), tablas);
        t.db().close();
        struct stat previo {};
        ASSERT_EQ(::stat(QFile::encodeName(t.path()).constData(), &previo), 0);
        NullProgress progreso;
        const JuicioCopia juicio = Funciones::JuzgaCopia(t.path(), progreso);
        ASSERT_EQ(juicio.clase, JuicioCopia::Aceptada) << juicio.diferencia.toStdString();
        EXPECT_EQ(juicio.dejados.size(), 2 * tablas);
        EXPECT_EQ(volcado(t.path()), antes);
        EXPECT_EQ(integridad(t.path()), QStringLiteral("ok"));
        struct stat despues {};
        ASSERT_EQ(::stat(QFile::encodeName(t.path()).constData(), &despues), 0);
        EXPECT_EQ(despues.st_ino == previo.st_ino, unoAUno);
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path(), SqliteDatabase::Mode::ExistingReadOnly));
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA freelist_count")).toInt() > 0, unoAUno);
    }
}

// The indexes SQLite makes for a foreign table's key and unique columns (named after the table and a number) go with
// it, whether it is dropped by itself or the file is written again: none is left in the list, naming a table that is
// no longer there.
TEST(JuicioCopia, AForeignTablesOwnIndexesGoWithIt)
{
    using Funciones::JuicioCopia;
    for (const int tablas : {3, 120}) {
        SCOPED_TRACE(tablas);
        TestDb t;
        const QStringList antes = DbSnapshot::everything(t.db());
        ASSERT_FALSE(t.db().exec(QStringLiteral("BEGIN")));
        for (int i = 0; i < tablas; ++i) {
            const QString nombre = i % 2 ? QStringLiteral("Ajena_%1").arg(i) : QStringLiteral("AJENA%1").arg(i);
            ASSERT_FALSE(t.db().exec(QStringLiteral("CREATE TABLE \"%1\" (a TEXT PRIMARY KEY, b UNIQUE, c)%2")
                                         .arg(nombre, i % 3 ? QString() : QStringLiteral(" WITHOUT ROWID"))));
            ASSERT_FALSE(t.db().exec(QStringLiteral("INSERT INTO \"%1\" VALUES ('a', 'b', 'c')").arg(nombre)));
        }
        ASSERT_FALSE(t.db().exec(QStringLiteral("COMMIT")));
        ASSERT_GT(t.db()
                      .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'sqlite_autoindex_%'"))
                      .toInt(),
                  tablas);
        t.db().close();
        NullProgress progreso;
        const JuicioCopia juicio = Funciones::JuzgaCopia(t.path(), progreso);
        EXPECT_EQ(juicio.clase, JuicioCopia::Aceptada) << juicio.diferencia.toStdString();
        EXPECT_EQ(juicio.dejados.size(), tablas);
        EXPECT_EQ(volcado(t.path()), antes);
        EXPECT_EQ(integridad(t.path()), QStringLiteral("ok"));
    }
}

// Leaving out what the program never makes takes SQLite work in proportion to how much of it there is: four times as
// many such objects, about four times the steps (which the check's progress is asked between), where dropping them
// one by one, each drop reading the whole list again, took some sixteen times. The file left is the office's as it was
// before they were added, row for row.
TEST(JuicioCopia, LeavingOutForeignObjectsTakesWorkInProportionToTheirNumber)
{
    using Funciones::JuicioCopia;
    // The steps SQLite took to judge the office with the objects, and how many of them the check left out.
    const auto trabajo = [](const std::function<void(SqliteDatabase&, int)>& anade, int cuantos) {
        TestDb t;
        const QStringList antes = DbSnapshot::everything(t.db());
        anade(t.db(), cuantos);
        t.db().close();
        AvanceAnotado avance;
        const JuicioCopia juicio = Funciones::JuzgaCopia(t.path(), avance);
        EXPECT_EQ(juicio.clase, JuicioCopia::Aceptada) << juicio.diferencia.toStdString();
        EXPECT_EQ(volcado(t.path()), antes);
        EXPECT_EQ(CopiasHostiles::paginasDeNadie(t.path()), 0);
        return std::make_pair(avance.preguntas, juicio.dejados.size());
    };
    const struct {
        const char* caso;
        std::function<void(SqliteDatabase&, int)> anade;
        int cuantos;
        int objetos;  // each
    } casos[] = {
        {"vistas", CopiasHostiles::vistasAjenas, 1000, 1},
        {"tablas con un índice", CopiasHostiles::tablasAjenas, 300, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int base = trabajo(c.anade, 0).first;
        const auto [uno, dejadosUno] = trabajo(c.anade, c.cuantos);
        const auto [cuatro, dejadosCuatro] = trabajo(c.anade, 4 * c.cuantos);
        EXPECT_EQ(dejadosUno, c.objetos * c.cuantos);
        EXPECT_EQ(dejadosCuatro, 4 * c.objetos * c.cuantos);
        EXPECT_GT(uno, base);
        EXPECT_LT(cuatro - base, 5 * (uno - base)) << base << " " << uno << " " << cuatro;
    }
}

// No definition is read before its length is judged: an archive whose one object under a name the program never uses
// has a definition of nearly 4 MB is refused holding in the process little more than what SQLite reads of it, never
// the text itself besides.
TEST(JuicioCopia, NoDefinitionIsReadBeforeItsLengthIsJudged)
{
    ASSERT_TRUE(MemoriaProceso::reiniciaPico()) << "the process's peak memory cannot be set back here";
    constexpr int kCaracteres = 4000000;
    TestDb t;
    ASSERT_FALSE(t.db().execScript(QStringLiteral("PRAGMA writable_schema = ON")));
    t.exec(QStringLiteral("INSERT INTO sqlite_master VALUES ('view', 'AJENA', 'AJENA', 0, ?)"),
           {QStringLiteral("CREATE VIEW AJENA AS SELECT 1 /*") + QString(kCaracteres, u'x') + QStringLiteral("*/")});
    t.db().close();
    NullProgress progreso;
    // The template the tables are compared with, made once, before what is measured.
    const QString comun = QDir(t.folder()).filePath(QStringLiteral("comun.db3"));
    {
        TestDb otra;
        otra.db().close();
        ASSERT_TRUE(QFile::copy(otra.path(), comun));
    }
    (void)Funciones::JuzgaCopia(comun, progreso);
    ASSERT_TRUE(MemoriaProceso::reiniciaPico());
    const qint64 antes = MemoriaProceso::actual();
    const Funciones::JuicioCopia juicio = Funciones::JuzgaCopia(t.path(), progreso);
    const qint64 pico = MemoriaProceso::pico() - antes;
    EXPECT_EQ(juicio.diferencia, QStringLiteral("la vista «AJENA» tiene una definición de más de 65.536 caracteres, y "
                                                "ninguna del programa llega a tanto"));
    // SQLite reads the text once to count it, and keeps the pages it read: the text held besides as the program's
    // own would add twice as much again.
    EXPECT_LT(pico, 3 * kCaracteres) << pico;
}

// An archive whose SQLite statistics work out a value of every one of their rows as SQLite reads its schema, before
// any statement of the check's can answer: each row takes long, and there are 3,000. The check shows its progress
// from its start, asks it between a few rows of that reading, and its Cancel stops it there: nothing else is read.
// While it judges, SQLite's memory is bound, the page caches' too, and given back after.
TEST(JuicioCopia, TheCheckShowsItsProgressFromItsStartAndStopsWhereverTheClerkCancels)
{
    TestDb t;
    t.exec(QStringLiteral("ANALYZE"));
    t.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO "
                          "sqlite_stat1 SELECT 'D00SOL', 'D00SOL_Id', '1 1' FROM n"));
    ASSERT_FALSE(t.db().execScript(
        QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE sqlite_stat1(tbl,idx,"
                       "stat AS (length(hex(zeroblob(100000 + length(tbl))))))' WHERE name = 'sqlite_stat1'; "
                       "PRAGMA writable_schema = OFF")));
    t.db().close();
    const QByteArray antes = huella(t.path());
    const sqlite3_int64 duro = sqlite3_hard_heap_limit64(-1), blando = sqlite3_soft_heap_limit64(-1);

    AvanceAnotado sigue;
    const Funciones::JuicioCopia leida = Funciones::JuzgaCopia(t.path(), sigue);
    EXPECT_EQ(leida.diferencia, QStringLiteral("la tabla «sqlite_stat1» no es del programa"));
    ASSERT_GE(sigue.hechos.size(), 3);
    EXPECT_EQ(sigue.hechos.mid(0, 3), (QStringList{QStringLiteral("rango 0-0"), Funciones::kComprobandoCopia,
                                                   QStringLiteral("primera pregunta")}));
    // Asked between every few rows of the statistics, not only between statements.
    EXPECT_GE(sigue.preguntas, 3000 / 20);
    // Within a few megabytes of what SQLite held before (its page caches and the program's template come and go).
    sqlite3_int64 duroMayor = 0, blandoMayor = 0;
    bool sinLimite = false;
    for (const auto& [d, b] : sigue.limites) {
        sinLimite = sinLimite || d <= 0 || b <= 0;
        duroMayor = std::max(duroMayor, d);
        blandoMayor = std::max(blandoMayor, b);
    }
    EXPECT_FALSE(sinLimite);
    EXPECT_LE(duroMayor, sqlite3_memory_used() + Funciones::kMemoriaAcotada + 16 * 1024 * 1024);
    EXPECT_LE(blandoMayor, sqlite3_memory_used() + Funciones::kMemoriaCache + 16 * 1024 * 1024);
    EXPECT_EQ(sqlite3_hard_heap_limit64(-1), duro);
    EXPECT_EQ(sqlite3_soft_heap_limit64(-1), blando);

    AvanceAnotado cancela;
    cancela.cancelaTras = 1;
    const Funciones::JuicioCopia cancelada = Funciones::JuzgaCopia(t.path(), cancela);
    EXPECT_EQ(cancelada.clase, Funciones::JuicioCopia::Cancelada);
    EXPECT_TRUE(Sqlite::isInterrupted(cancelada.error)) << cancelada.error.description.toStdString();
    // Asked once more at most, as the next step would start.
    EXPECT_LE(cancela.preguntas, 3);
    EXPECT_EQ(huella(t.path()), antes);
}

// What reads a backup, or runs anything of its text, refuses a value longer than any the program writes at once; and
// while a backup is judged, SQLite's memory stays within its bound. The copy in memory where an older backup's steps
// run is bounded as the file's own connections are, though no text of the file reaches it before it is judged.
TEST(ConexionAcotada, AValueLongerThanAnyOfTheProgramsOrMoreMemoryThanTheBoundIsRefusedAtOnce)
{
    SqliteDatabase db;
    ASSERT_FALSE(Funciones::AbreCopiaEnMemoria(db));
    Error e;
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT length(zeroblob(?))"), {Funciones::kLongitudAcotada}, &e).toInt(),
              Funciones::kLongitudAcotada);
    EXPECT_FALSE(e);
    db.scalar(QStringLiteral("SELECT length(zeroblob(?))"), {Funciones::kLongitudAcotada + 1}, &e);
    EXPECT_EQ(e.number & 0xff, SQLITE_TOOBIG);
    e = db.exec(QStringLiteral("CREATE TABLE r (x DEFAULT '") + QString(Funciones::kLongitudAcotada, u'x') +
                QStringLiteral("')"));
    EXPECT_EQ(e.number & 0xff, SQLITE_TOOBIG);
    ASSERT_FALSE(db.exec(QStringLiteral("CREATE TABLE r (x)")));
    const QString llena = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                         "400) INSERT INTO r SELECT zeroblob(1000000) FROM n");
    const sqlite3_int64 limite = sqlite3_hard_heap_limit64(-1);
    {
        const Funciones::MemoriaAcotada memoria;
        EXPECT_EQ(db.exec(llena).number & 0xff, SQLITE_NOMEM);
    }
    EXPECT_EQ(sqlite3_hard_heap_limit64(-1), limite);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM r")).toInt(), 0);
}

// A database in write-ahead mode (another tool opened it so) packed as a backup: the restored file takes the place of
// the shared database in the mode the program shares it in, with no log beside it.
TEST_F(CopiaTest, ABackupInWriteAheadModeIsRestoredOutOfIt)
{
    const QString enWal = QDir(t.folder()).filePath(QStringLiteral("wal.db3"));
    ASSERT_TRUE(QFile::copy(t.path(), enWal));
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(enWal));
        ASSERT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode=WAL")).toString(), QStringLiteral("wal"));
    }
    ASSERT_EQ(leeFichero(enWal).mid(18, 2), QByteArray("\x02\x02"));
    const QStringList antes = volcado(enWal);
    const QString archivo = QDir(destino).filePath(QStringLiteral("wal.zip"));
    escribeZip(archivo, {{kMiembro, leeFichero(enWal)}});
    for (const bool desdeFuera : {false, true}) {
        SCOPED_TRACE(desdeFuera ? "/RESTAURAR" : "ventana principal");
        cambiaBaseDatos();
        prompter.inputs = {kPreguntaCorrecto};
        prompter.answers = {Answer::Yes};
        ASSERT_EQ(Restaurar(sesion, bd, desdeFuera, archivo, t.folder(), prompter, avance), Restauracion::Hecha);
        // The file's own header: rollback journal for reading and writing.
        EXPECT_EQ(leeFichero(t.path()).mid(18, 2), QByteArray("\x01\x01"));
        EXPECT_FALSE(QFile::exists(t.path() + QStringLiteral("-wal")));
        EXPECT_EQ(tablas(t.path()), tablas(enWal));
        EXPECT_EQ(volcado(t.path()), antes);
    }
}

// The live database was once opened in write-ahead mode by another tool that died: its log and index are still beside
// it. By either path, the restore must not leave them beside the restored file, whose first open would read the old
// database's pages into it.
TEST_F(CopiaTest, TheReplacedDatabasesWriteAheadLogIsNotReadIntoTheRestoredOne)
{
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    const QStringList copia = volcado(t.path());
    for (const bool desdeFuera : {false, true}) {
        SCOPED_TRACE(desdeFuera ? "/RESTAURAR" : "ventana principal");
        bd.CierraBD();
        const pid_t hijo = fork();
        if (hijo == 0) {
            SqliteDatabase db;
            if (db.open(t.path()) ||
                db.execScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; DELETE FROM "
                                             "D00SOL WHERE Id > 10; UPDATE D00SOL SET FSOLNOMBRE = 'OTRO';")))
                _exit(1);
            _exit(0);  // never closed: the log stays
        }
        int estado = 0;
        ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
        ASSERT_TRUE(QFile::exists(t.path() + QStringLiteral("-wal")));
        ASSERT_TRUE(QFile::exists(t.path() + QStringLiteral("-shm")));
        ASSERT_NE(volcado(t.path()), copia);

        prompter.log.clear();
        prompter.inputs = {kPreguntaCorrecto};
        prompter.answers = {Answer::Yes};
        ASSERT_EQ(Restaurar(sesion, bd, desdeFuera, zip(), t.folder(), prompter, avance), Restauracion::Hecha);

        EXPECT_FALSE(QFile::exists(t.path() + QStringLiteral("-wal")));
        EXPECT_FALSE(QFile::exists(t.path() + QStringLiteral("-shm")));
        EXPECT_EQ(integridad(t.path()), QStringLiteral("ok"));
        EXPECT_EQ(volcado(t.path()), copia);
        datos = conecta(prompter);
    }
}

// The office's row as the capture post writes it, with the last number of each remittance numbering as the runs
// store them.
class NumeracionTest : public CopiaTest {
protected:
    void SetUp() override
    {
        CopiaTest::SetUp();
        Funciones::PuestoCaptura puesto;
        puesto.codigo = QStringLiteral("103010001");
        puesto.nombre = QStringLiteral("OFICINA DEL LLANO");
        ASSERT_FALSE(Funciones::GuardaPuestoCaptura(*datos, puesto));
    }
    void numeracion(int solicitudes, int fichas)
    {
        Error e;
        ASSERT_TRUE(datos->LeerFila(QStringLiteral("M00ENT"), QStringLiteral("1 = 1"), {}, e));
        datos->Campo(QStringLiteral("M00ENT"), QStringLiteral("FENTNENVIO"), solicitudes);
        datos->Campo(QStringLiteral("M00ENT"), QStringLiteral("FENTREMINC"), fichas);
        ASSERT_FALSE(datos->Actualizar(QStringLiteral("M00ENT"), true));
    }
    // The live database's numbers, (applications, sheets).
    std::pair<int, int> numeracionViva()
    {
        SqliteDatabase db;
        EXPECT_FALSE(db.open(t.path(), SqliteDatabase::Mode::ExistingReadOnly));
        const QList<QVariantList> f = db.rows(QStringLiteral("SELECT FENTNENVIO, FENTREMINC FROM M00ENT"));
        EXPECT_EQ(f.size(), 1);
        return {f.value(0).value(0).toInt(), f.value(0).value(1).toInt()};
    }
    Restauracion restaura(bool desdeFuera)
    {
        prompter.log.clear();
        prompter.inputs = {kPreguntaCorrecto};
        prompter.answers = {Answer::Yes};
        const Restauracion r = Restaurar(sesion, bd, desdeFuera, zip(), t.folder(), prompter, avance);
        // The program connects again, as the window's closing does.
        datos = conecta(prompter);
        return r;
    }
};

// Remittances were sent after the backup: the restored database goes on from the higher number of each numbering,
// and the clerk is told which it kept. A backup that went further keeps its own, without a word.
TEST_F(NumeracionTest, TheRestoredDatabaseKeepsTheHigherLastNumberOfEachNumbering)
{
    const QString solicitudes = QStringLiteral("Remesas de solicitudes"),
                  fichas = QStringLiteral("Remesas de fichas de incidencias");
    const struct {
        const char* caso;
        std::pair<int, int> copia, viva, restaurada;
        QList<NumeracionConservada> conservadas;
    } casos[] = {
        {"solicitudes", {12, 6}, {13, 6}, {13, 6}, {{solicitudes, 13, 12}}},
        {"fichas", {12, 6}, {12, 8}, {12, 8}, {{fichas, 8, 6}}},
        {"las dos", {12, 6}, {15, 7}, {15, 7}, {{solicitudes, 15, 12}, {fichas, 7, 6}}},
        {"la copia, más adelante", {12, 6}, {11, 5}, {12, 6}, {}},
        {"una y una", {12, 6}, {11, 9}, {12, 9}, {{fichas, 9, 6}}},
    };
    for (const bool desdeFuera : {false, true}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.caso) + (desdeFuera ? " /RESTAURAR" : " ventana principal"));
            numeracion(c.copia.first, c.copia.second);
            ASSERT_FALSE(Comprime(t.path(), destino, avance));
            numeracion(c.viva.first, c.viva.second);

            ASSERT_EQ(restaura(desdeFuera), Restauracion::Hecha);

            EXPECT_EQ(numeracionViva(), c.restaurada);
            QStringList mensajes{kRestauracionHecha};
            if (!c.conservadas.isEmpty()) mensajes << MensajeNumeracionConservada(c.conservadas);
            mensajes << kEntreDeNuevo;
            EXPECT_EQ(prompter.texts().mid(desdeFuera ? 1 : 2), mensajes);
        }
    }
    EXPECT_EQ(MensajeNumeracionConservada(casos[2].conservadas),
              QStringLiteral("Después de hacer la copia de seguridad se enviaron más remesas. Para que ninguna repita "
                             "un número ya enviado, la base de datos restaurada sigue la numeración de la que se ha "
                             "sustituido:\n- Remesas de solicitudes: la última enviada es la 15 (en la copia de "
                             "seguridad, la 12).\n- Remesas de fichas de incidencias: la última enviada es la 7 (en la "
                             "copia de seguridad, la 6)."));
}

// When the database it replaces cannot be read (gone, or no database any longer), or the backup has no office row to
// keep a number in, the restore goes on from the backup's numbering and says so.
TEST_F(NumeracionTest, ANumberingThatCannotBeKeptIsTold)
{
    numeracion(12, 6);
    ASSERT_FALSE(Comprime(t.path(), destino, avance));
    const QString sinEntidad = QDir(destino).filePath(QStringLiteral("sin_entidad.zip"));
    const struct {
        const char* caso;
        std::function<void()> prepara;
        QString archivo;
        QString motivo;
        std::pair<int, int> restaurada;
    } casos[] = {
        {"sin base de datos",
         [&] {
             bd.CierraBD();
             ASSERT_TRUE(QFile::remove(t.path()));
         },
         zip(),
         QStringLiteral("No se encuentra %1: compruebe su nombre y la carpeta en que está, y vuelva a intentarlo.")
             .arg(t.path()),
         {12, 6}},
        {"no es una base de datos",
         [&] {
             bd.CierraBD();
             QFile f(t.path());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(8192, 'x'));
         },
         zip(),
         QStringLiteral("su fichero no se puede leer como base de datos"),
         {12, 6}},
        // What a workstation that crashed while writing over it left beside it: set aside with the file, never
        // played into the restored one.
        {"no es una base de datos, con su diario",
         [&] {
             bd.CierraBD();
             QFile f(t.path());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(8192, 'x'));
             QFile diario(t.path() + QStringLiteral("-journal"));
             ASSERT_TRUE(diario.open(QIODevice::WriteOnly | QIODevice::Truncate));
             diario.write(QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7") + QByteArray(4088, '\x01'));
         },
         zip(),
         QStringLiteral("su fichero no se puede leer como base de datos"),
         {12, 6}},
        // A database, whose numbering is not where the program keeps it.
        {"sin numeración",
         [&] {
             bd.CierraBD();
             SqliteDatabase db;
             ASSERT_FALSE(db.open(t.path()));
             ASSERT_FALSE(db.exec(QStringLiteral("ALTER TABLE M00ENT DROP COLUMN FENTREMINC")));
         },
         zip(),
         QStringLiteral("no se ha podido leer su numeración"),
         {12, 6}},
        {"copia sin la fila de la entidad",
         [&] {
             numeracion(14, 6);
             const QString sin = QDir(t.folder()).filePath(QStringLiteral("sin_entidad.db3"));
             ASSERT_TRUE(QFile::copy(t.path(), sin));
             SqliteDatabase db;
             ASSERT_FALSE(db.open(sin));
             ASSERT_FALSE(db.exec(QStringLiteral("DELETE FROM M00ENT")));
             db.close();
             escribeZip(sinEntidad, {{kMiembro, leeFichero(sin)}});
         },
         sinEntidad,
         QStringLiteral("la copia de seguridad no tiene los datos de la entidad"),
         {0, 0}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.prepara();
        prompter.log.clear();
        prompter.inputs = {kPreguntaCorrecto};
        ASSERT_EQ(Restaurar(sesion, bd, true, c.archivo, t.folder(), prompter, avance), Restauracion::Hecha);
        EXPECT_EQ(prompter.texts().mid(1),
                  QStringList({kRestauracionHecha, MensajeNumeracionNoConservada(c.motivo), kEntreDeNuevo}));
        if (c.archivo == zip()) {
            EXPECT_EQ(numeracionViva(), c.restaurada);
        }
        for (const QString& registro : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            EXPECT_FALSE(QFile::exists(t.path() + registro)) << registro.toStdString();
            EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(kFicheroReemplazado + registro)));
        }
        EXPECT_EQ(integridad(t.path()), QStringLiteral("ok"));
        {
            // Until a run of each kind records, its numbers are looked for where runs write.
            SqliteDatabase db;
            ASSERT_FALSE(db.open(t.path()));
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(FNNCCLASE, ',') FROM (SELECT FNNCCLASE FROM "
                                               "M00NNC ORDER BY 1)"))
                          .toString(),
                      QStringLiteral("FIC,REM"));
        }
        datos = conecta(prompter);
    }
    EXPECT_EQ(kEntreDeNuevo,
              QStringLiteral("El programa se cerrará ahora. Entre de nuevo al programa para trabajar con "
                             "la base de datos restaurada."));
    EXPECT_EQ(MensajeNumeracionNoConservada(kCopiaSinEntidad),
              QStringLiteral("No se ha podido conservar la numeración de las remesas de la base de datos sustituida "
                             "(la copia de seguridad no tiene los datos de la entidad). La base de datos restaurada "
                             "sigue la numeración de la copia de seguridad. Para no repetir un número ya enviado, la "
                             "próxima remesa de cada clase tomará un número mayor que el de cualquier remesa de esta "
                             "oficina que haya en las carpetas de envío y de remesa, y las copias de remesas que "
                             "queden en ellas se enviarán indicando qué debe remesarse de nuevo. Si desde otro puesto "
                             "se enviaron remesas a un disco o una memoria USB, compruebe con el organismo pagador el "
                             "último número que recibió."));
}

// A workstation died while it wrote to the live database: its journal is still beside it, and the file may hold
// pages of the write that never ended. The restore rolls it back, as the program's own open would, before it reads
// the numbering it keeps, by either path; nothing of the journal reaches the restored file.
TEST_F(NumeracionTest, TheLiveDatabaseIsRolledBackBeforeItsNumberingIsRead)
{
    for (const bool desdeFuera : {false, true}) {
        SCOPED_TRACE(desdeFuera ? "/RESTAURAR" : "ventana principal");
        numeracion(3, 2);
        ASSERT_FALSE(Comprime(t.path(), destino, avance));
        numeracion(7, 5);
        bd.CierraBD();
        const pid_t hijo = fork();
        if (hijo == 0) {
            SqliteDatabase db;
            // A cache of one page spills the write into the file before it commits.
            if (db.open(t.path()) || db.execScript(QStringLiteral(
                                         "PRAGMA cache_size = 1; BEGIN IMMEDIATE; UPDATE M00ENT SET FENTNENVIO = "
                                         "99, FENTREMINC = 99; UPDATE D00SOL SET FSOLNOMBRE = hex(randomblob(300));")))
                _exit(1);
            _exit(0);  // never committed: the journal stays, hot
        }
        int estado = 0;
        ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
        ASSERT_TRUE(QFile::exists(t.path() + QStringLiteral("-journal")));

        ASSERT_EQ(restaura(desdeFuera), Restauracion::Hecha);

        EXPECT_FALSE(QFile::exists(t.path() + QStringLiteral("-journal")));
        EXPECT_EQ(numeracionViva(), std::make_pair(7, 5));
        EXPECT_EQ(
            prompter.texts().mid(desdeFuera ? 1 : 2),
            QStringList({kRestauracionHecha,
                         MensajeNumeracionConservada({{QStringLiteral("Remesas de solicitudes"), 7, 3},
                                                      {QStringLiteral("Remesas de fichas de incidencias"), 5, 2}}),
                         kEntreDeNuevo}));
        EXPECT_EQ(integridad(t.path()), QStringLiteral("ok"));
    }
}

// An object under a name the program never uses (a table, view, index or trigger, whatever it holds or would do) is
// left out of the restored database and named to the clerk before he confirms, and the restore goes on: the
// program's data as the backup holds them, by both paths. A trigger the backup brought would have emptied the
// applicants when the office's row took the live numbering. What cannot be left out is refused, named.
TEST_F(NumeracionTest, WhatTheProgramNeverMakesIsLeftOutNamedAndTheRestoreGoesOn)
{
    const struct {
        const char* caso;
        QStringList sentencias;
        QStringList dejados;
        QString mensaje = {};  // of a refusal
    } casos[] = {
        {"una tabla, una vista, un índice y un disparador",
         {QStringLiteral("CREATE TABLE AJENA (x, y NOT NULL AS (length(hex(zeroblob(2000)))))"),
          QStringLiteral("INSERT INTO AJENA (x) VALUES (1), (2)"),
          QStringLiteral("CREATE VIEW \"Vista ajena\" AS SELECT * FROM AJENA"),
          QStringLiteral("CREATE UNIQUE INDEX \"M00MUN_Id|M00MUN\" ON D00REM (FREMCODENT)"),
          QStringLiteral("CREATE TRIGGER ajeno AFTER UPDATE ON M00ENT BEGIN DELETE FROM D00SOL; END")},
         {QStringLiteral("la tabla «AJENA»"), QStringLiteral("la vista «Vista ajena»"),
          QStringLiteral("el índice «M00MUN_Id|M00MUN»"), QStringLiteral("el disparador «ajeno»")}},
        {"parámetros de un código que no es de usuario",
         {QStringLiteral("CREATE TABLE \"TABPARAMS00-1\" (CIFNIF VARCHAR)")},
         {QStringLiteral("la tabla «TABPARAMS00-1»")}},
        {"vista de un usuario que no puede haber",
         {QStringLiteral("CREATE VIEW \"Crotales que ya son baja00-1\" AS SELECT 1")},
         {QStringLiteral("la vista «Crotales que ya son baja00-1»")}},
        {"índice ajeno de una tabla del programa",
         {QStringLiteral("CREATE INDEX ajeno ON D00SOL (upper(FSOLNOMBRE))")},
         {QStringLiteral("el índice «ajeno»")}},
        // Its module drops the tables it keeps its data in.
        {"tabla virtual ajena",
         {QStringLiteral("CREATE VIRTUAL TABLE AJENA USING fts4(x)"),
          QStringLiteral("INSERT INTO AJENA VALUES ('Íñigo')")},
         {QStringLiteral("la tabla «AJENA»"), QStringLiteral("la tabla «AJENA_content»"),
          QStringLiteral("la tabla «AJENA_segments»"), QStringLiteral("la tabla «AJENA_segdir»"),
          QStringLiteral("la tabla «AJENA_docsize»"), QStringLiteral("la tabla «AJENA_stat»")}},
        // Left out without its module: no code of it runs.
        {"tabla virtual sin su módulo",
         {QStringLiteral("PRAGMA writable_schema = ON"),
          QStringLiteral("INSERT INTO sqlite_master VALUES ('table', 'AJENA', 'AJENA', 0, 'CREATE VIRTUAL TABLE "
                         "AJENA USING ningunmodulo(x)')")},
         {QStringLiteral("la tabla «AJENA»")}},
        {"objeto de una clase que SQLite no hace",
         {QStringLiteral("PRAGMA writable_schema = ON"),
          QStringLiteral("INSERT INTO sqlite_master VALUES ('vista', 'AJENO', 'AJENO', 0, 'CREATE VIEW AJENO AS "
                         "SELECT 1')")},
         {},
         QStringLiteral(
             "La base de datos de la copia de seguridad no es como la hace el programa: el objeto «AJENO» no "
             "es del programa.\nNo se ha restaurado nada.")},
    };
    numeracion(12, 6);
    bd.CierraBD();
    const QString original = QDir(t.folder()).filePath(QStringLiteral("original.db3"));
    ASSERT_TRUE(QFile::copy(t.path(), original));
    const QStringList antes = [&] {
        SqliteDatabase db;
        EXPECT_FALSE(db.open(original, SqliteDatabase::Mode::ExistingReadOnly));
        return DbSnapshot::everything(db, {QStringLiteral("M00ENT")});
    }();
    datos = conecta(prompter);
    for (const bool desdeFuera : {false, true}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.caso) + (desdeFuera ? " /RESTAURAR" : " ventana principal"));
            empaquetaCambiada(
                original,
                [&](SqliteDatabase& db) {
                    for (const QString& sql : c.sentencias) ASSERT_FALSE(db.exec(sql)) << sql.toStdString();
                },
                zip());
            // Sent further since: the copy's office row takes the live numbering.
            numeracion(13, 6);
            const QByteArray viva = huella(t.path());

            const Restauracion r = restaura(desdeFuera);

            if (!c.mensaje.isEmpty()) {
                EXPECT_EQ(r, Restauracion::Rechazada);
                EXPECT_EQ(prompter.texts(), QStringList{c.mensaje});
                EXPECT_EQ(huella(t.path()), viva);
                continue;
            }
            ASSERT_EQ(r, Restauracion::Hecha);
            QStringList mensajes{MensajeObjetosDejados(c.dejados), TextoConfirmacion()};
            if (!desdeFuera) mensajes << kPreguntaRestaurar;
            mensajes << kRestauracionHecha
                     << MensajeNumeracionConservada({{QStringLiteral("Remesas de solicitudes"), 13, 12}})
                     << kEntreDeNuevo;
            EXPECT_EQ(prompter.texts(), mensajes);
            // Nothing of them is left, and the program's objects and rows are the backup's.
            SqliteDatabase db;
            ASSERT_FALSE(db.open(t.path(), SqliteDatabase::Mode::ExistingReadOnly));
            EXPECT_EQ(DbSnapshot::everything(db, {QStringLiteral("M00ENT")}), antes);
            EXPECT_EQ(numeracionViva(), std::make_pair(13, 6));
        }
    }
    EXPECT_EQ(MensajeObjetosDejados(casos[0].dejados),
              QStringLiteral("La copia de seguridad guarda objetos que el programa no hace, y no se restaurarán: la "
                             "tabla «AJENA», la vista «Vista ajena», el índice «M00MUN_Id|M00MUN» y el disparador "
                             "«ajeno»."));
    EXPECT_EQ(MensajeObjetosDejados({QStringLiteral("la tabla «AJENA»")}),
              QStringLiteral("La copia de seguridad guarda un objeto que el programa no hace, y no se restaurará: la "
                             "tabla «AJENA»."));
    QStringList once;
    for (int i = 1; i <= 11; ++i) once << QStringLiteral("la vista «V%1»").arg(i);
    EXPECT_EQ(
        MensajeObjetosDejados(once),
        QStringLiteral("La copia de seguridad guarda objetos que el programa no hace, y no se restaurarán: la "
                       "vista «V1», la vista «V2», la vista «V3», la vista «V4», la vista «V5», la vista «V6», la "
                       "vista «V7», la vista «V8», la vista «V9», la vista «V10» y 1 más."));
}

// The bytes of the file hold the mark of a row.
bool guardaFila(const QString& ruta) { return leeFichero(ruta).contains(CopiasHostiles::marcaDeFila()); }

// What a restore leaves out leaves nothing of itself in the restored file, whatever its name: a table whose name is no
// UTF-8 (SQLite keeps its bytes), holds a NUL (where SQLite stops reading it) or ends in a blank, the index of its key
// with it; and the pages an archive brought that nothing owns (as a release that left a table out by a name that
// named nothing left them, and its next backup carried) go too, untold. Each name is told quoted as the clerk reads
// it, by both paths; the program's rows are the backup's.
TEST_F(CopiaTest, WhatARestoreLeavesOutLeavesNoPageOfItWhateverItsName)
{
    const QString original = QDir(t.folder()).filePath(QStringLiteral("original.db3"));
    ASSERT_TRUE(QFile::copy(t.path(), original));
    const QStringList antes = volcado(original);
    struct Caso {
        std::string caso;
        std::function<void(const QString&)> cambia;  // the file, closed
        QStringList dejados;
    };
    QList<Caso> casos;
    for (const CopiasHostiles::TablaDeNombre& n : CopiasHostiles::tablasDeNombresLeidosAparte())
        casos.append({n.caso,
                      [n](const QString& ruta) {
                          SqliteDatabase db;
                          ASSERT_FALSE(db.open(ruta));
                          CopiasHostiles::tablaAjenaConNombre(db, n.nombre, n.filas, n.bytes, n.unica);
                      },
                      {n.dicha}});
    // Left out by a connection that writes to the log, which the file's pages are counted after.
    casos.append({"un nombre que no es UTF-8, en escritura anticipada",
                  [](const QString& ruta) {
                      SqliteDatabase db;
                      ASSERT_FALSE(db.open(ruta));
                      ASSERT_FALSE(db.execScript(QStringLiteral("PRAGMA journal_mode = WAL")));
                      CopiasHostiles::tablaAjenaConNombre(db, "PLANTU\xFF", 200, 3000);
                  },
                  {QStringLiteral("la tabla «PLANTU\uFFFD»")}});
    casos.append({"páginas de nadie",
                  [](const QString& ruta) {
                      {
                          SqliteDatabase db;
                          ASSERT_FALSE(db.open(ruta));
                          CopiasHostiles::tablaAjenaConNombre(db, "PLANTU", 200, 3000, true);
                      }
                      CopiasHostiles::tablaHuerfana(ruta, QStringLiteral("PLANTU"));
                      ASSERT_GT(CopiasHostiles::paginasDeNadie(ruta), 200);
                  },
                  {}});
    const QString cambiada = QDir(t.folder()).filePath(QStringLiteral("cambiada.db3"));
    for (const bool desdeFuera : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.caso + (desdeFuera ? " /RESTAURAR" : " ventana principal"));
            QFile::remove(cambiada);
            ASSERT_TRUE(QFile::copy(original, cambiada));
            ASSERT_NO_FATAL_FAILURE(c.cambia(cambiada));
            ASSERT_TRUE(guardaFila(cambiada));
            escribeZip(zip(), {{kMiembro, leeFichero(cambiada)}});
            prompter.log.clear();
            prompter.inputs = {kPreguntaCorrecto};
            prompter.answers = {Answer::Yes};

            ASSERT_EQ(Restaurar(sesion, bd, desdeFuera, zip(), t.folder(), prompter, avance), Restauracion::Hecha);

            QStringList mensajes;
            if (!c.dejados.isEmpty()) mensajes << MensajeObjetosDejados(c.dejados);
            mensajes << TextoConfirmacion();
            if (!desdeFuera) mensajes << kPreguntaRestaurar;
            mensajes << kRestauracionHecha << kEntreDeNuevo;
            EXPECT_EQ(prompter.texts(), mensajes);
            EXPECT_EQ(CopiasHostiles::paginasDeNadie(t.path()), 0);
            EXPECT_FALSE(guardaFila(t.path()));
            EXPECT_EQ(integridad(t.path()), QStringLiteral("ok"));
            EXPECT_EQ(volcado(t.path()), antes);
            datos = conecta(prompter);
        }
    }
}

// Every statement that drops or creates a view, on any connection of the process, as it starts: the file it
// writes, whether a transaction holds it and which (BEGINs counted), and whether the live database had been
// replaced by then.
struct EscrituraVista {
    QString fichero;
    bool enTransaccion;
    int transaccion;
    bool vivoReemplazado;
};
struct VigilanciaVistas {
    QByteArray vivo;
    ino_t inodoVivo = 0;
    int inicios = 0;
    QList<EscrituraVista> escrituras;
};
VigilanciaVistas* vigilancia = nullptr;

int trazaVistas(unsigned, void*, void* p, void*)
{
    auto* st = static_cast<sqlite3_stmt*>(p);
    const QByteArray sql = QByteArray(sqlite3_sql(st)).trimmed().toUpper();
    sqlite3* db = sqlite3_db_handle(st);
    if (sql.startsWith("BEGIN")) ++vigilancia->inicios;
    // The program's own schema, which it builds in memory to compare with, is no file.
    const char* fichero = sqlite3_db_filename(db, "main");
    if ((!sql.startsWith("CREATE VIEW") && !sql.startsWith("DROP VIEW")) || !fichero || !*fichero) return 0;
    struct stat vivo;
    const bool reemplazado = ::stat(vigilancia->vivo.constData(), &vivo) != 0 || vivo.st_ino != vigilancia->inodoVivo;
    vigilancia->escrituras.append(
        {QString::fromUtf8(fichero), sqlite3_get_autocommit(db) == 0, vigilancia->inicios, reemplazado});
    return 0;
}

int vigilaConexion(sqlite3* db, const char**, const void*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, trazaVistas, nullptr);
    return SQLITE_OK;
}

// The backup's views are written again on its extracted copy, all in one transaction, before the copy takes the
// live database's place: at no moment does the live file hold a view the backup brought, nor some views rewritten
// and others not.
TEST_F(CopiaTest, TheViewsAreWrittenInOneTransactionOnTheCopyBeforeItReplacesTheDatabase)
{
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path()));
        ASSERT_FALSE(db.exec(QStringLiteral("DROP VIEW \"Municipios INE\"")));
        ASSERT_FALSE(db.exec(QStringLiteral("CREATE VIEW \"Municipios INE\" AS SELECT * FROM D00SOL")));
    }
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    VigilanciaVistas v;
    v.vivo = QFile::encodeName(t.path());
    struct stat st;
    ASSERT_EQ(::stat(v.vivo.constData(), &st), 0);
    v.inodoVivo = st.st_ino;
    vigilancia = &v;
    const auto entrada = reinterpret_cast<void (*)()>(vigilaConexion);
    ASSERT_EQ(sqlite3_auto_extension(entrada), SQLITE_OK);
    prompter.inputs = {kPreguntaCorrecto};
    prompter.answers = {Answer::Yes};

    const Restauracion r = Restaurar(sesion, bd, false, zip(), t.folder(), prompter, avance);

    sqlite3_cancel_auto_extension(entrada);
    vigilancia = nullptr;
    ASSERT_EQ(r, Restauracion::Hecha);
    ASSERT_FALSE(v.escrituras.isEmpty());
    QStringList otrosFicheros;
    int sinTransaccion = 0, enOtraTransaccion = 0, trasReemplazar = 0;
    for (const EscrituraVista& e : v.escrituras) {
        if (QFileInfo(e.fichero).fileName() != kFicheroExtraido) otrosFicheros << e.fichero;
        sinTransaccion += !e.enTransaccion;
        enOtraTransaccion += e.transaccion != v.escrituras.first().transaccion;
        trasReemplazar += e.vivoReemplazado;
    }
    otrosFicheros.removeDuplicates();
    EXPECT_EQ(otrosFicheros, QStringList());
    EXPECT_EQ(sinTransaccion, 0) << "of " << v.escrituras.size();
    EXPECT_EQ(enOtraTransaccion, 0) << "of " << v.escrituras.size();
    EXPECT_EQ(trasReemplazar, 0) << "of " << v.escrituras.size();
    TestDb plantilla;
    EXPECT_EQ(vistas(t.path()), vistas(plantilla.path()));
}

TEST_F(CopiaTest, WhatAKilledBackupLeftIsRemovedByTheNextBackupOrRestoreOnly)
{
    const QString extraido = QDir(t.folder()).filePath(kFicheroExtraido);
    // What a backup or a restore leaves when it is killed: the archive under the name it is written under, in the
    // backup's folder, and the copy a restore extracts beside the database. The clerk's own copies, under names like
    // those, are never theirs to remove.
    for (const QString& carpeta : {destino, t.folder()}) escribeCopiasDelOficinista(carpeta);
    auto restos = [&] {
        QStringList c = QDir(destino).entryList(QDir::Files | QDir::Hidden) +
                        QDir(t.folder()).entryList({QStringLiteral("Copia-*")}, QDir::Files | QDir::Hidden);
        for (const QString& f : kCopiasDelOficinista) c.removeAll(f);
        c.removeAll(kFicheroZip);
        return c;
    };
    // A backup killed while it writes the archive: the archive, under its temporary name, stays in the backup's
    // folder.
    const pid_t hijo = fork();
    if (hijo == 0) {
        AvanceVigilado muere;
        muere.alAvanzar = [](int v) {
            if (v > 0) _exit(0);
        };
        (void)Comprime(t.path(), destino, muere);
        _exit(1);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    ASSERT_EQ(restos().size(), 1);
    EXPECT_TRUE(restos().first().startsWith(kFicheroZip + QStringLiteral(".~surcano-")))
        << restos().first().toStdString();
    EXPECT_TRUE(Zip::esTemporal(restos().first(), kFicheroZip));
    // And a restore killed while it extracted.
    ASSERT_TRUE(QFile::copy(t.path(), extraido));

    // A plain start leaves them: another backup or restore might be using them.
    Funciones::FinProcesoExclusivo(sesion);
    {
        FakePrompter suyo;
        auto otro = conecta(suyo);
        tSesion suya;
        QString nombre;
        EXPECT_FALSE(Logon::load(*otro, suya, nombre));
    }
    EXPECT_EQ(restos().size(), 2);

    ASSERT_TRUE(Funciones::EstaSoloEnRed(*datos, sesion, prompter, false));
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    EXPECT_EQ(restos(), QStringList());
    for (const QString& carpeta : {destino, t.folder()}) quedanCopiasDelOficinista(carpeta);

    // The next restore removes them likewise.
    ASSERT_TRUE(QFile::copy(t.path(), extraido));
    prompter.inputs = {kPreguntaCorrecto};
    EXPECT_EQ(Restaurar(sesion, bd, true, zip(), t.folder(), prompter, avance), Restauracion::Hecha);
    EXPECT_EQ(restos(), QStringList());
    for (const QString& carpeta : {destino, t.folder()}) quedanCopiasDelOficinista(carpeta);
}

// A drive lost half way through a backup, written at its root or in a folder of it: told as the drive gone, never as
// a name to check, with the bar short of its end, and the session as it was. Once the drive is back it holds the
// archive it had, as it was, and the cut backup's own under the program's mark; the next backup leaves there only its
// archive, beside the copies the clerk keeps, which the backup before, the cut one and that one left as they were.
TEST_F(CopiaEnUnidad, ABackupWhoseDriveIsLostHalfWayIsToldAsGoneAndTheNextLeavesNothingOfIt)
{
    const QStringList antes = volcado(t.path());
    for (const bool enRaiz : {true, false}) {
        SCOPED_TRACE(enRaiz ? "raíz de la unidad" : "carpeta de la unidad");
        UnidadPequena unidad(64 * 1024 * 1024);
        UnidadPerdida acceso(unidad);
        if (!acceso.montada()) GTEST_SKIP() << acceso.motivo().toStdString();
        const QString carpeta = enRaiz ? acceso.carpeta() : QDir(acceso.carpeta()).filePath(QStringLiteral("copias"));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        escribeCopiasDelOficinista(carpeta);
        ASSERT_FALSE(Comprime(t.path(), carpeta, avance));
        quedanCopiasDelOficinista(carpeta);
        const QString archivo = QDir(carpeta).filePath(kFicheroZip);
        const QByteArray anterior = huella(archivo);

        QList<int> valores;
        AvanceVigilado corte;
        corte.alAvanzar = [&](int v) {
            valores << v;
            if (v >= 50 && acceso.montada()) {
                ASSERT_TRUE(acceso.pierde());
            }
        };
        cierres = 0;
        prompter.log.clear();
        EXPECT_FALSE(HacerCopia(sesion, bd, t.path(), carpeta, prompter, corte));
        ASSERT_FALSE(acceso.montada()) << "the drive was to be lost half way";
        ASSERT_EQ(prompter.texts().size(), 1);
        const QString dicho = prompter.texts().first();
        EXPECT_TRUE(dicho.startsWith(QStringLiteral("Error 14 al comprimir. ") +
                                     SystemError::sentence(SystemError::Kind::Gone, carpeta)))
            << dicho.toStdString();
        ASSERT_FALSE(valores.isEmpty());
        EXPECT_LT(*std::max_element(valores.begin(), valores.end()), 100);
        EXPECT_EQ(cierres, 0);
        EXPECT_TRUE(datos->Conexion().isOpen());
        EXPECT_TRUE(sesion.rsMarcaExclusiva.isHeld());

        ASSERT_TRUE(acceso.vuelve());
        EXPECT_EQ(huella(archivo), anterior);
        quedanCopiasDelOficinista(carpeta);
        QStringList cortados = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
        for (const QString& f : kCopiasDelOficinista + QStringList{kFicheroZip}) cortados.removeAll(f);
        ASSERT_EQ(cortados.size(), 1) << "what the cut backup left: " << cortados.join(u' ').toStdString();
        EXPECT_TRUE(Zip::esTemporal(cortados.first(), kFicheroZip)) << cortados.first().toStdString();

        prompter.log.clear();
        ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), carpeta, prompter, avance));
        EXPECT_EQ(prompter.texts(), QStringList{kCopiaHecha});
        QStringList esperados = kCopiasDelOficinista;
        esperados << kFicheroZip;
        esperados.sort();
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name), esperados);
        quedanCopiasDelOficinista(carpeta);
        const QString extraida = QDir(t.folder()).filePath(QStringLiteral("extraida.db3"));
        QFile::remove(extraida);
        ASSERT_FALSE(Descomprime(archivo, extraida, avance));
        EXPECT_EQ(volcado(extraida), antes);
        datos = conecta(prompter);
    }
}

// The archive a backup writes over another keeps that one's mode, so that whoever could read the office's backups
// still can; a first one takes the mode files are made with.
TEST_F(CopiaTest, AnArchiveWrittenOverAnotherKeepsItsMode)
{
    const mode_t mascara = ::umask(022);
    ASSERT_FALSE(Comprime(t.path(), destino, avance));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(zip()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0644));
    ASSERT_EQ(::chmod(QFile::encodeName(zip()).constData(), 0640), 0);
    ASSERT_FALSE(Comprime(t.path(), destino, avance));
    ASSERT_EQ(::stat(QFile::encodeName(zip()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
    ::umask(mascara);
}

// A packing that failed on a file reads as its code, then the sentence of the failure's class: one colon, the
// sentence's own.
TEST(MensajesCopia, APackingThatFailedOnAFileReadsItsCodeThenTheSentenceOfItsClass)
{
    EXPECT_EQ(MensajeErrorZip(14, SystemError::ofFile(ErrorNumber::DeviceIo, QStringLiteral("/media/usb/copias"),
                                                      ENOSPC, QStringLiteral("Error de escritura")))
                  .toStdString(),
              "Error 14 al comprimir. El disco de /media/usb/copias está lleno: libere espacio en él o elija otro "
              "destino, y vuelva a intentarlo. (Error de escritura)");
}

// A database file in write-ahead mode keeps pages in its log, which its file alone lacks: it is not packed, and the
// file is named.
TEST_F(CopiaTest, ADatabaseInWriteAheadModeIsNotPackedFromItsFileAlone)
{
    const QString enLog = QDir(t.folder()).filePath(QStringLiteral("con-log.db3"));
    ASSERT_TRUE(QFile::copy(t.path(), enLog));
    SqliteDatabase escritor;
    ASSERT_FALSE(escritor.open(enLog));
    ASSERT_FALSE(escritor.execScript(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                                                    "DELETE FROM D00SOL;")));
    const Error e = Comprime(enLog, destino, avance);
    EXPECT_EQ(e.number, 11) << e.description.toStdString();
    EXPECT_EQ(e.description, QStringLiteral("Error 11 al comprimir. ") + MensajeAbiertaPorOtro(enLog));
    EXPECT_FALSE(QFile::exists(zip()));
}

// Another program's connection to the database: SQLite's own, with none of the program's settings.
class OtroPrograma {
public:
    explicit OtroPrograma(const QString& ruta)
    {
        if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            cierra();
    }
    ~OtroPrograma() { cierra(); }
    // The program switches the file to write-ahead mode and writes a row that stays in the log.
    bool pasaAlLogYEscribe()
    {
        return db_ && sqlite3_exec(db_,
                                   "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                                   "INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, Usuario) "
                                   "VALUES (500, '99999999R', 'OTRO', 'PROGRAMA', '0001');",
                                   nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    void cierra()
    {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// The rows the archive restores: its database unpacked and read.
QStringList volcadoDeArchivo(const QString& archivo, const QString& carpeta)
{
    const QString extraida = QDir(carpeta).filePath(QStringLiteral("extraida.db3"));
    QFile::remove(extraida);
    NullProgress nada;
    if (Descomprime(archivo, extraida, nada)) return {QStringLiteral("<no se extrae>")};
    return volcado(extraida);
}

// The journal mode the database file's header records: 1 for the rollback journal, 2 for write-ahead. Read once no
// connection of the test's process holds the file: closing another descriptor of it would drop their locks.
QByteArray modoDeCabecera(const QString& ruta) { return leeFichero(ruta).mid(18, 2); }

// A database another program switched to write-ahead mode while the clerk worked, and then closed: the backup puts it
// back to the rollback journal, as the start opens it, through the program's own connection (the only one that can
// once it has read the file in that mode), and packs it whole, the other program's row with it.
TEST_F(CopiaTest, ADatabaseAnotherProgramLeftInWriteAheadModeIsPutBackAndPackedWhole)
{
    for (const bool leida : {false, true}) {
        SCOPED_TRACE(leida ? "read by the program since" : "not read since");
        datos = conecta(prompter);
        {
            OtroPrograma otro(t.path());
            ASSERT_TRUE(otro.pasaAlLogYEscribe());
            if (leida) {
                EXPECT_EQ(datos->Conexion().scalar(QStringLiteral("SELECT count(*) FROM D00SOL")).toInt(), 41);
            }
        }
        prompter.log.clear();
        cierres = 0;

        ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance))
            << prompter.texts().join(QLatin1Char('|')).toStdString();

        EXPECT_EQ(prompter.texts(), QStringList{kCopiaHecha});
        EXPECT_EQ(cierres, 1);
        EXPECT_EQ(modoDeCabecera(t.path()), QByteArray("\x01\x01"));
        EXPECT_FALSE(QFile::exists(t.path() + QStringLiteral("-wal")));
        const QStringList restaurada = volcadoDeArchivo(zip(), t.folder());
        EXPECT_EQ(restaurada, volcado(t.path()));
        EXPECT_EQ(restaurada.filter(QStringLiteral("99999999R")).size(), 1);
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path()));
        ASSERT_FALSE(db.execScript(QStringLiteral("DELETE FROM D00SOL WHERE Id = 500")));
    }
}

// Where another program still has the database open in write-ahead mode, it cannot be put back: the clerk is told so,
// naming the file, with what to do; nothing is written to the target, the session goes on as it was, and once that
// program has closed it the backup is made.
TEST_F(CopiaTest, ADatabaseAnotherProgramHoldsOpenInWriteAheadModeIsToldByNameAndLeavesNothing)
{
    ASSERT_FALSE(Comprime(t.path(), destino, avance));
    const QByteArray anterior = huella(zip());
    OtroPrograma otro(t.path());
    ASSERT_TRUE(otro.pasaAlLogYEscribe());
    EXPECT_EQ(datos->Conexion().scalar(QStringLiteral("SELECT count(*) FROM D00SOL")).toInt(), 41);
    const QStringList enDestino = QDir(destino).entryList(QDir::Files | QDir::Hidden);
    const QStringList junto = QDir(t.folder()).entryList(QDir::Files | QDir::Hidden);

    EXPECT_FALSE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));

    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Error 11 al comprimir. La base de datos «") + t.path() +
                          QStringLiteral("» está abierta en otro programa, que no deja copiarla: cierre ese programa, "
                                         "en este equipo y en los demás de la oficina, y vuelva a hacer la copia de "
                                         "seguridad.")});
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), enDestino);
    EXPECT_EQ(huella(zip()), anterior);
    EXPECT_EQ(QDir(t.folder()).entryList(QDir::Files | QDir::Hidden), junto);
    EXPECT_EQ(cierres, 0);
    EXPECT_TRUE(datos->Conexion().isOpen());
    EXPECT_TRUE(sesion.rsMarcaExclusiva.isHeld());

    // The other program closed, the backup is tried again.
    otro.cierra();
    prompter.log.clear();
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance))
        << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompter.texts(), QStringList{kCopiaHecha});
    const QStringList restaurada = volcadoDeArchivo(zip(), t.folder());
    EXPECT_EQ(restaurada, volcado(t.path()));
    EXPECT_EQ(restaurada.filter(QStringLiteral("99999999R")).size(), 1);
}

TEST_F(CopiaTest, CancelledRunsAreToldWithTheirCodes)
{
    avance.cancelar = true;
    EXPECT_FALSE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Error al comprimir: Operación cancelada (9)")});
    EXPECT_FALSE(QFile::exists(zip()));
    avance.cancelar = false;
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    const QByteArray viva = huella(t.path());
    avance.cancelar = true;
    prompter.log.clear();
    prompter.inputs = {kPreguntaCorrecto};
    EXPECT_EQ(Restaurar(sesion, bd, true, zip(), t.folder(), prompter, avance), Restauracion::Rechazada);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral(
                                    "Error al descomprimir: Operación cancelada (40)\nNo se ha restaurado nada.")});
    EXPECT_EQ(huella(t.path()), viva);
    // Once unpacked, while it is checked.
    avance.cancelar = false;
    avance.alNombrar = [&](const QString& texto) {
        if (texto == Funciones::kComprobandoCopia) avance.cancelar = true;
    };
    prompter.log.clear();
    prompter.inputs = {kPreguntaCorrecto};
    EXPECT_EQ(Restaurar(sesion, bd, true, zip(), t.folder(), prompter, avance), Restauracion::Rechazada);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Se ha cancelado la comprobación de la copia de seguridad."
                                                           "\nNo se ha restaurado nada.")});
    EXPECT_EQ(huella(t.path()), viva);
    EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(kFicheroExtraido)));
}

// A live database the clerk may not write is refused as the start tells it, by either path, before anything is
// unpacked or asked: the restored file would take its mode, and the next start would shut him out. The superuser may
// write any file, so for him the database stands on a read-only drive.
TEST_F(CopiaEnUnidad, ALiveDatabaseTheClerkMayNotWriteIsRefusedAsTheStartRefusesIt)
{
    ASSERT_FALSE(Comprime(t.path(), destino, avance));
    std::optional<UnidadPequena> unidad;
    QString carpeta = t.folder();
    if (::geteuid() == 0) {
        unidad.emplace();
        if (!unidad->montada()) GTEST_SKIP() << unidad->motivo().toStdString();
        carpeta = unidad->carpeta();
        ASSERT_TRUE(QFile::copy(t.path(), QDir(carpeta).filePath(kMiembro)));
        ASSERT_TRUE(unidad->soloLectura(true));
    } else {
        ASSERT_TRUE(QFile::setPermissions(t.path(), QFile::ReadOwner | QFile::ReadGroup));
    }
    const QString vivo = QDir(carpeta).filePath(kMiembro);
    const QByteArray viva = huella(vivo);
    for (const bool desdeFuera : {false, true}) {
        SCOPED_TRACE(desdeFuera ? "/RESTAURAR" : "ventana principal");
        prompter.log.clear();
        prompter.inputs = {kPreguntaCorrecto};
        prompter.answers = {Answer::Yes};
        EXPECT_EQ(Restaurar(sesion, bd, desdeFuera, zip(), carpeta, prompter, avance), Restauracion::Rechazada);
        // Named, with what to do, as the start tells it: the drive that takes no writes, or the file.
        const QString dicho =
            unidad ? SystemError::sentence(SystemError::Kind::ReadOnly, carpeta)
                   : QStringLiteral("No dispone de permisos de red para poder abrir la base de datos: su usuario no "
                                    "puede escribir en el fichero «") +
                         vivo +
                         QStringLiteral("». Pida ese permiso a quien administra los equipos de la oficina, y vuelva "
                                        "a intentarlo.");
        EXPECT_EQ(prompter.texts(), QStringList{dicho + QStringLiteral("\nNo se ha restaurado nada.")});
        EXPECT_EQ(huella(vivo), viva);
        EXPECT_FALSE(QFile::exists(QDir(carpeta).filePath(kFicheroExtraido)));
    }
    EXPECT_EQ(cierres, 0);
    if (unidad) unidad->soloLectura(false);
    QFile::setPermissions(t.path(), QFile::ReadOwner | QFile::WriteOwner);
}

// The other workstations share the database through its group: the restored file keeps the replaced one's mode, and
// its group where the process may give it.
TEST_F(CopiaTest, RestoreKeepsTheReplacedFilesModeAndGroup)
{
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    const mode_t mascara = ::umask(022);
    const QByteArray vivo = QFile::encodeName(t.path());
    ASSERT_EQ(::chmod(vivo.constData(), 0660), 0);
    // Another group than the one new files get, when the process may give one (root may give any).
    std::vector<gid_t> grupos(64);
    grupos.resize(std::max(0, ::getgroups(int(grupos.size()), grupos.data())));
    if (::geteuid() == 0) grupos.push_back(::getegid() + 4242);
    bool otroGrupo = false;
    for (const gid_t g : grupos)
        if (g != ::getegid() && ::chown(vivo.constData(), uid_t(-1), g) == 0) {
            otroGrupo = true;
            break;
        }
    struct stat antes;
    ASSERT_EQ(::stat(vivo.constData(), &antes), 0);

    prompter.inputs = {kPreguntaCorrecto};
    prompter.answers = {Answer::Yes};
    EXPECT_EQ(Restaurar(sesion, bd, false, zip(), t.folder(), prompter, avance), Restauracion::Hecha);
    ::umask(mascara);
    struct stat despues;
    ASSERT_EQ(::stat(vivo.constData(), &despues), 0);
    EXPECT_NE(despues.st_ino, antes.st_ino);  // the file was replaced, not rewritten
    EXPECT_EQ(despues.st_mode & 07777, mode_t(0660));
    if (!otroGrupo) GTEST_SKIP() << "the process may give no group but its own: the kept group is not checked";
    EXPECT_EQ(despues.st_gid, antes.st_gid);
}

// A restore run from another system account than the one that owns the live database (the superuser's, here) gives
// the restored file to that account, with its group and mode: the office's account goes on opening it. Where the
// system refuses the owner, the restore is refused before anything is asked when the mode would shut that account
// out, naming both accounts; a mode that lets anyone write shuts nobody out.
TEST_F(CopiaTest, ARestoreKeepsTheOwnerOfTheDatabaseOrIsRefusedWhereItWouldShutItsAccountOut)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may make the live database another account's";
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    const QByteArray vivo = QFile::encodeName(t.path());
    constexpr uid_t kOficina = 4242;  // an account of no name
    constexpr gid_t kGrupo = 4343;
    const Permisos sistema = PermisosSistema();
    Permisos sinDueno = sistema;
    sinDueno.dueno = [](const QString&, uid_t) { return EPERM; };
    const struct {
        const char* caso;
        mode_t modo;
        bool duenoPermitido;
        bool hecha;
        uid_t dueno;  // of the restored file
    } casos[] = {
        {"owner kept", 0640, true, true, kOficina},
        {"owner refused, only its account writes", 0644, false, false, kOficina},
        {"owner refused, anyone writes", 0666, false, true, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_EQ(::chown(vivo.constData(), kOficina, kGrupo), 0);
        ASSERT_EQ(::chmod(vivo.constData(), c.modo), 0);
        const QByteArray viva = huella(t.path());
        prompter.log.clear();
        prompter.inputs = {kPreguntaCorrecto};
        prompter.answers = {Answer::Yes};
        EXPECT_EQ(
            Restaurar(sesion, bd, false, zip(), t.folder(), prompter, avance, c.duenoPermitido ? sistema : sinDueno),
            c.hecha ? Restauracion::Hecha : Restauracion::Rechazada);
        struct stat st;
        ASSERT_EQ(::stat(vivo.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, c.dueno);
        EXPECT_EQ(st.st_gid, kGrupo);
        EXPECT_EQ(st.st_mode & 07777, c.modo);
        EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(kFicheroExtraido)));
        if (!c.hecha) {
            EXPECT_EQ(prompter.texts(),
                      QStringList{QStringLiteral("La base de datos «") + t.path() +
                                  QStringLiteral("» es de la cuenta «4242» del sistema. Restaurada desde la cuenta "
                                                 "«root», pasaría a ser de esa cuenta y la cuenta «4242» ya no podría "
                                                 "abrirla. Restaure la copia de seguridad desde la cuenta «4242», o "
                                                 "pida a quien administra los equipos que lo haga.\nNo se ha "
                                                 "restaurado nada.")});
            EXPECT_EQ(huella(t.path()), viva);
        }
    }
}

// A share or disk that keeps no groups or modes refuses them with errors of its own: the database is replaced all the
// same, with the mode where only the group was refused; an input/output error leaves the live database in place.
TEST_F(CopiaTest, AGroupOrModeTheShareRefusesFailsTheReplacementOnlyOnAnIoError)
{
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    const QByteArray vivo = QFile::encodeName(t.path());
    const QString nuevo = QDir(t.folder()).filePath(kFicheroExtraido);
    const Permisos sistema = PermisosSistema();
    const struct {
        const char* caso;
        int grupo;  // the error the group is refused with, 0 when given
        int modo;   // the same for the mode
        bool hecho;
    } casos[] = {
        {"group EPERM", EPERM, 0, true},       {"group EACCES", EACCES, 0, true}, {"group EINVAL", EINVAL, 0, true},
        {"group ENOTSUP", ENOTSUP, 0, true},   {"group EIO", EIO, 0, true},       {"mode EPERM", 0, EPERM, true},
        {"mode ENOTSUP", 0, ENOTSUP, true},    {"mode EINVAL", 0, EINVAL, true},  {"mode EIO", 0, EIO, false},
        {"both refused", EPERM, EINVAL, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        cambiaBaseDatos();
        ASSERT_EQ(::chmod(vivo.constData(), 0660), 0);
        ASSERT_FALSE(Descomprime(zip(), nuevo, avance));
        const QByteArray viejo = huella(t.path());
        const QByteArray copia = huella(nuevo);
        ASSERT_NE(viejo, copia);
        Permisos permisos;
        permisos.grupo = [&](const QString& f, gid_t g) { return c.grupo ? c.grupo : sistema.grupo(f, g); };
        permisos.modo = [&](const QString& f, mode_t m) { return c.modo ? c.modo : sistema.modo(f, m); };

        const Error e = Reemplaza(nuevo, t.path(), permisos);
        EXPECT_EQ(static_cast<bool>(e), !c.hecho);
        EXPECT_EQ(huella(t.path()), c.hecho ? copia : viejo);
        struct stat st;
        ASSERT_EQ(::stat(vivo.constData(), &st), 0);
        if (!c.hecho || c.modo == 0) {
            EXPECT_EQ(st.st_mode & 07777, mode_t(0660));
        }
        QFile::remove(nuevo);
    }
}

// A log beside the live database that cannot be removed before the replacement is named, with what the system said
// of it: here a folder that has the name of the database's shared memory.
TEST_F(CopiaTest, ALogThatCannotBeRemovedBeforeTheReplacementIsNamedWithWhatTheSystemSaid)
{
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    const QString nuevo = QDir(t.folder()).filePath(kFicheroExtraido);
    ASSERT_FALSE(Descomprime(zip(), nuevo, avance));
    const QString memoria = t.path() + QStringLiteral("-shm");
    ASSERT_TRUE(QDir().mkpath(QDir(memoria).filePath(QStringLiteral("dentro"))));
    const QByteArray viejo = huella(t.path());

    const Error e = Reemplaza(nuevo, t.path(), PermisosSistema());

    EXPECT_EQ(e.description.toStdString(),
              (SystemError::sentence(SystemError::Kind::Name, memoria) + QStringLiteral(" (") +
               QString::fromLocal8Bit(std::strerror(ENOTEMPTY)) + QLatin1Char(')'))
                  .toStdString());
    EXPECT_EQ(huella(t.path()), viejo);
    EXPECT_TRUE(QFileInfo::exists(nuevo));
}

// A journal beside a live database that cannot be opened (a folder under its name: the superuser may read any file)
// cannot be dealt with: nothing is replaced, and the clerk is told why in Spanish.
TEST_F(CopiaTest, ALiveDatabaseThatCannotBeOpenedBesideAJournalIsToldAndLeftAsItWas)
{
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    bd.CierraBD();
    ASSERT_TRUE(QFile::remove(t.path()));
    ASSERT_TRUE(QDir().mkdir(t.path()));
    const QString diario = t.path() + QStringLiteral("-journal");
    {
        QFile f(diario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7") + QByteArray(4088, '\x01'));
    }
    prompter.log.clear();
    prompter.inputs = {kPreguntaCorrecto};

    EXPECT_EQ(Restaurar(sesion, bd, true, zip(), t.folder(), prompter, avance), Restauracion::Fallida);

    const QString dicho = QStringLiteral(
        "No se puede abrir el fichero de la base de datos: compruebe que existe, que la unidad de red está conectada y "
        "que tiene permiso para abrirlo. (unable to open database file)\nNo se ha restaurado nada.");
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].number, ErrorNumber::FileNotFound);
    EXPECT_EQ(prompter.errors[0].description.toStdString(), dicho.toStdString());
    EXPECT_EQ(ErrorReport::prepare(tRegistroError::desde(prompter.errors[0])).text.toStdString(), dicho.toStdString());
    EXPECT_TRUE(QFileInfo(t.path()).isDir());
    EXPECT_EQ(leeFichero(diario).size(), 4096);
    EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(kFicheroExtraido)));
}

// The extraction writes no more than the archive declares, and nothing at all when that does not fit.
TEST_F(CopiaTest, ExtractionIsBoundByTheDeclaredSizeAndTheFreeSpace)
{
    constexpr quint32 kDeclarado = 100000;
    const QString archivo = QDir(destino).filePath(QStringLiteral("prueba.zip"));
    const QString salida = QDir(t.folder()).filePath(kFicheroExtraido);
    QStringList carpetas;
    const struct {
        const char* caso;
        int datos;     // bytes of the member
        bool declara;  // its size declared as kDeclarado
        qint64 libre;  // what the probe answers
        int codigo;
        qint64 escritos;  // the most the file held while extracting
    } casos[] = {
        {"whole", int(kDeclarado), false, kDeclarado, 0, kDeclarado},
        {"the system cannot tell", int(kDeclarado), false, -1, 0, kDeclarado},
        {"larger than the free space", int(kDeclarado), false, kDeclarado - 1, kUnzipDiscoLleno, 0},
        {"longer than declared", 4 << 20, true, qint64(1) << 40, kUnzipNoValido, kDeclarado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        escribeZip(archivo, {{kMiembro, QByteArray(c.datos, 'a')}});
        if (c.declara) declaraTamano(archivo, kDeclarado);
        QFile::remove(salida);
        qint64 maximo = 0;
        avance.alAvanzar = [&](int) { maximo = std::max(maximo, QFileInfo(salida).size()); };
        carpetas.clear();
        const auto sonda = [&](const QString& carpeta) {
            carpetas << carpeta;
            return c.libre;
        };
        EXPECT_EQ(Descomprime(archivo, salida, avance, sonda).number, c.codigo);
        EXPECT_EQ(carpetas, QStringList{QFileInfo(salida).absolutePath()});
        EXPECT_LE(maximo, c.escritos);
        EXPECT_EQ(QFileInfo(salida).size(), c.codigo == 0 ? c.escritos : 0);
    }
}

TEST_F(CopiaTest, SecondWorkstationCannotLogOnWhileABackupOrRestoreRuns)
{
    FakePrompter suyo;
    auto otro = conecta(suyo);
    tSesion suya;
    QList<int> vistos;
    avance.alAvanzar = [&](int) {
        if (!vistos.isEmpty()) return;
        QString nombre;
        vistos << Logon::load(*otro, suya, nombre).number;
    };
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    const int trasCopia = vistos.size();
    avance.alAvanzar = [&](int) {
        if (vistos.size() > trasCopia) return;
        QString nombre;
        vistos << Logon::load(*otro, suya, nombre).number;
    };
    prompter.inputs = {kPreguntaCorrecto};
    prompter.answers = {Answer::Yes};
    EXPECT_EQ(Restaurar(sesion, bd, false, zip(), t.folder(), prompter, avance), Restauracion::Hecha);
    EXPECT_EQ(vistos, (QList<int>{ErrorNumber::ExclusiveHeld, ErrorNumber::ExclusiveHeld}));
    // Once the mark is given up the log-on goes on.
    Funciones::FinProcesoExclusivo(sesion);
    QString nombre;
    EXPECT_FALSE(Logon::load(*otro, suya, nombre));
}

TEST_F(CopiaTest, RestoreKilledAtAnyMomentLeavesAWholeDatabase)
{
    // Large enough for the kill to land inside every step.
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path()));
        ASSERT_FALSE(db.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) INSERT "
            "INTO D00NOT (Id, FNOTCIFNIF, FNOTNOTA, Usuario) SELECT i, '00000001R', hex(randomblob(100)), "
            "'0001' FROM n")));
    }
    ASSERT_TRUE(HacerCopia(sesion, bd, t.path(), destino, prompter, avance));
    cambiaBaseDatos();
    const QString vieja = QDir(t.folder()).filePath(QStringLiteral("vieja.db3"));
    ASSERT_TRUE(QFile::copy(t.path(), vieja));
    const QStringList antes = volcado(vieja);
    auto restaura = [&] {
        FakePrompter p;
        p.inputs = {kPreguntaCorrecto};
        NullProgress nada;
        tSesion s;
        const Restauracion r = Restaurar(s, {}, true, zip(), t.folder(), p, nada);
        _exit(r == Restauracion::Hecha ? 0 : 1);
    };
    QElapsedTimer reloj;
    reloj.start();
    const pid_t entero = fork();
    if (entero == 0) restaura();
    int estado = 0;
    ASSERT_EQ(waitpid(entero, &estado, 0), entero);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    const qint64 duracion = reloj.nsecsElapsed() / 1000;
    const QStringList despues = volcado(t.path());
    ASSERT_NE(despues, antes);

    constexpr int kPasos = 24;
    for (int i = 0; i < kPasos; ++i) {
        QFile::remove(t.path());
        ASSERT_TRUE(QFile::copy(vieja, t.path()));
        const pid_t hijo = fork();
        if (hijo == 0) restaura();
        usleep(static_cast<useconds_t>(duracion * i / kPasos));
        kill(hijo, SIGKILL);
        ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
        ASSERT_EQ(integridad(t.path()), QStringLiteral("ok")) << "paso " << i;
        const QStringList ahora = volcado(t.path());
        EXPECT_TRUE(ahora == antes || ahora == despues) << "paso " << i << ": ni la base vieja ni la nueva";
    }
}

TEST_F(CopiaTest, RestoreWithoutDatabaseTakesTheMarkOnlyWhenNobodyIsConnected)
{
    Funciones::FinProcesoExclusivo(sesion);
    tSesion arranque;
    {
        Error e;
        HeldFile ana = Presence::take(t.folder(), QStringLiteral("0002"), &e);
        ASSERT_TRUE(ana.isHeld());
        EXPECT_FALSE(TomaMarcaRestauracion(t.folder(), arranque, prompter));
        EXPECT_EQ(prompter.texts(), QStringList{Funciones::MensajeSoloEnRed()});
        EXPECT_FALSE(arranque.rsMarcaExclusiva.isHeld());
    }
    {
        Error e;
        HeldFile otraMarca = Presence::takeExclusiveMark(t.folder(), &e);
        ASSERT_TRUE(otraMarca.isHeld());
        EXPECT_FALSE(TomaMarcaRestauracion(t.folder(), arranque, prompter));
        EXPECT_EQ(prompter.texts().last(), Funciones::MensajeProgramaBloqueado());
    }
    EXPECT_TRUE(TomaMarcaRestauracion(t.folder(), arranque, prompter));
    EXPECT_TRUE(arranque.rsMarcaExclusiva.isHeld());
}

}  // namespace
