/*
 * Copies an applicant's parcels and enclosure lines from an agency campaign file into an existing
 * application. OfreceRecuperarSuperficies decides whether to put the question; RecuperaSuperficies
 * opens the file, loads its rows into memory and hands them to a Recuperacion object, which checks
 * and converts them before writing. The order is fixed: parcels first, because a line is kept only
 * if its parcel was accepted, then lines with their SIGPAC data, then all the writing in one
 * transaction. Parcels and lines are tied by the file's own key, which is translated to the new
 * form and parcel numbers while writing.
 */
#include "applications/recuperar_superficies.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <cmath>
#include <limits>

#include "applicants/recintos.h"
#include "applications/recuperar_marcas.h"
#include "shell/db/solicitud_cerrada.h"
#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/sqlite.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/lineas_ayuda.h"
#include "shell/text/product.h"

namespace Solicitudes {

namespace {

using Funciones::Campana;

// Products whose variety "000" is kept; any other product's "000" becomes "...", the code of no variety.
const QString kSinVariedadActual = QStringLiteral(
    "003-020-040-041-042-043-052-055-059-061-064-065-066-073-074-077-078-080-081-083-086-090-095-097-122-100-102-103-"
    "117-237");
// Also the list behind ConservaVariedadCero. The two lists differ: 020 keeps its "000" in the
// present campaign's file but not in the previous one's, while 063 is the other way round.
const QString kSinVariedadAnterior =
    QStringLiteral("003-040-041-042-043-059-060-063-080-081-082-083-086-095-097-102-103-113-117-122-210-237");

// Old aid-letter sets of each file and what they are now.
struct ConversionLineas {
    // Compared with the whole set of letters after OrdenaLineasAyuda, so an entry must be spelled
    // in the order that function gives; a set that merely contains these letters does not match.
    const char* leidas;
    // Replaces the whole set, not single letters.
    const char* nuevas;
};
// Applied to the present campaign's file only; "ADU" becomes "AU" and "EJ" becomes "U".
constexpr ConversionLineas kConversionActual[] = {
    {"AD", "AU"}, {"ADU", "AU"}, {"AJ", "AU"}, {"AJU", "AU"}, {"D", "U"}, {"DU", "U"}, {"E", "U"}, {"EJ", "U"},
    {"EJU", "U"}, {"EU", "U"},   {"I", "U"},   {"IU", "U"},   {"J", "U"}, {"JU", "U"}, {"L", "U"}, {"LU", "U"},
};
// Applied to the previous campaign's file only: both entries add an L after the K.
constexpr ConversionLineas kConversionAnterior[] = {{"K", "KL"}, {"KU", "KLU"}};

// The application's parcels, one row for each accepted parcel of the file.
const QString kPag = QStringLiteral("D00PAG");
// The enclosure lines under each parcel, numbered from 1 within it.
const QString kPac = QStringLiteral("D00PAC");
// The applicant's enclosures, kept by CIF/NIF and not by application, so a line may find its
// enclosure already there.
const QString kPca = QStringLiteral("D00PCA");

QString campanaTexto(const QVariant& v) { return Funciones::NuloACadena(v); }
double campanaNumero(const QVariant& v) { return Funciones::NuloACeroDoble(v); }

// Values of the file the program cannot keep: an area or width whose rounded value is not a finite number, a key
// outside the 32-bit range.
bool areaValida(const QVariant& v) { return std::isfinite(Funciones::Redondea(campanaNumero(v), 2)); }
// The check comes before the casts to integer, where a number out of range would have no defined
// result. 2147483647 passes and 2147483648 does not; a NaN fails both comparisons and so is
// refused too.
bool claveValida(const QVariant& v)
{
    const double d = campanaNumero(v);
    return d >= std::numeric_limits<qint32>::min() && d <= std::numeric_limits<qint32>::max();
}

// What M00PRD says of a product.
struct ProductoRecuperado {
    // False is an answer as well, and is cached like the others: the code is not in M00PRD.
    bool existe = false;
    // The form on which the parcel is written, taken from the product and not from the file's
    // IMPRESO.
    int impreso = 0;
    QString lineas;  // FPRDLINAYU
};

// A parcel to write, with its source key.
struct ParcelaRecuperada {
    // Used only to match lines to parcels; it is not written to the application.
    QPair<qlonglong, qlonglong> origen;  // IMPRESO, ID_PARC_AGR
    // New form number, which may differ from the first half of origen.
    int impreso = 0;
    // Column and value pairs ready for D00PAG. The key and order numbers are missing on purpose,
    // as they are given out only while writing.
    QList<QPair<QString, QVariant>> campos;
};

// The SIGPAC row of an enclosure and whether the agency lists its reference as changed.
struct SigpacRecuperado {
    // False both when SIGPAC has no such row and when there is no SIGPAC database to ask.
    bool hallado = false;
    // When set, the enclosure's area comes from the agency's file and not from SIGPAC.
    bool convertido = false;
    double superficie = 0;  // FSIGSUPTOT, ares
    QString uso;
    double cap = 0, autoev = 0;
    // The order must stay the same as in the SELECT of leeSigpac and in the column names of
    // escribe, since both go by index.
    qlonglong arboles[5] = {0, 0, 0, 0, 0};  // almond, pistachio, carob, walnut, hazelnut
};

// An enclosure line to write, with its parcel's source key and its enclosure.
struct LineaRecuperada {
    // Equal to the origen of a parcel in parcelas_ for every line that leeLineas keeps.
    QPair<qlonglong, qlonglong> origen;
    QString provincia, municipio;
    qlonglong poligono = 0, parcela = 0, recinto = 0;
    // Greater than zero in every line kept.
    double declarada = 0;
    // Becomes the enclosure's FPCASUPCAT only when its reference is listed as changed.
    double catastral = 0;  // SUP_CATAS
    QList<QPair<QString, QVariant>> campos;
    // Key of sigpacPorRecinto_. The separator keeps different enclosures apart: parcel 1 with
    // enclosure 23 gives "1|23" and parcel 12 with enclosure 3 gives "12|3", where plain joining
    // would give "123" for both.
    QString claveRecinto() const
    {
        return QStringList{provincia, municipio, QString::number(poligono), QString::number(parcela),
                           QString::number(recinto)}
            .join(QLatin1Char('|'));
    }
};

// One recovery for one application, to be used once. Call leeParcelas, then leeLineas, then
// escribe, and ask valoresNoValidos after each read: unkeepable values are reported through that
// flag and not through the returned Error.
class Recuperacion {
public:
    // The databases and the prompter are borrowed and must outlive the object; sigpac may be null.
    Recuperacion(cClaseDatosADO& datos, Prompter& prompter, Campana campana, cClaseDatosDAO* sigpac,
                 const QString& cifNif, int solicitud)
        : datos_(datos),
          prompter_(prompter),
          anterior_(campana == Campana::Anterior),
          sigpac_(sigpac),
          cifNif_(cifNif),
          solicitud_(solicitud)
    {
    }

    // Reads and checks the source parcels; the count of those left out grows. progreso may be nullptr.
    Error leeParcelas(const RowList& filas, ProgressSink* progreso);
    // Reads the lines of the parcels brought in and the SIGPAC data of the enclosures the applicant lacks.
    Error leeLineas(const RowList& filas);
    // Writes everything; runs inside the caller's transaction.
    Error escribe(ProgressSink* progreso);

    // Counts parcels only; lines that are dropped do not add to it.
    int omitidas() const { return omitidas_; }
    // The file holds values the program cannot keep (areaValida, claveValida): nothing of it may be written.
    bool valoresNoValidos() const { return valoresNoValidos_; }

private:
    Error producto(const QString& codigo, ProductoRecuperado& p);
    bool variedadExiste(const QString& producto, const QString& variedad, Error& error);
    QPair<QString, QString> convierte(const QString& producto, const QString& variedad, Error& error);
    Error leeSigpac(const LineaRecuperada& l, SigpacRecuperado& s);

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    // Chooses the variety list, the letter conversions and the columns that exist in just one of
    // the two files.
    bool anterior_;
    cClaseDatosDAO* sigpac_;
    QString cifNif_;
    int solicitud_;
    int omitidas_ = 0;
    // Once set it stays set, and it stops the reading at the row where it was found.
    bool valoresNoValidos_ = false;
    // By product code after conversion; saves a query for each parcel that repeats a crop.
    QHash<QString, ProductoRecuperado> productos_;
    // Filled by leeParcelas; leeLineas and escribe depend on it.
    QList<ParcelaRecuperada> parcelas_;
    QList<LineaRecuperada> lineas_;
    // Has an entry for each enclosure met. For one the applicant already has, the entry is empty
    // and serves only to avoid asking again.
    QHash<QString, SigpacRecuperado> sigpacPorRecinto_;
};

// Looks in the cache first and stores whatever the query answers, a missing product included. A
// failed query returns before the insert, so an error is not remembered as "does not exist".
Error Recuperacion::producto(const QString& codigo, ProductoRecuperado& p)
{
    if (const auto it = productos_.constFind(codigo); it != productos_.constEnd()) {
        p = *it;
        return {};
    }
    Error e;
    const RowList fila =
        datos_.LeerLista(QStringLiteral("SELECT FPRDIMPRES, FPRDLINAYU FROM M00PRD WHERE FPRDCODIGO=?"), {codigo}, e);
    if (e) return e;
    // Clears what the caller passed in, so a product without a row cannot keep the values of
    // another.
    p = {};
    if (fila.hasRow()) {
        p.existe = true;
        p.impreso = int(campanaNumero(fila.value(0)));
        p.lineas = campanaTexto(fila.value(1));
    }
    productos_.insert(codigo, p);
    return {};
}

// False also when the query fails, so the caller must look at error before taking it as "no such
// variety".
bool Recuperacion::variedadExiste(const QString& producto, const QString& variedad, Error& error)
{
    const RowList fila =
        datos_.LeerLista(QStringLiteral("SELECT 1 FROM M00VAR WHERE FVARCODPRD=? AND FVARCODIGO=? LIMIT 1"),
                         {producto, variedad}, error);
    return !error && fila.hasRow();
}

// Funciones.ConvierteProductoVariedad: only a pair listed in M00CPV changes.
QPair<QString, QString> Recuperacion::convierte(const QString& producto, const QString& variedad, Error& error)
{
    // Product and variety are replaced together. On a failed query the pair comes back unchanged
    // and error tells the caller not to use it.
    const RowList fila = datos_.LeerLista(
        QStringLiteral("SELECT FCPVPRDACT, FCPVVARACT FROM M00CPV WHERE FCPVPRDANT=? AND FCPVVARANT=?"),
        {producto, variedad}, error);
    if (error || !fila.hasRow()) return {producto, variedad};
    return {campanaTexto(fila.value(0)), campanaTexto(fila.value(1))};
}

// For each row: checks the values, converts codes, validates product, variety and aid letters, and
// stores the parcel or counts it as left out. Conversion must come before the lookups, because
// M00PRD and M00VAR are asked with the converted codes.
Error Recuperacion::leeParcelas(const RowList& filas, ProgressSink* progreso)
{
    const QString& sinVariedad = anterior_ ? kSinVariedadAnterior : kSinVariedadActual;
    int n = 0;
    for (const QVariantList& f : filas.rows()) {
        auto v = [&](const char* c) { return f.value(filas.columnIndex(QLatin1String(c))); };
        // Done before anything else in the row, so the casts further down work on numbers that
        // fit.
        if (!areaValida(v("SUP_PA")) || !areaValida(v("ANCHURA_METROS")) || !claveValida(v("IMPRESO")) ||
            !claveValida(v("ID_PARC_AGR"))) {
            // Not an Error on purpose: the caller tells the user that the file cannot be used
            // instead of reporting a failure.
            valoresNoValidos_ = true;
            return {};
        }
        // Parcels left out later in the loop are counted too, so the number shown reaches the
        // total of rows.
        if (progreso) {
            progreso->setValue(++n);
            progreso->setText(QStringLiteral("Importando parcelas de la campaña anterior: Parcela %1 de %2")
                                  .arg(n)
                                  .arg(filas.rowCount()));
        }
        // The code as read is kept apart because the exception for "101" looks at it and not at
        // the converted code.
        const QString leido = campanaTexto(v("PROD_CULTIVO"));
        QString codProducto = leido;
        QString variedad = campanaTexto(v("VAR_CULTIVO"));
        Error e;
        if (anterior_) {
            const auto par = convierte(codProducto, variedad, e);
            if (e) return e;
            codProducto = par.first;
            variedad = par.second;
        }
        // Splitting the list makes the comparison one of whole codes. Product 020 with "000" stays
        // as it is from the present campaign's file, but gets "..." from the previous one's.
        if (variedad == QLatin1String("000") && !sinVariedad.split(QLatin1Char('-')).contains(codProducto))
            variedad = QStringLiteral("...");

        ProductoRecuperado p;
        if ((e = producto(codProducto, p))) return e;
        bool valido = p.existe;
        // A product read as "101" is accepted whatever its variety. For the rest the variety is
        // looked up after the change to "...", so M00VAR must list "..." for a product declared
        // without variety.
        if (valido && leido != QLatin1String("101")) {
            valido = variedadExiste(codProducto, variedad, e);
            if (e) return e;
        }
        const double superficie = campanaNumero(v("SUP_PA"));

        // Aid letters: one the product does not allow makes them "R" when it allows that line, else invalid.
        const QString ayudas = Funciones::OrdenaLineasAyuda(campanaTexto(v("SOL_AYUDAS")));
        // With no letters the loop below does nothing and the parcel stays valid with an empty
        // set.
        QString lineas = ayudas;
        bool lineasValidas = true;
        if (p.existe) {
            for (const QChar letra : ayudas) {
                if (p.lineas.contains(letra)) continue;
                // One letter that is not allowed turns the whole set into "R". With a product that
                // allows "RU", a parcel read with "AU" fails on the A and is left with "R" alone.
                if (p.lineas.contains(QLatin1Char('R')))
                    lineas = QStringLiteral("R");
                else
                    lineasValidas = false;
            }
        }
        // Returns a list because the two tables have different lengths and so are different array
        // types.
        auto conversiones = [&]() -> QList<ConversionLineas> {
            if (anterior_) return {std::begin(kConversionAnterior), std::end(kConversionAnterior)};
            return {std::begin(kConversionActual), std::end(kConversionActual)};
        };
        // Looks at the letters as read, not at the result of the loop above, so a listed set wins
        // over "R". From the present campaign, "ADU" on a product that allows "AUR" first gives
        // "R" because of the D and ends as "AU". lineasValidas is not touched here.
        for (const ConversionLineas& c : conversiones())
            if (ayudas == QLatin1String(c.leidas)) lineas = QLatin1String(c.nuevas);

        // The parcel is dropped whole. Since it never enters parcelas_, leeLineas drops its lines
        // as well.
        if (superficie == 0 || !valido || !lineasValidas) {
            ++omitidas_;
            continue;
        }
        ParcelaRecuperada r;
        r.origen = {qlonglong(campanaNumero(v("IMPRESO"))), qlonglong(campanaNumero(v("ID_PARC_AGR")))};
        r.impreso = p.impreso;
        QString amb1 = campanaTexto(v("AA_LINEA1"));
        if (anterior_ && amb1 == QLatin1String("13")) amb1.clear();
        // The area is stored as read, without rounding. The width is stored as a class, so 2.5
        // metres is written as 1.
        r.campos = {
            {QStringLiteral("FPAGSUPPA"), superficie},
            {QStringLiteral("FPAGCODPRD"), codProducto},
            {QStringLiteral("FPAGCODVAR"), variedad},
            {QStringLiteral("FPAGSECREG"), campanaTexto(v("SEC_REG"))},
            {QStringLiteral("FPAGPASCOM"), Funciones::SiNoCampana(v("PASTOS_COMUN"))},
            {QStringLiteral("FPAGAMB1"), amb1},
            {QStringLiteral("FPAGAMB2"), campanaTexto(v("AA_LINEA2"))},
            {QStringLiteral("FPAGAPARCE"), Funciones::SiNoCampana(v("OL_APARCERIA"))},
            {QStringLiteral("FPAGLINAYU"), lineas},
            {QStringLiteral("FPAGANCHUR"), ClaseAnchura(campanaNumero(v("ANCHURA_METROS")))},
            {QStringLiteral("FPAGMEDPDR"), Funciones::SiNoCampana(v("MED_PDR"))},
            {QStringLiteral("FPAGSEMILL"), campanaTexto(v("SEMILLA"))},
            {QStringLiteral("FPAGMETIMP"), campanaTexto(v("METODO_IMPLANTACION"))},
            {QStringLiteral("FPAGMETELI"), campanaTexto(v("METODO_ELIMINACION"))},
            {QStringLiteral("FPAGMODIFI"), false},
            {QStringLiteral("FPAGALTMOD"), false},
        };
        // These two columns are requested only from the previous campaign's file, as
        // columnasParcelas shows.
        if (anterior_) {
            r.campos.append({QStringLiteral("FPAGZMZD"), campanaTexto(v("AA_ZMZD"))});
            r.campos.append({QStringLiteral("FPAGPODA"), qlonglong(campanaNumero(v("GEST_PODA")))});
        }
        parcelas_.append(r);
    }
    return {};
}

// Gathers what escribe needs to create an enclosure. The change of reference is looked up first
// and does not depend on SIGPAC, so it is known even when there is no SIGPAC database.
Error Recuperacion::leeSigpac(const LineaRecuperada& l, SigpacRecuperado& s)
{
    s = {};
    s.convertido = Funciones::ExisteConversion(datos_, l.provincia.left(2), l.municipio, int(l.poligono),
                                               long(l.parcela), int(l.recinto), prompter_);
    // Working without SIGPAC is allowed: hallado stays false and the enclosure is written with
    // zero area and trees unless its reference was converted.
    if (!sigpac_) return {};
    Error e;
    // SIGPAC holds province and municipality in one code, so "45" and "012" are asked for as
    // "45012".
    const RowList fila = sigpac_->LeerLista(
        QStringLiteral("SELECT FSIGSUPTOT, FSIGCODUSO, FSIGCAP, FSIGAUTOEV, FSIGNUMALM, FSIGNUMPIS, FSIGNUMALG, "
                       "FSIGNUMNOG, FSIGNUMAVE FROM ") +
            Funciones::TablaSigpac() +
            QStringLiteral(" WHERE fSigCodMun=? AND fSigPoligo=? AND fSigParce=? AND fSigRecint=?"),
        {l.provincia.left(2) + l.municipio, l.poligono, l.parcela, l.recinto}, e);
    // An enclosure that is not in SIGPAC returns an empty Error and is no failure.
    if (e || !fila.hasRow()) return e;
    s.hallado = true;
    s.superficie = campanaNumero(fila.value(0));
    s.uso = campanaTexto(fila.value(1));
    s.cap = campanaNumero(fila.value(2));
    s.autoev = campanaNumero(fila.value(3));
    // Columns 4 to 8 of the query are the five tree counts.
    for (int i = 0; i < 5; ++i) s.arboles[i] = qlonglong(campanaNumero(fila.value(4 + i)));
    return {};
}

// Must run after leeParcelas, whose accepted parcels decide which lines are kept. It writes
// nothing, but it does query the databases.
Error Recuperacion::leeLineas(const RowList& filas)
{
    QSet<QPair<qlonglong, qlonglong>> traidas;
    for (const ParcelaRecuperada& p : parcelas_) traidas.insert(p.origen);
    for (const QVariantList& f : filas.rows()) {
        auto v = [&](const char* c) { return f.value(filas.columnIndex(QLatin1String(c))); };
        // Every row is checked before the filter below, so an unkeepable value stops the recovery
        // even in a line of a parcel that was left out.
        for (const char* c : {"SUP_DEC", "SUP_CATAS", "SUP_SUB"})
            valoresNoValidos_ = valoresNoValidos_ || !areaValida(v(c));
        for (const char* c : {"IMPRESO", "ID_PARC_AGR", "COD_POLIG", "COD_PARC", "RECINTO"})
            valoresNoValidos_ = valoresNoValidos_ || !claveValida(v(c));
        if (valoresNoValidos_) return {};
        LineaRecuperada l;
        l.origen = {qlonglong(campanaNumero(v("IMPRESO"))), qlonglong(campanaNumero(v("ID_PARC_AGR")))};
        l.declarada = campanaNumero(v("SUP_DEC"));
        // Lines without declared area, or whose parcel was not accepted, are skipped without being
        // counted.
        if (l.declarada <= 0 || !traidas.contains(l.origen)) continue;
        l.provincia = campanaTexto(v("COD_PROV"));
        l.municipio = campanaTexto(v("COD_MUN"));
        l.poligono = qlonglong(campanaNumero(v("COD_POLIG")));
        l.parcela = qlonglong(campanaNumero(v("COD_PARC")));
        l.recinto = qlonglong(campanaNumero(v("RECINTO")));
        l.catastral = campanaNumero(v("SUP_CATAS"));
        l.campos = {
            {QStringLiteral("FPACCODPRV"), l.provincia},
            {QStringLiteral("FPACCODMUN"), l.municipio},
            {QStringLiteral("FPACPOLIGO"), l.poligono},
            {QStringLiteral("FPACPARCE"), l.parcela},
            {QStringLiteral("FPACRECINT"), l.recinto},
            {QStringLiteral("FPACSUPSEM"), l.declarada},
            {QStringLiteral("FPACNUMALM"), qlonglong(campanaNumero(v("CAS_NUM_ALM")))},
            {QStringLiteral("FPACNUMPIS"), qlonglong(campanaNumero(v("CAS_NUM_PIS")))},
            {QStringLiteral("FPACNUMALG"), qlonglong(campanaNumero(v("CAS_NUM_ALG")))},
            {QStringLiteral("FPACNUMNOG"), qlonglong(campanaNumero(v("CAS_NUM_NOG")))},
            {QStringLiteral("FPACNUMAVE"), qlonglong(campanaNumero(v("CAS_NUM_AVE")))},
        };
        // The previous campaign's file is not asked for these columns.
        if (!anterior_) {
            l.campos.append({QStringLiteral("FPACSUPSUB"), campanaNumero(v("SUP_SUB"))});
            l.campos.append({QStringLiteral("FPACNIFSUB"), campanaTexto(v("NIF_SUB"))});
        }
        // The SIGPAC data of an enclosure the applicant lacks are read now, so that nothing is asked or told while
        // the rows are written.
        if (!sigpacPorRecinto_.contains(l.claveRecinto())) {
            Error e;
            // An enclosure is identified by the applicant and its five reference parts; the
            // application takes no part in it.
            const RowList tiene = datos_.LeerLista(
                QStringLiteral("SELECT 1 FROM D00PCA WHERE FPCACIFNIF=? AND FPCACODPRV=? AND FPCACODMUN=? AND "
                               "FPCAPOLIGO=? AND FPCAPARCE=? AND FPCARECINT=?"),
                {cifNif_, l.provincia, l.municipio, l.poligono, l.parcela, l.recinto}, e);
            if (e) return e;
            SigpacRecuperado s;
            // SIGPAC is consulted only if the applicant lacks the enclosure. Otherwise the empty s
            // is stored, and escribe does not use it because it finds the saved row.
            if (!tiene.hasRow() && (e = leeSigpac(l, s))) return e;
            sigpacPorRecinto_.insert(l.claveRecinto(), s);
        }
        lineas_.append(l);
    }
    return {};
}

// Writes the parcels first, since each line needs the number its parcel received. Each row is
// prepared with InicializaTabla, filled with Campo and saved with Nuevo, in that order. It stops
// at the first error and leaves undoing to the caller's transaction.
Error Recuperacion::escribe(ProgressSink* progreso)
{
    // From the file's key (form, parcel) to the new one. A parcel read as (3, 7) and saved as
    // number 2 of form 1 gives (3, 7) to (1, 2).
    QHash<QPair<qlonglong, qlonglong>, QPair<int, int>> mapa;
    for (const ParcelaRecuperada& p : parcelas_) {
        if (Error e = datos_.InicializaTabla(kPag)) return e;
        // Asked for each parcel in turn, after the previous one was saved, as numbers run within
        // the product's form.
        const int numero = Funciones::SiguienteNumeroPA(datos_, p.impreso, cifNif_, solicitud_, false);
        datos_.Campo(kPag, QStringLiteral("FPAGCIFNIF"), cifNif_);
        datos_.Campo(kPag, QStringLiteral("FPAGCODSOL"), solicitud_);
        datos_.Campo(kPag, QStringLiteral("FPAGNUMIMP"), p.impreso);
        datos_.Campo(kPag, QStringLiteral("FPAGNUMPA"), numero);
        // Origin form and number equal the parcel's own: it is a new parcel and comes from no
        // earlier one of the application.
        datos_.Campo(kPag, QStringLiteral("FPAGIMPORI"), p.impreso);
        datos_.Campo(kPag, QStringLiteral("FPAGPAORI"), numero);
        datos_.Campo(kPag, QStringLiteral("FPAGNUMORD"),
                     qlonglong(Funciones::SiguienteParcelaAgricola(datos_, cifNif_, solicitud_)));
        for (const auto& [campo, valor] : p.campos) datos_.Campo(kPag, campo, valor);
        if (Error e = datos_.Nuevo(kPag, false)) return e;
        mapa.insert(p.origen, {p.impreso, numero});
        if (progreso) progreso->setValue(0);
    }

    for (const LineaRecuperada& l : lineas_) {
        if (progreso) progreso->setValue(0);
        // Always found: leeLineas kept only lines of parcels in parcelas_, and the loop above has
        // entered all of those in the map.
        const QPair<int, int> destino = mapa.value(l.origen);
        Error e;
        const RowList ultima = datos_.LeerLista(
            QStringLiteral("SELECT max(FPACNUMPAC) FROM D00PAC WHERE FPACCIFNIF=? AND FPACCODSOL=? AND FPACNUMIMP=? "
                           "AND FPACNUMPA=?"),
            {cifNif_, solicitud_, destino.first, destino.second}, e);
        if (e) return e;
        const QVariant mayor = ultima.value(0, 0);
        const qlonglong numeroLinea = mayor.isNull() ? 1 : mayor.toLongLong() + 1;

        // The applicant's enclosure, maybe one written a moment ago for an earlier line.
        const RowList guardado = datos_.LeerLista(
            QStringLiteral("SELECT FPCACOEAUT, FPCACAP FROM D00PCA WHERE FPCACIFNIF=? AND FPCACODPRV=? AND "
                           "FPCACODMUN=? AND FPCAPOLIGO=? AND FPCAPARCE=? AND FPCARECINT=?"),
            {cifNif_, l.provincia, l.municipio, l.poligono, l.parcela, l.recinto}, e);
        if (e) return e;
        // Stays null when there is nothing to compute, and FPACSUPSOL is then not set. That is the
        // case for every line of the present campaign.
        QVariant solicitada;
        if (guardado.hasRow()) {
            // The query gives the coefficient first and the CAP second, while SuperficieSolicitada
            // takes them the other way round.
            if (anterior_)
                solicitada = Funciones::SuperficieSolicitada(l.declarada, campanaNumero(guardado.value(1)),
                                                             campanaNumero(guardado.value(0)));
        } else {
            // Read beforehand by leeLineas, so no SIGPAC query is made inside the transaction.
            const SigpacRecuperado s = sigpacPorRecinto_.value(l.claveRecinto());
            if ((e = datos_.InicializaTabla(kPca))) return e;
            datos_.Campo(kPca, QStringLiteral("FPCACIFNIF"), cifNif_);
            datos_.Campo(kPca, QStringLiteral("FPCACODPRV"), l.provincia);
            datos_.Campo(kPca, QStringLiteral("FPCACODMUN"), l.municipio);
            datos_.Campo(kPca, QStringLiteral("FPCAPOLIGO"), l.poligono);
            datos_.Campo(kPca, QStringLiteral("FPCAPARCE"), l.parcela);
            datos_.Campo(kPca, QStringLiteral("FPCARECINT"), l.recinto);
            datos_.Campo(kPca, QStringLiteral("FPCANUMORD"),
                         qlonglong(Funciones::SiguienteParcelaCatastral(datos_, cifNif_)));
            datos_.Campo(kPca, QStringLiteral("FPCAALESIG"), false);
            // Three cases: a changed reference takes the area in the agency's file; one found in
            // SIGPAC takes that area turned from ares to hectares, so 12345 becomes 123.45;
            // otherwise 0.
            datos_.Campo(kPca, QStringLiteral("FPCASUPCAT"),
                         s.convertido ? l.catastral
                         : s.hallado  ? Funciones::Redondea(s.superficie / 100.0, 2)
                                      : 0.0);
            datos_.Campo(kPca, QStringLiteral("FPCACODUSO"), s.uso);
            if (anterior_) {
                // A converted reference gets no CAP, even if SIGPAC has a row for it.
                datos_.Campo(kPca, QStringLiteral("FPCACAP"), !s.convertido && s.hallado ? s.cap : 0.0);
                datos_.Campo(kPca, QStringLiteral("FPCACOEAUT"),
                             s.hallado && Solicitantes::EsUsoPastos(s.uso) ? 100 : 0);
            }
            // Same order as SigpacRecuperado::arboles.
            const char* const arboles[] = {"FPCANUMALM", "FPCANUMPIS", "FPCANUMALG", "FPCANUMNOG", "FPCANUMAVE"};
            for (int i = 0; i < 5; ++i) datos_.Campo(kPca, QLatin1String(arboles[i]), s.arboles[i]);
            if ((e = datos_.Nuevo(kPca, false))) return e;
            if (anterior_ && s.hallado) solicitada = Funciones::SuperficieSolicitada(l.declarada, s.cap, s.autoev);
        }

        if ((e = datos_.InicializaTabla(kPac))) return e;
        datos_.Campo(kPac, QStringLiteral("FPACCIFNIF"), cifNif_);
        datos_.Campo(kPac, QStringLiteral("FPACCODSOL"), solicitud_);
        datos_.Campo(kPac, QStringLiteral("FPACNUMIMP"), destino.first);
        datos_.Campo(kPac, QStringLiteral("FPACNUMPA"), destino.second);
        datos_.Campo(kPac, QStringLiteral("FPACNUMPAC"), numeroLinea);
        datos_.Campo(kPac, QStringLiteral("FPACNUMORD"),
                     qlonglong(Funciones::SiguienteParcelaAgricolaCatastral(datos_, cifNif_, solicitud_)));
        for (const auto& [campo, valor] : l.campos) datos_.Campo(kPac, campo, valor);
        // Set only if it was computed, so that a line without SIGPAC data is not given a requested
        // area of its own.
        if (!solicitada.isNull()) datos_.Campo(kPac, QStringLiteral("FPACSUPSOL"), solicitada);
        if ((e = datos_.Nuevo(kPac, false))) return e;
    }
    return {};
}

// The columns each file gives of its parcels and lines.
QStringList columnasParcelas(bool anterior)
{
    // The names must be those leeParcelas looks up. The two added below belong to the previous
    // campaign's file alone.
    QStringList c{
        QStringLiteral("IMPRESO"),           QStringLiteral("ID_PARC_AGR"), QStringLiteral("PROD_CULTIVO"),
        QStringLiteral("VAR_CULTIVO"),       QStringLiteral("SUP_PA"),      QStringLiteral("SEC_REG"),
        QStringLiteral("PASTOS_COMUN"),      QStringLiteral("AA_LINEA1"),   QStringLiteral("AA_LINEA2"),
        QStringLiteral("OL_APARCERIA"),      QStringLiteral("SOL_AYUDAS"),  QStringLiteral("ANCHURA_METROS"),
        QStringLiteral("MED_PDR"),           QStringLiteral("SEMILLA"),     QStringLiteral("METODO_IMPLANTACION"),
        QStringLiteral("METODO_ELIMINACION")};
    if (anterior) c << QStringLiteral("AA_ZMZD") << QStringLiteral("GEST_PODA");
    return c;
}

// Counterpart for leeLineas; here it is the present campaign's file that has two columns more.
QStringList columnasLineas(bool anterior)
{
    QStringList c{QStringLiteral("IMPRESO"),     QStringLiteral("ID_PARC_AGR"), QStringLiteral("COD_PROV"),
                  QStringLiteral("COD_MUN"),     QStringLiteral("COD_POLIG"),   QStringLiteral("COD_PARC"),
                  QStringLiteral("RECINTO"),     QStringLiteral("SUP_DEC"),     QStringLiteral("SUP_CATAS"),
                  QStringLiteral("CAS_NUM_ALM"), QStringLiteral("CAS_NUM_PIS"), QStringLiteral("CAS_NUM_ALG"),
                  QStringLiteral("CAS_NUM_NOG"), QStringLiteral("CAS_NUM_AVE")};
    if (!anterior) c << QStringLiteral("SUP_SUB") << QStringLiteral("NIF_SUB");
    return c;
}

// Shared by both phases of the bar, which shows it until the first parcel replaces it with its own
// count.
const QString kImportandoAnterior = QStringLiteral("Importando parcelas de la campaña anterior...");

}  // namespace

// Answers by the previous campaign's list only: true for 063, false for 020.
bool ConservaVariedadCero(const QString& producto)
{
    return kSinVariedadAnterior.split(QLatin1Char('-')).contains(producto);
}

int ClaseAnchura(double metros)
{
    if (metros < 1.8) return 0;
    return metros < 3.6 ? 1 : 2;
}

// Builds the sentence in singular or plural from the same pieces. With 3 it reads "No se han
// recuperado 3 parcelas porque los datos que tenían en la campaña anterior no son válidos para la
// presente campaña".
QString AvisoParcelasNoRecuperadas(int cuenta)
{
    const bool varias = cuenta > 1;
    // Most endings have no singular form, hence the empty default.
    auto si = [&](const char* plural, const char* singular = "") {
        return QString::fromUtf8(varias ? plural : singular);
    };
    return QStringLiteral("No se ha") + si("n") + QStringLiteral(" recuperado ") + QString::number(cuenta) +
           QStringLiteral(" parcela") + si("s") + QStringLiteral(" porque los datos que tenía") + si("n") +
           QStringLiteral(" en la campaña anterior no ") + si("son", "es") + QStringLiteral(" válido") + si("s") +
           QStringLiteral(" para la presente campaña");
}

// True only when the rows were written. False covers refusals, a stopped read, an unusable file
// and nothing to recover as well as failures; fallo tells the last apart. It is set to true on a
// reported failure and otherwise left alone, so the caller must start it at false. barra, espera,
// sigpac and fallo may be null.
bool RecuperaSuperficies(cClaseDatosADO& datos, Prompter& prompter, ProgressWindow* barra, ProgressWindow* espera,
                         Campana campana, const QString& carpeta, cClaseDatosDAO* sigpac, const QString& cifNif,
                         int solicitud, bool* fallo)
{
    const bool anterior = campana == Campana::Anterior;
    // Null whenever the bar is not on screen.
    ProgressSink* progreso = nullptr;
    // Can be called at any point, even twice, because it does nothing once progreso is null.
    auto ocultaBarra = [&] {
        if (progreso) barra->Oculta();
        progreso = nullptr;
    };
    // The bar is hidden first so that it is not left up behind the error message.
    auto falla = [&](Error e) {
        ocultaBarra();
        prompter.reportError(e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("IrAForm")));
        if (fallo) *fallo = true;
        return false;
    };
    // Asked before the file is opened; if changes are not permitted, nothing is read.
    if (!Funciones::PermiteCambios(datos, prompter, cifNif, solicitud)) return false;

    // A file that cannot be opened, or holds what cannot be kept, is told and nothing of it is written.
    auto noDisponible = [&](const Error& error) {
        (void)Funciones::AvisaCampanaNoDisponible(
            error, Funciones::RutaCampana(carpeta, campana), prompter,
            anterior ? QStringLiteral("No se podrán recuperar los datos de ") +
                           Product::edition(Product::kCampana - 1) + QStringLiteral(" versión Windows")
                     : QStringLiteral("No se podrán recuperar los datos de la declaración de la campaña actual"));
        return false;
    };
    Error e;
    // Owned here and closed on every way out of the function.
    const std::unique_ptr<cClaseDatosDAO> fichero = Funciones::AbreCampana(carpeta, campana, prompter, e);
    if (e) return noDisponible(e);

    // The reads of the agency's file, which a view of it that never ends would hold for ever, can be stopped from the
    // progress window; the recovery then ends with nothing written.
    ProgressSink* lectura = nullptr;
    if (espera) {
        lectura = &espera->Muestra(QString(), QStringLiteral("Leyendo ") + Funciones::FicheroCampana(campana), true);
        lectura->setRange(0, 0);
        // The check captures the pointer itself, so it does not notice when the outer lectura is
        // set to null; finLectura therefore has to remove it from the connection.
        fichero->Conexion().setCancelCheck([lectura] {
            lectura->setValue(0);
            return lectura->cancelled();
        });
    }
    // The check is removed before the window is hidden, so no later read can call it on a window
    // no longer shown. A second call does nothing.
    auto finLectura = [&] {
        if (!lectura) return;
        fichero->Conexion().setCancelCheck({});
        espera->Oculta();
        lectura = nullptr;
    };
    // Ends a read that did not finish. A stop by the user returns false with no message and
    // without setting fallo; anything else goes through falla.
    auto fallaLectura = [&](Error error) {
        const bool cancelada = Sqlite::isInterrupted(error);
        finLectura();
        return cancelada ? false : falla(error);
    };
    if (anterior) {
        // PideSubmedida14 works on the row this call leaves in the buffer, so nothing may be read
        // from the file between the two. An applicant without a row is not refused here.
        const bool hallado = Funciones::LeeSolicitudCampana(*fichero, cifNif, e);
        const bool sm14 = hallado && !e && PideSubmedida14(*fichero, e);
        if (e) return fallaLectura(e);
        if (sm14) {
            // The window goes away before the message appears.
            finLectura();
            prompter.message(kAvisoSubmedida14, Icon::Warning);
            return false;
        }
    }
    // Read from the program's own database; the answer is not used until the file has been read.
    const RowList complementaria = datos.LeerLista(
        QStringLiteral("SELECT FDE1COMREM FROM D00DE1 WHERE FDE1CIFNIF=? AND FDE1CODSOL=?"), {cifNif, solicitud}, e);
    if (e) return fallaLectura(e);
    const RowList parcelas =
        Funciones::FilasCampana(*fichero, Funciones::kCampanaParcelas, cifNif, columnasParcelas(anterior), e);
    if (e) return fallaLectura(e);
    const RowList lineas =
        Funciones::FilasCampana(*fichero, Funciones::kCampanaRecintos, cifNif, columnasLineas(anterior), e);
    if (e) return fallaLectura(e);
    // Both sets of rows are in memory by now, and the file is not read again.
    finLectura();
    // A complementary application recovers nothing. The previous campaign is judged by its parcels
    // and the present one by its lines, so a present file with parcels but no lines ends here,
    // silently.
    if (Funciones::NuloACeroDoble(complementaria.value(0, 0)) != 0 || (anterior ? parcelas : lineas).isEmpty())
        return false;

    Recuperacion r(datos, prompter, campana, sigpac, cifNif, solicitud);
    // Only the previous campaign shows this bar; otherwise progreso stays null and the steps below
    // skip it.
    if (anterior && barra) {
        progreso = &barra->Muestra(QString(), kImportandoAnterior, false);
        progreso->setRange(0, parcelas.rowCount());
        progreso->setValue(0);
        progreso->setText(kImportandoAnterior);
    }
    if ((e = r.leeParcelas(parcelas, progreso))) return falla(e);
    // Lines are not read once a parcel held an unkeepable value.
    if (!r.valoresNoValidos() && (e = r.leeLineas(lineas))) return falla(e);
    // Tested after both reads and before the transaction, so the whole file is refused with
    // nothing written.
    if (r.valoresNoValidos()) {
        ocultaBarra();
        return noDisponible({});
    }
    if (progreso) {
        // The enclosure phase shows the bar afresh, without advancing it.
        barra->Oculta();
        progreso = &barra->Muestra(QString(), kImportandoAnterior, false);
        progreso->setValue(0);
        progreso->setText(kImportandoAnterior);
    }
    // Parcels, enclosures and lines go in together: an error in any row comes back here and is
    // reported once.
    if ((e = datos.EnTransaccion([&] { return r.escribe(progreso); }))) return falla(e);
    ocultaBarra();
    prompter.message(QStringLiteral("Declaración de superficies del CIF/NIF ") + cifNif + QStringLiteral(" recuperada"),
                     Icon::Information);
    // Told only after a successful write, since the count means nothing if the recovery failed.
    if (r.omitidas() > 0) prompter.message(AvisoParcelasNoRecuperadas(r.omitidas()), Icon::Warning);
    return true;
}

// Makes the offer only for an application with no parcels yet, so recovered ones are not mixed
// with others. Returns what RecuperaSuperficies returns, or false if no question was asked or none
// was answered Yes.
bool OfreceRecuperarSuperficies(cClaseDatosADO& datos, Prompter& prompter, ProgressWindow* barra,
                                ProgressWindow* espera, const QString& carpetaActual, const QString& carpetaAnterior,
                                cClaseDatosDAO* sigpac, const QString& cifNif, int solicitud,
                                bool complementariaRemolacha, bool* fallo)
{
    // Checked before any query: without a folder there is no file to offer.
    if (complementariaRemolacha || (carpetaActual.isEmpty() && carpetaAnterior.isEmpty())) return false;
    Error e;
    const RowList parcelas = datos.LeerLista(
        QStringLiteral("SELECT 1 FROM D00PAG WHERE FPAGCIFNIF=? AND FPAGCODSOL=? LIMIT 1"), {cifNif, solicitud}, e);
    // A failed query must not pass for "no parcels", which would lead to the question.
    if (e) {
        prompter.reportError(e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("IrAForm")));
        if (fallo) *fallo = true;
        return false;
    }
    if (parcelas.hasRow()) return false;
    const auto campana = PreguntaRecuperacion(
        prompter, carpetaActual, carpetaAnterior,
        QStringLiteral(" ¿Desea recuperar la última declaración de superficies completa de la campaña actual?"),
        QStringLiteral("RECUPERACIÓN DE LA CAMPAÑA ANTERIOR: "),
        QStringLiteral(" ¿Desea recuperar la última declaración de superficies completa del ") +
            Product::edition(Product::kCampana - 1) + QLatin1Char('?'));
    if (!campana) return false;
    // The folder has to be that of the campaign whose question was accepted.
    return RecuperaSuperficies(datos, prompter, barra, espera, *campana,
                               *campana == Campana::Actual ? carpetaActual : carpetaAnterior, sigpac, cifNif, solicitud,
                               fallo);
}

}  // namespace Solicitudes
