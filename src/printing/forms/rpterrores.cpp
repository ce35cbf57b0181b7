/*
 * Lays out and fills a listing of the findings recorded for an application, one finding a line.
 * The constructor builds the controls once, taking the column headings and the line's fields from
 * one table so that they stay aligned. Before a run, asigna must have brought the properties,
 * because inicio settles from them the column headings and, by a query, the statements in the
 * foot. During the run rellena copies the row at posicion_ into the line and moves on one row, so
 * the lines follow the order of the query.
 */
#include "printing/forms/rpterrores.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/report/funciones_informes.h"
#include "shell/report/logo.h"
#include "shell/text/product.h"
#include "shell/text/value_readers.h"

namespace Impresion {

namespace {

// Height of one finding's line: its fields, the rule beneath them and the detail section all take
// it. Sixteen lines need 16 x 600 = 9600 of the sheet between header and foot.
constexpr double kLineaErrores = 600;
constexpr double kTitulosErrores = 1900;  // top of the column headings
constexpr double kAltoTitulo = 260;

// One column of the listing: etiqueta names the heading in the page header, campo the field in the
// detail, and both share x, ancho and alineacion. An empty formato means that the column gives no
// number pattern. cabeceraModificacion picks rows by index, so the order of the table matters.
struct ColumnaErrores {
    const char* etiqueta;
    const char* campo;
    const char* titulo;
    double x, ancho;
    Align alineacion;
    const char* formato;
};

// The headings' places as the modification's re-headings expect them (the form column at 8300, the parcel's at
// 9500).
const ColumnaErrores kColumnasErrores[] = {
    {"Label11", "fldErrCodErr", "Criterio", 0, 650, Align::Left, ""},
    {"Label12", "fldErrNombre", "Descripción", 650, 4000, Align::Left, ""},
    {"Label13", "fldErrCodPrv", "Prv", 4650, 350, Align::Center, ""},
    {"Label14", "fldErrCodMun", "Mun", 5000, 400, Align::Center, ""},
    {"Label15", "fldErrPoligo", "Pol", 5400, 450, Align::Center, "###"},
    {"Label17", "fldErrParce", "Parc.", 5850, 600, Align::Center, "#####"},
    {"Label18", "fldErrRecint", "Recint.", 6450, 600, Align::Center, "###"},
    {"Label16", "fldErrNumIde", "Crotal", 7050, 1250, Align::Left, ""},
    {"Label19", "fldErrNumImp", "Imp", 8300, 1150, Align::Left, ""},
    {"Label20", "fldErrNumPA", "Nº PA", 9500, 700, Align::Center, "###"},
};

// Ends in a space because inicio appends the campaign to it.
const char* const kPieTitular =
    "D./Dª ............................................................, con NIF .........................., "
    "titular o representante legal, declara haber recibido la notificación de las incidencias detectadas al "
    "cumplimentar las líneas de ayuda de esta solicitud correspondiente a la campaña de comercialización ";
// Complete as it stands; inicio prints it only when resuelve204_ is set.
const char* const kPieTitular204 =
    "El titular declara haber iniciado la resolución de las incidencias de una campaña anterior, entre ellas las "
    "de código 204, que le fueron notificadas mediante los ficheros de diagnóstico enviados a la entidad por la "
    "Consejería de Agricultura.";

}  // namespace

// Division rounded up: 16 findings give 15 / 16 + 1 = 1 sheet, 17 give 16 / 16 + 1 = 2. The test
// for zero or less keeps an empty listing at one sheet.
int rptErrores::Paginas(int filas) { return filas <= 0 ? 1 : (filas - 1) / kLineas + 1; }

QString rptErrores::CampanaComercializacion()
{
    // Years print with their four digits.
    return QString::number(Product::kCampana) + QLatin1Char('/') + QString::number(Product::kCampana + 1);
}

rptErrores::rptErrores(cClaseDatosADO& datos)
    : FormularioOficial(QStringLiteral("rptErrores"), datos, Disposicion::Lineas, Orientation::Portrait,
                        Partes{true, false, false, false})
{
    title = QStringLiteral("Listado errores");
    // The same constant as in Paginas, so that the printed total agrees with the lines a sheet
    // holds.
    linesPerPage = kLineas;
    // The listing's page, so that the layout takes its width.
    Funciones::FormatoInforme(*this, false);
    setFont(ReportFont{QStringLiteral("Tahoma"), 8});
    const double w = ancho();

    ReportSection& h = pageHeader;
    h.addImage(QStringLiteral("imgLogoVelmar"), 0, 90, 1600, 855, Logo::picture());
    h.addLabel(QStringLiteral("lblTitulo1"), 1800, 90, w - 1800, 330, {}).font(QStringLiteral("Tahoma"), 14, true);
    h.addLabel(QStringLiteral("lblTitulo2"), 1800, 450, w - 1800, 270, QStringLiteral("LISTADO DE ERRORES"))
        .font(QStringLiteral("Tahoma"), 11, true);
    h.addLabel(QStringLiteral("lblTitulo3"), 1800, 730, w - 1800, 250,
               QStringLiteral("Campaña ") + QString::number(Product::kCampana))
        .font(QStringLiteral("Tahoma"), 10, true);
    h.addLabel(QStringLiteral("lblSolicitante"), 0, 1100, 6800, kAltoTitulo, QStringLiteral("Solicitante:"))
        .font(QStringLiteral("Tahoma"), 9, true)
        .aligned(Align::Left, VAlign::Middle);
    h.addLabel(QStringLiteral("lblTxtSolicitud"), 0, 1420, 1000, kAltoTitulo, QStringLiteral("Solicitud:"))
        .font(QStringLiteral("Tahoma"), 9, true)
        .aligned(Align::Left, VAlign::Middle);
    // Empty until rellenaCabeceraFormulario writes the application's number.
    h.addLabel(QStringLiteral("lblSolicitud"), 1000, 1420, 1500, kAltoTitulo, {})
        .font(QStringLiteral("Tahoma"), 9, true)
        .aligned(Align::Left, VAlign::Middle);
    // The control code is placed from the right edge: this caption ends at w - 3900 + 1650 = w -
    // 2250, 50 short of its field, which ends at w.
    h.addLabel(QStringLiteral("lblDecDC"), w - 3900, 1250, 1650, kAlto, QStringLiteral("Código de control"))
        .font(QStringLiteral("Tahoma"), 8, true)
        .aligned(Align::Right, VAlign::Middle);
    campo(h, QStringLiteral("txtDecDC"), w - 2200, 1250, 2200)
        .font(QStringLiteral("Courier New"), 11, true)
        .aligned(Align::Center, VAlign::Middle);
    h.addLine(QStringLiteral("linCabecera1"), 0, kTitulosErrores - 30, w, kTitulosErrores - 30);
    for (const ColumnaErrores& c : kColumnasErrores) {
        h.addLabel(QLatin1String(c.etiqueta), c.x, kTitulosErrores, c.ancho, kAltoTitulo, QString::fromUtf8(c.titulo))
            .bold()
            .aligned(c.alineacion, VAlign::Middle);
        detail.addField(QLatin1String(c.campo), c.x, 0, c.ancho, kLineaErrores)
            .aligned(c.alineacion, VAlign::Middle)
            .formatted(QLatin1String(c.formato));
    }
    // The description is the one column that wraps; its text has the 600 of the line's height to
    // do so.
    detail[QStringLiteral("fldErrNombre")].wrapped();
    detail.addLine(QStringLiteral("linLinea"), 0, kLineaErrores, w, kLineaErrores).framed(5);
    h.addLine(QStringLiteral("linCabecera2"), 0, kTitulosErrores + kAltoTitulo, w, kTitulosErrores + kAltoTitulo);
    // The lower rule lies at 1900 + 260 = 2160 and the header ends at 2220, which leaves 60 before
    // the first finding.
    h.height = kTitulosErrores + kAltoTitulo + 60;
    detail.height = kLineaErrores;

    // The foot is stacked by fixed places: statement 150 to 850, signature caption 900 to 1140,
    // box 1150 to 1850, second statement 1950 to 2450, page count 2550 to 2790. Making one taller
    // means moving those below it and raising the height of 2850.
    ReportSection& f = pageFooter;
    f.addLine(QStringLiteral("linPie"), 0, 60, w, 60);
    f.addLabel(QStringLiteral("lblPietitular"), 0, 150, w, 700, {})
        .font(QStringLiteral("Tahoma"), 9)
        .aligned(Align::Left, VAlign::Top)
        .wrapped();
    f.addLabel(QStringLiteral("lblFirmaTitular"), w - 4200, 900, 4200, 240,
               QStringLiteral("Firma del titular o representante"))
        .font(QStringLiteral("Tahoma"), 8)
        .aligned(Align::Center, VAlign::Middle);
    // The listing's page format leaves this box at its place.
    f.addShape(QStringLiteral("shpFirmaTitular"), w - 4200, 1150, 4200, 700).framed(10).tag = QStringLiteral("False");
    f.addLabel(QStringLiteral("lblPietitular2"), 0, 1950, w, 500, {})
        .font(QStringLiteral("Tahoma"), 9)
        .aligned(Align::Left, VAlign::Top)
        .wrapped();
    // Left edge of the page count; its four controls follow from here without gaps, at 0, 700,
    // 1200 and 1500.
    const double x = (w - 2100) / 2;
    f.addLabel(QStringLiteral("lblPagina"), x, 2550, 700, 240, QStringLiteral("Página:")).bold().aligned(Align::Right);
    f.addField(QStringLiteral("txtNumImp"), x + 700, 2550, 500, 240).bold().aligned(Align::Center);
    f.addLabel(QStringLiteral("lblDe"), x + 1200, 2550, 300, 240, QStringLiteral("de")).bold().aligned(Align::Center);
    f.addField(QStringLiteral("txtTotImp"), x + 1500, 2550, 500, 240).bold().aligned(Align::Center);
    f.height = 2850;
}

// LetModifi has to be set before inicio runs, since the column headings are chosen there.
void rptErrores::asigna(const PropiedadesFormulario& p)
{
    FormularioOficial::asigna(p);
    LetModifi = p.modificacion;
}

void rptErrores::inicio()
{
    // Applied again for the run, ahead of cabeceraModificacion, so that the places set there are
    // the last ones written.
    Funciones::FormatoInforme(*this, false);
    Error e;
    const RowList dec =
        datos().LeerLista(QStringLiteral("SELECT FDECRES204 FROM D00DEC WHERE FDECCIFNIF = ? AND FDECCODSOL = ?"),
                          {LetCifNif, solicitud()}, e);
    // A failed query, a missing row and an unset flag all give false: the listing still prints,
    // without the second statement. The row is tested before its value is read.
    resuelve204_ = !e && dec.hasRow() && Values::asFlag(dec.value(0));
    cabeceraModificacion();
    // Both texts are built anew from the constants, so a second run neither appends the campaign
    // twice nor keeps the 204 statement of an earlier application.
    control(QStringLiteral("lblPietitular"))->text = QString::fromUtf8(kPieTitular) + CampanaComercializacion();
    control(QStringLiteral("lblPietitular2"))->text = resuelve204_ ? QString::fromUtf8(kPieTitular204) : QString();
}

void rptErrores::cabeceraModificacion()
{
    // A modification heads the form and parcel columns as the modified application's numbers; the form's own
    // layout otherwise (a form run again starts from it).
    const ColumnaErrores& imp = kColumnasErrores[8];
    const ColumnaErrores& pa = kColumnasErrores[9];
    control(QStringLiteral("Label16"))->visible = !LetModifi;
    ReportControl* lblImp = control(QLatin1String(imp.etiqueta));
    lblImp->text = LetModifi ? QStringLiteral("IMP.Orig") : QString::fromUtf8(imp.titulo);
    lblImp->left = 8300;
    // Moved 100 to the right, the field ends at 8400 + 1150 = 9550, just where the parcel field
    // starts in a modification.
    campoLinea(QLatin1String(imp.campo))->left = LetModifi ? 8400 : imp.x;
    ReportControl* lblPa = control(QLatin1String(pa.etiqueta));
    lblPa->text = LetModifi ? QStringLiteral("Nº PA Orig") : QString::fromUtf8(pa.titulo);
    // The longer heading needs 900 instead of the table's 700.
    lblPa->width = LetModifi ? 900 : pa.ancho;
    lblPa->left = 9500;
    campoLinea(QLatin1String(pa.campo))->left = LetModifi ? 9550 : pa.x;
}

void rptErrores::rellenaCabeceraFormulario()
{
    // The caption is written again with the value because one label holds both.
    pon(QStringLiteral("lblSolicitante"),
        QStringLiteral("Solicitante:") + QLatin1Char(' ') + LetCifNif + QLatin1Char(' ') + LetNombreSolicitante);
    pon(QStringLiteral("lblSolicitud"), LetSolicitud);
}

Error rptErrores::rellena()
{
    // Reads posicion_ at each call, so the row must not advance until the last field is filled.
    const auto v = [&](const char* c) { return filas().value(posicion_, QLatin1String(c)); };
    // The code prints only on the row whose FERRNUMORD is 0: rows numbered 0, 1 and 2 show it
    // once, on the first. A null order also converts to 0 and shows the code.
    ponLinea(QStringLiteral("fldErrCodErr"), v("FERRNUMORD").toInt() == 0 ? v("FERRCODERR") : QVariant());
    ponLinea(QStringLiteral("fldErrNombre"), v("FERRNOMBRE"));
    ponLinea(QStringLiteral("fldErrCodPrv"), v("FERRCODPRV"));
    ponLinea(QStringLiteral("fldErrCodMun"), v("FERRCODMUN"));
    ponLinea(QStringLiteral("fldErrPoligo"), v("FERRPOLIGO"));
    ponLinea(QStringLiteral("fldErrParce"), v("FERRPARCE"));
    ponLinea(QStringLiteral("fldErrRecint"), v("FERRRECINT"));
    ponLinea(QStringLiteral("fldErrNumIde"), v("FERRNUMIDE"));
    ponLinea(QStringLiteral("fldErrNumImp"), Funciones::TipoImpreso(v("FERRNUMIMP"), false));
    ponLinea(QStringLiteral("fldErrNumPA"), v("FERRNUMPA"));
    // Without this step each line would repeat the same finding.
    ++posicion_;
    return {};
}

}  // namespace Impresion
