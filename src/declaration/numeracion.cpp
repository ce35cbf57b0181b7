#include "declaration/numeracion.h"

#include <QList>
#include <QSet>
#include <algorithm>

#include "shell/db/solicitud_cerrada.h"
#include "declaration/declaracion_dos.h"
#include "shell/db/funciones_cascada.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

namespace {

const QString kComprobando = QStringLiteral("Comprobando parcelas...");

struct CambioParcela {
    int impreso;
    int actual;
    int destino;
};

// Moves one parcel with its lines and sketch points to another number of its form.
Error mueveParcela(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso, int de, int a)
{
    if (Error e = datos.Ejecutar(QStringLiteral("UPDATE D00PAG SET FPAGNUMPA=? WHERE FPAGCIFNIF=? AND FPAGCODSOL=? "
                                                "AND FPAGNUMIMP=? AND FPAGNUMPA=?"),
                                 false, {a, cifNif, solicitud, impreso, de}))
        return e;
    return Funciones::ActualizarEnCascada(datos, QStringLiteral("D00PAG"), {cifNif, solicitud, impreso, de},
                                          {cifNif, solicitud, impreso, a});
}

// Targets of the application's parcels in key order; with `lineas`, also of the lines of ordinary parcels, which
// are compacted to 1, 2, 3 ... No step may give a number another row still has: the parcels go first out of the
// way (negative numbers are never given), then to their targets; when every parcel that changes goes down to a
// number no other takes, they go straight there in key order (each target is then already free).
Error mueveTodas(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool lineas, int primeraModificada,
                 ProgressSink* progreso)
{
    Error e;
    // Read from the parcels themselves: a parcel without lines, or whose crop is missing from the reference tables,
    // must still take part, or its number could collide with another's target.
    const RowList parcelas = datos.LeerLista(
        QStringLiteral("SELECT FPAGNUMIMP, FPAGNUMPA, ifnull(FPAGMODIFI,0)<>0 OR ifnull(FPAGALTMOD,0)<>0 FROM D00PAG "
                       "WHERE FPAGCIFNIF=? AND FPAGCODSOL=? ORDER BY FPAGNUMIMP, FPAGNUMPA"),
        {cifNif, solicitud}, e);
    if (e) return e;
    QList<CambioParcela> todas;  // every parcel in key order, changed or not
    QList<CambioParcela> cambios;
    QList<CambioParcela> ordinarias;  // final form and number of every ordinary parcel
    int impresoAnterior = 0;
    int ordinaria = 1;
    int modificada = primeraModificada;
    bool primera = true;
    for (const QVariantList& p : parcelas.rows()) {
        const int impreso = p.value(0).toInt();
        if (primera || impreso != impresoAnterior) {
            ordinaria = 1;
            modificada = primeraModificada;
        }
        primera = false;
        impresoAnterior = impreso;
        const bool cambiada = p.value(2).toBool();
        const int destino = cambiada ? modificada++ : ordinaria++;
        todas.append({impreso, p.value(1).toInt(), destino});
        if (p.value(1).toInt() != destino) cambios.append(todas.last());
        if (!cambiada) ordinarias.append({impreso, destino, destino});
    }
    bool directo = true;
    QSet<std::pair<int, int>> destinos;
    for (const CambioParcela& c : todas) {
        if (c.destino > c.actual) directo = false;
        if (destinos.contains({c.impreso, c.destino})) directo = false;
        destinos.insert({c.impreso, c.destino});
    }
    return datos.EnTransaccion([&]() -> Error {
        if (!directo)
            for (const CambioParcela& c : cambios)
                if (Error x = mueveParcela(datos, cifNif, solicitud, c.impreso, c.actual, -c.actual)) return x;
        if (progreso && !todas.isEmpty()) {
            progreso->setRange(0, int(todas.size()));
            progreso->setValue(0);
            progreso->setText(kComprobando);
        }
        int hechas = 0;
        for (const CambioParcela& c : todas) {
            if (c.actual != c.destino) {
                if (progreso) progreso->setText(QStringLiteral("Cambiando parcela..."));
                if (Error x =
                        mueveParcela(datos, cifNif, solicitud, c.impreso, directo ? c.actual : -c.actual, c.destino))
                    return x;
                if (progreso) progreso->setText(kComprobando);
            }
            if (progreso) progreso->setValue(++hechas);
        }
        if (!lineas) return {};
        const QString lineaA = QStringLiteral("UPDATE D00PAC SET FPACNUMPAC=? WHERE FPACCIFNIF=? AND FPACCODSOL=? AND "
                                              "FPACNUMIMP=? AND FPACNUMPA=? AND FPACNUMPAC=?");
        for (const CambioParcela& p : ordinarias) {
            Error x;
            const RowList numeros = datos.LeerLista(
                QStringLiteral("SELECT FPACNUMPAC FROM D00PAC WHERE FPACCIFNIF=? AND FPACCODSOL=? AND FPACNUMIMP=? "
                               "AND FPACNUMPA=? ORDER BY FPACNUMPAC"),
                {cifNif, solicitud, p.impreso, p.destino}, x);
            if (x) return x;
            QList<int> mover;
            int n = 0;
            for (const QVariantList& l : numeros.rows())
                if (l.value(0).toInt() != ++n) mover.append(l.value(0).toInt());
            for (int actual : mover)
                if ((x = datos.Ejecutar(lineaA, false, {-actual, cifNif, solicitud, p.impreso, p.destino, actual})))
                    return x;
            n = int(numeros.rowCount()) - int(mover.size());
            for (int actual : mover)
                if ((x = datos.Ejecutar(lineaA, false, {++n, cifNif, solicitud, p.impreso, p.destino, -actual})))
                    return x;
        }
        return {};
    });
}

// The renumbering reads what it moves inside its transaction (the writes above join it), so that no other save
// falls in between; with the window's reading the application must hold the parcels the window read.
Error renumera(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool lineas, int primeraModificada,
               const LecturaDeclaracion* leida, ProgressSink* progreso = nullptr)
{
    return datos.EnTransaccion([&]() -> Error {
        if (leida)
            if (Error x = leida->CompruebaTodas(datos, cifNif, solicitud)) return x;
        return mueveTodas(datos, cifNif, solicitud, lineas, primeraModificada, progreso);
    });
}

}  // namespace

Error RenumeraAlCerrar(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool algoGuardado)
{
    if (!algoGuardado) return {};
    Error e = renumera(datos, cifNif, solicitud, false, kPrimeraParcelaModificacion, nullptr);
    if (e) e.at(QStringLiteral("frmDeclaracionSuperficies"), QStringLiteral("OcultarFormulario"));
    return e;
}

bool OcultarFormulario(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& progreso, const QString& ventana,
                       const QString& cifNif, int solicitud, bool algoGuardado)
{
    if (!algoGuardado) return true;
    if (!Funciones::PermiteCambios(datos, prompter, cifNif, solicitud)) return true;
    Error e = renumera(datos, cifNif, solicitud, false, kPrimeraParcelaModificacion, nullptr, &progreso);
    if (!e) return true;
    // The handler of the window names itself, whatever the inner layers said.
    e.module = ventana;
    e.procedure = QStringLiteral("OcultarFormulario");
    prompter.reportError(e);
    return false;
}

Error Renumerar(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const LecturaDeclaracion* leida)
{
    Error e = renumera(datos, cifNif, solicitud, true, kPrimeraParcelaModificacion, leida);
    if (e) e.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"), QStringLiteral("Renumerar"));
    return e;
}

Error RenumeraParcelas(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int primeraModificada,
                       const LecturaDeclaracion* leida)
{
    return renumera(datos, cifNif, solicitud, false, primeraModificada, leida);
}

Error CargaLineasDOS(cClaseDatosADO& datos, const QString& cifNif, int solicitud, QList<LineaLista>& lineas)
{
    ListaDOS lista;
    if (Error e = CargaListaDOS(datos, cifNif, solicitud, lista)) return e;
    lineas = lista.lineas;
    return {};
}

Error Renumerar(cClaseDatosADO& datos, const QString& cifNif, int solicitud, QList<LineaLista>& lineas)
{
    if (lineas.isEmpty()) return {};
    Error e = Renumerar(datos, cifNif, solicitud);
    if (!e) e = CargaLineasDOS(datos, cifNif, solicitud, lineas);
    if (e) e.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"), QStringLiteral("Renumerar"));
    return e;
}

}  // namespace Declaracion
