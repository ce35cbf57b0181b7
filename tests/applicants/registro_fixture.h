#pragma once

#include <QDir>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"

// Texts read in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (const QString& s : list) *os << '"' << s.toStdString() << "\" ";
    *os << '}';
}

// A database of the real schema with the data object of administrator 0001 over it, a SIGPAC database of the
// campaign beside it, and helpers that store the rows the applicant window works on.
class RegistroTest : public ::testing::Test {
protected:
    TestDb t;
    FakePrompter p;
    cClaseDatosADO datos;
    std::shared_ptr<cClaseDatosDAO> sigpac;

    void SetUp() override
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path()));
        ASSERT_FALSE(db.applySharedFileSettings());
        datos.Conexion(std::move(db));
        datos.directorio(t.folder());
        datos.Usuario(QStringLiteral("0001"));
        datos.setPrompter(&p);
        datos.setSleeper([](int) {});
        sigpac = creaSigpac(t.folder());
        ASSERT_TRUE(sigpac);
    }

    // "SIGPAC13.MDB" with the campaign's enclosure table and a few enclosures of municipality 03/005 (cadastral):
    // polygon 1 parcel 10 with enclosures 1 (2.345 ha of arable land), 2 (pasture, CAP 60) and 3 (no area);
    // polygon 2 parcel 20 enclosure 1 (1 ha of olive grove with trees).
    static std::shared_ptr<cClaseDatosDAO> creaSigpac(const QString& folder)
    {
        const QString path = QDir(folder).filePath(QStringLiteral("SIGPAC13.MDB"));
        {
            SqliteDatabase db;
            if (db.open(path, SqliteDatabase::Mode::Create)) return {};
            const Error e = db.execScript(QStringLiteral(
                "CREATE TABLE SigPac2013 (FSIGCODMUN TEXT, FSIGPOLIGO INTEGER, FSIGPARCE INTEGER, FSIGRECINT INTEGER, "
                "FSIGCODUSO TEXT, FSIGSUPTOT INTEGER, FSIGSUPELE INTEGER, FSIGCOEREG REAL, FSIGCOEPAS REAL, "
                "FSIGCAP INTEGER, FSIGAUTOEV INTEGER, FSIGNUMALM INTEGER, FSIGNUMPIS INTEGER, FSIGNUMALG INTEGER, "
                "FSIGNUMAVE INTEGER, FSIGNUMNOG INTEGER, FSIGCAST INTEGER);"
                "CREATE INDEX SigPacClave ON SigPac2013 (FSIGCODMUN, FSIGPOLIGO, FSIGPARCE, FSIGRECINT);"
                "INSERT INTO SigPac2013 VALUES ('03005', 1, 10, 1, 'TA', 234.5, 230, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0);"
                "INSERT INTO SigPac2013 VALUES ('03005', 1, 10, 2, 'PS', 150, 150, 0, 0, 60, 80, 0, 0, 0, 0, 0, 0);"
                "INSERT INTO SigPac2013 VALUES ('03005', 1, 10, 3, 'IM', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);"
                "INSERT INTO SigPac2013 VALUES ('03005', 2, 20, 1, 'OV', 100, 95, 20, 0, 100, 0, 12, 3, 0, 0, 5, 2);"));
            if (e) return {};
        }
        SqliteDatabase db;
        if (cClaseDatosDAO::openFile(path, true, db)) return {};
        auto dao = std::make_shared<cClaseDatosDAO>();
        dao->Conexion(std::move(db));
        dao->directorio(folder);
        return dao;
    }

    // An applicant of municipality 03/001, written last by the given user.
    void solicitante(const QString& cifNif, const QString& apellido1, const QString& usuario = QStringLiteral("0001"),
                     const QString& municipio = QStringLiteral("001"), const QString& bloqueo = QString())
    {
        static qint64 id = 1000;
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLTRATAM, "
                              "FSOLCODPRV, FSOLCODMUN, FSOLNUMEXP, FSOLDERTOD, Usuario, Fecha_Modificacion, Bloqueo) "
                              "VALUES (?, ?, ?, 'GIL', 'ANA', 2, '03', ?, '0001234', 1, ?, '01/04/2013 10:00:00', ?)"),
               {++id, cifNif, apellido1, municipio, usuario, bloqueo});
    }

    // An application of the applicant with its two headers.
    void solicitud(const QString& cifNif, int numero, int estado, const QVariant& dcdg = QVariant())
    {
        static qint64 id = 5000;
        t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL, FDECDCDG) VALUES (?, ?, ?, ?)"),
               {++id, cifNif, numero, dcdg});
        t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC, FDE2FECMOD) VALUES "
                              "(?, ?, ?, ?, '2013-03-01')"),
               {++id, cifNif, numero, estado});
    }

    // A line of the application's area declaration on an enclosure.
    void lineaDeclaracion(const QString& cifNif, int solicitud, int numPa, const QString& prv, const QString& mun,
                          int pol, int par, int rec, double sembrada)
    {
        static qint64 id = 9000;
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                              "FPACNUMORD, FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, "
                              "FPACSUPSOL) VALUES (?, ?, ?, 1, ?, 1, 1, ?, ?, ?, ?, ?, ?, ?)"),
               {++id, cifNif, solicitud, numPa, prv, mun, pol, par, rec, sembrada, sembrada});
    }

    qint64 cuenta(const QString& sql, const QVariantList& params = {}) { return t.scalar(sql, params).toLongLong(); }
};
