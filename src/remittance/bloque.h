#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

#include "shell/db/rowlist.h"
#include "shell/text/error.h"
#include "shell/text/fixed_record.h"

class cClaseDatosADO;
struct RecordLayout;

namespace TextFile {
class Writer;
}

// What the record writers of an application block share: the block's common key, the field rule of the CIF/NIF
// parts and the writing of a record line from a query row.
namespace Remesar {

inline const QString kModulo = QStringLiteral("Remesar");
inline const QString kModuloAmb = QStringLiteral("RemesarAmb");

// One of the three pieces a CIF/NIF is written in: parte 1 the leading letter or a blank, 2 the eight characters
// after it or the first eight, 3 the trailing letter or a blank. An empty or Null value gives a blank, "00000000"
// and a blank.
QString ParteNifRemesa(const QVariant& valor, int parte);

// The common key of an application block, prepared once by the block writer and read by every record writer.
struct ClaveRemesa {
    QString provinciaDec;                         // D00IMP.FIMPPRODEC
    QString numExpediente;                        // D00SOL.FSOLNUMEXP
    QString nifLetraIni, nifCuerpo, nifLetraFin;  // the applicant's CIF/NIF parts
    QString entidadBloque;                        // D00SOL.FSOLCODENT in nine columns and "0000"

    static ClaveRemesa de(const QString& cifNif, const QVariant& numExpediente, const QVariant& codigoEntidad);
};

// One application's block being written: the data object, the key, the application and the open file.
struct Bloque {
    cClaseDatosADO& datos;
    const ClaveRemesa& clave;
    QString cifNif;
    int solicitud = 0;
    TextFile::Writer& fichero;
};

// The lines of one record type written from the rows of a query. Each field of the layout takes the value the
// writer set for the line (pon), else the block key's, else its CIF/NIF part (field "COLUMN/n") or the value of the
// row's column of its name; a field that has none of them is an error, as a missing column is.
class LineasRegistro {
public:
    LineasRegistro(const RecordLayout& layout, const RowList* filas);

    // A value the writer works out, for the next line only.
    void pon(const QString& campo, const QVariant& valor);
    // Writes the line of the row (of the rows given; -1 for none) and forgets the values set with pon.
    Error escribe(Bloque& b, int fila = -1);

private:
    enum class Fuente { Clave, Parte, Columna, Derivado };
    struct Origen {
        const FixedRecord::Field* campo;
        Fuente fuente;
        int indice;    // key field, or the row's column
        int parte;     // of a CIF/NIF part
        int posicion;  // of the field in the layout
    };
    // Where each field's value comes from, worked out once per layout and set of query columns.
    struct Origenes {
        QList<Origen> lista;
        bool distintos = false;  // the layout's field names are all different: values go by position
    };
    static std::shared_ptr<const Origenes> origenesDe(const RecordLayout& layout, const RowList* filas);

    const RecordLayout& layout_;
    const RowList* filas_;
    std::shared_ptr<const Origenes> origenes_;
    const QHash<QString, int>& porNombre_;  // field name -> its origin, one map per layout
    QList<QVariant> derivados_;             // by origin: the value set with pon
    QList<bool> puestos_;                   // by origin: whether pon set one
    QString ajeno_;                         // a name set with pon that the layout lacks
    FixedRecord::Values valores_;
    QList<QVariant> porCampo_;  // by field of the layout, when its names are all different
};

// Which rows of a query give a line.
enum class Filas { Todas, Primera };
// Called for each row before its line: sets the values the writer works out; false when the row gives no line.
using Deriva = std::function<bool(const RowList& filas, int fila, LineasRegistro& linea)>;

// The named query run with [CIFNIF] and, unless soloCifNif, [SOLICITUD] of the block.
RowList Consulta(Bloque& b, const QString& nombre, Error& error, bool soloCifNif = false);
// The lines of a type, one per row of the named query (the first only with Filas::Primera).
Error EscribeFilas(Bloque& b, const QString& tipo, const QString& consulta, Filas filas, const Deriva& deriva = {},
                   bool soloCifNif = false);

// The error of a writer, with its module and procedure.
inline Error EnEscritor(Error e, const QString& procedimiento, const QString& modulo = kModulo)
{
    if (e) e.at(modulo, procedimiento);
    return e;
}

}  // namespace Remesar
