#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "shell/text/error.h"

class ProgressSink;
class SqliteDatabase;
namespace Funciones {
struct EntornoActualizacion;
}

// The work of one version step, written so that it can run again on a database that already has its result: every
// change is made only where the database lacks it.
namespace Actualizacion {

// Schema name under which a step finds the incidences database, attached so that the step's changes to both
// databases commit together.
inline const QString kEsquemaIncidencias = QStringLiteral("incidencias");

// Table and column names that may reach SQL text: letters (accented ones too), digits and underscores.
bool NombreValido(const QString& nombre);

struct Columna {
    QString nombre;
    QString tipo;  // declared type; empty for none
};

class Contexto {
public:
    // actualizacion: the step's update database, opened read-only on a connection of its own (the program's files
    // are never locked for writing), or nullptr. progreso: the step's share of the upgrade's bar.
    Contexto(SqliteDatabase& db, const Funciones::EntornoActualizacion& entorno, ProgressSink& progreso,
             SqliteDatabase* actualizacion = nullptr)
        : db_(db), entorno_(entorno), progreso_(progreso), actualizacion_(actualizacion)
    {
    }

    SqliteDatabase& db() { return db_; }
    const Funciones::EntornoActualizacion& entorno() const { return entorno_; }
    // A step that shows its own progress sets the range and values of its work here, and may name what it does.
    ProgressSink& progreso() { return progreso_; }

    // One statement with bound values.
    Error ejecuta(const QString& sql, const QVariantList& params = {});

    bool existeColumna(const QString& tabla, const QString& columna);
    // "ALTER TABLE tabla ADD COLUMN columna definicion" when the table lacks the column.
    Error añadeColumna(const QString& tabla, const QString& columna, const QString& definicion);

    // Rebuilds the table with these columns and declared types (renamed to tabla + "vieja", created, its rows
    // copied, the old one dropped) unless it already has exactly them. A rebuild an earlier release cut, which left
    // the copy, is completed instead (completaReconstruccion).
    Error reconstruye(const QString& tabla, const QList<Columna>& columnas, int claves);
    // The rebuild of the table from its copy tabla + "vieja", wherever it was cut: the table made with these columns
    // when missing, the copy dropped. Only the rows whose key (the first `claves` columns) the table lacks come from
    // the copy, typed as the table types them and then put right by `corrige` (given the name of a table that holds
    // them), so that a row the table holds never comes a second time in another form. A row whose key holds a null
    // has no key: it is found by its whole value.
    Error completaReconstruccion(const QString& tabla, const QList<Columna>& columnas, int claves,
                                 const std::function<Error(const QString& filas)>& corrige = {});
    // True when the table has exactly these columns with these declared types, in this order.
    bool tieneColumnas(const QString& tabla, const QList<Columna>& columnas, const QString& esquema = {});

    // Runs a CREATE ... IF NOT EXISTS statement of an index or a view when there is none of that name.
    Error creaIndice(const QString& nombre, const QString& sql);
    Error creaVista(const QString& nombre, const QString& sql);

    // The row whose first `claves` columns hold these values: added when missing, its other columns set where they
    // differ. Values go through the table's column types as any insert's do.
    Error fila(const QString& tabla, const QStringList& columnas, const QVariantList& valores, int claves = 1);
    // Only when no row has the key: the row is added, an existing one left as it is.
    Error filaSiFalta(const QString& tabla, const QStringList& columnas, const QVariantList& valores, int claves = 1);
    // Sets the columns on the rows that meet the condition and do not already hold these values.
    Error cambia(const QString& tabla, const QList<QPair<QString, QVariant>>& valores, const QString& condicion,
                 const QVariantList& params = {});

    // Columns of a table in their order (letter case as declared).
    QStringList columnas(const QString& tabla);

    // Makes the incidences database's table a copy (columns, declared types and rows) of the update database's
    // table of the same name, unless it already is one.
    Error copiaTablaIncidencias(const QString& tabla);

    // A script of the program folder, name with its leading "\".
    Error script(const QString& nombre);

private:
    SqliteDatabase& db_;
    const Funciones::EntornoActualizacion& entorno_;
    ProgressSink& progreso_;
    SqliteDatabase* actualizacion_;
};

// The check text row of M00ERR: id, code, sub-code, the two texts, no writer's stamp.
Error textoControl(Contexto& c, int id, int codigo, int subcodigo, const QString& nombre, const QVariant& nombreSub);

// A variety row of M00VAR by position: id, crop, variety, name, then the values of one of the value profiles.
enum class Perfil { A, B, C, D };
Error variedad(Contexto& c, int id, const QString& cultivo, const QString& codigo, const QString& nombre, Perfil perfil,
               bool soloSiFalta = false);

// The reference tables step 1402 rebuilds with typed columns, each with its columns in their order; the first
// `claves` of them identify a row.
struct Reconstruccion {
    QString tabla;
    QList<Columna> columnas;
    int claves;
};
const QList<Reconstruccion>& ReconstruccionesPaso1402();

// What a later step changes in the rows of a table step 1402 rebuilds, made on the table named `filas` (of that
// table's columns): the step makes it on the table itself, and the completion of a cut rebuild on the rows it takes
// from the copy, for every such step the database's recorded version has passed.
struct CorreccionReconstruida {
    int paso;
    QString tabla;
    Error (*corrige)(Contexto& c, const QString& filas);
};
const QList<CorreccionReconstruida>& CorreccionesReconstruidas();
// The changes of the steps up to `version` to the rows of the table `tabla` held in `filas`, in the steps' order.
Error CorrigeReconstruida(Contexto& c, const QString& tabla, const QString& filas, int version);
// The work table of step 1411, as its script makes it.
inline const QString kTablaTrabajo1411 = QStringLiteral("MUN_COL_TOTAL_2013");
inline const QString kDefinicionTablaTrabajo1411 =
    QStringLiteral("CREATE TABLE MUN_COL_TOTAL_2013 (COD_PROV_LIM TEXT, COD_MUN_INE_LIM TEXT)");

// What the steps recorded as done left behind (Funciones::TablasDePasos): each work table dropped, each rebuild
// completed from its copy. Only what the database holds is touched.
Error TerminaPasosInterrumpidos(Contexto& c, int version);

Error Paso1402(Contexto& c);
Error Paso1403(Contexto& c);
Error Paso1404(Contexto& c);
Error Paso1405(Contexto& c);
Error Paso1406(Contexto& c);
Error Paso1407(Contexto& c);
Error Paso1408(Contexto& c);
Error Paso1409(Contexto& c);
Error Paso1411(Contexto& c);
Error Paso1420(Contexto& c);
Error Paso1421(Contexto& c);
Error Paso1430(Contexto& c);
Error Paso1440(Contexto& c);
Error Paso1441(Contexto& c);
Error Paso1450(Contexto& c);

// Reference rows that steps write, kept apart from the statements: the 33 integrated-production groups of step
// 1409 (CIF, name) and the 124 incidence descriptions of step 1440.
struct GrupoProduccionIntegrada {
    const char* cif;
    const char* nombre;
};
QList<GrupoProduccionIntegrada> GruposProduccionIntegrada();

struct DescripcionIncidencia {
    int id;
    int numero;
    const char* descripcion;
    const char* variables;
    const char* efecto;
    const char* tipo;
};
QList<DescripcionIncidencia> DescripcionesIncidencias();

}  // namespace Actualizacion
