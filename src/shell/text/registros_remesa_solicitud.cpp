// The applicant and header records and the livestock records of the application remittance file.
#include "shell/text/campos_remesa.h"

namespace CamposRemesa {

namespace {

// DG0 and DG7: campaign, community, province and file number first, the entity code at 58 and the control code
// after the counted range. Every field of theirs is cut.
RecordLayout general(const char* type, int length, int codeAt, int rangeEnd, QList<Field> data)
{
    // These nine fields fill columns 4-70 without a gap, so the data passed in must start at 71.
    // The campaign 13 is a literal here, in pgr() and in the FIC record of the sheet, so a change
    // of campaign has to reach each of them.
    QList<Field> f{K("Campana", 4, QStringLiteral("13")),
                   K("Comunidad", 6, QStringLiteral("01")),
                   Bc("ProvinciaDec", 8, 2),
                   ZTc("NumExpediente", 10, 7),
                   K("CerosClave", 17, ceros6()),
                   K("Ceros", 23, ceros6()),
                   K("Ceros20", 29, QString(20, QLatin1Char('0'))),
                   K("Ceros9", 49, QString(9, QLatin1Char('0'))),
                   Bc("EntidadBloque", 58, 13)};
    f += data;
    // The code goes last in the list although DG0 and DG7 have data at higher columns. A field's
    // place comes from its start, not from its position in the list.
    f.append(K("CodigoControl", codeAt, QStringLiteral("00000")));
    return registro(QString::fromLatin1(type), length, f, rangeEnd);
}

// The applicant's NIF parts from the common key.
QList<Field> nifSolicitante(int start)
{
    // The parts take ten columns, 1 + 8 + 1: from 192 they end at 201 in DG0, and from 191 at 200
    // in DG7. They bear the names of the key's parts, so no separate applicant value is needed.
    return {Bc("NifLetraIni", start, 1), Bc("NifCuerpo", start + 1, 8), Bc("NifLetraFin", start + 9, 1)};
}

// The data come in blocks: the applicant and the bank account, two further persons with their NIF,
// the flags, the document campaigns, and after the trailer the version and print data. No field
// covers 663-763 or the columns after 893.
RecordLayout dg0()
{
    QList<Field> f{Bc("FDE1MODIFI", 71, 1),  // "M" or "P"
                   Bc("FSOLAPELL1", 72, 70), Bc("FSOLAPELL2", 142, 25), Bc("FSOLNOMBRE", 167, 25)};
    f += nifSolicitante(192);
    f += {Bc("FSOLTRATAM", 202, 1),  // "V", "M" or a blank
          Bc("FSOLDIRECC", 203, 50),  ZTc("FSOLTELEFO", 253, 9), Bc("FSOLEMAIL", 262, 100), Bc("FSOLMOVIL", 362, 9),
          ZTc("FSOLCODPOS", 371, 5),  Bc("FMUNNOMBRE", 376, 30), ZTc("FMUNCODMUN", 406, 3), Bc("FPRVNOMBRE", 409, 30),
          ZTc("FPRVCODPRV", 439, 2),  ZTc("FBSOCODBAN", 441, 4), ZTc("FBSOCODSUC", 445, 4), ZTc("FBSODIGCON", 449, 2),
          ZTc("FBSOCUENTA", 451, 10), Bc("FSOLAP1CON", 461, 40), Bc("FSOLAP2CON", 501, 25), Bc("FSOLNOMCON", 526, 25)};
    // Three parts, so ten columns: 551-560, and the next person's block starts at 561.
    f += nif("FSOLNIFCON", 551, true);
    f += {Bc("FSOLTRATAMRL", 561, 1), Bc("FSOLAP1CO2", 562, 40), Bc("FSOLAP2CO2", 602, 25), Bc("FSOLNOMCO2", 627, 25)};
    f += nif("FSOLNIFCO2", 652, true);
    f.append(Zc("FSOLREGMAT", 662, 1));
    // The flags take one column each from 764 in the order of the list. There are 44 of them, so
    // the last is at 807 and FIMPNLISTC follows at 808; a flag added or removed here shifts the
    // later ones against the import.
    int at = 764;
    for (const char* flag :
         {"FDECFOTCIF", "FDECCERBAN", "FDECADMRPU", "FDECPUNICO", "FDECFRUCAS", "FDECALGODO", "FDECPAGALG",
          "FDECREMAZU", "FDECPAGAZU", "FDECROTSEC", "FDECCALLEG", "FDECCALTAB", "FDECSECCAS", "FDECPRIVNO",
          "FDECFORRAJ", "FDECPAGEXP", "FDECPAGCAR", "FDECOVPCAL", "FDECOVPVUL", "FDECCAPVUL", "FDECLACVUL",
          "FDECLACCAL", "FDECSOLIC",  "FDECSOLIC2", "FDECFOR1",   "FDECFOR2",   "FDECFOR3",   "FDECSUBFOR",
          "FDECSOLMF",  "FDECSOLS1A", "FDECSOLS1B", "FDECSOLSM2", "FDECSOLSM3", "FDECSOLSM4", "FDECSOLSM5",
          "FDECSOLSM7", "FDECSOLS9A", "FDECSOLS9B", "FDECSOLS12", "FDECSOLS13", "FDECSOLS14", "FDECSOLP14",
          "FDECSOLS16", "FDECSUBROG"})
        f.append(S(flag, at++));
    f += {Zc("FIMPNLISTC", 808, 2), Fe("FSOLFECNAC", 810), S("FDECANTCIF", 816), S("FDECANTCER", 817),
          S("FDECANTOBJ", 818), S("FDECANTAZU", 819), S("FDECANTEST", 820),
          // Campaigns of the documents: two blanks for 0, else the year's last two digits.
          Bc("FDECCAMFOT", 821, 2), Bc("FDECCAMCER", 823, 2), Bc("FDECCAMDOC", 825, 2), Bc("FDECCAMCOP", 827, 2),
          Bc("FDECCAMEST", 829, 2), S("FDECANTREP", 831), Bc("FDECCAMREP", 832, 2), Fe("FDE1FECIMP", 834)};
    // The trailer is not at the end in this record: it takes 845-851, straight after the control
    // code, and the data go on at 852.
    f += cola(845);
    f += {Bc("FDE3TIPPRD", 852, 1),      Bc("FDE2NUMVER", 853, 10),
          Bc("FDE2FECVER", 863, 6),      K("Marca", 869, QStringLiteral("W")),
          Bc("SolicitudPACAMB", 870, 1),  // "T", "P" or "A"
          S("FDECRES204", 871),          S("FDECGANDEC", 872),
          Zc("FDECDCDG", 873, 5),        S("FDECMODDG", 878),
          Zc("FDECDCDGF", 879, 5),       Bc("FDE2VERIMP", 884, 4),
          Zc("FDE2DCIMP", 888, 5),       K("MarcaN", 893, QStringLiteral("N"))};
    // The code at 840-844 follows a counted range ending at 833, so the print date at 834-839 stays.
    return general("DG0", 900, 840, 833, f);
}

// The applicant's data start one column earlier than in DG0, as there is no modification mark at
// 71. From the telephone on the two records drift further apart, because DG7 has neither the
// treatment nor the e-mail and mobile fields.
RecordLayout dg7()
{
    QList<Field> f{Bc("FSOLAPELL1", 71, 70), Bc("FSOLAPELL2", 141, 25), Bc("FSOLNOMBRE", 166, 25)};
    f += nifSolicitante(191);
    f += {Bc("FSOLDIRECC", 201, 50), ZTc("FSOLTELEFO", 251, 9), ZTc("FSOLCODPOS", 260, 5), Bc("FMUNNOMBRE", 265, 30),
          ZTc("FMUNCODMUN", 295, 3), Bc("FPRVNOMBRE", 298, 30), ZTc("FPRVCODPRV", 328, 2), S("FDE1REMIND", 330),
          S("FDE1REMCOL", 331),      Fe("FDE1FECIMP", 332)};
    // The date at 332-337 and the code at 338-342 come before this trailer, which fills 343-349
    // and leaves 350 for the version.
    f += cola(343);
    f += {Bc("FDE2NUMVER", 350, 10), Bc("FDE2FECVER", 360, 6), K("Marca", 366, QStringLiteral("W")),
          Zc("FDECDCDG", 367, 5),    S("FDECMODDG", 372),      Bc("FDE2VERIMP", 373, 4),
          Zc("FDE2DCIMP", 377, 5)};
    // The counted range ends at 331 and the code is at 338, so the print date between them is left
    // out of the count here too.
    return general("DG7", 401, 338, 331, f);
}

// Five flags fill 29-33, which puts the premium field at 34-40 and the trailer at 41.
RecordLayout der()
{
    QList<Field> f;
    int at = 29;
    for (const char* flag : {"FSOLDERTOD", "FSOLDERPAR", "FSOLTODUGM", "FSOLTODSUP", "FSOLPARSUP"})
        f.append(S(flag, at++));
    f.append(Xc("FSOLUGMPRF", 34, 7));
    return conClave("DER", 57, f + cola(41));
}

// The NIF is in three parts, 72-81, which leaves 82 for the one letter of the auxiliary type. The
// trailer ends at 89, ten columns before the record's length.
RecordLayout ded()
{
    QList<Field> f{Zc("FDERNUMORD", 29, 4), Bc("FDERID", 33, 15),     Bc("FTDENOMBRE", 48, 1), Bc("FORINOMBRE", 49, 1),
                   Xc("FDERSUPERF", 50, 5), Xc("FDERIMPORT", 55, 14), Bc("FDERCMAORI", 69, 2), S("FDERJUSSUP", 71)};
    f += nif("FDERNIFPRO", 72, true);
    f.append(Bc("NOMTIPAUX", 82, 1));  // first letter of the auxiliary type's name
    return conClave("DED", 99, f + cola(83));
}

// The fixed pairs SS and NN hold 29-30 and 33-34, so the two values that vary are at 31 and 32.
RecordLayout com()
{
    return conClave("COM", 61,
                    QList<Field>{K("SS", 29, QStringLiteral("SS")), S("FDECSOLAMB", 31),
                                 S("SubmedidasAMB", 32),  // any agri-environmental sub-measure asked for
                                 K("NN", 33, QStringLiteral("NN"))} +
                        cola(35));
}

// The company's identifier has two parts here, nine columns from 71, so the next name starts at
// 80. The trailer closes the record exactly at 186.
RecordLayout cta()
{
    QList<Field> f{Zc("FCTANUMORD", 29, 1), Zc("FCTATIPCONT", 30, 1), Bc("FCTARAZPRA", 31, 40)};
    f += nif("FCTACIFPRA", 71, true, 2);
    f += {Bc("FCTARAZAZU", 80, 40), Bc("FCTAFACAZU", 120, 40), Bc("FCTACONTAZU", 160, 20)};
    return conClave("CTA", 186, f + cola(180));
}

// The partner's NIF has all three parts, 108-117, one column more than the company identifier of
// CTA.
RecordLayout aut()
{
    QList<Field> f{Zc("FAUTNUMORD", 29, 4), Bc("FAUTAPE1SOC", 33, 25), Bc("FAUTAPE2SOC", 58, 25),
                   Bc("FAUTNOMBRE", 83, 25)};
    f += nif("FAUTNIFSOC", 108, true);
    return conClave("AUT", 124, f + cola(118));
}

// PGR puts the campaign before the common key, its data from column 31.
RecordLayout pgr()
{
    // The campaign takes 4-5 and moves the common key, 25 columns wide, to 6-30. That is why this
    // record is built with registro() directly: conClave() serves the records whose data start at
    // 29.
    QList<Field> f{K("Campana", 4, QStringLiteral("13"))};
    f += claveRemesa(6);
    f.append(S("FPGRLISSOC", 31));
    f += nif("FPGRCEBCIF", 32, false, 2);
    f += {B("FPGRCODCAU", 41, 2), K("MarcaS", 43, QStringLiteral("S")), S("FDECPAGCAR", 44)};
    // The counted range is given as 94, the whole length, so it reaches past the trailer, which
    // ends at 51.
    return registro(QStringLiteral("PGR"), 94, f + cola(45), 94);
}

// The municipality's name is cut to its 30 columns, as the codes at 77 and 80 have to stay in
// place after it.
RecordLayout dpg()
{
    return conClave("DPG", 107,
                    QList<Field>{Z("FDPGNUMORD", 29, 2), B("FEXPCODEXP", 31, 14), ZT("FEXPCODPRV", 45, 2),
                                 Bc("FMUNNOMBRE", 47, 30), ZT("FEXPCODMUN", 77, 3), Z("FEXPTIPEXP", 80, 1)} +
                        cola(81));
}

RecordLayout ppg()
{
    QList<Field> f{Z("FPRONUMORD", 29, 2)};
    f += nif("FPRODNIPRO", 31, false);
    return conClave("PPG", 67, f + cola(41));
}

// Form, parcel and line numbers come first, then the enclosure's reference from province to
// enclosure number at 40-57. The two holding codes have 14 columns each, 66-79 and 80-93, with the
// trailer next.
RecordLayout rpg()
{
    return conClave("RPG", 120,
                    QList<Field>{Z("FRPGNUMIMP", 29, 3), Z("FRPGNUMPA", 32, 4), Z("FRPGNUMPAC", 36, 4),
                                 ZT("FRPGCODPRV", 40, 2), ZT("FRPGCODMUN", 42, 3), Z("FRPGPOLIGO", 45, 3),
                                 Z("FRPGPARCE", 48, 5), Z("FRPGRECINT", 53, 5), Xc("FRPGSUPDEC", 58, 8),
                                 B("CodExpBov", 66, 14), B("CodExpBovCap", 80, 14)} +
                        cola(94));
}

RecordLayout vn0()
{
    QList<Field> f{S("NoVendeLeche", 29)};  // the opposite of FVN0VENLEC
    // Column 29 is already taken by the negated flag, so the list starts at 30; its eight names
    // end at 37, just before the fixed mark at 38.
    int at = 30;
    for (const char* flag : {"FVN0VENLEC", "FVN0VENDIR", "FVN0VENCOM", "FVN0NOUSAD", "FVN0DOCNOU", "FPGRLIBREG",
                             "FPGRRENLEC", "FVN0NUMMAX"})
        f.append(S(flag, at++));
    f.append(K("MarcaS", 38, QStringLiteral("S")));
    // Like PGR, this record passes its full length, 69, as the end of the counted range instead of
    // leaving it to conClave().
    return conClave("VN0", 69, f + cola(39), 69);
}

// The group's identifier has two parts, 72-80, so its address starts at 81. The three flags at
// 145-147 come right before the trailer.
RecordLayout ovc()
{
    QList<Field> f{S("FOVCMAXCAL", 29), S("FOVCCERLEC", 30), S("FOVCMAXDES", 31), B("FOVCRAZAGR", 32, 40)};
    f += nif("FOVCCIFAGR", 72, false, 2);
    f += {B("FOVCDIRAGR", 81, 50), ZT("FOVCCPOAGR", 131, 5), ZT("FOVCTELAGR", 136, 9),
          S("FOVCLIBACT", 145),    S("FOVCCAPMAX", 146),     S("FOVCLIBREG", 147)};
    return conClave("OVC", 174, f + cola(148));
}

RecordLayout lac()
{
    return conClave("LAC", 59,
                    QList<Field>{S("FLACMAXDES", 29), S("FLACMAXCAL", 30), S("FLACCEROFI", 31),
                                 K("MarcaS", 32, QStringLiteral("S"))} +
                        cola(33));
}

RecordLayout gaa()
{
    return conClave("GAA", 70, QList<Field>{S("FGANTRHSM4", 29), B("FSM1CODEXP", 30, 14)} + cola(44));
}

// The species follows the breed here, code at 73 and name at 75, while ES4 has only the species,
// at 45 and 47.
RecordLayout es2()
{
    return conClave("ES2", 116,
                    QList<Field>{Z("FRAZNUMORD", 29, 2), B("FRAZCODEXP", 31, 14), ZT("FRAZRAZA", 45, 3),
                                 B("FRAZNOMRAZ", 48, 25), ZT("FRAZESPECI", 73, 2), B("FSPCNOMESP", 75, 15)} +
                        cola(90));
}

RecordLayout es4()
{
    return conClave("ES4", 88,
                    QList<Field>{Z("FEX4NUMORD", 29, 2), B("FEX4CODEXP", 31, 14), ZT("FEX4ESPECI", 45, 2),
                                 B("FSP4NOMESP", 47, 15)} +
                        cola(62));
}

}  // namespace

// oRegistrosRemesa() looks these layouts up by type, so their order is free, but each length must
// match the one in its table. A new record needs an entry in both places.
QList<RecordLayout> registrosSolicitud()
{
    return {dg0(), dg7(), der(), ded(), com(), cta(), aut(), pgr(), dpg(),
            ppg(), rpg(), vn0(), ovc(), lac(), gaa(), es2(), es4()};
}

}  // namespace CamposRemesa
