/*
 * Loads one applicant's census and holdings into D00SOL and D00EXP, either from a fixed-width text
 * file or from the rows of M00EOC. A file goes from Aceptar to ImportarCrotales, which runs
 * defecto over the lines before it opens a transaction and only then writes them. The current row
 * of each table lives inside datos, so a row has to be loaded with LeerFila or prepared with
 * InicializaTabla, then filled through Campo, then stored with Actualizar or Nuevo. Errors leave
 * through fallo, which rolls back an open transaction.
 */
#include "applicants/datos_torvel.h"

#include <QFileInfo>
#include <QHash>

#include "applicants/fichas_solicitante.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/import_file.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"

namespace DatosTorvel {

namespace {

using FixedRecord::integer;
using FixedRecord::text;

const QString kDP0 = QStringLiteral("DP0");
const QString kEXP = QStringLiteral("EXP");
const QString kD00SOL = QStringLiteral("D00SOL");
const QString kD00EXP = QStringLiteral("D00EXP");

// The fields each record kind is read by.
const FixedRecord::Layout& registroDP0()
{
    // Built once, on the first call, and shared afterwards. An entry gives the field's name, its
    // start and its width, so the four counts lie end to end: 125 + 9 = 134, 134 + 9 = 143, 143 +
    // 9 = 152.
    static const FixedRecord::Layout l{
        kDP0,
        0,
        {text(QStringLiteral("Titular"), 4, 10), text(QStringLiteral("Otro"), 96, 10),
         integer(QStringLiteral("Novillas"), 125, 9), integer(QStringLiteral("Vacas"), 134, 9),
         integer(QStringLiteral("Ovinos"), 143, 9), integer(QStringLiteral("Caprinos"), 152, 9)}};
    return l;
}

const FixedRecord::Layout& registroEXP()
{
    // The numeric part is tightly packed: 92 + 6 = 98, 98 + 6 = 104, one flag character, then 105
    // + 7 = 112. A changed width means moving the starts after it by hand.
    static const FixedRecord::Layout l{
        kEXP,
        0,
        {text(QStringLiteral("Titular"), 4, 10), text(QStringLiteral("Codigo"), 16, 14),
         text(QStringLiteral("Provincia"), 30, 2), text(QStringLiteral("Municipio"), 62, 3),
         text(QStringLiteral("Paraje"), 65, 20), integer(QStringLiteral("Ovinos"), 92, 6),
         integer(QStringLiteral("Caprinos"), 98, 6), text(QStringLiteral("Otro"), 96, 10),
         FixedRecord::flagS(QStringLiteral("Lechera"), 104),
         // Hundredths of a livestock unit.
         FixedRecord::decimal(QStringLiteral("Ugm"), 105, 7, 2), integer(QStringLiteral("Tipo"), 112, 1)}};
    return l;
}

// Why the line cannot be imported for this applicant, or an empty text.
QString defecto(const QString& linea, const QString& cifNif)
{
    const QString tipo = linea.left(3);
    // Settled first because the choice of layout below treats whatever is not DP0 as EXP.
    if (tipo != kDP0 && tipo != kEXP) return QStringLiteral("el registro «%1» no es DP0 ni EXP").arg(tipo);
    const FixedRecord::Layout& registro = tipo == kDP0 ? registroDP0() : registroEXP();
    FixedRecord::Values v;
    QString motivo = ImportFile::fault(linea, registro, &v);
    if (!motivo.isEmpty()) return motivo;
    // Either holder field may carry the applicant's CIF/NIF; the line is refused only when neither
    // equals it exactly, letter case included.
    if (v[QStringLiteral("Titular")].toString() != cifNif && v[QStringLiteral("Otro")].toString() != cifNif)
        return QStringLiteral("el titular no es el solicitante %1").arg(cifNif);
    if (tipo == kEXP && v[QStringLiteral("Codigo")].toString().isEmpty())
        return QStringLiteral("falta el código de explotación");
    return {};
}

Resultado fallo(cClaseDatosADO& datos, Prompter& prompter, Error e, const QString& procedimiento)
{
    // Also called before a transaction exists, as when the file cannot be read, hence the level
    // test. The rollback's own result is dropped so that the error passed in is the one reported.
    if (datos.nivelTransaccion() > 0) (void)datos.CancelarTransaccion();
    if (e) prompter.reportError(e.at(kVentana, procedimiento));
    return Resultado::Fallo;
}

// Fills fields only: the caller must have loaded the applicant's D00SOL row and must store it
// afterwards. The counts replace the old ones whatever reemplazar says, and with several DP0 lines
// the last one stays.
void censoSolicitante(cClaseDatosADO& datos, const QString& linea)
{
    const FixedRecord::Values v = ImportFile::values(linea, registroDP0());
    datos.Campo(kD00SOL, QStringLiteral("FSOLNOVILLAS"), v[QStringLiteral("Novillas")]);
    datos.Campo(kD00SOL, QStringLiteral("FSOLVACAS"), v[QStringLiteral("Vacas")]);
    datos.Campo(kD00SOL, QStringLiteral("FSOLOVINOS"), v[QStringLiteral("Ovinos")]);
    datos.Campo(kD00SOL, QStringLiteral("FSOLCAPRINOS"), v[QStringLiteral("Caprinos")]);
}

// Serves both new and existing rows, so it leaves FEXPNUMORD alone and the caller numbers the new
// ones. Rewriting a holding also sets its FEXPSUPERF back to 0, as the layout has no such field.
void explotacion(cClaseDatosADO& datos, const QString& cifNif, const QString& codigo, const FixedRecord::Values& v)
{
    datos.Campo(kD00EXP, QStringLiteral("FEXPCIFNIF"), cifNif);
    datos.Campo(kD00EXP, QStringLiteral("FEXPCODEXP"), codigo);
    datos.Campo(kD00EXP, QStringLiteral("FEXPCODPRV"), v[QStringLiteral("Provincia")]);
    datos.Campo(kD00EXP, QStringLiteral("FEXPCODMUN"), v[QStringLiteral("Municipio")]);
    datos.Campo(kD00EXP, QStringLiteral("FEXPPARAJE"), v[QStringLiteral("Paraje")]);
    datos.Campo(kD00EXP, QStringLiteral("FEXPCENOVI"), v[QStringLiteral("Ovinos")]);
    datos.Campo(kD00EXP, QStringLiteral("FEXPCENCAB"), v[QStringLiteral("Caprinos")]);
    datos.Campo(kD00EXP, QStringLiteral("FEXPCOMLEC"), v[QStringLiteral("Lechera")]);
    datos.Campo(kD00EXP, QStringLiteral("FEXPCENUGM"), Funciones::Redondea(v[QStringLiteral("Ugm")], 2));
    datos.Campo(kD00EXP, QStringLiteral("FEXPTIPEXP"), v[QStringLiteral("Tipo")]);
    datos.Campo(kD00EXP, QStringLiteral("FEXPSUPERF"), 0.0);
}

}  // namespace

bool NombreFicheroValido(const QString& fichero, const QString& cifNif)
{
    const QString nombre = QFileInfo(fichero).fileName();
    if (nombre.size() < 23) return false;
    // The last 23 characters are 14 that must match plus 9 free ones. For 12345678Z,
    // X2013_12345678Z_0001.TXT passes: right(23) drops the X and left(14) leaves 2013_12345678Z. A
    // CIF/NIF that is not nine characters long fails whatever the name.
    const QString esperado = QString::number(Product::kCampana) + QLatin1Char('_') + cifNif;
    return esperado.size() == 14 && nombre.right(23).left(14).compare(esperado, Qt::CaseInsensitive) == 0;
}

Resultado Aceptar(cClaseDatosADO& datos, const QString& cifNif, const QString& fichero, bool reemplazar,
                  Prompter& prompter, ProgressSink& progreso)
{
    const QFileInfo info(fichero);
    if (fichero.trimmed().isEmpty() || !info.isFile()) {
        prompter.message(QStringLiteral("Debe introducir el nombre y ubicación del fichero obtenido desde TORVEL"),
                         Icon::Critical);
        return Resultado::RevisarFichero;
    }
    if (info.size() == 0) {
        prompter.message(QStringLiteral("El fichero está vacío"), Icon::Critical);
        return Resultado::Rechazado;
    }
    return ImportarCrotales(datos, cifNif, fichero, reemplazar, prompter, progreso);
}

Resultado ImportarCrotales(cClaseDatosADO& datos, const QString& cifNif, const QString& fichero, bool reemplazar,
                           Prompter& prompter, ProgressSink& progreso)
{
    static const QString procedimiento = QStringLiteral("ImportarCrotales");
    progreso.setRange(0, 1);
    if (!NombreFicheroValido(fichero, cifNif)) {
        prompter.message(ImportFile::formatMessage(), Icon::Critical);
        return Resultado::Rechazado;
    }

    // Every line, the last one included, before anything is written; the lines checked are the lines written.
    // Blank lines at the very end are let pass.
    Error e;
    const std::optional<QStringList> lineas = ImportFile::readRecords(
        fichero, ImportFile::Blanks::AtEnd, [&](const QString& l) { return defecto(l, cifNif); }, prompter, e);
    // No value with an error set means the reading failed and goes to fallo; no value without one
    // means the file was refused, and no transaction is open yet to undo.
    if (!lineas) return e ? fallo(datos, prompter, e, procedimiento) : Resultado::Rechazado;

    progreso.setRange(0, int(lineas->size()));
    if ((e = datos.AbrirTransaccion())) return fallo(datos, prompter, e, procedimiento);

    // The applicant's holdings by code, so that each line finds its holding by the row's key.
    const RowList existentes =
        datos.LeerLista(QStringLiteral("SELECT FEXPCODEXP, Id FROM D00EXP WHERE FEXPCIFNIF=?"), {cifNif}, e);
    if (e) return fallo(datos, prompter, e, procedimiento);
    // Code to row Id. Rows with a null code are left out, and if two rows share a code the later
    // one read wins.
    QHash<QString, QVariant> porCodigo;
    for (const QVariantList& fila : existentes.rows())
        if (!fila[0].isNull()) porCodigo.insert(fila[0].toString(), fila[1]);
    int siguiente = Solicitantes::SiguienteExplotacion(datos, cifNif);

    int numero = 0;
    for (const QString& linea : *lineas) {
        ++numero;
        const QString tipo = linea.left(3);
        if (tipo == kDP0) {
            // A missing applicant row is passed over.
            if (datos.LeerFila(kD00SOL, QStringLiteral("FSOLCIFNIF=?"), {cifNif}, e)) {
                censoSolicitante(datos, linea);
                e = datos.Actualizar(kD00SOL, false);
            }
            if (e) return fallo(datos, prompter, e, procedimiento);
        } else if (tipo == kEXP) {
            const FixedRecord::Values v = ImportFile::values(linea, registroEXP());
            const QString codigo = v[QStringLiteral("Codigo")].toString();
            const auto existe = porCodigo.constFind(codigo);
            if (existe != porCodigo.constEnd()) {
                // Without reemplazar the && stops before LeerFila, so nothing is read or written
                // and e stays empty.
                if (reemplazar && datos.LeerFila(kD00EXP, QStringLiteral("Id=?"), {*existe}, e)) {
                    explotacion(datos, cifNif, codigo, v);
                    e = datos.Actualizar(kD00EXP, false);
                }
            } else if (!(e = datos.InicializaTabla(kD00EXP))) {
                explotacion(datos, cifNif, codigo, v);
                datos.Campo(kD00EXP, QStringLiteral("FEXPNUMORD"), siguiente++);
                // The new row's Id is remembered so that a code repeated further down finds it. If
                // siguiente is 4 and a new code comes twice, the first line adds holding 4 and the
                // second rewrites that row or, without reemplazar, is skipped; siguiente ends at
                // 5.
                if (!(e = datos.Nuevo(kD00EXP, false)))
                    porCodigo.insert(codigo, datos.Campo(kD00EXP, QStringLiteral("Id")));
            }
            if (e) return fallo(datos, prompter, e, procedimiento);
        }
        progreso.setValue(numero);
    }
    if ((e = datos.ConfirmarTransaccion())) return fallo(datos, prompter, e, procedimiento);

    prompter.message(QStringLiteral("Datos recuperados correctamente"), Icon::Information);
    progreso.setText(QString());
    progreso.setValue(0);
    return Resultado::Importado;
}

Resultado ImportarOtrasCCAA(cClaseDatosADO& datos, const QString& cifNif, Prompter& prompter)
{
    static const QString procedimiento = QStringLiteral("btnOtrasCCAA_Click");
    Error e;
    const RowList otras =
        datos.LeerLista(QStringLiteral("SELECT CIFNIF, CODEXP FROM M00EOC WHERE CIFNIF=?"), {cifNif}, e);
    if (e) return fallo(datos, prompter, e, procedimiento);
    if (otras.isEmpty()) {
        prompter.message(QStringLiteral("El solicitante no tiene ninguna explotación de otras CCAA."),
                         Icon::Information);
        return Resultado::Rechazado;
    }
    if ((e = datos.AbrirTransaccion())) return fallo(datos, prompter, e, procedimiento);
    int siguiente = Solicitantes::SiguienteExplotacion(datos, cifNif);
    for (const QVariantList& fila : otras.rows()) {
        if (fila[1].isNull()) continue;
        const QString codigo = fila[1].toString();
        // Looked up inside the loop and the transaction, so a code listed twice finds the row its
        // first pass added and updates it.
        const bool existe =
            datos.LeerFila(kD00EXP, QStringLiteral("FEXPCIFNIF=? AND FEXPCODEXP=?"), {cifNif, codigo}, e);
        if (e) return fallo(datos, prompter, e, procedimiento);
        if (!existe && (e = datos.InicializaTabla(kD00EXP))) return fallo(datos, prompter, e, procedimiento);
        datos.Campo(kD00EXP, QStringLiteral("FEXPCIFNIF"), cifNif);
        datos.Campo(kD00EXP, QStringLiteral("FEXPCODEXP"), codigo);
        // Cut from the code by position: ES280790001234 gives province 28 from positions 2 and 3
        // and municipality 079 from positions 4 to 6, counted from 0. A shorter code leaves them
        // partial or empty.
        datos.Campo(kD00EXP, QStringLiteral("FEXPCODPRV"), codigo.mid(2, 2));
        datos.Campo(kD00EXP, QStringLiteral("FEXPCODMUN"), codigo.mid(4, 3));
        datos.Campo(kD00EXP, QStringLiteral("FEXPPARAJE"), codigo);
        // Existing holdings are reset too: unlike ImportarCrotales there is no reemplazar choice,
        // so their stored area and counts are overwritten with zero.
        for (const char* columna : {"FEXPSUPERF", "FEXPCENUGM"}) datos.Campo(kD00EXP, QLatin1String(columna), 0.0);
        for (const char* columna : {"FEXPCENOVI", "FEXPCENCAB"}) datos.Campo(kD00EXP, QLatin1String(columna), 0);
        datos.Campo(kD00EXP, QStringLiteral("FEXPCOMLEC"), false);
        // An existing holding keeps its order number; only a new one uses up siguiente.
        if (existe) {
            e = datos.Actualizar(kD00EXP, false);
        } else {
            datos.Campo(kD00EXP, QStringLiteral("FEXPNUMORD"), siguiente++);
            e = datos.Nuevo(kD00EXP, false);
        }
        if (e) return fallo(datos, prompter, e, procedimiento);
    }
    if ((e = datos.ConfirmarTransaccion())) return fallo(datos, prompter, e, procedimiento);
    prompter.message(QStringLiteral("El proceso de importación de explotaciones ha finalizado con éxito."),
                     Icon::Information);
    return Resultado::Importado;
}

}  // namespace DatosTorvel
