#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "shell/text/error.h"
#include "shell/text/interaction.h"

class DbfTable;
class cClaseDatosADO;

// The agency's diagnostic file and the table D00INC it fills: the file's fields, the applicant key, the values of a
// record as D00INC stores them, and the checks of the import dialog.
namespace Incidencias {

inline const QString kTablaDiagnostico = QStringLiteral("D00INC");

// The 45 fields of a diagnostic file, in their order.
const QStringList& CamposDiagnostico();

// Exactly the 45 fields, in order, names compared upper-cased.
bool FicheroCorrecto(const DbfTable& tabla);

// The applicant key from the file's three identity parts, in upper case.
QString ClaveSolicitante(const QString& cif, const QString& dni, const QString& nif);

// A province code of one character gets a leading zero; a municipality code is padded with zeros to three.
QString RellenaProvincia(const QString& codigo);
QString RellenaMunicipio(const QString& codigo);

// One record of the file as D00INC stores it.
struct RegistroDiagnostico {
    // The stored value of each of the file's fields 2 to 45 (CD_CER to FH_VISTO), in D00INC's column names
    // (ColumnasGuardadas()): decimals rounded half up to two and 0 when empty, whole numbers and location numbers
    // Null when empty, texts trimmed and empty when empty, the combined crop code in CD_CULTIVO and 0 in
    // CD_VARIEDA, FH_VALID and FH_CVD_ as "dd/mm/yyyy" text, FH_ACEPTAD and FH_VISTO as dates.
    QVariantList valores;
    QString cifNif;   // fIncCifNif
    QString leyenda;  // CD_CER, ",", the three identity parts, ",", CD_CRITERI
    // The field a key that fails ClaveValida is refused by: the one its control character comes from (CD_NIF, or
    // CD_DNI when the NIF part is empty).
    QString campoClave;
};
// The D00INC columns of RegistroDiagnostico::valores, in order.
const QStringList& ColumnasGuardadas();

// Reads the current record of the table (whose fields passed FicheroCorrecto). False when the record is damaged:
// a field of a type other than C, N, F, D or L, a number or a date that does not read, a text holding a control
// character (a NUL), no applicant or no criterion; campo then names the field: CD_DNI for a DNI part holding no
// digit but zeros or anything but digits (its control letter at the end apart), CD_NIF for a key without any letter.
bool LeeRegistro(const DbfTable& tabla, RegistroDiagnostico& registro, QString& campo);

// Whether an applicant key passes the applicant register's own CIF/NIF check. A key that names no applicant of the
// register must; one that names an applicant is his, whatever the check says.
bool ClaveValida(const QString& clave);

// What makes two incidences the same: their stored values (decimals to the hundredth, an empty text as an empty
// one), compared byte for byte.
QByteArray Identidad(const QVariantList& valores);

// "El fichero seleccionado no es válido."
inline const QString kFicheroNoValido = QStringLiteral("El fichero seleccionado no es válido.");
// The refusal of a file, the reason on a second line.
QString TextoFicheroNoValido(const QString& motivo);
// The refusal of a record that does not read: the file's 1-based record number and the field, when one is to blame.
QString TextoRegistroNoValido(int registro, const QString& campo);

// The dialog's proposal: the highest imported validation plus one, or 1 when none has been imported.
int PropuestaValidacion(cClaseDatosADO& datos, Prompter& prompter);

// A file of the split: its name without folder and extension is not empty and all digits.
bool EsFicheroTroceado(const QString& fichero);

// The check of the number before importing: whether the number was already imported (existe) and, when it was,
// the user's OK to go on (the question depends on troceado). False when the user cancels or the validation
// numbers cannot be read (reported under the dialog's name).
bool NumValCorrecto(cClaseDatosADO& datos, Prompter& prompter, const QString& fichero, int numVal, bool& troceado,
                    bool& existe);

// The caption of the row under way, shown a few times a second: made and painted for each of thousands of rows it
// would cost more than the rows' own work, and nobody could read it.
class LeyendaFila {
public:
    explicit LeyendaFila(ProgressSink& progreso) : progreso_(progreso) {}
    template <typename Texto>
    void muestra(Texto&& texto)
    {
        if (reloj_.isValid() && reloj_.elapsed() < 100) return;
        progreso_.setText(texto());
        reloj_.start();
    }

private:
    ProgressSink& progreso_;
    QElapsedTimer reloj_;
};

inline const QString kVentanaImportar = QStringLiteral("frmImportarDiagnostico");
inline const QString kTituloImportar = QStringLiteral("Importar fichero de diagnóstico");
inline const QString kFaltaFichero = QStringLiteral("Debe introducir el nombre del fichero de incidencias");
inline const QString kFaltaNumVal = QStringLiteral("Debe introducir el nº de validación del fichero de diagnóstico");
inline const QString kProcesoCancelado = QStringLiteral("Proceso cancelado por el usuario");

}  // namespace Incidencias
