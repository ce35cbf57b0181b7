/*
 * Builds small remittance files record by record and checks what the block verification answers
 * for them: whether the block passes and which single incidence it reports. bloqueDe lines up
 * records of the right length, verifica writes them after another applicant's block and runs the
 * check, and hallazgo reduces the outcome to one text, blank when the block passes. From there the
 * tests vary one thing at a time: the record types present, a line's length, the entity code, the
 * control code. Failures that leave no incidence are tested through verifica itself, since
 * hallazgo expects exactly one for a failed block.
 */
#include <gtest/gtest.h>

#include "remesa_fixture.h"
#include "remittance/calcula_dc.h"
#include "remittance/verificacion.h"

namespace {

using Remesar::IncidenciaRemesa;

// Line lengths of the record types as the agency's table gives them (P17 has none there).
int longitudDe(const QString& tipo)
{
    // value() gives 0 for a type that has no row here, so a new record type needs its length in
    // this table before lineaDe can build a line for it. The P17 row gives its test line a length
    // to be built with; LongitudYTipo expects the check to refuse it.
    static const QHash<QString, int> l{{"DG0", 900},
                                       {"DG7", 401},
                                       {"DER", 57},
                                       {"DED", 99},
                                       {"RAS", 439},
                                       {"PC1", 391},
                                       {"PC7", 155},
                                       {"PSU", 130},
                                       {"PGR", 94},
                                       {"RPG", 120},
                                       {"DPG", 107},
                                       {"PPG", 67},
                                       {"VN0", 69},
                                       {"OVC", 174},
                                       {"LAC", 59},
                                       {"ICR", 393},
                                       {"ADI", 139},
                                       {"CTR", 88},
                                       {"CTA", 186},
                                       {"DAP", 85},
                                       {"COM", 61},
                                       {"SUB", 196},
                                       {"LCO", 107},
                                       {"LC7", 38},
                                       {"IMP", 544},
                                       {"SLS", 64},
                                       {"P17", 88},
                                       {"DOC", 306},
                                       {"GAA", 70},
                                       // The modification records, at the columns the import reads.
                                       {"MI1", 379},
                                       {"MI2", 379},
                                       {"MI3", 379},
                                       {"MF1", 383},
                                       {"MF2", 383},
                                       {"MF3", 383},
                                       {"MRA", 563},
                                       {"MDC", 313},
                                       {"MCI", 100},
                                       {"MCF", 104}};
    return l.value(tipo);
}

// Two applicants are registered: kCif, whose block is under test, and kOtro, whose block verifica
// puts in front of it. The file therefore does not begin with the block looked for, and the check
// has to find it by its "*" line.
class Verificacion : public ::testing::Test, public RemesaFixture {
protected:
    Verificacion()
    {
        solicitante(kCif);
        solicitud();
        solicitante(kOtro);
    }

    inline static const QString kOtro = QStringLiteral("87654321X");

    // A line of the type at its length; DG0 and DG7 with the entity code and "P" or "M" at 71.
    static QString lineaDe(const QString& tipo, const QString& entidad = QStringLiteral("103010001"),
                           const QString& modificacion = QStringLiteral("P"))
    {
        // Columns count from 1, as in the record layouts: the nine characters of the entity code
        // at 58 fill columns 58 to 66, and the five zeros at 840 fill 840 to 844. The tests that
        // change a finished line use QString positions, which count from 0, so the same code is at
        // 839 there.
        Linea l(longitudDe(tipo));
        l.en(1, tipo);
        if (tipo == QLatin1String("DG0")) l.en(58, entidad).en(71, modificacion).en(840, "00000");
        // A DG7 carries its control code at 338 instead of 840; its line is 401 long, so the DG0
        // column would lie beyond its end.
        if (tipo == QLatin1String("DG7")) l.en(58, entidad).en(338, "00000");
        return l;
    }
    static QStringList bloqueDe(const QStringList& tipos)
    {
        QStringList l{"*" + kCif};
        for (const QString& t : tipos) l << lineaDe(t);
        return l;
    }

    // The check's answer together with a copy of the incidences it left. The copy is needed
    // because verifica empties its own list before it returns.
    struct Resultado {
        bool bien;
        QList<IncidenciaRemesa> incidencias;
    };
    // The block after another applicant's, checked from the file's start and from its bytes as the run checks it
    // (which always compares codes, after every other check: so where this check compares them or finds something):
    // both must agree, and that is the result.
    Resultado verifica(const QStringList& bloque, bool comparar = false)
    {
        const QStringList otro{"*" + kOtro, lineaDe("DER")};
        EXPECT_FALSE(TextFile::writeLines(ruta, otro));
        // Measured between the two writes: the size of the other applicant's block is the offset
        // at which the block under test begins, so reading from there gives that block's bytes and
        // nothing before them.
        const qint64 inicio = QFileInfo(ruta).size();
        EXPECT_FALSE(TextFile::writeLines(ruta, bloque, TextFile::Writer::Mode::Append));
        // Elements of a braced list are evaluated from left to right, so the check has filled the
        // list by the time it is copied into the second member. With the copy taken first, the
        // result would hold no incidences.
        Resultado r{Remesar::VerificacionPOSTERIOR(datos, prompter, kCif, kSol, ruta, incidenciasInicio_, comparar,
                                                   carpeta, nombre),
                    incidenciasInicio_};
        // A block that passes without the comparison usually still carries 00000 as its code. The
        // check from bytes would compare that with the calculated code and report a difference, so
        // the two answers could not agree and the second check is left out.
        if (comparar || !r.bien) {
            QFile f(ruta);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.seek(inicio));
            QList<IncidenciaRemesa> desdeBytes;
            const bool bien = Remesar::VerificacionPOSTERIOR(datos, prompter, kCif, kSol, f.readAll(), desdeBytes);
            EXPECT_EQ(bien, r.bien);
            EXPECT_EQ(desdeBytes, r.incidencias);
        }
        // Several tests call verifica many times on one fixture. An incidence left here could be
        // counted again with the next block, and hallazgo accepts exactly one.
        incidenciasInicio_.clear();
        return r;
    }
    // The one finding of a block that fails, or "" when it passes.
    QString hallazgo(const QStringList& bloque, bool comparar = false)
    {
        const Resultado r = verifica(bloque, comparar);
        EXPECT_TRUE(prompter.errors.isEmpty());
        if (r.bien) {
            EXPECT_TRUE(r.incidencias.isEmpty());
            return {};
        }
        // EXPECT_EQ records a failure and goes on, so the empty list has to be caught before
        // first(), which needs an element. The text "(ninguna)" then makes the caller's own
        // comparison fail as well, with a readable value.
        EXPECT_EQ(r.incidencias.size(), 1);
        if (r.incidencias.isEmpty()) return QStringLiteral("(ninguna)");
        EXPECT_EQ(r.incidencias.first().cifNif, kCif);
        EXPECT_EQ(r.incidencias.first().solicitud, kSol);
        return r.incidencias.first().texto;
    }

private:
    // Empty between calls of verifica, which fills and clears it. It is private because the test
    // bodies are derived classes: they get the incidences through Resultado.
    QList<IncidenciaRemesa> incidenciasInicio_;
};

TEST_F(Verificacion, ReglasDeCoherencia)
{
    // One block by its record types, the value of the sugar-beet flag stored for the application,
    // and the text expected. The text is a UTF-8 literal, so it goes through fromUtf8 before it is
    // compared.
    struct Caso {
        QStringList tipos;
        bool remolacha;
        const char* hallazgo;
    };
    const char* const lista = "Falta registro listado comprobación PAC";
    // A block may break several rules, but one finding is expected, so the order in which the
    // rules are applied is tested too. {"DG0", "PGR"} lacks the DPG, the LCO and the IMP and
    // reports the DPG; with the DPG added the finding moves on to the list record. In the same way
    // {"DG0", "ICR", "COM"} reports the list, and once LCO is there the IMP.
    const Caso casos[] = {
        {{"DG0", "RAS"}, false, "RAS sin PAC/CAS/FOR-2080/FOR-1257/FOR-1698"},
        {{"DG0", "PC1"}, false, "PAC/CAS/OLI/FOR/FOR-1698 sin RAS"},
        {{"DG0", "PGR"}, false, "PGR sin DPG"},
        {{"DG0", "PGR", "DPG"}, false, lista},
        {{"DG0", "DPG"}, false, "DPG sin PGR"},
        {{"DG0", "PPG"}, false, "PPG sin PGR"},
        {{"DG0", "VN0"}, false, "VN sin PGR"},
        {{"DG0", "OVC"}, false, "OVICAP sin PGR"},
        {{"DG0", "LAC"}, false, "LAC sin PGR"},
        {{"DG0", "RPG"}, false, "PGR sin RPG"},
        {{"DG0", "CTR"}, false, "CTR sin DOC"},
        {{"DG0", "DAP"}, false, "DAP sin DOC"},
        {{"DG0", "CTA"}, false, "CTA sin DOC"},
        {{"DG0", "PSU"}, false, "SUB sin PAC,OLI,CAS o GAN"},
        {{"DG0", "ICR"}, false, "ICR sin COND"},
        {{"DG0", "ADI"}, false, "Control Administrativo sin ICR"},
        {{"DG0", "DED"}, false, "DED sin DER"},
        {{"DG0"}, false, "DG sin nada más"},
        {{"DER"}, false, "Modificación sin DG"},
        {{"SUB"}, false, "SUB sin DG"},
        {{"PGR"}, false, "PGR sin DPG"},
        {{"PGR", "DPG", "VN0"}, false, "PAC/VN/OV/ICR sin DG"},
        {{"PGR", "DPG"}, false, lista},
        {{}, false, "Ni DG ni PGR"},
        {{"DG7", "PC7"}, true, "Complementaria de remolacha sin DG7, REM ó LC7"},
        {{"DG0", "ICR", "COM"}, false, lista},
        {{"DG0", "ICR", "COM", "LCO"}, false, "Falta registro IMP"},
    };
    for (const Caso& c : casos) {
        // Some texts are expected by more than one row, such as the missing list record, so the
        // types are added to tell which row failed.
        SCOPED_TRACE(c.hallazgo + (" " + c.tipos.join(",")).toStdString());
        // Written for every row, also when it is 0: the flag stays in the database from one case
        // to the next, and the DG7 case leaves it at 1 just before two ordinary blocks are
        // checked.
        pon("D00DE1", {{"FDE1COMREM", c.remolacha ? 1 : 0}});
        EXPECT_EQ(hallazgo(bloqueDe(c.tipos)), QString::fromUtf8(c.hallazgo));
    }
}

TEST_F(Verificacion, BloquesQuePasan)
{
    const QList<QStringList> casos = {
        {"DG0", "ICR", "COM", "LCO", "IMP"},
        {"DG0", "RAS", "PC1", "LCO", "IMP"},
        {"DG0", "RAS", "PC1", "PGR", "DPG", "PPG", "RPG", "VN0", "LCO", "CTR", "DOC", "IMP"},
    };
    for (const QStringList& tipos : casos)
        EXPECT_EQ(hallazgo(bloqueDe(tipos)), QString()) << tipos.join(",").toStdString();
    // A modification (DG0 "M" at 71) skips the rules.
    EXPECT_EQ(hallazgo({"*" + kCif, lineaDe("DG0", "103010001", "M"), lineaDe("RAS")}), QString());
    // The second passing block above without its last record: the IMP is demanded even when the
    // other rules are met.
    EXPECT_EQ(hallazgo(bloqueDe({"DG0", "RAS", "PC1", "LCO"})), QStringLiteral("Falta registro IMP"));
    // A complementary sugar-beet block needs neither LCO nor IMP.
    pon("D00DE1", {{"FDE1COMREM", 1}});
    // The counterpart of the DG7 and PC7 case in ReglasDeCoherencia, which fails with the same
    // flag set: adding the LC7 is enough to make it pass.
    EXPECT_EQ(hallazgo(bloqueDe({"DG7", "PC7", "LC7"})), QString());
}

TEST_F(Verificacion, LongitudYTipo)
{
    QStringList b = bloqueDe({"DG0", "ICR", "COM", "LCO", "IMP"});
    // From 900 characters to 899: one character less is already an incorrect length.
    b[1].chop(1);
    EXPECT_EQ(hallazgo(b), QStringLiteral("Longitud de la linea 1 (DG0) incorrecta"));
    EXPECT_EQ(hallazgo(bloqueDe({"DG0", "P17"})), QStringLiteral("Longitud de la linea 2 (P17) incorrecta"));
    b = bloqueDe({"DG0", "ICR", "COM"});
    b << "XYZ" + QString(40, QLatin1Char(' '));
    EXPECT_EQ(hallazgo(b), QStringLiteral("Longitud de la linea 4 (XYZ) incorrecta"));
    // The SLS line has its proper 64 characters, so it gets past the length and is refused for its
    // type. The two kinds of finding are told apart this way: length first, then type.
    EXPECT_EQ(hallazgo(bloqueDe({"DG0", "ICR", "SLS"})), QStringLiteral("Tipo de línea incorrecta (SLS)"));
    // Lines are read upper-cased.
    b = bloqueDe({"DG0", "ICR", "COM", "LCO", "IMP"});
    b[5] = b[5].toLower();
    EXPECT_EQ(hallazgo(b), QString());
}

// Modification records are accepted but for the form-2 ones, which the block must not carry.
TEST_F(Verificacion, ModificationRecordsByType)
{
    const auto modificacion = [&](const char* tipo) {
        return QStringList{"*" + kCif, lineaDe("DG0", QStringLiteral("103010001"), QStringLiteral("M")),
                           lineaDe(QLatin1String(tipo))};
    };
    for (const char* tipo : {"MI1", "MI3", "MF1", "MF3", "MRA", "MDC"})
        EXPECT_EQ(hallazgo(modificacion(tipo)), QString()) << tipo;
    // These lines are built at the lengths of the table, so the refusal comes from the type alone.
    for (const char* tipo : {"MI2", "MF2", "MCI", "MCF"})
        EXPECT_EQ(hallazgo(modificacion(tipo)),
                  QStringLiteral("Tipo de línea incorrecta (%1)").arg(QLatin1String(tipo)))
            << tipo;
    QStringList corta = modificacion("MI1");
    // Cut from 379 to 278 characters. MI1 is an accepted type, so what is reported is the length.
    corta[2].truncate(278);
    EXPECT_EQ(hallazgo(corta), QStringLiteral("Longitud de la linea 2 (MI1) incorrecta"));
}

TEST_F(Verificacion, CodigoDeEntidad)
{
    // The rest of the block passes the coherence rules and the code is not compared, so the entity
    // code is the one thing that decides the outcome.
    const auto con = [&](const char* entidad) {
        return hallazgo({"*" + kCif, lineaDe("DG0", QLatin1String(entidad)), lineaDe("ICR"), lineaDe("COM"),
                         lineaDe("LCO"), lineaDe("IMP")});
    };
    EXPECT_EQ(con("103010001"), QString());
    EXPECT_EQ(con("102010001"), QString());  // one of the two provinces beside the region's
    // The second and third digits are the province: 03 and 02 pass, 01 does not and has a text of
    // its own, without the code in it. The other refusals quote the whole code.
    EXPECT_EQ(con("101010001"), QStringLiteral("El código de entidad hace referencia a provincia no meridana"));
    EXPECT_EQ(con("103880001"), QStringLiteral("Código de entidad incorrecto (103880001)"));
    EXPECT_EQ(con("303010001"), QStringLiteral("Código de entidad incorrecto (303010001)"));
    // A collaborating entity's office must be entitled; a receiving office is not looked up there.
    EXPECT_EQ(con("203100001"), QString());
    // Differs from the next code in the first digit alone: 2 makes the office be looked up and
    // refused, 1 lets the same 109999 through.
    EXPECT_EQ(con("203109999"), QStringLiteral("Código de entidad incorrecto (203109999)"));
    EXPECT_EQ(con("103109999"), QString());
}

TEST_F(Verificacion, CodigoDeControl)
{
    QStringList b = bloqueDe({"DG0", "ICR", "COM", "LCO", "IMP"});
    // Without the comparison the placeholder passes; with it the code must be there.
    EXPECT_EQ(hallazgo(b), QString());
    // The block is written alone here, while hallazgo writes it after another applicant's. The
    // same value is expected in both, so the calculation must take the one applicant's block and
    // not the whole file.
    ASSERT_FALSE(TextFile::writeLines(ruta, b));
    const long c = Funciones::CalculaDC(kCif, carpeta, nombre);
    // A calculated code of 0 would equal the 00000 placeholder, and the mismatch expected next
    // could not happen.
    ASSERT_GT(c, 0);
    EXPECT_EQ(hallazgo(b, true), QStringLiteral("El dígito de control no coincide. Calculado=%1 Fichero=0").arg(c));
    // Position 839 is column 840, and the code is padded with zeros to five digits: 427 would be
    // written as 00427. Writing it into the line must not change the calculation, or the block
    // could not pass; the next case shows the same, with 00012 in place and the calculated value
    // still c.
    b[1].replace(839, 5, QString::number(c).rightJustified(5, QLatin1Char('0')));
    EXPECT_EQ(hallazgo(b, true), QString());
    // Both codes are compared and shown as numbers, so 00012 appears in the finding as 12.
    b[1].replace(839, 5, QStringLiteral("00012"));
    EXPECT_EQ(hallazgo(b, true), QStringLiteral("El dígito de control no coincide. Calculado=%1 Fichero=12").arg(c));
    // A block whose code cannot be computed: its CIF/NIF holds a hyphen.
    const QString cif = QStringLiteral("1234-678Z");
    b = bloqueDe({"DG0", "ICR", "COM", "LCO", "IMP"});
    b[0] = "*" + cif;
    ASSERT_FALSE(TextFile::writeLines(ruta, b));
    QList<IncidenciaRemesa> i;
    // The comparison is off and the block still fails: the code is calculated in either case, and
    // a failure to calculate it is a finding by itself.
    EXPECT_FALSE(Remesar::VerificacionPOSTERIOR(datos, prompter, cif, 1, ruta, i, false, carpeta, nombre));
    EXPECT_EQ(i, (QList<IncidenciaRemesa>{{cif, "Error al calcular el dígito de control", 1}}));
}

TEST_F(Verificacion, SinBloqueDelSolicitante)
{
    // The file exists and holds a block, but of another applicant. That gives the same finding as
    // a block with no records at all, and so does an empty byte array below.
    ASSERT_FALSE(TextFile::writeLines(ruta, {"*" + kOtro, lineaDe("DER")}));
    QList<IncidenciaRemesa> i;
    EXPECT_FALSE(Remesar::VerificacionPOSTERIOR(datos, prompter, kCif, kSol, ruta, i, false, carpeta, nombre));
    EXPECT_EQ(i, (QList<IncidenciaRemesa>{{kCif, "Ni DG ni PGR", kSol}}));
    i.clear();
    EXPECT_FALSE(Remesar::VerificacionPOSTERIOR(datos, prompter, kCif, kSol, QByteArray(), i));
    EXPECT_EQ(i, (QList<IncidenciaRemesa>{{kCif, "Ni DG ni PGR", kSol}}));
}

TEST_F(Verificacion, ErroresSinHallazgo)
{
    // A code place that holds no number is an error, shown, without a finding.
    QStringList b = bloqueDe({"DG0", "ICR", "COM", "LCO", "IMP"});
    b[1].replace(839, 5, QStringLiteral("0A000"));
    // verifica is called directly because hallazgo expects no errors shown and one incidence, and
    // this case has it the other way round.
    const Resultado r = verifica(b);
    EXPECT_FALSE(r.bien);
    EXPECT_TRUE(r.incidencias.isEmpty());
    // Two errors from one call of verifica: a failed check is repeated from the bytes, and both
    // readings meet the same bad code.
    ASSERT_EQ(prompter.errors.size(), 2);
    EXPECT_EQ(prompter.errors.first().procedure, QStringLiteral("VerificacionPOSTERIOR"));
    // The application's rows cannot be read: false, nothing shown, no finding.
    prompter.errors.clear();
    // Comes last because verifica and the fixture's rows are of no more use once the table is
    // gone. The errors were cleared just before, so an empty list proves that this failure shows
    // nothing.
    t.exec(QStringLiteral("DROP TABLE D00ASR"));
    QList<IncidenciaRemesa> i;
    EXPECT_FALSE(Remesar::VerificacionPOSTERIOR(datos, prompter, kCif, kSol, ruta, i, false, carpeta, nombre));
    EXPECT_TRUE(i.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

}  // namespace
