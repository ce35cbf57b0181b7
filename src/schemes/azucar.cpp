/*
 * Holds the rules for editing, checking and saving sugar contract lines, which live in the
 * window's grid until they are saved. A line is a QVariantList indexed by ColumnaAzucar, and its
 * type cell steers which columns may be edited, which are required and what is stored. There are
 * checks for a cell, a line and the whole list; GuardaAzucar itself applies just the last, so the
 * line checks are left to its comprueba callback. It then rewrites the application's lines from
 * the grid.
 */
#include "schemes/azucar.h"

#include "schemes/lineas_complementarias.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

Refusal rechazoAzucar(const QString& texto) { return Refusal{texto, Icon::Critical}; }

int tipoLinea(const QVariantList& fila) { return int(Values::asInteger(fila.value(kAzuTipo))); }
bool sinTipo(const QVariantList& fila) { return Values::asText(fila.value(kAzuTipo)).isEmpty(); }

// Relies on the enum order: the range covers columns 2 to 6, the producer's two included.
bool columnaDeContrato(int columna) { return columna >= kAzuRazonEmpresa && columna <= kAzuCifProductor; }
bool columnaDeProductor(int columna) { return columna == kAzuRazonProductor || columna == kAzuCifProductor; }

}  // namespace

const QStringList& ClavesContratoAzucar()
{
    // The order has to follow ColumnaAzucar, since a key's position is its column number.
    static const QStringList claves{QStringLiteral("Numero"), QStringLiteral("TipoContrato"), QStringLiteral("RAZAZU"),
                                    QStringLiteral("FACAZU"), QStringLiteral("CONTAZU"),      QStringLiteral("RAZPRA"),
                                    QStringLiteral("CIFPRA")};
    return claves;
}

QList<QVariantList> LeeContratosAzucar(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    return LeeLineas(datos, kConsultaContratosAzucar, cifNif, solicitud, error);
}

bool EditableAzucar(const QVariantList& fila, int columna)
{
    if (!columnaDeProductor(columna)) return true;
    // An untyped line answers true so that the edit can get as far as InicioEdicionAzucar, which
    // refuses it with a message; type 1 answers false here, type 2 true.
    return sinTipo(fila) || tipoLinea(fila) == kAzucarColectivo;
}

std::optional<Refusal> InicioEdicionAzucar(const QVariantList& fila, int columna)
{
    if (columnaDeContrato(columna) && sinTipo(fila)) return rechazoAzucar(kAntesTipoContrato);
    return std::nullopt;
}

std::optional<Refusal> CompruebaCeldaAzucar(int columna, const QVariant& valor, Prompter& prompter)
{
    if (columna != kAzuCifProductor) return std::nullopt;
    const QString cif = Values::asText(valor);
    // An empty Refusal still refuses the cell; nullopt is what accepts it.
    if (cif.isEmpty() || !Funciones::CompruebaCifEmpresa(cif, prompter)) return Refusal{};
    return std::nullopt;
}

std::optional<Refusal> CompruebaContratoAzucar(const QVariantList& fila)
{
    const auto vacio = [&](int c) { return Values::asText(fila.value(c)).isEmpty(); };
    if (sinTipo(fila)) return rechazoAzucar(kFaltaTipoContrato);
    if (vacio(kAzuRazonEmpresa)) return rechazoAzucar(kFaltaRazonAzucarera);
    if (vacio(kAzuFactoria)) return rechazoAzucar(kFaltaFactoria);
    if (vacio(kAzuContrato)) return rechazoAzucar(kFaltaNumeroContrato);
    if (tipoLinea(fila) == kAzucarColectivo) {
        if (vacio(kAzuRazonProductor)) return rechazoAzucar(kFaltaRazonProductor);
        if (vacio(kAzuCifProductor)) return rechazoAzucar(kFaltaCifProductor);
    }
    return std::nullopt;
}

bool CompruebaCuposAzucar(const QList<QVariantList>& filas, Prompter& prompter)
{
    int individuales = 0;
    for (const QVariantList& f : filas) individuales += tipoLinea(f) == kAzucarIndividual ? 1 : 0;
    // Whatever is not individual counts as collective, a line without a type included. Five
    // individual lines and one collective are refused, although six in total are within
    // kMaxLineasAzucar.
    const int colectivas = int(filas.size()) - individuales;
    if (individuales > kMaxIndividualesAzucar) {
        prompter.message(kMasDeCuatroIndividuales, Icon::Information);
        return false;
    }
    if (colectivas > kMaxColectivasAzucar) {
        prompter.message(kMasDeDosColectivas, Icon::Information);
        return false;
    }
    return true;
}

Guardado GuardaAzucar(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                      const RowEditor& lineas, const std::function<bool()>& comprueba)
{
    // Reads the grid anew at each call, since comprueba may commit a pending line that an earlier
    // copy would lack.
    const auto filas = [&] {
        QList<QVariantList> l;
        for (int r = 0; r < lineas.rowCount(); ++r) l.append(lineas.row(r));
        return l;
    };
    return GuardaEnSolicitud(
        datos, prompter, cifNif, solicitud, kCultivosAzucar,
        [&] { return (!comprueba || comprueba()) && CompruebaCuposAzucar(filas(), prompter); },
        [&] {
            QList<QVariantMap> escritas;
            for (const QVariantList& f : filas()) {
                const bool individual = tipoLinea(f) == kAzucarIndividual;
                const auto texto = [&](int c) { return Values::asText(f.value(c)); };
                // Producer texts left in the grid, for example after a line went from type 2 to
                // type 1, are not stored.
                escritas.append({{QStringLiteral("FCTATIPCONT"), individual ? kAzucarIndividual : kAzucarColectivo},
                                 {QStringLiteral("FCTARAZAZU"), texto(kAzuRazonEmpresa)},
                                 {QStringLiteral("FCTAFACAZU"), texto(kAzuFactoria)},
                                 {QStringLiteral("FCTACONTAZU"), texto(kAzuContrato)},
                                 {QStringLiteral("FCTARAZPRA"), individual ? QString() : texto(kAzuRazonProductor)},
                                 {QStringLiteral("FCTACIFPRA"), individual ? QString() : texto(kAzuCifProductor)}});
            }
            // The maps hold no applicant, application or line number; the list keeps the grid's
            // order, which decides the numbering.
            return ReemplazaLineas(datos, QStringLiteral("D00CTA"), QStringLiteral("FCTA"), cifNif, solicitud,
                                   escritas);
        });
}

ToolStates HerramientasAzucar(int lineas, bool anadiendo, bool modificado)
{
    // With 6 lines only the delete is offered and with 0 only the insert, provided nothing is
    // being added or modified.
    return {{QStringLiteral("ID_Borrar"), lineas > 0 && !anadiendo && !modificado},
            {QStringLiteral("ID_Insertar"), lineas < kMaxLineasAzucar && !anadiendo && !modificado}};
}

}  // namespace Complementarias
