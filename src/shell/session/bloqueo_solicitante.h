#pragma once

#include <QString>

#include "shell/text/error.h"
#include "shell/text/interaction.h"

class cClaseDatosADO;

// The question asked while another user holds the applicant: each window words it its own way. The lock is tried
// again while the answer is `reintentar`. It is never asked when the lock cannot be written (a full, read-only or
// gone drive): that failure is kept in the owner's `fallo` for the run to tell.
struct PreguntaBloqueo {
    QString texto;
    Buttons botones = Buttons::RetryCancel;
    Answer porDefecto = Answer::Retry;
    Icon icono = Icon::Question;
    Answer reintentar = Answer::Retry;
};

// "El solicitante <CIF/NIF> '<name>' está actualmente bloqueado por otro usuario.", retry or cancel: the wording of
// the print, certificate, sheet and import runs.
PreguntaBloqueo PreguntaBloqueadoPorOtro(const QString& cifNif, const QString& nombre);

// Owns one applicant's lock for the current user: taken by the constructor, given back by the destructor, so that
// no path of a run leaves the applicant locked until the next log-on. One user's lock on one applicant is one lock:
// an owner that takes over the same applicant's lock from another keeps it held.
class BloqueoSolicitante {
public:
    // Owns nothing.
    BloqueoSolicitante() = default;
    // Asks while another user holds the applicant, until the lock is taken or the user gives up; silent otherwise.
    // A lock that cannot be written is not told here: the caller's run tells `fallo`, what it did and did not do,
    // and stops.
    BloqueoSolicitante(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                       const PreguntaBloqueo& pregunta);
    // One try, telling the user who holds the applicant when it is refused, or why the lock could not be written
    // (`fallo`, told in the error window).
    BloqueoSolicitante(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif);
    ~BloqueoSolicitante();
    // Takes over the lock the user's own write left on the row (a row saved locked, one whose code a save changed):
    // nothing is written until it is given back.
    static BloqueoSolicitante adopta(cClaseDatosADO& datos, const QString& cifNif);

    BloqueoSolicitante(BloqueoSolicitante&& otro) noexcept;
    BloqueoSolicitante& operator=(BloqueoSolicitante&& otro) noexcept;
    BloqueoSolicitante(const BloqueoSolicitante&) = delete;
    BloqueoSolicitante& operator=(const BloqueoSolicitante&) = delete;

    bool tomado() const { return datos_ != nullptr; }
    // Why the lock could not be read or written ("No se ha podido bloquear al solicitante <CIF/NIF>." and the
    // failure's sentence); empty when it was taken, refused or given up. Whatever a run does next would fail alike:
    // it stops there.
    const Error& fallo() const { return fallo_; }
    // Gives the lock back now.
    void suelta();
    // The lock stays with the user, owned by whoever held it before this owner.
    void conserva();

private:
    cClaseDatosADO* datos_ = nullptr;  // set while the lock is owned
    QString cifNif_;
    Error fallo_;
};
