/*
 * Opens auxiliary database files, each in a data object that owns its connection, and turns
 * failures into messages and choices for the user. AbreFicheroAuxiliar makes one silent attempt,
 * AbreBDAuxiliar adds the messages and the retry loop, and the SIGPAC and sugar-beet openings
 * build on that one. These last clear datos before anything else, so afterwards it holds an object
 * just when the opening succeeded.
 */
#include "shell/db/bd_auxiliares.h"

#include <QDir>
#include <QFileInfo>

#include "shell/db/cclasedatosdao.h"
#include "shell/text/interaction.h"
#include "shell/text/paths.h"
#include "shell/text/product.h"
#include "shell/text/system_errors.h"

namespace Funciones {

namespace {

QString nativoAux(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// The messages of a failed opening; true when the user asked to try again.
bool avisaFallo(const Error& e, const QString& ruta, Prompter& prompter)
{
    switch (e.number) {
    case ErrorNumber::FileNotFound:
    case ErrorNumber::PathNotFound:
        prompter.message(QStringLiteral("No se encontró la base de datos ") + nativoAux(ruta), Icon::Information);
        return false;
    // The one failure that may pass by itself, once the other program lets go of the file, and so
    // the one that offers a retry.
    case ErrorNumber::Locked:
        return prompter.ask(QStringLiteral("No se pudo establecer conexión con la fuente de datos\r") +
                                QStringLiteral("Error devuelto por el controlador: ") + QString::number(e.number) +
                                QStringLiteral("\rLa base de datos está abierta exclusivamente"),
                            Buttons::RetryCancel, Answer::Retry, Icon::Question) == Answer::Retry;
    case ErrorNumber::PermissionDenied:
        prompter.message(QStringLiteral("No dispone de permisos de red para poder abrir la base de datos"),
                         Icon::Information);
        return false;
    case ErrorNumber::NotSqliteDatabase:
        // The text names the file and says in which form it must be supplied.
        prompter.message(e.description, Icon::Information);
        return false;
    default:
        prompter.message(QStringLiteral("No se puede abrir el fichero ") + nativoAux(ruta), Icon::Information);
        return false;
    }
}

// The data object over an opened auxiliary database file.
std::unique_ptr<cClaseDatosDAO> envuelve(SqliteDatabase db, const QString& ruta, Prompter& prompter)
{
    auto datos = std::make_unique<cClaseDatosDAO>();
    datos->Conexion(std::move(db));
    datos->directorio(ruta);
    // The object receives the address, so the prompter must live as long as the object may use it.
    datos->setPrompter(&prompter);
    return datos;
}

// A failed look-up counts as a missing table. Both names are put in upper case, so their letter
// case does not matter.
bool tieneTabla(cClaseDatosDAO& datos, const QString& tabla)
{
    Error e;
    const QVariant n = datos.Conexion().scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND upper(name)=upper(?)"), {tabla}, &e);
    return !e && n.toInt() > 0;
}

}  // namespace

// The year is cut to two digits and padded with a zero: 2013 gives "13" and 2009 would give "09".
// The name is therefore 12 characters long, the length SigpacDisponible cuts from the path.
QString FicheroSigpac() { return QStringLiteral("SIGPAC%1.MDB").arg(Product::kCampana % 100, 2, 10, QLatin1Char('0')); }

// The table carries the year in full, unlike the file name.
QString TablaSigpac() { return QStringLiteral("SigPac%1").arg(Product::kCampana); }

bool SigpacDisponible(const QString& ruta)
{
    // Compares the end of the path alone; a path shorter than 12 characters is compared whole and
    // fails.
    if (ruta.right(12).toUpper() != FicheroSigpac()) return false;
    // The search ignores letter case because the stored path may be written differently from the
    // name on disk.
    return QFileInfo::exists(Paths::findIgnoringCase(ruta));
}

// The outcome replaces whatever error held; a null result goes with a set error.
std::unique_ptr<cClaseDatosDAO> AbreFicheroAuxiliar(const QString& ruta, Prompter& prompter, Error& error)
{
    SqliteDatabase db;
    error = cClaseDatosDAO::openFile(ruta, true, db);
    if (error) return nullptr;
    return envuelve(std::move(db), ruta, prompter);
}

// Repeats until the file opens or avisaFallo returns false, which it does for everything but a
// Retry on a locked file. A null result has therefore already been explained to the user.
std::unique_ptr<cClaseDatosDAO> AbreBDAuxiliar(const QString& ruta, Prompter& prompter)
{
    for (;;) {
        Error e;
        auto datos = AbreFicheroAuxiliar(ruta, prompter, e);
        if (!e) return datos;
        if (!avisaFallo(e, ruta, prompter)) return nullptr;
    }
}

namespace {

// A SIGPAC opening that may go on without the data: the user answers `pregunta` with OK (go on) or Cancel.
Apertura abreSigpacOpcional(const QString& ruta, Prompter& prompter, std::unique_ptr<cClaseDatosDAO>& datos,
                            bool compruebaFormato, const QString& pregunta)
{
    datos.reset();
    // No path is a choice and not a failure, so the command goes on without a question.
    if (ruta.isEmpty()) return Apertura::Sin;
    datos = AbreBDAuxiliar(ruta, prompter);
    // A file that opens but lacks the campaign's table is closed again and then treated like one
    // that did not open: the user reads the reason first and gets the question after it.
    if (datos && compruebaFormato && !tieneTabla(*datos, TablaSigpac())) {
        prompter.message(QStringLiteral("El fichero de SIGPAC no tiene el formato adecuado"), Icon::Warning);
        datos.reset();
    }
    if (datos) return Apertura::Abierta;
    return prompter.ask(pregunta, Buttons::OkCancel, Answer::Ok, Icon::Warning) == Answer::Ok ? Apertura::Sin
                                                                                              : Apertura::Cancelar;
}

}  // namespace

Apertura AbreSigpac(const QString& ruta, Prompter& prompter, std::unique_ptr<cClaseDatosDAO>& datos)
{
    return abreSigpacOpcional(ruta, prompter, datos, true, QStringLiteral("No se podrán usar los datos de SIGPAC"));
}

// Without the format check a file lacking the enclosure table still counts as open, so a later
// read of that table may fail.
Apertura AbreSigpacPasarela(const QString& ruta, Prompter& prompter, std::unique_ptr<cClaseDatosDAO>& datos)
{
    return abreSigpacOpcional(ruta, prompter, datos, false, QStringLiteral("No se podrán usar los datos SIGPAC"));
}

// Here an empty path is a failure with its own message. When the opening fails, the user gets two
// messages: the cause from AbreBDAuxiliar and then the advice about the location.
bool AbreSigpacConsulta(const QString& ruta, Prompter& prompter, std::unique_ptr<cClaseDatosDAO>& datos)
{
    static const QString noDisponibles = QStringLiteral("Los datos del CD-ROM del SIGPAC no están disponibles.\r\n");
    datos.reset();
    if (ruta.isEmpty()) {
        prompter.message(noDisponibles + QStringLiteral("Asegúrese de que ha indicado la localización de los mismos"),
                         Icon::Warning);
        return false;
    }
    datos = AbreBDAuxiliar(ruta, prompter);
    if (datos) return true;
    prompter.message(noDisponibles + QStringLiteral("Asegúrese de que la localización de los mismos sea la correcta"),
                     Icon::Warning);
    return false;
}

// An unset folder passes in silence. After a failed opening, already explained by AbreBDAuxiliar,
// OK goes on without the data and any other answer stops the command.
Apertura AbreRemolacha(const QString& carpeta, Prompter& prompter, std::unique_ptr<cClaseDatosDAO>& datos)
{
    datos.reset();
    if (carpeta.isEmpty()) return Apertura::Sin;
    datos = AbreBDAuxiliar(QDir(carpeta).filePath(QStringLiteral("DatosRemAzu.mdb")), prompter);
    if (datos) return Apertura::Abierta;
    return prompter.ask(QStringLiteral("No se podrán recuperar los datos de la campaña %1 de las solicitudes "
                                       "complementarias de Remolacha Azucarera.")
                                .arg(Product::kCampana - 1) +
                            QString::number(Product::kCampana),
                        Buttons::OkCancel, Answer::Ok, Icon::Warning) == Answer::Ok
               ? Apertura::Sin
               : Apertura::Cancelar;
}

}  // namespace Funciones
