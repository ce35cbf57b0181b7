#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "incidences/lista_diagnostico.h"

class DataGrid;
class Prompter;
class QComboBox;
class QRadioButton;
class cClaseDatosADO;

// The controls of the diagnostic page, as the windows that show it name them.
struct ControlesDiagnostico {
    QRadioButton* optRecintos = nullptr;
    QRadioButton* optGenerales = nullptr;
    QRadioButton* optTodas = nullptr;
    QRadioButton* optTratadas = nullptr;
    QRadioButton* optNoTratadas = nullptr;
    QRadioButton* optEfectoPago = nullptr;
    QRadioButton* optSinEfectoPago = nullptr;
    QComboBox* cboNumVal = nullptr;
    DataGrid* jgrRecintos = nullptr;
    DataGrid* jgrDiagnosticoRecintos = nullptr;
};

// The agency's incidences of one applicant, general or by enclosure, filtered by kind and validation: the option
// boxes, the enclosure grid and the incidence grid, which follow the options, the validation and the enclosure
// chosen. The sheet window shows it on its "Diagnóstico" tab with the sheet's marks; the error-code consultation
// shows it read-only, in its own arrangement and captions.
class PaginaDiagnostico : public QWidget, public ControlesDiagnostico {
    Q_OBJECT
public:
    enum class Forma {
        Ficha,     // options on one line, with "Solucionar" and "Ya tratada" before the incidence's columns
        Consulta,  // options in three boxes, the incidence's columns only, the form of an enclosure by name
    };
    // solicitante fills the applicant (and sheet) whose incidences are listed; errors are reported as the window's.
    PaginaDiagnostico(Forma forma, cClaseDatosADO& datos, Prompter& prompter, const QString& ventana,
                      std::function<void(Incidencias::PeticionDiagnostico&)> solicitante, QWidget* parent = nullptr);

    // "Todas" and the first validation chosen again, and "Por recintos" unless conservaGenerales and "Generales"
    // is chosen; then both lists loaded.
    void Restablece(bool conservaGenerales);
    void CargaRecintos();
    void CargaDiagnostico();

    // The incidence list as loaded, by the columns of the full list (kColSolucionar ...).
    int filas() const { return filas_; }
    QVariant valor(int fila, int columna) const { return diagnostico_.value(columna).value(fila); }
    void ponValor(int fila, int columna, const QVariant& valor);
    // The row of the incidence (first validation, running number); -1 when not listed.
    int filaDe(const QVariant& numVal, const QVariant& numDia) const;

private:
    void opcionesEnLinea();
    void opcionesEnRecuadros();
    void rejillas();
    void reacciona();
    void negritas();
    int primeraColumna() const;

    Forma forma_;
    cClaseDatosADO& datos_;
    Prompter& prompter_;
    QString ventana_;
    std::function<void(Incidencias::PeticionDiagnostico&)> solicitante_;
    Funciones::RowArray recintos_;
    Funciones::RowArray diagnostico_;
    int filas_ = 0;
    bool reacciones_ = false;  // the page sets its options itself: their reactions wait
};
