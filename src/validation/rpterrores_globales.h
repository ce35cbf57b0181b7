#pragma once

#include "shell/report/report_listing.h"
#include "validation/errores_globales.h"

// The listings of the office-wide checks: a boxed header per finding (204) or per applicant (310, 313) and a line
// in a fixed-pitch font per declared line or location under it.
class rptErrorGlobal : public ListingReport {
public:
    rptErrorGlobal(const QString& nombre, const QString& titulo, bool porSolicitante, bool conRecinto);

protected:
    void setResultado(const Validacion::ResultadoErrores& r);
    void reportEnd() override;
    QVariant groupKey(int level, const ReportRow& row) const override;
    void formatGroupHeader(int level, const ReportRow& row) override;

private:
    Validacion::ResultadoErrores resultado_;
    bool porSolicitante_;
    bool conRecinto_;
};

class rptError204 : public rptErrorGlobal {
public:
    rptError204();
    void SetError204(const Validacion::ResultadoErrores& r) { setResultado(r); }
};

class rptError310 : public rptErrorGlobal {
public:
    rptError310();
    void SetError310(const Validacion::ResultadoErrores& r) { setResultado(r); }
};

class rptError313 : public rptErrorGlobal {
public:
    rptError313();
    void SetError313(const Validacion::ResultadoErrores& r) { setResultado(r); }
};
