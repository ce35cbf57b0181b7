#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

#include "remittance/certificado_envio.h"
#include "shell/db/funciones_consultas.h"

class DataGrid;
class Prompter;
class QAction;
class QLabel;
class QMenuBar;
class QStatusBar;
class QToolBar;
class ReportSink;
class cClaseDatosADO;

// "Certificado de remesa": the telematic remittances of applications, and the certificate of sending of the one
// chosen, printed through the preview.
class frmCertificadoEnvioRemesa : public QDialog {
    Q_OBJECT
public:
    // Without a prompter or a report sink the window uses its own dialogs and the preview.
    explicit frmCertificadoEnvioRemesa(cClaseDatosADO& datos, Prompter* prompter = nullptr, ReportSink* sink = nullptr,
                                       QWidget* parent = nullptr);
    ~frmCertificadoEnvioRemesa() override;

    // The search window; tests answer it here: the CIF/NIF chosen, empty for none.
    std::function<QString(const QString& origen)> busca;

    void CargaRemesas();
    void ImprimirCertificado();
    void tlbImportar_ToolClick(const QString& id);
    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }

    QMenuBar* mnuCertificado = nullptr;
    QToolBar* tlbImportar = nullptr;
    DataGrid* jgrCertificadoRemesa = nullptr;
    QLabel* lblMensajes = nullptr;
    QStatusBar* stbCertificado = nullptr;

protected:
    frmCertificadoEnvioRemesa(Remesar::CertificadoDe tipo, cClaseDatosADO& datos, Prompter* prompter, ReportSink* sink,
                              QWidget* parent);
    void reject() override;

private:
    void buscar();
    QString idCertificar() const;

    Remesar::CertificadoDe tipo_;
    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> prompterPropio_;
    std::unique_ptr<ReportSink> sinkPropio_;
    Prompter* prompter_ = nullptr;
    ReportSink* sink_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    Funciones::RowArray filas_;
    int numFilas_ = 0;
};
