#pragma once

#include <QDate>
#include <QString>

#include <array>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The livestock forms of an application: which aid flags make each available, their line numbers, the rows the
// first save of the premium form brings along, and the deletion of a whole form.
namespace Ganaderia {

// "FxxxCIFNIF = ? AND FxxxCODSOL = ?" for a per-application table D00xxx, bound to the CIF/NIF and number.
QString CondicionSolicitud(const QString& tabla);

// The aid flags of the application header that the livestock forms and checks follow (D00DEC), with "Sólo CAL" of
// D00DE1. A stored flag is true when it is not 0.
struct MarcasGanaderas {
    bool privno = false;  // FDECPRIVNO suckler cows
    bool solic = false;   // FDECSOLIC natural-handicap allowance
    bool pagexp = false;  // FDECPAGEXP suckler-cow holdings, specific disadvantages
    bool pagcar = false;  // FDECPAGCAR quality beef
    bool ovpcal = false;  // FDECOVPCAL sheep and goat quality
    bool ovpvul = false;  // FDECOVPVUL sheep, specific disadvantages
    bool capvul = false;  // FDECCAPVUL goats, specific disadvantages
    bool lacvul = false;  // FDECLACVUL dairy, specific disadvantages
    bool laccal = false;  // FDECLACCAL dairy quality
    bool punico = false;  // FDECPUNICO single payment
    bool sols1a = false;  // FDECSOLS1A, FDECSOLS1B agri-environment sub-measure 1
    bool sols1b = false;
    bool solsm2 = false;   // FDECSOLSM2 sub-measure 2
    bool solsm4 = false;   // FDECSOLSM4 sub-measure 4
    bool subrog = false;   // FDECSUBROG subrogation of commitments
    bool soloCal = false;  // FDE1SOLOCAL
};

// Reads the flags of the application's D00DEC and D00DE1 rows (left in the data object's buffers); a missing row
// counts as all its flags off.
struct LecturaMarcas {
    MarcasGanaderas marcas;
    Error error;
};
LecturaMarcas LeeMarcasGanaderas(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

// Any livestock premium asked for (HayPrimasGanaderas).
bool HayPrimasGanaderas(const MarcasGanaderas& m);

// The window's tabs, one per form, in their order.
enum Pestana { kPGR, kVN, kSM1, kRazas, kSM4, kSubrogSM2, kSubrogSM4, kOVICAP, kLAC, kNumPestanas };

struct EstadoPestana {
    QString titulo;
    bool visible = true;
    bool habilitada = false;
};

// Caption, visibility and enabling of each tab for the application's flags and whether its D00PGR row exists. With
// "Sólo CAL" the tabs 1 to 6 are hidden.
std::array<EstadoPestana, kNumPestanas> Pestanas(const MarcasGanaderas& m, bool existePGR);

// Holding lines of the premium form, numbered 1 to n as shown; the sub-measure 1 form takes one line.
inline constexpr int kMaxLineasPGR = 12;
inline constexpr int kMaxLineasSM1 = 1;

// The next line number of a line table of the application: the highest plus 1, 1 when it has none. Gaps are not
// filled.
struct NumeroLinea {
    int numero = 1;
    Error error;
};
NumeroLinea NumeroRazaSM1(cClaseDatosADO& datos, const QString& cifNif, int solicitud);     // D00SM1
NumeroLinea NumeroRazaExpSM4(cClaseDatosADO& datos, const QString& cifNif, int solicitud);  // D00EX4
NumeroLinea NumeroRaza(cClaseDatosADO& datos, const QString& cifNif, int solicitud);        // D00RAZ
NumeroLinea NumeroRazaSM2(cClaseDatosADO& datos, const QString& cifNif, int solicitud);     // D00SM2
NumeroLinea NumeroRazaSM4(cClaseDatosADO& datos, const QString& cifNif, int solicitud);     // D00SM4
NumeroLinea NumeroLineaPGR(cClaseDatosADO& datos, const QString& cifNif, int solicitud);    // D00DPG

// The first save of the premium form: creates the sheep-and-goat, dairy and suckler-cow rows that the aid flags
// ask for and the application lacks, with the maximum-number flags taken from the aid flags. One transaction.
[[nodiscard]] Error CreaImpresosPGR(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                    const MarcasGanaderas& m);

// Deleting the whole form of a tab.
enum class BorradoImpreso {
    Borrado,    // deleted, the application open again with today's date
    YaBorrado,  // the form was no longer there: nothing done
    Rechazado,  // closed application (told) or no form on this tab: nothing done
};
struct ResultadoBorrado {
    BorradoImpreso estado = BorradoImpreso::Rechazado;
    Error error;  // the delete failed and was undone
};
// Deletes the form with its dependants: the premium form takes every livestock form of the application but the
// transhumance row, the partners and the pasture enclosures; a line form all its lines. Tabs 3 and 4 have no such
// delete. All in one transaction, with the application set back to open.
ResultadoBorrado BorraImpreso(cClaseDatosADO& datos, Prompter& prompter, Pestana pestana, const QString& cifNif,
                              int solicitud, const QDate& hoy);

}  // namespace Ganaderia
