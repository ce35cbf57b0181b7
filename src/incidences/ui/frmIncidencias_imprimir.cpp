#include "incidences/imprimir_ficha.h"
#include "incidences/ui/frmIncidencias.h"
#include "incidences/ui/pagina_lista_fichas.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/paths.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/printer_choice_dialog.h"
#include "shell/ui/window_report_sink.h"

#include <QTabWidget>

void frmIncidencias::ImprimeFicha(bool borrador)
{
    using namespace Incidencias;
    const int fila = jgrIncidencias->currentRow();
    if (fila < 0 || !EsNumeroFicha(paginaLista_->valor(fila, kColFicNumero))) return;
    const QString cif = paginaLista_->valor(fila, kColFicCifNif).toString();
    const int numero = paginaLista_->valor(fila, kColFicNumero).toInt();
    WindowReportSink vista(this);
    DialogPrinterChoice dialogo(this);
    const ImpresionFicha run{datos_, *prompter_, informes ? *informes : vista, impresora ? *impresora : dialogo,
                             carpetaDatos.isEmpty() ? Paths::userDataDir() : carpetaDatos};
    // From the list nothing holds the applicant; on the other tabs the open sheet does.
    const ResultadoImpresionFicha r =
        Incidencias::ImprimeFicha(run, cif, numero, borrador, vstIncidencias->currentIndex() == kFichaGeneral);
    if (borrador || r == ResultadoImpresionFicha::NadaHecho) return;
    // The stamps show in the sheet's row at once, without loading the list again.
    Error e;
    const QVariantList columnas = ColumnasFicha(datos_, cif, numero, e);
    if (e) {
        error(e, QStringLiteral("ImprimeFicha"));
        return;
    }
    paginaLista_->PonColumnas(fila, columnas);
}
