#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "shell/text/error.h"

class cClaseDatosADO;

// The tables another database of the program gives an import, how their rows are matched, and where a candidate's
// rows are read from: shared by the copy and by the check of the values it would copy.
namespace Importar {

// What a run copies: applications, incidence sheets or both.
enum class TipoImportacionBD { Solicitudes, Incidencias, Todas };

// How the rows of a listed table are matched and written.
enum class FamiliaTabla {
    NoCopiada,    // D00REM, D00RES
    Solicitante,  // one row per applicant, replaced or inserted
    Clave,        // applicant rows with a key of their own, each updated or inserted
    Numero,       // rows of the number, inserted under the new number (the allegation lines too)
};

struct TablaImportada {
    QString codigo;  // the three letters after "D00" ("T00" for the work tables)
    QString tabla;
    FamiliaTabla familia = FamiliaTabla::Numero;
    QStringList clave;                           // key columns of the Clave family, besides the CIF/NIF
    bool solicitud = false, incidencia = false;  // fImpSol, fImpInc
    QString columnaCif() const { return QLatin1Char('F') + codigo + QStringLiteral("CIFNIF"); }
    // The number column for the kind: CODSOL for an application, NUMERO for a sheet; the allegation lines' is
    // FAINNUMERO for both.
    QString columnaNumero(bool incidencia) const;
};

// The work tables of an application's area summary, copied with applications after the listed tables.
QList<TablaImportada> TablasTrabajo();

// The local M00IMP rows for the kind, in the order of their codes.
QList<TablaImportada> TablasImportacion(cClaseDatosADO& datos, TipoImportacionBD tipo, Error& error);

// The rows of one applicant in one source table.
struct FilasOrigen {
    QStringList columnas;
    QList<QVariantList> filas;
};

// The rows of the source that the copy writes for source number n: a one-row table's first, every row of a keyed
// table (none when the source lacks a key column), the rows of the number of a per-number table.
QList<int> FilasACopiar(const TablaImportada& t, const FilasOrigen& f, int n, bool incidencia);

// Where the copy of one candidate reads its source rows: those of the applicant (exact CIF/NIF) in the table; for
// a per-number table those of number n may be all the reader gives.
class LectorOrigen {
public:
    virtual ~LectorOrigen() = default;
    virtual Error filas(const TablaImportada& tabla, const QString& cifNif, int numero, bool incidencia,
                        FilasOrigen& out) = 0;
};

// The position of a column in a list of names, letter case aside; -1 when it is not there.
int IndiceColumna(const QStringList& columnas, const QString& nombre);

}  // namespace Importar
