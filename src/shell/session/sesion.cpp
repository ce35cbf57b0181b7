/*
 * Defines the single session record that sesion.h declares for the process.
 */
#include "shell/session/sesion.h"

tSesion Sesion;
