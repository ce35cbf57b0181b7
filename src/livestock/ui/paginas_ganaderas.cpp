/*
 * Builds the tab pages of the livestock aid window and moves values between their controls and a
 * Formulario. Controls made through marca, opcion and texto are registered by field name in
 * campos_, which valores reads and carga fills; the pages add layout and rules on top. A user's
 * change passes from the widget's signal to cambiado(campo), while cargando_ holds that signal
 * back during a load. Line data takes another path: RejillaGanadera ties a grid, its RowEditor and
 * the cell rules together, and its rows are no part of valores. A page without a grid leaves
 * rejilla null.
 */
#include "livestock/ui/paginas_ganaderas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include "shell/text/interaction.h"
#include "shell/text/row_editor.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

using namespace Ganaderia;

namespace {

// A long caption beside its check box, wrapped; a click on it ticks the box as a click on the box would.
class EtiquetaMarca : public QLabel {
public:
    EtiquetaMarca(QCheckBox* box, const QString& texto) : QLabel(texto), box_(box)
    {
        setWordWrap(true);
        setBuddy(box);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // click() emits clicked as well as toggled, which setChecked would not.
        if (box_->isEnabled() && e->button() == Qt::LeftButton) box_->click();
    }

private:
    QCheckBox* box_;
};

// The box's own text is blanked because a check box does not wrap it; the caption becomes the
// accessible name, so a screen reader still has something to announce. Adding the box to the
// layout moves it from the page to the row widget, but the pointer in campos_ still finds it.
QWidget* fila(QCheckBox* box, const QString& texto)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    box->setText(QString());
    box->setAccessibleName(texto);
    // Top alignment keeps the box level with the first line of a caption that wraps.
    l->addWidget(box, 0, Qt::AlignTop);
    auto* e = new EtiquetaMarca(box, texto);
    l->addWidget(e, 1);
    return w;
}

QLabel* titulo(const QString& texto)
{
    auto* l = new QLabel(texto);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// One text for two boxes, FOVCMAXDES and FOVCCAPMAX: an edit here changes both captions and their
// accessible names.
const QString kMaximoAnimales =
    QStringLiteral("Solicita por el número máximo de animales que cumplen los requisitos y que están correctamente "
                   "identificados y registrados conforme se establece en el R(CE) Nº 21/2004 a 1 de enero de 2013.");
// Shared by the sheep and goat page (FOVCCERLEC) and the dairy page (FLACCEROFI).
const QString kCertificado =
    QStringLiteral("Presenta Certificado oficial del rendimiento lechero expedido por la autoridad competente.");
// Shared by the two dairy boxes FLACMAXCAL and FLACMAXDES.
const QString kMaximoRIIA =
    QStringLiteral("Solicita por el número máximo de animales que cumplen los requisitos y que están correctamente "
                   "inscritos en el RIIA localizados en la explotación el último día de presentación de la solicitud.");

}  // namespace

// ---- grid

RejillaGanadera::RejillaGanadera(Pestana p, cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QWidget(parent), pestana_(p)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    grid = new DataGrid(this);
    grid->setObjectName(NombreRejilla(p));
    grid->setPrompter(&prompter);
    l->addWidget(grid);
    editor = new RowEditor(this);
    // The rules are built on *editor, so the editor has to exist first. The tab p selects the
    // rules just as it selects the grid's name, columns and tooltip.
    reglas = std::make_unique<ReglasRejilla>(p, *editor, datos, prompter);
    QList<GridColumn> columnas;
    for (const ColumnaRejilla& c : ColumnasRejilla(p)) {
        // A numeric column is right-aligned with a mask of grouped thousands and two decimals, so
        // 1234.5 is laid out as 1,234.50; other columns are left-aligned and have no mask.
        GridColumn g(c.clave, c.titulo, c.ancho,
                     c.numero ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter,
                     c.numero ? QStringLiteral("#,##0.00") : QString());
        g.visible = c.visible;
        g.helpText = c.ayuda;
        columnas.append(g);
    }
    grid->setColumns(columnas);
    grid->setEditor(editor);
    grid->setToolTip(AyudaRejilla(p));
}

// Members go before the QWidget base deletes its children, so reglas is released while the editor
// it was built on still exists.
RejillaGanadera::~RejillaGanadera() = default;

// Replaces the lines and leaves new-line mode, whatever state the grid was in. Both marks of that
// mode are reset before the rows go in: the row index held by the rules and the extra line of the
// editor. With no lines the cursor is not moved.
void RejillaGanadera::carga(const QList<QVariantList>& lineas)
{
    reglas->setFilaNueva(-1);
    editor->setNewRowLine(false);
    editor->setRows(lineas);
    // A copy from the previous set of lines must not be restored into the new one; when copia_ is
    // empty, restauraFila does nothing.
    copia_.clear();
    if (!lineas.isEmpty()) grid->setCurrentRow(0);
}

int RejillaGanadera::lineas() const { return editor->rowCount(); }

int RejillaGanadera::filaActual() const { return grid->currentRow(); }

QVariantMap RejillaGanadera::celdas(int fila) const
{
    QVariantMap m;
    for (int c = 0; c < editor->columnCount(); ++c) m.insert(editor->columns()[c].key, editor->value(fila, c));
    return m;
}

// Switches new-line mode on or off and lays the rows out again. The new line has the index after
// the last row: with 3 rows (0 to 2) the rules are told 3, and -1 when the mode is off. The rows
// themselves are kept, since the same values are read from the editor and set back.
void RejillaGanadera::ofreceLineaNueva(bool on, int orden)
{
    const int c = editor->columnIndex(QStringLiteral("Orden"));
    // Switching off puts an invalid QVariant back, so the order number does not linger as a
    // default. A tab without an "Orden" column skips this.
    if (c >= 0) editor->column(c).defaultValue = on ? QVariant(orden) : QVariant();
    reglas->setFilaNueva(on ? editor->rowCount() : -1);
    editor->setNewRowLine(on);
    // Read before setRows, which may move the cursor.
    const int fila = grid->currentRow();
    QList<QVariantList> filas;
    for (int i = 0; i < editor->rowCount(); ++i) filas.append(editor->row(i));
    editor->setRows(filas);
    if (!on) {
        // Clamped to the last real row: with 3 rows, a cursor on index 3 goes back to 2. With no
        // rows the result is -1, meaning no current row.
        grid->setCurrentRow(qMin(fila, editor->rowCount() - 1));
        return;
    }
    // The new-row line is the last line of the ungrouped grid; the cursor goes to its first editable cell.
    QAbstractItemModel* m = grid->view()->model();
    // canEdit is asked about row rowCount(), the same index given to the rules above, so the
    // answer is for the new line.
    int columna = 0;
    while (columna < editor->columnCount() && !editor->canEdit(editor->rowCount(), columna)) ++columna;
    // The view's model counts the new line, hence its last row. If no cell can be edited, the
    // cursor falls back to column 0.
    grid->view()->setCurrentIndex(m->index(m->rowCount() - 1, columna < editor->columnCount() ? columna : 0));
}

bool RejillaGanadera::ofreceLineaNueva() const { return editor->hasNewRowLine(); }

// On the new line or with no current row nothing is copied, and an earlier copy stays in place.
void RejillaGanadera::copiaFila()
{
    const int f = filaActual();
    if (editor->rowCount() > 0 && f >= 0 && f < editor->rowCount()) copia_ = editor->row(f);
}

// Writes the copy back cell by cell and then commits the row. The copy carries no row index, so it
// goes to whichever line is current: the cursor has to be on the copied line still. The copy is
// not used up and can be restored again.
void RejillaGanadera::restauraFila()
{
    const int f = filaActual();
    if (copia_.isEmpty() || f < 0 || f >= editor->rowCount()) return;
    for (int c = 0; c < copia_.size() && c < editor->columnCount(); ++c) editor->setValue(f, c, copia_[c]);
    (void)editor->commitRow(f);
}

// ---- form pages

Formulario PaginaGanadera::valores() const
{
    Formulario f;
    // Disabled and hidden controls are read too. Check boxes and radio buttons both derive from
    // QAbstractButton and give a bool; line edits give their text; a control of another kind would
    // be left out.
    for (auto it = campos_.begin(); it != campos_.end(); ++it) {
        if (auto* b = qobject_cast<QAbstractButton*>(it.value()))
            f.insert(it.key(), b->isChecked());
        else if (auto* e = qobject_cast<QLineEdit*>(it.value()))
            f.insert(it.key(), e->text());
    }
    return f;
}

// Loads in three steps: lift the exclusivity of the radio groups, set the controls, then restore
// the groups and let the page adjust its dependent controls. A field missing from f gives an
// invalid QVariant, which reads as false or as empty text.
void PaginaGanadera::carga(const Formulario& f)
{
    cargando_ = true;
    QList<QButtonGroup*> grupos;
    for (auto it = campos_.begin(); it != campos_.end(); ++it) {
        if (auto* r = qobject_cast<QRadioButton*>(it.value()); r && r->group() && !grupos.contains(r->group())) {
            grupos.append(r->group());
            // An exclusive group refuses to uncheck its checked button. If FVN0VENDIR is on and
            // the form has both sale options false, it would stay on; and as a QHash has no set
            // order, the result must not depend on which button comes first.
            r->group()->setExclusive(false);
        }
    }
    for (auto it = campos_.begin(); it != campos_.end(); ++it) {
        if (auto* b = qobject_cast<QAbstractButton*>(it.value()))
            b->setChecked(f.value(it.key()).toBool());
        else if (auto* e = qobject_cast<QLineEdit*>(it.value()))
            e->setText(f.value(it.key()).toString());
    }
    for (QButtonGroup* g : grupos) g->setExclusive(true);
    // Called with cargando_ still set, so that changes made by the page's rules are not signalled
    // as the user's and bring up no message.
    despuesDeCargar();
    cargando_ = false;
}

// Creates a check box and registers it under campo, the key used by valores, carga and control. A
// second control with the same campo would replace the first in campos_. toggled also fires on
// setChecked from code, so outside a load a rule that changes the box is signalled like a click.
QCheckBox* PaginaGanadera::marca(const QString& campo, const QString& nombre, const QString& texto,
                                 const QString& ayuda)
{
    auto* c = new QCheckBox(texto, this);
    c->setObjectName(nombre);
    c->setToolTip(ayuda);
    campos_.insert(campo, c);
    connect(c, &QCheckBox::toggled, this, [this, campo] {
        if (!cargando_) Q_EMIT cambiado(campo);
    });
    return c;
}

// As marca, for a radio button. In a group, choosing another option toggles two buttons, so
// cambiado comes once for each: going from optVendir to optVencom reports both FVN0VENDIR and
// FVN0VENCOM. The caller puts the button in its group.
QRadioButton* PaginaGanadera::opcion(const QString& campo, const QString& nombre, const QString& texto)
{
    auto* r = new QRadioButton(texto, this);
    r->setObjectName(nombre);
    campos_.insert(campo, r);
    connect(r, &QRadioButton::toggled, this, [this, campo] {
        if (!cargando_) Q_EMIT cambiado(campo);
    });
    return r;
}

// As marca, for a line edit. textChanged reports typing and setText alike, at each change of the
// text and not at the end of editing. The length limit holds for loaded values too: QLineEdit cuts
// a longer one, and valores then returns the cut text.
QLineEdit* PaginaGanadera::texto(const QString& campo, const QString& nombre, int longitud, const QString& ayuda)
{
    auto* t = new TextField(this);
    t->setObjectName(nombre);
    t->setMaxLength(longitud);
    t->setToolTip(ayuda);
    campos_.insert(campo, t);
    connect(t, &QLineEdit::textChanged, this, [this, campo] {
        if (!cargando_) Q_EMIT cambiado(campo);
    });
    return t;
}

PaginaPGR::PaginaPGR(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent) : PaginaGanadera(parent)
{
    auto* l = new QVBoxLayout(this);
    auto* declara = new QGroupBox(QStringLiteral("Declara:"), this);
    declara->setObjectName(QStringLiteral("Frame13"));
    auto* dl = new QHBoxLayout(declara);
    dl->addWidget(new QLabel(QStringLiteral("Que la C.A. en la que se tramitó su solicitud  el año anterior es:")));
    txtPGRCODCAU = texto(QStringLiteral("FPGRCODCAU"), QStringLiteral("txtPGRCODCAU"), 2,
                         QStringLiteral("Introduzca el código de la Comunidad Autónoma donde tramitó la solicitud de "
                                        "ayudas para el año inmediatamente anterior"));
    // The pattern accepts zero digits, so the code can be deleted again. A validator checks what
    // is typed and not what setText puts in, so a loaded code does not pass through it.
    txtPGRCODCAU->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), txtPGRCODCAU));
    txtPGRCODCAU->setFixedWidth(txtPGRCODCAU->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    Funciones::setTag(txtPGRCODCAU,
                      QString(22, QLatin1Char(' ')) + QStringLiteral("C.A:|m00cma|fcmaCodigo|lblcmaNombre"));
    dl->addWidget(txtPGRCODCAU);
    cmdComunidad = new QPushButton(QStringLiteral("..."), declara);
    cmdComunidad->setObjectName(QStringLiteral("cmdComunidad"));
    cmdComunidad->setFixedWidth(28);
    // Without focus of its own, the button can be clicked while the cursor stays in the code
    // field.
    cmdComunidad->setFocusPolicy(Qt::NoFocus);
    dl->addWidget(cmdComunidad);
    lblCmaNombre = new QLabel(declara);
    lblCmaNombre->setObjectName(QStringLiteral("lblCmaNombre"));
    lblCmaNombre->setFrameShape(QFrame::StyledPanel);
    lblCmaNombre->setMinimumWidth(260);
    dl->addWidget(lblCmaNombre, 1);
    l->addWidget(declara);

    auto* acompana = new QGroupBox(QStringLiteral("Acompaña a la solicitud"), this);
    acompana->setObjectName(QStringLiteral("Frame1"));
    auto* al = new QVBoxLayout(acompana);
    vsCebadero = new QGroupBox(QStringLiteral("Solicitantes pago adicional carne de vacuno de calidad"), acompana);
    vsCebadero->setObjectName(QStringLiteral("vsCebadero"));
    auto* cl = new QVBoxLayout(vsCebadero);
    chkPGRLisSoc = marca(QStringLiteral("FPGRLISSOC"), QStringLiteral("chkPGRLisSoc"),
                         QStringLiteral("Si es cebadero comunal acompañar la lista de socios"));
    cl->addWidget(chkPGRLisSoc);
    // The label and the CIF field share one widget, so hiding or disabling vsCalidad takes both,
    // while chkPGRLisSoc stays as it is.
    vsCalidad = new QWidget(vsCebadero);
    vsCalidad->setObjectName(QStringLiteral("vsCalidad"));
    auto* ql = new QHBoxLayout(vsCalidad);
    ql->setContentsMargins(0, 0, 0, 0);
    ql->addWidget(new QLabel(QStringLiteral("Si es socio de cebadero comunitario debe indicar el CIF del cebadero:")));
    txtPGRCEBCIF = texto(QStringLiteral("FPGRCEBCIF"), QStringLiteral("txtPGRCEBCIF"), 9);
    // The sample has 9 characters, the field's maximum length, so a full CIF fits.
    txtPGRCEBCIF->setFixedWidth(txtPGRCEBCIF->fontMetrics().horizontalAdvance(QStringLiteral("B00000000")) + 16);
    ql->addWidget(txtPGRCEBCIF);
    ql->addStretch(1);
    cl->addWidget(vsCalidad);
    al->addWidget(vsCebadero);
    l->addWidget(acompana);

    rejilla = new RejillaGanadera(kPGR, datos, prompter, this);
    l->addWidget(rejilla, 1);
}

PaginaVN::PaginaVN(Prompter& prompter, QWidget* parent) : PaginaGanadera(parent), prompter_(prompter)
{
    auto* l = new QVBoxLayout(this);
    auto* venta = new QGroupBox(this);
    auto* vl = new QVBoxLayout(venta);
    chkVenlec = marca(QStringLiteral("FVN0VENLEC"), QStringLiteral("chkVenlec"), QStringLiteral("Vende leche"),
                      QStringLiteral("Marque la casilla si el ganadero vende leche o productos lácteos de la "
                                     "explotación"));
    vl->addWidget(chkVenlec);
    vsVenta = new QGroupBox(venta);
    vsVenta->setObjectName(QStringLiteral("vsVenta"));
    vsVenta->setFlat(true);
    auto* ol = new QHBoxLayout(vsVenta);
    optVendir = opcion(QStringLiteral("FVN0VENDIR"), QStringLiteral("optVendir"),
                       QStringLiteral("Exclusivamente Venta directa"));
    optVencom =
        opcion(QStringLiteral("FVN0VENCOM"), QStringLiteral("optVencom"), QStringLiteral("Entregas a Compradores"));
    // The explicit group is required: carga and HabilitaVentaLeche both reach it through group()
    // to lift the exclusivity, and HabilitaVentaLeche does so without a null check.
    auto* grupo = new QButtonGroup(vsVenta);
    grupo->addButton(optVendir);
    grupo->addButton(optVencom);
    ol->addSpacing(20);
    ol->addWidget(optVendir);
    ol->addWidget(optVencom);
    ol->addStretch(1);
    vl->addWidget(vsVenta);
    l->addWidget(venta);

    auto* solicita = new QGroupBox(QStringLiteral("SOLICITA:"), this);
    solicita->setObjectName(QStringLiteral("Frame10"));
    auto* sl = new QVBoxLayout(solicita);
    chkVN0VULMAX = marca(QStringLiteral("FVN0VULMAX"), QStringLiteral("chkVN0VULMAX"), QString());
    sl->addWidget(fila(chkVN0VULMAX,
                       QStringLiteral("En caso de solicitud de la ayuda específica a explotaciones de vacas nodrizas "
                                      "en condiciones de vulnerabilidad (art. 68 delR(CE)73/2009), se solicita por el "
                                      "máximo número de animales que mantenga durante todo el periodo de retención y "
                                      "que cumplan todas las condiciones.")));
    chkVN0NUMMAX = marca(QStringLiteral("FVN0NUMMAX"), QStringLiteral("chkVN0NUMMAX"), QString());
    sl->addWidget(fila(chkVN0NUMMAX,
                       QStringLiteral("En caso de solicitud de la prima por vacas nodrizas, se solicita por el máximo "
                                      "número de animales que mantenga durante todo el período de retención y que "
                                      "cumplan todas las condiciones.")));
    l->addWidget(solicita);

    auto* nouso = new QGroupBox(this);
    auto* nl = new QVBoxLayout(nouso);
    chkVNnousad = marca(QStringLiteral("FVN0NOUSAD"), QStringLiteral("chkVNnousad"),
                        QStringLiteral("No hace uso del 90% de derechos a la  prima por causa excepcional"),
                        QStringLiteral("Marque la casilla si no hace uso del 90 % de sus derechos a la prima por una "
                                       "causa excepcional"));
    chkVNDocNou = marca(QStringLiteral("FVN0DOCNOU"), QStringLiteral("chkVNDocNou"),
                        QStringLiteral("Documentación acreditativa de no uso mínimo de derechos"),
                        QStringLiteral("Marque la casilla si acompaña la documentación acreditativa del no uso del "
                                       "mínimo de derechos por una causa excepcional"));
    nl->addWidget(chkVNnousad);
    auto* dep = new QHBoxLayout;
    dep->addSpacing(20);
    dep->addWidget(chkVNDocNou);
    nl->addLayout(dep);
    l->addWidget(nouso);
    l->addStretch(1);

    // Connected after the link that marca made, so for a click cambiado(FVN0VENLEC) goes out
    // before the rule runs. A listener that calls valores at that point still sees the old sale
    // options; their own cambiado signals follow as the rule changes them. The same holds for
    // FVN0NOUSAD and chkVNDocNou.
    connect(chkVenlec, &QCheckBox::toggled, this, [this] { HabilitaVentaLeche(); });
    connect(chkVNnousad, &QCheckBox::toggled, this, [this] { reglaNoUso(); });
    // toggled has not fired yet, so both rules are run once for the starting state: with the boxes
    // unticked, the sale options and chkVNDocNou are disabled. The controls they touch must have
    // been created by now.
    HabilitaVentaLeche();
    reglaNoUso();
}

// Ticking "Vende leche" selects direct sale as the default; unticking it clears both options.
// During a load the default is skipped, so a stored optVencom is not overwritten. Outside a load,
// a direct call with the box ticked puts the choice back to optVendir.
void PaginaVN::HabilitaVentaLeche()
{
    const bool vende = chkVenlec->isChecked();
    optVendir->setEnabled(vende);
    optVencom->setEnabled(vende);
    if (vende) {
        if (!cargando_) optVendir->setChecked(true);
    } else {
        // The exclusive group would keep one button checked, so it is opened while both are
        // cleared and closed again afterwards.
        optVendir->group()->setExclusive(false);
        optVendir->setChecked(false);
        optVencom->setChecked(false);
        optVendir->group()->setExclusive(true);
    }
    vsVenta->update();
}

// The toggled slots do not run for a box whose state the load left unchanged, and the fields
// arrive in no set order. Both dependencies are therefore settled here, once the values are in: a
// form with FVN0NOUSAD false and FVN0DOCNOU true ends with chkVNDocNou cleared and disabled.
void PaginaVN::despuesDeCargar()
{
    optVendir->setEnabled(chkVenlec->isChecked());
    optVencom->setEnabled(chkVenlec->isChecked());
    reglaNoUso();
}

// Makes chkVNDocNou depend on chkVNnousad. When the user ticks chkVNnousad, the notice is shown
// and the document box is ticked for them, though it stays enabled and can be unticked. A load
// skips that part, so the stored value of the document box is kept.
void PaginaVN::reglaNoUso()
{
    if (chkVNnousad->isChecked() && !cargando_) {
        prompter_.message(QStringLiteral("Los productores que no puedan utilizar el porcentaje mínimo del 90% de los "
                                         "derechos a la prima para vacas nodrizas como consecuencia de una "
                                         "circunstancia excepcional debidamente justificada, de acuerdo con el RD "
                                         "1839/97, deberán indicar esta circunstancia y aportar la documentación "
                                         "oportuna en el mínimo plazo establecido para la presentación de la "
                                         "solicitud."),
                          Icon::Information);
        chkVNDocNou->setChecked(true);
    }
    // HabilitaCheckDependiente
    if (chkVNnousad->isChecked()) {
        chkVNDocNou->setEnabled(true);
    } else {
        // Cleared as well as disabled, because valores reads disabled boxes too and would
        // otherwise still return true for FVN0DOCNOU.
        chkVNDocNou->setChecked(false);
        chkVNDocNou->setEnabled(false);
    }
}

PaginaLineas::PaginaLineas(Pestana p, cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : PaginaGanadera(parent)
{
    auto* l = new QVBoxLayout(this);
    rejilla = new RejillaGanadera(p, datos, prompter, this);
    l->addWidget(rejilla, 1);
    // On the other tabs chkTRHSM4 stays null and no field is registered, so valores returns an
    // empty form and the page's data is in the grid alone.
    if (p == kSM4) {
        chkTRHSM4 = marca(QStringLiteral("FGANTRHSM4"), QStringLiteral("chkTRHSM4"),
                          QStringLiteral("Realiza Trashumancia (para la submedida 4 del R(CE) 1698/2005)"));
        l->addWidget(chkTRHSM4);
    }
}

PaginaOVICAP::PaginaOVICAP(QWidget* parent) : PaginaGanadera(parent)
{
    // Three aids on one form: on a small screen it scrolls rather than squeezing its fields.
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto* desplazable = new QScrollArea(this);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    auto* contenido = new QWidget(desplazable);
    desplazable->setWidget(contenido);
    exterior->addWidget(desplazable);
    auto* l = new QVBoxLayout(contenido);
    // Created with the page as parent, but adding it to the layout of contenido moves it there, so
    // it scrolls with the rest; the two boxes below do the same.
    vsProdCalidad = new QGroupBox(
        QStringLiteral("Ayuda específica para la mejora de la calidad de las producciones de ovino y caprino"), this);
    vsProdCalidad->setObjectName(QStringLiteral("vsProdCalidad"));
    auto* pl = new QVBoxLayout(vsProdCalidad);
    pl->addWidget(titulo(QStringLiteral("ACOMPAÑA A LA SOLICITUD:")));
    // The check boxes of this page have no member of their own; they are reached through control
    // with the field name, here FOVCCERLEC.
    pl->addWidget(fila(marca(QStringLiteral("FOVCCERLEC"), QStringLiteral("chkOVCCERLEC"), QString()), kCertificado));
    pl->addWidget(titulo(QStringLiteral("EXPONE:")));
    pl->addWidget(fila(marca(QStringLiteral("FOVCMAXCAL"), QStringLiteral("chkOVCMAXCAL"), QString()),
                       QStringLiteral("Solicita por el número máximo de animales que cumplen los requisitos y que "
                                      "están correctamente identificados y registrados conforme se establece en el "
                                      "R(CE) Nº 21/2004a 1 de enero de 2013.")));
    l->addWidget(vsProdCalidad);

    vsOVPVUL = new QGroupBox(
        QStringLiteral("Ayuda específica a agricultores de ovino para compensar desventajas específicas"), this);
    vsOVPVUL->setObjectName(QStringLiteral("vsOVPVUL"));
    auto* vl = new QVBoxLayout(vsOVPVUL);
    vl->addWidget(titulo(QStringLiteral("DECLARA:")));
    vl->addWidget(new QLabel(QStringLiteral(
        "Que es productor en una explotación asociativa que cumple lo establecido en el artículo 71 del RD 202/2013:")));
    // Row 0 holds the name across columns 1 to 3, then the CIF and its button in columns 4 to 6.
    // Columns 1 and 3 take the spare width, so the text fields grow and the labels do not.
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Razón Social:")), 0, 0);
    g->addWidget(texto(QStringLiteral("FOVCRAZAGR"), QStringLiteral("txtOVCRAZAGR"), 40,
                       QStringLiteral("Introduzca una razón social")),
                 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("CIF:")), 0, 4);
    txtOVCCIFAGR =
        texto(QStringLiteral("FOVCCIFAGR"), QStringLiteral("txtOVCCIFAGR"), 9, QStringLiteral("Introduzca un CIF"));
    g->addWidget(txtOVCCIFAGR, 0, 5);
    btnRecuperaExplotacion = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QString(), vsOVPVUL);
    btnRecuperaExplotacion->setObjectName(QStringLiteral("btnRecuperaExplotacion"));
    btnRecuperaExplotacion->setToolTip(QStringLiteral("Recupera importación asociativa"));
    g->addWidget(btnRecuperaExplotacion, 0, 6);
    g->addWidget(new QLabel(QStringLiteral("Dirección postal:")), 1, 0);
    g->addWidget(texto(QStringLiteral("FOVCDIRAGR"), QStringLiteral("txtOVCDIRAGR"), 40), 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Teléfono:")), 2, 0);
    g->addWidget(texto(QStringLiteral("FOVCTELAGR"), QStringLiteral("txtOVCTELAGR"), 9), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Código Postal:")), 2, 2);
    g->addWidget(texto(QStringLiteral("FOVCCPOAGR"), QStringLiteral("txtOVCCPOAGR"), 5), 2, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    vl->addLayout(g);
    vl->addWidget(titulo(QStringLiteral("ACOMPAÑA A LA SOLICITUD:")));
    vl->addWidget(fila(marca(QStringLiteral("FOVCLIBACT"), QStringLiteral("chkOVCLIBACT"), QString()),
                       QStringLiteral("Libro de registro de explotación actualizado al 01/01/2013 en caso de tener "
                                      "la/s unidad/es productivas situadas en otra Comunidad Autónoma.")));
    vl->addWidget(titulo(QStringLiteral("EXPONE:")));
    vl->addWidget(
        fila(marca(QStringLiteral("FOVCMAXDES"), QStringLiteral("chkOVCMAXDES"), QString()), kMaximoAnimales));
    l->addWidget(vsOVPVUL);

    vsCAPVUL = new QGroupBox(
        QStringLiteral("Ayuda específica a agricultores de caprino para compensar desventajas específicas"), this);
    vsCAPVUL->setObjectName(QStringLiteral("vsCAPVUL"));
    auto* cl = new QVBoxLayout(vsCAPVUL);
    cl->addWidget(titulo(QStringLiteral("EXPONE")));
    cl->addWidget(
        fila(marca(QStringLiteral("FOVCCAPMAX"), QStringLiteral("chkOVCCAPMAX"), QString()), kMaximoAnimales));
    cl->addWidget(titulo(QStringLiteral("ACOMPAÑA")));
    cl->addWidget(fila(marca(QStringLiteral("FOVCLIBREG"), QStringLiteral("chkOVCLIBREG"), QString()),
                       QStringLiteral("Libro de Registro de Explotación actualizado al 01/01/2013 en caso de tener "
                                      "la/s unidad/es productivas situadas en otra Comunidad Autónoma.")));
    l->addWidget(vsCAPVUL);
    l->addStretch(1);
}

// Unlike carga, this leaves cargando_ alone, so each text that really changes is signalled through
// cambiado. Fields absent from f keep their content: a form with just FOVCRAZAGR and FOVCCPOAGR
// changes those two. Check boxes and names unknown to the page fail the cast and are skipped.
void PaginaOVICAP::pon(const Formulario& f)
{
    for (auto it = f.begin(); it != f.end(); ++it)
        if (auto* e = qobject_cast<QLineEdit*>(control(it.key()))) e->setText(it.value().toString());
}

// The two aids are separate group boxes, so either can be hidden or disabled without the other.
// Their check boxes are reached by field name through control, and the page adds no rules between
// them.
PaginaLAC::PaginaLAC(QWidget* parent) : PaginaGanadera(parent)
{
    auto* l = new QVBoxLayout(this);
    vsFomento = new QGroupBox(
        QStringLiteral("Ayuda para la mejora de la calidad de la leche y productos lácteos de vaca"), this);
    vsFomento->setObjectName(QStringLiteral("vsFomento"));
    auto* fl = new QVBoxLayout(vsFomento);
    fl->addWidget(titulo(QStringLiteral("ACOMPAÑA A LA SOLICITUD:")));
    fl->addWidget(fila(marca(QStringLiteral("FLACCEROFI"), QStringLiteral("chkLACCEROFI"), QString()), kCertificado));
    fl->addWidget(titulo(QStringLiteral("EXPONE:")));
    fl->addWidget(fila(marca(QStringLiteral("FLACMAXCAL"), QStringLiteral("chkLACMAXCAL"), QString()), kMaximoRIIA));
    l->addWidget(vsFomento);
    vsVulnerable = new QGroupBox(
        QStringLiteral("Ayuda específica a agricultores de vacuno de leche para compensar desventajas"), this);
    vsVulnerable->setObjectName(QStringLiteral("vsVulnerable"));
    auto* vl = new QVBoxLayout(vsVulnerable);
    vl->addWidget(titulo(QStringLiteral("EXPONE:")));
    vl->addWidget(fila(marca(QStringLiteral("FLACMAXDES"), QStringLiteral("chkLACMAXDES"), QString()), kMaximoRIIA));
    l->addWidget(vsVulnerable);
    // The stretch takes the spare height, so the group boxes stay together at the top.
    l->addStretch(1);
}
