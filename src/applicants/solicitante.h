#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "shell/text/error.h"

class BloqueoSolicitante;
class cClaseDatosADO;
class Prompter;

// The applicant as the data tab of the applicant window shows it: the D00SOL row and its D00BSO bank row, held
// as the fields hold them (texts as typed, list indexes, check boxes). The window shows and edits one of these;
// the rules that load, check and save it live here, beside it.
namespace Solicitantes {

inline const QString kVentana = QStringLiteral("frmSolicitantes");

// Fixed lists of the tab; the stored value is the item's index.
const QStringList& TiposSociedad();           // "<< Ninguna >>", "SOCIEDAD MERCANTIL", ...
const QStringList& RegimenesMatrimoniales();  // "---", "1: Régimen de sociedad de gananciales", ...
const QStringList& Sexos();                   // " ", "VARON", "MUJER"

// Company types whose exclusive agrarian object may be marked: "SOCIEDAD MERCANTIL" and "SOCIEDAD LABORAL".
bool AdmiteAgrarioExclusivo(int tipoSociedad);

// The entitlement options of tab "Der": A1, A2 (how many entitlements are asked for) and B1, B2, B3 (how the
// special ones are justified).
struct OpcionesDerechos {
    bool a1 = false, a2 = false, b1 = false, b2 = false, b3 = false;

    bool alguna() const { return a1 || a2 || b1 || b2 || b3; }
    bool operator==(const OpcionesDerechos&) const = default;
};

struct DatosSolicitante {
    // " Datos Personales "
    QString cifNif;
    int sexo = 0;
    QString apellido1;  // the company name for a CIF
    QString apellido2;
    QString nombre;
    // " Datos representante legal "
    QString nifRepresentante;
    QString apellido1Representante;
    QString apellido2Representante;
    QString nombreRepresentante;
    int sexoRepresentante = 0;
    // " Domicilio de notificación "
    QString direccion;
    QString provincia;
    QString municipio;
    QString codigoPostal;
    QString telefono;
    bool errorDireccion = false;  // shown as a notice, never edited
    // " Datos Bancarios "
    QString banco;
    QString sucursal;
    QString digitoControl;
    QString cuenta;
    // " Otros "
    QString numeroExpediente;
    QString entidadFija;  // the caption of lblSolCodEnt
    QString entidad;      // txtSolCodEnt: the office part a collaborating entity types
    QString email;
    QString numeroInterno;
    QString movil;
    // " Otros datos"
    int numeroSocios = 0;
    bool atp = false;
    bool agrarioExclusivo = false;
    int tipoSociedad = 0;
    // " Datos Conyuge" and " Régimen Matrimonial "
    QString nifConyuge;
    QString apellido1Conyuge;
    QString apellido2Conyuge;
    QString nombreConyuge;
    int regimen = 0;
    // " Datos IC y Agroambientales ": dd/mm/yyyy as typed, empty for none
    QString fechaNacimiento;
    // Tab "Der"
    OpcionesDerechos opciones;
    // Tab "Derechos RPU"
    double ugmReferencia = 0;
    double ugmActuales = 0;

    bool operator==(const DatosSolicitante&) const = default;
};

// What the window knows of the applicant it shows beyond the fields: whether it is stored, and the stored values
// the save compares with (as last loaded or saved).
struct EstadoSolicitante {
    bool nuevo = true;
    bool esCif = false;             // bEsCIF
    bool representanteCif = false;  // bRepresentanteCIF
    QString cifNifGuardado;
    QVariant nombreGuardado, apellido1Guardado, apellido2Guardado, numeroInternoGuardado;
    QVariant id;     // of the stored D00SOL row
    QVariant sello;  // its Fecha_Modificacion when read: the save refuses a row changed since
};

// The capture post and session values the tab depends on.
struct Contexto {
    QString codigoEntidad;             // sCodigoEntidad
    bool entidadColaboradora = false;  // bEntidadColaboradora
    bool numeroInterno = false;        // bNumeroInterno of the session
    QString incidencias;               // path of the incidences database ("Incidencias.mdb" of the database folder)
    QString plantillaAfectados;        // template file holding M00AFE for an incidences database that lacks it
};

// The values of this process: the capture post read at start-up, the logged-on user's session and the database
// in use.
Contexto ContextoActual();

// The entity code as the tab splits it: a collaborating entity shows its first five characters as a caption and
// types the rest; anyone else shows the whole code and types nothing.
void RepartirEntidad(const QString& codigo, bool entidadColaboradora, DatosSolicitante& d);

// Clears the tab for a new applicant (LimpiaDatosSolicitante); the entity code is the capture post's own.
DatosSolicitante LimpiaDatosSolicitante(const Contexto& contexto, EstadoSolicitante& estado);

// Fills the record from the applicant's D00SOL row held in the data object's buffer (as the lock leaves it) and
// from its D00BSO row. The state takes the stored values the save compares with.
[[nodiscard]] Error LeerSolicitante(cClaseDatosADO& datos, const Contexto& contexto, DatosSolicitante& d,
                                    EstadoSolicitante& estado);

// CargaDatosSolicitantes(False): locks the applicant (its messages shown) and loads it. The lock is handed to
// `bloqueo` as soon as it is taken, a failed load included: the caller gives it back when the applicant is left.
// False when the lock was refused or an error occurred (reported under "CargaDatosSolicitantes").
bool CargaDatosSolicitantes(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, const Contexto& contexto,
                            DatosSolicitante& d, EstadoSolicitante& estado, BloqueoSolicitante& bloqueo);

// How the name fields present themselves for a person or a company.
struct AjusteNombre {
    QString etiqueta;          // "Primer apellido:" or "Razón Social:"
    int longitud = 0;          // of the first surname or company name
    bool restoVisible = true;  // second surname and name
    bool restoHabilitado = true;
    bool primeroHabilitado = true;
};

// AjustaDatosPersonales: for a CIF the second surname and name are emptied (and hidden), the first takes 70
// characters; for a NIF 30.
AjusteNombre AjustaDatosPersonales(DatosSolicitante& d, bool esCif);
// AjustaDatosRepresentante: no representative disables the names; a CIF empties the second surname and name and
// takes 40 characters, a NIF 25.
AjusteNombre AjustaDatosRepresentante(DatosSolicitante& d, bool representanteCif);

// The company-or-person rule of the CIF/NIF check: a company has no spouse or regime, a person no "Obj. Exclusivo
// Agrario".
void AjustaEmpresaPersona(DatosSolicitante& d, bool esCif);

}  // namespace Solicitantes
