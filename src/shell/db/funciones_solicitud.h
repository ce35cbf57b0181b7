#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// Helpers over the header rows of one application (D00DEC, D00DE1, D00DE2, D00DE3, D00IMP, D00ASR, each keyed by
// CIF/NIF and application number) as they sit in the data object's row buffers.
namespace Funciones {

// Empties the six buffers and sets their CIF/NIF and application-number columns; inserts nothing.
[[nodiscard]] Error InicializaDatosSolicitud(cClaseDatosADO& datos, const QString& cifNif, int numero);

// Reads the application's six rows and the unit aid amounts (M00IAG, CLAVE '1') into their buffers. False on a
// failed read, without a message; a row that is missing leaves its table without a buffer.
bool LeerDatosSolicitud(cClaseDatosADO& datos, const QString& cifNif, int numero);

// Tests on the aid flags of the buffered D00DEC row; a missing buffer sets the error (9005).
bool HayAyudasSolicitadas(const cClaseDatosADO& datos, Error& error);
bool HayDeclaracionSuperficies(const cClaseDatosADO& datos, Error& error);
bool HayDeclaracionGanadera(const cClaseDatosADO& datos, Error& error);

// The pages of the whole application from the page counts of the buffered D00IMP row: the sum of its 27 form
// counts (FIMPNMSOL, FIMPNMOD2 and FIMPNMRAS are no printed form). A missing or empty count sets the error and
// gives 0.
int TotalImpresos(const cClaseDatosADO& datos, Error& error);
// The same, the error reported through the prompter.
int TotalImpresos(const cClaseDatosADO& datos, Prompter& prompter);

// Whether the application has a row in one of its tables ("D00CTR": FCTRCIFNIF, FCTRCODSOL), with an optional
// further condition (" AND FTSUMEDIDA=?") and its values. False with the error set on a failed read.
bool TieneFilaSolicitud(cClaseDatosADO& datos, const QString& tabla, const QString& cifNif, int solicitud, Error& error,
                        const QString& condicion = {}, const QVariantList& valores = {});
// Whether the application has a parcel of one of the products.
bool TieneParcelaDeProducto(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QStringList& productos,
                            Error& error);

// Whether the application came from the graphic delimiter's file: its check value FDECDCDG holds a number above 0.
// Null, the empty text, 0 and "00000" mark none (a new application is stored with 0).
bool ProcedeDelDelimitador(const QVariant& valorControl);
// The same, read from the application's D00DEC row; false with the error set on a failed read.
bool ProcedeDelDelimitador(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

// The kind text of a form number padded with blanks to 3 characters (corto) or 9, never cut.
QString TipoImpreso(const QVariant& numero, bool corto);

// The state of an application (D00DE2.FDE2ESTPAC), with the values the database stores. An incidence sheet
// (D00FIC.FFICESTADO) goes through the same states but ListaParaImprimir.
enum class EstadoSolicitud : int {
    Abierta = 0,
    ListaParaImprimir = 1,   // its print preparation saved
    Cerrada = 2,             // printed; this state and the later ones are closed to changes
    RemesadaDisco = 3,       // remitted in a file on disk
    RemesadaTelematica = 4,  // remitted by telematic sending
};

// The documents of an application's checklist (D00DLC.FDLCCODDOC) that stand for its allegation texts (D00ALE,
// FALETIPO of the same code).
constexpr int kDocumentoAlegacionPAC = 97;
constexpr int kDocumentoAlegacionIC = 98;
constexpr int kDocumentoAlegacionAMB = 99;

// The name of an application state; empty for an unknown code.
QString NombreEstadoSolicitud(int estado);

// The text of a check finding from the error catalogue: "Error " (with prefijo) + code + ": " + name [+ " " +
// sub-name]. A finding missing from the catalogue is told to the user and gives the empty text.
QString DescripcionError(cClaseDatosADO& datos, long codigo, int subcodigo, Prompter* prompter, Error& error,
                         bool prefijo = true);

// Whether the agency's incidences database ("Incidencias.mdb" beside the application database) records a change of
// this old enclosure reference. Opens and closes that database; a failure is reported and answers false.
bool ExisteConversion(const cClaseDatosADO& datos, const QString& provincia, const QString& municipio, int poligono,
                      long parcela, int recinto, Prompter& prompter);

}  // namespace Funciones
