/*
 * Works out what the detail dialogs of a parcel or enclosure line show and accept. TipoCambio
 * keeps the ticked letters in a hash with their text beside it: Carga fills both without marking a
 * change, while Marca and Deshacer go through rehace, which rebuilds the text and sets cambiada_.
 * The free functions stand alone: two read the database and report failure through their Error
 * argument, one checks a pair of inputs and one gives a caption.
 */
#include "declaration/detalle_parcela.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

void TipoCambio::Carga(const QString& lineas, const QString& tipoCambio)
{
    marcadas_.clear();
    lineas_ = lineas;
    cambiada_ = false;
    // With no lines given the boxes come from tipoCambio, yet lineas_ stays empty until a box
    // changes: after Carga with a blank and "AB", marking C gives "ABC".
    for (QChar c : lineas.isEmpty() ? tipoCambio : lineas)
        if (kOrdenTipoCambio.contains(c)) marcadas_[c] = true;
}

void TipoCambio::Marca(QChar letra, bool marcada)
{
    marcadas_[letra] = marcada;
    rehace();
}

void TipoCambio::Deshacer()
{
    marcadas_.clear();
    rehace();
}

void TipoCambio::rehace()
{
    lineas_.clear();
    // Walking the fixed order makes the text independent of the clicking order: P and then A still
    // gives "AP".
    for (QChar c : kOrdenTipoCambio)
        if (marcadas_.value(c)) lineas_ += c;
    cambiada_ = true;
}

std::optional<ArbolesCascara> ArbolesRegistro(cClaseDatosADO& datos, const QString& cifNif, const RecintoLinea& r,
                                              Error& error)
{
    const RowList fila = datos.LeerLista(
        QStringLiteral("SELECT FPCANUMALM, FPCANUMPIS, FPCANUMALG, FPCANUMAVE, FPCANUMNOG FROM D00PCA WHERE "
                       "FPCACIFNIF=? AND FPCACODPRV=? AND FPCACODMUN=? AND FPCAPOLIGO=? AND FPCAPARCE=? AND "
                       "FPCARECINT=? LIMIT 1"),
        {cifNif, r.provincia, r.municipio, r.poligono, r.parcela, r.recinto}, error);
    // No row and a failed query both give nothing, so the caller looks at error to tell them
    // apart.
    if (error || fila.isEmpty()) return std::nullopt;
    ArbolesCascara a{};
    for (int i = 0; i < 5; ++i) a[i] = Values::asInteger(fila.value(i));
    return a;
}

QStringList TitularesSubrogacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    const RowList filas = datos.EjecutaQuery(QStringLiteral("[Titulares para subrogacion]"), error);
    QStringList r;
    const int c = filas.columnIndex(QStringLiteral("FTSUNIFSUB"));
    for (const QVariantList& f : filas.rows()) r << Values::asText(f.value(c));
    return r;
}

bool SubrogacionCoherente(const QString& titular, double superficie, Prompter& prompter)
{
    if (superficie > 0 && titular.isEmpty()) {
        prompter.message(QStringLiteral("No ha seleccionado ningún titular. No se guardarán los campos introducidos. "
                                        "Para salir de la pantalla, deje el titular en blanco y la superficie a 0."),
                         Icon::Warning);
        return false;
    }
    if (!titular.isEmpty() && superficie == 0) {
        prompter.message(QStringLiteral("No ha seleccionado ninguna superficie subrogada. No se guardarán los campos "
                                        "introducidos. Para salir de la pantalla, deje el titular en blanco y la "
                                        "superficie a 0."),
                         Icon::Warning);
        return false;
    }
    // A blank holder with area 0 gets here too, which is how the user leaves the dialog.
    return true;
}

QString NombreImpresoOriginal(int impreso)
{
    // Form 7 is no parcel form: it has no caption in this list.
    return impreso >= 1 && impreso <= 5 ? Funciones::TipoImpreso(impreso, false).trimmed() : QString();
}

}  // namespace Declaracion
