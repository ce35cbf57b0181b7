/*
 * Lays out and fills the front page of the general data. The constructor places the controls once,
 * section by section, in the detail section; inicio and rellena later write values into them from
 * row 0 of the form's rows. The two halves meet through the control names alone, so a name changed
 * in the layout must change in the filling too. The table of Ayudas() drives both: the constructor
 * draws a box and a caption for each entry, and rellena marks the box from the entry's column.
 * LetBorrador decides which version is printed and whether the barcode shows.
 */
#include "printing/forms/rptdg.h"

#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_texto.h"
#include "shell/text/product.h"
#include "shell/text/spanish_text.h"

namespace Impresion {

namespace {

constexpr double kFilaAyuda = 220;
// XXXX holds the place of the campaign: the constructor lays the title out with it and rellena
// puts Product::kCampana there, so both must go on using this constant.
const QString kTituloDG = QStringLiteral("SOLICITUD ÚNICA XXXX\nDATOS GENERALES");

// "Apellido1 Apellido2 Nombre", each right-trimmed, joined by blanks, the whole trimmed.
QString nombreCompuesto(const ReportRows& f, const char* ap1, const char* ap2, const char* nombre)
{
    const auto parte = [&](const char* c) {
        QString v = f.value(0, QLatin1String(c)).toString();
        while (!v.isEmpty() && v.back().isSpace()) v.chop(1);
        return v;
    };
    // The joining blanks are there even when a part is empty: "A", "" and "B" give "A  B" with two
    // blanks. The outer trim removes them at the ends, so a lone last part prints without leading
    // blanks and three empty parts give an empty text.
    return (parte(ap1) + QLatin1Char(' ') + parte(ap2) + QLatin1Char(' ') + parte(nombre)).trimmed();
}

}  // namespace

// The order is that of the page, down the left column and then down the right. A new entry needs
// no other code here for its box, caption and mark, but its control must begin with a three-letter
// prefix, which the constructor cuts off to name the caption, its column must come with the form's
// query, and its text is read as UTF-8.
const std::vector<rptDG::Ayuda>& rptDG::Ayudas()
{
    static const std::vector<Ayuda> ayudas = {
        {"txtDecAdmPagUni", "fDecAdmRPU", "Admisión al régimen de pago único"},
        {"txtDECPUnico", "fDecPUnico", "Pago del régimen de pago único"},
        {"txtDecFruCas", "fDecFruCas", "Ayuda nacional a los frutos de cáscara"},
        {"txtDecAlgodo", "fDecAlgodo", "Ayuda específica al algodón"},
        {"txtDECPagAlg", "fDecPagAlg", "Programa nacional de calidad del algodón"},
        {"txtDECRemAzu", "FDECREMAZU", "Productores de remolacha azucarera"},
        {"txtDecPagAzu", "fDecPagAzu", "Programa nacional de calidad de la remolacha azucarera"},
        {"txtDECROTSEC", "FDECROTSEC", "Programa nacional de rotación de cultivos en secano"},
        {"txtDECCALLEG", "FDECCALLEG", "Programa nacional de calidad de las legumbres"},
        {"txtDECCALTAB", "FDECCALTAB", "Programa nacional de calidad del tabaco"},
        {"txtDECSECCAS", "FDECSECCAS", "Programa nacional agroambiental de los frutos de cáscara"},
        {"txtDECprivno", "fDecPriVNo", "Prima por vaca nodriza"},
        {"txtDECforraj", "fDecForraj", "Superficies forrajeras para el factor de densidad"},
        {"txtDECPagExp", "fDecPagExp", "Ayuda a los ganaderos que mantienen vacas nodrizas"},
        {"txtDecPagCar", "fDecPagCar", "Calidad de la carne de vacuno"},
        {"txtDECOVPCAL", "FDECOVPCAL", "Calidad de la producción de ovino y caprino"},
        {"txtDECOVPVUL", "FDECOVPVUL", "Ganaderos de ovino en situación de desventaja"},
        {"txtDECCAPVUL", "FDECCAPVUL", "Ganaderos de caprino en situación de desventaja"},
        {"txtDECLACVUL", "FDECLACVUL", "Productores de leche en situación de desventaja"},
        {"txtDECLACCAL", "FDECLACCAL", "Calidad de la leche"},
        {"txtDECSolIC1", "fDecSolIC", "Indemnización compensatoria: zonas de montaña"},
        {"txtDECSolIC2", "fDecSolIC2", "Indemnización compensatoria: otras zonas"},
        {"txtDECSolMF", "fDecSolMF", "Medida F: retirada de la producción junto a un espacio protegido"},
        {"txtDecSubMed1Api", "fDecSolS1A", "Submedida 1: apicultura"},
        {"txtDecSubMed1PriAdi", "fDecSolS1B", "Submedida 1: prima adicional"},
        {"txtDecSubMed2Raz", "fDecSolSM2", "Submedida 2: razas en peligro de extinción"},
        {"txtDecSubMed3AEco", "fDecSolSM3", "Submedida 3: agricultura ecológica"},
        {"txtDecSubMed4GEco", "fDecSolSM4", "Submedida 4: ganadería ecológica"},
        {"txtDecSubMed5Arr", "FDECSOLSM5", "Submedida 5: producción integrada de arroz"},
        {"txtDecSubMed7Oli", "FDECSOLSM7", "Submedida 7: producción integrada de olivar"},
        {"txtDecSubMed9Cas", "FDECSOLS9A", "Submedida 9: castaño"},
        {"txtDecSubMed9Adi", "FDECSOLS9B", "Submedida 9: prima adicional"},
        {"txtDECSOLS12", "FDECSOLS12", "Submedida 12: agricultura de conservación en pendientes"},
        {"txtDecSubMed13", "FDECSOLS13", "Submedida 13: producción integrada de alfalfa"},
        {"txtDecSubMed14", "FDECSOLS14", "Submedida 14: agricultura de conservación en viñedo"},
        {"txtDecSubMed14Adi", "FDECSOLP14", "Submedida 14: prima adicional"},
        {"txtDecSubMed16", "FDECSOLS16", "Submedida 16: producción integrada de remolacha de otoño"},
        {"txtDECSubrog", "FDECSUBROG", "Subrogación de compromisos agroambientales"},
        {"txtDecFor2080", "FDECFOR1", "Pagos de forestación, primer régimen"},
        {"txtDecFor1257", "FDECFOR2", "Pagos de forestación, segundo régimen"},
        {"txtDecFor1698", "FDECFOR3", "Pagos de forestación, tercer régimen"},
        {"txtDecSubFor", "FDECSUBFOR", "Subrogación de compromisos de forestación"},
    };
    return ayudas;
}

QString rptDG::TextoVersion(const QString& numero)
{
    const QString n = numero.trimmed();
    // Below four characters the third and the last would be the same one or missing, "152" giving
    // "15.2.2", so a short value is returned trimmed but otherwise as stored, and an empty one
    // stays empty.
    if (n.size() < 4) return n;
    return n.left(2) + QLatin1Char('.') + n.mid(2, 1) + QLatin1Char('.') + n.right(1);
}

// Replaces the first character and keeps the rest: "123456" filed individually gives "423456",
// otherwise it stays as it is. An empty code filed individually gives "4" alone.
QString rptDG::EntidadReceptora(const QString& codigo, bool individual)
{
    return individual ? QStringLiteral("4") + codigo.mid(1) : codigo;
}

// x and y are copies, so the caller's position does not move and the caller must leave the room
// itself: two pairs, 950 apart. rellena marks the boxes by these names; the captions carry "Txt"
// in between to keep their names apart.
void rptDG::sexo(ReportSection& s, const QString& prefijo, double x, double y)
{
    rotulo(s, prefijo + QStringLiteral("Sexo"), x, y, 1500, QStringLiteral("Sexo"));
    const struct {
        const char* sufijo;
        const char* texto;
    } opciones[] = {{"varon", "Varón"}, {"mujer", "Mujer"}};
    for (const auto& o : opciones) {
        etiqueta(s, prefijo + QStringLiteral("Txt") + QLatin1String(o.sufijo), x, y + kRotulo, 550, kAlto,
                 QString::fromUtf8(o.texto), 8);
        etiqueta(s, prefijo + QLatin1String(o.sufijo), x + 560, y + kRotulo + 10, kAlto - 20, kAlto - 20, QString(), 9,
                 true)
            .framed(10)
            .aligned(Align::Center, VAlign::Middle);
        x += 950;
    }
}

// y is the running position down the page: each block is drawn at y and then adds its own height,
// so a block can be moved only together with its addition.
rptDG::rptDG(cClaseDatosADO& datos) : FormularioOficial(QStringLiteral("rptDG"), datos, Disposicion::UnaPagina)
{
    title = QStringLiteral("DG - Anverso");
    ReportSection& s = detail;
    const double w = ancho() - 2 * kMargen;
    double y = cabecera(s, 0, QStringLiteral("DG"), kTituloDG);
    // cabecera has just created the title as lblTitulo, while rellena writes it as lblCampana2, so
    // the rename must come after cabecera and before the form is filled.
    s[QStringLiteral("lblTitulo")].name = QStringLiteral("lblCampana2");

    // Barcode on the left; control code and version on the right.
    s.addBarcode(QStringLiteral("barNIFyDC"), kMargen, y, 3800, 560);
    const double xDerecha = ancho() - kMargen - 2200;
    etiqueta(s, QStringLiteral("lblDecDC"), xDerecha - 1700, y, 1650, kAlto, QStringLiteral("Código de control"), 8,
             true)
        .aligned(Align::Right, VAlign::Middle);
    campo(s, QStringLiteral("txtDecDC"), xDerecha, y, 2200)
        .font(QStringLiteral("Courier New"), 11, true)
        .aligned(Align::Center, VAlign::Middle);
    etiqueta(s, QStringLiteral("lblVersion"), xDerecha - 1700, y + 330, 1650, kAlto, QStringLiteral("Versión"), 8)
        .aligned(Align::Right, VAlign::Middle);
    s.addField(QStringLiteral("txtVersion"), xDerecha, y + 330, 2200, kAlto)
        .font(QStringLiteral("Arial"), 8)
        .aligned(Align::Center, VAlign::Middle);
    y += 700;

    rotulo(s, QStringLiteral("lblSolCodEnt"), kMargen, y, 2400, QStringLiteral("Entidad receptora"));
    cajas(s, QStringLiteral("txtSOLcodent"), kMargen, y + kRotulo, 9, 4);
    rotulo(s, QStringLiteral("lblNumExp"), kMargen + 2700, y, 2600, QStringLiteral("Nº de expediente"));
    cajas(s, QStringLiteral("txtSolNumExp"), kMargen + 2700, y + kRotulo, 10, 1);
    y += kFila;

    // 1. The applicant.
    y = banda(s, QStringLiteral("lblDatosSolicitante"), y, QStringLiteral("1. DATOS DEL SOLICITANTE"));
    rotulo(s, QStringLiteral("lblSolNombre"), kMargen, y, 4600, QStringLiteral("Apellidos y nombre o razón social"));
    campo(s, QStringLiteral("txtSolNombre"), kMargen, y + kRotulo, 4600);
    double x = kMargen + 4800;
    rotulo(s, QStringLiteral("lblSolCif"), x, y, 1500, QStringLiteral("CIF/NIF"));
    cajas(s, QStringLiteral("txtSolCif"), x, y + kRotulo, 1, 0);
    cajas(s, QStringLiteral("txtSolDNI"), x + kCaja + 40, y + kRotulo, 8, 4);
    cajas(s, QStringLiteral("txtSolNif"), x + 9 * kCaja + 80, y + kRotulo, 1, 0);
    // One box, eight and one make ten, with two gaps of 40 between the groups, so the number ends
    // at 10 * kCaja + 80. Adding 250 leaves 170 before the date of birth.
    x += 10 * kCaja + 250;
    rotulo(s, QStringLiteral("lblFechaNacimiento"), x, y, 1400, QStringLiteral("Fecha de nacimiento"));
    etiqueta(s, QStringLiteral("lblfechanac"), x, y + kRotulo, 1250, kAlto, QString(), 9)
        .framed(10)
        .aligned(Align::Center, VAlign::Middle);
    sexo(s, QStringLiteral("lblsolicitante"), x + 1550, y);
    y += kFila;

    // 2. The legal representative.
    y = banda(s, QStringLiteral("lblDatosRepresentante"), y, QStringLiteral("2. REPRESENTANTE LEGAL"));
    rotulo(s, QStringLiteral("lblSolNomCon"), kMargen, y, 5600, QStringLiteral("Apellidos y nombre o razón social"));
    campo(s, QStringLiteral("txtSOLnomCon"), kMargen, y + kRotulo, 5600);
    // Section 3 goes on using this x for the spouse's NIF, so that the two stand under each other;
    // a change here moves both.
    x = kMargen + 5850;
    rotulo(s, QStringLiteral("lblSolNifCon"), x, y, 1500, QStringLiteral("CIF/NIF"));
    cajas(s, QStringLiteral("txtsoldnicon"), x, y + kRotulo, 8, 4);
    cajas(s, QStringLiteral("txtSOLNifCon"), x + 8 * kCaja + 40, y + kRotulo, 1, 0);
    sexo(s, QStringLiteral("lblrepresentante"), x + 9 * kCaja + 400, y);
    y += kFila;

    // 3. The spouse.
    y = banda(s, QStringLiteral("lblDatosConyuge"), y, QStringLiteral("3. CÓNYUGE"));
    rotulo(s, QStringLiteral("lblSolNomCo2"), kMargen, y, 5600, QStringLiteral("Apellidos y nombre"));
    campo(s, QStringLiteral("txtSolNomCo2"), kMargen, y + kRotulo, 5600);
    rotulo(s, QStringLiteral("lblSolNifCo2"), x, y, 1500, QStringLiteral("NIF"));
    cajas(s, QStringLiteral("txtSolDNICo2"), x, y + kRotulo, 8, 4);
    cajas(s, QStringLiteral("txtSolNIFCo2"), x + 8 * kCaja + 40, y + kRotulo, 1, 0);
    rotulo(s, QStringLiteral("lblSolRegMat"), x + 9 * kCaja + 400, y, 1900, QStringLiteral("Régimen matrimonial"));
    campo(s, QStringLiteral("txtSolRegMat"), x + 9 * kCaja + 400, y + kRotulo, 700)
        .aligned(Align::Center, VAlign::Middle);
    y += kFila;

    // 4. The notification address.
    y = banda(s, QStringLiteral("lblDomicilio"), y, QStringLiteral("4. DOMICILIO A EFECTOS DE NOTIFICACIÓN"));
    rotulo(s, QStringLiteral("lblSolDirecc"), kMargen, y, 8000, QStringLiteral("Domicilio"));
    campo(s, QStringLiteral("txtSolDirecc"), kMargen, y + kRotulo, 8600);
    rotulo(s, QStringLiteral("lblSolCodPos"), kMargen + 8900, y, 1500, QStringLiteral("Código postal"));
    cajas(s, QStringLiteral("txtsolcodpos"), kMargen + 8900, y + kRotulo, 5, 4);
    y += kFila;
    rotulo(s, QStringLiteral("lblPrvNombre"), kMargen, y, 1500, QStringLiteral("Provincia"));
    cajas(s, QStringLiteral("txtsolcodprv"), kMargen, y + kRotulo, 2, 4);
    campo(s, QStringLiteral("txtprvnombre"), kMargen + 2 * kCaja + 100, y + kRotulo, 3200);
    x = kMargen + 2 * kCaja + 3600;
    rotulo(s, QStringLiteral("lblMunNombre"), x, y, 1500, QStringLiteral("Municipio"));
    cajas(s, QStringLiteral("txtsolcodmun"), x, y + kRotulo, 3, 4);
    campo(s, QStringLiteral("txtmunnombre"), x + 3 * kCaja + 100, y + kRotulo, ancho() - kMargen - x - 3 * kCaja - 100);
    y += kFila;
    rotulo(s, QStringLiteral("lblSolTelefo"), kMargen, y, 1500, QStringLiteral("Teléfono"));
    cajas(s, QStringLiteral("txtsoltelefo"), kMargen, y + kRotulo, 9, 4);
    rotulo(s, QStringLiteral("lblSolMovil"), kMargen + 2500, y, 1500, QStringLiteral("Teléfono móvil"));
    cajas(s, QStringLiteral("txtSolMovil"), kMargen + 2500, y + kRotulo, 9, 4);
    rotulo(s, QStringLiteral("lblSolEmail"), kMargen + 5000, y, 3000, QStringLiteral("Correo electrónico"));
    campo(s, QStringLiteral("txtSolEmail"), kMargen + 5000, y + kRotulo, w - 5000);
    y += kFila;

    // 5. The bank account.
    y = banda(s, QStringLiteral("lblDatosBancarios"), y, QStringLiteral("5. DATOS BANCARIOS"));
    x = kMargen;
    // The four parts of the Spanish account number, 4 + 4 + 2 + 10 = 20 digits. x moves on by the
    // boxes of each part plus 250, so the account itself starts at kMargen + 10 * kCaja + 750.
    const struct {
        const char* rotulo;
        const char* control;
        int cajas;
        const char* texto;
    } banco[] = {{"lblBsoCodBan", "txtbsocodban", 4, "Entidad"},
                 {"lblBsoCodSuc", "txtbsocodsuc", 4, "Oficina"},
                 {"lblBsoDigCon", "txtbsodigcon", 2, "D.C."},
                 {"lblBsoCuenta", "txtbsocuenta", 10, "Número de cuenta"}};
    for (const auto& b : banco) {
        rotulo(s, QLatin1String(b.rotulo), x, y, b.cajas * kCaja, QString::fromUtf8(b.texto));
        cajas(s, QLatin1String(b.control), x, y + kRotulo, b.cajas, 4);
        x += b.cajas * kCaja + 250;
    }
    y += kFila;

    // 6. The aid lines and measures, two columns.
    y = banda(s, QStringLiteral("lblAyudas"), y, QStringLiteral("6. AYUDAS Y MEDIDAS SOLICITADAS"));
    const std::vector<Ayuda>& ayudas = Ayudas();
    // Rounds up, so that with an odd number the left column takes the extra entry. The present 42
    // entries give 21: index 20 is the last on the left, and index 21 has 21 / 21 = 1 and 21 % 21
    // = 0, the top of the right column.
    const int porColumna = int(ayudas.size() + 1) / 2;
    for (int i = 0; i < int(ayudas.size()); ++i) {
        const double xa = kMargen + (i / porColumna) * (w / 2);
        const double ya = y + (i % porColumna) * kFilaAyuda;
        ReportControl& c = casilla(s, QLatin1String(ayudas[size_t(i)].control), xa, ya);
        c.width = c.height = kFilaAyuda - 30;
        // The caption takes the control's name with "lbl" for "txt", "lblDecFruCas" for
        // "txtDecFruCas". It starts 15 above the box and is 220 high against 190, so both have
        // their middle at ya + 95. Its width stops 100 short of the next column.
        etiqueta(s, QStringLiteral("lbl") + QLatin1String(ayudas[size_t(i)].control).mid(3), xa + 300, ya - 15,
                 w / 2 - 400, kFilaAyuda, QString::fromUtf8(ayudas[size_t(i)].texto), 7);
    }
    y += porColumna * kFilaAyuda + 200;
    lineaFecha(s, y);
}

// Needs the form's rows loaded, because the stored version is read from row 0.
// Product::versionText() is printed as it comes; the stored number goes through TextoVersion, and
// a blank one leaves the field blank.
void rptDG::inicio()
{
    // In a draft the running program; in a final run the version that closed the application.
    pon(QStringLiteral("txtVersion"),
        LetBorrador ? Product::versionText() : TextoVersion(filas().value(0, QStringLiteral("FDE2NUMVER")).toString()));
}

// Writes each value under the name the constructor gave its control. It does not touch the file
// number, the applicant's own name and CIF/NIF, or the control code. It returns the empty Error,
// as nothing here can report a failure.
Error rptDG::rellena()
{
    const ReportRows& f = filas();
    const auto v = [&](const char* c) { return f.value(0, QLatin1String(c)); };
    const auto t = [&](const char* c) { return v(c).toString(); };

    pon(QStringLiteral("lblCampana2"),
        QString(kTituloDG).replace(QStringLiteral("XXXX"), QString::number(Product::kCampana)));
    // The constructor adds this control and the pointer relies on it, so the name must be the same
    // in both places. Both branches set visible, so that a report filled as a draft and then as
    // final shows the barcode again.
    ReportControl* barras = control(QStringLiteral("barNIFyDC"));
    if (LetBorrador) {
        barras->visible = false;
    } else {
        barras->visible = true;
        // The control code is filled up on the left with zeros to five characters, so that "123"
        // follows the CIF/NIF as "00123" and takes the same room as a longer one.
        barras->text = LetCifNif + Funciones::RellenarIzquierda(LetDC, 5, QStringLiteral("0"));
    }
    // The first character is exchanged before Espaciar spreads the code, since EntidadReceptora
    // counts characters as stored. A null or zero FDE2SOLIND leaves the code alone.
    pon(QStringLiteral("txtSOLcodent"),
        Funciones::Espaciar(EntidadReceptora(t("FSOLCODENT"), v("FDE2SOLIND").toLongLong() != 0), 4));

    pon(QStringLiteral("txtSolDirecc"), t("FSOLDIRECC"));
    pon(QStringLiteral("txtsoltelefo"), Funciones::Espaciar(t("FSOLTELEFO"), 4));
    pon(QStringLiteral("txtSolMovil"), Funciones::Espaciar(t("FSOLMOVIL"), 4));
    pon(QStringLiteral("txtsolcodpos"), Funciones::Espaciar(t("FSOLCODPOS"), 4));
    pon(QStringLiteral("txtSolEmail"), t("FSOLEMAIL"));
    pon(QStringLiteral("txtprvnombre"), t("FPRVNOMBRE"));
    pon(QStringLiteral("txtmunnombre"), t("FMUNNOMBRE"));
    pon(QStringLiteral("txtsolcodprv"), Funciones::Espaciar(t("FPRVCODPRV"), 4));
    pon(QStringLiteral("txtsolcodmun"), Funciones::Espaciar(t("FMUNCODMUN"), 4));
    // The bank's code stands for the whole account: when it is empty none of the four parts is
    // written, whatever the other columns hold.
    if (!t("FBSOCODBAN").isEmpty()) {
        pon(QStringLiteral("txtbsocodban"), Funciones::Espaciar(t("FBSOCODBAN"), 4));
        pon(QStringLiteral("txtbsocodsuc"), Funciones::Espaciar(t("FBSOCODSUC"), 4));
        pon(QStringLiteral("txtbsodigcon"), Funciones::Espaciar(t("FBSODIGCON"), 4));
        pon(QStringLiteral("txtbsocuenta"), Funciones::Espaciar(t("FBSOCUENTA"), 4));
    }

    pon(QStringLiteral("txtSOLnomCon"), nombreCompuesto(f, "FSOLAP1CON", "FSOLAP2CON", "FSOLNOMCON"));
    pon(QStringLiteral("txtsoldnicon"), Funciones::ParteCifNif(t("FSOLNIFCON"), 2, true, 4));
    pon(QStringLiteral("txtSOLNifCon"), Funciones::ParteCifNif(t("FSOLNIFCON"), 3));
    pon(QStringLiteral("txtSolNomCo2"), nombreCompuesto(f, "FSOLAP1CO2", "FSOLAP2CO2", "FSOLNOMCO2"));
    const QString nifConyuge = t("FSOLNIFCO2");
    if (!nifConyuge.isEmpty()) {
        pon(QStringLiteral("txtSolDNICo2"), Funciones::ParteCifNif(nifConyuge, 2, true, 4));
        pon(QStringLiteral("txtSolNIFCo2"), Funciones::ParteCifNif(nifConyuge, 3));
    }
    // The regime is stored as the index of its list; 0 is the list's blank entry.
    const QVariant regimen = v("FSOLREGMAT");
    // A null, or a text that is no number, also counts as 0 here; the empty QVariant leaves the
    // field blank instead of printing "0".
    pon(QStringLiteral("txtSolRegMat"), regimen.toLongLong() != 0 ? regimen : QVariant());
    pon(QStringLiteral("lblfechanac"), SpanishText::formatValue(v("FSOLFECNAC"), QStringLiteral("dd/mm/yyyy")));
    // Code 1 marks "varon", 2 marks "mujer", null or another value neither. Both boxes are written
    // each time, so that no earlier mark stays: 2 empties the first and puts an X in the second.
    const auto ponSexo = [&](const QString& prefijo, const QVariant& codigo) {
        const int c = codigo.isNull() ? 0 : codigo.toInt();
        pon(prefijo + QStringLiteral("varon"), c == 1 ? QStringLiteral("X") : QString());
        pon(prefijo + QStringLiteral("mujer"), c == 2 ? QStringLiteral("X") : QString());
    };
    ponSexo(QStringLiteral("lblsolicitante"), v("FSOLTRATAM"));
    ponSexo(QStringLiteral("lblrepresentante"), v("FSOLTRATAMRL"));

    for (const Ayuda& a : Ayudas()) pon(QLatin1String(a.control), marca(v(a.columna)));
    return {};
}

}  // namespace Impresion
