#include <gtest/gtest.h>

#include "printing/paginacion.h"
#include "printing/paginas_fixture.h"

using Impresion::Paginas;

TEST(Paginacion, SheetsOfNLinesAtKASheet)
{
    struct Caso {
        int n, k, hojas;
    };
    for (const Caso c : {Caso{0, 5, 0}, Caso{0, 25, 0}, Caso{1, 5, 1}, Caso{5, 5, 1}, Caso{6, 5, 2}, Caso{24, 25, 1},
                         Caso{25, 25, 1}, Caso{26, 25, 2}, Caso{64, 64, 1}, Caso{65, 64, 2}}) {
        SCOPED_TRACE(testing::Message() << c.n << "/" << c.k);
        EXPECT_EQ(Paginas(c.n, c.k), c.hojas);
    }
}

class CuentaPaginas : public PaginasFixture {};

TEST_F(CuentaPaginas, ParcelFormsCountTheirEnclosureLines)
{
    struct Caso {
        int impreso, lineas;
        const char* campo;
        int hojas;
    };
    int k = 0;
    for (const Caso c : {Caso{1, 11, "FIMPNPAC1", 1}, Caso{1, 12, "FIMPNPAC1", 2}, Caso{3, 9, "FIMPNCAS", 1},
                         Caso{3, 10, "FIMPNCAS", 2}}) {
        SCOPED_TRACE(testing::Message() << c.campo << " " << c.lineas);
        const int sol = nueva(OficinaImpresion::kPersona, {"FDECPUNICO", "FDECFRUCAS"});
        parcelas(OficinaImpresion::kPersona, sol, c.impreso, c.lineas, 100 + ++k);
        EXPECT_EQ(cuentaCampo(OficinaImpresion::kPersona, sol, c.campo), c.hojas);
        EXPECT_EQ(pagina("FIMPNRAS"), 1);
    }
}
