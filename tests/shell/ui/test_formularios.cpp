// The form and grid helpers every window uses, driven offscreen.
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "shell/ado_fixture.h"
#include "shell/session/form_settings.h"
#include "shell/session/sesion.h"
#include "shell/ui/cargas.h"
#include "shell/ui/codigos.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

namespace {

// Sends one key press whose key code is 0, so the text in the event is all the widget has to
// decide whether the character is accepted. No release event follows.
void typeChar(QWidget* w, const QString& c)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c);
    QApplication::sendEvent(w, &press);
}

// A window holding one grid named jgrPrueba with three columns and five rows.
struct GridWindow {
    // The dialog is the owner of everything in it: the grid is created as its child, so the raw
    // pointer below stays valid as long as this member and needs no delete.
    std::unique_ptr<QDialog> window = std::make_unique<QDialog>();
    DataGrid* grid = new DataGrid(window.get());
    FakePrompter prompter;

    GridWindow()
    {
        window->setObjectName(QStringLiteral("frmPruebaRejilla"));
        // The grid's object name is the section its layout is kept under in QSettings, as in
        // "jgrPrueba/ColPos3". It has to be set before ConfiguraJanusGridEx runs, and windows
        // built from this struct share one saved layout.
        grid->setObjectName(QStringLiteral("jgrPrueba"));
        grid->setPrompter(&prompter);
        (new QVBoxLayout(window.get()))->addWidget(grid);
        // Widths are in twips, 15 to a pixel: 1500 is a column of 100 pixels. The third column
        // also gives an alignment and a number format, which turns 1234.5 into "1.234,50".
        grid->setColumns({{QStringLiteral("Provincia"), QStringLiteral("Provincia"), 1500},
                          {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 2000},
                          {QStringLiteral("Superficie"), QStringLiteral("Superficie"), 1200,
                           Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("##,##0.00")}});
        // The data is laid out by column, not by row: each inner list is one column and the row
        // count is passed separately. Row 2 is therefore "03", "C", 1234.5. Row 3 has no province
        // and row 4 a Null name, for the empty group and the Null cell the tests look at.
        grid->setRows(
            {{QStringLiteral("03"), QStringLiteral("09"), QStringLiteral("03"), QString(), QStringLiteral("09")},
             {QStringLiteral("E"), QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("B"), QVariant()},
             {1.5, 2.25, 1234.5, 0.0, 7.0}},
            5);
        // Brings back the layout saved under the grid's name, so it runs once the columns exist.
        // This is what lets a second GridWindow stand for the same window reopened.
        Funciones::ConfiguraJanusGridEx(grid);
        window->show();
    }
    // Lists what the grid displays from top to bottom: the caption of a group, then the given
    // column of the rows inside it. The column is the model's index and does not change when the
    // user moves the heading.
    QStringList shown(int column) const
    {
        QStringList out;
        // A std::function rather than auto, because the lambda calls itself by name to go down
        // into nested groups.
        const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            QAbstractItemModel* m = grid->model();
            for (int r = 0; r < m->rowCount(parent); ++r) {
                const QModelIndex i = m->index(r, 0, parent);
                if (grid->model()->isGroupRow(i)) {
                    out << i.data().toString();
                    walk(i);
                } else {
                    out << m->index(r, column, parent).data().toString();
                }
            }
        };
        walk(QModelIndex());
        return out;
    }
};

}  // namespace

// Changes the layout as a user would, then checks it three ways: as displayed, as stored in
// QSettings, and as restored in a new window. The inner scope destroys the first window before the
// stored entries are read.
TEST(Grid, MovedResizedColumnsGroupsAndSortComeBack)
{
    {
        GridWindow w;
        QHeaderView* header = w.grid->view()->header();
        header->moveSection(2, 0);      // Superficie first
        header->resizeSection(1, 200);  // Nombre wider
        // The second argument asks for the group to be remembered: Grupo1 is found in the settings
        // further down.
        EXPECT_TRUE(w.grid->addGroup(0, true));
        // A heading click sorts by that column alone: ascending, descending, none.
        const QPoint nombre(header->sectionViewportPosition(1) + 10, 5);
        // The first click sorts Nombre ascending and the second turns it to descending. The point
        // is taken from the heading's present position, since the columns have just been moved.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nombre);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nombre);
        // Groups run ascending with the empty one first, while Nombre runs descending inside each.
        // In group 09 the Null name therefore comes after "D".
        EXPECT_EQ(w.shown(1), QStringList({QStringLiteral("Provincia: (vacío)"), QStringLiteral("B"),
                                           QStringLiteral("Provincia: 03"), QStringLiteral("E"), QStringLiteral("C"),
                                           QStringLiteral("Provincia: 09"), QStringLiteral("D"), QString()}));
        // The list includes the captions: 0 is the empty group, 1 its row, 2 the caption of 03, 3
        // the row "E" and 4 the row "C", whose value is 1234.5.
        EXPECT_EQ(w.shown(2)[4], QStringLiteral("1.234,50"));
    }
    QSettings s;
    // Stored columns and positions count from 1, those of the model and header from 0. Superficie
    // is column 3 at position 1, though it is section 2 at visual index 0.
    EXPECT_EQ(s.value(QStringLiteral("jgrPrueba/ColPos3")).toString(), QStringLiteral("1"));
    // 200 pixels at 15 twips each.
    EXPECT_EQ(s.value(QStringLiteral("jgrPrueba/ColWidth2")).toString(), QStringLiteral("3000"));
    EXPECT_EQ(s.value(QStringLiteral("jgrPrueba/Grupo1")).toString(), QStringLiteral("1"));
    // Column 2 is Nombre, and -1 stands for descending order.
    EXPECT_EQ(s.value(QStringLiteral("jgrPrueba/ColSort1")).toString(), QStringLiteral("2"));
    EXPECT_EQ(s.value(QStringLiteral("jgrPrueba/SortOrder1")).toString(), QStringLiteral("-1"));

    GridWindow again;  // the window reopened
    QHeaderView* header = again.grid->view()->header();
    // Moving Superficie to the front pushed Provincia from the first place to the second, so both
    // positions must come back.
    EXPECT_EQ(header->visualIndex(2), 0);
    EXPECT_EQ(header->visualIndex(0), 1);
    EXPECT_EQ(header->sectionSize(1), 200);
    ASSERT_EQ(again.grid->model()->groups().size(), 1);
    EXPECT_EQ(again.grid->model()->groups()[0].column, 0);
    ASSERT_EQ(again.grid->model()->sortKeys().size(), 1);
    EXPECT_EQ(again.grid->model()->sortKeys()[0].order, Qt::DescendingOrder);
    // The current row is an index into the loaded data, not a place on the screen: the top row is
    // the one loaded as row 3.
    EXPECT_EQ(again.grid->currentRow(), 3);  // first row shown: the empty group's

    // Reopened with the sort kept as the window has it.
    again.grid->model()->setSortKeys({});
    // The sort was emptied just above so that a key restored by this call would show up. With
    // true, the saved layout is applied without touching the sort.
    Funciones::ConfiguraJanusGridEx(again.grid, true);
    EXPECT_TRUE(again.grid->model()->sortKeys().isEmpty());

    // Removing the group deletes its entry; a third click on the heading leaves no sort.
    again.grid->removeGroup(0, true);
    // From no sort, the three clicks go through ascending, descending and back to none. The
    // position is worked out again for each click because the heading may have moved.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 10, 5));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 10, 5));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 10, 5));
    QSettings after;
    EXPECT_FALSE(after.contains(QStringLiteral("jgrPrueba/Grupo1")));
    EXPECT_FALSE(after.contains(QStringLiteral("jgrPrueba/ColSort1")));
    // Clears the section, since any later GridWindow would otherwise open with this test's columns
    // moved and resized.
    after.remove(QStringLiteral("jgrPrueba"));
}

// Covers the limit of four groups, and the grouping helper that also leaves a sort behind.
TEST(Grid, FifthGroupIsRefusedAndAgrupaSortsColumnTwo)
{
    GridWindow w;
    QList<GridColumn> columns = w.grid->model()->columns();
    // Adds three columns to make six. The fifth group asked for below, column 4, then really
    // exists, so the refusal can come from the limit and not from a bad index.
    for (int i = 0; i < 3; ++i) columns << GridColumn{QStringLiteral("X%1").arg(i), QStringLiteral("X%1").arg(i)};
    w.grid->setColumns(columns);
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(w.grid->addGroup(c));
    EXPECT_FALSE(w.grid->addGroup(4));
    // Exactly one message is expected, so the four groups accepted before it were added without
    // prompting.
    EXPECT_EQ(w.prompter.texts(),
              QStringList({QStringLiteral("Sólo se permite agrupar por cuatro campos diferentes")}));
    EXPECT_EQ(w.prompter.log[0].icon, Icon::Critical);
    EXPECT_EQ(w.grid->model()->groups().size(), 4);

    GridWindow other;
    // Here 1 ends up as one group, and the sort key it leaves is on index 1, the second column
    // (Nombre).
    Funciones::AgrupaJanusGridEx(other.grid, 1);
    ASSERT_EQ(other.grid->model()->groups().size(), 1);
    ASSERT_EQ(other.grid->model()->sortKeys().size(), 1);
    EXPECT_EQ(other.grid->model()->sortKeys()[0].column, 1);
    QSettings().remove(QStringLiteral("jgrPrueba"));
}

// By character code the order would be Nuñez, Zapata, abad, oliva, Álvarez, Ñúñez. The expected
// order ignores capitals and accents when placing a letter, but keeps ñ as a letter of its own
// after n.
TEST(Grid, SortingATextColumnOrdersNamesAsASpanishReaderDoes)
{
    GridModel m;
    m.setColumns({GridColumn(QStringLiteral("Nombre"), QStringLiteral("Nombre"))});
    const QStringList nombres = {QStringLiteral("Zapata"),  QStringLiteral("Ñúñez"), QStringLiteral("oliva"),
                                 QStringLiteral("Álvarez"), QStringLiteral("Nuñez"), QStringLiteral("abad")};
    // One list holding the whole column, as setRows takes its data by column.
    QVariantList campo;
    for (const QString& n : nombres) campo << n;
    m.setRows({campo}, int(nombres.size()));
    m.setSortKeys({GridSortKey{0, Qt::AscendingOrder}});
    QStringList vistos;
    // Goes from the displayed position to the data row and reads the stored value there. Reading
    // value(r, 0) directly would give the order of loading and miss the sort.
    for (int r = 0; r < m.rowCount(); ++r) vistos << m.value(m.dataRow(m.index(r, 0)), 0).toString();
    EXPECT_EQ(vistos.join(QLatin1Char(',')), QStringLiteral("abad,Álvarez,Nuñez,Ñúñez,oliva,Zapata"));
}

// A date kept as ISO text (with its time where one is kept) shows as the windows write dates, in its cells and in
// its group rows; what the grid holds stays as it was read.
TEST(Grid, IsoDatesShowAsSpanishDates)
{
    // Each case pairs a stored value with the text displayed. A midnight time is left out of the
    // display, a real QDate is formatted too, and text that is not wholly a valid ISO date stays
    // as it is: month 13, a year and month alone, a date inside other text, or digits without
    // hyphens.
    const struct {
        QVariant valor;
        const char* visto;
    } casos[] = {
        {QStringLiteral("2026-12-15"), "15/12/2026"},
        {QStringLiteral("2013-04-05 15:07:00"), "05/04/2013 15:07:00"},
        {QStringLiteral("2013-04-05 00:00:00"), "05/04/2013"},
        {QDate(2013, 2, 1), "01/02/2013"},
        {QStringLiteral("15/12/2026"), "15/12/2026"},
        {QStringLiteral("01/02/2013 10:00:00"), "01/02/2013 10:00:00"},
        {QStringLiteral("2026-13-45"), "2026-13-45"},
        {QStringLiteral("2026-12"), "2026-12"},
        {QStringLiteral("REF 2026-12-15"), "REF 2026-12-15"},
        {QStringLiteral("20261215"), "20261215"},
    };
    QVariantList campo;
    for (const auto& c : casos) campo << c.valor;
    GridModel m;
    m.setColumns({GridColumn(QStringLiteral("Fecha"), QStringLiteral("Fecha"))});
    m.setRows({campo}, int(campo.size()));
    for (int f = 0; f < int(campo.size()); ++f) {
        SCOPED_TRACE(casos[f].visto);
        // Goes through indexOfDataRow so that the row compared is the one loaded at f, wherever
        // the model displays it.
        EXPECT_EQ(m.data(m.indexOfDataRow(f)).toString(), QString::fromLatin1(casos[f].visto));
        // The raw value must survive the formatting: value returns what was loaded, data what is
        // displayed.
        EXPECT_EQ(m.value(f, 0), casos[f].valor);
    }
    m.setGroups({GridSortKey{0, Qt::AscendingOrder}});
    QStringList grupos;
    // With a group set, the rows at the top level are the groups themselves, so this loop collects
    // captions and not cells.
    for (int r = 0; r < m.rowCount(); ++r) grupos << m.data(m.index(r, 0)).toString();
    // The caption keeps the time, as the cell does. Two of the values fall on 5 April 2013, and
    // without it their captions would read alike.
    EXPECT_TRUE(grupos.contains(QStringLiteral("Fecha: 05/04/2013 15:07:00")))
        << grupos.join(QLatin1Char(',')).toStdString();
}

// Rows that come in the grid's order keep it; rows that do not are sorted stably (equal keys keep their order),
// with and without groups.
TEST(Grid, RowsKeepTheirOrderWhereTheKeysTie)
{
    // The labels identify the rows, so the expected string shows which of two equal keys came
    // first. In Desordenadas the keys 0,2,1,0,1 belong to d,c,a,e,b: the zeros give d,e, the ones
    // a,b and the two c. In DescendenteDesordenadas, reversing a stable ascending sort would give
    // b,a,c, whereas the expected a,b,c keeps the tied a and b as loaded.
    const struct {
        const char* nombre;
        QVariantList grupo, valor, etiqueta;
        bool agrupa;
        Qt::SortOrder orden;
        const char* esperado;
    } casos[] = {
        {"EnOrden",
         {2, 1, 2, 1, 1},
         {0, 0, 1, 1, 2},
         {"a", "b", "c", "d", "e"},
         false,
         Qt::AscendingOrder,
         "a,b,c,d,e"},
        {"Desordenadas",
         {2, 1, 1, 2, 1},
         {0, 2, 1, 0, 1},
         {"d", "c", "a", "e", "b"},
         false,
         Qt::AscendingOrder,
         "d,e,a,b,c"},
        {"Descendente", {1, 1, 1}, {3, 3, 1}, {"a", "b", "c"}, false, Qt::DescendingOrder, "a,b,c"},
        {"DescendenteDesordenadas", {1, 1, 1}, {1, 3, 3}, {"c", "a", "b"}, false, Qt::DescendingOrder, "a,b,c"},
        {"AgrupadasEnOrden",
         {1, 1, 1, 2, 2},
         {1, 1, 2, 0, 0},
         {"a", "b", "c", "d", "e"},
         true,
         Qt::AscendingOrder,
         "a,b,c,d,e"},
        {"AgrupadasDesordenadas",
         {2, 1, 1, 2, 1},
         {0, 2, 1, 0, 1},
         {"d", "c", "a", "e", "b"},
         true,
         Qt::AscendingOrder,
         "a,b,c,d,e"},
    };
    for (const auto& c : casos) {
        GridModel m;
        m.setColumns({GridColumn(QStringLiteral("Grupo"), QStringLiteral("Grupo")),
                      GridColumn(QStringLiteral("Valor"), QStringLiteral("Valor")),
                      GridColumn(QStringLiteral("Etiqueta"), QStringLiteral("Etiqueta"))});
        m.setRows({c.grupo, c.valor, c.etiqueta}, int(c.grupo.size()));
        // Where agrupa is false the grupo values are loaded but must have no effect on the order,
        // even though they are unsorted in EnOrden.
        if (c.agrupa) m.setGroups({GridSortKey{0, Qt::AscendingOrder}});
        m.setSortKeys({GridSortKey{1, c.orden}});
        QStringList vistos;
        // Collects the labels of data rows alone, going down into groups without noting their
        // captions, so that grouped and flat cases compare with the same kind of string.
        const std::function<void(const QModelIndex&)> recorre = [&](const QModelIndex& padre) {
            for (int r = 0; r < m.rowCount(padre); ++r) {
                const QModelIndex i = m.index(r, 0, padre);
                if (m.isGroupRow(i))
                    recorre(i);
                else
                    vistos << m.value(m.dataRow(i), 2).toString();
            }
        };
        recorre({});
        EXPECT_EQ(vistos.join(QLatin1Char(',')), QLatin1String(c.esperado)) << c.nombre;
    }
}

// The cell is found by column name in the grid's current row. The results keep apart a cell that
// is Null and a cell that cannot be found.
TEST(Grid, ValorCeldaReadsTheCurrentRow)
{
    GridWindow w;
    w.grid->setCurrentRow(4);
    // The name is given in lower case while the column is "Superficie": the lookup ignores case.
    EXPECT_EQ(Funciones::ValorCelda(w.grid, QStringLiteral("superficie")), QVariant(7.0));
    // A Null cell comes back as an empty text that is valid and not null, so a caller can use it
    // as a string. An unknown column or a grid without rows gives a null QVariant instead.
    const QVariant empty = Funciones::ValorCelda(w.grid, QStringLiteral("Nombre"));  // a Null cell
    EXPECT_TRUE(empty.isValid() && !empty.isNull() && empty.toString().isEmpty());
    EXPECT_TRUE(Funciones::ValorCelda(w.grid, QStringLiteral("NoExiste")).isNull());
    w.grid->setRows({}, 0);
    EXPECT_TRUE(Funciones::ValorCelda(w.grid, QStringLiteral("Nombre")).isNull());
    QSettings().remove(QStringLiteral("jgrPrueba"));
}

// Three sources of a column's width are set against each other: the designed width, the fit to
// heading and values, and the width saved or dragged by the user. The fit may widen a designed
// column but must not override the user's width.
TEST(Grid, ColumnsFitTheirHeadingAndValuesUnlessTheLayoutSetsTheWidth)
{
    const QString section = QStringLiteral("jgrAnchos");
    // A width left in the settings from before would count as the user's choice and stop the
    // columns from being fitted.
    QSettings().remove(section);
    QDialog window;
    auto* grid = new DataGrid(&window);
    grid->setObjectName(section);
    (new QVBoxLayout(&window))->addWidget(grid);
    const QString heading = QStringLiteral("Nº de solicitudes presentadas");
    const QString value = QStringLiteral("FERNANDEZ DE LA TORRE MARTINEZ, JOSE ANTONIO");
    // 300 twips are 20 pixels, too little for the long heading of the first column and for the
    // long value in the second. The third starts at 200 pixels and its contents are short.
    grid->setColumns({{QStringLiteral("Num"), heading, 300, Qt::AlignRight | Qt::AlignVCenter},
                      {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 300},
                      {QStringLiteral("Cod"), QStringLiteral("Cód."), 3000}});
    const Funciones::RowArray rows = {
        {1, 22}, {value, QStringLiteral("X")}, {QStringLiteral("01"), QStringLiteral("02")}};
    grid->setRows(rows, 2);
    window.show();

    QTreeView* view = grid->view();
    QHeaderView* header = view->header();
    const QFontMetrics fm = view->fontMetrics();
    // Both would be clipped at their designed 20 pixels.
    ASSERT_GT(fm.horizontalAdvance(heading), FormSettings::toPixels(300));
    // These two are conditions of the test: with a font so small that the texts fitted in 20
    // pixels, the checks below would prove nothing.
    ASSERT_GT(fm.horizontalAdvance(value), FormSettings::toPixels(300));
    // The size hint includes the heading's margins, so it asks for more than the bare width of the
    // text.
    EXPECT_GE(header->sectionSize(0), header->sectionSizeHint(0));
    EXPECT_GT(header->sectionSize(0), fm.horizontalAdvance(heading));
    const QModelIndex cell = grid->model()->indexOfDataRow(0).siblingAtColumn(1);
    EXPECT_GE(header->sectionSize(1), view->sizeHintForIndex(cell).width());
    EXPECT_GT(header->sectionSize(1), fm.horizontalAdvance(value));
    EXPECT_EQ(header->sectionSize(2), FormSettings::toPixels(3000));             // wide enough already: never narrowed
    EXPECT_FALSE(QSettings().contains(section + QStringLiteral("/ColWidth1")));  // a fitted width is not a layout

    // A saved width wins, also over rows loaded later; so does the user's resize.
    QSettings().setValue(section + QStringLiteral("/ColWidth2"), 450);
    Funciones::ConfiguraJanusGridEx(grid);
    // Resizing through the header counts as the user's own change and is stored at once: 60 pixels
    // become 900 twips under ColWidth1.
    header->resizeSection(0, 60);
    // Loading rows is what fits the columns, so the same data is loaded again to see that both
    // widths hold.
    grid->setRows(rows, 2);
    EXPECT_EQ(header->sectionSize(1), FormSettings::toPixels(450));
    EXPECT_EQ(header->sectionSize(0), 60);
    EXPECT_EQ(QSettings().value(section + QStringLiteral("/ColWidth1")).toInt(), FormSettings::toTwips(60));
    QSettings().remove(section);
}

// The loader fills the grid and also hands back the name, both counts and the data through its
// reference arguments. The three calls cover a query with rows, one without, and one that fails.
TEST(Loaders, GridLoadsANamedQuery)
{
    AdoFixture f;
    GridWindow w;
    QString name = QStringLiteral("lookProvincias");
    // Start values that no successful load would give, so the counts checked below must have been
    // written by the call.
    int rows = -1, columns = -1;
    Funciones::RowArray data;
    ASSERT_TRUE(Funciones::CargaDatosGridEx(w.grid, name, rows, columns, data, f.datos, f.prompter));
    // The name comes back in brackets and is passed on like that in the next call, which must
    // accept it.
    EXPECT_EQ(name, QStringLiteral("[lookProvincias]"));
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(columns, 3);
    // The first index is the column and the second the row, the same layout setRows takes.
    EXPECT_EQ(data[1][0].toString(), QStringLiteral("03"));
    EXPECT_EQ(w.grid->rowCount(), 8);

    // With its table emptied the query still runs: no rows is a success, which clears the grid and
    // the data.
    f.t.exec(QStringLiteral("DELETE FROM M00PRV"));
    ASSERT_TRUE(Funciones::CargaDatosGridEx(w.grid, name, rows, columns, data, f.datos, f.prompter));
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(columns, 3);  // the grid's own
    EXPECT_EQ(w.grid->rowCount(), 0);

    // A query that cannot run leaves everything as it was.
    data = {{1}};
    rows = 1;
    QString missing = QStringLiteral("No existe");
    EXPECT_FALSE(Funciones::CargaDatosGridEx(w.grid, missing, rows, columns, data, f.datos, f.prompter));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(data.size(), 1);
    // One error in all, so the two loads before this logged none, the empty one included.
    ASSERT_EQ(f.prompter.errors.size(), 1);
    EXPECT_EQ(f.prompter.errors[0].procedure, QStringLiteral("CargaDatosGridEx"));
    QSettings().remove(QStringLiteral("jgrPrueba"));
}

// Follows what counts as filled for each kind of control, and how the message gets the field's
// name from the tag.
TEST(Forms, RequiredFields)
{
    FakePrompter prompter;
    QTabWidget tabs;
    auto* page = new QWidget;
    tabs.addTab(new QWidget, QStringLiteral("Lista"));
    tabs.addTab(page, QStringLiteral("Datos"));
    auto* combo = new QComboBox(page);
    // The message uses the tag's text up to the colon: "Sexo:" becomes "El campo Sexo". In
    // "Superficie:|x" below, what follows the bar is left out too.
    Funciones::setTag(combo, QStringLiteral("Sexo:"));
    // With false as last argument the list starts with the prompt to choose a value, so index 0 is
    // selected but is no answer.
    Funciones::RellenaCombo(combo, QStringList({QStringLiteral("Hombre"), QStringLiteral("Mujer")}), QString(), false);
    auto* decimal = new DecimalField(page);
    Funciones::setTag(decimal, QStringLiteral("Superficie:|x"));
    decimal->setValue(0);
    auto* text = new TextField(page);
    text->setText(QStringLiteral("   "));
    tabs.show();

    EXPECT_FALSE(Funciones::Relleno(combo, &tabs, 1, prompter));  // the prompt, index 0
    // The failing check brings forward the tab that holds the control, page 1, since the control
    // could not be seen from the first one.
    EXPECT_EQ(tabs.currentIndex(), 1);
    // This check is the looser one: the prompt at index 0 passes, and only a combo with nothing
    // selected, index -1, is refused.
    EXPECT_TRUE(Funciones::Rellenocbo(combo, &tabs, 1, prompter));
    // Without tabs a null pointer is passed and the index has no use. A decimal of 0 counts as not
    // filled.
    EXPECT_FALSE(Funciones::Relleno(decimal, nullptr, 0, prompter));
    // Blanks count as content here: the text is not trimmed before the check.
    EXPECT_TRUE(Funciones::Relleno(text, nullptr, 0, prompter));
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("El campo Sexo es obligatorio. Debe rellenarlo"),
                                             QStringLiteral("El campo Superficie es obligatorio. Debe rellenarlo")}));
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    combo->setCurrentIndex(-1);
    EXPECT_FALSE(Funciones::Rellenocbo(combo, nullptr, 0, prompter));

    QButtonGroup group;
    QRadioButton a(QStringLiteral("Secano")), b(QStringLiteral("Regadío"));
    group.addButton(&a);
    group.addButton(&b);
    prompter.log.clear();
    // A button group has no tag in this test, so its name in the message is made from the texts of
    // its buttons, joined with a bar.
    EXPECT_FALSE(Funciones::Relleno(&group, prompter));
    EXPECT_EQ(prompter.texts(),
              QStringList({QStringLiteral("El campo Secano | Regadío es obligatorio. Debe rellenarlo")}));
    b.setChecked(true);
    EXPECT_TRUE(Funciones::Relleno(&group, prompter));
}

// Covers filling a combo with and without a forced choice, and the search by prefix or by whole
// text.
TEST(Forms, ComboHelpers)
{
    QComboBox combo;
    const QStringList items{QStringLiteral("ABIERTA"), QStringLiteral("CERRADA")};
    // The wanted value is not in the list. With false the combo falls back to the prompt, with
    // true to the first real item.
    Funciones::RellenaCombo(&combo, items, QStringLiteral("nada"), false);
    EXPECT_EQ(combo.currentText(), QStringLiteral("<<Seleccione un valor>>"));
    Funciones::RellenaCombo(&combo, items, QStringLiteral("nada"), true);
    EXPECT_EQ(combo.currentText(), QStringLiteral("ABIERTA"));
    Funciones::RellenaCombo(&combo, items, QStringLiteral("CERRADA"), false);
    // The prompt takes index 0 and ABIERTA 1, so CERRADA is 2. Callers must count the prompt in
    // when they use the index.
    EXPECT_EQ(combo.currentIndex(), 2);
    // The last argument allows a match on the beginning of an item. Without it the whole text must
    // agree, capitals included.
    EXPECT_EQ(Funciones::BuscaEnCombo(&combo, QStringLiteral("CERR"), true), 2);
    EXPECT_EQ(Funciones::BuscaEnCombo(&combo, QStringLiteral("CERR"), false), -1);
    // An empty text is the beginning of any item, yet it finds none.
    EXPECT_EQ(Funciones::BuscaEnCombo(&combo, QString(), true), -1);
    EXPECT_EQ(Funciones::BuscaEnCombo(&combo, QStringLiteral("cerrada"), false), -1);
    // Having no list at all differs from a list without the wanted value: the combo is emptied and
    // disabled.
    Funciones::RellenaCombo(&combo, std::nullopt, QString(), false);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_FALSE(combo.isEnabled());
}

TEST(Forms, EditFieldsRefuseWhatWindows1252CannotHold)
{
    TextField text;
    QTest::keyClicks(&text, QStringLiteral("Pe"));
    typeChar(&text, QStringLiteral("ñ"));
    QTest::keyClicks(&text, QStringLiteral("a "));
    // The euro sign is part of Windows-1252 and goes in. The two characters typed after it are
    // not, and leave the text as it was.
    typeChar(&text, QStringLiteral("€"));
    typeChar(&text, QStringLiteral("ł"));
    typeChar(&text, QStringLiteral("中"));
    EXPECT_EQ(text.text(), QStringLiteral("Peña €"));

    DecimalField decimal;
    // The point is taken as the decimal comma, the x is refused, and so is the comma typed later
    // because there is one already. What remains is 12,53.
    QTest::keyClicks(&decimal, QStringLiteral("12.5x,3"));
    EXPECT_EQ(decimal.text(), QStringLiteral("12,53"));
    EXPECT_DOUBLE_EQ(decimal.value(), 12.53);
    decimal.setValue(1234.5);
    // A value set by code is shown with two decimals and without a thousands separator.
    EXPECT_EQ(decimal.text(), QStringLiteral("1234,50"));

    IntegerField integer;
    QTest::keyClicks(&integer, QStringLiteral("-4a2"));
    EXPECT_EQ(integer.value(), -42);
    EXPECT_TRUE(integer.isFilled());
    // As with the decimal field, zero means the field has not been filled in.
    integer.setValue(0);
    EXPECT_FALSE(integer.isFilled());

    DateField date;
    // Day first, with single digits and a two-digit year accepted: 5 March 2013. The x never
    // reaches the text.
    QTest::keyClicks(&date, QStringLiteral("5/3/13x"));
    EXPECT_EQ(date.date(), QDate(2013, 3, 5));
    // The text has the right shape but the day does not exist, so the value must be invalid and
    // not roll over into March.
    date.setText(QStringLiteral("31/02/2013"));
    EXPECT_FALSE(date.value().isValid());
    // Digits alone, as typed into a masked date field, are a date; leaving the field shows its separators.
    QWidget owner;
    auto* typed = new DateField(&owner);
    auto* next = new TextField(&owner);
    owner.show();
    QApplication::setActiveWindow(&owner);
    // Focus moves only take effect in an active window, and the field's behaviour on leaving it is
    // checked below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    typed->setFocus();
    QTest::keyClicks(typed, QStringLiteral("150319"));
    // Separators appear with the sixth digit, while the field still has the focus. Two more digits
    // then have to turn the year 19 into 1970, and not be refused or read as a new number.
    EXPECT_EQ(typed->text(), QStringLiteral("15/03/19"));
    QTest::keyClicks(typed, QStringLiteral("70"));
    EXPECT_EQ(typed->text(), QStringLiteral("15/03/1970"));
    EXPECT_EQ(typed->date(), QDate(1970, 3, 15));
    next->setFocus();
    EXPECT_EQ(typed->text(), QStringLiteral("15/03/1970"));
    // Digits set by code are read in the same way, day, month and year, without any typing.
    typed->setText(QStringLiteral("150313"));
    EXPECT_EQ(typed->date(), QDate(2013, 3, 15));
    typed->setText(QStringLiteral("310213"));
    EXPECT_FALSE(typed->value().isValid());
}

// A paste with a control character is refused whole and not trimmed: "Pedanía" followed by a line
// break leaves the field with what it had.
TEST(Forms, SingleLineFieldsRefuseLineBreaksAndTabsTypedOrPasted)
{
    struct Caso {
        const char* pegado;
        const char* queda;  // the field held "s/n " before
    } casos[] = {
        {"Pedanía", "s/n Pedanía"}, {"\nPedanía", "s/n "}, {"Pedanía\r\n", "s/n "},
        {"\tPedanía", "s/n "},      {"Pe\vdanía", "s/n "},
    };
    for (const Caso& c : casos) {
        // Runs each case through paste() and through Ctrl+V, as the two need not take the same
        // path through the widget.
        for (bool teclado : {false, true}) {
            TextField text;
            // Setting the text leaves the cursor at its end, so an accepted paste is added after
            // the blank.
            text.setText(QStringLiteral("s/n "));
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
            if (teclado)
                QTest::keyClick(&text, Qt::Key_V, Qt::ControlModifier);
            else
                text.paste();
            EXPECT_EQ(text.text(), QString::fromUtf8(c.queda)) << c.pegado << (teclado ? " (Ctrl+V)" : "");
        }
    }
    // Typed, a tab or a line break is no character of the field either.
    TextField text;
    // These go in as bare text. The letter typed after them shows that the field still accepts
    // input.
    typeChar(&text, QStringLiteral("\t"));
    typeChar(&text, QStringLiteral("\n"));
    QTest::keyClicks(&text, QStringLiteral("a"));
    EXPECT_EQ(text.text(), QStringLiteral("a"));
    // The other single-line fields refuse them too.
    IntegerField integer;
    QGuiApplication::clipboard()->setText(QStringLiteral("12\n"));
    // The digits are valid on their own, but the line break rejects the whole paste and the field
    // stays empty.
    integer.paste();
    EXPECT_EQ(integer.text(), QString());
}

TEST(Forms, ALineBreakStoredBeforeBecomesABlankWhenTheFieldIsLeftOrChecked)
{
    QDialog window;
    auto* stored = new TextField(&window);
    auto* other = new TextField(&window);
    // Text set by code is not filtered as typing and pasting are, so a stored value can bring line
    // breaks into the field.
    stored->setText(QStringLiteral("s/n\r\nPedanía"));
    window.show();
    window.activateWindow();
    stored->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // ValidarControles works on the focused field, so the next check means nothing unless the
    // focus is really here.
    ASSERT_EQ(QApplication::focusWidget(), stored);
    // A save's check of the focused field passes with the value the field makes of it.
    EXPECT_TRUE(Funciones::ValidarControles());
    // Each character is replaced by its own blank: the carriage return and the line feed give two.
    EXPECT_EQ(stored->text(), QStringLiteral("s/n  Pedanía"));
    // Leaving the field does the same.
    stored->setText(QStringLiteral("a\tb"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(stored->text(), QStringLiteral("a b"));
}

TEST(Forms, CodeFieldsLookTheirCodeUp)
{
    AdoFixture f;
    // Adds municipality 007 of province 03, the row that the code "7" has to lead to.
    f.t.exec(QStringLiteral(
        "INSERT INTO M00MUN (Id, FMUNCODPRV, FMUNCODMUN, FMUNNOMBRE) VALUES (399, '03', '007', 'SIETE')"));
    QDialog window;
    window.setObjectName(QStringLiteral("frmPrueba"));
    auto* prv = new TextField(&window);
    prv->setObjectName(QStringLiteral("txtSolCodPrv"));
    prv->setMaxLength(2);
    prv->setText(QStringLiteral("03"));
    auto* mun = new TextField(&window);
    mun->setObjectName(QStringLiteral("txtSolCodMun"));
    // The length decides the padding: with 3 the typed "7" is filled up to "007" before it is
    // looked up.
    mun->setMaxLength(3);
    // The tag carries the lookup, separated by bars: caption, table, key fields and the label that
    // receives the name. The key has two fields, so the municipality alone is not enough and the
    // province must come from the other text field.
    Funciones::setTag(mun, QStringLiteral("Municipio:|M00MUN|FMUNCODPRV,FMUNCODMUN|lblMunNombre"));
    // Starts with a text of its own, so that both filling and clearing the label can be seen.
    auto* label = new QLabel(QStringLiteral("antes"), &window);
    label->setObjectName(QStringLiteral("lblMunNombre"));

    mun->setText(QStringLiteral("7"));
    EXPECT_TRUE(Funciones::CompruebaCodigo(&window, mun, f.datos, f.prompter));
    EXPECT_EQ(mun->text(), QStringLiteral("007"));
    EXPECT_EQ(label->text(), QStringLiteral("SIETE"));

    mun->setText(QStringLiteral("8"));
    // An unknown code gives a message to the user and a false result. It is not an error, and the
    // error log must still be empty at the end.
    EXPECT_FALSE(Funciones::CompruebaCodigo(&window, mun, f.datos, f.prompter));
    EXPECT_EQ(f.prompter.texts(), QStringList({QStringLiteral("Código inexistente")}));
    EXPECT_EQ(f.prompter.log[0].icon, Icon::Critical);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(Funciones::Validar(&window, f.datos, f.prompter));
    // Validar leaves the focus on the field that failed, which can be observed only while the
    // window is active.
    EXPECT_TRUE(mun->hasFocus());

    mun->clear();
    // An empty code is accepted, and the name of the earlier code is wiped so that it does not
    // stay beside an empty field.
    EXPECT_TRUE(Funciones::CompruebaCodigo(&window, mun, f.datos, f.prompter));
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_TRUE(Funciones::Validar(&window, f.datos, f.prompter));
    EXPECT_TRUE(f.prompter.errors.isEmpty());
}

TEST(Forms, StartUpHelpLineStatusBarAndPosition)
{
    // Left, top, width and height in twips, stored under the window's object name. At 15 to the
    // pixel they give the 100, 200, 400 and 300 checked below.
    FormSettings::savePosition(QStringLiteral("frmAyudas"), {1500, 3000, 6000, 4500});
    QDialog window;
    window.setObjectName(QStringLiteral("frmAyudas"));
    auto* cif = new TextField(&window);
    // The tooltip is set to a number, which InicializaFormulario replaces with the help text it
    // stands for. The field therefore has to exist before that call.
    cif->setToolTip(QStringLiteral("101"));
    auto* other = new TextField(&window);
    auto* help = new QLabel(&window);
    help->setObjectName(QStringLiteral("lblMensajes"));
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : {static_cast<QWidget*>(cif), static_cast<QWidget*>(other), static_cast<QWidget*>(help)})
        layout->addWidget(w);
    Funciones::InicializaFormulario(&window);
    EXPECT_EQ(cif->toolTip(), QStringLiteral("Introduzca el CIF/NIF del solicitante"));
    EXPECT_EQ(window.geometry(), QRect(100, 200, 400, 300));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    cif->setFocus();
    QApplication::processEvents();
    // The label named lblMensajes follows the focus: it shows the field's tooltip after a blank,
    // and is emptied by a field that has none.
    EXPECT_EQ(help->text(), QStringLiteral(" Introduzca el CIF/NIF del solicitante"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(help->text().isEmpty());

    window.setGeometry(50, 60, 500, 320);
    Funciones::GuardaPosicionFormulario(&window);
    const auto saved = FormSettings::position(QStringLiteral("frmAyudas"), {});
    // Compared with the geometry the window really has and not with the 50 asked for, as the
    // platform may place it elsewhere. The width of 500 pixels is 7500 twips.
    EXPECT_EQ(saved.left, FormSettings::toTwips(window.geometry().x()));
    EXPECT_EQ(saved.width, 7500);

    QStatusBar bar;
    // An empty message stands for the idle text " Preparado".
    Funciones::MuestraMensajeBarraEstado(&bar, QString());
    // Sesion is shared by the whole program, so the name set here remains after this test.
    Sesion.sNombreUsuario = QStringLiteral("Administrador");
    Funciones::MuestraUsuarioBarraEstado(&bar);
    EXPECT_EQ(bar.findChild<QLabel*>(QStringLiteral("parte1"))->text(), QStringLiteral(" Preparado"));
    EXPECT_EQ(bar.findChild<QLabel*>(QStringLiteral("parte2"))->text(), QStringLiteral("Administrador"));
    // The part shown is the one after the bar.
    Funciones::MuestraMensajeBarraEstado(&bar, QStringLiteral("Copia|Copiando datos"));
    EXPECT_EQ(bar.findChild<QLabel*>(QStringLiteral("parte1"))->text(), QStringLiteral(" Copiando datos"));
}

TEST(Forms, AWindowNeverPlacedOpensOverItsOwner)
{
    // The case needs a window with no stored position, as a saved one would be used instead.
    QSettings().remove(QStringLiteral("frmNuevaVentana"));
    QWidget owner;
    owner.setGeometry(200, 150, 400, 300);
    owner.show();
    QDialog window(&owner);
    window.setObjectName(QStringLiteral("frmNuevaVentana"));
    window.resize(200, 100);
    Funciones::InicializaFormulario(&window);
    window.show();
    QApplication::processEvents();
    // Not in the screen's corner: centred over the window that opened it, at its own size.
    EXPECT_EQ(window.size(), QSize(200, 100));
    // The owner's centre is at 399, 299, so a 200 by 100 window belongs at 300, 250. The few
    // pixels allowed cover rounding and placement.
    EXPECT_LE((window.geometry().center() - owner.geometry().center()).manhattanLength(), 4)
        << window.geometry().x() << "," << window.geometry().y();
}

// The function works on plain rectangles with the screen passed in, so the cases do not depend on
// the machine's screen.
TEST(Forms, AWindowGoesInsideTheScreensFreeArea)
{
    const QRect pantalla(0, 0, 1280, 1024);
    // Moving comes before shrinking: a frame at 900, 700 of 800 by 600 goes to 1280-800=480 and
    // 1024-600=424 with its size kept. A frame larger than the screen is cut to it, but not below
    // its minimum: with a minimum width of 1683 it starts at 0 and runs past the right edge.
    const struct {
        QRect marco;
        QSize minimo;
        QRect esperado;
    } casos[] = {
        {{100, 100, 800, 600}, {300, 200}, {100, 100, 800, 600}},    // fits: left alone
        {{900, 700, 800, 600}, {300, 200}, {480, 424, 800, 600}},    // off the right and bottom: moved in
        {{-50, -30, 800, 600}, {300, 200}, {0, 0, 800, 600}},        // title bar above the edge
        {{-200, 0, 1700, 1100}, {900, 700}, {0, 0, 1280, 1024}},     // larger than the screen: shrunk
        {{-200, 0, 1700, 800}, {1683, 700}, {0, 0, 1683, 800}},      // its minimum is wider: the left side shows
        {{1500, 1200, 300, 200}, {100, 100}, {980, 824, 300, 200}},  // left on another screen
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(::testing::PrintToString(c.marco.x()) + "," + ::testing::PrintToString(c.marco.y()));
        EXPECT_EQ(Funciones::DentroDePantalla(c.marco, c.minimo, pantalla), c.esperado);
    }
}

TEST(Forms, ADialogOpensCentredOnItsOwnerInsideTheScreen)
{
    QSettings().remove(QStringLiteral("frmSobreDueno"));
    const QRect pantalla = QApplication::primaryScreen()->availableGeometry();
    // An owner that runs past the screen's right edge: centred on it, the dialog would leave the screen.
    QWidget owner;
    // The owner's centre lies about 200 pixels beyond the right edge, so a dialog 600 wide centred
    // on it would run some 500 pixels off the screen.
    owner.setGeometry(pantalla.right() - 500, 100, 1400, 600);
    owner.show();
    QDialog window(&owner);
    window.setObjectName(QStringLiteral("frmSobreDueno"));
    window.resize(600, 300);
    Funciones::InicializaFormulario(&window);
    window.show();
    QApplication::processEvents();
    // The frame is checked and not just the contents, so that title bar and borders are inside as
    // well.
    EXPECT_TRUE(pantalla.contains(window.frameGeometry())) << window.frameGeometry().x();
    EXPECT_EQ(window.size(), QSize(600, 300));
    window.hide();

    // Left where it was on a larger screen, and as tall as that screen: back inside this one.
    FormSettings::savePosition(QStringLiteral("frmSobreDueno"),
                               {FormSettings::toTwips(pantalla.right() + 200), FormSettings::toTwips(-100),
                                FormSettings::toTwips(500), FormSettings::toTwips(pantalla.height() + 300)});
    // A new dialog with the same object name picks up the position just stored, as it is read when
    // the window is initialised.
    QDialog otra(&owner);
    otra.setObjectName(QStringLiteral("frmSobreDueno"));
    Funciones::InicializaFormulario(&otra);
    otra.show();
    QApplication::processEvents();
    EXPECT_TRUE(pantalla.contains(otra.frameGeometry()))
        << otra.frameGeometry().x() << "," << otra.frameGeometry().y() << " " << otra.frameGeometry().height();
    // The width of 500 fitted and is kept. The height, 300 more than the screen's, is the one that
    // has to shrink.
    EXPECT_EQ(otra.width(), 500);
    QSettings().remove(QStringLiteral("frmSobreDueno"));
}

TEST(Forms, LeaveWithoutSavingDefaultsToNo)
{
    FakePrompter prompter;
    // With no answer queued in the prompter the result is false, so the window is not left. A Yes
    // has to be given for the second call to return true.
    EXPECT_FALSE(Funciones::ConfirmaSalirSinGuardar(prompter));
    prompter.answers.push_back(Answer::Yes);
    EXPECT_TRUE(Funciones::ConfirmaSalirSinGuardar(prompter));
    EXPECT_EQ(prompter.log[0].text,
              QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"));
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
}
