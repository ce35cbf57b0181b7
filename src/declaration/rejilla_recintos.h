#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "declaration/lectura_declaracion.h"
#include "declaration/rejilla_parcelas.h"
#include "shell/text/tool_state.h"

// The enclosure grid of the Windows-style declaration window (the applicant's enclosures as seen from the current
// parcel, with the area the parcel sows on each), the window's toolbar rule and the deletion of a parcel.
namespace Declaracion {

// Columns of the enclosure grid, in the order of "[Parcelas agricolas catastrales]".
namespace ColPac {
enum : int {
    Orden,
    Provincia,
    CodMun,
    Municipio,
    Poligono,
    Parcela,
    Recinto,
    SupCat,
    Usada,
    Libre,
    Sembrada,
    LibreOriginal,
    Exp,
    BtnCascara,
    BtnSubrogacion,
    SupSub,
    NifSub,
    CAP,
    AUTOEV,
    SUPSOL,
    NumAlm,
    NumPis,
    NumAlg,
    NumAve,
    NumNog,
    Comarca,
    SupNar,
    SupLim,
    SupMan,
    SupPom,
    NumCas,
    CodUso,
    ForNumPri,
    Total
};
}

// The crops whose parcels carry nut trees on their enclosures.
bool CultivoConCascara(const QString& cultivo);

class RejillaRecintos {
public:
    RejillaRecintos(cClaseDatosADO& datos, Prompter& prompter, RowEditor& editor, RejillaParcelas& parcelas);

    static const QList<VistaColumna>& Vistas();
    static QList<EditColumn> Columnas();

    RowEditor& editor() { return editor_; }

    // The parcel row the enclosures are seen from (-1: none, or the new-row line).
    int filaParcela = -1;
    // Set while the parcel grid is being filled: the enclosures are not loaded meanwhile.
    bool cargando = false;
    std::function<void()> marcaCambio;
    // The enclosure buttons; each answers whether the dialog reported a change.
    std::function<bool(int fila)> cascara;
    std::function<bool(int fila)> subrogacion;

    // CargaRecintos: without `conservar` only the parcel's own enclosures; with it every enclosure (those with
    // nothing free left out when `ocultarCompletas`), the areas typed so far kept on the enclosures still listed.
    [[nodiscard]] Error Carga(int impreso, int parcela, bool conservar, bool ocultarCompletas);
    // Every "S. Sem" emptied (arriving on the new-row line).
    void VaciaUsadas();
    // The value "S. Sem" starts with when it is edited empty or 0: the smaller of the free area and the parcel's
    // unassigned area, when that is above 0; nothing otherwise. The cell keeps its value until a commit.
    std::optional<double> Prerrelleno(int fila) const;
    // After a parcel was deleted: its areas go back to the enclosures shown.
    void DevuelveSuperficies();
    // The rows as the save takes them.
    QList<RecintoLista> Recintos() const;

private:
    bool puedeEditar(int fila, int col) const;
    std::optional<Refusal> compruebaUsada(int fila, const QVariant& valor);
    void despuesDeUsada(int fila);
    double num(int fila, int col) const;

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    RowEditor& editor_;
    RejillaParcelas& parcelas_;
    double usadaAntes_ = 0;
};

// The window's state as its toolbar rule reads it.
struct EstadoDeclaracion {
    bool cambios = false;  // unsaved changes
    bool insertando = false;
    bool hayFilas = false;           // the parcel grid has rows
    bool parcelasGuardadas = false;  // "[Parcelas agricolas PAC]" above 0
    bool modificacion = false;
    bool cerrada = false;  // the application is closed: nothing that writes is offered
};

// Which tools are enabled (EstadoBotones and the rules of the toolbar table).
ToolStates HerramientasDeclaracion(const EstadoDeclaracion& e);

// Whether the application has saved parcels.
bool TieneParcelasGuardadas(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

// The name of a SIGPAC use ("[Nombre de uso SIGPAC]"); empty when unknown.
QString NombreUsoSigpac(cClaseDatosADO& datos, const QString& codUso);

// How a parcel deletion ended.
enum class Borrado { Borrada, Rechazada, NoEncontrada };

// Deletes a stored parcel with its dependent rows, after the refusals of a modification and of afforestation forms
// and the question; the application goes back to open. With the window's reading, the parcel is checked against it
// inside the transaction (another workstation changed, renumbered or deleted it meanwhile: refused with 9001,
// nothing deleted) and the reading follows the delete. A failure is reported and answers Rechazada.
Borrado BorraParcela(cClaseDatosADO& datos, Prompter& prompter, const SolicitudRejilla& solicitud,
                     bool altaModificacion, int impresoOriginal, int parcelaOriginal,
                     const QDate& hoy = QDate::currentDate(), LecturaDeclaracion* leida = nullptr);

inline const QString kSoloBorrarAnadidas =
    QStringLiteral("Sólo se pueden borrar parcelas agrícolas que se hayan añadido en la modificación");
inline const QString kNoBorrarForestacion =
    QStringLiteral("No se pueden eliminar parcelas de forestación importadas desde el delimitador gráfico");

}  // namespace Declaracion
