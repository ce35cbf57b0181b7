#include "incidences/trocear.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "incidences/diagnostico.h"
#include "incidences/tabla_dbf.h"
#include "shell/session/paths.h"
#include "shell/text/interaction.h"
#include "shell/text/system_errors.h"

namespace Incidencias {

namespace {

const QString kModuloTrocear = QStringLiteral("frmPrincipal");
// Output tables held open at once; past that they are closed and opened again to append.
constexpr int kAbiertasMaximo = 200;

// One row to copy: its record and the table it goes to.
struct Destino {
    int registro;
    QString nombre;
};

// The output tables of a run, made in a folder of their own.
class Salidas {
public:
    explicit Salidas(const QString& carpeta) : carpeta_(carpeta) {}

    Error escribe(const DbfTable& origen, const QString& nombre)
    {
        auto it = abiertas_.find(nombre);
        if (it == abiertas_.end()) {
            if (abiertas_.size() >= kAbiertasMaximo) {
                if (Error e = cierra()) return e;
            }
            DbfTable t;
            const QString ruta = carpeta_.filePath(nombre);
            if (hechas_.contains(nombre)) {
                if (Error e = t.open(ruta, true)) return e;
            } else {
                if (Error e = origen.cloneEmpty(ruta, t)) return e;
                hechas_ << nombre;
            }
            it = abiertas_.insert(nombre, std::make_shared<DbfTable>(std::move(t)));
        }
        return (*it)->append(origen);
    }

    Error cierra()
    {
        Error primero;
        for (auto& t : abiertas_)
            if (Error e = t->close(); e && !primero) primero = e;
        abiertas_.clear();
        return primero;
    }

    // Every table into the target folder, over one of the same name in any letter case.
    Error publica(const QString& destino)
    {
        for (const QString& nombre : hechas_) {
            const QString final = QDir(destino).filePath(nombre);
            for (QString existente = Paths::findIgnoringCase(final); QFileInfo::exists(existente);
                 existente = Paths::findIgnoringCase(final))
                if (!QFile::remove(existente)) return SystemError::make(ErrorNumber::PermissionDenied, existente);
            if (!QFile::rename(carpeta_.filePath(nombre), final))
                return SystemError::make(ErrorNumber::PathFileAccess, final);
        }
        return {};
    }

private:
    QDir carpeta_;
    QHash<QString, std::shared_ptr<DbfTable>> abiertas_;
    QStringList hechas_;
};

}  // namespace

std::optional<FalloPeticion> CompruebaPeticion(const PeticionTroceado& p)
{
    if (p.fichero.trimmed().isEmpty())
        return FalloPeticion{QStringLiteral("txtFichero"),
                             QStringLiteral("Debe introducir el nombre del fichero de diagnóstico")};
    if (p.tipo < 0) return FalloPeticion{QStringLiteral("optTipo"), QStringLiteral("Debe indicar el tipo de troceado")};
    if (p.tipo == int(ModoTroceado::RangoPuestos) && (p.desde.isEmpty() || p.hasta.isEmpty()))
        return FalloPeticion{QStringLiteral("txtDesde"), QStringLiteral("Debe indicar el rango de puestos")};
    if (p.directorio.trimmed().isEmpty())
        return FalloPeticion{QStringLiteral("txtDirectorio"), QStringLiteral("Debe introducir el nombre del directorio")};
    return std::nullopt;
}

QString ClaveTroceado(const QString& cdCer, ModoTroceado modo)
{
    switch (modo) {
    case ModoTroceado::Provincias:
        return cdCer.mid(1, 2);
    case ModoTroceado::ProvinciasPuestos:
        return cdCer.mid(1, 2) + cdCer.mid(5, 4);
    case ModoTroceado::Puestos:
    case ModoTroceado::RangoPuestos:
        break;
    }
    return cdCer.mid(5, 4);
}

QString NombreTroceado(const QString& cdCer, const QString& clave)
{
    return cdCer.mid(3, 2) + clave + QStringLiteral(".dbf");
}

bool PuestoEnRango(const QString& cdCer, const QString& desde, const QString& hasta)
{
    const QString puesto = cdCer.mid(5, 4);
    return QString::compare(puesto, desde) >= 0 && QString::compare(puesto, hasta) <= 0;
}

QString TextoFinTroceado(int filas)
{
    return QStringLiteral("El proceso de troceado del fichero de diagnóstico ha terminado correctamente.\r\n"
                          "Se ha troceado un fichero con ") +
           QString::number(filas) + QStringLiteral(" incidencias");
}

ResultadoTroceado Trocear(Prompter& prompter, ProgressWindow& ventana, const PeticionTroceado& p)
{
    const auto falla = [&](Error e) {
        ventana.Oculta();
        prompter.reportError(e.at(kModuloTrocear, QStringLiteral("Trocear")));
        return ResultadoTroceado::Fallido;
    };
    const ModoTroceado modo = static_cast<ModoTroceado>(p.tipo);
    DbfTable origen;
    if (Error e = origen.open(p.fichero)) return falla(e);
    const int cer = origen.fieldIndex(QStringLiteral("CD_CER"));
    if (cer < 0) return falla(Error::make(ErrorNumber::ItemNotFound, QStringLiteral("No se encuentra el campo CD_CER")));
    QList<int> identidad;
    for (const char* c : {"CD_CIF", "CD_DNI", "CD_NIF", "CD_CRITERI"}) identidad << origen.fieldIndex(QLatin1String(c));
    const auto texto = [&](int campo) { return campo < 0 ? QString() : origen.text(campo); };

    // The rows and their tables first: an empty range writes nothing.
    ProgressSink& progreso = ventana.Muestra(kTituloTrocear, QStringLiteral("Contando número de líneas"), true);
    const int total = origen.recordCount();
    QList<Destino> destinos;
    for (int r = 0; r < total; ++r) {
        if (!origen.read(r)) continue;
        const QString cdCer = origen.text(cer);
        if (modo == ModoTroceado::RangoPuestos && !PuestoEnRango(cdCer, p.desde, p.hasta)) continue;
        destinos.append({r, NombreTroceado(cdCer, ClaveTroceado(cdCer, modo))});
    }
    if (destinos.isEmpty() && modo == ModoTroceado::RangoPuestos) {
        ventana.Oculta();
        prompter.message(kSinPuestos, Icon::None);
        return ResultadoTroceado::SinFilas;
    }
    progreso.setRange(0, int(destinos.size()));

    if (!QFileInfo(p.directorio).isDir()) return falla(SystemError::make(ErrorNumber::PathNotFoundText, p.directorio));
    QTemporaryDir aparte(QDir(p.directorio).filePath(QStringLiteral(".troceado-XXXXXX")));
    if (!aparte.isValid()) return falla(SystemError::make(ErrorNumber::PathFileAccess, p.directorio));
    Salidas salidas(aparte.path());
    for (int i = 0; i < destinos.size(); ++i) {
        const Destino& d = destinos.at(i);
        if (!origen.read(d.registro)) continue;
        progreso.setText(texto(cer) + QLatin1Char(',') + texto(identidad[0]) + texto(identidad[1]) +
                         texto(identidad[2]) + QLatin1Char(',') + texto(identidad[3]));
        if (Error e = salidas.escribe(origen, d.nombre)) return falla(e);
        progreso.setValue(i + 1);
        if (progreso.cancelled()) {
            (void)salidas.cierra();
            ventana.Oculta();
            prompter.message(kProcesoCancelado, Icon::Warning);
            return ResultadoTroceado::Cancelado;
        }
    }
    if (Error e = salidas.cierra()) return falla(e);
    if (Error e = salidas.publica(p.directorio)) return falla(e);
    ventana.Oculta();
    prompter.message(TextoFinTroceado(int(destinos.size())), Icon::Information);
    return ResultadoTroceado::Troceado;
}

}  // namespace Incidencias
