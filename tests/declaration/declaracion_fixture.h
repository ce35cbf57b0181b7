/*
 * Fills the test database with plain inserts, without the program's own saving code. Prepara comes
 * first and writes the crops, the municipality and the header of application 1. Recinto, Parcela
 * and Linea then add rows for the same applicant, sharing one id counter. A line belongs to a
 * parcel through its form and number, and to an enclosure through parcel and enclosure numbers.
 * The helpers don't check that either exists, so a test must pass matching numbers.
 */
#pragma once

#include <QStringList>

#include "declaration/cabecera_fixture.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_consultas.h"

// One application of one applicant with the crops the declaration rules single out, a municipality with
// enclosures, and helpers for parcels and their lines. Crops: 005 wheat (form 1; aid letters A and R whose ASR
// boxes are 1 and 3; measures S3, S7 and zone ZM allowed), 082 beet, 101 olive grove (measure S7), 104 almond
// (form 3, line G), 023 fallow, 080 rice, 060 pasture (line O), 200 with no form, 300 vine with two varieties, 400
// afforestation (form 4).
struct DeclaracionFixture : AdoFixture {
    QString cif = QStringLiteral("44444444A");
    // Raised before each use, so the first row gets 7001. Enclosures, parcels and lines share it,
    // and no id repeats among them.
    int id = 7000;

    // Meant to run once per database, since its ids are fixed: the applicant is row 11 and the
    // header rows are 12. The arguments go to FDE2ESTPAC, FDE1MODIFI and FDE1COMREM.
    void Prepara(int estado = 0, bool modificacion = false, bool remolacha = false)
    {
        EXPECT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001")));
        const QString codigos = QStringLiteral("'005','082','101','104','023','080','060','200','300','400'");
        // These codes are cleared first so that only the values below count, whatever the
        // catalogue already held for them.
        t.exec(QStringLiteral("DELETE FROM M00PRD WHERE FPRDCODIGO IN (%1)").arg(codigos));
        t.exec(QStringLiteral("DELETE FROM M00VAR WHERE FVARCODPRD IN (%1)").arg(codigos));
        // The FPRDAAYUD columns hold the box for the letter they end in: beet, with letters VR,
        // has 9 for V and 3 for R. Letters a crop lacks stay null.
        t.exec(QStringLiteral(
            "INSERT INTO M00PRD (FPRDCODIGO, FPRDNOMBRE, FPRDIMPRES, FPRDLINAYU, FPRDCEREAL, FPRDOLEAGI, FPRDAAYUDA, "
            "FPRDAAYUDR, FPRDISM3, FPRDISM7, FPRDIZM, FPRDAAYUDG, FPRDAAYUDV) VALUES "
            "('005', 'TRIGO DURO', 1, 'AR', 1, 0, '1', '3', 'X', 'X', 'X', NULL, NULL), "
            "('082', 'REMOLACHA AZUCARERA', 1, 'VR', 0, 0, NULL, '3', NULL, NULL, NULL, NULL, '9'), "
            "('101', 'OLIVAR', 1, 'R', 0, 0, NULL, '3', NULL, 'X', NULL, NULL, NULL), "
            "('104', 'ALMENDRO', 3, 'G', 0, 0, NULL, NULL, NULL, NULL, NULL, '5', NULL), "
            "('023', 'BARBECHO TRADICIONAL', 1, 'A', 0, 0, '1', NULL, NULL, NULL, NULL, NULL, NULL), "
            "('080', 'ARROZ', 1, 'A', 1, 0, '1', NULL, NULL, NULL, NULL, NULL, NULL), "
            "('060', 'PASTOS PERMANENTES', 1, 'O', 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
            "('200', 'VIVEROS', NULL, 'A', 0, 0, '1', NULL, NULL, NULL, NULL, NULL, NULL), "
            "('300', 'VIÑEDO', 1, 'R', 0, 0, NULL, '3', NULL, NULL, NULL, NULL, NULL), "
            "('400', 'FORESTACION', 4, '', 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
        // Nine crops get ids 9101 to 9109, clear of 9201 and 9202. Vine is left out because it
        // gets named varieties instead of "...".
        int v = 9100;
        for (const char* c : {"005", "082", "101", "104", "023", "080", "060", "200", "400"})
            t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO, FVARNOMBRE) VALUES (?, ?, '...', "
                                  "'...')"),
                   {++v, QString::fromLatin1(c)});
        t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO, FVARNOMBRE, FVARLINAYU) VALUES "
                              "(9201, '300', '001', 'TEMPRANILLO', 'R'), (9202, '300', '002', 'GARNACHA', 'R')"));
        CreaCabeceraDeclaracion(t, cif, 1);
        // Neither update has a WHERE, so they reach every row present. They must follow the
        // header's creation, or they would change nothing.
        t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MODIFI=?, FDE1COMREM=?"),
               {modificacion ? 1 : 0, remolacha ? 1 : 0});
        t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=?, FDE2FECMOD='2013-01-01'"), {estado});
        t.exec(QStringLiteral("INSERT INTO M00COM (FCOMCODPRV, FCOMCODCOM, FCOMNOMBRE) VALUES ('99', '01', 'VEGA')"));
        // The municipality has two codes. Enclosures and lines store 901, its FMUNCATAST, and not
        // 001.
        t.exec(QStringLiteral("INSERT INTO M00MUN (Id, FMUNCODPRV, FMUNCODMUN, FMUNNOMBRE, FMUNCODCOM, FMUNCATAST) "
                              "VALUES (990, '99', '001', 'VILLANUEVA', '01', '901')"));
    }

    // An enclosure of the applicant in municipality 901: polygon 1, parcel `parcela`, enclosure `recinto`.
    void Recinto(int orden, int parcela, int recinto, double superficie, const QString& uso = QStringLiteral("TA"))
    {
        t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                              "FPCARECINT, FPCANUMORD, FPCASUPCAT, FPCACODUSO, FPCACAP, FPCACOEAUT) VALUES "
                              "(?, ?, '99', '901', 1, ?, ?, ?, ?, ?, 100, 100)"),
               {++id, cif, parcela, recinto, orden, superficie, uso});
    }

    void Parcela(int impreso, int numero, const QString& cultivo, double superficie,
                 const QString& secReg = QStringLiteral("S"), const QString& lineas = QStringLiteral("R"),
                 int altMod = 0)
    {
        // Braces evaluate left to right, so FPAGNUMORD repeats the new id and parcels sort in the
        // order they were added. The variety is "..." for any crop, and the ASR box stays 3
        // whatever letters are passed.
        t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, "
                              "FPAGCODPRD, FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU, FPAGALTMOD, FPAGCUAASR) "
                              "VALUES (?, ?, 1, ?, ?, ?, ?, '...', ?, ?, ?, ?, '3')"),
               {++id, cif, impreso, numero, id, cultivo, superficie, secReg, lineas, altMod});
    }

    void Linea(int impreso, int numero, int linea, int parcela, int recinto, double superficie)
    {
        // The surface is stored as both FPACSUPSEM and FPACSUPSOL. The parcel's own FPAGSUPPA
        // isn't touched, so a test can make the two agree or differ.
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                              "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL) "
                              "VALUES (?, ?, 1, ?, ?, ?, '99', '901', 1, ?, ?, ?, ?)"),
               {++id, cif, impreso, numero, linea, parcela, recinto, superficie, superficie});
    }
};
