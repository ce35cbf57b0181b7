/*
 * Puts fixed Spanish wording around the caller's text and shows it through the Prompter; for the
 * save question, No and Cancel both return false, so callers cannot tell them apart.
 */
#include "shell/text/funciones_confirmacion.h"

#include "shell/text/interaction.h"

namespace Funciones {

bool ConfirmaGuardarDatos(Prompter& prompter, const QString& avisos)
{
    return prompter.ask(avisos + QStringLiteral("¿Desea guardar los datos?"), Buttons::YesNoCancel, Answer::Yes,
                        Icon::Question) == Answer::Yes;
}

void NoDisponible(Prompter& prompter, const QString& nombre)
{
    prompter.message(QStringLiteral("La opción «%1» no está disponible en esta versión del programa.").arg(nombre),
                     Icon::Information);
}

}  // namespace Funciones
