/*
 * Lays out the checklist page in the constructor and fills its boxes later from the stored row.
 * The question tables drive both halves: an entry gives the box's name and text while the page is
 * built, and the column whose mark goes into the box while it is filled. The layout runs down the
 * page with one running y, so the order of the statements is the order on paper. The query for the
 * responsible person is kept apart from the filling: inicio stores the name in responsable_, and
 * rellena prints it, so inicio has to run first.
 */
#include "schemes/rptadi.h"

#include <span>

#include "shell/db/cclasedatosado.h"
#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

using Pregunta = rptAdi::Pregunta;

const QString kLetraEtiqueta = QStringLiteral("Times New Roman");
const QString kLetraCampo = QStringLiteral("Tahoma");
constexpr double kPaso = 330;  // from one question to the next

constexpr Pregunta kSolicitud[] = {
    {"txtADIImpFir", "FADIIMPFIR", "¿Firma todos los impresos? (S/N)"},
};
constexpr Pregunta kCuentaBancaria[] = {
    {"txtADICerBan", "FADICERBAN", "¿Presenta certificado de la cuenta corriente? (S/N)"},
    {"txtADICuenOK", "FADICUENOK", "¿Coincide el número de cuenta del certificado con el de la solicitud? (S/N)"},
    {"txtADITitCOK", "FADITITCOK", "¿Coincide el titular de la cuenta del certificado con el de la solicitud? (S/N)"},
    {"txtADILisCom", "FADILISCOM", "¿Presenta el listado de comprobación? (S/N)"},
};
constexpr Pregunta kTitulares[] = {
    {"txtADIFotDni", "FADIFOTDNI", "¿Presenta fotocopia del CIF/DNI? (S/N)"},
    {"txtADIDniOK", "FADIDNIOK", "¿Coincide el número del DNI con el de la solicitud? (S/N)"},
    {"txtADITituOK", "FADITITUOK", "¿Coincide el nombre del titular del DNI con el de la solicitud? (S/N)"},
    {"txtADIFirmOK", "FADIFIRMOK", "¿Es la firma del DNI semejante a la firma de los impresos? (S/N)"},
    {"txtADIDocRep", "FADIDOCREP", "¿Presenta documento de representación legal? (S/N)"},
    {"txtADIRepOK", "FADIFREPOK", "¿Es la firma del representante semejante a la firma de los impresos? (S/N)"},
};
// The long wording of this question is a heading of its own, so the table holds only the short
// text beside the box, and the constructor places the entry by hand. It draws element 0 alone: a
// second entry here would need its own drawing code.
constexpr Pregunta kAlegaciones[] = {
    {"txtADIAlegac", "FADIALEGAC", "(S/N)"},
};
// A null column, as in txtADIZonDes, still gets its label and box on the page, but rellena puts no
// mark in it.
constexpr Pregunta kTodos[] = {
    {"txtADIDomDni", "FADIDOMDNI", "¿Coincide el domicilio del DNI con el del impreso ICR? (S/N)"},
    {"txtADICerEmp", "FADICEREMP", "¿Presenta certificado de empadronamiento? (S/N)"},
    {"txtADIMunICR", "FADIMUNICR",
     "¿Coincide el municipio del certificado de empadronamiento con el del impreso ICR? (S/N)"},
    {"txtADIZonDes", nullptr, "¿Está el municipio de residencia en zona desfavorecida? (S/N)"},
    {"txtADIFecNac", "FADIFECNAC", "¿Coincide la fecha de nacimiento del DNI con la del impreso ICR? (S/N)"},
    {"txtADICerInem", "FADICERINEM",
     "¿Presenta certificado del servicio público de empleo de no percepción de desempleo en los últimos doce "
     "meses? (S/N)"},
};

// Every question of the form that has its box.
template <typename F>
void cadaPregunta(F&& f)
{
    // Spans let arrays of different lengths stand in one list. A new table has to be added here as
    // well as in the constructor, otherwise its boxes would be drawn and never filled.
    const std::span<const Pregunta> grupos[] = {kSolicitud, kCuentaBancaria, kTitulares, kAlegaciones, kTodos};
    for (const std::span<const Pregunta> grupo : grupos)
        for (const Pregunta& p : grupo) f(p);
}

}  // namespace

rptAdi::rptAdi(cClaseDatosADO& datos)
    : FormularioOficial(QStringLiteral("rptAdi"), datos, Disposicion::UnaPagina, Orientation::Portrait,
                        Partes{.cajaControl = false, .numeroPagina = false, .borrador = false, .fecha = false})
{
    title = QStringLiteral("Control Administrativo IC");
    ReportSection& s = detail;
    // w is the width between the two margins. Questions begin 250 inside the left margin and the
    // boxes begin 700 before the right one; the labels in between stop 150 short of the box.
    const double w = ancho() - 2 * kMargen;
    const double xPregunta = kMargen + 250;
    const double xCasilla = ancho() - kMargen - 700;
    // Sets the label's typeface over the one etiqueta gave it, and returns the control so that a
    // call can go on styling it, as lblAlegaciones does with wrapped. Inside this lambda the
    // parameter ancho hides the form's ancho().
    const auto texto = [&](const QString& nombre, double x, double y, double ancho, const QString& t, double puntos,
                           bool negrita = false) -> ReportControl& {
        return etiqueta(s, nombre, x, y, ancho, kAlto, t, puntos, negrita).font(kLetraEtiqueta, puntos, negrita);
    };
    const auto blanco = [&](const QString& nombre, double x, double y, double ancho) {
        campo(s, nombre, x, y, ancho).font(kLetraCampo, 9);
    };
    // Everything below is placed from the y that cabecera returns, so a taller block pushes down
    // what follows as long as its own step of y is raised too.
    double y = cabecera(s, 0, QStringLiteral("PAC"),
                        QStringLiteral("CONTROL ADMINISTRATIVO DE LOS PRODUCTORES QUE SOLICITAN LA INDEMNIZACIÓN "
                                       "COMPENSATORIA EN ZONAS DESFAVORECIDAS"));
    texto(QStringLiteral("lblNumExpediente"), kMargen, y, 1700, QStringLiteral("Nº de expediente:"), 10, true);
    blanco(QStringLiteral("txtNumExpediente"), kMargen + 1700, y, 3000);
    texto(QStringLiteral("lblFechaEntrada"), kMargen + 5400, y, 1800, QStringLiteral("Fecha de entrada:"), 10, true);
    blanco(QStringLiteral("txtFechaEntrada"), kMargen + 7200, y, 2200);
    y += kAlto + 200;

    // The caption stands at y and its field kRotulo lower; the CIF label and field share that
    // lower line. The last field starts 9100 from the margin and is w - 9100 wide, which ends it
    // exactly at the right margin.
    rotulo(s, QStringLiteral("lblSolNombre"), kMargen, y, 7000, QStringLiteral("Apellidos y nombre o razón social"))
        .font(kLetraEtiqueta, 8);
    campo(s, QStringLiteral("txtSolNombre"), kMargen, y + kRotulo, 7000).font(kLetraCampo, 9);
    texto(QStringLiteral("lblConCif"), kMargen + 7200, y + kRotulo, 1900, QStringLiteral("con CIF/DNI/NIF Nº"), 9);
    campo(s, QStringLiteral("txtSolDNI"), kMargen + 9100, y + kRotulo, w - 9100).font(kLetraCampo, 9, true);
    y += kFila + 60;

    // Draws one question and moves y to the next line. y is captured by reference, so each call
    // continues where the previous one stopped.
    const auto pregunta = [&](const Pregunta& p) {
        const QString control = QLatin1String(p.control);
        // The label takes the control's name with its first three letters changed: txtADIImpFir
        // gets lblADIImpFir. The names in the tables must therefore keep a three-letter prefix and
        // differ after it.
        texto(QStringLiteral("lbl") + control.mid(3), xPregunta, y, xCasilla - xPregunta - 150,
              QString::fromUtf8(p.texto), 9);
        casilla(s, control, xCasilla, y + 10).font(kLetraCampo, 9, true);
        y += kPaso;
    };
    const auto apartado = [&](const QString& nombre, const QString& t) {
        texto(nombre, kMargen + 80, y, w - 80, t, 9, true);
        y += kPaso;
    };

    y = banda(s, QStringLiteral("lblParteA"), y,
              QStringLiteral("A. Cumplimentar sólo para los solicitantes exclusivos de Indemnización Compensatoria"));
    // banda returns the next y and not its control, so the band's label is fetched by name to
    // change its font.
    control(QStringLiteral("lblParteA"))->font(kLetraEtiqueta, 9, true);
    apartado(QStringLiteral("lblSolicitud"), QStringLiteral("1. SOLICITUD"));
    texto(QStringLiteral("lblSelloEntrada"), xPregunta, y, 2600, QStringLiteral("Sello de entrada:"), 9);
    // The frame is 3400 wide and the number's label starts 3700 from the same left edge, a gap of
    // 300, level with the top of the frame. The step of y further down repeats the frame's height
    // of 1000; change both together.
    s.addShape(QStringLiteral("shpSelloEntrada"), xPregunta, y + kAlto, 3400, 1000).framed(10);
    texto(QStringLiteral("lblNumExpedienteSolicitud"), xPregunta + 3700, y + kAlto, 1700,
          QStringLiteral("Nº de expediente:"), 9);
    blanco(QStringLiteral("txtNumExpedienteSolicitud"), xPregunta + 5400, y + kAlto, 2600);
    y += kAlto + 1000 + 120;
    for (const Pregunta& p : kSolicitud) pregunta(p);
    y += 80;
    apartado(QStringLiteral("lblDocumentacion"), QStringLiteral("2. DOCUMENTACIÓN GENERAL"));
    texto(QStringLiteral("lblCuentaBancaria"), xPregunta, y, 3000, QStringLiteral("CUENTA BANCARIA:"), 9, true);
    y += kPaso;
    for (const Pregunta& p : kCuentaBancaria) pregunta(p);
    texto(QStringLiteral("lblTitulares"), xPregunta, y, 3000, QStringLiteral("TITULARES:"), 9, true);
    y += kPaso;
    for (const Pregunta& p : kTitulares) pregunta(p);
    y += 80;
    // This label ends at kMargen + 80 + xCasilla - kMargen - 1000 = xCasilla - 920, which leaves
    // 120 before the "(S/N)" text at xCasilla - 800. The text wraps, hence the double height set
    // below and the step of two lines after the box.
    texto(QStringLiteral("lblAlegaciones"), kMargen + 80, y, xCasilla - kMargen - 1000,
          QStringLiteral("3. PRESENTA ALEGACIONES Y DOCUMENTACIÓN EN RELACIÓN CON LOS ERRORES DETECTADOS EN LA "
                         "DECLARACIÓN"),
          9, true)
        .wrapped();
    control(QStringLiteral("lblAlegaciones"))->height = 2 * kAlto;
    const double xSN = xCasilla - 800;
    texto(QStringLiteral("lblADIAlegac"), xSN, y, 650, QString::fromUtf8(kAlegaciones[0].texto), 9);
    casilla(s, QLatin1String(kAlegaciones[0].control), xCasilla, y + 10).font(kLetraCampo, 9, true);
    y += 2 * kAlto + 200;

    y = banda(s, QStringLiteral("lblParteB"), y,
              QStringLiteral("B. Cumplimentar para todos los solicitantes de Indemnización Compensatoria"));
    control(QStringLiteral("lblParteB"))->font(kLetraEtiqueta, 9, true);
    for (const Pregunta& p : kTodos) pregunta(p);

    y += 400;
    texto(QStringLiteral("lblFechaControl"), kMargen + 80, y, 4000, QStringLiteral("Fecha de control: ______________"),
          10, true);
    // The date sits on the line's blank.
    s.addField(QStringLiteral("txtAdiFecCon"), kMargen + 1750, y - 70, 1700, kAlto)
        .font(kLetraCampo, 10, true)
        .aligned(Align::Center, VAlign::Middle);
    y += kAlto + 300;
    const double anchoFirma = 5600;
    // Measured back from the right margin, so the signature block stays flush right if anchoFirma
    // changes. Its label, frame and name line share this left edge.
    const double xFirma = ancho() - kMargen - anchoFirma;
    texto(QStringLiteral("lblFirmaResponsable"), xFirma, y, anchoFirma,
          QStringLiteral("Firma del responsable y sello de la Entidad Colaboradora."), 9);
    s.addShape(QStringLiteral("shpFirmaResponsable"), xFirma, y + kAlto + 40, anchoFirma, 1300).framed(10);
    y += kAlto + 40 + 1300 + 80;
    texto(QStringLiteral("lblFdo"), xFirma, y, 500, QStringLiteral("Fdo:"), 9);
    // Created with no text: the name is known only at print time, and rellena sets it by this
    // control name.
    ReportControl& r = s.addLabel(QStringLiteral("lblResponsable"), xFirma + 500, y, anchoFirma - 500, kAlto, {});
    r.font(kLetraCampo, 9);
    r.aligned(Align::Left, VAlign::Middle);
}

void rptAdi::inicio()
{
    // The capture post's row; a failed read leaves the foot without a name.
    const ReportRows ent =
        ReportRows::fromQuery(datos(), QStringLiteral("SELECT FENTRESPON FROM M00ENT WHERE FENTCODIGO <> '0'"));
    responsable_ = ent.isEmpty() ? QString() : Values::asText(ent.value(0, 0));
}

// Copies the two values given, the stored marks and the name into controls that the constructor
// made; the names used here must match those exactly. The marks come from row 0, as the form
// describes a single application.
Error rptAdi::rellena()
{
    pon(QStringLiteral("txtSolDNI"), LetCifNif);
    pon(QStringLiteral("txtAdiFecCon"), LetFechaControl);
    cadaPregunta([&](const Pregunta& p) {
        if (p.columna) pon(QLatin1String(p.control), marca(filas().value(0, QLatin1String(p.columna))));
    });
    pon(QStringLiteral("lblResponsable"), responsable_);
    return {};
}

}  // namespace Complementarias
