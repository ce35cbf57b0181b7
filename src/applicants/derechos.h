#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "applicants/solicitante.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The applicant's payment entitlements (D00DER) and entitlement options: the identifier check, the lists of the
// frame, the deletes, the grid row and the option rules (the save is GuardarDerecho, the renumbering
// RenumerarDerechos).
namespace Solicitantes {

// One payment entitlement as the frame of tab 6 holds it.
struct Derecho {
    QString identificador;  // "DPU" + twelve digits
    int tipo = 0;           // 1 RETIRADA, 2 NORMAL, 3 ESPECIAL; 0 none
    int origen = 0;         // 1 initial allocation, 2 reserve; 0 none
    double importe = 0;
    int participacion = 0;  // percent
    QString comunidad;
    bool justificaSuperficie = false;
};

// Items of the type and origin lists after the prompt; the index is the stored type and origin.
const QStringList& TiposDerecho();     // "R=RETIRADA", "N=NORMAL", "E=ESPECIAL"
const QStringList& OrigenesDerecho();  // "A=Asignación Inicial", "R=Reserva"

// The identifier check on leaving the box: fifteen characters, "DPU" in any letter case and twelve digits. Shows
// the message (error icon) and answers false otherwise.
bool CompruebaIdDerecho(const QString& id, Prompter& prompter);

// The entitlement's number: the identifier from its fourth character on, read as a number as far as it goes.
qint64 NumeroDerecho(const QString& id);

// Deletes the applicant's entitlements with these identifiers; one transaction.
[[nodiscard]] Error BorrarDerechos(cClaseDatosADO& datos, const QString& cifNif, const QStringList& ids);

// The grid row of a saved entitlement as the refresh fills it (the save reloads the grid at once). The grid holds
// the participation as the percentage it shows.
QVariantList FilaDerecho(const Derecho& d, qint64 orden, const QString& nombreComunidad);

// The options of tab "Der".
enum class Opcion { A1, A2, B1, B2, B3 };
// A click on an option: checking A1 unchecks A2 and the reverse; checking one B unchecks the other two.
void MarcaOpcion(OpcionesDerechos& o, Opcion opcion, bool marcada);

// Half of the reference-period livestock units.
double UGMMinima(double referencia);

// The applicant's livestock units that the entitlements tab shows: professional (FSOLUGMPRF) and current
// (fSolUGMAct). Nothing when the applicant has no row or the read failed (the error is set).
struct UGMSolicitante {
    double profesional = 0;
    double actual = 0;
};
std::optional<UGMSolicitante> LeeUGM(cClaseDatosADO& datos, const QString& cifNif, Error& error);
// Stores the current livestock units with the applicant; nothing is written when he has no row.
Error GuardaUGMActual(cClaseDatosADO& datos, const QString& cifNif, double actual);

}  // namespace Solicitantes
