/*
 * Lists the declared enclosures with incidence 204 and those whose geometry changed, as two parts
 * of one report. Both kinds of record become rows of one shared column set, led by a part number
 * that is the group key. The sections hold both parts' controls on top of each other, and the
 * format methods pick a set by looking for "204" in the control name. Two state members tell the
 * page heading when to repeat column headings. ListarIncidenciasRecintos gathers the data and
 * decides whether there is anything to preview.
 */
#include "applicants/rptincidenciasrecintos.h"

#include <QDir>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/report/funciones_informes.h"
#include "shell/report/report_sink.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"

namespace {

// The part numbers must differ from 0, which parteEnCurso_ uses for "no part being printed".
constexpr int kParte204 = 1;
constexpr int kParteGeometria = 3;
const QString kParte = QStringLiteral("Parte");

// These names serve as captions, as endings of control names and as row columns. The reference
// names below repeat five of them, so their row columns take the suffix A (old) or N (new) to stay
// distinct.
const char* const kColumnas204[] = {"Incidencia", "Provincia", "Municipio", "Poligono", "Parcela", "Recinto"};
const char* const kColumnasReferencia[] = {"Provincia", "Municipio", "Poligono", "Parcela", "Recinto"};
constexpr double kAncho204 = 1300;
constexpr double kAnchoRef = 850;
constexpr double kInicioNueva = 4400;
constexpr double kUso = 8750;
constexpr double kSuperficie = 9400;
constexpr double kLinea = 240;
constexpr double kAltoCabecera = 1500;
// Lies below kAltoCabecera, so the repeated headings start under the normal page heading (1540
// against 1500).
constexpr double kContinuacion = 1540;
const QString kPagina = QStringLiteral("pag");

// Ends without a full stop because each caller adds its own ending.
QString notaGeometria()
{
    return QStringLiteral("(*) Superficie obtenida al cortar el recinto de SIGPAC 2012 con SIGPAC ") +
           QString::number(Product::kCampana);
}

}  // namespace

// The column headings of the 204 part at top, in the part's heading or, on the pages it continues on, in the page
// heading (prefijo "pag").
void rptIncidenciasRecintos::cabeceras204(ReportSection& s, double top, const QString& prefijo)
{
    double x = 0;
    for (const char* c : kColumnas204) {
        s.addLabel(prefijo + QStringLiteral("lbl204") + QLatin1String(c), x, top, kAncho204, kLinea, QLatin1String(c))
            .bold()
            .aligned(x == 0 ? Align::Left : Align::Right);
        x += kAncho204 + 100;
    }
    // x has gone one step past the last column: 6 * 1400 = 8400, so the rule ends at 8300, the
    // right edge of the sixth column.
    s.addLine(prefijo + QStringLiteral("lin204"), 0, top + 260, x - 100, top + 260).tag = QStringLiteral("False");
}

// Two bands of five reference columns, each 5 * 850 = 4250 wide, start at 0 and at 4400; the
// second ends at 8650, just before the use column at 8750. The prefix keeps control names apart
// between the group heading and the page heading.
void rptIncidenciasRecintos::cabecerasGeometria(ReportSection& s, double top, const QString& prefijo)
{
    s.addLabel(prefijo + QStringLiteral("lblGeoAnterior"), 0, top, 5 * kAnchoRef, kLinea,
               QStringLiteral("SigPac - Campaña 2012"))
        .bold()
        .aligned(Align::Center)
        .framed();
    s.addLabel(prefijo + QStringLiteral("lblGeoNueva"), kInicioNueva, top, 5 * kAnchoRef, kLinea,
               QStringLiteral("SigPac - Campaña %1").arg(Product::kCampana))
        .bold()
        .aligned(Align::Center)
        .framed();
    for (int lado = 0; lado < 2; ++lado) {
        const QString sufijo = lado == 0 ? QStringLiteral("A") : QStringLiteral("N");
        for (int i = 0; i < 5; ++i) {
            const QString c = QLatin1String(kColumnasReferencia[i]);
            // For example, lado 1 and i 3 give "lblGeoParcelaN" at 4400 + 3 * 850 = 6950.
            s.addLabel(prefijo + QStringLiteral("lblGeo") + c + sufijo, lado * kInicioNueva + i * kAnchoRef, top + 280,
                       kAnchoRef, 480, c)
                .bold()
                .aligned(Align::Right, VAlign::Bottom);
        }
    }
    s.addLabel(prefijo + QStringLiteral("lblGeoUso"), kUso, top + 280, 550, 480, QStringLiteral("Uso"))
        .bold()
        .aligned(Align::Center, VAlign::Bottom);
    s.addLabel(prefijo + QStringLiteral("lblGeoSuperficie"), kSuperficie, top + 280, printWidth - kSuperficie, 480,
               QStringLiteral("Superficie Corte en Áreas (*)"))
        .bold()
        .wrapped()
        .aligned(Align::Right, VAlign::Bottom);
    s.addLine(prefijo + QStringLiteral("linGeo"), 0, top + 780, printWidth, top + 780).tag = QStringLiteral("False");
}

rptIncidenciasRecintos::rptIncidenciasRecintos() : Report(QStringLiteral("rptIncidenciasRecintos"))
{
    printWidth = pageWidth() - 2 * 567;
    setFont(ReportFont{QStringLiteral("Tahoma"), 8, false});

    pageHeader.height = kAltoCabecera;
    pageHeader.addImage(QStringLiteral("imgLogoVelmar"), 0, 90, 1600, 855);
    pageHeader.addLabel(QStringLiteral("lblTitulo1"), 1800, 90, 8000, 330, Product::name())
        .font(QStringLiteral("Tahoma"), 14, true);
    pageHeader
        .addLabel(QStringLiteral("lblTitulo2"), 1800, 450, 8000, 270,
                  QStringLiteral("Información sobre los recintos declarados"))
        .font(QStringLiteral("Tahoma"), 11, true);
    pageHeader.addLabel(QStringLiteral("lblSolicitante"), 0, 1100, 1000, kLinea, QStringLiteral("Solicitante:")).bold();
    pageHeader.addField(QStringLiteral("txtSolicitante"), 1000, 1100, 6200, kLinea);
    pageHeader.addLabel(QStringLiteral("lblNif"), 7400, 1100, 800, kLinea, QStringLiteral("Nif/Dni:")).bold();
    pageHeader.addField(QStringLiteral("txtNif"), 8200, 1100, 2000, kLinea);
    pageHeader.addLine(QStringLiteral("linCabecera"), 0, 1420, printWidth, 1420);
    // Both sets of repeated headings share the same place; formatPageHeader shows one of them at
    // most.
    cabeceras204(pageHeader, kContinuacion, kPagina);
    cabecerasGeometria(pageHeader, kContinuacion, kPagina);

    ReportGroup& parte = addGroup();
    ReportSection& h = parte.header;
    // Incidence 204.
    h.addLabel(QStringLiteral("lbl204Titulo"), 0, 120, printWidth, 280,
               QStringLiteral("Recintos con incidencias del tipo 204"))
        .font(QStringLiteral("Tahoma"), 10, true);
    h.addLabel(QStringLiteral("lbl204Nota"), 0, 440, printWidth, 480,
               QStringLiteral("Se ha comprobado que los recintos recuperados presentan incidencias tipo 204 en el "
                              "diagnostico de la validación ejecutada por los servicios de Marvendel para la campaña "
                              "2012 en Diciembre de 2012."))
        .wrapped();
    cabeceras204(h, 980, QString());
    double x = 0;
    for (const char* c : kColumnas204) {
        // Same start and step as in cabeceras204, so that values stand under their headings. The
        // "204" in the name is what formatDetail goes by.
        detail.addField(QStringLiteral("txt204") + QLatin1String(c), x, 0, kAncho204, kLinea)
            .aligned(x == 0 ? Align::Left : Align::Right)
            .bound(QLatin1String(c));
        x += kAncho204 + 100;
    }
    // Geometry changes: the old and the new reference side by side.
    h.addLabel(QStringLiteral("lblGeoTitulo"), 0, 120, printWidth, 280,
               QStringLiteral("Recintos con cambios en la geometría"))
        .font(QStringLiteral("Tahoma"), 10, true);
    cabecerasGeometria(h, 480, QString());
    for (int lado = 0; lado < 2; ++lado) {
        const QString sufijo = lado == 0 ? QStringLiteral("A") : QStringLiteral("N");
        for (int i = 0; i < 5; ++i) {
            const QString c = QLatin1String(kColumnasReferencia[i]);
            // Bound to the suffixed column, such as "ProvinciaA"; the positions repeat those of
            // cabecerasGeometria and have to change together with them.
            detail
                .addField(QStringLiteral("txtGeo") + c + sufijo, lado * kInicioNueva + i * kAnchoRef, 0, kAnchoRef,
                          kLinea)
                .aligned(Align::Right)
                .bound(c + sufijo);
        }
    }
    detail.addField(QStringLiteral("txtGeoUso"), kUso, 0, 550, kLinea)
        .aligned(Align::Center)
        .bound(QStringLiteral("Uso"));
    detail.addField(QStringLiteral("txtGeoSuperficie"), kSuperficie, 0, printWidth - kSuperficie, kLinea)
        .aligned(Align::Right)
        .formatted(QStringLiteral("#,##0.00"))
        .bound(QStringLiteral("Superficie"));
    detail.height = kLinea;

    parte.footer.addLabel(QStringLiteral("lblGeoNota"), 0, 120, printWidth, kLinea, notaGeometria() + QLatin1Char('.'));

    pageFooter.height = 700;
    pageFooter.addLine(QStringLiteral("linPie"), 0, 60, printWidth, 60);
    pageFooter.addLabel(QStringLiteral("lblNotaPie"), 0, 120, printWidth, kLinea,
                        notaGeometria() + QStringLiteral(". Dicho dato es orientativo."));
    pageFooter.addLabel(QStringLiteral("lblPagina"), 4200, 420, 700, kLinea, QStringLiteral("Página:"))
        .aligned(Align::Right);
    pageFooter.addField(QStringLiteral("txtPagina"), 4950, 420, 500, kLinea)
        .aligned(Align::Center)
        .formatted(QStringLiteral("#,##0"))
        .summary = Summary::PageNumber;
    pageFooter.addLabel(QStringLiteral("lblDe"), 5450, 420, 300, kLinea, QStringLiteral("de")).aligned(Align::Center);
    pageFooter.addField(QStringLiteral("txtPaginas"), 5750, 420, 500, kLinea)
        .aligned(Align::Center)
        .formatted(QStringLiteral("#,##0"))
        .summary = Summary::PageCount;
}

void rptIncidenciasRecintos::reportStart()
{
    // Without this reset, a part left over from an earlier run could put repeated headings on the
    // first page.
    parteEnCurso_ = 0;
    cabeceraPendiente_ = false;
    Funciones::FormatoInforme(*this, true);
    pageHeader[QStringLiteral("txtSolicitante")].text = Solicitante;
    pageHeader[QStringLiteral("txtNif")].text = CifNif;

    // The order of the columns here has to match the order in which both loops below append their
    // values.
    QStringList columnas{kParte};
    for (const char* c : kColumnas204) columnas << QLatin1String(c);
    for (const char* c : kColumnasReferencia) columnas << QLatin1String(c) + QLatin1Char('A');
    for (const char* c : kColumnasReferencia) columnas << QLatin1String(c) + QLatin1Char('N');
    columnas << QStringLiteral("Uso") << QStringLiteral("Superficie");
    // There are 1 + 6 + 5 + 5 + 2 = 19 columns and a 204 row fills the first 7, so 12 nulls
    // complete it.
    const int nulos = int(columnas.size()) - 7;
    std::vector<QVariantList> filas;
    // All 204 rows go in before the geometry rows, so the rows of a part stay together and each
    // part forms a single group.
    for (const auto& i : incidencias204) {
        QVariantList f{kParte204,          i.incidencia,      i.recinto.provincia, i.recinto.municipio,
                       i.recinto.poligono, i.recinto.parcela, i.recinto.recinto};
        for (int n = 0; n < nulos; ++n) f << QVariant();
        filas.push_back(std::move(f));
    }
    for (const auto& g : cambiosGeometria) {
        QVariantList f{kParteGeometria};
        // Skips the six columns of the 204 part; the two references and the last two values then
        // bring the row to 19.
        for (int n = 0; n < 6; ++n) f << QVariant();
        // The old reference goes first because the columns with suffix A come before those with N.
        for (const auto* r : {&g.anterior, &g.nueva})
            f << r->provincia << r->municipio << r->poligono << r->parcela << r->recinto;
        f << g.uso << g.superficie;
        filas.push_back(std::move(f));
    }
    setRows(ReportRows(columnas, std::move(filas)));
}

void rptIncidenciasRecintos::reportEnd()
{
    // The lists are emptied at the end of a run, so they must be filled again before the same
    // object prints another time.
    incidencias204.clear();
    cambiosGeometria.clear();
}

QVariant rptIncidenciasRecintos::groupKey(int, const ReportRow& row) const { return row[kParte]; }

void rptIncidenciasRecintos::formatGroupHeader(int, const ReportRow& row)
{
    const bool es204 = row[kParte].toInt() == kParte204;
    ReportSection& h = group(0).header;
    // Shows one part's controls and hides the other's. A new control of the 204 part needs "204"
    // in its name, and one of the geometry part must not have it.
    for (auto& c : h.controls) c->visible = c->name.contains(QLatin1String("204")) == es204;
    // Each height leaves 60 under the heading rule, which lies at 980 + 260 = 1240 for 204 and at
    // 480 + 780 = 1260 for geometry.
    h.height = es204 ? 1300 : 1320;
    parteEnCurso_ = row[kParte].toInt();
    // Stays set until formatDetail handles a line, so a page heading formatted in between does not
    // repeat the column headings.
    cabeceraPendiente_ = true;
}

void rptIncidenciasRecintos::formatPageHeader()
{
    // A part that goes on from the page before repeats its column headings.
    const bool continua = parteEnCurso_ != 0 && !cabeceraPendiente_;
    const bool es204 = parteEnCurso_ == kParte204;
    for (auto& c : pageHeader.controls) {
        // Touches just the controls prefixed "pag"; the logo, titles and applicant's data stay as
        // they are. When no part continues, both sets are hidden.
        if (c->name.startsWith(kPagina)) c->visible = continua && c->name.contains(QLatin1String("204")) == es204;
    }
    // The page heading grows to hold the repeated headings: 1840 for 204, whose rule is at 1800,
    // and 2380 for geometry, whose rule is at 2320.
    pageHeader.height = !continua ? kAltoCabecera : es204 ? kContinuacion + 300 : kContinuacion + 840;
}

void rptIncidenciasRecintos::formatGroupFooter(int, const ReportRow& lastRow)
{
    const bool es204 = lastRow[kParte].toInt() == kParte204;
    ReportSection& f = group(0).footer;
    // The note explains the cut area, which only the geometry part prints; the 204 part keeps a
    // shorter footer as a gap.
    f[QStringLiteral("lblGeoNota")].visible = !es204;
    f.height = es204 ? 240 : 480;
    // The part is finished, so a page that starts after this footer gets no repeated headings.
    parteEnCurso_ = 0;
}

Report::Line rptIncidenciasRecintos::formatDetail(const ReportRow& row)
{
    if (!row.isValid()) return Line::End;
    const bool es204 = row[kParte].toInt() == kParte204;
    cabeceraPendiente_ = false;
    for (auto& c : detail.controls) {
        c->visible = c->name.contains(QLatin1String("204")) == es204;
        // Hidden controls are set as well; their columns are null in this row because reportStart
        // padded them.
        c->setValue(row[c->dataField]);
    }
    return Line::Next;
}

namespace IncidenciasRecintos {

void ListarIncidenciasRecintos(cClaseDatosADO& datos, cClaseDatosDAO* sigpac, const QString& cifNif,
                               const QString& solicitante, bool desdeComando, Prompter& prompter, ReportSink& informes,
                               const QString& procedimiento)
{
    Funciones::AbreBDIncidencias(prompter, QDir(datos.directorio()).filePath(QStringLiteral("Incidencias.mdb")));
    cClaseDatosDAO* incidencias = Funciones::oDatosIncidencias();
    // The opener has told the user why it could not open it.
    if (!incidencias) return;
    // An error in one step makes the later steps be skipped, and it is reported once at the end,
    // after the database is closed.
    Error e;
    const QList<Referencia> cambiados = RecintosCambiados(datos, *incidencias, cifNif, e);
    bool hay204 = false;
    // This first call is only tested for an empty result; the rows to print are fetched below with
    // the flag set to false.
    if (!e) hay204 = !Incidencias204(datos, *incidencias, cifNif, true, e).isEmpty();
    if (!e && (hay204 || !cambiados.isEmpty())) {
        rptIncidenciasRecintos informe;
        informe.CifNif = cifNif;
        informe.Solicitante = solicitante;
        if (hay204) {
            Error ignorado;  // a failed step of this part leaves fewer rows
            informe.incidencias204 = Incidencias204(datos, *incidencias, cifNif, false, ignorado);
        }
        // Unlike the 204 rows, a failure here goes into e, so nothing is previewed and the error
        // is reported.
        informe.cambiosGeometria = CambiosGeometria(*incidencias, sigpac, cambiados, e);
        if (!e) informes.preview(informe, QString());
    } else if (!e && desdeComando) {
        // Said only when the user gave the command; a listing started otherwise ends silently if
        // it finds nothing.
        prompter.message(QStringLiteral("No se han encontrado incidencias en los recintos declarados."),
                         Icon::Information);
    }
    // Reached on success, on error and when nothing was found; the early return above is the one
    // path without it, as there no database was obtained.
    Funciones::CierraBDIncidencias();
    if (e) prompter.reportError(e.at(QStringLiteral("frmSolicitantes"), procedimiento));
}

}  // namespace IncidenciasRecintos
