#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "schemes/guardar_complementaria.h"

// frmSubrogacion: the holders who take over the agri-environment commitments of an application, one D00TSU row each,
// with the reason, total or partial, the documents delivered and the beehives of one of the applicant's holdings.
// What both subrogation windows share is here too.
namespace Complementarias {

// A subrogated holder's CIF/NIF is a company's (a valid CIF): the holder is named by the company name alone.
bool EsPersonaJuridica(const QString& cifNif);
// Longest first surname or company name.
int LongitudApellido1(bool personaJuridica);
// The label of the first-surname box, also the name its required-field message gives.
QString EtiquetaApellido1(bool personaJuridica);
inline const QString kEtiquetaCifNif = QStringLiteral("CIF/NIF:");
inline const QString kEtiquetaApellido2 = QStringLiteral("Segundo apellido:");
inline const QString kEtiquetaNombre = QStringLiteral("Nombre:");

struct TitularSubrogado {
    QString cifNif;
    QString apellido1;  // or the company name
    QString apellido2;
    QString nombre;
};

// The check boxes of the window, by field: the five reasons, total and partial, the nine documents.
inline const QStringList kMotivosTSU{QStringLiteral("FTSUCESSUB"), QStringLiteral("FTSUCVESUB"),
                                     QStringLiteral("FTSUFALSUB"), QStringLiteral("FTSUARRSUB"),
                                     QStringLiteral("FTSUOTRSUB")};
inline const QStringList kDocumentosTSU{
    QStringLiteral("FTSUFOTESC"), QStringLiteral("FTSUFOTARR"), QStringLiteral("FTSUCERDEF"),
    QStringLiteral("FTSUTESDEC"), QStringLiteral("FTSUACTCON"), QStringLiteral("FTSURELSOC"),
    QStringLiteral("FTSUDNIACT"), QStringLiteral("FTSUESTRMC"), QStringLiteral("FTSUAUTSUB")};
inline const QString kTotalTSU = QStringLiteral("FTSUSUBTOT");
inline const QString kParcialTSU = QStringLiteral("FTSUSUBPAR");

struct DatosSubrogacion {
    TitularSubrogado titular;
    QVariantMap marcas;   // the check boxes by field: true when ticked
    QString otroMotivo;   // FTSUDOTSUB
    QString colmenas;     // the beehive box as it stands
    QString medida;       // the measure box
    QString explotacion;  // the holding shown beside the beehives
    // The holding chosen in the list: its code (empty for the blank entry) and order number. A stored holder keeps
    // its holding when the blank entry is chosen.
    QString codigoExplotacion;
    int ordenExplotacion = 0;
    QVariant sello;  // Fecha_Modificacion of the stored row as read
};
// The application's holder of that CIF/NIF (the first one, should there be more); false when there is none. The
// holding fields come back as stored.
bool LeeSubrogacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& nifSub,
                    DatosSubrogacion& d, Error& error);
// The name the list shows: the surnames and the name, each without trailing blanks, joined by a blank.
QString NombreSubrogado(const TitularSubrogado& t);

// The applicant's holdings, by order number, as the holdings list offers them after its blank entry.
struct ExplotacionSubrogacion {
    QString codigo;
    QString paraje;
    int orden = 0;
};
QList<ExplotacionSubrogacion> LeeExplotacionesSubrogacion(cClaseDatosADO& datos, const QString& cifNif, Error& error);
// A list entry: the code, a blank and the place name.
QString TextoExplotacionSubrogacion(const ExplotacionSubrogacion& e);
// The position in the list (0: the blank entry) of the holding with that order number; 0 when none has it.
int PosicionExplotacionSubrogacion(const QList<ExplotacionSubrogacion>& lista, int orden);

inline const QString kSinApicultura = QStringLiteral("La solicitud no está acogida a ninguna medida de apicultura");
// The beekeeping sub-measure under which beehives are taken over: "1B", else "1A", else empty with the application's
// header row read; hayCabecera false when the application has none (nothing is said then).
QString MedidaApicultura(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool& hayCabecera, Error& error);

inline const QString kSinMotivo = QStringLiteral("Debe indicar el motivo de la subrogación");
inline const QString kSinTipo = QStringLiteral("Debe indicar si es una subrogación total o parcial");
inline const QString kDosTipos = QStringLiteral("Debe indicar sólo un tipo de subrogación, total o parcial");
inline const QString kColmenasSinExplotacion = QStringLiteral("Debe indicar la explotación para las colmenas.");
inline const QString kTitularRepetido = QStringLiteral("Ese titular ya está registrado en esta solicitud");
inline const QString kTitularAsignado = QStringLiteral(
    "Este titular está asignado a recintos o ganado subrogados, no podrá borrarlo hasta que lo borre de ellos.");

// Whether an enclosure line or a sub-measure 2 or 4 line of the application names the holder (whole CIF/NIF).
bool TitularAsignado(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& nifSub, Error& error);

// The save through the frame: the closed test, the checks in order (required CIF/NIF and first surname, a reason,
// total or partial, the holding of beehives), then in one transaction the holder's CIF/NIF checked (no other holder
// of the application has it; a stored holder named by enclosure or livestock lines keeps it), the row inserted
// (nifLeido empty) or updated, and the stamp that reopens the application. campo names the field of a refused
// required check. d.sello is renewed once written.
Guardado GuardaSubrogacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                           const QString& nifLeido, DatosSubrogacion& d, QString& campo);

// The write of a holder's row, for the frame's writes: a new one (clave empty) from an empty row buffer with the
// values, else the stored row of the condition updated, held against the stamp read with it (sello, renewed).
[[nodiscard]] Error EscribeFilaSubrogada(cClaseDatosADO& datos, const QString& tabla, const QString& condicion,
                                         const QVariantList& clave, QVariant& sello, const QVariantMap& valores);

// A delete of a list row through the frame: the closed test, the question, then in one transaction the holder's use
// checked (usado answers it, with its message), the row read again and deleted, and the stamp. When the row was
// gone already "El registro ha sido borrado por otro usuario" is said; quitar tells whether the list row goes.
Guardado BorraFilaSubrogada(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                            const QString& tabla, const QString& condicion, const QVariantList& clave,
                            const std::function<bool(Error&)>& usado, const QString& mensajeUsado, bool& quitar);
// The delete of an agri-environment holder.
Guardado BorraSubrogacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                          const QString& nifSub, bool& quitar);

}  // namespace Complementarias
