/*
 * Checks which enclosures CargaRecintos lists for a parcel and with what areas. SetUp stores three
 * enclosures with different use and occupation, lista turns one filtered load into a short text,
 * and the test compares that text for three filters. The filter also ends up in TABPARAMS0001,
 * where the last call stays visible.
 */
#include <gtest/gtest.h>

#include "declaration/recintos_declaracion.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_consultas.h"

using namespace Declaracion;

namespace {

const QString kCifRecintos = QStringLiteral("33333333P");

// Three enclosures in list order: A "OC" of 1.00 ha with 0.60 ha in parcel 1, B of 1.00 ha all in parcel 1, C of
// 2.00 ha with 0.50 ha in parcel 2 (the current one). All in form 1.
class ListaRecintos : public ::testing::Test, public AdoFixture {
protected:
    // Runs before each test; a fatal failure here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001")));
        t.exec(QStringLiteral("INSERT INTO M00COM (FCOMCODPRV, FCOMCODCOM, FCOMNOMBRE) VALUES ('99', '01', 'C')"));
        t.exec(QStringLiteral("INSERT INTO M00MUN (Id, FMUNCODPRV, FMUNCODMUN, FMUNNOMBRE, FMUNCODCOM, FMUNCATAST) "
                              "VALUES (990, '99', '001', 'M', '01', '901')"));
        int id = 0;
        // The enclosure number is bound a second time as FPCANUMORD, which fixes the list order as
        // 1, 2, 3.
        for (const auto& [rec, sup, uso] :
             {std::tuple{1, 1.0, "OC"}, std::tuple{2, 1.0, "TA"}, std::tuple{3, 2.0, "TA"}})
            t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, "
                                  "FPCAPARCE, FPCARECINT, FPCANUMORD, FPCASUPCAT, FPCACODUSO) VALUES "
                                  "(?, ?, '99', '901', 1, 1, ?, ?, ?, ?)"),
                   {++id, kCifRecintos, rec, rec, sup, QString::fromLatin1(uso)});
        // Each tuple holds parcel, line, enclosure and area.
        for (const auto& [pa, pac, rec, sup] :
             {std::tuple{1, 1, 1, 0.6}, std::tuple{1, 2, 2, 1.0}, std::tuple{2, 1, 3, 0.5}})
            t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, "
                                  "FPACNUMPAC, FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, "
                                  "FPACSUPSEM) VALUES (?, ?, 1, 1, ?, ?, '99', '901', 1, 1, ?, ?)"),
                   {++id, kCifRecintos, pa, pac, rec, sup});
    }
    // recinto:used/free/original of each listed enclosure.
    QString lista(FiltroRecintos filtro)
    {
        // The 2 is the current parcel: only its own lines count as used.
        QList<RecintoLista> l;
        EXPECT_FALSE(CargaRecintos(datos, kCifRecintos, 1, 1, 2, filtro, l));
        QStringList out;
        for (const RecintoLista& r : l)
            out << QStringLiteral("%1:%2/%3/%4")
                       .arg(r.recinto)
                       .arg(r.usada(), 0, 'f', 2)
                       .arg(r.superficieLibre, 0, 'f', 2)
                       .arg(r.libreOriginal, 0, 'f', 2);
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(ListaRecintos, FiltersAndFreeAreas)
{
    // Enclosure 1 is OC and counts twice: 2 * 1.00 - 0.60 = 1.40. Enclosure 2 is full, and 3 has
    // 2.00 - 0.50 = 1.50 left.
    EXPECT_EQ(lista({true, false}), QStringLiteral("1:0.00/1.40/0.40 2:0.00/0.00/0.00 3:0.50/1.50/1.50"));
    // The second flag drops enclosure 2, which has nothing free.
    EXPECT_EQ(lista({true, true}), QStringLiteral("1:0.00/1.40/0.40 3:0.50/1.50/1.50"));
    // Without the first flag only the enclosure used by the current parcel remains.
    EXPECT_EQ(lista({false, false}), QStringLiteral("3:0.50/1.50/1.50"));
    // Left by the last load: application 1, form 1, parcel 2 and both flags 0 read as 11200.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT CIFNIF || Solicitud || Impreso || PA || TODAS || QUITARCOMPLETAS FROM "
                                      "TABPARAMS0001")),
              kCifRecintos + QStringLiteral("11200"));
}

}  // namespace
