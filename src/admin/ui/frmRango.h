#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportSink;
class cClaseDatosADO;
namespace Administracion {
struct RangoMaestro;
}

// The range of codes of a reference listing (comarcas, municipalities or crop varieties): two frames, "Desde" and
// "Hasta", of code boxes checked against their tables, with their look-ups; "Aceptar" previews the listing.
class frmRango : public QDialog {
    Q_OBJECT
public:
    frmRango(const Administracion::RangoMaestro& rango, cClaseDatosADO& datos, Prompter* prompter = nullptr,
             ReportSink* informes = nullptr, QWidget* parent = nullptr);
    ~frmRango() override;

    // The look-up of a box (its button, or F4).
    void Busca(QLineEdit* caja);
    // "Aceptar": checks, previews the listing and closes; the dialog stays open when a check fails.
    void Aceptar();

    // The boxes of each frame (the province boxes are null for crops) and the labels that show the names.
    QLineEdit* provinciaDesde = nullptr;
    QLineEdit* codigoDesde = nullptr;
    QLineEdit* provinciaHasta = nullptr;
    QLineEdit* codigoHasta = nullptr;
    QLabel* nombreDesde = nullptr;
    QLabel* nombreHasta = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* creaMarco(bool desde);
    QLabel* etiquetaDe(QLineEdit* caja) const;
    QLineEdit* provinciaDe(QLineEdit* caja) const;

    const Administracion::RangoMaestro& rango_;
    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> prompterPropio_;
    std::unique_ptr<ReportSink> informesPropios_;
    Prompter* prompter_ = nullptr;
    ReportSink* informes_ = nullptr;
    bool comprobando_ = false;
};
