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
    void recinto(const QString& cif, qint64 parcela, int numero, double superficie = 1,
                 const QString& uso = QStringLiteral("TA"), const QString& provincia = QStringLiteral("03"),
                 const QString& municipio = QStringLiteral("005"))
    {
        Solicitantes::Recinto r;
        r.provincia = provincia;
        r.municipio = municipio;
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
    // and, for a subrogated line, the previous holder and his area; in the applicant's municipality unless said.
    struct Linea {
        qint64 parcela = 1;
        int recinto = 1;
        double sembrada = 1;
        double catastral = 1;
        QString nifSub = {};
        double supSub = 0;
        QString provincia = QStringLiteral("03");
        QString municipio = QStringLiteral("005");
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
        d.editado = true;
        d.parcela.impreso = p.impreso;
        d.parcela.numero = p.numero ? p.numero : siguienteParcela(cif, sol, p.impreso);
        d.parcela.impresoOriginal = p.nueva ? p.impreso : p.impresoOriginal;
        d.parcela.parcelaOriginal = p.nueva ? d.parcela.numero : p.parcelaOriginal;
        d.parcela.codPrd = p.producto;
        d.parcela.codVar = p.variedad;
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
            r.provincia = l.provincia;
            r.municipio = l.municipio;
            r.poligono = 1;
            r.parcela = l.parcela;
            r.recinto = l.recinto;
            r.superficieCatastral = l.catastral;
            r.superficieUsada = l.sembrada;
            r.superficieLibre = l.catastral - l.sembrada;
            r.libreOriginal = r.superficieLibre;
            r.supSembrada = l.sembrada;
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

    // A valid NIF of number n.
    static QString nif(int n)
    {
        return QString::number(n).rightJustified(8, QLatin1Char('0')) + QLatin1Char("TRWAGMYFPDXBNJZSQVHLCKE"[n % 23]);
    }

    // A livestock holding of the applicant in his municipality, as the applicant window saves it; its order number.
    qint64 explotacion(const QString& cif, const QString& codigo, int tipo)
    {
        const qint64 orden = o.guardaExplotacion(cif, codigo, tipo);
        prompter.log.clear();
        return orden;
    }
    static QString codigoExplotacion(int n) { return QStringLiteral("ES03001%1").arg(n, 7, 10, QLatin1Char('0')); }
    // A line of the livestock premium form on the holding, as the livestock window saves it.
    void lineaPGR(const QString& cif, int sol, const QString& codigo, qint64 orden)
    {
        Error e;
        const bool primera =
            datos
                .LeerLista(QStringLiteral("SELECT 1 FROM D00PGR WHERE FPGRCIFNIF = ? AND FPGRCODSOL = ?"), {cif, sol},
                           e)
                .isEmpty();
        const Ganaderia::Formulario cabecera{{QStringLiteral("FPGRCODCAU"), QStringLiteral("01")},
                                             {QStringLiteral("FPGRLISSOC"), false},
                                             {QStringLiteral("FPGRCEBCIF"), QString()}};
        const Ganaderia::Solicitud s{cif, sol, OficinaImpresion::kHoy};
        EXPECT_TRUE(Ganaderia::GuardaPGR(datos, prompter, s, cabecera, primera, primera, 1,
                                         Ganaderia::LineaPGR{codigo, int(orden), 0}, true)
                        .ok)
            << textos();
        prompter.log.clear();
    }
    // A line of one of the livestock window's grid forms, as it saves it.
    void lineaGanadera(const QString& cif, int sol, Ganaderia::Pestana p, const QVariantMap& celdas)
    {
        const Ganaderia::Solicitud s{cif, sol, OficinaImpresion::kHoy};
        EXPECT_TRUE(Ganaderia::GuardaLinea(datos, prompter, s, p, celdas, true, false).ok) << textos();
        prompter.log.clear();
    }
    // n professional partners.
    void profesionales(const QString& cif, int sol, int n)
    {
        QStringList socios;
        for (int i = 1; i <= n; ++i) socios << nif(30000000 + i);
        EXPECT_TRUE(Ganaderia::GuardaProfesionales(datos, prompter, cif, sol, socios, OficinaImpresion::kHoy).guardado)
            << textos();
        prompter.log.clear();
    }
    // Every pasture enclosure line of the application assigned to the holding.
    void recintosPGR(const QString& cif, int sol, const QString& codigo)
    {
        Error e;
        std::vector<Ganaderia::RecintoPGR> filas = Ganaderia::RecintosDeExplotacion(datos, cif, sol, codigo, e);
        ASSERT_FALSE(e);
        for (Ganaderia::RecintoPGR& f : filas) f.marcado = true;
        EXPECT_TRUE(
            Ganaderia::GuardaRecintos(datos, prompter, cif, sol, codigo, filas, OficinaImpresion::kHoy).guardado)
            << textos();
        prompter.log.clear();
    }
    // An integrated-production group line, as its window saves it.
    void grupoAPI(const QString& cif, int sol, const QString& cifApi, int tipo)
    {
        Complementarias::LineaAPI l;
        l.cif = cifApi;
        l.razon = QStringLiteral("AGRUPACION ") + cifApi;
        l.tipo = QString::number(tipo);
        EXPECT_TRUE(Complementarias::GuardaLineaAPI(datos, prompter, cif, sol, l, [] { return true; }).guardado)
            << textos();
        prompter.log.clear();
    }
    // n partners authorising the request of their data, as their window saves them.
    void sociosAutorizacion(const QString& cif, int sol, int n)
    {
        for (int i = 1; i <= n; ++i) {
            Complementarias::Socio s{nif(40000000 + i), QStringLiteral("SOCIO"), QStringLiteral("DE"),
                                     QStringLiteral("PRUEBA")};
            Complementarias::CampoSocio fallo;
            EXPECT_TRUE(Complementarias::GuardaSocio(
                            datos, prompter, cif, sol, s, {}, true, [] { return true; }, fallo)
                            .guardado)
                << textos();
        }
        prompter.log.clear();
    }
    // A holder who takes over agri-environment commitments, with beehives of the applicant's holding when given.
    void subrogado(const QString& cif, int sol, const QString& nifSub, int colmenas = 0, const QString& codigo = {},
                   qint64 orden = 0)
    {
        Complementarias::DatosSubrogacion d;
        d.titular = {nifSub, QStringLiteral("TITULAR"), QStringLiteral("ANTERIOR"), QStringLiteral("JUAN")};
        d.marcas = {{QStringLiteral("FTSUCESSUB"), true}, {QStringLiteral("FTSUSUBTOT"), true}};
        if (colmenas > 0) {
            d.colmenas = QString::number(colmenas);
            d.medida = QStringLiteral("1A");
            d.explotacion = codigo;
            d.codigoExplotacion = codigo;
            d.ordenExplotacion = int(orden);
        }
        QString campo;
        EXPECT_TRUE(Complementarias::GuardaSubrogacion(datos, prompter, cif, sol, {}, d, campo).guardado) << textos();
        prompter.log.clear();
    }
    // A holder and file of afforestation commitments taken over.
    void subrogadoForestal(const QString& cif, int sol, const QString& nifSub, const QString& expediente)
    {
        Complementarias::DatosForestacion d;
        d.titular = {nifSub, QStringLiteral("TITULAR"), QStringLiteral("FORESTAL"), QStringLiteral("ANA")};
        d.expediente = expediente;
        d.motivo = QStringLiteral("02");
        d.detalle = QStringLiteral("01");
        d.marcas = {{QStringLiteral("FTSFSUBTOT"), true}, {QStringLiteral("FTSFFOTESC"), true}};
        QString campo;
        EXPECT_TRUE(Complementarias::GuardaForestacion(datos, prompter, cif, sol, {}, {}, d, campo).guardado)
            << textos();
        prompter.log.clear();
    }
    // An afforestation parcel of form 5 (premium letters given) on a new enclosure of SIGPAC parcel `sigpac`.
    int parcelaForestal(const QString& cif, int sol, qint64 sigpac, int numero, const QString& lineas, int impreso = 5)
    {
        recinto(cif, sigpac, numero);
        Parcela p;
        p.impreso = impreso;
        p.producto = impreso == 4 ? QStringLiteral("401") : QStringLiteral("400");
        p.variedad = QStringLiteral("001");
        p.lineas = lineas;
        p.numero = siguienteParcela(cif, sol, impreso);
        parcela(cif, sol, p, {Linea{sigpac, numero}});
        return p.numero;
    }
    // The year's maintenance works of an afforestation parcel under a file, as the afforestation dialog saves them.
    void mantenimiento(const QString& cif, int sol, int impreso, int parcela, const QString& expediente)
    {
        Declaracion::Mantenimiento m;
        m.labores = QList<int>(Declaracion::LaboresMantenimiento().size(), 0);
        m.labores[0] = 1;
        EXPECT_TRUE(Declaracion::GuardaMantenimiento(datos, prompter, {cif, sol, impreso, parcela}, expediente, m))
            << textos();
        prompter.log.clear();
    }

    // The agency's afforestation crop of form 4 (FOR2080), which the template's crop list lacks: afforestation "401"
    // as "400" is, with its varieties.
    void cultivoFormulario4()
    {
        o.t.exec(QStringLiteral("CREATE TEMP TABLE p AS SELECT * FROM M00PRD WHERE FPRDCODIGO = '400'"));
        o.t.exec(QStringLiteral("UPDATE p SET FPRDCODIGO = '401', FPRDIMPRES = 4"));
        o.t.exec(QStringLiteral("INSERT INTO M00PRD SELECT * FROM p"));
        o.t.exec(QStringLiteral("CREATE TEMP TABLE v AS SELECT * FROM M00VAR WHERE FVARCODPRD = '400'"));
        o.t.exec(QStringLiteral("UPDATE v SET FVARCODPRD = '401', Id = Id + 900000"));
        o.t.exec(QStringLiteral("INSERT INTO M00VAR SELECT * FROM v"));
    }

    // The parcel history of the application as its final print keeps it: every parcel and enclosure line copied,
    // each parcel its own origin from then on.
    void historico(const QString& cif, int sol)
    {
        Error e;
        const RowList pag = datos.LeerLista(
            QStringLiteral("SELECT * FROM D00PAG WHERE FPAGCIFNIF = ? AND FPAGCODSOL = ?"), {cif, sol}, e);
        ASSERT_FALSE(e);
        copia(pag, QStringLiteral("D00HPA"), QStringLiteral("FHPA"));
        ASSERT_FALSE(datos.Ejecutar(QStringLiteral("UPDATE D00PAG SET FPAGIMPORI = FPAGNUMIMP, FPAGPAORI = FPAGNUMPA, "
                                                   "FPAGMODIFI = 0 WHERE FPAGCIFNIF = ? AND FPAGCODSOL = ?"),
                                    true, {cif, sol}));
        datos.ParamQuery(QStringLiteral("CIFNIF"), cif);
        datos.ParamQuery(QStringLiteral("Solicitud"), sol);
        const RowList pac = datos.EjecutaQuery(QStringLiteral("[Guarda historico de parcelas catastrales]"), e);
        ASSERT_FALSE(e);
        copia(pac, QStringLiteral("D00HPC"), QStringLiteral("FHPC"));
    }
    void copia(const RowList& filas, const QString& tabla, const QString& prefijo)
    {
        for (int i = 0; i < filas.rowCount(); ++i) {
            for (int c = 0; c < filas.columnCount(); ++c) {
                const QString n = filas.columnName(c).toUpper();
                if (n == QLatin1String("ID") || n == QLatin1String("USUARIO") ||
                    n == QLatin1String("FECHA_MODIFICACION") || n == QLatin1String("BLOQUEO"))
                    continue;
                datos.Campo(tabla, prefijo + n.mid(4), filas.value(i, c));
            }
            ASSERT_FALSE(datos.Nuevo(tabla, true));
        }
    }
    // The general incidences the agency's diagnostics hold for the applicant (the allegation's incidence answers).
    void incidencias(const QString& cif, int n)
    {
        for (int i = 1; i <= n; ++i)
            o.t.exec(QStringLiteral("INSERT INTO D00INC (FINCNUMVAL, fIncNumDia, fIncCifNif, CD_CRITERI, FINCPRIVAL, "
                                    "FINCULTVAL) VALUES (4, ?, ?, ?, 4, 4)"),
                     {i, cif, QString::number(100 + i)});
    }
    // An incidence of the diagnostics on a parcel: its criterion goes to the parcel of an allegation.
    void incidenciaParcela(const QString& cif, int impreso, int parcela, const QString& criterio)
    {
        o.t.exec(
            QStringLiteral("INSERT INTO D00INC (FINCNUMVAL, fIncNumDia, fIncCifNif, CD_CRITERI, CD_NUMPAC, NU_IDPARC, "
                           "CD_POLIGON, CD_PARCELA, CD_RECINTO, FINCPRIVAL, FINCULTVAL) VALUES "
                           "(4, 99, ?, ?, ?, ?, 1, 1, 1, 4, 4)"),
            {cif, criterio, impreso, parcela});
    }

    // The page counts of the application as the print preparation computes them at its opening.
    void cuenta(const QString& cif, int sol)
    {
        ASSERT_TRUE(Funciones::LeerDatosSolicitud(datos, cif, sol));
        ASSERT_FALSE(Impresion::CuentaImpresos(datos, cif, sol, kEntidad));
    }
    int pagina(const char* campo)
    {
        return int(Values::asInteger(datos.Campo(QStringLiteral("D00IMP"), QLatin1String(campo))));
    }
    int cuentaCampo(const QString& cif, int sol, const char* campo)
    {
        cuenta(cif, sol);
        return pagina(campo);
    }
};

// An allegation of an application closed with its parcel history, as the application window copies it.
class AlegacionFixture : public PaginasFixture {
protected:
    const QString cif = OficinaImpresion::kPersona;

    Parcela guisantes(int numero, bool nueva = true)
    {
        Parcela p;
        p.producto = QStringLiteral("020");
        p.variedad = QStringLiteral("000");
        p.numero = numero;
        p.nueva = nueva;
        p.impresoOriginal = 1;
        p.parcelaOriginal = numero;
        p.tipoCambio = QStringLiteral("C");
        return p;
    }
    // The initial application with its parcels (each a list of enclosures of SIGPAC parcel 700), closed; then its
    // allegation.
    int alegacion(const QList<QPair<Parcela, QList<Linea>>>& parcelas)
    {
        const int inicial = nueva(cif, {"FDECPUNICO"});
        for (const auto& [p, lineas] : parcelas) {
            for (const Linea& l : lineas)
                recinto(cif, l.parcela, l.recinto, 1, QStringLiteral("TA"), l.provincia, l.municipio);
            parcela(cif, inicial, p, lineas);
        }
        historico(cif, inicial);
        o.cierra(cif, inicial, 427, QStringLiteral("1450"));
        const int sol = Solicitudes::CopiaSolicitud(datos, prompter, cif, inicial, true, OficinaImpresion::kHoy);
        EXPECT_GT(sol, 0) << textos();
        return sol;
    }
    // Two parcels with a variety (parcel 1, two enclosures) and without (parcel 2), both changed in the allegation,
    // and a parcel added for the first one: that origin parcel and its variety stand twice on the initial side.
    int origenCompartido()
    {
        Parcela olivar;
        olivar.numero = 2;
        // The diagnostics put a criterion on the first parcel: its copy and the parcel added for it differ there.
        incidenciaParcela(cif, 1, 1, QStringLiteral("205"));
        const int sol = alegacion({{guisantes(1), lineas(1, 2)}, {olivar, lineas(3, 1)}});
        parcela(cif, sol, guisantes(1, false), lineas(1, 2));
        Parcela olivarCambiado = olivar;
        olivarCambiado.nueva = false;
        olivarCambiado.impresoOriginal = 1;
        olivarCambiado.parcelaOriginal = 2;
        olivarCambiado.tipoCambio = QStringLiteral("C");
        parcela(cif, sol, olivarCambiado, lineas(3, 1));
        // A parcel added for the first one, saved twice: it changes that parcel too.
        recinto(cif, 700, 4);
        prompter.answers = {Answer::No};
        ventanas.elegida = {1, 1};
        Parcela anadida = guisantes(1503);
        parcela(cif, sol, anadida, lineas(4, 1));
        anadida.nueva = false;
        anadida.parcelaOriginal = 1503;
        parcela(cif, sol, anadida, lineas(4, 1));
        return sol;
    }
    static QList<Linea> lineas(int desde, int n)
    {
        QList<Linea> l;
        for (int i = desde; i < desde + n; ++i) l << Linea{700, i};
        return l;
    }
};
