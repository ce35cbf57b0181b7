#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <functional>

#include "shell/text/error.h"

class cClaseDatosADO;

// What the remittance import keeps for the block of one applicant while its readers turn its lines into rows.
namespace Importar {

class LineaRemesa;

// The state the imported applications take: "Abiertas" (open) or "Cerradas" (closed, with code and print date).
enum class EstadoImportadas { Abiertas, Cerradas };

// The running values of a block's parcel lines: a line begins a parcel unless its form and parcel number are the
// last ones; the lines of one parcel are numbered from 1.
struct ValoresParcela {
    int ultimaParcela = 0;
    int lineaRecinto = 1;
    int parcelas = 0;
    QChar ultimoImpreso = QLatin1Char(' ');
    int orden = 0;

    // The values after a line of the form and parcel; true when the line begins a parcel.
    bool avanza(QChar impreso, int parcela)
    {
        const bool nueva = impreso != ultimoImpreso || parcela != ultimaParcela;
        if (nueva) {
            ++parcelas;
            ++orden;
            lineaRecinto = 1;
            ultimoImpreso = impreso;
            ultimaParcela = parcela;
        } else {
            ++lineaRecinto;
        }
        return nueva;
    }
};

// A parcel of a modification's initial state: the ordinal its lines carry, its form and number.
struct ParcelaInicial {
    int ordinal = 0;
    int impreso = 0;
    int parcela = 0;
};

struct EstadoBloque {
    EstadoBloque(cClaseDatosADO& d, QHash<QString, QString>& c) : datos(d), cuadros(c) {}

    cClaseDatosADO& datos;
    EstadoImportadas estado = EstadoImportadas::Abiertas;
    QString cifNif;
    int solicitud = 0;    // the new application's number
    int modificable = 0;  // the remitted application a modification replaces
    // The header rows of the new application were inserted by a line of this block: from then on they are the ones
    // in the data object's buffers (the readers and the end of the block rely on that, as the record order does).
    bool cabecera = false;
    bool vistoDG0 = false, vistoDG7 = false, vistoDOC = false;
    bool parcelasIniciadas = false;
    ValoresParcela parcela;
    QSet<QString> tipos;  // record types the block held
    // The modification lines: the families (MI, MF, MCI, MCF) begun, each resetting the running values at its first
    // line, and the initial parcels the MF lines name by ordinal.
    QSet<QString> familiasModificacion;
    QList<ParcelaInicial> parcelasIniciales;
    QVariantList parcelasFinales;   // Ids of the parcels the block's MF lines wrote
    int hallazgos = 0;              // ERR lines read, numbering the findings from 1
    QHash<QString, int> titulares;  // subrogated holders read, by table, numbering them from 1
    // The rows the block's lines inserted, by table (a copy of a replaced application's parcels counts as one): the
    // application is new, so a table without any holds none of its rows and its page counts ask nothing.
    QHash<QString, int> filas;
    QSet<QString> apicultores;  // the distinct beekeepers of its D00DAP rows, as stored
    // Subrogated breeds whose name no breed of their code has, each a line to be told once the block is written.
    QStringList razasSinNombre;
    QHash<QString, QString>& cuadros;  // ASR lists by crop, letters and zone, kept for the whole run
};

// The empty row of one of the new application's tables with its key (F + code + CIFNIF and CODSOL) in the buffer.
[[nodiscard]] Error FilaSolicitud(EstadoBloque& b, const QString& tabla);
// An error unless this block's lines made the header rows that the record's reader updates.
[[nodiscard]] Error RequiereCabecera(const EstadoBloque& b, const LineaRemesa& l);
// A new row of one of the new application's tables: its empty row with the key, the values pon sets, inserted.
[[nodiscard]] Error NuevaFila(EstadoBloque& b, const char* tabla,
                              const std::function<void(cClaseDatosADO& datos, const QString& tabla)>& pon);
// A CIF/NIF read from its parts, trimmed; empty when the parts hold a blank and eight zeros (as a writer puts none).
QString NifLeido(const QString& partes);
// Inserts the buffered row of the table in place of the row that holds the same key, as an insert-or-replace would.
[[nodiscard]] Error Reemplaza(cClaseDatosADO& datos, const QString& tabla, const QString& clave,
                              const QVariantList& valores);

}  // namespace Importar
