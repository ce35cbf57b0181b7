/*
 * Reads and writes the program's settings as text, with the defaults given at each call instead of
 * being stored. The public functions go through a few helpers: text and setText open QSettings,
 * flag and setFlag put "1" and "0" on top of them, and codeList cuts a comma list into codes.
 * Nothing is cached here, so each read opens the settings again and sees the latest value. A
 * getter and its setter each spell out the key, so a renamed key has to be changed in both.
 */
#include "shell/text/settings.h"

#include <QSettings>

namespace Settings {

namespace {

// The default constructor: application and organisation come from the program (or the tests' redirection).
QString text(const char* key, const QString& fallback = {})
{
    const QSettings settings;
    // The fallback serves only when the key is absent; a key stored with an empty text gives back
    // that empty text.
    return settings.value(QLatin1String(key), fallback).toString();
}

void setText(const char* key, const QString& value)
{
    QSettings settings;
    settings.setValue(QLatin1String(key), value);
}

bool flag(const char* key, bool fallback)
{
    // Only the exact text "1" counts as on. A stored "true" or an empty text reads as off, even
    // where the fallback is on.
    return text(key, fallback ? QStringLiteral("1") : QStringLiteral("0")) == QLatin1String("1");
}

void setFlag(const char* key, bool on) { setText(key, on ? QStringLiteral("1") : QStringLiteral("0")); }

}  // namespace

QString databasePath() { return text("General/Database_Path"); }
void setDatabasePath(const QString& folder) { setText("General/Database_Path", folder); }
QString uid() { return text("General/UID"); }
void setUid(const QString& name) { setText("General/UID", name); }
bool estadisticas() { return flag("General/Estadisticas", true); }
void setEstadisticas(bool on) { setFlag("General/Estadisticas", on); }
bool copiaSeguridad() { return flag("General/CopiaSeguridad", false); }
void setCopiaSeguridad(bool on) { setFlag("General/CopiaSeguridad", on); }
bool compactar() { return flag("General/Compactar", false); }
void setCompactar(bool on) { setFlag("General/Compactar", on); }

QString pathSigPac() { return text("General/PathSigPac"); }
QString pathEnvioRem() { return text("General/PathEnvioRem"); }
QString pathErrores() { return text("General/PathErrores"); }
QString pathRemesaPAC() { return text("General/PathRemesaPAC"); }
QString pathDelimitadorGrafico() { return text("General/PathDelimitadorGrafico"); }
QString pathRemAzu() { return text("General/PathRemAzu"); }
QString ultimoDestinoRemesaPAC() { return text("General/UltimoDestinoRemesaPAC"); }
void setUltimoDestinoRemesaPAC(const QString& folder) { setText("General/UltimoDestinoRemesaPAC", folder); }
QString ultimoDestinoRemesaFichas() { return text("General/UltimoDestinoRemesaFichas"); }
void setUltimoDestinoRemesaFichas(const QString& folder) { setText("General/UltimoDestinoRemesaFichas", folder); }
// Skipping empty parts makes an unset key an empty list instead of a list with one empty entry.
// The line break separates entries, so no entry may contain one.
QStringList copiasAvisadas() { return text("General/CopiasAvisadas").split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
void setCopiasAvisadas(const QStringList& copias) { setText("General/CopiasAvisadas", copias.join(QLatin1Char('\n'))); }

QString codigoComunidad() { return text("General/CodigoComunidad", QStringLiteral("01")); }

namespace {
// Spaces around a code are dropped, and so are blank pieces: "03, ,09" gives 03 and 09. Order and
// duplicates are kept. A key stored empty gives an empty list, not the default.
QStringList codeList(const char* key, const QString& byDefault)
{
    QStringList codes;
    for (const QString& code : text(key, byDefault).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString c = code.trimmed();
        if (!c.isEmpty()) codes.append(c);
    }
    return codes;
}
}  // namespace

QStringList provinciasRegion()
{
    return codeList("General/ProvinciasRegion", QStringLiteral("03,09,16,27,30,37,44,50"));
}

QStringList provinciasEntidad()
{
    // The region's codes come first, and a code present in both settings appears twice.
    return provinciasRegion() + codeList("General/ProvinciasEntidadOtras", QStringLiteral("02,46"));
}

// The codes are compared as text after trimming, so " 03" is found but "3" is not.
bool esProvinciaRegion(const QString& code) { return provinciasRegion().contains(code.trimmed()); }

QString codPrvTotales() { return text("General/CodPrvTotales", QStringLiteral("99")); }
QString codMunTotales() { return text("General/CodMunTotales", QStringLiteral("999")); }
// Filled by position: the province has to stay first, as in the struct.
CodigosTotales codigosTotales() { return {codPrvTotales(), codMunTotales()}; }
QString ixenWeb() { return text("General/IxenWeb"); }
QString claveCifrado() { return text("General/ClaveCifrado", QStringLiteral("tecamo")); }

QString espacioNatural()
{
    return text("General/EspacioNatural", QStringLiteral("Parque Natural de la Sierra de Valdemora"));
}
QStringList organismosCertificacion()
{
    const QString defecto = QStringLiteral(
        "Comité de Agricultura Ecológica de Meridania|CERTIVALLE|Agrocontrol del Sur|Ecosello Certificación|"
        "Calidad Verde Meridiana|Bioterra Control");
    // Empty parts are kept here, because a body's place in the list counts. "A||C" gives A, a
    // blank and C, then three blanks to make six.
    QStringList l = text("General/OrganismosCertificacion", defecto).split(QLatin1Char('|'));
    while (l.size() < 6) l << QString();
    // Cuts a longer setting, so that callers can rely on exactly six entries, 0 to 5.
    return l.mid(0, 6);
}

QString destinatarioImpresos() { return text("Impresos/Destinatario"); }
QString consejeriaCuaderno() { return text("Impresos/ConsejeriaCuaderno"); }
QString direccionCuaderno() { return text("Impresos/DireccionCuaderno"); }
QString registroCertificados()
{
    const QString porDefecto = QStringLiteral("Registro Oficial del Velmar de Meridania");
    // The certificate's sentence needs a registry: a blank setting keeps the default.
    const QString r = text("Impresos/RegistroCertificados", porDefecto).trimmed();
    // An unset key already got the default above; this catches one stored as empty or as spaces
    // only.
    return r.isEmpty() ? porDefecto : r;
}

}  // namespace Settings
