#pragma once

#include <QDialog>

#include "declaration/detalle_parcela.h"
#include "shell/db/funciones_consultas.h"

class DataGrid;
class Prompter;
class QPushButton;
class cClaseDatosADO;

// "Añadir parcela agrícola": the parcel of the initial application that a parcel added to a modification stands for.
class frmNuevaParcela : public QDialog {
    Q_OBJECT
public:
    explicit frmNuevaParcela(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QString LetCifNif;
    // Setting the number loads the list.
    void setLetSolicitud(const QString& solicitud);

    int GetImpreso() const { return elegida_.impreso; }
    int GetParcela() const { return elegida_.parcela; }

    // Opens the dialog for the application: the chosen parcel, form and parcel 0 when the user cancels.
    static Declaracion::ParcelaOriginal Elige(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                              int solicitud, QWidget* parent = nullptr);

    int exec() override;
    void done(int result) override;

    DataGrid* jgrParcelas = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Aceptar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void habilitaAceptar();

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    Funciones::RowArray filas_;
    Declaracion::ParcelaOriginal elegida_;
};
