#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "applications/comprobacion_solicitud.h"
#include "shell/db/funciones_consultas.h"
#include "shell/text/error.h"

class Prompter;
class QObject;
class cClaseDatosADO;

// The allegation texts and the documentation errors of the print preparation: the PAC, IC and AMB texts (codes 97,
// 98, 99 of the document checklist) kept only while their document is marked, and the findings of type "D" that a
// required document or plan left unmarked produces.
namespace Impresion {

struct Croquis;

// A document of the checklist as the preparation lists it.
struct FilaDocumento {
    bool marcado = false;
    QString documento;
    int codigo = 0;
    int errorDocumentacion = 0;  // the finding raised when it is left unmarked; 0 for none
};

// One documentation error: finding code, its text, form and parcel (0 and 0 for a document).
struct ErrorDocumentacion {
    qint64 codigo = 0;
    QString texto;
    int impreso = 0;
    int parcela = 0;
};

inline constexpr int kCroquisNoPresentado = 2101;
inline const QString kTipoErrorDocumentacion = QStringLiteral("D");

// Where the allegation dialog of the application file opens.
struct VentanaAlegaciones {
    cClaseDatosADO& datos;
    Prompter& prompter;
    QObject* ventana = nullptr;
};

// Shows the allegation dialog ("frmAlegaciones", reached by name) with the texts and which of them may be edited,
// and takes the texts back. True when at least one text is not empty (ID_Alegaciones is then enabled).
bool MuestraAlegaciones(const VentanaAlegaciones& v, Solicitudes::Alegaciones& textos, bool editarPAC, bool editarIC,
                        bool editarAMB);

// The check after the mark of a document changed: a marked 97, 98 or 99 opens the dialog with only its text
// editable and is unmarked again when that text comes back empty; an unmarked one clears its text. True when at
// least one text is not empty.
bool CompruebaAlegacionesDocumento(const VentanaAlegaciones& v, FilaDocumento& fila, Solicitudes::Alegaciones& textos);

// Replaces the application's D00ALE rows: each text whose document is listed and marked and which is not empty is
// stored trimmed, in its first 255 characters; the other texts are cleared. guardados: the texts as stored.
// Inside the caller's transaction when there is one.
[[nodiscard]] Error GuardaAlegaciones(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                      const QList<FilaDocumento>& documentos, Solicitudes::Alegaciones& textos,
                                      Solicitudes::Alegaciones& guardados);

// The lines the checking list prints for these documents, stored texts and plans.
QStringList LineasListado(const QList<FilaDocumento>& documentos, const Solicitudes::Alegaciones& guardados,
                          const QList<Croquis>& croquis);

// Appends a documentation error; its text is that of the finding in the check-code catalogue (sub-code 0).
[[nodiscard]] Error AnadeErrorDocumentacion(cClaseDatosADO& datos, QList<ErrorDocumentacion>& lista, qint64 codigo,
                                            int impreso, int parcela);

// The errors of a save, in list order: every unmarked document that raises one, then every plan left "N" (2101).
[[nodiscard]] Error ErroresDocumentacion(cClaseDatosADO& datos, const QList<FilaDocumento>& documentos,
                                         const QList<Croquis>& croquis, QList<ErrorDocumentacion>& lista);

// Replaces the application's findings of type "D" with the list, numbered from 0; the other types stay. Inside the
// caller's transaction when there is one.
[[nodiscard]] Error GuardaErroresDocumentacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                               const QList<ErrorDocumentacion>& lista);

// The rows frmErroresDocumentacion shows, field by row: the code, the text, the form's short name and the parcel
// number, the last two blank for 0.
Funciones::RowArray FilasErroresDocumentacion(const QList<ErrorDocumentacion>& lista);

}  // namespace Impresion
