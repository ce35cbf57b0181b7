#include "remittance/marco_remesa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "shell/db/cclasedatosado.h"
#include "shell/report/printer_choice.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/paths.h"
#include "shell/session/sesion.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/nombres_fichero.h"
#include "shell/text/system_errors.h"

namespace Remesar {

namespace {

const QString kEntidad = QStringLiteral("M00ENT");
// The extension of a copy not recorded yet: the sending picks up only the final name.
const QString kTemporal = QStringLiteral(".tmp");

// A copy that leaves nothing behind when it fails.
Error copia(const QString& origen, const QString& destino)
{
    if (QFileInfo::exists(destino) && !QFile::remove(destino))
        return SystemError::make(ErrorNumber::PermissionDenied, QDir::toNativeSeparators(destino));
    if (!QFile::copy(origen, destino)) {
        QFile::remove(destino);
        return SystemError::make(ErrorNumber::DeviceIo, QDir::toNativeSeparators(destino));
    }
    return {};
}

bool esCifra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Gives a file its name, replacing a file of that name.
Error renombra(const QString& origen, const QString& destino)
{
    if (QFileInfo::exists(destino) && !QFile::remove(destino))
        return SystemError::make(ErrorNumber::PermissionDenied, QDir::toNativeSeparators(destino));
    if (!QFile::rename(origen, destino))
        return SystemError::make(ErrorNumber::DeviceIo, QDir::toNativeSeparators(destino));
    return {};
}

}  // namespace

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

bool MarcoRemesa::Empieza(const QString& confirmacion)
{
    if (!Funciones::InicioProcesoExclusivo(s_.datos, s_.sesion, s_.prompter)) return false;
    marca_ = true;
    if (s_.prompter.ask(confirmacion, Buttons::OkCancel, Answer::Ok, Icon::Question) != Answer::Ok) return false;
    if (!s_.impresora.choose(1, QStringLiteral("Remesa"))) return false;
    impresora_ = true;
    return true;
}

bool MarcoRemesa::PreparaDestino(const OpcionesDestino& opciones, Error& error)
{
    Error e;
    const RowList ent = s_.datos.LeerLista(
        QStringLiteral("SELECT %1, FENTCODIGO FROM M00ENT WHERE %1 >= 0 ORDER BY Id LIMIT 1").arg(clase_.contador), e);
    if (e) {
        error = e;
        return false;
    }
    numero_ = int(Funciones::NuloACeroDoble(ent.value(0, 0))) + 1;
    entidad_ = Funciones::NuloACadena(ent.value(0, 1));
    if ((error = recupera(carpetasCopias(opciones), numero_ - 1))) return false;
    telematica_ = opciones.telematica;
    if (telematica_) {
        if ((error = FuncionesDisco::CreaCarpetaEnvio(s_.sesion.sDirEnvio))) return false;
        destino_ = {QDir::fromNativeSeparators(s_.sesion.sDirEnvio), false};
        return true;
    }
    return FuncionesDisco::DetectaUnidad(opciones.destino, opciones.formatear, numero_, s_.sonda, s_.prompter,
                                         s_.progreso, destino_);
}

Error MarcoRemesa::PreparaFicheros(const QString& nombreFichero)
{
    const QString datos = s_.carpetaDatos.isEmpty() ? Paths::userDataDir() : s_.carpetaDatos;
    // Built from the province and the entity's code; copied under it to the destination too.
    if (Error e = Funciones::CompruebaNombreFichero(datos, nombreFichero)) return e;
    nombreFichero_ = nombreFichero;
    carpetaTrabajo_ =
        QDir(datos).filePath(QStringLiteral("RemesasPac/") + clase_.carpetaTrabajo + QString::number(numero_));
    if (!QDir().mkpath(carpetaTrabajo_))
        return SystemError::make(ErrorNumber::PathNotFoundText, QDir::toNativeSeparators(carpetaTrabajo_));
    if (Error e = TextFile::writeLines(rutaTrabajo(), {})) return e;
    return orden_.open(rutaOrden(), TextFile::Writer::Mode::Replace);
}

QString MarcoRemesa::rutaTrabajo() const { return QDir(carpetaTrabajo_).filePath(nombreFichero_); }

QString MarcoRemesa::rutaOrden() const
{
    const QString datos = s_.carpetaDatos.isEmpty() ? Paths::userDataDir() : s_.carpetaDatos;
    return QDir(datos).filePath(QStringLiteral("Orden") + s_.sesion.sCodigoUsuario + QStringLiteral(".txt"));
}

bool MarcoRemesa::Procesa(const ElementoRemesa& elemento, const std::function<bool(qint64)>& escribe, Error& error)
{
    BloqueoSolicitante bloqueo(s_.datos, s_.prompter, elemento.cifNif,
                               {QStringLiteral("Solicitante ") + elemento.cifNif +
                                    QStringLiteral(" actualmente bloqueado.\n¿Desea intentarlo de nuevo?"),
                                Buttons::YesNo, Answer::No, Icon::Critical, Answer::Yes});
    if (!bloqueo.tomado()) {
        incidencias.append({elemento.cifNif, clase_.incidenciaBloqueado(elemento), elemento.numero});
        return true;
    }
    const QString ruta = rutaTrabajo();
    const qint64 inicio = QFileInfo(ruta).size();
    if (escribe(inicio)) {
        // Locked until the outcome is recorded: no other workstation may change what was just written.
        bloqueados_.push_back(std::move(bloqueo));
        pasados_ << elemento;
        if ((error = orden_.writeLine(ruta.right(clase_.caracteresOrden)))) return false;
        return true;
    }
    // The file keeps exactly the blocks that passed.
    if (!QFile::resize(ruta, inicio)) {
        error = SystemError::make(ErrorNumber::DeviceIo, QDir::toNativeSeparators(ruta));
        return false;
    }
    bloqueo.suelta();  // not kept waiting on the user's answer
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
    if ((error = copia(rutaTrabajo(), rutaCopia(true)))) {
        limpia(false);
        bloqueados_.clear();
        return false;
    }
    error = s_.datos.EnTransaccion([&]() -> Error {
        if (!clase_.textoRegistro.isEmpty()) barra_.texto(clase_.textoRegistro);
        if (Error e = registra()) return e;
        Error e;
        if (!s_.datos.LeerFila(kEntidad, clase_.contador + QStringLiteral(" >= 0"), {}, e))
            return e ? e : Error::make(ErrorNumber::RowGone, QStringLiteral("M00ENT"));
        s_.datos.Campo(kEntidad, clase_.contador, numero_);
        return s_.datos.Actualizar(kEntidad, false);
    });
    // The caption lasts as long as the recording.
    if (!clase_.textoRegistro.isEmpty()) barra_.texto({});
    if (error) limpia(true);
    bloqueados_.clear();
    if (error) return false;
    // Recorded: the copy takes the name that the sending picks up.
    error = renombra(rutaCopia(true), rutaCopia(false));
    return true;
}

QString MarcoRemesa::rutaCopia(bool temporal) const
{
    return QDir(destino_.carpeta).filePath(nombreFichero_ + (temporal ? kTemporal : QString()));
}

QStringList MarcoRemesa::carpetasCopias(const OpcionesDestino& opciones) const
{
    QStringList carpetas;
    if (!s_.sesion.sDirEnvio.trimmed().isEmpty()) carpetas << QDir::fromNativeSeparators(s_.sesion.sDirEnvio);
    if (opciones.telematica || opciones.destino.trimmed().isEmpty()) return carpetas;
    const QDir destino(QDir::fromNativeSeparators(opciones.destino));
    carpetas << destino.absolutePath();
    // The numbered folders that a fixed or network disk receives.
    for (const QString& c : destino.entryList({QStringLiteral("Remesa.*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        carpetas << destino.filePath(c);
    return carpetas;
}

Error MarcoRemesa::recupera(const QStringList& carpetas, int contador) const
{
    const QString inicio = clase_.prefijoFichero + entidad_;
    for (const QString& carpeta : carpetas) {
        const QDir dir(carpeta);
        for (const QString& nombre : dir.entryList({inicio + QStringLiteral("*") + kTemporal}, QDir::Files)) {
            // The number follows the office's code in four digits.
            const QString cifras = nombre.mid(inicio.size(), 4);
            if (cifras.size() < 4 || !std::all_of(cifras.begin(), cifras.end(), esCifra)) continue;
            const QString temporal = dir.filePath(nombre);
            if (cifras.toInt() > contador) {
                if (!QFile::remove(temporal))
                    return SystemError::make(ErrorNumber::PermissionDenied, QDir::toNativeSeparators(temporal));
                continue;
            }
            const QString final = temporal.chopped(kTemporal.size());
            if (QFileInfo::exists(final)) continue;
            if (!QFile::rename(temporal, final))
                return SystemError::make(ErrorNumber::DeviceIo, QDir::toNativeSeparators(final));
        }
    }
    return {};
}

void MarcoRemesa::limpia(bool copiado)
{
    QFile::remove(rutaOrden());
    if (destino_.carpeta.isEmpty()) return;
    if (copiado) {
        // Only what the run put there: a numbered folder that held something before stays with it.
        QFile::remove(rutaCopia(true));
        if (!telematica_ && !destino_.extraible) QDir().rmdir(destino_.carpeta);
    } else if (!telematica_ && !destino_.extraible) {
        QDir(destino_.carpeta).removeRecursively();
    }
}

bool MarcoRemesa::Corre(const OpcionesDestino& destino, const PasosRemesa& pasos)
{
    if (pasos.elementos.isEmpty()) return false;
    if (!Empieza(pasos.confirmacion)) return false;
    s_.progreso.setValue(0);
    s_.progreso.setText({});

    Error error;
    bool registrada = false, alFinal = false;
    if (PreparaDestino(destino, error)) {
        barra_.maximo = pasos.maximo(int(pasos.elementos.size()));
        s_.progreso.setRange(0, barra_.maximo);
        s_.progreso.setValue(0);
        const QString nombre = pasos.nombreFichero(error);
        QList<int> orden;
        for (int i = 0; i < pasos.elementos.size(); ++i) orden << i;
        std::stable_sort(orden.begin(), orden.end(),
                         [&](int a, int b) { return pasos.elementos[a].nombre < pasos.elementos[b].nombre; });
        if (!error) error = PreparaFicheros(nombre);
        for (const int i : orden) {
            if (error) break;
            const bool sigue = Procesa(
                pasos.elementos[i], [&](qint64 inicio) { return pasos.escribe(i, inicio); }, error);
            barra_.avanza(pasos.pasosPorElemento);
            if (!sigue) break;
        }
        registrada = Registra(pasos.registra, error);
        if (!registrada) barra_.avanza(pasos.pasosSinRemesa);
        alFinal = !error;
    }
    if (error) s_.prompter.reportError(error.at(pasos.ventana, kProcesoRemesar));
    if (registrada) pasos.imprime();
    Termina();
    if (registrada || (alFinal && pasos.finalizadaSiempre))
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
