#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include "shell/db/funciones_solicitud.h"

// The header of an application as the application window holds it, which its controls fill and its save writes.
namespace Solicitudes {

// Dependent data the user agreed to lose while unchecking aid lines; the save carries them out.
enum Pendiente : unsigned {
    PendCascara = 1u << 0,    // nut form data of D00DE1
    PendLegumbres = 1u << 1,  // pulses data of D00DE1
    PendAzucar = 1u << 2,     // D00CTA rows
    PendAPI = 1u << 3,        // D00DAP rows
    PendVacas = 1u << 4,      // suckler-cow form
    PendPRO = 1u << 5,        // D00PRO rows
    PendCarne = 1u << 6,      // beef-quality data of D00PGR
    PendIC = 1u << 7,         // D00ICR row
    PendAgro = 1u << 8,       // agri-environmental data
    PendSubrog = 1u << 9,     // D00SM4 rows
    PendOvpCal = 1u << 10,    // ovine/caprine form
    PendOvpVul = 1u << 11,
    PendCapVul = 1u << 12,
    PendLacCal = 1u << 13,  // dairy form
    PendLacVul = 1u << 14,
    PendSubmedida1 = 1u << 15,  // D00SM1 rows and the 1A and 1B holders of D00TSU
    PendPrima1 = 1u << 16,      // the 1B holders of D00TSU
    PendSubmedida2 = 1u << 17,  // D00RAZ rows of S2
    PendSubmedida4 = 1u << 18,  // D00SM4, D00EX4 and the sub-measure 4 transhumance of D00GAN
};

// The header of one application as the window holds it.
struct CabeceraSolicitud {
    QString cifNif;
    int solicitud = 0;
    bool nueva = false;
    bool modificacion = false;             // LetModifi
    bool complementariaRemolacha = false;  // LetComplementariaRemolacha
    QMap<QString, bool> marcas;            // D00DEC marks by column name; a mark not given is False
    QMap<QString, int> anios;              // documentation years by column name; 0 for the blank entry
    QString otroOrganismo;                 // FDECDESOTR
    QString observaciones;                 // FDE3OBSERV
    QString motivo;                        // FDE2OBSMOD
    bool solicitudIndividual = false;      // FDE2SOLIND
    bool ayudasDirectas = false;           // FDE2AYUDIR
    bool ayudasMedidas = false;            // FDE2AYUMED
    Funciones::EstadoSolicitud estado = Funciones::EstadoSolicitud::Abierta;  // FDE2ESTPAC as loaded
    QString fechaPresentacion;                                                // FDE2FECPAC as loaded
    QString tipoProductor;                                                    // FDE3TIPPRD as loaded
    QString cifOPC;                // FDE1CIFOPC as loaded: the nut form holds data
    QString nifLegumbres;          // FDE1LEGNIF as loaded: the pulses form holds data
    bool marcasCambiadas = false;  // an aid mark changed
    bool otrosCambiados = false;   // other header data changed
    unsigned pendientes = 0;       // Pendiente flags
    // Fecha_Modificacion of D00DEC, D00DE1, D00DE2 and D00DE3 as the window last read them: the save writes over
    // rows only another writer has not changed since (a table without its stamp here is checked against the row
    // as the save reads it).
    QMap<QString, QVariant> sellos;

    bool marca(const char* columna) const { return marcas.value(QLatin1String(columna)); }
};

}  // namespace Solicitudes
