// An office that restores a backup after it sent a remittance, or copies the backup's database back by hand, and
// remits again: the program's own backup and restore, closing and remittance runs.
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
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
    // The program's backup of the database, and its restore.
    void copiaSeguridad()
    {
        solo([&] { ASSERT_TRUE(CopiaSeguridad::HacerCopia(sesion, bd, t.path(), copias.path(), prompter, avance)); });
    }
    void restaura()
    {
        prompter.inputs = {CopiaSeguridad::kPreguntaCorrecto};
        prompter.answers = {Answer::Yes};
        solo([&] {
            ASSERT_EQ(CopiaSeguridad::Restaurar(sesion, bd, false,
                                                QDir(copias.path()).filePath(CopiaSeguridad::kFicheroZip), t.folder(),
                                                prompter, avance),
                      CopiaSeguridad::Restauracion::Hecha);
        });
    }
    // The backup's database put back over the live one by hand, not by the program's restore: nothing carries the
    // numbering over, and the runs' look at the folders is what keeps a number from going out twice.
    void copiaDeVuelta()
    {
        solo([&] {
            bd.CierraBD();
            const QString extraida = QDir(copias.path()).filePath(QStringLiteral("extraida.db3"));
            QFile::remove(extraida);
            ASSERT_FALSE(CopiaSeguridad::Descomprime(QDir(copias.path()).filePath(CopiaSeguridad::kFicheroZip),
                                                     extraida, avance));
            ASSERT_TRUE(QFile::remove(t.path()));
            ASSERT_TRUE(QFile::copy(extraida, t.path()));
        });
    }
    int contador() { return t.scalar(QStringLiteral("SELECT FENTNENVIO FROM M00ENT")).toInt(); }
    QString remitida(int n) const { return QDir(carpetaRemesa(n)).filePath(fichero(n)); }

    Funciones::ProcedimientosBD bd;
    QTemporaryDir copias;
    NullProgress avance;
};

// Back up after remittance 12; remittance 13 is sent; the backup's database is copied back by hand (the counter
// reads 12 again and the application of 13 is closed again). The next run would take 13, whose file is at its target: it takes 14 with its
// own block, says so, and the counter follows; file 13 still holds its block.
TEST_F(RemesaRestaurada, TheNextRemittanceTakesTheNumberAfterTheFileSentSinceTheBackup)
{
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_GE(cierra(kGanadero), 0);
    ASSERT_TRUE(remesa({persona1()}).registrada);
    copiaSeguridad();
    const Remesar::ResultadoRemesa trece = remesa({ganadero1()});
    ASSERT_TRUE(trece.registrada);
    ASSERT_EQ(trece.numero, 13);
    copiaDeVuelta();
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
              QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                           Remesar::MensajeNumeroOcupado(remitida(13), 13, 14), QStringLiteral("Remesa finalizada")}));
}

// After a backup, remittance 12 went out one way; the backup's database is copied back by hand and the next
// remittance goes another way.
// Wherever 12's file went (the send folder, a folder typed at this workstation, the fixed remittance folder of the
// settings), the next run sees it, takes 13 and says so first: the agency never gets two files of one number. So
// too when 12's run was killed once it had recorded it, its copy left under the temporary name: the restored
// database records neither, the putting right tells the copy and leaves it (the clerk may give it its final name).
struct Recorrido {
    const char* caso;
    enum Via { Envio, Carpeta, Fija } antes, despues;
    bool otroPuesto;      // 12 was sent from another workstation: its working folder is not this one's
    bool matada = false;  // 12's run was killed before its copy took its final name
};

void PrintTo(const Recorrido& r, std::ostream* os) { *os << r.caso; }

class RemesaRestauradaPorOtraVia : public RemesaRestaurada, public ::testing::WithParamInterface<Recorrido> {
protected:
    ~RemesaRestauradaPorOtraVia() override { QSettings().remove(QStringLiteral("General/PathRemesaPAC")); }

    Remesar::ResultadoRemesa remesaPor(Recorrido::Via via, const Remesar::SolicitudRemesa& s, const QString& puesto)
    {
        Remesar::ServiciosRemesa servicios = this->servicios();
        return remesaCon(servicios, via, s, puesto);
    }
    Remesar::ResultadoRemesa remesaCon(Remesar::ServiciosRemesa& servicios, Recorrido::Via via,
                                       const Remesar::SolicitudRemesa& s, const QString& puesto)
    {
        servicios.carpetaDatos = puesto;
        const QString carpeta = via == Recorrido::Fija ? fija.path() : destino.path();
        return Remesar::ProcesoRemesar(servicios, {s}, {via == Recorrido::Envio, carpeta, false}, false);
    }
    // Where remittance n's file goes that way.
    QString enviada(Recorrido::Via via, int n) const
    {
        const QString carpeta = via == Recorrido::Envio  ? envio
                                : via == Recorrido::Fija ? FuncionesDisco::CarpetaNumerada(fija.path(), n)
                                                         : carpetaRemesa(n);
        return QDir(carpeta).filePath(fichero(n));
    }

    QTemporaryDir fija;        // the fixed remittance folder of the settings
    QTemporaryDir otroPuesto;  // another workstation's data folder
};

TEST_P(RemesaRestauradaPorOtraVia, TheNextRemittanceSeesTheNumberSentAnotherWay)
{
    const Recorrido r = GetParam();
    QSettings().setValue(QStringLiteral("General/PathRemesaPAC"), fija.path());
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_GE(cierra(kGanadero), 0);
    copiaSeguridad();
    const QString puesto = r.otroPuesto ? otroPuesto.path() : carpetaDatos.path();
    QString doce = r.otroPuesto ? enviada(r.antes, 12) : trabajoRemesa(12);
    QStringList avisos;
    // 12 is passed over for this workstation's working file, unless a file of it is at a target.
    const bool trabajo = !r.otroPuesto && !r.matada;
    if (r.matada) {
        ASSERT_TRUE(remesaMatada("D00REM", Muerte::Confirmada, [&](Remesar::ServiciosRemesa& s) {
            (void)remesaCon(s, r.antes, persona1(), puesto);
        }));
        const QString carpeta = QFileInfo(enviada(r.antes, 12)).path();
        ASSERT_EQ(temporales(carpeta, fichero(12)).size(), 1);
        doce = QDir(carpeta).filePath(temporales(carpeta, fichero(12)).value(0));
        avisos << avisoAjenas({lineaAjena(doce, Remesar::kDeOtraBaseOVersionAnterior)});
    } else {
        ASSERT_EQ(remesaPor(r.antes, persona1(), puesto).numero, 12);
    }
    ASSERT_EQ(bloques(r.matada ? doce : enviada(r.antes, 12)), QStringList{kPersona});
    copiaDeVuelta();
    ASSERT_EQ(contador(), 11);
    prompter.log.clear();

    const Remesar::ResultadoRemesa hecha = remesaPor(r.despues, ganadero1(), carpetaDatos.path());

    ASSERT_TRUE(hecha.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(hecha.numero, 13);
    EXPECT_EQ(prompter.texts(), avisos + QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                                                      trabajo ? Remesar::MensajeCopiaTrabajo(doce, 12, 13)
                                                              : Remesar::MensajeNumeroOcupado(doce, 12, 13),
                                                      QStringLiteral("Remesa finalizada")}));
    EXPECT_EQ(bloques(r.matada ? doce : enviada(r.antes, 12)), QStringList{kPersona});
    EXPECT_EQ(bloques(enviada(r.despues, 13)), QStringList{kGanadero});
    EXPECT_FALSE(QFileInfo::exists(enviada(r.despues, 12)));
    EXPECT_EQ(contador(), 13);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Vias, RemesaRestauradaPorOtraVia, ::testing::Values(
    Recorrido{"SendFolderThenADisk",            Recorrido::Envio,   Recorrido::Carpeta, true},
    Recorrido{"ATypedFolderThenTheSendFolder",  Recorrido::Carpeta, Recorrido::Envio,   false},
    Recorrido{"TheFixedFolderThenTheSendFolder", Recorrido::Fija,   Recorrido::Envio,   true},
    Recorrido{"AKilledRunsCopyAtTheSendFolderThenADisk",         Recorrido::Envio, Recorrido::Carpeta, false, true},
    Recorrido{"AKilledRunsCopyAtTheFixedFolderThenTheSendFolder", Recorrido::Fija,  Recorrido::Envio,   false, true}),
    [](const ::testing::TestParamInfo<Recorrido>& i) { return std::string(i.param.caso); });
// clang-format on

// Workstation A sends remittance 13 after the backup, through its own send folder or to a folder typed there; the
// program restores the backup. Workstation B, with a send folder and a data folder of its own and no word of where A's
// runs went, remits to a disk folder: nothing of 13 is in any folder it looks at, and the restored database goes on
// from 13, as the clerk was told when it was restored. The agency never gets two remittances 13.
class RestauradaEnOtroPuesto : public RemesaRestaurada, public ::testing::WithParamInterface<bool> {
protected:
    Remesar::ResultadoRemesa remesaEnPuesto(const QTemporaryDir& puesto, const Remesar::SolicitudRemesa& s,
                                            const Remesar::OpcionesDestino& opciones)
    {
        sesion.sDirEnvio = QDir(puesto.path()).filePath(QStringLiteral("envio"));
        Settings::setUltimoDestinoRemesaPAC({});  // kept by each workstation
        Remesar::ServiciosRemesa s_ = servicios();
        s_.carpetaDatos = puesto.path();
        return Remesar::ProcesoRemesar(s_, {s}, opciones, false);
    }
    QTemporaryDir puestoA, tecleada, puestoB;
};

TEST_P(RestauradaEnOtroPuesto, TheNextRemittanceGoesOnFromTheNumberSentSinceTheBackup)
{
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_GE(cierra(kGanadero), 0);
    ASSERT_TRUE(remesa({persona1()}).registrada);
    copiaSeguridad();
    const Remesar::ResultadoRemesa trece = remesaEnPuesto(puestoA, ganadero1(), {GetParam(), tecleada.path(), false});
    ASSERT_TRUE(trece.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(trece.numero, 13);
    prompter.log.clear();

    restaura();

    EXPECT_EQ(
        prompter.texts().mid(2),
        QStringList({CopiaSeguridad::kRestauracionHecha,
                     CopiaSeguridad::MensajeNumeracionConservada({{QStringLiteral("Remesas de solicitudes"), 13, 12}}),
                     CopiaSeguridad::kEntreDeNuevo}));
    EXPECT_EQ(contador(), 13);
    ASSERT_GE(cierra(kOtra), 0);
    prompter.log.clear();

    const Remesar::ResultadoRemesa r = remesaEnPuesto(puestoB, otra1(), {false, destino.path(), false});

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.numero, 14);
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                                             QStringLiteral("Remesa finalizada")}));
    EXPECT_EQ(bloques(remitida(14)), QStringList{kOtra});
    EXPECT_EQ(contador(), 14);
}

INSTANTIATE_TEST_SUITE_P(Vias, RestauradaEnOtroPuesto, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "ThroughItsSendFolder" : "ToAFolderTypedThere");
                         });

}  // namespace
