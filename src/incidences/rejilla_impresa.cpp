/*
 * Prints an incidence grid whose row contents come from a subclass's rellena. construye turns one
 * table of columns into the header captions, the detail controls and the footnotes, and has to run
 * before any row is formatted, because rows are filled by looking those controls up by name.
 * reportStart then loads the current lines, and each formatDetail call yields one printed row,
 * walking those lines and the proposals of the line in hand through shared counters. Every row
 * ends in estira, which fits the cell heights to the text, and reportEnd drops the loaded rows.
 */
#include "incidences/rejilla_impresa.h"

#include <algorithm>

#include "shell/db/cclasedatosado.h"
#include "shell/report/report_render.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"

namespace {

constexpr double kMargenCeldaRejilla = 30;    // text inside its cell
constexpr double kHuecoAceptadoRejilla = 25;  // shaded box inside its cell
// Heights of the header's strips. With bands the header is 260 + 220 + 620 = 1100 high, without
// them 880; a group caption takes its 200 out of the 620, leaving 420 for the captions below it.
constexpr double kTituloRejilla = 260;
constexpr double kBandaRejilla = 220;
constexpr double kGrupoRejilla = 200;
constexpr double kCabecerasRejilla = 620;
const QColor kSombraRejilla(215, 215, 215);
// estira finds the lines by these names, and all the vertical rules share one name so that they
// are stretched alike.
const QString kLineaRejilla = QStringLiteral("lnFila");
const QString kReglaRejilla = QStringLiteral("lnRegla");

}  // namespace

RejillaImpresa::RejillaImpresa(const QString& nombre, cClaseDatosADO& datos, Prompter* prompter, QString consulta,
                               QString propuestas, int filasMinimas)
    : Report(nombre),
      datos_(datos),
      prompter_(prompter),
      consulta_(std::move(consulta)),
      consultaPropuestas_(std::move(propuestas)),
      filasMinimas_(filasMinimas)
{
    orientation = Orientation::Landscape;
    setFont(ReportFont{QStringLiteral("Arial"), 7});
}

// The two bands are placed from the widths alone: the current side starts at 0 and the proposed
// side where the current widths end. The columns must therefore come with all the current ones
// first, or the bands would not sit over their own columns.
void RejillaImpresa::construye(const QString& titulo, bool bandas, std::span<const Columna> columnas,
                               const QStringList& notas)
{
    double ancho = 0;
    double anchoActual = 0;
    for (const Columna& c : columnas) {
        ancho += c.ancho;
        if (!c.propuesta) anchoActual += c.ancho;
    }
    printWidth = ancho;

    // Header: the title, the two bands, the captions (under a group's caption where columns share one).
    ReportSection& h = reportHeader;
    h.addLabel(QStringLiteral("lblTitulo"), 0, 0, ancho, kTituloRejilla, titulo).font(QStringLiteral("Arial"), 8, true);
    double y = kTituloRejilla;
    if (bandas) {
        h.addLabel(QStringLiteral("lblActual"), 0, y, anchoActual, kBandaRejilla, QStringLiteral("SITUACIÓN ACTUAL"))
            .font(QStringLiteral("Arial"), 7, true)
            .aligned(Align::Center, VAlign::Middle)
            .framed();
        h.addLabel(QStringLiteral("lblPropuesta"), anchoActual, y, ancho - anchoActual, kBandaRejilla,
                   QStringLiteral("PROPUESTA DE NUEVA SITUACIÓN"))
            .font(QStringLiteral("Arial"), 7, true)
            .aligned(Align::Center, VAlign::Middle)
            .framed();
        y += kBandaRejilla;
    }
    double x = 0;
    int n = 0;
    for (size_t i = 0; i < columnas.size(); ++i) {
        const Columna& c = columnas[i];
        const QString control = QString::fromUtf8(c.control);
        double arriba = y;
        // A group caption opens at the first column of a run, that is, where the previous column
        // has no group, another group text or the other side. The same text on both sides thus
        // gives two captions.
        if (c.grupo && (i == 0 || !columnas[i - 1].grupo || qstrcmp(columnas[i - 1].grupo, c.grupo) != 0 ||
                        columnas[i - 1].propuesta != c.propuesta)) {
            double g = 0;
            // The caption spans the whole run: two neighbouring columns of 400 and 500 under one
            // group get a single label 900 wide.
            for (size_t j = i; j < columnas.size() && columnas[j].grupo && qstrcmp(columnas[j].grupo, c.grupo) == 0 &&
                               columnas[j].propuesta == c.propuesta;
                 ++j)
                g += columnas[j].ancho;
            h.addLabel(QStringLiteral("lblGrupo%1").arg(++n), x, y, g, kGrupoRejilla, QString::fromUtf8(c.grupo))
                .font(QStringLiteral("Arial"), 6, true)
                .aligned(Align::Center, VAlign::Middle)
                .framed();
        }
        if (c.grupo) arriba += kGrupoRejilla;
        // The caption's bottom stays at the same height whether or not a group caption pushes its
        // top down, so the header ends in a straight edge.
        ReportControl& cabecera = h.addLabel(QStringLiteral("lblCab") + control, x, arriba, c.ancho,
                                             y + kCabecerasRejilla - arriba, QString::fromUtf8(c.titulo))
                                      .font(QStringLiteral("Arial"), 6)
                                      .aligned(Align::Center, VAlign::Middle)
                                      .wrapped()
                                      .framed();
        if (control == QLatin1String("lblAceptado")) cabecera.filled(kSombraRejilla);

        // The row: a field per column, a rule after each, the shaded box in "Aceptado (S/N)".
        if (control == QLatin1String("lblAceptado")) {
            // The box is inset by 25 on each side to leave the cell's rules visible; in a row of
            // 240 it is 190 high.
            detail
                .addShape(control, x + kHuecoAceptadoRejilla, kHuecoAceptadoRejilla,
                          c.ancho - 2 * kHuecoAceptadoRejilla, kFila - 2 * kHuecoAceptadoRejilla)
                .filled(kSombraRejilla)
                .style.lineWidth = 0;
        } else {
            ReportControl& f =
                detail.addField(control, x + kMargenCeldaRejilla, 0, c.ancho - 2 * kMargenCeldaRejilla, kFila)
                    .aligned(c.align, VAlign::Middle);
            if (c.ajusta) f.wrapped();
        }
        // The first column also draws the left edge, so n columns have n + 1 rules.
        if (i == 0) detail.addLine(kReglaRejilla, 0, 0, 0, kFila);
        x += c.ancho;
        detail.addLine(kReglaRejilla, x, 0, x, kFila);
    }
    h.height = y + kCabecerasRejilla;
    detail.addLine(kLineaRejilla, 0, kFila, ancho, kFila);
    detail.height = kFila;

    // Notes start 60 below the grid and take 200 each, so two of them make a footer of 460; with
    // none the footer has no height.
    double pie = 60;
    for (int i = 0; i < notas.size(); ++i) {
        reportFooter.addLabel(QStringLiteral("lblNota%1").arg(i + 1), 0, pie, ancho, 200, notas[i])
            .font(QStringLiteral("Arial"), 6)
            .wrapped(true);
        pie += 200;
    }
    reportFooter.height = notas.isEmpty() ? 0 : pie;
}

// Without a prompter the error goes untold, and in both cases the report carries on with no rows
// from the failed query.
void RejillaImpresa::informa(Error e, const QString& procedimiento)
{
    if (prompter_) prompter_->reportError(e.at(name(), procedimiento));
}

void RejillaImpresa::reportStart()
{
    orientation = Orientation::Landscape;
    // The counters start again here, so that a second run of the same report does not continue
    // where the first one ended.
    linea_ = propuesta_ = filas_ = 0;
    nueva_ = true;
    datos_.ParamQuery({{QStringLiteral("[CIFNIF]"), LetCifNif}, {QStringLiteral("[NumFic]"), LetNumFic}});
    Error e;
    const RowList l = datos_.EjecutaQuery(consulta_, e);
    // After a failed query the grid still prints, as filasMinimas_ blank rows.
    lineas_ = e ? ReportRows() : ReportRows::fromList(l);
    if (e) informa(e, QStringLiteral("ActiveReport_ReportStart"));
}

// Runs once per current line, when nueva_ is set. The line's own FFIANUMVAL and FFIANUMDIA select
// its proposals, and the parameters are written again because they change with the line.
void RejillaImpresa::leePropuestas(const ReportRow& linea)
{
    datos_.ParamQuery({{QStringLiteral("[CIFNIF]"), LetCifNif},
                       {QStringLiteral("[NumFic]"), LetNumFic},
                       {QStringLiteral("[NumVal]"), linea[QStringLiteral("FFIANUMVAL")]},
                       {QStringLiteral("[NumDia]"), linea[QStringLiteral("FFIANUMDIA")]}});
    Error e;
    const RowList l = datos_.EjecutaQuery(consultaPropuestas_, e);
    propuestas_ = e ? ReportRows() : ReportRows::fromList(l);
    if (e) informa(e, QStringLiteral("Detail_format"));
}

Report::Line RejillaImpresa::formatDetail(const ReportRow&)
{
    // The same controls serve every row, so the last row's values go first; the padding rows count
    // on this to come out blank.
    detail.clearFields();
    if (linea_ < lineas_.size()) {
        const ReportRow linea(&lineas_, linea_);
        // With no proposals query a line is exactly one row, and its current data always shows.
        if (consultaPropuestas_.isEmpty()) {
            rellena(linea, {}, true);
            ++linea_;
        } else {
            if (nueva_) {
                leePropuestas(linea);
                propuesta_ = 0;
                nueva_ = false;
            }
            // A current line without proposals still prints once, its proposed columns empty.
            const ReportRow propuesta =
                propuesta_ < propuestas_.size() ? ReportRow(&propuestas_, propuesta_) : ReportRow();
            // The current data goes only on the first row of its proposals. For example, a line
            // with three proposals followed by a line with none takes 3 + 1 = 4 rows; with
            // filasMinimas_ at 6, two blank rows follow.
            rellena(linea, propuesta, propuesta_ == 0);
            if (++propuesta_ >= std::max(1, propuestas_.size())) {
                ++linea_;
                nueva_ = true;
            }
        }
    } else if (filas_ >= filasMinimas_) {
        // The minimum is looked at only once the lines run out, so a longer list is never cut
        // short.
        return Line::End;
    }
    ++filas_;
    estira();
    return Line::Next;
}

void RejillaImpresa::reportEnd()
{
    lineas_ = ReportRows();
    propuestas_ = ReportRows();
}

// The height is worked out from kFila again for each row, since a tall row would otherwise leave
// the next ones tall. A text 300 high gives a row of 300 + 60 = 360 and a shaded box of 360 - 50 =
// 310. Only fields marked as wrapped are measured.
void RejillaImpresa::estira()
{
    // The row is as tall as its tallest wrapped text; its rules, its bottom line and the shaded box follow it.
    double alto = kFila;
    for (auto& c : detail.controls)
        if (c->kind == ControlKind::Field && c->style.wrap && !c->text.isEmpty())
            alto =
                std::max(alto, ReportRender::wrappedHeight(c->style.font, c->width, c->text) + 2 * kMargenCeldaRejilla);
    detail.height = alto;
    for (auto& c : detail.controls) {
        if (c->name == kReglaRejilla) {
            c->height = alto;
        } else if (c->name == kLineaRejilla) {
            c->top = alto;
        } else if (c->kind == ControlKind::Shape) {
            c->height = alto - 2 * kHuecoAceptadoRejilla;
        } else if (c->kind == ControlKind::Field) {
            c->height = alto;
        }
    }
}

void RejillaImpresa::pon(const char* control, const QVariant& valor) { detail[QLatin1String(control)].setValue(valor); }

// An area of zero is left blank instead of printing as 0.00.
void RejillaImpresa::ponArea(const char* control, const QVariant& valor)
{
    ReportControl& c = detail[QLatin1String(control)];
    c.format = QStringLiteral("###0.00");
    c.setValue(Funciones::NuloACeroDoble(valor) == 0 ? QVariant() : valor);
}

void RejillaImpresa::ponSinCero(const char* control, const QVariant& valor)
{
    detail[QLatin1String(control)].setValue(Funciones::NuloACeroDoble(valor) == 0 ? QVariant() : valor);
}

// Unlike the other setters this one never leaves the cell blank: a value that reads as zero prints
// "N".
void RejillaImpresa::ponMarca(const char* control, const QVariant& valor)
{
    detail[QLatin1String(control)].setValue(Funciones::NuloACeroDoble(valor) != 0 ? QStringLiteral("S")
                                                                                  : QStringLiteral("N"));
}

void RejillaImpresa::ponSituacion(const ReportRow& fila, const char* prefijo, bool sinCero)
{
    // One name serves both the query's column and the control: prefix "FFIA" with "SUPSEM" reads
    // FFIASUPSEM and fills txtFFIASUPSEM. The grid's column table must hold a control for each of
    // these names.
    const auto campo = [&](const char* c) { return QLatin1String(prefijo) + QLatin1String(c); };
    for (const char* c : {"SECREG", "LINAYU", "CODPRV", "CODMUN"}) {
        const QString n = campo(c);
        detail[QStringLiteral("txt") + n].setValue(fila[n]);
    }
    for (const char* c : {"POLIGO", "PARCE", "RECINT"}) {
        const QString n = campo(c);
        const QVariant v = fila[n];
        detail[QStringLiteral("txt") + n].setValue(sinCero && Funciones::NuloACeroDoble(v) == 0 ? QVariant() : v);
    }
    for (const char* c : {"SUPSEM", "SUPCAT"}) {
        const QString n = campo(c);
        ponArea(QByteArray("txt").append(n.toLatin1()).constData(), fila[n]);
    }
}

QString RejillaImpresa::cultivo(const QVariant& nombre, const QVariant& codigoVariedad, const QVariant& variedad)
{
    const QString n = Funciones::NuloACadena(nombre).trimmed();
    const QString codigo = Funciones::NuloACadena(codigoVariedad).trimmed();
    const QString v = Funciones::NuloACadena(variedad).trimmed();
    // A variety code of "..." counts as no variety, as does an empty code or name. The second line
    // only makes the row grow if the column was declared as wrapped.
    if (codigo.isEmpty() || codigo == QLatin1String("...") || v.isEmpty()) return n;
    return n + QLatin1Char('\n') + v;
}
