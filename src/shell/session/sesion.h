#pragma once

#include <QString>

#include "shell/text/presence.h"
#include "shell/db/rowlist.h"

// The logged-on user of this process, filled from his M00USU row by the log-on, and what this process holds in
// the database folder. The typed password is not kept: logging the same user on again after a compaction skips
// the check (Funciones::logOnAgain).
struct tSesion {
    QString sCodigoUsuario;  // names the presence file and the user's parameter table
    QString sTipoUsuario;    // "S": administrator
    QString sNombreUsuario;  // before the log-on, the name the log-on window proposes
    bool bModoMsDos = false;
    QString sRutaSigpac;   // General\PathSigPac when set, else the user's own
    QString sDirEnvio;     // General\PathEnvioRem when set, else the user's own
    HeldFile iFicheroRed;  // the presence file, held for the whole session
    QString sDirDatosAnteriores;
    QString sDirDatosActuales;  // empty after every log-on
    QString sDirDerechos;
    bool bNumeroInterno = false;
    bool bImpresionPredireccionada = false;
    QString sDirDeclaracionGrafica;
    QString sDirRemolacha;
    // The applicant last worked on: set by the applicant, application and incidence-sheet windows; the lists
    // open on him.
    QString sCifNifActual;

    // The exclusive-process mark while this process holds it, and the user list of the last alone-in-network
    // check. They outlive a session when an exclusive operation closes the connection.
    HeldFile rsMarcaExclusiva;
    RowList rsUsuariosRed;
};

// The process's one session record.
extern tSesion Sesion;
