/*
 * Reads, checks, writes and deletes the afforestation holders of an application, and looks up the
 * names of their reasons. LeeForestacion fills a DatosForestacion; GuardaForestacion needs it back
 * with the stamp it was read with, plus the holder and file number as read, because those find the
 * stored row. The save hands its checks and its write to GuardaEnSolicitud as callbacks, and
 * DocumentoDelMotivo settles the last of the checks. The row write and the delete use the routines
 * shared with the agri-environment holders, with the table and key condition defined here.
 */
#include "schemes/subrogacion_forestacion.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

const QString kTablaTSF = QStringLiteral("D00TSF");
// The read, the update and the delete all bind their values in this order: applicant, application,
// holder, file number. A change here has to be made in those three value lists too.
const QString kClaveTSF = QStringLiteral("FTSFCIFNIF=? AND FTSFCODSOL=? AND FTSFNIFSUB=? AND FTSFNUMEXP=?");

// Gives the first column of the first row. A failed query and a code without a row both give an
// empty text, so only error tells them apart.
QString nombreCodigoForestacion(cClaseDatosADO& datos, const QString& sql, const QVariantList& valores, Error& error)
{
    const RowList r = datos.LeerLista(sql, valores, error);
    return error || r.isEmpty() ? QString() : Values::asText(r.value(0, 0));
}

}  // namespace

bool LeeForestacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& nifSub,
                    const QString& expediente, DatosForestacion& d, Error& error)
{
    // Emptied before the read, so that a row that is not found leaves nothing of the holder shown
    // before.
    d = {};
    if (!datos.LeerFila(kTablaTSF, kClaveTSF, {cifNif, solicitud, nifSub, expediente}, error)) return false;
    // The fields are asked for by table and column alone, so these calls rely on LeerFila having
    // just found the row.
    const auto campo = [&](const QString& c) { return datos.Campo(kTablaTSF, c); };
    const auto texto = [&](const char* c) { return Values::asText(campo(QLatin1String(c))); };
    d.titular = {texto("FTSFNIFSUB"), texto("FTSFAPELL1"), texto("FTSFAPELL2"), texto("FTSFNOMBRE")};
    d.expediente = texto("FTSFNUMEXP");
    d.motivo = texto("FTSFMOTSUB");
    d.detalle = texto("FTSFDETMOT");
    // The map gets a key for each of the nine documents and, in the next loop, for total, partial
    // and the authorisation: twelve entries, which the save writes back by the same keys.
    for (const QString& c : kDocumentosTSF) d.marcas.insert(c, Values::asFlag(campo(c)));
    for (const QString& c : {kTotalTSF, kParcialTSF, kAutorizacionTSF}) d.marcas.insert(c, Values::asFlag(campo(c)));
    d.sello = campo(QStringLiteral("Fecha_Modificacion"));
    return true;
}

// The parts are joined as they are: an empty one still leaves its blank, so a holder with only a
// first surname "X" gives " X ".
QString NombreForestacion(const TitularSubrogado& t)
{
    return t.nombre + QLatin1Char(' ') + t.apellido1 + QLatin1Char(' ') + t.apellido2;
}

QString NombreMotivo(cClaseDatosADO& datos, const QString& motivo, Error& error)
{
    if (motivo.isEmpty()) return {};
    return nombreCodigoForestacion(datos, QStringLiteral("SELECT FMSFNOMBRE FROM M00MSF WHERE FMSFCODIGO=?"), {motivo},
                                   error);
}

QString NombreDetalle(cClaseDatosADO& datos, const QString& motivo, const QString& detalle, Error& error)
{
    // A detail code has meaning only within its reason: detail 01 is a death under reason 01 but
    // not under reason 02. Both codes are therefore needed, and without either no query is run.
    if (motivo.isEmpty() || detalle.isEmpty()) return {};
    return nombreCodigoForestacion(datos,
                                   QStringLiteral("SELECT FDSFNOMBRE FROM M00DSF WHERE FDSFCODMOT=? AND FDSFCODIGO=?"),
                                   {motivo, detalle}, error);
}

DocumentoRequerido DocumentoDelMotivo(const QString& motivo, const QString& detalle)
{
    // True when the reason is m and the detail is one of those listed. Codes are compared as text,
    // so "1" does not match "01". Reason 02 with detail 04 fails the first three tests below and
    // ends at the will, FTSFTESDEC.
    const auto es = [&](const char* m, std::initializer_list<const char*> detalles) {
        if (motivo != QLatin1String(m)) return false;
        for (const char* d : detalles)
            if (detalle == QLatin1String(d)) return true;
        return false;
    };
    if (es("01", {"01"}))
        return {QStringLiteral("FTSFCERDEF"),
                QStringLiteral("Si selecciona el motivo de la subrogación 'Fuerza Mayor' y el detalle 'Defunción', "
                               "debe incluir el documento 'Certificado de defunción'.")};
    if (es("02", {"01", "03"}))
        return {QStringLiteral("FTSFFOTESC"),
                QStringLiteral("Si selecciona el motivo de la subrogación 'Transmisión del bien' y el detalle 'Venta' "
                               "ó 'Cesión', debe incluir el documento 'Fot. Escritura cesión o c/v'.")};
    if (es("02", {"02"}))
        return {QStringLiteral("FTSFFOTARR"),
                QStringLiteral("Si selecciona el motivo de la subrogación 'Transmisión del bien' y el detalle "
                               "'Arrendamiento', debe incluir el documento 'Fot. contrato de arrendamiento'.")};
    if (es("02", {"04"}))
        return {QStringLiteral("FTSFTESDEC"),
                QStringLiteral("Si selecciona el motivo de la subrogación 'Transmisión del bien' y el detalle "
                               "'Herencia', debe incluir el documento 'Testamento o dec. de herederos'.")};
    if (es("03", {"01", "02", "03"}))
        return {QStringLiteral("FTSFACTCON"),
                QStringLiteral("Si selecciona el motivo de la subrogación 'Cambios' y el detalle 'Fusión, Abs., "
                               "Escis.', 'Cambio pers. jurídica' ó 'Transform. Societaria' debe incluir el documento "
                               "'Acta const. sociedad o C.B.'.")};
    // Other pairs, such as reason 01 with detail 02, require no particular document; the save
    // still wants at least one ticked.
    return {};
}

Guardado GuardaForestacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                           const QString& nifLeido, const QString& expLeido, DatosForestacion& d, QString& campo)
{
    // Cleared first, so that a refusal by a later check does not carry the field name of an
    // earlier attempt.
    campo.clear();
    // A field that is missing from the map counts as not ticked.
    const auto marca = [&](const QString& c) { return d.marcas.value(c).toBool(); };
    // The checks stop at the first failure, so the user gets one message at a time. Only the
    // required-field checks set campo.
    const auto comprueba = [&] {
        const auto error = [&](const QString& texto) {
            prompter.message(texto, Icon::Critical);
            return false;
        };
        const auto relleno = [&](const QString& valor, const QString& etiqueta, const char* columna) {
            if (Funciones::Relleno(prompter, valor, etiqueta)) return true;
            campo = QLatin1String(columna);
            return false;
        };
        if (!relleno(d.titular.cifNif, kEtiquetaCifNif, "FTSFNIFSUB")) return false;
        if (!EsPersonaJuridica(d.titular.cifNif) &&
            (!relleno(d.titular.apellido1, EtiquetaApellido1(false), "FTSFAPELL1") ||
             !relleno(d.titular.apellido2, kEtiquetaApellido2, "FTSFAPELL2") ||
             !relleno(d.titular.nombre, kEtiquetaNombre, "FTSFNOMBRE") ||
             !relleno(d.expediente, kEtiquetaExpediente, "FTSFNUMEXP")))
            return false;
        // Together with the next test this lets through exactly one of total and partial.
        if (!marca(kTotalTSF) && !marca(kParcialTSF)) return error(kSinTipo);
        if (marca(kTotalTSF) && marca(kParcialTSF)) return error(kDosTipos);
        if (d.motivo.isEmpty() || d.detalle.isEmpty()) return error(kSinMotivo);
        if (marca(QStringLiteral("FTSFSEGSOC")) &&
            !(d.motivo == QLatin1String("01") && d.detalle == QLatin1String("02")))
            return error(kSeguridadSocialSinIncapacidad);
        // The authorisation is not in kDocumentosTSF, so ticking it alone does not satisfy this
        // check.
        if (std::none_of(kDocumentosTSF.cbegin(), kDocumentosTSF.cend(), marca)) return error(kSinDocumento);
        const DocumentoRequerido requerido = DocumentoDelMotivo(d.motivo, d.detalle);
        // With reason 02 and detail 03, a tick on FTSFFOTARR alone passes the check above but is
        // refused here, because FTSFFOTESC is missing.
        if (!requerido.campo.isEmpty() && !marca(requerido.campo)) return error(requerido.mensaje);
        return true;
    };

    // The values are copied from d before the frame runs. The holder and file number are among
    // them, so an update can change both while the row is still found by nifLeido and expLeido.
    QVariantMap valores{{QStringLiteral("FTSFNIFSUB"), d.titular.cifNif},
                        {QStringLiteral("FTSFAPELL1"), d.titular.apellido1},
                        {QStringLiteral("FTSFAPELL2"), d.titular.apellido2},
                        {QStringLiteral("FTSFNOMBRE"), d.titular.nombre},
                        {QStringLiteral("FTSFNUMEXP"), d.expediente},
                        {QStringLiteral("FTSFMOTSUB"), d.motivo},
                        {QStringLiteral("FTSFDETMOT"), d.detalle}};
    // Ticks are stored as 1 or 0, and only for the fields present in the map.
    for (auto it = d.marcas.cbegin(); it != d.marcas.cend(); ++it)
        valores.insert(it.key(), it.value().toBool() ? 1 : 0);
    const bool nuevo = nifLeido.isEmpty();
    // The applicant and the application are set only on a new row; an update already finds its row
    // by them.
    if (nuevo) {
        valores.insert(QStringLiteral("FTSFCIFNIF"), cifNif);
        valores.insert(QStringLiteral("FTSFCODSOL"), solicitud);
    }
    // The write works on a copy of the stamp. d takes it over only after a completed save, so a
    // refused or failed one leaves the stamp as read.
    QVariant sello = d.sello;
    const Guardado g = GuardaEnSolicitud(datos, prompter, cifNif, solicitud, kReabreSiempre, comprueba, [&] {
        return EscribeFilaSubrogada(datos, kTablaTSF, kClaveTSF,
                                    nuevo ? QVariantList() : QVariantList{cifNif, solicitud, nifLeido, expLeido}, sello,
                                    valores);
    });
    if (g.guardado) d.sello = sello;
    return g;
}

// One row is enough to answer. A failed query also returns false, so error must be looked at
// before the holder is taken as unassigned.
bool ExpedienteAsignado(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& nifSub,
                        const QString& expediente, Error& error)
{
    const RowList r = datos.LeerLista(
        QStringLiteral("SELECT 1 FROM D00TAF WHERE FTAFCIFNIF=? AND FTAFCODSOL=? AND FTAFNIFSFO=? AND FTAFEXPSFO=? "
                       "LIMIT 1"),
        {cifNif, solicitud, nifSub, expediente}, error);
    return !error && !r.isEmpty();
}

Guardado BorraForestacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                          const QString& nifSub, const QString& expediente, bool& quitar)
{
    return BorraFilaSubrogada(
        datos, prompter, cifNif, solicitud, kTablaTSF, kClaveTSF, {cifNif, solicitud, nifSub, expediente},
        [&](Error& e) { return ExpedienteAsignado(datos, cifNif, solicitud, nifSub, expediente, e); },
        kParcelasForestacion, quitar);
}

}  // namespace Complementarias
