/*
 * Checks and stores an applicant's main data: the row in D00SOL and its bank row in D00BSO.
 * GuardarSolicitante first runs CompruebaSolicitante, which tidies the typed data in place and
 * works out which CIF/NIFs are CIFs, then writes both rows in one transaction and refreshes the
 * state. EstadoSolicitante ties the calls together: it carries the row's Id, its modification
 * stamp and the values last saved, and the next save compares against them. The entitlement
 * options have a save of their own that relies on the same stamp. The remaining functions tell
 * whether the stamp is current, entitlements exist or the applicant is listed in M00AFE.
 */
#include "applicants/guardar_solicitante.h"

#include "applicants/comprobaciones_solicitante.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/cp1252.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/db/funciones_cascada.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/funciones_confirmacion.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"

namespace Solicitantes {

namespace {

// The SQL texts in cifNifDeOtro and selloGuardado spell D00SOL out, so changing this constant
// alone does not move every access to another table.
const QString kSol = QStringLiteral("D00SOL");
const QString kBso = QStringLiteral("D00BSO");
const QString kCrLf = QStringLiteral("\r\n");
const QString kGuardar = QStringLiteral("Guardar");

// A failed check: guardado keeps its default and campo tells the caller where to put the focus.
// The message has already been shown by then, so callers only return this.
ResultadoGuardar falla(const QString& campo)
{
    ResultadoGuardar r;
    r.campo = campo;
    return r;
}

ResultadoGuardar pasa()
{
    ResultadoGuardar r;
    r.guardado = true;
    return r;
}

// Reports a database error under the window's name and returns a result that is not saved and
// names no field, as no input is to blame.
ResultadoGuardar informa(Prompter& prompter, Error e)
{
    prompter.reportError(e.at(kVentana, kGuardar));
    return {};
}

// Another applicant row than this one that already holds the CIF/NIF.
bool cifNifDeOtro(cClaseDatosADO& datos, const QString& cifNif, const EstadoSolicitante& estado, Error& error)
{
    // For a new applicant every row with this CIF/NIF belongs to someone else. For a stored one
    // its own row is left out by Id, so saving without changing the code is not taken for a
    // duplicate.
    const RowList filas =
        datos.LeerLista(QStringLiteral("SELECT Id FROM D00SOL WHERE ") + kMismoCifNif, {cifNif}, error);
    if (error) return false;
    for (const QVariantList& fila : filas.rows())
        if (estado.nuevo || fila.value(0) != estado.id) return true;
    return false;
}

// "la solicitud nº 2", "las solicitudes nº 1, 2 y 4".
QString numerados(const QString& uno, const QString& varios, const QStringList& numeros)
{
    // The list must hold at least one number, since last() needs an element; AvisoCodigoControl
    // tests for that before calling. With 1, 2 and 4, first(2) is joined to "1, 2" and then " y 4"
    // is added.
    if (numeros.size() == 1) return uno + QStringLiteral(" nº ") + numeros.first();
    return varios + QStringLiteral(" nº ") + numeros.first(numeros.size() - 1).join(QStringLiteral(", ")) +
           QStringLiteral(" y ") + numeros.last();
}

// A stored value that is Null counts as unchanged.
bool cambiado(const QVariant& guardado, const QString& actual)
{
    return !guardado.isNull() && guardado.toString() != actual;
}

// Blank or unreadable text gives a Null column instead of an error. A valid date is stored as ISO
// text whatever form it was typed in: 5 March 1970 becomes "1970-03-05".
QVariant fechaAlmacenada(const QString& texto)
{
    const QDate f = SpanishText::parseDate(texto);
    return texto.trimmed().isEmpty() || !f.isValid() ? QVariant() : QVariant(f.toString(Qt::ISODate));
}

// Only fills the fields held in datos; escribe does the writing afterwards with Actualizar or
// Nuevo. For a stored applicant the row must have been read before, or that read would replace the
// values set here. The entitlement option columns are not among these: GuardarOpcionesDerechos
// writes them.
void ponColumnas(cClaseDatosADO& datos, const DatosSolicitante& d, const EstadoSolicitante& estado)
{
    auto pon = [&](const char* columna, const QVariant& valor) {
        datos.Campo(kSol, QString::fromLatin1(columna), valor);
    };
    pon("FSOLCIFNIF", d.cifNif);
    pon("FSOLAPELL1", d.apellido1);
    pon("FSOLAPELL2", d.apellido2);
    pon("FSOLNOMBRE", d.nombre);
    // A CIF has no sex to record, so 0 is stored whatever the tab still holds. The
    // representative's column below follows the same rule.
    pon("FSOLTRATAM", estado.esCif ? 0 : d.sexo);
    pon("FSOLDIRECC", d.direccion);
    pon("FSOLTELEFO", d.telefono);
    pon("FSOLCODPOS", d.codigoPostal);
    pon("FSOLCODPRV", d.provincia);
    pon("FSOLCODMUN", d.municipio);
    pon("FSOLNUMEXP", d.numeroExpediente);
    // The fixed part and the typed part are stored as one code, joined just as
    // CompruebaSolicitante joins them for its check.
    pon("FSOLCODENT", d.entidadFija + d.entidad);
    pon("FSOLNUMINT", d.numeroInterno);
    pon("FSOLNIFCON", d.nifRepresentante);
    pon("FSOLAP1CON", d.apellido1Representante);
    pon("FSOLAP2CON", d.apellido2Representante);
    pon("FSOLNOMCON", d.nombreRepresentante);
    pon("FSOLTRATAMRL", estado.representanteCif ? 0 : d.sexoRepresentante);
    pon("FSOLNIFCO2", d.nifConyuge);
    pon("FSOLAP1CO2", d.apellido1Conyuge);
    pon("FSOLAP2CO2", d.apellido2Conyuge);
    pon("FSOLNOMCO2", d.nombreConyuge);
    pon("FSOLREGMAT", d.regimen);
    pon("FSOLTIPSOC", d.tipoSociedad);
    pon("FSOLAGREXC", d.agrarioExclusivo ? 1 : 0);
    pon("FSOLATP", d.atp);
    pon("FSOLNUMSOC", d.numeroSocios);
    pon("FSOLFECNAC", fechaAlmacenada(d.fechaNacimiento));
    pon("FSOLMOVIL", d.movil);
    pon("FSOLEMAIL", d.email);
}

// The stored row as it stands, carrying the stamp it had when the window read it: the update then refuses a row
// that someone else wrote meanwhile.
Error leeFilaGuardada(cClaseDatosADO& datos, const EstadoSolicitante& estado)
{
    Error e;
    // LeerFila returns false both when the read fails and when no row matches. Only the second
    // case, with e still clear, becomes RowGone; a real database error is passed on as it is.
    if (!datos.LeerFila(kSol, QStringLiteral("Id=?"), {estado.id}, e) && !e)
        e = Error::make(ErrorNumber::RowGone, QStringLiteral("La fila ya no existe"));
    if (!e) datos.Campo(kSol, QStringLiteral("Fecha_Modificacion"), estado.sello);
    return e;
}

// Call it only once the transaction has succeeded, so that a failed save leaves the state
// describing the row still stored. The Id and the stamp are taken from the D00SOL fields that the
// write left in datos, so no other D00SOL row may be read in between.
void recuerdaGuardado(cClaseDatosADO& datos, const DatosSolicitante& d, EstadoSolicitante& estado)
{
    estado.nuevo = false;
    estado.cifNifGuardado = d.cifNif;
    estado.nombreGuardado = d.nombre;
    estado.apellido1Guardado = d.apellido1;
    estado.apellido2Guardado = d.apellido2;
    estado.numeroInternoGuardado = d.numeroInterno;
    estado.id = datos.Campo(kSol, QStringLiteral("Id"));
    estado.sello = datos.Campo(kSol, QStringLiteral("Fecha_Modificacion"));
}

// Runs inside EnTransaccion, so the applicant row and the bank row are stored together or not at
// all. Each step returns its error at once, and the later ones rely on those before them having
// worked.
Error escribe(cClaseDatosADO& datos, const DatosSolicitante& d, const EstadoSolicitante& estado)
{
    if (!estado.nuevo) {
        // The cascade goes first, from the code last saved to the one typed. The row is then read
        // by Id, which finds it whether or not the code has changed.
        if (Error e = Funciones::ActualizarEnCascada(datos, kSol, {estado.cifNifGuardado}, {d.cifNif})) return e;
        if (Error e = leeFilaGuardada(datos, estado)) return e;
        ponColumnas(datos, d, estado);
        if (Error e = datos.Actualizar(kSol, false, true)) return e;
    } else {
        // A fresh row: nothing of an applicant read before may slip into it.
        Error e;
        // CompruebaSolicitante has already looked for the code, but another user may have added it
        // since. Looking again inside the transaction turns that case into a plain duplicate
        // error.
        if (datos.LeerFila(kSol, QStringLiteral("FSOLCIFNIF=?"), {d.cifNif}, e))
            return Error::make(ErrorNumber::DuplicateKey, QStringLiteral("Ese CIF/NIF ya existe"));
        if (e) return e;
        ponColumnas(datos, d, estado);
        // Starting values for a new applicant only. An update leaves both columns as they were
        // read, so a choice made on the entitlements tab survives a later save of the main data.
        datos.Campo(kSol, QStringLiteral("FSOLDERTOD"), 1);
        datos.Campo(kSol, QStringLiteral("FSOLERRDIR"), 0);
        if ((e = datos.Nuevo(kSol, false, true))) return e;
    }

    // The bank row, found under the new code when the code changed.
    Error e;
    const bool hayFila = datos.LeerFila(kBso, QStringLiteral("FBSOCIFNIF=?"), {d.cifNif}, e);
    if (e) return e;
    datos.Campo(kBso, QStringLiteral("FBSOCIFNIF"), d.cifNif);
    datos.Campo(kBso, QStringLiteral("FBSOCODBAN"), d.banco);
    datos.Campo(kBso, QStringLiteral("FBSOCODSUC"), d.sucursal);
    datos.Campo(kBso, QStringLiteral("FBSODIGCON"), d.digitoControl);
    datos.Campo(kBso, QStringLiteral("FBSOCUENTA"), d.cuenta);
    // The bank code alone decides, because the checks let through either four empty bank fields or
    // four filled ones. Filled without a row inserts, filled with a row updates, empty with a row
    // deletes it, and empty without a row writes nothing.
    if (!hayFila && !d.banco.isEmpty()) return datos.Nuevo(kBso, false);
    if (!d.banco.isEmpty()) return datos.Actualizar(kBso, false);
    if (hayFila) return datos.Borrar(kBso, false);
    return {};
}

}  // namespace

// Builds the notice from the closed applications, which must number at least one, or the sentence
// would name none. Rows flagged Modificacion are listed as alegaciones and the others as
// solicitudes: 1 and 2 plain with 3 flagged gives "las solicitudes nº 1 y 2 y de la alegación nº
// 3".
QString AvisoCodigoControl(DatosDelCodigo de, const RowList& filas)
{
    QStringList solicitudes, alegaciones;
    for (int f = 0; f < filas.rowCount(); ++f) {
        const QString numero = SpanishText::valueText(filas.value(f, filas.columnIndex(QLatin1String("FDE2CODSOL"))));
        if (Values::asFlag(filas.value(f, filas.columnIndex(QLatin1String("Modificacion")))))
            alegaciones << numero;
        else
            solicitudes << numero;
    }
    QStringList cuales;
    if (!solicitudes.isEmpty())
        cuales << numerados(QStringLiteral("la solicitud"), QStringLiteral("las solicitudes"), solicitudes);
    if (!alegaciones.isEmpty())
        cuales << numerados(QStringLiteral("la alegación"), QStringLiteral("las alegaciones"), alegaciones);
    // Counts the rows of both kinds together, so one solicitud plus one alegación already takes
    // the plural wording.
    const bool una = filas.rowCount() == 1;
    const bool solicitante = de == DatosDelCodigo::Solicitante;
    QString pierde;
    if (solicitante)
        pierde = una ? QStringLiteral("y su solicitud PAC puede perder")
                     : QStringLiteral("y sus solicitudes PAC pueden perder");
    else
        pierde = una ? QStringLiteral("y su solicitud perderá") : QStringLiteral("y sus solicitudes perderán");
    return QStringLiteral("Si modifica los datos ") +
           (solicitante ? QStringLiteral("del solicitante") : QStringLiteral("de la explotacion")) +
           QStringLiteral(", el dígito de control de ") + cuales.join(QStringLiteral(" y de ")) + kCrLf +
           (una ? QStringLiteral("no le coincidirá") : QStringLiteral("no les coincidirá")) +
           QStringLiteral(" con el de la remesa") + kCrLf + pierde + QStringLiteral(" el carácter de COLABORADORA.") +
           kCrLf + kCrLf;
}

// Stops at the first failed check and names its field. It changes its arguments on the way: d gets
// capitals and adjusted personal data, and estado learns whether the applicant and the
// representative are CIFs, which later checks and ponColumnas depend on. Warnings that do not
// forbid saving gather in avisos and are put to the user in one question at the end.
ResultadoGuardar CompruebaSolicitante(cClaseDatosADO& datos, Prompter& prompter, DatosSolicitante& d,
                                      EstadoSolicitante& estado, const Contexto& contexto)
{
    QString avisos;

    // The code fields of the tab, in its order.
    for (const QString& campo : {Campo::Provincia, Campo::Municipio, Campo::Banco})
        if (!CompruebaCodigo(datos, prompter, campo, d)) return falla(campo);

    // The CIF/NIFs are checked and compared in capitals, and so they are stored.
    for (QString* cif : {&d.cifNif, &d.nifRepresentante, &d.nifConyuge}) *cif = Cp1252::toUpper(*cif);
    if (!Relleno(prompter, d.cifNif, Tag::CifNif)) return falla(Campo::CifNif);
    // Also sets estado.esCif, so it has to come before AjustaDatosPersonales and the checks below
    // that differ between a company and a person.
    if (!Funciones::CompruebaCifNif(d.cifNif, estado.esCif, false, false, &prompter)) return falla(Campo::CifNif);
    AjustaDatosPersonales(d, estado.esCif);
    // Two applicants never share a CIF/NIF: neither a new one nor a changed one may take another's.
    {
        Error e;
        const bool deOtro = cifNifDeOtro(datos, d.cifNif, estado, e);
        // The error is looked at first because cifNifDeOtro also answers false when its query
        // fails, which would otherwise pass for a free code.
        if (e) return informa(prompter, e);
        if (deOtro) {
            prompter.message(QStringLiteral("Ese CIF/NIF ya existe"), Icon::Warning);
            return falla(Campo::CifNif);
        }
    }

    if (!Relleno(prompter, d.apellido1, estado.esCif ? Tag::RazonSocial : Tag::Apellido1))
        return falla(Campo::Apellido1);
    if (!estado.esCif && !Relleno(prompter, d.nombre, Tag::Nombre)) return falla(Campo::Nombre);

    if (!Relleno(prompter, d.direccion, Tag::Direccion)) return falla(Campo::Direccion);
    if (!Relleno(prompter, d.provincia, Tag::Provincia)) return falla(Campo::Provincia);
    if (!Relleno(prompter, d.municipio, Tag::Municipio)) return falla(Campo::Municipio);
    if (!Relleno(prompter, d.codigoPostal, Tag::CodigoPostal)) return falla(Campo::CodigoPostal);

    // The code needs five characters and must begin with the province's two: for province 30,
    // "30001" passes while "28001" and "3001" are refused.
    if (d.codigoPostal.size() != 5 || d.codigoPostal.left(2) != d.provincia.left(2)) {
        Error e;
        const QString texto = Funciones::DescripcionError(datos, 11, 0, &prompter, e);
        if (e) return informa(prompter, e);
        // The text comes from the database and may be empty. The save is still refused then, only
        // without a message.
        if (!texto.isEmpty()) prompter.message(texto, Icon::Critical);
        return falla(Campo::CodigoPostal);
    }

    if (!Relleno(prompter, d.telefono, Tag::Telefono)) return falla(Campo::Telefono);
    if (d.telefono.size() != 9) {
        prompter.message(QStringLiteral("El teléfono debe tener 9 dígitos"), Icon::Critical);
        return falla(Campo::Telefono);
    }

    // Leaving all four bank fields blank is allowed and only adds a warning. As soon as one is
    // filled, all four are required and the account is checked as a whole, which is why its
    // failure points to the first field.
    if (d.banco.isEmpty() && d.sucursal.isEmpty() && d.digitoControl.isEmpty() && d.cuenta.isEmpty()) {
        avisos += QStringLiteral("Ha dejado los datos bancarios en blanco.") + kCrLf + kCrLf;
    } else {
        if (!Relleno(prompter, d.banco, Tag::Banco)) return falla(Campo::Banco);
        if (!Relleno(prompter, d.sucursal, Tag::Sucursal)) return falla(Campo::Sucursal);
        if (!Relleno(prompter, d.digitoControl, Tag::DigitoControl)) return falla(Campo::DigitoControl);
        if (!Relleno(prompter, d.cuenta, Tag::Cuenta)) return falla(Campo::Cuenta);
        if (!Funciones::CompruebaCuentaBancaria(d.banco, d.sucursal, d.digitoControl, d.cuenta, false, false,
                                                &prompter))
            return falla(Campo::Banco);
    }

    if (contexto.entidadColaboradora) {
        if (!Relleno(prompter, d.entidad, Tag::Entidad)) return falla(Campo::Entidad);
        Error e;
        const bool ok = Funciones::CompruebaCodigoEntidad(datos, d.entidadFija + d.entidad, false, false, &prompter, e);
        if (e) return informa(prompter, e);
        if (!ok) return falla(Campo::Entidad);
    }

    if (contexto.numeroInterno && !Relleno(prompter, d.numeroInterno, Tag::NumeroInterno))
        return falla(Campo::NumeroInterno);

    // The marriage regime and the spouse depend on each other. A regime needs the spouse's NIF and
    // first surname; further down, a valid spouse NIF needs surname, name and a regime.
    if (d.regimen != 0) {
        if (!Relleno(prompter, d.nifConyuge, Tag::NifConyuge)) return falla(Campo::NifConyuge);
        if (!Relleno(prompter, d.apellido1Conyuge, Tag::Apellido1)) return falla(Campo::Apellido1Conyuge);
    }

    if (!estado.esCif && d.sexo == 0) {
        prompter.message(QStringLiteral("Debe indicar el sexo del solicitante."), Icon::Critical);
        return falla(Campo::Sexo);
    }

    {
        bool conyugeCif = false;
        if (Funciones::CompruebaCifNif(d.nifConyuge, conyugeCif, false, false, &prompter)) {
            if (!Relleno(prompter, d.apellido1Conyuge, Tag::Apellido1)) return falla(Campo::Apellido1Conyuge);
            if (!Relleno(prompter, d.nombreConyuge, Tag::Nombre)) return falla(Campo::NombreConyuge);
            if (!Rellenocbo(prompter, d.regimen, Tag::Regimen)) return falla(Campo::Regimen);
        } else if (!d.nifConyuge.isEmpty()) {
            return falla(Campo::NifConyuge);
        }
    }

    if (!d.numeroInterno.isEmpty()) {
        TitularNumeroInterno titular;
        if (!BuscaNumeroInterno(datos, d.numeroInterno, titular)) return {};  // reported by EjecutaQuery
        const bool otroNumero = estado.numeroInternoGuardado.toString() != d.numeroInterno;
        // A new applicant may not take a number that anyone holds. A stored one is stopped only
        // when the number was changed and its holder has another CIF/NIF: with 12 stored, saving
        // 12 again passes, while typing 15 is refused if somebody else has it.
        if (titular.hallado && (estado.nuevo || (otroNumero && titular.cifNif != d.cifNif))) {
            prompter.message(titular.mensaje, Icon::Critical);
            return falla(Campo::NumeroInterno);
        }
    }

    // A company must name its representative, its type and at least one member. A person may leave
    // the representative empty, and the block below then skips those checks.
    if (estado.esCif) {
        if (!Relleno(prompter, d.nifRepresentante, Tag::CifNif)) return falla(Campo::NifRepresentante);
        if (!Rellenocbo(prompter, d.tipoSociedad, Tag::TipoSociedad)) return falla(Campo::TipoSociedad);
        if (d.numeroSocios < 1) {
            prompter.message(QStringLiteral("Debe indicar el número de socios."), Icon::Critical);
            return falla(Campo::NumeroSocios);
        }
    }

    if (d.nifRepresentante.isEmpty()) {
        // Clears the answer an earlier check may have left for a representative who has since been
        // removed.
        estado.representanteCif = false;
    } else {
        if (d.sexoRepresentante == 0) {
            prompter.message(QStringLiteral("Debe indicar el sexo del conyuge."), Icon::Critical);
            return falla(Campo::SexoRepresentante);
        }
        if (!Funciones::CompruebaCifNif(d.nifRepresentante, estado.representanteCif, false, false, &prompter))
            return falla(Campo::NifRepresentante);
        // Needs the representative's kind, which the check just above has set, and must run before
        // the name checks, which look at the adjusted values.
        AjustaDatosRepresentante(d, estado.representanteCif);
        if (!Relleno(prompter, d.apellido1Representante, estado.representanteCif ? Tag::RazonSocial : Tag::Apellido1))
            return falla(Campo::Apellido1Representante);
        if (!estado.representanteCif && !Relleno(prompter, d.nombreRepresentante, Tag::Nombre))
            return falla(Campo::NombreRepresentante);
        // Both codes were put in capitals at the start, so typing one in small letters does not
        // hide that they are the same.
        if (d.nifRepresentante == d.cifNif) {
            prompter.message(QStringLiteral("El CIF/NIF del solicitante no puede coincidir") + kCrLf +
                                 QStringLiteral("con el CIF/NIF del representante legal."),
                             Icon::Critical);
            return falla(Campo::NifRepresentante);
        }
    }

    // A new applicant has no earlier applications to affect. For a stored one, closed applications
    // only add a warning, since their control code would no longer match the one sent.
    if (!estado.nuevo) {
        datos.ParamQuery(QStringLiteral("[CIFNIF]"), d.cifNif);
        const auto filas = datos.EjecutaQuery(QStringLiteral("[Solicitudes cerradas PAC]"));
        if (!filas) return {};  // reported by EjecutaQuery
        if (!filas->isEmpty()) avisos += AvisoCodigoControl(DatosDelCodigo::Solicitante, *filas);
    }

    // Asked last, so the user confirms only data that passed every check, and not at all when
    // there is nothing to warn about. Declining returns an unsaved result with no field to focus.
    if (!avisos.isEmpty() && !Funciones::ConfirmaGuardarDatos(prompter, avisos)) return {};
    return pasa();
}

// The order matters: check, compare the name with the saved one, write, and only then renew the
// state. What follows the write merely informs and cannot undo the save.
ResultadoGuardar GuardarSolicitante(cClaseDatosADO& datos, Prompter& prompter, DatosSolicitante& d,
                                    EstadoSolicitante& estado, const Contexto& contexto)
{
    ResultadoGuardar r = CompruebaSolicitante(datos, prompter, d, estado, contexto);
    if (!r.guardado) return r;

    // Has to come before recuerdaGuardado, which overwrites the old names compared here. It is a
    // reminder only and does not hold up the save.
    if (!estado.nuevo &&
        (cambiado(estado.nombreGuardado, d.nombre) || cambiado(estado.apellido1Guardado, d.apellido1) ||
         cambiado(estado.apellido2Guardado, d.apellido2)))
        prompter.message(QStringLiteral("Se ha modificado el nombre del titular del expediente, compruebe que el NIF "
                                        "consignado se corresponde con el mismo."),
                         Icon::Information);

    // estado is passed on unchanged until the transaction ends, so after an error the user can
    // correct the data and save again from the same starting point.
    if (Error e = datos.EnTransaccion([&] { return escribe(datos, d, estado); })) return informa(prompter, e);
    recuerdaGuardado(datos, d, estado);

    r.tieneDerechos = TieneDerechos(datos, d.cifNif);
    if (EsAfectado(prompter, d.cifNif, contexto))
        prompter.message(QStringLiteral("Agricultor identificado en alguna de las situaciones especiales "
                                        "establecidas en el 'Programa de reestructuración pública ") +
                             QStringLiteral("para minimizar el riesgo de abandono  actividad agrícola como "
                                            "consecuencia de la aplicación de un coeficiente ") +
                             QStringLiteral("de admisibilidad a las superficies de pastos en el marco del Plan de "
                                            "Medidas para la mejora del SIGPAC."),
                         Icon::Information);
    return r;
}

// Writes only the five option columns. The row is read afresh first, so other edits in d that have
// not been saved stay out of it, and the window's stamp makes the update fail if someone else
// wrote the row meanwhile.
ResultadoGuardar GuardarOpcionesDerechos(cClaseDatosADO& datos, Prompter& prompter, const DatosSolicitante& d,
                                         EstadoSolicitante& estado)
{
    const OpcionesDerechos& o = d.opciones;
    if (!o.a1 && !o.a2) {
        prompter.message(QStringLiteral("Debe marcar que solicita A1 ó A2."), Icon::None);
        return {};
    }
    Error e = leeFilaGuardada(datos, estado);
    if (!e) {
        datos.Campo(kSol, QStringLiteral("FSOLDERTOD"), o.a1);
        datos.Campo(kSol, QStringLiteral("FSOLDERPAR"), o.a2);
        datos.Campo(kSol, QStringLiteral("FSOLTODUGM"), o.b1);
        datos.Campo(kSol, QStringLiteral("FSOLTODSUP"), o.b2);
        datos.Campo(kSol, QStringLiteral("FSOLPARSUP"), o.b3);
        e = datos.Actualizar(kSol, false);
    }
    if (e) return informa(prompter, e);
    // The write has changed the stamp. Keeping the old one would make this window's next save look
    // like a clash with another user.
    estado.sello = datos.Campo(kSol, QStringLiteral("Fecha_Modificacion"));
    ResultadoGuardar r = pasa();
    r.tieneDerechos = CompruebaOpcionesDerechos(datos, prompter, d.cifNif, o, e);
    if (e) return informa(prompter, e);
    return r;
}

// Returns whether the entitlements tab stays offered: true when an option is ticked or the user
// cancels, false once deletion was chosen. A failed deletion also returns false, so the caller
// must look at error as well.
bool CompruebaOpcionesDerechos(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                               const OpcionesDerechos& opciones, Error& error)
{
    if (opciones.alguna()) return true;
    // OK deletes: the safe answer is the default.
    if (prompter.ask(QStringLiteral("Si tiene derechos declarados y guarda sin activar ninguna casilla borrara los "
                                    "derechos RPU"),
                     Buttons::OkCancel, Answer::Cancel, Icon::None) != Answer::Ok)
        return true;
    error = datos.Ejecutar(QStringLiteral("DELETE FROM D00DER WHERE FDERCIFNIF=?"), false, {cifNif});
    return false;
}

namespace {
// The stamp of the stored row as it stands; null when there is none or it cannot be read.
QVariant selloGuardado(cClaseDatosADO& datos, const EstadoSolicitante& estado)
{
    // An applicant not yet stored has no row to look up, so the query is spared and the stamp is
    // null.
    if (estado.nuevo || estado.id.isNull()) return {};
    Error e;
    const RowList fila =
        datos.LeerLista(QStringLiteral("SELECT Fecha_Modificacion FROM D00SOL WHERE Id=?"), {estado.id}, e);
    return e || !fila.hasRow() ? QVariant() : fila.value(0);
}
}  // namespace

// A missing row, a failed read and a new applicant all count as not up to date. The stamps are
// compared as text, so the type in which each was read makes no difference.
bool SelloAlDia(cClaseDatosADO& datos, const EstadoSolicitante& estado)
{
    const QVariant sello = selloGuardado(datos, estado);
    return !sello.isNull() && sello.toString() == estado.sello.toString();
}

// After this the update no longer refuses a row written since the window read it, so it suits only
// changes the caller already knows about. When no stamp can be read, the old one is kept.
void TomaSello(cClaseDatosADO& datos, EstadoSolicitante& estado)
{
    const QVariant sello = selloGuardado(datos, estado);
    if (!sello.isNull()) estado.sello = sello;
}

// A failed query gives the same answer as an empty one: no entitlements.
bool TieneDerechos(cClaseDatosADO& datos, const QString& cifNif)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    const auto filas = datos.EjecutaQuery(QStringLiteral("[Tiene Der]"));
    return filas && !filas->isEmpty();
}

// Copies M00AFE from the template into the incidents database and searches it for the CIF/NIF. Any
// failure is reported and answered with false, so the applicant then counts as not affected.
bool EsAfectado(Prompter& prompter, const QString& cifNif, const Contexto& contexto)
{
    Funciones::AbreBDIncidencias(prompter, contexto.incidencias);
    cClaseDatosDAO* incidencias = Funciones::oDatosIncidencias();
    if (!incidencias) return false;  // the opener has told why
    const QString tabla = QStringLiteral("M00AFE");
    Error e = incidencias->copiaTablaDePlantilla(tabla, contexto.plantillaAfectados);
    bool afectado = false;
    if (!e) {
        const RowList filas = incidencias->LeerLista(QStringLiteral("SELECT * FROM M00AFE"), e);
        const int columna = filas.columnIndex(QStringLiteral("CifNif"));
        // The comparison is exact, so cifNif must come in the form the table uses. The loop ends
        // at the first match and does not start if the read failed.
        for (int i = 0; !e && i < filas.rowCount() && !afectado; ++i)
            afectado = filas.value(i, columna).toString() == cifNif;
    }
    // Reached after success and failure alike, so the database does not stay open. The error is
    // kept in e and reported afterwards; incidencias must not be used past this point.
    Funciones::CierraBDIncidencias();
    if (e) {
        prompter.reportError(e.at(kVentana, QStringLiteral("EsAfectado")));
        return false;
    }
    return afectado;
}

}  // namespace Solicitantes
