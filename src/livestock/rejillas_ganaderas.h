#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "livestock/formularios_ganaderos.h"
#include "shell/db/rowlist.h"
#include "shell/text/row_editor.h"

class Prompter;
class cClaseDatosADO;

// The six line grids of the livestock window: their columns, the lines they load, their value lists and the rules
// of their cells, on the shared row editor.
namespace Ganaderia {

// One column of a line grid, in the order of the grid's named query.
struct ColumnaRejilla {
    QString clave;
    QString titulo;
    bool visible = true;
    EditKind tipo = EditKind::None;
    int longitud = 0;
    QString ayuda;
    bool numero = false;  // livestock units: "#,##0.00", right-aligned
    int ancho = 1440;     // twips
};

const QList<ColumnaRejilla>& ColumnasRejilla(Pestana p);
// "jgrPGR", "jgrSM1", "jgrRazas", "jgrExpSM4", "jgrSM2", "jgrSM4"; empty for the form tabs.
QString NombreRejilla(Pestana p);
// The status bar's count of a grid's lines: "1 raza", "3 razas"; empty for the form tabs.
QString TextoEstado(Pestana p, int lineas);
// The help line of a grid.
QString AyudaRejilla(Pestana p);

// The lines of the application in the grid's column order.
QList<QVariantList> LeeLineas(cClaseDatosADO& datos, Pestana p, const QString& cifNif, int solicitud, Error& error);

// Value lists: the distinct codes of the applicant's holdings (sinOtros: leaving out type 4), and the species names
// of a species table (M00SPC or M00SP4) by name.
QStringList CodigosExplotacion(cClaseDatosADO& datos, const QString& cifNif, bool sinOtros, Error& error);
QStringList NombresEspecies(cClaseDatosADO& datos, const QString& tabla, Error& error);
// The type text of a holding type.
QString TipoExplotacion(int tipo);

// The rules of one grid's cells, installed on its row editor.
class ReglasRejilla {
public:
    ReglasRejilla(Pestana p, RowEditor& editor, cClaseDatosADO& datos, Prompter& prompter);

    void setSolicitante(const QString& cifNif, bool solsm2)
    {
        cifNif_ = cifNif;
        solsm2_ = solsm2;
    }
    // The line being added (its holding code may be chosen); -1 when none.
    void setFilaNueva(int fila) { filaNueva_ = fila; }
    int filaNueva() const { return filaNueva_; }
    // The value list of a column (each text its own value).
    void setLista(const QString& clave, const QStringList& valores);

    // The breed list of the grid for a species; the grid remembers the species it was last filled for.
    bool CargaRazas(const QString& codEsp);
    const QString& especieRecordada() const { return especie_; }
    // The places of one holding (not of type 4) as the place list; true when it has one.
    bool CargaParajes(const QString& codExp);

    // What stops a cell from being entered, to tell the user: the breed of a line without species.
    std::optional<Refusal> EntradaCelda(int fila, int columna) const;

    // Whether the code is on another line of the grid (trimmed); with the place too.
    bool ExplotacionRepetida(const QString& codigo, int fila) const;
    bool ExplotacionParajeRepetida(const QString& codigo, const QString& paraje, int fila) const;

private:
    QString celda(int fila, const char* clave) const;
    void pon(int fila, const char* clave, const QVariant& valor);
    std::optional<Refusal> compruebaCelda(int fila, int columna, const QVariant& valor);
    void deriva(int fila, int columna);
    RowList explotaciones(const QString& codigo, Error& error);

    Pestana p_;
    RowEditor& editor_;
    cClaseDatosADO& datos_;
    Prompter& prompter_;
    QString cifNif_;
    bool solsm2_ = false;
    int filaNueva_ = -1;
    QString especie_;
};

}  // namespace Ganaderia
