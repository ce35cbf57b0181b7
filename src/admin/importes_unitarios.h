#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The office's unit aid amounts: the single M00IAG row (CLAVE '1') that the area and livestock amounts read, shown
// on two pages, with the official amounts of the campaign built in.
namespace Administracion {

inline const QString kTablaImportes = QStringLiteral("M00IAG");
inline const QString kVentanaImportes = QStringLiteral("frmImportes");

enum class PaginaImportes { PAC = 0, Agroambientales = 1 };

struct CampoImporteUnitario {
    PaginaImportes pagina;
    const char* etiqueta;  // UTF-8, the caption beside the field
    const char* campo;     // the field's name
    const char* columna;   // the column of M00IAG that keeps it
    const char* unidad;    // UTF-8, printed after the field
    double oficial;        // the campaign's official amount
};

// Every field the window shows, in the order of the save: the PAC page first, then the measures. The two sheep
// amounts are kept in FIMPOVEJA and FIMPCABRA, which the livestock amounts read; the measures that have no column
// are not shown.
const std::vector<CampoImporteUnitario>& CamposImportes();

// "#,##0.00" in Spanish format: 1400 is "1.400,00".
QString TextoImporte(double importe);

struct ImportesUnitarios {
    QHash<QString, double> valores;  // by field name
    QVariant sello;                  // the row's stamp when read
};

// Reads the row; hay false when there is none (nothing is told then). A failed read goes to the error path under
// "CargaDatos".
bool LeeImportes(cClaseDatosADO& datos, Prompter& prompter, ImportesUnitarios& importes, bool& hay);

// The fields' texts (by field name) as numbers, in the order of the save; a text that is no number (an empty one
// included) is error 13 naming its field.
Error ConvierteImportes(const QHash<QString, QString>& textos, QHash<QString, double>& valores);

// Converts the texts and writes them over the row read with the stamp given; true when the row was updated, the
// new stamp then left in sello. Any failure (a text that is no number, no row, another workstation's change: 9001)
// goes to the error path under "Guardar" and writes nothing.
bool GuardaImportes(cClaseDatosADO& datos, Prompter& prompter, const QHash<QString, QString>& textos, QVariant& sello);

// The official amounts of a page: field name to amount.
QHash<QString, double> ImportesOficiales(PaginaImportes pagina);

}  // namespace Administracion
