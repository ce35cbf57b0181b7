/*
 * Opens another database of the program as the source of an import and lists the applications and
 * incidents it offers. A backup is judged and has its views rebuilt before it is opened like any
 * other source. Opening compares the source with the tables and columns that the import statements
 * read in the local database, and hands the connection to the caller only if nothing is lacking. A
 * source of another version skips that comparison, so CompruebaOrigen has to follow and refuse it.
 * The named queries are rewritten to take bound values, and their rows become FilaPrecarga lists
 * that are filtered and laid out for the grid.
 */
#include "import/origen_base_datos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include "shell/text/extraccion_copia.h"
#include "import/precarga_remesa.h"
#include "import/registros_importacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/schema.h"
#include "shell/text/paths.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"
#include "shell/upgrade/definiciones_programa.h"
#include "shell/upgrade/juicio_copia.h"

namespace Importar {

namespace {

const QString kVersionEntidad = QStringLiteral("SELECT FENTVERSION FROM M00ENT");

// Returns empty text for a failure, for a table without rows and for an empty version. hayFila
// separates the last two, but it is false on a failure as well, so e is to be tested first.
QString versionDe(DataAccess& bd, bool& hayFila, Error& e)
{
    const RowList r = bd.LeerLista(kVersionEntidad, e);
    hayFila = !e && !r.isEmpty();
    return hayFila ? r.value(0, 0).toString() : QString();
}

// Whether the applicant of a CIF/NIF read from the source is in the local D00SOL now.
bool solicitanteLocal(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    // The source's CIF/NIF goes through CifNifLocal before it is compared with the local rows. The
    // callers test error before they use the answer.
    return !datos.LeerLista(QStringLiteral("SELECT 1 FROM D00SOL WHERE FSOLCIFNIF = ?"), {CifNifLocal(cifNif)}, error)
                .isEmpty();
}

// Null and 0 are false and any other number is true, so -1 counts as marked just as 1 does. Text
// that is not a number converts to 0 and is false.
bool marcaVerdadera(const QVariant& v) { return !v.isNull() && v.toLongLong() != 0; }

// Reads by position, so the three list queries must keep one column order from 0 to 18; column 4
// is not used. A column moved in one query would fill the wrong field without any error.
FilaPrecarga filaPrecargaDe(const RowList& r, int i)
{
    FilaPrecarga f;
    f.candidato.cifNif = r.value(i, 0).toString();
    f.candidato.solicitante = r.value(i, 1).toString();
    f.candidato.numero = r.value(i, 2).toInt();
    f.candidato.tipo = r.value(i, 3).toString();
    f.codigoEntidad = r.value(i, 5).toString();
    f.estado = r.value(i, 6).toInt();
    f.superficie = marcaVerdadera(r.value(i, 7));
    f.ganaderia = marcaVerdadera(r.value(i, 8));
    // pac, amb, modificacion and dc stay QVariant, so a null remains distinct from 0 or empty
    // text.
    f.pac = r.value(i, 9);
    f.amb = r.value(i, 10);
    f.ic = marcaVerdadera(r.value(i, 11));
    f.soloCal = marcaVerdadera(r.value(i, 12));
    f.modificacion = r.value(i, 13);
    f.soloRem = marcaVerdadera(r.value(i, 14));
    const QString prov = r.value(i, 15).toString();
    // Column 16 stands in when column 15 is null or empty: with "" and "30" the province is "30".
    f.provincia = prov.isEmpty() ? r.value(i, 16).toString() : prov;
    f.dc = r.value(i, 17);
    f.numRem = r.value(i, 18).toInt();
    return f;
}

// A table of the program held as a view would be read instead of its rows (and may never end): refused, naming it.
Error rehusaTablaVista(SqliteDatabase& db, const QString& ruta)
{
    Error e;
    const QString vista = Schema::programTableAsView(db, &e);
    // Two outcomes share this return: a failed check hands back its error, and a database with no
    // such view hands back an empty one.
    if (e || vista.isEmpty()) return e;
    return Error::make(ErrorNumber::NotSqliteDatabase,
                       MensajeNoEsBaseDatosPrograma(ruta, vista + QStringLiteral(" es una vista")));
}

}  // namespace

QString MensajeNoEsBaseDatosPrograma(const QString& ruta, const QString& motivo)
{
    // The closing full stop is added here, so motivo has to come without one. With no reason the
    // sentence ends right after "programa".
    return QStringLiteral("El archivo ") + QDir::toNativeSeparators(ruta) +
           QStringLiteral(" no es una base de datos del programa") +
           (motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo) + QLatin1Char('.');
}

// The list has two uses: TextoConsultaOrigen refuses a name that is not in it, and
// SentenciasOrigen derives from it what a source must hold. A new query against a source has to be
// added here to run at all.
const QStringList& ConsultasOrigen()
{
    static const QStringList nombres = {kConsultaImportar, kConsultaSolicitudesBD, kConsultaIncidenciasBD,
                                        kConsultaPorPuesto, kConsultaSolicitudesPuesto};
    return nombres;
}

QStringList SentenciasOrigen(cClaseDatosADO& datos, Error& error)
{
    // These three statements are read from a source outside the named queries. The last has its
    // placeholder filled with nothing, since here it only serves to show which columns it reads.
    QStringList out{kVersionEntidad, kCuentaBancariaImportada, kMarcaExportada.arg(QString())};
    for (const QString& nombre : ConsultasOrigen()) {
        out << TextoConsultaOrigen(nombre, error);
        if (error) return {};
    }
    const QList<TablaImportada> tablas = TablasImportacion(datos, TipoImportacionBD::Todas, error) + TablasTrabajo();
    if (error) return {};
    // LecturasOrigen prepares these on the local database, where the asterisk stands for each
    // local column, so the source must have them all. A NoCopiada table is not demanded unless one
    // of the queries reads it.
    for (const TablaImportada& t : tablas)
        if (t.familia != FamiliaTabla::NoCopiada) out << QStringLiteral("SELECT * FROM \"%1\"").arg(t.tabla);
    return out;
}

QList<Schema::TableColumn> LecturasOrigen(cClaseDatosADO& datos, Error& error)
{
    const QStringList sentencias = SentenciasOrigen(datos, error);
    if (error) return {};
    // Prepared on a connection of its own: noting what they read takes the connection's authorizer.
    SqliteDatabase propia;
    // This is the local database file, not the source: its schema decides which columns the
    // statements read, and the source is then measured against them.
    if ((error = propia.open(datos.Conexion().path(), SqliteDatabase::Mode::ExistingReadOnly))) return {};
    // Waits up to 1000 milliseconds when another connection holds a lock, instead of failing at
    // once.
    sqlite3_busy_timeout(propia.handle(), 1000);
    return Schema::columnsUsed(propia, sentencias, &error);
}

// origen is changed only in the last steps, so any refusal leaves it as the caller passed it.
Error AbreOrigenBD(cClaseDatosADO& datos, const QString& ruta, bool soloLectura, cClaseDatosDAO& origen)
{
    SqliteDatabase db;
    if (Error e = cClaseDatosDAO::openFile(ruta, soloLectura, db)) return e;
    // Before anything is read from it: a table that is a view would be read instead of the rows (and may never
    // end), and a file without a table or a column that the imports read would give applications without some of
    // their rows or values.
    Error e = rehusaTablaVista(db, ruta);
    if (e) return e;
    // A database of another version of the program lacks or has other columns: its version is what refuses it
    // (CompruebaOrigen), before any of its other rows is read.
    Error sinVersion;
    // The failure goes into a separate variable because it must not end the opening. A file whose
    // version can't be read goes on to the column check, which can name the table or column it
    // lacks.
    const QVariant versionOrigen = db.scalar(kVersionEntidad, {}, &sinVersion);
    bool hayLocal = false;
    const QString versionLocal = versionDe(datos, hayLocal, e);
    if (e) return e;
    // With "5.1" in the source and "5.2" here, the list of columns stays empty, nothing is found
    // missing and the source opens. A version that could not be read does not count as different,
    // so the full list is checked.
    const bool otraVersion = !sinVersion && versionOrigen.isValid() && versionOrigen.toString() != versionLocal;
    const QList<Schema::TableColumn> lecturas = otraVersion ? QList<Schema::TableColumn>() : LecturasOrigen(datos, e);
    if (e) return e;
    // Both names empty means nothing is lacking. A table without a column means the whole table is
    // missing, and the two together mean that only the column is.
    const auto [tabla, campo] = Schema::firstMissing(db, lecturas, &e);
    if (e) return e;
    if (!tabla.isEmpty())
        return Error::make(ErrorNumber::NotSqliteDatabase,
                           MensajeNoEsBaseDatosPrograma(ruta, campo.isEmpty() ? Funciones::FaltaTabla(tabla)
                                                                              : Funciones::FaltaCampo(tabla, campo)));
    // The connection moves into origen, so db must not be used after this line.
    origen.Conexion(std::move(db));
    origen.directorio(QFileInfo(ruta).absolutePath());
    return {};
}

Error AbreCopiaSeguridad(cClaseDatosADO& datos, const QString& ruta, cClaseDatosDAO& origen, ProgressSink& progreso)
{
    // Judged as the restore judges a backup, before anything reads it. A later release's is let through: the
    // source's version refuses it, by its own words (CompruebaOrigen).
    const Funciones::JuicioCopia juicio = Funciones::JuzgaCopia(ruta, progreso);
    // A failure or a cancellation keeps the error the judgement gave. Any other refusal is worded
    // below as not being a database of the program, with juicio.diferencia as the reason.
    if (juicio.clase == Funciones::JuicioCopia::Fallo || juicio.clase == Funciones::JuicioCopia::Cancelada)
        return juicio.error;
    if (juicio.clase != Funciones::JuicioCopia::Aceptada && juicio.clase != Funciones::JuicioCopia::Posterior)
        return Error::make(ErrorNumber::NotSqliteDatabase, MensajeNoEsBaseDatosPrograma(ruta, juicio.diferencia));
    // The copy is the user's own: its views are written before anything reads one (the source check prepares the
    // named queries, which read them), on a connection that takes it out of a write-ahead log, closed before the
    // source's own opens.
    {
        SqliteDatabase db;
        // Opened for writing, as rebuilding the views changes the file; the final opening below
        // asks for read only.
        Error e = cClaseDatosDAO::openFile(ruta, false, db);
        if (!e) {
            Funciones::AcotaConexion(db);
            e = Schema::rebuildViews(db);
        }
        if (e) return e;
    }
    return AbreOrigenBD(datos, ruta, true, origen);
}

QString MensajeVersionOrigen(const QString& versionOrigen, const QString& versionLocal)
{
    return QStringLiteral("No se puede importar porque la versión de la base de datos origen (") + versionOrigen +
           QStringLiteral(") no coincide con la versión de su base de datos (") + versionLocal + QLatin1Char(')');
}

// An empty text without error is the only answer that accepts the source. A failed read also
// returns empty text, but with error set.
QString FalloOrigen(cClaseDatosADO& datos, DataAccess& origen, Error& error)
{
    bool hay = false;
    const QString vOrigen = versionDe(origen, hay, error);
    if (error) return {};
    if (!hay) return kSinEntidadOrigen;
    bool hayLocal = false;
    const QString vLocal = versionDe(datos, hayLocal, error);
    // Versions are compared as text, so "1.0" and "1.00" are different. A local database without
    // an entity row gives an empty version, which matches only an empty one.
    if (error || vOrigen == vLocal) return {};
    return MensajeVersionOrigen(vOrigen, vLocal);
}

bool CompruebaOrigen(cClaseDatosADO& datos, DataAccess& origen, Prompter& prompter, Error& error)
{
    const QString fallo = FalloOrigen(datos, origen, error);
    if (!fallo.isEmpty()) prompter.message(fallo, Icon::Warning);
    // False has two meanings: with error empty the user has already seen the reason, and with
    // error set nothing has been shown and the caller has to report it.
    return !error && fallo.isEmpty();
}

QString TextoConsultaOrigen(QString nombre, Error& error)
{
    // Cleared first, so an error left in the variable by an earlier call is not taken for one of
    // this query.
    error = {};
    // Only the listed ones: what a source must hold is worked out from them.
    if (!ConsultasOrigen().contains(nombre)) {
        error = Error::make(ErrorNumber::ItemNotFound, QStringLiteral("No se puede ejecutar la consulta ") + nombre);
        return {};
    }
    // Any valid user code: the parameter table's references are taken out below.
    QString sql = Funciones::DameConsulta(nombre, QStringLiteral("0"));
    if (sql.isEmpty()) {
        error = Error::make(ErrorNumber::ItemNotFound, QStringLiteral("No existe la consulta ") + nombre);
        return {};
    }
    // The parameter row becomes bound values: "(SELECT X FROM TABPARAMS)" and "TABPARAMS.X" are :X, and the table
    // leaves the FROM list.
    static const QRegularExpression subconsulta(
        QStringLiteral("\\(\\s*SELECT\\s+(\\w+)\\s+FROM\\s+\\[?TABPARAMS\\w*\\]?\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression columna(QStringLiteral("\\[?TABPARAMS\\w*\\]?\\.\\[?(\\w+)\\]?"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Only a parameter table that follows a comma is removed: "FROM D00SOL, TABPARAMS0 WHERE"
    // becomes "FROM D00SOL WHERE". Where it comes first in the list it stays, and the check below
    // refuses the query.
    static const QRegularExpression tabla(QStringLiteral(",\\s*\\[?TABPARAMS\\w*\\]?(?=\\s|$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // For example, "(SELECT CIF FROM TABPARAMS0)" turns into ":CIF", and the next replacement does
    // the same with "[TABPARAMS0].[CIF]".
    sql.replace(subconsulta, QStringLiteral(":\\1"));
    sql.replace(columna, QStringLiteral(":\\1"));
    sql.replace(tabla, QString());
    // Catches any form the three patterns do not cover, so that a query still tied to the
    // parameter table is refused here and never sent to the source.
    if (sql.contains(QLatin1String("TABPARAMS"), Qt::CaseInsensitive)) {
        error = Error::make(ErrorNumber::ItemNotFound, QStringLiteral("No se puede ejecutar la consulta ") + nombre);
        return {};
    }
    // Takes off the closing semicolon and the blanks around it; a semicolon inside the text stays.
    return sql.trimmed().remove(QRegularExpression(QStringLiteral(";\\s*$")));
}

RowList ConsultaOrigen(DataAccess& origen, const QString& nombre, const QHash<QString, QVariant>& parametros,
                       Error& error)
{
    const QString sql = TextoConsultaOrigen(nombre, error);
    if (error) return {};
    // Names are matched in lower case on both sides, so a parameter :CIF finds a value given as
    // "cif". Two keys that differ only in case would end up as one.
    QHash<QString, QVariant> porNombre;
    for (auto it = parametros.constBegin(); it != parametros.constEnd(); ++it)
        porNombre.insert(it.key().toLower(), it.value());
    // Prepared here only to learn the parameters and their numbers; LeerLista runs the query
    // afterwards.
    SqliteStatement st = origen.Conexion().prepareSingle(sql, &error);
    if (error) return {};
    QVariantList valores;
    // SQLite numbers parameters from 1 and gives a repeated name a single number: ":a, :b, :a" has
    // two parameters, so valores gets two entries.
    for (int i = 1; i <= st.parameterCount(); ++i) {
        const char* n = sqlite3_bind_parameter_name(st.handle(), i);
        // n + 1 skips the colon in front of the name. A parameter the caller gave no value for
        // gets an empty QVariant and raises no error here.
        valores << (n ? porNombre.value(QString::fromUtf8(n + 1).toLower()) : QVariant());
    }
    // The values follow the parameter numbers of this prepared text, so this same text has to go
    // to LeerLista.
    const QString texto = QString::fromUtf8(sqlite3_sql(st.handle()));
    return origen.LeerLista(texto, valores, error);
}

// Only builds the path and neither creates nor deletes the file. User "3" in process 812 gets a
// name ending in " 3 812.db3", and the same call in the same process gives the same path again.
QString CopiaExtraida(const QString& usuario)
{
    // The process too: two programs on one machine (or one user's two sessions) never share the copy.
    return QDir(Paths::userDataDir())
        .filePath(QStringLiteral("importar%1 %2 %3.db3")
                      .arg(Product::kCampana)
                      .arg(usuario)
                      .arg(QCoreApplication::applicationPid()));
}

Error ExtraeCopiaSeguridad(const QString& archivo, const QString& destino, ProgressSink& progreso)
{
    // The folder may not be there yet, so it is made before anything is extracted into it; mkpath
    // also succeeds when it already exists.
    QDir().mkpath(QFileInfo(destino).absolutePath());
    return CopiaSeguridad::Descomprime(archivo, destino, progreso);
}

QString BaseDatosPuesto(const QString& carpeta)
{
    const QDir d(carpeta);
    const QString db3 = Paths::findIgnoringCase(d.filePath(QStringLiteral("surcano.db3")));
    if (QFileInfo::exists(db3)) return db3;
    // This path is returned without checking that the file exists, so the caller has to be ready
    // for one that does not. The .db3 file wins when the folder holds both.
    return Paths::findIgnoringCase(d.filePath(QStringLiteral("Surcano.mdb")));
}

// An empty list means either that the source offers nothing or that a read failed; error tells
// which. The progress bar is not touched until there are rows to go through.
QList<FilaPrecarga> PrecargaImportar(cClaseDatosADO& datos, DataAccess& origen, ProgressSink& barra, Error& error)
{
    const RowList r = ConsultaOrigen(origen, kConsultaImportar, {}, error);
    if (error || r.isEmpty()) return {};
    barra.setRange(0, r.rowCount());
    barra.setValue(0);
    barra.setText(QStringLiteral("Comprobando información..."));
    QList<FilaPrecarga> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        FilaPrecarga f = filaPrecargaDe(r, i);
        f.modificacion = QVariant();  // not filled in this list
        // Only the applicant is looked for, so existe is true even if the local database has none
        // of this source's applications.
        f.candidato.existe = solicitanteLocal(datos, f.candidato.cifNif, error);
        // A failure midway drops the rows gathered so far, so the caller never receives a partial
        // list.
        if (error) return {};
        out << f;
        barra.setValue(i + 1);
    }
    return out;
}

// Follows the same steps as PrecargaImportar, but existe refers to the application and not just to
// its applicant: someone known here with a different control code is listed as not existing. A
// null control code is searched for as empty text.
QList<FilaPrecarga> PrecargaSolicitudes(cClaseDatosADO& datos, DataAccess& origen, ProgressSink& barra, Error& error)
{
    const RowList r = ConsultaOrigen(origen, kConsultaSolicitudesBD, {}, error);
    if (error || r.isEmpty()) return {};
    barra.setRange(0, r.rowCount());
    barra.setValue(0);
    barra.setText(QStringLiteral("Comprobando datos..."));
    QList<FilaPrecarga> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        FilaPrecarga f = filaPrecargaDe(r, i);
        // Already in the database: an application of the applicant with the source's control code.
        f.candidato.existe = ExisteSolicitudDC(datos, CifNifLocal(f.candidato.cifNif),
                                               f.dc.isNull() ? QString() : f.dc.toString(), error);
        if (error) return {};
        out << f;
        barra.setValue(i + 1);
    }
    return out;
}

QList<FilaPrecarga> PrecargaIncidencias(cClaseDatosADO& datos, DataAccess& origen, ProgressSink& barra, Error& error)
{
    const RowList r = ConsultaOrigen(origen, kConsultaIncidenciasBD, {}, error);
    if (error || r.isEmpty()) return {};
    // Read once before the loop, since each row below needs its province name.
    const QHash<QString, QString> nombres = NombresProvincia(datos, error);
    if (error) return {};
    barra.setRange(0, r.rowCount());
    barra.setValue(0);
    barra.setText(QStringLiteral("Comprobando datos..."));
    QList<FilaPrecarga> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        // Advanced before the row is examined, because skipped rows count in the range too;
        // otherwise the bar would stop short of its end.
        barra.setValue(i + 1);
        // The query lists the applicants without sheets too.
        if (r.value(i, 2).isNull()) continue;
        FilaPrecarga f = filaPrecargaDe(r, i);
        // In this query column 17 holds the value for tipFic, while filaPrecargaDe has put it in
        // dc. It must be copied before dc is emptied.
        f.tipFic = f.dc.toString();
        f.dc = QVariant();
        // The code is replaced by its name, and a code absent from M00PRV leaves the province
        // empty.
        f.provincia = nombres.value(f.provincia);
        f.candidato.existe = solicitanteLocal(datos, f.candidato.cifNif, error);
        if (error) return {};
        out << f;
    }
    return out;
}

QHash<QString, QString> NombresProvincia(cClaseDatosADO& datos, Error& error)
{
    QHash<QString, QString> out;
    const RowList r = datos.LeerLista(QStringLiteral("SELECT FPRVCODPRV, FPRVNOMBRE FROM M00PRV"), error);
    // Codes are keyed as text, the form in which f.provincia holds them. If a code came twice, the
    // later name would stay.
    for (const QVariantList& fila : r.rows()) out.insert(fila.value(0).toString(), fila.value(1).toString());
    return out;
}

// Returns positions in filas, not copies of the rows, so a line of the grid can be traced back to
// its entry. Types S, I, S filtered by Solicitudes give 0 and 2.
QList<int> FiltraPrecarga(const QList<FilaPrecarga>& filas, TipoImportacionBD tipo)
{
    QList<int> out;
    for (int i = 0; i < filas.size(); ++i) {
        const QString& t = filas.at(i).candidato.tipo;
        // Each test applies to its own tipo only, so with any other value, such as Todas, no row
        // is left out.
        if ((tipo == TipoImportacionBD::Solicitudes && t != QLatin1String("S")) ||
            (tipo == TipoImportacionBD::Incidencias && t != QLatin1String("I")))
            continue;
        out << i;
    }
    return out;
}

QList<QVariantList> FilasGridImportar(const QList<FilaPrecarga>& filas, const QList<int>& posiciones,
                                      const QHash<QString, QString>& provincias)
{
    // The result is arranged by column: out[c] holds the values of grid column c, one for each
    // position. Each pass must add exactly one value to each of the 14 lists, or the later rows
    // would shift against each other.
    QList<QVariantList> out(14);
    for (const int i : posiciones) {
        const FilaPrecarga& f = filas.at(i);
        const bool solicitud = f.candidato.tipo == QLatin1String("S");
        out[0] << f.candidato.cifNif;
        out[1] << f.candidato.solicitante;
        out[2] << f.candidato.numero;
        // Any type other than "S" is shown as "Incidencia".
        out[3] << (solicitud ? QStringLiteral("Solicitud") : QStringLiteral("Incidencia"));
        out[4] << f.candidato.existe;
        out[5] << f.codigoEntidad;
        // States 0 to 4 have a name; any other is shown as its number, so 7 appears as "7".
        out[6] << (f.estado >= 0 && f.estado <= 4 ? Funciones::NombreEstadoSolicitud(f.estado)
                                                  : QString::number(f.estado));
        out[7] << f.superficie;
        out[8] << f.ganaderia;
        out[9] << f.ic;
        out[10] << f.soloCal;
        out[11] << f.modificacion;
        // A province with no entry in provincias is shown as it is, which also suits the rows of
        // PrecargaIncidencias, where it is already a name.
        out[12] << provincias.value(f.provincia, f.provincia);
        out[13] << f.numRem;
    }
    return out;
}

QString MensajeSinDatosValidos(const QString& ruta)
{
    return QStringLiteral("No hay datos válidos en ") + ruta + QStringLiteral(" para esa selección");
}

}  // namespace Importar
