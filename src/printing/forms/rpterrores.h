#pragma once

#include "printing/forms/formulario_oficial.h"

namespace Impresion {

// "Listado errores": the application's findings of types "S", "G", "C" and "D" handed to the applicant, sixteen
// lines a sheet, laid out as a listing (the listing page format applied), with the receipt statements at the foot
// of every sheet and "Página:" n "de" N counted by the form itself. No place and date line, no draft label.
class rptErrores : public FormularioOficial {
public:
    explicit rptErrores(cClaseDatosADO& datos);

    // The application modifies an earlier one: the form and parcel columns are the modified application's.
    bool LetModifi = false;

    void asigna(const PropiedadesFormulario& p) override;

    static constexpr int kLineas = 16;
    // The sheets of n findings; one for none, so that its page reads "1 de 1".
    static int Paginas(int filas);
    // The receipt statement's campaign: "2013/2014".
    static QString CampanaComercializacion();

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea Errores]"); }
    QString campoPaginas() const override { return {}; }
    int totalPaginas() const override { return Paginas(filas().size()); }
    bool cabeceraSinFilas() const override { return true; }
    void inicio() override;
    void rellenaCabeceraFormulario() override;
    Error rellena() override;

private:
    void cabeceraModificacion();
    bool resuelve204_ = false;
};

}  // namespace Impresion
