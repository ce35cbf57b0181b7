#include "remittance/guarda_dc.h"

#include <QFile>
#include <QStringView>

#include "remittance/bloque.h"
#include "shell/text/cp1252.h"
#include "shell/text/interaction.h"
#include "shell/text/registros_remesa.h"
#include "shell/text/system_errors.h"

namespace Remesar {

namespace {

}  // namespace

Error PatcheaCodigo(const QString& ruta, long codigo, const QString& cifNif, qint64 inicio, const RecordLayoutTable& tabla)
{
    if (codigo < 0 || codigo > 99999)
        return Error::make(ErrorNumber::InvalidCall, QStringLiteral("Código de control no válido: %1").arg(codigo));
    QFile f(ruta);
    if (!f.exists()) return SystemError::make(ErrorNumber::FileNotFoundText, ruta);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(inicio)) return SystemError::make(ErrorNumber::PermissionDenied, ruta);
    const QByteArray leido = f.readAll();
    if (f.error() != QFileDevice::NoError) return SystemError::make(ErrorNumber::DeviceIo, ruta);
    const QString texto = Cp1252::toUpper(Cp1252::decode(leido));
    const QString cif = Cp1252::toUpper(cifNif);
    QString salida;
    salida.reserve(texto.size());
    const auto noEmpieza = [&] {
        return Error::make(ErrorNumber::InvalidCall,
                           QStringLiteral("El bloque de %1 no empieza en la posición %2 de %3").arg(cifNif).arg(inicio).arg(ruta));
    };
    const QString codigoTexto = QString::number(codigo).rightJustified(5, QLatin1Char('0'));
    bool enBloque = false;
    qsizetype desde = 0;
    while (desde < texto.size()) {
        qsizetype fin = desde;
        while (fin < texto.size() && texto[fin] != QLatin1Char('\r') && texto[fin] != QLatin1Char('\n')) ++fin;
        QString linea = texto.mid(desde, fin - desde);
        if (linea.startsWith(QLatin1Char('*'))) {
            enBloque = linea.mid(1, 9) == cif;
            if (desde == 0 && !enBloque) return noEmpieza();
        } else if (desde == 0) {
            return noEmpieza();
        } else if (enBloque) {
            const RecordLayout* layout = tabla.find(linea.left(3));
            const std::optional<int> en = layout ? layout->controlCodeAt() : std::nullopt;
            if (en && *en + 4 <= linea.size()) linea.replace(*en - 1, 5, codigoTexto);
        }
        // The line's end as it is: CR LF, LF or CR.
        qsizetype siguiente = fin;
        if (siguiente < texto.size())
            siguiente += texto[siguiente] == QLatin1Char('\r') && siguiente + 1 < texto.size() &&
                                 texto[siguiente + 1] == QLatin1Char('\n')
                             ? 2
                             : 1;
        salida += linea;
        salida += QStringView(texto).mid(fin, siguiente - fin);
        desde = siguiente;
    }
    if (texto.isEmpty()) return noEmpieza();
    QByteArray bytes;
    if (!Cp1252::encode(salida, bytes) || bytes.size() != leido.size())
        return Error::make(ErrorNumber::InvalidCall, QStringLiteral("El bloque de %1 cambia de longitud").arg(cifNif));
    if (!f.seek(inicio) || f.write(bytes) != bytes.size() || !f.flush()) return SystemError::make(ErrorNumber::DeviceIo, ruta);
    return {};
}

bool GuardaDC(Prompter& prompter, const QString& ruta, long codigo, const QString& cifNif, qint64 inicioBloque)
{
    if (Error e = PatcheaCodigo(ruta, codigo, cifNif, inicioBloque, Funciones::oRegistrosRemesa())) {
        prompter.reportError(e.at(kModulo, QStringLiteral("GuardaDC")));
        return false;
    }
    return true;
}

}  // namespace Remesar
