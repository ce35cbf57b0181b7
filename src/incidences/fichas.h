#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "shell/db/funciones_consultas.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/error.h"
#include "shell/text/tool_state.h"

class cClaseDatosADO;

// The incidence sheets of an applicant as the sheet window works on them: the sheet list, the header of the sheet
// shown, what a new sheet starts with, and the window's tool states.
namespace Incidencias {

inline const QString kVentanaFichas = QStringLiteral("frmIncidencias");
inline const QString kTituloFichas = QStringLiteral("Fichas de incidencias");
inline const QString kTablaFichas = QStringLiteral("D00FIC");

// The window's tabs.
enum PestanaFicha : int {
    kFichaGeneral = 0,
    kFichaDetalles,
    kFichaDiagnostico,
    kFichaSuperficies,
    kFichaGanaderia,
    kFichaOtros,
    kFichaCascara,
    kNumPestanasFicha
};
const QStringList& TitulosPestanas();
// The window's help topic once a tab shows: one per tab; "Cáscara" keeps the topic it had.
int TemaAyudaFicha(int pestana, int temaAnterior);

// ---- The sheet list: one row per sheet of every applicant of the register with diagnosed incidences, and one row
// without a sheet for such an applicant without sheets; ordered by name and sheet number.
struct ColumnaListaFichas {
    const char* clave;
    const char* titulo;
    bool visible;
    int ancho;  // twips
};
const QList<ColumnaListaFichas>& ColumnasListaFichas();
enum ColListaFichas : int {
    kColFicCifNif = 0,
    kColFicSolicitante,
    kColFicNombre,
    kColFicNumero,
    kColFicEstado,
    kColFicFecMod,
    kColFicFecImp,
    kColFicFecRem,
    kColFicNumRem,
    kColFicNumVal,
    kColFicTotFic,
    kNumColumnasFichas
};
// The list as the grid holds it (field by row): dates as dates.
[[nodiscard]] Error CargaSolicitantes(cClaseDatosADO& datos, Funciones::RowArray& filas, int& numFilas);
// The sheet columns of one sheet (number to validation) as the list holds them; empty when the sheet is gone.
QVariantList ColumnasFicha(cClaseDatosADO& datos, const QString& cifNif, int numero, Error& error);
// The sheet columns of an applicant's row without sheets.
QVariantList ColumnasSinFicha();
// A row holds a sheet when its number is neither empty nor 0.
bool EsNumeroFicha(const QVariant& numero);
// The caption of an applicant's group: the name before its four blanks, padded to 50, then "CIF/NIF: " and the
// value's last nine characters.
QString TextoGrupoFicha(const QString& nombre);
// "<n> Solicitantes" of the status bar.
QString TextoSolicitantes(int filas);
// What the window's find searches: every applicant of the register, by name and CIF/NIF.
inline const QString kBusquedaSolicitantesFichas = QStringLiteral(
    "SELECT [FSOLAPELL1] || ' ' || [FSOLAPELL2] || ' ' || [FSOLNOMBRE] AS Solicitante, D00SOL.FSOLCIFNIF AS [CIF/NIF] "
    "FROM D00SOL");
// The state names by code, as the list shows them.
const QList<QPair<QVariant, QString>>& EstadosFicha();

// ---- The sheet shown
struct CabeceraFicha {
    QString alegaciones;
    QString documentos;
    QVariant fechaRegistro;  // as stored (ISO date text), Null when none
    Funciones::EstadoSolicitud estado = Funciones::EstadoSolicitud::Abierta;
    QString tipo;
    QVariant sello;  // Fecha_Modificacion as read
};
// The sheet row of the applicant and number; existe false when it is gone.
[[nodiscard]] Error LeeFicha(cClaseDatosADO& datos, const QString& cifNif, int numero, CabeceraFicha& cabecera,
                             bool& existe);
inline const QString kFichaNoExiste = QStringLiteral("Esa ficha ya no existe");

// " Solicitante: " + CIF/NIF + " " + name, with " Ficha: " + number when the number is not 0.
QString TextoSolicitanteFicha(const QString& cifNif, const QString& nombre, int numero);

// ---- A new sheet
// What a new sheet of the applicant starts with: his highest last validation and the province that names a row of
// the province table (Funciones::ProvinciaFicha): the one the file number of his first diagnosed incidence (in
// stored order) gives, else his own. Empty when neither does: the sheet is refused (SinProvinciaFicha), as its
// remittance file is named and its records begin with it. hay false when he has no incidence.
[[nodiscard]] Error DatosNuevaFicha(cClaseDatosADO& datos, const QString& cifNif, const QStringList& provincias,
                                    bool& hay, QString& provincia, QVariant& validacion);
inline const QString kSinIncidencias = QStringLiteral(
    "El solicitante no tiene almacenado ninguna incidencia comunicada en los ficheros de diagnóstico almacenados");
// The refusal of a new sheet whose applicant gives no province.
QString SinProvinciaFicha(const QString& cifNif, const QString& nombre);

// Whether the applicant declared the SIGPAC enclosure: never when the province or municipality is empty or the
// polygon, parcel or enclosure is 0.
[[nodiscard]] Error ExisteRecinto(cClaseDatosADO& datos, const QString& cifNif, const QString& provincia,
                                  const QString& municipio, qint64 poligono, qint64 parcela, qint64 recinto,
                                  bool& existe);
// After a line is deleted: the sheet's type is emptied when the applicant has general incidences in the validation.
// The error is given back for a caller inside a transaction; the type is only a guard, others may ignore it.
Error RevisaTipoFicha(cClaseDatosADO& datos, const QString& cifNif, int numero, const QVariant& validacion);

// ---- Tool states
// Modes of EstadoBotones: 0 browsing, 1 changes pending, 2 clean.
enum ModoBotones : int { kModoNormal = 0, kModoCambios = 1, kModoLimpio = 2 };
struct ContextoBotones {
    int pestana = 0;
    bool nuevo = false;      // insert mode
    bool filaFicha = false;  // the list's current row holds a sheet
    int totalFichas = 0;     // sheets of the current applicant
    int propuestas = 0;      // rows of jgrPropuesta
    int casPropuestas = 0;   // rows of jgrCasPropuesto
    int ganaderia = 0;       // rows of jgrGanaderia
    int otros = 0;           // rows of jgrOtros
};
// The steps of the five tools that the mode sets on the tab.
ToolStates EstadoBotones(int modo, const ContextoBotones& c);

}  // namespace Incidencias
