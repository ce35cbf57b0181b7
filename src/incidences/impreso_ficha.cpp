/*
 * Builds the landscape frame of a printed sheet: logo, title, file data, signature block and one
 * grid chosen from several. The constructor lays out the fixed controls, while cabecera, pie and
 * anadeRejilla add the rest at positions the caller gives. When the report starts, reportStart
 * loads the sheet, its representative and its file number into ficha_, which the header, the page
 * footer and the signature then draw on. Both cabecera and pie must have run before printing,
 * because reportStart and formatReportFooter look up their controls by name.
 */
#include "incidences/impreso_ficha.h"

#include "incidences/rejilla_impresa.h"
#include "shell/db/cclasedatosado.h"
#include "shell/report/funciones_informes.h"
#include "shell/report/logo.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"

namespace {

// Holds the framed DC box, which starts at 40 and is 300 high, so it ends at 340 and leaves 40
// below it.
constexpr double kPieAltoFicha = 380;

}  // namespace

ImpresoFicha::ImpresoFicha(const QString& nombre, const QString& titulo, cClaseDatosADO& datos, Prompter* prompter)
    : Report(nombre), datos_(datos), prompter_(prompter)
{
    orientation = Orientation::Landscape;
    printWidth = kAncho;
    setFont(ReportFont{QStringLiteral("Arial"), 9});

    ReportSection& h = reportHeader;
    h.addImage(QStringLiteral("imgLogo"), 0, 0, 1600, 855, Logo::picture());
    // The 2000 left free on each side keeps the title centred on the page and clear of the logo,
    // which is 1600 wide.
    h.addLabel(QStringLiteral("lblTitulo"), 2000, 120, kAncho - 4000, 360, titulo)
        .font(QStringLiteral("Arial"), 13, true)
        .aligned(Align::Center);
    h.addLabel(QStringLiteral("txtCampana1"), 2000, 500, kAncho - 4000, 300, QStringLiteral("CAMPAÑA "))
        .font(QStringLiteral("Arial"), 10, true)
        .aligned(Align::Center);

    // The page footer: the DC box at the right, filled only by a final print.
    pageFooter.height = kPieAltoFicha;
    pageFooter.addField(QStringLiteral("txtFicDC"), kAncho - 1800, 40, 1800, 300)
        .font(QStringLiteral("Arial"), 10, true)
        .aligned(Align::Center, VAlign::Middle)
        .framed();

    detail.height = 0;
    detail.splits = true;
}

// Returns where the next row can start: 260 of text plus a gap of 80, so a row at 900 gives 1240.
double ImpresoFicha::cabecera(double y)
{
    ReportSection& h = reportHeader;
    h.addLabel(QStringLiteral("lblSolNumExp"), 0, y, 1300, 260, QStringLiteral("Nº expediente:")).bold();
    h.addField(QStringLiteral("txtSolNumExp"), 1300, y, 1600, 260);
    h.addLabel(QStringLiteral("lblNumVal"), 3200, y, 1300, 260, QStringLiteral("Nº Validación:")).bold();
    h.addField(QStringLiteral("txtNumVal"), 4500, y, 800, 260);
    return y + 340;
}

void ImpresoFicha::pie(double x, double y)
{
    ReportSection& f = reportFooter;
    f.addLabel(QStringLiteral("lblTitularRep"), x, y, 6000, 260, QStringLiteral("Titular/Representante")).bold();
    y += 400;
    f.addLabel(QStringLiteral("lblEn"), x, y, 300, 260, QStringLiteral("En"));
    f.addField(QStringLiteral("txtDecPieMun"), x + 300, y, 2200, 260);
    f.addLabel(QStringLiteral("lblA"), x + 2550, y, 200, 260, QStringLiteral("a"));
    f.addField(QStringLiteral("txtDecPieDia"), x + 2750, y, 400, 260).aligned(Align::Center);
    f.addLabel(QStringLiteral("lblDe"), x + 3150, y, 300, 260, QStringLiteral("de"));
    f.addField(QStringLiteral("txtDecPieMes"), x + 3450, y, 1500, 260).aligned(Align::Center);
    f.addField(QStringLiteral("txtDecPieAno"), x + 4950, y, 1000, 260);
    // Leaves blank room to sign between the date row and the name: with y 0 at entry, the date row
    // ends at 660 and "Fdo:" starts at 1300.
    y += 900;
    f.addLabel(QStringLiteral("lblFdo"), x, y, 500, 260, QStringLiteral("Fdo:"));
    f.addField(QStringLiteral("txtFdo"), x + 500, y, 6000, 260);
}

// The grid's place stays hidden and empty until muestraRejilla selects it by the same name.
void ImpresoFicha::anadeRejilla(const QString& control)
{
    detail.addSubReport(control, 0, 120, kAncho, 0).visible = false;
}

void ImpresoFicha::muestraRejilla(const QString& control, std::unique_ptr<RejillaImpresa> rejilla)
{
    // Every subreport is emptied, not just hidden, so a grid from an earlier choice is released
    // and at most one remains.
    for (auto& c : detail.controls)
        if (c->kind == ControlKind::SubReport) {
            c->visible = c->name == control;
            c->report.reset();
        }
    // The keys are copied now, so both must be set on this report before the call; later changes
    // do not reach the grid.
    rejilla->LetCifNif = LetCifNif;
    rejilla->LetNumFic = LetNumFic;
    detail[control].report = std::move(rejilla);
}

// Marks only controls that already exist, so it has to run after they are added. A tag already set
// is kept.
void ImpresoFicha::fijaDisposicion()
{
    for (ReportSection* s : sections())
        if (s != &detail)
            for (auto& c : s->controls)
                if (c->tag.isEmpty()) c->tag = QStringLiteral("False");
}

void ImpresoFicha::informa(Error e, const QString& procedimiento)
{
    // Without a prompter the error is dropped silently.
    if (prompter_) prompter_->reportError(e.at(name(), procedimiento));
}

void ImpresoFicha::reportStart()
{
    orientation = Orientation::Landscape;
    Funciones::FormatoInforme(*this, true);
    // Starts from empty data, so a second run cannot show values of the previous sheet.
    ficha_ = DatosFicha();
    reportHeader[QStringLiteral("txtCampana1")].text = QStringLiteral("CAMPAÑA ") + kCampanaFicha;
    reportHeader[QStringLiteral("txtNumVal")].setValue(LetNumVal);

    // The first failing query skips the later ones; what was read before it is kept, and the
    // report still goes on.
    Error e;
    const RowList f = datos_.LeerLista(QStringLiteral("SELECT FFICTIPFIC, FFICDC, FFICALEGA, FFICDOCADJ FROM D00FIC "
                                                      "WHERE FFICCIFNIF = ? AND FFICNUMERO = ?"),
                                       {LetCifNif, LetNumFic}, e);
    if (!e && !f.isEmpty()) {
        ficha_.tipo = Funciones::NuloACadena(f.value(0, 0));
        ficha_.dc = Funciones::NuloACadena(f.value(0, 1));
        ficha_.alegaciones = Funciones::NuloACadena(f.value(0, 2));
        ficha_.documentos = Funciones::NuloACadena(f.value(0, 3));
    }
    if (!e) {
        const RowList s = datos_.LeerLista(QStringLiteral("SELECT FSOLNOMCON, FSOLAP1CON, FSOLAP2CON, FSOLNIFCON FROM "
                                                          "D00SOL WHERE FSOLCIFNIF = ?"),
                                           {LetCifNif}, e);
        if (!e && !s.isEmpty()) {
            // The separators stay when the parts are null, giving two spaces rather than an empty
            // text, which is why firmante trims before testing.
            ficha_.representante = Funciones::NuloACadena(s.value(0, 0)).trimmed() + QLatin1Char(' ') +
                                   Funciones::NuloACadena(s.value(0, 1)).trimmed() + QLatin1Char(' ') +
                                   Funciones::NuloACadena(s.value(0, 2)).trimmed();
            ficha_.nifRepresentante = Funciones::NuloACadena(s.value(0, 3));
        }
    }
    if (!e) {
        // The diagnostic has no row identifier of its own: its first row is the first stored.
        const RowList i = datos_.LeerLista(
            QStringLiteral("SELECT NU_EXPTE FROM D00INC WHERE fIncCifNif = ? ORDER BY rowid LIMIT 1"), {LetCifNif}, e);
        if (!e && !i.isEmpty()) ficha_.expediente = i.value(0, 0);
    }
    if (e) informa(e, QStringLiteral("ReportStart"));
    reportHeader[QStringLiteral("txtSolNumExp")].setValue(ficha_.expediente);
    pageFooter[QStringLiteral("txtFicDC")].text = LetBorrador ? QString() : QStringLiteral("DC: ") + ficha_.dc;
}

QString ImpresoFicha::firmante() const
{
    return ficha_.representante.trimmed().isEmpty() ? LetNombreSolicitante : ficha_.representante;
}

void ImpresoFicha::formatReportFooter()
{
    // A valid fecha takes precedence over the current date from datos_.
    const QDate hoy = fecha.isValid() ? fecha : datos_.hoy();
    Funciones::RellenaPieDeclaracion(*this, QString(), hoy);
    // Set after the shared fill so that these texts are the ones that remain; the year carries its
    // own " de ".
    reportFooter[QStringLiteral("txtDecPieAno")].text = QStringLiteral(" de ") + QString::number(hoy.year());
    reportFooter[QStringLiteral("txtFdo")].text = firmante();
}

void ImpresoFicha::reportEnd()
{
    // Releases the grids once printed; another run needs muestraRejilla again.
    for (auto& c : detail.controls) c->report.reset();
}
