/*
 * Defines the one session record that the header declares extern.
 */
#include "shell/sesion.h"

tSesion Sesion;
