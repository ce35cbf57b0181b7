/*
 * Builds and fills the form shared by the livestock notices. The constructor lays out the
 * applicant's block and one detail line of four ear-tag slots; a derived class then adds its own
 * boxes, the ear-tag headings and the place and date line from its constructor. When the report
 * starts, the derived class fills the boxes by name and loads the ear tags into a list.
 * formatDetail walks that list with a shared position, four tags per call, until none is left. The
 * field names tie the layout to the filling, so a renamed box has to be changed in both places.
 */
#include "livestock/rptcomunicacion.h"

#include "shell/report/funciones_informes.h"
#include "shell/text/funciones_texto.h"

namespace {

constexpr double kAncho = 11500;  // the form's width
constexpr double kFila = 300;
// 11500 / 4 = 2875 per slot; the identifier and class boxes take 2100 + 500 = 2600 of it, which
// leaves a gap of 275 before the next slot. Changing the tags per line means checking that both
// boxes still fit.
constexpr double kColumnaCrotal = kAncho / rptComunicacion::kCrotalesPorLinea;
constexpr double kAnchoCrotal = 2100;
constexpr double kAnchoClase = 500;

}  // namespace

// Adds only the parts common to the notices. The page header's height is not set here but in
// cabeceraCrotales, once the derived class knows where its own block ends.
rptComunicacion::rptComunicacion(const QString& nombre, const QString& formulario, cClaseDatosADO& datos)
    : Report(nombre), datos_(datos)
{
    // Equal side margins centre the form on the paper, whatever width the base class has set.
    marginLeft = marginRight = (paperWidth - kAncho) / 2;
    marginTop = marginBottom = 560;
    printWidth = kAncho;
    setFont(ReportFont{QStringLiteral("Arial"), 9});
    ReportSection& h = pageHeader;
    h.addShape(QStringLiteral("shpTitulo"), 0, 0, kAncho, 900).framed(25);
    h.addLabel(QStringLiteral("lblFormulario"), 150, 120, kAncho - 2700, 660, formulario)
        .font(QStringLiteral("Arial"), 12, true)
        .aligned(Align::Center, VAlign::Middle)
        .wrapped();
    h.addLabel(QStringLiteral("lblCampana"), kAncho - 2450, 150, 1300, 280, QStringLiteral("CAMPAÑA")).bold();
    h.addLabel(QStringLiteral("txtCampana"), kAncho - 2450, 470, 1300, 300, QStringLiteral("2013"))
        .font(QStringLiteral("Arial"), 12, true);
    h.addLabel(QStringLiteral("txtCampanaCorta"), kAncho - 950, 300, 700, 380, QStringLiteral("13"))
        .font(QStringLiteral("Arial"), 12, true)
        .aligned(Align::Center, VAlign::Middle)
        .framed();
    h.addLabel(QStringLiteral("lblNumExp"), 0, 1050, 1700, kFila, QStringLiteral("Nº EXPEDIENTE:")).bold();
    h.addField(QStringLiteral("txtNumExp"), 1700, 1020, 3000, kFila).framed().aligned(Align::Left, VAlign::Middle);

    h.addLabel(QStringLiteral("lblDatos"), 0, 1450, kAncho, kFila, QStringLiteral(" DATOS DEL SOLICITANTE"))
        .bold()
        .aligned(Align::Left, VAlign::Middle)
        .filled(QColor(220, 220, 220))
        .framed();
    // The frame runs from 1450 to 2900 and so encloses the title band and the three rows of data,
    // the last of which ends at 2880. It stays just above kFinSolicitante, where derived forms
    // start their own block.
    h.addShape(QStringLiteral("shpSolicitante"), 0, 1450, kAncho, 1450).framed();
    h.addLabel(QStringLiteral("lblNombre"), 100, 1850, 3000, kFila,
               QStringLiteral("Apellidos y nombre o razón social:"));
    h.addField(QStringLiteral("txtNombre"), 3050, 1820, 5300, kFila).framed().aligned(Align::Left, VAlign::Middle);
    h.addLabel(QStringLiteral("lblCifNif"), 8500, 1850, 800, kFila, QStringLiteral("CIF/NIF:"));
    // The identifier is split over three boxes, filled from parts 1, 2 and 3 of LetCifNif in
    // rellenaSolicitante.
    h.addField(QStringLiteral("txtCifNif1"), 9300, 1820, 300, kFila).framed().aligned(Align::Center, VAlign::Middle);
    h.addField(QStringLiteral("txtCifNif2"), 9650, 1820, 1400, kFila).framed().aligned(Align::Center, VAlign::Middle);
    h.addField(QStringLiteral("txtCifNif3"), 11100, 1820, 300, kFila).framed().aligned(Align::Center, VAlign::Middle);
    h.addLabel(QStringLiteral("lblDireccion"), 100, 2230, 1000, kFila, QStringLiteral("Domicilio:"));
    h.addField(QStringLiteral("txtDireccion"), 1100, 2200, 10300, kFila).framed().aligned(Align::Left, VAlign::Middle);
    h.addLabel(QStringLiteral("lblTelefono"), 100, 2610, 900, kFila, QStringLiteral("Teléfono:"));
    h.addField(QStringLiteral("txtTelefono"), 1000, 2580, 1900, kFila).aligned(Align::Left, VAlign::Middle);
    h.addLabel(QStringLiteral("lblCodPos"), 3000, 2610, 500, kFila, QStringLiteral("C.P.:"));
    h.addField(QStringLiteral("txtCodPos"), 3500, 2580, 1200, kFila).aligned(Align::Left, VAlign::Middle);
    h.addLabel(QStringLiteral("lblProvincia"), 4800, 2610, 900, kFila, QStringLiteral("Provincia:"));
    h.addField(QStringLiteral("txtCodPrv"), 5700, 2580, 400, kFila).aligned(Align::Left, VAlign::Middle);
    h.addField(QStringLiteral("txtNomPrv"), 6100, 2580, 1500, kFila).aligned(Align::Left, VAlign::Middle);
    h.addLabel(QStringLiteral("lblMunicipio"), 7650, 2610, 950, kFila, QStringLiteral("Municipio:"));
    h.addField(QStringLiteral("txtCodMun"), 8600, 2580, 650, kFila).aligned(Align::Left, VAlign::Middle);
    h.addField(QStringLiteral("txtNomMun"), 9250, 2580, 2200, kFila).aligned(Align::Left, VAlign::Middle);

    // The boxes start at 20 and are 300 high, so a height of 340 leaves 20 free above and below
    // them.
    detail.height = kFila + 40;
    for (int i = 0; i < kCrotalesPorLinea; ++i) {
        const double x = i * kColumnaCrotal;
        // Slots are numbered from 1, txtCrotal1 to txtCrotal4, and formatDetail builds the same
        // names to fill them.
        detail.addField(QStringLiteral("txtCrotal%1").arg(i + 1), x, 20, kAnchoCrotal, kFila)
            .framed()
            .aligned(Align::Center, VAlign::Middle);
        detail.addField(QStringLiteral("txtClase%1").arg(i + 1), x + kAnchoCrotal, 20, kAnchoClase, kFila)
            .framed()
            .aligned(Align::Center, VAlign::Middle);
    }
}

void rptComunicacion::rellenaSolicitante(const ReportRows& cabecera)
{
    // With no row each column gives an empty text, so the form still prints with those boxes
    // blank.
    const auto valor = [&](const char* columna) {
        return cabecera.isEmpty() ? QString() : cabecera.value(0, QLatin1String(columna)).toString().trimmed();
    };
    ReportSection& h = pageHeader;
    h[QStringLiteral("txtNumExp")].setValue(Funciones::Espaciar(valor("FSOLNUMEXP"), 1));
    // The name and the CIF/NIF come from the Let members and not from the row, so they appear even
    // when the query found nothing; the caller has to set them before the report starts.
    h[QStringLiteral("txtNombre")].setValue(LetSolicitante);
    h[QStringLiteral("txtCifNif1")].setValue(Funciones::ParteCifNif(LetCifNif, 1));
    h[QStringLiteral("txtCifNif2")].setValue(Funciones::ParteCifNif(LetCifNif, 2, true, 1));
    h[QStringLiteral("txtCifNif3")].setValue(Funciones::ParteCifNif(LetCifNif, 3));
    h[QStringLiteral("txtDireccion")].setValue(valor("FSOLDIRECC"));
    h[QStringLiteral("txtTelefono")].setValue(Funciones::Espaciar(valor("FSOLTELEFO"), 1));
    h[QStringLiteral("txtCodPos")].setValue(Funciones::Espaciar(valor("FSOLCODPOS"), 1));
    h[QStringLiteral("txtCodPrv")].setValue(Funciones::Espaciar(valor("FPRVCODPRV"), 1));
    h[QStringLiteral("txtCodMun")].setValue(Funciones::Espaciar(valor("FMUNCODMUN"), 1));
    h[QStringLiteral("txtNomPrv")].setValue(valor("FPRVNOMBRE"));
    h[QStringLiteral("txtNomMun")].setValue(valor("FMUNNOMBRE"));
}

void rptComunicacion::cargaCrotales(const ReportRows& lineas, const QString& columnaCrotal, const QString& columnaClase)
{
    // Clearing the list and the position together lets the report run again from the first tag,
    // without repeating those of an earlier run.
    crotales_.clear();
    siguiente_ = 0;
    for (int i = 0; i < lineas.size(); ++i)
        crotales_.append({lineas.value(i, columnaCrotal).toString(), lineas.value(i, columnaClase).toString()});
}

// Uses the same slot width and box widths as the detail line, so that each heading stands over its
// column.
void rptComunicacion::cabeceraCrotales(double y)
{
    for (int i = 0; i < kCrotalesPorLinea; ++i) {
        const double x = i * kColumnaCrotal;
        pageHeader
            .addLabel(QStringLiteral("lblCrotal%1").arg(i + 1), x, y, kAnchoCrotal, kFila, QStringLiteral("Crotal"))
            .bold()
            .aligned(Align::Center, VAlign::Middle)
            .filled(QColor(235, 235, 235))
            .framed();
        pageHeader
            .addLabel(QStringLiteral("lblClase%1").arg(i + 1), x + kAnchoCrotal, y, kAnchoClase, kFila,
                      QStringLiteral("Clase"))
            .bold()
            .aligned(Align::Center, VAlign::Middle)
            .filled(QColor(235, 235, 235))
            .framed();
    }
    // Ends the header 20 below the headings, so that the first ear-tag line follows them closely.
    // Header content has to lie above this point.
    pageHeader.height = y + kFila + 20;
}

void rptComunicacion::lineaLugarFecha(double y)
{
    ReportSection& f = reportFooter;
    f.addLabel(QStringLiteral("lblEn"), 2000, y, 300, kFila, QStringLiteral("En"));
    f.addField(QStringLiteral("txtDecPieMun"), 2300, y, 2800, kFila).aligned(Align::Center);
    f.addLabel(QStringLiteral("lblA"), 5100, y, 400, kFila, QStringLiteral(", a"));
    f.addField(QStringLiteral("txtDecPieDia"), 5500, y, 400, kFila).aligned(Align::Center);
    f.addLabel(QStringLiteral("lblDe1"), 5900, y, 300, kFila, QStringLiteral("de"));
    f.addField(QStringLiteral("txtDecPieMes"), 6200, y, 1700, kFila).aligned(Align::Center);
    f.addLabel(QStringLiteral("lblDe2"), 7900, y, 300, kFila, QStringLiteral("de"));
    f.addField(QStringLiteral("txtAnio"), 8200, y, 700, kFila);
    f.addLabel(QStringLiteral("lblFirma"), 2000, y + 1100, 7000, kFila, QStringLiteral("Fdo.:")).aligned(Align::Center);
    // Leaves room for the signature line: with y = 3700 it occupies 4800 to 5100 and the footer
    // ends at 5200.
    f.height = y + 1500;
}

// Needs lineaLugarFecha to have run, since that adds txtAnio. The day is the one taken when the
// report object was built, so the year and the rest of the date agree even if printing passes
// midnight.
void rptComunicacion::rellenaPie(const QString& municipio)
{
    Funciones::RellenaPieDeclaracion(*this, municipio, hoy_);
    reportFooter[QStringLiteral("txtAnio")].setValue(hoy_.year());
}

void rptComunicacion::casilla(ReportSection& s, const QString& nombre, double x, double y, const QString& texto)
{
    s.addField(nombre, x, y, 280, 280).framed().bold().aligned(Align::Center, VAlign::Middle);
    // The caption's name swaps the first three characters of the box's name, so "txtNatBaj" gives
    // "lblNatBaj"; nombre therefore needs a three-letter prefix.
    s.addLabel(QStringLiteral("lbl") + nombre.mid(3), x + 380, y, 5000, 280, texto);
}

// Prints from the loaded list and ignores the row it is given. With five tags the first call fills
// four slots, the second fills one and blanks three, and the third returns End; with no tags the
// first call already returns End.
Report::Line rptComunicacion::formatDetail(const ReportRow&)
{
    if (siguiente_ >= crotales_.size()) return Line::End;
    for (int i = 0; i < kCrotalesPorLinea; ++i) {
        const bool hay = siguiente_ < crotales_.size();
        // The loop goes on after the last tag to write empty texts, because the fields would
        // otherwise keep the values of the line before.
        detail[QStringLiteral("txtCrotal%1").arg(i + 1)].setValue(hay ? crotales_[siguiente_].first : QString());
        detail[QStringLiteral("txtClase%1").arg(i + 1)].setValue(hay ? crotales_[siguiente_].second : QString());
        if (hay) ++siguiente_;
    }
    return Line::Next;
}
