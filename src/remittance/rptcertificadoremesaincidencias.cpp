/*
 * Builds the one-page certificate of a remittance of incidence sheets, whose whole content sits in
 * the page header. The constructor creates the controls and names them; reportStart later loads
 * the rows and writes the values by those same names, so a control renamed in one place must be
 * renamed in the other. Two helpers serve the first and last sheet: lineaFicha creates a line of
 * fields and rellenaFicha fills it, tied by a shared prefix. The rows come from FichasDeRemesa,
 * and CasillaTipoFicha works out the two type boxes from the first row.
 */
#include "remittance/rptcertificadoremesaincidencias.h"

#include "remittance/rptlistadoremesa.h"
#include "shell/db/cclasedatosado.h"
#include "shell/report/funciones_informes.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_texto.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/product.h"
#include "shell/text/spanish_text.h"

namespace {

constexpr double kAnchoCertificadoFichas = 10400;
constexpr double kFilaCertificadoFichas = 300;

struct ColumnaCertificadoFichas {
    const char* campo;
    const char* titulo;
    double left;
    double width;
    Align align;
};
// The names go into the control names: "Nombre" gives the heading lblCabNombre and the fields
// txtPrimeraNombre and txtUltimaNombre. A null heading marks a box that has none of its own and
// lies under the heading of Cif1.
const ColumnaCertificadoFichas kColumnasCertificadoFichas[] = {
    {"Orden", "Nº Orden", 0, 900, Align::Center},    {"Nombre", "Apellidos y nombre", 1000, 4800, Align::Left},
    {"Cif1", "CIF / NIF", 5900, 400, Align::Center}, {"Cif2", nullptr, 6350, 1500, Align::Center},
    {"Cif3", nullptr, 7900, 400, Align::Center},     {"DC", "Dígito de control", 8450, 1500, Align::Center},
};

}  // namespace

ReportRows FichasDeRemesa(cClaseDatosADO& datos, int remesa)
{
    // The remittance number has to be set before the named query is read, as it reaches the query
    // only through this parameter.
    datos.ParamQuery(QStringLiteral("[Remesa]"), remesa);
    return ReportRows::fromNamedQuery(datos, QStringLiteral("[Certificado y listado de remesa de incidencias]"));
}

// Only the first row decides, so a remittance is shown as one type. With "02" there the IC box is
// marked and the PAC box is not; with "01" it is the reverse; another value marks neither. A tipo
// other than "IC" is tested against "01".
QString CasillaTipoFicha(const ReportRows& fichas, const QString& tipo)
{
    const QString primera = Funciones::NuloACadena(fichas.value(0, QStringLiteral("FFICTIPFIC")));
    const bool marcada = tipo == QLatin1String("IC") ? primera == QLatin1String("02") : primera == QLatin1String("01");
    return rptListadoRemesa::Casilla(tipo, marcada);
}

rptCertificadoRemesaIncidencias::rptCertificadoRemesaIncidencias(cClaseDatosADO& datos)
    : Report(QStringLiteral("rptCertificadoRemesaIncidencias")), datos_(datos)
{
    title = QStringLiteral("Certificado de remesa de fichas de incidencias");
    printWidth = pageWidth() - 2 * 567;
    setFont(ReportFont{QStringLiteral("Tahoma"), 10, false});
    ReportSection& s = pageHeader;
    s.height = 13200;
    const double ancho = kAnchoCertificadoFichas;
    // Lines and frames keep their places: the page format does not stretch them.
    const auto fija = [](ReportControl& c) -> ReportControl& {
        c.tag = QStringLiteral("False");
        return c;
    };
    fija(s.addImage(QStringLiteral("imgLogoVelmar"), 0, 90, 1600, 855));
    fija(s.addLabel(QStringLiteral("lblTitulo"), 0, 1150, ancho, 360, QStringLiteral("CERTIFICADO DE REMESA")))
        .font(QStringLiteral("Tahoma"), 14, true)
        .aligned(Align::Center);
    fija(s.addLabel(QStringLiteral("lblSubtitulo"), 0, 1560, ancho, 300, QStringLiteral("Fichas de incidencias")))
        .bold()
        .aligned(Align::Center);
    // Years print plainly.
    fija(s.addLabel(QStringLiteral("lblCampana"), 0, 1900, ancho, 300,
                    QStringLiteral("Campaña ") + QString::number(Product::kCampana)))
        .bold()
        .aligned(Align::Center);
    fija(s.addField(QStringLiteral("txtTipoPAC"), 3600, 2350, 1600, kFilaCertificadoFichas)).bold();
    fija(s.addField(QStringLiteral("txtTipoIC"), 5600, 2350, 1600, kFilaCertificadoFichas)).bold();

    fija(s.addField(QStringLiteral("txtResponsable"), 600, 2950, ancho - 1200, kFilaCertificadoFichas)).bold();
    fija(s.addField(QStringLiteral("txtResponsableDe"), 600, 3300, ancho - 1200, kFilaCertificadoFichas));
    // Two rows high and wrapped, because the sentence may run over; it ends at 4250, above the
    // first point at 4450.
    fija(s.addField(QStringLiteral("txtCertifica"), 600, 3650, ancho - 1200, 2 * kFilaCertificadoFichas)).wrapped();

    fija(s.addLabel(
        QStringLiteral("lblPunto1"), 600, 4450, ancho - 1200, kFilaCertificadoFichas,
        QStringLiteral("1.- Fichas correspondientes a la remesa indicada ordenadas según listado adjunto.")));
    fija(s.addLabel(QStringLiteral("lblPunto2"), 600, 4850, ancho - 1200, kFilaCertificadoFichas,
                    QStringLiteral("2.- Listado ordenado que incluye las fichas remesadas, que comienza por:")));
    for (const ColumnaCertificadoFichas& c : kColumnasCertificadoFichas) {
        // For Cif1 the width comes to 7900 + 400 - 5900 = 2400. The first two figures repeat the
        // place and width of Cif3, so they must follow if that box moves in the table.
        if (!c.titulo) continue;
        // The CIF/NIF heading spans its three boxes.
        const double w = QLatin1String(c.campo) == QLatin1String("Cif1") ? 7900 + 400 - c.left : c.width;
        fija(s.addLabel(QStringLiteral("lblCab") + QLatin1String(c.campo), c.left, 5300, w, kFilaCertificadoFichas,
                        QString::fromUtf8(c.titulo)))
            .bold()
            .aligned(Align::Center);
    }
    // Only the first line gets a field for the order number; rellenaFicha copes with its absence
    // in the last.
    lineaFicha(QStringLiteral("Primera"), 5630, true);
    fija(s.addLabel(QStringLiteral("lblTermina"), 600, 6150, ancho - 1200, kFilaCertificadoFichas,
                    QStringLiteral("y termina con:")));
    lineaFicha(QStringLiteral("Ultima"), 6530, false);

    fija(s.addLabel(QStringLiteral("lblPunto3"), 600, 7350, ancho - 1200, kFilaCertificadoFichas,
                    QStringLiteral("3.- Fichero informático con el contenido de las fichas:")));
    const char* fichero[][2] = {{"NombreEntidad", "Nombre de la Entidad"},
                                {"CodigoEntidad", "Código de la Entidad / Nº de Remesa"},
                                {"NumeroFichas", "Número de fichas"},
                                {"FechaExpedicion", "Fecha de Expedición"}};
    double y = 7800;
    for (const auto& [campo, titulo] : fichero) {
        fija(s.addLabel(QStringLiteral("lbl") + QLatin1String(campo), 1000, y, 3700, kFilaCertificadoFichas,
                        QString::fromUtf8(titulo)));
        // The date of issue has a label here but no single field: day, month and year get one each
        // after the loop.
        if (QLatin1String(campo) != QLatin1String("FechaExpedicion"))
            fija(
                s.addField(QStringLiteral("txt") + QLatin1String(campo), 4800, y, ancho - 5400, kFilaCertificadoFichas))
                .bold();
        y += 380;
    }
    // The loop has moved one step past the last label: 7800 + 4 * 380 = 9320. Going back 380 gives
    // 8940, the height of the date label, where its three fields belong.
    y -= 380;
    fija(s.addField(QStringLiteral("txtDia"), 4800, y, 500, kFilaCertificadoFichas)).bold();
    fija(s.addField(QStringLiteral("txtMes"), 5400, y, 1800, kFilaCertificadoFichas)).bold();
    fija(s.addField(QStringLiteral("txtAnio"), 7300, y, 800, kFilaCertificadoFichas)).bold();

    fija(s.addLabel(QStringLiteral("lblFirma"), 6000, 10500, 3000, kFilaCertificadoFichas, QStringLiteral("Firma")))
        .aligned(Align::Center);
    fija(s.addLine(QStringLiteral("linFirma"), 5500, 11900, 9500, 11900));
    fija(s.addLabel(QStringLiteral("lblFdo"), 5500, 12000, 600, kFilaCertificadoFichas, QStringLiteral("Fdo:")));
    fija(s.addField(QStringLiteral("txtFirmante"), 6100, 12000, 3400, kFilaCertificadoFichas));
}

void rptCertificadoRemesaIncidencias::lineaFicha(const QString& prefijo, double top, bool conOrden)
{
    for (const ColumnaCertificadoFichas& c : kColumnasCertificadoFichas) {
        const QString campo = QLatin1String(c.campo);
        if (!conOrden && campo == QLatin1String("Orden")) continue;
        ReportControl& f =
            pageHeader.addField(QStringLiteral("txt") + prefijo + campo, c.left, top, c.width, kFilaCertificadoFichas);
        f.aligned(c.align, VAlign::Middle);
        f.tag = QStringLiteral("False");
        if (campo.startsWith(QLatin1String("Cif"))) f.framed();
    }
}

// Reads the sheet from rows(), so reportStart must have called setRows first, and fila must be a
// valid index.
void rptCertificadoRemesaIncidencias::rellenaFicha(const QString& prefijo, int fila)
{
    const ReportRows& f = rows();
    const QString cif = Funciones::NuloACadena(f.value(fila, QStringLiteral("FSOLCIFNIF")));
    const auto pon = [&](const char* campo, const QVariant& v) {
        // A control that does not exist is passed over. The last sheet's line needs this:
        // lineaFicha made no txtUltimaOrden, yet the order number is written below for both
        // prefixes.
        if (ReportControl* c = pageHeader.find(QStringLiteral("txt") + prefijo + QLatin1String(campo))) c->setValue(v);
    };
    pon("Orden", 1);
    pon("Nombre", rptListadoRemesa::Nombre(f.value(fila, QStringLiteral("FSOLAPELL1")),
                                           f.value(fila, QStringLiteral("FSOLAPELL2")),
                                           f.value(fila, QStringLiteral("FSOLNOMBRE"))));
    rptListadoRemesa::PonCifNif(pageHeader, prefijo, cif);
    pon("DC", Funciones::RellenaCeros(f.value(fila, QStringLiteral("FFICDC")), 5));
}

void rptCertificadoRemesaIncidencias::reportStart()
{
    Funciones::FormatoInforme(*this, true);
    setRows(FichasDeRemesa(datos_, LetNumRem));
    const ReportRows& f = rows();
    // The entity's columns are read from the first sheet's row, since the query brings them along
    // with the sheets.
    const auto valor = [&](const char* columna) { return Funciones::NuloACadena(f.value(0, QLatin1String(columna))); };
    const auto pon = [&](const char* control, const QVariant& v) { pageHeader[QLatin1String(control)].setValue(v); };
    pon("txtTipoPAC", CasillaTipoFicha(f, QStringLiteral("PAC")));
    pon("txtTipoIC", CasillaTipoFicha(f, QStringLiteral("IC")));
    pon("txtResponsable", valor("FENTRESPON"));
    pon("txtFirmante", valor("FENTRESPON"));
    pon("txtResponsableDe", QStringLiteral("responsable de la entidad ") + valor("FENTNOMBRE") +
                                QStringLiteral("  ( ") + valor("FENTCODIGO") + QStringLiteral(" )"));
    pon("txtCertifica",
        QStringLiteral("certifica la remisión de las fichas de incidencias correspondientes a la remesa ") +
            QString::number(LetNumRem) + QStringLiteral(" de esta Entidad Colaboradora:"));
    // With no rows both lines stay blank, as the last index would be -1. With one row both show
    // the same sheet, since size() - 1 is 0.
    if (!f.isEmpty()) {
        rellenaFicha(QStringLiteral("Primera"), 0);
        rellenaFicha(QStringLiteral("Ultima"), f.size() - 1);
    }
    pon("txtNombreEntidad", valor("FENTNOMBRE"));
    pon("txtCodigoEntidad", valor("FENTCODIGO") + QStringLiteral(" / ") + QString::number(LetNumRem));
    // This counts rows, so the query must give one row for each sheet.
    pon("txtNumeroFichas", f.size());
    const QDate d = fecha.isValid() ? fecha : QDate::currentDate();
    // The day has two digits and the month is a name in capitals: 5 March 2013 gives "05" and
    // "2013" on either side of the month.
    pon("txtDia", d.toString(QStringLiteral("dd")));
    pon("txtMes", SpanishText::monthName(d.month()).toUpper());
    pon("txtAnio", QString::number(d.year()));
}

// One page: the header is the whole certificate.
Report::Line rptCertificadoRemesaIncidencias::formatDetail(const ReportRow&) { return Line::End; }
