/*
 * Checks the list from which applications are chosen for a remittance, going from the wording of
 * its caption to the rows its queries return. The caption, selection and tool tests pass plain
 * values to the functions, with a fake prompter standing in for the user's answers. The list test
 * closes and remits applications in the fixture's office, stores a filter with a parameter call
 * and only then runs the matching query, because the query itself receives no filter.
 */
#include <gtest/gtest.h>

#include "oficina_remesa.h"
#include "remittance/lista_remesar.h"
#include "shell/db/cclasedatosado.h"
#include "shell/session/listas.h"
#include "support/fake_prompter.h"

namespace {

TEST(CriterioRemesa, TheCaptionOfAProvinceOfEveryProvinceAndOfTheSpecialRemittance)
{
    // Only three flags are set; the others keep their defaults and must come out as the negative
    // wordings, such as SIN SUPERFICIES.
    Remesar::CriteriosRemesa c;
    c.pac = true;
    c.ic = true;
    c.remesadas = true;
    EXPECT_EQ(Remesar::TextoCriterio(QStringLiteral("ALTAVERA"), c, false),
              QStringLiteral("Listado de  para la provincia de ALTAVERA,PAC,NO AGROAMBIENTAL,SIN SUPERFICIES,SIN "
                             "GANADERIA,CON ayuda ZMZD,CERRADAS Y/O REMESADAS"));
    Remesar::CriteriosRemesa d;
    d.amb = d.superficie = d.ganaderia = true;
    EXPECT_EQ(Remesar::TextoCriterio(QStringLiteral("ZARCEDA"), d, false),
              QStringLiteral("Listado de  para la provincia de ZARCEDA,NO PAC,AGROAMBIENTAL,CON SUPERFICIES,CON "
                             "GANADERIA,SIN ayuda ZMZD,CERRADAS"));
    // A null province counts as every province. The flags still set in c must then leave no trace
    // in the caption.
    for (const QString& todas : {QStringLiteral("TODAS"), QString()})
        EXPECT_EQ(Remesar::TextoCriterio(todas, c, false), QStringLiteral("Listado de  para TODAS las provincias"));
    EXPECT_EQ(Remesar::TextoCriterio(QStringLiteral("TODAS"), c, true),
              QStringLiteral("Listado de  para TODAS las provincias\nRemesa específica para solicitudes incompletas "
                             "dentro del plazo de presentación."));
    // The province goes in as Altavera and must come out in capitals.
    EXPECT_EQ(Remesar::TextoProvinciaDisponible(QStringLiteral("Altavera"), false),
              QStringLiteral("Listado de DECLARACIONES disponibles en la provincia de ALTAVERA"));
}

// Rows that break no rule together: they differ only in the CIF/NIF, the index padded to eight
// digits and a Z, so row 7 is 00000007Z. Each case below then spoils just the field its rule looks
// at.
QList<Remesar::FilaRemesar> filasIguales(int n)
{
    QList<Remesar::FilaRemesar> f;
    for (int i = 0; i < n; ++i)
        f.append(
            {QStringLiteral("%1Z").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("03"), 0, QStringLiteral("01")});
    return f;
}

TEST(SeleccionRemesa, TheRulesInTheirOrder)
{
    const QString cien =
        QStringLiteral("No se pueden remesar más de 100 solicitudes a la vez. ¿Quiere seleccionar 100?");
    QList<int> todas;
    for (int i = 0; i < 101; ++i) todas << i;
    // Rows 0 to 99. The current row, 100, lies outside them, so taking it out leaves the full
    // hundred, unlike the reversed grid below, where 99 remain.
    QList<int> cienPrimeras = todas.mid(0, 100);
    cienPrimeras.removeAll(100);
    // The grid sorted the other way: its first 100 rows are 100 down to 1, the current row (100) then taken out.
    const QList<int> alReves(todas.rbegin(), todas.rend());
    const QList<int> cienAlReves = alReves.mid(1, 99);

    QList<Remesar::FilaRemesar> mismo = filasIguales(3);
    mismo[1].cifNif = mismo[0].cifNif;
    QList<Remesar::FilaRemesar> provincias = filasIguales(3);
    provincias[1].provincia = QStringLiteral("09");
    QList<Remesar::FilaRemesar> modificacion = filasIguales(3);
    modificacion[1].modificacion = 1;
    QList<Remesar::FilaRemesar> fuera = filasIguales(3);
    fuera[2].comunidad = QStringLiteral("02");
    // Breaks two rules at once: row 1 repeats the applicant of row 0 and row 2 is of another
    // province. Only the message about the applicant is expected, though both rows leave the
    // selection.
    QList<Remesar::FilaRemesar> dosReglas = filasIguales(3);
    dosReglas[1].cifNif = dosReglas[0].cifNif;
    dosReglas[2].provincia = QStringLiteral("09");

    const struct {
        const char* caso;
        QList<Remesar::FilaRemesar> filas;
        QList<int> seleccion;
        int actual;
        bool especial;
        // Empty where no question is expected; the rules that merely show a message need no
        // answer.
        std::deque<Answer> respuestas;
        QList<int> queda;
        // Compared as a whole, so an extra message fails the case just as a missing one does.
        QStringList dicho;
        // Rows in the order the grid shows them. The default lets the cases that don't depend on
        // sorting leave it out.
        QList<int> ordenGrid = {};
    } casos[] = {
        {"101 rows, Yes", filasIguales(101), todas, 100, false, {Answer::Yes}, cienPrimeras, {cien}},
        {"101 rows, No", filasIguales(101), todas, 100, false, {Answer::No}, {}, {cien}},
        {"101 rows sorted the other way, Yes",
         filasIguales(101),
         todas,
         100,
         false,
         {Answer::Yes},
         cienAlReves,
         {cien},
         alReves},
        {"101 rows in the special remittance", filasIguales(101), todas, 100, true, {}, todas, {}},
        {"one applicant",
         mismo,
         {0, 1},
         1,
         false,
         {},
         {0},
         {QStringLiteral("No puede remesar varias solicitudes de un mismo solicitante")}},
        {"two provinces",
         provincias,
         {0, 1},
         1,
         false,
         {},
         {0},
         {QStringLiteral("No puede remesar solicitudes de distintas provincias")}},
        {"in term and modification",
         modificacion,
         {0, 1},
         1,
         false,
         {},
         {0},
         {QStringLiteral("No puede incluir solicitudes en plazo y modificaciones en la misma remesa")}},
        {"another community",
         fuera,
         {0, 2},
         2,
         false,
         {},
         {0},
         {QStringLiteral("Sólo se pueden remesar solicitudes de la Comunidad Autónoma de Meridania")}},
        {"one rule a pass",
         dosReglas,
         {0, 1, 2},
         2,
         false,
         {},
         {0},
         {QStringLiteral("No puede remesar varias solicitudes de un mismo solicitante")}},
        {"nothing clashes", filasIguales(3), {0, 2}, 2, false, {}, {0, 2}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new prompter for each case, so that neither texts nor unused answers pass to the next.
        FakePrompter p;
        p.answers = c.respuestas;
        EXPECT_EQ(Remesar::CompruebaSeleccion(c.filas, c.seleccion, c.actual, c.especial, p, c.ordenGrid), c.queda);
        EXPECT_EQ(p.texts(), c.dicho);
    }
}

TEST(HerramientasRemesa, RemitNeedsASelectionAndATargetNotesOneRow)
{
    // Remitting takes at least one row plus either the telematic way or a destination; notes take
    // exactly one row, whatever the target. With no rows a destination of /tmp enables nothing.
    const struct {
        int filas;
        bool telematica;
        const char* destino;
        bool remesar, notas;
    } casos[] = {
        {0, true, "", false, false},     {1, true, "", true, true},        {1, false, "", false, true},
        {2, false, "/tmp", true, false}, {0, false, "/tmp", false, false},
    };
    for (const auto& c : casos) {
        const Remesar::HerramientasRemesar h =
            Remesar::EstadoHerramientas(c.filas, c.telematica, QLatin1String(c.destino));
        EXPECT_EQ(h.remesar, c.remesar) << c.filas << c.telematica << c.destino;
        EXPECT_EQ(h.notas, c.notas) << c.filas << c.telematica << c.destino;
    }
}

class ListaRemesar : public ::testing::Test, public OficinaRemesa {
protected:
    // The CIF/NIF and number of the list's rows.
    QStringList lista(const QString& consulta)
    {
        Error e;
        const RowList r = datos.EjecutaQuery(consulta, e);
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_FALSE(e) << e.description.toStdString();
        QStringList out;
        for (int f = 0; f < r.rowCount(); ++f)
            out << r.value(f, 0).toString() + QLatin1Char('/') +
                       r.value(f, r.columnIndex(QStringLiteral("Solicitud"))).toString();
        return out;
    }
};

TEST_F(ListaRemesar, TheNormalListHoldsClosedApplicationsAndTheSpecialOneRemittedOnesToo)
{
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_GE(cierra(kGanadero), 0);
    // Only the second applicant is remitted, after being closed, which leaves one application in
    // each state for the filters to tell apart.
    ASSERT_TRUE(remesa({ganadero1()}).registrada);
    Remesar::FiltroRemesa f;
    f.remesadas = 0;
    ASSERT_FALSE(Remesar::ParametrosLista(datos, sesion, f));
    EXPECT_EQ(lista(Remesar::kConsultaRemesar), QStringList({kPersona + QStringLiteral("/1")}));
    f.remesadas = 1;
    // The changed filter has to be stored again before the query can see it.
    ASSERT_FALSE(Remesar::ParametrosLista(datos, sesion, f));
    EXPECT_EQ(lista(Remesar::kConsultaRemesar),
              QStringList({kGanadero + QStringLiteral("/1"), kPersona + QStringLiteral("/1")}));
    ASSERT_FALSE(Remesar::ParametrosListaEspecial(datos, sesion, QStringLiteral("%")));
    EXPECT_EQ(lista(Remesar::kConsultaEspecial),
              QStringList({kGanadero + QStringLiteral("/1"), kPersona + QStringLiteral("/1")}));

    // An ordinary user sees the applicants whose entity code ends in his code.
    tSesion usuario;
    usuario.sTipoUsuario = QStringLiteral("N");
    usuario.sCodigoUsuario = QStringLiteral("0002");
    EXPECT_EQ(Funciones::CodigoEntidadUsuario(usuario), QStringLiteral("_____0002"));
    ASSERT_FALSE(Remesar::ParametrosLista(datos, usuario, f));
    EXPECT_TRUE(lista(Remesar::kConsultaRemesar).isEmpty());
    Error e;
    EXPECT_EQ(Remesar::CodigoProvincia(datos, QStringLiteral("ALTAVERA"), e), QStringLiteral("03"));
    // TODAS becomes the LIKE wildcard, the same value the special list was given above.
    EXPECT_EQ(Remesar::CodigoProvincia(datos, QStringLiteral("TODAS"), e), QStringLiteral("%"));
    EXPECT_FALSE(e);
}

}  // namespace
