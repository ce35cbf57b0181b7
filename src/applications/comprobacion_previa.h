#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "shell/text/error.h"
#include "shell/text/interaction.h"

class Prompter;
class ProgressSink;
class cClaseDatosADO;
class cClaseDatosDAO;

namespace Solicitudes {

// One message of the checks an open application passes before its print preparation.
struct HallazgoPrevio {
    enum class Icono { Error, Aviso, Informacion };
    QString texto;
    Icono icono = Icono::Error;
    bool bloquea = false;  // the gateway leaves after showing it
};

// What the checks give the gateway: the messages in the order they are shown, whether the window may open, and
// the print preparation's error flags by name in their order (every one False for a modification).
struct ResultadoPrevio {
    std::vector<HallazgoPrevio> hallazgos;
    size_t mostrados = 0;  // the first findings, already told the user by the checks as they found them
    bool seguir = false;   // false: a blocking finding, or a validation run did not complete (no message of its own)
    std::vector<std::pair<QString, bool>> banderas;
    Error error;  // an unexpected error: the gateway's error path
};

// The application's key and what the gateway knows of it when it runs the checks.
struct EntradaPrevia {
    QString cifNif;
    int solicitud = 0;
    bool letModifi = false;            // the application window's flag: the application is a modification
    cClaseDatosDAO* sigpac = nullptr;  // absent when the user goes on without SIGPAC data
};

// The message box icon of a finding.
Icon IconoHallazgo(HallazgoPrevio::Icono icono);

// What tells the clerk that a finding of that code keeps the application from being prepared for printing: the checks
// say it with the findings' own texts, and the preparation window beside its save, which stays disabled.
QString TextoNoSePodraPreparar(int codigo);
// Those of the preparation's error flags given ("LetError31" ...) that are set, each as TextoNoSePodraPreparar, in
// the flags' order.
QStringList NoSePodraPreparar(const QMap<QString, bool>& banderas);

// Runs the checks in their order (the header clean-ups, the validation runs, the application data, the error
// flags, the reduction notice), telling each finding as it is found. Writes only what the checks themselves write.
ResultadoPrevio ComprobacionesPrevias(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& progreso,
                                      const EntradaPrevia& entrada);

}  // namespace Solicitudes
