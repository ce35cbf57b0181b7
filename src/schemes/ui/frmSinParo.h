#pragma once

#include <QDialog>
#include <QHash>
#include <array>

#include "schemes/control_administrativo.h"

class Prompter;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;

// "Período sin percibir desempleo": the months of two years in which the applicant received no unemployment
// benefit. It writes nothing to the database: what it passes goes into the checklist's row as the checklist window
// holds it, which that window's save stores and its undo discards.
class frmSinParo : public QDialog {
    Q_OBJECT
public:
    // fila: the checklist's row; letCambio is set when the dialog put months into it.
    frmSinParo(Prompter& prompter, Complementarias::FilaSolicitud& fila, bool& letCambio, QWidget* parent = nullptr);

    QString LetTexto;  // shown above the months

    void CargaMeses();
    void pulsaHerramienta(const QString& id);
    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    bool modificado() const { return modificado_; }

    QLineEdit* txtAdiAno1 = nullptr;
    QLineEdit* txtAdiAno2 = nullptr;
    std::array<QCheckBox*, 12> chkMeses1{};
    std::array<QCheckBox*, 12> chkMeses2{};
    QLabel* lblTexto = nullptr;
    QLabel* lblMensajes = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void marcaModificado();
    void estado(bool modificado);
    // The rows' months and years into the checklist's row, after the check of the years; false when refused.
    bool GuardaMeses();

    Prompter& prompter_;
    Complementarias::FilaSolicitud& fila_;
    bool& letCambio_;
    QHash<QString, QAction*> herramientas_;
    bool modificado_ = false;
    bool cargando_ = false;
};
