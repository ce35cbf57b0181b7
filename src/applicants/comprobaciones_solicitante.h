#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "applicants/solicitante.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/funciones_formularios.h"

class cClaseDatosADO;
class Prompter;

// The checks of the applicant data tab as each field is left (its Validate event): each answers whether the focus
// may leave the field and shows its own message. The save repeats most of them in its own order.
namespace Solicitantes {

// Names and Tags of the tab's fields that the checks name: the Tag's label (up to its first "|", without the final
// ":") is what the required-field message says; a code field's Tag also gives its look-up.
namespace Campo {
inline const QString CifNif = QStringLiteral("txtSolCifNif");
inline const QString Sexo = QStringLiteral("cboSolTipSex");
inline const QString Apellido1 = QStringLiteral("txtSolApell1");
inline const QString Nombre = QStringLiteral("txtSolNombre");
inline const QString NifRepresentante = QStringLiteral("txtSolNifCon");
inline const QString Apellido1Representante = QStringLiteral("txtSolAp1Con");
inline const QString NombreRepresentante = QStringLiteral("txtSolNomCon");
inline const QString SexoRepresentante = QStringLiteral("cboSolTipSexRL");
inline const QString Direccion = QStringLiteral("txtSolDirecc");
inline const QString Provincia = QStringLiteral("txtSolCodPrv");
inline const QString Municipio = QStringLiteral("txtSolCodMun");
inline const QString CodigoPostal = QStringLiteral("txtSolCodPos");
inline const QString Telefono = QStringLiteral("txtSolTelefo");
inline const QString Banco = QStringLiteral("txtBSOCodBan");
inline const QString Sucursal = QStringLiteral("txtBSOCodSuc");
inline const QString DigitoControl = QStringLiteral("txtBSODigCon");
inline const QString Cuenta = QStringLiteral("txtBSOCuenta");
inline const QString Entidad = QStringLiteral("txtSolCodEnt");
inline const QString NumeroInterno = QStringLiteral("txtSolNumInt");
inline const QString NumeroSocios = QStringLiteral("txtSolNumSoc");
inline const QString TipoSociedad = QStringLiteral("cboSolTipSoc");
inline const QString NifConyuge = QStringLiteral("txtSolNifCo2");
inline const QString Apellido1Conyuge = QStringLiteral("txtSolAp1Co2");
inline const QString NombreConyuge = QStringLiteral("txtSolNomCo2");
inline const QString Regimen = QStringLiteral("cboSolRegMat");
inline const QString FechaNacimiento = QStringLiteral("txtSolFecNac");
}  // namespace Campo

namespace Tag {
inline const QString CifNif = QStringLiteral("CIF/NIF:");
inline const QString Apellido1 = QStringLiteral("Primer apellido:");
inline const QString RazonSocial = QStringLiteral("Razón Social:");
inline const QString Apellido2 = QStringLiteral("Segundo apellido:");
inline const QString Nombre = QStringLiteral("Nombre:");
inline const QString Direccion = QStringLiteral("Dirección:");
inline const QString Provincia = QStringLiteral("Provincia:|m00Prv|fPrvCodPrv|lblPrvNombre");
inline const QString Municipio = QStringLiteral("Municipio:|m00Mun|fMunCodPrv,fMunCodMun|lblMunNombre");
inline const QString CodigoPostal = QStringLiteral("Código Postal:");
inline const QString Telefono = QStringLiteral("Teléfono:");
inline const QString Banco = QStringLiteral("Banco:|m00Ban|fBanCodigo|lblBanNombre");
inline const QString Sucursal = QStringLiteral("Sucursal:");
inline const QString DigitoControl = QStringLiteral("DC:");
inline const QString Cuenta = QStringLiteral("Nº cuenta:");
inline const QString Entidad = QString();  // the field has no label
inline const QString NumeroInterno = QStringLiteral(" ");
inline const QString NifConyuge = QStringLiteral("NIF:");
inline const QString Regimen = QStringLiteral("Tipo:");
inline const QString TipoSociedad = QStringLiteral("Tipo de Sociedad:");
inline const QString NumeroSocios = QStringLiteral("Nº de socios:");
}  // namespace Tag

// The condition on D00SOL that finds the applicant of a CIF/NIF given in capitals, whatever the case it was stored in.
inline const QString kMismoCifNif = QStringLiteral("upper(FSOLCIFNIF)=?");

// The required-field checks and the code look-up of the shell, as the tab's checks call them.
using Funciones::CompruebaCodigoValor;
using Funciones::Relleno;
using Funciones::Rellenocbo;

// The look-up of a code field of the tab (province, municipality, bank): the code is padded with zeros to the
// field's length, then must exist ("Código inexistente" otherwise); an empty code passes. The description found
// (or the empty text) goes to descripcion. A failed read is reported and fails the check.
bool CompruebaCodigo(cClaseDatosADO& datos, Prompter& prompter, const QString& campo, DatosSolicitante& d,
                     QString* descripcion = nullptr);

// Leaving the CIF/NIF (steps of txtSolCifNif_Validate). recuperar is offered the personal data recovery for a new
// applicant and answers whether it took anything. False keeps the focus in the field.
bool ValidaCifNif(cClaseDatosADO& datos, Prompter& prompter, DatosSolicitante& d, EstadoSolicitante& estado,
                  const std::function<bool()>& recuperar = {});
// Leaving the representative's CIF/NIF.
bool ValidaNifRepresentante(Prompter& prompter, DatosSolicitante& d, EstadoSolicitante& estado);
// Leaving the spouse's NIF: the message only; the save enforces it.
void ValidaNifConyuge(Prompter& prompter, const DatosSolicitante& d);
// Leaving the province or the municipality: its look-up, then the municipality's postal code in an empty postal
// code.
bool ValidaProvincia(cClaseDatosADO& datos, Prompter& prompter, DatosSolicitante& d, QString* descripcion = nullptr);
bool ValidaMunicipio(cClaseDatosADO& datos, Prompter& prompter, DatosSolicitante& d, QString* descripcion = nullptr);
// Leaving the postal code: its first two digits are the province's (the text of check error 11 otherwise).
bool ValidaCodigoPostal(cClaseDatosADO& datos, Prompter& prompter, const DatosSolicitante& d);
// Leaving the telephone: empty or nine characters.
bool ValidaTelefono(Prompter& prompter, const DatosSolicitante& d);
// Leaving the account: the account check, whose errors the user may accept.
bool ValidaCuenta(Prompter& prompter, const DatosSolicitante& d);
// Leaving the entity code: the capture post's code of the caption followed by the office typed.
bool ValidaEntidad(cClaseDatosADO& datos, Prompter& prompter, const DatosSolicitante& d);
// Leaving the internal number: not held by another applicant.
bool ValidaNumeroInterno(cClaseDatosADO& datos, Prompter& prompter, const DatosSolicitante& d,
                         const EstadoSolicitante& estado);
// Leaving the birth date: empty, or a valid date not after today.
bool ValidaFechaNacimiento(Prompter& prompter, const QString& fecha, const QDate& hoy = QDate::currentDate());

// The first applicant that "[Numero interno]" finds holding an internal number, and the message that names him:
// "El solicitante " + his CIF/NIF + " " + his name + CR LF + "ya tiene ese número interno".
struct TitularNumeroInterno {
    bool hallado = false;
    QString cifNif;
    QString mensaje;
};
// False when the query failed (EjecutaQuery has reported it).
bool BuscaNumeroInterno(cClaseDatosADO& datos, const QString& numero, TitularNumeroInterno& titular);

}  // namespace Solicitantes
