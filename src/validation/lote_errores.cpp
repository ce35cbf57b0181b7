/*
 * Carries the findings and notices of a check run to D00ERR and to the user, keeping both in step
 * with the run's transaction. anade() collects findings in retenidos_, graba() writes them, and
 * cuenta() passes a notice to the prompter or holds it, depending on transaccion_. Findings
 * written while that transaction is open are also copied to escritos_, because an undo would lose
 * them and terminaConservandoHallazgos() has to write them again. Questions asked through Avisos
 * go between pausa() and reanuda(), which commit before the user is asked and begin again
 * afterwards.
 */
#include "validation/lote_errores.h"

#include <utility>

#include "shell/db/cclasedatosado.h"
#include "shell/text/value_readers.h"

namespace ResumenSuperficies {

namespace {
const QString kTablaHallazgos = QStringLiteral("D00ERR");
}  // namespace

FilaError FilaHallazgo(const QString& cifNif, int solicitud, long codigo, int subcodigo, qint32 numero, int orden,
                       const QString& tipo)
{
    FilaError f;
    f.cifNif = cifNif;
    f.solicitud = solicitud;
    f.codigo = codigo;
    f.subcodigo = subcodigo;
    f.numero = numero;
    f.orden = orden;
    f.tipo = tipo;
    return f;
}

LoteErrores::LoteErrores(cClaseDatosADO& datos, Prompter& prompter, QString modulo)
    : datos_(datos), prompter_(prompter), modulo_(std::move(modulo))
{
}

// Whatever is still held gets written here, but a run transaction left open is neither committed
// nor undone by this and its held notices are not told, so a run that called abreTransaccion() has
// to end it first.
LoteErrores::~LoteErrores() { graba(); }

Error LoteErrores::leeCatalogo()
{
    // Codes stored as anything but integers are never found by a code, as a look-up by key would not find them.
    Error e;
    const RowList filas = datos_.LeerLista(QStringLiteral("SELECT FERRCODERR, FERRSUBCOD, FERRNOMBRE, FERRNOMSUB FROM "
                                                          "M00ERR WHERE typeof(FERRCODERR) = 'integer' AND "
                                                          "typeof(FERRSUBCOD) = 'integer'"),
                                           e);
    if (e) return e;
    catalogo_.reserve(filas.rowCount());
    for (int i = 0; i < filas.rowCount(); ++i) {
        const QPair<qint64, qint64> clave(filas.value(i, 0).toLongLong(), filas.value(i, 1).toLongLong());
        if (catalogo_.contains(clave)) continue;  // the first row of a code counts
        catalogo_.insert(clave,
                         Values::asText(filas.value(i, 2)) + QLatin1Char(' ') + Values::asText(filas.value(i, 3)));
    }
    // Set only after a successful read, so a failed one is tried again at the next look-up, while
    // a catalogue with no rows still counts as read.
    catalogoLeido_ = true;
    return {};
}

Error LoteErrores::textoCatalogo(long codigo, int subcodigo, QString& texto)
{
    texto = kErrorNoEncontrado;
    if (!catalogoLeido_)
        if (Error e = leeCatalogo()) return e;
    const auto it = catalogo_.constFind({static_cast<qint64>(codigo), static_cast<qint64>(subcodigo)});
    if (it != catalogo_.constEnd()) texto = *it;
    return {};
}

namespace {

// The columns of a finding's row and its values in their order.
const QStringList& columnasHallazgo()
{
    // The order must match valoresHallazgo() position by position: FilasNuevas gets names and
    // values as separate lists, so a column added here needs its value at the same place there.
    static const QStringList c = {
        QStringLiteral("FERRCIFNIF"), QStringLiteral("FERRCODSOL"), QStringLiteral("FERRCODERR"),
        QStringLiteral("FERRSUBCOD"), QStringLiteral("FERRNUMERO"), QStringLiteral("FERRNUMORD"),
        QStringLiteral("FERRTIPERR"), QStringLiteral("FERRCODPRV"), QStringLiteral("FERRCODMUN"),
        QStringLiteral("FERRPOLIGO"), QStringLiteral("FERRPARCE"),  QStringLiteral("FERRRECINT"),
        QStringLiteral("FERRNUMIDE"), QStringLiteral("FERRNUMIMP"), QStringLiteral("FERRNUMPA"),
        QStringLiteral("FERRNOMBRE")};
    return c;
}

QVariantList valoresHallazgo(const FilaError& f)
{
    return {f.cifNif,    f.solicitud, static_cast<qint64>(f.codigo),
            f.subcodigo, f.numero,    f.orden,
            f.tipo,      f.provincia, f.municipio,
            f.poligono,  f.parcela,   f.recinto,
            QString(),   f.impreso,   f.parcelaAgricola,
            f.texto};
}

}  // namespace

Error LoteErrores::escribe(const QList<FilaError>& filas)
{
    QList<QVariantList> valores;
    valores.reserve(filas.size());
    for (const FilaError& f : filas) valores.append(valoresHallazgo(f));
    qsizetype escritas = 0;
    return datos_.FilasNuevas(kTablaHallazgos, columnasHallazgo(), valores, escritas);
}

void LoteErrores::anade(QList<FilaError> filas)
{
    retenidos_.append(std::move(filas));
    if (pasos_ == 0) graba();
}

void LoteErrores::graba()
{
    if (retenidos_.isEmpty()) return;
    // Taken out of retenidos_ first, so that the list is empty whatever happens below and no later
    // call writes the same findings twice.
    const QList<QList<FilaError>> hallazgos = std::exchange(retenidos_, {});
    QList<Error> fallos;
    const auto escrito = [&](qsizetype i) {
        if (transaccion_ == Transaccion::Abierta) escritos_.append(hallazgos[i]);
    };
    Error e = datos_.EnTransaccion([&]() -> Error {
        for (qsizetype i = 0; i < hallazgos.size();) {
            if (hallazgos[i].size() == 1) {
                // Findings of one row each go in one after another through one statement; one that fails is left
                // out alone and the rest go on.
                QList<QVariantList> valores;
                qsizetype fin = i;
                for (; fin < hallazgos.size() && hallazgos[fin].size() == 1; ++fin)
                    valores.append(valoresHallazgo(hallazgos[fin].first()));
                qsizetype escritas = 0;
                const Error f = datos_.FilasNuevas(kTablaHallazgos, columnasHallazgo(), valores, escritas);
                // escritas is the number of rows that went in before the failing one. With five
                // one-row findings from i = 0 and the third failing, escritas is 2: findings 0 and
                // 1 are noted as written, i moves to 3, and the next turn sends 3 and 4.
                for (qsizetype k = i; k < i + escritas; ++k) escrito(k);
                if (!f) {
                    i = fin;
                    continue;
                }
                if (!datos_.Conexion().inTransaction()) return f;  // the database gave the whole transaction up
                fallos.append(f);
                i += escritas + 1;
                continue;
            }
            // A finding of several rows is undone whole when one of them fails.
            const Error f =
                hallazgos[i].isEmpty() ? Error() : datos_.EnPuntoDeRetorno([&] { return escribe(hallazgos[i]); });
            if (!f) {
                escrito(i++);
                continue;
            }
            if (!datos_.Conexion().inTransaction()) return f;
            fallos.append(f);
            ++i;
        }
        return {};
    });
    if (e) fallos.append(e);
    for (Error& f : fallos) cuenta({f.at(modulo_, QStringLiteral("SacaError")), {}, {}, {}});
}

void LoteErrores::cuenta(Aviso aviso)
{
    if (transaccion_ == Transaccion::Abierta) {
        avisosRetenidos_.append(std::move(aviso));
    } else if (aviso.error) {
        prompter_.reportError(aviso.error);
    } else {
        prompter_.message(aviso.texto, aviso.icono, aviso.titulo);
    }
}

void LoteErrores::sueltaAvisos()
{
    // The list is swapped out because cuenta() appends to avisosRetenidos_ while the transaction
    // is open. Callers therefore change transaccion_ first; otherwise the notices would go
    // straight back into the list.
    for (Aviso& a : std::exchange(avisosRetenidos_, {})) cuenta(std::move(a));
}

Error LoteErrores::abreTransaccion(const QString& procedimiento)
{
    procedimiento_ = procedimiento;
    fallida_ = false;
    if (Error e = datos_.AbrirTransaccion()) return e;
    transaccion_ = Transaccion::Abierta;
    return {};
}

Error LoteErrores::terminaTransaccion(bool confirma)
{
    Error e;
    if (transaccion_ == Transaccion::Abierta) {
        // A run whose commit failed at a question is undone here even with confirma true, and that
        // gives no error of its own; transaccionFallida() tells the caller. Held findings are
        // written before the commit so that they are part of it.
        if (confirma && !fallida_) {
            graba();
            e = datos_.ConfirmarTransaccion();
        } else {
            retenidos_.clear();
            (void)datos_.CancelarTransaccion();
        }
    }
    escritos_.clear();
    transaccion_ = Transaccion::Ninguna;
    sueltaAvisos();
    return e;
}

Error LoteErrores::terminaConservandoHallazgos(const std::function<Error(QList<QList<FilaError>>&)>& prepara)
{
    // With no transaction open there is nothing to undo and write again, so prepara is not called.
    if (transaccion_ != Transaccion::Abierta) return terminaTransaccion(false);
    // Written findings come first, then the held ones, which keeps the order in which they were
    // found.
    QList<QList<FilaError>> hallazgos = std::exchange(escritos_, {});
    hallazgos.append(std::exchange(retenidos_, {}));
    (void)datos_.CancelarTransaccion();
    // What they report meanwhile is held, as in the run's transaction, and told once this one has ended.
    Error e = datos_.EnTransaccion([&]() -> Error {
        if (Error x = prepara(hallazgos)) return x;
        // Handed to graba() through retenidos_, and only after prepara has succeeded. transaccion_
        // is still Abierta here, so the failures graba() meets are held until sueltaAvisos()
        // below.
        retenidos_ = std::move(hallazgos);
        graba();
        return {};
    });
    retenidos_.clear();
    escritos_.clear();
    transaccion_ = Transaccion::Ninguna;
    sueltaAvisos();
    return e;
}

void LoteErrores::pausa()
{
    graba();
    if (transaccion_ != Transaccion::Abierta) return;
    Error e = datos_.ConfirmarTransaccion();
    escritos_.clear();
    // Set even when the commit failed, so that reanuda() begins a new transaction after the
    // answer, and before sueltaAvisos(), so that the held notices reach the user ahead of the
    // question.
    transaccion_ = Transaccion::EnPausa;
    sueltaAvisos();
    if (e) {
        // What the run wrote since it began or was last answered is undone; the rest is undone at its end.
        fallida_ = true;
        prompter_.reportError(e.at(modulo_, procedimiento_));
    }
}

void LoteErrores::reanuda()
{
    if (transaccion_ != Transaccion::EnPausa) return;
    transaccion_ = Transaccion::Ninguna;
    if (Error e = datos_.AbrirTransaccion()) {
        // The run goes on, each of its writes committed on its own, and ends as not done.
        fallida_ = true;
        prompter_.reportError(e.at(modulo_, procedimiento_));
        return;
    }
    transaccion_ = Transaccion::Abierta;
}

void LoteErrores::Avisos::message(const QString& text, Icon icon, const QString& title)
{
    lote_.graba();
    lote_.cuenta({{}, text, title, icon});
}

// A question can't be held like a message, as the run needs the answer, so it goes straight to
// prompter_ with the transaction committed around it. input() and inputSecret() do the same.
Answer LoteErrores::Avisos::ask(const QString& text, Buttons buttons, Answer defaultAnswer, Icon icon,
                                const QString& title)
{
    lote_.pausa();
    const Answer a = lote_.prompter_.ask(text, buttons, defaultAnswer, icon, title);
    lote_.reanuda();
    return a;
}

std::optional<QString> LoteErrores::Avisos::input(const QString& prompt, const QString& title, const QString& initial)
{
    lote_.pausa();
    auto a = lote_.prompter_.input(prompt, title, initial);
    lote_.reanuda();
    return a;
}

std::optional<QString> LoteErrores::Avisos::inputSecret(const QString& prompt, const QString& title)
{
    lote_.pausa();
    auto a = lote_.prompter_.inputSecret(prompt, title);
    lote_.reanuda();
    return a;
}

void LoteErrores::Avisos::reportError(const Error& error)
{
    lote_.graba();
    lote_.cuenta({error, {}, {}, {}});
}

}  // namespace ResumenSuperficies
