#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "shell/text/error.h"

class Prompter;
class ProgressSink;
class cClaseDatosADO;

namespace Remesar {
struct BarraProgreso;
struct IncidenciaRemesa;
}  // namespace Remesar

// The closing of an application by its final print: its block, control code and check in a temporary file, then
// its parcel history and closing stamps in one transaction; a closed one printed again takes the code its block
// gives.
namespace Impresion {

inline const QString kVentanaImprimir = QStringLiteral("frmImprimirPac");

// Keeps the application's parcels and enclosure lines as its initial situation: the history rebuilt (delete, then
// copy) and every parcel made its own initial parcel, unmodified. Nothing for a modification. Runs inside the
// caller's transaction; its progress captions go to progreso.
[[nodiscard]] Error GuardaHistorico(cClaseDatosADO& datos, ProgressSink& progreso, const QString& cifNif, int solicitud,
                                    const QString& nombre, bool modificacion);

// The temporary block file's name: "REM" + entity code + "9999" + the declaration's province + ".TXT".
QString NombreFicheroImpresion(const QString& entidad, const QString& provincia);

// The writer, the code and the check of the closing; the program's own unless a test plants a failure.
struct PasosCierre {
    std::function<bool(cClaseDatosADO&, Prompter&, const QString& cifNif, int solicitud, const QString& ruta,
                       Remesar::BarraProgreso&, bool modificacion)>
        exportar;
    std::function<long(const QString& cifNif, const QString& carpeta, const QString& nombre)> calculaDC;
    std::function<bool(cClaseDatosADO&, Prompter&, const QString& cifNif, int solicitud, const QString& ruta,
                       QList<Remesar::IncidenciaRemesa>&, const QString& carpeta, const QString& nombre)>
        verifica;
    static PasosCierre programa();
};

enum class ResultadoCierre {
    // state 2 with its code (a closed one: its state, with the code its block gives, or the code it keeps when its
    // block cannot be made or checked): the forms print it
    Cerrada,
    Reabierta,  // no longer ready for printing when read again: the warning shown, nothing stored
    Rehusada,   // incomplete, incoherent, or its history could not be kept: the message shown, nothing stored
    Fallida,    // an unexpected error, reported; nothing stored
};

// Closes the application (its state read again under the applicant's lock must be 1): its block into the temporary
// file of carpetaDatos' print folder, its code, the check; then, in one transaction that reads the state again and
// goes on only while it is 1, the history, the print date (the data object's today) and the closing fields. The
// messages come after the transaction. The file is removed whatever happens, except after a failed writer (kept
// until the next final print replaces it). barra is the application's share of the run's progress. dc holds the
// code when closed.
ResultadoCierre CierraSolicitudDefinitiva(cClaseDatosADO& datos, Prompter& prompter, Remesar::BarraProgreso& barra,
                                          const QString& cifNif, int solicitud, const QString& nombre,
                                          bool modificacion, const QString& carpetaDatos, long& dc,
                                          const PasosCierre& pasos = PasosCierre::programa());

// A closed application (state 2 to 4) printed again in final mode: its block, code and check as the closing makes
// them; then, in one transaction that reads the state again and goes on only while it is closed, nothing when the
// code is the one it keeps, and otherwise that code with the print date and the printed version and code, its state
// and history kept: its forms carry the code its data give, which the remittance sends; a remitted one's clerk is
// then told (AvisoRemesadaConOtroCodigo) that it must be remitted again. When its block cannot be written or checked
// (or its code computed), it prints with the code it keeps and nothing is stored. Cerrada when the forms may print;
// dc holds their code.
ResultadoCierre ReimprimeDefinitiva(cClaseDatosADO& datos, Prompter& prompter, Remesar::BarraProgreso& barra,
                                    const QString& cifNif, int solicitud, const QString& nombre, bool modificacion,
                                    const QString& carpetaDatos, long& dc,
                                    const PasosCierre& pasos = PasosCierre::programa());

// The closing's stamps, in the caller's transaction: the print date (the data object's today) on D00DE1, and on
// D00DE2 the code, state 2, the version date and number, the printed version and code.
[[nodiscard]] Error SellaCierre(cClaseDatosADO& datos, const QString& cifNif, int solicitud, long codigo);

// "La solicitud N de NOMBRE (CIF) ya no está LISTA PARA IMPRIMIR y no se imprimirá"
QString MensajeReabierta(int solicitud, const QString& nombre, const QString& cifNif);

}  // namespace Impresion
