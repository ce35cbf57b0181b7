/*
 * Sets up a test office with a database of applicants and applications, and turns its forms into
 * report documents or text. The constructor saves four applicants and then their applications
 * through the program's own saving functions, all sharing datos, prompter and a fixed date. Tests
 * can add entitlements, farms, enclosures and parcels with the guarda helpers, while paginas and
 * cierra edit stored rows directly and so need the application to exist. FormularioImpreso reads
 * an application's properties, hands them to the form and runs it; PaginasFormulario dumps the
 * result as text.
 */
#include "support/solicitudes_impresion.h"

#include <QFile>
#include <gtest/gtest.h>

#include "applicants/derechos.h"
#include "applicants/fichas_solicitante.h"
#include "applicants/guardar_solicitante.h"
#include "declaration/guardar_declaracion.h"
#include "printing/forms/formulario_oficial.h"
#include "printing/forms/registro_formularios.h"
#include "printing/propiedades_formulario.h"
#include "shell/report/report_export.h"

// The identifiers carry correct control characters, so they stand up to a check: 12345678 modulo
// 23 is 14, which gives Z, and 11111111 leaves 18, which gives H. Replace one only with another
// that has its right letter or digit.
const QString OficinaImpresion::kPersona = QStringLiteral("12345678Z");
const QString OficinaImpresion::kGanadero = QStringLiteral("11111111H");
const QString OficinaImpresion::kRemolacha = QStringLiteral("22222222J");
const QString OficinaImpresion::kEmpresa = QStringLiteral("B12345674");
// A fixed day, used for the clock and for saving, keeps results from changing with the date on
// which the tests run.
const QDate OficinaImpresion::kHoy(2013, 4, 15);

// The fullest set of details, which the other applicants start from. A field added here therefore
// reaches them too unless they clear it.
Solicitantes::DatosSolicitante OficinaImpresion::persona()
{
    Solicitantes::DatosSolicitante d;
    d.cifNif = kPersona;
    d.sexo = 2;
    d.apellido1 = QStringLiteral("PÉREZ");
    d.apellido2 = QStringLiteral("GIL");
    d.nombre = QStringLiteral("ANA");
    d.direccion = QStringLiteral("C/ MAYOR, 1");
    d.provincia = QStringLiteral("03");
    d.municipio = QStringLiteral("001");
    d.codigoPostal = QStringLiteral("03010");
    d.telefono = QStringLiteral("912345678");
    d.movil = QStringLiteral("600111222");
    d.email = QStringLiteral("ana@example.org");
    d.banco = QStringLiteral("0001");
    d.sucursal = QStringLiteral("0002");
    // The control digits fit the account. For bank 0001 and branch 0002 the weighted sum is 10 +
    // 2*6 = 22, a multiple of 11, which gives 0; for the account it is 1*6 = 6, and 11 - 6 gives
    // 5. Changing any of these numbers means working the digits out again.
    d.digitoControl = QStringLiteral("05");
    d.cuenta = QStringLiteral("0000000001");
    // A receiving office of an entity the remittance's checks know.
    d.entidadFija = QStringLiteral("103010001");
    d.numeroExpediente = QStringLiteral("4711");
    d.fechaNacimiento = QStringLiteral("05/03/1970");
    d.nifConyuge = QStringLiteral("00000000T");
    d.apellido1Conyuge = QStringLiteral("RUIZ");
    d.apellido2Conyuge = QStringLiteral("SANZ");
    d.nombreConyuge = QStringLiteral("EVA");
    // Goes with the spouse's details above: where they are cleared for another applicant, this is
    // set back to 0.
    d.regimen = 1;
    return d;
}

// Keeps the person's address, telephones and bank account, and clears what belongs to a natural
// person. The company's name goes in apellido1, with the other name fields empty.
Solicitantes::DatosSolicitante OficinaImpresion::empresa()
{
    Solicitantes::DatosSolicitante d = persona();
    d.cifNif = kEmpresa;
    d.sexo = 0;
    d.apellido1 = QStringLiteral("AGRÍCOLA DEL SUR SL");
    d.apellido2.clear();
    d.nombre.clear();
    d.fechaNacimiento.clear();
    d.nifConyuge.clear();
    d.apellido1Conyuge.clear();
    d.apellido2Conyuge.clear();
    d.nombreConyuge.clear();
    d.regimen = 0;
    d.tipoSociedad = 1;
    d.numeroSocios = 3;
    d.agrarioExclusivo = true;
    // The representative is the same person as the kGanadero applicant, so these names and the sex
    // must agree with those the constructor gives that applicant.
    d.nifRepresentante = kGanadero;
    d.apellido1Representante = QStringLiteral("GARCÍA");
    d.apellido2Representante = QStringLiteral("LÓPEZ");
    d.nombreRepresentante = QStringLiteral("LUIS");
    d.sexoRepresentante = 1;
    d.numeroExpediente = QStringLiteral("90210");
    d.entidadFija = QStringLiteral("123450001");
    return d;
}

// Builds the header without saving it. Each name in marcas is set to true and the others are
// simply absent; a repeated name changes nothing.
Solicitudes::CabeceraSolicitud OficinaImpresion::cabecera(const QString& cifNif, int solicitud,
                                                          std::initializer_list<const char*> marcas)
{
    Solicitudes::CabeceraSolicitud c;
    c.cifNif = cifNif;
    c.solicitud = solicitud;
    c.nueva = true;
    for (const char* m : marcas) c.marcas.insert(QLatin1String(m), true);
    return c;
}

// Uses EXPECT throughout because gtest's ASSERT macros return from the function, which a
// constructor does not allow. A step that fails is reported and the setup still goes on, so the
// first failure is the one to look at.
OficinaImpresion::OficinaImpresion()
{
    SqliteDatabase db;
    EXPECT_FALSE(db.open(t.path()));
    EXPECT_FALSE(db.applySharedFileSettings());
    // The open connection is moved into datos, so the local db must not be used after this line.
    datos.Conexion(std::move(db));
    datos.directorio(t.folder());
    datos.Usuario(QStringLiteral("0001"));
    datos.setPrompter(&prompter);
    // Waits asked of this sleeper return at once, and the clock below stands still at ten o'clock
    // on kHoy.
    datos.setSleeper([](int) {});
    datos.setClock([] { return QDateTime(kHoy, QTime(10, 0)); });
    contexto.codigoEntidad = QStringLiteral("103010001");
    contexto.incidencias = t.folder() + QStringLiteral("/Incidencias.mdb");
    EXPECT_TRUE(QFile::copy(QStringLiteral(SURCANO_SHARE_DIR "/Incidencias.mdb"), contexto.incidencias));
    // QFile::copy also carries over the source's permissions, so a copy of a read-only shared file
    // could not be written without this.
    QFile::setPermissions(contexto.incidencias, QFile::ReadOwner | QFile::WriteOwner);

    EXPECT_TRUE(guardaSolicitante(persona()));
    // Starts from the full person and clears the bank account, the spouse and the file number, so
    // this applicant covers the case where those are blank.
    Solicitantes::DatosSolicitante ganadero = persona();
    ganadero.cifNif = kGanadero;
    ganadero.sexo = 1;
    ganadero.apellido1 = QStringLiteral("GARCÍA");
    ganadero.apellido2 = QStringLiteral("LÓPEZ");
    ganadero.nombre = QStringLiteral("LUIS");
    ganadero.banco.clear();
    ganadero.sucursal.clear();
    ganadero.digitoControl.clear();
    ganadero.cuenta.clear();
    ganadero.nifConyuge.clear();
    ganadero.apellido1Conyuge.clear();
    ganadero.apellido2Conyuge.clear();
    ganadero.nombreConyuge.clear();
    ganadero.regimen = 0;
    ganadero.numeroExpediente.clear();
    EXPECT_TRUE(guardaSolicitante(ganadero));
    // Copied from ganadero after its fields were cleared, so the same blanks hold here; the second
    // surname and the sex stay the same as well.
    Solicitantes::DatosSolicitante remolacha = ganadero;
    remolacha.cifNif = kRemolacha;
    remolacha.apellido1 = QStringLiteral("MUÑOZ");
    remolacha.nombre = QStringLiteral("JOSÉ");
    EXPECT_TRUE(guardaSolicitante(remolacha));
    EXPECT_TRUE(guardaSolicitante(empresa()));

    EXPECT_TRUE(guardaSolicitud(cabecera(kPersona, 1, {"FDECPUNICO", "FDECADMRPU", "FDECFRUCAS"})));
    // A second application of the same person, marked as a modification. It is saved after number
    // 1, so kPersona has both an original and a change to it.
    Solicitudes::CabeceraSolicitud modificacion = cabecera(kPersona, 2, {"FDECPUNICO"});
    modificacion.modificacion = true;
    EXPECT_TRUE(guardaSolicitud(modificacion));
    Solicitantes::Explotacion explotacion;
    explotacion.codigo = QStringLiteral("ES030010000001");
    explotacion.paraje = QStringLiteral("LOS LLANOS");
    explotacion.provincia = QStringLiteral("03");
    explotacion.municipio = QStringLiteral("001");
    explotacion.superficie = 25;
    explotacion.tipo = 3;
    EXPECT_TRUE(Solicitantes::GuardarExplotacion(datos, prompter, kGanadero, explotacion).guardado)
        << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(guardaSolicitud(cabecera(kGanadero, 1, {"FDECPRIVNO", "FDECPAGEXP", "FDECOVPCAL"})));
    Solicitudes::CabeceraSolicitud remolachaSol = cabecera(kRemolacha, 1, {"FDECREMAZU"});
    remolachaSol.complementariaRemolacha = true;
    EXPECT_TRUE(guardaSolicitud(remolachaSol));
    Solicitudes::CabeceraSolicitud agro =
        cabecera(kEmpresa, 1, {"FDECPUNICO", "FDECSOLAMB", "FDECSOLSM2", "FDECSUBROG"});
    agro.solicitudIndividual = true;
    EXPECT_TRUE(guardaSolicitud(agro));
    // Forgets the messages of the setup, so that a test finds only those its own actions cause.
    prompter.log.clear();
}

// Takes the details by value, so the caller's object stays as it was whatever the save does. On
// failure the message includes the prompter's texts, which hold what the program told the user.
bool OficinaImpresion::guardaSolicitante(Solicitantes::DatosSolicitante d)
{
    Solicitantes::EstadoSolicitante s;
    const bool ok = Solicitantes::GuardarSolicitante(datos, prompter, d, s, contexto).guardado;
    EXPECT_TRUE(ok) << d.cifNif.toStdString() << ": " << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    return ok;
}

bool OficinaImpresion::guardaSolicitud(Solicitudes::CabeceraSolicitud c)
{
    const bool ok = Solicitudes::GuardarSolicitud(datos, prompter, c, kHoy);
    EXPECT_TRUE(ok) << c.cifNif.toStdString() << " " << c.solicitud << ": "
                    << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    return ok;
}

bool OficinaImpresion::guardaDerecho(const QString& cifNif, int numero, int tipo, bool justificaSuperficie,
                                     double importe)
{
    Solicitantes::Derecho x;
    // The number is padded with zeros to 12 digits after the prefix: 7 gives DPU000000000007.
    // Different numbers thus give different identifiers of equal length.
    x.identificador = QStringLiteral("DPU%1").arg(numero, 12, 10, QLatin1Char('0'));
    x.tipo = tipo;
    x.origen = 1;
    x.importe = importe;
    x.participacion = 100;
    x.comunidad = QStringLiteral("01");
    x.justificaSuperficie = justificaSuperficie;
    Solicitantes::OpcionesDerechos opciones;
    opciones.a1 = true;
    const bool ok = Solicitantes::GuardarDerecho(datos, prompter, cifNif, x, opciones).guardado;
    EXPECT_TRUE(ok) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    return ok;
}

bool OficinaImpresion::guardaOpciones(const QString& cifNif, const Solicitantes::OpcionesDerechos& opciones)
{
    Error e;
    Solicitantes::DatosSolicitante d;
    Solicitantes::EstadoSolicitante s;
    // LeerSolicitante is given no identifier: it works from the D00SOL row that LeerFila has just
    // made current, so the order matters and the second call is skipped when no row is found. The
    // two report in opposite ways, as LeerFila gives true for success and LeerSolicitante gives
    // true for an error.
    if (!datos.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF=?"), {cifNif}, e) ||
        Solicitantes::LeerSolicitante(datos, contexto, d, s)) {
        ADD_FAILURE() << "applicant " << cifNif.toStdString();
        return false;
    }
    // Replaces the whole set of options, so any the caller left at their defaults overwrite the
    // stored ones.
    d.opciones = opciones;
    const bool ok = Solicitantes::GuardarOpcionesDerechos(datos, prompter, d, s).guardado;
    EXPECT_TRUE(ok) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    return ok;
}

qint64 OficinaImpresion::guardaExplotacion(const QString& cifNif, const QString& codigo, int tipo)
{
    Solicitantes::Explotacion x;
    x.codigo = codigo;
    x.paraje = QStringLiteral("LOS LLANOS");
    x.provincia = QStringLiteral("03");
    x.municipio = QStringLiteral("001");
    x.superficie = 10;
    x.tipo = tipo;
    const Solicitantes::ResultadoFicha r = Solicitantes::GuardarExplotacion(datos, prompter, cifNif, x);
    EXPECT_TRUE(r.guardado) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    // The order number the save gave the farm, or -1 when it was refused.
    return r.guardado ? r.orden : -1;
}

bool OficinaImpresion::guardaRecinto(const QString& cifNif, Solicitantes::Recinto r)
{
    const bool ok = Solicitantes::GuardarRecinto(datos, prompter, cifNif, r, nullptr).guardado;
    EXPECT_TRUE(ok) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    return ok;
}

// Only builds the enclosure; nothing is stored until guardaRecinto or VentanaParcela saves it.
// Callers change fields of the result for other cases, as declaracionPac does for its pasture.
Solicitantes::Recinto OficinaImpresion::recinto(int poligono, int parcela, int recinto, double superficie)
{
    Solicitantes::Recinto r;
    r.provincia = QStringLiteral("03");
    r.municipio = QStringLiteral("005");  // the cadastral code of the applicant's municipality
    r.poligono = poligono;
    r.parcela = parcela;
    r.recinto = recinto;
    r.superficie = superficie;
    r.cap = 100;
    r.coeficienteRevision = 100;
    r.codigoUso = QStringLiteral("TA");
    return r;
}

namespace {

// A declaration without a modification opens none of these.
struct VentanasImpresion : Declaracion::VentanasGuardar {
    Declaracion::ParcelaOriginal NuevaParcela(const QString&, int) override { return {}; }
    void Tabaco(const QString&, int) override {}
    void OPCascara(const QString&, int) override {}
};

}  // namespace

// Wraps the static GuardaParcela, whose name differs only in its capital, with the office's own
// data and date, and adds a test failure when the save is refused.
bool OficinaImpresion::guardaParcela(const QString& cifNif, int solicitud, int impreso, int numero,
                                     const QString& codPrd, const QString& codVar, const QList<LineaParcela>& lineas,
                                     const QString& linAyu, const QString& medida, const QList<Subrogada>& subrogadas)
{
    const bool ok = GuardaParcela(datos, prompter, cifNif, solicitud, impreso, numero, codPrd, codVar, lineas, linAyu,
                                  kHoy, medida, subrogadas);
    EXPECT_TRUE(ok) << codPrd.toStdString() << ": " << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    return ok;
}

// Three parcels on the first form of kPersona's application 1. Being a void function it can use
// ASSERT, so the first refusal stops the rest; a caller that must not go on has to check for the
// failure itself.
void OficinaImpresion::declaracionPac()
{
    // Makes the enclosure one unit larger than the area used: 1.5 used gives an enclosure of 2.5,
    // with 1 left free.
    const auto en = [](int poligono, int parcela, int rec, double usada) {
        return LineaParcela{recinto(poligono, parcela, rec, usada + 1), usada};
    };
    // One parcel over three enclosures, with a declared area of 1.5 + 2.25 + 0.75 = 4.5.
    ASSERT_TRUE(guardaParcela(kPersona, 1, 1, 1, QStringLiteral("081"), QStringLiteral("189"),
                              {en(1, 1, 1, 1.5), en(1, 1, 2, 2.25), en(1, 1, 3, 0.75)}, QStringLiteral("R")));
    ASSERT_TRUE(
        guardaParcela(kPersona, 1, 1, 2, QStringLiteral("101"), QString(), {en(0, 7, 1, 1.1)}, QStringLiteral("R")));
    Solicitantes::Recinto pasto = recinto(2, 5, 1, 3);
    pasto.cap = 75;
    pasto.coeficienteRevision = 80;
    pasto.codigoUso = QStringLiteral("PS");
    // Uses 2 of the enclosure's 3 and leaves the aid line at its default, unlike the two parcels
    // before.
    ASSERT_TRUE(guardaParcela(kPersona, 1, 1, 3, QStringLiteral("059"), QStringLiteral("000"), {{pasto, 2}}));
}

// Fills in the state of the declaration window as if the user had typed a new parcel, saving on
// the way the enclosures not yet stored. The parcel itself is not saved here. If an enclosure is
// refused the result is empty, but those saved before it remain.
std::optional<Declaracion::DeclaracionVentana> OficinaImpresion::VentanaParcela(
    cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, int impreso, int numero,
    const QString& codPrd, const QString& codVar, const QList<LineaParcela>& lineas, const QString& linAyu,
    const QString& medida, const QList<Subrogada>& subrogadas)
{
    Declaracion::DeclaracionVentana d;
    d.cifNif = cifNif;
    d.solicitud = solicitud;
    d.insertando = true;
    d.parcela.impreso = impreso;
    d.parcela.numero = numero;
    // A new parcel has no earlier one behind it, so its original form and number are its own.
    d.parcela.impresoOriginal = impreso;
    d.parcela.parcelaOriginal = numero;
    d.parcela.codPrd = codPrd;
    d.parcela.codVar = codVar;
    d.parcela.secReg = QStringLiteral("S");
    d.parcela.linAyu = linAyu;
    d.parcela.tipCam = QStringLiteral("C");
    // "first|second" gives both rural-development codes.
    d.parcela.medida1 = medida.section(QLatin1Char('|'), 0, 0);
    // Without a bar the second code is empty: "A|B" gives A and B, while "A" gives A and nothing.
    d.parcela.medida2 = medida.section(QLatin1Char('|'), 1, 1);
    double total = 0;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const LineaParcela& l = lineas[i];
        Solicitantes::Recinto r = l.recinto;
        Error e;
        // An enclosure used by several parcels is saved once.
        if (!datos.LeerFila(QStringLiteral("D00PCA"),
                            QStringLiteral("FPCACIFNIF=? AND FPCACODPRV=? AND FPCACODMUN=? AND FPCAPOLIGO=? AND "
                                           "FPCAPARCE=? AND FPCARECINT=?"),
                            {cifNif, r.provincia, r.municipio, r.poligono, r.parcela, r.recinto}, e) &&
            !Solicitantes::GuardarRecinto(datos, prompter, cifNif, r, nullptr).guardado)
            return std::nullopt;
        Declaracion::RecintoLista x;
        x.provincia = r.provincia;
        x.municipio = r.municipio;
        x.poligono = r.poligono;
        x.parcela = r.parcela;
        x.recinto = r.recinto;
        x.superficieCatastral = r.superficie;
        x.superficieUsada = l.superficie;
        // Only this line's use is taken off; what other parcels use of the same enclosure is not
        // looked up.
        x.superficieLibre = r.superficie - l.superficie;
        // Subrogated areas pair with the lines by position. The list may be shorter than lineas,
        // and the lines beyond its end keep the defaults of these three fields.
        if (i < subrogadas.size()) {
            x.nifSub = subrogadas[i].nif;
            x.supSubrogada = subrogadas[i].superficie;
            x.supSembrada = l.superficie;
        }
        x.codUso = r.codigoUso;
        x.cap = r.cap;
        x.autoev = r.coeficienteRevision;
        x.arboles.alm = r.almendros;
        x.arboles.pis = r.pistachos;
        x.arboles.alg = r.algarrobos;
        x.arboles.ave = r.avellanos;
        x.arboles.nog = r.nogales;
        d.recintos << x;
        total += l.superficie;
    }
    // The parcel's area is the sum of what its lines use, not of the enclosures' full areas.
    d.parcela.superficie = total;
    return d;
}

bool OficinaImpresion::GuardaParcela(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                                     int impreso, int numero, const QString& codPrd, const QString& codVar,
                                     const QList<LineaParcela>& lineas, const QString& linAyu, const QDate& hoy,
                                     const QString& medida, const QList<Subrogada>& subrogadas)
{
    std::optional<Declaracion::DeclaracionVentana> d = VentanaParcela(
        datos, prompter, cifNif, solicitud, impreso, numero, codPrd, codVar, lineas, linAyu, medida, subrogadas);
    // Without a window state there is nothing to save, and the reason is left in the prompter for
    // the caller to report.
    if (!d) return false;
    VentanasImpresion ventanas;
    return Declaracion::GuardarParcela(datos, prompter, ventanas, *d, hoy).guardado;
}

void OficinaImpresion::paginas(const QString& cifNif, int solicitud, const QMap<QString, int>& conteos,
                               const QString& provincia)
{
    Error e;
    // Makes the application's row current; the Campo calls below change that row in memory and
    // Actualizar stores it.
    ASSERT_TRUE(datos.LeerFila(QStringLiteral("D00IMP"), QStringLiteral("FIMPCIFNIF=? AND FIMPCODSOL=?"),
                               {cifNif, solicitud}, e));
    int total = 0;
    for (auto it = conteos.begin(); it != conteos.end(); ++it) {
        // The map's keys are the D00IMP column names themselves. The sum goes in the total column,
        // so counts of 2 and 1 store a total of 3.
        datos.Campo(QStringLiteral("D00IMP"), it.key(), it.value());
        total += it.value();
    }
    datos.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPTOTIMP"), total);
    // An empty province leaves the stored one as it is instead of blanking it.
    if (!provincia.isEmpty()) datos.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPPRODEC"), provincia);
    ASSERT_FALSE(datos.Actualizar(QStringLiteral("D00IMP"), true));
}

void OficinaImpresion::cierra(const QString& cifNif, int solicitud, int dc, const QString& version)
{
    Error e;
    ASSERT_TRUE(datos.LeerFila(QStringLiteral("D00DE2"), QStringLiteral("FDE2CIFNIF=? AND FDE2CODSOL=?"),
                               {cifNif, solicitud}, e));
    // The control number and the version are each written to two columns, which must agree here;
    // change both of a pair together.
    datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2DC"), dc);
    datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2ESTPAC"), 2);
    datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2FECVER"), QStringLiteral("010213"));
    datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2NUMVER"), version);
    datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2VERIMP"), version);
    datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2DCIMP"), dc);
    ASSERT_FALSE(datos.Actualizar(QStringLiteral("D00DE2"), true));
    // The second table is read only after the first row has been stored, and gets the fixed day in
    // ISO form, 2013-04-15.
    ASSERT_TRUE(datos.LeerFila(QStringLiteral("D00DE1"), QStringLiteral("FDE1CIFNIF=? AND FDE1CODSOL=?"),
                               {cifNif, solicitud}, e));
    datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1FECIMP"), kHoy.toString(Qt::ISODate));
    ASSERT_FALSE(datos.Actualizar(QStringLiteral("D00DE1"), true));
}

ReportDocument FormularioImpreso(cClaseDatosADO& datos, const QString& informe, const QString& cifNif, int solicitud,
                                 bool borrador)
{
    Impresion::PropiedadesFormulario p;
    // An Error counts as true when something failed. The test is then marked as failed and an
    // empty document returned, so the caller still has something to compare.
    if (Error e = Impresion::LeePropiedadesFormulario(datos, cifNif, solicitud, borrador, p)) {
        ADD_FAILURE() << e.description.toStdString();
        return {};
    }
    // Yields null for a report name it does not know, which is reported in the same way.
    std::unique_ptr<Impresion::FormularioOficial> f = Impresion::CreaFormulario(informe, datos);
    if (!f) {
        ADD_FAILURE() << "no form " << informe.toStdString();
        return {};
    }
    // The properties must be assigned before run, which takes no arguments and builds the document
    // from what the form holds.
    f->asigna(p);
    return f->run();
}

QString PaginasFormulario(cClaseDatosADO& datos, const QString& informe, const QString& cifNif, int solicitud,
                          bool borrador)
{
    // After a failure this dumps the empty document, so a test sees both the reported cause and a
    // text that differs from the one it expects.
    return ReportExport::dump(FormularioImpreso(datos, informe, cifNif, solicitud, borrador));
}
