/*
 * Reads, checks, saves and deletes the D00TSU rows of an application, each found by applicant,
 * application and the CIF/NIF of the other holder. The read fills a DatosSubrogacion with its
 * stamp; the save turns it into a map of column to value and writes that inside GuardaEnSolicitud.
 * When the writing step must refuse, it sets a captured flag and returns an error to stop the
 * transaction; the code after the frame clears that error and shows the message belonging to the
 * flag. EscribeFilaSubrogada and BorraFilaSubrogada take the table and condition as parameters, so
 * they are not tied to D00TSU.
 */
#include "schemes/subrogacion.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

const QString kTablaTSU = QStringLiteral("D00TSU");
const QString kClaveTSU = QStringLiteral("FTSUCIFNIF=? AND FTSUCODSOL=? AND FTSUNIFSUB=?");
const QString kSelloSubrogacion = QStringLiteral("Fecha_Modificacion");

// Cuts blanks at the end only; leading ones stay, unlike with trimmed().
QString recortaSubrogado(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

Error rehusada() { return Error::make(ErrorNumber::TransactionCancelled, QStringLiteral("refused")); }

}  // namespace

// The call fills esCif, so it has to stand before esCif in the condition. The last test keeps an
// empty text from counting as a legal person whatever the check answers.
bool EsPersonaJuridica(const QString& cifNif)
{
    bool esCif = false;
    return Funciones::CompruebaCifNif(cifNif, esCif, true, true, nullptr) && esCif && !cifNif.isEmpty();
}

int LongitudApellido1(bool personaJuridica) { return personaJuridica ? 40 : 25; }

QString EtiquetaApellido1(bool personaJuridica)
{
    return personaJuridica ? QStringLiteral("Razón Social:") : QStringLiteral("Primer apellido:");
}

// Each part loses its trailing blanks before joining, and the whole once more: a holder with only
// apellido1 ends without the two separators. An empty middle part keeps both, so "Ruiz", "" and
// "Ana" give "Ruiz  Ana" with two blanks.
QString NombreSubrogado(const TitularSubrogado& t)
{
    return recortaSubrogado(recortaSubrogado(t.apellido1) + QLatin1Char(' ') + recortaSubrogado(t.apellido2) +
                            QLatin1Char(' ') + recortaSubrogado(t.nombre));
}

bool LeeSubrogacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& nifSub,
                    DatosSubrogacion& d, Error& error)
{
    // Emptied first, so a false answer never leaves the previous holder's data in d.
    d = {};
    if (!datos.LeerFila(kTablaTSU, kClaveTSU, {cifNif, solicitud, nifSub}, error)) return false;
    const auto campo = [&](const QString& c) { return datos.Campo(kTablaTSU, c); };
    const auto texto = [&](const char* c) { return Values::asText(campo(QLatin1String(c))); };
    d.titular = {texto("FTSUNIFSUB"), texto("FTSUAPELL1"), texto("FTSUAPELL2"), texto("FTSUNOMBRE")};
    // The marks are keyed by their column names, which lets the save copy the map straight into
    // the columns. Any key put in d.marcas is thus written as a column of the table.
    for (const QStringList* grupo : {&kMotivosTSU, &kDocumentosTSU})
        for (const QString& c : *grupo) d.marcas.insert(c, Values::asFlag(campo(c)));
    d.marcas.insert(kTotalTSU, Values::asFlag(campo(kTotalTSU)));
    d.marcas.insert(kParcialTSU, Values::asFlag(campo(kParcialTSU)));
    d.otroMotivo = texto("FTSUDOTSUB");
    d.colmenas = texto("FTSUCOLSUB");
    d.medida = texto("FTSUMEDIDA");
    d.codigoExplotacion = texto("FTSUCODEXP");
    d.ordenExplotacion = int(Values::asInteger(campo(QStringLiteral("FTSUORDEXP"))));
    d.sello = campo(kSelloSubrogacion);
    return true;
}

// Id settles equal order numbers, so the list positions stay the same from one read to the next.
QList<ExplotacionSubrogacion> LeeExplotacionesSubrogacion(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    QList<ExplotacionSubrogacion> lista;
    const RowList filas = datos.LeerLista(
        QStringLiteral(
            "SELECT FEXPCODEXP, FEXPPARAJE, FEXPNUMORD FROM D00EXP WHERE FEXPCIFNIF=? ORDER BY FEXPNUMORD, Id"),
        {cifNif}, error);
    for (const QVariantList& f : filas.rows())
        lista.append({Values::asText(f.value(0)), Values::asText(f.value(1)), int(Values::asInteger(f.value(2)))});
    return lista;
}

QString TextoExplotacionSubrogacion(const ExplotacionSubrogacion& e) { return e.codigo + QLatin1Char(' ') + e.paraje; }

// Position 0 means no holding, so element i answers i + 1: with orders 3 and 7 in the list, 7
// gives 2. An order that is not in the list gives 0 too, and of two equal orders the first wins.
int PosicionExplotacionSubrogacion(const QList<ExplotacionSubrogacion>& lista, int orden)
{
    if (orden == 0) return 0;
    for (int i = 0; i < lista.size(); ++i)
        if (lista[i].orden == orden) return i + 1;
    return 0;
}

// 1B wins when both flags are set. An empty answer has two meanings that hayCabecera separates:
// false when the header is absent or could not be read, true when it has neither flag.
QString MedidaApicultura(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool& hayCabecera, Error& error)
{
    const RowList r =
        datos.LeerLista(QStringLiteral("SELECT FDECSOLS1A, FDECSOLS1B FROM D00DEC WHERE FDECCIFNIF=? AND FDECCODSOL=?"),
                        {cifNif, solicitud}, error);
    hayCabecera = !error && !r.isEmpty();
    if (!hayCabecera) return {};
    if (Values::asFlag(r.value(0, 1))) return QStringLiteral("1B");
    if (Values::asFlag(r.value(0, 0))) return QStringLiteral("1A");
    return {};
}

// The numbered placeholders let three values serve all three selects, and one row is enough
// because only existence matters. A failed read also answers false, so the caller must look at
// error before acting on it.
bool TitularAsignado(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& nifSub, Error& error)
{
    const RowList r = datos.LeerLista(
        QStringLiteral("SELECT 1 FROM D00PAC WHERE FPACCIFNIF=?1 AND FPACCODSOL=?2 AND FPACNIFSUB=?3 "
                       "UNION ALL SELECT 1 FROM D00SM2 WHERE FSM2CIFNIF=?1 AND FSM2CODSOL=?2 AND FSM2NIFSUB=?3 "
                       "UNION ALL SELECT 1 FROM D00SM4 WHERE FSM4CIFNIF=?1 AND FSM4CODSOL=?2 AND FSM4NIFSUB=?3 "
                       "LIMIT 1"),
        {cifNif, solicitud, nifSub}, error);
    return !error && !r.isEmpty();
}

// An empty clave means a new row. For an existing one the key comes apart from valores because
// valores may change it: the row is found under the old CIF/NIF and written with the new one.
Error EscribeFilaSubrogada(cClaseDatosADO& datos, const QString& tabla, const QString& condicion,
                           const QVariantList& clave, QVariant& sello, const QVariantMap& valores)
{
    Error e;
    const bool nuevo = clave.isEmpty();
    if (nuevo) {
        if ((e = datos.InicializaTabla(tabla))) return e;
    } else {
        if (!datos.LeerFila(tabla, condicion, clave, e)) return e ? e : Error::make(ErrorNumber::RowGone, tabla);
        // The stamp the window read: another user's write since then fails the update's check.
        datos.Campo(tabla, kSelloSubrogacion, sello);
    }
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) datos.Campo(tabla, it.key(), it.value());
    if ((e = nuevo ? datos.Nuevo(tabla, false) : datos.Actualizar(tabla, false))) return e;
    // Taken after the write, so the next save from the same window compares against the stamp this
    // one left.
    sello = datos.Campo(tabla, kSelloSubrogacion);
    return {};
}

Guardado GuardaSubrogacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                           const QString& nifLeido, DatosSubrogacion& d, QString& campo)
{
    campo.clear();
    const bool juridica = EsPersonaJuridica(d.titular.cifNif);
    // A legal person keeps its whole name in apellido1. The caller's d is changed here, before the
    // checks, so the two fields stay empty even if the save is then refused.
    if (juridica) d.titular.apellido2.clear(), d.titular.nombre.clear();
    const auto marca = [&](const QString& c) { return d.marcas.value(c).toBool(); };
    // Stops at the first failure. campo names the column to return to only for the two required
    // texts; the other checks leave it empty.
    const auto comprueba = [&] {
        const auto error = [&](const QString& texto) {
            prompter.message(texto, Icon::Critical);
            return false;
        };
        if (!Funciones::Relleno(prompter, d.titular.cifNif, kEtiquetaCifNif)) {
            campo = QStringLiteral("FTSUNIFSUB");
            return false;
        }
        if (!Funciones::Relleno(prompter, d.titular.apellido1, EtiquetaApellido1(juridica))) {
            campo = QStringLiteral("FTSUAPELL1");
            return false;
        }
        if (std::none_of(kMotivosTSU.cbegin(), kMotivosTSU.cend(), marca)) return error(kSinMotivo);
        // These two tests together demand exactly one of total and partial.
        if (!marca(kTotalTSU) && !marca(kParcialTSU)) return error(kSinTipo);
        if (marca(kTotalTSU) && marca(kParcialTSU)) return error(kDosTipos);
        if (!d.colmenas.trimmed().isEmpty() && d.explotacion.trimmed().isEmpty()) return error(kColmenasSinExplotacion);
        return true;
    };

    QVariantMap valores{{QStringLiteral("FTSUNIFSUB"), d.titular.cifNif},
                        {QStringLiteral("FTSUAPELL1"), d.titular.apellido1},
                        {QStringLiteral("FTSUAPELL2"), d.titular.apellido2},
                        {QStringLiteral("FTSUNOMBRE"), d.titular.nombre},
                        {QStringLiteral("FTSUDOTSUB"), d.otroMotivo}};
    for (auto it = d.marcas.cbegin(); it != d.marcas.cend(); ++it)
        valores.insert(it.key(), it.value().toBool() ? 1 : 0);
    // A blank text is stored as null, not as 0, so no hives given stays distinct from zero hives.
    // The same holds for the measure below.
    const QString colmenas = d.colmenas.trimmed();
    valores.insert(QStringLiteral("FTSUCOLSUB"), colmenas.isEmpty() ? QVariant() : QVariant(colmenas.toLongLong()));
    const QString medida = d.medida.trimmed();
    valores.insert(QStringLiteral("FTSUMEDIDA"), medida.isEmpty() ? QVariant() : QVariant(medida));
    // Cut to 14 characters before trimming. Code and order go into the map together or not at all,
    // so the write never sets one without the other.
    const QString codigo = d.codigoExplotacion.left(14).trimmed();
    if (!codigo.isEmpty()) {
        valores.insert(QStringLiteral("FTSUCODEXP"), codigo);
        valores.insert(QStringLiteral("FTSUORDEXP"), d.ordenExplotacion);
    }
    // An empty nifLeido marks a new holder. Only then are the applicant and application columns
    // set; an update keeps those of the row it finds.
    const bool nuevo = nifLeido.isEmpty();
    if (nuevo) {
        valores.insert(QStringLiteral("FTSUCIFNIF"), cifNif);
        valores.insert(QStringLiteral("FTSUCODSOL"), solicitud);
    }

    bool repetido = false, asignado = false;
    // The write renews this copy, and d gets it only after the whole save went through; a rollback
    // must not leave d with a stamp that was never stored.
    QVariant sello = d.sello;
    Guardado g = GuardaEnSolicitud(datos, prompter, cifNif, solicitud, kReabreSiempre, comprueba, [&]() -> Error {
        // The CIF/NIF is checked where it is written: another workstation may add the same holder meanwhile.
        if (nuevo || d.titular.cifNif != nifLeido) {
            Error e;
            // Changing the CIF/NIF of a holder already assigned would leave those rows pointing at
            // the old value, so the old one is looked up. A new holder has no old value and skips
            // the query.
            asignado = !nuevo && TitularAsignado(datos, cifNif, solicitud, nifLeido, e);
            if (e) return e;
            if (asignado) return rehusada();
            const RowList r = datos.LeerLista(
                QStringLiteral("SELECT 1 FROM D00TSU WHERE FTSUCIFNIF=? AND FTSUCODSOL=? AND FTSUNIFSUB=? LIMIT 1"),
                {cifNif, solicitud, d.titular.cifNif}, e);
            if (e) return e;
            repetido = !r.isEmpty();
            if (repetido) return rehusada();
        }
        return EscribeFilaSubrogada(datos, kTablaTSU, kClaveTSU,
                                    nuevo ? QVariantList() : QVariantList{cifNif, solicitud, nifLeido}, sello, valores);
    });
    // A refusal is an answer to the user and not a failure, so the error is cleared and one
    // message takes its place.
    if (asignado || repetido) {
        g.error = {};
        if (asignado)
            prompter.message(kTitularAsignado, Icon::Information);
        else
            prompter.message(kTitularRepetido, Icon::Critical);
    }
    if (g.guardado) d.sello = sello;
    return g;
}

Guardado BorraFilaSubrogada(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                            const QString& tabla, const QString& condicion, const QVariantList& clave,
                            const std::function<bool(Error&)>& usado, const QString& mensajeUsado, bool& quitar)
{
    quitar = false;
    bool enUso = false, ausente = false;
    Guardado g = GuardaEnSolicitud(
        datos, prompter, cifNif, solicitud, kReabreSiempre, [&] { return ConfirmaBorrarRegistro(prompter); },
        [&]() -> Error {
            Error e;
            // Asked inside the transaction, so that the check and the delete act on the same
            // state. usado reports a failed read through e, which must be tested before its
            // answer.
            enUso = usado(e);
            if (e) return e;
            if (enUso) return rehusada();
            ausente = !datos.LeerFila(tabla, condicion, clave, e);
            if (e) return e;
            // Gone already: nothing is written, nor stamped.
            if (ausente) return rehusada();
            return datos.Borrar(tabla, false);
        });
    if (enUso || ausente) {
        g.error = {};
        prompter.message(enUso ? mensajeUsado : kBorradoPorOtro, Icon::Information);
    }
    quitar = g.guardado || ausente;
    return g;
}

Guardado BorraSubrogacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                          const QString& nifSub, bool& quitar)
{
    // The use check gets the same nifSub as the key, so the holder looked up is the one deleted.
    return BorraFilaSubrogada(
        datos, prompter, cifNif, solicitud, kTablaTSU, kClaveTSU, {cifNif, solicitud, nifSub},
        [&](Error& e) { return TitularAsignado(datos, cifNif, solicitud, nifSub, e); }, kTitularAsignado, quitar);
}

}  // namespace Complementarias
