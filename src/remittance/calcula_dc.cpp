/*
 * Computes an application block's control code by carrying one running value through the counted
 * columns of its records. The file overloads go through calcula, which checks the CIF/NIF and
 * opens the file; the byte overload makes the same check and reads from memory. Both hand
 * CodigoDeBloque a line reader and a function that picks the columns, so the block rules exist
 * once for either source.
 */
#include "remittance/calcula_dc.h"

#include <QDir>
#include <QFileInfo>

#include "shell/text/cp1252.h"
#include "shell/text/registros_remesa.h"

namespace Funciones {

namespace {

// Lines that close an application block without entering its code.
bool fueraDelCodigo(QStringView tipo)
{
    // The match is exact and case-sensitive, so the type must come from a line already
    // upper-cased, as CodigoDeBloque passes it.
    for (const char* t : {"ERR", "ALE", "IMP", "ADI", "I38"})
        if (tipo == QLatin1String(t)) return true;
    return false;
}

bool cifValido(const QString& cif)
{
    for (const QChar c : cif)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    return true;
}

long calcula(const QString& cifNif, const QString& carpeta, const QString& nombre, std::optional<qint64> posicion,
             const ColumnasDC& columnas = ColumnasDCSolicitud)
{
    const QString cif = Cp1252::toUpper(cifNif);
    if (!cifValido(cif)) return kDCCifNifIncorrecto;
    const QString ruta = QDir(carpeta).filePath(nombre);
    if (!QFileInfo(ruta).isFile()) return kDCSinFichero;
    TextFile::Reader lector;
    if (lector.open(ruta)) return kDCNoSeAbre;
    // Position 0 differs from no position: with 0 the first line must open the block, without one
    // the whole file is searched.
    if (posicion && !lector.seek(*posicion)) return kDCErrorLectura;
    return CodigoDeBloque(
        cif, [&](QString& l) { return lector.next(l); }, posicion.has_value(), columnas);
}

}  // namespace

long CalculaDC(const QString& cifNif, const QString& carpeta, const QString& nombre)
{
    return calcula(cifNif, carpeta, nombre, std::nullopt);
}

long CalculaDC(const QString& cifNif, const QString& carpeta, const QString& nombre, qint64 posicion)
{
    return calcula(cifNif, carpeta, nombre, posicion);
}

long CalculaDC(const QString& cifNif, const QString& carpeta, const QString& nombre, std::optional<qint64> posicion,
               const ColumnasDC& columnas)
{
    return calcula(cifNif, carpeta, nombre, posicion, columnas);
}

long CalculaDC(const QString& cifNif, const QByteArray& bloque)
{
    const QString cif = Cp1252::toUpper(cifNif);
    if (!cifValido(cif)) return kDCCifNifIncorrecto;
    TextFile::Reader lector;
    // With no file involved, kDCSinFichero and kDCNoSeAbre cannot come from this overload.
    lector.openBytes(bloque);
    return CodigoDeBloque(
        cif, [&](QString& l) { return lector.next(l); }, true, ColumnasDCSolicitud);
}

std::optional<std::pair<int, int>> ColumnasDCSolicitud(const QString& linea)
{
    const QStringView tipo = QStringView(linea).left(3);
    if (fueraDelCodigo(tipo)) return std::nullopt;
    const RecordLayout* layout = oRegistrosRemesa().find(tipo.toString());
    // A line shorter than 29 still gets a range here; CodigoDeBloque skips it because its start
    // lies past the end.
    if (!layout || !layout->controlRangeEnd) return std::pair<int, int>{29, int(linea.size())};
    // DG0 and DG7 count from their zeros at 49; PGR from after its longer key; VN0 from 29.
    const FixedRecord::Field* ceros = layout->field(QStringLiteral("CerosClave"));
    // The order of the tests matters: a layout with a control code position starts at 49 even if
    // it also has CerosClave. A CerosClave ending at column 30 gives 31.
    const int desde = layout->controlCodeAt() ? 49 : ceros ? ceros->end() + 1 : 29;
    return std::pair<int, int>{desde, *layout->controlRangeEnd};
}

long CodigoDeBloque(const QString& cifNif, const LeeLineaDC& lee, bool enPrimeraLinea, const ColumnasDC& columnas)
{
    using Status = TextFile::Reader::Status;
    QString linea;
    for (;;) {
        const Status s = lee(linea);
        if (s == Status::Failed) return kDCErrorLectura;
        if (s != Status::Line) return kDCSinBloque;
        const QString mayusculas = Cp1252::toUpper(linea);
        // Nine characters after the asterisk are compared; whatever follows them on the line is
        // ignored.
        if (mayusculas.startsWith(QLatin1Char('*')) && mayusculas.mid(1, 9) == cifNif) break;
        if (enPrimeraLinea) return kDCSinBloque;
    }
    Status s = lee(linea);
    if (s == Status::Failed) return kDCErrorLectura;
    if (s != Status::Line || linea.size() < 4) return kDCSinBloque;
    // The value passes from line to line, so the code depends on the records' order as well as
    // their content.
    int h = 0;
    while (!linea.startsWith(QLatin1Char('*'))) {
        const QString mayusculas = Cp1252::toUpper(linea);
        if (const auto c = columnas(mayusculas)) {
            // Columns are 1-based and inclusive, string offsets 0-based. A range of 29 to 40 on a
            // 35-character line starts at offset 28 and takes 35 - 28 = 7 characters.
            const int desde = c->first - 1;
            if (desde < mayusculas.size())
                h = CodigoControlSigue(
                    h, QStringView(mayusculas).mid(desde, std::min<qsizetype>(c->second, mayusculas.size()) - desde));
        }
        s = lee(linea);
        // A failed read discards the partial value, whereas the end of the file closes the last
        // block normally.
        if (s == Status::Failed) return kDCErrorLectura;
        if (s != Status::Line) break;
    }
    return h;
}

}  // namespace Funciones
