#include "declaration/numeracion.h"

#include <QList>

#include "shell/db/funciones_cascada.h"

namespace Declaracion {

namespace {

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

}  // namespace

Error RenumeraAlCerrar(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool algoGuardado)
{
    if (!algoGuardado) return {};
    Error e;
    // Read from the parcels themselves: a parcel whose crop or variety is missing from the reference tables must
    // still take part, or its number could collide with another's target.
    const RowList parcelas = datos.LeerLista(
        QStringLiteral("SELECT FPAGNUMIMP, FPAGNUMPA, ifnull(FPAGMODIFI,0)<>0 OR ifnull(FPAGALTMOD,0)<>0 FROM D00PAG "
                       "WHERE FPAGCIFNIF=? AND FPAGCODSOL=? ORDER BY FPAGNUMIMP, FPAGNUMPA"),
        {cifNif, solicitud}, e);
    if (e) return e.at(QStringLiteral("frmDeclaracionSuperficies"), QStringLiteral("OcultarFormulario"));
    QList<CambioParcela> cambios;
    int impresoAnterior = 0;
    int ordinaria = 1;
    int modificada = kPrimeraParcelaModificacion;
    bool primera = true;
    for (const QVariantList& p : parcelas.rows()) {
        const int impreso = p.value(0).toInt();
        if (primera || impreso != impresoAnterior) {
            ordinaria = 1;
            modificada = kPrimeraParcelaModificacion;
        }
        primera = false;
        impresoAnterior = impreso;
        const int destino = p.value(2).toBool() ? modificada++ : ordinaria++;
        if (p.value(1).toInt() != destino) cambios.append({impreso, p.value(1).toInt(), destino});
    }
    if (cambios.isEmpty()) return {};
    // Two passes so that no step holds a number another parcel still has: first out of the way (negative numbers
    // are never given), then to the target.
    e = datos.EnTransaccion([&]() -> Error {
        for (const CambioParcela& c : cambios)
            if (Error x = mueveParcela(datos, cifNif, solicitud, c.impreso, c.actual, -c.actual)) return x;
        for (const CambioParcela& c : cambios)
            if (Error x = mueveParcela(datos, cifNif, solicitud, c.impreso, -c.actual, c.destino)) return x;
        return {};
    });
    if (e) e.at(QStringLiteral("frmDeclaracionSuperficies"), QStringLiteral("OcultarFormulario"));
    return e;
}

}  // namespace Declaracion
