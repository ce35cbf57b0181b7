/*
 * Builds the controls of the declaration window once, from its constructor: tools, list, SIGPAC
 * figures, line editor and status row. One set of QActions made from a table serves the tool band,
 * the menus and the shortcuts, and they lead to pulsaHerramienta. construye must make the SIGPAC
 * frame before it calls construyeEditor, which places that frame beside the agri-environment one.
 * The editor's signals are connected last, when the fields have become children of their frames.
 * They are signals sent by user input, so filling the fields from code does not mark the line as
 * changed.
 */
#include "declaration/ui/frmDeclaracionSuperficiesDOS.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <span>
#include <vector>

#include "declaration/entradas_declaracion.h"
#include "shell/session/entry_points.h"
#include "shell/text/value_readers.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/field_factory.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/progress_bar.h"
#include "shell/ui/window_frame.h"

using namespace Declaracion;

// The window's controls: tools, menus, list, SIGPAC frame and the line editor's frames, laid out to fit a
// screen of 1280 pixels.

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
// The number of leading entries that go into the band: ID_Salir is the first and
// ID_ConsultaSIGOleicola the eighteenth. ID_Primerregistro, the nineteenth, begins those left to
// the menus. Adding a band tool means placing it before that entry and raising this number.
constexpr std::size_t kEnBandaDos = 18;
// Each identifier here must also be in kHerramientasDos: construye looks the action up and uses it
// without a null test.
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
// Menus refer to tools by identifier and hold no text or state for them, so enabling or renaming a
// tool shows in its menu entry as well. ID_Ira stands for a submenu that construye attaches
// afterwards.
const std::pair<const char*, std::vector<const char*>> kMenusDos[] = {
    {"&Archivo", {"ID_Guardar_Cerrar", "ID_Salir"}},
    {"&Edición", {"ID_Deshacer"}},
    {"&Registros", {"ID_Ira", "ID_Insertarnuevo", "ID_Borrar", "ID_Ordenarporimpresos"}},
    {"&Varios ",
     {"ID_ASR", "ID_ResumenPAC", "ID_ResumenAMB", "ID_CalculoDeRetiradayBarbecho", "ID_DistribucionCatastral",
      "ID_Croquis", "ID_Calculadora", "ID_Notas"}},
};

// Adding items to an empty QComboBox selects the first one. Index -1 takes that back, so the list
// starts blank and an untouched field can be told from a chosen first entry.
QComboBox* listaDos(QWidget* padre, const QString& nombre, const QStringList& entradas)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->addItems(entradas);
    c->setCurrentIndex(-1);
    return c;
}

// The object name matters beyond styling: after a refused save, guardar finds the field to focus
// by that name.
QCheckBox* casillaDos(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(nombre);
    return c;
}

}  // namespace

// The order of the steps matters. The actions come before the band and the menus that show them,
// and vseCDROM before construyeEditor, which lays it out. Widgets are made with the window as
// parent, and a layout moves them under the frame it belongs to.
void frmDeclaracionSuperficiesDOS::construye()
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    // Eighteen tools: pictures alone, with their tips, keep them all in sight.
    QToolBar* tlb = Toolbar::creaBarra(this, QStringLiteral("tlbDeclaracionSuperficies"),
                                       QStringLiteral("Herramientas"), {.lado = 24});
    // All tools share this one callback, which receives the identifier; a new tool therefore needs
    // its branch in pulsaHerramienta.
    herramientas = Toolbar::crea(this, kHerramientasDos, [this](const QString& id) { pulsaHerramienta(id); });
    for (const auto& [id, tecla] : kTeclasDos) {
        QAction* a = herramientas.value(QLatin1String(id));
        a->setShortcut(tecla);
        // The key works wherever the focus is within this window. A disabled action ignores its
        // shortcut too, so the tool states also govern the keyboard.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    Funciones::MenusFilas(this, herramientas);
    // Takes the first eighteen entries as a view on the table, without copying them.
    Toolbar::anadeTabla(tlb, herramientas, std::span(kHerramientasDos).first(kEnBandaDos));
    v->addWidget(tlb);
    // The menu bar over the band, made of the same tools; "Ir a" opens the row tools.
    auto* mnu = new QMenuBar(this);
    mnu->setObjectName(QStringLiteral("mnuDeclaracionSuperficies"));
    // The titles hold accented letters in UTF-8, so they are converted with fromUtf8; the
    // identifiers are plain ASCII, for which QLatin1String is enough.
    for (const auto& [titulo, ids] : kMenusDos) {
        QMenu* m = mnu->addMenu(QString::fromUtf8(titulo));
        for (const char* id : ids) m->addAction(herramientas.value(QLatin1String(id)));
    }
    auto* irA = new QMenu(this);
    for (const char* id : {"ID_Primerregistro", "ID_Anterior", "ID_Siguiente", "ID_Ultimo"})
        irA->addAction(herramientas.value(QLatin1String(id)));
    // Giving the action a menu turns its entry under Registros into a submenu. The entry was added
    // above, and this still reaches it because both are the same action.
    herramientas.value(QStringLiteral("ID_Ira"))->setMenu(irA);
    // Qt keeps this checkable action in step with the band, so it both shows and hides the band
    // and tells whether it is in sight.
    QAction* barra = tlb->toggleViewAction();
    barra->setText(QStringLiteral("Barra de Herramientas"));
    mnu->addMenu(QStringLiteral("Barras "))->addAction(barra);
    v->setMenuBar(mnu);

    lblSolicitante = WindowFrame::applicantLine(this, v);

    jgrPARDOS = new DataGrid(this);
    jgrPARDOS->setObjectName(QStringLiteral("jgrPARDOS"));
    jgrPARDOS->setGroupBoxVisible(false);
    QList<GridColumn> cols;
    for (const ColumnaDOS& c : ColumnasListaDOS()) {
        // A column with a format is taken as a figure: it is wider, 900 against 700, and aligned
        // to the right. The remaining columns are aligned to the left.
        const bool numero = !c.formato.isEmpty();
        GridColumn g(c.clave, c.titulo, numero ? 900 : 700,
                     numero ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter, c.formato);
        g.visible = c.visible;
        g.checkBox = c.casilla;
        cols.append(g);
    }
    jgrPARDOS->setColumns(cols);
    // The filter is set on the inner view because that is the widget that gets the keys while the
    // list has the focus.
    jgrPARDOS->view()->installEventFilter(this);
    connect(jgrPARDOS, &DataGrid::currentRowChanged, this, &frmDeclaracionSuperficiesDOS::filaCambiada);
    // The afforestation button answers on the rows of forms 4, 5 and 7 only.
    connect(jgrPARDOS->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // Sorting changes the order on screen, so the clicked index is turned into its row in
        // lista_.filas. The range is tested below because an index need not stand for a line.
        const int fila = jgrPARDOS->model()->dataRow(i);
        if (i.column() != ColDOS::Forestacion || fila < 0 || fila >= lista_.filas.size()) return;
        // A form number of 3 or less ends the click here; with 4, for example, the window is
        // opened.
        if (Values::asInteger(lista_.filas[fila].value(ColDOS::Imp)) <= 3) return;
        EntryCall c(datos_, *prompter);
        c.ventana = this;
        const QVariantList& f = lista_.filas[fila];
        c.propiedades.insert(QStringLiteral("LetCifNif"), LetCifNif);
        c.propiedades.insert(QStringLiteral("LetSolicitud"), LetSolicitud);
        c.propiedades.insert(QStringLiteral("LetNombreSolicitante"), LetNombreSolicitante);
        // Form and parcel come from the clicked row of the list, not from the editor, whose
        // contents may be unsaved.
        c.propiedades.insert(QStringLiteral("LetImpreso"), f.value(ColDOS::Imp));
        c.propiedades.insert(QStringLiteral("letParcela"), f.value(ColDOS::NumPa));
        EntryPoints::call(kFrmDatosForestacion, c);
    });
    v->addWidget(jgrPARDOS, 1);

    // Created here, but given its place by construyeEditor, which puts it in the lower row of the
    // editor.
    vseCDROM = FieldFactory::marco(this, QStringLiteral("Datos SIGPAC"), QStringLiteral("vseCDROM"));
    auto* g = new QGridLayout(vseCDROM);
    // The first text is the key under which the label is kept in cdrom and the end of its object
    // name; the second is the caption. An empty caption marks a figure that takes a whole row.
    const char* figuras[][2] = {{"Superficie", "Superficie (ha):"},
                                {"Uso", "Uso:"},
                                {"NombreUso", ""},
                                {"CoeReg", "Coef. regadío (%):"},
                                {"CoePas", "Coef. pastos (%):"},
                                {"SupEle", "Sup. elegible (ha):"},
                                {"CAP", "CAP (%):"},
                                {"Autoev", "Coef. autoev. (%):"}};
    // Two figures a row, the land use's name on a row of its own under its code.
    int r = 0, c = 0;
    // Traced through: Superficie and Uso fill row 0, NombreUso takes row 1 across four columns,
    // CoeReg and CoePas fill row 2, SupEle and CAP row 3, and Autoev stands alone in row 4.
    for (const auto& f : figuras) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblSIG") + QLatin1String(f[0]));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(70);
        cdrom.insert(QLatin1String(f[0]), l);
        if (*f[1] == '\0') {
            l->setWordWrap(true);
            // Leaves a half-filled row before the wide label is placed, so that the two do not
            // overlap. As the table stands, Uso has just completed its row and c is 0, so nothing
            // is skipped.
            if (c > 0) ++r;
            g->addWidget(l, r++, 0, 1, 4);
            c = 0;
            continue;
        }
        // A pair takes two grid columns, caption and figure: c = 0 uses columns 0 and 1, c = 1
        // uses columns 2 and 3.
        g->addWidget(new QLabel(QString::fromUtf8(f[1]), this), r, 2 * c, Qt::AlignRight);
        g->addWidget(l, r, 2 * c + 1);
        if (++c == 2) {
            c = 0;
            ++r;
        }
    }
    // The loop ends with r at 4, so the empty row 5 takes the spare height and the figures stay
    // together at the top.
    g->setRowStretch(r + 1, 1);
    auto* abajo = new QHBoxLayout;
    // The editor gets its natural height while the list above was added with stretch 1, so a
    // taller window shows more lines.
    abajo->addWidget(construyeEditor(), 1);
    v->addLayout(abajo);

    lblMensajes = new QLabel(AyudaListaDOS(), this);
    lblMensajes->setObjectName(QStringLiteral("lblMensajes"));
    lblMensajes->setFrameShape(QFrame::Panel);
    lblMensajes->setFrameShadow(QFrame::Sunken);
    // Room for two lines of text is reserved from the start, so that the layout does not jump when
    // a longer help text appears.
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
    // Hidden until cerrar needs it; a hidden widget takes no room in the layout, so the message
    // spreads over the free width.
    barTrabajando->setVisible(false);
    stb->addWidget(stbMensaje, 1);
    stb->addWidget(barTrabajando);
    stb->addWidget(stbUsuario);
    stb->addWidget(stbSigpac);
    v->addLayout(stb);
}

// Makes the fields, sets them out in their frames and connects them, in that order. The result is
// one widget holding the line and nut-tree frames above, the agri-environment and SIGPAC frames
// below.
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
    // These five are filled by the program. Without focus they are passed over by Tab and by the
    // mouse, so typing goes straight to the fields that take input. The casts give the braced list
    // one common type.
    for (QLineEdit* k : {static_cast<QLineEdit*>(txtParNumOrd), static_cast<QLineEdit*>(txtParNumImp),
                         static_cast<QLineEdit*>(txtParNumPa), static_cast<QLineEdit*>(txtParNumPac),
                         static_cast<QLineEdit*>(txtCuaASR)}) {
        k->setReadOnly(true);
        k->setFocusPolicy(Qt::NoFocus);
    }
    txtParSupPA = decimal(this, QStringLiteral("txtParSupPA"));
    txtParLibreAgr = soloLectura(this, QStringLiteral("txtParLibreAgr"));
    txtParLibreAgr->setFocusPolicy(Qt::NoFocus);
    // The text with bars ends in the object name of a description label made further down, here
    // lblPrdNombre. Renaming a label without changing this text would leave it naming a label that
    // no longer exists.
    txtParCodPrd = texto(this, QStringLiteral("txtParCodPrd"), 3, 0,
                         QStringLiteral("Cultivo:|m00Prd|fPrdCodigo|lblPrdNombre"), true);
    txtParCodVar = texto(this, QStringLiteral("txtParCodVar"), 3, 0,
                         QStringLiteral("Variedad:|m00Var|fVarCodPrd,fVarCodigo|lblVarNombre"));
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
    // The result is worked out from txtPCACAP and txtPCAAutoev, so the keyboard has no business
    // stopping here.
    txtCAPDeclarado->setFocusPolicy(Qt::NoFocus);
    txtParTipCam = texto(this, QStringLiteral("txtParTipCam"), 5);
    txtPCANumCas = entero(this, QStringLiteral("txtPCANumCas"));

    // This field goes into no layout; left visible, it would be drawn over the window's top left
    // corner.
    txtParNumOrd->setVisible(false);  // the entry order is kept with the line, not typed
    // The ASR list and the names need not be seen whole to keep the editor within the screen.
    txtCuaASR->setMinimumWidth(txtCuaASR->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12 + 12);
    for (QLabel* l : {lblPrdNombre, lblVarNombre, lblPrvNombreParcela, lblMunNombreParcela}) l->setMinimumWidth(110);
    // f is the grid row. The last item of a row is placed with f++, so a field added at the end of
    // a row must take over the increment, or the next row will land on top of it.
    int f = 0;
    fila(g, f, 0, QStringLiteral("Impreso:"), txtParNumImp);
    fila(g, f, 2, QStringLiteral("Parcela:"), txtParNumPa);
    fila(g, f, 4, QStringLiteral("SubPar:"), txtParNumPac);
    fila(g, f++, 6, QStringLiteral("ASR:"), txtCuaASR);
    fila(g, f, 0, QStringLiteral("Sup. PA:"), txtParSupPA);
    // The free area has no caption: it stands in column 2, directly after the parcel area it
    // belongs to.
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
    // Pointers to the members themselves, so that the loop can create a field and store it in the
    // right one. The four arrays run in parallel, and a species has to hold the same position in
    // all of them.
    IntegerField** sig[] = {&txtPCANumAlm, &txtPCANumPis, &txtPCANumAlg, &txtPCANumAve, &txtPCANumNog};
    IntegerField** dec[] = {&txtParNumAlm, &txtParNumPis, &txtParNumAlg, &txtParNumAve, &txtParNumNog};
    // Row 0 holds the headings, so species i goes to row i + 1. For i = 0 that gives Almendros in
    // row 1, with txtPCANumAlm in column 1 and txtParNumAlm in column 2.
    for (int i = 0; i < 5; ++i) {
        *sig[i] = entero(this, QStringLiteral("txtPCANum") + QLatin1String(especies[i]));
        *dec[i] = entero(this, QStringLiteral("txtParNum") + QLatin1String(especies[i]));
        gc->addWidget(new QLabel(QLatin1String(nombres[i]), this), i + 1, 0);
        gc->addWidget(*sig[i], i + 1, 1);
        gc->addWidget(*dec[i], i + 1, 2);
    }
    // Chestnuts follow the five species in row 6 and have a SIGPAC count but no declared one, so
    // they stay out of the loop.
    gc->addWidget(new QLabel(QStringLiteral("Nº de Castaños:"), this), 6, 0);
    gc->addWidget(txtPCANumCas, 6, 1);

    vsAgroamb = marco(this, QStringLiteral("Agroambientales"), QStringLiteral("vsAgroamb"));
    auto* ga = new QGridLayout(vsAgroamb);
    chkParMedAmb = casillaDos(this, QStringLiteral("chkParMedAmb"), QStringLiteral("Medida(s) agroambiental(es)"));
    txtParMed1 = texto(this, QStringLiteral("txtParMed1"), 2);
    txtParMed2 = texto(this, QStringLiteral("txtParMed2"), 2);
    txtParZMZD = texto(this, QStringLiteral("txtParZMZD"), 2);
    txtAyu2078 = texto(this, QStringLiteral("txtAyu2078"), 2);
    // Starts without entries, unlike the other lists, as its choices depend on the application and
    // not on a fixed table.
    cboPacNifSub = listaDos(this, QStringLiteral("cboPacNifSub"), {});
    // Eleven digits plus 30 pixels, the extra being for the drop-down arrow and the frame; an
    // empty list would otherwise shrink to almost nothing.
    cboPacNifSub->setMinimumWidth(cboPacNifSub->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 11 + 30);
    txtPACSUPSUB = decimal(this, QStringLiteral("txtPACSUPSUB"));
    cboAnchura = listaDos(this, QStringLiteral("cboAnchura"), EntradasAnchura());
    cboPODA = listaDos(this, QStringLiteral("cboPODA"), EntradasPoda());
    cboEliminacion = listaDos(this, QStringLiteral("cboEliminacion"), EntradasEliminacion());
    // Closed from the start, so that no elimination method can be chosen before other code opens
    // the list.
    cboEliminacion->setEnabled(false);
    cboImplantacion = listaDos(this, QStringLiteral("cboImplantacion"), EntradasImplantacion());
    ga->addWidget(chkParMedAmb, 0, 0, 1, 2);
    // The position in this table decides the place in the frame: the first five entries form the
    // left column, the other five the right one.
    const std::pair<const char*, QWidget*> agro[] = {{"Medida 1ª:", txtParMed1},
                                                     {"Medida 2ª:", txtParMed2},
                                                     {"ZM/ZD:", txtParZMZD},
                                                     {"2078/92", txtAyu2078},
                                                     {"DNI tit. Comp.:", cboPacNifSub},
                                                     {"Sup. Decl. Subrog.:", txtPACSUPSUB},
                                                     {"Anchura (SM7)", cboAnchura},
                                                     {"Gest. residuos poda:", cboPODA},
                                                     {"Método de eliminación SM14", cboEliminacion},
                                                     {"Método implantación SM14, SM7", cboImplantacion}};
    // Two columns of fields, filled down, so that the frame is as low as the SIGPAC one beside it.
    int n = 0;
    for (const auto& [titulo, campo] : agro) {
        // Row 0 belongs to the check box, so rows run from 1 to 5. The pruning list is entry 7: 7
        // % 5 gives row 3, and 7 / 5 gives 1, hence grid column 2. The captions contain non-ASCII
        // letters and need fromUtf8.
        fila(ga, 1 + n % 5, 2 * (n / 5), QString::fromUtf8(titulo), campo);
        ++n;
    }
    // Row 6 lies below the last field and takes the spare height, which keeps the fields close
    // together.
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
    // Spare width is shared three to two between the agri-environment frame and the SIGPAC one.
    // Adding the frames here also moves them from the window to caja.
    abajo->addWidget(vsAgroamb, 3);
    abajo->addWidget(vseCDROM, 2);
    filas->addLayout(arriba);
    filas->addLayout(abajo);

    // Holds 24 fields in the order of entry, which differs from their order on screen:
    // chkParPascom sits among the line's fields but comes last. The order is kept in this list and
    // does not follow from the layout.
    orden_campos_ = {txtParSupPA,   txtParCodPrd, txtParCodVar,  txtParLinAyu, txtParCodPrv, txtParCodMun,
                     txtParPoligo,  txtParParce,  txtParRecinto, cboParSecReg, txtParSupCat, txtParSupSem,
                     cboParSemilla, txtPCACAP,    txtPCAAutoev,  txtParNumAlm, txtParNumPis, txtParNumAlg,
                     txtParNumAve,  txtParNumNog, chkParMedAmb,  txtParMed1,   txtPACSUPSUB, chkParPascom};
    for (QWidget* w : orden_campos_) w->installEventFilter(this);
    // These six also pass their events through eventFilter but are not in orden_campos_. A new
    // field that needs the window's key handling has to be named in one of the two places.
    for (QWidget* w : {static_cast<QWidget*>(txtParTipCam), static_cast<QWidget*>(cboPacNifSub),
                       static_cast<QWidget*>(cboAnchura), static_cast<QWidget*>(cboPODA),
                       static_cast<QWidget*>(cboEliminacion), static_cast<QWidget*>(cboImplantacion)})
        w->installEventFilter(this);
    // Has to come after the grids are filled: a field becomes a child of its frame when the
    // frame's layout takes it, and findChildren would miss one added later. textEdited, activated
    // and clicked are sent for the user's input and not when code sets a value, so showing a
    // stored line leaves it unchanged.
    for (QWidget* w : vsParcela->findChildren<QWidget*>() + vsCascara->findChildren<QWidget*>() +
                          vsAgroamb->findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<QLineEdit*>(w))
            connect(l, &QLineEdit::textEdited, this, [this] { marcaCambio(); });
        else if (auto* c = qobject_cast<QComboBox*>(w))
            connect(c, &QComboBox::activated, this, [this] { marcaCambio(); });
        else if (auto* k = qobject_cast<QCheckBox*>(w))
            connect(k, &QCheckBox::clicked, this, [this] { marcaCambio(); });
    }
    // The SIGPAC area on show belongs to the former enclosure, so it goes back to 0 at the first
    // keystroke and cannot be kept with another number. Setting it from code sends no textEdited.
    connect(txtParRecinto, &QLineEdit::textEdited, this, [this] {
        recintoCambiado_ = true;
        txtParSupCat->setValue(0);
    });
    // Province, municipality, polygon and parcel are the rest of the enclosure's key. They raise
    // the same flag but leave the area as it is.
    for (QLineEdit* l : {static_cast<QLineEdit*>(txtParCodPrv), static_cast<QLineEdit*>(txtParCodMun),
                         static_cast<QLineEdit*>(txtParPoligo), static_cast<QLineEdit*>(txtParParce)})
        connect(l, &QLineEdit::textEdited, this, [this] { recintoCambiado_ = true; });
    connect(txtParLinAyu, &QLineEdit::textEdited, this, [this] { cambiaLineasAyuda(); });
    // Works out the free area again at each keystroke from the other lines and the editor as it
    // stands. The row passed is the one being edited, so that its stored version can be told from
    // the typed one; -1 says that the typed line is not in the list yet.
    connect(txtParSupPA, &QLineEdit::textEdited, this, [this] {
        txtParLibreAgr->setValue(LibreParcelaLineas(lista_.lineas, estado_.insertando ? -1 : filaActual_, LeeEditor()));
    });
    connect(txtParCodPrd, &QLineEdit::textEdited, this, [this] { cambiaCodigo(txtParCodPrd); });
    connect(txtParCodVar, &QLineEdit::textEdited, this, [this] { cambiaCodigo(txtParCodVar); });
    // Each look-up field's button does what F4 does.
    for (QLineEdit* l : {static_cast<QLineEdit*>(txtParCodPrd), static_cast<QLineEdit*>(txtParCodVar),
                         static_cast<QLineEdit*>(txtParCodPrv), static_cast<QLineEdit*>(txtParCodMun),
                         static_cast<QLineEdit*>(txtParRecinto)}) {
        QAction* boton =
            l->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        // Gives names such as cmdBuscar_txtParCodPrd, so that a button can be found from the name
        // of its field.
        boton->setObjectName(QStringLiteral("cmdBuscar_") + l->objectName());
        connect(boton, &QAction::triggered, this, [this, l] {
            // Clicking the icon does not by itself bring the focus, so the field takes it first
            // and the search starts with the focus where its result belongs.
            l->setFocus();
            // Enclosures have a look-up of their own; the four code fields share the general one.
            if (l == txtParRecinto)
                abreRecintos();
            else
                abreBusqueda(l);
        });
    }
    // Qt calls handlers in the order they were connected, so marcaCambio, connected in the loop
    // above, has already run when this one starts.
    connect(chkParMedAmb, &QCheckBox::clicked, this, [this] { clicAgroambiental(); });
    connect(chkPCAAleSig, &QCheckBox::clicked, this, [this] { clicAlegacion(); });
    for (QLineEdit* l : {static_cast<QLineEdit*>(txtPCACAP), static_cast<QLineEdit*>(txtPCAAutoev)})
        connect(l, &QLineEdit::textEdited, this, [this] {
            // Both fields are read whichever of the two was typed in, so the declared figure
            // follows either. Code that fills them must set the result itself, since this runs on
            // typing.
            const double cap = double(txtPCACAP->value()), autoev = double(txtPCAAutoev->value());
            txtCAPDeclarado->setValue(CapDeclaradoDOS(cap, autoev));
        });
    // Queued, so that the line is written after any other handler of the focus change.
    connect(qApp, &QApplication::focusChanged, this, &frmDeclaracionSuperficiesDOS::ayudaFoco, Qt::QueuedConnection);
    return caja;
}
