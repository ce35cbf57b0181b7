/*
 * Lays out a presentation certificate as running text on one page, mixing plain captions with bold
 * values. The constructors fix the title, the margins, the page header and the group that holds
 * the text; asigna then fills that group's header and footer for one set of values, and clears
 * both first so it can be called again. It hands its pieces to parrafo, which has palabras split
 * and measure them, then breaks the lines and adds a control for each word or value. The sheet's
 * variant differs only in the strings it passes up.
 */
#include "printing/rptcertificadopresentacion.h"

#include <QRegularExpression>

#include <algorithm>

#include "shell/report/logo.h"
#include "shell/report/report_render.h"
#include "shell/text/settings.h"
#include "shell/text/spanish_text.h"

namespace {

constexpr double kAnchoImpreso = 11500;
constexpr double kIzquierda = 700;  // the text's left edge inside the printed width
// The same margin is kept on both sides: 11500 - 2 * 700 leaves 10100 for the text.
constexpr double kAnchoTexto = kAnchoImpreso - 2 * kIzquierda;
constexpr double kAltoLinea = 300;
// From the top of one line to the top of the next; with controls 300 high, 180 stays blank between
// lines.
constexpr double kInterlinea = 480;
constexpr double kCuerpo = 12;  // points

// The two fonts differ only in weight, yet their widths differ, so a text has to be measured in
// the one it prints in.
const ReportFont kTexto{QStringLiteral("Arial"), kCuerpo, false};
const ReportFont kValor{QStringLiteral("Arial"), kCuerpo, true};

// A piece of the certificate's running text: a caption of the layout or a value, each by its control's name.
struct Trozo {
    QString nombre;
    QString texto;
    // Decides three things: the bold font, a field instead of a label, and that the text is never
    // split.
    bool valor = false;
};

// A unit the line breaks around: a caption's word, or a whole value.
struct Palabra {
    QString nombre;
    QString texto;
    bool valor = false;
    bool pegada = false;  // punctuation: no blank before it and never first on a line
    double ancho = 0;
};

// Captions are cut at blanks and values stay whole, so a name with blanks moves to the next line
// in one piece. ", se presentó en" gives ",", "se", "presentó" and "en", while an empty value
// still gives one entry and an empty caption none.
QList<Palabra> palabras(const QList<Trozo>& trozos)
{
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    QList<Palabra> out;
    for (const Trozo& t : trozos) {
        const QStringList partes = t.valor ? QStringList{t.texto} : t.texto.split(blancos, Qt::SkipEmptyParts);
        for (const QString& p : partes) {
            Palabra w{t.nombre, p, t.valor};
            // Only the first character is looked at, so a caption that opens with a comma has it
            // split off and glued to the value before it.
            w.pegada = p.startsWith(QLatin1Char(',')) || p.startsWith(QLatin1Char('.'));
            w.ancho = ReportRender::metrics(t.valor ? kValor : kTexto).horizontalAdvance(p);
            out << w;
        }
    }
    return out;
}

// Lays the text out from top in lines of the section's text width, each full line's words spaced out to fill it.
// Answers the height used.
double parrafo(ReportSection& s, const QList<Trozo>& trozos, double top, bool justificado)
{
    const QList<Palabra> ws = palabras(trozos);
    // The blank is measured in the plain font and used between bold values too; breaking and
    // placing must use the same width or lines would not end where they were planned.
    const double blanco = ReportRender::metrics(kTexto).horizontalAdvance(QLatin1Char(' '));
    // Break into lines: a word that does not fit goes to the next line with the punctuation glued to it.
    QList<QList<int>> lineas(1);
    double usado = 0;
    for (int i = 0; i < ws.size(); ++i) {
        const bool primera = lineas.last().isEmpty();
        const double ancho = (primera || ws[i].pegada ? 0 : blanco) + ws[i].ancho;
        // A word that does not fit opens a new line and is taken again by --i. It is then first on
        // its line, loses its blank and is accepted whatever its width, which keeps an overlong
        // value from looping forever. With 9800 used, a blank of 60 and a word of 300, 10160
        // exceeds 10100 and the line breaks. Glued punctuation never breaks, even past the edge.
        if (!primera && !ws[i].pegada && usado + ancho > kAnchoTexto) {
            lineas.append(QList<int>());
            usado = 0;
            --i;
            continue;
        }
        lineas.last() << i;
        usado += ancho;
    }
    double y = top;
    for (int l = 0; l < lineas.size(); ++l) {
        const QList<int>& linea = lineas[l];
        double ocupado = 0;
        int huecos = 0;
        for (int k = 0; k < linea.size(); ++k) {
            const Palabra& w = ws[linea[k]];
            if (k > 0 && !w.pegada) {
                ocupado += blanco;
                ++huecos;
            }
            ocupado += w.ancho;
        }
        const bool ultima = l == lineas.size() - 1;
        // The free width is shared among the gaps: 9600 occupied with 5 gaps adds 100 to each. The
        // last line and a line with no gap stay unstretched, and max keeps a line that runs over
        // the width from getting negative gaps.
        const double extra = justificado && !ultima && huecos > 0 ? std::max(0.0, kAnchoTexto - ocupado) / huecos : 0;
        double x = kIzquierda;
        for (int k = 0; k < linea.size(); ++k) {
            const Palabra& w = ws[linea[k]];
            if (k > 0 && !w.pegada) x += blanco + extra;
            // A value longer than the line keeps to the line's width.
            const double ancho = std::min(w.ancho + 20, kIzquierda + kAnchoTexto - x);
            // addField takes no text, so a value's text is set afterwards. Words of one caption
            // share its control name, so that name does not identify a single control.
            ReportControl& c = w.valor ? s.addField(w.nombre, x, y, ancho, kAltoLinea)
                                       : s.addLabel(w.nombre, x, y, ancho, kAltoLinea, w.texto);
            c.style.font = w.valor ? kValor : kTexto;
            if (w.valor) c.text = w.texto;
            // Moves on by the measured width, not by the control's slightly larger one, so the
            // slack does not push the next word.
            x += w.ancho;
        }
        y += kInterlinea;
    }
    // Counts a full step for the last line as well: two lines answer 960.
    return y - top;
}

}  // namespace

// The third and fourth strings complete the sentence that asigna builds; the leading comma of the
// last one attaches to the control code printed before it.
rptCertificadoPresentacion::rptCertificadoPresentacion()
    : rptCertificadoPresentacion(QStringLiteral("rptCertificadoPresentacion"),
                                 QStringLiteral("CERTIFICADO DE PRESENTACIÓN DE SOLICITUD"),
                                 QStringLiteral("la solicitud de ayuda a nombre de"),
                                 QStringLiteral(", a la que se le ha asignado el número de expediente"))
{
}

rptCertificadoPresentacion::rptCertificadoPresentacion(const QString& nombre, const QString& titulo,
                                                       const QString& documento, const QString& antesExpediente)
    : Report(nombre), documento_(documento), antesExpediente_(antesExpediente)
{
    title = titulo;
    printWidth = kAnchoImpreso;
    // Equal side margins centre the printed width on the page.
    marginLeft = marginRight = (pageWidth() - printWidth) / 2;
    marginTop = marginBottom = 567;
    setFont(kTexto);

    pageHeader.height = 2900;
    pageHeader.addImage(QStringLiteral("imgLogoVelmar"), kIzquierda, 200, 1600, 855, Logo::picture());
    pageHeader.addLabel(QStringLiteral("lblTitulo"), kIzquierda, 1800, kAnchoTexto, 800, titulo)
        .font(QStringLiteral("Tahoma"), 14, true)
        .aligned(Align::Center)
        .wrapped();
    // asigna writes to group(0), so the group has to exist before it is called.
    addGroup();
    // The certificate is one page: one row for the group that holds it, an empty detail.
    setRows(ReportRows({}, {QVariantList{}}));
}

void rptCertificadoPresentacion::asigna(const ValoresCertificado& v)
{
    // Read on each call, and printed as part of a caption: it is plain and may break at its
    // blanks.
    const QString registro = Settings::registroCertificados();
    ReportSection& cabecera = group(0).header;
    cabecera.controls.clear();
    const double alto =
        parrafo(cabecera,
                {{QStringLiteral("lblDona"), QStringLiteral("D./Dña.")},
                 {QStringLiteral("txtEntRespon"), v.responsable, true},
                 {QStringLiteral("lblRepresentante"), QStringLiteral("como representante de la Entidad Colaboradora")},
                 {QStringLiteral("txtEntNombre"), v.entidad, true},
                 {QStringLiteral("lblCertifica"), QStringLiteral("certifica que, con fecha")},
                 {QStringLiteral("txtde2fecpac"), v.fecha, true},
                 {QStringLiteral("lblPresento"), QStringLiteral(", se presentó en")},
                 {QStringLiteral("lblRegistro"), QStringLiteral("el ") + registro + QLatin1Char(' ') + documento_},
                 {QStringLiteral("txtsolnombre"), v.solicitante, true},
                 {QStringLiteral("lblCifNif"), QStringLiteral("con CIF/NIF")},
                 {QStringLiteral("txtsolcifnif"), v.cifNif, true},
                 {QStringLiteral("lblComa"), QStringLiteral(",")},
                 {QStringLiteral("lblDigito"), QStringLiteral("con el dígito de control")},
                 {QStringLiteral("txtde2dc"), v.dc, true},
                 {QStringLiteral("lblExpediente"), antesExpediente_},
                 {QStringLiteral("txtsolnumexp"), v.expediente, true},
                 {QStringLiteral("lblPunto"), QStringLiteral(".")}},
                600, true);
    // 600 above the text and 600 below: five lines give 600 + 2400 + 600 = 3600.
    cabecera.height = 600 + alto + 600;

    // A default ValoresCertificado carries an invalid date, which stands for today.
    const QDate hoy = v.hoy.isValid() ? v.hoy : QDate::currentDate();
    ReportSection& pie = group(0).footer;
    pie.controls.clear();
    // The height answered is not needed here, as the footer's height is fixed below.
    parrafo(pie,
            {{QStringLiteral("lblEn"), QStringLiteral("En")},
             {QStringLiteral("lblLugar"), QStringLiteral("..................................................")},
             {QStringLiteral("lblA"), QStringLiteral("a")},
             {QStringLiteral("fldDia"), hoy.toString(QStringLiteral("dd")), true},
             {QStringLiteral("lblDe1"), QStringLiteral("de")},
             {QStringLiteral("fldMes"), SpanishText::monthName(hoy.month()), true},
             {QStringLiteral("lblDe2"), QStringLiteral("de")},
             {QStringLiteral("fldAno"), hoy.toString(QStringLiteral("yyyy")), true}},
            0, false);
    // The signature's place on the right half.
    const double firma = kIzquierda + kAnchoTexto / 2;
    pie.addLabel(QStringLiteral("lblFirma"), firma, 900, kAnchoTexto / 2, kAltoLinea, QStringLiteral("Firma"))
        .aligned(Align::Center);
    // "Fdo:" and the signatory centred under it.
    const QFontMetricsF& m = ReportRender::metrics(kTexto);
    const QString fdo = QStringLiteral("Fdo:");
    const double anchoFdo = m.horizontalAdvance(fdo) + m.horizontalAdvance(QLatin1Char(' '));
    // Centres caption and name together in the right half, which starts at 700 + 5050 = 5750. With
    // 500 for the caption and 2550 for the name, x is 5750 + 2000 / 2 = 6750. A name too long for
    // the half would give a smaller x, so max holds it at the half's left edge.
    const double x = std::max(firma, firma + (kAnchoTexto / 2 - anchoFdo - m.horizontalAdvance(v.responsable)) / 2);
    pie.addLabel(QStringLiteral("lblFdo"), x, 2700, anchoFdo, kAltoLinea, fdo);
    pie.addField(QStringLiteral("fldNombreResponsable"), x + anchoFdo, 2700, kIzquierda + kAnchoTexto - x - anchoFdo,
                 kAltoLinea)
        .text = v.responsable;
    pie.height = 3200;
}

rptCertificadoPresentacionFicha::rptCertificadoPresentacionFicha()
    : rptCertificadoPresentacion(QStringLiteral("rptCertificadoPresentacionFicha"),
                                 QStringLiteral("CERTIFICADO DE PRESENTACIÓN DE FICHA DE REVISIÓN DE ERRORES"),
                                 QStringLiteral("la ficha de revisión de errores a nombre de"),
                                 QStringLiteral(", y el número de expediente"))
{
}
