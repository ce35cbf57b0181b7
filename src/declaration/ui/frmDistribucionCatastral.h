#pragma once

#include <QDialog>
#include <QList>
#include <memory>

#include "shell/db/funciones_consultas.h"

class DataGrid;
class Prompter;
class QLabel;
class QPushButton;
class QToolBar;
class cClaseDatosADO;

// "Distribución de cultivos sobre recinto": how one enclosure is shared among the parcel lines of this application
// and of every other applicant's latest application, with the area still free. It reads only.
class frmDistribucionCatastral : public QDialog {
    Q_OBJECT
public:
    frmDistribucionCatastral(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmDistribucionCatastral() override;

    QString LetCifNif, LetNombreSolicitante, LetSolicitud;
    QString LetProvincia, LetMunicipio;  // the municipality's cadastral code
    int letPoligono = 0;
    qint64 letParcela = 0;
    int letRecinto = 0;
    double LetSupCat = 0;  // the enclosure's area in hectares

    // What the window does when it loads.
    void Carga();
    void pulsaHerramienta(const QString& id);
    // Per row, whether it is the current applicant's (style "Propios") or another's ("Otros").
    const QList<bool>& propias() const { return propias_; }

    QToolBar* tlbDistribucionCatastral = nullptr;
    QLabel* lblSolicitante = nullptr;
    QLabel* lblRecinto = nullptr;
    DataGrid* jgrDistribucion = nullptr;
    QLabel* lblLibreSolicitante = nullptr;
    QLabel* lblLibreConjunto = nullptr;
    QPushButton* cmdCerrar = nullptr;

protected:
    void reject() override;

private:
    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> prompterPropio_;
    Prompter* prompter_ = nullptr;
    Funciones::RowArray filas_;
    QList<bool> propias_;
};
