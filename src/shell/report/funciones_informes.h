#pragma once

class QDate;
class QString;
class Report;

// Applying the listing page format (shell/page_format.h, read by InitInformes) to a listing report.
namespace Funciones {

// Applies the page format to a listing when it starts: margins, print width, fonts, logo, title and footers.
// Controls the report lacks are skipped.
void FormatoInforme(Report& report, bool keepDetailFonts);

// Title font of the sections other than the detail, and their full-width lines and shapes.
void FormatoSecciones(Report& report);

// The place and date line of a form, by control name wherever the report holds them: txtDecPieMun the place,
// txtDecPieDia the day without a leading zero, txtDecPieMes the month's name in capitals ("MARZO").
void RellenaPieDeclaracion(Report& report, const QString& lugar, const QDate& hoy);

}  // namespace Funciones
