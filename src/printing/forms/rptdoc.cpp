/*
 * Two reports print this form. rptDOC, the front, is a single page: its constructor lays out the
 * controls and rellena writes them from row 0 of the form's rows and from a second query for the
 * tobacco contracts. rptDOCRev, the reverse, works with blocks: its constructor builds the page
 * header, the footer and the layout of one group, and inicioBloques loads the groups into grupos_
 * and the sugar contracts into azucar_. The blocks are filled from grupos_ and
 * rellenaPieFormulario copies azucar_ into the footer, so inicioBloques has to run before both.
 * Values reach their controls by name.
 */
#include "printing/forms/rptdoc.h"

#include "printing/paginacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_texto.h"
#include "shell/text/product.h"
#include "shell/text/spanish_text.h"

namespace Impresion {

namespace {

// The captions hold accented letters as UTF-8, which QLatin1String would turn into two wrong
// characters each. QLatin1String is kept for plain ASCII such as the control names.
QString textoDoc(const char* t) { return QString::fromUtf8(t); }


// The captions of the head block as DOC prints them.
void rotulosCabeceraDoc(ReportSection& s)
{
    const struct {
        const char* control;
        const char* texto;
    } rotulos[] = {{"lblNumExp", "Nº EXPEDIENTE"},
                   {"lblSolNombre", "APELLIDOS Y NOMBRE O RAZÓN SOCIAL"},
                   {"lblSolCif", "DNI/NIF"}};
    // Changes the text of controls that already exist, so it must be called after the head block
    // has been laid out. A name that find does not know is passed over and keeps the form as it
    // was.
    for (const auto& r : rotulos)
        if (ReportControl* c = s.find(QLatin1String(r.control))) c->text = textoDoc(r.texto);
}

// A document mark of the front: control, column and the document's text (ours where the form's is not given).
struct DocumentoDoc {
    const char* control;
    const char* columna;
    const char* texto;
};
// Read by the constructor for the layout and by rellena for the marks. The order runs across the
// page, left then right, two to a row, and the constructor counts on an even number of entries to
// close the last row.
const DocumentoDoc kDocumentosDoc[] = {
    {"txtDecDocPla", "FDECDOCPLA", "Planos y/o croquis."},
    {"txtDecPComun", "FDECPCOMUN", "Certificado de pastos en común."},
    {"txtDecCTab", "FDECCTAB", "Copia del contrato de cultivo de tabaco."},
    {"txtDecCAzu", "FDECCAZU", "Copia del contrato de suministro de azúcar (2)."},
    {"txtDecDocAmbZMZD", "FDECDOCAMB",
     "Relación de documentos para las ayudas agroambientales y de zonas desfavorecidas."},
    {"txtDocNumSoc", "FDECDOCTER", "Documentos que acreditan el tipo de tercero y el número de socios."},
    {"txtDecDocAtp", "FDECDOCATP", "Documentos que acreditan la condición de agricultor profesional."},
    {"txtDocCOpfh", "FDECCEROPF",
     "Certificado de la organización de productores de frutas y hortalizas para frutos de cáscara."},
};

// The organic-certification bodies, one box each.
const DocumentoDoc kOrganismosDoc[] = {
    {"txtDECNELP", "FDECNELP", "NELP"},          {"txtDECSOHISC", "FDECSOHISC", "SOHISCERT"},
    {"txtDECAGROCO", "FDECAGROCO", "AGROCOLOR"}, {"txtDecLGAI", "FDECLGAI", "LGAI"},
    {"txtDECCERES", "FDECCERES", "CERES"},       {"txtDecECO", "FDECECOAGR", "ECOAGRO"},
};

// The holder types by name, as the applicant window lists them.
const char* const kTiposTerceroDoc[] = {
    "Ninguna",          "SOCIEDAD MERCANTIL", "COMUNIDAD DE BIENES",   "S.C.M. AGRARIA",
    "S.A.T Producción", "OTRAS SAT",          "COMUNIDAD HEREDITARIA", "S.C.M EXPLOT.COM.TIERRA Y TR",
    "SOCIEDAD LABORAL", "SOCIEDAD CIVIL",     "ENTIDAD LOCAL",         "FUNDACIÓN"};

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Front

QString rptDOC::FechaRegistro(const QVariant& fecha)
{
    // A date or date-time turns into ISO text, of which the first ten characters are the day:
    // "2008-03-14T00:00:00" is cut to "2008-03-14" and printed as "14/03/2008". A text that does
    // not start with an ISO date is returned whole, and a null gives an empty text.
    const QString texto = fecha.toString();
    const QDate d = QDate::fromString(texto.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : texto;
}

// A heading band with room for two wrapped lines. It returns the position for the next block, 530
// below y: 440 of band and 90 of gap.
double rptDOC::bandaDoble(ReportSection& s, const QString& nombre, double y, const QString& texto)
{
    constexpr double alto = 440;
    etiqueta(s, nombre, kMargen, y, ancho() - 2 * kMargen, alto, texto, 8, true)
        .aligned(Align::Left, VAlign::Middle)
        .wrapped()
        .filled(QColor(225, 225, 225))
        .framed(10)
        .padded(kHolgura);
    return y + alto + 90;
}

// y runs down the page, and each part starts where the one before it ended. Some helpers return
// the next y and some calls drop that result, where another control still has to go on the same
// row; there y is advanced by hand.
rptDOC::rptDOC(cClaseDatosADO& datos) : FormularioOficial(QStringLiteral("rptDOC"), datos, Disposicion::UnaPagina)
{
    title = QStringLiteral("DOC - Anverso");
    ReportSection& s = detail;
    const double w = ancho() - 2 * kMargen;
    double y = cabecera(s, 0, QStringLiteral("DOC"),
                        textoDoc("SOLICITUD ÚNICA %1\nINFORMACIÓN ADICIONAL\nDOC - Anverso").arg(Product::kCampana));
    // The registry's stamp beside the file number.
    y = filaControl(s, y);
    y = bloqueSolicitante(s, y);
    rotulosCabeceraDoc(s);
    // The registry's stamp box, right of the holder type.
    const double xSello = kMargen + 7600;
    // The stamp box shares its height with the holder type and the partners on its left, so y
    // stays put until all of them are placed and then moves by 700, the height of the box, plus
    // 90.
    etiqueta(s, QStringLiteral("lblRegistro"), xSello, y, ancho() - kMargen - xSello, 700,
             textoDoc("Registro de entrada de la Administración"), 7)
        .framed(10)
        .padded(kHolgura)
        .aligned(Align::Center, VAlign::Top);

    // Holder type and partners.
    etiqueta(s, QStringLiteral("lblTipSoc"), kMargen, y, 2300, kAlto, QStringLiteral("Indicar tipo de tercero(1)"), 8);
    campo(s, QStringLiteral("txtSolTipSoc"), kMargen + 2300, y, 600).formatted(QStringLiteral("##"));
    etiqueta(s, QStringLiteral("lblNumSoc"), kMargen + 3300, y, 2100, kAlto, textoDoc("Indicar núm. SOCIOS:"), 8);
    campo(s, QStringLiteral("txtSolNumSoc"), kMargen + 5400, y, 1200).formatted(QStringLiteral("######"));
    y += 700 + 90;

    y = banda(s, QStringLiteral("lblDocumentacion"), y, textoDoc("DOCUMENTACIÓN QUE ADJUNTA:"));
    const double mitad = w / 2;
    // Even indexes go left and odd ones right, and y moves down after the right one: index 3
    // stands on the right of the second row. Eight entries take four rows of 360. With an odd
    // number the next band would be drawn over the last row.
    for (size_t i = 0; i < std::size(kDocumentosDoc); ++i) {
        const DocumentoDoc& d = kDocumentosDoc[i];
        const double x = kMargen + (i % 2) * mitad;
        // A smaller letter, for two lines of a statement to fit the row.
        casillaTexto(s, QLatin1String(d.control), x, y, mitad - 100, textoDoc(d.texto), 330, 7);
        if (i % 2) y += 330 + 30;
    }
    y += 60;

    y = bandaDoble(s, QStringLiteral("lblOrganismo"), y,
                   textoDoc("INDICAR el organismo de control al que pertenecen los solicitantes de agricultura y "
                            "ganadería ecológicas, apicultura y prima de mantenimiento del castaño:"));
    const double tercio = w / 3;
    // Three to a row, with y moving after indexes 2 and 5: index 4 stands in the middle of the
    // second row. A number of entries that is not a multiple of three would put "OTROS" on top of
    // the unfinished row.
    for (size_t i = 0; i < std::size(kOrganismosDoc); ++i) {
        const DocumentoDoc& d = kOrganismosDoc[i];
        casillaTexto(s, QLatin1String(d.control), kMargen + (i % 3) * tercio, y, tercio - 100, textoDoc(d.texto));
        if (i % 3 == 2) y += kAlto + 60;
    }
    // The returned position is not used, because the free text goes on the same row, from the end
    // of this box to the right margin.
    casillaTexto(s, QStringLiteral("txtDECOtros"), kMargen, y, 1300, QStringLiteral("OTROS:"));
    campo(s, QStringLiteral("txtDECDesotr"), kMargen + 1300, y, w - 1300);
    y += kAlto + 120;

    // Nuts.
    y = banda(s, QStringLiteral("lblCascara"), y, textoDoc("A CUMPLIMENTAR POR EL PRODUCTOR DE FRUTOS DE CÁSCARA:"));
    // Draws a name and its CIF/NIF on one row and returns the position of the next. The captions
    // take their names from the fields, "lblDecOrgInt" for "txtDecOrgInt", so the names passed
    // must begin with a three-letter prefix. An empty nif leaves out the last single box, as in
    // the call below, and rellena then writes just parts 1 and 2.
    const auto persona = [&](const QString& nombre, const QString& cif, const QString& dni, const QString& nif,
                             double yp) {
        rotulo(s, QStringLiteral("lbl") + nombre.mid(3), kMargen, yp, 7300, textoDoc("RAZÓN SOCIAL"));
        campo(s, nombre, kMargen, yp + kRotulo, 7300);
        const double x = kMargen + 7600;
        rotulo(s, QStringLiteral("lbl") + dni.mid(3), x, yp, 1500, QStringLiteral("DNI/NIF"));
        cajas(s, cif, x, yp + kRotulo, 1, 0);
        cajas(s, dni, x + kCaja + 40, yp + kRotulo, 8, 4);
        if (!nif.isEmpty()) cajas(s, nif, x + 9 * kCaja + 80, yp + kRotulo, 1, 0);
        return yp + kFila;
    };
    y = persona(QStringLiteral("txtDecOrgInt"), QStringLiteral("txtDecCifOrg"), QStringLiteral("txtDecDniOrg"), {}, y);
    y = casillaTexto(s, QStringLiteral("txtDecIntPar"), kMargen, y, w,
                     textoDoc("Autoriza el intercambio de los datos de sus parcelas de frutos de cáscara con la "
                              "organización de productores indicada."));
    y = enunciado(s, QStringLiteral("lblFomento"), y,
                  textoDoc("Solo para los solicitantes del Programa Nacional para el Fomento del Beneficio "
                           "Agroambiental:"),
                  kAlto, 8, true);
    y = casillaTexto(s, QStringLiteral("txtFDE1DOCPOD"), kMargen, y, w,
                     textoDoc("Documenta la cesión de los restos de poda como biomasa."));
    rotulo(s, QStringLiteral("lblFDE1NOMCES"), kMargen, y, 7300, textoDoc("RAZÓN SOCIAL DE LA EMPRESA CESIONARIA"));
    campo(s, QStringLiteral("txtFDE1NOMCES"), kMargen, y + kRotulo, 7300);
    rotulo(s, QStringLiteral("lblFDE1CIFCES"), kMargen + 7600, y, 1500, QStringLiteral("DNI/NIF"));
    cajas(s, QStringLiteral("txtFDE1CIFCES_L"), kMargen + 7600, y + kRotulo, 1, 0);
    cajas(s, QStringLiteral("txtFDE1CIFCES_N"), kMargen + 7600 + kCaja + 40, y + kRotulo, 8, 4);
    y += kFila;
    y = casillaTexto(s, QStringLiteral("txtFDE1DECAPR"), kMargen, y, w,
                     textoDoc("Declara el aprovechamiento propio o la retirada de los restos de poda.")) +
        30;

    // Tobacco.
    y = bandaDoble(s, QStringLiteral("lblTabaco"), y,
                   textoDoc("A CUMPLIMENTAR POR EL PRODUCTOR DE TABACO QUE SE ACOJA AL PROGRAMA NACIONAL PARA EL "
                            "FOMENTO DE LA CALIDAD DEL TABACO:"));
    casillaTexto(s, QStringLiteral("txtDECEntTab1"), kMargen, y, w,
                 textoDoc("1. Contrato colectivo. Agrupación de productores de tabaco reconocida a la que "
                          "pertenece:"));
    y += kAlto + 60;
    rotulo(s, QStringLiteral("lblDECRazTab"), kMargen, y, 5900, textoDoc("RAZÓN SOCIAL"));
    campo(s, QStringLiteral("txtDECRazTab"), kMargen, y + kRotulo, 5900);
    rotulo(s, QStringLiteral("lblDECApaTab"), kMargen + 6100, y, 1200, textoDoc("CÓDIGO"));
    campo(s, QStringLiteral("txtDECApaTab"), kMargen + 6100, y + kRotulo, 1200)
        .formatted(QStringLiteral("##"))
        .aligned(Align::Center, VAlign::Middle);
    rotulo(s, QStringLiteral("lbldecdniapa"), kMargen + 7600, y, 1500, QStringLiteral("DNI/NIF"));
    cajas(s, QStringLiteral("txtdeccifapa"), kMargen + 7600, y + kRotulo, 1, 0);
    cajas(s, QStringLiteral("txtdecdniapa"), kMargen + 7600 + kCaja + 40, y + kRotulo, 8, 4);
    cajas(s, QStringLiteral("txtdecnifapa"), kMargen + 7600 + 9 * kCaja + 80, y + kRotulo, 1, 0);
    y += kFila;
    // These widths add up to 10000 and follow a first column of 1100 for the contract's number, so
    // the table is 11100 wide; a wider column takes its room from the others or from the margin.
    // Each name is the stem of the controls below: the second contract's kilos go into
    // "txtCTRKILOS2".
    const struct {
        const char* control;
        const char* titulo;
        double ancho;
    } columnasTabaco[] = {{"txtCMANOMBRE", "CCAA (3)", 2600},
                          {"txtCTRFECREG", "Fecha registro", 1500},
                          {"txtCTRNUMREG", "Nº registro", 1700},
                          {"txtVARNOMBRE", "Variedad", 2700},
                          {"txtCTRKILOS", "Kg (4)", 1500}};
    const double altoTabaco = 250;
    etiqueta(s, QStringLiteral("lblContrato"), kMargen, y, 1100, altoTabaco, QStringLiteral("CONTRATO"), 7, true)
        .framed(10)
        .aligned(Align::Center, VAlign::Middle);
    double x = kMargen + 1100;
    for (const auto& c : columnasTabaco) {
        etiqueta(s, QStringLiteral("lbl") + QLatin1String(c.control).mid(3), x, y, c.ancho, altoTabaco,
                 textoDoc(c.titulo), 7, true)
            .framed(10)
            .aligned(Align::Center, VAlign::Middle);
        x += c.ancho;
    }
    y += altoTabaco;
    // Counts from 1 because the number is printed and also ends the control names; rellena adds 1
    // to its row index to reach the same controls.
    for (int i = 1; i <= kContratosTabaco; ++i) {
        etiqueta(s, QStringLiteral("lblContrato%1").arg(i), kMargen, y, 1100, altoTabaco, QString::number(i), 8)
            .framed(10)
            .aligned(Align::Center, VAlign::Middle);
        x = kMargen + 1100;
        for (const auto& c : columnasTabaco) {
            // The frame is a shape of its own and the field lies inside it, 40 in from each side,
            // so that the text keeps clear of the lines: a column of 1500 holds a field of 1420.
            s.addShape(QLatin1String(c.control) + QString::number(i) + QStringLiteral("_caja"), x, y, c.ancho,
                       altoTabaco)
                .framed(8);
            s.addField(QLatin1String(c.control) + QString::number(i), x + 40, y, c.ancho - 80, altoTabaco)
                .font(QStringLiteral("Arial"), 8)
                .aligned(Align::Center, VAlign::Middle);
            x += c.ancho;
        }
        y += altoTabaco;
    }
    y += 60;
    y = casillaTexto(s, QStringLiteral("txtDECEntTab2"), kMargen, y, w, QStringLiteral("2. Contrato individual."));

    // Pulses.
    y = banda(s, QStringLiteral("lblLegumbres"), y,
              textoDoc("A CUMPLIMENTAR POR EL PRODUCTOR QUE SE ACOJA AL PROGRAMA NACIONAL PARA LA CALIDAD DE LAS "
                       "LEGUMBRES"));
    rotulo(s, QStringLiteral("lblTipoLeg"), kMargen, y, 1000, QStringLiteral("TIPO (5)"));
    campo(s, QStringLiteral("txtTipoLeg"), kMargen, y + kRotulo, 800)
        .formatted(QStringLiteral("##"))
        .aligned(Align::Center, VAlign::Middle);
    rotulo(s, QStringLiteral("lblEmpLeg"), kMargen + 1100, y, 6200, textoDoc("RAZÓN SOCIAL"));
    campo(s, QStringLiteral("txtEmpLeg"), kMargen + 1100, y + kRotulo, 6200);
    rotulo(s, QStringLiteral("lblDecDniLeg"), kMargen + 7600, y, 1500, QStringLiteral("DNI/NIF"));
    cajas(s, QStringLiteral("txtDecCifLeg"), kMargen + 7600, y + kRotulo, 1, 0);
    cajas(s, QStringLiteral("txtDecDniLeg"), kMargen + 7600 + kCaja + 40, y + kRotulo, 8, 4);
    y += kFila;

    // Foot: date with the page number right of it, and the numbered notes.
    numeroImpreso(s, ancho() - kMargen - 1750, y);
    y = lineaFecha(s, y);
    QStringList tipos;
    // The position in the list is the number the applicant's type is looked up by: the note reads
    // "0 Ninguna; 1 SOCIEDAD MERCANTIL" and so on to "11 FUNDACIÓN", and the type field above
    // refers to it with (1). An entry put in the middle would change the meaning of the numbers
    // after it.
    for (size_t i = 0; i < std::size(kTiposTerceroDoc); ++i)
        tipos << QString::number(i) + QLatin1Char(' ') + textoDoc(kTiposTerceroDoc[i]);
    const QString notas[] = {
        QStringLiteral("(1) ") + tipos.join(QStringLiteral("; ")) + QLatin1Char('.'),
        textoDoc("(2) Solo cuando la parcela está en una comunidad autónoma distinta de la de esta región."),
        textoDoc("(3) Comunidad autónoma donde se presentó el contrato de tabaco."),
        textoDoc("(4) Cantidades máximas del contrato."),
        textoDoc("(5) 1 Agricultura ecológica; 2 Denominaciones Origen Protegidas (DOP); 3 Indicaciones "
                 "Geográficas Protegidas; 4 Otros."),
    };
    int n = 0;
    for (const QString& nota : notas) {
        // n is still the index here and grows in the next statement, so the names run from
        // lblNota1. The first note, the long list of types, gets 300 to wrap in; the others get
        // 170.
        const double alto = n == 0 ? 300 : 170;
        etiqueta(s, QStringLiteral("lblNota%1").arg(++n), kMargen, y, w, alto, nota, 6).wrapped();
        y += alto;
    }
}

Error rptDOC::rellena()
{
    const ReportRows& f = filas();
    const auto v = [&f](const char* columna) { return f.value(0, QLatin1String(columna)); };
    const auto texto = [&v](const char* columna) { return v(columna).toString(); };
    pon(QStringLiteral("txtSolTipSoc"), v("FSOLTIPSOC"));
    pon(QStringLiteral("txtSolNumSoc"), v("FSOLNUMSOC"));
    for (const DocumentoDoc& d : kDocumentosDoc) pon(QLatin1String(d.control), marca(v(d.columna)));
    for (const DocumentoDoc& d : kOrganismosDoc) pon(QLatin1String(d.control), marca(v(d.columna)));
    pon(QStringLiteral("txtDECOtros"), marca(v("FDECOTROS")));
    pon(QStringLiteral("txtDECDesotr"), v("FDECDESOTR"));
    pon(QStringLiteral("txtDecOrgInt"), v("FDE1NOMOPC"));
    pon(QStringLiteral("txtDecCifOrg"), Funciones::ParteCifNif(texto("FDE1CIFOPC"), 1, true, 0));
    pon(QStringLiteral("txtDecDniOrg"), Funciones::ParteCifNif(texto("FDE1CIFOPC"), 2, true, 0));
    pon(QStringLiteral("txtDecIntPar"), marca(v("FDE1AUTOP")));
    pon(QStringLiteral("txtFDE1DOCPOD"), marca(v("FDE1DOCPOD")));
    pon(QStringLiteral("txtFDE1NOMCES"), v("FDE1NOMCES"));
    const QString cesionario = texto("FDE1CIFCES");
    // The test trims first, so a column holding just blanks counts as empty, and then neither of
    // the two controls is written.
    if (!cesionario.trimmed().isEmpty()) {
        pon(QStringLiteral("txtFDE1CIFCES_L"), Funciones::ParteCifNif(cesionario, 1, true, 0));
        pon(QStringLiteral("txtFDE1CIFCES_N"), Funciones::ParteCifNif(cesionario, 2, true, 0));
    }
    pon(QStringLiteral("txtFDE1DECAPR"), marca(v("FDE1DECAPR")));
    pon(QStringLiteral("txtTipoLeg"), v("FDE1LEGTIP"));
    pon(QStringLiteral("txtEmpLeg"), v("FDE1LEGRAZ"));
    pon(QStringLiteral("txtDecCifLeg"), Funciones::ParteCifNif(texto("FDE1LEGNIF"), 1, true, 0));
    pon(QStringLiteral("txtDecDniLeg"), Funciones::ParteCifNif(texto("FDE1LEGNIF"), 2, true, 0));
    // One column decides two boxes that exclude each other: "1" marks the collective contract, "2"
    // the individual one, and anything else, null included, neither. Both are written each time,
    // so that a changed value leaves no old mark behind.
    const QString entidad = texto("FDE1ENTTAB").trimmed();
    pon(QStringLiteral("txtDECEntTab1"), entidad == QLatin1String("1") ? QStringLiteral("X") : QString());
    pon(QStringLiteral("txtDECEntTab2"), entidad == QLatin1String("2") ? QStringLiteral("X") : QString());
    pon(QStringLiteral("txtDECApaTab"), v("FDE1APATAB"));
    pon(QStringLiteral("txtDECRazTab"), v("FDE1RAZTAB"));
    const QString apa = texto("FDE1CIFAPA");
    pon(QStringLiteral("txtdeccifapa"), Funciones::ParteCifNif(apa, 1, true, 0));
    pon(QStringLiteral("txtdecdniapa"), Funciones::ParteCifNif(apa, 2, true, 0));
    pon(QStringLiteral("txtdecnifapa"), Funciones::ParteCifNif(apa, 3, true, 0));

    // The contracts are rows of their own and not columns of the application, which is why they
    // need a query apart from filas().
    const ReportRows contratos =
        ReportRows::fromNamedQuery(datos(), QStringLiteral("[Mantenimiento de contratos tabaco]"));
    // Prints the contracts in the order of the query and stops at the rows the page has; any
    // further ones are left out. With fewer, the remaining rows are not written: a single contract
    // fills the controls ending in 1. With none the loop does not run.
    for (int i = 0; i < std::min(contratos.size(), kContratosTabaco); ++i) {
        const QString n = QString::number(i + 1);
        pon(QStringLiteral("txtCMANOMBRE") + n, contratos.value(i, QStringLiteral("FCMANOMBRE")));
        pon(QStringLiteral("txtCTRFECREG") + n, FechaRegistro(contratos.value(i, QStringLiteral("FCTRFECREG"))));
        pon(QStringLiteral("txtCTRNUMREG") + n, contratos.value(i, QStringLiteral("FCTRNUMREG")));
        pon(QStringLiteral("txtVARNOMBRE") + n, contratos.value(i, QStringLiteral("FVARNOMBRE")));
        pon(QStringLiteral("txtCTRKILOS") + n, contratos.value(i, QStringLiteral("FCTRKILOS")));
    }
    // The front is the form's first page.
    pon(QStringLiteral("txtNumImp"), QStringLiteral("1"));
    pon(QStringLiteral("txtTotImp"), SpanishText::formatValue(LetPaginas[campoPaginas()], QStringLiteral("##")));
    return {};
}

// ---------------------------------------------------------------------------------------------------------------
// Reverse

rptDOCRev::rptDOCRev(cClaseDatosADO& datos) : FormularioBloques(QStringLiteral("rptDOCRev"), datos)
{
    title = QStringLiteral("DOC - Reverso");
    const double w = ancho() - 2 * kMargen;
    // The group box's columns: the group's name, its CIF and the four crops.
    constexpr double xNif = 5100;
    // The NIF column takes ten boxes and 200 of gap, and the crops share equally what is left up
    // to the right margin. The headings in the page header and the boxes in each block use these
    // same figures, which keeps them in line.
    constexpr double xCultivos = xNif + 10 * kCaja + 200;
    const char* const cultivos[] = {"ARROZ", "OLIVAR", "ALFALFA", "REMOLACHA"};
    const char* const camposCultivo[] = {"txtArroz", "txtOlivar", "txtAlfalfa", "txtRemolacha"};
    const double anchoCultivo = (ancho() - kMargen - xCultivos) / 4;

    ReportSection& h = pageHeader;
    double y = cabecera(h, 0, QStringLiteral("DOC"),
                        textoDoc("SOLICITUD ÚNICA %1\nINFORMACIÓN ADICIONAL\nDOC - Reverso").arg(Product::kCampana));
    y = filaControl(h, y);
    y = bloqueSolicitante(h, y);
    rotulosCabeceraDoc(h);
    y = banda(h, QStringLiteral("lblIntegrada"), y,
              textoDoc("A CUMPLIMENTAR POR EL PRODUCTOR EN PRODUCCIÓN INTEGRADA:"));
    etiqueta(h, QStringLiteral("lblPertenece"), kMargen, y, w, kAlto,
             textoDoc("Pertenece a la agrupación de producción integrada:"), 8);
    y += kAlto + 40;
    etiqueta(h, QStringLiteral("lblDAPRAZSOC"), kMargen, y, xNif - kMargen - 100, 260, textoDoc("RAZÓN SOCIAL"), 7,
             true)
        .framed(10)
        .aligned(Align::Center, VAlign::Middle);
    etiqueta(h, QStringLiteral("lblDapNif"), xNif, y, 10 * kCaja + 80, 260, QStringLiteral("NIF"), 7, true)
        .framed(10)
        .aligned(Align::Center, VAlign::Middle);
    for (int i = 0; i < 4; ++i)
        etiqueta(h, QStringLiteral("lbl") + QLatin1String(camposCultivo[i]).mid(3), xCultivos + i * anchoCultivo, y,
                 anchoCultivo, 260, QLatin1String(cultivos[i]), 6, true)
            .framed(10)
            .aligned(Align::Center, VAlign::Middle);
    // Set last, when y is known: the headings' 260 and 60 of gap, so that the blocks below do not
    // run into them.
    h.height = y + 260 + 60;

    ReportSection& f = pageFooter;
    y = 150;
    y = banda(f, QStringLiteral("lblAzucar"), y,
              textoDoc("A CUMPLIMENTAR POR EL PRODUCTOR DE REMOLACHA AZUCARERA O CAÑA DE AZÚCAR:"));
    // Draws one sugar company: an optional row number in the first 500, then half the remaining
    // width for the name and a quarter each for factory and contract. sufijo ends the control
    // names, "txtCtaFacInd1", and inicioBloques builds its keys with the same endings, so both
    // must change together. It returns the position of the next row.
    const auto empresa = [&](const QString& sufijo, const QString& fila, double yf, double x0) {
        etiqueta(f, QStringLiteral("lblFila") + sufijo, x0, yf + kRotulo, 500, kAlto, fila, 8);
        const double x = x0 + 500;
        const double wr = ancho() - kMargen - x;
        rotulo(f, QStringLiteral("lblRazSoc") + sufijo, x, yf, wr * 0.5, textoDoc("RAZÓN SOCIAL"));
        campo(f, QStringLiteral("txtCtaRazSoc") + sufijo, x, yf + kRotulo, wr * 0.5 - 100);
        rotulo(f, QStringLiteral("lblFac") + sufijo, x + wr * 0.5, yf, wr * 0.25, textoDoc("FACTORÍA"));
        campo(f, QStringLiteral("txtCtaFac") + sufijo, x + wr * 0.5, yf + kRotulo, wr * 0.25 - 100);
        rotulo(f, QStringLiteral("lblNumCtr") + sufijo, x + wr * 0.75, yf, wr * 0.25, textoDoc("Nº DE CONTRATO"));
        campo(f, QStringLiteral("txtCtaNumCtr") + sufijo, x + wr * 0.75, yf + kRotulo, wr * 0.25);
        return yf + kFila;
    };
    y = casillaTexto(f, QStringLiteral("txtCtaCtrInd"), kMargen, y, w, QStringLiteral("1. Contrato individual:"));
    for (int i = 1; i <= kContratosAzucar; ++i)
        y = empresa(QStringLiteral("Ind%1").arg(i), QStringLiteral("1.%1").arg(i), y, kMargen);
    y = casillaTexto(f, QStringLiteral("txtCtaCtrCol"), kMargen, y, w, QStringLiteral("2. Contrato colectivo:"));
    // A collective contract takes two rows: the first with its number, name and CIF/NIF, the
    // second with the company, moved up by 100 to sit closer to it. The company row gets an empty
    // number because "2.1" already stands on the row above.
    for (int i = 1; i <= kContratosAzucar; ++i) {
        const QString n = QString::number(i);
        etiqueta(f, QStringLiteral("lblFilaPRA") + n, kMargen, y + kRotulo, 500, kAlto, QStringLiteral("2.") + n, 8);
        rotulo(f, QStringLiteral("lblCtaRazPRA") + n, kMargen + 500, y, 6500, textoDoc("RAZÓN SOCIAL"));
        campo(f, QStringLiteral("txtCtaRazPRA") + n, kMargen + 500, y + kRotulo, 6500);
        rotulo(f, QStringLiteral("lblCtaCIFPRA") + n, kMargen + 7600, y, 1500, QStringLiteral("DNI/NIF"));
        cajas(f, QStringLiteral("txtCtaCIFPRACIF") + n, kMargen + 7600, y + kRotulo, 1, 0);
        cajas(f, QStringLiteral("txtCtaCIFPRADNI") + n, kMargen + 7600 + kCaja + 40, y + kRotulo, 8, 4);
        y = empresa(QStringLiteral("Col") + n, QString(), y + kFila - 100, kMargen);
    }
    y = lineaFecha(f, y + 100);
    numeroImpreso(f, ancho() - kMargen - 1750, y);
    f.height = y + kAlto + 60;

    // Describes the repeated block: its layout, how a row fills it and how many go on a sheet.
    // lista points to the member grupos_, which is still empty here; inicioBloques gives it its
    // rows later.
    TipoBloque grupo;
    grupo.control = QStringLiteral("subDOCAPI");
    grupo.informe = QStringLiteral("rptDocAPI");
    grupo.porHoja = kGruposDOCHoja;
    grupo.lista = &grupos_;
    // The function is stored in grupo, so it takes the measures and the array of names by copy;
    // references to these locals would be left dangling once the constructor has returned. The
    // names themselves are string literals, which last as long as the program.
    grupo.disposicion = [this, xNif, xCultivos, anchoCultivo, camposCultivo](BloqueFormulario& b) {
        ReportSection& d = b.detail;
        // The frame runs from 20 to kAlto + 140 and the fields from 80 to kAlto + 80, which leaves
        // 60 above and below them. The section's height of kAlto + 200 then adds 60 between this
        // frame and the end of the block.
        d.addShape(QStringLiteral("shpGrupo"), kMargen, 20, ancho() - 2 * kMargen, kAlto + 120).framed(10);
        campo(d, QStringLiteral("txtDAPRAZSOC"), kMargen + 60, 80, xNif - kMargen - 220);
        cajas(d, QStringLiteral("txtDapcif"), xNif, 80, 1, 0);
        cajas(d, QStringLiteral("txtdapdni"), xNif + kCaja + 40, 80, 8, 4);
        for (int i = 0; i < 4; ++i)
            casilla(d, QLatin1String(camposCultivo[i]), xCultivos + i * anchoCultivo + (anchoCultivo - kAlto) / 2, 90);
        d.height = kAlto + 200;
    };
    grupo.relleno = [](BloqueFormulario& b, const ReportRow& r) {
        // A block without a valid row keeps its frame and empty boxes, as nothing is written into
        // it.
        if (!r.isValid()) return;
        b.pon(QStringLiteral("txtDAPRAZSOC"), r[QStringLiteral("Razon")]);
        const QString cif = r[QStringLiteral("CIFAPI")].toString();
        b.pon(QStringLiteral("txtDapcif"), Funciones::ParteCifNif(cif, 1, true, 0));
        b.pon(QStringLiteral("txtdapdni"), Funciones::ParteCifNif(cif, 2, true, 0));
        b.pon(QStringLiteral("txtArroz"), marca(r[QStringLiteral("ARROZ")]));
        b.pon(QStringLiteral("txtOlivar"), marca(r[QStringLiteral("OLIVAR")]));
        b.pon(QStringLiteral("txtAlfalfa"), marca(r[QStringLiteral("ALFALFA")]));
        b.pon(QStringLiteral("txtRemolacha"), marca(r[QStringLiteral("REMOLACHA")]));
    };
    anadeTipo(grupo);
}

// Loads what the blocks and the footer will print. Both stores are replaced on each call, so a
// second run does not add to the first.
void rptDOCRev::inicioBloques()
{
    Error e;
    // A failure arrives in e and not as a return value. In that case the list below keeps its
    // columns but gets no rows, and the sugar contracts are still read.
    const RowList dap = datos().EjecutaQuery(QStringLiteral("[Consulta linea DAP]"), e);
    // The values appended below go in by position, so they must stay in the order of these nine
    // names; the block's filling then reads them by name, "CIFAPI" and "Razon" among them.
    ReportRows grupos({QStringLiteral("CIF/NIF"), QStringLiteral("Solicitud"), QStringLiteral("CIFAPI"),
                       QStringLiteral("Razon"), QStringLiteral("ALGODON"), QStringLiteral("ARROZ"),
                       QStringLiteral("OLIVAR"), QStringLiteral("ALFALFA"), QStringLiteral("REMOLACHA")},
                      {});
    if (!e)
        for (const GrupoAPI& g : PrepararRegistroAPI(dap))
            grupos.append(
                {g.cifNif, g.solicitud, g.cif, g.razon, g.algodon, g.arroz, g.olivar, g.alfalfa, g.remolacha});
    grupos_.filas = std::move(grupos);

    // The sugar contracts, by type then order number: the first two of each type.
    azucar_.clear();
    const ReportRows cta = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Consulta Linea CTA]"));
    int individuales = 0, colectivos = 0;
    for (int i = 0; i < cta.size(); ++i) {
        const QString tipo = cta.value(i, QStringLiteral("FCTATIPCONT")).toString().trimmed();
        // Stores the three company values under the names of their footer controls, so that the
        // footer needs no more than a copy. It works on the row i of the current turn and is
        // shared by both types of contract.
        const auto empresa = [&](const QString& sufijo) {
            azucar_.insert(QStringLiteral("txtCtaRazSoc") + sufijo,
                           cta.value(i, QStringLiteral("FCTARAZAZU")).toString());
            azucar_.insert(QStringLiteral("txtCtaFac") + sufijo, cta.value(i, QStringLiteral("FCTAFACAZU")).toString());
            azucar_.insert(QStringLiteral("txtCtaNumCtr") + sufijo,
                           cta.value(i, QStringLiteral("FCTACONTAZU")).toString());
        };
        // Each type has its own counter, so one cannot use up the rows of the other, and a type
        // other than "1" or "2" is passed over. With two rows each, contracts of types 1, 1, 1, 2
        // give Ind1, Ind2, nothing for the third, and Col1.
        if (tipo == QLatin1String("1") && individuales < kContratosAzucar) {
            azucar_.insert(QStringLiteral("txtCtaCtrInd"), QStringLiteral("X"));
            empresa(QStringLiteral("Ind%1").arg(++individuales));
        } else if (tipo == QLatin1String("2") && colectivos < kContratosAzucar) {
            azucar_.insert(QStringLiteral("txtCtaCtrCol"), QStringLiteral("X"));
            const QString n = QString::number(++colectivos);
            azucar_.insert(QStringLiteral("txtCtaRazPRA") + n, cta.value(i, QStringLiteral("FCTARAZPRA")).toString());
            const QString cif = cta.value(i, QStringLiteral("FCTACIFPRA")).toString();
            azucar_.insert(QStringLiteral("txtCtaCIFPRACIF") + n, Funciones::ParteCifNif(cif, 1, true, 0));
            azucar_.insert(QStringLiteral("txtCtaCIFPRADNI") + n, Funciones::ParteCifNif(cif, 2, true, 0));
            empresa(QStringLiteral("Col") + n);
        }
    }
}

// Each key of azucar_ is the name of a footer control, so the values are copied without a query.
// Controls of contracts that do not exist have no key and are not written here.
void rptDOCRev::rellenaPieFormulario()
{
    for (auto it = azucar_.cbegin(); it != azucar_.cend(); ++it) pon(it.key(), it.value());
}

}  // namespace Impresion
