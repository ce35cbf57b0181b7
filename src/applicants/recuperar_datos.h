#pragma once

#include <QString>
#include <functional>

class cClaseDatosADO;
class cClaseDatosDAO;
class Prompter;

namespace Solicitantes {
struct DatosSolicitante;
struct EstadoSolicitante;
}  // namespace Solicitantes

// A new applicant's data taken over from the agency's databases: the sugar-beet producers' (PROREMAZU) and the
// previous campaign's applications ("CAP" + the campaign's two digits + "_SOLIC", "_RECINTOS", "_EXPLOT"). Every
// copy is offered by a question; the databases are read only.
namespace RecuperarDatos {

// The descriptions the look-ups of the copied codes found, for the labels beside them.
struct Descripciones {
    QString provincia;
    QString municipio;
    QString banco;
};

// Personal, representative, spouse and bank data of the CIF/NIF just typed (d.cifNif): the sugar-beet producers
// first, then (when that was missing or refused) the previous campaign. The data tab's look-ups of province,
// municipality and bank run as their fields are filled. True when data were copied: the retrieved-data flag that
// lets the enclosures and holdings be offered. Either database may be missing (nullptr).
bool DatosPersonales(cClaseDatosADO& datos, cClaseDatosDAO* remolacha, cClaseDatosDAO* anteriores, Prompter& prompter,
                     Solicitantes::DatosSolicitante& d, Solicitantes::EstadoSolicitante& estado,
                     Descripciones* descripciones = nullptr);

// The previous campaign's SIGPAC enclosures of the applicant that he has not declared, with the areas and trees of
// the campaign's SIGPAC (sigpac may be nullptr), in one transaction. recargar runs after the writes, before the
// closing message (the window reloads its grid there). True when the user took them; the window then runs the
// enclosure-incidence listing.
bool Recintos(cClaseDatosADO& datos, cClaseDatosDAO* anteriores, cClaseDatosDAO* sigpac, const QString& cifNif,
              Prompter& prompter, const std::function<void()>& recargar = {});

// The previous campaign's livestock holdings of the applicant (by CIF/NIF and farm name, both descending), each
// numbered by its place in that list, an old regional code made national; a holding he already has is left out. In
// one transaction; recargar as for the enclosures. True when the user took them.
bool Explotaciones(cClaseDatosADO& datos, cClaseDatosDAO* anteriores, const QString& cifNif, Prompter& prompter,
                   const std::function<void()>& recargar = {});

}  // namespace RecuperarDatos
