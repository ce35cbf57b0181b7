/*
 * Fills a test database with one applicant's land declaration and answers the line editor's
 * dialogs from a script. The first struct writes its rows straight through SQL: preparaDos comes
 * first, since it creates the parameter table, the applicant, three crops and application 1, and
 * enclosures, parcels and lines follow. Nothing here checks that a line's parcel or enclosure
 * exists, so the numbers given to each helper have to agree. The second struct needs no database:
 * its answers are set beforehand and its recorded requests read afterwards.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "shell/ado_fixture.h"
#include "declaration/declaracion_dos.h"
#include "shell/db/funciones_consultas.h"

// An applicant with an open application 1 and, when asked, a second one: parcels of form 1 with their lines on the
// enclosures 03 005 polygon 5 parcel 7 (and 8), each enclosure in the applicant's D00PCA list.
struct DosFixture : AdoFixture {
    static inline const QString kCif = QStringLiteral("33333333P");
    // Last Id handed out by the helpers; it is raised before use, so the first row gets 701, and
    // one counter serves all their tables.
    int id = 700;

    void creaSolicitud(int solicitud)
    {
        t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (?, ?, ?)"),
               {++id, kCif, solicitud});
        t.exec(QStringLiteral("INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL, FDE1MODIFI) VALUES (?, ?, ?, 0)"),
               {++id, kCif, solicitud});
        t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC, FDE2FECMOD) VALUES "
                              "(?, ?, ?, 1, '2013-01-01')"),
               {++id, kCif, solicitud});
    }
    void preparaDos()
    {
        // ASSERT leaves only this helper, not the test that called it: a failure is recorded, but
        // the test goes on without its data.
        ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001")));
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLNOMBRE) VALUES (1, ?, 'ROBLEDO', "
                              "'ANA')"),
               {kCif});
        // The reference tables may already hold these crops, so their rows go first; the flags and
        // the single '...' variety below are then what a test meets.
        t.exec(QStringLiteral("DELETE FROM M00PRD WHERE FPRDCODIGO IN ('001', '080', '101')"));
        t.exec(QStringLiteral("DELETE FROM M00VAR WHERE FVARCODPRD IN ('001', '080', '101')"));
        t.exec(
            QStringLiteral("INSERT INTO M00PRD (FPRDCODIGO, FPRDNOMBRE, FPRDIMPRES, FPRDCEREAL, FPRDOLEAGI) VALUES "
                           "('001', 'TRIGO BLANDO', 1, 1, 0), ('080', 'ARROZ', 1, 1, 0), ('101', 'OLIVAR', 1, 0, 0)"));
        t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO) VALUES (9101, '001', '...'), "
                              "(9102, '080', '...'), (9103, '101', '...')"));
        creaSolicitud(1);
    }
    void parcela(int solicitud, int numero, qint64 orden, const QString& cultivo, double sup,
                 const QString& secReg = QStringLiteral("S"))
    {
        t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, "
                              "FPAGCODPRD, FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU, FPAGCUAASR) VALUES "
                              "(?, ?, ?, 1, ?, ?, ?, '...', ?, ?, 'U', '3')"),
               {++id, kCif, solicitud, numero, orden, cultivo, sup, secReg});
    }
    // A row that breaks a uniqueness rule of D00PCA is skipped without an error, so the area
    // stored first stays.
    void recinto(int parcela, int recinto, double sup)
    {
        t.exec(QStringLiteral("INSERT OR IGNORE INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, "
                              "FPCAPARCE, FPCARECINT, FPCASUPCAT, FPCACODUSO, FPCACAP, FPCACOEAUT) VALUES "
                              "(?, ?, '03', '005', 5, ?, ?, ?, 'TA', 100, 100)"),
               {++id, kCif, parcela, recinto, sup});
    }
    // The numero ties the line to the row parcela wrote for the same application, while parcela
    // and recinto name the enclosure; pac tells apart the lines of one parcel.
    void linea(int solicitud, int numero, int pac, int parcela, int recinto, double sup)
    {
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                              "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM) VALUES "
                              "(?, ?, ?, 1, ?, ?, '03', '005', 5, ?, ?, ?)"),
               {++id, kCif, solicitud, numero, pac, parcela, recinto, sup});
    }
    // Parcel 1 (2.00 ha, two lines on 5-7-1 and 5-7-2), parcel 2 (1.00 ha, one line on 5-8-1), parcel 3 (3.00 ha
    // of which one line sows 2.00 on 5-7-3: incomplete).
    void tresParcelas()
    {
        // The lines below leave 1.5 - 1.2 = 0.3 ha free on 7/1, 1.0 - 0.8 = 0.2 on 7/2 and 4.0 -
        // 2.0 = 2.0 on 7/3, and use up 8/1.
        recinto(7, 1, 1.5);
        recinto(7, 2, 1.0);
        recinto(7, 3, 4.0);
        recinto(8, 1, 1.0);
        parcela(1, 1, 1, QStringLiteral("001"), 2.0);
        linea(1, 1, 1, 7, 1, 1.2);
        linea(1, 1, 2, 7, 2, 0.8);
        parcela(1, 2, 2, QStringLiteral("101"), 1.0);
        linea(1, 2, 1, 8, 1, 1.0);
        parcela(1, 3, 3, QStringLiteral("001"), 3.0, QStringLiteral("R"));
        linea(1, 3, 1, 7, 3, 2.0);
    }
};

// The editor's dialogs answered by a script: each records what it was given and gives back its answer.
struct DialogosDosGuion : Declaracion::DialogosLineaDOS {
    QList<Declaracion::PeticionLineasAyudaDOS> ayudas;
    QString respuestaAyuda;
    bool escapeAyuda = false;  // the dialog is left with Esc
    QStringList tipos;         // given letters + "|" + text
    QString respuestaTipo;
    QList<Declaracion::PeticionAgroambientalDOS> agro;
    Declaracion::RespuestaAgroambientalDOS respuestaAgro;

    Declaracion::RespuestaLineasAyudaDOS LineasAyuda(const Declaracion::PeticionLineasAyudaDOS& p) override
    {
        // Requests are kept in call order, so a test can check both how often the dialog opened
        // and what it was given.
        ayudas.append(p);
        return {respuestaAyuda, escapeAyuda};
    }
    QString TipoCambio(const QString& tipCam, const QString& texto) override
    {
        tipos.append(tipCam + QLatin1Char('|') + texto);
        return respuestaTipo;
    }
    Declaracion::RespuestaAgroambientalDOS Agroambiental(const Declaracion::PeticionAgroambientalDOS& p) override
    {
        agro.append(p);
        return respuestaAgro;
    }
};
