#include "remittance/remesar.h"

#include <QSet>

#include <algorithm>

#include "remittance/escritores_cabecera.h"
#include "remittance/escritores_complementos.h"
#include "remittance/escritores_diagnostico.h"
#include "remittance/escritores_ganaderia.h"
#include "remittance/escritores_superficies.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/text_file.h"

namespace Remesar {

namespace {

// What the steps' conditions read: the application's page counts and flags, the tables where it has rows.
struct EstadoBloque {
    cClaseDatosADO& datos;
    bool remolacha = false;     // FDE1COMREM: complementary sugar-beet application
    bool modificacion = false;  // the block is a modification's
    bool parSup = false;        // the applicant's FSOLPARSUP
    QSet<QString> conFilas;     // tables with a row of the application

    bool paginas(const char* cuenta) const
    {
        return Funciones::NuloACeroDoble(datos.Campo(QStringLiteral("D00IMP"), QLatin1String(cuenta))) > 0;
    }
};

using FuncionEscritor = Error (*)(Bloque&, const EstadoBloque&);
template <Error (*F)(Bloque&)>
Error escritor(Bloque& b, const EstadoBloque&)
{
    return F(b);
}
Error escritorDED(Bloque& b, const EstadoBloque& s) { return ExportarDED(b, s.parSup); }

struct EscritorPaso {
    const char* palabra;  // of the progress caption
    FuncionEscritor escribe;
    const char* tabla = nullptr;  // runs only when the application has a row in it
    int avance = 0;               // progress after this writer
};

enum class Ambito { Siempre, Ordinaria, Modificacion };
enum class Remolacha { Igual, No, Si };

struct Paso {
    const char* paso;
    Ambito ambito;
    QList<const char*> paginas;  // any of these page counts above 0 (none: no such condition)
    Remolacha remolacha;
    const char* tabla;  // the application has a row in it
    QList<EscritorPaso> escritores;
    int avance;  // progress after the step, whether or not it ran
    // Runs in a modification's block whatever its page counts say.
    bool enModificacion = false;
};

// The records of a block in their order, and when each is written.
const QList<Paso>& pasos()
{
    using A = Ambito;
    using R = Remolacha;
    static const QList<Paso> tabla = {
        // A modification prints no general data page, but its block carries the record that marks it as one: the
        // agency and the block's check know it by that mark alone.
        {"1", A::Siempre, {"fImpNDG"}, R::No, nullptr, {{"DG", escritor<ExportarDG>}}, 1, true},
        {"2", A::Siempre, {}, R::Si, nullptr, {{"DG7", escritor<ExportarDG7>}}, 0},
        {"3", A::Siempre, {"fImpNDER"}, R::Igual, nullptr, {{"DER", escritor<ExportarDER>}}, 0},
        {"4", A::Siempre, {"fImpNDERDE"}, R::Igual, nullptr, {{"DED", escritorDED}}, 1},
        {"5", A::Siempre, {"fImpnRas"}, R::Igual, nullptr, {{"RAS", escritor<ExportarRAS>}}, 0},
        {"6",
         A::Siempre,
         {"fImpNPAC1", "fImpNCAS", "fImpNFOR2080", "fImpNFOR1257"},
         R::Igual,
         nullptr,
         {{"PAC", escritor<ExportarPAC>}},
         0},
        {"7", A::Siempre, {"FIMPNREM"}, R::Igual, nullptr, {{"REM", escritor<ExportarREM>}}, 1},
        {"8",
         A::Siempre,
         {"fImpNCER"},
         R::Igual,
         nullptr,
         {{"CER", escritor<ExportarCER>}, {"PCE", escritor<ExportarPCE>, nullptr, 1}},
         0},
        {"9",
         A::Siempre,
         {"fImpNSFO"},
         R::Igual,
         nullptr,
         {{"SFO", escritor<ExportarSFO>}, {"PSF", escritor<ExportarPSF>}},
         0},
        {"10", A::Siempre, {}, R::Igual, "D00CRQ", {{"CROQUIS", escritor<ExportarCROQUIS>}}, 1},
        {"11", A::Siempre, {}, R::Igual, "D00CRS", {{"CROQUIS OLIVAR", escritor<ExportarCRS>}}, 1},
        {"12m",
         A::Modificacion,
         {"FIMPNMGEN"},
         R::Igual,
         nullptr,
         {{"ALEGACIONES", escritor<ExportarALEGACIONES>}},
         11},
        {"12",
         A::Ordinaria,
         {"fImpNPGR"},
         R::Igual,
         nullptr,
         {{"PGR", escritor<ExportarPGR>},
          {"DPG", escritor<ExportarDPG>},
          {"PPG", escritor<ExportarPPG>},
          {"RPG", escritor<ExportarRPG>}},
         1},
        {"13", A::Ordinaria, {"fImpNVN0"}, R::Igual, nullptr, {{"VN", escritor<ExportarVN>}}, 1},
        {"14", A::Ordinaria, {"fImpNOVCAL"}, R::Igual, nullptr, {{"OVICAP", escritor<ExportarOVC>}}, 1},
        {"15", A::Ordinaria, {"fImpNLAC"}, R::Igual, nullptr, {{"LAC", escritor<ExportarLAC>}}, 1},
        {"16", A::Ordinaria, {"fImpNICR"}, R::Igual, nullptr, {{"ICR", escritor<ExportarICR>}}, 1},
        {"17", A::Ordinaria, {"FIMPNGANA"}, R::Igual, nullptr, {{"GAN 1698 SM1", escritor<ExportarGAA>}}, 1},
        {"18", A::Ordinaria, {"FIMPNGANA"}, R::Igual, nullptr, {{"GAN 1698 SM2", escritor<ExportarES2>}}, 1},
        {"19", A::Ordinaria, {"FIMPNGANA"}, R::Igual, nullptr, {{"GAN 1698 SM4", escritor<ExportarES4>}}, 0},
        {"20",
         A::Ordinaria,
         {"fImpNSUB"},
         R::Igual,
         nullptr,
         {{"SUB", escritor<ExportarSUB>},
          {"PSU", escritor<ExportarPSU>},
          {"DSU", escritor<ExportarDSU>},
          {"ESU", escritor<ExportarESU>}},
         1},
        {"21",
         A::Ordinaria,
         {"fImpNDOC"},
         R::Igual,
         nullptr,
         {{"DOC", escritor<ExportarDOC>},
          {"CTR", escritor<ExportarCTR>, "D00CTR"},
          {"DAP", escritor<ExportarDAP>, "D00DAP"},
          {"CTA", escritor<ExportarCTA>, "D00CTA"}},
         1},
        {"22", A::Ordinaria, {"fImpNCOM"}, R::Igual, nullptr, {{"COM", escritor<ExportarCOM>}}, 1},
        {"23", A::Ordinaria, {"fImpNAUT"}, R::Igual, nullptr, {{"AUT", escritor<ExportarAUT>}}, 1},
        {"24",
         A::Ordinaria,
         {},
         R::Igual,
         nullptr,
         {{"LISTADO COMPROBACION", escritor<ExportarDOCUMENTOSLISTADOCOMPROBACION>}},
         1},
        {"25", A::Ordinaria, {}, R::Igual, "D00CLC", {{"CROQUIS LISTADO COMPROBACION", escritor<ExportarCLC>}}, 1},
        {"26", A::Ordinaria, {}, R::Igual, nullptr, {{"DIAGNOSTICO", escritor<ExportarDIAGNOSTICO>}}, 1},
        {"27", A::Ordinaria, {}, R::Igual, nullptr, {{"ALEGACIONES", escritor<ExportarALEGACIONES>}}, 1},
        {"28",
         A::Ordinaria,
         {},
         R::No,
         nullptr,
         {{"CONTROL ADMINISTRATIVO", escritor<ExportarADI>},
          {"IMPORTES", escritor<ExportarIMP>, nullptr, 1},
          {"I38", escritor<ExportarI38>}},
         0},
    };
    return tabla;
}

// The steps of a block in their order: an ordinary block passes over the modification's step, a modification's
// block over the ordinary ones and ends at its own. Stops at the first error that haz gives.
template <typename Haz>
Error recorrePasos(bool modificacion, Haz&& haz)
{
    const Ambito fuera = modificacion ? Ambito::Ordinaria : Ambito::Modificacion;
    for (const Paso& p : pasos()) {
        if (p.ambito == fuera) continue;
        if (Error e = haz(p)) return e;
        if (p.ambito == Ambito::Modificacion) break;
    }
    return {};
}

bool seCumple(const Paso& p, const EstadoBloque& s)
{
    if (!p.paginas.isEmpty() && !(p.enModificacion && s.modificacion) &&
        std::none_of(p.paginas.begin(), p.paginas.end(), [&](const char* c) { return s.paginas(c); }))
        return false;
    if (p.remolacha != Remolacha::Igual && s.remolacha != (p.remolacha == Remolacha::Si)) return false;
    return !p.tabla || s.conFilas.contains(QLatin1String(p.tabla));
}

// The tables of the steps and writers that run only when the application has a row in them.
Error tablasConFilas(cClaseDatosADO& datos, const QString& cifNif, int solicitud, QSet<QString>& conFilas)
{
    static const char* const kTablas[][2] = {{"D00CRQ", "FCRQ"}, {"D00CRS", "FCRS"}, {"D00CTR", "FCTR"},
                                             {"D00DAP", "FDAP"}, {"D00CTA", "FCTA"}, {"D00CLC", "FCLC"}};
    QStringList existe;
    for (const auto& t : kTablas)
        existe << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2CIFNIF = ?1 AND %2CODSOL = ?2)")
                      .arg(QLatin1String(t[0]), QLatin1String(t[1]));
    Error e;
    const RowList fila =
        datos.LeerLista(QStringLiteral("SELECT ") + existe.join(QStringLiteral(", ")), {cifNif, solicitud}, e);
    if (e) return e;
    for (int i = 0; i < int(std::size(kTablas)); ++i)
        if (fila.value(0, i).toInt() != 0) conFilas.insert(QLatin1String(kTablas[i][0]));
    return {};
}

Error leeFila(cClaseDatosADO& datos, const char* tabla, const QString& cifNif, std::optional<int> solicitud)
{
    const QString t = QLatin1String(tabla).mid(3);
    Error e;
    if (solicitud)
        (void)datos.LeerFila(QLatin1String(tabla), QStringLiteral("F%1CIFNIF = ? AND F%1CODSOL = ?").arg(t),
                             {cifNif, *solicitud}, e);
    else
        (void)datos.LeerFila(QLatin1String(tabla), QStringLiteral("F%1CIFNIF = ?").arg(t), {cifNif}, e);
    return e;
}

// The block: the "*" line and the records of the steps. Stops at the first error.
Error escribeBloque(cClaseDatosADO& datos, const QString& cifNif, int solicitud, TextFile::Writer& fichero,
                    BarraProgreso& progreso, bool modificacion)
{
    // The applicant's row gives the caption, the key and FSOLPARSUP; read here rather than trusted to the caller.
    if (Error e = leeFila(datos, "D00SOL", cifNif, std::nullopt)) return e;
    Error e;
    const auto sol = [&](const char* campo) {
        Error falta;
        const QVariant v = datos.Campo(QStringLiteral("D00SOL"), QLatin1String(campo), falta);
        if (falta && !e) e = falta;
        return v;
    };
    const QString prefijo = cifNif + QLatin1Char(' ') + Funciones::NuloACadena(sol("FSOLAPELL1")) + QLatin1Char(' ') +
                            Funciones::NuloACadena(sol("FSOLAPELL2")) + QLatin1Char(' ') +
                            Funciones::NuloACadena(sol("FSOLNOMBRE"));
    ClaveRemesa clave = ClaveRemesa::de(cifNif, sol("FSOLNUMEXP"), sol("FSOLCODENT"));
    EstadoBloque estado{datos, false, modificacion, false, {}};
    estado.parSup = Funciones::NuloACeroDoble(sol("FSOLPARSUP")) != 0;
    if (e) return e;

    for (const char* tabla : {"D00IMP", "D00DE2", "D00DEC", "D00DE1"})
        if ((e = leeFila(datos, tabla, cifNif, solicitud))) return e;
    clave.provinciaDec = Funciones::NuloACadena(datos.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPPRODEC"), e));
    if (e) return e;
    estado.remolacha =
        Funciones::NuloACeroDoble(datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1COMREM"), e)) != 0;
    if (e) return e;
    if ((e = tablasConFilas(datos, cifNif, solicitud, estado.conFilas))) return e;

    if ((e = fichero.writeLine(QLatin1Char('*') + cifNif))) return e;
    Bloque b{datos, clave, cifNif, solicitud, fichero};
    return recorrePasos(modificacion, [&](const Paso& p) -> Error {
        if (seCumple(p, estado)) {
            for (const EscritorPaso& w : p.escritores) {
                if (w.tabla && !estado.conFilas.contains(QLatin1String(w.tabla))) continue;
                progreso.texto(prefijo + QStringLiteral("      Procesando ") + QLatin1String(w.palabra) +
                               QStringLiteral("..."));
                if (Error fallo = w.escribe(b, estado)) return fallo;
                progreso.avanza(w.avance);
            }
        }
        progreso.avanza(p.avance);
        return {};
    });
}

}  // namespace

int AvanceBloque(bool modificacion)
{
    int avance = 0;
    (void)recorrePasos(modificacion, [&](const Paso& p) {
        avance += p.avance;
        for (const EscritorPaso& w : p.escritores) avance += w.avance;
        return Error();
    });
    return avance;
}

void BarraProgreso::avanza(int pasos)
{
    if (pasos == 0) return;
    valor = std::min(valor + pasos, maximo);  // never past the bar's end
    barra.setValue(valor);
}

void BarraProgreso::texto(const QString& t) { barra.setText(t); }

void BarraProgreso::completa() { avanza(maximo - valor); }

bool Exportar(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, const QString& ruta,
              BarraProgreso& progreso, bool modificacion)
{
    QByteArray bloque;
    return ExportarConCopia(datos, prompter, cifNif, solicitud, ruta, progreso, modificacion, bloque);
}

bool ExportarConCopia(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                      const QString& ruta, BarraProgreso& progreso, bool modificacion, QByteArray& bloque)
{
    bloque.clear();
    TextFile::Writer fichero;
    fichero.keepCopy(&bloque);
    Error e = fichero.open(ruta, TextFile::Writer::Mode::Append);
    // One transaction for the block's reads and the query parameters it writes: the database is locked and synced
    // once per block rather than once per statement. It ends before any error is shown.
    if (!e)
        e = datos.EnTransaccion(
            [&] { return escribeBloque(datos, cifNif, solicitud, fichero, progreso, modificacion); });
    if (const Error cierre = fichero.close(); !e) e = cierre;
    if (e) {
        prompter.reportError(e.at(kModulo, QStringLiteral("Exportar")));
        return false;
    }
    return true;
}

}  // namespace Remesar
