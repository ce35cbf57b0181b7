/*
 * Lists the enclosures of one SIGPAC parcel and remembers the one that is current when the dialog
 * closes. Carga has to be called before the dialog is shown, as nothing else fills the list. It
 * keeps the enclosures in recintos_ and gives the grid one row for each in the same order, so a
 * grid row number is also an index into recintos_. done uses that match to set the number and area
 * that the getters return.
 */
#include "declaration/ui/frmRecintosSigPac.h"

#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "applicants/recintos.h"
#include "shell/text/spanish_text.h"
#include "shell/text/tool_state.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"

namespace {

// Atrás, then the row moves.
constexpr Toolbar::Herramienta kHerramientasRecintos[] = {
    {"ID_Atras", "Atrás", "", Toolbar::kSinIcono},
    {"ID_Primerregistro", "Primer registro", "", Toolbar::kSinIcono},
    {"ID_Fila_Anterior", "Fila anterior", "", Toolbar::kSinIcono},
    {"ID_Fila_Siguiente", "Fila siguiente", "", Toolbar::kSinIcono},
    {"ID_Ultimo", "Último", "", Toolbar::kSinIcono},
};

}  // namespace

frmRecintosSigPac::frmRecintosSigPac(cClaseDatosDAO* sigpac, cClaseDatosADO& datos, QWidget* parent)
    : QDialog(parent), sigpac_(sigpac), datos_(datos)
{
    setObjectName(QStringLiteral("frmRecintosSigPac"));
    setWindowTitle(QStringLiteral("Consulta de recintos SIGPAC"));
    auto* v = new QVBoxLayout(this);
    // The handler reads jgrRecintos only when a tool is pressed, so it can be connected here
    // although the grid is created further down.
    const auto acciones = Toolbar::crea(this, kHerramientasRecintos, [this](const QString& id) {
        if (id == QLatin1String("ID_Atras")) {
            accept();
            return;
        }
        // A negative answer means there is no row to move to, and the current one is kept.
        const int fila = Funciones::MoverRegistro(id, jgrRecintos->currentRow(), jgrRecintos->rowCount());
        if (fila >= 0) jgrRecintos->setCurrentRow(fila);
    });
    QToolBar* tlb = Toolbar::creaBarra(this, QStringLiteral("tlbRecintos"), {}, {.lado = 0});
    Toolbar::anadeTabla(tlb, acciones, kHerramientasRecintos);
    v->addWidget(tlb);
    jgrRecintos = new DataGrid(this);
    jgrRecintos->setObjectName(QStringLiteral("jgrRecintos"));
    jgrRecintos->setColumns(
        {GridColumn(QStringLiteral("Recinto"), QStringLiteral("Recinto"), 900, Qt::AlignRight | Qt::AlignVCenter),
         GridColumn(QStringLiteral("Uso"), QStringLiteral("Uso"), 3000),
         GridColumn(QStringLiteral("Superficie"), QStringLiteral("Superficie"), 1300, Qt::AlignRight | Qt::AlignVCenter,
                    QStringLiteral("##,##0.00"))});
    jgrRecintos->setMaxGroups(4, QStringLiteral("Sólo se permite agrupar por cuatro campos diferentes"));
    v->addWidget(jgrRecintos, 1);
    // The row number is not needed: accept leads to done, which reads the current row.
    connect(jgrRecintos, &DataGrid::rowActivated, this, [this](int) { accept(); });
    lblEstado = new QLabel(this);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    v->addWidget(lblEstado);
    resize(460, 340);
}

// Without a SIGPAC database sigpac_ is null; the list then stays empty and the label counts zero
// enclosures. Clearing first keeps the previous parcel's enclosures from remaining in that case.
void frmRecintosSigPac::Carga(const QString& codMun, int poligono, qint64 parcela)
{
    recintos_.clear();
    Error e;
    if (sigpac_)
        Funciones::RecintosParcelaSigpac(*sigpac_, codMun.left(2), codMun.mid(2, 3), poligono, parcela, recintos_, e);
    // One list per column, in the order given to setColumns: number, use and area. Each pass must
    // append to all three or the rows would no longer line up.
    Funciones::RowArray datos(3);
    for (const Funciones::RecintoSigpac& r : recintos_) {
        datos[0].append(r.recinto);
        const QString nombre = Solicitantes::NombreUsoSigpac(datos_, r.codUso);
        // A use code with no name is shown as the code itself, so the cell still tells something.
        datos[1].append(nombre.isEmpty() ? r.codUso : nombre);
        datos[2].append(r.supTot);
    }
    jgrRecintos->setRows(datos, int(recintos_.size()));
    lblEstado->setText(SpanishText::count(recintos_.size(), QStringLiteral("recinto"), QStringLiteral("recintos")));
}

// Esc accepts just as Enter does, so it is not a way to cancel: the caller gets the current row
// and an Accepted result. Other keys keep the usual dialog behaviour.
void frmRecintosSigPac::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmRecintosSigPac::done(int r)
{
    // Whatever way it closes, the current row is the answer.
    const int fila = jgrRecintos->currentRow();
    // With no current row, or one outside the list, both values become 0, which also wipes the
    // answer of an earlier showing. They are set before QDialog::done so that they are ready when
    // exec returns.
    recinto_ = fila >= 0 && fila < recintos_.size() ? recintos_[fila].recinto : 0;
    superficie_ = fila >= 0 && fila < recintos_.size() ? recintos_[fila].supTot : 0;
    QDialog::done(r);
}
