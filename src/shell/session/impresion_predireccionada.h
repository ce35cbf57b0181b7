#pragma once

#include <QString>
#include <QStringList>

// The printers installed on the workstation; the windows answer with Qt's list, tests with a fake.
class InstalledPrinters {
public:
    virtual ~InstalledPrinters() = default;
    // Device names as installed, in the system's order.
    virtual QStringList names() const = 0;
    // The default printer's device name; empty when there is none.
    virtual QString defaultName() const = 0;
};

// Pre-addressed printing: each applicant's forms go to the printer that the database folder's "Impresion.txt"
// lists for the applicant's bank branch (columns 1-4 the branch, column 5 any separator, from column 6 the device
// name as written).
namespace Funciones {

// The file's lines, the first at index 0; one empty line when there is no file.
inline QStringList aImpresion{QString()};

// Reads the file of the database folder (found without regard to letter case) again into aImpresion, as
// Windows-1252 text.
void CargaImpresion(const QString& carpetaBD);
// The device listed for the branch (the first line whose first four characters are the branch), read from the file
// at every call; the default printer when none is listed or the device name is empty.
QString ImpresoraOficina(const QString& sucursal, const QString& carpetaBD, const InstalledPrinters& impresoras);
// Position of the first installed printer of that device name, without regard to letter case; -1 when none.
int IndiceImpresora(const QString& dispositivo, const InstalledPrinters& impresoras);
// The printer of an applicant's branch (empty when he has no bank row): the installed printer listed for it,
// named as installed, else the default printer.
QString ImpresoraSucursal(const QString& sucursal, const QString& carpetaBD, const InstalledPrinters& impresoras);

}  // namespace Funciones
