#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class cClaseDatosADO;

namespace Impresion {

class FormularioOficial;

// The official form reports by report name ("rptDG", ...): the print run creates each form of its order from here.
using CreadorFormulario = std::function<std::unique_ptr<FormularioOficial>(cClaseDatosADO&)>;

// The names of the forms built, in the order they were registered.
QStringList NombresFormularios();
// A new form of that report name; nullptr when there is none.
std::unique_ptr<FormularioOficial> CreaFormulario(const QString& nombre, cClaseDatosADO& datos);

}  // namespace Impresion
