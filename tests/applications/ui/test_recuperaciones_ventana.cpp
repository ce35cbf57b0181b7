/*
 * Runs the two recovery offers of the application window with real message boxes and a visible
 * progress bar. A test puts rows in the previous campaign's database, points the session folders
 * at it, queues its answers and calls an offer. The offer blocks while a box is open, so a
 * repeating timer answers from inside the box's event loop and records each text. The test then
 * compares the recorded texts and bar captions, and the rows written to the application's
 * database.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <deque>

#include "applications/solicitud.h"
#include "applications/ui/recuperaciones_ventana.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/schema.h"
#include "shell/session/sesion.h"
#include "support/campaign_db.h"

using namespace Solicitudes;
using Funciones::Campana;

namespace {

const QString kCifVentana = QStringLiteral("12345678Z");

// A window with its progress bar, whose message boxes are answered as they come up and saved as pictures.
class RecuperacionesVentana : public ::testing::Test, public AdoFixture {
protected:
    // Both databases are made in the folder of the fixture's own database. The base class is
    // constructed before these members, so that folder is there when they need it.
    CampaignDb actual{t.folder(), Campana::Actual};
    CampaignDb anterior{t.folder(), Campana::Anterior};
    QWidget ventana;
    // Owned by the window, which deletes it as its child, so it must be declared after the window.
    QProgressBar* barTrabajando = new QProgressBar(&ventana);
    std::deque<QMessageBox::StandardButton> respuestas;  // for the questions; messages get OK
    QStringList cajas;
    QStringList barraVista;  // the bar's caption each time it moved while shown
    QTimer responde;
    // The session is shared by the whole process. These copies are taken before the test changes
    // the folders, and TearDown puts them back.
    QString actualGuardada = Sesion.sDirDatosActuales;
    QString anteriorGuardada = Sesion.sDirDatosAnteriores;
    int fotos = 0;
    // With SURCANO_SHOTS set to a folder, the picture is kept there for a look; taken as it is, events left alone.
    static void foto(QWidget* w, const QString& nombre)
    {
        const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
        if (carpeta.isEmpty()) return;
        QDir().mkpath(carpeta);
        w->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
    }
    // Begins the picture names. It is read when a picture is taken, so a test can set it after
    // SetUp, as long as it does so before the offer.
    QString prefijo;

    void SetUp() override
    {
        ventana.setObjectName(QStringLiteral("frmSolicitudes"));
        auto* layout = new QVBoxLayout(&ventana);
        layout->addWidget(barTrabajando);
        // Hidden explicitly, or showing the window would show the bar too. A visible bar later on
        // means that the offer showed it.
        barTrabajando->hide();
        ventana.resize(480, 80);
        ventana.show();
        // The caption is read at the moment the value changes, so the offer has to set the caption
        // before the value for the two to agree.
        QObject::connect(barTrabajando, &QProgressBar::valueChanged, [this] {
            if (!barTrabajando->isVisible()) return;
            barraVista << barTrabajando->format();
            if (barTrabajando->value() == 2) foto(&ventana, prefijo + QStringLiteral("_barra"));
        });
        // The test can't run a line of its own while a modal box is open, but timers still fire
        // there. A tick that finds no message box does nothing and leaves it to the next.
        QObject::connect(&responde, &QTimer::timeout, [this] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja || !caja->isVisible()) return;
            cajas << caja->text();
            foto(caja, QStringLiteral("%1_%2").arg(prefijo).arg(++fotos));
            // A box with an OK button takes nothing from the queue. With answers {No, Yes}, the
            // first question gets No, the second Yes and the closing message OK. An unexpected
            // question gets No, so the test fails on its texts instead of hanging.
            QAbstractButton* boton = caja->button(QMessageBox::Ok);
            if (!boton) {
                const QMessageBox::StandardButton b = respuestas.empty() ? QMessageBox::No : respuestas.front();
                if (!respuestas.empty()) respuestas.pop_front();
                boton = caja->button(b);
            }
            ASSERT_NE(boton, nullptr);
            boton->click();
        });
        responde.start(20);

        // Leaves a catalogue of one crop, 009 with variety "...", which the parcels of the
        // declaration test refer to.
        for (const char* tabla : {"M00PRD", "M00VAR", "M00CPV"})
            t.exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
        t.exec(QStringLiteral("INSERT INTO M00PRD (FPRDCODIGO, FPRDIMPRES, FPRDLINAYU) VALUES ('009', 1, 'AU')"));
        t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO) VALUES (1, '009', '...')"));
        ASSERT_FALSE(Schema::createAuxFile(QStringLiteral("incidences/aux/Incidencias.mdb.sql"),
                                           QDir(t.folder()).filePath(QStringLiteral("Incidencias.mdb"))));
    }
    void TearDown() override
    {
        Sesion.sDirDatosActuales = actualGuardada;
        Sesion.sDirDatosAnteriores = anteriorGuardada;
    }

    // Both campaigns live in one folder, so a flag only decides whether that campaign's path is
    // set or empty.
    void carpetas(bool conActual, bool conAnterior)
    {
        Sesion.sDirDatosActuales = conActual ? t.folder() : QString();
        Sesion.sDirDatosAnteriores = conAnterior ? t.folder() : QString();
    }
};

TEST_F(RecuperacionesVentana, TheMarksOfferAsksOverTheWindowAndWritesTheApplicationAnsweredYes)
{
    prefijo = QStringLiteral("marcas");
    // Only the previous campaign gets a row, yet the current campaign is asked about first; hence
    // the No before the Yes.
    anterior.solicitud({{QStringLiteral("CIFNIF"), kCifVentana}, {QStringLiteral("SOL_SM2"), QStringLiteral("S")}});
    carpetas(true, true);
    respuestas = {QMessageBox::No, QMessageBox::Yes};
    const MarcasRecuperadas r = OfreceRecuperarMarcasVentana(&ventana, datos, kCifVentana, true, false);
    EXPECT_EQ(r.solicitud, 1);
    EXPECT_TRUE(r.agroambientales);
    EXPECT_EQ(
        cajas,
        (QStringList{QStringLiteral("RECUPERACIÓN DE LA DECLARACIÓN DE LA CAMPAÑA ACTUAL: \r\n\r\n ¿Desea recuperar "
                                    "las marcas de ayudas del impreso DG de la declaración de la campaña actual?"),
                     QStringLiteral("RECUPERACIÓN DEL AÑO ANTERIOR: \r\n\r\n ¿Desea recuperar las marcas de "
                                    "ayudas del impreso DG de la campaña anterior?"),
                     QStringLiteral("Ha importado ayudas líneas agroambientales, revise los organismos de control.")}));
    // The sum is 2 only with both marks at 1. A null in either would make the whole sum null,
    // which reads as 0.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDECSOLSM2 + FDECADMRPU FROM D00DEC WHERE FDECCIFNIF=? AND FDECCODSOL=1"),
                       {kCifVentana})
                  .toInt(),
              2);
}

TEST_F(RecuperacionesVentana, TheDeclarationOfferShowsItsProgressInTheWindowsBar)
{
    prefijo = QStringLiteral("superficies");
    // This offer is told which application to fill, so application 1 must exist beforehand. In the
    // marks test the offer writes it itself.
    ASSERT_FALSE(Funciones::InicializaDatosSolicitud(datos, kCifVentana, 1));
    ASSERT_FALSE(InsertaSolicitudNueva(datos));
    for (int id = 1; id <= 4; ++id) {
        // Parcel 4 has a surface of 0 while its enclosure has 1.5. It is the one parcel the
        // closing message reports as not recovered.
        anterior.parcela({{QStringLiteral("CIFNIF"), kCifVentana},
                          {QStringLiteral("IMPRESO"), 1},
                          {QStringLiteral("ID_PARC_AGR"), id},
                          {QStringLiteral("PROD_CULTIVO"), QStringLiteral("009")},
                          {QStringLiteral("VAR_CULTIVO"), QStringLiteral("...")},
                          {QStringLiteral("SUP_PA"), id == 4 ? 0.0 : 1.5},
                          {QStringLiteral("SOL_AYUDAS"), QStringLiteral("A")}});
        anterior.recinto({{QStringLiteral("CIFNIF"), kCifVentana},
                          {QStringLiteral("IMPRESO"), 1},
                          {QStringLiteral("ID_PARC_AGR"), id},
                          {QStringLiteral("COD_PROV"), QStringLiteral("03")},
                          {QStringLiteral("COD_MUN"), QStringLiteral("005")},
                          {QStringLiteral("COD_POLIG"), 1},
                          {QStringLiteral("COD_PARC"), id},
                          {QStringLiteral("RECINTO"), 1},
                          {QStringLiteral("SUP_DEC"), 1.5}});
    }
    carpetas(false, true);
    respuestas = {QMessageBox::Yes};
    EXPECT_TRUE(OfreceRecuperarSuperficiesVentana(&ventana, barTrabajando, datos, nullptr, kCifVentana, 1, false));
    EXPECT_EQ(cajas,
              (QStringList{QStringLiteral("RECUPERACIÓN DE LA CAMPAÑA ANTERIOR: \r\n\r\n ¿Desea recuperar la "
                                          "última declaración de superficies completa del Surcano 2012?"),
                           QStringLiteral("Declaración de superficies del CIF/NIF 12345678Z recuperada"),
                           QStringLiteral("No se ha recuperado 1 parcela porque los datos que tenía en la campaña "
                                          "anterior no es válido para la presente campaña")}));
    // The total counts all four parcels, the rejected one included.
    EXPECT_TRUE(barraVista.contains(QStringLiteral("Importando parcelas de la campaña anterior: Parcela 3 de 4")))
        << barraVista.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(barTrabajando->isVisible());
    // Each parcel has one enclosure, so three recovered parcels give three lines.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00PAC WHERE FPACCIFNIF=?"), {kCifVentana}).toInt(), 3);
    // Declared parcels: the offer is not made again.
    cajas.clear();
    EXPECT_FALSE(OfreceRecuperarSuperficiesVentana(&ventana, barTrabajando, datos, nullptr, kCifVentana, 1, false));
    // The answer queue is empty by now, but a question would still be recorded here before getting
    // its No.
    EXPECT_TRUE(cajas.isEmpty());
}

}  // namespace
