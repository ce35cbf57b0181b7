/*
 * Works out which toolbar tools the livestock window offers, as a list of tool and on/off steps.
 * EstadoHerramientas builds it from the mode, the tab, the line counts and the flags, and also
 * updates the modified flags, so a call changes state as well as answering. The two Marca
 * functions guard the edit state: the first change yields steps, the following ones an empty list.
 */
#include "livestock/estado_ganaderas.h"

#include "shell/db/solicitud_cerrada.h"

namespace Ganaderia {

namespace {

void paso(ToolStates& s, const char* id, bool on) { s.append({QString::fromLatin1(id), on}); }


}  // namespace

const QStringList& HerramientasNavegacion()
{
    static const QStringList ids{
        QStringLiteral("ID_Primerregistro"), QStringLiteral("ID_Anterior"),      QStringLiteral("ID_Siguiente"),
        QStringLiteral("ID_Ultimo"),         QStringLiteral("ID_Fila_Anterior"), QStringLiteral("ID_Fila_Siguiente"),
        QStringLiteral("ID_Siguientefila"),  QStringLiteral("ID_Filaanterior"),  QStringLiteral("ID_Ultimafila")};
    return ids;
}

ToolStates EstadoHerramientas(EstadoVentana& e, Modo modo, Pestana p, int lineas, int lineasPGR)
{
    ToolStates s;
    const bool hay = lineas >= 1;
    switch (modo) {
    case Modo::Edicion:
        e.bModificado = true;
        paso(s, "ID_Deshacer", true);
        paso(s, "ID_Borrar", false);
        paso(s, "ID_Guardar_Cerrar", true);
        if (p == kPGR) {
            paso(s, "ID_Guardar_Nuevo", lineasPGR < kMaxLineasPGR);
            // During an edit the insert tool stays on only while the application has no D00PGR
            // row.
            paso(s, "ID_Insertarnuevo", e.bNuevoPGR);
        } else if (p == kVN || p == kOVICAP || p == kLAC) {
            paso(s, "ID_Guardar_Nuevo", false);
        }
        break;
    case Modo::Guardado:
        e.bModificado = false;
        e.bModificadoPGR = false;
        paso(s, "ID_Deshacer", false);
        paso(s, "ID_Guardar_Nuevo", false);
        paso(s, "ID_Guardar_Cerrar", false);
        // Deleting the form needs a stored D00PGR row, and the summary needs at least one holding
        // line.
        paso(s, "ID_BorraImpreso", !e.bNuevoPGR);
        paso(s, "ID_Resumen", lineasPGR >= 1);
        switch (p) {
        case kPGR:
            // With the limit of 12, 11 lines leave the insert tool on and 12 turn it off.
            paso(s, "ID_Insertarnuevo", lineas < kMaxLineasPGR && !e.bNuevo);
            paso(s, "ID_Borrar", hay && !e.bNuevo);
            break;
        case kSM1:
            paso(s, "ID_Insertarnuevo", lineas < kMaxLineasSM1);
            paso(s, "ID_Borrar", hay);
            break;
        case kRazas:
        case kSM4:
            paso(s, "ID_Insertarnuevo", true);
            paso(s, "ID_Borrar", hay);
            break;
        case kSubrogSM2:
        case kSubrogSM4:
            paso(s, "ID_Insertarnuevo", !e.bNuevo);
            paso(s, "ID_Borrar", hay);
            break;
        default:  // VN, OVICAP, LAC: forms without lines
            paso(s, "ID_Borrar", false);
            break;
        }
        break;
    case Modo::Navegacion:
        for (const QString& id : HerramientasNavegacion()) s.append({id, e.bNavegacion});
        switch (p) {
        case kPGR:
            paso(s, "ID_Insertarnuevo", lineas < kMaxLineasPGR);
            paso(s, "ID_Borrar", hay && !e.bNuevo);
            paso(s, "ID_Selecciona", false);
            paso(s, "ID_Invertir", false);
            break;
        case kVN:
        case kOVICAP:
            paso(s, "ID_Guardar_Nuevo", false);
            paso(s, "ID_Insertarnuevo", false);
            paso(s, "ID_Borrar", false);
            paso(s, "ID_Invertir", true);
            paso(s, "ID_Selecciona", true);
            break;
        case kSM1:
        case kSubrogSM2:
        case kSubrogSM4:
            paso(s, "ID_Borrar", hay);
            paso(s, "ID_Invertir", false);
            paso(s, "ID_Selecciona", false);
            paso(s, "ID_BorraImpreso", !e.bNuevo);
            break;
        case kRazas:
        case kSM4:
            paso(s, "ID_Borrar", hay);
            paso(s, "ID_Invertir", false);
            paso(s, "ID_Selecciona", false);
            paso(s, "ID_BorraImpreso", false);
            paso(s, "ID_Insertarnuevo", true);
            break;
        default:  // LAC
            break;
        }
        break;
    }
    // Applied last, to the finished list, so that no branch above can switch a writing tool back
    // on for a closed application.
    return Funciones::HerramientasSegunCierre(s, e.bCerrada);
}

ToolStates MarcaModificado(EstadoVentana& e, Pestana p, int lineas, int lineasPGR)
{
    // bCargando keeps the program's own filling of a form from counting as a change by the user.
    if (e.bModificado || e.bCargando) return {};
    return EstadoHerramientas(e, Modo::Edicion, p, lineas, lineasPGR);
}

ToolStates MarcaModificadoPGR(EstadoVentana& e, int lineasPGR)
{
    // The edit state sets bModificado, so its value is kept here and put back below; the header's
    // change is remembered in bModificadoPGR alone.
    const bool antes = e.bModificado;
    ToolStates s;
    if (!e.bModificadoPGR && !e.bCargando) {
        // The grid of this tab is the premium form's own, so one count serves for both parameters.
        s = EstadoHerramientas(e, Modo::Edicion, kPGR, lineasPGR, lineasPGR);
        e.bModificadoPGR = true;
    }
    e.bModificado = antes;
    return s;
}

}  // namespace Ganaderia
