#include "remittance/marco_remesa.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "shell/db/cclasedatosado.h"
#include "shell/report/printer_choice.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/paths.h"
#include "shell/text/presence.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/text/extraccion_copia.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/nombres_fichero.h"
#include "shell/text/spanish_text.h"
#include "shell/text/system_errors.h"

namespace Remesar {

namespace {

const QString kEntidad = QStringLiteral("M00ENT");
// The extension of a copy not recorded yet: the sending picks up only the final name.
const QString kTemporal = QStringLiteral(".tmp");

// Beside a working file from its making until its remittance is about to be recorded: a run that failed or was
// stopped before its recording leaves it, and its working file is then no remittance that went out. It goes before
// the recording commits and comes back when the recording fails, so that a run stopped in between leaves at worst a
// number passed over, never one given twice.
const QString kPendiente = QStringLiteral(".pendiente");
QString rutaPendiente(const QString& trabajo) { return trabajo + kPendiente; }
// The extension of a working file kept aside: no run reads it.
const QString kNoRegistrada = QStringLiteral(".noregistrada");

std::filesystem::path rutaRemesa(const QString& ruta) { return std::filesystem::path(ruta.toStdU16String()); }

// A working file's marker removed, and its removal made to survive a crash of the machine.
Error quitaMarca(const QString& pendiente)
{
    errno = 0;
    if (QFileInfo::exists(pendiente) && !QFile::remove(pendiente))
        return SystemError::ofFile(ErrorNumber::PermissionDenied, pendiente, errno);
    const QString carpeta = QFileInfo(pendiente).path();
    errno = 0;
    if (!CopiaSeguridad::Sincroniza(carpeta, true)) return SystemError::ofFile(ErrorNumber::DeviceIo, carpeta, errno);
    return {};
}

// A copy that leaves nothing behind when it fails.
Error copia(const QString& origen, const QString& destino)
{
    // Only a file: a folder of that name is no copy of the run's.
    errno = 0;
    if (QFileInfo::exists(destino) && !QFile::remove(destino))
        return SystemError::ofFile(ErrorNumber::PermissionDenied, destino, errno);
    std::error_code ec;
    if (!std::filesystem::copy_file(rutaRemesa(origen), rutaRemesa(destino), ec)) {
        std::error_code ignorado;
        std::filesystem::remove(rutaRemesa(destino), ignorado);
        return SystemError::ofFile(ErrorNumber::DeviceIo, destino, ec.value());
    }
    return {};
}

bool mismoContenido(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) && fa.size() == fb.size() &&
           fa.readAll() == fb.readAll();
}

bool esCifra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool sonCifras(const QString& texto, qsizetype cuantas)
{
    return texto.size() == cuantas && std::all_of(texto.begin(), texto.end(), esCifra);
}

// The destination of a file target, where a run may have left its copy besides the send folder.
QStringList destinosDe(const OpcionesDestino& opciones)
{
    return opciones.telematica ? QStringList() : QStringList{opciones.destino};
}

// The last number of a kind and the office's code.
Error leeContador(cClaseDatosADO& datos, const NumeracionRemesa& n, int& numero, QString& entidad)
{
    Error e;
    const RowList ent =
        datos.LeerLista(QStringLiteral("SELECT %1, FENTCODIGO FROM M00ENT WHERE %1 >= 0 ORDER BY Id LIMIT 1")
                            .arg(QLatin1String(n.contador)),
                        e);
    numero = int(Funciones::NuloACeroDoble(ent.value(0, 0)));
    entidad = Funciones::NuloACadena(ent.value(0, 1));
    return e;
}

const NumeracionRemesa kClases[] = {kNumeracionSolicitudes, kNumeracionFichas};

// Where runs may have left their copies: the send folder, the fixed remittance folder, the last folder of each
// kind and the destinations, each with the numbered folders that a fixed or network disk receives.
QStringList carpetasCopias(const tSesion& sesion, const QStringList& destinos)
{
    QStringList raices{sesion.sDirEnvio, Settings::pathRemesaPAC()};
    for (const NumeracionRemesa& n : kClases) raices << n.ultimoDestino();
    QStringList carpetas;
    for (const QString& raiz : raices + destinos) {
        if (raiz.trimmed().isEmpty()) continue;
        const QDir dir(QDir::fromNativeSeparators(raiz));
        carpetas << dir.absolutePath();
        for (const QString& c : dir.entryList({QStringLiteral("Remesa.*")}, QDir::Dirs | QDir::NoDotAndDotDot))
            carpetas << dir.filePath(c);
    }
    carpetas.removeDuplicates();
    return carpetas;
}

// A temporary copy of this office.
struct CopiaPendiente {
    const NumeracionRemesa* numeracion;
    QString temporal;  // its path
    QString final;     // the path of its final name
    int numero;
    QString emision;   // empty for a copy the earlier version left
    bool finalTomado;  // a file or folder has the final name
};

// The temporary copies in each folder, each folder listed once.
QList<std::pair<QDir, QStringList>> temporales(const QStringList& carpetas)
{
    QList<std::pair<QDir, QStringList>> lista;
    for (const QString& carpeta : carpetas) {
        const QDir dir(carpeta);
        const QStringList nombres = dir.entryList({QStringLiteral("*") + kTemporal}, QDir::Files);
        if (!nombres.isEmpty()) lista.append({dir, nombres});
    }
    return lista;
}

// The emission moment ("yyyy-MM-dd hh:mm:ss") of the fourteen digits that NombreTemporal writes; empty when they
// are no moment.
QString emisionDe(const QString& cifras)
{
    const QDate dia = QDate::fromString(cifras.left(8), QStringLiteral("yyyyMMdd"));
    const QTime hora = QTime::fromString(cifras.mid(8), QStringLiteral("hhmmss"));
    if (!sonCifras(cifras, 14) || !dia.isValid() || !hora.isValid()) return {};
    return dia.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + hora.toString(QStringLiteral("hh:mm:ss"));
}

// A name of a copy of this office: the whole name as NombreTemporal builds it from a final name of either kind (a
// two-digit province), or as the earlier version built it, without the moment.
std::optional<CopiaPendiente> copiaDeOficina(const QDir& dir, const QString& nombre, const QString& entidad)
{
    for (const NumeracionRemesa& n : kClases) {
        const QString inicio = QLatin1String(n.prefijo) + entidad;
        const QString numero = nombre.mid(inicio.size(), 4);
        const QString provincia = nombre.mid(inicio.size() + 4, 2);
        if (!nombre.startsWith(inicio) || !sonCifras(numero, 4) || !sonCifras(provincia, 2)) continue;
        const QString final = NombreFichero(n, entidad, numero.toInt(), provincia);
        const QString resto = nombre.mid(final.size());
        QString emision;
        if (resto != kTemporal) {
            emision = emisionDe(resto.mid(1, 14));
            if (emision.isEmpty() || nombre != NombreTemporal(final, emision)) return std::nullopt;
        } else if (!nombre.startsWith(final)) {
            return std::nullopt;
        }
        return CopiaPendiente{&n,
                              dir.filePath(nombre),
                              dir.filePath(final),
                              numero.toInt(),
                              emision,
                              QFileInfo::exists(dir.filePath(final))};
    }
    return std::nullopt;
}

// A copy of the office's remittance of that kind and number under a temporary name (copiaDeOficina) in the
// folder: its path, or empty.
QString copiaDelNumero(const QString& carpeta, const NumeracionRemesa& numeracion, const QString& entidad, int numero)
{
    const QDir dir(carpeta);
    for (const QString& nombre : dir.entryList({QStringLiteral("*") + kTemporal}, QDir::Files))
        if (const std::optional<CopiaPendiente> c = copiaDeOficina(dir, nombre, entidad);
            c && c->numero == numero && qstrcmp(c->numeracion->prefijo, numeracion.prefijo) == 0)
            return c->temporal;
    return {};
}

// After the office's code and the number, the rest of a final name as any run wrote it: the province and ".ANE".
bool restoFinal(QStringView resto)
{
    static const QRegularExpression final(QStringLiteral("^[^.]{0,2}\\.ANE$"));
    return final.match(resto).hasMatch();
}

// The number of a final name of the office's remittances of that kind, whatever its province; -1 for another name.
int numeroFinal(const QString& nombre, const NumeracionRemesa& n, const QString& entidad)
{
    const QString inicio = QLatin1String(n.prefijo) + entidad;
    const QString numero = nombre.mid(inicio.size(), 4);
    if (!nombre.startsWith(inicio) || !sonCifras(numero, 4) || !restoFinal(QStringView(nombre).mid(inicio.size() + 4)))
        return -1;
    return numero.toInt();
}

// A name of a file of the office's remittances of either kind: a final name, whatever its number and province, or
// a copy's temporary name.
bool nombreDeOficina(const QString& nombre, const QString& entidad)
{
    for (const NumeracionRemesa& n : kClases)
        if (numeroFinal(nombre, n, entidad) >= 0) return true;
    return copiaDeOficina(QDir(), nombre, entidad).has_value();
}

QList<CopiaPendiente> copiasDeOficina(const QList<std::pair<QDir, QStringList>>& temporales, const QString& entidad)
{
    QList<CopiaPendiente> copias;
    for (const auto& [dir, nombres] : temporales)
        for (const QString& nombre : nombres)
            if (const std::optional<CopiaPendiente> c = copiaDeOficina(dir, nombre, entidad)) copias << *c;
    return copias;
}

// Whether a remittance of the copy's kind, number and emission moment of this office is recorded.
bool registrada(cClaseDatosADO& datos, const CopiaPendiente& c, const QString& entidad, Error& e)
{
    const QString col = QLatin1String(c.numeracion->columnas);
    return !datos
                .LeerLista(QStringLiteral("SELECT 1 FROM %1 WHERE %2CODIGO = ? AND %2CODENT = ? AND %2FECEMI = ? "
                                          "LIMIT 1")
                               .arg(QLatin1String(c.numeracion->tabla), col),
                           {c.numero, entidad, c.emision}, e)
                .isEmpty();
}

// Whether a remittance of that kind and number of this office is recorded, whatever its emission moment.
bool numeroRegistrado(cClaseDatosADO& datos, const NumeracionRemesa& n, int numero, const QString& entidad, Error& e)
{
    const QString col = QLatin1String(n.columnas);
    return !datos
                .LeerLista(QStringLiteral("SELECT 1 FROM %1 WHERE %2CODIGO = ? AND %2CODENT = ? LIMIT 1")
                               .arg(QLatin1String(n.tabla), col),
                           {numero, entidad}, e)
                .isEmpty();
}

// The emission moment of the remittance of that kind and number of this office that this database records (the
// latest, were there several), empty when it keeps none; nothing when none is recorded.
std::optional<QString> emisionDelNumero(cClaseDatosADO& datos, const NumeracionRemesa& n, int numero,
                                        const QString& entidad, Error& e)
{
    const QString col = QLatin1String(n.columnas);
    const RowList filas = datos.LeerLista(
        QStringLiteral("SELECT %2FECEMI FROM %1 WHERE %2CODIGO = ? AND %2CODENT = ? ORDER BY %2FECEMI DESC LIMIT 1")
            .arg(QLatin1String(n.tabla), col),
        {numero, entidad}, e);
    if (filas.isEmpty()) return std::nullopt;
    return Funciones::NuloACadena(filas.value(0, 0));
}

// The items a remittance file carries, each as "CIF/NIF<tab>code" (the code its block keeps in the first line whose
// layout has one; -1 when none does). Nothing when the file cannot be read or does not start with a block.
std::optional<QStringList> bloquesDe(const QString& ruta, const RecordLayoutTable& registros)
{
    TextFile::Reader lector;
    if (lector.open(ruta)) return std::nullopt;
    const auto item = [](const QString& cifNif, int codigo) {
        return cifNif.trimmed().toUpper() + QLatin1Char('\t') + QString::number(codigo);
    };
    QStringList items;
    QString cifNif, linea;
    int codigo = -1;
    bool enBloque = false;
    // Far longer than any record: a file without line ends is not read whole.
    constexpr qsizetype kMaximo = 4096;
    for (;;) {
        const TextFile::Reader::Status s = lector.next(linea, kMaximo);
        if (s == TextFile::Reader::Status::End) break;
        if (s != TextFile::Reader::Status::Line) return std::nullopt;
        if (linea.startsWith(QLatin1Char('*'))) {
            if (enBloque) items << item(cifNif, codigo);
            enBloque = true;
            cifNif = linea.mid(1);
            codigo = -1;
        } else if (!enBloque) {
            return std::nullopt;
        } else if (codigo < 0) {
            const RecordLayout* layout = registros.find(linea.left(3));
            const std::optional<int> en = layout ? layout->controlCodeAt() : std::nullopt;
            if (const QString cifras = en ? linea.mid(*en - 1, 5) : QString(); sonCifras(cifras, 5))
                codigo = cifras.toInt();
        }
    }
    if (enBloque) items << item(cifNif, codigo);
    return items;
}

// A copy's blocks against what this database records under its number and after it.
struct Cotejo {
    // It holds at least one block whose latest recorded sending is under its number, every block still recorded
    // under its number, and each of its other blocks' applicants was recorded since under a higher number (sent
    // again): it is that remittance, and holds the only sending of some of its blocks.
    bool suya = false;
    // Nothing of it is recorded under its number any more and each of its blocks' applicants was recorded since
    // under a higher number: given its final name it would send each of them twice, the older after the newer.
    bool reenviada = false;
    // Its blocks sent again since: each applicant with the later numbers, "CIF/NIF (remesa N)", in the copy's order.
    QStringList reenviados;
    // The applicants of its blocks recorded under its number, each once: for all this database knows, the copy may
    // hold those blocks' only sending.
    QStringList registrados;
    int bloques = 0;  // the blocks it carries
    int propios = 0;  // of them, those whose latest recorded sending is under its number
};
Error coteja(cClaseDatosADO& datos, const CopiaPendiente& c, Cotejo& r)
{
    r = {};
    Error e;
    const RowList filas = datos.LeerLista(QLatin1String(c.numeracion->contenido), {c.numero}, e);
    if (e) return e;
    QStringList pendientes;             // each item recorded under the number, as bloquesDe writes it
    QMap<QString, QList<int>> despues;  // each applicant's later numbers, in order
    for (int f = 0; f < filas.rowCount(); ++f) {
        const QString cifNif = Funciones::NuloACadena(filas.value(f, 0)).trimmed().toUpper();
        const int numero = int(Funciones::NuloACeroDoble(filas.value(f, 2)));
        if (numero == c.numero)
            pendientes << cifNif + QLatin1Char('\t') +
                              QString::number(qint64(Funciones::NuloACeroDoble(filas.value(f, 1))));
        else if (QList<int>& n = despues[cifNif]; !n.contains(numero))
            n.insert(std::lower_bound(n.begin(), n.end(), numero), numero);
    }
    const std::optional<QStringList> llevados = bloquesDe(c.temporal, c.numeracion->registros());
    if (!llevados || llevados->isEmpty()) return {};
    const bool nadaRegistrado = pendientes.isEmpty();
    QStringList aNombre;  // the applicants with an item recorded under the number
    for (const QString& item : std::as_const(pendientes)) aNombre << item.section(QLatin1Char('\t'), 0, 0);
    QStringList otros;  // the applicants of the blocks not recorded under the number
    int propios = 0;    // the blocks recorded under the number
    for (const QString& item : *llevados) {
        const QString cifNif = item.section(QLatin1Char('\t'), 0, 0);
        if (aNombre.contains(cifNif) && !r.registrados.contains(cifNif)) r.registrados << cifNif;
        if (pendientes.removeOne(item))
            ++propios;
        else
            otros << cifNif;
    }
    bool reenviadosTodos = true;
    for (const QString& cifNif : std::as_const(otros)) {
        const QList<int> numeros = despues.value(cifNif);
        if (numeros.isEmpty()) {
            reenviadosTodos = false;
            continue;
        }
        QStringList textos;
        for (const int n : numeros) textos << QString::number(n);
        const QString reenviado = cifNif +
                                  (numeros.size() == 1 ? QStringLiteral(" (remesa ") : QStringLiteral(" (remesas ")) +
                                  textos.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (!r.reenviados.contains(reenviado)) r.reenviados << reenviado;
    }
    // Holding nothing still recorded under the number is no sending of its own.
    r.suya = propios > 0 && pendientes.isEmpty() && reenviadosTodos;
    r.reenviada = nadaRegistrado && reenviadosTodos;
    r.bloques = int(llevados->size());
    r.propios = propios;
    return {};
}

const QString kPasados = QStringLiteral("M00NPA");

// The numbers after numero, up to the office's last of the kind, under which this database records neither a
// remittance nor a number passed over: sent all the same for all it knows (a restore keeps the office's numbering),
// with blocks it never learnt of.
QList<int> sinRegistrarDespues(cClaseDatosADO& datos, const NumeracionRemesa& n, int numero, const QString& entidad,
                               Error& e)
{
    int ultimo = 0;
    QString oficina;
    if ((e = leeContador(datos, n, ultimo, oficina)) || ultimo <= numero) return {};
    const QString col = QLatin1String(n.columnas);
    const RowList filas = datos.LeerLista(
        QStringLiteral("SELECT %2CODIGO FROM %1 WHERE %2CODENT = ? AND %2CODIGO > ? AND %2CODIGO <= ? UNION SELECT "
                       "FNPANUMERO FROM %3 WHERE FNPACLASE = ? AND FNPACODENT = ? AND FNPANUMERO > ? AND "
                       "FNPANUMERO <= ?")
            .arg(QLatin1String(n.tabla), col, kPasados),
        {entidad, numero, ultimo, QLatin1String(n.prefijo), entidad, numero, ultimo}, e);
    if (e) return {};
    QSet<int> registrados;
    for (int f = 0; f < filas.rowCount(); ++f) registrados.insert(int(Funciones::NuloACeroDoble(filas.value(f, 0))));
    QList<int> faltan;
    for (int m = numero + 1; m <= ultimo; ++m)
        if (!registrados.contains(m)) faltan << m;
    return faltan;
}

const QString kCopias = QStringLiteral("M00CTM");

// Whether a run recorded the copy in this database before writing it, and which database that run was of: this one,
// another (otra: this one is a copy of its file, taken while the record stood, or this one reached by another path),
// or none named (the release before named none: this one, or the one this is a copy of).
enum class Anotacion { Ninguna, Propia, DeOtraBase, SinBase };
Anotacion anotacion(cClaseDatosADO& datos, const CopiaPendiente& c, const QString& base, QString& otra, Error& e)
{
    const RowList filas = datos.LeerLista(
        QStringLiteral("SELECT FCTMRUTABD FROM %1 WHERE FCTMCLASE = ? AND FCTMNUMERO = ? AND FCTMFECEMI = ?")
            .arg(kCopias),
        {QLatin1String(c.numeracion->prefijo), c.numero, c.emision}, e);
    Anotacion a = Anotacion::Ninguna;
    for (int f = 0; f < filas.rowCount(); ++f) {
        const QString suya = Funciones::NuloACadena(filas.value(f, 0));
        if (!base.isEmpty() && suya == base) return Anotacion::Propia;
        if (!suya.isEmpty()) {
            if (a != Anotacion::DeOtraBase) otra = suya;
            a = Anotacion::DeOtraBase;
        } else if (a == Anotacion::Ninguna) {
            a = Anotacion::SinBase;
        }
    }
    return a;
}

// What the putting right does to a copy of this office and, for one it leaves, what it is told as: whose it is
// (kCopiaAjena); one whose number went to another remittance; one without its moment that is the remittance
// recorded under its number, to be given its final name; one every block of which was sent again since; or one that
// is that remittance while later remittances this database does not record may have sent its blocks again, which
// the clerk is asked about.
struct Trato {
    enum { Renombra, Borra, Deja } que = Deja;
    enum class Dicho { Ajena, OtraRemesa, PorEnviar, Reenviada, Pregunta } dicho = Dicho::Ajena;
    QString de;               // Ajena: whose it is
    QString emision;          // the emission moment of the remittance recorded under its number
    QStringList reenviados;   // its blocks sent again since (Cotejo)
    QStringList registrados;  // OtraRemesa, Pregunta: those it may hold the only sending of (Cotejo)
    QList<int> sinRegistrar;  // Pregunta: the later numbers this database records nothing under
    int bloques = 0;          // the blocks it carries
    bool respondida = false;  // Reenviada: so the clerk answered, and sinRegistrar are the numbers he was asked of
    QStringList deNuevo;      // Renombra, PorEnviar: the applicants to remit again once it is sent
};

// The applicants of reenviados ("CIF/NIF (remesa N)"), then those given that are not among them.
QStringList solicitantes(const QStringList& reenviados, const QStringList& otros = {})
{
    QStringList cifNif;
    for (const QString& r : reenviados) cifNif << r.section(QLatin1Char(' '), 0, 0);
    for (const QString& o : otros)
        if (!cifNif.contains(o)) cifNif << o;
    return cifNif;
}

// A copy that is the remittance recorded under its number judged by what it still carries of its own: not to be
// sent when every block of it was sent again; otherwise the clerk's question while later numbers are not recorded
// and it holds a block whose latest recorded sending is its own; otherwise to be sent (a copy of this database's run,
// with its moment, renamed), naming what was sent again since to be remitted again after it.
Error juzga(cClaseDatosADO& datos, const CopiaPendiente& c, const QString& entidad, const Cotejo& cotejo, Trato& t)
{
    t.reenviados = cotejo.reenviados;
    t.registrados = cotejo.registrados;
    t.bloques = cotejo.bloques;
    if (cotejo.reenviada) {
        t.dicho = Trato::Dicho::Reenviada;
        return {};
    }
    Error e;
    if (cotejo.propios > 0) {
        t.sinRegistrar = sinRegistrarDespues(datos, *c.numeracion, c.numero, entidad, e);
        if (e) return e;
    }
    if (!t.sinRegistrar.isEmpty()) {
        t.dicho = Trato::Dicho::Pregunta;
        return {};
    }
    t.deNuevo = solicitantes(t.reenviados);
    if (c.emision.isEmpty())
        t.dicho = Trato::Dicho::PorEnviar;
    else
        t.que = Trato::Renombra;
    return {};
}

// The clerk's answer to the question of a copy (Pregunta): Sí, its remittances carried every one of its applicants
// again; No, not all of them, and it is to be sent, each of them remitted again after it; Cancelar leaves it.
void responde(const CopiaPendiente& c, Answer respuesta, Trato& t)
{
    if (respuesta == Answer::Yes) {
        t.dicho = Trato::Dicho::Reenviada;
        t.respondida = true;
    } else if (respuesta == Answer::No) {
        t.deNuevo = solicitantes(t.reenviados, t.registrados);
        if (c.emision.isEmpty())
            t.dicho = Trato::Dicho::PorEnviar;
        else
            t.que = Trato::Renombra;
    }
}

Error trato(cClaseDatosADO& datos, const CopiaPendiente& c, const QString& entidad, const QString& base, Trato& t)
{
    t = {};
    Error e;
    if (c.emision.isEmpty()) {
        t.de = kDeVersionAnterior;
        // No moment ties it to a run: under a number recorded here it is that remittance's only when it carries
        // what is still recorded under the number, at least one block of it, and its other blocks were sent again
        // since. Any other, given its final name, would be a second remittance of it.
        const std::optional<QString> emitida = emisionDelNumero(datos, *c.numeracion, c.numero, entidad, e);
        if (e || !emitida) return e;
        t.emision = *emitida;
        Cotejo cotejo;
        if ((e = coteja(datos, c, cotejo))) return e;
        if (cotejo.reenviada || cotejo.suya) return juzga(datos, c, entidad, cotejo, t);
        t.registrados = cotejo.registrados;
        t.dicho = Trato::Dicho::OtraRemesa;
        return {};
    }
    // A remittance recorded here is the copy's whatever path the copy's record names: the same database is reached
    // by other paths (another workstation's mount point, a moved folder, a link), and a copy of its file that records
    // the remittance holds the very one the copy is of. Its moment ties it to that run, and what it still carries of
    // its own decides.
    const bool recogida = registrada(datos, c, entidad, e);
    if (e) return e;
    if (recogida) {
        t.emision = c.emision;
        Cotejo cotejo;
        if ((e = coteja(datos, c, cotejo))) return e;
        return juzga(datos, c, entidad, cotejo, t);
    }
    // Not recorded: only the database that made it removes it, for its run may be between its copy and its
    // recording.
    QString otra;
    const Anotacion a = anotacion(datos, c, base, otra, e);
    if (e) return e;
    if (a == Anotacion::Propia) {
        t.que = Trato::Borra;
        return {};
    }
    // Its number went to another remittance that this database records (sent since from another workstation, after
    // a restore): whoever made the copy, given its final name it would be a second remittance of that number.
    const std::optional<QString> otraRemesa = emisionDelNumero(datos, *c.numeracion, c.numero, entidad, e);
    if (e) return e;
    if (otraRemesa) {
        t.dicho = Trato::Dicho::OtraRemesa;
        t.emision = *otraRemesa;
        return {};
    }
    t.de = a == Anotacion::DeOtraBase ? DeOtraBaseDeDatos(otra) : kDeOtraBaseOVersionAnterior;
    return {};
}

}  // namespace

QString NombreFichero(const NumeracionRemesa& numeracion, const QString& entidad, int numero, const QString& provincia)
{
    return QLatin1String(numeracion.prefijo) + entidad + QStringLiteral("%1").arg(numero, 4, 10, QLatin1Char('0')) +
           provincia + QStringLiteral(".ANE");
}

QString TextoEmision(const QDateTime& momento) { return momento.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

QString NombreTemporal(const QString& nombreFinal, const QString& emision)
{
    QString cifras;
    for (const QChar c : emision)
        if (esCifra(c)) cifras += c;
    return nombreFinal + QLatin1Char('.') + cifras + kTemporal;
}

namespace {
// The error as an errno value on every system, so that MotivoCopia reads it alike.
int errorDe(const std::error_code& ec) { return ec ? ec.default_error_condition().value() : 0; }
}  // namespace

int CopiasDestino::borra(const QString& ruta) const
{
    std::error_code ec;
    if (!std::filesystem::remove(ruta.toStdU16String(), ec) && !ec) return ENOENT;
    return errorDe(ec);
}

int CopiasDestino::renombra(const QString& origen, const QString& destino) const
{
    // rename() would replace a file of that name.
    const QFileInfo final(destino);
    if (final.exists() || final.isSymLink()) return EEXIST;
    std::error_code ec;
    std::filesystem::rename(origen.toStdU16String(), destino.toStdU16String(), ec);
    return errorDe(ec);
}

const CopiasDestino& CopiasSistema()
{
    static const CopiasDestino copias;
    return copias;
}

QString MotivoCopia(int errorSistema, const QString& ruta)
{
    switch (errorSistema) {
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR: return QStringLiteral("ya hay un fichero o carpeta con ese nombre");
    case EACCES:
    case EPERM: return QStringLiteral("permiso denegado");
    case EROFS: return QStringLiteral("dispositivo de sólo lectura");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("fichero en uso");
    default: return SystemError::reason(SystemError::kindOf(errorSistema, ruta));
    }
}

Error AnotaCopia(cClaseDatosADO& datos, const NumeracionRemesa& numeracion, int numero, const QString& emision)
{
    return datos.Ejecutar(
        QStringLiteral("INSERT INTO %1 (FCTMCLASE, FCTMNUMERO, FCTMFECEMI, FCTMRUTABD) VALUES (?, ?, ?, ?)")
            .arg(kCopias),
        false, {QLatin1String(numeracion.prefijo), numero, emision, BaseDatos(datos)});
}

Error QuitaCopia(cClaseDatosADO& datos, const NumeracionRemesa& numeracion, int numero, const QString& emision)
{
    return datos.Ejecutar(
        QStringLiteral("DELETE FROM %1 WHERE FCTMCLASE = ? AND FCTMNUMERO = ? AND FCTMFECEMI = ?").arg(kCopias), false,
        {QLatin1String(numeracion.prefijo), numero, emision});
}

namespace {
// After "que esta base de datos tiene registrada": when the remittance was emitted, if its row keeps a moment.
QString comoEmitida(const QString& emision)
{
    const QDateTime momento = QDateTime::fromString(emision, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!momento.isValid()) return {};
    return QStringLiteral(" como emitida el ") + SpanishText::date(momento.date()) + QStringLiteral(" a las ") +
           SpanishText::time(momento.time());
}
}  // namespace

QString MotivoNoEnviar(int numero, const QString& emision)
{
    return QStringLiteral("el número ") + QString::number(numero) +
           QStringLiteral(" ya se dio a otra remesa, que esta base de datos tiene registrada") + comoEmitida(emision);
}

QString MotivoNoBorrar(const QStringList& cifNif)
{
    return QStringLiteral("lleva lo que esta base de datos tiene por enviado con ese número a nombre de ") +
           cifNif.join(QStringLiteral(", "));
}

QString MotivoPorEnviar(int numero, const QString& emision, const QStringList& reenviados)
{
    QString texto = QStringLiteral("es la remesa ") + QString::number(numero) +
                    QStringLiteral(", que esta base de datos tiene registrada") + comoEmitida(emision) +
                    QStringLiteral(", y la dejó la versión anterior del programa");
    if (!reenviados.isEmpty())
        texto += QStringLiteral("; después se enviaron de nuevo, con un número mayor, los bloques de ") +
                 reenviados.join(QStringLiteral(", "));
    return texto;
}

QString MotivoReenviada(int numero, const QStringList& reenviados)
{
    // One applicant a run: one applicant is one block.
    return QStringLiteral("lleva el número ") + QString::number(numero) +
           (reenviados.size() == 1
                ? QStringLiteral(", pero su bloque se envió de nuevo después, con un número mayor: ")
                : QStringLiteral(", pero todos sus bloques se enviaron de nuevo después, con un número mayor: ")) +
           reenviados.join(QStringLiteral(", "));
}

QString MotivoRemesarDeNuevo(const NumeracionRemesa& numeracion, const QStringList& cifNif)
{
    return QStringLiteral("una vez enviada, vuelva a remesar ") + QLatin1String(numeracion.elementos) +
           QStringLiteral(" de ") + cifNif.join(QStringLiteral(", ")) +
           QStringLiteral(", para que el organismo pagador reciba sus datos más recientes después de los de esta "
                          "copia");
}

namespace {
// Numbers in order as ranges: "16", "16 y 17", "16 a 20, 23 y 25".
QString tramosNumeros(const QList<int>& numeros)
{
    QStringList partes;
    for (qsizetype i = 0; i < numeros.size();) {
        qsizetype j = i;
        while (j + 1 < numeros.size() && numeros[j + 1] == numeros[j] + 1) ++j;
        if (j - i >= 2) {
            partes << QString::number(numeros[i]) + QStringLiteral(" a ") + QString::number(numeros[j]);
        } else {
            for (qsizetype k = i; k <= j; ++k) partes << QString::number(numeros[k]);
        }
        i = j + 1;
    }
    if (partes.size() < 2) return partes.join(QString());
    const QString ultima = partes.takeLast();
    return partes.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultima;
}
}  // namespace

QString MotivoSinRegistrar(int numero, const QString& emision, const QList<int>& sinRegistrar)
{
    const bool una = sinRegistrar.size() == 1;
    return QStringLiteral("es la remesa ") + QString::number(numero) +
           QStringLiteral(", que esta base de datos tiene registrada") + comoEmitida(emision) +
           (una ? QStringLiteral(", pero no tiene registrada la remesa ")
                : QStringLiteral(", pero no tiene registradas las remesas ")) +
           tramosNumeros(sinRegistrar) +
           (una ? QStringLiteral(", enviada después, que pudo llevar de nuevo sus bloques")
                : QStringLiteral(", enviadas después, que pudieron llevar de nuevo sus bloques"));
}

QString MotivoLlevadaDeNuevo(int numero, const QList<int>& sinRegistrar, int bloques)
{
    const bool una = sinRegistrar.size() == 1;
    return QStringLiteral("lleva el número ") + QString::number(numero) + QStringLiteral(", pero ha indicado que ") +
           (una ? QStringLiteral("la remesa ") : QStringLiteral("las remesas ")) + tramosNumeros(sinRegistrar) +
           (una ? QStringLiteral(" llevó") : QStringLiteral(" llevaron")) +
           (bloques == 1 ? QStringLiteral(" de nuevo su bloque") : QStringLiteral(" de nuevo todos sus bloques"));
}

QString PreguntaCopiaSinRegistrar(const NumeracionRemesa& numeracion, const QString& ruta, int numero,
                                  const QString& emision, const QList<int>& sinRegistrar, const QStringList& cifNif,
                                  const QStringList& deNuevo)
{
    const bool una = sinRegistrar.size() == 1;
    return QStringLiteral("La copia ") + QDir::toNativeSeparators(ruta) + QLatin1Char(' ') +
           MotivoSinRegistrar(numero, emision, sinRegistrar) + QStringLiteral(".\n¿") +
           (una ? QStringLiteral("Llevó la remesa ") : QStringLiteral("Llevaron las remesas ")) +
           tramosNumeros(sinRegistrar) +
           (cifNif.size() == 1
                ? QStringLiteral(" de nuevo el bloque de ") + cifNif.value(0)
                : QStringLiteral(" de nuevo los bloques de todos estos: ") + cifNif.join(QStringLiteral(", "))) +
           QStringLiteral("? Lo muestran sus listados impresos o el organismo pagador.\n\nSí: la copia no debe "
                          "enviarse, y puede borrarla.\nNo: la copia debe enviarse y, una vez enviada, deben "
                          "remesarse de nuevo ") +
           QLatin1String(numeracion.elementos) + QStringLiteral(" de ") + deNuevo.join(QStringLiteral(", ")) +
           QStringLiteral(".\nCancelar: se le preguntará de nuevo al entrar en el programa.");
}

QString DeOtraBaseDeDatos(const QString& base)
{
    return kDeOtraBaseDeDatos + QStringLiteral(": ") + QDir::toNativeSeparators(base);
}

QString BaseDatos(cClaseDatosADO& datos) { return QFileInfo(datos.Conexion().path()).canonicalFilePath(); }

QString FicheroDelNumero(const QString& carpeta, const NumeracionRemesa& numeracion, const QString& entidad, int numero)
{
    // Final names only: a copy under its temporary name is no file of a remittance sent.
    const QString inicio = NombreFichero(numeracion, entidad, numero, {}).chopped(4);
    const QDir dir(carpeta);
    for (const QString& nombre :
         dir.entryList({inicio + QLatin1Char('*')},
                       QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::CaseSensitive))
        if (nombre.startsWith(inicio) && restoFinal(QStringView(nombre).mid(inicio.size())))
            return dir.filePath(nombre);
    return {};
}

QString MensajeNumerosPasados(const QList<NumeroPasado>& pasados, int tomado)
{
    QString texto;
    for (const NumeroPasado& p : pasados) {
        const QString n = QString::number(p.numero);
        const QString fichero = QDir::toNativeSeparators(p.fichero);
        if (p.trabajo)
            texto += QStringLiteral("En la carpeta de trabajo de este equipo queda el fichero ") + fichero +
                     QStringLiteral(": es la copia de trabajo de la remesa ") + n +
                     QStringLiteral(", que dejó un proceso de remesa anterior o la versión anterior del programa y "
                                    "que pudo enviarse. No se sustituirá, y el número ") +
                     n + QStringLiteral(" se salta una vez para no enviar dos remesas con él.\n");
        else
            texto += QStringLiteral("Ya está en el destino el fichero ") + fichero + QStringLiteral(" de la remesa ") +
                     n + QStringLiteral(", que no se sustituirá.\n");
    }
    return texto + QStringLiteral("Esta remesa tomará el número ") + QString::number(tomado) + QLatin1Char('.');
}

QString MensajeNumeroOcupado(const QString& fichero, int numero, int tomado)
{
    return MensajeNumerosPasados({{numero, fichero, false}}, tomado);
}

QString MensajeCopiaTrabajo(const QString& fichero, int numero, int tomado)
{
    return MensajeNumerosPasados({{numero, fichero, true}}, tomado);
}

Error QuitaMarcasRegistradas(cClaseDatosADO& datos, const QString& carpetaDatos)
{
    const QDir raiz(QDir(carpetaDatos).filePath(QStringLiteral("RemesasPac")));
    if (carpetaDatos.isEmpty() || !raiz.exists()) return {};
    int ultimo = 0;
    QString entidad;
    if (Error e = leeContador(datos, kNumeracionSolicitudes, ultimo, entidad)) return e;
    if (entidad.isEmpty()) return {};
    for (const QString& carpeta : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(raiz.filePath(carpeta));
        for (const QString& marca : dir.entryList({QLatin1Char('*') + kPendiente}, QDir::Files)) {
            for (const NumeracionRemesa& n : kClases) {
                const int numero = numeroFinal(marca.chopped(kPendiente.size()), n, entidad);
                if (numero < 0) continue;
                Error e;
                // Its remittance is recorded: the working file is that of a remittance that may have gone out.
                if (numeroRegistrado(datos, n, numero, entidad, e)) QFile::remove(dir.filePath(marca));
                if (e) return e;
            }
        }
    }
    return {};
}

Error RecuperaCopias(cClaseDatosADO& datos, const tSesion& sesion, Prompter& prompter, const QStringList& destinos,
                     const CopiasDestino& copias)
{
    const QList<std::pair<QDir, QStringList>> hallados = temporales(carpetasCopias(sesion, destinos));
    if (hallados.isEmpty()) return {};
    int ultimo = 0;
    QString entidad;  // the office's code
    if (Error e = leeContador(datos, kNumeracionSolicitudes, ultimo, entidad)) return e;
    if (entidad.isEmpty()) return {};  // without it no copy can be told from another office's
    // What could not be done, or is not this database's to do, by the copy's path: told together at the end.
    QMap<QString, QString> sinArreglar;
    // The copies renamed whose applicants are to be remitted again after them.
    QStringList renombradas;
    const auto anota = [&](const CopiaPendiente& c, const QString& que, const QString& motivo) {
        sinArreglar.insert(c.temporal, QDir::toNativeSeparators(c.temporal) + QStringLiteral(": ") + que +
                                           QStringLiteral(" (") + motivo + QLatin1Char(')'));
    };
    const auto noRenombrada = [&](const CopiaPendiente& c, int errorSistema) {
        anota(c, kCopiaNoRenombrada + QFileInfo(c.final).fileName(), MotivoCopia(errorSistema, c.temporal));
    };
    const QString base = BaseDatos(datos);
    // Never touched: the database that made it may be between its copy and its recording, and puts it right itself.
    // Told once by each database on this workstation, not at every log-on and run.
    const QStringList avisadas = Settings::copiasAvisadas();
    QStringList nuevas;
    bool ajenasNuevas = false, noEnviarNuevas = false, noBorrarNuevas = false, porEnviarNuevas = false,
         reenviadasNuevas = false;
    const auto numeros = [](const QList<int>& lista) {
        QStringList textos;
        for (const int n : lista) textos << QString::number(n);
        return textos.join(QLatin1Char(','));
    };
    // The clerk's answer about a copy, kept with the numbers he was asked of: asked again only when they change.
    const auto claveRespuesta = [&](const CopiaPendiente& c, const Trato& t) {
        return c.temporal + QLatin1Char('\t') + base + QStringLiteral("\trespuesta\t") + numeros(t.sinRegistrar) +
               QLatin1Char('\t');
    };
    const auto respuesta = [&](const CopiaPendiente& c, Trato& t, bool preguntando) {
        if (t.dicho != Trato::Dicho::Pregunta) return;
        const QString clave = claveRespuesta(c, t);
        Answer r = Answer::Cancel;
        for (const QString& a : avisadas + nuevas)
            if (a.startsWith(clave)) r = a.mid(clave.size()) == QLatin1String("si") ? Answer::Yes : Answer::No;
        if (r == Answer::Cancel && preguntando) {
            r = prompter.ask(PreguntaCopiaSinRegistrar(*c.numeracion, c.temporal, c.numero, t.emision, t.sinRegistrar,
                                                       t.registrados, solicitantes(t.reenviados, t.registrados)),
                             Buttons::YesNoCancel, Answer::Cancel, Icon::Question);
            if (r == Answer::Yes || r == Answer::No)
                nuevas << clave + (r == Answer::Yes ? QStringLiteral("si") : QStringLiteral("no"));
        }
        responde(c, r, t);
    };
    const auto ajena = [&](const CopiaPendiente& c, const Trato& t) {
        // Told again whenever what it is told changes: once its number has gone to another remittance, what the
        // clerk was told to do with it before would send that number twice; once a block of it is sent again, the
        // clerk is told which.
        QString clave = c.temporal + QLatin1Char('\t') + base;
        switch (t.dicho) {
        case Trato::Dicho::OtraRemesa:
            clave += t.registrados.isEmpty() ? QStringLiteral("\tno enviar") : QStringLiteral("\tno enviar ni borrar");
            break;
        case Trato::Dicho::PorEnviar:
            clave += QStringLiteral("\tenviar\t") + t.reenviados.join(QLatin1Char('\t')) + QLatin1Char('\t') +
                     t.deNuevo.join(QLatin1Char(','));
            break;
        case Trato::Dicho::Reenviada:
            clave += t.respondida ? QStringLiteral("\tllevada\t") + numeros(t.sinRegistrar)
                                  : QStringLiteral("\treenviada\t") + t.reenviados.join(QLatin1Char('\t'));
            break;
        case Trato::Dicho::Pregunta: return;  // not answered: asked again at the next log-on
        case Trato::Dicho::Ajena: break;
        }
        if (avisadas.contains(clave) || nuevas.contains(clave)) return;
        nuevas << clave;
        switch (t.dicho) {
        case Trato::Dicho::OtraRemesa:
            if (t.registrados.isEmpty()) {
                anota(c, kCopiaNoEnviar, MotivoNoEnviar(c.numero, t.emision));
                noEnviarNuevas = true;
            } else {
                anota(c, kCopiaNoEnviar,
                      MotivoNoEnviar(c.numero, t.emision) + QStringLiteral("; ") + MotivoNoBorrar(t.registrados));
                noBorrarNuevas = true;
            }
            break;
        case Trato::Dicho::PorEnviar:
            anota(c, kCopiaPorEnviar,
                  MotivoPorEnviar(c.numero, t.emision, t.reenviados) +
                      (t.deNuevo.isEmpty() ? QString()
                                           : QStringLiteral("; ") + MotivoRemesarDeNuevo(*c.numeracion, t.deNuevo)));
            porEnviarNuevas = true;
            break;
        case Trato::Dicho::Reenviada:
            anota(c, kCopiaNoEnviar,
                  t.respondida ? MotivoLlevadaDeNuevo(c.numero, t.sinRegistrar, t.bloques)
                               : MotivoReenviada(c.numero, t.reenviados));
            reenviadasNuevas = true;
            break;
        case Trato::Dicho::Pregunta: break;
        case Trato::Dicho::Ajena:
            anota(c, kCopiaAjena, t.de);
            ajenasNuevas = true;
            break;
        }
    };
    QList<CopiaPendiente> pendientes;
    for (const CopiaPendiente& c : copiasDeOficina(hallados, entidad)) {
        Trato t;
        if (Error e = trato(datos, c, entidad, base, t)) return e;
        respuesta(c, t, true);
        if (t.que == Trato::Deja)
            ajena(c, t);
        else if (t.que == Trato::Renombra && c.finalTomado)
            // Left alone while the name is taken; it never reaches the sending so, which the office must know.
            noRenombrada(c, EEXIST);
        else
            pendientes << c;
    }
    const auto avisa = [&] {
        if (!renombradas.isEmpty())
            prompter.message(kCopiasRenombradas + QLatin1Char('\n') + renombradas.join(QLatin1Char('\n')),
                             Icon::Warning);
        if (!sinArreglar.isEmpty()) {
            QString texto = kCopiasSinArreglar + QLatin1Char('\n') + sinArreglar.values().join(QLatin1Char('\n'));
            if (porEnviarNuevas) texto += QStringLiteral("\n\n") + kQueHacerCopiasPorEnviar;
            if (ajenasNuevas) texto += QStringLiteral("\n\n") + kQueHacerCopiasAjenas;
            if (noEnviarNuevas) texto += QStringLiteral("\n\n") + kQueHacerCopiasNoEnviar;
            if (noBorrarNuevas) texto += QStringLiteral("\n\n") + kQueHacerCopiasNoBorrar;
            if (reenviadasNuevas) texto += QStringLiteral("\n\n") + kQueHacerCopiasReenviadas;
            prompter.message(texto, Icon::Warning);
        }
        if (nuevas.isEmpty()) return;
        // A copy that is gone is forgotten.
        QStringList siguen;
        for (const QString& a : avisadas)
            if (QFileInfo::exists(a.left(a.indexOf(QLatin1Char('\t'))))) siguen << a;
        Settings::setCopiasAvisadas(siguen + nuevas);
    };
    // Only a copy that is acted on takes the mark, which refuses other workstations' log-ons while held.
    if (pendientes.isEmpty()) {
        avisa();
        return {};
    }
    // Under the mark no run of this database on another workstation is between its copy and its recording: a copy
    // that it recorded and whose remittance is not recorded is one that a stopped run left.
    HeldFile marca;
    if (!sesion.rsMarcaExclusiva.isHeld()) {
        if (!datos.directorio().isEmpty()) marca = Presence::takeExclusiveMark(datos.directorio(), nullptr);
        if (!marca.isHeld()) {
            avisa();
            return {};
        }
    }
    for (const CopiaPendiente& c : pendientes) {
        // Its run may have ended meanwhile.
        if (!QFileInfo::exists(c.temporal)) continue;
        Trato t;
        if (Error e = trato(datos, c, entidad, base, t)) return e;
        respuesta(c, t, false);
        int r = 0;
        if (t.que == Trato::Renombra) {
            // A file may have taken the final name meanwhile.
            if ((r = QFileInfo::exists(c.final) ? EEXIST : copias.renombra(c.temporal, c.final)))
                noRenombrada(c, r);
            else if (!t.deNuevo.isEmpty())
                renombradas << QDir::toNativeSeparators(c.final) + QStringLiteral(": ") +
                                   MotivoRemesarDeNuevo(*c.numeracion, t.deNuevo);
        } else if (t.que == Trato::Borra) {
            if ((r = copias.borra(c.temporal)) == ENOENT) r = 0;
            if (r) anota(c, kCopiaNoBorrada, MotivoCopia(r, c.temporal));
        } else {
            ajena(c, t);
            continue;
        }
        if (Error e; !r && (e = QuitaCopia(datos, *c.numeracion, c.numero, c.emision))) return e;
    }
    avisa();
    return {};
}

QString MensajeSinNombreFinal(int numero, const QString& temporal, const QString& final, int errorSistema)
{
    return QStringLiteral("La remesa ") + QString::number(numero) + QStringLiteral(" queda registrada con el nombre ") +
           QDir::toNativeSeparators(temporal) + QStringLiteral(", que el envío no recoge: no puede llamarse ") +
           QFileInfo(final).fileName() + QStringLiteral(" (") + MotivoCopia(errorSistema, temporal) +
           QStringLiteral(").\nTomará ese nombre al entrar en el programa o al abrir la ventana de remesa, en cuanto "
                          "sea posible.");
}

QString MensajeCopiaDesaparecida(int numero, const QString& temporal, const QString& trabajo, const QString& carpeta)
{
    return QStringLiteral("La remesa ") + QString::number(numero) +
           QStringLiteral(" queda registrada, pero su fichero falta en el destino: la copia ") +
           QDir::toNativeSeparators(temporal) +
           QStringLiteral(" desapareció antes de tomar su nombre.\nPara enviarla, copie ") +
           QDir::toNativeSeparators(trabajo) + QStringLiteral(" en ") + QDir::toNativeSeparators(carpeta) +
           QLatin1Char('.');
}

MarcoRemesa::MarcoRemesa(ServiciosRemesa& servicios, ClaseRemesa clase)
    : s_(servicios), clase_(std::move(clase)), barra_{servicios.progreso, 0, 0}
{
}

MarcoRemesa::~MarcoRemesa()
{
    bloqueados_.clear();  // given back before the exclusive mark
    if (orden_.isOpen()) (void)orden_.close();
    if (impresora_) {
        if (Error e = s_.impresora.end()) s_.prompter.reportError(e);
    }
    if (marca_) Funciones::LiberaMarcaExclusiva(s_.sesion);
}

bool MarcoRemesa::Empieza(const QString& confirmacion, const OpcionesDestino& destino, Error& error)
{
    if (!Funciones::InicioProcesoExclusivo(s_.datos, s_.sesion, s_.prompter)) return false;
    marca_ = true;
    if ((error = RecuperaCopias(s_.datos, s_.sesion, s_.prompter, destinosDe(destino), s_.copias))) return false;
    if ((error = QuitaMarcasRegistradas(s_.datos, carpetaDatos()))) return false;
    if (s_.prompter.ask(confirmacion, Buttons::OkCancel, Answer::Ok, Icon::Question) != Answer::Ok) return false;
    // The dialog knows the run by its remittance and proposes its PDF under that name: each run's listing its own.
    if ((error = numera(destino))) return false;
    // A target that cannot take the file (full, gone, read-only) is told before the print dialog, not after it.
    if (!juzgaDestino(destino, error)) return false;
    if (!s_.impresora.choose(1, documento(numero_))) return false;
    impresora_ = true;
    return true;
}

Error MarcoRemesa::numera(const OpcionesDestino& opciones)
{
    if (Error e = leeContador(s_.datos, clase_.numeracion, numero_, entidad_)) return e;
    ++numero_;
    saltados_.clear();
    // A counter set back (a restored database) gives again a number that was sent after the backup, through this
    // target or any other: its file is never replaced, and the run takes the first number whose file is nowhere.
    // Taken before the target is checked, its medium unknown: a folder typed is looked at where either kind of disk
    // receives the file, in the number's folder (a fixed or network disk's) and in itself (a removable medium's).
    QString carpeta = QDir::fromNativeSeparators(opciones.telematica ? s_.sesion.sDirEnvio : opciones.destino);
    if (!opciones.telematica && !carpeta.trimmed().isEmpty()) carpeta = QDir::cleanPath(QDir(carpeta).absolutePath());
    const auto tieneFichero = [&](int n) {
        QStringList suyas{carpeta};
        if (!opciones.telematica && !carpeta.trimmed().isEmpty())
            suyas.prepend(FuncionesDisco::CarpetaNumerada(carpeta, n));
        return pasaPor(ficheroEnviado(suyas, n), n);
    };
    while (tieneFichero(numero_)) ++numero_;
    return {};
}

bool MarcoRemesa::juzgaDestino(const OpcionesDestino& opciones, Error& error)
{
    const QString procedimiento = QStringLiteral("Empieza");
    if (!opciones.telematica) {
        QString carpeta;
        FuncionesDisco::Soporte soporte = FuncionesDisco::Soporte::Desconocido;
        return FuncionesDisco::CompruebaCarpeta(opciones.destino, s_.sonda, s_.prompter, kProcesoRemesar, procedimiento,
                                                carpeta, soporte);
    }
    if ((error = FuncionesDisco::CreaCarpetaEnvio(s_.sesion.sDirEnvio))) return false;
    const QString carpeta = QDir::fromNativeSeparators(s_.sesion.sDirEnvio);
    if (const int e = s_.sonda.pruebaEscritura(carpeta)) {
        error = SystemError::ofFile(ErrorNumber::DeviceIo, carpeta, e);
        return false;
    }
    return true;
}

bool MarcoRemesa::PreparaDestino(const OpcionesDestino& opciones, Error& error)
{
    // From the number numera took, this target's own folder is looked at again: a file may have come meanwhile,
    // while the print dialog was open, and the run then goes on under a number other than its document's.
    const int propuesto = numero_;
    const auto tieneFichero = [&](const QString& carpeta, int n) { return pasaPor(ficheroEnviado({carpeta}, n), n); };
    const auto tomado = [&](int n) {
        // Nothing is printed yet: the PDF proposed under the number the dialog knew is named after the one taken.
        if (n != propuesto) s_.impresora.renameDocument(documento(n));
        if (!saltados_.isEmpty()) s_.prompter.message(MensajeNumerosPasados(saltados_, n), Icon::Warning);
    };
    telematica_ = opciones.telematica;
    if (telematica_) {
        if ((error = FuncionesDisco::CreaCarpetaEnvio(s_.sesion.sDirEnvio))) return false;
        destino_ = {QDir::fromNativeSeparators(s_.sesion.sDirEnvio), false};
        while (tieneFichero(destino_.carpeta, numero_)) ++numero_;
        tomado(numero_);
        return true;
    }
    destinoFichero_ = QDir(QDir::fromNativeSeparators(opciones.destino)).absolutePath();
    // A removable medium's erase leaves every file of the office's remittances, whatever their number.
    const auto guarda = [&](const QString& nombre) { return nombreDeOficina(nombre, entidad_); };
    return FuncionesDisco::DetectaUnidad(opciones.destino, opciones.formatear, numero_, s_.sonda, s_.prompter,
                                         s_.progreso, destino_, {tieneFichero, tomado, guarda});
}

MarcoRemesa::FicheroOcupado MarcoRemesa::ficheroEnviado(const QStringList& delDestino, int n) const
{
    QStringList carpetas = delDestino;
    carpetas << QDir::fromNativeSeparators(s_.sesion.sDirEnvio);
    if (const QString fija = QDir::fromNativeSeparators(Settings::pathRemesaPAC()); !fija.trimmed().isEmpty())
        carpetas << fija << FuncionesDisco::CarpetaNumerada(fija, n);
    for (const QString& c : carpetas) {
        if (c.trimmed().isEmpty()) continue;
        if (const QString fichero = FicheroDelNumero(c, clase_.numeracion, entidad_, n); !fichero.isEmpty())
            return {fichero};
        // A copy left under its temporary name (a killed run's, which the putting right tells and leaves) may yet
        // take its final name, from the database that made it or from the clerk: its number is taken too.
        if (const QString copia = copiaDelNumero(c, clase_.numeracion, entidad_, n); !copia.isEmpty()) return {copia};
    }
    // The working file stays after its run, sent or not: one whose run got as far as its recording (or that an
    // earlier version, which kept no marker, left) may have gone out; one whose run stopped before, or that holds no
    // block, went nowhere. Every province's of the number.
    const QDir trabajo(carpetaTrabajoDe(n));
    for (const QString& nombre : trabajo.entryList(QDir::Files))
        if (const QFileInfo f(trabajo.filePath(nombre)); numeroFinal(nombre, clase_.numeracion, entidad_) == n &&
                                                         f.size() > 0 &&
                                                         !QFileInfo::exists(rutaPendiente(f.filePath())))
            return {f.filePath(), true};
    return {};
}

bool MarcoRemesa::pasaPor(const FicheroOcupado& fichero, int n)
{
    if (fichero.ruta.isEmpty()) return false;
    saltados_ << NumeroPasado{n, fichero.ruta, fichero.trabajo};
    return true;
}

QString MarcoRemesa::documento(int n) const { return clase_.documento + QLatin1Char(' ') + QString::number(n); }

QString MarcoRemesa::carpetaDatos() const { return s_.carpetaDatos.isEmpty() ? Paths::userDataDir() : s_.carpetaDatos; }

QString MarcoRemesa::carpetaTrabajoDe(int n) const
{
    return QDir(carpetaDatos()).filePath(QStringLiteral("RemesasPac/") + clase_.carpetaTrabajo + QString::number(n));
}

bool MarcoRemesa::PreparaFicheros(const QString& nombreFichero, Error& error)
{
    const QString datos = carpetaDatos();
    // Built from the province and the entity's code; copied under it to the destination too.
    if ((error = Funciones::CompruebaNombreFichero(datos, nombreFichero))) return false;
    // Never replaced: a name the choice of the number does not read as its own, or one another database of the
    // office gave a file since.
    const QString ocupado = QDir(destino_.carpeta).filePath(nombreFichero);
    if (QFileInfo::exists(ocupado)) {
        s_.prompter.message(QStringLiteral("El fichero ") + QDir::toNativeSeparators(ocupado) +
                                QStringLiteral(" ya existe en el destino de la remesa.\nNo se sustituirá: retírelo "
                                               "antes de remesar."),
                            Icon::Warning);
        return false;
    }
    nombreFichero_ = nombreFichero;
    carpetaTrabajo_ = carpetaTrabajoDe(numero_);
    errno = 0;
    if (!QDir().mkpath(carpetaTrabajo_)) {
        error = SystemError::ofFile(ErrorNumber::PathNotFoundText, carpetaTrabajo_, errno);
        return false;
    }
    // A working file that holds a block is never emptied: the number is taken again only when its run stopped
    // before its recording (its marker beside it), and what that run wrote is kept under a name no run reads.
    const QFileInfo anterior(rutaTrabajo());
    if (anterior.size() > 0) {
        // A name taken already (a data folder copied back with its file times, a clock set back) is another copy
        // kept so: never replaced, and no reason to refuse the number, so a counter goes before the extension.
        const QString inicio = anterior.filePath() + QLatin1Char('.') +
                               anterior.lastModified().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
        QString aparte = inicio + kNoRegistrada;
        for (int n = 2; QFileInfo::exists(aparte) || QFileInfo(aparte).isSymLink(); ++n)
            aparte = inicio + QLatin1Char('.') + QString::number(n) + kNoRegistrada;
        std::error_code ec;
        std::filesystem::rename(rutaRemesa(anterior.filePath()), rutaRemesa(aparte), ec);
        if (ec) {
            error = SystemError::ofFile(ErrorNumber::PermissionDenied, anterior.filePath(), ec.value());
            return false;
        }
    }
    if (!(error = TextFile::writeLines(rutaPendiente(rutaTrabajo()), {})) &&
        !(error = TextFile::writeLines(rutaTrabajo(), {})))
        error = orden_.open(rutaOrden(), TextFile::Writer::Mode::Replace);
    return !error;
}

QString MarcoRemesa::rutaTrabajo() const { return QDir(carpetaTrabajo_).filePath(nombreFichero_); }

QString MarcoRemesa::rutaOrden() const
{
    return QDir(carpetaDatos()).filePath(QStringLiteral("Orden") + s_.sesion.sCodigoUsuario + QStringLiteral(".txt"));
}

bool MarcoRemesa::Procesa(const ElementoRemesa& elemento, const std::function<Escrito(qint64)>& escribe, Error& error)
{
    BloqueoSolicitante bloqueo(s_.datos, s_.prompter, elemento.cifNif,
                               {QStringLiteral("Solicitante ") + elemento.cifNif +
                                    QStringLiteral(" actualmente bloqueado.\n¿Desea intentarlo de nuevo?"),
                                Buttons::YesNo, Answer::No, Icon::Critical, Answer::Yes});
    if (!bloqueo.tomado()) {
        // A lock that cannot be written is no other user's: the run stops, and records nothing.
        if (bloqueo.fallo()) {
            error = bloqueo.fallo();
            error.description += QLatin1Char('\n') + kRemesaDetenida;
            return false;
        }
        incidencias.append({elemento.cifNif, clase_.incidenciaBloqueado(elemento), elemento.numero});
        return true;
    }
    const QString ruta = rutaTrabajo();
    const qint64 inicio = QFileInfo(ruta).size();
    const Escrito escrito = escribe(inicio);
    if (escrito == Escrito::Pasa) {
        // Locked until the outcome is recorded: no other workstation may change what was just written.
        bloqueados_.push_back(std::move(bloqueo));
        pasados_ << elemento;
        if ((error = orden_.writeLine(ruta.right(clase_.caracteresOrden)))) return false;
        return true;
    }
    // The file keeps exactly the blocks that passed.
    std::error_code ec;
    std::filesystem::resize_file(rutaRemesa(ruta), std::uintmax_t(inicio), ec);
    if (ec) {
        error = SystemError::ofFile(ErrorNumber::DeviceIo, ruta, ec.value());
        return false;
    }
    bloqueo.suelta();  // not kept waiting on the user's answer
    // Held back for a reason of its own, which the run-error window gives: nothing else of the run is wrong.
    if (escrito == Escrito::Retenido) return true;
    return s_.prompter.ask(clase_.preguntaContinuar(elemento), Buttons::YesNo, Answer::Yes, Icon::Warning) ==
           Answer::Yes;
}

bool MarcoRemesa::Registra(const std::function<Error()>& registra, Error& error)
{
    if (orden_.isOpen()) {
        if (Error e = orden_.close(); e && !error) error = e;
    }
    if (pasados_.isEmpty() || error) {
        limpia(false);
        bloqueados_.clear();
        return false;
    }
    barra_.texto(clase_.textoCopia);
    // The moment the recording keeps names the copy until then.
    emision_ = TextoEmision(s_.datos.ahora());
    // Known before the copy is there, so that a run killed after it leaves nothing the tidy-ups do not see, and
    // recorded here, so that no other database's tidy-up takes it for its own.
    if (!telematica_) clase_.numeracion.guardaUltimoDestino(destinoFichero_);
    if ((error = AnotaCopia(s_.datos, clase_.numeracion, numero_, emision_))) {
        limpia(false);
        bloqueados_.clear();
        return false;
    }
    if ((error = copia(rutaTrabajo(), rutaCopia(true)))) {
        limpia(false);
        bloqueados_.clear();
        return false;
    }
    // From here the working file is that of a remittance that may go out: its marker is gone for good before the
    // recording can commit, and comes back only when it does not.
    const QString pendiente = rutaPendiente(rutaTrabajo());
    error = s_.datos.EnTransaccion([&]() -> Error {
        if (Error e = quitaMarca(pendiente)) return e;
        if (!clase_.textoRegistro.isEmpty()) barra_.texto(clase_.textoRegistro);
        if (Error e = registra()) return e;
        if (Error e = anotaPasados()) return e;
        Error e;
        const QString contador = QLatin1String(clase_.numeracion.contador);
        if (!s_.datos.LeerFila(kEntidad, contador + QStringLiteral(" >= 0"), {}, e))
            return e ? e : Error::make(ErrorNumber::RowGone, QStringLiteral("M00ENT"));
        s_.datos.Campo(kEntidad, contador, numero_);
        return s_.datos.Actualizar(kEntidad, false);
    });
    // The caption lasts as long as the recording.
    if (!clase_.textoRegistro.isEmpty()) barra_.texto({});
    if (error) {
        (void)TextFile::writeLines(pendiente, {});
        limpia(true);
        bloqueados_.clear();
        return false;
    }
    // Recorded: the copy takes the name that the sending picks up at once, before the locks are given back.
    // Not an error of the run: the remittance stands, and the tidy-ups give the name once they can.
    sinNombreFinal_ = s_.copias.renombra(rutaCopia(true), rutaCopia(false));
    if (sinNombreFinal_ && !QFileInfo::exists(rutaCopia(true))) {
        // Gone: given its final name meanwhile (another program's tidy-up), or lost.
        if (mismoContenido(rutaTrabajo(), rutaCopia(false)))
            sinNombreFinal_ = 0;
        else
            copiaPerdida_ = true;
    }
    bloqueados_.clear();
    // The record goes with the temporary name or the copy; one that cannot be deleted names no copy and is never
    // acted on.
    if (!sinNombreFinal_ || copiaPerdida_) (void)QuitaCopia(s_.datos, clase_.numeracion, numero_, emision_);
    return true;
}

Error MarcoRemesa::anotaPasados()
{
    QSet<int> anotados;
    for (const NumeroPasado& p : std::as_const(saltados_)) {
        // A working file of this workstation may be a remittance of this database's that went out before the
        // database was set back: its number stays one this database knows nothing of.
        if (p.trabajo || p.numero >= numero_ || anotados.contains(p.numero)) continue;
        anotados.insert(p.numero);
        if (Error e = s_.datos.Ejecutar(
                QStringLiteral("INSERT INTO %1 (FNPACLASE, FNPANUMERO, FNPACODENT) SELECT ?, ?, ? WHERE NOT EXISTS "
                               "(SELECT 1 FROM %1 WHERE FNPACLASE = ? AND FNPANUMERO = ? AND FNPACODENT = ?)")
                    .arg(kPasados),
                false,
                {QLatin1String(clase_.numeracion.prefijo), p.numero, entidad_, QLatin1String(clase_.numeracion.prefijo),
                 p.numero, entidad_}))
            return e;
    }
    return {};
}

QString MarcoRemesa::rutaCopia(bool temporal) const
{
    return QDir(destino_.carpeta).filePath(temporal ? NombreTemporal(nombreFichero_, emision_) : nombreFichero_);
}

void MarcoRemesa::limpia(bool copiado)
{
    QFile::remove(rutaOrden());
    if (destino_.carpeta.isEmpty()) return;
    if (copiado) QFile::remove(rutaCopia(true));
    // Only what the run put there: a numbered folder that holds anything else (the other kind's remittance of that
    // number, what an earlier attempt left) stays with it.
    if (!telematica_ && !destino_.extraible) QDir().rmdir(destino_.carpeta);
    // The copy's record goes with the copy; one that could not be removed keeps it for the tidy-ups. A folder of its
    // name, which kept the copy from being made, is none of the run's.
    if (!emision_.isEmpty() && !QFileInfo(rutaCopia(true)).isFile())
        (void)QuitaCopia(s_.datos, clase_.numeracion, numero_, emision_);
}

bool MarcoRemesa::Corre(const OpcionesDestino& destino, const PasosRemesa& pasos)
{
    Error error;
    if (pasos.elementos.isEmpty()) {
        // Nothing to send: what an earlier run left is put right all the same.
        if ((error = RecuperaCopias(s_.datos, s_.sesion, s_.prompter, destinosDe(destino), s_.copias)) ||
            (error = QuitaMarcasRegistradas(s_.datos, carpetaDatos())))
            s_.prompter.reportError(error.at(pasos.ventana, kProcesoRemesar));
        return false;
    }
    if (destino.telematica && !FuncionesDisco::HayCarpetaEnvio(s_.sesion.sDirEnvio, s_.prompter)) return false;
    if (!Empieza(pasos.confirmacion, destino, error)) {
        if (error) s_.prompter.reportError(error.at(pasos.ventana, kProcesoRemesar));
        return false;
    }
    s_.progreso.setValue(0);
    s_.progreso.setText({});

    bool registrada = false, alFinal = false;
    if (PreparaDestino(destino, error)) {
        barra_.maximo = pasos.maximo(int(pasos.elementos.size()));
        s_.progreso.setRange(0, barra_.maximo);
        s_.progreso.setValue(0);
        const QString nombre = pasos.nombreFichero(error);
        // Refused (told) when the final name is taken at the target: nothing was written there to take back.
        const bool rehusada = !error && !PreparaFicheros(nombre, error) && !error;
        if (!rehusada) {
            QList<int> orden;
            for (int i = 0; i < pasos.elementos.size(); ++i) orden << i;
            std::stable_sort(orden.begin(), orden.end(),
                             [&](int a, int b) { return pasos.elementos[a].nombre < pasos.elementos[b].nombre; });
            for (const int i : orden) {
                if (error) break;
                const bool sigue = Procesa(
                    pasos.elementos[i], [&](qint64 inicio) { return pasos.escribe(i, inicio); }, error);
                barra_.avanza(pasos.pasosPorElemento);
                if (!sigue) break;
            }
            registrada = Registra(pasos.registra, error);
            alFinal = !error;
        }
    }
    if (error) s_.prompter.reportError(error.at(pasos.ventana, kProcesoRemesar));
    if (registrada) pasos.imprime();
    // A run that reached its end has done all its work, whatever its blocks skipped: the bar is full before the
    // closing messages. One stopped by an error stays where it was.
    if (registrada || alFinal) barra_.completa();
    Termina();
    if (registrada && copiaPerdida_)
        s_.prompter.message(MensajeCopiaDesaparecida(numero_, rutaCopia(true), rutaTrabajo(), destino_.carpeta),
                            Icon::Warning);
    else if (registrada && sinNombreFinal_)
        s_.prompter.message(MensajeSinNombreFinal(numero_, rutaCopia(true), rutaCopia(false), sinNombreFinal_),
                            Icon::Warning);
    else if (registrada || (alFinal && pasos.finalizadaSiempre))
        s_.prompter.message(QStringLiteral("Remesa finalizada"), Icon::Information);
    return registrada;
}

void MarcoRemesa::Termina()
{
    if (impresora_) {
        impresora_ = false;
        if (Error e = s_.impresora.end()) s_.prompter.reportError(e);
    }
    if (marca_) {
        marca_ = false;
        Funciones::LiberaMarcaExclusiva(s_.sesion);
    }
    if (incidencias.isEmpty()) return;
    s_.prompter.message(QStringLiteral("Se han producido errores en la remesa"), Icon::Warning);
    if (s_.muestraIncidencias) s_.muestraIncidencias(incidencias);
}

}  // namespace Remesar
