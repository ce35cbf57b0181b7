#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;
class cClaseDatosDAO;

// The plan checklist of the print preparation: the declared parcels that do not cover their SIGPAC enclosures
// exactly and must go with a plan drawn by the applicant, each marked "S" (handed in), "N" (not handed in) or "E"
// (not needed); the marks are kept per application and parcel in D00CLC.
namespace Impresion {

struct Croquis {
    QString marca;  // "S", "N" or "E"
    int impreso = 0;
    int parcela = 0;
};

// One enclosure line of a parcel while the parcel is examined; superficie is the enclosure's area.
struct RecintoCroquis {
    QString provincia;
    QString municipio;
    int poligono = 0;
    qint64 parcela = 0;
    int recinto = 0;
    double superficie = 0;
    QString lineasAyuda;  // the parcel's aid letters
};

// Whether the application came from the graphic delimiter's file, and whether it was changed after its import, from
// the buffered D00DEC row. An error is reported under the function's name and answers false.
bool EsSolicitudDelimitador(const cClaseDatosADO& datos, Prompter& prompter);
bool CambioEnSolicitudDelimitador(const cClaseDatosADO& datos, Prompter& prompter);

// What "[Suma Superficie Recinto]" answers for each enclosure of one application: its first row, the sown area
// under one combination of aid letters. Read once for the application with the query's grouping.
class SumasRecintos {
public:
    [[nodiscard]] Error Lee(cClaseDatosADO& datos, const QString& cifNif, int solicitud);
    struct Suma {
        double suma = 0;
        QString lineasAyuda;
    };
    // Nothing when the application declares nothing on the enclosure.
    const Suma* busca(const QString& provincia, const QString& municipio, int poligono, qint64 parcela,
                      int recinto) const;

private:
    QHash<QString, Suma> sumas_;
};

// The enclosure is declared whole under one combination of aid letters: the first sum equals its area (both to 2
// decimals) and its letters are the record's.
bool RecintoCompletoConIgualAyuda(const SumasRecintos& sumas, const RecintoCroquis& r);
// Every enclosure of the parcel is (true without enclosures).
bool TodosRecintosCompletos(const SumasRecintos& sumas, const QList<RecintoCroquis>& recintos);

// The plans of the application whose header rows are in the buffers (D00DEC, D00DE1), with the marks saved last
// ("N" for a plan newly required). A modification has none. The enclosure areas are SIGPAC's when sigpac is given
// and holds the enclosure, else the applicant's registered ones. A failed read gives its error.
[[nodiscard]] Error CalculaCroquis(cClaseDatosADO& datos, cClaseDatosDAO* sigpac, Prompter& prompter,
                                   const QString& cifNif, int solicitud, QList<Croquis>& croquis);

// FDECDOCPLA of the application as the save stores it: some plan is handed in ("S").
bool HayCroquisPresentado(const QList<Croquis>& croquis);

// Replaces the application's D00CLC rows with the plans, in list order; inside the caller's transaction when there
// is one.
[[nodiscard]] Error GuardaCroquis(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                  const QList<Croquis>& croquis);

}  // namespace Impresion
