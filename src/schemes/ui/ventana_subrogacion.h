#pragma once

#include <QList>
#include <QVariantList>

#include "schemes/guardar_complementaria.h"
#include "schemes/ui/ventana_complementaria.h"

class DataGrid;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class TextField;
struct GridColumn;

// What the two subrogation windows share: the holder's boxes with the layouts of a natural and a legal person, the
// total and partial boxes, the list of the application's holders and its detail, the new-holder state and the
// toolbar modes. Each window adds its frames and its rows.
class VentanaSubrogacion : public VentanaComplementaria {
    Q_OBJECT
public:
    DataGrid* jgrTitulares = nullptr;
    QLabel* lblApellido1 = nullptr;
    QCheckBox* chkSubTot = nullptr;
    QCheckBox* chkSubPar = nullptr;
    QCheckBox* chkAutSub = nullptr;

    // The boxes show no stored holder.
    bool nuevoTitular() const { return nuevo_; }
    // The layout of the holder the CIF/NIF box names: a company's name alone in 40 characters, or surnames and
    // name, the first surname in 25.
    void AjustaTitular();

protected:
    // prefijo names the boxes: "Tsu" gives txtTsuNifSub, txtTsuApell1, ...
    VentanaSubrogacion(cClaseDatosADO& datos, Prompter& prompter, const QString& nombre, const QString& titulo,
                       const QString& prefijo, QWidget* parent);

    // Lays the window out: the holder's boxes (and extra, beside the total and partial boxes), the frames under them,
    // and the list with its columns and named query.
    void dispone(QWidget* extra, const QList<QWidget*>& marcos, const QList<GridColumn>& columnas,
                 const QString& consulta);

    // The holder of the list's current row, shown from its stored row; false when there is none (or no row).
    virtual bool cargaTitular(Error& error) = 0;
    // The window's own boxes emptied for a new holder.
    virtual void limpiaPropios() = 0;
    // The row the list shows for the holder in the boxes.
    virtual QVariantList filaLista() const = 0;
    // The core delete of the list's current holder; quitar tells whether its row goes.
    virtual Complementarias::Guardado borraTitular(bool& quitar) = 0;

    // The list after a write: the holder added (and made current), the current row deleted or rewritten.
    void Refresca(bool alta, bool baja, bool cambio);
    // The boxes emptied for a new holder.
    void LimpiaDatos();
    // The holder of the current row shown, the window unchanged.
    void muestraActual();

    TextField* txtNifSub = nullptr;
    TextField* txtApell1 = nullptr;
    TextField* txtApell2 = nullptr;
    TextField* txtNombre = nullptr;
    QString consulta_;
    // The check box of a document, of a reason, ...: watched, with its help text.
    QCheckBox* casilla(QWidget* padre, const QString& nombre, const QString& texto, const QString& ayudaCasilla);
    TextField* texto(QWidget* padre, const QString& nombre, int longitud, const QString& ayudaCampo);

    void cargaDatos(Error& error) override;
    void nuevaLinea() override;
    void borra() final;
    void deshaz() override;
    void herramientaPropia(const QString& id) override;
    ToolStates herramientasDatos() const override;
    QWidget* primerControl() const override;

private:
    void muestraTitular(Error& error);
    void limpiaCajas();

    bool nuevo_ = true;
    bool refrescando_ = false;  // the list's rows being changed by the window
};
