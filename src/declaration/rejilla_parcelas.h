#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include "declaration/guardar_declaracion.h"
#include "declaration/referencia_cultivo.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/error.h"
#include "shell/text/row_editor.h"

class Prompter;
class cClaseDatosADO;

// The parcel grid of the Windows-style declaration window: one row per agricultural parcel, its columns, which cell
// may be edited when, the check of each committed value, the columns that follow from others, the row check and the
// dialogs its cells open. The rows live in a RowEditor the window's grid shows.
namespace Declaracion {

// The parcels both declaration windows count in their status bar: "1 parcela", "3 parcelas agrícolas".
QString TextoParcelas(qsizetype parcelas, bool agricolas);

// Columns of the grid, in the order of "[Declaración de superficies]".
namespace ColPag {
enum : int {
    Criterio,
    Impreso,
    NumPA,
    PaOri,
    Superficie,
    CodCultivo,
    Cultivo,
    CodVariedad,
    Variedad,
    SecReg,
    LinAyu,
    BtnForestacion,
    PastosComun,
    Aparce,
    BtnAgro,
    Medida1,
    Medida2,
    ZMZD,
    Anchura,
    Implantacion,
    Eliminacion,
    MedidasPDR,
    Ayu2078,
    TieneVariedad,
    ImpresoOriginal,
    ParcelaOriginal,
    CuadroASR,
    LibreAgricola,
    AltMod,
    ForNumExp,
    ForCodEsp,
    ForParEsp,
    ForDenSid,
    ForSiePla,
    ForTitExp,
    ForActExp,
    Semilla,
    TipCam,
    Poda,
    Total
};
}

// How a column is shown: the grid widget's part of the column.
struct VistaColumna {
    QString caption;
    int widthTwips = 900;
    bool visible = true;
    bool right = false;  // numbers
    QString format;      // "##,##0.00"
    QString help;        // help line text
    bool checkBox = false;
};

// The application the grid belongs to, as read when the window is set up.
struct SolicitudRejilla {
    QString cifNif;
    QString nombre;
    int solicitud = 0;
    bool modificacion = false;                                                // FDE1MODIFI
    bool complementariaRemolacha = false;                                     // FDE1COMREM
    Funciones::EstadoSolicitud estado = Funciones::EstadoSolicitud::Abierta;  // FDE2ESTPAC
};

// Reads the D00DE1 / D00DE2 flags above.
[[nodiscard]] Error LeeSolicitudRejilla(cClaseDatosADO& datos, SolicitudRejilla& s);

// AsignaCuadrosASR: the ASR list of every parcel of the application that has none ("[Parcelas sin CuadroASR]").
[[nodiscard]] Error AsignaCuadrosASR(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

// The application's D00ASR row, inserted holding its key when it has none (a new parcel is about to be entered).
[[nodiscard]] Error AseguraFilaASR(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

// What a cell dialog needs of the row.
struct PeticionDialogo {
    int fila = -1;
    QString texto;       // " Parcela agrícola " + NPA + "   " + crop name
    QString permitidas;  // aid letters the crop admits (aid-line dialog)
};

// The dialogs the window opens for the grid's cells; nothing means cancelled or unchanged.
struct DialogosRejilla {
    std::function<std::optional<QString>(const PeticionDialogo&)> lineasAyuda;  // GetLineas
    std::function<std::optional<QString>(const PeticionDialogo&)> tipoCambio;   // GetLineas
    // Agri-environmental lines: in: lines string, 2078 measure; out: GetLineas, GetAyu2078.
    std::function<std::optional<QPair<QString, QString>>(const PeticionDialogo&, const QString&, const QString&)>
        agroambiental;
    std::function<void(const PeticionDialogo&)> forestacion;
    std::function<void(int incidencia)> incidencia;
};

// The rules of the grid over its RowEditor.
class RejillaParcelas {
public:
    RejillaParcelas(cClaseDatosADO& datos, Prompter& prompter, RowEditor& editor);

    static const QList<VistaColumna>& Vistas();
    static QList<EditColumn> Columnas();

    RowEditor& editor() { return editor_; }

    // A new application: the rows of "[Declaración de superficies]" sorted by form and number, the last crop
    // forgotten. The last committed row survives (F9 works across applications).
    [[nodiscard]] Error Carga(const SolicitudRejilla& solicitud);
    const SolicitudRejilla& solicitud() const { return sol_; }

    // Window state the rules read and set.
    std::function<void()> marcaCambio;               // MarcaCambio
    std::function<bool()> confirmaDescartar;         // row check step 2: Yes discards the row's changes
    std::function<void(int fila)> cambioSuperficie;  // unassigned area not 0 after "Sup": reload the enclosures
    DialogosRejilla dialogos;
    bool cambiosSinGuardar = false;
    bool insertando = false;
    bool declaracionModificada = false;
    bool renumerarPendiente = false;
    bool guardando = false;    // committing for the save: no question
    bool restaurando = false;  // the window writes a row back: no check

    // The variety list of a crop; true when the crop has more than one variety (the variety columns take input).
    bool CargaVariedades(const QString& cultivo);
    // Form and ASR list of the row.
    void CalculaImpreso(int fila);
    // The measures on the crop (messages of their own).
    bool CompruebaMedidasCultivo(const QString& cultivo, const QString& variedad, const QString& codigos,
                                 const QString& ayu2078);
    // " Parcela agrícola " + NPA (+ "   " + crop name).
    QString TextoParcela(int fila) const;

    // The row as the save takes it.
    ParcelaLista Parcela(int fila) const;
    // Columns whose value changes the form: the form is reckoned again after a value of the row was written
    // without the rules (a dialog's result).
    static QString CadenaMedidas(const QString& m1, const QString& m2, const QString& zona);

    bool EsCerealOleaginosa(const QString& cultivo);
    QString NombreCultivo(const QString& codigo) const;

private:
    bool puedeEditar(int fila, int col);
    std::optional<Refusal> compruebaCelda(int fila, int col, const QVariant& valor);
    void despuesDeCelda(int fila, int col);
    std::optional<Refusal> compruebaFila(int fila);
    void despuesDeFila(int fila);
    std::optional<QVariant> dialogoLineasAyuda(int fila);
    std::optional<QVariant> dialogoTipoCambio(int fila);
    std::optional<QVariant> botonAgroambiental(int fila);
    QString txt(int fila, int col) const;
    void pon(int fila, int col, const QVariant& v);
    void error(const Error& e, const QString& procedimiento);

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    RowEditor& editor_;
    SolicitudRejilla sol_;
    QList<QPair<QString, QString>> cultivos_;  // code, name (read once)
    QString ultimoCultivo_;
    VariedadesCultivo variedades_;  // of the last crop
    double supAntes_ = 0;           // "Sup" before the value being committed
};

}  // namespace Declaracion
