#pragma once

#include <QList>
#include <QString>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;
namespace TextFile {
class Reader;
}

// The check of an application's block as written: line lengths, entity code, record types, the records' coherence
// and the control code.
namespace Remesar {

// A finding of a remittance run: the applicant, the message, the application.
struct IncidenciaRemesa {
    QString cifNif;
    QString texto;
    int solicitud = 0;

    bool operator==(const IncidenciaRemesa&) const = default;
};

// Checks the CIF/NIF's first block in the file at ruta (carpeta and nombre name the same file for the code). True
// when it passed; false with exactly one finding appended, or none when the application's rows could not be read
// or the file could not be read (that error is reported). With compararCodigo the code in the file must be the one
// computed; without it (the final print's temporary block) only a code that cannot be computed fails.
bool VerificacionPOSTERIOR(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                           const QString& ruta, QList<IncidenciaRemesa>& incidencias, bool compararCodigo,
                           const QString& carpeta, const QString& nombre);
// The same, codes compared, over the block's bytes as the file holds them once coded (from its "*" line): the run
// that has just written and coded the block checks it without reading it back.
bool VerificacionPOSTERIOR(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                           const QByteArray& bloque, QList<IncidenciaRemesa>& incidencias);

// The reader's next line in upper case; false at the end, or on a failure, which goes to e.
bool LineaMayusculas(TextFile::Reader& lector, QString& linea, Error& e);
// The finding about a block's control code, empty when it is accepted: it could not be computed, or, compared, it
// differs from the one in the file.
QString HallazgoCodigo(long calculado, bool compararCodigo, long codigoFichero);

// The finding about a block's nine-character entity code, empty when it is accepted: provinciaAjena when its
// province is not one of those accepted, else "Código de entidad incorrecto (...)" for an unknown entity, a kind
// other than "1" or "2", or a collaborating office missing from M00CEC. A failed read goes to e.
QString HallazgoEntidad(cClaseDatosADO& datos, const QString& entidad, const QString& provinciaAjena, Error& e);

}  // namespace Remesar
