#pragma once

#include <QString>

// The logged-on user of this process, filled from his M00USU row by the log-on.
struct tSesion {
    QString sCodigoUsuario;  // names the presence file and the user's parameter table
    QString sTipoUsuario;    // "S": administrator
    QString sNombreUsuario;  // before the log-on, the name the log-on window proposes
    bool bModoMsDos = false;
    QString sRutaSigpac;  // General\PathSigPac when set, else the user's own
    QString sDirEnvio;    // General\PathEnvioRem when set, else the user's own
    QString sDirDatosAnteriores;
    QString sDirDatosActuales;  // empty after every log-on
    QString sDirDerechos;
    bool bNumeroInterno = false;
    bool bImpresionPredireccionada = false;
    QString sDirDeclaracionGrafica;
    QString sDirRemolacha;
};

// The process's one session record.
extern tSesion Sesion;
