/*
 * Checks the fields of the applicant tab as the user leaves them, working on the values held in
 * DatosSolicitante and telling the user why a value is refused. The code fields share one table
 * that ties a control name to its look-up and to the member holding its value. The province is
 * also the first key of the municipality's look-up, and once both are filled either check can
 * supply the postal code. EstadoSolicitante carries between the checks whether the applicant is
 * new and which kind of identifier was typed. A failed database read also refuses the field.
 */
#include "applicants/comprobaciones_solicitante.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/cp1252.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/funciones_formularios.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"

namespace Solicitantes {

namespace {

// Ties a code field to the member of DatosSolicitante that holds it, through a pointer to member,
// so one look-up routine serves the three fields. The length is the one the code is padded to.
struct CampoCodigo {
    QString tag;
    int longitud;
    QString DatosSolicitante::*valor;
};

// The entries are static, so the pointer returned stays valid after the call. Null means the
// control is not a code field, and both callers test for it.
const CampoCodigo* campoCodigo(const QString& campo)
{
    static const CampoCodigo provincia{Tag::Provincia, 2, &DatosSolicitante::provincia};
    static const CampoCodigo municipio{Tag::Municipio, 3, &DatosSolicitante::municipio};
    static const CampoCodigo banco{Tag::Banco, 4, &DatosSolicitante::banco};
    if (campo.compare(Campo::Provincia, Qt::CaseInsensitive) == 0) return &provincia;
    if (campo.compare(Campo::Municipio, Qt::CaseInsensitive) == 0) return &municipio;
    if (campo.compare(Campo::Banco, Qt::CaseInsensitive) == 0) return &banco;
    return nullptr;
}

// The text of a field of the tab by its control name, for the earlier key columns of a look-up.
QString textoCampo(const DatosSolicitante& d, const QString& campo)
{
    const CampoCodigo* c = campoCodigo(campo);
    return c ? d.*(c->valor) : QString();
}

void informa(Prompter& prompter, Error e, const QString& procedimiento)
{
    prompter.reportError(e.at(kVentana, procedimiento));
}

// The postal code of the municipality typed, when the postal code is still empty.
bool codigoPostalPorDefecto(cClaseDatosADO& datos, Prompter& prompter, DatosSolicitante& d)
{
    // Needs both halves of the municipality's key, and a postal code already typed is never
    // overwritten. Having nothing to do counts as success.
    if (!d.codigoPostal.isEmpty() || d.provincia.isEmpty() || d.municipio.isEmpty()) return true;
    Error e;
    const QString mun = QStringLiteral("M00MUN");
    if (datos.LeerFila(mun, QStringLiteral("FMUNCODPRV=? AND FMUNCODMUN=?"), {d.provincia, d.municipio}, e))
        d.codigoPostal = datos.Campo(mun, QStringLiteral("FMUNCP")).toString();
    // LeerFila answers false both for a missing row and for a failed read, so the error is tested
    // apart. A municipality that is not found leaves the postal code empty and still passes.
    if (e) {
        informa(prompter, e, QStringLiteral("CompruebaCodigo ") + Campo::Municipio);
        return false;
    }
    return true;
}

}  // namespace

bool CompruebaCodigo(cClaseDatosADO& datos, Prompter& prompter, const QString& campo, DatosSolicitante& d,
                     QString* descripcion)
{
    const CampoCodigo* c = campoCodigo(campo);
    if (!c) return true;
    // The lambda hands over the earlier key columns by control name: a municipality code is unique
    // only within its province, so its look-up also takes the province from the same data.
    return CompruebaCodigoValor(
        datos, prompter, kVentana, c->tag, campo, d.*(c->valor), c->longitud,
        [&](const QString& n) { return textoCampo(d, n); }, descripcion);
}

bool ValidaCifNif(cClaseDatosADO& datos, Prompter& prompter, DatosSolicitante& d, EstadoSolicitante& estado,
                  const std::function<bool()>& recuperar)
{
    if (!Funciones::CompruebaCifNif(d.cifNif, estado.esCif, false, false, &prompter)) return false;
    // Capitals are needed before the look-up below, because kMismoCifNif compares the stored value
    // in capitals with this parameter as it stands.
    d.cifNif = Cp1252::toUpper(d.cifNif);
    AjustaDatosPersonales(d, estado.esCif);
    bool recuperado = false;
    // The duplicate, recovery and expiry steps concern new applicants only; an existing one would
    // find its own row and be refused.
    if (estado.nuevo) {
        Error e;
        const bool existe = datos.LeerFila(QStringLiteral("D00SOL"), kMismoCifNif, {d.cifNif}, e);
        if (e) {
            informa(prompter, e, QStringLiteral("txtSolCifNif_Validate"));
            return false;
        }
        if (existe) {
            prompter.message(QStringLiteral("Ese CIF/NIF ya existe"), Icon::Warning);
            return false;
        }
        // An empty std::function throws when called, so the optional callback is tested first. It
        // runs after the duplicate check, so nothing is recovered for an applicant that will be
        // refused.
        if (recuperar) recuperado = recuperar();
        const bool caducado = Funciones::DniCaducado(datos, d.cifNif, e);
        if (e) {
            informa(prompter, e, QStringLiteral("txtSolCifNif_Validate"));
            return false;
        }
        // An expired DNI only warns; the check goes on and the field can be left.
        if (caducado)
            prompter.message(QStringLiteral("Se ruega verificar que el DNI introducido está en vigor. En caso "
                                            "contrario, debe ser renovado para percibir los pagos."),
                             Icon::Information);
    }
    // A new company starts with no partners and no company type, unless the recovery took data,
    // which this reset would wipe out.
    if (estado.esCif && estado.nuevo && !recuperado) {
        d.numeroSocios = 0;
        d.tipoSociedad = 0;
    }
    AjustaEmpresaPersona(d, estado.esCif);
    return true;
}

bool ValidaNifRepresentante(Prompter& prompter, DatosSolicitante& d, EstadoSolicitante& estado)
{
    if (!d.nifRepresentante.isEmpty() &&
        !Funciones::CompruebaCifNif(d.nifRepresentante, estado.representanteCif, false, true, &prompter))
        return false;
    // With an empty NIF the check above was not called, so the flag could still describe an
    // earlier value. It is cleared before AjustaDatosRepresentante uses it.
    if (d.nifRepresentante.isEmpty()) estado.representanteCif = false;
    AjustaDatosRepresentante(d, estado.representanteCif);
    return true;
}

void ValidaNifConyuge(Prompter& prompter, const DatosSolicitante& d)
{
    bool esCif = false;
    // The answer is dropped on purpose: the user sees the message but the focus is free to leave.
    // The kind of identifier goes to a local variable and estado is not involved.
    if (!d.nifConyuge.isEmpty()) (void)Funciones::CompruebaCifNif(d.nifConyuge, esCif, false, false, &prompter);
}

bool ValidaProvincia(cClaseDatosADO& datos, Prompter& prompter, DatosSolicitante& d, QString* descripcion)
{
    if (!CompruebaCodigo(datos, prompter, Campo::Provincia, d, descripcion)) return false;
    return codigoPostalPorDefecto(datos, prompter, d);
}

bool ValidaMunicipio(cClaseDatosADO& datos, Prompter& prompter, DatosSolicitante& d, QString* descripcion)
{
    if (!CompruebaCodigo(datos, prompter, Campo::Municipio, d, descripcion)) return false;
    return codigoPostalPorDefecto(datos, prompter, d);
}

bool ValidaCodigoPostal(cClaseDatosADO& datos, Prompter& prompter, const DatosSolicitante& d)
{
    if (d.codigoPostal.isEmpty() || d.provincia.isEmpty()) return true;
    // Postal code 28013 passes with province 28 and is refused with province 08. If either field
    // is empty there is nothing to compare and the check passes.
    if (d.codigoPostal.left(2) == d.provincia.left(2)) return true;
    Error e;
    const QString texto = Funciones::DescripcionError(datos, 11, 0, &prompter, e);
    if (e) {
        informa(prompter, e, QStringLiteral("txtSolCodPos_Validate"));
        return false;
    }
    // A catalogue without the finding has already said so.
    if (!texto.isEmpty()) prompter.message(texto, Icon::Critical);
    return false;
}

bool ValidaTelefono(Prompter& prompter, const DatosSolicitante& d)
{
    if (d.telefono.isEmpty() || d.telefono.size() == 9) return true;
    prompter.message(QStringLiteral("El teléfono debe tener 9 dígitos"), Icon::Critical);
    return false;
}

bool ValidaCuenta(Prompter& prompter, const DatosSolicitante& d)
{
    return Funciones::CompruebaCuentaBancaria(d.banco, d.sucursal, d.digitoControl, d.cuenta, true, false, &prompter);
}

bool ValidaEntidad(cClaseDatosADO& datos, Prompter& prompter, const DatosSolicitante& d)
{
    Error e;
    const bool ok = Funciones::CompruebaCodigoEntidad(datos, d.entidadFija + d.entidad, true, false, &prompter, e);
    if (e) {
        informa(prompter, e, QStringLiteral("txtSolCodEnt_Validate"));
        return false;
    }
    return ok;
}

bool BuscaNumeroInterno(cClaseDatosADO& datos, const QString& numero, TitularNumeroInterno& titular)
{
    // Cleared first, so a failed or empty query cannot leave an earlier holder in it. A true
    // answer means only that the query ran; hallado says whether somebody has the number.
    titular = {};
    datos.ParamQuery(QStringLiteral("[NumInt]"), numero);
    const auto filas = datos.EjecutaQuery(QStringLiteral("[Numero interno]"));
    if (!filas) return false;
    if (filas->isEmpty()) return true;
    auto campo = [&](const char* columna) { return filas->value(QString::fromLatin1(columna)).toString(); };
    auto rtrim = [](const QString& s) {
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
        return s.left(n);
    };
    titular.hallado = true;
    titular.cifNif = campo("FSOLCIFNIF");
    // Trailing spaces are cut from each part before joining, and the final trim removes the
    // separator left by an empty surname: "A  ", "B" and "" give "A B".
    const QString nombre = (rtrim(campo("FSOLNOMBRE")) + QLatin1Char(' ') + rtrim(campo("FSOLAPELL1")) +
                            QLatin1Char(' ') + rtrim(campo("FSOLAPELL2")))
                               .trimmed();
    titular.mensaje = QStringLiteral("El solicitante ") + titular.cifNif + QLatin1Char(' ') + nombre +
                      QStringLiteral("\r\n") + QStringLiteral("ya tiene ese número interno");
    return true;
}

bool ValidaNumeroInterno(cClaseDatosADO& datos, Prompter& prompter, const DatosSolicitante& d,
                         const EstadoSolicitante& estado)
{
    if (d.numeroInterno.isEmpty()) return true;
    TitularNumeroInterno titular;
    if (!BuscaNumeroInterno(datos, d.numeroInterno, titular)) return false;
    if (!titular.hallado) return true;
    // An applicant already saved may keep its own number. For a new one any holder is a conflict,
    // even with the same CIF/NIF.
    if (!estado.nuevo && titular.cifNif == d.cifNif) return true;
    prompter.message(titular.mensaje, Icon::Critical);
    return false;
}

bool ValidaFechaNacimiento(Prompter& prompter, const QString& fecha, const QDate& hoy)
{
    if (fecha.trimmed().isEmpty()) return true;
    const QDate f = SpanishText::parseDate(fecha);
    // The validity test must stay: an invalid QDate sorts before valid ones, so the comparison
    // alone would accept text that is not a date. Today itself passes.
    if (f.isValid() && f <= hoy) return true;
    prompter.message(QStringLiteral("Fecha incorrecta"), Icon::Warning);
    return false;
}

}  // namespace Solicitantes
