#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class PrinterChoice;
class ProgressSink;
class Prompter;
class cClaseDatosADO;

// The certificates of presentation of remitted applications and incidence sheets: the list of what may be
// certified, and the run that prints one certificate per chosen row.
namespace Impresion {

enum class CertificadoDe { Solicitudes, Fichas };

// The list's named query.
QString ConsultaCertificados(CertificadoDe tipo);
// The window's name, which errors of the run carry.
QString NombreVentanaCertificados(CertificadoDe tipo);

// The list's columns, in the query's order.
enum ColumnaCertificado {
    kCerCifNif,
    kCerSolicitante,
    kCerNumero,
    kCerDC,
    kCerExpediente,
    kCerEstado,
    kCerFecha,
    kCerColumnas
};

// "Se han seleccionado 2 solicitudes para imprimir certificados de presentación.", "Se ha seleccionado 1 solicitud
// para imprimir certificados de presentación."
QString PreguntaCertificados(int seleccionadas);
inline const QString kSinPuestoCaptura =
    QStringLiteral("No se encuentra el puesto de captura (M00ENT): no se puede imprimir el certificado");

// A stored date ("yyyy-mm-dd", with or without its time) as the certificate prints it, dd/mm/yyyy.
QString FechaPresentacion(const QVariant& fecha);
// A control code with its five digits; empty for none.
QString DigitoControl(const QVariant& dc);

// Print: with at least one row selected; Notes: with exactly one.
struct HerramientasCertificado {
    bool imprimir = false;
    bool notas = false;
};
HerramientasCertificado EstadoHerramientas(int seleccionadas);

// A list row to certify.
struct FilaCertificado {
    QString cifNif;
    QString solicitante;  // as the list names him
    QVariant numero;      // application or sheet number
    QVariant dc;
    QVariant expediente;
    QVariant fecha;  // presentation or registration date as stored
};

struct ServiciosCertificado {
    cClaseDatosADO& datos;
    Prompter& prompter;
    ProgressSink& progreso;
    PrinterChoice& impresora;
};

struct ResultadoCertificados {
    bool confirmada = false;  // the user confirmed and chose a printer
    int impresos = 0;
};

// The run: the question, the capture post, the printer chosen once, then for each row in order its applicant locked
// (asking while another user holds him; Cancel prints without the lock), its certificate printed without a dialog
// (a failing printer asked about, Cancel ending the run) and the lock released. Nothing is written but the lock.
ResultadoCertificados ImprimirCertificados(const ServiciosCertificado& s, CertificadoDe tipo,
                                           const QList<FilaCertificado>& filas);

}  // namespace Impresion
