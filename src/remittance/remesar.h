#pragma once

#include <QByteArray>
#include <QString>

class Prompter;
class ProgressSink;
class cClaseDatosADO;

// The block writer of the application remittance file, shared by the remittance run and the final print run.
namespace Remesar {

// The caller's progress bar as the block writer moves it: its caption shows what is written and its value advances
// as the block grows, never past its maximum.
struct BarraProgreso {
    ProgressSink& barra;
    int valor = 0;
    int maximo = 0;

    void avanza(int pasos);
    void texto(const QString& t);
    // The bar at its maximum: the run is done.
    void completa();
};

// The most that one block of an ordinary application or of a modification advances the progress bar: the advances
// of the steps and writers that such a block goes through, added up.
int AvanceBloque(bool modificacion);

// Appends the application's block ("*" + CIF/NIF and its records, as the step table says) to the existing file at
// ruta. With modificacion the block ends after the sketch records (and the allegations when the general allegation
// form has pages). True when the whole block was written; on a failure the error is reported and what was
// appended stays for the caller to remove. Leaves the application's D00IMP, D00SOL, D00DE2, D00DEC and D00DE1
// rows in the data object's buffers, where the checking-list writer reads them.
bool Exportar(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, const QString& ruta,
              BarraProgreso& progreso, bool modificacion);
// The same, leaving in bloque the bytes appended to the file, so that the block can be coded and checked without
// reading it back.
bool ExportarConCopia(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                      const QString& ruta, BarraProgreso& progreso, bool modificacion, QByteArray& bloque);

}  // namespace Remesar
