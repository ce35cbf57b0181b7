/*
 * Checks which toolbar tools are enabled for each mode, tab, row count and new-record flag, and
 * the small functions that move between records and build caption texts. EstadoEdicion returns a
 * sequence of enable steps, which the helper folds into one final state per tool before the tests
 * look at it. Everything here is a plain function call with no database.
 */
#include <QHash>

#include <gtest/gtest.h>

#include "applicants/estado_edicion.h"

using namespace Solicitantes;

namespace {
// The tools' final states after the steps.
QHash<QString, bool> final(const ToolStates& pasos)
{
    QHash<QString, bool> h;
    // Inserting an id again replaces its value, so the last step for a tool wins.
    for (const auto& c : pasos) h.insert(c.id, c.enabled);
    return h;
}
}  // namespace

TEST(EstadoEdicion, EditingAndSavedStates)
{
    auto e = final(EstadoEdicion(Modo::Editando, kRecintos, 3, false));
    EXPECT_TRUE(e["ID_Guardar_Cerrar"] && e["ID_Guardar_Nuevo"] && e["ID_Deshacer"]);
    // Indexing a tool that no step mentions yields false, so this also passes for a tool left out
    // of the steps.
    EXPECT_FALSE(e["ID_Insertarnuevo"] || e["ID_Notas"] || e["ID_Autorizacion"]);

    auto g = final(EstadoEdicion(Modo::Guardado, kRecintos, 3, true));
    EXPECT_FALSE(g["ID_Guardar_Cerrar"] || g["ID_Deshacer"]);
    EXPECT_FALSE(g["ID_Insertarnuevo"]);  // a new record is being entered
    EXPECT_TRUE(g["ID_Notas"]);
}

TEST(EstadoEdicion, BrowsingByTab)
{
    // The tools in on must end enabled and those in off disabled. With no rows, for example, the
    // general tab loses ID_Borrar but keeps ID_Buscar.
    struct Caso {
        int pestana, filas;
        bool nuevo;
        QStringList on, off;
    } casos[] = {
        {kGeneral, 5, false, {"ID_Borrar", "ID_Notas", "ID_Autorizacion", "ID_Buscar", "ID_Imprimir"}, {"ID_Torvel"}},
        {kGeneral, 0, false, {"ID_Buscar", "ID_Insertarnuevo"}, {"ID_Borrar", "ID_Notas", "ID_Autorizacion"}},
        {kRecintos, 2, true, {"ID_SIGOLEI", "ID_Notas"}, {"ID_Borrar", "ID_Imprimir", "ID_Insertarnuevo"}},
        {kExplotaciones, 1, false, {"ID_Torvel", "ID_Borrar"}, {"ID_Sexo", "ID_SIGOLEI"}},
        {kCrotales, 0, false, {"ID_Sexo", "ID_Tipo", "ID_Buscar"}, {"ID_Borrar", "ID_Torvel"}},
        {kDer, 4, false, {"ID_Notas", "ID_Borrar"}, {"ID_Imprimir", "ID_Buscar", "ID_Autorizacion", "ID_DerechosRPU"}},
        {kDerechosRPU, 4, false, {"ID_DerechosRPU", "ID_ReOrdenarDerechos", "ID_Borrar"}, {"ID_Imprimir"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pestana);
        const auto h = final(EstadoEdicion(Modo::Navegando, c.pestana, c.filas, c.nuevo));
        for (const QString& id : c.on) EXPECT_TRUE(h.value(id)) << id.toStdString();
        // The default of true makes a tool absent from the steps fail here, so each one listed in
        // off must be disabled explicitly.
        for (const QString& id : c.off) EXPECT_FALSE(h.value(id, true)) << id.toStdString();
    }
}

TEST(EstadoEdicion, NavigationAndTexts)
{
    // Arguments are tool, current row and row count. Moves stop at the ends: from row 4 of 5, next
    // stays at 4. Row -1 means none, so next from there gives 0, while an empty list or a tool
    // that does not move gives -1.
    EXPECT_EQ(MoverRegistro("ID_Primerregistro", 3, 5), 0);
    EXPECT_EQ(MoverRegistro("ID_Ultimafila", 0, 5), 4);
    EXPECT_EQ(MoverRegistro("ID_Anterior", 3, 5), 2);
    EXPECT_EQ(MoverRegistro("ID_Filaanterior", 0, 5), 0);
    EXPECT_EQ(MoverRegistro("ID_Siguientefila", 4, 5), 4);
    EXPECT_EQ(MoverRegistro("ID_Fila_Siguiente", -1, 5), 0);
    EXPECT_EQ(MoverRegistro("ID_Siguiente", -1, 0), -1);
    EXPECT_EQ(MoverRegistro("ID_Borrar", 1, 5), -1);
    // The null third part adds nothing, not even a trailing blank.
    EXPECT_EQ(NombreSolicitante("ANA  ", " PÉREZ ", QVariant()), "ANA  PÉREZ");
    EXPECT_EQ(TextoCuenta("ANA PÉREZ GIL", 3, kRecintos), "ANA PÉREZ GIL: 3 recintos");
    EXPECT_EQ(TextoCuenta("ANA PÉREZ GIL", 1, kExplotaciones), "ANA PÉREZ GIL: 1 explotación");
    EXPECT_EQ(TextoSolicitantes(12), "12 solicitantes");
    EXPECT_EQ(TextoSolicitantes(1), "1 solicitante");
}
