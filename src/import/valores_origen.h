#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include "import/tablas_origen.h"
#include "shell/text/error.h"

class DataAccess;

// The values a candidate of a database source brings are checked as the remittance-file import checks those of a
// block, before anything of it is written: the print run and the remittance run build file names from them and
// write them into fixed-width fields.
namespace Importar {

// Why a CIF/NIF cannot be an applicant's key (it must hold one to nine letters or digits); empty when it can.
QString FalloCifNif(const QString& cifNif);

class ComprobacionValores {
public:
    // The local database gives each column's declared type.
    explicit ComprobacionValores(DataAccess& datos) : datos_(datos) {}

    // Why the rows the candidate would copy cannot be imported, naming the value: a CIF/NIF that is not letters and
    // digits, a province that is not two digits, text in a number column, a number that is not finite or that the
    // remittance file's field for its column cannot hold as the writer writes it, or a candidate whose province
    // (its declaration's, else its applicant's) names no row of M00PRV. Empty when they can.
    QString motivo(const QList<TablaImportada>& tablas, LectorOrigen& lector, const QString& cifNif, int n,
                   bool incidencia, Error& error);

private:
    QString motivoFila(const TablaImportada& t, const QStringList& columnas, const QVariantList& fila, Error& error);
    bool existeProvincia(const QString& codigo, Error& error);

    DataAccess& datos_;
    QSet<QString> provincias_;  // the codes of M00PRV, read once
    bool provinciasLeidas_ = false;
    QHash<QString, QHash<QString, bool>> numericas_;  // table -> upper-case column -> whether it holds numbers
};

}  // namespace Importar
