#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

#include "schemes/fila_complementaria.h"

class PrinterChoice;

// frmControlAdmIC and frmSinParo: the office's administrative checklist of a closed application that carries the
// natural-handicap allowance form (D00ADI, one row per application), printed with rptAdi. It works on closed
// applications: it neither tests nor stamps the application's state.
namespace Complementarias {

inline const QString kTablaControl = QStringLiteral("D00ADI");

// The check boxes' fields, in the table's order.
const QStringList& MarcasControl();
// The dates typed in the window.
inline const QString kFechaCaducidad = QStringLiteral("FADIFECADU");
inline const QString kFechaRenovacion = QStringLiteral("FADIFERENO");
inline const QString kFechaEmpadronamiento = QStringLiteral("FADIEXPEMP");
inline const QString kFechaZul = QStringLiteral("FADIEXPINEM");
// The day the checklist was last printed; a changed checklist has none until it is printed again.
inline const QString kFechaControl = QStringLiteral("FADIFECCON");
// The checking list is always presented.
inline const QString kListadoComprobacion = QStringLiteral("FADILISCOM");
// The period without unemployment benefit: two years, each with its months.
inline const QString kAno1 = QStringLiteral("FADIANO1");
inline const QString kMeses1 = QStringLiteral("FADIMESES1");
inline const QString kAno2 = QStringLiteral("FADIANO2");
inline const QString kMeses2 = QStringLiteral("FADIMESES2");

// The application's checklist (existe false when it has none yet).
[[nodiscard]] Error LeeControl(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila);
// A new checklist, proposed from the application's document checklist (D00DLC): the identity copy (document 1),
// the bank certificate (2), the representation document (4), the registration certificate (47) and the
// employment-service certificate (46) when their rows exist, whatever their marks; the allegations when document
// 99 is there and marked; the checking list always; every other mark off, no dates, no period.
[[nodiscard]] Error ValoresIniciales(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila);

// The window's header, from the application's allowance form, the applicant's bank account and birth date.
struct CabeceraControl {
    QString solicitante;  // " " + CIF/NIF + two blanks + name
    QString domicilio;    // " " + address + two blanks + municipality + " (" + province and municipality codes + ")"
    QString cuenta;       // " " + bank, branch, check digits and account
    QString fechaNacimiento;  // the caption of the birth-date box
    QString municipio;        // the caption of the certificate's municipality box
};
[[nodiscard]] Error LeeCabeceraControl(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                       const QString& solicitante, CabeceraControl& c);

// The months of one year of the period, January first, as stored: the two-letter codes of the months ticked in
// calendar order without separator (January to March: "ENFEMA").
using MesesAno = std::array<bool, 12>;
inline const QStringList kCodigosMes = {QStringLiteral("EN"), QStringLiteral("FE"), QStringLiteral("MA"),
                                        QStringLiteral("AB"), QStringLiteral("MY"), QStringLiteral("JN"),
                                        QStringLiteral("JL"), QStringLiteral("AG"), QStringLiteral("SP"),
                                        QStringLiteral("OC"), QStringLiteral("NV"), QStringLiteral("DC")};
QString ComponeMeses(const MesesAno& meses);
// Each stored two-letter code ticks its month; any other pair is passed over.
MesesAno LeeMeses(const QString& texto);
inline const QString kFaltaAno = QStringLiteral("Debe indicar el año");
// The row (1 or 2) that has a month ticked and no year, the first first; 0 when both are complete.
int FilaSinAno(const QString& ano1, const MesesAno& meses1, const QString& ano2, const MesesAno& meses2);

// Saves the checklist as the window holds it: the checking list presented, no control date; inserted the first time,
// else written over the row read. fila carries the row as written once it went through.
[[nodiscard]] Error GuardaControl(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila);
inline const QString kBorrarControl = QStringLiteral("¿ Está seguro de que desea borrar el control administrativo ?");
[[nodiscard]] Error BorraControl(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila);

// Prints the stored checklist: the printer chosen once (Cancel: nothing printed, nothing written), rptAdi with today
// by the data object's clock as its control date, and only once the printer took it, that date stored as the
// control date. A printer failure comes back in error and writes nothing. fila is the stored row, which then
// carries its new date and stamp.
struct ControlImpreso {
    bool impreso = false;
    Error error;
};
ControlImpreso ImprimeControl(cClaseDatosADO& datos, PrinterChoice& impresora, const QString& cifNif, int solicitud,
                              const QString& solicitante, FilaSolicitud& fila);

}  // namespace Complementarias
