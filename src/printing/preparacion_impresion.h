#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "applications/comprobacion_solicitud.h"
#include "printing/croquis.h"
#include "printing/documentacion.h"
#include "printing/lista_documentos.h"
#include "printing/recintos_no_declarados.h"
#include "shell/db/funciones_consultas.h"
#include "shell/text/error.h"

class Prompter;
class ProgressSink;
class cClaseDatosADO;
class cClaseDatosDAO;

// The print preparation of one application without its window: the opening (page counts, the three lists, the
// amounts' total, the allegation texts) and the save, which moves the application to "LISTA PARA IMPRIMIR".
namespace Impresion {

// The opening stages, in order, as the application window's progress bar shows them.
inline const QString kEtapaContando = QStringLiteral("Contando número de impresos");
inline const QString kEtapaProvincias = QStringLiteral("Calculando superficie por provincias");
inline const QString kEtapaDocumentos = QStringLiteral("Calculando documentos");
inline const QString kEtapaCroquis = QStringLiteral("Calculando croquis");
inline const QString kEtapaImportes = QStringLiteral("Totalizando importes");
inline const QString kEtapaErrores = QStringLiteral("Cargando errores");
inline const QString kEtapaCargaDocumentos = QStringLiteral("Cargando documentos");
inline const QString kEtapaCargaCroquis = QStringLiteral("Cargando croquis");
inline const QString kEtapaRecintos = QStringLiteral("Calculando recintos no declarados");
const QStringList& EtapasPreparacion();

inline const QString kRecuerdeMarcar = QStringLiteral(
    "Recuerde que debe marcar los documentos y/o croquis que se adjuntan a la solicitud. ¿Desea continuar?");
inline const QString kSubsanarErrores = QStringLiteral(
    "Se han detectado errores al no haber marcado la documentación correspondiente. ¿Desea subsanarlos en este "
    "momento?");

// What the preparation reads besides the application database.
struct EntornoPreparacion {
    cClaseDatosDAO* sigpac = nullptr;  // nullptr when SIGPAC is not available
    EntornoDocumentos documentos;      // the capture post, the previous campaign's folder, the region's provinces
};

struct Preparacion {
    QString cifNif;
    int solicitud = 0;
    bool modificacion = false;
    QList<FilaDocumento> documentos;
    QList<Croquis> croquis;
    QList<RecintoNoDeclarado> recintos;
    Funciones::RowArray errores;  // the findings as the grid shows them (field by row)
    Solicitudes::Alegaciones alegaciones;
    bool cargada = false;  // the opening ran to its end
};

// The opening, stage by stage (each stage's caption given to etapa first). Leaves the application's header rows in
// the data object's buffers for the save; FDE3IMPORT is stored at once. A failure stops the loading with the lists
// built so far: error is set, or, when the undeclared-enclosure list failed (reported already under its own name),
// recintosFallidos.
struct ResultadoApertura {
    Error error;
    bool recintosFallidos = false;
    bool fallida() const { return error || recintosFallidos; }
};
ResultadoApertura AbrePreparacion(cClaseDatosADO& datos, Prompter& prompter, const EntornoPreparacion& entorno,
                                  Preparacion& p, const std::function<void(const QString&)>& etapa = {});

// The findings of the application for the errors grid.
[[nodiscard]] Error CargaErroresDeclaracion(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                            Funciones::RowArray& filas);

// Whether the save asks the reminder: nothing marked, every plan "N", and some document or plan listed that is
// not one of 16, 20, 21, 23, 97, 98, 99 without plans.
bool PideRecordatorio(const QList<FilaDocumento>& documentos, const QList<Croquis>& croquis);

// The save. Asks its questions first (the reminder, then whether to mend the documentation errors; No shows them
// through muestraErrores); any answer but going on gives false and writes nothing. Then every write in one
// transaction: a failure leaves every table and the header buffers as they were, is reported under "Guardar" and
// gives false.
bool GuardaPreparacion(cClaseDatosADO& datos, Prompter& prompter, Preparacion& p,
                       const std::function<void(const QList<ErrorDocumentacion>&)>& muestraErrores);

}  // namespace Impresion
