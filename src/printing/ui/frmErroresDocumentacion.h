#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

#include "printing/documentacion.h"
#include "shell/db/funciones_consultas.h"

class DataGrid;
class QAction;
class QLabel;
class QStatusBar;
class QToolBar;

// "Errores de documentación": the documentation errors a save of the print preparation found, read-only.
class frmErroresDocumentacion : public QDialog {
    Q_OBJECT
public:
    explicit frmErroresDocumentacion(QWidget* parent = nullptr);
    ~frmErroresDocumentacion() override;

    // Set before Carga().
    QString LetCifNif;
    QString LetSolicitud;
    QString LetNombreSolicitante;
    QList<Impresion::ErrorDocumentacion> LetErrores;

    // What the window does when it loads.
    void Carga();
    void pulsaHerramienta(const QString& id);
    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }

    QLabel* Label1 = nullptr;
    QLabel* lblSolicitante = nullptr;
    DataGrid* dbgErrores = nullptr;
    QToolBar* tlbErrores = nullptr;
    QStatusBar* stbErrores = nullptr;

protected:
    void reject() override;

private:
    QHash<QString, QAction*> herramientas_;
    Funciones::RowArray filas_;
};
