#include <gtest/gtest.h>

#include <QRegularExpression>
#include <csignal>
#include <functional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "validation/derechos.h"
#include "validacion_fixture.h"

namespace {

class ResumenSup : public ::testing::Test, public ValidacionFixture {};

TEST_F(ResumenSup, AnApplicationNotOpenKeepsEverythingAndGivesItsStoredProductType)
{
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 1"));
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3TIPPRD = 'O'"));
    t.exec(QStringLiteral("INSERT INTO D00ERR (Id, FERRCIFNIF, FERRCODSOL, FERRCODERR, FERRTIPERR) VALUES (1, ?, ?, "
                          "101, 'S')"),
           {kCif, kSol});
    parcela(1, 3, QStringLiteral("001"), QStringLiteral("A"));
    lineaSimple(1, 3, 1);
    const auto estado = [&]() {
        return textos(QStringLiteral("SELECT * FROM D00ERR")) + textos(QStringLiteral("SELECT * FROM D00PAG")) +
               textos(QStringLiteral("SELECT * FROM D00DEC"));
    };
    const QStringList antes = estado();
    QString tipo = QStringLiteral("entrada");
    EXPECT_TRUE(valida(&tipo));
    EXPECT_EQ(tipo, QStringLiteral("O"));
    EXPECT_EQ(estado(), antes);
}

TEST_F(ResumenSup, HeaderRowsThatCannotBeReadGiveFalse)
{
    t.exec(QStringLiteral("DROP TABLE D00IMP"));
    EXPECT_FALSE(valida());
    EXPECT_TRUE(codigos().isEmpty());
}

struct SinLineasCaso {
    const char* nombre;
    int modificacion;
    int b1;
    const char* codigos;
};

class ResumenSinLineas : public ::testing::TestWithParam<SinLineasCaso>, public ValidacionFixture {};

// The single payment is asked without any parcel of aid line U, so the entitlement checks add 3027 when no DER box
// is marked.
TEST_P(ResumenSinLineas, RaisesError31PerAidAskedForAndClearsTheDeclarationFlags)
{
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECFRUCAS = 1, FDECPUNICO = 1, FDECPASCOM = 1, FDECCONAMB = 1"));
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MODIFI = ?"), {GetParam().modificacion});
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2NOALIM = 1, FDE2DESNAL = 1"));
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3TIPPRD = 'O'"));
    t.exec(QStringLiteral("UPDATE D00IMP SET FIMPPROSUP = '03', FIMPMUNSUP = '005', FIMPSUPSUP = 5"));
    t.exec(QStringLiteral("UPDATE D00SOL SET FSOLTODUGM = ?"), {GetParam().b1});
    EXPECT_TRUE(valida());
    EXPECT_EQ(codigos().join(QLatin1Char(' ')), QLatin1String(GetParam().codigos));
    EXPECT_EQ(textos(QStringLiteral("SELECT FDECPASCOM, FDECCONAMB, FDE2NOALIM, FDE2DESNAL, FDE3TIPPRD, FIMPPROSUP, "
                                    "FIMPMUNSUP, FIMPSUPSUP FROM D00DEC, D00DE2, D00DE3, D00IMP")),
              QStringList{QStringLiteral("0|0|0|0||||0")});
}

INSTANTIATE_TEST_SUITE_P(Casos, ResumenSinLineas,
                         ::testing::Values(SinLineasCaso{"Ordinaria", 0, 0, "31/48 31/66 3027/0"},
                                           SinLineasCaso{"ConB1", 0, 1, "31/48"},
                                           SinLineasCaso{"Modificacion", 1, 0, "3027/0"}),
                         [](const ::testing::TestParamInfo<SinLineasCaso>& i) { return std::string(i.param.nombre); });

class ResumenRenumera : public ::testing::Test, public ValidacionFixture {
protected:
    // Parcels 1, 3 and 7 of form 1 with one line each; each parcel's area equals its line's, so lines are followed.
    void tresParcelas()
    {
        for (int n : {7, 1, 3}) {
            parcela(1, n, QStringLiteral("001"), QStringLiteral("A"), n / 100.0);
            lineaSimple(1, n, 1, n / 100.0);
        }
        parcela(3, 4, QStringLiteral("001"), QStringLiteral("A"), 0.04);
        lineaSimple(3, 4, 1, 0.04);
    }
    QStringList numeros()
    {
        return textos(
            QStringLiteral("SELECT FPAGNUMIMP, FPAGNUMPA, FPAGSUPPA, FPACSUPSEM FROM D00PAG JOIN D00PAC ON "
                           "FPACNUMIMP = FPAGNUMIMP AND FPACNUMPA = FPAGNUMPA ORDER BY FPAGNUMIMP, FPAGNUMPA"));
    }
};

TEST_F(ResumenRenumera, ParcelsCloseTheirGapsFormByFormWithTheirLines)
{
    tresParcelas();
    EXPECT_TRUE(valida());
    EXPECT_EQ(numeros(), (QStringList{QStringLiteral("1|1|0.01|0.01"), QStringLiteral("1|2|0.03|0.03"),
                                      QStringLiteral("1|3|0.07|0.07"), QStringLiteral("3|1|0.04|0.04")}));
}

TEST_F(ResumenRenumera, AddedOrChangedParcelsAreNumberedFrom601)
{
    tresParcelas();
    parcelaSet(1, 3, QStringLiteral("FPAGMODIFI = 1"));
    EXPECT_TRUE(valida());
    EXPECT_EQ(numeros(), (QStringList{QStringLiteral("1|1|0.01|0.01"), QStringLiteral("1|2|0.07|0.07"),
                                      QStringLiteral("1|601|0.03|0.03"), QStringLiteral("3|1|0.04|0.04")}));
}

TEST_F(ResumenRenumera, AModificationIsNotRenumbered)
{
    tresParcelas();
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MODIFI = 1"));
    const QStringList antes = numeros();
    EXPECT_TRUE(valida());
    EXPECT_EQ(numeros(), antes);
}

// Notes whether a write transaction was open whenever the run told or asked the user something.
class PrompterVigilante : public FakePrompter {
public:
    explicit PrompterVigilante(SqliteDatabase& db) : db_(db) {}
    bool conTransaccion = false;
    std::function<void()> alPreguntar;
    void message(const QString& text, Icon icon, const QString& title) override
    {
        conTransaccion |= db_.inTransaction();
        FakePrompter::message(text, icon, title);
    }
    Answer ask(const QString& text, Buttons buttons, Answer defaultAnswer, Icon icon, const QString& title) override
    {
        conTransaccion |= db_.inTransaction();
        if (alPreguntar) alPreguntar();
        return FakePrompter::ask(text, buttons, defaultAnswer, icon, title);
    }
    void reportError(const Error& error) override
    {
        conTransaccion |= db_.inTransaction();
        FakePrompter::reportError(error);
    }

private:
    SqliteDatabase& db_;
};

// The lines of a snapshot that another lacks, and those it gains, marked "-" and "+".
QStringList cambios(const QStringList& antes, const QStringList& despues)
{
    QStringList out;
    for (const QString& l : antes)
        if (!despues.contains(l)) out << QStringLiteral("-") + l;
    for (const QString& l : despues)
        if (!antes.contains(l)) out << QStringLiteral("+") + l;
    return out;
}

// A run that fails, by an unexpected error or in a step that reports its failure and stops it, leaves the database
// as the run before it left it (its renumbering and the findings it raised before the failure undone with the rest),
// and tells why once its writes are undone.
TEST_F(ResumenSup, ARunThatFailsGivesFalseAndLeavesTheEarlierResultsWhole)
{
    const struct {
        const char* nombre;
        const char* falla;  // a statement that makes the next run fail
        const char* procedimiento;
    } casos[] = {
        {"an ASR list out of its rows", "UPDATE D00PAG SET FPAGCUAASR = '17' WHERE FPAGNUMPA = 5", "ResumenSup"},
        {"the entitlement spread refused",
         "CREATE TRIGGER SinReparto BEFORE INSERT ON T00RDU BEGIN SELECT RAISE(ABORT, 'rechazado'); END",
         "CalculoFinalImporteRPU"},
    };
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1"));
    t.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, FDERTIPDER, FDERSUPERF, FDERIMPORT, "
                          "FDERJUSSUP) VALUES (?, 1, ?, 'D1', 1, 1, 300, 0)"),
           {++id_, kCif});
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("U"));
    lineaSimple(1, 1, 1);
    parcela(1, 3, QStringLiteral("001"), QStringLiteral("hr"));
    lineaSimple(1, 3, 1);
    ASSERT_TRUE(valida()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(codigos().isEmpty());
    ASSERT_FALSE(textos(QStringLiteral("SELECT * FROM T00RDU")).isEmpty());
    parcela(1, 5, QStringLiteral("001"), QStringLiteral("hr"));  // renumbered and found by the next run
    lineaSimple(1, 5, 1);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        t.exec(QLatin1String(c.falla));
        const QStringList antes = DbSnapshot::everything(t.db());
        PrompterVigilante vigilante(datos.Conexion());
        QString tipo;
        EXPECT_FALSE(ResumenSuperficies::ResumenSup(datos, vigilante, progreso, nullptr, kCif, kSol, tipo));
        EXPECT_EQ(cambios(antes, DbSnapshot::everything(t.db())), QStringList());
        ASSERT_EQ(vigilante.errors.size(), 1);
        EXPECT_EQ(vigilante.errors.at(0).procedure, QLatin1String(c.procedimiento));
        EXPECT_EQ(vigilante.errors.at(0).module, QStringLiteral("ResumenSuperficies"));
        EXPECT_FALSE(vigilante.conTransaccion);
        EXPECT_EQ(datos.nivelTransaccion(), 0);
        t.exec(QStringLiteral("UPDATE D00PAG SET FPAGCUAASR = '0' WHERE FPAGNUMPA = 5"));
    }
}

// A line whose municipality (a code with a letter, as a line imported from another office's file may hold it) or
// crop is in no row of its table stops the run: the clerk is told the line and the code, and the findings found up
// to it, the line's own among them, replace the earlier ones with the parcel numbers the database keeps. The run's
// other writes, its renumbering among them, are undone.
TEST_F(ResumenSup, ALineWithoutItsMunicipalityOrCropStopsTheRunNamingItAndKeepsTheFindingsBefore)
{
    const struct {
        const char* nombre;
        const char* cultivo;
        const char* municipio;
        const char* texto;
        const char* hallazgo;  // of the line: code, form, parcel
    } casos[] = {
        {"a municipality with a letter", "001", "0A5",
         "La línea 1 de la parcela agrícola 5 del impreso 1 (provincia 03, municipio 0A5, polígono 1, parcela 5, "
         "recinto 1) tiene el municipio 0A5, que no está en la tabla de municipios. Corríjala y valide de nuevo.",
         "107|1|5"},
        {"a crop in no row", "998", "005",
         "La línea 1 de la parcela agrícola 5 del impreso 1 (provincia 03, municipio 005, polígono 1, parcela 5, "
         "recinto 1) tiene el cultivo 998, que no está en la tabla de productos. Corríjala y valide de nuevo.",
         "101|1|5"},
    };
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1"));
    t.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, FDERTIPDER, FDERSUPERF, FDERIMPORT, "
                          "FDERJUSSUP) VALUES (?, 1, ?, 'D1', 1, 1, 300, 0)"),
           {++id_, kCif});
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("U"));
    lineaSimple(1, 1, 1);
    parcela(1, 3, QStringLiteral("001"), QStringLiteral("hr"));  // 105, as parcel 2 once renumbered
    lineaSimple(1, 3, 1);
    const auto hallazgos = [&] {
        return textos(QStringLiteral("SELECT FERRCODERR || '|' || FERRNUMIMP || '|' || FERRNUMPA FROM D00ERR WHERE "
                                     "FERRTIPERR = 'S' ORDER BY FERRNUMERO, FERRNUMORD"));
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(valida()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
        ASSERT_FALSE(textos(QStringLiteral("SELECT * FROM T00RDU")).isEmpty());
        ASSERT_NE(hallazgos(), (QStringList{QStringLiteral("105|1|2"), QLatin1String(c.hallazgo)}));
        // Parcel 5, renumbered 3 by the run.
        parcela(1, 5, QLatin1String(c.cultivo), QStringLiteral("A"));
        linea(1, 5, 1, QStringLiteral("03"), QLatin1String(c.municipio), 1, 5, 1, 1);
        const QStringList antes = DbSnapshot::everything(t.db(), {QStringLiteral("D00ERR")});
        PrompterVigilante vigilante(datos.Conexion());
        QString tipo;
        EXPECT_FALSE(ResumenSuperficies::ResumenSup(datos, vigilante, progreso, nullptr, kCif, kSol, tipo));
        EXPECT_EQ(hallazgos(), (QStringList{QStringLiteral("105|1|2"), QLatin1String(c.hallazgo)}));
        EXPECT_EQ(cambios(antes, DbSnapshot::everything(t.db(), {QStringLiteral("D00ERR")})), QStringList());
        ASSERT_EQ(vigilante.errors.size(), 1);
        EXPECT_EQ(vigilante.errors.at(0).description, QString::fromUtf8(c.texto));
        EXPECT_EQ(vigilante.errors.at(0).procedure, QStringLiteral("ResumenSup"));
        EXPECT_FALSE(vigilante.conTransaccion);
        EXPECT_EQ(datos.nivelTransaccion(), 0);
        t.exec(QStringLiteral("DELETE FROM D00PAC WHERE FPACNUMPA = 5"));
        t.exec(QStringLiteral("DELETE FROM D00PAG WHERE FPAGNUMPA = 5"));
    }
}

// Runs the validation in a child process, on a connection of its own, and kills it outright (SIGKILL) when it
// starts writing the area summaries, near its end. True when the child died there.
bool validaMatada(const QString& bd, const QString& carpeta)
{
    const pid_t hijo = fork();
    if (hijo == 0) {
        const auto traza = [](unsigned, void*, void*, void* sql) -> int {
            const QByteArray texto = QByteArray(static_cast<const char*>(sql)).trimmed().toUpper();
            if (texto.startsWith("INSERT") && texto.contains("T00REC")) ::raise(SIGKILL);
            return 0;
        };
        FakePrompter avisos;
        cClaseDatosADO propio;
        if (!ConectaComoVentanas(propio, bd, carpeta, avisos)) _exit(2);
        sqlite3_trace_v2(propio.Conexion().handle(), SQLITE_TRACE_STMT, traza, nullptr);
        NullProgress barra;
        QString tipo;
        (void)ResumenSuperficies::ResumenSup(propio, avisos, barra, nullptr, ValidacionFixture::kCif,
                                             ValidacionFixture::kSol, tipo);
        _exit(1);
    }
    int fin = 0;
    return waitpid(hijo, &fin, 0) == hijo && WIFSIGNALED(fin) && WTERMSIG(fin) == SIGKILL;
}

// Killed after it renumbered the parcels, replaced the findings and saved the header rows, a run leaves what the
// run before it wrote; the next run then does its work.
TEST_F(ResumenSup, ARunKilledOnItsWayLeavesTheEarlierResultsWhole)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    lineaSimple(1, 1, 1);
    ASSERT_TRUE(valida());
    parcela(1, 3, QStringLiteral("001"), QStringLiteral("hr"));
    lineaSimple(1, 3, 1);
    const QStringList antes = DbSnapshot::everything(t.db());
    ASSERT_TRUE(validaMatada(t.path(), t.folder()));
    EXPECT_EQ(cambios(antes, DbSnapshot::everything(t.db())), QStringList());
    EXPECT_TRUE(valida());
    EXPECT_TRUE(codigos().contains(QStringLiteral("105/0")));
}

TEST_F(ResumenSup, EarlierFindingsAreReplacedAndTheRunningNumbersGoOn)
{
    t.exec(QStringLiteral("INSERT INTO D00ERR (Id, FERRCIFNIF, FERRCODSOL, FERRCODERR, FERRTIPERR) VALUES (1, ?, ?, "
                          "17, 'C')"),
           {kCif, kSol});
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("hr"));
    parcelaSet(1, 1, QStringLiteral("FPAGSEMILL = 'C'"));  // a cereal without seed would also get 128
    lineaSimple(1, 1, 1);
    ASSERT_TRUE(valida());
    const int primera = t.scalar(QStringLiteral("SELECT max(FERRNUMERO) FROM D00ERR WHERE FERRTIPERR = 'S'")).toInt();
    ASSERT_TRUE(valida());
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("105/0")});
    EXPECT_GT(t.scalar(QStringLiteral("SELECT min(FERRNUMERO) FROM D00ERR WHERE FERRTIPERR = 'S'")).toInt(), primera);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00ERR WHERE FERRTIPERR = 'C'")).toInt(), 1);
}

TEST_F(ResumenSup, TheTimingsAreWrittenOnlyWhenAskedFor)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    lineaSimple(1, 1, 1);
    QStringList tiempos;
    ASSERT_TRUE(valida(nullptr, &tiempos));
    ASSERT_EQ(tiempos.size(), 5);
    const char* const etiquetas[] = {
        "Controles PAC: ", "Controles 115: ", "Errores 3100: ", "Controles normales: ", "Totalizando importes: "};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QLatin1String(etiquetas[i])) +
                                       QStringLiteral("\\d+,\\d\\d segundos$"))
                        .match(tiempos.at(i))
                        .hasMatch())
            << tiempos.at(i).toStdString();
}

TEST_F(ResumenSup, TheFirstPassFlagsAndTheProductTypeAreStoredInTheHeader)
{
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3TIPPRD = 'O'"));
    parcela(1, 1, QStringLiteral("027"), QStringLiteral("A"));
    parcelaSet(1, 1, QStringLiteral("FPAGCODVAR = '904', FPAGPASCOM = 1"));
    lineaSimple(1, 1, 1);
    QString tipo = QStringLiteral("M");
    ASSERT_TRUE(valida(&tipo));
    EXPECT_EQ(textos(QStringLiteral("SELECT FDECPASCOM, FDE2NOALIM, FDE2DESNAL, FDE3TIPPRD FROM D00DEC, D00DE2, "
                                    "D00DE3")),
              QStringList{QStringLiteral("1|0|1|M")});
}

// Records what the run shows of its progress.
class ProgresoAnotado : public ProgressSink {
public:
    int maximo = 0, valor = 0;
    QStringList rotulos;
    void setRange(int, int max) override { maximo = max; }
    void setValue(int v) override { valor = v; }
    void setText(const QString& t) override { rotulos << t; }
    bool cancelled() const override { return false; }
};

TEST_F(ResumenSup, ProgressGrowsByLineWithTheLineInTheCaption)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    lineaSimple(1, 1, 1);
    lineaSimple(1, 1, 2);
    ProgresoAnotado anotado;
    QString tipo;
    ASSERT_TRUE(ResumenSuperficies::ResumenSup(datos, prompter, anotado, nullptr, kCif, kSol, tipo));
    EXPECT_EQ(anotado.maximo, 3 * 2 + 38);
    // One per line, then the rounding step, one per enclosure of the SIGPAC controls, 310, 311, the 4050 caption,
    // two for control 31, one for each of 962, 127 and 1060, one for the declaration's province, and the closing
    // steps: the box summary 1, the general totals 2, the summaries' save 2 and the measure totals 1.
    EXPECT_EQ(anotado.valor, 2 + 1 + 2 + 1 + 1 + 1 + 2 + 3 + 1 + 6);
    EXPECT_EQ(anotado.rotulos,
              (QStringList{QStringLiteral("Buscando parcelas agrícolas"),
                           QStringLiteral("Calculando resúmenes (03,005,1,1) VILLANUEVA DE ALTAVERA - TRIGO BLANDO"),
                           QStringLiteral("Calculando resúmenes (03,005,1,1) VILLANUEVA DE ALTAVERA - TRIGO BLANDO"),
                           QStringLiteral("Control del error 115"),
                           QStringLiteral("Control del error 3100"),
                           QStringLiteral("Totalizando RO fija y libre, y RV"),
                           QStringLiteral("Control de los errores 264"),
                           QStringLiteral("Control de los errores 265"),
                           QStringLiteral("Control de los errores 266"),
                           QStringLiteral("Control densidad del Castaño"),
                           QStringLiteral("Control de los errores 317"),
                           QStringLiteral("Control de los errores 405"),
                           QStringLiteral("Control de los errores 128"),
                           QStringLiteral("Control de los errores 131"),
                           QStringLiteral("Control de los errores 129"),
                           QStringLiteral("Control de los errores 3264"),
                           QStringLiteral("Control de los errores 204"),
                           QStringLiteral("Control de los errores 310"),
                           QStringLiteral("Control del error 311"),
                           QStringLiteral("Control 312"),
                           QStringLiteral("Control del error 4050"),
                           QStringLiteral("Control del error 31"),
                           QStringLiteral("Calculando superficie por provincias"),
                           QStringLiteral("Totalizando resumen general"),
                           QStringLiteral("Totalizando resumen de importes"),
                           QStringLiteral("Grabando resúmenes"),
                           QStringLiteral("Totalizando resumen de importes")}));
}

// Entitlement checks, run here on an application without parcels and without aids asked for.
struct DerechosCaso {
    const char* nombre;
    const char* casillas;  // assignments of D00SOL
    int punico;
    QList<int> especiales;  // FDERJUSSUP of each special entitlement
    const char* codigos;
    bool aviso;
};

class ResumenDerechos : public ::testing::TestWithParam<DerechosCaso>, public ValidacionFixture {};

TEST_P(ResumenDerechos, BoxesAgainstEntitlementsParcelsAndHoldings)
{
    const DerechosCaso& c = GetParam();
    t.exec(QStringLiteral("UPDATE D00SOL SET %1").arg(QLatin1String(c.casillas)));
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = ?"), {c.punico});
    int n = 0;
    for (int jus : c.especiales)
        t.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, FDERTIPDER, FDERJUSSUP) VALUES "
                              "(?, ?, ?, ?, 3, ?)"),
               {++id_, ++n, kCif, QStringLiteral("D%1").arg(n), jus});
    t.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, FDERTIPDER, FDERJUSSUP) VALUES "
                          "(?, 99, ?, 'N99', 1, 0)"),
           {++id_, kCif});
    ASSERT_TRUE(valida());
    EXPECT_EQ(codigos().join(QLatin1Char(' ')), QLatin1String(c.codigos));
    EXPECT_EQ(prompter.texts().count(ResumenSuperficies::kAvisoDerechosSinPGR), c.aviso ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ResumenDerechos,
    ::testing::Values(
        DerechosCaso{"B1ConEspecialPorSuperficie", "FSOLTODUGM = 1", 0, {1}, "3025/0", true},
        DerechosCaso{"B2ConEspecialPorUGM", "FSOLTODSUP = 1", 0, {0}, "3026/0 3030/0", false},
        DerechosCaso{"PagoUnicoSinCasillaB", "FSOLDERTOD = 1", 1, {}, "31/66 3027/0", false},
        DerechosCaso{"PagoUnicoConB3", "FSOLPARSUP = 1", 1, {1}, "31/66 3030/0", true},
        DerechosCaso{"B3SinEspecialPorSuperficie", "FSOLPARSUP = 1", 0, {0}, "3030/0 3031/0", true},
        DerechosCaso{"B3A2TodosPorSuperficie", "FSOLPARSUP = 1, FSOLDERPAR = 1", 0, {1, 1}, "3030/0 3032/0", true},
        DerechosCaso{"B3A2UnoDeCada", "FSOLPARSUP = 1, FSOLDERPAR = 1", 0, {1, 0}, "3030/0", true},
        DerechosCaso{"B1YB3UnSoloAviso", "FSOLTODUGM = 1, FSOLPARSUP = 1", 0, {1}, "3025/0 3030/0", true}),
    [](const ::testing::TestParamInfo<DerechosCaso>& i) { return std::string(i.param.nombre); });

TEST_F(ResumenSup, NoWriteIsPendingWhileTheUserIsTold)
{
    t.exec(QStringLiteral("UPDATE D00SOL SET FSOLTODUGM = 1"));
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    lineaSimple(1, 1, 1);
    parcela(1, 2, QStringLiteral("998"), QStringLiteral("A"));
    lineaSimple(1, 2, 1);
    PrompterVigilante vigilante(datos.Conexion());
    QString tipo;
    EXPECT_FALSE(ResumenSuperficies::ResumenSup(datos, vigilante, progreso, nullptr, kCif, kSol, tipo));
    ASSERT_EQ(vigilante.errors.size(), 1);
    t.exec(QStringLiteral("DELETE FROM D00PAG WHERE FPAGNUMPA = 2"));
    EXPECT_TRUE(ResumenSuperficies::ResumenSup(datos, vigilante, progreso, nullptr, kCif, kSol, tipo));
    EXPECT_EQ(vigilante.texts(), QStringList{ResumenSuperficies::kAvisoDerechosSinPGR});
    EXPECT_FALSE(vigilante.conTransaccion);
}

// A run stopped by the answer to a question keeps what it found before the question: the earlier steps' findings
// and those of the asking step, all committed before the question was put.
TEST_F(ResumenSup, ARunStoppedByAQuestionKeepsTheFindingsWrittenBeforeIt)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 1);  // wheat on pasture land: 265 and its question
    lineaSimple(1, 1, 1, 1);
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("hr"));  // 105 in the first pass
    lineaSimple(1, 2, 1);
    t.exec(QStringLiteral("UPDATE D00PCA SET FPCAALESIG = 0"));
    RecintoSigpacPrueba r;
    r.uso = QStringLiteral("PA");
    abreSigpacCompleto({r});
    PrompterVigilante vigilante(datos.Conexion());
    QStringList alPreguntar;
    vigilante.alPreguntar = [&] { alPreguntar = codigos(); };  // as another workstation sees the table
    vigilante.answers = {Answer::No};
    QString tipo;
    EXPECT_FALSE(ResumenSuperficies::ResumenSup(datos, vigilante, progreso, sigpac.get(), kCif, kSol, tipo));
    EXPECT_TRUE(alPreguntar.contains(QStringLiteral("105/0"))) << alPreguntar.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(alPreguntar.contains(QStringLiteral("265/0"))) << alPreguntar.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(codigos(), alPreguntar);
    EXPECT_FALSE(vigilante.conTransaccion);
}

// Built land under a single-payment line gives 264 and 3264, each a main row and a continuation row written in
// one step; the continuation row of 3264 is refused.
TEST_F(ResumenSup, AFindingWhoseWriteFailsLeavesNoHalfOfItAndTheStepKeepsTheOthers)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("U"), 1);
    lineaSimple(1, 1, 1, 1);
    RecintoSigpacPrueba r;
    r.uso = QStringLiteral("ED");
    abreSigpacCompleto({r});
    t.exec(QStringLiteral("CREATE TRIGGER SinContinuacion BEFORE INSERT ON D00ERR WHEN NEW.FERRCODERR = 3264 AND "
                          "NEW.FERRNUMORD = 1 BEGIN SELECT RAISE(ABORT, 'rechazada'); END"));
    valida();
    const auto filas = [&](long codigo) {
        return textos(QStringLiteral("SELECT FERRNUMORD FROM D00ERR WHERE FERRCODERR = ? ORDER BY FERRNUMERO"),
                      {static_cast<qint64>(codigo)});
    };
    EXPECT_EQ(filas(264), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_TRUE(filas(3264).isEmpty()) << filas(3264).join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors.at(0).module, QStringLiteral("ResumenSuperficies"));
    EXPECT_EQ(prompter.errors.at(0).procedure, QStringLiteral("SacaError"));
    EXPECT_TRUE(prompter.errors.at(0).description.contains(QStringLiteral("rechazada")));
}

// The commits of a connection while it lives.
class CuentaCommits {
public:
    explicit CuentaCommits(SqliteDatabase& db) : db_(db) { sqlite3_commit_hook(db_.handle(), suma, &n); }
    ~CuentaCommits() { sqlite3_commit_hook(db_.handle(), nullptr, nullptr); }
    CuentaCommits(const CuentaCommits&) = delete;
    CuentaCommits& operator=(const CuentaCommits&) = delete;
    int n = 0;

private:
    static int suma(void* n)
    {
        ++*static_cast<int*>(n);
        return 0;
    }
    SqliteDatabase& db_;
};

// However many findings a step raises, it writes them with one commit: parcels with wrong aid letters add findings
// to the first pass and to the parcel and enclosure checks, never commits.
TEST_F(ResumenSup, AStepWritesItsFindingsWithOneCommit)
{
    int hallazgos = 0;
    const auto commits = [&](int parcelas) {
        t.exec(QStringLiteral("DELETE FROM D00PAG"));
        t.exec(QStringLiteral("DELETE FROM D00PAC"));
        for (int n = 1; n <= parcelas; ++n) {
            parcela(1, n, QStringLiteral("001"), QStringLiteral("hr"));
            lineaSimple(1, n, 1);
        }
        const CuentaCommits cuenta(datos.Conexion());
        EXPECT_TRUE(valida());
        hallazgos = int(codigos().size());
        return cuenta.n;
    };
    (void)commits(1);  // the query parameters are written once
    const int conDos = commits(2);
    const int hallazgosDos = hallazgos;
    EXPECT_EQ(commits(12), conDos);
    EXPECT_EQ(hallazgos, 6 * hallazgosDos) << hallazgosDos;
}

// However much a run writes (the renumbering, the earlier results deleted, the findings of every step, the header
// rows, the summaries and the entitlement spread), it commits once; a caller's own transaction takes the run's
// writes in, and only the caller's commit writes them.
TEST_F(ResumenSup, ARunCommitsOnceOrWithinItsCallersTransaction)
{
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1"));
    t.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, FDERTIPDER, FDERSUPERF, FDERIMPORT, "
                          "FDERJUSSUP) VALUES (?, 1, ?, 'D1', 1, 1, 300, 0)"),
           {++id_, kCif});
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECSOLSM3 = 1"));  // a notice in the middle of the run
    for (int n : {1, 3, 4}) {
        parcela(1, n, QStringLiteral("001"), n == 4 ? QStringLiteral("hr") : QStringLiteral("U"));
        lineaSimple(1, n, 1);
    }
    PrompterVigilante vigilante(datos.Conexion());
    CuentaCommits commits(datos.Conexion());
    const auto cuenta = [&](bool enTransaccion) {
        commits.n = 0;
        if (enTransaccion) {
            EXPECT_FALSE(datos.AbrirTransaccion());
        }
        QString tipo;
        EXPECT_TRUE(ResumenSuperficies::ResumenSup(datos, vigilante, progreso, nullptr, kCif, kSol, tipo));
        EXPECT_EQ(datos.nivelTransaccion(), enTransaccion ? 1 : 0);
        return commits.n;
    };
    EXPECT_EQ(cuenta(false), 1);
    EXPECT_EQ(vigilante.texts().size(), 1);
    EXPECT_FALSE(vigilante.conTransaccion);
    EXPECT_EQ(textos(QStringLiteral("SELECT FPAGNUMPA FROM D00PAG ORDER BY 1")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(codigos().contains(QStringLiteral("105/0")));
    EXPECT_FALSE(textos(QStringLiteral("SELECT * FROM T00RDU")).isEmpty());

    t.exec(QStringLiteral("DELETE FROM D00ERR"));
    EXPECT_EQ(cuenta(true), 0);
    EXPECT_TRUE(codigos().isEmpty());  // as another workstation sees the table
    EXPECT_FALSE(datos.ConfirmarTransaccion());
    EXPECT_EQ(commits.n, 1);
    EXPECT_TRUE(codigos().contains(QStringLiteral("105/0")));

    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MODIFI = 1"));
    EXPECT_EQ(cuenta(false), 1);
    t.exec(QStringLiteral("DELETE FROM D00PAC"));
    EXPECT_EQ(cuenta(false), 1);
    EXPECT_TRUE(vigilante.errors.isEmpty());
}

// A renumbering that fails is undone alone: the run tells it once its writes are committed and keeps the rest.
TEST_F(ResumenSup, ARenumberingThatFailsIsToldAndTheRunKeepsItsOtherResults)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    lineaSimple(1, 1, 1);
    parcela(1, 3, QStringLiteral("001"), QStringLiteral("hr"));
    lineaSimple(1, 3, 1);
    t.exec(QStringLiteral("CREATE TRIGGER SinRenumerar BEFORE UPDATE OF FPAGNUMPA ON D00PAG BEGIN SELECT "
                          "RAISE(ABORT, 'renumeración rechazada'); END"));
    PrompterVigilante vigilante(datos.Conexion());
    QString tipo;
    EXPECT_TRUE(ResumenSuperficies::ResumenSup(datos, vigilante, progreso, nullptr, kCif, kSol, tipo));
    EXPECT_EQ(textos(QStringLiteral("SELECT FPAGNUMPA FROM D00PAG ORDER BY 1")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(textos(QStringLiteral("SELECT FPACNUMPA FROM D00PAC ORDER BY 1")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_TRUE(codigos().contains(QStringLiteral("105/0"))) << codigos().join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(vigilante.errors.size(), 1);
    EXPECT_EQ(vigilante.errors.at(0).procedure, QStringLiteral("Renumerando"));
    EXPECT_TRUE(vigilante.errors.at(0).description.contains(QStringLiteral("renumeración rechazada")));
    EXPECT_FALSE(vigilante.conTransaccion);
}

TEST_F(ResumenSup, TheHoldingOfThePGRFormSilencesTheInformation)
{
    t.exec(QStringLiteral("UPDATE D00SOL SET FSOLTODUGM = 1"));
    t.exec(
        QStringLiteral("INSERT INTO D00EXP (Id, FEXPCIFNIF, FEXPNUMORD, FEXPCODEXP) VALUES (1, ?, 1, 'ES03005000001')"),
        {kCif});
    t.exec(QStringLiteral("INSERT INTO D00DPG (Id, FDPGCIFNIF, FDPGCODSOL, FDPGNUMORD, FDPGORDEXP, FDPGCODEXP) VALUES "
                          "(1, ?, ?, 1, 1, 'ES03005000001')"),
           {kCif, kSol});
    ASSERT_TRUE(valida());
    EXPECT_EQ(prompter.texts().count(ResumenSuperficies::kAvisoDerechosSinPGR), 0);
}

}  // namespace
