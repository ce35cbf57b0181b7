// The widgets and adaptors that windows of every subsystem share, driven offscreen.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "shell/ui/edit_fields.h"
#include "shell/ui/field_factory.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmTrabajando.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/progress_bar.h"
#include "shell/ui/progress_window.h"
#include "shell/ui/tool_states.h"

TEST(SharedWidgets, ToolStatesApplyInOrderAndSkipUnknownTools)
{
    QAction guardar, borrar;
    guardar.setEnabled(false);
    const QHash<QString, QAction*> tools{{QStringLiteral("ID_Guardar"), &guardar},
                                         {QStringLiteral("ID_Borrar"), &borrar}};
    Toolbar::apply(tools, {{QStringLiteral("ID_Guardar"), true},
                           {QStringLiteral("ID_Borrar"), true},
                           {QStringLiteral("ID_NoExiste"), false},
                           {QStringLiteral("ID_Borrar"), false}});
    EXPECT_TRUE(guardar.isEnabled());
    EXPECT_FALSE(borrar.isEnabled());
}

// A bar whose captions must fit takes no standard pictures, only the program's own.
TEST(SharedWidgets, ToolsWithoutStandardPictureKeepTheProgramsOwn)
{
    QWidget ventana;
    constexpr Toolbar::Herramienta tabla[] = {
        {"ID_Acercade", "&Acerca de", "", Toolbar::kSinIcono},
        {"ID_Salir", "&Salir", "", Toolbar::kSinIcono},
        {"ID_Contenidodelaayuda", "&Contenido", "", QStyle::SP_DialogHelpButton},
    };
    const auto h = Toolbar::crea(&ventana, tabla, [](const QString&) {});
    EXPECT_TRUE(h.value(QStringLiteral("ID_Acercade"))->icon().isNull());
    EXPECT_FALSE(h.value(QStringLiteral("ID_Salir"))->icon().isNull());
    EXPECT_FALSE(h.value(QStringLiteral("ID_Contenidodelaayuda"))->icon().isNull());
}

TEST(SharedWidgets, FieldFactoryRowKeepsItsLabelBesideTheField)
{
    QWidget page;
    auto* grid = new QGridLayout(&page);
    TextField* codigo = FieldFactory::texto(&page, QStringLiteral("txtCodigo"), 4, 12, QStringLiteral("Código:"), true);
    FieldFactory::fila(grid, 0, 0, QStringLiteral("Código:"), codigo);
    page.show();
    EXPECT_EQ(codigo->maxLength(), 4);
    EXPECT_EQ(codigo->toolTip(), QStringLiteral("12"));
    EXPECT_EQ(Funciones::Tag(codigo), QStringLiteral("Código:"));
    auto* label = qobject_cast<QLabel*>(FieldFactory::etiquetaDe(codigo));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Código:"));
    FieldFactory::muestraConEtiqueta(codigo, false);
    EXPECT_FALSE(codigo->isVisible());
    EXPECT_FALSE(label->isVisible());
    FieldFactory::muestraConEtiqueta(codigo, true);
    EXPECT_TRUE(label->isVisible());
    // A field outside a grid has no label.
    QWidget other;
    EXPECT_EQ(FieldFactory::etiquetaDe(FieldFactory::entero(&other, QStringLiteral("txtN"))), nullptr);
}

TEST(SharedWidgets, ProgressBarsShowCountsAndTexts)
{
    QProgressBar bar;
    ProgressBarSink sink(&bar);
    sink.setRange(0, 120);
    sink.setValue(3);
    EXPECT_EQ(bar.text(), QStringLiteral("3 de 120 "));
    sink.setText(QStringLiteral("Leyendo"));
    EXPECT_EQ(bar.text(), QStringLiteral("Leyendo"));
    EXPECT_FALSE(sink.cancelled());

    QStatusBar status;
    StatusBarProgress steps(&status);
    steps.setText(QStringLiteral("Borrando recintos"));
    auto* part = status.findChild<QLabel*>(QStringLiteral("parte1"));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->text(), QStringLiteral(" Borrando recintos"));
}

// The operation goes on whatever is pressed: Escape or a close request from the window manager leave its window on the
// screen, and ask the operation to stop only where it can be stopped (the upgrade's cannot).
TEST(SharedWidgets, EscapeOrACloseRequestNeverHidesTheProgressWindowAndCancelsOnlyWhereItCan)
{
    const struct {
        const char* como;
        std::function<void(frmTrabajando&)> pide;
    } formas[] = {
        {"Escape", [](frmTrabajando& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        // As the window system delivers it: to the window, not to the widget.
        {"cierre",
         [](frmTrabajando& w) {
             QCloseEvent cierre;
             QApplication::sendEvent(w.windowHandle(), &cierre);
         }},
    };
    for (const auto& f : formas)
        for (const bool cancelable : {false, true}) {
            SCOPED_TRACE(std::string(f.como) + (cancelable ? " cancelable" : ""));
            TrabajandoWindow window;
            ProgressSink& progress =
                window.Muestra(QStringLiteral("Actualizando la base de datos"), QString(), cancelable);
            frmTrabajando* w = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<frmTrabajando*>(top); t && t->isVisible()) w = t;
            ASSERT_NE(w, nullptr);
            progress.setRange(0, 10);
            progress.setValue(4);
            f.pide(*w);
            QApplication::processEvents();
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->barTrabajando->value(), 4);
            EXPECT_EQ(progress.cancelled(), cancelable);
        }
}

namespace {

// What the progress window had in sight, its text and its bar's value, when its pending events ran as it went.
QString vistoAlIrse(TrabajandoWindow& window, const QPointer<frmTrabajando>& w)
{
    QString visto = QStringLiteral("nada");
    QObject mientras;
    QTimer::singleShot(0, &mientras, [&] {
        if (w && w->isVisible())
            visto = w->lblTrabajando->text() + QLatin1Char(' ') + QString::number(w->barTrabajando->value());
    });
    window.Oculta();
    return visto;
}

}  // namespace

// An operation that ends before the window's next repaint would come: the window goes only after what was pending when
// it ended has run, its bar full, so that it paints its last value.
TEST(SharedWidgets, TheProgressWindowPaintsItsLastValueBeforeItGoes)
{
    TrabajandoWindow window;
    ProgressSink& progress = window.Muestra(QStringLiteral("Actualizando la base de datos"), QString(), false);
    QPointer<frmTrabajando> w;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<frmTrabajando*>(top); t && t->isVisible()) w = t;
    ASSERT_FALSE(w.isNull());
    progress.setRange(0, 2000);
    progress.setText(QStringLiteral("Primer paso"));
    progress.setValue(140);
    progress.setValue(1000);
    progress.setText(QStringLiteral("Segundo paso"));
    progress.setValue(2000);
    EXPECT_EQ(vistoAlIrse(window, w), QStringLiteral("Segundo paso 2000"));
    EXPECT_TRUE(w.isNull());
}

namespace {

// A progress that records what it shows, on a clock the test moves; showing a text takes the time given.
class ProgresoVisto : public PacedProgress {
public:
    qint64 reloj = 0;  // ns
    qint64 costeTexto = 0;
    QList<int> valores;
    QStringList textos;
    bool cancelled() const override { return false; }

protected:
    void showRange(int, int) override {}
    void showValue(int value) override { valores << value; }
    void showText(const QString& text) override
    {
        textos << text;
        reloj += costeTexto;
    }
    qint64 now() const override { return reloj; }
};

constexpr qint64 kMicro = 1000, kMili = 1000 * kMicro;

}  // namespace

// A bar moves by a hundredth of its length or a tenth of a second, not row by row; a step's caption shows at once,
// texts that come faster than they can be read take a hundredth of the run at most; the last value and text are
// always shown.
TEST(SharedWidgets, AProgressShowsTheStepsAPersonSeesAndAlwaysItsLast)
{
    const struct {
        const char* caso;
        int filas;      // rows 1, 2, ... up to this, out of 60,000
        qint64 entre;   // between two rows
        qint64 cuesta;  // showing a text
        bool textoPorFila;
        QList<int> vistos;  // the values shown, when the case fixes them
        int paso;           // between two values shown, but the last
        qsizetype cuantos;  // values shown: one for each hundredth the bar moves, or each tenth of a second
        qsizetype maxTextos;
    } casos[] = {
        {"60,000 fast rows", 60000, kMicro, 0, false, {}, 600, 101, 0},
        {"slow rows", 4, 150 * kMili, 0, false, {1, 2, 3, 4}, 1, 4, 0},
        {"a run that stops short", 43210, kMicro, 0, false, {}, 600, 74, 0},
        {"a text per row", 60000, kMicro, 100 * kMicro, true, {}, 600, 101, 300},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ProgresoVisto p;
        p.costeTexto = c.cuesta;
        p.setRange(0, 60000);
        for (int fila = 1; fila <= c.filas; ++fila) {
            p.reloj += c.entre;
            if (c.textoPorFila) p.setText(QStringLiteral("Fila %1").arg(fila));
            p.setValue(fila);
        }
        p.showPending();
        ASSERT_FALSE(p.valores.isEmpty());
        EXPECT_EQ(p.valores.first(), 1);
        EXPECT_EQ(p.valores.last(), c.filas);
        if (!c.vistos.isEmpty()) {
            EXPECT_EQ(p.valores, c.vistos);
        }
        EXPECT_EQ(p.valores.size(), c.cuantos);
        for (qsizetype i = 1; i < p.valores.size() - 1; ++i) EXPECT_GE(p.valores[i] - p.valores[i - 1], c.paso);
        EXPECT_LE(p.textos.size(), c.maxTextos);
        if (c.textoPorFila) {
            EXPECT_EQ(p.textos.last(), QStringLiteral("Fila %1").arg(c.filas));
        }
    }
    // Captions of quick steps, each shown as it comes.
    ProgresoVisto pasos;
    pasos.costeTexto = 200 * kMicro;
    for (int paso = 1; paso <= 30; ++paso) {
        pasos.reloj += 5 * kMili;
        pasos.setText(QStringLiteral("Paso %1").arg(paso));
        ASSERT_EQ(pasos.textos.size(), paso);
    }
}

// The progress window and a window's bar go through the same steps, and show the last value and text when the run
// ends: the window as it goes, the bar as its progress goes. Their clock moves 50 µs each time it is read (about a
// tenth of a millisecond a row), so that what they show and when they repaint is the same however busy the machine is.
TEST(SharedWidgets, TheProgressWindowAndABarMoveInStepsAndEndOnTheLastValue)
{
    qint64 reloj = 0;
    const auto paso = [&reloj] { return reloj += 50 * kMicro; };
    const auto corre = [](ProgressSink& p) {
        p.setRange(0, 60000);
        for (int fila = 1; fila <= 43210; ++fila) {
            p.setText(QStringLiteral("Fila %1").arg(fila));
            p.setValue(fila);
        }
    };
    {
        TrabajandoWindow window(0, paso);
        ProgressSink& progress = window.Muestra(QStringLiteral("Error 310"), QString(), true);
        QPointer<frmTrabajando> w;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<frmTrabajando*>(top); t && t->isVisible()) w = t;
        ASSERT_FALSE(w.isNull());
        int pasos = 0;
        QObject::connect(w->barTrabajando, &QProgressBar::valueChanged, [&pasos] { ++pasos; });
        corre(progress);
        EXPECT_LT(pasos, 1000);
        EXPECT_EQ(vistoAlIrse(window, w), QStringLiteral("Fila 43210 43210"));
    }
    QProgressBar bar;
    bar.show();
    int pasos = 0;
    QObject::connect(&bar, &QProgressBar::valueChanged, [&pasos] { ++pasos; });
    {
        ProgressBarSink sink(&bar, paso);
        corre(sink);
        EXPECT_LT(pasos, 1000);
    }
    EXPECT_EQ(bar.value(), 43210);
    EXPECT_EQ(bar.text(), QStringLiteral("Fila 43210"));
}

TEST(SharedWidgets, ProgressWindowShowsCaptionAndCancelAndCloses)
{
    TrabajandoWindow window;
    ProgressSink& progress = window.Muestra(QStringLiteral("Actualizando"), QStringLiteral("Tablas"), true);
    frmTrabajando* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<frmTrabajando*>(top); t && t->isVisible()) w = t;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Actualizando"));
    EXPECT_EQ(w->lblTrabajando->text(), QStringLiteral("Tablas"));
    EXPECT_TRUE(w->cmdCancelar->isEnabled());
    progress.setRange(0, 10);
    progress.setValue(4);
    EXPECT_EQ(w->barTrabajando->value(), 4);
    EXPECT_FALSE(progress.cancelled());
    w->cmdCancelar->click();
    EXPECT_TRUE(progress.cancelled());

    // Shown again without cancel: the flag starts afresh and the button is off.
    ProgressSink& again = window.Muestra(QStringLiteral("Copia"), QStringLiteral("Datos"), false);
    EXPECT_FALSE(again.cancelled());
    EXPECT_FALSE(w->cmdCancelar->isEnabled());
    window.Oculta();
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<frmTrabajando*>(top), nullptr);
}
