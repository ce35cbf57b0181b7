#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Writes dBASE III files like the agency's diagnostics for tests. The agency's layout names the 45 fields but not
// their types; these files take C (character) for the codes (CD_) and texts (DS_, TX_), N (numeric) for the
// numbers (NU_), D (date) for the FH_ dates and C(1) for the marks LG_ACEPTAD and LG_VISTO.
namespace FicheroDiagnostico {

// One record: field name -> the text the field holds (numbers with a point, dates "yyyymmdd"); a missing or empty
// value leaves the field blank.
using Registro = QMap<QString, QString>;

// The 45 fields in their order.
QStringList campos();

// An applicant's incidence with the usual values: CD_CER "X09120003", the applicant "<dni>" split as the agency
// does (empty CIF part, eight digits, the letter), criterion 122 on enclosure 9-12 5/<parcela>/1, crop 7 variety 3.
Registro registro(const QString& dni = QStringLiteral("12345678"), const QString& letra = QStringLiteral("Z"),
                  int parcela = 1);

struct Opciones {
    QStringList campos = FicheroDiagnostico::campos();  // names written as given (letter case, order, count)
    QList<int> borrados;                                // records marked deleted (0-based)
    bool logicos = false;                               // LG_ fields as L (logical) instead of C(1)
};

// Writes the table at ruta (".dbf" included); its path. Aborts the test on failure.
QString escribe(const QString& ruta, const QList<Registro>& registros, const Opciones& opciones = {});

// A written table damaged as an interrupted copy or a forged header leaves it: cut to its header and the first
// registros records plus bytes more; its header's record count or record length overwritten.
void corta(const QString& ruta, int registros, int bytes = 0);
void declaraRegistros(const QString& ruta, quint32 registros);
void declaraLongitud(const QString& ruta, quint16 longitud);
// The type letter of a field (0-based) in the header overwritten.
void declaraTipo(const QString& ruta, int campo, char tipo);
// The first bytes of a field (0-based) of a record (0-based) overwritten, as no writer of the format would.
void sobrescribe(const QString& ruta, int registro, int campo, const QByteArray& bytes);

}  // namespace FicheroDiagnostico
