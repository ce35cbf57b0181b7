// The whole remittance format both ways: an application written by the remittance writer, imported into another
// database and written again gives the same block; what the format cannot carry is lost in known ways.
#include <gtest/gtest.h>

#include <functional>

#include "importacion_fixture.h"
#include "remittance/calcula_dc.h"
#include "remittance/guarda_dc.h"
#include "remittance/verificacion.h"

namespace {

// Another office's database, which imports what the first one wrote.
struct Destino : AdoFixture {
    Destino() { EXPECT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001"))); }
};

class IdaVuelta : public ImportacionFixture {
public:
    // The application of completa() with a record of every type the writer produces: two entitlements, a parcel of
    // two enclosure lines, form 3 and form 7 parcels, an olive tree, three findings.
    void todoElFormato()
    {
        completa();
        const auto S = [](const char* s) { return QString::fromUtf8(s); };
        fila(QStringLiteral("D00DER"), {{"FDERCIFNIF", kCif},
                                        {"FDERNUMORD", 2},
                                        {"FDERID", S("ES039999999")},
                                        {"FDERNUMDER", 2},
                                        {"FDERORIGEN", S("02")},
                                        {"FDERTIPDER", 1},
                                        {"FDERIMPORT", 99.99},
                                        {"FDERSUPERF", 0.5},
                                        {"FDERCMAORI", S("02")}});
        fila(QStringLiteral("D00PCA"), {{"FPCACIFNIF", kCif},
                                        {"FPCACODPRV", S("03")},
                                        {"FPCACODMUN", S("005")},
                                        {"FPCAPOLIGO", 7},
                                        {"FPCAPARCE", 123},
                                        {"FPCARECINT", 5},
                                        {"FPCANUMORD", 2},
                                        {"FPCASUPCAT", 2.0}});
        filaSolicitud("D00PAC", {{"FPACNUMIMP", 1},
                                 {"FPACNUMPA", 1},
                                 {"FPACNUMPAC", 2},
                                 {"FPACNUMORD", 2},
                                 {"FPACCODPRV", S("03")},
                                 {"FPACCODMUN", S("005")},
                                 {"FPACPOLIGO", 7},
                                 {"FPACPARCE", 123},
                                 {"FPACRECINT", 5},
                                 {"FPACSUPSEM", 0.75},
                                 {"FPACSUPSOL", 0.5}});
        filaSolicitud("D00PAG", {{"FPAGNUMIMP", 3},
                                 {"FPAGNUMPA", 2},
                                 {"FPAGNUMORD", 2},
                                 {"FPAGCODPRD", S("001")},
                                 {"FPAGCODVAR", S("...")},
                                 {"FPAGSUPPA", 1.5},
                                 {"FPAGSECREG", S("R")},
                                 {"FPAGLINAYU", S("C")},
                                 {"FPAGIMPORI", 3},
                                 {"FPAGPAORI", 2}});
        filaSolicitud("D00PAC", {{"FPACNUMIMP", 3},
                                 {"FPACNUMPA", 2},
                                 {"FPACNUMPAC", 1},
                                 {"FPACNUMORD", 3},
                                 {"FPACCODPRV", S("03")},
                                 {"FPACCODMUN", S("005")},
                                 {"FPACPOLIGO", 7},
                                 {"FPACPARCE", 123},
                                 {"FPACRECINT", 5},
                                 {"FPACSUPSEM", 1.5}});
        filaSolicitud("D00PAG", {{"FPAGNUMIMP", 7},
                                 {"FPAGNUMPA", 3},
                                 {"FPAGNUMORD", 3},
                                 {"FPAGCODPRD", S("001")},
                                 {"FPAGCODVAR", S("...")},
                                 {"FPAGSUPPA", 0.25},
                                 {"FPAGSECREG", S("S")},
                                 {"FPAGLINAYU", S("V")}});
        filaSolicitud("D00PAC", {{"FPACNUMIMP", 7},
                                 {"FPACNUMPA", 3},
                                 {"FPACNUMPAC", 1},
                                 {"FPACNUMORD", 4},
                                 {"FPACCODPRV", S("03")},
                                 {"FPACCODMUN", S("005")},
                                 {"FPACPOLIGO", 7},
                                 {"FPACPARCE", 123},
                                 {"FPACRECINT", 4},
                                 {"FPACSUPSEM", 0.25}});
        filaSolicitud("D00CRS", {{"FCRSNUMIMP", 1},
                                 {"FCRSNUMPA", 1},
                                 {"FCRSCODPRV", S("03")},
                                 {"FCRSCODMUN", S("005")},
                                 {"FCRSPOLIGO", 7},
                                 {"FCRSPARCE", 123},
                                 {"FCRSRECINT", 4},
                                 {"FCRSTIPOLI", S("O")},
                                 {"FCRSUTM_X", 712345.5},
                                 {"FCRSUTM_Y", 4401234.25}});
        filaSolicitud("D00ERR", {{"FERRCODERR", 3001},
                                 {"FERRSUBCOD", 2},
                                 {"FERRNUMERO", 2},
                                 {"FERRTIPERR", S("G")},
                                 {"FERRNUMIDE", S("ES0123456789")},
                                 {"FERRCODPRV", S("")},
                                 {"FERRCODMUN", S("")}});
        filaSolicitud("D00ERR", {{"FERRCODERR", 4002},
                                 {"FERRSUBCOD", 0},
                                 {"FERRNUMERO", 3},
                                 {"FERRTIPERR", S("D")},
                                 {"FERRCODPRV", S("")},
                                 {"FERRCODMUN", S("")}});
        paginas({{"FIMPNPAC1", 1}, {"FIMPNCAS", 1}, {"FIMPNREM", 1}});
        // The entitlement detail has its page on the partial option, as the page counts give it.
        t.exec(QStringLiteral("UPDATE D00SOL SET FSOLDERPAR = 1"));
    }

    // The file A of the application: written, its code patched; false when the writer failed.
    bool escribe(cClaseDatosADO& d, Prompter& p, const QString& fichero, int sol)
    {
        EXPECT_FALSE(TextFile::writeLines(fichero, {}));
        Remesar::BarraProgreso bp{barra, 0, 100};
        if (!Remesar::Exportar(d, p, kCif, sol, fichero, bp, false)) return false;
        const QFileInfo f(fichero);
        const long codigo = Funciones::CalculaDC(kCif, f.absolutePath(), f.fileName());
        return codigo >= 0 && !Remesar::PatcheaCodigo(fichero, codigo, kCif, 0, Funciones::oRegistrosRemesa());
    }
    // The application written to file A and imported closed into the destination; false when a step failed.
    bool ida(Destino& destino, const QString& a)
    {
        if (!escribe(datos, prompter, a, kSol)) return false;
        const auto p = Importar::PreCargarRemesa(destino.datos, destino.prompter, &progreso, a);
        if (!p || p->candidatos.size() != 1) return false;
        const bool ok = Importar::ImportarRemesaSolicitudes(destino.datos, destino.prompter, progreso, a, p->candidatos,
                                                            p->tamano, Importar::EstadoImportadas::Cerradas);
        EXPECT_TRUE(destino.prompter.errors.isEmpty()) << destino.prompter.errors[0].description.toStdString();
        return ok && destino.prompter.errors.isEmpty();
    }
};

class ExportarImportar : public ::testing::Test, public IdaVuelta {};

QStringList leidas(const QString& fichero)
{
    QStringList l;
    EXPECT_FALSE(TextFile::readLines(fichero, l));
    return l;
}

}  // namespace

TEST_F(ExportarImportar, WrittenImportedAndWrittenAgainGivesTheSameBlock)
{
    todoElFormato();
    Destino destino;
    const QString a = QDir(carpeta).filePath(QStringLiteral("A.ANE"));
    ASSERT_TRUE(ida(destino, a));
    const QStringList primera = leidas(a);
    // Every record type the writer produces is in the file.
    QSet<QString> tiposA;
    for (const QString& l : primera) tiposA.insert(l.left(3));
    for (const char* tipo :
         {"DG0", "DED", "RAS", "PC1", "PC3", "PC7", "CER", "PCE", "CRQ", "CRS", "PGR", "DPG", "PPG", "RPG",
          "VN0", "OVC", "LAC", "GAA", "ES2", "ES4", "ICR", "SUB", "PSU", "DSU", "ESU", "SFO", "PSF", "DOC",
          "CTR", "DAP", "CTA", "COM", "AUT", "LCO", "CLC", "ERR", "ALE", "ADI", "IMP", "I38", "DER"})
        EXPECT_TRUE(tiposA.contains(QLatin1String(tipo))) << tipo;
    EXPECT_EQ(std::count_if(primera.begin(), primera.end(),
                            [](const QString& l) { return l.startsWith(QLatin1String("ERR")); }),
              3);
    EXPECT_EQ(std::count_if(primera.begin(), primera.end(),
                            [](const QString& l) { return l.startsWith(QLatin1String("DED")); }),
              2);
    // Imported closed, with every record of its block: the forms that gate its record families have pages.
    EXPECT_EQ(destino.t.scalar(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2")).toInt(), 2);
    for (const char* cuenta : {"FIMPNCER", "FIMPNSFO", "FIMPNSUB", "FIMPNPGR", "FIMPNICR", "FIMPNDOC"})
        EXPECT_GE(destino.t.scalar(QStringLiteral("SELECT %1 FROM D00IMP").arg(QLatin1String(cuenta))).toInt(), 1)
            << cuenta;

    const QString b = QDir(destino.t.folder()).filePath(QStringLiteral("B.ANE"));
    ASSERT_TRUE(escribe(destino.datos, destino.prompter, b, 1));
    const QStringList segunda = leidas(b);
    ASSERT_EQ(segunda.size(), primera.size()) << primera.join(QLatin1Char('\n')).toStdString() << "\n--\n"
                                              << segunda.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < primera.size(); ++i) EXPECT_EQ(segunda[i], primera[i]) << i;
    QFile fa(a), fb(b);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    EXPECT_EQ(fa.readAll(), fb.readAll());
    const QFileInfo ia(a), ib(b);
    EXPECT_EQ(Funciones::CalculaDC(kCif, ib.absolutePath(), ib.fileName()),
              Funciones::CalculaDC(kCif, ia.absolutePath(), ia.fileName()));
    QList<Remesar::IncidenciaRemesa> incidencias;
    EXPECT_TRUE(Remesar::VerificacionPOSTERIOR(destino.datos, destino.prompter, kCif, 1, b, incidencias, true,
                                               ib.absolutePath(), ib.fileName()));
    EXPECT_TRUE(incidencias.isEmpty()) << (incidencias.isEmpty() ? "" : incidencias[0].texto.toStdString());
}

// What the format cannot carry, one loss at a time, each shown in the database that imports the file.
TEST_F(ExportarImportar, WhatTheFormatLoses)
{
    struct Perdida {
        const char* motivo;
        std::function<void(IdaVuelta&)> cambia;
        const char* consulta;  // over the imported application
        QVariant esperado;
    };
    const auto S = [](const char* s) { return QString::fromUtf8(s); };
    const QList<Perdida> perdidas = {
        {"no column carries the aid letter J",
         [&](IdaVuelta& f) {
             f.pon("D00PAG", {{"FPAGLINAYU", S("AJ")}});
         },
         "SELECT FPAGLINAYU FROM D00PAG WHERE FPAGNUMPA = 1", S("A")},
        {"R and S are written only as the whole aid-line text",
         [&](IdaVuelta& f) {
             f.pon("D00PAG", {{"FPAGLINAYU", S("AR")}});
         },
         "SELECT FPAGLINAYU FROM D00PAG WHERE FPAGNUMPA = 1", S("A")},
        {"a share of 100 % keeps the first four characters of 10000",
         [&](IdaVuelta& f) {
             f.pon("D00ICR", {{"FICRCUOCOO", 100.0}});
         },
         "SELECT FICRCUOCOO FROM D00ICR", 10.0},
        {"the tobacco line number has one column",
         [&](IdaVuelta& f) {
             f.pon("D00CTR", {{"FCTRNUMORD", 12}});
         },
         "SELECT FCTRNUMORD FROM D00CTR", 1},
        {"a plan of form 10 is written 09",
         [&](IdaVuelta& f) {
             f.pon("D00CLC", {{"FCLCNUMIMP", 10}});
         },
         "SELECT FCLCNUMIMP FROM D00CLC", 9},
        {"CTA carries no trailing letter", [&](IdaVuelta&) {}, "SELECT FCTACIFPRA FROM D00CTA", S("55555555")},
        {"PGR carries no trailing letter",
         [&](IdaVuelta& f) {
             f.pon("D00PGR", {{"FPGRCEBCIF", S("12345678Z")}});
         },
         "SELECT FPGRCEBCIF FROM D00PGR", S("12345678")},
        {"OVC carries no trailing letter",
         [&](IdaVuelta& f) {
             f.pon("D00OVC", {{"FOVCCIFAGR", S("12345678Z")}});
         },
         "SELECT FOVCCIFAGR FROM D00OVC", S("12345678")},
        {"ICR carries no trailing letter",
         [&](IdaVuelta& f) {
             f.pon("D00ICR", {{"FICRCIFCOO", S("12345678Z")}});
         },
         "SELECT FICRCIFCOO FROM D00ICR", S("12345678")},
        {"DOC carries no trailing letter of its nine-column CIFs", [&](IdaVuelta&) {}, "SELECT FDE1LEGNIF FROM D00DE1",
         S("11111111")},
        {"the agri-environment flag is read back by FPAGAMB1 only",
         [&](IdaVuelta& f) {
             f.pon("D00PAG", {{"FPAGAMB1", S("")}, {"FPAG2078AY", S("2010")}});
         },
         "SELECT FPAG2078AY FROM D00PAG WHERE FPAGNUMPA = 1", S("")},
        {"the extra-text rows of a finding are never sent",
         [&](IdaVuelta& f) {
             f.filaSolicitud("D00ERR", {{"FERRCODERR", 2445},
                                        {"FERRSUBCOD", 1},
                                        {"FERRNUMERO", 1},
                                        {"FERRNUMORD", 1},
                                        {"FERRTIPERR", S("S")},
                                        {"FERRNOMBRE", S("TEXTO")}});
         },
         "SELECT count(*) || '|' || sum(FERRNUMORD <> 0) FROM D00ERR", S("3|0")},
        {"an application without a D00VN0 row comes back with a row of false flags",
         [&](IdaVuelta& f) { f.t.exec(QStringLiteral("DELETE FROM D00VN0")); },
         "SELECT count(*) || '|' || FVN0VENLEC || FVN0VENDIR || FVN0NUMMAX FROM D00VN0", S("1|000")},
        {"a Null tobacco or pulse number is written blank and read 0",
         [&](IdaVuelta& f) {
             f.pon("D00DE1", {{"FDE1ENTTAB", QVariant()}, {"FDE1LEGTIP", QVariant()}, {"FDE1APATAB", QVariant()}});
         },
         "SELECT FDE1ENTTAB || FDE1LEGTIP || FDE1APATAB FROM D00DE1", S("000")},
    };
    for (const Perdida& p : perdidas) {
        IdaVuelta f;
        f.todoElFormato();
        p.cambia(f);
        Destino destino;
        ASSERT_TRUE(f.ida(destino, QDir(f.carpeta).filePath(QStringLiteral("A.ANE")))) << p.motivo;
        EXPECT_EQ(destino.t.scalar(QLatin1String(p.consulta)).toString(), p.esperado.toString()) << p.motivo;
    }
}

// An application without a D00VN0 row has its VN0 line written all "N"; imported, the row of false flags it gets
// writes "S" at column 29 (it sells no milk).
TEST_F(ExportarImportar, TheMilkLineOfAnApplicationWithoutItsRow)
{
    todoElFormato();
    t.exec(QStringLiteral("DELETE FROM D00VN0"));
    Destino destino;
    const QString a = QDir(carpeta).filePath(QStringLiteral("A.ANE"));
    ASSERT_TRUE(ida(destino, a));
    const auto vn0 = [](const QStringList& l) {
        for (const QString& x : l)
            if (x.startsWith(QLatin1String("VN0"))) return x;
        return QString();
    };
    EXPECT_EQ(vn0(leidas(a)).mid(28, 1), QStringLiteral("N"));
    const QString b = QDir(destino.t.folder()).filePath(QStringLiteral("B.ANE"));
    ASSERT_TRUE(escribe(destino.datos, destino.prompter, b, 1));
    EXPECT_EQ(vn0(leidas(b)).mid(28, 1), QStringLiteral("S"));
}
