/*
 * Builds, patches and checks the block of one incidence sheet. ExportarIncidencias reads the
 * sheet's row and its key data, then writes the "*" line and the FIC, USO, GAN and OIN lines in
 * that order through one append writer. GuardaDCIncidencias puts the control code into the FIC
 * line of a block that is already in the file. ComprobarRemesaIncidencias reads the file back
 * through motivo, which checks line lengths, entity and line types before it has the code
 * calculated again. ColumnasDCFicha decides which columns count in that code.
 */
#include "remittance/remesar_incidencias.h"

#include <cerrno>
#include <functional>

#include "remittance/bloque.h"
#include "remittance/calcula_dc.h"
#include "remittance/guarda_dc.h"
#include "remittance/verificacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/cp1252.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/registros_remesa.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"

namespace RemesarIncidencias {

namespace {

// The blank holds the fourth flag position. ponMarcas skips it, so no field name is ever built
// from it.
const QString kLetrasFicha = QStringLiteral("ABH JKLMOPQRUVWXZ");

// The sheet's lines of one record type through its named query, read with the sheet's own parameters.
RowList lineasDeFicha(Remesar::Bloque& b, int numero, const QString& consulta, Error& e)
{
    // The parameters are set on the shared data object right before the query that uses them, so
    // no other query should come between the two calls.
    b.datos.ParamQuery({{QStringLiteral("[CIFNIF]"), b.cifNif}, {QStringLiteral("[NumFic]"), numero}});
    return b.datos.EjecutaQuery(consulta, e);
}

// The type must exist in the sheet table, because the result of the lookup is dereferenced
// directly.
const RecordLayout& registroFicha(const char* tipo) { return *Funciones::oRegistrosFicha().find(QLatin1String(tipo)); }

QVariant columna(const RowList& filas, int fila, const char* nombre)
{
    return filas.value(fila, filas.columnIndex(QLatin1String(nombre)));
}

// The aid-line flags of one group of a USO line.
void ponMarcas(Remesar::LineasRegistro& l, const QString& prefijo, const QVariant& letras)
{
    // Each letter sets its own field, named by the prefix plus the letter: with the prefix
    // LineaActual, the letter K goes to LineaActualK. Letters that are absent are written too, as
    // false.
    const QString texto = Funciones::NuloACadena(letras);
    for (const QChar c : kLetrasFicha)
        if (c != QLatin1Char(' ')) l.pon(prefijo + c, MarcaLineaFicha(texto, c));
}

// The name (crop when the variety is "...", else the variety's) and the variety code of one side of a USO line.
void ponNombreVariedad(Remesar::LineasRegistro& l, const QString& nombre, const QString& variedad,
                       const QVariant& codVar, const QVariant& cultivo, const QVariant& nombreVariedad)
{
    // A code of "..." puts the crop in the name field and "000" in the variety field. With another
    // code, the variety's name and the code itself are used.
    const bool sinVariedad = Funciones::NuloACadena(codVar) == QLatin1String("...");
    l.pon(nombre, sinVariedad ? cultivo : nombreVariedad);
    l.pon(variedad, sinVariedad ? QVariant(QStringLiteral("000")) : codVar);
}

// A type of 2 with the name "Normal" gives "N", and a type of 0 gives one blank whatever the name
// is.
QString letraTipoDerecho(const QVariant& tipo, const QVariant& nombre)
{
    return Funciones::NuloACeroDoble(tipo) != 0 ? Funciones::NuloACadena(nombre).left(1) : QStringLiteral(" ");
}

// Writes the single FIC line from row 0, so the caller must have made sure that the sheet was
// found.
Error exportaFIC(Remesar::Bloque& b, const RowList& ficha)
{
    Remesar::LineasRegistro l(registroFicha("FIC"), &ficha);
    return Remesar::EnEscritor(l.escribe(b, 0), QStringLiteral("ExportaFIC"), kModuloFichas);
}

// The lines of a record type, one per row of the sheet's named query: the sheet number and what deriva works out
// for the row, the rest from the row's columns.
using DerivaFicha = std::function<void(const RowList& filas, int fila, Remesar::LineasRegistro& linea)>;
// A query without rows writes no line and is not an error, so a sheet may lack a whole record
// type. A failed query and a failed line are both returned under the name in procedimiento.
Error lineasFicha(Remesar::Bloque& b, int numero, const char* tipo, const QString& consulta,
                  const QString& procedimiento, const DerivaFicha& deriva = {})
{
    Error e;
    const RowList f = lineasDeFicha(b, numero, consulta, e);
    Remesar::LineasRegistro l(registroFicha(tipo), &f);
    // An error from the query keeps the loop from starting, and the first line that fails ends it,
    // leaving the earlier lines in the file.
    for (int i = 0; !e && i < f.rowCount(); ++i) {
        l.pon(QStringLiteral("Numero"), numero);
        // The derived fields must be set before escribe, which writes the line for this row.
        if (deriva) deriva(f, i, l);
        e = l.escribe(b, i);
    }
    return Remesar::EnEscritor(e, procedimiento, kModuloFichas);
}

Error exportaUSO(Remesar::Bloque& b, int numero)
{
    return lineasFicha(
        b, numero, "USO", QStringLiteral("[Consulta Linea USO]"), QStringLiteral("ExportaUSO"),
        [](const RowList& f, int i, Remesar::LineasRegistro& l) {
            // The current side takes its name from the columns CULTIVOA and VARIEDADA, the
            // proposed side from FPRDNOMBRE and FVARNOMBRE. Mixing the two sets would print one
            // side's crop beside the other side's variety code.
            ponNombreVariedad(l, QStringLiteral("NombreActual"), QStringLiteral("VariedadActual"),
                              columna(f, i, "FFIACODVAR"), columna(f, i, "CULTIVOA"), columna(f, i, "VARIEDADA"));
            ponNombreVariedad(l, QStringLiteral("NombrePropuesto"), QStringLiteral("VariedadPropuesta"),
                              columna(f, i, "FFIPCODVAR"), columna(f, i, "FPRDNOMBRE"), columna(f, i, "FVARNOMBRE"));
            ponMarcas(l, QStringLiteral("LineaActual"), columna(f, i, "FFIALINAYU"));
            ponMarcas(l, QStringLiteral("LineaPropuesta"), columna(f, i, "FFIPLINAYU"));
            l.pon(QStringLiteral("TipoDerechoActual"),
                  letraTipoDerecho(columna(f, i, "FFIATIPDER"), columna(f, i, "FTDENOMBRE")));
            // The proposal's type by its own code (the query joins the types twice).
            l.pon(QStringLiteral("TipoDerechoPropuesto"),
                  letraTipoDerecho(columna(f, i, "FFIPTIPDER"), columna(f, i, "FTDENOMBREP")));
        });
}

Error exportaGAN(Remesar::Bloque& b, int numero)
{
    return lineasFicha(b, numero, "GAN", QStringLiteral("[Mantenimiento de incidencias (Ganaderia)]"),
                       QStringLiteral("ExportaGAN"), [](const RowList& f, int i, Remesar::LineasRegistro& l) {
                           // An empty line code is written as "0" and not left blank.
                           const QString linea = Funciones::NuloACadena(columna(f, i, "FFIGLINEAA"));
                           l.pon(QStringLiteral("LineaActual"), linea.isEmpty() ? QStringLiteral("0") : linea);
                       });
}

Error exportaOIN(Remesar::Bloque& b, int numero)
{
    return lineasFicha(b, numero, "OIN", QStringLiteral("[Mantenimiento de incidencias (Otros)]"),
                       QStringLiteral("ExportaOIN"));
}

// All database reads come before the first write, so a missing sheet or a failed query returns
// with nothing appended. After that, each writer runs only if the one before it succeeded.
Error escribeFicha(cClaseDatosADO& datos, const QString& cifNif, int numero, TextFile::Writer& fichero)
{
    Error e;
    const RowList ficha = datos.LeerLista(
        QStringLiteral("SELECT * FROM D00FIC WHERE FFICCIFNIF = ? AND FFICNUMERO = ?"), {cifNif, numero}, e);
    if (e) return e;
    if (ficha.rowCount() == 0)
        return Error::make(ErrorNumber::ItemNotFound,
                           QStringLiteral("La ficha %1 de %2 no existe").arg(numero).arg(cifNif));
    // Of several D00INC rows for the applicant, only the one with the lowest rowid supplies the
    // number.
    const RowList inc = datos.LeerLista(
        QStringLiteral("SELECT NU_EXPTE FROM D00INC WHERE fIncCifNif = ? ORDER BY rowid LIMIT 1"), {cifNif}, e);
    if (e) return e;
    const QVariant entidad = datos.Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLCODENT"), e);
    if (e) return e;
    Remesar::ClaveRemesa clave;
    // Six digits left in the key's seven columns.
    clave.numExpediente = Funciones::RellenaCeros(inc.value(0, 0), 6);
    clave.nifLetraIni = Remesar::ParteNifRemesa(cifNif, 1);
    clave.nifCuerpo = Remesar::ParteNifRemesa(cifNif, 2);
    clave.nifLetraFin = Remesar::ParteNifRemesa(cifNif, 3);
    clave.entidadBloque = Funciones::RellenaEspacios(entidad, 9) + QStringLiteral("0000");
    // This line opens the block, and motivo relies on it to tell where an applicant's lines begin.
    if ((e = fichero.writeLine(QLatin1Char('*') + cifNif))) return e;
    Remesar::Bloque b{datos, clave, cifNif, 0, fichero};
    if ((e = exportaFIC(b, ficha))) return e;
    if ((e = exportaUSO(b, numero))) return e;
    if ((e = exportaGAN(b, numero))) return e;
    return exportaOIN(b, numero);
}

// FIC is left out on purpose of the caller's test: motivo recognises the general line by its
// entity code column, before it asks here.
bool esTipoFicha(const QString& tipo)
{
    return tipo == QLatin1String("USO") || tipo == QLatin1String("GAN") || tipo == QLatin1String("OIN");
}

// The reason the CIF/NIF's blocks fail, empty when they pass; an unexpected error goes to e. From a block's byte
// offset only that block counts: another sheet of the same applicant further on is another block.
QString motivo(cClaseDatosADO& datos, const QString& cifNif, const QString& ruta, bool compararCodigo,
               const QString& carpeta, const QString& nombre, std::optional<qint64> posicion, Error& e)
{
    TextFile::Reader lector;
    if ((e = lector.open(ruta))) return {};
    // Clearing errno first means that the error built below carries the cause of this seek and not
    // an older one.
    errno = 0;
    if (posicion && !lector.seek(*posicion)) {
        e = SystemError::ofFile(ErrorNumber::DeviceIo, ruta, errno, {}, SystemError::Access::Read);
        return {};
    }
    const QString cif = Cp1252::toUpper(cifNif);
    const RecordLayoutTable& tabla = Funciones::oRegistrosFicha();
    // primera lets the "*" line at the starting offset pass. Without it, a search from posicion
    // would stop on the very line that opens its block.
    bool enBloque = false, generales = false, lineas = false, primera = true;
    long codigoFichero = 0;
    int numero = 0;
    QString l;
    while (Remesar::LineaMayusculas(lector, l, e)) {
        const bool marca = l.startsWith(QLatin1Char('*'));
        if (posicion && marca && !primera) break;
        primera = false;
        if (marca) {
            // Only the nine characters after the "*" are compared. Lines up to the next "*" line
            // are then counted or skipped according to this result.
            enBloque = l.mid(1, 9) == cif;
            continue;
        }
        if (!enBloque) continue;
        // Counts the applicant's lines without the "*" lines and runs on across blocks: after a
        // block of 4 lines, the first line of the applicant's next block is number 5.
        ++numero;
        const QString tipo = l.left(3);
        const RecordLayout* layout = tabla.find(tipo);
        // A type that is not in the table gets the same message as a line of the wrong length.
        if (!layout || l.size() != layout->length)
            return QStringLiteral("Longitud de la linea %1 incorrecta").arg(numero);
        if (const std::optional<int> en = layout->entityCodeAt()) {
            generales = true;
            bool numerico = false;
            // Layout columns count from 1 and mid counts from 0, hence the subtraction: column 10
            // is index 9. A layout with an entity code must also have a control code column, since
            // that is dereferenced here.
            codigoFichero = l.mid(*layout->controlCodeAt() - 1, 5).trimmed().toLong(&numerico);
            if (!numerico) {
                e = Error::make(ErrorNumber::InvalidCall,
                                QStringLiteral("El código de control de la línea %1 no es un número").arg(numero));
                return {};
            }
            const QString h = Remesar::HallazgoEntidad(
                datos, l.mid(*en - 1, 9),
                QStringLiteral("El código de entidad hace referencia a una provincia no meridana"), e);
            if (e || !h.isEmpty()) return h;
        } else if (esTipoFicha(tipo)) {
            lineas = true;
        } else {
            return QStringLiteral("Tipo de línea incorrecta (%1)").arg(tipo);
        }
    }
    // The loop ends both at the end of the file and on a read error, and only e tells them apart.
    // It has to be tested before the absence of lines is taken as a finding.
    if (e) return {};
    // An applicant who has no block in the file ends here too, because generales was never set.
    if (!generales) return QStringLiteral("Ficha sin datos generales");
    if (!lineas) return QStringLiteral("Ficha sin usos, ni ganadería ni otras incidencias");
    // The code is worked out last, once the structure has passed, and is set against the number
    // taken from the FIC line.
    return Remesar::HallazgoCodigo(CalculaDCIncidencias(cifNif, carpeta, nombre, posicion), compararCodigo,
                                   codigoFichero);
}

}  // namespace

bool MarcaLineaFicha(const QString& letras, QChar letra)
{
    if (letra == QLatin1Char(' ')) return false;
    // With "AR" the A column is set and the R column is not; "R" alone sets it.
    if (letra == QLatin1Char('R')) return letras == QLatin1String("R");
    return letras.contains(letra);
}

bool ExportarIncidencias(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int numero,
                         const QString& ruta)
{
    TextFile::Writer fichero;
    Error e = fichero.open(ruta, TextFile::Writer::Mode::Append);
    // The transaction covers the data object only. Lines already appended to the file stay there
    // when a later step fails.
    if (!e) e = datos.EnTransaccion([&] { return escribeFicha(datos, cifNif, numero, fichero); });
    // The file is closed in every case, but an error on closing is kept only when nothing failed
    // earlier, so the first cause is the one reported.
    if (const Error cierre = fichero.close(); !e) e = cierre;
    if (e) {
        prompter.reportError(e.at(kModuloFichas, QStringLiteral("ExportarIncidencias")));
        return false;
    }
    return true;
}

std::optional<std::pair<int, int>> ColumnasDCFicha(const QString& linea)
{
    // The FIC range ends where its layout says, while the other lines run to their own length: a
    // USO line of 100 characters gives 37 to 100.
    if (linea.startsWith(QLatin1String("FIC"))) return std::pair<int, int>{53, *registroFicha("FIC").controlRangeEnd};
    return std::pair<int, int>{37, int(linea.size())};
}

long CalculaDCIncidencias(const QString& cifNif, const QString& carpeta, const QString& nombre,
                          std::optional<qint64> posicion)
{
    return Funciones::CalculaDC(cifNif, carpeta, nombre, posicion, ColumnasDCFicha);
}

bool GuardaDCIncidencias(Prompter& prompter, const QString& ruta, long codigo, const QString& cifNif,
                         qint64 inicioBloque)
{
    if (Error e = Remesar::PatcheaCodigo(ruta, codigo, cifNif, inicioBloque, Funciones::oRegistrosFicha())) {
        prompter.reportError(e.at(Remesar::kModulo, QStringLiteral("GuardaDCIncidencias")));
        return false;
    }
    return true;
}

bool ComprobarRemesaIncidencias(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, const QString& ruta,
                                QString& mensaje, bool compararCodigo, const QString& carpeta, const QString& nombre,
                                std::optional<qint64> posicion)
{
    Error e;
    mensaje = motivo(datos, cifNif, ruta, compararCodigo, carpeta, nombre, posicion, e);
    if (e) {
        // A false result with text means a finding, so no text may remain beside an unexpected
        // error.
        mensaje.clear();
        prompter.reportError(e.at(Remesar::kModulo, QStringLiteral("ComprobarRemesaIncidencias")));
        return false;
    }
    return mensaje.isEmpty();
}

}  // namespace RemesarIncidencias
