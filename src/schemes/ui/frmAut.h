#pragma once

#include "schemes/autorizacion.h"
#include "schemes/ui/ventana_complementaria.h"

class QLabel;
class QStatusBar;
class TextField;

// "Autorización solicitud información tributaria a la Tesorería General de la Seguridad Social": the partners of a
// company applicant who authorise the request of their tax data, for one application; the list shows them, the
// fields above it edit one. Shown without the applicant's lock.
class frmAut : public VentanaComplementaria {
    Q_OBJECT
public:
    frmAut(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QString LetNombreSolicitante;

    TextField* txtAutNifSoc = nullptr;
    TextField* txtAutApe1Soc = nullptr;
    TextField* txtAutApe2Soc = nullptr;
    TextField* txtAutNombre = nullptr;
    QLabel* lblAutApe1Soc = nullptr;
    QLabel* lblAutApe2Soc = nullptr;
    QLabel* lblAutNombre = nullptr;
    DataGrid* jgrAutorizacion = nullptr;
    QStatusBar* stbAutorizacion = nullptr;
    // The line shown is not stored yet.
    bool lineaNueva() const { return nuevo_; }

protected:
    void cargaDatos(Error& error) override;
    bool guarda() override;
    void borra() override;
    void nuevaLinea() override;
    void deshaz() override;
    void herramientaPropia(const QString& id) override;
    ToolStates herramientasDatos() const override;

private:
    // The list's current line into the fields (a line no longer stored: empty, as a new one), the fields enabled.
    void cargaLinea(bool habilita);
    void limpiaLinea();
    // The name fields by the kind of the partner's code.
    void aplicaClase(Complementarias::ClaseSocio clase);
    void habilitaDetalle(bool on);
    void muestraRegistros();
    // The list loaded again with its layout.
    void recargaLista();
    // The row tools, the search and the refresh first ask whether to drop the changes.
    bool dejaCambios();

    QString nifGuardado_;  // the shown line's code as stored
    bool nuevo_ = false;
    bool detalle_ = false;
    Complementarias::ClaseSocio clase_ = Complementarias::ClaseSocio::Nif;
};
