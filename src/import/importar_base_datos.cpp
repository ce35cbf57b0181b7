/*
 * Copies chosen applications and incidents from another database into the local one.
 * ImportarBaseDatos reads the applicants' source rows once into LectorPrecargado, then takes the
 * candidates in turn: lock the applicant, look for a repeated or invalid application, ask about
 * the bank account if need be, and write the tables inside one transaction. CopiaTablas and
 * copiaTabla choose between updating and inserting by the family of the table. Source rows are
 * looked up by the CIF/NIF as the source holds it, and written under the form CifNifLocal gives.
 * The outcome is told in a single closing message.
 */
#include "import/importar_base_datos.h"

#include <QHash>
#include <QSet>

#include "import/precarga_remesa.h"
#include "import/registros_importacion.h"
#include "import/valores_origen.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/sqlite.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/interaction.h"

namespace Importar {

namespace {

const QString kProcImportarBD = QStringLiteral("ImportarBaseDatos");

// Source tables read once for the run: the rows of the chosen applicants, by CIF/NIF.
struct TablaLeida {
    QStringList columnas;
    QList<QVariantList> filas;
    // Positions into filas, in the order read, under the CIF/NIF text as the source holds it.
    QHash<QString, QList<int>> porCif;
};

// Must be filled by lee before the copying starts. filas serves the tables read there from memory
// and queries the source for the others.
class LectorPrecargado : public LectorOrigen {
public:
    explicit LectorPrecargado(DataAccess& origen) : origen_(origen) {}

    Error lee(const QList<TablaImportada>& tablas, const QStringList& cifs)
    {
        for (const TablaImportada& t : tablas) {
            if (t.familia == FamiliaTabla::NoCopiada || leidas_.contains(t.tabla)) continue;
            // The entry is made before the column is looked for, so a table without the CIF/NIF
            // column stays as an empty one and filas answers "no rows" from memory instead of
            // querying for it.
            TablaLeida& leida = leidas_[t.tabla];
            const QString cif = t.columnaCif();
            if (!origen_.Conexion().columns(t.tabla).contains(cif, Qt::CaseInsensitive)) continue;
            // In pieces, so that no statement takes more values than SQLite allows.
            constexpr int kTrozo = 500;
            // With 1200 applicants this runs three times, for 500, 500 and 200 of them; with none
            // it does not run at all.
            for (int desde = 0; desde < cifs.size(); desde += kTrozo) {
                const QStringList trozo = cifs.mid(desde, kTrozo);
                QVariantList valores;
                for (const QString& c : trozo) valores << c;
                // Builds the list of marks: three values give a text of five commas, and replacing
                // positions 0, 2 and 4 leaves "?,?,?".
                QString marcas(trozo.size() * 2 - 1, QLatin1Char(','));
                for (int i = 0; i < marcas.size(); i += 2) marcas[i] = QLatin1Char('?');
                Error e;
                const RowList lista =
                    origen_.LeerLista(QStringLiteral("SELECT * FROM \"%1\" WHERE \"%2\" IN (%3) ORDER BY rowid")
                                          .arg(t.tabla, cif, marcas),
                                      valores, e);
                if (e) return e;
                if (leida.columnas.isEmpty()) leida.columnas = lista.columns();
                const int ic = lista.columnIndex(cif);
                for (const QVariantList& fila : lista.rows()) {
                    // The position is taken before the row is appended, so it is the index the row
                    // is about to have.
                    leida.porCif[fila.value(ic).toString()].append(static_cast<int>(leida.filas.size()));
                    leida.filas.append(fila);
                }
            }
        }
        return {};
    }

    Error filas(const TablaImportada& t, const QString& cifNif, int numero, bool incidencia, FilasOrigen& out) override
    {
        out = {};
        const auto it = leidas_.constFind(t.tabla);
        // The rows in memory are all those of the applicant, whatever their number; numero and
        // incidencia are not applied here. copiaTabla passes the result through FilasACopiar,
        // which is given the number.
        if (it != leidas_.constEnd()) {
            out.columnas = it->columnas;
            for (const int i : it->porCif.value(cifNif)) out.filas.append(it->filas.at(i));
            return {};
        }
        // The work tables are read per candidate.
        const QStringList columnas = origen_.Conexion().columns(t.tabla);
        const QString cif = t.columnaCif(), num = t.columnaNumero(incidencia);
        // A source without the table's CIF/NIF or number column is not an error: it simply has no
        // rows to give.
        if (!columnas.contains(cif, Qt::CaseInsensitive) || !columnas.contains(num, Qt::CaseInsensitive)) return {};
        Error e;
        const RowList lista =
            origen_.LeerLista(QStringLiteral("SELECT * FROM \"%1\" WHERE \"%2\" = ? AND \"%3\" = ? ORDER BY rowid")
                                  .arg(t.tabla, cif, num),
                              {cifNif, numero}, e);
        if (e) return e;
        out.columnas = lista.columns();
        out.filas = lista.rows();
        return {};
    }

private:
    DataAccess& origen_;
    QHash<QString, TablaLeida> leidas_;
};

// A fresh row of the table from the source row: its empty row, then the source's values.
void filaNuevaImportada(cClaseDatosADO& datos, const QString& tabla, const QStringList& columnas,
                        const QVariantList& fila, Error& e)
{
    if ((e = datos.InicializaTabla(tabla))) return;
    CopiaCampos(datos, tabla, columnas, fila);
}

// The row matched by the condition updated from the source row, or a new one; under the local CIF/NIF.
Error escribeFilaImportada(cClaseDatosADO& datos, const TablaImportada& t, const QString& condicion,
                           const QVariantList& valores, const QStringList& columnas, const QVariantList& fila,
                           const QString& cifNif)
{
    Error e;
    // A match leaves the local row in the buffer, so the columns CopiaCampos passes over keep
    // their local values. The CIF/NIF is set after the copy, which has just put the source's form
    // of it in the buffer.
    if (datos.LeerFila(t.tabla, condicion, valores, e)) {
        CopiaCampos(datos, t.tabla, columnas, fila);
        datos.Campo(t.tabla, t.columnaCif(), cifNif);
        return datos.Actualizar(t.tabla, false);
    }
    // LeerFila returns false both for no match and for a failure; e tells them apart, and a
    // failure must not turn into an insert.
    if (e) return e;
    filaNuevaImportada(datos, t.tabla, columnas, fila, e);
    if (e) return e;
    datos.Campo(t.tabla, t.columnaCif(), cifNif);
    return datos.Nuevo(t.tabla, false, false);
}

// The rows of the source for number n written under the local CIF/NIF and number m.
Error copiaTabla(cClaseDatosADO& datos, const TablaImportada& t, const FilasOrigen& f, const QString& cifNif, int n,
                 int m, bool incidencia)
{
    const QList<int> filas = FilasACopiar(t, f, n, incidencia);
    switch (t.familia) {
    case FamiliaTabla::NoCopiada: return {};
    // The applicant has one row, so the first source row is used, and without any the local one
    // stays untouched.
    case FamiliaTabla::Solicitante:
        if (filas.isEmpty()) return {};
        return escribeFilaImportada(datos, t, t.columnaCif() + QStringLiteral(" = ?"), {cifNif}, f.columnas,
                                    f.filas.at(filas.first()), cifNif);
    case FamiliaTabla::Clave: {
        QList<int> posiciones;
        QString condicion = t.columnaCif() + QStringLiteral(" = ?");
        for (const QString& c : t.clave) {
            // A key column the source lacks gives a negative position, and value() then yields a
            // Null, which the condition compares like any other key value.
            posiciones << IndiceColumna(f.columnas, c);
            // IS: a key value the source left empty (Null) finds its like.
            condicion += QStringLiteral(" AND ") + c + QStringLiteral(" IS ?");
        }
        for (const int i : filas) {
            const QVariantList& fila = f.filas.at(i);
            QVariantList valores{cifNif};
            for (const int p : posiciones) valores << fila.value(p);
            if (Error e = escribeFilaImportada(datos, t, condicion, valores, f.columnas, fila, cifNif)) return e;
        }
        return {};
    }
    // These rows are inserted without looking for a match, since m is a number the applicant has
    // not taken yet. The CIF/NIF and the number are set after the copy, or the source's own would
    // be stored.
    case FamiliaTabla::Numero: {
        const QString num = t.columnaNumero(incidencia);
        for (const int i : filas) {
            Error e;
            filaNuevaImportada(datos, t.tabla, f.columnas, f.filas.at(i), e);
            if (e) return e;
            datos.Campo(t.tabla, t.columnaCif(), cifNif);
            datos.Campo(t.tabla, num, m);
            if ((e = datos.Nuevo(t.tabla, false, false))) return e;
        }
        return {};
    }
    }
    return {};
}

bool deSuTipo(const TablaImportada& t, bool incidencia) { return incidencia ? t.incidencia : t.solicitud; }

// The first number from n up, in steps of 100, that the applicant has not taken locally.
int numeroLibre(cClaseDatosADO& datos, const QString& cifNif, int n, bool incidencia, Error& e)
{
    // Incidents and applications are numbered apart, each in its own table.
    const QString sql = incidencia ? QStringLiteral("SELECT 1 FROM D00FIC WHERE FFICCIFNIF = ? AND FFICNUMERO = ?")
                                   : QStringLiteral("SELECT 1 FROM D00DEC WHERE FDECCIFNIF = ? AND FDECCODSOL = ?");
    int m = n;
    // If 5 and 105 are taken, the result is 205. On a failed read the number returned means
    // nothing, so the caller has to test e first.
    for (;;) {
        const RowList r = datos.LeerLista(sql, {cifNif, m}, e);
        if (e || r.isEmpty()) return m;
        m += 100;
    }
}

bool existeFila(DataAccess& bd, const QString& sql, const QVariantList& valores, Error& e)
{
    // A failed read also gives false; callers test e before they trust a "no".
    return !bd.LeerLista(sql, valores, e).isEmpty();
}

}  // namespace

QString PreguntaBloqueado(const QString& cifNif, const QString& nombre)
{
    return QStringLiteral("El solicitante ") + cifNif + QLatin1Char(' ') + nombre +
           QStringLiteral(" está actualmente bloqueado por otro usuario.\r\n¿Desea intentarlo de nuevo?");
}

// Has three outcomes. A lock object means go on; nullopt with an error means the run has failed;
// nullopt without one means the lock was not obtained, and the caller passes over the candidate.
std::optional<BloqueoSolicitante> BloqueaParaImportar(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                                      const QString& nombre, Error& error)
{
    error = {};
    if (!existeFila(datos, QStringLiteral("SELECT 1 FROM D00SOL WHERE FSOLCIFNIF = ?"), {cifNif}, error)) {
        if (error) return std::nullopt;
        // An applicant the local database does not know has no row to lock, so an empty lock
        // object stands for permission to go on.
        return BloqueoSolicitante();
    }
    BloqueoSolicitante bloqueo(datos, prompter, cifNif, {PreguntaBloqueado(cifNif, nombre)});
    if (!bloqueo.tomado()) {
        error = bloqueo.fallo();
        return std::nullopt;
    }
    return bloqueo;
}

// Copies a source row into the table's buffer by column name and writes nothing to the database.
// Id, Fecha_Modificacion, Usuario and Bloqueo are left out, so the buffer keeps its own: those of
// the local row on an update, those of the empty row on an insert.
void CopiaCampos(DataAccess& datos, const QString& tabla, const QStringList& columnas, const QVariantList& fila)
{
    const bool de2 = tabla.compare(QLatin1String("D00DE2"), Qt::CaseInsensitive) == 0;
    for (int i = 0; i < columnas.size(); ++i) {
        const QString& c = columnas[i];
        if (c.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0 ||
            c.compare(QLatin1String("Fecha_Modificacion"), Qt::CaseInsensitive) == 0 ||
            c.compare(QLatin1String("Usuario"), Qt::CaseInsensitive) == 0 ||
            c.compare(QLatin1String("Bloqueo"), Qt::CaseInsensitive) == 0)
            continue;
        // In D00DE2 the source's FDE2REMORI is ignored and the column receives FDE2REMPAC instead.
        // Skipping it here makes the result independent of which of the two columns comes first.
        if (de2 && c.compare(QLatin1String("FDE2REMORI"), Qt::CaseInsensitive) == 0) continue;
        datos.Campo(tabla, c, fila.value(i));
        if (de2 && c.compare(QLatin1String("FDE2REMPAC"), Qt::CaseInsensitive) == 0)
            datos.Campo(tabla, QStringLiteral("FDE2REMORI"), fila.value(i));
    }
}

// Reads with cifNif and n, the source's key, and writes with the local CIF/NIF and m. It opens no
// transaction itself, so tables already written when a later one fails are the caller's to undo.
Error CopiaTablas(cClaseDatosADO& datos, const QList<TablaImportada>& tablas, LectorOrigen& lector,
                  const QString& cifNif, const QString& nombre, int n, int m, bool incidencia, ProgressSink& barra,
                  int& paso)
{
    const QString local = CifNifLocal(cifNif);
    for (const TablaImportada& t : tablas) {
        if (deSuTipo(t, incidencia)) {
            barra.setText(local + QLatin1Char(' ') + nombre + QStringLiteral("   Importando ") + t.codigo +
                          QStringLiteral(" ..."));
            FilasOrigen f;
            if (Error e = lector.filas(t, cifNif, n, incidencia, f)) return e;
            if (Error e = copiaTabla(datos, t, f, local, n, m, incidencia)) return e;
        }
        // A table that does not apply to this kind still takes its step, so each candidate uses
        // the same share of the bar.
        barra.setValue(++paso);
    }
    return {};
}

// Returns true when the run reached its end, even if candidates were repeated, refused or passed
// over, and false when it was cancelled or failed. Candidates imported before a failure remain,
// since each has its own transaction.
bool ImportarBaseDatos(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra,
                       const QList<CandidatoBD>& candidatos, const QList<int>& seleccion, DataAccess& origen,
                       TipoImportacionBD tipo)
{
    // What was passed over and refused is told in the one box that ends the run, however it ends.
    QStringList repetidas, rehusadas;
    int importadas = 0;
    // Repeated and refused candidates get a section each, left out when empty; a refusal turns the
    // icon into a warning.
    auto cuenta = [&](const QString& texto) {
        QStringList apartados;
        if (!repetidas.isEmpty()) apartados << MensajeSolicitudesRepetidas(repetidas);
        if (!rehusadas.isEmpty()) apartados << MensajeCandidatosRehusados(rehusadas);
        AvisoFinal(prompter, texto, apartados, rehusadas.isEmpty() ? Icon::Information : Icon::Warning);
    };
    // Returns false so that callers can write "return falla(e)". Where a lock is held they release
    // it first, because a message is shown here.
    auto falla = [&](Error e) {
        // A read of the source that the user stopped from the progress window.
        if (Sqlite::isInterrupted(e)) {
            cuenta(kImportacionCancelada);
        } else {
            prompter.reportError(e.at(kModuloImportar, kProcImportarBD));
            // Whatever comes next on a failing drive would fail alike: what was done, and that the rest was not.
            cuenta(Sqlite::isDriveFailure(e) ? MensajeImportacionDetenida(importadas, int(seleccion.size()))
                                             : QString());
        }
        return false;
    };
    Error e;
    const QList<TablaImportada> tablas = TablasImportacion(datos, tipo, e);
    if (e) return falla(e);
    const int porCandidato = static_cast<int>(tablas.size());
    // Three chosen candidates and 20 tables make a range of 60, and each candidate owns 20 steps
    // whether it is copied or not.
    barra.setRange(0, static_cast<int>(seleccion.size()) * porCandidato);
    int paso = 0;
    barra.setValue(paso);

    QStringList cifs;
    QSet<QString> vistos;
    for (const int k : seleccion) {
        // The selection counts from 1 while the list counts from 0, hence k - 1 below. Numbers
        // outside the list are passed over here and again in the main loop.
        if (k < 1 || k > candidatos.size()) continue;
        const QString& c = candidatos.at(k - 1).cifNif;
        // An applicant with several chosen candidates is read once, in the source's own form of
        // the CIF/NIF.
        if (!vistos.contains(c)) {
            vistos.insert(c);
            cifs << c;
        }
    }
    LectorPrecargado lector(origen);
    if ((e = lector.lee(tablas, cifs))) return falla(e);
    const QList<TablaImportada> trabajo = TablasTrabajo();
    ComprobacionValores valores(datos);

    for (const int k : seleccion) {
        const int siguientePaso = paso + porCandidato;
        // Moves the bar to the end of this candidate's share, wherever the copying stopped: at
        // position 20 with 20 tables it goes to 40.
        auto salta = [&] {
            paso = siguientePaso;
            barra.setValue(paso);
        };
        if (k < 1 || k > candidatos.size()) {
            salta();
            continue;
        }
        const CandidatoBD& c = candidatos.at(k - 1);
        // Read from the source as it has it, compared and stored as the windows store it.
        const QString cif = CifNifLocal(c.cifNif);
        const bool incidencia = c.tipo != QLatin1String("S");
        // A candidate of the other kind than the run asks for is passed over without a message;
        // any other value of tipo lets both kinds through.
        if ((incidencia && tipo == TipoImportacionBD::Solicitudes) ||
            (!incidencia && tipo == TipoImportacionBD::Incidencias)) {
            salta();
            continue;
        }
        std::optional<BloqueoSolicitante> bloqueo = BloqueaParaImportar(datos, prompter, cif, c.solicitante, e);
        if (!bloqueo) {
            if (e) return falla(e);
            salta();
            continue;
        }
        // Given back before any message below: nobody waits on the applicant while the user reads.

        // An application already in the database (imported before, or earlier in this run) is not imported again;
        // one without a code (open) is.
        const QString codigo = incidencia ? QString() : CodigoSolicitudOrigen(tablas, lector, c.cifNif, c.numero, e);
        // Each step runs only if the one before left no error, so e still holds the first failure
        // when it is tested below.
        const bool repetida = !e && ExisteSolicitudDC(datos, cif, codigo, e);
        const QString motivo =
            e || repetida ? QString() : valores.motivo(tablas, lector, c.cifNif, c.numero, incidencia, e);
        if (e) {
            bloqueo.reset();
            return falla(e);
        }
        if (repetida || !motivo.isEmpty()) {
            if (repetida)
                repetidas << cif;
            else
                rehusadas << c.cifNif + QStringLiteral(" nº ") + QString::number(c.numero) + QStringLiteral(": ") +
                                 motivo;
            salta();
            continue;
        }

        // Asked with no transaction open: nobody waits on the database while the user answers.
        bool borraCuenta = false;
        // Only for a candidate marked as existing: the question comes up when the local database
        // holds a bank account and the source has none for the applicant.
        if (c.existe) {
            const bool local = existeFila(datos, kCuentaBancariaImportada, {cif}, e);
            const bool enOrigen = !e && local && existeFila(origen, kCuentaBancariaImportada, {c.cifNif}, e);
            if (e) {
                bloqueo.reset();
                return falla(e);
            }
            if (local && !enOrigen) {
                const Answer a = prompter.ask(
                    QStringLiteral("El solicitante ") + c.solicitante +
                        QStringLiteral(" tiene cuenta bancaria y la solicitud nº ") + QString::number(c.numero) +
                        QStringLiteral(
                            " que intenta importar carece de ella. Si decide importarlo el solicitante perderá "
                            "los datos de la cuenta bancaria.\r\n\r\n¿Desea realmente importar la solicitud?"),
                    Buttons::YesNoCancel, Answer::No, Icon::Question);
                if (a == Answer::Cancel) {
                    bloqueo.reset();
                    cuenta(kImportacionCancelada);
                    return false;
                }
                // "No" gives up this candidate alone, while "Cancel" above ends the whole run.
                if (a != Answer::Yes) {
                    salta();
                    continue;
                }
                // Just noted here; the account is deleted inside the transaction, together with
                // the writing of the application.
                borraCuenta = true;
            }
        }

        bool yaImportada = false;
        e = datos.EnTransaccion([&]() -> Error {
            Error x;
            // Looked at again where the rows are written: another workstation may have imported it meanwhile.
            if ((yaImportada = ExisteSolicitudDC(datos, cif, codigo, x)) || x) return x;
            if (borraCuenta) {
                if ((x = datos.Ejecutar(QStringLiteral("DELETE FROM D00BSO WHERE FBSOCIFNIF = ?"), false, {cif})))
                    return x;
            }
            // Taken inside the transaction that writes it: another workstation cannot take it meanwhile.
            const int m = numeroLibre(datos, cif, c.numero, incidencia, x);
            if (x) return x;
            if ((x = CopiaTablas(datos, tablas, lector, c.cifNif, c.solicitante, c.numero, m, incidencia, barra, paso)))
                return x;
            // The work tables are copied for applications and not for incidents. The bar's range
            // does not count them, so their steps go to a NullProgress and a spare counter, and
            // the text is set on the real bar here.
            if (!incidencia) {
                NullProgress sinPasos;
                int ninguno = 0;
                for (const TablaImportada& t : trabajo) {
                    barra.setText(cif + QLatin1Char(' ') + c.solicitante + QStringLiteral("   Importando ") + t.codigo +
                                  QStringLiteral(" ..."));
                    if ((x = CopiaTablas(datos, {t}, lector, c.cifNif, c.solicitante, c.numero, m, false, sinPasos,
                                         ninguno)))
                        return x;
                }
            }
            return {};
        });
        bloqueo.reset();
        if (e) return falla(e);
        // The transaction also ends without error when it found the application already there and
        // wrote nothing, so yaImportada decides which count it joins.
        if (yaImportada)
            repetidas << cif;
        else
            ++importadas;
        // Needed after a success too: the copying has advanced the bar itself, but not when the
        // second look found the application present.
        salta();
    }
    barra.setText(QString());
    // Passing over what the database already holds is still a success; refusing a candidate is not: how many went
    // in, and why the others did not.
    cuenta(rehusadas.isEmpty() ? kImportacionCompletada
                               : MensajeImportadas(importadas, static_cast<int>(seleccion.size())));
    return true;
}

// Gives the code of application n in the source, or an empty text if it has none yet. The code
// comes from the first row of D00DE2 that FilasACopiar selects; no such table, column or row also
// gives an empty text, with error left clear.
QString CodigoSolicitudOrigen(const QList<TablaImportada>& tablas, LectorOrigen& lector, const QString& cifNif, int n,
                              Error& error)
{
    error = {};
    for (const TablaImportada& t : tablas) {
        if (t.tabla.compare(QLatin1String("D00DE2"), Qt::CaseInsensitive) != 0) continue;
        FilasOrigen f;
        if ((error = lector.filas(t, cifNif, n, false, f))) return {};
        const int dc = IndiceColumna(f.columnas, QStringLiteral("FDE2DC"));
        const QList<int> filas = FilasACopiar(t, f, n, false);
        if (dc < 0 || filas.isEmpty()) return {};
        // A new application's row holds 0 until the final print gives it its code.
        const QString codigo = f.filas.at(filas.first()).value(dc).toString().trimmed();
        bool numero = false;
        // The flag numero separates a real zero from a text that is not a number: "0" gives an
        // empty code, "123" is returned, and so is "12A", for which toLongLong gives 0 but reports
        // failure.
        return codigo.toLongLong(&numero) == 0 && numero ? QString() : codigo;
    }
    return {};
}

QString MensajeSolicitudesRepetidas(const QStringList& cifNifs)
{
    return QStringLiteral("Estas solicitudes ya estaban en la base de datos y no se han importado de nuevo:") +
           QStringLiteral("\r\n") + cifNifs.join(QStringLiteral("\r\n"));
}

QString MensajeCandidatosRehusados(const QStringList& motivos)
{
    return QStringLiteral("No se han importado por tener valores que no son válidos:") + QStringLiteral("\r\n") +
           motivos.join(QStringLiteral("\r\n"));
}

QString MensajeImportadas(int importadas, int candidatos)
{
    // 0 gives "No se ha importado nada.", 1 of 3 "Se ha importado 1 de 3." and 2 of 3 "Se han
    // importado 2 de 3."
    const QString cuantas =
        importadas == 0
            ? QStringLiteral("No se ha importado nada.")
            : (importadas == 1 ? QStringLiteral("Se ha importado ") : QStringLiteral("Se han importado ")) +
                  QString::number(importadas) + QStringLiteral(" de ") + QString::number(candidatos) + QLatin1Char('.');
    return kImportacionFinalizada + QStringLiteral("\r\n") + cuantas;
}

}  // namespace Importar
