/*
 * Prepares the database for tests of the query functions. The constructor creates the parameter
 * tables of both users, replaces the user list and adds three applicants; a test then adds the
 * applications it needs with solicitud, using the CIF/NIF of one of those applicants.
 */
#pragma once

#include "shell/ado_fixture.h"
#include "shell/db/funciones_consultas.h"

// Applications of three applicants captured by two users (0001 an administrator, 0002 not), in given states.
struct OficinaConsultas : AdoFixture {
    OficinaConsultas()
    {
        EXPECT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001")));
        EXPECT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0002")));
        // Rows already present are removed, so the two users inserted next are the only ones.
        t.exec(QStringLiteral("DELETE FROM M00USU"));
        t.exec(QStringLiteral("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUTIPUSU) VALUES "
                              "(1, '0001', 'ADMINISTRADOR', 'SUPERVISOR'), (2, '0002', 'MARTA', 'NORMAL')"));
        solicitante(1, "12345678Z", "PÉREZ", "GIL", "ANA");
        solicitante(2, "B09000001", "AGRÍCOLA DEL SUR SL", "", "");
        solicitante(3, "11111111H", "GARCÍA", "LÓPEZ", "LUIS");
    }

    void solicitante(int id, const char* cif, const char* a1, const char* a2, const char* n)
    {
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE) VALUES "
                              "(?, ?, ?, ?, ?)"),
               {id, QString::fromUtf8(cif), QString::fromUtf8(a1), QString::fromUtf8(a2), QString::fromUtf8(n)});
    }
    // Writes one application as three rows with the same id and key: the header in D00DEC, the
    // state and the capturing user in D00DE2, the remark in D00DE3. The id must be new in all
    // three tables.
    void solicitud(int id, const char* cif, int sol, int estado, const char* usuario, const char* observ = "")
    {
        const QString c = QString::fromUtf8(cif);
        t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (?, ?, ?)"), {id, c, sol});
        t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC, Usuario) VALUES "
                              "(?, ?, ?, ?, ?)"),
               {id, c, sol, estado, QString::fromUtf8(usuario)});
        t.exec(QStringLiteral("INSERT INTO D00DE3 (Id, FDE3CIFNIF, FDE3CODSOL, FDE3OBSERV) VALUES (?, ?, ?, ?)"),
               {id, c, sol, QString::fromUtf8(observ)});
    }
};
