#pragma once

#include <QDialog>
#include <QList>

#include "shell/db/busqueda.h"
#include "shell/db/rowlist.h"

class DataGrid;
class Prompter;
class QComboBox;
class QLabel;
class QPushButton;
class cClaseDatosADO;

// "Buscar": finds rows of the caller's query by one of its fields and a value; the picked row is left in
// Funciones::oResultadoBusqueda().
class frmQuikFind : public QDialog {
    Q_OBJECT
public:
    explicit frmQuikFind(QWidget* parent = nullptr);

    QString sRecordSource;  // the SQL of the rows to search
    cClaseDatosADO* oDatos = nullptr;
    Prompter* prompter = nullptr;

    int exec() override;
    // Shows the window over the caller's query, modal to padre; the picked row is left in
    // Funciones::oResultadoBusqueda().
    static void Busca(QWidget* padre, const QString& origen, cClaseDatosADO& datos, Prompter* prompter);
    // Empties the result, lists the fields and offers the last value searched (done by exec()).
    void Carga();
    // "Buscar ahora".
    void Buscar();
    // A listed row (data row of the result list) taken as shown.
    void Elige(int fila);

    QComboBox* cboCampo = nullptr;
    QComboBox* cboValor = nullptr;
    QPushButton* cmdBuscar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QLabel* lblFilas = nullptr;
    DataGrid* grdFilas = nullptr;

private:
    void reportError(Error e, const QString& procedure);
    void updateButtons();

    QList<Busqueda::ColumnaResultado> campos_;  // offered, in combo order
    RowList filas_;
};

// The search window over the caller's query, shown modally: the "CIF/NIF" of the row chosen, empty when none was.
QString BuscaCifNif(QWidget* parent, cClaseDatosADO& datos, Prompter* prompter, const QString& origen);
