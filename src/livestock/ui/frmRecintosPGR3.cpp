/*
 * Shows the enclosure lines of one livestock holding at a time and lets the user change their area
 * and their mark. Carga fills the list of holdings and then calls CargaFilas, which reads the rows
 * into filas_ and copies them to the grid. Edits stay in the grid until Guardar, where filas()
 * joins them to filas_ and the result goes to GuardaRecintos. While code fills the widgets,
 * cargando_ silences the change handlers; modificado_ records unsaved edits. LetCifNif and
 * LetSolicitud have to be set before Carga.
 */
#include "livestock/ui/frmRecintosPGR3.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/db/solicitud_cerrada.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/rowlist.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/formularios.h"
#include "shell/ui/tool_states.h"

namespace {

// The first eight values match the order of the list fijas in CargaFilas, which is written by
// position, so a column moved here has to move there and in the header labels too. kColumnasRec
// stands last and so equals the number of columns, 11.
enum ColumnaRec { kImp, kNPA, kOrden, kPrv, kMun, kPolig, kPar, kRec, kSuperficie, kLinea, kMarcado, kColumnasRec };

// The value is stored as a QVariant and not as text, so that numeric columns sort as numbers, with
// 9 before 10. Leaving out ItemIsEditable keeps the cell selectable but closed to typing.
QTableWidgetItem* celdaFija(const QVariant& v)
{
    auto* it = new QTableWidgetItem;
    it->setData(Qt::DisplayRole, v);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    it->setTextAlignment(Qt::AlignCenter);
    return it;
}

// An area as shown ("1.234,50") or typed, where a "." stands for the decimal comma unless a comma is there.
double leeSuperficie(QString texto)
{
    texto = texto.trimmed();
    // With a comma present the dots can only be thousands separators: "1.234,50" becomes "1234.50"
    // and gives 1234.5. "12.5" has no comma and is read as 12.5. Empty or unreadable text gives 0.
    if (texto.contains(QLatin1Char(','))) texto.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return texto.toDouble();
}

// The ids tie three places together: this table, the groups passed to crea, and the comparisons in
// herramienta(), where an id without a branch does nothing.
constexpr Toolbar::Herramienta kHerramientasRecintosPGR[] = {
    {"ID_Salir", "Salir", "Atrás", Toolbar::kSinIcono},
    {"ID_Guardar_Cerrar", "Guardar", "", Toolbar::kSinIcono},
    {"ID_Primerregistro", "Primero", "", Toolbar::kSinIcono},
    {"ID_Anterior", "Anterior", "", Toolbar::kSinIcono},
    {"ID_Siguiente", "Siguiente", "", Toolbar::kSinIcono},
    {"ID_Ultimo", "Último", "", Toolbar::kSinIcono},
    {"ID_Marcar", "Marcar", "Marcar Seleccionados", Toolbar::kSinIcono},
    {"ID_DesmarcarTodos", "Desmarcar", "Desmarcar Todos", Toolbar::kSinIcono},
};

}  // namespace

frmRecintosPGR3::frmRecintosPGR3(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmRecintosPGR3"));
    setWindowTitle(QStringLiteral("PGR Reverso"));
    resize(900, 560);
    auto* raiz = new QVBoxLayout(this);
    tlbRecintosPGR.crea(this, QStringLiteral("tlbRecintosPGR"), kHerramientasRecintosPGR,
                        {{"ID_Salir", "ID_Guardar_Cerrar"},
                         {"ID_Primerregistro", "ID_Anterior", "ID_Siguiente", "ID_Ultimo"},
                         {"ID_Marcar", "ID_DesmarcarTodos"}},
                        [this](const QString& id) { herramienta(id); });
    raiz->addWidget(tlbRecintosPGR.barra);

    lblSolicitante = new QLabel(QStringLiteral(" Solicitante: "), this);
    raiz->addWidget(lblSolicitante);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("EXPLOTACIONES"), this);
    QFont negrita = etiqueta->font();
    negrita.setBold(true);
    etiqueta->setFont(negrita);
    fila->addWidget(etiqueta);
    cboGanCodExp = new QComboBox(this);
    cboGanCodExp->setMinimumWidth(360);
    cboGanCodExp->installEventFilter(this);
    connect(cboGanCodExp, &QComboBox::currentIndexChanged, this, [this](int) {
        // Filling the list in Carga also changes the index; the flag stops those changes from
        // reading rows before the list is complete.
        if (!cargando_) CargaFilas();
    });
    fila->addWidget(cboGanCodExp);
    fila->addStretch();
    raiz->addLayout(fila);

    jgrREC = new QTableWidget(0, kColumnasRec, this);
    jgrREC->setObjectName(QStringLiteral("jgrREC"));
    jgrREC->setHorizontalHeaderLabels({QStringLiteral("Imp"), QStringLiteral("NPA"), QStringLiteral("Orden"),
                                       QStringLiteral("Prv"), QStringLiteral("Mun"), QStringLiteral("Polig"),
                                       QStringLiteral("Par"), QStringLiteral("Rec"), QStringLiteral("Superficie"),
                                       QStringLiteral("Linea Ayuda"), QStringLiteral("Marcado")});
    jgrREC->setSelectionBehavior(QAbstractItemView::SelectRows);
    jgrREC->setSelectionMode(QAbstractItemView::ExtendedSelection);
    jgrREC->setAlternatingRowColors(true);
    jgrREC->verticalHeader()->setVisible(false);
    jgrREC->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    jgrREC->horizontalHeader()->setStretchLastSection(true);
    connect(jgrREC, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (cargando_) return;
        if (it->column() == kSuperficie) {
            // setText emits itemChanged again, so the flag is raised around it to keep this
            // handler from calling itself. The rewritten text has a decimal comma, so "1234.5"
            // becomes "1.234,50" and filas() can read it back unambiguously.
            cargando_ = true;
            it->setText(SpanishText::formatValue(leeSuperficie(it->text()), QStringLiteral("##,##0.00")));
            cargando_ = false;
        }
        // Ticking a Marcado box arrives here as well, since a changed check state is also an
        // itemChanged.
        ponModificado(true);
    });
    connect(jgrREC, &QTableWidget::currentCellChanged, this, [this](int, int columna) {
        lblMensajes->setText(columna == kSuperficie ? QStringLiteral(" Introduzca la superficie (en has)") : QString());
    });
    raiz->addWidget(jgrREC, 1);
    lblMensajes = new QLabel(this);
    lblMensajes->setFrameShape(QFrame::StyledPanel);
    raiz->addWidget(lblMensajes);
}

// The first 14 characters of a list entry are taken as the holding's code and the rest is ignored.
// With nothing selected the result is empty, which CargaFilas treats as no holding.
QString frmRecintosPGR3::explotacion() const { return cboGanCodExp->currentText().left(14); }

// Keeps the flag and the save tool in step, so modificado_ should be changed only through here.
// The wanted state passes through HerramientasSegunCierre, which also takes cerrada_ into account.
void frmRecintosPGR3::ponModificado(bool on)
{
    modificado_ = on;
    Toolbar::apply(tlbRecintosPGR.tools,
                   Funciones::HerramientasSegunCierre({{QStringLiteral("ID_Guardar_Cerrar"), on}}, cerrada_));
}

void frmRecintosPGR3::Carga()
{
    Funciones::InicializaFormulario(this);
    cargando_ = true;
    // The save refuses a closed application all the same; a failed read shows there.
    cerrada_ = Funciones::EstaCerrada(datos_, LetCifNif, LetSolicitud).cerrada;
    Error e;
    cboGanCodExp->clear();
    cboGanCodExp->addItems(Ganaderia::ExplotacionesParaRecintos(datos_, LetCifNif, e));
    if (e) prompter_.reportError(e.at(objectName(), QStringLiteral("CargaDatosExplotaciones")));
    cboGanCodExp->setCurrentIndex(cboGanCodExp->count() > 0 ? 0 : -1);
    jgrREC->setEnabled(cboGanCodExp->count() > 0);
    cargando_ = false;
    // The index changes above were ignored, so the rows are asked for here, once. cerrada_ must
    // already be set, because CargaFilas ends by updating the save tool.
    CargaFilas();
}

void frmRecintosPGR3::CargaFilas()
{
    Error e;
    // Without a holding no query is made and the empty vector clears the grid.
    filas_ = explotacion().isEmpty()
                 ? std::vector<Ganaderia::RecintoPGR>{}
                 : Ganaderia::RecintosDeExplotacion(datos_, LetCifNif, LetSolicitud, explotacion(), e);
    if (e) prompter_.reportError(e.at(objectName(), QStringLiteral("Load")));
    // setItem emits itemChanged; without the flag, loading would count as an edit by the user.
    cargando_ = true;
    jgrREC->setRowCount(int(filas_.size()));
    for (int r = 0; r < int(filas_.size()); ++r) {
        const Ganaderia::RecintoPGR& f = filas_[size_t(r)];
        const QVariantList fijas{f.numImp, f.numPA, f.numPAC, f.codPrv, f.codMun, f.poligo, f.parce, f.recint};
        for (int c = 0; c < fijas.size(); ++c) jgrREC->setItem(r, c, celdaFija(fijas[c]));
        auto* sup = new QTableWidgetItem(SpanishText::formatValue(f.superficie, QStringLiteral("##,##0.00")));
        sup->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sup->setToolTip(QStringLiteral("Introduzca la superficie (en has)"));
        jgrREC->setItem(r, kSuperficie, sup);
        jgrREC->setItem(r, kLinea, celdaFija(f.linAyu));
        auto* marca = new QTableWidgetItem;
        marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        marca->setCheckState(f.marcado ? Qt::Checked : Qt::Unchecked);
        jgrREC->setItem(r, kMarcado, marca);
    }
    // The sort is stable, so sorting by NPA first and Imp second leaves the rows ordered by Imp
    // and, within one Imp, by NPA. From here on a grid row number is no longer an index into
    // filas_.
    jgrREC->sortItems(kNPA);
    jgrREC->sortItems(kImp);
    if (jgrREC->rowCount() > 0) jgrREC->setCurrentCell(0, kSuperficie);
    cargando_ = false;
    ponModificado(false);
}

// Returns every grid row, marked or not, in grid order. Each is a copy of its record in filas_
// with the area and mark taken from the grid, so fields that are not displayed survive and filas_
// itself stays as loaded.
std::vector<Ganaderia::RecintoPGR> frmRecintosPGR3::filas() const
{
    std::vector<Ganaderia::RecintoPGR> out;
    for (int r = 0; r < jgrREC->rowCount(); ++r) {
        const int imp = jgrREC->item(r, kImp)->data(Qt::DisplayRole).toInt();
        const int pa = jgrREC->item(r, kNPA)->data(Qt::DisplayRole).toInt();
        const int pac = jgrREC->item(r, kOrden)->data(Qt::DisplayRole).toInt();
        for (Ganaderia::RecintoPGR f : filas_) {
            // Imp, NPA and Orden together find the record, as sorting has broken the match by
            // position. They must be unique within a holding: the loop does not stop at the first
            // match, so a repeated key would add extra rows.
            if (f.numImp != imp || f.numPA != pa || f.numPAC != pac) continue;
            f.superficie = leeSuperficie(jgrREC->item(r, kSuperficie)->text());
            f.marcado = jgrREC->item(r, kMarcado)->checkState() == Qt::Checked;
            out.push_back(f);
        }
    }
    return out;
}

bool frmRecintosPGR3::Guardar()
{
    const Ganaderia::GuardadoRecintos r =
        Ganaderia::GuardaRecintos(datos_, prompter_, LetCifNif, LetSolicitud, explotacion(), filas());
    if (r.error) {
        Error e = r.error;
        prompter_.reportError(e.at(objectName(), QStringLiteral("Guardar")));
    }
    // The rows are read again after a save, so that grid and filas_ both hold what is now stored.
    if (r.guardado) CargaFilas();
    ponModificado(false);
    return r.guardado;
}

void frmRecintosPGR3::MarcaSeleccionados(bool marcar)
{
    // Whole rows are selected, so selectedIndexes returns one index per column; the set reduces
    // those to one entry per row.
    QSet<int> filasSel;
    for (const QModelIndex& i : jgrREC->selectionModel()->selectedIndexes()) filasSel.insert(i.row());
    // With no selection the current row is used instead; if there is none either, nothing is
    // marked.
    if (filasSel.isEmpty() && jgrREC->currentRow() >= 0) filasSel.insert(jgrREC->currentRow());
    for (int r : filasSel) jgrREC->item(r, kMarcado)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
    // Setting a box to the state it already has emits no signal, so the change is recorded here
    // explicitly.
    ponModificado(true);
}

bool frmRecintosPGR3::eventFilter(QObject* watched, QEvent* event)
{
    // Before another holding is chosen, the changes of this one may be saved.
    if (watched == cboGanCodExp && event->type() == QEvent::FocusIn && modificado_) {
        if (prompter_.ask(QStringLiteral("¿Desea GUARDAR los cambios realizados?"), Buttons::YesNo, Answer::Yes) ==
            Answer::Yes)
            Guardar();
    }
    return QDialog::eventFilter(watched, event);
}

void frmRecintosPGR3::herramienta(const QString& id)
{
    const int n = jgrREC->rowCount();
    // Moves to a row and keeps the column, limiting the target to the grid: with 5 rows, Siguiente
    // on row 4 asks for 5 and stays on 4, and Anterior on row 0 asks for -1 and stays on 0. An
    // empty grid is left alone, since n - 1 would be no valid upper limit.
    const auto ir = [&](int fila) {
        if (n > 0)
            jgrREC->setCurrentCell(qBound(0, fila, n - 1), jgrREC->currentColumn() < 0 ? 0 : jgrREC->currentColumn());
    };
    if (id == QLatin1String("ID_Salir")) {
        Funciones::GuardaPosicionFormulario(this);
        close();
    } else if (id == QLatin1String("ID_Guardar_Cerrar")) {
        Guardar();
    } else if (id == QLatin1String("ID_Primerregistro")) {
        ir(0);
    } else if (id == QLatin1String("ID_Anterior")) {
        ir(jgrREC->currentRow() - 1);
    } else if (id == QLatin1String("ID_Siguiente")) {
        ir(jgrREC->currentRow() + 1);
    } else if (id == QLatin1String("ID_Ultimo")) {
        ir(n - 1);
    } else if (id == QLatin1String("ID_Marcar")) {
        MarcaSeleccionados(true);
    } else if (id == QLatin1String("ID_DesmarcarTodos")) {
        MarcaSeleccionados(false);
    }
}
