/*
 * Applies the process-wide page format to a report's controls, and fills a form's place and date
 * line. Controls are looked up by name through all sections, so a report takes up just the parts
 * it has. FormatoInforme sets the margins first because printWidth comes from them, and
 * FormatoSecciones and the later title and footer placement all measure against printWidth.
 */
#include "shell/report/funciones_informes.h"

#include <QDateTime>

#include "shell/report/logo.h"
#include "shell/report/page_format.h"
#include "shell/text/product.h"
#include "shell/report/report.h"
#include "shell/session/sesion.h"
#include "shell/text/spanish_text.h"

namespace Funciones {
namespace {

// The sections are searched in the order sections() gives and the first match wins; null when none
// has the name, which callers must allow for.
ReportControl* control(Report& report, const QString& name)
{
    for (ReportSection* s : report.sections())
        if (ReportControl* c = s->find(name)) return c;
    return nullptr;
}

void setFont(ReportControl* c, const QString& name, int size, bool bold)
{
    // Lets a lookup that found nothing be passed straight in.
    if (!c) return;
    c->style.font.name = name;
    c->style.font.size = size;
    c->style.font.bold = bold;
}

}  // namespace

void FormatoInforme(Report& report, bool keepDetailFonts)
{
    const FormatoPagina& f = formatoPagina();
    // Landscape listings take exact halves of the top and bottom margins.
    const double vertical = report.orientation == Orientation::Portrait ? 1.0 : 0.5;
    report.marginTop = f.lMargenTop * vertical;
    // The default 850 stays 850 in portrait and becomes 425 in landscape; the side margins are not
    // scaled.
    report.marginBottom = f.lMargenBottom * vertical;
    report.marginLeft = f.lMargenLeft;
    report.marginRight = f.lMargenRight;
    // No printer scale offset here: the page is drawn from the paper's edge.
    report.printWidth = report.pageWidth() - report.marginLeft - report.marginRight;

    setFont(control(report, QStringLiteral("lblCondiciones")), f.sHeadFontName, f.iHeadFontSize, f.bHeadFontBold);
    // Comes after printWidth, to which it stretches lines, and before the footer fonts, since it
    // puts the title font name on every control outside the detail.
    FormatoSecciones(report);
    if (!keepDetailFonts)
        for (auto& c : report.detail.controls) setFont(c.get(), f.sFieldFontName, f.iFieldFontSize, f.bFieldFontBold);
    ReportControl* left = control(report, QStringLiteral("lblFLEft"));
    ReportControl* right = control(report, QStringLiteral("lblFRight"));
    setFont(left, f.sFootFontName, f.iFootFontSize, f.bFootFontBold);
    setFont(right, f.sFootFontName, f.iFootFontSize, f.bFootFontBold);

    if (ReportControl* logo = control(report, QStringLiteral("imgLogoVelmar"))) {
        logo->picture = Logo::picture();
        logo->top = 90;
        logo->left = 0;
        logo->height = 855;
        logo->width = 1600;
        logo->style.stretch = true;
    }
    if (ReportControl* t = control(report, QStringLiteral("lblTitulo1"))) t->text = Product::name();
    // Each title keeps its left edge and runs to the right margin.
    for (const char* name : {"lblTitulo1", "lblTitulo2", "lblTitulo3"})
        if (ReportControl* t = control(report, QLatin1String(name))) t->width = report.printWidth - t->left;
    if (left) {
        const QDateTime now = QDateTime::currentDateTime();
        left->left = 0;
        left->text = SpanishText::longDate(now.date()) + QLatin1Char(' ') + SpanishText::time(now.time());
    }
    if (right) {
        // Flush with the right margin, at the label's own width.
        right->left = report.printWidth - right->width;
        right->text = Sesion.sNombreUsuario;
    }
}

void FormatoSecciones(Report& report)
{
    for (ReportSection* section : report.sections()) {
        if (section->name == QLatin1String("Detail")) continue;
        for (auto& cp : section->controls) {
            ReportControl& c = *cp;
            c.style.font.name = formatoPagina().sTitleFontName;
            // An untagged line or shape stretches. A tagged one does so only when its tag reads as
            // true, so a false or unreadable tag keeps the designed size.
            bool stretches = c.tag.isEmpty();
            if (!stretches) {
                const auto b = SpanishText::toBoolean(QVariant(c.tag));
                stretches = b && *b;
            }
            if (!stretches) continue;
            // Horizontal lines only: widening a slanted one would change its slope.
            if (c.kind == ControlKind::Line && c.y1() == c.y2()) {
                c.left = 0;
                c.width = report.printWidth;
            } else if (c.kind == ControlKind::Shape) {
                c.left = 0;
                c.width = report.printWidth;
            }
        }
    }
}

void RellenaPieDeclaracion(Report& report, const QString& lugar, const QDate& hoy)
{
    if (ReportControl* c = control(report, QStringLiteral("txtDecPieMun"))) c->setValue(lugar);
    if (ReportControl* c = control(report, QStringLiteral("txtDecPieDia"))) c->setValue(QString::number(hoy.day()));
    if (ReportControl* c = control(report, QStringLiteral("txtDecPieMes")))
        c->setValue(SpanishText::monthName(hoy.month()).toUpper());
}

}  // namespace Funciones
