#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>

#include "shell/ui/herramientas.h"

class DataGrid;
class PrinterChoice;
class Prompter;
class QAction;
class QMenuBar;
class QStatusBar;
class QToolBar;
class cClaseDatosADO;
struct GridColumn;

// What the list windows of the print and remittance runs share: their own message boxes and printer choice when
// none is given, the search and the applicant's notes they show modally, and the applicant last worked on.
class VentanaLista : public QDialog {
    Q_OBJECT
public:
    ~VentanaLista() override;

    // What the window shows modally; tests answer them here.
    std::function<QString(const QString& origen)> busca;  // the CIF/NIF chosen, empty for none
    std::function<void(const QString& cifNif, const QString& nombre)> muestraNotas;

    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }

protected:
    // Without a prompter or a printer the window uses its own dialogs.
    VentanaLista(cClaseDatosADO& datos, Prompter* prompter, PrinterChoice* impresora, QWidget* parent);
    // Closing keeps the window's place for the next time.
    void reject() override;
    // The window's tools, in herramientas_: the row tools and those of tabla, each calling pulsada, Ctrl+B for the
    // search; the menu bar ("Archivo" with the tools alSeleccionar, "Edición" with the search and the refresh) and
    // the toolbar, its tools captioned (textos) beside their pictures, in their groups. The tools alSeleccionar
    // start disabled.
    std::pair<QMenuBar*, QToolBar*> montaHerramientas(std::span<const Toolbar::Herramienta> tabla,
                                                      const std::function<void(const QString&)>& pulsada,
                                                      const QString& nombreMenu, const QString& nombreBarra,
                                                      std::initializer_list<const char*> alSeleccionar,
                                                      std::initializer_list<std::pair<const char*, const char*>> textos,
                                                      std::initializer_list<std::initializer_list<const char*>> grupos);
    // The grid of the window's rows named nombre: several selectable, grouped by four fields at the most. The
    // search, the notes and the applicant last worked on read the rows' CIF/NIF in its column columnaCif.
    DataGrid* creaRejilla(QWidget* padre, const QString& nombre, const QList<GridColumn>& columnas, int columnaCif);
    // ID_Buscar: the search over every applicant; the status bar's message cleared, the grid on the first row of the
    // applicant chosen and focused.
    void buscar(QStatusBar* barra);
    // ID_Notas: the notes of the applicant of the row (none for -1), shown under his lock (nothing when it fails).
    void notas(int fila);
    // The grid on the first row of the applicant last worked on, when it holds one; arriba: that row at the top.
    void vaAlSolicitanteActual(bool arriba);

    cClaseDatosADO& datos_;
    Prompter* prompter_ = nullptr;
    PrinterChoice* impresora_ = nullptr;
    QHash<QString, QAction*> herramientas_;

private:
    // The first row of the grid of this applicant; -1 for none.
    int filaDe(const QString& cifNif) const;

    std::unique_ptr<Prompter> prompterPropio_;
    std::unique_ptr<PrinterChoice> impresoraPropia_;
    DataGrid* rejilla_ = nullptr;
    int columnaCif_ = 0;
};
