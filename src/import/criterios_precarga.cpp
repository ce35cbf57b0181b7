/*
 * Filters the pre-loaded applications by province and flags, and prepares what the import window
 * shows of them. AplicaCriterios returns positions into the full list instead of copies, and
 * ProvinciasPrecarga and FilasGridSolicitudes take those same positions with that same list. The
 * caption texts are built apart from the filtering, from the criteria alone.
 */
#include "import/criterios_precarga.h"

namespace Importar {

namespace {

// The condition of one flag: 0 requires false, 1 true, any other value none.
bool cumpleMarca(int criterio, const QVariant& valor)
{
    if (criterio != 0 && criterio != 1) return true;
    // An unset flag fails both "required" and "forbidden"; without this test it would read as 0
    // and pass for false.
    if (valor.isNull()) return false;
    return (valor.toLongLong() != 0) == (criterio == 1);
}

QString conSin(int criterio, const char* texto)
{
    // Just 0 gives "SIN", so a grayed box, 2, reads "CON" although it filters nothing.
    return (criterio == 0 ? QStringLiteral("SIN ") : QStringLiteral("CON ")) + QString::fromUtf8(texto);
}

}  // namespace

FilaPrecarga FilaPrecargaRemesa(const Candidato& c)
{
    FilaPrecarga f;
    f.candidato = {c.cifNif, c.solicitante, c.solicitud, c.tipo, c.existe};
    f.codigoEntidad = c.codigoEntidad;
    f.superficie = c.superficie;
    f.ganaderia = c.ganaderia;
    f.ic = c.ic;
    f.soloRem = c.soloRem;
    f.pac = c.pac;
    f.amb = c.amb;
    f.modificacion = c.modificacion;
    f.provincia = c.provincia;
    return f;
}

QList<int> AplicaCriterios(const QList<FilaPrecarga>& filas, const CriteriosPrecarga& c)
{
    QList<int> out;
    for (int i = 0; i < filas.size(); ++i) {
        const FilaPrecarga& f = filas.at(i);
        // "%" stands for all provinces; otherwise the names must match exactly, letter case
        // included.
        if (c.provincia != QLatin1String("%") && f.provincia != c.provincia) continue;
        if (!cumpleMarca(c.superficie, f.superficie) || !cumpleMarca(c.ganaderia, f.ganaderia) ||
            !cumpleMarca(c.ic, f.ic) || !cumpleMarca(c.pac, f.pac) || !cumpleMarca(c.amb, f.amb) ||
            !cumpleMarca(c.soloRem, f.soloRem))
            continue;
        out << i;
    }
    return out;
}

QString TextoCriterio(bool todas, const QString& provincia, int superficie, int ganaderia, int ic, int soloRem)
{
    if (todas) return kCriterioTodas;
    // With flags 0, 1, 2, 1 the text ends in "SIN SUPERFICIES, CON GANADERIA, CON ayuda ZMZD, CON
    // SÓLO COMPLEMENTARIA REMOLACHA".
    return QStringLiteral("Listado de DECLARACIONES para la Provincia de ") + provincia + QStringLiteral(", ") +
           QStringList{conSin(superficie, "SUPERFICIES"), conSin(ganaderia, "GANADERIA"), conSin(ic, "ayuda ZMZD"),
                       conSin(soloRem, "SÓLO COMPLEMENTARIA REMOLACHA")}
               .join(QStringLiteral(", "));
}

QString TextoCriterioProvincia(const QString& provincia)
{
    return QStringLiteral("Listado de DECLARACIONES disponibles en la Provincia de ") + provincia.toUpper();
}

QStringList ProvinciasPrecarga(const QList<FilaPrecarga>& filas, const QList<int>& posiciones)
{
    QStringList out;
    for (const int i : posiciones) {
        const QString& p = filas.at(i).provincia;
        if (!out.contains(p)) out << p;
    }
    out << kTodasProvincias;
    return out;
}

QList<QVariantList> FilasGridSolicitudes(const QList<FilaPrecarga>& filas, const QList<int>& posiciones)
{
    // One list per column, and its size must equal the number of values put in v below, since out
    // is indexed by their positions. Entry k of each column belongs to the row at posiciones[k].
    QList<QVariantList> out(15);
    for (const int i : posiciones) {
        const FilaPrecarga& f = filas.at(i);
        const QVariantList v = {f.candidato.cifNif,
                                f.candidato.solicitante,
                                f.candidato.numero,
                                f.candidato.tipo,
                                f.candidato.existe,
                                f.codigoEntidad,
                                QVariant(),
                                f.superficie,
                                f.ganaderia,
                                f.pac,
                                f.amb,
                                f.ic,
                                f.modificacion,
                                f.soloRem,
                                f.provincia};
        for (int c = 0; c < v.size(); ++c) out[c] << v.at(c);
    }
    return out;
}

}  // namespace Importar
