#pragma once

#include <QFont>
#include <QRadioButton>
#include <initializer_list>

namespace Incidencias {

// The diagnostic filters show the chosen option of each group in bold.
inline void ResaltaElegidas(std::initializer_list<QRadioButton*> opciones)
{
    for (QRadioButton* o : opciones) {
        QFont f = o->font();
        f.setBold(o->isChecked());
        o->setFont(f);
    }
}

}  // namespace Incidencias
