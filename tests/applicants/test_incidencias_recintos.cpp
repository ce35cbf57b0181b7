/*
 * Checks the listing of incidences in declared enclosures against databases built anew for each
 * test: the applicant's data, the agency's incidences and the campaign's SIGPAC. The fixture
 * stores the declared enclosures and opens the other two; a test adds incidences or conversion
 * rows and only then calls listar, which hands everything to ListarIncidenciasRecintos. The
 * outcome is read from two recorders that keep growing between calls: the prompter for messages
 * and informes for reports.
 */
#include <gtest/gtest.h>

#include "applicants/applicants_support.h"
#include "applicants/rptincidenciasrecintos.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/funciones_cifrado.h"
#include "shell/report/report_export.h"
#include "shell/db/schema.h"
#include "shell/text/settings.h"
#include "support/fake_report_sink.h"

namespace {

// The applicant's declared enclosures, the agency's incidences database and the campaign's SIGPAC beside them.
struct Incidencias : Oficina {
    FakeReportSink informes;
    std::unique_ptr<cClaseDatosDAO> sigpac = std::make_unique<cClaseDatosDAO>();
    SqliteDatabase agencia;

    explicit Incidencias(const QString& cif = QStringLiteral("12345678Z"))
    {
        solicitante(cif);
        // Declares 1/10/1 and 1/11/2 in municipality 03-005, and 4/40/1 in 03-011. The tests
        // depend on these numbers, because only incidences and conversions that match a declared
        // enclosure are expected in the report.
        t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                              "FPCARECINT, FPCANUMORD) VALUES (1, ?1, '03', '005', 1, 10, 1, 1), "
                              "(2, ?1, '03', '005', 1, 11, 2, 2), (3, ?1, '03', '011', 4, 40, 1, 3)"),
               {cif});
        const QString path = QDir(t.folder()).filePath(QStringLiteral("Incidencias.mdb"));
        EXPECT_FALSE(Schema::createAuxFile(QStringLiteral("incidences/aux/Incidencias.mdb.sql"), path));
        EXPECT_FALSE(agencia.open(path));

        // The file is written through one connection, closed, and opened again through openFile.
        // That second connection is moved into sigpac, so abierta must not be used afterwards.
        SqliteDatabase s;
        const QString sigpacPath = QDir(t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
        EXPECT_FALSE(s.open(sigpacPath, SqliteDatabase::Mode::Create));
        // Province and municipality are joined in fSigCodMun, so '03' and '005' become '03005',
        // while the declared and conversion rows keep them apart. Parcel 90 counts as changed
        // (CAMBIO 1) and parcel 91 as unchanged (0).
        EXPECT_FALSE(s.execScript(QStringLiteral(
            "CREATE TABLE SigPac2013 (fSigCodMun TEXT, fSigPoligo INTEGER, fSigParce INTEGER, fSigRecint INTEGER, "
            "CAMBIO INTEGER);"
            "INSERT INTO SigPac2013 VALUES ('03005', 1, 90, 1, 1), ('03005', 1, 91, 1, 0);")));
        s.close();
        SqliteDatabase abierta;
        EXPECT_FALSE(cClaseDatosDAO::openFile(sigpacPath, true, abierta));
        sigpac->Conexion(std::move(abierta));
    }
    void exec(const QString& sql, const QVariantList& params = {}) { EXPECT_FALSE(agencia.exec(sql, params)); }
    void incidencia(const QString& cif, const char* prv, const char* mun, int pol, int par, int rec)
    {
        // Incidences are stored under the scrambled CIF/NIF without its apostrophes. The listing
        // has to arrive at the same key, or it would find no row.
        QByteArray clave = Funciones::CifraXor(Settings::claveCifrado(), cif);
        clave.replace("'", "");
        // Values go in by position, so their order must follow the columns of the table.
        exec(QStringLiteral("INSERT INTO Incidencias VALUES (?, ?, ?, ?, ?, ?, '204')"),
             {clave, QLatin1String(prv), QLatin1String(mun), pol, par, rec});
    }
    void listar(bool desdeComando, const QString& cif = QStringLiteral("12345678Z"))
    {
        IncidenciasRecintos::ListarIncidenciasRecintos(*datos, sigpac.get(), cif, QStringLiteral("PÉREZ GIL ANA"),
                                                       desdeComando, prompter, informes,
                                                       QStringLiteral("ID_ListarIncRecintos"));
    }
};

QStringList lineas(const ReportDocument& doc)
{
    QStringList out;
    for (const QStringList& l : ReportExport::lines(doc, 0)) out << l.join(QLatin1Char('|'));
    return out;
}

}  // namespace

TEST(IncidenciasRecintos, NothingFoundIsToldOnlyFromTheCommand)
{
    Incidencias o;
    o.incidencia(QStringLiteral("12345678Z"), "03", "005", 9, 9, 9);  // not declared
    // The silent call goes first because both calls share one prompter, whose log must still be
    // empty at the next check.
    o.listar(false);
    EXPECT_TRUE(o.prompter.log.isEmpty());
    o.listar(true);
    EXPECT_EQ(o.prompter.texts(),
              QStringList{QStringLiteral("No se han encontrado incidencias en los recintos declarados.")});
    EXPECT_TRUE(o.informes.shown.empty());
    EXPECT_TRUE(o.prompter.errors.isEmpty());
}

TEST(IncidenciasRecintos, ListsDeclared204AndGeometryChangesInAres)
{
    Incidencias o;
    o.incidencia(QStringLiteral("12345678Z"), "03", "005", 1, 11, 2);
    o.incidencia(QStringLiteral("12345678Z"), "03", "005", 7, 7, 7);   // not declared: not listed
    // Enclosure 1/10/1 is declared by 12345678Z, so only the CIF/NIF key can keep this row out.
    o.incidencia(QStringLiteral("87654321X"), "03", "005", 1, 10, 1);  // another applicant
    // Enclosure 1/10/1 became two pieces; the first new one changed its geometry.
    o.exec(QStringLiteral("INSERT INTO ConvSigPac VALUES ('03', '005', 1, 10, 1, '03', '005', 1, 90, 1, 'TA', 12345), "
                          "('03', '005', 1, 10, 1, '03', '005', 1, 91, 1, 'PS', 250)"));
    // Enclosure 4/40/1 changed its reference but kept its geometry (CAMBIO 0): left out.
    o.exec(QStringLiteral("INSERT INTO ConvSigPac VALUES ('03', '011', 4, 40, 1, '03', '005', 1, 91, 1, 'TA', 500)"));
    o.listar(false);
    ASSERT_EQ(o.informes.shown.size(), 1u);
    const ReportDocument& doc = o.informes.shown[0].document;
    EXPECT_EQ(o.informes.shown[0].report, QStringLiteral("rptIncidenciasRecintos"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolicitante")), QStringLiteral("PÉREZ GIL ANA"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtNif")), QStringLiteral("12345678Z"));
    EXPECT_EQ(doc.values(1, QStringLiteral("txt204Parcela")), QStringList{QStringLiteral("11")});
    // Parcel 91 is listed despite its CAMBIO 0, because it comes from the same old enclosure,
    // 1/10/1, as the changed parcel 90. Enclosure 4/40/1 turns into 91 alone, so it adds nothing
    // and 91 appears once.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtGeoParcelaN")),
              (QStringList{QStringLiteral("90"), QStringLiteral("91")}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtGeoSuperficie")),
              (QStringList{QStringLiteral("123,45"), QStringLiteral("2,50")}));  // 12345 m² is 123.45 ares
    const QStringList l = lineas(doc);
    EXPECT_TRUE(l.contains(QStringLiteral("Recintos con incidencias del tipo 204")));
    EXPECT_TRUE(l.contains(QStringLiteral("204|03|005|1|11|2")));
    EXPECT_TRUE(l.contains(QStringLiteral("03|005|1|10|1|03|005|1|90|1|TA|123,45")));
    // The comparison is with whole lines, so this check and the next need two separate notes, one
    // of them with the extra sentence.
    EXPECT_TRUE(
        l.contains(QStringLiteral("(*) Superficie obtenida al cortar el recinto de SIGPAC 2012 con SIGPAC 2013.")));
    EXPECT_TRUE(
        l.contains(QStringLiteral("(*) Superficie obtenida al cortar el recinto de SIGPAC 2012 con SIGPAC 2013. "
                                  "Dicho dato es orientativo.")));
    EXPECT_TRUE(o.prompter.errors.isEmpty());
}

TEST(IncidenciasRecintos, ScrambledCifNifWithAnApostropheIsLookedUpWithoutIt)
{
    // "S" scrambles with the key's "t" to an apostrophe.
    const QString cif = QStringLiteral("S1234567D");
    // Guards the premise: with a key that gave no apostrophe here, the test would pass without
    // exercising its removal.
    ASSERT_TRUE(Funciones::CifraXor(Settings::claveCifrado(), cif).contains('\''));
    Incidencias o(cif);
    o.incidencia(cif, "03", "011", 4, 40, 1);
    o.listar(true, cif);
    ASSERT_EQ(o.informes.shown.size(), 1u);
    EXPECT_EQ(o.informes.shown[0].document.values(1, QStringLiteral("txt204Poligono")),
              QStringList{QStringLiteral("4")});
}
