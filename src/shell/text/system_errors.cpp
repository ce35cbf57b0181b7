#include "shell/text/system_errors.h"

namespace SystemError {

Error make(int number, const QString& detail)
{
    QString text;
    switch (number) {
    case ErrorNumber::InvalidCall: text = QStringLiteral("Llamada a procedimiento o argumento no válidos"); break;
    case ErrorNumber::TypeMismatch: text = QStringLiteral("No coinciden los tipos"); break;
    case ErrorNumber::FileNotFoundText: text = QStringLiteral("No se encontró el archivo"); break;
    case ErrorNumber::DeviceIo: text = QStringLiteral("Error de E/S de dispositivo"); break;
    case ErrorNumber::PermissionDenied: text = QStringLiteral("Permiso denegado"); break;
    case ErrorNumber::PathFileAccess: text = QStringLiteral("Error de acceso a la ruta o el archivo"); break;
    case ErrorNumber::PathNotFoundText: text = QStringLiteral("No se encontró la ruta de acceso"); break;
    default: text = QStringLiteral("Error %1").arg(number); break;
    }
    if (!detail.isEmpty()) text += QStringLiteral(": ") + detail;
    return Error::make(number, text);
}

}  // namespace SystemError
