/*
 * Fills a test database with a small fixed set of rows and turns listings into lines that a test
 * can compare. The base class opens the database first; the constructor then empties the reference
 * tables, stores its own places, banks and animal types, and adds applicants whose codes point at
 * them. Tests can add more rows through the same three insert helpers the constructor uses. A
 * finished report goes through exportLines and then expectLines. The rows are chosen so that a
 * wrong order or a wrong lookup changes the text.
 */
#pragma once

#include "applicants/applicants_support.h"
#include "shell/report/report_export.h"

// An office of a few applicants with places, banks, applications, amounts, notes, enclosures, holdings and ear
// tags of their own, in place of the template's reference rows.
struct OficinaListados : Oficina {
    OficinaListados()
    {
        // Emptied before the inserts below, so that names can come only from the rows given here.
        // The table name is joined into the text because SQL cannot bind one as a parameter.
        for (const char* tabla : {"M00MUN", "M00PRV", "M00COM", "M00BAN", "M00ANI", "M00TAN"})
            t.exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
        t.exec(
            QStringLiteral("INSERT INTO M00PRV (FPRVCODPRV, FPRVNOMBRE) VALUES ('03', 'ALTAMIRA'), ('09', 'BREÑA')"));
        t.exec(QStringLiteral("INSERT INTO M00COM (FCOMCODPRV, FCOMCODCOM, FCOMNOMBRE) VALUES ('03', '01', 'COMARCA "
                              "NORTE'), ('09', '01', 'VALLE')"));
        // The municipality code and the cadastral code differ on purpose: CASTRO is '002' in one
        // and '102' in the other. Applicants and holdings below use the first, enclosures the
        // second.
        t.exec(
            QStringLiteral("INSERT INTO M00MUN (Id, FMUNCODPRV, FMUNCODMUN, FMUNNOMBRE, FMUNCODCOM, FMUNCATAST) "
                           "VALUES (1, '03', '001', 'ARENAL', '01', '101'), (2, '03', '002', 'CASTRO', '01', '102'), "
                           "(3, '09', '001', 'VALDEMORA', '01', '201')"));
        t.exec(QStringLiteral("INSERT INTO M00BAN (FBANCODIGO, FBANNOMBRE) VALUES ('0030', 'BANCO UNO'), ('2100', "
                              "'CAJA DOS')"));
        t.exec(QStringLiteral("INSERT INTO M00ANI (FANICODIGO, FANINOMBRE) VALUES ('T', 'BOV. MACHO'), ('V', 'VACA')"));
        t.exec(QStringLiteral("INSERT INTO M00TAN (FTANCODIGO, FTANNOMBRE) VALUES ('V', 'VACA NODRIZA'), ('N', "
                              "'NOVILLA')"));
        // Every sort key gives another order of ids: by CIF/NIF 4, 3, 1, 2; by surname 2, 4, 3, 1;
        // by file number 2, 3, 1, 4. A listing sorted by the wrong one therefore shows. Only the
        // third applicant belongs to user 0002.
        persona(1, "12345678Z", "PÉREZ", "GIL", "ANA", "03", "002", "E-7", "0001");
        persona(2, "B09000001", "AGRÍCOLA DEL SUR SL", "", "", "09", "001", "E-2", "0001");
        persona(3, "11111111H", "GARCÍA", "LÓPEZ", "LUIS", "03", "001", "E-5", "0002");
        persona(4, "00000001R", "ALONSO", "", "BEATRIZ", "03", "001", "E-9", "0001");
        // Bank 0030 has three accounts in two branches, with ids 1 and 3 in the same one, and bank
        // 2100 has a single account, so grouping by bank and by branch give different results.
        cuenta(1, "12345678Z", "0030", "0001");
        cuenta(2, "B09000001", "0030", "0002");
        cuenta(3, "11111111H", "0030", "0001");
        cuenta(4, "00000001R", "2100", "0100");
        // Only two of the four applicants have an application; the other two cover the case
        // without one.
        t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (1, '12345678Z', 1), "
                              "(2, 'B09000001', 1)"));
        // Six different amounts, so that a value under the wrong heading shows. The next row is
        // all zeros, for an application 2 that has no row in D00DEC, and the third has an amount
        // in the millions.
        importes(1, "12345678Z", 1, 1234.5, 100, 20, 30, 40, 1000.25);
        importes(2, "12345678Z", 2, 0, 0, 0, 0, 0, 0);
        importes(3, "B09000001", 1, 1234567.89, 0, 0, 0, 0, 0);
        // One short note, one of blanks only and one long enough to need several lines in a narrow
        // column.
        t.exec(QStringLiteral("INSERT INTO D00NOT (Id, FNOTCIFNIF, FNOTNOTA) VALUES (1, '12345678Z', 'Llamar en "
                              "marzo'), (2, '11111111H', '  '), (3, 'B09000001', ?)"),
               {QStringLiteral("Falta la escritura de constitución de la sociedad y el poder del representante; "
                               "se le pidió por teléfono el día de la captura y dijo que la traería la semana "
                               "siguiente junto con la fe de vida laboral de los socios.")});
        // The order numbers run against the cadastral codes: '102' comes first and '101' second.
        t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                              "FPCARECINT, FPCANUMORD, FPCASUPCAT) VALUES (1, '12345678Z', '03', '102', 5, 120, 2, 1, "
                              "12345.678), (2, '12345678Z', '03', '101', 1, 7, 1, 2, 0.5)"));
        t.exec(QStringLiteral("INSERT INTO D00EXP (Id, FEXPCIFNIF, FEXPNUMORD, FEXPCODEXP, FEXPPARAJE, FEXPCODPRV, "
                              "FEXPCODMUN, FEXPSUPERF) VALUES (1, '12345678Z', 1, 'ES090010000001', 'EL SOTO', '09', "
                              "'001', 10), (2, '12345678Z', 2, 'ES030020000002', 'LA VEGA', '03', '002', 2.25)"));
        // Two tags share order number 1, so that number alone does not settle their order. 'V' is
        // a code in both animal tables, "VACA" in one and "VACA NODRIZA" in the other, so a lookup
        // in the wrong table shows.
        t.exec(QStringLiteral("INSERT INTO D00CRO (Id, FCROCIFNIF, FCRONUMIDE, FCRONUMORD, FCROSEXO, FCROTIPO) VALUES "
                              "(1, '12345678Z', 'ES011111111111', 2, 'V', 'V'), (2, '12345678Z', 'ES022222222222', 1, "
                              "'T', 'N'), (3, '12345678Z', 'ES033333333333', 1, 'V', 'N')"));
    }

    // Stores one applicant with a fixed address and postcode. The narrow strings are read as
    // UTF-8, which keeps accented surnames intact.
    void persona(int id, const char* cif, const char* a1, const char* a2, const char* n, const char* prv,
                 const char* mun, const char* exp, const char* usuario)
    {
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLDIRECC, "
                              "FSOLCODPOS, FSOLCODPRV, FSOLCODMUN, FSOLNUMEXP, Usuario) VALUES (?, ?, ?, ?, ?, "
                              "'C/ MAYOR 1', '03001', ?, ?, ?, ?)"),
               {id, QString::fromUtf8(cif), QString::fromUtf8(a1), QString::fromUtf8(a2), QString::fromUtf8(n),
                QString::fromUtf8(prv), QString::fromUtf8(mun), QString::fromUtf8(exp), QString::fromUtf8(usuario)});
    }
    void cuenta(int id, const char* cif, const char* banco, const char* sucursal)
    {
        t.exec(QStringLiteral("INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN, FBSOCODSUC) VALUES (?, ?, ?, ?)"),
               {id, QString::fromUtf8(cif), QString::fromUtf8(banco), QString::fromUtf8(sucursal)});
    }
    // The six amounts are all doubles in the order of the columns, so two of them swapped in a
    // call would still compile.
    void importes(int id, const char* cif, int sol, double sup, double vcn, double ic, double tam, double oyc,
                  double rpu)
    {
        t.exec(QStringLiteral("INSERT INTO D00DE3 (Id, FDE3CIFNIF, FDE3CODSOL, FDE3IMPSUP, FDE3IMPVCN, FDE3IMPIC, "
                              "FDE3IMPTAM, FDE3IMPOYC, FDE3IMPRPU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {id, QString::fromUtf8(cif), sol, sup, vcn, ic, tam, oyc, rpu});
    }
};

// The "|" export of a listing without its page footers (they carry the date, time and user).
inline QStringList exportLines(const ReportDocument& doc)
{
    // Empty lines are dropped as well, so expected lists hold none. A line goes out whole if
    // "Página:" appears anywhere in it.
    QStringList out;
    for (const QString& l : ReportExport::delimitedText(doc).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (!l.contains(QStringLiteral("Página:"))) out << l;
    return out;
}

// Compares lines as one text, so that a failure shows them readably.
inline void expectLines(const QStringList& actual, const QStringList& expected)
{
    // A missing or extra line fails as well, since it changes the joined text.
    EXPECT_EQ(actual.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}
