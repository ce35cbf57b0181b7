/*
 * Lays out and fills four printed listings, each fed by a named query. The constructors place the
 * columns, group bands and totals once; reportStart then clears what an earlier run left and loads
 * the rows. In the grouped listings, groupKey decides where a group changes, formatDetail adds
 * each row to totals kept in members, and formatGroupFooter prints those totals and sets them back
 * to zero for the next group. Most controls are reached by name, so the names built in a
 * constructor must match those used when formatting; the pending listing keeps pointers and column
 * positions instead.
 */
#include "admin/listados_oficina.h"

#include <QDateTime>
#include <algorithm>
#include <iterator>

#include "shell/report/funciones_informes.h"
#include "shell/text/spanish_text.h"

namespace {

// Printed in place of a bank name or branch that is empty.
const QString kNinguna = QStringLiteral("Ninguna");

QString textoOficina(const QVariant& v) { return SpanishText::valueText(v); }

// The bold band that opens a group: a caption and fields after it.
void cabeceraGrupo(ReportSection& s, const QString& etiqueta, double anchoEtiqueta)
{
    // The label ends at anchoEtiqueta, and each caller starts its first field there: 1100, 900 and
    // 1200 in the three grouped listings.
    s.addLabel(QStringLiteral("lblGrupo"), 0, 60, anchoEtiqueta, 260, etiqueta).font(QStringLiteral("Tahoma"), 9, true);
}

// Amount columns of the office summary: caption, query column.
struct ImporteOficina {
    const char* titulo;  // UTF-8
    const char* campo;
};
// The captions are broken over two lines: whole, the wider ones fill their columns and run into their neighbours.
const ImporteOficina kImportesOficina[] = {
    {"Importe\nsup. PAC", "Importe superficies"},
    {"Importe\ngan. PAC", "Importe ganaderia"},
    {"Importe\nIC", "Importe IC"},
    {"Importe\nAgroamb.", "Importe AMB"},
    {"Importe\nRPU", "Importe RPU"},
    {"Importe\ntotal", "Importe total"},
};
// These two columns have fixed widths; the amount columns share what is left of the line.
constexpr double kAnchoSucursal = 1100;
constexpr double kAnchoSolicitantes = 1100;

// The flags of a pending application, each a check box.
const char* const kMarcasPendientes[] = {"PAC", "AMB", "Superficie", "Ganadería", "IC"};

}  // namespace

// ---- applications of at most 5 ha

rptSolicitudes5ha::rptSolicitudes5ha(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptSolicitudes5ha"), Orientation::Landscape,
                    QStringLiteral("Listado de solicitudes con superficie declarada igual o inferior a 5 ha"),
                    QStringLiteral("Listado Alfabético")),
      datos_(datos)
{
    // The area takes the last 2600 of the line and the name whatever lies between 1700 and it,
    // less a gap of 100. With a printWidth of 14000, sup is 11400 and the name is 9600 wide,
    // ending at 11300.
    const double sup = printWidth - 2600;
    addColumn(QStringLiteral("CIF/NIF"), QStringLiteral("CIF/NIF"), 0, 1600);
    addColumn(QStringLiteral("Apellidos y Nombre / Razón social"), QStringLiteral("Solicitante"), 1700,
              sup - 100 - 1700);
    addColumn(QStringLiteral("Superficie declarada (ha)"), QStringLiteral("Superficie"), sup, 2600, Align::Right,
              QStringLiteral("0.00"));
}

void rptSolicitudes5ha::reportStart()
{
    ListingReport::reportStart();
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Listado solicitudes <=5]")));
}

void rptSolicitudes5ha::formatPageFooter()
{
    // This listing dates each page when it is printed.
    if (ReportControl* izquierda = pageFooter.find(QStringLiteral("lblFLEft"))) {
        // The clock is read once for both parts; two readings around midnight could join one day's
        // date to the next day's time.
        const QDateTime ahora = QDateTime::currentDateTime();
        izquierda->text = SpanishText::longDate(ahora.date()) + QLatin1Char(' ') + SpanishText::time(ahora.time());
    }
    ListingReport::formatPageFooter();
}

// ---- crops per municipality

rptCultivosMunicipio::rptCultivosMunicipio(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptCultivosMunicipio"), Orientation::Portrait, QStringLiteral("Utilidades"),
                    QStringLiteral("Listado de cultivos por municipio")),
      datos_(datos)
{
    // The captions follow each province's heading, not the page's.
    pageHeader.height = 1240;
    // The captions are in the province band, which has a line of its own, linProvincia, below
    // them.
    pageHeader[QStringLiteral("linCabecera2")].visible = false;
    const double sup = printWidth - 1600;
    const double cultivo = printWidth / 2;

    ReportSection& provincia = addGroup().header;
    provincia.height = 640;
    cabeceraGrupo(provincia, QStringLiteral("Provincia:"), 1100);
    provincia.addField(QStringLiteral("txtProvincia"), 1100, 60, printWidth - 1100, 260)
        .font(QStringLiteral("Tahoma"), 9, true);
    // Has to come before the addColumn calls, since it directs their captions to the province
    // band, 360 from its top.
    setHeadingBand(provincia, 360);
    addColumn(QStringLiteral("Municipio"), QStringLiteral("Municipio"), 300, cultivo - 100 - 300);
    addColumn(QStringLiteral("Cultivo"), QStringLiteral("Cultivo"), cultivo, sup - 100 - cultivo);
    addColumn(QStringLiteral("Superficie"), QStringLiteral("Superficie"), sup, 1600, Align::Right,
              QStringLiteral("#####0.00"));
    provincia.addLine(QStringLiteral("linProvincia"), 300, 620, printWidth, 620);

    ReportSection& total = group(0).footer;
    total.height = 400;
    total.addLabel(QStringLiteral("lblTotal"), 300, 80, 800, 260, QStringLiteral("Total:"))
        .font(QStringLiteral("Tahoma"), 9, true);
    total.addField(QStringLiteral("txtTotalProvincia"), 1100, 80, sup - 100 - 1100, 260)
        .font(QStringLiteral("Tahoma"), 9, true);
    total.addField(QStringLiteral("txtTotal"), sup, 80, 1600, 260)
        .font(QStringLiteral("Tahoma"), 9, true)
        .aligned(Align::Right)
        .formatted(QStringLiteral("#####0.00"));
}

void rptCultivosMunicipio::reportStart()
{
    ListingReport::reportStart();
    // A run that stopped before its last footer would otherwise leave its partial sum in the first
    // province of this one.
    totalProvincia_ = 0;
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Listado de cultivos por municipio]")));
}

// Groups by the province's code, while the header and footer print its name.
QVariant rptCultivosMunicipio::groupKey(int, const ReportRow& row) const { return row[QStringLiteral("FPACCODPRV")]; }

void rptCultivosMunicipio::formatGroupHeader(int, const ReportRow& row)
{
    group(0).header[QStringLiteral("txtProvincia")].setValue(row[QStringLiteral("FPRVNOMBRE")]);
}

Report::Line rptCultivosMunicipio::formatDetail(const ReportRow& row)
{
    // An invalid row marks the end of the data, so this test must precede any reading of fields.
    // The method fills all three columns itself and doesn't call the base version.
    if (!row.isValid()) return Line::End;
    // The province and municipality codes are joined with no space between them, and the name
    // follows after one: "06" and "015" would start the text with "06015 ".
    detail[QStringLiteral("txtMunicipio")].text = textoOficina(row[QStringLiteral("FPACCODPRV")]) +
                                                  textoOficina(row[QStringLiteral("FPACCODMUN")]) + QLatin1Char(' ') +
                                                  textoOficina(row[QStringLiteral("FMUNNOMBRE")]);
    detail[QStringLiteral("txtCultivo")].text = textoOficina(row[QStringLiteral("FPAGCODPRD")]) + QLatin1Char(' ') +
                                                textoOficina(row[QStringLiteral("FPRDNOMBRE")]);
    const QVariant superficie = row[QStringLiteral("Superficie")];
    detail[QStringLiteral("txtSuperficie")].setValue(superficie);
    // A null area still gets its line but adds nothing to the province's total.
    if (!superficie.isNull()) totalProvincia_ += superficie.toDouble();
    return Line::Next;
}

void rptCultivosMunicipio::formatGroupFooter(int, const ReportRow& lastRow)
{
    // The name is taken from the last row of the group being closed, so the total is labelled with
    // its own province and not the next one.
    group(0).footer[QStringLiteral("txtTotalProvincia")].setValue(lastRow[QStringLiteral("FPRVNOMBRE")]);
    group(0).footer[QStringLiteral("txtTotal")].setValue(totalProvincia_);
    // Cleared only after it has been written, ready for the next province.
    totalProvincia_ = 0;
}

// ---- amounts per office branch

rptResumenImportesOficina::rptResumenImportesOficina(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptResumenImportesOficina"), Orientation::Portrait,
                    QStringLiteral("Resumen de Importes Estimados por Oficina"), QString()),
      datos_(datos)
{
    pageHeader.height = 1240;
    pageHeader[QStringLiteral("linCabecera2")].visible = false;
    // An equal share for each of the six amounts: with a printWidth of 10600, (10600 - 1100 -
    // 1100) / 6 gives 1400.
    const double anchoImporte = (printWidth - kAnchoSucursal - kAnchoSolicitantes) / std::size(kImportesOficina);

    ReportSection& banco = addGroup().header;
    // The extra kLine makes room for "Euros" below the two-line captions; the closing line,
    // linBanco, is moved down by the same amount.
    banco.height = 900 + kLine;
    cabeceraGrupo(banco, QStringLiteral("Entidad:"), 900);
    banco.addField(QStringLiteral("txtCodBanco"), 900, 60, 700, 260).font(QStringLiteral("Tahoma"), 9, true);
    banco.addField(QStringLiteral("txtBanco"), 1600, 60, printWidth - 1600, 260)
        .font(QStringLiteral("Tahoma"), 9, true);
    // Called before the columns are added, so that their captions go to the bank's band and repeat
    // with each bank.
    setHeadingBand(banco, 380);
    addColumn(QStringLiteral("Sucursal"), QStringLiteral("Sucursal"), 0, kAnchoSucursal);
    addColumn(QStringLiteral("Solicitantes"), QStringLiteral("Numero solicitantes"), kAnchoSucursal, kAnchoSolicitantes,
              Align::Right);
    // The amounts begin where the two fixed columns end, at 2200, and x moves on by one width for
    // each.
    double x = kAnchoSucursal + kAnchoSolicitantes;
    // "Euros" under the amount captions' two lines.
    const double yEuros = 380 + 2 * kLine;
    for (const ImporteOficina& i : kImportesOficina) {
        addColumn(QString::fromUtf8(i.titulo), QLatin1String(i.campo), x, anchoImporte, Align::Right,
                  QStringLiteral("#,###,##0.00"));
        // The query column is part of the name, so the six labels stay distinct, as in
        // "lblEurosImporte IC".
        banco
            .addLabel(QStringLiteral("lblEuros") + QLatin1String(i.campo), x, yEuros, anchoImporte, kLine - 20,
                      QStringLiteral("Euros"))
            .bold()
            .aligned(Align::Right, VAlign::Middle);
        x += anchoImporte;
    }
    banco.addLine(QStringLiteral("linBanco"), 0, 880 + kLine, printWidth, 880 + kLine);

    ReportSection& total = group(0).footer;
    total.height = 400;
    total.addLine(QStringLiteral("linTotal"), 0, 30, printWidth, 30);
    total.addLabel(QStringLiteral("lblTotalEntidad"), 0, 80, kAnchoSucursal, 260, QStringLiteral("Total entidad:"))
        .bold();
    total.addField(QStringLiteral("txtTotalSolicitantes"), kAnchoSucursal, 80, kAnchoSolicitantes, 260)
        .bold()
        .aligned(Align::Right);
    // Starts again at 2200 and walks the same table with the same width, which keeps each total
    // under its column.
    x = kAnchoSucursal + kAnchoSolicitantes;
    for (const ImporteOficina& i : kImportesOficina) {
        // formatGroupFooter rebuilds this name from the same table to find the field, so both
        // places must change together.
        total.addField(QStringLiteral("txtTotal") + QLatin1String(i.campo), x, 80, anchoImporte, 260)
            .bold()
            .aligned(Align::Right)
            .formatted(QStringLiteral("###,###,##0.00"));
        x += anchoImporte;
    }
}

void rptResumenImportesOficina::reportStart()
{
    ListingReport::reportStart();
    // Clears the applicants and the amounts alike, in case an earlier run ended before its last
    // footer.
    std::fill(std::begin(totales_), std::end(totales_), 0.0);
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Listado de importes por oficina]")));
}

QVariant rptResumenImportesOficina::groupKey(int, const ReportRow& row) const
{
    // The code decides the group, so banks whose names are empty and all print as "Ninguna" still
    // get separate totals.
    return row[QStringLiteral("Código banco")];
}

void rptResumenImportesOficina::formatGroupHeader(int, const ReportRow& row)
{
    ReportSection& s = group(0).header;
    s[QStringLiteral("txtCodBanco")].setValue(row[QStringLiteral("Código banco")]);
    const QString nombre = textoOficina(row[QStringLiteral("Banco")]);
    s[QStringLiteral("txtBanco")].text = nombre.isEmpty() ? kNinguna : nombre;
}

Report::Line rptResumenImportesOficina::formatDetail(const ReportRow& row)
{
    // The base version goes first because it fills the line from the row; the branch is then
    // overwritten where it needs "Ninguna".
    const Line linea = ListingReport::formatDetail(row);
    // Leaves before the totals, so the invalid row at the end of the data adds nothing.
    if (!row.isValid()) return linea;
    const QString sucursal = textoOficina(row[QStringLiteral("Sucursal")]);
    detail[QStringLiteral("txtSucursal")].text = sucursal.isEmpty() ? kNinguna : sucursal;
    totales_[0] += row[QStringLiteral("Numero solicitantes")].toDouble();
    for (size_t i = 0; i < std::size(kImportesOficina); ++i) {
        const QVariant v = row[QLatin1String(kImportesOficina[i].campo)];
        // Slot 0 belongs to the applicants, so each amount goes one place further on: "Importe
        // superficies" to slot 1 and "Importe total" to slot 6.
        if (!v.isNull()) totales_[i + 1] += v.toDouble();
    }
    return linea;
}

void rptResumenImportesOficina::formatGroupFooter(int, const ReportRow&)
{
    ReportSection& s = group(0).footer;
    // The total is summed as a double and turned into an integer here, so the count of applicants
    // carries no decimals.
    s[QStringLiteral("txtTotalSolicitantes")].setValue(qint64(totales_[0]));
    for (size_t i = 0; i < std::size(kImportesOficina); ++i)
        s[QStringLiteral("txtTotal") + QLatin1String(kImportesOficina[i].campo)].setValue(totales_[i + 1]);
    // The next bank starts from zero; without this its footer would include the banks before it.
    std::fill(std::begin(totales_), std::end(totales_), 0.0);
}

// ---- applications pending remittance

rptPendientes::rptPendientes(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptPendientes"), Orientation::Portrait, QStringLiteral("Fichero de Solicitantes"),
                    QString()),
      datos_(datos)
{
    pageHeader.height = 1240;
    pageHeader[QStringLiteral("linCabecera2")].visible = false;

    ReportSection& solicitante = addGroup().header;
    solicitante.height = 640;
    cabeceraGrupo(solicitante, QStringLiteral("Solicitante:"), 1200);
    // This pointer and the others kept below are used throughout the run, so the controls must
    // stay where they are in memory once they have been added.
    txtCifNif_ =
        &solicitante.addField(QStringLiteral("txtCifNif"), 1200, 60, 1300, 260).font(QStringLiteral("Tahoma"), 9, true);
    txtNombre_ = &solicitante.addField(QStringLiteral("txtNombre"), 2500, 60, printWidth - 2500, 260)
                      .font(QStringLiteral("Tahoma"), 9, true);
    setHeadingBand(solicitante, 360);
    addColumn(QStringLiteral("Solicitud"), QStringLiteral("Solicitud"), 300, 1000, Align::Right);
    // The five flag columns start at 1500, 2500, 3500, 4500 and 5500, leaving x at 6500. The
    // closing date then begins at 6700 and takes the rest of the line.
    double x = 1500;
    for (size_t i = 0; i < std::size(kMarcasPendientes); ++i) {
        const QString campo = QString::fromUtf8(kMarcasPendientes[i]);
        addColumn(campo, campo, x, 1000, Align::Center);
        ReportControl& casilla = detail[QStringLiteral("txt") + campo];
        casillas_[i] = &casilla;
        // Without a data field the base version has no column to copy here, and the box shows only
        // the "X" or blank that formatDetail writes.
        casilla.dataField.clear();
        // A box 200 wide, set in by 400, is centred in its column of 1000: the first one spans
        // 1900 to 2100.
        casilla.left = x + 400;
        casilla.width = 200;
        casilla.top = 20;
        // Together with the top of 20, this leaves a margin of 20 above and below the box within a
        // line of kLine.
        casilla.height = kLine - 40;
        casilla.framed(10);
        x += 1000;
    }
    // The closing date is written by the line itself.
    txtFecha_ = &addColumn(QStringLiteral("Fecha cierre"), QStringLiteral("Fecha"), x + 200, printWidth - x - 200);
    txtFecha_->dataField.clear();
    solicitante.addLine(QStringLiteral("linSolicitante"), 300, 620, printWidth, 620);

    ReportSection& total = group(0).footer;
    total.height = 400;
    total.addLabel(QStringLiteral("lblPendientes"), 300, 80, 2200, 260, QStringLiteral("Solicitudes pendientes:"))
        .bold();
    txtPendientes_ =
        &total.addField(QStringLiteral("txtPendientes"), 2500, 80, 1000, 260).bold().formatted(QStringLiteral("#,##0"));
}

QString rptPendientes::FechaCierre(const QVariant& fecha)
{
    // A null value, or one that neither conversion below can read, gives an empty text and not an
    // error.
    if (fecha.isNull()) return {};
    QDateTime f = fecha.toDateTime();
    // Tried only when Qt's own conversion fails, which lets dates stored as Spanish text through.
    if (!f.isValid()) f = SpanishText::parseDateTime(fecha.toString());
    if (!f.isValid()) return {};
    const int hora = f.time().hour();
    // Hours 0 and 12 both print as 12, and 13 prints as 1. AM or PM is chosen from the 24-hour
    // value, so 00:07 becomes "12:07 AM" and 13:07 "1:07 PM".
    const int hora12 = hora % 12 == 0 ? 12 : hora % 12;
    // The month goes before the day, both without padding, while the year is filled to four digits
    // and the minutes to two.
    return QStringLiteral("%1/%2/%3 %4:%5 %6")
        .arg(f.date().month())
        .arg(f.date().day())
        .arg(f.date().year(), 4, 10, QLatin1Char('0'))
        .arg(hora12)
        .arg(f.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(hora < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString rptPendientes::columnaCif() const
{
    // The query for "3" names the applicant's column differently from the other two; grouping and
    // the header both depend on finding the right one.
    return LetTipo == QLatin1String("3") ? QStringLiteral("CifNif") : QStringLiteral("FsolCifNif");
}

void rptPendientes::reportStart()
{
    ListingReport::reportStart();
    lineasSolicitante_ = 0;
    QString titulo;
    QString consulta;
    // LetTipo is read only here and in columnaCif, called below, so it must be set before the
    // report starts; a later change doesn't affect the run.
    if (LetTipo == QLatin1String("1")) {
        titulo = QStringLiteral("Listado de solicitudes pendientes de remesar por solicitante");
        consulta = QStringLiteral("[Listado de solicitudes pendientes PAC]");
    } else if (LetTipo == QLatin1String("2")) {
        titulo = QStringLiteral("Listado de solicitudes remesadas incompletas");
        consulta = QStringLiteral("[Listado de solicitudes complementarias]");
    } else if (LetTipo == QLatin1String("3")) {
        titulo = QStringLiteral("Listado de solicitudes incompletas pendientes de remesa complementaria");
        consulta = QStringLiteral("[Listado de solicitudes pendientes complementar]");
    }
    pageHeader[QStringLiteral("lblTitulo3")].text = titulo;
    title = QStringLiteral("Fichero de Solicitantes") + (titulo.isEmpty() ? QString() : QStringLiteral(" - ") + titulo);
    // Any other LetTipo leaves consulta empty: no query is run, the listing has no rows and the
    // title stays without its second part.
    setRows(consulta.isEmpty() ? ReportRows() : ReportRows::fromNamedQuery(datos_, consulta));
    const ReportRows& filas = rows();
    // Positions belong to the rows just set, so they are looked up after setRows and again on each
    // run; another LetTipo brings another query and perhaps another column name.
    columnas_.cif = filas.column(columnaCif());
    columnas_.apellido1 = filas.column(QStringLiteral("fsolapell1"));
    columnas_.apellido2 = filas.column(QStringLiteral("fsolapell2"));
    columnas_.nombre = filas.column(QStringLiteral("fsolnombre"));
    columnas_.fecha = filas.column(QStringLiteral("Fecha"));
    for (size_t i = 0; i < std::size(kMarcasPendientes); ++i)
        columnas_.marcas[i] = filas.column(QString::fromUtf8(kMarcasPendientes[i]));
    // Keeps the cache to the texts of a single run.
    fechas_.clear();
}

// Relies on the position found in reportStart, which therefore has to run before any grouping.
QVariant rptPendientes::groupKey(int, const ReportRow& row) const { return row[columnas_.cif]; }

void rptPendientes::formatGroupHeader(int, const ReportRow& row)
{
    txtCifNif_->setValue(row[columnas_.cif]);
    txtNombre_->text = textoOficina(row[columnas_.apellido1]) + QLatin1Char(' ') +
                       textoOficina(row[columnas_.apellido2]) + QLatin1Char(' ') + textoOficina(row[columnas_.nombre]);
}

QString rptPendientes::fechaCierre(const QVariant& fecha)
{
    // Only texts are cached, as they can serve as the key; a value of another type is converted
    // each time.
    if (fecha.typeId() != QMetaType::QString) return FechaCierre(fecha);
    const QString texto = fecha.toString();
    const auto hecha = fechas_.constFind(texto);
    if (hecha != fechas_.constEnd()) return hecha.value();
    const QString escrita = FechaCierre(fecha);
    // An empty result is stored too, so a text that can't be read as a date is parsed just once
    // per run.
    fechas_.insert(texto, escrita);
    return escrita;
}

Report::Line rptPendientes::formatDetail(const ReportRow& row)
{
    // The base version fills the ordinary columns first; the boxes and the date, which have no
    // data field, are written after it.
    const Line linea = ListingReport::formatDetail(row);
    if (!row.isValid()) return linea;
    // Box and column share the index of kMarcasPendientes, so the arrays must keep its order and
    // length. Any value other than zero is marked, -1 as well as 1, and a null leaves the box
    // blank.
    for (size_t i = 0; i < std::size(kMarcasPendientes); ++i)
        casillas_[i]->text = row[columnas_.marcas[i]].toDouble() != 0 ? QStringLiteral("X") : QString();
    txtFecha_->text = fechaCierre(row[columnas_.fecha]);
    // Counted after the test for an invalid row, so the total covers only lines with an
    // application.
    ++lineasSolicitante_;
    return linea;
}

void rptPendientes::formatGroupFooter(int, const ReportRow&)
{
    txtPendientes_->setValue(lineasSolicitante_);
    // Back to zero once written, so each applicant's footer counts that applicant's lines alone.
    lineasSolicitante_ = 0;
}
