#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "shell/db/rowlist.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The agri-environmental choice of an agricultural parcel: up to two sub-measures (FPAGAMB1, FPAGAMB2), the
// natural-handicap zone (FPAGZMZD) and measure F of the 2078/92 aid (FPAG2078AY), and the rules of the dialog that
// chooses them.
namespace Declaracion {

// One code of the dialog.
struct CodigoAgroambiental {
    QString codigo;      // in the lines string
    QString compatible;  // as the box names itself to MedidasCompatibles
    QString bandera;     // header flag (D00DEC) that enables its box; empty: always disabled
    QString sufijo;      // crop column: "f" + "Prd"/"Var" + suffix
    bool submedida = false;
};

// The sub-measures in the order of the lines string, then measure F ("21"), then the zones ZM and ZD.
const QList<CodigoAgroambiental>& CodigosAgroambientales();
inline const QString kMedidaF = QStringLiteral("21");
inline const QString kZonaMontana = QStringLiteral("ZM");
inline const QString kZonaDistinta = QStringLiteral("ZD");

// The string a caller hands the dialog: the first code, the second code or two blanks, then the zone; with no
// first code, the zone alone.
QString CadenaLineasParcela(const QString& amb1, const QString& amb2, const QString& zona);
// The lines string of the checked codes: sub-measures in order, "21" with measure F, then the zone after four
// blanks (nothing before it), two (one code) or none (two codes); not at all after three codes.
QString ConstruyeLineasAgroambientales(const QStringList& submedidas, bool medidaF, const QString& zona);
// The two-character slots of a string, blanks included.
QStringList TramosAgroambientales(const QString& lineas);

// Description of a code in the incompatibility warning; empty for codes without one.
QString DescripcionMedida(const QString& codigo);
// True when M00CPM's row of the first code lists the second. A missing row warns even when silent; an
// incompatible pair warns unless silent.
bool MedidasCompatibles(cClaseDatosADO& datos, const QString& primera, const QString& segunda, bool silencio,
                        Prompter& prompter);
// True when every two-character code of the string (no blanks) may be declared on the crop; otherwise its
// message.
bool MedidasCompatiblesCultivo(cClaseDatosADO& datos, const QString& producto, const QString& variedad,
                               const QString& codigos, Prompter& prompter);

// The application's header row (D00DEC) whose flags enable the boxes; no row when it has none.
RowList CabeceraDeclaracion(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

inline const QString kMaximoDosLineas =
    QStringLiteral("Sólo puede solicitar 2 líneas agroambientales como máximo por parcela agrícola");

// The boxes of the agri-environmental dialog.
class LineasAgroambientales {
public:
    // Checks the boxes of the given string (trimmed) and measure F when ayuda2078 is "21".
    void Carga(const QString& lineas, const QString& ayuda2078);
    // Enables the boxes whose header flag is set (the header's row, or none: all disabled).
    void Habilita(const RowList& cabecera);

    // The user checks or clears a sub-measure box: an incompatible pair or a third sub-measure is refused (the
    // box is cleared again, with its message) and False returned; the string is rebuilt.
    bool MarcaSubmedida(cClaseDatosADO& datos, const QString& codigo, bool marcada, Prompter& prompter);
    // ZM and ZD exclude each other; the string is not rebuilt.
    void MarcaZona(const QString& codigo, bool marcada);
    void MarcaMedidaF(bool marcada) { marcadas_[kMedidaF] = marcada; }

    bool marcada(const QString& codigo) const { return marcadas_.value(codigo); }
    bool habilitada(const QString& codigo) const { return habilitadas_.value(codigo); }
    void Reconstruye();
    // The current string: the given one until the first rebuild.
    const QString& Lineas() const { return lineas_; }
    QString Ayuda2078() const { return marcada(kMedidaF) ? kMedidaF : QString(); }
    // Leaving: the string is rebuilt and checked against the crop; True when the dialog may close.
    bool PuedeSalir(cClaseDatosADO& datos, const QString& producto, const QString& variedad, Prompter& prompter);

private:
    QHash<QString, bool> marcadas_;
    QHash<QString, bool> habilitadas_;
    QString lineas_;
};

}  // namespace Declaracion
