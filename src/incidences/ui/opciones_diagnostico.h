#pragma once

#include <QComboBox>
#include <QFont>
#include <QRadioButton>
#include <initializer_list>

#include "incidences/lista_diagnostico.h"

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

// The validation, mode and filter the diagnostic list's controls ask for ("Todas", the first entry, is any
// validation).
inline void LeeOpciones(PeticionDiagnostico& p, const QComboBox* cboNumVal, const QRadioButton* optGenerales,
                        const QRadioButton* optTratadas, const QRadioButton* optNoTratadas,
                        const QRadioButton* optEfectoPago, const QRadioButton* optSinEfectoPago)
{
    p.validacion = cboNumVal->currentIndex() <= 0 ? QString() : cboNumVal->currentText();
    p.modo = optGenerales->isChecked() ? ModoDiagnostico::Generales : ModoDiagnostico::Recintos;
    p.filtro = optTratadas->isChecked()        ? FiltroDiagnostico::Tratadas
               : optNoTratadas->isChecked()    ? FiltroDiagnostico::NoTratadas
               : optEfectoPago->isChecked()    ? FiltroDiagnostico::EfectoPago
               : optSinEfectoPago->isChecked() ? FiltroDiagnostico::SinEfectoPago
                                               : FiltroDiagnostico::Todas;
}

}  // namespace Incidencias
