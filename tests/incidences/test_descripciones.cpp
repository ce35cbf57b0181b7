/*
 * Runs the import of incidence descriptions from the agency's database into M00VAL and the lookup
 * of a single description. Tests build a small source with agencia(), import it and compare the
 * whole table as text, because the import replaces the rows but must carry over two columns the
 * source lacks. The outcomes that must change nothing, namely an empty source, a cancel and an
 * unreadable file, compare the table with a copy taken beforehand.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "incidences/descripciones.h"
#include "incidences/incidencias_fixture.h"

using namespace Incidencias;

namespace {

class DescripcionesTest : public Diagnosticos {
protected:
    QStringList tabla()
    {
        QStringList l;
        // Sorted by code so that the order of the source does not matter, with nulls written out
        // so that they differ from empty texts.
        SqliteStatement st = t.db().prepare(QStringLiteral(
            "SELECT FVALNUMINC, FVALDESCRI, FVALEFPAGO, FVALCVD, FVALINCDES, FVALEFEPAG FROM M00VAL ORDER BY FVALNUMINC"));
        while (st.step() == 100) {
            QStringList f;
            for (int c = 0; c < 6; ++c)
                f << (st.column(c).isNull() ? QStringLiteral("<null>") : st.column(c).toString());
            l << f.join(QLatin1Char('|'));
        }
        return l;
    }
};

TEST_F(DescripcionesTest, AnEmptySourceChangesNothing)
{
    const QStringList antes = tabla();
    EXPECT_EQ(ImportarDescripciones(datos, prompter, progreso, agencia({})), ResultadoDescripciones::Vacio);
    EXPECT_EQ(tabla(), antes);
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_FALSE(progreso.visible);
}

TEST_F(DescripcionesTest, EachCodeKeepsItsSheetKindAndPaymentFlag)
{
    // Code 204 gets a flag of 1 so that it can be told from the 0 of code 122 after the import.
    t.exec(QStringLiteral("UPDATE M00VAL SET FVALEFEPAG = 1 WHERE FVALNUMINC = 204"));
    // The kinds have to be read before the import rewrites the rows.
    const QVariant kind122 = t.scalar(QStringLiteral("SELECT FVALINCDES FROM M00VAL WHERE FVALNUMINC = 122"));
    const QVariant kind204 = t.scalar(QStringLiteral("SELECT FVALINCDES FROM M00VAL WHERE FVALNUMINC = 204"));
    ASSERT_FALSE(kind122.toString().isEmpty());
    const QString ruta =
        agencia({{204, QStringLiteral("Nueva 204"), QStringLiteral("Efecto 204"), QStringLiteral("[NU_SUP_1]: X")},
                 {122, QStringLiteral("Nueva 122"), QStringLiteral("Efecto 122"), QStringLiteral("NO SE REQUIEREN")},
                 {9999, QStringLiteral("Nueva 9999"), QStringLiteral("Efecto 9999"), QString()}});
    EXPECT_EQ(ImportarDescripciones(datos, prompter, progreso, ruta), ResultadoDescripciones::Importado);
    // The codes the source does not list are gone. The 9999 had no earlier row, so its kind and
    // flag are null, while its missing CVD reads as empty text.
    EXPECT_EQ(tabla(), (QStringList{QStringLiteral("122|Nueva 122|Efecto 122|NO SE REQUIEREN|") + kind122.toString() +
                                        QStringLiteral("|0"),
                                    QStringLiteral("204|Nueva 204|Efecto 204|[NU_SUP_1]: X|") + kind204.toString() +
                                        QStringLiteral("|1"),
                                    QStringLiteral("9999|Nueva 9999|Efecto 9999||<null>|<null>")}));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Se han importado 3 descripciones de incidencias")});
    EXPECT_EQ(progreso.titulos, QStringList{QStringLiteral("Importar tabla de descripciones de validaciones")});
    EXPECT_TRUE(progreso.textos.contains(QStringLiteral("Incidencia 9999")));
    EXPECT_FALSE(progreso.visible);
}

TEST_F(DescripcionesTest, CancelLeavesTheTableAsItWas)
{
    const QStringList antes = tabla();
    // Cancel takes effect after the first step, with a second row still to come, so the import is
    // stopped halfway.
    progreso.cancelaTras = 1;
    const QString ruta = agencia({{122, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                                  {123, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}});
    EXPECT_EQ(ImportarDescripciones(datos, prompter, progreso, ruta), ResultadoDescripciones::Cancelado);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Proceso cancelado por el usuario")});
    EXPECT_EQ(tabla(), antes);
    // A transaction left open would hold this level above zero.
    EXPECT_EQ(datos.nivelTransaccion(), 0);
}

TEST_F(DescripcionesTest, AJetFileIsReportedAndChangesNothing)
{
    const QStringList antes = tabla();
    QFile jet(dir.filePath(kFicheroDescripciones));
    ASSERT_TRUE(jet.open(QIODevice::WriteOnly));
    // The length 19 is given because the literal holds zero bytes that would otherwise end it: 4
    // bytes and the 15 characters of the name. Padding makes it 4096 bytes long.
    jet.write(QByteArray("\x00\x01\x00\x00Standard Jet DB", 19).leftJustified(4096, '\0'));
    jet.close();
    EXPECT_EQ(ImportarDescripciones(datos, prompter, progreso, jet.fileName()), ResultadoDescripciones::Fallido);
    // Asserted because the next line reads the first element.
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("ImportarDescripciones"));
    EXPECT_EQ(tabla(), antes);
}

TEST_F(DescripcionesTest, ADescriptionShowsItsConversionPairsUnlessNoFieldIsNeeded)
{
    DescripcionIncidencia d;
    ASSERT_TRUE(LeeDescripcion(datos, prompter, 122, d));
    EXPECT_FALSE(d.descripcion.isEmpty());
    EXPECT_EQ(d.conversion.first(), QStringLiteral("CD_NUMPAC = NumPAC"));
    // One pair is expected for each M00INC row of the code.
    EXPECT_EQ(d.conversion.size(),
              t.scalar(QStringLiteral("SELECT count(*) FROM M00INC WHERE FINCCODIGO = 122")).toInt());
    t.exec(QStringLiteral("UPDATE M00VAL SET FVALCVD = 'No se requieren' WHERE FVALNUMINC = 122"));
    ASSERT_TRUE(LeeDescripcion(datos, prompter, 122, d));
    // The same object is filled again, so the pairs of the previous call must be cleared.
    EXPECT_TRUE(d.conversion.isEmpty());
    EXPECT_EQ(d.campos, QStringLiteral("No se requieren"));
    // An unknown code returns false and shows the message; the exact list below also proves that
    // the two calls before it showed none.
    EXPECT_FALSE(LeeDescripcion(datos, prompter, 77777, d));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("No existe el numero de incidencia")});
}

}  // namespace
