/*
 * Builds the names of the office's remittance files and of their temporary copies, reads such
 * names back, and searches folders for them. NombreFichero and NombreTemporal set the two forms;
 * the parsers cut a name at fixed positions and accept it only when the pieces fit, so a change of
 * form must reach both sides. The searches list a folder and keep the names the parsers accept.
 * CarpetasCopias and CarpetasRemesas supply the folders, from the session, the settings and, for
 * the second, the database.
 */
#include "remittance/numeracion_remesa.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>

#include "shell/db/cclasedatosado.h"
#include "shell/session/sesion.h"
#include "shell/text/funciones_valores.h"

namespace Remesar {

namespace {

// The extension of a copy not recorded yet: the sending picks up only the final name.
const QString kTemporal = QStringLiteral(".tmp");

// Only ASCII digits count: QChar::isDigit would also accept the digits of other scripts, which the
// number in a file name never has.
bool esCifra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool sonCifras(const QString& texto, qsizetype cuantas)
{
    return texto.size() == cuantas && std::all_of(texto.begin(), texto.end(), esCifra);
}

// The emission moment ("yyyy-MM-dd hh:mm:ss") of the fourteen digits that NombreTemporal writes; empty when they
// are no moment.
QString emisionDe(const QString& cifras)
{
    const QDate dia = QDate::fromString(cifras.left(8), QStringLiteral("yyyyMMdd"));
    const QTime hora = QTime::fromString(cifras.mid(8), QStringLiteral("hhmmss"));
    // All fourteen digits are required besides a real date and time: 20240315093000 gives
    // 2024-03-15 09:30:00, while 20240230093000 gives an empty text, there being no 30 February.
    if (!sonCifras(cifras, 14) || !dia.isValid() || !hora.isValid()) return {};
    return dia.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + hora.toString(QStringLiteral("hh:mm:ss"));
}

// After the office's code and the number, the rest of a final name as any run wrote it: the province and ".ANE".
bool restoFinal(QStringView resto)
{
    // The province may be missing or have up to two characters, none of them a dot: 28.ANE and
    // .ANE match, 28.ANE.tmp does not.
    static const QRegularExpression final(QStringLiteral("^[^.]{0,2}\\.ANE$"));
    return final.match(resto).hasMatch();
}

// Each folder given, and the numbered folders in it that a fixed or network disk receives.
QStringList conNumeradas(const QStringList& raices)
{
    QStringList carpetas;
    for (const QString& raiz : raices) {
        // A blank folder must be skipped: QDir takes an empty path as the current directory, which
        // would then be searched.
        if (raiz.trimmed().isEmpty()) continue;
        const QDir dir(QDir::fromNativeSeparators(raiz));
        carpetas << dir.absolutePath();
        for (const QString& c : dir.entryList({QStringLiteral("Remesa.*")}, QDir::Dirs | QDir::NoDotAndDotDot))
            carpetas << dir.filePath(c);
    }
    carpetas.removeDuplicates();
    return carpetas;
}

}  // namespace

QString NombreFichero(const NumeracionRemesa& numeracion, const QString& entidad, int numero, const QString& provincia)
{
    // The number is padded with zeros: prefix REM, office 123, number 7 and province 28 give
    // REM123000728.ANE.
    return QLatin1String(numeracion.prefijo) + entidad + QStringLiteral("%1").arg(numero, 4, 10, QLatin1Char('0')) +
           provincia + QStringLiteral(".ANE");
}

QString TextoEmision(const QDateTime& momento) { return momento.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

QString NombreTemporal(const QString& nombreFinal, const QString& emision)
{
    QString cifras;
    // The separators are dropped, as a colon cannot stand in a Windows file name: REM123000728.ANE
    // emitted at 2024-03-15 09:30:00 becomes REM123000728.ANE.20240315093000.tmp.
    for (const QChar c : emision)
        if (esCifra(c)) cifras += c;
    return nombreFinal + QLatin1Char('.') + cifras + kTemporal;
}

Error LeeContador(cClaseDatosADO& datos, const NumeracionRemesa& n, int& numero, QString& entidad)
{
    Error e;
    // Rows with a negative or null counter are passed over and the lowest Id wins. Both outputs
    // are assigned even when the read failed, so the caller must check the error before using
    // them.
    const RowList ent =
        datos.LeerLista(QStringLiteral("SELECT %1, FENTCODIGO FROM M00ENT WHERE %1 >= 0 ORDER BY Id LIMIT 1")
                            .arg(QLatin1String(n.contador)),
                        e);
    numero = int(Funciones::NuloACeroDoble(ent.value(0, 0)));
    entidad = Funciones::NuloACadena(ent.value(0, 1));
    return e;
}

std::optional<CopiaPendiente> CopiaDeOficina(const QDir& dir, const QString& nombre, const QString& entidad)
{
    for (const NumeracionRemesa* n : kClasesRemesa) {
        const QString inicio = QLatin1String(n->prefijo) + entidad;
        const QString numero = nombre.mid(inicio.size(), 4);
        const QString provincia = nombre.mid(inicio.size() + 4, 2);
        if (!nombre.startsWith(inicio) || !sonCifras(numero, 4) || !sonCifras(provincia, 2)) continue;
        const QString final = NombreFichero(*n, entidad, numero.toInt(), provincia);
        const QString resto = nombre.mid(final.size());
        QString emision;
        if (resto != kTemporal) {
            emision = emisionDe(resto.mid(1, 14));
            // Comparing the whole rebuilt name also refuses another extension or anything after
            // .tmp. The other kind need not be tried, since the two prefixes differ.
            if (emision.isEmpty() || nombre != NombreTemporal(final, emision)) return std::nullopt;
        } else if (!nombre.startsWith(final)) {
            // Without a moment, only the .ANE is still unproved at this point:
            // REM123000728.XYZ.tmp gets this far and is refused here.
            return std::nullopt;
        }
        return CopiaPendiente{n,
                              dir.filePath(nombre),
                              dir.filePath(final),
                              numero.toInt(),
                              emision,
                              QFileInfo::exists(dir.filePath(final))};
    }
    return std::nullopt;
}

QList<CopiaPendiente> CopiasEn(const QStringList& carpetas, const QString& entidad)
{
    QList<CopiaPendiente> copias;
    for (const QString& carpeta : carpetas) {
        const QDir dir(carpeta);
        for (const QString& nombre : dir.entryList({QStringLiteral("*") + kTemporal}, QDir::Files))
            if (const std::optional<CopiaPendiente> c = CopiaDeOficina(dir, nombre, entidad)) copias << *c;
    }
    return copias;
}

QString CopiaDelNumero(const QString& carpeta, const NumeracionRemesa& numeracion, const QString& entidad, int numero)
{
    const QDir dir(carpeta);
    // The kind is compared by the text of its prefix, not by address, because a caller may hold
    // its own copy of the NumeracionRemesa, as ClaseRemesa does.
    for (const QString& nombre : dir.entryList({QStringLiteral("*") + kTemporal}, QDir::Files))
        if (const std::optional<CopiaPendiente> c = CopiaDeOficina(dir, nombre, entidad);
            c && c->numero == numero && qstrcmp(c->numeracion->prefijo, numeracion.prefijo) == 0)
            return c->temporal;
    return {};
}

int NumeroFinal(const QString& nombre, const NumeracionRemesa& n, const QString& entidad)
{
    const QString inicio = QLatin1String(n.prefijo) + entidad;
    const QString numero = nombre.mid(inicio.size(), 4);
    if (!nombre.startsWith(inicio) || !sonCifras(numero, 4) || !restoFinal(QStringView(nombre).mid(inicio.size() + 4)))
        return -1;
    return numero.toInt();
}

bool NombreDeOficina(const QString& nombre, const QString& entidad)
{
    for (const NumeracionRemesa* n : kClasesRemesa)
        if (NumeroFinal(nombre, *n, entidad) >= 0) return true;
    // The empty QDir only completes the paths of a result that is thrown away; the answer depends
    // on the name alone.
    return CopiaDeOficina(QDir(), nombre, entidad).has_value();
}

QString FicheroDelNumero(const QString& carpeta, const NumeracionRemesa& numeracion, const QString& entidad, int numero)
{
    // Final names only: a copy under its temporary name is no file of a remittance sent.
    const QString inicio = NombreFichero(numeracion, entidad, numero, {}).chopped(4);
    const QDir dir(carpeta);
    // Folders, hidden and system entries are listed too, since each of them occupies the name. The
    // filter is a wildcard, so every name is then checked literally.
    for (const QString& nombre :
         dir.entryList({inicio + QLatin1Char('*')},
                       QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::CaseSensitive))
        if (nombre.startsWith(inicio) && restoFinal(QStringView(nombre).mid(inicio.size())))
            return dir.filePath(nombre);
    return {};
}

QStringList CarpetasCopias(const tSesion& sesion, const QStringList& destinos)
{
    QStringList raices{sesion.sDirEnvio, Settings::pathRemesaPAC()};
    for (const NumeracionRemesa* n : kClasesRemesa) raices << n->ultimoDestino();
    return conNumeradas(raices + destinos);
}

QStringList CarpetasRemesas(cClaseDatosADO& datos, const tSesion& sesion, const QStringList& destinos)
{
    QStringList raices;
    Error e;
    // Unread, the users' folders are only not looked at: this workstation's are.
    const RowList usuarios = datos.LeerLista(QStringLiteral("SELECT DISTINCT FUSUDIRENV FROM M00USU"), e);
    for (int f = 0; !e && f < usuarios.rowCount(); ++f) raices << Funciones::NuloACadena(usuarios.value(f, 0));
    QStringList carpetas = CarpetasCopias(sesion, destinos) + conNumeradas(raices);
    // Each list was cleared of duplicates by itself, but a user's send folder may also be this
    // session's.
    carpetas.removeDuplicates();
    return carpetas;
}

}  // namespace Remesar
