/*
 * Builds the two sides of the PGR livestock summary. The constructors stack labels and boxes
 * downwards with a running y that the layout helpers hand back; values come later and reach a
 * control by its name, so layout and fill must spell each name alike. The front registers three
 * block types, each pointing to a member list that inicioBloques loads, while the reverse prints
 * one row of its query per detail line and moves posicion_ on. The front's rows and the reverse's
 * head come from the same PGR query, which the reverse keeps in pgr_ beside its own rows.
 */
#include "printing/forms/rptpgr.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_texto.h"
#include "shell/text/spanish_text.h"

namespace Impresion {

namespace {

// Height of a holding or partner line. Its boxes start 25 down, so that offset and kAlto together
// have to fit within it.
constexpr double kLineaPgr = 320;
constexpr double kTituloColumnaPgr = 280;

// The holding line's boxes: code (14 boxes), province (2), municipality name, municipality code (3).
struct ColumnaExplotacionPgr {
    // Besides naming the control, this picks its layout: lineaExplotacion compares it to choose
    // between 14, 2 or 3 boxes and a plain text field. Renaming an entry means changing that
    // comparison, rellenaExplotacion and titulosExplotacion as well.
    const char* control;
    const char* titulo;
    double x, ancho;
};
// Neighbouring columns stand 200 apart: the code's 14 boxes of 250 end at 80 + 3500 = 3580 and the
// province starts at 3780; its two boxes end at 4280 and the name starts at 4480. Nothing
// recomputes these positions, so widening a column means shifting those after it by hand.
const ColumnaExplotacionPgr kColumnasExplotacionPgr[] = {
    {"txtExpCodExp", "CÓDIGO DE EXPLOTACIÓN", 80, 14 * 250},
    {"txtExpCodPrv", "CÓD. PROV.", 3780, 2 * 250},
    {"txtMunNombre", "TÉRMINO MUNICIPAL", 4480, 5600},
    {"txtExpCodMun", "", 10280, 3 * 250},
};

const char* const kUbicacionPgr =
    "Que la ubicación de todas las unidades de producción de la explotación de %1 es la que se relaciona:";

// Titles and sentences carry accents and are decoded as UTF-8; QLatin1String serves for the
// control names because they are plain ASCII.
QString textoPgr(const char* t) { return QString::fromUtf8(t); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Front

rptPGR::rptPGR(cClaseDatosADO& datos) : FormularioBloques(QStringLiteral("rptPGR"), datos)
{
    title = QStringLiteral("PGR-Anverso");
    const double w = ancho() - 2 * kMargen;

    ReportSection& h = pageHeader;
    double y = cabecera(h, 0, QStringLiteral("PGR"), QStringLiteral("SOLICITUD ÚNICA\nDATOS RESUMEN DE GANADERÍA"));
    y = filaControl(h, y);
    y = banda(h, QStringLiteral("lblTitular"), y, QStringLiteral("EL TITULAR DE LA EXPLOTACIÓN:"));
    y = bloqueSolicitante(h, y);
    etiqueta(h, QStringLiteral("lblIdentificacion"), kMargen, y, w, 260,
             QStringLiteral("Declara que los animales de la explotación están identificados y registrados conforme a "
                            "las normas de identificación animal."),
             8);
    etiqueta(h, QStringLiteral("lblSustancias"), kMargen, y + 260, w, 260,
             QStringLiteral("Declara que en la explotación no se emplean sustancias prohibidas en la cría del ganado."),
             8);
    // The two statements take 2 * 260 = 520, which leaves a gap of 100 before the next heading.
    y += 620;
    etiqueta(h, QStringLiteral("lblExpone"), kMargen, y, w, 260, QStringLiteral("EXPONE:"), 9, true);
    etiqueta(h, QStringLiteral("lblBovino"), kMargen, y + 260, w, 260,
             textoPgr(kUbicacionPgr).arg(QStringLiteral("\"bovino\"")), 8);
    y += 560;
    // The bovine headings stand in the page header, directly above the first block. The
    // sheep-and-goat block draws the same headings in its own report header, and the differing
    // prefix keeps the two sets of label names apart.
    titulosExplotacion(h, QStringLiteral("lblBov_"), y);
    h.height = y + kTituloColumnaPgr + 40;

    ReportSection& f = pageFooter;
    y = 120;
    etiqueta(f, QStringLiteral("lblCompromete"), kMargen, y, w, 260, QStringLiteral("SE COMPROMETE A:"), 9, true);
    const char* const compromisos[] = {
        "1. Comunicar por escrito cualquier movimiento posterior de los animales.",
        "2. Notificar las muertes de animales que se produzcan durante el periodo de retención.",
        "3. Mantener al día el libro de registro de la explotación.",
    };
    y += 260;
    // Numbers the labels lblCompromiso1 to lblCompromiso3; the numbers that print are part of the
    // texts themselves, so reordering the list means renumbering them.
    int n = 0;
    for (const char* c : compromisos) {
        etiqueta(f, QStringLiteral("lblCompromiso%1").arg(++n), kMargen + 200, y, w - 200, 240, textoPgr(c), 8);
        y += 240;
    }
    numeroImpreso(f, ancho() - kMargen - 1750, y + 80);
    // The value lineaFecha returns becomes the footer's height, so a control added below the date
    // line has to enlarge it.
    f.height = lineaFecha(f, y + 450);

    // The holding line of the bovine and sheep-and-goat blocks.
    const auto lineaExplotacion = [this](BloqueFormulario& b) {
        ReportSection& d = b.detail;
        for (const ColumnaExplotacionPgr& c : kColumnasExplotacionPgr) {
            const QString nombre = QLatin1String(c.control);
            // The figure after the box count, 2 for the holding code and 4 for the province and
            // municipality codes, is the one rellenaExplotacion passes to Espaciar for the same
            // control. The two have to change together.
            if (nombre == QLatin1String("txtExpCodExp"))
                cajas(d, nombre, c.x, 25, 14, 2, 250, kAlto);
            else if (nombre == QLatin1String("txtExpCodPrv"))
                cajas(d, nombre, c.x, 25, 2, 4, 250, kAlto);
            else if (nombre == QLatin1String("txtExpCodMun"))
                cajas(d, nombre, c.x, 25, 3, 4, 250, kAlto);
            else
                campo(d, nombre, c.x, 25, c.ancho - 100, kAlto);
        }
        d.height = kLineaPgr;
    };
    const auto rellenaExplotacion = [](BloqueFormulario& b, const ReportRow& r) {
        // A line without a row returns before any field is read, so none of the four controls is
        // written for it.
        if (!r.isValid()) return;
        b.pon(QStringLiteral("txtExpCodExp"), Funciones::Espaciar(r[QStringLiteral("FEXPCODEXP")].toString(), 2));
        b.pon(QStringLiteral("txtExpCodPrv"), Funciones::Espaciar(r[QStringLiteral("FEXPCODPRV")].toString(), 4));
        b.pon(QStringLiteral("txtMunNombre"), r[QStringLiteral("FMUNNOMBRE")]);
        b.pon(QStringLiteral("txtExpCodMun"), Funciones::Espaciar(r[QStringLiteral("FEXPCODMUN")].toString(), 4));
    };

    TipoBloque bovino;
    bovino.control = QStringLiteral("SubExplotacionesBovino");
    bovino.informe = QStringLiteral("rptDetallePGR_BOVINO");
    bovino.porHoja = kBovino;
    // The type holds a pointer to the member. inicioBloques replaces the filas inside that member
    // and not the member itself, so the pointer set here stays valid from run to run.
    bovino.lista = &bovino_;
    bovino.disposicion = lineaExplotacion;
    bovino.relleno = rellenaExplotacion;
    anadeTipo(bovino);

    // Starts as a copy of the finished bovine type, so whatever is not reassigned below, the fill
    // function included, carries over. A change to bovino above therefore reaches this block too.
    TipoBloque ovino = bovino;
    ovino.control = QStringLiteral("SubExplotacionesOvinoCaprino");
    ovino.informe = QStringLiteral("rptDetallePGR_OVCAP");
    ovino.porHoja = kOvinoCaprino;
    ovino.lista = &ovinoCaprino_;
    ovino.cabecera = true;
    // lineaExplotacion is captured by value, so the stored function does not depend on a local of
    // the constructor. The report header is 400 + 280 + 40 = 720 high, and the lines below it have
    // the bovine block's layout.
    ovino.disposicion = [this, lineaExplotacion](BloqueFormulario& b) {
        ReportSection& c = b.reportHeader;
        const double w = ancho() - 2 * kMargen;
        etiqueta(c, QStringLiteral("lblOvinoCaprino"), kMargen, 120, w, 260,
                 textoPgr(kUbicacionPgr).arg(QStringLiteral("\"ovino-caprino\"")), 8);
        titulosExplotacion(c, QStringLiteral("lblOvi_"), 400);
        c.height = 400 + kTituloColumnaPgr + 40;
        lineaExplotacion(b);
    };
    anadeTipo(ovino);

    TipoBloque socios;
    socios.control = QStringLiteral("SubProfesionalesAgricultura");
    socios.informe = QStringLiteral("rptProfesionalesAgricultura");
    socios.porHoja = kProfesionales;
    socios.lista = &profesionales_;
    socios.cabecera = true;
    socios.pie = true;
    socios.disposicion = [this](BloqueFormulario& b) {
        const double w = ancho() - 2 * kMargen;
        ReportSection& c = b.reportHeader;
        etiqueta(c, QStringLiteral("lblDeclara"), kMargen, 120, w, 260, QStringLiteral("DECLARA:"), 9, true);
        etiqueta(c, QStringLiteral("lblDeclara1"), kMargen, 380, w, 260,
                 QStringLiteral("1. Que las explotaciones y los animales están correctamente registrados."), 8);
        etiqueta(c, QStringLiteral("lblDeclara2"), kMargen, 640, w, 260,
                 QStringLiteral("2. Que los socios, cónyuges y parientes de primer grado que son agricultores "
                                "profesionales son:"),
                 8);
        // The heading spans the three groups of boxes of the line: 1 + 8 + 1 boxes with two gaps
        // of 40 make 10 * kCaja + 80. By the same sum the last box starts 9 * kCaja + 80 from the
        // margin.
        etiqueta(c, QStringLiteral("lblDNINIF"), kMargen, 920, 10 * kCaja + 80, kTituloColumnaPgr,
                 QStringLiteral("DNI/NIF"), 7, true)
            .aligned(Align::Center, VAlign::Middle);
        c.height = 920 + kTituloColumnaPgr + 40;
        ReportSection& d = b.detail;
        cajas(d, QStringLiteral("txtProCif"), kMargen, 25, 1, 0);
        cajas(d, QStringLiteral("txtProDNI"), kMargen + kCaja + 40, 25, 8, 4);
        cajas(d, QStringLiteral("txtProNif"), kMargen + 9 * kCaja + 80, 25, 1, 0);
        d.height = kLineaPgr;
        ReportSection& p = b.reportFooter;
        etiqueta(p, QStringLiteral("lblDeclara3"), kMargen, 120, w, 260,
                 QStringLiteral("3. Que la comunidad autónoma en la que se tramitó la solicitud de ayudas ganaderas "
                                "del año inmediatamente anterior es:"),
                 8);
        campo(p, QStringLiteral("txtCCAA"), kMargen, 400, 6000);
        p.height = 400 + kAlto + 40;
    };
    socios.relleno = [this](BloqueFormulario& b, const ReportRow& r) {
        // Written before the row check, because the community belongs to the block's footer and
        // does not depend on there being a partner. A block whose footer is hidden gets an empty
        // text.
        b.pon(QStringLiteral("txtCCAA"), b.reportFooter.visible ? comunidad_ : QString());
        if (!r.isValid()) return;
        const QString nif = r[QStringLiteral("FPRODNIPRO")].toString();
        b.pon(QStringLiteral("txtProCif"), Funciones::ParteCifNif(nif, 1, true, 0));
        b.pon(QStringLiteral("txtProDNI"), Funciones::ParteCifNif(nif, 2, true, 0));
        b.pon(QStringLiteral("txtProNif"), Funciones::ParteCifNif(nif, 3, true, 0));
    };
    anadeTipo(socios);
}

void rptPGR::titulosExplotacion(ReportSection& s, const QString& prefijo, double y)
{
    for (const ColumnaExplotacionPgr& c : kColumnasExplotacionPgr) {
        // The municipality code has no title: its column is skipped, and the name's heading takes
        // over its 3 * 250 = 750, giving 5600 + 750 = 6350. The width also decides the type size,
        // so the province, 500 wide, gets 6 and the other two headings get 7.
        if (!*c.titulo) continue;
        // The municipality's heading spans its name and its code.
        const double w = QLatin1String(c.control) == QLatin1String("txtMunNombre") ? c.ancho + 750 : c.ancho;
        // A narrow column's heading in two smaller lines.
        etiqueta(s, prefijo + QLatin1String(c.control), c.x, y, w, kTituloColumnaPgr, textoPgr(c.titulo),
                 w < 1000 ? 6 : 7, true)
            .aligned(Align::Center, VAlign::Middle)
            .wrapped();
    }
}

// Loads the lists that the block types point to, then works out the community line. It reads
// filas(), so the form's own query has to be loaded before this runs.
void rptPGR::inicioBloques()
{
    bovino_.filas = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Consulta Linea Explotaciones Bovino]"));
    ovinoCaprino_.filas =
        ReportRows::fromNamedQuery(datos(), QStringLiteral("[Consulta Linea Explotaciones Ovino Caprino]"));
    profesionales_.filas = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Profesionales de la Agricultura]"));
    // Emptied first, so that a run without a PGR row, or with a code that has no name, does not
    // keep the community of an earlier run.
    comunidad_.clear();
    if (filas().isEmpty()) return;
    const QString codigo = filas().value(0, QStringLiteral("FPGRCODCAU")).toString();
    // The community's name query reads the code from the parameter CODIGO.
    datos().ParamQuery(QStringLiteral("[Codigo]"), codigo);
    const ReportRows nombre = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Consulta nombre Comarca]"));
    // Code and name print together or not at all: code 12 with the name X gives "12 - X", while a
    // code for which the query returns no row leaves the line empty.
    if (!nombre.isEmpty())
        comunidad_ = codigo + QStringLiteral(" - ") + nombre.value(0, QStringLiteral("FCMANOMBRE")).toString();
}

// ---------------------------------------------------------------------------------------------------------------
// Reverse

namespace {

// The names are those rellena writes to. fldOvi is the bovine holding's column, as its title and
// its source CodExpBov show, and fldOviCap is the sheep-and-goat one.
const FormularioOficial::Columna kColumnasPgrRev[] = {
    {"fldProv", "PROVINCIA", 900, Align::Center, "", ""},
    {"fldMun", "MUNICIPIO", 1000, Align::Center, "", ""},
    {"fldPol", "POLÍGONO", 1000, Align::Center, "", ""},
    {"fldPar", "PARCELA", 1100, Align::Center, "", ""},
    {"fldRec", "RECINTO", 1000, Align::Center, "", ""},
    {"fldSup", "SUPERFICIE", 1340, Align::Right, "", ""},
    {"fldOvi", "CÓDIGO EXPLOTACIÓN BOVINO", 2500, Align::Center, "", ""},
    {"fldOviCap", "CÓDIGO EXPLOTACIÓN OVINO-CAPRINO", 2500, Align::Center, "", ""},
};

}  // namespace

rptPGRRev::rptPGRRev(cClaseDatosADO& datos) : FormularioOficial(QStringLiteral("rptPGRRev"), datos, Disposicion::Lineas)
{
    title = QStringLiteral("PGR-Reverso");
    linesPerPage = kLineas;
    const double w = ancho() - 2 * kMargen;
    // Everything from the applicant down to the column titles goes into the page header, so making
    // this head taller leaves less height for the kLineas lines of a sheet.
    ReportSection& h = pageHeader;
    double y = cabecera(h, 0, QStringLiteral("PGR"), QStringLiteral("SOLICITUD ÚNICA\nDATOS RESUMEN DE GANADERÍA"));
    y = filaControl(h, y);
    y = bloqueSolicitante(h, y);
    y = banda(h, QStringLiteral("lblCalidad"), y,
              QStringLiteral("1. AYUDA ESPECIFICA PARA LA MEJORA DE LA CALIDAD DE LA CARNE DE VACUNO."));
    etiqueta(h, QStringLiteral("lblCebadero"), kMargen, y, 6200, kAlto,
             QStringLiteral("NIF del cebadero comunitario del que el solicitante es socio:"), 8);
    // Two groups of boxes, one and then eight, take parts 1 and 2 of the unit's number; unlike the
    // partners on the front, there is no box for part 3.
    cajas(h, QStringLiteral("txtCebCif"), kMargen + 6300, y, 1, 0);
    cajas(h, QStringLiteral("txtCebDNI"), kMargen + 6300 + kCaja + 40, y, 8, 4);
    y += kAlto + 100;
    etiqueta(h, QStringLiteral("lblAcompana"), kMargen, y, 1400, kAlto, QStringLiteral("ACOMPAÑA:"), 8, true);
    casilla(h, QStringLiteral("txtPGRLISSOC"), kMargen + 1400, y);
    etiqueta(h, QStringLiteral("lblListaSocios"), kMargen + 1800, y, w - 1800, kAlto,
             QStringLiteral("Relación de los socios del cebadero comunitario."), 8);
    y += kAlto + 60;
    etiqueta(h, QStringLiteral("lblAutorizaCalidad"), kMargen, y, w, 260,
             QStringLiteral("Autoriza a la administración a obtener los datos de las etiquetas de calidad."), 8);
    y += 360;
    y = banda(h, QStringLiteral("lblRespecto"), y, QStringLiteral("2. RESPECTO AL IMPRESO PGR-ANVERSO."));
    etiqueta(h, QStringLiteral("lblExpone"), kMargen, y, w, 260, QStringLiteral("EXPONE:"), 9, true);
    etiqueta(h, QStringLiteral("lblRecintos"), kMargen, y + 260, w, 260,
             QStringLiteral("Que los recintos asociados a los códigos de explotación son los que se relacionan:"), 8);
    y += 600;
    columnas(h, kMargen, y, 480, kColumnasPgrRev, 300, 8, 6.5);
    // 480 is also the height given to the column titles, so the header ends where they do and the
    // first line follows directly.
    h.height = y + 480;

    ReportSection& f = pageFooter;
    numeroImpreso(f, ancho() - kMargen - 1750, 120);
    f.height = lineaFecha(f, 520);
}

// The head's data needs its own row set, because filas() holds the enclosure lines on this side.
void rptPGRRev::inicio() { pgr_ = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Consulta Linea PGR]")); }

void rptPGRRev::rellenaCabeceraFormulario()
{
    const QString cif = pgr_.value(0, QStringLiteral("FPGRCEBCIF")).toString();
    pon(QStringLiteral("txtCebCif"), Funciones::ParteCifNif(cif, 1, true, 4));
    pon(QStringLiteral("txtCebDNI"), Funciones::ParteCifNif(cif, 2, true, 4));
    pon(QStringLiteral("txtPGRLISSOC"), marca(pgr_.value(0, QStringLiteral("FPGRLISSOC"))));
}

Error rptPGRRev::rellena()
{
    // Reads the row at posicion_ as it stands at each call, so every column of a line must be
    // fetched before the position moves.
    const auto v = [&](const char* c) { return filas().value(posicion_, QLatin1String(c)); };
    ponLinea(QStringLiteral("fldProv"), v("FRPGCODPRV"));
    ponLinea(QStringLiteral("fldMun"), v("FRPGCODMUN"));
    ponLinea(QStringLiteral("fldPol"), v("FRPGPOLIGO"));
    ponLinea(QStringLiteral("fldPar"), v("FRPGPARCE"));
    ponLinea(QStringLiteral("fldRec"), v("FRPGRECINT"));
    // A plain number: decimal comma, no trailing zeros.
    const QVariant sup = v("FRPGSUPDEC");
    // A null area leaves the column blank instead of being rounded, so a missing figure cannot be
    // taken for a measured zero.
    ponLinea(QStringLiteral("fldSup"), sup.isNull() ? QString() : SpanishText::number(Funciones::Redondea(sup, 2)));
    ponLinea(QStringLiteral("fldOvi"), v("CodExpBov"));
    ponLinea(QStringLiteral("fldOviCap"), v("CodExpBovCap"));
    // Moves on to the next row for the next call. Done any earlier, the remaining columns would
    // come from the following enclosure.
    ++posicion_;
    return {};
}

}  // namespace Impresion
