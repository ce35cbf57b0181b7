#pragma once

#include <QString>
#include <QStringList>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// frmAnexos: the two annexes that belong to the applicant rather than to an application, one row each at most: the
// bank certificate (D00CBN), in which the applicant's branch certifies that the recorded account is held there, and
// the commitment to put the raw materials of the declared area to non-food uses (D00CNL). They are not content of
// an application: no closed test and no stamp.
namespace Complementarias {

// The texts the certificate tab and the printed certificate share.
inline const QString kCertificaCodificacion =
    QStringLiteral("de la Entidad enunciada, certifica que la codificación bancaria que se reseña a continuación:");
// What the certificate is issued for, and what the commitment binds the applicant to.
inline const QString kFinalidadCertificado = QStringLiteral(
    "Y para que así conste, se expide el presente certificado a efectos de las ayudas por superficie, del régimen de "
    "pago único, de las primas ganaderas, de las ayudas a zonas de montaña y de los demás regímenes de ayuda de la "
    "solicitud.");
inline const QString kTextoCompromiso = QStringLiteral(
    "El solicitante se compromete a destinar las materias primas obtenidas en la superficie declarada a los fines no "
    "alimentarios del reglamento citado en el título.");

// Whether the applicant has a bank account row (D00BSO).
bool TieneCuentaBancaria(cClaseDatosADO& datos, const QString& cifNif, Error& error);

struct CertificadoBancario {
    QString sucursal;     // FCBNNOMSUC
    QString provincia;    // FCBNCODPRV
    QString municipio;    // FCBNCODMUN
    QString responsable;  // FCBNRESPON
    QString cargo;        // FCBNCARGO
};
// The applicant's account as the certificate shows it.
struct CuentaCertificado {
    QString entidad;  // the bank's name
    QString cuenta;   // bank, branch, check digits and account separated by three blanks
};
// The account (empty when the applicant has none) and the stored certificate; true when there is one.
bool LeeCertificado(cClaseDatosADO& datos, const QString& cifNif, CertificadoBancario& c, CuentaCertificado& cuenta,
                    Error& error);

struct CompromisoNoAlimentario {
    QString especie;        // FCNLESPECIE
    double superficie = 0;  // FCNLSUPERF
    QString ciclo;          // FCNLCICLO
    QString frecuencia;     // FCNLFRECU
    QString observaciones;  // FCNLOBSERV, optional
};
// True when the applicant has a stored commitment.
bool LeeCompromiso(cClaseDatosADO& datos, const QString& cifNif, CompromisoNoAlimentario& c, Error& error);

// The required fields, in the order they are checked, by the labels the messages name them with.
inline const QStringList kObligatoriosCertificado{QStringLiteral("Sucursal:"), QStringLiteral("Provincia:"),
                                                  QStringLiteral("Municipio:"), QStringLiteral("Nombre responsable:"),
                                                  QStringLiteral("Cargo:")};
inline const QStringList kObligatoriosCompromiso{QStringLiteral("Especie:"), QStringLiteral("Superficie:"),
                                                 QStringLiteral("Duración del ciclo:"),
                                                 QStringLiteral("Frecuencia de cosecha que se prevé:")};

// How a save of an annex ended: written, or refused at the required field of that position (its message shown),
// or failed (nothing written).
struct GuardadoAnexo {
    bool guardado = false;
    int campoVacio = -1;
    Error error;
};
// Writes the applicant's row in one transaction: the stored one is updated, else one is inserted (never a second
// row for the applicant).
GuardadoAnexo GuardaCertificado(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                const CertificadoBancario& c);
// The same for the commitment; the name is the applicant's as the window was given it. An area of 0 is refused as an
// empty field.
GuardadoAnexo GuardaCompromiso(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, const QString& nombre,
                               const CompromisoNoAlimentario& c);

enum class Anexo { Certificado, Compromiso };
// After the question: the applicant's row of the annex is deleted, or "El registro ha sido borrado por otro usuario"
// when it was gone. True when the annex is no longer stored (deleted now or before); false when the question was
// answered No or the delete failed (error set).
bool BorraAnexo(cClaseDatosADO& datos, Prompter& prompter, Anexo anexo, const QString& cifNif, Error& error);

}  // namespace Complementarias
