#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "schemes/fila_complementaria.h"
#include "schemes/guardar_complementaria.h"

// frmAlegaDatos: the documents handed in with an allegation application, one mark per document and a free text for
// the others (D00ALD, one row per application).
namespace Complementarias {

inline const QString kTablaAlegaDoc = QStringLiteral("D00ALD");
inline const QString kOtrosDocumentos = QStringLiteral("FALDOCOTRO");
// The free text's length: the one line the documents' form has for it.
inline constexpr int kLongitudOtrosDocumentos = 255;

// The 41 marks in the table's order: general documents 1-5, livestock 1-5, declaration and areas 1-3, allowance
// 1-5, agri-environment 1-23.
const QStringList& MarcasAlegacion();

// The application's row (existe false when it has none yet).
[[nodiscard]] Error LeeDocumentosAlegacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                           FilaSolicitud& fila);
// The save through the frame: the row (inserted with every mark the first time) and the stamp, the application
// always reopened. fila carries the row as written once it went through.
Guardado GuardaDocumentosAlegacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                                   FilaSolicitud& fila);
// The delete after confirma (the window's questions): refused on a closed application and stamped as the save is.
Guardado BorraDocumentosAlegacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                                  FilaSolicitud& fila, const std::function<bool()>& confirma);

}  // namespace Complementarias
