#pragma once

#include <QString>
#include <QVariant>

class Prompter;
class cClaseDatosADO;

// The office's other capture workstations (M00PGB) and the post's responsible person (the M00ENT row).
namespace Administracion {

inline const QString kTablaPuestos = QStringLiteral("M00PGB");

struct DatosPuesto {
    QString codigo;
    QString nombre;
    QString carpeta;  // folder of the workstation's database
    QVariant sello;   // the row's stamp when read
};

// The workstation's row; hay false when the code has none. Errors go to the error path ("CargaDatos").
bool LeePuesto(cClaseDatosADO& datos, Prompter& prompter, const QString& codigo, DatosPuesto& puesto, bool& hay);
// "Ya existe un puesto con ese código" when another row than the one read holds the code.
bool CompruebaCodigoPuesto(cClaseDatosADO& datos, Prompter& prompter, const QString& codigoLeido,
                           const QString& codigo);
// Inserts (codigoLeido empty) or updates the row; true when saved.
bool GuardaPuesto(cClaseDatosADO& datos, Prompter& prompter, const QString& codigoLeido, const DatosPuesto& puesto);
bool BorraPuesto(cClaseDatosADO& datos, Prompter& prompter, const QString& codigo);

inline const QString kBusquedaPuestos =
    QStringLiteral("SELECT M00PGB.FPGBCODIGO AS Código , M00PGB.FPGBNOMBRE AS Nombre FROM M00PGB");
inline const QString kPuestoRepetido = QStringLiteral("Ya existe un puesto con ese código");

struct DatosResponsable {
    QString nombre;
    QString nif;
    QString cargo;
    QVariant sello;
};

// The post's row of M00ENT; false (with the error reported under procedure) when it cannot be read.
bool LeeResponsable(cClaseDatosADO& datos, Prompter& prompter, DatosResponsable& r);
// Writes the three values over the row read; false when the data class refuses (the error is reported).
bool GuardaResponsable(cClaseDatosADO& datos, Prompter& prompter, const DatosResponsable& r);

}  // namespace Administracion
