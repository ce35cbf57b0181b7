#pragma once

// The MS-DOS-style declaration window as the registry's entry frmDeclaracionSuperficiesDOS.
namespace Declaracion {

void RegistraVentanaDOS();

}  // namespace Declaracion
