#include "shell/text/registros_remesa.h"

#include "shell/text/campos_remesa.h"

#include "shell/text/cp1252.h"

namespace Funciones {

const RecordLayoutTable& oRegistrosRemesa()
{
    // The types in the order of the agency's table, with their lengths. The writers are the reference: DG0's code
    // sits at 840-844 after a range ending at 833, so that the print date at 834-839 stays; CRS lines are written
    // at 99 characters. The modification records, which no writer produces, are at the columns the import reads,
    // MI, MF and MRA long enough to hold them; SLS carries its key only.
    static const std::pair<const char*, int> kTipos[] = {
        {"DG0", 900}, {"DG7", 401}, {"DER", 57},  {"DED", 99},  {"RAS", 439}, {"PC1", 391}, {"PC3", 391}, {"PC4", 391},
        {"PC5", 391}, {"PC7", 155}, {"PSU", 130}, {"CER", 58},  {"PCE", 182}, {"PSF", 89},  {"CRQ", 88},  {"PGR", 94},
        {"RPG", 120}, {"DPG", 107}, {"PPG", 67},  {"VN0", 69},  {"OVC", 174}, {"LAC", 59},  {"ICR", 393}, {"GAA", 70},
        {"ES2", 116}, {"ES4", 88},  {"DSU", 83},  {"ESU", 92},  {"DOC", 306}, {"CTR", 88},  {"CTA", 186}, {"DAP", 85},
        {"COM", 61},  {"SUB", 196}, {"SFO", 223}, {"AUT", 124}, {"MDC", 313}, {"MI1", 379}, {"MI2", 379}, {"MI3", 379},
        {"MF1", 383}, {"MF2", 383}, {"MF3", 383}, {"MRA", 563}, {"MCI", 100}, {"MCF", 104}, {"LCO", 107}, {"SLS", 64},
        {"CLC", 42},  {"LC7", 38},  {"ERR", 80},  {"ALE", 291}, {"ADI", 139}, {"IMP", 544}, {"I38", 357}, {"CRS", 99},
    };
    static const RecordLayoutTable table([] {
        QHash<QString, RecordLayout> described;
        for (const QList<RecordLayout>& group :
             {CamposRemesa::registrosSolicitud(), CamposRemesa::registrosSuperficies(),
              CamposRemesa::registrosComplementos(), CamposRemesa::registrosModificacion()})
            for (const RecordLayout& l : group) described.insert(l.type(), l);
        std::vector<RecordLayout> layouts;
        for (const auto& [type, length] : kTipos) {
            RecordLayout l = described.value(QString::fromLatin1(type), CamposRemesa::conClave(type, length));
            Q_ASSERT(l.length == length);
            layouts.push_back(std::move(l));
        }
        return layouts;
    }());
    return table;
}

const RecordLayout* RegistroSinEntrada(const QString& type)
{
    static const RecordLayoutTable sinEntrada([] {
        std::vector<RecordLayout> l;
        for (const RecordLayout& r :
             CamposRemesa::registrosSinEntradaSuperficies() + CamposRemesa::registrosSinEntradaComplementos())
            l.push_back(r);
        return l;
    }());
    return sinEntrada.find(type);
}

const RecordLayoutTable& oRegistrosFicha()
{
    // As the sheet writer writes them: USO at 319 characters, GAN at 117.
    static const RecordLayoutTable table([] {
        std::vector<RecordLayout> l;
        for (const RecordLayout& r : CamposRemesa::registrosFicha()) l.push_back(r);
        return l;
    }());
    return table;
}

QString CodigoControl(const QString& counted)
{
    return QString::number(CodigoControlSigue(0, counted)).rightJustified(5, QLatin1Char('0'));
}

int CodigoControlSigue(int h, QStringView counted)
{
    // The remainder is taken every few characters rather than at each: the same value, as a remainder of the whole
    // sum, with far fewer divisions (eight steps from below 100000 stay under 2^63).
    quint64 suma = quint64(h);
    int pasos = 0;
    for (const QChar c : Cp1252::toUpper(counted.toString())) {
        const char16_t u = c.unicode();
        suma = suma * 31 + (u < 0x80 ? u : Cp1252::byteOf(c));
        if (++pasos == 8) {
            suma %= 100000;
            pasos = 0;
        }
    }
    return int(suma % 100000);
}

}  // namespace Funciones
