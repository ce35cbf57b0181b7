#include <gtest/gtest.h>

#include <functional>

#include "applications/solicitud.h"
#include "declaration/declaracion_dos.h"
#include "declaration/guardar_declaracion.h"
#include "declaration/lectura_declaracion.h"
#include "declaration/numeracion.h"
#include "declaration/rejilla_recintos.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db_snapshot.h"

using namespace Declaracion;

namespace {

const QString kCifPuestos = QStringLiteral("55555555K");
const QDate kHoyPuestos(2013, 4, 20);

struct SinVentanas : VentanasGuardar {
    ParcelaOriginal NuevaParcela(const QString&, int) override { return {}; }
    void Tabaco(const QString&, int) override {}
    void OPCascara(const QString&, int) override {}
};

// One workstation: its own connection to the shared file, its prompter and what its declaration window read.
struct Puesto {
    cClaseDatosADO datos;
    FakePrompter prompter;
    LecturaDeclaracion leida;
    ListaDOS lista;  // the MS-DOS-style window's list, read with `leida`
    SinVentanas ventanas;
};

// Two workstations on one database file, with an application made as the program makes it and an enclosure of
// 5 ha of the applicant.
class DosPuestos : public ::testing::Test, public AdoFixture {
protected:
    Puesto a, b;

    void SetUp() override
    {
        for (const char* u : {"0001", "0002"}) ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QLatin1String(u)));
        ASSERT_FALSE(Funciones::InicializaDatosSolicitud(datos, kCifPuestos, 1));
        ASSERT_FALSE(Solicitudes::InsertaSolicitudNueva(datos, kHoyPuestos));
        t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                              "FPCARECINT, FPCANUMORD, FPCASUPCAT, FPCACODUSO, FPCACAP, FPCACOEAUT) VALUES "
                              "(1, ?, '03', '001', 1, 1, 1, 1, 5, 'TA', 100, 100)"),
               {kCifPuestos});
        int n = 0;
        for (Puesto* p : {&a, &b}) {
            SqliteDatabase db;
            ASSERT_FALSE(db.open(t.path()));
            ASSERT_FALSE(db.applySharedFileSettings());
            p->datos.Conexion(std::move(db));
            p->datos.directorio(t.folder());
            p->datos.Usuario(QStringLiteral("000") + QString::number(++n));
            p->datos.setPrompter(&p->prompter);
            p->datos.setSleeper([](int) {});
        }
    }

    // The Windows-style window's parcel of form 1 on the enclosure: new, or an existing one as read.
    static DeclaracionVentana ventana(Puesto& p, int numero, double superficie, bool nueva)
    {
        DeclaracionVentana d;
        d.cifNif = kCifPuestos;
        d.solicitud = 1;
        d.insertando = nueva;
        d.leida = &p.leida;
        d.parcela.impreso = d.parcela.impresoOriginal = 1;
        d.parcela.numero = d.parcela.parcelaOriginal = numero;
        d.parcela.codPrd = QStringLiteral("101");
        d.parcela.secReg = QStringLiteral("S");
        d.parcela.linAyu = QStringLiteral("R");
        d.parcela.superficie = superficie;
        RecintoLista r;
        r.provincia = QStringLiteral("03");
        r.municipio = QStringLiteral("001");
        r.poligono = r.parcela = r.recinto = 1;
        r.superficieCatastral = 5;
        r.superficieUsada = superficie;
        r.superficieLibre = 5;
        r.codUso = QStringLiteral("TA");
        r.cap = r.autoev = 100;
        d.recintos = {r};
        return d;
    }
    // The MS-DOS-style window's line on the enclosure: a new parcel's line, or the only line of an existing one.
    static DeclaracionDOS dos(Puesto& p, int numero, double superficie, bool nueva)
    {
        DeclaracionDOS d;
        d.cifNif = kCifPuestos;
        d.solicitud = 1;
        d.leida = &p.leida;
        LineaEditor& e = d.editor;
        e.impreso = 1;
        e.numero = numero;
        e.linea = 1;
        e.supParcela = e.libreParcela = superficie;
        e.codPrd = QStringLiteral("101");
        e.linAyu = QStringLiteral("R");
        e.provincia = QStringLiteral("03");
        e.municipio = QStringLiteral("001");
        e.poligono = e.parcela = e.recinto = 1;
        e.codUso = QStringLiteral("TA");
        e.supCat = e.libreCat = 5;
        e.supSem = superficie;
        e.secReg = 0;
        e.secRegTexto = QStringLiteral("Secano");
        e.pcaCap = e.pcaAutoev = 100;
        d.lineaNueva = nueva;
        if (!nueva) {
            LineaLista l;
            l.impreso = 1;
            l.numero = numero;
            l.linea = 1;
            l.codMun = QStringLiteral("03001");
            l.poligono = l.parcela = l.recinto = 1;
            l.supSem = superficie;
            l.cap = l.autoev = 100;
            d.lineas = {l};
            d.filaActual = 0;
        }
        return d;
    }

    // A save of either window by one workstation.
    using Guarda = std::function<bool(Puesto&, int numero, double superficie, bool nueva)>;
    static QList<std::pair<const char*, Guarda>> guardas()
    {
        return {
            {"Windows style",
             [](Puesto& p, int numero, double sup, bool nueva) {
                 DeclaracionVentana d = ventana(p, numero, sup, nueva);
                 return GuardarParcela(p.datos, p.prompter, p.ventanas, d, kHoyPuestos).guardado;
             }},
            {"MS-DOS style",
             [](Puesto& p, int numero, double sup, bool nueva) {
                 DeclaracionDOS d = dos(p, numero, sup, nueva);
                 return GuardarLinea(p.datos, p.prompter, p.ventanas, d, kHoyPuestos).guardado;
             }},
        };
    }
    // What a window reads: its list and its reading in one transaction.
    void lee(Puesto& p)
    {
        ASSERT_FALSE(p.datos.EnTransaccion([&]() -> Error {
            if (Error e = CargaListaDOS(p.datos, kCifPuestos, 1, p.lista)) return e;
            return p.leida.Lee(p.datos, kCifPuestos, 1);
        }));
    }

    // A window's delete of parcel `numero` of form 1 (the Windows style's parcel, the MS-DOS style's only line of
    // it) and the renumbering that follows it. The question is answered Yes.
    struct Borrado {
        const char* estilo;
        std::function<bool(Puesto&, int numero)> borra;
        std::function<Error(Puesto&)> renumera;
    };
    static QList<Borrado> borrados()
    {
        return {
            {"Windows style",
             [](Puesto& p, int numero) {
                 p.prompter.answers = {Answer::Yes};
                 SolicitudRejilla s;
                 s.cifNif = kCifPuestos;
                 s.solicitud = 1;
                 return BorraParcela(p.datos, p.prompter, s, false, 1, numero, kHoyPuestos, &p.leida) ==
                        Declaracion::Borrado::Borrada;
             },
             [](Puesto& p) {
                 return RenumeraParcelas(p.datos, kCifPuestos, 1, kPrimeraParcelaModificacion, &p.leida);
             }},
            {"MS-DOS style",
             [](Puesto& p, int numero) {
                 p.prompter.answers = {Answer::Yes};
                 for (const QVariantList& fila : p.lista.filas)
                     if (fila.value(ColDOS::Imp).toInt() == 1 && fila.value(ColDOS::NumPa).toInt() == numero)
                         return BorraLineaDOS(p.datos, p.prompter, kCifPuestos, 1, fila, kHoyPuestos, &p.leida);
                 ADD_FAILURE() << "no line of parcel " << numero;
                 return false;
             },
             [](Puesto& p) { return Renumerar(p.datos, kCifPuestos, 1, &p.leida); }},
        };
    }
    // Three parcels of form 1 saved by A, read by both workstations.
    void tresParcelas(const Guarda& guarda)
    {
        vacia();
        lee(a);
        for (int n = 1; n <= 3; ++n) ASSERT_TRUE(guarda(a, n, 0.5 * n, true));
        lee(a);
        lee(b);
    }
    double superficie(int numero)
    {
        return t.scalar(QStringLiteral("SELECT FPAGSUPPA FROM D00PAG WHERE FPAGNUMPA = ?"), {numero}).toDouble();
    }
    QString declaracion()
    {
        QStringList out;
        for (const char* sql : {"SELECT * FROM D00PAG ORDER BY Id", "SELECT * FROM D00PAC ORDER BY Id",
                                "SELECT * FROM D00PCA ORDER BY Id", "SELECT * FROM D00DE2"})
            out << DbSnapshot::rows(t.db(), QString::fromLatin1(sql));
        return out.join(QLatin1Char('\n'));
    }
    static int refusals(const Puesto& p)
    {
        int n = 0;
        for (const Error& e : p.prompter.errors)
            if (e.number == ErrorNumber::RowChanged) {
                EXPECT_EQ(e.description, QStringLiteral("Los datos han sido previamente modificados por otro usuario"));
                ++n;
            }
        return n;
    }
    void vacia()
    {
        t.exec(QStringLiteral("DELETE FROM D00PAG"));
        t.exec(QStringLiteral("DELETE FROM D00PAC"));
        for (Puesto* p : {&a, &b}) p->prompter.errors.clear();
    }
};

// Both windows read a declaration of three parcels; each workstation then saves a new parcel 4 of form 1.
TEST_F(DosPuestos, ANewParcelWhoseNumberWasTakenMeanwhileIsRefused)
{
    for (const auto& [estilo, guarda] : guardas()) {
        SCOPED_TRACE(estilo);
        vacia();
        lee(a);
        for (int n = 1; n <= 3; ++n) ASSERT_TRUE(guarda(a, n, 0.5, true));
        lee(a);
        lee(b);
        ASSERT_TRUE(guarda(a, 4, 1, true));
        const QString antes = declaracion();
        EXPECT_FALSE(guarda(b, 4, 2, true));
        EXPECT_EQ(refusals(b), 1);
        EXPECT_EQ(declaracion(), antes);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT FPAGSUPPA FROM D00PAG WHERE FPAGNUMPA = 4")).toDouble(), 1.0);
    }
}

// A parcel another workstation saved since the window read it is refused; the window's own saves renew what it
// read, and so does reading again.
TEST_F(DosPuestos, AnExistingParcelChangedMeanwhileIsRefused)
{
    for (const auto& [estilo, guarda] : guardas()) {
        SCOPED_TRACE(estilo);
        vacia();
        lee(a);
        ASSERT_TRUE(guarda(a, 1, 1, true));
        lee(a);
        lee(b);
        ASSERT_TRUE(guarda(a, 1, 1.5, false));
        ASSERT_TRUE(guarda(a, 1, 2, false));
        const QString antes = declaracion();
        EXPECT_FALSE(guarda(b, 1, 3, false));
        EXPECT_EQ(refusals(b), 1);
        EXPECT_EQ(declaracion(), antes);
        // Deleted meanwhile: refused the same way.
        lee(b);
        t.exec(QStringLiteral("DELETE FROM D00PAC"));
        t.exec(QStringLiteral("DELETE FROM D00PAG"));
        EXPECT_FALSE(guarda(b, 1, 3, false));
        EXPECT_EQ(refusals(b), 2);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00PAG")).toInt(), 0);
        EXPECT_EQ(refusals(a), 0);
    }
}

// B deletes parcel 1 and renumbers: the parcel A read as number 2 is now number 1, and number 2 is another. A's
// delete of what it read as parcel 2 is refused and deletes nothing.
TEST_F(DosPuestos, ADeleteOfAParcelRenumberedMeanwhileIsRefused)
{
    const auto estilos = guardas();
    const auto deletes = borrados();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(deletes[i].estilo);
        tresParcelas(estilos[i].second);
        ASSERT_TRUE(deletes[i].borra(b, 1));
        ASSERT_FALSE(deletes[i].renumera(b));
        ASSERT_EQ(superficie(2), 1.5);
        const QString antes = declaracion();
        EXPECT_FALSE(deletes[i].borra(a, 2));
        EXPECT_EQ(refusals(a), 1);
        EXPECT_EQ(declaracion(), antes);
        // Read again, the same parcel goes.
        lee(a);
        EXPECT_TRUE(deletes[i].borra(a, 1));
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT group_concat(FPAGSUPPA) FROM D00PAG")).toString(),
                  QStringLiteral("1.5"));
    }
}

// A deletes parcel 1; before its renumbering B changes parcel 3. A's renumbering, checked against what A read, is
// refused and moves nothing; B's change stays where B saved it.
TEST_F(DosPuestos, ARenumberingOfADeclarationChangedMeanwhileIsRefused)
{
    const auto estilos = guardas();
    const auto deletes = borrados();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(deletes[i].estilo);
        tresParcelas(estilos[i].second);
        ASSERT_TRUE(deletes[i].borra(a, 1));
        ASSERT_TRUE(estilos[i].second(b, 3, 0.25, false));
        const QString antes = declaracion();
        const Error e = deletes[i].renumera(a);
        EXPECT_EQ(e.number, ErrorNumber::RowChanged);
        EXPECT_EQ(declaracion(), antes);
        EXPECT_EQ(superficie(3), 0.25);
        // Read again, the renumbering goes through.
        lee(a);
        EXPECT_FALSE(deletes[i].renumera(a));
        EXPECT_EQ(superficie(2), 0.25);
        EXPECT_EQ(refusals(b), 0);
    }
}

}  // namespace
