/*
 * Turns the area declaration lines of a remittance block into table rows, one line per call,
 * through the row buffers of b.datos. For a parcel line the counters in b.parcela first settle
 * whether it opens a parcel; if so the parcel row is saved, and then the enclosure and the row
 * that ties it to the parcel are saved. Those counters live from one call to the next, so the
 * lines have to come in file order. The other records either add one row through NuevaFila or
 * change a row that is already stored. Each reader stops at its first failing step and returns
 * that Error.
 */
#include "import/lectores_superficies.h"

#include "applications/recuperar_superficies.h"
#include "shell/db/cuadro_asr.h"
#include "import/bloque_remesa.h"
#include "import/registros_importacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/text/lineas_ayuda.h"

namespace Importar {

namespace {

const QString kPag = QStringLiteral("D00PAG");
const QString kPac = QStringLiteral("D00PAC");
const QString kPca = QStringLiteral("D00PCA");

// The aid letters of the PC1-PC5 flags, in the order of their columns.
const char* const kLetrasParcela = "ABGHKLMOQRSUVWXZ";
// Each entry completes two column names: "ALM" gives FPCANUMALM for the enclosure and FPACNUMALM
// for the parcel's line. A new entry therefore needs both fields in the record and both columns in
// the tables.
constexpr const char* kArboles[] = {"ALM", "PIS", "ALG", "NOG", "AVE"};

// The running values for a line of the form and parcel: whether it begins a parcel.
bool avanzaParcela(EstadoBloque& b, QChar impreso, int parcela)
{
    // The counters are cleared once, at the first parcel line. Clearing them on later lines would
    // restart orden and lineaRecinto, which number the rows being written.
    if (!b.parcelasIniciadas) {
        b.parcela = {};
        b.parcelasIniciadas = true;
    }
    // This has to run before filaParcela and lineaRecinto, as they store the orden and
    // lineaRecinto found in b.parcela.
    return b.parcela.avanza(impreso, parcela);
}

Recinto recintoDe(const LineaRemesa& l)
{
    // The same five values are searched for in D00PCA and written to D00PAC, so both rows name the
    // enclosure alike.
    return {l.bruto("FPACCODPRV"), l.bruto("FPACCODMUN"), l.entero("FPACPOLIGO"), l.entero("FPACPARCE"),
            l.entero("FPACRECINT")};
}

// The enclosure line's key and place in its D00PAC buffer.
Error lineaRecinto(EstadoBloque& b, int impreso, int parcela, const Recinto& r)
{
    // FPACCIFNIF and FPACCODSOL, the rest of the key ImportaPar replaces by, are not set below and
    // are left to FilaSolicitud, which must therefore come first.
    if (Error e = FilaSolicitud(b, kPac)) return e;
    cClaseDatosADO& d = b.datos;
    d.Campo(kPac, QStringLiteral("FPACNUMIMP"), impreso);
    d.Campo(kPac, QStringLiteral("FPACNUMPA"), parcela);
    d.Campo(kPac, QStringLiteral("FPACNUMPAC"), b.parcela.lineaRecinto);
    d.Campo(kPac, QStringLiteral("FPACCODPRV"), r.provincia);
    d.Campo(kPac, QStringLiteral("FPACCODMUN"), r.municipio);
    d.Campo(kPac, QStringLiteral("FPACPOLIGO"), r.poligono);
    d.Campo(kPac, QStringLiteral("FPACPARCE"), r.parcela);
    d.Campo(kPac, QStringLiteral("FPACRECINT"), r.recinto);
    return {};
}

// Fills the columns that forms 1-5 and form 7 have in common, and saves nothing: the caller adds
// its own columns and then stores the row. sinCero only reaches the variety rule; ImportaPar
// passes false and ImportaREM true.
Error filaParcela(EstadoBloque& b, const LineaRemesa& l, int impreso, int parcela, bool sinCero)
{
    if (Error e = FilaSolicitud(b, kPag)) return e;
    cClaseDatosADO& d = b.datos;
    const QString cultivo = l.bruto("FPAGCODPRD");
    d.Campo(kPag, QStringLiteral("FPAGNUMIMP"), impreso);
    d.Campo(kPag, QStringLiteral("FPAGNUMPA"), parcela);
    d.Campo(kPag, QStringLiteral("FPAGNUMORD"), b.parcela.orden);
    d.Campo(kPag, QStringLiteral("FPAGSUPPA"), l.area("FPAGSUPPA"));
    d.Campo(kPag, QStringLiteral("FPAGCODPRD"), cultivo);
    d.Campo(kPag, QStringLiteral("FPAGCODVAR"), VariedadImportada(cultivo, l.bruto("FPAGCODVAR"), sinCero));
    d.Campo(kPag, QStringLiteral("FPAGSECREG"), l.bruto("FPAGSECREG"));
    d.Campo(kPag, QStringLiteral("FPAGMODIFI"), false);
    d.Campo(kPag, QStringLiteral("FPAGALTMOD"), false);
    return {};
}

}  // namespace

QString LetrasAyuda(const LineaRemesa& l, const char* columnas)
{
    QString letras;
    // The loop ends at the closing zero of columnas. Each letter needs a "Linea" field in the
    // record: with only LineaB and LineaK marked, letras is "BK" before it is put in order, and
    // with no mark it stays empty.
    for (int i = 0; columnas[i]; ++i) {
        const QByteArray campo = QByteArrayLiteral("Linea") + columnas[i];
        if (l.marca(campo.constData())) letras += QLatin1Char(columnas[i]);
    }
    return Funciones::OrdenaLineasAyuda(letras);
}

QString CuadroImportado(EstadoBloque& b, const QString& cultivo, const QString& letras, bool seis, const QString& zona,
                        Error& e)
{
    // The key holds every argument the list depends on. Crop "120", letters "AB", seis true and
    // zone "ZM" give "120|AB|1ZM"; seis is a single digit, so the zone needs no separator after
    // it.
    const QString clave = cultivo + QLatin1Char('|') + letras + QLatin1Char('|') + QString::number(seis) + zona;
    // A hit returns before the crop is read, so the M00PRD buffer may still hold another crop.
    // Callers can't count on its contents after this call.
    if (const auto it = b.cuadros.constFind(clave); it != b.cuadros.constEnd()) return *it;
    // The crop row stays in its buffer for the list (none: no letter adds a box).
    (void)b.datos.LeerFila(QStringLiteral("M00PRD"), QStringLiteral("FPRDCODIGO = ?"), {cultivo}, e);
    // A failed read leaves before the insert, so an empty list is not remembered for this key.
    if (e) return {};
    // Only "ZM" and "ZD" raise a flag. Any other zone passes false twice, yet still gets its own
    // entry in b.cuadros.
    const QString cuadro = Funciones::CuadroASR(b.datos, QStringLiteral("M00PRD"), QStringLiteral("Prd"), letras, seis,
                                                zona == QLatin1String("ZM"), zona == QLatin1String("ZD"));
    b.cuadros.insert(clave, cuadro);
    return cuadro;
}

// Leaves the row in the buffer without saving it: the caller adds the remaining columns and calls
// Actualizar on true or Nuevo on false. A failure can also come back as false, so e must be tested
// before the answer is used.
bool LeeRecinto(EstadoBloque& b, const Recinto& r, Error& e)
{
    cClaseDatosADO& d = b.datos;
    // The applicant is part of the condition, so two applicants who declare the same enclosure
    // have a row each.
    const bool existe = d.LeerFila(
        kPca,
        QStringLiteral("FPCACIFNIF = ? AND FPCACODPRV = ? AND FPCACODMUN = ? AND FPCAPOLIGO = ? AND FPCAPARCE = ? AND "
                       "FPCARECINT = ?"),
        {b.cifNif, r.provincia, r.municipio, r.poligono, r.parcela, r.recinto}, e);
    if (e || existe) return existe;
    // Counted on the rows of the block's transaction: every enclosure this import makes gets its own number.
    const long orden = Funciones::SiguienteParcelaCatastral(d, b.cifNif, e);
    if (e || (e = d.InicializaTabla(kPca))) return false;
    d.Campo(kPca, QStringLiteral("FPCACIFNIF"), b.cifNif);
    d.Campo(kPca, QStringLiteral("FPCACODPRV"), r.provincia);
    d.Campo(kPca, QStringLiteral("FPCACODMUN"), r.municipio);
    d.Campo(kPca, QStringLiteral("FPCAPOLIGO"), r.poligono);
    d.Campo(kPca, QStringLiteral("FPCAPARCE"), r.parcela);
    d.Campo(kPca, QStringLiteral("FPCARECINT"), r.recinto);
    d.Campo(kPca, QStringLiteral("FPCANUMORD"), qint64(orden));
    return false;
}

QString VariedadImportada(const QString& cultivo, const QString& variedad, bool sinCero)
{
    const QString v = variedad.trimmed();
    // The tests use the trimmed code, but a kept code is returned as it came, blanks included.
    // "000" becomes "..." with sinCero for any crop, and otherwise only where ConservaVariedadCero
    // answers no.
    if (v.isEmpty() || (v == QLatin1String("000") && (sinCero || !Solicitudes::ConservaVariedadCero(cultivo))))
        return QStringLiteral("...");
    return variedad;
}

Error ImportaPar(EstadoBloque& b, const LineaRemesa& l)
{
    cClaseDatosADO& d = b.datos;
    // The third character of the record type is the form, so "PC3" gives 3. digitValue returns -1
    // for anything but a digit, so the type must have one there.
    const int impreso = l.tipo.at(2).digitValue();
    const int parcela = int(l.entero("FPAGNUMPA"));
    Error e;
    // Only the line that opens a parcel supplies its parcel columns; on the following lines of
    // that parcel they are not read.
    if (avanzaParcela(b, l.tipo.at(2), parcela)) {
        const QString letras = LetrasAyuda(l, kLetrasParcela);
        const QString cuadro =
            CuadroImportado(b, l.bruto("FPAGCODPRD"), letras, l.marca("AyudaAgroambiental"), l.texto("FPAGZMZD"), e);
        if (e || (e = filaParcela(b, l, impreso, parcela, false))) return e;
        d.Campo(kPag, QStringLiteral("FPAGLINAYU"), letras);
        d.Campo(kPag, QStringLiteral("FPAGCUAASR"), cuadro);
        d.Campo(kPag, QStringLiteral("FPAGPASCOM"), l.marca("FPAGPASCOM"));
        d.Campo(kPag, QStringLiteral("FPAGAPARCE"), l.marca("FPAGAPARCE"));
        d.Campo(kPag, QStringLiteral("FPAGMEDPDR"), l.marca("FPAGMEDPDR"));
        // A parcel declared here is its own origin: form 3, parcel 12 stores 3 and 12 both as its
        // key and as its origin.
        d.Campo(kPag, QStringLiteral("FPAGIMPORI"), impreso);
        d.Campo(kPag, QStringLiteral("FPAGPAORI"), parcela);
        for (const char* c :
             {"FPAGAMB1", "FPAGAMB2", "FPAGZMZD", "FPAGFORCES", "FPAGSEMILL", "FPAGMETIMP", "FPAGMETELI"})
            d.Campo(kPag, QLatin1String(c), l.texto(c));
        d.Campo(kPag, QStringLiteral("FPAGFORNEX"), l.bruto("FPAGFORNEX"));
        d.Campo(kPag, QStringLiteral("FPAGFORTEX"), l.bruto("FPAGFORTEX"));
        d.Campo(kPag, QStringLiteral("FPAGANCHUR"), l.entero("FPAGANCHUR"));
        d.Campo(kPag, QStringLiteral("FPAGPODA"), l.entero("FPAGPODA"));
        if ((e = Reemplaza(d, kPag,
                           QStringLiteral("FPAGCIFNIF = ? AND FPAGCODSOL = ? AND FPAGNUMIMP = ? AND FPAGNUMPA = ?"),
                           {b.cifNif, b.solicitud, impreso, parcela})))
            return e;
        // Counts parcels, not lines, and only after the row has been saved.
        ++b.filas[kPag];
    }
    const Recinto r = recintoDe(l);
    const bool existe = LeeRecinto(b, r, e);
    if (e) return e;
    // Set for stored and new enclosures alike, so when several lines name one enclosure the last
    // of them settles these values.
    d.Campo(kPca, QStringLiteral("FPCASUPCAT"), l.area("FPCASUPCAT"));
    d.Campo(kPca, QStringLiteral("FPCACAP"), l.entero("FPCACAP"));
    d.Campo(kPca, QStringLiteral("FPCACOEAUT"), l.entero("FPCACOEAUT"));
    d.Campo(kPca, QStringLiteral("FPCAALESIG"), l.marca("FPCAALESIG"));
    for (const char* a : kArboles) {
        const QByteArray c = QByteArrayLiteral("FPCANUM") + a;
        d.Campo(kPca, QLatin1String(c), l.entero(c.constData()));
    }
    if ((e = existe ? d.Actualizar(kPca, false) : d.Nuevo(kPca, false))) return e;

    if ((e = lineaRecinto(b, impreso, parcela, r))) return e;
    d.Campo(kPac, QStringLiteral("FPACSUPSEM"), l.area("FPACSUPSEM"));
    d.Campo(kPac, QStringLiteral("FPACSUPSOL"), l.area("FPACSUPSOL"));
    for (const char* a : kArboles) {
        const QByteArray c = QByteArrayLiteral("FPACNUM") + a;
        d.Campo(kPac, QLatin1String(c), l.entero(c.constData()));
    }
    // The line number completes the key: a parcel with three lines keeps three rows that share
    // form and parcel and differ in FPACNUMPAC.
    return Reemplaza(
        d, kPac,
        QStringLiteral("FPACCIFNIF = ? AND FPACCODSOL = ? AND FPACNUMIMP = ? AND FPACNUMPA = ? AND FPACNUMPAC = ?"),
        {b.cifNif, b.solicitud, impreso, parcela, b.parcela.lineaRecinto});
}

Error ImportaREM(EstadoBloque& b, const LineaRemesa& l)
{
    cClaseDatosADO& d = b.datos;
    const int parcela = int(l.entero("FPAGNUMPA"));
    // The form is given as the fixed character '7' here and as the number 7 in the rows below; the
    // two must agree.
    const bool nueva = avanzaParcela(b, QLatin1Char('7'), parcela);
    Error e;
    if (nueva) {
        if ((e = filaParcela(b, l, 7, parcela, true))) return e;
        d.Campo(kPag, QStringLiteral("FPAGLINAYU"), QStringLiteral("V"));
        // Parcel and line rows of this form are added with Nuevo, without the Reemplaza that
        // ImportaPar uses.
        if ((e = d.Nuevo(kPag, false))) return e;
        ++b.filas[kPag];
    }
    const Recinto r = recintoDe(l);
    const bool existe = LeeRecinto(b, r, e);
    if (e) return e;
    d.Campo(kPca, QStringLiteral("FPCASUPCAT"), l.area("FPCASUPCAT"));
    // The allegation mark only into an enclosure made for a parcel's first line.
    if (!existe && nueva) d.Campo(kPca, QStringLiteral("FPCAALESIG"), l.marca("FPCAALESIG"));
    if ((e = existe ? d.Actualizar(kPca, false) : d.Nuevo(kPca, false))) return e;
    if ((e = lineaRecinto(b, 7, parcela, r))) return e;
    d.Campo(kPac, QStringLiteral("FPACSUPSEM"), l.area("FPACSUPSEM"));
    return d.Nuevo(kPac, false);
}

Error ImportaRAS(EstadoBloque& b, const LineaRemesa& l)
{
    // A refusal returns before any D00ASR column is changed. The row is not read here, so
    // Actualizar relies on the one already in the buffer.
    if (Error e = RequiereCabecera(b, l)) return e;
    // Each area of the record is the D00ASR column of its name; the zeros between them are not read.
    const QString asr = QStringLiteral("D00ASR");
    // The layout drives the copy: a decimal field added to it is stored with no change here,
    // provided D00ASR has a column of the same name.
    for (const FixedRecord::Field& f : l.layout->fields)
        if (f.kind == FixedRecord::Kind::Decimal) b.datos.Campo(asr, f.name, l.area(f.name.toLatin1().constData()));
    return b.datos.Actualizar(asr, false);
}

Error ImportaCER(EstadoBloque&, const LineaRemesa&) { return {}; }

Error ImportaPCE(EstadoBloque& b, const LineaRemesa& l)
{
    // The lambda only sets columns and leaves the saving to NuevaFila; t is the table name given
    // as second argument. It captures l by reference, so it must not outlive this call. CRQ, CRS
    // and P17 work the same way.
    return NuevaFila(b, "D00DCE", [&](cClaseDatosADO& d, const QString& t) {
        for (const char* c :
             {"FDCENUMIMP", "FDCENUMPA", "FDCEREPMAR", "FDCEAPORCA", "FDCECONCER", "FDCELIMCOR", "FDCEGRALIN",
              "FDCEESCARD", "FDCEPODFOR", "FDCEGRACRU", "FDCEBINA", "FDCECAVA", "FDCECOLPRO"})
            d.Campo(t, QLatin1String(c), l.entero(c));
        d.Campo(t, QStringLiteral("FDCEEXPFOR"), l.texto("FDCEEXPFOR"));
        d.Campo(t, QStringLiteral("FDCEOTROS"), l.texto("FDCEOTROS"));
    });
}

Error ImportaCRQ(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00CRQ", [&](cClaseDatosADO& d, const QString& t) {
        for (const char* c : {"FCRQNUMIMP", "FCRQPARCE", "FCRQPOLIGO", "FCRQORDEN"})
            d.Campo(t, QLatin1String(c), l.entero(c));
        // The check of the line made sure both keep in their columns.
        for (const char* c : {"FCRQUTM_X", "FCRQUTM_Y"}) d.Campo(t, QLatin1String(c), l.coordenada(c).value_or(0));
    });
}

Error ImportaCRS(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00CRS", [&](cClaseDatosADO& d, const QString& t) {
        for (const char* c : {"FCRSNUMIMP", "FCRSNUMPA", "FCRSPOLIGO", "FCRSPARCE", "FCRSRECINT"})
            d.Campo(t, QLatin1String(c), l.entero(c));
        for (const char* c : {"FCRSCODPRV", "FCRSCODMUN", "FCRSTIPOLI"}) d.Campo(t, QLatin1String(c), l.texto(c));
        // A coordinate without a value is stored as 0, not as null.
        for (const char* c : {"FCRSUTM_X", "FCRSUTM_Y"}) d.Campo(t, QLatin1String(c), l.coordenada(c).value_or(0));
    });
}

Error ImportaP17(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00P17", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FP17ANO"), l.bruto("FP17ANO").trimmed());
        d.Campo(t, QStringLiteral("FP17SUP"), l.area("FP17SUP"));
        d.Campo(t, QStringLiteral("FP17PRD"), l.texto("FP17PRD"));
    });
}

// One line feeds two rows, which must both be in their buffers already. D00DE1 is saved first, and
// if that fails D00DEC is not saved.
Error ImportaP31(EstadoBloque& b, const LineaRemesa& l)
{
    if (Error e = RequiereCabecera(b, l)) return e;
    cClaseDatosADO& d = b.datos;
    const QString de1 = QStringLiteral("D00DE1");
    const QString dec = QStringLiteral("D00DEC");
    d.Campo(de1, QStringLiteral("FDE1CIFOPC"), NifLeido(l.partesNif("FDE1CIFOPC")));
    d.Campo(de1, QStringLiteral("FDE1NOMOPC"), l.texto("FDE1NOMOPC"));
    d.Campo(de1, QStringLiteral("FDE1AUTOP"), l.marca("FDE1AUTOP"));
    d.Campo(dec, QStringLiteral("FDECCOPFC"), l.marca("FDECCOPFC"));
    if (Error e = d.Actualizar(de1, false)) return e;
    return d.Actualizar(dec, false);
}

Error ImportaSOL(EstadoBloque& b, const LineaRemesa& l)
{
    cClaseDatosADO& d = b.datos;
    Error e;
    // One return serves two cases: after a failed read e carries the failure, and for a parcel
    // that is not stored e is empty, so the import goes on.
    if (!d.LeerFila(kPag, QStringLiteral("FPAGCIFNIF = ? AND FPAGCODSOL = ? AND FPAGNUMIMP = ? AND FPAGNUMPA = ?"),
                    {b.cifNif, b.solicitud, l.entero("FPAGNUMIMP"), l.entero("FPAGNUMPA")}, e))
        return e;
    // ImportaPar fills these columns and FPAGANCHUR too, so for forms 1-5 the values of this later
    // line take their place. The other parcel columns stay as read.
    for (const char* c : {"FPAGAMB1", "FPAGAMB2", "FPAGMETIMP", "FPAGMETELI"})
        d.Campo(kPag, QLatin1String(c), l.texto(c));
    d.Campo(kPag, QStringLiteral("FPAGANCHUR"), l.entero("FPAGANCHUR"));
    return d.Actualizar(kPag, false);
}

}  // namespace Importar
