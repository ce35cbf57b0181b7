#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include "shell/db/funciones_consultas.h"
#include "shell/text/error.h"

class cClaseDatosADO;

// The tab "Diagnóstico" of the sheet window without widgets: the applicant's affected enclosures, his incidences
// by mode, kind and validation with their two marks, and the columns worth showing.
namespace Incidencias {

// ---- The enclosure list (jgrRecintos)
struct ColumnaRecinto {
    const char* clave;  // key and caption alike
    const char* columna;
    bool visible;
};
const QList<ColumnaRecinto>& ColumnasRecintos();
[[nodiscard]] Error CargaRecintos(cClaseDatosADO& datos, const QString& cifNif, Funciones::RowArray& filas,
                                  int& numFilas);

// An enclosure of the list, as its row gives it (province and municipality as the text they are).
struct RecintoDiagnostico {
    QVariant impreso, pa;
    QString provincia, municipio;
    QVariant poligono, parcela, recinto;
};
RecintoDiagnostico RecintoDeFila(const Funciones::RowArray& filas, int fila);

// ---- The incidence list (jgrDiagnosticoRecintos)
struct ColumnaDiagnostico {
    const char* clave;
    const char* titulo;
    const char* columna;  // of the incidence queries; nullptr for the two marks
};
const QList<ColumnaDiagnostico>& ColumnasDiagnostico();
enum ColDiagnostico : int {
    kColSolucionar = 0,
    kColTratada,
    kColDiagNumVal,
    kColDiagUltVal,
    kColDiagValDes,
    kColDiagNumero,
    kColDiagCifNif,
    kColDiagIdProv,
    kColDiagCriterio,
    kNumColumnasDiagnostico = 36
};

enum class ModoDiagnostico { Recintos, Generales };
enum class FiltroDiagnostico { Todas, Tratadas, NoTratadas, EfectoPago, SinEfectoPago };
// The named query of a mode and kind.
QString ConsultaDiagnostico(ModoDiagnostico modo, FiltroDiagnostico filtro);

struct PeticionDiagnostico {
    QString cifNif;
    int numFic = 0;      // the sheet shown: its lines mark "Solucionar"
    QString validacion;  // empty: any
    ModoDiagnostico modo = ModoDiagnostico::Recintos;
    FiltroDiagnostico filtro = FiltroDiagnostico::Todas;
    RecintoDiagnostico recinto;  // by enclosure only
};
// The incidences the request lists (field by row), each preceded by its marks: "Solucionar" when the incidence has
// a line on the sheet, "Ya tratada" when it is solved.
[[nodiscard]] Error CargaDiagnostico(cClaseDatosADO& datos, const PeticionDiagnostico& peticion,
                                     Funciones::RowArray& filas, int& numFilas);
// Whether an incidence is solved: it disappeared (FINCVALDES set) not before its last validation.
bool Solucionada(const QVariant& valDes, const QVariant& ultVal);
// The incidences (first validation, running number) that have a line on the sheet.
[[nodiscard]] Error IncidenciasEnFicha(cClaseDatosADO& datos, const QString& cifNif, int numFic,
                                       QSet<QPair<qint64, qint64>>& lineas);
// Per column of the list: shown or not. Columns before ID_PROV keep their design; from it on a column is shown
// when some row has a value in it. An empty list changes nothing (nothing given back then).
QList<bool> ColumnasConValor(const Funciones::RowArray& filas, int numFilas);

}  // namespace Incidencias
