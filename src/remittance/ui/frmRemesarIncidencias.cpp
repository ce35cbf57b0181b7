/*
 * Lists incidence sheets by province, keeps the user's selection within the remittance's rules and
 * sends the selected ones. The rows live both in the grid and in filas_, which is held by column
 * and indexed by the data row numbers that the grid returns for a selection. CargaFichas()
 * refreshes both together, on opening, on a change of criteria and after a run, so that the list
 * shows what was stored. The frame, the destination and the services of a run come from the base
 * window.
 */
#include "remittance/ui/frmRemesarIncidencias.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "remittance/lista_remesar.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/formularios.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/session/sesion.h"

namespace {

// The place of a column is its index: kFicSolicitante addresses this list below and the row data
// in filas_ alike, so a column cannot be moved without its constant.
QList<GridColumn> columnasRemesarFichas()
{
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> c = {
        {QStringLiteral("CIFNIF"), QStringLiteral("CIF / NIF"), 1250},
        {QStringLiteral("SOLICITANTE"), QStringLiteral("Solicitante"), 3300},
        {QStringLiteral("FICHA"), QStringLiteral("Ficha"), 620, derecha},
        {QStringLiteral("TIPFIC"), QStringLiteral("Tipo"), 600, Qt::AlignCenter},
        {QStringLiteral("ESTADO"), QStringLiteral("Estado"), 2400},
        {QStringLiteral("REMESA"), QStringLiteral("Remesa"), 700, derecha},
        {QStringLiteral("PROVINCIA"), QStringLiteral("Provincia"), 1400},
        {QStringLiteral("FECMOD"), QStringLiteral("Últ. Modif"), 1150},
        {QStringLiteral("FECIMP"), QStringLiteral("F. Impresión"), 1150},
        {QStringLiteral("FECREM"), QStringLiteral("F. Remesa"), 1150},
    };
    c[RemesarIncidencias::kFicSolicitante].textTip = true;
    return c;
}

}  // namespace

frmRemesarIncidencias::frmRemesarIncidencias(cClaseDatosADO& datos, tSesion& sesion, Prompter* prompter,
                                             PrinterChoice* impresora, QWidget* parent)
    : VentanaRemesa(datos, sesion, prompter, impresora, parent)
{
    monta(QStringLiteral("frmRemesarIncidencias"), QStringLiteral("Remesa de incidencias"), QSize(1220, 760),
          [this](QWidget* cuerpo, QVBoxLayout* v) { creaCuerpo(cuerpo, v); });
}

frmRemesarIncidencias::~frmRemesarIncidencias() = default;

void frmRemesarIncidencias::creaCuerpo(QWidget* cuerpo, QVBoxLayout* v)
{
    auto* fila = new QHBoxLayout;
    auto* lblPrv = new QLabel(QStringLiteral("&Provincia:"), cuerpo);
    cbPrv = new QComboBox(cuerpo);
    cbPrv->setObjectName(QStringLiteral("cbPrv"));
    cbPrv->setMinimumWidth(170);
    cbPrv->setToolTip(QStringLiteral("5102"));
    lblPrv->setBuddy(cbPrv);
    chkRemesadas = new QCheckBox(QStringLiteral("Incluir &REMESADAS"), cuerpo);
    chkRemesadas->setObjectName(QStringLiteral("chkRemesadas"));
    chkRemesadas->setToolTip(QStringLiteral("5103"));
    fila->addWidget(lblPrv);
    fila->addWidget(cbPrv);
    fila->addSpacing(24);
    fila->addWidget(chkRemesadas);
    fila->addStretch(1);
    v->addLayout(fila);

    // The grid goes in before the destination: that is their order on screen, and the
    // destination's handlers read jgrRemesar.
    creaGrid(cuerpo, v, columnasRemesarFichas(), RemesarIncidencias::kFicCifNif);
    creaDestino(cuerpo, v);

    // Both signals come from the user alone; setCurrentIndex() and setChecked() called from code
    // emit neither.
    connect(cbPrv, &QComboBox::activated, this, [this] { CargaFichas(); });
    connect(chkRemesadas, &QCheckBox::clicked, this, [this] { CargaFichas(); });
}

void frmRemesarIncidencias::Carga()
{
    const CursorEspera espera;
    // Comes before the list because it fills provincias_, which CargaFichas() hands on to prepare
    // the rows, and because it settles what a stopped run left.
    preparaCarga();
    CargaFichas();
    vaAlSolicitanteActual(false);
}

void frmRemesarIncidencias::CargaFichas()
{
    // Filling the province list changes the province: that reload is not another.
    if (cargando_) return;
    // Each way out below has to clear the flag; left set, it would turn every later reload into an
    // immediate return.
    cargando_ = true;
    Error e;
    // Each step runs only if the one before gave no error. The province and the box go to
    // ParametrosListaFichas() and not to the query call, so the parameters have to be set first. A
    // failure leaves the old rows in place, since the new ones are still in a local array.
    const QString provincia = RemesarIncidencias::CodigoProvinciaFichas(datos_, cbPrv->currentText(), e);
    if (!e) e = RemesarIncidencias::ParametrosListaFichas(datos_, sesion_, provincia, chkRemesadas->isChecked());
    Funciones::RowArray filas;
    QString consulta = RemesarIncidencias::kConsultaRemesarFichas;
    if (!e) e = Funciones::CargaDatosArray(datos_, consulta, filas);
    if (e) {
        prompter_->reportError(e.at(objectName(), QStringLiteral("CargaFichas")));
        cargando_ = false;
        return;
    }
    // The outer list holds columns, so the row count is the length of the first one: ten columns
    // of 25 values make 25 rows, not 10.
    numFilas_ = filas.isEmpty() ? 0 : int(filas.first().size());
    RemesarIncidencias::PreparaFilasFichas(filas, numFilas_, provincias_);
    filas_ = filas;
    jgrRemesar->setRows(filas_, numFilas_);
    muestraNumero();
    // Filled only while empty, so that a later load for one province does not cut the choice down
    // to that province. The last entry becomes current; with no entries the index is -1, no
    // choice.
    if (cbPrv->count() == 0) {
        cbPrv->addItems(Remesar::ProvinciasDeFilas(filas_, numFilas_, RemesarIncidencias::kFicProvincia));
        cbPrv->setCurrentIndex(cbPrv->count() - 1);
    }
    for (const char* id : {"ID_Remesar", "ID_Incidencias", "ID_Notas"})
        herramienta(QLatin1String(id))->setEnabled(false);
    Funciones::ConfiguraJanusGridEx(jgrRemesar);
    jgrRemesar->view()->clearSelection();
    cargando_ = false;
}

void frmRemesarIncidencias::muestraNumero()
{
    Funciones::MuestraMensajeBarraEstado(stbRemesar, RemesarIncidencias::TextoFichas(numFilas_));
}

void frmRemesarIncidencias::CompruebaSeleccion()
{
    compruebaSeleccion([this](const QList<int>& seleccion, int actual) {
        return RemesarIncidencias::CompruebaSeleccionFichas(RemesarIncidencias::FilasSeleccionFichas(filas_, numFilas_),
                                                            seleccion, actual, *prompter_,
                                                            Funciones::FilasEnOrden(jgrRemesar));
    });
}

void frmRemesarIncidencias::ProcesoRemesar()
{
    // A tool can be used while the destination still has the focus, before editingFinished has
    // tidied the path that opcionesDestino() reads.
    validaDestino();
    QList<int> filas = jgrRemesar->selectedRows();
    // The sheets go out in data row order, not in the order they were picked: 7, 2, 5 is sent as
    // 2, 5, 7.
    std::sort(filas.begin(), filas.end());
    QList<RemesarIncidencias::FichaRemesa> seleccion;
    for (int f : filas)
        seleccion.append({filas_[RemesarIncidencias::kFicCifNif].value(f).toString(),
                          filas_[RemesarIncidencias::kFicSolicitante].value(f).toString(),
                          filas_[RemesarIncidencias::kFicNumero].value(f).toInt()});
    // Nothing to send: the last run's outcome stays at hand, and only what a stopped run left is put right.
    if (seleccion.isEmpty()) {
        recuperaCopias(QStringLiteral("ProcesoRemesar"));
        return;
    }
    RemesarIncidencias::ResultadoRemesaFichas r;
    ejecuta([&](Remesar::ServiciosRemesa& s) {
        r = RemesarIncidencias::ProcesoRemesarFichas(s, seleccion, opcionesDestino());
    });
    ultima_ = r;
    incidencias_ = ultima_.incidencias;
    // The list shows what was recorded; the incidences of the run stay at hand.
    CargaFichas();
    // Must follow the reload, which disables this tool.
    herramienta(QStringLiteral("ID_Incidencias"))->setEnabled(!incidencias_.isEmpty());
}

void frmRemesarIncidencias::tlbRemesar_ToolClick(const QString& id)
{
    if (id == QLatin1String("ID_Actualizar")) {
        CargaFichas();
    } else if (id == QLatin1String("ID_Buscar")) {
        // The search gets the status bar for its own use, so the row count is written there again
        // afterwards.
        buscar(stbRemesar);
        CompruebaSeleccion();
        muestraNumero();
    } else if (id == QLatin1String("ID_Notas")) {
        notas(jgrRemesar->currentRow());
    } else {
        VentanaRemesa::tlbRemesar_ToolClick(id);
    }
}
