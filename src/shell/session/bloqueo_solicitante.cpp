/*
 * Takes, holds and gives back an applicant's lock by object lifetime. The two taking constructors
 * differ in how they meet a refusal: one asks and tries again, the other tries once. Ownership is
 * the pointer datos_ alone: it is set only once the lock is taken, and whatever clears it decides
 * whether the lock is also given back.
 */
#include "shell/session/bloqueo_solicitante.h"

#include <utility>

#include "shell/session/funciones_sesion.h"
#include "shell/text/funciones_sql.h"

namespace {

// The failure told with the applicant it kept from being locked.
void nombraSolicitante(Error& fallo, const QString& cifNif)
{
    fallo.description =
        QStringLiteral("No se ha podido bloquear al solicitante ") + cifNif + QStringLiteral(". ") + fallo.description;
}

}  // namespace

PreguntaBloqueo PreguntaBloqueadoPorOtro(const QString& cifNif, const QString& nombre)
{
    return {QStringLiteral("El solicitante ") + cifNif + QLatin1Char(' ') + Funciones::ValorSQL(nombre) +
            QStringLiteral(" está actualmente bloqueado por otro usuario.\r¿Desea intentarlo de nuevo?")};
}

BloqueoSolicitante::BloqueoSolicitante(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                       const PreguntaBloqueo& pregunta)
    : cifNif_(cifNif)
{
    // Leaves by break only with the lock taken; the return leaves datos_ null, so the destructor
    // gives nothing back.
    for (;;) {
        const Funciones::IntentoBloqueo r =
            Funciones::IntentaBloquearSolicitante(datos, prompter, cifNif, true, &fallo_);
        if (r == Funciones::IntentoBloqueo::Tomado) break;
        if (fallo_) nombraSolicitante(fallo_, cifNif);
        // Asked only while another user holds it: nothing else goes away by trying again.
        if (r != Funciones::IntentoBloqueo::DeOtro ||
            prompter.ask(pregunta.texto, pregunta.botones, pregunta.porDefecto, pregunta.icono) != pregunta.reintentar)
            return;
    }
    datos_ = &datos;
}

BloqueoSolicitante::BloqueoSolicitante(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif)
    : cifNif_(cifNif)
{
    if (Funciones::IntentaBloquearSolicitante(datos, prompter, cifNif, false, &fallo_) ==
        Funciones::IntentoBloqueo::Tomado) {
        datos_ = &datos;
    } else if (fallo_) {
        nombraSolicitante(fallo_, cifNif);
        prompter.reportError(fallo_);
    }
}

BloqueoSolicitante::~BloqueoSolicitante() { suelta(); }

BloqueoSolicitante BloqueoSolicitante::adopta(cClaseDatosADO& datos, const QString& cifNif)
{
    BloqueoSolicitante b;
    b.datos_ = &datos;
    b.cifNif_ = cifNif;
    return b;
}

// Emptying the source's pointer leaves one owner, so the source's destructor does not give back
// the lock that has just moved here.
BloqueoSolicitante::BloqueoSolicitante(BloqueoSolicitante&& otro) noexcept
    : datos_(std::exchange(otro.datos_, nullptr)),
      cifNif_(std::move(otro.cifNif_)),
      fallo_(std::exchange(otro.fallo_, Error()))
{
}

BloqueoSolicitante& BloqueoSolicitante::operator=(BloqueoSolicitante&& otro) noexcept
{
    if (this == &otro) return *this;
    // Both the connection and the applicant must match. If this owner holds 'A' and takes over
    // 'B', 'A' is given back first; if both hold 'A', only the pointer is dropped and the lock
    // stays written.
    if (otro.datos_ == datos_ && otro.cifNif_ == cifNif_)
        conserva();  // the same lock: given back now, the new owner would hold nothing
    else
        suelta();
    datos_ = std::exchange(otro.datos_, nullptr);
    cifNif_ = std::move(otro.cifNif_);
    fallo_ = std::exchange(otro.fallo_, Error());
    return *this;
}

void BloqueoSolicitante::suelta()
{
    // The pointer is cleared before the call runs, so a second suelta, or the destructor after it,
    // does nothing. The result is dropped because a destructor has no way to hand it on.
    if (datos_) (void)Funciones::DesbloquearSolicitante(*std::exchange(datos_, nullptr), cifNif_);
}

void BloqueoSolicitante::conserva() { datos_ = nullptr; }
