#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "schemes/guardar_complementaria.h"

// frmOPCascara: the nut producer organisation (OPFH) the applicant belongs to, the authorisation to exchange the data
// of its nut parcels with it, and how the pruning residues are used (D00DE1.FDE1CIFOPC, FDE1NOMOPC, FDE1AUTOP,
// FDE1DECAPR, FDE1DOCPOD, FDE1CIFCES, FDE1NOMCES). The recognised organisations are the rows of M00PHF.
namespace Complementarias {

// The registration number that stands for the organisations not recognised.
inline constexpr int kOPFHOtras = 1999;

struct Organizacion {
    int numero = 0;  // FPHFNUMREG
    QString nombre;
    QString cif;
};
// The list, by registration number.
QList<Organizacion> LeeOrganizaciones(cClaseDatosADO& datos, Error& error);
// A list entry: the number, three blanks and the name.
QString TextoOrganizacion(const Organizacion& o);
// A chosen entry that stands for the others begins with "1999".
bool EsOtrasOrganizaciones(const QString& texto);
// The entry of a CIF: the organisation whose CIF it is; a CIF of no organisation (or an empty one) gets the entry of
// the others, so that the stored CIF and name show and can be edited. -1 when the list has neither.
int PosicionOrganizacion(const QList<Organizacion>& lista, const QString& cif);

// What the organisation fields show for the chosen entry: a recognised organisation's own CIF and name, locked;
// for the others' entry the stored ones, editable; with nothing chosen the stored ones, locked.
struct CamposOrganizacion {
    QString cif;
    QString nombre;
    bool editables = false;
};
CamposOrganizacion CamposDeOrganizacion(const Organizacion* elegida, const QString& cifGuardado,
                                        const QString& nombreGuardado);

struct DatosCascara {
    QString cifOrganizacion;
    QString nombreOrganizacion;
    bool autoriza = false;    // FDE1AUTOP
    bool declaraUso = false;  // FDE1DECAPR
    bool documenta = false;   // FDE1DOCPOD: the receiving company is given
    QString cifCesionaria;
    QString nombreCesionaria;
    QVariant sello;  // of the header row as read
};
bool LeeCascara(cClaseDatosADO& datos, const QString& cifNif, int solicitud, DatosCascara& d, Error& error);
// The delete tool is offered while an organisation's CIF is stored.
bool BorrableCascara(const DatosCascara& guardados);

inline const QString kFaltaCifOPFH = QStringLiteral("Debe seleccionar un CIF para la OPFH");
inline const QString kFaltaNombreOPFH = QStringLiteral("Debe seleccionar un Nombre para la OPFH");
inline const QString kFaltaCifCesionaria = QStringLiteral("Debe indicar un CIF para la empresa cesionaria");
inline const QString kFaltaNombreCesionaria = QStringLiteral("Debe indicar un nombre para empresa cesionaria");
inline const QString kOtrasReconocida =
    QStringLiteral("Ha seleccionado '1999 - OTRAS' en el desplegable pero el CIF se corresponde con una OPFH "
                   "reconocida. Seleccione la OPFH reconocida en el desplegable.");

// The save's checks, each stopping with its message: the organisation's CIF, its CIF and name given, the receiving
// company's CIF and name when documents are handed in, and no recognised organisation's CIF under the others'
// entry (otras). A failed read answers false with error set.
bool CompruebaCascara(cClaseDatosADO& datos, Prompter& prompter, const DatosCascara& d, bool otras, Error& error);
// The save through the frame, after those checks; the application reopens when it declares a nut crop. The stamp in
// d is renewed once the save went through.
Guardado GuardaCascara(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, DatosCascara& d,
                       bool otras);
// The delete after the question: the four texts empty and the three flags off; refused on a closed application and
// stamped as the save is.
Guardado BorraCascara(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, QVariant& sello);

}  // namespace Complementarias
