/*
 * Exports the rows of one stored query to a tab-separated text file and builds the path that file
 * goes by. The export checks the file name first, then runs the query, and opens the file only
 * once it has a result, so a refusal at either earlier step leaves an existing file untouched.
 */
#include "shell/report/solicitudes_5ha.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "shell/db/cclasedatosado.h"
#include "shell/text/spanish_text.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"

namespace Funciones {

QString RutaFicheroSolicitudes5ha(const QString& carpetaBD, const QString& codigoEntidad)
{
    return QDir(carpetaBD).filePath(QStringLiteral("d5_") + codigoEntidad + QStringLiteral(".txt"));
}

Error FicheroSolicitudes5ha(cClaseDatosADO& datos, const QString& ruta, bool* escrito)
{
    if (escrito) *escrito = false;
    // The entity code names the file: only letters and digits make a name inside the folder.
    static const QRegularExpression nombre(QStringLiteral("^d5_[A-Za-z0-9]*\\.txt$"));
    // Only the last part of the path is tested. A code such as "12/3" yields the file name
    // "3.txt", which is refused, while an empty code yields "d5_.txt", which passes.
    if (!nombre.match(QFileInfo(ruta).fileName()).hasMatch())
        return SystemError::make(ErrorNumber::InvalidCall, QDir::toNativeSeparators(ruta));
    const std::optional<RowList> filas = datos.EjecutaQuery(QStringLiteral("[Listado solicitudes <=5]"));
    if (!filas) return {};
    TextFile::Writer fichero;
    if (Error e = fichero.open(ruta, TextFile::Writer::Mode::Replace)) return e;
    Error e;
    const int cif = filas->columnIndex(QStringLiteral("CIF/NIF"));
    const int sup = filas->columnIndex(QStringLiteral("Superficie"));
    const int ent = filas->columnIndex(QStringLiteral("FSOLCODENT"));
    // The first failed write ends the loop. The area goes out multiplied by 100, so 4.25 becomes
    // 425.
    for (int r = 0; r < filas->rowCount() && !e; ++r)
        e = fichero.writeLine(SpanishText::valueText(filas->value(r, cif)) + QLatin1Char('\t') +
                              SpanishText::number(filas->value(r, sup).toDouble() * 100) + QLatin1Char('\t') +
                              SpanishText::valueText(filas->value(r, ent)));
    // Closing happens even after a failed write, and its own error counts only when no earlier one
    // is held, so the first cause is the one returned.
    if (const Error cierre = fichero.close(); !e) e = cierre;
    // A file the drive cut short is never left for the agency.
    if (e) {
        QFile::remove(ruta);
        return e;
    }
    if (escrito) *escrito = true;
    return {};
}

}  // namespace Funciones
