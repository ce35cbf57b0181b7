/*
 * Draws and runs the official forms, whose detail is one page, a table of lines or blocks supplied
 * by a derived form. The layout helpers place named controls, and the filling methods later look
 * them up by name and pass over those a layout lacks. A run begins in reportStart, which writes
 * the query parameters, reads the rows into filas_ and calls inicio; formatDetail then decides
 * what prints, keeping its place in posicion_ and terminado_. The Let properties must be assigned
 * before the run, as the query and the headings take their values from them.
 */
#include "printing/forms/formulario_oficial.h"

#include <algorithm>

#include "shell/db/cclasedatosado.h"
#include "shell/report/funciones_informes.h"
#include "shell/report/report_render.h"
#include "shell/text/settings.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_texto.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"
#include "shell/text/spanish_text.h"

namespace Impresion {

namespace {

constexpr double kAnchoVertical = 11500;  // printed width of a portrait form
constexpr double kAnchoApaisado = 15400;  // and of a landscape one
constexpr double kMargenPapel = 400;      // top and bottom of the sheet
const QColor kGrisBanda(225, 225, 225);

QString campana() { return QString::number(Product::kCampana); }

}  // namespace

// A draft of 3 pages gives "-----/3" whatever dc holds, and a final form with a blank dc gives
// just "/3".
QString TextoCajaControl(bool borrador, const QString& dc, int totalPaginas)
{
    QString codigo;
    if (borrador)
        codigo = QStringLiteral("-----");
    else if (!dc.trimmed().isEmpty())
        codigo = Funciones::RellenarIzquierda(dc, 5, QStringLiteral("0"));
    return codigo + QLatin1Char('/') + QString::number(totalPaginas);
}

FormularioOficial::FormularioOficial(const QString& nombre, cClaseDatosADO& datos, Disposicion disposicion,
                                     Orientation orientacion, Partes partes)
    : Report(nombre), datos_(datos), disposicion_(disposicion), partes_(partes)
{
    orientation = orientacion;
    paperWidth = 11906;
    paperHeight = 16838;
    printWidth = orientacion == Orientation::Portrait ? kAnchoVertical : kAnchoApaisado;
    // The printed width is centred on the sheet: on a page 11906 wide, the portrait form leaves
    // (11906 - 11500) / 2 = 203 on either side.
    marginLeft = marginRight = (pageWidth() - printWidth) / 2;
    marginTop = marginBottom = kMargenPapel;
    setFont(ReportFont{QStringLiteral("Arial"), 8});
    if (disposicion_ == Disposicion::UnaPagina) detail.height = pageHeight() - marginTop - marginBottom;
}

void FormularioOficial::asigna(const PropiedadesFormulario& p)
{
    LetCifNif = p.cifNif;
    LetNombreSolicitante = p.nombre;
    LetSolicitud = p.solicitud;
    LetMunicipio = p.municipio;
    LetBorrador = p.borrador;
    LetCifNif1 = p.cifNif1;
    LetCifNif2 = p.cifNif2;
    LetCifNif3 = p.cifNif3;
    LetNumExp = p.numExp;
    LetDC = p.dc;
    LetTotImp = p.totImp;
    LetPaginas = p.paginas;
}

// Text that is not a number gives 0. The result is narrowed to 16 bits, so the usable range ends
// at 32767.
int FormularioOficial::solicitud() const { return qint16(LetSolicitud.trimmed().toInt()); }

QDate FormularioOficial::hoy() const { return datos_.hoy(); }

// The first section that has the name wins, so a name should be used once in the whole form. The
// result is null when no section has it.
ReportControl* FormularioOficial::control(const QString& nombre)
{
    for (ReportSection* s : sections())
        if (ReportControl* c = s->find(nombre)) return c;
    return nullptr;
}

// An unknown name is ignored, which lets the same filling code serve forms that leave out the
// control box, the page number or the date.
void FormularioOficial::pon(const QString& nombre, const QVariant& valor)
{
    if (ReportControl* c = control(nombre)) c->setValue(valor);
}

// Null, zero and text that does not read as a number leave the box empty; any other whole number,
// negative ones included, marks it.
QString FormularioOficial::marca(const QVariant& valor)
{
    return !valor.isNull() && valor.toLongLong() != 0 ? QStringLiteral("X") : QString();
}

// ---------------------------------------------------------------------------------------------------------------
// Layout

ReportControl& FormularioOficial::etiqueta(ReportSection& s, const QString& nombre, double x, double y, double w,
                                           double h, const QString& texto, double puntos, bool negrita)
{
    ReportControl& c = s.addLabel(nombre, x, y, w, h, texto);
    c.font(QStringLiteral("Arial"), puntos, negrita);
    c.aligned(Align::Left, VAlign::Middle);
    return c;
}

ReportControl& FormularioOficial::rotulo(ReportSection& s, const QString& nombre, double x, double y, double w,
                                         const QString& texto)
{
    // Its descenders clear of the box's top.
    ReportControl& c = s.addLabel(nombre, x, y, w, kRotulo - kHolgura, texto);
    c.font(QStringLiteral("Arial"), 7);
    c.aligned(Align::Left, VAlign::Bottom);
    return c;
}

ReportControl& FormularioOficial::campo(ReportSection& s, const QString& nombre, double x, double y, double w, double h)
{
    ReportControl& c = s.addField(nombre, x, y, w, h);
    c.font(QStringLiteral("Arial"), 9);
    c.aligned(Align::Left, VAlign::Middle);
    c.framed(10);
    c.padded(kHolgura);
    return c;
}

ReportControl& FormularioOficial::cajas(ReportSection& s, const QString& nombre, double x, double y, int n, int blancos,
                                        double anchoCaja, double h)
{
    for (int i = 0; i < n; ++i)
        s.addShape(nombre + QStringLiteral("_caja%1").arg(i + 1), x + i * anchoCaja, y, anchoCaja, h).framed(10);
    // One field writes over all the boxes, its characters set a step apart, and the value must
    // carry the blanks between its characters. With boxes 240 wide and one blank the step is 120
    // and the field starts 60 to the right: the first character is centred at 60 + 60 = 120, the
    // middle of box one, and the second, two steps on, at 360, the middle of box two. Without
    // blanks the step is the full box and the shift is 0.
    const double paso = anchoCaja / (blancos + 1);
    // Each character is centred in a step of the field; the first step is centred in the first box.
    ReportControl& c = s.addField(nombre, x + (anchoCaja - paso) / 2, y, n * anchoCaja, h);
    c.font(QStringLiteral("Arial"), 9);
    c.aligned(Align::Left, VAlign::Middle);
    c.spaced(paso);
    return c;
}

ReportControl& FormularioOficial::casilla(ReportSection& s, const QString& nombre, double x, double y)
{
    ReportControl& c = s.addField(nombre, x, y, kAlto - 20, kAlto - 20);
    c.font(QStringLiteral("Arial"), 9, true);
    c.aligned(Align::Center, VAlign::Middle);
    c.framed(10);
    return c;
}

double FormularioOficial::casillaTexto(ReportSection& s, const QString& nombre, double x, double y, double w,
                                       const QString& texto, double alto, double puntos)
{
    // The mark keeps the plain name, by which it is filled, and its text takes the "lbl" prefix.
    // In a row taller than kAlto the box is lowered by 10.
    casilla(s, nombre, x, y + (alto > kAlto ? 10 : 0));
    etiqueta(s, QStringLiteral("lbl") + nombre, x + 350, y, w - 350, alto, texto, puntos)
        .aligned(Align::Left, VAlign::Middle)
        .wrapped();
    // The row counts as at least kAlto high, so that a short text cannot bring the next row over
    // the box.
    return y + std::max(alto, kAlto) + 60;
}

double FormularioOficial::enunciado(ReportSection& s, const QString& nombre, double y, const QString& texto,
                                    double alto, double puntos, bool negrita)
{
    etiqueta(s, nombre, kMargen, y, ancho() - 2 * kMargen, alto, texto, puntos, negrita)
        .aligned(Align::Left, VAlign::Middle)
        .wrapped();
    return y + alto + 40;
}

double FormularioOficial::banda(ReportSection& s, const QString& nombre, double y, const QString& texto)
{
    // The leading space keeps the text off the left side of the frame.
    ReportControl& c = s.addLabel(nombre, kMargen, y, ancho() - 2 * kMargen, 260, QStringLiteral(" ") + texto);
    c.font(QStringLiteral("Arial"), 8, true);
    c.aligned(Align::Left, VAlign::Middle);
    c.filled(kGrisBanda);
    c.framed(10);
    return y + 260 + 90;
}

double FormularioOficial::cabecera(ReportSection& s, double y, const QString& codigo, const QString& titulo)
{
    const double w = ancho() - 2 * kMargen;
    // The text set here is provisional: reportStart finds this label by name and writes either the
    // draft word or the addressee from the settings.
    if (partes_.borrador) {
        ReportControl& b = s.addLabel(QStringLiteral("lblBorrador"), kMargen, y, w, 320, QStringLiteral("BORRADOR"));
        b.font(QStringLiteral("Arial"), 12, true);
        b.aligned(Align::Center, VAlign::Middle);
    }
    // The room for the draft line is taken even when the line is left out, so the title stands at
    // the same height in both cases.
    y += 380;
    constexpr double alto = 900;
    constexpr double anchoCodigo = 1500;
    constexpr double anchoCampana = 2500;
    s.addShape(QStringLiteral("shpTitulo"), kMargen, y, w, alto).framed(20);
    // The code as large as it stands clear of its box's sides.
    double puntos = codigo.size() > 3 ? 14 : 18;
    // Measured in the same bold Arial that the label gets below. The size drops a point at a time
    // and stops at 6, even if the code is still too wide there.
    while (puntos > 6 &&
           ReportRender::metrics(ReportFont{QStringLiteral("Arial"), puntos, true}).horizontalAdvance(codigo) >
               anchoCodigo - 4 * kHolgura)
        --puntos;
    ReportControl& cod = s.addLabel(QStringLiteral("lblImpreso"), kMargen, y, anchoCodigo, alto, codigo);
    cod.font(QStringLiteral("Arial"), puntos, true);
    cod.aligned(Align::Center, VAlign::Middle);
    s.addLine(QStringLiteral("linImpreso"), kMargen + anchoCodigo, y, kMargen + anchoCodigo, y + alto).framed(20);
    // The title gets what is left between the code's box and the campaign's, both of fixed width,
    // so a wider form widens the title alone.
    const double xCampana = ancho() - kMargen - anchoCampana;
    ReportControl& t = s.addLabel(QStringLiteral("lblTitulo"), kMargen + anchoCodigo + 100, y + 40,
                                  xCampana - kMargen - anchoCodigo - 200, alto - 80, titulo);
    t.font(QStringLiteral("Arial"), 11, true);
    t.aligned(Align::Center, VAlign::Middle);
    t.wrapped();
    s.addLine(QStringLiteral("linCampana"), xCampana, y, xCampana, y + alto).framed(20);
    etiqueta(s, QStringLiteral("lblTxtCampana"), xCampana + 120, y + 110, 1400, 280, QStringLiteral("CAMPAÑA"), 9,
             true);
    etiqueta(s, QStringLiteral("lblCampana"), xCampana + 120, y + 420, 1400, 380, campana(), 14, true);
    ReportControl& corta =
        s.addLabel(QStringLiteral("lblCampanaCorta"), xCampana + 1650, y + 200, 700, 500, campana().right(2));
    corta.font(QStringLiteral("Arial"), 16, true);
    corta.aligned(Align::Center, VAlign::Middle);
    corta.framed(20);
    return y + alto + 140;
}

double FormularioOficial::filaControl(ReportSection& s, double y)
{
    etiqueta(s, QStringLiteral("lblNumExp"), kMargen, y, 1500, kAlto, QStringLiteral("Nº de expediente"), 8, true);
    // Ten boxes with one blank between characters, matching the Espaciar(LetNumExp, 1) of
    // rellenaCabecera; the two must change together.
    cajas(s, QStringLiteral("txtSolNumExp"), kMargen + 1500, y, 10, 1);
    if (partes_.cajaControl) {
        const double x = ancho() - kMargen - 2200;
        etiqueta(s, QStringLiteral("lblDecDC"), x - 1600, y, 1550, kAlto, QStringLiteral("Código de control"), 8, true)
            .aligned(Align::Right, VAlign::Middle);
        campo(s, QStringLiteral("txtDecDC"), x, y, 2200)
            .font(QStringLiteral("Courier New"), 11, true)
            .aligned(Align::Center, VAlign::Middle);
    }
    return y + kAlto + 140;
}

double FormularioOficial::bloqueSolicitante(ReportSection& s, double y)
{
    // These four names are the ones rellenaCabecera fills, so a layout that uses this block needs
    // no filling code of its own for it.
    return bloquePersona(s, y, {"txtSolNombre", "txtSolCif", "txtSolDNI", "txtSolNif"}, 7300);
}

double FormularioOficial::bloquePersona(ReportSection& s, double y, const CamposPersona& campos, double anchoNombre)
{
    // Captions named after the fields: "txtSolNombre" is captioned by "lblSolNombre".
    const auto rotuloDe = [](const char* campo) { return QStringLiteral("lbl") + QLatin1String(campo).mid(3); };
    rotulo(s, rotuloDe(campos.nombre), kMargen, y, anchoNombre, QStringLiteral("Apellidos y nombre o razón social"));
    campo(s, QLatin1String(campos.nombre), kMargen, y + kRotulo, anchoNombre);
    const double x = kMargen + anchoNombre + 300;
    rotulo(s, rotuloDe(campos.cif), x, y, 1500, QStringLiteral("CIF/NIF"));
    cajas(s, QLatin1String(campos.cif), x, y + kRotulo, 1, 0);
    // The number is split into 1, 8 and 1 boxes with gaps of 40. The middle group starts after one
    // box and one gap, and the last after nine boxes and two gaps, hence 9 * kCaja + 80.
    cajas(s, QLatin1String(campos.dni), x + kCaja + 40, y + kRotulo, 8, 4);
    cajas(s, QLatin1String(campos.nif), x + 9 * kCaja + 80, y + kRotulo, 1, 0);
    return y + kFila;
}

double FormularioOficial::lineaFecha(ReportSection& s, double y, bool firma)
{
    // Without the date part the signature is left out too, and y comes back unchanged.
    if (!partes_.fecha) return y;
    struct Pieza {
        const char* nombre;
        double ancho;
        const char* texto;  // a label; nullptr for a field
    };
    const Pieza piezas[] = {
        {"lblEn", 300, "En"},  {"txtDecPieMun", 3400, nullptr}, {"lblA", 250, "a"},    {"txtDecPieDia", 450, nullptr},
        {"lblDe1", 300, "de"}, {"txtDecPieMes", 1800, nullptr}, {"lblDe2", 300, "de"}, {"lblAnoFecha", 700, nullptr}};
    // The widths are added up first so that the line can be centred. They come to 7500, so on a
    // form 11500 wide it starts at (11500 - 7500) / 2 = 2000.
    double total = 0;
    for (const Pieza& p : piezas) total += p.ancho;
    double x = (ancho() - total) / 2;
    for (const Pieza& p : piezas) {
        const QString nombre = QLatin1String(p.nombre);
        if (p.texto) {
            etiqueta(s, nombre, x, y, p.ancho, kAlto, QLatin1String(p.texto), 9).aligned(Align::Center, VAlign::Bottom);
        } else {
            // The year is a label of the layout that the form fills; the other three are fields.
            ReportControl& c = p.nombre[0] == 'l' ? s.addLabel(nombre, x, y, p.ancho, kAlto, QString())
                                                  : s.addField(nombre, x, y, p.ancho, kAlto);
            c.font(QStringLiteral("Arial"), 9, true);
            c.aligned(Align::Center, VAlign::Bottom);
            s.addLine(nombre + QStringLiteral("_linea"), x, y + kAlto, x + p.ancho, y + kAlto).framed(8);
        }
        x += p.ancho;
    }
    y += kAlto + 150;
    if (!firma) return y;
    const double anchoFirma = 4600;
    const double xf = (ancho() - anchoFirma) / 2;
    etiqueta(s, QStringLiteral("lblFirma"), xf, y, anchoFirma, 240, QStringLiteral("Firma"), 8)
        .aligned(Align::Center, VAlign::Middle);
    s.addShape(QStringLiteral("shpFirma"), xf, y + 260, anchoFirma, 900).framed(10);
    return y + 260 + 900 + 100;
}

void FormularioOficial::numeroImpreso(ReportSection& s, double x, double y)
{
    // The offsets are running sums of the widths: 650 for the caption, 400 for the number, 300 for
    // "de" and 400 for the total, 1750 in all from x. rellenaPie fills the two fields.
    if (!partes_.numeroPagina) return;
    etiqueta(s, QStringLiteral("lblNumImp"), x, y, 650, kAlto, QStringLiteral("Impreso"), 8, true);
    campo(s, QStringLiteral("txtNumImp"), x + 650, y, 400).aligned(Align::Center, VAlign::Middle);
    etiqueta(s, QStringLiteral("lblTotImp"), x + 1050, y, 300, kAlto, QStringLiteral("de"), 8, true)
        .aligned(Align::Center, VAlign::Middle);
    campo(s, QStringLiteral("txtTotImp"), x + 1350, y, 400).aligned(Align::Center, VAlign::Middle);
}

double FormularioOficial::columnas(ReportSection& cabecera, double x, double y, double alto,
                                   std::span<const Columna> lista, double altoLinea, double puntos, double puntosTitulo)
{
    // The headings go to the section given and the fields to the detail, from the same list and
    // the same x, which keeps them aligned.
    titulosColumnas(cabecera, x, y, alto, lista, puntosTitulo);
    camposColumnas(detail, x, lista, altoLinea, puntos);
    for (const Columna& c : lista) {
        x += c.ancho;
        // Remembers the line's controls under lower-case names, so that ponLinea need not search
        // the detail on each line. The entries are pointers to the detail's controls, so those
        // must stay in place while the form is in use.
        camposLinea_.insert(QString::fromLatin1(c.control).toLower(), &detail[QLatin1String(c.control)]);
    }
    detail.height = altoLinea;
    // The right edge of the table, where further columns could be placed.
    return x;
}

void FormularioOficial::titulosColumnas(ReportSection& cabecera, double x, double y, double alto,
                                        std::span<const Columna> lista, double puntosTitulo, const QString& familia)
{
    constexpr double altoGrupo = 240;
    for (size_t i = 0; i < lista.size(); ++i) {
        const Columna& c = lista[i];
        const QString nombre = QLatin1String(c.control);
        const QString grupo = QString::fromUtf8(c.grupo);
        const bool enGrupo = !grupo.isEmpty();
        // A band opens at the first column of a run of neighbours with the same group and covers
        // the whole run: columns of 800 and 600 that share a group get a band of 1400. The same
        // group further on, after a different one, opens a band of its own.
        if (enGrupo && (i == 0 || grupo != QString::fromUtf8(lista[i - 1].grupo))) {
            double w = 0;
            for (size_t j = i; j < lista.size() && QString::fromUtf8(lista[j].grupo) == grupo; ++j) w += lista[j].ancho;
            // A point larger than the headings, unless the band is too narrow for it.
            double puntos = puntosTitulo + 1;
            // Tries one point more than the headings, then half a point more, and settles for the
            // headings' own size without measuring it.
            while (puntos > puntosTitulo &&
                   ReportRender::metrics(ReportFont{familia, puntos, true}).horizontalAdvance(grupo) > w - 2 * kHolgura)
                puntos -= 0.5;
            cabecera.addLabel(QStringLiteral("lblGrupo_") + nombre, x, y, w, altoGrupo, grupo)
                .font(familia, puntos, true)
                .aligned(Align::Center, VAlign::Middle)
                .filled(QColor(235, 235, 235))
                .framed(10);
        }
        // A grouped heading starts below the band and loses its 240 of height, so that it ends
        // level with the ungrouped ones, which take the full alto.
        const double yt = enGrupo ? y + altoGrupo : y;
        cabecera.addLabel(QStringLiteral("lbl_") + nombre, x, yt, c.ancho, y + alto - yt, QString::fromUtf8(c.titulo))
            .font(familia, puntosTitulo, true)
            .aligned(Align::Center, VAlign::Middle)
            .wrapped()
            .framed(10)
            .padded(kHolgura);
        x += c.ancho;
    }
}

void FormularioOficial::camposColumnas(ReportSection& linea, double x, std::span<const Columna> lista, double altoLinea,
                                       double puntos)
{
    for (const Columna& c : lista) {
        const QString nombre = QLatin1String(c.control);
        // The box, and its value kept a little inside it.
        linea.addShape(nombre + QStringLiteral("_caja"), x, 0, c.ancho, altoLinea).framed(8);
        constexpr double margen = 40;
        ReportControl& f = linea.addField(nombre, x + margen, 0, c.ancho - 2 * margen, altoLinea);
        f.font(QStringLiteral("Arial"), puntos);
        f.aligned(c.alineacion, VAlign::Middle);
        f.formatted(QLatin1String(c.formato));
        x += c.ancho;
    }
    // The section grows if needed but does not shrink, so tables of different line heights can be
    // placed on the same one.
    linea.height = std::max(linea.height, altoLinea);
}

ReportControl* FormularioOficial::campoLinea(const QString& nombre)
{
    // A name found by searching is remembered for the next line. One that is not found is not
    // stored and is searched for again at the next call.
    if (ReportControl* c = camposLinea_.value(nombre.toLower())) return c;
    ReportControl* c = detail.find(nombre);
    if (c) camposLinea_.insert(nombre.toLower(), c);
    return c;
}

void FormularioOficial::ponLinea(const QString& nombre, const QVariant& valor)
{
    if (ReportControl* c = campoLinea(nombre)) c->setValue(valor);
}

void FormularioOficial::filtraFilas(const QString& columna, int valor)
{
    // The rows are copied into a new set in their old order. A null in the column drops the row,
    // even when valor is 0. posicion_ is left as it is, so the filter belongs in inicio, before
    // anything has printed.
    const int c = filas_.column(columna);
    std::vector<QVariantList> quedan;
    for (int i = 0; i < filas_.size(); ++i) {
        const QVariant v = filas_.value(i, c);
        if (!v.isNull() && v.toInt() == valor) {
            QVariantList fila;
            for (int k = 0; k < filas_.columns().size(); ++k) fila << filas_.value(i, k);
            quedan.push_back(std::move(fila));
        }
    }
    filas_ = ReportRows(filas_.columns(), std::move(quedan));
}

// ---------------------------------------------------------------------------------------------------------------
// Filling

void FormularioOficial::rellenaCabecera()
{
    pon(QStringLiteral("lblCampana"), campana());
    pon(QStringLiteral("lblCampanaCorta"), campana().right(2));
    pon(QStringLiteral("txtDecDC"), TextoCajaControl(LetBorrador, LetDC, LetTotImp));
    // Spread out to match the boxes drawn by filaControl.
    pon(QStringLiteral("txtSolNumExp"), Funciones::Espaciar(LetNumExp, 1));
    pon(QStringLiteral("txtSolNombre"), LetNombreSolicitante);
    pon(QStringLiteral("txtSolCif"), LetCifNif1);
    // Written as it came, although its boxes are laid out for four blanks between characters:
    // LetCifNif2 must already contain them.
    pon(QStringLiteral("txtSolDNI"), LetCifNif2);
    pon(QStringLiteral("txtSolNif"), LetCifNif3);
}

void FormularioOficial::rellenaFecha()
{
    if (!partes_.fecha) return;
    const QDate d = hoy();
    // The year with its four digits, never through a thousands pattern.
    pon(QStringLiteral("lblAnoFecha"), QString::number(d.year()));
    Funciones::RellenaPieDeclaracion(*this, LetMunicipio, d);
}

void FormularioOficial::rellenaPie()
{
    // Totals are filled just on the last sheet, when the rows have been gone through.
    if (atEnd()) rellenaTotales();
    pon(QStringLiteral("txtNumImp"), SpanishText::formatValue(pageNumber(), QStringLiteral("##")));
    pon(QStringLiteral("txtTotImp"), SpanishText::formatValue(totalPaginas(), QStringLiteral("##")));
    rellenaFecha();
    // The form's own foot comes last, so it can overwrite what was set above.
    rellenaPieFormulario();
}

// ---------------------------------------------------------------------------------------------------------------
// Run

void FormularioOficial::reportStart()
{
    // A form run again (a retried print) starts from its layout.
    for (ReportSection* s : sections()) s->clearFields();
    if (ReportControl* b = control(QStringLiteral("lblBorrador")))
        b->text = LetBorrador ? QStringLiteral("BORRADOR") : Settings::destinatarioImpresos();
    // A form that reads no rows of a query writes no parameters either.
    const QString q = consulta();
    // The parameters must be written before the query is read below, since it takes its values
    // from them. A form whose query lacks [Solicitud] turns that one off through escribeSolicitud.
    if (!q.isEmpty()) {
        datos_.ParamQuery(QStringLiteral("[CIFNIF]"), LetCifNif);
        if (escribeSolicitud()) datos_.ParamQuery(QStringLiteral("[Solicitud]"), solicitud());
    }
    filas_ = q.isEmpty() ? ReportRows() : ReportRows::fromNamedQuery(datos_, q);
    // The place in the rows and the end mark are reset before inicio, which finds the rows already
    // read and may filter them.
    posicion_ = 0;
    terminado_ = false;
    inicio();
}

Report::Line FormularioOficial::formatDetail(const ReportRow&)
{
    if (terminado_) return Line::End;
    if (disposicion_ == Disposicion::UnaPagina) {
        // With no rows the form chooses: no page at all, a page with its fixed texts alone, or, by
        // going on, a page filled as usual.
        if (filas_.isEmpty() && paginaSinFilas() == SinFilas::Nada) return Line::End;
        // Only the layout's own texts.
        if (filas_.isEmpty() && paginaSinFilas() == SinFilas::TextosFijos) {
            terminado_ = true;
            return Line::Next;
        }
        // A form of a page per row prints its next row's page on a sheet of its own.
        if (paginaPorFila() && posicion_ > 0) newPage();
        // Decided before the page is filled. With 3 rows and a page for each, posicion_ 0 and 1
        // give 1 >= 3 and 2 >= 3, both false, and posicion_ 2 gives 3 >= 3, which makes that page
        // the last. A form without a page per row ends after its first, and so does one that goes
        // on with no rows.
        terminado_ = !paginaPorFila() || posicion_ + 1 >= filas_.size();
        rellenaCabecera();
        Error e = rellena();
        // The date is filled here because formatPageFooter leaves one-page forms out. If rellena
        // failed it stays blank, and the error is reported under this form's name.
        if (!e) rellenaFecha();
        if (e) {
            e.module = name();
            e.procedure = QStringLiteral("Detail_format");
            if (Prompter* p = datos_.prompter()) p->reportError(e);
        }
        // Moved on after rellena, which needs posicion_ to still point at the row being printed.
        if (paginaPorFila()) ++posicion_;
        // The page prints as far as it was filled.
        return Line::Next;
    }
    // The blocks keep their own count in the derived form, so filas_ and posicion_ play no part in
    // when they end.
    if (disposicion_ == Disposicion::Bloques) return siguienteBloque() ? Line::Again : Line::End;
    if (!quedanFilas()) return Line::End;
    // Unlike a one-page form, which still prints after an error, a table stops here; terminado_
    // keeps a later call from trying the line again.
    if (Error e = rellena()) {
        e.module = name();
        e.procedure = QStringLiteral("Detail_format");
        if (Prompter* p = datos_.prompter()) p->reportError(e);
        // The line that failed is not printed: the form ends with the lines before it.
        terminado_ = true;
        return Line::End;
    }
    return Line::Next;
}

void FormularioOficial::formatPageHeader()
{
    // With no rows at all the head of a line form stays unfilled, unless the form fills it anyway; a block form
    // fills it on every sheet.
    if (disposicion_ == Disposicion::Bloques ||
        (disposicion_ == Disposicion::Lineas && (!filas_.isEmpty() || cabeceraSinFilas()))) {
        rellenaCabecera();
        rellenaCabeceraFormulario();
    }
}

void FormularioOficial::formatPageFooter()
{
    if (disposicion_ != Disposicion::UnaPagina) rellenaPie();
}

void FormularioOficial::afterDetail()
{
    // Runs after the block has been printed, as trasBloque may release its report and start a new
    // sheet.
    if (disposicion_ == Disposicion::Bloques) trasBloque();
}

}  // namespace Impresion
