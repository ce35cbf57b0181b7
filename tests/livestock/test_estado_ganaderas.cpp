/*
 * Pins which tools the livestock window switches on or off for a mode and tab, and how the
 * window's modified flags change along the way. EstadoHerramientas turns the window state, the
 * mode, the tab and two line counts into a list of steps, each setting one tool; herramientas
 * plays these steps and prints the result for comparison. The calls also change the EstadoVentana
 * passed to them, so the order of calls on one object matters in the last test.
 */
#include <QHash>

#include <gtest/gtest.h>

#include "livestock/estado_ganaderas.h"

using namespace Ganaderia;

namespace {

// The tools' final states after the steps: "+id" enabled, "-id" disabled, in id order.
QString herramientas(const ToolStates& pasos)
{
    // Inserting again under the same id replaces the value, so the last step for a tool wins, and
    // the map supplies the id order.
    QMap<QString, bool> h;
    for (const auto& c : pasos) h.insert(c.id, c.enabled);
    QStringList out;
    // The navigation tools have a test of their own and are left out here. mid(3) drops the "ID_":
    // an enabled ID_Guardar_Cerrar prints as "+Guardar_Cerrar". A tool without a step does not
    // appear at all.
    for (auto it = h.begin(); it != h.end(); ++it)
        if (!HerramientasNavegacion().contains(it.key())) out << (it.value() ? u'+' : u'-') + it.key().mid(3);
    return out.join(u' ');
}

// lineas counts the lines of the tab shown and lineasPGR those of the premium form; nuevo and
// nuevoPGR go into bNuevo and bNuevoPGR.
struct CasoHerramientas {
    const char* nombre;
    Modo modo;
    Pestana pestana;
    int lineas;
    int lineasPGR;
    bool nuevo;
    bool nuevoPGR;
    const char* esperado;
};

}  // namespace

TEST(EstadoHerramientas, EachModeEnablesTheToolsOfItsTab)
{
    // The PGR cases sit on both sides of 12 lines: with 11, Guardar_Nuevo is on while editing and
    // Insertarnuevo while browsing; with 12, both are off in those modes. The empty text for
    // browsing LAC means that no tool but the navigation ones got a step.
    const CasoHerramientas casos[] = {
        // edit state
        {"edit PGR, 11 lines", Modo::Edicion, kPGR, 11, 11, false, false,
         "-Borrar +Deshacer +Guardar_Cerrar +Guardar_Nuevo -Insertarnuevo"},
        {"edit PGR, 12 lines, form not stored", Modo::Edicion, kPGR, 12, 12, false, true,
         "-Borrar +Deshacer +Guardar_Cerrar -Guardar_Nuevo +Insertarnuevo"},
        {"edit VN", Modo::Edicion, kVN, 0, 3, false, false, "-Borrar +Deshacer +Guardar_Cerrar -Guardar_Nuevo"},
        {"edit LAC", Modo::Edicion, kLAC, 0, 3, false, false, "-Borrar +Deshacer +Guardar_Cerrar -Guardar_Nuevo"},
        {"edit breeds", Modo::Edicion, kRazas, 2, 3, false, false, "-Borrar +Deshacer +Guardar_Cerrar"},
        // saved state
        {"saved PGR, 12 lines", Modo::Guardado, kPGR, 12, 12, false, false,
         "+BorraImpreso +Borrar -Deshacer -Guardar_Cerrar -Guardar_Nuevo -Insertarnuevo +Resumen"},
        {"saved PGR, 11 lines, new line", Modo::Guardado, kPGR, 11, 11, true, false,
         "+BorraImpreso -Borrar -Deshacer -Guardar_Cerrar -Guardar_Nuevo -Insertarnuevo +Resumen"},
        {"saved PGR, none, not stored", Modo::Guardado, kPGR, 0, 0, false, true,
         "-BorraImpreso -Borrar -Deshacer -Guardar_Cerrar -Guardar_Nuevo +Insertarnuevo -Resumen"},
        {"saved VN", Modo::Guardado, kVN, 0, 2, false, false,
         "+BorraImpreso -Borrar -Deshacer -Guardar_Cerrar -Guardar_Nuevo +Resumen"},
        {"saved SM1 empty", Modo::Guardado, kSM1, 0, 0, false, true,
         "-BorraImpreso -Borrar -Deshacer -Guardar_Cerrar -Guardar_Nuevo +Insertarnuevo -Resumen"},
        {"saved SM1 one line", Modo::Guardado, kSM1, 1, 0, false, true,
         "-BorraImpreso +Borrar -Deshacer -Guardar_Cerrar -Guardar_Nuevo -Insertarnuevo -Resumen"},
        {"saved breeds", Modo::Guardado, kRazas, 0, 1, true, false,
         "+BorraImpreso -Borrar -Deshacer -Guardar_Cerrar -Guardar_Nuevo +Insertarnuevo +Resumen"},
        {"saved subrogation SM2, new line", Modo::Guardado, kSubrogSM2, 2, 1, true, false,
         "+BorraImpreso +Borrar -Deshacer -Guardar_Cerrar -Guardar_Nuevo -Insertarnuevo +Resumen"},
        {"saved OVICAP", Modo::Guardado, kOVICAP, 0, 1, false, false,
         "+BorraImpreso -Borrar -Deshacer -Guardar_Cerrar -Guardar_Nuevo +Resumen"},
        // navigation state
        {"browse PGR, 12 lines", Modo::Navegacion, kPGR, 12, 12, false, false,
         "+Borrar -Insertarnuevo -Invertir -Selecciona"},
        {"browse PGR, 11 lines, new line", Modo::Navegacion, kPGR, 11, 11, true, false,
         "-Borrar +Insertarnuevo -Invertir -Selecciona"},
        {"browse VN", Modo::Navegacion, kVN, 0, 1, false, false,
         "-Borrar -Guardar_Nuevo -Insertarnuevo +Invertir +Selecciona"},
        {"browse OVICAP", Modo::Navegacion, kOVICAP, 0, 1, false, false,
         "-Borrar -Guardar_Nuevo -Insertarnuevo +Invertir +Selecciona"},
        {"browse SM1, new line", Modo::Navegacion, kSM1, 0, 1, true, false,
         "-BorraImpreso -Borrar -Invertir -Selecciona"},
        {"browse SM4 subrogation", Modo::Navegacion, kSubrogSM4, 3, 1, false, false,
         "+BorraImpreso +Borrar -Invertir -Selecciona"},
        {"browse SM4 holdings", Modo::Navegacion, kSM4, 0, 1, false, false,
         "-BorraImpreso -Borrar +Insertarnuevo -Invertir -Selecciona"},
        {"browse LAC", Modo::Navegacion, kLAC, 0, 1, false, false, ""},
    };
    for (const CasoHerramientas& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new state for each case, since the call may alter the flags it is given.
        EstadoVentana e;
        e.bNuevo = c.nuevo;
        e.bNuevoPGR = c.nuevoPGR;
        EXPECT_EQ(herramientas(EstadoHerramientas(e, c.modo, c.pestana, c.lineas, c.lineasPGR)),
                  QString::fromLatin1(c.esperado));
    }
}

TEST(EstadoHerramientas, NavigationToolsFollowTheNavigationFlag)
{
    for (bool navegacion : {true, false}) {
        EstadoVentana e;
        e.bNavegacion = navegacion;
        // Browsing LAC yields navigation steps and nothing else, as the table above shows, so the
        // sizes can be compared and every step checked against the flag.
        const ToolStates s = EstadoHerramientas(e, Modo::Navegacion, kLAC, 0, 0);
        ASSERT_EQ(s.size(), HerramientasNavegacion().size());
        for (const ToolState& t : s) EXPECT_EQ(t.enabled, navegacion) << t.id.toStdString();
    }
}

TEST(EstadoHerramientas, EditAndSavedStatesSetAndClearTheModifiedFlags)
{
    EstadoVentana e;
    e.bNuevoPGR = false;
    // The first change returns steps and sets the flag; the flag then keeps further changes from
    // returning them again.
    EXPECT_FALSE(MarcaModificado(e, kVN, 0, 1).isEmpty());
    EXPECT_TRUE(e.bModificado);
    EXPECT_TRUE(MarcaModificado(e, kVN, 0, 1).isEmpty());  // already modified: no steps
    (void)EstadoHerramientas(e, Modo::Guardado, kVN, 0, 1);
    // The saved state was run just for its effect on e and its steps dropped. If the flag stayed
    // set, the next change would give no steps.
    EXPECT_FALSE(e.bModificado);

    // Loading marks nothing.
    e.bCargando = true;
    // bModificado is false here, the state in which a change gave steps before, so it is bCargando
    // alone that holds them back.
    EXPECT_TRUE(MarcaModificado(e, kLAC, 0, 1).isEmpty());
    EXPECT_FALSE(e.bModificado);
    // Ends the loading, which would otherwise still be in force for the calls below.
    e.bCargando = false;

    // The premium form's header alone enables saving and undo but leaves bModificado as it was.
    const ToolStates s = MarcaModificadoPGR(e, 3);
    // The comparison covers id and state together, so a step that disabled the tool would not
    // count.
    EXPECT_TRUE(s.contains(ToolState{QStringLiteral("ID_Guardar_Cerrar"), true}));
    EXPECT_TRUE(s.contains(ToolState{QStringLiteral("ID_Deshacer"), true}));
    EXPECT_FALSE(e.bModificado);
    EXPECT_TRUE(e.bModificadoPGR);
    // bModificadoPGR works like bModificado: once it is set, a further change returns nothing.
    EXPECT_TRUE(MarcaModificadoPGR(e, 3).isEmpty());
    (void)EstadoHerramientas(e, Modo::Guardado, kPGR, 3, 3);
    // Saving on the PGR tab clears the header's own flag as well, so the next header change is
    // noticed again.
    EXPECT_FALSE(e.bModificadoPGR);
}
