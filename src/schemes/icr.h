#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "schemes/fila_complementaria.h"
#include "schemes/guardar_complementaria.h"

// frmICR: the application's natural-handicap allowance form (D00ICR, one row per application), which marks the
// application as carrying it (D00DE1.FDE1CONIC).
namespace Complementarias {

inline const QString kTablaICR = QStringLiteral("D00ICR");

// The fields the window edits, in the table's order.
const QStringList& CamposICR();
// The two quota fields, stored rounded half up to two decimals.
inline const QString kCuotaCooperativa = QStringLiteral("FICRCUOCOO");
inline const QString kCuotaSAT = QStringLiteral("FICRCUOSAT");

// Labels of the required fields (their Tags): the required-field warning names them.
inline const QString kTagRazon = QStringLiteral("Razón social:");
inline const QString kTagCif = QStringLiteral("CIF:");
inline const QString kTagCuota = QStringLiteral("Cuota:");
inline const QString kTagDireccion = QStringLiteral("Dirección:");
inline const QString kTagProvincia = QStringLiteral("Provincia:|m00Prv|fPrvCodPrv|lblPrvNombre");
inline const QString kTagMunicipio = QStringLiteral("Municipio:|m00Mun|fMunCodPrv,fMunCodMun|lblMunNombre");

inline const QString kSinTipoExplotacion = QStringLiteral("Debe indicar al menos un tipo de explotación");
inline const QString kMismoCifCooperativas = QStringLiteral("El CIF de cooperativa y S.A.T. no puede ser el mismo");
// A quota the remittance file cannot carry, naming the field: "El campo Cuota debe ser menor que " + the limit.
QString MensajeCuotaMaxima(double tope);
// A quota below 0, naming the field.
QString MensajeCuotaNegativa();

// The application's row (existe false when it has none yet).
[[nodiscard]] Error LeeICR(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila);

// The residence address a new form proposes: the applicant's own.
struct Domicilio {
    QString direccion;
    QString provincia;
    QString municipio;
};
[[nodiscard]] Error LeeDomicilioSolicitante(cClaseDatosADO& datos, const QString& cifNif, Domicilio& d);

// The save's checks on the values, in order, each refusing with its message: a kind of farm; a tenure for an
// individual farm (4007); the other tenure's description (4008); the work cooperative's name, CIF and quota; the land
// cooperative's name, CIF (4009) and quota; each quota not below 0 and, rounded as it is stored, below what the
// remittance file's field holds; two different cooperative CIFs; the municipality and the address. On a refusal
// campo names the field to take the focus; a failed read of the catalogue is left in error.
bool CompruebaICR(cClaseDatosADO& datos, Prompter& prompter, const FilaSolicitud& fila, QString& campo, Error& error);

// The save through the frame, after comprueba: the row (inserted the first time), the stamp (the application always
// reopens) and FDE1CONIC set, in one transaction. The quotas are rounded; fila carries the row as written once it
// went through.
Guardado GuardaICR(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, FilaSolicitud& fila,
                   const std::function<bool()>& comprueba);
// The delete, after confirma (the window's questions): refused on a closed application, the row deleted,
// FDE1CONIC cleared and the application stamped as the save does, in one transaction.
Guardado BorraICR(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, FilaSolicitud& fila,
                  const std::function<bool()>& confirma);

}  // namespace Complementarias
