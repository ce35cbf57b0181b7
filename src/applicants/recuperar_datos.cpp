/*
 * Offers to bring an applicant's personal data, SIGPAC enclosures and holdings over from earlier
 * sources. DatosPersonales fills the caller's structures, trying the sugar-beet table before the
 * previous campaign; Recintos and Explotaciones insert rows into D00PCA and D00EXP, each in one
 * transaction. All three read first and ask only when there is something to recover, with No as
 * the default answer. They return false when nothing was recovered, whether it was missing,
 * declined or failed, and failures are reported before returning.
 */
#include "applicants/recuperar_datos.h"

#include <QDate>

#include "applicants/comprobaciones_solicitante.h"
#include "applicants/explotaciones.h"
#include "applicants/solicitante.h"
#include "shell/db/bd_campana.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_relleno.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"
#include "shell/text/spanish_text.h"

namespace RecuperarDatos {

namespace {

// The campaign before the program's, as text for the questions: 2010 would give "2009".
QString campanaAnterior() { return QString::number(Product::kCampana - 1); }

// The columns each source gives the personal data in.
struct Origen {
    // Also chooses how rellena decodes the row: letters or numbers for the sex, and whether
    // company types are shifted.
    bool remolacha;
    // The two constants below fill these by position and all have the same type, so a swapped pair
    // compiles and puts data in the wrong field. A new column has to go in the same place in both.
    const char *tabla, *clave, *apellido1, *apellido2, *nombre, *sexo, *sexoRL, *tipoSociedad, *atp, *socios,
        *direccion, *telefono, *provincia, *municipio, *codigoPostal, *cifRL, *apellido1RL, *apellido2RL, *nombreRL,
        *nifConyuge, *apellido1Conyuge, *apellido2Conyuge, *nombreConyuge, *regimen, *mail, *movil, *nacimiento, *banco,
        *sucursal, *digito, *cuenta;
};

constexpr Origen kRemolacha{true,           "PROREMAZU",     "CifNif",         "APELLIDO1",
                            "APELLIDO2",    "NOMBRE",        "SEXO",           "SEXO_RL",
                            "AA_TIPO_TERC", "AA_TIPO_TERC",  "AA_NUM_SOCIOS",  "DIRECCION",
                            "TELEFONO",     "COD_PROV",      "COD_MUNICIPIO",  "COD_POSTAL",
                            "CifNifRL",     "APELLIDO1_RL",  "APELLIDO2_RL",   "NOM_RL",
                            "CifNifCON",    "APELLIDO1_CON", "APELLIDO2_CON",  "NOM_CON",
                            "RM_CON",       "MAIL",          "TELEF_MOVIL",    "FEC_NACIMIENTO",
                            "COD_BANCO",    "COD_SUCURSAL",  "DIGITO_CONTROL", "NUMERO_CUENTA"};
// Here tabla is only the ending of a name; TablaCampana makes the full table name from it.
constexpr Origen kAnteriores{
    false,           "_SOLIC",        "CIFNIF",      "APELLIDO1",     "APELLIDO2",    "NOMBRE",      "TRATAMIENTO",
    "SEXO_RL",       "AA_TIPO_TERC",  "ATP",         "AA_NUM_SOCIOS", "DIRECCION",    "TELEFONO",    "COD_PROV",
    "COD_MUN",       "COD_POSTAL",    "CIFNIF_RL",   "APELLIDO1_RL",  "APELLIDO2_RL", "NOM_RL",      "CIFNIF_CON",
    "APELLIDO1_CON", "APELLIDO2_CON", "NOMBRE_CON",  "REGMAT",        "MAIL",         "TELEF_MOVIL", "FEC_NAC",
    "COD_BANCO",     "COD_SUCUR",     "DIG_CONTROL", "NUM_CUENTA"};

// The read row of one source.
class Fila {
public:
    // Holds a reference to the database and reads the row last loaded for tabla. That row must be
    // loaded before any value is asked for, and db must outlive the object.
    Fila(cClaseDatosDAO& db, QString tabla, bool remolacha) : db_(db), tabla_(std::move(tabla)), remolacha_(remolacha)
    {
    }
    QVariant valor(const char* columna) const { return db_.Campo(tabla_, QLatin1String(columna)); }
    // Null is empty; the sugar-beet producers' texts lose their leading blanks.
    QString texto(const char* columna) const
    {
        QString t = Funciones::NuloACadena(valor(columna));
        if (remolacha_) {
            // Only leading spaces go; inner and trailing ones stay. A text of nothing but spaces
            // becomes empty.
            qsizetype i = 0;
            while (i < t.size() && t.at(i) == QLatin1Char(' ')) ++i;
            t = t.mid(i);
        }
        return t;
    }
    // The cast drops decimals: 3.7 gives 3.
    long numero(const char* columna) const { return long(Funciones::NuloACeroDoble(valor(columna))); }

private:
    cClaseDatosDAO& db_;
    QString tabla_;
    bool remolacha_;
};

// "V" man, "M" woman, anything else none.
int sexoRemolacha(const QString& letra)
{
    // The match is exact, so a lower-case letter also gives 0.
    if (letra == QLatin1String("V")) return 1;
    if (letra == QLatin1String("M")) return 2;
    return 0;
}

void rellena(cClaseDatosADO& datos, Prompter& prompter, const Origen& o, const Fila& f,
             Solicitantes::DatosSolicitante& d, Solicitantes::EstadoSolicitante& estado, Descripciones& desc)
{
    // The order of the steps matters: each check works on what is already in d, so its fields are
    // filled first. Fields that the two sources code differently are told apart by o.remolacha.
    d.apellido1 = f.texto(o.apellido1);
    d.apellido2 = f.texto(o.apellido2);
    d.nombre = f.texto(o.nombre);
    // A company has no sex of its own, so the field is left as it was; the representative's is
    // read in both cases.
    if (!estado.esCif) d.sexo = o.remolacha ? sexoRemolacha(f.texto(o.sexo)) : int(f.numero(o.sexo));
    d.sexoRepresentante = o.remolacha ? sexoRemolacha(f.texto(o.sexoRL)) : int(f.numero(o.sexoRL));
    if (estado.esCif) {
        const QVariant tipo = f.valor(o.tipoSociedad);
        // From the previous campaign 4 stays 4 and 5 becomes 6, while sugar-beet types are taken
        // as they come. Null gives 0.
        int t = tipo.isNull() ? 0 : int(Funciones::NuloACeroDoble(tipo));
        // The previous campaign numbers the types after the fourth one place lower than the program.
        if (!o.remolacha && t > 4) ++t;
        d.tipoSociedad = t;
        d.numeroSocios = int(f.numero(o.socios));
    }
    d.direccion = f.texto(o.direccion);
    d.telefono = f.texto(o.telefono);
    d.provincia = f.texto(o.provincia);
    // A code the look-up refuses stays in its field, as typed codes do.
    Solicitantes::ValidaProvincia(datos, prompter, d, &desc.provincia);
    d.municipio.clear();
    d.codigoPostal.clear();
    d.municipio = f.texto(o.municipio);
    // Runs once both province and municipality are in d, since a municipality code is read within
    // its province.
    Solicitantes::ValidaMunicipio(datos, prompter, d, &desc.municipio);
    // A postal code that lost its leading zero gets it back.
    const QString cp = f.texto(o.codigoPostal);
    // "8001" becomes "08001", and an empty code stays empty. Assigned after the municipality
    // check, so the source's code is the one that remains.
    d.codigoPostal = !cp.isEmpty() && cp.size() < 5 ? QLatin1Char('0') + cp : cp;
    // Any number other than 0 counts as yes.
    d.atp = f.numero(o.atp) != 0;
    d.numeroSocios = int(f.numero(o.socios));
    d.nifRepresentante = f.texto(o.cifRL);
    d.apellido1Representante = f.texto(o.apellido1RL);
    d.apellido2Representante = f.texto(o.apellido2RL);
    d.nombreRepresentante = f.texto(o.nombreRL);
    d.nifConyuge = f.texto(o.nifConyuge);
    d.apellido1Conyuge = f.texto(o.apellido1Conyuge);
    d.apellido2Conyuge = f.texto(o.apellido2Conyuge);
    d.nombreConyuge = f.texto(o.nombreConyuge);
    d.regimen = int(f.numero(o.regimen));
    bool representanteCif = false;
    // Called for the flag it sets, which tells a company from a person; its result is not used, so
    // a badly formed number does not stop the recovery.
    Funciones::CompruebaCifNif(d.nifRepresentante, representanteCif, true, true, nullptr);
    estado.representanteCif = representanteCif;
    // Comes after the representative's names and sex have been filled, because it adjusts them to
    // the kind of representative.
    Solicitantes::AjustaDatosRepresentante(d, representanteCif);
    d.email = f.texto(o.mail);
    d.movil = f.texto(o.movil);
    const QVariant nacimiento = f.valor(o.nacimiento);
    const QDate fecha = SpanishText::toDate(nacimiento);
    // A readable date is put into the program's format. Otherwise the source's text is kept for
    // the user to see.
    d.fechaNacimiento = fecha.isValid() ? SpanishText::date(fecha) : f.texto(o.nacimiento);
    // Neither source has a column for these two numbers, so values from an applicant shown before
    // must not remain.
    d.numeroInterno.clear();
    d.numeroExpediente.clear();
    const QString cero = QStringLiteral("0");
    // The parts of a Spanish account have fixed lengths of 4, 4, 2 and 10 digits, and a source may
    // have lost leading zeros: "49" becomes "0049".
    d.banco = Funciones::RellenarIzquierda(f.texto(o.banco), 4, cero);
    // The bank is looked up with the padded code, so the padding has to come first.
    Solicitantes::CompruebaCodigo(datos, prompter, Solicitantes::Campo::Banco, d, &desc.banco);
    d.sucursal = Funciones::RellenarIzquierda(f.texto(o.sucursal), 4, cero);
    d.digitoControl = Funciones::RellenarIzquierda(f.texto(o.digito), 2, cero);
    d.cuenta = Funciones::RellenarIzquierda(f.texto(o.cuenta), 10, cero);
}

// Takes the error by value, so adding the window and procedure leaves the caller's copy alone.
void informa(Prompter& prompter, Error e, const QString& procedimiento)
{
    prompter.reportError(e.at(Solicitantes::kVentana, procedimiento));
}

}  // namespace

// A declined or missing sugar-beet row leads on to the previous campaign, but a failed read ends
// the whole attempt. Nothing in d changes until the user has said yes.
bool DatosPersonales(cClaseDatosADO& datos, cClaseDatosDAO* remolacha, cClaseDatosDAO* anteriores, Prompter& prompter,
                     Solicitantes::DatosSolicitante& d, Solicitantes::EstadoSolicitante& estado,
                     Descripciones* descripciones)
{
    static const QString procedimiento = QStringLiteral("txtSolCifNif_Validate");
    Descripciones propias;
    // Gives rellena somewhere to write the descriptions when the caller wants none.
    Descripciones& desc = descripciones ? *descripciones : propias;
    Error e;
    if (remolacha) {
        const QString tabla = QLatin1String(kRemolacha.tabla);
        // Loads the row that Fila reads below; the table name must be the same in both.
        const bool hallado =
            remolacha->LeerFila(tabla, QLatin1String(kRemolacha.clave) + QStringLiteral("=?"), {d.cifNif}, e);
        if (e) {
            informa(prompter, e, procedimiento);
            return false;
        }
        if (hallado && prompter.ask(QStringLiteral("¿Se han encontrado datos para este solicitante del año %1, desea "
                                                   "recuperarlos?")
                                        .arg(Product::kCampana),
                                    Buttons::YesNo, Answer::No, Icon::Question) == Answer::Yes) {
            rellena(datos, prompter, kRemolacha, Fila(*remolacha, tabla, true), d, estado, desc);
            return true;
        }
    }
    if (!anteriores) return false;
    // Has to name the table whose row LeeSolicitudCampana loads, because Fila asks for its fields
    // by this name.
    const QString tabla = Funciones::TablaCampana(QLatin1String(kAnteriores.tabla));
    const bool hallado = Funciones::LeeSolicitudCampana(*anteriores, d.cifNif, e);
    if (e) {
        informa(prompter, e, procedimiento);
        return false;
    }
    // The question is asked only when a row was found, since the first test cuts the second short.
    if (!hallado || prompter.ask(QStringLiteral("¿Desea recuperar los datos personales del PAC ") + campanaAnterior() +
                                     QLatin1Char('?'),
                                 Buttons::YesNo, Answer::No, Icon::Question) != Answer::Yes)
        return false;
    rellena(datos, prompter, kAnteriores, Fila(*anteriores, tabla, false), d, estado, desc);
    prompter.message(QStringLiteral("Datos personales del CIF/NIF ") + d.cifNif + QStringLiteral(" recuperados"),
                     Icon::Information);
    return true;
}

bool Recintos(cClaseDatosADO& datos, cClaseDatosDAO* anteriores, cClaseDatosDAO* sigpac, const QString& cifNif,
              Prompter& prompter, const std::function<void()>& recargar)
{
    static const QString procedimiento = QStringLiteral("vstSolicitantes_Switch");
    if (!anteriores) return false;
    Error e;
    // The loop reads these columns by position, f[0] to f[5], so their order here must not change
    // alone.
    const RowList filas =
        Funciones::FilasCampana(*anteriores, Funciones::kCampanaRecintos, cifNif,
                                {QStringLiteral("COD_PROV"), QStringLiteral("COD_MUN"), QStringLiteral("COD_POLIG"),
                                 QStringLiteral("COD_PARC"), QStringLiteral("RECINTO"), QStringLiteral("SUP_CATAS")},
                                e);
    if (e) {
        informa(prompter, e, procedimiento);
        return false;
    }
    if (filas.isEmpty()) return false;
    if (prompter.ask(QStringLiteral("¿Desea recuperar los recintos SIGPAC correspondientes a las parcelas de PAC ") +
                         campanaAnterior() + QLatin1Char('?'),
                     Buttons::YesNo, Answer::No, Icon::Question) != Answer::Yes)
        return false;

    const QString pca = QStringLiteral("D00PCA");
    const QString tablaSigpac = QStringLiteral("SigPac%1").arg(Product::kCampana);
    // Also serves when opening the transaction fails, hence the test of the level before
    // cancelling. The result of the cancel is ignored so that the first error is the one reported.
    auto fallo = [&](const Error& error) {
        if (datos.nivelTransaccion() > 0) (void)datos.CancelarTransaccion();
        informa(prompter, error, procedimiento);
        return false;
    };
    // Opened only after the question, so no transaction waits for the user. From here every
    // failure leaves through fallo.
    if ((e = datos.AbrirTransaccion())) return fallo(e);
    for (const QVariantList& f : filas.rows()) {
        const QString provincia = Funciones::NuloACadena(f[0]).left(2);
        const QString municipio = Funciones::NuloACadena(f[1]);
        const qlonglong poligono = qlonglong(Funciones::NuloACeroDoble(f[2]));
        const qlonglong parcela = qlonglong(Funciones::NuloACeroDoble(f[3]));
        const qlonglong recinto = qlonglong(Funciones::NuloACeroDoble(f[4]));
        // Enclosures already stored are skipped and keep their data, so the recovery can be
        // repeated without overwriting later changes.
        const RowList declarado = datos.LeerLista(
            QStringLiteral("SELECT 1 FROM D00PCA WHERE FPCACIFNIF=? AND FPCACODPRV=? AND FPCACODMUN=? AND "
                           "FPCAPOLIGO=? AND FPCAPARCE=? AND FPCARECINT=?"),
            {cifNif, provincia, municipio, poligono, parcela, recinto}, e);
        if (e) return fallo(e);
        if (!declarado.isEmpty()) continue;

        // Use, coefficients and tree counts are set only when SIGPAC has the enclosure, so each
        // row starts from a fresh buffer and not from the previous row's values.
        if ((e = datos.InicializaTabla(pca))) return fallo(e);
        datos.Campo(pca, QStringLiteral("FPCACIFNIF"), cifNif);
        datos.Campo(pca, QStringLiteral("FPCACODPRV"), provincia);
        datos.Campo(pca, QStringLiteral("FPCACODMUN"), municipio);
        datos.Campo(pca, QStringLiteral("FPCAPOLIGO"), poligono);
        datos.Campo(pca, QStringLiteral("FPCAPARCE"), parcela);
        datos.Campo(pca, QStringLiteral("FPCARECINT"), recinto);
        // Asked for again on each row, so it takes account of the rows inserted before.
        datos.Campo(pca, QStringLiteral("FPCANUMORD"), qlonglong(Funciones::SiguienteParcelaCatastral(datos, cifNif)));
        datos.Campo(pca, QStringLiteral("FPCAALESIG"), false);

        // The enclosure in the campaign's SIGPAC, when there is one.
        RowList enSigpac;
        // Without a SIGPAC database the list stays empty, and the row is treated like one SIGPAC
        // does not know.
        if (sigpac) {
            enSigpac =
                sigpac->LeerLista(QStringLiteral("SELECT FSIGSUPTOT, FSIGCAP, FSIGCODUSO, FSIGNUMALM, FSIGNUMPIS, "
                                                 "FSIGNUMALG, FSIGNUMAVE, FSIGNUMNOG, FSIGCAST FROM ") +
                                      tablaSigpac +
                                      QStringLiteral(" WHERE fSigCodMun=? AND fSigPoligo=? AND fSigParce=? AND "
                                                     "fSigRecint=?"),
                                  {provincia + municipio, poligono, parcela, recinto}, e);
            if (e) return fallo(e);
        }
        const bool hay = enSigpac.hasRow();
        // Reads by position in the SELECT above: 1 is the CAP and 2 the use. Pasture uses start
        // with a revision coefficient of 100, others with 0.
        const auto coeficientes = [&] {
            const QString uso = Funciones::NuloACadena(enSigpac.value(2));
            datos.Campo(pca, QStringLiteral("FPCACAP"), enSigpac.value(1));
            datos.Campo(pca, QStringLiteral("FPCACOEAUT"),
                        uso == QLatin1String("PA") || uso == QLatin1String("PR") || uso == QLatin1String("PS") ? 100
                                                                                                               : 0);
        };
        // A reference the agency lists as changed keeps the area it declared.
        const bool convertido = Funciones::ExisteConversion(datos, provincia, municipio, int(poligono), long(parcela),
                                                            int(recinto), prompter);
        // The declared area is stored as it is. The SIGPAC area is divided by 100 and rounded:
        // 1234.56 becomes 12.35.
        if (convertido || !hay) {
            datos.Campo(pca, QStringLiteral("FPCASUPCAT"), Funciones::NuloACeroDoble(f[5]));
        } else {
            datos.Campo(pca, QStringLiteral("FPCASUPCAT"),
                        Funciones::Redondea(Funciones::NuloACeroDoble(enSigpac.value(0)) / 100.0, 2));
            coeficientes();
        }
        // A changed reference that SIGPAC does have gets here as well: its area is the declared
        // one, but trees, use and coefficients come from SIGPAC. For the others coeficientes only
        // writes the same values again.
        if (hay) {
            // Pairs of target and source columns. The last source name does not follow the pattern
            // of the rest, so the names cannot be derived from one another.
            const char* const arboles[][2] = {{"FPCANUMALM", "FSIGNUMALM"}, {"FPCANUMPIS", "FSIGNUMPIS"},
                                              {"FPCANUMALG", "FSIGNUMALG"}, {"FPCANUMAVE", "FSIGNUMAVE"},
                                              {"FPCANUMNOG", "FSIGNUMNOG"}, {"FPCANUMCAS", "FSIGCAST"}};
            for (const auto& a : arboles)
                datos.Campo(pca, QLatin1String(a[0]), Funciones::NuloACero(enSigpac.value(QLatin1String(a[1]))));
            datos.Campo(pca, QStringLiteral("FPCACODUSO"), Funciones::NuloACadena(enSigpac.value(2)));
            coeficientes();
        }
        if ((e = datos.Nuevo(pca, false))) return fallo(e);
    }
    if ((e = datos.ConfirmarTransaccion())) return fallo(e);
    // Called after the commit, so the window reads stored rows. An empty function is allowed and
    // means there is nothing to reload.
    if (recargar) recargar();
    prompter.message(QStringLiteral("Recintos SIGPAC del CIF/NIF ") + cifNif + QStringLiteral(" recuperados"),
                     Icon::Information);
    return true;
}

bool Explotaciones(cClaseDatosADO& datos, cClaseDatosDAO* anteriores, const QString& cifNif, Prompter& prompter,
                   const std::function<void()>& recargar)
{
    static const QString procedimiento = QStringLiteral("vstSolicitantes_Switch");
    if (!anteriores) return false;
    Error e;
    // Read by position below, f[0] to f[4]. The order given decides the sequence in which the
    // holdings are numbered.
    const RowList filas =
        Funciones::FilasCampana(*anteriores, Funciones::kCampanaExplotaciones, cifNif,
                                {QStringLiteral("COD_EXPLO"), QStringLiteral("FINCA"), QStringLiteral("COD_PROV"),
                                 QStringLiteral("COD_MUN"), QStringLiteral("TIPO_EXPLOTACION")},
                                e, QStringLiteral("CIFNIF DESC, FINCA DESC"));
    if (e) {
        informa(prompter, e, procedimiento);
        return false;
    }
    if (filas.isEmpty()) return false;
    if (prompter.ask(QStringLiteral("¿Desea recuperar las explotaciones del PAC ") + campanaAnterior() +
                         QLatin1Char('?'),
                     Buttons::YesNo, Answer::No, Icon::Question) != Answer::Yes)
        return false;

    const QString exp = QStringLiteral("D00EXP");
    // Cancels only when a transaction is open, as opening it may be what failed.
    auto fallo = [&](const Error& error) {
        if (datos.nivelTransaccion() > 0) (void)datos.CancelarTransaccion();
        informa(prompter, error, procedimiento);
        return false;
    };
    // All the holdings go in together: one that cannot be converted or inserted undoes those
    // before it.
    if ((e = datos.AbrirTransaccion())) return fallo(e);
    int n = 0;
    for (const QVariantList& f : filas.rows()) {
        ++n;
        QString codigo = Funciones::NuloACadena(f[0]);
        // An old regional code becomes the national one; the check tells nobody, the conversion mends it.
        const bool nacional = Funciones::ValidaCodigoExplotacion(datos, codigo, false, nullptr, e);
        if (e) return fallo(e);
        if (!nacional) {
            codigo = Solicitantes::ConvierteCodigoNacional(datos, codigo, e);
            if (e) return fallo(e);
        }
        // Looked up after the conversion, because the stored rows carry the converted code; the
        // old one would not be found.
        const RowList tiene = datos.LeerLista(
            QStringLiteral("SELECT 1 FROM D00EXP WHERE FEXPCIFNIF=? AND FEXPCODEXP=?"), {cifNif, codigo}, e);
        if (e) return fallo(e);
        if (!tiene.isEmpty()) continue;
        if ((e = datos.InicializaTabla(exp))) return fallo(e);
        datos.Campo(exp, QStringLiteral("FEXPCIFNIF"), cifNif);
        datos.Campo(exp, QStringLiteral("FEXPNUMORD"), n);
        datos.Campo(exp, QStringLiteral("FEXPCODEXP"), codigo);
        datos.Campo(exp, QStringLiteral("FEXPPARAJE"), Funciones::NuloACadena(f[1]));
        // When the source gives no province or municipality, they are cut from the holding code:
        // "ES450120000123" gives province "45" and municipality "012".
        datos.Campo(exp, QStringLiteral("FEXPCODPRV"), f[2].isNull() ? codigo.mid(2, 2) : Funciones::NuloACadena(f[2]));
        datos.Campo(exp, QStringLiteral("FEXPCODMUN"), f[3].isNull() ? codigo.mid(4, 3) : Funciones::NuloACadena(f[3]));
        // A missing type is stored as 4, while a type of 0 in the source stays 0.
        datos.Campo(exp, QStringLiteral("FEXPTIPEXP"), f[4].isNull() ? 4 : int(Funciones::NuloACeroDoble(f[4])));
        // The source query brings no livestock figures, so these start at zero.
        for (const char* c : {"FEXPCENOVI", "FEXPCENCAB"}) datos.Campo(exp, QLatin1String(c), 0);
        datos.Campo(exp, QStringLiteral("FEXPCENUGM"), 0.0);
        datos.Campo(exp, QStringLiteral("FEXPCOMLEC"), false);
        if ((e = datos.Nuevo(exp, false))) return fallo(e);
    }
    // A failed commit is handled like any other failure, so neither the reload nor the closing
    // message happens.
    if ((e = datos.ConfirmarTransaccion())) return fallo(e);
    if (recargar) recargar();
    prompter.message(QStringLiteral("Explotaciones del CIF/NIF ") + cifNif + QStringLiteral(" recuperadas"),
                     Icon::Information);
    return true;
}

}  // namespace RecuperarDatos
