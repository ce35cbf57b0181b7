#pragma once

#include <QDialog>
#include <QHash>

#include <functional>
#include <memory>

#include "validation/errores_globales.h"

class QAction;
class QLabel;
class QTableView;
class QToolBar;
class Report;
class ReportSink;
class ModeloErroresGlobales;

// The result window of an office-wide check: its lines as a two-column grid (code, text), the header line of each
// finding highlighted, and the tool that prints them. frmError204, frmError310 and frmError313 are its twins.
class frmErrorGlobal : public QDialog {
    Q_OBJECT
public:
    using Lineas = std::function<QList<Validacion::LineaErrores>(const Validacion::ResultadoErrores&)>;
    using Informe = std::function<std::unique_ptr<Report>(const Validacion::ResultadoErrores&)>;

    frmErrorGlobal(const QString& nombre, const QString& titulo, const QString& barra, Lineas lineas, Informe informe,
                   ReportSink* informes = nullptr, QWidget* parent = nullptr);
    ~frmErrorGlobal() override;

    // The check's rows; the lines are built from them.
    void SetParcela(const Validacion::ResultadoErrores& resultado);
    const QList<Validacion::LineaErrores>& lineas() const { return lineas_; }

    void pulsaHerramienta(const QString& id);
    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }

    QTableView* dbgErrores = nullptr;
    QToolBar* tlbError = nullptr;
    QLabel* lblErrores = nullptr;

protected:
    void reject() override;

private:
    Lineas hazLineas_;
    Informe hazInforme_;
    std::unique_ptr<ReportSink> informesPropios_;
    ReportSink* informes_ = nullptr;
    ModeloErroresGlobales* modelo_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    Validacion::ResultadoErrores resultado_;
    QList<Validacion::LineaErrores> lineas_;
};

class frmError204 : public frmErrorGlobal {
    Q_OBJECT
public:
    explicit frmError204(ReportSink* informes = nullptr, QWidget* parent = nullptr);
};

class frmError310 : public frmErrorGlobal {
    Q_OBJECT
public:
    explicit frmError310(ReportSink* informes = nullptr, QWidget* parent = nullptr);
};

class frmError313 : public frmErrorGlobal {
    Q_OBJECT
public:
    explicit frmError313(ReportSink* informes = nullptr, QWidget* parent = nullptr);
};
