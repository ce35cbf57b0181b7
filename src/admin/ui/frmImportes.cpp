/*
 * Edits the unit amounts of the aids on two tabs of fields generated from the table that
 * CamposImportes gives. campos_ maps each field's name to its box, and loading, saving and the
 * official amounts all work through those names. CargaDatos fills the boxes and keeps the stamp
 * that came with the values in sello_, which Guardar passes back together with the texts. estado()
 * holds the modified mark and keeps the undo and save tools in step with it; reloading or closing
 * with changes goes through puedeSalir first.
 */
#include "admin/ui/frmImportes.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "admin/importes_unitarios.h"
#include "admin/ui/campo_importe.h"
#include "shell/text/interaction.h"
#include "shell/ui/codigos.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"

using namespace Administracion;

namespace {

// Besides the editing tools: the official amounts and the way back.
const Toolbar::Herramienta kHerramientasImportes[] = {
    {"ID_Recupera", "Recu&pera", "Recuperar los importes oficiales", QStyle::SP_FileDialogStart},
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
};

// The help texts of the amount fields are numbered from here, in the fields' order.
constexpr int kPrimeraAyudaImporte = 4701;
// Fields per column of a page.
constexpr int kFilasPorColumna = 10;

}  // namespace

frmImportes::frmImportes(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent) : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    const CursorEspera espera;
    tlbImportes = Toolbar::creaBarra(this, QStringLiteral("tlbImportes"));
    tlbImportes->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasEdicion, kHerramientasImportes},
                                  [this](const QString& id) { pulsaHerramienta(id); },
                                  {.salirEstandar = true, .ayudaDelTexto = true});
    Toolbar::atajosEdicion(herramientas_);
    const char* const barra[] = {"ID_Guardar_Cerrar", "ID_Deshacer", "ID_Actualizar",
                                 "ID_Recupera",       "ID_Atras",    "ID_Salir"};
    for (const char* id : barra) {
        QAction* a = herramientas_.value(QLatin1String(id));
        // The button shows the action's text without the mnemonic mark, so "Recu&pera" reads
        // "Recupera"; the action itself keeps its text.
        a->setIconText(a->text().remove(QLatin1Char('&')).trimmed());
        // An expanding empty widget before this tool pushes it and the exit tool to the far end of
        // the bar.
        if (qstrcmp(id, "ID_Atras") == 0) {
            auto* espacio = new QWidget(tlbImportes);
            espacio->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            tlbImportes->addWidget(espacio);
        }
        tlbImportes->addAction(a);
    }
    QVBoxLayout* layout =
        WindowFrame::begin(this, kVentanaImportes, QStringLiteral("Modificación de importes unitarios"),
                           QSize(860, 480), nullptr, tlbImportes, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    vstImportes = new QTabWidget(this);
    vstImportes->setObjectName(QStringLiteral("vstImportes"));
    vstImportes->addTab(creaPagina(int(PaginaImportes::PAC), QStringLiteral(" Ayudas Superficie y Primas Ganaderas")),
                        QStringLiteral("PA&C"));
    vstImportes->addTab(creaPagina(int(PaginaImportes::Agroambientales), QStringLiteral(" Medidas Agroambientales")),
                        QStringLiteral("Ag&roambientales"));
    WindowFrame::body(layout, QMargins(8, 8, 8, 6))->addWidget(vstImportes);
    lblMensajes = WindowFrame::helpLine(this, layout, 1, 8);
    stbImportes = WindowFrame::statusBar(this, layout, QStringLiteral("stbImportes"));

    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbImportes);
    vstImportes->setCurrentIndex(int(PaginaImportes::PAC));
    // Comes last because it needs the boxes in campos_ and, through estado(), the tools.
    CargaDatos();
}

frmImportes::~frmImportes() = default;

// Builds one tab: a title band and, below it, the fields of that page in columns of ten. Each box
// is also entered in campos_, so both pages must be built before CargaDatos runs.
QWidget* frmImportes::creaPagina(int pagina, const QString& titulo)
{
    auto* pag = new QWidget(vstImportes);
    auto* v = new QVBoxLayout(pag);
    v->setContentsMargins(10, 10, 10, 10);
    auto* cabecera = new QLabel(titulo, pag);
    cabecera->setObjectName(pagina == int(PaginaImportes::PAC) ? QStringLiteral("lblTituloPAC")
                                                               : QStringLiteral("lblTituloAgroambientales"));
    QFont f = cabecera->font();
    f.setBold(true);
    cabecera->setFont(f);
    cabecera->setAutoFillBackground(true);
    cabecera->setBackgroundRole(QPalette::Mid);
    cabecera->setForegroundRole(QPalette::BrightText);
    cabecera->setMinimumHeight(cabecera->fontMetrics().lineSpacing() + 8);
    v->addWidget(cabecera);

    auto* g = new QGridLayout;
    g->setContentsMargins(0, 10, 0, 0);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    int n = 0;
    int ayuda = kPrimeraAyudaImporte;
    for (const CampoImporteUnitario& c : CamposImportes()) {
        // Counted before the page is checked, so the help numbers follow the whole table: its
        // third field has 4703 whichever tab it is on. Skipping first would number both pages from
        // 4701.
        const int numero = ayuda++;
        if (int(c.pagina) != pagina) continue;
        // n counts only this page's fields, and each column of fields takes four grid columns:
        // label, box, unit and a gap. The field with n = 12 goes to row 12 % 10 = 2 and column (12
        // / 10) * 4 = 4, with its box in 5 and its unit in 6.
        const int fila = n % kFilasPorColumna;
        const int col = (n / kFilasPorColumna) * 4;
        ++n;
        auto* campo = new CampoImporte(pag);
        campo->setObjectName(QLatin1String(c.campo));
        campo->setToolTip(QString::number(numero));
        Funciones::setTag(campo, QString::fromUtf8(c.etiqueta));
        // Wide enough for nine digits with their grouping and two decimals, plus a margin of 16
        // pixels.
        campo->setFixedWidth(campo->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")) + 16);
        auto* etiqueta = new QLabel(QString::fromUtf8(c.etiqueta), pag);
        etiqueta->setBuddy(campo);
        g->addWidget(etiqueta, fila, col, Qt::AlignRight);
        g->addWidget(campo, fila, col + 1);
        g->addWidget(new QLabel(QString::fromUtf8(c.unidad), pag), fila, col + 2);
        // textEdited fires for the user's edits and not for setText, so filling the boxes from
        // code does not mark the window as modified.
        connect(campo, &QLineEdit::textEdited, this, [this] { estado(true); });
        campos_.insert(QLatin1String(c.campo), campo);
    }
    // Column 3 is the gap between the two columns of fields, and column 7 takes the spare width.
    // That suits up to 20 fields; a third column of them would start at 8.
    g->setColumnMinimumWidth(3, 30);
    g->setColumnStretch(7, 1);
    v->addLayout(g);
    v->addStretch(1);
    return pag;
}

// The one place that sets the mark together with the tools. Updates are held back meanwhile, so
// the bar repaints once for both.
void frmImportes::estado(bool modificado)
{
    modificado_ = modificado;
    tlbImportes->setUpdatesEnabled(false);
    herramientas_.value(QStringLiteral("ID_Deshacer"))->setEnabled(modificado);
    herramientas_.value(QStringLiteral("ID_Guardar_Cerrar"))->setEnabled(modificado);
    tlbImportes->setUpdatesEnabled(true);
}

void frmImportes::CargaDatos()
{
    ImportesUnitarios importes;
    bool hay = false;
    // When the read fails or finds nothing, the boxes, the stamp and the modified mark stay as
    // they were.
    if (!LeeImportes(datos_, *prompter_, importes, hay) || !hay) return;
    // A value whose name has no box gives a null pointer here and is skipped.
    for (auto it = importes.valores.cbegin(); it != importes.valores.cend(); ++it)
        if (CampoImporte* c = campos_.value(it.key())) c->setImporte(it.value());
    sello_ = importes.sello;
    estado(false);
}

bool frmImportes::Guardar()
{
    // Either check can refuse, and then nothing is written and the modified mark stays.
    if (!Funciones::ValidarControles()) return false;
    if (!Funciones::Validar(this, datos_, *prompter_)) return false;
    QHash<QString, QString> textos;
    // The texts go out as shown, grouping included, under the same names that CargaDatos uses to
    // fill the boxes.
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it) textos.insert(it.key(), it.value()->text());
    return GuardaImportes(datos_, *prompter_, textos, sello_);
}

void frmImportes::recupera()
{
    // The tab index is taken as the page, so the tabs must be added in the order of the
    // PaginaImportes values.
    const auto pagina = PaginaImportes(vstImportes->currentIndex());
    const QHash<QString, double> oficiales = ImportesOficiales(pagina);
    for (auto it = oficiales.cbegin(); it != oficiales.cend(); ++it)
        if (CampoImporte* c = campos_.value(it.key())) c->setImporte(it.value());
    // Only the boxes of the current tab were changed and nothing is stored yet. setImporte does
    // not set the mark, so it is set here to enable save and undo.
    estado(true);
}

// Asks only when there are changes; true means that they may be dropped.
bool frmImportes::puedeSalir() { return !modificado_ || Funciones::ConfirmaSalirSinGuardar(*prompter_); }

void frmImportes::pulsaHerramienta(const QString& id)
{
    // Ignores a tool that is disabled, however the call came. An id without an action passes this
    // test, and does nothing unless a branch below knows it.
    if (QAction* a = herramientas_.value(id); a && !a->isEnabled()) return;
    if (id == QLatin1String("ID_Guardar_Cerrar")) {
        if (Guardar()) estado(false);
    } else if (id == QLatin1String("ID_Deshacer") || id == QLatin1String("ID_Actualizar")) {
        // Undo and refresh are the same step: read the stored amounts again, after asking if there
        // are changes to lose.
        if (puedeSalir()) CargaDatos();
    } else if (id == QLatin1String("ID_Recupera")) {
        recupera();
    } else if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    }
}

void frmImportes::reject()
{
    // The close tools, Escape and the window's close box ask the same question.
    if (!puedeSalir()) return;
    // The user has already agreed, so another call during the same closing must not ask again.
    modificado_ = false;
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
