#include "declaration/ui/frmPlanExplotacion.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "declaration/ui/dialogos_parcela.h"
#include "shell/db/busqueda.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/tool_state.h"
#include "shell/ui/cargas.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"

frmPlanExplotacion::frmPlanExplotacion(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmPlanExplotacion"));
    setWindowTitle(QStringLiteral("Plan de explotación"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    tlbPlanExplotacion = Declaracion::BarraDialogo(
        this, {{"ID_Primerregistro", "&Primero"}, {"ID_Fila_Anterior", "&Anterior"},
               {"ID_Fila_Siguiente", "S&iguiente"}, {"ID_Ultimo", "Últi&mo"}, {"ID_Atras", "A&trás"}});
    // Tools reached from the menus of the row buttons and from the keyboard only.
    for (const auto& [id, texto] : {std::pair{"ID_Primerafila", "Primera fila"},
                                    std::pair{"ID_Anterior", "Anterior"},
                                    std::pair{"ID_Filaanterior", "Fila anterior"},
                                    std::pair{"ID_Siguiente", "Siguiente"},
                                    std::pair{"ID_Siguientefila", "Siguiente fila"},
                                    std::pair{"ID_Ultimafila", "Última fila"},
                                    std::pair{"ID_Salir", "&Salir"}}) {
        auto* a = new QAction(QString::fromUtf8(texto), tlbPlanExplotacion);
        a->setObjectName(QLatin1String(id));
    }
    auto* mnuAnterior = new QMenu(this);
    mnuAnterior->setObjectName(QStringLiteral("ID_mnu_Anterior"));
    mnuAnterior->addAction(Declaracion::AccionDialogo(tlbPlanExplotacion, QStringLiteral("ID_Filaanterior")));
    mnuAnterior->addAction(Declaracion::AccionDialogo(tlbPlanExplotacion, QStringLiteral("ID_Primerafila")));
    auto* mnuSiguiente = new QMenu(this);
    mnuSiguiente->setObjectName(QStringLiteral("ID_mnuSiguiente"));
    mnuSiguiente->addAction(Declaracion::AccionDialogo(tlbPlanExplotacion, QStringLiteral("ID_Siguientefila")));
    mnuSiguiente->addAction(Declaracion::AccionDialogo(tlbPlanExplotacion, QStringLiteral("ID_Ultimafila")));
    const QList<std::pair<const char*, QMenu*>> menus{{"ID_Fila_Anterior", mnuAnterior},
                                                      {"ID_Fila_Siguiente", mnuSiguiente}};
    for (const auto& [id, menu] : menus) {
        QAction* a = Declaracion::AccionDialogo(tlbPlanExplotacion, QLatin1String(id));
        a->setMenu(menu);
        if (auto* b = qobject_cast<QToolButton*>(tlbPlanExplotacion->widgetForAction(a)))
            b->setPopupMode(QToolButton::MenuButtonPopup);
    }
    for (QAction* a : tlbPlanExplotacion->findChildren<QAction*>())
        if (a->objectName().startsWith(QLatin1String("ID_")))
            connect(a, &QAction::triggered, this, [this, id = a->objectName()] { Herramienta(id); });

    jgrPlanExplotacion = new DataGrid(this);
    jgrPlanExplotacion->setObjectName(QStringLiteral("jgrPlanExplotacion"));
    QList<GridColumn> columnas{GridColumn(QStringLiteral("CULTIVO"), QStringLiteral("Cultivo"), 3600)};
    for (int anio = 2012; anio <= 2016; ++anio)
        columnas << GridColumn(QStringLiteral("A%1").arg(anio), QString::number(anio), 1200,
                               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("##,##0.00"));
    jgrPlanExplotacion->setColumns(columnas);
    jgrPlanExplotacion->setPrompter(&prompter_);

    stbPlanExplotacion = new QStatusBar(this);
    stbPlanExplotacion->setObjectName(QStringLiteral("stbPlanExplotacion"));
    stbPlanExplotacion->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(tlbPlanExplotacion);
    layout->addWidget(jgrPlanExplotacion, 1);
    layout->addWidget(stbPlanExplotacion);
    resize(760, 420);
}

int frmPlanExplotacion::exec()
{
    // The search dialog looks up the crop by the plan query's bare column name while this window is open.
    Funciones::bPrimerCampoSinTabla() = true;
    Funciones::InicializaFormulario(this);
    Carga();
    return QDialog::exec();
}

void frmPlanExplotacion::done(int result)
{
    Funciones::bPrimerCampoSinTabla() = false;
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}

void frmPlanExplotacion::Carga()
{
    datos_.ParamQuery(QStringLiteral("[CIFNIF]"), LetCifNif);
    datos_.ParamQuery(QStringLiteral("[Solicitud]"), LetSolicitud.toInt());
    QString consulta = QStringLiteral("[Consulta Linea P17]");
    int filas = 0, columnas = 0;
    Funciones::CargaDatosGridEx(jgrPlanExplotacion, consulta, filas, columnas, filas_, datos_, prompter_);
    Funciones::ConfiguraJanusGridEx(jgrPlanExplotacion);
    Funciones::MuestraMensajeBarraEstado(stbPlanExplotacion,
                                         QString::number(jgrPlanExplotacion->rowCount()) + QStringLiteral(" registros"));
    Funciones::MuestraUsuarioBarraEstado(stbPlanExplotacion);
}

void frmPlanExplotacion::Herramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        accept();
        return;
    }
    if (!Funciones::EsNavegacion(id)) return;
    // Movement follows the rows as the grid shows them.
    QList<int> orden;
    for (QModelIndex i = jgrPlanExplotacion->model()->firstDataIndex(); i.isValid();
         i = jgrPlanExplotacion->view()->indexBelow(i))
        if (jgrPlanExplotacion->model()->dataRow(i) >= 0) orden << jgrPlanExplotacion->model()->dataRow(i);
    const int destino = Funciones::MoverRegistro(id, static_cast<int>(orden.indexOf(jgrPlanExplotacion->currentRow())),
                                                 static_cast<int>(orden.size()));
    if (destino >= 0) jgrPlanExplotacion->setCurrentRow(orden.at(destino));
}
