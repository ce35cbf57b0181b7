/*
 * Loads, saves and clears an applicant's e-mail and mobile number and fills the letter. The D00SOL
 * buffer of the data object links the calls: Cargar must have read the applicant's row before any
 * of the others, which take no key for it and work on whatever row is there.
 */
#include "applicants/autorizacion.h"

#include "applicants/rptautorizacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"

namespace Autorizacion {

namespace {
const QString kD00SOL = QStringLiteral("D00SOL");

// Sets two columns and leaves the rest of the row as read. The procedure name only labels the
// error report.
bool escribe(cClaseDatosADO& datos, const QString& email, const QString& movil, Prompter& prompter,
             const QString& procedimiento)
{
    datos.Campo(kD00SOL, QStringLiteral("FSOLEMAIL"), email);
    datos.Campo(kD00SOL, QStringLiteral("FSOLMOVIL"), movil);
    Error e = datos.Actualizar(kD00SOL, false);
    if (!e) return true;
    prompter.reportError(e.at(kVentana, procedimiento));
    return false;
}
}  // namespace

Datos Cargar(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    Datos d;
    // With no row the texts stay empty; error tells a failed read from a missing applicant.
    d.encontrado = datos.LeerFila(kD00SOL, QStringLiteral("FSOLCIFNIF=?"), {cifNif}, error);
    if (d.encontrado) {
        d.email = Funciones::NuloACadena(datos.Campo(kD00SOL, QStringLiteral("FSOLEMAIL")));
        d.movil = Funciones::NuloACadena(datos.Campo(kD00SOL, QStringLiteral("FSOLMOVIL")));
    }
    return d;
}

bool GuardarAutorizacion(cClaseDatosADO& datos, const QString& email, const QString& movil, Prompter& prompter)
{
    if (!HayDatos(email, movil)) {
        prompter.message(QStringLiteral("Debe rellenar uno de los dos datos requeridos"), Icon::Critical);
        return false;
    }
    return escribe(datos, email, movil, prompter, QStringLiteral("GuardarAutorizacion"));
}

bool Borrar(cClaseDatosADO& datos, Prompter& prompter)
{
    // Goes straight to escribe because GuardarAutorizacion refuses two empty texts.
    return escribe(datos, QString(), QString(), prompter, QStringLiteral("Borrar"));
}

std::unique_ptr<rptAutorizacion> Carta(cClaseDatosADO& datos, const QString& cifNif, const QString& email,
                                       const QString& movil)
{
    auto carta = std::make_unique<rptAutorizacion>();
    const auto campo = [&](const char* c) { return Funciones::NuloACadena(datos.Campo(kD00SOL, QLatin1String(c))); };
    // "ANA", "RUIZ" and "GIL" in the buffer give "ANA RUIZ GIL".
    carta->LetNombre =
        campo("FSOLNOMBRE") + QLatin1Char(' ') + campo("FSOLAPELL1") + QLatin1Char(' ') + campo("FSOLAPELL2");
    carta->LetCifNif = cifNif;
    carta->LetEmail = email;
    carta->LetMovil = movil;
    return carta;
}

}  // namespace Autorizacion
