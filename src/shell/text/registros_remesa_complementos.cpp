// The complementary scheme records of the application remittance file.
#include "shell/text/campos_remesa.h"

namespace CamposRemesa {

namespace {

// Flags in consecutive columns from start on.
QList<Field> marcas(int start, std::initializer_list<const char*> columns)
{
    // The parameter start is a local copy that moves on by one for each name, so the order of the
    // names is the layout. Seven names from 150 fill 150-156, and the next field has to start at
    // 157.
    QList<Field> f;
    for (const char* c : columns) f.append(S(c, start++));
    return f;
}

RecordLayout icr()
{
    QList<Field> f{Fe("FSOLFECNAC", 29),      Bc("FICRDOMICI", 35, 50),  Bc("FMUNNOMBRE", 85, 30),
                   ZTc("FICRCODMUN", 115, 3), Bc("FPRVNOMBRE", 118, 30), ZTc("FICRCODPRV", 148, 2)};
    // The starts below are literals and do not follow this list: an eighth mark would land on 157,
    // the first column of FICRDESREG.
    f +=
        marcas(150, {"FICRJOVAGR", "FICRCAMANT", "FICREXPIND", "FICREXPPRI", "FICRREGPRO", "FICRREGARR", "FICRREGOTR"});
    f += {B("FICRDESREG", 157, 15), S("FICREXPCOO", 172), B("FICRRAZCOO", 173, 40)};
    // The two-part form takes nine columns, 213-221, which is why the share can start at 222. A
    // third part would make it ten and run into the share.
    f += nif("FICRCIFCOO", 213, false, 2);
    // The shares in hundredths of a percent, their text cut to four characters (100 % gives "1000").
    f += {Xc("FICRCUOCOO", 222, 4), S("FICREXPSAT", 226), B("FICRRAZSAT", 227, 40)};
    f += nif("FICRCIFSAT", 267, false, 2);
    f.append(Xc("FICRCUOSAT", 276, 4));
    f += marcas(280,
                {"FICRCEINEM", "FICRCERSAT", "FICRCERSAT2", "FICRCERRET", "FICRCERRET2", "FICRCERCON", "FICROTROS"});
    f.append(B("FICRDESDOC", 287, 100));
    return conClave("ICR", 393, f + cola(387));
}

// The three name fields end at 140 and the NIF takes 141-150, so the marks begin at 151. The
// trailer fills 182-188 and leaves eight columns up to the length of 196.
RecordLayout sub()
{
    QList<Field> f{Zc("FTSUCOLSUB", 29, 6),  ZTc("FTSUMEDIDA", 35, 2), Bc("FTSUCODEXP", 37, 14),
                   Bc("FTSUAPELL1", 51, 40), Bc("FTSUAPELL2", 91, 25), Bc("FTSUNOMBRE", 116, 25)};
    QList<Field> titular = nif("FTSUNIFSUB", 141, false);
    // This relies on nif() returning the eight-character body as its second part, at 142, right
    // after the one-letter part at 141. The name is taken from the part being replaced, so the
    // value is still looked up under the same name.
    titular[1] = FixedRecord::cut(FixedRecord::text(titular[1].name, 142, 8));  // only the middle part is cut
    f += titular;
    f += marcas(151, {"FTSUCESSUB", "FTSUCVESUB", "FTSUFALSUB", "FTSUARRSUB", "FTSUOTRSUB"});
    f.append(Bc("FTSUDOTSUB", 156, 15));
    f += marcas(171, {"FTSUFOTESC", "FTSUFOTARR", "FTSUCERDEF", "FTSUTESDEC", "FTSUACTCON", "FTSURELSOC", "FTSUESTRMC",
                      "FTSUDNIACT", "FTSUAUTSUB", "FTSUSUBTOT", "FTSUSUBPAR"});
    return conClave("SUB", 196, f + cola(182));
}

// The NIF at 42 is in three parts, ten columns, so the province code starts at 52. The trailer
// ends at 110, twenty columns short of the record's length.
RecordLayout psu()
{
    QList<Field> f{Z("FPAGNUMIMP", 29, 1), Z("FPAGNUMPA", 30, 4), X("FPACSUPSUB", 34, 8)};
    f += nif("FPACNIFSUB", 42, false);
    f += {ZT("FPACCODPRV", 52, 2), B("FMUNNOMBRE", 54, 30), ZT("FPACCODMUN", 84, 3), Z("FPACPOLIGO", 87, 3),
          Z("FPACPARCE", 90, 5),   Z("FPACRECINT", 95, 5),  B("FPAGAMB1", 100, 2),   B("FPAGAMB2", 102, 2)};
    return conClave("PSU", 130, f + cola(104));
}

RecordLayout dsu()
{
    QList<Field> f{Z("FSM2NUMORD", 29, 2), ZT("FSM2RAZA", 31, 3), B("FRAZNOMRAZ", 34, 25), X("FSM2UGMSUB", 59, 8)};
    f += nif("FSM2NIFSUB", 67, false);
    return conClave("DSU", 83, f + cola(77));
}

// FSP4NOMESP has 35 columns here but only 15 in ES4, so the two records cannot share one field
// description.
RecordLayout esu()
{
    QList<Field> f{Z("FSM4NUMORD", 29, 2), ZT("FSM4ESPECI", 31, 2), B("FSP4NOMESP", 33, 35), X("FSM4UGMSUB", 68, 8)};
    f += nif("FSM4NIFSUB", 76, false);
    return conClave("ESU", 92, f + cola(86));
}

// Much like SUB, but not interchangeable with it: SFO has twelve closing marks, with FTSFSEGSOC
// between the DNIACT and AUTSUB ones, where SUB has eleven. They fill 184-195 and the trailer
// follows at 196.
RecordLayout sfo()
{
    QList<Field> f{B("FTSFAPELL1", 29, 40), B("FTSFAPELL2", 69, 25), B("FTSFNOMBRE", 94, 25)};
    f += nif("FTSFNIFSUB", 119, false);
    f += {ZT("FTSFNUMEXP", 129, 11), B("FTSFMOTSUB", 140, 2), B("FMSFNOMBRE", 142, 20), B("FTSFDETMOT", 162, 2),
          B("FDSFNOMBRE", 164, 20)};
    f += marcas(184, {"FTSFFOTESC", "FTSFFOTARR", "FTSFCERDEF", "FTSFTESDEC", "FTSFACTCON", "FTSFRELSOC", "FTSFESTRMC",
                      "FTSFDNIACT", "FTSFSEGSOC", "FTSFAUTSUB", "FTSFSUBTOT", "FTSFSUBPAR"});
    return conClave("SFO", 223, f + cola(196));
}

RecordLayout psf()
{
    QList<Field> f{Z("FTAFNUMIMP", 29, 1), Z("FTAFNUMPA", 30, 4), X("FTAFSUPSFO", 34, 8)};
    f += nif("FTAFNIFSFO", 42, false);
    f.append(ZT("FTAFEXPSFO", 52, 11));
    return conClave("PSF", 89, f + cola(63));
}

// Every field of DOC is cut to its width.
RecordLayout doc()
{
    QList<Field> f = marcas(29, {"FDECDOCPLA", "FDECPCOMUN", "FDECCTAB", "FDECCAZU", "FDECDOCAMB", "FDECDOCATP",
                                 "FDECCOPFC", "FDECDOCTER"});
    f.append(Bc("FDE1NOMOPC", 37, 40));
    // The last argument decides the width: with 2 the identifier takes nine columns, 77-85, and
    // FDE1AUTOP follows at 86. FDE1CIFAPA below has all three parts and takes ten, 181-190, so
    // copying one call for the other shifts what follows by a column.
    f += nif("FDE1CIFOPC", 77, true, 2);
    f += {S("FDE1AUTOP", 86), S("FDE1DOCPOD", 87), Bc("FDE1NOMCES", 88, 40)};
    f += nif("FDE1CIFCES", 128, true, 2);
    f += {S("FDE1DECAPR", 137), Rc("FDE1ENTTAB", 138, 1), Bc("FDE1RAZTAB", 139, 40), Rc("FDE1APATAB", 179, 2)};
    f += nif("FDE1CIFAPA", 181, true);
    f += {Rc("FDE1LEGTIP", 191, 1), Bc("FDE1LEGRAZ", 192, 40)};
    f += nif("FDE1LEGNIF", 232, true, 2);
    f += marcas(
        241, {"FDECAPI", "FDECNELP", "FDECSOHISC", "FDECAGROCO", "FDECLGAI", "FDECCERES", "FDECECOAGR", "FDECOTROS"});
    f += {Bc("FDECDESOTR", 249, 15), Zc("FSOLNUMSOC", 264, 6), Zc("FSOLTIPSOC", 270, 3),
          S("FSOLAGREXC", 273),      S("FSOLATP", 274),        ZTc("FIMPMUNDEC", 275, 5)};
    return conClave("DOC", 306, f + cola(280));
}

// The fields run without a gap from 29 to 81 and the seven-column trailer ends exactly at 88, so
// no field can grow unless the length here and in the table of types grows too.
RecordLayout ctr()
{
    return conClave("CTR", 88,
                    QList<Field>{Zc("FCTRNUMORD", 29, 1), Bc("FCTRCODCMA", 30, 2), Fe("FCTRFECREG", 32),
                                 Bc("FCTRNUMREG", 38, 20), Bc("FCTRCODVAR", 58, 3), Bc("FVARNOMBRE", 61, 13),
                                 Zc("FCTRKILOS", 74, 8)} +
                        cola(82));
}

RecordLayout dap()
{
    QList<Field> f = nif("FDAPCIFAPI", 29, true, 2);
    f += {Bc("FDAPRAZSOC", 38, 40), ZTc("FDAPTIPO", 78, 1)};
    return conClave("DAP", 85, f + cola(79));
}

// The checking lists: one mark per catalogue document, written as the catalogue gives them, so the length follows
// the catalogue (53 documents for LCO, 3 for LC7).
Field marcasListado(int width)
{
    Field f = FixedRecord::whole(FixedRecord::text(QStringLiteral("Marcas"), 29, width));
    // The null fill goes with the text taken whole: width is only the nominal size, and the line
    // follows the marks it is given.
    f.fill = QChar();
    return f;
}

RecordLayout lco()
{
    // The 53 marks end at 81 and no field covers 82-100. The blank and the six zeros then close
    // the line at 101-107.
    return conClave("LCO", 107,
                    {marcasListado(53), K("BlancoCola", 101, QStringLiteral(" ")), K("CerosListado", 102, ceros6())});
}

RecordLayout lc7() { return conClave("LC7", 38, QList<Field>{marcasListado(3)} + cola(32)); }

RecordLayout clc()
{
    return conClave("CLC", 42,
                    QList<Field>{Zc("FCLCNUMIMP", 29, 2),  // form 10 is written 09
                                 Zc("FCLCNUMPA", 31, 4), Bc("FCLCMARCA", 35, 1)} +
                        cola(36));
}

// Dates take six columns and marks one, so each run of marks must fill the space between two dates
// exactly: nine from 35 reach 43 before the date at 44, and five from 56 reach 60 before the one
// at 61.
RecordLayout adi()
{
    QList<Field> f{Fe("FADIFECCON", 29)};
    f += marcas(35, {"FADIIMPFIR", "FADICERBAN", "FADICUENOK", "FADITITCOK", "FADILISCOM", "FADIFOTDNI", "FADIDNIOK",
                     "FADITITUOK", "FADIFIRMOK"});
    f += {Fe("FADIFECADU", 44), Fe("FADIFERENO", 50)};
    f += marcas(56, {"FADIDOCREP", "FADIFREPOK", "FADIALEGAC", "FADIDOMDNI", "FADICEREMP"});
    f.append(Fe("FADIEXPEMP", 61));
    f += marcas(67, {"FADIMUNICR", "FADIFECNAC", "FADICERINEM"});
    f += {Fe("FADIEXPINEM", 70),   S("FADIPERDES", 76),   B("FADIANO1", 77, 4),
          B("FADIMESES1", 81, 24), B("FADIANO2", 105, 4), B("FADIMESES2", 109, 24)};
    return conClave("ADI", 139, f + cola(133));
}

RecordLayout aed()
{
    return conClave("AED", 144, QList<Field>{B("FSOLEMAIL", 29, 100), B("FSOLMOVIL", 129, 9)} + cola(138));
}

// The checking list of the documents with FLCOORDCAL above 0, whose marks would follow the three zeros; the catalogue
// lists none, so the line holds its key, the zeros and its trailer.
RecordLayout slc() { return conClave("SLC", 38, QList<Field>{K("CerosSLC", 29, QStringLiteral("000"))} + cola(32)); }

}  // namespace

// These are reached through RegistroSinEntrada() and stay out of the main table, which has no
// length for their types.
QList<RecordLayout> registrosSinEntradaComplementos() { return {aed(), slc()}; }

// The order here has no effect on the table: oRegistrosRemesa() indexes the layouts by type and
// lays them out in its own order. A type missing from its list is dropped without notice, and a
// length that differs from the one there fails its assertion in debug builds.
QList<RecordLayout> registrosComplementos()
{
    return {icr(), sub(), psu(), dsu(), esu(), sfo(), psf(), doc(), ctr(), dap(), lco(), lc7(), clc(), adi()};
}

}  // namespace CamposRemesa
