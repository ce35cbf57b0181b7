/*
 * Applies the logic of the remittance window to incident sheets: it stores the list's parameters,
 * makes the rows displayable and reduces a selection to rows that may go together. Province lookup
 * and the removal of clashing pairs come from Remesar. Two things differ from there: "00" stands
 * for all provinces instead of "%", and too many rows bring a warning rather than a question.
 * CompruebaSeleccionFichas works with row numbers into the list that FilasSeleccionFichas returns.
 */
#include "remittance/lista_remesar_incidencias.h"

#include <QDate>

#include <algorithm>

#include "remittance/lista_remesar.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/session/listas.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"

namespace RemesarIncidencias {

namespace {

const QString kTodasLasProvincias = QStringLiteral("00");

// A stored date ("yyyy-mm-dd", with its time or not) as a date.
QVariant fechaFicha(const QVariant& v)
{
    // The first ten characters are the date part, so a time after them is ignored. A value that
    // does not parse is returned unchanged instead of blank.
    const QDate d = QDate::fromString(Funciones::NuloACadena(v).left(10), Qt::ISODate);
    return d.isValid() ? QVariant(d) : v;
}

}  // namespace

Error ParametrosListaFichas(cClaseDatosADO& datos, const tSesion& sesion, const QString& provincia, bool remesadas)
{
    return datos.EscribeParametros(
        {{QStringLiteral("IncluirRemesadas"), remesadas ? 1 : 0},
         {QStringLiteral("Provincia"), provincia.isEmpty() ? kTodasLasProvincias : provincia},
         {QStringLiteral("CodigoEntidad"), Funciones::CodigoEntidadUsuario(sesion)}},
        true);
}

QString CodigoProvinciaFichas(cClaseDatosADO& datos, const QString& nombre, Error& error)
{
    const QString codigo = Remesar::CodigoProvincia(datos, nombre, error);
    // "%" also means that no province matched, so an unknown name ends up as "00" too; look at
    // error before using the code.
    return codigo == QLatin1String("%") ? kTodasLasProvincias : codigo;
}

QString TextoFichas(int filas)
{
    return SpanishText::count(filas, QStringLiteral("ficha de incidencias"), QStringLiteral("fichas de incidencias"));
}

void PreparaFilasFichas(Funciones::RowArray& filas, int numFilas, const QHash<QString, QString>& provincias)
{
    if (filas.size() < kColumnasRemesarFicha) return;
    for (int f = 0; f < numFilas; ++f) {
        QVariant& estado = filas[kFicEstado][f];
        // A null state stays empty instead of being given a name. The number is overwritten by its
        // name, so the same rows must not be prepared twice.
        if (!estado.isNull()) estado = Funciones::NombreEstadoSolicitud(int(Funciones::NuloACeroDoble(estado)));
        QVariant& provincia = filas[kFicProvincia][f];
        provincia = provincias.value(Funciones::NuloACadena(provincia), Funciones::NuloACadena(provincia));
        for (int c : {kFicFecMod, kFicFecImp, kFicFecRem}) filas[c][f] = fechaFicha(filas[c][f]);
    }
}

QList<FilaRemesarFicha> FilasSeleccionFichas(const Funciones::RowArray& filas, int numFilas)
{
    QList<FilaRemesarFicha> out;
    if (filas.size() < kColumnasRemesarFicha) return out;
    // The position in the result is the row number, so each row gets an entry even when its cells
    // are empty.
    for (int f = 0; f < numFilas; ++f)
        out.append({Funciones::NuloACadena(filas[kFicCifNif].value(f)),
                    Funciones::NuloACadena(filas[kFicProvincia].value(f)),
                    Funciones::NuloACadena(filas[kFicTipo].value(f))});
    return out;
}

QList<int> CompruebaSeleccionFichas(const QList<FilaRemesarFicha>& filas, QList<int> seleccion, int actual,
                                    Prompter& prompter, const QList<int>& ordenGrid)
{
    const Remesar::ReglaSeleccion reglas[] = {
        {"No puede remesar varias fichas de un mismo solicitante",
         [&](int a, int b) { return filas[a].cifNif == filas[b].cifNif; }},
        {"No puede remesar fichas de distintas provincias",
         [&](int a, int b) { return filas[a].provincia != filas[b].provincia; }},
        {"No puede remesar fichas de distintos tipos", [&](int a, int b) { return filas[a].tipo != filas[b].tipo; }},
    };
    for (;;) {
        if (seleccion.isEmpty()) return seleccion;
        // The size comes first: the pair rules do not run until the selection fits the limit.
        const bool demasiadas = seleccion.size() > kMaximoFichas;
        const QString aviso = demasiadas ? QStringLiteral("No se pueden remesar más de 200 fichas a la vez")
                                         : Remesar::QuitaChoques(seleccion, reglas);
        if (aviso.isEmpty()) return seleccion;
        prompter.message(aviso, Icon::Warning);
        // The current row leaves after any warning, even when QuitaChoques has already dropped
        // other rows.
        seleccion.removeAll(actual);
        // With 201 rows, losing the current one is enough; 250 rows still leave 249, which are
        // then cut to 200.
        if (demasiadas && seleccion.size() > kMaximoFichas) {
            // One gesture went beyond one row too many: the first 200 as the grid shows them stay.
            const auto posicion = [&](int fila) {
                const qsizetype p = ordenGrid.indexOf(fila);
                // Rows that the grid order does not list sort after those it does: with 30
                // entries, row 4 gets 34. With an empty order this is plain row order.
                return p < 0 ? qsizetype(fila) + ordenGrid.size() : p;
            };
            // The sort also changes the selection order, so on the next pass the later row of a
            // clashing pair is the one lower in the grid.
            std::stable_sort(seleccion.begin(), seleccion.end(),
                             [&](int a, int b) { return posicion(a) < posicion(b); });
            seleccion.resize(kMaximoFichas);
        }
    }
}

}  // namespace RemesarIncidencias
