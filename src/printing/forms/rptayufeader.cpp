/*
 * Builds the sheets of a farm holding's record notebook as landscape reports. CreaPaginaCuaderno()
 * turns a report name into a page object, whose constructor lays out the header, foot and body.
 * asignaCuaderno() then supplies the holder and the page numbers, which inicio() and
 * rellenaPieFormulario() print, while rellena() fills the holder's data or one line of a list.
 * One-page sheets, the parcel list and the blank record sheets share the InformeCuaderno frame.
 * The body height is what the header and foot leave free, so both must have their final height
 * before anything is sized from alturaCuerpo().
 */
#include "printing/forms/rptayufeader.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "printing/paginacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_nombres.h"
#include "shell/report/emblem.h"
#include "shell/text/settings.h"
#include "shell/text/product.h"

namespace Impresion {

namespace {

constexpr double kAnchoCuaderno = 15400;
// Starting heights only: tituloCabecera() adds to the header and CuadernoAnimales to the foot.
// Read the sections' current heights, as alturaCuerpo() does, rather than these constants.
constexpr double kAltoCabeceraCuaderno = 650;
constexpr double kAltoPieCuaderno = 600;
constexpr double kBandaCuaderno = 330;
const QColor kGrisCuaderno(225, 225, 225);

// The null test matters for numeric columns, where a null QVariant would convert to "0" instead of
// an empty text.
QString textoCampo(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// ---------------------------------------------------------------------------------------------------------------
// One-page sheets

// The cover: the office's department and directorate captions, the European Union emblem and the titles.
class CuadernoPortada : public InformeCuaderno {
public:
    explicit CuadernoPortada(cClaseDatosADO& datos)
        : InformeCuaderno(QStringLiteral("rptAyuFeader1"), datos, Disposicion::UnaPagina)
    {
        ReportSection& s = detail;
        const double w = ancho() - 2 * kMargen;
        // Both captions are created empty and get their text in inicio(), which finds them by
        // these names. Their width stops 2400 twips short of the right margin; the emblem takes
        // 2100 of that, which leaves a gap of 300.
        etiqueta(s, QStringLiteral("lblConsejeria"), kMargen, 150, w - 2400, 380, QString(), 12, true);
        etiqueta(s, QStringLiteral("lblDireccion"), kMargen, 560, w - 2400, 380, QString(), 11, true);
        s.addImage(QStringLiteral("imgEmblema"), ancho() - kMargen - 2100, 150, 2100, 1400, Emblem::picture());
        etiqueta(s, QStringLiteral("lblPrograma"), kMargen + 1000, 3000, w - 2000, 1000,
                 QStringLiteral("AYUDAS A LAS SUBMEDIDAS AGROAMBIENTALES DENTRO DEL MARCO FEADER R(CE) 1698/2005"), 16,
                 true)
            .aligned(Align::Center, VAlign::Middle)
            .wrapped();
        // The box stays centred because the left offset is half of what is taken from the width:
        // 2500 against 5000 here, 1000 against 2000 in the label above. Change the two numbers
        // together.
        etiqueta(s, QStringLiteral("lblCuaderno"), kMargen + 2500, 4600, w - 5000, 1500,
                 QStringLiteral("CUADERNO DE EXPLOTACIÓN"), 30, true)
            .aligned(Align::Center, VAlign::Middle)
            .framed(30);
    }

protected:
    void inicio() override
    {
        // The base version fills the holder and page boxes, so an override has to call it or they
        // stay unset.
        InformeCuaderno::inicio();
        // The office's own titles; an empty one prints nothing.
        const QString consejeria = Settings::consejeriaCuaderno();
        const QString direccion = Settings::direccionCuaderno();
        detail[QStringLiteral("lblConsejeria")].text = consejeria;
        detail[QStringLiteral("lblConsejeria")].visible = !consejeria.isEmpty();
        detail[QStringLiteral("lblDireccion")].text = direccion;
        detail[QStringLiteral("lblDireccion")].visible = !direccion.isEmpty();
    }
};

// The holder's data from his applicant row.
class CuadernoTitular : public InformeCuaderno {
public:
    explicit CuadernoTitular(cClaseDatosADO& datos)
        : InformeCuaderno(QStringLiteral("rptAyuFeader2"), datos, Disposicion::UnaPagina)
    {
        ReportSection& s = detail;
        double y = titulo(s, QStringLiteral("lblTitulo"), 150, QStringLiteral("DATOS DEL TITULAR DE LA EXPLOTACIÓN:"));
        y += 250;
        struct Casilla {
            const char* rotulo;
            const char* campo;
            double anchoRotulo;
            double anchoCampo;
        };
        // Each field is drawn 200 narrower than its anchoCampo to leave a gap, so 200 is added
        // here to bring the last one out to the edge. In rows with two fields the second takes the
        // rest: 5200 + 1400 = 6600 is already used after the first label, hence largo - 6600 for
        // the province. Changing a width in such a row means changing the subtracted number too.
        const double largo = ancho() - 2 * kMargen - 3900 + 200;  // the last field of a row ends at the band's edge
        const std::vector<std::vector<Casilla>> filas = {
            {{"APELLIDOS Y NOMBRE / RAZÓN SOCIAL:", "fSolicitante", 3900, largo}},
            {{"CIF / NIF:", "fCifNifSol", 3900, 2500}},
            {{"DOMICILIO:", "fDomicilio", 3900, largo}},
            {{"MUNICIPIO:", "fMunicipio", 3900, 5200}, {"PROVINCIA:", "fProvincia", 1400, largo - 6600}},
            {{"CÓDIGO POSTAL:", "fCodPostal", 3900, 1500}},
            {{"REPRESENTANTE LEGAL:", "fRepresentante", 3900, 6700}, {"NIF:", "fCifNifRep", 700, largo - 7400}},
            {{"TELÉFONO:", "fTelefono", 3900, 2500}, {"E-MAIL:", "fEmail", 1100, largo - 3600}},
        };
        for (const std::vector<Casilla>& fila : filas) {
            double x = kMargen;
            for (const Casilla& c : fila) {
                // The label's name is the field's name with its leading "f" replaced by "lbl", so
                // "fDomicilio" gives "lblDomicilio". The campo strings must therefore keep that
                // one-letter prefix, and rellena() uses the same names to fill the fields.
                const QString campoNombre = QLatin1String(c.campo);
                etiqueta(s, QStringLiteral("lbl") + campoNombre.mid(1), x, y, c.anchoRotulo - 100, 400,
                         QString::fromUtf8(c.rotulo), 9, true);
                campo(s, campoNombre, x + c.anchoRotulo, y, c.anchoCampo - 200, 400).font(QStringLiteral("Arial"), 10);
                x += c.anchoRotulo + c.anchoCampo;
            }
            y += 750;
        }
    }

protected:
    Error rellena() override
    {
        cClaseDatosADO& d = datos();
        const QString tabla = QStringLiteral("D00SOL");
        Error e;
        // The applicant is looked up by the LetCifNif that asignaCuaderno() stored, so that call
        // has to come first. When the read fails, the error is returned before any field of the
        // body is filled.
        if (!d.LeerFila(tabla, QStringLiteral("FSOLCIFNIF = ?"), {LetCifNif}, e)) return e;
        // Reads a column from the D00SOL row just loaded, with null as empty text. It works on the
        // table's current buffer, so it depends on LeerFila() having succeeded.
        const auto c = [&](const char* columna) { return textoCampo(d.Campo(tabla, QLatin1String(columna))); };
        const QString blanco = QStringLiteral(" ");
        // The blanks are added even around empty parts: a company with only FSOLNOMBRE filled
        // prints its name followed by two blanks. The representative's name below is joined the
        // same way.
        pon(QStringLiteral("fSolicitante"), c("FSOLNOMBRE") + blanco + c("FSOLAPELL1") + blanco + c("FSOLAPELL2"));
        pon(QStringLiteral("fCifNifSol"), c("FSOLCIFNIF"));
        pon(QStringLiteral("fDomicilio"), c("FSOLDIRECC"));
        pon(QStringLiteral("fCodPostal"), c("FSOLCODPOS"));
        pon(QStringLiteral("fRepresentante"), c("FSOLNOMCON") + blanco + c("FSOLAP1CON") + blanco + c("FSOLAP2CON"));
        pon(QStringLiteral("fCifNifRep"), c("FSOLNIFCON"));
        pon(QStringLiteral("fTelefono"), c("FSOLTELEFO"));
        pon(QStringLiteral("fEmail"), c("FSOLEMAIL"));
        // The look-ups replace the buffers of their own tables only.
        const QString provincia = c("FSOLCODPRV");
        const QString municipio = c("FSOLCODMUN");
        // Both codes are passed because the municipality is looked up together with its province.
        pon(QStringLiteral("fMunicipio"), Funciones::NomMunicipio(d, provincia, municipio));
        pon(QStringLiteral("fProvincia"), Funciones::NomProvincia(d, provincia));
        return {};
    }
};

// The sketch of the holding: a frame to draw in.
class CuadernoCroquis : public InformeCuaderno {
public:
    explicit CuadernoCroquis(cClaseDatosADO& datos)
        : InformeCuaderno(QStringLiteral("rptAyuFeader6"), datos, Disposicion::UnaPagina)
    {
        ReportSection& s = detail;
        const double y = titulo(s, QStringLiteral("lblTitulo"), 150, QStringLiteral("CROQUIS DE LA EXPLOTACIÓN:"));
        // The base constructor has already set detail.height for a one-page sheet, so the note can
        // be placed from the bottom up: it starts 550 above the edge and is 400 high, leaving 150
        // below it. The frame gets the space between the title and the note, with 100 free at each
        // end.
        const double pie = detail.height - 550;
        s.addShape(QStringLiteral("shpCroquis"), kMargen, y + 100, ancho() - 2 * kMargen, pie - y - 200).framed(15);
        etiqueta(s, QStringLiteral("lblPlanos"), kMargen, pie, ancho() - 2 * kMargen, 400,
                 QStringLiteral("Adjunte a este cuaderno los planos georreferenciados de las parcelas de la "
                                "explotación."),
                 9);
    }
};

// A page of instructions: its heading, and on the last two pages a second holder block left empty.
class CuadernoInstrucciones : public InformeCuaderno {
public:
    CuadernoInstrucciones(const QString& nombre, cClaseDatosADO& datos, const QString& texto, bool segundoTitular,
                          bool ultima)
        : InformeCuaderno(nombre, datos, Disposicion::UnaPagina), ultima_(ultima)
    {
        ReportSection& s = detail;
        double y = titulo(s, QStringLiteral("lblTitulo"), 150, texto);
        // Without the second holder block the page is finished here; y is only advanced for that
        // block.
        if (!segundoTitular) return;
        y += 200;
        etiqueta(s, QStringLiteral("lblField1"), kMargen, y, 1000, 380, QStringLiteral("TITULAR:"), 9, true);
        // These names differ from the header's fTitular and fCifNif, which inicio() fills. That
        // keeps this block blank for writing while the header still shows the holder.
        campo(s, QStringLiteral("Field1"), kMargen + 1000, y, 7500, 380);
        etiqueta(s, QStringLiteral("lblField2"), kMargen + 8800, y, 1100, 380, QStringLiteral("CIF / NIF:"), 9, true);
        campo(s, QStringLiteral("Field2"), kMargen + 9900, y, 2300, 380);
    }

protected:
    // The last page prints its own number in both boxes.
    int totalHojas() const override { return ultima_ ? LetiPag : LetiPagTot; }

private:
    // Set for the closing sheet only; it makes totalHojas() return LetiPag instead of LetiPagTot.
    bool ultima_;
};

// ---------------------------------------------------------------------------------------------------------------
// Blank record sheets

class CuadernoAnimales : public HojasCuaderno {
public:
    explicit CuadernoAnimales(cClaseDatosADO& datos)
        : HojasCuaderno(QStringLiteral("rptAyuFeader4"), datos,
                        QStringLiteral("ANIMALES LOCALIZADOS EN LAS PARCELAS ANTERIORES:"), {23, 22, 21}, 1)
    {
        // The codes of the livestock sub-measures, each with its start year, above the foot.
        ReportSection& f = pageFooter;
        const double alto = 330;
        // Moves the version and page boxes down by 480 to free a row at the top of the foot. This
        // has to run before the new labels are added, since it shifts every control the section
        // holds at that moment. The foot's height then grows by the same 480, from 600 to 1080.
        for (const std::unique_ptr<ReportControl>& c : f.controls) c->top += alto + 150;
        f.height += alto + 150;
        double x = kMargen;
        // Each code takes 600 + 1200 + 900 = 2700 twips for its box, caption and empty year frame.
        // The step of 3000 leaves 300 between groups.
        for (const char* codigo : {"1A", "1B", "S2"}) {
            const QString n = QLatin1String(codigo);
            etiqueta(f, QStringLiteral("lblCodigo") + n, x, 50, 600, alto, n, 9, true)
                .aligned(Align::Center, VAlign::Middle)
                .filled(kGrisCuaderno)
                .framed(10);
            etiqueta(f, QStringLiteral("lblAnoInicio") + n, x + 600, 50, 1200, alto, QStringLiteral("AÑO INICIO"), 8,
                     true)
                .aligned(Align::Center, VAlign::Middle)
                .framed(10);
            f.addShape(QStringLiteral("shpAnoInicio") + n, x + 1800, 50, 900, alto).framed(10);
            x += 3000;
        }
        // The HojasCuaderno constructor sized the lines with the smaller foot. They must be
        // measured again now that the foot is taller, or the fullest sheet would be laid out for
        // more room than the body has.
        ajustaLineas();
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Common parts

InformeCuaderno::InformeCuaderno(const QString& nombre, cClaseDatosADO& datos, Disposicion disposicion)
    : FormularioOficial(nombre, datos, disposicion, Orientation::Landscape,
                        Partes{.cajaControl = false, .numeroPagina = false, .borrador = false, .fecha = false})
{
    // The notebook keeps its own margins: 500 twips at the left, 125 at the top and the bottom.
    printWidth = kAnchoCuaderno;
    // The right margin is whatever the page has left after the left margin and the fixed print
    // width, so the three always add up to pageWidth().
    marginLeft = kMargenIzquierdo;
    marginRight = pageWidth() - kMargenIzquierdo - kAnchoCuaderno;
    marginTop = marginBottom = kMargenSuperior;

    // The holder on every sheet, kept inside the printer's unprintable edge.
    ReportSection& h = pageHeader;
    etiqueta(h, QStringLiteral("lblTitular"), kMargen, 200, 1000, 330, QStringLiteral("TITULAR:"), 9, true);
    campo(h, QStringLiteral("fTitular"), kMargen + 1000, 200, 7500, 330);
    etiqueta(h, QStringLiteral("lblCifNif"), kMargen + 8800, 200, 1100, 330, QStringLiteral("CIF / NIF:"), 9, true);
    campo(h, QStringLiteral("fCifNif"), kMargen + 9900, 200, 2300, 330);
    // This height is also where the first tituloCabecera() band goes, so the holder's boxes above
    // must end before it: they reach 200 + 330 = 530 of the 650.
    h.height = kAltoCabeceraCuaderno;

    // The version and the page "n de N" at the foot.
    ReportSection& f = pageFooter;
    etiqueta(f, QStringLiteral("lblVersion"), kMargen, 50, 3000, 330,
             QStringLiteral("Versión : %1").arg(Product::kCampana), 8);
    // The page group is 550 + 400 + 550 = 1500 wide and ends at the right margin.
    const double x = ancho() - kMargen - 1500;
    campo(f, QStringLiteral("fPag"), x, 50, 550, 330).aligned(Align::Center, VAlign::Middle);
    etiqueta(f, QStringLiteral("lblDe"), x + 550, 50, 400, 330, QStringLiteral("de"), 9)
        .aligned(Align::Center, VAlign::Middle);
    campo(f, QStringLiteral("fPagTot"), x + 950, 50, 550, 330).aligned(Align::Center, VAlign::Middle);
    f.height = kAltoPieCuaderno;

    // Must stay last, because alturaCuerpo() subtracts the header and foot heights set above.
    // Reports printed in lines get their detail height elsewhere, as HojasCuaderno does in
    // ajustaLineas().
    if (disposicion == Disposicion::UnaPagina) detail.height = alturaCuerpo();
}

double InformeCuaderno::alturaCuerpo() const
{
    // Computed afresh on each call and not cached, so the result follows any later growth of the
    // header or foot; sizes already taken from it do not.
    return pageHeight() - marginTop - marginBottom - pageHeader.height - pageFooter.height;
}

void InformeCuaderno::asignaCuaderno(const QVariantMap& p)
{
    // A key absent from the map gives 0 for the numbers and an empty text for the rest, without an
    // error. The page numbers are narrowed to 16 bits, so they must not exceed 32767.
    LetiPag = qint16(p.value(QStringLiteral("LetiPag")).toInt());
    LetiPagTot = qint16(p.value(QStringLiteral("LetiPagTot")).toInt());
    LetCifNif = p.value(QStringLiteral("LetCifNif")).toString();
    LetNombreSolicitante = p.value(QStringLiteral("LetNombreSolicitante")).toString();
    LetSolicitud = p.value(QStringLiteral("LetSolicitud")).toString();
}

void InformeCuaderno::inicio()
{
    pon(QStringLiteral("fTitular"), LetNombreSolicitante);
    pon(QStringLiteral("fCifNif"), LetCifNif);
    // A one-page sheet's foot is known from the start.
    pon(QStringLiteral("fPag"), numeroHoja());
    pon(QStringLiteral("fPagTot"), totalHojas());
}

void InformeCuaderno::rellenaPieFormulario()
{
    // Written again for the foot because numeroHoja() can have moved on since inicio() in a report
    // of several sheets.
    pon(QStringLiteral("fPag"), numeroHoja());
    pon(QStringLiteral("fPagTot"), totalHojas());
}

double InformeCuaderno::titulo(ReportSection& s, const QString& nombre, double y, const QString& texto)
{
    // Draws a grey, framed band across the width between the margins and returns its lower edge,
    // so the caller can place what follows. The blank before the text keeps it off the frame.
    ReportControl& c =
        s.addLabel(nombre, kMargen, y, ancho() - 2 * kMargen, kBandaCuaderno, QStringLiteral(" ") + texto);
    c.font(QStringLiteral("Arial"), 10, true);
    c.aligned(Align::Left, VAlign::Middle);
    c.filled(kGrisCuaderno);
    c.framed(10);
    return y + kBandaCuaderno;
}

double InformeCuaderno::tituloCabecera(const QString& nombre, const QString& texto)
{
    // Puts the band at the current bottom of the header and extends the header past it by 80, so
    // successive calls stack. From 650 the first call returns 650 + 330 + 80 = 1060 and the second
    // 1470. Call it before measuring the body.
    const double y = titulo(pageHeader, nombre, pageHeader.height, texto) + 80;
    pageHeader.height = y;
    return y;
}

// ---------------------------------------------------------------------------------------------------------------
// Page 3

const QStringList& rptAyuFeader3::CodigosSubmedida()
{
    // The codes that page 3 may show. The order has no effect, as the list is only searched. The
    // codes 1A, 1B and S2 of the animal sheet are not in it, so a parcel with one of them shows
    // nothing for it here.
    static const QStringList codigos = {"S3", "S4", "S5", "S7", "S9", "9A", "SA", "12", "14",
                                        "PV", "16", "17", "A3", "A4", "AV", "24", "AR", "AT"};
    return codigos;
}

std::pair<QString, QString> rptAyuFeader3::Submedidas(const QString& amb1, const QString& amb2)
{
    // Keeps the listed codes in their given order and closes the gap left by a dropped one: "1A"
    // and "S3" give "S3" and an empty text, not the reverse. The match is exact, including case,
    // and two equal codes are both kept.
    QStringList encontrados;
    for (const QString& c : {amb1, amb2})
        if (CodigosSubmedida().contains(c)) encontrados << c;
    // QStringList::value() returns an empty text beyond the end, which covers parcels with one
    // listed code or none.
    return {encontrados.value(0), encontrados.value(1)};
}

rptAyuFeader3::rptAyuFeader3(cClaseDatosADO& datos)
    : InformeCuaderno(QStringLiteral("rptAyuFeader3"), datos, Disposicion::Lineas)
{
    tituloCabecera(QStringLiteral("lblTitulo"), QStringLiteral("DATOS DE LA EXPLOTACIÓN"));
    // The second band starts below the first, so y is 1470 and the column titles go there. With
    // their height of 480 and the gap of 60 the header ends at 2010.
    const double y = tituloCabecera(QStringLiteral("lblParcelas"), QStringLiteral("PARCELAS DECLARADAS:"));
    static const Columna kColumnas[] = {
        {"fImpreso", "Impreso", 800},
        {"fOrden", "Nº de orden", 800},
        {"fSuperficie", "Superficie\n(ha)", 1000, Align::Right, "0.00"},
        {"fProvincia", "Provincia", 800},
        {"fMunicipio", "Municipio", 850},
        {"fPoligono", "Polígono", 850},
        {"fParcela", "Parcela", 850},
        {"fRecinto", "Recinto", 850},
        {"fSegReg", "Secano /\nRegadío", 850},
        {"fCultivo", "Cultivo", 2600, Align::Left},
        {"fSuperficieSol", "Superficie\nsolicitada (ha)", 1190, Align::Right, "0.00"},
        {"fSubmedida", "Submedida", 950},
        {"fAnoIni", "Año inicio", 950},
        {"fSubMedida2", "Submedida", 950},
        {"fAnoIni2", "Año inicio", 950},
    };
    constexpr double altoTitulos = 480;
    // The column widths add up to 15240 of the 15400 twips of print width, so a wider column has
    // to be paid for by a narrower one. The field names in the table are those that rellena()
    // fills.
    columnas(pageHeader, kMargen, y, altoTitulos, kColumnas, 380, 8, 7);
    pageHeader.height = y + altoTitulos + 60;
    linesPerPage = kLineasCuadernoParcelas;
}

Error rptAyuFeader3::rellena()
{
    const ReportRows& f = filas();
    // Every call consumes one row: the index is taken and advanced here, so rellena() must run
    // exactly once for each printed line.
    const int i = posicion_++;
    // A null or non-numeric value becomes 0 and, like any number other than 1, 2 or 3, prints an
    // empty cell.
    const int impreso = f.value(i, QStringLiteral("FPAGNUMIMP")).toInt();
    ponLinea(QStringLiteral("fImpreso"), impreso == 1   ? QStringLiteral("PAC")
                                         : impreso == 2 ? QStringLiteral("OLI")
                                         : impreso == 3 ? QStringLiteral("CAS")
                                                        : QString());
    ponLinea(QStringLiteral("fOrden"), f.value(i, QStringLiteral("FPAGNUMPA")));
    ponLinea(QStringLiteral("fSuperficie"), f.value(i, QStringLiteral("FPACSUPSEM")));
    ponLinea(QStringLiteral("fProvincia"), f.value(i, QStringLiteral("FPACCODPRV")));
    ponLinea(QStringLiteral("fMunicipio"), f.value(i, QStringLiteral("FPACCODMUN")));
    ponLinea(QStringLiteral("fPoligono"), f.value(i, QStringLiteral("FPACPOLIGO")));
    ponLinea(QStringLiteral("fParcela"), f.value(i, QStringLiteral("FPACPARCE")));
    ponLinea(QStringLiteral("fRecinto"), f.value(i, QStringLiteral("FPACRECINT")));
    ponLinea(QStringLiteral("fSegReg"), f.value(i, QStringLiteral("FPAGSECREG")));
    ponLinea(QStringLiteral("fCultivo"), f.value(i, QStringLiteral("FPRDNOMBRE")));
    ponLinea(QStringLiteral("fSuperficieSol"), f.value(i, QStringLiteral("FPAGSUPPA")));
    // Null codes become empty texts, which are not in the list and so drop out like any unlisted
    // code.
    const auto [primera, segunda] = Submedidas(textoCampo(f.value(i, QStringLiteral("FPAGAMB1"))),
                                               textoCampo(f.value(i, QStringLiteral("FPAGAMB2"))));
    ponLinea(QStringLiteral("fSubmedida"), primera);
    ponLinea(QStringLiteral("fSubMedida2"), segunda);
    // The start years are written by hand.
    ponLinea(QStringLiteral("fAnoIni"), QString());
    ponLinea(QStringLiteral("fAnoIni2"), QString());
    return {};
}

// ---------------------------------------------------------------------------------------------------------------
// Blank record sheets

HojasCuaderno::HojasCuaderno(const QString& nombre, cClaseDatosADO& datos, const QString& texto,
                             std::vector<int> lineasHoja, int primeraHoja)
    : InformeCuaderno(nombre, datos, Disposicion::Lineas), lineasHoja_(std::move(lineasHoja)), primeraHoja_(primeraHoja)
{
    // The title goes in first because it raises the header, and ajustaLineas() at the end measures
    // the body that is left.
    tituloCabecera(QStringLiteral("lblTitulo"), texto);
    // Uses the member, since the parameter has been moved from. For the animal sheets the total is
    // 23 + 22 + 21 = 66 lines.
    total_ = std::accumulate(lineasHoja_.begin(), lineasHoja_.end(), 0);
    // The frame starts with height 0 and gets its real one from ajustaLineas(), which looks it up
    // by this name.
    detail.addShape(QStringLiteral("shpLinea"), kMargen, 0, ancho() - 2 * kMargen, 0).framed(10);
    ajustaLineas();
}

void HojasCuaderno::ajustaLineas()
{
    // The fullest sheet's lines share the body.
    const int masLineas = *std::max_element(lineasHoja_.begin(), lineasHoja_.end());
    // All sheets use one line height, so those with fewer lines end higher up. With a body of 9300
    // and 11 lines, (9300 - 300) / 11 is rounded down to 818; with 10 lines it would be 900 and is
    // capped at 850. Rounding down and the 300 held back keep the fullest sheet within the body.
    const double alto = std::min(850.0, std::floor((alturaCuerpo() - 300) / masLineas));
    detail[QStringLiteral("shpLinea")].height = alto;
    detail.height = alto;
}

void HojasCuaderno::inicio()
{
    InformeCuaderno::inicio();
    // Restarts the count so that a new run breaks its sheets at the same lines as the first.
    linea_ = 0;
}

Error HojasCuaderno::rellena()
{
    // A sheet ends after its own number of lines.
    int fin = 0;
    // linea_ is the number of lines already filled, and fin runs through the totals at which
    // sheets end. With 23, 22 and 21 these are 23, 45 and 66, so a new page starts before the 24th
    // and the 46th line. The test against total_ prevents a break at 66, which would add an empty
    // sheet.
    for (int n : lineasHoja_) {
        fin += n;
        if (linea_ == fin && linea_ < total_) newPage();
    }
    ++linea_;
    return {};
}

// ---------------------------------------------------------------------------------------------------------------

std::unique_ptr<InformeCuaderno> CreaPaginaCuaderno(const QString& nombre, cClaseDatosADO& datos)
{
    const QString instrucciones = QStringLiteral("Instrucciones para cumplimentar el cuaderno de explotación: ");
    // The suffix is cut before the prefix is checked, which does no harm: mid() past the end gives
    // an empty text, and n is only used after the check.
    const QString n = nombre.mid(QStringLiteral("rptAyuFeader").size());
    if (!nombre.startsWith(QStringLiteral("rptAyuFeader"))) return nullptr;
    // The suffix is compared as a whole, so "50" is not taken for "5". The caller owns the
    // returned page and must test for nullptr, the result for a name with another prefix or an
    // unlisted suffix.
    if (n == QLatin1String("1")) return std::make_unique<CuadernoPortada>(datos);
    if (n == QLatin1String("2")) return std::make_unique<CuadernoTitular>(datos);
    if (n == QLatin1String("3")) return std::make_unique<rptAyuFeader3>(datos);
    if (n == QLatin1String("4")) return std::make_unique<CuadernoAnimales>(datos);
    // The vector holds the lines of each sheet, here 50 lines on five sheets; adding an entry adds
    // a sheet. The largest entry sets the line height for all of them.
    if (n == QLatin1String("5"))
        return std::make_unique<HojasCuaderno>(nombre, datos,
                                               QStringLiteral("FICHA REGISTRO DE PRÁCTICAS AGROAMBIENTALES:"),
                                               std::vector<int>{11, 10, 10, 10, 9}, 1);
    if (n == QLatin1String("50"))
        return std::make_unique<HojasCuaderno>(
            nombre, datos, QStringLiteral("FICHA REGISTRO DE COMPRAS QUE SE REALIZAN EN LA EXPLOTACIÓN:"),
            std::vector<int>{10}, 0);
    if (n == QLatin1String("51"))
        return std::make_unique<HojasCuaderno>(
            nombre, datos, QStringLiteral("FICHA REGISTRO DE VENTAS QUE SE REALIZAN EN LA EXPLOTACIÓN:"),
            std::vector<int>{10}, 0);
    if (n == QLatin1String("52"))
        return std::make_unique<HojasCuaderno>(
            nombre, datos, QStringLiteral("FICHA DE REGISTRO DE OPERACIONES EN LAS EXPLOTACIONES APÍCOLAS"),
            std::vector<int>{9}, 0);
    if (n == QLatin1String("6")) return std::make_unique<CuadernoCroquis>(datos);
    if (n == QLatin1String("7"))
        return std::make_unique<CuadernoInstrucciones>(
            nombre, datos, instrucciones + QStringLiteral("apartados 1 y 2 y códigos de las submedidas."), false,
            false);
    if (n == QLatin1String("8"))
        return std::make_unique<CuadernoInstrucciones>(
            nombre, datos, instrucciones + QStringLiteral("apartados 3 a 5.2."), true, false);
    // The two flags ask for the second holder block and mark the closing sheet. Only this page
    // sets the latter, so it must move along if another page becomes the last.
    if (n == QLatin1String("9"))
        return std::make_unique<CuadernoInstrucciones>(
            nombre, datos, instrucciones + QStringLiteral("apartado 5.3, apartado 6 y nota final."), true, true);
    return nullptr;
}

}  // namespace Impresion
