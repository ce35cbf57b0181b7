#pragma once

#include <QDialog>
#include <QList>

#include "shell/db/sigpac.h"

class DataGrid;
class QLabel;
class cClaseDatosADO;
class cClaseDatosDAO;

// "Consulta de recintos SIGPAC": the enclosures of one SIGPAC parcel, to pick one for the line being entered.
class frmRecintosSigPac : public QDialog {
    Q_OBJECT
public:
    frmRecintosSigPac(cClaseDatosDAO* sigpac, cClaseDatosADO& datos, QWidget* parent = nullptr);

    // LetCodMun (province and municipality), LetPoligo, letParcela; loads the list.
    void Carga(const QString& codMun, int poligono, qint64 parcela);

    // On closing: the current row's enclosure (0 when none) and area.
    int RecintoSeleccionado() const { return recinto_; }
    double SuperficieRecinto() const { return superficie_; }

    DataGrid* jgrRecintos = nullptr;
    QLabel* lblEstado = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int r) override;

private:
    cClaseDatosDAO* sigpac_;
    cClaseDatosADO& datos_;
    QList<Funciones::RecintoSigpac> recintos_;
    int recinto_ = 0;
    double superficie_ = 0;
};
