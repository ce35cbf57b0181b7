/*
 * Splits a dBASE table of diagnostic rows into smaller tables, one for each name cut out of a
 * row's CD_CER. Trocear reads the source record by record, NombreTroceado turns the CD_CER into a
 * file name, and Salidas appends the record to the table of that name. The tables grow in a
 * temporary folder inside the target one, so a run that stops during the reading has put nothing
 * in place. At the end cierra has to come before publica, which moves the finished tables into the
 * target.
 */
#include "incidences/trocear.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sys/resource.h>

#include "incidences/diagnostico.h"
#include "incidences/tabla_dbf.h"
#include "shell/text/interaction.h"
#include "shell/text/system_errors.h"

namespace Incidencias {

namespace {

const QString kModuloTrocear = QStringLiteral("frmPrincipal");
// Output tables held open at once, within the process's limit of open files; past that they are closed and
// opened again to append.
int abiertasMaximo()
{
    // Takes the soft limit and leaves 64 files for the rest of the process: 1024 gives 960, while
    // 70 would give 6 and is raised to 16. The cut at 100000 comes before the conversion to int,
    // which a larger limit could overflow.
    rlimit limite{};
    if (getrlimit(RLIMIT_NOFILE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY) return 512;
    return std::max(16, int(std::min<rlim_t>(limite.rlim_cur, 100000)) - 64);
}

// A table whose name would lead out of its folder: told by its name, no path.
Error nombreNoValido(const QString& nombre)
{
    return Error::make(ErrorNumber::PathFileAccess, SystemError::sentence(SystemError::Kind::Name, nombre));
}

// The output tables of a run, made in a folder of their own.
class Salidas {
public:
    explicit Salidas(const QString& carpeta) : carpeta_(carpeta) {}

    // Appends the record that origen has just read. A name is in one of three states: open (in
    // abiertas_), written earlier but closed since (only in hechas_), or new. hechas_ never
    // shrinks, as it is also the list of what publica moves.
    Error escribe(const DbfTable& origen, const QString& nombre)
    {
        auto it = abiertas_.find(nombre);
        if (it == abiertas_.end()) {
            // At the limit all the tables are closed together, not just one: with room for 960,
            // the 961st name empties the hash and starts filling it again.
            if (abiertas_.size() >= maximo_) {
                if (Error e = cierra()) return e;
            }
            DbfTable t;
            const QString ruta = RutaTroceado(carpeta_.path(), nombre);
            if (ruta.isEmpty()) return nombreNoValido(nombre);
            // The table already holds rows from earlier in this run, so it is opened to go on
            // after them; only a new name gets a table cloned from the source's structure.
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

    // Goes on closing after a failure and returns the first error met. The hash ends empty either
    // way, and with no table open there is no error.
    Error cierra()
    {
        Error primero;
        for (auto& t : abiertas_)
            if (Error e = t->close(); e && !primero) primero = e;
        abiertas_.clear();
        return primero;
    }

    // Every table into the target folder, over those of the same name in any letter case.
    Error publica(const QString& destino)
    {
        const QDir carpeta(destino);
        QHash<QString, QStringList> existentes;
        // Groups the files present by lower-case name: on a case-sensitive disk "0328.dbf" and
        // "0328.DBF" both fall under "0328.dbf" and both give way to the new table.
        for (const QString& f : carpeta.entryList(QDir::Files | QDir::Hidden)) existentes[f.toLower()] << f;
        for (const QString& nombre : hechas_) {
            const QString ruta = RutaTroceado(destino, nombre);
            if (ruta.isEmpty()) return nombreNoValido(nombre);
            std::error_code ec;
            // remove also returns false when the file is no longer there, which does no harm; only
            // a false with an error code stops the run.
            for (const QString& viejo : existentes.value(nombre.toLower()))
                if (!std::filesystem::remove(carpeta.filePath(viejo).toStdU16String(), ec) && ec)
                    return SystemError::ofFile(ErrorNumber::PermissionDenied, carpeta.filePath(viejo), ec.value());
            // A rename needs both paths on one file system, which is why the temporary folder is
            // made inside the target.
            std::filesystem::rename(carpeta_.filePath(nombre).toStdU16String(), ruta.toStdU16String(), ec);
            if (ec) return SystemError::ofFile(ErrorNumber::PathFileAccess, ruta, ec.value());
        }
        return {};
    }

private:
    QDir carpeta_;
    const int maximo_ = abiertasMaximo();
    QHash<QString, std::shared_ptr<DbfTable>> abiertas_;
    QStringList hechas_;
};

}  // namespace

std::optional<FalloPeticion> CompruebaPeticion(const PeticionTroceado& p)
{
    // The first failing check wins, so the order decides which control gets the focus. Either
    // bound missing points to txtDesde, and the bounds matter only in the range mode.
    if (p.fichero.trimmed().isEmpty())
        return FalloPeticion{QStringLiteral("txtFichero"),
                             QStringLiteral("Debe introducir el nombre del fichero de diagnóstico")};
    if (p.tipo < 0) return FalloPeticion{QStringLiteral("optTipo"), QStringLiteral("Debe indicar el tipo de troceado")};
    if (p.tipo == int(ModoTroceado::RangoPuestos) && (p.desde.isEmpty() || p.hasta.isEmpty()))
        return FalloPeticion{QStringLiteral("txtDesde"), QStringLiteral("Debe indicar el rango de puestos")};
    if (p.directorio.trimmed().isEmpty())
        return FalloPeticion{QStringLiteral("txtDirectorio"),
                             QStringLiteral("Debe introducir el nombre del directorio")};
    return std::nullopt;
}

QString ClaveTroceado(const QString& cdCer, ModoTroceado modo)
{
    // Offsets count from 0: "X28031234" gives "28" for provinces, "1234" for posts or a range, and
    // "281234" for both. A short CD_CER gives a shorter key without any error; NombreTroceado
    // catches it by length.
    switch (modo) {
    case ModoTroceado::Provincias: return cdCer.mid(1, 2);
    case ModoTroceado::ProvinciasPuestos: return cdCer.mid(1, 2) + cdCer.mid(5, 4);
    case ModoTroceado::Puestos:
    case ModoTroceado::RangoPuestos: break;
    }
    return cdCer.mid(5, 4);
}

QString NombreTroceado(const QString& cdCer, ModoTroceado modo)
{
    // Entity and province two characters each, the post four.
    const QString nombre = cdCer.mid(3, 2) + ClaveTroceado(cdCer, modo);
    // The length exposes missing positions, since mid just returns less: "X28031234" by posts
    // gives "031234", six characters, but "X2803123" gives five and is refused.
    const int largo = modo == ModoTroceado::Provincias ? 4 : modo == ModoTroceado::ProvinciasPuestos ? 8 : 6;
    if (nombre.size() != largo) return {};
    // isLetterOrNumber accepts letters of any alphabet, so the limit at 127 keeps names to plain
    // ASCII. Blanks, dots and separators are refused too.
    for (const QChar c : nombre)
        if (c.unicode() > 127 || !c.isLetterOrNumber()) return {};
    return nombre + QStringLiteral(".dbf");
}

QString RutaTroceado(const QString& carpeta, const QString& nombre)
{
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..") ||
        nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')))
        return {};
    const QDir dir(carpeta);
    const QString ruta = dir.filePath(nombre);
    // Compares the folder where the joined path would land with the folder asked for, both made
    // absolute so that a relative carpeta compares equally.
    if (QFileInfo(ruta).absoluteDir() != QDir(dir.absolutePath())) return {};
    return ruta;
}

bool PuestoEnRango(const QString& cdCer, const QString& desde, const QString& hasta)
{
    // Both bounds are included. Being text, they need the width of the post: "0100" lies between
    // "0050" and "0200", but falls before a lower bound of "50".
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
    // falla is for errors and rechaza for a file whose content is not accepted; both hide the
    // progress window before telling the user.
    const auto falla = [&](Error e) {
        ventana.Oculta();
        prompter.reportError(e.at(kModuloTrocear, QStringLiteral("Trocear")));
        return ResultadoTroceado::Fallido;
    };
    const auto rechaza = [&](const QString& texto) {
        ventana.Oculta();
        prompter.message(texto, Icon::Critical);
        return ResultadoTroceado::Rechazado;
    };
    // tipo has to be one of the enum's values by now; CompruebaPeticion turns down the -1 of no
    // option chosen.
    const ModoTroceado modo = static_cast<ModoTroceado>(p.tipo);
    DbfTable origen;
    // An error numbered 0 means that the file itself is not valid and becomes a refusal; any other
    // number is reported as an error.
    if (Error e = origen.open(p.fichero))
        return e.number == 0 ? rechaza(TextoFicheroNoValido(e.description)) : falla(e);
    const int cer = origen.fieldIndex(QStringLiteral("CD_CER"));
    if (cer < 0)
        return falla(Error::make(ErrorNumber::ItemNotFound, QStringLiteral("No se encuentra el campo CD_CER")));
    // These fields only feed the progress caption, so a missing one counts as empty text, while a
    // missing CD_CER ends the run. The caption uses them by position in this list.
    QList<int> identidad;
    for (const char* c : {"CD_CIF", "CD_DNI", "CD_NIF", "CD_CRITERI"}) identidad << origen.fieldIndex(QLatin1String(c));
    const auto texto = [&](int campo) { return campo < 0 ? QString() : origen.text(campo); };

    ProgressSink& progreso = ventana.Muestra(kTituloTrocear, QStringLiteral("Contando número de líneas"), true);
    const int total = origen.recordCount();
    progreso.setRange(0, total);
    if (!QFileInfo(p.directorio).isDir()) return falla(SystemError::make(ErrorNumber::PathNotFoundText, p.directorio));
    // The tables are made in a folder of their own beside the target and moved into it at the end.
    QTemporaryDir aparte(QDir(p.directorio).filePath(QStringLiteral(".troceado-XXXXXX")));
    if (!aparte.isValid()) return falla(SystemError::make(ErrorNumber::PathFileAccess, p.directorio));
    Salidas salidas(aparte.path());
    int filas = 0;
    LeyendaFila leyenda(progreso);
    for (int r = 0; r < total; ++r) {
        const DbfTable::Lectura lectura = origen.read(r);
        if (lectura == DbfTable::Lectura::Ilegible) {
            (void)salidas.cierra();
            ventana.Oculta();
            prompter.reportError(Error(origen.lastError()).at(kModuloTrocear, QStringLiteral("Trocear")));
            return rechaza(TextoRegistroNoValido(r + 1, QString()));
        }
        if (lectura == DbfTable::Lectura::Leido) {
            const QString cdCer = origen.text(cer);
            // The range is tested before the name is built, so a malformed CD_CER outside the
            // range does not stop the split.
            if (modo != ModoTroceado::RangoPuestos || PuestoEnRango(cdCer, p.desde, p.hasta)) {
                leyenda.muestra([&] {
                    return cdCer + QLatin1Char(',') + texto(identidad[0]) + texto(identidad[1]) + texto(identidad[2]) +
                           QLatin1Char(',') + texto(identidad[3]);
                });
                const QString nombre = NombreTroceado(cdCer, modo);
                if (nombre.isEmpty()) {
                    (void)salidas.cierra();
                    return rechaza(TextoRegistroNoValido(r + 1, QStringLiteral("CD_CER")));
                }
                if (Error e = salidas.escribe(origen, nombre)) return falla(e);
                // Counts rows written, not read: 1000 records with 10 outside the range end as 990
                // in the closing message.
                ++filas;
            }
        }
        progreso.setValue(r + 1);
        // Looked at after each record, the last included: a cancel seen there still discards
        // everything, as nothing is published until the loop ends.
        if (progreso.cancelled()) {
            (void)salidas.cierra();
            ventana.Oculta();
            prompter.message(kProcesoCancelado, Icon::Warning);
            return ResultadoTroceado::Cancelado;
        }
    }
    // An empty range writes nothing.
    if (filas == 0 && modo == ModoTroceado::RangoPuestos) {
        ventana.Oculta();
        prompter.message(kSinPuestos, Icon::None);
        return ResultadoTroceado::SinFilas;
    }
    // Closing can fail too, and doing it first means such a failure is known before any file of
    // the target is replaced.
    if (Error e = salidas.cierra()) return falla(e);
    if (Error e = salidas.publica(p.directorio)) return falla(e);
    ventana.Oculta();
    prompter.message(TextoFinTroceado(filas), Icon::Information);
    return ResultadoTroceado::Troceado;
}

}  // namespace Incidencias
