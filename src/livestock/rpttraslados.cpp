/*
 * Draws the transfer notice and fills it for one applicant and one notice number. The constructor
 * lays out the page header from top to bottom with a running y, then the footer; reportStart binds
 * the parameters, runs the named queries for the heading, the holdings and the ear tags, and sets
 * the controls by name. The holding columns are described once in a table, whose names give the
 * captions and the numbered fields that reportStart fills.
 */
#include "livestock/rpttraslados.h"

#include "shell/text/funciones_texto.h"

#include "shell/db/cclasedatosado.h"

namespace {

// One column of the holdings table. nombre is the stem of the control names, so "CodExp" gives
// lblCodExp and txtCodExp1 to txtCodExp3; titulo is the heading in UTF-8.
struct ColumnaExp {
    const char* nombre;
    const char* titulo;
    double x;
    double ancho;
};
// The columns join without gaps: each x is the previous x plus its width, as in 3900 + 1300 =
// 5200. The last ends at 8000 + 3500 = 11500, the width of the bar above, so widening one means
// moving those after it.
constexpr ColumnaExp kColumnasExp[] = {
    {"CodExp", "Código explotación", 0, 3000}, {"CodPrv", "Prov.", 3000, 900},           {"CodMun", "Mun.", 3900, 1300},
    {"NomMun", "Municipio", 5200, 2800},       {"Paraje", "Finca o paraje", 8000, 3500},
};

}  // namespace

rptTraslados::rptTraslados(cClaseDatosADO& datos)
    : rptComunicacion(QStringLiteral("rptTraslados"), QStringLiteral("COMUNICACIÓN DE TRASLADOS"), datos)
{
    ReportSection& h = pageHeader;
    // The rest of the header hangs from this y, so a change of kFinSolicitante moves the whole
    // block together.
    double y = kFinSolicitante + 150;
    h.addLabel(QStringLiteral("lblSolicito"), 0, y, 11500, 300, QStringLiteral(" SOLICITÓ:"))
        .bold()
        .aligned(Align::Left, VAlign::Middle)
        .filled(QColor(220, 220, 220))
        .framed();
    h.addLabel(QStringLiteral("lblPriVNo"), 100, y + 400, 10000, 280,
               QStringLiteral("Prima en beneficio de los productores que mantengan vacas nodrizas."));
    h.addLabel(QStringLiteral("lblPagVNo"), 100, y + 720, 10000, 280,
               QStringLiteral("El pago adicional al mantenimiento de vacas nodrizas."));
    // One box stands beside both captions: it covers y + 560 to y + 860, while the captions run
    // from y + 400 to y + 1000.
    h.addField(QStringLiteral("txtPagVNo"), 10900, y + 560, 300, 300)
        .framed()
        .bold()
        .aligned(Align::Center, VAlign::Middle);
    y += 1150;
    h.addLabel(QStringLiteral("lblNumAni"), 100, y, 3000, 300, QStringLiteral("Nº de animales que trasladará:"));
    h.addField(QStringLiteral("txtNumAni"), 3100, y - 30, 1200, 300)
        .framed()
        .aligned(Align::Right, VAlign::Middle)
        .formatted(QStringLiteral("######"));
    y += 450;
    h.addLabel(QStringLiteral("lblUnidades"), 100, y, 11000, 300,
               QStringLiteral("Trasladará los animales declarados a las siguientes unidades de su explotación:"))
        .bold();
    y += 350;
    for (const ColumnaExp& c : kColumnasExp)
        h.addLabel(QStringLiteral("lbl") + QLatin1String(c.nombre), c.x, y, c.ancho, 280, QString::fromUtf8(c.titulo))
            .bold()
            .aligned(Align::Center, VAlign::Middle)
            .filled(QColor(235, 235, 235))
            .framed();
    // Rows count from 1 because row 0 is the headings: row i lies i * 280 below them. The same
    // number ends the field name, which reportStart rebuilds with i + 1.
    for (int i = 1; i <= kExplotaciones; ++i)
        for (const ColumnaExp& c : kColumnasExp)
            h.addField(QStringLiteral("txt%1%2").arg(QLatin1String(c.nombre)).arg(i), c.x, y + i * 280, c.ancho, 280)
                .framed()
                .aligned(Align::Center, VAlign::Middle);
    // Skips the headings and three rows, 4 * 280 = 1120, and leaves a gap of 250.
    y += (kExplotaciones + 1) * 280 + 250;
    h.addLabel(QStringLiteral("lblCrotales"), 100, y, 8000, 300,
               QStringLiteral("Identificación de los bovinos (V: vaca nodriza, N: novilla):"));
    cabeceraCrotales(y + 330);

    ReportSection& f = reportFooter;
    f.addLabel(QStringLiteral("lblFecha"), 100, 250, 900, 300, QStringLiteral("En fecha"));
    f.addField(QStringLiteral("txtFecha"), 1000, 220, 1500, 300).framed().aligned(Align::Center, VAlign::Middle);
    f.addLabel(QStringLiteral("lblCausas"), 100, 700, 1000, 300, QStringLiteral("Causas:")).bold();
    casilla(f, QStringLiteral("txtTrashu"), 1100, 700, QStringLiteral("Trashumancia"));
    casilla(f, QStringLiteral("txtOtras"), 1100, 1050, QStringLiteral("Otras"));
    f.addLabel(QStringLiteral("lblProvincia"), 100, 1550, 1800, 300, QStringLiteral("Provincia destino:")).bold();
    f.addField(QStringLiteral("txtProvinciaDestino"), 1900, 1520, 4000, 300)
        .framed()
        .aligned(Align::Left, VAlign::Middle);
    lineaLugarFecha(2200);
}

void rptTraslados::reportStart()
{
    // The two parameters are bound once, ahead of the three queries run below on the same
    // connection.
    datos_.ParamQuery(QStringLiteral("[CIFNIF]"), LetCifNif);
    datos_.ParamQuery(QStringLiteral("[Comunicacion]"), LetComunicacion);
    const ReportRows cabecera = ReportRows::fromNamedQuery(datos_, QStringLiteral("[Consulta Traslados]"));
    rellenaSolicitante(cabecera);
    // Reads a column from the first heading row, or a null QVariant when the query found no
    // notice, so the form then prints with blanks instead of reading a row that is not there.
    const auto valor = [&](const char* c) {
        return cabecera.isEmpty() ? QVariant() : cabecera.value(0, QLatin1String(c));
    };
    // A flag prints as "X" when it is not zero; null converts to 0 and gives an empty text.
    const auto x = [&](const char* c) { return valor(c).toInt() != 0 ? QStringLiteral("X") : QString(); };
    pageHeader[QStringLiteral("txtPagVNo")].setValue(x("FTRAPAGVNO"));
    const QVariant animales = valor("FTRANUMANI");
    // A count of zero is set as null, in the same way as a missing one.
    pageHeader[QStringLiteral("txtNumAni")].setValue(animales.toLongLong() == 0 ? QVariant() : animales);
    const ReportRows exps = ReportRows::fromNamedQuery(datos_, QStringLiteral("[Consulta Linea EXPTRASLADOS]"));
    // Goes through the three printed rows whatever the query returned: with one holding, row 1 is
    // filled and rows 2 and 3 are set to an empty text.
    for (int i = 0; i < kExplotaciones; ++i) {
        const bool hay = !cabecera.isEmpty() && i < exps.size();
        // The texts are worked out before hay is looked at, so exps.value is also called with i
        // past the last row.
        const auto pon = [&](const char* control, const QString& texto) {
            pageHeader[QStringLiteral("txt%1%2").arg(QLatin1String(control)).arg(i + 1)].setValue(hay ? texto
                                                                                                      : QString());
        };
        pon("CodExp", Funciones::Espaciar(exps.value(i, QStringLiteral("FEXPCODEXP")).toString(), 2));
        pon("CodPrv", Funciones::Espaciar(exps.value(i, QStringLiteral("FEXPCODPRV")).toString(), 4));
        pon("CodMun", Funciones::Espaciar(exps.value(i, QStringLiteral("FEXPCODMUN")).toString(), 4));
        pon("NomMun", exps.value(i, QStringLiteral("FMUNNOMBRE")).toString());
        pon("Paraje", exps.value(i, QStringLiteral("FEXPPARAJE")).toString());
    }
    // The first ten characters are enough for the date: "2005-03-07T00:00:00" is cut to
    // "2005-03-07" and prints as "07/03/2005". A null or unreadable date leaves the field empty.
    const QDate fecha = QDate::fromString(valor("FTRAFECHA").toString().left(10), Qt::ISODate);
    reportFooter[QStringLiteral("txtFecha")].setValue(fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy"))
                                                                      : QString());
    reportFooter[QStringLiteral("txtTrashu")].setValue(x("FTRATRASHU"));
    reportFooter[QStringLiteral("txtOtras")].setValue(x("FTRAOTRAS"));
    reportFooter[QStringLiteral("txtProvinciaDestino")].setValue(valor("DP"));
    // This is the municipality from the heading query, not one of the receiving holdings shown
    // above.
    rellenaPie(valor("FMUNNOMBRE").toString());
    cargaCrotales(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Consulta Linea TRASLADOS]")),
                  QStringLiteral("FTRCNUMIDE"), QStringLiteral("FCROTIPO"));
}
