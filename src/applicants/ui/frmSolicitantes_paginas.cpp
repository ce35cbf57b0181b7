// The pages of the applicant window: their controls, grids and change events.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "applicants/comprobaciones_solicitante.h"
#include "applicants/crotales.h"
#include "applicants/derechos.h"
#include "applicants/estado_edicion.h"
#include "shell/ui/field_factory.h"
#include "applicants/ui/frmSolicitantes.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

using namespace Solicitantes;
using namespace FieldFactory;

namespace {

// Builds a column description for setColumns. The two flags are positional and derecha comes
// before visible, so a hidden column has to state its alignment as well: "FPCACODPRV" passes 500,
// false, false and comes out left aligned and hidden. The key identifies the column apart from its
// caption, and the two can differ, as with "FSOLNUMEXP" shown as "Nº expediente". Widths are in
// twips, 1440 to the inch, so 1300 is about 0.9 inch.
GridColumn columna(const QString& key, const QString& caption, int twips, bool derecha = false, bool visible = true,
                   const QString& format = {})
{
    GridColumn c;
    c.key = key;
    c.caption = caption;
    c.widthTwips = twips;
    c.alignment = (derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    c.visible = visible;
    c.format = format;
    return c;
}

// Starts from columna and then overrides what a check box column needs to change. The centring has
// to come after that call, because columna has already set a left alignment. A mark is for display
// unless editable is passed as true, which is done for "SUP" in creaDerechos and not for "AleSig"
// or "TORVEL".
GridColumn marca(const QString& key, const QString& caption, int twips, bool editable = false)
{
    GridColumn c = columna(key, caption, twips);
    c.checkBox = true;
    c.editable = editable;
    c.alignment = Qt::AlignCenter;
    return c;
}

// Shared start for the grids of these pages. The object name is set to the same text as the member
// that holds the grid. Single selection is the default here; creaGeneral and creaDerechos replace
// it with extended selection after the call, so changing it here affects the other detail grids
// but not those two.
DataGrid* rejilla(QWidget* padre, const QString& nombre, const QList<GridColumn>& columnas)
{
    auto* g = new DataGrid(padre);
    g->setObjectName(nombre);
    g->setColumns(columnas);
    g->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

// A detail page: the grid on the left, the frame on the right.
QWidget* paginaDetalle(QWidget* pagina, DataGrid* grid, QWidget* marco, int anchoGrid)
{
    // Adding the grid and the frame to the splitter makes it their parent, although both were
    // created as children of the page. They stay descendants of the page, so the recursive
    // searches in conectaCambios still find them and their fields.
    auto* split = new QSplitter(Qt::Horizontal, pagina);
    split->setChildrenCollapsible(false);
    split->addWidget(grid);
    split->addWidget(marco);
    // Two separate settings work together here: the stretch factors say how extra width is shared
    // when the window is resized, while setSizes gives the starting widths. The splitter treats
    // those as proportions if the real width differs, so 620 and 420 start the grid at about 60
    // percent.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setSizes({anchoGrid, 420});
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(split);
    return pagina;
}

}  // namespace

// Builds the list page, the one page here made of a grid without a detail frame. It wires row
// movement, selection and activation to the window. The page is returned without a parent, so the
// caller has to place it in a container that will own it; the same holds for the other page
// builders.
QWidget* frmSolicitantes::creaGeneral()
{
    auto* pagina = new QWidget;
    jgrSolicitantes =
        rejilla(pagina, QStringLiteral("jgrSolicitantes"),
                {columna(QStringLiteral("CIF/NIF"), QStringLiteral("CIF/NIF"), 1300),
                 columna(QStringLiteral("Solicitante"), QStringLiteral("Solicitante"), 4200),
                 columna(QStringLiteral("FSOLNUMEXP"), QStringLiteral("Nº expediente"), 1300),
                 columna(QStringLiteral("Municipio"), QStringLiteral("Municipio"), 2800),
                 columna(QStringLiteral("Provincia"), QStringLiteral("Provincia"), 1500),
                 columna(QStringLiteral("Banco"), QStringLiteral("Banco"), 2800),
                 columna(QStringLiteral("Cónyuge"), QStringLiteral("Representante legal"), 3000),
                 columna(QStringLiteral("Nº de solicitudes"), QStringLiteral("Nº de solicitudes"), 1400, true)});
    // Overrides the single selection set by rejilla, so several applicants can be selected at
    // once. From here on the current row and the set of selected rows are different things, which
    // is why two signals are connected below.
    jgrSolicitantes->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // prompter_ is read at this moment, so it must already hold its value when the page is built.
    // conectaCambios repeats this call and the next for the grids of a page it is given;
    // installing the same event filter again just moves it to the front, so events are not
    // filtered twice.
    jgrSolicitantes->setPrompter(prompter_);
    jgrSolicitantes->view()->installEventFilter(this);
    connect(jgrSolicitantes, &DataGrid::currentRowChanged, this, [this] { jgrSolicitantes_RowChange(); });
    // Ctrl or Shift selection can change the selected rows in ways that the current row alone does
    // not tell, so the selection model is listened to directly. The view needs its model before
    // this line: setting another model gives a view a new selection model, and this connection
    // would stay with the old one.
    connect(jgrSolicitantes->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { jgrSolicitantes_SelectionChange(); });
    // Activating a row opens the details tab, but a disabled tab leaves the user on the list. The
    // tab widget is looked up when the row is activated and not while the page is being built, so
    // the tabs may be added later. kDetalles has to match the position of that tab.
    connect(jgrSolicitantes, &DataGrid::rowActivated, this, [this] {
        if (vstSolicitantes->isTabEnabled(kDetalles)) vstSolicitantes->setCurrentIndex(kDetalles);
    });
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(jgrSolicitantes);
    return pagina;
}

// Lays out the applicant's details as titled frames, two to a row. It creates empty controls and
// connects no signals: values are not loaded here, and marking changes is left to conectaCambios.
// Qt takes the Tab order from the order of creation unless setTabOrder changes it, so moving a
// field's construction can move it in the keyboard path even if its grid cell stays the same.
QWidget* frmSolicitantes::creaDetalles()
{
    auto* pagina = new QWidget;
    auto* principal = new QGridLayout(pagina);
    principal->setContentsMargins(8, 8, 8, 8);
    principal->setHorizontalSpacing(10);

    // " Datos Personales "
    QGroupBox* personales = marco(pagina, QStringLiteral(" Datos Personales "), QStringLiteral("fraPersonales"));
    auto* gp = new QGridLayout(personales);
    txtSolCifNif = texto(personales, Campo::CifNif, 9, 101, Tag::CifNif);
    cboSolTipSex = new QComboBox(personales);
    cboSolTipSex->setObjectName(Campo::Sexo);
    // Combo boxes are built by hand here, so name, tool tip and tag are set one by one. The tool
    // tip text "102" fits the number series passed to texto for the neighbouring fields, 101
    // before it and 103 after it.
    cboSolTipSex->setToolTip(QStringLiteral("102"));
    Funciones::setTag(cboSolTipSex, QStringLiteral("Sexo: "));
    txtSolApell1 = texto(personales, Campo::Apellido1, 30, 103, Tag::Apellido1);
    txtSolApell2 = texto(personales, QStringLiteral("txtSolApell2"), 25, 104, Tag::Apellido2);
    txtSolNombre = texto(personales, Campo::Nombre, 25, 105, Tag::Nombre);
    lblSolApell1 = etiqueta(personales, QStringLiteral("Primer apellido:"), QStringLiteral("lblSolApell1"));
    fila(gp, 0, 0, QStringLiteral("CIF/NIF:"), txtSolCifNif);
    fila(gp, 0, 2, QStringLiteral("Sexo:"), cboSolTipSex);
    // fila takes the caption as plain text, so a label that other methods must reach through a
    // member is created with etiqueta and placed by hand. The field beside it spans columns 1 to
    // 3, which puts it under both the CIF/NIF field and the sex combo. lblSolAp1Con follows the
    // same pattern in the next frame.
    gp->addWidget(lblSolApell1, 1, 0);
    gp->addWidget(txtSolApell1, 1, 1, 1, 3);
    fila(gp, 2, 0, QStringLiteral("Segundo apellido:"), txtSolApell2, 3);
    fila(gp, 3, 0, QStringLiteral("Nombre:"), txtSolNombre, 3);
    // Captions sit in columns 0 and 2 and fields in columns 1 and 3. Stretching just the field
    // columns gives them the extra width and keeps the captions next to their fields.
    gp->setColumnStretch(1, 1);
    gp->setColumnStretch(3, 1);

    // " Datos representante legal "
    QGroupBox* representante =
        marco(pagina, QStringLiteral(" Datos representante legal "), QStringLiteral("fraRepresentante"));
    auto* gr = new QGridLayout(representante);
    txtSolNifCon = texto(representante, Campo::NifRepresentante, 9, 106, Tag::CifNif);
    cboSolTipSexRL = new QComboBox(representante);
    cboSolTipSexRL->setObjectName(Campo::SexoRepresentante);
    cboSolTipSexRL->setToolTip(QStringLiteral("107"));
    txtSolAp1Con = texto(representante, Campo::Apellido1Representante, 25, 108, Tag::Apellido1);
    txtSolAp2Con = texto(representante, QStringLiteral("txtSolAp2Con"), 25, 109, Tag::Apellido2);
    txtSolNomCon = texto(representante, Campo::NombreRepresentante, 25, 110, Tag::Nombre);
    lblSolAp1Con = etiqueta(representante, QStringLiteral("Primer apellido:"), QStringLiteral("lblSolAp1Con"));
    fila(gr, 0, 0, QStringLiteral("CIF/NIF:"), txtSolNifCon);
    fila(gr, 0, 2, QStringLiteral("Sexo:"), cboSolTipSexRL);
    gr->addWidget(lblSolAp1Con, 1, 0);
    gr->addWidget(txtSolAp1Con, 1, 1, 1, 3);
    fila(gr, 2, 0, QStringLiteral("Segundo apellido:"), txtSolAp2Con, 3);
    fila(gr, 3, 0, QStringLiteral("Nombre:"), txtSolNomCon, 3);
    gr->setColumnStretch(1, 1);
    gr->setColumnStretch(3, 1);

    // " Domicilio de notificación "
    QGroupBox* domicilio = marco(pagina, QStringLiteral(" Domicilio de notificación "), QStringLiteral("fraDomicilio"));
    auto* gd = new QGridLayout(domicilio);
    txtSolDirecc = texto(domicilio, Campo::Direccion, 50, 111, Tag::Direccion);
    txtSolCodPrv = texto(domicilio, Campo::Provincia, 2, 112, Tag::Provincia, true);
    lblPrvNombre = descripcion(domicilio, QStringLiteral("lblPrvNombre"));
    txtSolCodMun = texto(domicilio, Campo::Municipio, 3, 113, Tag::Municipio, true);
    lblMunNombre = descripcion(domicilio, QStringLiteral("lblMunNombre"));
    txtSolCodPos = texto(domicilio, Campo::CodigoPostal, 5, 114, Tag::CodigoPostal, true);
    txtSolTelefo = texto(domicilio, Campo::Telefono, 9, 115, Tag::Telefono, true);
    lblIncidencias = new QLabel(QStringLiteral("Se han detectado incidencias a la hora de realizar envíos a esta "
                                               "dirección, revísela"),
                                domicilio);
    lblIncidencias->setObjectName(QStringLiteral("lblIncidencias"));
    lblIncidencias->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    lblIncidencias->setWordWrap(true);
    // Hidden explicitly, so showing the page does not bring the warning up with it; it appears
    // when other code makes it visible. A hidden widget takes no room in a layout, so row 4 of the
    // frame stays collapsed until then and the fields above keep their places.
    lblIncidencias->setVisible(false);
    fila(gd, 0, 0, QStringLiteral("Dirección:"), txtSolDirecc, 3);
    fila(gd, 1, 0, QStringLiteral("Provincia:"), txtSolCodPrv);
    gd->addWidget(lblPrvNombre, 1, 2, 1, 2);
    fila(gd, 2, 0, QStringLiteral("Municipio:"), txtSolCodMun);
    gd->addWidget(lblMunNombre, 2, 2, 1, 2);
    fila(gd, 3, 0, QStringLiteral("Código Postal:"), txtSolCodPos);
    fila(gd, 3, 2, QStringLiteral("Teléfono:"), txtSolTelefo);
    gd->addWidget(lblIncidencias, 4, 0, 1, 4);
    gd->setColumnStretch(3, 1);

    // " Datos Bancarios "
    QGroupBox* banco = marco(pagina, QStringLiteral(" Datos Bancarios "), QStringLiteral("fraBanco"));
    auto* gb = new QGridLayout(banco);
    txtBSOCodBan = texto(banco, Campo::Banco, 4, 116, Tag::Banco, true);
    lblBanNombre = descripcion(banco, QStringLiteral("lblBanNombre"));
    txtBSOCodSuc = texto(banco, Campo::Sucursal, 4, 117, Tag::Sucursal, true);
    txtBSODigCon = texto(banco, Campo::DigitoControl, 2, 119, Tag::DigitoControl, true);
    txtBSOCuenta = texto(banco, Campo::Cuenta, 10, 120, Tag::Cuenta, true);
    cmdCopiaBanco = new QPushButton(QStringLiteral("Co&piar banco y sucursal"), banco);
    cmdCopiaBanco->setObjectName(QStringLiteral("cmdCopiaBanco"));
    // A push button inside a QDialog becomes an automatic default button, and pressing Enter in a
    // field could then click it. Switching that off keeps Enter from copying the bank data.
    // cmdAutonomico and cmdCmaOri are set the same way.
    cmdCopiaBanco->setAutoDefault(false);
    fila(gb, 0, 0, QStringLiteral("Banco:"), txtBSOCodBan);
    gb->addWidget(lblBanNombre, 0, 2, 1, 4);
    fila(gb, 1, 0, QStringLiteral("Sucursal:"), txtBSOCodSuc);
    fila(gb, 1, 2, QStringLiteral("DC:"), txtBSODigCon);
    fila(gb, 1, 4, QStringLiteral("Nº cuenta:"), txtBSOCuenta);
    gb->addWidget(cmdCopiaBanco, 2, 4, 1, 2, Qt::AlignRight);
    gb->setColumnStretch(5, 1);

    // " Otros "
    QGroupBox* otros = marco(pagina, QStringLiteral(" Otros "), QStringLiteral("fraOtros"));
    auto* go = new QGridLayout(otros);
    txtSolNumExp = texto(otros, QStringLiteral("txtSolNumExp"), 7, 121, QString(), true, true);
    lblSolCodEnt = new QLabel(otros);
    lblSolCodEnt->setObjectName(QStringLiteral("lblSolCodEnt"));
    txtSolCodEnt = texto(otros, Campo::Entidad, 4, 122, Tag::Entidad, true, true);
    txtSolEMail = texto(otros, QStringLiteral("txtSolEMail"), 100, 123);
    txtSolNumInt = texto(otros, Campo::NumeroInterno, 12, 124, Tag::NumeroInterno);
    txtSolMovil = texto(otros, QStringLiteral("txtSolMovil"), 9, 125, QString(), true);
    fila(go, 0, 0, QStringLiteral("Nº Expediente:"), txtSolNumExp);
    go->addWidget(etiqueta(otros, QStringLiteral("Código de entidad:")), 0, 2);
    // The label and the entry field share one grid cell, so they need a layout of their own. The
    // trailing stretch keeps the pair together at the left when the column widens. The label has
    // no text yet and takes little space until something fills it.
    auto* entidad = new QHBoxLayout;
    entidad->addWidget(lblSolCodEnt);
    entidad->addWidget(txtSolCodEnt);
    entidad->addStretch(1);
    go->addLayout(entidad, 0, 3);
    fila(go, 1, 0, QStringLiteral("Email"), txtSolEMail, 3);
    fila(go, 2, 0, QStringLiteral("Número interno"), txtSolNumInt);
    fila(go, 2, 2, QStringLiteral("Tlf. Móvil:"), txtSolMovil);
    go->setColumnStretch(3, 1);

    // " Otros datos"
    QGroupBox* sociedad = marco(pagina, QStringLiteral(" Otros datos"), QStringLiteral("fraOtrosDatos"));
    auto* gs = new QGridLayout(sociedad);
    txtSolNumSoc = entero(sociedad, Campo::NumeroSocios, 126, Tag::NumeroSocios);
    // Caps the text at six characters, so 999999 is the largest whole number that fits.
    txtSolNumSoc->setMaxLength(6);
    chkSolATP = new QCheckBox(QStringLiteral("ATP:"), sociedad);
    chkSolATP->setObjectName(QStringLiteral("chkSolATP"));
    // Right to left layout puts the box after its caption, so the check boxes read like the other
    // rows, with the caption first and the control behind it.
    chkSolATP->setLayoutDirection(Qt::RightToLeft);
    chkSolATP->setToolTip(QStringLiteral("127"));
    chkSolAgrExc = new QCheckBox(QStringLiteral("Obj. Exclusivo Agrario:"), sociedad);
    chkSolAgrExc->setObjectName(QStringLiteral("chkSolAgrExc"));
    chkSolAgrExc->setLayoutDirection(Qt::RightToLeft);
    chkSolAgrExc->setToolTip(QStringLiteral("128"));
    cboSolTipSoc = new QComboBox(sociedad);
    cboSolTipSoc->setObjectName(Campo::TipoSociedad);
    cboSolTipSoc->setToolTip(QStringLiteral("129"));
    Funciones::setTag(cboSolTipSoc, Tag::TipoSociedad);
    fila(gs, 0, 0, QStringLiteral("Nº de socios:"), txtSolNumSoc);
    gs->addWidget(chkSolATP, 0, 2);
    gs->addWidget(chkSolAgrExc, 0, 3);
    fila(gs, 1, 0, QStringLiteral("Tipo de Sociedad:"), cboSolTipSoc, 3);
    gs->setColumnStretch(3, 1);

    // " Datos Conyuge", " Régimen Matrimonial ", " Datos IC y Agroambientales "
    fraConyuge = marco(pagina, QStringLiteral(" Datos Conyuge"), QStringLiteral("fraConyuge"));
    auto* gc = new QGridLayout(fraConyuge);
    txtSolNifCo2 = texto(fraConyuge, Campo::NifConyuge, 9, 130, Tag::NifConyuge);
    txtSolAp1Co2 = texto(fraConyuge, Campo::Apellido1Conyuge, 25, 132, Tag::Apellido1);
    txtSolAp2Co2 = texto(fraConyuge, QStringLiteral("txtSolAp2Co2"), 25, 133, Tag::Apellido2);
    txtSolNomCo2 = texto(fraConyuge, Campo::NombreConyuge, 25, 134, Tag::Nombre);
    fila(gc, 0, 0, QStringLiteral("NIF:"), txtSolNifCo2);
    fila(gc, 1, 0, QStringLiteral("Primer apellido:"), txtSolAp1Co2, 3);
    fila(gc, 2, 0, QStringLiteral("Segundo apellido:"), txtSolAp2Co2, 3);
    fila(gc, 3, 0, QStringLiteral("Nombre:"), txtSolNomCo2, 3);
    gc->setColumnStretch(3, 1);
    QGroupBox* regimen = marco(pagina, QStringLiteral(" Régimen Matrimonial "), QStringLiteral("fraRegimen"));
    auto* gm = new QGridLayout(regimen);
    cboSolRegMat = new QComboBox(regimen);
    cboSolRegMat->setObjectName(Campo::Regimen);
    cboSolRegMat->setToolTip(QStringLiteral("135"));
    Funciones::setTag(cboSolRegMat, Tag::Regimen);
    fila(gm, 0, 0, QStringLiteral("Tipo:"), cboSolRegMat);
    gm->setColumnStretch(1, 1);
    QGroupBox* ic = marco(pagina, QStringLiteral(" Datos IC y Agroambientales "), QStringLiteral("fraIC"));
    auto* gi = new QGridLayout(ic);
    txtSolFecNac = new DateField(ic);
    txtSolFecNac->setObjectName(Campo::FechaNacimiento);
    txtSolFecNac->setToolTip(QStringLiteral("136"));
    txtSolFecNac->setMaximumWidth(110);
    fila(gi, 0, 0, QStringLiteral("Fecha nacimiento:"), txtSolFecNac);
    // The date field has a maximum width of 110 pixels, so the spare width goes to column 2, which
    // is empty. The field then stays beside its caption.
    gi->setColumnStretch(2, 1);

    // The frames are placed after they have all been built, so their position on screen is
    // independent of the order of creation above.
    principal->addWidget(personales, 0, 0);
    principal->addWidget(representante, 0, 1);
    principal->addWidget(domicilio, 1, 0);
    principal->addWidget(banco, 1, 1);
    principal->addWidget(otros, 2, 0);
    principal->addWidget(sociedad, 2, 1);
    principal->addWidget(fraConyuge, 3, 0);
    // The two short frames share one cell, stacked, to stand beside the taller spouse frame.
    // Without this inner layout they would need two grid rows, and the spouse frame would have to
    // span both.
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(regimen);
    derecha->addWidget(ic);
    principal->addLayout(derecha, 3, 1);
    // Row 4 holds nothing and takes the spare height, which keeps the frames packed at the top
    // when the window grows.
    principal->setRowStretch(4, 1);
    principal->setColumnStretch(0, 1);
    principal->setColumnStretch(1, 1);
    return pagina;
}

// Builds the plots page: the grid at the left and, at the right, one details frame with the
// editable fields above a nested frame of SIGPAC values. The controls are created empty. Moving to
// another row goes through filaDetalleCambiada, the same handler that the other detail pages use.
QWidget* frmSolicitantes::creaRecintos()
{
    auto* pagina = new QWidget;
    // Number pattern for areas: digits grouped in thousands, at least one digit before the
    // decimals and two after them. By that pattern 0.5 reads 0.50 and 1234.5 reads 1,234.50.
    // creaExplotaciones repeats the same text for its own area column.
    const QString num = QStringLiteral("###,##0.00");
    // Some columns are in the grid without being shown. "FPCACODPRV" and "FPCACODMUN" have no
    // caption and are hidden, so a row can carry those values next to the visible province and
    // municipality. "ElePas" and "Autoev" have captions but also start hidden. Code that reads a
    // row should go by the key, since the visible position does not count hidden columns.
    jgrRecintos = rejilla(pagina, QStringLiteral("jgrRecintos"),
                          {columna(QStringLiteral("Orden"), QStringLiteral("Orden"), 700, true),
                           columna(QStringLiteral("Municipio"), QStringLiteral("Municipio"), 2400),
                           columna(QStringLiteral("Provincia"), QStringLiteral("Provincia"), 1400),
                           columna(QStringLiteral("Polígono"), QStringLiteral("Polígono"), 850, true),
                           columna(QStringLiteral("Parcela"), QStringLiteral("Parcela"), 850, true),
                           columna(QStringLiteral("Recinto"), QStringLiteral("Recinto"), 850, true),
                           columna(QStringLiteral("Sup Total"), QStringLiteral("Sup Total"), 1100, true, true, num),
                           columna(QStringLiteral("Comarca"), QStringLiteral("Comarca"), 2000),
                           columna(QStringLiteral("FPCACODPRV"), QString(), 500, false, false),
                           columna(QStringLiteral("FPCACODMUN"), QString(), 500, false, false),
                           columna(QStringLiteral("NumAlm"), QStringLiteral("Nº Alm"), 800, true),
                           columna(QStringLiteral("NumPis"), QStringLiteral("Nº Pis"), 800, true),
                           columna(QStringLiteral("NumAlg"), QStringLiteral("Nº Alg"), 800, true),
                           columna(QStringLiteral("NumAve"), QStringLiteral("Nº Ave"), 800, true),
                           columna(QStringLiteral("NumNog"), QStringLiteral("Nº Nog"), 800, true),
                           marca(QStringLiteral("AleSig"), QStringLiteral("Alegacion SIGPAC"), 1400),
                           columna(QStringLiteral("NumCas"), QStringLiteral("Nº Cas"), 800, true),
                           columna(QStringLiteral("ElePas"), QStringLiteral("Adm. Pastos"), 900, true, false),
                           columna(QStringLiteral("Autoev"), QStringLiteral("Coef. Autoev."), 900, true, false)});

    vseDetallesParcelas = marco(pagina, QStringLiteral(" Detalles "), QStringLiteral("vseDetallesParcelas"));
    auto* g = new QGridLayout(vseDetallesParcelas);
    // The tag packs several parts separated by bars: the caption, a table, its key field and the
    // object name of the label beside the field. The last part must equal the name given to
    // lblPrvNombreParcela below, so renaming that label means changing this text too.
    // creaExplotaciones uses the same form with its own label.
    txtPCACodPrv = texto(vseDetallesParcelas, QStringLiteral("txtPCACodPrv"), 2, 201,
                         QStringLiteral("Provincia:|m00Prv|fPrvCodPrv|lblPrvNombreParcela"), true);
    lblPrvNombreParcela = descripcion(vseDetallesParcelas, QStringLiteral("lblPrvNombreParcela"));
    // Two key fields stand in the third part, because a municipality code is qualified by its
    // province. The second one is fMunCatast here but fMunCodMun in creaExplotaciones, so the two
    // tags are not interchangeable even though both fields are captioned "Municipio:".
    txtPCACodMun = texto(vseDetallesParcelas, QStringLiteral("txtPCACodMun"), 3, 202,
                         QStringLiteral("Municipio:|m00Mun|fMunCodPrv,fMunCatast|lblMunNombreParcela"), true);
    lblMunNombreParcela = descripcion(vseDetallesParcelas, QStringLiteral("lblMunNombreParcela"));
    fplPCAPoligo = entero(vseDetallesParcelas, QStringLiteral("fplPCAPoligo"), 203, QStringLiteral("Polígono:"));
    fplPCAParce = entero(vseDetallesParcelas, QStringLiteral("fplPCAParce"), 204, QStringLiteral("Parcela:"));
    fplPCARecint = entero(vseDetallesParcelas, QStringLiteral("fplPCARecint"), 205, QStringLiteral("Recinto:"));
    fpdPCASupTot = decimal(vseDetallesParcelas, QStringLiteral("fpdPCASupTot"), 206, QStringLiteral("Sup. Total:"));
    fpdPCACAP = decimal(vseDetallesParcelas, QStringLiteral("fpdPCACAP"), 207, QStringLiteral("CAP SIGPAC:"));
    fpdPCAAutoev =
        decimal(vseDetallesParcelas, QStringLiteral("fpdPCAAutoev"), 208, QStringLiteral("COEFICIENTE REVISION:"));
    fpdCAPDeclarado = soloLectura(vseDetallesParcelas, QStringLiteral("fpdCAPDeclarado"));
    fpdCAPDeclarado->setToolTip(QStringLiteral("CAP declarado"));
    chkPCAAleSig = new QCheckBox(QStringLiteral("Presenta alegación al SIGPAC para este recinto"), vseDetallesParcelas);
    chkPCAAleSig->setObjectName(QStringLiteral("chkPCAAleSig"));
    chkPCAAleSig->setToolTip(QStringLiteral("209"));
    fila(g, 0, 0, QStringLiteral("Provincia:"), txtPCACodPrv);
    g->addWidget(lblPrvNombreParcela, 0, 2, 1, 3);
    fila(g, 1, 0, QStringLiteral("Municipio:"), txtPCACodMun);
    g->addWidget(lblMunNombreParcela, 1, 2, 1, 3);
    fila(g, 2, 0, QStringLiteral("Polígono:"), fplPCAPoligo);
    fila(g, 2, 2, QStringLiteral("Parcela:"), fplPCAParce);
    fila(g, 3, 0, QStringLiteral("Recinto:"), fplPCARecint);
    fila(g, 3, 2, QStringLiteral("Sup. Total:"), fpdPCASupTot);
    fila(g, 4, 0, QStringLiteral("CAP SIGPAC:"), fpdPCACAP);
    fila(g, 4, 2, QStringLiteral("COEFICIENTE REVISION:"), fpdPCAAutoev);
    fila(g, 5, 2, QStringLiteral("CAP SIGPAC x COEF. REVISION"), fpdCAPDeclarado);
    g->addWidget(chkPCAAleSig, 6, 0, 1, 5);

    // Nested in the details frame rather than in the page, so disabling vseDetallesParcelas also
    // disables this group and the tabs inside it. It joins the outer grid at row 7, once its own
    // contents are complete.
    QGroupBox* sig = marco(vseDetallesParcelas, QStringLiteral("Datos SIGPAC"), QStringLiteral("fraDatosSIGPAC"));
    auto* gs = new QGridLayout(sig);
    txtSigSupTot = soloLectura(sig, QStringLiteral("txtSigSupTot"));
    lblSigCodUso = descripcion(sig, QStringLiteral("lblSigCodUso"));
    lblSigCodUso->setMinimumWidth(40);
    // A fixed horizontal policy holds the use code at its natural width, with 40 pixels as the
    // minimum, so that an empty code still shows a box. The name beside it has stretch 1 in the
    // row and takes the rest of the width.
    lblSigCodUso->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    lblUssNomUso = descripcion(sig, QStringLiteral("lblUssNomUso"));
    fpdSIGCoeReg = soloLectura(sig, QStringLiteral("fpdSIGCoeReg"));
    fpdSIGCoePas = soloLectura(sig, QStringLiteral("fpdSIGCoePas"));
    fpdSIGSupEle = soloLectura(sig, QStringLiteral("fpdSIGSupEle"));
    fpdSIGCAP = soloLectura(sig, QStringLiteral("fpdSIGCAP"));
    fpdSIGAutoev = soloLectura(sig, QStringLiteral("fpdSIGAutoev"));
    txtSIGNumCas = soloLecturaEntero(sig, QStringLiteral("txtSIGNumCas"));
    fila(gs, 0, 0, QStringLiteral("Sup:"), txtSigSupTot);
    auto* uso = new QHBoxLayout;
    uso->addWidget(lblSigCodUso);
    uso->addWidget(lblUssNomUso, 1);
    gs->addWidget(etiqueta(sig, QStringLiteral("Uso:")), 0, 2);
    gs->addLayout(uso, 0, 3);
    fila(gs, 1, 0, QStringLiteral("% reg.:"), fpdSIGCoeReg);
    fila(gs, 1, 2, QStringLiteral("% pas.:"), fpdSIGCoePas);
    fila(gs, 2, 0, QStringLiteral("Sup. Eleg. Rot.:"), fpdSIGSupEle);
    fila(gs, 2, 2, QStringLiteral("CAP SIGPAC:"), fpdSIGCAP);
    fila(gs, 3, 0, QStringLiteral("C.Aux.Rev:"), fpdSIGAutoev);
    fila(gs, 3, 2, QStringLiteral("Nº Castaños"), txtSIGNumCas);
    gs->setColumnStretch(3, 1);

    vstDatosSIGPAC = new QTabWidget(sig);
    vstDatosSIGPAC->setObjectName(QStringLiteral("vstDatosSIGPAC"));
    // Tab pages are created without a parent because addTab hands them to the tab widget, which
    // then owns them. Their fields become descendants of the whole plots page in this way and are
    // found by a recursive search from it.
    auto* cascara = new QWidget;
    auto* gc = new QGridLayout(cascara);
    txtSIGNumAlm = soloLecturaEntero(cascara, QStringLiteral("txtSIGNumAlm"));
    txtSIGNumPis = soloLecturaEntero(cascara, QStringLiteral("txtSIGNumPis"));
    txtSIGNumAlg = soloLecturaEntero(cascara, QStringLiteral("txtSIGNumAlg"));
    txtSIGNumAve = soloLecturaEntero(cascara, QStringLiteral("txtSIGNumAve"));
    txtSIGNumNog = soloLecturaEntero(cascara, QStringLiteral("txtSIGNumNog"));
    fila(gc, 0, 0, QStringLiteral("Nº Alm."), txtSIGNumAlm);
    fila(gc, 0, 2, QStringLiteral("Nº Pis"), txtSIGNumPis);
    fila(gc, 0, 4, QStringLiteral("Nº Alg"), txtSIGNumAlg);
    fila(gc, 1, 0, QStringLiteral("Nº Ave"), txtSIGNumAve);
    fila(gc, 1, 2, QStringLiteral("Nº Nog"), txtSIGNumNog);
    auto* citricos = new QWidget;
    auto* gt = new QGridLayout(citricos);
    txtSupAdmNar = soloLectura(citricos, QStringLiteral("txtSupAdmNar"));
    txtSupAdmMan = soloLectura(citricos, QStringLiteral("txtSupAdmMan"));
    txtSupAdmLim = soloLectura(citricos, QStringLiteral("txtSupAdmLim"));
    txtSupAdmPom = soloLectura(citricos, QStringLiteral("txtSupAdmPom"));
    fila(gt, 0, 0, QStringLiteral("Sup.Adm. Naranjo:"), txtSupAdmNar);
    fila(gt, 0, 2, QStringLiteral("Sup.Adm. Mandarino:"), txtSupAdmMan);
    fila(gt, 1, 0, QStringLiteral("Sup.Adm. Limonero:"), txtSupAdmLim);
    fila(gt, 1, 2, QStringLiteral("Sup.Adm. Pomelo:"), txtSupAdmPom);
    vstDatosSIGPAC->addTab(cascara, QStringLiteral("Frutos Cáscara"));
    vstDatosSIGPAC->addTab(citricos, QStringLiteral("Cítricos"));
    gs->addWidget(vstDatosSIGPAC, 4, 0, 1, 4);
    g->addWidget(sig, 7, 0, 1, 5);
    g->setRowStretch(8, 1);
    g->setColumnStretch(4, 1);

    // filaAnterior_ has a separate entry for the grid of each detail page, so the row left behind
    // in one grid is not mixed up with that of another. The index must belong to the same page as
    // the grid passed with it; a copied line with the wrong constant would compare rows of
    // different grids.
    connect(jgrRecintos, &DataGrid::currentRowChanged, this,
            [this] { filaDetalleCambiada(jgrRecintos, filaAnterior_[kRecintos]); });
    // Activating a row moves the focus to the first key field, ready for typing. With the details
    // frame disabled, activation does nothing and the focus stays in the grid.
    connect(jgrRecintos, &DataGrid::rowActivated, this, [this] {
        if (vseDetallesParcelas->isEnabled()) txtPCACodPrv->setFocus();
    });
    return paginaDetalle(pagina, jgrRecintos, vseDetallesParcelas, 620);
}

// Builds the holdings page on the same plan as creaRecintos, with a grid, a details frame and the
// shared row change handler. What differs is the code row, where two fields and a button share one
// place, and the group of radio buttons for the type of holding.
QWidget* frmSolicitantes::creaExplotaciones()
{
    auto* pagina = new QWidget;
    jgrExplotaciones =
        rejilla(pagina, QStringLiteral("jgrExplotaciones"),
                {columna(QStringLiteral("Código Explotación"), QStringLiteral("Código Explotación"), 1900),
                 columna(QStringLiteral("Orden"), QStringLiteral("Orden"), 600, true, false),
                 columna(QStringLiteral("Finca o paraje"), QStringLiteral("Finca o paraje"), 2300),
                 columna(QStringLiteral("Municipio"), QStringLiteral("Municipio"), 2300),
                 columna(QStringLiteral("Provincia"), QStringLiteral("Provincia"), 1300),
                 columna(QStringLiteral("Superficie"), QStringLiteral("Superficie"), 1100, true, true,
                         QStringLiteral("###,##0.00")),
                 columna(QStringLiteral("Comarca"), QStringLiteral("Comarca"), 2000),
                 columna(QStringLiteral("CodPrv"), QString(), 500, false, false),
                 columna(QStringLiteral("CodMun"), QString(), 500, false, false),
                 columna(QStringLiteral("Tipo"), QStringLiteral("Tipo de explotación"), 500, true, false)});

    vseDetallesExplotaciones = marco(pagina, QStringLiteral(" Detalles "), QStringLiteral("vseDetallesExplotaciones"));
    auto* g = new QGridLayout(vseDetallesExplotaciones);
    txtExpCodExp =
        texto(vseDetallesExplotaciones, QStringLiteral("txtExpCodExp"), 14, 301, QStringLiteral("Código Explotación:"));
    cmdAutonomico = new QPushButton(QStringLiteral("Autonómico"), vseDetallesExplotaciones);
    cmdAutonomico->setObjectName(QStringLiteral("cmdAutonomico"));
    cmdAutonomico->setAutoDefault(false);
    txtExpCodAut = texto(vseDetallesExplotaciones, QStringLiteral("txtExpCodAut"), 12, 302);
    // Starts hidden and sits in the same row as txtExpCodExp and the button. Since hidden widgets
    // take no room, showing this field and hiding the other puts it in exactly the same spot
    // without touching the layout.
    txtExpCodAut->setVisible(false);
    txtExpParaje =
        texto(vseDetallesExplotaciones, QStringLiteral("txtExpParaje"), 50, 303, QStringLiteral("Finca o paraje:"));
    txtExpCodPrv = texto(vseDetallesExplotaciones, QStringLiteral("txtExpCodPrv"), 2, 304,
                         QStringLiteral("Provincia:|m00Prv|fPrvCodPrv|lblPrvNombreExplotacion"), true);
    lblPrvNombreExplotacion = descripcion(vseDetallesExplotaciones, QStringLiteral("lblPrvNombreExplotacion"));
    txtExpCodMun = texto(vseDetallesExplotaciones, QStringLiteral("txtExpCodMun"), 3, 305,
                         QStringLiteral("Municipio:|m00Mun|fMunCodPrv,fMunCodMun|lblMunNombreExplotacion"), true);
    lblMunNombreExplotacion = descripcion(vseDetallesExplotaciones, QStringLiteral("lblMunNombreExplotacion"));
    fpdExpSuperf =
        decimal(vseDetallesExplotaciones, QStringLiteral("fpdExpSuperf"), 306, QStringLiteral("Superficie:"));
    // This field is a child of the frame but is not added to a layout, so it has to stay hidden;
    // made visible, it would lie over the other controls in the top left corner. Being hidden does
    // not keep conectaCambios from finding it.
    txtExpNumord = texto(vseDetallesExplotaciones, QStringLiteral("txtExpNumord"), 5);
    txtExpNumord->setVisible(false);
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(txtExpCodExp);
    codigo->addWidget(txtExpCodAut);
    codigo->addWidget(cmdAutonomico);
    codigo->addStretch(1);
    g->addWidget(etiqueta(vseDetallesExplotaciones, QStringLiteral("Código Explotación:")), 0, 0);
    g->addLayout(codigo, 0, 1, 1, 2);
    fila(g, 1, 0, QStringLiteral("Finca o paraje:"), txtExpParaje, 2);
    fila(g, 2, 0, QStringLiteral("Provincia:"), txtExpCodPrv);
    g->addWidget(lblPrvNombreExplotacion, 2, 2);
    fila(g, 3, 0, QStringLiteral("Municipio:"), txtExpCodMun);
    g->addWidget(lblMunNombreExplotacion, 3, 2);
    fila(g, 4, 0, QStringLiteral("Superficie:"), fpdExpSuperf);
    QGroupBox* tipo =
        marco(vseDetallesExplotaciones, QStringLiteral("Tipo de explotación"), QStringLiteral("fraTipoExplotacion"));
    auto* gt = new QGridLayout(tipo);
    optBOVINO = new QRadioButton(QStringLiteral("Bovino"), tipo);
    optOVICAP = new QRadioButton(QStringLiteral("Ovino-Caprino"), tipo);
    optBOVOVICAP = new QRadioButton(QStringLiteral("Bovino-Ovino-Caprino"), tipo);
    optOTROS = new QRadioButton(QStringLiteral("Otros"), tipo);
    // The group is not a widget and draws nothing; it makes the four buttons exclusive and gives
    // them ids. Its parent is the window, so it outlives the loop and is deleted with the window,
    // not with the frame.
    grpTipoExplotacion = new QButtonGroup(this);
    int i = 0;
    // The list of buttons and the array of names run in parallel, so both must keep the same
    // order. The ids start at 1 and the grid has two columns. For optBOVOVICAP i is 2, which gives
    // the name "optBOVOVICAP", id 3 and the cell at row 1, column 0. A new button needs an entry
    // in both, or the index runs past the array.
    for (QRadioButton* b : {optBOVINO, optOVICAP, optBOVOVICAP, optOTROS}) {
        static const char* const nombres[] = {"optBOVINO", "optOVICAP", "optBOVOVICAP", "optOTROS"};
        b->setObjectName(QString::fromLatin1(nombres[i]));
        // QButtonGroup reports -1 from checkedId when no button is checked, so ids from 1 to 4
        // cannot be confused with an empty choice.
        grpTipoExplotacion->addButton(b, i + 1);
        gt->addWidget(b, i / 2, i % 2);
        ++i;
    }
    g->addWidget(tipo, 5, 0, 1, 3);
    g->setRowStretch(6, 1);
    g->setColumnStretch(2, 1);
    connect(jgrExplotaciones, &DataGrid::currentRowChanged, this,
            [this] { filaDetalleCambiada(jgrExplotaciones, filaAnterior_[kExplotaciones]); });
    connect(jgrExplotaciones, &DataGrid::rowActivated, this, [this] {
        if (vseDetallesExplotaciones->isEnabled()) txtExpCodExp->setFocus();
    });
    return paginaDetalle(pagina, jgrExplotaciones, vseDetallesExplotaciones, 640);
}

// Builds the ear tag page. The details hold one identifier and a nested frame where two radio
// buttons and a combo box describe the animal. The combo box is empty at this point and nothing
// here ties its contents to the chosen button.
QWidget* frmSolicitantes::creaCrotales()
{
    auto* pagina = new QWidget;
    jgrCrotales = rejilla(pagina, QStringLiteral("jgrCrotales"),
                          {columna(QStringLiteral("Orden"), QStringLiteral("Orden"), 700, true),
                           columna(QStringLiteral("Crotal"), QStringLiteral("Crotal"), 1900),
                           columna(QStringLiteral("Sexo"), QStringLiteral("Sexo"), 1500),
                           columna(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 1700),
                           marca(QStringLiteral("TORVEL"), QStringLiteral("TORVEL"), 900),
                           columna(QStringLiteral("CodTipo"), QString(), 400, false, false)});
    vseDetallesCrotales = marco(pagina, QStringLiteral(" Detalles "), QStringLiteral("vseDetallesCrotales"));
    auto* g = new QGridLayout(vseDetallesCrotales);
    txtCroNumIde = texto(vseDetallesCrotales, QStringLiteral("txtCroNumIde"), 14, 401, QStringLiteral("Crotal:"));
    QGroupBox* animal = marco(vseDetallesCrotales, QStringLiteral(" Tipo de animal "), QStringLiteral("vseTernero"));
    auto* ga = new QGridLayout(animal);
    optCROSexo0 = new QRadioButton(QStringLiteral("Bovino macho"), animal);
    // The index in brackets is part of the object name, so a search by name must use the exact
    // text, such as "optCROSexo(0)".
    optCROSexo0->setObjectName(QStringLiteral("optCROSexo(0)"));
    optCROSexo0->setToolTip(QStringLiteral("402"));
    optCROSexo1 = new QRadioButton(QStringLiteral("Vaca"), animal);
    optCROSexo1->setObjectName(QStringLiteral("optCROSexo(1)"));
    optCROSexo1->setToolTip(QStringLiteral("403"));
    grpSexo = new QButtonGroup(this);
    // The enum values serve as button ids, so checkedId can be compared directly with kMacho and
    // kVaca. Without explicit ids the group would hand out negative ones of its own.
    grpSexo->addButton(optCROSexo0, kMacho);
    grpSexo->addButton(optCROSexo1, kVaca);
    cboCroTipo = new QComboBox(animal);
    cboCroTipo->setObjectName(QStringLiteral("cboCroTipo"));
    cboCroTipo->setToolTip(QStringLiteral("405"));
    Funciones::setTag(cboCroTipo, QStringLiteral("Tipo:"));
    ga->addWidget(optCROSexo0, 0, 0);
    ga->addWidget(optCROSexo1, 0, 1);
    fila(ga, 1, 0, QStringLiteral("Tipo:"), cboCroTipo);
    ga->setColumnStretch(1, 1);
    fila(g, 0, 0, QStringLiteral("Crotal:"), txtCroNumIde);
    g->addWidget(animal, 1, 0, 1, 2);
    g->setRowStretch(2, 1);
    g->setColumnStretch(1, 1);
    connect(jgrCrotales, &DataGrid::currentRowChanged, this,
            [this] { filaDetalleCambiada(jgrCrotales, filaAnterior_[kCrotales]); });
    connect(jgrCrotales, &DataGrid::rowActivated, this, [this] {
        if (vseDetallesCrotales->isEnabled()) txtCroNumIde->setFocus();
    });
    return paginaDetalle(pagina, jgrCrotales, vseDetallesCrotales, 560);
}

// Builds the page of payment options: five check boxes in two groups that depend on each other.
// The boxes hold no rule themselves; a click gathers their state, MarcaOpcion applies the rule,
// and the result is written back to all five.
QWidget* frmSolicitantes::creaDer()
{
    auto* pagina = new QWidget;
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(12, 12, 12, 12);
    auto* solicita = new QLabel(QStringLiteral("Solicita:"), pagina);
    QFont f = solicita->font();
    f.setBold(true);
    solicita->setFont(f);
    l->addWidget(solicita);
    QGroupBox* numero = marco(pagina, QStringLiteral("Respecto al número de derechos"), QStringLiteral("fraNumero"));
    auto* ln = new QVBoxLayout(numero);
    chkA1 = new QCheckBox(
        QStringLiteral("A1. El cobro de todos los derechos de los que es titular para la campaña en curso"), numero);
    chkA2 = new QCheckBox(
        QStringLiteral("A2. El cobro de parte de los derechos de los que es titular para la campaña en curso"), numero);
    ln->addWidget(chkA1);
    ln->addWidget(chkA2);
    QGroupBox* especiales =
        marco(pagina, QStringLiteral("Respecto a los derechos especiales"), QStringLiteral("fraEspeciales"));
    auto* le = new QVBoxLayout(especiales);
    chkB1 = new QCheckBox(QStringLiteral("B1. Justifica todos los derechos a su disposición con UGM"), especiales);
    chkB2 = new QCheckBox(QStringLiteral("B2. Justifica todos los derechos a su disposición con superficie admisible"),
                          especiales);
    chkB3 = new QCheckBox(
        QStringLiteral("B3. Justifica parte de los derechos  a su disposición con superficie admisible"), especiales);
    le->addWidget(chkB1);
    le->addWidget(chkB2);
    le->addWidget(chkB3);
    // Three orders have to agree: this array, the list in the loop and the values of Opcion,
    // because the loop counter serves as index and as enum value. For chkB1 the counter is 2, so
    // it takes the name "chkB1" and the option with value 2. Inserting a box in one place alone
    // would shift the rest.
    const char* const nombres[] = {"chkA1", "chkA2", "chkB1", "chkB2", "chkB3"};
    int i = 0;
    for (QCheckBox* c : {chkA1, chkA2, chkB1, chkB2, chkB3}) {
        c->setObjectName(QString::fromLatin1(nombres[i]));
        const Opcion o = static_cast<Opcion>(i++);
        // The signal has to be clicked and not toggled. The setChecked calls below emit toggled
        // but not clicked, so writing the result back does not run this handler again. By the time
        // clicked arrives the box already has its new state, so the values collected here include
        // the click itself.
        connect(c, &QAbstractButton::clicked, this, [this, c, o] {
            MarcarModificado();
            // The values are matched to the fields by position, so their order here must follow
            // the declaration of OpcionesDerechos: a1, a2, b1, b2, b3.
            OpcionesDerechos op{chkA1->isChecked(), chkA2->isChecked(), chkB1->isChecked(), chkB2->isChecked(),
                                chkB3->isChecked()};
            MarcaOpcion(op, o, c->isChecked());
            // All five boxes are written back, not just the one clicked, because one choice may
            // change others, and even the clicked box may end up different from what the user set.
            chkA1->setChecked(op.a1);
            chkA2->setChecked(op.a2);
            chkB1->setChecked(op.b1);
            chkB2->setChecked(op.b2);
            chkB3->setChecked(op.b3);
        });
    }
    l->addWidget(numero);
    l->addWidget(especiales);
    l->addStretch(1);
    return pagina;
}

// Builds the entitlements page, with a strip of UGM figures across the top and the usual pair of
// grid and details below. The minimum figure is derived from the reference period figure by a live
// connection, and the remaining fields start empty.
QWidget* frmSolicitantes::creaDerechos()
{
    auto* pagina = new QWidget;
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(6, 6, 6, 6);
    QGroupBox* especiales =
        marco(pagina, QStringLiteral(" Derechos especiales "), QStringLiteral("fraDerechosEspeciales"));
    auto* ge = new QHBoxLayout(especiales);
    txtSolUGMPrf = decimal(especiales, QStringLiteral("txtSolUGMPrf"));
    txtSolUGMAct = decimal(especiales, QStringLiteral("txtSolUGMAct"));
    txtUGMMinima = soloLectura(especiales, QStringLiteral("txtUGMMinima"));
    // The list compiles because its pairs have one type in common, so a field of another class
    // cannot simply be added. Inside the loop, texto is the caption and hides the factory function
    // of the same name.
    for (auto [texto, campo] :
         {std::pair{"UGM periodo de referencia:", txtSolUGMPrf}, std::pair{"UGM actuales:", txtSolUGMAct},
          std::pair{"UGM min. para cobrar derechos:", txtUGMMinima}}) {
        ge->addWidget(etiqueta(especiales, QString::fromUtf8(texto)));
        ge->addWidget(campo);
        ge->addSpacing(12);
    }
    ge->addStretch(1);
    // textChanged fires for values set by code as well as for typing, so the minimum follows when
    // a record is loaded and not just when the user edits. With textEdited it would keep the
    // figure of the previous applicant. Nothing is computed until the text changes for the first
    // time.
    connect(txtSolUGMPrf, &QLineEdit::textChanged, this,
            [this] { txtUGMMinima->setValue(UGMMinima(txtSolUGMPrf->value())); });
    l->addWidget(especiales);

    GridColumn sup = marca(QStringLiteral("SUP"), QStringLiteral("SUP"), 700, true);
    // Two keys are easy to mistake. The column with key "Tipo" is hidden, while the visible one
    // captioned "Tipo" has the key "NombreTipo"; likewise "Origen" is hidden and "NomOri" is shown
    // under that caption. A lookup by caption would reach the wrong column.
    jgrDerechos = rejilla(
        pagina, QStringLiteral("jgrDerechos"),
        {columna(QStringLiteral("Orden"), QStringLiteral("Orden"), 700, true),
         columna(QStringLiteral("Derecho"), QStringLiteral("Derecho"), 2000),
         columna(QStringLiteral("Tipo"), QString(), 400, true, false),
         columna(QStringLiteral("NombreTipo"), QStringLiteral("Tipo"), 1300),
         columna(QStringLiteral("Participa"), QStringLiteral("%Par"), 700, true),
         columna(QStringLiteral("Importe"), QStringLiteral("Importe"), 1200, true, true, QStringLiteral("#,##0.00")),
         columna(QStringLiteral("Origen"), QString(), 400, false, false),
         columna(QStringLiteral("NomOri"), QStringLiteral("Origen"), 2000),
         columna(QStringLiteral("C.A."), QStringLiteral("C.A."), 600),
         columna(QStringLiteral("NombreCMA"), QString(), 600, false, false), sup,
         columna(QStringLiteral("FDERNUMDER"), QString(), 400, true, false),
         columna(QStringLiteral("FDERTIPAUX"), QString(), 400, true, false),
         columna(QStringLiteral("FDERCIFNIF"), QString(), 400, false, false)});
    // Replaces the single selection from rejilla, so several entitlements can be selected
    // together. The details frame still follows the current row through currentRowChanged.
    jgrDerechos->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);

    vseDetallesDerechos = marco(pagina, QStringLiteral(" Detalles derecho "), QStringLiteral("vseDetallesDerechos"));
    auto* g = new QGridLayout(vseDetallesDerechos);
    txtDerID = texto(vseDetallesDerechos, QStringLiteral("txtDerID"), 15, 0, QStringLiteral("Derecho:"));
    cboDerTipo = new QComboBox(vseDetallesDerechos);
    cboDerTipo->setObjectName(QStringLiteral("cboDerTipo"));
    Funciones::setTag(cboDerTipo, QStringLiteral("Tipo:"));
    cboDerOrigen = new QComboBox(vseDetallesDerechos);
    cboDerOrigen->setObjectName(QStringLiteral("cboDerOrigen"));
    txtDerSuperf = entero(vseDetallesDerechos, QStringLiteral("txtDerSuperf"), 0, QStringLiteral("Participa:"));
    txtImpDer = decimal(vseDetallesDerechos, QStringLiteral("txtImpDer"), 0, QStringLiteral("Valor:"));
    txtCmaOri = texto(vseDetallesDerechos, QStringLiteral("txtCmaOri"), 2, 0,
                      QStringLiteral("C.A:|m00cma|fcmaCodigo|lblCMANombre"), true);
    lblCMANombre = descripcion(vseDetallesDerechos, QStringLiteral("lblCMANombre"));
    // The button has an icon and no text, so its tool tip is what tells the user its purpose.
    cmdCmaOri =
        new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), vseDetallesDerechos);
    cmdCmaOri->setObjectName(QStringLiteral("cmdCmaOri"));
    cmdCmaOri->setAutoDefault(false);
    cmdCmaOri->setToolTip(QStringLiteral("Buscar la comunidad autónoma"));
    chkDerJusSUP = new QCheckBox(QStringLiteral("Justifica con superficies:"), vseDetallesDerechos);
    chkDerJusSUP->setObjectName(QStringLiteral("chkDerJusSUP"));
    chkDerJusSUP->setLayoutDirection(Qt::RightToLeft);
    fila(g, 0, 0, QStringLiteral("Derecho:"), txtDerID, 2);
    fila(g, 1, 0, QStringLiteral("Tipo:"), cboDerTipo, 2);
    fila(g, 2, 0, QStringLiteral("Origen:"), cboDerOrigen, 2);
    auto* par = new QHBoxLayout;
    par->addWidget(txtDerSuperf);
    par->addWidget(new QLabel(QStringLiteral("%"), vseDetallesDerechos));
    par->addStretch(1);
    g->addWidget(etiqueta(vseDetallesDerechos, QStringLiteral("Participa:")), 3, 0);
    g->addLayout(par, 3, 1, 1, 2);
    auto* valor = new QHBoxLayout;
    valor->addWidget(txtImpDer);
    valor->addWidget(new QLabel(QStringLiteral("€"), vseDetallesDerechos));
    valor->addStretch(1);
    g->addWidget(etiqueta(vseDetallesDerechos, QStringLiteral("Valor:")), 4, 0);
    g->addLayout(valor, 4, 1, 1, 2);
    auto* cma = new QHBoxLayout;
    cma->addWidget(txtCmaOri);
    cma->addWidget(cmdCmaOri);
    cma->addWidget(lblCMANombre, 1);
    g->addWidget(etiqueta(vseDetallesDerechos, QStringLiteral("C.A:")), 5, 0);
    g->addLayout(cma, 5, 1, 1, 2);
    g->addWidget(chkDerJusSUP, 6, 0, 1, 2, Qt::AlignLeft);
    g->setRowStretch(7, 1);
    g->setColumnStretch(2, 1);
    connect(jgrDerechos, &DataGrid::currentRowChanged, this,
            [this] { filaDetalleCambiada(jgrDerechos, filaAnterior_[kDerechosRPU]); });
    connect(jgrDerechos, &DataGrid::rowActivated, this, [this] {
        if (vseDetallesDerechos->isEnabled()) txtDerID->setFocus();
    });

    // This repeats the splitter of paginaDetalle by hand because that function installs a new
    // layout on the page. A widget accepts just one layout, and this page already has one holding
    // the UGM strip.
    auto* split = new QSplitter(Qt::Horizontal, pagina);
    split->setChildrenCollapsible(false);
    split->addWidget(jgrDerechos);
    split->addWidget(vseDetallesDerechos);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    // Stretch 1 gives the splitter the remaining height, so the UGM strip above keeps its natural
    // size.
    l->addWidget(split, 1);
    return pagina;
}

// Every edit, click and list change of a page marks the window modified; key and focus events of its fields go
// through the window's filter.
void frmSolicitantes::conectaCambios(QWidget* pagina)
{
    // The search is recursive and covers what exists now, so the page must be complete before this
    // runs; a field added later would be neither tracked nor filtered. It also reaches line edits
    // inside other widgets, such as the one in an editable combo box.
    for (QLineEdit* e : pagina->findChildren<QLineEdit*>()) {
        // The test is made once, at connection time. A field that is read-only now and becomes
        // editable later stays without tracking and without the event filter.
        if (e->isReadOnly()) continue;
        // textEdited comes from the user's typing and not from setText, so loading a record does
        // not mark the window. bPintando_ is read when the signal arrives, not when it is
        // connected, so setting it around a repaint suppresses marking for that time.
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!bPintando_) MarcarModificado();
        });
        e->installEventFilter(this);
    }
    for (QComboBox* c : pagina->findChildren<QComboBox*>()) {
        // activated reports a choice by the user and is silent for setCurrentIndex. It also fires
        // when the same entry is picked again, so the window can be marked modified although the
        // value is unchanged.
        connect(c, &QComboBox::activated, this, [this] {
            if (!bPintando_) MarcarModificado();
        });
        c->installEventFilter(this);
    }
    for (QAbstractButton* b : pagina->findChildren<QAbstractButton*>()) {
        // Check boxes and radio buttons hold data, whereas a push button such as cmdCopiaBanco
        // starts an action. Push buttons are skipped, so pressing one does not mark the window by
        // itself; an action that changes data must call MarcarModificado on its own.
        if (qobject_cast<QPushButton*>(b)) continue;
        connect(b, &QAbstractButton::clicked, this, [this] {
            if (!bPintando_) MarcarModificado();
        });
        b->installEventFilter(this);
    }
    for (DataGrid* g : pagina->findChildren<DataGrid*>()) {
        g->setPrompter(prompter_);
        // The filter goes on the inner view because that is the widget that receives the keys and
        // the focus. An event filter sees just the events of the object it is installed on, so
        // placing it on the DataGrid would miss them.
        g->view()->installEventFilter(this);
    }
}
