/*
 * Prints two forms about payment entitlements. rptDerechos is a single page of tick boxes, drawn
 * and filled from the one table in Opciones(). rptDERDE lists the entitlements in two side-by-side
 * columns, so a printed line shows two rows that lie a column's length apart. Its constructor
 * names the controls with the side's number, 1 or 2, as a suffix; columna() rebuilds those names
 * to fill one side, and rellena() steps through the rows so that none is printed twice.
 */
#include "printing/forms/rptderechos.h"

namespace Impresion {

namespace {

constexpr double kLineaDerde = 290;
constexpr double kTitulosDerde = 400;  // two lines of a heading clear of its frame

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// DER

const std::vector<rptDerechos::Opcion>& rptDerechos::Opciones()
{
    // The code is also read for the layout: its letter picks the section and its digit tells where
    // one starts. Options of the same letter must therefore stay together, beginning with number
    // 1.
    static const std::vector<Opcion> opciones = {
        {"A.1", "txtSolDerTod", "fSolDerTod", "Solicita el pago de todos sus derechos."},
        {"A.2", "txtSolDerPar", "fSolDerPar", "Solicita el pago de una parte de sus derechos."},
        {"B.1", "txtSolTodUgm", "fSolTodUgm", "Justifica todos sus derechos especiales con unidades de ganado."},
        {"B.2", "txtSolTodSup", "fSolTodSup", "Justifica todos sus derechos especiales con superficie admisible."},
        {"B.3", "txtSolParSup", "fSolParSup", "Justifica una parte de sus derechos especiales con superficie."},
    };
    return opciones;
}

rptDerechos::rptDerechos(cClaseDatosADO& datos)
    : FormularioOficial(QStringLiteral("rptDerechos"), datos, Disposicion::UnaPagina)
{
    title = QStringLiteral("DER");
    ReportSection& s = detail;
    double y = cabecera(s, 0, QStringLiteral("DER"), QStringLiteral("DERECHOS DE PAGO ÚNICO"));
    y = filaControl(s, y);
    y = bloqueSolicitante(s, y);
    for (const Opcion& o : Opciones()) {
        // The third character is the digit, so "A.1" and "B.1" open a section with its band, while
        // "A.2", "B.2" and "B.3" continue it.
        if (o.codigo[2] == '1') {
            y += 150;
            y = banda(s, QStringLiteral("lblApartado") + QLatin1Char(o.codigo[0]), y,
                      o.codigo[0] == 'A' ? QStringLiteral("A. PAGO DE LOS DERECHOS")
                                         : QStringLiteral("B. JUSTIFICACIÓN DE LOS DERECHOS ESPECIALES"));
        }
        // Dropping the "txt" prefix gives the labels their names: txtSolDerTod yields
        // lblOpcionSolDerTod for the code and lblSolDerTod for the text.
        etiqueta(s, QStringLiteral("lblOpcion") + QLatin1String(o.control).mid(3), kMargen + 100, y, 500, kAlto,
                 QLatin1String(o.codigo), 9, true);
        casilla(s, QLatin1String(o.control), kMargen + 650, y + 10);
        etiqueta(s, QStringLiteral("lbl") + QLatin1String(o.control).mid(3), kMargen + 1100, y,
                 ancho() - 2 * kMargen - 1100, kAlto, QString::fromUtf8(o.texto), 9);
        y += kAlto + 150;
    }
    lineaFecha(s, std::max(y + 300, detail.height - 1800));
}

Error rptDerechos::rellena()
{
    for (const Opcion& o : Opciones()) pon(QLatin1String(o.control), marca(filas().value(0, QLatin1String(o.columna))));
    return {};
}

// ---------------------------------------------------------------------------------------------------------------
// DERDE

QString rptDERDE::LetraTipo(const QVariant& tipo)
{
    // A null type counts as 0 and, like any number outside 1 to 3, prints nothing.
    switch (tipo.isNull() ? 0 : tipo.toInt()) {
    case 1: return QStringLiteral("R");
    case 2: return QStringLiteral("N");
    case 3: return QStringLiteral("E");
    default: return {};
    }
}

rptDERDE::rptDERDE(cClaseDatosADO& datos) : FormularioOficial(QStringLiteral("rptDERDE"), datos, Disposicion::Lineas)
{
    title = QStringLiteral("DERDE");
    linesPerPage = kLineas;
    ReportSection& h = pageHeader;
    double y = cabecera(h, 0, QStringLiteral("DERDE"), QStringLiteral("IDENTIFICACIÓN DE DERECHOS DE PAGO ÚNICO"));
    y = filaControl(h, y);
    y = bloqueSolicitante(h, y) + 60;
    // Two equal halves of the width between the margins, with 200 left free between them.
    const double anchoColumna = (ancho() - 2 * kMargen - 200) / 2;
    const struct {
        const char* nombre;
        const char* texto;
        double ancho;
    } columnas[] = {{"Id", "Identificación del derecho", 3300},
                    {"TipDer", "Tipo", 800},
                    {"JusSup", "Justificado con superficie", 0}};
    for (int lado = 1; lado <= 2; ++lado) {
        double x = kMargen + (lado - 1) * (anchoColumna + 200);
        for (const auto& c : columnas) {
            // A width of 0 in the table means the rest of the half: the first two columns take
            // 3300 + 800 = 4100. The 4100 is written by hand and follows those two widths.
            const double w = c.ancho > 0 ? c.ancho : anchoColumna - 4100;
            const QString sufijo = QLatin1String(c.nombre) + QString::number(lado);
            h.addLabel(QStringLiteral("lblDER") + sufijo, x, y, w, kTitulosDerde, QString::fromUtf8(c.texto))
                .font(QStringLiteral("Arial"), 7, true)
                .aligned(Align::Center, VAlign::Middle)
                .wrapped();
            h.addShape(QStringLiteral("shpDER") + sufijo, x, y, w, kTitulosDerde).framed(10);
            detail.addField(QStringLiteral("txtDER") + sufijo, x, 0, w, kLineaDerde)
                .font(QStringLiteral("Arial"), 9)
                .aligned(Align::Center, VAlign::Middle)
                .framed(8);
            x += w;
        }
    }
    h.height = y + kTitulosDerde;
    detail.height = kLineaDerde;

    ReportSection& f = pageFooter;
    numeroImpreso(f, ancho() - kMargen - 1750, 150);
    f.height = lineaFecha(f, 600);
}

// The B.3 option picks the query in consulta(), so it has to be assigned before the rows are read.
void rptDERDE::asigna(const PropiedadesFormulario& p)
{
    FormularioOficial::asigna(p);
    LetDerB3 = p.derB3;
}

QString rptDERDE::consulta() const { return ConsultaDERDE(LetDerB3); }

// A row past the end writes blanks instead of being skipped, since the right side usually runs out
// before the left one on the last sheet.
void rptDERDE::columna(int lado, int fila)
{
    const QString n = QString::number(lado);
    const bool hay = fila < filas().size();
    pon(QStringLiteral("txtDERId") + n, hay ? filas().value(fila, QStringLiteral("FDERID")) : QVariant());
    pon(QStringLiteral("txtDERTipDer") + n,
        hay ? LetraTipo(filas().value(fila, QStringLiteral("FDERTIPDER"))) : QString());
    pon(QStringLiteral("txtDERJusSup") + n, hay ? marca(filas().value(fila, QStringLiteral("FDERJUSSUP"))) : QString());
}

Error rptDERDE::rellena()
{
    // Line i of a sheet shows rows k + i on the left and k + 32 + i on the right.
    columna(1, posicion_);
    columna(2, posicion_ + kLineas);
    // With 70 rows, the first sheet prints rows 0 to 31 on the left and 32 to 63 on the right.
    // After its 32nd line posicion_ is 32 and jumps to 64, where the second sheet starts. With 40
    // rows the same jump also lands on 64, past the end, so rows 32 to 39 are not printed again on
    // the left.
    ++posicion_;
    // After the sheet's last line, past the rows its right column printed.
    if (++lineas_ % kLineas == 0 && posicion_ < filas().size()) posicion_ += kLineas;
    return {};
}

}  // namespace Impresion
