#pragma once

#include <QHash>
#include <QList>

#include "printing/certificados_presentacion.h"
#include "shell/db/funciones_consultas.h"
#include "shell/ui/ventana_lista.h"

class DataGrid;
class QAction;
class QLabel;
class QMenuBar;
class QProgressBar;
class QStatusBar;
class QToolBar;

// The window of the certificates of presentation: the documents that may be certified, the user's selection and the
// run that prints a certificate for each selected row. Applications and incidence sheets each have their window.
class VentanaCertificados : public VentanaLista {
    Q_OBJECT
public:
    ~VentanaCertificados() override;

    void CargaLista();
    void Imprimir();
    void Navegar(const QString& id);
    void tlbImprimir_ToolClick(const QString& id);
    // The selected rows in the order they were selected.
    const QList<int>& seleccion() const { return seleccion_; }

    QMenuBar* mnuImprimir = nullptr;
    QToolBar* tlbImprimir = nullptr;
    DataGrid* jgrImprimir = nullptr;
    QProgressBar* barTrabajando = nullptr;
    QLabel* lblMensajes = nullptr;
    QStatusBar* stbImprimir = nullptr;

protected:
    // Without a prompter or a printer the window uses its own dialogs.
    VentanaCertificados(Impresion::CertificadoDe tipo, cClaseDatosADO& datos, Prompter* prompter,
                        PrinterChoice* impresora, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    void creaHerramientas();
    void cambiaSeleccion();

    Impresion::CertificadoDe tipo_;
    Funciones::RowArray filas_;
    int numFilas_ = 0;
    QList<int> seleccion_;
    bool activada_ = false;
};
