#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <optional>

#include "applicants/fichas_solicitante.h"
#include "applicants/solicitante.h"
#include "applications/guardar_solicitud.h"
#include "declaration/guardar_declaracion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/report/report_page.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"

// An office with a few applications for the form reports, made as the program makes them (the applicant window's
// save, the application window's save, the entitlement frame's save); the form issues grow it:
//  - kPersona 12345678Z, with spouse and bank: application 1 ordinary, area only; application 2 a modification.
//  - kGanadero 11111111H, without bank, with a bovine and sheep-and-goat holding: application 1 livestock.
//  - kRemolacha 22222222J: application 1 complementary sugar beet.
//  - kEmpresa B12345674, a company with its legal representative: application 1 with agri-environment measures and
//    subrogation of commitments, filed individually.
// The data object's clock stands at kHoy.
class OficinaImpresion {
public:
    static const QString kPersona;
    static const QString kGanadero;
    static const QString kRemolacha;
    static const QString kEmpresa;
    static const QDate kHoy;

    OficinaImpresion();

    TestDb t;
    FakePrompter prompter;
    cClaseDatosADO datos;
    Solicitantes::Contexto contexto;

    // The applicant as the applicant window saves him; false (and the prompter's messages) when the save refused.
    bool guardaSolicitante(Solicitantes::DatosSolicitante d);
    // A new application with these marks, as the application window saves it.
    bool guardaSolicitud(Solicitudes::CabeceraSolicitud c);
    // An entitlement as the entitlement frame saves it.
    bool guardaDerecho(const QString& cifNif, int numero, int tipo, bool justificaSuperficie, double importe);
    // The entitlement options A.1-B.3 of a stored applicant, as the options tab saves them.
    bool guardaOpciones(const QString& cifNif, const Solicitantes::OpcionesDerechos& opciones);
    // The page counts of D00IMP and their total, as the print preparation stores them (with the province of the
    // declaration when given).
    void paginas(const QString& cifNif, int solicitud, const QMap<QString, int>& conteos,
                 const QString& provincia = {});
    // A livestock holding of the applicant in his municipality, as the applicant window saves it; its order number
    // (-1 when the save refused).
    qint64 guardaExplotacion(const QString& cifNif, const QString& codigo, int tipo = 1);
    // An enclosure of the applicant's SIGPAC tab, as that tab saves it.
    bool guardaRecinto(const QString& cifNif, Solicitantes::Recinto r);
    static Solicitantes::Recinto recinto(int poligono, int parcela, int recinto, double superficie);
    // One enclosure line of a parcel: the enclosure and the area the parcel uses of it.
    struct LineaParcela {
        Solicitantes::Recinto recinto;
        double superficie = 0;
    };
    // The subrogated area of a line and its previous holder.
    struct Subrogada {
        QString nif;
        double superficie = 0;
    };
    // A new parcel of the form with its lines, as the declaration window saves it (the enclosures saved first in
    // the applicant's SIGPAC tab); codVar empty for a crop without varieties; medida the first rural-development
    // code, or "first|second".
    bool guardaParcela(const QString& cifNif, int solicitud, int impreso, int numero, const QString& codPrd,
                       const QString& codVar, const QList<LineaParcela>& lineas, const QString& linAyu = QString(),
                       const QString& medida = QString(), const QList<Subrogada>& subrogadas = {});
    // The area declaration of kPersona's application 1: cotton of variety 189 on three enclosures, olive (no
    // variety) on polygon 0, and permanent pasture on an enclosure of CAP 75 and revision coefficient 80.
    void declaracionPac();
    // The area declaration window holding such a parcel, new, its enclosures saved first in the applicant's SIGPAC
    // tab; nothing, the prompter told why, when an enclosure's save refused.
    static std::optional<Declaracion::DeclaracionVentana> VentanaParcela(
        cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, int impreso, int numero,
        const QString& codPrd, const QString& codVar, const QList<LineaParcela>& lineas, const QString& linAyu,
        const QString& medida = QString(), const QList<Subrogada>& subrogadas = {});
    // The same on any data object (the benchmarks' offices); false, the prompter told why, when a save refused.
    static bool GuardaParcela(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                              int impreso, int numero, const QString& codPrd, const QString& codVar,
                              const QList<LineaParcela>& lineas, const QString& linAyu, const QDate& hoy,
                              const QString& medida = QString(), const QList<Subrogada>& subrogadas = {});
    // Closed as a final print closes it: state 2, the control code, the version and the print date.
    void cierra(const QString& cifNif, int solicitud, int dc, const QString& version);

    static Solicitantes::DatosSolicitante persona();
    static Solicitantes::DatosSolicitante empresa();
    static Solicitudes::CabeceraSolicitud cabecera(const QString& cifNif, int solicitud,
                                                   std::initializer_list<const char*> marcas);
};

// A form run over one application with the values the print run hands it (draft or final), as a document.
ReportDocument FormularioImpreso(cClaseDatosADO& datos, const QString& informe, const QString& cifNif, int solicitud,
                                 bool borrador);
// Its page dump.
QString PaginasFormulario(cClaseDatosADO& datos, const QString& informe, const QString& cifNif, int solicitud,
                          bool borrador);
