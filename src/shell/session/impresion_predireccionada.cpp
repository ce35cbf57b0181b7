/*
 * Finds the printer for a bank branch by scanning the branch file's lines and matching the result
 * against the installed printers. A lookup runs from the listed device to its installed position
 * and falls back to the default printer when either step finds nothing. Each lookup reloads the
 * shared line list, so edits to the file take effect without a restart.
 */
#include "shell/session/impresion_predireccionada.h"

#include "shell/session/principal.h"
#include "shell/text/text_file.h"

namespace Funciones {

void CargaImpresion(const QString& carpetaBD)
{
    aImpresion = QStringList{QString()};
    const QString ruta = Principal::FicheroImpresion(carpetaBD);
    if (ruta.isEmpty()) return;
    QStringList lineas;
    // A file that cannot be read counts as none.
    if (TextFile::readLines(ruta, lineas) || lineas.isEmpty()) return;
    aImpresion = lineas;
}

QString ImpresoraOficina(const QString& sucursal, const QString& carpetaBD, const InstalledPrinters& impresoras)
{
    CargaImpresion(carpetaBD);
    for (const QString& linea : std::as_const(aImpresion)) {
        // The length test matters for an empty branch: an empty line's left(4) would equal it. For
        // "0049;Laser" the branch is "0049" and mid(5) gives "Laser".
        if (linea.left(4) != sucursal || linea.size() < 4) continue;
        const QString dispositivo = linea.mid(5);
        return dispositivo.isEmpty() ? impresoras.defaultName() : dispositivo;
    }
    return impresoras.defaultName();
}

int IndiceImpresora(const QString& dispositivo, const InstalledPrinters& impresoras)
{
    const QStringList nombres = impresoras.names();
    for (int i = 0; i < nombres.size(); ++i)
        if (nombres[i].compare(dispositivo, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString ImpresoraSucursal(const QString& sucursal, const QString& carpetaBD, const InstalledPrinters& impresoras)
{
    const QString dispositivo = ImpresoraOficina(sucursal, carpetaBD, impresoras);
    const int i = IndiceImpresora(dispositivo, impresoras);
    // The installed spelling: printer names are case-sensitive where the printer is set by name.
    return i >= 0 ? impresoras.names().at(i) : impresoras.defaultName();
}

}  // namespace Funciones
