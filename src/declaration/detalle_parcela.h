#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The rules of the small dialogs of one parcel or enclosure line: change types, nut trees, subrogation and the
// parcel of the initial application that a modification's new parcel stands for.
namespace Declaracion {

// ---- change types (FPAGTIPCAM)

inline const QString kOrdenTipoCambio = QStringLiteral("ABCDSPO");

class TipoCambio {
public:
    // Checks the boxes of the given letters, or of the change letters when none are given.
    void Carga(const QString& lineas, const QString& tipoCambio);
    // A box changed by the user: the string is rebuilt in the order A B C D S P O.
    void Marca(QChar letra, bool marcada);
    // Every box cleared: the empty string.
    void Deshacer();
    bool marcada(QChar letra) const { return marcadas_.value(letra); }
    // The given string until a change rebuilds it.
    const QString& Lineas() const { return lineas_; }
    bool cambiada() const { return cambiada_; }

private:
    void rehace();
    QHash<QChar, bool> marcadas_;
    QString lineas_;
    bool cambiada_ = false;
};

// ---- nut trees of an enclosure line

// Almonds, pistachios, carobs, hazels and walnuts, in this order.
using ArbolesCascara = std::array<qint64, 5>;

struct RecintoLinea {
    QString provincia;
    QString municipio;
    int poligono = 0;
    qint64 parcela = 0;
    int recinto = 0;
};

// The counts recorded for the enclosure in the applicant's enclosure register; nothing when it has no row.
std::optional<ArbolesCascara> ArbolesRegistro(cClaseDatosADO& datos, const QString& cifNif, const RecintoLinea& r,
                                              Error& error);

// ---- subrogation of an enclosure line

// The application's subrogation holders, in the list's order.
QStringList TitularesSubrogacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);
// Holder and area go together: both empty (no holder, area 0) or both given; otherwise the matching warning.
bool SubrogacionCoherente(const QString& titular, double superficie, Prompter& prompter);

// ---- parcel of the initial application

struct ParcelaOriginal {
    int impreso = 0;
    int parcela = 0;
    bool operator==(const ParcelaOriginal&) const = default;
};

// The caption of a form number in the list: PAC, OLI, CAS, FOR2080, FOR1257; blank otherwise.
QString NombreImpresoOriginal(int impreso);

}  // namespace Declaracion
