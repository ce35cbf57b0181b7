/*
 * Declares a modal window that loads its grid each time exec runs and closes through done, which
 * also undoes the search setting made by exec.
 */
#pragma once

#include <QDialog>
#include <QHash>

#include "shell/db/funciones_consultas.h"

class DataGrid;
class Prompter;
class QAction;
class QStatusBar;
class QToolBar;
class cClaseDatosADO;

// "Plan de explotación": the application's exploitation plan, area per crop and year. Read-only.
class frmPlanExplotacion : public QDialog {
    Q_OBJECT
public:
    explicit frmPlanExplotacion(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    // LetCifNif and LetSolicitud select the plan and must be set before exec or Carga.
    QString LetCifNif;
    QString LetNombreSolicitante;
    QString LetSolicitud;

    int exec() override;
    void done(int result) override;

    QToolBar* tlbPlanExplotacion = nullptr;
    DataGrid* jgrPlanExplotacion = nullptr;
    QStatusBar* stbPlanExplotacion = nullptr;

    void Carga();
    void pulsaHerramienta(const QString& id);

private:
    cClaseDatosADO& datos_;
    Prompter& prompter_;
    // Actions by tool id, shared by the bar and the row menus.
    QHash<QString, QAction*> herramientas_;
    Funciones::RowArray filas_;
};
