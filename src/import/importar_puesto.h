#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "import/importar_base_datos.h"
#include "shell/text/error.h"

class DataAccess;
class Prompter;
class ProgressSink;
class cClaseDatosADO;

// The import of the finished applications of the office's capture workstations: all of them workstation by
// workstation, or the ones chosen of one workstation.
namespace Importar {

struct PuestoCaptura {
    QString nombre;
    QString carpeta;
};

QString MensajeSinTerminadas(const QString& puesto);  // "No se encuentran solicitudes terminadas de grabar ..."
QString MensajeSinAcceso(const QString& puesto);      // "No se ha podido acceder al puesto ..."

// The workstation's database attached to the application database's connection while it lives, so that the
// export mark is committed with the local copy in one transaction.
class PuestoAdjunto {
public:
    explicit PuestoAdjunto(cClaseDatosADO& datos) : datos_(datos) {}
    ~PuestoAdjunto() { suelta(); }
    PuestoAdjunto(const PuestoAdjunto&) = delete;
    PuestoAdjunto& operator=(const PuestoAdjunto&) = delete;
    Error adjunta(const QString& rutaBD);
    void suelta();

private:
    cClaseDatosADO& datos_;
    bool adjunto_ = false;
};

// One finished application of the workstation (the attached database) appended to its applicant under his last
// number + 1: its values checked (one a remittance file could not carry refuses it, passed over: saltada, and its
// reason added to rehusadas), the applicant's lock (Cancel passes it over: saltada), then one transaction with the
// tables of the list read from the workstation by the exact CIF/NIF, the work tables and, with marca, the export
// mark (FDECSOLGRB false, FDECEXPORT true) in the workstation. No bank-account question.
Error CopiaSolicitudPuesto(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra, int& paso,
                           const QList<TablaImportada>& tablas, const QString& cifNif, const QString& nombre, int n,
                           bool marca, QStringList& rehusadas, bool* saltada = nullptr, int* numero = nullptr);

// Every finished application of each workstation, in order: every folder checked first (the first without its
// database is named and nothing is imported); per workstation the entity and version checks (the run stops at a
// failing one) and its finished applications (none: told, next workstation). importados gets the positions of the
// workstations imported. The applications refused for their values are told in the one box that ends the run, with
// the message of the workstation that stopped it, if one did. True when the run reached its end:
// kImportacionFinalizada told, or MensajeImportadas when it refused some.
bool ImportarporPuesto(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra,
                       const QList<PuestoCaptura>& puestos, QList<int>* importados = nullptr);

// One application of a workstation's pre-load.
struct SolicitudPuesto {
    QString cifNif, solicitante;
    int solicitud = 0;
    bool superficie = false, ganaderia = false, ic = false, pac = false, amb = false, modificacion = false;
    QVariant fecMod;
    QString observaciones;
};

// "[Mantenimiento de Solicitudes]" of every user on the workstation's database: its finished applications (total:
// the rows the query gave, finished or not).
QList<SolicitudPuesto> PrecargaPuesto(DataAccess& origen, Error& error, int* total = nullptr);

// The folder of the workstation of that name in M00PGB (empty when it has none); false when there is no such row.
bool CarpetaPuesto(cClaseDatosADO& datos, const QString& nombre, QString& carpeta, Error& error);

// The search over the workstations' names.
inline const QString kBusquedaPuestos = QStringLiteral("SELECT M00PGB.FPGBNOMBRE AS Puesto FROM M00PGB");

// The chosen applications of one workstation, without the export mark (they stay finished there); those refused
// for their values told once, when the run ends. True when the run reached its end (as ImportarporPuesto tells it).
bool ImportarporSolicitud(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra, const PuestoCaptura& puesto,
                          const QList<SolicitudPuesto>& elegidas);

}  // namespace Importar
