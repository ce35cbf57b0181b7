// The modification records of the application remittance file, at the columns the import reads: no command writes
// them, so what other offices send in that arrangement is their only use. Columns the import does not read are
// blanks; the trailer follows the last column read where the length leaves room for it.
#include "shell/text/campos_remesa.h"

#include <cstring>

namespace CamposRemesa {

namespace {

// The aid-letter columns of MI from 66 on (MF from 70): a letter of the alphabet without F and Y in each, of which
// D, E, N and T are not read.
const char* const kLetrasModificacion = "ABCDEGHIJKLMNOPQRSTUVWXZ";
const char* const kNoLeidas = "DENT";

// MI (initial state, columns as the history rows) and MF (final state, as the parcel rows): MF has the added flag
// after the ordinal and the line number after the parcel number, so from column 37 on its columns are MI's plus 4.
RecordLayout parcelaModificacion(const char* type, bool final)
{
    const QByteArray pa = final ? "FPAG" : "FHPA";  // parcel columns
    const QByteArray pc = final ? "FPAC" : "FHPC";  // enclosure-line columns
    const auto n = [](const QByteArray& pre, const char* c) { return QByteArray(pre + c); };
    const int d = final ? 4 : 0;
    QList<Field> f{Z("Ordinal", 29, 3)};
    if (final) f.append(S("FPAGALTMOD", 32));
    f += {Z(n(pa, "NUMIMP").constData(), 32 + (final ? 1 : 0), 1),
          Z(n(pa, "NUMPA").constData(), 33 + (final ? 1 : 0), 4)};
    if (final) f.append(Z("FPACNUMPAC", 38, 3));
    f += {X(n(pa, "SUPPA").constData(), 37 + d, 8), ZT(n(pa, "CODPRD").constData(), 60 + d, 3),
          B(n(pa, "CODVAR").constData(), 63 + d, 3)};
    for (int i = 0; kLetrasModificacion[i]; ++i)
        if (!std::strchr(kNoLeidas, kLetrasModificacion[i]))
            f.append(S(QByteArray("Linea").append(kLetrasModificacion[i]).constData(), 66 + d + i));
    if (final) f.append(B("FPAGTIPDER", 94, 1));  // "R", "N" or "E"
    f += {ZT(n(pc, "CODPRV").constData(), 91 + d, 2),
          ZT(n(pc, "CODMUN").constData(), 123 + d, 3),
          Z(n(pc, "POLIGO").constData(), 126 + d, 3),
          Z(n(pc, "PARCE").constData(), 129 + d, 5),
          Z(n(pc, "RECINT").constData(), 134 + d, 5),
          X(n(pc, "SUPSEM").constData(), 139 + d, 8),
          X("FPCASUPCAT", 147 + d, 8),
          B(n(pa, "SECREG").constData(), 155 + d, 1),
          S("FPCAALESIG", 156 + d),
          S(n(pa, "MEDPDR").constData(), 157 + d),
          S("Cuadro6", 159 + d),  // the parcel's area summary holds box 6
          S(n(pa, "PASCOM").constData(), 167 + d)};
    int at = 173 + d;
    for (const QByteArray& pre : {QByteArray("FPCA"), pc})
        for (const char* arbol : {"ALM", "PIS", "ALG", "NOG", "AVE"}) {
            f.append(Z((pre + "NUM" + arbol).constData(), at, 8));
            at += 8;
        }
    // The width band in metres x 100, and the sharecropping flag.
    f += {X(n(pa, "ANCHUR").constData(), 362 + d, 10), S(n(pa, "APARCE").constData(), 372 + d)};
    return registro(QString::fromLatin1(type), 379 + d, claveRemesa(4) + f + cola(373 + d));
}

RecordLayout mra()
{
    const std::pair<const char*, int> kRegimenes[] = {{"RPU", 29},  {"CAS", 165}, {"FOR", 237}, {"ALG", 285},
                                                      {"TOM", 381}, {"AMB", 405}, {"AZU", 453}, {"RMZ", 477},
                                                      {"FRT", 501}, {"OTR", 525}};
    QList<Field> f;
    for (const auto& [regimen, at] : kRegimenes) {
        int c = at;
        for (const char* parte : {"TOT", "SEC", "REG"}) {
            f.append(X((QByteArray("FASR") + regimen + parte).constData(), c, 8));
            c += 8;
        }
    }
    f.append(X("FASRRETCOP", 549, 8));
    return conClave("MRA", 563, f + cola(557));
}

// Its observations end at 309: blanks to 313 and no trailer.
RecordLayout mdc()
{
    return conClave("MDC", 313,
                    {S("FDECDOCPLA", 29), S("FDECJUSCAN", 32), S("FDECPCOMUN", 33), S("FDECCTAB", 39),
                     S("FDECCAZU", 40), S("FDECDOCATP", 41), S("FDECCUAEXP", 42), B("FDE2OBSMOD", 55, 255)});
}

// An enclosure line of form 2, initial (MCI) or final (MCF, with its line number).
RecordLayout lineaImpreso2(const char* type, bool final)
{
    const QByteArray pc = final ? "FPAC" : "FHPC";
    const auto n = [&](const char* c) { return QByteArray(pc + c); };
    const int d = final ? 4 : 0;
    QList<Field> f{Z(n("NUMPA").constData(), 32 + (final ? 1 : 0), 4)};
    if (final) f.append(Z("FPACNUMPAC", 37, 3));
    f += {ZT(n("CODPRV").constData(), 36 + d, 2), ZT(n("CODMUN").constData(), 38 + d, 3),
          Z(n("POLIGO").constData(), 41 + d, 3), Z(n("PARCE").constData(), 44 + d, 5),
          Z(n("RECINT").constData(), 49 + d, 5)};
    return conClave(type, 100 + d, f + cola(54 + d));
}

}  // namespace

QList<RecordLayout> registrosModificacion()
{
    return {parcelaModificacion("MI1", false),
            parcelaModificacion("MI2", false),
            parcelaModificacion("MI3", false),
            parcelaModificacion("MF1", true),
            parcelaModificacion("MF2", true),
            parcelaModificacion("MF3", true),
            mra(),
            mdc(),
            lineaImpreso2("MCI", false),
            lineaImpreso2("MCF", true)};
}

}  // namespace CamposRemesa
