#pragma once

#include <QHash>

#include "remittance/lista_remesar_incidencias.h"
#include "remittance/proceso_remesar_incidencias.h"
#include "remittance/ui/ventana_remesa.h"
#include "shell/db/funciones_consultas.h"

class QCheckBox;
class QComboBox;

// "Remesa de incidencias": the finally printed incidence sheets of the office (and the remitted ones when asked),
// the user's selection under the remittance's rules, the target and the run that sends them.
class frmRemesarIncidencias : public VentanaRemesa {
    Q_OBJECT
public:
    // Without a prompter or a printer the window uses its own dialogs.
    frmRemesarIncidencias(cClaseDatosADO& datos, tSesion& sesion, Prompter* prompter = nullptr,
                          PrinterChoice* impresora = nullptr, QWidget* parent = nullptr);
    ~frmRemesarIncidencias() override;

    // ---- Procedures
    void Carga() override;
    // The list for the province chosen and the box; the province list filled when it is empty.
    void CargaFichas();
    void CompruebaSeleccion() override;
    void ProcesoRemesar() override;
    void tlbRemesar_ToolClick(const QString& id) override;
    const RemesarIncidencias::ResultadoRemesaFichas& ultimaRemesa() const { return ultima_; }

    // ---- Controls
    QComboBox* cbPrv = nullptr;
    QCheckBox* chkRemesadas = nullptr;

private:
    void creaCuerpo(QWidget* cuerpo, QVBoxLayout* v);
    void muestraNumero();

    Funciones::RowArray filas_;
    int numFilas_ = 0;
    RemesarIncidencias::ResultadoRemesaFichas ultima_;
    bool cargando_ = false;
};
