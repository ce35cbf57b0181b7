#pragma once

#include <QString>

#include "shell/db/dataaccess.h"

// The row model over an auxiliary database (SIGPAC, the agency's incidences and campaign databases, ...): SQLite
// files under the names the agency's databases have. Differs from cClaseDatosADO in that values are written as
// they are (no rounding), a locked row refuses an update with 9003, every table's lock counts on delete, there
// are no public transactions, and named queries are the stored queries of the file.
class cClaseDatosDAO : public DataAccess {
public:
    cClaseDatosDAO();

    // Opens an auxiliary file found by its name without regard to letter case. A missing folder is 3044, a
    // missing file 3024, a file another program left in the old Jet format or that is not a database 3343 (with
    // a message that names it), a file that cannot be read (or written) ErrorNumber::PermissionDenied. A file
    // opened read-only comes from outside: its reads can be stopped from the progress window (VigilaLecturas).
    static Error openFile(const QString& path, bool readOnly, SqliteDatabase& db);
    // Whether the file starts like a Jet (Access) database.
    static bool isJetFile(const QString& path);

    // Stored queries of the agency's databases, kept as SQL texts beside the code that runs them. Parameters are
    // written :NAME and take the value ParamQuery keeps under NAME (null when never given). A name with no text
    // runs the view of that name in the file, if there is one.
    static void registerStoredQuery(const QString& name, const QString& sql);

    // Rows of `tabla` whose first index key (its leading column) equals clave, in the index's order, on the first
    // of them; no current row when none matches. The first index is the table's primary key, else the index
    // made first.
    RowList LeerListaFast(const QString& tabla, const QString& clave, Error& error);
    // The columns of that first index in their order; empty when the table has no index.
    QStringList ClavePrimerIndice(const QString& tabla, Error& error);
    // The same columns as an ORDER BY list, each name quoted as the reads quote the file's names.
    QString OrdenPrimerIndice(const QString& tabla, Error& error);

    // Runs a stored query; errors go to the caller.
    RowList EjecutaQuery(QString nombre, Error& error);

    // Only keeps the value for the stored queries' parameters.
    void ParamQuery(const QString& nombre, const QVariant& valor);
    using DataAccess::ParamQuery;

    // When the file lacks `tabla`, makes it as a copy (columns and rows) of the same table of a template file.
    [[nodiscard]] Error copiaTablaDePlantilla(const QString& tabla, const QString& plantilla);

private:
    static Rules daoRules();
};
