#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include "shell/db/funciones_consultas.h"
#include "shell/text/error.h"
#include "shell/text/tool_state.h"

class cClaseDatosADO;
struct EntryCall;
class InstalledPrinters;
class PrinterChoice;
class ProgressSink;

// The list of the application window and the rules its toolbar follows, kept apart from the widgets.
namespace Solicitudes {

// ---- The list
// Columns of the list, in the order of "[Mantenimiento de Solicitudes]": key and caption; the last (Terminada) is
// not shown.
struct ColumnaLista {
    const char* clave;
    const char* titulo;
    bool casilla;  // a flag shown as a check box
};
const QList<ColumnaLista>& ColumnasLista();
enum ColLista : int {
    kColCifNif = 0,
    kColSolicitante,
    kColNombre,
    kColSolicitud,
    kColSuperficie,
    kColGanaderia,
    kColIC,
    kColPAC,
    kColAMB,
    kColFOR,
    kColCalidad,
    kColModificacion,
    kColREM,
    kColFecMod,
    kColEstado,
    kColRemesa,
    kColObservaciones,
    kColTerminada,
    kNumColumnasLista
};

// The whole list for a user: every application of the applicants he may see ("%" for an administrator), an
// applicant without applications as one row without one.
[[nodiscard]] Error CargaListaSolicitudes(cClaseDatosADO& datos, const QString& usuario, Funciones::RowArray& filas,
                                          int& numFilas);
// [Usu] of the list: "%" for an administrator (user type "S"), else the user's code.
QString UsuarioLista(const QString& tipoUsuario, const QString& codigoUsuario);
// The application columns (from kColSolicitud on) of one application as the list shows them; empty when its rows
// are gone.
QVariantList ColumnasSolicitud(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);
// The application columns of an applicant's row without applications.
QVariantList ColumnasVacias();
// Count of the applicant's applications ("[Número de solicitudes de solicitante]").
int NumeroSolicitudes(cClaseDatosADO& datos, const QString& cifNif, Error& error);
// The caption of an applicant's group row from the grouping column's value.
QString TextoGrupo(const QString& nombre);
// The display name of an applicant: name, first and second surname, each right-trimmed.
QString NombreVisible(cClaseDatosADO& datos, const QString& cifNif);
// The applicants the search offers.
QString OrigenBusquedaSolicitudes();
// "<n> Solicitudes " of the status bar.
QString TextoSolicitudes(int filas);

// ---- Enabling rules
// The marks of an application that the row change reads, and its parcels' products that open forms.
struct FilaSolicitud {
    QHash<QString, bool> marcas;  // D00DEC and D00DE1 flags by column name
    bool tabaco = false;          // a parcel of product 083
    bool cascara = false;         // of 104, 112, 125, 135 or 134
    bool azucar = false;          // of 082 or 126
    bool empresa = false;         // the CIF/NIF is a company's
    bool marca(const char* c) const { return marcas.value(QLatin1String(c)); }
};
[[nodiscard]] Error LeeFilaSolicitud(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila);

// The application-dependent tools of a row change; paginasAgro receives whether pages 3 and 4 open.
ToolStates HerramientasSolicitud(const FilaSolicitud& fila, bool& paginasAgro);
// The tools disabled on a group row or the row of an applicant without applications.
ToolStates HerramientasSinSolicitud();
// The print tools by the row's state text, the same on every page of the window.
ToolStates HabilitaImpresion(const QString& estado);

struct Botones {
    bool superficies = false;
    bool ganaderas = false;
};
// The two buttons of page 0; the flags are the row's list columns.
Botones HabilitaBotones(bool filaSolicitud, bool superficie, bool amb, bool forestacion, bool ganaderia,
                        bool modificacion, bool letModifi);
// Pages 1 and 2 open on an application row of an applicant with applications.
bool HabilitaPestanas(int numSolicitudes, bool filaSolicitud, const QVariant& solicitud);

// The natural-handicap checklist needs a closed application with its ZMZD form.
bool PuedeControlAdmIC(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);
// Deregistration and transfer notices need a remitted application of the applicant.
bool TieneRemesadas(cClaseDatosADO& datos, const QString& cifNif, Error& error);

// ---- Sub-windows
// How a tool opens its window (the declaration and the print preparation go through the gateway instead): the entry, whether it takes the applicant's lock from the list, whether the row is
// read again after, and which extra names the window receives.
struct Despacho {
    QString herramienta;
    QString entrada;
    bool bloqueo = true;
    bool refresca = true;
    bool solicitud = true;  // LetSolicitud
    enum Nombre { kSinNombre, kNombreVisible, kColumnaSolicitante, kColumnaNombre };
    Nombre nombre = kSinNombre;  // what LetNombreSolicitante receives
};
const QList<Despacho>& Despachos();
const Despacho* BuscaDespacho(const QString& herramienta);


// ---- Farm notebook
struct PaginaCuaderno {
    QString informe;      // entry of the page report
    int pagina = 0;       // LetiPag
    bool avanza = false;  // the progress bar steps after it
    QString documento;    // print document name
    QString rotulo;       // caption of the bar meanwhile
};
// The twelve reports of a notebook whose parcels page takes `paginasParcelas` sheets; each prints with
// LetiPagTot = 17 + paginasParcelas.
QList<PaginaCuaderno> PaginasCuaderno(int paginasParcelas);
// The sheets of the application's parcels page: the lines it prints (one per parcel and enclosure), 23 a sheet, and
// one sheet at least.
int HojasParcelasCuaderno(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

// Where the notebook prints: the printer chosen in the dialog, or with pre-addressed printing the printer listed
// for the applicant's bank branch (the default printer when none is listed or installed), without a dialog.
struct DestinoCuaderno {
    PrinterChoice& impresora;
    bool predireccionada = false;
    const InstalledPrinters* instaladas = nullptr;
    QString carpetaBD;  // the folder of the pre-addressed printing file
};
// Prints the farm notebook of an application: the printer first (Cancel prints nothing and locks nothing), then
// the applicant's lock, asked again while another user holds it (Cancel prints nothing), then the twelve reports
// in order, each its own job. The lock is released after them however the run ends, when soltarBloqueo (the caller
// did not hold it before). True when all twelve printed.
bool CuadernoExplotacion(EntryCall& llamada, const DestinoCuaderno& destino, const QString& cifNif,
                         const QString& nombre, int solicitud, bool soltarBloqueo, ProgressSink* progreso);

}  // namespace Solicitudes
