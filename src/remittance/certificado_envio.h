#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "shell/text/error.h"

class Prompter;
class ReportSink;
class cClaseDatosADO;

// The certificates of sending of the telematic remittances, of applications and of incidence sheets.
namespace Remesar {

enum class CertificadoDe { Solicitudes, Fichas };

// The window's query of the remittances that can be certified, and of a remittance's certified rows.
QString ConsultaRemesasCertificables(CertificadoDe tipo);
QString ConsultaFilasCertificadas(CertificadoDe tipo);

// The grid's columns: remittance number, issuing entity and date of sending.
enum ColumnaCertificable { kCertNumero, kCertEntidad, kCertFecha };

inline const QString kSinFechasNiExpedientes = QStringLiteral("Remesa sin fechas ni números de expediente asignados");

// Prints the certificate of the remittance through the preview: its certified rows, lowest file number first, and
// the heading from the first of them; "Remesa sin fechas ni números de expediente asignados" when it has none. False
// when nothing was printed.
bool ImprimirCertificado(cClaseDatosADO& datos, Prompter& prompter, ReportSink& sink, CertificadoDe tipo, int remesa,
                         const QString& codEntidad, const QDate& hoy = {});

// The remittances that carried an application (or a sheet) of the applicant; the search moves to the first of them
// the grid lists.
QList<int> RemesasDelSolicitante(cClaseDatosADO& datos, CertificadoDe tipo, const QString& cifNif, Error& error);

}  // namespace Remesar
