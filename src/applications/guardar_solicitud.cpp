/*
 * Checks an application's header, writes it and brings the data that depends on its marks into
 * line. GuardarSolicitud runs ValidaCabecera first and then Guardado::ejecuta inside a
 * transaction: escribeCabecera writes the header rows, datosDependientes carries out the deletions
 * flagged in pendientes, and marcasDerivadas computes the derived marks once more. The steps share
 * the row buffers of datos_, one per table: lee or InicializaTabla fills a buffer, Campo reads or
 * sets a column in it, and Actualizar or Nuevo writes it. A step must therefore load its row
 * before it changes a column.
 */
#include "applications/guardar_solicitud.h"

#include <algorithm>

#include "applications/controles_cabecera.h"
#include "applications/copia_solicitud.h"
#include "applications/solicitud.h"
#include "shell/db/solicitud_cerrada.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_cascada.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"

namespace Solicitudes {

namespace {

const QString kDEC = QStringLiteral("D00DEC");
const QString kDE1 = QStringLiteral("D00DE1");
const QString kDE2 = QStringLiteral("D00DE2");
const QString kDE3 = QStringLiteral("D00DE3");

// The aid lines of which one must be asked for.
constexpr const char* kLineasAyuda[] = {
    "FDECALGODO", "FDECFORRAJ", "FDECREMAZU", "FDECSOLIC",  "FDECSOLIC2", "FDECFRUCAS", "FDECNINGUN",
    "FDECPRIVNO", "FDECSOLAMB", "FDECPAGALG", "FDECPAGEXP", "FDECPAGCAR", "FDECPAGAZU", "FDECPUNICO",
    "FDECADMRPU", "FDECFOR1",   "FDECFOR2",   "FDECFOR3",   "FDECCALLEG", "FDECCALTAB", "FDECROTSEC",
    "FDECSECCAS", "FDECOVPCAL", "FDECOVPVUL", "FDECCAPVUL", "FDECLACVUL", "FDECLACCAL",
};
// The sub-measure boxes in the window's order.
constexpr const char* kSubmedidas[] = {
    "FDECSOLS1A", "FDECSOLS1B", "FDECSOLSM2", "FDECSOLSM3", "FDECSOLSM4", "FDECSOLSM5", "FDECSOLSM7",
    "FDECSOLS9A", "FDECSOLS9B", "FDECSOLS12", "FDECSOLS13", "FDECSOLS14", "FDECSOLP14", "FDECSOLS16",
};
constexpr const char* kOrganismos[] = {"FDECNELP",  "FDECSOHISC", "FDECAGROCO", "FDECLGAI",
                                       "FDECCERES", "FDECECOAGR", "FDECOTROS"};
constexpr const char* kOtrasMarcas[] = {"FDECRES204", "FDECAPI",    "FDECSOLMF", "FDECSUBROG",
                                        "FDECSUBFOR", "FDECARRPRO", "FDECGANDEC"};

bool algunaDe(const CabeceraSolicitud& c, std::initializer_list<const char*> marcas)
{
    for (const char* m : marcas)
        if (c.marca(m)) return true;
    return false;
}

// Steps that stop the save before anything is written; reminders only inform.
bool ValidaCabecera(Prompter& prompter, const CabeceraSolicitud& c)
{
    bool linea = false;
    for (const char* m : kLineasAyuda) linea = linea || c.marca(m);
    if (!linea) {
        prompter.message(QStringLiteral("Debe solicitar algún régimen de ayuda o indicar que sólo es una declaración"),
                         Icon::Critical);
        return false;
    }
    if (c.marca("FDECSOLAMB")) {
        // FDECSOLMF or FDECGANDEC is enough to pass this test without a sub-measure.
        if (FaltaSubmedidaAgroambiental(c)) {
            prompter.message(QStringLiteral("Indique que medida o medidas agroambientales solicita"), Icon::Warning);
            return false;
        }
        bool organismo = false;
        for (const char* m : kOrganismos) organismo = organismo || c.marca(m);
        // Only these four sub-measures ask for a control body, and any mark of kOrganismos
        // satisfies them; which body goes with which sub-measure is not compared.
        if (algunaDe(c, {"FDECSOLS1B", "FDECSOLSM3", "FDECSOLSM4", "FDECSOLS9B"}) && !organismo) {
            prompter.message(QStringLiteral("Debe indicar un Organismo de Control"), Icon::Critical);
            return false;
        }
        if (algunaDe(c, {"FDECSOLSM5", "FDECSOLSM7", "FDECSOLS13"}) && !c.marca("FDECAPI")) {
            prompter.message(QStringLiteral("Tiene marcada alguna de las medidas: SM5, SM7, SM13 y no ha marcado la "
                                            "casilla de la API."),
                             Icon::Critical);
            return false;
        }
        // Unlike the three sub-measures above, FDECSOLS16 without FDECAPI only brings a reminder
        // and the save goes on.
        if (c.marca("FDECSOLS16") && !c.marca("FDECAPI"))
            prompter.message(QStringLiteral("Solicita P.I de Remolacha, debe marcar la pertenencia a una API en caso "
                                            "de tener dicho cultivo en la presente campaña."),
                             Icon::Information);
    }
    for (const Documentacion& d : Documentaciones()) {
        // A year is demanded only where the document's mark is set, and a year of 0 counts as not
        // given. A year without its mark passes unnoticed.
        if (!c.marca(d.columnaMarca) || c.anios.value(QLatin1String(d.columnaAnio)) != 0) continue;
        const bool representacion = QLatin1String(d.columnaMarca) == QLatin1String("FDECANTREP");
        prompter.message(representacion ? QStringLiteral("Debe indicar el año de la campaña anterior para la "
                                                         "Documentación justificativa de la representación legal.")
                                        : QStringLiteral("Debe indicar el año de la campaña anterior para la "
                                                         "documentación presentada en campañas anteriores."),
                         Icon::Critical);
        return false;
    }
    // This comes after the last check, so a header refused above does not show the reminder.
    if (algunaDe(c, {"FDECOVPCAL", "FDECOVPVUL", "FDECCAPVUL"}))
        prompter.message(
            QStringLiteral("Recuerde que para poder optar al cobro de la Ayuda Ovino/Caprino en producción con "
                           "denominación de calidad y/o agricultores de Ovino/Caprino ") +
                QStringLiteral("para compensar desventajas específicas, ") +
                QStringLiteral("debe haber actualizado el Censo de ovejas y/o cabras de su/s explotacion/es a "
                               "01/01/2013, y que tiene un plazo para dicha actualización que va desde el ") +
                QStringLiteral("01 de enero al 01 de marzo de 2013."),
            Icon::Information);
    return true;
}

// The columns of the header rows that the save writes, with the kind of value compared.
enum class Tipo { Marca, Numero, Texto };
// One header column to compare: tabla and campo address it in the row buffers, and tipo picks the
// comparison in MismoValor.
struct Columna {
    QString tabla;
    QString campo;
    Tipo tipo;
    bool libre;  // may change on a closed application
};

// Has to cover every column that llenaBuffers sets. A column set there but absent here would be
// written on a closed application without being noticed as a change.
QList<Columna> ColumnasEscritas()
{
    QList<Columna> l;
    auto marcas = [&](auto& lista) {
        for (const char* m : lista) l.append({kDEC, QLatin1String(m), Tipo::Marca, false});
    };
    marcas(kLineasAyuda);
    marcas(kSubmedidas);
    marcas(kOrganismos);
    marcas(kOtrasMarcas);
    for (const Documentacion& d : Documentaciones()) {
        l.append({kDEC, QLatin1String(d.columnaMarca), Tipo::Marca, false});
        // The year is free although its mark is not: on a closed application a year can still be
        // corrected, but a document cannot be added or taken away.
        l.append({kDEC, QLatin1String(d.columnaAnio), Tipo::Numero, true});
    }
    l.append({kDEC, QStringLiteral("FDECDESOTR"), Tipo::Texto, false});
    l.append({kDEC, QStringLiteral("FDECSOLPAC"), Tipo::Marca, false});
    for (const char* m : {"FDE1MODIFI", "FDE1COMREM", "FDE1SUPERFI", "FDE1GANADE", "FDE1CONIC"})
        l.append({kDE1, QLatin1String(m), Tipo::Marca, false});
    for (const char* m : {"FDE2SOLIND", "FDE2AYUDIR", "FDE2AYUMED"})
        l.append({kDE2, QLatin1String(m), Tipo::Marca, false});
    l.append({kDE2, QStringLiteral("FDE2OBSMOD"), Tipo::Texto, true});
    l.append({kDE3, QStringLiteral("FDE3OBSERV"), Tipo::Texto, true});
    return l;
}

// Compares by meaning and not by stored form. A mark held as -1 equals one set to true, because
// only zero against non-zero counts. A null reads as 0 or as an empty text, so a null column
// against an unmarked box or an empty text is no change.
bool MismoValor(const QVariant& a, const QVariant& b, Tipo tipo)
{
    switch (tipo) {
    case Tipo::Marca: return (a.toDouble() != 0) == (b.toDouble() != 0);
    case Tipo::Numero: return a.toDouble() == b.toDouble();
    case Tipo::Texto: return a.toString() == b.toString();
    }
    return false;
}

// One save. Each step returns its error; a refusal shown to the user is an error too, marked as told.
class Guardado {
public:
    Guardado(cClaseDatosADO& datos, Prompter& prompter, const CabeceraSolicitud& c, const QDate& hoy)
        : datos_(datos), prompter_(prompter), c_(c), hoy_(hoy)
    {
    }

    Error ejecuta();
    // Lets GuardarSolicitud tell a refusal the user has already seen from a failure that still has
    // to be reported.
    bool rechazada() const { return rechazada_; }
    int numero() const { return c_.solicitud; }

private:
    // Builds the key condition from characters 4 to 6 of the table name: D00DE2 gives
    // "FDE2CIFNIF=? AND FDE2CODSOL=?", and T00REI gives "FREICIFNIF=? AND FREICODSOL=?". It fits
    // only tables whose key columns follow that pattern.
    QString clave(const QString& tabla) const
    {
        const QString pre = QLatin1Char('F') + tabla.mid(3, 3);
        return pre + QStringLiteral("CIFNIF=? AND ") + pre + QStringLiteral("CODSOL=?");
    }
    // The order matches the two placeholders of clave. Every statement passed to ejecutaSql must
    // also have exactly these two, applicant first and application number second.
    QVariantList valoresClave() const { return {c_.cifNif, c_.solicitud}; }
    Error rechaza(const QString& texto, Icon icono)
    {
        prompter_.message(texto, icono);
        rechazada_ = true;
        return Error::make(0, texto);
    }
    // extra is joined to the condition as it stands, so it has to bring its own leading " AND ",
    // as in borra. Callers look at e before they rely on the answer.
    bool existe(const QString& tabla, const QString& extra, Error& e)
    {
        const RowList l = datos_.LeerLista(QStringLiteral("SELECT 1 FROM ") + tabla + QStringLiteral(" WHERE ") +
                                               clave(tabla) + extra + QStringLiteral(" LIMIT 1"),
                                           valoresClave(), e);
        return !l.isEmpty();
    }
    // There are two kinds of false: with e set the read failed, with e empty the row does not
    // exist. Where the row is indispensable, callers turn the second kind into FieldNotInBuffer;
    // where it is optional, they go on and create it or skip the step.
    bool lee(const QString& tabla, Error& e) { return datos_.LeerFila(tabla, clave(tabla), valoresClave(), e); }
    Error borra(const QString& tabla, const QString& extra = {})
    {
        return Funciones::BorrarDeTabla(datos_, tabla, clave(tabla) + extra, valoresClave());
    }
    Error ejecutaSql(const QString& sql) { return datos_.Ejecutar(sql, false, valoresClave()); }
    // Reads the application's D00DE3 row, sets the values given and writes it.
    Error ponImportes(std::initializer_list<std::pair<const char*, double>> valores)
    {
        Error e;
        if (!lee(kDE3, e)) return e ? e : Error::make(ErrorNumber::FieldNotInBuffer, kDE3);
        for (const auto& [campo, valor] : valores) datos_.Campo(kDE3, QLatin1String(campo), valor);
        return datos_.Actualizar(kDE3, false);
    }

    void llenaBuffers();
    Error escribeCabecera();
    Error datosDependientes();
    Error impresoVacas();
    Error impresoOvino();
    Error impresoLeche();
    Error suprimeSuperficies();
    Error totales();
    Error marcasDerivadas();

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    // A copy of the window's header. The number that escribeCabecera may change stays in here
    // until GuardarSolicitud takes it over through numero(), which it does only after success.
    CabeceraSolicitud c_;
    QDate hoy_;
    bool rechazada_ = false;
    // Set by escribeCabecera for an existing application. When it is true, ejecuta stops after the
    // header rows.
    bool cerrada_ = false;
    // Whether the application has a D00PGR row. impresoVacas reads it and clears it when it
    // deletes the row; datosDependientes reads it again before impresoOvino and impresoLeche,
    // which create their forms only when it is true.
    bool hayPGR_ = false;
};

// Copies the window's values into the buffers of the four header rows and writes nothing. The rows
// must already be initialised or read, or the other columns would not belong to this application.
// A column added here needs its entry in ColumnasEscritas.
void Guardado::llenaBuffers()
{
    auto marca = [&](const char* m) { datos_.Campo(kDEC, QLatin1String(m), c_.marca(m)); };
    for (const char* m : kLineasAyuda) marca(m);
    for (const char* m : kSubmedidas) marca(m);
    for (const char* m : kOrganismos) marca(m);
    for (const char* m : kOtrasMarcas) marca(m);
    for (const Documentacion& d : Documentaciones()) {
        marca(d.columnaMarca);
        datos_.Campo(kDEC, QLatin1String(d.columnaAnio), c_.anios.value(QLatin1String(d.columnaAnio)));
    }
    datos_.Campo(kDEC, QStringLiteral("FDECDESOTR"), c_.otroOrganismo);
    datos_.Campo(kDE1, QStringLiteral("FDE1MODIFI"), c_.modificacion);
    datos_.Campo(kDE1, QStringLiteral("FDE1COMREM"), c_.complementariaRemolacha);
    datos_.Campo(kDE2, QStringLiteral("FDE2SOLIND"), c_.solicitudIndividual);
    datos_.Campo(kDE2, QStringLiteral("FDE2OBSMOD"), c_.motivo);
    datos_.Campo(kDE2, QStringLiteral("FDE2AYUDIR"), c_.ayudasDirectas);
    datos_.Campo(kDE2, QStringLiteral("FDE2AYUMED"), c_.ayudasMedidas);
    datos_.Campo(kDE3, QStringLiteral("FDE3OBSERV"), c_.observaciones);
}

// Two paths. A new application gets its number, initialised rows, the window's values, the derived
// marks and then the insert. An existing one has its four rows read, compared and rewritten. Both
// end with the header in the database, which the later steps read again.
Error Guardado::escribeCabecera()
{
    if (c_.nueva) {
        // The number the window showed may have been taken meanwhile by another workstation: then the
        // applicant's next one, read here where the rows are written.
        Error e;
        const int siguiente = SiguienteSolicitud(datos_, c_.cifNif, e);
        if (e) return e;
        // The number never goes below the one shown: shown 3 with 4 now the next gives 4, and
        // shown 3 with 3 still the next stays 3.
        c_.solicitud = std::max(c_.solicitud, siguiente);
        if ((e = Funciones::InicializaDatosSolicitud(datos_, c_.cifNif, c_.solicitud))) return e;
        // The order counts: CalculaMarcasDerivadas works on the buffers, so the window's values
        // must be in them first, and the insert comes last so that the rows already carry the
        // derived marks.
        llenaBuffers();
        if (Error e = CalculaMarcasDerivadas(datos_, c_.cifNif, c_.solicitud)) return e;
        if (Error e = InsertaSolicitudNueva(datos_, hoy_)) return e;
        // An allegation receives its incidence rows with the application, never before it.
        return c_.modificacion ? InsertaAlegaciones(datos_, c_.cifNif, c_.solicitud) : Error{};
    }
    Error e;
    const Funciones::Cierre cierre = Funciones::EstaCerrada(datos_, c_.cifNif, c_.solicitud);
    if (cierre.error) return cierre.error;
    cerrada_ = cierre.cerrada;
    for (const QString& tabla : {kDEC, kDE1, kDE2, kDE3}) {
        if (!lee(tabla, e)) return e ? e : Error::make(ErrorNumber::FieldNotInBuffer, tabla);
        // The optimistic check of the update compares with what the window showed, not with this read.
        const auto sello = c_.sellos.constFind(tabla);
        // A table without an entry in sellos keeps the stamp that was just read.
        if (sello != c_.sellos.cend()) datos_.Campo(tabla, QStringLiteral("Fecha_Modificacion"), *sello);
    }
    const QList<Columna> columnas = ColumnasEscritas();
    QList<QVariant> antes;
    // The old values have to be collected before llenaBuffers overwrites the same buffers. antes
    // runs parallel to columnas, so index i means the same column in both.
    for (const Columna& col : columnas) antes.append(datos_.Campo(col.tabla, col.campo));
    llenaBuffers();
    // A closed application keeps the derived marks it was closed with.
    if (!cerrada_)
        if (Error er = CalculaMarcasDerivadas(datos_, c_.cifNif, c_.solicitud)) return er;
    if (cerrada_) {
        // What the window says changed, and what the values show, are both content changes.
        bool cambio = c_.marcasCambiadas || c_.otrosCambiados || c_.pendientes != 0;
        // Free columns are skipped, so new observations or a corrected year can still be saved on
        // a closed application, while one changed mark is enough to refuse. The loop ends at the
        // first difference.
        for (int i = 0; i < columnas.size() && !cambio; ++i)
            cambio = !columnas[i].libre &&
                     !MismoValor(antes[i], datos_.Campo(columnas[i].tabla, columnas[i].campo), columnas[i].tipo);
        if (cambio) {
            // AvisaCerrada gets the prompter and gives the notice itself, so the refusal is
            // flagged by hand here; going through rechaza would show a second message. The return
            // comes before the first Actualizar, so no header row has been written.
            Funciones::AvisaCerrada(prompter_);
            rechazada_ = true;
            return Error::make(0, Funciones::kDeclaracionCerrada);
        }
    }
    // A closed application does not get here with either flag set, since both count as a change
    // above. For an open one, the state goes back to Abierta and the day of the change is noted as
    // ISO text, such as 2013-02-15.
    if (c_.marcasCambiadas || c_.otrosCambiados) {
        datos_.Campo(kDE2, QStringLiteral("FDE2ESTPAC"), int(Funciones::EstadoSolicitud::Abierta));
        datos_.Campo(kDE2, QStringLiteral("FDE2FECMOD"), hoy_.toString(Qt::ISODate));
    }
    for (const QString& tabla : {kDEC, kDE1, kDE2, kDE3})
        if (Error er = datos_.Actualizar(tabla, false)) return er;
    return {};
}

// The header goes first because the later steps read its rows again from the database. Any error
// ends the chain at once and is returned to the transaction.
Error Guardado::ejecuta()
{
    if (Error e = escribeCabecera()) return e;
    // A closed application keeps its dependent data: only the free texts and years were written.
    if (cerrada_) return {};
    // A new application has no old data to delete. Only these three marks need a dependent row
    // from the start, the D00VN0 row made in impresoVacas; without them the save is finished here.
    if (c_.nueva && !algunaDe(c_, {"FDECPRIVNO", "FDECPAGEXP", "FDECPAGCAR"})) return {};
    if (Error e = datosDependientes()) return e;
    // Again after the dependent data: they may have removed the allowance row the IC mark stands for.
    return marcasDerivadas();
}

// Both rows are read again because datosDependientes may have rewritten them since
// escribeCabecera. The marks are computed in the buffers and then stored by the two updates.
Error Guardado::marcasDerivadas()
{
    Error e;
    for (const QString& tabla : {kDEC, kDE1})
        if (!lee(tabla, e)) return e ? e : Error::make(ErrorNumber::FieldNotInBuffer, tabla);
    if ((e = CalculaMarcasDerivadas(datos_, c_.cifNif, c_.solicitud))) return e;
    if ((e = datos_.Actualizar(kDEC, false))) return e;
    return datos_.Actualizar(kDE1, false);
}

// Looks after two forms. D00PGR is removed when it no longer applies, and D00VN0 is created or
// updated while one of the three cattle marks is set. It must run before the other dependent
// steps, since it gives hayPGR_ its value.
Error Guardado::impresoVacas()
{
    const unsigned p = c_.pendientes;
    const bool vacas = algunaDe(c_, {"FDECPRIVNO", "FDECPAGEXP", "FDECPAGCAR"});
    Error e;
    hayPGR_ = existe(QStringLiteral("D00PGR"), {}, e);
    if (e) return e;
    // The row goes in two cases: no cattle mark is left and a cattle or meat deletion is pending,
    // or the application is a modification, whatever its marks. This branch returns without going
    // on to D00VN0.
    if (((!vacas && (p & (PendVacas | PendCarne))) || c_.modificacion) && hayPGR_) {
        // borra returns an Error, which is true on failure. The user then gets this text as a
        // refusal, and GuardarSolicitud does not report the database error on top of it.
        if (borra(QStringLiteral("D00PGR")))
            return rechaza(QStringLiteral("No se pudo borrar el impreso PGR"), Icon::Critical);
        if (Error er = Funciones::BorrarEnCascada(datos_, QStringLiteral("D00PGR"), valoresClave())) return er;
        // Without this, datosDependientes would try to read and update the row that has just been
        // deleted.
        hayPGR_ = false;
        return ponImportes({{"FDE3IMPVCN", 0.0}, {"FDE3IMPIC", 0.0}});
    }
    if (!vacas) return {};
    const QString vn0 = QStringLiteral("D00VN0");
    const bool hayVN0 = lee(vn0, e);
    if (e) return e;
    // Only a missing row needs its key columns set; an existing one keeps all its other values and
    // just has the two limits below refreshed.
    if (!hayVN0) {
        if (Error er = datos_.InicializaTabla(vn0)) return er;
        datos_.Campo(vn0, QStringLiteral("FVN0CIFNIF"), c_.cifNif);
        datos_.Campo(vn0, QStringLiteral("FVN0CODSOL"), c_.solicitud);
    }
    datos_.Campo(vn0, QStringLiteral("FVN0NUMMAX"), c_.marca("FDECPRIVNO") ? 1 : 0);
    datos_.Campo(vn0, QStringLiteral("FVN0VULMAX"), c_.marca("FDECPAGEXP") ? 1 : 0);
    return hayVN0 ? datos_.Actualizar(vn0, false) : datos_.Nuevo(vn0, false);
}

// Removes the declared parcels once nothing calls for them any more. It does nothing while
// FDECSOLAMB or FDE1SUPERFI is set, or when there are no parcels; in the last case the e returned
// is empty.
Error Guardado::suprimeSuperficies()
{
    Error e;
    // FDE1SUPERFI comes from the D00DE1 buffer, which escribeCabecera or a later vaciaDE1 has left
    // loaded. There is no read here.
    if (c_.marca("FDECSOLAMB") || datos_.Campo(kDE1, QStringLiteral("FDE1SUPERFI")).toBool()) return {};
    const QString pag = QStringLiteral("D00PAG");
    if (!existe(pag, {}, e)) return e;
    const QString asr = QStringLiteral("D00ASR");
    // The D00ASR row is replaced and not just removed: the application keeps one row holding the
    // initial values and its key.
    if (Error er = borra(asr)) return er;
    if (Error er = datos_.InicializaTabla(asr)) return er;
    datos_.Campo(asr, QStringLiteral("FASRCIFNIF"), c_.cifNif);
    datos_.Campo(asr, QStringLiteral("FASRCODSOL"), c_.solicitud);
    if (Error er = datos_.Nuevo(asr, false)) return er;
    if (Error er = borra(pag)) return er;
    if (Error er = Funciones::BorrarEnCascada(datos_, pag, valoresClave())) return er;
    for (const char* t : {"T00REI", "T00RIP", "T00RER", "T00REC", "T00REM"})
        if (Error er = borra(QLatin1String(t))) return er;
    return ponImportes({{"FDE3IMPSUP", 0.0}, {"FDE3IMPIC", 0.0}});
}

// Keeps the D00OVC row in step with three marks: deletes it when all are off and a deletion is
// pending, updates it when it exists, and creates it when a mark is on and there is a D00PGR row
// to go with it.
Error Guardado::impresoOvino()
{
    const unsigned p = c_.pendientes;
    const QString ovc = QStringLiteral("D00OVC");
    const bool cal = c_.marca("FDECOVPCAL"), vul = c_.marca("FDECOVPVUL"), cap = c_.marca("FDECCAPVUL");
    if (!cal && !vul && !cap && (p & (PendOvpCal | PendOvpVul | PendCapVul))) return borra(ovc);
    Error e;
    const bool hay = lee(ovc, e);
    if (e) return e;
    auto pon = [&](const char* campo, const QVariant& v) { datos_.Campo(ovc, QLatin1String(campo), v); };
    if (hay) {
        bool cambio = false;
        // Returns true only when a mark goes from on to off, which tells the caller to clear the
        // details that belong to it. Stored 1 with valor false writes 0 and returns true; stored 0
        // with valor true writes 1 and returns false; equal values leave the row and cambio alone.
        auto sigue = [&](const char* campo, bool valor) {
            if ((datos_.Campo(ovc, QLatin1String(campo)).toDouble() != 0) == valor) return false;
            pon(campo, valor);
            cambio = true;
            return !valor;
        };
        if (sigue("FOVCMAXCAL", cal)) pon("FOVCCERLEC", false);
        if (sigue("FOVCMAXDES", vul)) {
            for (const char* t : {"FOVCRAZAGR", "FOVCCIFAGR", "FOVCDIRAGR", "FOVCTELAGR", "FOVCCPOAGR"})
                pon(t, QString());
            pon("FOVCLIBACT", false);
        }
        if (sigue("FOVCCAPMAX", cap)) pon("FOVCLIBREG", false);
        // An unchanged row is not written, so a save that does not touch these marks leaves it as
        // it was.
        return cambio ? datos_.Actualizar(ovc, false) : Error{};
    }
    if (!(cal || vul || cap) || !hayPGR_) return {};
    if (Error er = datos_.InicializaTabla(ovc)) return er;
    pon("FOVCCIFNIF", c_.cifNif);
    pon("FOVCCODSOL", c_.solicitud);
    pon("FOVCMAXCAL", cal);
    pon("FOVCMAXDES", vul);
    pon("FOVCCAPMAX", cap);
    return datos_.Nuevo(ovc, false);
}

// The same pattern as impresoOvino for D00LAC and two marks. Only turning FLACMAXCAL off clears a
// further column, FLACCEROFI; FLACMAXDES has no details to clear.
Error Guardado::impresoLeche()
{
    const QString lac = QStringLiteral("D00LAC");
    const bool vul = c_.marca("FDECLACVUL"), cal = c_.marca("FDECLACCAL");
    if (!vul && !cal && (c_.pendientes & (PendLacCal | PendLacVul))) return borra(lac);
    Error e;
    const bool hay = lee(lac, e);
    if (e) return e;
    auto pon = [&](const char* campo, const QVariant& v) { datos_.Campo(lac, QLatin1String(campo), v); };
    if (hay) {
        bool cambio = false;
        if ((datos_.Campo(lac, QStringLiteral("FLACMAXDES")).toDouble() != 0) != vul) {
            pon("FLACMAXDES", vul);
            cambio = true;
        }
        if ((datos_.Campo(lac, QStringLiteral("FLACMAXCAL")).toDouble() != 0) != cal) {
            pon("FLACMAXCAL", cal);
            if (!cal) pon("FLACCEROFI", false);
            cambio = true;
        }
        return cambio ? datos_.Actualizar(lac, false) : Error{};
    }
    if (!(vul || cal) || !hayPGR_) return {};
    if (Error er = datos_.InicializaTabla(lac)) return er;
    pon("FLACCIFNIF", c_.cifNif);
    pon("FLACCODSOL", c_.solicitud);
    pon("FLACMAXDES", vul);
    pon("FLACMAXCAL", cal);
    return datos_.Nuevo(lac, false);
}

// Adds up the amounts last, because the steps before it may have set some of them to 0. 100.25 for
// surfaces, 40.10 for FDE3IMPVCN and 0 for FDE3IMPIC give 140.35. FDE3IMPM13 stays out of that sum
// and goes on its own to FDE3IMPTAM.
Error Guardado::totales()
{
    Error e;
    if (!lee(kDE3, e)) return e ? e : Error::make(ErrorNumber::FieldNotInBuffer, kDE3);
    auto v = [&](const char* campo) { return datos_.Campo(kDE3, QLatin1String(campo)).toDouble(); };
    datos_.Campo(kDE3, QStringLiteral("FDE3IMPORT"),
                 Funciones::Redondea(v("FDE3IMPSUP") + v("FDE3IMPVCN") + v("FDE3IMPIC"), 2));
    datos_.Campo(kDE3, QStringLiteral("FDE3IMPTAM"), Funciones::Redondea(v("FDE3IMPM13"), 2));
    return datos_.Actualizar(kDE3, false);
}

// Most steps ask two things: the mark is off now, and the window flagged its deletion in
// pendientes. An unmarked box alone deletes nothing in those steps. impresoVacas has to come first
// for hayPGR_, and totales last for the amounts.
Error Guardado::datosDependientes()
{
    const unsigned p = c_.pendientes;
    Error e;
    if ((e = impresoVacas())) return e;
    // The assignment inside the condition is the pattern used from here on: the deletion runs only
    // if the two tests before it hold, and the return is taken only if it failed.
    if (!c_.marca("FDECPAGAZU") && (p & PendAzucar) && (e = borra(QStringLiteral("D00CTA")))) return e;
    // Reads D00DE1 again before setting columns, so that two calls in one save build on each other
    // and neither writes back older values.
    auto vaciaDE1 = [&](std::initializer_list<std::pair<const char*, QVariant>> valores) -> Error {
        Error er;
        if (!lee(kDE1, er)) return er ? er : Error::make(ErrorNumber::FieldNotInBuffer, kDE1);
        for (const auto& [campo, valor] : valores) datos_.Campo(kDE1, QLatin1String(campo), valor);
        return datos_.Actualizar(kDE1, false);
    };
    if (!c_.marca("FDECFRUCAS") && (p & PendCascara) &&
        (e = vaciaDE1({{"FDE1CIFOPC", QString()},
                       {"FDE1NOMOPC", QString()},
                       {"FDE1CIFCES", QString()},
                       {"FDE1NOMCES", QString()}})))
        return e;
    if (!c_.marca("FDECCALLEG") && (p & PendLegumbres) &&
        (e = vaciaDE1({{"FDE1LEGTIP", 0}, {"FDE1LEGNIF", QString()}, {"FDE1LEGRAZ", QString()}})))
        return e;
    const QString pgr = QStringLiteral("D00PGR");
    if (!c_.marca("FDECPAGCAR") && (p & PendCarne) && hayPGR_) {
        if (!lee(pgr, e)) return e;
        datos_.Campo(pgr, QStringLiteral("FPGRCEBCIF"), QString());
        datos_.Campo(pgr, QStringLiteral("FPGRLISSOC"), false);
        if ((e = datos_.Actualizar(pgr, false))) return e;
    }
    if (!c_.marca("FDECPAGEXP")) {
        // With FDECPAGEXP off, FPGRAGRASO goes to 0 on every save, pending deletion or not; the
        // D00PRO rows below go only with PendPRO.
        if (hayPGR_) {
            if (!lee(pgr, e)) return e;
            datos_.Campo(pgr, QStringLiteral("FPGRAGRASO"), 0);
            if ((e = datos_.Actualizar(pgr, false))) return e;
        }
        if ((p & PendPRO) && (e = borra(QStringLiteral("D00PRO")))) return e;
    }
    if (!c_.marca("FDECAPI") && (p & PendAPI) && (e = borra(QStringLiteral("D00DAP")))) return e;
    if (!c_.marca("FDECSOLAMB") && (p & PendAgro) && (e = BorraAgroambientales(datos_, c_.cifNif, c_.solicitud)))
        return e;
    if ((e = suprimeSuperficies())) return e;
    const QString vn0 = QStringLiteral("D00VN0");
    if (!c_.marca("FDECPRIVNO") && (p & PendVacas)) {
        const bool hayVN0 = lee(vn0, e);
        if (e) return e;
        if (hayVN0) {
            // The D00VN0 row serves two marks. While FDECPAGEXP is still on, the row stays and
            // only the details of FDECPRIVNO are cleared; FVN0NUMMAX becomes 0, as that mark is
            // off in this branch. Otherwise the whole row goes.
            if (c_.marca("FDECPAGEXP")) {
                for (const char* m : {"FVN0VENLEC", "FVN0NOUSAD", "FVN0DOCNOU", "FVN0VENDIR", "FVN0VENCOM"})
                    datos_.Campo(vn0, QLatin1String(m), false);
                datos_.Campo(vn0, QStringLiteral("FVN0NUMMAX"), c_.marca("FDECPRIVNO") ? 1 : 0);
                datos_.Campo(vn0, QStringLiteral("FVN0VULMAX"), 1);
                if ((e = datos_.Actualizar(vn0, false))) return e;
            } else if (borra(vn0)) {
                return rechaza(QStringLiteral("No se pudo borrar el impreso VN"), Icon::Critical);
            }
            if ((e = ponImportes({{"FDE3IMPVCN", 0.0}}))) return e;
        }
    }
    // With PendIC set, one of the two marks missing is enough to remove the D00ICR rows and their
    // amount.
    if ((!c_.marca("FDECSOLIC") || !c_.marca("FDECSOLIC2")) && (p & PendIC)) {
        if ((e = borra(QStringLiteral("D00ICR")))) return e;
        if ((e = ponImportes({{"FDE3IMPIC", 0.0}}))) return e;
    }
    // The rows of D00TSU stay and only lose their sub-measure columns. %1 takes the quoted codes,
    // and the two placeholders take valoresClave.
    const QString tsu = QStringLiteral("update D00TSU set FTSUCOLSUB=NULL, FTSUMEDIDA=NULL WHERE FTSUCIFNIF=? AND "
                                       "FTSUCODSOL=? AND FTSUMEDIDA IN (%1)");
    // Dropping FDECSOLS1A takes 1B along, so both codes are cleared and D00SM1 goes. Dropping only
    // FDECSOLS1B, just below, clears nothing but 1B.
    if (!c_.marca("FDECSOLS1A") && (p & PendSubmedida1)) {
        if ((e = ejecutaSql(tsu.arg(QStringLiteral("'1A','1B'"))))) return e;
        if ((e = borra(QStringLiteral("D00SM1")))) return e;
    }
    if (!c_.marca("FDECSOLS1B") && (p & PendPrima1) && (e = ejecutaSql(tsu.arg(QStringLiteral("'1B'"))))) return e;
    if (!c_.marca("FDECSOLSM2") && (p & PendSubmedida2) &&
        (e = borra(QStringLiteral("D00RAZ"), QStringLiteral(" AND FRAZMEDIDA='S2'"))))
        return e;
    if (!c_.marca("FDECSOLSM4") && (p & PendSubmedida4)) {
        if ((e = borra(QStringLiteral("D00SM4"))) || (e = borra(QStringLiteral("D00EX4")))) return e;
        if ((e = ejecutaSql(QStringLiteral("UPDATE D00GAN SET FGANTRHSM4=NULL WHERE FGANCIFNIF=? AND FGANCODSOL=?"))))
            return e;
    }
    if (!c_.marca("FDECSUBROG") && (p & PendSubrog) && (e = borra(QStringLiteral("D00SM4")))) return e;
    hayPGR_ = existe(pgr, {}, e);
    if (e) return e;
    if ((e = impresoOvino()) || (e = impresoLeche())) return e;
    return totales();
}

}  // namespace

// Without FDECSOLAMB nothing can be missing, so the answer is false. ValidaCabecera uses the same
// test, which keeps a caller's own check in agreement with the save.
bool FaltaSubmedidaAgroambiental(const CabeceraSolicitud& c)
{
    if (!c.marca("FDECSOLAMB") || c.marca("FDECSOLMF") || c.marca("FDECGANDEC")) return false;
    for (const char* m : kSubmedidas)
        if (c.marca(m)) return false;
    return true;
}

Error BorraAgroambientales(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    return datos.EnTransaccion([&]() -> Error {
        const QVariantList k{cifNif, solicitud};
        Error e;
        if (datos.LeerFila(kDEC, QStringLiteral("FDECCIFNIF=? AND FDECCODSOL=?"), k, e)) {
            for (const char* m : {"FDECSOLMF", "FDECSUBROG", "FDECNELP", "FDECSOHISC", "FDECAGROCO", "FDECOTROS"})
                datos.Campo(kDEC, QLatin1String(m), false);
            for (const char* m : kSubmedidas) datos.Campo(kDEC, QLatin1String(m), false);
            datos.Campo(kDEC, QStringLiteral("FDECDESOTR"), QString());
            if ((e = datos.Actualizar(kDEC, false))) return e;
        }
        // Reached with e empty both after a successful update and when there was no row; a missing
        // row is skipped and only a failed read stops here. The D00DE3 block works the same way.
        if (e) return e;
        if (datos.LeerFila(kDE3, QStringLiteral("FDE3CIFNIF=? AND FDE3CODSOL=?"), k, e)) {
            datos.Campo(kDE3, QStringLiteral("FDE3IMPM13"), 0.0);
            if ((e = datos.Actualizar(kDE3, false))) return e;
        }
        if (e) return e;
        // Only the D00ALE rows with FALETIPO 99 go; allegations of other types stay.
        if ((e = Funciones::BorrarDeTabla(datos, QStringLiteral("D00ALE"),
                                          QStringLiteral("FALECIFNIF=? AND FALECODSOL=? AND FALETIPO=99"), k)))
            return e;
        if ((e = Funciones::BorrarDeTabla(datos, QStringLiteral("D00GAN"),
                                          QStringLiteral("FGANCIFNIF=? AND FGANCODSOL=?"), k)))
            return e;
        if ((e = Funciones::BorrarEnCascada(datos, QStringLiteral("D00GAN"), k))) return e;
        // The parcels themselves stay and only their two measure columns are emptied.
        return datos.Ejecutar(
            QStringLiteral("UPDATE D00PAG SET FPAGAMB1='', FPAGAMB2='' WHERE FPAGCIFNIF=? AND FPAGCODSOL=?"), false, k);
    });
}

bool GuardarSolicitud(cClaseDatosADO& datos, Prompter& prompter, CabeceraSolicitud& cabecera, const QDate& hoy)
{
    if (!ValidaCabecera(prompter, cabecera)) return false;
    Guardado g(datos, prompter, cabecera, hoy);
    Error e = datos.EnTransaccion([&] { return g.ejecuta(); });
    // Tested before e, because a refusal sets e as well and would otherwise be shown twice.
    if (g.rechazada()) return false;
    if (e) {
        prompter.reportError(e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("Guardar solicitudes")));
        return false;
    }
    // The window's header changes only after success. After a failure it still holds its pending
    // deletions and its new mode, so the same save can be tried again.
    cabecera.pendientes = 0;
    cabecera.nueva = false;
    cabecera.solicitud = g.numero();
    return true;
}

}  // namespace Solicitudes
