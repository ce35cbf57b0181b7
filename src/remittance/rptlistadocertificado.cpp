/*
 * Prints the certificate of sending of a remittance, of applications or of incidence sheets, with
 * one detail line per row. The constructor creates the controls at provisional places; the caller
 * then supplies the rows through rsDatosRem and the heading values through RellenaCertificado or
 * campo. On running, reportStart spreads the columns over the print width, and the page header and
 * footer steps measure the texts and set the pieces of each sentence side by side. The values must
 * therefore be in place before the report runs. The incidence sheet variant changes the fixed
 * texts and the source of a line's file number.
 */
#include "remittance/rptlistadocertificado.h"

#include <QRegularExpression>
#include <algorithm>

#include "shell/db/cclasedatosado.h"
#include "shell/report/funciones_informes.h"
#include "shell/report/report_render.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/spanish_text.h"

namespace {

constexpr double kFilaCert = 280;
constexpr double kCabColumnas = 4650;  // top of the column headings in the page header

// The columns of a line: field, heading control, share of the print width where it begins, and alignment.
struct ColumnaCert {
    const char* campo;
    const char* cabecera;
    double desde;  // fraction of the print width
    double hasta;
    Align align;
};
// The gaps between one column's end and the next one's start keep the texts apart. The constructor
// pairs these rows with its list of headings by position, so the order must be the same in both.
const ColumnaCert kColumnasCert[] = {
    {"fldExpediente", "lblExpediente", 0.00, 0.13, Align::Right},
    {"fldCIFNIF", "lblDNI", 0.15, 0.27, Align::Center},
    {"fldNombre", "lblNombre", 0.29, 0.74, Align::Left},
    {"fldDC", "lblDC", 0.75, 0.83, Align::Center},
    {"fldIxen", "lblIxen", 0.84, 1.00, Align::Center},
};

// The pieces of a heading line that follow one another as their texts run, each as wide as its text.
// The statement: a paragraph whose pieces go on to the next line where the line is full; the registry identifier
// starts a line of its own.
const char* const kParrafoCertifica[] = {"lblCertifica",     "fldRemesa",  "lblDeEstaEntidad", "lblColaboradora",
                                         "fldFecha",         "lblALas",    "fldHora",          "lblObteniendo",
                                         "lblIdentificador", "fldRegistro"};
// Lines follow every 300, at 2050, 2350, 2650 and 2950. The label lblHabiendo stands at 3350, so a
// fifth line, from 3250 to 3530, would run into it.
constexpr double kPrimeraLineaCertifica = 2050;
const char* const kLineaResponsable[] = {"lblDon", "fldResponsable"};
const char* const kLineaEntidad[] = {"lblResponsableDe", "fldEntidad"};
const char* const kLineaCodigos[] = {"lblEECC", "fldCodEntidad", "lblRemesa2", "fldRemesa2"};
const char* const kLineaLugar[] = {"lblEn", "txtdecpiemun", "lblA", "fldDia", "lblDe1", "fldMes", "lblDe2", "fldAno"};
const char* const kLineaFdo[] = {"lblFdo", "fldResponsable2"};
const char* const kLineaPagina[] = {"lblPagina", "fldnumpag", "lblDePaginas", "txtTotalPage"};

// The width follows the text the control holds at that moment, with 60 to spare. A text of 100
// gives 160 in a label, but 300 in a field, which never gets less.
double anchoPieza(const ReportControl& c)
{
    const double ancho = ReportRender::metrics(c.style.font).horizontalAdvance(c.text) + 60;
    return c.kind == ControlKind::Field ? std::max(ancho, 300.0) : ancho;
}

// Lays the pieces side by side from `left`; an empty field keeps room for a short value.
template <size_t N>
void fluye(ReportSection& s, const char* const (&piezas)[N], double left)
{
    // Each piece begins 40 after the end of the one before: from 600, a piece 1000 wide puts the
    // next at 1640. Only left and width change; the top stays as the constructor set it.
    double x = left;
    for (const char* nombre : piezas) {
        ReportControl& c = s[QLatin1String(nombre)];
        c.left = x;
        c.width = anchoPieza(c);
        x += c.width + 40;
    }
}

// Lays the paragraph's pieces from the top, line after line within the width.
template <size_t N>
void fluyeParrafo(ReportSection& s, const char* const (&piezas)[N], double top, double ancho)
{
    double x = 0, y = top;
    for (const char* nombre : piezas) {
        ReportControl& c = s[QLatin1String(nombre)];
        c.width = anchoPieza(c);
        const bool nueva = QLatin1String(nombre) == QLatin1String("lblIdentificador");
        // With a width of 10000, a piece 1200 wide that would start at 9000 ends at 10200 and so
        // opens a new line. The test for x > 0 avoids an empty line when a piece is already the
        // first, be it lblIdentificador or one wider than the whole line.
        if (x > 0 && (nueva || x + c.width > ancho)) {
            x = 0;
            y += kFilaCert + 20;
        }
        c.left = x;
        c.top = y;
        x += c.width + 40;
    }
}

}  // namespace

rptListadoCertificadoRemesa::rptListadoCertificadoRemesa(cClaseDatosADO& datos)
    : rptListadoCertificadoRemesa(
          QStringLiteral("rptListadoCertificadoRemesa"), datos,
          QStringLiteral("CERTIFICADO DE ENVÍO DE DOCUMENTACIÓN DE REMESA"),
          QStringLiteral("Certifica la remisión de la documentación correspondiente a las solicitudes con formato "
                         "correcto de la remesa"),
          QStringLiteral("EXPEDIENTE"), QStringLiteral("Nº Solicitud IXEN"))
{
}

// Both certificates are built here; the public constructors differ in the report name and the four
// texts they pass. Those texts are fixed at construction, while the data come later.
rptListadoCertificadoRemesa::rptListadoCertificadoRemesa(const QString& nombre, cClaseDatosADO& datos,
                                                         const QString& titulo, const QString& certifica,
                                                         const QString& cabExpediente, const QString& cabIxen)
    : Report(nombre), datos_(datos)
{
    title = QStringLiteral("Listado de Remesa");
    marginLeft = marginRight = 567;
    printWidth = pageWidth() - marginLeft - marginRight;
    setFont(ReportFont{QStringLiteral("Tahoma"), 9, false});
    // Places are kept: the page format only sets the fonts' name.
    const auto fija = [](ReportControl& c) -> ReportControl& {
        c.tag = QStringLiteral("False");
        return c;
    };
    // Left 0 and width 1000 are starting values; reportStart and the page header and footer steps
    // set those that depend on the texts or the print width.
    const auto etiqueta = [&](ReportSection& s, const char* n, double top, const QString& texto) -> ReportControl& {
        return fija(s.addLabel(QLatin1String(n), 0, top, 1000, kFilaCert, texto));
    };
    // Within the constructor this name hides the member campo: the lambda creates a field, the
    // member fills one.
    const auto campo = [&](ReportSection& s, const char* n, double top) -> ReportControl& {
        return fija(s.addField(QLatin1String(n), 0, top, 1000, kFilaCert)).bold();
    };

    ReportSection& h = pageHeader;
    h.height = kCabColumnas + kFilaCert + 80;
    fija(h.addImage(QStringLiteral("imgLogoVelmar"), 0, 90, 1600, 855));
    fija(h.addLabel(QStringLiteral("lblTitulo"), 1800, 400, 9000, 330, titulo))
        .font(QStringLiteral("Tahoma"), 12, true);
    etiqueta(h, "lblDon", 1250, QStringLiteral("Don/Doña:"));
    campo(h, "fldResponsable", 1250);
    etiqueta(h, "lblResponsableDe", 1580, QStringLiteral("Responsable de la Entidad:"));
    campo(h, "fldEntidad", 1580);
    etiqueta(h, "lblCertifica", 2050, certifica);
    campo(h, "fldRemesa", 2050);
    etiqueta(h, "lblDeEstaEntidad", 2050, QStringLiteral(" de esta Entidad"));
    etiqueta(h, "lblColaboradora", 2350,
             QStringLiteral("Colaboradora, que fue remitida y registrada en el sistema de registro oficial Tixal el "
                            "día "));
    campo(h, "fldFecha", 2350);
    etiqueta(h, "lblALas", 2350, QStringLiteral("a las"));
    campo(h, "fldHora", 2350);
    etiqueta(h, "lblObteniendo", 2350, QStringLiteral("obteniendo el"));
    etiqueta(h, "lblIdentificador", 2650, QStringLiteral("Identificador de Registro:"));
    campo(h, "fldRegistro", 2650);
    etiqueta(h, "lblHabiendo", 3350,
             QStringLiteral("Habiendo obtenido tras completar el proceso de asignación de expediente los siguientes "
                            "números:"));
    etiqueta(h, "lblEECC", 3800, QStringLiteral("EE.CC:")).bold();
    campo(h, "fldCodEntidad", 3800);
    etiqueta(h, "lblRemesa2", 3800, QStringLiteral("REMESA:")).bold();
    campo(h, "fldRemesa2", 3800);
    const QString cabeceras[] = {cabExpediente, QStringLiteral("DNI"), QStringLiteral("Apellidos y nombre"),
                                 QStringLiteral("DC"), cabIxen};
    for (size_t i = 0; i < std::size(kColumnasCert); ++i) {
        const ColumnaCert& c = kColumnasCert[i];
        etiqueta(h, c.cabecera, kCabColumnas, cabeceras[i]).bold().aligned(c.align, VAlign::Middle);
        // The detail fields go without the "False" tag; reportStart sets their left and width
        // after the page format has run.
        detail.addField(QLatin1String(c.campo), 0, 0, 1000, kFilaCert).aligned(c.align, VAlign::Middle);
    }
    fija(h.addLine(QStringLiteral("linCabecera1"), 0, kCabColumnas - 40, 1000, kCabColumnas - 40));
    fija(h.addLine(QStringLiteral("linCabecera2"), 0, kCabColumnas + kFilaCert + 20, 1000,
                   kCabColumnas + kFilaCert + 20));
    detail.height = kFilaCert;

    ReportSection& p = pageFooter;
    p.height = 2300;
    etiqueta(p, "lblFirma", 200, QStringLiteral("Firma:")).bold();
    etiqueta(p, "lblEn", 550, QStringLiteral("En"));
    campo(p, "txtdecpiemun", 550);
    etiqueta(p, "lblA", 550, QStringLiteral("a"));
    campo(p, "fldDia", 550);
    etiqueta(p, "lblDe1", 550, QStringLiteral("de"));
    campo(p, "fldMes", 550);
    etiqueta(p, "lblDe2", 550, QStringLiteral("de"));
    campo(p, "fldAno", 550);
    etiqueta(p, "lblFdo", 1450, QStringLiteral("Fdo:"));
    campo(p, "fldResponsable2", 1450);
    fija(p.addLabel(QStringLiteral("lblPuntos"), 0, 1250, 4200, kFilaCert, QString(70, QLatin1Char('.'))));
    etiqueta(p, "lblPagina", 1900, QStringLiteral("Página:"));
    campo(p, "fldnumpag", 1900).summary = Summary::PageNumber;
    etiqueta(p, "lblDePaginas", 1900, QStringLiteral("de"));
    campo(p, "txtTotalPage", 1900).summary = Summary::PageCount;
}

// Looks in every section, as the fields are spread over header and footer, and sets the control in
// each section that has one of that name. A name found nowhere is passed over.
void rptListadoCertificadoRemesa::campo(const char* nombre, const QVariant& valor)
{
    for (ReportSection* s : sections())
        if (ReportControl* c = s->find(QLatin1String(nombre))) c->setValue(valor);
}

void rptListadoCertificadoRemesa::reportStart()
{
    Funciones::FormatoInforme(*this, false);
    const double w = printWidth;
    pageHeader[QStringLiteral("lblTitulo")].width = w - 1800;
    pageHeader[QStringLiteral("lblHabiendo")].width = w;
    for (const char* l : {"linCabecera1", "linCabecera2"}) pageHeader[QLatin1String(l)].width = w;
    // With a print width of 10000, the name column starts at 2900 and is 4500 wide; heading and
    // field get the same place.
    for (const ColumnaCert& c : kColumnasCert) {
        for (ReportControl* x : {&pageHeader[QLatin1String(c.cabecera)], &detail[QLatin1String(c.campo)]}) {
            x->left = w * c.desde;
            x->width = w * (c.hasta - c.desde);
        }
    }
    // The numbers of the pages are written when they are known; room for four digits.
    pageFooter[QStringLiteral("fldnumpag")].text = QStringLiteral("0000");
    pageFooter[QStringLiteral("txtTotalPage")].text = QStringLiteral("0000");
}

void rptListadoCertificadoRemesa::formatPageHeader()
{
    ReportSection& h = pageHeader;
    fluye(h, kLineaResponsable, 600);
    fluye(h, kLineaEntidad, 600);
    fluyeParrafo(h, kParrafoCertifica, kPrimeraLineaCertifica, printWidth);
    fluye(h, kLineaCodigos, 600);
    ReportControl& remesa2 = h[QStringLiteral("lblRemesa2")];
    // "REMESA:" further right, away from the entity code.
    const double salto = std::max(0.0, 3600 - remesa2.left);
    remesa2.left += salto;
    h[QStringLiteral("fldRemesa2")].left += salto;
}

void rptListadoCertificadoRemesa::formatPageFooter()
{
    ReportSection& p = pageFooter;
    const double derecha = printWidth / 2;
    fluye(p, kLineaLugar, derecha);
    fluye(p, kLineaFdo, derecha);
    p[QStringLiteral("lblFirma")].left = derecha;
    p[QStringLiteral("lblPuntos")].left = derecha;
    fluye(p, kLineaPagina, printWidth / 2 - 1200);
}

QVariant rptListadoCertificadoRemesa::expediente(const ReportRow& row) { return row[QStringLiteral("Expediente")]; }

Report::Line rptListadoCertificadoRemesa::formatDetail(const ReportRow& row)
{
    if (!row.isValid()) return Line::End;
    detail[QStringLiteral("fldExpediente")].setValue(expediente(row));
    detail[QStringLiteral("fldCIFNIF")].setValue(row[QStringLiteral("CifNif")]);
    detail[QStringLiteral("fldNombre")].setValue(row[QStringLiteral("Nombre")]);
    detail[QStringLiteral("fldDC")].setValue(row[QStringLiteral("DC")]);
    detail[QStringLiteral("fldIxen")].setValue(row[QStringLiteral("Ixen")]);
    return Line::Next;
}

rptListadoCertificadoFicha::rptListadoCertificadoFicha(cClaseDatosADO& datos)
    : rptListadoCertificadoRemesa(
          QStringLiteral("rptListadoCertificadoFicha"), datos,
          QStringLiteral("CERTIFICADO DE ENVÍO DE DOCUMENTACIÓN DE FICHA DE INCIDENCIA"),
          QStringLiteral("Certifica la remisión de la documentación correspondiente a las fichas de Revisión de "
                         "Errores con formato correcto de la remesa"),
          QStringLiteral("Expediente"), QStringLiteral("Nº Ficha IXEN"))
{
}

// Runs one query for each line printed, keyed by the CIF/NIF in the row. The result is empty if
// the query fails, finds no row or gives a null number.
QVariant rptListadoCertificadoFicha::expediente(const ReportRow& row)
{
    Error e;
    const ReportRows inc =
        ReportRows::fromQuery(datos_, QStringLiteral("SELECT NU_EXPTE FROM D00INC WHERE fIncCifNif = ? LIMIT 1"),
                              {Funciones::NuloACadena(row[QStringLiteral("CifNif")])}, &e);
    if (e || inc.isEmpty()) return {};
    // The agency's number, kept as a real: printed as the whole number it is.
    const QVariant n = inc.value(0, 0);
    if (n.isNull()) return {};
    const auto v = SpanishText::toNumber(n);
    // A real such as 12345.0 prints as "12345"; the cast drops any fraction. A value that cannot
    // be read as a number goes out unchanged.
    return v ? QVariant(QString::number(qlonglong(*v))) : n;
}

namespace Remesar {

// Takes the date from the whole text and the time from its end. Without a valid date the result is
// invalid, which the two functions below turn into empty texts.
QDateTime FechaHoraGuardada(const QVariant& valor)
{
    // Trimmed because the time pattern is tied to the end of the text: a trailing blank would hide
    // the time.
    const QString texto = Funciones::NuloACadena(valor).trimmed();
    const QDate d = SpanishText::toDate(texto);
    if (!d.isValid()) return {};
    static const QRegularExpression hora(QStringLiteral("\\s(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = hora.match(texto);
    // Seconds are optional: "2013-03-05 9:05" leaves the third group empty, which converts to 0.
    // An hour out of range, as in "25:00", gives an invalid time, and midnight is used in its
    // place.
    const QTime t =
        m.hasMatch() ? QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QTime(0, 0);
    return QDateTime(d, t.isValid() ? t : QTime(0, 0));
}

QString FechaCertificado(const QDateTime& fecha)
{
    if (!fecha.isValid()) return {};
    const QDate d = fecha.date();
    return QStringLiteral("%1-%2-%3").arg(d.day()).arg(d.month()).arg(d.year());
}

QString HoraCertificado(const QDateTime& fecha)
{
    if (!fecha.isValid()) return {};
    // Only the minutes are padded to two digits, so a date kept without a time shows "0:00".
    return QStringLiteral("%1:%2").arg(fecha.time().hour()).arg(fecha.time().minute(), 2, 10, QLatin1Char('0'));
}

Error RellenaCertificado(rptListadoCertificadoRemesa& r, cClaseDatosADO& datos, const DatosCertificado& d)
{
    // What the caller already knows is written before the database is read, so it stands even if
    // the entity's row cannot be read.
    r.campo("fldRemesa", d.remesa);
    r.campo("fldRemesa2", d.remesa);
    if (!d.codEntidad.isEmpty()) r.campo("fldCodEntidad", d.codEntidad);
    Error e;
    // Without this row the function stops here, and the registration, date and signature fields
    // below are not filled.
    if (!datos.LeerFila(QStringLiteral("M00ENT"), QStringLiteral("1=1"), e)) return e;
    const auto ent = [&](const char* c) {
        return Funciones::NuloACadena(datos.Campo(QStringLiteral("M00ENT"), QLatin1String(c)));
    };
    if (d.codEntidad.isEmpty()) r.campo("fldCodEntidad", ent("FENTCODIGO"));
    r.campo("fldResponsable", ent("FENTRESPON"));
    r.campo("fldResponsable2", ent("FENTRESPON"));
    r.campo("fldEntidad", ent("FENTNOMBRE"));
    r.campo("fldRegistro", d.registro);
    r.campo("fldFecha", FechaCertificado(d.fecha));
    r.campo("fldHora", HoraCertificado(d.fecha));
    // This date goes beside the place in the footer; the date of sending in the heading comes from
    // d.fecha.
    const QDate hoy = d.hoy.isValid() ? d.hoy : QDate::currentDate();
    r.campo("fldDia", QString::number(hoy.day()));
    r.campo("fldMes", SpanishText::monthName(hoy.month()).toUpper());
    // Years print plainly.
    r.campo("fldAno", QString::number(hoy.year()));
    return {};
}

}  // namespace Remesar
