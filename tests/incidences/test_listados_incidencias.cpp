// The incidence listings and the sheets by state over a small fixture.
#include <QDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include "incidences/listados_incidencias.h"
#include "shell/ado_fixture.h"
#include "shell/report/report_export.h"
#include "shell/report/report_render.h"

namespace {

// Each test fills the tables through the helpers below, runs a report and compares its text export
// line by line. The expected texts therefore have the form of the export, with the cells of a row
// joined by "|".
class ListadosIncidencias : public ::testing::Test, public AdoFixture {
protected:
    void fila(const QString& tabla, QVariantMap valores)
    {
        // The Id goes into the map before the keys and values are read, so the column list and the
        // bound values stay in step. Tables without an Id column take the row as given.
        if (t.db().columns(tabla).contains(QStringLiteral("Id"))) valores.insert(QStringLiteral("Id"), ++id_);
        // QVariantMap gives keys() and values() in the same key order, so the nth "?" is bound to
        // the nth column.
        t.exec(QStringLiteral("INSERT INTO ") + tabla + QLatin1Char('(') + valores.keys().join(QLatin1Char(',')) +
                   QStringLiteral(") VALUES (") +
                   QStringList(valores.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'),
               valores.values());
    }
    void solicitante(const char* cif, const char* apellido, const char* nombre)
    {
        // The empty second surname still leaves its separator in the listings, hence the two
        // blanks in "ALBA  ANA".
        fila(QStringLiteral("D00SOL"), {{"FSOLCIFNIF", cif},
                                        {"FSOLAPELL1", QString::fromUtf8(apellido)},
                                        {"FSOLAPELL2", ""},
                                        {"FSOLNOMBRE", QString::fromUtf8(nombre)}});
    }
    // An incidence: first and last validation of its delivery, the validation that solved it (Null: none).
    void incidencia(const char* cif, int numDia, int criterio, int privVal, int ultVal, const QVariant& valDes,
                    const char* aceptado = "", int numVal = 0)
    {
        // numVal 0 stands for "the same as ultVal". An empty QVariant for valDes is stored as
        // Null, the mark of an incidence that is not solved.
        fila(QStringLiteral("D00INC"), {{"fIncCifNif", cif},
                                        {"fIncNumDia", numDia},
                                        {"CD_CRITERI", criterio},
                                        {"FINCNUMVAL", numVal ? numVal : ultVal},
                                        {"FINCPRIVAL", privVal},
                                        {"FINCULTVAL", ultVal},
                                        {"FINCVALDES", valDes},
                                        {"LG_ACEPTAD", aceptado}});
    }
    void ficha(const char* cif, int numero, int estado)
    {
        fila(QStringLiteral("D00FIC"), {{"FFICCIFNIF", cif}, {"FFICNUMERO", numero}, {"FFICESTADO", estado}});
    }

    // Runs the report and gives its text lines without blank lines, page lines and the title line.
    // With SURCANO_PDF_LISTADOS set to a directory, the same document is also written there as a
    // PDF named after the report, to be looked at by eye.
    QStringList lineas(Report& r)
    {
        const ReportDocument doc = r.run();
        if (!qEnvironmentVariableIsEmpty("SURCANO_PDF_LISTADOS")) {
            EXPECT_FALSE(ReportRender::writePdf(
                doc, QDir(qEnvironmentVariable("SURCANO_PDF_LISTADOS")).filePath(r.name() + QStringLiteral(".pdf"))));
        }
        QStringList out;
        for (const QString& l : ReportExport::delimitedText(doc).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (!l.contains(QStringLiteral("Página:"))) out << l;
        if (!out.isEmpty()) out.removeFirst();  // the product's title line
        return out;
    }
    static void iguales(const QStringList& actual, const QStringList& esperado)
    {
        // Joined into one string, so that a failure prints both texts whole and a missing or extra
        // line is seen in its place.
        EXPECT_EQ(actual.join(QLatin1Char('\n')).toStdString(), esperado.join(QLatin1Char('\n')).toStdString());
    }

    // Shared by the tables and incremented before use: the first row inserted gets 700000001.
    qint64 id_ = 700000000;
};

}  // namespace

// Three listings over the same rows. An incidence is pending while it has no solving validation or
// was delivered again after it: solved in 3 with last delivery 4 is pending, solved in 4 with last
// delivery 4 is not.
TEST_F(ListadosIncidencias, PendingIncidencesAndApplicantsWithoutAnAnswerOnASheet)
{
    using Incidencias::ListadoIncidencias;
    solicitante("11111111H", "ALBA", "ANA");
    solicitante("22222222J", "BRAVO", "LUIS");
    solicitante("33333333P", "CANO", "EVA");
    incidencia("11111111H", 5, 120, 3, 4, 3);  // solved in 3, delivered again in 4: pending
    incidencia("11111111H", 6, 121, 4, 4, 4);  // solved: not listed
    incidencia("11111111H", 7, 122, 2, 4, {}, "V");
    // Its only pending incidence is answered on a sheet.
    incidencia("22222222J", 8, 130, 1, 1, {});
    fila(QStringLiteral("D00FIA"),
         {{"FFIACIFNIF", "22222222J"}, {"FFIANUMERO", 1}, {"FFIANUMVAL", 1}, {"FFIANUMDIA", 8}});
    // First delivered in 1, delivered again in 2, answered on a sheet whose line carries validation 1.
    incidencia("33333333P", 9, 140, 1, 2, {}, "", 2);
    fila(QStringLiteral("D00FIO"),
         {{"FFIOCIFNIF", "33333333P"}, {"FFIONUMERO", 1}, {"FFIONUMVAL", 1}, {"FFIONUMDIA", 9}});
    // Unsolved and marked "V", so it would show in the first and third listings if they did not
    // require a row in D00SOL.
    incidencia("99999999R", 10, 150, 1, 1, {}, "V");  // not an applicant of the office

    // The column header is repeated under each applicant. The row "120|3|4|5" is criterion 120,
    // first validation 3, last validation 4, order number 5.
    const QString cabecera = QStringLiteral("Criterio|Primera Validación|Última Validación|Nº Orden");
    std::unique_ptr<Report> r =
        Incidencias::creaListadoIncidencias(datos, ListadoIncidencias::PendientesPorSolicitante);
    // Answers on a sheet do not matter here: BRAVO and CANO are listed although D00FIA and D00FIO
    // hold lines for their incidences.
    iguales(lineas(*r), {QStringLiteral("Incidencias pendientes de tratar por solicitante"),
                         QStringLiteral("Solicitante:|11111111H|ALBA  ANA"), cabecera, QStringLiteral("120|3|4|5"),
                         QStringLiteral("122|2|4|7"), QStringLiteral("Solicitante:|22222222J|BRAVO  LUIS"), cabecera,
                         QStringLiteral("130|1|1|8"), QStringLiteral("Solicitante:|33333333P|CANO  EVA"), cabecera,
                         QStringLiteral("140|1|2|9")});
    // Here the answers do count. BRAVO drops out by his D00FIA line and CANO by her D00FIO line,
    // even though that line carries validation 1 and the incidence was last delivered in 2.
    r = Incidencias::creaListadoIncidencias(datos, ListadoIncidencias::SolicitantesPendientes);
    iguales(lineas(*r),
            {QStringLiteral("Solicitantes con incidencias pendientes de tratar"),
             QStringLiteral("Apellidos y Nombre / Razón social|CIF/NIF"), QStringLiteral("ALBA  ANA|11111111H")});
    // Incidence 7 is the one "V" that belongs to a known applicant.
    r = Incidencias::creaListadoIncidencias(datos, ListadoIncidencias::VAceptado);
    iguales(lineas(*r), {QStringLiteral("Incidencias con V en Aceptado"),
                         QStringLiteral("Solicitante:|11111111H|ALBA  ANA"), cabecera, QStringLiteral("122|2|4|7")});
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// Two sheets in state 3, one in 4 and one in 0, so each choice has a different result: two rows,
// one row and none.
TEST_F(ListadosIncidencias, SheetsOfTheChosenStateWithTheirTotal)
{
    solicitante("11111111H", "ALBA", "ANA");
    solicitante("22222222J", "BRAVO", "LUIS");
    ficha("11111111H", 1, 3);
    ficha("22222222J", 1, 3);
    ficha("22222222J", 2, 4);  // remitted telematically: under no choice
    ficha("11111111H", 2, 0);
    // With no sheets the total line is still printed, with an empty value instead of 0.
    const struct {
        const char* estado;
        QStringList filas;
        const char* total;
    } casos[] = {
        {"REMESADA", {QStringLiteral("11111111H|ALBA  ANA|1"), QStringLiteral("22222222J|BRAVO  LUIS|1")}, "2"},
        {"ABIERTA", {QStringLiteral("11111111H|ALBA  ANA|2")}, "1"},
        {"CERRADA", {}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        // Estado has to be set before lineas() runs the report, as the selection and the heading
        // depend on it.
        rptConsultaFichas r(datos);
        r.Estado = QLatin1String(c.estado);
        iguales(lineas(r),
                QStringList{QStringLiteral("Consulta de fichas por estado"), QStringLiteral("Listado de fichas"),
                            QStringLiteral("Fichas cuyo estado es ") + QLatin1String(c.estado),
                            QStringLiteral("CIF/NIF|Solicitante|Ficha")} +
                    c.filas + QStringList{QStringLiteral("Total de Fichas: |") + QLatin1String(c.total)});
    }
    EXPECT_EQ(Incidencias::EstadosConsultaFichas(),
              (QStringList{QStringLiteral("ABIERTA"), QStringLiteral("CERRADA"), QStringLiteral("REMESADA")}));
    // A text that is not among the choices gives -1, which is no sheet's state; this is how the
    // sheet in state 4 stays out of the listings above.
    EXPECT_EQ(Incidencias::CodigoEstadoFicha(QStringLiteral("REMESADA")), 3);
    EXPECT_EQ(Incidencias::CodigoEstadoFicha(QStringLiteral("REMESADA TELEMATICAMENTE")), -1);
}
