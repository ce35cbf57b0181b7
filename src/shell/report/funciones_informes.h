#pragma once

class Report;

// Applying the listing page format (shell/page_format.h, read by InitInformes) to a listing report.
namespace Funciones {

// Applies the page format to a listing when it starts: margins, print width, fonts, logo, title and footers.
// Controls the report lacks are skipped.
void FormatoInforme(Report& report, bool keepDetailFonts);

// Title font of the sections other than the detail, and their full-width lines and shapes.
void FormatoSecciones(Report& report);

}  // namespace Funciones
