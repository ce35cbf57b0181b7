#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "applications/guardar_solicitud.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/text/tool_state.h"

class Prompter;
class cClaseDatosADO;

// The header pages of the application window as values: every check box, text and year combo with its enabled
// state, the rules between them, the change flags, the pending deletions and the edit state of the toolbar. The
// window mirrors these values in its widgets and hands every user change here; tests drive it without widgets.
namespace Solicitudes {

// What the list tells the edit state about its current row.
struct ContextoLista {
    int filas = 0;                  // rows of the list
    bool tieneSolicitudes = false;  // the row's applicant has applications
    bool filaSolicitud = false;     // the row is an application row (not a group row)
};

// Lost-data question of the pending deletions: the two confirmations.
inline const QString kConfirmaDesmarcarF = QStringLiteral("¿ Está seguro de querer desmarcar esta casilla ?");
inline const QString kConfirmaDesmarcarS = QStringLiteral("¿ Esta seguro de querer desmarcar esta casilla ?");
inline const QString kFechaIncorrecta = QStringLiteral("Formato de fecha incorrecto");

// Whether an allegation application has pending incidences: nothing when it has no D00AIN rows.
std::optional<bool> AlegacionesPendientes(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

// The entry date as typed: d/m/yy or d/m/yyyy (two-digit years in 1930-2029) or the stored form yyyy-mm-dd. An
// invalid date when it is none.
QDate LeeFechaPresentacion(const QString& texto);
// The entry date as the window shows it: dd/mm/yyyy for a date (stored with or without its time), the stored text
// as it is otherwise.
QString TextoFechaPresentacion(const QString& almacenada);

// Stores the entry date of an application (as yyyy-mm-dd; Null when empty) and nothing else: the one change a
// remitted application takes. With a stamp the row is written only when nobody changed it since it was read (9001).
[[nodiscard]] Error GuardaFechaPresentacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                            const QString& fecha, const std::optional<QVariant>& sello = {});

class EditorCabecera {
public:
    EditorCabecera(cClaseDatosADO& datos, Prompter& prompter);

    enum class Edicion { Modificado, Limpio, Lista };

    // ---- Values as the widgets show them
    bool valor(const QString& control) const { return valor_.value(control); }
    bool habilitado(const QString& control) const { return habilitado_.value(control, true); }
    QString texto(const QString& control) const { return texto_.value(control); }
    int indice(const QString& combo) const { return indice_.value(combo); }
    // Every check box by name ("chkSolMedAgro(3)", "chkOrg(0)" for the arrays), containers ("vsLineas", ...) and
    // the texts and combos the window shows.
    static const QStringList& Casillas();
    static const QStringList& Contenedores();

    // ---- Changes, from the user or the program: a check box runs its rules and questions when its value changes.
    void Marca(const QString& control, bool valor);
    void Texto(const QString& control, const QString& texto);
    void Indice(const QString& combo, int indice);
    // The entry date's check on leaving the field: an empty text or a date passes; otherwise the error is shown
    // and the answer is false.
    bool ValidaFecha(const QString& texto);

    // ---- The window's procedures
    // Loads the application numbered `solicitudFila` of the applicant (or prepares a new one in new mode) and
    // locks the applicant, the lock kept in `bloqueo` once taken; false when nothing was loaded.
    bool CargaDatosSolicitudes(const QString& cifNif, int solicitudFila);
    void LimpiaDatosSolicitud();
    void EstadoEdicion(Edicion modo);
    void CambioDatos();
    void HabilitaCabecera(bool on);
    void HabilitaOrganismos(bool on);
    void HabilitaModificacion(bool modificacion);
    void HabilitaComplementariaRemolacha(bool complementaria);
    void HabilitaSubmedidas();
    void LimpiaAgroambientales();
    bool HaySubrogacionMedida(const QString& medida);

    // The save tools: a closed application takes only its entry date; any other application is saved whole.
    // True when something was saved. After a save the pages and tools follow the saved marks; a save refused for
    // want of an agri-environmental sub-measure opens pages 3 and 4 and asks for page 3 (paginaPedida).
    bool Guardar();
    // After a sub-window that may have written the application: the header's stamps and state as stored now, the
    // user's pending changes kept on the pages.
    void RefrescaSellos();

    // The header as the save takes it.
    CabeceraSolicitud Cabecera() const;

    // Tool steps gathered since the last call (edit state, the load's tools), in order.
    ToolStates TomaHerramientas();

    // ---- Window state
    QString cifNif;
    int solicitud = 0;
    bool nuevo = false;
    bool sinGuardar = false;
    bool cargando = false;
    bool reseteando = false;
    bool marcasCambiadas = false;
    bool otrosCambiados = false;
    bool fechaCambiada = false;
    bool empresa = false;   // the applicant's CIF/NIF is a company's
    bool admitido = false;  // listed in M00ADM: chkAUnico's default
    bool LetModifi = false;
    bool LetComplementariaRemolacha = false;
    int LetCopiando = 0;
    unsigned pendientes = 0;
    bool paginasAgro = false;                   // pages 3 and 4
    bool fechaEditable = false;                 // txtFecPAC takes typing (a remitted application)
    std::optional<int> paginaPedida;            // the page the window is to show, taken by the window
    std::optional<bool> alegacionesPendientes;  // which pending-incidence label shows; nothing: as they were
    ContextoLista lista;
    // The applicant of the application loaded: locked while the window's detail pages show it.
    BloqueoSolicitante bloqueo;
    // The stored header of the application shown (as loaded or last saved).
    const CabeceraSolicitud& cargada() const { return cargada_; }

    // A beep of the warnings (the window's; none in tests).
    std::function<void()> pitido;

private:
    void alCambiar(const QString& control);
    void banderas(const QString& control);
    void ponHabilitado(const QString& control, bool on) { habilitado_[control] = on; }
    void ponHabilitados(const QStringList& controles, bool on);
    void herramienta(const char* id, bool on);
    bool pregunta(const QString& texto, bool confirmaF);
    bool puedePreguntar() const;
    bool hay(const QString& tabla, const QString& extra = {}, const QVariantList& valoresExtra = {});
    bool hayParcelaCon(const QStringList& productos);
    void pendiente(unsigned flag, bool on);
    void reglaNingun();
    void reglaForestacion(const QString& control);
    void reglaSubmedida(int caja);
    void aplicaCargada();
    void herramientasGuardado(const CabeceraSolicitud& c);

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    CabeceraSolicitud cargada_;
    QHash<QString, bool> valor_;
    QHash<QString, bool> habilitado_;
    QHash<QString, QString> texto_;
    QHash<QString, int> indice_;
    ToolStates herramientas_;
};

}  // namespace Solicitudes
