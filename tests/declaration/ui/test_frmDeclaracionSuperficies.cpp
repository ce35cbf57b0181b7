#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QTest>
#include <QStatusBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include "declaration/declaracion_fixture.h"
#include "declaration/entradas_declaracion.h"
#include "declaration/resumen_asr.h"
#include "declaration/ui/frmDeclaracionSuperficies.h"
#include "declaration/ui/frmLineaAyuda.h"
#include "declaration/ui/lineas_ayuda_teclado.h"
#include "declaration/ui/pantalla_fixture.h"
#include "shell/session/entry_points.h"
#include "shell/text/row_editor.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/window_prompter.h"
#include "support/ventanas_test.h"

using namespace Declaracion;

namespace {

const QString kError115Ventana =
    QStringLiteral("Error 115: La superficie sembrada en el recinto supera su superficie libre.");
const QString kError214Ventana =
    QStringLiteral("Error 214: La superficie declarada en el recinto supera la superficie SIGPAC del recinto.");

class VentanaDeclaracion : public ::testing::Test, public DeclaracionFixture {
protected:
    std::unique_ptr<WindowPrompter> cajas;  // outlives the window that asks through it
    std::unique_ptr<frmDeclaracionSuperficies> w;

    void Abre()
    {
        if (!w) w = std::make_unique<frmDeclaracionSuperficies>(datos, prompter);
        w->LetCifNif = cif;
        w->LetNombreSolicitante = QStringLiteral("ROBLEDO ANA");
        w->LetSolicitud = 1;
        w->Prepara();
    }
    RowEditor& pac() { return w->parcelas().editor(); }
    RowEditor& pc() { return w->recintos().editor(); }
    // "order:used" of each enclosure listed.
    QString recintosListados()
    {
        QStringList l;
        for (int i = 0; i < pc().rowCount(); ++i)
            l << Values::asText(pc().value(i, ColPac::Orden)) + QLatin1Char(':') +
                     SpanishText::format(Values::asNumber(pc().value(i, ColPac::Usada)), QStringLiteral("0.00"));
        return l.join(QLatin1Char(' '));
    }
    int filaRecinto(int orden)
    {
        for (int i = 0; i < pc().rowCount(); ++i)
            if (Values::asInteger(pc().value(i, ColPac::Orden)) == orden) return i;
        return -1;
    }
    QString estado() { return w->stbDeclaracionSuperficies->findChildren<QLabel*>().value(0)->text(); }
    // Keys as the keyboard gives them, to whatever has the focus.
    void pulsa(Qt::Key tecla, Qt::KeyboardModifiers modificadores = {})
    {
        QTest::keyClick(w->windowHandle(), tecla, modificadores);
    }
    void teclea(const char* texto)
    {
        for (const char* c = texto; *c; ++c) QTest::keyClick(w->windowHandle(), *c);
    }
    int columna() const { return w->jgrPAC->view()->currentIndex().column(); }
    QStringList mensajes() const
    {
        QStringList l;
        for (const auto& m : prompter.log) l << m.text;
        return l;
    }

    // A cell as "row/column", and the cells the grid highlights.
    static QString celda(const QModelIndex& i) { return QStringLiteral("%1/%2").arg(i.row()).arg(i.column()); }
    static QStringList resaltadas(const QTreeView* v)
    {
        QStringList out;
        for (const QModelIndex& i : v->selectionModel()->selectedIndexes()) out << celda(i);
        return out;
    }
    // The window over three enclosures, shown and active, with real question boxes: each one that opens is read and
    // given the answer chosen.
    QTimer responde;
    QStringList vistos;
    QMessageBox::StandardButton respuesta = QMessageBox::No;
    QTreeView* AbreConPreguntas()
    {
        TresRecintos();
        cajas = std::make_unique<WindowPrompter>();
        w = std::make_unique<frmDeclaracionSuperficies>(datos, *cajas);
        Abre();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QObject::connect(&responde, &QTimer::timeout, [this] {
            if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                vistos << m->text();
                m->button(respuesta)->click();
            }
        });
        responde.start(50);
        return w->jgrPAC->view();
    }

    // Enclosure 1 (2.00 ha) carries 0.20 of parcel 1 and 0.60 of parcel 2, so 1.20 are free; enclosure 2 (1.00)
    // is full with parcel 2; enclosure 3 (1.50) is unused.
    void TresRecintos()
    {
        Prepara();
        Recinto(1, 1, 1, 2.0);
        Recinto(2, 1, 2, 1.0);
        Recinto(3, 2, 1, 1.5);
        Parcela(1, 1, QStringLiteral("101"), 0.2);
        Parcela(1, 2, QStringLiteral("101"), 1.6);
        Linea(1, 1, 1, 1, 1, 0.2);
        Linea(1, 2, 1, 1, 1, 0.6);
        Linea(1, 2, 2, 1, 2, 1.0);
    }
};

TEST_F(VentanaDeclaracion, TheThreeEnclosureLists)
{
    TresRecintos();
    Abre();
    EXPECT_EQ(pac().rowCount(), 2);
    EXPECT_EQ(estado(), QStringLiteral(" 2 parcelas"));
    EXPECT_EQ(recintosListados(), QStringLiteral("1:0,20"));
    EXPECT_EQ(w->lblSolicitante->text(), QStringLiteral(" 44444444A ROBLEDO ANA Solicitud: 1"));
    // Every enclosure, keeping an area typed so far.
    ASSERT_TRUE(pc().commitCell(0, ColPac::Usada, QStringLiteral("0,30")));
    w->herramienta(QStringLiteral("ID_MostrarTodasLasParcelaCatastrales"))->setChecked(true);
    w->pulsaHerramienta(QStringLiteral("ID_MostrarTodasLasParcelaCatastrales"));
    EXPECT_EQ(recintosListados(), QStringLiteral("1:0,30 2:0,00 3:0,00"));
    prompter.answers = {Answer::Yes};
    w->pulsaHerramienta(QStringLiteral("ID_Deshacer"));
    EXPECT_EQ(recintosListados(), QStringLiteral("1:0,20"));
    // The new-row line: the enclosures with something free.
    w->pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
    EXPECT_TRUE(w->insertando());
    EXPECT_EQ(recintosListados(), QStringLiteral("1:0,00 3:0,00"));
    EXPECT_FALSE(w->herramienta(QStringLiteral("ID_Insertarnuevo"))->isEnabled());
    EXPECT_FALSE(w->herramienta(QStringLiteral("ID_Borrar"))->isEnabled());
    EXPECT_TRUE(w->herramienta(QStringLiteral("ID_Deshacer"))->isEnabled());
}

// A changed parcel left by the arrow keys, "No" to the row-change question: the highlight stays on the cell that takes
// the keys, not on the row the arrow went to.
TEST_F(VentanaDeclaracion, AfterNoToTheRowChangeQuestionTheHighlightIsWhereTheKeysGo)
{
    QTreeView* v = AbreConPreguntas();
    for (const auto& [tecla, fila] : {std::pair{Qt::Key_Up, 1}, std::pair{Qt::Key_Down, 0}}) {
        SCOPED_TRACE(fila);
        v->setFocus();
        w->jgrPAC->setCurrentRow(fila);
        v->setCurrentIndex(v->currentIndex().siblingAtColumn(ColPag::Superficie));
        ASSERT_TRUE(pac().commitCell(fila, ColPag::Superficie, QStringLiteral("0,3")));
        respuesta = QMessageBox::No;
        const qsizetype preguntas = vistos.size();
        QTest::keyClick(v, tecla);
        // The box answered, the highlight comes back once the view is done with the key.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return vistos.size() > preguntas && !QApplication::activeModalWidget() &&
                   resaltadas(v) == QStringList{celda(v->currentIndex())};
        })) << resaltadas(v).join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(w->jgrPAC->currentRow(), fila);
        respuesta = QMessageBox::Yes;
        w->pulsaHerramienta(QStringLiteral("ID_Deshacer"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->cambios(); }));
    }
}

// Leaving a changed parcel for another column of another parcel asks first; once the question box is answered, the
// highlight and the help line show the cell the cursor stands in: the one it came back to, or the one clicked.
TEST_F(VentanaDeclaracion, AfterTheRowChangeQuestionTheHelpLineIsTheCurrentColumns)
{
    QTreeView* v = AbreConPreguntas();
    const struct {
        QMessageBox::StandardButton respuesta;
        int fila;
        int columna;
    } casos[] = {
        {QMessageBox::No, 0, ColPag::CodCultivo},  // back on the changed parcel
        {QMessageBox::Yes, 1, ColPag::SecReg},     // its changes dropped, on the cell clicked
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        v->setFocus();
        w->jgrPAC->setCurrentRow(0);
        v->setCurrentIndex(v->currentIndex().siblingAtColumn(ColPag::CodCultivo));
        ASSERT_TRUE(pac().commitCell(0, ColPag::Superficie, QStringLiteral("0,3")));
        ASSERT_TRUE(w->cambios());
        vistos.clear();
        respuesta = c.respuesta;
        const QModelIndex otra = w->jgrPAC->model()->indexOfDataRow(1).siblingAtColumn(ColPag::SecReg);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(otra).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vistos.isEmpty() && !QApplication::activeModalWidget(); }));
        w->activateWindow();  // as the window manager does once the box is gone
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // The highlight and the help line follow once the view and the focus are done.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return resaltadas(v) == QStringList{celda(v->currentIndex())} &&
                   w->lblMensajes->text().startsWith(QStringLiteral(" ") +
                                                     w->jgrPAC->columnHelp(v->currentIndex().column()));
        }));
        EXPECT_EQ(vistos, QStringList{QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin "
                                                     "guardarlos?")});
        EXPECT_EQ(w->jgrPAC->currentRow(), c.fila);
        EXPECT_EQ(resaltadas(v), QStringList{celda(v->currentIndex())});
        EXPECT_EQ(v->currentIndex().column(), c.columna);
        EXPECT_EQ(QApplication::focusWidget(), v);
        EXPECT_TRUE(w->lblMensajes->text().startsWith(QStringLiteral(" ") + w->jgrPAC->columnHelp(c.columna)))
            << w->lblMensajes->text().toStdString();
        respuesta = QMessageBox::Yes;
        if (w->cambios()) w->pulsaHerramienta(QStringLiteral("ID_Deshacer"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->cambios(); }));
    }
}

TEST_F(VentanaDeclaracion, SownAreaIsBoundByTheFreeAndTheEnclosureArea)
{
    TresRecintos();
    Abre();
    ASSERT_EQ(recintosListados(), QStringLiteral("1:0,20"));
    EXPECT_DOUBLE_EQ(Values::asNumber(pc().value(0, ColPac::Libre)), 1.2);
    EXPECT_FALSE(pc().commitCell(0, ColPac::Usada, QStringLiteral("1,45")));
    EXPECT_FALSE(pc().commitCell(0, ColPac::Usada, QStringLiteral("2,10")));
    EXPECT_FALSE(pc().commitCell(0, ColPac::Usada, QStringLiteral("-1")));
    EXPECT_EQ(mensajes(), (QStringList{kError115Ventana, kError214Ventana,
                                       QStringLiteral("La superficie usada no puede ser negativa")}));
    EXPECT_FALSE(w->cambios());
    // A point typed in the cell is the decimal comma; Enter commits.
    const QModelIndex celda = w->jgrPC->model()->indexOfDataRow(0).siblingAtColumn(ColPac::Usada);
    w->jgrPC->view()->setCurrentIndex(celda);
    w->jgrPC->view()->edit(celda);
    auto* editor = qobject_cast<QLineEdit*>(w->jgrPC->view()->indexWidget(celda));
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("1.40"));
    EXPECT_EQ(editor->text(), QStringLiteral("1,40"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Values::asNumber(pc().value(0, ColPac::Libre)), 0);
    EXPECT_DOUBLE_EQ(Values::asNumber(pc().value(0, ColPac::Sembrada)), 2.0);
    EXPECT_DOUBLE_EQ(Values::asNumber(pac().value(0, ColPag::LibreAgricola)), -1.2);
    EXPECT_TRUE(w->cambios());
    EXPECT_TRUE(w->herramienta(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled());
    EXPECT_FALSE(w->herramienta(QStringLiteral("ID_ASR"))->isEnabled());
}

TEST_F(VentanaDeclaracion, ModificationDeletesOnlyTheParcelsItAdded)
{
    Prepara(0, true);
    Recinto(1, 1, 1, 2.0);
    Parcela(1, 1, QStringLiteral("101"), 1.0);
    Parcela(1, 1501, QStringLiteral("101"), 0.5, QStringLiteral("S"), QStringLiteral("R"), 1);
    Linea(1, 1501, 1, 1, 1, 0.5);
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=1"));
    Abre();
    ASSERT_EQ(pac().rowCount(), 2);
    w->pulsaHerramienta(QStringLiteral("ID_Borrar"));
    EXPECT_EQ(mensajes(), QStringList{kSoloBorrarAnadidas});
    EXPECT_EQ(pac().rowCount(), 2);
    prompter.log.clear();
    prompter.answers = {Answer::Yes};
    w->pulsaHerramienta(QStringLiteral("ID_Ultimo"));
    w->pulsaHerramienta(QStringLiteral("ID_Borrar"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("¿ Está seguro de que desea borrar este registro ?")});
    EXPECT_EQ(pac().rowCount(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM D00PAG")).toInt(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM D00PAC")).toInt(), 0);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2")).toInt(), 0);
    EXPECT_EQ(estado(), QStringLiteral(" 1 parcela agrícola"));
}

TEST_F(VentanaDeclaracion, ImportedAfforestationIsNotDeleted)
{
    Prepara();
    Parcela(4, 1, QStringLiteral("400"), 3.0, QStringLiteral("S"), QString());
    Abre();
    prompter.answers = {Answer::Yes};
    w->pulsaHerramienta(QStringLiteral("ID_Borrar"));
    EXPECT_EQ(mensajes(),
              (QStringList{QStringLiteral("¿ Está seguro de que desea borrar este registro ?"), kNoBorrarForestacion}));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM D00PAG")).toInt(), 1);
}

TEST_F(VentanaDeclaracion, ClosedApplicationKeepsItsParcels)
{
    TresRecintos();
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=2"));
    Abre();
    prompter.answers = {Answer::Yes};
    w->pulsaHerramienta(QStringLiteral("ID_Borrar"));
    EXPECT_EQ(mensajes().value(1), QStringLiteral("La declaración está cerrada"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM D00PAG")).toInt(), 2);
}

// A remitted application: the tools that would write stay off, even once a cell has been changed; undo and the
// summaries stay. The same parcels of an open application offer them.
TEST_F(VentanaDeclaracion, ARemittedApplicationOffersNoToolThatWrites)
{
    TresRecintos();
    const auto activa = [&](const char* id) { return w->herramienta(QLatin1String(id))->isEnabled(); };
    for (const int estado : {3, 0}) {
        SCOPED_TRACE(estado);
        t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=?"), {estado});
        Abre();
        const bool abierta = estado == 0;
        EXPECT_EQ(activa("ID_Insertarnuevo"), abierta);
        EXPECT_EQ(activa("ID_Borrar"), abierta);
        EXPECT_FALSE(activa("ID_Guardar_Cerrar"));
        EXPECT_TRUE(activa("ID_Ordenarporimpresos"));
        EXPECT_TRUE(activa("ID_ResumenPAC"));
        if (!abierta && qEnvironmentVariableIsSet("SURCANO_SHOTS"))
            w->grab().save(qEnvironmentVariable("SURCANO_SHOTS") +
                           QStringLiteral("/frmDeclaracionSuperficies_remesada.png"));
        ASSERT_TRUE(pc().commitCell(0, ColPac::Usada, QStringLiteral("0,10")));
        EXPECT_TRUE(w->cambios());
        EXPECT_EQ(activa("ID_Guardar_Cerrar"), abierta);
        EXPECT_TRUE(activa("ID_Deshacer"));
        prompter.answers = {Answer::Yes};
        w->pulsaHerramienta(QStringLiteral("ID_Deshacer"));
        EXPECT_FALSE(w->cambios());
    }
}

TEST_F(VentanaDeclaracion, ParcelWithThreeLinesSavedClosedAndReopened)
{
    Prepara();
    Recinto(1, 1, 1, 2.0);
    Recinto(2, 1, 2, 1.0);
    Recinto(3, 2, 1, 1.5);
    Abre();
    EXPECT_EQ(estado(), QStringLiteral(" 0 parcelas"));
    EXPECT_FALSE(w->jgrPC->isEnabled());
    w->pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
    EXPECT_TRUE(w->jgrPC->isEnabled());
    ASSERT_EQ(recintosListados(), QStringLiteral("1:0,00 2:0,00 3:0,00"));
    // The area is typed in the editor the insertion opens (the save commits an editor left open).
    auto* area = qobject_cast<QLineEdit*>(w->jgrPAC->cellEditor());
    ASSERT_NE(area, nullptr);
    QTest::keyClicks(area, QStringLiteral("3"));
    QTest::keyClick(area, Qt::Key_Return);
    ASSERT_TRUE(pac().commitCell(0, ColPag::CodCultivo, QStringLiteral("101")));
    ASSERT_TRUE(pac().commitCell(0, ColPag::SecReg, QStringLiteral("S")));
    ASSERT_TRUE(pac().activate(0, ColPag::LinAyu));
    EXPECT_EQ(Values::asText(pac().value(0, ColPag::LinAyu)), QStringLiteral("R"));
    for (int orden : {1, 2, 3}) ASSERT_TRUE(pc().commitCell(filaRecinto(orden), ColPac::Usada, QStringLiteral("1")));
    prompter.log.clear();
    w->pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_FALSE(w->cambios());
    EXPECT_FALSE(w->insertando());
    EXPECT_TRUE(w->guardadoDesdeApertura());
    EXPECT_EQ(estado(), QStringLiteral(" 1 parcela"));  // counted again, not only on the next opening
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) || '/' || SUM(FPACSUPSEM) FROM D00PAC")).toString(),
              QStringLiteral("3/3.0"));
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT FPAGNUMIMP || '/' || FPAGNUMPA || '/' || FPAGCODPRD FROM D00PAG")).toString(),
        QStringLiteral("1/1/101"));
    EXPECT_EQ(recintosListados(), QStringLiteral("1:1,00 2:1,00 3:1,00"));
    EXPECT_TRUE(w->herramienta(QStringLiteral("ID_ASR"))->isEnabled());
    // The ASR summary is handed the parcels as the grid shows them.
    QList<Declaracion::FilaParcelaASR> filasAsr;
    const QString tituloAsr = EntryPoints::caption(Declaracion::kFrmASR);
    EntryPoints::add(Declaracion::kFrmASR, tituloAsr, [&filasAsr](EntryCall& c) {
        QList<QVariantList> matriz;
        for (const QVariant& f : c.propiedades.value(QStringLiteral("LetPAC")).toList()) matriz << f.toList();
        filasAsr = Declaracion::FilasParcelasASR(c.propiedades.value(QStringLiteral("Setjgr")).toStringList(), matriz,
                                                 c.propiedades.value(QStringLiteral("LetMSDOS")).toBool());
        return true;
    });
    w->pulsaHerramienta(QStringLiteral("ID_ASR"));
    EntryPoints::add(Declaracion::kFrmASR, tituloAsr);
    ASSERT_EQ(filasAsr.size(), 1);
    EXPECT_EQ(filasAsr[0].impreso, 1);
    EXPECT_EQ(filasAsr[0].parcela, 1);
    EXPECT_EQ(filasAsr[0].cultivo, QStringLiteral("101"));
    EXPECT_DOUBLE_EQ(filasAsr[0].sembrada, 3.0);
    EXPECT_EQ(filasAsr[0].lineasAyuda, QStringLiteral("R"));
    EXPECT_EQ(filasAsr[0].secReg, QStringLiteral("S"));
    w->pulsaHerramienta(QStringLiteral("ID_Salir"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->guardadoDesdeApertura());
    Abre();
    ASSERT_EQ(pac().rowCount(), 1);
    EXPECT_EQ(Values::asText(pac().value(0, ColPag::NumPA)), QStringLiteral("1"));
    EXPECT_EQ(recintosListados(), QStringLiteral("1:1,00 2:1,00 3:1,00"));
}

// The window saves a parcel as it read it: a change another workstation made to its lines meanwhile refuses the
// save (9001) and stays; the window's own save does not count as such a change.
TEST_F(VentanaDeclaracion, AParcelChangedOnAnotherWorkstationIsNotOverwritten)
{
    TresRecintos();
    Abre();
    w->pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
    w->pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
    ASSERT_TRUE(prompter.errors.isEmpty());
    ASSERT_TRUE(w->guardadoDesdeApertura());
    t.exec(QStringLiteral("UPDATE D00PAC SET FPACNUMALM = 7 WHERE FPACNUMPA = 1"));
    w->pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].number, ErrorNumber::RowChanged);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FPACNUMALM FROM D00PAC WHERE FPACNUMPA = 1")).toInt(), 7);
}

// A new parcel of 1,50 ha typed in the grid's new-row line, the enclosures with free area listed below it.
void NuevaParcelaTecleada(frmDeclaracionSuperficies& v)
{
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    v.pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
    auto* area = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(area, nullptr);
    QTest::keyClicks(area, QStringLiteral("1,5"));
    QTest::keyClick(area, Qt::Key_Return);
}

// A clerk without a mouse: Tab goes through the crop, the variety and "S/R" to the aid lines, typing "r" on "S/R"
// chooses "Regadío", Shift+Tab comes back the same way.
TEST_F(VentanaDeclaracion, TabReachesEveryCellOfANewParcelAndTypingChoosesFromAList)
{
    TresRecintos();
    Abre();
    NuevaParcelaTecleada(*w);
    ASSERT_EQ(columna(), ColPag::CodCultivo);
    teclea("003");  // the first key opens the cell's editor
    pulsa(Qt::Key_Tab);
    EXPECT_EQ(Values::asText(pac().value(2, ColPag::Cultivo)), QStringLiteral("003"));
    ASSERT_EQ(columna(), ColPag::Cultivo);
    pulsa(Qt::Key_Tab);
    ASSERT_EQ(columna(), ColPag::CodVariedad);
    teclea("27");
    pulsa(Qt::Key_Tab);
    EXPECT_EQ(Values::asText(pac().value(2, ColPag::Variedad)), QStringLiteral("ASTERIX"));
    ASSERT_EQ(columna(), ColPag::Variedad);
    pulsa(Qt::Key_Tab);
    ASSERT_EQ(columna(), ColPag::SecReg);
    teclea("r");
    auto* lista = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->currentText(), QStringLiteral("Regadío"));
    pulsa(Qt::Key_Tab);
    EXPECT_EQ(Values::asText(pac().value(2, ColPag::SecReg)), QStringLiteral("R"));
    EXPECT_EQ(columna(), ColPag::LinAyu);
    for (int atras : {ColPag::SecReg, ColPag::Variedad, ColPag::CodVariedad}) {
        pulsa(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(columna(), atras);
    }
}

// A clerk enters a parcel of durum wheat from the keyboard alone: the crop, its variety, "S/R" and the aid lines in
// the parcel grid (F4 opens their dialog), Ctrl+Tab to the enclosures and their "S. Sem", then "Guardar". A save
// refused for a missing value leaves the focus on the cell its message names, where the value is typed.
TEST_F(VentanaDeclaracion, ANewParcelIsEnteredAndSavedByKeysAlone)
{
    TresRecintos();
    Abre();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const auto enCelda = [&](DataGrid* grid, int columna) {
        return QApplication::focusWidget() == grid->view() && grid->view()->currentIndex().column() == columna;
    };
    pulsa(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(w->insertando());
    teclea("2,7");
    pulsa(Qt::Key_Return);
    teclea("003");
    pulsa(Qt::Key_Tab);
    pulsa(Qt::Key_Tab);
    teclea("27");
    pulsa(Qt::Key_Tab);
    pulsa(Qt::Key_Tab);
    ASSERT_EQ(columna(), ColPag::SecReg);
    teclea("s");
    if (qEnvironmentVariableIsSet("SURCANO_SHOTS"))
        w->grab().save(qEnvironmentVariable("SURCANO_SHOTS") + QStringLiteral("/declaracion_teclado_sr.png"));
    prompter.log.clear();
    pulsa(Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No ha especificado el campo Línea de ayuda")});
    EXPECT_TRUE(enCelda(w->jgrPAC, ColPag::LinAyu));
    EXPECT_TRUE(w->lblMensajes->text().startsWith(QStringLiteral(" (F4)")));
    // The crop's lines: U is proposed, the space bar adds O, "Guardar" closes the dialog.
    bool abierto;
    MarcaLineaConTeclas(abierto);
    pulsa(Qt::Key_F4);
    ASSERT_TRUE(abierto);
    w->activateWindow();  // as the window manager does once the dialog is gone
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(Values::asText(pac().value(2, ColPag::LinAyu)), QStringLiteral("OU"));
    EXPECT_TRUE(enCelda(w->jgrPAC, ColPag::LinAyu));
    pulsa(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), w->jgrPC->view());
    ASSERT_EQ(recintosListados(), QStringLiteral("1:0,00 3:0,00"));
    pulsa(Qt::Key_Tab);
    ASSERT_TRUE(enCelda(w->jgrPC, ColPac::Usada));
    teclea("1,2");
    pulsa(Qt::Key_Return);
    teclea("1,5");
    pulsa(Qt::Key_Return);
    EXPECT_EQ(recintosListados(), QStringLiteral("1:1,20 3:1,50"));
    prompter.log.clear();
    pulsa(Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(mensajes(),
              QStringList{QStringLiteral("El cultivo es cereal u oleaginosa y no ha indicado el tipo de semilla.")});
    EXPECT_TRUE(enCelda(w->jgrPAC, ColPag::Semilla));
    if (qEnvironmentVariableIsSet("SURCANO_SHOTS"))
        w->grab().save(qEnvironmentVariable("SURCANO_SHOTS") + QStringLiteral("/declaracion_teclado_semilla.png"));
    teclea("c");
    pulsa(Qt::Key_G, Qt::AltModifier);
    EXPECT_FALSE(w->cambios());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FPAGCODPRD || '/' || FPAGCODVAR || '/' || FPAGSECREG || '/' || "
                                      "FPAGLINAYU || '/' || FPAGSEMILL || '/' || FPAGSUPPA || '/' || FPAGNUMPA FROM "
                                      "D00PAG WHERE FPAGCODPRD = '003'"))
                  .toString(),
              QStringLiteral("003/027/S/OU/C/2.7/3"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT group_concat(FPACPARCE || '-' || FPACRECINT || ':' || FPACSUPSEM) FROM "
                                      "D00PAC WHERE FPACNUMPA = 3"))
                  .toString(),
              QStringLiteral("1-1:1.2,2-1:1.5"));
}

// Editing "S. Sem" of an empty enclosure starts from what the new parcel still has to place, or from the
// enclosure's free area when that is smaller; leaving the editor with Esc leaves the cell empty.
TEST_F(VentanaDeclaracion, SownAreaStartsFromWhatTheParcelStillHasToPlace)
{
    TresRecintos();
    Abre();
    NuevaParcelaTecleada(*w);
    ASSERT_EQ(recintosListados(), QStringLiteral("1:0,00 3:0,00"));
    for (const auto& [orden, propuesta] : {std::pair{1, "1,2"}, {3, "1,5"}}) {
        const QModelIndex celda = w->jgrPC->model()->indexOfDataRow(filaRecinto(orden)).siblingAtColumn(ColPac::Usada);
        w->jgrPC->view()->setFocus();
        w->jgrPC->view()->setCurrentIndex(celda);
        QTest::keyClick(w->jgrPC->view(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(w->jgrPC->view()->indexWidget(celda));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QLatin1String(propuesta));
        EXPECT_EQ(editor->selectedText(), editor->text());  // typing replaces it
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(Values::asNumber(pc().value(filaRecinto(orden), ColPac::Usada)), 0);
    }
    // Taken with Enter, the proposal is committed as typed: the parcel has 0,30 left to place.
    const QModelIndex primera = w->jgrPC->model()->indexOfDataRow(filaRecinto(1)).siblingAtColumn(ColPac::Usada);
    w->jgrPC->view()->setCurrentIndex(primera);
    QTest::keyClick(w->jgrPC->view(), Qt::Key_F2);
    QTest::keyClick(w->jgrPC->view()->indexWidget(primera), Qt::Key_Return);
    EXPECT_EQ(recintosListados(), QStringLiteral("1:1,20 3:0,00"));
    EXPECT_DOUBLE_EQ(Values::asNumber(pac().value(2, ColPag::LibreAgricola)), 0.3);
}

// A refused "S. Sem" is told once and leaves the cell as it was, the editor open on it with the focus, so that
// the correction lands on the same enclosure.
TEST_F(VentanaDeclaracion, ARefusedSownAreaKeepsTheCellAndItsFocus)
{
    TresRecintos();
    WindowPrompter ventanas;
    w = std::make_unique<frmDeclaracionSuperficies>(datos, ventanas);
    Abre();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const QModelIndex celda = w->jgrPC->model()->indexOfDataRow(0).siblingAtColumn(ColPac::Usada);
    w->jgrPC->view()->setFocus();
    w->jgrPC->view()->setCurrentIndex(celda);
    QTest::keyClick(w->jgrPC->view(), Qt::Key_F2);
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(w->jgrPC->view()->indexWidget(celda));
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("2,5"));
    // Every message box that opens is read and closed.
    QStringList vistos;
    QTimer cierra;
    QObject::connect(&cierra, &QTimer::timeout, [&] {
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            vistos << m->text();
            m->accept();
        }
    });
    cierra.start(50);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return !vistos.isEmpty() && !QApplication::activeModalWidget() && editor && w->focusWidget() == editor;
    }));
    EXPECT_EQ(vistos, QStringList{kError214Ventana});
    EXPECT_EQ(w->jgrPC->currentRow(), 0);
    EXPECT_DOUBLE_EQ(Values::asNumber(pc().value(0, ColPac::Usada)), 0.2);
    ASSERT_TRUE(editor);
    EXPECT_EQ(w->jgrPC->view()->indexWidget(celda), editor);
    EXPECT_EQ(w->focusWidget(), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("2,5"));
    // The correction goes to the same enclosure.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("0,3"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Values::asNumber(pc().value(0, ColPac::Usada)), 0.3);
    EXPECT_EQ(vistos.size(), 1);
}

// "Guardar" clicked while an "S. Sem" is still being typed saves what was typed.
TEST_F(VentanaDeclaracion, SavingCommitsTheSownAreaBeingTyped)
{
    TresRecintos();
    Abre();
    NuevaParcelaTecleada(*w);
    ASSERT_TRUE(pac().commitCell(2, ColPag::CodCultivo, QStringLiteral("101")));
    ASSERT_TRUE(pac().commitCell(2, ColPag::SecReg, QStringLiteral("S")));
    ASSERT_TRUE(pac().activate(2, ColPag::LinAyu));
    ASSERT_TRUE(pc().commitCell(filaRecinto(1), ColPac::Usada, QStringLiteral("1")));
    const QModelIndex celda = w->jgrPC->model()->indexOfDataRow(filaRecinto(3)).siblingAtColumn(ColPac::Usada);
    w->jgrPC->view()->setFocus();
    w->jgrPC->view()->setCurrentIndex(celda);
    QTest::keyClick(w->jgrPC->view(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(w->jgrPC->view()->indexWidget(celda));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("0,5"));
    prompter.log.clear();
    w->pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_FALSE(w->cambios());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT group_concat(FPACRECINT || ':' || FPACSUPSEM) FROM D00PAC WHERE "
                                      "FPACNUMPA = 3"))
                  .toString(),
              QStringLiteral("1:1.0,1:0.5"));
}

// On a screen of 1280 x 1024 the window shows every control and every tool, in two rows of tools.
TEST_F(VentanaDeclaracion, FitsAScreenOf1280By1024)
{
    TresRecintos();
    Abre();
    w->herramienta(QStringLiteral("ID_MostrarTodasLasParcelaCatastrales"))->setChecked(true);
    w->pulsaHerramienta(QStringLiteral("ID_MostrarTodasLasParcelaCatastrales"));
    CabeEnPantalla(*w);
    VentanasTest::compruebaAsidero(*w, w->stbDeclaracionSuperficies);
    EXPECT_TRUE(w->tlbCalculos->actions().contains(w->herramienta(QStringLiteral("ID_Calculadora"))));
    if (qEnvironmentVariableIsSet("SURCANO_SHOTS"))
        w->grab().save(qEnvironmentVariable("SURCANO_SHOTS") + QStringLiteral("/declaracion_1280.png"));
}

// A realistic declaration of 30 parcels; with SURCANO_SHOTS set, the window is drawn there.
TEST_F(VentanaDeclaracion, ThirtyParcels)
{
    Prepara();
    const QStringList cultivos = {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("004"),
                                  QStringLiteral("006"), QStringLiteral("007"), QStringLiteral("033"),
                                  QStringLiteral("061"), QStringLiteral("101"), QStringLiteral("023")};
    for (int r = 1; r <= 12; ++r)
        Recinto(r, 10 + r / 3, r, 1.5 + 0.37 * r, r % 4 == 0 ? QStringLiteral("OC") : QStringLiteral("TA"));
    for (int p = 1; p <= 30; ++p) {
        const QString c = cultivos[p % cultivos.size()];
        Parcela(1, p, c, 0.25 + 0.05 * p, p % 3 ? QStringLiteral("S") : QStringLiteral("R"),
                c == QLatin1String("101") ? QStringLiteral("R") : QStringLiteral("A"));
        Linea(1, p, 1, 10 + (p % 12 + 1) / 3, p % 12 + 1, 0.25 + 0.05 * p);
    }
    Abre();
    EXPECT_EQ(pac().rowCount(), 30);
    EXPECT_EQ(estado(), QStringLiteral(" 30 parcelas"));
    EXPECT_EQ(pc().rowCount(), 1);
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    w->resize(1280, 800);
    w->show();
    w->pulsaHerramienta(QStringLiteral("ID_Siguiente"));
    w->pulsaHerramienta(QStringLiteral("ID_Siguiente"));
    QApplication::processEvents();
    w->grab().save(carpeta + QStringLiteral("/declaracion_30.png"));
    w->herramienta(QStringLiteral("ID_MostrarTodasLasParcelaCatastrales"))->setChecked(true);
    w->pulsaHerramienta(QStringLiteral("ID_MostrarTodasLasParcelaCatastrales"));
    QApplication::processEvents();
    w->grab().save(carpeta + QStringLiteral("/declaracion_30_todos.png"));
    w->pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
    QApplication::processEvents();
    w->grab().save(carpeta + QStringLiteral("/declaracion_30_nueva.png"));
    EXPECT_TRUE(w->insertando());
}

}  // namespace
