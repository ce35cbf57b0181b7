#pragma once

#include <QString>

#include "shell/db/bd_campana.h"

class ProgressWindow;
class Prompter;
class cClaseDatosADO;
class cClaseDatosDAO;

// The applicant's last area declaration brought from the agency's campaign databases into an application that has no
// parcel yet: its parcels (D00PAG), their enclosure lines (D00PAC) and the enclosures the applicant lacks (D00PCA).
namespace Solicitudes {

// The width class of a parcel: 0 below 1.8 m, 1 from 1.8 m to below 3.6 m, 2 from 3.6 m.
int ClaseAnchura(double metros);

// Whether the product keeps the variety "000" in the previous campaign's files and the graphic delimiter's file;
// any other product's "000" means no variety ("...").
bool ConservaVariedadCero(const QString& producto);

// The warning for the source parcels left out, in the singular for one and in the plural for more.
QString AvisoParcelasNoRecuperadas(int cuenta);

// RecuperaSuperficiesPSU (present campaign) and RecuperaSuperficiesAnnoAnterior (previous campaign) into the open
// application: products and varieties of the previous campaign converted through M00CPV, aid letters checked
// against the product and converted, widths given as their class, new enclosures with the SIGPAC data of sigpac
// (nullptr: written as without a SIGPAC row). A parcel without area, valid product or valid aid lines is left out
// and counted. All rows in one transaction: a failure (reported as the gateway's) leaves none. A file that cannot
// be opened, or that holds an area or width whose rounded value is not a finite number or a key outside the 32-bit
// range, is told and asked about as one that cannot be opened; nothing is written then. The previous campaign shows
// its progress in the window's progress bar (barra may be nullptr). The file is read under the progress window
// espera (may be nullptr), whose cancel stops a read that does not end: nothing is written then, nothing told. True
// when a declaration was written; with `fallo`, it is set when an error was reported.
bool RecuperaSuperficies(cClaseDatosADO& datos, Prompter& prompter, ProgressWindow* barra, ProgressWindow* espera,
                         Funciones::Campana campana, const QString& carpeta, cClaseDatosDAO* sigpac,
                         const QString& cifNif, int solicitud, bool* fallo = nullptr);

// The offer made when the declaration of an application is opened: only while it has no parcel and is not a
// complementary sugar-beet application; by the user's two folders, the present campaign's question first, and the
// recovery of the question answered Yes. True when a declaration was written; with `fallo`, it is set when an error
// was reported.
bool OfreceRecuperarSuperficies(cClaseDatosADO& datos, Prompter& prompter, ProgressWindow* barra,
                                ProgressWindow* espera, const QString& carpetaActual, const QString& carpetaAnterior,
                                cClaseDatosDAO* sigpac, const QString& cifNif, int solicitud,
                                bool complementariaRemolacha, bool* fallo = nullptr);

}  // namespace Solicitudes
