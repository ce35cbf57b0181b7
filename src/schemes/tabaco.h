#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

#include "schemes/guardar_complementaria.h"
#include "shell/text/row_editor.h"

// frmTabaco: how the applicant sells tobacco (D00DE1.FDE1ENTTAB: 1 collective contract of a recognised producers'
// group, 2 individual producer; the group's CIF, name and number FDE1CIFAPA, FDE1RAZTAB, FDE1APATAB) and up to three
// registered cultivation contracts (D00CTR), held in memory by the window's line grid.
namespace Complementarias {

inline constexpr int kTabacoSinEntidad = 0;
inline constexpr int kTabacoColectivo = 1;
inline constexpr int kTabacoIndividual = 2;
inline constexpr int kMaxContratosTabaco = 3;

inline const QString kConsultaContratosTabaco = QStringLiteral("[Mantenimiento de contratos tabaco]");

// The contract grid's columns, as the named query gives them.
enum ColumnaTabaco { kTabNumero, kTabCodCma, kTabCCAA, kTabFecha, kTabRegistro, kTabCodVar, kTabVariedad, kTabKg };
// Their keys ("Numero", "CodCma", "CCAA", "Fecha", "Registro", "CodVar", "Variedad", "Kg").
const QStringList& ClavesContratoTabaco();

struct DatosTabaco {
    int entidad = kTabacoSinEntidad;  // FDE1ENTTAB
    QString razon;                    // FDE1RAZTAB
    QString cif;                      // FDE1CIFAPA
    QString numero;                   // FDE1APATAB as the field shows it (Null: empty)
    QVariant sello;                   // of the header row as read
};
bool LeeTabaco(cClaseDatosADO& datos, const QString& cifNif, int solicitud, DatosTabaco& d, Error& error);
// The application's contracts in grid order, the registration date as a date.
QList<QVariantList> LeeContratosTabaco(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

// Value lists of the grid: code and name, by name.
using Codigos = QList<QPair<QString, QString>>;
Codigos LeeComunidades(cClaseDatosADO& datos, Error& error);
Codigos LeeVariedadesTabaco(cClaseDatosADO& datos, Error& error);
// The code of a name of the list (the first with that name); empty when none.
QString CodigoDeNombre(const Codigos& lista, const QString& nombre);

inline const QString kFechaIncorrecta = QStringLiteral("Formato de fecha incorrecto");
// A typed registration date: six digits "ddmmyy" read as "dd/mm/yy"; nothing when the text is no date.
std::optional<QDate> FechaContrato(const QString& texto);
// The check of a typed cell: a registration date that is no date is refused with kFechaIncorrecta (error icon).
std::optional<Refusal> CompruebaCeldaTabaco(int columna, const QVariant& valor);
// What a typed cell holds once accepted: the registration date as a date, the kilograms as a number.
QVariant ValorCeldaTabaco(int columna, const QVariant& valor);
// The whole kilograms of a "Kg" cell; an empty cell is 0; nothing when it is not numeric.
std::optional<qlonglong> KilosContrato(const QVariant& valor);

inline const QString kFaltaComunidad =
    QStringLiteral("Debe indicar la Comunidad Autónoma donde se ha presentado el contrato");
inline const QString kFaltaFechaRegistro = QStringLiteral("Debe indicar la fecha de registro");
inline const QString kFaltaNumeroRegistro = QStringLiteral("Debe indicar el nº de registro");
inline const QString kFaltaVariedad = QStringLiteral("Debe indicar la variedad de tabaco");
inline const QString kFaltaKilos = QStringLiteral("Debe indicar la cantidad de tabaco en kg.");
inline const QString kKilosNoNumericos = QStringLiteral("Debe introducir un valor numérico para Kg");
// The row check of a contract: its first missing datum (error icon).
std::optional<Refusal> CompruebaContratoTabaco(const QVariantList& fila);

inline const QString kFaltaEntidadTabaco = QStringLiteral("Debe indicar el tipo de entidad asociativa del Tabaco");
inline const QString kNumeroAPANegativo = QStringLiteral("El número de A.P.A no puede ser 0");
inline const QString kNumeroAPCero = QStringLiteral("El número de A.P no puede ser 0");
// The number field as it is left: a text that sorts before "0" (a negative number, or an emptied field) is refused
// with kNumeroAPANegativo.
bool CompruebaNumeroAPA(const QString& texto, Prompter& prompter);
// The save's checks of the group data, each with its message; the field that failed, for the focus.
enum class CampoTabaco { Ninguno, Entidad, Razon, Cif, Numero };
CampoTabaco CompruebaTabaco(Prompter& prompter, const DatosTabaco& d);

// The save through the frame: the grid's pending contract committed and checked (compruebaContratos, by the
// window), the group data checked (the field that failed in fallo), then the header fields and the grid's contracts
// rewritten in grid order numbered from 1; the state goes back to 0 when the application declares tobacco. The
// stamp in d is renewed once the save went through.
Guardado GuardaTabaco(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, DatosTabaco& d,
                      const RowEditor& contratos, const std::function<bool()>& compruebaContratos, CampoTabaco& fallo);
// The delete of everything after the question: no kind, no group data, no contracts; refused on a closed
// application and stamped as the save is.
Guardado BorraTabaco(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, QVariant& sello);

// Tools that depend on what is stored: "ID_Borrar" while a kind is stored, "ID_BorrarContrato" while the grid has
// contracts and none is being added, "ID_Insertar" while it has fewer than three and none is being added.
ToolStates HerramientasTabaco(int entidadGuardada, int contratos, bool anadiendo);

}  // namespace Complementarias
