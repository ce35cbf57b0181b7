#pragma once

#include <QString>

#include "applicants/derechos.h"
#include "applicants/solicitante.h"
#include "shell/text/error.h"

class cClaseDatosADO;
class cClaseDatosDAO;
class Prompter;

// The saves of the applicant window's detail tabs: one SIGPAC enclosure (D00PCA), one livestock holding (D00EXP),
// one ear tag (D00CRO) and one payment entitlement (D00DER). Each checks the frame in its tab's order (the first
// failure shows its message and names the field to focus), then reads the applicant's row by the key typed: found,
// it is updated; not found, a new row is inserted, so a changed key adds a row and leaves the old one. A save's
// writes run in one transaction.
namespace Solicitantes {

struct ResultadoFicha {
    bool guardado = false;
    QString campo;              // the field that gets the focus after a failed check
    bool nuevo = false;         // a row was inserted (the tab's grid adds it); otherwise the current row is refreshed
    qint64 orden = 0;           // the order number of the row written
    bool escrito = false;       // a row was written (an empty entitlement frame writes none)
    bool tieneDerechos = true;  // after an entitlement save: the entitlements tab stays offered
};

// ---- Tab 2: SIGPAC enclosure

struct Recinto {
    QString provincia;
    QString municipio;  // cadastral code
    int poligono = 0;
    qint64 parcela = 0;
    int recinto = 0;
    double superficie = 0;  // hectares
    double cap = 0;         // percent
    double coeficienteRevision = 0;
    bool alegacion = false;
    // As the SIGPAC boxes show them.
    int almendros = 0, pistachos = 0, algarrobos = 0, avellanos = 0, nogales = 0, castanos = 0;
    double naranjo = 0, mandarino = 0, limonero = 0, pomelo = 0;
    QString codigoUso;
};

// The SIGPAC enclosure table of the campaign.
inline const QString kTablaSigpac = QStringLiteral("SigPac2013");

// sigpac: the campaign's SIGPAC database, or nullptr when it was not handed over (the SIGPAC warnings are skipped).
ResultadoFicha GuardarRecinto(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, Recinto& r,
                              cClaseDatosDAO* sigpac);

// The requested area of every open application's parcel line on the enclosure follows its coefficients; those
// applications are reopened. Lines of closed applications, or of applications with a graphic delimitation, stay.
// Runs inside the caller's transaction when there is one; the information message comes first when lines exist.
[[nodiscard]] Error RecalculaSuperficieSolicitada(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                                  const Recinto& r);

// ---- Tab 3: livestock holding

struct Explotacion {
    QString codigo;
    QString paraje;
    QString provincia;
    QString municipio;  // INE code
    double superficie = 0;
    int tipo = 0;      // 1 Bovino, 2 Ovino-Caprino, 3 Bovino-Ovino-Caprino, 4 Otros; 0 none chosen
    qint64 orden = 0;  // of the holding shown; 0 for a new one
};

ResultadoFicha GuardarExplotacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, Explotacion& x);

// Characters 3 to 7 of a holding code: its province and INE municipality.
QString MunicipioDeExplotacion(const QString& codigo);
// Tells (never refuses) when the code's municipality is not the holding's province and municipality.
void CompruebaMunicipioExplotacion(Prompter& prompter, const QString& codigo, const QString& provincia,
                                   const QString& municipio, bool silencioso = false);

// ---- Tab 4: ear tag

struct Crotal {
    QString identificador;
    int sexo = -1;  // 0 "Bovino macho", 1 "Vaca", -1 none chosen
    QString tipo;   // the type list's text ("V=Vaca nodriza"); empty when none is chosen
};

// The identifier is replaced by its normalised form.
ResultadoFicha GuardarCrotal(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, Crotal& c);

// ---- Tab 6: payment entitlement

// An empty frame writes nothing; either way the entitlements are renumbered and the applicant's options checked
// (CompruebaOpcionesDerechos), which decides whether the entitlements tab stays offered.
ResultadoFicha GuardarDerecho(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, const Derecho& x,
                              const OpcionesDerechos& opciones);

// Order numbers 1..n of the applicant's entitlements in their list order; rows already numbered are not written.
[[nodiscard]] Error RenumerarDerechos(cClaseDatosADO& datos, const QString& cifNif);

// The next order number of a new holding or entitlement of the applicant: the highest + 1, 1 when there is none.
int SiguienteExplotacion(cClaseDatosADO& datos, const QString& cifNif);
int SiguienteDerecho(cClaseDatosADO& datos, const QString& cifNif);

}  // namespace Solicitantes
