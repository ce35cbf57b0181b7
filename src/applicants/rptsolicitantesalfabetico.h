#pragma once

#include "shell/report/report_listing.h"

class SqliteDatabase;

// Every applicant with the address, ordered by name (landscape).
class rptSolicitantesAlfabetico : public ListingReport {
public:
    explicit rptSolicitantesAlfabetico(SqliteDatabase& db);
    // The error of the query, when it failed (the listing then has no lines).
    const Error& errorInicio() const { return error_; }

protected:
    void reportStart() override;

private:
    SqliteDatabase& db_;
    Error error_;
};
