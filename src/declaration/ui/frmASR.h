#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <memory>

class Prompter;
class QLabel;
class QPushButton;
class QToolBar;
class ReportSink;
class cClaseDatosADO;

// "RAS": the declared area of the application per aid regime, from the parcel rows of the declaration window.
class frmASR : public QDialog {
    Q_OBJECT
public:
    frmASR(cClaseDatosADO& datos, Prompter* prompter = nullptr, ReportSink* informes = nullptr,
           QWidget* parent = nullptr);
    ~frmASR() override;

    QString LetCifNif, LetNombreSolicitante, LetSolicitud;
    bool LetMSDOS = false;
    QStringList Setjgr;          // the declaration grid's column keys, in the order of the rows' values
    QList<QVariantList> LetPAC;  // its rows

    // What the window does when it loads.
    void Carga();
    void pulsaHerramienta(const QString& id);

    QToolBar* tlbASR = nullptr;
    QLabel* lblSolicitante = nullptr;
    QList<QLabel*> lblFilas;  // the sixteen regime rows' sums
    QLabel* lblTotal = nullptr;
    QPushButton* cmdCerrar = nullptr;

protected:
    void reject() override;

private:
    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> prompterPropio_;
    std::unique_ptr<ReportSink> informesPropios_;
    Prompter* prompter_ = nullptr;
    ReportSink* informes_ = nullptr;
};
