#pragma once

#include <QDialog>
#include <memory>

#include "declaration/calculadoras_superficie.h"

class DecimalField;
class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class cClaseDatosADO;

// "Cálculo de barbecho": the fallow that goes with an area sown with arable crops, from the fallow index of the
// comarca of a municipality. It reads only.
class frmBalanceRetirada : public QDialog {
    Q_OBJECT
public:
    frmBalanceRetirada(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmBalanceRetirada() override;

    QString LetCifNif, LetNombreSolicitante, LetSolicitud;
    // Accepted and not shown.
    QString LetProvincia, LetMunicipio, LetSecReg;

    // What the window does when it loads.
    void Carga();
    void pulsaHerramienta(const QString& id);
    // The code check of a field as leaving it runs it; the indices follow an accepted municipality.
    bool CompruebaCampo(QLineEdit* campo);
    void Calcula();

    QToolBar* tlbBalanceRetirada = nullptr;
    QLabel* lblSolicitante = nullptr;
    QLineEdit* txtBalCodPrv = nullptr;
    QLineEdit* txtBalCodMun = nullptr;
    QLabel* lblPrvNombre = nullptr;
    QLabel* lblMunNombre = nullptr;
    QLabel* lblIBS = nullptr;
    QLabel* lblIRC = nullptr;
    DecimalField* txtSuperficie = nullptr;
    QPushButton* cmdCalcular = nullptr;
    QLabel* lblBarbecho = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void abreLookUp(QLineEdit* campo);

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> prompterPropio_;
    Prompter* prompter_ = nullptr;
    Declaracion::IndicesComarca indices_;
};
