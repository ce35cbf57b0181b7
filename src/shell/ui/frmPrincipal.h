#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "shell/text/interaction.h"
#include "shell/session/principal.h"
#include "shell/report/report_sink.h"
#include "shell/ui/frmVistaPrevia.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;
class cClaseDatosDAO;
class frmAyuda;

// The window the user works from between tasks: who is logged on at which capture post, the program's version,
// the date, the SIGPAC data and pre-addressed printing, the application counters, and every command of the
// program in its menus and toolbar. It is the only window shown without waiting; closing it ends the program.
class frmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    // Start-up fills the context (data object, session, capture post, switches and its procedures) and shows the
    // window. Without a data object the window shows itself but runs only help, about and exit.
    explicit frmPrincipal(const Principal::Contexto& contexto = {}, QWidget* parent = nullptr);
    ~frmPrincipal() override;

    Principal::Contexto& contexto() { return ctx_; }

    // The windows start-up loads hidden (the applicant and declaration windows, the livestock window): the exit
    // command unloads them before the main window, the close box leaves them to the end of the process.
    void VentanasOcultas(const QList<QWidget*>& ventanas);

    // Where messages, questions and errors go; the windows' prompter when none is given.
    Prompter* prompter = nullptr;
    // Where reports go; the preview window when none is given.
    ReportSink* informes = nullptr;
    // The save dialog of the open copy; it answers the chosen path, or nothing when cancelled.
    std::function<std::optional<QString>(QWidget*, const SaveFileRequest&)> eligeFicheroCopia;

    // The tool of an identifier; nullptr when there is none.
    QAction* herramienta(const QString& id) const;
    // A counter field by its name ("txtNumsolicitudesPAC").
    QLineEdit* contador(const QString& campo) const;

    // Runs the command of a tool (the tool-click event of the toolbar component).
    void atbPrincipal_ToolClick(const QString& id);
    // Refreshes the date, the SIGPAC and printing indicators and, when the statistics are on, the counters; runs
    // every time the window becomes active.
    void Form_Activate();
    void ActualizaEstadisticas();
    bool bEstadisticas = true;

    // The commands built into the shell.
    void ListadoPendientes(const QString& tipo);
    void MuestraInforme(const QString& informe, const QString& titulo, const QString& tipo = {});
    void IntegridadSolicitudes();
    void IntegridadParcelas();
    void Solicitudesinferioresa5ha();
    void CompactarBD();
    void CopiaBD();
    // The status bar as start-up leaves it: the database's folder and the user; after a command that closed the
    // database or opened another one.
    void MuestraBarraEstado();
    // Shows the contents page of the help in the help window, opened beside this one on first use.
    void AbreAyuda();
    frmAyuda* ventanaAyuda() const;
    void Salir();
    // A command whose window is not part of this version: the user is told so.
    void NoDisponible(const QString& id);

    // Steps the commands of other windows begin with.
    // Messages, questions and errors of the commands.
    Prompter& avisos();
    bool PreguntaProcesoLargo();
    // Backup, restore and the diagnostic import run alone in the network under the exclusive mark, released after.
    bool EstaSoloEnRed();
    void FinProcesoExclusivo();
    bool HayIncidenciasCargadas();
    bool AbreSigpacConsulta(std::unique_ptr<cClaseDatosDAO>& datos);

    QLabel* lblVersion = nullptr;
    QLabel* lblSombraVersion = nullptr;
    QLabel* lblUsuario = nullptr;
    QLabel* lblEntidad = nullptr;
    QLabel* lblPuesto = nullptr;
    QLabel* lblfecha = nullptr;
    QLabel* lblSigpac = nullptr;
    QLabel* imgCD = nullptr;
    QLabel* lblImpresion = nullptr;
    QLabel* imgImpresion = nullptr;
    QLabel* Image1 = nullptr;
    QCheckBox* chkEstadisticas = nullptr;
    QCheckBox* chkCopia = nullptr;
    QCheckBox* chkCompactar = nullptr;
    QStatusBar* stbPrincipal = nullptr;  // part 1: the database folder or the step under way; part 2: the user
    QToolBar* atbPrincipal = nullptr;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void construyeMenus();
    void construyeContenido();
    void Form_Load();
    void Form_QueryUnload();
    void chkEstadisticas_Click();
    void pintaFondo();
    void muestraCarpeta(const QString& texto);
    ReportSink& sinkInformes();
    cClaseDatosADO* datos() const { return ctx_.datos; }

    Principal::Contexto ctx_;
    bool mostrada_ = false;
    QElapsedTimer mostradaHace_;
    std::unique_ptr<Prompter> ownPrompter_;
    std::unique_ptr<ReportSink> ownSink_;
    QHash<QString, QAction*> acciones_;
    QHash<QString, QLineEdit*> contadores_;
    QList<QPointer<QWidget>> ocultas_;
    QPointer<frmAyuda> ayuda_;
    bool cerrando_ = false;
};
