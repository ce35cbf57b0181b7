// The area declaration records and the diagnostic, allegation and amount records of the application remittance file.
#include "shell/text/campos_remesa.h"

namespace CamposRemesa {

namespace {

// Places the area columns by a running position instead of fixed numbers, so their order in the
// lists is their order in the record, and adding or moving one shifts those behind it. From 29,
// the first 29 columns of 8 run to 260; the zero fields then fall at 261, 309 and 333, and the
// trailer starts at 413. A change in the number of columns must also be carried into the length,
// 439.
RecordLayout ras()
{
    QList<Field> f;
    int at = 29;
    auto area = [&](const char* column) {
        f.append(X(column, at, 8));
        at += 8;
    };
    // Fills a slot that has no column with eight zeros. It moves the position on just as area
    // does, so the columns behind it keep their places.
    auto ceros = [&](const char* name) {
        f.append(K(name, at, QString(8, QLatin1Char('0'))));
        at += 8;
    };
    for (const char* c : {"FASRRPUTOT", "FASRRPUSEC", "FASRRPUREG", "FASRCASTOT",  "FASRCASSEC",  "FASRCASREG",
                          "FASRALGTOT", "FASRALGSEC", "FASRALGREG", "FASRALG2TOT", "FASRALG2SEC", "FASRALG2REG",
                          "FASRRMZTOT", "FASRRMZSEC", "FASRRMZREG", "FASRAZUTOT",  "FASRAZUSEC",  "FASRAZUREG",
                          "FASRROTTOT", "FASRROTSEC", "FASRROTREG", "FASRCLETOT",  "FASRCLESEC",  "FASRCLEREG",
                          "FASRCTATOT", "FASRCTASEC", "FASRCTAREG", "FASRFOMTOT",  "FASRFOMCAS"})
        area(c);
    // The FOM group lists two columns, not three, and these zeros take its third place. Ceros2 and
    // Ceros3 do the same after the ZM and ZD pairs.
    ceros("Ceros1");
    for (const char* c : {"FASRFORTOT", "FASRFORSEC", "FASRFORREG", "FASRZMTOT", "FASRZMSEC"}) area(c);
    ceros("Ceros2");
    area("FASRZDTOT");
    area("FASRZDSEC");
    ceros("Ceros3");
    for (const char* c : {"FASRAMBTOT", "FASRAMBSEC", "FASRAMBREG", "FASRFRTTOT", "FASRFRTSEC", "FASRFRTREG",
                          "FASROTRTOT", "FASROTRSEC", "FASROTRREG"})
        area(c);
    return conClave("RAS", 439, f + cola(at));
}

// The letters of the aid lines PC1 carries at 62-77, in their columns.
const char* const kLetrasPC = "ABGHKLMOQRSUVWXZ";

// PC1, PC3, PC4 and PC5 share one layout; the form digit closes the type. Every field is cut.
RecordLayout pcn(const char* type)
{
    // The body starts at 29, as in the other records here; the positions before it are left to the
    // type and the key.
    QList<Field> f{Zc("FPAGNUMPA", 29, 4), Xc("FPAGSUPPA", 33, 8),
                   Bc("NombreCultivo", 41, 15),  // the crop's name for variety "...", else the variety's
                   ZTc("FPAGCODPRD", 56, 3), ZTc("FPAGCODVAR", 59, 3)};
    // One field per letter, its place given by the letter's index: G is the third letter, so
    // LineaG stands at 62 + 2 = 64. The 16 letters end at 77 and the next field is fixed at 78, so
    // a letter cannot be added to the string without moving what follows.
    for (int i = 0; kLetrasPC[i]; ++i)
        f.append(S(QStringLiteral("Linea%1").arg(QLatin1Char(kLetrasPC[i])).toLatin1().constData(), 62 + i));
    f += {ZTc("FPACCODPRV", 78, 2),     Bc("FMUNNOMBRE", 80, 30), ZTc("FPACCODMUN", 110, 3),
          Zc("FPACPOLIGO", 113, 3),     Zc("FPACPARCE", 116, 5),  Zc("FPACRECINT", 121, 5),
          Xc("FPACSUPSEM", 126, 8),     Xc("FPCASUPCAT", 134, 8), Zc("FPCACAP", 142, 3),
          Zc("FPCACOEAUT", 145, 3),     Xc("FPACSUPSOL", 148, 8), Bc("FPAGSECREG", 156, 1),
          S("FPCAALESIG", 157),         S("FPAGMEDPDR", 158),     S("FDE1CONIC", 159),
          S("AyudaAgroambiental", 160),  // FPAG2078AY or FPAGAMB1 not blank
          S("FPAGPASCOM", 161),         S("FPAGAPARCE", 162),     Bc("FPAGSEMILL", 163, 1),
          Bc("FPAGAMB1", 164, 2),       Bc("FPAGAMB2", 166, 2),   Bc("FPAGZMZD", 168, 2),
          Bc("FPAGMETIMP", 170, 1),     Bc("FPAGMETELI", 171, 1), Zc("FPAGANCHUR", 172, 1)};
    // Ten counters of 8 fill 173 to 252, which is why FPAGPODA is fixed at 253. Another counter
    // here would overlap it.
    int at = 173;
    for (const char* c : {"FPCANUMALM", "FPCANUMPIS", "FPCANUMALG", "FPCANUMNOG", "FPCANUMAVE", "FPACNUMALM",
                          "FPACNUMPIS", "FPACNUMALG", "FPACNUMNOG", "FPACNUMAVE"}) {
        f.append(Zc(c, at, 8));
        at += 8;
    }
    f += {Zc("FPAGPODA", 253, 1), ZTc("FPAGFORNEX", 254, 11), Bc("FPAGFORCES", 265, 100), Bc("FPAGFORTEX", 365, 1)};
    // The key fields are put in front by hand here, where the other records leave that to
    // conClave.
    return registro(QString::fromLatin1(type), 391, claveRemesa(4) + f + cola(366));
}

// Follows the PC1 layout but has one aid line instead of sixteen, so from the province code to
// FPCASUPCAT each field stands 15 positions earlier (78 becomes 63, 134 becomes 119). A change to
// those shared fields usually has to be made in both functions.
RecordLayout pc7()
{
    QList<Field> f{
        Zc("FPAGNUMPA", 29, 4),   Xc("FPAGSUPPA", 33, 8),   Bc("NombreCultivo", 41, 15), ZTc("FPAGCODPRD", 56, 3),
        ZTc("FPAGCODVAR", 59, 3), S("LineaV", 62),          ZTc("FPACCODPRV", 63, 2),    Bc("FMUNNOMBRE", 65, 30),
        ZTc("FPACCODMUN", 95, 3), Zc("FPACPOLIGO", 98, 3),  Zc("FPACPARCE", 101, 5),     Zc("FPACRECINT", 106, 5),
        Xc("FPACSUPSEM", 111, 8), Xc("FPCASUPCAT", 119, 8), S("FPCAALESIG", 127),        Bc("FPAGSECREG", 128, 1)};
    return conClave("PC7", 155, f + cola(129));
}

RecordLayout cer() { return conClave("CER", 58, QList<Field>{S("ParcelasQ", 29), S("ParcelasZ", 30)} + cola(32)); }

// Eleven one-digit columns go from 45 to 55, one position each, so the free text that follows is
// fixed at 56 and ends at 155.
RecordLayout pce()
{
    QList<Field> f{Z("FDCENUMIMP", 29, 1), Z("FDCENUMPA", 30, 4), ZT("FDCEEXPFOR", 34, 11)};
    int at = 45;
    for (const char* c : {"FDCEREPMAR", "FDCEAPORCA", "FDCECONCER", "FDCELIMCOR", "FDCEGRALIN", "FDCEESCARD",
                          "FDCEPODFOR", "FDCEGRACRU", "FDCEBINA", "FDCECAVA", "FDCECOLPRO"})
        f.append(Z(c, at++, 1));
    f.append(B("FDCEOTROS", 56, 100));
    return conClave("PCE", 182, f + cola(156));
}

// A coordinate in two fields: its digits without the decimal separator, and the count of decimals.
QList<Field> coordenada(const char* column, int start)
{
    // The second field gets a name of its own, made from the column's, such as
    // FCRQUTM_X/decimales. The pair takes 18 + 2 = 20 positions, so callers place the next field
    // 20 further on: 42, 62, then the trailer at 82.
    const QString decimales = QString::fromLatin1(column) + QStringLiteral("/decimales");
    return {ZTc(column, start, 18), ZTc(decimales.toLatin1().constData(), start + 18, 2)};
}

RecordLayout crq()
{
    QList<Field> f{Zc("FCRQNUMIMP", 29, 1), Zc("FCRQPARCE", 30, 4), Zc("FCRQPOLIGO", 34, 3), Zc("FCRQORDEN", 37, 5)};
    f += coordenada("FCRQUTM_X", 42);
    f += coordenada("FCRQUTM_Y", 62);
    return conClave("CRQ", 88, f + cola(82));
}

// Two coordinate pairs follow the parcel's reference: X takes 53 to 72 and Y takes 73 to 92, which
// leaves 93 for the trailer.
RecordLayout crs()
{
    QList<Field> f{Zc("FCRSNUMIMP", 29, 1), Zc("FCRSNUMPA", 30, 4), ZTc("FCRSCODPRV", 34, 2), ZTc("FCRSCODMUN", 36, 3),
                   Zc("FCRSPOLIGO", 39, 3), Zc("FCRSPARCE", 42, 5), Zc("FCRSRECINT", 47, 5),  Bc("FCRSTIPOLI", 52, 1)};
    f += coordenada("FCRSUTM_X", 53);
    f += coordenada("FCRSUTM_Y", 73);
    return conClave("CRS", 99, f + cola(93));
}

RecordLayout err()
{
    // Each start is the one before plus its width, as in 53 + 14 = 67 for FERRNUMIMP. Widening a
    // field therefore means moving the later starts, the trailer and the record length by the same
    // amount.
    return conClave("ERR", 80,
                    QList<Field>{Zc("FERRCODERR", 29, 4), Zc("FERRSUBCOD", 33, 2), ZTc("FERRCODPRV", 35, 2),
                                 ZTc("FERRCODMUN", 37, 3), Zc("FERRPOLIGO", 40, 3), Zc("FERRPARCE", 43, 5),
                                 Zc("FERRRECINT", 48, 5), Bc("FERRNUMIDE", 53, 14), Zc("FERRNUMIMP", 67, 2),
                                 Zc("FERRNUMPA", 69, 4), Bc("FERRTIPERR", 73, 1)} +
                        cola(74));
}

RecordLayout ale()
{
    return conClave("ALE", 291,
                    QList<Field>{Bc("FALETIPO", 29, 1),  // "P" for 97, "I" for 98, "A" for 99
                                 Bc("FALETEXTO", 30, 255)} +
                        cola(285));
}

// The length runs 506 past the trailer's start (544 - 38), against 6 in CRQ (88 - 82): the
// difference is the 500 blanks.
RecordLayout imp()
{
    // The trailer stands before the 500 blanks that close the line.
    return conClave("IMP", 544, QList<Field>{Xc("FDE3IMPRPU", 29, 9)} + cola(38));
}

RecordLayout i38()
{
    QList<Field> f{ZT("FR38CODPRV", 29, 2), Bc("FMUNNOMBRE", 31, 30), ZT("FR38CODMUN", 61, 3), Z("FR38POLIGO", 64, 3),
                   Z("FR38PARCE", 67, 5),   Z("FR38RECINT", 72, 5),   X("FR38SUPRED", 77, 8),  Z("FR38CAUSA", 85, 1)};
    // Positions 86 to 95 are left to what nif adds, since the remarks start at 96.
    f += nif("FR38NIFTIT", 86, false);
    f.append(B("FR38OBSERV", 96, 255));
    return conClave("I38", 357, f + cola(351));
}

// The exploitation-plan line and the nut producers' organisation: no field cut.
RecordLayout p17()
{
    return conClave(
        "P17", 88,
        QList<Field>{Z("FP17ANO", 29, 4), X("FP17SUP", 33, 8), B("FPRDNOMBRE", 41, 15), ZT("FP17PRD", 56, 3)} +
            cola(59));
}

RecordLayout p31()
{
    // With 2 as its last argument, nif has nine positions here, 29 to 37, before the name at 38;
    // in I38 it has ten.
    QList<Field> f = nif("FDE1CIFOPC", 29, false, 2);
    f += {B("FDE1NOMOPC", 38, 40), S("FDECCOPFC", 78), S("FDE1AUTOP", 79)};
    return conClave("P31", 86, f + cola(80));
}

// The parcel's measures, methods and width that other offices may send; nothing writes it here. Its trailer follows
// its last column, as in every record.
RecordLayout sol()
{
    return conClave("SOL", 47,
                    QList<Field>{Z("FPAGNUMIMP", 29, 1), Z("FPAGNUMPA", 30, 4), B("FPAGAMB1", 34, 2),
                                 B("FPAGAMB2", 36, 2), B("FPAGMETIMP", 38, 1), B("FPAGMETELI", 39, 1),
                                 Z("FPAGANCHUR", 40, 1)} +
                        cola(41));
}

}  // namespace

// These three layouts are absent from registrosSuperficies, so a caller that wants to know all the
// records of this group has to ask for both lists.
QList<RecordLayout> registrosSinEntradaSuperficies() { return {p17(), p31(), sol()}; }

// The four pcn calls differ in the type alone, so a change in pcn reaches PC1, PC3, PC4 and PC5
// together. The lists are built anew at each call.
QList<RecordLayout> registrosSuperficies()
{
    return {ras(), pcn("PC1"), pcn("PC3"), pcn("PC4"), pcn("PC5"), pc7(), cer(),
            pce(), crq(),      crs(),      err(),      ale(),      imp(), i38()};
}

}  // namespace CamposRemesa
