/*
 * Runs the applicant reports on sample data and compares their exported text line by line, with
 * the cells of a line joined by bars. Office listings are created from an Opcion through
 * creaListado, whereas the reports for one applicant are built directly and receive their CIF/NIF,
 * name and filters through Let members before run. The ear tag control report takes its rows from
 * the caller instead of a database. A last test measures fonts and control widths, which the text
 * comparison cannot see.
 */
#include <gtest/gtest.h>

#include "applicants/listados.h"
#include "applicants/listados_fixture.h"
#include "applicants/rptcrotales.h"
#include "applicants/rptctrlcrotales.h"
#include "applicants/rptexplotacionesganaderas.h"
#include "applicants/rptrecintossigpac.h"
#include "shell/report/report_render.h"

namespace {

// The three heading lines shared by most listings; only the third changes. Tests append the column
// captions and rows to it.
QStringList titulos(const char* titulo3)
{
    return {QStringLiteral("Surcano"), QStringLiteral("Fichero de Solicitantes"), QString::fromUtf8(titulo3)};
}

}  // namespace

TEST(Listados, EachOfficeListingExportsItsLinesWithTotalsPerGroup)
{
    using Listados::Opcion;
    // Expected lines include order and totals. In the bank listing, branch 0001 has 2 applicants
    // and 0002 has 1, so BANCO UNO closes with 3, and the captions are repeated for the next bank.
    // In the amounts listing each application has its own line: 1.234,50 + 140,00 + 20,00 + 30,00
    // + 1.000,25 gives 2.424,75, and an application without amounts still prints zeros.
    const struct {
        Opcion opcion;
        QStringList lineas;
    } cases[] = {
        {Opcion::NumeroExpediente,
         titulos("Listado por número de expediente") +
             QStringList{
                 QStringLiteral("Apellidos y Nombre / Razón social|CIF/NIF|Nº Expediente"),
                 QStringLiteral("AGRÍCOLA DEL SUR SL|B09000001|E-2"), QStringLiteral("GARCÍA LÓPEZ LUIS|11111111H|E-5"),
                 QStringLiteral("PÉREZ GIL ANA|12345678Z|E-7"), QStringLiteral("ALONSO  BEATRIZ|00000001R|E-9")}},
        {Opcion::SinSolicitud,
         titulos("Listado de solicitantes sin solicitud ") +
             QStringList{QStringLiteral(
                             "Apellidos y Nombre / Razón social|CIF/NIF|Usuario que grabó los datos del solicitante"),
                         QStringLiteral("ALONSO  BEATRIZ|00000001R|ADMINISTRADOR"),
                         QStringLiteral("GARCÍA LÓPEZ LUIS|11111111H|")}},
        {Opcion::Banco,
         titulos("Listado por banco y sucursal") +
             QStringList{QStringLiteral("Banco:|0030|BANCO UNO"),
                         QStringLiteral("Apellidos y Nombre / Razón social|Sucursal|CIF/NIF"),
                         QStringLiteral("GARCÍA LÓPEZ LUIS|0001|11111111H"),
                         QStringLiteral("PÉREZ GIL ANA|0001|12345678Z"), QStringLiteral(" Total sucursal:|0001|2"),
                         QStringLiteral("AGRÍCOLA DEL SUR SL|0002|B09000001"),
                         QStringLiteral(" Total sucursal:|0002|1"), QStringLiteral("Total banco:|BANCO UNO|3"),
                         QStringLiteral("Banco:|2100|CAJA DOS"),
                         QStringLiteral("Apellidos y Nombre / Razón social|Sucursal|CIF/NIF"),
                         QStringLiteral("ALONSO  BEATRIZ|0100|00000001R"), QStringLiteral(" Total sucursal:|0100|1"),
                         QStringLiteral("Total banco:|CAJA DOS|1")}},
        {Opcion::Importes,
         QStringList{QStringLiteral("Surcano"), QStringLiteral("Resumen de Importes por Solicitante (alfabético)"),
                     QStringLiteral("SOLICITANTE|IMPORTES ESTIMADOS"),
                     QStringLiteral("CIF/NIF|APELLIDOS Y NOMBRE|Sol.|Sup. PAC|Ganad.PAC|IC|Agroamb.|P.U.|Tot. Euros"),
                     QStringLiteral("B09000001|AGRÍCOLA DEL SUR SL|1|1.234.567,89|0,00|0,00|0,00|0,00|1.234.567,89"),
                     QStringLiteral("12345678Z|PÉREZ GIL ANA|1|1.234,50|140,00|20,00|30,00|1.000,25|2.424,75"),
                     QStringLiteral("12345678Z|PÉREZ GIL ANA|2|0,00|0,00|0,00|0,00|0,00|0,00")}},
        {Opcion::ConNotas,
         titulos("Listado de solicitantes con notas") +
             QStringList{QStringLiteral("Apellidos y Nombre / Razón social|CIF/NIF|Notas"),
                         QStringLiteral("PÉREZ GIL ANA|12345678Z|Llamar en marzo"),
                         QStringLiteral("AGRÍCOLA DEL SUR SL|B09000001|Falta la escritura de constitución de la "
                                        "sociedad y el poder del representante; se le pidió por teléfono el día de la "
                                        "captura y dijo que la traería la semana siguiente junto con la fe de vida "
                                        "laboral de los socios.")}},
    };
    for (const auto& c : cases) {
        // A new office for each case keeps the prompter's errors of one listing from being counted
        // against the next.
        OficinaListados o;
        const std::unique_ptr<Report> r = Listados::creaListado(*o.datos, c.opcion);
        const ReportDocument doc = r->run();
        // Names the report in any failure message, since the cases share the same checks.
        SCOPED_TRACE(r->name().toStdString());
        expectLines(exportLines(doc), c.lineas);
        EXPECT_TRUE(o.prompter.errors.isEmpty());
    }
}

TEST(Listados, ListingWindowOptionsCaptionsAndReports)
{
    OficinaListados o;
    // The names follow the numeric order of Opcion, because the loop turns each index into an
    // option. A new or moved option needs its name at the same position here, and the array must
    // hold at least kOpciones entries.
    const char* const reports[] = {
        "rptSolicitantesAlfabetico",   "rptSolicitantesMunicipio", "rptSolicitantesNumeroExpediente",
        "rptSolicitantesSinSolicitud", "rptSolicitantesBanco",     "rptResumenImportesSolicitante",
        "rptSolicitantesConNotas"};
    for (int i = 0; i < Listados::kOpciones; ++i)
        EXPECT_EQ(Listados::creaListado(*o.datos, Listados::Opcion(i))->name(), QLatin1String(reports[i]));
    EXPECT_EQ(Listados::textoOpcion(Listados::Opcion::Importes), QStringLiteral("De importes alfabético"));
    EXPECT_EQ(Listados::tituloVistaPrevia(Listados::Opcion::Importes),
              QStringLiteral("Listado alfabetico de importes de Solicitantes"));
    EXPECT_EQ(Listados::tituloVistaPrevia(Listados::Opcion::SinSolicitud),
              QStringLiteral("Listado de Solicitantes sin solicitudes"));
}

TEST(Listados, OneApplicantListingsHeadTheApplicantAndListHisRows)
{
    OficinaListados o;
    // The given name goes in first, followed by the two surnames. Trailing spaces are dropped from
    // each part, so "ANA  ", "PÉREZ " and "GIL" give "ANA PÉREZ GIL" with single spaces.
    const QString nombre =
        Listados::NombreCompleto(QStringLiteral("ANA  "), QStringLiteral("PÉREZ "), QStringLiteral("GIL"));
    EXPECT_EQ(nombre, QStringLiteral("ANA PÉREZ GIL"));
    const QString cabecera = QStringLiteral("Solicitante: 12345678Z ANA PÉREZ GIL");

    rptRecintosSIGPAC recintos(*o.datos);
    // The applicant and the name must be set before run, which uses them for the heading line and
    // the choice of rows.
    recintos.LetCifNif = QStringLiteral("12345678Z");
    recintos.LetNombre = nombre;
    expectLines(exportLines(recintos.run()),
                titulos("Listado de recintos SIGPAC") +
                    QStringList{cabecera,
                                QStringLiteral("Provincia|Comarca|Municipio|Polígono|Parcela|Recinto|Superficie"),
                                QStringLiteral("ALTAMIRA|COMARCA NORTE|ARENAL|1|7|1|0,50"),
                                QStringLiteral("ALTAMIRA|COMARCA NORTE|CASTRO|5|120|2|12.345,68")});

    rptExplotacionesGanaderas explotaciones(*o.datos);
    explotaciones.LetCifNif = QStringLiteral("12345678Z");
    explotaciones.LetNombre = nombre;
    // LA VEGA comes before EL SOTO, so the rows are not sorted by the name of the farm; both the
    // municipality and the farm code agree with the order expected here.
    expectLines(exportLines(explotaciones.run()),
                titulos("Listado de explotaciones ganaderas") +
                    QStringList{cabecera,
                                QStringLiteral("Finca, lugar o paraje|Municipio|Código Explotación|Superficie"),
                                QStringLiteral("LA VEGA|CASTRO|ES030020000002|2,25"),
                                QStringLiteral("EL SOTO|VALDEMORA|ES090010000001|10,00")});

    // An applicant without rows: the heading and no lines.
    rptRecintosSIGPAC ninguno(*o.datos);
    // This applicant exists in the office but has no enclosures. The heading and column captions
    // must still be printed, and the report simply ends after them.
    ninguno.LetCifNif = QStringLiteral("11111111H");
    ninguno.LetNombre = QStringLiteral("LUIS GARCÍA LÓPEZ");
    expectLines(exportLines(ninguno.run()),
                titulos("Listado de recintos SIGPAC") +
                    QStringList{QStringLiteral("Solicitante: 11111111H LUIS GARCÍA LÓPEZ"),
                                QStringLiteral("Provincia|Comarca|Municipio|Polígono|Parcela|Recinto|Superficie")});
}

TEST(Listados, EarTagsOfTheSexesAskedForWithTheirConditionLine)
{
    // The two flags choose which sexes are listed and also the wording of the condition line. Rows
    // go by sex and then by type, not by tag: with both flags set, the tags come out as ES02…,
    // ES03…, ES01…. The case with neither flag set is not covered.
    const struct {
        bool vacas, terneros;
        const char* condicion;
        QStringList lineas;
    } cases[] = {
        {true,
         true,
         "Vacas y Bovinos machos",
         {QStringLiteral("BOV. MACHO|NOVILLA|ES022222222222"), QStringLiteral("VACA|NOVILLA|ES033333333333"),
          QStringLiteral("VACA|VACA NODRIZA|ES011111111111")}},
        {true,
         false,
         "Sólo Vacas",
         {QStringLiteral("VACA|NOVILLA|ES033333333333"), QStringLiteral("VACA|VACA NODRIZA|ES011111111111")}},
        {false, true, "Sólo Bovinos machos", {QStringLiteral("BOV. MACHO|NOVILLA|ES022222222222")}},
    };
    for (const auto& c : cases) {
        OficinaListados o;
        rptCrotales r(*o.datos);
        r.LetCifNif = QStringLiteral("12345678Z");
        r.LetNombre = QStringLiteral("ANA PÉREZ GIL");
        r.LetVacas = c.vacas;
        // Despite its name, this flag brings in the rows whose sex is printed as BOV. MACHO,
        // whatever their type.
        r.LetTerneros = c.terneros;
        expectLines(exportLines(r.run()),
                    titulos("Listado de crotales") +
                        QStringList{QStringLiteral("Solicitante: 12345678Z ANA PÉREZ GIL"),
                                    QString::fromUtf8(c.condicion), QStringLiteral("Sexo|Tipo|Crotal")} +
                        c.lineas);
    }
}

TEST(Listados, EarTagControlGroupsByKindAndTag)
{
    rptCtrlCrotales r;
    // The rows arrive already ordered by TIPO and CROTAL. A heading is printed when either value
    // changes, so the two ES01 rows share one heading with "Línea 3" and "Línea 9" below it, while
    // ES02 opens a new tag under the same "Repetidos". Four rows thus give nine lines after the
    // two titles.
    r.LetrsCrotales = RowList({QStringLiteral("TIPO"), QStringLiteral("CROTAL"), QStringLiteral("LINEA")},
                              {{QStringLiteral("Repetidos"), QStringLiteral("ES01"), QStringLiteral("Línea 3")},
                               {QStringLiteral("Repetidos"), QStringLiteral("ES01"), QStringLiteral("Línea 9")},
                               {QStringLiteral("Repetidos"), QStringLiteral("ES02"), QStringLiteral("Línea 4")},
                               {QStringLiteral("Sin alta"), QStringLiteral("ES03"), QStringLiteral("Línea 1")}});
    expectLines(exportLines(r.run()),
                (QStringList{QStringLiteral("Surcano"), QStringLiteral("Listado de control de crotales"),
                             QStringLiteral("Repetidos"), QStringLiteral("ES01"), QStringLiteral("Línea 3"),
                             QStringLiteral("Línea 9"), QStringLiteral("ES02"), QStringLiteral("Línea 4"),
                             QStringLiteral("Sin alta"), QStringLiteral("ES03"), QStringLiteral("Línea 1")}));
}

TEST(Listados, OfficeListingsShareThePrintWidthSoThatUsualNamesAndPlacesFit)
{
    using Listados::Opcion;
    const QString nombre = QStringLiteral("MARTÍNEZ-VILLALOBOS RODRÍGUEZ FRANCISCO JAVIER");
    // Each case pairs a control with a long but realistic text that it must show on one line.
    // Names and sections are matched as strings, so renaming a control in a report means changing
    // it here too.
    const struct {
        Opcion opcion;
        const char* seccion;  // "" for the detail
        const char* campo;
        QString texto;
    } cases[] = {
        {Opcion::Alfabetico, "", "txtNombre", nombre},
        {Opcion::Alfabetico, "", "txtMunicipio", QStringLiteral("SAN BARTOLOMÉ DE LAS ABIERTAS")},
        {Opcion::Alfabetico, "", "txtProvincia", QStringLiteral("VALENCIA/VALÈNCIA")},
        {Opcion::Alfabetico, "", "txtCifNif", QStringLiteral("B09000001")},
        {Opcion::Municipio, "", "txtNombre", nombre},
        {Opcion::Municipio, "GroupHeader2", "txtMunicipio",
         QStringLiteral("SAN BARTOLOMÉ DE LAS ABIERTAS Y VILLAMAYOR DE LA SIERRA")},
        {Opcion::ConNotas, "", "txtNombre", nombre},
        {Opcion::Banco, "", "txtNombre", nombre},
        {Opcion::Banco, "GroupHeader1", "txtBanco",
         QStringLiteral("CAJA RURAL DE CASTILLA Y DEL ALTO GUADALQUIVIR, SOCIEDAD COOPERATIVA DE CRÉDITO")},
        {Opcion::Importes, "", "txtImportesup", QStringLiteral("9.999.999,99")},
    };
    for (const auto& c : cases) {
        OficinaListados o;
        const std::unique_ptr<Report> r = Listados::creaListado(*o.datos, c.opcion);
        // The report is run before anything is measured, so fonts and widths are read as they
        // stand after the run.
        r->run();
        SCOPED_TRACE(r->name().toStdString() + " " + c.campo);
        // The detail is the starting choice and stays if no section has the given name. A misspelt
        // section therefore leads to a search in the detail, where a control that is not found
        // stops the test at the ASSERT below.
        ReportSection* seccion = &r->detail;
        for (ReportSection* s : r->sections())
            if (s->name == QLatin1String(c.seccion)) seccion = s;
        const ReportControl* campo = seccion->find(QLatin1String(c.campo));
        ASSERT_NE(campo, nullptr);
        // Compares the text's advance in the control's own font with the control's width, so both
        // must be in the same unit. A larger font or a narrower column can break this without
        // changing any exported line.
        EXPECT_LE(ReportRender::metrics(campo->style.font).horizontalAdvance(c.texto), campo->width);
        // The columns reach the right edge of the print width.
        double derecha = 0;
        // Finds the right edge of the rightmost detail control; the order of the controls does not
        // matter.
        for (const auto& d : r->detail.controls) derecha = std::max(derecha, d->x2());
        // The edge may fall short of the print width by 120 units at most and may not pass it.
        // Widening one column therefore means taking the space from another.
        EXPECT_GE(derecha, r->printWidth - 120);
        EXPECT_LE(derecha, r->printWidth);
    }
}
