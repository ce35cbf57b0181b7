/*
 * Lays out and fills a one-page remittance certificate. The constructor places every label, field
 * and frame in the page header under fixed names, and reportStart later finds the controls by
 * those names to set their values. The data comes from one named query for the remittance number:
 * row 0 supplies the entity's data, and the first and last rows become the two application lines.
 * The remittance number, the flags and the optional date must be set before the report starts. The
 * detail section ends at once, so rows are never printed one by one.
 */
#include "remittance/rptcertificadoremesa.h"

#include "remittance/rptlistadoremesa.h"
#include "shell/db/cclasedatosado.h"
#include "shell/report/funciones_informes.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_texto.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/spanish_text.h"

namespace {

constexpr double kAnchoCertificado = 10400;  // the body's width; the page format's margins leave at least this much
constexpr double kFilaCertificado = 300;

// Where the columns of an application's line begin, and their widths.
struct ColumnaCertificado {
    // The suffix of the control names: "Nombre" gives lblCabNombre for the heading, and
    // txtPrimeraNombre and txtUltimaNombre for the fields.
    const char* campo;
    double left;
    double width;
    Align align;
};
// The order counts, since the headings are matched by position and the CIF/NIF boxes are expected
// at indexes 2 to 4. The last column ends at 9250 + 1100 = 10350, just inside the body's width of
// 10400.
const ColumnaCertificado kColumnasCertificado[] = {
    {"Orden", 0, 900, Align::Center},    {"Nombre", 1000, 4300, Align::Left}, {"Cif1", 5400, 400, Align::Center},
    {"Cif2", 5850, 1500, Align::Center}, {"Cif3", 7400, 400, Align::Center},  {"DC", 7950, 1200, Align::Center},
    {"Docs", 9250, 1100, Align::Center},
};

}  // namespace

rptCertificadoRemesa::rptCertificadoRemesa(cClaseDatosADO& datos)
    : Report(QStringLiteral("rptCertificadoRemesa")), datos_(datos)
{
    title = QStringLiteral("Certificado de remesa");
    printWidth = pageWidth() - 2 * 567;
    setFont(ReportFont{QStringLiteral("Tahoma"), 10, false});
    ReportSection& s = pageHeader;
    s.height = 13200;
    // Lines and frames keep their places: the page format does not stretch them.
    const auto fija = [](ReportControl& c) -> ReportControl& {
        c.tag = QStringLiteral("False");
        return c;
    };
    fija(s.addImage(QStringLiteral("imgLogoVelmar"), 0, 90, 1600, 855));
    fija(s.addLabel(QStringLiteral("lblTitulo"), 0, 1150, kAnchoCertificado, 360,
                    QStringLiteral("CERTIFICADO DE REMESA")))
        .font(QStringLiteral("Tahoma"), 14, true)
        .aligned(Align::Center);
    // Created without text, because it depends on the flags that reportStart reads.
    fija(s.addLabel(QStringLiteral("lblSubtitulo"), 0, 1560, kAnchoCertificado, 300, {})).bold().aligned(Align::Center);

    fija(s.addField(QStringLiteral("txtResponsable"), 600, 2300, kAnchoCertificado - 1200, kFilaCertificado)).bold();
    fija(s.addField(QStringLiteral("txtResponsableDe"), 600, 2650, kAnchoCertificado - 1200, kFilaCertificado));
    // Two rows high and wrapped, to hold the long sentence that reportStart builds around the
    // remittance number.
    fija(s.addField(QStringLiteral("txtCertifica"), 600, 3000, kAnchoCertificado - 1200, 2 * kFilaCertificado))
        .wrapped();

    fija(s.addLabel(QStringLiteral("lblPunto1"), 600, 3800, kAnchoCertificado - 1200, kFilaCertificado,
                    QStringLiteral("1.- Solicitudes correspondientes a la remesa indicada ordenadas según listado "
                                   "adjunto.")));
    fija(s.addLabel(QStringLiteral("lblPunto2"), 600, 4200, kAnchoCertificado - 1200, kFilaCertificado,
                    QStringLiteral("2.- Listado ordenado que incluye las solicitudes remesadas, que comienza por:")));
    // Runs parallel to kColumnasCertificado and needs one entry per column, since the loop below
    // is bounded by that table. The two null entries are Cif2 and Cif3, which get no heading of
    // their own.
    const char* titulos[] = {"Nº Orden", "Apellidos y nombre", "CIF / NIF", nullptr,
                             nullptr,    "Dígito de control",  "Nº Docs."};
    for (size_t i = 0; i < std::size(kColumnasCertificado); ++i) {
        if (!titulos[i]) continue;
        const ColumnaCertificado& c = kColumnasCertificado[i];
        // The CIF/NIF heading spans its three boxes.
        const double ancho = i == 2 ? kColumnasCertificado[4].left + kColumnasCertificado[4].width - c.left : c.width;
        fija(s.addLabel(QStringLiteral("lblCab") + QLatin1String(c.campo), c.left, 4650, ancho, kFilaCertificado,
                        QString::fromUtf8(titulos[i])))
            .bold()
            .aligned(Align::Center);
    }
    // The prefixes here and for the last line must match those that reportStart passes to
    // rellenaSolicitud, or the fields would not be found.
    lineaSolicitud(QStringLiteral("Primera"), 4980);
    fija(s.addLabel(QStringLiteral("lblTermina"), 600, 5500, kAnchoCertificado - 1200, kFilaCertificado,
                    QStringLiteral("y termina con:")));
    lineaSolicitud(QStringLiteral("Ultima"), 5880);

    fija(s.addLabel(QStringLiteral("lblPunto3"), 600, 6700, kAnchoCertificado - 1200, kFilaCertificado,
                    QStringLiteral("3.- Fichero informático con el contenido de las solicitudes:")));
    const char* fichero[][2] = {{"NombreEntidad", "Nombre de la Entidad"},
                                {"CodigoEntidad", "Código de la Entidad / Nº de Remesa"},
                                {"NumeroFicheros", "Número de Ficheros"},
                                {"FechaExpedicion", "Fecha de Expedición"}};
    double y = 7150;
    for (const auto& [campo, titulo] : fichero) {
        fija(s.addLabel(QStringLiteral("lbl") + QLatin1String(campo), 1000, y, 3700, kFilaCertificado,
                        QString::fromUtf8(titulo)));
        // The issue date gets its label in the loop but no single field, because its day, month
        // and year are placed separately afterwards.
        if (QLatin1String(campo) != QLatin1String("FechaExpedicion"))
            fija(s.addField(QStringLiteral("txt") + QLatin1String(campo), 4800, y, kAnchoCertificado - 5400,
                            kFilaCertificado))
                .bold();
        y += 380;
    }
    // After four rows y is 7150 + 4 * 380 = 8670, so taking 380 off returns to 8290, the row of
    // the date label. This holds only while the date is the last entry of the list.
    fija(s.addField(QStringLiteral("txtDia"), 4800, y - 380, 500, kFilaCertificado)).bold();
    fija(s.addField(QStringLiteral("txtMes"), 5400, y - 380, 1800, kFilaCertificado)).bold();
    fija(s.addField(QStringLiteral("txtAnio"), 7300, y - 380, 800, kFilaCertificado)).bold();

    const struct {
        const char* marca;
        const char* texto;
        double top;
    } soportes[] = {{"txtMarcaDisco", "Remesas usando disco como soporte magnético identificadas con:", 9000},
                    {"txtMarcaEnvio", "Remesas usando envío electrónico de ficheros.", 9450}};
    for (const auto& m : soportes) {
        const QString nombre = QLatin1String(m.marca);
        // Dropping the first three letters turns txtMarcaDisco into MarcaDisco, which names the
        // frame shpMarcaDisco and the label lblMarcaDisco. The frame and the field share the same
        // rectangle, so the mark appears inside the box.
        fija(s.addShape(QStringLiteral("shp") + nombre.mid(3), 1000, m.top, 320, kFilaCertificado)).framed();
        fija(s.addField(nombre, 1000, m.top, 320, kFilaCertificado)).bold().aligned(Align::Center, VAlign::Middle);
        fija(s.addLabel(QStringLiteral("lbl") + nombre.mid(3), 1450, m.top, kAnchoCertificado - 2050, kFilaCertificado,
                        QString::fromUtf8(m.texto)));
    }

    fija(s.addLabel(QStringLiteral("lblFirma"), 6000, 10500, 3000, kFilaCertificado, QStringLiteral("Firma")))
        .aligned(Align::Center);
    fija(s.addLine(QStringLiteral("linFirma"), 5500, 11900, 9500, 11900));
    fija(s.addLabel(QStringLiteral("lblFdo"), 5500, 12000, 600, kFilaCertificado, QStringLiteral("Fdo:")));
    fija(s.addField(QStringLiteral("txtFirmante"), 6100, 12000, 3400, kFilaCertificado));
}

// Adds one empty application line at the given height, using the same column table as the headings
// so that both stay aligned. The values come later from rellenaSolicitud.
void rptCertificadoRemesa::lineaSolicitud(const QString& prefijo, double top)
{
    for (const ColumnaCertificado& c : kColumnasCertificado) {
        ReportControl& f = pageHeader.addField(QStringLiteral("txt") + prefijo + QLatin1String(c.campo), c.left, top,
                                               c.width, kFilaCertificado);
        f.aligned(c.align, VAlign::Middle);
        f.tag = QStringLiteral("False");
        // Only the three CIF/NIF parts are drawn as boxes.
        if (QLatin1String(c.campo).startsWith(QLatin1String("Cif"))) f.framed();
    }
}

QString rptCertificadoRemesa::Subtitulo(bool modificacion, bool especial)
{
    // Incomplete applications take precedence: with both flags set, the modification text is not
    // shown. With neither, the subtitle is empty.
    if (especial) return QStringLiteral("Remesa de solicitudes incompletas");
    if (modificacion) return QStringLiteral("(MODIFICACIÓN DE LA SOLICITUD ÚNICA)");
    return {};
}

// fila counts from 0 and must be an existing row, while orden is the number printed, counting from
// 1.
void rptCertificadoRemesa::rellenaSolicitud(const QString& prefijo, int fila, int orden)
{
    const ReportRows& f = rows();
    const QString cif = Funciones::NuloACadena(f.value(fila, QStringLiteral("FSOLCIFNIF")));
    const auto pon = [&](const char* campo, const QVariant& v) {
        pageHeader[QStringLiteral("txt") + prefijo + QLatin1String(campo)].setValue(v);
    };
    pon("Orden", orden);
    pon("Nombre", rptListadoRemesa::Nombre(f.value(fila, QStringLiteral("FSOLAPELL1")),
                                           f.value(fila, QStringLiteral("FSOLAPELL2")),
                                           f.value(fila, QStringLiteral("FSOLNOMBRE"))));
    rptListadoRemesa::PonCifNif(pageHeader, prefijo, cif);
    // The control code is filled with zeros to five digits, so 123 prints as 00123.
    pon("DC", Funciones::RellenaCeros(f.value(fila, QStringLiteral("FDE2DC")), 5));
    pon("Docs", f.value(fila, QStringLiteral("FIMPTOTIMP")));
}

void rptCertificadoRemesa::reportStart()
{
    Funciones::FormatoInforme(*this, true);
    // The parameter has to be in the data object before the next line runs the query that depends
    // on it.
    datos_.ParamQuery(QStringLiteral("[Remesa]"), LetNumRem);
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Certificado de remesa PAC]")));
    const ReportRows& f = rows();
    // Reads row 0 only, which is enough for the entity's name, code and responsible person.
    const auto valor = [&](const char* columna) { return Funciones::NuloACadena(f.value(0, QLatin1String(columna))); };
    const auto pon = [&](const char* control, const QVariant& v) { pageHeader[QLatin1String(control)].setValue(v); };
    pageHeader[QStringLiteral("lblSubtitulo")].text = Subtitulo(LetModificacion, LetEspecial);
    pon("txtResponsable", valor("FENTRESPON"));
    // The person named at the top is also the one printed under the signature line.
    pon("txtFirmante", valor("FENTRESPON"));
    pon("txtResponsableDe", QStringLiteral("responsable de la entidad ") + valor("FENTNOMBRE") +
                                QStringLiteral("  ( ") + valor("FENTCODIGO") + QStringLiteral(" )"));
    pon("txtCertifica", QStringLiteral("certifica la remisión de la documentación correspondiente a la remesa ") +
                            QString::number(LetNumRem) + QStringLiteral(" de esta Entidad Colaboradora:"));
    // With no rows, both application lines are left unfilled, and the rest of the certificate is
    // still completed.
    if (!f.isEmpty()) {
        rellenaSolicitud(QStringLiteral("Primera"), 0, 1);
        // With 40 applications this is row 39, printed as number 40. With a single one, both lines
        // show the same application as number 1. The query's row order therefore decides which
        // applications appear.
        rellenaSolicitud(QStringLiteral("Ultima"), f.size() - 1, f.size());
    }
    pon("txtNombreEntidad", valor("FENTNOMBRE"));
    pon("txtCodigoEntidad", valor("FENTCODIGO") + QStringLiteral(" / ") + QString::number(LetNumRem));
    pon("txtNumeroFicheros", 1);
    // A date set by the caller is printed as given; otherwise the certificate carries the current
    // day.
    const QDate d = fecha.isValid() ? fecha : QDate::currentDate();
    pon("txtDia", d.toString(QStringLiteral("dd")));
    pon("txtMes", SpanishText::monthName(d.month()).toUpper());
    pon("txtAnio", QString::number(d.year()));
    // LetDisco puts the X in exactly one of the two boxes and empties the other.
    pon("txtMarcaDisco", LetDisco ? QStringLiteral("X") : QString());
    pon("txtMarcaEnvio", LetDisco ? QString() : QStringLiteral("X"));
}

// One page: the header is the whole certificate.
Report::Line rptCertificadoRemesa::formatDetail(const ReportRow&) { return Line::End; }
