#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "import/tablas_origen.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/text/error.h"
#include "shell/text/import_file.h"
#include "shell/text/interaction.h"

class DataAccess;
class ProgressSink;
class cClaseDatosADO;

// The import of applications and incidence sheets from another database of the program: the table rules shared by
// the copy of a database, of a backup and of a workstation, and the engine that copies pre-loaded candidates.
namespace Importar {

// One candidate of a pre-load, as the engine reads it.
struct CandidatoBD {
    QString cifNif;
    QString solicitante;
    int numero = 0;       // application or sheet number in the source
    QString tipo;         // "S" application, any other an incidence sheet
    bool existe = false;  // the bank-account question is asked only then
};

// Whether the applicant has a bank account: asked of the source and of the local database before a copy.
inline const QString kCuentaBancariaImportada = QStringLiteral("SELECT 1 FROM D00BSO WHERE FBSOCIFNIF = ?");

inline const QString kImportacionCompletada = QStringLiteral("Proceso de importación se ha completado con éxito");
inline const QString kImportacionCancelada = QStringLiteral("Proceso de importación cancelado por el usuario");
inline const QString kImportacionFinalizada = QStringLiteral("Proceso de importación finalizado");
inline const QString kModuloImportar = QStringLiteral("Importar");

// The retry question of an applicant locked by another user.
QString PreguntaBloqueado(const QString& cifNif, const QString& nombre);
// Locks an existing applicant, asking again while another user holds him; nothing when the user cancels or on an
// error, which error holds (the lock that could not be written among them: the run stops on it). An applicant not in
// the local D00SOL is not locked: the owner owns nothing.
std::optional<BloqueoSolicitante> BloqueaParaImportar(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                                      const QString& nombre, Error& error);

// Copies the columns of a source row into the table's buffer, but Id, Fecha_Modificacion, Usuario and Bloqueo,
// which the data object sets; D00DE2's FDE2REMORI takes the source's FDE2REMPAC.
void CopiaCampos(DataAccess& datos, const QString& tabla, const QStringList& columnas, const QVariantList& fila);

// Writes one candidate's rows of every table of the list (those of its kind) into the local database, in the
// caller's transaction: source number n becomes m, the source's CIF/NIF its local form. Each table's caption and one
// step of the bar per listed table.
Error CopiaTablas(cClaseDatosADO& datos, const QList<TablaImportada>& tablas, LectorOrigen& lector,
                  const QString& cifNif, const QString& nombre, int n, int m, bool incidencia, ProgressSink& barra,
                  int& paso);

// The source's control code of the applicant's application n (FDE2DC as text); empty when it has none (Null or 0:
// an application not printed finally).
QString CodigoSolicitudOrigen(const QList<TablaImportada>& tablas, LectorOrigen& lector, const QString& cifNif, int n,
                              Error& error);

// The applications passed over because the database already held them, one CIF/NIF a line.
QString MensajeSolicitudesRepetidas(const QStringList& cifNifs);
// The candidates refused for their values, one a line: CIF/NIF, number and the value that refused it.
QString MensajeCandidatosRehusados(const QStringList& motivos);
// How a run that refused candidates ends, instead of claiming success: kImportacionFinalizada and how many of its
// candidates it imported ("No se ha importado nada." when none).
QString MensajeImportadas(int importadas, int candidatos);
// How a run that a failure stopped ends (shared with the imports of the subsystems below).
using ImportFile::MensajeImportacionDetenida;

// Copies the chosen candidates (seleccion: row numbers from 1, in their order) from the source, one transaction per
// candidate. An application whose code the database already holds with its CIF/NIF (when the run reaches it) is
// passed over, and a candidate whose values a remittance file could not carry is refused: both are told in the one
// box that ends the run, however it ends. The bank-account question comes before the candidate's transaction; Cancel
// ends the run with kImportacionCancelada, as does a read of the source stopped from the progress window. An error
// rolls the candidate back, is reported and ends the run. True when the run reached its end: kImportacionCompletada
// told (also when some were passed over), or MensajeImportadas when it refused some.
bool ImportarBaseDatos(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra,
                       const QList<CandidatoBD>& candidatos, const QList<int>& seleccion, DataAccess& origen,
                       TipoImportacionBD tipo);

}  // namespace Importar
