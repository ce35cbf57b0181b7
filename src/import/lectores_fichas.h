#pragma once

#include <QHash>
#include <QPair>
#include <QString>

#include <optional>

#include "declaration/referencia_cultivo.h"
#include "import/bloque_remesa.h"
#include "shell/text/error.h"

class cClaseDatosADO;

// The readers of an incidence sheet's block: each record of a sheet remittance file turned into rows of the sheet
// tables, and the applicant's enclosures and ear tags kept in step with what the sheet proposes. The records are
// read at their writer's columns; the caller runs them in the sheet's transaction.
namespace Importar {

inline const QString kVentanaFichas = QStringLiteral("frmImportarIncidencias");

class LineaRemesa;

// The incidences of D00INC by first validation and running number with their criterion, read once for a run.
class DiagnosticosFicha {
public:
    // The criterion of the incidence; nothing when D00INC does not hold it.
    std::optional<qint64> criterio(cClaseDatosADO& datos, qint64 validacion, qint64 incidencia, Error& error);

private:
    bool leidos_ = false;
    QHash<QPair<qint64, qint64>, qint64> criterios_;
};

// The incidence a USO, GAN or OIN record answers: its validation number (27-28), incidence number (31-36) and
// criterion (41-44 in USO, 37-40 in GAN and OIN), read from the characters (what does not read is 0), and what
// D00INC holds of it.
struct DiagnosticoRegistro {
    qint64 validacion = 0, incidencia = 0, criterio = 0;
    bool existe = false;
    qint64 criterioGuardado = 0;
    bool aceptado() const { return existe && criterio == criterioGuardado; }
};
// Whether the type is one the check reads.
bool EsLineaFicha(const QString& tipo);
[[nodiscard]] Error CompruebaDiagnostico(cClaseDatosADO& datos, DiagnosticosFicha& diagnosticos, const LineaRemesa& l,
                                         DiagnosticoRegistro& d);

// What the readers of one sheet share.
struct EstadoFicha {
    explicit EstadoFicha(cClaseDatosADO& d) : datos(d) {}
    cClaseDatosADO& datos;
    EstadoImportadas estado = EstadoImportadas::Abiertas;
    QString cifNif;
    int numero = 0;                       // the new sheet's
    QHash<QString, qint64> tiposDerecho;  // M00TDE by the first letter of the name
    QHash<qint64, QString> destinos;      // M00VAL's FVALINCDES by criterion
    bool tablasLeidas = false;
};

// The variety as the sheet's save stores it: a crop whose table holds one row carries that row's code where the line
// names no other variety (blanks, "000" or "..."); otherwise "..." for blanks, and for "000" of a crop whose
// no-variety code is not "000".
QString VariedadFichaLeida(const QString& cultivo, const QString& variedad,
                           const Declaracion::VariedadesCultivo& variedades);

[[nodiscard]] Error ImportaFIC(EstadoFicha& f, const LineaRemesa& l);
[[nodiscard]] Error ImportaUSO(EstadoFicha& f, const LineaRemesa& l, const DiagnosticoRegistro& d);
[[nodiscard]] Error ImportaGAN(EstadoFicha& f, const LineaRemesa& l, const DiagnosticoRegistro& d);
[[nodiscard]] Error ImportaOIN(EstadoFicha& f, const LineaRemesa& l, const DiagnosticoRegistro& d);

// The applicant's ear tag: inserted with his next order number when he lacks it, then its sex, type and register
// flag ("S" true) set.
[[nodiscard]] Error CargaCrotal(cClaseDatosADO& datos, const QString& cifNif, const QString& crotal,
                                const QString& sexo, const QString& tipo, const QString& registro);

}  // namespace Importar
