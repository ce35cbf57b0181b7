#pragma once

#include <QDialog>
#include <QHash>
#include <QVariant>
#include <memory>

class CampoImporte;
class Prompter;
class QAction;
class QLabel;
class QStatusBar;
class QTabWidget;
class QToolBar;
class cClaseDatosADO;

// "Modificación de importes unitarios": the office's unit aid amounts on two pages, saved over the one row they
// live in, with the campaign's official amounts a tool away.
class frmImportes : public QDialog {
    Q_OBJECT
public:
    explicit frmImportes(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmImportes() override;

    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    // Runs a tool as its button would.
    void pulsaHerramienta(const QString& id);
    bool Modificado() const { return modificado_; }

    void CargaDatos();
    bool Guardar();

    // The field of that name ("txtImpCereal").
    CampoImporte* campo(const QString& nombre) const { return campos_.value(nombre); }

    QTabWidget* vstImportes = nullptr;
    QToolBar* tlbImportes = nullptr;
    QStatusBar* stbImportes = nullptr;
    QLabel* lblMensajes = nullptr;

protected:
    void reject() override;

private:
    QWidget* creaPagina(int pagina, const QString& titulo);
    void estado(bool modificado);
    void recupera();
    bool puedeSalir();

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    QHash<QString, CampoImporte*> campos_;
    QVariant sello_;
    bool modificado_ = false;
};
