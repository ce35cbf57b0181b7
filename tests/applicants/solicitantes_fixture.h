/*
 * Gives the applicant tests a database file of their own and a data object working on it. SetUp
 * first rewrites the reference tables through TestDb, then opens a second connection on the same
 * file and hands it to datos, so a test can arrange and count rows on one connection while the
 * code runs on the other. persona and empresa build input for a save, while insertaSolicitante and
 * carga put a stored applicant in place and read it back.
 */
#pragma once

#include <QFile>
#include <gtest/gtest.h>

#include "applicants/solicitante.h"
#include "shell/db/cclasedatosado.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"

// A database of the test's own with a few places, banks and offices, and the data object of user 0001 over it.
class SolicitantesTest : public ::testing::Test {
protected:
    // Declaration order matters: members are destroyed in reverse, so datos, which has a pointer
    // to p and a connection to the file of t, goes before both.
    TestDb t;
    FakePrompter p;
    cClaseDatosADO datos;
    Solicitantes::Contexto contexto;

    void SetUp() override
    {
        t.exec(QStringLiteral("DELETE FROM M00MUN"));
        t.exec(QStringLiteral("DELETE FROM M00PRV"));
        t.exec(QStringLiteral("DELETE FROM M00BAN"));
        // Only code 11 is put back below, so the other four codes start each test without a row in
        // M00ERR.
        t.exec(QStringLiteral("DELETE FROM M00ERR WHERE FERRCODERR IN (11, 202, 203, 206, 208)"));
        t.exec(
            QStringLiteral("INSERT INTO M00PRV (FPRVCODPRV, FPRVNOMBRE) VALUES ('03', 'ALTAMIRA'), ('09', 'BREÑA')"));
        t.exec(QStringLiteral("INSERT INTO M00MUN (Id, FMUNCODPRV, FMUNCODMUN, FMUNNOMBRE, FMUNCP, FMUNCATAST) VALUES "
                              "(1, '03', '001', 'ARENAL', '03100', '021'), (2, '09', '004', 'VALDEMORA', '09400', "
                              "'044')"));
        t.exec(QStringLiteral("INSERT INTO M00BAN (FBANCODIGO, FBANNOMBRE) VALUES ('0001', 'BANCO UNO'), "
                              "('2071', 'CAJA DOS')"));
        t.exec(QStringLiteral("INSERT INTO M00ERR (Id, FERRCODERR, FERRSUBCOD, FERRNOMBRE, FERRNOMSUB) VALUES "
                              "(9011, 11, 0, 'El código postal no corresponde', 'a la provincia.')"));

        SqliteDatabase db;
        // open returns an error, so false means success. After the move below the connection
        // belongs to datos and db must not be used.
        ASSERT_FALSE(db.open(t.path()));
        datos.Conexion(std::move(db));
        datos.directorio(t.folder());
        datos.Usuario(QStringLiteral("0001"));
        datos.setPrompter(&p);
        datos.setSleeper([](int) {});
        contexto.codigoEntidad = QStringLiteral("103000001");
        contexto.incidencias = t.folder() + QStringLiteral("/Incidencias.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(SURCANO_SHARE_DIR "/Incidencias.mdb"), contexto.incidencias));
        // QFile::copy carries the permissions of the source over, so a read-only source would give
        // a copy that cannot be written.
        QFile::setPermissions(contexto.incidencias, QFile::ReadOwner | QFile::WriteOwner);
    }

    // A person that passes every check of the save.
    static Solicitantes::DatosSolicitante persona()
    {
        Solicitantes::DatosSolicitante d;
        d.cifNif = QStringLiteral("12345678Z");
        d.sexo = 2;
        d.apellido1 = QStringLiteral("PÉREZ");
        d.apellido2 = QStringLiteral("GIL");
        d.nombre = QStringLiteral("ANA");
        d.direccion = QStringLiteral("C/ Mayor 1");
        // Province, municipality and postal code match the ARENAL row added in SetUp; change them
        // together.
        d.provincia = QStringLiteral("03");
        d.municipio = QStringLiteral("001");
        d.codigoPostal = QStringLiteral("03100");
        d.telefono = QStringLiteral("912345678");
        d.banco = QStringLiteral("0001");
        d.sucursal = QStringLiteral("0002");
        // Follows from the other bank fields. Bank and branch give 1*10 + 2*6 = 22, and 22 mod 11
        // = 0 makes the first digit 0; the account gives 1*6 = 6, and 11 - 6 makes the second 5.
        d.digitoControl = QStringLiteral("05");
        d.cuenta = QStringLiteral("0000000001");
        d.entidadFija = QStringLiteral("103000001");
        d.email = QStringLiteral("ana@example.org");
        d.movil = QStringLiteral("600000000");
        d.fechaNacimiento = QStringLiteral("05/03/1970");
        return d;
    }

    // A company with its representative.
    static Solicitantes::DatosSolicitante empresa()
    {
        Solicitantes::DatosSolicitante d = persona();
        // The last digit is a check: 2+4+6 = 12 from the even places and 2+6+1+5 = 14 from the
        // doubled odd ones make 26, and 4 more reach 30.
        d.cifNif = QStringLiteral("B12345674");
        d.sexo = 0;
        d.apellido1 = QStringLiteral("AGRÍCOLA DEL SUR SL");
        d.apellido2.clear();
        d.nombre.clear();
        d.fechaNacimiento.clear();
        d.tipoSociedad = 1;
        d.numeroSocios = 3;
        d.agrarioExclusivo = true;
        d.nifRepresentante = QStringLiteral("11111111H");
        d.apellido1Representante = QStringLiteral("GARCÍA");
        d.apellido2Representante = QStringLiteral("LÓPEZ");
        d.nombreRepresentante = QStringLiteral("LUIS");
        d.sexoRepresentante = 1;
        return d;
    }

    void insertaSolicitante(qint64 id, const QString& cifNif, const QString& numInt = QString())
    {
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLTRATAM, "
                              "FSOLDIRECC, FSOLTELEFO, FSOLCODPOS, FSOLCODPRV, FSOLCODMUN, FSOLNUMINT, FSOLCODENT, "
                              "FSOLDERTOD, Usuario, Fecha_Modificacion, Bloqueo) VALUES (?, ?, 'GARCÍA', 'LÓPEZ', "
                              "'ANA', 2, 'C/ Real 2', '987654321', '03100', '03', '001', ?, '103000001', 1, '0001', "
                              "'01/04/2013 10:00:00', '')"),
               {id, cifNif, numInt});
    }

    // Loads a stored applicant as the window would after locking it.
    void carga(const QString& cifNif, Solicitantes::DatosSolicitante& d, Solicitantes::EstadoSolicitante& s)
    {
        Error e;
        // LeerSolicitante is given no CIF/NIF, so the row has to be loaded into datos first. A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(datos.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF=?"), {cifNif}, e));
        ASSERT_FALSE(Solicitantes::LeerSolicitante(datos, contexto, d, s));
    }

    // A NULL or non-numeric result turns into 0, the same as a count of no rows.
    qint64 cuenta(const QString& sql, const QVariantList& params = {}) { return t.scalar(sql, params).toLongLong(); }
};
