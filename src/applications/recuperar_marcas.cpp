/*
 * Creates a new application from the aid marks in an applicant's campaign file.
 * OfreceRecuperarMarcas asks which campaign to use, and RecuperaDeclaracion reads the applicant's
 * row, translates its columns into D00DEC marks through a table and writes the application in one
 * transaction. Inside it the values travel in the row buffers of datos, so the order matters:
 * initialise, set the marks, derive the dependent ones, insert. The result carries the new number
 * only once the transaction has succeeded.
 */
#include "applications/recuperar_marcas.h"

#include "applications/solicitud.h"
#include "shell/db/bd_campana.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/sqlite.h"
#include "shell/text/funciones_flags.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"

namespace Solicitudes {

namespace {

using Funciones::Campana;

// The D00DEC mark and the CAP13_SOLIC column that sets it in each file (nullptr: that file does not set it).
struct MarcaCampana {
    // A row names one mark and where to read it, as the same mark can come from differently named
    // columns in the two files.
    const char* marca;
    const char* actual;
    const char* anterior;
};

// A mark must appear in one row only, since a second one would replace its value in the map. A
// column may serve several: SOL_OVPCAR sets both FDECOVPVUL and FDECCAPVUL from the current file,
// while the previous one has a column for each.
constexpr MarcaCampana kMarcasCampana[] = {
    {"FDECFRUCAS", "SOL_CAS", "SOL_CAS"},        {"FDECFORRAJ", "SOL_SF", "SOL_SF"},
    {"FDECPRIVNO", "SOL_VN", "SOL_VN"},          {"FDECSOLIC", nullptr, "SOL_IC_ZM"},
    {"FDECSOLIC2", "SOL_IC2", "SOL_IC_ZD"},      {"FDECALGODO", "SOL_AL", "SOL_AL"},
    {"FDECPAGALG", "SOL_PA_AL", "SOL_PA_AL"},    {"FDECPAGCAR", "SOL_PA_CV_CAL", "SOL_PA_CV_CAL"},
    {"FDECPAGEXP", "SOL_PA_VN", "SOL_PA_VN"},    {"FDECPAGAZU", "SOL_PA_AZU", "SOL_PA_AZU"},
    {"FDECPUNICO", "SOL_PU", "SOL_PU"},          {"FDECROTSEC", "SOL_ROTSEC", "SOL_ROTSEC"},
    {"FDECCALLEG", "SOL_CALLEG", "SOL_CALLEG"},  {"FDECCALTAB", "SOL_CALTAB", "SOL_CALTAB"},
    {"FDECSECCAS", nullptr, "SOL_AGRO_FC"},      {"FDECOVPCAL", "SOL_OVPCAL", "SOL_OVPCAL"},
    {"FDECOVPVUL", "SOL_OVPCAR", "SOL_OV_COMP"}, {"FDECCAPVUL", "SOL_OVPCAR", "SOL_CAP_COMP"},
    {"FDECLACVUL", "SOL_LACVUL", "SOL_LACVUL"},  {"FDECLACCAL", "SOL_LACCAL", "SOL_LACCAL"},
    {"FDECSOLMF", "SOL_MEDF", "SOL_MEDF"},       {"FDECSOLS1A", "SOL_SM1A", "SOL_SM1A"},
    {"FDECSOLS1B", "SOL_SM1B", "SOL_SM1B"},      {"FDECSOLSM2", "SOL_SM2", "SOL_SM2"},
    {"FDECSOLSM3", "SOL_SM3", "SOL_SM3"},        {"FDECSOLSM4", "SOL_SM4", "SOL_SM4"},
    {"FDECSOLSM5", "SOL_SM5", "SOL_SM5"},        {"FDECSOLSM7", "SOL_SM7", "SOL_SM7"},
    {"FDECSOLS9A", "SOL_SM9A", "SOL_SM9A"},      {"FDECSOLS9B", "SOL_SM9B", "SOL_SM9B"},
    {"FDECSOLS12", "SOL_SM12", "SOL_SM12"},      {"FDECSOLS13", "SOL_SM13", "SOL_SM13"},
    {"FDECSOLS14", "SOL_SM14", "SOL_SM14"},      {"FDECSOLP14", "SOL_PA14", "SOL_PSM14"},
    {"FDECSOLS16", "SOL_SM16", "SOL_SM16"},      {"FDECSUBROG", "SUBROGA_MEDAGRO_SUBM", nullptr},
    {"FDECSUBFOR", "SUBROGA_FOR", nullptr},      {"FDECFOR1", "SOL_FOR2080", "SOL_FOR2080"},
    {"FDECFOR2", "SOL_FOR1257", "SOL_FOR1257"},  {"FDECFOR3", "SOL_FOR1698", "SOL_FOR1698"},
};

// Marks that make an application agri-environmental, and those of integrated production.
constexpr const char* kMarcasAgroambientales[] = {"FDECSOLS1A", "FDECSOLS1B", "FDECSOLSM2", "FDECSOLSM3", "FDECSOLSM4",
                                                  "FDECSOLSM5", "FDECSOLSM7", "FDECSOLS9A", "FDECSOLS9B", "FDECSOLS12",
                                                  "FDECSOLMF",  "FDECSOLS13", "FDECSOLS14", "FDECSOLP14", "FDECSOLS16"};
// These three are also in the agri-environmental list, so an application with FDECAPI set has
// FDECSOLAMB set too.
constexpr const char* kMarcasProduccionIntegrada[] = {"FDECSOLSM5", "FDECSOLSM7", "FDECSOLS13"};

const QString kVentanaMarcas = QStringLiteral("frmSolicitudes");

// Gives errors a different procedure name for each campaign, though one method does both
// recoveries.
QString procedimientoMarcas(Campana campana)
{
    return campana == Campana::Actual ? QStringLiteral("RecuperaDeclaracionPSU")
                                      : QStringLiteral("RecuperaDeclaracionAnnoAnterior");
}

// "S" in the column of the row in the buffer.
bool marcaLeida(const cClaseDatosDAO& campana, const char* columna, Error& error)
{
    // Works on the row that LeeSolicitudCampana left in the buffer, so that call must come first.
    // A null counts as an empty text. On an error the answer is false, which callers can tell from
    // an unset mark only through error.
    const QVariant v = Funciones::CampoSolicitudCampana(campana, QLatin1String(columna), error);
    return !error && Funciones::SNABooleano(Funciones::NuloACadena(v));
}

// Takes the array by reference to keep its length, so lists of different sizes can be passed. A
// mark missing from the map counts as not set.
template <std::size_t N>
bool alguna(const QMap<QString, bool>& marcas, const char* const (&lista)[N])
{
    for (const char* m : lista)
        if (marcas.value(QLatin1String(m))) return true;
    return false;
}

// The suckler-cow form of the new application, its maximum numbers taken from the two suckler-cow marks.
Error insertaVacasNodrizas(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool vacas, bool pagoExtra)
{
    // Builds the row in the buffer of D00VN0 and writes it with Nuevo. It runs inside the caller's
    // transaction, so an error is handed back there and not told here.
    const QString t = QStringLiteral("D00VN0");
    if (Error e = datos.InicializaTabla(t)) return e;
    datos.Campo(t, QStringLiteral("FVN0CIFNIF"), cifNif);
    datos.Campo(t, QStringLiteral("FVN0CODSOL"), solicitud);
    for (const char* c : {"FVN0VENLEC", "FVN0NOUSAD", "FVN0DOCNOU", "FVN0VENDIR", "FVN0VENCOM"})
        datos.Campo(t, QLatin1String(c), false);
    datos.Campo(t, QStringLiteral("FVN0NUMVLE"), 0);
    datos.Campo(t, QStringLiteral("FVN0NUMMAX"), vacas);
    datos.Campo(t, QStringLiteral("FVN0VULMAX"), pagoExtra);
    return datos.Nuevo(t, false);
}

}  // namespace

// Either of the two columns is enough. Like marcaLeida, it needs the applicant's row already in
// the buffer.
bool PideSubmedida14(const cClaseDatosDAO& anterior, Error& error)
{
    const bool sm14 = marcaLeida(anterior, "SOL_SM14", error);
    if (error) return false;
    const bool prima = marcaLeida(anterior, "SOL_PSM14", error);
    return !error && (sm14 || prima);
}

MarcasRecuperadas RecuperaDeclaracion(cClaseDatosADO& datos, Prompter& prompter, Campana campana,
                                      const QString& carpeta, const QString& cifNif, bool admitidoPagoUnico,
                                      bool modificacion, const QDate& hoy)
{
    MarcasRecuperadas r;
    const bool anterior = campana == Campana::Anterior;
    // Gives back r as it stands, so after a failure its solicitud keeps the initial value and no
    // number is announced.
    auto falla = [&](Error e) {
        // A read of the file that the user stopped from the progress window ends the recovery untold.
        if (!Sqlite::isInterrupted(e)) prompter.reportError(e.at(kVentanaMarcas, procedimientoMarcas(campana)));
        return r;
    };

    // Everything is read before anything is written.
    Error e;
    const std::unique_ptr<cClaseDatosDAO> fichero = Funciones::AbreCampana(carpeta, campana, prompter, e);
    if (e) return falla(e);
    const bool hallado = Funciones::LeeSolicitudCampana(*fichero, cifNif, e);
    if (e) return falla(e);
    // An applicant absent from the file is not an error: the user gets a warning whose answer is
    // not used, and nothing is written.
    if (!hallado) {
        (void)prompter.ask(anterior ? QStringLiteral("No se encuentran datos del solicitante, en sus datos anteriores.")
                                    : QStringLiteral("No se encuentran datos del solicitante en sus datos de la "
                                                     "presente campaña."),
                           Buttons::OkCancel, Answer::Ok, Icon::Warning);
        return r;
    }
    // Only the previous campaign is tested for this. It comes before the marks are read, and the
    // flag in the result lets the caller tell this refusal from other ways of ending without an
    // application.
    if (anterior) {
        const bool sm14 = PideSubmedida14(*fichero, e);
        if (e) return falla(e);
        if (sm14) {
            prompter.message(kAvisoSubmedida14, Icon::Warning);
            r.rechazadaSubmedida14 = true;
            return r;
        }
    }
    QMap<QString, bool> marcas;
    for (const MarcaCampana& m : kMarcasCampana) {
        const char* columna = anterior ? m.anterior : m.actual;
        // A mark without a column in this file still enters the map, as false, so it is written
        // explicitly: FDECSOLIC is false in a recovery from the current campaign.
        marcas.insert(QLatin1String(m.marca), columna && marcaLeida(*fichero, columna, e));
        // Tested after each mark, so a half-read set never reaches the new application.
        if (e) return falla(e);
    }
    // Worked out from the marks just read; the three added below are not in either list.
    const bool agroambientales = alguna(marcas, kMarcasAgroambientales);
    // Comes from the caller, not from the campaign file.
    marcas.insert(QStringLiteral("FDECADMRPU"), admitidoPagoUnico);
    marcas.insert(QStringLiteral("FDECSOLAMB"), agroambientales);
    marcas.insert(QStringLiteral("FDECAPI"), alguna(marcas, kMarcasProduccionIntegrada));
    // Told before the transaction starts, so none is held open while the user reads the message.
    if (agroambientales)
        prompter.message(
            QStringLiteral("Ha importado ayudas líneas agroambientales, revise los organismos de control."),
            Icon::Information);

    // Declared outside the lambda because the number is taken inside the transaction and needed
    // after it.
    int numero = 0;
    e = datos.EnTransaccion([&]() -> Error {
        // The number is taken where the rows are written, so another workstation cannot take it too.
        Error f;
        numero = SiguienteSolicitud(datos, cifNif, f);
        if (f) return f;
        // Comes before the field settings below, which add to the rows it prepares for this
        // number.
        if ((f = Funciones::InicializaDatosSolicitud(datos, cifNif, numero))) return f;
        datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1MODIFI"), modificacion ? 1 : 0);
        datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2SOLIND"), false);
        for (auto it = marcas.cbegin(); it != marcas.cend(); ++it)
            datos.Campo(QStringLiteral("D00DEC"), it.key(), it.value());
        const bool vacas = marcas.value(QStringLiteral("FDECPRIVNO"));
        const bool pagoExtra = marcas.value(QStringLiteral("FDECPAGEXP"));
        // Only a recovery from the previous campaign adds this form, and one of the marks is
        // enough: with SOL_PA_VN alone, FVN0NUMMAX receives false and FVN0VULMAX true.
        if (anterior && (vacas || pagoExtra))
            if ((f = insertaVacasNodrizas(datos, cifNif, numero, vacas, pagoExtra))) return f;
        // Needs the marks already set, since it derives others from them, and must run before the
        // insert so that the derived ones are stored too.
        if ((f = CalculaMarcasDerivadas(datos, cifNif, numero))) return f;
        // Receives neither the key nor the marks: it inserts what the steps above left in the
        // buffers, so it has to come last.
        return InsertaSolicitudNueva(datos, hoy);
    });
    if (e) return falla(e);
    // Set only here, after the transaction has gone through, so a number in the result stands for
    // an application that was written.
    r.solicitud = numero;
    r.agroambientales = agroambientales;
    return r;
}

// Asks about the current campaign first and about the previous one only if the first was not
// accepted. With both folders given, No and then Yes gives Anterior; two refusals give no
// campaign.
std::optional<Campana> PreguntaRecuperacion(Prompter& prompter, const QString& carpetaActual,
                                            const QString& carpetaAnterior, const QString& preguntaActual,
                                            const QString& cabeceraAnterior, const QString& preguntaAnterior)
{
    const QString saltos = QStringLiteral("\r\n\r\n");
    auto pregunta = [&](const QString& carpeta, const QString& cabecera, const QString& texto) {
        // An empty folder counts as a No without asking, so a user with neither folder sees no
        // question.
        return !carpeta.isEmpty() &&
               prompter.ask(cabecera + saltos + texto, Buttons::YesNo, Answer::Yes, Icon::Question) == Answer::Yes;
    };
    if (pregunta(carpetaActual, QStringLiteral("RECUPERACIÓN DE LA DECLARACIÓN DE LA CAMPAÑA ACTUAL: "),
                 preguntaActual))
        return Campana::Actual;
    if (pregunta(carpetaAnterior, cabeceraAnterior, preguntaAnterior)) return Campana::Anterior;
    return std::nullopt;
}

MarcasRecuperadas OfreceRecuperarMarcas(cClaseDatosADO& datos, Prompter& prompter, const QString& carpetaActual,
                                        const QString& carpetaAnterior, const QString& cifNif, bool admitidoPagoUnico,
                                        bool modificacion, const QDate& hoy)
{
    const auto campana = PreguntaRecuperacion(
        prompter, carpetaActual, carpetaAnterior,
        QStringLiteral(" ¿Desea recuperar las marcas de ayudas del impreso DG de la declaración de la campaña actual?"),
        QStringLiteral("RECUPERACIÓN DEL AÑO ANTERIOR: "),
        QStringLiteral(" ¿Desea recuperar las marcas de ayudas del impreso DG de la campaña anterior?"));
    // Declining gives a result with its initial values, and no file is opened.
    if (!campana) return {};
    // The folder is picked by the same campaign that chooses the columns, so the two always go
    // together.
    return RecuperaDeclaracion(datos, prompter, *campana, *campana == Campana::Actual ? carpetaActual : carpetaAnterior,
                               cifNif, admitidoPagoUnico, modificacion, hoy);
}

}  // namespace Solicitudes
