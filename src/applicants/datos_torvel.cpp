#include "applicants/datos_torvel.h"

#include <QFileInfo>
#include <QHash>

#include "applicants/import_file.h"
#include "applicants/fichas_solicitante.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"

namespace DatosTorvel {

namespace {

using ImportFile::Field;
using ImportFile::Kind;

const QString kDP0 = QStringLiteral("DP0");
const QString kEXP = QStringLiteral("EXP");
const QString kD00SOL = QStringLiteral("D00SOL");
const QString kD00EXP = QStringLiteral("D00EXP");

// The fields each record kind is read by.
const QList<Field>& camposDP0()
{
    static const QList<Field> f = {{4, 10, Kind::Text},     {96, 10, Kind::Text},    {125, 9, Kind::Number},
                                   {134, 9, Kind::Number},  {143, 9, Kind::Number},  {152, 9, Kind::Number}};
    return f;
}

const QList<Field>& camposEXP()
{
    static const QList<Field> f = {{4, 10, Kind::Text},   {16, 14, Kind::Text},   {30, 2, Kind::Text},
                                   {62, 3, Kind::Text},   {65, 20, Kind::Text},   {92, 6, Kind::Number},
                                   {98, 6, Kind::Number}, {96, 10, Kind::Text},   {104, 1, Kind::Text},
                                   {105, 7, Kind::Number}, {112, 1, Kind::Number}};
    return f;
}

// Why the line cannot be imported for this applicant, or an empty text.
QString defecto(const QString& linea, const QString& cifNif)
{
    const QString tipo = linea.left(3);
    if (tipo != kDP0 && tipo != kEXP) return QStringLiteral("el registro «%1» no es DP0 ni EXP").arg(tipo);
    QString motivo = ImportFile::fault(linea, tipo == kDP0 ? camposDP0() : camposEXP());
    if (!motivo.isEmpty()) return motivo;
    if (ImportFile::text(linea, 4, 10) != cifNif && ImportFile::text(linea, 96, 10) != cifNif)
        return QStringLiteral("el titular no es el solicitante %1").arg(cifNif);
    if (tipo == kEXP && ImportFile::text(linea, 16, 14).isEmpty())
        return QStringLiteral("falta el código de explotación");
    return {};
}

Resultado fallo(cClaseDatosADO& datos, Prompter& prompter, Error e, const QString& procedimiento)
{
    if (datos.nivelTransaccion() > 0) (void)datos.CancelarTransaccion();
    if (e) prompter.reportError(e.at(kVentana, procedimiento));
    return Resultado::Fallo;
}

void censoSolicitante(cClaseDatosADO& datos, const QString& linea)
{
    datos.Campo(kD00SOL, QStringLiteral("FSOLNOVILLAS"), ImportFile::number(linea, 125, 9));
    datos.Campo(kD00SOL, QStringLiteral("FSOLVACAS"), ImportFile::number(linea, 134, 9));
    datos.Campo(kD00SOL, QStringLiteral("FSOLOVINOS"), ImportFile::number(linea, 143, 9));
    datos.Campo(kD00SOL, QStringLiteral("FSOLCAPRINOS"), ImportFile::number(linea, 152, 9));
}

void explotacion(cClaseDatosADO& datos, const QString& cifNif, const QString& codigo, const QString& linea)
{
    datos.Campo(kD00EXP, QStringLiteral("FEXPCIFNIF"), cifNif);
    datos.Campo(kD00EXP, QStringLiteral("FEXPCODEXP"), codigo);
    datos.Campo(kD00EXP, QStringLiteral("FEXPCODPRV"), ImportFile::text(linea, 30, 2));
    datos.Campo(kD00EXP, QStringLiteral("FEXPCODMUN"), ImportFile::text(linea, 62, 3));
    datos.Campo(kD00EXP, QStringLiteral("FEXPPARAJE"), ImportFile::text(linea, 65, 20));
    datos.Campo(kD00EXP, QStringLiteral("FEXPCENOVI"), ImportFile::number(linea, 92, 6));
    datos.Campo(kD00EXP, QStringLiteral("FEXPCENCAB"), ImportFile::number(linea, 98, 6));
    datos.Campo(kD00EXP, QStringLiteral("FEXPCOMLEC"), linea.mid(103, 1) == QLatin1String("S"));
    // Hundredths of a livestock unit.
    datos.Campo(kD00EXP, QStringLiteral("FEXPCENUGM"),
                Funciones::Redondea(double(ImportFile::number(linea, 105, 7)) / 100.0, 2));
    datos.Campo(kD00EXP, QStringLiteral("FEXPTIPEXP"), ImportFile::number(linea, 112, 1));
    datos.Campo(kD00EXP, QStringLiteral("FEXPSUPERF"), 0.0);
}

}  // namespace

bool NombreFicheroValido(const QString& fichero, const QString& cifNif)
{
    const QString nombre = QFileInfo(fichero).fileName();
    if (nombre.size() < 23) return false;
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
    const std::optional<QStringList> lineas = ImportFile::readLines(fichero, prompter, e);
    if (!lineas) return e ? fallo(datos, prompter, e, procedimiento) : Resultado::Rechazado;
    if (!ImportFile::check(*lineas, ImportFile::Blanks::AtEnd, [&](const QString& l) { return defecto(l, cifNif); },
                           prompter))
        return Resultado::Rechazado;

    progreso.setRange(0, int(lineas->size()));
    if ((e = datos.AbrirTransaccion())) return fallo(datos, prompter, e, procedimiento);

    // The applicant's holdings by code, so that each line finds its holding by the row's key.
    const RowList existentes = datos.LeerLista(
        QStringLiteral("SELECT FEXPCODEXP, Id FROM D00EXP WHERE FEXPCIFNIF=?"), {cifNif}, e);
    if (e) return fallo(datos, prompter, e, procedimiento);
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
            const QString codigo = ImportFile::text(linea, 16, 14);
            const auto existe = porCodigo.constFind(codigo);
            if (existe != porCodigo.constEnd()) {
                if (reemplazar && datos.LeerFila(kD00EXP, QStringLiteral("Id=?"), {*existe}, e)) {
                    explotacion(datos, cifNif, codigo, linea);
                    e = datos.Actualizar(kD00EXP, false);
                }
            } else if (!(e = datos.InicializaTabla(kD00EXP))) {
                explotacion(datos, cifNif, codigo, linea);
                datos.Campo(kD00EXP, QStringLiteral("FEXPNUMORD"), siguiente++);
                if (!(e = datos.Nuevo(kD00EXP, false))) porCodigo.insert(codigo, datos.Campo(kD00EXP, QStringLiteral("Id")));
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
        const bool existe = datos.LeerFila(kD00EXP, QStringLiteral("FEXPCIFNIF=? AND FEXPCODEXP=?"), {cifNif, codigo}, e);
        if (e) return fallo(datos, prompter, e, procedimiento);
        if (!existe && (e = datos.InicializaTabla(kD00EXP))) return fallo(datos, prompter, e, procedimiento);
        datos.Campo(kD00EXP, QStringLiteral("FEXPCIFNIF"), cifNif);
        datos.Campo(kD00EXP, QStringLiteral("FEXPCODEXP"), codigo);
        datos.Campo(kD00EXP, QStringLiteral("FEXPCODPRV"), codigo.mid(2, 2));
        datos.Campo(kD00EXP, QStringLiteral("FEXPCODMUN"), codigo.mid(4, 3));
        datos.Campo(kD00EXP, QStringLiteral("FEXPPARAJE"), codigo);
        for (const char* columna : {"FEXPSUPERF", "FEXPCENUGM"}) datos.Campo(kD00EXP, QLatin1String(columna), 0.0);
        for (const char* columna : {"FEXPCENOVI", "FEXPCENCAB"}) datos.Campo(kD00EXP, QLatin1String(columna), 0);
        datos.Campo(kD00EXP, QStringLiteral("FEXPCOMLEC"), false);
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
