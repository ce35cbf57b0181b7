/*
 * Checks how the allegation texts of an application are edited and stored, and how documents and
 * sketches that are not handed in become error rows. The fixture registers a scripted dialog under
 * the real one's name, so the functions under test reach it through the entry point registry.
 * Their effects are then read from the logged calls, from the texts passed by reference and from
 * the database. The storing tests save several times in a row and query in between, so their
 * statements depend on the order. The last test works on plain values and needs neither dialog nor
 * database.
 */
#include <gtest/gtest.h>

#include "applications/entradas_solicitudes.h"
#include "printing/croquis.h"
#include "printing/documentacion.h"
#include "printing/paginas_fixture.h"
#include "shell/session/entry_points.h"
#include "validation/resumen_sup.h"

using Impresion::ErrorDocumentacion;
using Impresion::FilaDocumento;
using Solicitudes::Alegaciones;

namespace {

// The allegation dialog stands in the registry as a script: it records what it was given and answers the texts set.
class TextosAlegacion : public PaginasFixture {
protected:
    // One entry for each opening of the dialog, copied before the script adds its Get values, so
    // it shows what the caller passed.
    QList<QVariantMap> llamadas;
    std::optional<Alegaciones> respuesta;  // nothing: cancelled

    void SetUp() override
    {
        EntryPoints::add(Solicitudes::kFrmAlegaciones, QStringLiteral("Alegaciones"), [this](EntryCall& c) {
            llamadas << c.propiedades;
            // With no answer set, the texts passed in are handed back, so the caller gets the same
            // texts as before, as after a cancelled dialog.
            const Alegaciones r =
                respuesta.value_or(Alegaciones{c.propiedades.value(QStringLiteral("LetAlegacionesPAC")).toString(),
                                               c.propiedades.value(QStringLiteral("LetAlegacionesIC")).toString(),
                                               c.propiedades.value(QStringLiteral("LetAlegacionesAMB")).toString()});
            // The answer travels back in the same map, under Get names beside the Let names it
            // came in with.
            c.propiedades.insert(QStringLiteral("GetAlegacionesPAC"), r.pac);
            c.propiedades.insert(QStringLiteral("GetAlegacionesIC"), r.ic);
            c.propiedades.insert(QStringLiteral("GetAlegacionesAMB"), r.amb);
            return true;
        });
    }
    // Registers the name again without a script: the one from SetUp holds the fixture's address
    // and would stay in the registry after the fixture is gone.
    void TearDown() override { EntryPoints::add(Solicitudes::kFrmAlegaciones, QStringLiteral("Alegaciones")); }

    Impresion::VentanaAlegaciones ventana() { return {datos, prompter, nullptr}; }
    // Joins the names of the texts opened for editing, in the fixed order PAC, IC, AMB; PAC and
    // AMB together give "PACAMB". A missing key reads as false and adds nothing.
    static QString editables(const QVariantMap& p)
    {
        QString r;
        for (const char* t : {"PAC", "IC", "AMB"})
            if (p.value(QStringLiteral("LetEditar") + QLatin1String(t)).toBool()) r += QLatin1String(t);
        return r;
    }
    // Runs a query and joins the columns of a row with '|', a null column leaving an empty piece,
    // so 98 and "ic" read "98|ic". A query error marks the test as failed but does not stop it.
    QStringList filas(const QString& sql, const QVariantList& valores = {})
    {
        QStringList r;
        Error e;
        const RowList l = datos.LeerLista(sql, valores, e);
        EXPECT_FALSE(e);
        for (const QVariantList& f : l.rows()) {
            QStringList c;
            for (const QVariant& v : f) c << v.toString();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
};

}  // namespace

TEST_F(TextosAlegacion, MarkingATextDocumentOpensItsTextAloneAndAnEmptyTextUnmarksIt)
{
    Alegaciones textos{QString(), QStringLiteral("texto ic"), QString()};
    FilaDocumento pac{true, QStringLiteral("Alegaciones PAC"), 97, 0};
    respuesta = Alegaciones{QString(), QStringLiteral("texto ic"), QString()};
    // The empty answer unmarks PAC, yet the call returns true. In this test the result is true
    // while one of the three texts is left, here IC's.
    EXPECT_TRUE(Impresion::CompruebaAlegacionesDocumento(ventana(), pac, textos));
    ASSERT_EQ(llamadas.size(), 1);
    EXPECT_EQ(editables(llamadas[0]), QStringLiteral("PAC"));
    EXPECT_EQ(llamadas[0].value(QStringLiteral("LetAlegacionesIC")).toString(), QStringLiteral("texto ic"));
    EXPECT_FALSE(pac.marcado);
    // A text accepted keeps the document marked.
    pac.marcado = true;
    respuesta = Alegaciones{QStringLiteral("texto pac"), QStringLiteral("texto ic"), QString()};
    EXPECT_TRUE(Impresion::CompruebaAlegacionesDocumento(ventana(), pac, textos));
    EXPECT_TRUE(pac.marcado);
    EXPECT_EQ(textos.pac, QStringLiteral("texto pac"));
    // Unmarking a text document clears its text, without the dialog.
    FilaDocumento ic{false, QStringLiteral("Alegaciones IC"), 98, 0};
    // IC's text goes, but PAC still holds one, so the result stays true.
    EXPECT_TRUE(Impresion::CompruebaAlegacionesDocumento(ventana(), ic, textos));
    EXPECT_EQ(textos.ic, QString());
    pac.marcado = false;
    // PAC held the last text. Once it is cleared nothing is left and the result turns false.
    EXPECT_FALSE(Impresion::CompruebaAlegacionesDocumento(ventana(), pac, textos));
    EXPECT_EQ(llamadas.size(), 2);
    // Other documents do not touch the texts.
    FilaDocumento otro{true, QStringLiteral("Fotocopia del CIF"), 1, 0};
    // Gives AMB a text, so the result is true again although the document checked has no text of
    // its own.
    textos.amb = QStringLiteral("amb");
    EXPECT_TRUE(Impresion::CompruebaAlegacionesDocumento(ventana(), otro, textos));
    EXPECT_EQ(llamadas.size(), 2);
}

TEST_F(TextosAlegacion, TheToolOpensTheTextsThatHoldSomething)
{
    Alegaciones textos{QStringLiteral("pac"), QString(), QStringLiteral("amb")};
    respuesta.reset();
    // The flags stand for PAC, IC and AMB in that order: true, false, true opens PAC and AMB and
    // leaves IC closed to editing.
    EXPECT_TRUE(Impresion::MuestraAlegaciones(ventana(), textos, true, false, true));
    ASSERT_EQ(llamadas.size(), 1);
    EXPECT_EQ(editables(llamadas[0]), QStringLiteral("PACAMB"));
    EXPECT_EQ(textos.pac, QStringLiteral("pac"));
    // A dialog not built answers that it is not available and changes nothing.
    EntryPoints::add(Solicitudes::kFrmAlegaciones, QStringLiteral("Alegaciones"));
    // The result is true here as well, so it does not tell whether the dialog opened; the one
    // message in the log does.
    EXPECT_TRUE(Impresion::MuestraAlegaciones(ventana(), textos, true, false, false));
    EXPECT_EQ(textos.amb, QStringLiteral("amb"));
    EXPECT_EQ(prompter.log.size(), 1);
}

TEST_F(TextosAlegacion, TextsAreStoredOnlyWhileTheirDocumentIsMarked)
{
    const QString cif = OficinaImpresion::kPersona;
    // Two blanks and 300 letters show the order of the steps. Trimmed first and cut afterwards,
    // 255 letters remain; cut first, the blanks would take two places and leave 253.
    const QString largo = QStringLiteral("  ") + QString(300, QLatin1Char('p'));
    Alegaciones textos{largo, QStringLiteral(" ic "), QStringLiteral("amb")};
    const QList<FilaDocumento> documentos{{true, QStringLiteral("PAC"), 97, 0},
                                          {true, QStringLiteral("IC"), 98, 0},
                                          {false, QStringLiteral("AMB"), 99, 0}};
    Alegaciones guardados;
    // guardados receives the texts as they were stored, while PAC in textos keeps its 302
    // characters as typed. The text of the unmarked AMB ends up empty in both.
    ASSERT_FALSE(Impresion::GuardaAlegaciones(datos, cif, 1, documentos, textos, guardados));
    EXPECT_EQ(filas(QStringLiteral("SELECT FALETIPO, FALETEXTO FROM D00ALE WHERE FALECIFNIF = ? AND FALECODSOL = 1 "
                                   "ORDER BY FALETIPO"),
                    {cif}),
              (QStringList{QStringLiteral("97|") + QString(255, QLatin1Char('p')), QStringLiteral("98|ic")}));
    EXPECT_EQ(guardados.pac, QString(255, QLatin1Char('p')));
    EXPECT_EQ(guardados.amb, QString());
    EXPECT_EQ(textos.amb, QString());
    EXPECT_EQ(textos.pac, largo);
    // Stored texts count the lines the checking list prints: 255 characters without a blank behind "PAC: " take 4
    // lines (the prefix, cut at its blank, then 105, 105 and 45 characters), IC 1, behind the 3 documents.
    EXPECT_EQ(Impresion::LineasListado(documentos, guardados, {}).size(), 3 + 4 + 1);
    // Unmarked, IC's row goes; a modification lists no documents and keeps none.
    ASSERT_FALSE(
        Impresion::GuardaAlegaciones(datos, cif, 1, {{true, QStringLiteral("PAC"), 97, 0}}, textos, guardados));
    // Row 98 is gone because its document is missing from the list, which counts the same as
    // unmarked.
    EXPECT_EQ(filas(QStringLiteral("SELECT FALETIPO FROM D00ALE WHERE FALECIFNIF = ? AND FALECODSOL = 1"), {cif}),
              QStringList{QStringLiteral("97")});
    ASSERT_FALSE(Impresion::GuardaAlegaciones(datos, cif, 2, {}, textos, guardados));
    ASSERT_FALSE(Impresion::GuardaAlegaciones(datos, cif, 1, {}, textos, guardados));
    // Counts over both applications, as the query leaves the number out: application 2 stored
    // nothing and application 1 lost its row 97.
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM D00ALE WHERE FALECIFNIF = ?"), {cif}),
              QStringList{QStringLiteral("0")});
    // Saving without documents empties the texts in memory too, PAC's included.
    EXPECT_FALSE(textos.hayAlguna());
}

TEST_F(TextosAlegacion, DocumentationErrorsAreNumberedInListOrderAndReplaceOnlyTheirOwnType)
{
    const QString cif = OficinaImpresion::kPersona;
    // The area validation leaves findings of its own type.
    NullProgress progreso;
    QString tipo;
    ResumenSuperficies::ResumenSup(datos, prompter, progreso, nullptr, cif, 1, tipo);
    prompter.log.clear();
    // Kept as the reference for the end of the test, where the same rows must come back in the
    // same order. It must not be empty, or that comparison would prove nothing.
    const QStringList validacion = filas(
        QStringLiteral("SELECT FERRCODERR, FERRTIPERR FROM D00ERR WHERE FERRCIFNIF = ? AND FERRCODSOL = 1 ORDER BY "
                       "Id"),
        {cif});
    ASSERT_FALSE(validacion.isEmpty());

    // Three cases: unmarked with an error code gives an error, marked gives none, and unmarked
    // with code 0 gives none either.
    const QList<FilaDocumento> documentos{{false, QStringLiteral("Otros documentos"), 51, 2445},
                                          {true, QStringLiteral("Certificado"), 46, 2437},
                                          {false, QStringLiteral("Fotocopia"), 1, 0}};
    // The two sketches with "N" become errors and the "S" one is passed over, so the list holds 1
    // + 2 = 3 errors.
    const QList<Impresion::Croquis> croquis{
        {QStringLiteral("N"), 1, 4}, {QStringLiteral("S"), 1, 5}, {QStringLiteral("N"), 3, 2}};
    QList<ErrorDocumentacion> lista;
    ASSERT_FALSE(Impresion::ErroresDocumentacion(datos, documentos, croquis, lista));
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista[0].texto, QStringLiteral("No presenta los otros documentos indicados en el impreso ZMZD."));
    EXPECT_EQ(lista[1].texto, QStringLiteral("No presenta el croquis de la parcela."));
    ASSERT_FALSE(Impresion::GuardaErroresDocumentacion(datos, cif, 1, lista));
    const QString sql = QStringLiteral(
        "SELECT FERRNUMERO, FERRCODERR, FERRSUBCOD, FERRNUMORD, FERRNUMIMP, FERRNUMPA, FERRCODPRV, FERRPOLIGO, "
        "FERRNUMIDE, FERRNOMBRE FROM D00ERR WHERE FERRCIFNIF = ? AND FERRCODSOL = 1 AND FERRTIPERR = 'D' ORDER BY "
        "FERRNUMERO");
    // FERRNUMERO counts from 0 in list order. A sketch's two numbers go to FERRNUMIMP and
    // FERRNUMPA, so the sketch N, 3, 2 is stored as 2|2101|0|0|3|2; a document's error leaves both
    // at 0.
    EXPECT_EQ(filas(sql, {cif}), (QStringList{QStringLiteral("0|2445|0|0|0|0||0||") + lista[0].texto,
                                              QStringLiteral("1|2101|0|0|1|4||0||") + lista[1].texto,
                                              QStringLiteral("2|2101|0|0|3|2||0||") + lista[1].texto}));
    // Saving with everything marked deletes the documentation errors and keeps the validation's.
    ASSERT_FALSE(Impresion::GuardaErroresDocumentacion(datos, cif, 1, {}));
    EXPECT_TRUE(filas(sql, {cif}).isEmpty());
    EXPECT_EQ(filas(QStringLiteral("SELECT FERRCODERR, FERRTIPERR FROM D00ERR WHERE FERRCIFNIF = ? AND FERRCODSOL = 1 "
                                   "ORDER BY Id"),
                    {cif}),
              validacion);
}

TEST(ErroresDocumentacion, RowsAsTheWindowShowsThem)
{
    // The result is held by column, not by row: two errors give four lists of two values, and f[0]
    // holds both codes.
    const Funciones::RowArray f = Impresion::FilasErroresDocumentacion(
        {{2445, QStringLiteral("Otros"), 0, 0}, {2101, QStringLiteral("Croquis"), 4, 12}});
    ASSERT_EQ(f.size(), 4);
    EXPECT_EQ(f[0], (QVariantList{qint64(2445), qint64(2101)}));
    // Numbers of 0 show as blank cells, as for the first error; the second, with 4 and 12, shows a
    // form name and 12.
    EXPECT_EQ(f[2], (QVariantList{QString(), QStringLiteral("FOR2080")}));
    EXPECT_EQ(f[3], (QVariantList{QString(), 12}));
}
