#pragma once

#include <QString>

class SqliteDatabase;

// An office grown from a model application that the program made: copies of the model's applicant and application
// under other CIF/NIFs.
namespace Bench {

// The CIF/NIF of copy k, a valid NIF.
QString NifCopia(int k);

// Copies k = desde..hasta of the model's applicant and application under NifCopia(k): every row of a table whose
// CIF/NIF column holds the model's, of the model application or of none when the table has an application number;
// each copy's identifiers out of the way of the others'. With recintosPropios each copy has SIGPAC enclosures of its
// own, none shared with the model or another copy: polygon + k % 1000 and parcel + 1000 * (k / 1000) in every
// column of an enclosure's key (the model's parcels numbered below 1000); otherwise the copies declare the model's
// enclosures. One transaction; a failure stops the benchmark.
void CopiaSolicitud(SqliteDatabase& db, const QString& cif, int sol, int desde, int hasta,
                    bool recintosPropios = false);

}  // namespace Bench
