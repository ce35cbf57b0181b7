/*
 * Searches reference lists for a CIF/NIF and switches the livestock flag on an applicant's
 * applications. The tests share one search, which runs a named query and compares its rows here,
 * so the CIF/NIF is not a query parameter. The two flag procedures share one update loop and
 * differ only in the test that picks the applications and the value written.
 */
#include "applicants/procedimientos_solicitante.h"

#include <functional>

#include "applicants/solicitante.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"

namespace Solicitantes {

namespace {

// Walks the named query's rows up to the first whose column equals the CIF/NIF; row is its index, -1 when none.
bool buscaEnConsulta(cClaseDatosADO& datos, const QString& consulta, const QString& columna, const QString& cifNif,
                     RowList* filas = nullptr, int* fila = nullptr)
{
    const auto lista = datos.EjecutaQuery(consulta);
    if (!lista) return false;  // reported by EjecutaQuery
    const int c = lista->columnIndex(columna);
    // The comparison is exact, so case and blanks must be those of the list. With duplicates the
    // first row wins.
    for (int i = 0; i < lista->rowCount(); ++i) {
        if (lista->value(i, c).toString() != cifNif) continue;
        // The outputs are written only on a match. The copy lets the caller read other columns of
        // the row once lista is gone.
        if (filas) *filas = *lista;
        if (fila) *fila = i;
        return true;
    }
    return false;
}

// A value that toBoolean cannot read counts as not marked.
bool marcada(const QVariant& v) { return SpanishText::toBoolean(v).value_or(false); }

// The livestock flag of the applicant's applications that pass the test, all of them or none.
void marcaGanaderia(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, const QString& procedimiento,
                    const std::function<bool(const RowList&, int)>& cambia, bool valor)
{
    Error e;
    const RowList solicitudes = datos.LeerLista(QStringLiteral("SELECT * FROM D00DEC WHERE FDECCIFNIF=?"), {cifNif}, e);
    // A failed read skips the updates and goes straight to the report at the end.
    if (!e) {
        e = datos.EnTransaccion([&] {
            const int codsol = solicitudes.columnIndex(QStringLiteral("FDECCODSOL"));
            Error x;
            // Stops at the first failed update and hands its error to EnTransaccion. Applications
            // that do not pass the test keep the flag they had.
            for (int i = 0; !x && i < solicitudes.rowCount(); ++i)
                if (cambia(solicitudes, i))
                    x = datos.Ejecutar(
                        QStringLiteral("UPDATE D00DE1 SET FDE1GANADE=? WHERE FDE1CIFNIF=? AND FDE1CODSOL=?"), false,
                        {valor ? 1 : 0, cifNif, solicitudes.value(i, codsol)});
            return x;
        });
    }
    if (e) prompter.reportError(e.at(kVentana, procedimiento));
}

}  // namespace

bool EsCedente(cClaseDatosADO& datos, const QString& cifNif)
{
    return buscaEnConsulta(datos, QStringLiteral("[Consulta M00ALE-Cedente]"), QStringLiteral("CEDENTE"), cifNif);
}

bool EsCesionario(cClaseDatosADO& datos, const QString& cifNif)
{
    return buscaEnConsulta(datos, QStringLiteral("[Consulta M00ALE-Cesionario]"), QStringLiteral("CESIONARIO"), cifNif);
}

bool EsArrendatario(cClaseDatosADO& datos, const QString& cifNif)
{
    return buscaEnConsulta(datos, QStringLiteral("[Consulta M00ART]"), QStringLiteral("CIFNIF"), cifNif);
}

bool EsArrendador(cClaseDatosADO& datos, const QString& cifNif)
{
    return buscaEnConsulta(datos, QStringLiteral("[Consulta M00ARR]"), QStringLiteral("CIFNIF"), cifNif);
}

bool EsAgricultor100(cClaseDatosADO& datos, const QString& cifNif, double& total)
{
    // Set first, so a failed query and a missing row both leave 0.
    total = 0;
    RowList filas;
    int fila = -1;
    if (!buscaEnConsulta(datos, QStringLiteral("[Consulta M00100]"), QStringLiteral("CIFNIF"), cifNif, &filas, &fila))
        return false;
    // A TOTAL that is not a number also gives 0, although the result is still true.
    total = SpanishText::toNumber(filas.value(fila, filas.columnIndex(QStringLiteral("TOTAL")))).value_or(0);
    return true;
}

void ActivarBotonGanaderia(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif)
{
    marcaGanaderia(
        datos, prompter, cifNif, QStringLiteral("ActivarBotonGanadería"),
        [](const RowList& s, int i) { return marcada(s.value(i, s.columnIndex(QStringLiteral("FDECPUNICO")))); }, true);
}

void DesactivarBotonGanaderia(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif)
{
    // Static, so the lambda below can use it without a capture. One marked column among these is
    // enough to leave the application's flag alone.
    static const char* const kLineas[] = {"FDECLACCAL", "FDECLACVUL", "FDECCAPVUL", "FDECOVPVUL",
                                          "FDECOVPCAL", "FDECSOLSM4", "FDECSOLSM2", "FDECSOLS1A",
                                          "FDECPAGCAR", "FDECPAGEXP", "FDECSOLIC",  "FDECPRIVNO"};
    marcaGanaderia(
        datos, prompter, cifNif, QStringLiteral("DesactivarBotonGanadería"),
        [](const RowList& s, int i) {
            for (const char* linea : kLineas)
                if (marcada(s.value(i, s.columnIndex(QString::fromLatin1(linea))))) return false;
            return true;
        },
        false);
}

}  // namespace Solicitantes
