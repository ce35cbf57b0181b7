#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

#include <functional>
#include <span>

#include "shell/db/funciones_consultas.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;
struct tSesion;

// The rules of the remittance window: its lists and their parameters, the criteria caption, what a selection may
// hold and which tools it enables.
namespace Remesar {

inline const QString kTodas = QStringLiteral("TODAS");
inline const QString kConsultaRemesar = QStringLiteral("[Mantenimiento de remesar PAC]");
inline const QString kConsultaEspecial = QStringLiteral("[Mantenimiento de remesar Especial]");

// The check boxes of the criteria: ticked or not.
struct CriteriosRemesa {
    bool pac = false;
    bool amb = false;
    bool superficie = false;
    bool ganaderia = false;
    bool ic = false;
    bool remesadas = false;
    bool soloRemolacha = false;
};

// The caption of the criteria: for a province, "Listado de " + " para la provincia de " + its name and each box's
// word after a comma; for every province ("TODAS" or empty) "Listado de " + " para TODAS las provincias"; in the
// special remittance a second line.
QString TextoCriterio(const QString& provincia, const CriteriosRemesa& c, bool especial);
// What "Mostrar Todas" writes for a province: "Listado de DECLARACIONES disponibles en la provincia de " + NAME.
QString TextoProvinciaDisponible(const QString& provincia, bool especial);

// A filter of the normal list: the province's code or "%", each flag 0 (false), 1 (true) or 2 (no filter);
// remitted 0 lists closed applications only, 1 remitted ones too.
struct FiltroRemesa {
    QString provincia = QStringLiteral("%");
    int superficie = 2, ganaderia = 2, ic = 2, pac = 2, amb = 2, remesadas = 1, soloRemolacha = 2;
    // The filter of the criteria boxes.
    static FiltroRemesa de(const QString& provincia, const CriteriosRemesa& c);
};

// The code of the first province whose name holds the text; "%" for "TODAS" or none.
QString CodigoProvincia(cClaseDatosADO& datos, const QString& nombre, Error& error);

// The parameters of the normal list written; its query's name.
Error ParametrosLista(cClaseDatosADO& datos, const tSesion& sesion, const FiltroRemesa& filtro);
// Those of the special list: every application closed or remitted, of any province.
Error ParametrosListaEspecial(cClaseDatosADO& datos, const tSesion& sesion, const QString& provincia);

// A row of the list as the selection rules read it.
struct FilaRemesar {
    QString cifNif;
    QString provincia;
    QVariant modificacion;
    QString comunidad;
};

// A rule of a selection: its warning and whether two rows (by number) clash.
struct ReglaSeleccion {
    const char* aviso;  // UTF-8
    std::function<bool(int, int)> chocan;
};
// The first rule that finds a clashing pair drops the later row of each pair that clashes under it (the selection
// in the order its rows were selected); its warning, empty when no rule finds one.
QString QuitaChoques(QList<int>& seleccion, std::span<const ReglaSeleccion> reglas);

// The selection after its check: at most 100 rows outside the special remittance (the question), one row per
// applicant, one province, in-term applications and modifications apart, the region's community only; each rule
// that finds a clash drops the later row of each clashing pair, tells once and takes the current row out, and the
// check runs again on what remains. seleccion is in the order the rows were selected; ordenGrid lists the rows as
// the grid shows them (sorted or grouped), whose first 100 the question keeps (the rows' own order when empty).
QList<int> CompruebaSeleccion(const QList<FilaRemesar>& filas, QList<int> seleccion, int actual, bool especial,
                              Prompter& prompter, const QList<int>& ordenGrid = {});

// The columns of the window's grid, in their order; the lists' queries give them in this order (the special one
// without the beet-only column).
enum ColumnaRemesar {
    kCifNif,
    kSolicitante,
    kSolicitud,
    kSuperficie,
    kGanaderia,
    kIC,
    kPAC,
    kAMB,
    kSoloREM,
    kFecMod,
    kEstado,
    kRemesa,
    kProvincia,
    kComunidad,
    kModificacion,
    kColumnasRemesar
};

// The rows of a list as the grid shows them: the special list's missing beet-only column empty, the modification
// date a date, the province by its name.
void PreparaFilas(Funciones::RowArray& filas, int numFilas, bool especial, const QHash<QString, QString>& provincias);
// Province names by code.
QHash<QString, QString> NombresProvincias(cClaseDatosADO& datos, Error& error);
// The province list of the window: the distinct names of the rows (in that column), in order, then "TODAS".
QStringList ProvinciasDeFilas(const Funciones::RowArray& filas, int numFilas, int columna = kProvincia);
// The rows as the selection rules read them.
QList<FilaRemesar> FilasSeleccion(const Funciones::RowArray& filas, int numFilas);

struct HerramientasRemesar {
    bool remesar = false;
    bool notas = false;
};
// ID_Remesar with a selection and a target (the telematic one, or a destination typed); ID_Notas with one row.
HerramientasRemesar EstadoHerramientas(int seleccionadas, bool telematica, const QString& destino);

}  // namespace Remesar
