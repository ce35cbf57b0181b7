/*
 * Exercises an applicant's entitlements: the identifier check, saving and list order, option
 * clicks and the grid row. The database tests write through GuardarDerecho, renumber, then read
 * D00DER back with plain SQL, so they check stored rows and not just return values. Messages
 * collect in p, and renumbering and deleting return an error that converts to false on success.
 * The option and grid tests work on plain values.
 */
#include "applicants/derechos.h"
#include "applicants/fichas_solicitante.h"
#include "registro_fixture.h"

using namespace Solicitantes;

namespace {
const QString kCif = QStringLiteral("12345678Z");

Derecho derecho(const QString& id, int tipo, int origen, double importe, bool sup = false)
{
    Derecho d;
    d.identificador = id;
    d.tipo = tipo;
    d.origen = origen;
    d.participacion = 100;
    d.importe = importe;
    d.comunidad = QStringLiteral("01");
    d.justificaSuperficie = sup;
    return d;
}
}  // namespace

class DerechosTab : public RegistroTest {};

TEST_F(DerechosTab, IdentifierCheck)
{
    const QString longitud = "Indentificador de derecho incorrecto, debe tener 15 posiciones";
    const QString formato = "Formato de indentificador de derecho incorrecto,no cumple con el formato DPUNNNNNNNNNNNN";
    const std::pair<const char*, QString> casos[] = {
        {"dpu000000000123", {}},      {"DPU00000000012", longitud}, {"", longitud},
        {"DPU00000000012A", formato}, {"XPU000000000123", formato},
    };
    // The log is cleared each round, so texts holds only this identifier's message. Length is
    // checked before format: 14 characters give the length message, while 15 with a final letter
    // or a wrong prefix give the format one. Lower-case dpu is accepted.
    for (const auto& [id, mensaje] : casos) {
        p.log.clear();
        EXPECT_EQ(CompruebaIdDerecho(QString::fromLatin1(id), p), mensaje.isEmpty()) << id;
        EXPECT_EQ(p.texts(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje}) << id;
    }
}

TEST_F(DerechosTab, DeletedEntitlementsLeaveAGapThatRenumberingCloses)
{
    // Reserve after initial allocation; within an origin set-aside, special with area, the rest; value descending;
    // equal values by number.
    const Derecho guardados[] = {
        derecho("DPU000000000005", 2, 2, 300),      derecho("DPU000000000004", 2, 1, 100),
        derecho("DPU000000000003", 2, 1, 100),      derecho("DPU000000000002", 2, 1, 500),
        derecho("DPU000000000001", 3, 1, 50, true), derecho("DPU000000000006", 1, 1, 10),
    };
    const OpcionesDerechos opciones{true};
    for (const Derecho& d : guardados) ASSERT_TRUE(GuardarDerecho(datos, p, kCif, d, opciones).escrito);
    ASSERT_FALSE(RenumerarDerechos(datos, kCif));
    // Class outranks value: 6 (worth 10) and 1 (worth 50) precede 2 (worth 500). Origin outranks
    // both, so 5 comes last with 300. 3 and 4 tie at 100 and fall back to their number.
    EXPECT_EQ(
        t.scalar("SELECT group_concat(FDERNUMDER, ' ') FROM (SELECT * FROM D00DER ORDER BY FDERNUMORD)").toString(),
        "6 1 2 3 4 5");

    // A delete leaves a gap that renumbering closes.
    ASSERT_FALSE(BorrarDerechos(datos, kCif, {"DPU000000000002", "DPU000000000003"}));
    ASSERT_FALSE(RenumerarDerechos(datos, kCif));
    // Positions 3 and 4 were emptied, so right 4 moves from 5 to 3 and right 5 from 6 to 4.
    EXPECT_EQ(t.scalar("SELECT group_concat(FDERNUMORD || '=' || FDERNUMDER, ' ') FROM (SELECT * FROM D00DER ORDER BY "
                       "FDERNUMORD)")
                  .toString(),
              "1=6 2=1 3=4 4=5");
}

TEST_F(DerechosTab, OptionClicks)
{
    // The first two flags form one exclusive group and the last three another. Ticking one clears
    // only its own group, and unticking A2 does not bring the first flag back.
    OpcionesDerechos o{true, false, true, false, false};
    MarcaOpcion(o, Opcion::A2, true);
    EXPECT_EQ(o, (OpcionesDerechos{false, true, true, false, false}));
    MarcaOpcion(o, Opcion::B2, true);
    EXPECT_EQ(o, (OpcionesDerechos{false, true, false, true, false}));
    MarcaOpcion(o, Opcion::B3, true);
    EXPECT_EQ(o, (OpcionesDerechos{false, true, false, false, true}));
    MarcaOpcion(o, Opcion::A2, false);
    EXPECT_EQ(o, (OpcionesDerechos{false, false, false, false, true}));
    EXPECT_DOUBLE_EQ(UGMMinima(12.5), 6.25);
}

TEST_F(DerechosTab, GridRow)
{
    Derecho d = derecho("DPU000000000042", 3, 2, 250.5, true);
    d.participacion = 50;
    const QVariantList fila = FilaDerecho(d, 3, "MERIDANIA");
    ASSERT_EQ(fila.size(), 14);
    EXPECT_EQ(fila.at(3).toString(), "ESPECIAL");
    EXPECT_EQ(fila.at(4).toDouble(), 50);
    EXPECT_EQ(fila.at(6).toString(), "02");
    EXPECT_EQ(fila.at(7).toString(), "PROVISIONAL");
    EXPECT_EQ(fila.at(10).toInt(), 1);
}
