/*
 * Puts rows for one fixed applicant and application into the test database and reads results back,
 * so that a livestock test spells out little more than what it varies. The insert helpers write
 * straight through t, while solicitudGuardada goes through the application's own save and resumen
 * starts the check run. Rows have to be in place before resumen is called; hallazgos and codigos
 * then read what the run left in D00ERR.
 */
#pragma once

#include <QMap>

#include "applications/guardar_solicitud.h"
#include "livestock/resumen_ganaderas.h"
#include "shell/ado_fixture.h"
#include "shell/db_snapshot.h"
#include "shell/text/barra_progreso.h"

// An open application of one applicant with its header rows, and the holdings, forms and lines a case adds.
struct GanaderiaFixture : AdoFixture {
    const QString cif = QStringLiteral("11111111H");
    const int sol = 1;

    // Header rows: the given D00DEC flags set to 1, state, modification mark, forage area dry and irrigated.
    void solicitud(const QStringList& marcas, int estado = 0, bool modificacion = false, double forrajeSec = 0,
                   double forrajeReg = 0)
    {
        // Flags become extra columns with a literal 1, so the bound list stays {cif, sol} however
        // many are given: FDECPRIVNO yields "(Id, FDECCIFNIF, FDECCODSOL, FDECPRIVNO) VALUES (1,
        // ?, ?, 1)".
        QString columnas = QStringLiteral("Id, FDECCIFNIF, FDECCODSOL");
        QString valores = QStringLiteral("1, ?, ?");
        for (const QString& m : marcas) {
            columnas += QStringLiteral(", ") + m;
            valores += QStringLiteral(", 1");
        }
        t.exec(QStringLiteral("INSERT INTO D00DEC (%1) VALUES (%2)").arg(columnas, valores), {cif, sol});
        // The header rows have the fixed Ids 1 to 6, below the 100 at which nextId starts.
        t.exec(QStringLiteral("INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL, FDE1MODIFI) VALUES (2, ?, ?, ?)"),
               {cif, sol, int(modificacion)});
        t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) VALUES (3, ?, ?, ?)"),
               {cif, sol, estado});
        t.exec(QStringLiteral("INSERT INTO D00DE3 (Id, FDE3CIFNIF, FDE3CODSOL, FDE3IMPVCN, FDE3IMPIC) VALUES "
                              "(4, ?, ?, 99.5, 50.25)"),
               {cif, sol});
        t.exec(QStringLiteral("INSERT INTO D00IMP (Id, FIMPCIFNIF, FIMPCODSOL, FIMPPROGAN, FIMPSUPGAN) VALUES "
                              "(5, ?, ?, '99', 7)"),
               {cif, sol});
        t.exec(QStringLiteral("INSERT INTO D00ASR (Id, FASRCIFNIF, FASRCODSOL, FASRFORSEC, FASRFORREG) VALUES "
                              "(6, ?, ?, ?, ?)"),
               {cif, sol, forrajeSec, forrajeReg});
    }

    // The application as the application window saves it, with the given D00DEC marks.
    void solicitudGuardada(const QStringList& marcas)
    {
        t.exec(
            QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, Usuario, Bloqueo) VALUES (?, ?, 'PEREZ', "
                           "'0001', '')"),
            {nextId++, cif});
        Solicitudes::CabeceraSolicitud c;
        c.cifNif = cif;
        c.solicitud = sol;
        c.nueva = true;
        for (const QString& m : marcas) c.marcas.insert(m, true);
        // A failed ASSERT leaves this helper but not the calling test, which goes on with the
        // application unsaved.
        ASSERT_TRUE(Solicitudes::GuardarSolicitud(datos, prompter, c, QDate(2013, 4, 5)));
        // Drops what the save logged, so that a test looking at the prompter sees messages of its
        // own calls alone.
        prompter.log.clear();
    }

    // A holding of an applicant: code "ES" + province + municipality + 7 digits.
    void explotacion(const QString& titular, int orden, const QString& codigo, int tipo, const QVariant& superficie = 0,
                     const QVariant& ugm = 0, const QString& municipio = {})
    {
        // Province and municipality are cut from the code: "ES090010000001" gives "09" and "001".
        // A municipio passed in replaces the second part, which lets a row disagree with its own
        // code.
        t.exec(QStringLiteral("INSERT INTO D00EXP (Id, FEXPCIFNIF, FEXPNUMORD, FEXPCODEXP, FEXPCODPRV, FEXPCODMUN, "
                              "FEXPTIPEXP, FEXPSUPERF, FEXPCENUGM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {nextId++, titular, orden, codigo, codigo.mid(2, 2), municipio.isEmpty() ? codigo.mid(4, 3) : municipio,
                tipo, superficie, ugm});
    }
    void pgr(const QString& titular, int solicitud, const QVariant& rentaLeche = 0)
    {
        t.exec(QStringLiteral("INSERT INTO D00PGR (Id, FPGRCIFNIF, FPGRCODSOL, FPGRRENLEC) VALUES (?, ?, ?, ?)"),
               {nextId++, titular, solicitud, rentaLeche});
    }
    // Nothing here ties codigo and ordenExp to a stored holding; the caller keeps them in step
    // with explotacion.
    void linea(const QString& titular, int solicitud, int numero, const QString& codigo, int ordenExp)
    {
        t.exec(QStringLiteral("INSERT INTO D00DPG (Id, FDPGCIFNIF, FDPGCODSOL, FDPGNUMORD, FDPGCODEXP, FDPGORDEXP) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {nextId++, titular, solicitud, numero, codigo, ordenExp});
    }
    // A row of a form table of the application with the given values.
    void fila(const QString& tabla, const QMap<QString, QVariant>& campos = {})
    {
        // Column names derive from the table name: "D00SM1" gives "SM1" and so FSM1CIFNIF and
        // FSM1CODSOL.
        const QString codigo = tabla.mid(3, 3);
        QString columnas = QStringLiteral("Id, F%1CIFNIF, F%1CODSOL").arg(codigo);
        QString marcas = QStringLiteral("?, ?, ?");
        QVariantList valores{nextId++, cif, sol};
        // Names, placeholders and values grow in the same pass, which keeps them aligned.
        for (auto it = campos.begin(); it != campos.end(); ++it) {
            columnas += QStringLiteral(", ") + it.key();
            marcas += QStringLiteral(", ?");
            valores << it.value();
        }
        t.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas, marcas), valores);
    }

    bool resumen()
    {
        Funciones::BarraProgreso barra(nullptr);
        const bool r = ResumenGanaderas::Resumen(datos, prompter, cif, sol, barra);
        // The bar ends with this call, so its last value is kept for the test.
        pasos = barra.valor();
        return r;
    }

    // The application's findings of one type in their number order: "code/subcode #number.order text".
    QStringList hallazgos(const QString& tipo = QStringLiteral("G"))
    {
        // ifnull is needed because joining a NULL name with || would turn the whole row into NULL.
        // The "t:" removed at the end is the type mark that DbSnapshot puts before text.
        return DbSnapshot::rows(
                   t.db(),
                   QStringLiteral("SELECT FERRCODERR || '/' || FERRSUBCOD || ' #' || FERRNUMERO || '.' || "
                                  "FERRNUMORD || ' ' || ifnull(FERRNOMBRE, '') FROM D00ERR WHERE FERRCIFNIF = ? AND "
                                  "FERRCODSOL = ? AND FERRTIPERR = ? ORDER BY FERRNUMERO"),
                   {cif, sol, tipo})
            .replaceInStrings(QStringLiteral("t:"), QString());
    }
    // Only the codes and subcodes of the main rows, in order.
    QStringList codigos()
    {
        // A main row has order 0: "31/9 #1.0 text" yields "31/9", while a row "#1.2" is passed
        // over.
        QStringList out;
        for (const QString& h : hallazgos())
            if (h.contains(QStringLiteral(".0 "))) out << h.section(QLatin1Char(' '), 0, 0);
        return out;
    }

    // Empties the tables for every applicant, as the statement has no WHERE.
    void vacia(const QStringList& tablas)
    {
        for (const QString& tabla : tablas) t.exec(QStringLiteral("DELETE FROM ") + tabla);
    }

    // The query needs two placeholders, the applicant first and the application second.
    QVariant valor(const QString& sql) { return t.scalar(sql, {cif, sol}); }

    // Shared by the helpers for rows of all tables, so a test's own inserts should take their Ids
    // from it too.
    int nextId = 100;
    int pasos = 0;
};
