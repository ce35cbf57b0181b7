/*
 * Builds the form pages of an application and keeps them in step with an EditorCabecera. Each
 * page's constructor creates its controls through the factory methods of PaginaCabecera, which
 * register them by name in maps and wire their change signals to the callbacks alMarcar, alElegir
 * and alEscribir. State flows the other way through pinta, which walks those maps and asks the
 * editor, name by name, what to show. The flag pintando_ keeps the two directions apart, so a
 * repaint is not reported as an edit. A control created outside the factories is neither painted
 * nor reported.
 */
#include "applications/ui/paginas_solicitud.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "applications/controles_cabecera.h"
#include "applications/editor_cabecera.h"
#include "shell/text/settings.h"

using Solicitudes::EditorCabecera;

PaginaCabecera::PaginaCabecera(QWidget* parent) : QWidget(parent) {}

// The name is the object name, the map key and the argument passed to alMarcar, so it must be
// unique among the boxes of a page: a second box with the same name would take the first one's
// place in the map and pinta would no longer reach the first.
QCheckBox* PaginaCabecera::casilla(const QString& nombre, const QString& texto)
{
    auto* c = new QCheckBox(texto, this);
    c->setObjectName(nombre);
    casillas.insert(nombre, c);
    // The name is captured by copy because the parameter may refer to a temporary of the caller.
    // The callback is tested when the signal fires, not here, since the page constructors create
    // their boxes before an owner can assign alMarcar.
    connect(c, &QCheckBox::toggled, this, [this, nombre](bool v) {
        if (!pintando_ && alMarcar) alMarcar(nombre, v);
    });
    return c;
}

namespace {

// The caption of a long box: it wraps, follows the box's enabled state and ticks it when clicked.
class EtiquetaCasilla : public QLabel {
public:
    EtiquetaCasilla(const QString& texto, QCheckBox* casilla, QWidget* parent)
        : QLabel(texto, parent), casilla_(casilla)
    {
        setWordWrap(true);
        setBuddy(casilla);
        // The filter lets the label see the box's events without subclassing QCheckBox. It reports
        // changes only, so the state the box already has is copied once on the next line.
        casilla->installEventFilter(this);
        setEnabled(casilla->isEnabled());
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (casilla_->isEnabled()) {
            casilla_->setFocus();
            // A click on the box, rather than a direct change of state, makes the caption act like
            // the box itself: toggled fires and the edit reaches alMarcar by the usual route.
            casilla_->click();
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends EnabledChange after the state has changed, so isEnabled() already gives the new
        // value. The event also arrives when an enclosing frame is enabled or disabled, not just
        // when pinta sets the box directly. The event itself is passed on, so the box still
        // handles it.
        if (watched == casilla_ && event->type() == QEvent::EnabledChange) setEnabled(casilla_->isEnabled());
        return QLabel::eventFilter(watched, event);
    }

private:
    QCheckBox* casilla_;
};

}  // namespace

// QCheckBox does not wrap its caption, so a long text goes into a separate label beside a box
// without text. The result is the row that holds both, to be placed in a layout; the box itself is
// registered by casilla and is painted and reported like the others.
QWidget* PaginaCabecera::casillaLarga(const QString& nombre, const QString& texto)
{
    auto* fila = new QWidget(this);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    QCheckBox* c = casilla(nombre, QString());
    // The box has no text of its own, so without this a screen reader would have nothing to
    // announce for it.
    c->setAccessibleName(texto);
    // Aligned to the top, the box stays level with the first line of a caption that wraps over
    // several.
    h->addWidget(c, 0, Qt::AlignTop);
    h->addWidget(new EtiquetaCasilla(texto, c, fila), 1);
    return fila;
}

QGroupBox* PaginaCabecera::marco(const QString& nombre, const QString& titulo)
{
    auto* g = new QGroupBox(titulo, this);
    g->setObjectName(nombre);
    // A frame with an empty name is decoration: pinta does not ask the editor about it, and it is
    // disabled only along with a parent. A named one is enabled or disabled as a whole, together
    // with the controls laid out inside it.
    if (!nombre.isEmpty()) contenedores.insert(nombre, g);
    return g;
}

QComboBox* PaginaCabecera::combo(const QString& nombre, const QStringList& entradas)
{
    auto* c = new QComboBox(this);
    c->setObjectName(nombre);
    // Filling an empty combo selects its first entry and emits currentIndexChanged. The signal is
    // connected further down, so this initial selection is not reported as a choice.
    c->addItems(entradas);
    c->setMinimumContentsLength(5);
    combos.insert(nombre, c);
    connect(c, &QComboBox::currentIndexChanged, this, [this, nombre](int i) {
        if (!pintando_ && alElegir) alElegir(nombre, i);
    });
    return c;
}

QLineEdit* PaginaCabecera::linea(const QString& nombre)
{
    auto* l = new QLineEdit(this);
    l->setObjectName(nombre);
    lineas.insert(nombre, l);
    connect(l, &QLineEdit::textChanged, this, [this, nombre](const QString& t) {
        if (!pintando_ && alEscribir) alEscribir(nombre, t);
    });
    return l;
}

QPlainTextEdit* PaginaCabecera::memo(const QString& nombre)
{
    auto* m = new QPlainTextEdit(this);
    m->setObjectName(nombre);
    // Tab moves on to the next control instead of being typed into the text, so the form can be
    // walked through with the keyboard.
    m->setTabChangesFocus(true);
    memos.insert(nombre, m);
    // QPlainTextEdit::textChanged carries no text, unlike the signal of QLineEdit, so the handler
    // reads it from the control. Memos and lines share alEscribir, which tells them apart by name
    // alone.
    connect(m, &QPlainTextEdit::textChanged, this, [this, m, nombre] {
        if (!pintando_ && alEscribir) alEscribir(nombre, m->toPlainText());
    });
    return m;
}

// A read-only text: pinta fills it from the editor's texto under this name, and there is no signal
// to wire.
QLabel* PaginaCabecera::valor(const QString& nombre)
{
    auto* l = new QLabel(this);
    l->setObjectName(nombre);
    etiquetas.insert(nombre, l);
    return l;
}

// The applicant's banner is kept in lblSolicitante and not in etiquetas, so pinta leaves its text
// alone. Call it once per page, as a second call would redirect the pointer to the new label.
QLabel* PaginaCabecera::cabecera()
{
    lblSolicitante = new QLabel(this);
    lblSolicitante->setObjectName(QStringLiteral("lblSolicitante"));
    lblSolicitante->setFrameShape(QFrame::StyledPanel);
    lblSolicitante->setStyleSheet(QStringLiteral("QLabel { background-color: #0b3d91; color: white; font-weight: "
                                                 "bold; padding: 4px; }"));
    return lblSolicitante;
}

// Copies the editor's state into every registered control. Lines, memos and labels receive only
// their text here; whether they are enabled depends on the frame around them. Boxes and combos
// have their own state as well, and Qt keeps a child disabled while its frame is, whatever its own
// setting, so the order of the loops does not affect the outcome.
void PaginaCabecera::pinta(const EditorCabecera& e)
{
    // The setters below emit the same signals as a user's edit, and emit them before returning.
    // Raising the flag first and lowering it after the last loop keeps those emissions from the
    // callbacks, which would otherwise run halfway through a repaint.
    pintando_ = true;
    for (auto it = casillas.cbegin(); it != casillas.cend(); ++it) {
        it.value()->setChecked(e.valor(it.key()));
        it.value()->setEnabled(e.habilitado(it.key()));
    }
    for (auto it = contenedores.cbegin(); it != contenedores.cend(); ++it)
        it.value()->setEnabled(e.habilitado(it.key()));
    for (auto it = combos.cbegin(); it != combos.cend(); ++it) {
        it.value()->setCurrentIndex(e.indice(it.key()));
        it.value()->setEnabled(e.habilitado(it.key()));
    }
    // The text is set only when it differs, because setText moves the cursor to the end and clears
    // the undo history. A repaint during typing would otherwise throw the cursor out of the middle
    // of a word.
    for (auto it = lineas.cbegin(); it != lineas.cend(); ++it)
        if (it.value()->text() != e.texto(it.key())) it.value()->setText(e.texto(it.key()));
    // Same precaution as for the lines: setPlainText would send the cursor back to the start and
    // drop the undo history even for identical text.
    for (auto it = memos.cbegin(); it != memos.cend(); ++it)
        if (it.value()->toPlainText() != e.texto(it.key())) it.value()->setPlainText(e.texto(it.key()));
    for (auto it = etiquetas.cbegin(); it != etiquetas.cend(); ++it) it.value()->setText(e.texto(it.key()));
    pintando_ = false;
}

namespace {

// The layout installs itself on w. Controls come out of the factories as children of the page, and
// adding them to this grid makes them children of w, which is how disabling a frame reaches them.
QGridLayout* rejilla(QWidget* w)
{
    auto* g = new QGridLayout(w);
    g->setHorizontalSpacing(18);
    g->setVerticalSpacing(4);
    return g;
}

}  // namespace

PaginaAyudas::PaginaAyudas(QWidget* parent) : PaginaCabecera(parent)
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(cabecera());
    auto* tipo = valor(QStringLiteral("lblTipoSolicitud"));
    tipo->setAlignment(Qt::AlignCenter);
    tipo->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; font-size: 11pt; }"));
    v->addWidget(tipo);

    // Within this constructor lineas is the frame, and hides the member map of line edits. The
    // frames below are all placed inside it, so disabling vsLineas closes every aid box at once.
    QGroupBox* lineas = marco(QStringLiteral("vsLineas"), QStringLiteral("Líneas de ayuda solicitadas"));
    auto* g = rejilla(lineas);
    QGroupBox* generales = marco(QString(), QStringLiteral("Régimen general"));
    auto* gg = new QVBoxLayout(generales);
    // Each pair is a control name and its caption. The name is the key used with the editor, so it
    // can't be changed here alone; the caption is UTF-8 because of its accents and may be reworded
    // freely.
    for (const auto& [n, t] : std::initializer_list<std::pair<const char*, const char*>>{
             {"chkPUnico", "Régimen de Pago Único"},
             {"chkAUnico", "Admisión al régimen de pago único"},
             {"chkForraj", "Consideración Superficie forrajera"},
             {"chkSolIC1", "Dificultades naturales en Zonas de Montaña"},
             {"chkSolIC2", "Dificultades naturales en zonas Distintas a las de montaña"},
             {"chkSolAmb", "Agroambientales"},
             {"chkNingun", "Sólo declaración"}})
        gg->addWidget(casilla(QLatin1String(n), QString::fromUtf8(t)));
    gg->addStretch();
    QGroupBox* especificas = marco(QString(), QStringLiteral("Ayudas a superficies y calidad"));
    auto* ge = new QVBoxLayout(especificas);
    for (const auto& [n, t] : std::initializer_list<std::pair<const char*, const char*>>{
             {"chkFruCas", "Ayuda nacional a los frutos de cáscara"},
             {"chkSecCas", "Fomento del Beneficio Agroambiental en el Sector de los Frutos de Cáscara"},
             {"chkAlgodon", "Algodón"},
             {"chkPagAlg", "Fomento de la Calidad del Algodón"},
             {"chkRemAzu", "Remolacha Azucarera"},
             {"chkPagAzu", "Fomento de la Calidad de la Remolacha Azucarera"},
             {"chkCalTab", "Fomento de la Calidad del Tabaco"},
             {"chkCalLeg", "Fomento de la Calidad de las Legumbres"},
             {"chkRotSec", "Rotaciones de cultivo en tierras de secano"}})
        ge->addWidget(casilla(QLatin1String(n), QString::fromUtf8(t)));
    ge->addStretch();
    // Nested in vsLineas, so its boxes can be used only when the editor enables both frames, and
    // each box besides.
    QGroupBox* ganado = marco(QStringLiteral("vsGanado"), QStringLiteral("Ganadería"));
    auto* gn = new QVBoxLayout(ganado);
    for (const auto& [n, t] : std::initializer_list<std::pair<const char*, const char*>>{
             {"chkPrivno", "Vacas nodrizas"},
             {"chkPagExp", "Agricultores que mantienen vacas nodrizas para compensar"},
             {"chkPagCar", "Mejora de la calidad de la carne de vacuno"},
             {"chkOvpCal", "Mejora de la calidad de las producciones de ovino y caprino"},
             {"chkOvpVul", "Agricultores de ovino para compensar desventajas específicas"},
             {"chkCapVul", "Agricultores de caprino para compensar desventajas específicas"},
             {"chkLacCal", "Mejora de la calidad de la leche y productos lácteos de vaca"},
             {"chkLacVul", "Agricultores de vacuno de leche para compensar desventajas"}})
        gn->addWidget(casilla(QLatin1String(n), QString::fromUtf8(t)));
    gn->addStretch();
    QGroupBox* forest = marco(QStringLiteral("vsForest"), QStringLiteral("Forestación de tierras agrícolas"));
    auto* gf = new QHBoxLayout(forest);
    gf->addWidget(casilla(QStringLiteral("chkFor1"), QStringLiteral("R(CEE) 2080/1992")));
    gf->addWidget(casilla(QStringLiteral("chkFor2"), QStringLiteral("R(CE) 1257/1999")));
    // The name starts with a capital, unlike its neighbours, and reaches the editor and the
    // callbacks spelled exactly so.
    gf->addWidget(casilla(QStringLiteral("ChkFor3"), QStringLiteral("R(CE) 1698/2005")));
    gf->addStretch();
    g->addWidget(generales, 0, 0);
    g->addWidget(especificas, 0, 1);
    g->addWidget(ganado, 1, 0, 1, 2);
    g->addWidget(forest, 2, 0, 1, 2);
    v->addWidget(lineas, 1);
}

PaginaOtrosDatos::PaginaOtrosDatos(QWidget* parent) : PaginaCabecera(parent)
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(cabecera());
    auto* fila = new QHBoxLayout;

    QGroupBox* doc = marco(QString(), QStringLiteral("Documentación presentada en campañas anteriores"));
    auto* gd = rejilla(doc);
    auto* campana = new QLabel(QStringLiteral("Campaña"), doc);
    campana->setStyleSheet(QStringLiteral("font-weight: bold;"));
    gd->addWidget(campana, 0, 1);
    // Captions matched by position to the entries of Documentaciones(): the first entry takes the
    // first title. The order must agree with that list, which may not hold more entries than there
    // are titles here.
    const char* titulos[] = {"Fotocopia del CIF",
                             "Certificado entidad financiera",
                             "Documentación acreditativa del objeto social.",
                             "Copia de contrato con la industria azucarera",
                             "Estatutos asociación",
                             "Documentación Justificativa de la representación legal"};
    // Row 0 holds the "Campaña" heading over the combos, so entries start at row 1 and the title
    // index is r - 1; the third entry, for example, goes in row 3 with titulos[2].
    int r = 1;
    for (const Solicitudes::Documentacion& d : Solicitudes::Documentaciones()) {
        gd->addWidget(casilla(QLatin1String(d.marca), QString::fromUtf8(titulos[r - 1])), r, 0);
        gd->addWidget(combo(QLatin1String(d.combo), Solicitudes::EntradasAnio(d.copia)), r, 1);
        ++r;
    }
    gd->setColumnStretch(0, 1);
    fila->addWidget(doc, 3);

    QGroupBox* tipo = marco(QStringLiteral("vsTipoProductor"), QStringLiteral("Datos de la solicitud"));
    auto* gt = rejilla(tipo);
    gt->addWidget(new QLabel(QStringLiteral("Tipo de productor:"), tipo), 0, 0);
    QLabel* tipprd = valor(QStringLiteral("lblTipprd"));
    tipprd->setFrameShape(QFrame::StyledPanel);
    tipprd->setMinimumWidth(90);
    gt->addWidget(tipprd, 0, 1);
    gt->addWidget(casilla(QStringLiteral("chk204"), QStringLiteral("Res.  204 camp 2012")), 1, 0, 1, 2);
    gt->addWidget(casilla(QStringLiteral("chkSolind"), QStringLiteral("Solicitud Individual")), 2, 0, 1, 2);
    gt->setRowStretch(3, 1);
    // The entry date sits beside the frame: a remitted application takes it while the frame is closed.
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(new QLabel(QStringLiteral("Fecha  ent.:"), this));
    txtFecPAC = linea(QStringLiteral("txtFecPAC"));
    // The limit applies to text set by pinta as well as to typing: QLineEdit cuts whatever exceeds
    // it.
    txtFecPAC->setMaxLength(10);
    txtFecPAC->setMaximumWidth(110);
    fechas->addWidget(txtFecPAC);
    fechas->addStretch();
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(tipo, 1);
    derecha->addLayout(fechas);
    fila->addLayout(derecha, 2);
    v->addLayout(fila);

    QGroupBox* mod = marco(QStringLiteral("vsModificacion"), QStringLiteral("Modificación"));
    auto* gm = rejilla(mod);
    gm->addWidget(casilla(QStringLiteral("chkDE2AYUDIR"),
                          QStringLiteral("Ayudas Directas ( Declaraciones de Superficies y Primas Ganaderas )")),
                  0, 0, 1, 2);
    gm->addWidget(casilla(QStringLiteral("chkDE2AYUMED"),
                          QStringLiteral("Ayudas Medidas de Acompañamiento ( Agroambientales, ZMZD, Forestación )")),
                  1, 0, 1, 2);
    gm->addWidget(new QLabel(QStringLiteral("Motivo"), mod), 2, 0, Qt::AlignTop);
    QPlainTextEdit* motivo = memo(QStringLiteral("txtObsMod"));
    motivo->setMaximumHeight(54);
    gm->addWidget(motivo, 2, 1);
    // Neither of the two notices is in etiquetas, so pinta does not switch them. The page starts
    // with the one that says there are no pending incidents.
    txtAlePen = new QLabel(QStringLiteral("** El expediente tiene incidencias pendientes **"), mod);
    txtAlePen->setObjectName(QStringLiteral("txtAlePen"));
    txtAlePen->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    txtNoAlePen = new QLabel(QStringLiteral("** El expediente NO tiene incidencias pendientes **"), mod);
    txtNoAlePen->setObjectName(QStringLiteral("txtNoAlePen"));
    txtNoAlePen->setStyleSheet(QStringLiteral("color: #006000; font-weight: bold;"));
    // One of the two shows at a time; the application loaded says which.
    txtAlePen->hide();
    // The button is not in any map either; of what pinta sets, only the state of vsModificacion
    // affects it.
    Command1 = new QPushButton(QStringLiteral("Resolver incidencias pendientes"), mod);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* inc = new QHBoxLayout;
    inc->addWidget(txtAlePen);
    inc->addWidget(txtNoAlePen);
    inc->addStretch();
    inc->addWidget(Command1);
    gm->addLayout(inc, 3, 0, 1, 2);
    gm->setColumnStretch(1, 1);
    v->addWidget(mod);

    QGroupBox* forest = marco(QString(), QStringLiteral("Forestación"));
    auto* gf = new QVBoxLayout(forest);
    gf->addWidget(casilla(QStringLiteral("chkSolSubFor"),
                          QStringLiteral("Solicita subrogación de compromisos en vigor de forestación de tierras "
                                         "agrícolas")));
    gf->addWidget(casillaLarga(
        QStringLiteral("chkSolArrPro"),
        QStringLiteral("En caso de prima compensatoria, declaro que el contrato de arrendamiento se encuentra "
                       "prorrogado, según lo dispuesto en el artículo 12.3. de la Ley 26/2005, de 30 de Noviembre, por "
                       "la que se modifica la Ley 49/2003, de 26 de Noviembre, de Arrendamiento Rústicos")));
    v->addWidget(forest);

    QGroupBox* obs = marco(QStringLiteral("vsObservaciones"), QStringLiteral("Observaciones"));
    auto* go = new QVBoxLayout(obs);
    go->addWidget(memo(QStringLiteral("txtObservaciones")));
    v->addWidget(obs, 1);
}

PaginaAgroambientales::PaginaAgroambientales(QWidget* parent) : PaginaCabecera(parent)
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(cabecera());
    QGroupBox* sub = marco(QString(), QStringLiteral("Submedidas agroambientales solicitadas"));
    auto* g = rejilla(sub);
    // The index forms the control name, and the submeasure number appears only in the title, so
    // the two need not agree: index 6 gives "chkSolMedAgro(6)", titled "SubMedida 7:". An
    // additional premium follows the submeasure it belongs to and has an empty description, which
    // must be "" and not null because its first character is read below.
    const struct {
        int indice;
        const char* titulo;
        const char* descripcion;
    } filas[] = {
        {0, "SubMedida 1: ", "Apicultura para la mejora de la biodiversidad"},
        {1, "Prima adicional de la Submedida 1", ""},
        {2, "SubMedida 2:", "Razas autoctonas en peligro de extinción"},
        {3, "SubMedida 3:", "Agricultura Ecológica"},
        {4, "SubMedida 4:", "Ganadería Ecológica"},
        {5, "SubMedida 5:", "Producción integrada del arroz"},
        {6, "SubMedida 7:",
         "Producción Integrada en Olivar en cuencas vertientes a embalses de abastecimiento de agua para consumo "
         "humano o en zonas NATURA 2000"},
        {7, "SubMedida 9:", "Mantenimiento del castaño"},
        {8, "Prima Adicional de la submedida 9", ""},
        {9, "SubMedida 12:", "Agricultura de Conservación en cultivos herbáceos en pendiente"},
        {10, "SubMedida 13:", "Producción integrada de la Alfalfa"},
        {11, "Submedida 14: ", "Agricultura conservación del viñedo"},
        {12, "Prima voluntaria adicional a la submedida 14", ""},
        {13, "Submedida 16:", "Producción integrada para la Remolacha de siembra otoñal"},
    };
    int r = 0;
    for (const auto& f : filas) {
        QCheckBox* c = casilla(QStringLiteral("chkSolMedAgro(%1)").arg(f.indice), QString::fromUtf8(f.titulo));
        // An empty description marks an additional premium. It has nothing for the second column,
        // so its box spans both and is indented under the submeasure above.
        const bool prima = !*f.descripcion;
        if (prima) {
            g->addWidget(c, r, 0, 1, 2, Qt::AlignLeft);
            c->setContentsMargins(24, 0, 0, 0);
            c->setStyleSheet(QStringLiteral("QCheckBox { margin-left: 24px; }"));
        } else {
            g->addWidget(c, r, 0);
            auto* d = new QLabel(QString::fromUtf8(f.descripcion), sub);
            d->setWordWrap(true);
            g->addWidget(d, r, 1);
        }
        ++r;
    }
    g->setColumnStretch(1, 1);
    v->addWidget(sub);
    QGroupBox* mf = marco(QString(), QStringLiteral("Medida F"));
    auto* gm = new QVBoxLayout(mf);
    // The name of the natural area is read from the settings when the page is built, and the
    // caption keeps it from then on.
    gm->addWidget(casilla(QStringLiteral("chkSolMF"), QStringLiteral("Medida F: Retirada de producción del entorno ") +
                                                          Settings::espacioNatural()));
    v->addWidget(mf);
    v->addStretch();
}

PaginaOtrosAgroambientales::PaginaOtrosAgroambientales(QWidget* parent) : PaginaCabecera(parent)
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(cabecera());
    QGroupBox* otros = marco(QString(), QStringLiteral("Datos agroambientales"));
    auto* go = new QVBoxLayout(otros);
    go->addWidget(casilla(QStringLiteral("chkSubrog"), QStringLiteral("Solicita subrogación de compromisos")));
    go->addWidget(casilla(QStringLiteral("chkGanDec"), QStringLiteral("GAN efectos declarativos")));
    v->addWidget(otros);
    QGroupBox* api = marco(QStringLiteral("vsMedida13"), QStringLiteral("Producción integrada"));
    auto* ga = new QVBoxLayout(api);
    ga->addWidget(
        casilla(QStringLiteral("chkAPI"), QStringLiteral("Pertenece a una Agrupación de producción integrada")));
    v->addWidget(api);
    QGroupBox* org = marco(QStringLiteral("vsOrganismo"), QStringLiteral("Organismo de certificación"));
    auto* gr = rejilla(org);
    const QStringList nombres = Settings::organismosCertificacion();
    // Six boxes are created however many names are configured: value(i) gives an empty caption
    // past the end of the list, and names after the sixth are not shown. They fill rows 0 to 2 in
    // two columns, so i = 5 lands in row 2, column 1, and row 3 is left for "OTROS" and its text.
    for (int i = 0; i < 6; ++i)
        gr->addWidget(casilla(QStringLiteral("chkOrg(%1)").arg(i), nombres.value(i)), i / 2, i % 2);
    gr->addWidget(casilla(QStringLiteral("chkOrg(6)"), QStringLiteral("OTROS")), 3, 0);
    QLineEdit* otro = linea(QStringLiteral("txtDecDesOtr"));
    otro->setMaxLength(50);
    gr->addWidget(otro, 3, 1);
    v->addWidget(org);
    v->addStretch();
}
