/*
 * Applies the user's page-format preferences to printed reports. InitInformes reads fonts and
 * margins from the settings into shared variables, and FormatoInforme copies them onto a report,
 * so a changed setting takes effect only after InitInformes runs again. FormatoInforme sets
 * margins and print width first, hands the sections other than the detail to FormatoSecciones, and
 * then fills in the logo, titles and footer labels by control name. A report that lacks one of
 * those controls is formatted without it.
 */
#include "shell/funciones_informes.h"

#include <QDateTime>
#include <QSettings>
#include <cmath>
#include <optional>

#include "shell/logo.h"
#include "shell/product.h"
#include "shell/report.h"
#include "shell/sesion.h"
#include "shell/spanish_text.h"

namespace Funciones {
namespace {

// Settings hold numbers as text, written with a decimal comma or point.
std::optional<double> settingNumber(const QVariant& v)
{
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return std::nullopt;
    if (const auto n = SpanishText::parseNumber(s)) return n;
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// Integer conversion of the settings: half to even.
int toInteger(double v) { return int(std::nearbyint(v)); }

ReportControl* control(Report& report, const QString& name)
{
    for (ReportSection* s : report.sections())
        if (ReportControl* c = s->find(name)) return c;
    return nullptr;
}

// Accepts null so that the result of control can be passed straight in for reports without that
// label.
void setFont(ReportControl* c, const QString& name, int size, bool bold)
{
    if (!c) return;
    c->style.font.name = name;
    c->style.font.size = size;
    c->style.font.bold = bold;
}

}  // namespace

// Rounds to whole centimetres first, halves to even, then takes half of the twips at 1440 to the
// inch. 1 cm gives 566.93 / 2, so 283; 2.5 cm rounds to 2 and gives 567.
double MargenTwips(double centimetres)
{
    const double cm = std::nearbyint(centimetres);
    return double(std::lround(cm / 2.54 * 1440.0 / 2.0));
}

Error InitInformes()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Formato_Pagina"));
    auto text = [&](const char* key, const QString& def) {
        return settings.value(QLatin1String(key), def).toString();
    };
    // A missing or unreadable number takes the default; a half rounds to even, so 8.5 becomes 8
    // and 9.5 becomes 10.
    auto integer = [&](const char* key, int def) {
        const auto n = settingNumber(settings.value(QLatin1String(key)));
        return n ? toInteger(*n) : def;
    };
    // Only an exact "V" is true; other text, a lower-case "v" included, is false.
    auto flag = [&](const char* key, const char* def) {
        return settings.value(QLatin1String(key), QLatin1String(def)).toString() == QLatin1String("V");
    };
    // The default is in centimetres too and goes through the same conversion as a stored value.
    auto margin = [&](const char* key, double def) {
        const auto n = settingNumber(settings.value(QLatin1String(key)));
        return MargenTwips(n ? *n : def);
    };
    sHeadFontName = text("HeadFontName", QStringLiteral("Tahoma"));
    iHeadFontSize = integer("HeadFontSize", 8);
    bHeadFontBold = flag("HeadFontBold", "V");
    sTitleFontName = text("TitleFontName", QStringLiteral("Tahoma"));
    sFieldFontName = text("FieldFontName", QStringLiteral("Tahoma"));
    iFieldFontSize = integer("FieldFontSize", 8);
    bFieldFontBold = flag("FieldFontBold", "F");
    sFootFontName = text("FootFontName", QStringLiteral("Tahoma"));
    iFootFontSize = integer("FootFontSize", 8);
    bFootFontBold = flag("FootFontBold", "V");
    lMargenTop = margin("MargenTop", 1);
    lMargenBottom = margin("MargenBottom", 3);
    lMargenLeft = margin("MargenLeft", 2);
    lMargenRight = margin("MargenRight", 2);
    settings.endGroup();
    // Checked after the reads, so the shared variables are already assigned when an error is
    // returned.
    if (settings.status() != QSettings::NoError)
        return Error::make(settings.status() == QSettings::AccessError ? 75 : 13,
                           QStringLiteral("No se pueden leer las preferencias de formato de página"),
                           QStringLiteral("Funciones"), QStringLiteral("InitInformes"));
    return {};
}

void FormatoInforme(Report& report, bool keepDetailFonts)
{
    if (report.orientation == Orientation::Portrait) {
        report.marginTop = lMargenTop;
        report.marginBottom = lMargenBottom;
    } else {
        report.marginTop = lMargenTop / 2;
        report.marginBottom = lMargenBottom / 2;
    }
    report.marginLeft = lMargenLeft;
    report.marginRight = lMargenRight;
    // No printer scale offset here: the page is drawn from the paper's edge.
    report.printWidth = report.pageWidth() - report.marginLeft - report.marginRight;

    setFont(control(report, QStringLiteral("lblCondiciones")), sHeadFontName, iHeadFontSize, bHeadFontBold);
    // Needs printWidth already set, because it stretches lines and shapes to that width.
    FormatoSecciones(report);
    if (!keepDetailFonts)
        for (auto& c : report.detail.controls) setFont(c.get(), sFieldFontName, iFieldFontSize, bFieldFontBold);
    // The footer fonts come after FormatoSecciones, which puts the title font's name on every
    // control outside the detail and would otherwise overwrite theirs.
    ReportControl* left = control(report, QStringLiteral("lblFLEft"));
    ReportControl* right = control(report, QStringLiteral("lblFRight"));
    setFont(left, sFootFontName, iFootFontSize, bFootFontBold);
    setFont(right, sFootFontName, iFootFontSize, bFootFontBold);

    if (ReportControl* logo = control(report, QStringLiteral("imgLogoVelmar"))) {
        logo->picture = Logo::picture();
        logo->top = 90;
        logo->left = 0;
        logo->height = 855;
        logo->width = 1600;
        logo->style.stretch = true;
    }
    if (ReportControl* t = control(report, QStringLiteral("lblTitulo1"))) t->text = Product::name();
    // Each title keeps its left edge and runs to the right limit of the print area: left 300 in a
    // width of 10000 gives 9700.
    for (const char* name : {"lblTitulo1", "lblTitulo2", "lblTitulo3"})
        if (ReportControl* t = control(report, QLatin1String(name))) t->width = report.printWidth - t->left;
    if (left) {
        const QDateTime now = QDateTime::currentDateTime();
        left->left = 0;
        left->text = SpanishText::longDate(now.date()) + QLatin1Char(' ') + SpanishText::time(now.time());
    }
    if (right) {
        right->left = report.printWidth - right->width;
        right->text = Sesion.sNombreUsuario;
    }
}

// Changes only the font's name, leaving size and bold as designed. An empty tag or one that reads
// as true lets a control stretch; a false or unreadable tag keeps its designed position and width.
void FormatoSecciones(Report& report)
{
    for (ReportSection* section : report.sections()) {
        if (section->name == QLatin1String("Detail")) continue;
        for (auto& cp : section->controls) {
            ReportControl& c = *cp;
            c.style.font.name = sTitleFontName;
            bool stretches = c.tag.isEmpty();
            if (!stretches) {
                const auto b = SpanishText::toBoolean(QVariant(c.tag));
                stretches = b && *b;
            }
            if (!stretches) continue;
            // Only level lines are widened; a vertical one given the full width would turn
            // slanted.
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

}  // namespace Funciones
