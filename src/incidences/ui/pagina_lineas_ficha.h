#pragma once

#include <QPair>
#include <QVariant>
#include <QWidget>
#include <optional>

#include "incidences/guardar_ficha.h"
#include "incidences/lineas_ficha.h"

class Error;
class Prompter;
class QKeyEvent;
class RejillaLineasFicha;
class cClaseDatosADO;

// What the sheet window shares with its line pages.
struct EstadoFicha {
    Incidencias::FichaEnCurso ficha;  // the sheet shown
    bool cambios = false;             // changes wait to be saved
    bool reacciones = false;          // the window sets its controls itself: their reactions wait
};

// A line tab of the sheet window: the sheet's current data of one kind and, for surfaces and nuts, the proposals
// of the current row's incidence under them; with the editing rules of the grid that takes typing (the proposals,
// or the livestock and other lines themselves).
class PaginaLineasFicha : public QWidget {
    Q_OBJECT
public:
    // listas: the value lists of the typed grid's columns, by key.
    PaginaLineasFicha(Incidencias::RejillaFicha tipo, cClaseDatosADO& datos, Prompter& prompter, EstadoFicha& estado,
                      const QList<QPair<QString, Incidencias::ListaValores>>& listas, QWidget* parent = nullptr);

    RejillaLineasFicha* actual = nullptr;
    RejillaLineasFicha* propuesta = nullptr;  // surfaces and nuts only

    // The sheet's lines of the tab; with proposals, those of the current row's incidence too.
    void Carga();
    void CargaPropuestas(const QVariant& numVal, const QVariant& numDia);
    // A proposal seeded from the current row.
    void NuevaPropuesta();
    // The surface proposal's varieties of the crop; whether it has any to choose from.
    bool CargaVariedades(const QString& producto);
    // A livestock line of a holding (no ear tag) takes only the holding code; one of an animal, the rest.
    void EdicionGanaderia();

Q_SIGNALS:
    void cambiado();
    // The tab put its rows back as they were: nothing waits to be saved.
    void limpia();
    // The help text of the column being edited; empty when the edit is refused.
    void ayuda(const QString& texto);

private:
    void cargaLineas();
    void reglasPropuestas();
    void reglasLineas();
    void dejaFila(RejillaLineasFicha* rejilla);
    // A new current row of the current data: the proposals follow it, the unsaved changes asked first.
    void filaActualCambiada(int fila, int anterior);
    // A key in a proposal grid or its cell editor; true when taken.
    bool teclaPropuesta(QKeyEvent* tecla, QWidget* celda);
    std::optional<QVariant> lineaAyuda(int fila);
    void error(const Error& e, const QString& procedimiento);

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    EstadoFicha& estado_;
    bool cambiandoFila_ = false;  // a change of the current row is being handled
    QVariant tomado_;             // the value the last cell check took, as it is to be stored
    QString productoVariedades_;
    bool variedadLista_ = false;
};
