/*
 * Turns the heading records of a remittance block into database rows: the applicant with bank
 * account and entitlements, the header rows of the new application, and a few records that hang
 * from it. The run calls one reader per line inside the block's transaction, so an error returned
 * here undoes the whole block. Values travel through the row buffers of the shared cClaseDatosADO:
 * Campo fills them, and Nuevo or Actualizar stores them. DG0 or DG7 must come before the records
 * that need a header, because they insert it and set the cabecera flag of EstadoBloque, which the
 * run tests before rereading or completing the application.
 */
#include "import/lectores_cabecera.h"

#include "applicants/derechos.h"
#include "applications/copia_solicitud.h"
#include "applications/solicitud.h"
#include "import/bloque_remesa.h"
#include "import/registros_importacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/system_errors.h"

namespace Importar {

namespace {

// Each constant names a table and also the row buffer kept for it, so two helpers that use the
// same constant work on the same pending row.
const QString kSol = QStringLiteral("D00SOL");
const QString kBso = QStringLiteral("D00BSO");
const QString kDec = QStringLiteral("D00DEC");
const QString kDe1 = QStringLiteral("D00DE1");
const QString kDe2 = QStringLiteral("D00DE2");
const QString kDe3 = QStringLiteral("D00DE3");
const QString kImp = QStringLiteral("D00IMP");

// "V" 1, "M" 2, anything else 0.
int tratamiento(const LineaRemesa& l, const char* campo)
{
    return l.esLetra(campo, 'V') ? 1 : l.esLetra(campo, 'M') ? 2 : 0;
}

// The campaign of a document: two blanks 0, else the year of its two digits.
int campanaDocumento(const LineaRemesa& l, const char* campo)
{
    // Blanks are tested on the raw text so that an absent campaign stays apart from the year 2000:
    // "24" gives 2024, "00" gives 2000 and two blanks give 0.
    return l.bruto(campo).trimmed().isEmpty() ? 0 : 2000 + int(l.entero(campo));
}

// A five-digit check value: empty when it is "00000".
QString valorControl(const LineaRemesa& l, const char* campo)
{
    const QString v = l.bruto(campo);
    return v == QLatin1String("00000") ? QString() : v;
}

// The entitlement's type or auxiliary type from its letter; nothing for another letter.
QVariant tipoDerecho(const QString& letra)
{
    if (letra == QLatin1String("R")) return 1;
    if (letra == QLatin1String("N")) return 2;
    if (letra == QLatin1String("E")) return 3;
    // A null QVariant, which ImportaDED tests in order to leave the column as InicializaTabla set
    // it.
    return {};
}

// The file number of DG0 and DG7 into the applicant's buffer, and its entry date into the new D00DE2 buffer.
void expediente(cClaseDatosADO& d, const LineaRemesa& l, bool fecha)
{
    // A number of zero means there is no file: the applicant's stored number is then emptied,
    // while the entry date of the new application is simply not set.
    const bool hay = l.entero("NumExpediente") != 0;
    if (!fecha) {
        d.Campo(kSol, QStringLiteral("FSOLNUMEXP"), hay ? l.bruto("NumExpediente") : QString());
    } else if (hay) {
        d.Campo(kDe2, QStringLiteral("FDE2FECENT"), l.fecha("CerosClave"));
    }
}

// Code, state and print date of an application that the run imports closed.
void cerrada(const EstadoBloque& b, const LineaRemesa& l)
{
    if (b.estado != EstadoImportadas::Cerradas) return;
    b.datos.Campo(kDe2, QStringLiteral("FDE2ESTPAC"), int(Funciones::EstadoSolicitud::Cerrada));
    // In a closed import compruebaFichero has already compared this code with the one computed
    // from the block's data, and importaBloques leaves out the blocks where they differ.
    b.datos.Campo(kDe2, QStringLiteral("FDE2DC"), l.entero("CodigoControl"));
    // Without a readable date the column keeps the value its empty row was given.
    const QVariant impresa = l.fecha("FDE1FECIMP");
    if (!impresa.isNull()) b.datos.Campo(kDe1, QStringLiteral("FDE1FECIMP"), impresa);
}

// The remittance data DG0 and DG7 share in the new header buffers.
void datosRemesa(const EstadoBloque& b, const LineaRemesa& l)
{
    cClaseDatosADO& d = b.datos;
    d.Campo(kImp, QStringLiteral("FIMPPRODEC"), l.bruto("ProvinciaDec"));
    d.Campo(kDe2, QStringLiteral("FDE2NUMVER"), l.texto("FDE2NUMVER"));
    d.Campo(kDe2, QStringLiteral("FDE2FECVER"), l.texto("FDE2FECVER"));
    // The first character of the block's entity decides this flag; solicitante stores the first
    // nine characters of the same field as the applicant's entity code.
    d.Campo(kDe2, QStringLiteral("FDE2SOLIND"), l.bruto("EntidadBloque").startsWith(QLatin1Char('4')));
    d.Campo(kDe2, QStringLiteral("FDE2VERIMP"), l.texto("FDE2VERIMP"));
    d.Campo(kDe2, QStringLiteral("FDE2DCIMP"), l.bruto("FDE2DCIMP").trimmed());
    // The buffers used here and in cerrada must already hold the empty rows of the new
    // application, so both callers run InicializaDatosSolicitud first.
    expediente(d, l, true);
    cerrada(b, l);
}

// The applicant's name and address fields that DG0 and DG7 carry.
void solicitante(cClaseDatosADO& d, const LineaRemesa& l, const QString& cifNif)
{
    d.Campo(kSol, QStringLiteral("FSOLCIFNIF"), cifNif);
    // Only the columns assigned here change in the buffer. For a stored applicant the others keep
    // the values just read, which is why the row is loaded before this call.
    d.Campo(kSol, QStringLiteral("FSOLCODENT"), l.bruto("EntidadBloque").left(9).trimmed());
    for (const char* c : {"FSOLAPELL1", "FSOLAPELL2", "FSOLNOMBRE", "FSOLDIRECC"})
        d.Campo(kSol, QLatin1String(c), l.texto(c));
    d.Campo(kSol, QStringLiteral("FSOLTELEFO"), l.bruto("FSOLTELEFO"));
    d.Campo(kSol, QStringLiteral("FSOLCODPOS"), l.bruto("FSOLCODPOS"));
    d.Campo(kSol, QStringLiteral("FSOLCODPRV"), l.bruto("FPRVCODPRV"));
    d.Campo(kSol, QStringLiteral("FSOLCODMUN"), l.bruto("FMUNCODMUN"));
    expediente(d, l, false);
}

// The spouse's or the second holder's block: emptied (the spouse's treatment kept) when its first surname is blank.
void otraPersona(cClaseDatosADO& d, const LineaRemesa& l, const char* ap1, const char* ap2, const char* nombre,
                 const char* nif, const char* trato)
{
    // The first surname alone decides. When it is blank, names and identifier are overwritten with
    // empty text even if the record carries them, so a spouse or holder stored earlier does not
    // survive.
    const bool hay = !l.bruto(ap1).trimmed().isEmpty();
    for (const char* c : {ap1, ap2, nombre}) d.Campo(kSol, QLatin1String(c), hay ? l.texto(c) : QString());
    d.Campo(kSol, QLatin1String(nif), hay ? l.partesNif(nif).trimmed() : QString());
    // The second holder is passed with a null trato, as no treatment is read for it.
    if (trato && hay) d.Campo(kSol, QLatin1String(trato), tratamiento(l, trato));
}

// Brings the applicant's single bank account row into line with the record: deleted, updated,
// inserted or left absent. It writes at once, whereas the applicant's own row waits in its buffer
// until the end of ImportaDG.
Error cuentaBancaria(cClaseDatosADO& d, const LineaRemesa& l, const QString& cifNif)
{
    Error e;
    const bool hay = d.LeerFila(kBso, QStringLiteral("FBSOCIFNIF = ?"), {cifNif}, e);
    if (e) return e;
    // Bank code "0000" means no account: a stored row is deleted, and with none stored there is
    // nothing to do.
    if (l.bruto("FBSOCODBAN") == QLatin1String("0000")) return hay ? d.Borrar(kBso, false) : Error{};
    // Only a new row is initialised; doing it to a stored one would lose the columns the record
    // does not carry.
    if (!hay && (e = d.InicializaTabla(kBso))) return e;
    d.Campo(kBso, QStringLiteral("FBSOCIFNIF"), cifNif);
    for (const char* c : {"FBSOCODBAN", "FBSOCODSUC", "FBSODIGCON", "FBSOCUENTA"})
        d.Campo(kBso, QLatin1String(c), l.bruto(c));
    return hay ? d.Actualizar(kBso, false) : d.Nuevo(kBso, false);
}

// The applicant's row in the buffer: the stored one, read inside the block's transaction after the run's lock, or
// an empty one for a new applicant. True when it is stored.
bool leeSolicitante(cClaseDatosADO& d, const QString& cifNif, Error& e)
{
    // False covers both a new applicant and a failed read, so callers must test e before they
    // trust the result.
    const bool hay = d.LeerFila(kSol, QStringLiteral("FSOLCIFNIF = ?"), {cifNif}, e);
    if (!hay && !e) e = d.InicializaTabla(kSol);
    return hay;
}

// Inserts the header rows from their buffers, so every header field must be set before the call.
// The flag is raised only once the insert succeeds; from then on the run rereads D00DEC before
// each line, sets page counts and completes the application at the end of the block.
Error insertaCabecera(EstadoBloque& b)
{
    if (Error e = Solicitudes::InsertaSolicitudNueva(b.datos, b.datos.hoy(), Solicitudes::EstadoNueva::ComoEsta))
        return e;
    b.cabecera = true;
    return {};
}

}  // namespace

// Creates or updates the applicant, then the application. The order matters: the applicant's row
// is read before its fields are replaced, the header buffers are emptied before they are filled,
// and the header is inserted last, followed for a modification by the parcels of the application
// it replaces.
Error ImportaDG(EstadoBloque& b, const LineaRemesa& l)
{
    cClaseDatosADO& d = b.datos;
    Error e;
    const bool existe = leeSolicitante(d, b.cifNif, e);
    if (e) return e;
    solicitante(d, l, b.cifNif);
    d.Campo(kSol, QStringLiteral("FSOLEMAIL"), l.texto("FSOLEMAIL"));
    d.Campo(kSol, QStringLiteral("FSOLMOVIL"), l.bruto("FSOLMOVIL"));
    d.Campo(kSol, QStringLiteral("FSOLTRATAM"), tratamiento(l, "FSOLTRATAM"));
    otraPersona(d, l, "FSOLAP1CON", "FSOLAP2CON", "FSOLNOMCON", "FSOLNIFCON", "FSOLTRATAMRL");
    otraPersona(d, l, "FSOLAP1CO2", "FSOLAP2CO2", "FSOLNOMCO2", "FSOLNIFCO2", nullptr);
    d.Campo(kSol, QStringLiteral("FSOLREGMAT"), l.entero("FSOLREGMAT"));
    // Emptied for a stored applicant too, whatever value it had.
    d.Campo(kSol, QStringLiteral("FSOLNUMINT"), QString());
    d.Campo(kSol, QStringLiteral("FSOLFECNAC"), l.fecha("FSOLFECNAC"));
    if ((e = cuentaBancaria(d, l, b.cifNif))) return e;

    // This lays out the empty header rows under the block's new application number; header fields
    // assigned before it would be lost.
    if ((e = Funciones::InicializaDatosSolicitud(d, b.cifNif, b.solicitud))) return e;
    const bool modificacion = MarcaModificacion(l);
    d.Campo(kDe1, QStringLiteral("FDE1MODIFI"), modificacion);
    // Every flag of the record is a D00DEC column of its name.
    for (const FixedRecord::Field& f : l.layout->fields)
        if (f.kind == FixedRecord::Kind::Flag && f.name.startsWith(QLatin1String("FDEC")))
            d.Campo(kDec, f.name, l.marca(f.name.toLatin1().constData()));
    // A modification's block carries its general data record, but its general data form is never printed.
    d.Campo(kImp, QStringLiteral("FIMPNDG"), modificacion ? 0 : 1);
    d.Campo(kImp, QStringLiteral("FIMPNLISTC"), l.entero("FIMPNLISTC"));
    for (const char* c : {"FDECCAMFOT", "FDECCAMCER", "FDECCAMDOC", "FDECCAMCOP", "FDECCAMEST", "FDECCAMREP"})
        d.Campo(kDec, QLatin1String(c), campanaDocumento(l, c));
    d.Campo(kDe3, QStringLiteral("FDE3TIPPRD"), l.bruto("FDE3TIPPRD"));
    d.Campo(kDec, QStringLiteral("FDECDCDG"), valorControl(l, "FDECDCDG"));
    d.Campo(kDec, QStringLiteral("FDECDCDGF"), valorControl(l, "FDECDCDGF"));
    // 'T' asks for both and sets both flags; 'P' sets only FDECSOLPAC; any other letter, or a
    // blank, sets only FDECSOLAMB.
    const bool ambas = l.esLetra("SolicitudPACAMB", 'T'), soloPac = l.esLetra("SolicitudPACAMB", 'P');
    d.Campo(kDec, QStringLiteral("FDECSOLPAC"), ambas || soloPac);
    d.Campo(kDec, QStringLiteral("FDECSOLAMB"), !soloPac);
    datosRemesa(b, l);

    // The result of the first read chooses between update and insert, since by now the buffer is
    // filled in either case.
    if ((e = existe ? d.Actualizar(kSol, false) : d.Nuevo(kSol, false))) return e;
    if ((e = insertaCabecera(b))) return e;
    if (!modificacion) return {};
    // Raised by one however many parcels the copy below finds. The source, b.modificable, was
    // looked up by importaBloque before the transaction opened, and a modification without one is
    // passed over there.
    ++b.filas[QStringLiteral("D00PAG")];
    return CopiaParcelasModificacion(d, b.cifNif, b.modificable, b.solicitud);
}

// Makes an application for an applicant who must already be stored. It replaces only the name,
// address and file number that both records share; e-mail, spouse and bank account stay as they
// were.
Error ImportaDG7(EstadoBloque& b, const LineaRemesa& l)
{
    cClaseDatosADO& d = b.datos;
    Error e;
    if (!d.LeerFila(kSol, QStringLiteral("FSOLCIFNIF = ?"), {b.cifNif}, e)) {
        // The run refuses such a block before anything is written.
        return e ? e
                 : Error::make(ErrorNumber::InvalidCall,
                               QStringLiteral("El solicitante no existe. No podrá continuar con la importación."));
    }
    solicitante(d, l, b.cifNif);
    if ((e = Funciones::InicializaDatosSolicitud(d, b.cifNif, b.solicitud))) return e;
    // The empty rows have every aid flag cleared and no modification.
    d.Campo(kDe1, QStringLiteral("FDE1COMREM"), true);
    d.Campo(kDec, QStringLiteral("FDECREMAZU"), true);
    d.Campo(kDe1, QStringLiteral("FDE1REMIND"), l.marca("FDE1REMIND"));
    d.Campo(kDe1, QStringLiteral("FDE1REMCOL"), l.marca("FDE1REMCOL"));
    d.Campo(kDec, QStringLiteral("FDECSOLPAC"), true);
    // Fixed at 1 here, whereas ImportaDG takes it from the record.
    d.Campo(kImp, QStringLiteral("FIMPNLISTC"), 1);
    datosRemesa(b, l);
    if ((e = d.Actualizar(kSol, false))) return e;
    return insertaCabecera(b);
}

// These marks belong to the applicant and not to the application, so no header is required. If the
// applicant has no row, nothing is written and the empty error lets the block go on.
Error ImportaDER(EstadoBloque& b, const LineaRemesa& l)
{
    cClaseDatosADO& d = b.datos;
    Error e;
    if (!d.LeerFila(kSol, QStringLiteral("FSOLCIFNIF = ?"), {b.cifNif}, e)) return e;
    for (const char* c : {"FSOLDERTOD", "FSOLDERPAR", "FSOLTODUGM", "FSOLTODSUP", "FSOLPARSUP"})
        d.Campo(kSol, QLatin1String(c), l.marca(c));
    d.Campo(kSol, QStringLiteral("FSOLUGMPRF"), l.area("FSOLUGMPRF"));
    return d.Actualizar(kSol, false);
}

// Adds an entitlement the applicant does not have yet. One already stored is left untouched, even
// when the record carries other values for it.
Error ImportaDED(EstadoBloque& b, const LineaRemesa& l)
{
    cClaseDatosADO& d = b.datos;
    // Other imports keep identifiers without the blanks that pad them here: an entitlement is the same whatever
    // trailing blanks its identifier carries.
    const QString bruto = l.bruto("FDERID");
    // Only blanks at the end are cut, to match rtrim in the query: "AB1  " becomes "AB1" and finds
    // a row stored in either form, while a leading blank still counts as part of the identifier.
    QString id = bruto;
    while (id.endsWith(QLatin1Char(' '))) id.chop(1);
    Error e;
    const RowList hay = d.LeerLista(
        QStringLiteral("SELECT 1 FROM D00DER WHERE FDERCIFNIF = ? AND rtrim(FDERID) = ? LIMIT 1"), {b.cifNif, id}, e);
    if (e || !hay.isEmpty()) return e;
    const QString der = QStringLiteral("D00DER");
    if ((e = d.InicializaTabla(der))) return e;
    d.Campo(der, QStringLiteral("FDERCIFNIF"), b.cifNif);
    d.Campo(der, QStringLiteral("FDERNUMORD"), l.entero("FDERNUMORD"));
    d.Campo(der, QStringLiteral("FDERID"), id);
    // Worked out from the identifier as it came, padding included, and not from the shortened id.
    d.Campo(der, QStringLiteral("FDERNUMDER"), Solicitantes::NumeroDerecho(bruto));
    if (const QVariant t = tipoDerecho(l.bruto("FTDENOMBRE")); !t.isNull())
        d.Campo(der, QStringLiteral("FDERTIPDER"), t);
    const QString origen = l.bruto("FORINOMBRE");
    // "A" is stored as "01" and "R" as "02"; with any other letter the column is not set.
    if (origen == QLatin1String("A") || origen == QLatin1String("R"))
        d.Campo(der, QStringLiteral("FDERORIGEN"),
                origen == QLatin1String("A") ? QStringLiteral("01") : QStringLiteral("02"));
    d.Campo(der, QStringLiteral("FDERSUPERF"), l.area("FDERSUPERF"));
    d.Campo(der, QStringLiteral("FDERIMPORT"), l.area("FDERIMPORT"));
    d.Campo(der, QStringLiteral("FDERCMAORI"), l.bruto("FDERCMAORI"));
    d.Campo(der, QStringLiteral("FDERJUSSUP"), l.marca("FDERJUSSUP"));
    // Eight zeros in the second part of the identifier mean there is none; without this test the
    // zeros would be stored as if they were one.
    d.Campo(der, QStringLiteral("FDERNIFPRO"),
            l.bruto("FDERNIFPRO/2") == QLatin1String("00000000") ? QString() : l.partesNif("FDERNIFPRO").trimmed());
    if (const QVariant t = tipoDerecho(l.bruto("NOMTIPAUX")); !t.isNull())
        d.Campo(der, QStringLiteral("FDERTIPAUX"), t);
    return d.Nuevo(der, false);
}

// Reads no field of its own from the line: the presence of the record is what counts. Writing the
// D00IMP buffer also stores the page counts the run has set in it since the last write.
Error ImportaCOM(EstadoBloque& b, const LineaRemesa& l)
{
    if (Error e = RequiereCabecera(b, l)) return e;
    b.datos.Campo(kImp, QStringLiteral("FIMPNCOM"), 1);
    if (Error e = b.datos.Actualizar(kImp, false)) return e;
    return b.datos.Actualizar(kDec, false);
}

// NuevaFila takes the table name and this function, which fills only the columns that come from
// the record.
Error ImportaCTA(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00CTA", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FCTANUMORD"), l.entero("FCTANUMORD"));
        d.Campo(t, QStringLiteral("FCTATIPCONT"), l.entero("FCTATIPCONT"));
        d.Campo(t, QStringLiteral("FCTACIFPRA"), NifLeido(l.partesNif("FCTACIFPRA")));
        for (const char* c : {"FCTARAZPRA", "FCTARAZAZU", "FCTAFACAZU", "FCTACONTAZU"})
            d.Campo(t, QLatin1String(c), l.texto(c));
    });
}

Error ImportaAUT(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00AUT", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FAUTNUMORD"), l.entero("FAUTNUMORD"));
        // Taken raw, unlike the names in ImportaCTA, which are read through texto.
        for (const char* c : {"FAUTAPE1SOC", "FAUTAPE2SOC", "FAUTNOMBRE"}) d.Campo(t, QLatin1String(c), l.bruto(c));
        d.Campo(t, QStringLiteral("FAUTNIFSOC"), l.partesNif("FAUTNIFSOC").trimmed());
    });
}

// Copies the parcels of application origen to destino, both of the same applicant. The first
// failing copy ends it, and the caller's transaction takes back the tables already copied.
Error CopiaParcelasModificacion(cClaseDatosADO& datos, const QString& cifNif, int origen, int destino)
{
    Error e;
    const RowList parcelas = datos.LeerLista(
        QStringLiteral("SELECT 1 FROM D00PAG WHERE FPAGCIFNIF = ? AND FPAGCODSOL = ? LIMIT 1"), {cifNif, origen}, e);
    if (e) return e;
    QStringList tablas;
    // PAG and PAC go together and only when the source has a D00PAG row; HPA and HPC are copied in
    // either case. A source without such rows therefore has two tables copied instead of four.
    if (!parcelas.isEmpty()) tablas << QStringLiteral("PAG") << QStringLiteral("PAC");
    tablas << QStringLiteral("HPA") << QStringLiteral("HPC");
    for (const QString& t : tablas)
        if ((e = Solicitudes::CopiaTablaSolicitud(datos, t, cifNif, origen, destino))) return e;
    return {};
}

}  // namespace Importar
