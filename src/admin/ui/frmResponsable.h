/*
 * Declares a dialog with three text boxes and a toolbar whose actions are kept in a table by id,
 * so that calling code can look up or press a tool by name and ask whether there are unsaved
 * changes.
 */
#pragma once

#include <QDialog>
#include <QHash>
#include <QVariant>
#include <memory>

class Prompter;
class QAction;
class QToolBar;
class TextField;
class cClaseDatosADO;

// "Datos del responsable del Puesto de Captura": name, NIF and position of the post's responsible person.
class frmResponsable : public QDialog {
    Q_OBJECT
public:
    explicit frmResponsable(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmResponsable() override;

    // An id that is not in the table gives a null pointer.
    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    void pulsaHerramienta(const QString& id);
    bool Modificado() const { return modificado_; }

    TextField* txtEntRespon = nullptr;
    TextField* txtEntNifRes = nullptr;
    TextField* txtEntCargo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void carga();
    void estado(bool modificado);
    bool guarda();

    // Held by reference, so it has to outlive the dialog.
    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    QToolBar* tlbResponsable = nullptr;
    QHash<QString, QAction*> herramientas_;
    QVariant sello_;
    bool modificado_ = false;
};
