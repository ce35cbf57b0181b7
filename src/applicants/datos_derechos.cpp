/*
 * Brings entitlements into D00DER for one applicant, from a fixed-width text file or from a
 * database file. Aceptar chooses the path: PreCargarBaseDatos for a database, ImportarDerechos for
 * the applicant's own text file and ImportarDerechosDeOtro for another holder's. The last one only
 * stages rows in D00DAX and returns them for the user to pick; AnadirDerechos then copies the
 * picked ones to D00DER and clears the staging. Text files are checked whole before a transaction
 * is opened, and the writes of a run share one transaction, which fallo cancels on an error.
 */
#include "applicants/datos_derechos.h"

#include <QDateTime>
#include <QFileInfo>
#include <utility>
#include <vector>

#include "applicants/derechos.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/cp1252.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/import_file.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"

namespace DatosDerechos {

namespace {

using FixedRecord::integer;
using FixedRecord::text;

const QString kINDE = QStringLiteral("INDE");
const QString kNUGM = QStringLiteral("NUGM");
const QString kD00SOL = QStringLiteral("D00SOL");
const QString kD00DER = QStringLiteral("D00DER");
const QString kD00DAX = QStringLiteral("D00DAX");

// The numbers are start and length, and the fields follow one another up to the amount: the holder
// takes 7 to 16, the order 17 to 20, and the amount ends at 56. Positions 57 to 64 belong to no
// field, so the community starts at 65.
const FixedRecord::Layout& registroINDE()
{
    static const FixedRecord::Layout l{
        kINDE,
        0,
        {text(QStringLiteral("Titular"), 7, 10), integer(QStringLiteral("Orden"), 17, 4),
         text(QStringLiteral("Id"), 21, 15), text(QStringLiteral("Tipo"), 36, 1), text(QStringLiteral("Origen"), 37, 1),
         // Hundredths of a per cent, and cents.
         FixedRecord::decimal(QStringLiteral("Superficie"), 38, 5, 4),
         FixedRecord::decimal(QStringLiteral("Importe"), 43, 14, 2), text(QStringLiteral("Comunidad"), 65, 2)}};
    return l;
}

// The holder has the same name and place as in INDE, so code that only needs Titular can treat
// both records alike. The units have two decimals: 00012550 is 125.50.
const FixedRecord::Layout& registroNUGM()
{
    static const FixedRecord::Layout l{
        kNUGM, 0, {text(QStringLiteral("Titular"), 7, 10), FixedRecord::decimal(QStringLiteral("Ugm"), 17, 8, 2)}};
    return l;
}

// One entitlement as the imports write it.
struct Derecho {
    int orden = 0;
    QString id;
    qint64 numero = 0;
    QString origen;
    int tipo = 3;
    double importe = 0;
    // A fraction of one, not a percentage: 0.5 is half an entitlement. Both import paths convert
    // to this scale.
    double superficie = 0;
    QString comunidad;
    // The holder named in the line. It is stored only when staging another holder's file; the
    // applicant's own import writes the applicant instead.
    QString titular;
};

// The comparison is exact, so a small letter or an empty text falls into type 3 like any other
// value.
int tipoDerecho(const QString& letra)
{
    if (letra == QLatin1String("R")) return 1;
    if (letra == QLatin1String("N")) return 2;
    return 3;
}

QString origenDerecho(const QString& letra)
{
    return letra == QLatin1String("A") ? QStringLiteral("01") : QStringLiteral("02");
}

// Inserted rows order type 3 with type 2; updated rows keep their type.
int tipoAuxiliar(int tipo, bool nuevo) { return nuevo && tipo == 3 ? 2 : tipo; }

// Expects an INDE line that has already passed defecto, because the conversions here report no
// errors.
Derecho desdeLinea(const QString& linea)
{
    const FixedRecord::Values v = ImportFile::values(linea, registroINDE());
    Derecho d;
    d.titular = v[QStringLiteral("Titular")].toString();
    d.orden = v[QStringLiteral("Orden")].toInt();
    d.id = v[QStringLiteral("Id")].toString();
    d.numero = Solicitantes::NumeroDerecho(d.id);
    d.tipo = tipoDerecho(v[QStringLiteral("Tipo")].toString());
    d.origen = origenDerecho(v[QStringLiteral("Origen")].toString());
    // The file gives four decimals and two are kept: 03333 is read as 0.3333 and stored as 0.33.
    d.superficie = Funciones::Redondea(v[QStringLiteral("Superficie")], 2);
    d.importe = Funciones::Redondea(v[QStringLiteral("Importe")], 2);
    d.comunidad = v[QStringLiteral("Comunidad")].toString();
    // Community 00 is stored as 01, the code that the database import writes in its rows.
    if (d.comunidad == QLatin1String("00")) d.comunidad = QStringLiteral("01");
    return d;
}

// A line's entitlement into the row buffer of D00DER or of its staging D00DAX (columns named by prefix).
void ponDerecho(cClaseDatosADO& datos, const QString& tabla, const QString& prefijo, const QString& cifNif,
                const Derecho& d, const QString& titular, int tipoAux)
{
    // The suffix is the same in both tables, so NUMORD becomes FDERNUMORD or FDAXNUMORD. Only the
    // row buffer changes: the caller must have filled it with LeerFila or InicializaTabla, and
    // must save it afterwards. JUSSUP is not set here and keeps the value the buffer had.
    auto pon = [&](const char* columna, const QVariant& v) { datos.Campo(tabla, prefijo + QLatin1String(columna), v); };
    pon("CIFNIF", cifNif);
    pon("NUMORD", d.orden);
    pon("ID", d.id);
    pon("NUMDER", d.numero);
    pon("ORIGEN", d.origen);
    pon("TIPDER", d.tipo);
    pon("SUPERF", d.superficie);
    pon("IMPORT", d.importe);
    pon("CMAORI", d.comunidad);
    pon("NIFPRO", titular);
    pon("TIPAUX", tipoAux);
}

// Why a line of a "DPU" file cannot be imported, or an empty text; blank lines are allowed. The holder is checked
// against cifNif unless it is empty.
QString defecto(const QString& linea, const QString& cifNif)
{
    const QString tipo = linea.left(4);
    // The record type comes first because it decides which layout the rest of the line is checked
    // against.
    if (tipo != kINDE && tipo != kNUGM) return QStringLiteral("el registro «%1» no es INDE ni NUGM").arg(tipo);
    const FixedRecord::Layout& registro = tipo == kINDE ? registroINDE() : registroNUGM();
    FixedRecord::Values v;
    const QString motivo = ImportFile::fault(linea, registro, &v);
    if (!motivo.isEmpty()) return motivo;
    // The values are usable only once fault has found nothing wrong, so the tests on their content
    // follow it. The holder must match letter for letter.
    if (!cifNif.isEmpty() && v[QStringLiteral("Titular")].toString() != cifNif)
        return QStringLiteral("el titular no es el solicitante %1").arg(cifNif);
    // The identifier, together with the CIF/NIF, is the key by which the imports look for an
    // entitlement already saved, so it cannot be empty.
    if (tipo == kINDE && v[QStringLiteral("Id")].toString().isEmpty())
        return QStringLiteral("falta el identificador del derecho");
    return {};
}

// The file's records, read once and checked; nothing when it was refused (the user told) or could not be read (error
// set).
std::optional<QStringList> comprobar(const QString& fichero, const QString& cifNif, Prompter& prompter, Error& e)
{
    return ImportFile::readRecords(
        fichero, ImportFile::Blanks::Anywhere, [&](const QString& l) { return defecto(l, cifNif); }, prompter, e);
}

// Common exit for failures, called with or without an open transaction. It always answers Fallo,
// so callers can return it directly.
Resultado fallo(cClaseDatosADO& datos, Prompter& prompter, Error e, const QString& procedimiento)
{
    // Cancelled before the message is shown, so no transaction stays open while the user reads it.
    // The result of the cancel is dropped in favour of the error that caused it.
    if (datos.nivelTransaccion() > 0) (void)datos.CancelarTransaccion();
    // An empty error shows nothing; it is passed when the query has already reported its own
    // failure.
    if (e) prompter.reportError(e.at(kVentana, procedimiento));
    return Resultado::Fallo;
}

void informaImportados(Prompter& prompter, int importados)
{
    prompter.message(importados == 0 ? QStringLiteral("No se importó ningún derecho")
                                     : QString::number(importados) + QStringLiteral(" Derechos importados con éxito"),
                     Icon::Information);
}

void vaciaProgreso(ProgressSink& progreso)
{
    progreso.setText(QString());
    progreso.setValue(0);
}

// A false answer means that the applicant is missing only if e is clear, so callers test e before
// using it.
bool existeSolicitante(cClaseDatosADO& datos, const QString& cifNif, Error& e)
{
    const RowList l = datos.LeerLista(QStringLiteral("SELECT 1 FROM D00SOL WHERE FSOLCIFNIF=?"), {cifNif}, e);
    return !l.isEmpty();
}

Error guardaUgm(cClaseDatosADO& datos, const QString& cifNif, double ugm)
{
    Error e;
    // Loading the row first lets the update change the units and leave the other columns as they
    // were. An applicant that does not exist returns a clear error, so the import goes on without
    // saving units.
    if (!datos.LeerFila(kD00SOL, QStringLiteral("FSOLCIFNIF=?"), {cifNif}, e)) return e;
    datos.Campo(kD00SOL, QStringLiteral("FSOLUGMPRF"), ugm);
    return datos.Actualizar(kD00SOL, false);
}

}  // namespace

bool NombreFicheroValido(const QString& fichero, QString* cifNif)
{
    const QString nombre = Cp1252::toUpper(QFileInfo(fichero).fileName());
    // The shortest name has 18 characters: 3 of "DPU", 9 of the CIF/NIF, 2 of the year and 4 of
    // ".TXT". Longer names are accepted, with whatever stands between the CIF/NIF and the year
    // ignored.
    if (nombre.size() < 18 || !nombre.startsWith(QLatin1String("DPU"))) return false;
    // The padding keeps two digits for the first years of a century: a campaign of 2009 leaves 9,
    // which becomes "09" and requires the ending "09.TXT".
    const QString anio = QString::number(Product::kCampana % 100).rightJustified(2, QLatin1Char('0'));
    if (!nombre.endsWith(anio + QStringLiteral(".TXT"))) return false;
    const QString cif = nombre.mid(3, 9);
    bool esCif = false;
    // No prompter is passed, so the check is silent and the caller decides what to tell the user.
    // The output parameter is written only when the whole name is valid.
    if (!Funciones::CompruebaCifNif(cif, esCif, true, false, nullptr)) return false;
    if (cifNif) *cifNif = cif;
    return true;
}

Resultado Aceptar(cClaseDatosADO& datos, const QString& cifNif, Origen origen, const QString& fichero, bool reemplazar,
                  bool arrendados, Prompter& prompter, ProgressSink& progreso, Seleccion& seleccion)
{
    // A database goes its own way before the tests on text files. The arrendados option matters
    // only there.
    if (origen == Origen::BaseDatos)
        return PreCargarBaseDatos(datos, cifNif, fichero, reemplazar, arrendados, prompter, progreso);
    const QFileInfo info(fichero);
    // isFile is false for a missing path and also for a folder.
    if (fichero.trimmed().isEmpty() || !info.isFile()) {
        prompter.message(QStringLiteral("Debe introducir el nombre y ubicación del fichero de derechos"),
                         Icon::Critical);
        return Resultado::RevisarFichero;
    }
    if (info.size() == 0) {
        prompter.message(QStringLiteral("El fichero está vacío"), Icon::Critical);
        return Resultado::Rechazado;
    }
    QString cifFichero;
    if (!NombreFicheroValido(fichero, &cifFichero)) {
        prompter.message(ImportFile::formatMessage(), Icon::Critical);
        return Resultado::RevisarFichero;
    }
    // The CIF/NIF from the name is already in capitals, so the applicant's is raised too before
    // comparing.
    if (cifFichero != Cp1252::toUpper(cifNif)) {
        if (prompter.ask(QStringLiteral("El fichero seleccionado no pertenece al agricultor, ¿está seguro de querer "
                                        "importar derechos de otro agricultor?"),
                         Buttons::YesNo, Answer::No, Icon::Question) != Answer::Yes)
            return Resultado::Rechazado;
        // reemplazar is not passed on, because this path only stages rows; the choice is applied
        // later, in AnadirDerechos.
        return ImportarDerechosDeOtro(datos, cifNif, fichero, prompter, progreso, seleccion);
    }
    return ImportarDerechos(datos, cifNif, fichero, reemplazar, prompter, progreso);
}

Resultado PreCargarBaseDatos(cClaseDatosADO& datos, const QString& cifNif, const QString& fichero, bool reemplazar,
                             bool arrendados, Prompter& prompter, ProgressSink& progreso)
{
    static const QString procedimiento = QStringLiteral("PreCargarBaseDatos");
    SqliteDatabase db;
    if (Error e = cClaseDatosDAO::openFile(fichero, true, db)) return fallo(datos, prompter, e, procedimiento);
    cClaseDatosDAO agencia;
    // The connection is moved into agencia, which owns it from here on; db must not be used again.
    agencia.Conexion(std::move(db));
    agencia.directorio(fichero);
    agencia.setPrompter(&prompter);

    // Table names carry the campaign; the file's own row order numbers the entitlements.
    QString sql = QStringLiteral("SELECT DERECHO, ORIGEN, TIPO, PORCENTAJE, VALOR FROM DERECHOS_%1 WHERE CIFNIF=?")
                      .arg(Product::kCampana);
    QVariantList params{cifNif};
    // The extra condition and its parameter must be added together, since the placeholders are
    // filled by position.
    if (arrendados) {
        sql += QStringLiteral(" OR ARRENDATARIO=?");
        params << cifNif;
    }
    Error e;
    const RowList filas = agencia.LeerLista(sql + QStringLiteral(" ORDER BY rowid"), params, e);
    if (e) return fallo(datos, prompter, e, procedimiento);
    // Leaves before the transaction is opened, so a file without entitlements for the applicant
    // changes nothing, not even the livestock units.
    if (filas.isEmpty()) {
        prompter.message(QStringLiteral("No se encuentran derechos del solicitante en la BD selecionada"),
                         Icon::Warning);
        return Resultado::Rechazado;
    }
    const RowList ugm = agencia.LeerLista(QStringLiteral("SELECT NU_UGM FROM UGM_ENT WHERE CIFNIF=?"), {cifNif}, e);
    if (e) return fallo(datos, prompter, e, procedimiento);

    progreso.setRange(0, filas.rowCount());
    progreso.setValue(0);
    progreso.setText(QStringLiteral("Cargando derechos..."));
    // The livestock units, the reads and the writes of the script form one transaction.
    if ((e = datos.AbrirTransaccion())) return fallo(datos, prompter, e, procedimiento);
    const QString usuario = datos.Usuario();
    const QString ahora = DataAccess::stampText(QDateTime::currentDateTime());
    std::vector<std::pair<QString, QVariantList>> guion;
    bool ugmGuardadas = false;
    int n = 0;
    for (const QVariantList& fila : filas.rows()) {
        // Counts the rows read, including those skipped below, and is also stored as the order. If
        // the second of three rows is skipped, the saved ones are numbered 1 and 3.
        ++n;
        progreso.setValue(n);
        const QString id = Funciones::NuloACadena(fila[0]);
        const bool existe = datos.LeerFila(kD00DER, QStringLiteral("FDERCIFNIF=? AND FDERID=?"), {cifNif, id}, e);
        if (e) return fallo(datos, prompter, e, procedimiento);
        // Without reemplazar, an entitlement already saved is left untouched and adds nothing to
        // the script.
        if (existe && !reemplazar) continue;
        const int tipo = tipoDerecho(Funciones::NuloACadena(fila[2]));
        // Fifteen values in the column order shared by the UPDATE and the INSERT below; changing
        // that order means changing all three. The new identifier goes first, where EjecutarConId
        // looks for it. The amount (fila[4]) comes before the percentage (fila[3]), unlike in the
        // SELECT, and a percentage of 50 is stored as 0.5.
        const QVariantList valores{datos.CalculaRowId(),
                                   n,
                                   cifNif,
                                   id,
                                   Solicitantes::NumeroDerecho(id),
                                   origenDerecho(Funciones::NuloACadena(fila[1])),
                                   tipo,
                                   Funciones::Redondea(fila[4], 2),
                                   Funciones::Redondea(Funciones::NuloACeroDoble(fila[3]) / 100.0, 2),
                                   QStringLiteral("01"),
                                   0,
                                   cifNif,
                                   tipoAuxiliar(tipo, !existe),
                                   usuario,
                                   ahora};
        // The units are saved once, at the first entitlement that is going to be written. If all
        // of them are skipped, the applicant's units do not change either.
        if (!ugmGuardadas && ugm.hasRow()) {
            if ((e = guardaUgm(datos, cifNif, Funciones::Redondea(ugm.value(0), 2))))
                return fallo(datos, prompter, e, procedimiento);
            ugmGuardadas = true;
        }
        if (existe) {
            // The UPDATE has seventeen placeholders: the fifteen shared values and then the two of
            // its WHERE, which must be added last.
            QVariantList p = valores;
            p << cifNif << id;
            guion.emplace_back(QStringLiteral("UPDATE D00DER SET Id=?, FDERNUMORD=?, FDERCIFNIF=?, FDERID=?, "
                                              "FDERNUMDER=?, FDERORIGEN=?, FDERTIPDER=?, FDERIMPORT=?, FDERSUPERF=?, "
                                              "FDERCMAORI=?, FDERJUSSUP=?, FDERNIFPRO=?, FDERTIPAUX=?, Usuario=?, "
                                              "Fecha_Modificacion=? WHERE FDERCIFNIF=? AND FDERID=?"),
                               std::move(p));
        } else {
            guion.emplace_back(QStringLiteral("INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, FDERNUMDER, "
                                              "FDERORIGEN, FDERTIPDER, FDERIMPORT, FDERSUPERF, FDERCMAORI, FDERJUSSUP, "
                                              "FDERNIFPRO, FDERTIPAUX, Usuario, Fecha_Modificacion) VALUES "
                                              "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                               valores);
        }
    }
    // The progress starts again with the number of statements as its range, because the skipped
    // rows have none.
    if (!guion.empty()) {
        progreso.setText(QStringLiteral("Actualizando BD..."));
        progreso.setRange(0, int(guion.size()));
        progreso.setValue(0);
        int hechas = 0;
        for (const auto& [sentencia, valores] : guion) {
            // Each statement gives its row the new identifier its first value holds.
            if ((e = datos.EjecutarConId(kD00DER, sentencia, false, valores)))
                return fallo(datos, prompter, e, procedimiento);
            progreso.setValue(++hechas);
        }
    }
    if ((e = datos.ConfirmarTransaccion())) return fallo(datos, prompter, e, procedimiento);
    // The script holds one statement for each entitlement written, so its size is the number
    // imported.
    informaImportados(prompter, int(guion.size()));
    vaciaProgreso(progreso);
    return Resultado::Importado;
}

Resultado ImportarDerechos(cClaseDatosADO& datos, const QString& cifNif, const QString& fichero, bool reemplazar,
                           Prompter& prompter, ProgressSink& progreso)
{
    static const QString procedimiento = QStringLiteral("ImportarDerechos");
    progreso.setRange(0, 1);
    Error e;
    const std::optional<QStringList> lineas = comprobar(fichero, cifNif, prompter, e);
    // No lines can mean two things: with an error the file could not be read, and without one it
    // was refused and the user already knows why. No transaction is open yet.
    if (!lineas) return e ? fallo(datos, prompter, e, procedimiento) : Resultado::Rechazado;
    progreso.setRange(0, int(lineas->size()));

    if ((e = datos.AbrirTransaccion())) return fallo(datos, prompter, e, procedimiento);
    // Read once for the whole file. Without the applicant's row the INDE lines are passed over and
    // the final message says that nothing was imported.
    const bool haySolicitante = existeSolicitante(datos, cifNif, e);
    if (e) return fallo(datos, prompter, e, procedimiento);
    int importados = 0;
    int numero = 0;
    for (const QString& linea : *lineas) {
        ++numero;
        const QString tipo = linea.left(4);
        if (tipo == kNUGM) {
            if ((e = guardaUgm(
                     datos, cifNif,
                     Funciones::Redondea(ImportFile::values(linea, registroNUGM())[QStringLiteral("Ugm")], 2))))
                return fallo(datos, prompter, e, procedimiento);
        } else if (tipo == kINDE && haySolicitante) {
            const Derecho d = desdeLinea(linea);
            const bool existe = datos.LeerFila(kD00DER, QStringLiteral("FDERCIFNIF=? AND FDERID=?"), {cifNif, d.id}, e);
            if (e) return fallo(datos, prompter, e, procedimiento);
            // An existing entitlement is rewritten only if reemplazar was chosen; a new one is
            // added in either case.
            if (!existe || reemplazar) {
                // A new row needs the buffer reset, or it would inherit columns from the row
                // handled before. An existing one must not be reset, since LeerFila has just
                // loaded the columns that ponDerecho does not set.
                if (!existe && (e = datos.InicializaTabla(kD00DER))) return fallo(datos, prompter, e, procedimiento);
                ponDerecho(datos, kD00DER, QStringLiteral("FDER"), cifNif, d, cifNif, tipoAuxiliar(d.tipo, !existe));
                if ((e = existe ? datos.Actualizar(kD00DER, false) : datos.Nuevo(kD00DER, false)))
                    return fallo(datos, prompter, e, procedimiento);
                ++importados;
            }
        }
        // Blank lines and skipped entitlements also move the bar, whose range is the number of
        // lines.
        progreso.setValue(numero);
    }
    if ((e = datos.ConfirmarTransaccion())) return fallo(datos, prompter, e, procedimiento);
    informaImportados(prompter, importados);
    vaciaProgreso(progreso);
    return Resultado::Importado;
}

Resultado ImportarDerechosDeOtro(cClaseDatosADO& datos, const QString& cifNif, const QString& fichero,
                                 Prompter& prompter, ProgressSink& progreso, Seleccion& seleccion)
{
    static const QString procedimiento = QStringLiteral("ImportarDerechosDeOtro");
    // Cleared at the start, so a refused or failed import does not leave the caller with the
    // choices of an earlier one.
    seleccion = Seleccion();
    progreso.setRange(0, 1);
    Error e;
    // The empty CIF/NIF turns off the holder check in defecto, as the file belongs to somebody
    // else by definition here.
    const std::optional<QStringList> lineas = comprobar(fichero, QString(), prompter, e);
    if (!lineas) return e ? fallo(datos, prompter, e, procedimiento) : Resultado::Rechazado;
    progreso.setRange(0, int(lineas->size()));

    if ((e = datos.AbrirTransaccion())) return fallo(datos, prompter, e, procedimiento);
    // What an earlier picking may have left is not offered again.
    if ((e = BorrarPrecarga(datos, cifNif))) return fallo(datos, prompter, e, procedimiento);
    const bool haySolicitante = existeSolicitante(datos, cifNif, e);
    if (e) return fallo(datos, prompter, e, procedimiento);
    int numero = 0;
    for (const QString& linea : *lineas) {
        ++numero;
        const QString tipo = linea.left(4);
        // Both record types name the holder, so a file with only NUGM lines still gives a title.
        // The last line read decides the name shown. The units themselves are not imported on this
        // path.
        if (tipo == kINDE || tipo == kNUGM)
            seleccion.titular =
                ImportFile::values(linea, tipo == kINDE ? registroINDE() : registroNUGM())[QStringLiteral("Titular")]
                    .toString();
        if (tipo == kINDE && haySolicitante) {
            const Derecho d = desdeLinea(linea);
            if ((e = datos.InicializaTabla(kD00DAX))) return fallo(datos, prompter, e, procedimiento);
            // The row is staged under the applicant who is importing, while NIFPRO keeps the
            // holder from the file. That pair lets BorrarPrecarga clear by applicant without
            // losing whose entitlement it was.
            ponDerecho(datos, kD00DAX, QStringLiteral("FDAX"), cifNif, d, d.titular, tipoAuxiliar(d.tipo, true));
            if ((e = datos.Nuevo(kD00DAX, false))) return fallo(datos, prompter, e, procedimiento);
        }
        progreso.setValue(numero);
    }
    if ((e = datos.ConfirmarTransaccion())) return fallo(datos, prompter, e, procedimiento);
    seleccion.texto =
        QStringLiteral("Seleccione los derechos de ") + seleccion.titular + QStringLiteral(" que quiere incorporar");
    vaciaProgreso(progreso);

    // The parameter must be set before the query runs. The staging is already committed at this
    // point, so a failure here leaves the rows in D00DAX until the next import or picking clears
    // them.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    std::optional<RowList> derechos = datos.EjecutaQuery(QStringLiteral("[Precarga de derechos]"));
    if (!derechos) return fallo(datos, prompter, {}, procedimiento);
    seleccion.derechos = std::move(*derechos);
    // An empty list is not a failure: the user is told and the result is still Seleccion.
    if (seleccion.derechos.isEmpty())
        prompter.message(QStringLiteral("Ya ha incorporado todos los derechos pertenecientes a este solicitante"),
                         Icon::Information);
    return Resultado::Seleccion;
}

bool AnadirDerechos(cClaseDatosADO& datos, const QString& cifNif, const QStringList& identificadores, bool reemplazar,
                    Prompter& prompter)
{
    // Suffixes common to both tables. CIFNIF is left out because it is set directly from the
    // applicant.
    static const char* const kColumnas[] = {"NUMORD", "ID",     "NUMDER", "ORIGEN", "TIPDER", "IMPORT",
                                            "SUPERF", "CMAORI", "JUSSUP", "NIFPRO", "TIPAUX"};
    Error e;
    int importados = 0;
    // Captures e by reference, so it reports the error assigned just before the call. The
    // transaction is cancelled first, and the user then sees the error followed by the general
    // message.
    auto falla = [&] {
        fallo(datos, prompter, e, QStringLiteral("ImportarDerechos"));
        prompter.message(QStringLiteral("No se han podido añadir los derechos seleccionados a su lista de derechos"),
                         Icon::Critical);
        return false;
    };
    if ((e = datos.AbrirTransaccion())) return falla();
    for (const QString& id : identificadores) {
        // An identifier that is no longer staged is skipped without a message, so the count at the
        // end can be lower than the number picked.
        if (!datos.LeerFila(kD00DAX, QStringLiteral("FDAXCIFNIF=? AND FDAXID=?"), {cifNif, id}, e)) {
            if (e) return falla();
            continue;
        }
        const bool existe = datos.LeerFila(kD00DER, QStringLiteral("FDERCIFNIF=? AND FDERID=?"), {cifNif, id}, e);
        if (e) return falla();
        if (existe && !reemplazar) continue;
        // Both row buffers are in use at once: D00DAX holds the staged row and D00DER receives it.
        // Only the second is reset, and only for a new entitlement.
        if (!existe && (e = datos.InicializaTabla(kD00DER))) return falla();
        datos.Campo(kD00DER, QStringLiteral("FDERCIFNIF"), cifNif);
        for (const char* c : kColumnas)
            datos.Campo(kD00DER, QStringLiteral("FDER") + QLatin1String(c),
                        datos.Campo(kD00DAX, QStringLiteral("FDAX") + QLatin1String(c)));
        if ((e = existe ? datos.Actualizar(kD00DER, false) : datos.Nuevo(kD00DER, false))) return falla();
        ++importados;
    }
    // Clears all the applicant's staged rows, picked or not, within the same transaction. If
    // anything fails, the cancel brings them back and the user can pick again.
    if ((e = BorrarPrecarga(datos, cifNif))) return falla();
    if ((e = datos.ConfirmarTransaccion())) return falla();
    informaImportados(prompter, importados);
    return true;
}

// Opens no transaction of its own; both callers here run it inside theirs, so the delete is undone
// with the rest. Rows staged for other applicants are not touched.
Error BorrarPrecarga(cClaseDatosADO& datos, const QString& cifNif)
{
    return datos.Ejecutar(QStringLiteral("DELETE FROM D00DAX WHERE FDAXCIFNIF=?"), false, {cifNif});
}

}  // namespace DatosDerechos
