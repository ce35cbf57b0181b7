/*
 * Reads SIGPAC enclosures, applies the coefficient rule to them, and copies them into or deletes
 * them from the applicant's D00PCA rows. Two databases take part: sigpac is only read, while datos
 * holds the applicant's tables and receives the writes. Each write runs in a transaction after the
 * checks and questions that can stop it. Failures come back through the error argument where there
 * is one, so callers must look at it as well as at the result.
 */
#include "applicants/recintos.h"

#include "shell/text/value_readers.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_cascada.h"
#include "shell/text/funciones_numeros.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/db/sigpac.h"
#include "shell/text/interaction.h"
#include "shell/text/settings.h"

namespace Solicitantes {


namespace {

const QString kPca = QStringLiteral("D00PCA");
const QString kClavePca = QStringLiteral(
    "FPCACIFNIF = ? AND FPCACODPRV = ? AND FPCACODMUN = ? AND FPCAPOLIGO = ? AND FPCAPARCE = ? AND FPCARECINT = ?");

// The values follow the order of the placeholders in kClavePca. BorrarRecinto also uses them for
// its D00PAC query, so a change of order has to be made in all three places.
QVariantList clave(const QString& cifNif, const Recinto& r)
{
    return {cifNif, r.provincia, r.municipio, r.poligono, r.parcela, r.recinto};
}

// SIGPAC keeps both codes joined in one column: "45" and "012" give "45012".
QString codMun(const QString& provincia, const QString& municipio) { return provincia + municipio; }

}  // namespace

DatosSigpac LeeDatosSigpac(cClaseDatosDAO& sigpac, cClaseDatosADO& datos, const QString& provincia,
                           const QString& municipio, int poligono, qint64 parcela, int recinto, Error& error)
{
    DatosSigpac d;
    Funciones::RecintoSigpac r;
    if (!Funciones::LeeRecintoSigpac(sigpac, provincia, municipio, poligono, parcela, recinto, r, error)) return d;
    // Set before the area is looked at, so an enclosure with area 0 is still reported as found
    // while its other fields keep their defaults.
    d.encontrado = true;
    if (r.supTot == 0) return d;
    d.superficie = r.supTot;
    d.codUso = r.codUso;
    d.coeReg = r.coeReg;
    d.supEle = r.supEle;
    d.cap = r.cap;
    d.autoev = r.autoev;
    d.numAlm = r.numAlm;
    d.numPis = r.numPis;
    d.numAlg = r.numAlg;
    d.numAve = r.numAve;
    d.numNog = r.numNog;
    d.numCas = r.numCas;
    d.nombreUso = NombreUsoSigpac(datos, d.codUso);
    return d;
}

QString NombreUsoSigpac(cClaseDatosADO& datos, const QString& codUso)
{
    // The parameter has to be in place before the query runs. A failed query gives an empty name
    // too.
    datos.ParamQuery(QStringLiteral("[CodUso]"), codUso);
    if (const auto nombre = datos.EjecutaQuery(QStringLiteral("[Nombre de uso SIGPAC]")); nombre && !nombre->isEmpty())
        return Values::asText(nombre->value(0));
    return {};
}

bool AlegacionGuardada(cClaseDatosADO& datos, const QString& cifNif, const Recinto& r, Error& error)
{
    const RowList list =
        datos.LeerLista(QStringLiteral("SELECT FPCAALESIG FROM D00PCA WHERE ") + kClavePca, clave(cifNif, r), error);
    return !error && !list.isEmpty() && Values::asFlag(list.value(0));
}

bool EsUsoPastos(const QString& codUso)
{
    // Blanks and case are ignored, so " pa " counts as "PA".
    const QString u = codUso.trimmed().toUpper();
    return u == QLatin1String("PA") || u == QLatin1String("PR") || u == QLatin1String("PS");
}

// The product is rounded as a fraction, which leaves a whole percentage: CAP 85 with revision 75
// gives 0.6375, rounded to 0.64, so 64.
double CapDeclarado(double cap, double autoev) { return Funciones::Redondea(cap / 100.0 * autoev / 100.0, 2) * 100.0; }

Coeficientes ReglaCoeficientes(const QString& provincia, const QString& usoSigpac, bool alegacion, double cap,
                               double autoev, double capSigpac, MomentoCoeficientes momento)
{
    Coeficientes c;
    c.cap = cap;
    c.autoev = autoev;
    // Showing a stored enclosure must not alter its values; every other moment may replace them.
    const bool tocar = momento != MomentoCoeficientes::Mostrar;
    if (Settings::esProvinciaRegion(provincia)) {
        c.capHabilitado = alegacion;
        // Without an allegation the box is closed and the SIGPAC value replaces whatever was
        // passed in.
        if (!alegacion && tocar) c.cap = capSigpac;
        c.autoevHabilitado = EsUsoPastos(usoSigpac) || alegacion;
        // For use "PA" without an allegation, CAP 40 and SIGPAC CAP 80, leaving the enclosure box
        // gives CAP 80, revision 100 and a declared CAP of 80.
        if (momento == MomentoCoeficientes::SalirRecinto && c.autoevHabilitado) c.autoev = 100;
        // Removing the allegation from a use that is not pasture closes the box, so the
        // coefficient it allowed goes back to 0.
        if (momento == MomentoCoeficientes::ClickAlegacion && !c.autoevHabilitado) c.autoev = 0;
    } else {
        c.capHabilitado = true;
        c.autoevHabilitado = true;
        if (momento == MomentoCoeficientes::SalirRecinto) c.cap = c.autoev = 0;
    }
    // Worked out last, because the branches above may have replaced both factors.
    c.capDeclarado = CapDeclarado(c.cap, c.autoev);
    return c;
}

int RecuperarRecintos(cClaseDatosADO& datos, Prompter& prompter, cClaseDatosDAO* sigpac, const QString& cifNif,
                      const Recinto& p, Error& error)
{
    error = {};
    if (!sigpac) return 0;
    const QString enParcela =
        QStringLiteral("FPCACIFNIF = ? AND FPCACODPRV = ? AND FPCACODMUN = ? AND FPCAPOLIGO = ? AND FPCAPARCE = ?");
    // Leaves D00PCA without a buffer when the parcel is free, so the rows below hold only what is set.
    if (datos.LeerFila(kPca, enParcela, {cifNif, p.provincia, p.municipio, p.poligono, p.parcela}, error) || error)
        return 0;
    // Ordered by enclosure, so the order numbers given below rise with the enclosure number.
    const RowList sig = sigpac->LeerLista(QStringLiteral("SELECT * FROM ") + kTablaSigpac +
                                              QStringLiteral(" WHERE fSigCodMun = ? AND fSigPoligo = ? AND "
                                                             "fSigParce = ? ORDER BY fSigRecint"),
                                          {codMun(p.provincia, p.municipio), p.poligono, p.parcela}, error);
    if (error || sig.isEmpty()) return 0;
    if (prompter.ask(QStringLiteral("¿Desea recuperar todos los recintos de la parcela?"), Buttons::YesNo, Answer::Yes,
                     Icon::Question) != Answer::Yes)
        return 0;

    // Read once and then counted up here, one for each inserted row; skipped rows use no number.
    qint64 orden = Funciones::SiguienteParcelaCatastral(datos, cifNif);
    int insertados = 0;
    // One transaction for the whole parcel: the first failed insert ends the loop and its error is
    // returned.
    error = datos.EnTransaccion([&]() -> Error {
        for (const QVariantList& row : sig.rows()) {
            auto v = [&](const char* c) { return row.value(sig.columnIndex(QString::fromLatin1(c))); };
            const double ares = Values::asNumber(v("fSIGSupTot"));
            // Enclosures without area are left out, as the offer covers only those that have one.
            if (ares == 0) continue;
            const QString uso = Values::asText(v("fSIGCodUso")).trimmed();
            auto set = [&](const char* campo, const QVariant& val) {
                datos.Campo(kPca, QString::fromLatin1(campo), val);
            };
            set("FPCACIFNIF", cifNif);
            set("FPCACODPRV", p.provincia);
            set("FPCACODMUN", p.municipio);
            set("FPCAPOLIGO", p.poligono);
            set("FPCAPARCE", p.parcela);
            set("FPCARECINT", Values::asInteger(v("fSIGRecint")));
            set("FPCANUMORD", orden);
            set("FPCASUPCAT", Funciones::Redondea(ares / 100.0, 2));
            set("FPCANUMALM", Values::asInteger(v("fSIGNumAlm")));
            set("FPCANUMPIS", Values::asInteger(v("fSIGNumPis")));
            set("FPCANUMALG", Values::asInteger(v("fSIGNumAlg")));
            set("FPCANUMAVE", Values::asInteger(v("fSIGNumAve")));
            set("FPCANUMNOG", Values::asInteger(v("fSIGNumNog")));
            set("FPCANUMCAS", Values::asInteger(v("fSIGCAST")));
            set("FPCACODUSO", uso);
            set("FPCACAP", Values::asNumber(v("FSIGCAP")));
            set("FPCACOEAUT", EsUsoPastos(uso) ? 100 : 0);
            set("FPCAALESIG", 0);
            // The fields set above form the new row, so the insert comes after all of them. The
            // counters move only once it has succeeded.
            if (Error e = datos.Nuevo(kPca, false)) return e;
            ++orden;
            ++insertados;
        }
        return {};
    });
    // The count may already be above 0 when a later insert fails, so it is dropped on error.
    return error ? 0 : insertados;
}

bool BorrarRecinto(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, const Recinto& r, Error& error)
{
    error = {};
    // Looks for declared areas that use this enclosure. Ordered by application, so the refusal
    // names the lowest number.
    const RowList uso = datos.LeerLista(
        QStringLiteral("SELECT FPACCODSOL FROM D00PAC WHERE FPACCIFNIF = ? AND FPACCODPRV = ? AND FPACCODMUN = ? AND "
                       "FPACPOLIGO = ? AND FPACPARCE = ? AND FPACRECINT = ? ORDER BY FPACCODSOL"),
        clave(cifNif, r), error);
    if (error) return false;
    if (!uso.isEmpty()) {
        prompter.message(QStringLiteral("No se puede borrar la parcela catastral porque interviene en la declaración "
                                        "de superficies de la solicitud nº ") +
                             Values::asText(uso.value(0)),
                         Icon::Critical);
        return false;
    }
    bool existe = false;
    error = datos.EnTransaccion([&] {
        Error e;
        // Loads the row that Borrar then works on, so it must come first. A missing row is no
        // error: nothing is deleted and the result is false.
        existe = datos.LeerFila(kPca, kClavePca, clave(cifNif, r), e);
        if (!e && existe) e = datos.Borrar(kPca, false);
        if (!e && existe)
            e = Funciones::BorrarEnCascada(datos, QStringLiteral("d00PCA"),
                                           {cifNif, r.provincia, r.municipio, r.poligono, r.parcela, r.recinto});
        return e;
    });
    // False without an error means either that an application uses the enclosure or that it was
    // not stored.
    return !error && existe;
}

QString CatastralDeINE(cClaseDatosADO& datos, const QString& provincia, const QString& municipioIne, Error& error)
{
    const RowList list =
        datos.LeerLista(QStringLiteral("SELECT FMUNCATAST FROM M00MUN WHERE FMUNCODPRV = ? AND FMUNCODMUN = ?"),
                        {provincia, municipioIne}, error);
    return Values::asText(list.value(0));
}

QString ComarcaCatastral(cClaseDatosADO& datos, const QString& provincia, const QString& municipio, Error& error)
{
    // The join needs province and comarca code together. The municipality is matched on
    // FMUNCATAST, the column CatastralDeINE returns, not on the INE code.
    const RowList list = datos.LeerLista(
        QStringLiteral(
            "SELECT M00COM.FCOMNOMBRE FROM M00MUN INNER JOIN M00COM ON M00COM.FCOMCODPRV = M00MUN.FMUNCODPRV "
            "AND M00COM.FCOMCODCOM = M00MUN.FMUNCODCOM WHERE M00MUN.FMUNCODPRV = ? AND "
            "M00MUN.FMUNCATAST = ?"),
        {provincia, municipio}, error);
    return Values::asText(list.value(0));
}

// Gives 19 cells whose meaning is only their position, so a new one in the middle shifts the rest.
// The chestnut count comes after the allegation, apart from the other trees.
QVariantList FilaRecinto(const Recinto& r, qint64 orden, const QString& nombreMunicipio, const QString& nombreProvincia,
                         const QString& comarca)
{
    return {
        orden,
        nombreMunicipio,
        nombreProvincia,
        r.poligono,
        r.parcela,
        r.recinto,
        Funciones::Redondea(r.superficie, 2),
        comarca,
        r.provincia,
        r.municipio,
        r.almendros,
        r.pistachos,
        r.algarrobos,
        r.avellanos,
        r.nogales,
        r.alegacion ? 1 : 0,
        r.castanos,
        Funciones::Redondea(r.cap, 2),
        Funciones::Redondea(r.coeficienteRevision, 2),
    };
}

}  // namespace Solicitantes
