/*
 * Tests the fixed-width block that a sheet is exported as, the control code computed over it, the
 * check that accepts or refuses it, and the close that stamps a printed sheet with the code. The
 * main fixture saves one sheet through the program's own save functions and then overwrites its
 * columns with known values, so that each output column can be foretold. Tests export to
 * FICHAS.TXT in a temporary directory, read it back as lines, alter them and run the check or the
 * code again. The applicant's D00SOL row is loaded into datos before an export, and loaded again
 * after that row changes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <functional>

#include "incidences/fichas_fixture.h"
#include "incidences/imprimir_ficha.h"
#include "remittance/calcula_dc.h"
#include "shell/session/funciones_globales.h"
#include "remittance/remesar_incidencias.h"
#include "shell/text/cp1252.h"

using namespace Incidencias;
using namespace RemesarIncidencias;

namespace {

// A line built from the column tables: each piece must start where the one before it ended.
struct LineaPorColumnas {
    // Its size plus one is the column where the next piece must start, counting from 1 as the
    // column tables do.
    QString texto;
    LineaPorColumnas& en(int columna, const QString& valor)
    {
        // A gap or overlap is reported at the piece where it begins. After "FIC" the size is 3, so
        // the next piece must name column 4.
        EXPECT_EQ(texto.size() + 1, columna) << "antes de «" << valor.toStdString() << "»";
        texto += valor;
        return *this;
    }
    LineaPorColumnas& blancos(int columna, const QString& valor, int ancho)
    {
        // leftJustified pads with blanks but does not cut, so a value wider than its column shows
        // up as a wrong start of the next piece.
        return en(columna, valor.leftJustified(ancho));
    }
};

// A sheet with a line on each tab, made by the sheet save, its values then set to known ones.
class RemesaFichaTest : public FichasBase {
protected:
    void SetUp() override
    {
        // One incidence for each kind of line the sheet can hold: surface, livestock and other
        // data.
        FicheroDiagnostico::Registro superficie = incidencia(1, 122, 20, 0), ganado = incidencia(2, 1351),
                                     otro = incidencia(4, 9001);
        // A second applicant with an other-data incidence on parcel 5.
        FicheroDiagnostico::Registro ajeno =
            FicheroDiagnostico::registro(QStringLiteral("87654321"), QStringLiteral("X"), 5);
        ajeno.insert(QStringLiteral("CD_CRITERI"), QStringLiteral("9001"));
        ajeno.insert(QStringLiteral("TX_CVD_3"), QStringLiteral("ajeno"));
        for (FicheroDiagnostico::Registro* r : {&superficie, &ganado, &otro})
            r->insert(QStringLiteral("NU_EXPTE"), QStringLiteral("987654"));
        otro.insert(QStringLiteral("TX_CVD_3"), QStringLiteral("VALOR"));
        // The second applicant's incidence is imported with the rest but stays off this sheet; the
        // test with two blocks in one file needs it.
        importaValidacion({superficie, ganado, otro, ajeno}, 1);
        incidenciaOtrosDatos();
        t.exec(
            QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2, FSOLCODENT) VALUES "
                           "(1, '12345678Z', 'ANA', 'PEREZ', 'GIL', '103010001'), "
                           "(2, '87654321X', 'LUIS', 'RUIZ', 'SOL', '103010002')"));
        ficha = nuevaFicha(QStringLiteral("ALEGO"));
        numero = ficha.numero;

        // The surface line is saved together with its proposal, so it is composed and saved here
        // step by step, while the other two go through guardaLinea.
        const Composicion s = compone(marcada(1), numero);
        ASSERT_TRUE(s.nueva);
        FilaLinea propuesta = NuevaPropuesta(RejillaFicha::Actual, s.linea);
        ficha.nuevo = true;
        ASSERT_EQ(GuardaSuperficie(datos, prompter, ficha, RejillaFicha::Actual, s.linea, propuesta),
                  ResultadoGuardar::Guardado);
        // A fatal assertion inside a helper returns from that helper alone; the macro stops SetUp
        // as well.
        ASSERT_NO_FATAL_FAILURE(guardaLinea(ficha, marcada(2), RejillaFicha::Ganaderia, 4));
        ASSERT_NO_FATAL_FAILURE(guardaLinea(ficha, marcada(4), RejillaFicha::Otros, 5));
        ASSERT_TRUE(prompter.errors.isEmpty());

        // The name has 20 characters and its column 15, so the export must cut it to "VARIEDAD DE
        // VEI".
        t.exec(QStringLiteral(
            "INSERT INTO M00VAR (FVARCODPRD, FVARCODIGO, FVARNOMBRE) VALUES ('021', '901', 'VARIEDAD DE VEINTE C')"));
        t.exec(QStringLiteral(
            "UPDATE D00FIC SET FFICPROFIC = '09', FFICDOCADJ = 'DOCS', FFICNUMVER = '1450', FFICFECVER = '010213', "
            "FFICTIPFIC = '01'"));
        // These updates need no WHERE, as the tables hold the lines of this one sheet. Values,
        // zeros and Nulls are mixed on purpose: a Null number must come out as zeros and a Null
        // text as blanks.
        t.exec(QStringLiteral(
            "UPDATE D00FIA SET FFIASECREG = 'S', FFIACODPRD = '020', FFIACODVAR = '...', FFIALINAYU = 'AB', FFIATIPDER = 2, "
            "FFIACODPRV = '09', FFIACODMUN = '012', FFIAPOLIGO = 5, FFIAPARCE = 1, FFIARECINT = 1, FFIASUPSEM = 1.5, "
            "FFIASUPCAT = NULL, FFIACAMPO1 = 'C1', FFIACAMPO2 = NULL, FFIAESPCAS = NULL, FFIANUMARB = 0, FFIAC1CAS = NULL, "
            "FFIAC2CAS = NULL, FFIAALESIG = 1"));
        // The proposal differs from the current line in product, variety, parcel and area, so that
        // a column filled from the wrong record is noticed.
        t.exec(QStringLiteral(
            "UPDATE D00FIP SET FFIPNUMPAC = 1, FFIPNUMPAR = 7, FFIPSECREG = 'R', FFIPCODPRD = '021', FFIPCODVAR = '901', "
            "FFIPLINAYU = 'R', FFIPTIPDER = 1, FFIPCODPRV = '09', FFIPCODMUN = '012', FFIPPOLIGO = 5, FFIPPARCE = 2, "
            "FFIPRECINT = 3, FFIPSUPSEM = 0.25, FFIPSUPCAT = NULL, FFIPNUMALM = 12, FFIPNUMNOG = NULL, FFIPNUMAVE = 0, "
            "FFIPNUMPIS = 0, FFIPNUMALG = 0, FFIPALESIG = 0, FFIPPREDOC = 1, FFIPDOCCAS = 0, FFIPDOCAMB = NULL"));
        // FFIGLINEAA is Null and must give "0" in column 41. The two animals have different
        // values, so swapped groups would not pass.
        t.exec(QStringLiteral(
            "UPDATE D00FIG SET FFIGLINEAA = NULL, FFIGNUMSOGA = 1, FFIGNUMORDA = 2, FFIGCROTALA = 'ES091234567890', "
            "FFIGTIPCROA = 'A', FFIGTRAMOA = 3, FFIGCODEXPA = 'ES0912', FFIGNUMORD = 4, FFIGCROTAL = 'ES0912345678', "
            "FFIGTIPO = 'B', FFIGTRAMO = 5, FFIGCODEXP = 'ES0913', FFIGPREDOC = 1"));
        // The Null in the middle value must leave its 25 blanks, or "V3" would move to the left.
        t.exec(QStringLiteral(
            "UPDATE D00FIO SET FFIOVALOR2 = NULL, FFIOVALOR3 = 'V3', FFIOPREDOC = 0, FFIOPROPU = 'OTRO', "
            "FFIOOBSER = 'OBS'"));
        cargaSolicitante();
        prompter.log.clear();  // the save's questions about the empty proposal
    }

    // Makes the applicant's row the one loaded in datos. Call it again after changing D00SOL, or
    // the export may work with the old values.
    void cargaSolicitante()
    {
        Error e;
        ASSERT_TRUE(datos.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {kCif}, e));
        ASSERT_FALSE(e);
    }

    QString ruta() const { return dir.filePath(QStringLiteral("FICHAS.TXT")); }

    // The sheet's block appended to the file (made empty first unless otherwise asked); true when written.
    bool escribe(bool vacia = true, int cual = 0)
    {
        QFile f(ruta());
        // Opening with WriteOnly empties the file or creates it. It is closed again before the
        // export, which opens the path by itself. A missing file is created even when the caller
        // asked to append.
        if (vacia || !f.exists()) {
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
        }
        // cual 0 stands for the fixture's own sheet.
        return ExportarIncidencias(datos, prompter, kCif, cual ? cual : numero, ruta());
    }
    QStringList lineas() const
    {
        QFile f(ruta());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList l = Cp1252::decode(f.readAll()).split(QStringLiteral("\r\n"));
        // The text ends in a line break, so the split leaves an empty last piece. Without it,
        // index 0 is the marker line, 1 the FIC line, and the sheet's other lines follow.
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }
    void ponLineas(const QStringList& l)
    {
        QFile f(ruta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray b;
        // Writes the closing line break too, so lines taken from lineas() and put back unchanged
        // give the same file. A character outside CP1252 fails the assertion instead of being
        // lost.
        ASSERT_TRUE(Cp1252::encode(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), b));
        f.write(b);
    }
    long codigo() const { return CalculaDCIncidencias(kCif, dir.path(), QStringLiteral("FICHAS.TXT")); }
    // Returns the message of the check, empty when the block is accepted. With comparar the code
    // stored in the file is also compared with the computed one.
    QString comprueba(bool comparar = false)
    {
        QString m;
        ComprobarRemesaIncidencias(datos, prompter, kCif, ruta(), m, comparar, dir.path(),
                                   QStringLiteral("FICHAS.TXT"));
        return m;
    }
    int entero(const char* sql) { return t.scalar(QString::fromUtf8(sql)).toInt(); }

    FichaEnCurso ficha;
    int numero = 0;
};

// Checks the position of each piece and then the whole line, so a failure tells a moved column
// from a wrong value.
TEST_F(RemesaFichaTest, TheBlockLinesFollowTheColumnTables)
{
    ASSERT_TRUE(escribe());
    const QStringList l = lineas();
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0], QStringLiteral("*12345678Z"));
    // The order numbers are read from the saved lines, not written as constants, and padded to six
    // digits: 12 would give 000012.
    const QString numDia = QString::number(entero("SELECT FFIPNUMDIA FROM D00FIP")).rightJustified(6, QLatin1Char('0'));
    const QString numDiaG =
        QString::number(entero("SELECT FFIGNUMDIA FROM D00FIG")).rightJustified(6, QLatin1Char('0'));
    const QString numDiaO =
        QString::number(entero("SELECT FFIONUMDIA FROM D00FIO")).rightJustified(6, QLatin1Char('0'));
    // The key shared by the USO, GAN and OIN lines: 27 characters, in columns 4 to 30.
    const QString clave =
        QStringLiteral("987654  12345678Z00000001") + QString::number(numero).rightJustified(2, QLatin1Char('0'));

    LineaPorColumnas fic;
    // The code's place, columns 592 to 596, holds zeros in a fresh export; GuardaDCIncidencias
    // fills it later.
    fic.en(1, "FIC")
        .en(4, "13")
        .en(6, "01")
        .en(8, "09")
        .en(10, "987654 ")
        .en(17, "000000")
        .en(23, "01")
        .en(25, QString::number(numero).rightJustified(2, QLatin1Char('0')))
        .en(27, "000000")
        .en(33, QString(20, QLatin1Char('0')))
        .en(53, "103010001"
                "0000")
        .en(66, " ")
        .en(67, "12345678")
        .en(75, "Z")
        .blancos(76, "ALEGO", 255)
        .blancos(331, "DOCS", 255)
        .en(586, "000000")
        .en(592, "00000")
        .blancos(597, "1450", 10)
        .en(607, "010213")
        .en(613, "W")
        .en(614, "01")
        .en(616, QString(20, QLatin1Char(' ')));
    EXPECT_EQ(fic.texto.size(), 635);
    EXPECT_EQ(l[1], fic.texto);

    LineaPorColumnas uso;
    // One line carries both records: the current one up to column 201 and the proposal from 202
    // on. Areas are in hundredths without a decimal point: 1.5 gives 00000150 and 0.25 gives
    // 00000025. The variety code "..." comes out as 000.
    uso.en(1, "USO")
        .en(4, clave)
        .en(31, numDia)
        .en(37, "0001")
        .en(41, "0122")
        .en(45, "1")
        .en(46, "007")
        .en(49, "S")
        .en(50, "020")
        .blancos(53, "GUISANTES VERDE", 15)
        .en(68, "000")
        // A B H (none) J K L M O P Q R U V W X Z: "AB" sets A and B; the fourth is always "N".
        .en(71, "SSNNNNNNNNNNNNNNN")
        .en(88, "N")
        .en(89, "09")
        .en(91, "012")
        .en(94, "005")
        .en(97, "00001")
        .en(102, "00001")
        .en(107, "00000150")
        .en(115, "00000000")
        .blancos(123, "C1", 15)
        .blancos(138, "", 15)
        .blancos(153, "", 10)
        .en(163, "00000000")
        .blancos(171, "", 15)
        .blancos(186, "", 15)
        .en(201, "S")
        .en(202, "R")
        .en(203, "021")
        .en(206, "VARIEDAD DE VEI")
        .en(221, "901")
        // "R" alone sets R (the twelfth column).
        .en(224, "NNNNNNNNNNNSNNNNN")
        .en(241, "R")
        .en(242, "09")
        .en(244, "012")
        .en(247, "005")
        .en(250, "00002")
        .en(255, "00003")
        .en(260, "00000025")
        .en(268, "00000000")
        .en(276, "00000012")
        .en(284, "00000000")
        .en(292, "00000000")
        .en(300, "00000000")
        .en(308, "00000000")
        .en(316, "N")
        .en(317, "S")
        .en(318, "N")
        .en(319, "N");
    EXPECT_EQ(uso.texto.size(), 319);
    EXPECT_EQ(l[2], uso.texto);

    LineaPorColumnas gan;
    // The group from column 42 to 80 comes from the fields ending in A, and the group from 81 to
    // 116 from their counterparts without it.
    gan.en(1, "GAN")
        .en(4, clave)
        .en(31, numDiaG)
        .en(37, "1351")
        .en(41, "0")
        .en(42, "001")
        .en(45, "0002")
        .en(49, "ES091234567890")
        .en(63, "A")
        .en(64, "003")
        .blancos(67, "ES0912", 14)
        .en(81, "0004")
        .blancos(85, "ES0912345678", 14)
        .en(99, "B")
        .en(100, "005")
        .blancos(103, "ES0913", 14)
        .en(117, "S");
    EXPECT_EQ(gan.texto.size(), 117);
    EXPECT_EQ(l[3], gan.texto);

    LineaPorColumnas oin;
    // The last field is padded to its full 255 characters, from column 167 to 421, since the check
    // measures the length of each line.
    oin.en(1, "OIN")
        .en(4, clave)
        .en(31, numDiaO)
        .en(37, "9001")
        .blancos(41, "VALOR", 25)
        .blancos(66, "", 25)
        .blancos(91, "V3", 25)
        .en(116, "N")
        .blancos(117, "OTRO", 50)
        .blancos(167, "OBS", 255);
    EXPECT_EQ(oin.texto.size(), 421);
    EXPECT_EQ(l[4], oin.texto);

    // The code is still zeros at this point; the block is accepted because no comparison is asked
    // for.
    EXPECT_EQ(comprueba(), QString());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(RemesaFichaTest, AidLetterFlags)
{
    // R is marked when it stands alone. In "RA" it is not: just the A column gets its "S".
    struct Caso {
        const char* letras;
        const char* marcas;  // A B H (none) J K L M O P Q R U V W X Z
    } casos[] = {{"AB", "SSNNNNNNNNNNNNNNN"},
                 {"R", "NNNNNNNNNNNSNNNNN"},
                 {"RA", "SNNNNNNNNNNNNNNNN"},
                 {"", "NNNNNNNNNNNNNNNNN"},
                 {"HJKLMOPQUVWXZ", "NNSNSSSSSSSNSSSSS"}};
    // The blank in fourth place stands for the column that has no letter, so the string lines up
    // with the 17 columns of the file.
    const QString orden = QStringLiteral("ABH JKLMOPQRUVWXZ");
    for (const Caso& c : casos) {
        QString marcas;
        for (const QChar letra : orden)
            marcas += MarcaLineaFicha(QLatin1String(c.letras), letra) ? QLatin1Char('S') : QLatin1Char('N');
        EXPECT_EQ(marcas, QLatin1String(c.marcas)) << c.letras;
    }
    // A Null field in the record: "N" in every column.
    t.exec(QStringLiteral("UPDATE D00FIA SET FFIALINAYU = NULL"));
    ASSERT_TRUE(escribe());
    // Position 70 counted from 0 is column 71, the first flag of the current line.
    EXPECT_EQ(lineas()[2].mid(70, 17), QStringLiteral("NNNNNNNNNNNNNNNNN"));
}

TEST_F(RemesaFichaTest, ALeadingLetterAndACurrentTypeOfItsOwn)
{
    // The current line's type is told by its own code, the proposal's by its own.
    t.exec(QStringLiteral("UPDATE D00FIA SET FFIATIPDER = 3"));
    // Code 3 gives "E" in column 88 and code 0 a blank in column 241. With different codes in the
    // two records, reading one for both would fail.
    t.exec(QStringLiteral("UPDATE D00FIP SET FFIPTIPDER = 0"));
    ASSERT_TRUE(escribe());
    EXPECT_EQ(lineas()[2].mid(87, 1), QStringLiteral("E"));
    EXPECT_EQ(lineas()[2].mid(240, 1), QStringLiteral(" "));
}

TEST_F(RemesaFichaTest, TheCheckRefusesWhatTheAgencyWouldRefuse)
{
    // The applicant's row is loaded again after the update, so that the next export carries the
    // new entity code.
    const auto entidad = [&](const char* codigo) {
        t.exec(QStringLiteral("UPDATE D00SOL SET FSOLCODENT = '%1' WHERE Id = 1").arg(QLatin1String(codigo)));
        cargaSolicitante();
    };
    // Each case spoils one thing and then undoes it; the block must be accepted again afterwards,
    // which shows that nothing else caused the refusal.
    struct Caso {
        const char* nombre;
        std::function<void()> prepara, deshace;
        const char* mensaje;
    };
    // The allegation column is 255 wide and the text 300, so the FIC line grows by 45 characters.
    // The case that deletes the sheet's lines cannot be undone and has to stay last.
    const QList<Caso> casos = {
        {"alegacion larga",
         [&] { t.exec(QStringLiteral("UPDATE D00FIC SET FFICALEGA = '%1'").arg(QString(300, QLatin1Char('A')))); },
         [&] { t.exec(QStringLiteral("UPDATE D00FIC SET FFICALEGA = 'ALEGO'")); }, "Longitud de la linea 1 incorrecta"},
        {"provincia ajena", [&] { entidad("199010001"); }, [&] { entidad("103010001"); },
         "El código de entidad hace referencia a una provincia no meridana"},
        {"entidad desconocida", [&] { entidad("103770001"); }, [&] { entidad("103010001"); },
         "Código de entidad incorrecto (103770001)"},
        {"otra clase", [&] { entidad("303010001"); }, [&] { entidad("103010001"); },
         "Código de entidad incorrecto (303010001)"},
        {"colaboradora sin oficina", [&] { entidad("203019999"); }, [&] { entidad("103010001"); },
         "Código de entidad incorrecto (203019999)"},
        {"sin lineas",
         [&] {
             for (const char* tabla : {"D00FIP", "D00FIA", "D00FIG", "D00FIO"})
                 t.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
         },
         [] {}, "Ficha sin usos, ni ganadería ni otras incidencias"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        // The check reads the file and not the tables, so the block is exported anew after each
        // change.
        ASSERT_TRUE(escribe());
        EXPECT_EQ(comprueba(), QString::fromUtf8(c.mensaje));
        c.deshace();
        ASSERT_TRUE(escribe());
        if (std::string(c.nombre) != "sin lineas") {
            EXPECT_EQ(comprueba(), QString());
        }
    }
    // The sheet without lines is the marker line and its FIC line.
    EXPECT_EQ(lineas().size(), 2);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(RemesaFichaTest, LineLengthsTypesAndTheCode)
{
    ASSERT_TRUE(escribe());
    QStringList l = lineas();
    // Untouched copy from which each variation starts, so the alterations do not add up.
    const QStringList escritas = l;
    // A FIC line one short.
    l[1].chop(1);
    ponLineas(l);
    EXPECT_EQ(comprueba(), QStringLiteral("Longitud de la linea 1 incorrecta"));
    // A line of another type.
    l = escritas;
    l.insert(3, QStringLiteral("XYZ"));
    ponLineas(l);
    EXPECT_EQ(comprueba(), QStringLiteral("Longitud de la linea 3 incorrecta"));
    l = escritas;
    // Without the FIC line the block has detail lines but no general data, which has a message of
    // its own.
    l.removeAt(1);
    ponLineas(l);
    EXPECT_EQ(comprueba(), QStringLiteral("Ficha sin datos generales"));
    // The code patched and compared; a wrong one named with both values.
    ponLineas(escritas);
    const long c = codigo();
    // A negative value means the code could not be computed, so it must not be written into the
    // file.
    ASSERT_GE(c, 0);
    ASSERT_TRUE(GuardaDCIncidencias(prompter, ruta(), c, kCif, 0));
    EXPECT_EQ(lineas()[1].mid(591, 5), QString::number(c).rightJustified(5, QLatin1Char('0')));
    EXPECT_EQ(comprueba(true), QString());
    // The remainder keeps the wrong code within five digits: 99999 becomes 0.
    ASSERT_TRUE(GuardaDCIncidencias(prompter, ruta(), (c + 1) % 100000, kCif, 0));
    EXPECT_EQ(comprueba(true),
              QStringLiteral("El dígito de control no coincide. Calculado=%1 Fichero=%2").arg(c).arg((c + 1) % 100000));
    // The wrong code is still in the file; without the comparison the check does not look at it.
    EXPECT_EQ(comprueba(false), QString());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// Altering one character at each side of a limit shows which columns the code covers. Its own
// columns, 592 to 596, lie outside, so writing the code into the file does not change it.
TEST_F(RemesaFichaTest, TheCodeCoversOnlyItsColumns)
{
    ASSERT_TRUE(escribe());
    const QStringList escritas = lineas();
    const long base = codigo();
    ASSERT_GE(base, 0);
    // A sheet written twice: the same lines, the same code.
    ASSERT_TRUE(escribe());
    EXPECT_EQ(lineas(), escritas);
    EXPECT_EQ(codigo(), base);

    // In the FIC line the code covers columns 53 to 585; in the other lines it starts at column
    // 37, after the order number, and reaches the last column.
    struct Cambio {
        int linea, columna;
        bool cuenta;
    } cambios[] = {{1, 52, false}, {1, 53, true},  {1, 585, true}, {1, 586, false}, {1, 600, false}, {2, 36, false},
                   {2, 37, true},  {2, 319, true}, {3, 36, false}, {3, 37, true},   {4, 36, false},  {4, 421, true}};
    for (const Cambio& c : cambios) {
        QStringList l = escritas;
        QChar& ch = l[c.linea][c.columna - 1];
        // Puts a 7, or an 8 where there was a 7 already, so the character is certain to change.
        ch = ch == QLatin1Char('7') ? QLatin1Char('8') : QLatin1Char('7');
        ponLineas(l);
        EXPECT_EQ(codigo() != base, c.cuenta) << "línea " << c.linea << " columna " << c.columna;
    }
    // Letter case does not count.
    QStringList l = escritas;
    // The patch turns the lines into upper case, so a code that depended on case would no longer
    // match afterwards.
    l[4] = l[4].toLower();
    ponLineas(l);
    EXPECT_EQ(codigo(), base);
}

TEST_F(RemesaFichaTest, EveryFailureOfTheCodeIsNegative)
{
    ASSERT_TRUE(escribe());
    // In turn: an applicant with no block in the file, a CIF/NIF with a character that is refused,
    // and a file that does not exist.
    EXPECT_LT(CalculaDCIncidencias(QStringLiteral("87654321X"), dir.path(), QStringLiteral("FICHAS.TXT")), 0);
    EXPECT_LT(CalculaDCIncidencias(QStringLiteral("1234-678Z"), dir.path(), QStringLiteral("FICHAS.TXT")), 0);
    EXPECT_LT(CalculaDCIncidencias(kCif, dir.path(), QStringLiteral("NOHAY.TXT")), 0);
    // A read that fails after the block was found.
    const QStringList l = lineas();
    int i = 0;
    const auto lee = [&](QString& linea) {
        // Three lines are delivered, the marker, FIC and USO, and then the read fails. A code over
        // that part alone would look valid, so the failure has to win.
        if (i == 3) return TextFile::Reader::Status::Failed;
        linea = l[i++];
        return TextFile::Reader::Status::Line;
    };
    EXPECT_LT(Funciones::CodigoDeBloque(kCif, lee, false, ColumnasDCFicha), 0);
    // A block that opens where the run began writing it.
    EXPECT_EQ(CalculaDCIncidencias(kCif, dir.path(), QStringLiteral("FICHAS.TXT"), 0), codigo());
}

// The whole-file copy of the sheet remittance: every FIC line of the CIF/NIF takes the code, every line but the
// first is upper-cased.
QStringList copiaCompleta(const QStringList& l, const QString& cifNif, long codigo)
{
    QStringList r;
    for (int i = 0; i < l.size(); ++i) {
        // The first line of the file keeps its case. Index 0 is a line of the whole file, so the
        // marker of a second block does go through the upper-casing.
        QString x = i == 0 ? l[i] : Cp1252::toUpper(l[i]);
        // Ten characters from column 66: a blank, the eight digits and the letter. Trimming
        // removes the blank before the comparison.
        if (x.startsWith(QLatin1String("FIC")) && x.mid(65, 10).trimmed() == cifNif)
            x.replace(591, 5, QString::number(codigo).rightJustified(5, QLatin1Char('0')));
        r << x;
    }
    return r;
}

// The patch works on one block from a given offset, yet the file must end up as if it had been
// copied whole, with the code in its place and the text in upper case.
TEST_F(RemesaFichaTest, PatchingEachBlockInPlaceEqualsTheWholeFileCopy)
{
    // The second applicant's sheet with its other-data line, lower-case text in both.
    const QString otro = QStringLiteral("87654321X");
    const FichaEnCurso segunda = nuevaFicha(QStringLiteral("alegación"), otro);
    IncidenciaMarcada m = marcada(5);
    // The mark must carry the second applicant's CIF/NIF, so that the line is saved on his sheet.
    m.cifNif = otro;
    FichaEnCurso f = segunda;
    ASSERT_NO_FATAL_FAILURE(guardaLinea(f, m, RejillaFicha::Otros, 5));
    // Without WHERE, this puts lower-case text with an accent on the sheets of both applicants.
    t.exec(QStringLiteral("UPDATE D00FIO SET FFIOOBSER = 'obs en minúsculas'"));

    ASSERT_TRUE(escribe());
    const long primero = codigo();
    ASSERT_GE(primero, 0);
    // The expected lines are worked out before the patch changes the file.
    QStringList esperado = copiaCompleta(lineas(), kCif, primero);
    ASSERT_TRUE(GuardaDCIncidencias(prompter, ruta(), primero, kCif, 0));
    EXPECT_EQ(lineas(), esperado);

    Error e;
    ASSERT_TRUE(datos.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {otro}, e));
    // The size before the export is the byte offset where the second block will begin. Taken after
    // it, the offset would point past the block.
    const qint64 inicio = QFileInfo(ruta()).size();
    ASSERT_TRUE(ExportarIncidencias(datos, prompter, otro, segunda.numero, ruta()));
    const long segundo = CalculaDCIncidencias(otro, dir.path(), QStringLiteral("FICHAS.TXT"), inicio);
    ASSERT_GE(segundo, 0);
    // A search from the start of the file must find the same block and give the same code.
    EXPECT_EQ(CalculaDCIncidencias(otro, dir.path(), QStringLiteral("FICHAS.TXT")), segundo);
    esperado = copiaCompleta(lineas(), otro, segundo);
    ASSERT_TRUE(GuardaDCIncidencias(prompter, ruta(), segundo, otro, inicio));
    EXPECT_EQ(lineas(), esperado);
    // Five lines of the first block plus the marker, FIC and OIN lines of the second. Index 7 is
    // that OIN line, now in upper case.
    EXPECT_EQ(lineas().size(), 8);
    EXPECT_TRUE(lineas()[7].contains(QStringLiteral("OBS EN MINÚSCULAS")));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// ---- The close of a final print

class CierreFichaTest : public RemesaFichaTest {
protected:
    // The base SetUp comes first because it creates the tables' contents; the row added here names
    // the entity that the applicant's code refers to.
    void SetUp() override
    {
        RemesaFichaTest::SetUp();
        t.exec(QStringLiteral("INSERT INTO M00ENT (FENTCODIGO, FENTNOMBRE) VALUES ('103010001', 'OFICINA')"));
    }
    ResultadoCierreFicha cierra(QString& dc)
    {
        return CierraFicha(datos, prompter, kCif, numero, QStringLiteral("PEREZ GIL ANA"), datos_.path(), dc);
    }
    // Takes an SQL expression, so several columns can be joined with "||" and compared as one
    // text. One Null makes the whole result Null, hence the ifnull in some calls. Within this
    // class the name hides the inherited member ficha.
    QString ficha(const char* columnas)
    {
        return t.scalar(QStringLiteral("SELECT %1 FROM D00FIC").arg(QLatin1String(columnas))).toString();
    }
    // A directory that does not exist also gives an empty list, so this alone does not prove that
    // the close made use of it.
    bool sinTemporales() const { return QDir(CarpetaImpresionFicha(datos_.path())).entryList(QDir::Files).isEmpty(); }
    QTemporaryDir datos_;
};

TEST_F(CierreFichaTest, AClosedSheetIsStampedWithTheCodeOfItsBlock)
{
    // A file of the same name left from before is replaced.
    ASSERT_TRUE(QDir().mkpath(CarpetaImpresionFicha(datos_.path())));
    QFile viejo(QDir(CarpetaImpresionFicha(datos_.path())).filePath(QStringLiteral("FIC10301000199990%1.TXT").arg(9)));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("*12345678Z\r\nBASURA\r\n");
    viejo.close();
    ASSERT_TRUE(escribe());
    // Worked out from a separate export made before the close. It stays valid although the close
    // changes the version number, whose columns the code does not cover.
    const QString esperado = QString::number(codigo()).rightJustified(5, QLatin1Char('0'));
    QString dc;
    ASSERT_EQ(cierra(dc), ResultadoCierreFicha::Cerrada);
    EXPECT_EQ(dc, esperado);
    // The state goes from 0 to 2, the code takes its five digits, the old version number 1450
    // gives way to the program's, and the print date is today.
    EXPECT_EQ(ficha("FFICESTADO || '|' || FFICDC || '|' || FFICFECVER || '|' || FFICNUMVER || '|' || FFICFECIMP"),
              QStringLiteral("2|%1|010213|%2|%3")
                  .arg(esperado)
                  .arg(Funciones::iVersionPrograma())
                  .arg(datos.hoy().toString(Qt::ISODate)));
    EXPECT_TRUE(QDir(CarpetaImpresionFicha(datos_.path())).exists());
    EXPECT_TRUE(sinTemporales());
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// A remitted sheet keeps its state and version. Sent with the code its block gives, it takes only the print date;
// sent with another, it takes the code its block gives, and the clerk is told that the agency holds the other.
TEST_F(CierreFichaTest, ARemittedSheetTakesTheCodeOfItsBlockAndKeepsItsStateAndVersion)
{
    ASSERT_TRUE(escribe());
    const QString suyo = QString::number(codigo()).rightJustified(5, QLatin1Char('0'));
    const struct {
        int estado;
        QString enviado;
        QStringList dicho;
    } casos[] = {
        {3, suyo, {}},
        {4,
         QStringLiteral("00042"),
         {QStringLiteral("La ficha %1 de PEREZ GIL ANA (12345678Z) ya está remesada con el dígito de control 00042, "
                         "que es el que tiene el organismo pagador.\r\nSus impresos llevan ahora el %2: debe "
                         "remesarla de nuevo.")
              .arg(numero)
              .arg(suyo)}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        // Each case starts with an old version and no print date, so the date found afterwards was
        // set by this close.
        t.exec(
            QStringLiteral("UPDATE D00FIC SET FFICESTADO = ?, FFICDC = ?, FFICNUMVER = '1000', FFICFECVER = '010113', "
                           "FFICFECIMP = NULL"),
            {c.estado, c.enviado});
        prompter.log.clear();
        QString dc;
        ASSERT_EQ(cierra(dc), ResultadoCierreFicha::Cerrada);
        EXPECT_EQ(dc, suyo);
        EXPECT_EQ(ficha("FFICESTADO || '|' || FFICDC || '|' || FFICFECVER || '|' || FFICNUMVER || '|' || FFICFECIMP"),
                  QStringLiteral("%1|%2|010113|1000|%3").arg(c.estado).arg(suyo, datos.hoy().toString(Qt::ISODate)));
        // With its own code the sheet is closed without a word; with 00042 the message names the
        // code sent and the one now printed.
        EXPECT_EQ(prompter.texts(), c.dicho);
        EXPECT_TRUE(sinTemporales());
    }
}

TEST_F(CierreFichaTest, ARefusedSheetStoresNothing)
{
    // The modification date is part of the comparison, so a write that left the other values as
    // they were could be noticed too.
    const QString antes =
        ficha("FFICESTADO || '|' || ifnull(FFICDC, '') || '|' || ifnull(FFICFECIMP, '') || '|' || Fecha_Modificacion");
    // No line at all: the check's message.
    for (const char* tabla : {"D00FIP", "D00FIA", "D00FIG", "D00FIO"})
        t.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
    QString dc;
    EXPECT_EQ(cierra(dc), ResultadoCierreFicha::Rehusada);
    ASSERT_EQ(prompter.log.size(), 1);
    // The close shows the message of the check followed by its own sentence, in a single warning.
    EXPECT_EQ(prompter.log[0].text,
              QStringLiteral("Ficha sin usos, ni ganadería ni otras incidencias\r\n\r\nLa ficha no se imprimirá"));
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    EXPECT_EQ(
        ficha("FFICESTADO || '|' || ifnull(FFICDC, '') || '|' || ifnull(FFICFECIMP, '') || '|' || Fecha_Modificacion"),
        antes);
    EXPECT_TRUE(sinTemporales());
}

TEST_F(CierreFichaTest, ACodeThatCannotBeComputedStoresNothing)
{
    // A CIF/NIF with a character the code refuses.
    for (const char* c : {"D00SOL.FSOLCIFNIF", "D00FIC.FFICCIFNIF", "D00FIA.FFIACIFNIF", "D00FIP.FFIPCIFNIF",
                          "D00FIG.FFIGCIFNIF", "D00FIO.FFIOCIFNIF", "D00INC.fIncCifNif"}) {
        // The CIF/NIF is changed in the applicant, the sheet, its lines and the incidences alike.
        // Otherwise the sheet would be refused for lacking lines and the code would not be
        // reached.
        const QStringList tc = QString::fromLatin1(c).split(QLatin1Char('.'));
        t.exec(QStringLiteral("UPDATE %1 SET %2 = '1234567-Z' WHERE %2 = '12345678Z'").arg(tc[0], tc[1]));
    }
    QString dc;
    EXPECT_EQ(CierraFicha(datos, prompter, QStringLiteral("1234567-Z"), numero, QStringLiteral("X"), datos_.path(), dc),
              ResultadoCierreFicha::Rehusada);
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text,
              QStringLiteral("Error al calcular el dígito de control\r\n\r\nLa ficha no se imprimirá"));
    // State 0 and no code: the sheet is as it was before the attempt.
    EXPECT_EQ(ficha("FFICESTADO || '|' || ifnull(FFICDC, '')"), QStringLiteral("0|"));
    EXPECT_TRUE(sinTemporales());
}

}  // namespace
