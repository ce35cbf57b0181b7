/*
 * Checks the tables that describe fixed-width text records, one table for the remesa and one for
 * the ficha. A record type is looked up by its three letters, either with find, which gives a
 * pointer or null, or with lookup, which fills a layout and returns an Error that tests false on
 * success. The layouts then serve to check a line's length and to place its fields. Columns count
 * from 1 and a field's end is its last column, so a record's length is also its last possible
 * column.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "shell/text/registros_remesa.h"

using Funciones::oRegistrosFicha;
using Funciones::oRegistrosRemesa;

namespace {
// Builds a line of exactly the given length: the type, then the fill character. The type must have
// three letters and the length be at least 3, since the fill takes length - 3 characters.
QString lineOf(const char* type, int length, QChar fill = QLatin1Char('X'))
{
    return QString::fromLatin1(type) + QString(length - 3, fill);
}
}  // namespace

TEST(Registros, LookUpIgnoresLetterCase)
{
    const RecordLayout* dg0 = oRegistrosRemesa().find(QStringLiteral("dg0"));
    ASSERT_NE(dg0, nullptr);
    EXPECT_EQ(dg0->type(), QStringLiteral("DG0"));
    EXPECT_EQ(dg0->length, 900);
    EXPECT_EQ(dg0->entityCodeAt(), 58);
    // The code (840-844) follows the counted range and leaves the print date at 834-839 alone.
    EXPECT_EQ(dg0->controlCodeAt(), 840);
    EXPECT_EQ(dg0->controlRangeEnd, 833);
    EXPECT_EQ(oRegistrosRemesa().all().size(), 56u);
}

TEST(Registros, PositionsOfTheTypesThatCarryThem)
{
    struct Case {
        const RecordLayoutTable& table;
        const char* type;
        int length;
        // An empty optional means that the type has no such position, and it is compared as such:
        // a layout that reports a position where none is expected fails too.
        std::optional<int> codeAt, rangeEnd, entityAt;
    };
    // Where there is a control code it starts seven columns after the counted range ends, leaving
    // six between them: 331 and 338 in DG7, 585 and 592 in FIC. PGR and VN0 have a range that runs
    // to the end of the line and no code.
    const Case cases[] = {
        {oRegistrosRemesa(), "DG7", 401, 338, 331, 58},
        {oRegistrosRemesa(), "PGR", 94, std::nullopt, 94, std::nullopt},
        {oRegistrosRemesa(), "VN0", 69, std::nullopt, 69, std::nullopt},
        {oRegistrosRemesa(), "CRS", 99, std::nullopt, std::nullopt, std::nullopt},
        {oRegistrosRemesa(), "I38", 357, std::nullopt, std::nullopt, std::nullopt},
        {oRegistrosFicha(), "FIC", 635, 592, 585, 53},
        {oRegistrosFicha(), "uso", 319, std::nullopt, std::nullopt, std::nullopt},
        {oRegistrosFicha(), "GAN", 117, std::nullopt, std::nullopt, std::nullopt},
        {oRegistrosFicha(), "OIN", 421, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        RecordLayout layout;
        ASSERT_FALSE(c.table.lookup(QString::fromLatin1(c.type), layout)) << c.type;
        EXPECT_EQ(layout.length, c.length) << c.type;
        EXPECT_EQ(layout.controlCodeAt(), c.codeAt) << c.type;
        EXPECT_EQ(layout.controlRangeEnd, c.rangeEnd) << c.type;
        EXPECT_EQ(layout.entityCodeAt(), c.entityAt) << c.type;
    }
}

TEST(Registros, TypesWithoutEntryFail)
{
    // A type known to one table is still unknown to the other: GAN and FIC belong to the ficha,
    // DG0 and CRS to the remesa.
    const std::pair<const RecordLayoutTable*, const char*> cases[] = {
        {&oRegistrosRemesa(), "PC6"}, {&oRegistrosRemesa(), "MIN"}, {&oRegistrosRemesa(), "GAN"},
        {&oRegistrosRemesa(), "FIC"}, {&oRegistrosFicha(), "DG0"},  {&oRegistrosFicha(), "CRS"},
    };
    for (const auto& [table, type] : cases) {
        RecordLayout layout;
        // A value no layout has, to show that a failed lookup leaves the caller's layout as it
        // was.
        layout.length = -1;
        const Error e = table->lookup(QString::fromLatin1(type), layout);
        EXPECT_TRUE(e) << type;
        EXPECT_TRUE(e.description.contains(QString::fromLatin1(type)));
        EXPECT_EQ(layout.length, -1);
        EXPECT_EQ(table->find(QString::fromLatin1(type)), nullptr);
    }
}

TEST(Registros, LineLengthChecks)
{
    const RecordLayoutTable& t = oRegistrosRemesa();
    EXPECT_TRUE(t.lengthOk(lineOf("CRS", 99)));
    EXPECT_TRUE(t.lengthOk(lineOf("crs", 99)));
    // 3 letters and 54 times Ñ make 57 characters but 111 bytes in UTF-8, so a count of bytes
    // would refuse this line.
    EXPECT_TRUE(t.lengthOk(lineOf("DER", 57, QChar(0x00D1))));  // characters, not UTF-8 bytes
    EXPECT_FALSE(t.lengthOk(lineOf("CRS", 98)));
    EXPECT_FALSE(t.lengthOk(lineOf("CRS", 100)));
    // With no entry there is no length to compare with, so an unknown type fails at whatever
    // length, and so does a null line.
    EXPECT_FALSE(t.lengthOk(lineOf("PC6", 391)));
    EXPECT_FALSE(t.lengthOk(QString()));

    EXPECT_FALSE(t.checkLine(lineOf("DG0", 900), 1));
    // The second argument is the line number and serves only for the message; the length is judged
    // from the line alone.
    const Error shortLine = t.checkLine(lineOf("DG0", 899), 7);
    ASSERT_TRUE(shortLine);
    EXPECT_EQ(shortLine.description, QStringLiteral("Línea 7: el registro DG0 tiene 899 caracteres y debe tener 900"));
    const Error longLine = oRegistrosFicha().checkLine(lineOf("USO", 325), 3);
    EXPECT_EQ(longLine.description, QStringLiteral("Línea 3: el registro USO tiene 325 caracteres y debe tener 319"));
    // An unknown type gets a message of its own, without lengths.
    const Error unknown = t.checkLine(lineOf("XYZ", 80), 12);
    EXPECT_EQ(unknown.description, QStringLiteral("Línea 12: tipo de registro desconocido «XYZ»"));
}

TEST(Registros, RecordsWithoutEntryAreDescribedApart)
{
    // These types have a layout but no entry in the remesa table, so the length check above would
    // refuse them as unknown. The two sources must stay apart: find gives null for these, and
    // RegistroSinEntrada gives null for DG0, which has an entry.
    const std::pair<const char*, int> cases[] = {{"P17", 88}, {"P31", 86}, {"SOL", 47}, {"aed", 144}, {"SLC", 38}};
    for (const auto& [type, length] : cases) {
        const RecordLayout* l = Funciones::RegistroSinEntrada(QString::fromLatin1(type));
        ASSERT_NE(l, nullptr) << type;
        EXPECT_EQ(l->length, length) << type;
        EXPECT_LE(l->lastColumn(), length) << type;
        EXPECT_EQ(oRegistrosRemesa().find(QString::fromLatin1(type)), nullptr) << type;
    }
    EXPECT_EQ(Funciones::RegistroSinEntrada(QStringLiteral("DG0")), nullptr);
}

TEST(Registros, NoColumnIsDescribedTwice)
{
    QList<const RecordLayout*> layouts;
    for (const RecordLayout& l : oRegistrosRemesa().all()) layouts << &l;
    for (const char* type : {"P17", "P31", "SOL", "AED", "SLC"})
        layouts << Funciones::RegistroSinEntrada(QString::fromLatin1(type));
    for (const RecordLayout* l : layouts) {
        // A copy, since the layouts are shared and const and the sort below changes the order.
        QList<FixedRecord::Field> fields = l->fields;
        std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
        // Once sorted by start, comparing neighbours is enough: if each field starts after the end
        // of the one before, no two fields share a column. The last field then also has the
        // highest end, which is what the check against the length relies on.
        for (qsizetype i = 1; i < fields.size(); ++i)
            EXPECT_GT(fields[i].start, fields[i - 1].end())
                << l->type().toStdString() << " " << fields[i].name.toStdString();
        EXPECT_LE(fields.last().end(), l->length) << l->type().toStdString();
    }
}

// The modification records are at the columns the import reads, the trailer after the last of them where it fits.
TEST(Registros, ModificationRecordsHoldTheColumnsTheImportReads)
{
    struct Case {
        const char* type;
        int length;
        std::optional<int> trailerAt;
        const char* lastRead;
        int lastReadEnd;
    };
    // The trailer takes seven columns right after the last one read: in MI1 that one is 372 and
    // the trailer fills 373 to 379, the whole length. MDC reads up to 309 of 313 and has only four
    // columns left, so it has no trailer.
    const Case cases[] = {
        {"MI1", 379, 373, "FHPAAPARCE", 372}, {"MI2", 379, 373, "FHPAAPARCE", 372},
        {"MI3", 379, 373, "FHPAAPARCE", 372}, {"MF1", 383, 377, "FPAGAPARCE", 376},
        {"MF2", 383, 377, "FPAGAPARCE", 376}, {"MF3", 383, 377, "FPAGAPARCE", 376},
        {"MRA", 563, 557, "FASRRETCOP", 556}, {"MDC", 313, std::nullopt, "FDE2OBSMOD", 309},
        {"MCI", 100, 54, "FHPCRECINT", 53},   {"MCF", 104, 58, "FPACRECINT", 57},
    };
    for (const Case& c : cases) {
        const RecordLayout* l = oRegistrosRemesa().find(QString::fromLatin1(c.type));
        ASSERT_NE(l, nullptr) << c.type;
        EXPECT_EQ(l->length, c.length) << c.type;
        const FixedRecord::Field* last = l->field(QLatin1String(c.lastRead));
        ASSERT_NE(last, nullptr) << c.type;
        EXPECT_EQ(last->end(), c.lastReadEnd) << c.type;
        // The trailer is two fields, the blank at its start and the zeros at its end, so the start
        // is checked on one and the end on the other.
        const FixedRecord::Field* blank = l->field(QStringLiteral("BlancoCola"));
        const FixedRecord::Field* zeros = l->field(QStringLiteral("CerosCola"));
        if (!c.trailerAt) {
            EXPECT_EQ(blank, nullptr) << c.type;
            EXPECT_EQ(l->lastColumn(), c.lastReadEnd) << c.type;
            continue;
        }
        ASSERT_NE(blank, nullptr) << c.type;
        ASSERT_NE(zeros, nullptr) << c.type;
        EXPECT_EQ(blank->start, *c.trailerAt) << c.type;
        EXPECT_EQ(zeros->end(), *c.trailerAt + 6) << c.type;
        EXPECT_EQ(l->lastColumn(), *c.trailerAt + 6) << c.type;
    }
    // A few read columns of each arrangement: MF's are MI's plus 4 from the area on.
    const std::tuple<const char*, const char*, int, int> columns[] = {
        {"MI1", "Ordinal", 29, 3},      {"MI1", "FHPANUMIMP", 32, 1},  {"MI1", "FHPANUMPA", 33, 4},
        {"MI1", "LineaG", 71, 1},       {"MI1", "LineaZ", 89, 1},      {"MI1", "FHPCCODPRV", 91, 2},
        {"MI1", "Cuadro6", 159, 1},     {"MI1", "FPCANUMALM", 173, 8}, {"MI1", "FHPCNUMAVE", 245, 8},
        {"MI1", "FHPAANCHUR", 362, 10}, {"MF1", "FPAGALTMOD", 32, 1},  {"MF1", "FPAGNUMIMP", 33, 1},
        {"MF1", "FPACNUMPAC", 38, 3},   {"MF1", "FPAGSUPPA", 41, 8},   {"MF1", "LineaA", 70, 1},
        {"MF1", "FPAGTIPDER", 94, 1},   {"MF1", "Cuadro6", 163, 1},    {"MF1", "FPACNUMALM", 217, 8},
        {"MF1", "FPAGANCHUR", 366, 10}, {"MRA", "FASRRMZTOT", 477, 8}, {"MDC", "FDECCUAEXP", 42, 1},
        {"MCI", "FHPCNUMPA", 32, 4},    {"MCF", "FPACNUMPAC", 37, 3},  {"MCF", "FPACCODPRV", 40, 2},
    };
    for (const auto& [type, name, start, width] : columns) {
        // The result of find is used unchecked because the loop above has already stopped the test
        // if one of these types were missing.
        const FixedRecord::Field* f = oRegistrosRemesa().find(QString::fromLatin1(type))->field(QLatin1String(name));
        ASSERT_NE(f, nullptr) << type << " " << name;
        EXPECT_EQ(f->start, start) << type << " " << name;
        EXPECT_EQ(f->width, width) << type << " " << name;
    }
    // Columns that the import does not read must stay undescribed, so asking for them by name
    // gives null.
    for (const char* unread : {"LineaD", "LineaE", "LineaN", "LineaT", "FHPATIPDER"})
        EXPECT_EQ(oRegistrosRemesa().find(QStringLiteral("MI1"))->field(QLatin1String(unread)), nullptr) << unread;
}
