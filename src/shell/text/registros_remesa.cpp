#include "shell/text/registros_remesa.h"

#include "shell/text/cp1252.h"
#include "shell/text/system_errors.h"

namespace {

std::optional<int> startOf(const FixedRecord::Layout& layout, const QString& field)
{
    const FixedRecord::Field* f = layout.field(field);
    return f ? std::optional<int>(f->start) : std::nullopt;
}

}  // namespace

std::optional<int> RecordLayout::controlCodeAt() const { return startOf(*this, QStringLiteral("CodigoControl")); }

std::optional<int> RecordLayout::entityCodeAt() const { return startOf(*this, QStringLiteral("EntidadBloque")); }

RecordLayoutTable::RecordLayoutTable(std::vector<RecordLayout> layouts) : layouts_(std::move(layouts))
{
    for (qsizetype i = 0; i < static_cast<qsizetype>(layouts_.size()); ++i)
        index_.insert(layouts_[i].type().toUpper(), i);
}

const RecordLayout* RecordLayoutTable::find(const QString& type) const
{
    const auto it = index_.constFind(type.toUpper());
    return it == index_.constEnd() ? nullptr : &layouts_[*it];
}

Error RecordLayoutTable::lookup(const QString& type, RecordLayout& layout) const
{
    const RecordLayout* found = find(type);
    if (!found)
        return Error::make(ErrorNumber::InvalidCall, QStringLiteral("Tipo de registro desconocido: «%1»").arg(type));
    layout = *found;
    return {};
}

bool RecordLayoutTable::lengthOk(const QString& line) const
{
    const RecordLayout* layout = find(line.left(3));
    return layout && line.size() == layout->length;
}

Error RecordLayoutTable::checkLine(const QString& line, int lineNumber) const
{
    const QString type = line.left(3);
    const RecordLayout* layout = find(type);
    if (!layout)
        return Error::make(ErrorNumber::InvalidCall,
                           QStringLiteral("Línea %1: tipo de registro desconocido «%2»").arg(lineNumber).arg(type));
    if (line.size() != layout->length)
        return Error::make(ErrorNumber::InvalidCall,
                           QStringLiteral("Línea %1: el registro %2 tiene %3 caracteres y debe tener %4")
                               .arg(lineNumber)
                               .arg(layout->type())
                               .arg(line.size())
                               .arg(layout->length));
    return {};
}

namespace Funciones {

namespace {

const QString kTipo = QStringLiteral("Tipo");
const QString kCeros6 = QStringLiteral("000000");

RecordLayout layoutOf(const char* type, int length, QList<FixedRecord::Field> fields, std::optional<int> rangeEnd = std::nullopt)
{
    using namespace FixedRecord;
    RecordLayout l;
    l.name = QString::fromLatin1(type);
    l.length = length;
    l.fields = std::move(fields);
    l.fields.prepend(constant(kTipo, 1, l.name));
    l.controlRangeEnd = rangeEnd;
    return l;
}

// The common key of an application block from column at on; every field of it is cut to its width.
QList<FixedRecord::Field> claveRemesa(int at)
{
    using namespace FixedRecord;
    return {cut(text(QStringLiteral("ProvinciaDec"), at, 2)), cut(integer(QStringLiteral("NumExpediente"), at + 2, 7)),
            cut(text(QStringLiteral("NifLetraIni"), at + 9, 1)), cut(text(QStringLiteral("NifCuerpo"), at + 10, 8)),
            cut(text(QStringLiteral("NifLetraFin"), at + 18, 1)), constant(QStringLiteral("CerosClave"), at + 19, kCeros6)};
}

QList<FixedRecord::Field> trailer(int at)
{
    using namespace FixedRecord;
    return {constant(QStringLiteral("BlancoCola"), at, QStringLiteral(" ")), constant(QStringLiteral("CerosCola"), at + 1, kCeros6)};
}

// A record that starts with its type and the common key, its data from column 29.
RecordLayout keyed(const char* type, int length, QList<FixedRecord::Field> data = {}, std::optional<int> rangeEnd = std::nullopt)
{
    using namespace FixedRecord;
    return layoutOf(type, length, claveRemesa(4) + data, rangeEnd);
}

// DG0 and DG7 put the campaign and the community first and the entity code at 58.
RecordLayout general(const char* type, int length, int codeAt, int rangeEnd)
{
    using namespace FixedRecord;
    return layoutOf(type, length,
                    {constant(QStringLiteral("Campana"), 4, QStringLiteral("13")),
                     constant(QStringLiteral("Comunidad"), 6, QStringLiteral("01")),
                     cut(text(QStringLiteral("ProvinciaDec"), 8, 2)), cut(integer(QStringLiteral("NumExpediente"), 10, 7)),
                     constant(QStringLiteral("CerosClave"), 17, kCeros6), constant(QStringLiteral("Ceros"), 23, kCeros6),
                     constant(QStringLiteral("Ceros20"), 29, QString(20, QLatin1Char('0'))),
                     constant(QStringLiteral("Ceros9"), 49, QString(9, QLatin1Char('0'))),
                     cut(text(QStringLiteral("EntidadBloque"), 58, 13)),
                     constant(QStringLiteral("CodigoControl"), codeAt, QStringLiteral("00000"))},
                    rangeEnd);
}

RecordLayout der()
{
    using namespace FixedRecord;
    QList<FixedRecord::Field> f;
    for (const char* flagName : {"FSOLDERTOD", "FSOLDERPAR", "FSOLTODUGM", "FSOLTODSUP", "FSOLPARSUP"})
        f.append(flag(QString::fromLatin1(flagName), 29 + int(f.size())));
    f.append(decimal(QStringLiteral("FSOLUGMPRF"), 34, 7, 2));
    return keyed("DER", 57, f + trailer(41));
}

RecordLayout ded()
{
    using namespace FixedRecord;
    return keyed("DED", 99,
                 QList<FixedRecord::Field>{integer(QStringLiteral("FDERNUMORD"), 29, 4), text(QStringLiteral("FDERID"), 33, 15),
                              text(QStringLiteral("FTDENOMBRE"), 48, 1), text(QStringLiteral("FORINOMBRE"), 49, 1),
                              decimal(QStringLiteral("FDERSUPERF"), 50, 5, 2), decimal(QStringLiteral("FDERIMPORT"), 55, 14, 2),
                              text(QStringLiteral("FDERCMAORI"), 69, 2), flag(QStringLiteral("FDERJUSSUP"), 71),
                              text(QStringLiteral("NifProLetraIni"), 72, 1), text(QStringLiteral("NifProCuerpo"), 73, 8),
                              text(QStringLiteral("NifProLetraFin"), 81, 1), text(QStringLiteral("TipoAuxiliar"), 82, 1)} +
                     trailer(83));
}

// The key of a sheet block: the file number left-aligned in seven columns, then the CIF/NIF parts and zeros.
QList<FixedRecord::Field> claveFicha(const char* numVal)
{
    using namespace FixedRecord;
    return {cut(text(QStringLiteral("NumExpediente"), 4, 7)), cut(text(QStringLiteral("NifLetraIni"), 11, 1)),
            cut(text(QStringLiteral("NifCuerpo"), 12, 8)), cut(text(QStringLiteral("NifLetraFin"), 20, 1)),
            constant(QStringLiteral("CerosClave"), 21, kCeros6), integer(QString::fromLatin1(numVal), 27, 2),
            integer(QStringLiteral("Numero"), 29, 2)};
}

RecordLayout fic()
{
    using namespace FixedRecord;
    return layoutOf(
        "FIC", 635,
        {constant(QStringLiteral("Campana"), 4, QStringLiteral("13")), constant(QStringLiteral("Comunidad"), 6, QStringLiteral("01")),
         text(QStringLiteral("fFicProFic"), 8, 2), cut(text(QStringLiteral("NumExpediente"), 10, 7)),
         constant(QStringLiteral("CerosClave"), 17, kCeros6), integer(QStringLiteral("fFicNumVal"), 23, 2),
         integer(QStringLiteral("fFicNumero"), 25, 2), constant(QStringLiteral("Ceros"), 27, kCeros6),
         constant(QStringLiteral("Ceros20"), 33, QString(20, QLatin1Char('0'))),
         cut(text(QStringLiteral("EntidadBloque"), 53, 13)), cut(text(QStringLiteral("NifLetraIni"), 66, 1)),
         cut(text(QStringLiteral("NifCuerpo"), 67, 8)), cut(text(QStringLiteral("NifLetraFin"), 75, 1)),
         text(QStringLiteral("fFicAlega"), 76, 255), text(QStringLiteral("fFicDocAdj"), 331, 255),
         date(QStringLiteral("fFicFecImp"), 586), constant(QStringLiteral("CodigoControl"), 592, QStringLiteral("00000")),
         text(QStringLiteral("fFicNumVer"), 597, 10), text(QStringLiteral("fFicFecVer"), 607, 6),
         constant(QStringLiteral("Marca"), 613, QStringLiteral("W")), integer(QStringLiteral("fFicTipFic"), 614, 2)},
        585);
}

}  // namespace

const RecordLayoutTable& oRegistrosRemesa()
{
    using namespace FixedRecord;
    // The writers are the reference: DG0's code sits at 840-844 after a range ending at 833, so that the print date
    // at 834-839 stays; CRS lines are written at 99 characters. PGR has "13" before its key; the other types carry
    // their key at 4-28.
    // clang-format off
    static const RecordLayoutTable table({
        general("DG0", 900, 840, 833),
        general("DG7", 401, 338, 331),
        der(),             ded(),             keyed("RAS", 439), keyed("PC1", 391), keyed("PC3", 391),
        keyed("PC4", 391), keyed("PC5", 391), keyed("PC7", 155), keyed("PSU", 130), keyed("CER", 58),
        keyed("PCE", 182), keyed("PSF", 89),  keyed("CRQ", 88),
        layoutOf("PGR", 94, QList<FixedRecord::Field>{constant(QStringLiteral("Campana"), 4, QStringLiteral("13"))} + claveRemesa(6), 94),
        keyed("RPG", 120), keyed("DPG", 107), keyed("PPG", 67),
        keyed("VN0", 69, {}, 69),
        keyed("OVC", 174), keyed("LAC", 59),  keyed("ICR", 393), keyed("GAA", 70),  keyed("ES2", 116),
        keyed("ES4", 88),  keyed("DSU", 83),  keyed("ESU", 92),  keyed("DOC", 306), keyed("CTR", 88),
        keyed("CTA", 186), keyed("DAP", 85),  keyed("COM", 61),  keyed("SUB", 196), keyed("SFO", 223),
        keyed("AUT", 124), keyed("MDC", 313), keyed("MI1", 278), keyed("MI2", 278), keyed("MI3", 278),
        keyed("MF1", 282), keyed("MF2", 282), keyed("MF3", 282), keyed("MRA", 469), keyed("MCI", 100),
        keyed("MCF", 104), keyed("LCO", 107), keyed("SLS", 64),  keyed("CLC", 42),  keyed("LC7", 38),
        keyed("ERR", 80),  keyed("ALE", 291), keyed("ADI", 139), keyed("IMP", 544), keyed("I38", 357),
        keyed("CRS", 99),
    });
    // clang-format on
    return table;
}

const RecordLayoutTable& oRegistrosFicha()
{
    using namespace FixedRecord;
    // As the sheet writer writes them: USO at 319 characters, GAN at 117.
    static const RecordLayoutTable table({
        fic(),
        layoutOf("USO", 319, claveFicha("fFipNumVal")),
        layoutOf("GAN", 117, claveFicha("fFigNumVal")),
        layoutOf("OIN", 421, claveFicha("fFioNumVal")),
    });
    return table;
}

QString CodigoControl(const QString& counted)
{
    return QString::number(CodigoControlSigue(0, counted)).rightJustified(5, QLatin1Char('0'));
}

int CodigoControlSigue(int h, QStringView counted)
{
    for (const QChar c : Cp1252::toUpper(counted.toString())) h = (h * 31 + Cp1252::byteOf(c)) % 100000;
    return h;
}

}  // namespace Funciones
