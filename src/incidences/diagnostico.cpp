#include "incidences/diagnostico.h"

#include <QFileInfo>
#include <QSet>
#include <cmath>

#include "incidences/tabla_dbf.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"

namespace Incidencias {

namespace {

// How each of the file's fields 2 to 45 is stored.
enum class TipoGuardado {
    Texto,       // trimmed text
    Decimal,     // rounded to two decimals, 0 when empty
    Entero,      // whole number, Null when empty
    Provincia,   // text of two characters
    Municipio,   // text of three characters
    Cultivo,     // crop and variety codes as one number
    Variedad,    // always 0
    FechaTexto,  // "dd/mm/yyyy" text, empty when empty
    Fecha,       // date, Null when empty
};

struct CampoDiagnostico {
    const char* nombre;
    TipoGuardado tipo;
};

constexpr CampoDiagnostico kCamposGuardados[] = {
    {"CD_CER", TipoGuardado::Texto},         {"DS_ENTIDAD", TipoGuardado::Texto},
    {"NU_IDPROV", TipoGuardado::Decimal},    {"NU_EXPTE", TipoGuardado::Decimal},
    {"CD_CIF", TipoGuardado::Texto},         {"CD_DNI", TipoGuardado::Texto},
    {"CD_NIF", TipoGuardado::Texto},         {"CD_BANCO", TipoGuardado::Decimal},
    {"CD_SUCURSA", TipoGuardado::Decimal},   {"CD_CRITERI", TipoGuardado::Decimal},
    {"FH_VALID", TipoGuardado::FechaTexto},  {"CD_NUMPAC", TipoGuardado::Entero},
    {"NU_IDPARC", TipoGuardado::Entero},     {"CD_PROVINC", TipoGuardado::Provincia},
    {"CD_MUNICIP", TipoGuardado::Municipio}, {"CD_POLIGON", TipoGuardado::Entero},
    {"CD_PARCELA", TipoGuardado::Entero},    {"CD_RECINTO", TipoGuardado::Entero},
    {"CD_CULTIVO", TipoGuardado::Cultivo},   {"CD_VARIEDA", TipoGuardado::Variedad},
    {"CD_SOL_AYU", TipoGuardado::Texto},     {"CD_SECREG", TipoGuardado::Texto},
    {"NU_SUPDEC", TipoGuardado::Decimal},    {"NU_SUP_1", TipoGuardado::Decimal},
    {"NU_SUP_2", TipoGuardado::Decimal},     {"NU_SUP_3", TipoGuardado::Decimal},
    {"NU_CVD_1", TipoGuardado::Decimal},     {"NU_CVD_2", TipoGuardado::Decimal},
    {"NU_CVD_3", TipoGuardado::Decimal},     {"NU_CVD_4", TipoGuardado::Decimal},
    {"NU_CVD_5", TipoGuardado::Decimal},     {"NU_CVD_6", TipoGuardado::Decimal},
    {"NU_CVD_7", TipoGuardado::Decimal},     {"TX_CVD_1", TipoGuardado::Texto},
    {"TX_CVD_2", TipoGuardado::Texto},       {"TX_CVD_3", TipoGuardado::Texto},
    {"TX_CVD_4", TipoGuardado::Texto},       {"TX_CVD_5", TipoGuardado::Texto},
    {"FH_CVD_1", TipoGuardado::FechaTexto},  {"FH_CVD_2", TipoGuardado::FechaTexto},
    {"LG_ACEPTAD", TipoGuardado::Texto},     {"FH_ACEPTAD", TipoGuardado::Fecha},
    {"LG_VISTO", TipoGuardado::Texto},       {"FH_VISTO", TipoGuardado::Fecha},
};
constexpr int kNumGuardados = int(std::size(kCamposGuardados));
// Position of a field of kCamposGuardados in the file: after NU_CAMPANA.
constexpr int kPrimerCampo = 1;
// Positions in the file of CD_CIF (CD_DNI and CD_NIF follow) and CD_CRITERI.
constexpr int kCampoCif = 5;
constexpr int kCampoCriterio = 10;

// A code the file may hold in a numeric field ("   7", "7.00"): the digits of a whole number, else the text. A
// logical field gives the flag as the queries read it: "V" true, "F" false, empty unset.
QString textoCodigo(const DbfTable& t, int campo)
{
    const char tipo = t.fieldType(campo);
    if (tipo == 'L') {
        const QByteArray v = t.raw(campo).toUpper();
        if (v == "T" || v == "Y") return QStringLiteral("V");
        if (v == "F" || v == "N") return QStringLiteral("F");
        return {};
    }
    if (tipo == 'N' || tipo == 'F') {
        if (const std::optional<double> n = t.number(campo); n && *n == std::floor(*n) && std::abs(*n) < 1e15)
            return QString::number(qint64(*n));
    }
    return t.text(campo);
}

// The dBASE III types whose values the record itself holds: a memo or any other type is a reference or a layout
// this reader does not know.
bool tipoConocido(char tipo)
{
    switch (tipo) {
    case 'C':
    case 'N':
    case 'F':
    case 'D':
    case 'L': return true;
    default: return false;
    }
}

// A control character inside a text (a NUL, a line break) is a damaged record, not a value: it would cut or break
// every line written from it later. Blanks and NULs that pad the field are already gone.
bool sinControles(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20) return false;
    return true;
}

bool sonDigitos(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A DNI part holding no digit but zeros (blank, NULs, "0") names nobody.
bool dniConCifra(const QString& dni)
{
    for (QChar c : dni)
        if (c > QLatin1Char('0') && c <= QLatin1Char('9')) return true;
    return false;
}

// The DNI part holds digits, and its control letter may follow them: a sign, a blank or a letter among the digits
// would be dropped or kept in the key, and the key would name someone else.
bool dniDeCifras(const QString& dniParte)
{
    QString dni = dniParte.trimmed();
    if (!dni.isEmpty() && dni.back().isLetter()) dni.chop(1);
    return sonDigitos(dni);
}

// A key without any letter (neither a CIF's nor a control letter) is no applicant's key.
bool claveConLetra(const QString& clave)
{
    for (QChar c : clave)
        if (c.isLetter()) return true;
    return false;
}

// Crop or variety code zero-filled to three digits (never cut); empty stays empty; false when it is not digits.
bool codigoTresDigitos(const QString& codigo, QString& out)
{
    if (!sonDigitos(codigo)) return false;
    out = codigo.isEmpty() ? QString() : codigo.rightJustified(3, QLatin1Char('0'));
    return true;
}

}  // namespace

const QStringList& CamposDiagnostico()
{
    static const QStringList campos = [] {
        QStringList l{QStringLiteral("NU_CAMPANA")};
        for (const CampoDiagnostico& c : kCamposGuardados) l << QLatin1String(c.nombre);
        return l;
    }();
    return campos;
}

const QStringList& ColumnasGuardadas()
{
    static const QStringList columnas = CamposDiagnostico().mid(kPrimerCampo);
    return columnas;
}

bool FicheroCorrecto(const DbfTable& tabla)
{
    const QStringList& esperados = CamposDiagnostico();
    if (tabla.fieldCount() != esperados.size()) return false;
    for (int i = 0; i < esperados.size(); ++i)
        if (tabla.fieldNames().at(i).toUpper() != esperados.at(i)) return false;
    return true;
}

QString ClaveSolicitante(const QString& cifParte, const QString& dniParte, const QString& nifParte)
{
    const QString cif = cifParte.trimmed();
    QString dni = dniParte.trimmed();
    QString nif = nifParte.trimmed();
    // A DNI part that ends in a letter carries the control letter.
    if (!dni.isEmpty() && !dni.back().isDigit()) {
        if (nif.isEmpty()) nif = dni.back();
        dni.chop(1);
    }
    if (!cif.isEmpty() && !nif.isEmpty()) {
        // The DNI part's numeric value: its leading digits.
        qsizetype n = 0;
        while (n < dni.size() && dni.at(n).isDigit()) ++n;
        QString digitos = dni.left(n);
        while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0'))) digitos.remove(0, 1);
        if (digitos.isEmpty()) digitos = QStringLiteral("0");
        return (cif + digitos.rightJustified(7, QLatin1Char('0')) + nif).toUpper();
    }
    // Upper-cased as the windows store a CIF/NIF: a lower-case letter would make another applicant.
    return (cif + dni + nif).trimmed().toUpper();
}

QString RellenaProvincia(const QString& codigo) { return codigo.size() == 1 ? QLatin1Char('0') + codigo : codigo; }

QString RellenaMunicipio(const QString& codigo)
{
    if (codigo.size() == 1) return QStringLiteral("00") + codigo;
    if (codigo.size() == 2) return QLatin1Char('0') + codigo;
    return codigo;
}

bool LeeRegistro(const DbfTable& t, RegistroDiagnostico& r, QString& campo)
{
    const auto rechaza = [&](int f) {
        campo = CamposDiagnostico().at(f);
        return false;
    };
    for (int f = 0; f < int(CamposDiagnostico().size()); ++f)
        if (!tipoConocido(t.fieldType(f))) return rechaza(f);
    r.valores.resize(kNumGuardados);
    for (int i = 0; i < kNumGuardados; ++i) {
        const int f = kPrimerCampo + i;
        QVariant& v = r.valores[i];
        switch (kCamposGuardados[i].tipo) {
        case TipoGuardado::Texto:
        case TipoGuardado::Provincia:
        case TipoGuardado::Municipio: {
            const QString texto = textoCodigo(t, f);
            if (!sinControles(texto)) return rechaza(f);
            v = kCamposGuardados[i].tipo == TipoGuardado::Provincia   ? RellenaProvincia(texto)
                : kCamposGuardados[i].tipo == TipoGuardado::Municipio ? RellenaMunicipio(texto)
                                                                      : texto;
            break;
        }
        case TipoGuardado::Decimal:
            if (t.isEmpty(f)) {
                v = 0.0;
            } else if (const std::optional<double> n = t.number(f)) {
                v = Funciones::Redondea(*n, 2);
            } else {
                return rechaza(f);
            }
            break;
        case TipoGuardado::Entero:
            if (t.isEmpty(f)) {
                v = QVariant();
            } else if (const std::optional<double> n = t.number(f); n && std::abs(*n) < 9e15) {
                v = qint64(std::floor(*n + 0.5));
            } else {
                return rechaza(f);
            }
            break;
        case TipoGuardado::Cultivo: {
            const int fv = f + 1;
            QString cultivo, variedad;
            if (!codigoTresDigitos(textoCodigo(t, f), cultivo)) return rechaza(f);
            if (!codigoTresDigitos(textoCodigo(t, fv), variedad)) return rechaza(fv);
            const QString combinado = cultivo + variedad;
            v = combinado.isEmpty() ? 0.0 : combinado.toDouble();
            break;
        }
        case TipoGuardado::Variedad: v = 0.0; break;
        case TipoGuardado::FechaTexto:
        case TipoGuardado::Fecha:
            if (t.isEmpty(f)) {
                v = kCamposGuardados[i].tipo == TipoGuardado::Fecha ? QVariant() : QVariant(QString());
            } else if (const std::optional<QDate> d = t.date(f)) {
                v = kCamposGuardados[i].tipo == TipoGuardado::Fecha ? d->toString(Qt::ISODate)
                                                                    : d->toString(QStringLiteral("dd/MM/yyyy"));
            } else {
                return rechaza(f);
            }
            break;
        }
    }
    const QString cif = textoCodigo(t, kCampoCif), dni = textoCodigo(t, kCampoCif + 1),
                  nif = textoCodigo(t, kCampoCif + 2);
    // An incidence is an applicant's failed criterion: a record that names no applicant (a blank record of a damaged
    // file, a DNI part lost to zeros or a missing letter) would stand for nobody's incidence, or for another's.
    if (!dniConCifra(dni) || !dniDeCifras(dni)) return rechaza(kCampoCif + 1);
    r.cifNif = ClaveSolicitante(cif, dni, nif);
    if (!claveConLetra(r.cifNif)) return rechaza(kCampoCif + 2);
    r.campoClave = CamposDiagnostico().at(nif.trimmed().isEmpty() ? kCampoCif + 1 : kCampoCif + 2);
    if (t.isEmpty(kCampoCriterio)) return rechaza(kCampoCriterio);
    r.leyenda =
        textoCodigo(t, 1) + QLatin1Char(',') + cif + dni + nif + QLatin1Char(',') + textoCodigo(t, kCampoCriterio);
    return true;
}

bool ClaveValida(const QString& clave)
{
    bool esCif = false;
    return Funciones::CompruebaCifNif(clave, esCif, true, false, nullptr);
}

QByteArray Identidad(const QVariantList& valores)
{
    QByteArray k;
    k.reserve(256);
    for (int i = 0; i < kNumGuardados && i < valores.size(); ++i) {
        const QVariant& v = valores.at(i);
        switch (kCamposGuardados[i].tipo) {
        case TipoGuardado::Decimal:
        case TipoGuardado::Cultivo:
        case TipoGuardado::Variedad:
        case TipoGuardado::Entero: {
            if (v.isNull()) {
                k += 'n';
                break;
            }
            const bool decimal = kCamposGuardados[i].tipo != TipoGuardado::Entero;
            const qint64 n = decimal ? qRound64(v.toDouble() * 100) : v.toLongLong();
            k += decimal ? 'd' : 'i';
            k.append(reinterpret_cast<const char*>(&n), sizeof n);
            break;
        }
        default:
            // An empty text, stored empty or Null, is one value.
            k += 's';
            k += v.toString().toUtf8();
            k += '\0';
            break;
        }
    }
    return k;
}

QString TextoFicheroNoValido(const QString& motivo) { return kFicheroNoValido + QStringLiteral("\r\n") + motivo; }

QString TextoRegistroNoValido(int registro, const QString& campo)
{
    QString motivo = QStringLiteral("Registro ") + QString::number(registro);
    if (!campo.isEmpty()) motivo += QStringLiteral(", campo ") + campo;
    return TextoFicheroNoValido(motivo);
}

int PropuestaValidacion(cClaseDatosADO& datos, Prompter& prompter)
{
    Error e;
    RowList filas = datos.EjecutaQuery(QStringLiteral("[Numero validacion maximo]"), e);
    if (e) {
        prompter.reportError(e.at(kVentanaImportar, QStringLiteral("Form_Load")));
        return 1;
    }
    const QVariant max = filas.isEmpty() ? QVariant() : filas.value(0, 0);
    return max.isNull() ? 1 : max.toInt() + 1;
}

bool EsFicheroTroceado(const QString& fichero)
{
    const QString nombre = QFileInfo(fichero).completeBaseName();
    return !nombre.isEmpty() && sonDigitos(nombre);
}

bool NumValCorrecto(cClaseDatosADO& datos, Prompter& prompter, const QString& fichero, int numVal, bool& troceado,
                    bool& existe)
{
    troceado = EsFicheroTroceado(fichero);
    existe = false;
    Error e;
    const RowList filas = datos.EjecutaQuery(QStringLiteral("[Fechas de diagnostico]"), e);
    if (e) {
        prompter.reportError(e.at(kVentanaImportar, QStringLiteral("NumValCorrecto")));
        return false;
    }
    bool importado = false;
    for (int r = 0; r < filas.rowCount() && !importado; ++r)
        importado = !filas.value(r, 0).isNull() && filas.value(r, 0).toDouble() == numVal;
    if (!importado) return true;
    existe = true;
    const QString pregunta =
        troceado ? QStringLiteral("Ya se ha importado un fichero de diagnóstico con el mismo nº de validación.\r\n"
                                  "¿Desea continuar?")
                 : QStringLiteral("Ya se ha importado un diagnóstico con el mismo número de validación.\r\n"
                                  "Si pulsa Aceptar, perderá las incidencias con el mismo número de validación");
    // Going on with a whole file loses the stored incidences of the number: Cancel is the default then.
    return prompter.ask(pregunta, Buttons::OkCancel, troceado ? Answer::Ok : Answer::Cancel, Icon::Question) ==
           Answer::Ok;
}

}  // namespace Incidencias
