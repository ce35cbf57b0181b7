#pragma once

#include <QHash>
#include <QVariantList>
#include <QWidget>
#include <memory>

#include "livestock/guardar_ganaderas.h"
#include "livestock/rejillas_ganaderas.h"

class DataGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RowEditor;

// The line grid of a tab of the livestock window: the grid, its row editor and cell rules, and the copy of the
// current line that an undo puts back.
class RejillaGanadera : public QWidget {
    Q_OBJECT
public:
    RejillaGanadera(Ganaderia::Pestana p, cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);
    ~RejillaGanadera() override;

    Ganaderia::Pestana pestana() const { return pestana_; }
    DataGrid* grid = nullptr;
    RowEditor* editor = nullptr;
    std::unique_ptr<Ganaderia::ReglasRejilla> reglas;

    void carga(const QList<QVariantList>& lineas);
    int lineas() const;
    int filaActual() const;
    // The cells of a line by column key.
    QVariantMap celdas(int fila) const;
    // New-line mode: the grid offers the line below the rows (its hidden "Orden" starting at orden).
    void ofreceLineaNueva(bool on, int orden = 0);
    bool ofreceLineaNueva() const;
    // Copy of the current line and its restore (CopiaFila, RestauraFila).
    void copiaFila();
    void restauraFila();

private:
    Ganaderia::Pestana pestana_;
    QVariantList copia_;
};

// A tab page: the form's controls by the field each edits, filled from and read into a form's values. Every change
// a user makes is signalled; loading signals nothing.
class PaginaGanadera : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    Ganaderia::Formulario valores() const;
    // Fills the controls; a field the form lacks is cleared.
    void carga(const Ganaderia::Formulario& f);
    QWidget* control(const QString& campo) const { return campos_.value(campo); }
    RejillaGanadera* rejilla = nullptr;  // the tab's grid, when it has one

Q_SIGNALS:
    void cambiado(const QString& campo);

protected:
    QCheckBox* marca(const QString& campo, const QString& nombre, const QString& texto, const QString& ayuda = {});
    QRadioButton* opcion(const QString& campo, const QString& nombre, const QString& texto);
    QLineEdit* texto(const QString& campo, const QString& nombre, int longitud, const QString& ayuda = {});
    virtual void despuesDeCargar() {}
    bool cargando_ = false;

private:
    QHash<QString, QWidget*> campos_;
};

// Tab 0: the premium form's header and its holdings.
class PaginaPGR : public PaginaGanadera {
    Q_OBJECT
public:
    PaginaPGR(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);
    QLineEdit* txtPGRCODCAU;
    QLabel* lblCmaNombre;
    QPushButton* cmdComunidad;
    QCheckBox* chkPGRLisSoc;
    QLineEdit* txtPGRCEBCIF;
    QGroupBox* vsCebadero;
    QWidget* vsCalidad;
};

// Tab 1: suckler cows.
class PaginaVN : public PaginaGanadera {
    Q_OBJECT
public:
    PaginaVN(Prompter& prompter, QWidget* parent = nullptr);
    QCheckBox* chkVenlec;
    QRadioButton* optVendir;
    QRadioButton* optVencom;
    QCheckBox* chkVN0NUMMAX;
    QCheckBox* chkVN0VULMAX;
    QCheckBox* chkVNnousad;
    QCheckBox* chkVNDocNou;
    QGroupBox* vsVenta;
    // The sale options follow "Vende leche".
    void HabilitaVentaLeche();

protected:
    void despuesDeCargar() override;

private:
    void reglaNoUso();
    Prompter& prompter_;
};

// Tabs 2, 3, 5 and 6: a grid alone; tab 4 adds the transhumance flag.
class PaginaLineas : public PaginaGanadera {
    Q_OBJECT
public:
    PaginaLineas(Ganaderia::Pestana p, cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);
    QCheckBox* chkTRHSM4 = nullptr;
};

// Tab 7: sheep and goats.
class PaginaOVICAP : public PaginaGanadera {
    Q_OBJECT
public:
    explicit PaginaOVICAP(QWidget* parent = nullptr);
    QGroupBox* vsProdCalidad;
    QGroupBox* vsOVPVUL;
    QGroupBox* vsCAPVUL;
    QLineEdit* txtOVCCIFAGR;
    QPushButton* btnRecuperaExplotacion;
    // Puts recovered values into the fields as if typed.
    void pon(const Ganaderia::Formulario& f);
};

// Tab 8: dairy.
class PaginaLAC : public PaginaGanadera {
    Q_OBJECT
public:
    explicit PaginaLAC(QWidget* parent = nullptr);
    QGroupBox* vsFomento;
    QGroupBox* vsVulnerable;
};
