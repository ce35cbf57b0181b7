#pragma once

#include <gtest/gtest.h>

#include "applicants/fichas_solicitante.h"
#include "applications/copia_solicitud.h"
#include "declaration/datos_forestacion.h"
#include "declaration/guardar_declaracion.h"
#include "livestock/guardar_ganaderas.h"
#include "livestock/profesionales.h"
#include "livestock/recintos_pgr.h"
#include "printing/paginas_impresos.h"
#include "schemes/agrupaciones_api.h"
#include "schemes/autorizacion.h"
#include "schemes/subrogacion.h"
#include "schemes/subrogacion_forestacion.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/value_readers.h"
#include "support/solicitudes_impresion.h"

// The office of the form reports and what the page counts read, each row made by the program's own save: the
// applicant's SIGPAC enclosures, parcels and their lines, livestock holdings and forms, subrogations, groups,
// partners, entitlements. Enclosures are numbered in polygon 1 of the applicant's municipality ("03", cadastral
// "005"); each is 1 ha unless said otherwise.
class PaginasFixture : public ::testing::Test {
protected:
    OficinaImpresion o;
    cClaseDatosADO& datos = o.datos;
    FakePrompter& prompter = o.prompter;
    const QString kEntidad = QStringLiteral("103000001");

    struct Ventanas : Declaracion::VentanasGuardar {
        Declaracion::ParcelaOriginal elegida;
        Declaracion::ParcelaOriginal NuevaParcela(const QString&, int) override { return elegida; }
        void Tabaco(const QString&, int) override {}
        void OPCascara(const QString&, int) override {}
    } ventanas;

    // A new application of the applicant with these marks, as the application window saves it; its number.
    int nueva(const QString& cif, std::initializer_list<const char*> marcas, bool remolacha = false)
    {
        Solicitudes::CabeceraSolicitud c = OficinaImpresion::cabecera(cif, siguiente(cif), marcas);
        c.complementariaRemolacha = remolacha;
        EXPECT_TRUE(Solicitudes::GuardarSolicitud(datos, prompter, c, OficinaImpresion::kHoy)) << textos();
        prompter.log.clear();
        return c.solicitud;
    }
    int siguiente(const QString& cif)
    {
        Error e;
        const RowList l = datos.LeerLista(QStringLiteral("SELECT ifnull(max(FDECCODSOL), 0) + 1 FROM D00DEC WHERE "
                                                         "FDECCIFNIF = ?"),
                                          {cif}, e);
        return int(Values::asInteger(l.value(0, 0)));
    }
    std::string textos() const { return prompter.texts().join(QStringLiteral(" | ")).toStdString(); }

    // The applicant's enclosure, as the applicant window saves it.
    void recinto(const QString& cif, qint64 parcela, int numero, double superficie = 1, const QString& uso = QStringLiteral("TA"))
    {
        Solicitantes::Recinto r;
        r.provincia = QStringLiteral("03");
        r.municipio = QStringLiteral("005");
        r.poligono = 1;
        r.parcela = parcela;
        r.recinto = numero;
        r.superficie = superficie;
        r.cap = 100;
        r.coeficienteRevision = 100;
        r.codigoUso = uso;
        EXPECT_TRUE(Solicitantes::GuardarRecinto(datos, prompter, cif, r, nullptr).guardado) << textos();
        prompter.log.clear();
    }

    // One enclosure line of a parcel: the applicant's enclosure (SIGPAC parcel and enclosure), the area sown on it
    // and, for a subrogated line, the previous holder and his area.
    struct Linea {
        qint64 parcela = 1;
        int recinto = 1;
        double sembrada = 1;
        double catastral = 1;
        QString nifSub = {};
        double supSub = 0;
    };
    struct Parcela {
        int impreso = 1;
        int numero = 0;  // 0: the next one
        QString producto = QStringLiteral("101");
        QString variedad = {};
        QString lineas = QStringLiteral("R");
        QString medida1 = {};
        bool pastosComun = false;
        bool aparce = false;
        QString tipoCambio = {};
        bool nueva = true;
        int impresoOriginal = 0, parcelaOriginal = 0;  // of an existing parcel
    };

    // The parcel with its lines as the Windows-style declaration window saves it; false (the prompter's texts)
    // when refused.
    bool parcela(const QString& cif, int sol, Parcela p, const QList<Linea>& lineas)
    {
        Declaracion::DeclaracionVentana d;
        d.cifNif = cif;
        d.solicitud = sol;
        d.insertando = p.nueva;
        d.parcela.impreso = p.impreso;
        d.parcela.numero = p.numero ? p.numero : siguienteParcela(cif, sol, p.impreso);
        d.parcela.impresoOriginal = p.nueva ? p.impreso : p.impresoOriginal;
        d.parcela.parcelaOriginal = p.nueva ? d.parcela.numero : p.parcelaOriginal;
        d.parcela.codPrd = p.producto;
        d.parcela.codVar = p.variedad;
        d.parcela.tieneVariedad = !p.variedad.isEmpty();
        d.parcela.secReg = QStringLiteral("S");
        d.parcela.linAyu = p.lineas;
        d.parcela.medida1 = p.medida1;
        d.parcela.tipCam = p.tipoCambio;
        d.parcela.pastosComun = p.pastosComun;
        d.parcela.aparce = p.aparce;
        d.parcela.poda = p.lineas.contains(QLatin1Char('G')) ? QVariant(1) : QVariant();
        double total = 0;
        for (const Linea& l : lineas) {
            Declaracion::RecintoLista r;
            r.provincia = QStringLiteral("03");
            r.municipio = QStringLiteral("005");
            r.poligono = 1;
            r.parcela = l.parcela;
            r.recinto = l.recinto;
            r.superficieCatastral = l.catastral;
            r.superficieUsada = l.sembrada;
            r.superficieLibre = l.catastral - l.sembrada;
            r.libreOriginal = r.superficieLibre;
            r.codUso = QStringLiteral("TA");
            r.cap = 100;
            r.autoev = 100;
            r.nifSub = l.nifSub;
            r.supSubrogada = l.supSub;
            d.recintos << r;
            total += l.sembrada;
        }
        d.parcela.superficie = Funciones::Redondea(total, 2);
        const bool ok = Declaracion::GuardarParcela(datos, prompter, ventanas, d, OficinaImpresion::kHoy).guardado;
        EXPECT_TRUE(ok) << textos();
        prompter.log.clear();
        return ok;
    }
    int siguienteParcela(const QString& cif, int sol, int impreso)
    {
        Error e;
        const RowList l = datos.LeerLista(QStringLiteral("SELECT ifnull(max(FPAGNUMPA), 0) + 1 FROM D00PAG WHERE "
                                                         "FPAGCIFNIF = ? AND FPAGCODSOL = ? AND FPAGNUMIMP = ?"),
                                          {cif, sol, impreso}, e);
        return int(Values::asInteger(l.value(0, 0)));
    }
    // n parcels of form 1 (or 3) with one line each, on enclosures 1..n of SIGPAC parcel `sigpac`.
    void parcelas(const QString& cif, int sol, int impreso, int n, qint64 sigpac)
    {
        for (int i = 1; i <= n; ++i) recinto(cif, sigpac, i);
        Parcela p;
        p.impreso = impreso;
        if (impreso == 3) p.producto = QStringLiteral("104");
        for (int i = 1; i <= n; ++i) parcela(cif, sol, p, {Linea{sigpac, i}});
    }

    // The page counts of the application as the print preparation computes them at its opening.
    void cuenta(const QString& cif, int sol)
    {
        ASSERT_TRUE(Funciones::LeerDatosSolicitud(datos, cif, sol));
        ASSERT_FALSE(Impresion::CuentaImpresos(datos, cif, sol, kEntidad));
    }
    int pagina(const char* campo) { return int(Values::asInteger(datos.Campo(QStringLiteral("D00IMP"), QLatin1String(campo)))); }
    int cuentaCampo(const QString& cif, int sol, const char* campo)
    {
        cuenta(cif, sol);
        return pagina(campo);
    }
};
