#pragma once

#include <QString>
#include <QVariantList>

#include "applicants/fichas_solicitante.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;
class cClaseDatosDAO;

// The applicant's SIGPAC enclosures (D00PCA) against the campaign's SIGPAC database: what the enclosure tab shows of
// SIGPAC, the pasture coefficients it allows, the copy of a whole parcel from SIGPAC and the delete of an enclosure
// (its save is GuardarRecinto).
namespace Solicitantes {

// The frame "Datos SIGPAC" of a location. An enclosure whose SIGPAC area is 0 shows nothing.
struct DatosSigpac {
    bool encontrado = false;  // SIGPAC has the enclosure
    double superficie = 0;    // hectares
    QString codUso;
    QString nombreUso;
    double coeReg = 0;
    double supEle = 0;  // hectares
    double cap = 0;
    double autoev = 0;
    int numAlm = 0, numPis = 0, numAlg = 0, numAve = 0, numNog = 0, numCas = 0;
};

// The SIGPAC row of a location (CargaJgrCDROM). The use's name comes from "[Nombre de uso SIGPAC]".
DatosSigpac LeeDatosSigpac(cClaseDatosDAO& sigpac, cClaseDatosADO& datos, const QString& provincia,
                           const QString& municipio, int poligono, qint64 parcela, int recinto, Error& error);

// The name of a SIGPAC land use ("[Nombre de uso SIGPAC]"); empty when unknown.
QString NombreUsoSigpac(cClaseDatosADO& datos, const QString& codUso);

// Whether the applicant's stored enclosure at this location presents an allegation (false when there is none).
bool AlegacionGuardada(cClaseDatosADO& datos, const QString& cifNif, const Recinto& r, Error& error);

// When the coefficient rule runs, and so which values it may change.
enum class MomentoCoeficientes {
    Mostrar,         // a stored enclosure shown: only what is editable
    Sigpac,          // SIGPAC data of a typed location read
    SalirRecinto,    // the enclosure box left
    ClickAlegacion,  // the allegation box clicked
    Nuevo,           // a new enclosure prepared
};

struct Coeficientes {
    double cap = 0;
    double autoev = 0;
    bool capHabilitado = true;
    bool autoevHabilitado = true;
    double capDeclarado = 0;  // "CAP SIGPAC x COEF. REVISION"
};

// Pasture uses, whose revision coefficient may be given: "PA", "PR", "PS".
bool EsUsoPastos(const QString& codUso);

// The coefficient rule: in a province of the region the CAP follows SIGPAC unless an allegation is presented, and
// the revision coefficient is given only for pasture uses or with an allegation; elsewhere both are free.
Coeficientes ReglaCoeficientes(const QString& provincia, const QString& usoSigpac, bool alegacion, double cap,
                               double autoev, double capSigpac, MomentoCoeficientes momento);
// Round(CAP / 100 x revision / 100, 2) x 100
double CapDeclarado(double cap, double autoev);

// Offers to copy every SIGPAC enclosure of the parcel with an area (RecuperarRecintos). Nothing without SIGPAC or
// when the applicant already has an enclosure in the parcel. The number of enclosures inserted (0 when declined).
int RecuperarRecintos(cClaseDatosADO& datos, Prompter& prompter, cClaseDatosDAO* sigpac, const QString& cifNif,
                      const Recinto& parcela, Error& error);

// Deletes the applicant's enclosure with its dependants, unless an application declares it: then the refusal
// naming the application is shown and nothing changes. True when deleted.
bool BorrarRecinto(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, const Recinto& r, Error& error);

// The cadastral code of a municipality given by its INE code; empty when unknown.
QString CatastralDeINE(cClaseDatosADO& datos, const QString& provincia, const QString& municipioIne, Error& error);

// Name of the comarca of a municipality given by its cadastral code; empty when unknown.
QString ComarcaCatastral(cClaseDatosADO& datos, const QString& provincia, const QString& municipio, Error& error);

// The grid row of a saved enclosure, in the grid's column order.
QVariantList FilaRecinto(const Recinto& r, qint64 orden, const QString& nombreMunicipio, const QString& nombreProvincia,
                         const QString& comarca);

}  // namespace Solicitantes
