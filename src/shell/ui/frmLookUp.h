#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include "shell/db/rowlist.h"

class DataGrid;
class Prompter;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class cClaseDatosADO;

// "Búsqueda alfabética": the rows of a look-up query, narrowed by initial letters or by a text, and the picked row's
// code (second column) put into the caller's control, its name (first column) and two more columns into the
// optional ones.
class frmLookUp : public QDialog {
    Q_OBJECT
public:
    explicit frmLookUp(QWidget* parent = nullptr);

    // The window callers share: the one kept loaded by its box when there is one, else a new one that goes away
    // when it closes.
    static frmLookUp* Obtener(QWidget* parent = nullptr);

    // Set by the caller before exec().
    QString sTabla;               // "lookProvincias": the named query "[lookProvincias]"
    QPointer<QWidget> oControl1;  // receives the second column (the code); required
    QPointer<QWidget> oControl2;  // the first column
    QPointer<QWidget> oControl3;  // the third column
    QPointer<QWidget> oControl4;  // the fourth column
    QString sWhere;               // kept for callers; restrictions come from the query's parameters
    cClaseDatosADO* oDatos = nullptr;
    Prompter* prompter = nullptr;

    int exec() override;
    void done(int result) override;

    // Loads the list of sTabla (done by exec() when the list is not loaded).
    void Carga();
    // Narrows the alphabetical tab to names beginning with one of the letters; "" shows every row.
    void Filtra(const QString& letras);
    // Narrows the text tab to names containing the text.
    void Busca(const QString& texto);
    // Puts the values of a row of the visible tab into the controls, then closes (or hides, when kept loaded).
    void Elige(int fila);
    bool mantenerCargada() const;

    QTabWidget* tabs = nullptr;
    DataGrid* grdAlfabetico = nullptr;
    DataGrid* grdTexto = nullptr;
    QList<QPushButton*> cmdLetras;  // "123" ... "xyz"
    QPushButton* cmdTodos = nullptr;
    QLineEdit* txtBuscar = nullptr;
    QPushButton* cmdBuscar = nullptr;
    QCheckBox* chkMantener1 = nullptr;
    QCheckBox* chkMantener2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showRows(DataGrid* grid, const QList<int>& rows);
    DataGrid* visibleGrid() const;

    RowList lista_;
    QString cargada_;  // sTabla of the list held
    QList<int> filasAlfabetico_;
    QList<int> filasTexto_;
    bool propio_ = false;  // made by Obtener()
};
