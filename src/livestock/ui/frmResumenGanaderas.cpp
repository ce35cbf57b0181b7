/*
 * Runs the livestock checks for one application and presents the outcome on two pages, the
 * findings and the amounts. Carga does all the work in a fixed order: it runs the checks, reads
 * the findings, computes the amount and then sets which pages can be opened. The caller sets the
 * Let fields first, and may supply a progress bar and a report sink. Imprimir follows the page in
 * view and previews the matching report.
 */
#include "livestock/ui/frmResumenGanaderas.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "livestock/resumen_ganaderas.h"
#include "livestock/resumen_primas.h"
#include "livestock/rpterroresganaderia.h"
#include "livestock/rptresumenimportesgan.h"
#include "shell/report/report_sink.h"
#include "shell/text/barra_progreso.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/texto_completo.h"

namespace {

// Each id has to agree with the groups given to crea and with the comparisons in herramienta().
constexpr Toolbar::Herramienta kHerramientasResumen[] = {
    {"ID_Salir", "Salir", "Atrás", Toolbar::kSinIcono},
    {"ID_Imprimir", "Imprimir", "", Toolbar::kSinIcono},
    {"ID_Calculadora", "Calculadora", "", Toolbar::kSinIcono},
};

}  // namespace

frmResumenGanaderas::frmResumenGanaderas(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmResumenGanaderas"));
    setWindowTitle(QStringLiteral("Resumen de primas ganaderas"));
    resize(860, 560);
    auto* raiz = new QVBoxLayout(this);
    tlbResumenGanaderas.crea(this, QStringLiteral("tlbResumenGanaderas"), kHerramientasResumen,
                             {{"ID_Salir"}, {"ID_Imprimir"}, {"ID_Calculadora"}},
                             [this](const QString& id) { herramienta(id); });
    raiz->addWidget(tlbResumenGanaderas.barra);

    lblSolicitante = new QLabel(QStringLiteral(" Solicitante: "), this);
    lblSolicitante->setObjectName(QStringLiteral("lblSolicitante"));
    QFont negrita = lblSolicitante->font();
    negrita.setBold(true);
    lblSolicitante->setFont(negrita);
    raiz->addWidget(lblSolicitante);

    vstResumenGanaderas = new QTabWidget(this);
    auto* errores = new QWidget;
    auto* le = new QVBoxLayout(errores);
    lblErrores = new QLabel(errores);
    lblErrores->setWordWrap(true);
    le->addWidget(lblErrores);
    dbgErrores = new DataGrid(errores);
    dbgErrores->setObjectName(QStringLiteral("dbgErrores"));
    GridColumn orden(QStringLiteral("Orden"), QStringLiteral("Orden"), 600);
    // Orden is loaded with the other columns but kept out of sight.
    orden.visible = false;
    // Carga fills these columns by position, so their order here is the order of the entries in
    // its row array: 0 Criterio, 1 Descripcion, 2 Crotal, 3 Orden.
    dbgErrores->setColumns(
        {GridColumn(QStringLiteral("Criterio"), QStringLiteral("Criterio"), 900, Qt::AlignRight | Qt::AlignVCenter),
         GridColumn(QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 8200),
         GridColumn(QStringLiteral("Crotal"), QStringLiteral("Crotal"), 2000), orden});
    dbgErrores->setGroupBoxVisible(false);
    // columnIndex can find the name only once setColumns has run, so this and the TextoCompleto
    // below have to stay after it.
    dbgErrores->model()->column(dbgErrores->columnIndex(QStringLiteral("Descripcion"))).textTip = true;
    dbgErrores->setLastColumnFills(true);
    le->addWidget(dbgErrores, 1);
    le->addWidget(
        new TextoCompleto(dbgErrores->view(), dbgErrores->columnIndex(QStringLiteral("Descripcion")), errores));
    vstResumenGanaderas->addTab(errores, QStringLiteral("&Errores"));

    auto* importes = new QWidget;
    auto* li = new QGridLayout(importes);
    auto* titulo = new QLabel(QStringLiteral("Importes PAC (€)"), importes);
    titulo->setFont(negrita);
    li->addWidget(titulo, 0, 0, 1, 2);
    // Takes the pointer by reference, so the call both creates the edit and stores it in the
    // member it was given. The label goes in column 0 and the read-only edit in column 1 of the
    // given row; row 0 holds the title, so the calls start at 1.
    const auto campo = [&](QLineEdit*& e, const char* nombre, const QString& ayuda, int fila, const QString& etiqueta) {
        e = new QLineEdit(importes);
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(160);
        e->setToolTip(ayuda);
        li->addWidget(new QLabel(etiqueta, importes), fila, 0);
        li->addWidget(e, fila, 1);
    };
    campo(txtImpvacaE, "txtImpvacaE", QStringLiteral("Importe prima vacas nodrizas:"), 1,
          QStringLiteral("Prima vacas nodrizas"));
    campo(txtImpoycE, "txtImpoycE", QStringLiteral("Importe prima ovino y caprino"), 2,
          QStringLiteral("Prima ovino y caprino"));
    campo(txtImpsacE, "txtImpsacE", QStringLiteral("Importe prima sacrificio:"), 3, QStringLiteral("Prima sacrificio"));
    campo(txtTotalE, "txtTotalE", QString(), 4, QStringLiteral("Total: "));
    lblImportes = new QLabel(importes);
    lblImportes->setWordWrap(true);
    li->addWidget(lblImportes, 5, 0, 1, 3);
    // The empty third column and the row below the text take up the spare space, which keeps the
    // fields together at the top left.
    li->setColumnStretch(2, 1);
    li->setRowStretch(6, 1);
    vstResumenGanaderas->addTab(importes, QStringLiteral("I&mportes"));
    raiz->addWidget(vstResumenGanaderas, 1);
}

// Can be run again for another application, as it replaces the texts, rows and amounts. One Error
// serves both reads and is reported once at the end, so a failed read still leaves the window
// filled with whatever came back.
void frmResumenGanaderas::Carga()
{
    lblErrores->setText(Ganaderia::kTextoErrores);
    // The text carries carriage returns, which a label does not need for its line breaks, so they
    // are taken out of a copy.
    lblImportes->setText(QString(Ganaderia::kTextoImportes).remove(QLatin1Char('\r')));
    lblSolicitante->setText(QStringLiteral(" Solicitante: ") + LetCifNif + QLatin1Char(' ') + LetNombreSolicitante +
                            QStringLiteral(" Solicitud: ") + QString::number(LetSolicitud));
    // The bar is optional, so each direct use of the pointer is guarded.
    if (progreso) {
        progreso->setRange(0, 43);
        progreso->setValue(0);
        progreso->setText(QStringLiteral("Cargando errores"));
    }
    Funciones::BarraProgreso barra(progreso);
    // The findings are shown whatever the checks answered.
    (void)ResumenGanaderas::Resumen(datos_, prompter_, LetCifNif, LetSolicitud, barra);
    Error e;
    const std::vector<Ganaderia::FilaErrorGanaderia> filas =
        Ganaderia::ErroresDeTipo(datos_, QStringLiteral("G"), LetCifNif, LetSolicitud, e);
    // The array is laid out by column and not by row: with 3 findings each of the 4 lists ends up
    // with 3 entries. Every pass must therefore append to all four, or the columns would no longer
    // line up.
    Funciones::RowArray columnas(4);
    for (const Ganaderia::FilaErrorGanaderia& f : filas) {
        // An empty criterion becomes a null value, so the cell stays blank and does not show 0;
        // any other is stored as a number, so that "10" sorts after "9".
        columnas[0] << (f.criterio.isEmpty() ? QVariant() : QVariant(f.criterio.toLongLong()));
        columnas[1] << f.descripcion;
        columnas[2] << f.crotal;
        columnas[3] << f.orden;
    }
    dbgErrores->setRows(columnas, int(filas.size()));
    barra.avanza(1);
    barra.texto(QStringLiteral("Calculando Importes"));
    const double importe = Ganaderia::ImporteGanaderia(datos_, LetCifNif, LetSolicitud, e);
    const QString texto = SpanishText::formatValue(importe, QStringLiteral("#,##0.00"));
    // There is a single amount, so the suckler-cow field and the total show the same text.
    txtImpvacaE->setText(texto);
    txtTotalE->setText(texto);
    vstResumenGanaderas->setTabEnabled(1, Ganaderia::HayImporteGanaderia(importe));
    // Going back to the findings keeps the amounts page from staying in view after it has been
    // disabled.
    vstResumenGanaderas->setCurrentIndex(0);
    if (progreso) {
        // Moves the bar to the end of its range, however far the checks advanced it.
        progreso->setValue(43);
        progreso->setText(QString());
    }
    if (e) prompter_.reportError(e.at(objectName(), QStringLiteral("Load")));
}

// Does nothing while no report sink is set. The tab index selects the report, so the order of the
// addTab calls matters: 0 is the findings and anything else the amounts.
void frmResumenGanaderas::Imprimir()
{
    if (!informes) return;
    if (vstResumenGanaderas->currentIndex() == 0) {
        rptErroresGanaderia r(datos_);
        r.LetCifNif = LetCifNif;
        r.LetNombreSolicitante = LetNombreSolicitante;
        r.LetSolicitud = LetSolicitud;
        r.LetTipo = QStringLiteral("G");
        // The report is a local object, so preview has to be finished with it when it returns.
        informes->preview(r, QStringLiteral("Listado de errores de ganadería"));
    } else {
        rptResumenImportesGan r(datos_);
        r.LetCifNif = LetCifNif;
        r.LetNombreSolicitante = LetNombreSolicitante;
        r.LetSolicitud = LetSolicitud;
        informes->preview(r, QStringLiteral("Resumen de importes de ganadería"));
    }
}

void frmResumenGanaderas::herramienta(const QString& id)
{
    if (id == QLatin1String("ID_Salir"))
        close();
    else if (id == QLatin1String("ID_Imprimir"))
        Imprimir();
    else if (id == QLatin1String("ID_Calculadora"))
        Funciones::AbreCalculadora(prompter_);
}
