#pragma once

#include <QDir>
#include <QFile>
#include <memory>

#include "applications/guardar_solicitud.h"
#include "livestock/entradas_ganaderia.h"
#include "shell/ado_fixture.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db_snapshot.h"
#include "validation/controles_sigpac.h"
#include "validation/entradas_validacion.h"
#include "validation/ejecucion.h"
#include "validation/preparacion.h"
#include "validation/primera_pasada.h"
#include "validation/resumen_sup.h"

// One open application of one applicant over the real reference data: parcels, their enclosure lines and the
// applicant's enclosures are added by each test. Municipality 03/005 (cadastral) lies in comarca 03/01 of yield
// index 1.2; 03/020 in comarca 03/02 of index 1.5; 16/005 in comarca 16/01 of index 1.6.
class ValidacionFixture : public AdoFixture {
public:
    inline static const QString kCif = QStringLiteral("11111111H");
    static constexpr int kSol = 1;
    NullProgress progreso;
    std::shared_ptr<cClaseDatosDAO> sigpac;

    ValidacionFixture()
    {
        // The pre-print checks reach the validation and livestock runs by name, as the program does.
        Validacion::RegistraEntradas();
        Ganaderia::RegistraEntradas();
        EXPECT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001")));
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, Fecha_Modificacion) VALUES (1, ?, "
                              "'PEREZ', '01/04/2013 10:00:00')"),
               {kCif});
        for (const char* tabla : {"DEC", "DE1", "DE2", "DE3", "ASR", "IMP"})
            t.exec(QStringLiteral("INSERT INTO D00%1 (Id, F%1CIFNIF, F%1CODSOL, Fecha_Modificacion) VALUES (?, ?, ?, "
                                  "'01/04/2013 10:00:00')")
                       .arg(QLatin1String(tabla)),
                   {++id_, kCif, kSol});
        t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 0"));
    }

    // The application's header rows as the application window saves them, with these D00DEC marks, in place of the
    // rows the fixture made.
    void guardaSolicitud(const QStringList& marcas)
    {
        for (const char* tabla : {"DEC", "DE1", "DE2", "DE3", "ASR", "IMP"})
            t.exec(QStringLiteral("DELETE FROM D00%1").arg(QLatin1String(tabla)));
        Solicitudes::CabeceraSolicitud c;
        c.cifNif = kCif;
        c.solicitud = kSol;
        c.nueva = true;
        for (const QString& m : marcas) c.marcas.insert(m, true);
        ASSERT_TRUE(Solicitudes::GuardarSolicitud(datos, prompter, c, QDate(2013, 4, 1)))
            << prompter.texts().join(QLatin1Char('\n')).toStdString();
        prompter.log.clear();
    }

    // A parcel of crop `cultivo` (variety "...") with its aid lines, dry unless said otherwise.
    void parcela(int impreso, int numero, const QString& cultivo, const QString& lineas, double superficie = 1,
                 const QString& regimen = QStringLiteral("S"))
    {
        t.exec(
            QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, "
                           "FPAGCODPRD, FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU, FPAGCUAASR) VALUES (?, ?, ?, ?, "
                           "?, ?, ?, '...', ?, ?, ?, '0')"),
            {++id_, kCif, kSol, impreso, numero, id_, cultivo, superficie, regimen, lineas});
    }
    void parcelaSet(int impreso, int numero, const QString& asignacion, const QVariantList& valores = {})
    {
        t.exec(QStringLiteral("UPDATE D00PAG SET %1 WHERE FPAGNUMIMP = %2 AND FPAGNUMPA = %3")
                   .arg(asignacion)
                   .arg(impreso)
                   .arg(numero),
               valores);
    }
    // An enclosure line of a parcel on enclosure (prv, mun, polygon, parcel, enclosure) of the applicant, which is
    // made with its SIGPAC area when it is not there yet.
    void linea(int impreso, int numero, int pac, const QString& prv, const QString& mun, int poligono, int parcelaSig,
               int recinto, double sembrada, double superficieSigpac = 1)
    {
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                              "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {++id_, kCif, kSol, impreso, numero, pac, prv, mun, poligono, parcelaSig, recinto, sembrada, sembrada});
        if (t.scalar(QStringLiteral("SELECT count(*) FROM D00PCA WHERE FPCACODPRV = ? AND FPCACODMUN = ? AND "
                                    "FPCAPOLIGO = ? AND FPCAPARCE = ? AND FPCARECINT = ?"),
                     {prv, mun, poligono, parcelaSig, recinto})
                .toInt() == 0)
            t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                                  "FPCARECINT, FPCASUPCAT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {++id_, kCif, prv, mun, poligono, parcelaSig, recinto, superficieSigpac});
    }
    // A line on an enclosure of its own in 03/005.
    void lineaSimple(int impreso, int numero, int pac, double sembrada = 1)
    {
        linea(impreso, numero, pac, QStringLiteral("03"), QStringLiteral("005"), 1, numero, pac, sembrada);
    }

    // "SIGPAC13.MDB" with the campaign's enclosure table; rows (codmun, polygon, parcel, enclosure, almonds,
    // walnuts, carobs, pistachios, hazelnuts) are added by abreSigpac.
    void abreSigpac(const QList<QVariantList>& recintos)
    {
        const QString path = QDir(t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
        {
            SqliteDatabase db;
            ASSERT_FALSE(db.open(path, SqliteDatabase::Mode::Create));
            ASSERT_FALSE(db.exec(QStringLiteral(
                "CREATE TABLE SigPac2013 (FSIGCODMUN TEXT, FSIGPOLIGO INTEGER, FSIGPARCE INTEGER, FSIGRECINT INTEGER, "
                "FSIGNUMALM INTEGER, FSIGNUMNOG INTEGER, FSIGNUMALG INTEGER, FSIGNUMPIS INTEGER, FSIGNUMAVE INTEGER)")));
            for (const QVariantList& r : recintos)
                ASSERT_FALSE(db.exec(QStringLiteral("INSERT INTO SigPac2013 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"), r));
        }
        SqliteDatabase db;
        ASSERT_FALSE(cClaseDatosDAO::openFile(path, true, db));
        sigpac = std::make_shared<cClaseDatosDAO>();
        sigpac->Conexion(std::move(db));
    }

    bool valida(QString* tipo = nullptr, QStringList* tiempos = nullptr)
    {
        QString t0;
        return ResumenSuperficies::ResumenSup(datos, prompter, progreso, sigpac.get(), kCif, kSol, tipo ? *tipo : t0,
                                              tiempos);
    }

    // The first pass alone, over the application as it stands, for the work sets it leaves.
    std::unique_ptr<ResumenSuperficies::Ejecucion> pasada()
    {
        auto run = std::make_unique<ResumenSuperficies::Ejecucion>(datos, prompter, progreso, sigpac.get(), kCif, kSol);
        EXPECT_TRUE(Funciones::LeerDatosSolicitud(datos, kCif, kSol));
        EXPECT_FALSE(ResumenSuperficies::CompletarCuadrosASR(datos, kCif, kSol));
        datos.ParamQuery(QStringLiteral("[CIFNIF]"), kCif);
        datos.ParamQuery(QStringLiteral("[Solicitud]"), kSol);
        Error e;
        const RowList lineas = datos.EjecutaQuery(QStringLiteral("[Resumen de superficie]"), e);
        EXPECT_FALSE(e) << e.description.toStdString();
        e = ResumenSuperficies::PrimeraPasada(*run, lineas);
        EXPECT_FALSE(e) << e.description.toStdString();
        return run;
    }

    // The application's type S findings as "code/subcode" in their order.
    QStringList codigos()
    {
        return textos(QStringLiteral("SELECT FERRCODERR || '/' || FERRSUBCOD FROM D00ERR WHERE FERRTIPERR = 'S' "
                                     "ORDER BY FERRNUMERO, FERRNUMORD"));
    }

    // Rows of a query as texts, columns joined by "|".
    QStringList textos(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        SqliteStatement st = t.db().prepare(sql);
        EXPECT_TRUE(st.isValid());
        EXPECT_FALSE(st.bindAll(params));
        while (st.step() == SQLITE_ROW) {
            QStringList celdas;
            for (int i = 0; i < st.columnCount(); ++i) celdas << st.column(i).toString();
            out << celdas.join(QLatin1Char('|'));
        }
        return out;
    }

    // An enclosure of the campaign's full SIGPAC table: area and eligible area in hundredths of a hectare, land
    // use, pasture and irrigation coefficients, trees, chestnut trees and incidences; what is not given is null.
    struct RecintoSigpacPrueba {
        QString codMun = QStringLiteral("03005");
        int poligono = 1, parcela = 1, recinto = 1;
        QVariant uso = QStringLiteral("TA");
        int supTot = 100;
        QVariant supEle, cap, coeReg;
        QVariantList arboles = QVariantList(5);  // almonds, hazelnuts, pistachios, carobs, walnuts
        QVariant castanos;
        QString incidencia;
    };
    void abreSigpacCompleto(const QList<RecintoSigpacPrueba>& recintos)
    {
        const QString path = QDir(t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
        sigpac.reset();
        QFile::remove(path);
        {
            SqliteDatabase db;
            ASSERT_FALSE(db.open(path, SqliteDatabase::Mode::Create));
            ASSERT_FALSE(db.exec(QStringLiteral(
                "CREATE TABLE SigPac2013 (FSIGCODMUN TEXT, FSIGPOLIGO INTEGER, FSIGPARCE INTEGER, FSIGRECINT INTEGER, "
                "FSIGCODUSO TEXT, FSIGSUPTOT INTEGER, FSIGSUPELE INTEGER, FSIGCAP INTEGER, FSIGCOEREG INTEGER, "
                "FSIGNUMALM INTEGER, FSIGNUMAVE INTEGER, FSIGNUMPIS INTEGER, FSIGNUMALG INTEGER, FSIGNUMNOG INTEGER, "
                "FSIGCAST INTEGER, INCIDENCIA TEXT)")));
            for (const RecintoSigpacPrueba& r : recintos)
                ASSERT_FALSE(db.exec(
                    QStringLiteral("INSERT INTO SigPac2013 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?)"),
                    QVariantList{r.codMun, r.poligono, r.parcela, r.recinto, r.uso, r.supTot, r.supEle, r.cap, r.coeReg}
                        << r.arboles << QVariantList{r.castanos, r.incidencia}));
        }
        SqliteDatabase db;
        ASSERT_FALSE(cClaseDatosDAO::openFile(path, true, db));
        sigpac = std::make_shared<cClaseDatosDAO>();
        sigpac->Conexion(std::move(db));
    }

    // Another applicant's application with declared area and one line of `lineas` on the enclosure, whose own
    // enclosure record has the catastral area given.
    void lineaOtroSolicitante(const QString& cif, int sol, const QString& prv, const QString& mun, int poligono,
                              int parcelaSig, int recinto, double sembrada, const QString& lineas = QStringLiteral("A"),
                              double catastral = 1)
    {
        t.exec(QStringLiteral("INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL, FDE1SUPERFI, Fecha_Modificacion) "
                              "VALUES (?, ?, ?, 1, '01/04/2013 10:00:00')"),
               {++id_, cif, sol});
        t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, "
                              "FPAGCODPRD, FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU) VALUES (?, ?, ?, 1, 1, 1, "
                              "'001', '...', ?, 'S', ?)"),
               {++id_, cif, sol, sembrada, lineas});
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                              "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL) "
                              "VALUES (?, ?, ?, 1, 1, 1, ?, ?, ?, ?, ?, ?, ?)"),
               {++id_, cif, sol, prv, mun, poligono, parcelaSig, recinto, sembrada, sembrada});
        t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                              "FPCARECINT, FPCASUPCAT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {++id_, cif, prv, mun, poligono, parcelaSig, recinto, catastral});
    }

    // A run over the application's header buffers, for calling its steps one by one.
    std::unique_ptr<ResumenSuperficies::Ejecucion> ejecucion()
    {
        auto run = std::make_unique<ResumenSuperficies::Ejecucion>(datos, prompter, progreso, sigpac.get(), kCif, kSol);
        EXPECT_TRUE(Funciones::LeerDatosSolicitud(datos, kCif, kSol));
        return run;
    }
    // The run's line set as it stands.
    RowList lineasResumen()
    {
        datos.ParamQuery(QStringLiteral("[CIFNIF]"), kCif);
        datos.ParamQuery(QStringLiteral("[Solicitud]"), kSol);
        Error e;
        const RowList l = datos.EjecutaQuery(QStringLiteral("[Resumen de superficie]"), e);
        EXPECT_FALSE(e) << e.description.toStdString();
        return l;
    }

    // The lines of control 204 as they stand.
    RowList lineas204(ResumenSuperficies::Ejecucion& run)
    {
        Error e;
        const RowList l = ResumenSuperficies::LineasControl204(run, e);
        EXPECT_FALSE(e) << e.description.toStdString();
        return l;
    }

    int id_ = 100;
};
