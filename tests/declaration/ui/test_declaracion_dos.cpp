#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "declaration/dos_fixture.h"
#include "declaration/entradas_declaracion.h"
#include "declaration/rpt_recintos_sigpac.h"
#include "declaration/ui/frmASR.h"
#include "declaration/ui/frmBalanceRetirada.h"
#include "declaration/ui/frmDistribucionCatastral.h"
#include "declaration/ui/frmLineaAyuda.h"
#include "declaration/ui/lineas_ayuda_teclado.h"
#include "declaration/ui/pantalla_fixture.h"
#include "declaration/ui/frmConsultasSigpac.h"
#include "declaration/ui/frmDeclaracionSuperficiesDOS.h"
#include "declaration/ui/frmRecintosSigPac.h"
#include "declaration/ui/sigpac_fixture.h"
#include "shell/db_snapshot.h"
#include "shell/session/entry_points.h"
#include "shell/text/value_readers.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/registro_entradas.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/frmLookUp.h"

using namespace Declaracion;

namespace {

struct VentanasDosPrueba : VentanasGuardar {
    ParcelaOriginal NuevaParcela(const QString&, int) override { return {}; }
    void Tabaco(const QString&, int) override {}
    void OPCascara(const QString&, int) override {}
};

class VentanaDos : public ::testing::Test, public DosFixture {
protected:
    std::unique_ptr<cClaseDatosDAO> sigpac;
    VentanasDosPrueba ventanas;
    DialogosDosGuion guion;
    std::unique_ptr<frmDeclaracionSuperficiesDOS> w;

    void SetUp() override
    {
        preparaDos();
        sigpac = SigpacDePrueba(t);
    }
    void TearDown() override { delete frmDeclaracionSuperficiesDOS::Cargada(); }
    // Runs `mira` on the modal window of type W that the next step opens, then closes it.
    template <class W>
    void alAbrirse(std::function<void(W&)> mira)
    {
        QTimer::singleShot(0, [mira] {
            QWidget* m = QApplication::activeModalWidget();
            if (auto* w = qobject_cast<W*>(m))
                mira(*w);
            else
                ADD_FAILURE() << "the expected window did not open";
            if (m) m->close();
        });
    }
    frmDeclaracionSuperficiesDOS& abre()
    {
        w = std::make_unique<frmDeclaracionSuperficiesDOS>(datos);
        w->prompter = &prompter;
        w->ventanas = &ventanas;
        w->dialogos = &guion;
        w->LetCifNif = kCif;
        w->LetNombreSolicitante = QStringLiteral("ROBLEDO ANA");
        w->LetSolicitud = 1;
        w->SetoSIGPAC = sigpac.get();
        w->Configura();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return *w;
    }
    QString celda(int fila, int columna) { return Values::asText(w->jgrPARDOS->model()->value(fila, columna)); }
    qint64 cuenta(const QString& sql) { return Values::asInteger(t.scalar(sql)); }
    void shot(QWidget& v, const char* nombre)
    {
        if (qEnvironmentVariableIsSet("SURCANO_SHOTS"))
            v.grab().save(qEnvironmentVariable("SURCANO_SHOTS") + QLatin1Char('/') + QLatin1String(nombre));
    }
    // The look-up window is loaded and the row whose code (second column) is given is picked, as a double click
    // would; the list's name is kept.
    std::function<void(frmLookUp&)> eligeCodigo(const QString& codigo, QString& lista)
    {
        return [codigo, &lista](frmLookUp& l) {
            lista = l.sTabla;
            l.Carga();
            for (int i = 0; i < l.grdAlfabetico->rowCount(); ++i)
                if (Values::asText(l.grdAlfabetico->model()->value(i, 1)) == codigo) {
                    l.Elige(i);
                    return;
                }
            l.reject();
        };
    }
    // Lets the queued focus handling run.
    QString lineaAyuda()
    {
        QApplication::processEvents();
        return w->lblMensajes->text();
    }
    // Types text into the focused widget and presses Enter.
    void teclea(const QString& texto)
    {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        if (!texto.isEmpty()) QTest::keyClicks(f, texto);
        QTest::keyClick(f, Qt::Key_Return);
    }
};

TEST_F(VentanaDos, ListShowsTheOrderOnAParcelsFirstLineOnly)
{
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    ASSERT_EQ(v.jgrPARDOS->rowCount(), 4);
    EXPECT_EQ(v.jgrPARDOS->columnCount(), 67);
    EXPECT_EQ(QStringList({celda(0, 0), celda(1, 0), celda(2, 0), celda(3, 0)}),
              QStringList({QStringLiteral("1"), QString(), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(celda(1, ColDOS::SubPar), QStringLiteral("2"));
    EXPECT_EQ(celda(0, ColDOS::CodMun), QStringLiteral("03005"));
    EXPECT_EQ(v.jgrPARDOS->model()->column(ColDOS::SupSem).caption, QStringLiteral("Sup Sem"));
    EXPECT_FALSE(v.jgrPARDOS->model()->column(ColDOS::CodVar).visible);
    EXPECT_EQ(v.lblSolicitante->text(), QStringLiteral(" 33333333P ROBLEDO ANA Solicitud: 1"));
    // The first row is in the editor, with its SIGPAC frame.
    EXPECT_EQ(v.txtParCodPrd->text(), QStringLiteral("001"));
    EXPECT_EQ(v.txtParNumPac->text(), QStringLiteral("1"));
    EXPECT_EQ(v.cdrom.value(QStringLiteral("Superficie"))->text(), QStringLiteral("1,50"));
    EXPECT_FALSE(v.herramientas.value(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled());
    EXPECT_TRUE(v.herramientas.value(QStringLiteral("ID_Borrar"))->isEnabled());
    shot(v, "dos_lista.png");
}

// Each line shows its own variety's name, from the first one the window opens on; a crop of one variety shows it
// without taking input, one of several takes the clerk's choice.
TEST_F(VentanaDos, EachLineShowsItsOwnVarietysName)
{
    recinto(7, 1, 1.5);
    recinto(7, 2, 1.0);
    recinto(8, 1, 1.0);
    parcela(1, 1, 1, QStringLiteral("210"), 1.0);
    linea(1, 1, 1, 7, 1, 1.0);
    parcela(1, 2, 2, QStringLiteral("003"), 1.0);
    linea(1, 2, 1, 7, 2, 1.0);
    parcela(1, 3, 3, QStringLiteral("001"), 1.0);
    linea(1, 3, 1, 8, 1, 1.0);
    // As the program stores them: the only variety of 210, the one chosen for durum wheat, none for soft wheat.
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGCODVAR = CASE FPAGCODPRD WHEN '210' THEN '000' WHEN '003' THEN "
                          "'027' ELSE '...' END"));
    frmDeclaracionSuperficiesDOS& v = abre();
    ASSERT_EQ(v.jgrPARDOS->rowCount(), 3);
    const auto variedad = [&] {
        return v.txtParCodVar->text() + QLatin1Char('|') + v.lblVarNombre->text() + QLatin1Char('|') +
               (v.txtParCodVar->isEnabled() ? QStringLiteral("elige") : QStringLiteral("fija"));
    };
    EXPECT_EQ(variedad(), QStringLiteral("000|HORTALIZAS BAJO PLÁSTICO|fija"));
    v.jgrPARDOS->setCurrentRow(1);
    EXPECT_EQ(variedad(), QStringLiteral("027|ASTERIX|elige"));
    v.jgrPARDOS->setCurrentRow(2);
    EXPECT_EQ(variedad(), QStringLiteral("||fija"));
}

TEST_F(VentanaDos, F5CompletesTheIncompleteParcelFirst)
{
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    QTest::keyClick(v.jgrPARDOS->view(), Qt::Key_F5);
    ASSERT_FALSE(prompter.log.isEmpty());
    EXPECT_EQ(prompter.log.last().text, QStringLiteral("Parcela agrícola incompleta: Añadiendo para completar"));
    EXPECT_TRUE(v.insertando());
    EXPECT_EQ(QStringList({v.txtParNumImp->text(), v.txtParNumPa->text(), v.txtParNumPac->text()}),
              QStringList({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")}));
    EXPECT_DOUBLE_EQ(v.txtParLibreAgr->value(), 1.0);
    EXPECT_EQ(v.cboParSecReg->currentIndex(), 1);
    EXPECT_EQ(v.jgrPARDOS->currentRow(), 3);
    EXPECT_EQ(QApplication::focusWidget(), v.txtParCodPrv);
    EXPECT_FALSE(v.herramientas.value(QStringLiteral("ID_Insertarnuevo"))->isEnabled());
    EXPECT_FALSE(v.herramientas.value(QStringLiteral("ID_Borrar"))->isEnabled());
    // Insert on the list does nothing while inserting.
    const int mensajes = int(prompter.log.size());
    QTest::keyClick(v.jgrPARDOS->view(), Qt::Key_Insert);
    EXPECT_EQ(prompter.log.size(), mensajes);
    // The summary row the new line needs.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00ASR WHERE FASRCODSOL=1")), 1);
    shot(v, "dos_completar.png");
}

TEST_F(VentanaDos, EmptyApplicationStartsANewParcel)
{
    frmDeclaracionSuperficiesDOS& v = abre();
    EXPECT_EQ(v.jgrPARDOS->rowCount(), 0);
    EXPECT_FALSE(v.vsParcela->isEnabled());
    v.pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(v.vsParcela->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), v.txtParSupPA);
}

TEST_F(VentanaDos, WithoutSigpacTheFrameStaysEmptyAndTheConsultationWarns)
{
    tresParcelas();
    sigpac.reset();
    frmDeclaracionSuperficiesDOS& v = abre();
    EXPECT_EQ(v.stbSigpac->toolTip(), QStringLiteral("CD-ROM catastral NO disponible"));
    EXPECT_TRUE(v.cdrom.value(QStringLiteral("Superficie"))->text().isEmpty());
    v.pulsaHerramienta(QStringLiteral("ID_ConsultaSIGPAC"));
    ASSERT_FALSE(prompter.log.isEmpty());
    EXPECT_EQ(prompter.log.last().text, QStringLiteral("Los datos del CD-ROM del SIGPAC no están disponibles.\n"
                                                       "Asegúrese de que la localización de los mismos sea la "
                                                       "correcta"));
    EXPECT_DOUBLE_EQ(v.txtParSupCat->value(), 1.5);  // the line keeps its own values
}

// F7 on a parcel's only line: the parcel and the applicant's enclosures of its SIGPAC parcel go, and the entry
// order closes up.
TEST_F(VentanaDos, F7DeletesAParcelWithItsLastLine)
{
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    v.jgrPARDOS->setCurrentRow(2);
    EXPECT_EQ(v.txtParNumPa->text(), QStringLiteral("2"));
    prompter.answers = {Answer::Yes};
    QTest::keyClick(v.jgrPARDOS->view(), Qt::Key_F7);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCODSOL=1")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PCA WHERE FPCAPARCE=8")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PCA WHERE FPCAPARCE=7")), 3);
    ASSERT_EQ(v.jgrPARDOS->rowCount(), 3);
    EXPECT_EQ(QStringList({celda(0, 0), celda(1, 0), celda(2, 0)}),
              QStringList({QStringLiteral("1"), QString(), QStringLiteral("2")}));
    // The parcels were renumbered: the old parcel 3 is now parcel 2.
    EXPECT_EQ(celda(2, ColDOS::NumPa), QStringLiteral("2"));
    EXPECT_EQ(Values::asText(t.scalar(QStringLiteral("SELECT group_concat(FPAGNUMORD) FROM (SELECT FPAGNUMORD FROM "
                                                     "D00PAG ORDER BY FPAGNUMORD)"))),
              QStringLiteral("1,2"));
}

// A typed enclosure takes SIGPAC's area, coefficients and trees; a polygon typed again over a line with an area
// keeps it.
TEST_F(VentanaDos, TypedEnclosureTakesSigpacValues)
{
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    v.pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));  // completes parcel 3, focus on the province
    teclea(QStringLiteral("03"));
    teclea(QStringLiteral("005"));
    teclea(QStringLiteral("5"));
    teclea(QStringLiteral("9"));
    teclea(QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(v.txtParSupCat->value(), 1.2);
    EXPECT_EQ(v.txtPCACAP->value(), 80);
    EXPECT_EQ(v.txtPCAAutoev->value(), 90);
    EXPECT_EQ(v.txtCAPDeclarado->value(), 72);
    EXPECT_EQ(v.txtParNumAlm->value(), 3);
    EXPECT_EQ(v.txtPCANumCas->value(), 1);
    EXPECT_EQ(v.cdrom.value(QStringLiteral("Superficie"))->text(), QStringLiteral("1,20"));
    // Polygon typed again: the SIGPAC frame is read, the line keeps its values.
    v.txtParSupCat->setValue(1.1);
    v.txtParPoligo->setFocus();
    QTest::keyClick(v.txtParPoligo, Qt::Key_Backspace);
    teclea(QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(v.txtParSupCat->value(), 1.1);
    // The enclosure typed again takes them anew.
    v.txtParRecinto->setFocus();
    QTest::keyClick(v.txtParRecinto, Qt::Key_Backspace);
    teclea(QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(v.txtParSupCat->value(), 1.2);
    shot(v, "dos_sigpac.png");
}

TEST_F(VentanaDos, F4OnTheEnclosureOpensThePicker)
{
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    v.pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
    QString pedido;
    v.eligeRecinto = [&](const QString& codMun, int pol, qint64 par) {
        pedido = codMun + QStringLiteral(" %1-%2").arg(pol).arg(par);
        return 4;
    };
    v.txtParCodPrv->setText(QStringLiteral("03"));
    v.txtParCodMun->setText(QStringLiteral("005"));
    v.txtParPoligo->setValue(5);
    v.txtParParce->setValue(9);
    v.txtParRecinto->setFocus();
    QTest::keyClick(v.txtParRecinto, Qt::Key_F4);
    EXPECT_EQ(pedido, QStringLiteral("03005 5-9"));
    EXPECT_EQ(v.txtParRecinto->value(), 4);
    EXPECT_DOUBLE_EQ(v.txtParSupCat->value(), 1.2);
    EXPECT_TRUE(v.cambiada());
}

TEST_F(VentanaDos, PickerGivesBackTheCurrentEnclosure)
{
    frmRecintosSigPac p(sigpac.get(), datos);
    p.Carga(QStringLiteral("03005"), 5, 7);
    ASSERT_EQ(p.jgrRecintos->rowCount(), 17);
    EXPECT_EQ(p.lblEstado->text(), QStringLiteral("17 recintos"));
    p.jgrRecintos->setCurrentRow(2);
    p.show();
    QTest::keyClick(p.jgrRecintos->view(), Qt::Key_Return);
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.RecintoSeleccionado(), 3);
    EXPECT_DOUBLE_EQ(p.SuperficieRecinto(), 4.0);
    frmRecintosSigPac vacio(sigpac.get(), datos);
    vacio.Carga(QStringLiteral("03005"), 5, 99);
    vacio.accept();
    EXPECT_EQ(vacio.RecintoSeleccionado(), 0);
}

TEST_F(VentanaDos, CadastralListPrintsSixteenEnclosuresAPage)
{
    frmCCatSigPac c(sigpac.get(), datos, &prompter);
    c.txtSIGCodPrv->setText(QStringLiteral("3"));
    c.txtSIGCodMun->setText(QStringLiteral("5"));
    c.txtSIGPoligo->setValue(5);
    c.txtSIGParce->setValue(7);
    EXPECT_FALSE(c.herramientas.value(QStringLiteral("ID_Imprimir"))->isEnabled());
    c.Recintos();
    ASSERT_EQ(c.jgrRecintos->rowCount(), 17);
    EXPECT_TRUE(c.herramientas.value(QStringLiteral("ID_Imprimir"))->isEnabled());
    EXPECT_EQ(Values::asText(c.jgrRecintos->model()->value(0, 0)), QStringLiteral("03005"));
    shot(c, "ccatsigpac.png");
    rptRecintosSigOlei rpt(c.recintos(), QStringLiteral("03"), QStringLiteral("005"), 5, 7);
    EXPECT_EQ(rpt.run().pageCount(), 2);
    rptRecintosSigOlei dieciseis(c.recintos().mid(0, 16), QStringLiteral("03"), QStringLiteral("005"), 5, 7);
    EXPECT_EQ(dieciseis.run().pageCount(), 1);
    EXPECT_EQ(rptRecintosSigOlei::Paginas(17), 2);
    EXPECT_EQ(rptRecintosSigOlei::Paginas(33), 3);
    c.txtSIGParce->setValue(99);
    c.Recintos();
    EXPECT_EQ(c.jgrRecintos->rowCount(), 0);
    EXPECT_EQ(prompter.log.last().text,
              QStringLiteral("No se ha encontrado la referencia a esta parcela en el CD de SIGPAC"));
}

TEST_F(VentanaDos, EnclosureConsultation)
{
    frmCSigPAC c(sigpac.get(), datos, &prompter);
    c.txtSIGCodPrv->setText(QStringLiteral("03"));
    c.txtSIGCodMun->setText(QStringLiteral("005"));
    c.txtSIGPoligo->setValue(5);
    c.txtSIGParce->setValue(9);
    c.txtSIGRecint->setValue(1);
    c.Aceptar();
    EXPECT_EQ(c.resultado.value(QStringLiteral("Superficie"))->text(), QStringLiteral("1,20"));
    EXPECT_EQ(c.resultado.value(QStringLiteral("Alm"))->text(), QStringLiteral("3"));
    EXPECT_EQ(c.resultado.value(QStringLiteral("CoePas"))->text(), QStringLiteral("0"));
    shot(c, "csigpac.png");
    c.txtSIGRecint->setValue(8);
    c.Aceptar();
    EXPECT_EQ(prompter.log.last().text, QStringLiteral("El recinto no figura en el CD-ROM"));
    EXPECT_EQ(c.resultado.value(QStringLiteral("Superficie"))->text(), QStringLiteral("0"));
}

TEST_F(VentanaDos, ToolbarCarriesItsToolsWithKeysTipsAndRowMenus)
{
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    auto* tlb = v.findChild<QToolBar*>(QStringLiteral("tlbDeclaracionSuperficies"));
    ASSERT_NE(tlb, nullptr);
    QStringList banda;
    for (QAction* a : tlb->actions()) banda << a->objectName();
    EXPECT_EQ(banda,
              QStringList({"ID_Salir", "ID_Guardar_Cerrar", "ID_Deshacer", "ID_Insertarnuevo", "ID_Borrar",
                           "ID_Fila_Anterior", "ID_Fila_Siguiente", "ID_Ordenarporimpresos", "ID_ASR", "ID_ResumenPAC",
                           "ID_CalculoDeRetiradayBarbecho", "ID_DistribucionCatastral", "ID_Citricos", "ID_Croquis",
                           "ID_Calculadora", "ID_Notas", "ID_ConsultaSIGPAC", "ID_ConsultaSIGOleicola"}));
    // The keys: the window's own first, then Alt and the letter the program's table gives the command, which the
    // caption marks where it has it and the tool tip names (the menus give way). Tools out of the band have only
    // their own keys.
    const struct {
        const char* id;
        const char* texto;
        const char* teclas;
        const char* ayuda;
    } casos[] = {
        {"ID_Salir", "&Salir", "Ctrl+Q; Alt+S", "Atrás (Alt+S)"},
        {"ID_Guardar_Cerrar", "&Guardar", "F10; Alt+G", "Guardar (Alt+G)"},
        {"ID_Deshacer", "&Deshacer", "Ctrl+Z; Alt+D", "Deshacer (Alt+D)"},
        {"ID_Insertarnuevo", "Insertar nue&vo", "F5; Alt+V", "Insertar registro (Alt+V)"},
        {"ID_Borrar", "&Borrar ", "F7; Alt+B", "Anular (Alt+B)"},
        {"ID_Fila_Siguiente", "Fi&la_Siguiente", "Alt+L", "Fila siguiente (Alt+L)"},
        {"ID_Ordenarporimpresos", "&Ordenar por impresos", "Alt+O", "Ordenar parcelas por impresos (Alt+O)"},
        {"ID_ASR", "&Impreso ASR", "F2; Alt+I", "Impreso ASR (Alt+I)"},
        {"ID_ResumenPAC", "&Resumen PAC", "F1; Alt+R", "Resumen (Alt+R)"},
        {"ID_CalculoDeRetiradayBarbecho", "Cálculo de retirada &y barbecho", "F3; Alt+Y", nullptr},
        {"ID_DistribucionCatastral", "Distrib&ución catastral", "F8; Alt+U",
         "Muestra la distribución de cultivos sobre la parcela (Alt+U)"},
        {"ID_Calculadora", "&Calculadora", "F6; Alt+C", "Calculadora (Alt+C)"},
        {"ID_Notas", "&Notas", "Alt+N", "Notas sobre este solicitante (Alt+N)"},
        {"ID_ConsultaSIGPAC", "Consulta SIG&PAC", "Alt+P", "Consultar los datos del CD-ROM de SIGPAC (Alt+P)"},
        {"ID_Ultimo", "Últi&mo ", "", nullptr},
        {"ID_ResumenAMB", "R&esumen agroambientales", "", "Resumen agroambientales"},
    };
    for (const auto& c : casos) {
        QAction* a = v.herramientas.value(QString::fromLatin1(c.id));
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.texto)) << c.id;
        EXPECT_EQ(QKeySequence::listToString(a->shortcuts()), QLatin1String(c.teclas)) << c.id;
        if (c.ayuda) {
            EXPECT_EQ(a->toolTip(), QString::fromUtf8(c.ayuda)) << c.id;
        }
    }
    // The two row buttons drop their menus down; the entries move along the list.
    const struct {
        const char* boton;
        const char* menu;
        QStringList entradas;
    } menus[] = {{"ID_Fila_Anterior", "ID_mnu_Anterior", {"ID_Filaanterior", "ID_Primerafila"}},
                 {"ID_Fila_Siguiente", "ID_mnuSiguiente", {"ID_Siguientefila", "ID_Ultimafila"}}};
    for (const auto& m : menus) {
        QAction* a = v.herramientas.value(QLatin1String(m.boton));
        ASSERT_NE(a->menu(), nullptr) << m.boton;
        EXPECT_EQ(a->menu()->objectName(), QLatin1String(m.menu));
        QStringList ids;
        for (QAction* e : a->menu()->actions()) ids << e->objectName();
        EXPECT_EQ(ids, m.entradas);
        auto* b = qobject_cast<QToolButton*>(tlb->widgetForAction(a));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->popupMode(), QToolButton::MenuButtonPopup);
    }
    QMenu* siguiente = v.herramientas.value(QStringLiteral("ID_Fila_Siguiente"))->menu();
    QMenu* anterior = v.herramientas.value(QStringLiteral("ID_Fila_Anterior"))->menu();
    const std::pair<QAction*, int> pasos[] = {{siguiente->actions()[1], 3},
                                              {anterior->actions()[0], 2},
                                              {anterior->actions()[1], 0},
                                              {siguiente->actions()[0], 1}};
    for (const auto& [entrada, fila] : pasos) {
        entrada->trigger();
        EXPECT_EQ(v.jgrPARDOS->currentRow(), fila) << entrada->objectName().toStdString();
        EXPECT_EQ(v.txtParNumPa->text(), celda(fila, ColDOS::NumPa));
    }
    shot(v, "dos_barra.png");
}

TEST_F(VentanaDos, MenuBarHoldsTheToolsByMenu)
{
    frmDeclaracionSuperficiesDOS& v = abre();
    auto* mnu = v.findChild<QMenuBar*>(QStringLiteral("mnuDeclaracionSuperficies"));
    ASSERT_NE(mnu, nullptr);
    const auto ids = [](const QMenu* m) {
        QStringList l;
        for (const QAction* a : m->actions()) l << a->objectName();
        return l;
    };
    const std::pair<QString, QStringList> esperados[] = {
        // The menus whose letter a tool answers mark another.
        {"Arc&hivo", {"ID_Guardar_Cerrar", "ID_Salir"}},
        {"&Edición", {"ID_Deshacer"}},
        {"Regis&tros", {"ID_Ira", "ID_Insertarnuevo", "ID_Borrar", "ID_Ordenarporimpresos"}},
        {"V&arios ",
         {"ID_ASR", "ID_ResumenPAC", "ID_ResumenAMB", "ID_CalculoDeRetiradayBarbecho", "ID_DistribucionCatastral",
          "ID_Croquis", "ID_Calculadora", "ID_Notas"}},
        {"Barras ", {QString()}},
    };
    const QList<QAction*> menus = mnu->actions();
    ASSERT_EQ(menus.size(), std::size(esperados));
    for (int i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(menus[i]->text(), esperados[i].first);
        EXPECT_EQ(ids(menus[i]->menu()), esperados[i].second) << esperados[i].first.toStdString();
    }
    QMenu* irA = v.herramientas.value(QStringLiteral("ID_Ira"))->menu();
    ASSERT_NE(irA, nullptr);
    EXPECT_EQ(ids(irA), QStringList({"ID_Primerregistro", "ID_Anterior", "ID_Siguiente", "ID_Ultimo"}));
    QAction* barra = menus.last()->menu()->actions().value(0);
    EXPECT_EQ(barra->text(), QStringLiteral("Barra de Herramientas"));
    barra->trigger();
    EXPECT_FALSE(v.findChild<QToolBar*>(QStringLiteral("tlbDeclaracionSuperficies"))->isVisible());
    barra->trigger();
    EXPECT_TRUE(v.findChild<QToolBar*>(QStringLiteral("tlbDeclaracionSuperficies"))->isVisible());
}

// F3, F8 and F2 on the list open the fallow calculator and the enclosure distribution with the current row's
// enclosure, and the area-by-regime summary over the whole list.
TEST_F(VentanaDos, CalculatorKeysOpenTheirWindowsWithTheCurrentRow)
{
    RegistraEntradasPrograma();
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    v.jgrPARDOS->setCurrentRow(3);
    v.jgrPARDOS->view()->setFocus();
    QStringList retirada;
    alAbrirse<frmBalanceRetirada>([&](frmBalanceRetirada& w) {
        retirada = {w.LetCifNif, w.LetSolicitud, w.LetProvincia, w.LetMunicipio, w.LetSecReg};
    });
    QTest::keyClick(v.jgrPARDOS->view(), Qt::Key_F3);
    EXPECT_EQ(retirada, QStringList({kCif, "1", "03", "005", "R"}));
    QString recinto;
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    alAbrirse<frmDistribucionCatastral>([&](frmDistribucionCatastral& w) {
        recinto = QStringLiteral("%1%2 %3-%4-%5 %6")
                      .arg(w.LetProvincia, w.LetMunicipio)
                      .arg(w.letPoligono)
                      .arg(w.letParcela)
                      .arg(w.letRecinto)
                      .arg(w.LetSupCat);
    });
    QTest::keyClick(v.jgrPARDOS->view(), Qt::Key_F8);
    EXPECT_EQ(recinto, QStringLiteral("03005 5-7-3 4"));
    QString total;
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    alAbrirse<frmASR>([&](frmASR& w) { total = w.lblTotal->text(); });
    QTest::keyClick(v.jgrPARDOS->view(), Qt::Key_F2);
    EXPECT_EQ(total, QStringLiteral("5,00"));
    EXPECT_TRUE(prompter.errors.isEmpty());
    // While a line is being inserted the distribution and the summary stay closed.
    v.pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
    for (const char* id : {"ID_ASR", "ID_ResumenPAC", "ID_DistribucionCatastral", "ID_Croquis"})
        EXPECT_FALSE(v.herramientas.value(QLatin1String(id))->isEnabled()) << id;
    EXPECT_TRUE(v.herramientas.value(QStringLiteral("ID_CalculoDeRetiradayBarbecho"))->isEnabled());
    EXPECT_TRUE(v.herramientas.value(QStringLiteral("ID_Calculadora"))->isEnabled());
}

// The set-up fills the parcels' missing ASR lists; it renumbers an open application's parcels and leaves a closed
// one's as they are.
TEST_F(VentanaDos, SetUpFillsMissingAsrListsAndRenumbersOnlyAnOpenApplication)
{
    tresParcelas();
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDAAYUDU='1-4' WHERE FPRDCODIGO='001'"));
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGCUAASR='' WHERE FPAGNUMPA=1"));
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGNUMPA=5 WHERE FPAGNUMPA=3"));
    t.exec(QStringLiteral("UPDATE D00PAC SET FPACNUMPA=5 WHERE FPACNUMPA=3"));
    const struct {
        int estado;
        const char* numero;
    } casos[] = {{2, "5"}, {3, "5"}, {1, "3"}};
    for (const auto& c : casos) {
        t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=?"), {c.estado});
        abre();
        ASSERT_EQ(w->jgrPARDOS->rowCount(), 4);
        EXPECT_EQ(celda(0, ColDOS::CuadroAsr), QStringLiteral("1-4")) << c.estado;
        EXPECT_EQ(celda(3, ColDOS::NumPa), QLatin1String(c.numero)) << c.estado;
    }
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// The entry point opens the one loaded window: each opening sets it up afresh for its application, closing only
// hides it, and the copy of the last written line outlives the opening.
TEST_F(VentanaDos, EntryKeepsTheWindowLoadedAndHiddenBetweenOpenings)
{
    RegistraEntradasPrograma();
    tresParcelas();
    creaSolicitud(2);
    parcela(2, 1, 1, QStringLiteral("001"), 1.0);
    linea(2, 1, 1, 8, 1, 1.0);
    const auto abreSolicitud = [&](int solicitud, std::function<void(frmDeclaracionSuperficiesDOS&)> dentro) {
        EntryCall c(datos, prompter);
        c.sigpac = sigpac.get();
        c.propiedades = {{QStringLiteral("LetCifNif"), kCif},
                         {QStringLiteral("LetNombreSolicitante"), QStringLiteral("ROBLEDO ANA")},
                         {QStringLiteral("LetSolicitud"), QString::number(solicitud)},
                         {QStringLiteral("LetRenumerar"), QStringLiteral("True")}};
        QTimer::singleShot(0, [dentro] {
            auto* w = qobject_cast<frmDeclaracionSuperficiesDOS*>(QApplication::activeModalWidget());
            if (!w) {
                ADD_FAILURE() << "the window did not open modally";
                if (QWidget* m = QApplication::activeModalWidget()) m->close();
                return;
            }
            dentro(*w);
            w->pulsaHerramienta(QStringLiteral("ID_Salir"));
            if (w->isVisible()) {
                ADD_FAILURE() << "the window did not close";
                w->done(0);
            }
        });
        EXPECT_TRUE(EntryPoints::call(kFrmDeclaracionSuperficiesDOS, c));
    };
    frmDeclaracionSuperficiesDOS* primera = nullptr;
    abreSolicitud(1, [&](frmDeclaracionSuperficiesDOS& v) {
        primera = &v;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        EXPECT_EQ(v.jgrPARDOS->rowCount(), 4);
        EXPECT_TRUE(v.copiaUltimaLinea().isEmpty());
        v.txtParSupSem->setFocus();
        teclea(QStringLiteral("1,1"));
        teclea(QStringLiteral("C"));  // the seed the line lacks
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    });
    ASSERT_NE(primera, nullptr);
    EXPECT_EQ(frmDeclaracionSuperficiesDOS::Cargada(), primera);
    EXPECT_FALSE(primera->isVisible());
    EXPECT_EQ(primera->prompter, nullptr);  // lent by the caller for one opening
    EXPECT_EQ(primera->SetoSIGPAC, nullptr);
    EXPECT_DOUBLE_EQ(Values::asNumber(t.scalar(QStringLiteral("SELECT FPACSUPSEM FROM D00PAC WHERE FPACCODSOL=1 AND "
                                                              "FPACNUMPA=1 AND FPACNUMPAC=1"))),
                     1.1)
        << (prompter.log.isEmpty() ? std::string() : prompter.log.last().text.toStdString());
    abreSolicitud(2, [&](frmDeclaracionSuperficiesDOS& v) {
        EXPECT_EQ(&v, primera);
        EXPECT_EQ(v.lblSolicitante->text(), QStringLiteral(" 33333333P ROBLEDO ANA Solicitud: 2"));
        EXPECT_EQ(v.jgrPARDOS->rowCount(), 1);
        EXPECT_EQ(v.txtParParce->value(), 8);
        EXPECT_FALSE(v.insertando());
        EXPECT_FALSE(v.cambiada());
        EXPECT_FALSE(v.herramientas.value(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled());
        EXPECT_EQ(v.stbSigpac->toolTip(), QStringLiteral("CD-ROM catastral disponible"));
        EXPECT_DOUBLE_EQ(Values::asNumber(v.copiaUltimaLinea().value(ColDOS::SupSem)), 1.1);
        EXPECT_EQ(Values::asText(v.copiaUltimaLinea().value(ColDOS::Cp)), QStringLiteral("001"));
    });
    EXPECT_EQ(frmDeclaracionSuperficiesDOS::Cargada(), primera);
    EXPECT_FALSE(primera->isVisible());
}

TEST_F(VentanaDos, F4OnTheCropOpensTheLookUpAndFillsTheField)
{
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    QString lista;
    v.muestraBusqueda = eligeCodigo(QStringLiteral("101"), lista);
    v.txtParCodPrd->setFocus();
    QTest::keyClick(v.txtParCodPrd, Qt::Key_F4);
    EXPECT_EQ(lista, QStringLiteral("lookProductos"));
    EXPECT_EQ(v.txtParCodPrd->text(), QStringLiteral("101"));
    EXPECT_EQ(v.lblPrdNombre->text(), QStringLiteral("OLIVAR"));
    EXPECT_EQ(v.txtParLinAyu->text(), QString());  // another crop: its aid lines are chosen again
    EXPECT_TRUE(v.cambiada());
    EXPECT_TRUE(v.herramientas.value(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled());
    EXPECT_TRUE(v.chkPAGAPARCE->isEnabled());                // the crop's validation ran: sharecropping only on 101
    EXPECT_EQ(QApplication::focusWidget(), v.txtParLinAyu);  // a crop of a single variety goes on to the aid lines
    // Nothing picked: the field keeps its code and nothing else changes.
    prompter.answers = {Answer::Yes};
    v.pulsaHerramienta(QStringLiteral("ID_Deshacer"));
    v.muestraBusqueda = [](frmLookUp& l) { l.reject(); };
    QTest::keyClick(v.txtParCodPrd, Qt::Key_F4);
    EXPECT_EQ(v.txtParCodPrd->text(), QStringLiteral("001"));
    EXPECT_FALSE(v.cambiada());
}

// The municipality field holds the cadastral code: the province's list gives it in its fourth column; the list of
// every province gives the INE code, turned into the cadastral one, and the province.
TEST_F(VentanaDos, F4OnTheMunicipalityGivesTheCadastralCode)
{
    frmDeclaracionSuperficiesDOS& v = abre();
    v.pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
    for (const char* provincia : {"03", ""}) {
        v.txtParCodPrv->setText(QLatin1String(provincia));
        v.txtParCodMun->clear();
        QString lista;
        v.muestraBusqueda = eligeCodigo(QStringLiteral("001"), lista);
        v.txtParCodMun->setFocus();
        QTest::keyClick(v.txtParCodMun, Qt::Key_F4);
        EXPECT_EQ(lista, *provincia ? QStringLiteral("lookMunicipios")
                                    : QStringLiteral("lookMunicipios (Todas las provincias)"));
        EXPECT_EQ(v.txtParCodPrv->text(), QStringLiteral("03")) << provincia;
        EXPECT_EQ(v.txtParCodMun->text(), QStringLiteral("005")) << provincia;
        EXPECT_EQ(v.lblMunNombreParcela->text(), QStringLiteral("VILLANUEVA DE ALTAVERA")) << provincia;
    }
    // The province picked from its own list.
    QString lista;
    v.muestraBusqueda = eligeCodigo(QStringLiteral("09"), lista);
    v.txtParCodPrv->setFocus();
    QTest::keyClick(v.txtParCodPrv, Qt::Key_F4);
    EXPECT_EQ(lista, QStringLiteral("lookProvincias"));
    EXPECT_EQ(v.txtParCodPrv->text(), QStringLiteral("09"));
    EXPECT_FALSE(v.lblPrvNombreParcela->text().isEmpty());
    // The field's button opens the same list.
    lista.clear();
    v.muestraBusqueda = eligeCodigo(QStringLiteral("03"), lista);
    auto* boton = v.txtParCodPrv->findChild<QAction*>(QStringLiteral("cmdBuscar_txtParCodPrv"));
    ASSERT_NE(boton, nullptr);
    boton->trigger();
    EXPECT_EQ(lista, QStringLiteral("lookProvincias"));
    EXPECT_EQ(v.txtParCodPrv->text(), QStringLiteral("03"));
}

// The variety's look-up opens only over a crop that exists, restricted to it.
TEST_F(VentanaDos, F4OnTheVarietyNeedsAKnownCrop)
{
    frmDeclaracionSuperficiesDOS& v = abre();
    v.pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
    int abiertas = 0;
    QString lista;
    v.muestraBusqueda = [&](frmLookUp& l) {
        ++abiertas;
        lista = l.sTabla;
        l.reject();
    };
    v.txtParCodPrd->setText(QStringLiteral("997"));
    v.txtParCodVar->setEnabled(true);
    v.txtParCodVar->setFocus();
    QTest::keyClick(v.txtParCodVar, Qt::Key_F4);
    EXPECT_EQ(abiertas, 0);
    ASSERT_FALSE(prompter.log.isEmpty());
    EXPECT_EQ(prompter.log.last().text, QStringLiteral("Código inexistente"));
    EXPECT_EQ(QApplication::focusWidget(), v.txtParCodPrd);
    v.txtParCodPrd->setText(QStringLiteral("001"));
    v.txtParCodVar->setFocus();
    QTest::keyClick(v.txtParCodVar, Qt::Key_F4);
    EXPECT_EQ(abiertas, 1);
    EXPECT_EQ(lista, QStringLiteral("lookVariedades"));
}

// Leaving the crop opens the variety only for a crop with a choice of varieties; otherwise the aid lines follow.
TEST_F(VentanaDos, CropOpensTheVarietyOnlyWithSeveral)
{
    t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO) VALUES (9201, '080', 'BO'), "
                          "(9202, '080', 'GL')"));
    frmDeclaracionSuperficiesDOS& v = abre();
    v.pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
    EXPECT_FALSE(v.txtParCodVar->isEnabled());
    v.txtParCodPrd->setFocus();
    teclea(QStringLiteral("80"));
    EXPECT_TRUE(v.txtParCodVar->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), v.txtParCodVar);
    v.txtParCodPrd->setFocus();
    v.txtParCodPrd->selectAll();
    teclea(QStringLiteral("1"));
    EXPECT_FALSE(v.txtParCodVar->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), v.txtParLinAyu);
    // Tab leaves it by the same rule.
    v.txtParCodPrd->setFocus();
    v.txtParCodPrd->selectAll();
    QTest::keyClicks(v.txtParCodPrd, QStringLiteral("080"));
    QTest::keyClick(v.txtParCodPrd, Qt::Key_Tab);
    EXPECT_TRUE(v.txtParCodVar->isEnabled());
}

// Emptying the crop of a line empties its form and ASR list.
TEST_F(VentanaDos, EmptiedCropEmptiesFormAndAsr)
{
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    ASSERT_EQ(v.txtParNumImp->text(), QStringLiteral("1"));
    ASSERT_EQ(v.txtCuaASR->text(), QStringLiteral("3"));
    v.txtParCodPrd->setFocus();
    v.txtParCodPrd->selectAll();
    QTest::keyClick(v.txtParCodPrd, Qt::Key_Delete);
    QTest::keyClick(v.txtParCodPrd, Qt::Key_Return);
    EXPECT_EQ(v.txtParNumImp->text(), QString());
    EXPECT_EQ(v.txtCuaASR->text(), QString());
    EXPECT_EQ(v.lblPrdNombre->text(), QString());
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(v.cambiada());
}

// The seed is asked only of a cereal or oilseed crop, on the line shown and on the crop left; another crop loses it.
TEST_F(VentanaDos, SeedOnlyForCerealOrOilseedCrops)
{
    tresParcelas();
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGSEMILL='C'"));
    t.exec(QStringLiteral("DELETE FROM M00PRD WHERE FPRDCODIGO='002'"));
    t.exec(QStringLiteral("INSERT INTO M00PRD (FPRDCODIGO, FPRDNOMBRE, FPRDIMPRES, FPRDCEREAL, FPRDOLEAGI) VALUES "
                          "('002', 'GIRASOL', 1, 0, 1)"));
    frmDeclaracionSuperficiesDOS& v = abre();
    EXPECT_TRUE(v.cboParSemilla->isEnabled());
    EXPECT_EQ(v.cboParSemilla->currentIndex(), 0);
    v.jgrPARDOS->setCurrentRow(2);  // the olive grove
    EXPECT_EQ(v.txtParCodPrd->text(), QStringLiteral("101"));
    EXPECT_FALSE(v.cboParSemilla->isEnabled());
    EXPECT_EQ(v.cboParSemilla->currentIndex(), -1);
    v.txtParCodPrd->setFocus();
    v.txtParCodPrd->selectAll();
    teclea(QStringLiteral("2"));
    EXPECT_TRUE(v.cboParSemilla->isEnabled());
    v.cboParSemilla->setCurrentIndex(1);
    v.txtParCodPrd->setFocus();
    v.txtParCodPrd->selectAll();
    teclea(QStringLiteral("101"));
    EXPECT_FALSE(v.cboParSemilla->isEnabled());
    EXPECT_EQ(v.cboParSemilla->currentIndex(), -1);
}

// Tab and Enter in the aid lines open the dialog on their way to the next field, F4 opens it and stays.
TEST_F(VentanaDos, AidLinesDialogFromTabEnterAndF4)
{
    tresParcelas();
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDLINAYU='AHRU' WHERE FPRDCODIGO='001'"));
    frmDeclaracionSuperficiesDOS& v = abre();
    guion.respuestaAyuda = QStringLiteral("AU");
    v.txtParLinAyu->setFocus();
    QTest::keyClick(v.txtParLinAyu, Qt::Key_Tab);
    ASSERT_EQ(guion.ayudas.size(), 1);
    EXPECT_EQ(guion.ayudas[0].permitidas, QStringLiteral("AHRU"));
    EXPECT_EQ(guion.ayudas[0].lineas, QStringLiteral("U"));
    EXPECT_EQ(guion.ayudas[0].texto, QStringLiteral(" Parcela agrícola 1   TRIGO BLANDO"));
    EXPECT_EQ(v.txtParLinAyu->text(), QStringLiteral("AU"));
    EXPECT_FALSE(v.cboPODA->isEnabled());  // no "G" among the letters
    EXPECT_TRUE(v.cambiada());
    EXPECT_EQ(QApplication::focusWidget(), v.txtParCodPrv);
    guion.respuestaAyuda = QStringLiteral("HGU");
    v.txtParLinAyu->setFocus();
    QTest::keyClick(v.txtParLinAyu, Qt::Key_F4);
    EXPECT_EQ(guion.ayudas.size(), 2);
    EXPECT_EQ(v.txtParLinAyu->text(), QStringLiteral("HGU"));
    EXPECT_TRUE(v.cboPODA->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), v.txtParLinAyu);
    QTest::keyClick(v.txtParLinAyu, Qt::Key_Return);
    EXPECT_EQ(guion.ayudas.size(), 3);
    EXPECT_EQ(QApplication::focusWidget(), v.txtParCodPrv);
    // The change type's dialog by F4.
    guion.respuestaTipo = QStringLiteral("B");
    v.txtParTipCam->setFocus();
    QTest::keyClick(v.txtParTipCam, Qt::Key_F4);
    EXPECT_EQ(guion.tipos, QStringList({QStringLiteral("| Parcela agrícola 1")}));
    EXPECT_EQ(v.txtParTipCam->text(), QStringLiteral("B"));
    EXPECT_EQ(QApplication::focusWidget(), v.txtParTipCam);
}

// The aid-line dialog opened by Tab or Enter and left with Esc keeps the focus in the field; the next Tab or Enter
// goes on to the province without opening it again.
TEST_F(VentanaDos, AidLinesDialogLeftWithEscIsNotOpenedAgainOnTheWayOut)
{
    tresParcelas();
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDLINAYU='AHRU' WHERE FPRDCODIGO='001'"));
    frmDeclaracionSuperficiesDOS& v = abre();
    guion.respuestaAyuda = QStringLiteral("U");
    guion.escapeAyuda = true;
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(tecla);
        guion.ayudas.clear();
        v.txtParLinAyu->setFocus();
        QTest::keyClick(v.txtParLinAyu, tecla);
        EXPECT_EQ(guion.ayudas.size(), 1);
        EXPECT_EQ(QApplication::focusWidget(), v.txtParLinAyu);
        QTest::keyClick(v.txtParLinAyu, tecla);
        EXPECT_EQ(guion.ayudas.size(), 1);
        EXPECT_EQ(QApplication::focusWidget(), v.txtParCodPrv);
    }
}

// The program's own dialog: Esc keeps the field, the next Enter moves on; "Guardar" takes the letters and the Enter
// that opened the dialog moves on.
TEST_F(VentanaDos, AidLinesProgramDialogByKeyboard)
{
    tresParcelas();
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDLINAYU='AHRU' WHERE FPRDCODIGO='001'"));
    frmDeclaracionSuperficiesDOS& v = abre();
    v.dialogos = nullptr;
    int abiertos = 0;
    v.txtParLinAyu->setFocus();
    alAbrirse<frmLineaAyuda>([&](frmLineaAyuda& d) {
        ++abiertos;
        QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    QTest::keyClick(v.txtParLinAyu, Qt::Key_Return);
    EXPECT_EQ(abiertos, 1);
    EXPECT_EQ(v.focusWidget(), v.txtParLinAyu);
    // Were the dialog opened again, it would be closed and counted.
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<frmLineaAyuda*>(QApplication::activeModalWidget())) {
            ++abiertos;
            d->close();
        }
    });
    QTest::keyClick(v.txtParLinAyu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(abiertos, 1);
    EXPECT_EQ(v.focusWidget(), v.txtParCodPrv);

    v.txtParLinAyu->setFocus();
    alAbrirse<frmLineaAyuda>([&](frmLineaAyuda& d) {
        ++abiertos;
        d.casilla(QLatin1Char('A'))->click();
        d.findChild<QAction*>(QStringLiteral("ID_Guardar_Cerrar"))->trigger();
    });
    QTest::keyClick(v.txtParLinAyu, Qt::Key_Return);
    EXPECT_EQ(abiertos, 2);
    EXPECT_EQ(v.txtParLinAyu->text(), QStringLiteral("AU"));
    EXPECT_EQ(v.focusWidget(), v.txtParCodPrv);
}

// A parcel outside the region cannot take agri-environmental measures; inside it the box opens the dialog and
// enables what the measures need; clearing the box empties them.
TEST_F(VentanaDos, AgriEnvironmentBox)
{
    tresParcelas();
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDISM7='S' WHERE FPRDCODIGO='001'"));
    frmDeclaracionSuperficiesDOS& v = abre();
    EXPECT_FALSE(v.txtParMed1->isEnabled());
    v.txtParCodPrv->setText(QStringLiteral("28"));
    v.chkParMedAmb->click();
    ASSERT_FALSE(prompter.log.isEmpty());
    EXPECT_EQ(prompter.log.last().text,
              QStringLiteral("No se puede solicitar medida agroambiental en una parcela que no es de Meridania"));
    EXPECT_FALSE(v.chkParMedAmb->isChecked());
    EXPECT_TRUE(guion.agro.isEmpty());
    EXPECT_FALSE(v.txtParMed1->isEnabled());

    v.txtParCodPrv->setText(QStringLiteral("03"));
    guion.respuestaAgro = {QStringLiteral("S7  ZM"), QString()};
    v.chkParMedAmb->click();
    ASSERT_EQ(guion.agro.size(), 1);
    EXPECT_FALSE(guion.agro[0].porTecla);
    EXPECT_EQ(guion.agro[0].lineas, QString());
    EXPECT_EQ(guion.agro[0].texto, QStringLiteral(" Parcela agrícola 1   TRIGO BLANDO"));
    EXPECT_TRUE(v.chkParMedAmb->isChecked());
    EXPECT_EQ(QStringList({v.txtParMed1->text(), v.txtParMed2->text(), v.txtParZMZD->text()}),
              QStringList({QStringLiteral("S7"), QString(), QStringLiteral("ZM")}));
    for (QWidget* c : {static_cast<QWidget*>(v.txtParMed1), static_cast<QWidget*>(v.txtAyu2078),
                       static_cast<QWidget*>(v.cboPacNifSub), static_cast<QWidget*>(v.txtPACSUPSUB),
                       static_cast<QWidget*>(v.cboAnchura), static_cast<QWidget*>(v.cboImplantacion)})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(v.cboEliminacion->isEnabled());
    EXPECT_EQ(v.txtCuaASR->text(), QStringLiteral("6-14"));  // the measure and the mountain zone
    EXPECT_TRUE(v.cambiada());
    shot(v, "dos_agroambiental.png");

    // F4 in the first sub-measure: the 2078/92 field goes in and its change counts.
    guion.respuestaAgro = {QStringLiteral("S7  ZM"), QStringLiteral("21")};
    v.txtParMed1->setFocus();
    QTest::keyClick(v.txtParMed1, Qt::Key_F4);
    ASSERT_EQ(guion.agro.size(), 2);
    EXPECT_TRUE(guion.agro[1].porTecla);
    EXPECT_EQ(guion.agro[1].lineas, QStringLiteral("S7  ZM"));
    EXPECT_EQ(v.txtAyu2078->text(), QStringLiteral("21"));
    // A sub-measure the crop does not admit is refused by the sub-measure's validation; the focus stays.
    guion.respuestaAgro = {QStringLiteral("S3  ZM"), QStringLiteral("21")};
    QTest::keyClick(v.txtParMed1, Qt::Key_F4);
    EXPECT_EQ(prompter.log.last().text, QStringLiteral("Medida agroambiental incompatible con producto"));
    EXPECT_EQ(QApplication::focusWidget(), v.txtParMed1);
    // By Tab: one message, and the focus stays.
    guion.respuestaAgro = {QStringLiteral("S4  ZM"), QStringLiteral("21")};
    const qsizetype mensajes = prompter.log.size();
    QTest::keyClick(v.txtParMed1, Qt::Key_Tab);
    EXPECT_EQ(prompter.log.size(), mensajes + 1);
    EXPECT_EQ(QApplication::focusWidget(), v.txtParMed1);
    guion.respuestaAgro = {QStringLiteral("S7  ZM"), QStringLiteral("21")};
    QTest::keyClick(v.txtParMed1, Qt::Key_F4);

    v.cboAnchura->setCurrentIndex(1);
    v.chkParMedAmb->click();
    EXPECT_EQ(guion.agro.size(), 5);  // clearing the box opens nothing
    EXPECT_EQ(QStringList({v.txtParMed1->text(), v.txtParMed2->text(), v.txtParZMZD->text(), v.txtAyu2078->text()}),
              QStringList({QString(), QString(), QString(), QString()}));
    EXPECT_EQ(v.cboAnchura->currentIndex(), -1);
    for (QWidget* c : {static_cast<QWidget*>(v.txtParMed1), static_cast<QWidget*>(v.txtAyu2078),
                       static_cast<QWidget*>(v.cboPacNifSub), static_cast<QWidget*>(v.txtPACSUPSUB),
                       static_cast<QWidget*>(v.cboAnchura), static_cast<QWidget*>(v.cboImplantacion)})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_EQ(v.txtCuaASR->text(), QString());  // the sub-measure's validation reckoned the boxes again
    // Tab in the first sub-measure opens nothing while the box is clear.
    QTest::keyClick(v.txtParMed1, Qt::Key_Tab);
    EXPECT_EQ(guion.agro.size(), 5);
    // A new line that completes a parcel takes the box without the dialog.
    prompter.answers = {Answer::Yes};
    v.pulsaHerramienta(QStringLiteral("ID_Deshacer"));
    v.pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
    ASSERT_TRUE(v.insertando());
    v.chkParMedAmb->click();
    EXPECT_TRUE(v.chkParMedAmb->isChecked());
    EXPECT_TRUE(v.txtParMed1->isEnabled());
    EXPECT_EQ(guion.agro.size(), 5);
}

// Without allegation the CAP is SIGPAC's again and locked; the review coefficient of a land use that is not pasture
// goes to 0.
TEST_F(VentanaDos, AllegationClick)
{
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    EXPECT_FALSE(v.txtPCACAP->isEnabled());
    v.chkPCAAleSig->click();
    EXPECT_TRUE(v.txtPCACAP->isEnabled());
    EXPECT_TRUE(v.txtPCAAutoev->isEnabled());
    EXPECT_TRUE(v.cambiada());
    // Typed coefficients give the declared CAP.
    v.txtPCACAP->setFocus();
    v.txtPCACAP->selectAll();
    QTest::keyClicks(v.txtPCACAP, QStringLiteral("60"));
    v.txtPCAAutoev->setFocus();
    v.txtPCAAutoev->selectAll();
    QTest::keyClicks(v.txtPCAAutoev, QStringLiteral("50"));
    EXPECT_EQ(v.txtCAPDeclarado->value(), 30);
    v.chkPCAAleSig->click();
    EXPECT_EQ(v.txtPCACAP->value(), 100);
    EXPECT_FALSE(v.txtPCACAP->isEnabled());
    EXPECT_EQ(v.txtPCAAutoev->value(), 0);
    EXPECT_FALSE(v.txtPCAAutoev->isEnabled());
    EXPECT_EQ(v.txtCAPDeclarado->value(), 0);
}

// The help line follows the focus: keys and help text, keys alone on the list, the help text alone, and nothing in
// a field without help.
TEST_F(VentanaDos, HelpLineFollowsTheFocus)
{
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    const QString teclas = AyudaListaDOS();
    v.txtParCodPrd->setFocus();
    EXPECT_EQ(lineaAyuda(), teclas + QStringLiteral("\n Introduzca el código del cultivo"));
    shot(v, "dos_ayuda.png");
    v.txtParTipCam->setFocus();
    EXPECT_EQ(lineaAyuda(), QString());
    v.jgrPARDOS->view()->setFocus();
    EXPECT_EQ(lineaAyuda(), teclas);
    v.chkPCAAleSig->setFocus();
    EXPECT_EQ(lineaAyuda(), QStringLiteral(" Introduzca los datos del recinto SIGPAC"));
}

// Enter moves on when pressed: after a refusal its release, like that of the key that closed the message, leaves
// the focus where it is.
TEST_F(VentanaDos, EnterReleaseAfterARefusalDoesNotMove)
{
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    v.txtParSupPA->setFocus();
    v.txtParSupPA->selectAll();
    QTest::keyClicks(v.txtParSupPA, QStringLiteral("1"));
    QTest::keyPress(v.txtParSupPA, Qt::Key_Return);
    ASSERT_FALSE(prompter.log.isEmpty());
    EXPECT_EQ(prompter.log.last().text, QStringLiteral("Superficie agrícola insuficiente"));
    QTest::keyRelease(v.txtParSupPA, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.txtParSupPA);
    QTest::keyClick(v.txtParSupPA, Qt::Key_Backspace);
    QTest::keyClicks(v.txtParSupPA, QStringLiteral("2"));
    QTest::keyClick(v.txtParSupPA, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.txtParCodPrd);
}

// The free parcel area follows the parcel area as it is typed.
TEST_F(VentanaDos, TypedParcelAreaRecomputesTheFreeArea)
{
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    v.txtParSupPA->setFocus();
    v.txtParSupPA->selectAll();
    QTest::keyClicks(v.txtParSupPA, QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(v.txtParLibreAgr->value(), 2.2);  // less the parcel's other line
    QTest::keyClicks(v.txtParSupPA, QStringLiteral(",5"));
    EXPECT_DOUBLE_EQ(v.txtParLibreAgr->value(), 2.7);
    EXPECT_EQ(QApplication::focusWidget(), v.txtParSupPA);
}

// A click elsewhere checks the field being left as a key does: a refusal keeps the focus; an accepted value lets
// the click through and runs the field's rule.
TEST_F(VentanaDos, ClickingAwayValidatesTheField)
{
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    v.txtParSupPA->setFocus();
    v.txtParSupPA->selectAll();
    QTest::keyClicks(v.txtParSupPA, QStringLiteral("1"));
    QTest::mouseClick(v.txtParSupSem, Qt::LeftButton);
    ASSERT_FALSE(prompter.log.isEmpty());
    EXPECT_EQ(prompter.log.last().text, QStringLiteral("Superficie agrícola insuficiente"));
    EXPECT_EQ(QApplication::focusWidget(), v.txtParSupPA);
    prompter.log.clear();
    v.txtParSupPA->selectAll();
    QTest::keyClicks(v.txtParSupPA, QStringLiteral("3"));
    QTest::mouseClick(v.txtParTipCam, Qt::LeftButton);
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), v.txtParTipCam);
    EXPECT_DOUBLE_EQ(v.txtParLibreAgr->value(), 2.2);  // 3.00 less the parcel's other line
    // The crop left by a click is padded and named, and a crop of one variety goes on to the aid lines.
    v.txtParCodPrd->setFocus();
    v.txtParCodPrd->setText(QStringLiteral("80"));
    QTest::mouseClick(v.txtParTipCam, Qt::LeftButton);
    EXPECT_EQ(v.txtParCodPrd->text(), QStringLiteral("080"));
    EXPECT_EQ(v.lblPrdNombre->text(), QStringLiteral("ARROZ"));
    EXPECT_EQ(QApplication::focusWidget(), v.txtParLinAyu);
}

// F9 runs what a change of the field runs: the province and municipality read SIGPAC again, the sub-measures
// decide the subrogation, the agri-environment box its click rule.
TEST_F(VentanaDos, F9RunsTheFieldsChangeRules)
{
    frmDeclaracionSuperficiesDOS& v = abre();
    // A first line of 1.00 ha on a 5.00 ha parcel, written.
    QTest::keyClick(v.jgrPARDOS->view(), Qt::Key_F5);
    for (const char* valor : {"5", "1", "U", "03", "005", "5", "9", "1", "S", "", "1", "C"})
        teclea(QLatin1String(valor));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    ASSERT_FALSE(v.copiaUltimaLinea().isEmpty())
        << (prompter.log.isEmpty() ? std::string() : prompter.log.last().text.toStdString());
    QTest::keyClick(v.jgrPARDOS->view(), Qt::Key_F5);  // completes the parcel, focus on the province
    ASSERT_EQ(QApplication::focusWidget(), v.txtParCodPrv);
    EXPECT_EQ(v.txtParCodPrv->text(), QString());
    v.txtParPoligo->setValue(5);
    v.txtParParce->setValue(9);
    v.txtParRecinto->setValue(2);
    QTest::keyClick(v.txtParCodPrv, Qt::Key_F9);
    QTest::keyClick(v.txtParCodPrv, Qt::Key_Return);
    EXPECT_EQ(v.txtParCodPrv->text(), QStringLiteral("03"));
    EXPECT_EQ(v.cdrom.value(QStringLiteral("Superficie"))->text(), QString());  // read again: no municipality yet
    QTest::keyClick(v.txtParCodMun, Qt::Key_F9);
    QTest::keyClick(v.txtParCodMun, Qt::Key_Return);
    EXPECT_EQ(v.txtParCodMun->text(), QStringLiteral("005"));
    EXPECT_EQ(v.cdrom.value(QStringLiteral("Superficie"))->text(), QStringLiteral("1,20"));
    EXPECT_DOUBLE_EQ(v.txtParSupCat->value(), 1.2);
    // The copied line has no sub-measure: no subrogation.
    v.txtParMed1->setText(QStringLiteral("S7"));
    v.cboPacNifSub->setEnabled(true);
    v.txtPACSUPSUB->setEnabled(true);
    v.txtPACSUPSUB->setValue(0.5);
    QTest::keyClick(v.txtParMed1, Qt::Key_F9);
    EXPECT_EQ(v.txtParMed1->text(), QString());
    EXPECT_FALSE(v.txtPACSUPSUB->isEnabled());
    EXPECT_FALSE(v.cboPacNifSub->isEnabled());
    EXPECT_DOUBLE_EQ(v.txtPACSUPSUB->value(), 0);
    // Nor agri-environmental aid: the box is cleared with what hangs on it.
    v.chkParMedAmb->setChecked(true);
    v.txtParMed1->setEnabled(true);
    v.txtParMed1->setText(QStringLiteral("S7"));
    QTest::keyClick(v.chkParMedAmb, Qt::Key_F9);
    EXPECT_FALSE(v.chkParMedAmb->isChecked());
    EXPECT_EQ(v.txtParMed1->text(), QString());
    EXPECT_FALSE(v.txtParMed1->isEnabled());
}

// A line whose parcel another workstation changed since the list was read is not written over it (9001); read
// again, it is.
TEST_F(VentanaDos, ALineOfAParcelChangedOnAnotherWorkstationIsNotOverwritten)
{
    tresParcelas();
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGSEMILL='C'"));
    frmDeclaracionSuperficiesDOS& v = abre();
    ASSERT_EQ(v.txtParNumPa->text(), QStringLiteral("1"));
    t.exec(QStringLiteral("UPDATE D00PAC SET FPACSUPSEM = 0.7 WHERE FPACNUMPA = 1 AND FPACNUMPAC = 2"));
    const auto cambiaSembrada = [&] {
        v.txtParSupSem->setFocus();
        v.txtParSupSem->selectAll();
        QTest::keyClicks(v.txtParSupSem, QStringLiteral("1,1"));
        QTest::keyClick(v.txtParSupSem, Qt::Key_F10);
    };
    cambiaSembrada();
    ASSERT_EQ(prompter.errors.size(), 1) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(prompter.errors[0].number, ErrorNumber::RowChanged);
    EXPECT_EQ(Values::asText(t.scalar(QStringLiteral("SELECT group_concat(FPACSUPSEM) FROM (SELECT FPACSUPSEM FROM "
                                                     "D00PAC WHERE FPACNUMPA = 1 ORDER BY FPACNUMPAC)"))),
              QStringLiteral("1.2,0.7"));
    v.Configura();
    cambiaSembrada();
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(Values::asText(t.scalar(QStringLiteral("SELECT group_concat(FPACSUPSEM) FROM (SELECT FPACSUPSEM FROM "
                                                     "D00PAC WHERE FPACNUMPA = 1 ORDER BY FPACNUMPAC)"))),
              QStringLiteral("1.1,0.7"));
}

// A remitted application: "Insertar nuevo", "Borrar" and "Guardar" stay off, so F5, F7 and F10 do nothing (no
// question, nothing written), even once a field has been changed; undo stays.
TEST_F(VentanaDos, ARemittedApplicationOffersNoToolThatWrites)
{
    tresParcelas();
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=3"));
    frmDeclaracionSuperficiesDOS& v = abre();
    const auto activa = [&](const char* id) { return v.herramientas.value(QLatin1String(id))->isEnabled(); };
    for (const char* id : {"ID_Insertarnuevo", "ID_Borrar", "ID_Guardar_Cerrar"}) EXPECT_FALSE(activa(id)) << id;
    EXPECT_TRUE(activa("ID_Ordenarporimpresos"));
    shot(v, "frmDeclaracionSuperficiesDOS_remesada.png");
    const QStringList antes = DbSnapshot::everything(t.db());
    prompter.answers = {Answer::Yes, Answer::Yes};
    QTest::keyClick(v.jgrPARDOS->view(), Qt::Key_F7);
    QTest::keyClick(v.jgrPARDOS->view(), Qt::Key_F5);
    v.txtParSupSem->setFocus();
    v.txtParSupSem->selectAll();
    QTest::keyClicks(v.txtParSupSem, QStringLiteral("1,1"));
    for (const char* id : {"ID_Insertarnuevo", "ID_Borrar", "ID_Guardar_Cerrar"}) EXPECT_FALSE(activa(id)) << id;
    EXPECT_TRUE(activa("ID_Deshacer"));
    QTest::keyClick(v.txtParSupSem, Qt::Key_F10);
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(DbSnapshot::everything(t.db()), antes);
}

// On a screen of 1280 x 1024 the window shows the whole editor, every tool and every menu.
TEST_F(VentanaDos, FitsAScreenOf1280By1024)
{
    tresParcelas();
    frmDeclaracionSuperficiesDOS& v = abre();
    CabeEnPantalla(v);
    shot(v, "dos_1280.png");
}

// A clerk enters a parcel of 5.00 ha on five SIGPAC enclosures from the keyboard alone: the first line starts the
// parcel, each F5 after it completes the parcel, F9 repeats the reference of the last line.
TEST_F(VentanaDos, KeyboardEntryOfAFiveLineParcel)
{
    frmDeclaracionSuperficiesDOS& v = abre();
    const auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    tecla(Qt::Key_F5);
    ASSERT_EQ(QApplication::focusWidget(), v.txtParSupPA);
    teclea(QStringLiteral("5"));
    teclea(QStringLiteral("1"));  // crop 001
    EXPECT_EQ(v.txtParCodPrd->text(), QStringLiteral("001"));
    teclea(QStringLiteral("U"));
    teclea(QStringLiteral("03"));
    teclea(QStringLiteral("005"));
    teclea(QStringLiteral("5"));
    teclea(QStringLiteral("9"));
    teclea(QStringLiteral("1"));
    ASSERT_EQ(QApplication::focusWidget(), v.cboParSecReg);
    teclea(QStringLiteral("S"));
    EXPECT_EQ(v.txtParNumImp->text(), QStringLiteral("1"));
    EXPECT_EQ(v.txtParNumPa->text(), QStringLiteral("1"));
    teclea({});  // enclosure area, from SIGPAC
    ASSERT_EQ(QApplication::focusWidget(), v.txtParSupSem);
    EXPECT_DOUBLE_EQ(v.txtParSupSem->value(), 1.2);  // the smaller free area, proposed
    teclea(QStringLiteral("1"));
    teclea(QStringLiteral("C"));
    tecla(Qt::Key_F10);
    ASSERT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAC")), 1)
        << (prompter.log.isEmpty() ? std::string() : prompter.log.last().text.toStdString());
    for (int linea = 2; linea <= 5; ++linea) {
        prompter.log.clear();
        tecla(Qt::Key_F5);
        ASSERT_FALSE(prompter.log.isEmpty());
        EXPECT_EQ(prompter.log.last().text, QStringLiteral("Parcela agrícola incompleta: Añadiendo para completar"));
        EXPECT_EQ(v.txtParNumPac->text(), QString::number(linea));
        ASSERT_EQ(QApplication::focusWidget(), v.txtParCodPrv);
        for (int i = 0; i < 4; ++i) {  // province, municipality, polygon, parcel as the last line's
            tecla(Qt::Key_F9);
            tecla(Qt::Key_Return);
        }
        teclea(QString::number(linea));
        teclea({});  // S/R kept from the parcel
        teclea({});
        teclea(QStringLiteral("1"));
        teclea({});  // seed kept from the parcel
        tecla(Qt::Key_F10);
        ASSERT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAC")), linea)
            << (prompter.log.isEmpty() ? std::string() : prompter.log.last().text.toStdString());
    }
    EXPECT_EQ(Values::asText(t.scalar(QStringLiteral("SELECT group_concat(FPACNUMPAC || ':' || FPACRECINT || ':' || "
                                                     "FPACSUPSEM) FROM (SELECT * FROM D00PAC ORDER BY FPACNUMPAC)"))),
              QStringLiteral("1:1:1.0,2:2:1.0,3:3:1.0,4:4:1.0,5:5:1.0"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PCA WHERE FPCASUPCAT=1.2 AND FPCACAP=80")), 5);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGSUPPA=5 AND FPAGSECREG='S'")), 1);
    ASSERT_EQ(v.jgrPARDOS->rowCount(), 5);
    EXPECT_EQ(QStringList({celda(0, 0), celda(4, 0)}), QStringList({QStringLiteral("1"), QString()}));
    // The parcel is complete: F5 starts a new one.
    prompter.log.clear();
    tecla(Qt::Key_F5);
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), v.txtParSupPA);
    // F9 in the crop field gives the last saved line's crop.
    v.txtParCodPrd->setFocus();
    tecla(Qt::Key_F9);
    EXPECT_EQ(v.txtParCodPrd->text(), QStringLiteral("001"));
    shot(v, "dos_cinco_lineas.png");
}

}  // namespace

namespace {

// A clerk enters a parcel of durum wheat on two SIGPAC enclosures from the keyboard alone: the crop and its variety,
// the aid lines in their dialog (which Enter opens on its way), "S/R" and the first enclosure's sown area, then F10;
// F5 completes the parcel with its second enclosure.
TEST_F(VentanaDos, ANewParcelIsEnteredAndSavedByKeysAlone)
{
    frmDeclaracionSuperficiesDOS& v = abre();
    v.dialogos = nullptr;  // the program's own dialog, typed into
    const auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    tecla(Qt::Key_F5);
    ASSERT_EQ(QApplication::focusWidget(), v.txtParSupPA);
    teclea(QStringLiteral("2,4"));
    teclea(QStringLiteral("3"));
    ASSERT_EQ(QApplication::focusWidget(), v.txtParCodVar);
    teclea(QStringLiteral("27"));
    EXPECT_EQ(v.lblVarNombre->text(), QStringLiteral("ASTERIX"));
    ASSERT_EQ(QApplication::focusWidget(), v.txtParLinAyu);
    bool abierto;
    MarcaLineaConTeclas(abierto);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(abierto);
    v.activateWindow();  // as the window manager does once the dialog is gone
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    EXPECT_EQ(v.txtParLinAyu->text(), QStringLiteral("OU"));
    for (const char* campo : {"03", "005", "5", "9", "1"}) teclea(QLatin1String(campo));
    ASSERT_EQ(QApplication::focusWidget(), v.cboParSecReg);
    teclea(QStringLiteral("S"));
    teclea({});  // the enclosure's area, from SIGPAC
    ASSERT_EQ(QApplication::focusWidget(), v.txtParSupSem);
    teclea(QStringLiteral("1,2"));
    teclea(QStringLiteral("C"));
    tecla(Qt::Key_F10);
    ASSERT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAC")), 1)
        << (prompter.log.isEmpty() ? std::string() : prompter.log.last().text.toStdString());
    tecla(Qt::Key_F5);
    ASSERT_EQ(QApplication::focusWidget(), v.txtParCodPrv);
    for (int i = 0; i < 4; ++i) {  // province, municipality, polygon and parcel as the first line's
        tecla(Qt::Key_F9);
        tecla(Qt::Key_Return);
    }
    teclea(QStringLiteral("2"));
    teclea({});  // S/R kept from the parcel
    teclea({});
    teclea(QStringLiteral("1,2"));
    teclea({});  // the seed kept from the parcel
    tecla(Qt::Key_F10);
    EXPECT_EQ(Values::asText(t.scalar(QStringLiteral(
                  "SELECT FPAGCODPRD || '/' || FPAGCODVAR || '/' || FPAGSECREG || '/' || FPAGLINAYU || '/' || "
                  "FPAGSEMILL || '/' || FPAGSUPPA FROM D00PAG"))),
              QStringLiteral("003/027/S/OU/C/2.4"));
    EXPECT_EQ(Values::asText(t.scalar(QStringLiteral("SELECT group_concat(FPACPARCE || '-' || FPACRECINT || ':' || "
                                                     "FPACSUPSEM) FROM (SELECT * FROM D00PAC ORDER BY FPACNUMPAC)"))),
              QStringLiteral("9-1:1.2,9-2:1.2"));
}

}  // namespace
