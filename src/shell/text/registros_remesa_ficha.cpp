/*
 * Describes the four line types of an incidence sheet as named fields at fixed columns, which
 * oRegistrosFicha() gathers into one table on its first call. FIC lays out its own key, because it
 * also carries the campaign, the community, the entity code and a control code. USO, GAN and OIN
 * share a shorter key ending at column 30 and put their data from 31 on. Starts and lengths are
 * literals, so widening a field means moving each later start of that record and its length as
 * well.
 */
#include "shell/text/campos_remesa.h"

// The records of an incidence sheet's block. USO fields are cut to their slots; FIC, GAN and OIN fields are written
// whole, so a longer value lengthens the line and the block's check refuses it.
namespace CamposRemesa {

namespace {

// The sheet key at 4-30: the file number left-aligned in seven columns, the CIF/NIF parts, zeros, the validation
// and the sheet number.
QList<Field> claveDeFicha(const char* numVal, bool cortado)
{
    // The text parts of the key are cut in all three records that use it. The flag cortado changes
    // only the validation and sheet numbers, which USO cuts and GAN and OIN write whole.
    return {FixedRecord::cut(FixedRecord::text(QStringLiteral("NumExpediente"), 4, 7)),
            FixedRecord::cut(FixedRecord::text(QStringLiteral("NifLetraIni"), 11, 1)),
            FixedRecord::cut(FixedRecord::text(QStringLiteral("NifCuerpo"), 12, 8)),
            FixedRecord::cut(FixedRecord::text(QStringLiteral("NifLetraFin"), 20, 1)),
            K("CerosClave", 21, ceros6()),
            cortado ? Zc(numVal, 27, 2) : Z(numVal, 27, 2),
            cortado ? Zc("Numero", 29, 2) : Z("Numero", 29, 2)};
}

// The 17 aid-line flag columns from start, one per letter; the fourth stands for none and is written "N".
QList<Field> marcasLinea(const QString& prefijo, int start)
{
    QList<Field> f;
    // The position in this string is the column offset, so the blank has to stay to keep J and the
    // later letters in place. From 71, A is at 71, the blank at 74, J at 75 and Z at 87.
    const QString letras = QStringLiteral("ABH JKLMOPQRUVWXZ");
    for (int i = 0; i < letras.size(); ++i) {
        if (letras[i] == QLatin1Char(' '))
            f.append(FixedRecord::constant(prefijo + QStringLiteral("Libre"), start + i, QStringLiteral("N")));
        else
            f.append(FixedRecord::flag(prefijo + letras[i], start + i));
    }
    return f;
}

RecordLayout fic()
{
    QList<Field> f{B("fFicProFic", 8, 2),
                   FixedRecord::cut(FixedRecord::text(QStringLiteral("NumExpediente"), 10, 7)),
                   K("CerosClave", 17, ceros6()),
                   Z("fFicNumVal", 23, 2),
                   Z("fFicNumero", 25, 2),
                   K("Ceros", 27, ceros6()),
                   K("Ceros20", 33, QString(20, QLatin1Char('0'))),
                   FixedRecord::cut(FixedRecord::text(QStringLiteral("EntidadBloque"), 53, 13)),
                   FixedRecord::cut(FixedRecord::text(QStringLiteral("NifLetraIni"), 66, 1)),
                   FixedRecord::cut(FixedRecord::text(QStringLiteral("NifCuerpo"), 67, 8)),
                   FixedRecord::cut(FixedRecord::text(QStringLiteral("NifLetraFin"), 75, 1)),
                   B("fFicAlega", 76, 255),
                   B("fFicDocAdj", 331, 255),
                   Fe("fFicFecImp", 586),
                   K("CodigoControl", 592, QStringLiteral("00000")),
                   B("fFicNumVer", 597, 10),
                   B("fFicFecVer", 607, 6),
                   K("Marca", 613, QStringLiteral("W")),
                   ZT("fFicTipFic", 614, 2),
                   K("Blancos", 616, QString(20, QLatin1Char(' ')))};
    // Prepending runs backwards: the community goes in first and the campaign then lands before
    // it, which leaves the list in column order, 4, 6, 8.
    f.prepend(K("Comunidad", 6, QStringLiteral("01")));
    f.prepend(K("Campana", 4, QStringLiteral("13")));
    // The counted range stops at 585, the last column of fFicDocAdj. The print date at 586-591
    // lies between the range and the code at 592, so it does not enter the code, as in DG0.
    return registro(QStringLiteral("FIC"), 635, f, 585);
}

// The line holds two parallel descriptions of a parcel, the current one from 49 and the proposed
// one from 202. They are not at a constant distance: the product code is at 50 and 203, but the
// two area fields are at 107 and 115 against 260 and 268.
RecordLayout uso()
{
    QList<Field> f = claveDeFicha("fFipNumVal", true);
    f += {Zc("fFipNumDia", 31, 6),  Zc("fFipOrden", 37, 4),     Zc("fFiaIncide", 41, 4),
          Zc("fFipNumPAC", 45, 1),  Zc("fFipNumPAR", 46, 3),    Bc("fFiaSecReg", 49, 1),
          ZTc("fFiaCodPrd", 50, 3), Bc("NombreActual", 53, 15), ZTc("VariedadActual", 68, 3)};
    // Seventeen columns, 71-87, so the entitlement type can start at 88. The proposed set below
    // does the same from 224 to 240, before 241.
    f += marcasLinea(QStringLiteral("LineaActual"), 71);
    f += {Bc("TipoDerechoActual", 88, 1),  ZTc("fFiaCodPrv", 89, 2),  ZTc("fFiaCodMun", 91, 3),
          Zc("fFiaPoligo", 94, 3),         Zc("fFiaParce", 97, 5),    Zc("fFiaRecint", 102, 5),
          Xc("fFiaSupSem", 107, 8),        Xc("fFiasupcat", 115, 8),  Bc("fFiaCampo1", 123, 15),
          Bc("fFiaCampo2", 138, 15),       Bc("FFIAESPCAS", 153, 10), Zc("FFIANUMARB", 163, 8),
          Bc("fFiaC1CAs", 171, 15),        Bc("fFiaC2CAS", 186, 15),  S("FFIAALESIG", 201),
          Bc("fFipSecReg", 202, 1),        ZTc("fFipCodPrd", 203, 3), Bc("NombrePropuesto", 206, 15),
          ZTc("VariedadPropuesta", 221, 3)};
    f += marcasLinea(QStringLiteral("LineaPropuesta"), 224);
    f += {Bc("TipoDerechoPropuesto", 241, 1),
          ZTc("fFipCodPrv", 242, 2),
          ZTc("fFipCodMun", 244, 3),
          Zc("fFipPoligo", 247, 3),
          Zc("fFipParce", 250, 5),
          Zc("fFipRecint", 255, 5),
          Xc("fFipSupSem", 260, 8),
          Xc("fFipsupcat", 268, 8),
          Zc("FFIPNUMALM", 276, 8),
          Zc("FFIPNUMNOG", 284, 8),
          Zc("FFIPNUMAVE", 292, 8),
          Zc("FFIPNUMPIS", 300, 8),
          Zc("FFIPNUMALG", 308, 8),
          S("FFIPALESIG", 316),
          S("fFipPreDoc", 317),
          S("fFipDocCas", 318),
          S("fFipDocAmb", 319)};
    return registro(QStringLiteral("USO"), 319, f);
}

// The longest line this layout can describe ends with the mark at 117, and there is no trailer
// after it.
RecordLayout gan()
{
    QList<Field> f = claveDeFicha("fFigNumVal", false);
    f += {Z("fFigNumDia", 31, 6),   Z("fFigIncide", 37, 4),   B("LineaActual", 41, 1), Z("fFigNumSoGA", 42, 3),
          Z("fFigNumOrda", 45, 4),  B("fFigCrotala", 49, 14), B("fFigTipcroa", 63, 1), Z("fFigTramoa", 64, 3),
          B("fFigCodexpa", 67, 14), Z("fFigNumOrd", 81, 4),   B("fFigCrotal", 85, 14), B("fFigTipo", 99, 1),
          Z("fFigTramo", 100, 3),   B("fFigCodexp", 103, 14), S("fFigPreDoc", 117)};
    return registro(QStringLiteral("GAN"), 117, f);
}

// The observations start at 167 and have 255 columns, which gives the length: 167 + 255 - 1 = 421.
RecordLayout oin()
{
    QList<Field> f = claveDeFicha("fFioNumVal", false);
    f += {Z("fFioNumDia", 31, 6),  Z("fFioIncide", 37, 4), B("fFioValor1", 41, 25), B("fFioValor2", 66, 25),
          B("fFioValor3", 91, 25), S("fFioPreDoc", 116),   B("fFioPropu", 117, 50), B("fFioObser", 167, 255)};
    return registro(QStringLiteral("OIN"), 421, f);
}

}  // namespace

QList<RecordLayout> registrosFicha() { return {fic(), uso(), gan(), oin()}; }

}  // namespace CamposRemesa
