#pragma once

#include <QString>

class PrinterChoice;
class Prompter;
class ReportSink;
class cClaseDatosADO;

// The final print of an incidence sheet closes it first: its block is written into a temporary file, its control
// code computed and the block checked; only then is the sheet stamped as printed.
namespace Incidencias {

// The folder of the final print's temporary block files under the user's data folder.
QString CarpetaImpresionFicha(const QString& carpetaDatos);
// The temporary file's name: "FIC" + entity code + "9999" + the sheet's province + ".TXT".
QString NombreFicheroImpresionFicha(const QString& entidad, const QString& provincia);

enum class ResultadoCierreFicha {
    Cerrada,   // stamped; dc holds the code the forms print
    Rehusada,  // the writer or the check refused it: the user was told, nothing stored
    Fallida,   // an unexpected error, reported; nothing stored
};

// Writes the sheet's block into the temporary file in carpetaDatos' print folder (the applicant's D00SOL row is
// read again, as the writer takes the entity code from it), computes the code and checks the block without
// comparing it. When the check passes the sheet's row gets, in one update, today's print date, the code and, unless
// it was remitted (state 3 or 4), state 2 and the program's version and version date: its forms carry the code its
// data give, which the remittance sends. A remitted sheet that takes another code than it was sent with tells the
// clerk (AvisoRemesadaConOtroCodigo) that it must be remitted again. The temporary file is removed whatever
// happens. nombre is the applicant's name as the messages show it.
ResultadoCierreFicha CierraFicha(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int numero,
                                 const QString& nombre, const QString& carpetaDatos, QString& dc);

// The print run of one sheet. A draft shows both forms in the preview, without DC or barcode, and stores nothing.
// A final print asks for the printer once, closes the sheet (CierraFicha) and prints both forms there with the DC
// and the barcode. The complementary form prints only when the sheet has lines for it. When bloquear (the run starts
// from the sheet list) the applicant is locked for the run, the user asked to retry while another holds him, and
// released at the end whatever happens; otherwise the open sheet already holds the lock.
struct ImpresionFicha {
    cClaseDatosADO& datos;
    Prompter& prompter;
    ReportSink& vista;         // the preview of a draft
    PrinterChoice& impresora;  // the printer of a final print
    QString carpetaDatos;      // the user's data folder: the closing's temporary file goes under it
};
enum class ResultadoImpresionFicha {
    NadaHecho,  // the lock or the printer was not had, or the closing refused or failed: nothing stored
    Impresa,    // a draft shown, or a final print stamped and printed
    Sellada,    // a final print stamped the sheet but its forms did not all print (the user was told)
};
ResultadoImpresionFicha ImprimeFicha(const ImpresionFicha& run, const QString& cifNif, int numero, bool borrador,
                                     bool bloquear);

// The caption of the preview windows and the job names of a final print.
inline const QString kTituloImpresoFicha = QStringLiteral("Impreso de revisión de errores");
QString TrabajoImpresoFicha(const QString& nombre, int impreso);

}  // namespace Incidencias
