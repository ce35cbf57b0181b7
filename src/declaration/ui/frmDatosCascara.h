#pragma once

#include <QDialog>
#include <QList>
#include <optional>

#include "declaration/detalle_parcela.h"

class IntegerField;
class Prompter;
class QLabel;
class QPushButton;
class QToolBar;
class cClaseDatosADO;

// "Situación frutos cáscara": the nut trees declared on one enclosure line beside those of the applicant's
// enclosure register.
class frmDatosCascara : public QDialog {
    Q_OBJECT
public:
    explicit frmDatosCascara(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    bool LetCerrada = false;
    QString LetCifNif;
    QString letCodProvincia;
    QString letCodMunicipio;
    int letPoligono = 0;
    qint64 letParcela = 0;
    int letRecinto = 0;
    QString letTitulo;
    qint64 LetNumAlm = 0, LetNumPis = 0, LetNumAlg = 0, LetNumAve = 0, LetNumNog = 0;
    bool letCambio = false;
    bool LetSinAyuda = false;
    bool LetDescargando = false;

    qint64 GetNumAlm() const;
    qint64 GetNumPis() const;
    qint64 GetNumAlg() const;
    qint64 GetNumAve() const;
    qint64 GetNumNog() const;
    bool GetCambio() const { return letCambio; }
    bool GetCerrada() const { return LetCerrada; }

    int exec() override;
    void done(int result) override;
    void reject() override;

    QToolBar* tlbDatosCascara = nullptr;
    QLabel* lblTitulo = nullptr;
    QList<IntegerField*> txtDeclarados;  // almonds, pistachios, carobs, hazels, walnuts
    QList<QLabel*> lblRegistro;
    QPushButton* cmdCopiar = nullptr;
    QLabel* lblMensajes = nullptr;

    void Carga();
    // "<<": the register's counts into the declared fields (not for a parcel without aid).
    void Copiar();
    void Salir();

Q_SIGNALS:
    void refrescarDeclaracion(bool dos);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    cClaseDatosADO& datos_;
    Prompter& prompter_;
    std::optional<Declaracion::ArbolesCascara> registro_;
    bool cargando_ = false;
};
