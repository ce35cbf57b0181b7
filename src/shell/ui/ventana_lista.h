#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class DataGrid;
class PrinterChoice;
class Prompter;
class cClaseDatosADO;
struct GridColumn;

// What the list windows of the print and remittance runs share: their own message boxes and printer choice when
// none is given, and the search and the applicant's notes they show modally.
class VentanaLista : public QDialog {
    Q_OBJECT
public:
    ~VentanaLista() override;

    // What the window shows modally; tests answer them here.
    std::function<QString(const QString& origen)> busca;  // the CIF/NIF chosen, empty for none
    std::function<void(const QString& cifNif, const QString& nombre)> muestraNotas;

protected:
    // Without a prompter or a printer the window uses its own dialogs.
    VentanaLista(cClaseDatosADO& datos, Prompter* prompter, PrinterChoice* impresora, QWidget* parent);
    // Closing keeps the window's place for the next time.
    void reject() override;
    // The grid of the window's rows named nombre: several selectable, grouped by four fields at the most.
    DataGrid* creaRejilla(QWidget* padre, const QString& nombre, const QList<GridColumn>& columnas);

    cClaseDatosADO& datos_;
    Prompter* prompter_ = nullptr;
    PrinterChoice* impresora_ = nullptr;

private:
    std::unique_ptr<Prompter> prompterPropio_;
    std::unique_ptr<PrinterChoice> impresoraPropia_;
};
