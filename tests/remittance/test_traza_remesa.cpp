#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "oficina_remesa.h"
#include "shell/db_snapshot.h"
#include "support/grabacion_sentencias.h"

namespace {

class TrazaRemesa : public ::testing::Test, public OficinaRemesa {};

// The remittance benchmark's baseline: what a run makes on the database, made again with plain statements on a copy
// of the office as it was before the run, must leave the copy as the run left the office.
TEST_F(TrazaRemesa, TheStatementsOfARunReplayedOnACopyOfTheOfficeLeaveItAsTheRunLeftTheOffice)
{
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_GE(cierra(kGanadero), 0);
    const QString copia = QDir(t.folder()).filePath(QStringLiteral("copia.db3"));
    ASSERT_TRUE(QFile::copy(t.path(), copia));

    GrabacionSentencias::Grabacion grabacion(datos.Conexion().handle());
    ASSERT_TRUE(remesa({persona1(), ganadero1()}).registrada);
    grabacion.para();
    EXPECT_EQ(grabacion.error(), QString());

    SqliteDatabase db;
    ASSERT_FALSE(db.open(copia));
    ASSERT_FALSE(db.applySharedFileSettings());
    EXPECT_EQ(GrabacionSentencias::Reproduce(db.handle(), grabacion.sentencias()), QString());
    EXPECT_EQ(DbSnapshot::everything(db), DbSnapshot::everything(t.db()));
}

}  // namespace
