#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <memory>

#include "shell/db/sigpac.h"

class DataGrid;
class IntegerField;
class Prompter;
class QAction;
class QLabel;
class QPushButton;
class TextField;
class cClaseDatosADO;
class cClaseDatosDAO;

// The reference fields the SIGPAC look-ups share: province and municipality (checked against the reference tables
// on leaving them, F4 opening the look-up list), polygon and parcel, Enter moving on.
class ReferenciaSigpacBase : public QDialog {
    Q_OBJECT
public:
    ReferenciaSigpacBase(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent);
    ~ReferenciaSigpacBase() override;

    TextField* txtSIGCodPrv = nullptr;
    TextField* txtSIGCodMun = nullptr;
    IntegerField* txtSIGPoligo = nullptr;
    IntegerField* txtSIGParce = nullptr;
    QLabel* lblPrvNombre = nullptr;
    QLabel* lblMunNombre = nullptr;

protected:
    // Lays the reference fields out in a grid widget.
    QWidget* construyeReferencia(QList<QWidget*> extra = {});
    bool eventFilter(QObject* watched, QEvent* event) override;
    void limpiaReferencia();

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_;
};

// "Consulta SIGPAC": what SIGPAC says of one enclosure.
class frmCSigPAC : public ReferenciaSigpacBase {
    Q_OBJECT
public:
    frmCSigPAC(cClaseDatosDAO* sigpac, cClaseDatosADO& datos, Prompter* prompter, QWidget* parent = nullptr);

    IntegerField* txtSIGRecint = nullptr;
    QHash<QString, QLabel*> resultado;  // Superficie, Uso, NombreUso, CoeReg, CoePas, SupEle, Alm ... Nog
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Aceptar();
    void Cancelar();

private:
    cClaseDatosDAO* sigpac_;
};

// "Consulta recintos SIGPAC": the enclosures of one SIGPAC parcel, with their printed list.
class frmCCatSigPac : public ReferenciaSigpacBase {
    Q_OBJECT
public:
    frmCCatSigPac(cClaseDatosDAO* sigpac, cClaseDatosADO& datos, Prompter* prompter, QWidget* parent = nullptr);

    bool LetAnadir = false;
    QString LetCifNif;

    DataGrid* jgrRecintos = nullptr;
    QPushButton* cmdRecintos = nullptr;
    QHash<QString, QAction*> herramientas;
    const QList<Funciones::RecintoSigpac>& recintos() const { return recintos_; }

    void Recintos();
    void Imprimir();

private:
    cClaseDatosDAO* sigpac_;
    QList<Funciones::RecintoSigpac> recintos_;
};

// "Recintos con cambios en la geometría - SIGPAC": the enclosures an old SIGPAC enclosure became, from the
// incidences database.
class frmCRecCambSigPac : public ReferenciaSigpacBase {
    Q_OBJECT
public:
    frmCRecCambSigPac(cClaseDatosDAO* incidencias, cClaseDatosADO& datos, Prompter* prompter,
                      QWidget* parent = nullptr);

    IntegerField* txtSIGRecinto = nullptr;
    DataGrid* jgrRecintos = nullptr;
    QPushButton* cmdCargar = nullptr;

    void CargarRecintos();

private:
    cClaseDatosDAO* incidencias_;
};
