/*
 * Handles the documents that go with an application: allegation texts, the check listing and the
 * errors for whatever is lacking. The texts are edited in memory through the allegations window,
 * then GuardaAlegaciones stores them and hands back the stored form, which LineasListado needs.
 * ErroresDocumentacion builds its list from the unmarked documents and the plans marked "N"; that
 * same list is then saved by GuardaErroresDocumentacion and laid out in columns by
 * FilasErroresDocumentacion. Both saves delete the earlier rows and insert the new ones within a
 * transaction.
 */
#include "printing/documentacion.h"

#include "applications/entradas_solicitudes.h"
#include "printing/croquis.h"
#include "printing/paginacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/session/entry_points.h"
#include "shell/text/value_readers.h"

using Solicitudes::Alegaciones;

namespace Impresion {

namespace {

// The text of each allegation type in the window's three strings.
QString* textoDe(Alegaciones& textos, int codigo)
{
    // The result points into the caller's own texts, so writing through it changes them. Codes of
    // other documents give null, which a caller must test unless it passes only these three codes.
    switch (codigo) {
    case Solicitudes::kAlegacionPAC: return &textos.pac;
    case Solicitudes::kAlegacionIC: return &textos.ic;
    case Solicitudes::kAlegacionAMB: return &textos.amb;
    default: return nullptr;
    }
}

// The first row with the code decides, and a code absent from the list counts as unmarked.
bool documentoMarcado(const QList<FilaDocumento>& documentos, int codigo)
{
    for (const FilaDocumento& d : documentos)
        if (d.codigo == codigo) return d.marcado;
    return false;
}

}  // namespace

// Passes texts and edit flags to the window as properties and reads the texts back the same way.
// The result tells whether any text is present afterwards, not whether the window was accepted or
// changed something.
bool MuestraAlegaciones(const VentanaAlegaciones& v, Alegaciones& textos, bool editarPAC, bool editarIC, bool editarAMB)
{
    EntryCall llamada(v.datos, v.prompter);
    llamada.ventana = v.ventana;
    llamada.propiedades = {
        {QStringLiteral("LetAlegacionesPAC"), textos.pac}, {QStringLiteral("LetAlegacionesIC"), textos.ic},
        {QStringLiteral("LetAlegacionesAMB"), textos.amb}, {QStringLiteral("LetEditarPAC"), editarPAC},
        {QStringLiteral("LetEditarIC"), editarIC},         {QStringLiteral("LetEditarAMB"), editarAMB}};
    // When the call does not succeed, the three texts stay as they were.
    if (EntryPoints::call(Solicitudes::kFrmAlegaciones, llamada)) {
        const auto texto = [&](const char* nombre, const QString& antes) {
            const QVariant v = llamada.propiedades.value(QLatin1String(nombre));
            // A property the window did not set keeps the earlier text, while one set to an empty
            // string does replace it.
            return v.isValid() ? v.toString() : antes;
        };
        textos.pac = texto("GetAlegacionesPAC", textos.pac);
        textos.ic = texto("GetAlegacionesIC", textos.ic);
        textos.amb = texto("GetAlegacionesAMB", textos.amb);
    }
    return textos.hayAlguna();
}

bool CompruebaAlegacionesDocumento(const VentanaAlegaciones& v, FilaDocumento& fila, Alegaciones& textos)
{
    QString* texto = textoDe(textos, fila.codigo);
    if (texto) {
        // Marking a row opens the window with only that row's type editable; unmarking it discards
        // the text without asking.
        if (fila.marcado) {
            MuestraAlegaciones(v, textos, fila.codigo == Solicitudes::kAlegacionPAC,
                               fila.codigo == Solicitudes::kAlegacionIC, fila.codigo == Solicitudes::kAlegacionAMB);
            // texto points into textos, so it already shows what the window returned. A mark
            // without text is taken back, which keeps mark and text in step.
            if (texto->isEmpty()) fila.marcado = false;
        } else {
            texto->clear();
        }
    }
    return textos.hayAlguna();
}

Error GuardaAlegaciones(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                        const QList<FilaDocumento>& documentos, Alegaciones& textos, Alegaciones& guardados)
{
    // Reset first, so types that are not stored come out empty. After an error it may hold texts
    // from before the failure, so it counts only when the save succeeds.
    guardados = {};
    const QString t = QStringLiteral("D00ALE");
    return datos.EnTransaccion([&]() -> Error {
        if (Error e = datos.Ejecutar(QStringLiteral("DELETE FROM D00ALE WHERE FALECIFNIF = ? AND FALECODSOL = ?"),
                                     false, {cifNif, solicitud}))
            return e;
        for (const int codigo :
             {int(Solicitudes::kAlegacionPAC), int(Solicitudes::kAlegacionIC), int(Solicitudes::kAlegacionAMB)}) {
            QString& texto = *textoDe(textos, codigo);
            // A text survives only with its document marked. Otherwise it is also cleared in the
            // caller's copy, and since the delete has already run, no row remains for it.
            if (!documentoMarcado(documentos, codigo) || texto.isEmpty()) {
                texto.clear();
                continue;
            }
            // Trimmed before it is cut, so leading blanks do not use up the allowed length. The
            // caller's textos keeps the full text; guardados receives this shortened one.
            const QString guardado = texto.trimmed().left(Solicitudes::kMaxAlegacion);
            if (Error e = datos.InicializaTabla(t)) return e;
            datos.Campo(t, QStringLiteral("FALECIFNIF"), cifNif);
            datos.Campo(t, QStringLiteral("FALECODSOL"), solicitud);
            datos.Campo(t, QStringLiteral("FALETIPO"), codigo);
            datos.Campo(t, QStringLiteral("FALETEXTO"), guardado);
            if (Error e = datos.Nuevo(t, false)) return e;
            *textoDe(guardados, codigo) = guardado;
        }
        return {};
    });
}

QStringList LineasListado(const QList<FilaDocumento>& documentos, const Alegaciones& guardados,
                          const QList<Croquis>& croquis)
{
    QList<DocumentoListado> docs;
    for (const FilaDocumento& d : documentos) docs.append({d.marcado, d.documento});
    QList<CroquisListado> planos;
    for (const Croquis& c : croquis) planos.append({c.marca, c.impreso, c.parcela});
    // Takes the stored texts rather than the typed ones, so the listing agrees with D00ALE;
    // GuardaAlegaciones must therefore run first.
    return LineasListadoComprobacion(docs, guardados.pac, guardados.ic, guardados.amb, planos);
}

Error AnadeErrorDocumentacion(cClaseDatosADO& datos, QList<ErrorDocumentacion>& lista, qint64 codigo, int impreso,
                              int parcela)
{
    Error e;
    const RowList l = datos.LeerLista(
        QStringLiteral("SELECT FERRNOMBRE FROM M00ERR WHERE FERRCODERR = ? AND FERRSUBCOD = 0"), {codigo}, e);
    // Returns before the append, so a failed read adds no entry without its text.
    if (e) return e;
    lista.append({codigo, Values::asText(l.value(0, 0)), impreso, parcela});
    return {};
}

Error ErroresDocumentacion(cClaseDatosADO& datos, const QList<FilaDocumento>& documentos, const QList<Croquis>& croquis,
                           QList<ErrorDocumentacion>& lista)
{
    lista.clear();
    // Documents come first and plans after, and the saved numbering follows this order. A document
    // whose error code is 0 may be missing without an error. Impreso and parcela are 0 because the
    // error belongs to no parcel.
    for (const FilaDocumento& d : documentos)
        if (!d.marcado && d.errorDocumentacion != 0)
            if (Error e = AnadeErrorDocumentacion(datos, lista, d.errorDocumentacion, 0, 0)) return e;
    // Only "N" gives an error, one per parcel; "S" and "E" give none.
    for (const Croquis& c : croquis)
        if (c.marca == QLatin1String("N"))
            if (Error e = AnadeErrorDocumentacion(datos, lista, kCroquisNoPresentado, c.impreso, c.parcela)) return e;
    return {};
}

Error GuardaErroresDocumentacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                 const QList<ErrorDocumentacion>& lista)
{
    const QString t = QStringLiteral("D00ERR");
    return datos.EnTransaccion([&]() -> Error {
        // The delete is limited to the documentation type, so the application's errors of other
        // types stay in the table.
        if (Error e = datos.Ejecutar(
                QStringLiteral("DELETE FROM D00ERR WHERE FERRCIFNIF = ? AND FERRCODSOL = ? AND FERRTIPERR = ?"), false,
                {cifNif, solicitud, kTipoErrorDocumentacion}))
            return e;
        for (int i = 0; i < lista.size(); ++i) {
            const ErrorDocumentacion& d = lista.at(i);
            if (Error e = datos.InicializaTabla(t)) return e;
            datos.Campo(t, QStringLiteral("FERRCIFNIF"), cifNif);
            datos.Campo(t, QStringLiteral("FERRCODSOL"), solicitud);
            datos.Campo(t, QStringLiteral("FERRCODERR"), d.codigo);
            datos.Campo(t, QStringLiteral("FERRNOMBRE"), d.texto);
            datos.Campo(t, QStringLiteral("FERRSUBCOD"), 0);
            // The position in the list, from 0, tells apart rows with the same code: two missing
            // plans after one missing document are stored as 1 and 2.
            datos.Campo(t, QStringLiteral("FERRNUMERO"), i);
            datos.Campo(t, QStringLiteral("FERRNUMORD"), 0);
            datos.Campo(t, QStringLiteral("FERRCODPRV"), QString());
            datos.Campo(t, QStringLiteral("FERRCODMUN"), QString());
            datos.Campo(t, QStringLiteral("FERRPOLIGO"), 0);
            datos.Campo(t, QStringLiteral("FERRPARCE"), 0);
            datos.Campo(t, QStringLiteral("FERRNUMIDE"), QString());
            datos.Campo(t, QStringLiteral("FERRNUMIMP"), d.impreso);
            datos.Campo(t, QStringLiteral("FERRNUMPA"), d.parcela);
            datos.Campo(t, QStringLiteral("FERRTIPERR"), kTipoErrorDocumentacion);
            if (Error e = datos.Nuevo(t, false)) return e;
        }
        return {};
    });
}

Funciones::RowArray FilasErroresDocumentacion(const QList<ErrorDocumentacion>& lista)
{
    // The outer index is the column and the inner one the row, so every pass must append exactly
    // one value to each of the four columns to keep them aligned.
    Funciones::RowArray filas(4);
    for (const ErrorDocumentacion& d : lista) {
        filas[0] << d.codigo;
        filas[1] << d.texto;
        filas[2] << (d.impreso == 0 ? QString() : Funciones::TipoImpreso(d.impreso, true).trimmed());
        // A zero becomes an empty cell instead of a 0. Both branches are wrapped in QVariant
        // because the conditional needs one common type for text and number.
        filas[3] << (d.parcela == 0 ? QVariant(QString()) : QVariant(d.parcela));
    }
    return filas;
}

}  // namespace Impresion
