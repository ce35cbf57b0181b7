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

// The destination of a file target, where a run may have left its copy besides the send folder.
QStringList destinosDe(const OpcionesDestino& opciones)
{
    return opciones.telematica ? QStringList() : QStringList{opciones.destino};
}

}  // namespace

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
    if (Error e = LeeContador(datos, kNumeracionSolicitudes, ultimo, entidad)) return e;
    if (entidad.isEmpty()) return {};
    for (const QString& carpeta : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(raiz.filePath(carpeta));
        for (const QString& marca : dir.entryList({QLatin1Char('*') + kPendiente}, QDir::Files)) {
            for (const NumeracionRemesa* n : kClasesRemesa) {
                const int numero = NumeroFinal(marca.chopped(kPendiente.size()), *n, entidad);
                if (numero < 0) continue;
                Error e;
                // Its remittance is recorded: the working file is that of a remittance that may have gone out.
                if (numeroRegistrado(datos, *n, numero, entidad, e)) QFile::remove(dir.filePath(marca));
                if (e) return e;
            }
        }
    }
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
    if (Error e = LeeContador(s_.datos, clase_.numeracion, numero_, entidad_)) return e;
    ++numero_;
    saltados_.clear();
    if (Error e = pasaLaNumeracionPerdida(opciones)) return e;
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

Error MarcoRemesa::pasaLaNumeracionPerdida(const OpcionesDestino& opciones)
{
    Error e;
    if (!NumeracionPerdida(s_.datos, clase_.numeracion, e)) return e;
    // The number of each of the office's files and copies of the kind, from the first after the counter on.
    QMap<int, QString> hallados;
    for (const QString& carpeta : CarpetasRemesas(s_.datos, s_.sesion, destinosDe(opciones))) {
        const QDir dir(carpeta);
        for (const QString& nombre :
             dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            int n = NumeroFinal(nombre, clase_.numeracion, entidad_);
            if (const std::optional<CopiaPendiente> c = CopiaDeOficina(dir, nombre, entidad_);
                n < 0 && c && qstrcmp(c->numeracion->prefijo, clase_.numeracion.prefijo) == 0)
                n = c->numero;
            if (n >= numero_ && !hallados.contains(n)) hallados.insert(n, dir.filePath(nombre));
        }
    }
    if (hallados.isEmpty()) return {};
    for (auto h = hallados.constBegin(); h != hallados.constEnd(); ++h) pasaPor({h.value()}, h.key());
    numero_ = hallados.lastKey() + 1;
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
    const auto guarda = [&](const QString& nombre) { return NombreDeOficina(nombre, entidad_); };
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
        if (const QString copia = CopiaDelNumero(c, clase_.numeracion, entidad_, n); !copia.isEmpty()) return {copia};
    }
    // The working file stays after its run, sent or not: one whose run got as far as its recording (or that an
    // earlier version, which kept no marker, left) may have gone out; one whose run stopped before, or that holds no
    // block, went nowhere. Every province's of the number.
    const QDir trabajo(carpetaTrabajoDe(n));
    for (const QString& nombre : trabajo.entryList(QDir::Files))
        if (const QFileInfo f(trabajo.filePath(nombre)); NumeroFinal(nombre, clase_.numeracion, entidad_) == n &&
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
        if (Error e = RecuperaNumeracion(s_.datos, clase_.numeracion)) return e;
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
        // Only a file under its final name went out as it stands; a copy under a temporary name may go yet, or not.
        const QFileInfo f(p.fichero);
        std::optional<QStringList> llevo;
        if (f.isFile() && !CopiaDeOficina(f.dir(), f.fileName(), entidad_)) llevo = SolicitantesDe(p.fichero);
        if (Error e = AnotaNumeroPasado(s_.datos, clase_.numeracion, p.numero, entidad_, llevo)) return e;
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
