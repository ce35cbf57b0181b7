#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "schemes/subrogacion.h"

// frmSubrogacionForestacion: the holders who take over the commitments of an afforestation file, one D00TSF row per
// holder and file number, with the reason and its detail (M00MSF, M00DSF), total or partial and the documents.
namespace Complementarias {

// The nine documents of the frame "Documentos" (the authorisation box is not one of them).
inline const QStringList kDocumentosTSF{
    QStringLiteral("FTSFFOTESC"), QStringLiteral("FTSFFOTARR"), QStringLiteral("FTSFCERDEF"),
    QStringLiteral("FTSFTESDEC"), QStringLiteral("FTSFACTCON"), QStringLiteral("FTSFRELSOC"),
    QStringLiteral("FTSFDNIACT"), QStringLiteral("FTSFESTRMC"), QStringLiteral("FTSFSEGSOC")};
inline const QString kTotalTSF = QStringLiteral("FTSFSUBTOT");
inline const QString kParcialTSF = QStringLiteral("FTSFSUBPAR");
inline const QString kAutorizacionTSF = QStringLiteral("FTSFAUTSUB");
inline const QString kEtiquetaExpediente = QStringLiteral("Nº de Expediente  forestación:");

struct DatosForestacion {
    TitularSubrogado titular;
    QString expediente;  // FTSFNUMEXP
    QString motivo;      // FTSFMOTSUB
    QString detalle;     // FTSFDETMOT
    QVariantMap marcas;  // total, partial, the documents and the authorisation by field: true when ticked
    QVariant sello;      // Fecha_Modificacion of the stored row as read
};
// The application's row of that holder and file number; false when there is none.
bool LeeForestacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& nifSub,
                    const QString& expediente, DatosForestacion& d, Error& error);
// The name the list shows: the name, the first and the second surname, joined by a blank.
QString NombreForestacion(const TitularSubrogado& t);
// The names of a reason and of a detail of it; empty when the code is empty or has no row.
QString NombreMotivo(cClaseDatosADO& datos, const QString& motivo, Error& error);
QString NombreDetalle(cClaseDatosADO& datos, const QString& motivo, const QString& detalle, Error& error);

inline const QString kSinDocumento = QStringLiteral("Debe marcar algún documento.");
inline const QString kSeguridadSocialSinIncapacidad = QStringLiteral(
    "No puede seleccionar Certificado de la Seguridad Social si el motivo no es incapacidad laboral permanente.");
inline const QString kParcelasForestacion = QStringLiteral(
    "Este titular está asignado a parcelas de forestación no podrá borrarlo, hasta que lo borre de las parcelas.");

// The document a reason and detail require: its field and the message that refuses its absence; an empty field
// when they require none.
struct DocumentoRequerido {
    QString campo;
    QString mensaje;
};
DocumentoRequerido DocumentoDelMotivo(const QString& motivo, const QString& detalle);

// The save through the frame: the closed test, the checks in order (the CIF/NIF; a natural person's surnames, name
// and file number; total or partial; reason and detail; the social-security certificate only for permanent
// incapacity; a document; the document of the reason), then the row inserted (nifLeido empty) or updated (the row
// of nifLeido and expLeido) and the stamp that reopens the application. campo names the field of a refused required
// check. d.sello is renewed once written.
Guardado GuardaForestacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                           const QString& nifLeido, const QString& expLeido, DatosForestacion& d, QString& campo);

// Whether an afforestation parcel of the application names that holder with that file number (each whole).
bool ExpedienteAsignado(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& nifSub,
                        const QString& expediente, Error& error);
// The delete of a holder's file: refused while a parcel names them.
Guardado BorraForestacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                          const QString& nifSub, const QString& expediente, bool& quitar);

}  // namespace Complementarias
