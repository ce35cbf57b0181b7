// The import of incidence sheets from a sheet remittance file: the round trip through the program's own writer,
// what the records cannot carry, and the readers of each record type.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "import/fichas_importacion_fixture.h"
#include "import/lectores_fichas.h"
#include "shell/db/sqlite.h"
#include "support/disco_que_falla.h"
#include "support/unidad_prueba.h"

namespace {

class ImportarFichasTest : public FichasImportacionBase {
protected:
    // The last sheet of the applicant in the second office.
    int ultimaFicha() { return valor(otra, QStringLiteral("SELECT max(FFICNUMERO) FROM D00FIC")).toInt(); }
    QVariant deUltima(const char* sql) { return valor(otra, QString::fromUtf8(sql), {ultimaFicha()}); }
    // The file remitted, its sheet imported closed into the second office.
    QString remiteEImporta()
    {
        const QString ruta = remite();
        const std::optional<QList<Importar::FichaRemesa>> p =
            Importar::PreCargarRemesaIncidencias(otra.datos, otra.prompter, nullptr, ruta);
        EXPECT_TRUE(p && p->size() == 1);
        EXPECT_TRUE(importa(otra, ruta, p.value_or(QList<Importar::FichaRemesa>{})));
        return ruta;
    }
    // The file of three sheets of the applicant (each block written by the program's writer, the sheet's allegations
    // changed between them), preloaded into the second office.
    QString tresFichas(QList<Importar::FichaRemesa>& fichas)
    {
        const QString ruta = remite();
        for (const char* alegaciones : {"SEGUNDA", "TERCERA"}) {
            t.exec(QStringLiteral("UPDATE D00FIC SET FFICALEGA = ?"), {QString::fromLatin1(alegaciones)});
            escribeBloque(datos, prompter, kCif, numero, ruta);
        }
        const std::optional<QList<Importar::FichaRemesa>> p =
            Importar::PreCargarRemesaIncidencias(otra.datos, otra.prompter, nullptr, ruta);
        EXPECT_TRUE(p && p->size() == 3) << otra.prompter.texts().join(QLatin1Char('|')).toStdString();
        fichas = p.value_or(QList<Importar::FichaRemesa>{});
        return ruta;
    }
};

TEST_F(ImportarFichasTest, ASheetRemittedAndImportedClosedIsTheSameSheet)
{
    const QString ruta = remiteEImporta();
    EXPECT_EQ(otra.prompter.texts(), QStringList{QStringLiteral("Proceso de importación finalizado")});
    EXPECT_TRUE(otra.prompter.errors.isEmpty());
    const QString codigo = lineas(ruta)[1].mid(591, 5);
    EXPECT_EQ(valor(otra, QStringLiteral(
                              "SELECT FFICESTADO || '|' || FFICDC || '|' || FFICNUMVAL || '|' || FFICFECIMP || '|' || "
                              "FFICALEGA || '|' || FFICDOCADJ || '|' || FFICPROFIC || '|' || FFICTIPFIC || '|' || "
                              "FFICNUMVER || '|' || FFICFECVER || '|' || ifnull(FFICFECREG, 'nulo') FROM D00FIC"))
                  .toString(),
              QStringLiteral("2|%1|2|2013-03-05|ALEGO|DOCS|03|01|1450|010213|nulo").arg(codigo));
    // Every line as the source holds it, but the columns no record carries.
    for (const char* tabla : {"D00FIA", "D00FIP", "D00FIG", "D00FIO"}) {
        const QStringList fuera{QStringLiteral("FFIASUPTOT"), QStringLiteral("FFIPNUMIMP"),
                                QStringLiteral("FFIPCUAASR")};
        const QStringList origen = filasTabla(t, QLatin1String(tabla), fuera);
        EXPECT_FALSE(origen.isEmpty()) << tabla;
        EXPECT_EQ(filasTabla(otra.t, QLatin1String(tabla), fuera), origen) << tabla;
    }
    // Written again from the second office and patched with its code: the same block, byte for byte.
    const QString otraRuta = dir.filePath(QStringLiteral("OTRA.ANE"));
    QFile(otraRuta).open(QIODevice::WriteOnly);
    escribeBloque(otra.datos, otra.prompter, kCif, ultimaFicha(), otraRuta);
    EXPECT_EQ(lineas(otraRuta), lineas(ruta));
}

// The bar of a run, which runs haz once the run has gone through that many sheets, or once it has told that many
// times that it copies a sheet (inside the sheet's transaction, its applicant locked).
class BarraFichas : public NullProgress {
public:
    int hechas = -1;
    int copiando = -1;
    std::function<void()> haz;
    void setValue(int valor) override
    {
        if (valor == hechas && haz) std::exchange(haz, {})();
    }
    void setText(const QString& texto) override
    {
        if (texto.endsWith(QLatin1String("Copiando fichero ...")) && --copiando == 0 && haz) std::exchange(haz, {})();
    }
};

// The tests on a small drive, in a suite of their own: ctest shows it skipped where none can be mounted.
using ImportarFichasEnUnidad = ImportarFichasTest;

// The second office's database drive fills once the first of three sheets is in (each block written by the program's
// writer, the sheet's allegations changed between them): the run stops at the next sheet, tells that failure once,
// says what it imported and what not, and tries nothing after it.
TEST_F(ImportarFichasEnUnidad, AFullDatabaseDriveStopsTheRunSayingWhatItImported)
{
    QList<Importar::FichaRemesa> p;
    const QString ruta = tresFichas(p);
    ASSERT_EQ(p.size(), 3);
    UnidadPequena unidad;
    if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
    const QString base = QDir(unidad.carpeta()).filePath(QStringLiteral("surcano.db3"));
    ASSERT_TRUE(QFile::copy(otra.t.path(), base));
    ASSERT_FALSE(AbreBaseDatosEn(otra.datos, base));
    otra.prompter.log.clear();
    BarraFichas barra;
    barra.hechas = 1;
    barra.haz = [&] { unidad.llena(); };

    EXPECT_FALSE(Importar::ImportarRemesaIncidencias(otra.datos, otra.prompter, barra, ruta, p,
                                                     Importar::EstadoImportadas::Cerradas));

    EXPECT_EQ(otra.prompter.texts(),
              QStringList{QStringLiteral("La importación se ha detenido: se ha importado 1 de las 3 elegidas y las "
                                         "demás no.")});
    ASSERT_EQ(otra.prompter.errors.size(), 1);
    const QString dicho = otra.prompter.errors[0].description;
    EXPECT_TRUE(dicho.startsWith(QStringLiteral("No se ha podido bloquear al solicitante ") + kCif +
                                 QStringLiteral(". ") + Sqlite::kDiscoLleno))
        << dicho.toStdString();
    EXPECT_EQ(otra.datos.Conexion().scalar(QStringLiteral("SELECT group_concat(FFICALEGA) FROM D00FIC")).toString(),
              QStringLiteral("ALEGO"));
}

// The second office's database drive fails for good in the middle of a run of three sheets: as the second sheet's
// applicant is read, or inside the transaction that writes that sheet, its applicant locked. The run stops there, tells
// that failure once, says what it imported and what not, and tries nothing after it.
TEST_F(ImportarFichasTest, ADriveFailingForGoodStopsTheRunWhereverItFails)
{
    QList<Importar::FichaRemesa> p;
    const QString ruta = tresFichas(p);
    ASSERT_EQ(p.size(), 3);
    const QString limpia = dir.filePath(QStringLiteral("limpia.db3"));
    otra.t.db().close();
    ASSERT_TRUE(QFile::copy(otra.t.path(), limpia));
    for (const bool enTransaccion : {false, true}) {
        SCOPED_TRACE(enTransaccion ? "en la transacción de la ficha" : "al leer el solicitante");
        const QString base = dir.filePath(QStringLiteral("oficina%1.db3").arg(int(enTransaccion)));
        ASSERT_TRUE(QFile::copy(limpia, base));
        DiscoQueFalla disco;
        ASSERT_FALSE(AbreBaseDatosEn(otra.datos, base));
        otra.prompter.log.clear();
        otra.prompter.errors.clear();
        BarraFichas barra;
        if (enTransaccion)
            barra.copiando = 2;
        else
            barra.hechas = 1;
        barra.haz = [&] { disco.falla(true); };

        EXPECT_FALSE(Importar::ImportarRemesaIncidencias(otra.datos, otra.prompter, barra, ruta, p,
                                                         Importar::EstadoImportadas::Cerradas));

        EXPECT_GT(disco.fallos(), 0);
        disco.falla(false);
        EXPECT_EQ(otra.prompter.texts(),
                  QStringList{QStringLiteral("La importación se ha detenido: se ha importado 1 de las 3 elegidas y "
                                             "las demás no.")});
        ASSERT_EQ(otra.prompter.errors.size(), 1);
        EXPECT_TRUE(Sqlite::isDriveFailure(otra.prompter.errors[0]))
            << otra.prompter.errors[0].description.toStdString();
        EXPECT_EQ(otra.datos.Conexion().scalar(QStringLiteral("SELECT group_concat(FFICALEGA) FROM D00FIC")).toString(),
                  QStringLiteral("ALEGO"));
        otra.datos.Conexion(SqliteDatabase());
    }
}

TEST_F(ImportarFichasTest, WhatTheRecordsCannotCarry)
{
    const QString prop = QStringLiteral("FFIPNUMDIA = (SELECT FFIANUMDIA FROM D00FIA WHERE FFIAINCIDE = 122)");
    struct Caso {
        const char* nombre;
        QString cambio;  // on the source's surface proposal
        const char* columnas;
        const char* esperado;
    } casos[] = {
        {"G y S sin columna, R sólo sola", QStringLiteral("FFIPLINAYU = 'HGRU'"), "FFIPLINAYU", "HU"},
        {"S sola", QStringLiteral("FFIPLINAYU = 'S'"), "FFIPLINAYU", ""},
        {"R con otra", QStringLiteral("FFIPLINAYU = 'RA'"), "FFIPLINAYU", "A"},
        {"sin variedad del 003", QStringLiteral("FFIPCODPRD = '003', FFIPCODVAR = '...'"), "FFIPCODVAR", "000"},
        {"sin ubicación",
         QStringLiteral("FFIPCODPRV = '', FFIPCODMUN = '', FFIPPOLIGO = 0, FFIPPARCE = 0, FFIPRECINT = 0"),
         "FFIPCODPRV || '/' || FFIPCODMUN || '/' || FFIPPOLIGO || '/' || FFIPPARCE || '/' || FFIPRECINT",
         "00/000/0/0/0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        t.exec(QStringLiteral("UPDATE D00FIP SET %1 WHERE %2").arg(c.cambio, prop));
        const int recintos = valor(otra, QStringLiteral("SELECT count(*) FROM D00PCA")).toInt();
        remiteEImporta();
        EXPECT_EQ(valor(otra,
                        QStringLiteral("SELECT %1 FROM D00FIP WHERE FFIPNUMERO = ? AND FFIPCODPRD <> '104'")
                            .arg(QLatin1String(c.columnas)),
                        {ultimaFicha()})
                      .toString(),
                  QLatin1String(c.esperado));
        // A proposal without location names no enclosure.
        if (QLatin1String(c.nombre) == QLatin1String("sin ubicación")) {
            EXPECT_EQ(valor(otra, QStringLiteral("SELECT count(*) FROM D00PCA")).toInt(), recintos);
            EXPECT_EQ(valor(otra, QStringLiteral("SELECT count(*) FROM D00PCA WHERE FPCACODPRV IN ('', '00')")).toInt(),
                      0);
        }
    }
    EXPECT_TRUE(otra.prompter.errors.isEmpty());
}

TEST_F(ImportarFichasTest, VarietyRule)
{
    struct Caso {
        const char* cultivo;
        const char* variedad;
        const char* leida;
    } casos[] = {{"003", "000", "000"},
                 {"004", "000", "..."},
                 {"003", "   ", "..."},
                 {"021", "901", "901"},
                 // A crop whose table holds one row: that row's code, as the save stores it.
                 {"060", "000", "000"},
                 {"105", "000", "100"},
                 {"111", "   ", "100"},
                 {"105", "100", "100"}};
    for (const Caso& c : casos) {
        Declaracion::VariedadesCultivo v;
        ASSERT_FALSE(Declaracion::LeeVariedadesCultivo(datos, QLatin1String(c.cultivo), v));
        EXPECT_EQ(Importar::VariedadFichaLeida(QLatin1String(c.cultivo), QLatin1String(c.variedad), v),
                  QLatin1String(c.leida))
            << c.cultivo << "/" << c.variedad;
    }
}

// The readers on lines of the written block changed at their columns.
class LectoresFichaTest : public ImportarFichasTest {
protected:
    // The written block, changed by cambia and coded again as the writer would have coded it, imported into the
    // second office as the first block of the file.
    bool importaCambiado(const std::function<void(QStringList&)>& cambia,
                         Importar::EstadoImportadas estado = Importar::EstadoImportadas::Cerradas)
    {
        const QString ruta = remite();
        QStringList l = lineas(ruta);
        cambia(l);
        ponLineas(ruta, l);
        recodifica(prompter, ruta);
        return importa(otra, ruta, {primera()}, estado);
    }
    // The index of the surface USO line.
    static int usoSuperficie(const QStringList& l)
    {
        for (int i = 0; i < l.size(); ++i)
            if (l[i].startsWith(QLatin1String("USO")) && l[i].mid(40, 4) == QLatin1String("0122")) return i;
        return -1;
    }
    static void pon(QString& linea, int columna, const QString& texto)
    {
        linea.replace(columna - 1, texto.size(), texto);
    }
};

TEST_F(LectoresFichaTest, ThreeProposalsOfOneIncidence)
{
    ASSERT_TRUE(importaCambiado([](QStringList& l) {
        const int i = usoSuperficie(l);
        QString segunda = l[i], tercera = l[i];
        pon(segunda, 37, QStringLiteral("0002"));
        pon(segunda, 50, QStringLiteral("999"));  // current data of a later record: not read
        pon(segunda, 203, QStringLiteral("022"));
        pon(tercera, 37, QStringLiteral("0003"));
        pon(tercera, 203, QStringLiteral("023"));
        l.insert(i + 1, tercera);
        l.insert(i + 1, segunda);
    }));
    const int n = ultimaFicha();
    EXPECT_EQ(
        valor(otra,
              QStringLiteral("SELECT group_concat(FFIACODPRD) FROM D00FIA WHERE FFIANUMERO = ? AND FFIAINCIDE = 122"),
              {n})
            .toString(),
        QStringLiteral("001"));
    EXPECT_EQ(
        valor(otra,
              QStringLiteral("SELECT group_concat(FFIPORDEN || ':' || FFIPCODPRD, ' ') FROM (SELECT * FROM D00FIP "
                             "WHERE FFIPNUMERO = ? AND FFIPCODPRD <> '104' ORDER BY rowid)"),
              {n})
            .toString(),
        QStringLiteral("1:021 2:022 3:023"));
}

TEST_F(LectoresFichaTest, AreasTypesAndTheEnclosureOfAProposal)
{
    ASSERT_TRUE(importaCambiado([](QStringList& l) {
        const int i = usoSuperficie(l);
        pon(l[i], 260, QStringLiteral("00012345"));
        pon(l[i], 88, QStringLiteral("N"));
        pon(l[i], 241, QStringLiteral("R"));
    }));
    EXPECT_EQ(deUltima("SELECT FFIPSUPSEM FROM D00FIP WHERE FFIPNUMERO = ? AND FFIPCODPRD = '021'").toDouble(), 123.45);
    EXPECT_EQ(deUltima("SELECT FFIATIPDER || '/' || FFIPTIPDER FROM D00FIA JOIN D00FIP ON FFIPNUMERO = FFIANUMERO AND "
                       "FFIPNUMDIA = FFIANUMDIA WHERE FFIANUMERO = ? AND FFIAINCIDE = 122")
                  .toString(),
              QStringLiteral("2/1"));
    // Both proposals name enclosures new to the applicant: each added with the next order number and its area.
    EXPECT_EQ(valor(otra,
                    QStringLiteral("SELECT group_concat(FPCANUMORD || ':' || FPCACODPRV || '/' || FPCACODMUN || '/' || "
                                   "FPCAPOLIGO || '/' || FPCAPARCE || '/' || FPCARECINT || '=' || FPCASUPCAT, ' ') "
                                   "FROM (SELECT * FROM D00PCA WHERE FPCACIFNIF = ? ORDER BY FPCANUMORD)"),
                    {kCif})
                  .toString(),
              QStringLiteral("1:03/012/5/2/3=4.5 2:03/007/2/8/1=0.75"));
    // Imported again: the enclosures are there; a changed SIGPAC area is brought in line.
    ASSERT_TRUE(importaCambiado([](QStringList& l) { pon(l[usoSuperficie(l)], 268, QStringLiteral("00000500")); }));
    EXPECT_EQ(
        valor(otra, QStringLiteral("SELECT group_concat(FPCANUMORD || '=' || FPCASUPCAT, ' ') FROM D00PCA")).toString(),
        QStringLiteral("1=5.0 2=0.75"));
}

TEST_F(LectoresFichaTest, EarTagsOfTheLivestockProposal)
{
    otra.t.exec(
        QStringLiteral("INSERT INTO D00CRO (Id, FCROCIFNIF, FCRONUMIDE, FCRONUMORD, FCROSEXO, FCROTIPO, FCROTORVEL, "
                       "FCROTRAMO) VALUES (1, '12345678Z', 'ES0100000001', 4, 'V', 'V', 1, 7)"));
    const auto crotales = [&] {
        return valor(otra,
                     QStringLiteral("SELECT group_concat(FCRONUMIDE || ':' || FCRONUMORD || ':' || FCROSEXO || ':' || "
                                    "FCROTIPO || ':' || FCROTORVEL || ':' || ifnull(FCROTRAMO, ''), ' ') "
                                    "FROM (SELECT * FROM D00CRO ORDER BY FCRONUMORD)"))
            .toString();
    };
    struct Caso {
        const char* crotal;  // 85-98
        const char* tipo;    // 99
        const char* esperado;
    } casos[] = {
        {"              ", "T", "ES0100000001:4:V:V:1:7"},
        {"ES0200000002  ", "T", "ES0100000001:4:V:V:1:7 ES0200000002:5:T:T:0:0"},
        {"ES0100000001  ", "C", "ES0100000001:4:V:C:0:7 ES0200000002:5:T:T:0:0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.crotal);
        ASSERT_TRUE(importaCambiado([&](QStringList& l) {
            for (QString& x : l)
                if (x.startsWith(QLatin1String("GAN"))) {
                    pon(x, 85, QLatin1String(c.crotal));
                    pon(x, 99, QLatin1String(c.tipo));
                }
        }));
        EXPECT_EQ(crotales(), QLatin1String(c.esperado));
    }
    EXPECT_TRUE(otra.prompter.errors.isEmpty());
}

TEST_F(LectoresFichaTest, ARecordOfAnotherCriterionIsPassedOver)
{
    ASSERT_TRUE(importaCambiado([](QStringList& l) {
        for (QString& x : l)
            if (x.startsWith(QLatin1String("GAN"))) pon(x, 37, QStringLiteral("1352"));
    }));
    const int n = ultimaFicha();
    EXPECT_EQ(valor(otra, QStringLiteral("SELECT count(*) FROM D00FIG WHERE FFIGNUMERO = ?"), {n}).toInt(), 0);
    EXPECT_EQ(valor(otra, QStringLiteral("SELECT count(*) FROM D00FIP WHERE FFIPNUMERO = ?"), {n}).toInt(), 2);
    EXPECT_EQ(valor(otra, QStringLiteral("SELECT count(*) FROM D00FIO WHERE FFIONUMERO = ?"), {n}).toInt(), 1);
    EXPECT_TRUE(otra.prompter.errors.isEmpty());
}

TEST_F(LectoresFichaTest, LettersInAnAreaRefuseTheFile)
{
    const QStringList antes = filasTabla(otra.t, QStringLiteral("D00FIP"));
    EXPECT_FALSE(importaCambiado([](QStringList& l) { pon(l[usoSuperficie(l)], 260, QStringLiteral("0001A345")); }));
    ASSERT_EQ(otra.prompter.log.size(), 1);
    EXPECT_TRUE(otra.prompter.log[0].text.contains(QStringLiteral("fFipSupSem")))
        << otra.prompter.log[0].text.toStdString();
    EXPECT_EQ(otra.prompter.log[0].icon, Icon::Critical);
    EXPECT_EQ(valor(otra, QStringLiteral("SELECT count(*) FROM D00FIC")).toInt(), 0);
    EXPECT_EQ(filasTabla(otra.t, QStringLiteral("D00FIP")), antes);
}

TEST_F(LectoresFichaTest, ImportedClosedASheetCarriesTheCodeItsDataGiveAndIsImportedOnce)
{
    // The sheet as remitted (S); with one digit of its proposal's area changed (A); with a record of a type without
    // description, coded with it (B). The file holds A, B, S and S again.
    const QString ruta = remite();
    const QStringList s = lineas(ruta);
    QStringList a = s, b = s;
    const int i = usoSuperficie(a);
    ASSERT_EQ(a[i].mid(259, 8), QStringLiteral("00000025"));
    pon(a[i], 266, QStringLiteral("6"));
    b.insert(2, QStringLiteral("XYZ") + b[1].mid(3));
    ponLineas(ruta, b);
    recodifica(prompter, ruta);
    b = lineas(ruta);
    ponLineas(ruta, a + b + s + s);
    const std::optional<QList<Importar::FichaRemesa>> p =
        Importar::PreCargarRemesaIncidencias(otra.datos, otra.prompter, nullptr, ruta);
    ASSERT_TRUE(p && p->size() == 4);
    const QString refusal = QStringLiteral("El código de control del bloque no corresponde a sus datos:\r\n") + kCif +
                            QStringLiteral("\r\n") + kCif;
    const QString ya =
        QStringLiteral("Estas fichas ya estaban en la base de datos y no se han importado de nuevo:\r\n");
    const QString fin = QStringLiteral("Proceso de importación finalizado\r\n\r\n");
    ASSERT_TRUE(importa(otra, ruta, *p));
    EXPECT_EQ(otra.prompter.texts(), QStringList{fin + refusal + QStringLiteral("\r\n\r\n") + ya + kCif});
    EXPECT_EQ(otra.prompter.log.value(0).icon, Icon::Warning);
    EXPECT_EQ(valor(otra, QStringLiteral("SELECT group_concat(FFICESTADO || '|' || FFICDC) FROM D00FIC")).toString(),
              QStringLiteral("2|") + s[1].mid(591, 5));
    EXPECT_EQ(valor(otra, QStringLiteral("SELECT count(*) FROM D00FIP")).toInt(), 2);

    // Imported again after that: nothing more.
    otra.prompter.log.clear();
    ASSERT_TRUE(importa(otra, ruta, *p));
    EXPECT_EQ(otra.prompter.texts(),
              QStringList{fin + refusal + QStringLiteral("\r\n\r\n") + ya + kCif + QStringLiteral("\r\n") + kCif});
    EXPECT_EQ(valor(otra, QStringLiteral("SELECT count(*) FROM D00FIC")).toInt(), 1);
    EXPECT_TRUE(otra.prompter.errors.isEmpty());
}

TEST_F(LectoresFichaTest, OpenSheetsHaveNoCodeAndCarryTheirRegistrationDate)
{
    ASSERT_TRUE(importaCambiado([](QStringList& l) { pon(l[1], 17, QStringLiteral("150313")); },
                                Importar::EstadoImportadas::Abiertas));
    EXPECT_EQ(deUltima("SELECT FFICESTADO || '|' || FFICDC || '|' || ifnull(FFICFECMOD, 'nulo') || '|' || FFICFECREG "
                       "FROM D00FIC WHERE FFICNUMERO = ?")
                  .toString(),
              QStringLiteral("0||nulo|2013-03-15"));
}

}  // namespace
