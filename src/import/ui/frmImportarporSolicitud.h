#pragma once

#include <functional>
#include <memory>

#include "import/importar_puesto.h"
#include "import/ui/ventana_puestos.h"

class QTabWidget;
class cClaseDatosDAO;

// "Importar por solicitud": the workstations on the first tab; the second lists the finished applications of the
// chosen one, and the selected ones are appended to their applicants (they stay finished in the workstation).
class frmImportarporSolicitud : public VentanaPuestos {
    Q_OBJECT
public:
    explicit frmImportarporSolicitud(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmImportarporSolicitud() override;

    void pulsaHerramienta(const QString& id) override;
    void CargaPuestos();
    void CargaSolicitudes();
    void ImportarporSolicitud();
    void CierraOrigen();

    std::function<void(const QString& origen)> busca;

    QTabWidget* tabImportar = nullptr;
    DataGrid* jgrSolicitudes = nullptr;

protected:
    void reject() override;

private:
    QWidget* creaPestanas();
    void PreCargarSolicitudes(const QString& carpeta);
    void pestanaCambiada(int pestana);
    void buscar();
    DataGrid* gridActual() const;

    std::unique_ptr<cClaseDatosDAO> origen_;
    QList<Importar::SolicitudPuesto> precarga_;
};
