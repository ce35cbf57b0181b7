/*
 * Runs the validation of an application and turns its stored results into the row sets and amount
 * texts of a summary window. CargaResumenSuperficies drives it: after the run, each section is
 * read by a Consulta or Lee function, and the Filas functions reshape the query rows without
 * touching the database. Those functions take query columns by position, so the column order of a
 * stored query and the indexes used here must change together. The Consulta functions set their
 * parameters on the shared data object just before running the query. The first failed read ends
 * the loading, and sections already filled stay in the result.
 */
#include "validation/resumen_superficies_vista.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/rowlist.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"
#include "validation/resumen_sup.h"

namespace Validacion {

const QString kTextoErroresSuperficie =
    QStringLiteral(
        "Estos errores pueden ser motivo de denegación o minoración de la ayuda. Si Ud. se ratifica en la ") +
    QStringLiteral("declaración efectuada, debe acompañar escrito de alegaciones y la documentación que considere ") +
    QStringLiteral("oportuna. En caso contrario deberá rectificar los posibles errores.");

const QString kTextoImportesRPU =
    QStringLiteral("Las cantidades resultantes son ORIENTATIVAS estando sujetas a variaciones por: \r\n"
                   "     - Aplicación de penalizaciones en determinados regímenes de ayuda.\r\n"
                   "     - Resultado de los controles efectuados en las explotaciones.\r\n"
                   "     - Resultado de la asignación de derechos de ayuda de Pago Único.\r\n"
                   "     - Resultado de la asignación de derechos de la Reserva Nacional de Pago Único.");

namespace {

// A number cell that shows nothing when it is 0.
QVariant sinCeroResumen(const QVariant& v) { return Values::asNumber(v) == 0 ? QVariant() : v; }

// Makes one empty list per column, in the order of the names; valor relies on that order to turn a
// name into an index.
FilasResumen nuevasFilas(const QStringList& columnas)
{
    FilasResumen f;
    f.columnas = columnas;
    f.campos = Funciones::RowArray(columnas.size());
    return f;
}

// Appends one cell to each column list, so the lists keep equal length: a value missing from a
// short row becomes a null cell. A null style adds nothing to estilos, so a row set must give a
// style for every row or for none, or styles and rows would no longer match by index.
void anadeFila(FilasResumen& f, const QVariantList& valores, const QString& estilo = {})
{
    for (int c = 0; c < f.campos.size(); ++c) f.campos[c] << valores.value(c);
    ++f.filas;
    if (!estilo.isNull()) f.estilos << estilo;
}

// The caller's bar as loading goes on: the run sets its own range and values, the window only adds steps.
class BarraResumenSup : public ProgressSink {
public:
    // destino may be null; the bar then just keeps its own value and maximum.
    explicit BarraResumenSup(ProgressSink* destino) : destino_(destino) {}
    void setRange(int minimo, int maximo) override
    {
        // Kept for llena, since the validation run replaces the range the window set first.
        maximo_ = maximo;
        if (destino_) destino_->setRange(minimo, maximo);
    }
    void setValue(int valor) override
    {
        valor_ = valor;
        if (destino_) destino_->setValue(valor);
    }
    void setText(const QString& texto) override
    {
        if (destino_) destino_->setText(texto);
    }
    bool cancelled() const override { return destino_ && destino_->cancelled(); }
    // Counts from the last value set by whoever used the bar: if the run ended at 41, this moves
    // it to 42.
    void avanza() { setValue(valor_ + 1); }
    void llena() { setValue(maximo_); }

private:
    ProgressSink* destino_;
    int valor_ = 0;
    int maximo_ = 0;
};

}  // namespace

QVariant FilasResumen::valor(int fila, const QString& columna) const
{
    // indexOf gives -1 for an unknown name, which must not reach campos; the caller gets a null
    // value.
    const int c = int(columnas.indexOf(columna));
    return c < 0 ? QVariant() : campos[c].value(fila);
}

// The query must return ten columns in the order named here, with Orden last. Example: a row with
// Poligono 12, Recinto 0 and Orden 1 shows 12, an empty enclosure and an empty Criterio, and keeps
// its Descripcion.
FilasResumen FilasErroresSuperficie(const RowList& consulta)
{
    FilasResumen f = nuevasFilas({QStringLiteral("Criterio"), QStringLiteral("Descripcion"),
                                  QStringLiteral("Provincia"), QStringLiteral("Municipio"), QStringLiteral("Poligono"),
                                  QStringLiteral("Parcela"), QStringLiteral("Recinto"), QStringLiteral("Impreso"),
                                  QStringLiteral("NumPar"), QStringLiteral("Orden")});
    for (int r = 0; r < consulta.rowCount(); ++r) {
        QVariantList v;
        for (int c = 0; c < 10; ++c) v << consulta.value(r, c);
        // The integer columns; province, municipality and order are texts.
        for (int c : {0, 4, 5, 6, 7, 8}) v[c] = sinCeroResumen(v[c]);
        // A continuation row carries the extra text of the finding above it.
        if (Values::asInteger(v[9]) != 0) v[0] = QVariant();
        anadeFila(f, v);
    }
    return f;
}

// The empty answer also serves as the test for "not a total row" in FilasImporteRPU, so a new
// total code needs a text here and a style in EstiloTotalRPU.
QString TextoTotalRPU(const QString& codigoTotal)
{
    if (codigoTotal == QLatin1String("RT")) return QStringLiteral("Justifica RETIRADA");
    if (codigoTotal == QLatin1String("NT")) return QStringLiteral("Justifica NORMALES");
    if (codigoTotal == QLatin1String("TT")) return QStringLiteral("Derechos Totales");
    return {};
}

QString EstiloTotalRPU(const QString& codigoTotal)
{
    if (codigoTotal == QLatin1String("RT")) return QStringLiteral("Total Retirada");
    if (codigoTotal == QLatin1String("NT") || codigoTotal == QLatin1String("TT"))
        return QStringLiteral("Total Normales");
    return {};
}

// Each row gets its style from Tipo, and a total row then overrides it. Example: Tipo 2 with Total
// "NT" starts as "Normales" and ends as "Total Normales", with SR and Cultivo empty and "Justifica
// NORMALES" in the Municipio cell. The Total cell keeps the code itself.
FilasResumen FilasImporteRPU(const RowList& consulta)
{
    FilasResumen f =
        nuevasFilas({QStringLiteral("Tipo"), QStringLiteral("SR"), QStringLiteral("Total"), QStringLiteral("Cultivo"),
                     QStringLiteral("Municipio"), QStringLiteral("Superficie")});
    for (int r = 0; r < consulta.rowCount(); ++r) {
        QVariantList v;
        for (int c = 0; c < 6; ++c) v << consulta.value(r, c);
        const qint64 tipo = Values::asInteger(v[0]);
        // Any type other than 1 or 2 falls to "Total", even when the row carries no total code.
        QString estilo = tipo == 1   ? QStringLiteral("Retirada")
                         : tipo == 2 ? QStringLiteral("Normales")
                                     : QStringLiteral("Total");
        const QString total = Values::asText(v[2]);
        if (!TextoTotalRPU(total).isEmpty()) {
            v[1] = QVariant();
            v[3] = QVariant();
            v[4] = TextoTotalRPU(total);
            // Not null here, as the codes with a text are the same three that have a style; a null
            // one would leave estilos a row short.
            estilo = EstiloTotalRPU(total);
        }
        v[5] = sinCeroResumen(v[5]);
        anadeFila(f, v, estilo);
    }
    return f;
}

// A row is highlighted when its type is 1 to 3 and Usado reads "SI" in any letter case: type 2
// with "si" gives "Normales", while type 4 with "SI" or type 2 with "NO" gives "Normal".
FilasResumen FilasDerechosUsados(const RowList& consulta)
{
    FilasResumen f = nuevasFilas({QStringLiteral("Derecho"), QStringLiteral("CodTipo"), QStringLiteral("Tipo"),
                                  QStringLiteral("Superficie"), QStringLiteral("Importe"), QStringLiteral("Justifica"),
                                  QStringLiteral("Usado"), QStringLiteral("Cobra")});
    for (int r = 0; r < consulta.rowCount(); ++r) {
        QVariantList v;
        for (int c = 0; c < 8; ++c) v << consulta.value(r, c);
        const qint64 tipo = Values::asInteger(v[1]);
        const bool usado = Values::asText(v[6]).toUpper() == QLatin1String("SI");
        anadeFila(f, v, tipo >= 1 && tipo <= 3 && usado ? QStringLiteral("Normales") : QStringLiteral("Normal"));
    }
    return f;
}

// tipo picks the kind of finding; the summary passes "S", the type the area validation writes. An
// empty list can mean no findings or a failed query, so the caller must test error.
RowList ConsultaErroresSuperficie(cClaseDatosADO& datos, const QString& tipo, const QString& cifNif, int solicitud,
                                  Error& error)
{
    datos.ParamQuery(QStringLiteral("[Tipo]"), tipo);
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    return datos.EjecutaQuery(QStringLiteral("[Errores en declaración de superficies]"), error);
}

RowList ConsultaImporteRPU(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    return datos.EjecutaQuery(QStringLiteral("[Resumen por importe RPU]"), error);
}

RowList ConsultaDerechosUsados(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    return datos.EjecutaQuery(QStringLiteral("[Derechos Usados]"), error);
}

ImportesResumenRPU LeeImportesResumenRPU(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    const RowList filas =
        datos.LeerLista(QStringLiteral("SELECT FDE3IMPRPURET, FDE3IMPRPUNOR, FDE3IMPRPUESP, FDE3IMPRPU "
                                       "FROM D00DE3 WHERE FDE3CIFNIF = ? AND FDE3CODSOL = ?"),
                        {cifNif, solicitud}, error);
    if (filas.isEmpty()) return {};
    // Filled by position: the order of the SELECT must stay that of the struct's members, or
    // amounts would show under the wrong heading.
    return {filas.value(0, 0), filas.value(0, 1), filas.value(0, 2), filas.value(0, 3)};
}

// Looked up by the holder's identifier alone, so every application of one holder shows the same
// amount. Without a row it is null, which TextoImporteResumen shows as zero.
QVariant LeeImporteProvisional(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    const RowList filas = datos.LeerLista(QStringLiteral("SELECT FIADPROV FROM M00IAD WHERE CDN = ?"), {cifNif}, error);
    return filas.isEmpty() ? QVariant() : filas.value(0, 0);
}

QString TextoImporteResumen(const QVariant& importe)
{
    // A null or empty amount is formatted as 0.0, so the window shows a zero with two decimals and
    // not a blank.
    const QVariant v = importe.isNull() || Values::asText(importe).isEmpty() ? QVariant(0.0) : importe;
    return SpanishText::formatValue(v, QStringLiteral("#,##0.00"));
}

// progreso may be null, as the bar wrapper absorbs that. The one variable e serves all the reads
// and is tested after each, so every read starts with it clear.
Error CargaResumenSuperficies(cClaseDatosADO& datos, Prompter& prompter, ProgressSink* progreso, cClaseDatosDAO* sigpac,
                              const QString& cifNif, int solicitud, ContenidoResumenSup& contenido)
{
    BarraResumenSup barra(progreso);
    barra.setRange(0, 7);
    barra.setValue(0);
    barra.setText(QString());
    // The run is handed the stored producer type, so that it keeps it. The window shows what the database holds
    // afterwards, whatever the run answered (an application that is not open keeps the results of its last
    // validation).
    Error e;
    const RowList tipo =
        datos.LeerLista(QStringLiteral("SELECT FDE3TIPPRD FROM D00DE3 WHERE FDE3CIFNIF = ? AND FDE3CODSOL = ?"),
                        {cifNif, solicitud}, e);
    // Stops before the run: for an open application the run writes the text it is handed into
    // FDE3TIPPRD, and after a failed read that would be an empty one.
    if (e) return e;
    QString tipoProducto = tipo.isEmpty() ? QString() : Values::asText(tipo.value(0, 0));
    (void)ResumenSuperficies::ResumenSup(datos, prompter, barra, sigpac, cifNif, solicitud, tipoProducto);

    barra.setText(QStringLiteral("Cargando errores"));
    const RowList errores = ConsultaErroresSuperficie(datos, QStringLiteral("S"), cifNif, solicitud, e);
    if (e) return e;
    contenido.errores = FilasErroresSuperficie(errores);
    barra.avanza();

    // Read ahead of the RPU rows but copied into contenido after them, so a failure of that query
    // leaves both the table and its four amounts untouched.
    const ImportesResumenRPU importes = LeeImportesResumenRPU(datos, cifNif, solicitud, e);
    if (e) return e;
    barra.setText(QStringLiteral("Cargando resumen de importes RPU"));
    const RowList rpu = ConsultaImporteRPU(datos, cifNif, solicitud, e);
    if (e) return e;
    contenido.importeRPU = FilasImporteRPU(rpu);
    contenido.retirada = TextoImporteResumen(importes.retirada);
    contenido.normales = TextoImporteResumen(importes.normales);
    contenido.especiales = TextoImporteResumen(importes.especiales);
    contenido.total = TextoImporteResumen(importes.total);
    const QVariant provisional = LeeImporteProvisional(datos, cifNif, e);
    if (e) return e;
    contenido.provisional = TextoImporteResumen(provisional);
    const RowList derechos = ConsultaDerechosUsados(datos, cifNif, solicitud, e);
    if (e) return e;
    contenido.derechosUsados = FilasDerechosUsados(derechos);
    // Only one step was added since the run, so the bar jumps to the last maximum set. A failed
    // read returns earlier and leaves the bar and its text where they were.
    barra.llena();
    barra.setText(QString());
    return {};
}

}  // namespace Validacion
