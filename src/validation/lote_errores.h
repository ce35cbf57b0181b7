#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

#include "shell/text/error.h"
#include "shell/text/interaction.h"

class cClaseDatosADO;

namespace ResumenSuperficies {

inline const QString kErrorNoEncontrado = QStringLiteral("ERROR NO ENCONTRADO EN LA TABLA DE ERRORES");

// One row of D00ERR as the writers of findings fill it.
struct FilaError {
    QString cifNif;
    int solicitud = 0;
    long codigo = 0;
    int subcodigo = 0;
    qint32 numero = 0;
    int orden = 0;
    QString tipo;
    QString provincia, municipio;
    double poligono = 0, parcela = 0;
    qint64 recinto = 0;
    QVariant impreso = 0, parcelaAgricola = 0;  // the common checks leave them null
    QString texto;
};

// A row of a finding with what every row of it carries; its location and text are each writer's own.
FilaError FilaHallazgo(const QString& cifNif, int solicitud, long codigo, int subcodigo, qint32 numero, int orden,
                       const QString& tipo);

// The findings of a check run on their way to D00ERR. Outside a step each finding is written at once; inside one
// they are held and written together, in one transaction, when the step ends or just before the run tells or asks
// the user anything: no write transaction is open while the user reads, a run that stops keeps what it found
// before, and a step's findings cost one commit instead of one each. The rows of one finding (its extra-text or
// continuation row) go in together or not at all.
class LoteErrores {
public:
    // Failed writes are reported to `prompter` under `modulo`, procedure "SacaError".
    LoteErrores(cClaseDatosADO& datos, Prompter& prompter, QString modulo);
    ~LoteErrores();  // writes what is still held
    LoteErrores(const LoteErrores&) = delete;
    LoteErrores& operator=(const LoteErrores&) = delete;

    // The text of a finding in the error catalogue M00ERR: name, a blank and sub-name (a missing part as empty
    // text); kErrorNoEncontrado when the catalogue lacks it. The catalogue is read once, when first needed.
    [[nodiscard]] Error textoCatalogo(long codigo, int subcodigo, QString& texto);

    // One finding, its main row first: held inside a step, written at once outside one.
    void anade(QList<FilaError> filas);
    // Writes the held findings in one transaction; a finding whose rows fail is left out whole and reported.
    void graba();

    // The prompter the run tells and asks through: it writes the held findings first.
    Prompter& avisos() { return avisos_; }

    // The run's own transaction, from abreTransaccion() to terminaTransaccion(): its writes are committed together,
    // so that a run that fails or is killed leaves the earlier results whole. Nobody waits on the user: errors and
    // messages reported meanwhile are held and told, in their order, once it has ended; before a question it is
    // committed, and begun again after the answer. Its own failures are reported under `procedimiento`.
    [[nodiscard]] Error abreTransaccion(const QString& procedimiento);
    // Commits it, or with `confirma` false undoes it with the findings still held; then tells what was held. The
    // commit's error is returned (its writes are undone then).
    [[nodiscard]] Error terminaTransaccion(bool confirma);
    // Undoes it as terminaTransaccion(false) does, but for its findings: those it wrote and those still held go in
    // again, in a transaction of their own after what `prepara` writes there (`prepara` may change them first).
    // That transaction's error is returned (nothing of it is written then).
    [[nodiscard]] Error terminaConservandoHallazgos(const std::function<Error(QList<QList<FilaError>>&)>& prepara);
    // A commit before a question or a begin after it failed: the run's writes are not one whole.
    bool transaccionFallida() const { return fallida_; }

    // A step of the run: what it finds is held until it ends. Steps nest; the outermost one writes.
    class Paso {
    public:
        explicit Paso(LoteErrores& lote) : lote_(lote) { ++lote_.pasos_; }
        ~Paso()
        {
            if (--lote_.pasos_ == 0) lote_.graba();
        }
        Paso(const Paso&) = delete;
        Paso& operator=(const Paso&) = delete;

    private:
        LoteErrores& lote_;
    };

private:
    class Avisos : public Prompter {
    public:
        explicit Avisos(LoteErrores& lote) : lote_(lote) {}
        void message(const QString& text, Icon icon, const QString& title) override;
        Answer ask(const QString& text, Buttons buttons, Answer defaultAnswer, Icon icon,
                   const QString& title) override;
        std::optional<QString> input(const QString& prompt, const QString& title, const QString& initial) override;
        std::optional<QString> inputSecret(const QString& prompt, const QString& title) override;
        void reportError(const Error& error) override;

    private:
        LoteErrores& lote_;
    };

    Error escribe(const QList<FilaError>& filas);
    Error leeCatalogo();
    // An error or message: told at once, or held while the run's transaction is open.
    struct Aviso {
        Error error;  // set for an error, else a message
        QString texto, titulo;
        Icon icono = Icon::None;
    };
    void cuenta(Aviso aviso);
    void sueltaAvisos();
    // Around a question: the run's transaction committed before and begun again after.
    void pausa();
    void reanuda();

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    const QString modulo_;
    QList<QList<FilaError>> retenidos_;
    QList<QList<FilaError>> escritos_;  // written in the run's transaction, which may yet be undone
    int pasos_ = 0;
    enum class Transaccion { Ninguna, Abierta, EnPausa };
    Transaccion transaccion_ = Transaccion::Ninguna;
    QString procedimiento_;
    bool fallida_ = false;
    QList<Aviso> avisosRetenidos_;  // while the transaction is open
    bool catalogoLeido_ = false;
    QHash<QPair<qint64, qint64>, QString> catalogo_;
    Avisos avisos_{*this};
};

}  // namespace ResumenSuperficies
