#include "validation/controles_cultivos.h"

#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"
#include "validation/recorrido.h"

namespace ResumenSuperficies {

namespace {

const QString kClavePca = QStringLiteral(
    "FPCACIFNIF = ? AND FPCACODPRV = ? AND FPCACODMUN = ? AND FPCAPOLIGO = ? AND FPCAPARCE = ? AND FPCARECINT = ?");

QVariantList clavePca(const Ejecucion& run, const RecintoRef& r)
{
    return {run.cifNif, r.provincia, r.municipio, r.poligono, r.parcela, r.recinto};
}

RowList consulta(Ejecucion& run, const char* nombre, Error& e)
{
    run.datos.ParamQuery(QStringLiteral("[CIFNIF]"), run.cifNif);
    run.datos.ParamQuery(QStringLiteral("[Solicitud]"), run.solicitud);
    return run.datos.EjecutaQuery(QString::fromUtf8(nombre), e);
}

// Code (first column) to text (second) of a catalogue read once; the first row of a code counts, as a look-up by
// the code would find it.
QHash<ClaveTexto, QString> textoPorCodigo(const RowList& filas)
{
    QHash<ClaveTexto, QString> textos;
    for (const QVariantList& f : filas.rows()) {
        const QString codigo = Values::asText(f.value(0));
        if (!f.value(0).isNull() && !textos.contains(codigo)) textos.insert(codigo, Values::asText(f.value(1)));
    }
    return textos;
}

// The enclosures an allegation question would mark.
class Alegaciones {
public:
    Alegaciones(Ejecucion& run, QString frase) : run_(run), frase_(std::move(frase)) {}

    // Lists the enclosure when its D00PCA row is there and not yet marked: its mark 0, or with vacioCuenta also
    // without a mark at all.
    Error anota(const RecintoRef& r, bool vacioCuenta)
    {
        Error e;
        const RowList pca = run_.datos.LeerLista(QStringLiteral("SELECT FPCAALESIG FROM D00PCA WHERE ") + kClavePca,
                                                 clavePca(run_, r), e);
        if (e || pca.isEmpty()) return e;
        const QVariant marca = Valor(pca, 0, "FPCAALESIG");
        if (marca.isNull() ? vacioCuenta : !Values::asFlag(marca)) lista_.append(r);
        return e;
    }

    // Nothing listed: true without asking. Yes marks the listed enclosures; No gives false.
    bool pregunta(Error& e)
    {
        if (lista_.isEmpty()) return true;
        if (run_.prompter.ask(frase_ + QLatin1Char('\n') + kPreguntaAlegacion, Buttons::YesNo, Answer::Yes) !=
            Answer::Yes)
            return false;
        for (const RecintoRef& r : lista_) {
            if (!run_.datos.LeerFila(QStringLiteral("D00PCA"), kClavePca, clavePca(run_, r), e)) {
                if (e) return true;
                continue;
            }
            run_.datos.Campo(QStringLiteral("D00PCA"), QStringLiteral("FPCAALESIG"), 1);
            if ((e = run_.datos.Actualizar(QStringLiteral("D00PCA"), false))) return true;
        }
        return true;
    }

private:
    Ejecucion& run_;
    QString frase_;
    QList<RecintoRef> lista_;
};

// A 264, 265 or 3264 finding: its text goes to the continuation row.
void sacaConTexto(Ejecucion& run, long codigo, const RecintoRef& r, const QString& texto)
{
    Hallazgo h = HallazgoEnRecinto(codigo, r);
    h.texto = texto;
    SacaError(run, h);
}

QString textoUso(Ejecucion& run, const QString& lineas, const QString& uso)
{
    return QStringLiteral("Linea de Ayuda: ") + lineas + QStringLiteral(" Uso:") + NombreUsoSigpac(run, uso);
}

Error errores264(Ejecucion& run, const RowList& l)
{
    run.rotulo(QStringLiteral("Control de los errores 264"));
    Error e;
    for (int i = 0; !e && i < l.rowCount(); ++i) {
        const QString lineas = Texto(l, i, "FPAGLINAYU");
        if (lineas == QLatin1String("R")) continue;
        const RecintoRef r = RecintoDeFila(l, i);
        if (!LeeSigpac(run, r, e)) continue;
        const QString uso = UsoSigpac(run);
        for (const QChar letra : lineas)
            if (!DevuelveUsosLineaAyuda(run, QString(letra)).contains(uso)) {
                sacaConTexto(run, 264, r, textoUso(run, lineas, uso));
                break;
            }
    }
    return e;
}

Error errores265(Ejecucion& run, const RowList& l, bool& sigue)
{
    run.rotulo(QStringLiteral("Control de los errores 265"));
    Error e;
    Alegaciones alegaciones(run, QStringLiteral("Se ha detectado parcelas agrícolas cuyo cultivo es incompatible con "
                                                "el uso ") +
                                     Funciones::TablaSigpac() + QStringLiteral(". "));
    for (int i = 0; !e && i < l.rowCount(); ++i) {
        const RecintoRef r = RecintoDeFila(l, i);
        if (!LeeSigpac(run, r, e)) continue;
        const QString uso = UsoSigpac(run);
        const QString permitidos =
            Texto(l, i, "FPAGCODVAR") == QLatin1String("...") ? Texto(l, i, "FPRDUSOSIG") : Texto(l, i, "FVARUSOSIG");
        if (permitidos.contains(uso)) continue;
        sacaConTexto(run, 265, r,
                     QStringLiteral("Cultivo: ") + Texto(l, i, "FPRDNOMBRE") + QStringLiteral(" Variedad: ") +
                         Texto(l, i, "FVARNOMBRE") + QStringLiteral(" Uso:") + NombreUsoSigpac(run, uso));
        e = alegaciones.anota(r, false);
    }
    if (!e) sigue = alegaciones.pregunta(e);
    return e;
}

Error errores266(Ejecucion& run, const RowList& l, bool& sigue)
{
    run.rotulo(QStringLiteral("Control de los errores 266"));
    Alegaciones alegaciones(run, QStringLiteral("Se ha detectado parcelas agrícolas con incidencia 266 en SigPac: No "
                                                "puede solicitar ayuda en tierras de abandono. "));
    Error e;
    // Without SIGPAC no enclosure has an incidence to read.
    for (int i = 0; run.sigpac && !e && i < l.rowCount(); ++i) {
        const RecintoRef r = RecintoDeFila(l, i);
        if (!LeeSigpac(run, r, e)) continue;
        if (!Values::asText(CampoSigpac(run, "INCIDENCIA")).contains(QStringLiteral("117")) ||
            Texto(l, i, "FPAGLINAYU").contains(QLatin1Char('R')))
            continue;
        SacaError(run, HallazgoEnRecinto(266, r, 7));
        e = alegaciones.anota(r, true);
    }
    if (!e) sigue = alegaciones.pregunta(e);
    return e;
}

// Chestnut density; an enclosure without catastral area has no density and gets no finding.
Error errores9600(Ejecucion& run, const RowList& l, bool& sigue)
{
    run.rotulo(QStringLiteral("Control densidad del Castaño"));
    Error e;
    Alegaciones alegaciones(
        run,
        QStringLiteral("Se han detectado parcelas agrícolas cuya densidad de castaño no está dentro del intervalo. "));
    for (int i = 0; !e && i < l.rowCount(); ++i) {
        if (Texto(l, i, "FPAGCODPRD") != QLatin1String("120") ||
            (Texto(l, i, "FPAGAMB1") != QLatin1String("S9") && Texto(l, i, "FPAGAMB2") != QLatin1String("S9")))
            continue;
        const RecintoRef r = RecintoDeFila(l, i);
        if (!LeeSigpac(run, r, e)) continue;
        const double catastral = Values::asNumber(Valor(l, i, "FPCASUPCAT"));
        if (catastral == 0) continue;
        const double densidad = double(Values::asInteger(CampoSigpac(run, "FSIGCAST"))) / catastral;
        if (densidad >= 30 && densidad <= 210) continue;
        Hallazgo h = HallazgoEnRecinto(9600, r);
        h.texto = QLatin1Char('\'') + TextoDensidad(densidad) + QLatin1Char('\'');
        SacaError(run, h);
        e = alegaciones.anota(r, false);
    }
    if (!e) sigue = alegaciones.pregunta(e);
    return e;
}

// Each row of the query is a finding at its enclosure.
Error filasSonHallazgos(Ejecucion& run, const char* rotulo, const char* nombre, long codigo)
{
    run.rotulo(QLatin1String(rotulo));
    Error e;
    const RowList l = consulta(run, nombre, e);
    const ColumnasRecinto columnas(l);
    for (int i = 0; !e && i < l.rowCount(); ++i)
        SacaError(run, HallazgoEnRecinto(codigo, RecintoDeFila(l, i, columnas)));
    return e;
}

bool esTexto(const QVariant& v, const char* texto)
{
    return v.typeId() == QMetaType::QString && *static_cast<const QString*>(v.constData()) == QLatin1String(texto);
}

// A value equal to 1 as an INTEGER column compares it with 1.
bool esUno(const QVariant& v)
{
    if (v.typeId() == QMetaType::LongLong) return v.toLongLong() == 1;
    if (v.typeId() == QMetaType::Double) return v.toDouble() == 1.0;
    return false;
}

// The rows "[PAC para control 317]", "[... 405]" and "[... 128]" give, from the run's line set: each line joined to
// the variety and crop catalogues as those queries join it, a finding at the line's enclosure for each pair of
// catalogue rows that meets the query's conditions; in the queries' order (317 and 405 in the order the lines were
// stored, 128 by form, parcel and line, each from the last). Nothing is done (`hecho` false) when a line has no place
// of its own: the queries then run.
Error porLineaEnMemoria(Ejecucion& run, const RowList& l, bool& hecho)
{
    hecho = false;
    Error e;
    const Ejecucion::Catalogos* catalogos = CatalogosCultivo(run, e);
    if (e) return e;
    const ColumnasRecinto recinto(l);
    const int cImp = l.columnIndex(QLatin1String("FPAGNUMIMP")), cPa = l.columnIndex(QLatin1String("FPAGNUMPA"));
    const int cPac = l.columnIndex(QLatin1String("FPACNUMPAC"));
    const int cCultivo = l.columnIndex(QLatin1String("FPAGCODPRD"));
    const int cVariedad = l.columnIndex(QLatin1String("FPAGCODVAR"));
    const int cLineas = l.columnIndex(QLatin1String("FPAGLINAYU"));
    const int cSemilla = l.columnIndex(QLatin1String("FPAGSEMILL"));
    struct Fila {
        int fila;
        qint64 orden;
        NumerosLinea numeros;              // whole numbers, as the line has a place
        int n317 = 0, n405 = 0, n128 = 0;  // how many rows each query gives for the line
    };
    QList<Fila> filas;
    filas.reserve(l.rowCount());
    for (int i = 0; i < l.rowCount(); ++i) {
        const QVariant &impreso = l.value(i, cImp), &parcela = l.value(i, cPa), &linea = l.value(i, cPac);
        const std::optional<qint64> orden = OrdenLinea(run, impreso, parcela, linea, e);
        if (e || !orden) return e;
        Fila f{i, *orden, {impreso.toLongLong(), parcela.toLongLong(), linea.toLongLong()}};
        const QVariant& cultivo = l.value(i, cCultivo);
        const int nVariedad = VariedadesDe(*catalogos, cultivo, l.value(i, cVariedad));
        const auto c = nVariedad > 0 ? catalogos->cultivos.constFind(cultivo.toString()) : catalogos->cultivos.cend();
        if (c == catalogos->cultivos.cend()) continue;
        const QVariant &lineas = l.value(i, cLineas), &semilla = l.value(i, cSemilla);
        const bool pideA = TieneComoLike(lineas, 'A').value_or(false);
        const bool pideB = TieneComoLike(lineas, 'B').value_or(false);
        const bool permitido = esTexto(cultivo, "050") || esTexto(cultivo, "051") || esTexto(cultivo, "236");
        const bool sinSemilla =
            !semilla.isValid() || (semilla.typeId() == QMetaType::QString && semilla.toString().isEmpty());
        for (const Ejecucion::Catalogos::Cultivo& p : *c) {
            if (pideA && TieneComoLike(p.lineas, 'A') == false) f.n317 += nVariedad;
            if (pideB && !permitido) f.n405 += nVariedad;
            if (sinSemilla && (esUno(p.cereal) || esUno(p.oleaginosa))) f.n128 += nVariedad;
        }
        filas.append(f);
    }
    const auto saca = [&](const char* rotulo, long codigo, int Fila::*cuantas) {
        run.rotulo(QLatin1String(rotulo));
        for (const Fila& f : filas)
            for (int k = 0; k < f.*cuantas; ++k)
                SacaError(run, HallazgoEnRecinto(codigo, RecintoDeFila(l, f.fila, recinto)));
    };
    std::sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) { return a.orden < b.orden; });
    saca("Control de los errores 317", 317, &Fila::n317);
    saca("Control de los errores 405", 405, &Fila::n405);
    std::sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) { return a.numeros > b.numeros; });
    saca("Control de los errores 128", 128, &Fila::n128);
    hecho = true;
    return {};
}

Error errores3264(Ejecucion& run, const RowList& l)
{
    run.rotulo(QStringLiteral("Control de los errores 3264"));
    Error e;
    for (int i = 0; !e && i < l.rowCount(); ++i) {
        const QString lineas = Texto(l, i, "FPAGLINAYU");
        if (!lineas.contains(QLatin1Char('U'))) continue;
        const RecintoRef r = RecintoDeFila(l, i);
        if (!LeeSigpac(run, r, e)) continue;
        const QString uso = UsoSigpac(run);
        if (!uso.isEmpty() && QStringLiteral("AG-CA-ED-FO-IM-ZC-ZU-ZV").contains(uso))
            sacaConTexto(run, 3264, r, textoUso(run, lineas, uso));
    }
    return e;
}

// The run ends here and the user is told why; the caller that locked the applicant gives the lock back as it leaves.
void para(Ejecucion& run, const QString& texto, Icon icono)
{
    run.rotulo(QString());
    run.prompter.message(texto, icono);
}

}  // namespace

QString TextoDensidad(double densidad) { return SpanishText::number(Funciones::Redondea(densidad, 2)); }

QString DevuelveUsosLineaAyuda(Ejecucion& run, const QString& lineas)
{
    // The aid lines, read once per run: a letter's first row, as "[Consulta usos linea de ayuda]" gives it.
    if (!run.usosLineaAyudaLeidos) {
        Error e;
        const RowList filas =
            run.datos.LeerLista(QStringLiteral("SELECT FAYUCODIGO, FAYUUSOSIG FROM M00AYU ORDER BY rowid"), e);
        if (e) {
            run.informa(e, QStringLiteral("DevuelveUsosLineaAyuda"));
            return {};
        }
        run.usosLineaAyudaLeidos = true;
        run.usosLineaAyuda = textoPorCodigo(filas);
    }
    QString usos;
    for (const QChar letra : lineas) {
        const auto it = run.usosLineaAyuda.constFind(QString(letra));
        if (it != run.usosLineaAyuda.constEnd()) usos += *it + QLatin1Char('-');
    }
    return usos;
}

QString NombreUsoSigpac(Ejecucion& run, const QString& uso)
{
    if (!run.nombresUsoLeidos) {
        Error e;
        const RowList filas = run.datos.LeerLista(QStringLiteral("SELECT FUSSCODIGO, FUSSNOMUSO FROM M00USS"), e);
        if (e) return QStringLiteral("Desconocido");
        run.nombresUsoLeidos = true;
        run.nombresUso = textoPorCodigo(filas);
    }
    return run.nombresUso.value(uso, QStringLiteral("Desconocido"));
}

Error ControlesCultivos(Ejecucion& run, const RowList& lineas, bool& sigue)
{
    sigue = true;
    const auto alto = [&](Error e) {
        if (!e && !sigue) para(run, kNoPodraImprimir, Icon::Critical);
        return e || !sigue;
    };
    // "[PAC para control 264]", "[... 265]" and "[... 3264]" give the same lines in the same order (the same joins,
    // conditions and order; 265 has every column the others have), and none of 264, 265, the chestnut density and
    // 3264 changes them (a Yes to an allegation only marks the enclosures): read once. Without SIGPAC these controls
    // find nothing and ask nothing.
    Error e;
    const RowList conSigpac = run.sigpac ? consulta(run, "[PAC para control 265]", e) : RowList();
    if (e) return e;
    if ((e = errores264(run, conSigpac))) return e;
    e = errores265(run, conSigpac, sigue);
    if (alto(e)) return e;
    e = errores266(run, lineas, sigue);
    if (alto(e)) return e;
    e = errores9600(run, conSigpac, sigue);
    if (alto(e)) return e;
    // 317, 405 and 128 from the line set; 131 and 129 ask of the parcel what the line set lacks: a pass over the
    // application's parcels tells whether one can give a row, and only then their query runs (each joins every line
    // of the application to its enclosure).
    bool enMemoria = false;
    if ((e = porLineaEnMemoria(run, lineas, enMemoria))) return e;
    static const struct {
        const char* rotulo;
        const char* consulta;
        long codigo;
        const char* parcela;  // what the query asks of the parcel of each of its rows, in its own terms
        bool enMemoria;       // made from the line set
    } kPorFila[] = {
        {"Control de los errores 317", "[PAC para control 317]", 317, "LIKE('%A%', FPAGLINAYU) > 0", true},
        {"Control de los errores 405", "[PAC para control 405]", 405,
         "LIKE('%B%', FPAGLINAYU) > 0 AND NOT (FPAGCODPRD = '050' OR FPAGCODPRD = '051' OR FPAGCODPRD = '236')", true},
        {"Control de los errores 128", "[PAC para control 128]", 128, "FPAGSEMILL = '' OR FPAGSEMILL IS NULL", true},
        {"Control de los errores 131", "[PAC para control 131]", 131, "FPAGLINAYU LIKE '%G%' AND FPAGPODA < 1", false},
        {"Control de los errores 129", "[PAC para control 129]", 129, "FPAGCODPRD <> '101' AND FPAGAPARCE = 1", false}};
    QStringList alguna;
    for (const auto& c : kPorFila)
        if (!(enMemoria && c.enMemoria)) alguna << QStringLiteral("ifnull(max(%1), 0)").arg(QLatin1String(c.parcela));
    const RowList candidatas = run.datos.LeerLista(QStringLiteral("SELECT ") + alguna.join(QStringLiteral(", ")) +
                                                       QStringLiteral(" FROM D00PAG WHERE FPAGCIFNIF = ? AND "
                                                                      "FPAGCODSOL = ?"),
                                                   {run.cifNif, run.solicitud}, e);
    if (e) return e;
    int k = 0;
    for (const auto& c : kPorFila) {
        if (enMemoria && c.enMemoria) continue;
        if (Values::asFlag(candidatas.value(0, k++))) {
            if ((e = filasSonHallazgos(run, c.rotulo, c.consulta, c.codigo))) return e;
        } else {
            run.rotulo(QLatin1String(c.rotulo));
        }
    }
    if ((e = errores3264(run, conSigpac))) return e;
    const RowList aDefinir = consulta(run, "[Pac para control cultivos a definir]", e);
    if (e) return e;
    if (!aDefinir.isEmpty()) {
        sigue = false;
        para(run, kCultivosADefinir, Icon::Information);
    }
    return {};
}

}  // namespace ResumenSuperficies
