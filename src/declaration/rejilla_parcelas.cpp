/*
 * Drives the grid of agricultural parcels in a declaration: it sets up the columns of a RowEditor,
 * loads the rows and supplies the rules the editor calls back. For a cell, puedeEditar says
 * whether it opens, compruebaCelda judges the new value and despuesDeCelda then updates the cells
 * that depend on it; for a row, compruebaFila judges it and despuesDeFila follows the commit. The
 * form number is recalculated along the way by CalculaImpreso. The variety list is cached for one
 * crop at a time and shared by these steps, so CargaVariedades must run for the row's crop before
 * the list is used.
 */
#include "declaration/rejilla_parcelas.h"

#include <algorithm>

#include "shell/db/solicitud_cerrada.h"
#include "shell/db/cuadro_asr.h"
#include "declaration/lineas_agroambientales.h"
#include "declaration/lineas_ayuda.h"
#include "declaration/referencia_cultivo.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

namespace {

const QString kVentanaRejilla = QStringLiteral("frmDeclaracionSuperficies");
const QString kForestacion = QStringLiteral("400");
const QString kBoton = QStringLiteral("...");  // what a button cell shows
const QString kRemolacha = QStringLiteral("082");
const QString kAntesCultivo = QStringLiteral("Antes debe especificar el cultivo");
const QString kCodigoInexistente = QStringLiteral("Código inexistente");
const QString kNoForestacion =
    QStringLiteral("No puede elegir forestación, solo importar las parcelas desde el delimitador gráfico.");
const QString kSoloRemolacha =
    QStringLiteral("En solicitudes complementarias de remolacha sólo se puede elegir el cultivo remolacha.");
const QString kLineaG = QStringLiteral("La línea de ayuda G ( Fomento del Beneficio Agroambiental en el Sector de los "
                                       "Frutos de Cáscara ) no es compatible con cultivos de regadío.");
// The fallow crops, refused with irrigation in both declaration windows.
const QStringList kBarbechos = {QStringLiteral("020"), QStringLiteral("021"), QStringLiteral("022"),
                                QStringLiteral("023"), QStringLiteral("024"), QStringLiteral("028"),
                                QStringLiteral("029")};

// Compares whole codes, so the parcel qualifies when either of its two measures is exactly one of
// those listed.
bool tieneMedida(const QString& m1, const QString& m2, std::initializer_list<const char*> codigos)
{
    for (const char* c : codigos)
        if (m1 == QLatin1String(c) || m2 == QLatin1String(c)) return true;
    return false;
}

// A value that can't be read as a boolean counts as false.
bool verdadero(const QVariant& v) { return SpanishText::toBoolean(v).value_or(false); }

}  // namespace

// The caller fills in cifNif and solicitud beforehand. A missing D00DE1 row leaves both flags
// false and a missing D00DE2 row counts as an open application; neither is an error. If the second
// read fails, the flags have already been updated.
Error LeeSolicitudRejilla(cClaseDatosADO& datos, SolicitudRejilla& s)
{
    Error e;
    const RowList de1 =
        datos.LeerLista(QStringLiteral("SELECT FDE1MODIFI, FDE1COMREM FROM D00DE1 WHERE FDE1CIFNIF=? AND FDE1CODSOL=?"),
                        {s.cifNif, s.solicitud}, e);
    if (e) return e;
    s.modificacion = !de1.isEmpty() && Values::asInteger(de1.value(0, 0)) != 0;
    s.complementariaRemolacha = !de1.isEmpty() && Values::asInteger(de1.value(0, 1)) != 0;
    const RowList de2 =
        datos.LeerLista(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2 WHERE FDE2CIFNIF=? AND FDE2CODSOL=?"),
                        {s.cifNif, s.solicitud}, e);
    if (e) return e;
    s.estado = de2.isEmpty() ? Funciones::EstadoSolicitud::Abierta
                             : Funciones::EstadoSolicitud(Values::asInteger(de2.value(0, 0)));
    return {};
}

// Works out the ASR box of the parcels the query returns as lacking one and writes it to their
// D00PAG rows. With no such parcel it returns before opening a transaction.
Error AsignaCuadrosASR(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    Error e;
    const RowList l = datos.EjecutaQuery(QStringLiteral("[Parcelas sin CuadroASR]"), e);
    if (e) return e;
    if (l.isEmpty()) return {};
    const auto col = [&](const char* n) { return l.columnIndex(QLatin1String(n)); };
    const int imp = col("FPAGNUMIMP"), pa = col("FPAGNUMPA"), prd = col("FPAGCODPRD"), lin = col("FPAGLINAYU"),
              amb = col("FPAGAMB1"), zona = col("FPAGZMZD");
    // One transaction for all the boxes: an imported application brings hundreds, and each commit costs
    // milliseconds on a shared disk; a failure leaves none written.
    return datos.EnTransaccion([&]() -> Error {
        Error x;
        for (int i = 0; i < l.rowCount(); ++i) {
            // CuadroASR is told the table and not the crop, so the crop's M00PRD row has to be
            // loaded just before it. A crop without a row is no failure: its parcel is skipped and
            // the loop goes on, while a real read error in `x` ends the transaction.
            if (!datos.LeerFila(QStringLiteral("M00PRD"), QStringLiteral("FPRDCODIGO=?"), {l.value(i, prd)}, x)) {
                if (x) return x;
                continue;
            }
            const QString z = Values::asText(l.value(i, zona)).trimmed();
            // The last two arguments split the zone into two flags: "ZM" gives true and false,
            // "ZD" gives false and true, and a blank zone gives false twice. The one before them
            // is true as soon as the parcel has a first measure.
            const QString cuadro = Funciones::CuadroASR(datos, QStringLiteral("M00PRD"), QStringLiteral("Prd"),
                                                        Values::asText(l.value(i, lin)).trimmed(),
                                                        !Values::asText(l.value(i, amb)).trimmed().isEmpty(),
                                                        z == QLatin1String("ZM"), z == QLatin1String("ZD"));
            if ((x = datos.Ejecutar(QStringLiteral("UPDATE D00PAG SET FPAGCUAASR=? WHERE FPAGCIFNIF=? AND "
                                                   "FPAGCODSOL=? AND FPAGNUMIMP=? AND FPAGNUMPA=?"),
                                    false, {cuadro, cifNif, solicitud, l.value(i, imp), l.value(i, pa)})))
                return x;
        }
        return {};
    });
}

Error AseguraFilaASR(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    Error e;
    const RowList l = datos.LeerLista(QStringLiteral("SELECT 1 FROM D00ASR WHERE FASRCIFNIF=? AND FASRCODSOL=?"),
                                      {cifNif, solicitud}, e);
    // One exit serves two cases: a failed read returns its error, and an existing row returns `e`
    // still empty, which means success. Only a missing row goes on to be created.
    if (e || !l.isEmpty()) return e;
    if (Error x = datos.InicializaTabla(QStringLiteral("D00ASR"))) return x;
    datos.Campo(QStringLiteral("D00ASR"), QStringLiteral("FASRCIFNIF"), cifNif);
    datos.Campo(QStringLiteral("D00ASR"), QStringLiteral("FASRCODSOL"), solicitud);
    return datos.Nuevo(QStringLiteral("D00ASR"), false);
}

// Columns are set before the handlers because the handlers and the crop choices are attached to
// columns by index. The callbacks capture `this`, and the rowCommitted connection is tied to the
// editor, so the grid object must live for as long as the editor can call back.
RejillaParcelas::RejillaParcelas(cClaseDatosADO& datos, Prompter& prompter, RowEditor& editor)
    : datos_(datos), prompter_(prompter), editor_(editor)
{
    editor_.setColumns(Columnas());
    editor_.setPrompter(&prompter_);
    editor_.setEditCheck([this](int f, int c) { return puedeEditar(f, c); });
    editor_.setCellCheck([this](int f, int c, const QVariant& v) { return compruebaCelda(f, c, v); });
    editor_.setRowCheck([this](int f) { return compruebaFila(f); });
    // Registered with -1 in place of a column: despuesDeCelda receives the column and tells the
    // cases apart itself.
    editor_.addDerivation(-1, [this](int f, int c) { despuesDeCelda(f, c); });
    editor_.setHandler(ColPag::LinAyu, [this](int f, int) { return dialogoLineasAyuda(f); });
    editor_.setHandler(ColPag::TipCam, [this](int f, int) { return dialogoTipoCambio(f); });
    editor_.setHandler(ColPag::BtnAgro, [this](int f, int) { return botonAgroambiental(f); });
    editor_.setHandler(ColPag::Criterio, [this](int f, int) -> std::optional<QVariant> {
        const QString c = txt(f, ColPag::Criterio);
        // The cell text starts with the incidence number in three characters: "012 ..." opens
        // incidence 12. Nothing is returned for the cell, because the dialog only shows
        // information about it.
        if (!c.isEmpty() && dialogos.incidencia) dialogos.incidencia(c.left(3).toInt());
        return std::nullopt;
    });
    editor_.setHandler(ColPag::BtnForestacion, [this](int f, int) -> std::optional<QVariant> {
        if (dialogos.forestacion) dialogos.forestacion({f, TextoParcela(f), {}});
        // Set on each press, whatever the dialog did and even when none is attached.
        declaracionModificada = true;
        return std::nullopt;
    });
    QObject::connect(&editor_, &RowEditor::rowCommitted, &editor_, [this](int f) { despuesDeFila(f); });

    Error e;
    const RowList l = datos_.LeerLista(QStringLiteral("select * from m00Prd order by fPrdNombre"), e);
    if (e) error(e, QStringLiteral("Load"));
    const int cod = l.columnIndex(QStringLiteral("FPRDCODIGO")), nom = l.columnIndex(QStringLiteral("FPRDNOMBRE"));
    for (int i = 0; i < l.rowCount(); ++i)
        cultivos_.append({Values::asText(l.value(i, cod)), Values::asText(l.value(i, nom))});
    EditColumn& cultivo = editor_.column(ColPag::Cultivo);
    // The value of a Cultivo cell is the crop's code and the name is only its display text. That
    // is why code elsewhere treats Cultivo and CodCultivo as holding the same thing.
    for (const auto& [c, n] : cultivos_) cultivo.choices.append({c, n});
}

const QList<VistaColumna>& RejillaParcelas::Vistas()
{
    // Built once and shared by later calls. The list has one entry per ColPag position, so columns
    // are described by index and the order of the calls below doesn't matter.
    static const QList<VistaColumna> v = [] {
        QList<VistaColumna> l(ColPag::Total);
        const auto ver = [&](int c, const char* caption, int w, const char* help = "") {
            l[c].caption = QString::fromUtf8(caption);
            l[c].widthTwips = w;
            l[c].help = QString::fromUtf8(help);
        };
        ver(ColPag::Criterio, "Cod Error", 900);
        ver(ColPag::Impreso, "Imp", 550);
        ver(ColPag::NumPA, "NPA", 500);
        ver(ColPag::PaOri, "PA Original", 900);
        ver(ColPag::Superficie, "Sup", 850, "Introduzca la superficie total (en has) de la parcela agrícola");
        ver(ColPag::CodCultivo, "Cód Cult", 700, "Introduzca el código del cultivo");
        ver(ColPag::Cultivo, "Cultivo", 2200, "Introduzca el nombre del cultivo");
        ver(ColPag::CodVariedad, "Cód Var", 650, "Introduzca el código de la variedad");
        ver(ColPag::Variedad, "Variedad", 1500, "Introduzca el nombre de la variedad");
        ver(ColPag::SecReg, "S/R", 800, "Indique si la parcela es de S (Secano) o R (Regadío)");
        ver(ColPag::LinAyu, "Ayudas FEAGA", 1100);
        ver(ColPag::BtnForestacion, "Forest.", 650);
        ver(ColPag::PastosComun, "PC", 400,
            "Marque la casilla si la parcela tiene aprovechamiento en común como pasto");
        ver(ColPag::Aparce, "Aparcería", 800);
        ver(ColPag::BtnAgro, "Ayudas FEADER", 1100);
        ver(ColPag::Medida1, "Med 1ª", 600);
        ver(ColPag::Medida2, "Med 2ª", 600);
        ver(ColPag::ZMZD, "ZMZD", 550);
        ver(ColPag::Anchura, "Anchura en m", 1000);
        ver(ColPag::Implantacion, "Implantacion", 1000);
        ver(ColPag::Eliminacion, "Eliminacion", 1000);
        ver(ColPag::MedidasPDR, "Medidas PDR otras CCAA", 1000);
        ver(ColPag::Semilla, "Semilla utilizada", 1200);
        ver(ColPag::TipCam, "Tipo de Cambio", 1000);
        ver(ColPag::Poda, "Gest. de residuos PODA", 1500);
        // Hidden columns still travel with the row and take part in the rules: TieneVariedad
        // decides whether a variety is required, LibreAgricola holds the unassigned area,
        // ImpresoOriginal reveals a change of form, and CuadroASR is handed to the save by
        // Parcela().
        for (int c : {ColPag::Ayu2078, ColPag::TieneVariedad, ColPag::ImpresoOriginal, ColPag::ParcelaOriginal,
                      ColPag::CuadroASR, ColPag::LibreAgricola, ColPag::AltMod, ColPag::ForNumExp, ColPag::ForCodEsp,
                      ColPag::ForParEsp, ColPag::ForDenSid, ColPag::ForSiePla, ColPag::ForTitExp, ColPag::ForActExp})
            l[c].visible = false;
        for (int c : {ColPag::Superficie, ColPag::LibreAgricola}) {
            l[c].right = true;
            l[c].format = QStringLiteral("##,##0.00");
        }
        l[ColPag::NumPA].right = true;
        for (int c : {ColPag::PastosComun, ColPag::Aparce, ColPag::MedidasPDR}) l[c].checkBox = true;
        return l;
    }();
    return v;
}

QList<EditColumn> RejillaParcelas::Columnas()
{
    // The position in this array is the column's index, so the order must match ColPag exactly and
    // there must be ColPag::Total entries. Inserting a key in one place only would shift each
    // later column onto the wrong data.
    static const char* const claves[] = {"Criterio",
                                         "Impreso",
                                         "Nº Parcela Ag",
                                         "PARORI",
                                         "Superficie sembrada",
                                         "Código Cultivo",
                                         "Cultivo",
                                         "Código Variedad",
                                         "Variedad",
                                         "S/R",
                                         "LINAYU",
                                         "BtnForestacion",
                                         "Pastos en común",
                                         "APARCE",
                                         "BtnAgro",
                                         "Medida1",
                                         "Medida2",
                                         "ZMZD",
                                         "Anchura",
                                         "Implantacion",
                                         "Eliminacion",
                                         "MedidasPDR",
                                         "Ayu2078",
                                         "Tiene Variedad",
                                         "Impreso original",
                                         "Parcela original",
                                         "Cuadro ASR",
                                         "Libre agricola",
                                         "AltMod",
                                         "ForNumExp",
                                         "ForCodEsp",
                                         "ForParEsp",
                                         "ForDenSid",
                                         "ForSiePla",
                                         "ForTitExp",
                                         "ForActExp",
                                         "SEMILLA",
                                         "TIPCAM",
                                         "FPAGPODA"};
    QList<EditColumn> l;
    // All columns start as EditKind::None. Those not given a kind below, such as Impreso, NumPA,
    // Medida1 or ZMZD, get their values from the grid's own code.
    for (const char* k : claves) l.append(EditColumn(QString::fromUtf8(k), EditKind::None));
    const auto tipo = [&](int c, EditKind k) { l[c].kind = k; };
    tipo(ColPag::Criterio, EditKind::Dialog);
    tipo(ColPag::PaOri, EditKind::Text);
    tipo(ColPag::Superficie, EditKind::Text);
    tipo(ColPag::CodCultivo, EditKind::Text);
    tipo(ColPag::Cultivo, EditKind::List);
    tipo(ColPag::CodVariedad, EditKind::Text);
    tipo(ColPag::Variedad, EditKind::List);
    tipo(ColPag::SecReg, EditKind::List);
    tipo(ColPag::LinAyu, EditKind::Dialog);
    tipo(ColPag::BtnForestacion, EditKind::Button);
    tipo(ColPag::PastosComun, EditKind::Check);
    tipo(ColPag::Aparce, EditKind::Check);
    tipo(ColPag::BtnAgro, EditKind::Button);
    tipo(ColPag::Anchura, EditKind::List);
    tipo(ColPag::Implantacion, EditKind::List);
    tipo(ColPag::Eliminacion, EditKind::List);
    tipo(ColPag::MedidasPDR, EditKind::Check);
    tipo(ColPag::Semilla, EditKind::List);
    tipo(ColPag::TipCam, EditKind::Dialog);
    tipo(ColPag::Poda, EditKind::List);
    l[ColPag::Superficie].maxLength = 8;
    l[ColPag::Superficie].defaultValue = 0;
    l[ColPag::CodCultivo].maxLength = 3;
    l[ColPag::CodVariedad].maxLength = 3;
    for (int c : {ColPag::PastosComun, ColPag::Aparce, ColPag::MedidasPDR}) l[c].defaultValue = 0;
    l[ColPag::Anchura].defaultValue = QStringLiteral("0");
    l[ColPag::LibreAgricola].defaultValue = 0;
    const auto lista = [&](int c, std::initializer_list<std::pair<const char*, const char*>> e) {
        for (const auto& [v, t] : e) l[c].choices.append({QString::fromUtf8(v), QString::fromUtf8(t)});
    };
    // Impreso has no editing kind, yet it carries choices that pair each form number with a text:
    // 1 goes with "PAC", 7 with "REM", and 0 with a blank.
    lista(ColPag::Impreso, {{"0", ""}, {"1", "PAC"}, {"3", "CAS"}, {"4", "FOR2080"}, {"5", "FOR1257"}, {"7", "REM"}});
    lista(ColPag::SecReg, {{"S", "Secano"}, {"R", "Regadío"}});
    lista(ColPag::Anchura, {{"1", "Tramo 1: Entre 1.8 m y 3.6 m"}, {"2", "Tramo 2: Igual o mayor de 3.6 m"}});
    lista(ColPag::Implantacion, {{"S", "Sembrada"}, {"E", "Espontanea"}});
    lista(ColPag::Eliminacion, {{"M", "Mecánico"}, {"H", "Herbicida"}});
    lista(ColPag::Semilla, {{"C", "Certificada"}, {"R", "Proviene de Reempleo"}, {"O", "Otros"}});
    lista(ColPag::Poda,
          {{"1", "Biomasa"}, {"2", "Incorporacion a la superficie"}, {"3", "Aprovechamiento propietario"}});
    return l;
}

// Starts the grid afresh for an application. The state is reset first, so if the parameters or the
// query fail the editor still holds its former rows while sol_ already names the new application;
// the caller must not go on after an error.
Error RejillaParcelas::Carga(const SolicitudRejilla& solicitud)
{
    sol_ = solicitud;
    // Forgetting the last crop makes CargaVariedades read the table again and not answer from the
    // former application's cache.
    ultimoCultivo_.clear();
    variedades_ = {};
    cambiosSinGuardar = insertando = declaracionModificada = renumerarPendiente = guardando = false;
    // The query takes no arguments here and reads the applicant and application from these saved
    // parameters, so they must be written before it runs.
    if (Error e = Funciones::GuardaParametros(
            datos_, {{QStringLiteral("CIFNIF"), sol_.cifNif}, {QStringLiteral("Solicitud"), sol_.solicitud}}))
        return e;
    Error e;
    const RowList l = datos_.EjecutaQuery(QStringLiteral("[Declaración de superficies]"), e);
    if (e) return e;
    QList<QVariantList> filas;
    filas.reserve(l.rowCount());
    for (int i = 0; i < l.rowCount(); ++i) {
        QVariantList f;
        f.reserve(ColPag::Total);
        // Copied by position: the query's columns have to come in ColPag order.
        for (int c = 0; c < ColPag::Total; ++c) f.append(l.value(i, c));
        // Whatever the query returned in the two button columns is replaced by the button caption.
        f[ColPag::BtnForestacion] = f[ColPag::BtnAgro] = kBoton;
        filas.append(f);
    }
    // Orders by form and then by parcel number, both compared as integers, so parcel 2 comes
    // before parcel 10. Rows with the same pair keep the order in which the query gave them.
    std::stable_sort(filas.begin(), filas.end(), [](const QVariantList& a, const QVariantList& b) {
        const auto ka = std::pair(Values::asInteger(a[ColPag::Impreso]), Values::asInteger(a[ColPag::NumPA]));
        const auto kb = std::pair(Values::asInteger(b[ColPag::Impreso]), Values::asInteger(b[ColPag::NumPA]));
        return ka < kb;
    });
    editor_.setRows(filas);
    return {};
}

QString RejillaParcelas::txt(int fila, int col) const { return Values::asText(editor_.value(fila, col)).trimmed(); }

// Leaves a cell alone when it already holds the value, so a recalculation that ends in the same
// result causes no write.
void RejillaParcelas::pon(int fila, int col, const QVariant& v)
{
    if (editor_.value(fila, col) != v) editor_.setValue(fila, col, v);
}

void RejillaParcelas::error(const Error& e, const QString& procedimiento)
{
    Error x = e;
    prompter_.reportError(x.at(kVentanaRejilla, procedimiento));
}

QString RejillaParcelas::NombreCultivo(const QString& codigo) const
{
    for (const auto& [c, n] : cultivos_)
        if (c == codigo) return n;
    return {};
}

QString RejillaParcelas::TextoParcela(int fila) const
{
    QString t = QStringLiteral(" Parcela agrícola ") + txt(fila, ColPag::NumPA);
    const QString nombre = NombreCultivo(txt(fila, ColPag::Cultivo));
    if (!nombre.isEmpty()) t += QStringLiteral("   ") + nombre;
    return t;
}

QString RejillaParcelas::CadenaMedidas(const QString& m1, const QString& m2, const QString& zona)
{
    return CadenaLineasParcela(m1, m2, zona);
}

// A failed read gives false without a message, which simply keeps the seed cell closed.
bool RejillaParcelas::EsCerealOleaginosa(const QString& cultivo)
{
    Error e;
    const RowList l = datos_.LeerLista(
        QStringLiteral("SELECT 1 FROM M00PRD WHERE FPRDCODIGO = ? AND (FPRDOLEAGI = 1 OR FPRDCEREAL = 1)"), {cultivo},
        e);
    return !e && !l.isEmpty();
}

// Makes variedades_ and the choices of the Variedad column match the crop, and says whether the
// clerk has to choose. The column has one choice list for all rows, so it must be refilled
// whenever work moves to a row with a different crop.
bool RejillaParcelas::CargaVariedades(const QString& cultivo)
{
    // An empty list is never taken as cached: after a failed read, or for a crop with no rows, the
    // next call asks the table again.
    if (cultivo != ultimoCultivo_ || variedades_.filas.isEmpty()) {
        ultimoCultivo_ = cultivo;
        if (Error e = LeeVariedadesCultivo(datos_, cultivo, variedades_)) error(e, QStringLiteral("CargaVariedades"));
        EditColumn& v = editor_.column(ColPag::Variedad);
        v.choices.clear();
        if (variedades_.aElegir())
            for (const auto& [c, n] : variedades_.filas) v.choices.append({n, n});
    }
    return variedades_.aElegir();
}

// Called before a cell opens. Columns not named in the switch are always open, except on a
// forestry parcel, where only the forestry button responds. For the variety columns the call also
// loads the choices for this row's crop.
bool RejillaParcelas::puedeEditar(int fila, int col)
{
    const QString cultivo = txt(fila, ColPag::CodCultivo);
    if (cultivo == kForestacion) return col == ColPag::BtnForestacion;
    const QString m1 = txt(fila, ColPag::Medida1), m2 = txt(fila, ColPag::Medida2);
    const QString lineas = txt(fila, ColPag::LinAyu);
    switch (col) {
    case ColPag::BtnForestacion: return false;
    case ColPag::CodVariedad:
    case ColPag::Variedad: return !cultivo.isEmpty() && CargaVariedades(cultivo);
    case ColPag::PastosComun:
        // Looks the code up inside a joined string, which works for three-digit codes. The empty
        // test is required because any string contains the empty one, and a row without a crop
        // would otherwise pass.
        return !cultivo.isEmpty() && QStringLiteral("059-060-063").contains(cultivo) &&
               lineas.contains(QLatin1Char('O'));
    case ColPag::Semilla: return !cultivo.isEmpty() && EsCerealOleaginosa(cultivo);
    case ColPag::Aparce: return cultivo == QLatin1String("101");
    case ColPag::Anchura: return cultivo == QLatin1String("101") && tieneMedida(m1, m2, {"S7"});
    case ColPag::Implantacion: return tieneMedida(m1, m2, {"S7", "AV", "PV", "14"});
    case ColPag::Eliminacion: return tieneMedida(m1, m2, {"14", "AV", "PV"});
    case ColPag::TipCam: return sol_.modificacion;
    case ColPag::Poda: return lineas.contains(QLatin1Char('G'));
    case ColPag::BtnAgro:
    case ColPag::MedidasPDR: return !sol_.complementariaRemolacha;
    default: return true;
    }
}

// Judges a value before it is accepted; an empty result lets it through. The area checks return
// their text inside the Refusal, while the local `error` shows the message at once and returns a
// Refusal without text.
std::optional<Refusal> RejillaParcelas::compruebaCelda(int fila, int col, const QVariant& valor)
{
    const QString v = Values::asText(valor).trimmed();
    const QString previo = txt(fila, col);
    const auto error = [this](const QString& texto, Icon icono = Icon::Critical) {
        prompter_.message(texto, icono);
        return Refusal{};
    };
    switch (col) {
    case ColPag::Superficie: {
        const std::optional<double> n = SpanishText::toNumber(valor);
        if (!n) return Refusal{QStringLiteral("Debe introducir un valor numérico"), Icon::Critical};
        if (*n < 0) return Refusal{QStringLiteral("La superficie agrícola debe ser positiva"), Icon::Critical};
        // Remembers the area being replaced, which despuesDeCelda needs once the cell has been
        // overwritten. It is a single member, so it is only good for the edit now in progress.
        supAntes_ = SpanishText::toNumber(editor_.value(fila, col)).value_or(0);
        return std::nullopt;
    }
    case ColPag::CodCultivo:
    case ColPag::Cultivo: {
        // A typed code is padded with zeros on the left, so "82" is looked up as "082". The
        // Cultivo column already delivers a full code from its list and is not padded.
        const QString codigo = col == ColPag::CodCultivo ? Funciones::RellenarIzquierda(v, 3, QStringLiteral("0")) : v;
        if (col == ColPag::CodCultivo &&
            std::none_of(cultivos_.begin(), cultivos_.end(), [&](const auto& p) { return p.first == codigo; }))
            return error(kCodigoInexistente);
        const auto deshaz = [&] {
            // A new row may not be in the editor yet; an index at or beyond rowCount has nothing
            // to put back.
            if (fila >= editor_.rowCount()) return;
            if (col == ColPag::CodCultivo) {
                pon(fila, ColPag::CodCultivo, previo);
                pon(fila, ColPag::Cultivo, QString());
            } else {
                pon(fila, ColPag::Cultivo, previo);
                pon(fila, ColPag::CodCultivo, QString());
            }
        };
        if (codigo == kForestacion) {
            deshaz();
            return error(kNoForestacion);
        }
        if (sol_.complementariaRemolacha && !codigo.isEmpty() && codigo != kRemolacha) {
            deshaz();
            return error(kSoloRemolacha);
        }
        return std::nullopt;
    }
    case ColPag::CodVariedad: {
        const QString codigo = Funciones::RellenarIzquierda(v, 3, QStringLiteral("0"));
        // The cache may belong to another row, so it is brought to this row's crop before the
        // typed code is searched in it.
        CargaVariedades(txt(fila, ColPag::CodCultivo));
        if (std::none_of(variedades_.filas.begin(), variedades_.filas.end(),
                         [&](const auto& p) { return p.first == codigo; }))
            return error(kCodigoInexistente);
        return std::nullopt;
    }
    case ColPag::SecReg: {
        const QString cultivo = txt(fila, ColPag::CodCultivo);
        if (v == QLatin1String("R") && kBarbechos.contains(cultivo))
            return error(QStringLiteral("No existe barbecho de regadío"));
        if (v == QLatin1String("S") && cultivo == QLatin1String("080"))
            return error(QStringLiteral("No existe arroz de secano"));
        // Aid line G and irrigation exclude each other. The rule is checked here and again under
        // LinAyu, so the pair is refused whichever of the two cells is filled in last.
        if (v == QLatin1String("R") && txt(fila, ColPag::LinAyu).contains(QLatin1Char('G'))) {
            if (fila < editor_.rowCount()) pon(fila, ColPag::SecReg, previo);
            return error(kLineaG, Icon::None);
        }
        return std::nullopt;
    }
    case ColPag::LinAyu:
        // The whole value must be "V" or "R" alone; a combination such as "VR" is refused too, and
        // so is an empty value.
        if (sol_.complementariaRemolacha && v != QLatin1String("V") && v != QLatin1String("R"))
            return error(QStringLiteral("Para solicitudes complementarias de remolacha sólo se puede pedir línea de "
                                        "ayuda V ó R"));
        if (v.contains(QLatin1Char('G')) && txt(fila, ColPag::SecReg) == QLatin1String("R"))
            return error(kLineaG, Icon::None);
        return std::nullopt;
    default: return std::nullopt;
    }
}

// Runs after a value has been accepted and brings the rest of the row into line: first the cells
// tied to the edited column, then the form, and last the two tick boxes that depend on crop and
// aid lines. It ends by marking the declaration as modified.
void RejillaParcelas::despuesDeCelda(int fila, int col)
{
    const QString v = txt(fila, col);
    switch (col) {
    case ColPag::Superficie: {
        // The row was written already: the previous area is the one the unassigned area was reckoned with.
        const double nueva = SpanishText::toNumber(editor_.value(fila, col)).value_or(0);
        pon(fila, col, nueva);
        const double antes = supAntes_;
        // The unassigned area moves by the difference between the two areas: with 0 unassigned,
        // going from 2.50 to 3.00 leaves 0.50. Rounding to two decimals removes binary residue,
        // which would otherwise make the comparison with 0 below succeed by mistake.
        const double libre = Funciones::Redondea(
            SpanishText::toNumber(editor_.value(fila, ColPag::LibreAgricola)).value_or(0) - antes + nueva, 2);
        pon(fila, ColPag::LibreAgricola, libre);
        if (libre != 0 && cambioSuperficie) cambioSuperficie(fila);
        break;
    }
    case ColPag::CodCultivo:
    case ColPag::Cultivo: {
        const QString codigo = col == ColPag::CodCultivo ? Funciones::RellenarIzquierda(v, 3, QStringLiteral("0")) : v;
        // Both crop columns receive the padded code, whichever of them was edited.
        pon(fila, ColPag::CodCultivo, codigo);
        pon(fila, ColPag::Cultivo, codigo);
        const bool elegir = CargaVariedades(codigo);
        pon(fila, ColPag::TieneVariedad, elegir ? 1 : 0);
        // These cells were chosen for the former crop. They are cleared before the only variety is
        // filled in below, because CodVariedad and Variedad are among them.
        for (int c : {ColPag::CodVariedad, ColPag::Variedad, ColPag::LinAyu, ColPag::Medida1, ColPag::Medida2,
                      ColPag::ZMZD, ColPag::Anchura, ColPag::Ayu2078, ColPag::Semilla, ColPag::Implantacion,
                      ColPag::Eliminacion, ColPag::TipCam})
            pon(fila, c, QString());
        // A crop without a choice takes its only variety; "..." shows as none.
        if (const QString unica = variedades_.unica(); !elegir && unica != kSinVariedad) {
            pon(fila, ColPag::CodVariedad, unica);
            pon(fila, ColPag::Variedad, variedades_.nombre(unica));
        }
        break;
    }
    case ColPag::CodVariedad: {
        const QString codigo = Funciones::RellenarIzquierda(v, 3, QStringLiteral("0"));
        pon(fila, ColPag::CodVariedad, codigo);
        for (const auto& [c, n] : variedades_.filas)
            if (c == codigo) pon(fila, ColPag::Variedad, n);
        // The letters allowed depend on the variety as well as the crop, so the aid lines chosen
        // for the former variety are dropped.
        pon(fila, ColPag::LinAyu, QString());
        break;
    }
    case ColPag::Variedad:
        for (const auto& [c, n] : variedades_.filas)
            if (n == v) pon(fila, ColPag::CodVariedad, c);
        pon(fila, ColPag::LinAyu, QString());
        break;
    case ColPag::LinAyu:
        // Pruning residues go with aid line G only; without it the cell closes in puedeEditar and
        // could no longer be emptied by hand.
        if (!v.contains(QLatin1Char('G'))) pon(fila, ColPag::Poda, QString());
        break;
    default: break;
    }
    CalculaImpreso(fila);
    const QString cultivo = txt(fila, ColPag::CodCultivo);
    // Unticks common pasture once the row no longer meets the conditions under which puedeEditar
    // opens that box. Only a ticked box is written to.
    if (!(QStringLiteral("059-060-063").contains(cultivo) && !cultivo.isEmpty() &&
          txt(fila, ColPag::LinAyu).contains(QLatin1Char('O'))) &&
        verdadero(editor_.value(fila, ColPag::PastosComun)))
        pon(fila, ColPag::PastosComun, 0);
    if (cultivo != QLatin1String("101") && verdadero(editor_.value(fila, ColPag::Aparce))) pon(fila, ColPag::Aparce, 0);
    declaracionModificada = true;
    if (marcaCambio) marcaCambio();
}

// Derives the form and the ASR box from the crop's M00PRD row. A null Impreso means the form can't
// be settled yet, because the crop, a required variety or, for form 1, the S/R cell is missing;
// compruebaFila refuses such a row. Form 0 is a real result, for a crop whose FPRDIMPRES is empty,
// and passes.
void RejillaParcelas::CalculaImpreso(int fila)
{
    const QString cultivo = txt(fila, ColPag::CodCultivo);
    const auto vacia = [&] {
        pon(fila, ColPag::Impreso, QVariant());
        pon(fila, ColPag::CuadroASR, QString());
    };
    if (cultivo.isEmpty()) return vacia();
    if (verdadero(editor_.value(fila, ColPag::TieneVariedad)) && txt(fila, ColPag::CodVariedad).isEmpty())
        return vacia();
    Error e;
    // Makes the crop's row the current one for both Campo and CuadroASR below. A crop that isn't
    // in the table empties the result silently; only a failed read is reported.
    if (!datos_.LeerFila(QStringLiteral("M00PRD"), QStringLiteral("FPRDCODIGO=?"), {cultivo}, e)) {
        if (e) error(e, QStringLiteral("CalculaImpreso"));
        return vacia();
    }
    const QVariant impres = datos_.Campo(QStringLiteral("M00PRD"), QStringLiteral("FPRDIMPRES"));
    int impreso = int(Values::asInteger(impres));
    // In a complementary beet application crop "082" goes on form 7 in place of the form its
    // product row gives.
    if (cultivo == kRemolacha && sol_.complementariaRemolacha) impreso = 7;
    const QString zona = txt(fila, ColPag::ZMZD);
    QString cuadro = Funciones::CuadroASR(datos_, QStringLiteral("M00PRD"), QStringLiteral("Prd"),
                                          txt(fila, ColPag::LinAyu), !txt(fila, ColPag::Medida1).isEmpty(),
                                          zona == QLatin1String("ZM"), zona == QLatin1String("ZD"));
    if (impres.isNull() || Values::asText(impres).isEmpty()) {
        impreso = 0;
        cuadro = QStringLiteral("0");
    } else if (impreso == 1 && txt(fila, ColPag::SecReg).isEmpty()) {
        return vacia();
    }
    // The comparison by integer avoids rewriting a cell that holds the same number in another
    // type. The null test is needed as well, so that an unset cell still receives form 0.
    if (Values::asInteger(editor_.value(fila, ColPag::Impreso)) != impreso ||
        editor_.value(fila, ColPag::Impreso).isNull())
        pon(fila, ColPag::Impreso, impreso);
    pon(fila, ColPag::CuadroASR, cuadro);
}

// Two checks in one: the measures against the crop always, and the 2078 aid only when the row has
// one. The measures are checked first, so their messages come up even if the aid is refused
// afterwards.
bool RejillaParcelas::CompruebaMedidasCultivo(const QString& cultivo, const QString& variedad, const QString& codigos,
                                              const QString& ayu2078)
{
    const bool medidas = MedidasCompatiblesCultivo(datos_, cultivo, variedad, codigos, prompter_);
    if (cultivo.isEmpty() || ayu2078.isEmpty()) return medidas;
    Error e;
    const ReferenciaCultivo ref = LeeReferenciaCultivo(datos_, cultivo, variedad, e);
    if (e) {
        error(e, QStringLiteral("CompruebaMedidasCultivo"));
        return false;
    }
    // The aid fits the crop when the column for its code in the reference row is not blank. If the
    // code is not in the list, or its column is blank, the loop ends and the aid is refused.
    for (const CodigoAgroambiental& c : CodigosAgroambientales())
        if (c.codigo == ayu2078 && !Values::asText(ref.valor(c.sufijo)).trimmed().isEmpty()) return medidas;
    prompter_.message(QStringLiteral("Ayuda R(CE) 2078/92 incompatible con producto"), Icon::Critical);
    return false;
}

// Decides whether a row may be committed. The checks sit in a lambda called on the spot, so a
// `return` inside it leaves only the checks and the test for a closed application after it still
// runs. While rows are being restored nothing is checked.
std::optional<Refusal> RejillaParcelas::compruebaFila(int fila)
{
    if (restaurando) return std::nullopt;
    bool rechazada = false;
    int celda = -1;  // the first cell a message names
    [&] {
        // Forms 4, 5 and 7 skip these checks. A form that isn't set yet goes through them, since
        // it is worked out further down.
        if (Values::asInteger(editor_.value(fila, ColPag::Impreso)) > 3) return;
        if (cambiosSinGuardar && !guardando) {
            // With no callback attached the answer counts as no, and the row is refused without a
            // message from here.
            if (!confirmaDescartar || !confirmaDescartar()) {
                rechazada = true;
                return;
            }
        }
        const QString m1 = txt(fila, ColPag::Medida1), m2 = txt(fila, ColPag::Medida2);
        QString codigos = CadenaMedidas(m1, m2, txt(fila, ColPag::ZMZD));
        codigos.remove(QLatin1Char(' '));
        const QString cultivo = txt(fila, ColPag::CodCultivo), variedad = txt(fila, ColPag::CodVariedad);
        if (!CompruebaMedidasCultivo(cultivo, variedad, codigos, txt(fila, ColPag::Ayu2078))) {
            rechazada = true;
            // Points to the likeliest cause: the crop if there is none, then a required variety
            // that is missing, and otherwise the button that opens the measures.
            celda = cultivo.isEmpty()                                                             ? ColPag::CodCultivo
                    : verdadero(editor_.value(fila, ColPag::TieneVariedad)) && variedad.isEmpty() ? ColPag::CodVariedad
                                                                                                  : ColPag::BtnAgro;
            return;
        }
        const auto falla = [&](const QString& texto, int columna, Icon icono = Icon::Critical) {
            prompter_.message(texto, icono);
            // Only the first failure sets the cell. For measure S7 both width and sowing method
            // are tested, so two messages may appear while the cursor goes to the first one.
            if (!rechazada) celda = columna;
            rechazada = true;
        };
        if (txt(fila, ColPag::SecReg).isEmpty())
            return falla(QStringLiteral("No ha especificado el campo Secano/Regadío"), ColPag::SecReg);
        const QString lineas = txt(fila, ColPag::LinAyu);
        if (lineas.isEmpty())
            return falla(QStringLiteral("No ha especificado el campo Línea de ayuda"), ColPag::LinAyu);
        const QString poda = txt(fila, ColPag::Poda);
        // These two messages only inform: neither sets `rechazada`, so the row goes on to the
        // remaining checks.
        if (!lineas.contains(QLatin1Char('G')) && !poda.isEmpty() && poda != QLatin1String("0"))
            prompter_.message(QStringLiteral("No puede asignar un valor en la gestión de residuos PODA para la/s "
                                             "ayuda/s FEAGA seleccionada/s."),
                              Icon::Critical);
        else if (lineas.contains(QLatin1Char('G')) && (poda.isEmpty() || poda == QLatin1String("0")))
            prompter_.message(QStringLiteral("Debe indicar la gestión de residuos PODA."), Icon::Critical);
        // Recalculated here because the test that follows must see the form for the row as it now
        // stands, not the one left by an earlier edit.
        CalculaImpreso(fila);
        // No single cell is to blame for a missing form, hence -1.
        if (txt(fila, ColPag::Impreso).isEmpty())
            return falla(QStringLiteral("La parcela agrícola no está incluida en ningún impreso"), -1);
        if (m1 == QLatin1String("S7") || m2 == QLatin1String("S7")) {
            const QString anchura = txt(fila, ColPag::Anchura);
            if (anchura.isEmpty() || anchura == QLatin1String("0"))
                falla(QStringLiteral("Debe especificar la anchura en metros a efectos de SM7."), ColPag::Anchura,
                      Icon::Warning);
            if (txt(fila, ColPag::Implantacion).isEmpty())
                falla(QStringLiteral("Debe especificar el método de implantación a efectos de SM7."),
                      ColPag::Implantacion, Icon::Warning);
            if (rechazada) return;
        }
        // Numbered last, after the checks above, so a row they refuse takes no number.
        // SiguienteNumeroPA needs the form just calculated, and a modification is numbered
        // differently.
        if (txt(fila, ColPag::NumPA).isEmpty())
            pon(fila, ColPag::NumPA,
                Funciones::SiguienteNumeroPA(datos_, int(Values::asInteger(editor_.value(fila, ColPag::Impreso))),
                                             sol_.cifNif, sol_.solicitud, sol_.modificacion));
    }();
    // Outside the lambda so that it also covers rows on the forms whose checks are skipped.
    if (Funciones::EsEstadoCerrado(sol_.estado)) {
        prompter_.message(QStringLiteral("La declaración está cerrada"), Icon::Information);
        rechazada = true;
    }
    if (!rechazada) return std::nullopt;
    Refusal r;
    r.column = celda;
    return r;
}

// A row whose form differs from its original one takes the next number of the new form. Its old
// number may leave a gap, so renumerarPendiente is raised. A row that stayed on its form is left
// alone.
void RejillaParcelas::despuesDeFila(int fila)
{
    const int impreso = int(Values::asInteger(editor_.value(fila, ColPag::Impreso)));
    const int original = int(Values::asInteger(editor_.value(fila, ColPag::ImpresoOriginal)));
    if (impreso == original) return;
    pon(fila, ColPag::NumPA,
        Funciones::SiguienteNumeroPA(datos_, impreso, sol_.cifNif, sol_.solicitud, sol_.modificacion));
    renumerarPendiente = true;
}

// What happens depends on how many letters the crop and variety allow: several open the dialog, a
// single one is assigned without asking, and none leaves the cell as it was. An empty result tells
// the editor there is no new value, which also covers a cancelled dialog.
std::optional<QVariant> RejillaParcelas::dialogoLineasAyuda(int fila)
{
    const QString cultivo = txt(fila, ColPag::CodCultivo);
    if (cultivo.isEmpty()) {
        prompter_.message(kAntesCultivo, Icon::Critical);
        return std::nullopt;
    }
    Error e;
    const QString permitidas = LetrasPermitidas(datos_, cultivo, txt(fila, ColPag::CodVariedad), e);
    if (e) {
        error(e, QStringLiteral("jgrPAC_BeforeColEdit"));
        return std::nullopt;
    }
    const QString actuales = txt(fila, ColPag::LinAyu);
    QString nuevas = actuales;
    if (permitidas.size() > 1) {
        if (!dialogos.lineasAyuda) return std::nullopt;
        const std::optional<QString> r = dialogos.lineasAyuda({fila, TextoParcela(fila), permitidas});
        if (r) nuevas = *r;
    } else if (permitidas.size() == 1) {
        nuevas = permitidas;
    }
    // Choosing the same letters again doesn't mark the declaration as modified.
    if (nuevas == actuales) return std::nullopt;
    declaracionModificada = true;
    return nuevas;
}

std::optional<QVariant> RejillaParcelas::dialogoTipoCambio(int fila)
{
    if (!dialogos.tipoCambio) return std::nullopt;
    const std::optional<QString> r = dialogos.tipoCambio({fila, TextoParcela(fila), {}});
    // A cancelled dialog and an unchanged answer are treated alike: the cell stays and nothing is
    // marked.
    if (!r || *r == txt(fila, ColPag::TipCam)) return std::nullopt;
    declaracionModificada = true;
    return *r;
}

// The dialog's result is spread over four cells of the row, so they are written directly and
// nothing is returned for the button cell itself. A cancelled dialog leaves all four untouched.
std::optional<QVariant> RejillaParcelas::botonAgroambiental(int fila)
{
    if (!dialogos.agroambiental) return std::nullopt;
    const QString dada = CadenaMedidas(txt(fila, ColPag::Medida1), txt(fila, ColPag::Medida2), txt(fila, ColPag::ZMZD));
    const QString ayuda = txt(fila, ColPag::Ayu2078);
    const auto r = dialogos.agroambiental({fila, TextoParcela(fila), {}}, dada, ayuda);
    if (!r) return std::nullopt;
    // The string holds two characters each for the first measure, the second measure and the zone:
    // "S7AVZM" splits into "S7", "AV" and "ZM". Positions left blank are trimmed to empty text.
    pon(fila, ColPag::Medida1, r->first.mid(0, 2).trimmed());
    pon(fila, ColPag::Medida2, r->first.mid(2, 2).trimmed());
    pon(fila, ColPag::ZMZD, r->first.mid(4, 2).trimmed());
    pon(fila, ColPag::Ayu2078, r->second);
    // Compared with the values read before the dialog, so accepting it without changes doesn't
    // mark the declaration.
    if (r->first != dada || r->second != ayuda) {
        declaracionModificada = true;
        if (marcaCambio) marcaCambio();
    }
    return std::nullopt;
}

// Packs a row for the save. Both the present form and number and the original ones are handed
// over, so a parcel that changed form can still be traced to where it was. Poda goes as the raw
// cell value, while an area that can't be read as a number becomes 0.
ParcelaLista RejillaParcelas::Parcela(int fila) const
{
    const auto n = [&](int c) { return int(Values::asInteger(editor_.value(fila, c))); };
    ParcelaLista p;
    p.impreso = n(ColPag::Impreso);
    p.numero = n(ColPag::NumPA);
    p.impresoOriginal = n(ColPag::ImpresoOriginal);
    p.parcelaOriginal = n(ColPag::ParcelaOriginal);
    p.codPrd = txt(fila, ColPag::CodCultivo);
    p.codVar = txt(fila, ColPag::CodVariedad);
    p.secReg = txt(fila, ColPag::SecReg);
    p.semilla = txt(fila, ColPag::Semilla);
    p.tipCam = txt(fila, ColPag::TipCam);
    p.linAyu = txt(fila, ColPag::LinAyu);
    p.medida1 = txt(fila, ColPag::Medida1);
    p.medida2 = txt(fila, ColPag::Medida2);
    p.zmzd = txt(fila, ColPag::ZMZD);
    p.ayu2078 = txt(fila, ColPag::Ayu2078);
    p.anchura = n(ColPag::Anchura);
    p.implantacion = txt(fila, ColPag::Implantacion);
    p.eliminacion = txt(fila, ColPag::Eliminacion);
    p.poda = editor_.value(fila, ColPag::Poda);
    p.aparce = verdadero(editor_.value(fila, ColPag::Aparce));
    p.medidasPdr = verdadero(editor_.value(fila, ColPag::MedidasPDR));
    p.pastosComun = verdadero(editor_.value(fila, ColPag::PastosComun));
    p.superficie = SpanishText::toNumber(editor_.value(fila, ColPag::Superficie)).value_or(0);
    p.cuadroAsr = txt(fila, ColPag::CuadroASR);
    return p;
}

// The number decides between singular and plural; `agricolas` only picks the longer wording.
QString TextoParcelas(qsizetype parcelas, bool agricolas)
{
    if (agricolas)
        return SpanishText::count(parcelas, QStringLiteral("parcela agrícola"), QStringLiteral("parcelas agrícolas"));
    return SpanishText::count(parcelas, QStringLiteral("parcela"), QStringLiteral("parcelas"));
}

}  // namespace Declaracion
