#include "shell/upgrade/juicio_copia.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <sqlite3.h>
#include <system_error>
#include <thread>
#include <vector>

#include "shell/db/schema.h"
#include "shell/db/sqlite.h"
#include "shell/session/funciones_globales.h"
#include "shell/text/funciones_sql.h"
#include "shell/text/interaction.h"
#include "shell/text/system_errors.h"
#include "shell/upgrade/definiciones_programa.h"
#include "shell/upgrade/funciones_actualizar.h"
#include "shell/upgrade/paginas_fichero.h"

namespace Funciones {

namespace {

// The bound that stopped a read, if any.
JuicioCopia::Clase cotaAlcanzada(const Error& e)
{
    switch (e.number & 0xff) {
    case SQLITE_NOMEM: return JuicioCopia::Memoria;
    case SQLITE_TOOBIG: return JuicioCopia::Longitud;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return JuicioCopia::Danada;
    default: return JuicioCopia::Fallo;
    }
}

// What stops the check at the clerk's word: now and then the progress answers him, and its Cancel stops the statement
// running at once, SQLite's reading of the schema included (Sqlite::isInterrupted).
class Vigilancia {
public:
    explicit Vigilancia(ProgressSink& progreso) : progreso_(progreso) { reloj_.start(); }
    bool cancelada()
    {
        if (reloj_.elapsed() >= kIntervaloMs) {
            progreso_.setValue(0);
            reloj_.restart();
        }
        return progreso_.cancelled();
    }

private:
    static constexpr qint64 kIntervaloMs = 100;
    ProgressSink& progreso_;
    QElapsedTimer reloj_;
};

constexpr int kPasosVigilados = 100;

// The file on a connection bounded as every read of an archive is, watched from its first statement.
Error abreVigilada(const QString& fichero, SqliteDatabase::Mode modo, Vigilancia& vigilancia, SqliteDatabase& db)
{
    if (Error e = db.open(fichero, modo)) return e;
    AcotaConexion(db);
    // Asked often: one step of an archive's text, worked out as SQLite reads its schema, may take long.
    db.setCancelCheck([&vigilancia] { return vigilancia.cancelada(); }, {}, kPasosVigilados);
    return {};
}

// Up to so many tables and indexes left out have their trees dropped each by itself, which gives their pages back at
// once; each drop reads the whole list of objects, and more of them would take longer than writing the file again
// without them (compacta), which takes about what reading it does.
constexpr qsizetype kDejadosUnoAUno = 100;
// What a tree left out is named while it is dropped: no name of the program's, nor of SQLite's.
const QString kDejada = QStringLiteral("surcano_dejada_");

// The objects left out taken out of the file's list of objects by their rows, in one transaction, whatever their
// number: dropped one by one by name, each drop would read the whole list again, and a name read again may name
// another object, or none (SQLite stops reading a name at a NUL, and keeps bytes that are no UTF-8 as they stand).
// Only the program's statements run: nothing of the file's text is worked out, nor any module of a virtual table.
// The rows of a few tables and indexes are made tables of the program's naming, of the root pages they name, and
// dropped as such: their pages go back to the free list, cleared. Those of more stay nobody's until the file is
// written again (compacta), as the count of its pages finds them. What SQLite keeps under their names besides
// (statistics, a table's last key) goes with them.
Error dejaFuera(const QString& fichero, const QList<ObjetoAjeno>& ajenos, Vigilancia& vigilancia)
{
    SqliteDatabase db;
    if (Error e = abreVigilada(fichero, SqliteDatabase::Mode::ExistingReadWrite, vigilancia, db)) return e;
    QStringList filas;
    for (const ObjetoAjeno& o : ajenos) filas << QString::number(o.fila);
    const QString lista = QLatin1Char('[') + filas.join(QLatin1Char(',')) + QLatin1Char(']');
    Error e = db.execScript(QStringLiteral("PRAGMA foreign_keys = OFF; PRAGMA secure_delete = ON; BEGIN IMMEDIATE; "
                                           "PRAGMA writable_schema = ON"));
    // Those that hold pages: a view, a trigger or a virtual table holds none (its module keeps its rows in tables of
    // their own, left out with it).
    QList<qint64> arboles;
    if (!e)
        for (const QVariantList& v : db.rows(QStringLiteral("SELECT rowid FROM sqlite_master WHERE rowid IN (SELECT "
                                                            "value FROM json_each(?)) AND type IN ('table', 'index') "
                                                            "AND coalesce(rootpage, 0) > 0"),
                                             {lista}, &e))
            arboles << v.value(0).toLongLong();
    const bool unoAUno = arboles.size() <= kDejadosUnoAUno;
    QStringList raices;
    for (const qint64 fila : arboles) raices << QString::number(fila);
    // A tree is dropped only where no other row names its root, nor is it the list's own: SQLite never writes a file
    // so, and the other's pages would go with it.
    if (!e && unoAUno && !arboles.isEmpty() &&
        db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master a WHERE a.rowid IN (SELECT value FROM "
                                 "json_each(?)) AND (a.rootpage = 1 OR EXISTS (SELECT 1 FROM sqlite_master b WHERE "
                                 "b.rowid <> a.rowid AND b.type IN ('table', 'index') AND b.rootpage = a.rootpage))"),
                  {QLatin1Char('[') + raices.join(QLatin1Char(',')) + QLatin1Char(']')}, &e)
                .toLongLong() > 0)
        e = Sqlite::toError(SQLITE_CORRUPT, QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT)));
    for (const qint64 fila : arboles) {
        if (e || !unoAUno) break;
        const QString nombre = kDejada + QString::number(fila);
        e = db.exec(QStringLiteral("UPDATE sqlite_master SET type = 'table', name = ?1, tbl_name = ?1, sql = ?2 WHERE "
                                   "rowid = ?3"),
                    {nombre, QStringLiteral("CREATE TABLE \"%1\" (x)").arg(nombre), fila});
    }
    QStringList borradas;
    for (const ObjetoAjeno& o : ajenos)
        if (!unoAUno || !arboles.contains(o.fila)) borradas << QString::number(o.fila);
    if (!e)
        e = db.exec(QStringLiteral("DELETE FROM sqlite_master WHERE rowid IN (SELECT value FROM json_each(?))"),
                    {QLatin1Char('[') + borradas.join(QLatin1Char(',')) + QLatin1Char(']')});
    const QString quedan = QStringLiteral("(SELECT lower(name) FROM sqlite_master WHERE type = 'table')");
    const QString indices = QStringLiteral("(SELECT lower(name) FROM sqlite_master WHERE type = 'index')");
    const QList<std::pair<QString, QString>> restos = {
        {QStringLiteral("sqlite_sequence"), QStringLiteral("lower(name) NOT IN ") + quedan},
        {QStringLiteral("sqlite_stat1"), QStringLiteral("lower(tbl) NOT IN %1 OR (idx IS NOT NULL AND lower(idx) <> "
                                                        "lower(tbl) AND lower(idx) NOT IN %2)")
                                             .arg(quedan, indices)},
        {QStringLiteral("sqlite_stat4"), QStringLiteral("lower(tbl) NOT IN %1 OR lower(idx) NOT IN %2 AND lower(idx) "
                                                        "<> lower(tbl)")
                                             .arg(quedan, indices)},
    };
    for (const auto& [tabla, condicion] : restos) {
        if (e) break;
        const bool hay =
            db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {tabla},
                      &e)
                .toInt() > 0;
        if (!e && hay) e = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabla, condicion));
    }
    // The list read again as it stands now, then each tree dropped under the name it was given.
    if (!e) e = db.execScript(QStringLiteral("PRAGMA writable_schema = RESET"));
    for (const qint64 fila : arboles) {
        if (e || !unoAUno) break;
        e = db.exec(QStringLiteral("DROP TABLE \"%1%2\"").arg(kDejada).arg(fila));
    }
    if (!e) e = db.execScript(QStringLiteral("COMMIT"));
    if (db.inTransaction()) db.execScript(QStringLiteral("ROLLBACK"));
    return e;
}

// The file written again without the pages no object names (those of what was left out), or the integrity check would
// find them: SQLite copies what its list holds now beside it (VACUUM INTO), and the copy takes its place. Its tables'
// text has been judged by then: the copy works out nothing of it.
Error compacta(const QString& fichero, Vigilancia& vigilancia)
{
    const QString compacto = fichero + kSufijoCompacto;
    QFile::remove(compacto);
    Error e;
    {
        SqliteDatabase db;
        e = abreVigilada(fichero, SqliteDatabase::Mode::ExistingReadOnly, vigilancia, db);
        if (!e) e = db.exec(QStringLiteral("VACUUM INTO ?"), {compacto});
    }
    if (!e && std::rename(QFile::encodeName(compacto).constData(), QFile::encodeName(fichero).constData()) != 0)
        e = SystemError::ofFile(ErrorNumber::DeviceIo, fichero, errno);
    if (e) QFile::remove(compacto);
    return e;
}

// SQLite's integrity check of the file, whatever its size: one table at a time with its indexes, and the list of
// objects (whose check reads the free list) unless told not to, on connections of their own that run at once, the
// largest tables first. SQLite 3.40's check of the whole file reads the free list only where no view comes first in
// its schema, and every office's file has views. What only the whole file's check would see, a page that two trees
// or a tree and the free list share, a page nobody owns and what the header counts, the count of its pages has judged
// (CuentaPaginas). As many connections as the machine has processors, as its trees have parts of kBytesPorConexion,
// and as the memory bound leaves room for, each holding the file's objects as the first connection does; at least
// one. The progress is asked while they run, and its Cancel interrupts them all. False when a check found damage; an
// error of a connection goes to e.
bool integridad(SqliteDatabase& db, const PaginasFichero& paginas, bool conLista, Vigilancia& vigilancia, Error& e)
{
    // Each connection holds the file's objects as this one does, and a page cache: half the room left is theirs.
    int esquema = 0, mayor = 0;
    if (sqlite3_db_status(db.handle(), SQLITE_DBSTATUS_SCHEMA_USED, &esquema, &mayor, 0) != SQLITE_OK)
        esquema = 64 * 1024 * 1024;
    const qint64 porConexion = qint64(esquema) + 8 * 1024 * 1024;
    const qint64 libre =
        sqlite3_hard_heap_limit64(-1) > 0 ? sqlite3_hard_heap_limit64(-1) - sqlite3_memory_used() : kMemoriaAcotada;
    const qint64 bytes = paginas.objetos * db.scalar(QStringLiteral("PRAGMA page_size"), {}, &e).toLongLong();
    if (e) return false;
    const int hilos = int(std::max<qint64>(
        1, std::min({qint64(QThread::idealThreadCount()), bytes / kBytesPorConexion, libre / 2 / porConexion})));
    // Each table with what its check reads: its tree and its indexes'.
    QHash<QString, qint64> peso{{QStringLiteral("sqlite_master"), paginas.porRaiz.value(1)}};
    QStringList tablas;
    if (conLista) tablas << QStringLiteral("sqlite_master");
    for (const QVariantList& o : db.rows(QStringLiteral("SELECT type, name, lower(tbl_name), rootpage FROM "
                                                        "sqlite_master WHERE type IN ('table', 'index') AND rootpage "
                                                        "IS NOT 0 ORDER BY type DESC"),
                                         {}, &e)) {
        if (o.value(0).toString() == QLatin1String("table")) tablas << o.value(1).toString();
        peso[o.value(2).toString()] += paginas.porRaiz.value(o.value(3).toLongLong());
    }
    if (e || tablas.isEmpty()) return !e;
    std::stable_sort(tablas.begin(), tablas.end(), [&](const QString& a, const QString& b) {
        return peso.value(a.toLower()) > peso.value(b.toLower());
    });

    std::mutex cerrojo;
    std::condition_variable terminado;
    std::vector<sqlite3*> abiertas;
    std::atomic<int> siguiente{0};
    std::atomic<bool> parar{false};
    int acabados = 0;
    bool danada = false;
    Error fallo;
    const auto trabaja = [&] {
        SqliteDatabase propia;
        Error x = propia.open(db.path(), SqliteDatabase::Mode::ExistingReadOnly);
        if (!x) {
            AcotaConexion(propia);
            const std::lock_guard<std::mutex> g(cerrojo);
            abiertas.push_back(propia.handle());
        }
        while (!x && !parar) {
            const int i = siguiente++;
            if (i >= tablas.size()) break;
            const QList<QVariantList> filas =
                propia.rows(QStringLiteral("PRAGMA integrity_check(%1)").arg(NombreSQL(tablas[i])), {}, &x);
            if (!x && (filas.size() != 1 || filas[0].value(0).toString() != QLatin1String("ok"))) {
                const std::lock_guard<std::mutex> g(cerrojo);
                danada = true;
                parar = true;
            }
        }
        const std::lock_guard<std::mutex> g(cerrojo);
        if (x && !fallo) fallo = x;
        if (x) parar = true;
        abiertas.erase(std::remove(abiertas.begin(), abiertas.end(), propia.handle()), abiertas.end());
        // Closed under the lock: no interrupt reaches a closed connection.
        propia.close();
        ++acabados;
        terminado.notify_all();
    };
    std::vector<std::thread> trabajos;
    try {
        for (int h = 0; h < std::min<int>(hilos, int(tablas.size())); ++h) trabajos.emplace_back(trabaja);
    } catch (const std::system_error&) {
        // A system that gives no more threads: the check runs on those it gave, or on this one.
        if (trabajos.empty()) trabaja();
    }
    const int lanzados = std::max<int>(1, int(trabajos.size()));
    bool cancelada = false;
    {
        std::unique_lock<std::mutex> g(cerrojo);
        // Asked as they start, then now and then until they end.
        while (acabados < lanzados) {
            if (!cancelada) {
                g.unlock();
                cancelada = vigilancia.cancelada();
                g.lock();
                if (cancelada) {
                    parar = true;
                    for (sqlite3* a : abiertas) sqlite3_interrupt(a);
                }
            }
            if (acabados < lanzados) terminado.wait_for(g, std::chrono::milliseconds(50));
        }
    }
    for (std::thread& h : trabajos) h.join();
    e = cancelada ? Sqlite::toError(SQLITE_INTERRUPT, QStringLiteral("interrupted")) : fallo;
    return !danada;
}

}  // namespace

JuicioCopia JuzgaCopia(const QString& fichero, ProgressSink& progreso)
{
    JuicioCopia juicio;
    progreso.setRange(0, 0);
    progreso.setText(kComprobandoCopia);
    progreso.setValue(0);
    const auto fin = [&] {
        progreso.setRange(0, 1);
        progreso.setValue(1);
        return juicio;
    };
    const auto falla = [&](const Error& e) {
        juicio.clase = Sqlite::isInterrupted(e) ? JuicioCopia::Cancelada : cotaAlcanzada(e);
        juicio.diferencia = juicio.clase == JuicioCopia::Memoria    ? kCopiaPideMemoria
                            : juicio.clase == JuicioCopia::Longitud ? kCopiaValorLargo
                            : juicio.clase == JuicioCopia::Danada   ? kCopiaDanada
                                                                    : QString();
        juicio.error = e;
        return fin();
    };
    const auto difiere = [&](JuicioCopia::Clase clase, const QString& diferencia) {
        juicio.clase = clase;
        juicio.diferencia = diferencia;
        return fin();
    };
    // Between the steps too: a statement too short to be asked may have missed the clerk's word.
    const auto detenida = [&] { return progreso.cancelled(); };
    const Error cancelada = Sqlite::toError(SQLITE_INTERRUPT, QStringLiteral("interrupted"));
    const MemoriaAcotada memoria;
    Vigilancia vigilancia(progreso);
    Error e;
    // From the list of its objects first, then from their text, before any of its rows is read.
    QList<ObjetoAjeno> ajenos;
    {
        SqliteDatabase lista;
        if ((e = abreVigilada(fichero, SqliteDatabase::Mode::ExistingReadOnly, vigilancia, lista))) return falla(e);
        if (const QString d = DiferenciaListaObjetos(lista, ajenos, &e); e || !d.isEmpty())
            return e ? falla(e) : difiere(JuicioCopia::Objeto, d);
    }
    if (detenida()) return falla(cancelada);
    SqliteDatabase db;
    if ((e = abreVigilada(fichero, SqliteDatabase::Mode::ExistingReadOnly, vigilancia, db))) return falla(e);
    if (const QString d = DiferenciaObjetos(db, &e); e || !d.isEmpty())
        return e ? falla(e) : difiere(JuicioCopia::Objeto, d);
    if (detenida()) return falla(cancelada);
    // What the program never makes goes before anything reads a row: nothing of it is worked out from here on.
    if (!ajenos.isEmpty()) {
        db.close();
        if ((e = dejaFuera(fichero, ajenos, vigilancia))) return falla(e);
        for (const ObjetoAjeno& o : ajenos)
            if (o.dicho) juicio.dejados << ObjetoDicho(o);
        if ((e = abreVigilada(fichero, SqliteDatabase::Mode::ExistingReadOnly, vigilancia, db))) return falla(e);
    }
    if (const QString falta = Schema::missingKeyTable(db); !falta.isEmpty())
        return difiere(JuicioCopia::Tabla, FaltaTabla(falta));
    if (const QString d = DiferenciaTablas(db, &e); e || !d.isEmpty())
        return e ? falla(e) : difiere(JuicioCopia::Tabla, d);
    if (detenida()) return falla(cancelada);
    // No page of it is left that nothing owns (those of what was left out and not dropped, and any the archive
    // brought: an earlier release left the pages of what it left out so), nor a header that counts otherwise than its
    // pages: SQLite would hand out a free page the header promises and the file lacks, or lose one it holds. Such a
    // file is written again once every tree of it is whole, and counted again; SQLite's integrity check sees neither
    // in every file.
    const auto vigilada = [&vigilancia] { return vigilancia.cancelada(); };
    PaginasFichero paginas = CuentaPaginas(db, &e, vigilada);
    if (e) return falla(e);
    if (!paginas.cabal()) {
        // Its trees alone: the check of the list reads the free list, which is what is written again.
        const bool arboles = integridad(db, paginas, false, vigilancia, e);
        if (e) return falla(e);
        if (detenida()) return falla(cancelada);
        if (!arboles) return difiere(JuicioCopia::Danada, kCopiaDanada);
        db.close();
        if ((e = compacta(fichero, vigilancia))) return falla(e);
        if ((e = abreVigilada(fichero, SqliteDatabase::Mode::ExistingReadOnly, vigilancia, db))) return falla(e);
        paginas = CuentaPaginas(db, &e, vigilada);
        if (e) return falla(e);
        if (!paginas.cabal()) return difiere(JuicioCopia::Danada, kCopiaDanada);
    }
    if (detenida()) return falla(cancelada);
    // Its rows, once nothing of its own is left that reading them would work out.
    const bool integra = integridad(db, paginas, true, vigilancia, e);
    if (e) return falla(e);
    if (detenida()) return falla(cancelada);
    if (!integra) return difiere(JuicioCopia::Danada, kCopiaDanada);
    // Made by this program or an older one, which the next start upgrades; a newer one's would be refused then.
    const std::optional<int> version = VersionBD(db, &e);
    if (e) return falla(e);
    const int nivel = NivelPropioBD(db, &e);
    if (e) return falla(e);
    if (version.value_or(0) > iVersionPrograma() || nivel > NivelPropioPrograma())
        return difiere(JuicioCopia::Posterior, {});
    return fin();
}

MemoriaAcotada::MemoriaAcotada()
    : anterior_(sqlite3_hard_heap_limit64(-1)), anteriorBlando_(sqlite3_soft_heap_limit64(-1))
{
    const qint64 usada = sqlite3_memory_used();
    sqlite3_hard_heap_limit64(usada + kMemoriaAcotada);
    // Past the soft limit the page caches take their pages back instead of growing: a file whose header asks for a
    // cache of its whole size is read in the memory of an ordinary one, and nothing else runs short for it.
    sqlite3_soft_heap_limit64(usada + kMemoriaCache);
}

// The soft limit set again, too: setting it clears what SQLite noted when memory ran near the hard one, which would
// keep every page cache small for the rest of the session.
MemoriaAcotada::~MemoriaAcotada()
{
    sqlite3_hard_heap_limit64(anterior_);
    sqlite3_soft_heap_limit64(anteriorBlando_);
}

}  // namespace Funciones
