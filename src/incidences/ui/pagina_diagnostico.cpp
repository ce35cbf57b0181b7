/*
 * Lists incidences in two linked grids: the enclosures above and, below, the incidences of the
 * current enclosure or the general ones. A new option, validation or enclosure row leads to
 * CargaDiagnostico(), which lets solicitante_ start the request, completes it from the controls
 * and queries the database. recintos_ and diagnostico_ keep the loaded data, by column and then
 * row, apart from what the grids show. reacciones_ mutes the handlers while code changes the
 * controls. Forma picks between the sheet's layout and the consultation's, whose incidence grid
 * lacks the leading mark columns.
 */
#include "incidences/ui/pagina_diagnostico.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>
#include <iterator>

#include "incidences/validaciones.h"
#include "shell/text/interaction.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/datagrid_model.h"

using namespace Incidencias;

namespace {

// The sheet's incidence grid: every column of the list, the two marks as boxes of which only "Solucionar" takes a
// click.
QList<GridColumn> columnasFicha()
{
    QList<GridColumn> l;
    for (const ColumnaDiagnostico& c : ColumnasDiagnostico()) {
        GridColumn g(QLatin1String(c.clave), QString::fromUtf8(c.titulo), 1100);
        // The size of the list so far is the index of the column being built. Columns up to
        // kColTratada become boxes, and only index 0, when the list is still empty, is editable.
        if (l.size() <= kColTratada) {
            g.checkBox = true;
            g.editable = l.isEmpty();
            g.widthTwips = 1000;
        }
        if (l.size() == kColSolucionar) g.helpText = QStringLiteral("Marque la incidencia que desea resolver");
        // This column is hidden rather than left out, so the grid keeps the indexes of the
        // kColDiag constants.
        g.visible = l.size() != kColDiagCifNif;
        l << g;
    }
    return l;
}

// The consultation's incidence columns: those of the sheet's list without its two marks.
constexpr int kPrimeraColumnaConsulta = kColDiagNumVal;

// The consultation's incidence grid's columns (key, caption), in the order of the incidence queries' columns.
const char* const kColumnasConsulta[][2] = {
    {"fIncNumVal", "Valid. Inicial"},
    {"fIncUltVal", "Valid. Última"},
    {"fIncValDes", "Valid. Desaparece"},
    {"fIncNumero", "Nº orden"},
    {"fIncCifNif", ""},
    {"ID_PROV", "NU_IDPROV"},
    {"CD_CRITERIO", "CRITERIO"},
    {"FH_VALID", "FH_VALID"},
    {"CD_NUMPAC", "CD_NUMPAC"},
    {"NU_IDPARC", "NU_IDPARC"},
    {"CD_PROVINCIA", "CD_PROVINCIA"},
    {"CD_MUNICIPIO", "CD_MUNICIPIO"},
    {"CD_POLIGONO", "CD_POLIGONO"},
    {"CD_PARCELA", "CD_PARCELA"},
    {"CD_RECINTO", "CD_RECINTO"},
    {"CD_CULTIVO", "CD_CULTIVO"},
    {"CD_SOL_AYUDAS", "CD_SOL_AYUDAS"},
    {"NU_SUPDEC", "NU_SUPDEC"},
    {"NU_SUP_1", "SUP_1"},
    {"NU_SUP_2", "SUP_2"},
    {"NU_SUP_3", "SUP_3"},
    {"CD_SECREG", "SEC_REG"},
    {"TX_CVD_2", "SR_1"},
    {"NU_CVD_4", "COMARCA"},
    {"TX_CVD_3", "CODIGO_1"},
    {"NU_CVD_5", "CODIGO_2"},
    {"NU_CVD_7", "TIPO_PROD"},
    {"TX_CVD_4", "RESERVA"},
    {"LG_ACEPTADO", "ACEPTADO"},
    {"TX_CVD_5", "RESERVA_1"},
    {"FH_CVD_1", "FECHA_1"},
    {"FH_CVD_2", "FECHA_2"},
    {"TX_CVD_1", "DER_TIPO"},
    {"NU_CVD_6", "CODIGO_3"},
};
// A column added to the shared list without one here stops the build. The check compares counts
// alone, so the order must be kept by hand.
static_assert(std::size(kColumnasConsulta) == kNumColumnasDiagnostico - kPrimeraColumnaConsulta);

QList<GridColumn> columnasConsulta()
{
    QList<GridColumn> l;
    for (int i = 0; i < int(std::size(kColumnasConsulta)); ++i) {
        GridColumn g(QLatin1String(kColumnasConsulta[i][0]), QString::fromUtf8(kColumnasConsulta[i][1]), 1100);
        // Adding kPrimeraColumnaConsulta turns a position in this table into an index of the
        // shared list, which is what the kColDiag constants count in.
        g.visible = i + kPrimeraColumnaConsulta != kColDiagCifNif;
        if (i + kPrimeraColumnaConsulta == kColDiagCriterio)
            g.helpText = QStringLiteral("Doble clic: descripción de la incidencia");
        l << g;
    }
    return l;
}

// The consultation's enclosure column of the form shows the form by name.
QString nombreImpreso(const QVariant& v)
{
    // A 4 gives "FOR2080", an unlisted 2 gives "2", and null, 0 or a text that is no number gives
    // an empty string.
    switch (v.toInt()) {
    case 1: return QStringLiteral("PAC");
    case 3: return QStringLiteral("CAS");
    case 4: return QStringLiteral("FOR2080");
    case 5: return QStringLiteral("FOR1257");
    default: return v.isNull() || v.toInt() == 0 ? QString() : v.toString();
    }
}

}  // namespace

PaginaDiagnostico::PaginaDiagnostico(Forma forma, cClaseDatosADO& datos, Prompter& prompter, const QString& ventana,
                                     std::function<void(PeticionDiagnostico&)> solicitante, QWidget* parent)
    : QWidget(parent),
      forma_(forma),
      datos_(datos),
      prompter_(prompter),
      ventana_(ventana),
      solicitante_(std::move(solicitante))
{
    // The options come first because either method creates the page's layout, to which rejillas()
    // then adds the grids.
    if (forma_ == Forma::Ficha)
        opcionesEnLinea();
    else
        opcionesEnRecuadros();
    rejillas();
    // The sheet starts on enclosures and all incidences. The consultation starts with no option
    // checked, and CargaRecintos() does nothing until optRecintos is.
    if (forma_ == Forma::Ficha) {
        reacciones_ = true;
        optRecintos->setChecked(true);
        optTodas->setChecked(true);
        reacciones_ = false;
        negritas();
    }
    connect(jgrRecintos, &DataGrid::currentRowChanged, this, [this](int) { CargaDiagnostico(); });
    for (QRadioButton* o :
         {optRecintos, optGenerales, optTodas, optTratadas, optNoTratadas, optEfectoPago, optSinEfectoPago})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            // toggled fires for the button going off as well as for the one going on; acting on
            // the second alone gives one reaction per choice.
            if (on) reacciona();
        });
    // activated comes from the user's choice and not from setCurrentIndex(), so Restablece() does
    // not start this. The order matters: CargaRecintos() makes the first enclosure current without
    // a reaction, and the incidences are then read for it.
    connect(cboNumVal, &QComboBox::activated, this, [this](int) {
        CargaRecintos();
        CargaDiagnostico();
    });
}

void PaginaDiagnostico::opcionesEnLinea()
{
    auto* l = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    auto* tipo = new QGroupBox(QStringLiteral("Tipo de incidencias"), this);
    auto* tl = new QHBoxLayout(tipo);
    // These two have no button group; sharing the parent box is what makes them exclude each
    // other.
    optRecintos = new QRadioButton(QStringLiteral("Por &recintos"), tipo);
    optRecintos->setObjectName(QStringLiteral("optRecintos"));
    optGenerales = new QRadioButton(QStringLiteral("&Generales"), tipo);
    optGenerales->setObjectName(QStringLiteral("optGenerales"));
    tl->addWidget(optRecintos);
    tl->addWidget(optGenerales);
    arriba->addWidget(tipo);
    auto* filtro = new QGroupBox(this);
    auto* fl = new QHBoxLayout(filtro);
    auto* filtros = new QButtonGroup(this);
    // The helper takes the member pointer by reference, so the new button is stored straight in
    // the page's field.
    auto opcion = [&](QRadioButton*& o, const char* nombre, const char* texto) {
        o = new QRadioButton(QString::fromUtf8(texto), filtro);
        o->setObjectName(QLatin1String(nombre));
        filtros->addButton(o);
        fl->addWidget(o);
    };
    opcion(optTodas, "optTodas", "&Todas");
    opcion(optTratadas, "optTratadas", "&Ya tratadas");
    opcion(optNoTratadas, "optNoTratadas", "&No tratadas");
    opcion(optEfectoPago, "optEfectoPago", "Sólo con &efecto sobre pago");
    opcion(optSinEfectoPago, "optSinEfectoPago", "Sin e&fecto sobre pago");
    arriba->addWidget(filtro, 1);
    auto* val = new QLabel(QStringLiteral("&Validación:"), this);
    cboNumVal = new QComboBox(this);
    cboNumVal->setObjectName(QStringLiteral("cboNumVal"));
    cboNumVal->setMinimumWidth(90);
    val->setBuddy(cboNumVal);
    arriba->addWidget(val);
    arriba->addWidget(cboNumVal);
    l->addLayout(arriba);
}

void PaginaDiagnostico::opcionesEnRecuadros()
{
    auto* l = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    auto opcion = [](QWidget* marco, QLayout* lo, QRadioButton*& o, const char* nombre, const char* texto) {
        o = new QRadioButton(QString::fromUtf8(texto), marco);
        o->setObjectName(QLatin1String(nombre));
        lo->addWidget(o);
    };
    auto* tipo = new QGroupBox(QStringLiteral("Tipo de incidencias"), this);
    auto* lt = new QVBoxLayout(tipo);
    opcion(tipo, lt, optGenerales, "optGenerales", "Generales");
    opcion(tipo, lt, optRecintos, "optRecintos", "Por recintos");
    auto* clase = new QGroupBox(QStringLiteral("Incidencias a mostrar"), this);
    auto* lc = new QGridLayout(clase);
    auto* lc1 = new QVBoxLayout;
    auto* lc2 = new QVBoxLayout;
    lc->addLayout(lc1, 0, 0);
    lc->addLayout(lc2, 0, 1);
    opcion(clase, lc1, optTodas, "optTodas", "Todas");
    opcion(clase, lc1, optTratadas, "optTratadas", "Ya tratadas");
    opcion(clase, lc1, optNoTratadas, "optNoTratadas", "No tratadas");
    opcion(clase, lc2, optEfectoPago, "optEfectoPago", "Sólo con efecto sobre pago");
    opcion(clase, lc2, optSinEfectoPago, "optSinEfectoPago", "Sin efecto sobre pago");
    lc2->addStretch(1);
    auto* validacion = new QGroupBox(QStringLiteral("Ult. Validac. del diagnóstico"), this);
    auto* lv = new QVBoxLayout(validacion);
    cboNumVal = new QComboBox(validacion);
    cboNumVal->setObjectName(QStringLiteral("cboNumVal"));
    cboNumVal->setMinimumWidth(90);
    lv->addWidget(cboNumVal);
    lv->addStretch(1);
    auto* grupoTipo = new QButtonGroup(this);
    grupoTipo->addButton(optGenerales);
    grupoTipo->addButton(optRecintos);
    // One group spans both columns of filters, so choosing one clears the other four.
    auto* grupoClase = new QButtonGroup(this);
    for (QRadioButton* o : {optTodas, optTratadas, optNoTratadas, optEfectoPago, optSinEfectoPago})
        grupoClase->addButton(o);
    arriba->addWidget(tipo);
    arriba->addWidget(clase);
    arriba->addWidget(validacion);
    arriba->addStretch(1);
    l->addLayout(arriba);
}

void PaginaDiagnostico::rejillas()
{
    jgrRecintos = new DataGrid(this);
    jgrRecintos->setObjectName(QStringLiteral("jgrRecintos"));
    jgrRecintos->setPrompter(&prompter_);
    jgrRecintos->setGroupBoxVisible(false);
    QList<GridColumn> cr;
    for (const ColumnaRecinto& c : ColumnasRecintos()) {
        // The consultation shows every enclosure value under its own caption.
        const bool ficha = forma_ == Forma::Ficha;
        GridColumn g(QLatin1String(c.clave), QLatin1String(ficha ? c.clave : c.columna), ficha ? 1000 : 1300,
                     Qt::AlignRight | Qt::AlignVCenter);
        if (ficha) g.visible = c.visible;
        cr << g;
    }
    jgrRecintos->setColumns(cr);
    jgrDiagnosticoRecintos = new DataGrid(this);
    jgrDiagnosticoRecintos->setObjectName(QStringLiteral("jgrDiagnosticoRecintos"));
    jgrDiagnosticoRecintos->setPrompter(&prompter_);
    jgrDiagnosticoRecintos->setGroupBoxVisible(false);
    jgrDiagnosticoRecintos->setColumns(forma_ == Forma::Ficha ? columnasFicha() : columnasConsulta());
    for (DataGrid* g : {jgrRecintos, jgrDiagnosticoRecintos})
        g->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* partes = new QSplitter(Qt::Vertical, this);
    partes->addWidget(jgrRecintos);
    partes->addWidget(jgrDiagnosticoRecintos);
    partes->setStretchFactor(0, 1);
    partes->setStretchFactor(1, 3);
    // The cast relies on both option methods giving the page a QVBoxLayout; another kind of layout
    // there would break it.
    static_cast<QVBoxLayout*>(layout())->addWidget(partes, 1);
}

// The distance between two ways of counting columns: diagnostico_ holds the whole list, while the
// grid begins at this index. Going from the first to the second means subtracting it.
int PaginaDiagnostico::primeraColumna() const { return forma_ == Forma::Ficha ? 0 : kPrimeraColumnaConsulta; }

void PaginaDiagnostico::negritas()
{
    // The chosen option of each group shows in bold.
    for (QRadioButton* o :
         {optRecintos, optGenerales, optTodas, optTratadas, optNoTratadas, optEfectoPago, optSinEfectoPago}) {
        QFont f = o->font();
        f.setBold(o->isChecked());
        o->setFont(f);
    }
}

void PaginaDiagnostico::reacciona()
{
    if (reacciones_) return;
    negritas();
    jgrRecintos->setVisible(optRecintos->isChecked());
    // sender() is the button that signalled, as this runs inside its toggled signal. Only a change
    // to enclosures loads them again; a new filter keeps those rows and renews the incidences.
    if (sender() == optRecintos) CargaRecintos();
    CargaDiagnostico();
}

void PaginaDiagnostico::Restablece(bool conservaGenerales)
{
    // Several controls change here, and with the flag raised none of them starts a query. The work
    // that reacciona() then skips, bold type and visibility, is done by hand below, followed by a
    // single load.
    reacciones_ = true;
    optTodas->setChecked(true);
    // General incidences stay chosen only when the caller asks for it and they were chosen before.
    if (!conservaGenerales || !optGenerales->isChecked()) optRecintos->setChecked(true);
    if (cboNumVal->count() > 0) cboNumVal->setCurrentIndex(0);
    reacciones_ = false;
    negritas();
    jgrRecintos->setVisible(optRecintos->isChecked());
    CargaRecintos();
    CargaDiagnostico();
}

void PaginaDiagnostico::CargaRecintos()
{
    if (reacciones_ || !optRecintos->isChecked()) return;
    PeticionDiagnostico p;
    solicitante_(p);
    Funciones::RowArray filas;
    int n = 0;
    // On failure recintos_ and the grid both keep the previous rows, so they still match.
    if (Error e = Incidencias::CargaRecintos(datos_, p.cifNif, filas, n)) {
        prompter_.reportError(e.at(ventana_, QStringLiteral("CargaRecintos")));
        return;
    }
    // The copy is taken before the form's code is replaced by its name: the grid may show "CAS"
    // while RecintoDeFila() still gets the 3.
    recintos_ = filas;
    // The enclosure values are read from the rows as loaded.
    if (forma_ == Forma::Consulta && !filas.isEmpty())
        for (QVariant& v : filas[0]) v = nombreImpreso(v);
    // Moving to row 0 would run CargaDiagnostico() through currentRowChanged. The flag holds that
    // back, and the callers run it once afterwards.
    reacciones_ = true;
    jgrRecintos->setRows(filas, n);
    // The grid is new: no row is current.
    if (n > 0) jgrRecintos->setCurrentRow(0);
    reacciones_ = false;
}

void PaginaDiagnostico::CargaDiagnostico()
{
    if (reacciones_) return;
    PeticionDiagnostico p;
    // The requester goes first; the validation, mode and filter set below replace whatever it put
    // in those fields.
    solicitante_(p);
    // The validation, mode and filter the options ask for ("Todas", the first entry, is any validation).
    p.validacion = cboNumVal->currentIndex() <= 0 ? QString() : cboNumVal->currentText();
    p.modo = optGenerales->isChecked() ? ModoDiagnostico::Generales : ModoDiagnostico::Recintos;
    p.filtro = optTratadas->isChecked()        ? FiltroDiagnostico::Tratadas
               : optNoTratadas->isChecked()    ? FiltroDiagnostico::NoTratadas
               : optEfectoPago->isChecked()    ? FiltroDiagnostico::EfectoPago
               : optSinEfectoPago->isChecked() ? FiltroDiagnostico::SinEfectoPago
                                               : FiltroDiagnostico::Todas;
    Funciones::RowArray filas;
    int n = 0;
    // Enclosure mode needs a current row for its query. Without one, n stays 0 and a full set of
    // empty columns stands in for the result, so the steps below work as usual.
    if (p.modo == ModoDiagnostico::Recintos && jgrRecintos->currentRow() < 0) {
        // No enclosure chosen: nothing to list.
        for (int c = 0; c < kNumColumnasDiagnostico; ++c) filas << QVariantList();
    } else {
        if (p.modo == ModoDiagnostico::Recintos) p.recinto = RecintoDeFila(recintos_, jgrRecintos->currentRow());
        // A failed query leaves diagnostico_, filas_ and the grid as they were, still in step with
        // each other.
        if (Error e = Incidencias::CargaDiagnostico(datos_, p, filas, n)) {
            prompter_.reportError(e.at(ventana_, QStringLiteral("CargaDiagnostico")));
            return;
        }
    }
    // The whole list is stored before its leading columns are cut off for the grid, so the
    // kColDiag indexes stay valid in diagnostico_.
    diagnostico_ = filas;
    filas_ = n;
    // The columns from ID_PROV on are hidden when empty in every row.
    const QList<bool> visibles = ColumnasConValor(filas, n);
    const int primera = primeraColumna();
    // The sheet erases nothing here; the consultation drops its leading columns, and the minimum
    // keeps the erase inside a shorter result.
    filas.erase(filas.begin(), filas.begin() + std::min<qsizetype>(primera, filas.size()));
    jgrDiagnosticoRecintos->setRows(filas, n);
    // visibles counts in the whole list and the grid from primera on: with two columns cut off,
    // column 7 of the list is column 5 of the grid. Both states are set on each load, so a column
    // hidden earlier comes back once it has a value.
    for (int c = kColDiagIdProv; c < visibles.size(); ++c)
        jgrDiagnosticoRecintos->view()->setColumnHidden(c - primera, !visibles[c]);
}

// columna counts in the whole list and must not be below primeraColumna(), and fila must be a
// loaded row; neither is checked. The stored data and the grid are written together, so filaDe()
// searches the same values the user sees.
void PaginaDiagnostico::ponValor(int fila, int columna, const QVariant& valor)
{
    diagnostico_[columna][fila] = valor;
    jgrDiagnosticoRecintos->model()->setValue(fila, columna - primeraColumna(), valor);
}

int PaginaDiagnostico::filaDe(const QVariant& numVal, const QVariant& numDia) const
{
    // Both numbers must match. They are compared as integers, so the text "12" equals the number
    // 12. The first match wins; no match, or no rows at all, gives -1.
    for (int r = 0; r < filas_; ++r)
        if (diagnostico_[kColDiagNumVal][r].toLongLong() == numVal.toLongLong() &&
            diagnostico_[kColDiagNumero][r].toLongLong() == numDia.toLongLong())
            return r;
    return -1;
}
