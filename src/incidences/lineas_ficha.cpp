/*
 * Describes the grids of an incidence sheet and loads their lines and pick lists. Each grid has an
 * ordered list of columns, and a line is a plain list of values in that same order, so a column's
 * position is the only link between the two. ColumnasLinea gives the columns, ColumnaDeClave turns
 * a key into a position, and ValorLinea and PonValorLinea read and write through it. CargaLineas
 * runs the grid's query and places each result by its column name. Current parcel lines have their
 * proposals in a second grid, while the livestock and other lines carry theirs in the same row.
 */
#include "incidences/lineas_ficha.h"

#include "shell/db/cclasedatosado.h"

namespace Incidencias {

namespace {

// The pattern of the area columns: grouped thousands and two decimals.
const QString kAreas = QStringLiteral("###,##0.00");

// A column shown only.
ColumnaLinea ver(const char* clave, const char* titulo, const char* origen, int ancho = 900,
                 const QString& formato = {})
{
    // The other builders start from this one, so whatever is not set here keeps the default of
    // ColumnaLinea unless they change it. The literals hold accents and are therefore read as
    // UTF-8.
    ColumnaLinea c;
    c.clave = QString::fromUtf8(clave);
    c.titulo = QString::fromUtf8(titulo);
    c.origen = QString::fromUtf8(origen);
    c.ancho = ancho;
    c.formato = formato;
    return c;
}

ColumnaLinea oculta(const char* clave, const char* origen, EditKind tipo = EditKind::None)
{
    // The key serves as title too, since the column is not shown. A hidden column still takes a
    // place in the line, so its value is loaded and can be reached by key.
    ColumnaLinea c = ver(clave, clave, origen);
    c.visible = false;
    c.tipo = tipo;
    return c;
}

ColumnaLinea edita(const char* clave, const char* titulo, const char* origen, EditKind tipo, int longitud,
                   const char* ayuda, int ancho = 900, const QString& formato = {})
{
    // The result is a shown column with an editor, a length and a help text added. With
    // EditKind::None, as for the error code of the proposals, only the help is gained.
    ColumnaLinea c = ver(clave, titulo, origen, ancho, formato);
    c.tipo = tipo;
    c.longitud = longitud;
    c.ayuda = QString::fromUtf8(ayuda);
    return c;
}

ColumnaLinea casilla(const char* clave, const char* titulo, const char* origen, bool editable, int ancho = 900)
{
    ColumnaLinea c = ver(clave, titulo, origen, ancho);
    c.tipo = EditKind::Check;
    // Most check boxes are passed as editable; the SIGPAC one of the current Cas lines is not.
    c.soloLectura = !editable;
    return c;
}

// Help texts shared by the two proposal grids, kept as plain literals because edita does the
// conversion.
const char* const kAyudaPrv = "Introduzca el código de la provincia donde está el recinto SIG";
const char* const kAyudaMun = "Introduzca el código catastral del municipio donde está el recinto SIG";
const char* const kAyudaPol = "Introduzca el número del polígono donde está el recinto SIG";
const char* const kAyudaPar = "Introduzca el número de la parcela donde está el recinto SIG";
const char* const kAyudaRec = "Introduzca el número del recinto SIG";
const char* const kAyudaSupSem = "Superficie SigPac del recinto";
const char* const kAyudaSupCat = "Introduzca la superficie total (en has) del recinto SIG";
const char* const kAyudaSecReg = "Indique si la parcela es de S (Secano) o R (Regadío)";

// The sheet line and the parcel it names: the first columns of both grids of
// the current parcel lines.
QList<ColumnaLinea> lineaActual()
{
    // Both grids put these first, so their positions 0 to 5 mean the same in each. The key NumPAR
    // differs in case from the NumPar of the Cas proposals, which does no harm because keys are
    // compared without regard to case.
    return {
        ver("fIncNumVal", "Nº Validación", "FFIANUMVAL"), ver("fIncNumero", "Nº orden", "FFIANUMDIA", 800),
        ver("Codigo", "Código error", "FFIAINCIDE"),      ver("NumPac", "Nº PAC", "FFIANUMPAC", 700),
        ver("NumPAR", "Nº parcela", "FFIANUMPAR"),        ver("SecReg", "S/R", "FFIASECREG", 450),
    };
}

// The enclosure's place, in both grids of the current parcel lines.
QList<ColumnaLinea> recintoActual()
{
    return {
        ver("CodPrv", "Provincia", "FFIACODPRV", 800), ver("CodMun", "Municipio", "FFIACODMUN", 850),
        ver("Poligo", "Polígono", "FFIAPOLIGO", 800),  ver("Parce", "Parcela", "FFIAPARCE", 800),
        ver("Recint", "Recinto", "FFIARECINT", 750),
    };
}

QList<ColumnaLinea> columnasActual()
{
    // The order here is the order of the values in a line. Inserting a column shifts those after
    // it, which is harmless to code that goes through the keys but not to code that keeps a
    // number. The hidden columns at the end are there for their values only.
    return lineaActual() +
           QList<ColumnaLinea>{
               ver("CodPrd", "Cód cultivo", "CODPRD"),      ver("Cultivo", "Uso o cultivo", "FPRDNOMBRE", 2200),
               ver("CodVar", "Cód Var", "FFIACODVAR", 700), ver("Variedad", "Variedad", "FVARNOMBRE", 1800),
               ver("LinAyu", "Lin Ayuda", "FFIALINAYU"),    ver("TipDer", "Tipo Derecho", "FFIATIPDER", 1000),
           } +
           recintoActual() +
           QList<ColumnaLinea>{
               ver("SupSem", "Sup sembrada", "FFIASUPSEM", 1100, kAreas),
               ver("SupCat", "Sup SigPac", "FFIASUPCAT", 1100, kAreas),
               ver("SupTot", "Sup total todos declarada", "FFIASUPTOT", 1900, kAreas),
               ver("Campo1", "Campo1", "FFIACAMPO1"),
               ver("Campo2", "Campo2", "FFIACAMPO2"),
               oculta("AleSig", "FFIAALESIG", EditKind::Check),
               oculta("Tiene variedad", "TieneVariedad", EditKind::Check),
           };
}

QList<ColumnaLinea> columnasPropuesta()
{
    // Here a key and a source name can be the same word and mean different columns: the key
    // Variedad is filled from Variedad2, while the source Variedad fills CodVar. When changing one
    // of them, check it against the names the query gives.
    ColumnaLinea variedad =
        edita("Variedad", "Variedad", "Variedad2", EditKind::List, 0, "Introduzca el nombre de la variedad", 1800);
    // CodPrd and Cultivo both come from FFIPCODPRD, so a line holds the crop's code twice, once to
    // be typed and once to be picked from a list. A change to one of them does not reach the other
    // through PonValorLinea, which writes a single position. The error code comes from an FFIA
    // column, as in the current lines.
    return {
        edita("Codigo", "Código error", "FFIAINCIDE", EditKind::None, 0, "Criterio de la incidencia"),
        edita("SecReg", "S/R", "FFIPSECREG", EditKind::List, 0, kAyudaSecReg, 600),
        edita("CodPrd", "Cód Cultivo", "FFIPCODPRD", EditKind::Text, 3, "Introduzca el código del cultivo"),
        oculta("fPrdNombre", "FPRDNOMBRE"),
        edita("Cultivo", "Uso o cultivo", "FFIPCODPRD", EditKind::List, 0, "Introduzca el nombre del cultivo", 2200),
        edita("CodVar", "Cód Var", "Variedad", EditKind::Text, 3, "Introduzca el código de la variedad", 700),
        variedad,
        oculta("fVarNombre", "FVARNOMBRE"),
        edita("LinAyu", "Lin Ayuda", "FFIPLINAYU", EditKind::Dialog, 0, ""),
        edita("TipDer", "Tipo Derecho", "FFIPTIPDER", EditKind::List, 0, "", 1100),
        edita("CodPrv", "Provincia", "FFIPCODPRV", EditKind::Text, 2, kAyudaPrv, 800),
        edita("CodMun", "Municipio", "FFIPCODMUN", EditKind::Text, 3, kAyudaMun, 850),
        edita("Poligo", "Polígono", "FFIPPOLIGO", EditKind::Text, 3, kAyudaPol, 800),
        edita("Parce", "Parcela", "FFIPPARCE", EditKind::Text, 5, kAyudaPar, 800),
        edita("Recint", "Recinto", "FFIPRECINT", EditKind::Text, 0, kAyudaRec, 750),
        edita("SupSem", "Sup Sembrada", "FFIPSUPSEM", EditKind::Text, 7, kAyudaSupSem, 1100, kAreas),
        edita("SupCat", "Sup Total", "FFIPSUPCAT", EditKind::Text, 7, kAyudaSupCat, 1100, kAreas),
        oculta("Impreso", "FFIPNUMIMP"),
        oculta("Cuadro ASR", "FFIPCUAASR"),
        oculta("Tiene variedad", "TieneVariedad", EditKind::Check),
        oculta("Orden", "FFIPORDEN"),
        oculta("AleSig", "FFIPALESIG", EditKind::Check),
        casilla("Documento", "¿Presenta documento?", "FFIPPREDOC", true, 1600),
        casilla("DocCas", "Pres.Doc.Cas", "FFIPDOCCAS", true, 1100),
        casilla("DocAmb", "Pres.Doc. AMB", "FFIPDOCAMB", true, 1100),
    };
}

QList<ColumnaLinea> columnasCasActual()
{
    // Read-only here; the proposal grid has a column with the same key, filled from FFIPALESIG,
    // that can be changed.
    ColumnaLinea alegacion = casilla("AleSig", "Alega. SIGPAC", "FFIAALESIG", false, 1100);
    // Same start as the other current grid, but the crop code comes from FFIACODPRD instead of
    // CODPRD, the variety code is hidden, and there are columns for species and number of trees.
    return lineaActual() +
           QList<ColumnaLinea>{
               ver("CodPrd", "Cód cultivo", "FFIACODPRD"),
               ver("Cultivo", "Uso o cultivo", "FPRDNOMBRE", 2000),
               oculta("CodVar", "FFIACODVAR"),
               ver("LinAyu", "Lin Ayuda", "FFIALINAYU"),
           } +
           recintoActual() +
           QList<ColumnaLinea>{
               ver("SupSem", "SupPlant", "FFIASUPSEM", 1000, kAreas),
               ver("SupCat", "SupSigPac", "FFIASUPCAT", 1000, kAreas),
               ver("espcas", "Especie", "FFIAESPCAS", 1200),
               ver("NumArb", "Num Arboles", "FFIANUMARB", 1000),
               ver("C1CAS", "Valor1", "FFIAC1CAS"),
               ver("C2CAS", "Valor2", "FFIAC2CAS"),
               alegacion,
               oculta("Tiene variedad", "TieneVariedad", EditKind::Check),
           };
}

QList<ColumnaLinea> columnasCasPropuesto()
{
    // Unlike the other proposal grid, this one lets the parcel and form numbers be edited. The
    // current line has one species and one number of trees; the proposal has a separate count for
    // almonds, walnuts, hazelnuts, pistachios and carobs. As there, CodPrd and Cultivo share one
    // source column.
    return {
        edita("Codigo", "Código error", "FFIAINCIDE", EditKind::None, 0, "Criterio de la incidencia"),
        edita("NumPar", "NumPar", "FFIPNUMPAR", EditKind::Text, 0, "Número de parcela", 800),
        edita("NumPac", "NumPac", "FFIPNUMPAC", EditKind::Text, 0, "Número de impreso", 800),
        edita("SecReg", "SecReg", "FFIPSECREG", EditKind::List, 3, kAyudaSecReg, 700),
        edita("CodPrd", "Cód cultivo", "FFIPCODPRD", EditKind::Text, 0, "Introduzca el código del cultivo"),
        edita("Cultivo", "Uso o cultivo", "FFIPCODPRD", EditKind::List, 0, "Introduzca el nombre del cultivo", 2000),
        oculta("CodVar", "FFIPCODVAR"),
        edita("LinAyu", "Lin Ayuda", "FFIPLINAYU", EditKind::Dialog, 0, "Linea de ayuda"),
        edita("CodPrv", "Provincia", "FFIPCODPRV", EditKind::Text, 2, kAyudaPrv, 800),
        edita("CodMun", "Municipio", "FFIPCODMUN", EditKind::Text, 3, kAyudaMun, 850),
        edita("Poligo", "Polígono", "FFIPPOLIGO", EditKind::Text, 3, kAyudaPol, 800),
        edita("Parce", "Parcela", "FFIPPARCE", EditKind::Text, 5, kAyudaPar, 800),
        edita("Recint", "Recinto", "FFIPRECINT", EditKind::Text, 3, kAyudaRec, 750),
        edita("SupSem", "SupPlant", "FFIPSUPSEM", EditKind::Text, 7, kAyudaSupSem, 1000, kAreas),
        edita("SupCat", "SupSigPac", "FFIPSUPCAT", EditKind::Text, 7, kAyudaSupCat, 1000, kAreas),
        edita("NumAlm", "NumAlmendros", "FFIPNUMALM", EditKind::Text, 0, "Introducir el número de almendros", 1200),
        edita("NumNog", "NumNogales", "FFIPNUMNOG", EditKind::Text, 0, "Introducir el número de nogales", 1100),
        edita("NumAve", "NumAvellanos", "FFIPNUMAVE", EditKind::Text, 0, "Introducir el número de avellanos", 1200),
        edita("NumPis", "NumPistachos", "FFIPNUMPIS", EditKind::Text, 0, "Introducir el número de pistachos", 1200),
        edita("NumAlg", "NumAlgarrobos", "FFIPNUMALG", EditKind::Text, 0, "Introducir el números de algarrobos", 1300),
        oculta("Orden", "FFIPORDEN"),
        casilla("AleSig", "Alega. SIGPAC", "FFIPALESIG", true, 1100),
        casilla("Documento", "¿Presenta documentación?", "FFIPPREDOC", true, 1900),
        oculta("Tiene variedad", "TieneVariedad", EditKind::Check),
    };
}

QList<ColumnaLinea> columnasGanaderia()
{
    // A list column that cannot be changed: ver gives no editor, so the type and the read-only
    // mark are set by hand.
    ColumnaLinea linea = ver("Linea", "Línea", "FFIGLINEAA", 600);
    linea.tipo = EditKind::List;
    linea.soloLectura = true;
    ColumnaLinea tipo =
        edita("fFigTipo", "Tipo prop.", "FFIGTIPO", EditKind::List, 0, "Introduzca el tipo del animal indicado", 1500);
    // One row holds both sides: the sources ending in an extra A, such as FFIGCROTALA, are the
    // values shown only, and those without it, such as FFIGCROTAL, are the proposed ones. Three
    // columns have the title "Nº orden", so only the key tells fIncNumero, NumOrd and fFigNumOrd
    // apart.
    return {
        ver("fIncNumVal", "Nº Validación", "FFIGNUMVAL"),
        ver("fIncNumero", "Nº orden", "FFIGNUMDIA", 800),
        ver("Incidencia", "Incidencia", "FFIGINCIDE"),
        linea,
        ver("NumSoG", "Nº solicitud", "FFIGNUMSOGA", 900, QStringLiteral("###")),
        ver("NumOrd", "Nº orden", "FFIGNUMORDA", 800, QStringLiteral("####")),
        ver("Crotal", "Crotal", "FFIGCROTALA", 1500),
        ver("TipCro", "Tipo", "FFIGTIPCROA", 700),
        ver("Tramo", "Tramo", "FFIGTRAMOA", 700, QStringLiteral("###")),
        ver("CodExp", "Código explotación", "FFIGCODEXPA", 1600),
        edita("fFigNumOrd", "Nº orden", "FFIGNUMORD", EditKind::Text, 0,
              "Introduzca el nº de orden correcto del crotal en el impreso de la "
              "solicitud",
              800, QStringLiteral("####")),
        edita("fFigCrotal", "Crotal propuesto", "FFIGCROTAL", EditKind::Text, 14, "Introduzca el crotal correcto",
              1500),
        tipo,
        edita("fFigTramo", "Tramo prop.", "FFIGTRAMO", EditKind::Text, 3,
              "Introduzca el tramo del bovino macho (sólo para solicitudes de "
              "prima por bovinos machos)",
              1000, QStringLiteral("###")),
        edita("fFigCodExp", "Código explotación prop.", "FFIGCODEXP", EditKind::Text, 14,
              "Introduzca el código de explotación correcto", 1900),
        casilla("Documento", "¿Presenta documento?", "FFIGPREDOC", true, 1600),
    };
}

QList<ColumnaLinea> columnasOtros()
{
    // The proposed value, the observations and the document mark are edited in the line itself, so
    // this grid needs no second one.
    return {
        ver("fIncNumVal", "Nº Validación", "FFIONUMVAL"),
        ver("fIncNumero", "Nº orden", "FFIONUMDIA", 800),
        ver("Incidencia", "Incidencia", "FFIOINCIDE"),
        ver("Valor1", "Valor1", "FFIOVALOR1", 1300),
        ver("Valor2", "Valor2", "FFIOVALOR2", 1300),
        ver("Valor3", "Valor3", "FFIOVALOR3", 1300),
        casilla("Documento", "¿Presenta documento?", "FFIOPREDOC", true, 1600),
        edita("Propu", "Valor Propuesto", "FFIOPROPU", EditKind::Text, 50,
              "Introduzca el valor propuesto para resolver la incidencia", 2500),
        edita("Observaciones", "Observaciones", "FFIOOBSER", EditKind::Text, 255,
              "Introduzca las observaciones que estime oportunas", 4000),
    };
}

QString consultaLineas(RejillaFicha r)
{
    // There is no default, so a compiler that warns about unhandled enum values can point here
    // when a grid is added. The bracketed names must match the stored queries to the letter.
    switch (r) {
    case RejillaFicha::Actual: return QStringLiteral("[Mantenimiento de incidencias (Actual)]");
    case RejillaFicha::Propuesta: return QStringLiteral("[Mantenimiento de incidencias (Propuesta)]");
    case RejillaFicha::CasActual: return QStringLiteral("[Mantenimiento de incidencias (Cas Actual)]");
    case RejillaFicha::CasPropuesto: return QStringLiteral("[Mantenimiento de incidencias (Cas Propuesto)]");
    case RejillaFicha::Ganaderia: return QStringLiteral("[Mantenimiento de incidencias (Ganaderia)]");
    case RejillaFicha::Otros: return QStringLiteral("[Mantenimiento de incidencias (Otros)]");
    }
    // Reached only with a value outside the enum; the name is then null.
    return {};
}

// The select must give the code first and the name second, as the columns are taken by position.
Error listaDeConsulta(cClaseDatosADO& datos, const QString& sql, const QVariantList& valores, ListaValores& lista)
{
    Error e;
    const RowList filas = datos.LeerLista(sql, valores, e);
    if (e) return e;
    // Cleared only after the read has gone well, so on an error the caller keeps the list it had.
    lista.clear();
    // The code keeps the type the database gives it, while the name is turned into text, a null
    // one becoming empty.
    for (const QVariantList& f : filas.rows()) lista.append({f.value(0), f.value(1).toString()});
    return {};
}

}  // namespace

const QList<ColumnaLinea>& ColumnasLinea(RejillaFicha rejilla)
{
    // Built once, at the first call for whichever grid, and kept until the program ends, so the
    // references given out stay valid.
    static const QList<ColumnaLinea> actual = columnasActual(), propuesta = columnasPropuesta(),
                                     casActual = columnasCasActual(), casPropuesto = columnasCasPropuesto(),
                                     ganaderia = columnasGanaderia(), otros = columnasOtros();
    switch (rejilla) {
    case RejillaFicha::Actual: return actual;
    case RejillaFicha::Propuesta: return propuesta;
    case RejillaFicha::CasActual: return casActual;
    case RejillaFicha::CasPropuesto: return casPropuesto;
    case RejillaFicha::Ganaderia: return ganaderia;
    case RejillaFicha::Otros: return otros;
    }
    // A reference must have something to refer to, so a value outside the enum gets the columns of
    // the other lines.
    return otros;
}

QStringList ClavesLinea(RejillaFicha rejilla)
{
    QStringList l;
    // The keys come in column order, so the position of a key in this list is also its position in
    // a line.
    for (const ColumnaLinea& c : ColumnasLinea(rejilla)) l << c.clave;
    return l;
}

int ColumnaDeClave(RejillaFicha rejilla, const QString& clave)
{
    const QList<ColumnaLinea>& cs = ColumnasLinea(rejilla);
    // The first match wins, so a key should appear once in a grid. In the Actual grid "numpar"
    // finds NumPAR at position 4; in CasPropuesto the same key gives 1, so a position is good for
    // its own grid only.
    for (int i = 0; i < cs.size(); ++i)
        if (cs[i].clave.compare(clave, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString NombreRejilla(RejillaFicha rejilla)
{
    switch (rejilla) {
    case RejillaFicha::Actual: return QStringLiteral("jgrActual");
    case RejillaFicha::Propuesta: return QStringLiteral("jgrPropuesta");
    case RejillaFicha::CasActual: return QStringLiteral("jgrCasActual");
    case RejillaFicha::CasPropuesto: return QStringLiteral("jgrCasPropuesto");
    case RejillaFicha::Ganaderia: return QStringLiteral("jgrGanaderia");
    case RejillaFicha::Otros: return QStringLiteral("jgrOtros");
    }
    return {};
}

QVariant ValorLinea(RejillaFicha rejilla, const FilaLinea& fila, const QString& clave)
{
    const int c = ColumnaDeClave(rejilla, clave);
    // An unknown key and a line too short for the column both give an invalid QVariant. A misspelt
    // key therefore looks like an empty value.
    return c < 0 ? QVariant() : fila.value(c);
}

void PonValorLinea(RejillaFicha rejilla, FilaLinea& fila, const QString& clave, const QVariant& valor)
{
    const int c = ColumnaDeClave(rejilla, clave);
    // An unknown key is ignored without notice, and the line stays as it was.
    if (c < 0) return;
    while (fila.size() <= c) fila << QVariant();
    // The line has been filled up with invalid values as far as needed: writing SecReg, position 5
    // of the Actual grid, into an empty line leaves six values, the first five invalid.
    fila[c] = valor;
}

FilaLinea LineaVacia(RejillaFicha rejilla)
{
    FilaLinea f;
    // One invalid value per column, hidden ones included, so every position of the grid exists
    // from the start.
    for (qsizetype i = 0; i < ColumnasLinea(rejilla).size(); ++i) f << QVariant();
    return f;
}

RejillaFicha RejillaDePestana(int pestana)
{
    // Only tabs 4, 5 and 6 have a grid of their own; any other number gives the current parcel
    // lines. The proposal grids are not reached from a tab but through RejillaPropuestas.
    switch (pestana) {
    case 4: return RejillaFicha::Ganaderia;
    case 5: return RejillaFicha::Otros;
    case 6: return RejillaFicha::CasActual;
    default: return RejillaFicha::Actual;
    }
}

bool TienePropuestas(RejillaFicha rejilla)
{
    // To be asked before RejillaPropuestas, which does not refuse a grid without proposals.
    return rejilla == RejillaFicha::Actual || rejilla == RejillaFicha::CasActual;
}

RejillaFicha RejillaPropuestas(RejillaFicha actual)
{
    // Anything but CasActual gives Propuesta, even Ganaderia or Otros, so the answer means
    // something only where TienePropuestas is true.
    return actual == RejillaFicha::CasActual ? RejillaFicha::CasPropuesto : RejillaFicha::Propuesta;
}

Error CargaLineas(cClaseDatosADO& datos, RejillaFicha rejilla, const QString& cifNif, int numFic,
                  QList<FilaLinea>& filas, const QVariant& numVal, const QVariant& numDia)
{
    TabParams::Parameters p{{QStringLiteral("[CIFNIF]"), cifNif}, {QStringLiteral("[NumFic]"), numFic}};
    // Proposals belong to one line of the sheet, so their queries also take its validation and
    // order numbers. For the other grids numVal and numDia are ignored and all the lines of the
    // sheet are loaded.
    if (rejilla == RejillaFicha::Propuesta || rejilla == RejillaFicha::CasPropuesto) {
        p.append({QStringLiteral("[NumVal]"), numVal});
        p.append({QStringLiteral("[NumDia]"), numDia});
    }
    // Has to come before EjecutaQuery, which takes its parameters from datos and not as arguments.
    datos.ParamQuery(p);
    Error e;
    const RowList lista = datos.EjecutaQuery(consultaLineas(rejilla), e);
    // Leaving here keeps the caller's lines as they were, since filas is cleared only further
    // down.
    if (e) return e;
    // By name: the query's own order need not be the grid's.
    const QList<ColumnaLinea>& cs = ColumnasLinea(rejilla);
    // For each grid column, the position of its source in the result, looked up once and used for
    // every row. Two columns may point to the same place, as CodPrd and Cultivo do in the
    // proposals.
    QList<int> origen;
    for (const ColumnaLinea& c : cs) origen << (c.origen.isEmpty() ? -1 : lista.columnIndex(c.origen));
    filas.clear();
    for (const QVariantList& r : lista.rows()) {
        FilaLinea f;
        // A negative position gives an invalid value instead of skipping the column, so each line
        // keeps one value per column and the keys go on matching.
        for (int i : origen) f << (i < 0 ? QVariant() : r.value(i));
        filas.append(f);
    }
    return {};
}

Error ListaProductos(cClaseDatosADO& datos, ListaValores& lista)
{
    // The collation ESPANOL is not built into the database and must be registered on the
    // connection, or the statement fails. The code as second order keeps products of equal name in
    // a fixed sequence.
    return listaDeConsulta(datos,
                           QStringLiteral("SELECT FPRDCODIGO, FPRDNOMBRE FROM "
                                          "M00PRD ORDER BY FPRDNOMBRE COLLATE "
                                          "ESPANOL, FPRDCODIGO"),
                           {}, lista);
}

Error ListaTiposAnimal(cClaseDatosADO& datos, ListaValores& lista)
{
    // Ordered by code, unlike the products and the varieties, which are ordered by name.
    return listaDeConsulta(datos, QStringLiteral("SELECT FTANCODIGO, FTANNOMBRE FROM M00TAN ORDER BY FTANCODIGO"), {},
                           lista);
}

Error ListaVariedades(cClaseDatosADO& datos, const QString& producto, ListaValores& lista)
{
    // Only the varieties of the given product, so the list has to be loaded again when the product
    // changes. A product without varieties gives an empty list and no error.
    return listaDeConsulta(datos,
                           QStringLiteral("SELECT FVARCODIGO, FVARNOMBRE FROM M00VAR WHERE "
                                          "FVARCODPRD = ? ORDER BY "
                                          "FVARNOMBRE COLLATE ESPANOL, FVARCODIGO"),
                           {producto}, lista);
}

const ListaValores& ListaSecanoRegadio()
{
    // Fixed lists like this one are built at the first call and shared by reference, with the code
    // first and the text second, as in the lists read from the database.
    static const ListaValores l{{QStringLiteral("S"), QStringLiteral("Secano")},
                                {QStringLiteral("R"), QStringLiteral("Regadío")}};
    return l;
}

const ListaValores& ListaTiposDerecho()
{
    // The codes are whole numbers here, while those of the two other fixed lists are text; the
    // letter before the equals sign is only part of the text shown.
    static const ListaValores l{
        {1, QStringLiteral("R=Retirada")}, {2, QStringLiteral("N=Normal")}, {3, QStringLiteral("E=Especial")}};
    return l;
}

const ListaValores& ListaLineasGanaderas()
{
    // The code is the single letter; the short text beside it is for display.
    static const ListaValores l{{QStringLiteral("B"), QStringLiteral("Bov")},
                                {QStringLiteral("C"), QStringLiteral("Ceb")},
                                {QStringLiteral("V"), QStringLiteral("Vac")}};
    return l;
}

}  // namespace Incidencias
