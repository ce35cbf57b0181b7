#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// Code and name of every user, ordered by code.
class rptUsuarios : public ListingReport {
public:
    explicit rptUsuarios(cClaseDatosADO& datos);

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
};
