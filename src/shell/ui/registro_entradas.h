#pragma once

// Registers the entry points of every subsystem (EntryPoints), once at start-up before any window opens.
void RegistraEntradasPrograma();
