/*
 * Reads, checks and stores how an applicant sells tobacco: the kind of seller and the group data
 * in the header row, and the contracts as separate lines. Typed cells are checked and converted
 * one by one, whole rows by CompruebaContratoTabaco, and the group data by CompruebaTabaco when
 * saving. GuardaTabaco and BorraTabaco share one write path, escribeTabaco: a delete is a save of
 * blank values and no contracts, with a question in place of the checks. The stamp read by
 * LeeTabaco must be handed back to either of them.
 */
#include "schemes/tabaco.h"

#include <QRegularExpression>

#include "schemes/lineas_complementarias.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

const QString kTabacoEntidad = QStringLiteral("FDE1ENTTAB");
const QString kTabacoCif = QStringLiteral("FDE1CIFAPA");
const QString kTabacoRazon = QStringLiteral("FDE1RAZTAB");
const QString kTabacoNumero = QStringLiteral("FDE1APATAB");
const QString kTablaContratosTabaco = QStringLiteral("D00CTR");
// Filters the varieties offered and is also written as the product of each contract, so the two
// stay in agreement.
const QString kCultivoTabaco = QStringLiteral("083");

// The query must select the code first and the name second; its order is kept. A failed read gives
// an empty list with error set.
Codigos leeCodigos(cClaseDatosADO& datos, const QString& sql, const QVariantList& valores, Error& error)
{
    Codigos lista;
    const RowList filas = datos.LeerLista(sql, valores, error);
    if (error) return lista;
    for (const QVariantList& f : filas.rows()) lista.append({Values::asText(f.value(0)), Values::asText(f.value(1))});
    return lista;
}

Refusal rechazoTabaco(const QString& texto) { return Refusal{texto, Icon::Critical}; }

// The group data and the contracts (read once the checks have passed).
Guardado escribeTabaco(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, QVariant& sello,
                       const QVariantMap& cabecera, const std::function<QList<QVariantMap>()>& contratos,
                       const std::function<bool()>& comprueba)
{
    // The header write gets a copy of the stamp. The caller's own changes only after a completed
    // save, so a refused one can be tried again with the stamp as read.
    QVariant nuevo = sello;
    const Guardado g =
        GuardaEnSolicitud(datos, prompter, cifNif, solicitud, kCultivosTabaco, comprueba, [&]() -> Error {
            // An error here ends the callback before the stored contracts are replaced.
            if (Error e = EscribeDE1(datos, cifNif, solicitud, nuevo, cabecera)) return e;
            return ReemplazaLineas(datos, kTablaContratosTabaco, QStringLiteral("FCTR"), cifNif, solicitud,
                                   contratos());
        });
    if (g.guardado) sello = nuevo;
    return g;
}

}  // namespace

const QStringList& ClavesContratoTabaco()
{
    // The keys stand in the order of ColumnaTabaco, "Numero" at 0 to "Kg" at 7; a new column has
    // to be added to both at the same position.
    static const QStringList claves{QStringLiteral("Numero"),   QStringLiteral("CodCma"),   QStringLiteral("CCAA"),
                                    QStringLiteral("Fecha"),    QStringLiteral("Registro"), QStringLiteral("CodVar"),
                                    QStringLiteral("Variedad"), QStringLiteral("Kg")};
    return claves;
}

bool LeeTabaco(cClaseDatosADO& datos, const QString& cifNif, int solicitud, DatosTabaco& d, Error& error)
{
    CabeceraDE1 fila;
    // Reset before the read: when there is no header row, the caller is left with
    // kTabacoSinEntidad, empty texts and no stamp.
    d = {};
    if (!LeeDE1(datos, cifNif, solicitud, {kTabacoEntidad, kTabacoCif, kTabacoRazon, kTabacoNumero}, fila, error))
        return false;
    d.entidad = int(Values::asInteger(fila.valores.value(kTabacoEntidad)));
    d.cif = Values::asText(fila.valores.value(kTabacoCif));
    d.razon = Values::asText(fila.valores.value(kTabacoRazon));
    d.numero = Values::asText(fila.valores.value(kTabacoNumero));
    d.sello = fila.sello;
    return true;
}

QList<QVariantList> LeeContratosTabaco(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    QList<QVariantList> filas = LeeLineas(datos, kConsultaContratosTabaco, cifNif, solicitud, error);
    for (QVariantList& f : filas) {
        const QDate fecha = SpanishText::toDate(f.value(kTabFecha));
        // The size test is needed because writing through f[] requires the column to exist, while
        // value() tolerates a short row. A date that cannot be read becomes a null value.
        if (f.size() > kTabFecha) f[kTabFecha] = fecha.isValid() ? QVariant(fecha) : QVariant();
    }
    return filas;
}

Codigos LeeComunidades(cClaseDatosADO& datos, Error& error)
{
    return leeCodigos(datos, QStringLiteral("SELECT FCMACODIGO, FCMANOMBRE FROM M00CMA ORDER BY FCMANOMBRE"), {},
                      error);
}

Codigos LeeVariedadesTabaco(cClaseDatosADO& datos, Error& error)
{
    return leeCodigos(
        datos, QStringLiteral("SELECT FVARCODIGO, FVARNOMBRE FROM M00VAR WHERE FVARCODPRD=? ORDER BY FVARNOMBRE"),
        {kCultivoTabaco}, error);
}

// The comparison is exact, so a difference in case or a trailing blank finds no code.
QString CodigoDeNombre(const Codigos& lista, const QString& nombre)
{
    for (const auto& [codigo, n] : lista)
        if (n == nombre) return codigo;
    return {};
}

std::optional<QDate> FechaContrato(const QString& texto)
{
    static const QRegularExpression ddmmyy(QStringLiteral("^\\d{6}$"));
    QString t = texto;
    // Text of exactly six digits gets its slashes: "150324" becomes "15/03/24". Other text goes to
    // the parser as typed.
    if (ddmmyy.match(t).hasMatch()) t = t.left(2) + QLatin1Char('/') + t.mid(2, 2) + QLatin1Char('/') + t.right(2);
    const QDate d = SpanishText::parseDate(t);
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<Refusal> CompruebaCeldaTabaco(int columna, const QVariant& valor)
{
    // Other columns pass here whatever they hold: kilograms that are not numeric are refused
    // later, by the row check. A value that is already a date needs no parsing.
    if (columna != kTabFecha || valor.typeId() == QMetaType::QDate) return std::nullopt;
    if (!FechaContrato(Values::asText(valor))) return rechazoTabaco(kFechaIncorrecta);
    return std::nullopt;
}

// Text that cannot be converted is returned unchanged, so a wrong "Kg" entry stays in the cell for
// CompruebaContratoTabaco to refuse. An emptied "Kg" text becomes 0.
QVariant ValorCeldaTabaco(int columna, const QVariant& valor)
{
    if (columna == kTabFecha && valor.typeId() != QMetaType::QDate)
        if (const std::optional<QDate> d = FechaContrato(Values::asText(valor))) return *d;
    if (columna == kTabKg && valor.typeId() == QMetaType::QString)
        if (const std::optional<qlonglong> k = KilosContrato(valor)) return *k;
    return valor;
}

std::optional<qlonglong> KilosContrato(const QVariant& valor)
{
    if (valor.isNull()) return 0;
    if (valor.typeId() != QMetaType::QString) {
        const std::optional<double> n = SpanishText::toNumber(valor);
        if (!n) return std::nullopt;
        // The conversion drops the decimals: 12.9 gives 12, and 0.9 gives 0, which the row check
        // then reports as missing kilograms.
        return qlonglong(*n);
    }
    // Trimmed first, so that a text of blanks counts as empty, 0, and not as a wrong number.
    const QString t = valor.toString().trimmed();
    if (t.isEmpty()) return 0;
    const std::optional<double> n = SpanishText::parseNumber(t);
    if (!n) return std::nullopt;
    return qlonglong(*n);
}

// The community and the variety are tested by name, but the save writes their codes, so whoever
// fills a row must set both columns.
std::optional<Refusal> CompruebaContratoTabaco(const QVariantList& fila)
{
    const auto texto = [&](int c) { return Values::asText(fila.value(c)); };
    if (texto(kTabCCAA).isEmpty()) return rechazoTabaco(kFaltaComunidad);
    if (!SpanishText::toDate(fila.value(kTabFecha)).isValid()) return rechazoTabaco(kFaltaFechaRegistro);
    if (texto(kTabRegistro).isEmpty()) return rechazoTabaco(kFaltaNumeroRegistro);
    if (texto(kTabVariedad).isEmpty()) return rechazoTabaco(kFaltaVariedad);
    const std::optional<qlonglong> kilos = KilosContrato(fila.value(kTabKg));
    // No value means text that is not a number; 0 means nothing was entered. Each has its own
    // message, and this test must come before kilos is dereferenced.
    if (!kilos) return rechazoTabaco(kKilosNoNumericos);
    if (*kilos == 0) return rechazoTabaco(kFaltaKilos);
    return std::nullopt;
}

bool CompruebaNumeroAPA(const QString& texto, Prompter& prompter)
{
    // The texts are compared character by character, not as numbers: "-5" sorts before "0" and is
    // refused, "12" passes. "0" itself passes here and is refused for a collective contract by
    // CompruebaTabaco.
    if (texto.compare(QStringLiteral("0")) >= 0) return true;
    prompter.message(kNumeroAPANegativo, Icon::Critical);
    return false;
}

CampoTabaco CompruebaTabaco(Prompter& prompter, const DatosTabaco& d)
{
    if (d.entidad != kTabacoColectivo && d.entidad != kTabacoIndividual) {
        prompter.message(kFaltaEntidadTabaco, Icon::Critical);
        return CampoTabaco::Entidad;
    }
    // The group data is required only of a collective contract; an individual producer is done
    // here.
    if (d.entidad != kTabacoColectivo) return CampoTabaco::Ninguno;
    if (!Funciones::Relleno(prompter, d.razon, QStringLiteral("Razón social:"))) return CampoTabaco::Razon;
    if (!Funciones::Relleno(prompter, d.cif, QStringLiteral("CIF/NIF:"))) return CampoTabaco::Cif;
    // Empty or non-numeric text converts to 0, so it gets the same message as a typed 0.
    if (d.numero.toLongLong() <= 0) {
        prompter.message(kNumeroAPCero, Icon::Critical);
        return CampoTabaco::Numero;
    }
    return CampoTabaco::Ninguno;
}

Guardado GuardaTabaco(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, DatosTabaco& d,
                      const RowEditor& contratos, const std::function<bool()>& compruebaContratos, CampoTabaco& fallo)
{
    // Stays Ninguno when the save is refused before the group data is checked, for instance by the
    // contracts. It then means there is no field to focus, not that the save succeeded; the
    // returned Guardado tells that.
    fallo = CampoTabaco::Ninguno;
    const QVariantMap cabecera{{kTabacoEntidad, d.entidad},
                               {kTabacoCif, d.cif},
                               {kTabacoRazon, d.razon},
                               {kTabacoNumero, d.numero.toLongLong()}};
    // Read once the pending contract is committed.
    const auto filas = [&] {
        QList<QVariantMap> l;
        // The "Numero" column is not passed on: the stored numbering follows the grid order.
        for (int r = 0; r < contratos.rowCount(); ++r) {
            const QVariantList& c = contratos.row(r);
            const QDate fecha = SpanishText::toDate(c.value(kTabFecha));
            l.append({{QStringLiteral("FCTRCODCMA"), Values::asText(c.value(kTabCodCma))},
                      {QStringLiteral("FCTRFECREG"), fecha.isValid() ? QVariant(fecha) : QVariant()},
                      {QStringLiteral("FCTRNUMREG"), Values::asText(c.value(kTabRegistro))},
                      {QStringLiteral("FCTRCODPRD"), kCultivoTabaco},
                      {QStringLiteral("FCTRCODVAR"), Values::asText(c.value(kTabCodVar))},
                      {QStringLiteral("FCTRKILOS"), KilosContrato(c.value(kTabKg)).value_or(0)}});
        }
        return l;
    };
    const auto comprueba = [&] {
        // The contracts come before the group data, so their refusal hides any fault in the
        // latter. An empty function skips this step.
        if (compruebaContratos && !compruebaContratos()) return false;
        fallo = CompruebaTabaco(prompter, d);
        return fallo == CampoTabaco::Ninguno;
    };
    return escribeTabaco(datos, prompter, cifNif, solicitud, d.sello, cabecera, filas, comprueba);
}

Guardado BorraTabaco(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, QVariant& sello)
{
    return escribeTabaco(
        datos, prompter, cifNif, solicitud, sello,
        {{kTabacoEntidad, kTabacoSinEntidad}, {kTabacoCif, QString()}, {kTabacoRazon, QString()}, {kTabacoNumero, 0}},
        [] { return QList<QVariantMap>{}; }, [&] { return ConfirmaBorrarDatos(prompter); });
}

// Takes the stored kind, not the one on screen. With three contracts and none being added,
// deleting one is enabled and inserting is not; with none it is the reverse. While one is being
// added both are disabled.
ToolStates HerramientasTabaco(int entidadGuardada, int contratos, bool anadiendo)
{
    return {{QStringLiteral("ID_Borrar"), entidadGuardada != kTabacoSinEntidad},
            {QStringLiteral("ID_BorrarContrato"), contratos > 0 && !anadiendo},
            {QStringLiteral("ID_Insertar"), contratos < kMaxContratosTabaco && !anadiendo}};
}

}  // namespace Complementarias
