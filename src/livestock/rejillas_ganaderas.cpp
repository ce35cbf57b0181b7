/*
 * Describes the six line grids of the livestock tabs and puts their cell rules on a row editor.
 * The column lists are the base of it all: the loading fits each query row to their length, and
 * the rules find cells by column key. The constructor of the rules class installs three callbacks,
 * which decide whether a cell may be edited, whether a value is accepted and which other cells
 * follow from it. They capture the rules object, so it must live as long as the editor may call
 * them. The applicant has to be set before any holding is looked up, because those queries bind
 * it.
 */
#include "livestock/rejillas_ganaderas.h"

#include "livestock/guardar_ganaderas.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"

namespace Ganaderia {

namespace {

// These two texts are column keys as well as titles. The rules also write them as literals in
// their calls to celda and pon, where an unknown key gives an empty text or is ignored, so a
// change here has to be made there too.
const QString kCodigo = QStringLiteral("Código Explotación");
const QString kParaje = QStringLiteral("Finca o Paraje");
const QString kRepetido = QStringLiteral("El código de explotación está repetido en esta solicitud");
const QString kAyudaEspecie = QStringLiteral("Indique la especie");

// The default kind, None, makes a column that the rules class sets to read-only in the editor.
ColumnaRejilla col(const QString& clave, const QString& titulo, EditKind tipo = EditKind::None, int ancho = 1440,
                   int longitud = 0, const QString& ayuda = {})
{
    ColumnaRejilla c;
    c.clave = clave;
    c.titulo = titulo;
    c.tipo = tipo;
    c.ancho = ancho;
    c.longitud = longitud;
    c.ayuda = ayuda;
    return c;
}
// Hidden columns hold the codes and order numbers behind the visible texts. They take a position
// like the others, in the query row and in the editor.
ColumnaRejilla oculta(const QString& clave, const QString& titulo)
{
    ColumnaRejilla c = col(clave, titulo);
    c.visible = false;
    return c;
}
ColumnaRejilla numero() { return col(QStringLiteral("Numero"), QStringLiteral("Nº"), EditKind::None, 600, 5); }
ColumnaRejilla especie()
{
    return col(QStringLiteral("Especie"), QStringLiteral("Especie"), EditKind::List, 2200, 9, kAyudaEspecie);
}
// The kind is plain text, so it is compruebaCelda that insists on a number in this column.
ColumnaRejilla ugm()
{
    ColumnaRejilla c = col(QStringLiteral("UGMSUB"), QStringLiteral("UGM Subrog."), EditKind::Text, 1400, 6);
    c.numero = true;
    return c;
}
ColumnaRejilla nif()
{
    return col(QStringLiteral("NifSub"), QStringLiteral("NIF Tit Compromiso"), EditKind::List, 2000);
}

// The null pointer for the other tabs is what LeeLineas tests before it runs anything.
const char* consulta(Pestana p)
{
    switch (p) {
    case kPGR: return "[Explotaciones en PGR]";
    case kSM1: return "[Mantenimiento de explotaciones SM1]";
    case kRazas: return "[Mantenimiento de Razas Primas Ganaderas]";
    case kSM4: return "[Mantenimiento de explotaciones SM4]";
    case kSubrogSM2: return "[Mantenimiento de Subrogacion SM2]";
    case kSubrogSM4: return "[Mantenimiento de Subrogacion SM4]";
    default: return nullptr;
    }
}

}  // namespace

// The lists are built once and handed out by reference, with an empty one for tabs without a grid.
// Values are matched to columns by position alone, so a column added here without its counterpart
// in the named query shifts every value after it.
const QList<ColumnaRejilla>& ColumnasRejilla(Pestana p)
{
    static const QList<ColumnaRejilla> pgr{
        col(kCodigo, kCodigo, EditKind::List, 2400, 12,
            QStringLiteral("Introduzca el código de la explotación del solicitante (MMM = municipio, PP= letras de "
                           "matrícula provincial, CCCCCCC= nº de explotación)")),
        oculta(QStringLiteral("OrdExp"), QStringLiteral("OrdExp")),
        oculta(QStringLiteral("Orden"), QStringLiteral("Orden")), col(kParaje, kParaje, EditKind::List, 3200, 20),
        col(QStringLiteral("Tipo"), QStringLiteral("Tipo de explotación"), EditKind::None, 2800)};
    static const QList<ColumnaRejilla> sm1{
        col(QStringLiteral("Numero"), QStringLiteral("Nº"), EditKind::None, 600, 5, QStringLiteral("Número de orden")),
        col(kCodigo, QStringLiteral("Código de Explotación"), EditKind::List, 2400, 0,
            QStringLiteral("Código de explotación")),
        col(kParaje, QStringLiteral("Finca o paraje"), EditKind::None, 3200, 0, QStringLiteral("Finca o paraje"))};
    static const QList<ColumnaRejilla> razas{
        numero(),
        oculta(QStringLiteral("CodEsp"), QStringLiteral("CE")),
        especie(),
        oculta(QStringLiteral("CodRaz"), QStringLiteral("CR")),
        col(QStringLiteral("Raza"), QStringLiteral("Raza"), EditKind::List, 3600, 60,
            QStringLiteral("Indique la raza de los animales por los que solicita ayuda")),
        col(QStringLiteral("CodExp"), QStringLiteral("Codigo de Explotación"), EditKind::List, 2400)};
    static const QList<ColumnaRejilla> exp4{
        numero(), oculta(QStringLiteral("CodEsp"), QStringLiteral("CE")), especie(),
        col(QStringLiteral("CodExp"), QStringLiteral("Código de Explotación"), EditKind::List, 2400)};
    // The breed code has the key CodRaza in this grid but CodRaz in the kRazas one; deriva picks
    // the key by the tab.
    static const QList<ColumnaRejilla> sm2{numero(),
                                           oculta(QStringLiteral("CodEsp"), QStringLiteral("CE")),
                                           especie(),
                                           oculta(QStringLiteral("CodRaza"), QStringLiteral("CodRaza")),
                                           col(QStringLiteral("Raza"), QStringLiteral("Raza"), EditKind::List, 3600),
                                           ugm(),
                                           nif()};
    static const QList<ColumnaRejilla> sm4{numero(), oculta(QStringLiteral("CodEsp"), QStringLiteral("CE")), especie(),
                                           ugm(), nif()};
    static const QList<ColumnaRejilla> ninguna;
    switch (p) {
    case kPGR: return pgr;
    case kSM1: return sm1;
    case kRazas: return razas;
    case kSM4: return exp4;
    case kSubrogSM2: return sm2;
    case kSubrogSM4: return sm4;
    default: return ninguna;
    }
}

QString NombreRejilla(Pestana p)
{
    switch (p) {
    case kPGR: return QStringLiteral("jgrPGR");
    case kSM1: return QStringLiteral("jgrSM1");
    case kRazas: return QStringLiteral("jgrRazas");
    case kSM4: return QStringLiteral("jgrExpSM4");
    case kSubrogSM2: return QStringLiteral("jgrSM2");
    case kSubrogSM4: return QStringLiteral("jgrSM4");
    default: return {};
    }
}

QString TextoEstado(Pestana p, int lineas)
{
    // The texts contain accented letters, hence the conversion from UTF-8 and not from Latin-1.
    const auto cuenta = [lineas](const char* singular, const char* plural) {
        return SpanishText::count(lineas, QString::fromUtf8(singular), QString::fromUtf8(plural));
    };
    switch (p) {
    case kPGR: return cuenta("explotación", "Explotaciones");
    case kSM1: return cuenta("explotación SM1", "explotacines SM1");
    case kRazas: return cuenta("raza", "razas");
    case kSM4: return cuenta("explotación SM4", "explotaciones SM4");
    case kSubrogSM2: return cuenta("SM2", "SM2");
    case kSubrogSM4: return cuenta("SM4", "SM4");
    default: return {};
    }
}

// The first visible, editable column with a help text decides. For kSM1 the text of the number
// column is passed over because that column is not editable, and the result is "Código de
// explotación"; for kRazas it is "Indique la especie".
QString AyudaRejilla(Pestana p)
{
    const QList<ColumnaRejilla>& c = ColumnasRejilla(p);
    for (const ColumnaRejilla& x : c)
        if (x.visible && x.tipo != EditKind::None && !x.ayuda.isEmpty()) return x.ayuda;
    return {};
}

// A tab without a query gives no lines and leaves the error untouched. After a failed query the
// list alone says nothing, so the caller has to look at the error.
QList<QVariantList> LeeLineas(cClaseDatosADO& datos, Pestana p, const QString& cifNif, int solicitud, Error& error)
{
    QList<QVariantList> out;
    if (!consulta(p)) return out;
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    const RowList filas = datos.EjecutaQuery(QString::fromLatin1(consulta(p)), error);
    // Each row is brought to exactly the number of columns. The kPGR grid has 5: a row of 7 values
    // keeps its first 5, and one of 3 gets two empty values, so that a position can be used
    // without checking the length.
    const int n = static_cast<int>(ColumnasRejilla(p).size());
    for (const QVariantList& f : filas.rows()) {
        QVariantList linea = f.mid(0, n);
        while (linea.size() < n) linea.append(QVariant());
        out.append(linea);
    }
    return out;
}

// DISTINCT is needed because one code may stand on several holding rows that differ in place. The
// ifnull keeps holdings without a type: comparing null with 4 gives null in SQL, and the row would
// be dropped.
QStringList CodigosExplotacion(cClaseDatosADO& datos, const QString& cifNif, bool sinOtros, Error& error)
{
    const RowList filas =
        datos.LeerLista(QStringLiteral("SELECT DISTINCT FEXPCODEXP FROM D00EXP WHERE FEXPCIFNIF = ?") +
                            (sinOtros ? QStringLiteral(" AND ifnull(FEXPTIPEXP, 0) <> 4") : QString()) +
                            QStringLiteral(" ORDER BY FEXPCODEXP"),
                        {cifNif}, error);
    QStringList out;
    for (const QVariantList& f : filas.rows()) out << f.value(0).toString();
    return out;
}

// The table name only chooses between two fixed pairs of table and field and never enters the SQL
// itself. "m00sp4" in any case selects M00SP4; any other text selects M00SPC. The ordering needs
// the collation ESPANOL to be registered on the connection.
QStringList NombresEspecies(cClaseDatosADO& datos, const QString& tabla, Error& error)
{
    const QString campo = tabla.compare(QStringLiteral("M00SP4"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("FSP4NOMESP")
                              : QStringLiteral("FSPCNOMESP");
    const QString t = campo.startsWith(QStringLiteral("FSP4")) ? QStringLiteral("M00SP4") : QStringLiteral("M00SPC");
    const RowList filas = datos.LeerLista(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + t +
                                              QStringLiteral(" ORDER BY ") + campo + QStringLiteral(" COLLATE ESPANOL"),
                                          error);
    QStringList out;
    for (const QVariantList& f : filas.rows()) out << f.value(0).toString();
    return out;
}

// An unknown type, 0 included, gives an empty text, on which deriva leaves the type cell as it is.
QString TipoExplotacion(int tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("BOVINO");
    case 2: return QStringLiteral("OVINO-CAPRINO");
    case 3: return QStringLiteral("BOVINO-OVINO-CAPRINO");
    case 4: return QStringLiteral("OTROS");
    default: return {};
    }
}

ReglasRejilla::ReglasRejilla(Pestana p, RowEditor& editor, cClaseDatosADO& datos, Prompter& prompter)
    : p_(p), editor_(editor), datos_(datos), prompter_(prompter)
{
    // Hidden columns are passed on too, so a column has the same index in the editor as in
    // ColumnasRejilla and in a loaded line.
    QList<EditColumn> columnas;
    for (const ColumnaRejilla& c : ColumnasRejilla(p)) {
        EditColumn e(c.clave, c.tipo);
        e.maxLength = c.longitud;
        e.readOnly = c.tipo == EditKind::None;
        e.showsValue = true;  // the list offers texts; the one chosen stays in the cell
        columnas.append(e);
    }
    editor_.setColumns(columnas);
    editor_.setPrompter(&prompter_);
    // In the kPGR grid the holding code can be chosen only on the editor's new row or on the line
    // named by setFilaNueva; on other lines it stays as loaded.
    editor_.setEditCheck([this](int fila, int columna) {
        const QString clave = editor_.columns()[columna].key;
        if (p_ == kPGR && clave == kCodigo) return editor_.isNewRowLine(fila) || fila == filaNueva_;
        if (clave == QStringLiteral("Raza")) {
            const QString esp = celda(fila, "CodEsp");
            // The breed list belongs to the column, not to the line. It is therefore matched to
            // this line's species each time a breed cell is about to be edited; otherwise a line
            // could offer the breeds of the species edited before.
            return !esp.isEmpty() && const_cast<ReglasRejilla*>(this)->CargaRazas(esp);
        }
        // In this grid the holding is open only to applicants set with solsm2.
        if (p_ == kRazas && clave == QStringLiteral("CodExp")) return solsm2_;
        return true;
    });
    editor_.setCellCheck(
        [this](int fila, int columna, const QVariant& valor) { return compruebaCelda(fila, columna, valor); });
    // One derivation serves the whole grid; deriva tells the columns apart by key.
    editor_.addDerivation(-1, [this](int fila, int columna) { deriva(fila, columna); });
}

// Replaces the column's whole list, for all lines at once. A key the grid does not have is
// ignored.
void ReglasRejilla::setLista(const QString& clave, const QStringList& valores)
{
    const int c = editor_.columnIndex(clave);
    if (c < 0) return;
    QList<QPair<QVariant, QString>> lista;
    for (const QString& v : valores) lista.append({v, v});
    editor_.column(c).choices = lista;
}

// True means that the breed cell can be edited, not that breeds were found. A grid without a breed
// column gives false.
bool ReglasRejilla::CargaRazas(const QString& codEsp)
{
    const int c = editor_.columnIndex(QStringLiteral("Raza"));
    if (c < 0) return false;
    // Asking again for the remembered species runs no query, so moving between lines of one
    // species costs nothing.
    if (codEsp == especie_) return editor_.columns()[c].kind == EditKind::List;
    especie_ = codEsp;
    Error e;
    const RowList filas = datos_.LeerLista(
        QStringLiteral("SELECT FRAZNOMRAZ FROM M00RAZ WHERE FRAZCODESP = ? ORDER BY FRAZNOMRAZ COLLATE ESPANOL"),
        {codEsp}, e);
    QStringList nombres;
    for (const QVariantList& f : filas.rows()) nombres << f.value(0).toString();
    setLista(QStringLiteral("Raza"), nombres);
    return true;
}

// The place list is replaced even when nothing is found, so the places of the previous holding do
// not remain on offer. Holdings without a type count as not of type 4.
bool ReglasRejilla::CargaParajes(const QString& codExp)
{
    Error e;
    const RowList filas =
        datos_.LeerLista(QStringLiteral("SELECT FEXPPARAJE FROM D00EXP WHERE FEXPCIFNIF = ? AND FEXPCODEXP = ? AND "
                                        "ifnull(FEXPTIPEXP, 0) <> 4"),
                         {cifNif_, codExp}, e);
    QStringList parajes;
    for (const QVariantList& f : filas.rows()) parajes << f.value(0).toString();
    setLista(kParaje, parajes);
    return !parajes.isEmpty();
}

// The edit check also refuses a breed without species, but silently; this method supplies the
// message for it. A column out of range is let through before its key is read.
std::optional<Refusal> ReglasRejilla::EntradaCelda(int fila, int columna) const
{
    if (columna < 0 || columna >= editor_.columnCount()) return std::nullopt;
    if (editor_.columns()[columna].key == QStringLiteral("Raza") && celda(fila, "CodEsp").isEmpty() &&
        (p_ == kRazas || p_ == kSubrogSM2))
        return Refusal{QStringLiteral("Antes debe especificar la especie"), Icon::Critical};
    return std::nullopt;
}

// The line itself is skipped, so a code confirmed unchanged does not count as its own repetition.
// The grid must have the holding code column, because its index is used unchecked.
bool ReglasRejilla::ExplotacionRepetida(const QString& codigo, int fila) const
{
    const int c = editor_.columnIndex(kCodigo);
    for (int r = 0; r < editor_.rowCount(); ++r)
        if (r != fila && editor_.value(r, c).toString().trimmed() == codigo.trimmed()) return true;
    return false;
}

// One code may appear on several lines as long as the places differ: A with North and A with South
// pass, a second A with North does not.
bool ReglasRejilla::ExplotacionParajeRepetida(const QString& codigo, const QString& paraje, int fila) const
{
    const int c = editor_.columnIndex(kCodigo);
    const int pj = editor_.columnIndex(kParaje);
    for (int r = 0; r < editor_.rowCount(); ++r)
        if (r != fila && editor_.value(r, c).toString().trimmed() == codigo.trimmed() &&
            editor_.value(r, pj).toString().trimmed() == paraje.trimmed())
            return true;
    return false;
}

// An unknown key or a row out of range reads as empty, the same as an empty cell.
QString ReglasRejilla::celda(int fila, const char* clave) const
{
    const int c = editor_.columnIndex(QString::fromUtf8(clave));
    if (c < 0 || fila < 0 || fila >= editor_.rowCount()) return {};
    return editor_.value(fila, c).toString().trimmed();
}

void ReglasRejilla::pon(int fila, const char* clave, const QVariant& valor)
{
    const int c = editor_.columnIndex(QString::fromUtf8(clave));
    if (c >= 0) editor_.setValue(fila, c, valor);
}

// Callers read the result by position: order number, place, type. Unlike CargaParajes, it does not
// leave out type 4.
RowList ReglasRejilla::explotaciones(const QString& codigo, Error& error)
{
    return datos_.LeerLista(QStringLiteral("SELECT FEXPNUMORD, FEXPPARAJE, FEXPTIPEXP FROM D00EXP WHERE "
                                           "FEXPCIFNIF = ? AND FEXPCODEXP = ?"),
                            {cifNif_, codigo}, error);
}

// An empty result accepts the value. Columns without a branch here are accepted as they are.
std::optional<Refusal> ReglasRejilla::compruebaCelda(int fila, int columna, const QVariant& valor)
{
    const QString clave = editor_.columns()[columna].key;
    const QString texto = valor.toString().trimmed();
    Error e;
    if ((p_ == kPGR || p_ == kSM1) && clave == kCodigo) {
        // Only a code naming exactly one holding row is checked for repetition.
        if (explotaciones(texto, e).rowCount() == 1 && ExplotacionRepetida(texto, fila))
            return Refusal{kRepetido, Icon::None};
    } else if (p_ == kPGR && clave == kParaje) {
        if (texto.isEmpty()) return Refusal{QStringLiteral("Debe seleccionar una Finca o Paraje"), Icon::Critical};
        // A code with several holding rows passes the code check, so in this grid it is the pair
        // of code and place that must be unique.
        if (ExplotacionParajeRepetida(celda(fila, "Código Explotación"), texto, fila))
            return Refusal{QStringLiteral("La explotación está repetida en esta solicitud"), Icon::Critical};
    } else if (clave == QStringLiteral("UGMSUB")) {
        const std::optional<double> n = NumeroCelda(valor);
        if (!n) return Refusal{QStringLiteral("Debe introducir un valor númerico"), Icon::Critical};
        // Zero is accepted: 0 passes and -0.5 is refused.
        if (*n < 0) return Refusal{QStringLiteral("Debe introducir un número positivo"), Icon::Critical};
    }
    return std::nullopt;
}

// Reads the new value from the editor, so it must already be in the cell. Failed lookups are not
// reported here: a lookup without rows fills nothing.
void ReglasRejilla::deriva(int fila, int columna)
{
    const QString clave = editor_.columns()[columna].key;
    const QString texto = editor_.value(fila, columna).toString().trimmed();
    Error e;
    if ((p_ == kPGR || p_ == kSM1) && clave == kCodigo) {
        const RowList filas = explotaciones(texto, e);
        // A single holding row settles everything: one with order 3 and type 2 sets its place,
        // OrdExp 3 and "OVINO-CAPRINO". With several rows the kPGR grid only loads their places,
        // and the order number follows from the place chosen.
        if (filas.rowCount() == 1) {
            const QVariantList& x = filas.rows().first();
            pon(fila, "Finca o Paraje", x.value(1).toString());
            if (p_ == kPGR) {
                pon(fila, "OrdExp", x.value(0));
                const QString tipo = TipoExplotacion(x.value(2).toInt());
                if (!tipo.isEmpty()) pon(fila, "Tipo", tipo);
            }
        } else if (filas.rowCount() > 1 && p_ == kPGR) {
            CargaParajes(texto);
        }
    } else if (p_ == kPGR && clave == kParaje) {
        const RowList x = datos_.LeerLista(QStringLiteral("SELECT FEXPNUMORD FROM D00EXP WHERE FEXPCIFNIF = ? AND "
                                                          "FEXPCODEXP = ? AND FEXPPARAJE = ?"),
                                           {cifNif_, celda(fila, "Código Explotación"), texto}, e);
        if (!x.isEmpty()) pon(fila, "OrdExp", x.rows().first().value(0));
    } else if (clave == QStringLiteral("Especie") && !texto.isEmpty()) {
        // The two SM4 grids take their species from M00SP4, the others from M00SPC; the name must
        // match the table's exactly for its code to be found.
        const bool sp4 = p_ == kSM4 || p_ == kSubrogSM4;
        const RowList x = datos_.LeerLista(sp4 ? QStringLiteral("SELECT FSP4CODESP FROM M00SP4 WHERE FSP4NOMESP = ?")
                                               : QStringLiteral("SELECT FSPCCODESP FROM M00SPC WHERE FSPCNOMESP = ?"),
                                           {texto}, e);
        if (x.isEmpty()) return;
        pon(fila, "CodEsp", x.rows().first().value(0).toString());
        // A breed belongs to one species, so a new species empties the breed's code and name. The
        // grids on M00SP4 have no breed columns to empty.
        if (!sp4) {
            pon(fila, p_ == kRazas ? "CodRaz" : "CodRaza", QString());
            pon(fila, "Raza", QString());
        }
    } else if (clave == QStringLiteral("Raza")) {
        // The breed is looked up within the line's species, so CodEsp has to be filled first,
        // which the species branch does.
        const RowList x =
            datos_.LeerLista(QStringLiteral("SELECT FRAZCODRAZ FROM M00RAZ WHERE FRAZCODESP = ? AND FRAZNOMRAZ = ?"),
                             {celda(fila, "CodEsp"), texto}, e);
        if (!x.isEmpty()) pon(fila, p_ == kRazas ? "CodRaz" : "CodRaza", x.rows().first().value(0).toString());
    }
}

}  // namespace Ganaderia
