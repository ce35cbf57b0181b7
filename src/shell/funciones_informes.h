#pragma once

#include <QString>

#include "shell/error.h"

class Report;

// Page format of the listing reports: read once at start-up from the settings section "Formato_Pagina" and applied
// by every listing when it starts.
namespace Funciones {

inline QString sHeadFontName = QStringLiteral("Tahoma");
inline int iHeadFontSize = 8;
inline bool bHeadFontBold = true;
inline QString sTitleFontName = QStringLiteral("Tahoma");
inline QString sFieldFontName = QStringLiteral("Tahoma");
inline int iFieldFontSize = 8;
inline bool bFieldFontBold = false;
inline QString sFootFontName = QStringLiteral("Tahoma");
inline int iFootFontSize = 8;
inline bool bFootFontBold = true;
// Margins in twips.
inline double lMargenTop = 283;
inline double lMargenBottom = 850;
inline double lMargenLeft = 567;
inline double lMargenRight = 567;

// A margin setting in centimetres as the listings use it: rounded to whole centimetres (half to even), then
// round(cm / 2.54 x 1440 / 2) twips.
double MargenTwips(double centimetres);

// Reads the page format; keys that are missing keep their defaults. The error carries module "Funciones" and
// procedure "InitInformes".
Error InitInformes();

// Applies the page format to a listing when it starts: margins, print width, fonts, logo, title and footers.
// Controls the report lacks are skipped.
void FormatoInforme(Report& report, bool keepDetailFonts);

// Title font of the sections other than the detail, and their full-width lines and shapes.
void FormatoSecciones(Report& report);

}  // namespace Funciones
