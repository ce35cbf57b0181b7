/*
 * Shows the lines of an office-wide check in a read-only two-column grid and prints the matching
 * report. The common window works through two functions supplied by its twins: one turns the
 * check's rows into lines, the other builds a report from the same rows. SetParcela stores the
 * rows, makes the lines and lends them to the grid model by pointer. Printing goes back to the
 * stored rows, not to the lines, and closing the window empties those rows.
 */
#include "validation/ui/frmErrorGlobal.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/report/report.h"
#include "shell/report/report_sink.h"
#include "shell/text/product.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/window_report_sink.h"
#include "shell/ui/texto_completo.h"
#include "validation/rpterrores_globales.h"

// The grid reads its rows straight from the window's lines; a line with a code is a header line and takes the
// style "Cabecera" in every column.
class ModeloErroresGlobales : public QAbstractTableModel {
public:
    explicit ModeloErroresGlobales(QObject* parent) : QAbstractTableModel(parent) {}

    // Keeps the pointer, not a copy, so the list has to stay in place while the grid uses it. The
    // window passes the same address each time; the model reset is what makes the view read the
    // new contents.
    void setLineas(const QList<Validacion::LineaErrores>* lineas)
    {
        beginResetModel();
        lineas_ = lineas;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A valid parent gets no rows, as a flat table requires of a Qt model. Before the first
        // setLineas the pointer is null and the grid is simply empty.
        return parent.isValid() || !lineas_ ? 0 : int(lineas_->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!lineas_ || !index.isValid() || index.row() >= lineas_->size()) return {};
        const Validacion::LineaErrores& l = (*lineas_)[index.row()];
        // The code alone decides the style: a line with an empty code is a detail line and keeps
        // the view's default font and background.
        const bool cabecera = !l.codigo.isEmpty();
        switch (role) {
        case Qt::DisplayRole: return index.column() == 0 ? l.codigo : l.texto;
        case Qt::FontRole:
            if (cabecera) {
                QFont f = QApplication::font();
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::BackgroundRole: return cabecera ? QVariant(QBrush(QColor(255, 255, 192))) : QVariant();
        default: return {};
        }
    }

private:
    const QList<Validacion::LineaErrores>* lineas_ = nullptr;
};

namespace {

const Toolbar::Herramienta kHerramientasErrores[] = {
    {"ID_Imprimir", "Imprimir", "", QStyle::SP_FileDialogDetailedView},
    {"ID_Salir", "Salir", "", QStyle::SP_DialogCloseButton},
};

QString avisoDatosErrores()
{
    // The cut-off date is the last day of the year before the campaign: with kCampana at 2013 the
    // text reads 31/12/2012.
    return QStringLiteral("Recuerde que los datos con los que se harán los controles administrativos previos") +
           QLatin1Char(' ') + QStringLiteral("a la resolución de los expedientes serán los vigentes a 31/12/") +
           QString::number(Product::kCampana - 1) + QStringLiteral(", por lo que los mensajes ") +
           QStringLiteral("que siguen son solamente orientativos.");
}

}  // namespace

frmErrorGlobal::frmErrorGlobal(const QString& nombre, const QString& titulo, const QString& barra, Lineas lineas,
                               Informe informe, ReportSink* informes, QWidget* parent)
    : QDialog(parent), hazLineas_(std::move(lineas)), hazInforme_(std::move(informe))
{
    // A sink given by the caller is borrowed and has to outlive the window; without one the window
    // makes and owns its own. Either way informes_ points at the sink to use.
    if (!informes) informesPropios_ = std::make_unique<WindowReportSink>(this);
    informes_ = informes ? informes : informesPropios_.get();
    setObjectName(nombre);
    setWindowTitle(titulo);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(1000, 560);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The actions are made first and kept by id, because anadeTabla below places them on the bar
    // from that map. Their handler passes the id on to pulsaHerramienta.
    herramientas_ = Toolbar::crea(this, kHerramientasErrores, [this](const QString& id) { pulsaHerramienta(id); },
                                  {.salirEstandar = true});
    tlbError = Toolbar::creaBarra(this, barra, {}, {.estilo = Qt::ToolButtonTextBesideIcon});
    Toolbar::anadeTabla(tlbError, herramientas_, kHerramientasErrores);
    layout->addWidget(tlbError);

    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(8, 6, 8, 8);
    lblErrores = new QLabel(this);
    lblErrores->setObjectName(QStringLiteral("lblErrores"));
    lblErrores->setWordWrap(true);
    cuerpo->addWidget(lblErrores);
    dbgErrores = new QTableView(this);
    dbgErrores->setObjectName(QStringLiteral("dbgErrores"));
    modelo_ = new ModeloErroresGlobales(dbgErrores);
    dbgErrores->setModel(modelo_);
    dbgErrores->horizontalHeader()->hide();
    dbgErrores->verticalHeader()->hide();
    dbgErrores->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgErrores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgErrores->setWordWrap(false);
    dbgErrores->setColumnWidth(0, 60);
    dbgErrores->horizontalHeader()->setStretchLastSection(true);
    dbgErrores->verticalHeader()->setDefaultSectionSize(dbgErrores->fontMetrics().height() + 6);
    cuerpo->addWidget(dbgErrores, 1);
    cuerpo->addWidget(new TextoCompleto(dbgErrores, 1, this));
    layout->addLayout(cuerpo, 1);

    Funciones::InicializaFormulario(this);
    lblErrores->setText(avisoDatosErrores());
}

frmErrorGlobal::~frmErrorGlobal() = default;

// Keeps a copy of the rows for a later print, since hazInforme_ takes the rows and not the lines.
// The model is reset before the text column is measured, so the width comes from the new lines.
void frmErrorGlobal::SetParcela(const Validacion::ResultadoErrores& resultado)
{
    resultado_ = resultado;
    lineas_ = hazLineas_(resultado_);
    modelo_->setLineas(&lineas_);
    // The text column is as wide as its longest line, so that the fixed layout of the lines can be read across.
    dbgErrores->resizeColumnToContents(1);
}

void frmErrorGlobal::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Imprimir")) {
        // A failed step does not stop the next one.
        std::unique_ptr<Report> informe = hazInforme_(resultado_);
        // An empty pointer from the builder means there is nothing to preview. The report belongs
        // to this block and is destroyed when it ends.
        if (informe) informes_->preview(*informe, windowTitle());
    }
}

// The exit tool, the Escape key and the window's close button all arrive here, so the position is
// saved on each of these ways out. The stored rows are released too; SetParcela has to supply them
// again before the window is reused.
void frmErrorGlobal::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    resultado_.clear();
    QDialog::reject();
}

// Pairs the line builder of check 204 with its report; both read the same rows, so the grid and
// the paper show one result.
frmError204::frmError204(ReportSink* informes, QWidget* parent)
    : frmErrorGlobal(
          QStringLiteral("frmError204"), QStringLiteral("Error 204"), QStringLiteral("tlbError204"),
          [](const Validacion::ResultadoErrores& r) { return Validacion::LineasError204(r); },
          [](const Validacion::ResultadoErrores& r) {
              // A new report is built and filled for each print, then handed over as its base
              // type, which is what the common window previews.
              auto rpt = std::make_unique<rptError204>();
              rpt->SetError204(r);
              return std::unique_ptr<Report>(std::move(rpt));
          },
          informes, parent)
{
}

// Uses the line builder shared with frmError313; the flag true selects the 310 form of the lines.
frmError310::frmError310(ReportSink* informes, QWidget* parent)
    : frmErrorGlobal(
          QStringLiteral("frmError310"), QStringLiteral("Error 310"), QStringLiteral("tlbError310"),
          [](const Validacion::ResultadoErrores& r) { return Validacion::LineasError310(r, true); },
          [](const Validacion::ResultadoErrores& r) {
              auto rpt = std::make_unique<rptError310>();
              rpt->SetError310(r);
              return std::unique_ptr<Report>(std::move(rpt));
          },
          informes, parent)
{
}

// Takes its lines from LineasError310 as well, with the flag false, but prints through its own
// report. A change to that builder therefore affects both windows.
frmError313::frmError313(ReportSink* informes, QWidget* parent)
    : frmErrorGlobal(
          QStringLiteral("frmError313"), QStringLiteral("Error 313"), QStringLiteral("tlbError313"),
          [](const Validacion::ResultadoErrores& r) { return Validacion::LineasError310(r, false); },
          [](const Validacion::ResultadoErrores& r) {
              auto rpt = std::make_unique<rptError313>();
              rpt->SetError313(r);
              return std::unique_ptr<Report>(std::move(rpt));
          },
          informes, parent)
{
}
