#pragma once

#include "applications/comprobacion_solicitud.h"
#include "printing/forms/formulario_oficial.h"

namespace Impresion {

// The lines the checking list prints for an application's stored documents ("[Consulta Linea DLC]" rows), texts
// and plans ("[Consulta Linea CLC]" rows), and how many of them are document lines.
QStringList LineasListadoGuardado(const ReportRows& documentos, const Solicitudes::Alegaciones& textos,
                                  const ReportRows& croquis, int* lineasDocumentos = nullptr);
// The same read from the database for the application ([CIFNIF] and [Solicitud] written here).
QStringList LineasListadoSolicitud(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

// The checking list ("Listado de Comprobación"): the collaborating entity's certificate in the head of every page,
// then 25 lines a page in a fixed-pitch font (the documents, the allegation texts, the plans; blank lines fill the
// last page), and a foot with the earlier-campaign box, the date, the signatures, the control code and "Impreso" n
// "de" N, hidden on a page closed while document lines are still to come. Laid out on the listing's page.
class rptListadoComprobacion : public FormularioOficial {
public:
    static constexpr int kLineas = 25;

protected:
    // banco: the office's entity is a bank, and the head certifies the applicant's account at it.
    rptListadoComprobacion(const QString& nombre, cClaseDatosADO& datos, bool banco);

    QString consulta() const override { return QStringLiteral("[Consulta Linea DLC]"); }
    QString campoPaginas() const override { return QStringLiteral("FIMPNLISTC"); }
    bool quedanFilas() const override { return posicion_ < lineas_.size(); }
    bool cabeceraSinFilas() const override { return true; }
    void inicio() override;
    void rellenaCabeceraFormulario() override;
    void rellenaPieFormulario() override;
    Error rellena() override;

private:
    bool banco_;
    QStringList lineas_;
    int lineasDocumentos_ = 0;
    ReportRows entidad_;
    bool individual_ = false;
    ReportRows dg_;
};

class rptLCBanco : public rptListadoComprobacion {
public:
    explicit rptLCBanco(cClaseDatosADO& datos);
};

class rptLCNoBanco : public rptListadoComprobacion {
public:
    explicit rptLCNoBanco(cClaseDatosADO& datos);
};

}  // namespace Impresion
