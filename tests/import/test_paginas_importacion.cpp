// The page counts the remittance import stores for each application against the counts of the named queries that
// list its forms' lines, over applications of every kind of line.
#include <gtest/gtest.h>

#include <QMap>

#include "import/paginas_importacion.h"
#include "importacion_fixture.h"

using namespace LineasRemesa;

namespace {

using Cuentas = QMap<QString, int>;

// Each application is counted twice from the same database, datos: consultadas works the counts
// out from the rows of the named queries, and guardadas reads what the import left in D00IMP. The
// two maps share their keys, so they can be compared whole.
class PaginasImportacion : public ::testing::Test, public ImportacionFixture {
public:
    // The application number is fixed at 1, so the helper serves the first application of an
    // applicant. Both parameters are set on datos before the query runs by name. An error marks
    // the test as failed but does not stop it, and the rows returned are still handed back.
    RowList consulta(const QString& cif, const char* nombre)
    {
        datos.ParamQuery(QStringLiteral("[CIFNIF]"), cif);
        datos.ParamQuery(QStringLiteral("[Solicitud]"), 1);
        Error e;
        const RowList f = datos.EjecutaQuery(QLatin1String(nombre), e);
        EXPECT_FALSE(e) << nombre << ": " << e.description.toStdString();
        return f;
    }
    // Columns are looked up by name, so the order in which a query lists them does not matter.
    // Everything is turned into text, which lets callers compare codes and numbers the same way.
    static QString texto(const RowList& f, int fila, const char* columna)
    {
        return f.value(fila, f.columnIndex(QLatin1String(columna))).toString();
    }
    // The match is exact on the text, so padding or a different number format on either side would
    // make a row count as another holder's.
    static int conValor(const RowList& f, const char* columna, const QString& valor)
    {
        int n = 0;
        for (int i = 0; i < f.rowCount(); ++i) n += texto(f, i, columna) == valor ? 1 : 0;
        return n;
    }

    // What the named queries give for the counts of the application (the first of the applicant), with every form
    // whose records the block held counted at least once: the counts before the block's rows were counted in memory.
    Cuentas consultadas(const QString& cif, const QSet<QString>& tipos)
    {
        using Importar::Paginas;
        Cuentas c;
        const RowList lineas = consulta(cif, "[Consulta Linea PAC]");
        // The index is the form number itself, so each FPAGNUMIMP the query returns has to lie
        // between 0 and 7. Text that is not a number becomes 0 and falls in a slot that is not
        // read below.
        int porImpreso[8] = {};
        bool cer = false;
        for (int i = 0; i < lineas.rowCount(); ++i) {
            const int impreso = texto(lineas, i, "FPAGNUMIMP").toInt();
            ++porImpreso[impreso];
            const QString letras = texto(lineas, i, "FPAGLINAYU");
            // One line with a Q or a Z on form 4 or 5 is enough, and further ones change nothing,
            // so the count is 0 or 1. The same letters on other forms do not matter here.
            cer = cer || ((impreso == 4 || impreso == 5) &&
                          (letras.contains(QLatin1Char('Q')) || letras.contains(QLatin1Char('Z'))));
        }
        // The second argument is how many lines fit on a page, and a page begun counts as a whole
        // one: 12 lines at 11 a page need 2.
        c[QStringLiteral("FIMPNPAC1")] = Paginas(porImpreso[1], 11);
        c[QStringLiteral("FIMPNCAS")] = Paginas(porImpreso[3], 9);
        c[QStringLiteral("FIMPNFOR2080")] = Paginas(porImpreso[4], 10);
        c[QStringLiteral("FIMPNFOR1257")] = Paginas(porImpreso[5], 10);
        c[QStringLiteral("FIMPNREM")] = Paginas(porImpreso[7], 9);
        c[QStringLiteral("FIMPNCER")] = cer ? 1 : 0;
        // The three lists are not added up: the longest one decides. Holdings take a page each,
        // while breeds and species fit 8 to a page, so 1 holding, 9 breeds and 3 species give
        // max(1, 2, 1) = 2.
        c[QStringLiteral("FIMPNGANA")] =
            std::max({consulta(cif, "[Mantenimiento de explotaciones SM1]").rowCount(),
                      Paginas(consulta(cif, "[Mantenimiento de Razas Primas Ganaderas]").rowCount(), 8),
                      Paginas(consulta(cif, "[Mantenimiento de explotaciones SM4]").rowCount(), 8)});
        const RowList titulares = consulta(cif, "[Titulares para subrogacion]");
        const RowList parcelas = consulta(cif, "[Parcelas subrogadas]");
        const RowList razas = consulta(cif, "[Consulta Linea Razas Subrogadas]");
        const RowList especies = consulta(cif, "[Consulta Linea Especies Subrogadas]");
        const RowList colmenas = consulta(cif, "[Consulta Linea Colmenas Subrogadas]");
        // Pages are rounded up holder by holder and then added, because two holders do not share a
        // page. Rounding the total rows once would give fewer: parcels of two holders with one
        // each make 2 pages, not 1.
        int sub = 0;
        for (int i = 0; i < titulares.rowCount(); ++i) {
            const QString nif = texto(titulares, i, "FTSUNIFSUB");
            // Parcels, breeds and species of a holder run side by side, so the longest decides.
            // For 66666666Q that is max(2 parcels at 4, 3 breeds at 2, no species) = max(1, 2, 0)
            // = 2.
            const int p = std::max({Paginas(conValor(parcelas, "FPACNIFSUB", nif), 4),
                                    Paginas(conValor(razas, "FSM2NIFSUB", nif), 2),
                                    Paginas(conValor(especies, "FSM4NIFSUB", nif), 4)});
            // Hives matter just for a holder with no parcels, breeds or species, who then gets one
            // page. 77777777B has 3 hives, but his 5 species at 4 a page already give 2, so the
            // hives add nothing.
            sub += p > 0 ? p : (conValor(colmenas, "FTSUNIFSUB", nif) > 0 ? 1 : 0);
        }
        c[QStringLiteral("FIMPNSUB")] = sub;
        const RowList forestales = consulta(cif, "[Consulta Linea SUB-FOR]");
        const RowList declaradas = consulta(cif, "[Titulares de forestacion subrrogados declarados]");
        // The sum goes over the holders that the first query lists, so declared parcels of a
        // holder missing from it add no pages. As above, pages are rounded up for each holder.
        int sfo = 0;
        for (int i = 0; i < forestales.rowCount(); ++i)
            sfo += Paginas(conValor(declaradas, "FTAFNIFSFO", texto(forestales, i, "FTSFNIFSUB")), 16);
        c[QStringLiteral("FIMPNSFO")] = sfo;
        c[QStringLiteral("FIMPNAUT")] = Paginas(consulta(cif, "[Mantenimiento de Autorizacion]").rowCount(), 19);
        const int grupos = consulta(cif, "[Cuenta lineas DOC]").rowCount();
        // Three outcomes: no DOC line gives 0, a DOC line without groups still gives 1, and
        // otherwise the groups fit 2 to a page, so 3 groups give 2. The groups are rows of the
        // query, not DAP lines, which is why a repeated beekeeper does not add to them.
        c[QStringLiteral("FIMPNDOC")] = !tipos.contains(QStringLiteral("DOC")) ? 0 : grupos ? Paginas(grupos, 2) : 1;
        // A line of one of these types raises its form's count to at least 1 even when the queries
        // find nothing to list, for example when a join drops the rows. The maximum leaves a
        // higher count as it is. The other forms have no such minimum.
        const QList<std::pair<const char*, QStringList>> familias = {
            {"FIMPNCER", {"CER", "PCE"}}, {"FIMPNSFO", {"SFO", "PSF"}}, {"FIMPNSUB", {"SUB", "PSU", "DSU", "ESU"}}};
        for (const auto& [cuenta, suyos] : familias)
            for (const QString& t : suyos)
                if (tipos.contains(t)) c[QLatin1String(cuenta)] = std::max(c[QLatin1String(cuenta)], 1);
        return c;
    }

    Cuentas guardadas(const QString& cif, const Cuentas& nombres)
    {
        // The values of nombres are ignored: its keys say which columns to read. A column name
        // cannot be a bound parameter, so it goes into the text of the statement, while the
        // applicant is bound.
        Cuentas c;
        for (auto it = nombres.cbegin(); it != nombres.cend(); ++it)
            c[it.key()] =
                valor(QStringLiteral("SELECT %1 FROM D00IMP WHERE FIMPCIFNIF = ? AND FIMPCODSOL = 1").arg(it.key()),
                      {cif})
                    .toInt();
        return c;
    }
};

QString conLetra(Linea l, QChar letra)
{
    // The aid letters' flags stand at 62-77 in this order.
    return l.en(62 + int(QByteArrayLiteral("ABGHKLMOQRSUVWXZ").indexOf(char(letra.unicode()))), QStringLiteral("S"));
}

}  // namespace

// Five applications go into one file and are imported together. First each stored map is compared
// with the one worked out from the queries, then some counts are checked against fixed numbers, so
// that two sides agreeing on too little would still be noticed.
TEST_F(PaginasImportacion, TheCountsStoredAreTheCountsTheNamedQueriesGive)
{
    Error e;
    // Codes are taken from the master tables instead of being written here, so that the lines
    // using them are found by the joins whatever those tables hold.
    const RowList motivo = datos.LeerLista(QStringLiteral("SELECT FDSFCODMOT, FDSFCODIGO FROM M00DSF LIMIT 1"), e);
    const RowList raza = datos.LeerLista(QStringLiteral("SELECT FRAZCODRAZ FROM M00RAZ LIMIT 1"), e);
    const RowList especie = datos.LeerLista(QStringLiteral("SELECT FSP4CODESP FROM M00SP4 LIMIT 1"), e);
    ASSERT_FALSE(e);
    // LIMIT 1 makes each row count 0 or 1, so the product is 1 just when the three tables gave a
    // row. Without this check an empty table would turn the lines below into ones the joins leave
    // out.
    ASSERT_EQ(motivo.rowCount() * raza.rowCount() * especie.rowCount(), 1);

    struct Solicitud {
        QString cif;
        QList<QString> lineas;
    };
    QList<Solicitud> solicitudes;
    // Nothing but the header.
    solicitudes.append({QStringLiteral("11111111H"), {}});
    {
        // Parcels of every form, across pages; a parcel of two enclosure lines; crops the master table lacks, which
        // the lists leave out; aid letters Q and Z on forms 4 and 5.
        const QString cif = QStringLiteral("22222222J");
        QList<QString> l;
        for (int p = 1; p <= 12; ++p) l << pc(1, cif, p);
        // Parcel 13 comes twice, with enclosures 1 and 2, so the form has more lines than parcels.
        l << pc(1, cif, 13, 1) << pc(1, cif, 13, 2);
        // Ten lines at 9 a page spill onto a second page by one line.
        for (int p = 1; p <= 10; ++p) l << pc(3, cif, p);
        l << conLetra(pc(4, cif, 1), QLatin1Char('Q')) << pc(4, cif, 2);
        // The first 3 of the 11 lines get the crop 998, which the master table lacks. The 8 left
        // fit on one page, whereas counting the 11 would give 2 at 10 a page, so the result tells
        // whether the join was respected.
        for (int p = 1; p <= 11; ++p)
            l << (p <= 3 ? Linea(pc(5, cif, p)).en(56, QStringLiteral("998   ")) : pc(5, cif, p));
        for (int p = 1; p <= 10; ++p) l << pc7(cif, 100 + p);
        solicitudes.append({cif, l});
    }
    {
        // Partners across pages; documents with beekeepers, one of them twice.
        const QString cif = QStringLiteral("33333333P");
        QList<QString> l;
        // Twenty partners at 19 a page pass onto a second page by one. The number is padded with
        // zeros to 8 digits, so each partner has his own NIF, from 00000001X to 00000020X.
        for (int s = 1; s <= 20; ++s)
            l << descrita("AUT", cif,
                          Valores{{"FAUTNUMORD", s}, {"FAUTAPE1SOC", QStringLiteral("SOCIO")}} +
                              nifEn("FAUTNIFSOC", QStringLiteral("%1X").arg(s, 8, 10, QLatin1Char('0'))));
        l << descrita("DOC", cif, {{"FDECDOCPLA", true}});
        // Five lines name three different beekeepers, which makes 2 pages. Counting the lines
        // instead would make 3, so the repeats show that the import groups them.
        for (const char* api : {"F03555555", "F03666666", "F03555555", "F03777777", "F03666666"})
            l << descrita("DAP", cif,
                          Valores{{"FDAPRAZSOC", QStringLiteral("API")}, {"FDAPTIPO", QStringLiteral("3")}} +
                              nifEn("FDAPCIFAPI", QLatin1String(api), 2));
        solicitudes.append({cif, l});
    }
    {
        // Livestock: a holding the applicant has and one he lacks, breeds across pages, a species the master table
        // lacks; the documents without beekeepers.
        const QString cif = QStringLiteral("44444444A");
        // The DPG line gives the applicant the holding ES030010000001. The second GAA line below
        // names one ending in 9, which no line of this block gives him.
        QList<QString> l{Linea(registro("DPG", 107, cif, 81))
                             .en(29, QStringLiteral("01ES030010000001"))
                             .en(45, QStringLiteral("03"))};
        for (const char* explotacion : {"ES030010000001", "ES030010000009"})
            l << descrita("GAA", cif, {{"FSM1CODEXP", QLatin1String(explotacion)}});
        // Nine breeds are one more than the 8 that fit on a page.
        for (int r = 1; r <= 9; ++r)
            l << descrita(
                "ES2", cif,
                {{"FRAZNUMORD", r}, {"FRAZCODEXP", QStringLiteral("ES030010000001")}, {"FRAZRAZA", raza.value(0, 0)}});
        int orden = 0;
        for (const QString& esp :
             {especie.value(0, 0).toString(), especie.value(0, 0).toString(), QStringLiteral("99")})
            l << descrita(
                "ES4", cif,
                {{"FEX4NUMORD", ++orden}, {"FEX4CODEXP", QStringLiteral("ES030010000001")}, {"FEX4ESPECI", esp}});
        // No DAP line follows, so the count has to come from the minimum of 1 for a block with a
        // DOC line.
        l << descrita("DOC", cif, {{"FDECDOCPLA", true}});
        solicitudes.append({cif, l});
    }
    {
        // Subrogated holders with parcels, breeds, species and hives; forest holders, one with parcels across pages
        // and one whose reason the master table lacks.
        const QString cif = QStringLiteral("55555555K");
        const QString a = QStringLiteral("66666666Q"), b = QStringLiteral("77777777B");
        // The two PSU lines below name this same parcel, form 1 and number 5, with its enclosures
        // 1 and 2.
        QList<QString> l{pc(1, cif, 5, 1), pc(1, cif, 5, 2)};
        // The third holder has no hives and no line of another type names him, so he adds 0 pages
        // to the sum.
        for (const auto& [nif, colmenas] : {std::pair{a, 0}, {b, 3}, {QStringLiteral("88888888Y"), 0}})
            l << descrita("SUB", cif,
                          Valores{{"FTSUCOLSUB", colmenas}, {"FTSUAPELL1", QStringLiteral("MARTIN")}} +
                              nifEn("FTSUNIFSUB", nif));
        for (int recinto : {1, 2})
            l << descrita("PSU", cif,
                          Valores{{"FPAGNUMIMP", 1},
                                  {"FPAGNUMPA", 5},
                                  {"FPACSUPSUB", 0.5},
                                  {"FPACCODPRV", QStringLiteral("03")},
                                  {"FPACCODMUN", QStringLiteral("005")},
                                  {"FPACPOLIGO", 7},
                                  {"FPACPARCE", 123},
                                  {"FPACRECINT", recinto},
                                  {"FPAGAMB1", QStringLiteral("1A")}} +
                              nifEn("FPACNIFSUB", a));
        // Three breeds at 2 a page give holder a 2 pages, more than the single one his two parcels
        // take.
        for (int r = 1; r <= 3; ++r)
            l << descrita("DSU", cif,
                          Valores{{"FSM2NUMORD", r}, {"FSM2RAZA", raza.value(0, 0)}, {"FSM2UGMSUB", 1.2}} +
                              nifEn("FSM2NIFSUB", a));
        for (int s = 1; s <= 5; ++s)
            l << descrita("ESU", cif,
                          Valores{{"FSM4NUMORD", s}, {"FSM4ESPECI", especie.value(0, 0)}, {"FSM4UGMSUB", 0.75}} +
                              nifEn("FSM4NIFSUB", b));
        // Holder a gets a reason whose two codes come from the same master row. Holder b keeps the
        // first code but has 99 as the second, so the pair is not found.
        for (const auto& [nif, codigo] : {std::pair{a, motivo.value(0, 1).toString()}, {b, QStringLiteral("99")}})
            l << descrita("SFO", cif,
                          Valores{{"FTSFAPELL1", QStringLiteral("SANZ")},
                                  {"FTSFNUMEXP", QStringLiteral("77")},
                                  {"FTSFMOTSUB", motivo.value(0, 0)},
                                  {"FTSFDETMOT", codigo}} +
                              nifEn("FTSFNIFSUB", nif));
        // Seventeen parcels at 16 a page make 2 pages, and all belong to holder a, whose reason
        // the master table has.
        for (int p = 1; p <= 17; ++p)
            l << descrita("PSF", cif,
                          Valores{{"FTAFNUMIMP", 1}, {"FTAFNUMPA", p}, {"FTAFSUPSFO", 0.5}, {"FTAFEXPSFO", 12}} +
                              nifEn("FTAFNIFSFO", a));
        solicitudes.append({cif, l});
    }

    // The blocks go into a single file, so a count kept from one application and not reset would
    // show in the next one. The DG0 line is put first in each block.
    QStringList fichero;
    for (const Solicitud& s : solicitudes) fichero += bloque(s.cif, QList<QString>{dg0(s.cif)} + s.lineas);
    ASSERT_TRUE(importa(fichero));
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();

    for (const Solicitud& s : solicitudes) {
        // The DG0 is added by hand because s.lineas does not hold it: it was put in front when the
        // file was built. The type of a line is its first three characters.
        QSet<QString> tipos{QStringLiteral("DG0")};
        for (const QString& l : s.lineas) tipos.insert(l.left(3));
        const Cuentas esperadas = consultadas(s.cif, tipos);
        EXPECT_EQ(guardadas(s.cif, esperadas), esperadas) << s.cif.toStdString();
    }
    // The cases reach what they are for: pages past the first, rows the joins leave out, holders of each kind.
    const Cuentas parcelas = guardadas(QStringLiteral("22222222J"), consultadas(QStringLiteral("22222222J"), {}));
    EXPECT_EQ(parcelas.value(QStringLiteral("FIMPNPAC1")), 2);
    EXPECT_EQ(parcelas.value(QStringLiteral("FIMPNFOR1257")), 1);  // 8 of 11 lines in the master tables
    EXPECT_EQ(parcelas.value(QStringLiteral("FIMPNCER")), 1);
    const Cuentas socios = guardadas(QStringLiteral("33333333P"), consultadas(QStringLiteral("33333333P"), {}));
    EXPECT_EQ(socios.value(QStringLiteral("FIMPNAUT")), 2);
    EXPECT_EQ(socios.value(QStringLiteral("FIMPNDOC")), 2);  // 3 beekeepers on 5 lines, 2 a page
    const Cuentas subrogadas = guardadas(QStringLiteral("55555555K"), consultadas(QStringLiteral("55555555K"), {}));
    EXPECT_EQ(subrogadas.value(QStringLiteral("FIMPNSFO")), 2);
    EXPECT_EQ(subrogadas.value(QStringLiteral("FIMPNSUB")), 4);  // 2 + 2 + 0
}
