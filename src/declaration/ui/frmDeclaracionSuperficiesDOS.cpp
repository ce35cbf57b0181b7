#include "declaration/ui/frmDeclaracionSuperficiesDOS.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLocale>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <span>
#include <vector>
#include <QVBoxLayout>

#include "applicants/recintos.h"
#include "applications/predicados_impresion.h"
#include "applications/solicitud_cerrada.h"
#include "declaration/entradas_declaracion.h"
#include "declaration/numeracion.h"
#include "declaration/rejilla_parcelas.h"
#include "declaration/lineas_agroambientales.h"
#include "declaration/ui/frmConsultasSigpac.h"
#include "declaration/ui/frmLineaAgroambiental.h"
#include "declaration/ui/frmLineaAyuda.h"
#include "declaration/ui/frmNuevaParcela.h"
#include "declaration/ui/frmRecintosSigPac.h"
#include "declaration/ui/frmTipoCambio.h"
#include "schemes/entradas_complementarias.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/sigpac.h"
#include "shell/session/entry_points.h"
#include "shell/text/value_readers.h"
#include "shell/ui/codigos.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/field_factory.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmLookUp.h"
#include "shell/ui/frmNotas.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/iconos.h"
#include "shell/ui/navegacion_filas.h"
#include "declaration/detalle_parcela.h"
#include "shell/ui/progress_bar.h"
#include "shell/ui/tool_states.h"
#include "validation/entradas_validacion.h"

using namespace Declaracion;

namespace {

// The tools: the tool band's, in its order, then those that only menus reach.
const Toolbar::Herramienta kHerramientasDos[] = {
    {"ID_Salir", "&Salir", "Atrás", QStyle::SP_DialogCloseButton},
    {"ID_Guardar_Cerrar", "&Guardar", "Guardar", QStyle::SP_DialogSaveButton},
    {"ID_Deshacer", "&Deshacer", "Deshacer", QStyle::SP_DialogResetButton},
    {"ID_Insertarnuevo", "Insertar nue&vo", "Insertar registro", QStyle::SP_FileIcon},
    {"ID_Borrar", "&Borrar ", "Anular", QStyle::SP_TrashIcon},
    {"ID_Fila_Anterior", "Fila_Anterior", "Fila anterior", QStyle::SP_ArrowUp},
    {"ID_Fila_Siguiente", "Fila_Siguiente", "Fila siguiente", QStyle::SP_ArrowDown},
    {"ID_Ordenarporimpresos", "&Ordenar por impresos", "Ordenar parcelas por impresos",
     QStyle::SP_FileDialogDetailedView},
    {"ID_ASR", "Impreso &ASR", "Impreso ASR", QStyle::SP_FileDialogContentsView},
    {"ID_ResumenPAC", "&Resumen PAC", "Resumen", QStyle::SP_FileDialogInfoView},
    {"ID_CalculoDeRetiradayBarbecho", "Cálculo de retirada y &barbecho", "", QStyle::SP_DialogApplyButton},
    {"ID_DistribucionCatastral", "&Distribución catastral", "Muestra la distribución de cultivos sobre la parcela",
     QStyle::SP_DirIcon},
    {"ID_Citricos", "Consulta recintos Citrícolas", "", QStyle::SP_FileDialogListView},
    {"ID_Croquis", "&Croquis", "Croquis", QStyle::SP_DesktopIcon},
    {"ID_Calculadora", "Ca&lculadora", "Calculadora", QStyle::SP_ComputerIcon},
    {"ID_Notas", "&Notas", "Notas sobre este solicitante", QStyle::SP_MessageBoxInformation},
    {"ID_ConsultaSIGPAC", "Consulta SIG&PAC", "Consultar los datos del CD-ROM de SIGPAC", QStyle::SP_DriveCDIcon},
    {"ID_ConsultaSIGOleicola", "Consulta &SIG Oleicola-SIGPAC", "", QStyle::SP_DriveDVDIcon},
    {"ID_Primerregistro", "&Primer registro", "", QStyle::SP_MediaSkipBackward},
    {"ID_Primerafila", "Primera fila", "", QStyle::SP_MediaSkipBackward},
    {"ID_Anterior", "&Anterior", "Fila anterior", QStyle::SP_ArrowUp},
    {"ID_Filaanterior", "Fila anterior", "Fila anterior", QStyle::SP_ArrowUp},
    {"ID_Siguiente", "&Siguiente", "Fila siguiente", QStyle::SP_ArrowDown},
    {"ID_Siguientefila", "Siguiente fila", "Fila siguiente", QStyle::SP_ArrowDown},
    {"ID_Ultimo", "Últi&mo ", "", QStyle::SP_MediaSkipForward},
    {"ID_Ultimafila", "Ultima fila", "", QStyle::SP_MediaSkipForward},
    {"ID_ResumenAMB", "R&esumen agroambientales", "Resumen agroambientales", QStyle::SP_FileDialogInfoView},
    {"ID_Ira", "&Ir a", "", QStyle::SP_ArrowRight},
};
constexpr std::size_t kEnBandaDos = 18;
const std::pair<const char*, QKeySequence> kTeclasDos[] = {
    {"ID_Guardar_Cerrar", QKeySequence(Qt::Key_F10)},
    {"ID_Salir", QKeySequence(Qt::CTRL | Qt::Key_Q)},
    {"ID_Deshacer", QKeySequence(Qt::CTRL | Qt::Key_Z)},
    {"ID_Insertarnuevo", QKeySequence(Qt::Key_F5)},
    {"ID_Borrar", QKeySequence(Qt::Key_F7)},
    {"ID_ASR", QKeySequence(Qt::Key_F2)},
    {"ID_ResumenPAC", QKeySequence(Qt::Key_F1)},
    {"ID_CalculoDeRetiradayBarbecho", QKeySequence(Qt::Key_F3)},
    {"ID_DistribucionCatastral", QKeySequence(Qt::Key_F8)},
    {"ID_Calculadora", QKeySequence(Qt::Key_F6)},
};
const std::pair<const char*, std::vector<const char*>> kMenusDos[] = {
    {"&Archivo", {"ID_Guardar_Cerrar", "ID_Salir"}},
    {"&Edición", {"ID_Deshacer"}},
    {"&Registros", {"ID_Ira", "ID_Insertarnuevo", "ID_Borrar", "ID_Ordenarporimpresos"}},
    {"&Varios ", {"ID_ASR", "ID_ResumenPAC", "ID_ResumenAMB", "ID_CalculoDeRetiradayBarbecho",
                  "ID_DistribucionCatastral", "ID_Croquis", "ID_Calculadora", "ID_Notas"}},
};

QPointer<frmDeclaracionSuperficiesDOS>& ventanaDosCargada()
{
    static QPointer<frmDeclaracionSuperficiesDOS> ventana;
    return ventana;
}

// The dialogs the save opens, answered by the program's windows.
struct VentanasDos : VentanasGuardar {
    cClaseDatosADO& datos;
    Prompter& prompter;
    QWidget* padre;
    VentanasDos(cClaseDatosADO& d, Prompter& p, QWidget* w) : datos(d), prompter(p), padre(w) {}
    ParcelaOriginal NuevaParcela(const QString& cifNif, int solicitud) override
    {
        return frmNuevaParcela::Elige(datos, prompter, cifNif, solicitud, padre);
    }
    void abre(const QString& nombre, const QString& cifNif, int solicitud)
    {
        EntryCall c(datos, prompter);
        c.ventana = padre;
        c.propiedades.insert(QStringLiteral("LetCifNif"), cifNif);
        c.propiedades.insert(QStringLiteral("LetSolicitud"), solicitud);
        EntryPoints::call(nombre, c);
    }
    void Tabaco(const QString& cifNif, int solicitud) override { abre(Complementarias::kFrmTabaco, cifNif, solicitud); }
    void OPCascara(const QString& cifNif, int solicitud) override
    {
        abre(Complementarias::kFrmOPCascara, cifNif, solicitud);
    }
};

// The editor's dialogs, answered by the program's windows.
struct DialogosLineaPropios : DialogosLineaDOS {
    cClaseDatosADO& datos;
    Prompter& prompter;
    QWidget* padre;
    QString cifNif;
    int solicitud;
    DialogosLineaPropios(cClaseDatosADO& d, Prompter& p, QWidget* w, const QString& c, int s)
        : datos(d), prompter(p), padre(w), cifNif(c), solicitud(s)
    {
    }
    RespuestaLineasAyudaDOS LineasAyuda(const PeticionLineasAyudaDOS& p) override
    {
        frmLineaAyuda d(datos, prompter, padre);
        d.LetLinAyu = p.permitidas;
        d.LetLineas = p.lineas;
        d.letPrd = p.producto;
        d.letVar = p.variedad;
        d.letCompREM = p.complementariaRemolacha;
        d.LetTexto = p.texto;
        d.letDos = true;
        d.exec();
        return {d.GetLineas(), d.GetEscape()};
    }
    QString TipoCambio(const QString& tipCam, const QString& texto) override
    {
        frmTipoCambio d(padre);
        d.LetLineas = d.LetTipCam = tipCam;
        d.LetTexto = texto;
        d.letDos = true;
        d.exec();
        return d.GetLineas();
    }
    RespuestaAgroambientalDOS Agroambiental(const PeticionAgroambientalDOS& p) override
    {
        frmLineaAgroambiental d(datos, prompter, padre);
        d.LetCifNif = cifNif;
        d.LetSolicitud = solicitud;
        d.LetLineas = p.lineas;
        d.LetCodPrd = p.producto;
        d.LetCodVar = p.variedad;
        d.LetTexto = p.texto;
        d.letDos = true;
        if (p.porTecla) d.letAyu2078 = p.ayu2078;
        d.exec();
        const RespuestaAgroambientalDOS r{d.GetLineas(), d.GetAyu2078()};
        d.LetDescargando = true;
        return r;
    }
};

QComboBox* listaDos(QWidget* padre, const QString& nombre, const QStringList& entradas)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->addItems(entradas);
    c->setCurrentIndex(-1);
    return c;
}

QCheckBox* casillaDos(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(nombre);
    return c;
}

}  // namespace

frmDeclaracionSuperficiesDOS::frmDeclaracionSuperficiesDOS(cClaseDatosADO& datos, QWidget* parent)
    : QDialog(parent), datos_(datos), propio_(this)
{
    setObjectName(kVentanaDeclaracionDOS);
    setWindowTitle(QStringLiteral("Declaración de superficies modo MS-DOS"));
    construye();
    resize(1180, 760);
    Funciones::RestauraPosicionFormulario(this);
}

frmDeclaracionSuperficiesDOS::~frmDeclaracionSuperficiesDOS() { Funciones::GuardaPosicionFormulario(this); }

frmDeclaracionSuperficiesDOS* frmDeclaracionSuperficiesDOS::Ventana(cClaseDatosADO& datos, QWidget* parent)
{
    QPointer<frmDeclaracionSuperficiesDOS>& v = ventanaDosCargada();
    if (v && &v->datos_ != &datos) delete v.data();  // loaded over another connection
    if (!v) v = new frmDeclaracionSuperficiesDOS(datos, parent);
    return v;
}

frmDeclaracionSuperficiesDOS* frmDeclaracionSuperficiesDOS::Cargada() { return ventanaDosCargada(); }

void frmDeclaracionSuperficiesDOS::construye()
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    auto* tlb = new QToolBar(QStringLiteral("Herramientas"), this);
    tlb->setObjectName(QStringLiteral("tlbDeclaracionSuperficies"));
    // Eighteen tools: pictures alone, with their tips, keep them all in sight.
    tlb->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tlb->setIconSize(QSize(24, 24));
    herramientas = Toolbar::crea(this, kHerramientasDos, [this](const QString& id) { Herramienta(id); });
    for (const auto& [id, tecla] : kTeclasDos) {
        QAction* a = herramientas.value(QLatin1String(id));
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    Funciones::MenusFilas(this, herramientas);
    for (const Toolbar::Herramienta& h : std::span(kHerramientasDos).first(kEnBandaDos)) {
        QAction* a = herramientas.value(QLatin1String(h.id));
        tlb->addAction(a);
        if (a->menu())
            if (auto* b = qobject_cast<QToolButton*>(tlb->widgetForAction(a))) b->setPopupMode(QToolButton::MenuButtonPopup);
    }
    v->addWidget(tlb);
    // The menu bar over the band, made of the same tools; "Ir a" opens the row tools.
    auto* mnu = new QMenuBar(this);
    mnu->setObjectName(QStringLiteral("mnuDeclaracionSuperficies"));
    for (const auto& [titulo, ids] : kMenusDos) {
        QMenu* m = mnu->addMenu(QString::fromUtf8(titulo));
        for (const char* id : ids) m->addAction(herramientas.value(QLatin1String(id)));
    }
    auto* irA = new QMenu(this);
    for (const char* id : {"ID_Primerregistro", "ID_Anterior", "ID_Siguiente", "ID_Ultimo"})
        irA->addAction(herramientas.value(QLatin1String(id)));
    herramientas.value(QStringLiteral("ID_Ira"))->setMenu(irA);
    QAction* barra = tlb->toggleViewAction();
    barra->setText(QStringLiteral("Barra de Herramientas"));
    mnu->addMenu(QStringLiteral("Barras "))->addAction(barra);
    v->setMenuBar(mnu);

    lblSolicitante = new QLabel(this);
    lblSolicitante->setObjectName(QStringLiteral("lblSolicitante"));
    QFont negrita = lblSolicitante->font();
    negrita.setBold(true);
    lblSolicitante->setFont(negrita);
    v->addWidget(lblSolicitante);

    jgrPARDOS = new DataGrid(this);
    jgrPARDOS->setObjectName(QStringLiteral("jgrPARDOS"));
    jgrPARDOS->setGroupBoxVisible(false);
    QList<GridColumn> cols;
    for (const ColumnaDOS& c : ColumnasListaDOS()) {
        const bool numero = !c.formato.isEmpty();
        GridColumn g(c.clave, c.titulo, numero ? 900 : 700,
                     numero ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter, c.formato);
        g.visible = c.visible;
        g.checkBox = c.casilla;
        cols.append(g);
    }
    jgrPARDOS->setColumns(cols);
    jgrPARDOS->view()->installEventFilter(this);
    connect(jgrPARDOS, &DataGrid::currentRowChanged, this, &frmDeclaracionSuperficiesDOS::filaCambiada);
    // The afforestation button answers on the rows of forms 4, 5 and 7 only.
    connect(jgrPARDOS->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        const int fila = jgrPARDOS->model()->dataRow(i);
        if (i.column() != ColDOS::Forestacion || fila < 0 || fila >= lista_.filas.size()) return;
        if (Values::asInteger(lista_.filas[fila].value(ColDOS::Imp)) <= 3) return;
        EntryCall c(datos_, *prompter);
        c.ventana = this;
        const QVariantList& f = lista_.filas[fila];
        c.propiedades.insert(QStringLiteral("LetCifNif"), LetCifNif);
        c.propiedades.insert(QStringLiteral("LetSolicitud"), LetSolicitud);
        c.propiedades.insert(QStringLiteral("LetNombreSolicitante"), LetNombreSolicitante);
        c.propiedades.insert(QStringLiteral("LetImpreso"), f.value(ColDOS::Imp));
        c.propiedades.insert(QStringLiteral("letParcela"), f.value(ColDOS::NumPa));
        EntryPoints::call(kFrmDatosForestacion, c);
    });
    v->addWidget(jgrPARDOS, 1);

    vseCDROM = FieldFactory::marco(this, QStringLiteral("Datos SIGPAC"), QStringLiteral("vseCDROM"));
    auto* g = new QGridLayout(vseCDROM);
    const char* figuras[][2] = {{"Superficie", "Superficie (ha):"}, {"Uso", "Uso:"},           {"NombreUso", ""},
                                {"CoeReg", "Coef. regadío (%):"}, {"CoePas", "Coef. pastos (%):"},
                                {"SupEle", "Sup. elegible (ha):"}, {"CAP", "CAP (%):"},    {"Autoev", "Coef. autoev. (%):"}};
    // Two figures a row, the land use's name on a row of its own under its code.
    int r = 0, c = 0;
    for (const auto& f : figuras) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblSIG") + QLatin1String(f[0]));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(70);
        cdrom.insert(QLatin1String(f[0]), l);
        if (*f[1] == '\0') {
            l->setWordWrap(true);
            if (c > 0) ++r;
            g->addWidget(l, r++, 0, 1, 4);
            c = 0;
            continue;
        }
        g->addWidget(new QLabel(QString::fromUtf8(f[1]), this), r, 2 * c, Qt::AlignRight);
        g->addWidget(l, r, 2 * c + 1);
        if (++c == 2) {
            c = 0;
            ++r;
        }
    }
    g->setRowStretch(r + 1, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(construyeEditor(), 1);
    v->addLayout(abajo);

    lblMensajes = new QLabel(AyudaListaDOS(), this);
    lblMensajes->setObjectName(QStringLiteral("lblMensajes"));
    lblMensajes->setFrameShape(QFrame::Panel);
    lblMensajes->setFrameShadow(QFrame::Sunken);
    lblMensajes->setMinimumHeight(2 * lblMensajes->fontMetrics().height() + 6);  // keys and the field's help
    v->addWidget(lblMensajes);
    auto* stb = new QHBoxLayout;
    stbMensaje = new QLabel(this);
    stbUsuario = new QLabel(this);
    stbSigpac = new QLabel(this);
    for (QLabel* l : {stbMensaje, stbUsuario, stbSigpac}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    barTrabajando = new QProgressBar(this);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    barTrabajando->setVisible(false);
    stb->addWidget(stbMensaje, 1);
    stb->addWidget(barTrabajando);
    stb->addWidget(stbUsuario);
    stb->addWidget(stbSigpac);
    v->addLayout(stb);
}

QWidget* frmDeclaracionSuperficiesDOS::construyeEditor()
{
    using namespace FieldFactory;
    vsParcela = marco(this, QStringLiteral("Línea"), QStringLiteral("vsParcela"));
    auto* g = new QGridLayout(vsParcela);
    g->setVerticalSpacing(3);
    txtParNumOrd = texto(this, QStringLiteral("txtParNumOrd"), 5);
    txtParNumImp = texto(this, QStringLiteral("txtParNumImp"), 1);
    txtParNumPa = texto(this, QStringLiteral("txtParNumPa"), 5);
    txtParNumPac = texto(this, QStringLiteral("txtParNumPac"), 3);
    txtCuaASR = texto(this, QStringLiteral("txtCuaASR"), 20);
    for (QLineEdit* k : {static_cast<QLineEdit*>(txtParNumOrd), static_cast<QLineEdit*>(txtParNumImp),
                         static_cast<QLineEdit*>(txtParNumPa), static_cast<QLineEdit*>(txtParNumPac),
                         static_cast<QLineEdit*>(txtCuaASR)}) {
        k->setReadOnly(true);
        k->setFocusPolicy(Qt::NoFocus);
    }
    txtParSupPA = decimal(this, QStringLiteral("txtParSupPA"));
    txtParLibreAgr = soloLectura(this, QStringLiteral("txtParLibreAgr"));
    txtParLibreAgr->setFocusPolicy(Qt::NoFocus);
    txtParCodPrd = texto(this, QStringLiteral("txtParCodPrd"), 3, 0, QStringLiteral("Cultivo:|m00Prd|fPrdCodigo|lblPrdNombre"), true);
    txtParCodVar = texto(this, QStringLiteral("txtParCodVar"), 3);
    txtParLinAyu = texto(this, QStringLiteral("txtParLinAyu"), 10);
    txtParCodPrv = texto(this, QStringLiteral("txtParCodPrv"), 2, 0,
                         QStringLiteral("Provincia:|m00Prv|fPrvCodPrv|lblPrvNombreParcela"), true);
    txtParCodMun = texto(this, QStringLiteral("txtParCodMun"), 3, 0,
                         QStringLiteral("Municipio:|m00Mun|fMunCodPrv,fMunCatast|lblMunNombreParcela"), true);
    txtParPoligo = entero(this, QStringLiteral("txtParPoligo"));
    txtParParce = entero(this, QStringLiteral("txtParParce"));
    txtParRecinto = entero(this, QStringLiteral("txtParRecinto"));
    cboParSecReg = listaDos(this, QStringLiteral("cboParSecReg"), EntradasSecReg());
    txtParSupCat = decimal(this, QStringLiteral("txtParSupCat"));
    txtParLibreCat = soloLectura(this, QStringLiteral("txtParLibreCat"));
    txtParLibreCat->setFocusPolicy(Qt::NoFocus);
    txtParSupSem = decimal(this, QStringLiteral("txtParSupSem"));
    cboParSemilla = listaDos(this, QStringLiteral("cboParSemilla"), EntradasSemilla());
    lblPrdNombre = descripcion(this, QStringLiteral("lblPrdNombre"));
    lblVarNombre = descripcion(this, QStringLiteral("lblVarNombre"));
    lblPrvNombreParcela = descripcion(this, QStringLiteral("lblPrvNombreParcela"));
    lblMunNombreParcela = descripcion(this, QStringLiteral("lblMunNombreParcela"));
    chkParPascom = casillaDos(this, QStringLiteral("chkParPascom"), QStringLiteral("Pastos  Com."));
    chkPAGAPARCE = casillaDos(this, QStringLiteral("chkPAGAPARCE"), QStringLiteral("Aparcería"));
    chkMedidasPDR = casillaDos(this, QStringLiteral("chkMedidasPDR"), QStringLiteral("Medidas PDR"));
    chkPCAAleSig = casillaDos(this, QStringLiteral("chkPCAAleSig"), QStringLiteral("Aleg SIGPAC"));
    txtPCACAP = entero(this, QStringLiteral("txtPCACAP"));
    txtPCAAutoev = entero(this, QStringLiteral("txtPCAAutoev"));
    txtCAPDeclarado = soloLecturaEntero(this, QStringLiteral("txtCAPDeclarado"));
    txtCAPDeclarado->setFocusPolicy(Qt::NoFocus);
    txtParTipCam = texto(this, QStringLiteral("txtParTipCam"), 5);
    txtPCANumCas = entero(this, QStringLiteral("txtPCANumCas"));

    txtParNumOrd->setVisible(false);  // the entry order is kept with the line, not typed
    // The ASR list and the names need not be seen whole to keep the editor within the screen.
    txtCuaASR->setMinimumWidth(txtCuaASR->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12 + 12);
    for (QLabel* l : {lblPrdNombre, lblVarNombre, lblPrvNombreParcela, lblMunNombreParcela}) l->setMinimumWidth(110);
    int f = 0;
    fila(g, f, 0, QStringLiteral("Impreso:"), txtParNumImp);
    fila(g, f, 2, QStringLiteral("Parcela:"), txtParNumPa);
    fila(g, f, 4, QStringLiteral("SubPar:"), txtParNumPac);
    fila(g, f++, 6, QStringLiteral("ASR:"), txtCuaASR);
    fila(g, f, 0, QStringLiteral("Sup. PA:"), txtParSupPA);
    g->addWidget(txtParLibreAgr, f, 2);
    fila(g, f, 4, QStringLiteral("Cultivo:"), txtParCodPrd);
    g->addWidget(lblPrdNombre, f++, 6, 1, 2);
    fila(g, f, 0, QStringLiteral("Variedad:"), txtParCodVar);
    g->addWidget(lblVarNombre, f, 2, 1, 2);
    fila(g, f++, 4, QStringLiteral("R.Ayuda:"), txtParLinAyu);
    fila(g, f, 0, QStringLiteral("Provincia:"), txtParCodPrv);
    g->addWidget(lblPrvNombreParcela, f, 2, 1, 2);
    fila(g, f, 4, QStringLiteral("Municipio:"), txtParCodMun);
    g->addWidget(lblMunNombreParcela, f++, 6, 1, 2);
    fila(g, f, 0, QStringLiteral("Polígono:"), txtParPoligo);
    fila(g, f, 2, QStringLiteral("Parcela:"), txtParParce);
    fila(g, f++, 4, QStringLiteral("Recinto:"), txtParRecinto);
    fila(g, f, 0, QStringLiteral("S/R:"), cboParSecReg);
    fila(g, f, 2, QStringLiteral("Sup. SIG:"), txtParSupCat);
    g->addWidget(txtParLibreCat, f, 4);
    fila(g, f++, 5, QStringLiteral("Sup. Sem:"), txtParSupSem);
    fila(g, f, 0, QStringLiteral("Semilla:"), cboParSemilla);
    g->addWidget(chkParPascom, f, 2);
    g->addWidget(chkPAGAPARCE, f, 3);
    g->addWidget(chkMedidasPDR, f, 4);
    g->addWidget(chkPCAAleSig, f++, 5);
    fila(g, f, 0, QStringLiteral("CAP SIGPAC:"), txtPCACAP);
    fila(g, f, 2, QStringLiteral("Coef. Revisión:"), txtPCAAutoev);
    fila(g, f, 4, QStringLiteral("CAP Declarado"), txtCAPDeclarado);
    fila(g, f++, 6, QStringLiteral("Tipo de cambio"), txtParTipCam);

    vsCascara = marco(this, QStringLiteral("Frutos de cáscara"), QStringLiteral("vsCascara"));
    auto* gc = new QGridLayout(vsCascara);
    gc->addWidget(new QLabel(QStringLiteral("SIGPAC"), this), 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Declara"), this), 0, 2);
    const char* especies[] = {"Alm", "Pis", "Alg", "Ave", "Nog"};
    const char* nombres[] = {"Almendros", "Pistachos", "Algarrobos", "Avellanos", "Nogales"};
    IntegerField** sig[] = {&txtPCANumAlm, &txtPCANumPis, &txtPCANumAlg, &txtPCANumAve, &txtPCANumNog};
    IntegerField** dec[] = {&txtParNumAlm, &txtParNumPis, &txtParNumAlg, &txtParNumAve, &txtParNumNog};
    for (int i = 0; i < 5; ++i) {
        *sig[i] = entero(this, QStringLiteral("txtPCANum") + QLatin1String(especies[i]));
        *dec[i] = entero(this, QStringLiteral("txtParNum") + QLatin1String(especies[i]));
        gc->addWidget(new QLabel(QLatin1String(nombres[i]), this), i + 1, 0);
        gc->addWidget(*sig[i], i + 1, 1);
        gc->addWidget(*dec[i], i + 1, 2);
    }
    gc->addWidget(new QLabel(QStringLiteral("Nº de Castaños:"), this), 6, 0);
    gc->addWidget(txtPCANumCas, 6, 1);

    vsAgroamb = marco(this, QStringLiteral("Agroambientales"), QStringLiteral("vsAgroamb"));
    auto* ga = new QGridLayout(vsAgroamb);
    chkParMedAmb = casillaDos(this, QStringLiteral("chkParMedAmb"), QStringLiteral("Medida(s) agroambiental(es)"));
    txtParMed1 = texto(this, QStringLiteral("txtParMed1"), 2);
    txtParMed2 = texto(this, QStringLiteral("txtParMed2"), 2);
    txtParZMZD = texto(this, QStringLiteral("txtParZMZD"), 2);
    txtAyu2078 = texto(this, QStringLiteral("txtAyu2078"), 2);
    cboPacNifSub = listaDos(this, QStringLiteral("cboPacNifSub"), {});
    cboPacNifSub->setMinimumWidth(cboPacNifSub->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 11 + 30);
    txtPACSUPSUB = decimal(this, QStringLiteral("txtPACSUPSUB"));
    cboAnchura = listaDos(this, QStringLiteral("cboAnchura"), EntradasAnchura());
    cboPODA = listaDos(this, QStringLiteral("cboPODA"), EntradasPoda());
    cboEliminacion = listaDos(this, QStringLiteral("cboEliminacion"), EntradasEliminacion());
    cboEliminacion->setEnabled(false);
    cboImplantacion = listaDos(this, QStringLiteral("cboImplantacion"), EntradasImplantacion());
    ga->addWidget(chkParMedAmb, 0, 0, 1, 2);
    const std::pair<const char*, QWidget*> agro[] = {
        {"Medida 1ª:", txtParMed1},          {"Medida 2ª:", txtParMed2},
        {"ZM/ZD:", txtParZMZD},              {"2078/92", txtAyu2078},
        {"DNI tit. Comp.:", cboPacNifSub},   {"Sup. Decl. Subrog.:", txtPACSUPSUB},
        {"Anchura (SM7)", cboAnchura},       {"Gest. residuos poda:", cboPODA},
        {"Método de eliminación SM14", cboEliminacion}, {"Método implantación SM14, SM7", cboImplantacion}};
    // Two columns of fields, filled down, so that the frame is as low as the SIGPAC one beside it.
    int n = 0;
    for (const auto& [titulo, campo] : agro) {
        fila(ga, 1 + n % 5, 2 * (n / 5), QString::fromUtf8(titulo), campo);
        ++n;
    }
    ga->setRowStretch(6, 1);

    // The line and its trees above, the agri-environment and SIGPAC's figures below: the editor fits a screen of
    // 1280 pixels.
    auto* caja = new QWidget(this);
    auto* filas = new QVBoxLayout(caja);
    filas->setContentsMargins(0, 0, 0, 0);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(vsParcela, 1);
    arriba->addWidget(vsCascara);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(vsAgroamb, 3);
    abajo->addWidget(vseCDROM, 2);
    filas->addLayout(arriba);
    filas->addLayout(abajo);

    orden_campos_ = {txtParSupPA,   txtParCodPrd,  txtParCodVar,  txtParLinAyu,  txtParCodPrv, txtParCodMun,
                     txtParPoligo,  txtParParce,   txtParRecinto, cboParSecReg,  txtParSupCat, txtParSupSem,
                     cboParSemilla, txtPCACAP,     txtPCAAutoev,  txtParNumAlm,  txtParNumPis, txtParNumAlg,
                     txtParNumAve,  txtParNumNog,  chkParMedAmb,  txtParMed1,    txtPACSUPSUB, chkParPascom};
    for (QWidget* w : orden_campos_) w->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(txtParTipCam), static_cast<QWidget*>(cboPacNifSub),
                       static_cast<QWidget*>(cboAnchura), static_cast<QWidget*>(cboPODA),
                       static_cast<QWidget*>(cboEliminacion), static_cast<QWidget*>(cboImplantacion)})
        w->installEventFilter(this);
    for (QWidget* w : vsParcela->findChildren<QWidget*>() + vsCascara->findChildren<QWidget*>() +
                          vsAgroamb->findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<QLineEdit*>(w))
            connect(l, &QLineEdit::textEdited, this, [this] { marcaCambio(); });
        else if (auto* c = qobject_cast<QComboBox*>(w))
            connect(c, &QComboBox::activated, this, [this] { marcaCambio(); });
        else if (auto* k = qobject_cast<QCheckBox*>(w))
            connect(k, &QCheckBox::clicked, this, [this] { marcaCambio(); });
    }
    connect(txtParRecinto, &QLineEdit::textEdited, this, [this] {
        recintoCambiado_ = true;
        txtParSupCat->setValue(0);
    });
    for (QLineEdit* l : {static_cast<QLineEdit*>(txtParCodPrv), static_cast<QLineEdit*>(txtParCodMun),
                         static_cast<QLineEdit*>(txtParPoligo), static_cast<QLineEdit*>(txtParParce)})
        connect(l, &QLineEdit::textEdited, this, [this] { recintoCambiado_ = true; });
    connect(txtParLinAyu, &QLineEdit::textEdited, this, [this] { cambiaLineasAyuda(); });
    connect(txtParSupPA, &QLineEdit::textEdited, this, [this] {
        txtParLibreAgr->setValue(
            LibreParcelaLineas(lista_.lineas, estado_.insertando ? -1 : filaActual_, LeeEditor()));
    });
    connect(txtParCodPrd, &QLineEdit::textEdited, this, [this] { cambiaCodigo(txtParCodPrd); });
    connect(txtParCodVar, &QLineEdit::textEdited, this, [this] { cambiaCodigo(txtParCodVar); });
    // Each look-up field's button does what F4 does.
    for (QLineEdit* l : {static_cast<QLineEdit*>(txtParCodPrd), static_cast<QLineEdit*>(txtParCodVar),
                         static_cast<QLineEdit*>(txtParCodPrv), static_cast<QLineEdit*>(txtParCodMun),
                         static_cast<QLineEdit*>(txtParRecinto)}) {
        QAction* boton =
            l->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        boton->setObjectName(QStringLiteral("cmdBuscar_") + l->objectName());
        connect(boton, &QAction::triggered, this, [this, l] {
            l->setFocus();
            if (l == txtParRecinto) abreRecintos();
            else abreBusqueda(l);
        });
    }
    connect(chkParMedAmb, &QCheckBox::clicked, this, [this] { clicAgroambiental(); });
    connect(chkPCAAleSig, &QCheckBox::clicked, this, [this] { clicAlegacion(); });
    for (QLineEdit* l : {static_cast<QLineEdit*>(txtPCACAP), static_cast<QLineEdit*>(txtPCAAutoev)})
        connect(l, &QLineEdit::textEdited, this, [this] {
            const double cap = double(txtPCACAP->value()), autoev = double(txtPCAAutoev->value());
            txtCAPDeclarado->setValue(CapDeclaradoDOS(cap, autoev));
        });
    // Queued, so that the line is written after any other handler of the focus change.
    connect(qApp, &QApplication::focusChanged, this, &frmDeclaracionSuperficiesDOS::ayudaFoco, Qt::QueuedConnection);
    return caja;
}

bool frmDeclaracionSuperficiesDOS::Configura()
{
    if (!prompter) prompter = &propio_;
    for (QLabel* l : cdrom) l->clear();
    // A new opening starts with a clean line; the copy of the last written line lives as long as the window.
    estado_ = {};
    completando_ = false;
    recintoCambiado_ = false;
    algoGuardado_ = false;
    lblSolicitante->setText(QStringLiteral(" ") + LetCifNif + QStringLiteral(" ") + LetNombreSolicitante +
                            QStringLiteral(" Solicitud: ") + QString::number(LetSolicitud));
    stbUsuario->setText(datos_.Usuario());
    stbSigpac->setPixmap(Iconos::discoSigpac(16, SetoSIGPAC != nullptr));
    stbSigpac->setToolTip(SetoSIGPAC ? QStringLiteral("CD-ROM catastral disponible")
                                     : QStringLiteral("CD-ROM catastral NO disponible"));
    SolicitudRejilla cabecera;
    cabecera.cifNif = LetCifNif;
    cabecera.solicitud = LetSolicitud;
    if (Error e = LeeSolicitudRejilla(datos_, cabecera))
        prompter->reportError(e.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"), QStringLiteral("Load")));
    modificacion_ = cabecera.modificacion;
    complementaria_ = cabecera.complementariaRemolacha;
    chkMedidasPDR->setEnabled(!complementaria_);
    vsAgroamb->setEnabled(!complementaria_);
    if (Error e = AsignaCuadrosASR(datos_, LetCifNif, LetSolicitud))
        prompter->reportError(e.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"), QStringLiteral("Load")));
    cargando_ = true;
    // A closed application is shown as it is.
    if (LetRenumerar && !Solicitudes::EsEstadoCerrado(cabecera.estado)) {
        if (Error r = Renumerar(datos_, LetCifNif, LetSolicitud)) prompter->reportError(r);
    }
    cargaParcelas();
    cargando_ = false;
    filaActual_ = -1;
    if (jgrPARDOS->rowCount() > 0) jgrPARDOS->setCurrentRow(0);
    filaCambiada(jgrPARDOS->currentRow());
    herramientas.value(QStringLiteral("ID_Ordenarporimpresos"))->setEnabled(!lista_.filas.isEmpty());
    estadoBotones(0);
    return true;
}

void frmDeclaracionSuperficiesDOS::ConfiguraFormularioDOS()
{
    Configura();
    exec();
}

void frmDeclaracionSuperficiesDOS::cargaParcelas()
{
    // One transaction, so that no other save falls between what the list shows and what the saves check.
    if (Error e = datos_.EnTransaccion([&]() -> Error {
            if (Error x = CargaListaDOS(datos_, LetCifNif, LetSolicitud, lista_)) return x;
            return leida_.Lee(datos_, LetCifNif, LetSolicitud);
        })) {
        e.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"), QStringLiteral("Load"));
        prompter->reportError(e);
    }
    Error e;
    estado_.parcelasGuardadas = TieneParcelasDOS(datos_, LetCifNif, LetSolicitud, e);
    estado_.hayFilas = !lista_.filas.isEmpty();
    muestraFilas();
    vsParcela->setEnabled(estado_.hayFilas);
    stbMensaje->setText(QString::number(lista_.filas.size()) + QStringLiteral(" parcelas"));
}

void frmDeclaracionSuperficiesDOS::muestraFilas()
{
    const bool antes = cargando_;
    cargando_ = true;
    Funciones::RowArray a(ColDOS::Total);
    for (const QVariantList& f : lista_.filas)
        for (int c = 0; c < ColDOS::Total; ++c) a[c].append(ValorListaDOS(f, c));
    jgrPARDOS->setRows(a, int(lista_.filas.size()));
    cargando_ = antes;
}

void frmDeclaracionSuperficiesDOS::filaCambiada(int fila)
{
    if (cargando_) return;
    if (estado_.cambiada && filaActual_ >= 0 && fila != filaActual_) {
        if (prompter->ask(QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"),
                          Buttons::YesNo, Answer::No) != Answer::Yes) {
            cargando_ = true;
            jgrPARDOS->setCurrentRow(filaActual_);
            cargando_ = false;
            txtParSupPA->setFocus();
            return;
        }
        estado_.insertando = false;
        estadoBotones(2);
    }
    filaActual_ = fila;
    muestraLinea();
    cargaJgrCDROM();
}

void frmDeclaracionSuperficiesDOS::ponEditor(const LineaEditor& e)
{
    const bool antes = cargando_;
    cargando_ = true;
    txtParNumImp->setText(e.impreso ? QString::number(e.impreso) : QString());
    txtParNumPa->setText(e.numero ? QString::number(e.numero) : QString());
    txtParNumPac->setText(e.linea ? QString::number(e.linea) : QString());
    txtParNumOrd->setText(orden_ ? QString::number(orden_) : QString());
    txtParSupPA->setValue(e.supParcela);
    txtParLibreAgr->setValue(e.libreParcela);
    txtParCodPrd->setText(e.codPrd);
    Error err;
    lblPrdNombre->setText(e.codPrd.isEmpty() ? QString() : LeeCultivoDOS(datos_, e.codPrd, err).nombre);
    txtParCodVar->setText(e.codVar);
    txtParCodVar->setEnabled(!e.codVar.isEmpty());
    txtParLinAyu->setText(e.linAyu);
    txtParCodPrv->setText(e.provincia);
    txtParCodMun->setText(e.municipio);
    lblPrvNombreParcela->clear();
    lblMunNombreParcela->clear();
    if (prompter && !e.provincia.isEmpty()) {
        Funciones::CompruebaCodigo(this, txtParCodPrv, datos_, *prompter);
        if (!e.municipio.isEmpty()) Funciones::CompruebaCodigo(this, txtParCodMun, datos_, *prompter);
    }
    txtParPoligo->setValue(e.poligono);
    txtParParce->setValue(e.parcela);
    txtParRecinto->setValue(e.recinto);
    cboParSecReg->setCurrentIndex(e.secReg);
    txtParSupCat->setValue(e.supCat);
    txtParLibreCat->setValue(e.libreCat);
    txtParSupSem->setValue(e.supSem);
    cboParSemilla->setCurrentIndex(e.semilla);
    habilitaSemilla();
    chkParPascom->setChecked(e.pastosComun);
    chkPAGAPARCE->setChecked(e.aparce);
    chkMedidasPDR->setChecked(e.medidasPdr);
    chkPCAAleSig->setChecked(e.pcaAleSig);
    txtPCACAP->setValue(qlonglong(e.pcaCap));
    txtPCAAutoev->setValue(qlonglong(e.pcaAutoev));
    txtCAPDeclarado->setValue(CapDeclaradoDOS(e.pcaCap, e.pcaAutoev));
    txtPCACAP->setEnabled(e.pcaAleSig);
    txtPCAAutoev->setEnabled(e.pcaAleSig || Solicitantes::EsUsoPastos(usoSigpac_));
    txtParTipCam->setText(e.tipCam);
    txtCuaASR->setText(e.cuadroAsr);
    txtPCANumCas->setValue(e.pcaNumCas);
    const int sig[] = {e.pcaArboles.alm, e.pcaArboles.pis, e.pcaArboles.alg, e.pcaArboles.ave, e.pcaArboles.nog};
    const int dec[] = {e.arboles.alm, e.arboles.pis, e.arboles.alg, e.arboles.ave, e.arboles.nog};
    IntegerField* fs[] = {txtPCANumAlm, txtPCANumPis, txtPCANumAlg, txtPCANumAve, txtPCANumNog};
    IntegerField* fd[] = {txtParNumAlm, txtParNumPis, txtParNumAlg, txtParNumAve, txtParNumNog};
    for (int i = 0; i < 5; ++i) {
        fs[i]->setValue(sig[i]);
        fd[i]->setValue(dec[i]);
    }
    chkParMedAmb->setChecked(e.medAmb);
    txtParMed1->setText(e.medida1);
    txtParMed2->setText(e.medida2);
    txtParZMZD->setText(e.zmzd);
    txtAyu2078->setText(e.ayu2078);
    // The box's rule as a click would run it; the row's holder and area are shown as they are.
    LineaEditor agro = e;
    const CamposAgroambientalesDOS campos = CasillaAgroambientalDOS(agro);
    cboPacNifSub->clear();
    Error et;
    const QStringList titulares = TitularesSubrogacion(datos_, LetCifNif, LetSolicitud, et);
    if (!titulares.isEmpty()) cboPacNifSub->addItems(QStringList{QString()} + titulares);
    cboPacNifSub->setCurrentIndex(cboPacNifSub->findText(e.nifSub));
    txtPACSUPSUB->setValue(e.supSub);
    cboAnchura->setCurrentIndex(agro.anchura);
    cboPODA->setCurrentIndex(e.poda);
    cboEliminacion->setCurrentIndex(agro.eliminacion);
    cboImplantacion->setCurrentIndex(agro.implantacion);
    aplicaAgroambiental(campos);
    LineaEditor h = e;
    const CamposHabilitados hab = HabilitaCamposDOS(h);
    chkParPascom->setEnabled(hab.pastosComun);
    chkPAGAPARCE->setEnabled(hab.aparceria);
    vsCascara->setEnabled(hab.cascara);
    cargando_ = antes;
}

LineaEditor frmDeclaracionSuperficiesDOS::LeeEditor() const
{
    LineaEditor e;
    e.impreso = txtParNumImp->text().toInt();
    e.numero = txtParNumPa->text().toInt();
    e.linea = txtParNumPac->text().toInt();
    e.supParcela = txtParSupPA->value();
    e.libreParcela = txtParLibreAgr->value();
    e.codPrd = txtParCodPrd->text().trimmed();
    e.codVar = txtParCodVar->text().trimmed();
    e.linAyu = txtParLinAyu->text().trimmed();
    e.provincia = txtParCodPrv->text().trimmed();
    e.municipio = txtParCodMun->text().trimmed();
    e.poligono = int(txtParPoligo->value());
    e.parcela = txtParParce->value();
    e.recinto = int(txtParRecinto->value());
    e.codUso = usoSigpac_;
    e.supCat = txtParSupCat->value();
    e.libreCat = txtParLibreCat->value();
    e.supSem = txtParSupSem->value();
    e.secReg = cboParSecReg->currentIndex();
    e.secRegTexto = cboParSecReg->currentText();
    e.semilla = cboParSemilla->currentIndex();
    e.semillaTexto = cboParSemilla->currentText();
    e.medAmb = chkParMedAmb->isChecked();
    e.medida1 = txtParMed1->text().trimmed();
    e.medida2 = txtParMed2->text().trimmed();
    e.zmzd = txtParZMZD->text().trimmed();
    e.ayu2078 = txtAyu2078->text().trimmed();
    e.implantacion = cboImplantacion->currentIndex();
    e.implantacionTexto = cboImplantacion->currentText();
    e.eliminacion = cboEliminacion->currentIndex();
    e.eliminacionTexto = cboEliminacion->currentText();
    e.anchura = cboAnchura->currentIndex();
    e.anchuraTexto = cboAnchura->currentText();
    e.poda = cboPODA->currentIndex();
    e.tipCam = txtParTipCam->text().trimmed();
    e.pastosComun = chkParPascom->isChecked();
    e.aparce = chkPAGAPARCE->isChecked();
    e.medidasPdr = chkMedidasPDR->isChecked();
    e.cuadroAsr = txtCuaASR->text().trimmed();
    e.arboles = {int(txtParNumAlm->value()), int(txtParNumPis->value()), int(txtParNumAlg->value()),
                 int(txtParNumAve->value()), int(txtParNumNog->value())};
    e.nifSub = cboPacNifSub->currentText();
    e.supSub = txtPACSUPSUB->value();
    e.pcaCap = double(txtPCACAP->value());
    e.pcaAutoev = double(txtPCAAutoev->value());
    e.pcaAleSig = chkPCAAleSig->isChecked();
    e.pcaArboles = {int(txtPCANumAlm->value()), int(txtPCANumPis->value()), int(txtPCANumAlg->value()),
                    int(txtPCANumAve->value()), int(txtPCANumNog->value())};
    e.pcaNumCas = int(txtPCANumCas->value());
    for (QWidget* w : findChildren<QWidget*>()) {
        if (const QVariant tag = w->property("Tag"); tag.isValid()) e.etiquetas.insert(w->objectName(), tag.toString());
    }
    return e;
}

void frmDeclaracionSuperficiesDOS::muestraLinea()
{
    if (filaActual_ >= 0 && filaActual_ < lista_.filas.size()) {
        orden_ = Values::asInteger(lista_.filas[filaActual_].value(ColDOS::NumOrd));
        ponEditor(EditorDesdeFila(lista_.filas[filaActual_]));
    } else {
        limpiaLinea();
    }
    estado_.insertando = false;
    completando_ = false;
    recintoCambiado_ = false;
    estadoBotones(2);
    estadoBotones(0);
}

void frmDeclaracionSuperficiesDOS::limpiaLinea()
{
    orden_ = 0;
    usoSigpac_.clear();
    ponEditor(LineaEditor{});
    lblPrdNombre->clear();
    lblVarNombre->clear();
    lblPrvNombreParcela->clear();
    lblMunNombreParcela->clear();
}

void frmDeclaracionSuperficiesDOS::estadoBotones(int modo)
{
    estado_.hayFilas = !lista_.filas.isEmpty();
    Toolbar::apply(herramientas, EstadoBotonesDOS(modo, estado_));
    if (modo == 0) vsParcela->setEnabled(estado_.hayFilas || estado_.insertando);
}

void frmDeclaracionSuperficiesDOS::marcaCambio()
{
    if (cargando_ || estado_.cambiada) return;
    estadoBotones(1);
}

void frmDeclaracionSuperficiesDOS::cargaJgrCDROM()
{
    if (cargando_ || !SetoSIGPAC) return;
    for (QLabel* l : cdrom) {
        l->clear();
        l->setStyleSheet(QString());
    }
    usoSigpac_.clear();
    capSigpac_ = 0;
    LineaEditor e = LeeEditor();
    Error err;
    Funciones::RecintoSigpac r;
    if (!Funciones::LeeRecintoSigpac(*SetoSIGPAC, e.provincia, e.municipio, e.poligono, e.parcela, e.recinto, r, err) ||
        r.supTot == 0) {
        if (err) prompter->reportError(err.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"),
                                              QStringLiteral("CargaJgrCDROM")));
        return;
    }
    usoSigpac_ = r.codUso;
    capSigpac_ = r.cap;
    const auto pon = [&](const char* clave, const QString& texto) {
        QLabel* l = cdrom.value(QLatin1String(clave));
        l->setText(texto);
        l->setStyleSheet(QStringLiteral("color: #00007f; font-weight: bold;"));
    };
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    pon("Superficie", es.toString(r.supTot, 'f', 2));
    pon("Uso", r.codUso);
    pon("NombreUso", Solicitantes::NombreUsoSigpac(datos_, r.codUso));
    if (r.coeReg != 0) pon("CoeReg", es.toString(r.coeReg));
    if (r.supEle != 0) pon("SupEle", es.toString(r.supEle, 'f', 2));
    if (r.cap != 0) pon("CAP", QString::number(r.cap));
    if (r.autoev != 0) pon("Autoev", QString::number(r.autoev));
    txtPCAAutoev->setEnabled(chkPCAAleSig->isChecked() || Solicitantes::EsUsoPastos(r.codUso));
    if (TomaValoresSigpac(e, r)) {
        const bool antes = cargando_;
        cargando_ = true;
        txtParSupCat->setValue(e.supCat);
        txtPCACAP->setValue(qlonglong(e.pcaCap));
        txtPCAAutoev->setValue(qlonglong(e.pcaAutoev));
        txtCAPDeclarado->setValue(CapDeclaradoDOS(e.pcaCap, e.pcaAutoev));
        txtPCANumCas->setValue(e.pcaNumCas);
        const int v[] = {e.arboles.alm, e.arboles.pis, e.arboles.alg, e.arboles.ave, e.arboles.nog};
        IntegerField* fs[] = {txtPCANumAlm, txtPCANumPis, txtPCANumAlg, txtPCANumAve, txtPCANumNog};
        IntegerField* fd[] = {txtParNumAlm, txtParNumPis, txtParNumAlg, txtParNumAve, txtParNumNog};
        for (int i = 0; i < 5; ++i) {
            fs[i]->setValue(v[i]);
            fd[i]->setValue(v[i]);
        }
        cargando_ = antes;
    }
}

void frmDeclaracionSuperficiesDOS::Herramienta(const QString& id)
{
    if (id == QLatin1String("ID_Guardar_Cerrar")) guardar();
    else if (id == QLatin1String("ID_Salir")) cerrar();
    else if (id == QLatin1String("ID_Deshacer")) deshacer();
    else if (id == QLatin1String("ID_Insertarnuevo")) insertarNuevo();
    else if (id == QLatin1String("ID_Borrar")) borrar();
    else if (Funciones::EsNavegacion(id))
        Funciones::MueveFilaGrid(jgrPARDOS, id);
    else if (id == QLatin1String("ID_Ordenarporimpresos")) {
        jgrPARDOS->model()->setGroups({});
        jgrPARDOS->model()->setSortKeys({{ColDOS::Imp, Qt::AscendingOrder},
                                          {ColDOS::NumPa, Qt::AscendingOrder},
                                          {ColDOS::SubPar, Qt::AscendingOrder}});
        jgrPARDOS->refresh();
        if (jgrPARDOS->rowCount() > 0) jgrPARDOS->setCurrentRow(jgrPARDOS->model()->dataRow(jgrPARDOS->model()->firstDataIndex()));
    } else if (id == QLatin1String("ID_ConsultaSIGPAC")) {
        if (!SetoSIGPAC) {
            prompter->message(QStringLiteral("Los datos del CD-ROM del SIGPAC no están disponibles.\n"
                                             "Asegúrese de que la localización de los mismos sea la correcta"),
                              Icon::Warning);
            return;
        }
        frmCSigPAC c(SetoSIGPAC, datos_, prompter, this);
        c.exec();
    } else if (id == QLatin1String("ID_Notas")) {
        frmNotas n(this);
        n.CifNif = LetCifNif;
        n.nombre = LetNombreSolicitante;
        n.oDatos = &datos_;
        n.prompter = prompter;
        n.exec();
    } else if (id == QLatin1String("ID_Calculadora")) {
        Funciones::AbreCalculadora(*prompter);
    } else {
        const QHash<QString, QString> entradas{{QStringLiteral("ID_ASR"), kFrmASR},
                                               {QStringLiteral("ID_ResumenPAC"), Validacion::kFrmResumenSuperficies},
                                               {QStringLiteral("ID_CalculoDeRetiradayBarbecho"), kFrmBalanceRetirada},
                                               {QStringLiteral("ID_DistribucionCatastral"), kFrmDistribucionCatastral},
                                               {QStringLiteral("ID_ResumenPAC"), Validacion::kFrmResumenSuperficies}};
        if (const auto it = entradas.find(id); it != entradas.end()) {
            EntryCall c(datos_, *prompter);
            c.ventana = this;
            c.sigpac = SetoSIGPAC;
            c.propiedades = PropiedadesCalculadoraDOS(id, LetCifNif, LetNombreSolicitante, LetSolicitud, lista_.filas,
                                                      jgrPARDOS->currentRow());
            EntryPoints::call(*it, c);
            if (id == QLatin1String("ID_DistribucionCatastral")) jgrPARDOS->view()->viewport()->update();
        }
    }
}

void frmDeclaracionSuperficiesDOS::insertarNuevo()
{
    if (!herramientas.value(QStringLiteral("ID_Insertarnuevo"))->isEnabled()) return;
    if (Error e = AseguraFilaASR(datos_, LetCifNif, LetSolicitud)) prompter->reportError(e);
    limpiaLinea();
    vsParcela->setEnabled(true);
    Error err;
    LineaEditor e;
    qint64 orden = 0;
    completando_ = ParcelaACompletarDOS(datos_, LetCifNif, LetSolicitud, lista_.lineas, e, orden, err);
    if (completando_) {
        for (int i = 0; i < lista_.lineas.size(); ++i)
            if (lista_.lineas[i].impreso == e.impreso && lista_.lineas[i].numero == e.numero) {
                cargando_ = true;
                jgrPARDOS->setCurrentRow(i);
                filaActual_ = i;
                cargando_ = false;
                break;
            }
        prompter->message(QStringLiteral("Parcela agrícola incompleta: Añadiendo para completar"));
        orden_ = orden;
        ponEditor(e);
        txtParCodPrv->setFocus();
    } else {
        if (err) prompter->reportError(err);
        txtParSupPA->setFocus();
    }
    estado_.insertando = true;
    estadoBotones(0);
}

void frmDeclaracionSuperficiesDOS::borrar()
{
    if (!herramientas.value(QStringLiteral("ID_Borrar"))->isEnabled()) return;
    const int fila = jgrPARDOS->currentRow();
    if (fila < 0 || fila >= lista_.filas.size()) return;
    if (!BorraLineaDOS(datos_, *prompter, LetCifNif, LetSolicitud, lista_.filas[fila])) return;
    if (Error e = Renumerar(datos_, LetCifNif, LetSolicitud)) prompter->reportError(e);
    if (Error e = RenumeraOrden(datos_, LetCifNif, LetSolicitud)) prompter->reportError(e);
    algoGuardado_ = true;
    cargando_ = true;
    cargaParcelas();
    const int nueva = std::min(fila, int(lista_.filas.size()) - 1);
    if (nueva >= 0) jgrPARDOS->setCurrentRow(nueva);
    cargando_ = false;
    filaActual_ = nueva;
    estado_.insertando = false;
    muestraLinea();
    cargaJgrCDROM();
    herramientas.value(QStringLiteral("ID_Ordenarporimpresos"))->setEnabled(!lista_.filas.isEmpty());
    stbMensaje->setText(QString::number(lista_.filas.size()) + QStringLiteral(" parcelas agrícolas"));
    jgrPARDOS->view()->setFocus();
}

void frmDeclaracionSuperficiesDOS::guardar()
{
    if (!herramientas.value(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled()) return;
    if (QWidget* f = focusWidget(); f && !valida(f)) return;
    DeclaracionDOS d;
    d.cifNif = LetCifNif;
    d.solicitud = LetSolicitud;
    d.editor = LeeEditor();
    d.lineas = lista_.lineas;
    d.filaActual = estado_.insertando ? -1 : filaActual_;
    d.lineaNueva = estado_.insertando;
    d.lineaNuevaParcelaExistente = estado_.insertando && completando_;
    d.leida = &leida_;
    VentanasDos propias(datos_, *prompter, this);
    const ResultadoGuardar r = GuardarLinea(datos_, *prompter, ventanas ? *ventanas : propias, d);
    if (!r.guardado) {
        if (QWidget* w = findChild<QWidget*>(r.foco)) w->setFocus();
        return;
    }
    algoGuardado_ = true;
    Error err;
    const CultivoDOS c = LeeCultivoDOS(datos_, d.editor.codPrd, err);
    copia_ = FilaDesdeEditor(d.editor, orden_, c.nombre, lblVarNombre->text(), {});
    estado_.insertando = false;
    estadoBotones(2);
    cargando_ = true;
    if (Error e = Renumerar(datos_, LetCifNif, LetSolicitud)) prompter->reportError(e);
    cargaParcelas();
    // The line written, by its place in the parcel.
    int fila = -1;
    for (int i = 0; i < lista_.lineas.size(); ++i)
        if (lista_.lineas[i].codMun == d.editor.provincia + d.editor.municipio &&
            lista_.lineas[i].poligono == d.editor.poligono && lista_.lineas[i].parcela == d.editor.parcela &&
            lista_.lineas[i].recinto == d.editor.recinto && lista_.lineas[i].impreso == d.editor.impreso)
            fila = i;
    if (fila < 0 && !lista_.filas.isEmpty()) fila = 0;
    if (fila >= 0) jgrPARDOS->setCurrentRow(fila);
    cargando_ = false;
    filaActual_ = fila;
    muestraLinea();
    cargaJgrCDROM();
    estadoBotones(0);
    jgrPARDOS->view()->setFocus();
}

void frmDeclaracionSuperficiesDOS::deshacer()
{
    if (estado_.cambiada &&
        prompter->ask(QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"),
                      Buttons::YesNo, Answer::No) != Answer::Yes)
        return;
    estado_.insertando = false;
    muestraLinea();
    estadoBotones(2);
}

void frmDeclaracionSuperficiesDOS::cerrar()
{
    if (estado_.cambiada) {
        if (prompter->ask(QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"),
                          Buttons::YesNo, Answer::No) != Answer::Yes)
            return;
        deshacer();
    }
    barTrabajando->setVisible(true);
    ProgressBarSink progreso(barTrabajando);
    if (!OcultarFormulario(datos_, *prompter, progreso, kVentanaDeclaracionDOS, LetCifNif, LetSolicitud,
                           algoGuardado_)) {
        barTrabajando->setVisible(false);
        return;
    }
    barTrabajando->setVisible(false);
    algoGuardado_ = false;
    QDialog::reject();
}

void frmDeclaracionSuperficiesDOS::reject() { cerrar(); }

bool frmDeclaracionSuperficiesDOS::valida(QWidget* campo)
{
    if (cargando_) return true;
    const auto rechaza = [&](const QString& texto) {
        prompter->message(texto, Icon::Critical);
        campo->setFocus();
        return false;
    };
    if (campo == txtParCodPrd) {
        const QString prd = txtParCodPrd->text().trimmed();
        // An empty crop passes the check: the line then has no form or ASR list.
        if (prd.isEmpty()) {
            lblPrdNombre->clear();
        } else {
            Error e;
            const CultivoDOS c = LeeCultivoDOS(datos_, prd.rightJustified(3, QLatin1Char('0')), e);
            if (!c.existe) {
                QApplication::beep();
                return rechaza(QStringLiteral("Código inexistente"));
            }
            txtParCodPrd->setText(prd.rightJustified(3, QLatin1Char('0')));
            if (complementaria_ && txtParCodPrd->text() != QLatin1String("082"))
                return rechaza(QStringLiteral(
                    "En solicitudes complementarias de remolacha sólo se puede elegir el cultivo remolacha."));
            lblPrdNombre->setText(c.nombre);
        }
        calculaImpreso();
        LineaEditor e2 = LeeEditor();
        const CamposHabilitados h = HabilitaCamposDOS(e2);
        chkPAGAPARCE->setEnabled(h.aparceria);
        chkParPascom->setEnabled(h.pastosComun);
        vsCascara->setEnabled(h.cascara);
        // Only a crop with a choice of varieties asks for one; otherwise the aid lines come next.
        Error ev;
        const bool variedades = VariasVariedades(datos_, txtParCodPrd->text(), ev);
        if (ev) prompter->reportError(ev);
        txtParCodVar->setEnabled(variedades);
        if (!variedades) txtParLinAyu->setFocus();
        habilitaSemilla();
    } else if (campo == cboParSecReg) {
        if (!estado_.cambiada) return true;
        const SecRegCorregido s = CorrigeSecRegDOS(txtParCodPrd->text(), cboParSecReg->currentIndex());
        if (!s.error.isEmpty()) {
            prompter->message(s.error, Icon::Critical);
            cboParSecReg->setCurrentIndex(s.secReg);
        }
        calculaImpreso();
    } else if (campo == txtParLinAyu || campo == txtParMed1) {
        if (complementaria_ && campo == txtParLinAyu && txtParLinAyu->text().trimmed() != QLatin1String("V") &&
            txtParLinAyu->text().trimmed() != QLatin1String("R"))
            return rechaza(QStringLiteral(
                "Para solicitudes complementarias de remolacha sólo se puede pedir línea de ayuda V ó R"));
        QString codigos = txtParMed1->text() + txtParMed2->text();
        codigos.remove(QLatin1Char(' '));
        if (campo == txtParMed1 && !codigos.isEmpty() &&
            !MedidasCompatiblesCultivo(datos_, txtParCodPrd->text().trimmed(), txtParCodVar->text().trimmed(),
                                       codigos, *prompter)) {
            campo->setFocus();
            return false;
        }
        calculaImpreso();
    } else if (campo == txtParSupPA) {
        LineaEditor e = LeeEditor();
        const double libre = estado_.insertando && !completando_
                                 ? e.supParcela
                                 : LibreParcelaLineas(lista_.lineas, estado_.insertando ? -1 : filaActual_, e);
        txtParLibreAgr->setValue(libre);
        const QString m = CompruebaSupParcelaDOS(e.supParcela, libre, e.supSem);
        if (!m.isEmpty()) return rechaza(m);
    } else if (campo == txtPACSUPSUB) {
        const QString m = CompruebaSupSubrogadaDOS(txtPACSUPSUB->value(), txtParSupPA->value());
        if (!m.isEmpty()) return rechaza(m);
    } else if ((campo == txtParCodPrv || campo == txtParCodMun) &&
               !Funciones::CompruebaCodigo(this, static_cast<QLineEdit*>(campo), datos_, *prompter)) {
        campo->setFocus();
        return false;
    } else if (campo == txtParCodPrv || campo == txtParCodMun || campo == txtParPoligo || campo == txtParParce ||
               campo == txtParRecinto) {
        if (recintoCambiado_) {
            cargaJgrCDROM();
            recintoCambiado_ = false;
        }
        LineaEditor e = LeeEditor();
        txtParLibreCat->setValue(LibreRecintoLineas(lista_.lineas, -1, e));
        if (campo == txtParRecinto && !chkPCAAleSig->isChecked() && SetoSIGPAC) {
            txtPCACAP->setValue(qlonglong(capSigpac_));
            txtPCACAP->setEnabled(false);
        }
    }
    return true;
}

void frmDeclaracionSuperficiesDOS::calculaImpreso()
{
    Error e;
    const ImpresoLinea i =
        CalculaImpresoDOS(datos_, LeeEditor(), complementaria_, modificacion_, LetCifNif, LetSolicitud, e);
    if (e) {
        prompter->reportError(e);
        return;
    }
    txtParNumImp->setText(i.vacio ? QString() : QString::number(i.impreso));
    txtCuaASR->setText(i.cuadroAsr);
    if (i.numero) txtParNumPa->setText(QString::number(i.numero));
}

void frmDeclaracionSuperficiesDOS::habilitaSemilla()
{
    const QString prd = txtParCodPrd->text().trimmed();
    Error e;
    const bool semilla = !prd.isEmpty() && Solicitudes::EsCerealOleaginosa(datos_, prd, e);
    if (e && prompter) prompter->reportError(e);
    cboParSemilla->setEnabled(semilla);
    if (!semilla) cboParSemilla->setCurrentIndex(-1);
}

void frmDeclaracionSuperficiesDOS::repite(QWidget* campo)
{
    const QHash<QString, QVariant> v = RepiteUltimaLinea(campo->objectName(), copia_);
    const bool medAmbAntes = chkParMedAmb->isChecked();
    for (auto it = v.begin(); it != v.end(); ++it) {
        QWidget* w = findChild<QWidget*>(it.key());
        if (auto* d = qobject_cast<DecimalField*>(w)) d->setValue(Values::asNumber(it.value()));
        else if (auto* n = qobject_cast<IntegerField*>(w)) n->setValue(Values::asInteger(it.value()));
        else if (auto* l = qobject_cast<QLineEdit*>(w)) l->setText(Values::asText(it.value()));
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (it.value().typeId() == QMetaType::QString) c->setCurrentIndex(c->findText(it.value().toString()));
            else c->setCurrentIndex(it.value().toInt());
        } else if (auto* k = qobject_cast<QCheckBox*>(w)) k->setChecked(it.value().toBool());
    }
    if (!v.isEmpty()) {
        if (campo == txtParRecinto || campo == txtParPoligo || campo == txtParParce || campo == txtParCodPrv ||
            campo == txtParCodMun)
            recintoCambiado_ = true;
        marcaCambio();
        if (campo == txtParMed1) aplicaSubrogacion();
        // A box whose state the copy changed runs its click rule as a click would.
        if (campo == chkParMedAmb && chkParMedAmb->isChecked() != medAmbAntes) clicAgroambiental();
    }
}

void frmDeclaracionSuperficiesDOS::abreRecintos()
{
    const QString codMun = txtParCodPrv->text().trimmed() + txtParCodMun->text().trimmed();
    int elegido = 0;
    if (eligeRecinto) {
        elegido = eligeRecinto(codMun, int(txtParPoligo->value()), txtParParce->value());
    } else {
        frmRecintosSigPac v(SetoSIGPAC, datos_, this);
        v.Carga(codMun, int(txtParPoligo->value()), txtParParce->value());
        v.exec();
        elegido = v.RecintoSeleccionado();
    }
    if (elegido != 0) {
        txtParRecinto->setValue(elegido);
        recintoCambiado_ = true;
        txtParSupCat->setValue(0);
        marcaCambio();
        valida(txtParRecinto);
    } else {
        estadoBotones(2);
        estadoBotones(0);
    }
    txtParRecinto->setFocus();
}

DialogosLineaDOS& frmDeclaracionSuperficiesDOS::dialogosLinea()
{
    if (dialogos) return *dialogos;
    dialogosPropios_ = std::make_unique<DialogosLineaPropios>(datos_, *prompter, this, LetCifNif, LetSolicitud);
    return *dialogosPropios_;
}

bool frmDeclaracionSuperficiesDOS::abreBusqueda(QLineEdit* campo)
{
    const std::optional<BusquedaCampo> b = BusquedaCampoDOS(campo->objectName(), LeeEditor());
    if (!b) return false;
    if (!b->previo.isEmpty()) {
        auto* previo = findChild<QLineEdit*>(b->previo);
        if (!Funciones::CompruebaCodigo(this, previo, datos_, *prompter)) {
            previo->setFocus();
            return true;
        }
    }
    if (!b->parametro.isEmpty()) datos_.ParamQuery(b->parametro, b->valor);
    frmLookUp* w = frmLookUp::Obtener(this);
    w->oDatos = &datos_;
    w->prompter = prompter;
    w->sTabla = b->lista;
    QPointer<QWidget>* destinos[] = {&w->oControl1, &w->oControl2, &w->oControl3, &w->oControl4};
    for (int i = 0; i < 4; ++i) {
        const QString nombre = b->controles.value(i);
        *destinos[i] = nombre.isEmpty() ? nullptr : findChild<QWidget*>(nombre);
    }
    const QString antes = campo->text(), provinciaAntes = txtParCodPrv->text();
    if (muestraBusqueda) muestraBusqueda(*w);
    else w->exec();
    if (b->municipioIne && campo->text() != antes && !campo->text().isEmpty()) {
        Error e;
        const QString catastral = Solicitantes::CatastralDeINE(datos_, txtParCodPrv->text(), campo->text(), e);
        if (e) prompter->reportError(e.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"),
                                          QStringLiteral("txtParCodMun_KeyDown")));
        campo->setText(catastral);
    }
    // A value the list put in is a change as a typed one is.
    if (campo->text() != antes || txtParCodPrv->text() != provinciaAntes) {
        if (campo == txtParCodPrv || campo == txtParCodMun) recintoCambiado_ = true;
        if (campo->text() != antes) cambiaCodigo(campo);
        marcaCambio();
    }
    campo->setFocus();
    valida(campo);
    return true;
}

bool frmDeclaracionSuperficiesDOS::abreLineasAyuda()
{
    Error e;
    bool mostrado = false, escape = false;
    const std::optional<QString> r = AbreLineasAyudaDOS(datos_, dialogosLinea(), LeeEditor(), lblPrdNombre->text(),
                                                        complementaria_, mostrado, e, &escape);
    if (e) {
        prompter->reportError(e.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"),
                                   QStringLiteral("AbreLineasAyuda")));
        return false;
    }
    if (mostrado) txtParLinAyu->setFocus();
    if (r) {
        marcaCambio();
        txtParLinAyu->setText(*r);
        cambiaLineasAyuda();
    }
    return escape;
}

void frmDeclaracionSuperficiesDOS::cambiaCodigo(QLineEdit* campo)
{
    LineaEditor e = LeeEditor();
    if (campo == txtParCodPrd) {
        CambiaCultivoDOS(e);
        txtParCodVar->setText(e.codVar);
        lblVarNombre->clear();
    } else if (campo == txtParCodVar) {
        CambiaVariedadDOS(e);
    } else {
        return;
    }
    txtParLinAyu->setText(e.linAyu);
    cambiaLineasAyuda();
}

void frmDeclaracionSuperficiesDOS::cambiaLineasAyuda()
{
    LineaEditor e = LeeEditor();
    const LineasAyudaHabilitan h = CambiaLineasAyudaDOS(e);
    chkParPascom->setEnabled(h.pastosComun);
    chkParPascom->setChecked(e.pastosComun);
    cboPODA->setEnabled(h.poda);
    cboPODA->setCurrentIndex(e.poda);
}

void frmDeclaracionSuperficiesDOS::abreTipoCambio()
{
    const std::optional<QString> r = AbreTipoCambioDOS(dialogosLinea(), LeeEditor());
    txtParTipCam->setFocus();
    if (!r) return;
    marcaCambio();
    txtParTipCam->setText(*r);
}

bool frmDeclaracionSuperficiesDOS::abreAgroambiental(bool porTecla)
{
    const LineaEditor e = LeeEditor();
    Error err;
    const CultivoDOS cultivo = LeeCultivoDOS(datos_, e.codPrd, err);
    const AgroambientalDOS a = AbreAgroambientalDOS(dialogosLinea(), e, cultivo.nombre, porTecla);
    txtAyu2078->setText(a.ayu2078);
    if (!a.cambiada) return true;
    marcaCambio();
    txtParMed1->setText(a.medida1);
    txtParMed2->setText(a.medida2);
    txtParZMZD->setText(a.zona);
    aplicaSubrogacion();
    return valida(txtParMed1);
}

void frmDeclaracionSuperficiesDOS::aplicaSubrogacion()
{
    LineaEditor s = LeeEditor();
    const bool subroga = SubrogacionDOS(s);
    cboPacNifSub->setEnabled(subroga);
    txtPACSUPSUB->setEnabled(subroga);
    if (!subroga) {
        cboPacNifSub->setCurrentIndex(-1);
        txtPACSUPSUB->setValue(0);
    }
}

void frmDeclaracionSuperficiesDOS::clicAgroambiental()
{
    if (cargando_) return;
    if (chkParMedAmb->isChecked()) {
        const QString rechazo = RechazoAgroambientalDOS(txtParCodPrv->text());
        if (!rechazo.isEmpty()) {
            prompter->message(rechazo, Icon::Critical);
            chkParMedAmb->setChecked(false);
        }
    }
    marcaCambio();
    if (chkParMedAmb->isChecked() && !(estado_.insertando && completando_)) abreAgroambiental(false);
    LineaEditor e = LeeEditor();
    const CamposAgroambientalesDOS c = CasillaAgroambientalDOS(e);
    txtParMed1->setText(e.medida1);
    txtParMed2->setText(e.medida2);
    txtParZMZD->setText(e.zmzd);
    txtAyu2078->setText(e.ayu2078);
    if (e.nifSub.isEmpty()) cboPacNifSub->setCurrentIndex(-1);
    txtPACSUPSUB->setValue(e.supSub);
    cboAnchura->setCurrentIndex(e.anchura);
    cboImplantacion->setCurrentIndex(e.implantacion);
    cboEliminacion->setCurrentIndex(e.eliminacion);
    aplicaAgroambiental(c);
    if (!e.medAmb) valida(txtParMed1);
}

void frmDeclaracionSuperficiesDOS::aplicaAgroambiental(const CamposAgroambientalesDOS& c)
{
    for (QWidget* w : {static_cast<QWidget*>(txtParMed1), static_cast<QWidget*>(txtParMed2),
                       static_cast<QWidget*>(txtParZMZD), static_cast<QWidget*>(txtAyu2078),
                       FieldFactory::etiquetaDe(txtAyu2078)})
        if (w) w->setEnabled(c.medidas);
    cboPacNifSub->setEnabled(c.subrogacion);
    txtPACSUPSUB->setEnabled(c.subrogacion);
    if (c.anchura) cboAnchura->setEnabled(*c.anchura);
    if (c.implantacion) cboImplantacion->setEnabled(*c.implantacion);
    if (c.eliminacion) cboEliminacion->setEnabled(*c.eliminacion);
}

void frmDeclaracionSuperficiesDOS::clicAlegacion()
{
    if (cargando_) return;
    LineaEditor e = LeeEditor();
    const CoeficientesDOS c =
        ClicAlegacionDOS(e, SetoSIGPAC ? std::optional<double>(capSigpac_) : std::nullopt, usoSigpac_);
    txtPCACAP->setValue(qlonglong(e.pcaCap));
    txtPCACAP->setEnabled(c.cap);
    txtPCAAutoev->setValue(qlonglong(e.pcaAutoev));
    txtPCAAutoev->setEnabled(c.autoev);
    txtCAPDeclarado->setValue(CapDeclaradoDOS(e.pcaCap, e.pcaAutoev));
}

void frmDeclaracionSuperficiesDOS::ayudaFoco(QWidget* antes, QWidget* ahora)
{
    // Only the pointers of this window's own controls are followed: the others may be gone by now.
    const auto nombre = [this](QWidget* w) -> QString {
        if (!w) return {};
        if (w == jgrPARDOS->view()) return jgrPARDOS->objectName();
        for (QGroupBox* marco : {vsParcela, vsCascara, vsAgroamb})
            for (QWidget* c : marco->findChildren<QWidget*>())
                if (c == w) return c->objectName();
        return {};
    };
    const QString salida = nombre(antes), entrada = nombre(ahora);
    if (!salida.isEmpty() && BorraAyudaAlSalirDOS(salida)) lblMensajes->clear();
    if (const std::optional<QString> t = LineaAyudaDOS(entrada)) lblMensajes->setText(*t);
}

bool frmDeclaracionSuperficiesDOS::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == jgrPARDOS->view()) {
            if (k->key() == Qt::Key_Insert) {
                insertarNuevo();
                return true;
            }
            if (k->key() == Qt::Key_Delete) {
                borrar();
                return true;
            }
            return false;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        // F4 opens the field's dialog; Tab and Enter open it on their way to the next field. The aid-line dialog
        // left with Esc keeps the focus in its field, and the next Tab or Enter goes on without it.
        const bool f4 = Funciones::EsTeclaBusqueda(event);
        const bool sigue = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const bool conDialogo =
            w == txtParLinAyu || w == txtParTipCam || (w == txtParMed1 && chkParMedAmb->isChecked());
        const bool tras = w == txtParLinAyu && ayudaDejada_ && sigue;
        ayudaDejada_ = false;
        if ((f4 || sigue) && conDialogo && !tras) {
            if (w == txtParLinAyu) {
                if (abreLineasAyuda() && !f4) {
                    ayudaDejada_ = true;
                    return true;
                }
            } else if (w == txtParTipCam) {
                abreTipoCambio();
            } else if (!abreAgroambiental(true)) {
                return true;  // refused, with its message: the focus stays
            }
            if (f4) return true;
            if (k->key() == Qt::Key_Tab) return false;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter moves on when pressed; its release, which then reaches the next field (or the field whose
            // message box it closed), does nothing. A validation that sent the focus elsewhere has moved on already.
            // The window's own focus is asked: after a dialog the window may not be active again yet.
            if (valida(w) && focusWidget() == w) focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_F9) {
            repite(w);
            return true;
        }
        if (Funciones::EsTeclaBusqueda(event) && w == txtParRecinto) {
            abreRecintos();
            return true;
        }
        if (Funciones::EsTeclaBusqueda(event) && (w == txtParCodPrv || w == txtParCodMun || w == txtParCodPrd ||
                                                 w == txtParCodVar)) {
            abreBusqueda(static_cast<QLineEdit*>(w));
            return true;
        }
        if (k->key() == Qt::Key_Escape && w != txtParTipCam) {
            deshacer();
            if (!estado_.cambiada) jgrPARDOS->view()->setFocus();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
        // Whatever way the keyboard reaches a field, typing replaces its value.
        if (auto* l = qobject_cast<QLineEdit*>(watched)) l->selectAll();
    }
    if (event->type() == QEvent::FocusIn && watched == txtParSupSem && !cargando_) {
        LineaEditor e = LeeEditor();
        const int fila = estado_.insertando ? -1 : filaActual_;
        const double libreP = estado_.insertando && completando_ ? e.libreParcela
                                                                 : LibreParcelaLineas(lista_.lineas, fila, e);
        const double libreC = LibreRecintoLineas(lista_.lineas, fila, e);
        txtParLibreAgr->setValue(libreP);
        txtParLibreCat->setValue(libreC);
        if (txtParSupSem->value() == 0) {
            txtParSupSem->setValue(PropuestaSupSembrada(libreP, libreC));
            txtParSupSem->selectAll();
        }
    } else if (event->type() == QEvent::FocusOut && !cargando_ && watched != jgrPARDOS->view()) {
        // A field is checked whenever the user leaves it, by the keyboard or by a click elsewhere.
        auto* fo = static_cast<QFocusEvent*>(event);
        if (fo->reason() == Qt::TabFocusReason || fo->reason() == Qt::BacktabFocusReason ||
            fo->reason() == Qt::MouseFocusReason)
            if (auto* w = qobject_cast<QWidget*>(watched)) valida(w);
    }
    return QDialog::eventFilter(watched, event);
}

void frmDeclaracionSuperficiesDOS::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cerrar();
        return;
    }
    QDialog::keyPressEvent(event);
}
