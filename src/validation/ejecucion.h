#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

#include "shell/text/clave_texto.h"
#include "shell/text/settings.h"
#include "shell/text/error.h"
#include "validation/conjunto_resumen.h"
#include "validation/importe_ic.h"
#include "validation/lote_errores.h"

class Prompter;
class ProgressSink;
class cClaseDatosADO;
class cClaseDatosDAO;
class RowList;

// The state of one validation run of an application's area declaration, handed to each of its steps.
namespace ResumenSuperficies {

// One enclosure line of the run's line set, read once into values; a missing value stays null, which some checks
// tell apart from 0 or an empty text.
struct LineaResumen {
    QVariant numImp, numPa, cuadroASR, supPa, codPrd, codVar, secReg, pasCom, numPac;
    QVariant codPrv, codMun, poligono, parcela, recinto, supSem, supSol, supCat;
    QVariant medidas, lineasAyuda, ayuda2078, forNex, zmzd, supSub;
    QVariant numAlm, numNog, numAlg, numPis, numAve;  // trees declared on the line

    int impreso() const;
    int parcelaAgricola() const;
    QString cultivo() const;
    QString lineas() const;
    bool secano() const;
    double sembrada() const;
};

// A line's form, parcel and line numbers.
struct NumerosLinea {
    qint64 impreso = 0, parcela = 0, linea = 0;
    auto operator<=>(const NumerosLinea&) const = default;
};
size_t qHash(const NumerosLinea& n, size_t seed = 0);

// One entry of the run's list of parcel findings already written.
struct ErrorPAG {
    int impreso = 0;
    int parcela = 0;
    QString codigo;
};
using TablaErroresPAG = QList<ErrorPAG>;

// An enclosure reference as the nut-tree and SIGPAC controls compare it.
struct RecintoRef {
    QString provincia, municipio;
    qint64 poligono = 0, parcela = 0, recinto = 0;
    bool operator==(const RecintoRef&) const = default;
};
size_t qHash(const RecintoRef& r, size_t seed = 0);

// Province or municipality entry of the run's area lists: sown area, sown area with measures.
struct SuperficieLugar {
    QString codigo;
    double sembrada = 0;
    double conMedidas = 0;
};

// Totals, lists and flags the first pass leaves for the later steps.
struct Totales {
    std::array<double, 4> supGrupo{};  // dSupGrupo1 ... dSupGrupo4
    bool secanoArable = false;
    QString claseRendimiento;  // yield class of the last line read
    double supZM = 0, supZD = 0, supForrajes = 0, supFruCas = 0, supSecCas = 0, supLineaW = 0;
    double supForestal9x = 0, supForestal05 = 0, supForestal0910 = 0;
    double superficieTotal = 0;
    bool pastosComunes = false, noAlimentario = false, destinoNoAlimentario = false;
    // aCuadroASR: rows 1 to 16 (index 0 unused), columns dry and other.
    std::array<std::array<double, 2>, 17> cuadroASR{};
    QList<SuperficieLugar> superficieProvincia, superficieMunicipio;
    QHash<ClaveTexto, int> indiceProvincia, indiceMunicipio;
};

// Areas of the agri-environment measures accumulated over the run.
struct TotalesMedidas {
    double s3 = 0, s4 = 0, s5 = 0, s7 = 0, s9 = 0, m9A = 0, m12 = 0, m14 = 0, pv = 0, sa = 0, m21 = 0;
    double subrogada = 0;
};

// The crop facts the pass reads from M00PRD, kept for the run.
struct Producto {
    bool existe = false;
    QString nombre;
    bool cereal = false, oleaginosa = false, proteaginosa = false, linoNT = false, barbecho = false;
    bool algodon = false, arroz = false, fruCas = false, secCas = false;
};

// The municipality and comarca facts the pass reads from M00MUN and M00COM, kept for the run.
struct Municipio {
    bool existe = false;
    QString nombre;
    QString comarca;
    bool comarcaExiste = false;
    QVariant irc, ibs;
    QString tipoZona;  // zone type of the natural-handicap allowance
};

// A line whose municipality or crop is in no row of its table: the first pass stops there.
struct LineaSinFila {
    LineaResumen linea;
    bool sinMunicipio = false;  // else its crop
};

class Ejecucion {
public:
    Ejecucion(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& progreso, cClaseDatosDAO* sigpac,
              const QString& cifNif, int solicitud);

    cClaseDatosADO& datos;
    // The findings of the step that runs; the run tells and asks through `prompter`, which writes them first.
    LoteErrores hallazgos;
    Prompter& prompter;
    ProgressSink& progreso;
    cClaseDatosDAO* sigpac;  // may be absent
    const QString cifNif;
    const int solicitud;
    const Settings::CodigosTotales codigosTotales;  // read once at the start of the run

    bool modificacion = false;
    bool errorCampos = false;                  // some line's field checks wrote a finding
    bool pasoFallido = false;                  // a step reported its failure and stopped the run
    std::optional<LineaSinFila> lineaSinFila;  // where the first pass stopped: the run keeps its findings
    TablaErroresPAG erroresPAG{ErrorPAG{}};

    const RowList* lineas = nullptr;  // the run's line set, while the steps after reading it run

    // Work sets of the summaries.
    ConjuntoResumen reM, reC, rBA, rIP, reI, rMA;
    Totales totales;
    TotalesMedidas medidas;
    QMap<QString, double> acumuladorSMA;  // measure + crop group -> sown area
    QStringList acumuladorSMAOrden;       // its keys in the order they first appeared
    QSet<RecintoRef> recintos818;
    ZonasIC zonasIC = ZonasICVacias();

    // Reference data read once per run: they do not change while it runs.
    QSet<ClaveTexto> productosListados;
    bool productosLeidos = false;
    QHash<ClaveTexto, QSet<ClaveTexto>> variedadesListadas;  // by crop, without "..."
    bool variedadesLeidas = false;
    QHash<ClaveTexto, QString> usosLineaAyuda;  // SIGPAC uses of each aid-line letter (M00AYU)
    bool usosLineaAyudaLeidos = false;
    QHash<ClaveTexto, QString> nombresUso;  // name of each SIGPAC use (M00USS)
    bool nombresUsoLeidos = false;
    QSet<ClaveTexto> combinacionesAyuda;
    bool combinacionesLeidas = false;
    QHash<ClaveTexto, Producto> productos;
    QHash<QPair<ClaveTexto, ClaveTexto>, Municipio> municipios;  // by province and cadastral municipality
    QHash<ClaveTexto, QString> gruposSMA;
    // Where each line of the application lies in D00PAC (its rowid: the order lines were stored in) by form, parcel
    // and line number; see OrdenLinea.
    QHash<NumerosLinea, qint64> ordenLineas;
    std::optional<bool> ordenLineasLeido;
    // The crop and variety catalogues as the queries of the lines join them; see CatalogosCultivo.
    struct Catalogos {
        QHash<QPair<ClaveTexto, ClaveTexto>, int> variedades;  // rows of M00VAR by crop and variety
        struct Cultivo {
            QVariant lineas, cereal, oleaginosa;
        };
        QHash<ClaveTexto, QList<Cultivo>> cultivos;  // rows of M00PRD by crop, in the order they are stored
    };
    std::optional<Catalogos> catalogos;

    // Progress: the value grows as the run goes; past the maximum it is simply not shown.
    void avanza();
    void subeMaximo(int cuanto);
    void rotulo(const QString& texto);
    // A step of the run has ended: the findings it raised are written, in one transaction.
    void finPaso() { hallazgos.graba(); }
    // An error reported in the error window under this module and the procedure; the run goes on.
    void informa(Error e, const QString& procedimiento);

private:
    int valor_ = 0;
    int maximo_ = 0;
};

}  // namespace ResumenSuperficies
