#pragma once

#include <QString>

#include "shell/text/error.h"

// Page format shared by the listing reports, from the settings section "Formato_Pagina". Margins are in twips.
struct FormatoPagina {
    QString sHeadFontName = QStringLiteral("Tahoma");
    int iHeadFontSize = 8;
    bool bHeadFontBold = true;
    QString sTitleFontName = QStringLiteral("Tahoma");
    QString sFieldFontName = QStringLiteral("Tahoma");
    int iFieldFontSize = 8;
    bool bFieldFontBold = false;
    QString sFootFontName = QStringLiteral("Tahoma");
    int iFootFontSize = 8;
    bool bFootFontBold = true;
    int lMargenTop = 283;
    int lMargenBottom = 850;
    int lMargenLeft = 567;
    int lMargenRight = 567;
};

namespace Funciones {

// A margin setting in centimetres as the reports use it: rounded half to even to whole centimetres, then
// round(cm / 2.54 * 1440 / 2) twips. 1 gives 283, 2 gives 567, 1.5 and 2.5 both 567.
int MargenEnTwips(double centimetres);

// Reads the section; a value that is not a number keeps its default and is reported (the first one), the others
// are still read. Absent or empty keys take their defaults. Bold is only "V".
FormatoPagina LeeFormatoPagina(Error* error = nullptr);
// Reads the section into the process-wide format that the reports use.
Error InitInformes();
// The format InitInformes read (the defaults before it runs).
const FormatoPagina& formatoPagina();

}  // namespace Funciones
