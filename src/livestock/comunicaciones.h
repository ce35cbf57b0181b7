#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The applicant's deregistration notices (D00BAJ with their ear tags in D00BAC) and transfer notices (D00TRA with
// their receiving holdings in D00TRE and ear tags in D00TRC).
namespace Ganaderia {

inline const QString kCrotalYaDadoDeBaja = QStringLiteral("Ese crotal no está disponible porque ya fue dado de baja");
inline const QString kComunicacionExiste = QStringLiteral("Esa comunicación ya existe");
inline const QString kProvinciaComunicacion =
    QStringLiteral("Debe indicar la provincia a la que enviará esta comunicación");
// Tags of the required fields, which name them in the required-field warning.
inline const QString kTagProvinciaBaja = QStringLiteral("Prov. Destino:");
inline const QString kTagProvinciaTraslado = QStringLiteral("Provincia destino:");
inline const QString kTagFechaTraslado = QStringLiteral("Fecha:");

// A row of a notice's ear-tag grid.
struct CrotalMarcable {
    int orden = 0;  // FCRONUMORD
    QString crotal;
    bool marcado = false;
};
// A row of a transfer notice's holdings grid.
struct ExplotacionMarcable {
    QString codigo;
    QString paraje;
    bool marcado = false;
    int orden = 0;  // FEXPNUMORD
};

// The applicant's notice numbers, ascending.
QList<int> NumerosBajas(cClaseDatosADO& datos, const QString& cifNif, Error& error);
QList<int> NumerosTraslados(cClaseDatosADO& datos, const QString& cifNif, Error& error);

// The applicant's "V" and "N" ear tags for notice N, marked where the notice holds them. A new notice (0) leaves
// out the ear tags already in a deregistration notice.
std::vector<CrotalMarcable> CrotalesDeBaja(cClaseDatosADO& datos, const QString& cifNif, int numero, Error& error);
std::vector<CrotalMarcable> CrotalesDeTraslado(cClaseDatosADO& datos, const QString& cifNif, int numero, Error& error);
std::vector<ExplotacionMarcable> ExplotacionesDeTraslado(cClaseDatosADO& datos, const QString& cifNif, int numero,
                                                         Error& error);

// The destination provinces: one "code=name" item per province of the region's community.
QStringList ProvinciasDestino(cClaseDatosADO& datos, const QString& comunidad, Error& error);

// Whether the ear tag belongs to a deregistration notice of the applicant other than N.
bool CrotalEnOtraBaja(cClaseDatosADO& datos, const QString& cifNif, int numero, const QString& crotal, Error& error);
// Whether the applicant has a deregistration notice of that number.
bool ExisteBaja(cClaseDatosADO& datos, const QString& cifNif, int numero, Error& error);

struct Baja {
    int numero = 0;   // typed for a new notice, never changed afterwards
    QString bovinos;  // the number of animals as typed
    QString fecha;    // as typed; stored in the short date form
    bool natural = false;
    bool epizootia = false;
    bool catastrofe = false;
    QString documentacion;
    QString provincia;     // the province item ("03=...") or empty when none chosen
    QStringList crotales;  // marked, in grid order
};

struct Traslado {
    int numero = 0;  // 0 until the first save gives it
    bool privno = false;
    bool pagvno = false;
    QString animales;
    QString fecha;  // as typed (d/m/yy or ddmmyy)
    bool trashumancia = false;
    bool otras = false;
    QString provincia;                               // the province item or empty
    std::vector<ExplotacionMarcable> explotaciones;  // marked, in grid order
    QStringList crotales;                            // marked, in grid order
};

struct GuardadoComunicacion {
    bool guardado = false;
    // The first failing check's messages (warnings), in order: a required field not filled gives the
    // required-field warning naming it first. Nothing was written.
    QStringList avisos;
    Error error;  // the write failed and was undone
};

// The checks of a deregistration notice in their order, then the write in one transaction: the notice row
// (inserted when nueva) and its ear tags renumbered 1, 2, ... An ear tag already in another notice is refused.
GuardadoComunicacion GuardaBaja(cClaseDatosADO& datos, const QString& cifNif, Baja& baja, bool nueva);
// The checks of a transfer notice, then the write in one transaction; a new notice takes the applicant's highest
// number + 1 inside it (1 for the first) and keeps it in traslado.numero.
GuardadoComunicacion GuardaTraslado(cClaseDatosADO& datos, const QString& cifNif, Traslado& traslado);

// Deletes a notice with its lines, in one transaction.
[[nodiscard]] Error BorraBaja(cClaseDatosADO& datos, const QString& cifNif, int numero);
[[nodiscard]] Error BorraTraslado(cClaseDatosADO& datos, const QString& cifNif, int numero);

}  // namespace Ganaderia
