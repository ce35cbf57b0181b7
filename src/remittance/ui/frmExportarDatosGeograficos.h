#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "remittance/destino_remesa.h"

class CampoRuta;
class Prompter;
class QLabel;
class QProgressBar;
class QPushButton;
class cClaseDatosADO;

// "Exportar datos geográficos": every applicant's enclosures into the entity's archive in a folder of the user's
// choice.
class frmExportarDatosGeograficos : public QDialog {
    Q_OBJECT
public:
    explicit frmExportarDatosGeograficos(cClaseDatosADO& datos, Prompter* prompter = nullptr,
                                         QWidget* parent = nullptr);
    ~frmExportarDatosGeograficos() override;

    // The folder dialog and the media probe; tests answer them here.
    std::function<QString(const QString& titulo)> eligeCarpeta;
    const FuncionesDisco::SondaSoporte* sonda = nullptr;

    void Exportar();

    CampoRuta* txtDestino = nullptr;
    QProgressBar* barProgreso = nullptr;
    QLabel* lblEstado = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdSalir = nullptr;

protected:
    void reject() override;

private:
    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> prompterPropio_;
    Prompter* prompter_ = nullptr;
    bool ocupado_ = false;
};
