/*
 * Lists applications by province and criteria, or the special list when Especial is set, and
 * remits the rows the user selects. Each load sets the query's parameters first and then goes
 * through cargaGrid(), which replaces filas_ and the grid's rows together and drops the selection.
 * Selection rules and the run read filas_ by the data row numbers taken from the grid, so the two
 * have to stay in step. After a run the remitted rows are updated in place in both, without
 * another query. The caption, the criteria boxes and the filter share valoresCriterio().
 */
#include "remittance/ui/frmRemesarPAC.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "remittance/ui/ventana_remesa.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/listas.h"
#include "shell/session/sesion.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/ui/criterios_lista.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/navegacion_filas.h"

namespace {

QList<GridColumn> columnasRemesar()
{
    const auto marca = [](const char* clave, const char* titulo) {
        GridColumn c(QLatin1String(clave), QString::fromUtf8(titulo), 520, Qt::AlignCenter);
        c.checkBox = true;
        return c;
    };
    // The order matters: the Remesar constants that index this list also index filas_ and the
    // model's columns. Counting from 0, fPrvCodCma is 13 and MODIFICACION 14.
    QList<GridColumn> c = {
        {QStringLiteral("CIFNIF"), QStringLiteral("CIF / NIF"), 1250},
        {QStringLiteral("SOLICITANTE"), QStringLiteral("Solicitante"), 3300},
        {QStringLiteral("SOLICITUD"), QStringLiteral("Solic."), 620, Qt::AlignRight | Qt::AlignVCenter},
        marca("SUPERFICIE", "Sup"),
        marca("GANADERIA", "Gan"),
        marca("IC", "IC"),
        marca("PAC", "PAC"),
        marca("AMB", "AMB"),
        marca("SoloREM", "Sólo REM"),
        {QStringLiteral("FECMOD"), QStringLiteral("Últ. Modif"), 1150},
        {QStringLiteral("ESTADO"), QStringLiteral("Estado"), 2000},
        {QStringLiteral("REMESA"), QStringLiteral("Remesa"), 700, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("PROVINCIA"), QStringLiteral("Provincia"), 1400},
        {QStringLiteral("fPrvCodCma"), QStringLiteral("fPrvCodCma"), 600},
        marca("MODIFICACION", "Modif."),
    };
    // Hidden rather than left out: without it MODIFICACION would move from 14 to 13 and its
    // constant would read the wrong column.
    c[Remesar::kComunidad].visible = false;
    c[Remesar::kSolicitante].textTip = true;
    return c;
}

}  // namespace

frmRemesarPAC::frmRemesarPAC(cClaseDatosADO& datos, tSesion& sesion, Prompter* prompter, PrinterChoice* impresora,
                             QWidget* parent)
    : VentanaRemesa(datos, sesion, prompter, impresora, parent)
{
    // Especial is still false here, as the caller sets it after construction; the title and the
    // criteria box are therefore adapted in Carga().
    monta(QStringLiteral("frmRemesarPAC"), QStringLiteral("Remesar"), QSize(1220, 760),
          [this](QWidget* cuerpo, QVBoxLayout* v) { creaCuerpo(cuerpo, v); });
}

frmRemesarPAC::~frmRemesarPAC() = default;

void frmRemesarPAC::creaCuerpo(QWidget* cuerpo, QVBoxLayout* v)
{
    // The addresses let the helper set this window's own check box pointers, which are null until
    // then.
    CriteriosLista::Marco criterio = CriteriosLista::Crea(
        cuerpo, QStringLiteral("vseCriterios"), QStringLiteral("5102"), QStringLiteral("&Aplicar Selección..."),
        {{&chkPAC, "chkPAC", "PAC", "5115"},
         {&chkAMB, "chkAMB", "AMB", "5116"},
         {&chkSuperficie, "chkSuperficie", "Superficie", "5106"},
         {&chkGanaderia, "chkGanaderia", "Ganadería", "5107"},
         {&chkIC, "chkIC", "IC", "5114"},
         {&chkRemesadas, "chkRemesadas", "Incluir REMESADAS", "5103", 2},
         {&chkComREM, "chkComREM", "Sólo comp. remolacha", "5104", 2},
         {&chkSacrificio, "chkSacrificio", "Sólo Sacrificio", "5104", 1}});
    // Neither the list nor its caption heeds it.
    criterio.casillas.removeOne(chkSacrificio);
    vseCriterios = criterio.grupo;
    cbPrv = criterio.provincia;
    cmdAplicarCriterio = criterio.aplicar;
    cmdTodos = criterio.todas;
    v->addWidget(vseCriterios);

    auto* fila = new QHBoxLayout;
    lblCriterio = CriteriosLista::Etiqueta(cuerpo);
    lblNumero = new QLabel(cuerpo);
    lblNumero->setObjectName(QStringLiteral("lblNumero"));
    lblNumero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fila->addWidget(lblCriterio, 1);
    fila->addWidget(lblNumero);
    v->addLayout(fila);

    creaGrid(cuerpo, v, columnasRemesar(), Remesar::kCifNif);

    creaDestino(cuerpo, v);

    // Takes the list of boxes as it now stands, so a box has to be removed from it before this
    // call. MuestraCriterio() only rewrites the caption; the rows change through the other two
    // callbacks.
    CriteriosLista::Conecta(
        criterio, this, [this] { MuestraCriterio(); }, [this] { AplicarCriterio(); }, [this] { MostrarTodas(); });
}

void frmRemesarPAC::Carga()
{
    const CursorEspera espera;
    if (Especial) setWindowTitle(QStringLiteral("Remesa de solicitudes incompletas"));
    vseCriterios->setVisible(!Especial);
    Funciones::MuestraMensajeBarraEstado(stbRemesar, QString());
    // Has to precede either load: it reads the province names that cargaGrid() uses to prepare the
    // rows.
    preparaCarga();
    if (Especial)
        CargaSolicitudesEspecial();
    else
        CargaSolicitudes({});
    lblCriterio->setText(Remesar::TextoCriterio(Remesar::kTodas, {}, Especial));
    vaAlSolicitanteActual(false);
}

void frmRemesarPAC::cargaGrid(QString consulta)
{
    Funciones::RowArray filas;
    // The rows arrive in a local array, so a failed query leaves the grid, filas_ and the count as
    // they were.
    if (Error e = Funciones::CargaDatosArray(datos_, consulta, filas)) {
        prompter_->reportError(e.at(objectName(), QStringLiteral("CargaSolicitudes")));
        return;
    }
    numFilas_ = filas.isEmpty() ? 0 : int(filas.first().size());
    // The special preparation needs both the mode and the special query: CargaSolicitudes() called
    // in an Especial window still gets the ordinary one.
    Remesar::PreparaFilas(filas, numFilas_, Especial && consulta == Remesar::kConsultaEspecial, provincias_);
    filas_ = filas;
    numColumnas_ = int(filas_.size());
    jgrRemesar->setRows(filas_, numFilas_);
    lblNumero->setText(Funciones::TextoSolicitudes(numFilas_));
    // The provinces come from the first load that yields them and are then kept; rebuilding them
    // from a filtered list would leave only the filtered province to choose. The last entry
    // becomes current, and an empty list gives index -1, which AplicarCriterio() refuses.
    if (cbPrv->count() == 0) {
        cbPrv->addItems(Remesar::ProvinciasDeFilas(filas_, numFilas_));
        cbPrv->setCurrentIndex(cbPrv->count() - 1);
    }
    jgrRemesar->view()->clearSelection();
    // The new rows start without a selection, so the tools that depend on one go off, and so does
    // the way to the last run's incidences.
    herramientas_.value(QStringLiteral("ID_Remesar"))->setEnabled(false);
    herramientas_.value(QStringLiteral("ID_Incidencias"))->setEnabled(false);
    herramientas_.value(QStringLiteral("ID_Notas"))->setEnabled(false);
    Funciones::ConfiguraJanusGridEx(jgrRemesar);
    jgrRemesar->view()->clearSelection();
}

void frmRemesarPAC::CargaSolicitudes(const Remesar::FiltroRemesa& filtro)
{
    // The query call carries no criteria, so these parameters must be in place before it. If they
    // cannot be set the query is not run, and the old list stays.
    if (Error e = Remesar::ParametrosLista(datos_, sesion_, filtro)) {
        prompter_->reportError(e.at(objectName(), QStringLiteral("CargaSolicitudes")));
        return;
    }
    cargaGrid(Remesar::kConsultaRemesar);
}

void frmRemesarPAC::CargaSolicitudesEspecial()
{
    if (Error e = Remesar::ParametrosListaEspecial(datos_, sesion_, QStringLiteral("%"))) {
        prompter_->reportError(e.at(objectName(), QStringLiteral("CargaSolicitudesEspecial")));
        return;
    }
    cargaGrid(Remesar::kConsultaEspecial);
}

void frmRemesarPAC::valoresCriterio(Remesar::CriteriosRemesa& c) const
{
    // The caption and the filter both start from these values, so a box added here reaches the two
    // alike. The province is not part of them and is passed separately.
    c.pac = chkPAC->isChecked();
    c.amb = chkAMB->isChecked();
    c.superficie = chkSuperficie->isChecked();
    c.ganaderia = chkGanaderia->isChecked();
    c.ic = chkIC->isChecked();
    c.remesadas = chkRemesadas->isChecked();
    c.soloRemolacha = chkComREM->isChecked();
}

QString frmRemesarPAC::provinciaElegida() const { return cbPrv->currentText(); }

void frmRemesarPAC::MuestraCriterio()
{
    Remesar::CriteriosRemesa c;
    valoresCriterio(c);
    lblCriterio->setText(Remesar::TextoCriterio(provinciaElegida(), c, Especial));
}

void frmRemesarPAC::AplicarCriterio()
{
    if (cbPrv->currentIndex() < 0) {
        prompter_->message(QStringLiteral("Seleccione una Provincia de la lista, por favor"), Icon::Critical);
        return;
    }
    MuestraCriterio();
    Remesar::CriteriosRemesa c;
    valoresCriterio(c);
    Error e;
    const QString codigo = Remesar::CodigoProvincia(datos_, provinciaElegida(), e);
    if (e) prompter_->reportError(e.at(objectName(), QStringLiteral("CargaSolicitudes")));
    CargaSolicitudes(Remesar::FiltroRemesa::de(codigo, c));
}

void frmRemesarPAC::MostrarTodas()
{
    const QString p = provinciaElegida();
    // Only the province and the remitted box narrow this list; the other boxes are not read, even
    // if ticked. With PAC ticked and one province chosen, the filter holds that province and no
    // PAC condition, and the caption says the same.
    Remesar::FiltroRemesa f;
    f.remesadas = chkRemesadas->isChecked();
    // No choice and the "all" entry are treated alike: the filter's province keeps its default and
    // no code is looked up.
    if (p.isEmpty() || p == Remesar::kTodas) {
        lblCriterio->setText(Remesar::TextoCriterio(Remesar::kTodas, {}, Especial));
    } else {
        lblCriterio->setText(Remesar::TextoProvinciaDisponible(p, Especial));
        Error e;
        f.provincia = Remesar::CodigoProvincia(datos_, p, e);
        if (e) prompter_->reportError(e.at(objectName(), QStringLiteral("CargaSolicitudes")));
    }
    CargaSolicitudes(f);
}

void frmRemesarPAC::CompruebaSeleccion()
{
    // The base method reads the selection and writes the reduced one back; the lambda supplies
    // just the rule. It works on filas_, which is why the run's changes to state and number are
    // stored there too.
    compruebaSeleccion([this](const QList<int>& seleccion, int actual) {
        return Remesar::CompruebaSeleccion(Remesar::FilasSeleccion(filas_, numFilas_), seleccion, actual, Especial,
                                           *prompter_, Funciones::FilasEnOrden(jgrRemesar));
    });
}

void frmRemesarPAC::ProcesoRemesar()
{
    // Tidies the path before opcionesDestino() reads it, as a tool can be used before the field
    // has finished editing.
    validaDestino();
    QList<int> filas = jgrRemesar->selectedRows();
    std::sort(filas.begin(), filas.end());
    QList<Remesar::SolicitudRemesa> seleccion;
    // The rows are visited in ascending data order, whatever order they were picked in. The last
    // value is true for a modification: any number other than zero counts, so 1 and -1 give the
    // same result.
    for (int f : filas)
        seleccion.append({filas_[Remesar::kCifNif].value(f).toString(),
                          filas_[Remesar::kSolicitante].value(f).toString(),
                          filas_[Remesar::kSolicitud].value(f).toInt(),
                          Funciones::NuloACeroDoble(filas_[Remesar::kModificacion].value(f)) != 0});
    // Nothing to send: the last run's outcome stays at hand, and only what a stopped run left is put right.
    if (seleccion.isEmpty()) {
        recuperaCopias(QStringLiteral("ProcesoRemesar"));
        return;
    }
    Remesar::ResultadoRemesa r;
    // The run has finished when ejecuta() returns, so the lambda can capture these locals by
    // reference.
    ejecuta(
        [&](Remesar::ServiciosRemesa& s) { r = Remesar::ProcesoRemesar(s, seleccion, opcionesDestino(), Especial); });
    ultima_ = r;
    incidencias_ = ultima_.incidencias;
    herramientas_.value(QStringLiteral("ID_Incidencias"))->setEnabled(!incidencias_.isEmpty());
    // The remitted rows show their new state and number.
    const QString estado =
        optInternet->isChecked() ? QStringLiteral("REMESADA TELEMATICAMENTE") : QStringLiteral("REMESADA");
    // Only the rows that were sent are searched, and both the CIF / NIF and the application number
    // must match, since one applicant may have several. With rows 2, 5 and 7 sent and only the
    // application of row 5 remitted, row 5 alone changes.
    for (const Remesar::SolicitudRemesada& r : ultima_.remesadas)
        for (int f : filas)
            if (filas_[Remesar::kCifNif].value(f).toString() == r.cifNif &&
                filas_[Remesar::kSolicitud].value(f).toInt() == r.solicitud) {
                // Written twice on purpose: the model is what the user sees, filas_ is what the
                // next selection check and the next run read.
                jgrRemesar->model()->setValue(f, Remesar::kEstado, estado);
                jgrRemesar->model()->setValue(f, Remesar::kRemesa, ultima_.numero);
                filas_[Remesar::kEstado][f] = estado;
                filas_[Remesar::kRemesa][f] = ultima_.numero;
            }
}

void frmRemesarPAC::tlbRemesar_ToolClick(const QString& id)
{
    if (id == QLatin1String("ID_Actualizar")) {
        const QString p = provinciaElegida();
        if (p.isEmpty() || p == Remesar::kTodas) {
            CargaSolicitudes({});
        } else {
            Remesar::CriteriosRemesa c;
            valoresCriterio(c);
            Error e;
            CargaSolicitudes(Remesar::FiltroRemesa::de(Remesar::CodigoProvincia(datos_, p, e), c));
        }
    } else if (id == QLatin1String("ID_Buscar")) {
        // A search can change the current row without a mouse or key release in the grid, which is
        // what normally starts the check, so it is started here.
        buscar(stbRemesar);
        CompruebaSeleccion();
    } else if (id == QLatin1String("ID_Notas")) {
        notas(jgrRemesar->currentRow());
    } else {
        VentanaRemesa::tlbRemesar_ToolClick(id);
    }
}
