#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include "shell/text/error.h"
#include "declaration/detalle_parcela.h"
#include "declaration/lectura_declaracion.h"

class Prompter;
class cClaseDatosADO;

// The two saves of the area declaration: the Windows-style window saves one parcel with all its enclosure lines, the
// MS-DOS-style window one line with its parcel, the parcel's other lines and the applicant's enclosure. Each runs its
// checks, the handling of a modification application, and then writes in one transaction.
namespace Declaracion {

inline const QString kVentanaDeclaracion = QStringLiteral("frmDeclaracionSuperficies");
inline const QString kVentanaDeclaracionDOS = QStringLiteral("frmDeclaracionSuperficiesDOS");

// frmNuevaParcela answers with a ParcelaOriginal (detalle_parcela.h); form 0 when the user cancelled.

// The windows a save opens, supplied by the declaration window that saves.
class VentanasGuardar {
public:
    virtual ~VentanasGuardar() = default;
    // frmNuevaParcela for the application.
    virtual ParcelaOriginal NuevaParcela(const QString& cifNif, int solicitud) = 0;
    // frmTabaco and frmOPCascara for the application (the MS-DOS-style save opens them and goes on).
    virtual void Tabaco(const QString& cifNif, int solicitud) = 0;
    virtual void OPCascara(const QString& cifNif, int solicitud) = 0;
};

// Tree counts of a line or an enclosure, in the order almond, pistachio, carob, hazelnut, walnut.
struct Arboles {
    int alm = 0, pis = 0, alg = 0, ave = 0, nog = 0;
};

// One row of the Windows-style window's enclosure list.
struct RecintoLista {
    QString provincia;  // 2 digits
    QString municipio;  // 3 digits
    int poligono = 0;
    qint64 parcela = 0;
    int recinto = 0;
    double superficieCatastral = 0;
    QVariant superficieUsada;  // the enclosure's area in this parcel; empty or 0 when not used
    double superficieLibre = 0;
    double libreOriginal = 0;
    double supSembrada = 0;  // area of the enclosure already used by the application
    double supSubrogada = 0;
    QString nifSub;
    QString codUso;
    double cap = 0;
    double autoev = 0;
    Arboles arboles;
    int numCas = 0;
    int forNumPri = 0;

    double usada() const;
};

// The current row of the Windows-style window's parcel list.
struct ParcelaLista {
    int impreso = 0;
    int numero = 0;
    int impresoOriginal = 0;  // the form and number the row had when it was read
    int parcelaOriginal = 0;
    QString codPrd;
    QString codVar;
    QString secReg;  // "S", "R" or empty
    QString semilla;
    QString tipCam;
    QString linAyu;
    QString medida1;
    QString medida2;
    QString zmzd;
    QString ayu2078;
    int anchura = 0;
    QString implantacion;
    QString eliminacion;
    QVariant poda;
    bool aparce = false;
    bool medidasPdr = false;
    bool pastosComun = false;
    double superficie = 0;
    QString cuadroAsr;
    // The window's citrus fields (orange, lemon, mandarin, grapefruit), written on every line.
    double supAdmNar = 0, supAdmLim = 0, supAdmMan = 0, supAdmPom = 0;
};

// What the Windows-style window holds when it saves.
struct DeclaracionVentana {
    QString cifNif;
    int solicitud = 0;
    ParcelaLista parcela;
    QList<RecintoLista> recintos;
    bool insertando = false;  // the parcel is new
    bool editado = false;     // something was edited since the last save
    // What the window last read of the parcels, renewed by a successful save. Without it the save only checks
    // that a new parcel's number is still free and an existing parcel is still there.
    LecturaDeclaracion* leida = nullptr;
};

// A line of the MS-DOS-style window's list.
struct LineaLista {
    int impreso = 0;
    int numero = 0;
    int linea = 0;
    qint64 orden = 0;
    QString codMun;  // province (2) and municipality (3)
    int poligono = 0;
    qint64 parcela = 0;
    int recinto = 0;
    double supSem = 0;
    Arboles arboles;
    QString nifSub;
    double supSub = 0;
    double cap = 0;
    double autoev = 0;
};

// The line editor's fields. A list with nothing chosen is -1 (the seed, width, pruning lists) or an empty text.
struct LineaEditor {
    int impreso = 0;
    int numero = 0;
    int linea = 0;
    double supParcela = 0;
    double libreParcela = 0;
    QString codPrd;
    QString codVar;
    QString linAyu;
    QString provincia;
    QString municipio;
    int poligono = 0;
    qint64 parcela = 0;
    int recinto = 0;
    QString codUso;  // SIGPAC land use of the enclosure
    double supCat = 0;
    double libreCat = 0;
    double supSem = 0;
    int secReg = -1;  // chosen entry of cboParSecReg
    QString secRegTexto;
    int semilla = -1;
    QString semillaTexto;
    bool medAmb = false;
    QString medida1;
    QString medida2;
    QString zmzd;
    QString ayu2078;
    int implantacion = -1;
    QString implantacionTexto;
    int eliminacion = -1;
    QString eliminacionTexto;
    int anchura = -1;
    QString anchuraTexto;
    int poda = -1;
    QString tipCam;
    bool pastosComun = false;
    bool aparce = false;
    bool medidasPdr = false;
    QString cuadroAsr;
    Arboles arboles;
    QString nifSub;
    double supSub = 0;
    double pcaCap = 0;
    double pcaAutoev = 0;
    bool pcaAleSig = false;
    Arboles pcaArboles;
    int pcaNumCas = 0;
    // Tags of the editor's controls by name, for the required-field warnings.
    QHash<QString, QString> etiquetas;
};

// What the MS-DOS-style window holds when it saves.
struct DeclaracionDOS {
    QString cifNif;
    int solicitud = 0;
    LineaEditor editor;
    QList<LineaLista> lineas;  // the window's copy of the application's lines
    int filaActual = -1;       // the line being edited in `lineas`; -1 for a new line
    bool lineaNueva = false;
    bool lineaNuevaParcelaExistente = false;  // a new line of a parcel that is already saved
    // As for the Windows-style save; the parcel is new when the window did not read it.
    LecturaDeclaracion* leida = nullptr;
};

// How a save ended. `foco` names the control the window moves the focus to after a refusal, when there is one: the
// MS-DOS-style window's field, or the key of the Windows-style window's grid column (on the enclosure row
// `recinto` for a column of the enclosure grid, -1: the current one).
struct ResultadoGuardar {
    bool guardado = false;
    QString foco;
    int recinto = -1;
};

// First or second sub-measure among those that admit subrogation.
bool MedidaAdmiteSubrogacion(const QString& medida1, const QString& medida2);

// CargaVariedades: the crop has more than one variety, so that the line must name one.
bool VariasVariedades(cClaseDatosADO& datos, const QString& codPrd, Error& error);

// Free areas as the line editor shows them, from the window's lines: the enclosure's area ("OC" twice) or the
// parcel's area, less what the other lines sow on it; the line being edited (`fila`, -1 for a new line) does not
// count against itself.
double LibreRecintoLineas(const QList<LineaLista>& lineas, int fila, const LineaEditor& editor);
double LibreParcelaLineas(const QList<LineaLista>& lineas, int fila, const LineaEditor& editor);

// The Windows-style save. On success the row takes its new form and number as its original references and each
// enclosure's `Libre original` becomes its free area. A failed write is reported with the window's name and
// "Guardar".
ResultadoGuardar GuardarParcela(cClaseDatosADO& datos, Prompter& prompter, VentanasGuardar& ventanas,
                                DeclaracionVentana& d, const QDate& hoy = QDate::currentDate());

// The MS-DOS-style save. On success the list holds the parcel's lines with their new numbers, the new line added.
ResultadoGuardar GuardarLinea(cClaseDatosADO& datos, Prompter& prompter, VentanasGuardar& ventanas, DeclaracionDOS& d,
                              const QDate& hoy = QDate::currentDate());

}  // namespace Declaracion
