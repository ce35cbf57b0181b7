#pragma once

#include <QList>
#include <QString>

#include "remittance/marco_remesa.h"

// The remittance run of incidence sheets, on the frame of every remittance run.
namespace RemesarIncidencias {

// A selected row of the window, in the grid's order.
struct FichaRemesa {
    QString cifNif;
    QString nombre;  // the applicant's name as the list shows it
    int numero = 0;
};

// A sheet the run remitted, with its control code.
struct FichaRemesada {
    QString cifNif;
    int numero = 0;
    long codigo = 0;
};

struct ResultadoRemesaFichas {
    bool registrada = false;  // the remittance was recorded
    int numero = 0;
    QList<FichaRemesada> remesadas;
    QList<Remesar::IncidenciaRemesa> incidencias;
};

inline const QString kVentanaRemesarFichas = QStringLiteral("frmRemesarIncidencias");

// "Se ha seleccionado 1 ficha para remesar", "Se han seleccionado N fichas para remesar"
QString ConfirmacionRemesaFichas(int fichas);
// The incidence of a sheet whose block gives another code than the one it keeps, the code its final forms carry
// (and its last sending): what to do, and both codes as the forms print them.
QString IncidenciaCodigoImpresoFicha(int numero, long calculado, long guardado);
// The remittance file's name: "FIC" + entity code + the number in four digits + province + ".ANE".
QString NombreFicheroRemesaFichas(const QString& entidad, int numero, const QString& provincia);

// Sends the selected sheets: the exclusive mark, the question, the printer, the number (the office's last
// remittance of sheets + 1) and the target; each sheet, in the order of its applicant's name, written into the
// working file, its code computed from where its block begins, patched in and the block checked against it (a
// failure cut out of the file, its applicant unlocked, the user asked whether to go on), and held back unless the
// code is the one it keeps (cut out and unlocked likewise, named with IncidenciaCodigoImpresoFicha, and the run goes
// on without a question); then the file copied to the target and, in one transaction, the marks of the sheets that
// passed (state 3, or 4 telematically, the remittance date and number, the version date and number and the code),
// the remittance row and the counter; every applicant unlocked; the certificate and the listing printed; the
// incidences told.
ResultadoRemesaFichas ProcesoRemesarFichas(Remesar::ServiciosRemesa& servicios, const QList<FichaRemesa>& seleccion,
                                           const Remesar::OpcionesDestino& destino);

}  // namespace RemesarIncidencias
