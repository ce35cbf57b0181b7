/*
 * Applies the lines of a block that modifies an application whose parcels are already stored. MI
 * lines rewrite the initial parcels and their enclosure lines, and note which parcel each ordinal
 * stands for; MF lines use those notes to find the copied parcel they replace, so the MI lines
 * have to come first. Both save the enclosure in D00PCA and then copy its reference from that
 * table's buffer into their own row. The block's state carries the running parcel, the noted
 * ordinals and the Ids of the final parcels written so far from one line to the next. MCI and MCF
 * lines look for one stored row and pass over a line that matches none.
 */
#include "import/lectores_modificacion.h"

#include "applications/recuperar_superficies.h"
#include "import/bloque_remesa.h"
#include "import/lectores_superficies.h"
#include "import/registros_importacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/system_errors.h"

namespace Importar {

namespace {

const QString kHpa = QStringLiteral("D00HPA");
const QString kHpc = QStringLiteral("D00HPC");
const QString kPagMod = QStringLiteral("D00PAG");
const QString kPacMod = QStringLiteral("D00PAC");
const QString kPcaMod = QStringLiteral("D00PCA");

// The aid letters the modification records carry, in the order of their columns. P is never stored.
const char* const kLetrasLeidas = "ABCGHIJKLMOQRSUVWXZ";
// Endings of the tree count columns: after FPCANUM, FHPCNUM or FPACNUM they name the same five
// counts in the enclosure, the initial line and the final line. Reading and storing both use these
// names.
constexpr const char* kArbolesMod[] = {"ALM", "PIS", "ALG", "NOG", "AVE"};

// The first line of a family of the block (MI, MF, MCI, MCF) starts the running values afresh; the first MI or
// MCI line empties the list of initial parcels.
void iniciaFamilia(EstadoBloque& b, const QString& familia, bool vaciaIniciales)
{
    if (b.familiasModificacion.contains(familia)) return;
    b.familiasModificacion.insert(familia);
    // Keeps the first MF line from being taken as a continuation of the last MI parcel when both
    // have the same form and number. The MF family leaves the initial parcels alone because its
    // lines look up their origin there.
    b.parcela = {};
    if (vaciaIniciales) b.parcelasIniciales.clear();
}

// "FHPC" and "CODPRV" give "FHPCCODPRV". The result owns the characters, so constData() of an
// unnamed result holds only until the end of the full expression; where the name is used in more
// than one statement it is kept in a local.
QByteArray nombreCampo(const char* pre, const char* nombre) { return QByteArray(pre) + nombre; }

// The enclosure of the line (its columns named by the pre(fix) of the line's table), found or created, with its
// cadastral area, SIGPAC allegation flag and tree counts; saved.
Error recintoModificacion(EstadoBloque& b, const LineaRemesa& l, const char* pre, Recinto& r)
{
    r = {l.bruto(nombreCampo(pre, "CODPRV").constData()), l.bruto(nombreCampo(pre, "CODMUN").constData()),
         l.entero(nombreCampo(pre, "POLIGO").constData()), l.entero(nombreCampo(pre, "PARCE").constData()),
         l.entero(nombreCampo(pre, "RECINT").constData())};
    Error e;
    const bool existe = LeeRecinto(b, r, e);
    if (e) return e;
    cClaseDatosADO& d = b.datos;
    // These values replace the stored ones of an enclosure that was found, so of two lines on the
    // same enclosure the later one stands.
    d.Campo(kPcaMod, QStringLiteral("FPCASUPCAT"), l.area("FPCASUPCAT"));
    d.Campo(kPcaMod, QStringLiteral("FPCAALESIG"), l.marca("FPCAALESIG"));
    for (const char* a : kArbolesMod) {
        const QByteArray c = nombreCampo("FPCANUM", a);
        d.Campo(kPcaMod, QLatin1String(c), l.entero(c.constData()));
    }
    return existe ? d.Actualizar(kPcaMod, false) : d.Nuevo(kPcaMod, false);
}

// The SIGPAC reference and cadastral area of the enclosure in the buffer, into the line's table.
void referenciaDeRecinto(cClaseDatosADO& d, const QString& tabla, const char* pre)
{
    // Needs the D00PCA buffer as recintoModificacion left it, and the target row already read or
    // prepared, since it only sets fields and the caller saves them.
    for (const char* c : {"CODPRV", "CODMUN", "POLIGO", "PARCE", "RECINT", "SUPCAT"})
        d.Campo(tabla, QLatin1String(nombreCampo(pre, c)), d.Campo(kPcaMod, QLatin1String(nombreCampo("FPCA", c))));
}

Error sinFila(const LineaRemesa& l, const QString& que)
{
    // For a read that went well but found no row where the modification must have one; a failed
    // read returns its own error instead.
    return Error::make(ErrorNumber::InvalidCall,
                       QStringLiteral("Línea %1: la solicitud que se modifica no tiene %2").arg(l.numero).arg(que));
}

// 'R' 1, 'N' 2, 'E' 3, anything else 0.
int tipoDerechoParcela(const QString& letra)
{
    // The length test is needed because indexOf finds an empty text at 0, and "RN" there too,
    // which would both count as 'R'. For 'N' the index is 1 and the result 2.
    const int i = QStringLiteral("RNE").indexOf(letra);
    return letra.size() == 1 && i >= 0 ? i + 1 : 0;
}

// The parcel columns MI and MF share, under the pre(fix) of the table (FHPA or FPAG), read from the line's fields of
// the same names.
Error columnasParcela(EstadoBloque& b, const LineaRemesa& l, const QString& tabla, const char* pre)
{
    cClaseDatosADO& d = b.datos;
    const QString cultivo = l.bruto(nombreCampo(pre, "CODPRD").constData());
    const QString letras = LetrasAyuda(l, kLetrasLeidas);
    Error e;
    // Worked out before any column is set, so an error here leaves the parcel's buffer untouched.
    const QString cuadro = CuadroImportado(b, cultivo, letras, l.marca("Cuadro6"), QString(), e);
    if (e) return e;
    const auto pon = [&](const char* c, const QVariant& v) { d.Campo(tabla, QLatin1String(nombreCampo(pre, c)), v); };
    pon("SUPPA", l.area(nombreCampo(pre, "SUPPA").constData()));
    pon("SECREG", l.bruto(nombreCampo(pre, "SECREG").constData()));
    pon("CODPRD", cultivo);
    pon("CODVAR", VariedadImportada(cultivo, l.bruto(nombreCampo(pre, "CODVAR").constData()), false));
    pon("LINAYU", letras);
    pon("CUAASR", cuadro);
    for (const char* c : {"PASCOM", "APARCE", "MEDPDR"}) pon(c, l.marca(nombreCampo(pre, c).constData()));
    // The band arrives in metres; the parcel keeps its class.
    pon("ANCHUR", Solicitudes::ClaseAnchura(l.area(nombreCampo(pre, "ANCHUR").constData())));
    // Blanked explicitly, since the row may be a stored one that still holds earlier values.
    for (const char* c : {"AMB1", "AMB2", "2078AY"}) pon(c, QString());
    return {};
}

}  // namespace

Error ImportaMODPAC_Inicial(EstadoBloque& b, const LineaRemesa& l)
{
    iniciaFamilia(b, QStringLiteral("MI"), true);
    cClaseDatosADO& d = b.datos;
    const int impreso = int(l.entero("FHPANUMIMP"));
    const int parcela = int(l.entero("FHPANUMPA"));
    // True when the line opens a parcel, false when it brings a further enclosure of the running
    // one. The form is passed as the character of its last digit, so form 2 goes in as '2'.
    const bool nueva = b.parcela.avanza(QChar(u'0' + impreso % 10), parcela);
    // Noted for every MI line, also for the further enclosures of a parcel; a repeated ordinal
    // does no harm as long as it stands for the same parcel, because the MF lookup stops at the
    // first match.
    b.parcelasIniciales.append({int(l.entero("Ordinal")), impreso, parcela});
    Error e;
    if (nueva) {
        if (!d.LeerFila(kHpa, QStringLiteral("FHPACIFNIF = ? AND FHPACODSOL = ? AND FHPANUMIMP = ? AND FHPANUMPA = ?"),
                        {b.cifNif, b.solicitud, impreso, parcela}, e))
            return e ? e
                     : sinFila(l, QStringLiteral("la parcela %1 del impreso %2 en su última impresión")
                                      .arg(parcela)
                                      .arg(impreso));
        if ((e = columnasParcela(b, l, kHpa, "FHPA"))) return e;
        // An initial parcel is its own origin: parcel 3 of form 1 gets 1 and 3 here, with both
        // change flags off.
        d.Campo(kHpa, QStringLiteral("FHPAIMPORI"), impreso);
        d.Campo(kHpa, QStringLiteral("FHPAPAORI"), parcela);
        d.Campo(kHpa, QStringLiteral("FHPAALTMOD"), false);
        d.Campo(kHpa, QStringLiteral("FHPAMODIFI"), false);
        if ((e = d.Actualizar(kHpa, false))) return e;
    }
    Recinto r;
    if ((e = recintoModificacion(b, l, "FHPC", r))) return e;
    // The enclosure's line number is the running one, not a column of the record, so the order of
    // the MI lines decides which stored line each of them rewrites.
    if (!d.LeerFila(
            kHpc,
            QStringLiteral("FHPCCIFNIF = ? AND FHPCCODSOL = ? AND FHPCNUMIMP = ? AND FHPCNUMPA = ? AND FHPCNUMPAC = ?"),
            {b.cifNif, b.solicitud, impreso, parcela, b.parcela.lineaRecinto}, e))
        return e ? e
                 : sinFila(l, QStringLiteral("la línea %1 de la parcela %2 del impreso %3 en su última impresión")
                                  .arg(b.parcela.lineaRecinto)
                                  .arg(parcela)
                                  .arg(impreso));
    // Done after the read, which would otherwise load the stored reference over it. The row was
    // found by its number alone, so it may take a different enclosure here.
    referenciaDeRecinto(d, kHpc, "FHPC");
    d.Campo(kHpc, QStringLiteral("FHPCSUPSEM"), l.area("FHPCSUPSEM"));
    for (const char* a : kArbolesMod) {
        const QByteArray c = nombreCampo("FHPCNUM", a);
        d.Campo(kHpc, QLatin1String(c), l.entero(c.constData()));
    }
    return d.Actualizar(kHpc, false);
}

Error ImportaMODPAC_Final(EstadoBloque& b, const LineaRemesa& l)
{
    iniciaFamilia(b, QStringLiteral("MF"), false);
    cClaseDatosADO& d = b.datos;
    const int impreso = int(l.entero("FPAGNUMIMP"));
    const int parcela = int(l.entero("FPAGNUMPA"));
    const int ordinal = int(l.entero("Ordinal"));
    const bool anadida = l.marca("FPAGALTMOD");
    const bool nueva = b.parcela.avanza(QChar(u'0' + impreso % 10), parcela);
    int impresoOrigen = 0, parcelaOrigen = 0;
    // With a noted entry of ordinal 2, form 1, parcel 5, an MF line of ordinal 2 has origin 1 and
    // 5. Ordinal 0 is not looked up, and one without a match leaves both at 0. An added parcel
    // that names an ordinal still stores that origin, although its row is new.
    if (ordinal >= 1) {
        for (const ParcelaInicial& p : std::as_const(b.parcelasIniciales))
            if (p.ordinal == ordinal) {
                impresoOrigen = p.impreso;
                parcelaOrigen = p.parcela;
                break;
            }
    }
    // A parcel the modification adds (or one without origin) is new, with every line of its own; any other
    // replaces the copied parcel it comes from.
    const bool parcelaNueva = ordinal == 0 || anadida;
    Error e;
    if (nueva) {
        if (!parcelaNueva) {
            // A copied parcel: not one that an earlier MF line of the block wrote, which may carry the same origin.
            QString condicion =
                QStringLiteral("FPAGCIFNIF = ? AND FPAGCODSOL = ? AND FPAGIMPORI = ? AND FPAGPAORI = ?");
            QVariantList valores{b.cifNif, b.solicitud, impresoOrigen, parcelaOrigen};
            // The clause is left out while the list is empty, as it would have no placeholders.
            // With two parcels written it ends in NOT IN (?,?), and their Ids follow the first
            // four values in the same order as the marks.
            if (!b.parcelasFinales.isEmpty()) {
                QStringList marcas(b.parcelasFinales.size(), QStringLiteral("?"));
                condicion += QStringLiteral(" AND Id NOT IN (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
                valores += b.parcelasFinales;
            }
            if (!d.LeerFila(kPagMod, condicion, valores, e))
                return e ? e
                         : sinFila(l, QStringLiteral("una parcela que venga de la parcela %1 del impreso %2")
                                          .arg(parcelaOrigen)
                                          .arg(impresoOrigen));
        } else if ((e = FilaSolicitud(b, kPagMod))) {
            return e;
        }
        // An added parcel gets FPAGALTMOD true and FPAGMODIFI false, a replaced one the reverse,
        // and one with ordinal 0 that is not marked as added gets false in both.
        d.Campo(kPagMod, QStringLiteral("FPAGALTMOD"), parcelaNueva && anadida);
        d.Campo(kPagMod, QStringLiteral("FPAGMODIFI"), !parcelaNueva);
        // From here the row has its final form and number; a copied parcel was found by its origin
        // columns, which do not depend on these two.
        d.Campo(kPagMod, QStringLiteral("FPAGNUMIMP"), impreso);
        d.Campo(kPagMod, QStringLiteral("FPAGNUMPA"), parcela);
        if ((e = columnasParcela(b, l, kPagMod, "FPAG"))) return e;
        d.Campo(kPagMod, QStringLiteral("FPAGTIPDER"), tipoDerechoParcela(l.bruto("FPAGTIPDER")));
        d.Campo(kPagMod, QStringLiteral("FPAGIMPORI"), impresoOrigen);
        d.Campo(kPagMod, QStringLiteral("FPAGPAORI"), parcelaOrigen);
        // Only the line that opens the parcel sets the number from its own column; the parcel's
        // further lines use the running value in b.parcela.
        b.parcela.lineaRecinto = int(l.entero("FPACNUMPAC"));
        if ((e = parcelaNueva ? d.Nuevo(kPagMod, false) : d.Actualizar(kPagMod, false))) return e;
        if (parcelaNueva) ++b.filas[kPagMod];
        // New and replaced parcels are both listed, once saved, so that a later MF line with the
        // same origin cannot take either of them for the copied one.
        b.parcelasFinales.append(d.Campo(kPagMod, QStringLiteral("Id")));
    }
    Recinto r;
    if ((e = recintoModificacion(b, l, "FPAC", r))) return e;
    // The line of the origin parcel with this number moves to the final parcel; a new parcel's lines are all new.
    bool existe = false;
    if (!parcelaNueva) {
        existe = d.LeerFila(
            kPacMod,
            QStringLiteral("FPACCIFNIF = ? AND FPACCODSOL = ? AND FPACNUMIMP = ? AND FPACNUMPA = ? AND FPACNUMPAC = ?"),
            {b.cifNif, b.solicitud, impresoOrigen, parcelaOrigen, b.parcela.lineaRecinto}, e);
        if (e) return e;
    }
    if (!existe && (e = FilaSolicitud(b, kPacMod))) return e;
    d.Campo(kPacMod, QStringLiteral("FPACNUMIMP"), impreso);
    d.Campo(kPacMod, QStringLiteral("FPACNUMPA"), parcela);
    d.Campo(kPacMod, QStringLiteral("FPACNUMPAC"), b.parcela.lineaRecinto);
    referenciaDeRecinto(d, kPacMod, "FPAC");
    d.Campo(kPacMod, QStringLiteral("FPACSUPSEM"), l.area("FPACSUPSEM"));
    for (const char* a : kArbolesMod) {
        const QByteArray c = nombreCampo("FPACNUM", a);
        d.Campo(kPacMod, QLatin1String(c), l.entero(c.constData()));
    }
    return existe ? d.Actualizar(kPacMod, false) : d.Nuevo(kPacMod, false);
}

Error ImportaMODCOL_Inicial(EstadoBloque& b, const LineaRemesa& l)
{
    // Starts the family as MI does, but the line itself adds nothing to the list of initial
    // parcels and does not move the running parcel.
    iniciaFamilia(b, QStringLiteral("MCI"), true);
    Error e;
    // The row is found by parcel and full SIGPAC reference within form 2; the enclosure's line
    // number takes no part in the search.
    const bool hay = b.datos.LeerFila(
        kHpc,
        QStringLiteral("FHPCCIFNIF = ? AND FHPCCODSOL = ? AND FHPCNUMIMP = 2 AND FHPCNUMPA = ? AND FHPCCODPRV = ? AND "
                       "FHPCCODMUN = ? AND FHPCPOLIGO = ? AND FHPCPARCE = ? AND FHPCRECINT = ?"),
        {b.cifNif, b.solicitud, l.entero("FHPCNUMPA"), l.bruto("FHPCCODPRV"), l.bruto("FHPCCODMUN"),
         l.entero("FHPCPOLIGO"), l.entero("FHPCPARCE"), l.entero("FHPCRECINT")},
        e);
    // Unlike in an MI line, a row that is not found is no error: e is empty then and the line is
    // passed over.
    if (e || !hay) return e;
    return b.datos.Actualizar(kHpc, false);
}

Error ImportaMODCOL_Final(EstadoBloque& b, const LineaRemesa& l)
{
    iniciaFamilia(b, QStringLiteral("MCF"), false);
    Error e;
    // Stricter than the search for MCI lines: the enclosure's line number must match as well as
    // the parcel and the reference.
    const bool hay = b.datos.LeerFila(
        kPacMod,
        QStringLiteral("FPACCIFNIF = ? AND FPACCODSOL = ? AND FPACNUMIMP = 2 AND FPACNUMPA = ? AND FPACNUMPAC = ? AND "
                       "FPACCODPRV = ? AND FPACCODMUN = ? AND FPACPOLIGO = ? AND FPACPARCE = ? AND FPACRECINT = ?"),
        {b.cifNif, b.solicitud, l.entero("FPACNUMPA"), l.entero("FPACNUMPAC"), l.bruto("FPACCODPRV"),
         l.bruto("FPACCODMUN"), l.entero("FPACPOLIGO"), l.entero("FPACPARCE"), l.entero("FPACRECINT")},
        e);
    if (e || !hay) return e;
    return b.datos.Actualizar(kPacMod, false);
}

}  // namespace Importar
