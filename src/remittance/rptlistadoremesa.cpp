/*
 * Prints the listing of one remittance of applications. The constructor lays out header and footer
 * once; on a run, reportStart sends LetRemesa to the query, loads the rows and fills the texts
 * that depend on them, and formatDetail then turns each row into a printed line. The Let...
 * members and fecha have to be set before the run, because reportStart reads them. The static
 * helpers take the listing or section they work on, so another report can share them. Controls are
 * found by name, so the helpers that lay out must run before those that fill in.
 */
#include "remittance/rptlistadoremesa.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_texto.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/spanish_text.h"

namespace {

// Tops of the two boxes and of the column headings. A box is 240 high, so the first ends at 1500,
// before the second starts at 1520, and that one ends at 1760, clear of the headings at 1840.
// Moving one means checking the others.
constexpr double kCasilla1 = 1260;
constexpr double kCasilla2 = 1520;
constexpr double kCabeceras = 1840;

// Cif1 and Cif3 have no heading of their own because CabeceraConCasillas stretches the heading of
// Cif2 over all three. The second entry of each column is the name that formatDetail looks for
// after "txt".
const ListingReport::Column kColumnasListado[] = {
    {"Nº Orden", "Orden", 900, Align::Center, ""}, {"Apellidos y nombre", "Nombre", 4700, Align::Left, ""},
    {"", "Cif1", 400, Align::Center, ""},          {"CIF / NIF", "Cif2", 1400, Align::Center, ""},
    {"", "Cif3", 400, Align::Center, ""},          {"Dígito de control", "DC", 1400, Align::Center, ""},
    {"Tipo ", "TipSol", 1100, Align::Left, ""},
};

}  // namespace

// The title given here is the plain one, as the flags are not known yet; reportStart replaces it
// with the title for the run.
rptListadoRemesa::rptListadoRemesa(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptListadoRemesa"), Orientation::Portrait, Titulo(false, false), QString()),
      datos_(datos)
{
    CabeceraConCasillas(*this, QStringLiteral("lblDisco"), QStringLiteral("lblEnvio"), kColumnasListado);
    PieFirmado(*this);
}

void rptListadoRemesa::CabeceraConCasillas(ListingReport& listado, const QString& casilla1, const QString& casilla2,
                                           std::span<const ListingReport::Column> columnas)
{
    ReportSection& cabecera = listado.pageHeader;
    cabecera.addLabel(casilla1, 0, kCasilla1, listado.printWidth, 240, {}).bold();
    cabecera.addLabel(casilla2, 0, kCasilla2, listado.printWidth, 240, {}).bold();
    // The two rules enclose the headings: one 30 above their top, the other one line height below
    // it. The section height leaves 60 more under the second rule.
    cabecera[QStringLiteral("linCabecera1")].top = kCabeceras - 30;
    cabecera[QStringLiteral("linCabecera2")].top = kCabeceras + kLine;
    cabecera.height = kCabeceras + kLine + 60;
    listado.setHeadingBand(cabecera, kCabeceras);
    listado.addColumns(columnas, 0, 40, 20);
    // The labels must exist, so this follows addColumns. The left edge is moved before the width
    // is worked out from it: with Cif1 starting at 100 and Cif3 ending at 2300, the heading
    // becomes 2200 wide.
    ReportControl& cif = cabecera[QStringLiteral("lblCif2")];
    cif.left = cabecera[QStringLiteral("lblCif1")].left;
    cif.width = cabecera[QStringLiteral("lblCif3")].x2() - cif.left;
}

void rptListadoRemesa::PonCifNif(ReportSection& seccion, const QString& prefijo, const QString& cif)
{
    // An empty prefijo gives "txtCif1" to "txtCif3"; a listing with a second set of boxes can tell
    // them apart by its prefijo.
    for (int parte = 1; parte <= 3; ++parte)
        seccion[QStringLiteral("txt") + prefijo + QStringLiteral("Cif") + QString::number(parte)].setValue(
            Funciones::ParteCifNif(cif, parte));
}

void rptListadoRemesa::PieFirmado(ListingReport& listado)
{
    ReportSection& pie = listado.pageFooter;
    // These two labels of the standard footer give up their place to the signature, so they can no
    // longer be looked up by name in a listing that has called this.
    std::erase_if(pie.controls, [](const auto& c) {
        return c->name == QLatin1String("lblFLEft") || c->name == QLatin1String("lblFRight");
    });
    // The lowest row starts at 450 and is 220 high, ending at 670, so a height of 780 holds both
    // rows.
    pie.height = 780;
    pie.addLabel(QStringLiteral("lblFirma"), 0, 150, 800, 220, QStringLiteral("Firma:")).bold();
    pie.addField(QStringLiteral("txtLugar"), 900, 150, 2600, 220);
    pie.addField(QStringLiteral("txtFechaPie"), 3600, 150, 4200, 220);
    pie.addLabel(QStringLiteral("lblFdo"), 0, 450, 600, 220, QStringLiteral("Fdo:")).bold();
    pie.addField(QStringLiteral("txtFirmante"), 650, 450, 4000, 220);
    // The page number moves down to the row of the signer's name.
    for (const char* n : {"lblPagina", "txtPagina", "lblDe", "txtPaginas"}) pie[QLatin1String(n)].top = 450;
}

// Expects a valid date; reportStart falls back to today before calling it. The fields it fills are
// those PieFirmado added.
void rptListadoRemesa::RellenaPieFirmado(ListingReport& listado, const QDate& d, const QString& responsable)
{
    // Years print plainly.
    listado.pageFooter[QStringLiteral("txtFechaPie")].setValue(QString::number(d.day()) + QStringLiteral(" de ") +
                                                               SpanishText::monthName(d.month()).toUpper() +
                                                               QStringLiteral(" de ") + QString::number(d.year()));
    listado.pageFooter[QStringLiteral("txtFirmante")].setValue(responsable);
}

QString rptListadoRemesa::Titulo(bool modificacion, bool especial)
{
    // The two flags are independent: with both set, both additions follow the base title, the
    // modification first.
    QString t = QStringLiteral("Listado de remesa");
    if (modificacion) t += QStringLiteral(" (Modificación de la Solicitud Única)");
    if (especial) t += QStringLiteral(" (Remesa de solicitudes incompletas)");
    return t;
}

QString rptListadoRemesa::Nombre(const QVariant& apellido1, const QVariant& apellido2, const QVariant& nombre)
{
    // Trimming removes the spaces left at the ends when the first surname or the name is empty.
    return (Funciones::NuloACadena(apellido1) + QLatin1Char(' ') + Funciones::NuloACadena(apellido2) +
            QLatin1Char(' ') + Funciones::NuloACadena(nombre))
        .trimmed();
}

QString rptListadoRemesa::Casilla(const QString& texto, bool marcada)
{
    return (marcada ? QStringLiteral("[ X ] ") : QStringLiteral("[   ] ")) + texto;
}

void rptListadoRemesa::reportStart()
{
    ListingReport::reportStart();
    // The count starts again with each run, so printing the same report object twice numbers from
    // 1 both times.
    orden_ = 0;
    const QString titulo = Titulo(LetModificacion, LetEspecial);
    pageHeader[QStringLiteral("lblTitulo2")].text = titulo;
    const QString relacion =
        QStringLiteral("Relación de expedientes remesados con el número de remesa ") + QString::number(LetRemesa);
    pageHeader[QStringLiteral("lblTitulo3")].text = relacion;
    title = titulo + QStringLiteral(" - ") + relacion;

    // The parameter has to be in place before the named query is run on the next line.
    datos_.ParamQuery(QStringLiteral("[Remesa]"), LetRemesa);
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Listado de remesa PAC]")));
    const ReportRows& f = rows();
    // Reads from the first row only: the entity's name, code and responsible person are taken as
    // common to the whole remittance.
    const auto valor = [&](const char* columna) { return Funciones::NuloACadena(f.value(0, QLatin1String(columna))); };
    // One date serves both header and footer, so the two cannot differ even if midnight passes
    // during the run.
    const QDate d = fecha.isValid() ? fecha : QDate::currentDate();
    const QString mes = SpanishText::monthName(d.month()).toUpper();
    // The year of the same date: a remittance made in the next year is not dated a year early.
    pageHeader[QStringLiteral("lblCondiciones")].text =
        QStringLiteral("por la Entidad Colaboradora ") + valor("FENTNOMBRE") + QStringLiteral("  ") +
        valor("FENTCODIGO") + QStringLiteral(" el día ") + QString::number(d.day()) + QStringLiteral(" de ") + mes +
        QStringLiteral(" de ") + QString::number(d.year());
    // Exactly one of the two boxes is marked, since both depend on LetDisco, the second on its
    // negation.
    pageHeader[QStringLiteral("lblDisco")].text =
        Casilla(QStringLiteral("Remesa en disco como soporte magnético"), LetDisco);
    pageHeader[QStringLiteral("lblEnvio")].text =
        Casilla(QStringLiteral("Remesa a través de envío electrónico de ficheros"), !LetDisco);
    RellenaPieFirmado(*this, d, valor("FENTRESPON"));
}

Report::Line rptListadoRemesa::formatDetail(const ReportRow& row)
{
    // Checked before anything else, so the end of the rows neither reads a column nor uses up an
    // order number.
    if (!row.isValid()) return Line::End;
    const QString cif = Funciones::NuloACadena(row[QStringLiteral("FSOLCIFNIF")]);
    const auto pon = [&](const char* campo, const QVariant& v) {
        detail[QStringLiteral("txt") + QLatin1String(campo)].setValue(v);
    };
    // Incremented before use, so the first line gets 1.
    pon("Orden", ++orden_);
    pon("Nombre", Nombre(row[QStringLiteral("FSOLAPELL1")], row[QStringLiteral("FSOLAPELL2")],
                         row[QStringLiteral("FSOLNOMBRE")]));
    PonCifNif(detail, {}, cif);
    pon("DC", Funciones::RellenaCeros(row[QStringLiteral("FDE2DC")], 5));
    pon("TipSol", row[QStringLiteral("TipSol")]);
    return Line::Next;
}
