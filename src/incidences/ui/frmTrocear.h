#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "incidences/trocear.h"

class CampoRuta;
class Prompter;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class TextField;

// "Trocear fichero de diagnóstico": the file, how it is split and the folder of the parts.
class frmTrocear : public QDialog {
    Q_OBJECT
public:
    explicit frmTrocear(Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmTrocear() override;

    QString GetFichero() const;
    int GetTipo() const;
    QString GetDirectorio() const;
    QString GetDesdePuesto() const;
    QString GetHastaPuesto() const;
    bool GetTrocear() const { return trocear_; }
    // What the split takes.
    Incidencias::PeticionTroceado Peticion() const;

    // The file and folder dialogs: replaced by tests.
    std::function<QString(const QString&, const QString&, const QString&)> eligeFichero;
    std::function<QString(const QString&)> eligeCarpeta;

    CampoRuta* txtFichero = nullptr;
    QRadioButton* optTipo[4] = {};
    QLabel* lblDesde = nullptr;
    TextField* txtDesde = nullptr;
    QLabel* lblHasta = nullptr;
    TextField* txtHasta = nullptr;
    CampoRuta* txtDirectorio = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    void done(int r) override;

private:
    void cmdAceptar_Click();
    void optTipo_Click();

    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    QButtonGroup* grupo_ = nullptr;
    bool trocear_ = false;
};
