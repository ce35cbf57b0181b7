#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

#include "incidences/lineas_ficha.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// Which incidences may go on a sheet, to which tab their line belongs, and the line an incidence seeds there from
// its diagnostic row through the conversion table.
namespace Incidencias {

inline const QString kNoMezclar = QStringLiteral(
    "No se pueden mezclar en una misma ficha, criterios de ayuda a superficie \r\n con ayuda ZMZD. Debe dar de alta "
    "una nueva ficha");
inline const QString kYaSolucionada = QStringLiteral("Esta incidencia ha sido solucionada en una validación anterior.");
inline const QString kNoConfigurado = QStringLiteral("Ese error no está configurado");
inline const QString kNoSolucionable = QStringLiteral("Ese error no es solucionable");
inline const QString kProcedimientoSolucionar = QStringLiteral("jgrDiagnosticoRecintos_BeforeColEdit");

// Natural-handicap allowance (ZMZD) criteria: codes 4000 to 7999.
bool EsCriterioZMZD(qint64 codigo);
// The sheet type a line of the code gives its sheet: "02" for ZMZD criteria, "01" for the others.
QString TipoFicha(qint64 codigo);
// Whether the sheet's type admits the code: a missing sheet, an empty or unknown type admit any.
bool AdmiteCriterio(const QString& tipoFicha, qint64 codigo);
// The same, reading the sheet's type.
bool CriterioAdmitidoEnFicha(cClaseDatosADO& datos, qint64 codigo, const QString& cifNif, int numero, Error& error);

// The crop of a diagnostic CD_CULTIVO (its first three digits once zero-filled to six); empty when there is none.
QString CultivoDiagnostico(const QVariant& cdCultivo);
bool EsCultivoCascara(const QString& cultivo);
// "C" for incidence 204 on a nut crop, "S" for 204 on any other crop or none, empty for every other code.
QString MarcaCultivo(qint64 codigo, const QString& cultivo);
// The tab of a destination (FVALINCDES): 3, 4, 5 or 6; 0 for none.
int PestanaDeDestino(const QString& destino, qint64 codigo, const QString& cultivo);

// One pair of the conversion table: a diagnostic column and a sheet field.
struct ParConversion {
    QString dbf;
    QString mdb;
};
// The code's pairs for the crop mark: rows whose crop mark equals it or is empty (Null and empty text alike).
[[nodiscard]] Error CamposIncidencia(cClaseDatosADO& datos, qint64 codigo, const QString& marca,
                                     QList<ParConversion>& pares);

// The incidence the user marks, as the diagnostic list shows it.
struct IncidenciaMarcada {
    QString cifNif;
    qint64 numVal = 0;  // first validation
    qint64 numDia = 0;  // running number
    qint64 codigo = 0;
    bool solucionar = false;  // already has a line on the sheet
    bool tratada = false;     // solved in an earlier validation
};

// What the window does after the rules: show a tab, and either move to the line the grid holds or add the seeded
// line (with a first empty proposal on the surface and nut tabs).
struct Composicion {
    int pestana = 0;  // 0: nothing to show
    int lineaExistente = -1;
    bool nueva = false;
    FilaLinea linea;  // the new line in the tab's current-data grid columns
};

// The composition rules for a mark of the "Solucionar" box: messages through the prompter, errors reported under
// kProcedimientoSolucionar. buscaLinea(rejilla) gives the row of the tab's current-data grid that holds the
// incidence, -1 when none.
Composicion SolucionarIncidencia(cClaseDatosADO& datos, Prompter& prompter, const IncidenciaMarcada& incidencia,
                                 int numFic, const std::function<int(RejillaFicha)>& buscaLinea);

// The line an incidence seeds on a tab from its diagnostic row and the conversion pairs; error for a pair naming a
// field the grid or the diagnostic lacks.
[[nodiscard]] Error LineaIncidencia(cClaseDatosADO& datos, const IncidenciaMarcada& incidencia, int pestana,
                                    const QList<ParConversion>& pares, FilaLinea& linea);

// A first proposal row for a current-data line: its code (and on the nut tab its parcel and form numbers).
FilaLinea NuevaPropuesta(RejillaFicha actual, const FilaLinea& lineaActual);

}  // namespace Incidencias
