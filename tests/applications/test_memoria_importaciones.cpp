#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "applications/solicitud.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_solicitud.h"
#include "support/fichero_rec.h"
#include "support/memoria_proceso.h"

namespace {

const QString kCifMemoria = QStringLiteral("12345678Z");

// The file with 64 MiB of line ends after its records.
void alargaConFinesDeLinea(const QString& ruta)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::Append));
    const QByteArray bloque = QByteArray("\r\n").repeated(1 << 19);  // 1 MiB
    for (int i = 0; i < 64; ++i) ASSERT_EQ(f.write(bloque), bloque.size());
}

QString copiaFixture(const QString& carpeta, const QString& nombre)
{
    const QString destino = QDir(carpeta).filePath(nombre);
    EXPECT_TRUE(QFile::copy(QStringLiteral(SURCANO_TESTS_DIR "/applicants/fixtures/") + nombre, destino));
    return destino;
}

// Each line import runs in a process of its own, whose peak memory it then reports: the file's line ends are read
// as a stream, never held, so the peak stays far below the file's size in lines.
TEST(MemoriaImportaciones, AFileOfLineEndsIsReadAsAStream)
{
    if (MemoriaProceso::conAddressSanitizer()) GTEST_SKIP() << MemoriaProceso::kSinCotaConAddressSanitizer;
    AdoFixture f;
    ASSERT_FALSE(Funciones::InicializaDatosSolicitud(f.datos, kCifMemoria, 1));
    ASSERT_FALSE(Solicitudes::InsertaSolicitudNueva(f.datos, QDate(2013, 2, 1)));
    const QString delimitador = FicheroRec::escribe(
        f.t.folder(), kCifMemoria,
        FicheroRec::conCabecera(kCifMemoria,
                                {FicheroRec::rec(1, 1, QStringLiteral("081"), QStringLiteral("000"), 100)}));
    const struct {
        const char* tipo;
        QString fichero;
        QString mensaje;  // of an import done
    } casos[] = {
        {"delimitador", delimitador, QStringLiteral("Se han importado las parcelas satisfactoriamente.")},
        {"torvel", copiaFixture(f.t.folder(), QStringLiteral("2013_12345678Z_0001.TXT")),
         QStringLiteral("Datos recuperados correctamente")},
        {"derechos", copiaFixture(f.t.folder(), QStringLiteral("DPU12345678Z13.TXT")),
         QStringLiteral("No se importó ningún derecho")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        alargaConFinesDeLinea(c.fichero);
        QProcess p;
        p.start(QStringLiteral(SURCANO_BIN_DIR "/importacion_helper"),
                {QLatin1String(c.tipo), f.t.path(), c.fichero, kCifMemoria});
        ASSERT_TRUE(p.waitForFinished(240000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QStringList salida = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        ASSERT_GE(salida.size(), 2);
        EXPECT_EQ(salida[0], c.mensaje) << p.readAllStandardError().toStdString();
        const long picoKb = salida[1].toLong();
        EXPECT_GT(picoKb, 0);
        EXPECT_LT(picoKb * 1024, 100'000'000L);
        QFile::remove(c.fichero);
    }
}

}  // namespace
