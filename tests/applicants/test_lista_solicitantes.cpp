/*
 * Exercises the applicants list from loading to deletion on the database that the RegistroTest
 * fixture provides. Tests insert applicants, call the list functions and compare either the
 * returned cells or what is left in the tables. Loaded lists are stored column first, then row, so
 * cells are read as lista.at(column).at(row). The deletion test also depends on a second user's
 * presence, taken before the deletion starts and held until the test ends.
 */
#include "applicants/comandos_solicitantes.h"
#include "applicants/estado_edicion.h"
#include "applicants/lista_solicitantes.h"
#include "registro_fixture.h"
#include "shell/text/presence.h"

using namespace Solicitantes;

namespace {
// Keeps the progress texts in order and ignores the numbers. Because cancelled answers false, a
// deletion run is not stopped from here.
struct ProgresoRegistrado : ProgressSink {
    QStringList textos;
    void setRange(int, int) override {}
    void setValue(int) override {}
    void setText(const QString& t) override { textos << t; }
    bool cancelled() const override { return false; }
};
}  // namespace

class ListaSolicitantes : public RegistroTest {
protected:
    Error e_;
    QStringList cifs(const QString& filtro)
    {
        Funciones::RowArray lista;
        // Starting at -1 means that a load which left the count unset would yield an empty list,
        // not a stray row.
        int filas = -1, columnas = 0;
        EXPECT_FALSE(CargaListaSolicitantes(datos, filtro, lista, filas, columnas));
        EXPECT_EQ(columnas, kColumnasLista);
        QStringList out;
        for (int r = 0; r < filas; ++r) out << lista.at(kColCifNif).at(r).toString();
        return out;
    }
};

TEST_F(ListaSolicitantes, UsersSeeTheirOwnAdministratorsAll)
{
    solicitante("B00000001", "ZAPATA");
    solicitante("B00000002", "ALONSO", "0002");
    solicitante("B00000003", "MARTÍN", "0001", "999");  // municipality missing from the reference table
    EXPECT_EQ(FiltroUsuario("S", "0001"), "%");
    EXPECT_EQ(FiltroUsuario("U", "0002"), "0002");
    // The order is by name (ALONSO, MARTÍN, ZAPATA), not by CIF/NIF or insertion. B00000003 stays
    // in the list although its municipality cannot be looked up.
    EXPECT_EQ(cifs("%"), (QStringList{"B00000002", "B00000003", "B00000001"}));
    EXPECT_EQ(cifs("0001"), (QStringList{"B00000003", "B00000001"}));
}

TEST_F(ListaSolicitantes, ListRowColumns)
{
    solicitante("B00000001", "ZAPATA");
    t.exec("UPDATE D00SOL SET FSOLAP1CON = 'RUIZ', FSOLNOMCON = 'LUIS'");
    t.exec("INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN) VALUES (1, 'B00000001', '2071')");
    solicitud("B00000001", 1, 0);
    solicitud("B00000001", 2, 0);
    Funciones::RowArray lista;
    int filas = 0, columnas = 0;
    ASSERT_FALSE(CargaListaSolicitantes(datos, "%", lista, filas, columnas));
    ASSERT_EQ(filas, 1);
    QStringList fila;
    for (int c = 0; c < columnas; ++c) fila << lista.at(c).at(0).toString();
    // An empty second surname still leaves its separator, hence the two spaces in "RUIZ  LUIS".
    // The last cell counts the two applications inserted above.
    EXPECT_EQ(fila, (QStringList{"B00000001", "ZAPATA GIL ANA", "0001234", "VILLANUEVA DE ALTAVERA", "ALTAVERA",
                                 "CAJA DE AHORROS DE ALTAVERA", "RUIZ  LUIS", "2"}));

    CeldasSolicitante c;
    c.cifNif = "B00000001";
    c.apellido1 = "ZAPATA ";
    c.nombre = "ANA";
    c.apellido1Representante = "RUIZ";
    c.nombreRepresentante = "LUIS";
    EXPECT_EQ(FilaListaSolicitante(c).at(kColSolicitante).toString(), "ZAPATA  ANA");
    // A row built from the form's cells has seven columns, one fewer than the eight of the loaded
    // row above.
    EXPECT_EQ(FilaListaSolicitante(c).size(), 7);
}

TEST_F(ListaSolicitantes, MultiDeleteSkipsAnApplicantLockedByAnotherSession)
{
    t.exec("INSERT INTO M00USU (FUSUCODIGO, FUSUNOMBRE) VALUES ('0002', 'MARÍA')");
    Error e;
    HeldFile otra = Presence::take(t.folder(), "0002", &e);  // another workstation logged on as 0002
    ASSERT_TRUE(otra.isHeld());
    solicitante("B00000001", "ALONSO");
    // The last argument sets Bloqueo to 0002, the user whose presence is held above.
    solicitante("B00000002", "BLANCO", "0001", "001", "0002");
    solicitante("B00000003", "CASTRO");
    t.exec("INSERT INTO D00PCA (Id, FPCACIFNIF) VALUES (1, 'B00000001'), (2, 'B00000002')");

    ProgresoRegistrado progreso;
    // A locked applicant is skipped without ending the run: B00000003 is still deleted after
    // B00000002 is refused, and the refused one also gets its progress text.
    const auto res = BorrarSolicitantes(datos, p, progreso, {"B00000001", "B00000002", "B00000003"});
    EXPECT_FALSE(res.detenido);
    EXPECT_EQ(res.borrados, (QStringList{"B00000001", "B00000003"}));
    EXPECT_EQ(progreso.textos, (QStringList{"Borrando 1 de 3 solicitantes", "Borrando 2 de 3 solicitantes",
                                            "Borrando 3 de 3 solicitantes"}));
    ASSERT_EQ(p.log.size(), 1);
    EXPECT_TRUE(p.log.first().text.contains("porque está bloqueado por el usuario MARÍA"));
    EXPECT_EQ(t.scalar("SELECT group_concat(FSOLCIFNIF) FROM D00SOL").toString(), "B00000002");
    // Deleting an applicant takes the declared enclosures along, while those of the skipped one
    // survive.
    EXPECT_EQ(t.scalar("SELECT group_concat(FPCACIFNIF) FROM D00PCA").toString(), "B00000002");
    EXPECT_EQ(t.scalar("SELECT Bloqueo FROM D00SOL").toString(), "0002");
}

TEST_F(ListaSolicitantes, ClearingTheOptionsAndSearchSources)
{
    solicitante("B00000001", "ALONSO");
    t.exec("UPDATE D00SOL SET FSOLDERPAR = 1, FSOLTODSUP = 1");
    ASSERT_FALSE(BorrarOpcionesDerechos(datos, "B00000001"));
    // In SQL one null makes the whole sum null, so the two ifnull calls let a cleared option be
    // either null or 0.
    EXPECT_EQ(cuenta("SELECT FSOLDERTOD + FSOLDERPAR + FSOLTODUGM + ifnull(FSOLTODSUP, 0) + ifnull(FSOLPARSUP, 0) "
                     "FROM D00SOL"),
              0);

    EXPECT_TRUE(OrigenBusqueda(kDer, "X").isEmpty());
    EXPECT_TRUE(OrigenBusqueda(kCrotales, "O'X").endsWith("FCROCIFNIF = 'O''X'"));
    for (int pestana : {kGeneral, kRecintos, kExplotaciones, kCrotales, kDerechosRPU}) {
        // The applicant has no rows behind most tabs, which does not matter: the query must run
        // and its result must contain the column that the tab is searched by.
        const RowList l = datos.LeerLista(OrigenBusqueda(pestana, "B00000001"), e_);
        EXPECT_FALSE(e_) << pestana << e_.description.toStdString();
        EXPECT_GE(l.columnIndex(ClaveBusqueda(pestana)), 0) << pestana;
    }
}
