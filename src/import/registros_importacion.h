#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

#include "remittance/calcula_dc.h"
#include "shell/text/error.h"
#include "shell/text/fixed_record.h"
#include "shell/text/interaction.h"
#include "shell/text/registros_remesa.h"

namespace TextFile {
class Reader;
}

// The application remittance records as the import reads them: every line through the description of its type,
// never through columns of its own.
namespace Importar {

inline const QString kVentana = QStringLiteral("frmImportarSolicitudesPAC");

// The description the import reads a type with: the record's own (PC2 with PC1's), its flags read as yes only for
// "S", its dates leniently (birth dates never after the campaign), and the few fields that the import reads as
// numbers or by their leading digits where the writer keeps text or a constant. nullptr for a type without one,
// whose lines are passed over.
const RecordLayout* DescripcionLectura(const QString& tipo);

// The same for the records of an incidence sheet's block (FIC, USO, GAN, OIN), read at their writer's columns.
const RecordLayout* DescripcionLecturaFicha(const QString& tipo);

// One record line read through its description.
class LineaRemesa {
public:
    QString tipo;    // the line's own three characters: PC2 for a PC2 line
    int numero = 0;  // of the line in its file
    QString linea;
    const RecordLayout* layout = nullptr;
    FixedRecord::Values valores;

    QVariant valor(const char* campo) const { return valores.value(QLatin1String(campo)); }
    QString texto(const char* campo) const { return valor(campo).toString(); }  // trimmed
    // The field's characters as they stand, blanks where the line ends before them.
    QString bruto(const char* campo) const;
    qint64 entero(const char* campo) const { return valor(campo).toLongLong(); }
    // Rounded half up to two decimals.
    double area(const char* campo) const;
    // Null when the characters are no valid date.
    QVariant fecha(const char* campo) const { return valor(campo); }
    bool marca(const char* campo) const { return valor(campo).toBool(); }
    // Whether the field's one character is that letter, upper-cased as every flag is read (FixedRecord::markIs).
    bool esLetra(const char* campo, char letra) const { return FixedRecord::markIs(bruto(campo), letra); }
    // The characters of a CIF/NIF column's described parts ("FSOLNIFCON/1" to "/3"), joined.
    QString partesNif(const char* columna) const;
    // A coordinate: the digits of the field over ten to the power of the count in its "/decimales" field; nothing
    // when the value does not keep in its column (a decimal rounded to hundredths).
    std::optional<double> coordenada(const char* campo) const;
};

// A record line as the readers take it: the block's first as it stands, the others upper-cased.
QString RegistroLeido(const QString& linea, bool primera);
// Whether a DG0 line marks a modification: "M" at its column 71 as the control code reads the line, upper-cased,
// so that a block sharing the code of a modification's block is never taken for an ordinary application.
bool MarcaModificacion(const LineaRemesa& dg0);

// Reads the line through its type's description. False, with the reason naming the record type and the field,
// when the import must refuse it: it ends before a field other than its trailing text, it is longer than its
// record, a number, area or amount field holds other characters than digits, or a coordinate does not keep in its
// column. True for a type without description too (layout stays nullptr).
bool LeeRegistro(const QString& linea, int numero, LineaRemesa& leida, QString& motivo);
// The same for a line of a sheet's block.
bool LeeRegistroFicha(const QString& linea, int numero, LineaRemesa& leida, QString& motivo);
// The same through the given description (nullptr: a type without one).
bool LeeRegistroCon(const RecordLayout* layout, const QString& linea, int numero, LineaRemesa& leida, QString& motivo);

// A CIF/NIF read from outside as the database keeps it: in upper case, as the windows store what a clerk types.
inline QString CifNifLocal(const QString& cifNif) { return cifNif.toUpper(); }

// Whether a line opens a block ("*" and the CIF/NIF), and that CIF/NIF (its columns 2-10, trailing blanks removed)
// as the database keeps it.
inline bool EsCabeceraBloque(const QString& linea) { return linea.startsWith(QLatin1Char('*')); }
QString CifNifBloque(const QString& linea);
// Reads the block's "*" line at the byte offset; false when the file no longer has that block's line there.
bool AbreBloque(TextFile::Reader& lector, qint64 posicion, const QString& cifNifBloque, QString& linea);
// The control code that the data of the block whose "*" line starts at the byte offset give, its lines counted over
// the columns given (an application's or a sheet's), as the writer of the block computed it; empty lines passed over,
// and nothing read on after the line that starts at ultimo (the block's last record, as a check of the block found
// it). Negative when the block gives no code, as Funciones::CalculaDC.
long CodigoBloqueLeido(TextFile::Reader& lector, qint64 posicion, qint64 ultimo, const Funciones::ColumnasDC& columnas);
// The one box that ends a run: the text, then each account of what the run passed over after a blank line; nothing
// when there is nothing to say.
void AvisoFinal(Prompter& prompter, const QString& texto, const QStringList& apartados, Icon icono);
// The blocks a run passed over with nothing of them written, each told by its CIF/NIF in the one box that ends the
// run: those whose control code is not the one their data give, and those already in the database.
struct BloquesOmitidos {
    QStringList codigoDistinto;
    QStringList yaImportados;
    // Not passed over, but told with them: the subrogated breeds of the blocks written that took the species of
    // the first breed of their code, no breed having their name.
    QStringList razasSinNombre;
    // The box: texto, then an account of each kind, one CIF/NIF (or breed) a line, the second's text from ya (it
    // names applications or sheets); with the icon given, else a warning when a block was refused or a breed taken
    // by its code alone and information when not. Nothing when there is nothing to say.
    void avisa(Prompter& prompter, const QString& texto, const std::function<QString(const QStringList&)>& ya,
               std::optional<Icon> icono = std::nullopt) const;
};
// Opens the file a pre-load reads. A file or folder that is not there is told (the sentence of its class, naming the
// path) and gives false with no error; any other failure gives false with the error.
bool AbreFicheroPrecarga(TextFile::Reader& lector, Prompter& prompter, const QString& ruta, Error& error);
// The error of a file changed since its pre-load.
Error FicheroCambiado(const QString& ruta);
// Why a block's "*" line cannot be imported; empty when its CIF/NIF holds only letters and digits.
QString FalloCabeceraBloque(const QString& linea);

}  // namespace Importar
