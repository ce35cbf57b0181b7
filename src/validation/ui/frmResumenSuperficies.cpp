/*
 * Builds and fills the window with the findings and single-payment summary of one application. The
 * constructor lays out both pages empty; Carga then runs the validation through
 * CargaResumenSuperficies and spreads the returned content over the grids and amount boxes. Row
 * styles travel beside the rows as lists of names, which a delegate looks up while painting. The
 * caller sets the Let properties before Carga, and Imprimir reuses them to build the report of the
 * page in view.
 */
#include "validation/ui/frmResumenSuperficies.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/report/report_sink.h"
#include "shell/text/interaction.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/window_prompter.h"
#include "shell/ui/window_report_sink.h"
#include "shell/ui/texto_completo.h"
#include "validation/resumen_superficies_vista.h"
#include "validation/rpterroressuperficie.h"
#include "validation/rptresumenimportessuprpu.h"

namespace {

const Toolbar::Herramienta kHerramientasResumenSup[] = {
    {"ID_Salir", "&Salir", "Atrás", QStyle::SP_DialogCloseButton},
    {"ID_Imprimir", "&Imprimir", "", QStyle::SP_FileDialogDetailedView},
    {"ID_Calculadora", "&Calculadora", "", QStyle::SP_ComputerIcon},
};

// Colours and weight of the named row styles.
struct EstiloFilaSup {
    // An invalid colour means that the row keeps the background it already has.
    QColor fondo;
    bool negrita;
};
// The table is built on the first call and shared by later ones. A name it lacks gets the look of
// "Normal", no background and no bold, so a new style has to be added here to be seen.
EstiloFilaSup estiloFilaSup(const QString& nombre)
{
    static const QHash<QString, EstiloFilaSup> estilos = {
        {QStringLiteral("Normal"), {QColor(), false}},
        {QStringLiteral("Normales"), {QColor(226, 242, 226), false}},
        {QStringLiteral("Retirada"), {QColor(252, 244, 214), false}},
        {QStringLiteral("Total"), {QColor(228, 228, 228), true}},
        {QStringLiteral("Total Normales"), {QColor(196, 226, 196), true}},
        {QStringLiteral("Total Retirada"), {QColor(242, 224, 160), true}},
    };
    return estilos.value(nombre, {QColor(), false});
}

// Paints each data row of a grid with its named style.
class DelegadoEstilosSup : public QStyledItemDelegate {
public:
    // Holds a pointer to the form's list of styles, so that a later Carga can replace the contents
    // without a new delegate. The grid is the parent because a Qt view does not take ownership of
    // its delegate.
    DelegadoEstilosSup(DataGrid* grid, const QStringList* estilos)
        : QStyledItemDelegate(grid), grid_(grid), estilos_(estilos)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the option from the model, so it has to come first; otherwise it
        // could overwrite the style set below.
        QStyledItemDelegate::initStyleOption(option, index);
        // The style is looked up by data row and not by the row on screen. A negative row, or one
        // beyond the end of the list, keeps the default look: with 5 styles, rows 0 to 4 are
        // styled.
        const int fila = grid_->model()->dataRow(index);
        if (fila < 0 || fila >= estilos_->size()) return;
        const EstiloFilaSup e = estiloFilaSup(estilos_->at(fila));
        if (e.fondo.isValid()) option->backgroundBrush = e.fondo;
        // Set in both directions, so a style without bold also clears a bold font that came from
        // the base option.
        option->font.setBold(e.negrita);
    }

private:
    DataGrid* grid_;
    const QStringList* estilos_;
};

// The object name identifies the grid within the window. The grid is created as a child of its
// page, which destroys it.
DataGrid* rejillaSup(QWidget* padre, const char* nombre, const QList<GridColumn>& columnas)
{
    auto* g = new DataGrid(padre);
    g->setObjectName(QLatin1String(nombre));
    g->setColumns(columnas);
    g->setGroupBoxVisible(false);
    return g;
}

// Numbers are aligned to the right and other values to the left. A column passed with visible as
// false remains defined in the grid but is not shown.
GridColumn columnaSup(const char* clave, const QString& titulo, int ancho, bool numero = false,
                      const QString& formato = {}, bool visible = true)
{
    GridColumn c(QLatin1String(clave), titulo, ancho, (numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                 formato);
    c.visible = visible;
    return c;
}

void cargaRejillaSup(DataGrid* g, const Validacion::FilasResumen& f) { g->setRows(f.campos, f.filas); }

}  // namespace

frmResumenSuperficies::frmResumenSuperficies(cClaseDatosADO& datos, Prompter* prompter, ReportSink* informes,
                                             QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    // A prompter given by the caller is borrowed; otherwise prompterPropio_ holds the window's
    // own. The report sink below follows the same rule, so both pointers can be used without a
    // test later on.
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, prompterPropio_);
    if (!informes) informesPropios_ = std::make_unique<WindowReportSink>(this);
    informes_ = informes ? informes : informesPropios_.get();
    setObjectName(QStringLiteral("frmResumenSuperficies"));
    setWindowTitle(QStringLiteral("Resumen de la declaración de superficies"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* raiz = new QVBoxLayout(this);
    herramientas = Toolbar::crea(this, kHerramientasResumenSup, [this](const QString& id) { pulsaHerramienta(id); });
    tlbResumenSuperficies = Toolbar::creaBarra(this, QStringLiteral("tlbResumenSuperficies"), {},
                                               {.estilo = Qt::ToolButtonTextUnderIcon, .lado = 0});
    Toolbar::agrupa(tlbResumenSuperficies, herramientas, {{"ID_Salir"}, {"ID_Imprimir"}, {"ID_Calculadora"}}, false);
    // As the layout's menu bar, the tool bar sits at the top edge, outside the margins that the
    // other widgets keep.
    raiz->setMenuBar(tlbResumenSuperficies);

    QFont negrita = font();
    negrita.setBold(true);
    lblSolicitante = new QLabel(QStringLiteral(" Solicitante: "), this);
    lblSolicitante->setObjectName(QStringLiteral("lblSolicitante"));
    lblSolicitante->setFont(negrita);
    lblSolicitante->setFrameShape(QFrame::Panel);
    lblSolicitante->setFrameShadow(QFrame::Sunken);
    raiz->addWidget(lblSolicitante);

    vstResumenSuperficies = new QTabWidget(this);
    vstResumenSuperficies->setObjectName(QStringLiteral("vstResumenSuperficies"));

    auto* errores = new QWidget;
    auto* le = new QVBoxLayout(errores);
    lblErrores = new QLabel(errores);
    lblErrores->setObjectName(QStringLiteral("lblErrores"));
    lblErrores->setWordWrap(true);
    le->addWidget(lblErrores);
    dbgErrores = rejillaSup(errores, "dbgErrores",
                            {columnaSup("Criterio", QStringLiteral("Criterio"), 700, true),
                             columnaSup("Descripcion", QStringLiteral("Descripción"), 5200),
                             columnaSup("Provincia", QStringLiteral("Provincia"), 800),
                             columnaSup("Municipio", QStringLiteral("Municipio"), 850),
                             columnaSup("Poligono", QStringLiteral("Polígono"), 800, true),
                             columnaSup("Parcela", QStringLiteral("Parcela"), 750, true),
                             columnaSup("Recinto", QStringLiteral("Recinto"), 750, true),
                             columnaSup("Impreso", QStringLiteral("Impreso"), 750, true),
                             columnaSup("NumPar", QStringLiteral("Nº Par"), 700, true),
                             columnaSup("Orden", QStringLiteral("Orden"), 600, false, {}, false)});
    // A finding's description can be long: the grid leaves no empty space and its tooltip shows it whole.
    dbgErrores->model()->column(dbgErrores->columnIndex(QStringLiteral("Descripcion"))).textTip = true;
    dbgErrores->setLastColumnFills(true);
    le->addWidget(dbgErrores, 1);
    // The column is found by its key, so reordering the columns above does not make the full-text
    // box show another field.
    le->addWidget(
        new TextoCompleto(dbgErrores->view(), dbgErrores->columnIndex(QStringLiteral("Descripcion")), errores));
    vstResumenSuperficies->addTab(errores, QStringLiteral("&Errores"));

    auto* pagoUnico = new QWidget;
    auto* lp = new QGridLayout(pagoUnico);
    // Captures the page and the bold font by reference, which is fine because the helper is used
    // only while the constructor runs.
    const auto titulo = [&](const QString& texto) {
        auto* l = new QLabel(texto, pagoUnico);
        l->setFont(negrita);
        return l;
    };
    lp->addWidget(titulo(QStringLiteral("  SUPERFICE SOLICITADA PARA PAGO ÚNICO")), 0, 0);
    dbgImporteRPU = rejillaSup(
        pagoUnico, "dbgImporteRPU",
        {columnaSup("Tipo", QStringLiteral("Tipo"), 500, true, {}, false), columnaSup("SR", QStringLiteral("S/R"), 450),
         columnaSup("Total", QString(), 500, false, {}, false), columnaSup("Cultivo", QStringLiteral("Cultivo"), 2000),
         columnaSup("Municipio", QStringLiteral("Municipio"), 2400),
         columnaSup("Superficie", QStringLiteral("Superficie"), 1100, true, QStringLiteral("###,##0.00"))});
    lp->addWidget(dbgImporteRPU, 1, 0);
    lp->addWidget(titulo(QStringLiteral("  DERECHOS UTILIZADOS")), 0, 1);
    dbgDerechosUsados = rejillaSup(
        pagoUnico, "dbgDerechosUsados",
        {columnaSup("Derecho", QStringLiteral("Derecho"), 1600),
         columnaSup("CodTipo", QStringLiteral("CodTipo"), 600, true, {}, false),
         columnaSup("Tipo", QStringLiteral("Tipo"), 1500),
         columnaSup("Superficie", QStringLiteral("Superficie"), 1100, true, QStringLiteral("#,##0.00")),
         columnaSup("Importe", QStringLiteral("Importe"), 1100, true, QStringLiteral("#,##0.00")),
         columnaSup("Justifica", QStringLiteral("Justifica"), 900, true, QStringLiteral("#,##0.00"), false),
         columnaSup("Usado", QStringLiteral("Usado"), 700), columnaSup("Cobra", QStringLiteral("Cobra %"), 900, true)});
    lp->addWidget(dbgDerechosUsados, 1, 1);
    // The delegates receive the addresses of the form's two style lists, still empty here; Carga
    // fills them later. Each grid needs the list that goes with its own rows, as the match is by
    // position.
    dbgImporteRPU->view()->setItemDelegate(new DelegadoEstilosSup(dbgImporteRPU, &estilosImporteRPU));
    dbgDerechosUsados->view()->setItemDelegate(new DelegadoEstilosSup(dbgDerechosUsados, &estilosDerechosUsados));

    auto* marco = new QGroupBox(QStringLiteral(" Importes en Euros "), pagoUnico);
    auto* lm = new QGridLayout(marco);
    // Makes a read-only amount box and stores it through the reference to the member pointer. The
    // label goes in the given column and the box in the next: Total, at row 1 and column 2, has
    // its label in column 2 and its box in column 3.
    const auto importe = [&](QLineEdit*& e, const char* nombre, const QString& ayuda, const QString& etiqueta, int fila,
                             int columna) {
        e = new QLineEdit(marco);
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setToolTip(ayuda);
        e->setMaximumWidth(130);
        lm->addWidget(new QLabel(etiqueta, marco), fila, columna);
        lm->addWidget(e, fila, columna + 1);
    };
    importe(txtDe3ImpRpuRet, "txtDe3ImpRpuRet", QStringLiteral(" Retirada:"), QStringLiteral("Retirada:"), 0, 0);
    importe(txtDe3ImpRpuNor, "txtDe3ImpRpuNor", QStringLiteral(" Normales:"), QStringLiteral("Normales:"), 1, 0);
    importe(txtDe3ImpRpuEsp, "txtDe3ImpRpuEsp", QStringLiteral("Especiales:"), QStringLiteral("Especiales:"), 0, 2);
    importe(txtDe3ImpRpu, "txtDe3ImpRpu", QStringLiteral("Total:"), QStringLiteral("Total:"), 1, 2);
    importe(txtDe3ImpProv, "txtDe3ImpProv", QString(), QStringLiteral("Importes provisionales 2012:"), 2, 0);
    // The label and box pairs occupy columns 0 to 3. Column 4 is empty and takes the spare width,
    // which keeps the boxes next to their labels.
    lm->setColumnStretch(4, 1);
    lp->addWidget(marco, 2, 0);
    lblImportesRPU = new QLabel(pagoUnico);
    lblImportesRPU->setObjectName(QStringLiteral("lblImportesRPU"));
    lblImportesRPU->setWordWrap(true);
    lblImportesRPU->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lp->addWidget(lblImportesRPU, 2, 1);
    // The two halves share the width 6 to 7, leaving slightly more for the entitlements grid and
    // the explanatory text under it.
    lp->setColumnStretch(0, 6);
    lp->setColumnStretch(1, 7);
    lp->setRowStretch(1, 1);
    vstResumenSuperficies->addTab(pagoUnico, QStringLiteral("&Pago Único"));
    raiz->addWidget(vstResumenSuperficies, 1);

    lblMensajes = new QLabel(this);
    lblMensajes->setObjectName(QStringLiteral("lblMensajes"));
    lblMensajes->setFrameShape(QFrame::Panel);
    lblMensajes->setFrameShadow(QFrame::Sunken);
    raiz->addWidget(lblMensajes);
    resize(1040, 640);
}

frmResumenSuperficies::~frmResumenSuperficies() = default;

// Needs the Let properties, SetoSIGPAC and progreso set beforehand. Each call runs the validation
// again and replaces what the window shows.
void frmResumenSuperficies::Carga()
{
    CursorEspera espera;
    Funciones::InicializaFormulario(this);
    lblErrores->setText(Validacion::kTextoErroresSuperficie);
    // Strips the carriage returns so that the label breaks its lines on the line feeds alone.
    lblImportesRPU->setText(QString(Validacion::kTextoImportesRPU).remove(QLatin1Char('\r')));
    lblSolicitante->setText(QStringLiteral(" Solicitante: ") + LetCifNif + QLatin1Char(' ') + LetNombreSolicitante +
                            QStringLiteral(" Solicitud: ") + QString::number(LetSolicitud));
    Validacion::ContenidoResumenSup c;
    // The error is held and not acted on yet. Whatever content came back in c is shown first, so a
    // failed load still leaves the window filled with that much.
    const Error e =
        Validacion::CargaResumenSuperficies(datos_, *prompter_, progreso, SetoSIGPAC, LetCifNif, LetSolicitud, c);
    // The styles go in before the rows, because the delegate reads these lists when the grid
    // paints. Style i belongs to row i, so a list and its rows have to come from the same load.
    estilosImporteRPU = c.importeRPU.estilos;
    estilosDerechosUsados = c.derechosUsados.estilos;
    cargaRejillaSup(dbgErrores, c.errores);
    cargaRejillaSup(dbgImporteRPU, c.importeRPU);
    cargaRejillaSup(dbgDerechosUsados, c.derechosUsados);
    txtDe3ImpRpuRet->setText(c.retirada);
    txtDe3ImpRpuNor->setText(c.normales);
    txtDe3ImpRpuEsp->setText(c.especiales);
    txtDe3ImpRpu->setText(c.total);
    txtDe3ImpProv->setText(c.provisional);
    // Page 0 holds the findings. Selecting it also decides that Imprimir starts out with the error
    // listing.
    vstResumenSuperficies->setCurrentIndex(0);
    // The wait cursor is removed by hand before the error is reported; left to the end of the
    // method, it would still be in place while the message is up.
    espera.quita();
    // Works on a copy because e is const, and adds the window's name and the step to the error
    // before showing it.
    if (e) prompter_->reportError(Error(e).at(objectName(), QStringLiteral("Load")));
}

// Compares the id with those in kHerramientasResumenSup; an id it does not know is ignored.
void frmResumenSuperficies::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Salir"))
        reject();
    else if (id == QLatin1String("ID_Imprimir"))
        Imprimir();
    else if (id == QLatin1String("ID_Calculadora"))
        Funciones::AbreCalculadora(*prompter_);
}

// Each report receives the data object and the applicant's details, not the rows on screen. The
// page index picks between them, so moving or inserting a tab means changing the test on 0 as
// well.
void frmResumenSuperficies::Imprimir()
{
    if (vstResumenSuperficies->currentIndex() == 0) {
        rptErroresSuperficie r(datos_);
        r.LetCifNif = LetCifNif;
        r.LetNombreSolicitante = LetNombreSolicitante;
        r.LetSolicitud = LetSolicitud;
        // Restricts the listing to findings of type S, the type that the area checks write.
        r.LetTipo = QStringLiteral("S");
        informes_->preview(r, QStringLiteral("Listado de errores de la declaración de superficies"));
    } else {
        rptResumenImportesSupRPU r(datos_);
        r.LetCifNif = LetCifNif;
        r.LetNombreSolicitante = LetNombreSolicitante;
        r.LetSolicitud = LetSolicitud;
        informes_->preview(r, QStringLiteral("Resumen de importes justificados en Derechos de Pago Único"));
    }
}

// Overrides the dialog's slot so that the exit tool, Escape and the close button save the window's
// position before it closes.
void frmResumenSuperficies::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
