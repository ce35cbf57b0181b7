#pragma once

#include <functional>

#include "incidences/trocear.h"
#include "incidences/ui/dialogo_diagnostico.h"

class QButtonGroup;
class QLabel;
class QRadioButton;
class TextField;

// "Trocear fichero de diagnóstico": the file, how it is split and the folder of the parts.
class frmTrocear : public DialogoDiagnostico {
    Q_OBJECT
public:
    explicit frmTrocear(Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmTrocear() override;

    int GetTipo() const;
    QString GetDirectorio() const;
    QString GetDesdePuesto() const;
    QString GetHastaPuesto() const;
    bool GetTrocear() const { return trocear_; }
    // What the split takes.
    Incidencias::PeticionTroceado Peticion() const;

    // The folder dialog: replaced by tests.
    std::function<QString(const QString&)> eligeCarpeta;

    QRadioButton* optTipo[4] = {};
    QLabel* lblDesde = nullptr;
    TextField* txtDesde = nullptr;
    QLabel* lblHasta = nullptr;
    TextField* txtHasta = nullptr;
    CampoRuta* txtDirectorio = nullptr;

private:
    void cmdAceptar_Click() override;
    void optTipo_Click();

    QButtonGroup* grupo_ = nullptr;
    bool trocear_ = false;
};
