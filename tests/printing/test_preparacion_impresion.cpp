/*
 * Drives the print preparation of an application through its two halves and checks the database on
 * both sides. An opening fills a Preparacion with documents, sketches and undeclared enclosures, a
 * test marks rows in it by hand, and the save writes it back or stops at a question. Most tests
 * about writing take a text snapshot of the tables before the step and compare it afterwards.
 * Questions are answered from prompter.answers, which must be filled before the save, while
 * prompter.log and prompter.errors gather what was shown and are cleared before a step whose
 * messages are checked.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "printing/paginas_fixture.h"
#include "printing/preparacion_impresion.h"
#include "schemes/icr.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/settings.h"
#include "support/campaign_db.h"

using Impresion::FilaDocumento;
using Impresion::Preparacion;

namespace {

// The print preparation of the office's applications without its window; the capture post is a receiving office
// unless a test says otherwise.
class PreparaImpresion : public PaginasFixture {
protected:
    // Shared by the openings of one test: a change to the receiving office or to the previous
    // campaign's folder holds for every later opening until it is changed again.
    Impresion::EntornoPreparacion entorno;
    // Null until a test creates it. The fixture owns the object and an opening only gets the raw
    // pointer, so it must stay alive while the opening runs.
    std::shared_ptr<cClaseDatosDAO> sigpac;
    // Stage names reported by the latest opening alone, because abre empties the list before each
    // run.
    QStringList etapas;

    void SetUp() override
    {
        // The previous campaign's folder is not set here, so a test that needs last year's file
        // has to set carpetaAnterior itself.
        entorno.documentos.codigoEntidad = kEntidad;
        entorno.documentos.provinciasRegion = Settings::provinciasRegion();
    }

    // Opens an application and returns the filled preparation by value, so a test can mark it
    // freely. The SIGPAC pointer is overwritten from the fixture on each call, so setting
    // entorno.sigpac before calling this has no effect; set or reset sigpac instead. An error is
    // recorded as a failure but the test goes on.
    Preparacion abre(const QString& cif, int sol)
    {
        Preparacion p;
        p.cifNif = cif;
        p.solicitud = sol;
        etapas.clear();
        entorno.sigpac = sigpac.get();
        const Impresion::ResultadoApertura r =
            Impresion::AbrePreparacion(datos, prompter, entorno, p, [&](const QString& e) { etapas << e; });
        EXPECT_FALSE(r.error) << r.error.description.toStdString();
        return p;
    }
    // Keeps the order and any repeated codes, so comparing with a whole list also checks how the
    // documents are sorted and that none is doubled.
    static QList<int> codigos(const Preparacion& p)
    {
        QList<int> l;
        for (const FilaDocumento& d : p.documentos) l << d.codigo;
        return l;
    }
    // Changes only the copy in memory; nothing reaches the tables until guarda. A code that is not
    // listed is passed over silently, so a wrong number here shows up only in later checks.
    void marca(Preparacion& p, int codigo, bool marcado = true)
    {
        for (FilaDocumento& d : p.documentos)
            if (d.codigo == codigo) d.marcado = marcado;
    }
    // Returns whether the save went through. The documentation errors arrive through the callback,
    // so mostrados keeps its earlier content when the save never gets as far as showing them.
    bool guarda(Preparacion& p, QList<Impresion::ErrorDocumentacion>* mostrados = nullptr)
    {
        return Impresion::GuardaPreparacion(datos, prompter, p, [&](const QList<Impresion::ErrorDocumentacion>& l) {
            if (mostrados) *mostrados = l;
        });
    }

    // Turns each row into one string with its fields joined by a bar, in the order of the SELECT.
    // A null and an empty text both become an empty field, so this text cannot tell them apart.
    QStringList filas(const QString& sql, const QVariantList& valores = {})
    {
        QStringList r;
        Error e;
        const RowList l = datos.LeerLista(sql, valores, e);
        EXPECT_FALSE(e) << e.description.toStdString();
        for (const QVariantList& f : l.rows()) {
            QStringList c;
            for (const QVariant& v : f) c << v.toString();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    // Every row of the application in the tables the preparation may write (D00DE3 without its total and stamp).
    QStringList estado(const QString& cif, int sol)
    {
        // The table name goes in before its rows, so a row missing from one table and extra in the
        // next still makes two snapshots differ. Ordering by Id keeps unchanged tables equal from
        // one call to the next.
        QStringList r;
        for (const char* t : {"D00DEC", "D00DE1", "D00DE2", "D00IMP", "D00DLC", "D00CLC", "D00ERR", "D00ALE", "D00R38",
                              "D00ICR", "D00OVC", "D00LAC", "D00PGR", "D00VN0"}) {
            // The column prefix comes from the table name: D00DEC leaves DEC, which gives
            // FDECCIFNIF and FDECCODSOL. A table added to the list must follow the same naming and
            // have an Id column.
            const QString p = QLatin1String(t).mid(3);
            r << QLatin1String(t)
              << filas(QStringLiteral("SELECT * FROM %1 WHERE F%2CIFNIF = ? AND F%2CODSOL = ? ORDER BY Id")
                           .arg(QLatin1String(t), p),
                       {cif, sol});
        }
        // D00DE3 is read by named columns because the opening itself stores the amounts total
        // there; with SELECT * the snapshots before and after an opening could differ.
        r << filas(
            QStringLiteral("SELECT FDE3CIFNIF, FDE3CODSOL, FDE3IMPSUP, FDE3OBSERV FROM D00DE3 WHERE FDE3CIFNIF = ? "
                           "AND FDE3CODSOL = ?"),
            {cif, sol});
        return r;
    }

    // The allowance form with these boxes and quotas, as its window saves it.
    void icr(const QString& cif, int sol, std::initializer_list<std::pair<const char*, QVariant>> valores)
    {
        // Starts from the stored row and then resets every form field, so boxes from an earlier
        // call do not survive. The caller's values go in last and win over the defaults. A failed
        // ASSERT here leaves only this helper, not the test that called it.
        Complementarias::FilaSolicitud f;
        ASSERT_FALSE(Complementarias::LeeICR(datos, cif, sol, f));
        for (const QString& c : Complementarias::CamposICR()) {
            // Fields with these prefixes hold text and start empty; the rest start as unticked
            // boxes. The two quotas are numbers, so they are overwritten with 0.0 just after the
            // loop.
            const bool texto = c.startsWith(QLatin1String("FICRDES")) || c.startsWith(QLatin1String("FICRRAZ")) ||
                               c.startsWith(QLatin1String("FICRCIF")) || c.startsWith(QLatin1String("FICRCOD"));
            f.valores.insert(c, texto ? QVariant(QString()) : QVariant(false));
        }
        f.valores.insert(Complementarias::kCuotaCooperativa, 0.0);
        f.valores.insert(Complementarias::kCuotaSAT, 0.0);
        f.valores.insert(QStringLiteral("FICREXPIND"), true);
        f.valores.insert(QStringLiteral("FICRREGPRO"), true);
        f.valores.insert(QStringLiteral("FICRDOMICI"), QStringLiteral("C/ MAYOR, 1"));
        f.valores.insert(QStringLiteral("FICRCODPRV"), QStringLiteral("03"));
        f.valores.insert(QStringLiteral("FICRCODMUN"), QStringLiteral("001"));
        for (const auto& [c, v] : valores) f.valores.insert(QLatin1String(c), v);
        ASSERT_TRUE(Complementarias::GuardaICR(datos, prompter, cif, sol, f, {}).guardado) << textos();
        prompter.log.clear();
    }
    // A new applicant (NIF of number n) with his account at this bank, as the applicant window saves him (the
    // check digits made).
    QString conBanco(int n, const QString& codigo)
    {
        Solicitantes::DatosSolicitante d = OficinaImpresion::persona();
        d.cifNif = nif(n);
        d.banco = codigo;
        // Tries 00 to 99 until the account check accepts the two digits for this bank, branch and
        // account. If no pair were accepted, 99 would stay in place and the save below would be
        // the one to show the failure.
        for (int dc = 0; dc < 100; ++dc) {
            d.digitoControl = QStringLiteral("%1").arg(dc, 2, 10, QLatin1Char('0'));
            if (Funciones::CompruebaCuentaBancaria(d.banco, d.sucursal, d.digitoControl, d.cuenta, false, true,
                                                   nullptr))
                break;
        }
        EXPECT_TRUE(o.guardaSolicitante(d)) << textos();
        prompter.log.clear();
        return d.cifNif;
    }
};

}  // namespace

TEST(EntidadBancaria, TheEntityNumberIsComparedWhole)
{
    // 103990001 differs from the accepted 203990001 only in its first digit and must be refused,
    // so comparing just the later digits is not enough. Codes too short to hold the whole number,
    // and the empty one, give false.
    const struct {
        const char* codigo;
        bool banco;
    } casos[] = {{"103990001", false}, {"203300001", false}, {"203990001", true},
                 {"203020001", false}, {"203610001", false}, {"203200001", true},
                 {"2033", false},      {"203", false},       {"", false}};
    for (const auto& c : casos) EXPECT_EQ(Impresion::EsEntidadBancaria(QLatin1String(c.codigo)), c.banco) << c.codigo;
}

TEST_F(PreparaImpresion, TheOpeningRunsItsStagesInOrderAndStoresOnlyTheAmountsTotal)
{
    const int sol = nueva(OficinaImpresion::kPersona, {"FDECPUNICO"});
    const QStringList antes = estado(OficinaImpresion::kPersona, sol);
    const Preparacion p = abre(OficinaImpresion::kPersona, sol);
    EXPECT_TRUE(p.cargada);
    EXPECT_EQ(etapas, Impresion::EtapasPreparacion());
    // This holds although the opening does write, because estado leaves the total out. The total
    // is then checked on its own and is 0 for this new application.
    EXPECT_EQ(estado(OficinaImpresion::kPersona, sol), antes);
    EXPECT_EQ(filas(QStringLiteral("SELECT FDE3IMPORT FROM D00DE3 WHERE FDE3CIFNIF = ? AND FDE3CODSOL = ?"),
                    {OficinaImpresion::kPersona, sol}),
              QStringList{QStringLiteral("0")});
}

TEST_F(PreparaImpresion, DocumentsAsTheRulesListThem)
{
    const QString empresa = OficinaImpresion::kEmpresa;
    const int conDG = nueva(empresa, {"FDECPUNICO", "FDECSUBFOR"});
    subrogadoForestal(empresa, conDG, nif(31), QStringLiteral("EXP1"));
    const int remolacha = nueva(empresa, {"FDECPUNICO"}, true);
    const int persona = nueva(OficinaImpresion::kPersona, {"FDECPUNICO"});

    // A company with its representative, the DG printed and not in the previous campaign's file (no folder).
    EXPECT_EQ(codigos(abre(empresa, conDG)),
              (QList<int>{5, 1, 2, 4, 77, 64, 69, 54, 87, 88, 89, 74, 90, 94, 95, 96, 97}));
    // Without the DG nobody counts as a company and none of 5, 1, 2, 4 is listed.
    EXPECT_EQ(codigos(abre(empresa, remolacha)), (QList<int>{97}));
    // A personal NIF: the bank certificate and the allegation text only.
    EXPECT_EQ(codigos(abre(OficinaImpresion::kPersona, persona)), (QList<int>{2, 97}));
    // A modification lists nothing.
    EXPECT_TRUE(abre(OficinaImpresion::kPersona, 2).documentos.isEmpty());
    // A bank office never asks for the bank certificate.
    entorno.documentos.codigoEntidad = QStringLiteral("203990001");
    // The same application gave 2 and 97 a moment ago; only the receiving office has changed, and
    // document 2 drops out. This check stays last because the changed office would affect any
    // opening after it.
    EXPECT_EQ(codigos(abre(OficinaImpresion::kPersona, persona)), (QList<int>{97}));
}

TEST_F(PreparaImpresion, AccountsAt2071And2098CountAsTheCollaboratingBank2106)
{
    const struct {
        const char* banco;
        bool certificado;
    } casos[] = {{"2106", false}, {"2071", false}, {"2098", false}, {"0001", true}, {"3001", false}, {"0002", true}};
    // Each case takes its own applicant, numbers 61 to 66, so the bank account of one case cannot
    // leak into the next.
    int n = 60;
    for (const auto& c : casos) {
        const QString cif = conBanco(++n, QLatin1String(c.banco));
        const int sol = nueva(cif, {"FDECPUNICO"});
        EXPECT_EQ(codigos(abre(cif, sol)).contains(2), c.certificado) << c.banco;
    }
}

TEST_F(PreparaImpresion, TwoHoldersOfOneCauseListTheirDocumentOnce)
{
    const QString empresa = OficinaImpresion::kEmpresa;
    const int sol = nueva(empresa, {"FDECPUNICO", "FDECSUBFOR"});
    // The two holders have different NIFs and files, EXP0 and EXP1, but the same cause 01 and
    // detail 02. Document 78 belongs to the cause, so the second holder must not add another row.
    for (int i = 0; i < 2; ++i) {
        Complementarias::DatosForestacion d;
        d.titular = {nif(40 + i), QStringLiteral("TITULAR"), QStringLiteral("FORESTAL"), QStringLiteral("ANA")};
        d.expediente = QStringLiteral("EXP%1").arg(i);
        d.motivo = QStringLiteral("01");
        d.detalle = QStringLiteral("02");
        d.marcas = {{QStringLiteral("FTSFSUBTOT"), true}, {QStringLiteral("FTSFFOTESC"), true}};
        QString campo;
        ASSERT_TRUE(Complementarias::GuardaForestacion(datos, prompter, empresa, sol, {}, {}, d, campo).guardado)
            << textos() << " " << campo.toStdString();
    }
    EXPECT_EQ(codigos(abre(empresa, sol)).count(78), 1);
}

TEST_F(PreparaImpresion, TheOtherDocumentOfTheAllowanceShowsItsDescription)
{
    const int sol = nueva(OficinaImpresion::kPersona, {"FDECPUNICO", "FDECSOLIC"});
    // The blanks around the description are deliberate: the listed text must end in the trimmed
    // word after the fixed label.
    icr(OficinaImpresion::kPersona, sol, {{"FICROTROS", true}, {"FICRDESDOC", QStringLiteral("  ESCRITURA  ")}});
    const Preparacion p = abre(OficinaImpresion::kPersona, sol);
    const auto it =
        std::find_if(p.documentos.cbegin(), p.documentos.cend(), [](const FilaDocumento& d) { return d.codigo == 51; });
    // Must stop the test when the row is missing, since the next lines dereference the iterator.
    ASSERT_NE(it, p.documentos.cend());
    EXPECT_EQ(it->documento, QStringLiteral("Otros documentos del impreso ZMZD: ESCRITURA"));
    EXPECT_EQ(it->errorDocumentacion, 2445);
}

TEST_F(PreparaImpresion, AnUnreadablePreviousCampaignFileIsReportedAndListsTheCompanyCode)
{
    const QString carpeta = QDir(o.t.folder()).filePath(QStringLiteral("anterior"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    QFile f(Funciones::RutaCampana(carpeta, Funciones::Campana::Anterior));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists but is not a database, which is a different case from having no file or no
    // folder: the failure appears only when it is opened and read.
    f.write("esto no es una base de datos");
    f.close();
    entorno.documentos.carpetaAnterior = carpeta;
    const int sol = nueva(OficinaImpresion::kEmpresa, {"FDECPUNICO"});
    Preparacion p;
    p.cifNif = OficinaImpresion::kEmpresa;
    p.solicitud = sol;
    QList<FilaDocumento> docs;
    // CalculaDocumentos is called directly here, so the reading of the application and the count
    // of its forms are done by hand first, in this order.
    ASSERT_TRUE(Funciones::LeerDatosSolicitud(datos, p.cifNif, sol));
    ASSERT_FALSE(Impresion::CuentaImpresos(datos, p.cifNif, sol, kEntidad));
    // Returns no error even though the file cannot be read: the failure goes to the prompter and
    // the calculation carries on as if the NIF were not in the file, so document 1 is listed.
    ASSERT_FALSE(Impresion::CalculaDocumentos(datos, prompter, p.cifNif, sol, entorno.documentos, {}, docs));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("CIFEnDatosAnteriores"));
    EXPECT_FALSE(std::any_of(prompter.log.cbegin(), prompter.log.cend(), [](const auto& a) { return a.question; }));
    p.documentos = docs;
    EXPECT_TRUE(codigos(p).contains(1));

    // In the file: not listed.
    QFile::remove(f.fileName());
    CampaignDb anterior(carpeta, Funciones::Campana::Anterior);
    anterior.solicitud({{QStringLiteral("CIFNIF"), OficinaImpresion::kEmpresa}});
    prompter.errors.clear();
    ASSERT_FALSE(Impresion::CalculaDocumentos(datos, prompter, p.cifNif, sol, entorno.documentos, {}, docs));
    EXPECT_TRUE(prompter.errors.isEmpty());
    p.documentos = docs;
    EXPECT_FALSE(codigos(p).contains(1));
}

TEST_F(PreparaImpresion, ReopeningShowsTheSavedMarksAndANewDocumentUnmarked)
{
    const QString cif = OficinaImpresion::kPersona;
    const int sol = nueva(cif, {"FDECPUNICO"});
    Preparacion p = abre(cif, sol);
    marca(p, 2);
    ASSERT_TRUE(guarda(p)) << textos();
    icr(cif, sol, {{"FICRCEINEM", true}});
    p = abre(cif, sol);
    // The allowance saved in between adds document 46, so the list is longer than the saved one.
    // Marks must therefore be matched to rows by code and not by count: 2 keeps its mark, while 46
    // and 97 come up unmarked.
    ASSERT_GE(p.documentos.size(), 3);
    EXPECT_TRUE(p.documentos[0].marcado);
    EXPECT_EQ(p.documentos[0].codigo, 2);
    for (const FilaDocumento& d : p.documentos.mid(1)) EXPECT_FALSE(d.marcado) << d.codigo;
    EXPECT_TRUE(codigos(p).contains(46));
}

TEST_F(PreparaImpresion, TheReminderIsAskedOnlyWhenSomethingThatCountsIsUnmarked)
{
    // The second case lists only codes that do not count, so nothing is asked. Adding document 2
    // is enough to ask, and so is a sketch of kind N, while one of kind E is not.
    const struct {
        QList<int> codigos;
        QList<QString> planos;
        bool pregunta;
    } casos[] = {
        {{}, {}, false},
        {{16, 20, 21, 23, 97, 98, 99}, {}, false},
        {{97, 2}, {}, true},
        {{97}, {QStringLiteral("N")}, true},
        {{97}, {QStringLiteral("E")}, false},
    };
    for (const auto& c : casos) {
        QList<FilaDocumento> docs;
        for (int k : c.codigos) docs.append({false, QString(), k, 0});
        QList<Impresion::Croquis> planos;
        for (const QString& m : c.planos) planos.append({m, 1, 1});
        EXPECT_EQ(Impresion::PideRecordatorio(docs, planos), c.pregunta);
        if (!docs.isEmpty()) {
            // A single mark anywhere silences the reminder. The row marked is 16 or 97, codes that
            // do not count when unmarked, and yet the question goes away even with document 2
            // still unmarked.
            docs[0].marcado = true;
            EXPECT_FALSE(Impresion::PideRecordatorio(docs, planos));
        }
    }
}

TEST_F(PreparaImpresion, AnswersThatStopTheSaveLeaveEveryTableAsItWas)
{
    const QString cif = OficinaImpresion::kPersona;
    const int sol = nueva(cif, {"FDECPUNICO", "FDECSOLIC"});
    icr(cif, sol, {{"FICRCEINEM", true}, {"FICRCERSAT2", true}});
    // Prepared once with the bank certificate handed in: its flag is set.
    Preparacion p = abre(cif, sol);
    marca(p, 2);
    // This No answers the question about mending the documentation errors and lets the save
    // continue. The reminder is not asked because document 2 is marked.
    prompter.answers = {Answer::No};
    ASSERT_TRUE(guarda(p)) << textos();
    p = abre(cif, sol);
    // With its only mark removed the list has none left, which is what brings up the reminder in
    // the next save.
    marca(p, 2, false);
    const QStringList antes = estado(cif, sol);
    prompter.log.clear();

    // No to the reminder: the certificate's flag is not cleared either.
    prompter.answers = {Answer::No};
    // The two questions work in opposite ways: No to the reminder stops the save, whereas No to
    // mending the errors lets it through. Swapping the answers or the order of the questions would
    // break callers that queue them.
    EXPECT_FALSE(guarda(p));
    EXPECT_EQ(prompter.log.last().text, Impresion::kRecuerdeMarcar);
    EXPECT_EQ(estado(cif, sol), antes);

    // Yes to mending the documentation errors: nothing written.
    marca(p, 2);
    prompter.log.clear();
    prompter.answers = {Answer::Yes};
    EXPECT_FALSE(guarda(p));
    // Exactly one text is expected: marking document 2 again has removed the reminder, so the Yes
    // reaches the question about errors.
    EXPECT_EQ(prompter.texts(), QStringList{Impresion::kSubsanarErrores});
    EXPECT_EQ(estado(cif, sol), antes);
}

TEST_F(PreparaImpresion, ASaveWithDocumentationErrorsShowsThemAndMovesTheApplicationToReady)
{
    const QString cif = OficinaImpresion::kPersona;
    const int sol = nueva(cif, {"FDECPUNICO", "FDECSOLIC"});
    icr(cif, sol, {{"FICRCEINEM", true}, {"FICRCERSAT2", true}});
    Preparacion p = abre(cif, sol);
    marca(p, 2);
    QList<Impresion::ErrorDocumentacion> mostrados;
    prompter.answers = {Answer::No};
    ASSERT_TRUE(guarda(p, &mostrados)) << textos();
    // Four of the five listed documents are unmarked, but only 46 leads to an error here. Being
    // unmarked is not enough on its own.
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_EQ(mostrados[0].codigo, 2437);

    const QVariantList clave{cif, sol};
    EXPECT_EQ(filas(QStringLiteral("SELECT FDE2ESTPAC, FDE2FECMOD FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?"),
                    clave),
              QStringList{QStringLiteral("1|") + OficinaImpresion::kHoy.toString(Qt::ISODate)});
    // Every listed document is stored, marked or not, in the order of the list; the 0 rows are
    // what lets the next opening tell a document left unmarked from a new one.
    EXPECT_EQ(filas(QStringLiteral("SELECT FDLCCODDOC, FDLCMARCA FROM D00DLC WHERE FDLCCIFNIF = ? AND FDLCCODSOL = ? "
                                   "ORDER BY Id"),
                    clave),
              (QStringList{QStringLiteral("2|1"), QStringLiteral("46|0"), QStringLiteral("56|0"),
                           QStringLiteral("97|0"), QStringLiteral("98|0")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT FERRCODERR FROM D00ERR WHERE FERRCIFNIF = ? AND FERRCODSOL = ? AND "
                                   "FERRTIPERR = 'D'"),
                    clave),
              QStringList{QStringLiteral("2437")});
    // The unmarked certificate keeps the applicant's box (the ZMZD form prints it), the work-cooperative box stays,
    // the bank certificate's flag is set.
    EXPECT_EQ(
        filas(QStringLiteral("SELECT FICRCEINEM, FICRCERSAT2 FROM D00ICR WHERE FICRCIFNIF = ? AND FICRCODSOL = ?"),
              clave),
        QStringList{QStringLiteral("1|1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT FDECCERBAN FROM D00DEC WHERE FDECCIFNIF = ? AND FDECCODSOL = ?"), clave),
              QStringList{QStringLiteral("1")});

    // A second save in the same opening gives the same rows.
    const QStringList primera = estado(cif, sol);
    prompter.answers = {Answer::No};
    ASSERT_TRUE(guarda(p)) << textos();
    QStringList segunda = estado(cif, sol);
    // The rewritten rows have new Ids and every written row a new stamp; nothing else differs.
    auto sinIds = [](QStringList l) {
        static const QRegularExpression sello(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"));
        // Cuts everything up to the first bar, which is the Id in the full rows and the NIF in the
        // D00DE3 row. The lines with table names have no bar and become empty in both lists. The
        // modification date is in ISO form, so the stamp pattern leaves it in the comparison.
        for (QString& s : l) s = s.section(QLatin1Char('|'), 1).replace(sello, QString());
        return l;
    };
    EXPECT_EQ(sinIds(segunda), sinIds(primera));

    // Listed again at the next opening, with its error.
    p = abre(cif, sol);
    const auto it =
        std::find_if(p.documentos.cbegin(), p.documentos.cend(), [](const FilaDocumento& d) { return d.codigo == 46; });
    ASSERT_NE(it, p.documentos.cend());
    EXPECT_FALSE(it->marcado);
    EXPECT_EQ(it->errorDocumentacion, 2437);
}

TEST_F(PreparaImpresion, AModificationSavesWithoutQuestionsAndDropsItsTexts)
{
    const QString cif = OficinaImpresion::kPersona;
    Error e;
    // Puts in a text of type 97 by hand, since a modification does not list document 97. The save
    // has to remove the row although nothing in the preparation mentions it.
    ASSERT_FALSE(datos.Ejecutar(QStringLiteral("INSERT INTO D00ALE (FALECIFNIF, FALECODSOL, FALETIPO, FALETEXTO) "
                                               "VALUES (?, 2, 97, 'TEXTO')"),
                                true, {cif}));
    Preparacion p = abre(cif, 2);
    // The opening may leave messages of its own, and the check below is about the save alone.
    prompter.log.clear();
    EXPECT_TRUE(p.documentos.isEmpty());
    EXPECT_TRUE(p.croquis.isEmpty());
    ASSERT_TRUE(guarda(p)) << textos();
    EXPECT_TRUE(prompter.log.isEmpty()) << textos();
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM D00ALE WHERE FALECIFNIF = ? AND FALECODSOL = 2"), {cif}).isEmpty());
}

TEST_F(PreparaImpresion, AFailureInTheLastRewriteLeavesEveryTableAsItWas)
{
    const QString cif = OficinaImpresion::kPersona;
    const int sol = nueva(cif, {"FDECPUNICO", "FDECSOLIC"});
    icr(cif, sol, {{"FICRCEINEM", true}});
    Preparacion p = abre(cif, sol);
    // The save needs at least one undeclared enclosure, or nothing would be inserted into D00R38
    // and the trigger would never fire. The seventh value, 2, is the cause read back at the end.
    p.recintos.append({QStringLiteral("03"), QStringLiteral("005"), 1, 7, 1, 0, 2, {}, {}});
    marca(p, 2);
    // With both 2 and 46 marked no question stands in the way, so the save reaches the writing
    // without any queued answer.
    marca(p, 46);
    const QStringList antes = estado(cif, sol);
    // In SQLite, RAISE(ABORT) undoes only the statement that failed and leaves earlier changes of
    // an open transaction in place. Unchanged tables after this therefore show that the save
    // itself rolls back what it had written.
    ASSERT_FALSE(datos.Ejecutar(QStringLiteral("CREATE TRIGGER r38_falla BEFORE INSERT ON D00R38 BEGIN "
                                               "SELECT RAISE(ABORT, 'disco lleno'); END"),
                                true));
    EXPECT_FALSE(guarda(p));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("Guardar"));
    EXPECT_EQ(estado(cif, sol), antes);

    // The buffers are still those of the stored rows: the next save goes through.
    ASSERT_FALSE(datos.Ejecutar(QStringLiteral("DROP TRIGGER r38_falla"), true));
    // Uses the same preparation without opening it again, so the failed save must not have left
    // values in memory that were rolled back in the tables.
    ASSERT_TRUE(guarda(p)) << textos();
    EXPECT_EQ(
        filas(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?"), {cif, sol}),
        QStringList{QStringLiteral("1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT FR38CAUSA FROM D00R38 WHERE FR38CIFNIF = ?"), {cif}),
              QStringList{QStringLiteral("2")});
}

namespace {

// Incidence 38 of kPersona: enclosures of polygon 1 of municipality 03-005 in the previous campaign's file and in
// SIGPAC.
class RecintosIncidencia38 : public PreparaImpresion {
protected:
    QString carpeta;

    void SetUp() override
    {
        // GoogleTest runs only the SetUp of the most derived class, so the parent's has to be
        // called here or the receiving office and the provinces would stay unset.
        PreparaImpresion::SetUp();
        carpeta = QDir(o.t.folder()).filePath(QStringLiteral("anterior"));
        ASSERT_TRUE(QDir().mkpath(carpeta));
    }
    // SIGPAC's enclosures: (parcel, enclosure, use).
    void abreSigpac(const QList<std::tuple<int, int, const char*>>& recintos)
    {
        const QString ruta = QDir(o.t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
        {
            // The inner block ends the life of the writing connection before the file is opened
            // again for the DAO.
            SqliteDatabase db;
            ASSERT_FALSE(db.open(ruta, SqliteDatabase::Mode::Create));
            // Province and municipality are joined in one field here, 03005, while the campaign
            // file keeps 03 and 005 apart. The two must be put together to match an enclosure.
            ASSERT_FALSE(db.exec(QStringLiteral("CREATE TABLE SigPac2013 (FSIGCODMUN TEXT, FSIGPOLIGO INTEGER, "
                                                "FSIGPARCE INTEGER, FSIGRECINT INTEGER, FSIGCODUSO TEXT, FSIGSUPTOT "
                                                "INTEGER)")));
            for (const auto& [parcela, recinto, uso] : recintos)
                ASSERT_FALSE(db.exec(QStringLiteral("INSERT INTO SigPac2013 VALUES ('03005', 1, ?, ?, ?, 100)"),
                                     {parcela, recinto, QLatin1String(uso)}));
        }
        SqliteDatabase db;
        ASSERT_FALSE(cClaseDatosDAO::openFile(ruta, true, db));
        sigpac = std::make_shared<cClaseDatosDAO>();
        sigpac->Conexion(std::move(db));
    }
    // Writes the enclosures as keys such as 03-005-1-49-1 in the order of the list, so a
    // comparison checks the sorting too.
    static QString texto(const QList<Impresion::RecintoNoDeclarado>& l)
    {
        QStringList t;
        for (const auto& r : l)
            t << QStringLiteral("%1-%2-%3-%4-%5")
                     .arg(r.provincia, r.municipio)
                     .arg(r.poligono)
                     .arg(r.parcela)
                     .arg(r.recinto);
        return t.join(QLatin1Char(','));
    }
};

}  // namespace

TEST_F(RecintosIncidencia38, OnlyEnclosuresThatStillDeclareSomethingAreListed)
{
    const QString cif = OficinaImpresion::kPersona;
    const int sol = nueva(cif, {"FDECPUNICO"});
    recinto(cif, 52, 1);
    ASSERT_TRUE(parcela(cif, sol, Parcela(), {Linea{52, 1, 1, 1}}));
    {
        SqliteDatabase inc;
        ASSERT_FALSE(inc.open(o.contexto.incidencias));
        ASSERT_FALSE(inc.exec(QStringLiteral(
            "INSERT INTO ConvSigPac VALUES ('03', '005', 1, 10, 1, '03', '005', 1, 90, 1, 'TA', 12345)")));
    }
    CampaignDb anterior(carpeta, Funciones::Campana::Anterior);
    // Parcels 49, 51 and 56 stay. The others each fall for one reason: 50 declares 0.09 where 51
    // passes with 0.10, 52 is declared in this application, 10 has a conversion row to parcel 90,
    // 53 and 54 have uses ZU and CA, and 55 is not in SIGPAC.
    const struct {
        int parcela;
        int recinto;
        double superficie;
    } previos[] = {{56, 2, 3.0}, {50, 1, 0.09}, {51, 1, 0.10}, {52, 1, 2.0}, {10, 1, 1.0},
                   {53, 1, 1.0}, {54, 1, 1.0},  {55, 1, 1.0},  {49, 1, 1.0}};
    for (const auto& r : previos)
        anterior.recinto({{QStringLiteral("CIFNIF"), cif},
                          {QStringLiteral("COD_PROV"), QStringLiteral("03")},
                          {QStringLiteral("COD_MUN"), QStringLiteral("005")},
                          {QStringLiteral("COD_POLIG"), 1},
                          {QStringLiteral("COD_PARC"), r.parcela},
                          {QStringLiteral("RECINTO"), r.recinto},
                          {QStringLiteral("SUP_DEC"), r.superficie}});
    // Parcel 57 has a usable area and is in SIGPAC with use TA, so only its different holder keeps
    // it out of the list.
    anterior.recinto({{QStringLiteral("CIFNIF"), OficinaImpresion::kGanadero},
                      {QStringLiteral("COD_PROV"), QStringLiteral("03")},
                      {QStringLiteral("COD_MUN"), QStringLiteral("005")},
                      {QStringLiteral("COD_POLIG"), 1},
                      {QStringLiteral("COD_PARC"), 57},
                      {QStringLiteral("RECINTO"), 1},
                      {QStringLiteral("SUP_DEC"), 1.0}});
    abreSigpac({{56, 2, "TA"},
                {50, 1, "TA"},
                {51, 1, "PS"},
                {52, 1, "TA"},
                {10, 1, "TA"},
                {53, 1, "ZU"},
                {54, 1, "CA"},
                {49, 1, "TA"},
                {57, 1, "TA"}});
    entorno.documentos.carpetaAnterior = carpeta;
    Preparacion p = abre(cif, sol);
    // The file has 56 first and 49 last, so this order shows that the list is sorted by parcel and
    // does not follow the rows as they were inserted.
    EXPECT_EQ(texto(p.recintos), QStringLiteral("03-005-1-49-1,03-005-1-51-1,03-005-1-56-2"));
    EXPECT_EQ(Impresion::TextoRecintosNoDeclarados(int(p.recintos.size())), QStringLiteral("3 Recintos no declarados"));
    EXPECT_TRUE(prompter.errors.isEmpty());

    // Without SIGPAC the check stops with its message; without the folder nothing is read.
    sigpac.reset();
    prompter.log.clear();
    // A missing SIGPAC or folder is a message and not an error: abre still expects the opening to
    // succeed, just with no enclosures.
    EXPECT_TRUE(abre(cif, sol).recintos.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{Impresion::kSinRutaSigpacIncidencia38});
    entorno.documentos.carpetaAnterior.clear();
    prompter.log.clear();
    EXPECT_TRUE(abre(cif, sol).recintos.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{Impresion::kSinRutaDatosAnteriores});

    // A file without the enclosure table: reported, the list dropped and the loading stopped.
    QFile::remove(anterior.path());
    CampaignDb roto(carpeta, Funciones::Campana::Anterior);
    roto.exec(QStringLiteral("DROP TABLE CAP13_RECINTOS"));
    entorno.documentos.carpetaAnterior = carpeta;
    p.cifNif = cif;
    p.solicitud = sol;
    entorno.sigpac = nullptr;
    // Called directly because abre does not hand back the result. The preparation still holds the
    // three enclosures of the first opening, so the empty list below proves they were dropped and
    // not merely never loaded.
    const Impresion::ResultadoApertura r = Impresion::AbrePreparacion(datos, prompter, entorno, p);
    EXPECT_TRUE(r.recintosFallidos);
    EXPECT_FALSE(p.cargada);
    EXPECT_TRUE(p.recintos.isEmpty());
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("CalculaRecintosNoDeclarados"));
}

TEST_F(RecintosIncidencia38, TheSaveStoresTheCausesAndTheNewHolderInUpperCase)
{
    const QString cif = OficinaImpresion::kPersona;
    const int sol = nueva(cif, {"FDECPUNICO"});
    // The two enclosures differ only in the cause, the seventh value: with 2 the new holder cannot
    // be edited, with 1 it can.
    EXPECT_FALSE(Impresion::NuevoTitularEditable({QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 0, 2, {}, {}}));
    EXPECT_TRUE(Impresion::NuevoTitularEditable({QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 0, 1, {}, {}}));
    const QList<Impresion::RecintoNoDeclarado> lista = {
        {QStringLiteral("03"), QStringLiteral("005"), 1, 7, 1, 0, 1, QStringLiteral("b12345674"),
         QStringLiteral("VENDIDO")},
        {QStringLiteral("03"), QStringLiteral("005"), 1, 8, 2, 0, 0, {}, {}}};
    // Stores the list directly, without an opening or a full save. The first row checks that
    // b12345674 is written as B12345674; the second has cause 0 and no holder or remark, so its
    // text ends in two empty fields.
    ASSERT_FALSE(Impresion::GuardaRecintosNoDeclarados(datos, cif, sol, lista));
    EXPECT_EQ(
        filas(QStringLiteral("SELECT FR38CODPRV, FR38CODMUN, FR38POLIGO, FR38PARCE, FR38RECINT, FR38SUPRED, "
                             "FR38CAUSA, FR38NIFTIT, FR38OBSERV FROM D00R38 WHERE FR38CIFNIF = ? AND "
                             "FR38CODSOL = ? ORDER BY Id"),
              {cif, sol}),
        (QStringList{QStringLiteral("03|005|1|7|1|0|1|B12345674|VENDIDO"), QStringLiteral("03|005|1|8|2|0|0||")}));
}
