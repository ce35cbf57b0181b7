#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "shell/db/funciones_consultas.h"
#include "shell/report/report.h"

class cClaseDatosADO;
namespace Busqueda {
class Resultado;
}

// The reference tables that come with the database (comarcas, municipalities, crops, varieties, breeds, banks):
// what each browser shows and searches, and the listings they print, three of them for a range of codes.
namespace Administracion {

enum class ListadoMaestro { Comarcas, Municipios, Variedades, Bancos, Productos, Razas };

struct ColumnaMaestro {
    const char* clave;    // the name the grid keeps the column by
    const char* titulo;   // UTF-8 heading
    int ancho;            // twips
    bool derecha;         // aligned right
    const char* formato;  // number picture, "" for the value's text
    bool casilla;         // a 1/0 flag shown as a check box
    bool oculta;
};

// One browser: a read-only grid over a named query, its search and what ID_Imprimir prints.
struct FicheroMaestro {
    const char* comando;                     // the main window's command
    const char* ventana;                     // the window's name (its saved position)
    const char* titulo;                      // UTF-8 caption
    const char* rejilla;                     // the grid's name (its saved layout)
    const char* consulta;                    // named query of the grid
    std::vector<ColumnaMaestro> columnas;    // in the query's order
    const char* busqueda;                    // UTF-8 SQL the search window offers
    std::vector<const char*> claveBusqueda;  // UTF-8 result fields whose texts, joined, match the grid's first column
    bool primerCampoSinTabla;                // the search names its first field bare
    ListadoMaestro listado;                  // what ID_Imprimir prints (through a range dialog for three of them)
    int maxGrupos;                           // grouping levels allowed
    const char* rechazoGrupos;               // UTF-8 message when one more is dragged
};

// The six browsers, in the order of the menu.
const std::vector<FicheroMaestro>& FicherosMaestros();
// The browser a command opens; nullptr for another command.
const FicheroMaestro* FicheroMaestroDe(const QString& comando);

// The key a search result gives: the texts of the browser's key fields joined; empty when the search left no row.
QString ClaveBusqueda(const FicheroMaestro& maestro, const Busqueda::Resultado& resultado);
// The first row (of a loader's table, field by row) whose first field is the key; -1 when none.
int FilaDeClave(const Funciones::RowArray& filas, const QString& clave);

// ---- Listings

// A code box of a range dialog: name, length and Tag ("label|table|key columns|name label").
struct CajaRango {
    const char* nombre;
    int longitud;
    const char* tag;  // UTF-8
};

// One frame ("Desde" or "Hasta"): the province box (none for crops) and the code box.
struct MarcoRango {
    CajaRango provincia;  // nombre nullptr when the frame has none
    CajaRango codigo;
};

// A range dialog: the boxes of its two frames, its look-ups and the order message.
struct RangoMaestro {
    ListadoMaestro listado;
    const char* ventana;
    const char* titulo;       // UTF-8 caption
    const char* tituloDesde;  // frame captions
    const char* tituloHasta;
    MarcoRango desde;
    MarcoRango hasta;
    const char* ayudaCodigo;     // UTF-8 tooltip of the code boxes; "" for none
    const char* consultaCodigo;  // look-up of a code box under the frame's province
    const char* consultaTodas;   // the same for every province ("" when there are no provinces)
    const char* rechazoOrden;    // UTF-8 warning when "Desde" is above "Hasta"
    bool cierraAlEmpezar;        // the dialog goes away before the preview shows
};

// The range dialog of a listing; nullptr for the listings printed whole.
const RangoMaestro* RangoDe(ListadoMaestro listado);
inline const QString kConsultaProvincias = QStringLiteral("lookProvincias");

// The viewer's caption of a listing.
QString TituloListado(ListadoMaestro listado);

// "Desde " + name + " hasta " + name.
QString CondicionesRango(const QString& nombreDesde, const QString& nombreHasta);
// Bounds compare as text; equal bounds are in order.
bool RangoEnOrden(const QString& desde, const QString& hasta);

// A listing ready to run: its bounds and conditions line set where it has them.
std::unique_ptr<Report> CreaListado(ListadoMaestro listado, cClaseDatosADO& datos, const QString& desde = {},
                                    const QString& hasta = {}, const QString& condiciones = {});

}  // namespace Administracion
