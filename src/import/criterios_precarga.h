#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "import/origen_base_datos.h"
#include "import/precarga_remesa.h"

// The criteria of the application import window over its pre-load: province and the six flags.
namespace Importar {

// A flag criterion as its check box holds it: 0 unchecked (false required), 1 checked (true required), 2 grayed
// (no condition).
struct CriteriosPrecarga {
    QString provincia = QStringLiteral("%");  // a province name, or "%" for all
    int superficie = 2, ganaderia = 2, ic = 2, pac = 2, amb = 2, soloRem = 2;
};

// A remittance file's candidate as a row of the pre-load: number 0, kind "S", its flags, PAC and AMB not set, the
// province by its name.
FilaPrecarga FilaPrecargaRemesa(const Candidato& c);

// The positions of the rows that meet the criteria (their provincia holds the province's name). A row without a
// value for a flag (a remittance file gives none for PAC and AMB) meets only "no condition".
QList<int> AplicaCriterios(const QList<FilaPrecarga>& filas, const CriteriosPrecarga& criterios);

// The caption of the criteria: with todas false "Listado de DECLARACIONES para la Provincia de " + the province and
// the four flags in words (a box checked or grayed counts as "CON"); with todas true the caption of all provinces.
QString TextoCriterio(bool todas, const QString& provincia, int superficie, int ganaderia, int ic, int soloRem);
inline const QString kCriterioTodas = QStringLiteral("Listado de DECLARACIONES para TODAS las Provincias .");
QString TextoCriterioProvincia(const QString& provincia);  // "... disponibles en la Provincia de " + upper case
inline const QString kTodasProvincias = QStringLiteral("TODAS");

// The provinces of the rows at those positions, in order of first appearance, then "TODAS".
QStringList ProvinciasPrecarga(const QList<FilaPrecarga>& filas, const QList<int>& posiciones);

// The columns of the application import window's grid (field by row) for the rows at those positions: CIF/NIF,
// applicant, number, kind, exists, entity code, state (not set), the flags and the province's name.
QList<QVariantList> FilasGridSolicitudes(const QList<FilaPrecarga>& filas, const QList<int>& posiciones);

}  // namespace Importar
