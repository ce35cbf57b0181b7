#pragma once

#include <QHash>
#include <QList>

#include "remittance/lista_remesar.h"
#include "remittance/proceso_remesar.h"
#include "remittance/ui/ventana_remesa.h"
#include "shell/db/funciones_consultas.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// "Remesar": the closed applications of the office, the user's selection under the remittance's rules, the target
// and the run that sends them. As "Remesa de solicitudes incompletas" (Especial) it lists every closed or remitted
// in-term application without criteria or limit.
class frmRemesarPAC : public VentanaRemesa {
    Q_OBJECT
public:
    // Without a prompter or a printer the window uses its own dialogs.
    frmRemesarPAC(cClaseDatosADO& datos, tSesion& sesion, Prompter* prompter = nullptr,
                  PrinterChoice* impresora = nullptr, QWidget* parent = nullptr);
    ~frmRemesarPAC() override;

    // Set before the window is shown.
    bool Especial = false;

    // ---- Procedures
    void Carga() override;
    void CargaSolicitudes(const Remesar::FiltroRemesa& filtro);
    void CargaSolicitudesEspecial();
    void MuestraCriterio();
    void AplicarCriterio();
    void MostrarTodas();
    void CompruebaSeleccion() override;
    void ProcesoRemesar() override;
    void tlbRemesar_ToolClick(const QString& id) override;
    const Remesar::ResultadoRemesa& ultimaRemesa() const { return ultima_; }

    // ---- Controls
    QGroupBox* vseCriterios = nullptr;
    QComboBox* cbPrv = nullptr;
    QCheckBox* chkPAC = nullptr;
    QCheckBox* chkAMB = nullptr;
    QCheckBox* chkSuperficie = nullptr;
    QCheckBox* chkGanaderia = nullptr;
    QCheckBox* chkIC = nullptr;
    QCheckBox* chkRemesadas = nullptr;
    QCheckBox* chkComREM = nullptr;
    QCheckBox* chkSacrificio = nullptr;  // "Sólo Sacrificio": filters nothing and tells nothing
    QPushButton* cmdAplicarCriterio = nullptr;
    QPushButton* cmdTodos = nullptr;
    QLabel* lblCriterio = nullptr;
    QLabel* lblNumero = nullptr;

private:
    void creaCuerpo(QWidget* cuerpo, QVBoxLayout* v);
    void cargaGrid(QString consulta);
    void valoresCriterio(Remesar::CriteriosRemesa& c) const;
    QString provinciaElegida() const;

    Funciones::RowArray filas_;
    int numFilas_ = 0;
    int numColumnas_ = 0;
    Remesar::ResultadoRemesa ultima_;
};
