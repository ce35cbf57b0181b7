#include "shell/text/registros_remesa.h"

#include "shell/text/system_errors.h"

RecordLayoutTable::RecordLayoutTable(std::vector<RecordLayout> layouts) : layouts_(std::move(layouts))
{
    for (qsizetype i = 0; i < static_cast<qsizetype>(layouts_.size()); ++i)
        index_.insert(layouts_[i].type.toUpper(), i);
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
                               .arg(layout->type)
                               .arg(line.size())
                               .arg(layout->length));
    return {};
}

namespace Funciones {

namespace {

RecordLayout plain(const char* type, int length)
{
    return {QString::fromLatin1(type), length, {}, {}, {}};
}

}  // namespace

const RecordLayoutTable& oRegistrosRemesa()
{
    // The writers are the reference: DG0's code sits at 840-844 after a range ending at 833, so that the print date
    // at 834-839 stays; CRS lines are written at 99 characters.
    // clang-format off
    static const RecordLayoutTable table({
        {QStringLiteral("DG0"), 900, 840, 833, 58},
        {QStringLiteral("DG7"), 401, 338, 331, 58},
        plain("DER", 57),  plain("DED", 99),  plain("RAS", 439), plain("PC1", 391), plain("PC3", 391),
        plain("PC4", 391), plain("PC5", 391), plain("PC7", 155), plain("PSU", 130), plain("CER", 58),
        plain("PCE", 182), plain("PSF", 89),  plain("CRQ", 88),
        {QStringLiteral("PGR"), 94, std::nullopt, 94, std::nullopt},
        plain("RPG", 120), plain("DPG", 107), plain("PPG", 67),
        {QStringLiteral("VN0"), 69, std::nullopt, 69, std::nullopt},
        plain("OVC", 174), plain("LAC", 59),  plain("ICR", 393), plain("GAA", 70),  plain("ES2", 116),
        plain("ES4", 88),  plain("DSU", 83),  plain("ESU", 92),  plain("DOC", 306), plain("CTR", 88),
        plain("CTA", 186), plain("DAP", 85),  plain("COM", 61),  plain("SUB", 196), plain("SFO", 223),
        plain("AUT", 124), plain("MDC", 313), plain("MI1", 278), plain("MI2", 278), plain("MI3", 278),
        plain("MF1", 282), plain("MF2", 282), plain("MF3", 282), plain("MRA", 469), plain("MCI", 100),
        plain("MCF", 104), plain("LCO", 107), plain("SLS", 64),  plain("CLC", 42),  plain("LC7", 38),
        plain("ERR", 80),  plain("ALE", 291), plain("ADI", 139), plain("IMP", 544), plain("I38", 357),
        plain("CRS", 99),
    });
    // clang-format on
    return table;
}

const RecordLayoutTable& oRegistrosFicha()
{
    // As the sheet writer writes them: USO at 319 characters, GAN at 117.
    static const RecordLayoutTable table({
        {QStringLiteral("FIC"), 635, 592, 585, 53},
        plain("USO", 319),
        plain("GAN", 117),
        plain("OIN", 421),
    });
    return table;
}

}  // namespace Funciones
