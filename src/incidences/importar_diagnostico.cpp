#include "incidences/importar_diagnostico.h"

#include <QHash>
#include <QList>
#include <sqlite3.h>

#include "incidences/diagnostico.h"
#include "incidences/tabla_dbf.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"

namespace Incidencias {

namespace {

const QString kModuloImportar = QStringLiteral("frmPrincipal");

// The write of an import, inside its transaction.
class EscrituraDiagnostico {
public:
    EscrituraDiagnostico(cClaseDatosADO& datos, ProgressSink& progreso, int numVal)
        : datos_(datos), db_(datos.Conexion()), progreso_(progreso), numVal_(numVal)
    {
    }

    // The rows of the number go when a whole file comes again under it; incidences solved in it are pending again
    // and those carried into it go back to their first validation.
    Error borraAnterior()
    {
        progreso_.setText(QStringLiteral("Borrando diagnóstico anterior de la misma fecha"));
        if (Error e = datos_.Ejecutar(QStringLiteral("DELETE FROM D00INC WHERE FINCNUMVAL = ?"), false, {numVal_}))
            return e;
        return datos_.Ejecutar(QStringLiteral("UPDATE D00INC SET FINCVALDES = NULL, FINCULTVAL = CASE WHEN "
                                              "FINCULTVAL = ?1 THEN FINCPRIVAL ELSE FINCULTVAL END "
                                              "WHERE FINCULTVAL = ?1 OR FINCVALDES = ?1"),
                               false, {numVal_});
    }

    // The stored incidences by their values, the earliest stored of equal ones.
    Error indexa()
    {
        const QStringList& columnas = ColumnasGuardadas();
        Error e;
        SqliteStatement st = db_.prepareSingle(QStringLiteral("SELECT rowid, ") + columnas.join(QStringLiteral(", ")) +
                                                   QStringLiteral(" FROM D00INC ORDER BY rowid"),
                                               &e);
        if (e) return e;
        QVariantList valores(columnas.size());
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            for (int c = 0; c < columnas.size(); ++c) valores[c] = st.column(c + 1);
            // Equal rows stored after the first leave it in the index.
            const QByteArray identidad = Identidad(valores);
            if (!indice_.contains(identidad)) indice_.insert(identidad, st.column(0).toLongLong());
        }
        if (rc != SQLITE_DONE) return db_.errorFor(rc);
        return {};
    }

    Error prepara()
    {
        const QStringList& columnas = ColumnasGuardadas();
        QString marcas = QStringLiteral("?");
        for (int i = 1; i < columnas.size() + 5; ++i) marcas += QStringLiteral(", ?");
        Error e;
        inserta_ =
            db_.prepareSingle(QStringLiteral("INSERT INTO D00INC (FINCNUMVAL, fIncNumDia, fIncCifNif, ") +
                                  columnas.join(QStringLiteral(", ")) +
                                  QStringLiteral(", FINCPRIVAL, FINCULTVAL) VALUES (") + marcas + QLatin1Char(')'),
                              &e);
        if (e) return e;
        // A split file of the number delivering again an incidence an earlier file of it found absent: it is not
        // absent from the validation.
        actualiza_ = db_.prepareSingle(QStringLiteral("UPDATE D00INC SET FINCNUMVAL = ?1, FINCULTVAL = ?1, "
                                                      "FINCVALDES = CASE WHEN FINCVALDES = ?1 THEN NULL "
                                                      "ELSE FINCVALDES END WHERE rowid = ?2"),
                                       &e);
        return e;
    }

    Error actualiza(qint64 rowid)
    {
        if (Error e = actualiza_.bindAll({numVal_, rowid})) return e;
        Error e = actualiza_.execute();
        actualiza_.reset();
        return e;
    }

    // Before the first new row of a split file of a number already imported, the numbering goes on above the
    // number's highest.
    Error siguienteDe(bool continua)
    {
        if (!continua) return {};
        Error e;
        const QVariant max =
            db_.scalar(QStringLiteral("SELECT max(fIncNumDia) FROM D00INC WHERE FINCNUMVAL = ?"), {numVal_}, &e);
        if (!e && !max.isNull()) numero_ = max.toLongLong() + 1;
        return e;
    }

    Error inserta(const RegistroDiagnostico& r, const QByteArray& identidad)
    {
        int p = 1;
        Error e = inserta_.bind(p++, numVal_);
        if (!e) e = inserta_.bind(p++, numero_);
        if (!e) e = inserta_.bind(p++, r.cifNif);
        for (const QVariant& v : r.valores)
            if (!e) e = inserta_.bind(p++, v);
        if (!e) e = inserta_.bind(p++, numVal_);
        if (!e) e = inserta_.bind(p++, numVal_);
        if (!e) e = inserta_.execute();
        inserta_.reset();
        if (e) return e;
        indice_.insert(identidad, db_.lastInsertRowId());
        ++numero_;
        return {};
    }

    Error marcaAusentes()
    {
        return datos_.Ejecutar(
            QStringLiteral("UPDATE D00INC SET FINCVALDES = ?1 WHERE FINCULTVAL < ?1 AND FINCVALDES IS NULL"), false,
            {numVal_});
    }

    // The earliest stored incidence with these values; 0 when none.
    qint64 busca(const QByteArray& identidad) const { return indice_.value(identidad, 0); }

private:
    cClaseDatosADO& datos_;
    SqliteDatabase& db_;
    ProgressSink& progreso_;
    int numVal_;
    qint64 numero_ = 1;
    QHash<QByteArray, qint64> indice_;
    SqliteStatement inserta_;
    SqliteStatement actualiza_;
};

}  // namespace

QString TextoFinImportacion(int nuevas, int actualizadas)
{
    QString texto = QStringLiteral("La importación del fichero de diagnóstico ha terminado correctamente.");
    if (actualizadas > 0 && nuevas == 0)
        texto +=
            QStringLiteral("\r\nSe ha actualizado ") + QString::number(actualizadas) + QStringLiteral(" incidencias.");
    else if (actualizadas > 0)
        texto += QStringLiteral("\r\nSe han importado ") + QString::number(nuevas) +
                 QStringLiteral(" incidencias y se han actualizado ") + QString::number(actualizadas);
    else if (nuevas > 0)
        texto += QStringLiteral("\r\nSe han importado ") + QString::number(nuevas) + QStringLiteral(" incidencias.");
    return texto;
}

ResultadoImportacion ImportarDiagnostico(cClaseDatosADO& datos, Prompter& prompter, ProgressWindow& ventana,
                                         const QString& fichero, int numVal, bool troceado, bool existe)
{
    using Estado = ResultadoImportacion::Estado;
    ResultadoImportacion res;
    const auto falla = [&](Error e) {
        ventana.Oculta();
        prompter.reportError(e.at(kModuloImportar, QStringLiteral("ImportarDiagnostico")));
        res.estado = Estado::Fallido;
        return res;
    };
    const auto termina = [&](Estado estado, const QString& texto, Icon icono) {
        ventana.Oculta();
        prompter.message(texto, icono);
        res.estado = estado;
        return res;
    };

    DbfTable tabla;
    if (Error e = tabla.open(fichero))
        return e.number == 0 ? termina(Estado::Rechazado, TextoFicheroNoValido(e.description), Icon::Critical)
                             : falla(e);
    if (!FicheroCorrecto(tabla)) {
        res.estado = Estado::Rechazado;
        prompter.message(kFicheroNoValido, Icon::Critical);
        return res;
    }
    // Whether a key is taken: it passes the check or names an applicant of the register (asked only of keys that
    // fail the check). Judged once a key: an applicant has many incidences, and every record is read twice.
    QHash<QString, bool> claves;
    Error fallo;
    const auto aceptada = [&](const QString& clave) {
        const auto it = claves.constFind(clave);
        if (it != claves.constEnd()) return *it;
        bool si = ClaveValida(clave);
        if (!si) {
            si = !datos.Conexion()
                      .scalar(QStringLiteral("SELECT 1 FROM D00SOL WHERE FSOLCIFNIF = ?"), {clave}, &fallo)
                      .isNull();
            if (fallo) return false;
        }
        claves.insert(clave, si);
        return si;
    };
    // Record r of the file: false when it refuses the file, whose text then is in rechazo (a record that cannot be
    // read sends the reader's word to the error record first), or when the register could not be read (fallo); a
    // deleted record leaves registro empty.
    QString rechazo;
    const auto lee = [&](int r, RegistroDiagnostico& registro) {
        registro.valores.clear();
        switch (tabla.read(r)) {
        case DbfTable::Lectura::Borrado: return true;
        case DbfTable::Lectura::Ilegible:
            ventana.Oculta();
            prompter.reportError(Error(tabla.lastError()).at(kModuloImportar, QStringLiteral("ImportarDiagnostico")));
            rechazo = TextoRegistroNoValido(r + 1, QString());
            return false;
        case DbfTable::Lectura::Leido: break;
        }
        QString campo;
        if (!LeeRegistro(tabla, registro, campo)) {
            rechazo = TextoRegistroNoValido(r + 1, campo);
            return false;
        }
        // A key that names nobody would be an incidence nobody answers, while its applicant's is missing.
        if (aceptada(registro.cifNif)) return true;
        if (!fallo) rechazo = TextoRegistroNoValido(r + 1, registro.campoClave);
        return false;
    };

    // Every record is read and checked before anything is written, and read again to be written: one record at a
    // time, whatever the file's size.
    ProgressSink& progreso = ventana.Muestra(kTituloImportar, QStringLiteral("Creando tabla de incidencias"), true);
    progreso.setRange(0, 1);
    progreso.setValue(0);
    progreso.setText(QStringLiteral("Contando número de líneas"));
    const int total = tabla.recordCount();
    progreso.setRange(0, total);
    RegistroDiagnostico registro;
    for (int r = 0; r < total; ++r) {
        if (!lee(r, registro)) return fallo ? falla(fallo) : termina(Estado::Rechazado, rechazo, Icon::Critical);
        progreso.setValue(r + 1);
        if (progreso.cancelled()) return termina(Estado::Cancelado, kProcesoCancelado, Icon::Warning);
    }

    progreso.setValue(0);
    if (Error e = datos.AbrirTransaccion()) return falla(e);
    EscrituraDiagnostico escritura(datos, progreso, numVal);
    const auto deshace = [&](Error e) {
        (void)datos.CancelarTransaccion();
        return falla(e);
    };
    if (existe && !troceado)
        if (Error e = escritura.borraAnterior()) return deshace(e);
    if (Error e = escritura.indexa()) return deshace(e);
    if (Error e = escritura.prepara()) return deshace(e);
    bool primeraNueva = true;
    LeyendaFila leyenda(progreso);
    for (int i = 0; i < total; ++i) {
        // A record that no longer reads: the file changed since it was checked.
        if (!lee(i, registro)) {
            if (fallo) return deshace(fallo);
            (void)datos.CancelarTransaccion();
            res.nuevas = res.actualizadas = 0;
            return termina(Estado::Rechazado, rechazo, Icon::Critical);
        }
        if (!registro.valores.isEmpty()) {
            leyenda.muestra([&] { return registro.leyenda; });
            const QByteArray identidad = Identidad(registro.valores);
            if (const qint64 rowid = escritura.busca(identidad)) {
                if (Error e = escritura.actualiza(rowid)) return deshace(e);
                ++res.actualizadas;
            } else {
                if (primeraNueva)
                    if (Error e = escritura.siguienteDe(troceado && existe)) return deshace(e);
                primeraNueva = false;
                if (Error e = escritura.inserta(registro, identidad)) return deshace(e);
                ++res.nuevas;
            }
        }
        progreso.setValue(i + 1);
        if (progreso.cancelled()) {
            (void)datos.CancelarTransaccion();
            res.nuevas = res.actualizadas = 0;
            return termina(Estado::Cancelado, kProcesoCancelado, Icon::Warning);
        }
    }
    // Only after the whole file: an incidence it no longer holds is solved in this validation.
    if (Error e = escritura.marcaAusentes()) return deshace(e);
    if (Error e = datos.ConfirmarTransaccion()) return falla(e);
    return termina(Estado::Importado, TextoFinImportacion(res.nuevas, res.actualizadas), Icon::Information);
}

}  // namespace Incidencias
