#pragma once

#include <QDialog>
#include <memory>

#include "shell/text/error.h"

class MemoField;
class NotaSolicitante;
class Prompter;
class QLabel;
class QPushButton;
class cClaseDatosADO;

// The note of one applicant: shown, saved, deleted.
class frmNotas : public QDialog {
    Q_OBJECT
public:
    explicit frmNotas(QWidget* parent = nullptr);
    ~frmNotas() override;

    QString CifNif;  // the applicant
    QString nombre;  // shown at the top
    cClaseDatosADO* oDatos = nullptr;
    Prompter* prompter = nullptr;

    int exec() override;
    // The applicant's note shown modally over the window.
    static void Muestra(QWidget* parent, cClaseDatosADO& datos, Prompter* prompter, const QString& cifNif,
                        const QString& nombre);
    // Reads the applicant's note (done by exec()).
    void Carga();
    void Guardar();
    void BorrarNota();

    QLabel* lblNombre = nullptr;
    MemoField* txtNota = nullptr;
    QPushButton* cmdGuardar = nullptr;
    QPushButton* cmdBorrar = nullptr;
    QPushButton* cmdSalir = nullptr;

private:
    void reportError(Error e, const QString& procedure);
    std::unique_ptr<NotaSolicitante> nota_;
    bool loading_ = false;
};
