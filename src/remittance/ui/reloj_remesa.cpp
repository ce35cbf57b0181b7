/*
 * Takes the application's cursor overrides off around each prompt and puts them back afterwards,
 * and turns the hourglass on at the first progress report. Prompts and reports are then passed to
 * the wrapped objects.
 */
#include "remittance/ui/reloj_remesa.h"

#include <QApplication>

namespace Remesar {

SinReloj::SinReloj()
{
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++quitados_;
    }
}

SinReloj::~SinReloj()
{
    // Puts back as many as were removed, so that each outer owner still finds one to restore: two
    // off, two on.
    for (int i = 0; i < quitados_; ++i) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void AvisosSinReloj::message(const QString& text, Icon icon, const QString& title)
{
    SinReloj r;
    p_.message(text, icon, title);
}

Answer AvisosSinReloj::ask(const QString& text, Buttons buttons, Answer defaultAnswer, Icon icon, const QString& title)
{
    SinReloj r;
    return p_.ask(text, buttons, defaultAnswer, icon, title);
}

std::optional<QString> AvisosSinReloj::input(const QString& prompt, const QString& title, const QString& initial)
{
    SinReloj r;
    return p_.input(prompt, title, initial);
}

void AvisosSinReloj::reportError(const Error& error)
{
    SinReloj r;
    p_.reportError(error);
}

void RelojAlTrabajar::empieza()
{
    // Later reports find it set and do not start a second one.
    if (!reloj_) reloj_.emplace();
}

void RelojAlTrabajar::setRange(int minimo, int maximo)
{
    empieza();
    p_.setRange(minimo, maximo);
}

void RelojAlTrabajar::setValue(int valor)
{
    empieza();
    p_.setValue(valor);
}

void RelojAlTrabajar::setText(const QString& texto)
{
    empieza();
    p_.setText(texto);
}

}  // namespace Remesar
