#pragma once

#include <QDate>
#include <QString>

#include <vector>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The enclosure lines of the area declaration that each livestock holding uses (the back page of the premium
// form), kept per application in D00RPG.
namespace Ganaderia {

// The aid lines whose parcels a holding may use: exactly "O", "OU", "U" or "R".
bool LineaDePastos(const QString& lineaAyuda);

// The holding list: code, a blank and place name of each of the applicant's holdings; the code is the first 14
// characters.
QStringList ExplotacionesParaRecintos(cClaseDatosADO& datos, const QString& cifNif, Error& error);

// One enclosure line as the window lists it for the selected holding.
struct RecintoPGR {
    int numImp = 0;
    int numPA = 0;
    int numPAC = 0;
    QString codPrv;
    QString codMun;
    int poligo = 0;
    qint64 parce = 0;
    int recint = 0;
    double superficie = 0;  // the stored area when the line is assigned, else the sown area
    QString linAyu;
    bool marcado = false;
    QString codExp;
};

// The rows of one holding: the application's enclosure lines of the pasture aid lines, in form, parcel and line
// order, marked (with their stored area) where D00RPG assigns them to the holding.
std::vector<RecintoPGR> RecintosDeExplotacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                              const QString& codExp, Error& error);

struct GuardadoRecintos {
    bool guardado = false;  // false: closed application (told) or failure (error)
    Error error;
};
// Replaces the holding's D00RPG rows by the marked rows (area rounded to 2 decimals) and opens the application
// again; the other holdings' rows stay. One transaction.
GuardadoRecintos GuardaRecintos(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                                const QString& codExp, const std::vector<RecintoPGR>& filas,
                                const QDate& hoy = QDate::currentDate());

}  // namespace Ganaderia
