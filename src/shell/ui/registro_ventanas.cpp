#include "shell/ui/registro_ventanas.h"

#include "applicants/ui/frmSolicitantes.h"

namespace VentanasRegistradas {

QList<QWidget*> CargaOcultas(cClaseDatosADO& datos, QWidget* principal)
{
    // The area declaration windows join here.
    frmSolicitantes* solicitantes = frmSolicitantes::Ventana(datos, principal);
    solicitantes->RefrescaGrid = false;
    return {solicitantes};
}

void NuevaSesion()
{
    if (frmSolicitantes* solicitantes = frmSolicitantes::Cargada()) solicitantes->RefrescaGrid = true;
}

}  // namespace VentanasRegistradas
