/*
 * Carries the subrogation of one line into a dialog and back. The caller sets the Let fields
 * before exec, because Carga copies them into the controls there, and takes the result from
 * GetNifSub and GetSupSub, which read the controls; LetNifSub and LetSupSub keep the old values.
 */
#pragma once

#include <QDialog>

class DecimalField;
class Prompter;
class QComboBox;
class QLabel;
class QToolBar;
class cClaseDatosADO;

// "Subrogación de Recintos": the holder of origin and the area of an agri-environmental commitment that the
// applicant takes over on one enclosure line.
class frmSubrogRecintos : public QDialog {
    Q_OBJECT
public:
    explicit frmSubrogRecintos(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    bool LetCerrada = false;
    QString LetCifNif;
    int LetSolicitud = 0;
    QString letCodProvincia;
    QString letCodMunicipio;
    int letPoligono = 0;
    qint64 letParcela = 0;
    int letRecinto = 0;
    QString LetNifSub;
    double LetSupSub = 0;
    bool letCambio = false;
    // Set before closing the window from code: closeEvent then ends with Rejected and skips the
    // checks of Salir.
    bool LetDescargando = false;

    QString GetNifSub() const;
    double GetSupSub() const;
    bool GetCambio() const { return letCambio; }
    bool GetCerrada() const { return LetCerrada; }

    int exec() override;
    void done(int result) override;
    void reject() override;

    QToolBar* tlbSubrogRecintos = nullptr;
    QComboBox* cboNifSub = nullptr;
    DecimalField* txtSupSub = nullptr;
    QLabel* lblMensajes = nullptr;

    void Carga();
    void Salir();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cambio();

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    bool cargando_ = false;
};
