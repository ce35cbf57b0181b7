/*
 * Imports a file of fixed-width records into an application's parcel tables. leeFichero passes
 * every line to CodigosControl and every line after the header to Importacion::lee, which checks
 * the records and keeps them in memory. ImportaDelimitador then asks about replacing existing
 * data, compares the check values, reports a bad line and looks for overlaps. Only when all of
 * that has passed does Importacion::escribe write the rows, in one transaction. The Registro
 * functions give the column layout that lee checks against and that escribe partly uses to name
 * the database columns.
 */
#include "applications/importa_delimitador.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cmath>

#include "applications/recuperar_superficies.h"
#include "applications/solicitud.h"
#include "shell/db/solicitud_cerrada.h"
#include "shell/db/cuadro_asr.h"
#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_cascada.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/text/cp1252.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/import_file.h"
#include "shell/text/interaction.h"
#include "shell/text/lineas_ayuda.h"
#include "shell/text/registros_remesa.h"
#include "shell/text/text_file.h"

namespace Solicitudes {

namespace {

using FixedRecord::Layout;
using FixedRecord::Values;

const QString kDelPag = QStringLiteral("D00PAG");
const QString kDelPac = QStringLiteral("D00PAC");
const QString kDelPca = QStringLiteral("D00PCA");
const QString kDelDec = QStringLiteral("D00DEC");
const QString kDelDe1 = QStringLiteral("D00DE1");

// These endings build field and column names alike: ALM gives the fields RECALM and LINALM and the
// columns FPCANUMALM and FPACNUMALM. Their order also fixes the positions in RegistroREC, so it
// cannot be changed freely.
const char* const kArbolesRec[] = {"ALM", "PIS", "ALG", "NOG", "AVE"};

// Sub-measure codes and the application flags they set ("PV" sets two).
const QList<QPair<QString, QString>>& flagsSubmedida()
{
    // The codes do not mirror the flag names: S9 sets FDECSOLS9A, while 9A sets FDECSOLS9B.
    static const QList<QPair<QString, QString>> l = {
        {"21", "FDECSOLMF"},  {"1A", "FDECSOLS1A"}, {"1B", "FDECSOLS1B"}, {"S2", "FDECSOLSM2"},
        {"S3", "FDECSOLSM3"}, {"S4", "FDECSOLSM4"}, {"S5", "FDECSOLSM5"}, {"S7", "FDECSOLSM7"},
        {"S9", "FDECSOLS9A"}, {"9A", "FDECSOLS9B"}, {"12", "FDECSOLS12"}, {"SA", "FDECSOLS13"},
        {"14", "FDECSOLS14"}, {"PV", "FDECSOLS14"}, {"PV", "FDECSOLP14"}, {"16", "FDECSOLS16"},
    };
    return l;
}

// Whole hundredths to a figure with two decimals: 12345 gives 123.45.
double hectareas(qlonglong centesimas) { return Funciones::Redondea(double(centesimas) / 100.0, 2); }

qlonglong entero(const Values& v, const char* campo) { return v.value(QLatin1String(campo)).toLongLong(); }
QString texto(const Values& v, const char* campo) { return v.value(QLatin1String(campo)).toString(); }

// Pads on the left to nine characters, so an eight-character number gets one leading blank and an
// empty one becomes nine blanks. A longer one is not cut.
QString nifAlineado(const QString& nif) { return nif.trimmed().rightJustified(9, QLatin1Char(' ')); }

struct RecintoRec {
    QString provincia, municipio;
    qlonglong poligono = 0, parcela = 0, recinto = 0;
    // The bars keep neighbouring numbers apart: polygon 1 with parcel 11 and polygon 11 with
    // parcel 1 give different keys. It serves as key of sigpacCache_ and for the comparison in
    // solapa.
    QString clave() const
    {
        return provincia + QLatin1Char('|') + municipio + QLatin1Char('|') + QString::number(poligono) +
               QLatin1Char('|') + QString::number(parcela) + QLatin1Char('|') + QString::number(recinto);
    }
};

// PARCELASIG is the parcel within the polygon. PARCELA is another number, the one that identifies
// the declared parcel within its form.
RecintoRec recintoDe(const Values& v)
{
    return {texto(v, "PROVINCIA"), texto(v, "MUNICIPIO"), entero(v, "POLIGONO"), entero(v, "PARCELASIG"),
            entero(v, "RECINTO")};
}

// One REC line to write.
struct LineaRec {
    Values v;
    RecintoRec recinto;
    double superficie = 0;
    int numero = 0;  // within its parcel
};

// A run of REC lines with the same form and parcel number. Product, variety, aid lines and zone
// are those of the first line; later lines only add to superficie, aparceria and lineasRec.
struct ParcelaRec {
    Values v;  // the first line's
    int impreso = 0;
    int numero = 0;
    double superficie = 0;
    bool aparceria = false;
    QString variedad, lineas, cuadro;
    QList<LineaRec> lineasRec;
};

// A REC line as the overlap check reads it: its fields and its flag X as the file has it.
struct RecLeido {
    Values v;
    QString flagX;
};

// The two check values of the file's lines, counted as the lines are read.
class CodigosControl {
public:
    // Both values start from the applicant's number, so the same lines under another applicant are
    // counted from another start. dgf_ is initialised from dg_, which therefore has to stay
    // declared before it.
    explicit CodigosControl(const QString& cifNif) : dg_(Funciones::CodigoControlSigue(0, cifNif)), dgf_(dg_) {}
    void linea(const QString& l, bool primera)
    {
        if (primera) corta_ = l.size() < 4;
        // Of the header only the first 24 characters count. The check values stand in it from
        // column 31 on and cannot be part of their own calculation.
        dg_ = Funciones::CodigoControlSigue(dg_, l.left(3).toUpper() == QLatin1String("CAB") ? QStringView(l).left(24)
                                                                                             : QStringView(l));
        // Column 4 is the form number. Only REC lines of forms 4 and 5 enter the afforestation
        // value, while dg_ counts these lines too.
        if (l.left(3).toUpper() == QLatin1String("REC") &&
            (l.mid(3, 1) == QLatin1String("4") || l.mid(3, 1) == QLatin1String("5"))) {
            dgf_ = Funciones::CodigoControlSigue(dgf_, l);
            forestal_ = true;
        }
    }
    // A file without lines, or with a first line under four characters, gives 0 for both values.
    // dgf is also 0 when no line of form 4 or 5 was seen.
    int dg() const { return corta_ ? 0 : dg_; }
    int dgf() const { return corta_ || !forestal_ ? 0 : dgf_; }

private:
    int dg_;
    int dgf_;
    bool corta_ = true;  // no first line yet, or one of fewer than four characters
    bool forestal_ = false;
};

// Holds one file's import in two phases: lee collects and checks line by line, then escribe stores
// what was collected. solapa belongs between them, as it needs all the REC lines. The collected
// state is never reset, so each file needs an object of its own.
class Importacion {
public:
    Importacion(cClaseDatosADO& datos, cClaseDatosDAO* sigpac, const QString& cifNif, int solicitud)
        : datos_(datos), sigpac_(sigpac), cifNif_(cifNif), solicitud_(solicitud)
    {
    }

    // Reads one line after the header, keeping what a record holds; a fault sets its line number and reason.
    Error lee(int numero, const QString& linea, int& lineaMala, QString& motivo);
    bool solapa(bool sinForestacionPrevia, Error& error);
    Error escribe(bool reemplazaTodo, bool reemplazaForestacion, int dg, int dgf, bool soloForestacion,
                  ProgressSink* progreso, int total);
    // The records that escribe writes, one step of the bar each.
    int aEscribir() const { return escritas_; }

private:
    Error sigpacSuperficie(const RecintoRec& r, std::optional<double>& superficie);
    Error escribeParcela(const ParcelaRec& p);
    Error escribeRecinto(const LineaRec& l);

    cClaseDatosADO& datos_;
    cClaseDatosDAO* sigpac_;
    QString cifNif_;
    int solicitud_;
    QList<ParcelaRec> parcelas_;
    QList<QPair<QString, Values>> otros_;  // PCE, PSF, P17 in file order
    QList<RecLeido> recs_;                 // every REC line read, for the overlap check
    // Areas already looked up. An enclosure that was not found is kept too, as an empty value, so
    // it is not asked for again.
    QHash<QString, std::optional<double>> sigpacCache_;
    QSet<QString> flagsDec_;
    bool subrogacion_ = false;
    // 0 means that the number has not been read yet.
    long siguientePca_ = 0;
    int escritas_ = 0;
    // What the lines read so far have looked up, and the parcel the last REC line belongs to.
    QHash<QString, bool> productos_;
    // Known answers keyed by product and variety, negative ones included, so each pair costs one
    // query.
    QHash<QString, bool> variedades_;
    QHash<QString, QString> cuadros_;
    // Form and parcel numbers already begun; lee uses them to notice a parcel that comes back
    // after another one.
    QSet<QPair<int, int>> vistas_;
    // An index and not a pointer, because parcelas_ may move its elements as it grows; -1 before
    // the first parcel.
    qsizetype actual_ = -1;
};

// Gives the registered area of an enclosure, or leaves superficie empty when there is no sigpac_
// database or no row for it. A failed query returns before the cache is filled, so a failure is
// not remembered as "not found".
Error Importacion::sigpacSuperficie(const RecintoRec& r, std::optional<double>& superficie)
{
    superficie.reset();
    const QString clave = r.clave();
    if (const auto it = sigpacCache_.constFind(clave); it != sigpacCache_.constEnd()) {
        superficie = *it;
        return {};
    }
    if (sigpac_) {
        Error e;
        const RowList fila = sigpac_->LeerLista(
            QStringLiteral("SELECT FSIGSUPTOT FROM ") + Funciones::TablaSigpac() +
                QStringLiteral(" WHERE fSigCodMun=? AND fSigPoligo=? AND fSigParce=? AND fSigRecint=?"),
            {r.provincia + r.municipio, r.poligono, r.parcela, r.recinto}, e);
        if (e) return e;
        // FSIGSUPTOT is divided by 100: 25050 gives 250.50. A null area counts as 0, which is not
        // the same as a missing row.
        if (fila.hasRow()) superficie = Funciones::Redondea(Funciones::NuloACeroDoble(fila.value(0)) / 100.0, 2);
    }
    sigpacCache_.insert(clave, superficie);
    return {};
}

// Has two ways to fail. The returned Error stands for a database failure; a fault in the file
// returns no error and fills lineaMala and motivo instead. A caller has to look at both.
Error Importacion::lee(int numero, const QString& linea, int& lineaMala, QString& motivo)
{
    const QString tipo = linea.left(3).toUpper();
    const Layout* layout = tipo == QLatin1String("REC")   ? &RegistroREC()
                           : tipo == QLatin1String("PCE") ? &RegistroPCE()
                           : tipo == QLatin1String("PSF") ? &RegistroPSF()
                           : tipo == QLatin1String("P17") ? &RegistroP17()
                                                          : nullptr;
    // A line of any other type is passed over without a fault. It still counts in the check
    // values, which are computed before this call.
    if (!layout) return {};
    auto falla = [&](const QString& por) {
        lineaMala = numero;
        motivo = QStringLiteral("registro ") + tipo + QStringLiteral(", ") + por;
        return Error{};
    };
    Values v;
    // An empty fault text means that the line fits its layout and that v now holds its fields.
    if (const QString f = ImportFile::fault(linea, *layout, &v); !f.isEmpty()) return falla(f);
    if (layout != &RegistroREC()) {
        otros_.append({tipo, v});
        ++escritas_;
        return {};
    }
    // Flag X as the file has it: the flags field is read trimmed.
    recs_.append({v, linea.mid(36, 1)});
    const qlonglong centesimas = entero(v, "SUPERFICIE");
    // A line with no area is already in recs_ and takes part in the overlap check, but it makes
    // neither a parcel nor a row, nor a step of the progress bar.
    if (centesimas == 0) return {};
    const int impreso = int(entero(v, "IMPRESO"));
    const int parcela = int(entero(v, "PARCELA"));
    // Column 92, the field APARCE.
    const bool aparcera = linea.mid(91, 1) == QLatin1String("S");
    if (actual_ < 0 || parcelas_[actual_].impreso != impreso || parcelas_[actual_].numero != parcela) {
        if (vistas_.contains({impreso, parcela}))
            return falla(QStringLiteral("las líneas de la parcela %1-%2 no van seguidas").arg(impreso).arg(parcela));
        vistas_.insert({impreso, parcela});
        ParcelaRec p;
        p.v = v;
        p.impreso = impreso;
        p.numero = parcela;
        const QString producto = texto(v, "PRODUCTO");
        Error e;
        // The answer is kept whether or not the product exists, so a product repeated over many
        // parcels costs one read.
        if (!productos_.contains(producto)) {
            const bool hay = datos_.LeerFila(QStringLiteral("M00PRD"), QStringLiteral("FPRDCODIGO=?"), {producto}, e);
            if (e) return e;
            productos_.insert(producto, hay);
        }
        if (!productos_.value(producto)) return falla(QStringLiteral("el producto %1 no existe").arg(producto));
        // The variety has to be translated before the lookup below, because M00VAR is searched
        // with the translated code.
        p.variedad = VariedadDelimitador(producto, texto(v, "VARIEDAD"));
        const QString clave = producto + QLatin1Char('|') + p.variedad;
        if (!variedades_.contains(clave)) {
            const RowList f =
                datos_.LeerLista(QStringLiteral("SELECT 1 FROM M00VAR WHERE FVARCODPRD=? AND FVARCODIGO=? LIMIT 1"),
                                 {producto, p.variedad}, e);
            if (e) return e;
            variedades_.insert(clave, f.hasRow());
        }
        if (!variedades_.value(clave))
            return falla(QStringLiteral("la variedad %1 del producto %2 no existe").arg(p.variedad, producto));
        QString letras;
        // Taken from the raw line, columns 23 to 38, because each position stands for one letter:
        // an S in the third place adds the third letter of kLetrasREC. Leading blanks trimmed away
        // would shift them all.
        const QString banderas = linea.mid(22, 16);
        for (int k = 0; k < kLetrasREC.size(); ++k)
            if (banderas.mid(k, 1) == QLatin1String("S")) letras += kLetrasREC.at(k);
        p.lineas = Funciones::OrdenaLineasAyuda(letras);
        const bool seis = linea.mid(89, 1) == QLatin1String("S");
        const QString zona = texto(v, "ZMZD");
        // The key contains everything that varies in the call to CuadroASR: product, aid lines,
        // the mark in column 90 and the zone. An input added to that call has to be added here
        // too, or parcels would share a wrong result.
        const QString claveCuadro =
            producto + QLatin1Char('|') + p.lineas + QLatin1Char('|') + QString::number(seis) + zona;
        if (!cuadros_.contains(claveCuadro)) {
            // The product row stays in the buffer for the ASR list.
            if (!datos_.LeerFila(QStringLiteral("M00PRD"), QStringLiteral("FPRDCODIGO=?"), {producto}, e) || e)
                return e;
            cuadros_.insert(claveCuadro,
                            Funciones::CuadroASR(datos_, QStringLiteral("M00PRD"), QStringLiteral("Prd"), p.lineas,
                                                 seis, zona == QLatin1String("ZM"), zona == QLatin1String("ZD")));
        }
        p.cuadro = cuadros_.value(claveCuadro);
        parcelas_.append(p);
        actual_ = parcelas_.size() - 1;
    }
    ParcelaRec& actual = parcelas_[actual_];
    LineaRec l;
    l.v = v;
    l.recinto = recintoDe(v);
    l.superficie = hectareas(centesimas);
    // Lines count from 1 within their parcel; the number is taken before the line is appended.
    l.numero = int(actual.lineasRec.size()) + 1;
    // Rounded after every addition so that binary remainders do not build up: 0.1 and 0.2 give
    // exactly the stored 0.3.
    actual.superficie = Funciones::Redondea(actual.superficie + l.superficie, 2);
    // One line with the mark is enough to set it for the whole parcel.
    actual.aparceria = actual.aparceria || aparcera;
    actual.lineasRec.append(l);
    ++escritas_;
    return {};
}

// Tells whether the file's lines and the parcels already declared use more of an enclosure than it
// has. It looks only at REC lines with flag X at N whose enclosure the application already uses,
// and stops at the first that exceeds its area. On false the caller must still look at error.
bool Importacion::solapa(bool sinForestacionPrevia, Error& error)
{
    for (const RecLeido& leido : recs_) {
        if (leido.flagX != QLatin1String("N")) continue;
        const RecintoRec r = recintoDe(leido.v);
        // When the stored afforestation is going to be replaced, only forms up to 3 are added up,
        // so the lines about to go do not count against the new ones.
        const RowList usada = datos_.LeerLista(
            QStringLiteral("SELECT sum(FPACSUPSEM) FROM D00PAC WHERE FPACCIFNIF=? AND FPACCODSOL=? AND FPACCODPRV=? "
                           "AND FPACCODMUN=? AND FPACPOLIGO=? AND FPACPARCE=? AND FPACRECINT=?") +
                (sinForestacionPrevia ? QStringLiteral(" AND FPACNUMIMP<=3") : QString()),
            {cifNif_, solicitud_, r.provincia, r.municipio, r.poligono, r.parcela, r.recinto}, error);
        if (error) return false;
        // A sum over no rows still returns one row, with null in it. That null is how an enclosure
        // not yet used is recognised.
        if (!usada.hasRow() || usada.value(0).isNull()) continue;
        const double sup = Funciones::NuloACeroDoble(usada.value(0));
        std::optional<double> a;
        if ((error = sigpacSuperficie(r, a))) return false;
        double t = 0;
        // Adds up every line of the file on the same enclosure, not just those with the flag, so
        // several small lines cannot slip through one by one.
        if (sup > 0)
            for (const RecLeido& otro : recs_)
                if (recintoDe(otro.v).clave() == r.clave()) t += hectareas(entero(otro.v, "SUPERFICIE"));
        // With 2.00 stored, 1.50 in the file and a registered area of 3.00, the sum of 3.50
        // exceeds it and there is an overlap; a sum of exactly 3.00 is accepted. Without a
        // registered area the limit is 0, so any stored area counts as overlap.
        if (a.value_or(0) < std::abs(sup + t)) return true;
    }
    return false;
}

// Only fills the D00PAG buffer. escribe adds the order number and inserts the row, so nothing may
// initialise that buffer again in between.
Error Importacion::escribeParcela(const ParcelaRec& p)
{
    const Values& v = p.v;
    if (Error e = datos_.InicializaTabla(kDelPag)) return e;
    auto campo = [&](const char* c, const QVariant& valor) { datos_.Campo(kDelPag, QLatin1String(c), valor); };
    campo("FPAGCIFNIF", cifNif_);
    campo("FPAGCODSOL", solicitud_);
    campo("FPAGNUMIMP", p.impreso);
    campo("FPAGNUMPA", p.numero);
    campo("FPAGSUPPA", p.superficie);
    campo("FPAGCODPRD", texto(v, "PRODUCTO"));
    campo("FPAGCODVAR", p.variedad);
    campo("FPAGIDCRO", 0);
    campo("FPAGLINAYU", p.lineas);
    campo("FPAGCUAASR", p.cuadro);
    const QString secreg = texto(v, "SECREG");
    // A blank mark in the file is stored as S.
    campo("FPAGSECREG", secreg.isEmpty() ? QStringLiteral("S") : secreg);
    campo("FPAGMEDPDR", texto(v, "MEDPDR") == QLatin1String("S"));
    campo("FPAGPASCOM", texto(v, "PASCOM") == QLatin1String("S"));
    campo("FPAGAPARCE", p.aparceria);
    campo("FPAGSEMILL", texto(v, "SEMILL"));
    // The width comes in hundredths: 350 is passed to ClaseAnchura as 3.5.
    campo("FPAGANCHUR", ClaseAnchura(double(entero(v, "ANCHURA")) / 100.0));
    campo("FPAGMETIMP", texto(v, "METIMP"));
    campo("FPAGMETELI", texto(v, "METELI"));
    campo("FPAGAMB1", texto(v, "AMB1"));
    campo("FPAGAMB2", texto(v, "AMB2"));
    campo("FPAGZMZD", texto(v, "ZMZD"));
    campo("FPAGPODA", entero(v, "PODA"));
    campo("FPAGFORNEX", texto(v, "FORNEX"));
    campo("FPAGFORCES", texto(v, "FORCES"));
    campo("FPAGFORTEX", texto(v, "FORTEX"));
    campo("FPAGFORTIP", texto(v, "FORTIP"));
    // A parcel from the file is its own origin, so the original form and parcel numbers equal the
    // current ones.
    campo("FPAGIMPORI", p.impreso);
    campo("FPAGPAORI", p.numero);
    campo("FPAGALTMOD", false);
    campo("FPAGMODIFI", false);
    return {};
}

// Creates or refreshes the applicant's row for one enclosure. D00PCA is keyed by applicant and
// enclosure, without the application number, so the row may already exist from an earlier line or
// another application; that one is updated and keeps its FPCANUMORD.
Error Importacion::escribeRecinto(const LineaRec& l)
{
    const Values& v = l.v;
    const RecintoRec& r = l.recinto;
    Error e;
    const bool existe = datos_.LeerFila(
        kDelPca,
        QStringLiteral(
            "FPCACIFNIF=? AND FPCACODPRV=? AND FPCACODMUN=? AND FPCAPOLIGO=? AND FPCAPARCE=? AND FPCARECINT=?"),
        {cifNif_, r.provincia, r.municipio, r.poligono, r.parcela, r.recinto}, e);
    if (e) return e;
    const bool alegacion = texto(v, "ALESIG") == QLatin1String("S");
    if (existe) {
        // The allegation mark can only be raised: a stored mark stays even if this line has none.
        if (Funciones::NuloACeroDoble(datos_.Campo(kDelPca, QStringLiteral("FPCAALESIG"))) == 0)
            datos_.Campo(kDelPca, QStringLiteral("FPCAALESIG"), alegacion);
    } else {
        if ((e = datos_.InicializaTabla(kDelPca))) return e;
        datos_.Campo(kDelPca, QStringLiteral("FPCACIFNIF"), cifNif_);
        datos_.Campo(kDelPca, QStringLiteral("FPCACODPRV"), r.provincia);
        datos_.Campo(kDelPca, QStringLiteral("FPCACODMUN"), r.municipio);
        datos_.Campo(kDelPca, QStringLiteral("FPCAPOLIGO"), r.poligono);
        datos_.Campo(kDelPca, QStringLiteral("FPCAPARCE"), r.parcela);
        datos_.Campo(kDelPca, QStringLiteral("FPCARECINT"), r.recinto);
        // The applicant's next number is read once in the transaction and counted on from there.
        if (siguientePca_ == 0) siguientePca_ = Funciones::SiguienteParcelaCatastral(datos_, cifNif_);
        datos_.Campo(kDelPca, QStringLiteral("FPCANUMORD"), qlonglong(siguientePca_++));
        datos_.Campo(kDelPca, QStringLiteral("FPCAALESIG"), alegacion);
    }
    std::optional<double> sigpac;
    if ((e = sigpacSuperficie(r, sigpac))) return e;
    // The registered area wins; the file's own SUPRECINTO, in hundredths, is used only when the
    // enclosure was not found. Both end up in the same unit.
    datos_.Campo(kDelPca, QStringLiteral("FPCASUPCAT"), sigpac ? *sigpac : hectareas(entero(v, "SUPRECINTO")));
    datos_.Campo(kDelPca, QStringLiteral("FPCACAP"), entero(v, "CAP"));
    datos_.Campo(kDelPca, QStringLiteral("FPCACOEAUT"), entero(v, "COEAUT"));
    for (const char* a : kArbolesRec)
        datos_.Campo(kDelPca, QStringLiteral("FPCANUM") + QLatin1String(a),
                     v.value(QStringLiteral("REC") + QLatin1String(a)));
    return existe ? datos_.Actualizar(kDelPca, false) : datos_.Nuevo(kDelPca, false);
}

// Works in this order: deletes what is being replaced, inserts parcels with their enclosures and
// lines, inserts the other records, and finally updates the header rows with what was learnt on
// the way. It must run inside the caller's transaction, since an error can come after part of the
// rows is written.
Error Importacion::escribe(bool reemplazaTodo, bool reemplazaForestacion, int dg, int dgf, bool soloForestacion,
                           ProgressSink* progreso, int total)
{
    const QVariantList clave{cifNif_, solicitud_};
    if (reemplazaTodo) {
        if (Error e = Funciones::BorrarDeTabla(datos_, kDelPag, QStringLiteral("FPAGCIFNIF=? AND FPAGCODSOL=?"), clave))
            return e;
        if (Error e = Funciones::BorrarEnCascada(datos_, kDelPag, clave)) return e;
    } else if (reemplazaForestacion) {
        // Each afforestation parcel goes with its own dependants; other parcels keep their lines.
        Error e;
        const RowList forestales = datos_.LeerLista(
            QStringLiteral("SELECT FPAGNUMIMP, FPAGNUMPA FROM D00PAG WHERE FPAGCIFNIF=? AND FPAGCODSOL=? AND "
                           "FPAGCODPRD='400'"),
            clave, e);
        if (e) return e;
        for (const QVariantList& f : forestales.rows()) {
            const QVariantList k{cifNif_, solicitud_, f.value(0), f.value(1)};
            if ((e = Funciones::BorrarEnCascada(datos_, kDelPag, k))) return e;
            if ((e = Funciones::BorrarDeTabla(datos_, kDelPag,
                                              QStringLiteral("FPAGCIFNIF=? AND FPAGCODSOL=? AND FPAGNUMIMP=? AND "
                                                             "FPAGNUMPA=?"),
                                              k)))
                return e;
        }
        // The plan comes again with the file; the files taken over went with their parcels.
        if ((e = Funciones::BorrarDeTabla(datos_, QStringLiteral("D00P17"),
                                          QStringLiteral("FP17CIFNIF=? AND FP17CODSOL=?"), clave)))
            return e;
    }

    // Starts at 1 because total is the record count plus one. With 9 records the total is 10, and
    // the ninth step brings the bar to 10 and the text to 100%.
    int hechas = 1;
    auto avanza = [&](int n) {
        if (!progreso) return;
        hechas += n;
        progreso->setValue(hechas);
        progreso->setText(QStringLiteral("Importando recintos del delimitador gráfico ... ") +
                          QString::number(qlonglong(hechas) * 100 / qMax(total, 1)) + QLatin1Char('%'));
    };
    // Parcels are numbered from 1 in file order, across all forms.
    int orden = 0;
    for (const ParcelaRec& p : parcelas_) {
        if (Error e = escribeParcela(p)) return e;
        datos_.Campo(kDelPag, QStringLiteral("FPAGNUMORD"), ++orden);
        if (Error e = datos_.Nuevo(kDelPag, false)) return e;
        for (const QString& amb : {texto(p.v, "AMB1"), texto(p.v, "AMB2")}) {
            if (amb.isEmpty()) continue;
            flagsDec_.insert(QStringLiteral("FDECSOLAMB"));
            // The whole list is searched without stopping at the first match, because PV appears
            // twice and must set FDECSOLS14 and FDECSOLP14. A code that is not listed still leaves
            // FDECSOLAMB set.
            for (const auto& [codigo, flag] : flagsSubmedida())
                if (codigo == amb) flagsDec_.insert(flag);
        }
        const QString zona = texto(p.v, "ZMZD");
        if (zona == QLatin1String("ZM")) flagsDec_.insert(QStringLiteral("FDECSOLIC"));
        if (zona == QLatin1String("ZD")) flagsDec_.insert(QStringLiteral("FDECSOLIC2"));
        for (const LineaRec& l : p.lineasRec) {
            // The enclosure row is brought up to date before the line that refers to it is
            // inserted.
            if (Error e = escribeRecinto(l)) return e;
            const Values& v = l.v;
            if (Error e = datos_.InicializaTabla(kDelPac)) return e;
            auto campo = [&](const char* c, const QVariant& valor) { datos_.Campo(kDelPac, QLatin1String(c), valor); };
            campo("FPACCIFNIF", cifNif_);
            campo("FPACCODSOL", solicitud_);
            campo("FPACNUMIMP", p.impreso);
            campo("FPACNUMPA", p.numero);
            campo("FPACNUMPAC", l.numero);
            campo("FPACCODPRV", l.recinto.provincia);
            campo("FPACCODMUN", l.recinto.municipio);
            campo("FPACPOLIGO", l.recinto.poligono);
            campo("FPACPARCE", l.recinto.parcela);
            campo("FPACRECINT", l.recinto.recinto);
            campo("FPACSUPSEM", l.superficie);
            // The LIN counts belong to this line; the REC counts of the same trees went to the
            // enclosure in escribeRecinto.
            for (const char* a : kArbolesRec)
                datos_.Campo(kDelPac, QStringLiteral("FPACNUM") + QLatin1String(a),
                             v.value(QStringLiteral("LIN") + QLatin1String(a)));
            // This field has a finer unit than the other areas and is divided by 10000: 25000
            // gives 2.50.
            campo("FPACSUPSOL", Funciones::Redondea(double(entero(v, "SUPSOL")) / 10000.0, 2));
            const double subrogada = hectareas(entero(v, "SUPSUB"));
            campo("FPACSUPSUB", subrogada);
            campo("FPACNIFSUB", nifAlineado(texto(v, "NIFSUB")));
            if (Error e = datos_.Nuevo(kDelPac, false)) return e;
            // One line with a subrogated area is enough; the mark itself is set at the end, with
            // the header row.
            if (subrogada > 0) subrogacion_ = true;
            avanza(1);
        }
    }

    for (const auto& [tipo, v] : otros_) {
        QString tabla, prefijo;
        const Layout* layout = nullptr;
        if (tipo == QLatin1String("PCE")) {
            tabla = QStringLiteral("D00DCE"), prefijo = QStringLiteral("FDCE"), layout = &RegistroPCE();
        } else if (tipo == QLatin1String("PSF")) {
            tabla = QStringLiteral("D00TAF"), prefijo = QStringLiteral("FTAF"), layout = &RegistroPSF();
        } else {
            tabla = QStringLiteral("D00P17"), prefijo = QStringLiteral("FP17"), layout = &RegistroP17();
        }
        if (Error e = datos_.InicializaTabla(tabla)) return e;
        datos_.Campo(tabla, prefijo + QStringLiteral("CIFNIF"), cifNif_);
        datos_.Campo(tabla, prefijo + QStringLiteral("CODSOL"), solicitud_);
        // The fields of these three layouts are named like their database columns, so they are
        // copied by name. A field added to the layout with the table's prefix is stored without
        // further code; one with another name is passed over.
        for (const FixedRecord::Field& f : layout->fields) {
            if (!f.name.startsWith(prefijo)) continue;  // the record type
            QVariant valor = v.value(f.name);
            // These columns do not go in as read: the two areas change from hundredths to two
            // decimals, and the tax number is aligned to nine places.
            if (f.name == QLatin1String("FTAFSUPSFO") || f.name == QLatin1String("FP17SUP"))
                valor = hectareas(valor.toLongLong());
            else if (f.name == QLatin1String("FTAFNIFSFO"))
                valor = nifAlineado(valor.toString());
            datos_.Campo(tabla, f.name, valor);
        }
        if (Error e = datos_.Nuevo(tabla, false)) return e;
        avanza(1);
    }

    Error e;
    if (!datos_.LeerFila(kDelDec, QStringLiteral("FDECCIFNIF=? AND FDECCODSOL=?"), clave, e) || e) return e;
    // Flags are only ever set here. One that was already on stays on even if the file has nothing
    // for it.
    for (const QString& flag : flagsDec_) datos_.Campo(kDelDec, flag, 1);
    if (subrogacion_) datos_.Campo(kDelDec, QStringLiteral("FDECSUBROG"), 1);
    // The stored value also serves as a memory: ImportaDelimitador takes an FDECDCDG above 0 as a
    // sign that a file was imported before.
    datos_.Campo(kDelDec, QStringLiteral("FDECDCDG"), dg);
    datos_.Campo(kDelDec, QStringLiteral("FDECDCDGF"), dgf);
    datos_.Campo(kDelDec, QStringLiteral("FDECFORPUR"), soloForestacion);
    // The marks that follow from the flags set, and the change stamped, as a save of the application leaves them.
    if (!datos_.LeerFila(kDelDe1, QStringLiteral("FDE1CIFNIF=? AND FDE1CODSOL=?"), clave, e) || e) return e;
    // Needs both header rows in the buffers with the new flags in place, so it comes after the two
    // reads and before the two updates.
    if ((e = CalculaMarcasDerivadas(datos_, cifNif_, solicitud_))) return e;
    if ((e = datos_.Actualizar(kDelDec, false)) || (e = datos_.Actualizar(kDelDe1, false))) return e;
    return Funciones::SellaCambio(datos_, cifNif_, solicitud_, QDate::currentDate());
}

// The file read once, as a stream: only the records are kept (by the import), so that its size in lines, blank
// or not, costs no memory.
struct Lectura {
    // The first line as it stands; ImportaDelimitador takes the two check values and the
    // afforestation mark from it.
    QString cabecera;
    int dg = 0;
    int dgf = 0;
    // The first line that refuses the file, and why; larga: a line too long, where reading stopped.
    int lineaMala = 0;
    QString motivo;
    bool larga = false;
};

// The check values count every line to the end of the file. Blank lines end the records: after them only blank
// lines may follow, and a record that does refuses the file at the first of them.
Error leeFichero(const QString& ruta, const QString& cifNif, Importacion& imp, Lectura& l)
{
    TextFile::Reader lector;
    if (Error e = lector.open(ruta)) return e;
    CodigosControl codigos(cifNif);
    ImportFile::BlankLines blancas(ImportFile::Blanks::AtEnd);
    QString linea;
    for (;;) {
        switch (lector.next(linea, ImportFile::kMaxLineLength)) {
        case TextFile::Reader::Status::Line: {
            const int numero = lector.lineNumber();
            // Comes before any test, so that faulty, blank and unknown lines count in the check
            // values as well.
            codigos.linea(linea, numero == 1);
            if (numero == 1) {
                l.cabecera = linea;
            } else if (l.lineaMala == 0 && !blancas.note(linea, numero)) {
                // Once a bad line is noted, no further record is examined, but reading goes on for
                // the check values. When a record follows blank lines, the number given is that of
                // the first blank line, not of the record.
                if (const int vacia = blancas.refusing()) {
                    l.lineaMala = vacia;
                    l.motivo = ImportFile::BlankLines::reason();
                } else if (Error e = imp.lee(numero, linea, l.lineaMala, l.motivo)) {
                    return e;
                }
            }
            continue;
        }
        // The check values are handed over only here, with the file complete. After a line that is
        // too long they stay at 0, and for that reason ImportaDelimitador looks at larga before it
        // compares them.
        case TextFile::Reader::Status::End:
            l.dg = codigos.dg();
            l.dgf = codigos.dgf();
            return {};
        case TextFile::Reader::Status::TooLong:
            l.larga = true;
            l.lineaMala = lector.lineNumber();
            l.motivo = QStringLiteral("la línea tiene más de %1 caracteres").arg(ImportFile::kMaxLineLength);
            return {};
        case TextFile::Reader::Status::Failed: return lector.error();
        }
    }
}

// The five digits of the header at the column, -1 when they are not a number.
int valorCabecera(const QString& cabecera, int columna)
{
    // columna counts from 1, so 31 reads the characters from index 30 on. Blanks around the digits
    // are accepted; an empty field gives -1 and not 0, so it is not taken for a written zero.
    bool ok = false;
    const int v = cabecera.mid(columna - 1, 5).trimmed().toInt(&ok);
    return ok && v >= 0 ? v : -1;
}

}  // namespace

// Positions count from 1 and are followed by the length: DG fills columns 31 to 35 and DGF 36 to
// 40. ImportaDelimitador reads these columns and SOLOFOR directly from the line, so a change of
// position has to be made there too.
const Layout& RegistroCAB()
{
    using namespace FixedRecord;
    static const Layout l{QStringLiteral("CAB"),
                          0,
                          {constant(QStringLiteral("TIPO"), 1, QStringLiteral("CAB")),
                           text(QStringLiteral("DATOS"), 4, 21), text(QStringLiteral("LIBRE"), 25, 6),
                           integer(QStringLiteral("DG"), 31, 5), integer(QStringLiteral("DGF"), 36, 5),
                           text(QStringLiteral("SOLOFOR"), 41, 1)}};
    return l;
}

// Some of these columns are also cut from the raw line in Importacion::lee: the marks in 23 to 38,
// flag X in 37, CUAASR in 90 and APARCE in 92. Moving a field here means moving those indexes as
// well, which count from 0.
const Layout& RegistroREC()
{
    using namespace FixedRecord;
    static const Layout l = [] {
        Layout r{QStringLiteral("REC"),
                 0,
                 {constant(QStringLiteral("TIPO"), 1, QStringLiteral("REC")),
                  integer(QStringLiteral("IMPRESO"), 4, 1),
                  integer(QStringLiteral("PARCELA"), 5, 4),
                  text(QStringLiteral("LIBRE"), 9, 8),
                  text(QStringLiteral("PRODUCTO"), 17, 3),
                  text(QStringLiteral("VARIEDAD"), 20, 3),
                  text(QStringLiteral("LINEAS"), 23, 16),
                  text(QStringLiteral("PROVINCIA"), 39, 2),
                  text(QStringLiteral("MUNICIPIO"), 41, 3),
                  integer(QStringLiteral("POLIGONO"), 44, 3),
                  integer(QStringLiteral("PARCELASIG"), 47, 5),
                  integer(QStringLiteral("RECINTO"), 52, 5),
                  integer(QStringLiteral("SUPERFICIE"), 57, 8),
                  integer(QStringLiteral("SUPRECINTO"), 65, 8),
                  integer(QStringLiteral("CAP"), 73, 3),
                  integer(QStringLiteral("COEAUT"), 76, 3),
                  integer(QStringLiteral("SUPSOL"), 79, 8),
                  text(QStringLiteral("SECREG"), 87, 1),
                  text(QStringLiteral("ALESIG"), 88, 1),
                  text(QStringLiteral("MEDPDR"), 89, 1),
                  text(QStringLiteral("CUAASR"), 90, 1),
                  text(QStringLiteral("PASCOM"), 91, 1),
                  text(QStringLiteral("APARCE"), 92, 1),
                  text(QStringLiteral("SEMILL"), 93, 1),
                  integer(QStringLiteral("ANCHURA"), 94, 10),
                  text(QStringLiteral("METIMP"), 104, 1),
                  text(QStringLiteral("METELI"), 105, 1),
                  text(QStringLiteral("AMB1"), 106, 2),
                  text(QStringLiteral("AMB2"), 108, 2),
                  integer(QStringLiteral("SUPSUB"), 110, 8),
                  text(QStringLiteral("NIFSUB"), 118, 10),
                  text(QStringLiteral("ZMZD"), 128, 2)}};
        // Two blocks of five counts, eight digits each: REC fills columns 130 to 169 and LIN 170
        // to 209, which is why PODA starts at 210. A sixth ending would move everything after
        // them.
        for (int i = 0; i < 5; ++i) {
            r.fields.append(integer(QStringLiteral("REC") + QLatin1String(kArbolesRec[i]), 130 + 8 * i, 8));
            r.fields.append(integer(QStringLiteral("LIN") + QLatin1String(kArbolesRec[i]), 170 + 8 * i, 8));
        }
        r.fields.append(integer(QStringLiteral("PODA"), 210, 1));
        r.fields.append(text(QStringLiteral("FORNEX"), 211, 11));
        r.fields.append(text(QStringLiteral("FORCES"), 222, 100));
        r.fields.append(text(QStringLiteral("FORTEX"), 322, 1));
        r.fields.append(text(QStringLiteral("FORTIP"), 323, 3));
        return r;
    }();
    return l;
}

// Apart from TIPO, the names are the columns of D00DCE, because escribe copies them by name.
// Renaming one here changes the column written.
const Layout& RegistroPCE()
{
    using namespace FixedRecord;
    static const Layout l = [] {
        Layout r{QStringLiteral("PCE"),
                 0,
                 {constant(QStringLiteral("TIPO"), 1, QStringLiteral("PCE")),
                  integer(QStringLiteral("FDCENUMIMP"), 4, 1), integer(QStringLiteral("FDCENUMPA"), 5, 4),
                  text(QStringLiteral("FDCEEXPFOR"), 9, 11)}};
        // Eleven one-digit marks take columns 20 to 30, so FDCEOTROS begins at 31. Adding one to
        // the list moves that start.
        int columna = 20;
        for (const char* c :
             {"REPMAR", "APORCA", "CONCER", "LIMCOR", "GRALIN", "ESCARD", "PODFOR", "GRACRU", "BINA", "CAVA", "COLPRO"})
            r.fields.append(integer(QStringLiteral("FDCE") + QLatin1String(c), columna++, 1));
        r.fields.append(text(QStringLiteral("FDCEOTROS"), 31, 100));
        return r;
    }();
    return l;
}

// The names are columns of D00TAF. FTAFSUPSFO arrives in hundredths and FTAFNIFSFO with ten
// places; escribe converts both before storing them.
const Layout& RegistroPSF()
{
    using namespace FixedRecord;
    static const Layout l{QStringLiteral("PSF"),
                          0,
                          {constant(QStringLiteral("TIPO"), 1, QStringLiteral("PSF")),
                           integer(QStringLiteral("FTAFNUMIMP"), 4, 1), integer(QStringLiteral("FTAFNUMPA"), 5, 4),
                           integer(QStringLiteral("FTAFSUPSFO"), 9, 8), text(QStringLiteral("FTAFNIFSFO"), 17, 10),
                           text(QStringLiteral("FTAFEXPSFO"), 27, 11)}};
    return l;
}

// The names are columns of D00P17. FP17SUP is in hundredths and is converted in escribe.
const Layout& RegistroP17()
{
    using namespace FixedRecord;
    static const Layout l{QStringLiteral("P17"),
                          0,
                          {constant(QStringLiteral("TIPO"), 1, QStringLiteral("P17")),
                           integer(QStringLiteral("FP17ANO"), 4, 4), integer(QStringLiteral("FP17SUP"), 8, 8),
                           text(QStringLiteral("FP17PRD"), 16, 3)}};
    return l;
}

// Goes through the same class as the import, so both always agree. The lines must start with the
// header; an empty list gives 0.
int DigitoControlDG(const QString& cifNif, const QStringList& lineas)
{
    CodigosControl c(cifNif);
    for (qsizetype i = 0; i < lineas.size(); ++i) c.linea(lineas[i], i == 0);
    return c.dg();
}

// The same pass over the lines, returning the afforestation value: 0 when no REC line belongs to
// form 4 or 5.
int DigitoControlDGForestacion(const QString& cifNif, const QStringList& lineas)
{
    CodigosControl c(cifNif);
    for (qsizetype i = 0; i < lineas.size(); ++i) c.linea(lineas[i], i == 0);
    return c.dgf();
}

// Translates the file's variety code into the one stored in the tables. Blanks are ignored when
// comparing, but a code that needs no translation is returned exactly as it came.
QString VariedadDelimitador(const QString& producto, const QString& variedad)
{
    const QString v = variedad.trimmed();
    // For product 400 an empty or 000 variety becomes 800, and any other code is kept. The rules
    // below do not apply to it.
    if (producto == QLatin1String("400"))
        return v.isEmpty() || v == QLatin1String("000") ? QStringLiteral("800") : variedad;
    // Empty always becomes "...", but 000 only for products where ConservaVariedadCero says no;
    // for the others 000 is a code to keep.
    if (v.isEmpty() || (v == QLatin1String("000") && !ConservaVariedadCero(producto))) return QStringLiteral("...");
    if ((producto == QLatin1String("036") && v == QLatin1String("036")) ||
        (producto == QLatin1String("123") && v == QLatin1String("120")))
        return QStringLiteral("...");
    return variedad;
}

// All questions and refusals come before the transaction, so stopping at any of them leaves the
// application's parcels untouched. carpeta only appears in the message about a file not found;
// what is read is ruta.
bool ImportaDelimitador(cClaseDatosADO& datos, Prompter& prompter, ProgressWindow* barra, cClaseDatosDAO* sigpac,
                        const QString& ruta, const QString& carpeta, const QString& cifNif, int solicitud)
{
    auto falla = [&](Error e) {
        prompter.reportError(e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("IrAForm")));
        return false;
    };
    if (!QFileInfo(ruta).isFile()) {
        prompter.message(QStringLiteral("No se encontró el fichero ") + cifNif +
                             QStringLiteral(".rec en el directorio:\r") + carpeta +
                             QStringLiteral("\rque tiene configurado en Ficheros Maestros/Usuarios."),
                         Icon::Information);
        return false;
    }
    if (!Funciones::PermiteCambios(datos, prompter, cifNif, solicitud)) return false;
    Importacion imp(datos, sigpac, cifNif, solicitud);
    Lectura lectura;
    Error e = leeFichero(ruta, cifNif, imp, lectura);
    if (e) return falla(e);
    // Has to come before the check values: reading stopped at this line, so they were never
    // completed and comparing them would blame the wrong thing.
    if (lectura.larga) {
        prompter.message(ImportFile::lineMessage(lectura.lineaMala, lectura.motivo), Icon::Critical);
        return false;
    }
    const int dg = lectura.dg;
    const int dgf = lectura.dgf;
    const QString& cabecera = lectura.cabecera;
    const bool soloForestacion = cabecera.mid(40, 1) == QLatin1String("S");

    const QVariantList clave{cifNif, solicitud};
    const RowList parcelas =
        datos.LeerLista(QStringLiteral("SELECT 1 FROM D00PAG WHERE FPAGCIFNIF=? AND FPAGCODSOL=? LIMIT 1"), clave, e);
    if (e) return falla(e);
    const bool conParcelas = parcelas.hasRow();
    bool reemplazaTodo = false, reemplazaForestacion = false;
    // Only a full import over existing parcels asks here. Cancel is the default answer and ends
    // the import; without parcels there is nothing to replace and reemplazaTodo stays false.
    if (!soloForestacion && conParcelas) {
        if (prompter.ask(QStringLiteral("Esta solicitud ya tiene parcelas declaradas. Si importa el fichero sustituirá "
                                        "esta declaración por la del delimitador.\r\n¿Desea sustituir la declaración?"),
                         Buttons::OkCancel, Answer::Cancel, Icon::Critical) != Answer::Ok)
            return false;
        reemplazaTodo = true;
    }
    const RowList dec =
        datos.LeerLista(QStringLiteral("SELECT FDECDCDG FROM D00DEC WHERE FDECCIFNIF=? AND FDECCODSOL=?"), clave, e);
    if (e) return falla(e);
    // A value above 0 means an earlier import. It can be repeated only when something is replaced:
    // all parcels, agreed above, or the afforestation ones, asked here. A full file for an
    // application whose parcels have since gone, but whose value remains, is refused.
    if (Funciones::NuloACeroDoble(dec.value(0, 0)) > 0) {
        if (soloForestacion &&
            prompter.ask(QStringLiteral("Esta solicitud ya tiene parcelas de forestación. Si importa el fichero "
                                        "sustituirá estas parcelas de forestación.\r\n¿Desea sustituirlas?"),
                         Buttons::OkCancel, Answer::Cancel, Icon::Critical) == Answer::Ok)
            reemplazaForestacion = true;
        if (!reemplazaTodo && !reemplazaForestacion) {
            prompter.message(QStringLiteral("Ya se han importado datos del delimitador gráfico para esta solicitud. No "
                                            "podrá importalos de nuevo."),
                             Icon::Information);
            return false;
        }
    }
    // The value written in the header must equal the one counted while reading. A header with an
    // unreadable number gives -1.
    if (valorCabecera(cabecera, 31) != dg) {
        prompter.message(QStringLiteral("El digito de control inscrito en la remesa no coincide con el calculado. No "
                                        "podrá importar la remesa."),
                         Icon::Information);
        return false;
    }
    if (valorCabecera(cabecera, 36) != dgf) {
        prompter.message(QStringLiteral("El digito de control de forestación inscrito en la remesa no coincide con el "
                                        "calculado. No podrá importar la remesa."),
                         Icon::Information);
        return false;
    }

    // A bad line was noted during reading but is reported only now, so a file whose check values
    // do not match gets that message and not one about a single line.
    if (lectura.lineaMala > 0) {
        prompter.message(ImportFile::lineMessage(lectura.lineaMala, lectura.motivo), Icon::Critical);
        return false;
    }
    // Only an afforestation file is added to parcels that stay. A full import has either replaced
    // the parcels or found none, so it has nothing to overlap with.
    if (soloForestacion && conParcelas) {
        const bool solapa = imp.solapa(reemplazaForestacion, e);
        if (e) return falla(e);
        if (solapa) {
            prompter.message(QStringLiteral("Se ha encontrado solapamiento con las parcelas declaradas, no podrá "
                                            "realizar la importación del delimitador."),
                             Icon::Information);
            return false;
        }
    }

    // The extra step matches the count in escribe, which starts at 1.
    const int total = imp.aEscribir() + 1;
    ProgressSink* progreso = nullptr;
    if (barra) {
        progreso = &barra->Muestra(QString(), QStringLiteral("Importando datos del delimitador gráfico"), false);
        progreso->setRange(0, total);
        progreso->setValue(0);
        progreso->setText(QStringLiteral("Importando datos del delimitador gráfico"));
    }
    e = datos.EnTransaccion(
        [&] { return imp.escribe(reemplazaTodo, reemplazaForestacion, dg, dgf, soloForestacion, progreso, total); });
    // Hidden on success and on failure alike, before either message is shown.
    if (barra) barra->Oculta();
    if (e) return falla(e);
    prompter.message(QStringLiteral("Se han importado las parcelas satisfactoriamente."), Icon::Information);
    return true;
}

bool PreguntaImportarDelimitador(Prompter& prompter)
{
    return prompter.ask(
               QStringLiteral("Puede realizar la importación de la declaración de superficies mediante "
                              "ficheros generados\r\npor la APLICACIÓN GRÁFICA DE DELIMITACIÓN DE "
                              "EXPLOTACIONES.\r\n¿Desea realizar la importación mediante estos ficheros *.REC?"),
               Buttons::OkCancel, Answer::Ok, Icon::Information) == Answer::Ok;
}

// Only builds the path, the applicant's number followed by .rec in the given folder; whether the
// file exists is tested in ImportaDelimitador.
QString RutaDelimitador(const QString& carpeta, const QString& cifNif)
{
    return QDir::toNativeSeparators(QDir(carpeta).filePath(cifNif + QStringLiteral(".rec")));
}

// Accepts a file picked by hand and remembers its folder, in the user's row and for the session.
// carpetaSesion changes only on success, so after a refusal or an error the previous folder still
// holds.
std::optional<QString> EligeDelimitador(cClaseDatosADO& datos, Prompter& prompter, const QString& elegido,
                                        const QString& cifNif, const QString& usuario, QString& carpetaSesion)
{
    const QFileInfo fichero(elegido);
    // Only the first nine characters of the name are compared, so anything may follow the number;
    // the comparison is case-sensitive.
    if (fichero.fileName().left(9) != cifNif) {
        prompter.message(QStringLiteral("El Cif / Nif del fichero seleccionado es distinto del solicitante al que "
                                        "quiere importar la solicitud."),
                         Icon::Critical);
        return std::nullopt;
    }
    const QString carpeta = QDir::toNativeSeparators(fichero.absolutePath());
    Error e;
    // A user without a row is no error: e stays empty, the stored folder is skipped and the chosen
    // file is still returned.
    if (datos.LeerFila(QStringLiteral("M00USU"), QStringLiteral("FUSUCODIGO=?"), {usuario}, e)) {
        datos.Campo(QStringLiteral("M00USU"), QStringLiteral("FUSUDIRIDG"), carpeta);
        e = datos.Actualizar(QStringLiteral("M00USU"), true);
    }
    if (e) {
        prompter.reportError(e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("ImpDeclaracionGrafica")));
        return std::nullopt;
    }
    carpetaSesion = carpeta;
    return QDir::toNativeSeparators(fichero.absoluteFilePath());
}

}  // namespace Solicitudes
