/*
 * Checks, saves, deletes and looks up the partner lines of an application in D00AUT, and supplies
 * the labels and tool states that depend on them. A save passes its checks and its write as two
 * lambdas to GuardaEnSolicitud, and a delete goes through BorraLineaSolicitud with the same
 * reopening rule. Stored lines are found by applicant, application and partner code, so the code
 * under which a line was read has to be kept while the user edits it.
 */
#include "schemes/autorizacion.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

const QString kTablaAutorizacion = QStringLiteral("D00AUT");
const QString kClaveSocio = QStringLiteral("FAUTCIFNIF=? AND FAUTCODSOL=? AND FAUTNIFSOC=?");

// Sets just the partner's own columns, so an update leaves the applicant, application and line
// number as read.
void ponSocio(cClaseDatosADO& datos, const Socio& s)
{
    datos.Campo(kTablaAutorizacion, QStringLiteral("FAUTNIFSOC"), s.nif);
    datos.Campo(kTablaAutorizacion, QStringLiteral("FAUTAPE1SOC"), s.apellido1);
    datos.Campo(kTablaAutorizacion, QStringLiteral("FAUTAPE2SOC"), s.apellido2);
    datos.Campo(kTablaAutorizacion, QStringLiteral("FAUTNOMBRE"), s.nombre);
}

}  // namespace

bool ExisteSocio(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& nifSocio, Error& error)
{
    const RowList r = datos.LeerLista(QStringLiteral("SELECT 1 FROM D00AUT WHERE ") + kClaveSocio,
                                      {cifNif, solicitud, nifSocio}, error);
    return !error && !r.isEmpty();
}

ClaseSocio ClaseDeSocio(const QString& nif)
{
    if (nif.isEmpty()) return ClaseSocio::Vacio;
    // No prompter is passed and the result is dropped, because only the kind matters here. A code
    // not flagged as a CIF, even an invalid one, counts as Nif.
    bool esCif = false;
    (void)Funciones::CompruebaCifNif(nif, esCif, true, true, nullptr);
    return esCif ? ClaseSocio::Cif : ClaseSocio::Nif;
}

QString EtiquetaApellido1(ClaseSocio clase)
{
    return clase == ClaseSocio::Cif ? QStringLiteral("Razón Social:") : QStringLiteral("Primer apellido:");
}

QString EtiquetaObligatoriaApellido1(ClaseSocio clase)
{
    return clase == ClaseSocio::Cif ? QStringLiteral("Razón social") : QStringLiteral("Primer apellido");
}

CampoSocio CompruebaSocio(Prompter& prompter, const Socio& s)
{
    if (!Funciones::Relleno(prompter, s.nif, QStringLiteral("CIF/NIF:"))) return CampoSocio::Nif;
    bool esCif = false;
    // The code is checked before the names because esCif decides which name is required; a
    // person's surnames are not checked.
    if (!Funciones::CompruebaCifNif(s.nif, esCif, false, false, &prompter)) return CampoSocio::Nif;
    if (esCif) {
        if (!Funciones::Relleno(prompter, s.apellido1, EtiquetaObligatoriaApellido1(ClaseSocio::Cif)))
            return CampoSocio::Apellido1;
    } else if (!Funciones::Relleno(prompter, s.nombre, QStringLiteral("Nombre:"))) {
        return CampoSocio::Nombre;
    }
    return CampoSocio::Ninguno;
}

Guardado GuardaSocio(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, const Socio& s,
                     const QString& nifGuardado, bool nuevo, const std::function<bool()>& comprueba, CampoSocio& fallo)
{
    // Stays Ninguno when comprueba refuses or the save stops elsewhere, so fallo alone does not
    // tell whether the save succeeded.
    fallo = CampoSocio::Ninguno;
    const auto compruebaTodo = [&] {
        if (comprueba && !comprueba()) return false;
        fallo = CompruebaSocio(prompter, s);
        return fallo == CampoSocio::Ninguno;
    };
    Guardado g = GuardaEnSolicitud(datos, prompter, cifNif, solicitud, kReabreSiempre, compruebaTodo, [&]() -> Error {
        Error e;
        if (nuevo) {
            // Taken in the write: the window runs without the applicant's lock.
            const RowList r = datos.LeerLista(
                QStringLiteral("SELECT max(FAUTNUMORD) FROM D00AUT WHERE FAUTCIFNIF=? AND FAUTCODSOL=?"),
                {cifNif, solicitud}, e);
            if (e) return e;
            if ((e = datos.InicializaTabla(kTablaAutorizacion))) return e;
            datos.Campo(kTablaAutorizacion, QStringLiteral("FAUTCIFNIF"), cifNif);
            datos.Campo(kTablaAutorizacion, QStringLiteral("FAUTCODSOL"), solicitud);
            datos.Campo(kTablaAutorizacion, QStringLiteral("FAUTNUMORD"), Values::asInteger(r.value(0, 0)) + 1);
            ponSocio(datos, s);
            return datos.Nuevo(kTablaAutorizacion, false);
        }
        // Looked up by nifGuardado, not s.nif, since the user may have changed the code; e tells a
        // failed read from a line that is gone.
        if (!datos.LeerFila(kTablaAutorizacion, kClaveSocio, {cifNif, solicitud, nifGuardado}, e))
            return e ? e : Error::make(ErrorNumber::RowGone, kTablaAutorizacion);
        ponSocio(datos, s);
        return datos.Actualizar(kTablaAutorizacion, false);
    });
    AvisaBorradaPorOtro(g, prompter);
    return g;
}

Guardado BorraSocio(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                    const QString& nifSocio, const std::function<bool()>& confirma, bool& borrada)
{
    return BorraLineaSolicitud(datos, prompter, cifNif, solicitud, kReabreSiempre, kTablaAutorizacion, kClaveSocio,
                               {cifNif, solicitud, nifSocio}, confirma, borrada);
}

QString TextoRegistrosSocios(int lineas)
{
    // Three lines give " 3 registros"; the leading blank is part of the text.
    return QLatin1Char(' ') + SpanishText::count(lineas, QStringLiteral("registro"), QStringLiteral("registros"));
}

ToolStates HerramientasAutorizacion(bool nuevo) { return {{QStringLiteral("ID_Borrar"), !nuevo}}; }

}  // namespace Complementarias
