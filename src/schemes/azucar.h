#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

#include "schemes/guardar_complementaria.h"
#include "shell/text/row_editor.h"

// frmAzucar: the sugar delivery contracts of an application (D00CTA), at most four individual and two collective
// lines, held in memory by the window's line grid; a collective contract names the producer that signed it.
namespace Complementarias {

inline constexpr int kAzucarIndividual = 1;
inline constexpr int kAzucarColectivo = 2;
inline constexpr int kMaxLineasAzucar = 6;
inline constexpr int kMaxIndividualesAzucar = 4;
inline constexpr int kMaxColectivasAzucar = 2;

inline const QString kConsultaContratosAzucar = QStringLiteral("[Mantenimiento de contratos Azucar]");

// The grid's columns, as the named query gives them.
enum ColumnaAzucar {
    kAzuNumero,
    kAzuTipo,
    kAzuRazonEmpresa,
    kAzuFactoria,
    kAzuContrato,
    kAzuRazonProductor,
    kAzuCifProductor
};
// Their keys ("Numero", "TipoContrato", "RAZAZU", "FACAZU", "CONTAZU", "RAZPRA", "CIFPRA").
const QStringList& ClavesContratoAzucar();

QList<QVariantList> LeeContratosAzucar(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

inline const QString kAntesTipoContrato = QStringLiteral("Antes debe especificar el tipo de contrato");
// Whether a cell may be edited: the company, factory and contract once a type is chosen (before it the user is told
// why, see InicioEdicionAzucar), the producer's columns on a collective line only (or before a type is chosen).
bool EditableAzucar(const QVariantList& fila, int columna);
// The user sets out to edit a cell of a line without a type: refused with kAntesTipoContrato (error icon).
std::optional<Refusal> InicioEdicionAzucar(const QVariantList& fila, int columna);
// The check of a typed producer CIF: a valid company CIF (its messages; empty refused too), a valid NIF refused
// with the NIF message. The refusal carries no message: they were shown.
std::optional<Refusal> CompruebaCeldaAzucar(int columna, const QVariant& valor, Prompter& prompter);

inline const QString kFaltaTipoContrato = QStringLiteral("Debe indicar el tipo de contrato");
inline const QString kFaltaRazonAzucarera = QStringLiteral("Debe indicar la Razón Social de la Empresa Azucarera");
inline const QString kFaltaFactoria = QStringLiteral("Debe indicar la Factoría");
inline const QString kFaltaNumeroContrato = QStringLiteral("Debe indicar el número de contrato");
inline const QString kFaltaRazonProductor = QStringLiteral("Debe indicar la Razón Social del Productor");
inline const QString kFaltaCifProductor = QStringLiteral("Debe indicar CIF del Productor");
// The row check of a line: its first missing datum (error icon).
std::optional<Refusal> CompruebaContratoAzucar(const QVariantList& fila);

inline const QString kMasDeCuatroIndividuales =
    QStringLiteral("No puede acumular más de 4 líneas para contrato individual");
inline const QString kMasDeDosColectivas = QStringLiteral("No puede acumular más de 2 líneas para contrato colectivo");
// The limits of the save: at most four individual and two collective lines (information icon).
bool CompruebaCuposAzucar(const QList<QVariantList>& filas, Prompter& prompter);

// The save through the frame (comprueba: the grid's pending line committed and checked by the window; then the
// limits): the grid's lines rewritten in grid order numbered from 1, an individual line without producer; the state
// goes back to 0 when the application declares sugar beet ("082" or "126").
Guardado GuardaAzucar(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                      const RowEditor& lineas, const std::function<bool()>& comprueba);

// Tools: a modified window neither deletes nor inserts; "ID_Borrar" while the grid has lines and none is being
// added, "ID_Insertar" while it has fewer than six and none is being added.
ToolStates HerramientasAzucar(int lineas, bool anadiendo, bool modificado);

}  // namespace Complementarias
