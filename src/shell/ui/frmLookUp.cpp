/*
 * Lets the user pick one row of a named query from two tabs, one narrowed by initial letters and
 * one by a text. Both grids draw on a single loaded list, and each has its own vector of list row
 * numbers, which turns a grid row back into a record. The caller sets the table, the connection
 * and the target controls, then calls exec(), which loads only when the list held is not that
 * table's. A pick fills the controls and accepts; done() then either frees the list or keeps the
 * window for the next Obtener().
 */
#include "shell/ui/frmLookUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "shell/db/cclasedatosado.h"
#include "shell/session/form_settings.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"

namespace {
const QString kNoHayFilas = QStringLiteral("«No hay filas»");
const char* const kLetras[] = {"123", "abc", "def", "ghi", "jkl", "mnñ", "opq", "rst", "uvw", "xyz"};

// The window kept loaded between uses, if there is one. Being a QPointer it turns null by itself
// when that window is destroyed, for instance together with its parent, so Obtener() never hands
// out a dangling pointer.
QPointer<frmLookUp>& shared()
{
    static QPointer<frmLookUp> window;
    return window;
}

void putValue(QWidget* control, const QVariant& value)
{
    // Optional targets the caller left unset arrive here as null, and so do controls destroyed
    // meanwhile, since the members are QPointers.
    if (!control) return;
    const QString text = SpanishText::valueText(value);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // findText() wants the whole text with the same case. When no entry matches, an editable
        // combo takes the value as typed text and a fixed one keeps its selection.
        const int i = combo->findText(text);
        if (i >= 0)
            combo->setCurrentIndex(i);
        else if (combo->isEditable())
            combo->setEditText(text);
    }
}

// Numbers, booleans and dates go to the right. A column with nothing but nulls gives an invalid
// sample, which falls to the default and stays on the left.
bool rightAligned(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QDateTime: return true;
    default: return false;
    }
}
}  // namespace

frmLookUp::frmLookUp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLookUp"));
    setWindowTitle(QStringLiteral("Búsqueda alfabética"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabBusqueda"));

    auto* alfabetico = new QWidget(tabs);
    auto* letters = new QHBoxLayout;
    letters->setSpacing(2);
    for (const char* l : kLetras) {
        // The literals are UTF-8 because of the ñ, so fromLatin1 would spoil both the caption and
        // the letters passed to the filter.
        const QString letras = QString::fromUtf8(l);
        // Alt and the group's first letter presses it; the first group's last, Alt+A being "Aceptar"'s everywhere.
        const QString rotulo = letras == QLatin1String("abc") ? QStringLiteral("ab&c") : QLatin1Char('&') + letras;
        auto* b = new QPushButton(rotulo, alfabetico);
        b->setObjectName(QStringLiteral("cmdLetra_") + letras);
        // QDialog presses an auto-default button on Enter. With that off here and on the other
        // buttons, Enter is left to keyPressEvent() and to the text box.
        b->setAutoDefault(false);
        b->setMinimumWidth(40);
        connect(b, &QPushButton::clicked, this, [this, letras] { Filtra(letras); });
        cmdLetras << b;
        letters->addWidget(b);
    }
    cmdTodos = new QPushButton(QStringLiteral("&Todos"), alfabetico);
    cmdTodos->setObjectName(QStringLiteral("cmdTodos"));
    cmdTodos->setAutoDefault(false);
    cmdTodos->setEnabled(false);
    connect(cmdTodos, &QPushButton::clicked, this, [this] { Filtra(QString()); });
    letters->addSpacing(8);
    letters->addWidget(cmdTodos);
    grdAlfabetico = new DataGrid(alfabetico);
    grdAlfabetico->setGroupBoxVisible(false);
    chkMantener1 =
        new QCheckBox(QStringLiteral("Mantener cargada la lista después de seleccionar una fila"), alfabetico);
    chkMantener1->setObjectName(QStringLiteral("chkMantener1"));
    auto* la = new QVBoxLayout(alfabetico);
    la->addLayout(letters);
    la->addWidget(grdAlfabetico, 1);
    la->addWidget(chkMantener1);
    tabs->addTab(alfabetico, QStringLiteral("A&lfabética"));

    auto* texto = new QWidget(tabs);
    txtBuscar = new QLineEdit(texto);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    cmdBuscar = new QPushButton(QStringLiteral("&Buscar ahora"), texto);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    cmdBuscar->setAutoDefault(false);
    cmdBuscar->setEnabled(false);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Buscar:"), texto));
    search->addWidget(txtBuscar, 1);
    search->addWidget(cmdBuscar);
    grdTexto = new DataGrid(texto);
    grdTexto->setGroupBoxVisible(false);
    chkMantener2 = new QCheckBox(chkMantener1->text(), texto);
    chkMantener2->setObjectName(QStringLiteral("chkMantener2"));
    auto* lt = new QVBoxLayout(texto);
    lt->addLayout(search);
    lt->addWidget(grdTexto, 1);
    lt->addWidget(chkMantener2);
    tabs->addTab(texto, QStringLiteral("T&exto"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    resize(680, 440);

    // The two copies of the box always show the same state.
    connect(chkMantener1, &QCheckBox::toggled, chkMantener2, &QCheckBox::setChecked);
    // The two connections do not call each other for ever: toggled is emitted only when the state
    // really changes, so the second setChecked() ends the chain.
    connect(chkMantener2, &QCheckBox::toggled, chkMantener1, &QCheckBox::setChecked);
    connect(txtBuscar, &QLineEdit::textChanged, this,
            [this](const QString& t) { cmdBuscar->setEnabled(!t.isEmpty()); });
    // The disabled button does not stop Enter in the box, so the empty text is tested here as
    // well.
    connect(txtBuscar, &QLineEdit::returnPressed, this, [this] {
        if (!txtBuscar->text().isEmpty()) Busca(txtBuscar->text());
    });
    connect(cmdBuscar, &QPushButton::clicked, this, [this] { Busca(txtBuscar->text()); });
    // The keyboard goes where the user works: the list, or the text to look for.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            txtBuscar->setFocus();
        else
            grdAlfabetico->view()->setFocus();
    });
    connect(grdAlfabetico, &DataGrid::rowActivated, this, [this](int row) { Elige(row); });
    connect(grdTexto, &DataGrid::rowActivated, this, [this](int row) { Elige(row); });
}

frmLookUp* frmLookUp::Obtener(QWidget* parent)
{
    // A kept window is handed out as it is and the parent argument is then ignored. It may hold
    // another table's list, which exec() notices by comparing names.
    if (shared()) return shared();
    auto* window = new frmLookUp(parent);
    window->propio_ = true;
    return window;
}

bool frmLookUp::mantenerCargada() const { return chkMantener1->isChecked(); }

int frmLookUp::exec()
{
    // A kept list of the same table is not read again and opens as it was left, narrowed rows
    // included, because only Carga() resets the grids.
    if (cargada_ != sTabla || cargada_.isEmpty()) Carga();
    if (tabs->currentIndex() == 1)
        txtBuscar->setFocus();
    else
        grdAlfabetico->view()->setFocus();
    return QDialog::exec();
}

void frmLookUp::keyPressEvent(QKeyEvent* event)
{
    // Enter picks the selected row of the visible list wherever the focus is, but in the text box, where it
    // searches.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() != txtBuscar) {
        // The key is consumed even when no row is current, so it never reaches QDialog.
        if (visibleGrid()->currentRow() >= 0) Elige(visibleGrid()->currentRow());
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmLookUp::done(int result)
{
    // Accepting, cancelling and closing all end here. The base call comes first, to hide the
    // window and set the result; what follows only decides the fate of the list.
    QDialog::done(result);
    if (mantenerCargada()) {
        shared() = this;
        return;
    }
    // Closing releases the list.
    if (shared() == this) shared() = nullptr;
    // An empty cargada_ makes the next exec() load again, so it must be cleared whenever lista_
    // is.
    lista_ = RowList();
    cargada_.clear();
    // Deletion is deferred because this still runs inside the window's own modal loop. Callers of
    // Obtener() must not hold on to the pointer once exec() has returned; they ask for the window
    // again.
    if (propio_) deleteLater();
}

void frmLookUp::Carga()
{
    const CursorEspera espera;
    // Drops the four letters of the "look" prefix: "lookProvincias" gives the title "Provincias".
    setWindowTitle(sTabla.mid(4));
    lista_ = RowList();
    // Without a connection, or when the query yields no list, lista_ stays empty and both grids
    // show the line that says so.
    if (oDatos) {
        if (auto list = oDatos->EjecutaQuery(QStringLiteral("[") + sTabla + QStringLiteral("]"))) lista_ = *list;
    }
    cargada_ = sTabla;

    QList<GridColumn> columns;
    for (int c = 0; c < lista_.columnCount(); ++c) {
        GridColumn column;
        column.key = lista_.columnName(c);
        column.caption = column.key;
        column.widthTwips = c == 0 ? 3500 : 1500;
        QVariant sample;
        // The first non-null value of the column stands for its type, so leading nulls do not
        // decide the alignment.
        for (int r = 0; r < lista_.rowCount() && sample.isNull(); ++r) sample = lista_.value(r, c);
        if (rightAligned(sample)) column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns << column;
    }
    // A list without columns still needs one in the grid to carry the «No hay filas» text.
    // showRows() counts at least one column for the same reason.
    if (columns.isEmpty()) {
        GridColumn only;
        only.widthTwips = 3500;
        columns << only;
    }
    grdAlfabetico->setColumns(columns);
    grdTexto->setColumns(columns);
    QList<int> all;
    for (int r = 0; r < lista_.rowCount(); ++r) all << r;
    filasAlfabetico_ = all;
    showRows(grdAlfabetico, filasAlfabetico_);
    filasTexto_ = all;
    showRows(grdTexto, filasTexto_);
    cmdTodos->setEnabled(false);
}

// Fills a grid with the given list rows and remembers them as that grid's map. With rows {4, 9},
// grid row 1 shows list row 9, and Elige(1) finds it again through the same vector. Grid and map
// must change together, so all narrowing passes through here.
void frmLookUp::showRows(DataGrid* grid, const QList<int>& rows)
{
    const int columns = std::max(1, lista_.columnCount());
    // The array is ordered by column first: data[c] holds the values of column c for all the rows
    // shown.
    Funciones::RowArray data(columns);
    if (rows.isEmpty()) {
        // The message takes one grid line while the stored map stays empty, which is how Elige()
        // tells it from a record: row 0 is not below size 0.
        data[0] << kNoHayFilas;
        for (int c = 1; c < columns; ++c) data[c] << QVariant();
        grid->setRows(data, 1);
    } else {
        for (int c = 0; c < columns; ++c) {
            data[c].reserve(rows.size());
            for (int r : rows) data[c] << lista_.value(r, c);
        }
        grid->setRows(data, static_cast<int>(rows.size()));
    }
    // With the first line current, Enter can pick at once.
    grid->setCurrentRow(0);
    if (grid == grdAlfabetico)
        filasAlfabetico_ = rows;
    else
        filasTexto_ = rows;
}

void frmLookUp::Filtra(const QString& letras)
{
    QVariantList names;
    // One name per list row, nulls included, so that a position in names is also a row number of
    // lista_. Each filter starts from the whole list and does not narrow the previous result.
    for (int r = 0; r < lista_.rowCount(); ++r) names << lista_.value(r, 0);
    QList<int> rows;
    if (letras.isEmpty()) {
        for (int r = 0; r < lista_.rowCount(); ++r) rows << r;
    } else {
        rows = Funciones::FilasPorIniciales(names, letras);
    }
    showRows(grdAlfabetico, rows);
    cmdTodos->setEnabled(!letras.isEmpty());
}

void frmLookUp::Busca(const QString& texto)
{
    QVariantList names;
    for (int r = 0; r < lista_.rowCount(); ++r) names << lista_.value(r, 0);
    // showRows() has to run before the test below, since it is what refreshes filasTexto_.
    showRows(grdTexto, Funciones::FilasQueContienen(names, texto));
    // Rows found: the next Enter picks the first of them (once the Enter that searched has been dealt with).
    if (!filasTexto_.isEmpty()) QTimer::singleShot(0, grdTexto->view(), [v = grdTexto->view()] { v->setFocus(); });
}

DataGrid* frmLookUp::visibleGrid() const { return tabs->currentIndex() == 0 ? grdAlfabetico : grdTexto; }

void frmLookUp::Elige(int fila)
{
    const QList<int>& rows = visibleGrid() == grdAlfabetico ? filasAlfabetico_ : filasTexto_;
    // The «No hay filas» line is no row to pick.
    if (fila < 0 || fila >= rows.size()) return;
    // From here on the number refers to lista_, not to the grid. The column order differs from the
    // control order: the first control takes column 1, the code, and the second takes column 0,
    // the name.
    const int r = rows[fila];
    putValue(oControl1, lista_.value(r, 1));
    putValue(oControl2, lista_.value(r, 0));
    putValue(oControl3, lista_.value(r, 2));
    putValue(oControl4, lista_.value(r, 3));
    accept();
}
