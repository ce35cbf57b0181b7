#include <gtest/gtest.h>

#include <algorithm>

#include "incidences/borrar_ficha.h"
#include "incidences/fichas_fixture.h"
#include "incidences/lista_fichas.h"

using namespace Incidencias;

namespace {

// Two applicants with diagnosed incidences: ANA with one sheet, LUIS without.
class ListaFichasTest : public FichasBase {
protected:
    static inline const QString kLuis = QStringLiteral("11111111H");

    void SetUp() override
    {
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2) VALUES "
                              "(1, '12345678Z', 'ANA', 'PEREZ', 'GIL'), (2, '11111111H', 'LUIS', 'SANZ', 'RUIZ')"));
        importaValidacion(
            {incidencia(1, 122), FicheroDiagnostico::registro(QStringLiteral("11111111"), QStringLiteral("H"), 2)}, 1);
        nuevaFicha();
        lista = carga();
    }
    ListaFichas carga()
    {
        ListaFichas l;
        EXPECT_FALSE(CargaSolicitantes(datos, l.filas, l.n));
        return l;
    }
    // The rows as text, in no order: what a fresh load must give too.
    static QStringList vista(const ListaFichas& l)
    {
        QStringList filas;
        for (int r = 0; r < l.n; ++r) {
            QStringList f;
            for (int c = 0; c < kNumColumnasFichas; ++c) f << l.filas[c][r].toString();
            filas << f.join(QLatin1Char('|'));
        }
        std::sort(filas.begin(), filas.end());
        return filas;
    }
    int fila(const QString& cif, int numero) const
    {
        for (int r = 0; r < lista.n; ++r)
            if (lista.filas[kColFicCifNif][r].toString() == cif && lista.filas[kColFicNumero][r].toInt() == numero)
                return r;
        return -1;
    }
    QList<int> filasDe(const QString& cif) const
    {
        QList<int> l;
        for (int r = 0; r < lista.n; ++r)
            if (lista.filas[kColFicCifNif][r].toString() == cif) l << r;
        return l;
    }
    void borra(const QString& cif, int numero)
    {
        bool borrada = false;
        ASSERT_FALSE(BorraFicha(datos, cif, numero, borrada));
        ASSERT_TRUE(borrada);
    }
    CambiosListaFichas refresca(int f, CambioFicha cambio, int numero)
    {
        CambiosListaFichas c;
        EXPECT_FALSE(RefrescaListaFichas(datos, lista, f, cambio, numero, c));
        std::sort(c.cambiadas.begin(), c.cambiadas.end());
        return c;
    }

    ListaFichas lista;
};

TEST_F(ListaFichasTest, AfterEachSaveOrDeleteTheListIsWhatALoadGivesWithTheRightRowCurrent)
{
    ASSERT_EQ(lista.n, 2);
    // A first sheet of an applicant without sheets fills his row.
    int luis = fila(kLuis, 0);
    ASSERT_EQ(nuevaFicha({}, kLuis).numero, 1);
    CambiosListaFichas c = refresca(luis, CambioFicha::Nueva, 1);
    EXPECT_EQ(vista(lista), vista(carga()));
    EXPECT_FALSE(c.agregada);
    EXPECT_EQ(c.quitada, -1);
    EXPECT_EQ(c.actual, luis);
    EXPECT_EQ(c.cambiadas, QList<int>{luis});
    EXPECT_EQ(lista.filas[kColFicTotFic][luis].toInt(), 1);

    // Two more sheets of ANA: rows of their own at the end, her count on each of her rows.
    for (int numero : {2, 3}) {
        ASSERT_EQ(nuevaFicha().numero, numero);
        c = refresca(fila(kCif, numero - 1), CambioFicha::Nueva, numero);
        EXPECT_EQ(vista(lista), vista(carga())) << numero;
        EXPECT_TRUE(c.agregada);
        EXPECT_EQ(c.actual, lista.n - 1);
        EXPECT_EQ(fila(kCif, numero), lista.n - 1);
        EXPECT_EQ(c.cambiadas, filasDe(kCif));
    }
    ASSERT_EQ(lista.n, 4);

    // Deleted: her next sheet becomes current, else her previous one; the last sheet leaves the row without one.
    struct Caso {
        QString cif;
        int numero;
        int siguiente;  // the sheet current after it; 0 the applicant's row without sheets
        bool quitada;
    } casos[] = {{kCif, 2, 3, true}, {kCif, 3, 1, true}, {kCif, 1, 0, false}, {kLuis, 1, 0, false}};
    for (const Caso& k : casos) {
        const int f = fila(k.cif, k.numero);
        ASSERT_GE(f, 0) << k.numero;
        borra(k.cif, k.numero);
        c = refresca(f, CambioFicha::Borrada, k.numero);
        EXPECT_EQ(vista(lista), vista(carga())) << k.numero;
        EXPECT_FALSE(c.agregada);
        EXPECT_EQ(c.quitada, k.quitada ? f : -1);
        EXPECT_EQ(c.actual, fila(k.cif, k.siguiente)) << k.numero;
        EXPECT_EQ(c.cambiadas, filasDe(k.cif)) << k.numero;
    }
    EXPECT_EQ(lista.n, 2);
}

TEST_F(ListaFichasTest, AChangedSheetIsReadAgainAndARowOutOfTheListChangesNothing)
{
    const int ana = fila(kCif, 1);
    t.exec(QStringLiteral("UPDATE D00FIC SET FFICESTADO = 2, FFICFECIMP = '2013-05-02', FFICNUMREM = 7"));
    CambiosListaFichas c = refresca(ana, CambioFicha::Modificada, 1);
    EXPECT_EQ(vista(lista), vista(carga()));
    EXPECT_EQ(lista.filas[kColFicFecImp][ana].toDate(), QDate(2013, 5, 2));
    EXPECT_EQ(c.cambiadas, QList<int>{ana});
    EXPECT_EQ(c.actual, ana);

    const QStringList antes = vista(lista);
    for (int f : {-1, lista.n}) {
        c = refresca(f, CambioFicha::Borrada, 1);
        EXPECT_EQ(vista(lista), antes);
        EXPECT_TRUE(c.cambiadas.isEmpty());
        EXPECT_EQ(c.actual, -1);
    }

    // A failed read is told; the new sheet's row and the counts are there all the same.
    t.exec(QStringLiteral("ALTER TABLE D00FIC RENAME TO D00FIC_"));
    CambiosListaFichas r;
    EXPECT_TRUE(RefrescaListaFichas(datos, lista, ana, CambioFicha::Nueva, 2, r));
    EXPECT_TRUE(r.agregada);
    EXPECT_EQ(lista.filas[kColFicTotFic][ana].toInt(), 2);
    EXPECT_EQ(lista.filas[kColFicTotFic][lista.n - 1].toInt(), 2);
    EXPECT_TRUE(lista.filas[kColFicNumero][lista.n - 1].isNull());
}

}  // namespace
