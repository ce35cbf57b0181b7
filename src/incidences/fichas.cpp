/*
 * Reads the sheet list, the header of one sheet and the starting values of a new sheet from the
 * database, and works out the captions and tool states that the sheet window shows. The reads go
 * through cClaseDatosADO, either as a list of rows or as one row left in the table's buffer, and a
 * failure comes back as an Error, returned or set in a reference. The list is addressed by
 * position throughout, so the ColListaFichas order ties the column table, the queries and the date
 * conversion together. EstadoBotones looks up a condition by mode and tab, and cumple resolves it
 * against the counts the caller passes in.
 */
#include "incidences/fichas.h"

#include <QDate>
#include <iterator>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/funciones_fichas.h"
#include "shell/text/spanish_text.h"

namespace Incidencias {

namespace {

// The date columns of the list, stored as ISO text: shown as dates.
QVariant fechaLista(const QVariant& v)
{
    // Only the first ten characters are parsed, so "2024-03-05T10:20:00" gives 5 March 2024. A
    // text that is no ISO date is returned as it came and still shows in the list.
    if (v.isNull() || v.toString().isEmpty()) return {};
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? QVariant(d) : v;
}

// The tool steps of one mode on one tab: which of the five tools each condition turns on.
enum class Cuando {
    Siempre,
    Nunca,
    NoNuevo,
    // The conditions from here on need rows in one grid or, for FichaNoNuevo, a sheet in the list;
    // those ending in NoNuevo also need insert mode to be off.
    Propuestas,
    PropuestasNoNuevo,
    CasPropuestas,
    CasPropuestasNoNuevo,
    FichaNoNuevo,
    GanaderiaNoNuevo,
    OtrosNoNuevo
};

// Undo and save are missing here because they depend on the mode alone; EstadoBotones sets them
// itself.
struct PasoBotones {
    Cuando insertar, borrar, imprimir;
};

bool cumple(Cuando c, const ContextoBotones& x)
{
    switch (c) {
    case Cuando::Siempre: return true;
    case Cuando::Nunca: return false;
    case Cuando::NoNuevo: return !x.nuevo;
    case Cuando::Propuestas: return x.propuestas > 0;
    case Cuando::PropuestasNoNuevo: return x.propuestas > 0 && !x.nuevo;
    case Cuando::CasPropuestas: return x.casPropuestas > 0;
    case Cuando::CasPropuestasNoNuevo: return x.casPropuestas > 0 && !x.nuevo;
    case Cuando::FichaNoNuevo: return x.filaFicha && x.totalFichas > 0 && !x.nuevo;
    case Cuando::GanaderiaNoNuevo: return x.ganaderia > 0 && !x.nuevo;
    case Cuando::OtrosNoNuevo: return x.otros > 0 && !x.nuevo;
    }
    // Reached only with a value that is none of the enumerators. Without a default in the switch,
    // compilers can warn when a new enumerator has no case.
    return false;
}

// Modes 2 (clean) and 0 (browsing), by tab: "ID_Insertarnuevo", "ID_Borrar", "ID_MenuImprimir". Mode 2 leaves the
// print menu off on every tab; mode 1 is the same on every tab.
constexpr PasoBotones kModoLimpioPorPestana[kNumPestanasFicha] = {
    {Cuando::NoNuevo, Cuando::PropuestasNoNuevo, Cuando::Nunca},                  // General
    {Cuando::NoNuevo, Cuando::PropuestasNoNuevo, Cuando::Nunca},                  // Detalles
    {Cuando::Nunca, Cuando::Nunca, Cuando::Nunca},                                // Diagnóstico
    {Cuando::PropuestasNoNuevo, Cuando::PropuestasNoNuevo, Cuando::Nunca},        // Superficies
    {Cuando::Nunca, Cuando::Nunca, Cuando::Nunca},                                // Ganadería
    {Cuando::Nunca, Cuando::Nunca, Cuando::Nunca},                                // Otros datos
    {Cuando::CasPropuestasNoNuevo, Cuando::CasPropuestasNoNuevo, Cuando::Nunca},  // Cáscara
};
// The row index is the PestanaFicha value, so both tables must keep the order of that enum.
// Inserting again during insert mode is allowed where the condition is Siempre or only asks for
// proposals; deleting needs insert mode to be off on every tab that allows it.
constexpr PasoBotones kModoNormalPorPestana[kNumPestanasFicha] = {
    {Cuando::Siempre, Cuando::FichaNoNuevo, Cuando::FichaNoNuevo},
    {Cuando::Siempre, Cuando::FichaNoNuevo, Cuando::FichaNoNuevo},
    {Cuando::Nunca, Cuando::Nunca, Cuando::Siempre},
    {Cuando::Propuestas, Cuando::PropuestasNoNuevo, Cuando::NoNuevo},
    {Cuando::Nunca, Cuando::GanaderiaNoNuevo, Cuando::NoNuevo},
    {Cuando::Nunca, Cuando::OtrosNoNuevo, Cuando::NoNuevo},
    {Cuando::CasPropuestas, Cuando::CasPropuestasNoNuevo, Cuando::NoNuevo},
};

}  // namespace

// The position of a title is its PestanaFicha value, so the list and the enum must change
// together.
const QStringList& TitulosPestanas()
{
    static const QStringList t{QStringLiteral("General"),     QStringLiteral("Detalles"),
                               QStringLiteral("Diagnóstico"), QStringLiteral("Superficies"),
                               QStringLiteral("Ganadería"),   QStringLiteral("Otros datos"),
                               QStringLiteral("Cáscara")};
    return t;
}

int TemaAyudaFicha(int pestana, int temaAnterior)
{
    // Six topics for seven tabs: tab 3 gives 823, while tab 6 (Cáscara) lies past the end and
    // gives back temaAnterior, as a negative index does.
    static constexpr int kTemas[] = {81, 821, 822, 823, 824, 825};
    return pestana >= 0 && pestana < int(std::size(kTemas)) ? kTemas[pestana] : temaAnterior;
}

// Entries follow ColListaFichas. Hidden columns are loaded like the others, so code can read them
// from the list by position.
const QList<ColumnaListaFichas>& ColumnasListaFichas()
{
    static const QList<ColumnaListaFichas> c{
        {"CIF/NIF", "CIF/NIF", false, 1300},       {"Solicitante", "Solicitante", false, 3500},
        {"Nombre", "Nombre", false, 4000},         {"Numero", "Nº ficha", true, 900},
        {"Estado", "Estado", true, 2900},          {"FecMod", "Fecha última modificación", true, 2200},
        {"FecImp", "Fecha impresión", true, 1500}, {"FecRem", "Fecha remesa", true, 1400},
        {"NumRem", "Nº remesa", true, 1000},       {"Validacion", "Validacion", true, 1000},
        {"TotFic", "Total fichas", false, 1000},
    };
    return c;
}

Error CargaSolicitantes(cClaseDatosADO& datos, Funciones::RowArray& filas, int& numFilas)
{
    Error e;
    // The named query must give its columns in the order of ColListaFichas, because they are taken
    // by position; one missing at the end would become a Null cell.
    const RowList lista = datos.EjecutaQuery(QStringLiteral("[Mantenimiento de Incidencias]"), e);
    if (e) return e;
    Funciones::RowArray a;
    // The rows are turned into columns: a[c][r] is field c of row r. The eleven lists are made
    // first, so each field exists even when the query gives no rows.
    for (int c = 0; c < kNumColumnasFichas; ++c) a.append(QVariantList());
    for (const QVariantList& r : lista.rows()) {
        for (int c = 0; c < kNumColumnasFichas; ++c) {
            QVariant v = r.value(c);
            // This range test needs the three date columns to stay next to each other, at
            // positions 5 to 7.
            if (c >= kColFicFecMod && c <= kColFicFecRem) v = fechaLista(v);
            a[c].append(v);
        }
    }
    // The caller's list is replaced only here, so a failed query leaves it as it was.
    filas = a;
    numFilas = lista.rowCount();
    return {};
}

QVariantList ColumnasFicha(cClaseDatosADO& datos, const QString& cifNif, int numero, Error& error)
{
    const RowList l = datos.LeerLista(
        QStringLiteral("SELECT FFICNUMERO, FFICESTADO, FFICFECMOD, FFICFECIMP, FFICFECREM, FFICNUMREM, FFICNUMVAL "
                       "FROM D00FIC WHERE FFICCIFNIF = ? AND FFICNUMERO = ?"),
        {cifNif, numero}, error);
    // An empty result stands for a failed read as well as for a sheet that is gone; error tells
    // them apart.
    if (error || l.isEmpty()) return {};
    QVariantList c = l.rows().first();
    // The select starts at the sheet number, column 3 of the list, so the dates at 5 to 7 there
    // are at 2 to 4 here.
    for (int i = 2; i <= 4; ++i) c[i] = fechaLista(c[i]);
    return c;
}

QVariantList ColumnasSinFicha()
{
    QVariantList c;
    // Gives seven Null cells, for columns 3 to 9. ColumnasFicha selects the same seven, so either
    // result fits the same stretch of a list row.
    for (int i = kColFicNumero; i <= kColFicNumVal; ++i) c << QVariant();
    return c;
}

bool EsNumeroFicha(const QVariant& numero)
{
    // Compared as text, so a 0 held as a number and a "0" held as text both count as no sheet.
    return !numero.isNull() && !numero.toString().isEmpty() && numero.toString() != QLatin1String("0");
}

QString TextoGrupoFicha(const QString& nombre)
{
    // Without a run of four blanks the name part is empty and the caption starts with 50 blanks.
    const qsizetype blancos = nombre.indexOf(QLatin1String("    "));
    const QString parte = blancos < 0 ? QString() : nombre.left(blancos).trimmed();
    // "ABC    12345678Z" gives "ABC", 47 blanks and "CIF/NIF: 12345678Z". Padding does not cut, so
    // a name longer than 50 characters pushes the CIF/NIF to the right.
    return parte.leftJustified(50, QLatin1Char(' ')) + QStringLiteral("CIF/NIF: ") + nombre.right(9);
}

QString TextoSolicitantes(int filas)
{
    return SpanishText::count(filas, QStringLiteral("solicitante"), QStringLiteral("Solicitantes"));
}

const QList<QPair<QVariant, QString>>& EstadosFicha()
{
    static const QList<QPair<QVariant, QString>> e = [] {
        QList<QPair<QVariant, QString>> l;
        using Funciones::EstadoSolicitud;
        // Relies on the state values being consecutive from Abierta to RemesadaTelematica; a state
        // added outside that range would not be listed.
        for (int i = int(EstadoSolicitud::Abierta); i <= int(EstadoSolicitud::RemesadaTelematica); ++i)
            l.append({i, Funciones::NombreEstadoSolicitud(i)});
        return l;
    }();
    return e;
}

Error LeeFicha(cClaseDatosADO& datos, const QString& cifNif, int numero, CabeceraFicha& cabecera, bool& existe)
{
    Error e;
    existe = datos.LeerFila(kTablaFichas, QStringLiteral("FFICCIFNIF = ? AND FFICNUMERO = ?"), {cifNif, numero}, e);
    // A sheet that is gone is no error: existe is false and cabecera keeps what it held.
    if (e || !existe) return e;
    auto campo = [&](const char* c) { return datos.Campo(kTablaFichas, QLatin1String(c)); };
    CabeceraFicha f;
    f.alegaciones = campo("FFICALEGA").toString();
    f.documentos = campo("FFICDOCADJ").toString();
    const QVariant registro = campo("FFICFECREG");
    // An empty text is turned into Null, so callers have one case to test for no date.
    f.fechaRegistro = registro.toString().isEmpty() ? QVariant() : registro;
    f.estado = Funciones::EstadoSolicitud(campo("FFICESTADO").toInt());
    f.tipo = campo("FFICTIPFIC").toString();
    // Kept as read, without conversion, because a save puts a stamp of this column back into the
    // buffer.
    f.sello = campo("Fecha_Modificacion");
    cabecera = f;
    return {};
}

QString TextoSolicitanteFicha(const QString& cifNif, const QString& nombre, int numero)
{
    QString t = QStringLiteral(" Solicitante: ") + cifNif + QLatin1Char(' ') + nombre;
    if (numero != 0) t += QStringLiteral(" Ficha: ") + QString::number(numero);
    return t;
}

QString SinProvinciaFicha(const QString& cifNif, const QString& nombre)
{
    return QStringLiteral("No se puede crear una ficha para el solicitante ") + cifNif + QLatin1Char(' ') + nombre +
           QStringLiteral(": ni su número de expediente ni la provincia de su domicilio corresponden a una provincia "
                          "de la tabla de provincias. Indique la provincia del solicitante y vuelva a crear la ficha.");
}

Error DatosNuevaFicha(cClaseDatosADO& datos, const QString& cifNif, const QStringList& provincias, bool& hay,
                      QString& provincia, QVariant& validacion)
{
    Error e;
    // The diagnostic has no row identifier of its own: stored order is the table's.
    const RowList primera = datos.LeerLista(
        QStringLiteral("SELECT NU_EXPTE FROM D00INC WHERE fIncCifNif = ? ORDER BY rowid LIMIT 1"), {cifNif}, e);
    if (e) return e;
    hay = !primera.isEmpty();
    // Without an incidence the function ends well, and provincia and validacion keep the caller's
    // values.
    if (!hay) return {};
    const RowList propia =
        datos.LeerLista(QStringLiteral("SELECT FSOLCODPRV FROM D00SOL WHERE FSOLCIFNIF = ?"), {cifNif}, e);
    if (e) return e;
    // The lambda tells ProvinciaFicha whether a code has a row in M00PRV. A failed query is kept
    // in the captured e, and from then on the lambda answers no without querying again, so e must
    // be tested before provincia is relied on.
    provincia = Funciones::ProvinciaFicha(primera.value(0, 0), propia.value(0, 0), provincias, [&](const QString& c) {
        return !e && !datos.LeerLista(QStringLiteral("SELECT 1 FROM M00PRV WHERE FPRVCODPRV = ?"), {c}, e).isEmpty();
    });
    if (e) return e;
    // The parameter belongs to the named query below and must be set before it runs.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    const RowList max = datos.EjecutaQuery(QStringLiteral("[Numero de validacion de la ficha]"), e);
    if (e) return e;
    validacion = max.isEmpty() ? QVariant() : max.value(0, 0);
    return {};
}

Error ExisteRecinto(cClaseDatosADO& datos, const QString& cifNif, const QString& provincia, const QString& municipio,
                    qint64 poligono, qint64 parcela, qint64 recinto, bool& existe)
{
    existe = false;
    // Codes made only of blanks count as empty. Trimming is for this test alone: the query gets
    // the codes as given, so they must have the stored form.
    if (provincia.trimmed().isEmpty() || municipio.trimmed().isEmpty() || poligono == 0 || parcela == 0 || recinto == 0)
        return {};
    Error e;
    existe = datos.LeerFila(QStringLiteral("D00PCA"),
                            QStringLiteral("fPCACifNif = ? AND fPCACodPrv = ? AND fPCACodMun = ? AND fPCAPoligo = ? "
                                           "AND fPCAParce = ? AND fPCARecint = ?"),
                            {cifNif, provincia, municipio, poligono, parcela, recinto}, e);
    return e;
}

Error RevisaTipoFicha(cClaseDatosADO& datos, const QString& cifNif, int numero, const QVariant& validacion)
{
    datos.ParamQuery({{QStringLiteral("[CIFNIF]"), cifNif},
                      {QStringLiteral("[NumFic]"), numero},
                      {QStringLiteral("[NumVal]"), validacion.isNull() ? QVariant(QStringLiteral("")) : validacion}});
    Error e;
    const RowList l = datos.EjecutaQuery(QStringLiteral("[Incidencias (Generales - Todas)]"), e);
    // No rows means there is no type to empty, which is a success. The same goes for a sheet that
    // is gone, where LeerFila answers false without an error.
    if (e || l.isEmpty()) return e;
    if (!datos.LeerFila(kTablaFichas, QStringLiteral("FFICCIFNIF = ? AND FFICNUMERO = ?"), {cifNif, numero}, e))
        return e;
    // Changes one field of the row just read into the buffer, so LeerFila has to come before it
    // and Actualizar after it.
    datos.Campo(kTablaFichas, QStringLiteral("FFICTIPFIC"), QStringLiteral(""));
    return datos.Actualizar(kTablaFichas, false);
}

ToolStates EstadoBotones(int modo, const ContextoBotones& c)
{
    const QString insertar = QStringLiteral("ID_Insertarnuevo"), borrar = QStringLiteral("ID_Borrar"),
                  imprimir = QStringLiteral("ID_MenuImprimir"), deshacer = QStringLiteral("ID_Deshacer"),
                  guardar = QStringLiteral("ID_Guardar_Cerrar");
    // With changes pending the tab does not matter: undo and save are the only tools left on.
    if (modo == kModoCambios)
        return {{deshacer, true}, {guardar, true}, {insertar, false}, {borrar, false}, {imprimir, false}};
    // A tab out of range takes the General row instead of reading outside the tables.
    const int p = c.pestana >= 0 && c.pestana < kNumPestanasFicha ? c.pestana : 0;
    // Any mode other than 1 and 2 uses the normal table. On Superficies with two proposals it
    // turns insert, delete and print on; in insert mode only insert stays on.
    const PasoBotones& paso = modo == kModoLimpio ? kModoLimpioPorPestana[p] : kModoNormalPorPestana[p];
    return {{deshacer, false},
            {guardar, false},
            {insertar, cumple(paso.insertar, c)},
            {borrar, cumple(paso.borrar, c)},
            {imprimir, cumple(paso.imprimir, c)}};
}

}  // namespace Incidencias
