/*
 * Runs the import of a diagnostic dBASE file into the table D00INC and checks the stored rows, the
 * messages shown and the progress texts. Most cases write a small file from in-memory records,
 * pass it with a validation number to importa, and then read the table back through the fixture.
 * Several cases import under successive numbers, because a row's marks depend on which earlier
 * validations delivered or lacked it. Cases that expect a refusal or a cancellation compare the
 * whole table before and after, since such an import must write nothing. The fixture's database,
 * prompter and progress object are shared within a test, so logs and counters are reset between
 * imports.
 */
#include <functional>
#include <gtest/gtest.h>

#include "incidences/tabla_dbf.h"
#include "incidences/incidencias_fixture.h"
#include "shell/text/system_errors.h"

using namespace Incidencias;
using FicheroDiagnostico::Registro;

namespace {

// An invalid QVariant, used in expected lists for a column that holds NULL.
const QVariant kNulo;

// Three incidences of one applicant, on parcels 1 to 3.
QList<Registro> tres()
{
    // The arguments are the DNI digits, the control letter and the parcel. The letter has to agree
    // with the digits, because the import checks it for applicants that are not registered:
    // 12345678 mod 23 is 14, which gives Z.
    return {FicheroDiagnostico::registro(QStringLiteral("12345678"), QStringLiteral("Z"), 1),
            FicheroDiagnostico::registro(QStringLiteral("12345678"), QStringLiteral("Z"), 2),
            FicheroDiagnostico::registro(QStringLiteral("12345678"), QStringLiteral("Z"), 3)};
}

// Takes the record by value, so the caller's copy keeps its old field and can be used again for
// another file.
Registro conValor(Registro r, const char* campo, const QString& valor)
{
    r.insert(QLatin1String(campo), valor);
    return r;
}

using ImportarDiagnosticoTest = Diagnosticos;

// A first import has nothing to compare with, so each record becomes a row whose validation marks
// are all 1 and whose absence mark is NULL. The number within the validation follows the order of
// the file.
TEST_F(ImportarDiagnosticoTest, IntoAnEmptyTableEveryRowIsNewAndNumberedFromOne)
{
    const ResultadoImportacion r = importa(fichero(QStringLiteral("diag.dbf"), tres()), 1);
    EXPECT_EQ(r.estado, ResultadoImportacion::Estado::Importado);
    EXPECT_EQ(columna("fIncNumDia"), (QVariantList{1, 2, 3}));
    for (const char* c : {"FINCNUMVAL", "FINCPRIVAL", "FINCULTVAL"})
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00INC WHERE %1 = 1").arg(QLatin1String(c))).toInt(), 3)
            << c;
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT count(*) FROM D00INC WHERE FINCVALDES IS NULL AND FINCVISTA IS NULL")).toInt(),
        3);
    // A single entry also proves that no question about the validation number was asked, since
    // number 1 had not been used.
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text,
              QStringLiteral("La importación del fichero de diagnóstico ha terminado correctamente."
                             "\r\nSe han importado 3 incidencias."));
    EXPECT_EQ(prompter.log[0].icon, Icon::Information);
    EXPECT_FALSE(progreso.visible);
    EXPECT_EQ(progreso.textos.mid(0, 2), (QStringList{QStringLiteral("Creando tabla de incidencias"),
                                                      QStringLiteral("Contando número de líneas")}));
    // The progress text of a record carries the composed applicant key, not the separate DNI and
    // letter fields, followed by its criterion.
    EXPECT_TRUE(progreso.textos.contains(QStringLiteral("X09120003,12345678Z,122")));
}

// Checks the conversion of each kind of field on one row. Fields not set here come from the
// fixture's default record.
TEST_F(ImportarDiagnosticoTest, StoredValuesAreNormalised)
{
    // The letter is already inside the DNI field and the letter field is empty; the key must still
    // come out as 12345678Z.
    Registro r = FicheroDiagnostico::registro(QStringLiteral("12345678Z"), QString());
    // 0.125 is exact in binary and lies halfway between two cents, so the expected 0.13 fixes
    // rounding away from zero. Rounding half to even would give 0.12.
    r.insert(QStringLiteral("NU_SUP_3"), QStringLiteral("0.125"));
    r.insert(QStringLiteral("FH_ACEPTAD"), QStringLiteral("20130401"));
    r.insert(QStringLiteral("DS_ENTIDAD"), QStringLiteral("OFICINA DE LA PEÑA"));
    importa(fichero(QStringLiteral("diag.dbf"), {r}), 1);
    const auto valor = [&](const char* c) {
        return t.scalar(QStringLiteral("SELECT %1 FROM D00INC").arg(QLatin1String(c)));
    };
    EXPECT_EQ(valor("CD_PROVINC").toString(), QStringLiteral("09"));
    EXPECT_EQ(valor("CD_MUNICIP").toString(), QStringLiteral("012"));
    EXPECT_EQ(valor("CD_CULTIVO").toDouble(), 7003.0);
    EXPECT_EQ(valor("CD_VARIEDA").toDouble(), 0.0);
    EXPECT_EQ(valor("fIncCifNif").toString(), QStringLiteral("12345678Z"));
    EXPECT_EQ(valor("CD_CRITERI").toDouble(), 122.0);
    EXPECT_EQ(valor("NU_SUP_3").toDouble(), 0.13);
    EXPECT_EQ(valor("NU_CVD_7").toDouble(), 0.0);  // empty decimal
    EXPECT_EQ(valor("FH_VALID").toString(), QStringLiteral("15/03/2013"));
    EXPECT_EQ(valor("FH_CVD_1").toString(), QString());
    // The two date fields keep different stored forms: FH_VALID is text as day/month/year, while
    // FH_ACEPTAD turns 20130401 into 2013-04-01. An empty FH_VISTO is stored as NULL.
    EXPECT_EQ(valor("FH_ACEPTAD").toString(), QStringLiteral("2013-04-01"));
    EXPECT_TRUE(valor("FH_VISTO").isNull());
    EXPECT_EQ(valor("DS_ENTIDAD").toString(), QStringLiteral("OFICINA DE LA PEÑA"));
    EXPECT_EQ(valor("LG_ACEPTAD").toString(), QStringLiteral("F"));
    EXPECT_EQ(valor("LG_VISTO").toString(), QString());
    // typeof tells an empty text from NULL, which toString cannot do: a NULL in CD_CIF would give
    // "null" here. It also proves that NU_IDPROV is held as a number and not as text.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT typeof(CD_CIF) || typeof(NU_IDPROV) FROM D00INC")).toString(),
              QStringLiteral("textreal"));
}

// These fields differ from the decimal ones, where an empty value is stored as 0: an empty
// polygon, parcel or enclosure must remain NULL. The single row is counted only if all five
// columns are NULL at once.
TEST_F(ImportarDiagnosticoTest, EmptyLocationAndIntegerFieldsAreStoredNull)
{
    Registro general = FicheroDiagnostico::registro();
    for (const char* c : {"CD_POLIGON", "CD_PARCELA", "CD_RECINTO", "NU_IDPARC", "CD_NUMPAC"})
        general.remove(QLatin1String(c));
    importa(fichero(QStringLiteral("diag.dbf"), {general}), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00INC WHERE CD_POLIGON IS NULL AND CD_PARCELA IS NULL "
                                      "AND CD_RECINTO IS NULL AND NU_IDPARC IS NULL AND CD_NUMPAC IS NULL"))
                  .toInt(),
              1);
}

// Only the composition is checked here, not whether the control letter is right. Spaces around the
// parts are dropped and the letter may come in either field. After an X the digits are padded to
// seven, so X, 00123 and L give X0000123L, while plain DNI digits are joined as they are.
TEST(ClaveSolicitanteTest, ComposesTheApplicantKey)
{
    const struct {
        const char* cif;
        const char* dni;
        const char* nif;
        const char* clave;
    } casos[] = {
        {"X", "123456", "L", "X0123456L"},       {"", "12345678Z", "", "12345678Z"}, {"", "12345678", "Z", "12345678Z"},
        {" ", " 12345678 ", " Z ", "12345678Z"}, {"X", "1234567L", "", "X1234567L"}, {"B", "", "", "B"},
        {"X", "00123", "L", "X0000123L"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ClaveSolicitante(QString::fromUtf8(c.cif), QString::fromUtf8(c.dni), QString::fromUtf8(c.nif)),
                  QString::fromUtf8(c.clave))
            << c.cif << "|" << c.dni << "|" << c.nif;
}

// The widths are two for the province and three for the municipality. An empty code stays empty
// instead of becoming 00, and a code that already has full width is unchanged.
TEST(RellenaCodigosTest, ProvinceAndMunicipalityArePaddedWithZeros)
{
    EXPECT_EQ(RellenaProvincia(QStringLiteral("4")), QStringLiteral("04"));
    EXPECT_EQ(RellenaProvincia(QStringLiteral("09")), QStringLiteral("09"));
    EXPECT_EQ(RellenaProvincia(QString()), QString());
    EXPECT_EQ(RellenaMunicipio(QStringLiteral("7")), QStringLiteral("007"));
    EXPECT_EQ(RellenaMunicipio(QStringLiteral("45")), QStringLiteral("045"));
    EXPECT_EQ(RellenaMunicipio(QStringLiteral("123")), QStringLiteral("123"));
}

// The same incidence is recognised by its values, so a second delivery moves the marks of the
// existing rows and adds none.
TEST_F(ImportarDiagnosticoTest, ASecondValidationWithTheSameRowsUpdatesThemAll)
{
    importa(fichero(QStringLiteral("v1.dbf"), tres()), 1);
    prompter.log.clear();
    const ResultadoImportacion r = importa(fichero(QStringLiteral("v2.dbf"), tres()), 2);
    EXPECT_EQ(r.nuevas, 0);
    EXPECT_EQ(r.actualizadas, 3);
    EXPECT_EQ(filas(), 3);
    // marcas gives, for one parcel, the validation that created the row, its number within that
    // validation, two marks that move to the latest validation delivering it, and the validation
    // that found it absent, or null. Here the first two stay 1 and p while the next two go from 1
    // to 2.
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(marcas(p), (QVariantList{1, p, 2, 2, kNulo})) << p;
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("La importación del fichero de diagnóstico ha terminado "
                                                      "correctamente.\r\nSe ha actualizado 3 incidencias."));
}

// Follows parcel 3 through three validations: delivered in 1, missing from 2, delivered again in
// 3.
TEST_F(ImportarDiagnosticoTest, AnAbsentIncidenceIsSolvedAndPendingAgainWhenDeliveredLater)
{
    importa(fichero(QStringLiteral("v1.dbf"), tres()), 1);
    importa(fichero(QStringLiteral("v2.dbf"), tres().mid(0, 2)), 2);
    // Parcel 3 keeps its marks of validation 1 and only gains the absence mark 2; a solved row is
    // not deleted.
    EXPECT_EQ(marcas(3), (QVariantList{1, 3, 1, 1, 2}));
    EXPECT_EQ(marcas(1), (QVariantList{1, 1, 2, 2, kNulo}));
    prompter.log.clear();
    const ResultadoImportacion r = importa(fichero(QStringLiteral("v3.dbf"), tres().mid(2)), 3);
    EXPECT_EQ(r.actualizadas, 1);
    // The absence mark 2 is kept when a later validation delivers the row again. The row counts as
    // pending because 2 is lower than its last delivery, 3.
    EXPECT_EQ(marcas(3), (QVariantList{1, 3, 3, 3, 2}));
    // Pending: found absent before it was delivered again; the other two are now absent from 3.
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT count(*) FROM D00INC WHERE FINCVALDES IS NULL OR FINCVALDES < FINCULTVAL"))
            .toInt(),
        1);
    // Parcel 1 was last delivered in 2 and is missing from 3, so its absence mark is the higher
    // one (3 against 2) and the pending query above leaves it out.
    EXPECT_EQ(marcas(1), (QVariantList{1, 1, 2, 2, 3}));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("La importación del fichero de diagnóstico ha terminado "
                                                      "correctamente.\r\nSe ha actualizado 1 incidencias."));
}

// Reusing a number with a file that is not a split part first undoes what that validation did and
// then imports the new file under the same number.
TEST_F(ImportarDiagnosticoTest, AWholeFileUnderAnExistingNumberReplacesThatValidation)
{
    const QList<Registro> r = tres();
    // 1: parcels 1, 2, 3; 2: parcels 1, 2 (3 found absent).
    importa(fichero(QStringLiteral("v1.dbf"), r), 1);
    importa(fichero(QStringLiteral("v2.dbf"), r.mid(0, 2)), 2);
    const Registro nueva = FicheroDiagnostico::registro(QStringLiteral("12345678"), QStringLiteral("Z"), 4);
    // The replacement covers three situations: parcel 1 was in the old file, parcel 3 was found
    // absent by it, and parcel 4 is new. Parcel 2 is left out on purpose.
    const QString v2b = fichero(QStringLiteral("v2b.dbf"), {r[0], r[2], nueva});
    prompter.log.clear();
    // Both flags start with the opposite of the expected value, so the checks below fail if
    // NumValCorrecto leaves either of them unset.
    bool troceado = true, existe = false;
    prompter.answers = {Answer::Ok};
    ASSERT_TRUE(NumValCorrecto(datos, prompter, v2b, 2, troceado, existe));
    EXPECT_FALSE(troceado);
    EXPECT_TRUE(existe);
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text,
              QStringLiteral("Ya se ha importado un diagnóstico con el mismo número de validación."
                             "\r\nSi pulsa Aceptar, perderá las incidencias con el mismo número de "
                             "validación"));
    // Called directly with the flags just obtained. They decide whether the earlier rows of the
    // number are deleted, so they must come from the check made on this same file and number.
    ImportarDiagnostico(datos, prompter, progreso, v2b, 2, troceado, existe);
    // The rows of 2 went; parcel 1 comes back as first delivered in 2, parcel 3 (solved in 2) is delivered again.
    EXPECT_TRUE(progreso.textos.contains(QStringLiteral("Borrando diagnóstico anterior de la misma fecha")));
    EXPECT_EQ(filas(), 3);
    // Parcel 1 had been created by validation 1 but last delivered by 2, so its row was deleted
    // and is now created by 2. Numbering starts again at 1 for it; parcel 3 keeps its old number 3
    // and uses none, so parcel 4 takes 2.
    EXPECT_EQ(marcas(1), (QVariantList{2, 1, 2, 2, kNulo}));
    EXPECT_EQ(marcas(2), QVariantList());
    // The absence mark left by the replaced file is gone; otherwise parcel 3 would still show a 2
    // here.
    EXPECT_EQ(marcas(3), (QVariantList{1, 3, 2, 2, kNulo}));
    EXPECT_EQ(marcas(4), (QVariantList{2, 2, 2, 2, kNulo}));
}

// A file name made only of digits marks a split part. A second part under the same number adds to
// the first, so its rows go on at 4 and 5 and nothing is deleted.
TEST_F(ImportarDiagnosticoTest, SplitFilesOfOneNumberContinueTheNumberingAndDeleteNothing)
{
    QList<Registro> a = tres();
    QList<Registro> b{FicheroDiagnostico::registro(QStringLiteral("11111111"), QStringLiteral("H"), 7),
                      FicheroDiagnostico::registro(QStringLiteral("11111111"), QStringLiteral("H"), 8)};
    for (Registro& r : b) r.insert(QStringLiteral("CD_CER"), QStringLiteral("X30120007"));
    importa(fichero(QStringLiteral("1209.dbf"), a), 1);
    prompter.log.clear();
    const ResultadoImportacion r = importa(fichero(QStringLiteral("1230.dbf"), b), 1);
    // The question is the first entry in the log, before the result of the import, because importa
    // checks the number before it imports. Its wording differs from the one for a whole file, as
    // no rows will be lost.
    EXPECT_EQ(prompter.log.first().text, QStringLiteral("Ya se ha importado un fichero de diagnóstico con el mismo nº "
                                                        "de validación.\r\n¿Desea continuar?"));
    EXPECT_EQ(r.nuevas, 2);
    EXPECT_EQ(columna("fIncNumDia"), (QVariantList{1, 2, 3, 4, 5}));
    // The three rows of the first part are missing from the second, yet they are not marked
    // absent: they were delivered under this same validation.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00INC WHERE FINCVALDES IS NULL")).toInt(), 5);
}

// Each split file of a validation marks absent what it lacks; a later split file of the same validation that
// delivers one of them again finds it not absent from that validation.
TEST_F(ImportarDiagnosticoTest, ASplitFileDeliveringAgainWhatAnEarlierOneFoundAbsentLeavesItPending)
{
    Registro a = FicheroDiagnostico::registro(QStringLiteral("12345678"), QStringLiteral("Z"), 1);
    Registro b = FicheroDiagnostico::registro(QStringLiteral("11111111"), QStringLiteral("H"), 2);
    b.insert(QStringLiteral("CD_CER"), QStringLiteral("X30120007"));
    importa(fichero(QStringLiteral("v1.dbf"), {a, b}), 1);
    importa(fichero(QStringLiteral("1209.dbf"), {a}), 2);
    // At this point only the first part has been read, so the row on parcel 2 looks solved in
    // validation 2.
    EXPECT_EQ(marcas(2), (QVariantList{1, 2, 1, 1, 2}));
    importa(fichero(QStringLiteral("1230.dbf"), {b}), 2);
    // The second part lacks parcel 1, but that row was already delivered in validation 2 and must
    // not be marked absent by it. For parcel 2 the absence mark 2 is cleared, since the same
    // validation has now delivered it.
    EXPECT_EQ(marcas(1), (QVariantList{1, 1, 2, 2, kNulo}));
    EXPECT_EQ(marcas(2), (QVariantList{1, 2, 2, 2, kNulo}));
}

// Four field lists are tried: one cut short, one with an extra field, one with two neighbours
// swapped and one in lower case. Only the last is accepted.
TEST_F(ImportarDiagnosticoTest, TheFieldListIsCheckedByCountOrderAndNameWithoutCase)
{
    const QStringList campos = FicheroDiagnostico::campos();
    QStringList sobra = campos;
    sobra << QStringLiteral("CD_EXTRA");
    QStringList cambiados = campos;
    cambiados.swapItemsAt(5, 6);
    QStringList minusculas;
    for (const QString& c : campos) minusculas << c.toLower();
    const struct {
        QStringList campos;
        bool valido;
    } casos[] = {{campos.mid(0, 44), false}, {sobra, false}, {cambiados, false}, {minusculas, true}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(n);
        FicheroDiagnostico::Opciones o;
        o.campos = c.campos;
        const QString ruta = fichero(QStringLiteral("f%1.dbf").arg(n++), tres(), o);
        DbfTable tabla;
        // open gives a false value on success, hence ASSERT_FALSE.
        ASSERT_FALSE(tabla.open(ruta));
        EXPECT_EQ(FicheroCorrecto(tabla), c.valido);
        prompter.log.clear();
        // The flags are passed as false, which skips the number check, so a refused file must
        // leave exactly one message in the log.
        const ResultadoImportacion r = ImportarDiagnostico(datos, prompter, progreso, ruta, 1, false, false);
        if (c.valido) {
            EXPECT_EQ(r.estado, ResultadoImportacion::Estado::Importado);
            // Empties the table so that the row count of 0 expected for a refused list holds
            // wherever the accepted case stands in the array.
            t.exec(QStringLiteral("DELETE FROM D00INC"));
            continue;
        }
        EXPECT_EQ(r.estado, ResultadoImportacion::Estado::Rechazado);
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_EQ(prompter.log[0].text, QStringLiteral("El fichero seleccionado no es válido."));
        EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
        EXPECT_EQ(filas(), 0);
    }
}

// One unreadable value is enough to refuse the file: a letter in a number, month 13 in a date, or
// dots without digits.
TEST_F(ImportarDiagnosticoTest, ARecordThatDoesNotReadRefusesTheFileAndWritesNothing)
{
    importa(fichero(QStringLiteral("v1.dbf"), tres()), 1);
    const QStringList antes = contenido();
    const struct {
        const char* campo;
        const char* valor;
    } casos[] = {{"NU_SUPDEC", "1.2A"},
                 {"CD_CRITERI", "12X"},
                 {"FH_VALID", "20131345"},
                 {"CD_POLIGON", "5B"},
                 {"CD_VARIEDA", "..."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        QList<Registro> r = tres();
        // Puts a good, new record on parcel 9 before the damaged one. If rows were written before
        // all records had been checked, it would show up in the table and the comparison with
        // antes would fail.
        r.insert(1, FicheroDiagnostico::registro(QStringLiteral("12345678"), QStringLiteral("Z"), 9));
        // Index 2 is the third record, and the message counts from one, hence Registro 3.
        r[2] = conValor(r[2], c.campo, QLatin1String(c.valor));
        prompter.log.clear();
        const ResultadoImportacion res = importa(fichero(QStringLiteral("v2.dbf"), r), 2);
        EXPECT_EQ(res.estado, ResultadoImportacion::Estado::Rechazado);
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_EQ(prompter.log[0].text, QStringLiteral("El fichero seleccionado no es válido.\r\nRegistro 3, campo ") +
                                            QLatin1String(c.campo));
        EXPECT_EQ(contenido(), antes);
        EXPECT_FALSE(progreso.visible);
    }
}

// A damaged record stands for no incidence: the file is refused naming the record and the field, and nothing is
// written.
TEST_F(ImportarDiagnosticoTest, ADamagedRecordRefusesTheFileNamingItsField)
{
    importa(fichero(QStringLiteral("v1.dbf"), tres()), 1);
    const QStringList antes = contenido();
    const QStringList campos = FicheroDiagnostico::campos();
    Registro blanco;
    for (const QString& c : campos) blanco.insert(c, QString());
    // The fixture's helpers address a field by its position in the field list, so the positions
    // are looked up by name.
    const int dni = int(campos.indexOf(QStringLiteral("CD_DNI")));
    const int sup1 = int(campos.indexOf(QStringLiteral("NU_SUP_1")));
    const struct {
        const char* caso;
        Registro cambios;                          // values of the third record
        std::function<void(const QString&)> dana;  // then done to the file
        const char* detalle;
    } casos[] = {
        {"blank record", blanco, {}, "Registro 3, campo CD_DNI"},
        {"no applicant",
         {{QStringLiteral("CD_DNI"), QString()}, {QStringLiteral("CD_NIF"), QString()}},
         {},
         "Registro 3, campo CD_DNI"},
        // A DNI part that holds no digit but zeros names nobody, whatever letter comes with it.
        {"DNI of NULs",
         {},
         [&](const QString& r) { FicheroDiagnostico::sobrescribe(r, 2, dni, QByteArray(10, '\0')); },
         "Registro 3, campo CD_DNI"},
        {"blank DNI", {{QStringLiteral("CD_DNI"), QString()}}, {}, "Registro 3, campo CD_DNI"},
        {"DNI 0", {{QStringLiteral("CD_DNI"), QStringLiteral("0")}}, {}, "Registro 3, campo CD_DNI"},
        {"no letter",
         {{QStringLiteral("CD_DNI"), QStringLiteral("30000020")}, {QStringLiteral("CD_NIF"), QString()}},
         {},
         "Registro 3, campo CD_NIF"},
        {"no criterion", {{QStringLiteral("CD_CRITERI"), QString()}}, {}, "Registro 3, campo CD_CRITERI"},
        {"NUL inside the DNI",
         {},
         [&](const QString& r) {
             // The literal is split because an octal escape takes up to three digits: written
             // together, \0 and 567 would be read as \056 and then 7. The length 9 is given
             // because without it the array would end at the NUL; it takes 1234, the NUL and 5678.
             FicheroDiagnostico::sobrescribe(r, 2, dni,
                                             QByteArray("1234\0"
                                                        "5678Z",
                                                        9));
         },
         "Registro 3, campo CD_DNI"},
        {"line break in a text",
         {{QStringLiteral("TX_CVD_2"), QStringLiteral("UNO\r\nDOS")}},
         {},
         "Registro 3, campo TX_CVD_2"},
        {"memo field",
         {},
         [&](const QString& r) { FicheroDiagnostico::declaraTipo(r, sup1, 'M'); },
         "Registro 1, campo NU_SUP_1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QList<Registro> r = tres();
        // Field changes go into the record before the file is written. The memo case instead
        // alters the field's type, which holds for the whole table, so its message names record 1
        // and not 3.
        for (auto it = c.cambios.constBegin(); it != c.cambios.constEnd(); ++it) r[2].insert(it.key(), it.value());
        const QString v2 = fichero(QStringLiteral("v2.dbf"), r);
        // An empty std::function tests as false, so cases without damage skip the call.
        if (c.dana) c.dana(v2);
        prompter.log.clear();
        const ResultadoImportacion res = importa(v2, 2);
        EXPECT_EQ(res.estado, ResultadoImportacion::Estado::Rechazado);
        EXPECT_EQ(prompter.texts(),
                  QStringList{QStringLiteral("El fichero seleccionado no es válido.\r\n") + QLatin1String(c.detalle)});
        EXPECT_EQ(prompter.log.value(0).icon, Icon::Critical);
        EXPECT_EQ(contenido(), antes);
    }
}

// The key is stored as the windows store a CIF/NIF, in upper case; a CIF's own letter is the key's letter when its
// control character is a digit.
TEST_F(ImportarDiagnosticoTest, TheApplicantKeyIsStoredInUpperCase)
{
    const struct {
        const char* cif;
        const char* dni;
        const char* nif;
        const char* clave;
    } casos[] = {
        {"", "12345678", "z", "12345678Z"},
        {"", "12345678z", "", "12345678Z"},
        {"x", "123456", "s", "X0123456S"},
        {"B", "1234567", "4", "B12345674"},
    };
    // Each case takes its own parcel, so the four records are separate incidences, and claves is
    // built in the same order as the file to be compared with the column row by row.
    QList<Registro> registros;
    QStringList claves;
    for (const auto& c : casos) {
        Registro r = FicheroDiagnostico::registro(QLatin1String(c.dni), QLatin1String(c.nif),
                                                  static_cast<int>(registros.size()) + 1);
        r.insert(QStringLiteral("CD_CIF"), QLatin1String(c.cif));
        registros << r;
        claves << QString::fromLatin1(c.clave);
    }
    const ResultadoImportacion r = importa(fichero(QStringLiteral("v1.dbf"), registros), 1);
    EXPECT_EQ(r.estado, ResultadoImportacion::Estado::Importado);
    QStringList guardadas;
    for (const QVariant& v : columna("fIncCifNif")) guardadas << v.toString();
    EXPECT_EQ(guardadas, claves);
}

// A key that names no applicant of the register must be one the register itself would take; otherwise it stands for
// an incidence nobody answers while its applicant's is missing. The file is refused naming the field the key fails by.
TEST_F(ImportarDiagnosticoTest, AKeyThatNamesNobodyMustPassTheRegistersCheck)
{
    importa(fichero(QStringLiteral("v1.dbf"), tres()), 1);
    // Registered as another source may have brought it, with a letter the check refuses.
    t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1) VALUES (7, '30000001Z', 'RUIZ')"));
    const QStringList antes = contenido();
    // The letter follows the digits mod 23. 30000001 leaves 20, which is C; 30000002 leaves 21,
    // which is K, so Z is refused. The field named is the one holding the faulty part: with
    // 30000002Z the letter is inside CD_DNI, so that field is named instead of CD_NIF. 30000001Z
    // is accepted only because the register already has it.
    const struct {
        const char* cif;
        const char* dni;
        const char* nif;
        const char* campo;  // nullptr: accepted, stored as clave
        const char* clave;
    } casos[] = {
        {"", "30000001", "Ñ", "CD_NIF", nullptr},    {"", "30000001", "µ", "CD_NIF", nullptr},
        {"", "3000A001", "C", "CD_DNI", nullptr},    {"", "-30000001", "C", "CD_DNI", nullptr},
        {"", "3000 0001", "C", "CD_DNI", nullptr},   {"", "30000001-", "C", "CD_DNI", nullptr},
        {"", "9999999999", "C", "CD_NIF", nullptr},  {"", "1", "C", "CD_NIF", nullptr},
        {"A", "30000001", "C", "CD_NIF", nullptr},   {"", "30000002", "Z", "CD_NIF", nullptr},
        {"", "30000002Z", "", "CD_DNI", nullptr},    {"", "30000001", "Z", nullptr, "30000001Z"},
        {"", "30000001", "C", nullptr, "30000001C"}, {"", "30000001c", "", nullptr, "30000001C"},
    };
    // The refused cases must stay ahead of the accepted ones in the array: antes is taken once,
    // and the first accepted import changes the table.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cif) + "|" + c.dni + "|" + c.nif);
        QList<Registro> r = tres();
        r[2].insert(QStringLiteral("CD_CIF"), QString::fromUtf8(c.cif));
        r[2].insert(QStringLiteral("CD_DNI"), QString::fromUtf8(c.dni));
        r[2].insert(QStringLiteral("CD_NIF"), QString::fromUtf8(c.nif));
        prompter.log.clear();
        const ResultadoImportacion res = importa(fichero(QStringLiteral("v2.dbf"), r), 2);
        if (!c.campo) {
            EXPECT_EQ(res.estado, ResultadoImportacion::Estado::Importado);
            // The filter on FINCNUMVAL leaves out the row of parcel 3 created by validation 1,
            // which has another applicant key and stays in the table.
            EXPECT_EQ(t.scalar(QStringLiteral("SELECT fIncCifNif FROM D00INC WHERE CD_PARCELA = 3 AND FINCNUMVAL = 2"))
                          .toString(),
                      QLatin1String(c.clave));
            continue;
        }
        EXPECT_EQ(res.estado, ResultadoImportacion::Estado::Rechazado);
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El fichero seleccionado no es válido.\r\nRegistro 3, "
                                                               "campo ") +
                                                QLatin1String(c.campo)});
        EXPECT_EQ(prompter.log.value(0).icon, Icon::Critical);
        EXPECT_EQ(contenido(), antes);
    }
}

TEST_F(ImportarDiagnosticoTest, CancelLeavesTheTableAsItWasAndMarksNothingAbsent)
{
    importa(fichero(QStringLiteral("v1.dbf"), tres()), 1);
    const QStringList antes = contenido();
    // One record is already stored and the other, on parcel 5, is new, so both an update and an
    // insert would be visible if they were kept.
    const QString v2 =
        fichero(QStringLiteral("v2.dbf"),
                {tres()[0], FicheroDiagnostico::registro(QStringLiteral("12345678"), QStringLiteral("Z"), 5)});
    // Halfway through the check, then halfway through the writes.
    for (int tras : {1, 3}) {
        SCOPED_TRACE(tras);
        prompter.log.clear();
        // The counter still holds the steps of the earlier import, and cancelaTras is counted from
        // it. With two records the check takes steps 1 and 2, so step 3 falls in the writes.
        progreso.pasos = 0;
        progreso.cancelaTras = tras;
        const ResultadoImportacion r = ImportarDiagnostico(datos, prompter, progreso, v2, 2, false, false);
        EXPECT_EQ(r.estado, ResultadoImportacion::Estado::Cancelado);
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Proceso cancelado por el usuario")});
        EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
        EXPECT_EQ(contenido(), antes);
        // The transaction must be closed as well as undone; a level left open would carry over
        // into the next import.
        EXPECT_EQ(datos.nivelTransaccion(), 0);
    }
}

// Comparing the file's raw text with the table would never match a rounded value, so the same file
// imported twice would give a second row. Values are converted first and compared afterwards.
TEST_F(ImportarDiagnosticoTest, ValuesAreComparedAsStored)
{
    // Three decimals and an empty decimal field that is stored as 0.
    Registro r = FicheroDiagnostico::registro();
    r.insert(QStringLiteral("NU_SUP_1"), QStringLiteral("1.2345"));
    r.remove(QStringLiteral("NU_IDPROV"));
    importa(fichero(QStringLiteral("v1.dbf"), {r}), 1);
    const ResultadoImportacion res = importa(fichero(QStringLiteral("v2.dbf"), {r}), 2);
    EXPECT_EQ(res.nuevas, 0);
    EXPECT_EQ(res.actualizadas, 1);
    EXPECT_EQ(marcas(1), (QVariantList{1, 1, 2, 2, kNulo}));
    // A value that differs once stored is another incidence.
    importa(fichero(QStringLiteral("v3.dbf"), {conValor(r, "NU_SUP_1", QStringLiteral("1.2400"))}), 3);
    EXPECT_EQ(filas(), 2);
}

// The second record finds the row that the first has just produced, so the search must include
// rows added during the same import.
TEST_F(ImportarDiagnosticoTest, TwoEqualRecordsOfOneFileGiveOneNewRowAndOneUpdate)
{
    const Registro r = FicheroDiagnostico::registro();
    const ResultadoImportacion res = importa(fichero(QStringLiteral("v1.dbf"), {r, r}), 1);
    EXPECT_EQ(res.nuevas, 1);
    EXPECT_EQ(res.actualizadas, 1);
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("La importación del fichero de diagnóstico ha terminado "
                                                      "correctamente.\r\nSe han importado 1 incidencias y se han "
                                                      "actualizado 1"));
}

TEST_F(ImportarDiagnosticoTest, OfEqualStoredRowsTheEarliestIsUpdated)
{
    importa(fichero(QStringLiteral("v1.dbf"), tres().mid(0, 1)), 1);
    // A second stored copy of the incidence, later in the table.
    t.exec(QStringLiteral("INSERT INTO D00INC SELECT * FROM D00INC"));
    // Gives the copy its own number, so the rows differ only in that. The update must go to the
    // first one.
    t.exec(QStringLiteral("UPDATE D00INC SET fIncNumDia = 2 WHERE rowid = (SELECT max(rowid) FROM D00INC)"));
    importa(fichero(QStringLiteral("v2.dbf"), tres().mid(0, 1)), 2);
    // Only one of the two rows takes the delivery. The copy stays at validation 1 and is then
    // marked absent in 2, like a row missing from the file.
    EXPECT_EQ(columna("FINCULTVAL"), (QVariantList{2.0, 1.0}));
    EXPECT_EQ(columna("FINCVALDES"), (QVariantList{kNulo, 2.0}));
}

TEST_F(ImportarDiagnosticoTest, DeletedRecordsAreLeftOut)
{
    FicheroDiagnostico::Opciones o;
    // Positions count from zero, so 1 is the second record, on parcel 2.
    o.borrados = {1};
    importa(fichero(QStringLiteral("v1.dbf"), tres(), o), 1);
    EXPECT_EQ(columna("CD_PARCELA"), (QVariantList{1, 3}));
}

// Forty incidences of one applicant, on parcels 1 to 40.
QList<Registro> cuarenta()
{
    // Enough records for a file to be cut partway and still hold several whole ones.
    QList<Registro> l;
    for (int p = 1; p <= 40; ++p) l << FicheroDiagnostico::registro(QStringLiteral("12345678"), QStringLiteral("Z"), p);
    return l;
}

// A copy cut short or a forged header is refused before any record is read: what the file no longer holds is not
// taken for solved.
TEST_F(ImportarDiagnosticoTest, ATableWhoseHeaderDisagreesWithItsSizeIsRefusedWhole)
{
    // Stops the test if the forty rows are not there, because a cut file wrongly accepted would
    // show as rows marked absent.
    ASSERT_EQ(importa(fichero(QStringLiteral("v1.dbf"), cuarenta()), 1).nuevas, 40);
    const QStringList antes = contenido();
    // The number of records present is what the file size allows at the declared record length:
    // with five whole records and part of a sixth it is 5, and at 65535 bytes each not even one
    // fits. 4294967295 is the largest unsigned 32-bit count and must be reported as such, not as a
    // negative number.
    const struct {
        const char* caso;
        std::function<void(const QString&)> dana;
        const char* detalle;
    } casos[] = {
        {"cut in its sixth record", [](const QString& r) { FicheroDiagnostico::corta(r, 5, 300); },
         "La cabecera declara 40 registros y el fichero contiene 5."},
        {"ten million records", [](const QString& r) { FicheroDiagnostico::declaraRegistros(r, 10000000); },
         "La cabecera declara 10000000 registros y el fichero contiene 40."},
        {"the greatest count", [](const QString& r) { FicheroDiagnostico::declaraRegistros(r, 4294967295u); },
         "La cabecera declara 4294967295 registros y el fichero contiene 40."},
        {"records of 65535 bytes", [](const QString& r) { FicheroDiagnostico::declaraLongitud(r, 65535); },
         "La cabecera declara 40 registros y el fichero contiene 0."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString v2 = fichero(QStringLiteral("v2.dbf"), cuarenta());
        c.dana(v2);
        prompter.log.clear();
        // Removes the titles left by the first import, so that an empty list proves that this file
        // never reached the reading stage.
        progreso.titulos.clear();
        const ResultadoImportacion r = importa(v2, 2);
        EXPECT_EQ(r.estado, ResultadoImportacion::Estado::Rechazado);
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_EQ(prompter.log[0].text,
                  QStringLiteral("El fichero seleccionado no es válido.\r\n") + QString::fromUtf8(c.detalle));
        EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
        // A header that disagrees is reported to the user only; the error record is kept for
        // failures while reading.
        EXPECT_TRUE(prompter.errors.isEmpty());
        EXPECT_TRUE(progreso.titulos.isEmpty());  // refused before the reading began
        EXPECT_EQ(contenido(), antes);
    }
}

// The file fails under the reader after its first record (an interrupted copy): the refusal names the first record
// that could not be read, the reader's own word goes to the error record, and nothing is written.
TEST_F(ImportarDiagnosticoTest, ARecordThatCannotBeReadRefusesTheFileNamingIt)
{
    importa(fichero(QStringLiteral("v1.dbf"), cuarenta()), 1);
    const QStringList antes = contenido();
    const QString v2 = fichero(QStringLiteral("v2.dbf"), cuarenta());
    progreso.pasos = 0;
    // The cut is made at the first step, after the header has been checked against a file that
    // still had forty records. Ten remain, so the eleventh is the first that cannot be read.
    progreso.alPaso = [&](int paso) {
        if (paso == 1) FicheroDiagnostico::corta(v2, 10);
    };
    prompter.log.clear();
    const ResultadoImportacion r = importa(v2, 2);
    EXPECT_EQ(r.estado, ResultadoImportacion::Estado::Rechazado);
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text, QStringLiteral("El fichero seleccionado no es válido.\r\nRegistro 11"));
    EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].number, ErrorNumber::DeviceIo);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("ImportarDiagnostico"));
    EXPECT_EQ(contenido(), antes);
    EXPECT_FALSE(progreso.visible);
}

// Flags of logical fields are kept as the listings select them: "V" true, "F" false, empty unset.
TEST_F(ImportarDiagnosticoTest, LogicalFlagsAreStoredAsVOrF)
{
    // The two arrays go in parallel: a question mark and a blank both mean unset and are stored as
    // empty text, while lower case letters and Y are accepted too.
    const char* valores[] = {"T", "t", "Y", "F", "n", "?", ""};
    const char* guardados[] = {"V", "V", "V", "F", "F", "", ""};
    QList<Registro> l;
    for (int i = 0; i < int(std::size(valores)); ++i) {
        Registro r = FicheroDiagnostico::registro(QStringLiteral("12345678"), QStringLiteral("Z"), i + 1);
        r.insert(QStringLiteral("LG_ACEPTAD"), QLatin1String(valores[i]));
        // The second flag takes the values in reverse: with seven of them, record 0 has T in
        // LG_ACEPTAD and a blank in LG_VISTO. A mix-up of the two columns would therefore be
        // noticed.
        r.insert(QStringLiteral("LG_VISTO"), QLatin1String(valores[std::size(valores) - 1 - i]));
        l << r;
    }
    FicheroDiagnostico::Opciones o;
    o.logicos = true;
    ASSERT_EQ(importa(fichero(QStringLiteral("v1.dbf"), l, o), 1).nuevas, int(std::size(valores)));
    QStringList aceptados, vistos;
    for (int i = 0; i < int(std::size(guardados)); ++i) {
        aceptados << QString::fromLatin1(guardados[i]);
        vistos << QString::fromLatin1(guardados[std::size(guardados) - 1 - i]);
    }
    const auto textos = [&](const char* c) {
        QStringList l;
        for (const QVariant& v : columna(c)) l << v.toString();
        return l;
    };
    EXPECT_EQ(textos("LG_ACEPTAD"), aceptados);
    EXPECT_EQ(textos("LG_VISTO"), vistos);
    // Imported again, every incidence is found again.
    EXPECT_EQ(importa(fichero(QStringLiteral("v2.dbf"), l, o), 2).actualizadas, int(std::size(valores)));
}

// The proposal is 1 for an empty table and otherwise one above the last number imported. An unused
// number is accepted without any question.
TEST_F(ImportarDiagnosticoTest, TheNumberIsProposedAndCheckedAgainstThoseImported)
{
    EXPECT_EQ(PropuestaValidacion(datos, prompter), 1);
    const QString ruta = fichero(QStringLiteral("diag.dbf"), tres());
    bool troceado = true, existe = true;
    EXPECT_TRUE(NumValCorrecto(datos, prompter, ruta, 1, troceado, existe));
    EXPECT_FALSE(troceado);
    EXPECT_FALSE(existe);
    EXPECT_TRUE(prompter.log.isEmpty());
    importa(ruta, 1);
    importa(ruta, 2);
    EXPECT_EQ(PropuestaValidacion(datos, prompter), 3);
    // Cancel keeps the dialog open.
    prompter.log.clear();
    prompter.answers = {Answer::Cancel};
    // This test writes no 0912.dbf, so the split flag can only come from the name. Both flags are
    // set even though the user cancels and the function returns false.
    EXPECT_FALSE(NumValCorrecto(datos, prompter, dir.filePath(QStringLiteral("0912.dbf")), 2, troceado, existe));
    EXPECT_TRUE(troceado);
    EXPECT_TRUE(existe);
    // Only the base name counts, whatever the case of the extension. One letter makes diag1 a
    // whole file, and an empty base name does not count as all digits.
    EXPECT_TRUE(EsFicheroTroceado(QStringLiteral("/datos/120003.DBF")));
    EXPECT_FALSE(EsFicheroTroceado(QStringLiteral("/datos/diag1.dbf")));
    EXPECT_FALSE(EsFicheroTroceado(QStringLiteral("/datos/.dbf")));
}

}  // namespace
