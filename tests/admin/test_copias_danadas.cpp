#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include "admin/admin_fixture.h"
#include "admin/copia_seguridad.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/interaction.h"
#include "shell/upgrade/juicio_copia.h"
#include "shell/upgrade/paginas_fichero.h"
#include "support/copias_hostiles.h"

using namespace CopiaSeguridad;

namespace {

// The name of the files whose fsync fails as on a drive whose writes were lost, while it is set.
QString sinSincronia;

}  // namespace

// Every fsync of the process passes here: that of a file named sinSincronia fails, the others are the system's.
extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const Fsync sistema = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    if (!sinSincronia.isEmpty() &&
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd))).fileName() == sinSincronia) {
        errno = EIO;
        return -1;
    }
    return sistema(fd);
}

namespace {

// The live file as the system knows it: one put in its place, or written, is another.
std::tuple<ino_t, off_t, time_t, long> identidad(const QString& ruta)
{
    struct stat s {};
    if (::stat(QFile::encodeName(ruta).constData(), &s) != 0) return {};
    return {s.st_ino, s.st_size, s.st_mtim.tv_sec, s.st_mtim.tv_nsec};
}

qint64 solicitantesDe(const QString& ruta)
{
    SqliteDatabase db;
    if (db.open(ruta, SqliteDatabase::Mode::ExistingReadOnly)) return -1;
    return db.scalar(QStringLiteral("SELECT count(*) FROM D00SOL")).toLongLong();
}

// The pages of the table's tree and its indexes', and of the list of objects, as SQLite counts them.
qint64 paginasDe(SqliteDatabase& db, const QString& tabla)
{
    return db
        .scalar(QStringLiteral("SELECT count(*) FROM dbstat WHERE name IN (SELECT name FROM sqlite_master WHERE "
                               "tbl_name = ?1) OR (?1 = 'sqlite_master' AND name = 'sqlite_schema')"),
                {tabla})
        .toLongLong();
}

// The office of one workstation alone, ready to restore into its folder from the backups' folder.
class RestauraCopia : public Oficina {
protected:
    void SetUp() override
    {
        Oficina::SetUp();
        t.db().close();
        bd.CierraBD = [this] { datos->Conexion(SqliteDatabase()); };
        bd.AjustaBD = [this] { return Funciones::AjustaBD(*datos); };
        ASSERT_TRUE(Funciones::EstaSoloEnRed(*datos, sesion, prompter, false));
        ASSERT_TRUE(QDir(t.folder()).mkdir(QStringLiteral("copias")));
        destino = QDir(t.folder()).filePath(QStringLiteral("copias"));
    }
    void TearDown() override
    {
        sinSincronia.clear();
        Oficina::TearDown();
    }

    QString zip() const { return QDir(destino).filePath(kFicheroZip); }

    Funciones::ProcedimientosBD bd;
    QString destino;
    NullProgress avance;
};

// Either side of the size from which SQLite's integrity check ran on several connections, an archive whose file's
// header counts otherwise than its pages, or whose trees are damaged, is judged as SQLite judges it once the views that
// keep its whole-file check from the free list are taken out: what it finds damaged is never restored as it stands,
// but refused, or written again whole where every tree is; what it finds whole is restored. By both paths alike,
// whatever the file's size.
TEST_F(RestauraCopia, ADamagedArchiveIsRefusedOrWrittenAgainWholeAsSQLiteJudgesItWhateverItsSize)
{
    using CopiasHostiles::CopiaDanada;
    const QString danada = QDir(t.folder()).filePath(QStringLiteral("danada.db3"));
    for (const bool grande : {false, true}) {
        const QString base = CopiasHostiles::oficinaParaDanar(grande, CopiasHostiles::Vaciado::Ninguno);
        {
            // The bytes of its trees on their side of twice the part of a connection, and the applicants the
            // largest table, whose check the connections start with.
            SqliteDatabase db;
            ASSERT_FALSE(db.open(base, SqliteDatabase::Mode::ExistingReadOnly));
            Error e;
            const qint64 bytes =
                Funciones::CuentaPaginas(db, &e).objetos * db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
            ASSERT_FALSE(e) << e.description.toStdString();
            EXPECT_EQ(bytes >= 2 * Funciones::kBytesPorConexion, grande) << bytes;
            const qint64 mayor = paginasDe(db, CopiasHostiles::kMayorTabla);
            EXPECT_GT(mayor, paginasDe(db, QStringLiteral("sqlite_master")));
            for (const QVariantList& otra : db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                                   "'table' AND name <> ?"),
                                                    {CopiasHostiles::kMayorTabla}))
                EXPECT_GT(mayor, paginasDe(db, otra.value(0).toString())) << otra.value(0).toString().toStdString();
        }
        for (const CopiaDanada& c : CopiasHostiles::copiasDanadas()) {
            SCOPED_TRACE(std::string(c.caso) + (grande ? ", grande" : ", pequeña"));
            QFile::remove(danada);
            ASSERT_TRUE(QFile::copy(CopiasHostiles::oficinaParaDanar(grande, c.vaciado), danada));
            ASSERT_NO_FATAL_FAILURE(c.dana(danada));
            // The fault is one SQLite finds, or none.
            const QString sqlite = CopiasHostiles::integridadSinVistas(danada);
            ASSERT_EQ(sqlite == QLatin1String("ok"), c.juicio == CopiaDanada::Entera) << sqlite.toStdString();
            ASSERT_FALSE(Comprime(danada, destino, avance));
            for (const bool desdeFuera : {false, true}) {
                SCOPED_TRACE(desdeFuera ? "/RESTAURAR" : "ventana principal");
                const auto viva = identidad(t.path());
                prompter.log.clear();
                prompter.inputs = {kPreguntaCorrecto};
                prompter.answers = {Answer::Yes};
                const Restauracion hecha = Restaurar(sesion, bd, desdeFuera, zip(), t.folder(), prompter, avance);
                if (c.juicio == CopiaDanada::Rechazada) {
                    EXPECT_EQ(hecha, Restauracion::Rechazada);
                    EXPECT_EQ(prompter.texts(), QStringList{kCopiaNoValida});
                    EXPECT_EQ(identidad(t.path()), viva);
                    continue;
                }
                ASSERT_EQ(hecha, Restauracion::Hecha) << prompter.texts().join(QLatin1Char('\n')).toStdString();
                EXPECT_EQ(prompter.texts().mid(prompter.texts().size() - 2),
                          (QStringList{kRestauracionHecha, kEntreDeNuevo}));
                // Whole as SQLite reads it without the views, every page owned, every applicant there.
                EXPECT_EQ(CopiasHostiles::integridadSinVistas(t.path()), QStringLiteral("ok"));
                // The pointer maps of a file that vacuums itself are SQLite's, which dbstat does not count.
                if (c.vaciado == CopiasHostiles::Vaciado::Ninguno) {
                    EXPECT_EQ(CopiasHostiles::paginasDeNadie(t.path()), 0);
                }
                EXPECT_EQ(solicitantesDe(t.path()), solicitantesDe(danada));
                datos = conecta(prompter);
            }
        }
    }
}

// The restore waits for the extracted file to be on its drive before it asks the clerk anything: a file whose writing
// to its drive fails is refused, told as the unpacking tells a drive that fails, and nobody is asked to give up his
// data for it. By both paths.
TEST_F(RestauraCopia, TheExtractedFileIsOnItsDriveBeforeTheClerkIsAsked)
{
    ASSERT_FALSE(Comprime(t.path(), destino, avance));
    const auto viva = identidad(t.path());
    sinSincronia = kFicheroExtraido;
    for (const bool desdeFuera : {false, true}) {
        SCOPED_TRACE(desdeFuera ? "/RESTAURAR" : "ventana principal");
        prompter.log.clear();
        prompter.inputs = {kPreguntaCorrecto};
        prompter.answers = {Answer::Yes};
        EXPECT_EQ(Restaurar(sesion, bd, desdeFuera, zip(), t.folder(), prompter, avance), Restauracion::Rechazada);
        EXPECT_EQ(prompter.texts(), QStringList{MensajeNoRestaurada(FalloAlEscribir(t.folder(), EIO).description)});
        EXPECT_EQ(identidad(t.path()), viva);
        EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(kFicheroExtraido)));
    }
    // Once its drive takes it, the same archive is restored.
    sinSincronia.clear();
    prompter.log.clear();
    prompter.inputs = {kPreguntaCorrecto};
    EXPECT_EQ(Restaurar(sesion, bd, true, zip(), t.folder(), prompter, avance), Restauracion::Hecha);
}

}  // namespace
