#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "shell/text/fixed_record.h"
#include "shell/text/record_layout.h"

// The field rules of the application remittance records, for the descriptions of registros_remesa*.cpp. A field is
// named after the column it is written from, or after what it holds when the writer derives it. A rule's plain form
// is written whole (a longer value lengthens the line, which the block's check then refuses); its C form is cut to
// its width.
namespace CamposRemesa {

using FixedRecord::Field;

// zeros: a number (INTEGER or REAL column) zero-filled on the left.
inline Field Z(const char* name, int start, int width)
{
    return FixedRecord::whole(FixedRecord::integer(QString::fromLatin1(name), start, width));
}
inline Field Zc(const char* name, int start, int width)
{
    return FixedRecord::cut(FixedRecord::integer(QString::fromLatin1(name), start, width));
}
// zeros of a code kept as text (province, municipality, crop, telephone): its text zero-filled on the left.
inline Field zerosTexto(const char* name, int start, int width)
{
    Field f = FixedRecord::text(QString::fromLatin1(name), start, width);
    f.align = FixedRecord::Align::Right;
    f.fill = QLatin1Char('0');
    return f;
}
inline Field ZT(const char* name, int start, int width) { return FixedRecord::whole(zerosTexto(name, start, width)); }
inline Field ZTc(const char* name, int start, int width) { return FixedRecord::cut(zerosTexto(name, start, width)); }
// blanks: text blank-filled on the right.
inline Field B(const char* name, int start, int width)
{
    return FixedRecord::whole(FixedRecord::text(QString::fromLatin1(name), start, width));
}
inline Field Bc(const char* name, int start, int width)
{
    return FixedRecord::cut(FixedRecord::text(QString::fromLatin1(name), start, width));
}
// right: a whole number right-aligned in blanks (the writer gives it formatted).
inline Field Rc(const char* name, int start, int width)
{
    Field f = Bc(name, start, width);
    f.align = FixedRecord::Align::Right;
    return f;
}
// flag: "S" or "N".
inline Field S(const char* name, int start) { return FixedRecord::flag(QString::fromLatin1(name), start); }
// date: "ddmmyy", "000000" when empty.
inline Field Fe(const char* name, int start) { return FixedRecord::date(QString::fromLatin1(name), start); }
// x100: rounded half up to two decimals, in hundredths, zero-filled.
inline Field X(const char* name, int start, int width)
{
    return FixedRecord::whole(FixedRecord::decimal(QString::fromLatin1(name), start, width, 2));
}
inline Field Xc(const char* name, int start, int width)
{
    return FixedRecord::cut(FixedRecord::decimal(QString::fromLatin1(name), start, width, 2));
}
// A text that is always the same.
inline Field K(const char* name, int start, const QString& value)
{
    return FixedRecord::constant(QString::fromLatin1(name), start, value);
}

// The name of part 1, 2 or 3 of a CIF/NIF column: "FSOLNIFCON/2".
inline QString parteNif(const QString& column, int part) { return column + QLatin1Char('/') + QString::number(part); }

// NIF parts of a CIF/NIF column: the leading letter, eight characters and the trailing letter (partes 2: the first
// two only). Cut, the middle part fills its eight columns; whole, each part is written as it comes, so a short
// CIF/NIF shortens the line and a long one lengthens it.
inline QList<Field> nif(const char* column, int start, bool cortado, int partes = 3)
{
    const QString c = QString::fromLatin1(column);
    QList<Field> f;
    const int widths[] = {1, 8, 1};
    int at = start;
    for (int p = 1; p <= partes; ++p) {
        Field part = FixedRecord::text(parteNif(c, p), at, widths[p - 1]);
        if (cortado) {
            part = FixedRecord::cut(part);
        } else {
            part.fill = QChar();
            part = FixedRecord::whole(part);
        }
        f.append(part);
        at += widths[p - 1];
    }
    return f;
}

inline const QString& ceros6()
{
    static const QString z = QStringLiteral("000000");
    return z;
}

// The record trailer: a blank and "000000".
inline QList<Field> cola(int start)
{
    return {K("BlancoCola", start, QStringLiteral(" ")), K("CerosCola", start + 1, ceros6())};
}

// The common key of the block from column at on; every field of it is cut to its width.
inline QList<Field> claveRemesa(int at)
{
    return {FixedRecord::cut(FixedRecord::text(QStringLiteral("ProvinciaDec"), at, 2)),
            FixedRecord::cut(zerosTexto("NumExpediente", at + 2, 7)),
            FixedRecord::cut(FixedRecord::text(QStringLiteral("NifLetraIni"), at + 9, 1)),
            FixedRecord::cut(FixedRecord::text(QStringLiteral("NifCuerpo"), at + 10, 8)),
            FixedRecord::cut(FixedRecord::text(QStringLiteral("NifLetraFin"), at + 18, 1)),
            K("CerosClave", at + 19, ceros6())};
}

// A record that starts with its type, then its fields.
inline RecordLayout registro(const QString& type, int length, QList<Field> fields,
                             std::optional<int> rangeEnd = std::nullopt)
{
    RecordLayout l;
    l.name = type;
    l.length = length;
    l.fields = std::move(fields);
    l.fields.prepend(K("Tipo", 1, type));
    l.controlRangeEnd = rangeEnd;
    return l;
}

// A record with the common key at 4-28 and its data from column 29.
inline RecordLayout conClave(const char* type, int length, const QList<Field>& data = {},
                             std::optional<int> rangeEnd = std::nullopt)
{
    return registro(QString::fromLatin1(type), length, claveRemesa(4) + data, rangeEnd);
}

// The descriptions of each group of records, in registros_remesa_*.cpp.
QList<RecordLayout> registrosSolicitud();     // DG0, DG7, DER, DED, COM, CTA, AUT and the livestock records
QList<RecordLayout> registrosSuperficies();   // RAS, PCn, PC7, CER, PCE, CRQ, CRS, ERR, ALE, IMP, I38
QList<RecordLayout> registrosComplementos();  // ICR, SUB, PSU, DSU, ESU, SFO, PSF, DOC, CTR, DAP, LCO, LC7, CLC, ADI
QList<RecordLayout> registrosModificacion();  // MI1-MI3, MF1-MF3, MRA, MDC, MCI, MCF
// The sheet records: FIC, USO, GAN and OIN (registros_remesa_ficha.cpp).
QList<RecordLayout> registrosFicha();
// The records no command writes, which other offices' files may hold: P17, P31 and SOL, AED and SLC.
QList<RecordLayout> registrosSinEntradaSuperficies();
QList<RecordLayout> registrosSinEntradaComplementos();

}  // namespace CamposRemesa
