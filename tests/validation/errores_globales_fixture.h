/*
 * Fills the test database with applicants, applications, parcels and enclosure lines, runs one
 * office-wide check over them and turns its rows into text a test can compare. A test calls
 * solicitud and linea to write the records, opens SIGPAC data made of recintoSigpac records where
 * it needs them, then calls control and reads filas. The check puts its rows in resultado and is
 * handed ventana for its progress and for cancelling. Row ids come from the shared counter id_, so
 * ids written by hand must keep clear of it.
 */
#pragma once

#include <gtest/gtest.h>

#include "validation/errores_globales.h"
#include "validation/validacion_fixture.h"

// Several applicants with their applications on shared enclosures, for the office-wide checks.
class ErroresGlobalesFixture : public ValidacionFixture {
public:
    // A progress window that records what it was shown and answers a cancel after `cancelaTras` polls.
    class VentanaPrueba : public ProgressWindow, public ProgressSink {
    public:
        // Nothing here empties these lists or resets the numbers below, so a second run on the
        // same window adds to what the first one left.
        QStringList titulos, etiquetas, textos;
        int maximo = 0, valor = 0, consultas = 0;
        // A negative value never cancels. With 0 the first poll already answers true; with 2 the
        // polls give false, false and then true from the third on.
        int cancelaTras = -1;
        bool visible = false;
        // Window and sink are one object, so what a check reports through the returned sink lands
        // in this same record.
        ProgressSink& Muestra(const QString& titulo, const QString& etiqueta, bool) override
        {
            titulos << titulo;
            etiquetas << etiqueta;
            visible = true;
            return *this;
        }
        void Oculta() override { visible = false; }
        void setRange(int, int m) override { maximo = m; }
        void setValue(int v) override { valor = v; }
        void setText(const QString& t) override { textos << t; }
        bool cancelled() const override
        {
            // The interface makes the poll const, yet it has to be counted. The count goes up
            // before the comparison, so the poll in progress is included in it.
            const_cast<VentanaPrueba*>(this)->consultas++;
            return cancelaTras >= 0 && consultas > cancelaTras;
        }
    };

    VentanaPrueba ventana;
    ::Validacion::ResultadoErrores resultado;

    // An applicant and an application of it (D00DEC and D00DE1).
    void solicitud(const QString& cif, int sol, const QString& nombre = QStringLiteral("JUAN"),
                   const QString& apellido1 = QStringLiteral(" PEREZ "), const QString& apellido2 = QString(),
                   bool complementaria = false)
    {
        // The applicant's row is made with the first application; names passed with a later one
        // for the same cif are ignored.
        if (t.scalar(QStringLiteral("SELECT count(*) FROM D00SOL WHERE FSOLCIFNIF = ?"), {cif}).toInt() == 0)
            t.exec(
                QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2) VALUES (?, ?, "
                               "?, ?, ?)"),
                {++id_, cif, nombre, apellido1, apellido2});
        t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (?, ?, ?)"), {++id_, cif, sol});
        t.exec(QStringLiteral("INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL, FDE1COMREM) VALUES (?, ?, ?, ?)"),
               {++id_, cif, sol, complementaria ? 1 : 0});
    }

    // Lines left at their defaults share the enclosure 03/005/1/7/2, so two applicants with one
    // such line each sow 0.6 + 0.6 = 1.2 on a catastral area of 1.
    struct Linea {
        int parcela = 1, pac = 1;
        QString prv = QStringLiteral("03"), mun = QStringLiteral("005");
        int poligono = 1, parcelaSig = 7, recinto = 2;
        double sembrada = 0.6, catastral = 1;
        QString lineas = QStringLiteral("A"), cultivo = QStringLiteral("001");
        int impreso = 1;
        bool pastoComunal = false;
    };
    // A parcel of one enclosure line; the applicant's enclosure record is made with the catastral area when missing.
    void linea(const QString& cif, int sol, const Linea& l)
    {
        // Crop, aid lines and the communal mark belong to the parcel and are taken from its first
        // line; later lines of the same parcel cannot change them.
        if (t.scalar(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCIFNIF = ? AND FPAGCODSOL = ? AND "
                                    "FPAGNUMIMP = ? AND FPAGNUMPA = ?"),
                     {cif, sol, l.impreso, l.parcela})
                .toInt() == 0)
            t.exec(QStringLiteral(
                       "INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGCODPRD, "
                       "FPAGCODVAR, FPAGSECREG, FPAGLINAYU, FPAGPASCOM) VALUES (?, ?, ?, ?, ?, ?, '...', 'S', ?, ?)"),
                   {++id_, cif, sol, l.impreso, l.parcela, l.cultivo, l.lineas, l.pastoComunal ? 1 : 0});
        // Inserted without looking for an existing line: the caller has to vary pac to number the
        // lines of a parcel apart.
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                              "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM) VALUES (?, ?, ?, "
                              "?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {++id_, cif, sol, l.impreso, l.parcela, l.pac, l.prv, l.mun, l.poligono, l.parcelaSig, l.recinto,
                l.sembrada});
        // This record hangs on applicant and enclosure, not on the application, so the catastral
        // area of the first line written stands for all their applications.
        if (t.scalar(QStringLiteral("SELECT count(*) FROM D00PCA WHERE FPCACIFNIF = ? AND FPCACODPRV = ? AND "
                                    "FPCACODMUN = ? AND FPCAPOLIGO = ? AND FPCAPARCE = ? AND FPCARECINT = ?"),
                     {cif, l.prv, l.mun, l.poligono, l.parcelaSig, l.recinto})
                .toInt() == 0)
            t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                                  "FPCARECINT, FPCASUPCAT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {++id_, cif, l.prv, l.mun, l.poligono, l.parcelaSig, l.recinto, l.catastral});
    }

    // SIGPAC enclosure 03005 1/7/2 of the area (hundredths), eligible area and use given, besides others.
    static RecintoSigpacPrueba recintoSigpac(int recinto, int supTot, QVariant supEle = {},
                                             QVariant uso = QStringLiteral("TA"), int parcela = 7)
    {
        // Areas are in hundredths here, unlike those of Linea: a supTot of 100 goes with a
        // catastral area of 1. An eligible area left out is a null value.
        RecintoSigpacPrueba r;
        r.parcela = parcela;
        r.recinto = recinto;
        r.supTot = supTot;
        r.supEle = supEle;
        r.uso = uso;
        return r;
    }

    bool control(int codigo)
    {
        // Codes other than 204 and 310 run check 313. The answer is the check's own, and resultado
        // is not emptied before the call.
        cClaseDatosDAO* s = sigpac.get();
        switch (codigo) {
        case 204: return Error204::ControlError204(datos, s, prompter, ventana, resultado);
        case 310: return Error310::ControlError310(datos, s, prompter, ventana, resultado);
        default: return Error313::ControlError313(datos, s, prompter, ventana, resultado);
        }
    }

    // The rows as "Grupo|CodErr/SubErr|CifNif|Solicitud|Impreso|NumParcela|SubParcela|Provincia|Municipio|Poligono|
    // Parcela|Recinto|SupCat|SupEleg|SupSem".
    QStringList filas() const
    {
        // Rows keep the order of resultado, so a comparison also tests the order. Province and
        // municipality are copied as text and keep their leading zeros.
        QStringList out;
        for (const ::Validacion::FilaErrorGlobal& f : resultado) {
            const QStringList c{QString::number(f.Grupo),
                                QStringLiteral("%1/%2").arg(f.CodErr).arg(f.SubErr),
                                f.CifNif,
                                QString::number(f.Solicitud),
                                f.Impreso.trimmed(),
                                QString::number(f.NumParcela),
                                QString::number(f.SubParcela),
                                f.Provincia,
                                f.Municipio,
                                QString::number(f.Poligono),
                                QString::number(f.Parcela),
                                QString::number(f.Recinto),
                                QString::number(f.SupCat),
                                QString::number(f.SupEleg),
                                QString::number(f.SupSem)};
            out << c.join(QLatin1Char('|'));
        }
        return out;
    }
};
