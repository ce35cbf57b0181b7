#pragma once

#include <QDialog>

#include "livestock/ui/herramientas_ganaderas.h"

class Prompter;
class QLabel;
class QTableWidget;
class cClaseDatosADO;

// The professional farmers who are partners of the application's suckler-cow holding, by CIF/NIF.
class frmAgricultores : public QDialog {
    Q_OBJECT
public:
    frmAgricultores(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QString LetCifNif;
    int LetSolicitud = 0;

    void RecargaProfesionales();
    void Insertar();
    void Borrar();
    void Deshacer();
    bool GuardaDatosProfesionales();
    bool modificado() const { return bModificado_; }

    QTableWidget* jgrProfesionales = nullptr;
    QLabel* lblMensajes = nullptr;
    HerramientasGanaderas tlbProfesionales;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void estado(int modo);
    void marcaModificado();
    void herramienta(const QString& id);
    cClaseDatosADO& datos_;
    Prompter& prompter_;
    bool bModificado_ = false;
    bool bCargando_ = false;
    bool bNuevo_ = false;
    bool bCerrada_ = false;  // the application is closed: no tool that writes is offered
};
