/*
 * Builds two offices with separate databases for tests that import incidence sheets from a
 * remittance file. SetUp() loads the same two validations into both, saves a sheet in the first
 * and then overwrites its columns by SQL with known values. remite() exports that sheet to a file
 * and patches in the control code of each block; lineas() and ponLineas() let a test alter the
 * file, after which recodifica() makes the codes agree with the data again. importa() loads the
 * file into an office, and filasTabla() turns table rows into text that can be compared between
 * offices.
 */
#pragma once

#include <QFile>
#include <QFileInfo>

#include "import/codigos_fichero.h"
#include "import/importar_fichas.h"
#include "incidences/fichas_fixture.h"
#include "remittance/remesar_incidencias.h"
#include "shell/text/cp1252.h"

// An office whose applicant answers four diagnosed incidences (surface, livestock, other data, nuts; each delivered
// in validations 1 and 2) on a sheet made by the sheet save, the sheet written into a remittance file by the
// program's writer, and a second office holding the same diagnostics to import it into.
class FichasImportacionBase : public FichasBase {
protected:
    // Has to agree with the second D00SOL row of preparaOficina() and with the number and letter
    // SetUp() gives the record ajeno.
    static inline const QString kOtroCif = QStringLiteral("87654321X");

    void SetUp() override
    {
        // The first argument agrees with the number later passed to guardaSuperficie() or
        // guardaLinea(): 204 has 3 here and is saved through guardaSuperficie(3, ...).
        FicheroDiagnostico::Registro superficie = incidencia(1, 122, 20, 0), ganado = incidencia(2, 1351),
                                     otro = incidencia(4, 9001), nuez = incidencia(3, 204, 104000, 0),
                                     ajeno = FicheroDiagnostico::registro(QStringLiteral("87654321"),
                                                                          QStringLiteral("X"), 5);
        ajeno.insert(QStringLiteral("CD_CRITERI"), QStringLiteral("9001"));
        // Goes through pointers so that the four named records themselves change before registros_
        // takes its copies. ajeno is left out, as it belongs to the other applicant.
        for (FicheroDiagnostico::Registro* r : {&superficie, &ganado, &otro, &nuez})
            r->insert(QStringLiteral("NU_EXPTE"), QStringLiteral("987654"));
        otro.insert(QStringLiteral("TX_CVD_3"), QStringLiteral("VALOR"));
        registros_ = {superficie, ganado, otro, nuez, ajeno};
        // The criterion and the applicants go in before the diagnostics, and the diagnostics
        // before the sheet lines composed from them.
        preparaOficina(t, datos);
        importaValidacion(registros_, 1);
        importaValidacion(registros_, 2);

        ficha = nuevaFicha(QStringLiteral("ALEGO"));
        // Needed before the four saves below: both helpers compose their line for this sheet
        // number.
        numero = ficha.numero;
        guardaSuperficie(1, Incidencias::RejillaFicha::Actual);
        guardaSuperficie(3, Incidencias::RejillaFicha::CasActual);
        guardaLinea(2, Incidencias::RejillaFicha::Ganaderia);
        guardaLinea(4, Incidencias::RejillaFicha::Otros);
        ASSERT_TRUE(prompter.errors.isEmpty());
        t.exec(QStringLiteral("UPDATE D00FIC SET FFICPROFIC = '03', FFICDOCADJ = 'DOCS', FFICNUMVER = '1450', "
                              "FFICFECVER = '010213', FFICTIPFIC = '01', FFICFECIMP = '2013-03-05'"));
        const QString sup = QStringLiteral("FFIAINCIDE = 122");
        // The line and its proposal get different values, such as 1.5 sown here and 0.25 in
        // D00FIP, so a comparison shows when one is taken for the other.
        t.exec(
            QStringLiteral(
                "UPDATE D00FIA SET FFIASECREG = 'S', FFIACODPRD = '001', FFIACODVAR = '...', FFIALINAYU = 'AB', "
                "FFIATIPDER = 2, FFIACODPRV = '03', FFIACODMUN = '012', FFIAPOLIGO = 5, FFIAPARCE = 1, FFIARECINT = 1, "
                "FFIASUPSEM = 1.5, FFIASUPCAT = 2.25, FFIACAMPO1 = 'C1', FFIACAMPO2 = '', FFIAALESIG = 1 WHERE %1")
                .arg(sup));
        // Proposals are reached through the diagnostic number they share with D00FIA, here that of
        // incidence 122.
        t.exec(QStringLiteral(
            "UPDATE D00FIP SET FFIPSECREG = 'R', FFIPCODPRD = '021', FFIPCODVAR = '901', "
            "FFIPLINAYU = 'HKZ', FFIPTIPDER = 1, FFIPCODPRV = '03', FFIPCODMUN = '012', FFIPPOLIGO = 5, FFIPPARCE = 2, "
            "FFIPRECINT = 3, FFIPSUPSEM = 0.25, FFIPSUPCAT = 4.5, FFIPALESIG = 0, FFIPPREDOC = 1, FFIPDOCCAS = 0, "
            "FFIPDOCAMB = 1 WHERE FFIPNUMDIA = (SELECT FFIANUMDIA FROM D00FIA WHERE FFIAINCIDE = 122)"));
        t.exec(QStringLiteral(
            "UPDATE D00FIA SET FFIASECREG = 'S', FFIACODPRD = '104', FFIACODVAR = '...', FFIALINAYU = 'U', "
            "FFIACODPRV = '03', FFIACODMUN = '007', FFIAPOLIGO = 2, FFIAPARCE = 8, FFIARECINT = 1, FFIASUPSEM = 0.5, "
            "FFIASUPCAT = 0.75, FFIAESPCAS = 'ALMENDRO', FFIANUMARB = 40, FFIAC1CAS = 'X1', FFIAC2CAS = 'X2' "
            "WHERE FFIAINCIDE = 204"));
        // The plot is that of the line above, but 0.6 is sown against 0.5, and the tree counts 40,
        // 2, 0, 3 and 0 mix zeros with real amounts.
        t.exec(QStringLiteral(
            "UPDATE D00FIP SET FFIPSECREG = 'S', FFIPCODPRD = '104', FFIPCODVAR = '...', FFIPLINAYU = 'U', "
            "FFIPCODPRV = '03', FFIPCODMUN = '007', FFIPPOLIGO = 2, FFIPPARCE = 8, FFIPRECINT = 1, FFIPSUPSEM = 0.6, "
            "FFIPSUPCAT = 0.75, FFIPNUMALM = 40, FFIPNUMNOG = 2, FFIPNUMAVE = 0, FFIPNUMPIS = 3, FFIPNUMALG = 0, "
            "FFIPALESIG = 1 WHERE FFIPNUMDIA = (SELECT FFIANUMDIA FROM D00FIA WHERE FFIAINCIDE = 204)"));
        // One livestock line and one other-data line were saved above, so this update and the next
        // need no WHERE.
        t.exec(QStringLiteral(
            "UPDATE D00FIG SET FFIGLINEAA = 'V', FFIGNUMSOGA = 1, FFIGNUMORDA = 2, FFIGCROTALA = 'ES091234567890', "
            "FFIGTIPCROA = 'A', FFIGTRAMOA = 3, FFIGCODEXPA = 'ES0912', FFIGNUMORD = 4, FFIGCROTAL = '', "
            "FFIGTIPO = 'B', FFIGTRAMO = 5, FFIGCODEXP = 'ES0913', FFIGPREDOC = 1"));
        t.exec(
            QStringLiteral("UPDATE D00FIO SET FFIOVALOR2 = '', FFIOVALOR3 = 'V3', FFIOPREDOC = 0, FFIOPROPU = 'OTRO', "
                           "FFIOOBSER = 'OBS'"));
        // A test then finds in the log only what its own steps produce.
        prompter.log.clear();

        // The second office receives the diagnostics but no sheet, so sheet rows found there later
        // come from the import under test.
        preparaOficina(otra.t, otra.datos);
        importaEn(otra, 1);
        importaEn(otra, 2);
    }

    // The applicants, the other-data criterion's description and field, as both offices hold them.
    static void preparaOficina(TestDb& db, cClaseDatosADO&)
    {
        db.exec(QStringLiteral("INSERT INTO M00VAL (Id, FVALNUMINC, FVALINCDES) VALUES (9001, 9001, 'O')"));
        // TX_CVD_3 is the column that SetUp() fills with VALOR in the record of criterion 9001;
        // the two names must change together.
        db.exec(QStringLiteral(
            "INSERT INTO M00INC (Id, FINCCODIGO, FINCCAMDBF, FINCCAMMDB) VALUES (9001, 9001, 'TX_CVD_3', 'Valor1')"));
        db.exec(
            QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2, FSOLCODENT) VALUES "
                           "(1, '12345678Z', 'ANA', 'PEREZ', 'GIL', '103010001'), "
                           "(2, '87654321X', 'LUIS', 'RUIZ', 'SOL', '103010002')"));
    }
    // The diagnostic of that validation imported into the second office as into the first.
    void importaEn(AdoFixture& oficina, int numVal)
    {
        const QString ruta = dir.filePath(QStringLiteral("diag%1.dbf").arg(numVal));
        // Both flags go through NumValCorrecto() and then, as it leaves them, to
        // ImportarDiagnostico(), so the calls must keep this order and share these variables.
        bool troceado = false, existe = false;
        oficina.prompter.answers.push_back(Answer::Ok);
        ASSERT_TRUE(Incidencias::NumValCorrecto(oficina.datos, oficina.prompter, ruta, numVal, troceado, existe));
        // An answer that was not used must not be taken by a question of the import that follows.
        oficina.prompter.answers.clear();
        Incidencias::ImportarDiagnostico(oficina.datos, oficina.prompter, progreso, ruta, numVal, troceado, existe);
        oficina.prompter.log.clear();
    }

    // Composes the line of the marked parcel, derives a proposal from it for the given grid and
    // saves both. A failed ASSERT leaves only this helper; SetUp() goes on.
    void guardaSuperficie(int parcela, Incidencias::RejillaFicha rejilla)
    {
        const Incidencias::Composicion s = compone(marcada(parcela), numero);
        ASSERT_TRUE(s.nueva) << parcela;
        Incidencias::FilaLinea propuesta = Incidencias::NuevaPropuesta(rejilla, s.linea);
        // ficha is shared by all the saves, so the flag is set again before each one.
        ficha.nuevo = true;
        prompter.answers.push_back(Answer::Yes);
        ASSERT_EQ(Incidencias::GuardaSuperficie(datos, prompter, ficha, rejilla, s.linea, propuesta),
                  Incidencias::ResultadoGuardar::Guardado);
        prompter.answers.clear();
    }
    void guardaLinea(int parcela, Incidencias::RejillaFicha rejilla)
    {
        const Incidencias::Composicion c = compone(marcada(parcela), numero);
        ficha.nuevo = true;
        prompter.answers.push_back(Answer::Yes);
        ASSERT_EQ(Incidencias::GuardaLinea(datos, prompter, ficha, rejilla, c.linea),
                  Incidencias::ResultadoGuardar::Guardado);
        prompter.answers.clear();
    }

    // The remittance file with the sheet's block (and those of extra, each a CIF/NIF and a number), every block's
    // code patched in, as the remittance writes it.
    QString remite(const QString& nombre = QStringLiteral("FIC1030100010001003.ANE"),
                   const QList<std::pair<QString, int>>& bloques = {})
    {
        // The file is created or emptied first, so the first block starts at offset 0 and nothing
        // from an earlier call with the same name remains.
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.close();
        QList<std::pair<QString, int>> todos = bloques;
        // A list that is not empty is written exactly as given, in its order; a caller that also
        // wants the fixture's own sheet must include it.
        if (todos.isEmpty()) todos << std::pair{kCif, numero};
        for (const auto& [cif, num] : todos) escribeBloque(datos, prompter, cif, num, ruta);
        return ruta;
    }
    static void escribeBloque(cClaseDatosADO& d, FakePrompter& p, const QString& cif, int num, const QString& ruta)
    {
        Error e;
        ASSERT_TRUE(d.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {cif}, e));
        // Taken before the export, because the block is added at the end: the old size is the
        // offset of its "*" line. After a first block of 500 bytes, the second starts at 500.
        const qint64 inicio = QFileInfo(ruta).size();
        ASSERT_TRUE(RemesarIncidencias::ExportarIncidencias(d, p, cif, num, ruta));
        const QFileInfo fi(ruta);
        // The code is computed from the block as it lies on disk, so this comes after the export
        // and before the patch. A negative result means there is no code.
        const long codigo = RemesarIncidencias::CalculaDCIncidencias(cif, fi.absolutePath(), fi.fileName(), inicio);
        ASSERT_GE(codigo, 0);
        ASSERT_TRUE(RemesarIncidencias::GuardaDCIncidencias(p, ruta, codigo, cif, inicio));
    }

    // Every block of the file given the code its data give, patched in where the block lies, as the remittance
    // writes it.
    static void recodifica(FakePrompter& p, const QString& ruta)
    {
        // For files changed after remite(): the block offsets are found again from the "*" lines,
        // so lines may have been added, removed or resized.
        ASSERT_TRUE(CodificaFichero(
            ruta,
            [](const QString& cif, const QString& carpeta, const QString& nombre, qint64 inicio) {
                return RemesarIncidencias::CalculaDCIncidencias(cif, carpeta, nombre, inicio);
            },
            [&](const QString& r, long codigo, const QString& cif, qint64 inicio) {
                return RemesarIncidencias::GuardaDCIncidencias(p, r, codigo, cif, inicio);
            }));
    }

    static QStringList lineas(const QString& ruta)
    {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList l = Cp1252::decode(f.readAll()).split(QStringLiteral("\r\n"));
        // The final line break leaves one empty piece after the split: "A", "B" and "" become "A"
        // and "B". Just one is dropped, so a blank last line survives.
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }
    // Reverses lineas(), ending each line with CR LF. Control codes are written as they stand in
    // the lines; call recodifica() when the data changed.
    static void ponLineas(const QString& ruta, const QStringList& l)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray b;
        ASSERT_TRUE(Cp1252::encode(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), b));
        f.write(b);
    }

    // Every row of a sheet table as text, in key order, without the columns the program stamps or numbers itself
    // and those given.
    static QStringList filasTabla(TestDb& db, const QString& tabla, const QStringList& fuera = {})
    {
        // Column prefix from the table name: D00FIA loses its first three characters and gives
        // FFIA, hence FFIANUMVAL and FFIANUMDIA.
        const QString p = QLatin1Char('F') + tabla.mid(3);
        QString orden = p + QStringLiteral("NUMVAL, ") + p + QStringLiteral("NUMDIA");
        // Proposals can share validation and diagnostic; without this third key their order would
        // not be fixed and equal tables could compare as different.
        if (tabla == QLatin1String("D00FIP")) orden += QStringLiteral(", FFIPORDEN");
        SqliteStatement st = db.db().prepare(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(tabla, orden));
        QStringList out;
        while (st.step() == 100) {
            QStringList f;
            for (int c = 0; c < st.columnCount(); ++c) {
                const QString nombre = st.columnName(c);
                // The sheet number is skipped too, since an imported sheet may be numbered
                // differently in the other office.
                if (fuera.contains(nombre, Qt::CaseInsensitive) || nombre == QLatin1String("Id") ||
                    nombre == QLatin1String("Usuario") || nombre == QLatin1String("Fecha_Modificacion") ||
                    nombre == QLatin1String("Bloqueo") || nombre == p + QStringLiteral("NUMERO"))
                    continue;
                const QVariant v = st.column(c);
                // Null gets its own mark so that it does not compare equal to an empty text.
                f << nombre + QLatin1Char('=') + (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }

    // The chosen sheets of the file imported into the office.
    static bool importa(AdoFixture& oficina, const QString& ruta, const QList<Importar::FichaRemesa>& fichas,
                        Importar::EstadoImportadas estado = Importar::EstadoImportadas::Cerradas)
    {
        NullProgress barra;
        return Importar::ImportarRemesaIncidencias(oficina.datos, oficina.prompter, barra, ruta, fichas, estado);
    }
    // The block at the start of the file, as the pre-load would list it.
    static Importar::FichaRemesa primera(const QString& cif = kCif)
    {
        Importar::FichaRemesa f;
        f.cifNif = cif;
        f.solicitante = QStringLiteral("PEREZ GIL ANA");
        // Lines count from 1, and the first block's "*" line opens the file. The name above stays
        // the same whatever CIF/NIF is passed.
        f.linea = 1;
        f.cifNifBloque = cif;
        return f;
    }
    static QVariant valor(AdoFixture& oficina, const QString& sql, const QVariantList& p = {})
    {
        return oficina.t.scalar(sql, p);
    }

    AdoFixture otra;
    // The sheet in progress in the first office, passed to every save; numero keeps its number for
    // composing lines and for remite().
    Incidencias::FichaEnCurso ficha;
    int numero = 0;
    QList<FicheroDiagnostico::Registro> registros_;
};
