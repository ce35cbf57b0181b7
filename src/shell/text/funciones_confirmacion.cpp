#include "shell/text/funciones_confirmacion.h"

#include "shell/text/interaction.h"

namespace Funciones {

bool ConfirmaGuardarDatos(Prompter& prompter, const QString& avisos)
{
    return prompter.ask(avisos + QStringLiteral("¿Desea guardar los datos?"), Buttons::YesNoCancel, Answer::Yes,
                        Icon::Question) == Answer::Yes;
}

}  // namespace Funciones
