/*
 * Shows the applicants' sheets in a grid grouped by applicant, with three fields above it for one
 * row. The rows are held twice: lista_ keeps the stored values in the order of the kColFic
 * columns, and the grid model has a copy, reordered and with state names, made by filaVista. Carga
 * replaces both, while Refresca and PonColumnas change lista_ first and then repeat the change in
 * the model, so that a row number means the same in both. Callers use list columns; only grouping
 * and sorting translate them to grid positions.
 */
#include "incidences/ui/pagina_lista_fichas.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include "shell/text/interaction.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/datagrid_model.h"
#include "shell/ui/formularios.h"

using namespace Incidencias;

namespace {

// The sheet list as the grid shows it: the hidden columns last, so that the group rows, which show their caption in
// the first column, are read.
constexpr int kOrdenLista[kNumColumnasFichas] = {kColFicNumero,      kColFicEstado, kColFicFecMod, kColFicFecImp,
                                                 kColFicFecRem,      kColFicNumRem, kColFicNumVal, kColFicCifNif,
                                                 kColFicSolicitante, kColFicNombre, kColFicTotFic};
// Turns a list column into its position in the grid by searching kOrdenLista: kColFicNumero gives
// 0 and kColFicNombre gives 9.
int columnaVista(int columna)
{
    for (int i = 0; i < kNumColumnasFichas; ++i)
        if (kOrdenLista[i] == columna) return i;
    return -1;
}

}  // namespace

PaginaListaFichas::PaginaListaFichas(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QWidget(parent), datos_(datos), prompter_(prompter)
{
    auto* l = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    auto campo = [&](const char* nombre, const char* etiqueta, int ancho) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        // A width of 0 means no limit and a stretch of 1, so the applicant takes the space that
        // the two 60-pixel fields leave.
        if (ancho) e->setMaximumWidth(ancho);
        arriba->addWidget(new QLabel(QString::fromUtf8(etiqueta), this));
        arriba->addWidget(e, ancho ? 0 : 1);
        return e;
    };
    txtSolicitante = campo("txtSolicitante", "Solicitante:", 0);
    txtFicFichas = campo("txtFicFichas", "Nº fichas:", 60);
    txtFicNumero = campo("txtFicNumero", "Nº ficha:", 60);
    l->addLayout(arriba);
    jgrIncidencias = new DataGrid(this);
    jgrIncidencias->setObjectName(QStringLiteral("jgrIncidencias"));
    jgrIncidencias->setPrompter(&prompter_);
    QList<GridColumn> columnas;
    // Here i is a list column, not a grid position, so it can be compared with the kColFic
    // constants.
    for (int i : kOrdenLista) {
        const ColumnaListaFichas& c = ColumnasListaFichas().at(i);
        GridColumn g(QLatin1String(c.clave), QString::fromUtf8(c.titulo), c.ancho);
        g.visible = c.visible;
        if (i == kColFicNumRem) g.format = QStringLiteral("####");
        columnas << g;
    }
    jgrIncidencias->setColumns(columnas);
    // The group captions line up the CIF/NIF: a fixed-width font.
    jgrIncidencias->view()->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    jgrIncidencias->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    l->addWidget(jgrIncidencias, 1);
}

bool PaginaListaFichas::Carga()
{
    // Read into a local list first: when the read fails, lista_ and the grid keep their former
    // rows and still agree.
    ListaFichas lista;
    if (Error e = CargaSolicitantes(datos_, lista.filas, lista.n)) {
        prompter_.reportError(e.at(kVentanaFichas, QStringLiteral("CargaSolicitantes")));
        return false;
    }
    lista_ = lista;
    // The state is shown by its name.
    Funciones::RowArray vista(kNumColumnasFichas);
    for (int r = 0; r < lista_.n; ++r) {
        // filaVista gives a row, but the grid takes its data by columns, so each value is added to
        // its own column.
        const QVariantList v = filaVista(r);
        for (int c = 0; c < kNumColumnasFichas; ++c) vista[c] << v[c];
    }
    jgrIncidencias->setRows(vista, lista_.n);
    return true;
}

void PaginaListaFichas::Agrupa()
{
    Funciones::ConfiguraJanusGridEx(jgrIncidencias);
    jgrIncidencias->model()->setGroupCaption([](const QVariant& v) { return TextoGrupoFicha(v.toString()); });
    // Groups and sort keys take grid positions, hence columnaVista; a plain kColFic constant would
    // point at another column wherever the two orders differ.
    jgrIncidencias->model()->setGroups({{columnaVista(kColFicNombre), Qt::AscendingOrder}});
    jgrIncidencias->model()->setSortKeys({{columnaVista(kColFicNumero), Qt::AscendingOrder}});
    jgrIncidencias->refresh();
}

QVariantList PaginaListaFichas::filaVista(int fila) const
{
    QVariantList v;
    for (int i : kOrdenLista) {
        QVariant x = valor(fila, i);
        // A null or empty state is left alone, as toInt would turn it into 0 and could match a
        // code. A code with no name in the list is shown as it is.
        if (i == kColFicEstado && !x.isNull() && !x.toString().isEmpty())
            for (const auto& [codigo, nombre] : EstadosFicha())
                if (x.toInt() == codigo.toInt()) x = nombre;
        v << x;
    }
    return v;
}

QVariant PaginaListaFichas::valor(int columna) const
{
    const int f = jgrIncidencias->currentRow();
    return f < 0 ? QVariant() : valor(f, columna);
}

int PaginaListaFichas::filaDe(const QString& cifNif, int numero) const
{
    for (int r = 0; r < lista_.n; ++r) {
        if (valor(r, kColFicCifNif).toString() != cifNif) continue;
        const QVariant n = valor(r, kColFicNumero);
        // For 0 the match is a row whose number is not a sheet number; for 3, the row whose number
        // is 3.
        if (numero == 0 ? !EsNumeroFicha(n) : n.toInt() == numero) return r;
    }
    return -1;
}

int PaginaListaFichas::filaDeSolicitante(const QString& cifNif) const
{
    for (int r = 0; r < lista_.n; ++r)
        if (valor(r, kColFicCifNif).toString() == cifNif) return r;
    return -1;
}

bool PaginaListaFichas::MuestraFila(int fila)
{
    // An applicant without sheets still shows name and count, but leaves the sheet number blank. A
    // negative row clears all three fields.
    const bool ficha = fila >= 0 && EsNumeroFicha(valor(fila, kColFicNumero));
    txtSolicitante->setText(fila < 0 ? QString() : valor(fila, kColFicSolicitante).toString());
    txtFicFichas->setText(fila < 0 ? QString() : QString::number(valor(fila, kColFicTotFic).toInt()));
    txtFicNumero->setText(ficha ? valor(fila, kColFicNumero).toString() : QString());
    return ficha;
}

bool PaginaListaFichas::Refresca(CambioFicha cambio, int numero)
{
    const int fila = jgrIncidencias->currentRow();
    if (fila < 0) return false;
    CambiosListaFichas c;
    // Changes lista_ and notes in c what the grid must repeat. After an error, whatever c holds is
    // still applied, and the result is true because a row was current.
    if (Error e = RefrescaListaFichas(datos_, lista_, fila, cambio, numero, c))
        prompter_.reportError(e.at(kVentanaFichas, QStringLiteral("RefrescaIncidencias")));
    GridModel* m = jgrIncidencias->model();
    // The new row is the last of lista_, which is already up to date. Changed rows are redrawn
    // after the removal, as their numbers are those of the updated list.
    if (c.agregada) m->appendRow(filaVista(lista_.n - 1));
    if (c.quitada >= 0) m->removeDataRow(c.quitada);
    for (int r : c.cambiadas) m->updateRow(r, filaVista(r));
    if (c.actual >= 0) jgrIncidencias->setCurrentRow(c.actual);
    return true;
}

void PaginaListaFichas::PonColumnas(int fila, const QVariantList& columnas)
{
    // The values must come in list order without gaps: the first goes to kColFicNumero, the second
    // to the column after it. The row must exist, since it is written by index.
    for (int c = 0; c < columnas.size(); ++c) lista_.filas[kColFicNumero + c][fila] = columnas[c];
    jgrIncidencias->model()->updateRow(fila, filaVista(fila));
    jgrIncidencias->setCurrentRow(fila);
}
