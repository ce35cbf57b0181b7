// An office that restores a backup after it sent a remittance, and remits again: the program's own backup and
// restore, closing and remittance runs.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "admin/copia_seguridad.h"
#include "remittance/oficina_remesa.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_sesion.h"

namespace {

class RemesaRestaurada : public ::testing::Test, public OficinaRemesa {
protected:
    RemesaRestaurada()
    {
        bd.CierraBD = [this] {
            datos.Conexion(SqliteDatabase());
            t.db().close();
        };
    }

    // A backup or restore as the backup window starts it: the clerk alone under the exclusive mark, the database
    // opened again afterwards and the mark given up.
    void solo(const std::function<void()>& haz)
    {
        ASSERT_TRUE(Funciones::EstaSoloEnRed(datos, sesion, prompter, false));
        haz();
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path()));
        ASSERT_FALSE(db.applySharedFileSettings());
        datos.Conexion(std::move(db));
        Funciones::LiberaMarcaExclusiva(sesion);
    }
    int contador() { return t.scalar(QStringLiteral("SELECT FENTNENVIO FROM M00ENT")).toInt(); }
    QString remitida(int n) const { return QDir(carpetaRemesa(n)).filePath(fichero(n)); }

    Funciones::ProcedimientosBD bd;
    QTemporaryDir copias;
    NullProgress avance;
};

// Back up after remittance 12; remittance 13 is sent; the backup is restored (the counter reads 12 again and the
// application of 13 is closed again). The next run would take 13, whose file is at its target: it takes 14 with its
// own block, says so, and the counter follows; file 13 still holds its block.
TEST_F(RemesaRestaurada, TheNextRemittanceTakesTheNumberAfterTheFileSentSinceTheBackup)
{
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_GE(cierra(kGanadero), 0);
    ASSERT_TRUE(remesa({persona1()}).registrada);
    solo([&] { ASSERT_TRUE(CopiaSeguridad::HacerCopia(sesion, bd, t.path(), copias.path(), prompter, avance)); });
    const Remesar::ResultadoRemesa trece = remesa({ganadero1()});
    ASSERT_TRUE(trece.registrada);
    ASSERT_EQ(trece.numero, 13);
    prompter.inputs = {CopiaSeguridad::kPreguntaCorrecto};
    prompter.answers = {Answer::Yes};
    solo([&] {
        ASSERT_EQ(CopiaSeguridad::Restaurar(sesion, bd, false,
                                            QDir(copias.path()).filePath(CopiaSeguridad::kFicheroZip), t.folder(),
                                            prompter, avance),
                  CopiaSeguridad::Restauracion::Hecha);
    });
    ASSERT_EQ(contador(), 12);
    ASSERT_EQ(de2(kGanadero, "FDE2ESTPAC").toInt(), 2);
    ASSERT_GE(cierra(kOtra), 0);
    prompter.log.clear();

    const Remesar::ResultadoRemesa r = remesa({otra1()});

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.numero, 14);
    EXPECT_EQ(bloques(remitida(14)), QStringList{kOtra});
    EXPECT_EQ(bloques(remitida(13)), QStringList{kGanadero});
    EXPECT_EQ(bloques(remitida(12)), QStringList{kPersona});
    EXPECT_EQ(contador(), 14);
    EXPECT_EQ(filas(QStringLiteral("SELECT FREMCODIGO FROM D00REM ORDER BY 1")),
              QStringList({QStringLiteral("i:12"), QStringLiteral("i:14")}));
    EXPECT_EQ(de2(kOtra, "FDE2REMPAC").toInt(), 14);
    EXPECT_EQ(prompter.texts(),
              QStringList({QStringLiteral("Se han seleccionado 1 solicitud para remesar"),
                           Remesar::MensajeNumeroOcupado(remitida(13), 13, 14), QStringLiteral("Remesa finalizada")}));
}

}  // namespace
