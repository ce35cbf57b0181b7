#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "shell/text/error.h"
#include "shell/db/funciones_consultas.h"

class cClaseDatosADO;

// The applicant list of the applicant window.
namespace Solicitantes {

// Columns of the list, in the order of its query.
enum ColumnaLista : int {
    kColCifNif = 0,
    kColSolicitante,
    kColNumExp,
    kColMunicipio,
    kColProvincia,
    kColBanco,
    kColRepresentante,
    kColNumSolicitudes,
};
inline constexpr int kColumnasLista = 8;

// The list's user filter: "%" (every applicant) for an administrator, else the user's own code (the applicants
// whose row the user wrote last).
QString FiltroUsuario(const QString& tipoUsuario, const QString& codigoUsuario);

// The list's query, with one placeholder for the user filter. Municipality, province and bank are joined so that
// an applicant whose municipality is missing from the reference tables is still listed.
QString ConsultaListaSolicitantes();

// Runs the list into the array (field by row); filas and columnas take its counts.
[[nodiscard]] Error CargaListaSolicitantes(cClaseDatosADO& datos, const QString& filtroUsuario,
                                           Funciones::RowArray& lista, int& filas, int& columnas);

// The cells 0 to 6 of a list row as the data tab holds the applicant (RefrescaSolicitantes); the number of
// applications is not among them.
struct CeldasSolicitante {
    QString cifNif, apellido1, apellido2, nombre, numeroExpediente;
    QString municipio, provincia, banco;  // the names the tab's labels show
    QString apellido1Representante, apellido2Representante, nombreRepresentante;
};
QVariantList FilaListaSolicitante(const CeldasSolicitante& c);

}  // namespace Solicitantes
