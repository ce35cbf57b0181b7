/*
 * Exercises the two ways a declaration is saved: GuardarParcela, for a whole parcel with its
 * enclosures, and GuardarLinea, for one edited line. A test seeds rows, builds the window's state
 * with a helper, runs a save, and then compares the messages, the returned focus and the stored
 * rows. The prompter and VentanasFalsas play the user, so an answer has to be scripted before the
 * save that asks for it. Loops inside a test keep the same database between cases, which is why
 * some delete rows first and others depend on the order of their cases.
 */
#include <gtest/gtest.h>

#include <functional>

#include "applications/guardar_solicitud.h"
#include "declaration/guardar_declaracion.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db_snapshot.h"
#include "shell/text/value_readers.h"
#include "shell/text/funciones_numeros.h"

using namespace Declaracion;

namespace {

const QString kCifGuardar = QStringLiteral("22222222J");
// Passed to the saves as today's date. It differs from the 2013-01-01 that solicitud() stores, so
// a changed FDE2FECMOD proves that the save stamped the declaration.
const QDate kHoyGuardar(2013, 4, 15);
const QString kCerradaGuardar = QStringLiteral("La declaración está cerrada");
// Error 115 has more than one text. This one refuses a parcel whose lines do not add up, while
// CatalogueHoldsTheFreeAreaRefusal reads another text under the same number.
const QString kError115Guardar = QStringLiteral(
    "Error 115: La superficie de la parcela agrícola no coincide con la suma de las superficies de sus recintos.");
const QString kNoModificacionGuardar =
    QStringLiteral("Los cambios realizados no se consideran una modificación de la solicitud única");

// The dialogs a save opens, scripted.
struct VentanasFalsas : VentanasGuardar {
    // What NuevaParcela hands back. A test sets it before the save, and {0, 0} plays a user who
    // picked no parcel.
    ParcelaOriginal elegida;
    // Counts the calls, so a test can prove that the window stayed shut for answers that do not
    // need it.
    int nuevas = 0;
    // Window names in the order they were opened, which lets one comparison check both which
    // windows appeared and when.
    QStringList abiertas;
    ParcelaOriginal NuevaParcela(const QString&, int) override
    {
        ++nuevas;
        return elegida;
    }
    void Tabaco(const QString&, int) override { abiertas << QStringLiteral("frmTabaco"); }
    void OPCascara(const QString&, int) override { abiertas << QStringLiteral("frmOPCascara"); }
};

class GuardarDeclaracion : public ::testing::Test, public AdoFixture {
protected:
    VentanasFalsas ventanas;
    // Shared by parcela() and linea(), so their rows never repeat an Id. Starting at 500 keeps
    // them away from low numbers such as the 1 used in solicitud().
    int id_ = 500;

    void SetUp() override
    {
        // The call returns an error object that is true on failure. A fatal assertion here keeps
        // the test body from running on a half-built database.
        ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001")));
        // The crops the cases use, whatever the reference seed says of them.
        t.exec(QStringLiteral("DELETE FROM M00PRD WHERE FPRDCODIGO IN ('001', '101', '104')"));
        t.exec(QStringLiteral("DELETE FROM M00VAR WHERE FVARCODPRD IN ('001', '101', '104')"));
        t.exec(QStringLiteral("INSERT INTO M00PRD (FPRDCODIGO, FPRDNOMBRE, FPRDIMPRES, FPRDCEREAL, FPRDOLEAGI) VALUES "
                              "('001', 'TRIGO', 1, 1, 0), ('101', 'OLIVAR', 1, 0, 0), ('104', 'ALMENDRO', 3, 0, 0)"));
        // Crops 101 and 104 get a single variety, '...', while 001 gets two. The tests lean on
        // this: a 101 parcel saved without a variety is stored with '...', but a 001 parcel
        // without one is refused.
        t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO) VALUES (9001, '001', '001'), "
                              "(9002, '001', '002'), (9003, '101', '...'), (9004, '104', '...')"));
        // State 1 and no modification is the starting point; tests that need a modification or a
        // closed application update these rows afterwards.
        solicitud(1, 0);
    }

    void solicitud(int estado, int modificacion)
    {
        // FDE1ENTTAB=1 and FDE1CIFOPC='X' count as tobacco and nut-producer data already present,
        // so the saves do not open those windows. DosSaveOpensTheMissingSchemeWindows blanks both
        // to get them opened.
        t.exec(QStringLiteral("INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL, FDE1MODIFI, FDE1ENTTAB, FDE1CIFOPC) "
                              "VALUES (1, ?, 1, ?, 1, 'X')"),
               {kCifGuardar, modificacion});
        t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC, FDE2FECMOD) VALUES "
                              "(1, ?, 1, ?, '2013-01-01')"),
               {kCifGuardar, estado});
        t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (1, ?, 1)"), {kCifGuardar});
    }
    void modificacion() { t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MODIFI=1")); }

    void parcela(int impreso, int numero, const QString& cultivo, double sup, int modifi = 0, int altmod = 0,
                 int impori = 0, int paori = 0)
    {
        // The values sit in a braced list, which C++ evaluates from left to right, so ++id_ runs
        // before the later id_ and both Id and FPAGNUMORD receive the same new number. Moving the
        // increment would break that.
        t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, "
                              "FPAGCODPRD, FPAGSUPPA, FPAGMODIFI, FPAGALTMOD, FPAGIMPORI, FPAGPAORI) VALUES "
                              "(?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {++id_, kCifGuardar, impreso, numero, id_, cultivo, sup, modifi, altmod, impori, paori});
    }
    void linea(int impreso, int numero, int pac, int recinto, double sup)
    {
        // Province, municipality, polygon and parcel are fixed to the same place that recinto(),
        // editor() and enLista() use, so the enclosure number alone decides whether two lines lie
        // on the same land.
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                              "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM) VALUES "
                              "(?, ?, 1, ?, ?, ?, '03', '001', 1, 1, ?, ?)"),
               {++id_, kCifGuardar, impreso, numero, pac, recinto, sup});
    }

    static RecintoLista recinto(int numero, double catastral, QVariant usada, const QString& uso = QStringLiteral("TA"))
    {
        RecintoLista r;
        r.provincia = QStringLiteral("03");
        r.municipio = QStringLiteral("001");
        r.poligono = 1;
        r.parcela = 1;
        r.recinto = numero;
        r.superficieCatastral = catastral;
        r.superficieUsada = usada;
        // Free area follows from the other two: a 3 ha enclosure with 1.2 ha used has 1.8 ha free.
        // A test that changes superficieUsada later must adjust this as well.
        r.superficieLibre = catastral - Values::asNumber(usada);
        r.codUso = uso;
        r.cap = 100;
        r.autoev = 100;
        return r;
    }
    // A new olive parcel of form 1 on dry land.
    static DeclaracionVentana ventana(int numero, double superficie, QList<RecintoLista> recintos)
    {
        DeclaracionVentana d;
        d.cifNif = kCifGuardar;
        d.solicitud = 1;
        // The window starts as a new parcel. Tests that edit a stored one must set this to false
        // before saving.
        d.insertando = true;
        d.parcela.impreso = 1;
        d.parcela.numero = numero;
        d.parcela.impresoOriginal = 1;
        // The parcel stands for itself by default: its original form and number are its own.
        d.parcela.parcelaOriginal = numero;
        d.parcela.codPrd = QStringLiteral("101");
        d.parcela.secReg = QStringLiteral("S");
        d.parcela.linAyu = QStringLiteral("R");
        d.parcela.tipCam = QStringLiteral("C");
        d.parcela.superficie = superficie;
        d.recintos = std::move(recintos);
        return d;
    }

    // The line editor on enclosure `rec` of parcel `numero`, form 1, crop 101.
    static LineaEditor editor(int numero, int rec, double supSem)
    {
        LineaEditor e;
        e.impreso = 1;
        e.numero = numero;
        // These areas leave 3 ha on the parcel and 2 ha on the enclosure, so the 1.5 ha several
        // tests sow fits both. Lowering libreCat or supParcela to 1 is enough to provoke the
        // matching refusal.
        e.supParcela = 3;
        e.libreParcela = 3;
        e.codPrd = QStringLiteral("101");
        e.linAyu = QStringLiteral("R");
        e.provincia = QStringLiteral("03");
        e.municipio = QStringLiteral("001");
        e.poligono = 1;
        e.parcela = 1;
        e.recinto = rec;
        e.codUso = QStringLiteral("TA");
        e.supCat = 2;
        e.libreCat = 2;
        e.supSem = supSem;
        e.secReg = 1;
        e.secRegTexto = QStringLiteral("Secano");
        e.tipCam = QStringLiteral("C");
        e.pcaCap = 100;
        e.pcaAutoev = 100;
        return e;
    }
    static LineaLista enLista(int numero, int pac, int rec, double sup)
    {
        LineaLista l;
        l.impreso = 1;
        l.numero = numero;
        l.linea = pac;
        // Province and municipality joined in one code, matching the separate '03' and '001' of
        // the editor. Both must change together, or the list and the editor would describe
        // different land.
        l.codMun = QStringLiteral("03001");
        l.poligono = 1;
        l.parcela = 1;
        l.recinto = rec;
        l.supSem = sup;
        l.cap = 100;
        l.autoev = 100;
        return l;
    }
    DeclaracionDOS dos(const LineaEditor& e)
    {
        DeclaracionDOS d;
        d.cifNif = kCifGuardar;
        d.solicitud = 1;
        d.editor = e;
        // A new line by default. To edit an existing one, a test clears this flag, fills lineas
        // and points filaActual at the row, counted from zero.
        d.lineaNueva = true;
        return d;
    }

    QString todo()
    {
        // Taken before and after a save, this text shows whether anything was written. It covers
        // parcels, lines, the D00PCA enclosures, the declaration state and D00CRQ, so a refused
        // save that merely stamped the date would also be noticed.
        QStringList out;
        for (const char* sql : {"SELECT * FROM D00PAG ORDER BY Id", "SELECT * FROM D00PAC ORDER BY Id",
                                "SELECT * FROM D00PCA ORDER BY Id", "SELECT * FROM D00DE2", "SELECT * FROM D00CRQ"})
            out << DbSnapshot::rows(t.db(), QString::fromLatin1(sql));
        return out.join(QLatin1Char('\n'));
    }
    QString lineas()
    {
        // Areas are formatted to two decimals inside SQL, so the comparison is on text such as
        // t:1.20 and cannot fail on binary rounding. Cells are parted by | and carry a type
        // prefix; rows are parted by a semicolon.
        return DbSnapshot::rows(t.db(), QStringLiteral("SELECT FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACRECINT, "
                                                       "printf('%.2f', FPACSUPSEM) FROM D00PAC ORDER BY FPACNUMIMP, "
                                                       "FPACNUMPA, FPACNUMPAC"))
            .join(QLatin1Char(';'));
    }
    // State and modification date as one text, such as '1 2013-01-01' before a save and '0
    // 2013-04-15' after a successful one.
    QVariant estado() { return t.scalar(QStringLiteral("SELECT FDE2ESTPAC || ' ' || FDE2FECMOD FROM D00DE2")); }
};

// A 2.00 ha parcel on 1.20 ha of one enclosure and the given area of another.
TEST_F(GuardarDeclaracion, TheLinesMustAddUpToTheParcelsArea)
{
    struct Caso {
        double segunda;
        bool guardada;
    };
    // 1.20 + 0.79 = 1.99 misses the 2.00 ha by one hundredth and is refused; 1.20 + 0.80 = 2.00 is
    // saved. The refusal has to come first, because the rows deleted below do not include the
    // state, which a successful save turns to 0.
    for (const Caso c : {Caso{0.79, false}, Caso{0.80, true}}) {
        SCOPED_TRACE(c.segunda);
        t.exec(QStringLiteral("DELETE FROM D00PAG"));
        t.exec(QStringLiteral("DELETE FROM D00PAC"));
        prompter.log.clear();
        DeclaracionVentana d =
            ventana(1, 2.0, {recinto(1, 3, 1.2), recinto(2, 3, QVariant()), recinto(3, 3, c.segunda)});
        const ResultadoGuardar r = GuardarParcela(datos, prompter, ventanas, d, kHoyGuardar);
        EXPECT_EQ(r.guardado, c.guardada);
        if (!c.guardada) {
            EXPECT_EQ(prompter.texts(), QStringList{kError115Guardar});
            EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00PAG")), 0);
            EXPECT_EQ(estado(), QStringLiteral("1 2013-01-01"));
            continue;
        }
        EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lineas(), QStringLiteral("i:1|i:1|i:1|i:1|t:1.20;i:1|i:1|i:2|i:3|t:0.80"));
        EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FPAGSUPPA, FPAGCODVAR, FPAGNUMORD, FPAGALTMOD, "
                                                          "FPAGIMPORI FROM D00PAG"))
                      .join(QLatin1Char(';')),
                  QStringLiteral("r:2|t:...|i:1|i:0|i:0"));
        EXPECT_EQ(estado(), QStringLiteral("0 2013-04-15"));
        EXPECT_EQ(d.parcela.parcelaOriginal, 1);
        // The save also updates the window: the parcel is no longer new and the present free area
        // becomes the original one, so a second save starts from what is now stored.
        EXPECT_FALSE(d.insertando);
        EXPECT_EQ(d.recintos.at(2).libreOriginal, d.recintos.at(2).superficieLibre);
    }
}

// An olive-and-citrus enclosure of 1.00 ha that parcel 1 of the same form already uses for 0.60 ha.
TEST_F(GuardarDeclaracion, OliveAndCitrusEnclosureHoldsItsAreaOncePerForm)
{
    parcela(1, 1, QStringLiteral("101"), 0.6);
    linea(1, 1, 1, 7, 0.6);
    parcela(3, 1, QStringLiteral("104"), 0.9);  // another form does not count
    linea(3, 1, 1, 7, 0.9);
    // 0.60 + 0.41 = 1.01 ha exceeds the 1.00 ha of enclosure 7. Enclosure 6 is unused and stands
    // first so that the position reported for the fault is 1 and cannot be mistaken for a default
    // 0.
    DeclaracionVentana mucho =
        ventana(2, 0.41, {recinto(6, 1.0, QVariant()), recinto(7, 1.0, 0.41, QStringLiteral("OC"))});
    const ResultadoGuardar r = GuardarParcela(datos, prompter, ventanas, mucho, kHoyGuardar);
    EXPECT_FALSE(r.guardado);
    // The result names both the cell and the row to return to; the row is the zero-based position
    // in recintos, not the enclosure number 7.
    EXPECT_EQ(r.foco + QLatin1Char(' ') + QString::number(r.recinto), QStringLiteral("S. Sem 1"));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("La superficie usada en el recinto de Olivar-Cítrico (OC) 03-001-1-1-7 para "
                                         "un mismo impreso ha superado el total de la superficie catastral del "
                                         "recinto.")});
    // 0.60 + 0.40 = 1.00 ha fills the enclosure exactly, which is allowed. The 0.90 ha on form 3
    // would make this fail if forms were added together.
    DeclaracionVentana justo = ventana(2, 0.40, {recinto(7, 1.0, 0.40, QStringLiteral("OC"))});
    EXPECT_TRUE(GuardarParcela(datos, prompter, ventanas, justo, kHoyGuardar).guardado);
    EXPECT_EQ(lineas(), QStringLiteral("i:1|i:1|i:1|i:7|t:0.60;i:1|i:2|i:1|i:7|t:0.40;i:3|i:1|i:1|i:7|t:0.90"));
}

// Group A reports every fault at once; the later groups do not run.
TEST_F(GuardarDeclaracion, FirstChecksAllSpeakBeforeTheSaveIsRefused)
{
    // Several faults at once: area 0, no enclosures, a cereal crop without variety or seed type,
    // no dry or irrigated mark, and aid line G without its pruning residue choice.
    DeclaracionVentana d = ventana(1, 0, {});
    d.parcela.codPrd = QStringLiteral("001");
    d.parcela.secReg.clear();
    d.parcela.linAyu = QStringLiteral("G");
    const ResultadoGuardar r = GuardarParcela(datos, prompter, ventanas, d, kHoyGuardar);
    EXPECT_FALSE(r.guardado);
    EXPECT_EQ(r.foco, QStringLiteral("Código Variedad"));  // the first message's cell
    // The order of the texts is part of the check, because the focus goes to the cell of the first
    // one.
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Debe indicar un código de variedad."),
                           QStringLiteral("Debe indicar si el cultivo es de secano o regadío"),
                           QStringLiteral("El cultivo es cereal u oleaginosa y no ha indicado el tipo de semilla."),
                           QStringLiteral("Debe indicar la gestión de residuos PODA."),
                           QStringLiteral("La superficie agrícola debe ser positiva"),
                           QStringLiteral("No ha grabado ninguna parcela catastral. Para hacer la solicitud de "
                                          "superficies necesitará al menos una.")}));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00PAG")), 0);
}

// In a modification a changed parcel must stand for one of the last final print; it then moves to the 1501 range.
TEST_F(GuardarDeclaracion, ChangedParcelOfAModificationNeedsItsHistory)
{
    modificacion();
    // The two passes differ in the D00HPA and D00HPC rows alone, so the outcome depends on that
    // history and on nothing in the window.
    for (const bool historial : {false, true}) {
        SCOPED_TRACE(historial);
        t.exec(QStringLiteral("DELETE FROM D00PAG"));
        t.exec(QStringLiteral("DELETE FROM D00PAC"));
        prompter.log.clear();
        // Parcel 2 of form 1, with itself as original (the last two arguments). The history rows
        // below carry the same form and number, which is how the parcel is matched.
        parcela(1, 2, QStringLiteral("101"), 1.0, 0, 0, 1, 2);
        linea(1, 2, 1, 1, 1.0);
        if (historial) {
            t.exec(QStringLiteral("INSERT INTO D00HPA (Id, FHPACIFNIF, FHPACODSOL, FHPANUMIMP, FHPANUMPA) VALUES "
                                  "(1, ?, 1, 1, 2)"),
                   {kCifGuardar});
            t.exec(QStringLiteral("INSERT INTO D00HPC (Id, FHPCCIFNIF, FHPCCODSOL, FHPCNUMIMP, FHPCNUMPA, FHPCNUMPAC) "
                                  "VALUES (1, ?, 1, 1, 2, 1)"),
                   {kCifGuardar});
        }
        // Read after the seeding, so the comparison shows that a refusal left the old parcel, its
        // lines and the state untouched.
        const QString antes = todo();
        DeclaracionVentana d = ventana(2, 1.0, {recinto(1, 2, 1.0)});
        d.insertando = false;
        EXPECT_EQ(GuardarParcela(datos, prompter, ventanas, d, kHoyGuardar).guardado, historial);
        if (!historial) {
            EXPECT_EQ(prompter.texts(), QStringList{kNoModificacionGuardar});
            EXPECT_EQ(todo(), antes);
            continue;
        }
        // The parcel has moved from 2 to 1501 and is marked as modified, yet it still points at
        // form 1, parcel 2. Losing that pair would cut the link to its history.
        EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FPAGNUMPA, FPAGMODIFI, FPAGIMPORI, FPAGPAORI FROM "
                                                          "D00PAG"))
                      .join(QLatin1Char(';')),
                  QStringLiteral("i:1501|i:1|i:1|i:2"));
        EXPECT_EQ(lineas(), QStringLiteral("i:1|i:1501|i:1|i:1|t:1.00"));
        EXPECT_EQ(d.parcela.numero, 1501);
    }
}

// A parcel added in a modification: Yes makes it new, No asks which one it stands for, Cancel refuses.
TEST_F(GuardarDeclaracion, ParcelAddedInAModificationIsNumberedFrom1501)
{
    modificacion();
    parcela(1, 1, QStringLiteral("101"), 0.5);
    struct Caso {
        Answer respuesta;
        ParcelaOriginal elegida;
        const char* esperado;  // original form and number, or nothing saved
    };
    // The order matters, since saved parcels stay in the table: the refusals use up no number, Yes
    // takes 1501 with original 0/0, and the last No takes 1502 with original 1/1. No with {0, 0}
    // is refused just like Cancel.
    for (const Caso c : {Caso{Answer::Cancel, {}, nullptr}, Caso{Answer::No, {0, 0}, nullptr},
                         Caso{Answer::Yes, {}, "i:1501|i:0|i:0|i:1"}, Caso{Answer::No, {1, 1}, "i:1502|i:1|i:1|i:1"}}) {
        SCOPED_TRACE(c.esperado ? c.esperado : "refused");
        prompter.answers = {c.respuesta};
        ventanas.elegida = c.elegida;
        const QString antes = todo();
        // The editor proposes number 7, but the save replaces it with one from the 1501 range.
        DeclaracionDOS d = dos(editor(7, 1, 0.5));
        d.editor.supParcela = 0.5;
        EXPECT_EQ(GuardarLinea(datos, prompter, ventanas, d, kHoyGuardar).guardado, c.esperado != nullptr);
        if (!c.esperado) {
            EXPECT_EQ(todo(), antes);
            continue;
        }
        // The newest row is the one just saved. Its last column, FPAGALTMOD, is 1 for both ways of
        // adding a parcel.
        EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FPAGNUMPA, FPAGIMPORI, FPAGPAORI, FPAGALTMOD FROM "
                                                          "D00PAG ORDER BY Id DESC LIMIT 1"))
                      .join(QLatin1Char(';')),
                  QString::fromLatin1(c.esperado));
        // mid(2, 4) skips the 'i:' prefix and takes the four digits, so 'i:1501|...' gives 1501.
        // The window's own list must carry the new number too.
        EXPECT_EQ(d.lineas.last().numero, QString::fromLatin1(c.esperado).mid(2, 4).toInt());
    }
    // Two of the four answers were No, and the choice of an original is asked for those alone.
    EXPECT_EQ(ventanas.nuevas, 2);
}

// Editing the second line of a three-line parcel rewrites all three numbered 1 to 3 and records the enclosure.
TEST_F(GuardarDeclaracion, DosSaveRewritesTheParcelsLines)
{
    parcela(1, 4, QStringLiteral("101"), 3.0);
    linea(1, 4, 1, 1, 1.0);
    linea(1, 4, 2, 2, 1.0);
    linea(1, 4, 5, 3, 0.5);
    DeclaracionDOS d = dos(editor(4, 2, 1.5));
    d.lineaNueva = false;
    d.lineas = {enLista(4, 1, 1, 1.0), enLista(4, 2, 2, 1.0), enLista(4, 5, 3, 0.5)};
    // Row 1 counted from zero is the second line, the one on enclosure 2 that the editor raises
    // from 1.0 to 1.5 ha. The three lines then make 1.0 + 1.5 + 0.5 = 3.0 ha, the parcel's area.
    d.filaActual = 1;
    d.editor.pcaCap = 50;
    ASSERT_TRUE(GuardarLinea(datos, prompter, ventanas, d, kHoyGuardar).guardado)
        << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lineas(), QStringLiteral("i:1|i:4|i:1|i:1|t:1.00;i:1|i:4|i:2|i:2|t:1.50;i:1|i:4|i:3|i:3|t:0.50"));
    EXPECT_EQ(d.lineas.at(2).linea, 3);
    // Requested area is the sown area reduced by the pasture coefficient: 1.5 ha at 50 % gives
    // 0.75 ha.
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FPACSUPSOL FROM D00PAC WHERE FPACNUMPAC=2")),
              QStringList{QStringLiteral("r:0.75")});
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FPCARECINT, FPCASUPCAT, FPCACAP, FPCACODSOL, "
                                                      "FPCANUMORD FROM D00PCA")),
              QStringList{QStringLiteral("i:2|r:2|i:50|i:1|i:1")});
    // parcela() stored the original pair as 0/0. Outside a modification the save fills it with the
    // parcel's own form and number, 1/4, and leaves FPAGMODIFI at 0.
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FPAGIMPORI, FPAGPAORI, FPAGMODIFI FROM D00PAG")),
              QStringList{QStringLiteral("i:1|i:4|i:0")});
    EXPECT_EQ(estado(), QStringLiteral("0 2013-04-15"));
}

// Takes a valid editor, spoils it in one way per case and expects exactly one message with the
// control that must regain the focus. Unlike the first checks of GuardarParcela, which collect
// their messages, GuardarLinea stops at the first. The editor is rebuilt for each case, so no
// fault carries over to the next.
TEST_F(GuardarDeclaracion, DosChecksStopAtTheFirstFault)
{
    struct Caso {
        const char* nombre;
        std::function<void(LineaEditor&)> cambia;
        QString mensaje;
        QString foco;
    };
    const QList<Caso> casos = {
        {"sin superficie", [](LineaEditor& e) { e.supSem = 0; },
         QStringLiteral("El campo Superficie sembrada es obligatorio. Debe rellenarlo"),
         QStringLiteral("txtParSupSem")},
        {"recinto", [](LineaEditor& e) { e.libreCat = 1; }, QStringLiteral("Superficie insuficiente"),
         QStringLiteral("txtParSupSem")},
        {"parcela", [](LineaEditor& e) { e.supParcela = 1; }, QStringLiteral("Superficie agrícola insuficiente"),
         QStringLiteral("txtParSupSem")},
        {"S7",
         [](LineaEditor& e) {
             e.medida2 = QStringLiteral("S7");
             e.implantacion = 0;
         },
         QStringLiteral("Debe especificar el tramo de anchura a efectos de SM7."), QStringLiteral("cboAnchura")},
        {"CAP", [](LineaEditor& e) { e.pcaCap = 101; },
         QStringLiteral("El coeficiente de admisibilidad de pastos (CAP) debe estar entre 0 y 100."),
         QStringLiteral("txtPCACAP")},
        {"cascara",
         [](LineaEditor& e) {
             // Ten trees of one species do not help: a single one of another, nog, makes crop 104
             // inconsistent with the trees.
             e.impreso = 3;
             e.codPrd = QStringLiteral("104");
             e.linAyu = QStringLiteral("U");
             e.arboles.alm = 10;
             e.arboles.nog = 1;
         },
         QStringLiteral("El código de cultivo del frutal de cáscara no es coherente con el número de árboles de las "
                        "especie declarada."),
         QStringLiteral("txtParCodPrd")},
        {"medidas",
         [](LineaEditor& e) {
             e.medAmb = true;
             e.medida1.clear();
         },
         QStringLiteral("Debe rellenar el campo Medida1 o el campo Ayuda del R(CE)2078"), QStringLiteral("txtParMed1")},
        {"poda", [](LineaEditor& e) { e.linAyu = QStringLiteral("G"); },
         QStringLiteral("Debe indicar la gestión de residuos PODA."), QStringLiteral("cboPODA")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prompter.log.clear();
        DeclaracionDOS d = dos(editor(1, 1, 1.5));
        // The message names the field through its label. Of 'Superficie sembrada:|ayuda' the part
        // before the colon is shown, and the rest must not reach the user.
        d.editor.etiquetas.insert(QStringLiteral("txtParSupSem"), QStringLiteral("Superficie sembrada:|ayuda"));
        c.cambia(d.editor);
        const ResultadoGuardar r = GuardarLinea(datos, prompter, ventanas, d, kHoyGuardar);
        EXPECT_FALSE(r.guardado);
        EXPECT_EQ(prompter.texts(), QStringList{c.mensaje});
        EXPECT_EQ(r.foco, c.foco);
    }
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00PAG")), 0);
}

// The editor's free areas: the line being edited does not count against itself; "OC" carries its area twice.
TEST_F(GuardarDeclaracion, FreeAreasFromTheWindowsLines)
{
    // Two lines of parcel 4 on enclosures 1 and 2, and one of parcel 5 on enclosure 1, so that
    // enclosure use and parcel use add up differently.
    const QList<LineaLista> l = {enLista(4, 1, 1, 1.0), enLista(4, 2, 2, 1.0), enLista(5, 1, 1, 0.3)};
    LineaEditor e = editor(4, 1, 0);
    struct Caso {
        int fila;
        const char* uso;
        double recinto;
        double parcela;
    };
    for (const Caso c : {Caso{0, "TA", 1.7, 2.0}, Caso{-1, "TA", 0.7, 1.0}, Caso{-1, "OC", 2.7, 1.0}}) {
        SCOPED_TRACE(c.fila);
        e.codUso = QString::fromLatin1(c.uso);
        EXPECT_DOUBLE_EQ(LibreRecintoLineas(l, c.fila, e), c.recinto);
        EXPECT_DOUBLE_EQ(LibreParcelaLineas(l, c.fila, e), c.parcela);
    }
}

// Nut trees: with aid line U a parcel on an enclosure without trees of its species is saved after a notice; with H
// it is refused.
TEST_F(GuardarDeclaracion, NutParcelWithoutTreesOfItsSpecies)
{
    for (const char* lineasAyuda : {"U", "H"}) {
        SCOPED_TRACE(lineasAyuda);
        prompter.log.clear();
        RecintoLista r = recinto(1, 1, 1.0);
        r.arboles.pis = 0;
        DeclaracionVentana d = ventana(1, 1.0, {r});
        d.parcela.codPrd = QStringLiteral("104");
        d.parcela.linAyu = QString::fromLatin1(lineasAyuda);
        const bool u = d.parcela.linAyu == QLatin1String("U");
        EXPECT_EQ(GuardarParcela(datos, prompter, ventanas, d, kHoyGuardar).guardado, u);
        EXPECT_EQ(prompter.texts(),
                  QStringList{u ? QStringLiteral("Ha declarado una parcela de Almendros con número de árboles igual a "
                                                 "cero.")
                                : QStringLiteral("Ha declarado una parcela de Almendros con número de árboles igual a "
                                                 "cero, y con linea de ayuda H ó HU. No podrá guardar.")});
        // The texts are nearly alike; the icon also has to tell a notice after which the save goes
        // on from a refusal.
        EXPECT_EQ(prompter.log.at(0).icon, u ? Icon::Information : Icon::Critical);
    }
    // Trees of another species only: the crop does not match the trees.
    prompter.log.clear();
    // Another parcel and enclosure are used because the U case left parcel 1 stored on enclosure
    // 1.
    RecintoLista r = recinto(2, 1, 1.0);
    r.arboles.nog = 5;
    DeclaracionVentana d = ventana(2, 1.0, {r});
    d.parcela.codPrd = QStringLiteral("104");
    d.parcela.linAyu = QStringLiteral("HU");
    EXPECT_FALSE(GuardarParcela(datos, prompter, ventanas, d, kHoyGuardar).guardado);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El código de cultivo del frutal de cáscara no es coherente "
                                                           "con el número de árboles de la especie declarada.")});
}

// A declaration that came from the graphic delimiter is changed only when the user says so, once.
TEST_F(GuardarDeclaracion, DelimiterDeclarationAsksBeforeItChanges)
{
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECDCDG=1, FDECMODDG=0"));
    // No comes first: it must leave FDECMODDG at 0, so that the question is asked again. Yes sets
    // it to 1 and saves.
    for (const Answer a : {Answer::No, Answer::Yes}) {
        prompter.log.clear();
        prompter.answers = {a};
        DeclaracionVentana d = ventana(1, 1.0, {recinto(1, 2, 1.0)});
        d.editado = true;
        EXPECT_EQ(GuardarParcela(datos, prompter, ventanas, d, kHoyGuardar).guardado, a == Answer::Yes);
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_TRUE(prompter.log.at(0).text.endsWith(QStringLiteral("\r¿Seguro que desea modificar la declaración?")));
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDECMODDG FROM D00DEC")), a == Answer::Yes ? 1 : 0);
    }
    prompter.log.clear();
    // FDECMODDG is now 1, so another edited parcel of the same declaration goes through without a
    // question.
    DeclaracionVentana otra = ventana(2, 1.0, {recinto(2, 2, 1.0)});
    otra.editado = true;
    EXPECT_TRUE(GuardarParcela(datos, prompter, ventanas, otra, kHoyGuardar).guardado);
    EXPECT_TRUE(prompter.log.isEmpty());
}

// An application the header save made stores 0 as its check value: it never came from the delimiter, so an edited
// parcel is saved without the question.
TEST_F(GuardarDeclaracion, AnApplicationTheHeaderSaveMadeIsNotTheDelimiters)
{
    Solicitudes::CabeceraSolicitud c;
    c.cifNif = kCifGuardar;
    c.solicitud = 2;
    c.nueva = true;
    c.marcas.insert(QStringLiteral("FDECPUNICO"), true);
    ASSERT_TRUE(Solicitudes::GuardarSolicitud(datos, prompter, c, kHoyGuardar));
    // The stored value is a real 0, not null, so testing merely for a value being present would
    // wrongly take this application for one from the delimiter.
    ASSERT_EQ(t.scalar(QStringLiteral("SELECT FDECDCDG FROM D00DEC WHERE FDECCODSOL=?"), {c.solicitud}), QVariant(0));
    prompter.log.clear();
    DeclaracionVentana d = ventana(1, 1.0, {recinto(1, 2, 1.0)});
    // Application 1 from SetUp is still in the tables, so the window and the queries must both
    // name the new application.
    d.solicitud = c.solicitud;
    d.editado = true;
    EXPECT_TRUE(GuardarParcela(datos, prompter, ventanas, d, kHoyGuardar).guardado);
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDECMODDG FROM D00DEC WHERE FDECCODSOL=?"), {c.solicitud}), QVariant(0));
}

// Outside a modification the save opens the tobacco and nut-producer windows when their data are missing, and goes
// on.
TEST_F(GuardarDeclaracion, DosSaveOpensTheMissingSchemeWindows)
{
    // Undoes the values that solicitud() stores to keep the two windows shut.
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1ENTTAB=0, FDE1CIFOPC=''"));
    DeclaracionDOS tabaco = dos(editor(1, 1, 1.0));
    tabaco.editor.codPrd = QStringLiteral("083");
    tabaco.editor.codVar = QStringLiteral("001");
    EXPECT_TRUE(GuardarLinea(datos, prompter, ventanas, tabaco, kHoyGuardar).guardado);
    DeclaracionDOS cascara = dos(editor(2, 2, 1.0));
    cascara.editor.codPrd = QStringLiteral("104");
    cascara.editor.linAyu = QStringLiteral("H");
    EXPECT_TRUE(GuardarLinea(datos, prompter, ventanas, cascara, kHoyGuardar).guardado);
    // One window per save: the second one does not open the tobacco window again although
    // FDE1ENTTAB is still 0, because its crop is 104.
    EXPECT_EQ(ventanas.abiertas, (QStringList{QStringLiteral("frmTabaco"), QStringLiteral("frmOPCascara")}));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00PAG")), 2);
}

// A write that fails half-way leaves nothing behind, in either save.
TEST_F(GuardarDeclaracion, FailedWriteLeavesTheDeclarationAsItWas)
{
    parcela(1, 1, QStringLiteral("101"), 1.0);
    linea(1, 1, 1, 1, 1.0);
    const QString antes = todo();
    {
        // In SQLite, RAISE(ABORT) undoes just the failing statement and keeps the transaction
        // open. Whatever the save wrote before it must therefore be rolled back by the save
        // itself, which the comparison with antes checks.
        t.exec(QStringLiteral("CREATE TRIGGER falla_pac BEFORE INSERT ON D00PAC BEGIN SELECT RAISE(ABORT, 'forzado'); "
                              "END"));
        DeclaracionVentana d = ventana(1, 1.5, {recinto(1, 2, 1.5)});
        d.insertando = false;
        EXPECT_FALSE(GuardarParcela(datos, prompter, ventanas, d, kHoyGuardar).guardado);
        ASSERT_EQ(prompter.errors.size(), 1);
        EXPECT_EQ(prompter.errors.at(0).module, kVentanaDeclaracion);
        EXPECT_EQ(prompter.errors.at(0).procedure, QStringLiteral("Guardar"));
        EXPECT_EQ(todo(), antes);
        // Without this the line save below could fail at D00PAC and never show what a failure at
        // D00PCA does.
        t.exec(QStringLiteral("DROP TRIGGER falla_pac"));
    }
    {
        t.exec(QStringLiteral("CREATE TRIGGER falla_pca BEFORE INSERT ON D00PCA BEGIN SELECT RAISE(ABORT, 'forzado'); "
                              "END"));
        DeclaracionDOS d = dos(editor(1, 1, 1.5));
        d.lineaNueva = false;
        d.lineas = {enLista(1, 1, 1, 1.0)};
        d.filaActual = 0;
        const QList<LineaLista> lista = d.lineas;
        EXPECT_FALSE(GuardarLinea(datos, prompter, ventanas, d, kHoyGuardar).guardado);
        // The error log is not cleared between the blocks, so this save's error is the second
        // entry.
        ASSERT_EQ(prompter.errors.size(), 2);
        EXPECT_EQ(prompter.errors.at(1).module, kVentanaDeclaracionDOS);
        EXPECT_EQ(todo(), antes);
        // The window's list has to stay at 1.0 ha as well; showing the refused 1.5 would make it
        // disagree with the database.
        EXPECT_EQ(d.lineas.at(0).supSem, lista.at(0).supSem);
    }
}

TEST_F(GuardarDeclaracion, ClosedApplicationRefusesBothSaves)
{
    // State 2 is the closed one. Both saves must notice it before writing and say so once each.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=2"));
    const QString antes = todo();
    DeclaracionVentana v = ventana(1, 1.0, {recinto(1, 2, 1.0)});
    EXPECT_FALSE(GuardarParcela(datos, prompter, ventanas, v, kHoyGuardar).guardado);
    DeclaracionDOS d = dos(editor(1, 1, 1.0));
    EXPECT_FALSE(GuardarLinea(datos, prompter, ventanas, d, kHoyGuardar).guardado);
    EXPECT_EQ(prompter.texts(), (QStringList{kCerradaGuardar, kCerradaGuardar}));
    EXPECT_EQ(todo(), antes);
}

// The text an enclosure line that takes more than the free area is refused with.
TEST_F(GuardarDeclaracion, CatalogueHoldsTheFreeAreaRefusal)
{
    Error e;
    // The third argument picks the variant of error 115: 1 gives the enclosure text, which differs
    // from kError115Guardar.
    EXPECT_EQ(Funciones::DescripcionError(datos, 115, 1, &prompter, e),
              QStringLiteral("Error 115: La superficie sembrada en el recinto supera su superficie libre."));
    EXPECT_FALSE(e);
}

// Needs no database, hence TEST without the fixture. One listed measure in either position is
// enough, as S3 in the first and AR in the second show, while S1 with S2 is not.
TEST(SubrogacionDeclaracion, OnlyTheListedMeasuresAdmitIt)
{
    EXPECT_TRUE(MedidaAdmiteSubrogacion(QStringLiteral("S3"), QString()));
    EXPECT_TRUE(MedidaAdmiteSubrogacion(QString(), QStringLiteral("AR")));
    EXPECT_FALSE(MedidaAdmiteSubrogacion(QStringLiteral("S1"), QStringLiteral("S2")));
    EXPECT_DOUBLE_EQ(Funciones::SuperficieSolicitada(1.5, 50, 100), 0.75);
    // The order of rounding shows here: 1.234 becomes 1.23, 33 % of 50 % is 0.165 and becomes
    // 0.17, and 1.23 x 0.17 = 0.2091 gives 0.21. Rounding at the end alone would give 1.234 x
    // 0.165 = 0.2036, so 0.20.
    EXPECT_DOUBLE_EQ(Funciones::SuperficieSolicitada(1.234, 33, 50), 0.21);  // 1.23 x 0.17
}

}  // namespace
