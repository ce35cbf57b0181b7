#include "shell/ui/registro_entradas.h"

#include "applications/entradas_solicitudes.h"
#include "declaration/entradas_declaracion.h"
#include "incidences/entradas_incidencias.h"
#include "livestock/entradas_ganaderia.h"
#include "livestock/ui/entradas_ventanas_ganaderas.h"
#include "printing/entradas_impresion.h"
#include "schemes/entradas_complementarias.h"
#include "validation/entradas_validacion.h"

void RegistraEntradasPrograma()
{
    // The core registers every entry; a subsystem's windows, once built, replace their entries after it.
    Validacion::RegistraEntradas();
    Ganaderia::RegistraEntradas();
    Complementarias::RegistraEntradas();
    Impresion::RegistraEntradas();
    Declaracion::RegistraEntradas();
    Incidencias::RegistraEntradas();
    Solicitudes::RegistraEntradas();
    Ganaderia::RegistraVentanasGanaderas();
}
