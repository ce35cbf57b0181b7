/*
 * Imports incidence sheets: a FIC line creates the sheet row, and USO, GAN and OIN lines add its
 * detail rows. CompruebaDiagnostico first extracts a detail line's validation, incidence and
 * criterion and looks them up in the catalogue; its result is then handed to the reader of that
 * line, which uses it as part of the row's key. EstadoFicha carries the database buffers, the
 * applicant, the new sheet number and the catalogue tables, which are read on first need. USO and
 * GAN lines can also update the applicant's own enclosures and animals.
 */
#include "import/lectores_fichas.h"

#include "import/registros_importacion.h"
#include "incidences/composicion.h"
#include "incidences/fichas.h"
#include "incidences/guardar_ficha.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/fixed_record.h"
#include "shell/text/lineas_ayuda.h"

namespace Importar {

namespace {

// In order: the sheet, the current and the proposed side of a USO line, the GAN line and the OIN
// line.
const QString kFic = QStringLiteral("D00FIC"), kFia = QStringLiteral("D00FIA"), kFip = QStringLiteral("D00FIP"),
              kFig = QStringLiteral("D00FIG"), kFio = QStringLiteral("D00FIO");

// The aid letters of the 17 flag columns, the fourth ("none") and P (never stored) aside.
const QString kLetrasFicha = QStringLiteral("ABHJKLMOQRUVWXZ");

// The characters of a number field as a whole number: its leading digits, 0 when none.
qint64 numeroBruto(const LineaRemesa& l, const char* campo)
{
    // Works on the raw characters, so text after the digits does no harm: "012A" gives 12, "A12"
    // and a blank field give 0. A run of digits too long for 64 bits also gives 0, as toLongLong
    // does on overflow.
    const QString t = l.bruto(campo).trimmed();
    qsizetype n = 0;
    while (n < t.size() && t.at(n).isDigit()) ++n;
    return t.left(n).toLongLong();
}

// The names of the line's fields that hold its diagnostic, which differ with the record type.
struct CamposClave {
    const char* validacion;
    const char* incidencia;
    const char* criterio;
};
// The one list of detail record types. Any other type, FIC included, gives nullopt, and
// EsLineaFicha and CompruebaDiagnostico both rest on that. A new detail type has to be added here
// before its key can be read.
std::optional<CamposClave> camposClave(const QString& tipo)
{
    if (tipo == QLatin1String("USO")) return CamposClave{"fFipNumVal", "fFipNumDia", "fFiaIncide"};
    if (tipo == QLatin1String("GAN")) return CamposClave{"fFigNumVal", "fFigNumDia", "fFigIncide"};
    if (tipo == QLatin1String("OIN")) return CamposClave{"fFioNumVal", "fFioNumDia", "fFioIncide"};
    return std::nullopt;
}

// Each flag is found under the prefix plus its letter, such as "LineaActualA"; a flag missing from
// the line counts as not set. OrdenaLineasAyuda then puts the letters in its own order, so the
// order of kLetrasFicha does not decide the stored text.
QString letrasFicha(const LineaRemesa& l, const QString& prefijo)
{
    QString letras;
    for (const QChar c : kLetrasFicha)
        if (l.valores.value(prefijo + c).toBool()) letras += c;
    return Funciones::OrdenaLineasAyuda(letras);
}

Error leeTablas(EstadoFicha& f)
{
    // The catalogues are read once for each EstadoFicha and kept there for its later USO lines.
    if (f.tablasLeidas) return {};
    Error e;
    const RowList tipos =
        f.datos.LeerLista(QStringLiteral("SELECT FTDECODIGO, FTDENOMBRE FROM M00TDE ORDER BY FTDECODIGO"), e);
    if (e) return e;
    for (const QVariantList& r : tipos.rows()) {
        // A type is known by the first letter of its name. When two names share a letter, the
        // lower code holds, because the rows come ordered by code and a letter already present is
        // not replaced: codes 1 and 4 both beginning with N leave N as 1.
        const QString letra = r.value(1).toString().left(1);
        if (!letra.isEmpty() && !f.tiposDerecho.contains(letra)) f.tiposDerecho.insert(letra, r.value(0).toLongLong());
    }
    const RowList destinos = f.datos.LeerLista(QStringLiteral("SELECT FVALNUMINC, FVALINCDES FROM M00VAL"), e);
    if (e) return e;
    for (const QVariantList& r : destinos.rows()) f.destinos.insert(r.value(0).toLongLong(), r.value(1).toString());
    // Set last, so a failed query leaves it false and the next call reads both tables again.
    f.tablasLeidas = true;
    return {};
}

// The entitlement type of its letter; 0 for a blank or a letter no type begins with.
qint64 tipoDerecho(const EstadoFicha& f, const LineaRemesa& l, const char* campo)
{
    return f.tiposDerecho.value(l.texto(campo), 0);
}

// Gives 1 or 0 instead of a bool, as these tables take their marks as numbers.
int marca(const LineaRemesa& l, const char* campo) { return l.marca(campo) ? 1 : 0; }

// How a column takes its field of the line.
enum class Lectura { Texto, Entero, Area, Fecha, Marca };
// Column and field are named separately because they differ in spelling and sometimes in origin:
// FFIANUMPAC, a column of the current side, is filled from the proposal's field fFipNumPAC.
struct ColumnaLeida {
    const char* columna;
    Lectura lectura;
    const char* campo;
};

QVariant leido(const LineaRemesa& l, const ColumnaLeida& c)
{
    // There is no default branch: a new Lectura value needs its own case, or the column would
    // receive the invalid QVariant returned at the end.
    switch (c.lectura) {
    case Lectura::Texto: return l.texto(c.campo);
    case Lectura::Entero: return l.entero(c.campo);
    case Lectura::Area: return l.area(c.campo);
    case Lectura::Fecha: return l.fecha(c.campo);
    case Lectura::Marca: return marca(l, c.campo);
    }
    return {};
}

// Puts each column's field of the line in the table's buffer.
void copiaLeidos(cClaseDatosADO& d, const QString& tabla, const LineaRemesa& l,
                 std::initializer_list<ColumnaLeida> columnas)
{
    for (const ColumnaLeida& c : columnas) d.Campo(tabla, QLatin1String(c.columna), leido(l, c));
}

// The row's key: applicant, new sheet number, validation and incidence.
void clave(EstadoFicha& f, const QString& tabla, const QString& prefijo, const DiagnosticoRegistro& d)
{
    // The detail tables name their key columns alike after the prefix, so "FFIA" gives FFIACIFNIF,
    // FFIANUMERO, FFIANUMVAL and FFIANUMDIA. The callers run InicializaTabla first and set the key
    // afterwards, so that it lands in the fresh row.
    f.datos.Campo(tabla, prefijo + QStringLiteral("CIFNIF"), f.cifNif);
    f.datos.Campo(tabla, prefijo + QStringLiteral("NUMERO"), f.numero);
    f.datos.Campo(tabla, prefijo + QStringLiteral("NUMVAL"), d.validacion);
    f.datos.Campo(tabla, prefijo + QStringLiteral("NUMDIA"), d.incidencia);
}

// The applicant's enclosure of a proposal whose location is complete: its SIGPAC area brought in line, or the
// enclosure added with the next order number. An incomplete location names no enclosure.
Error recintoPropuesto(EstadoFicha& f, const LineaRemesa& l)
{
    cClaseDatosADO& d = f.datos;
    // The codes stay text because they are stored as such, zeros included. They are turned into
    // numbers only for the test below, where "00" and a blank both count as no location.
    const QString provincia = l.texto("fFipCodPrv"), municipio = l.texto("fFipCodMun");
    const qint64 poligono = l.entero("fFipPoligo"), parcela = l.entero("fFipParce"), recinto = l.entero("fFipRecint");
    // The writer puts zeros where the proposal has no location.
    if (provincia.toInt() == 0 || municipio.toInt() == 0 || poligono == 0 || parcela == 0 || recinto == 0) return {};
    bool existe = false;
    // When the enclosure exists, the code below reads and updates the D00PCA buffer without
    // loading it, so it depends on ExisteRecinto leaving the found row there.
    if (Error e = Incidencias::ExisteRecinto(d, f.cifNif, provincia, municipio, poligono, parcela, recinto, existe))
        return e;
    const double area = l.area("fFipsupcat");
    const QString pca = QStringLiteral("D00PCA");
    if (existe) {
        // An area that is already the same costs no update. The comparison is exact, so the
        // slightest difference is written.
        if (d.Campo(pca, QStringLiteral("FPCASUPCAT")).toDouble() == area) return {};
        d.Campo(pca, QStringLiteral("FPCASUPCAT"), area);
        return d.Actualizar(pca, false);
    }
    Error e;
    // The order number is obtained before the buffer is initialised, and an error in either step
    // ends here with nothing inserted.
    const long orden = Funciones::SiguienteParcelaCatastral(d, f.cifNif, e);
    if (e || (e = d.InicializaTabla(pca))) return e;
    d.Campo(pca, QStringLiteral("FPCACIFNIF"), f.cifNif);
    d.Campo(pca, QStringLiteral("FPCACODPRV"), provincia);
    d.Campo(pca, QStringLiteral("FPCACODMUN"), municipio);
    d.Campo(pca, QStringLiteral("FPCAPOLIGO"), poligono);
    d.Campo(pca, QStringLiteral("FPCAPARCE"), parcela);
    d.Campo(pca, QStringLiteral("FPCARECINT"), recinto);
    d.Campo(pca, QStringLiteral("FPCASUPCAT"), area);
    d.Campo(pca, QStringLiteral("FPCANUMORD"), qint64(orden));
    return d.Nuevo(pca, false);
}

}  // namespace

// Returns nullopt both when the query fails and when the catalogue lacks the pair, so a caller
// must look at error to tell the two apart. The first call fills the cache and the later ones only
// search it; changes made to D00INC after that are not seen.
std::optional<qint64> DiagnosticosFicha::criterio(cClaseDatosADO& datos, qint64 validacion, qint64 incidencia,
                                                  Error& error)
{
    error = {};
    if (!leidos_) {
        // One pass over the table for the whole run: it has no index on these columns.
        const RowList r =
            datos.LeerLista(QStringLiteral("SELECT FINCPRIVAL, fIncNumDia, CD_CRITERI FROM D00INC"), error);
        // leidos_ is still false here, so after a failure the next call tries the query again.
        if (error) return std::nullopt;
        for (const QVariantList& f : r.rows()) {
            // Validation and incidence together identify a diagnostic; neither is enough alone.
            const QPair<qint64, qint64> k{f.value(0).toLongLong(), f.value(1).toLongLong()};
            // The earliest stored row of an identity holds.
            if (!criterios_.contains(k)) criterios_.insert(k, f.value(2).toString().trimmed().toLongLong());
        }
        leidos_ = true;
    }
    const auto it = criterios_.constFind({validacion, incidencia});
    if (it == criterios_.constEnd()) return std::nullopt;
    return *it;
}

// Answers from the same list that CompruebaDiagnostico uses, so a type accepted here is one whose
// key fields are known there.
bool EsLineaFicha(const QString& tipo) { return camposClave(tipo).has_value(); }

// Reports and does not judge: a diagnostic missing from the catalogue is no error but existe =
// false, and the line's criterion is returned beside the stored one without comparing them.
Error CompruebaDiagnostico(cClaseDatosADO& datos, DiagnosticosFicha& diagnosticos, const LineaRemesa& l,
                           DiagnosticoRegistro& d)
{
    // Cleared first, so that nothing of the previous line remains when the type has no key fields
    // or the query fails.
    d = {};
    const std::optional<CamposClave> c = camposClave(l.tipo);
    if (!c) return {};
    d.validacion = numeroBruto(l, c->validacion);
    d.incidencia = numeroBruto(l, c->incidencia);
    d.criterio = numeroBruto(l, c->criterio);
    Error e;
    const std::optional<qint64> guardado = diagnosticos.criterio(datos, d.validacion, d.incidencia, e);
    d.existe = guardado.has_value();
    // Also 0 when the diagnostic is missing; existe tells that apart from a stored criterion of 0.
    d.criterioGuardado = guardado.value_or(0);
    return e;
}

// Decides which variety a sheet row stores, given the line's text and the crop's varieties. If the
// crop has "012" as its only variety, a blank, "000" or kSinVariedad becomes "012". If it has
// several, a blank becomes kSinVariedad, and so does "000" unless VariedadCeroFicha admits it for
// the crop. Another code, such as "045", is returned trimmed and is not checked against the list.
QString VariedadFichaLeida(const QString& cultivo, const QString& variedad,
                           const Declaracion::VariedadesCultivo& variedades)
{
    const QString v = variedad.trimmed();
    const bool ninguna = v.isEmpty() || v == QLatin1String("000") || v == Declaracion::kSinVariedad;
    // This comes before the rule for "000", so a single variety wins even for a crop that admits
    // "000".
    if (ninguna && variedades.filas.size() == 1) return variedades.filas.first().first;
    if (v.isEmpty() || (v == QLatin1String("000") && !Incidencias::VariedadCeroFicha(cultivo)))
        return Declaracion::kSinVariedad;
    return v;
}

// Creates the sheet under the number already held in f.numero; the detail rows repeat that number
// in their keys.
Error ImportaFIC(EstadoFicha& f, const LineaRemesa& l)
{
    cClaseDatosADO& d = f.datos;
    if (Error e = d.InicializaTabla(kFic)) return e;
    const bool cerrada = f.estado == EstadoImportadas::Cerradas;
    // The registration date is taken from the field CerosClave, read with the tolerant date
    // reader; text that yields no valid date is stored as null.
    const QDate registro = FixedRecord::looseDate(l.bruto("CerosClave"));
    d.Campo(kFic, QStringLiteral("FFICCIFNIF"), f.cifNif);
    d.Campo(kFic, QStringLiteral("FFICNUMERO"), f.numero);
    d.Campo(kFic, QStringLiteral("FFICFECREG"), registro.isValid() ? QVariant(registro) : QVariant());
    copiaLeidos(d, kFic, l,
                {
                    {"FFICPROFIC", Lectura::Texto, "fFicProFic"},
                    {"FFICNUMVAL", Lectura::Entero, "fFicNumVal"},
                    {"FFICALEGA", Lectura::Texto, "fFicAlega"},
                    {"FFICDOCADJ", Lectura::Texto, "fFicDocAdj"},
                    {"FFICFECIMP", Lectura::Fecha, "fFicFecImp"},
                    {"FFICNUMVER", Lectura::Texto, "fFicNumVer"},
                    {"FFICFECVER", Lectura::Texto, "fFicFecVer"},
                    {"FFICTIPFIC", Lectura::Texto, "fFicTipFic"},
                });
    // The imported sheet starts outside any remittance, whatever the line says.
    d.Campo(kFic, QStringLiteral("FFICFECREM"), QVariant());
    d.Campo(kFic, QStringLiteral("FFICNUMREM"), 0);
    d.Campo(kFic, QStringLiteral("FFICESTADO"),
            int(cerrada ? Funciones::EstadoSolicitud::Cerrada : Funciones::EstadoSolicitud::Abierta));
    // State, modification time and control code go together: a closed sheet gets the current time
    // and the line's code, an open one a null time and an empty code. The empty code is built from
    // "" so that it is an empty string and not a null one.
    d.Campo(kFic, QStringLiteral("FFICFECMOD"), cerrada ? QVariant(d.ahora()) : QVariant());
    d.Campo(kFic, QStringLiteral("FFICDC"), cerrada ? l.bruto("CodigoControl") : QString(QLatin1String("")));
    return d.Nuevo(kFic, false);
}

// Stores a line as two rows, its current situation in D00FIA and its proposal in D00FIP, then
// brings the applicant's enclosure in line with the proposal. The tab is decided once, from the
// criterion and the current crop, and governs both rows even if the proposed crop is of another
// kind.
Error ImportaUSO(EstadoFicha& f, const LineaRemesa& l, const DiagnosticoRegistro& diag)
{
    cClaseDatosADO& d = f.datos;
    // Needed before the tab is chosen and before tipoDerecho is called, as both look in these
    // tables.
    if (Error e = leeTablas(f)) return e;
    const QString cultivo = l.texto("fFiaCodPrd"), cultivoPropuesto = l.texto("fFipCodPrd");
    // A nut line holds what the nut tab saves, a surface line what the surface tab saves.
    const bool cascara = Incidencias::PestanaDeDestino(f.destinos.value(diag.criterio), diag.criterio, cultivo) ==
                         Incidencias::kFichaCascara;
    Error e;
    // The crops' varieties, as the save reads them.
    Declaracion::VariedadesCultivo variedades, variedadesPropuesta;
    // Both crops are read, since the current and the proposed variety are each completed from the
    // list of their own crop.
    if ((e = Declaracion::LeeVariedadesCultivo(d, cultivo, variedades)) ||
        (e = Declaracion::LeeVariedadesCultivo(d, cultivoPropuesto, variedadesPropuesta)))
        return e;
    const RowList hay = d.LeerLista(
        QStringLiteral(
            "SELECT 1 FROM D00FIA WHERE FFIACIFNIF = ? AND FFIANUMERO = ? AND FFIANUMVAL = ? AND FFIANUMDIA = ?"),
        {f.cifNif, f.numero, diag.validacion, diag.incidencia}, e);
    if (e) return e;
    // Several proposals can answer one incidence. The first line writes the current side and the
    // later ones find it and add only their proposal: two lines with the same validation and
    // incidence give one row in D00FIA and two in D00FIP. The current side of the later lines is
    // not compared with the stored one.
    if (hay.isEmpty()) {
        if ((e = d.InicializaTabla(kFia))) return e;
        clave(f, kFia, QStringLiteral("FFIA"), diag);
        d.Campo(kFia, QStringLiteral("FFIAINCIDE"), diag.criterio);
        d.Campo(kFia, QStringLiteral("FFIACODPRD"), cultivo);
        d.Campo(kFia, QStringLiteral("FFIACODVAR"), VariedadFichaLeida(cultivo, l.bruto("VariedadActual"), variedades));
        d.Campo(kFia, QStringLiteral("FFIALINAYU"), letrasFicha(l, QStringLiteral("LineaActual")));
        copiaLeidos(d, kFia, l,
                    {
                        {"FFIANUMPAC", Lectura::Entero, "fFipNumPAC"},
                        {"FFIANUMPAR", Lectura::Entero, "fFipNumPAR"},
                        {"FFIASECREG", Lectura::Texto, "fFiaSecReg"},
                        {"FFIACODPRV", Lectura::Texto, "fFiaCodPrv"},
                        {"FFIACODMUN", Lectura::Texto, "fFiaCodMun"},
                        {"FFIAPOLIGO", Lectura::Entero, "fFiaPoligo"},
                        {"FFIAPARCE", Lectura::Entero, "fFiaParce"},
                        {"FFIARECINT", Lectura::Entero, "fFiaRecint"},
                        {"FFIASUPSEM", Lectura::Area, "fFiaSupSem"},
                        {"FFIASUPCAT", Lectura::Area, "fFiasupcat"},
                        {"FFIAALESIG", Lectura::Marca, "FFIAALESIG"},
                    });
        // Only the columns of the chosen tab are filled; those of the other keep the values
        // InicializaTabla gave them.
        if (cascara) {
            copiaLeidos(d, kFia, l,
                        {
                            {"FFIAESPCAS", Lectura::Texto, "FFIAESPCAS"},
                            {"FFIANUMARB", Lectura::Entero, "FFIANUMARB"},
                            {"FFIAC1CAS", Lectura::Texto, "fFiaC1CAs"},
                            {"FFIAC2CAS", Lectura::Texto, "fFiaC2CAS"},
                        });
        } else {
            d.Campo(kFia, QStringLiteral("FFIATIPDER"), tipoDerecho(f, l, "TipoDerechoActual"));
            copiaLeidos(d, kFia, l,
                        {
                            {"FFIACAMPO1", Lectura::Texto, "fFiaCampo1"},
                            {"FFIACAMPO2", Lectura::Texto, "fFiaCampo2"},
                        });
        }
        if ((e = d.Nuevo(kFia, false))) return e;
    }

    // Reached by each line, whether or not its current side was already stored.
    if ((e = d.InicializaTabla(kFip))) return e;
    clave(f, kFip, QStringLiteral("FFIP"), diag);
    d.Campo(kFip, QStringLiteral("FFIPCODPRD"), cultivoPropuesto);
    d.Campo(kFip, QStringLiteral("FFIPCODVAR"),
            VariedadFichaLeida(cultivoPropuesto, l.bruto("VariedadPropuesta"), variedadesPropuesta));
    d.Campo(kFip, QStringLiteral("FFIPLINAYU"), letrasFicha(l, QStringLiteral("LineaPropuesta")));
    copiaLeidos(d, kFip, l,
                {
                    {"FFIPORDEN", Lectura::Entero, "fFipOrden"},
                    {"FFIPNUMPAC", Lectura::Entero, "fFipNumPAC"},
                    {"FFIPNUMPAR", Lectura::Entero, "fFipNumPAR"},
                    {"FFIPSECREG", Lectura::Texto, "fFipSecReg"},
                    {"FFIPCODPRV", Lectura::Texto, "fFipCodPrv"},
                    {"FFIPCODMUN", Lectura::Texto, "fFipCodMun"},
                    {"FFIPPOLIGO", Lectura::Entero, "fFipPoligo"},
                    {"FFIPPARCE", Lectura::Entero, "fFipParce"},
                    {"FFIPRECINT", Lectura::Entero, "fFipRecint"},
                    {"FFIPSUPSEM", Lectura::Area, "fFipSupSem"},
                    {"FFIPSUPCAT", Lectura::Area, "fFipsupcat"},
                    {"FFIPALESIG", Lectura::Marca, "FFIPALESIG"},
                    {"FFIPPREDOC", Lectura::Marca, "fFipPreDoc"},
                    {"FFIPDOCCAS", Lectura::Marca, "fFipDocCas"},
                });
    if (cascara) {
        copiaLeidos(d, kFip, l,
                    {
                        {"FFIPNUMALM", Lectura::Entero, "FFIPNUMALM"},
                        {"FFIPNUMNOG", Lectura::Entero, "FFIPNUMNOG"},
                        {"FFIPNUMAVE", Lectura::Entero, "FFIPNUMAVE"},
                        {"FFIPNUMPIS", Lectura::Entero, "FFIPNUMPIS"},
                        {"FFIPNUMALG", Lectura::Entero, "FFIPNUMALG"},
                    });
    } else {
        d.Campo(kFip, QStringLiteral("FFIPTIPDER"), tipoDerecho(f, l, "TipoDerechoPropuesto"));
        copiaLeidos(d, kFip, l, {{"FFIPDOCAMB", Lectura::Marca, "fFipDocAmb"}});
    }
    if ((e = d.Nuevo(kFip, false))) return e;
    // Done last, after both sheet rows are saved. It works in the D00PCA buffer and leaves the
    // sheet's buffers alone.
    return recintoPropuesto(f, l);
}

// Registers the proposed animal among the applicant's tags before writing the sheet row. A line
// without a tag skips that step but still stores its row.
Error ImportaGAN(EstadoFicha& f, const LineaRemesa& l, const DiagnosticoRegistro& diag)
{
    cClaseDatosADO& d = f.datos;
    const QString crotal = l.texto("fFigCrotal"), tipo = l.texto("fFigTipo");
    if (!crotal.isEmpty()) {
        // The sex is derived from the type: "1", "2" and "T" give "T", and any other value, a
        // blank included, gives "V". The type itself is passed on unchanged.
        const bool macho = tipo == QLatin1String("1") || tipo == QLatin1String("2") || tipo == QLatin1String("T");
        if (Error e = CargaCrotal(d, f.cifNif, crotal, macho ? QStringLiteral("T") : QStringLiteral("V"), tipo,
                                  QStringLiteral("N")))
            return e;
    }
    if (Error e = d.InicializaTabla(kFig)) return e;
    clave(f, kFig, QStringLiteral("FFIG"), diag);
    // The writer puts "0" for a line not given.
    const QString linea = l.texto("LineaActual");
    d.Campo(kFig, QStringLiteral("FFIGINCIDE"), diag.criterio);
    d.Campo(kFig, QStringLiteral("FFIGLINEAA"), linea == QLatin1String("0") ? QString(QLatin1String("")) : linea);
    d.Campo(kFig, QStringLiteral("FFIGCROTAL"), crotal);
    d.Campo(kFig, QStringLiteral("FFIGTIPO"), tipo);
    copiaLeidos(d, kFig, l,
                {
                    {"FFIGNUMSOGA", Lectura::Entero, "fFigNumSoGA"},
                    {"FFIGNUMORDA", Lectura::Entero, "fFigNumOrda"},
                    {"FFIGCROTALA", Lectura::Texto, "fFigCrotala"},
                    {"FFIGTIPCROA", Lectura::Texto, "fFigTipcroa"},
                    {"FFIGTRAMOA", Lectura::Entero, "fFigTramoa"},
                    {"FFIGCODEXPA", Lectura::Texto, "fFigCodexpa"},
                    {"FFIGNUMORD", Lectura::Entero, "fFigNumOrd"},
                    {"FFIGTRAMO", Lectura::Entero, "fFigTramo"},
                    {"FFIGCODEXP", Lectura::Texto, "fFigCodexp"},
                    {"FFIGPREDOC", Lectura::Marca, "fFigPreDoc"},
                });
    return d.Nuevo(kFig, false);
}

// Needs neither the catalogue tables nor the applicant's own records: the line becomes one row in
// D00FIO, under the same key as the other detail rows.
Error ImportaOIN(EstadoFicha& f, const LineaRemesa& l, const DiagnosticoRegistro& diag)
{
    cClaseDatosADO& d = f.datos;
    if (Error e = d.InicializaTabla(kFio)) return e;
    clave(f, kFio, QStringLiteral("FFIO"), diag);
    d.Campo(kFio, QStringLiteral("FFIOINCIDE"), diag.criterio);
    copiaLeidos(d, kFio, l,
                {
                    {"FFIOVALOR1", Lectura::Texto, "fFioValor1"},
                    {"FFIOVALOR2", Lectura::Texto, "fFioValor2"},
                    {"FFIOVALOR3", Lectura::Texto, "fFioValor3"},
                    {"FFIOPREDOC", Lectura::Marca, "fFioPreDoc"},
                    {"FFIOPROPU", Lectura::Texto, "fFioPropu"},
                    {"FFIOOBSER", Lectura::Texto, "fFioObser"},
                });
    return d.Nuevo(kFio, false);
}

// Inserts the tag for this applicant or updates the row he already has, so importing the same tag
// twice does not duplicate it. The number is trimmed before the search and stored in that form,
// which keeps both uses consistent.
Error CargaCrotal(cClaseDatosADO& datos, const QString& cifNif, const QString& crotal, const QString& sexo,
                  const QString& tipo, const QString& registro)
{
    const QString cro = QStringLiteral("D00CRO");
    const QString numero = crotal.trimmed();
    Error e;
    const bool existe = datos.LeerFila(cro, QStringLiteral("FCROCIFNIF = ? AND FCRONUMIDE = ?"), {cifNif, numero}, e);
    // Tested apart from existe, because a failed read also returns false and would otherwise be
    // taken for a new tag.
    if (e) return e;
    // Only a new tag gets an order number and a cleared buffer. An existing one keeps its number
    // and its other columns, as its row was loaded above.
    if (!existe) {
        const long orden = Funciones::SiguienteCrotal(datos, cifNif, e);
        if (e || (e = datos.InicializaTabla(cro))) return e;
        datos.Campo(cro, QStringLiteral("FCROCIFNIF"), cifNif);
        datos.Campo(cro, QStringLiteral("FCRONUMIDE"), numero);
        datos.Campo(cro, QStringLiteral("FCRONUMORD"), qint64(orden));
    }
    // These three are overwritten in both cases. ImportaGAN passes "N" as registro, so a tag that
    // had FCROTORVEL at 1 goes back to 0 when a sheet line names it.
    datos.Campo(cro, QStringLiteral("FCROSEXO"), sexo);
    datos.Campo(cro, QStringLiteral("FCROTIPO"), tipo);
    datos.Campo(cro, QStringLiteral("FCROTORVEL"), registro == QLatin1String("S") ? 1 : 0);
    return existe ? datos.Actualizar(cro, false) : datos.Nuevo(cro, false);
}

}  // namespace Importar
