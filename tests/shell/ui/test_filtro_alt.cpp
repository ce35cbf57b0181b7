// Alt and a letter that nothing in the window answers types nothing where the clerk types, in every window: the test
// programs install the keyboard's filter as the program does.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>
#include <QTreeView>
#include <functional>

#include <gtest/gtest.h>

#include "applications/ui/frmAlegaciones.h"
#include "shell/db/cclasedatosado.h"
#include "shell/session/sesion.h"
#include "shell/text/row_editor.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/frmLogon.h"
#include "shell/ui/frmQuikFind.h"
#include "support/fake_prompter.h"
#include "support/passwords_test.h"
#include "support/test_db.h"
#include "support/ventanas_test.h"

namespace {

// The log-on window over a database where ANA's password is "clave".
struct LogonConAna {
    TestDb t;
    FakePrompter prompter;
    cClaseDatosADO datos;
    tSesion sesion;
    std::unique_ptr<frmLogon> w;

    LogonConAna()
    {
        QSettings().clear();
        t.exec(QStringLiteral("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUPASS, FUSUTIPUSU) "
                              "VALUES (200, '0002', 'ANA', ?, 'N')"),
               {Passwords::hashAtLowCost(QStringLiteral("clave"))});
        SqliteDatabase db;
        EXPECT_FALSE(db.open(t.path()));
        EXPECT_FALSE(db.applySharedFileSettings());
        datos.Conexion(std::move(db));
        datos.directorio(t.folder());
        datos.setPrompter(&prompter);
        w = std::make_unique<frmLogon>(datos, sesion, &prompter);
        VentanasTest::muestraActiva(w.get());
    }
    ~LogonConAna() { QSettings().clear(); }
};

// An editable grid with a text cell, as the sheets and the declaration have them.
struct RejillaAlt {
    RowEditor editor;
    DataGrid grid;

    RejillaAlt()
    {
        editor.setColumns({EditColumn(QStringLiteral("Texto"))});
        editor.setRows({{QStringLiteral("abc")}});
        grid.setColumns({GridColumn(QStringLiteral("Texto"), QStringLiteral("Texto"))});
        grid.setEditor(&editor);
        grid.resize(400, 200);
        VentanasTest::muestraActiva(&grid);
    }
    // The cell's editor, open.
    QWidget* edita()
    {
        grid.view()->setCurrentIndex(grid.model()->index(0, 0));
        QTest::keyClick(grid.view(), Qt::Key_F2);
        return grid.cellEditor();
    }
};

QString texto(QWidget* w)
{
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return QStringLiteral("?");
}

void pulsa(QWidget* w, Qt::Key tecla, const QString& caracter, Qt::KeyboardModifiers modificadores)
{
    QTest::sendKeyEvent(QTest::Click, w, tecla, caracter, modificadores);
}

}  // namespace

// Alt and a letter no control answers changes no text box, cell editor or editable list; AltGr's characters still
// type, reported as X11 reports them (no Alt, or the group switch) and as Windows does (Ctrl and Alt).
TEST(FiltroAlt, AnAltLetterNothingAnswersTypesNothingWhileAltGrStillTypes)
{
    LogonConAna logon;
    frmAlegaciones alegaciones;
    alegaciones.LetEditarPAC = true;
    VentanasTest::muestraActiva(&alegaciones);
    RejillaAlt rejilla;
    frmQuikFind busqueda;
    VentanasTest::muestraActiva(&busqueda);
    const std::pair<const char*, std::function<QWidget*()>> casos[] = {
        {"log-on name", [&] { return logon.w->txtUsuario; }},
        {"log-on password", [&] { return logon.w->txtPassword; }},
        {"allegation", [&] { return alegaciones.txtALETextoPAC; }},
        {"grid cell", [&] { return rejilla.edita(); }},
        {"search value list", [&] { return busqueda.cboValor; }},
    };
    for (const auto& [donde, campo] : casos) {
        SCOPED_TRACE(donde);
        QWidget* w = campo();
        ASSERT_NE(w, nullptr);
        QApplication::setActiveWindow(w->window());
        w->setFocus();
        if (auto* l = qobject_cast<QLineEdit*>(w)) l->setText(QStringLiteral("abc"));
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(QStringLiteral("abc"));
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(QStringLiteral("abc"));
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->moveCursor(QTextCursor::End);
        for (const Qt::Key letra : {Qt::Key_K, Qt::Key_W, Qt::Key_Y})
            pulsa(w, letra, QKeySequence(letra).toString().toLower(), Qt::AltModifier);
        pulsa(w, Qt::Key_K, QStringLiteral("K"), Qt::AltModifier | Qt::ShiftModifier);
        pulsa(w, Qt::Key_At, QStringLiteral("@"), Qt::NoModifier);
        pulsa(w, Qt::Key_At, QStringLiteral("@"), Qt::GroupSwitchModifier);
        pulsa(w, Qt::Key_2, QStringLiteral("@"), Qt::ControlModifier | Qt::AltModifier);
        pulsa(w, Qt::Key_E, QStringLiteral("€"), Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(texto(w), QStringLiteral("abc@@@€"));
    }
}

// The faults clerks met: a letter missed while typing the password, or the allegation, no longer reaches what is
// stored; the button's letter then does its work.
TEST(FiltroAlt, AMissedLetterNeverReachesThePasswordNorTheStoredAllegation)
{
    {
        LogonConAna logon;
        logon.w->txtUsuario->setText(QStringLiteral("ANA"));
        VentanasTest::teclea(logon.w->txtPassword, QStringLiteral("clave"));
        QTest::keyClick(logon.w->txtPassword, Qt::Key_K, Qt::AltModifier);
        QTest::keyClick(logon.w->txtPassword, Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !logon.w->isVisible(); }));  // a button clicks after its animation
        EXPECT_TRUE(logon.prompter.texts().isEmpty()) << logon.prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(logon.w->result(), QDialog::Accepted);
        EXPECT_EQ(logon.datos.Usuario(), QStringLiteral("0002"));
    }
    FakePrompter prompter;
    frmAlegaciones d(&prompter);
    d.LetEditarPAC = true;
    VentanasTest::muestraActiva(&d);
    const QString escrito = QStringLiteral("Parcela omitida por error de digitalizacion.");
    d.txtALETextoPAC->setFocus();
    QTest::keyClicks(d.txtALETextoPAC, escrito);
    QTest::keyClick(d.txtALETextoPAC, Qt::Key_W, Qt::AltModifier);
    QTest::keyClick(d.txtALETextoPAC, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.GetAlegacionesPAC(), escrito);
}
