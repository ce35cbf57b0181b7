/*
 * Copies finished applications from capture workstations' databases into the application database,
 * whole workstations or a chosen list. Each run opens the workstation's file apart to check it,
 * then attaches it to the main connection as schema puesto, and the applications go one by one
 * through a shared copy routine. That routine checks the values, takes the applicant's lock and
 * writes in one transaction; its reader addresses puesto tables, so the attachment must exist
 * before it is called. The list of refused applications and the progress step are owned by the run
 * and passed down, which lets one closing box tell the outcome.
 */
#include "import/importar_puesto.h"

#include <QDate>
#include <QFileInfo>

#include "applications/solicitud.h"
#include "import/origen_base_datos.h"
#include "import/registros_importacion.h"
#include "import/valores_origen.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/sqlite.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/interaction.h"

namespace Importar {

namespace {

// Must stay equal to the schema name written literally in the ATTACH, DETACH and SELECT texts
// below.
const QString kEsquemaPuesto = QStringLiteral("puesto");

// Reads the workstation's rows per table from the attached database, by the exact CIF/NIF and, for the tables of a
// number, that number.
class LectorPuesto : public LectorOrigen {
public:
    explicit LectorPuesto(cClaseDatosADO& datos) : datos_(datos) {}

    // A table that the workstation lacks, or that has no CIF/NIF column there, gives an empty
    // result without an error, so callers see it as a table with no rows for this applicant.
    Error filas(const TablaImportada& t, const QString& cifNif, int numero, bool incidencia, FilasOrigen& out) override
    {
        out = {};
        Error e;
        // The columns of a table are asked once per reader; a missing table is remembered too, as
        // an empty list.
        auto it = columnas_.constFind(t.tabla);
        if (it == columnas_.constEnd()) {
            const RowList c = datos_.LeerLista(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"),
                                               {t.tabla, kEsquemaPuesto}, e);
            if (e) return e;
            QStringList nombres;
            for (const QVariantList& f : c.rows()) nombres << f.value(0).toString();
            it = columnas_.insert(t.tabla, nombres);
        }
        const QString cif = t.columnaCif();
        if (!it->contains(cif, Qt::CaseInsensitive)) return {};
        // Identifiers cannot be bound in SQL, so the table and column names are quoted into the
        // text, while the CIF/NIF and the number go as bound values.
        QString sql = QStringLiteral("SELECT * FROM puesto.\"%1\" WHERE \"%2\" = ?").arg(t.tabla, cif);
        QVariantList valores{cifNif};
        const QString num = t.columnaNumero(incidencia);
        // Without this condition the query gives the applicant's rows for all his numbers, as it
        // does for tables of another family or without the number column.
        if (t.familia == FamiliaTabla::Numero && it->contains(num, Qt::CaseInsensitive)) {
            sql += QStringLiteral(" AND \"%1\" = ?").arg(num);
            valores << numero;
        }
        const RowList r = datos_.LeerLista(sql + QStringLiteral(" ORDER BY rowid"), valores, e);
        if (e) return e;
        out.columnas = r.columns();
        out.filas = r.rows();
        return {};
    }

private:
    cClaseDatosADO& datos_;
    QHash<QString, QStringList> columnas_;
};

// Opens the workstation's database apart (read-only) and checks its entity row and version: why it fails them,
// empty when it passes.
QString falloPuesto(cClaseDatosADO& datos, const QString& ruta, cClaseDatosDAO& origen, Error& e)
{
    // An empty text has two meanings, passed or could not be checked, so callers must look at e
    // before the text.
    if ((e = AbreOrigenBD(datos, ruta, true, origen))) return {};
    return FalloOrigen(datos, origen, e);
}

}  // namespace

QString MensajeSinTerminadas(const QString& puesto)
{
    return QStringLiteral("No se encuentran solicitudes terminadas de grabar para el puesto: ") + puesto;
}

QString MensajeSinAcceso(const QString& puesto)
{
    return QStringLiteral("No se ha podido acceder al puesto ") + puesto + QStringLiteral(". Compruebe la ruta.");
}

Error PuestoAdjunto::adjunta(const QString& rutaBD)
{
    // The schema name can be held by one database at a time on a connection, so an earlier
    // attachment is let go first.
    suelta();
    if (Error e = datos_.Ejecutar(QStringLiteral("ATTACH DATABASE ? AS puesto"), false, {rutaBD})) return e;
    // Set after the ATTACH has succeeded, so the destructor has nothing to detach when it failed.
    adjunto_ = true;
    return {};
}

void PuestoAdjunto::suelta()
{
    if (!adjunto_) return;
    // Cleared before the DETACH, so an explicit call followed by the destructor detaches once.
    adjunto_ = false;
    // Statements kept for the attached tables would hold it.
    datos_.Conexion().clearCache();
    (void)datos_.Ejecutar(QStringLiteral("DETACH DATABASE puesto"), false);
}

namespace {

// The box that ends a run of workstation applications: texto, then those refused for their values (a warning).
void cuentaRehusadas(Prompter& prompter, const QString& texto, const QStringList& rehusadas,
                     Icon icono = Icon::Information)
{
    // With refusals the icon is Warning whatever icono says.
    if (rehusadas.isEmpty())
        AvisoFinal(prompter, texto, {}, icono);
    else
        AvisoFinal(prompter, texto, {MensajeCandidatosRehusados(rehusadas)}, Icon::Warning);
}

// How a run that a failure of the drive stopped says what it imported (nothing to add after any other error).
QString detenida(const Error& e, int importadas, int elegidas)
{
    return Sqlite::isDriveFailure(e) ? MensajeImportacionDetenida(importadas, elegidas) : QString();
}

// How a run that reached its end says so: finished, or how many went in when some were refused.
QString cierrePuesto(const QStringList& rehusadas, int importadas, int candidatas)
{
    // Applications passed over by Cancel at the lock are not in rehusadas. With 5 candidates, 1
    // refused and 1 cancelled, the message gets 3 of 5; with the cancelled one alone, the run is
    // told as finished.
    return rehusadas.isEmpty() ? kImportacionFinalizada : MensajeImportadas(importadas, candidatas);
}

}  // namespace

// There are three outcomes: an error; no error with saltada true, nothing having been written; and
// no error with saltada false, the copy committed under the number put in numero.
Error CopiaSolicitudPuesto(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra, int& paso,
                           const QList<TablaImportada>& tablas, const QString& cifNif, const QString& nombre, int n,
                           bool marca, QStringList& rehusadas, bool* saltada, int* numero)
{
    if (saltada) *saltada = false;
    // A passed-over application still uses up its share of the bar, whose range is applications
    // times tables: with 20 tables, skipping one adds 20 to paso.
    auto salta = [&] {
        if (saltada) *saltada = true;
        paso += static_cast<int>(tablas.size());
        barra.setValue(paso);
    };
    Error e;
    LectorPuesto lector(datos);
    ComprobacionValores valores(datos);
    // Checked before the lock and the transaction, so a refused application neither asks the user
    // anything nor writes. The same reader serves the copy later, with its column lists already
    // filled.
    const QString motivo = valores.motivo(tablas, lector, cifNif, n, false, e);
    if (e) return e;
    if (!motivo.isEmpty()) {
        rehusadas << cifNif + QStringLiteral(" nº ") + QString::number(n) + QStringLiteral(": ") + motivo;
        salta();
        return {};
    }
    // Read from the workstation as it has it, compared and stored as the windows store it.
    const QString cif = CifNifLocal(cifNif);
    // No lock means either an error or the user's Cancel, and e alone tells them apart. The named
    // variable keeps the lock object alive until the function returns, past the commit.
    const std::optional<BloqueoSolicitante> bloqueo = BloqueaParaImportar(datos, prompter, cif, nombre, e);
    if (!bloqueo) {
        if (e) return e;
        salta();
        return {};
    }
    int m = 0;
    e = datos.EnTransaccion([&]() -> Error {
        Error x;
        // Taken inside the transaction, so the number and the rows that use it are committed
        // together. If the workstation's number n is 3 and the applicant's last local one is 7,
        // the copy reads 3 and writes 8.
        m = Solicitudes::SiguienteSolicitud(datos, cif, x);
        if (x) return x;
        if ((x = CopiaTablas(datos, tablas, lector, cifNif, nombre, n, m, false, barra, paso))) return x;
        // The work tables are not counted in the bar's range, so their steps go to a progress that
        // shows nothing and a counter that is thrown away; the real bar just gets the text.
        NullProgress sinPasos;
        int ninguno = 0;
        for (const TablaImportada& t : TablasTrabajo()) {
            barra.setText(cif + QLatin1Char(' ') + nombre + QStringLiteral("   Importando ") + t.codigo +
                          QStringLiteral(" ..."));
            if ((x = CopiaTablas(datos, {t}, lector, cifNif, nombre, n, m, false, sinPasos, ninguno))) return x;
        }
        // Committed with the copy: a failed commit leaves the application finished in the workstation.
        if (marca) return datos.Ejecutar(kMarcaExportada.arg(kEsquemaPuesto + QLatin1Char('.')), false, {cifNif, n});
        return {};
    });
    if (!e && numero) *numero = m;
    return e;
}

bool ImportarporPuesto(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra,
                       const QList<PuestoCaptura>& puestos, QList<int>* importados)
{
    // The applications refused for their values are told once, when the run ends, however it ends.
    QStringList rehusadas;
    // candidatas grows as each workstation is reached, so it is the full total only once the loop
    // has ended.
    int candidatas = 0, importadas = 0;
    // Shows the error first and then the closing box with the refusals gathered so far. The count
    // passed is 0 because the total over the workstations is not known yet. Applications copied
    // before the error keep their own committed transactions.
    auto falla = [&](Error e) {
        prompter.reportError(e.at(QStringLiteral("frmImportarporpuesto"), QStringLiteral("ImportarporPuesto")));
        cuentaRehusadas(prompter, detenida(e, importadas, 0), rehusadas, Icon::Warning);
        return false;
    };
    for (const PuestoCaptura& p : puestos) {
        if (!QFileInfo::exists(BaseDatosPuesto(p.carpeta))) {
            prompter.message(MensajeSinAcceso(p.nombre), Icon::Warning);
            return false;
        }
    }
    Error e;
    const QList<TablaImportada> tablas = TablasImportacion(datos, TipoImportacionBD::Solicitudes, e);
    if (e) return falla(e);
    for (int i = 0; i < puestos.size(); ++i) {
        const PuestoCaptura& p = puestos.at(i);
        const QString ruta = BaseDatosPuesto(p.carpeta);
        RowList terminadas;
        {
            // This separate connection ends with the block, before the same file is attached
            // below; the list of finished applications outlives it.
            cClaseDatosDAO origen;
            const QString fallo = falloPuesto(datos, ruta, origen, e);
            if (e) return falla(e);
            if (!fallo.isEmpty()) {
                // The run stops here, told with what the workstations before refused.
                cuentaRehusadas(prompter, fallo, rehusadas, Icon::Warning);
                return false;
            }
            terminadas = ConsultaOrigen(origen, kConsultaPorPuesto, {}, e);
            if (e) return falla(e);
        }
        if (terminadas.isEmpty()) {
            prompter.message(MensajeSinTerminadas(p.nombre), Icon::Warning);
            // The workstation's position is not added to importados in this case.
            continue;
        }
        barra.setRange(0, terminadas.rowCount() * static_cast<int>(tablas.size()));
        int paso = 0;
        barra.setValue(0);
        barra.setText(QStringLiteral("Comprobando datos..."));
        // Declared inside the loop so that it is detached at the end of each pass, and on an early
        // return, leaving the schema name free for the next workstation.
        PuestoAdjunto adjunto(datos);
        if ((e = adjunto.adjunta(ruta))) return falla(e);
        candidatas += terminadas.rowCount();
        for (const QVariantList& f : terminadas.rows()) {
            bool saltada = false;
            // The query's columns are read by position: CIF/NIF, name, number. Changing their
            // order in kConsultaPorPuesto would break this call.
            if ((e = CopiaSolicitudPuesto(datos, prompter, barra, paso, tablas, f.value(0).toString(),
                                          f.value(1).toString(), f.value(2).toInt(), true, rehusadas, &saltada)))
                return falla(e);
            if (!saltada) ++importadas;
        }
        // Added once its applications have been gone through without an error, even if some were
        // refused or passed over.
        if (importados) importados->append(i);
    }
    barra.setText(QString());
    cuentaRehusadas(prompter, cierrePuesto(rehusadas, importadas, candidatas), rehusadas);
    return true;
}

QList<SolicitudPuesto> PrecargaPuesto(DataAccess& origen, Error& error, int* total)
{
    const RowList r =
        ConsultaOrigen(origen, kConsultaSolicitudesPuesto, {{QStringLiteral("Usu"), QStringLiteral("%")}}, error);
    QList<SolicitudPuesto> out;
    // Set before the filter below: of 5 rows, one without a number and two not finished, total is
    // 5 and the list has 2.
    if (total) *total = r.rowCount();
    if (error) return out;
    auto col = [&](const char* n) { return r.columnIndex(QString::fromUtf8(n)); };
    const int cCif = col("FSOLCIFNIF"), cNom = col("Solicitante"), cSol = col("Solicitud"), cSup = col("Superficie"),
              cGan = col("Ganadería"), cIc = col("IC"), cPac = col("PAC"), cAmb = col("AMB"),
              cMod = col("Modificacion"), cFec = col("Fecha modificación"), cObs = col("Observaciones"),
              cTer = col("Terminada");
    for (int i = 0; i < r.rowCount(); ++i) {
        const QVariant sol = r.value(i, cSol);
        // A null in the finished column converts to 0, so such a row counts as not finished.
        if (sol.isNull() || r.value(i, cTer).toLongLong() == 0) continue;
        SolicitudPuesto s;
        s.cifNif = r.value(i, cCif).toString();
        s.solicitante = r.value(i, cNom).toString();
        s.solicitud = sol.toInt();
        s.superficie = r.value(i, cSup).toLongLong() != 0;
        s.ganaderia = r.value(i, cGan).toLongLong() != 0;
        s.ic = r.value(i, cIc).toLongLong() != 0;
        s.pac = r.value(i, cPac).toLongLong() != 0;
        s.amb = r.value(i, cAmb).toLongLong() != 0;
        s.modificacion = r.value(i, cMod).toLongLong() != 0;
        // Dates are stored as ISO text; shown as dates.
        const QVariant fec = r.value(i, cFec);
        // The first ten characters drop a time part: "2024-03-05 10:20:00" is read as 2024-03-05.
        // A value that is not such a date is kept as it came.
        const QDate fecha = QDate::fromString(fec.toString().left(10), Qt::ISODate);
        s.fecMod = fecha.isValid() ? QVariant(fecha) : fec;
        s.observaciones = r.value(i, cObs).toString();
        out << s;
    }
    return out;
}

bool CarpetaPuesto(cClaseDatosADO& datos, const QString& nombre, QString& carpeta, Error& error)
{
    const RowList r =
        datos.LeerLista(QStringLiteral("SELECT FPGBDIRPUE FROM M00PGB WHERE FPGBNOMBRE = ?"), {nombre}, error);
    carpeta = r.isEmpty() ? QString() : r.value(0, 0).toString();
    // False without an error means that no row has the name; true with an empty carpeta means that
    // the row exists without a folder.
    return !error && !r.isEmpty();
}

bool ImportarporSolicitud(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra, const PuestoCaptura& puesto,
                          const QList<SolicitudPuesto>& elegidas)
{
    QStringList rehusadas;
    int importadas = 0;
    // Here the total is known from the start, so a stopped run can be told as imported out of
    // chosen.
    auto falla = [&](Error e) {
        prompter.reportError(e.at(QStringLiteral("frmImportarporSolicitud"), QStringLiteral("ImportarporSolicitud")));
        cuentaRehusadas(prompter, detenida(e, importadas, int(elegidas.size())), rehusadas, Icon::Warning);
        return false;
    };
    const QString ruta = BaseDatosPuesto(puesto.carpeta);
    Error e;
    {
        cClaseDatosDAO origen;
        const QString fallo = falloPuesto(datos, ruta, origen, e);
        if (e) return falla(e);
        if (!fallo.isEmpty()) {
            // Nothing has been copied or refused at this point, so a plain message is enough.
            prompter.message(fallo, Icon::Warning);
            return false;
        }
    }
    const QList<TablaImportada> tablas = TablasImportacion(datos, TipoImportacionBD::Solicitudes, e);
    if (e) return falla(e);
    barra.setRange(0, static_cast<int>(elegidas.size() * tablas.size()));
    barra.setValue(0);
    barra.setText(QStringLiteral("Comprobando datos..."));
    int paso = 0;
    PuestoAdjunto adjunto(datos);
    if ((e = adjunto.adjunta(ruta))) return falla(e);
    // Each chosen application has its own transaction, so an error leaves those before it imported
    // and those after it untouched.
    for (const SolicitudPuesto& s : elegidas) {
        bool saltada = false;
        if ((e = CopiaSolicitudPuesto(datos, prompter, barra, paso, tablas, s.cifNif, s.solicitante, s.solicitud, false,
                                      rehusadas, &saltada)))
            return falla(e);
        if (!saltada) ++importadas;
    }
    barra.setText(QString());
    cuentaRehusadas(prompter, cierrePuesto(rehusadas, importadas, static_cast<int>(elegidas.size())), rehusadas);
    return true;
}

}  // namespace Importar
