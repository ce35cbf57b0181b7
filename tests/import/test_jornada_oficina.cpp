// A clerk's day followed from the first save to the last file, through the program's own saves, checks and runs:
// what no test of a single step sees.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "applications/comprobacion_previa.h"
#include "applications/copia_solicitud.h"
#include "applications/editor_cabecera.h"
#include "import/importar_remesa.h"
#include "import/precarga_remesa.h"
#include "incidences/diagnostico.h"
#include "incidences/importar_diagnostico.h"
#include "livestock/entradas_ganaderia.h"
#include "livestock/guardar_ganaderas.h"
#include "printing/forms/formulario_oficial.h"
#include "printing/oficina_imprimir.h"
#include "printing/preparacion_impresion.h"
#include "remittance/calcula_dc.h"
#include "remittance/guarda_dc.h"
#include "remittance/lista_remesar.h"
#include "remittance/remesar.h"
#include "schemes/control_administrativo.h"
#include "schemes/documentos_alegacion.h"
#include "schemes/icr.h"
#include "schemes/respuestas_incidencias.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/db/solicitud_cerrada.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/registros_remesa.h"
#include "support/fichero_diagnostico.h"
#include "validation/entradas_validacion.h"

namespace {

const QString kAna = QStringLiteral("44444444A");
const QString kNombreAna = QStringLiteral("LUNA PRIETO ANA");

// The declaration's save opens no window but the question of a new parcel, which the prompter answers.
struct VentanasJornada : Declaracion::VentanasGuardar {
    Declaracion::ParcelaOriginal NuevaParcela(const QString&, int) override { return {}; }
    void Tabaco(const QString&, int) override {}
    void OPCascara(const QString&, int) override {}
};

class VentanaProgresoJornada : public ProgressWindow {
public:
    NullProgress barra;
    ProgressSink& Muestra(const QString&, const QString&, bool) override { return barra; }
    void Oculta() override {}
};

// An office of the print and remittance runs at its counter: the clerk's steps, each through the program's own
// saves, checks and runs.
class Mostrador : public OficinaImprimir {
public:
    Mostrador()
    {
        // The checks before the print preparation reach the validation runs by name, as the program does.
        Validacion::RegistraEntradas();
        Ganaderia::RegistraEntradas();
    }

    QString textos() const { return prompter.texts().join(QStringLiteral(" | ")); }

    // A new applicant as the applicant window saves him, the window then closed.
    bool nuevoSolicitante(const QString& cif, const QString& apellido1, const QString& apellido2, const QString& nombre)
    {
        Solicitantes::DatosSolicitante d = persona();
        d.cifNif = cif;
        d.apellido1 = apellido1;
        d.apellido2 = apellido2;
        d.nombre = nombre;
        const bool ok = guardaSolicitante(d);
        Funciones::DesbloquearSolicitante(datos, cif);
        return ok;
    }

    // A parcel of form 1 as the area declaration window saves it: new (original 0), or the parcel read as number
    // original; dry, aid lines A and U, certified seed, in the allowance's zone given.
    bool guardaParcela(const QString& cif, int sol, int numero, int original, const QString& cultivo,
                       const QString& tipoCambio, const QList<LineaParcela>& lineas, const QString& zona = {})
    {
        std::optional<Declaracion::DeclaracionVentana> d =
            VentanaParcela(datos, prompter, cif, sol, 1, numero, cultivo, QString(), lineas, QStringLiteral("AU"));
        if (!d) return false;
        d->insertando = original == 0;
        if (original != 0) d->parcela.parcelaOriginal = original;
        d->parcela.semilla = QStringLiteral("C");
        d->parcela.tipCam = tipoCambio;
        d->parcela.zmzd = zona;
        VentanasJornada ventanas;
        const bool ok = Declaracion::GuardarParcela(datos, prompter, ventanas, *d, kHoy).guardado;
        EXPECT_TRUE(ok) << cultivo.toStdString() << ": " << textos().toStdString();
        return ok;
    }

    // What the application window runs before its preparation window (the gateway's checks, every blocking flag
    // clear), the preparation opened with every document handed in and every plan delivered, and its save.
    bool prepara(const QString& cif, int sol, bool modificacion)
    {
        NullProgress barra;
        const Solicitudes::ResultadoPrevio previo =
            Solicitudes::ComprobacionesPrevias(datos, prompter, barra, {cif, sol, modificacion, nullptr});
        EXPECT_FALSE(previo.error) << previo.error.description.toStdString();
        EXPECT_TRUE(previo.seguir) << textos().toStdString();
        for (const auto& [bandera, puesta] : previo.banderas) EXPECT_FALSE(puesta) << bandera.toStdString();
        Impresion::EntornoPreparacion entorno;
        entorno.documentos.codigoEntidad = kEntidad;
        entorno.documentos.provinciasRegion = Settings::provinciasRegion();
        Impresion::Preparacion p;
        p.cifNif = cif;
        p.solicitud = sol;
        const Impresion::ResultadoApertura abierta = Impresion::AbrePreparacion(datos, prompter, entorno, p);
        EXPECT_FALSE(abierta.fallida()) << abierta.error.description.toStdString();
        for (Impresion::FilaDocumento& d : p.documentos) d.marcado = d.codigo < 97;
        for (Impresion::Croquis& c : p.croquis) c.marca = QStringLiteral("S");
        return previo.seguir && Impresion::GuardaPreparacion(datos, prompter, p, {});
    }

    Impresion::ResultadoImprimir imprimeSolicitud(const QString& cif, int sol, bool borrador)
    {
        opciones.borrador = borrador;
        impresora.received.clear();
        prompter.log.clear();
        return imprime({{cif, sol}});
    }

    // The forms the last run printed, by their job's label after the applicant's name, each seen to carry the
    // control box on every page but those that have none.
    QStringList impresos(const QString& nombre, const QString& caja, const QStringList& sinCaja = {})
    {
        QStringList r;
        for (const auto& d : impresora.received) {
            r << d.settings.jobName.mid(nombre.size());
            if (!sinCaja.contains(r.last())) {
                EXPECT_EQ(d.dump.count(caja), d.pages) << d.settings.jobName.toStdString();
            }
        }
        return r;
    }

    // A new applicant's ordinary application with these marks and two parcels, as the windows save them; in
    // montana, the parcels ask for the mountain allowance on enclosures of Castrillo (cadastral 020), a mountain
    // municipality.
    bool nuevaOrdinaria(const QString& cif, const QString& nombre, std::initializer_list<const char*> marcas,
                        bool montana = false)
    {
        const QStringList n = nombre.split(QLatin1Char(' '));
        const auto en = [&](int parcela, double superficie) {
            Solicitantes::Recinto r = recinto(1, parcela, 1, superficie);
            if (montana) r.municipio = QStringLiteral("020");
            return r;
        };
        const QString zona = montana ? QStringLiteral("ZM") : QString();
        return nuevoSolicitante(cif, n.value(0), n.value(1), n.value(2)) && guardaSolicitud(cabecera(cif, 1, marcas)) &&
               guardaParcela(cif, 1, 1, 0, QStringLiteral("001"), QStringLiteral("C"), {{en(1, 3), 2}}, zona) &&
               guardaParcela(cif, 1, 2, 0, QStringLiteral("001"), QStringLiteral("C"), {{en(2, 1.5), 1.5}}, zona);
    }

    // The application prepared, closed by its final print and remitted; its code.
    long remite(const QString& cif, const QString& nombre)
    {
        EXPECT_TRUE(prepara(cif, 1, false)) << textos().toStdString();
        EXPECT_EQ(imprimeSolicitud(cif, 1, false).cerradas, 1) << textos().toStdString();
        prompter.log.clear();
        EXPECT_TRUE(remesa({sel(cif, nombre)}).registrada) << textos().toStdString();
        return valor(cif, "D00DE2", "FDE2DC", 1);
    }
    long remiteOrdinaria(const QString& cif, const QString& nombre)
    {
        return nuevaOrdinaria(cif, nombre, {"FDECPUNICO"}) ? remite(cif, nombre) : -1;
    }

    // The applicant's rows of the remittance window's list ("Incluir REMESADAS" ticked) and of the special list:
    // "list:application|state".
    QStringList listasRemesar(const QString& cif)
    {
        QStringList r;
        Remesar::FiltroRemesa filtro;
        filtro.remesadas = 1;
        for (const bool especial : {false, true}) {
            EXPECT_FALSE(especial ? Remesar::ParametrosListaEspecial(datos, sesion, QStringLiteral("%"))
                                  : Remesar::ParametrosLista(datos, sesion, filtro));
            Error e;
            const RowList l = datos.EjecutaQuery(especial ? Remesar::kConsultaEspecial : Remesar::kConsultaRemesar, e);
            EXPECT_FALSE(e) << e.description.toStdString();
            for (int i = 0; i < l.rowCount(); ++i)
                if (l.value(i, l.columnIndex(QLatin1String("CIFNIF"))).toString() == cif)
                    r << (especial ? QStringLiteral("especial:") : QStringLiteral("normal:")) +
                             l.value(i, l.columnIndex(QLatin1String("Solicitud"))).toString() + QLatin1Char('|') +
                             l.value(i, l.columnIndex(QLatin1String("Estado"))).toString();
        }
        return r;
    }

    // A value of an application: a column (or an expression) of its row of the table.
    qlonglong valor(const QString& cif, const char* tabla, const char* expresion, int sol)
    {
        const QString pre = QLatin1Char('F') + QLatin1String(tabla).mid(3);
        return t
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3CIFNIF = ? AND %3CODSOL = ?")
                        .arg(QLatin1String(expresion), QLatin1String(tabla), pre),
                    {cif, sol})
            .toLongLong();
    }
};

// An application's parcels and their history, as the allegation forms read them.
QStringList Parcelas(cClaseDatosADO& d, const QString& cif, int sol)
{
    QStringList r;
    for (const auto& [tabla, columnas] :
         {std::pair{"D00PAG", "FPAGNUMIMP, FPAGNUMPA, FPAGCODPRD, FPAGIMPORI, FPAGPAORI, FPAGMODIFI, FPAGALTMOD"},
          {"D00PAC", "FPACNUMPA, FPACNUMPAC, FPACPARCE, FPACSUPSEM"},
          {"D00HPA", "FHPANUMIMP, FHPANUMPA, FHPACODPRD"},
          {"D00HPC", "FHPCNUMPA, FHPCNUMPAC, FHPCPARCE, FHPCSUPSEM"}}) {
        const QString pre = QLatin1Char('F') + QLatin1String(tabla).mid(3);
        Error e;
        const RowList l =
            d.LeerLista(QStringLiteral("SELECT %1 FROM %2 WHERE %3CIFNIF = ? AND %3CODSOL = ? ORDER BY 1, 2")
                            .arg(QLatin1String(columnas), QLatin1String(tabla), pre),
                        {cif, sol}, e);
        EXPECT_FALSE(e) << e.description.toStdString();
        for (const QVariantList& f : l.rows()) {
            QStringList c;
            for (const QVariant& v : f) c << v.toString();
            r << QLatin1String(tabla) + QLatin1Char(':') + c.join(QLatin1Char('|'));
        }
    }
    return r;
}

class JornadaOficina : public ::testing::Test, public Mostrador {
protected:
    QTemporaryDir ficheros;  // what travels: the diagnostics file, a copy of the office, a block
};

}  // namespace

TEST_F(JornadaOficina, AnAllegationOfARemittedApplicationIsClosedByItsFinalPrintAndItsBlockImportsElsewhere)
{
    // 1. An ordinary application: the applicant, the header, two parcels; prepared, closed by its final print and
    //    remitted.
    ASSERT_GE(remiteOrdinaria(kAna, kNombreAna), 0);
    ASSERT_EQ(valor(kAna, "D00DE2", "FDE2ESTPAC", 1), 3);
    // Another office holds the remitted application too: a copy of this database as it stands.
    const QString otraOficina = ficheros.filePath(QStringLiteral("otra.db3"));
    ASSERT_TRUE(QFile::copy(t.path(), otraOficina));

    // 2. The agency's diagnostics name an incidence of the applicant; the allegation of the remitted application
    //    is made from the application window ("Alegación", based on application 1) with "Ayudas Directas".
    FicheroDiagnostico::Registro incidencia =
        FicheroDiagnostico::registro(QStringLiteral("44444444"), QStringLiteral("A"));
    for (const char* c : {"CD_POLIGON", "CD_PARCELA", "CD_RECINTO", "NU_IDPARC", "CD_NUMPAC"})
        incidencia.remove(QLatin1String(c));
    const QString diagnostico =
        FicheroDiagnostico::escribe(ficheros.filePath(QStringLiteral("diagnostico.dbf")), {incidencia});
    bool troceado = false, existe = false;
    ASSERT_TRUE(Incidencias::NumValCorrecto(datos, prompter, diagnostico, 1, troceado, existe));
    VentanaProgresoJornada progresoDiagnostico;
    ASSERT_EQ(
        Incidencias::ImportarDiagnostico(datos, prompter, progresoDiagnostico, diagnostico, 1, troceado, existe).estado,
        Incidencias::ResultadoImportacion::Estado::Importado)
        << textos().toStdString();
    Error e;
    const QList<Solicitudes::OrigenCopia> bases = Solicitudes::SolicitudesParaCopiar(datos, kAna, e);
    ASSERT_EQ(bases.size(), 1);
    EXPECT_TRUE(bases[0].superficies && Funciones::EsEstadoCerrado(bases[0].estado));
    {
        Solicitudes::EditorCabecera ed(datos, prompter);
        ed.nuevo = true;
        ed.LetCopiando = 1;
        ed.LetModifi = true;
        ASSERT_TRUE(ed.CargaDatosSolicitudes(kAna, 0)) << textos().toStdString();
        ASSERT_EQ(ed.solicitud, 2);
        ed.Marca(QStringLiteral("chkDE2AYUDIR"), true);
        ASSERT_TRUE(ed.Guardar()) << textos().toStdString();
    }  // the window closed: its lock given back
    EXPECT_EQ(valor(kAna, "D00DE1", "FDE1MODIFI", 2), 1);
    EXPECT_EQ(valor(kAna, "D00DEC",
                    "(SELECT count(*) FROM D00AIN WHERE FAINCIFNIF = FDECCIFNIF AND FAINNUMERO = "
                    "FDECCODSOL)",
                    2),
              1);

    // 3. The crop of parcel 1 changed (change type C) and a new parcel added.
    ASSERT_TRUE(guardaParcela(kAna, 2, 1, 1, QStringLiteral("002"), QStringLiteral("C"), {{recinto(1, 1, 1, 3), 2}}));
    prompter.answers = {Answer::Yes};  // "¿Se trata de una nueva parcela con respecto a la solicitud ...?"
    ASSERT_TRUE(guardaParcela(kAna, 2, Funciones::SiguienteNumeroPA(datos, 1, kAna, 2, true), 0, QStringLiteral("001"),
                              QStringLiteral("A"), {{recinto(1, 3, 1, 1), 1}}));

    // 4. The documents handed in and the incidence answered.
    Complementarias::FilaSolicitud documentos;
    ASSERT_FALSE(Complementarias::LeeDocumentosAlegacion(datos, kAna, 2, documentos));
    for (const QString& m : Complementarias::MarcasAlegacion()) documentos.valores.insert(m, false);
    documentos.valores.insert(QStringLiteral("FALDOCGEN1"), true);
    documentos.valores.insert(Complementarias::kOtrosDocumentos, QStringLiteral("PLANO DE LA PARCELA"));
    ASSERT_TRUE(Complementarias::GuardaDocumentosAlegacion(datos, prompter, kAna, 2, documentos).guardado)
        << textos().toStdString();
    QList<QVariantList> respuestas = Complementarias::LeeRespuestas(datos, kAna, 2, e);
    ASSERT_EQ(respuestas.size(), 1);
    respuestas[0][Complementarias::kResDocumento] = true;
    respuestas[0][Complementarias::kResPropuesta] = QStringLiteral("150");
    ASSERT_FALSE(Complementarias::GuardaRespuesta(datos, kAna, 2, respuestas[0]));

    // 5. Prepared (no general data page, the total as the forms count it), printed in draft, then in final mode.
    ASSERT_TRUE(prepara(kAna, 2, true)) << textos().toStdString();
    EXPECT_EQ(valor(kAna, "D00IMP", "FIMPNDG", 2), 0);
    const int total = int(valor(kAna, "D00IMP", "FIMPTOTIMP", 2));
    EXPECT_EQ(total, valor(kAna, "D00IMP", "FIMPNMOD1 + FIMPNMCAS + FIMPNMGEN + FIMPNMDOC", 2));
    const QStringList historia = Parcelas(datos, kAna, 2);
    const QStringList alegacion{QStringLiteral(" (ALEGA-PAC)"), QStringLiteral(" (ALEGA-GENERAL)"),
                                QStringLiteral(" (ALEGA-DOCUMENTOS)")};
    const QString borrador = Impresion::TextoCajaControl(true, QString(), total);
    EXPECT_EQ(imprimeSolicitud(kAna, 2, true).impresas, 1);
    EXPECT_EQ(impresos(kNombreAna, borrador), alegacion);
    EXPECT_EQ(valor(kAna, "D00DE2", "FDE2ESTPAC", 2), 1);

    // The final print closes it: its block written with its general data record marked "M", checked and coded.
    const QString bloque = ficheros.filePath(QStringLiteral("alegacion.txt"));
    pasos.exportar = [&](cClaseDatosADO& d, Prompter& p, const QString& cif, int sol, const QString& ruta,
                         Remesar::BarraProgreso& b, bool modificacion) {
        const bool escrito = Remesar::Exportar(d, p, cif, sol, ruta, b, modificacion);
        EXPECT_TRUE(QFile::copy(ruta, bloque));
        return escrito;
    };
    Impresion::ResultadoImprimir r = imprimeSolicitud(kAna, 2, false);
    EXPECT_EQ(r.cerradas, 1);
    EXPECT_EQ(r.impresas, 1);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    EXPECT_EQ(prompter.texts(), QStringList{Impresion::ConfirmacionImprimir(1, false)});
    EXPECT_EQ(valor(kAna, "D00DE2", "FDE2ESTPAC", 2), 2);
    const long codigo = valor(kAna, "D00DE2", "FDE2DC", 2);
    EXPECT_EQ(valor(kAna, "D00DE2", "FDE2DCIMP", 2), codigo);
    EXPECT_EQ(Funciones::CalculaDC(kAna, ficheros.path(), QFileInfo(bloque).fileName()), codigo);
    QStringList lineas;
    ASSERT_FALSE(TextFile::readLines(bloque, lineas));
    ASSERT_GE(lineas.size(), 2);
    EXPECT_EQ(lineas[0], QLatin1Char('*') + kAna);
    EXPECT_EQ(lineas[1].left(3), QStringLiteral("DG0"));
    EXPECT_EQ(lineas[1].mid(70, 1), QStringLiteral("M"));
    const QString caja = Impresion::TextoCajaControl(false, QString::number(codigo), total);
    EXPECT_EQ(impresos(kNombreAna, caja), alegacion);
    // Its parcels, changed and added, keep the history of the application it modifies; its total is its counted
    // forms'.
    EXPECT_EQ(Parcelas(datos, kAna, 2), historia);
    const auto deHistoria = [](const QStringList& l) { return l.filter(QRegularExpression(QStringLiteral("^D00H"))); };
    EXPECT_EQ(deHistoria(historia), deHistoria(Parcelas(datos, kAna, 1)));
    EXPECT_EQ(historia.filter(QStringLiteral("D00PAG:")),
              (QStringList{QStringLiteral("D00PAG:1|2|001|1|2|0|0"), QStringLiteral("D00PAG:1|1501|002|1|1|1|0"),
                           QStringLiteral("D00PAG:1|1502|001|0|0|0|1")}));
    EXPECT_EQ(valor(kAna, "D00IMP", "FIMPTOTIMP", 2), total);

    // A final run reprints it with its code; a draft still prints it.
    r = imprimeSolicitud(kAna, 2, false);
    EXPECT_EQ(r.cerradas, 0);
    EXPECT_EQ(impresos(kNombreAna, caja), alegacion);
    imprimeSolicitud(kAna, 2, true);
    EXPECT_EQ(impresos(kNombreAna, borrador), alegacion);
    EXPECT_EQ(valor(kAna, "D00DE2", "FDE2DC", 2), codigo);
    // The remittance lists leave it out.
    EXPECT_EQ(listasRemesar(kAna),
              (QStringList{QStringLiteral("normal:1|REMESADA"), QStringLiteral("especial:1|REMESADA")}));

    // The block, sent as a remittance sends it (upper case, its code in place), is imported closed by the other
    // office: a modification of its remitted application, with that application's parcels.
    ASSERT_FALSE(Remesar::PatcheaCodigo(bloque, codigo, kAna, 0, Funciones::oRegistrosRemesa()));
    cClaseDatosADO otra;
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(otraOficina));
        ASSERT_FALSE(db.applySharedFileSettings());
        otra.Conexion(std::move(db));
    }
    otra.directorio(ficheros.path());
    otra.Usuario(QStringLiteral("0001"));
    otra.setPrompter(&prompter);
    otra.setSleeper([](int) {});
    otra.setClock([] { return QDateTime(kHoy, QTime(12, 0)); });
    prompter.log.clear();
    const std::optional<Importar::PrecargaRemesa> precarga = Importar::PreCargarRemesa(otra, prompter, nullptr, bloque);
    ASSERT_TRUE(precarga);
    ASSERT_EQ(precarga->candidatos.size(), 1) << textos().toStdString();
    EXPECT_TRUE(precarga->candidatos[0].modificacion);
    EXPECT_FALSE(precarga->candidatos[0].existe);
    NullProgress barraImportacion;
    ASSERT_TRUE(Importar::ImportarRemesaSolicitudes(otra, prompter, barraImportacion, bloque, precarga->candidatos,
                                                    precarga->tamano, Importar::EstadoImportadas::Cerradas));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    EXPECT_EQ(prompter.texts(), QStringList{Importar::kImportacionFinalizada});
    const RowList importada = otra.LeerLista(
        QStringLiteral("SELECT FDE1MODIFI, FDE2ESTPAC, FDE2DC FROM D00DE1 INNER JOIN D00DE2 ON FDE2CIFNIF = FDE1CIFNIF "
                       "AND FDE2CODSOL = FDE1CODSOL WHERE FDE1CIFNIF = ? AND FDE1CODSOL = 2"),
        {kAna}, e);
    ASSERT_EQ(importada.rowCount(), 1);
    EXPECT_EQ(importada.value(0, 0).toInt(), 1);
    EXPECT_EQ(importada.value(0, 1).toInt(), 2);
    EXPECT_EQ(importada.value(0, 2).toLongLong(), codigo);
    const QStringList deLaRemitida = Parcelas(otra, kAna, 1);
    EXPECT_EQ(Parcelas(otra, kAna, 2), deLaRemitida);
}

// A livestock application: its holding on the applicant's register, the premium form with the suckler-cow form it
// asks for, prepared, closed by its final print and remitted.
TEST_F(JornadaOficina, ALivestockApplicationIsPreparedClosedByItsFinalPrintAndRemitted)
{
    const QString luis = QStringLiteral("55555555K");
    ASSERT_TRUE(nuevoSolicitante(luis, QStringLiteral("MORA"), QStringLiteral("VIDAL"), QStringLiteral("LUIS")));
    Solicitantes::Explotacion vacas;
    vacas.codigo = QStringLiteral("ES030010000077");
    vacas.paraje = QStringLiteral("LOS LLANOS");
    vacas.provincia = QStringLiteral("03");
    vacas.municipio = QStringLiteral("001");
    vacas.superficie = 25;
    vacas.tipo = 1;
    const Solicitantes::ResultadoFicha explotacion = Solicitantes::GuardarExplotacion(datos, prompter, luis, vacas);
    ASSERT_TRUE(explotacion.guardado) << textos().toStdString();
    Funciones::DesbloquearSolicitante(datos, luis);
    ASSERT_TRUE(guardaSolicitud(cabecera(luis, 1, {"FDECPRIVNO"})));
    const Ganaderia::Formulario pgr{{QStringLiteral("FPGRCODCAU"), QStringLiteral("01")},
                                    {QStringLiteral("FPGRLISSOC"), false},
                                    {QStringLiteral("FPGRCEBCIF"), QString()}};
    ASSERT_TRUE(Ganaderia::GuardaPGR(datos, prompter, {luis, 1, kHoy}, pgr, true, true, 1,
                                     Ganaderia::LineaPGR{vacas.codigo, int(explotacion.orden), 0}, true)
                    .ok)
        << textos().toStdString();
    ASSERT_TRUE(prepara(luis, 1, false)) << textos().toStdString();
    QStringList tipos;
    pasos.exportar = [&](cClaseDatosADO& d, Prompter& p, const QString& cif, int sol, const QString& ruta,
                         Remesar::BarraProgreso& b, bool modificacion) {
        const bool escrito = Remesar::Exportar(d, p, cif, sol, ruta, b, modificacion);
        QStringList l;
        EXPECT_FALSE(TextFile::readLines(ruta, l));
        for (const QString& x : l) tipos << x.left(3);
        return escrito;
    };
    EXPECT_EQ(imprimeSolicitud(luis, 1, false).cerradas, 1) << textos().toStdString();
    EXPECT_EQ(tipos, (QStringList{"*55", "DG0", "PGR", "DPG", "VN0", "COM", "LCO", "IMP"}));
    const long codigo = valor(luis, "D00DE2", "FDE2DC", 1);
    const QString caja =
        Impresion::TextoCajaControl(false, QString::number(codigo), int(valor(luis, "D00IMP", "FIMPTOTIMP", 1)));
    const QStringList formas = impresos(QStringLiteral("MORA VIDAL LUIS"), caja, {QStringLiteral(" (Anexo 1)")});
    for (const char* f : {" (DG - Anverso)", " (PGR)", " (PGR-Rev)", " (VN)"})
        EXPECT_TRUE(formas.contains(QLatin1String(f))) << f;
    prompter.log.clear();
    ASSERT_TRUE(remesa({sel(luis, QStringLiteral("MORA VIDAL LUIS"))}).registrada) << textos().toStdString();
    EXPECT_EQ(valor(luis, "D00DE2", "FDE2ESTPAC", 1), 3);
    EXPECT_EQ(valor(luis, "D00DE2", "FDE2DC", 1), codigo);
}

// An application another office remitted, imported from its remittance file, is printed and remitted by the office
// that imports it under the code it came with: imported closed, its final run reprints it; imported open, it is
// prepared and its final print closes it again with that same code.
TEST_F(JornadaOficina, AnApplicationImportedFromARemittanceIsPrintedAndRemittedUnderTheCodeItCameWith)
{
    const long codigo = remiteOrdinaria(kAna, kNombreAna);
    ASSERT_GE(codigo, 0);
    const QString remesaOrigen = QDir(carpetaRemesa()).filePath(fichero());
    for (const Importar::EstadoImportadas estado :
         {Importar::EstadoImportadas::Cerradas, Importar::EstadoImportadas::Abiertas}) {
        const bool cerrada = estado == Importar::EstadoImportadas::Cerradas;
        SCOPED_TRACE(cerrada ? "Cerradas" : "Abiertas");
        Mostrador destino;
        const std::optional<Importar::PrecargaRemesa> precarga =
            Importar::PreCargarRemesa(destino.datos, destino.prompter, nullptr, remesaOrigen);
        ASSERT_TRUE(precarga);
        ASSERT_EQ(precarga->candidatos.size(), 1) << destino.textos().toStdString();
        NullProgress barra;
        ASSERT_TRUE(Importar::ImportarRemesaSolicitudes(destino.datos, destino.prompter, barra, remesaOrigen,
                                                        precarga->candidatos, precarga->tamano, estado));
        EXPECT_TRUE(destino.prompter.errors.isEmpty()) << destino.prompter.errors.value(0).description.toStdString();
        ASSERT_EQ(destino.valor(kAna, "D00DE2", "FDE2ESTPAC", 1), cerrada ? 2 : 0);
        if (!cerrada) {
            ASSERT_TRUE(destino.prepara(kAna, 1, false)) << destino.textos().toStdString();
        }

        const Impresion::ResultadoImprimir r = destino.imprimeSolicitud(kAna, 1, false);
        EXPECT_EQ(r.cerradas, cerrada ? 0 : 1) << destino.textos().toStdString();
        EXPECT_EQ(r.impresas, 1);
        EXPECT_EQ(destino.valor(kAna, "D00DE2", "FDE2DC", 1), codigo);
        const QString caja = Impresion::TextoCajaControl(false, QString::number(codigo),
                                                         int(destino.valor(kAna, "D00IMP", "FIMPTOTIMP", 1)));
        EXPECT_EQ(
            destino.impresos(kNombreAna, caja, {QStringLiteral(" (RAS)"), QStringLiteral(" (Anexo 1)")}),
            (QStringList{" (DG - Anverso)", " (DG - Reverso)", " (DER)", " (PAC)", " (DOC)", " (DOC - Rev)", " (RAS)",
                         " (COND-COM)", " (Listado comprobación PAC)", " (Listado errores)", " (Anexo 1)"}));
        destino.prompter.log.clear();
        ASSERT_TRUE(destino.remesa({sel(kAna, kNombreAna)}).registrada) << destino.textos().toStdString();
        EXPECT_EQ(destino.valor(kAna, "D00DE2", "FDE2ESTPAC", 1), 3);
        EXPECT_EQ(destino.valor(kAna, "D00DE2", "FDE2DC", 1), codigo);
    }
}

// An application that asks for the natural-handicap allowance: its form saved with the window's checks, prepared and
// closed by its final print; the office's administrative checklist then made for the closed application travels
// in its remittance, which keeps the code the forms carry.
TEST_F(JornadaOficina, AnAllowanceApplicationClosedAndCheckedByTheOfficeIsRemittedUnderItsPrintedCode)
{
    const QString eva = QStringLiteral("23456789D");
    const QString nombre = QStringLiteral("SOTO REY EVA");
    ASSERT_TRUE(nuevaOrdinaria(eva, nombre, {"FDECPUNICO", "FDECSOLIC"}, true));
    Complementarias::FilaSolicitud icr;
    ASSERT_FALSE(Complementarias::LeeICR(datos, eva, 1, icr));
    for (const QString& c : Complementarias::CamposICR()) {
        const bool texto = c.startsWith(QLatin1String("FICRDES")) || c.startsWith(QLatin1String("FICRRAZ")) ||
                           c.startsWith(QLatin1String("FICRCIF")) || c.startsWith(QLatin1String("FICRCOD"));
        icr.valores.insert(c, texto ? QVariant(QString()) : QVariant(false));
    }
    icr.valores.insert(Complementarias::kCuotaCooperativa, 0.0);
    icr.valores.insert(Complementarias::kCuotaSAT, 0.0);
    icr.valores.insert(QStringLiteral("FICREXPIND"), true);
    icr.valores.insert(QStringLiteral("FICRREGPRO"), true);
    icr.valores.insert(QStringLiteral("FICRDOMICI"), QStringLiteral("C/ MAYOR, 1"));
    icr.valores.insert(QStringLiteral("FICRCODPRV"), QStringLiteral("03"));
    icr.valores.insert(QStringLiteral("FICRCODMUN"), QStringLiteral("001"));
    ASSERT_TRUE(Complementarias::GuardaICR(datos, prompter, eva, 1, icr,
                                           [&] {
                                               QString campo;
                                               Error e;
                                               return Complementarias::CompruebaICR(datos, prompter, icr, campo, e) &&
                                                      !e;
                                           })
                    .guardado)
        << textos().toStdString();
    QStringList tipos;
    pasos.exportar = [&](cClaseDatosADO& d, Prompter& p, const QString& cif, int sol, const QString& ruta,
                         Remesar::BarraProgreso& b, bool modificacion) {
        const bool escrito = Remesar::Exportar(d, p, cif, sol, ruta, b, modificacion);
        QStringList l;
        EXPECT_FALSE(TextFile::readLines(ruta, l));
        for (const QString& x : l) tipos << x.left(3);
        return escrito;
    };
    ASSERT_TRUE(prepara(eva, 1, false)) << textos().toStdString();
    ASSERT_EQ(imprimeSolicitud(eva, 1, false).cerradas, 1) << textos().toStdString();
    EXPECT_TRUE(tipos.contains(QStringLiteral("ICR")) && tipos.contains(QStringLiteral("COM")))
        << tipos.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(tipos.contains(QStringLiteral("ADI")));
    const long codigo = valor(eva, "D00DE2", "FDE2DC", 1);

    Complementarias::FilaSolicitud control;
    ASSERT_FALSE(Complementarias::LeeControl(datos, eva, 1, control));
    ASSERT_FALSE(Complementarias::ValoresIniciales(datos, eva, 1, control));
    ASSERT_FALSE(Complementarias::GuardaControl(datos, eva, 1, control));
    prompter.log.clear();
    ASSERT_TRUE(remesa({sel(eva, nombre)}).registrada) << textos().toStdString();
    EXPECT_EQ(valor(eva, "D00DE2", "FDE2ESTPAC", 1), 3);
    EXPECT_EQ(valor(eva, "D00DE2", "FDE2DC", 1), codigo);
    QStringList remitidas;
    ASSERT_FALSE(TextFile::readLines(QDir(carpetaRemesa()).filePath(fichero()), remitidas));
    QStringList remitidos;
    for (const QString& x : remitidas) remitidos << x.left(3);
    // The checklist goes with the block; the code does not count it.
    QStringList esperados = tipos;
    esperados.insert(esperados.indexOf(QStringLiteral("IMP")), QStringLiteral("ADI"));
    EXPECT_EQ(remitidos, esperados);
}
