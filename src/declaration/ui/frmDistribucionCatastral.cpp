/*
 * Builds and fills the dialog that lists the crop lines declared on one cadastral enclosure, with
 * the area still free. The caller sets the Let and let fields first and then calls Carga, which
 * writes the headings, runs the query into filas_, works out the free areas and hands the rows to
 * the grid. Carga also fills propias_, which the grid's delegate reads back through the window to
 * pick each row's background. The exit button, the tool bar's exit action and Qt's own closing of
 * a dialog all end in reject, where the window position is saved.
 */
#include "declaration/ui/frmDistribucionCatastral.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

#include "declaration/calculadoras_superficie.h"
#include "declaration/submedidas_anyo.h"
#include "declaration/ui/dialogos_parcela.h"
#include "shell/text/interaction.h"
#include "shell/ui/cargas.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/window_prompter.h"

using namespace Declaracion;

namespace {

// The rows of the current applicant ("Propios") and of the others ("Otros") in their own colours.
class EstiloDistribucion : public QStyledItemDelegate {
public:
    EstiloDistribucion(frmDistribucionCatastral* ventana, DataGrid* grid)
        : QStyledItemDelegate(grid), ventana_(ventana), grid_(grid)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The view's index is translated to a position in the loaded data, because propias_
        // follows the data and not what the view shows. A negative position, or one past the end
        // of propias_ (as before the first load, when the list is empty), keeps the default style.
        const int fila = grid_->model()->dataRow(index);
        if (fila < 0 || fila >= ventana_->propias().size()) return;
        option->backgroundBrush = ventana_->propias().at(fila) ? QColor(0xE3, 0xF0, 0xDC) : QColor(0xFB, 0xF3, 0xDD);
    }

private:
    frmDistribucionCatastral* ventana_;
    DataGrid* grid_;
};

QList<GridColumn> columnasDistribucion()
{
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> c = {
        {QStringLiteral("CIF/NIF"), QStringLiteral("CIF/NIF"), 1200},
        {QStringLiteral("Solicitante"), QStringLiteral("Solicitante"), 3000},
        {QStringLiteral("Solicitud"), QStringLiteral("Solicitud"), 900, derecha},
        {QStringLiteral("Impreso"), QStringLiteral("Impreso"), 800},
        {QStringLiteral("Nº Parcela Ag"), QStringLiteral("Nº Parcela Ag"), 1100, derecha},
        {QStringLiteral("Cultivo"), QStringLiteral("Cultivo"), 2200},
        {QStringLiteral("Variedad"), QStringLiteral("Variedad"), 1600},
        {QStringLiteral("Superficie sembrada"), QStringLiteral("Superficie sembrada"), 1500, derecha,
         QStringLiteral("##,##0.00")},
        {QStringLiteral("S/R"), QStringLiteral("S/R"), 900},
        {QStringLiteral("Amb1"), QStringLiteral("Amb1"), 700},
        {QStringLiteral("Amb2"), QStringLiteral("Amb2"), 700},
        {QStringLiteral("Invisible"), QStringLiteral("Invisible"), 600},
    };
    // This hides the "Invisible" column by position, so that column has to stay last in the list
    // above.
    c.last().visible = false;
    return c;
}

}  // namespace

frmDistribucionCatastral::frmDistribucionCatastral(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, prompterPropio_);
    setObjectName(QStringLiteral("frmDistribucionCatastral"));
    setWindowTitle(QStringLiteral("Distribución de cultivos sobre recinto"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);
    resize(1040, 520);

    auto* layout = new QVBoxLayout(this);
    tlbDistribucionCatastral = BarraDialogo(this, {{"ID_Calculadora", "&Calculadora"}, {"ID_Salir", "&Salir"}});
    // One handler serves the whole bar: each action's object name is copied into its lambda and
    // compared in pulsaHerramienta, so the ids given here and the ones tested there must match.
    for (QAction* a : tlbDistribucionCatastral->actions())
        connect(a, &QAction::triggered, this, [this, id = a->objectName()] { pulsaHerramienta(id); });
    layout->setMenuBar(tlbDistribucionCatastral);

    QFont negrita = font();
    negrita.setBold(true);
    lblSolicitante = LineaTexto(this, QStringLiteral("lblSolicitante"));
    lblSolicitante->setFont(negrita);
    lblRecinto = LineaTexto(this, QStringLiteral("lblRecinto"));
    layout->addWidget(lblSolicitante);
    layout->addWidget(lblRecinto);

    jgrDistribucion = new DataGrid(this);
    jgrDistribucion->setObjectName(QStringLiteral("jgrDistribucion"));
    jgrDistribucion->setColumns(columnasDistribucion());
    jgrDistribucion->setGroupBoxVisible(false);
    // The view does not take ownership of a delegate, so the delegate's constructor makes the grid
    // its parent and it is deleted with the grid.
    jgrDistribucion->view()->setItemDelegate(new EstiloDistribucion(this, jgrDistribucion));
    layout->addWidget(jgrDistribucion, 1);

    auto* pie = new QGridLayout;
    lblLibreSolicitante = new QLabel(this);
    lblLibreSolicitante->setObjectName(QStringLiteral("lblLibreSolicitante"));
    lblLibreConjunto = new QLabel(this);
    lblLibreConjunto->setObjectName(QStringLiteral("lblLibreConjunto"));
    for (QLabel* l : {lblLibreSolicitante, lblLibreConjunto}) {
        l->setFont(negrita);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(90);
    }
    pie->addWidget(new QLabel(QStringLiteral("Superficie libre (Solicitante):"), this), 0, 0);
    pie->addWidget(lblLibreSolicitante, 0, 1);
    pie->addWidget(new QLabel(QStringLiteral("Superficie libre (Conjunto de solicitudes):"), this), 1, 0);
    pie->addWidget(lblLibreConjunto, 1, 1);
    pie->setColumnStretch(2, 1);
    cmdCerrar = new QPushButton(QStringLiteral("C&errar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    pie->addWidget(cmdCerrar, 1, 3);
    connect(cmdCerrar, &QPushButton::clicked, this, [this] { reject(); });
    layout->addLayout(pie);
}

// Defined here and not in the header because prompterPropio_ is a unique_ptr to Prompter, which
// the header only forward-declares; deleting it needs the full type.
frmDistribucionCatastral::~frmDistribucionCatastral() = default;

void frmDistribucionCatastral::Carga()
{
    Funciones::InicializaFormulario(this);
    lblSolicitante->setText(QStringLiteral(" Solicitante: ") +
                            TextoSolicitanteSubmedidas(LetCifNif, LetNombreSolicitante, LetSolicitud));
    const auto fallo = [this](Error e) { prompter_->reportError(e.at(objectName(), QStringLiteral("Load"))); };
    QString provincia, municipio;
    // Failing to get the names is reported but does not stop the load: the heading still shows the
    // codes, with whatever the two name strings hold.
    if (Error e = NombresRecinto(datos_, LetProvincia, LetMunicipio, provincia, municipio)) fallo(e);
    // The first arg call fills %1 to %4 together, and each later one takes the lowest number left:
    // polygon %5, parcel %6, enclosure %7, area %8. Reordering the calls would put values under
    // the wrong captions.
    lblRecinto->setText(QStringLiteral(" Provincia: %1 %2   Municipio: %3 %4   Polígono: %5   Parcela: %6   "
                                       "Recinto: %7   Superficie: %8")
                            .arg(LetProvincia, provincia, LetMunicipio, municipio)
                            .arg(letPoligono)
                            .arg(letParcela)
                            .arg(letRecinto)
                            .arg(TextoSuperficie(LetSupCat)));
    // An error here ends the load before the query runs, so the free areas and the grid stay as
    // they were. toInt gives 0 when LetSolicitud is not a number.
    if (Error e = ParametrosDistribucion(datos_, LetCifNif, LetSolicitud.toInt(), LetProvincia, LetMunicipio,
                                         letPoligono, letParcela, letRecinto))
        return fallo(e);
    int filas = 0, columnas = 0;
    QString consulta = kConsultaDistribucion;
    if (!Funciones::CargaDatosGridEx(jgrDistribucion, consulta, filas, columnas, filas_, datos_, *prompter_)) return;
    const LibresDistribucion libres = CalculaLibres(LetSupCat, filas_, LetCifNif);
    lblLibreSolicitante->setText(TextoSuperficie(libres.solicitante));
    lblLibreConjunto->setText(TextoLibreConjunto(libres.conjunto));
    // The flags are stored before setRows because the delegate looks them up as soon as the new
    // rows are painted.
    propias_ = MuestraDistribucion(filas_, LetCifNif);
    jgrDistribucion->setRows(filas_, filas);
}

void frmDistribucionCatastral::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Salir"))
        reject();
    else if (id == QLatin1String("ID_Calculadora"))
        Funciones::AbreCalculadora(*prompter_);
}

// The position is saved first, before QDialog::reject hides the window.
void frmDistribucionCatastral::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
