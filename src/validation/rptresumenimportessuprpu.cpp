/*
 * Prints two unrelated lists side by side, with a cursor on each instead of a common set of rows.
 * The constructor draws both boxes through cajaRPU and adds the amounts line. reportStart then
 * loads the lists, rewinds the cursors, fills in the amounts and decides which rules are visible.
 * formatDetail fills one band per call until both lists are used up. The later steps find controls
 * by the names built in the constructor, so a renamed column has to be changed in both places.
 */
#include "validation/rptresumenimportessuprpu.h"

#include "shell/db/rowlist.h"
#include "validation/rpterroressuperficie.h"

namespace {

constexpr double kBandaRPU = 390;
const QColor kSombraRPU(225, 225, 225);

const ListingReport::Column kColumnasIzquierda[] = {{"S/R", "SR", 450, Align::Center, ""},
                                                    {"CULTIVO", "Cultivo", 2800, Align::Left, ""},
                                                    {"MUNICIPIO", "Municipio", 2700, Align::Left, ""},
                                                    {"SUPERFICIE", "Superficie", 1300, Align::Right, "###,##0.00"}};
// The entitlement's area is called SupDerecho because both boxes share the detail section, where
// the left box already uses the name Superficie.
const ListingReport::Column kColumnasDerecha[] = {{"DERECHO", "Derecho", 1900, Align::Left, ""},
                                                  {"TIPO", "Tipo", 2100, Align::Left, ""},
                                                  {"SUPERFICIE", "SupDerecho", 1300, Align::Right, "###,##0.00"},
                                                  {"IMPORTE", "Importe", 1250, Align::Right, "#,##0.00"},
                                                  {"USADO", "Usado", 700, Align::Center, ""},
                                                  {"COBRA%", "Cobra", 800, Align::Right, ""}};
// The left columns add up to 7250, which leaves a gap of 250 between the boxes. The right columns
// add up to 8050 and so reach 15550.
constexpr double kInicioDerecha = 7500;

// One box: shaded headings, the band's fields, its vertical rules (prefix + number) and its closing rule.
void cajaRPU(ListingReport& r, std::span<const ListingReport::Column> columnas, double inicio, const QString& lado)
{
    // Rule 0 is the left edge and each column adds the rule at its right, so the left box, with
    // four columns, gets linIzq0 to linIzq4.
    int n = 0;
    r.detail.addLine(QStringLiteral("lin") + lado + QString::number(n++), inicio, 0, inicio, kBandaRPU);
    const auto caja = [&](const ListingReport::Column& c, ReportControl& titulo, ReportControl& campo, double x) {
        campo.height = kBandaRPU;
        titulo.filled(kSombraRPU).framed().aligned(Align::Center, VAlign::Middle);
        // x comes in as the column's left edge and is a copy, so moving it to the right edge does
        // not disturb the placing of the next column.
        x += c.width;
        r.detail.addLine(QStringLiteral("lin") + lado + QString::number(n++), x, 0, x, kBandaRPU);
    };
    const double fin = r.addColumns(columnas, inicio, 40, 0, caja);
    r.detail.addLine(QStringLiteral("linCierre") + lado, inicio, kBandaRPU, fin, kBandaRPU);
}

// Shows or hides the vertical rules of one box. The closing rule is not touched, because
// linCierreIzq does not start with linIzq; formatDetail controls it separately.
void lineasCaja(ReportSection& s, const QString& lado, bool visibles)
{
    for (auto& c : s.controls)
        if (c->kind == ControlKind::Line && c->name.startsWith(QStringLiteral("lin") + lado)) c->visible = visibles;
}

}  // namespace

rptResumenImportesSupRPU::rptResumenImportesSupRPU(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptResumenImportesSupRPU"), Orientation::Landscape,
                    QStringLiteral("Resumen de Importes justificados en Derechos de Pago Único"), QString()),
      datos_(datos)
{
    detail.height = kBandaRPU;
    cajaRPU(*this, kColumnasIzquierda, 0, QStringLiteral("Izq"));
    cajaRPU(*this, kColumnasDerecha, kInicioDerecha, QStringLiteral("Der"));
    // The boxes carry their own rules; the heading band's full-width ones would cross the gap between them.
    pageHeader[QStringLiteral("linCabecera2")].visible = false;
    // The first band's rules join the headings' frames.
    const ReportControl& titulo = pageHeader[QStringLiteral("lblDerecho")];
    pageHeader.height = titulo.top + titulo.height;

    // The amounts line, where the listing's condition line goes.
    ReportControl& condiciones = pageHeader[QStringLiteral("lblCondiciones")];
    const double y = condiciones.top;
    const double alto = condiciones.height;
    pageHeader.addLabel(QStringLiteral("lblImp"), 0, y, 500, alto, QStringLiteral("Imp:")).bold();
    // Each amount takes 900 for its caption and 1400 for its value, and the step of 2700 leaves
    // 400 free. The captions start at 550, 3250, 5950 and 8650, and the last value ends at 10950.
    double x = 550;
    const std::pair<const char*, const char*> importes[] = {
        {"Retirada:", "ImpRet"}, {"Normales:", "ImpNor"}, {"Especiales:", "ImpEsp"}, {"Total:", "ImpTot"}};
    for (const auto& [titulo, campo] : importes) {
        pageHeader.addLabel(QStringLiteral("lbl") + QLatin1String(campo), x, y, 900, alto, QString::fromUtf8(titulo))
            .bold();
        pageHeader.addField(QStringLiteral("txt") + QLatin1String(campo), x + 900, y, 1400, alto).aligned(Align::Right);
        x += 2700;
    }
}

void rptResumenImportesSupRPU::reportStart()
{
    ListingReport::reportStart();
    // Errors while starting are passed over one by one: a failed query leaves its list empty.
    Error e;
    izquierda_ = Validacion::FilasImporteRPU(Validacion::ConsultaImporteRPU(datos_, LetCifNif, LetSolicitud, e));
    e = {};
    derecha_ = Validacion::FilasDerechosUsados(Validacion::ConsultaDerechosUsados(datos_, LetCifNif, LetSolicitud, e));
    // The cursors outlive a run, so without this a second run would start at the end of its lists.
    filaIzquierda_ = filaDerecha_ = 0;
    rptErroresSuperficie::PonSolicitante(
        *this, QStringLiteral("Solicitante: ") + LetCifNif + QLatin1Char(' ') + LetNombreSolicitante, LetSolicitud);
    e = {};
    const Validacion::ImportesResumenRPU i = Validacion::LeeImportesResumenRPU(datos_, LetCifNif, LetSolicitud, e);
    pageHeader[QStringLiteral("txtImpRet")].text = Validacion::TextoImporteResumen(i.retirada);
    pageHeader[QStringLiteral("txtImpNor")].text = Validacion::TextoImporteResumen(i.normales);
    pageHeader[QStringLiteral("txtImpEsp")].text = Validacion::TextoImporteResumen(i.especiales);
    pageHeader[QStringLiteral("txtImpTot")].text = Validacion::TextoImporteResumen(i.total);
    // Set in both directions on every run, so that a box hidden for an application without rows
    // comes back for the next one.
    lineasCaja(detail, QStringLiteral("Izq"), izquierda_.filas > 0);
    lineasCaja(detail, QStringLiteral("Der"), derecha_.filas > 0);
    // The closing rules stay hidden until formatDetail reaches the last band; otherwise every band
    // would be underlined.
    detail[QStringLiteral("linCierreIzq")].visible = false;
    detail[QStringLiteral("linCierreDer")].visible = false;
}

Report::Line rptResumenImportesSupRPU::formatDetail(const ReportRow&)
{
    // Checked before filling, so two empty lists print no band at all. With five areas and three
    // entitlements, five calls fill a band and the sixth ends the report.
    if (filaIzquierda_ >= izquierda_.filas && filaDerecha_ >= derecha_.filas) return Line::End;
    const auto pon = [this](const char* campo, const QVariant& valor) {
        detail[QStringLiteral("txt") + QLatin1String(campo)].setValue(valor);
    };
    // An exhausted list leaves its cells empty; a list without rows has already lost its rules.
    if (filaIzquierda_ < izquierda_.filas) {
        const auto v = [&](const char* c) { return izquierda_.valor(filaIzquierda_, QLatin1String(c)); };
        // A regime of "P" is printed as an empty cell; other values appear as they come.
        pon("SR", v("SR").toString() == QLatin1String("P") ? QVariant() : v("SR"));
        pon("Cultivo", v("Cultivo"));
        pon("Municipio", v("Municipio"));
        pon("Superficie", v("Superficie"));
        ++filaIzquierda_;
    } else {
        // The cells are the same controls on every band and keep their last value, so they must be
        // emptied or the last area would repeat down to the end of the longer list.
        for (const char* c : {"SR", "Cultivo", "Municipio", "Superficie"}) pon(c, {});
    }
    if (filaDerecha_ < derecha_.filas) {
        const auto v = [&](const char* c) { return derecha_.valor(filaDerecha_, QLatin1String(c)); };
        const auto sinCero = [](const QVariant& x) { return x.toDouble() == 0 ? QVariant() : x; };
        pon("Derecho", v("Derecho"));
        pon("Tipo", v("Tipo"));
        pon("SupDerecho", sinCero(v("Superficie")));
        pon("Importe", sinCero(v("Importe")));
        pon("Usado", v("Usado"));
        pon("Cobra", v("Cobra"));
        ++filaDerecha_;
    } else {
        for (const char* c : {"Derecho", "Tipo", "SupDerecho", "Importe", "Usado", "Cobra"}) pon(c, {});
    }
    // Evaluated after the cursors have moved, so it is true on the very band that holds the last
    // row. With five areas and three entitlements both boxes close under the fifth band, at the
    // same height, although the right one ran out earlier. A list without rows gets no closing
    // rule.
    const bool fin = filaIzquierda_ >= izquierda_.filas && filaDerecha_ >= derecha_.filas;
    detail[QStringLiteral("linCierreIzq")].visible = fin && izquierda_.filas > 0;
    detail[QStringLiteral("linCierreDer")].visible = fin && derecha_.filas > 0;
    return Line::Next;
}
