#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "printing/documentacion.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The document checklist of the print preparation: which supporting documents the application must carry, worked
// out from its own data at every preparation, with the marks saved last; and the delivered-document flags of its
// forms that the marks set.
namespace Impresion {

// Whether the capture post with this entity code (type, province, entity number, post) is a bank branch: not a
// receiving office (type "1") and its entity number, compared whole, is not one of the non-bank numbers. A code
// shorter than five characters is not a bank.
bool EsEntidadBancaria(const QString& codigoEntidad);

// Whether the applicant's bank (D00BSO) is a collaborating one (M00BAN.FBANENTITY 1); 2071 and 2098 are looked up
// as 2106. No bank row gives false.
bool BancoEsEntidadColaboradora(cClaseDatosADO& datos, const QString& cifNif, Error& error);

// On the buffered D00DEC row: subrogation of commitments asked; the natural-handicap allowance asked alone.
bool HaySubrogacion(const cClaseDatosADO& datos, Error& error);
bool SoloSolicitaIC(const cClaseDatosADO& datos, Error& error);

// Whether the applicant is in the previous campaign's file of the folder. No folder gives false; a file that cannot
// be read is reported under "CIFEnDatosAnteriores" and gives false.
bool CIFEnDatosAnteriores(const QString& carpeta, const QString& cifNif, Prompter& prompter);

// What the rules read besides the database: the capture post and the user's folder of the previous campaign.
struct EntornoDocumentos {
    QString codigoEntidad;
    QString carpetaAnterior;
    QStringList provinciasRegion;
};

// A saved mark of the application's D00DLC rows, by document code.
using MarcasDocumentos = QHash<int, bool>;
[[nodiscard]] Error LeeMarcasDocumentos(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                        MarcasDocumentos& marcas);

// Adds a document of the catalogue, once, with its saved mark (false when none) and the extra text behind a blank.
// A code the catalogue lacks is not added.
[[nodiscard]] Error AnadeDocumento(cClaseDatosADO& datos, const MarcasDocumentos& marcas, int codigo,
                                   const QString& extra, QList<FilaDocumento>& lista);

// The checklist of the application whose header rows are in the buffers (D00DEC, D00DE1 and the counted D00IMP),
// in rule order. A modification has none. Leaves the application's D00VN0, D00ICR, D00OVC rows in their buffers
// (when they exist) for the save.
[[nodiscard]] Error CalculaDocumentos(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                                      const EntornoDocumentos& entorno, const MarcasDocumentos& marcas,
                                      QList<FilaDocumento>& lista);

// The delivered-document flags as the save leaves them in the buffers: those of the reset cleared, then each marked
// document's flag set. A flag that decides whether its own document is listed (and the work-cooperative and identity
// document boxes, which no document sets back) is left as the applicant declared it.
[[nodiscard]] Error MarcaDocumentosEntregados(cClaseDatosADO& datos, const QList<FilaDocumento>& lista);

// Writes the flags of the buffers (D00DEC and D00DE1 are left to the caller), the D00OVC and D00LAC rows from the
// marks of documents 20, 21 and 16, and replaces the D00DLC rows; inside the caller's transaction.
[[nodiscard]] Error GuardaDocumentos(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                     const QList<FilaDocumento>& lista);

}  // namespace Impresion
