#include "remittance/copias_remesa.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "shell/db/cclasedatosado.h"
#include "shell/session/sesion.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/presence.h"
#include "shell/text/settings.h"
#include "shell/text/spanish_text.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"

namespace Remesar {

namespace {

const QString kCopias = QStringLiteral("M00CTM");
const QString kPasados = QStringLiteral("M00NPA");
const QString kPerdidas = QStringLiteral("M00NNC");

QString clave(int numero, const QString& emision) { return QString::number(numero) + QLatin1Char('\t') + emision; }

// The blocks a remittance file carries, each as "CIF/NIF<tab>code" (the code its block keeps in the first line whose
// layout has one; -1 when none does). Nothing when the file cannot be read or does not start with a block.
std::optional<QStringList> bloquesDe(const QString& ruta, const RecordLayoutTable* registros)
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
        } else if (codigo < 0 && registros) {
            const RecordLayout* layout = registros->find(linea.left(3));
            const std::optional<int> en = layout ? layout->controlCodeAt() : std::nullopt;
            if (const QString cifras = en ? linea.mid(*en - 1, 5) : QString();
                cifras.size() == 5 &&
                std::all_of(cifras.begin(), cifras.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; }))
                codigo = cifras.toInt();
        }
    }
    if (enBloque) items << item(cifNif, codigo);
    return items;
}

// What this database knows of the remittances of one kind from the first number of its copies on, read once for
// all of them.
struct Registro {
    int contador = 0;
    bool perdida = false;                  // a restore could not keep the numbering
    QHash<int, QStringList> emisiones;     // the moments recorded under each number
    QHash<int, QHash<QString, int>> bajo;  // the items recorded under each number, "CIF/NIF<tab>code", counted
    QHash<QString, QList<int>> numeros;    // each applicant's recorded numbers
    QHash<QString, QStringList> anotadas;  // the databases that recorded each copy, by clave(number, moment)
    QHash<int, std::optional<QSet<QString>>> pasados;  // what each number passed over carried, when it was read

    // A remittance went out once it is recorded and no record of its copy stands.
    bool salio(int m) const
    {
        const auto e = emisiones.constFind(m);
        if (e == emisiones.constEnd()) return false;
        return std::none_of(e->begin(), e->end(),
                            [&](const QString& emision) { return anotadas.contains(clave(m, emision)); });
    }
    // The numbers after n within the numbering that went out, for all this database knows, with blocks it never
    // learnt of: not recorded, and not passed over with their file read.
    bool desconocidosTras(int n) const
    {
        for (int m = n + 1; m <= contador; ++m) {
            if (emisiones.contains(m)) continue;
            const auto p = pasados.constFind(m);
            if (p == pasados.constEnd() || !p->has_value()) return true;
        }
        return false;
    }
};

Error leeRegistro(cClaseDatosADO& datos, const NumeracionRemesa& n, const QString& entidad, int desde, Registro& r)
{
    r = {};
    QString oficina;
    if (Error e = LeeContador(datos, n, r.contador, oficina)) return e;
    Error e;
    r.perdida = NumeracionPerdida(datos, n, e);
    if (e) return e;
    const QString col = QLatin1String(n.columnas);
    const RowList remesas =
        datos.LeerLista(QStringLiteral("SELECT %2CODIGO, %2FECEMI FROM %1 WHERE %2CODENT = ? AND %2CODIGO >= ?")
                            .arg(QLatin1String(n.tabla), col),
                        {entidad, desde}, e);
    if (e) return e;
    for (const QVariantList& f : remesas.rows())
        r.emisiones[int(Funciones::NuloACeroDoble(f.value(0)))] << Funciones::NuloACadena(f.value(1));
    const RowList items = datos.LeerLista(QLatin1String(n.contenido), {desde}, e);
    if (e) return e;
    for (const QVariantList& f : items.rows()) {
        const QString cifNif = Funciones::NuloACadena(f.value(0)).trimmed().toUpper();
        const int numero = int(Funciones::NuloACeroDoble(f.value(2)));
        ++r.bajo[numero][cifNif + QLatin1Char('\t') + QString::number(qint64(Funciones::NuloACeroDoble(f.value(1))))];
        r.numeros[cifNif] << numero;
    }
    const RowList copias = datos.LeerLista(
        QStringLiteral("SELECT FCTMNUMERO, FCTMFECEMI, FCTMRUTABD FROM %1 WHERE FCTMCLASE = ?").arg(kCopias),
        {QLatin1String(n.prefijo)}, e);
    if (e) return e;
    for (const QVariantList& f : copias.rows())
        r.anotadas[clave(int(Funciones::NuloACeroDoble(f.value(0))), Funciones::NuloACadena(f.value(1)))]
            << Funciones::NuloACadena(f.value(2));
    const RowList pasados = datos.LeerLista(
        QStringLiteral("SELECT FNPANUMERO, FNPABLOQUES FROM %1 WHERE FNPACLASE = ? AND FNPACODENT = ? AND "
                       "FNPANUMERO >= ?")
            .arg(kPasados),
        {QLatin1String(n.prefijo), entidad, desde}, e);
    if (e) return e;
    // A number passed over again (a restore set the counter back) is known once any run read its file.
    for (const QVariantList& f : pasados.rows()) {
        std::optional<QSet<QString>>& llevo = r.pasados[int(Funciones::NuloACeroDoble(f.value(0)))];
        if (f.value(1).isNull()) continue;
        const QStringList cifNif = f.value(1).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        llevo = llevo.value_or(QSet<QString>()).unite(QSet<QString>(cifNif.begin(), cifNif.end()));
    }
    return {};
}

// A copy's blocks against what went out after it.
struct Cotejo {
    int bloques = 0;
    bool todosLlevados = true;        // every item recorded under its number is among them
    bool sinRegistroDespues = false;  // one neither recorded under its number nor since
    bool reenviada = false;           // every one of them went out again later
    bool incierto = false;     // one sent again later by a remittance still kept as a copy, and by none that went
    QStringList solicitantes;  // its applicants, each once, in its order
    QStringList registrados;   // those with an item recorded under its number
    QStringList reenviados;    // those that went out again later, "CIF/NIF (remesa N)", in number order
    // It holds every block still recorded under its number, and each of its other blocks' applicants was recorded
    // since: it is that remittance, whether or not what was recorded since went out.
    bool suya() const { return bloques > 0 && todosLlevados && !sinRegistroDespues; }
};

Cotejo coteja(const Registro& r, int numero, const QStringList& llevados)
{
    Cotejo k;
    QHash<QString, int> bajo = r.bajo.value(numero);
    QHash<QString, QList<int>> pasadoCon;  // each applicant's numbers passed over after it whose file carried him
    for (auto p = r.pasados.constBegin(); p != r.pasados.constEnd(); ++p)
        if (p.key() > numero && p->has_value())
            for (const QString& cifNif : **p) pasadoCon[cifNif] << p.key();
    QSet<QString> conItem;  // the applicants with an item recorded under the number
    for (auto i = bajo.constBegin(); i != bajo.constEnd(); ++i)
        conItem.insert(i.key().section(QLatin1Char('\t'), 0, 0));
    QSet<QString> vistos, reenviado;
    QList<std::pair<int, QString>> reenviados;
    bool todosSalieron = true;
    for (const QString& item : llevados) {
        const QString cifNif = item.section(QLatin1Char('\t'), 0, 0);
        ++k.bloques;
        if (!vistos.contains(cifNif)) {
            vistos.insert(cifNif);
            k.solicitantes << cifNif;
            if (conItem.contains(cifNif)) k.registrados << cifNif;
        }
        bool propio = false;
        if (const auto b = bajo.find(item); b != bajo.end() && *b > 0) {
            --*b;
            propio = true;
        }
        QList<int> salidos = pasadoCon.value(cifNif);
        bool registrado = !salidos.isEmpty(), guardado = false;
        // A block of its own was sent again only where a file passed over shows it: what this database recorded
        // since under its applicant is another application's.
        if (!propio)
            for (const int m : r.numeros.value(cifNif)) {
                if (m <= numero) continue;
                registrado = true;
                if (r.salio(m))
                    salidos << m;
                else
                    guardado = true;
            }
        if (!propio && !registrado) k.sinRegistroDespues = true;
        if (salidos.isEmpty()) {
            todosSalieron = false;
            k.incierto = k.incierto || guardado;
            continue;
        }
        std::sort(salidos.begin(), salidos.end());
        salidos.erase(std::unique(salidos.begin(), salidos.end()), salidos.end());
        if (reenviado.contains(cifNif)) continue;
        reenviado.insert(cifNif);
        QStringList textos;
        for (const int m : salidos) textos << QString::number(m);
        reenviados.append({salidos.first(),
                           cifNif + (salidos.size() == 1 ? QStringLiteral(" (remesa ") : QStringLiteral(" (remesas ")) +
                               textos.join(QStringLiteral(", ")) + QLatin1Char(')')});
    }
    // What is still recorded under the number and the copy does not carry; gone out since only where a file passed
    // over shows it.
    bool superados = true;
    for (auto i = bajo.constBegin(); i != bajo.constEnd(); ++i) {
        if (*i <= 0) continue;
        k.todosLlevados = false;
        if (!pasadoCon.contains(i.key().section(QLatin1Char('\t'), 0, 0))) superados = false;
    }
    std::stable_sort(reenviados.begin(), reenviados.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [numeroReenvio, texto] : reenviados) k.reenviados << texto;
    k.reenviada = k.bloques > 0 && todosSalieron && superados;
    return k;
}

// What the putting right does to a copy of this office and, for one it leaves, what it is told as.
struct Trato {
    enum { Renombra, Borra, Deja } que = Deja;
    enum class Dicho { Ajena, OtraRemesa, PorEnviar, Reenviada, NoRegistrada } dicho = Dicho::Ajena;
    QString de;                      // Ajena: whose it is
    std::optional<QString> emision;  // of the remittance recorded under its number
    QStringList reenviados;          // its blocks sent again since (Cotejo)
    QStringList registrados;         // OtraRemesa: those it may hold the only sending of (Cotejo)
    QStringList deNuevo;             // Renombra, PorEnviar: the applicants to remit again once it is sent
};

// The applicants of reenviados ("CIF/NIF (remesa N)").
QStringList solicitantes(const QStringList& reenviados)
{
    QStringList cifNif;
    for (const QString& r : reenviados) cifNif << r.section(QLatin1Char(' '), 0, 0);
    return cifNif;
}

// The copy of a remittance of the office (recorded here, or within the numbering): not to be sent only where every
// block of it went out again later; otherwise to be sent, naming what went out again since, or, wherever this
// database cannot know what went out since, every applicant of it, to be remitted again after it.
void juzga(const Registro& r, const CopiaPendiente& c, const Cotejo& k, bool registrada, Trato& t)
{
    t.reenviados = k.reenviados;
    if (k.reenviada) {
        t.dicho = Trato::Dicho::Reenviada;
        return;
    }
    const bool desconocido = !registrada || r.perdida || k.incierto || r.desconocidosTras(c.numero);
    t.deNuevo = desconocido ? k.solicitantes : solicitantes(k.reenviados);
    if (c.emision.isEmpty())
        t.dicho = Trato::Dicho::PorEnviar;
    else
        t.que = Trato::Renombra;
}

// The blocks of each copy, read once for every judgement of it while it stays as it was.
class Lecturas {
public:
    QStringList de(const CopiaPendiente& c)
    {
        const QFileInfo f(c.temporal);
        const QString firma =
            QString::number(f.size()) + QLatin1Char('\t') + QString::number(f.lastModified().toMSecsSinceEpoch());
        Lectura& l = leidas_[c.temporal];
        if (l.firma != firma || !l.leida) {
            l = {firma, bloquesDe(c.temporal, &c.numeracion->registros()).value_or(QStringList()), true};
        }
        return l.bloques;
    }

private:
    struct Lectura {
        QString firma;
        QStringList bloques;
        bool leida = false;
    };
    QHash<QString, Lectura> leidas_;
};

Trato trato(const Registro& r, const CopiaPendiente& c, const QString& base, Lecturas& lecturas)
{
    Trato t;
    const auto emisiones = r.emisiones.constFind(c.numero);
    const bool registrado = emisiones != r.emisiones.constEnd();
    // A number this database passed over lies within it too: under a numbering a restore could not keep, the file
    // passed over may well be the office's.
    const bool enNumeracion = c.numero <= r.contador || r.perdida;
    // Recorded without a moment, it is still recorded.
    const auto ultima = [&] {
        const QString e = *std::max_element(emisiones->begin(), emisiones->end());
        return e.isNull() ? QStringLiteral("") : e;
    };
    if (c.emision.isEmpty()) {
        // No moment ties it to a run: under a number recorded here it is that remittance's only when it carries
        // what is still recorded under the number, at least one block of it, and its other blocks were sent again
        // since. Any other, given its final name, would be a second remittance of it.
        if (registrado) {
            t.emision = ultima();
            const Cotejo k = coteja(r, c.numero, lecturas.de(c));
            if (k.reenviada || k.suya()) {
                juzga(r, c, k, true, t);
                return t;
            }
            t.registrados = k.registrados;
            t.dicho = Trato::Dicho::OtraRemesa;
        } else if (enNumeracion) {
            juzga(r, c, coteja(r, c.numero, lecturas.de(c)), false, t);
        } else {
            t.dicho = Trato::Dicho::NoRegistrada;
        }
        return t;
    }
    // A remittance recorded here is the copy's whatever path the copy's record names: the same database is reached
    // by other paths (another workstation's mount point, a moved folder, a link), and a copy of its file that records
    // the remittance holds the very one the copy is of. Its moment ties it to that run, and what went out decides.
    if (registrado && emisiones->contains(c.emision)) {
        t.emision = c.emision;
        juzga(r, c, coteja(r, c.numero, lecturas.de(c)), true, t);
        return t;
    }
    // Not recorded: only the database that made it removes it, for its run may be between its copy and its
    // recording.
    const QStringList anotada = r.anotadas.value(clave(c.numero, c.emision));
    if (!base.isEmpty() && anotada.contains(base)) {
        t.que = Trato::Borra;
        return t;
    }
    // Its number went to another remittance that this database records: whoever made the copy, given its final name
    // it would be a second remittance of that number.
    if (registrado) {
        t.emision = ultima();
        t.dicho = Trato::Dicho::OtraRemesa;
        return t;
    }
    const auto otra = std::find_if(anotada.begin(), anotada.end(), [](const QString& b) { return !b.isEmpty(); });
    if (otra != anotada.end()) {
        t.de = DeOtraBaseDeDatos(*otra);
    } else if (anotada.isEmpty() && enNumeracion) {
        // Within the numbering this database holds: this office's remittance, whose record a restore took back.
        juzga(r, c, coteja(r, c.numero, lecturas.de(c)), false, t);
    } else {
        t.de = kDeOtraBaseOVersionAnterior;
    }
    return t;
}

// After "que esta base de datos tiene registrada": when the remittance was emitted, if its row keeps a moment.
QString comoEmitida(const QString& emision)
{
    const QDateTime momento = QDateTime::fromString(emision, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!momento.isValid()) return {};
    return QStringLiteral(" como emitida el ") + SpanishText::date(momento.date()) + QStringLiteral(" a las ") +
           SpanishText::time(momento.time());
}

// The error as an errno value on every system, so that MotivoCopia reads it alike.
int errorDe(const std::error_code& ec) { return ec ? ec.default_error_condition().value() : 0; }

// Each line a sentence of its own.
QString linea(const QString& ruta, const QString& texto)
{
    return QDir::toNativeSeparators(ruta) + QStringLiteral(": ") + texto + QLatin1Char('.');
}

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

QString BaseDatos(cClaseDatosADO& datos) { return QFileInfo(datos.Conexion().path()).canonicalFilePath(); }

std::optional<QStringList> SolicitantesDe(const QString& ruta)
{
    const std::optional<QStringList> bloques = bloquesDe(ruta, nullptr);
    if (!bloques) return std::nullopt;
    QStringList cifNif;
    for (const QString& b : *bloques)
        if (const QString c = b.section(QLatin1Char('\t'), 0, 0); !cifNif.contains(c)) cifNif << c;
    return cifNif;
}

Error AnotaNumeroPasado(cClaseDatosADO& datos, const NumeracionRemesa& numeracion, int numero, const QString& entidad,
                        const std::optional<QStringList>& solicitantes)
{
    const QVariant llevo = solicitantes ? QVariant(solicitantes->join(QLatin1Char('\n'))) : QVariant();
    return datos.Ejecutar(QStringLiteral("INSERT INTO %1 (FNPACLASE, FNPANUMERO, FNPACODENT, FNPABLOQUES) VALUES "
                                         "(?, ?, ?, ?)")
                              .arg(kPasados),
                          false, {QLatin1String(numeracion.prefijo), numero, entidad, llevo});
}

bool NumeracionPerdida(cClaseDatosADO& datos, const NumeracionRemesa& numeracion, Error& e)
{
    return !datos
                .LeerLista(QStringLiteral("SELECT 1 FROM %1 WHERE FNNCCLASE = ? LIMIT 1").arg(kPerdidas),
                           {QLatin1String(numeracion.prefijo)}, e)
                .isEmpty();
}

Error RecuperaNumeracion(cClaseDatosADO& datos, const NumeracionRemesa& numeracion)
{
    return datos.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE FNNCCLASE = ?").arg(kPerdidas), false,
                          {QLatin1String(numeracion.prefijo)});
}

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

QString MotivoNoRegistrada(int numero)
{
    return QStringLiteral("lleva el número ") + QString::number(numero) +
           QStringLiteral(", que esta base de datos no ha dado a ninguna remesa");
}

QString MotivoPorEnviar(int numero, const QString& emision, const QStringList& reenviados)
{
    QString texto =
        QStringLiteral("es la remesa ") + QString::number(numero) +
        (emision.isNull() ? QStringLiteral(" de esta oficina, que esta base de datos ya no tiene registrada")
                          : QStringLiteral(", que esta base de datos tiene registrada") + comoEmitida(emision));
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

QString DeOtraBaseDeDatos(const QString& base)
{
    return kDeOtraBaseDeDatos + QStringLiteral(": ") + QDir::toNativeSeparators(base);
}

Error RecuperaCopias(cClaseDatosADO& datos, const tSesion& sesion, Prompter& prompter, const QStringList& destinos,
                     const CopiasDestino& copias)
{
    int ultimo = 0;
    QString entidad;  // the office's code
    if (Error e = LeeContador(datos, kNumeracionSolicitudes, ultimo, entidad)) return e;
    if (entidad.isEmpty()) return {};  // without it no copy can be told from another office's
    const QList<CopiaPendiente> halladas = CopiasEn(CarpetasCopias(sesion, destinos), entidad);
    if (halladas.isEmpty()) return {};
    const QString base = BaseDatos(datos);
    Lecturas lecturas;
    // What this database knows of each kind, from its first copy's number on.
    QHash<QString, Registro> registros;
    const auto lee = [&]() -> Error {
        QHash<QString, int> desde;
        for (const CopiaPendiente& c : halladas) {
            const QString k = QLatin1String(c.numeracion->prefijo);
            desde[k] = desde.contains(k) ? std::min(desde[k], c.numero) : c.numero;
        }
        for (const NumeracionRemesa* n : kClasesRemesa)
            if (const QString k = QLatin1String(n->prefijo); desde.contains(k))
                if (Error e = leeRegistro(datos, *n, entidad, desde[k], registros[k])) return e;
        return {};
    };
    const auto decide = [&](const CopiaPendiente& c) {
        return trato(registros[QLatin1String(c.numeracion->prefijo)], c, base, lecturas);
    };
    if (Error e = lee()) return e;

    // What could not be done, by the copy's path: told at every putting right.
    QMap<QString, QString> sinArreglar;
    // The copies renamed whose applicants are to be remitted again after them.
    QStringList renombradas;
    // What the clerk is to do, told once by each database on this workstation, not at every log-on and run.
    const QStringList avisadas = Settings::copiasAvisadas();
    QStringList nuevas;
    QStringList porEnviar, noEnviar, ajenas;
    bool reenviadas = false, otraRemesa = false, noBorrar = false, noRegistradas = false;
    const auto noRenombrada = [&](const CopiaPendiente& c, int errorSistema) {
        sinArreglar.insert(c.temporal,
                           linea(c.temporal, kCopiaNoRenombrada + QFileInfo(c.final).fileName() + QStringLiteral(" (") +
                                                 MotivoCopia(errorSistema, c.temporal) + QLatin1Char(')')));
    };
    const auto cuenta = [&](const CopiaPendiente& c, const Trato& t) {
        // Told again whenever what it is told changes: once its number has gone to another remittance, what the
        // clerk was told to do with it before would send that number twice; once a block of it is sent again, the
        // clerk is told which.
        QString llave = c.temporal + QLatin1Char('\t') + base;
        switch (t.dicho) {
        case Trato::Dicho::OtraRemesa:
            llave += t.registrados.isEmpty() ? QStringLiteral("\tno enviar") : QStringLiteral("\tno enviar ni borrar");
            break;
        case Trato::Dicho::PorEnviar:
            llave += QStringLiteral("\tenviar\t") + t.reenviados.join(QLatin1Char('\t')) + QLatin1Char('\t') +
                     t.deNuevo.join(QLatin1Char(','));
            break;
        case Trato::Dicho::Reenviada:
            llave += QStringLiteral("\treenviada\t") + t.reenviados.join(QLatin1Char('\t'));
            break;
        case Trato::Dicho::NoRegistrada: llave += QStringLiteral("\tno registrada"); break;
        case Trato::Dicho::Ajena: break;
        }
        if (avisadas.contains(llave) || nuevas.contains(llave)) return;
        nuevas << llave;
        switch (t.dicho) {
        case Trato::Dicho::OtraRemesa:
            if (t.registrados.isEmpty()) {
                noEnviar << linea(c.temporal, MotivoNoEnviar(c.numero, t.emision.value_or(QString())));
                otraRemesa = true;
            } else {
                noEnviar << linea(c.temporal, MotivoNoEnviar(c.numero, t.emision.value_or(QString())) +
                                                  QStringLiteral("; ") + MotivoNoBorrar(t.registrados));
                noBorrar = true;
            }
            break;
        case Trato::Dicho::PorEnviar:
            porEnviar << linea(c.temporal,
                               MotivoPorEnviar(c.numero, t.emision.value_or(QString()), t.reenviados) +
                                   (t.deNuevo.isEmpty()
                                        ? QString()
                                        : QStringLiteral("; ") + MotivoRemesarDeNuevo(*c.numeracion, t.deNuevo)));
            break;
        case Trato::Dicho::Reenviada:
            noEnviar << linea(c.temporal, MotivoReenviada(c.numero, t.reenviados));
            reenviadas = true;
            break;
        case Trato::Dicho::NoRegistrada:
            noEnviar << linea(c.temporal, MotivoNoRegistrada(c.numero));
            noRegistradas = true;
            break;
        case Trato::Dicho::Ajena: ajenas << linea(c.temporal, t.de); break;
        }
    };
    QList<CopiaPendiente> pendientes;
    for (const CopiaPendiente& c : halladas) {
        const Trato t = decide(c);
        if (t.que == Trato::Deja)
            cuenta(c, t);
        else if (t.que == Trato::Renombra && c.finalTomado)
            // Left alone while the name is taken; it never reaches the sending so, which the office must know.
            noRenombrada(c, EEXIST);
        else
            pendientes << c;
    }
    const auto avisa = [&] {
        const auto dice = [&](const QString& cabecera, const QStringList& lineas, const QStringList& despues) {
            if (lineas.isEmpty()) return;
            QString texto = cabecera + QLatin1Char('\n') + lineas.join(QLatin1Char('\n'));
            for (const QString& d : despues)
                if (!d.isEmpty()) texto += QStringLiteral("\n\n") + d;
            prompter.message(texto, Icon::Warning);
        };
        dice(kCopiasRenombradas, renombradas, {});
        dice(kCopiasPorEnviar, porEnviar, {});
        dice(kCopiasNoEnviar, noEnviar,
             {reenviadas ? kQueHacerCopiasReenviadas : QString(), otraRemesa ? kQueHacerCopiasNoEnviar : QString(),
              noBorrar ? kQueHacerCopiasNoBorrar : QString(), noRegistradas ? kQueHacerCopiasNoRegistradas : QString(),
              kCadaUnaUnaVez});
        dice(kCopiasAjenas, ajenas, {kQueHacerCopiasAjenas});
        dice(kCopiasSinArreglar, sinArreglar.values(), {kQueHaraSinArreglar});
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
    // that it recorded and whose remittance is not recorded is one that a stopped run left. What went out is read
    // again under it.
    HeldFile marca;
    if (!sesion.rsMarcaExclusiva.isHeld()) {
        if (!datos.directorio().isEmpty()) marca = Presence::takeExclusiveMark(datos.directorio(), nullptr);
        if (!marca.isHeld()) {
            avisa();
            return {};
        }
    }
    if (Error e = lee()) return e;
    for (const CopiaPendiente& c : pendientes) {
        // Its run may have ended meanwhile.
        if (!QFileInfo::exists(c.temporal)) continue;
        const Trato t = decide(c);
        int r = 0;
        if (t.que == Trato::Renombra) {
            // A file may have taken the final name meanwhile.
            if ((r = QFileInfo::exists(c.final) ? EEXIST : copias.renombra(c.temporal, c.final)))
                noRenombrada(c, r);
            else if (!t.deNuevo.isEmpty())
                renombradas << linea(c.final, MotivoRemesarDeNuevo(*c.numeracion, t.deNuevo));
        } else if (t.que == Trato::Borra) {
            if ((r = copias.borra(c.temporal)) == ENOENT) r = 0;
            if (r)
                sinArreglar.insert(c.temporal, linea(c.temporal, kCopiaNoBorrada + QStringLiteral(" (") +
                                                                     MotivoCopia(r, c.temporal) + QLatin1Char(')')));
        } else {
            cuenta(c, t);
            continue;
        }
        if (Error e; !r && (e = QuitaCopia(datos, *c.numeracion, c.numero, c.emision))) return e;
    }
    avisa();
    return {};
}

}  // namespace Remesar
