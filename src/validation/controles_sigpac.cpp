#include "validation/controles_sigpac.h"

#include <QDir>
#include <cmath>
#include <optional>

#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/db/sigpac.h"
#include "shell/text/paths.h"
#include "shell/text/settings.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"
#include "validation/controles_frutos.h"
#include "validation/recorrido.h"

namespace ResumenSuperficies {

namespace {

// Trees of each species declared on a line and recorded in SIGPAC, in the same order.
const char* const kArbolesLinea[] = {"FPACNUMALM", "FPACNUMAVE", "FPACNUMPIS", "FPACNUMALG", "FPACNUMNOG"};
const char* const kArbolesSigpac[] = {"FSIGNUMALM", "FSIGNUMAVE", "FSIGNUMPIS", "FSIGNUMALG", "FSIGNUMNOG"};
const char* const kNombresArboles[] = {"ALMENDROS", "AVELLANOS", "PISTACHOS", "ALGARROBOS", "NOGALES"};

// What the lines of one enclosure add up to.
struct Recinto {
    RecintoRef ref;
    double declarada = 0, lineaA = 0, pastos = 0, algodonKSecano = 0, algodon = 0, frutosG = 0;
    std::array<double, 5> arboles{};
    bool hayA = false, hayK = false, compartido = false;
    bool pastoComunal = true;  // every line of the enclosure carries the mark
    double catastral = 0;
    QString primerCultivo;
    bool primerCultivoLeido = false;
};

Recinto acumula(Ejecucion& run, const RowList& l, int desde, int hasta)
{
    Recinto r;
    r.ref = RecintoDeFila(l, desde);
    for (int i = desde; i < hasta; ++i) {
        const QString lineas = Texto(l, i, "FPAGLINAYU");
        const QString cultivo = Texto(l, i, "FPAGCODPRD");
        const double sembrada = Values::asNumber(Valor(l, i, "FPACSUPSEM"));
        const auto tiene = [&](char c) { return lineas.contains(QLatin1Char(c)); };
        if (!tiene('P')) r.declarada += sembrada;
        if (tiene('H'))
            for (int k = 0; k < 5; ++k) r.arboles[k] += Values::asNumber(Valor(l, i, kArbolesLinea[k]));
        if (tiene('A')) {
            r.lineaA += sembrada;
            r.hayA = true;
        }
        if (QStringLiteral("059-060").contains(cultivo)) r.pastos += Values::asNumber(Valor(l, i, "FPACSUPSOL"));
        const bool algodon = QStringLiteral("081").contains(cultivo);
        if (tiene('K') && algodon) {
            r.hayK = true;
            if (Texto(l, i, "FPAGSECREG") != QLatin1String("R")) r.algodonKSecano += sembrada;
        }
        if (algodon) r.algodon += sembrada;
        if (tiene('G')) r.frutosG += sembrada;
        if (!(Values::asFlag(Valor(l, i, "FPAGPASCOM")) && tiene('O'))) r.pastoComunal = false;
        if (Texto(l, i, "FPACCIFNIF") != run.cifNif) {
            r.compartido = true;
            run.subeMaximo(1);
            continue;
        }
        if (r.catastral == 0) r.catastral = Values::asNumber(Valor(l, i, "FPCASUPCAT"));
        if (!r.primerCultivoLeido) {
            r.primerCultivo = cultivo;
            r.primerCultivoLeido = true;
        }
    }
    return r;
}

// The step's look-ups in the incidences database, over one connection kept for the step.
class Incidencias {
public:
    explicit Incidencias(Ejecucion& run) : run_(run) {}
    ~Incidencias()
    {
        if (abierta_) Funciones::CierraBDIncidencias();
    }

    bool existeConversion(const RecintoRef& r)
    {
        cClaseDatosDAO* bd = abre();
        if (!bd) return false;
        Error e;
        const bool hallada =
            bd->LeerFila(QStringLiteral("ConvSigPac"),
                         QStringLiteral("PROV_A = ? AND MUN_A = ? AND POL_A = ? AND PARC_A = ? AND RECINTO_A = ?"),
                         {r.provincia, r.municipio, r.poligono, r.parcela, r.recinto}, e);
        if (e) informa(e, "ExisteConversion");
        return hallada && !e;
    }

    // The validated nut area in hundredths; the table is first made from the program's template when missing.
    double superficieValidada(const RecintoRef& r)
    {
        cClaseDatosDAO* bd = abre();
        if (!bd) return 0;
        Error e;
        if (!tablaComprobada_) {
            tablaComprobada_ = true;
            e = bd->copiaTablaDePlantilla(QStringLiteral("M00847"),
                                          QDir(Paths::shareDir()).filePath(QStringLiteral("Surcanov1404.mdb")));
            if (e) {
                informa(e, "SuperficieValidadaRecinto");
                e = {};
            }
        }
        const bool hallada = bd->LeerFila(
            QStringLiteral("M00847"),
            QStringLiteral("CD_PROVINCIA = ? AND CD_MUNICIPIO = ? AND CD_POLIGONO = ? AND CD_PARCELA = ? AND "
                           "CD_RECINTO = ?"),
            {r.provincia, r.municipio, r.poligono, r.parcela, r.recinto}, e);
        if (e) {
            informa(e, "SuperficieValidadaRecinto");
            return 0;
        }
        return hallada ? Values::asNumber(bd->Campo(QStringLiteral("M00847"), QStringLiteral("NU_SUPVAL"))) : 0;
    }

private:
    cClaseDatosDAO* abre()
    {
        if (!intentada_) {
            intentada_ = true;
            Funciones::AbreBDIncidencias(run_.prompter,
                                         QDir(run_.datos.directorio()).filePath(QStringLiteral("Incidencias.mdb")));
            abierta_ = Funciones::oDatosIncidencias() != nullptr;
        }
        return abierta_ ? Funciones::oDatosIncidencias() : nullptr;
    }
    void informa(Error e, const char* procedimiento)
    {
        e.at(QStringLiteral("Funciones.bas"), QLatin1String(procedimiento));
        run_.prompter.reportError(e);
    }

    Ejecucion& run_;
    bool intentada_ = false, abierta_ = false, tablaComprobada_ = false;
};

class ControlRecintos {
public:
    explicit ControlRecintos(Ejecucion& run) : run_(run), incidencias_(run) {}

    Error ejecuta(const RowList& l)
    {
        cClaseDatosADO& d = run_.datos;
        run_.rotulo(QStringLiteral("Control de los errores 204"));
        Error e;
        complementaria_ = d.LeerFila(QStringLiteral("D00DE1"), QStringLiteral("FDE1CIFNIF = ? AND FDE1CODSOL = ?"),
                                     {run_.cifNif, run_.solicitud}, e) &&
                          Values::asFlag(d.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1COMREM")));
        if (e) return e;
        rotSec_ = bandera("FDECROTSEC");
        algodonPedido_ = bandera("FDECALGODO");
        secCas_ = bandera("FDECSECCAS");
        bool hayG = false;
        for (const auto& [desde, hasta] : GruposPorRecinto(l)) {
            const Recinto r = acumula(run_, l, desde, hasta);
            for (int i = desde; i < hasta; ++i) hayG |= Texto(l, i, "FPAGLINAYU").contains(QLatin1Char('G'));
            if ((e = compruebaRecinto(r))) return e;
            run_.avanza();
        }
        if (hayG) run_.prompter.message(kAvisoFrutosCascara, Icon::None);
        return {};
    }

private:
    bool bandera(const char* campo)
    {
        return Values::asFlag(run_.datos.Campo(QStringLiteral("D00DEC"), QLatin1String(campo)));
    }
    void saca(long codigo, const RecintoRef& r, int subcodigo = 0, const QString& texto = {})
    {
        Hallazgo h = HallazgoEnRecinto(codigo, r, subcodigo);
        h.texto = texto;
        SacaError(run_, h);
    }

    double algodonExplotacion(Error& e)
    {
        if (!algodonTotal_) {
            const RowList s =
                run_.datos.EjecutaQuery(QStringLiteral("[Superficie Total Explotacion Cultivo Algodon]"), e);
            if (e) {
                run_.informa(e, QStringLiteral("SuperficieTotalExplotacionAlgodon"));
                e = {};
                return 0;
            }
            algodonTotal_ = s.isEmpty() ? 0.0 : Values::asNumber(Valor(s, 0, "Suma"));
        }
        return *algodonTotal_;
    }

    Error compruebaRecinto(const Recinto& r)
    {
        if (!run_.sigpac) {
            if (r.declarada > r.catastral + 0.1) saca(204, r.ref, r.compartido ? 6 : 7);
            return {};
        }
        Error e;
        if (!LeeSigpac(run_, r.ref, e)) return e ? e : noEncontrado(r.ref);
        const double sigpac = SuperficieSigpac(run_);
        const QString uso = UsoSigpac(run_);
        const QVariant coeReg = CampoSigpac(run_, "FSIGCOEREG");
        const double secano =
            coeReg.isNull() ? 0 : Funciones::Redondea(sigpac * (100 - Values::asNumber(coeReg)) / 100, 2);

        if (!complementaria_ && !r.pastoComunal) {
            const double limite = (uso.isEmpty() || uso == QLatin1String("OC") ? 2 * sigpac : sigpac) + 0.001;
            if (r.declarada > limite) saca(r.compartido ? 204 : 214, r.ref);
        }
        if (!r.pastoComunal) {
            const double factor = Funciones::Redondea(Values::asNumber(CampoSigpac(run_, "FSIGCAP")) / 100, 2);
            if (r.pastos > Funciones::Redondea(sigpac * factor, 2) + 0.001) saca(r.compartido ? 226 : 227, r.ref);
        }
        if (!coeReg.isNull() && rotSec_ && r.hayA && r.lineaA > secano + 0.001) saca(315, r.ref);
        if (!coeReg.isNull() && algodonPedido_ && r.hayK && r.algodonKSecano > secano)
            saca(r.compartido ? 968 : 967, r.ref);
        if (Values::asNumber(coeReg) > 0 && r.frutosG > 0 && secCas_ && r.frutosG > secano) saca(815, r.ref);

        if (algodonExplotacion(e) > 10 && !incidencias_.existeConversion(r.ref)) {
            run_.datos.ParamQuery(QStringLiteral("[PROVINCIA]"), r.ref.provincia);
            run_.datos.ParamQuery(QStringLiteral("[MUNICIPIO]"), r.ref.municipio);
            run_.datos.ParamQuery(QStringLiteral("[POLIGONO]"), r.ref.poligono);
            run_.datos.ParamQuery(QStringLiteral("[PARCELA]"), r.ref.parcela);
            run_.datos.ParamQuery(QStringLiteral("[RECINTO]"), r.ref.recinto);
            const RowList anterior =
                run_.datos.EjecutaQuery(QStringLiteral("[Superficie Total Explotacion Algodon Campaña Anterior]"), e);
            if (e) {
                run_.informa(e, QStringLiteral("SuperficieTotalRecintoAlgodonCampañaAnterior"));
                e = {};
            } else if (!anterior.isEmpty()) {
                const double previa = Funciones::Redondea(Values::asNumber(Valor(anterior, 0, "Suma")) / 100, 2);
                if (sigpac < Funciones::Redondea(previa + r.algodon, 2)) saca(r.compartido ? 964 : 963, r.ref);
            }
        }
        if (r.frutosG > 0) {
            const double validada = incidencias_.superficieValidada(r.ref);
            if (!incidencias_.existeConversion(r.ref) && validada >= 1 &&
                sigpac < Funciones::Redondea(validada / 100, 2) + r.frutosG)
                saca(847, r.ref);
        }
        if (std::abs(r.catastral - sigpac) > 0.001) saca(206, r.ref);
        arboles(r, uso);
        return {};
    }

    // 819; an enclosure without catastral area gets no density and so no finding.
    void arboles(const Recinto& r, const QString& uso)
    {
        if (r.catastral == 0) return;
        QList<QVariant> enSigpac;
        double total = 0;
        bool algunNulo = false;
        for (const char* c : kArbolesSigpac) {
            enSigpac.append(CampoSigpac(run_, c));
            algunNulo |= enSigpac.last().isNull();
            total += Values::asNumber(enSigpac.last());
        }
        if (algunNulo) total = 0;
        double minima = 0;
        const bool bajaDensidad =
            DensidadMinimaFruto(r.primerCultivo, nullptr, &minima) && total / r.catastral < minima;
        if (bajaDensidad || EnRecintos818(run_, r.ref) || uso.isEmpty() ||
            !QStringLiteral("FS-FL-FV-CS-FF").contains(uso))
            return;
        for (int k = 0; k < 5; ++k)
            if (!enSigpac[k].isNull() && r.arboles[k] > Values::asNumber(enSigpac[k]))
                saca(819, r.ref, 0, QLatin1String(kNombresArboles[k]));
    }

    // 202, 203 or 208 for an enclosure of the region that SIGPAC lacks.
    Error noEncontrado(const RecintoRef& r)
    {
        Error e;
        RecintoRef lugar;
        if (const long codigo = FaltaEnSigpac(*run_.sigpac, r, lugar, e)) saca(codigo, lugar);
        return e;
    }

    Ejecucion& run_;
    Incidencias incidencias_;
    bool complementaria_ = false, rotSec_ = false, algodonPedido_ = false, secCas_ = false;
    std::optional<double> algodonTotal_;
};

}  // namespace

RowList LineasControl204(Ejecucion& run, Error& e)
{
    run.datos.ParamQuery(QStringLiteral("[CIFNIF]"), run.cifNif);
    run.datos.ParamQuery(QStringLiteral("[Solicitud]"), run.solicitud);
    return run.datos.EjecutaQuery(QStringLiteral("[PAC para control 204]"), e);
}

Error ControlesRecintosSigpac(Ejecucion& run, const RowList& lineas) { return ControlRecintos(run).ejecuta(lineas); }

}  // namespace ResumenSuperficies
