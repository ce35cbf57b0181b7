#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "shell/upgrade/funciones_mantenimiento.h"

class CampoRuta;
class Prompter;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
struct tSesion;

// "Copia de seguridad" / "Restaurar copia de seguridad": packs the database into surcano.zip or restores it. The
// caller holds the exclusive mark; from a backup made, or a restore that closed it, until the window closes the
// program has no database. A backup that failed leaves it open and the session as it was.
class frmCopiaSeguridad : public QDialog {
    Q_OBJECT
public:
    frmCopiaSeguridad(tSesion& sesion, Funciones::ProcedimientosBD bd, const QString& carpetaBD,
                      Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmCopiaSeguridad() override;

    // Set before showing: backup mode, restore mode, opened by the start-up switch before any database is open.
    void LetCopia(bool on);
    void LetRestaura(bool on);
    void LetDesdeFuera(bool on) { desdeFuera_ = on; }

    // After a run: opens the database again and has somebody log on; false when nobody did.
    std::function<bool()> Reconecta;
    // The dialogs (title; title, filter, start): replaced by tests.
    std::function<QString(const QString&)> eligeCarpeta;
    std::function<QString(const QString&, const QString&, const QString&)> eligeFichero;

    void cmdInicio_Click();
    void cmdCancelar_Click();
    // Whether the database was closed by a run (what closing the window then does).
    bool SinBaseDatos() const { return sinBD_; }

    CampoRuta* txtDirectorio = nullptr;
    QCheckBox* chkFormatear = nullptr;
    QPushButton* cmdInicio = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QGroupBox* vseSoporte = nullptr;
    QProgressBar* zipStatus1 = nullptr;
    QProgressBar* zipStatus2 = nullptr;
    QLabel* lblStatus1 = nullptr;
    QLabel* lblStatus2 = nullptr;

protected:
    void done(int r) override;

private:
    class Avance;
    void modo();
    void elige();
    void habilita(bool on);

    tSesion& sesion_;
    Funciones::ProcedimientosBD bd_;
    QString carpetaBD_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    std::unique_ptr<Avance> avance_;
    bool copia_ = true;
    bool desdeFuera_ = false;
    bool ocupado_ = false;
    bool cancelar_ = false;
    bool sinBD_ = false;
};
