#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "livestock/formularios_ganaderos.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// Loading, saving and deleting the livestock forms of one application. Every save refuses with its message through
// the prompter, writes in one transaction and sets the application back to open with today's date.
namespace Ganaderia {

// The application a window works on.
struct Solicitud {
    QString cifNif;
    int numero = 0;
    QDate hoy = QDate::currentDate();
};

// A single-row form as its fields give it: flags as bool, texts as typed.
using Formulario = QVariantMap;

// The table and the fields the window edits of a single-row form: PGR (header), VN, SM4 (the transhumance row),
// OVICAP, LAC. Empty for the other tabs.
QString TablaFormulario(Pestana p);
const QStringList& CamposFormulario(Pestana p);
// Whether a field of those forms is a flag.
bool EsMarca(const QString& campo);

// The form's row; nothing when the application has none.
std::optional<Formulario> LeeFormulario(cClaseDatosADO& datos, Pestana p, const Solicitud& s, Error& error);

// What a save did: ok when it wrote; the line number a line save gave or kept.
struct Guardado {
    bool ok = false;
    int numero = 0;
    Error error;  // an unexpected failure, for the error window; nothing was written
};

// One holding line of the premium form.
struct LineaPGR {
    QString codExp;  // "Código Explotación"
    int ordExp = 0;  // the holding's line "OrdExp"
    int orden = 0;   // the line number "Orden"
};

// The premium form: the header and, when the grid has lines, its current line (nueva: added, not stored yet; it
// takes the number after the application's highest inside the save's transaction, given back in numero).
// lineas is the number of lines of the grid. The first save (nuevoPGR) also creates the forms the aid flags ask
// for.
Guardado GuardaPGR(cClaseDatosADO& datos, Prompter& prompter, const Solicitud& s, const Formulario& cabecera,
                   bool modificadoPGR, bool nuevoPGR, int lineas, const std::optional<LineaPGR>& linea, bool nueva);

// The single-row forms of tabs 1 (VN), 4 (transhumance), 7 (OVICAP) and 8 (LAC); m gives the aid flags that the
// sheep-and-goat checks follow.
Guardado GuardaFormulario(cClaseDatosADO& datos, Prompter& prompter, const Solicitud& s, Pestana p, const Formulario& f,
                          const MarcasGanaderas& m);

// A line of the forms of tabs 2 to 6 as its cells give it (by column key). nueva: added with the insert tool (the
// breed and sub-measure 4 lines are new when no stored line has their number). solsm2: the application asks for
// sub-measure 2, which makes the breed line's holding required.
Guardado GuardaLinea(cClaseDatosADO& datos, Prompter& prompter, const Solicitud& s, Pestana p,
                     const QVariantMap& celdas, bool nueva, bool solsm2);

// Deletes the stored line with that number of a grid tab; false when there was nothing to delete. On the premium
// form the remaining lines, given in the order shown by their numbers, are renumbered 1 to n (ordenes is updated).
// The application is set back to open.
struct Borrado {
    bool borrada = false;
    Error error;
};
Borrado BorraLinea(cClaseDatosADO& datos, Prompter& prompter, const Solicitud& s, Pestana p, int numero,
                   QList<int>* ordenes = nullptr);

// The number typed in a livestock-units cell: empty counts as 0; nothing when it is not a number.
std::optional<double> NumeroCelda(const QVariant& celda);

// Checks of the fields of the forms when they are left; each tells the user why it refuses.
// The communal feedlot's CIF: empty, or a valid CIF.
bool CompruebaCifCebadero(const QString& texto, Prompter& prompter);
// The associative holding's CIF: empty, or a valid CIF; the validator itself stays silent.
bool CompruebaCifAsociativa(const QString& texto, Prompter& prompter);

// The associative holding registered for the applicant, after asking: "FOVCCIFAGR", "FOVCRAZAGR", "FOVCDIRAGR" and
// "FOVCCPOAGR". Nothing when there is none (the user is told) or the user said No.
std::optional<Formulario> RecuperaAsociativa(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                             Error& error);

// The name of an autonomous community; empty when the code has none.
QString NombreComunidad(cClaseDatosADO& datos, const QString& codigo);

// Whether the pasture enclosures of the holdings may be opened: the application needs parcels of aid line O, OU, U
// or R and the applicant livestock holdings; each lack is told.
bool PermiteRecintosPGR(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, Error& error);

}  // namespace Ganaderia
