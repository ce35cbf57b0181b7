#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <memory>

#include "remittance/verificacion.h"

class DataGrid;
class QAction;
class QStatusBar;
class QToolBar;
class ReportSink;

// "Incidencias en el proceso de Remesado": the incidences of the last run, in the order they arose, and their
// report.
class frmIncidenciasRemesado : public QDialog {
    Q_OBJECT
public:
    explicit frmIncidenciasRemesado(ReportSink* informes = nullptr, QWidget* parent = nullptr);
    ~frmIncidenciasRemesado() override;

    void SetIncidencias(const QList<Remesar::IncidenciaRemesa>& incidencias);
    void pulsaHerramienta(const QString& id);
    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }

    QToolBar* tlbIncidencias = nullptr;
    DataGrid* jgrIncidencias = nullptr;
    QStatusBar* stbIncidencias = nullptr;

protected:
    void reject() override;

private:
    std::unique_ptr<ReportSink> informesPropios_;
    ReportSink* informes_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    QList<Remesar::IncidenciaRemesa> incidencias_;
};
