#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "applicants/fichas_solicitante.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The applicant's ear-tagged animals (D00CRO): the sex and type lists, the toolbar's defaults for new ear tags and
// the delete of an ear tag (its save is GuardarCrotal).
namespace Solicitantes {

// Sex of the frame's option buttons.
enum SexoCrotal : int { kSinSexo = -1, kMacho = 0, kVaca = 1 };

// The cow types of cboCroTipo (after the prompt): "V=Vaca nodriza", "N=Novilla".
const QStringList& TiposVaca();
// The item of the type list a "code=name" text selects, compared without regard to letter case (the reference
// names may be stored in capitals); empty when none.
QString TipoVacaDe(const QString& codigoNombre);

// The toolbar's default combos for new ear tags.
const QStringList& SexosHerramienta();                  // "Sexo", "Bov. Macho", "Vaca"
const QStringList& TiposHerramienta();                  // "Elija Tipo", "V. Nodriza", "Novilla"
bool TiposHerramientaHabilitados(const QString& sexo);  // a picked sex beginning with "V"
// The sex of a new ear tag: "Vaca" when the toolbar's sex begins with "V", else "Bovino macho".
SexoCrotal SexoNuevoCrotal(const QString& sexoHerramienta);
// The type list's index for a new ear tag: 1 for a type beginning with "V" or ending with "1", 2 for "N" or "2",
// 3 for "T", -1 (no selection) otherwise.
int IndiceTipoNuevoCrotal(const QString& tipoHerramienta);

// Deletes the ear tag and its dependants.
[[nodiscard]] Error BorrarCrotal(cClaseDatosADO& datos, const QString& cifNif, const QString& identificador);

// The grid row of a saved ear tag, without its "TORVEL" cell (kept as it was): order, tag, sex name, type name,
// TORVEL (null), type code.
QVariantList FilaCrotal(cClaseDatosADO& datos, qint64 orden, const Crotal& c, Error& error);

}  // namespace Solicitantes
