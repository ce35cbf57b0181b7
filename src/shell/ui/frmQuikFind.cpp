/*
 * Searches a record source by one field and a value, and leaves the chosen row in a result shared
 * by the whole program. Busca runs the dialog modally: loading clears the old result and fills the
 * list of fields, Buscar runs the query, and a single match closes the dialog at once while
 * several are listed for the user to pick. Callers read the shared result after the dialog closes,
 * and an empty one means nothing was chosen. The last value searched for is also shared, so the
 * next search starts with it.
 */
#include "shell/ui/frmQuikFind.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/db/cclasedatosado.h"
#include "shell/session/form_settings.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"

frmQuikFind::frmQuikFind(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQuikFind"));
    setWindowTitle(QStringLiteral("Buscar"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    cboCampo = new QComboBox(this);
    cboCampo->setObjectName(QStringLiteral("cboCampo"));
    cboCampo->setMinimumWidth(220);
    cboValor = new QComboBox(this);
    cboValor->setObjectName(QStringLiteral("cboValor"));
    cboValor->setEditable(true);
    // Typed values are not added to the list, which keeps only the entries put there by Carga.
    cboValor->setInsertPolicy(QComboBox::NoInsert);
    cboValor->lineEdit()->setValidator(new Cp1252Validator(cboValor));
    cboValor->lineEdit()->setMaxLength(Busqueda::kLongitudMaxima);
    cmdBuscar = new QPushButton(QStringLiteral("&Buscar ahora"), this);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    cmdCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    // In a dialog, push buttons take the Enter key by default. Turning that off here keeps Enter
    // from closing the window when the user means to search.
    cmdCerrar->setAutoDefault(false);
    lblFilas = new QLabel(QStringLiteral("Filas encontradas:"), this);
    lblFilas->setObjectName(QStringLiteral("lblFilas"));
    grdFilas = new DataGrid(this);
    grdFilas->setGroupBoxVisible(false);
    grdFilas->view()->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Buscar:"), this), 0, 0);
    form->addWidget(cboValor, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("En el campo:"), this), 1, 0);
    form->addWidget(cboCampo, 1, 1);
    form->setColumnStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdBuscar);
    buttons->addWidget(cmdCerrar);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblFilas);
    layout->addWidget(grdFilas, 1);
    grdFilas->view()->header()->setStretchLastSection(true);
    lblFilas->hide();
    grdFilas->hide();
    layout->addStretch(0);
    // The height is measured with the grid hidden, so the dialog opens small; Buscar makes it
    // taller when it has rows to list.
    resize(540, sizeHint().height());

    // The keyboard follows the window from the top: the value, its field, then the buttons and the rows.
    setTabOrder(cboValor, cboCampo);
    setTabOrder(cboCampo, cmdBuscar);
    setTabOrder(cmdBuscar, cmdCerrar);
    setTabOrder(cmdCerrar, grdFilas->view());
    // Both inputs decide whether a search is possible, so a change in either one checks the button
    // again.
    connect(cboCampo, &QComboBox::currentIndexChanged, this, &frmQuikFind::updateButtons);
    connect(cboValor, &QComboBox::editTextChanged, this, &frmQuikFind::updateButtons);
    connect(cmdBuscar, &QPushButton::clicked, this, &frmQuikFind::Buscar);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdFilas, &DataGrid::rowActivated, this, &frmQuikFind::Elige);
    updateButtons();
}

// The dialog lives on the stack and is gone on return; the answer stays in the shared result. The
// data object and the prompter are borrowed and must outlive the call, and the prompter may be
// null.
void frmQuikFind::Busca(QWidget* padre, const QString& origen, cClaseDatosADO& datos, Prompter* prompter)
{
    frmQuikFind f(padre);
    f.sRecordSource = origen;
    f.oDatos = &datos;
    f.prompter = prompter;
    f.exec();
}

int frmQuikFind::exec()
{
    // Loading comes before showing, so whoever runs the dialog must have set the source and the
    // data object by then.
    Carga();
    return QDialog::exec();
}

void frmQuikFind::reportError(Error e, const QString& procedure)
{
    // The error is a copy, so it can be stamped with the place it comes from without changing the
    // caller's. Without a prompter it is dropped.
    e.module = objectName();
    e.procedure = procedure;
    if (prompter) prompter->reportError(e);
}

void frmQuikFind::Carga()
{
    // Cleared before anything else, so closing the dialog without choosing leaves no row from an
    // earlier search.
    Funciones::oResultadoBusqueda().clear();
    campos_.clear();
    cboCampo->clear();
    if (oDatos) {
        Error e;
        // The source is queried with an empty condition just to learn its columns.
        const QList<Busqueda::ColumnaResultado> columns =
            Busqueda::columnasResultado(oDatos->Conexion(), Busqueda::consulta(sRecordSource, {}), e);
        if (e) {
            reportError(e, QStringLiteral("CargaCampos"));
        } else {
            QStringList names;
            for (const auto& c : columns) names << c.nombre;
            const QStringList offered = Busqueda::camposOfrecidos(names, Busqueda::alias(sRecordSource));
            for (const auto& c : columns) {
                if (!offered.contains(c.nombre)) continue;
                // campos_ and the combo box grow together, so the position chosen in the box is
                // also the index into campos_ that Buscar uses.
                campos_ << c;
                cboCampo->addItem(c.nombre);
            }
        }
    }
    // No field is chosen beforehand, which keeps the search button disabled until the user picks
    // one.
    cboCampo->setCurrentIndex(-1);
    cboValor->clear();
    cboValor->addItems({Busqueda::kVacio, Busqueda::kVerdadero, Busqueda::kFalso});
    cboValor->setCurrentIndex(-1);
    cboValor->setEditText(Funciones::sUltimaBusqueda());
    // The last value is offered selected: typing replaces it.
    cboValor->lineEdit()->selectAll();
    cboValor->setFocus();
    lblFilas->hide();
    grdFilas->hide();
    updateButtons();
}

void frmQuikFind::updateButtons()
{
    const bool ready = cboCampo->currentIndex() >= 0 && !cboValor->currentText().isEmpty();
    cmdBuscar->setEnabled(ready);
    // The button answers to Enter only while a search can be made.
    cmdBuscar->setDefault(ready);
}

void frmQuikFind::Buscar()
{
    const int field = cboCampo->currentIndex();
    if (field < 0 || field >= campos_.size() || !oDatos) return;
    const QString value = cboValor->currentText();
    // Remembered before the query runs, so a value that fails or finds nothing is still offered
    // next time.
    Funciones::sUltimaBusqueda() = value;
    const Busqueda::ColumnaResultado& column = campos_[field];
    // The type of the column, taken from its declared type and a sample value, decides how the
    // typed text is compared. If the text does not suit it, the condition comes back with a
    // warning and no query is run.
    const Busqueda::Condicion condition =
        Busqueda::condicion(column.nombre, Busqueda::tipoColumna(column.tipoDeclarado, column.muestra), value);
    if (condition.aviso) {
        QApplication::beep();
        if (prompter) prompter->message(*condition.aviso, Icon::Warning);
        return;
    }
    Error e;
    // The values travel apart from the query text, as parameters.
    filas_ = oDatos->LeerLista(Busqueda::consulta(sRecordSource, condition), condition.valores, e);
    Funciones::oResultadoBusqueda().clear();
    if (e) {
        reportError(e, QStringLiteral("cmdBuscar"));
        return;
    }
    if (filas_.isEmpty()) {
        QApplication::beep();
        if (prompter) prompter->message(Busqueda::kNingunaFila, Icon::Warning);
        return;
    }
    // A single match needs no choice: its values are stored under their column names and the
    // dialog closes as accepted.
    if (filas_.rowCount() == 1) {
        for (int c = 0; c < filas_.columnCount(); ++c)
            Funciones::oResultadoBusqueda().add(filas_.columnName(c), filas_.value(0, c));
        accept();
        return;
    }
    // Several rows: listed, each column but the first as wide as its widest text.
    QList<GridColumn> columns;
    // The data is arranged by column: data[c] holds the texts of column c, one for each row.
    Funciones::RowArray data(filas_.columnCount());
    const QFontMetrics metrics(grdFilas->view()->font());
    for (int c = 0; c < filas_.columnCount(); ++c) {
        GridColumn gc;
        gc.key = filas_.columnName(c);
        gc.caption = gc.key;
        // Starting from the caption's width keeps a column of short values from cutting off its
        // heading.
        int widest = metrics.horizontalAdvance(gc.caption);
        data[c].reserve(filas_.rowCount());
        for (int r = 0; r < filas_.rowCount(); ++r) {
            const QString text = SpanishText::valueText(filas_.value(r, c));
            data[c] << text;
            if (c > 0) widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        // Widths are in twips. The first column has a fixed 2400; the others get their widest text
        // plus a margin of 255. At 15 twips to the pixel, a text of 100 pixels gives 1500 + 255 =
        // 1755.
        gc.widthTwips = c == 0 ? 2400 : FormSettings::toTwips(widest) + 255;
        columns << gc;
    }
    grdFilas->setColumns(columns);
    grdFilas->setRows(data, filas_.rowCount());
    lblFilas->show();
    grdFilas->show();
    // The window only grows: one the user has already made taller keeps its height.
    resize(width(), std::max(height(), FormSettings::toPixels(3165)));
}

// Stores the chosen row under the column keys, which Buscar set to the column names, so callers
// find a value by the same name as after a single match. The values here are the texts shown in
// the grid, not the ones read from the database.
void frmQuikFind::Elige(int fila)
{
    if (fila < 0 || fila >= grdFilas->rowCount()) return;
    Funciones::oResultadoBusqueda().clear();
    for (int c = 0; c < grdFilas->columnCount(); ++c)
        Funciones::oResultadoBusqueda().add(grdFilas->model()->columns()[c].key, grdFilas->model()->value(fila, c));
    accept();
}

// Asks for an applicant and gives back the identifier, or an empty string when the dialog was
// closed without a choice. The source given must have a column named exactly "CIF/NIF".
QString BuscaCifNif(QWidget* parent, cClaseDatosADO& datos, Prompter* prompter, const QString& origen)
{
    frmQuikFind::Busca(parent, origen, datos, prompter);
    if (!Funciones::HayResultadoBusqueda()) return QString();
    return Funciones::oResultadoBusqueda().value(QStringLiteral("CIF/NIF")).toString();
}
