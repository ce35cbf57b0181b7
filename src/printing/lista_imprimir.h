#pragma once

#include <QString>

#include "shell/text/error.h"

class cClaseDatosADO;
struct tSesion;

// The list of the print window: its query's parameters and the criteria line.
namespace Impresion {

inline const QString kConsultaImprimir = QStringLiteral("[Mantenimiento de imprimir PAC]");
inline const QString kTodasImprimir = QStringLiteral("TODAS");

// The criteria boxes: ticked or not.
struct CriteriosImprimir {
    bool pac = false;
    bool amb = false;
    bool ic = false;
    bool superficie = false;
    bool ganaderia = false;
    bool cerradas = false;
};

// The list's filter: the province's name or "%", each flag 0 (must be off), 1 (must be on) or 2 (no filter);
// impresas 0 lists states up to 1, otherwise up to 4.
struct FiltroImprimir {
    QString provincia = QStringLiteral("%");
    int calidad = 2, superficie = 2, ganaderia = 2, ic = 2, pac = 2, amb = 2, fore = 2, remazu = 2, impresas = 1;

    // "Aplicar Selección": the five boxes both ways and the closed ones.
    static FiltroImprimir aplicar(const QString& provincia, const CriteriosImprimir& c);
    // "Mostrar Todas": only the closed ones.
    static FiltroImprimir todas(const QString& provincia, bool cerradas);
};

// The parameters of the list written (an administrator sees every entity, an ordinary user the applicants whose
// entity code ends with his code).
[[nodiscard]] Error ParametrosListaImprimir(cClaseDatosADO& datos, const tSesion& sesion, const FiltroImprimir& f);

// The criteria line: off, "Listado de solicitudes de TODAS las provincias."; on, the province of the combo and each
// box's words.
QString TextoCriterioImprimir(bool conCriterio, const QString& provincia, const CriteriosImprimir& c);
// What "Mostrar Todas" writes for a province.
QString TextoProvinciaImprimir(const QString& provincia);

}  // namespace Impresion
