#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

#include "incidences/ui/pagina_diagnostico.h"
#include "shell/session/bloqueo_solicitante.h"

class Prompter;
class QAction;
class QLabel;
class QToolBar;
class cClaseDatosADO;

// "Consulta código de error": the agency's incidences of the applicant being declared, general or by enclosure,
// filtered by kind and validation. Read-only; the applicant is locked while it is open.
class frmConsultaCriterios : public QDialog, public ControlesDiagnostico {
    Q_OBJECT
public:
    frmConsultaCriterios(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmConsultaCriterios() override;

    QString LetCifNif;
    QString LetNombreSolicitante;
    QString LetSolicitud;
    int LetImpreso = 0;  // kept, not used
    int letParcela = 0;  // kept, not used

    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    void pulsaHerramienta(const QString& id);
    // What every activation does: header, lock, filters back to "Todas", both lists loaded.
    void Activa();
    void CargaRecintos() { pagina_->CargaRecintos(); }
    void CargaDiagnostico() { pagina_->CargaDiagnostico(); }

    // The description dialog of an incidence code (an entry point): replaced by tests.
    std::function<void(qint64 incidencia)> abreDescripcion;

    // The option boxes and grids are the page's (ControlesDiagnostico).
    QLabel* lblSolicitante = nullptr;
    QToolBar* tlbLinAyu = nullptr;

protected:
    bool event(QEvent* e) override;
    void done(int r) override;

private:
    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    PaginaDiagnostico* pagina_ = nullptr;
    BloqueoSolicitante bloqueo_;    // the lock the window took
    bool yaEraDelUsuario_ = false;  // the user held it before the window opened
    bool comprobadoAntes_ = false;
};
