#include "shell/upgrade/funciones_actualizar.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <sqlite3.h>

#include "shell/upgrade/actualizacion_pasos.h"
#include "shell/upgrade/actualizacion_propia.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/session/funciones_globales.h"
#include "shell/text/funciones_sql.h"
#include "shell/text/interaction.h"
#include "shell/text/paths.h"
#include "shell/db/sqlite.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"

namespace Funciones {

namespace {

const QString kModuloActualizar = QStringLiteral("Funciones.bas");
// The old engine's number for working on an object that could not be opened.
constexpr int kObjetoNoDisponible = 91;

struct Paso {
    int numero;
    QString baseActualizacion;  // the update database the step copies a table from, if any
    Error (*ejecuta)(Actualizacion::Contexto&);
};

const QList<Paso>& pasos()
{
    using namespace Actualizacion;
    static const QList<Paso> lista = {
        {1402, {}, Paso1402}, {1403, {}, Paso1403}, {1404, QStringLiteral("Surcanov1404.mdb"), Paso1404},
        {1405, {}, Paso1405}, {1406, {}, Paso1406}, {1407, QStringLiteral("Surcanov1410.mdb"), Paso1407},
        {1408, {}, Paso1408}, {1409, {}, Paso1409}, {1411, QStringLiteral("Surcanov1411.mdb"), Paso1411},
        {1420, {}, Paso1420}, {1421, {}, Paso1421}, {1430, {}, Paso1430},
        {1440, {}, Paso1440}, {1441, {}, Paso1441}, {1450, {}, Paso1450},
    };
    return lista;
}

bool nombreValidoActualizar(const QString& nombre) { return Actualizacion::NombreValido(nombre); }

QString entreComillasDobles(const QString& nombre) { return QLatin1Char('"') + nombre + QLatin1Char('"'); }

Error nombreNoValido(const QString& nombre)
{
    return Error::make(ErrorNumber::ItemNotFound, QStringLiteral("Nombre no válido: ") + nombre);
}

// The declared type that stands for one of the old engine's field types.
QString tipoDeclarado(int tipo)
{
    switch (tipo) {
    case TipoCampo::Booleano:
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo:
    case 16:  // big integer
        return QStringLiteral("INTEGER");
    case TipoCampo::Moneda:
    case TipoCampo::Simple:
    case TipoCampo::Doble:
    case 19:  // numeric
    case 20:  // decimal
    case 21:  // float
        return QStringLiteral("REAL");
    case TipoCampo::Fecha:
    case 22:  // time
    case 23:  // time stamp
        return QStringLiteral("DATE");
    case TipoCampo::Binario:
    case TipoCampo::BinarioLargo:
    case 17:  // variable binary
        return QStringLiteral("BLOB");
    default: return QStringLiteral("TEXT");
    }
}

// The column definition of AñadeCampoMDB: type, default (not for dates) and, for a text column that must not
// hold the empty text, a check that refuses it.
QString definicionColumna(const QString& campo, int tipo, const QVariant& defecto, bool permiteVacio)
{
    QString def = tipoDeclarado(tipo);
    if (tipo != TipoCampo::Fecha && defecto.isValid() && !defecto.isNull())
        def += QStringLiteral(" DEFAULT ") + ValorSQL(defecto);
    if (tipo == TipoCampo::Texto && !permiteVacio)
        def += QStringLiteral(" CHECK (") + entreComillasDobles(campo) + QStringLiteral(" <> '')");
    return def;
}

void muestraError(Prompter& prompter, Error e, const QString& procedimiento)
{
    e.module = kModuloActualizar;
    e.procedure = procedimiento;
    prompter.reportError(e);
}

// A file of the folder whose name matches without regard to letter case.
QString buscaArchivo(const QString& carpeta, const QString& nombre)
{
    return Paths::findIgnoringCase(QDir(carpeta).filePath(nombre));
}

QString sinBarra(const QString& nombre) { return nombre.startsWith(QLatin1Char('\\')) ? nombre.mid(1) : nombre; }

// A savepoint: joins an open transaction or opens one of its own.
class Tramo {
public:
    Tramo(SqliteDatabase& db, const QString& nombre) : db_(db), nombre_(nombre)
    {
        error_ = db_.execScript(QStringLiteral("SAVEPOINT ") + nombre_);
        abierto_ = !error_;
    }
    ~Tramo()
    {
        if (abierto_) deshaz();
    }
    const Error& error() const { return error_; }
    Error confirma()
    {
        abierto_ = false;
        return db_.execScript(QStringLiteral("RELEASE ") + nombre_);
    }
    void deshaz()
    {
        abierto_ = false;
        db_.execScript(QStringLiteral("ROLLBACK TO ") + nombre_ + QStringLiteral("; RELEASE ") + nombre_);
    }

private:
    SqliteDatabase& db_;
    QString nombre_;
    Error error_;
    bool abierto_ = false;
};

Error registraVersion(SqliteDatabase& db, int numero)
{
    const QString texto = QString::number(numero);
    return db.exec(QStringLiteral("UPDATE M00ENT SET FENTVERSION = ? WHERE rowid = (SELECT min(rowid) FROM M00ENT) "
                                  "AND FENTVERSION IS NOT ?"),
                   {texto, texto});
}

// The update database of a step must be where the program is, and be an SQLite file: it is read on a read-only
// connection of its own. The incidences database is the one of the database folder, opened first as every other
// user of it opens it (its failures are told there), then attached for the step's transaction.
Error adjuntaBases(SqliteDatabase& db, const EntornoActualizacion& entorno, const QString& base,
                   SqliteDatabase& actualizacion)
{
    if (Error e = cClaseDatosDAO::openFile(buscaArchivo(entorno.carpetaPrograma, base), true, actualizacion)) return e;
    if (entorno.comprobacion)
        return db.exec(QStringLiteral("ATTACH DATABASE ':memory:' AS ") + Actualizacion::kEsquemaIncidencias);
    const QString incidencias = buscaArchivo(entorno.carpetaDatos, QStringLiteral("Incidencias.mdb"));
    AbreBDIncidencias(*entorno.prompter, incidencias);
    const bool abierta = oDatosIncidencias() != nullptr;
    CierraBDIncidencias();
    if (!abierta)
        return Error::make(kObjetoNoDisponible, QStringLiteral("No se pudo abrir la base de datos de incidencias ") +
                                                    QDir::toNativeSeparators(incidencias));
    return db.exec(QStringLiteral("ATTACH DATABASE ? AS ") + Actualizacion::kEsquemaIncidencias, {incidencias});
}

void separaBases(SqliteDatabase& db)
{
    const QString esquema = Actualizacion::kEsquemaIncidencias;
    if (db.scalar(QStringLiteral("SELECT count(*) FROM pragma_database_list WHERE name = ?"), {esquema}).toInt())
        db.exec(QStringLiteral("DETACH DATABASE ") + esquema);
}

// The one window of the whole upgrade: its caption, and the share of its bar that each step fills.
const QString kTituloActualizacion = QStringLiteral("Actualizando la base de datos");
constexpr int kPorPaso = 1000;

QString nombrePasoVersion(int numero)
{
    return QStringLiteral("Actualizando a la versión %1.%2.%3")
        .arg(numero / 100)
        .arg(numero / 10 % 10)
        .arg(numero % 10);
}

// Beats of a statement (one each ten thousand steps of its work, some thousands a second) after which a step that
// shows no progress of its own has filled half its share of the bar.
constexpr qint64 kLatidosMitad = 2000;

// A step's share of the upgrade's bar: the range and values a step sets for its own work move the bar within it. The
// bar only moves forward.
class TramoBarra : public ProgressSink {
public:
    explicit TramoBarra(ProgressSink& barra) : barra_(barra) {}
    // The step at this position starts: the window names it.
    void empieza(int posicion, const QString& nombre)
    {
        inicio_ = mostrado_ = posicion * kPorPaso;
        minimo_ = maximo_ = 0;
        latidos_ = 0;
        barra_.setText(nombre);
        barra_.setValue(inicio_);
    }
    // The step ended: its whole share is done, however little of it its own progress showed. The window repaints it
    // as it names the next step.
    void acaba() { muestra(inicio_ + kPorPaso); }
    void setRange(int minimum, int maximum) override
    {
        minimo_ = minimum;
        maximo_ = maximum;
    }
    void setValue(int value) override
    {
        if (maximo_ <= minimo_) return;
        const qint64 hecho = std::clamp<qint64>(qint64(value) - minimo_, 0, qint64(maximo_) - minimo_);
        muestra(inicio_ + int(hecho * kPorPaso / (qint64(maximo_) - minimo_)));
    }
    void setText(const QString& text) override { barra_.setText(text); }
    // A step is never left halfway.
    bool cancelled() const override { return false; }

    // A statement of the step is running: the window is told again, so that it repaints however long the statement
    // takes. A step without progress of its own creeps towards the end of its share, never reaching it: how much of
    // its work is left is not known.
    void latido()
    {
        if (maximo_ <= minimo_) {
            ++latidos_;
            muestra(inicio_ + int(kPorPaso * latidos_ / (latidos_ + kLatidosMitad)));
        } else {
            barra_.setValue(mostrado_);
        }
    }

private:
    void muestra(int valor)
    {
        mostrado_ = std::max(mostrado_, valor);
        barra_.setValue(mostrado_);
    }

    ProgressSink& barra_;
    int inicio_ = 0;
    int mostrado_ = 0;
    int minimo_ = 0;
    int maximo_ = 0;
    qint64 latidos_ = 0;
};

// While a step runs, every statement on its connection beats the bar now and then: a single statement may take
// seconds on a large office. The program's own database has no cancel check of its own to keep.
class LatidoSentencias {
public:
    LatidoSentencias(SqliteDatabase& db, TramoBarra& tramo) : db_(db)
    {
        db_.setCancelCheck([&tramo] {
            tramo.latido();
            return false;
        });
    }
    ~LatidoSentencias() { db_.setCancelCheck({}); }
    LatidoSentencias(const LatidoSentencias&) = delete;
    LatidoSentencias& operator=(const LatidoSentencias&) = delete;

private:
    SqliteDatabase& db_;
};

// One step: its work and its number in one transaction.
Error ejecutaPaso(SqliteDatabase& db, const EntornoActualizacion& entorno, const Paso& paso, TramoBarra& progreso)
{
    const LatidoSentencias latidos(db, progreso);
    SqliteDatabase actualizacion;
    if (!paso.baseActualizacion.isEmpty()) {
        if (Error e = adjuntaBases(db, entorno, paso.baseActualizacion, actualizacion)) {
            separaBases(db);
            return e;
        }
    }
    Error e = db.execScript(QStringLiteral("BEGIN IMMEDIATE"));
    if (!e) {
        Actualizacion::Contexto contexto(db, entorno, progreso, actualizacion.isOpen() ? &actualizacion : nullptr);
        e = paso.ejecuta(contexto);
        if (!e) e = registraVersion(db, paso.numero);
        if (!e) e = db.execScript(QStringLiteral("COMMIT"));
        if (e && db.inTransaction()) db.execScript(QStringLiteral("ROLLBACK"));
    }
    separaBases(db);
    return e;
}

const QString kTablaNivel = QStringLiteral("M00NIV");

// The level in M00NIV's one row; an older database gets the table, as the template has it, with the first step it
// has.
Error registraNivel(SqliteDatabase& db, int nivel)
{
    if (!db.tableExists(kTablaNivel)) {
        if (Error e = db.exec(QStringLiteral("CREATE TABLE M00NIV (\n    FNIVNIVEL INTEGER\n)"))) return e;
    }
    Error e;
    const int filas = db.scalar(QStringLiteral("SELECT count(*) FROM M00NIV"), {}, &e).toInt();
    if (e) return e;
    if (filas == 0) return db.exec(QStringLiteral("INSERT INTO M00NIV (FNIVNIVEL) VALUES (?)"), {nivel});
    return db.exec(QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = ?"), {nivel});
}

// One of the program's own steps: its work and its level in one transaction.
Error ejecutaPasoPropio(SqliteDatabase& db, const EntornoActualizacion& entorno, const Actualizacion::PasoPropio& paso,
                        TramoBarra& progreso)
{
    const LatidoSentencias latidos(db, progreso);
    Error e = db.execScript(QStringLiteral("BEGIN IMMEDIATE"));
    if (e) return e;
    Actualizacion::Contexto contexto(db, entorno, progreso);
    e = paso.ejecuta(contexto);
    if (!e) e = registraNivel(db, paso.nivel);
    if (!e) e = db.execScript(QStringLiteral("COMMIT"));
    if (e && db.inTransaction()) db.execScript(QStringLiteral("ROLLBACK"));
    return e;
}

// What the steps recorded as done left behind, finished in a transaction of its own.
Error terminaRestos(SqliteDatabase& db, const EntornoActualizacion& entorno, int version, TramoBarra& progreso)
{
    const LatidoSentencias latidos(db, progreso);
    Error e = db.execScript(QStringLiteral("BEGIN IMMEDIATE"));
    if (e) return e;
    Actualizacion::Contexto contexto(db, entorno, progreso);
    e = Actualizacion::TerminaPasosInterrumpidos(contexto, version);
    if (!e) e = db.execScript(QStringLiteral("COMMIT"));
    if (e && db.inTransaction()) db.execScript(QStringLiteral("ROLLBACK"));
    return e;
}

bool hayRestos(SqliteDatabase& db, int version)
{
    for (const TablaDePaso& t : TablasDePasos())
        if (t.paso <= version && db.tableExists(t.nombre)) return true;
    return false;
}

}  // namespace

QString MensajeVersionMasModerna(const QString& versionBD)
{
    return QStringLiteral("La versión de la base de datos (") + versionBD +
           QStringLiteral(") es más moderna que la versión del programa (") + QString::number(iVersionPrograma()) +
           QStringLiteral(")\r\nPara trabajar con esta base de datos es necesario que actualice el programa a la "
                          "versión ") +
           versionBD;
}

std::optional<int> VersionBD(SqliteDatabase& db, Error* error)
{
    Error e;
    SqliteStatement st = db.prepare(QStringLiteral("SELECT FENTVERSION FROM M00ENT ORDER BY rowid LIMIT 1"), &e);
    std::optional<int> version;
    if (!e) {
        const int rc = st.step();
        if (rc == SQLITE_ROW)
            version = st.column(0).toString().trimmed().toInt();  // empty, null or not a number: 0
        else if (rc != SQLITE_DONE)
            e = db.errorFor(rc);
    }
    if (error) *error = e;
    return version;
}

bool CompletaUsuarios(SqliteDatabase& db, Prompter& prompter)
{
    if (ExisteCampo(db.columns(QStringLiteral("M00USU")), QStringLiteral("FUSUDIRPSU"))) return true;
    return AñadeCampoMDB(db, QStringLiteral("M00USU"), QStringLiteral("FUSUDIRPSU"), TipoCampo::Texto, 150, QString(),
                         true, 0, prompter);
}

QList<int> PasosActualizacion()
{
    QList<int> numeros;
    for (const Paso& p : pasos()) numeros << p.numero;
    return numeros;
}

bool ActualizarBD(SqliteDatabase& db, const EntornoActualizacion& entorno)
{
    Prompter& prompter = *entorno.prompter;
    const int programa = iVersionPrograma();

    Error e;
    const std::optional<int> version = VersionBD(db, &e);
    if (e) {
        muestraError(prompter, e, QStringLiteral("ActualizarBD"));
        return false;
    }
    int iVersionBD = version.value_or(programa);
    if (iVersionBD > programa) {
        prompter.message(MensajeVersionMasModerna(QString::number(iVersionBD)), Icon::Critical);
        return false;
    }
    const int nivel = NivelPropioBD(db, &e);
    if (e) {
        muestraError(prompter, e, QStringLiteral("ActualizarBD"));
        return false;
    }
    if (nivel > NivelPropioPrograma()) {
        prompter.message(MensajeNivelMasModerno(), Icon::Critical);
        return false;
    }
    const bool restos = hayRestos(db, iVersionBD);
    if (iVersionBD == programa && nivel == NivelPropioPrograma() && !restos) return true;

    if (entorno.estaSoloEnRed && !entorno.estaSoloEnRed()) {
        // A database already at the program's version only has a cut step's work to finish.
        prompter.message(iVersionBD == programa && restos
                             ? kTerminarConUsuarios
                             : QStringLiteral("Para actualizar el programa SURCANO a la versión ") +
                                   QString::number(programa) +
                                   QStringLiteral(" no debe haber ningún usuario conectado a la base de datos. "
                                                  "Asegúrese de que no hay usuarios conectados e inténtelo de nuevo."),
                         Icon::Critical);
        return false;
    }
    if (entorno.cursorEspera) entorno.cursorEspera(true);

    auto termina = [&] {
        if (entorno.finProcesoExclusivo) entorno.finProcesoExclusivo();
        if (entorno.trabajando) entorno.trabajando->Oculta();
        if (entorno.cursorEspera) entorno.cursorEspera(false);
    };

    QString ultimaBase;
    QList<Paso> porHacer;
    if (iVersionBD < programa) {
        for (const Paso& p : pasos()) {
            if (iVersionBD < p.numero) porHacer << p;
        }
        // After the last step the program's own number, should it be above the last step's.
        if (porHacer.isEmpty() || porHacer.last().numero < programa) porHacer << Paso{programa, {}, nullptr};
    }
    QList<Actualizacion::PasoPropio> propios;
    for (const Actualizacion::PasoPropio& p : Actualizacion::PasosPropios()) {
        if (p.nivel > nivel) propios << p;
    }

    // One window for the whole upgrade, before anything is changed; each step named as it starts.
    NullProgress sinVentana;
    ProgressSink& barra =
        entorno.trabajando ? entorno.trabajando->Muestra(kTituloActualizacion, QString(), false) : sinVentana;
    barra.setRange(0, int(porHacer.size() + propios.size() + (restos ? 1 : 0)) * kPorPaso);
    TramoBarra tramo(barra);
    int posicion = 0;

    if (restos) {
        tramo.empieza(posicion++, kTerminandoInterrumpida);
        if ((e = terminaRestos(db, entorno, iVersionBD, tramo))) {
            termina();
            muestraError(prompter, e, QStringLiteral("ActualizarBD"));
            return false;
        }
        tramo.acaba();
    }

    for (const Paso& p : porHacer) {
        if (!p.baseActualizacion.isEmpty()) ultimaBase = QStringLiteral("\\") + p.baseActualizacion;
        tramo.empieza(posicion++, nombrePasoVersion(p.numero));
        if (p.ejecuta) {
            e = ejecutaPaso(db, entorno, p, tramo);
        } else {
            e = registraVersion(db, p.numero);
        }
        if (e) {
            if (e.number == ErrorNumber::FileNotFound || e.number == ErrorNumber::PathNotFound) {
                prompter.message(QStringLiteral("No se encontró la base de datos ") + ultimaBase +
                                     QStringLiteral(", debe colocarla en el mismo lugar que el ejecutable de la Pac"),
                                 Icon::Information);
            }
            termina();
            muestraError(prompter, e, QStringLiteral("ActualizarBD"));
            return false;
        }
        tramo.acaba();
        iVersionBD = p.numero;
        if (!entorno.comprobacion) sVersionBD = QString::number(p.numero);
        if (entorno.pasoTerminado) entorno.pasoTerminado(p.numero);
    }

    for (const Actualizacion::PasoPropio& p : propios) {
        tramo.empieza(posicion++, p.nombre);
        if ((e = ejecutaPasoPropio(db, entorno, p, tramo))) {
            termina();
            muestraError(prompter, e, QStringLiteral("ActualizarBD"));
            return false;
        }
        tramo.acaba();
        if (entorno.nivelTerminado) entorno.nivelTerminado(p.nivel);
    }
    // The last step's end filled the bar, which the window shows before it goes.
    termina();
    return true;
}

int NivelPropioPrograma()
{
    const QList<Actualizacion::PasoPropio>& lista = Actualizacion::PasosPropios();
    return lista.isEmpty() ? 0 : lista.last().nivel;
}

int NivelPropioBD(SqliteDatabase& db, Error* error)
{
    Error e;
    int nivel = 0;
    if (db.tableExists(kTablaNivel)) {
        const QVariant v = db.scalar(QStringLiteral("SELECT max(FNIVNIVEL) FROM M00NIV"), {}, &e);
        if (!e) nivel = v.toInt();
    }
    if (error) *error = e;
    return nivel;
}

QString MensajeNivelMasModerno()
{
    return QStringLiteral("La base de datos ha sido modificada por una versión más moderna del programa.\r\n"
                          "Para trabajar con esta base de datos es necesario que actualice el programa.");
}

bool ExisteCampo(const QStringList& coleccion, const QString& nombre)
{
    if (nombre.isEmpty()) return false;
    return coleccion.contains(nombre, Qt::CaseInsensitive);
}

bool AñadeCampoMDB(SqliteDatabase& db, const QString& tabla, const QString& campo, int tipo, int tamano,
                   const QVariant& defecto, bool permiteVacio, int posicion, Prompter& prompter)
{
    // Text sizes are not enforced by the database, and a new column can only go last.
    Q_UNUSED(tamano);
    Q_UNUSED(posicion);
    if (!nombreValidoActualizar(tabla) || !nombreValidoActualizar(campo)) {
        muestraError(prompter, nombreNoValido(nombreValidoActualizar(tabla) ? campo : tabla),
                     QStringLiteral("AñadeCampoMDB"));
        return false;
    }
    if (ExisteCampo(db.columns(tabla), campo)) return true;
    const Error e =
        db.exec(QStringLiteral("ALTER TABLE ") + entreComillasDobles(tabla) + QStringLiteral(" ADD COLUMN ") +
                entreComillasDobles(campo) + QLatin1Char(' ') + definicionColumna(campo, tipo, defecto, permiteVacio));
    if (e) {
        muestraError(prompter, e, QStringLiteral("AñadeCampoMDB"));
        return false;
    }
    return true;
}

bool ModificaCampoMDB(SqliteDatabase& db, const QString& tabla, const QString& campo, int tipo, int tamano,
                      const QVariant& defecto, bool permiteVacio, Prompter& prompter)
{
    Q_UNUSED(tamano);
    const QString procedimiento = QStringLiteral("ModificaCampoMDB");
    if (!nombreValidoActualizar(tabla) || !nombreValidoActualizar(campo)) {
        muestraError(prompter, nombreNoValido(nombreValidoActualizar(tabla) ? campo : tabla), procedimiento);
        return false;
    }
    const QString t = entreComillasDobles(tabla);
    const QString c = entreComillasDobles(campo);
    const QString aux = QStringLiteral("FAUXILIAR");
    Tramo tramo(db, QStringLiteral("modifica_campo"));
    Error e = tramo.error();
    if (!e && !ExisteCampo(db.columns(tabla), aux))
        e = db.exec(QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ADD COLUMN ") + aux + QLatin1Char(' ') +
                    definicionColumna(aux, tipo, defecto, permiteVacio));
    if (!e) {
        // A text column takes an empty text as one blank, so that a column that refuses empty texts accepts it.
        const QString valor =
            tipo == TipoCampo::Texto
                ? QStringLiteral("CASE WHEN typeof(%1) = 'text' AND %1 = '' THEN ' ' ELSE %1 END").arg(c)
                : c;
        e = db.exec(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + aux + QStringLiteral(" = ") + valor);
    }
    if (!e) e = db.exec(QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" DROP COLUMN ") + c);
    if (!e)
        e = db.exec(QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" RENAME COLUMN ") + aux +
                    QStringLiteral(" TO ") + c);
    if (!e) e = tramo.confirma();
    if (e) {
        tramo.deshaz();
        muestraError(prompter, e, procedimiento);
        return false;
    }
    return true;
}

bool BorraCampoMDB(SqliteDatabase& db, const QString& tabla, const QString& campo, Prompter& prompter)
{
    const QString procedimiento = QStringLiteral("BorraCampoMDB");
    if (!nombreValidoActualizar(tabla) || !nombreValidoActualizar(campo)) {
        muestraError(prompter, nombreNoValido(nombreValidoActualizar(tabla) ? campo : tabla), procedimiento);
        return false;
    }
    const Error e = db.exec(QStringLiteral("ALTER TABLE ") + entreComillasDobles(tabla) +
                            QStringLiteral(" DROP COLUMN ") + entreComillasDobles(campo));
    if (e) {
        muestraError(prompter, e, procedimiento);
        return false;
    }
    return true;
}

Error EjecutaScript(SqliteDatabase& db, const QString& carpetaPrograma, const QString& nombre, Prompter& prompter)
{
    const QString ruta = buscaArchivo(carpetaPrograma, sinBarra(nombre));
    if (!QFileInfo::exists(ruta)) {
        prompter.message(QStringLiteral("No se encuentra el archivo ") + nombre + QStringLiteral("."),
                         Icon::Information);
        return SystemError::ofFile(ErrorNumber::FileNotFoundText, ruta, ENOENT, {}, SystemError::Access::Read);
    }
    QStringList lineas;
    if (Error e = TextFile::readLines(ruta, lineas)) return e;
    QString lote;
    for (const QString& l : lineas) lote += l + QStringLiteral("\r\n");

    Tramo tramo(db, QStringLiteral("script"));
    Error e = tramo.error();
    if (!e) e = db.execScript(lote);
    if (!e) e = tramo.confirma();
    if (e) {
        tramo.deshaz();
        e.source = QStringLiteral("CDatos: Ejecutar");
        return e;
    }
    return {};
}

namespace {

// The copy of RellenarTabla and PonerAlDiaTabla.
bool copiaMaestra(SqliteDatabase& db, SqliteDatabase& referencia, const QString& sufijo, const QStringList* claves,
                  ProgressWindow& trabajando, Prompter& prompter)
{
    const QString procedimiento = claves ? QStringLiteral("PonerAlDiaTabla") : QStringLiteral("RellenarTabla");
    const QString tabla = QStringLiteral("m00") + sufijo;
    bool nombresValidos = nombreValidoActualizar(tabla);
    if (claves) {
        for (const QString& k : *claves)
            nombresValidos = nombresValidos && nombreValidoActualizar(QStringLiteral("f") + sufijo + k);
    }
    if (!nombresValidos) {
        muestraError(prompter, nombreNoValido(sufijo), procedimiento);
        return false;
    }
    ProgressSink& progreso =
        trabajando.Muestra({}, claves ? sufijo : QStringLiteral("Actualizando tabla M00") + sufijo, true);

    const QStringList destino = db.columns(tabla);
    Error e;
    SqliteStatement filas = referencia.prepare(QStringLiteral("SELECT * FROM ") + entreComillasDobles(tabla), &e);
    const int total =
        e ? 0 : referencia.scalar(QStringLiteral("SELECT count(*) FROM ") + entreComillasDobles(tabla)).toInt();
    progreso.setRange(0, total);

    // Columns copied by name: those of the reference row the table has, FECHA_MODIFICACION left out.
    QStringList copiadas;
    QList<int> posiciones;
    for (int i = 0; !e && i < filas.columnCount(); ++i) {
        const QString nombre = filas.columnName(i);
        if (nombre.compare(QStringLiteral("FECHA_MODIFICACION"), Qt::CaseInsensitive) == 0) continue;
        for (const QString& d : destino) {
            if (d.compare(nombre, Qt::CaseInsensitive) == 0) {
                copiadas << d;
                posiciones << i;
                break;
            }
        }
    }

    Tramo tramo(db, QStringLiteral("copia_maestra"));
    if (!e) e = tramo.error();
    if (!e) e = db.exec(QStringLiteral("DELETE FROM ") + entreComillasDobles(tabla));

    QStringList marcas, asignaciones, condicion;
    for (const QString& c : copiadas) {
        marcas << QStringLiteral("?");
        asignaciones << entreComillasDobles(c) + QStringLiteral(" = ?");
    }
    if (claves) {
        for (const QString& k : *claves)
            condicion << entreComillasDobles(QStringLiteral("f") + sufijo + k) + QStringLiteral(" = ?");
    }
    QStringList entre;
    for (const QString& c : copiadas) entre << entreComillasDobles(c);
    const QString insercion = QStringLiteral("INSERT INTO ") + entreComillasDobles(tabla) + QStringLiteral(" (") +
                              entre.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                              marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    const QString cambio = QStringLiteral("UPDATE ") + entreComillasDobles(tabla) + QStringLiteral(" SET ") +
                           asignaciones.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") +
                           condicion.join(QStringLiteral(" AND "));

    bool cancelado = false;
    int hechas = 0;
    while (!e && !cancelado) {
        const int rc = filas.step();
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            e = referencia.errorFor(rc);
            break;
        }
        QVariantList valores;
        for (int i : posiciones) valores << filas.column(i);
        bool actualizada = false;
        if (claves && !claves->isEmpty()) {
            QVariantList params = valores;
            for (const QString& k : *claves) {
                const QString columna = QStringLiteral("f") + sufijo + k;
                int indice = -1;
                for (int i = 0; i < filas.columnCount(); ++i) {
                    if (filas.columnName(i).compare(columna, Qt::CaseInsensitive) == 0) indice = i;
                }
                // The key's text, as the criterion compared it.
                params << (indice >= 0 ? QVariant(filas.column(indice).toString()) : QVariant(QString()));
            }
            e = db.exec(cambio, params);
            actualizada = !e && db.changes() > 0;
        }
        if (!e && !actualizada) e = db.exec(insercion, valores);
        progreso.setValue(++hechas);
        if (progreso.cancelled()) {
            prompter.message(QStringLiteral("El proceso ha sido cancelado por el usuario"), Icon::Warning);
            cancelado = true;
        }
    }
    if (!e && !cancelado) e = tramo.confirma();
    trabajando.Oculta();
    if (e || cancelado) {
        tramo.deshaz();
        if (e) muestraError(prompter, e, procedimiento);
        return false;
    }
    return true;
}

}  // namespace

bool RellenarTabla(SqliteDatabase& db, SqliteDatabase& referencia, const QString& sufijo, ProgressWindow& trabajando,
                   Prompter& prompter)
{
    return copiaMaestra(db, referencia, sufijo, nullptr, trabajando, prompter);
}

bool PonerAlDiaTabla(SqliteDatabase& db, SqliteDatabase& referencia, const QString& sufijo, const QStringList& claves,
                     ProgressWindow& trabajando, Prompter& prompter)
{
    return copiaMaestra(db, referencia, sufijo, &claves, trabajando, prompter);
}

}  // namespace Funciones
