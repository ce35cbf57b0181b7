/*
 * Stamps a control code into a block of a remittance file by overwriting the block in place. Both
 * public functions end in escribe, which takes the bytes from the disk or from the caller, has
 * parchea upper-case them and insert the code, and writes them back at the same offset. This works
 * only while the length stays the same, so parchea rejects a result of another size. PatcheaCodigo
 * returns its Error, while GuardaDC reports it through the Prompter.
 */
#include "remittance/guarda_dc.h"

#include <QFile>
#include <QStringView>
#include <cerrno>

#include "remittance/bloque.h"
#include "shell/text/cp1252.h"
#include "shell/text/interaction.h"
#include "shell/text/registros_remesa.h"
#include "shell/text/system_errors.h"

namespace Remesar {

namespace {

// The block's bytes (from its "*" line to the file's end) upper-cased and coded.
Error parchea(QByteArray& bytesBloque, long codigo, const QString& cifNif, const QString& ruta, qint64 inicio,
              const RecordLayoutTable& tabla)
{
    const QString texto = Cp1252::toUpper(Cp1252::decode(bytesBloque));
    // Both sides of the comparison are upper-cased, so an identifier given in lower case still
    // finds its block.
    const QString cif = Cp1252::toUpper(cifNif);
    QString salida;
    salida.reserve(texto.size());
    const auto noEmpieza = [&] {
        return Error::make(
            ErrorNumber::InvalidCall,
            QStringLiteral("El bloque de %1 no empieza en la posición %2 de %3").arg(cifNif).arg(inicio).arg(ruta));
    };
    // Always five characters, since escribe admits 0 to 99999 only: 42 becomes 00042.
    const QString codigoTexto = QString::number(codigo).rightJustified(5, QLatin1Char('0'));
    bool enBloque = false;
    qsizetype desde = 0;
    while (desde < texto.size()) {
        qsizetype fin = desde;
        while (fin < texto.size() && texto[fin] != QLatin1Char('\r') && texto[fin] != QLatin1Char('\n')) ++fin;
        QString linea = texto.mid(desde, fin - desde);
        if (linea.startsWith(QLatin1Char('*'))) {
            // Columns 2 to 10 of a "*" line name the block's owner. Another owner's line turns
            // patching off until the next "*" line.
            enBloque = linea.mid(1, 9) == cif;
            if (desde == 0 && !enBloque) return noEmpieza();
        } else if (desde == 0) {
            return noEmpieza();
        } else if (enBloque) {
            const RecordLayout* layout = tabla.find(linea.left(3));
            const std::optional<int> en = layout ? layout->controlCodeAt() : std::nullopt;
            // Layout positions count from 1: position 10 replaces indexes 9 to 13 and needs at
            // least 14 characters. Shorter lines and lines without a code position keep their
            // text.
            if (en && *en + 4 <= linea.size()) linea.replace(*en - 1, 5, codigoTexto);
        }
        // The line's end as it is: CR LF, LF or CR.
        qsizetype siguiente = fin;
        // A last line without an ending leaves siguiente at the end of the text, which stops the
        // loop.
        if (siguiente < texto.size())
            siguiente += texto[siguiente] == QLatin1Char('\r') && siguiente + 1 < texto.size() &&
                                 texto[siguiente + 1] == QLatin1Char('\n')
                             ? 2
                             : 1;
        salida += linea;
        salida += QStringView(texto).mid(fin, siguiente - fin);
        desde = siguiente;
    }
    // An empty block never enters the loop, so it is refused here.
    if (texto.isEmpty()) return noEmpieza();
    QByteArray bytes;
    // The caller's bytes are replaced only after this check.
    if (!Cp1252::encode(salida, bytes) || bytes.size() != bytesBloque.size())
        return Error::make(ErrorNumber::InvalidCall, QStringLiteral("El bloque de %1 cambia de longitud").arg(cifNif));
    bytesBloque = bytes;
    return {};
}

// The file from inicio written over with bytes; without leido the file is read first and patched.
Error escribe(const QString& ruta, long codigo, const QString& cifNif, qint64 inicio, const RecordLayoutTable& tabla,
              QByteArray* leido)
{
    if (codigo < 0 || codigo > 99999)
        return Error::make(ErrorNumber::InvalidCall, QStringLiteral("Código de control no válido: %1").arg(codigo));
    QFile f(ruta);
    if (!f.exists()) return SystemError::ofFile(ErrorNumber::FileNotFoundText, ruta, ENOENT);
    // Cleared so that a failure which sets no errno does not report an older one.
    errno = 0;
    if (!f.open(QIODevice::ReadWrite) || !f.seek(inicio))
        return SystemError::ofFile(ErrorNumber::PermissionDenied, ruta, errno);
    QByteArray enFichero;
    if (!leido) {
        errno = 0;
        enFichero = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return SystemError::ofFile(ErrorNumber::DeviceIo, ruta, errno, f.errorString(), SystemError::Access::Read);
        leido = &enFichero;
    }
    // The patch is done in memory first, so a refused block leaves the file untouched.
    if (Error e = parchea(*leido, codigo, cifNif, ruta, inicio, tabla)) return e;
    errno = 0;
    // Reading moved the file position to the end, hence the second seek.
    if (!f.seek(inicio) || f.write(*leido) != leido->size() || !f.flush())
        return SystemError::ofFile(ErrorNumber::DeviceIo, ruta, errno, f.errorString());
    return {};
}

}  // namespace

Error PatcheaCodigo(const QString& ruta, long codigo, const QString& cifNif, qint64 inicio,
                    const RecordLayoutTable& tabla)
{
    return escribe(ruta, codigo, cifNif, inicio, tabla, nullptr);
}

bool GuardaDC(Prompter& prompter, const QString& ruta, long codigo, const QString& cifNif, qint64 inicioBloque,
              QByteArray& bloque)
{
    if (Error e = escribe(ruta, codigo, cifNif, inicioBloque, Funciones::oRegistrosRemesa(), &bloque)) {
        prompter.reportError(e.at(kModulo, QStringLiteral("GuardaDC")));
        return false;
    }
    return true;
}

}  // namespace Remesar
