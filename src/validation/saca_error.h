#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "shell/text/error.h"
#include "validation/ejecucion.h"
#include "validation/lote_errores.h"

namespace ResumenSuperficies {

// One finding of the area checks: code, subcode, up to five location values, the parcel and form numbers of the
// families that carry them, and up to three texts. What is not used stays 0 or empty.
struct Hallazgo {
    long codigo = 0;
    int subcodigo = 0;
    double n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    qint64 n5 = 0;
    QString texto;
    int k1 = 0, k2 = 0;
    QString texto2, texto3;
};

// How SacaError completes a finding's row: where its numbers go and how its text is built. Otra: the catalogue text
// alone.
enum class FamiliaHallazgo { A, B, C, D, E, F, G, H, I, J, K, Otra };
struct FamiliaCodigos {
    FamiliaHallazgo familia;
    std::vector<long> codigos;
};
// Every code of the error catalogue M00ERR, once, with its family.
const std::vector<FamiliaCodigos>& FamiliasHallazgos();
// The family of a code; nothing for a code the table lacks.
std::optional<FamiliaHallazgo> FamiliaDe(long codigo);

// Writes the finding as type "S" rows of D00ERR, numbered by the writer's own counter, which runs for as long as
// the program does; inside a step of the run they are written when the step ends. Code 31 of a modification writes
// nothing. A failure is reported and the run goes on.
void SacaError(Ejecucion& run, const Hallazgo& h);

// The run's list of parcel findings already written: an empty first entry means an empty list.
bool BuscarEnTablaErroresPAG(int impreso, int parcela, const QString& codigo, const TablaErroresPAG& lista);
void InsertarEnTablaErroresPAG(int impreso, int parcela, const QString& codigo, TablaErroresPAG& lista);

// A parcel finding written once per parcel (101, 102, 105, 113): true when this call wrote it.
bool SacaErrorParcela(Ejecucion& run, long codigo, int impreso, int parcela);

}  // namespace ResumenSuperficies
