#pragma once

#include <QString>
#include <QVariant>

#include "shell/db/funciones_consultas.h"
#include "shell/text/error.h"

class cClaseDatosADO;

// The area calculators of the declaration windows: how an enclosure is shared among this application and the
// latest application of every other applicant, and the fallow that goes with an area of arable crops.
namespace Declaracion {

// Names of a province and of a municipality (by its cadastral code); empty when the reference tables lack them.
[[nodiscard]] Error NombresRecinto(cClaseDatosADO& datos, const QString& provincia, const QString& municipio,
                                   QString& nombreProvincia, QString& nombreMunicipio);

// Writes the parameters of "[Distribución catastral]".
[[nodiscard]] Error ParametrosDistribucion(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                           const QString& provincia, const QString& municipio, int poligono,
                                           qint64 parcela, int recinto);
inline const QString kConsultaDistribucion = QStringLiteral("[Distribución catastral]");

// Columns of the distribution list (0-based, in the query's order).
enum ColumnaDistribucion {
    kDisCifNif,
    kDisSolicitante,
    kDisSolicitud,
    kDisImpreso,
    kDisParcela,
    kDisCultivo,
    kDisVariedad,
    kDisSembrada,
    kDisSecReg,
    kDisAmb1,
    kDisAmb2,
    kDisInvisible,
    kDisColumnas
};

// Free areas of the enclosure: the applicant's (the enclosure's area less the sown area of his own rows, may be
// negative) and that of all applications (the area as shown, to 2 decimals, less every row's sown area).
struct LibresDistribucion {
    double solicitante = 0;
    double conjunto = 0;
};
LibresDistribucion CalculaLibres(double superficieRecinto, const Funciones::RowArray& filas, const QString& cifNif);
// Areas as the window shows them: "##,##0.00"; the free area of all applications below zero shows "0.00".
QString TextoSuperficie(double valor);
QString TextoLibreConjunto(double valor);

// The list as the window shows it (datos[field][row]): the current applicant's CIF/NIF, name and application
// empty, another applicant's only on his first row; the form as "PAC", "OLI", "CAS" (another form empties form and
// parcel number); S/R as "Secano" or "Regadío". Answers, per row, whether it is the current applicant's.
QList<bool> MuestraDistribucion(Funciones::RowArray& filas, const QString& cifNif);

// Fallow and yield indices of the comarca of a municipality (province and cadastral code); Null when missing.
struct IndicesComarca {
    QVariant ibs;
    QVariant irc;
};
[[nodiscard]] Error LeeIndicesComarca(cClaseDatosADO& datos, const QString& provincia, const QString& municipio,
                                      IndicesComarca& indices);
// The cadastral code of a municipality given by its INE code (the look-up of every province answers that one);
// empty when the reference tables lack it.
[[nodiscard]] Error CatastralMunicipio(cClaseDatosADO& datos, const QString& provincia, const QString& codigoIne,
                                       QString& catastral);
// An index as shown after "IBS:" and "IRC:" ("#0.00"); empty when missing.
QString TextoIndice(const QVariant& indice);
// Fallow for an area of arable crops: area / 100 x IBS rounded half up to 2 decimals, "####0.00"; "0,00" when
// there is no index or it is 0. An empty area counts as 0.
QString TextoBarbecho(const QString& area, const QVariant& ibs);

}  // namespace Declaracion
