#include "shell/db/funciones_cascada.h"

#include <span>

#include "shell/db/cclasedatosado.h"

namespace Funciones {

namespace {

const QString kModulo = QStringLiteral("Funciones.bas");

// Marks the child's own application-number column (F + its three-letter code + CODSOL).
constexpr const char* kCodSol = "#CODSOL";

using Columnas = std::span<const char* const>;

struct Hijo {
    const char* tabla;
    // Compared beyond the CIF/NIF when the key has more than one element, matched with K1, K2, ...
    Columnas columnas = {};
    // Compared further when the key has more than two elements (the form and parcel numbers of a parcel).
    Columnas columnasParcela = {};
    // Then its dependants: a recursive call with the child as parent and the same key.
    bool recursivo = false;
    // Handled only when the key has at most this many elements (0: always).
    int maxElementos = 0;
};

struct Padre {
    const char* tabla;
    std::span<const Hijo> hijos;
};

constexpr const char* kPorSolicitud[] = {kCodSol};

constexpr Hijo solo(const char* t) { return {t}; }
constexpr Hijo soloR(const char* t) { return {t, {}, {}, true}; }
constexpr Hijo porSol(const char* t) { return {t, kPorSolicitud}; }
constexpr Hijo porSolR(const char* t) { return {t, kPorSolicitud, {}, true}; }

// clang-format off
// ---- Dependants deleted, in order; the lists the key update shares are named kCascada ----

constexpr Hijo kCascadaSol[] = {
    solo("D00BSO"), soloR("D00PCA"), soloR("D00EXP"), soloR("D00CRO"), solo("D00HLC"), solo("D00DPE"),
    solo("D00CNL"), solo("D00CBN"), soloR("D00DEC"), solo("D00NOT"), soloR("D00TRA"), soloR("D00BAJ"),
    soloR("D00FIC"), solo("D00DER"), solo("D00DAX"), solo("D00R38"),
};

constexpr const char* kPacPorRecinto[] = {"fPACCodPrv", "fPACCodMun", "fPACPoligo", "fPACParce", "fPACRecint"};
constexpr Hijo kCascadaPca[] = {{"D00PAC", kPacPorRecinto}};

constexpr const char* kDpgPorExplotacion[] = {"fDPGOrdExp", "fDPGCodExp"};
constexpr const char* kTrePorExplotacion[] = {"fTrEOrdExp", "fTrECodExp"};
constexpr Hijo kBorraExp[] = {{"D00DPG", kDpgPorExplotacion}, {"D00TRE", kTrePorExplotacion}};

constexpr const char* kTrcPorCrotal[] = {"fTrCNumIde"};
constexpr const char* kBacPorCrotal[] = {"fBaCNumBaj"};
constexpr Hijo kCascadaCro[] = {{"D00TRC", kTrcPorCrotal}, {"D00BAC", kBacPorCrotal}};

constexpr const char* kTrePorComunicacion[] = {"fTreNumCom"};
constexpr const char* kTrcPorComunicacion[] = {"fTRCNumCom"};
constexpr Hijo kCascadaTra[] = {{"D00TRE", kTrePorComunicacion}, {"D00TRC", kTrcPorComunicacion}};

constexpr const char* kBacPorComunicacion[] = {"fBaCNumCom"};
constexpr Hijo kCascadaBaj[] = {{"D00BAC", kBacPorComunicacion}};

// The incidence answers carry no application number of their own (their number may be a sheet's), so deleting one
// application keeps them; they go with the applicant (a one-element key). The yield-class summary T00RBA and the
// allegation documents D00ALD belong to the application like their neighbours and go with it.
constexpr Hijo kBorraDec[] = {
    porSol("D00DE1"), porSol("D00DE2"), porSol("D00DE3"), porSol("D00ASR"), porSol("D00IMP"), porSolR("D00PAG"),
    porSol("T00REI"), porSol("T00RIP"), porSol("T00RER"), porSol("T00REC"), porSol("T00REM"), porSol("T00RBA"),
    porSol("T00RDU"), porSol("D00HPA"), porSol("D00HPC"), porSolR("D00PGR"), porSol("D00SM1"), porSolR("D00SM2"),
    porSolR("D00SM4"), porSol("D00EX4"), porSol("D00DLC"), porSol("D00CLC"), porSol("D00ERR"), porSol("D00ALE"),
    porSol("D00ALD"), porSol("D00ICR"), porSol("D00ADI"), porSol("D00CTR"), porSol("D00CTA"), porSol("D00DAP"),
    porSolR("D00GAN"), porSol("D00AUT"), porSol("T00RMA"), porSol("D00TSU"), porSol("D00TSF"), porSol("D00TAF"),
    porSol("D00DCE"), porSol("D00R38"), porSol("D00RPG"), {"D00AIN", {}, {}, false, 1},
};

constexpr const char* kPacPorParcela[] = {"fPACNumImp", "fPACNumPA"};
constexpr const char* kCrqPorParcela[] = {"fCRQNumImp", "fCRQParce"};
constexpr const char* kCrsPorParcela[] = {"fCRSNumImp", "fCRSParce"};
constexpr const char* kDcePorParcela[] = {"FDCENUMIMP", "FDCENUMPA"};
// The files taken over on an afforestation parcel are keyed by the parcel: they go and move with it, so that a
// parcel that later takes its number does not inherit them.
constexpr const char* kTafPorParcela[] = {"FTAFNUMIMP", "FTAFNUMPA"};
// The summaries of an application carry no parcel number: they go with every parcel of the application, not with
// one parcel (they are recomputed from the parcels that stay).
constexpr Hijo kBorraPag[] = {
    {"D00PAC", kPorSolicitud, kPacPorParcela}, {"D00CRQ", kPorSolicitud, kCrqPorParcela},
    {"D00CRS", kPorSolicitud, kCrsPorParcela}, {"D00TSF", kPorSolicitud, {}, false, 2},
    {"D00TAF", kPorSolicitud, kTafPorParcela}, {"D00P17", kPorSolicitud, {}, false, 2},
    {"D00DCE", kPorSolicitud, kDcePorParcela},
};

constexpr Hijo kCascadaPgr[] = {
    porSol("D00DPG"), porSol("D00VN0"), porSol("D00RAZ"), porSol("D00SM4"), porSol("D00SM2"), porSol("D00EX4"),
    porSol("D00SM1"), porSol("D00OVC"), porSol("D00LAC"), porSol("D00PRO"), porSol("D00RPG"),
};

constexpr const char* kFiaPorHoja[] = {"fFiaNumero"};
constexpr const char* kFioPorHoja[] = {"fFioNumero"};
constexpr const char* kFigPorHoja[] = {"fFigNumero"};
constexpr const char* kFipPorHoja[] = {"fFipNumero"};
constexpr Hijo kCascadaFic[] = {{"D00FIA", kFiaPorHoja, {}, true}, {"D00FIO", kFioPorHoja}, {"D00FIG", kFigPorHoja}};
constexpr Hijo kCascadaFia[] = {{"D00FIP", kFipPorHoja}};

constexpr Hijo kCascadaGan[] = {porSol("D00DGN"), porSol("D00RAZ")};
constexpr Hijo kPropiasRaz[] = {porSol("D00RAZ")};
constexpr Hijo kPropiasSm4[] = {porSol("D00SM4")};
constexpr Hijo kPropiasSm2[] = {porSol("D00SM2")};

constexpr Padre kTablaBorrado[] = {
    {"D00SOL", kCascadaSol}, {"D00PCA", kCascadaPca}, {"D00EXP", kBorraExp}, {"D00CRO", kCascadaCro},
    {"D00TRA", kCascadaTra}, {"D00BAJ", kCascadaBaj}, {"D00DEC", kBorraDec}, {"D00PAG", kBorraPag},
    {"D00PGR", kCascadaPgr}, {"D00FIC", kCascadaFic}, {"D00FIA", kCascadaFia}, {"D00GAN", kCascadaGan},
    {"D00RAZ", kPropiasRaz}, {"D00SM4", kPropiasSm4}, {"D00SM2", kPropiasSm2},
};

// ---- Dependants re-keyed, in order ----

// A key update of a holding passes the holding code alone.
constexpr const char* kDpgPorCodigo[] = {"fDPGCodExp"};
constexpr const char* kTrePorCodigo[] = {"fTRECodExp"};
constexpr Hijo kActualizaExp[] = {{"D00DPG", kDpgPorCodigo}, {"D00TRE", kTrePorCodigo}};

// The farm plan, the yield-class summary and the allegation documents follow the application as the other rows of
// the application do, so that a changed CIF/NIF carries them along.
constexpr Hijo kActualizaDec[] = {
    porSol("D00DE1"), porSol("D00DE2"), porSol("D00DE3"), porSol("D00ASR"), porSol("D00IMP"), porSolR("D00PAG"),
    porSol("T00REI"), porSol("T00RIP"), porSol("T00RER"), porSol("T00REC"), porSol("T00REM"), porSol("T00RBA"),
    porSol("T00RDU"), porSol("D00HPA"), porSol("D00HPC"), porSolR("D00PGR"), porSol("D00SM1"), porSol("D00SM2"),
    porSol("D00SM4"), porSol("D00EX4"), porSol("D00DLC"), porSol("D00CLC"), porSol("D00ERR"), porSol("D00ALE"),
    porSol("D00ALD"), porSol("D00ICR"), porSol("D00ADI"), porSol("D00CTR"), porSol("D00CTA"), porSol("D00DAP"),
    porSolR("D00GAN"), porSol("D00AUT"), porSol("T00RMA"), porSol("D00TSU"), porSol("D00TSF"), porSol("D00TAF"),
    porSol("D00P17"), porSol("D00DCE"), porSol("D00R38"), porSol("D00RPG"), solo("D00AIN"),
};

constexpr Hijo kActualizaPag[] = {
    {"D00PAC", kPorSolicitud, kPacPorParcela},
    {"D00CRQ", kPorSolicitud, kCrqPorParcela},
    {"D00CRS", kPorSolicitud, kCrsPorParcela},
    {"D00DCE", kPorSolicitud, kDcePorParcela},
    {"D00TAF", kPorSolicitud, kTafPorParcela},
};

constexpr Padre kTablaActualizacion[] = {
    {"D00SOL", kCascadaSol}, {"D00PCA", kCascadaPca}, {"D00EXP", kActualizaExp}, {"D00CRO", kCascadaCro},
    {"D00TRA", kCascadaTra}, {"D00BAJ", kCascadaBaj}, {"D00DEC", kActualizaDec}, {"D00PAG", kActualizaPag},
    {"D00PGR", kCascadaPgr}, {"D00FIC", kCascadaFic}, {"D00FIA", kCascadaFia}, {"D00GAN", kCascadaGan},
};

// clang-format on

// ---- Running them ----

const Padre* buscaPadre(std::span<const Padre> tabla, const QString& nombre)
{
    const QString n = nombre.toUpper();
    for (const Padre& p : tabla)
        if (n == QLatin1String(p.tabla)) return &p;
    return nullptr;
}

// F + the table's three-letter code + the suffix.
QString columnaPropia(const char* tabla, const char* sufijo)
{
    return QLatin1Char('F') + QLatin1String(tabla).mid(3, 3) + QLatin1String(sufijo);
}

QString columnaCascada(const char* tabla, const char* nombre)
{
    return qstrcmp(nombre, kCodSol) == 0 ? columnaPropia(tabla, "CODSOL") : QLatin1String(nombre);
}

// The child's key columns for a key of n elements, the CIF/NIF column first; empty when the key is too short.
QStringList columnasClave(const Hijo& hijo, qsizetype n, Error& error, const QString& procedimiento)
{
    QStringList cols{columnaPropia(hijo.tabla, "CIFNIF")};
    if (n > 1)
        for (const char* c : hijo.columnas) cols << columnaCascada(hijo.tabla, c);
    if (n > 2)
        for (const char* c : hijo.columnasParcela) cols << columnaCascada(hijo.tabla, c);
    if (cols.size() > n) {
        error = Error::make(9, QStringLiteral("Subíndice fuera del intervalo"), kModulo, procedimiento);
        return {};
    }
    return cols;
}

// A letter, then up to 63 letters, digits or underscores (ASCII): checked on every statement of a cascade.
bool nombreValido(const QString& nombre)
{
    if (nombre.isEmpty() || nombre.size() > 64) return false;
    const auto letra = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    };
    if (!letra(nombre.front())) return false;
    for (const QChar c : nombre)
        if (!letra(c) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('_')) return false;
    return true;
}

// Failures are told as the procedure that met them.
Error deProcedimiento(Error e, const QString& procedimiento)
{
    e.module = kModulo;
    e.procedure = procedimiento;
    return e;
}

Error nombreIncorrecto(const QString& nombre, const QString& procedimiento)
{
    return Error::make(3125, QStringLiteral("'%1' no es un nombre válido.").arg(nombre), kModulo, procedimiento);
}

Error borra(cClaseDatosADO& datos, const Padre& padre, const QVariantList& clave)
{
    for (const Hijo& hijo : padre.hijos) {
        if (hijo.maxElementos > 0 && clave.size() > hijo.maxElementos) continue;
        Error e;
        const QStringList cols = columnasClave(hijo, clave.size(), e, QStringLiteral("BorrarEnCascada"));
        if (e) return e;
        QStringList terminos;
        for (const QString& c : cols) terminos << c + QStringLiteral(" = ?");
        e = BorrarDeTabla(datos, QLatin1String(hijo.tabla), terminos.join(QStringLiteral(" AND ")),
                          clave.mid(0, cols.size()));
        if (e) return e;
        if (hijo.recursivo) {
            if (const Padre* p = buscaPadre(kTablaBorrado, QLatin1String(hijo.tabla))) {
                e = borra(datos, *p, clave);
                if (e) return e;
            }
        }
    }
    return {};
}

Error actualiza(cClaseDatosADO& datos, const Padre& padre, const QVariantList& anterior, const QVariantList& nuevo)
{
    for (const Hijo& hijo : padre.hijos) {
        if (hijo.maxElementos > 0 && anterior.size() > hijo.maxElementos) continue;
        Error e;
        const QStringList cols = columnasClave(hijo, anterior.size(), e, QStringLiteral("ActualizarEnCascada"));
        if (e) return e;
        e = ActualizarTabla(datos, QLatin1String(hijo.tabla), cols, anterior, nuevo);
        if (e) return e;
        if (hijo.recursivo) {
            if (const Padre* p = buscaPadre(kTablaActualizacion, QLatin1String(hijo.tabla))) {
                e = actualiza(datos, *p, anterior, nuevo);
                if (e) return e;
            }
        }
    }
    return {};
}

// Runs the cascade in one transaction: committed when it all went through, undone otherwise. The cascade's own
// errors already name where they happened; the transaction's are the cascade procedure's.
template <typename F>
Error enTransaccion(cClaseDatosADO& datos, const QString& procedimiento, F&& cascada)
{
    Error e = datos.EnTransaccion(std::forward<F>(cascada));
    if (e) e.at(kModulo, procedimiento);
    return e;
}

}  // namespace

Error BorrarDeTabla(cClaseDatosADO& datos, const QString& tabla, const QString& condicion, const QVariantList& valores)
{
    const QString proc = QStringLiteral("BorrarDeTabla");
    if (!nombreValido(tabla)) return nombreIncorrecto(tabla, proc);
    const Error e =
        datos.Ejecutar(QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE ") + condicion, false, valores);
    return e ? deProcedimiento(e, proc) : Error{};
}

Error ActualizarTabla(cClaseDatosADO& datos, const QString& tabla, const QStringList& columnas,
                      const QVariantList& anteriores, const QVariantList& nuevos)
{
    const QString proc = QStringLiteral("ActualizarTabla");
    if (!nombreValido(tabla)) return nombreIncorrecto(tabla, proc);
    if (columnas.size() > anteriores.size() || columnas.size() > nuevos.size())
        return Error::make(9, QStringLiteral("Subíndice fuera del intervalo"), kModulo, proc);
    QStringList asignaciones, condiciones;
    QVariantList valores;
    for (const QString& c : columnas) {
        if (!nombreValido(c)) return nombreIncorrecto(c, proc);
        asignaciones << c + QStringLiteral(" = ?");
        condiciones << c + QStringLiteral(" = ?");
    }
    valores << nuevos.mid(0, columnas.size()) << anteriores.mid(0, columnas.size());
    const Error e = datos.Ejecutar(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") +
                                       asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                                       condiciones.join(QStringLiteral(" AND ")),
                                   false, valores);
    return e ? deProcedimiento(e, proc) : Error{};
}

Error BorrarEnCascada(cClaseDatosADO& datos, const QString& tablaPadre, const QVariantList& clave)
{
    const Padre* padre = buscaPadre(kTablaBorrado, tablaPadre);
    if (!padre) return {};
    const QString proc = QStringLiteral("BorrarEnCascada");
    if (clave.isEmpty()) return Error::make(9, QStringLiteral("Subíndice fuera del intervalo"), kModulo, proc);
    return enTransaccion(datos, proc, [&] { return borra(datos, *padre, clave); });
}

Error ActualizarEnCascada(cClaseDatosADO& datos, const QString& tablaPadre, const QVariantList& anterior,
                          const QVariantList& nuevo)
{
    const QString proc = QStringLiteral("ActualizarEnCascada");
    if (nuevo.size() < anterior.size() || anterior.isEmpty())
        return Error::make(9, QStringLiteral("Subíndice fuera del intervalo"), kModulo, proc);
    bool iguales = true;
    for (qsizetype i = 0; i < anterior.size(); ++i)
        if (anterior.at(i) != nuevo.at(i)) iguales = false;
    if (iguales) return {};
    const Padre* padre = buscaPadre(kTablaActualizacion, tablaPadre);
    if (!padre) return {};
    return enTransaccion(datos, proc, [&] { return actualiza(datos, *padre, anterior, nuevo); });
}

}  // namespace Funciones
