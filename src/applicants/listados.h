#pragma once

#include <QString>
#include <memory>

#include "shell/report/report.h"
#include "shell/report/report_listing.h"
#include "shell/db/rowlist.h"

class cClaseDatosADO;

namespace Listados {

// The applicant's name as the one-applicant listings head it: the first name, then the surnames, each without its
// trailing blanks, joined by blanks and trimmed.
QString NombreCompleto(const QString& nombre, const QString& apellido1, const QString& apellido2);

// The office-wide listings of the listing window, in its order of options.
enum class Opcion { Alfabetico, Municipio, NumeroExpediente, SinSolicitud, Banco, Importes, ConNotas };
inline constexpr int kOpciones = 7;
// The option's caption in the window, its report and the preview's caption.
QString textoOpcion(Opcion opcion);
std::unique_ptr<Report> creaListado(cClaseDatosADO& datos, Opcion opcion);
QString tituloVistaPrevia(Opcion opcion);

}  // namespace Listados

// A listing of one applicant's rows: the common listing page with "Solicitante:", the CIF/NIF and the name under
// the titles, and its rows from a named query run with "[CIFNIF]" = LetCifNif.
class ListadoDeSolicitante : public ListingReport {
public:
    QString LetCifNif;
    QString LetNombre;

protected:
    ListadoDeSolicitante(cClaseDatosADO& datos, const QString& nombre, const QString& titulo3, QString consulta);
    void reportStart() override;
    // Further query parameters, set before the query runs.
    virtual void parametros() {}
    // Moves the condition line and the column headings a line down, under "Solicitante:", for the reports that
    // write a condition; before the columns are added.
    void reservaCondiciones();

    cClaseDatosADO& datos_;

private:
    QString consulta_;
};
