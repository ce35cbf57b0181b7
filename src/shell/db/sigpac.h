#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include "shell/text/error.h"

class cClaseDatosDAO;

// The campaign's SIGPAC enclosure table ("SigPac" + campaign year), read-only, as every reader of the program takes
// it: one row per enclosure, keyed by province and municipality joined, polygon, parcel and enclosure.
namespace Funciones {

// One enclosure in the program's units: areas in hectares (the table keeps hundredths), coefficients in percent.
struct RecintoSigpac {
    QString codMun;  // province (2 digits) and municipality (3 digits)
    int poligono = 0;
    qint64 parcela = 0;
    int recinto = 0;
    QString codUso;
    double supTot = 0;
    double supEle = 0;
    double coeReg = 0;
    double coePas = 0;
    int cap = 0;
    int autoev = 0;
    int numAlm = 0, numPis = 0, numAlg = 0, numAve = 0, numNog = 0, numCas = 0;
};

// "FSIGCODMUN" of a province and municipality, padded with zeros to 2 and 3 digits (4 and 1 give "04001").
QString CodMunSigpac(const QString& provincia, const QString& municipio);

// The look-up condition of one enclosure and its values.
QString CondicionRecintoSigpac();
QVariantList ClaveRecintoSigpac(const QString& provincia, const QString& municipio, int poligono, qint64 parcela,
                                int recinto);

// Reads one enclosure (left in the data object's buffer of the table as well). False when SIGPAC does not have it
// or the read failed (error).
bool LeeRecintoSigpac(cClaseDatosDAO& sigpac, const QString& provincia, const QString& municipio, int poligono,
                      qint64 parcela, int recinto, RecintoSigpac& r, Error& error);

// The enclosures of one SIGPAC parcel in enclosure order. False when SIGPAC has none or the read failed (error).
bool RecintosParcelaSigpac(cClaseDatosDAO& sigpac, const QString& provincia, const QString& municipio, int poligono,
                           qint64 parcela, QList<RecintoSigpac>& recintos, Error& error);

}  // namespace Funciones
