/*
 * Prints a list of SIGPAC enclosures under a heading with the cadastral reference. The constructor
 * lays out the heading, the nine columns and the footer; reportStart then supplies one row per
 * enclosure, formatDetail fills the fields of each, and afterDetail counts the printed lines to
 * break the page. The footer's page total comes from Paginas, so its arithmetic and the page break
 * must agree.
 */
#include "declaration/rpt_recintos_sigpac.h"

#include <QLocale>

#include "shell/report/funciones_informes.h"
#include "shell/text/funciones_numeros.h"

rptRecintosSigOlei::rptRecintosSigOlei(QList<Funciones::RecintoSigpac> recintos, const QString& provincia,
                                       const QString& municipio, int poligono, qint64 parcela)
    : Report(QStringLiteral("rptRecintosSigOlei")), recintos_(std::move(recintos))
{
    title = QStringLiteral("Listado de Recintos");
    cabecera_ = QStringLiteral("PROVINCIA:") + provincia + QLatin1Char('\n') + QStringLiteral("MUNICIPIO: ") +
                municipio + QLatin1Char('\n') + QStringLiteral("POLÍGONO: ") + QString::number(poligono) +
                QLatin1Char('\n') + QStringLiteral("PARCELA: ") + QString::number(parcela);
    pageHeader.height = 2200;
    pageHeader
        .addLabel(QStringLiteral("lblTitulo"), 0, 0, 9000, 400,
                  QStringLiteral("Recintos SIGPAC correspondientes a siguiente referencia de Catastro"))
        .bold();
    pageHeader.addLabel(QStringLiteral("lblCabecera"), 0, 500, 9000, 1100, cabecera_).wrapped();
    const char* titulos[] = {"Prov.", "Mun.", "Pol.", "Parc.", "Rec.", "Superficie", "% Reg.", "Uso", "Sup. Eleg."};
    const double x[] = {0, 700, 1400, 2200, 3100, 3900, 5200, 6200, 7200};
    const double w[] = {650, 650, 750, 850, 750, 1250, 950, 950, 1300};
    // Heading and detail field share position and width, so each value sits under its title. The
    // names "fld0" to "fld8" are those formatDetail looks up by index. Columns 0, 1 and 7 hold
    // text and align left; the rest align right.
    for (int i = 0; i < 9; ++i) {
        pageHeader.addLabel(QStringLiteral("lblCol%1").arg(i), x[i], 1800, w[i], 300, QString::fromUtf8(titulos[i]))
            .bold();
        detail.addField(QStringLiteral("fld%1").arg(i), x[i], 0, w[i], 260)
            .aligned(i >= 2 && i != 7 ? Align::Right : Align::Left);
    }
    detail.height = 280;
    pageFooter.height = 400;
    pageFooter.addField(QStringLiteral("fldPagina"), 7200, 60, 2000, 300).aligned(Align::Right);
}

void rptRecintosSigOlei::reportStart()
{
    Funciones::FormatoInforme(*this, false);
    // The counter restarts here so that running the same report again breaks its pages at the same
    // lines.
    impresos_ = 0;
    ReportRows filas;
    // A row carries only the index of its enclosure; formatDetail uses it to read recintos_, which
    // must therefore keep its order during the run.
    for (int i = 0; i < recintos_.size(); ++i) filas.append({i});
    setRows(filas);
}

rptRecintosSigOlei::Line rptRecintosSigOlei::formatDetail(const ReportRow& row)
{
    if (!row.isValid()) return Line::End;
    const Funciones::RecintoSigpac& r = recintos_[row[0].toInt()];
    const auto pon = [&](int i, const QString& v) { detail[QStringLiteral("fld%1").arg(i)].text = v; };
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    // The municipality code holds the province in its first two characters and the municipality in
    // the next three: "41091" prints as "41" and "091", leading zero kept because it stays text.
    pon(0, r.codMun.left(2));
    pon(1, r.codMun.mid(2, 3));
    pon(2, QString::number(r.poligono));
    pon(3, QString::number(r.parcela));
    pon(4, QString::number(r.recinto));
    pon(5, es.toString(Funciones::Redondea(r.supTot, 2), 'f', 2));
    pon(6, es.toString(r.coeReg));
    pon(7, LetOlivar ? QStringLiteral("OLIVAR") : r.codUso);
    // The eligible area is printed for use "TA" only and is blank otherwise. The test reads the
    // stored use, so LetOlivar does not affect it.
    pon(8, r.codUso == QLatin1String("TA") ? es.toString(Funciones::Redondea(r.supEle, 2), 'f', 2) : QString());
    return Line::Next;
}

void rptRecintosSigOlei::afterDetail()
{
    ++impresos_;
    // The second condition prevents an empty last page: 16 enclosures stay on one page, while 17
    // break after the sixteenth, matching the 1 and 2 that Paginas returns.
    if (impresos_ % kRecintosPagina == 0 && impresos_ < recintos_.size()) newPage();
}

void rptRecintosSigOlei::formatPageFooter()
{
    pageFooter[QStringLiteral("fldPagina")].text =
        QStringLiteral("%1 de %2").arg(pageNumber(), 2).arg(Paginas(int(recintos_.size())), 2);
}
