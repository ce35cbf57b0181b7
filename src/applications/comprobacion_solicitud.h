#pragma once

#include <QString>
#include <QVariant>

#include "shell/db/funciones_consultas.h"
#include "shell/text/error.h"

class cClaseDatosADO;

// The consultation of an application's errors, checking list and allegation texts, and the rules of the
// allegation dialog.
namespace Solicitudes {

// FALETIPO of the three allegation texts.
enum TipoAlegacion { kAlegacionPAC = 97, kAlegacionIC = 98, kAlegacionAMB = 99 };

struct Alegaciones {
    QString pac;
    QString ic;
    QString amb;
    bool hayAlguna() const { return !pac.isEmpty() || !ic.isEmpty() || !amb.isEmpty(); }
};
inline constexpr int kMaxAlegacion = 255;

// The three texts of the application; a missing row gives the empty text.
[[nodiscard]] Error LeeAlegaciones(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Alegaciones& textos);

// Writes [CIFNIF] and [Solicitud] for the error and checking-list queries.
[[nodiscard]] Error ParametrosComprobacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

inline const QString kConsultaErrores = QStringLiteral("[Errores en Declaración]");
inline const QString kConsultaDocumentos = QStringLiteral("[Listado de comprobación (Documentos)]");
inline const QString kConsultaCroquis = QStringLiteral("[Listado de comprobación (Croquis)]");

// The errors as the grid shows them (datos[field][row]): a 0 in an integer column is empty, and the code column
// is emptied on the extra-text rows of an error (order not 0) so that only its first row shows the code.
void MuestraErrores(Funciones::RowArray& filas, int columnaCodigo, int columnaOrden);
// A plan's mark: "Sí" for "S", "No" for "N", "Exento" for "E"; anything else as it is.
QVariant MarcaCroquis(const QVariant& marca);

// Frame caption of an allegation text: the long prompt when it may be edited, its short name otherwise.
QString TituloAlegacion(TipoAlegacion tipo, bool editable);

}  // namespace Solicitudes
