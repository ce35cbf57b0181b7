#include "shell/ui/ventana_lista.h"

#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmNotas.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/printer_choice_dialog.h"
#include "shell/ui/window_prompter.h"

VentanaLista::VentanaLista(cClaseDatosADO& datos, Prompter* prompter, PrinterChoice* impresora, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    if (!prompter) prompterPropio_ = std::make_unique<WindowPrompter>(this);
    prompter_ = prompter ? prompter : prompterPropio_.get();
    if (!impresora) impresoraPropia_ = std::make_unique<DialogPrinterChoice>(this);
    impresora_ = impresora ? impresora : impresoraPropia_.get();
    busca = [this](const QString& origen) { return BuscaCifNif(this, datos_, prompter_, origen); };
    muestraNotas = [this](const QString& cifNif, const QString& nombre) {
        frmNotas::Muestra(this, datos_, prompter_, cifNif, nombre);
    };
}

VentanaLista::~VentanaLista() = default;

DataGrid* VentanaLista::creaRejilla(QWidget* padre, const QString& nombre, const QList<GridColumn>& columnas)
{
    auto* rejilla = new DataGrid(padre);
    rejilla->setObjectName(nombre);
    rejilla->setColumns(columnas);
    rejilla->setPrompter(prompter_);
    rejilla->setMaxGroups(4, QStringLiteral("Sólo se permite agrupar por cuatro campos diferentes"));
    rejilla->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return rejilla;
}

void VentanaLista::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
