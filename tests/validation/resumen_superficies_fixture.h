#pragma once

#include "validacion_fixture.h"

// The stored results of an application's last validation, written row by row: findings, single-payment areas,
// entitlements considered and the expected amounts.
class ResumenSuperficiesFixture : public ValidacionFixture {
public:
    // A finding of type S; a location of 0 is none.
    void hallazgo(int codigo, int numero, int orden, const QString& texto, const QString& prv = {},
                  const QString& mun = {}, int poligono = 0, int parcela = 0, int recinto = 0, int impreso = 0,
                  int numPa = 0, const QString& tipo = QStringLiteral("S"))
    {
        t.exec(QStringLiteral(
                   "INSERT INTO D00ERR (Id, FERRCIFNIF, FERRCODSOL, FERRCODERR, FERRSUBCOD, FERRNUMERO, "
                   "FERRNUMORD, FERRTIPERR, FERRNOMBRE, FERRCODPRV, FERRCODMUN, FERRPOLIGO, FERRPARCE, "
                   "FERRRECINT, FERRNUMIMP, FERRNUMPA) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {++id_, kCif, kSol, codigo, numero, orden, tipo, texto, prv, mun, poligono, parcela, recinto, impreso,
                numPa});
    }
    // A row of t00RIP in municipality 03/005 unless a total ("RT", "NT", "TT") is given as product.
    void areaRPU(int tipo, const QString& regimen, const QString& producto, double area, const QString& total = {},
                 const QString& mun = QStringLiteral("005"))
    {
        const bool esTotal = !total.isEmpty();
        t.exec(QStringLiteral("INSERT INTO T00RIP (Id, FRIPCIFNIF, FRIPCODSOL, FRIPSECREG, FRIPCODPRD, FRIPCODPRV, "
                              "FRIPCODMUN, FRIPTOTAL, FRIPSUPSEM, FRIPTIPO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {++id_, kCif, kSol, regimen, producto, esTotal ? QStringLiteral("99") : QStringLiteral("03"),
                esTotal ? QStringLiteral("999") : mun, esTotal ? total : producto, area, tipo});
    }
    // An entitlement of the applicant and its use by the application.
    void derechoUsado(int numOrd, int tipo, double superficie, double importe, const QVariant& justifica, int usa,
                      double proporcion)
    {
        const QString id = QStringLiteral("ES03DER%1").arg(numOrd, 4, 10, QLatin1Char('0'));
        t.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, FDERTIPDER, FDERSUPERF, "
                              "FDERIMPORT, FDERJUSSUP) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {++id_, numOrd, kCif, id, tipo, superficie, importe * 2, justifica});
        t.exec(
            QStringLiteral("INSERT INTO T00RDU (Id, FRDUCIFNIF, FRDUCODSOL, FRDUNUMORD, FRDUID, FRDUIMPORT, FRDUUSA, "
                           "FRDUPROPOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {++id_, kCif, kSol, numOrd, id, importe, usa, proporcion});
    }
    void cierra() { t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 2")); }
};
