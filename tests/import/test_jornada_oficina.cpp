// A clerk's day followed from the first save to the last file, through the program's own saves, checks and runs:
// what no test of a single step sees.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "admin/copia_seguridad.h"
#include "applications/comprobacion_previa.h"
#include "applications/copia_solicitud.h"
#include "applications/editor_cabecera.h"
#include "import/importar_base_datos.h"
#include "import/importar_remesa.h"
#include "import/origen_base_datos.h"
#include "import/precarga_remesa.h"
#include "incidences/diagnostico.h"
#include "incidences/importar_diagnostico.h"
#include "incidences/respuestas_fixture.h"
#include "livestock/entradas_ganaderia.h"
#include "livestock/guardar_ganaderas.h"
#include "printing/certificados_presentacion.h"
#include "printing/forms/formulario_oficial.h"
#include "printing/oficina_imprimir.h"
#include "printing/preparacion_impresion.h"
#include "remittance/calcula_dc.h"
#include "remittance/fichas_remesa.h"
#include "remittance/guarda_dc.h"
#include "remittance/lista_remesar.h"
#include "remittance/remesar.h"
#include "schemes/control_administrativo.h"
#include "schemes/documentos_alegacion.h"
#include "schemes/icr.h"
#include "schemes/respuestas_incidencias.h"
#include "schemes/subrogacion.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/db/solicitud_cerrada.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/inicio.h"
#include "shell/session/puesto_captura.h"
#include "shell/text/paths.h"
#include "shell/text/settings.h"
#include "shell/upgrade/funciones_actualizar.h"
#include "shell/text/registros_remesa.h"
#include "support/bases_anteriores.h"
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

    // A livestock holding of the applicant, as the applicant window saves it, the window then closed; its order
    // number (-1 when the save refused).
    qint64 nuevaExplotacion(const QString& cif, const QString& codigo)
    {
        const qint64 orden = guardaExplotacion(cif, codigo);
        Funciones::DesbloquearSolicitante(datos, cif);
        return orden;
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

    // The application prepared, closed by its final print and remitted with the code its forms carry; that code.
    long remite(const QString& cif, const QString& nombre)
    {
        EXPECT_TRUE(prepara(cif, 1, false)) << textos().toStdString();
        EXPECT_EQ(imprimeSolicitud(cif, 1, false).cerradas, 1) << textos().toStdString();
        const long impreso = valor(cif, "D00DE2", "FDE2DC", 1);
        prompter.log.clear();
        const Remesar::ResultadoRemesa r = remesa({sel(cif, nombre)});
        EXPECT_TRUE(r.registrada) << textos().toStdString();
        EXPECT_EQ(r.remesadas.value(0).codigo, impreso);
        EXPECT_EQ(valor(cif, "D00DE2", "FDE2DC", 1), impreso);
        return impreso;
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

// Every row of an application in each table that keeps applications' rows: what work on another application must
// leave as it was.
QStringList FilasSolicitud(TestDb& t, const QString& cif, int sol)
{
    QStringList r;
    for (const QString& tabla : DbSnapshot::names(t.db(), QStringLiteral("table"))) {
        QString clave, numero;
        for (const QString& c :
             DbSnapshot::rows(t.db(), QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabla})) {
            const QString columna = c.mid(2);
            if (columna.endsWith(QLatin1String("CIFNIF"), Qt::CaseInsensitive)) clave = columna;
            if (columna.endsWith(QLatin1String("CODSOL"), Qt::CaseInsensitive)) numero = columna;
        }
        if (clave.isEmpty() || numero.isEmpty()) continue;
        for (const QString& f : DbSnapshot::rows(
                 t.db(),
                 QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ? ORDER BY rowid").arg(tabla, clave, numero),
                 {cif, sol}))
            r << tabla + QLatin1Char(':') + f;
    }
    return r;
}

// The parcel and crop of each line of form 1 in a remittance file, as the agency reads them: "parcel|crop".
QStringList CultivosRemitidos(const QStringList& lineas)
{
    const RecordLayout* pc1 = Funciones::oRegistrosRemesa().find(QStringLiteral("PC1"));
    QStringList r;
    for (int i = 0; i < lineas.size(); ++i) {
        if (!lineas[i].startsWith(QLatin1String("PC1"))) continue;
        FixedRecord::Values v;
        EXPECT_FALSE(FixedRecord::read(*pc1, lineas[i], i + 1, v)) << lineas[i].toStdString();
        r << v.value(QStringLiteral("FPAGNUMPA")).toString() + QLatin1Char('|') +
                 v.value(QStringLiteral("FPAGCODPRD")).toString();
    }
    return r;
}

// The lines of an applicant's block in a remittance file.
QStringList BloqueDe(const QStringList& lineas, const QString& cif)
{
    QStringList r;
    bool dentro = false;
    for (const QString& l : lineas) {
        if (l.startsWith(QLatin1Char('*'))) dentro = l.mid(1) == cif;
        if (dentro) r << l;
    }
    return r;
}

// Prints the certificate of presentation of the applicant's one row of its list, as the window prints a selected
// row, and finds these "control: value" lines on its page.
void CertificadoPresentacion(OficinaRemesa& o, Impresion::CertificadoDe tipo, const QString& cif,
                             const QStringList& valores)
{
    Funciones::RowArray a;
    QString consulta = Impresion::ConsultaCertificados(tipo);
    ASSERT_FALSE(Funciones::CargaDatosArray(o.datos, consulta, a));
    ASSERT_EQ(a.value(Impresion::kCerCifNif), QVariantList{cif});
    const auto columna = [&](int c) { return a[c].value(0); };
    o.impresora.received.clear();
    o.prompter.log.clear();
    NullProgress barra;
    EXPECT_EQ(Impresion::ImprimirCertificados(
                  {o.datos, o.prompter, barra, o.impresora}, tipo,
                  {{cif, columna(Impresion::kCerSolicitante).toString(), columna(Impresion::kCerNumero),
                    columna(Impresion::kCerDC), columna(Impresion::kCerExpediente), columna(Impresion::kCerFecha)}})
                  .impresos,
              1);
    EXPECT_TRUE(o.prompter.errors.isEmpty());
    ASSERT_EQ(o.impresora.received.size(), 1u);
    const QString pagina = o.impresora.received[0].dump;
    for (const QString& v : valores)
        EXPECT_TRUE(pagina.contains(QLatin1Char('\n') + v + QLatin1Char('\n'))) << v.toStdString() << "\n"
                                                                                << pagina.toStdString();
}

// The forms of an ordinary application of two parcels, and those that carry no control box.
const QStringList kFormasOrdinaria{" (DG - Anverso)",
                                   " (DG - Reverso)",
                                   " (DER)",
                                   " (PAC)",
                                   " (DOC)",
                                   " (DOC - Rev)",
                                   " (RAS)",
                                   " (COND-COM)",
                                   " (Listado comprobación PAC)",
                                   " (Listado errores)",
                                   " (Anexo 1)"};
const QStringList kSinCajaOrdinaria{" (RAS)", " (Anexo 1)"};

class JornadaOficina : public ::testing::Test, public Mostrador {
protected:
    QTemporaryDir ficheros;  // what travels: the diagnostics file, a copy of an office, a block, the agency's file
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
    pasos = Impresion::PasosCierre::programa();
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

    // The other office's final run reprints it as an allegation: no general data form, its general allegations and
    // documents, each page with the sender's code. Its block carries its mark alone, none of its changed parcels
    // (a modification's records are never written), so its parcel allegation form has no lines there.
    const RowList paginas = otra.LeerLista(
        QStringLiteral(
            "SELECT FIMPNDG || '|' || FIMPNMOD1 || '|' || FIMPNMGEN || '|' || FIMPNMDOC || '|' || FIMPTOTIMP "
            "FROM D00IMP WHERE FIMPCIFNIF = ? AND FIMPCODSOL = 2"),
        {kAna}, e);
    EXPECT_EQ(paginas.value(0, 0).toString(), QStringLiteral("0|0|1|1|2"));
    Impresion::ServiciosImprimir enOtra{otra, prompter, barra, impresora};
    opciones.borrador = false;
    impresora.received.clear();
    prompter.log.clear();
    r = Impresion::Imprimir(enOtra, {{kAna, 2}}, opciones);
    EXPECT_EQ(r.cerradas, 0);
    EXPECT_EQ(r.impresas, 1) << textos().toStdString();
    EXPECT_EQ(impresos(kNombreAna, Impresion::TextoCajaControl(false, QString::number(codigo), 2)), alegacion.mid(1));
}

// A livestock application: its holding on the applicant's register, the premium form with the suckler-cow form it
// asks for, prepared, closed by its final print and remitted.
TEST_F(JornadaOficina, ALivestockApplicationIsPreparedClosedByItsFinalPrintAndRemitted)
{
    const QString luis = QStringLiteral("55555555K");
    ASSERT_TRUE(nuevoSolicitante(luis, QStringLiteral("MORA"), QStringLiteral("VIDAL"), QStringLiteral("LUIS")));
    const QString vacas = QStringLiteral("ES030010000077");
    const qint64 explotacion = nuevaExplotacion(luis, vacas);
    ASSERT_GE(explotacion, 0);
    ASSERT_TRUE(guardaSolicitud(cabecera(luis, 1, {"FDECPRIVNO"})));
    const Ganaderia::Formulario pgr{{QStringLiteral("FPGRCODCAU"), QStringLiteral("01")},
                                    {QStringLiteral("FPGRLISSOC"), false},
                                    {QStringLiteral("FPGRCEBCIF"), QString()}};
    ASSERT_TRUE(Ganaderia::GuardaPGR(datos, prompter, {luis, 1, kHoy}, pgr, true, true, 1,
                                     Ganaderia::LineaPGR{vacas, int(explotacion), 0}, true)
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

// The code printed is the code sent. After the final prints, Ana's address is changed by the applicant window (which
// warns that her code will no longer match), and Luis's subrogated breed line is stored as the release before stored
// an imported one, under the first species of the breed's code: his block now names another breed. The remittance
// holds both back without a question, each named with both codes and what to do, their state and code as they were,
// and sends Eva's of the same run. Printed again in final mode, as the clerk is told, their forms carry the code
// their data give, and the next remittance sends them with it.
TEST_F(JornadaOficina, AnApplicationChangedAfterItsFinalPrintIsHeldBackUntilPrintedAgainAndThenSent)
{
    const QString luis = QStringLiteral("55555555K");
    const QString nombreLuis = QStringLiteral("MORA VIDAL LUIS");
    const QString eva = QStringLiteral("23456789D");
    const QString nombreEva = QStringLiteral("SOTO REY EVA");
    ASSERT_TRUE(nuevaOrdinaria(kAna, kNombreAna, {"FDECPUNICO"}));
    ASSERT_TRUE(nuevaOrdinaria(luis, nombreLuis, {"FDECPUNICO", "FDECSOLAMB", "FDECSOLSM2", "FDECSUBROG"}));
    ASSERT_TRUE(nuevaOrdinaria(eva, nombreEva, {"FDECPUNICO"}));
    // Luis keeps a local breed on his holding and takes over a holder's commitments and a breed line of his, as the
    // applicant, livestock and subrogation windows save them.
    const QString ovejas = QStringLiteral("ES030010000088");
    ASSERT_GE(nuevaExplotacion(luis, ovejas), 0);
    const auto oveja = [](const char* raza) {
        return QVariantMap{{QStringLiteral("Especie"), QStringLiteral("OVINO")},
                           {QStringLiteral("CodEsp"), QStringLiteral("02")},
                           {QStringLiteral("Raza"), QString::fromUtf8(raza)},
                           {QStringLiteral("CodRaz"), QStringLiteral("001")},
                           {QStringLiteral("CodRaza"), QStringLiteral("001")}};
    };
    QVariantMap propia = oveja("CHURRA DE LOS LLANOS");
    propia.insert(QStringLiteral("CodExp"), ovejas);
    ASSERT_TRUE(Ganaderia::GuardaLinea(datos, prompter, {luis, 1, kHoy}, Ganaderia::kRazas, propia, true, true).ok)
        << textos().toStdString();
    const QString titular = QStringLiteral("51000001B");
    Complementarias::DatosSubrogacion subrogacion;
    subrogacion.titular = {titular, QStringLiteral("TITULAR"), QStringLiteral("ANTERIOR"), QStringLiteral("JUAN")};
    subrogacion.marcas = {{QStringLiteral("FTSUCESSUB"), true}, {QStringLiteral("FTSUSUBTOT"), true}};
    QString campo;
    ASSERT_TRUE(Complementarias::GuardaSubrogacion(datos, prompter, luis, 1, {}, subrogacion, campo).guardado)
        << textos().toStdString();
    QVariantMap subrogada = oveja("CHURRA DE LOS LLANOS");
    subrogada.insert(QStringLiteral("UGMSUB"), QStringLiteral("2"));
    subrogada.insert(QStringLiteral("NifSub"), titular);
    ASSERT_TRUE(
        Ganaderia::GuardaLinea(datos, prompter, {luis, 1, kHoy}, Ganaderia::kSubrogSM2, subrogada, true, true).ok)
        << textos().toStdString();
    QMap<QString, long> impreso;
    for (const QString& cif : {kAna, luis, eva}) {
        ASSERT_TRUE(prepara(cif, 1, false)) << textos().toStdString();
        ASSERT_EQ(imprimeSolicitud(cif, 1, false).cerradas, 1) << textos().toStdString();
        impreso[cif] = long(valor(cif, "D00DE2", "FDE2DC", 1));
    }

    const struct {
        QString cif;
        QString nombre;
        std::function<void()> cambia;
    } retenidas[] = {
        {kAna, kNombreAna,
         [&] {
             const QStringList aviso = cambiaSolicitante(
                 kAna, [](Solicitantes::DatosSolicitante& d) { d.direccion = QStringLiteral("C/ DEL RIO, 9"); });
             EXPECT_TRUE(aviso.join(QLatin1Char(' ')).contains(QStringLiteral("no le coincidirá con el de la remesa")))
                 << aviso.join(QLatin1Char(' ')).toStdString();
             Funciones::DesbloquearSolicitante(datos, kAna);
         }},
        {luis, nombreLuis,
         [&] { t.exec(QStringLiteral("UPDATE D00SM2 SET FSM2ESPECI = '01' WHERE FSM2CIFNIF = ?"), {luis}); }},
    };
    for (const auto& r : retenidas) r.cambia();

    prompter.log.clear();
    const Remesar::ResultadoRemesa r = remesa({sel(kAna, kNombreAna), sel(luis, nombreLuis), sel(eva, nombreEva)});
    ASSERT_TRUE(r.registrada) << textos().toStdString();
    EXPECT_TRUE(prompter.errors.isEmpty());
    for (const auto& h : retenidas) {
        SCOPED_TRACE(h.nombre.toStdString());
        EXPECT_EQ(valor(h.cif, "D00DE2", "FDE2ESTPAC", 1), 2);
        EXPECT_EQ(valor(h.cif, "D00DE2", "FDE2DC", 1), impreso[h.cif]);
        EXPECT_EQ(valor(h.cif, "D00DE2", "FDE2REMPAC", 1), 0);
    }
    EXPECT_EQ(valor(eva, "D00DE2", "FDE2ESTPAC", 1), 3);
    EXPECT_EQ(valor(eva, "D00DE2", "FDE2DC", 1), impreso[eva]);
    EXPECT_EQ(bloques(QDir(carpetaRemesa()).filePath(fichero())), QStringList{eva});
    EXPECT_EQ(prompter.texts(),
              (QStringList{Remesar::ConfirmacionRemesa(3), QStringLiteral("Se han producido errores en la remesa"),
                           QStringLiteral("Remesa finalizada")}));
    ASSERT_EQ(mostradas.size(), 2);

    // Printed again in final mode: the forms carry the code of the data as they stand now, and keep it.
    QList<Remesar::IncidenciaRemesa> esperadas;
    const auto cinco = [](long c) { return QStringLiteral("%1").arg(c, 5, 10, QLatin1Char('0')); };
    for (const auto& h : retenidas) {
        SCOPED_TRACE(h.nombre.toStdString());
        const Impresion::ResultadoImprimir reimpresa = imprimeSolicitud(h.cif, 1, false);
        EXPECT_EQ(reimpresa.cerradas, 0);
        EXPECT_EQ(reimpresa.impresas, 1);
        EXPECT_TRUE(prompter.errors.isEmpty());
        const long nuevo = long(valor(h.cif, "D00DE2", "FDE2DC", 1));
        EXPECT_NE(nuevo, impreso[h.cif]);
        EXPECT_EQ(valor(h.cif, "D00DE2", "FDE2DCIMP", 1), nuevo);
        EXPECT_EQ(valor(h.cif, "D00DE2", "FDE2ESTPAC", 1), 2);
        const QString caja =
            Impresion::TextoCajaControl(false, QString::number(nuevo), int(valor(h.cif, "D00IMP", "FIMPTOTIMP", 1)));
        const QStringList formas = impresos(h.nombre, caja, kSinCajaOrdinaria);
        for (const QString& f : kFormasOrdinaria) EXPECT_TRUE(formas.contains(f)) << f.toStdString();
        esperadas.append({h.cif,
                          QStringLiteral("Solicitud no remesada porque el dígito de control de sus datos (%1) no es el "
                                         "de sus impresos (%2): imprímala de nuevo en definitiva")
                              .arg(cinco(nuevo), cinco(impreso[h.cif])),
                          1});
        impreso[h.cif] = nuevo;
    }
    EXPECT_EQ(mostradas, esperadas);

    prompter.log.clear();
    const Remesar::ResultadoRemesa otra = remesa({sel(kAna, kNombreAna), sel(luis, nombreLuis)});
    ASSERT_TRUE(otra.registrada) << textos().toStdString();
    EXPECT_EQ(otra.numero, 13);
    EXPECT_EQ(prompter.texts(), (QStringList{Remesar::ConfirmacionRemesa(2), QStringLiteral("Remesa finalizada")}));
    for (const auto& h : retenidas) {
        SCOPED_TRACE(h.nombre.toStdString());
        EXPECT_EQ(valor(h.cif, "D00DE2", "FDE2ESTPAC", 1), 3);
        EXPECT_EQ(valor(h.cif, "D00DE2", "FDE2DC", 1), impreso[h.cif]);
        EXPECT_EQ(Funciones::CalculaDC(h.cif, carpetaRemesa(13), fichero(13)), impreso[h.cif]);
    }
    // Luis's line names the breed his data and his new forms give.
    QStringList dsu;
    for (const QString& l : BloqueDe(lineas(QDir(carpetaRemesa(13)).filePath(fichero(13))), luis))
        if (l.startsWith(QLatin1String("DSU"))) dsu << l;
    ASSERT_EQ(dsu.size(), 1);
    EXPECT_TRUE(dsu[0].contains(QLatin1String("MERIDANA"))) << dsu[0].toStdString();
}

// An application remitted before and sent again is judged against the code of its last sending. Ana's application
// is remitted on a disk and Eva's telematically; then their addresses change through the applicant window, which
// warns that the code will no longer match the remittance's. Sent again, both are held back without a question, each
// named with both codes, their state, code and remittance as they were. Printed again in final mode, their forms
// carry the code their data give and the clerk is told that the agency holds the other and that each must be
// remitted again; the next run sends them with it.
TEST_F(JornadaOficina, ARemittedApplicationChangedIsHeldBackWhenSentAgainUntilPrintedAgain)
{
    const QString eva = QStringLiteral("23456789D");
    const QString nombreEva = QStringLiteral("SOTO REY EVA");
    QMap<QString, long> enviado;
    enviado[kAna] = remiteOrdinaria(kAna, kNombreAna);
    ASSERT_TRUE(nuevaOrdinaria(eva, nombreEva, {"FDECPUNICO"}));
    ASSERT_TRUE(prepara(eva, 1, false)) << textos().toStdString();
    ASSERT_EQ(imprimeSolicitud(eva, 1, false).cerradas, 1) << textos().toStdString();
    enviado[eva] = long(valor(eva, "D00DE2", "FDE2DC", 1));
    ASSERT_TRUE(remesa({sel(eva, nombreEva)}, true).registrada) << textos().toStdString();
    const struct {
        QString cif;
        QString nombre;
        int estado;
        int remesa;
    } remitidas[] = {{kAna, kNombreAna, 3, 12}, {eva, nombreEva, 4, 13}};
    for (const auto& h : remitidas) {
        SCOPED_TRACE(h.nombre.toStdString());
        ASSERT_GT(enviado[h.cif], 0);
        ASSERT_EQ(valor(h.cif, "D00DE2", "FDE2ESTPAC", 1), h.estado);
        const QStringList aviso = cambiaSolicitante(
            h.cif, [](Solicitantes::DatosSolicitante& d) { d.direccion = QStringLiteral("C/ DEL RIO, 9"); });
        EXPECT_EQ(aviso, QStringList{QStringLiteral("Si modifica los datos del solicitante, el dígito de control de la "
                                                    "solicitud nº 1\r\nno le coincidirá con el de la remesa\r\ny su "
                                                    "solicitud PAC puede perder el carácter de COLABORADORA.\r\n\r\n"
                                                    "¿Desea guardar los datos?")});
        Funciones::DesbloquearSolicitante(datos, h.cif);
    }

    prompter.log.clear();
    const Remesar::ResultadoRemesa r = remesa({sel(kAna, kNombreAna), sel(eva, nombreEva)});
    EXPECT_FALSE(r.registrada);
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(prompter.texts(),
              (QStringList{Remesar::ConfirmacionRemesa(2), QStringLiteral("Se han producido errores en la remesa")}));
    for (const auto& h : remitidas) {
        SCOPED_TRACE(h.nombre.toStdString());
        EXPECT_EQ(valor(h.cif, "D00DE2", "FDE2ESTPAC", 1), h.estado);
        EXPECT_EQ(valor(h.cif, "D00DE2", "FDE2DC", 1), enviado[h.cif]);
        EXPECT_EQ(valor(h.cif, "D00DE2", "FDE2REMPAC", 1), h.remesa);
    }

    // Printed again in final mode: the forms carry the code of the data as they stand now.
    QList<Remesar::IncidenciaRemesa> esperadas;
    const auto cinco = [](long c) { return QStringLiteral("%1").arg(c, 5, 10, QLatin1Char('0')); };
    for (const auto& h : remitidas) {
        SCOPED_TRACE(h.nombre.toStdString());
        const Impresion::ResultadoImprimir reimpresa = imprimeSolicitud(h.cif, 1, false);
        EXPECT_EQ(reimpresa.impresas, 1);
        const long nuevo = long(valor(h.cif, "D00DE2", "FDE2DC", 1));
        EXPECT_NE(nuevo, enviado[h.cif]);
        EXPECT_EQ(valor(h.cif, "D00DE2", "FDE2ESTPAC", 1), h.estado);
        EXPECT_EQ(prompter.texts(),
                  (QStringList{Impresion::ConfirmacionImprimir(1, false),
                               QStringLiteral("La solicitud 1 de %1 (%2) ya está remesada con el dígito de control %3, "
                                              "que es el que tiene el organismo pagador.\r\nSus impresos llevan "
                                              "ahora el %4: debe remesarla de nuevo.")
                                   .arg(h.nombre, h.cif, cinco(enviado[h.cif]), cinco(nuevo))}));
        esperadas.append({h.cif,
                          QStringLiteral("Solicitud no remesada porque el dígito de control de sus datos (%1) no es el "
                                         "de sus impresos (%2): imprímala de nuevo en definitiva")
                              .arg(cinco(nuevo), cinco(enviado[h.cif])),
                          1});
        enviado[h.cif] = nuevo;
    }
    EXPECT_EQ(mostradas, esperadas);

    prompter.log.clear();
    const Remesar::ResultadoRemesa otra = remesa({sel(kAna, kNombreAna), sel(eva, nombreEva)});
    ASSERT_TRUE(otra.registrada) << textos().toStdString();
    EXPECT_EQ(otra.numero, 14);
    EXPECT_TRUE(otra.incidencias.isEmpty());
    for (const auto& h : remitidas) {
        SCOPED_TRACE(h.nombre.toStdString());
        EXPECT_EQ(valor(h.cif, "D00DE2", "FDE2ESTPAC", 1), 3);
        EXPECT_EQ(valor(h.cif, "D00DE2", "FDE2DC", 1), enviado[h.cif]);
        EXPECT_EQ(Funciones::CalculaDC(h.cif, carpetaRemesa(14), fichero(14)), enviado[h.cif]);
    }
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
        EXPECT_EQ(destino.impresos(kNombreAna, caja, kSinCajaOrdinaria), kFormasOrdinaria);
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

// An application copied from the applicant's remitted one (the application window's new application, in term, based
// on it) starts afresh: open, without the code, remittance or print of the one it came from. Its first parcel sown
// with another crop, it is checked, prepared, printed in draft and in final mode and remitted under a code of its
// own; the application it came from stays as it was.
TEST_F(JornadaOficina, ACopyOfARemittedApplicationIsRemittedUnderItsOwnCodeAndItsSourceStaysAsItWas)
{
    const long codigoOrigen = remiteOrdinaria(kAna, kNombreAna);
    ASSERT_GE(codigoOrigen, 0);
    const QStringList origen = FilasSolicitud(t, kAna, 1);
    // State, remittance, code, code printed, print date and source of an application.
    const auto cierre = [&](int sol) {
        return t
            .scalar(QStringLiteral("SELECT FDE2ESTPAC || '|' || FDE2REMPAC || '|' || ifnull(FDE2DC, '-') || '|' || "
                                   "ifnull(FDE2DCIMP, '-') || '|' || ifnull(FDE1FECIMP, '-') || '|' || FDE2SOLORI "
                                   "FROM D00DE2 INNER JOIN D00DE1 ON FDE1CIFNIF = FDE2CIFNIF AND FDE1CODSOL = "
                                   "FDE2CODSOL WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?"),
                    {kAna, sol})
            .toString();
    };
    {
        Solicitudes::EditorCabecera ed(datos, prompter);
        ed.nuevo = true;
        ed.LetCopiando = 1;
        ASSERT_TRUE(ed.CargaDatosSolicitudes(kAna, 0)) << textos().toStdString();
        ASSERT_EQ(ed.solicitud, 2);
        EXPECT_EQ(ed.texto(QStringLiteral("lblTipoSolicitud")), QStringLiteral("SOLICITUD EN PLAZO"));
    }  // the window closed: its lock given back
    EXPECT_EQ(cierre(2), QStringLiteral("0|0|-|-|-|1"));

    ASSERT_TRUE(guardaParcela(kAna, 2, 1, 1, QStringLiteral("002"), QStringLiteral("C"), {{recinto(1, 1, 1, 3), 2}}));
    ASSERT_TRUE(prepara(kAna, 2, false)) << textos().toStdString();
    const int total = int(valor(kAna, "D00IMP", "FIMPTOTIMP", 2));
    EXPECT_EQ(imprimeSolicitud(kAna, 2, true).impresas, 1);
    // A draft of every form leaves the representation annex out.
    EXPECT_EQ(impresos(kNombreAna, Impresion::TextoCajaControl(true, QString(), total), kSinCajaOrdinaria),
              kFormasOrdinaria.mid(0, kFormasOrdinaria.size() - 1));
    EXPECT_EQ(cierre(2), QStringLiteral("1|0|-|-|-|1"));
    EXPECT_EQ(imprimeSolicitud(kAna, 2, false).cerradas, 1) << textos().toStdString();
    const long codigo = valor(kAna, "D00DE2", "FDE2DC", 2);
    EXPECT_NE(codigo, codigoOrigen);
    EXPECT_EQ(
        impresos(kNombreAna, Impresion::TextoCajaControl(false, QString::number(codigo), total), kSinCajaOrdinaria),
        kFormasOrdinaria);
    prompter.log.clear();
    ASSERT_TRUE(remesa({sel(kAna, kNombreAna, 2)}).registrada) << textos().toStdString();
    const QString c = QString::number(codigo);
    EXPECT_EQ(cierre(2), QStringLiteral("3|13|%1|%1|2013-04-15|1").arg(c));

    // The agency gets the copy's block alone, with its crops and the code its forms carry.
    const QString remitido = QDir(carpetaRemesa(13)).filePath(fichero(13));
    EXPECT_EQ(bloques(remitido), QStringList{kAna});
    EXPECT_EQ(Funciones::CalculaDC(kAna, carpetaRemesa(13), fichero(13)), codigo);
    EXPECT_EQ(CultivosRemitidos(lineas(remitido)), (QStringList{QStringLiteral("1|002"), QStringLiteral("2|001")}));
    EXPECT_EQ(FilasSolicitud(t, kAna, 1), origen);
}

// After the remittance, the agency's file of file numbers and entry dates ("Importar núm. expte y fecha") gives the
// applicant his file number and the application its entry, which the application window shows; the certificate of
// presentation ("Imprimir certificado de presentacion de solicitud") then certifies them.
TEST_F(JornadaOficina, TheAgencysFileNumberAndEntryOfARemittedApplicationArePrintedOnItsCertificate)
{
    const long codigo = remiteOrdinaria(kAna, kNombreAna);
    ASSERT_GE(codigo, 0);
    const QString dc = QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0'));
    const QString agencia = ficheros.filePath(QStringLiteral("EXP.ANE"));
    ASSERT_FALSE(TextFile::writeLines(agencia, {RespuestasFixture::lineaExpediente(kAna, dc, QStringLiteral("0004712"),
                                                                                   QStringLiteral("150513093005"))}));

    // The pre-load proposes the remitted application; the grid shows every row and the clerk selects it.
    prompter.log.clear();
    const std::optional<Incidencias::ListaRespuesta> lista =
        Incidencias::PreCarga(Incidencias::Respuesta::Expedientes, datos, prompter, agencia);
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->filas, 1) << textos().toStdString();
    EXPECT_EQ(lista->valor(0, Incidencias::kExpSolicitud).toInt(), 1);
    NullProgress barra;
    Incidencias::ServiciosRespuesta s{datos, prompter, barra, [](const QString&, const QList<int>&) {
                                          ADD_FAILURE() << "one application of the code: no dialog";
                                          return 0;
                                      }};
    const Incidencias::ResultadoRespuesta r = Incidencias::Importar(
        Incidencias::Respuesta::Expedientes, s, lista->subconjunto(Incidencias::Filtra(*lista, std::nullopt)), {0});
    ASSERT_TRUE(r.terminada);
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(prompter.texts().last(), Incidencias::FinImportar(Incidencias::Respuesta::Expedientes));
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT FSOLNUMEXP || '|' || ifnull(Bloqueo, '') FROM D00SOL WHERE FSOLCIFNIF = ?"),
                 {kAna})
            .toString(),
        QStringLiteral("4712|"));
    EXPECT_EQ(de2(kAna, "FDE2ESTPAC").toInt(), 3);
    EXPECT_EQ(de2(kAna, "FDE2DC").toLongLong(), codigo);
    EXPECT_EQ(de2(kAna, "FDE2FECPAC").toString(), QStringLiteral("2013-05-15 09:30:05"));
    {
        Solicitudes::EditorCabecera ed(datos, prompter);
        ASSERT_TRUE(ed.CargaDatosSolicitudes(kAna, 1)) << textos().toStdString();
        EXPECT_EQ(ed.texto(QStringLiteral("txtFecPAC")), QStringLiteral("15/05/2013"));
    }

    // The certificate's list holds the application once; its certificate prints what the agency gave it.
    CertificadoPresentacion(*this, Impresion::CertificadoDe::Solicitudes, kAna,
                            {QStringLiteral("txtEntRespon: MARÍA SANZ ORTIZ"),
                             QStringLiteral("txtEntNombre: OFICINA DEL LLANO"),
                             QStringLiteral("txtde2fecpac: 15/05/2013"), QStringLiteral("txtsolnombre: ") + kNombreAna,
                             QStringLiteral("txtsolcifnif: ") + kAna, QStringLiteral("txtde2dc: ") + dc,
                             QStringLiteral("txtsolnumexp: 4712")});
}

// An application captured at another office, imported here from a copy of that office's database ("Importar
// solicitudes", database source), is prepared, closed by its final print and remitted: the agency gets the block the
// other office would have sent.
TEST_F(JornadaOficina, AnApplicationImportedFromAnotherOfficesDatabaseIsRemittedAsThatOfficeWouldHaveSentIt)
{
    Mostrador otra;
    ASSERT_TRUE(otra.nuevaOrdinaria(kAna, kNombreAna, {"FDECPUNICO"}));
    const QString copia = ficheros.filePath(QStringLiteral("otra.db3"));
    ASSERT_TRUE(QFile::copy(otra.t.path(), copia));

    // The source opened and checked, its applications pre-loaded; the clerk selects the new applicant's.
    cClaseDatosDAO origen;
    ASSERT_FALSE(Importar::AbreOrigenBD(datos, copia, true, origen));
    Error e;
    ASSERT_TRUE(Importar::CompruebaOrigen(datos, origen, prompter, e)) << textos().toStdString();
    NullProgress barra;
    const QList<Importar::FilaPrecarga> filas = Importar::PrecargaSolicitudes(datos, origen, barra, e);
    ASSERT_FALSE(e) << e.description.toStdString();
    QList<Importar::CandidatoBD> elegidos;
    for (const Importar::FilaPrecarga& f : filas)
        if (f.candidato.cifNif == kAna) elegidos << f.candidato;
    ASSERT_EQ(elegidos.size(), 1);
    EXPECT_EQ(elegidos[0].numero, 1);
    EXPECT_FALSE(elegidos[0].existe);
    prompter.log.clear();
    ASSERT_TRUE(Importar::ImportarBaseDatos(datos, prompter, barra, elegidos, {1}, origen,
                                            Importar::TipoImportacionBD::Solicitudes));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    EXPECT_EQ(prompter.texts(), QStringList{Importar::kImportacionCompletada});
    EXPECT_EQ(valor(kAna, "D00DE2", "FDE2ESTPAC", 1), 0);
    EXPECT_EQ(Parcelas(datos, kAna, 1), Parcelas(otra.datos, kAna, 1));

    const long codigo = remite(kAna, kNombreAna);
    EXPECT_EQ(valor(kAna, "D00DE2", "FDE2ESTPAC", 1), 3);
    EXPECT_EQ(Funciones::CalculaDC(kAna, carpetaRemesa(), fichero()), codigo);
    EXPECT_EQ(otra.remite(kAna, kNombreAna), codigo);
    const QStringList enviado = BloqueDe(lineas(QDir(carpetaRemesa()).filePath(fichero())), kAna);
    ASSERT_GE(enviado.size(), 2);
    EXPECT_EQ(enviado, BloqueDe(otra.lineas(QDir(otra.carpetaRemesa()).filePath(otra.fichero())), kAna));
}

namespace {

class JornadaFichas : public ::testing::Test, public OficinaFichas {
protected:
    FakeReportSink vista;
    NullProgress barra;
};

}  // namespace

// An incidence sheet answering the agency's diagnostic, saved, closed by its final print and sent in a remittance of
// sheets; the agency's file of sheet registrations ("Importar fecha de registro") then gives it its registration,
// which its certificate of presentation prints.
TEST_F(JornadaFichas, ASheetPrintedAndRemittedGetsTheAgencysRegistrationOnItsCertificate)
{
    const QString nombre = QStringLiteral("PÉREZ GIL ANA");
    importaDiagnostico({incidencia(kPersona, 1, 1964)});
    const int numero = fichaAbierta(kPersona, 1);
    ASSERT_EQ(Incidencias::ImprimeFicha({datos, prompter, vista, impresora, carpetaDatos.path()}, kPersona, numero,
                                        false, true),
              Incidencias::ResultadoImpresionFicha::Impresa)
        << prompter.texts().join(QLatin1Char('|')).toStdString();
    const QString dc = fic(kPersona, "FFICDC", numero).toString();
    ASSERT_EQ(dc.size(), 5);
    // Without nut lines only the main form, its code on every page.
    ASSERT_EQ(impresora.received.size(), 1u);
    EXPECT_EQ(impresora.received[0].dump.count(QStringLiteral("txtFicDC: DC: ") + dc), impresora.received[0].pages);
    EXPECT_EQ(fic(kPersona, "FFICESTADO", numero).toInt(), 2);

    prompter.log.clear();
    const RemesarIncidencias::ResultadoRemesaFichas remesa = remesaFichas({sel(kPersona, nombre, numero)});
    ASSERT_TRUE(remesa.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(remesa.numero, 7);
    EXPECT_EQ(bloques(QDir(carpetaRemesa(7)).filePath(ficheroFichas())), QStringList{kPersona});

    // The agency's registration of the sheet of remittance 7.
    const QString agencia = QDir(carpetaDiagnosticos.path()).filePath(QStringLiteral("NFI.TXT"));
    ASSERT_FALSE(TextFile::writeLines(
        agencia, {RespuestasFixture::lineaFicha(kPersona, QStringLiteral("01"), QStringLiteral("200513"),
                                                QStringLiteral("0007"))}));
    prompter.log.clear();
    const std::optional<Incidencias::ListaRespuesta> lista =
        Incidencias::PreCarga(Incidencias::Respuesta::Fichas, datos, prompter, agencia);
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->filas, 1) << prompter.texts().join(QLatin1Char('|')).toStdString();
    Incidencias::ServiciosRespuesta s{datos, prompter, barra, [](const QString&, const QList<int>&) {
                                          ADD_FAILURE() << "one sheet: no dialog";
                                          return 0;
                                      }};
    ASSERT_TRUE(Incidencias::Importar(Incidencias::Respuesta::Fichas, s,
                                      lista->subconjunto(Incidencias::Filtra(*lista, std::nullopt)), {0})
                    .terminada);
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(fic(kPersona, "FFICFECREG || '|' || FFICIXEN || '|' || FFICESTADO || '|' || FFICDC", numero).toString(),
              QStringLiteral("2013-05-20|FX0042|3|") + dc);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FRFIIDREG FROM D00RFI WHERE FRFICODIGO = 7")).toString(),
              QStringLiteral("REGFIC-0000000000077"));

    // Its certificate of presentation.
    CertificadoPresentacion(*this, Impresion::CertificadoDe::Fichas, kPersona,
                            {QStringLiteral("txtde2fecpac: 20/05/2013"), QStringLiteral("txtsolnombre: ") + nombre,
                             QStringLiteral("txtsolcifnif: ") + kPersona, QStringLiteral("txtde2dc: ") + dc,
                             QStringLiteral("txtsolnumexp: 4711")});
}

namespace {

// Start-up as the program runs it, its windows scripted: a database without a capture post gets the office's, the
// log-on is user 0001's, and the backup window that "/RESTAURAR" opens restores the archive given, confirmed by the
// clerk, as that window does.
class ArranqueOficina : public Funciones::UiInicio {
public:
    FakePrompter avisos;
    QString archivo;
    std::optional<CopiaSeguridad::Restauracion> restauracion;

    Prompter& prompter() override { return avisos; }
    QString eligeArchivo(const QString&, const QString&, const QString&) override { return {}; }
    bool otraInstancia() override { return false; }
    QSize tamanoPantalla() override { return {1024, 768}; }
    void muestraPrincipal() override {}
    bool pideEntidad() override
    {
        return !Funciones::GuardaPuestoCaptura(
            Funciones::oDatos(),
            {OficinaRemesa::kEntidad, QStringLiteral("OFICINA DEL LLANO"), QStringLiteral("MARÍA SANZ ORTIZ"), {}, {}});
    }
    bool logon() override
    {
        Funciones::oDatos().Usuario(QStringLiteral("0001"));
        return true;
    }
    bool hayRestauracion() override { return !archivo.isEmpty(); }
    bool restaura() override
    {
        const QString carpeta = Funciones::DameRutaBD();
        if (!CopiaSeguridad::TomaMarcaRestauracion(carpeta, Sesion, avisos)) return false;
        avisos.inputs = {CopiaSeguridad::kPreguntaCorrecto};
        NullProgress barra;
        restauracion = CopiaSeguridad::Restaurar(Sesion, {}, true, archivo, carpeta, avisos, barra);
        Funciones::FinProcesoExclusivo(Sesion);
        // A restore done ends the program; the next start opens the restored database.
        return false;
    }
};

// The office's restore of the archive, from the main window or by "/RESTAURAR" before any database is open; the
// program then ends, its database closed.
void restaura(Mostrador& m, const QString& zip, bool desdeFuera)
{
    if (desdeFuera) {
        m.datos.Conexion(SqliteDatabase());
        m.presencia = HeldFile();
        Settings::setDatabasePath(m.t.folder());
        ArranqueOficina ui;
        ui.archivo = zip;
        EXPECT_EQ(Funciones::Main(ui, QStringLiteral("/RESTAURAR")), Funciones::FinInicio::Salir);
        ASSERT_EQ(ui.restauracion, CopiaSeguridad::Restauracion::Hecha) << ui.avisos.texts().join(" | ").toStdString();
        return;
    }
    ASSERT_TRUE(Funciones::EstaSoloEnRed(m.datos, m.sesion, m.prompter, false));
    Funciones::ProcedimientosBD bd;
    bd.CierraBD = [&m] {
        m.datos.Conexion(SqliteDatabase());
        m.presencia = HeldFile();
    };
    m.prompter.log.clear();
    m.prompter.inputs = {CopiaSeguridad::kPreguntaCorrecto};
    m.prompter.answers = {Answer::Yes};
    NullProgress barra;
    ASSERT_EQ(CopiaSeguridad::Restaurar(m.sesion, bd, false, zip, m.t.folder(), m.prompter, barra),
              CopiaSeguridad::Restauracion::Hecha)
        << m.textos().toStdString();
    Funciones::FinProcesoExclusivo(m.sesion);
}

// The program's backup of a database file into the folder, made by a session of its own.
void respalda(const QString& base, const QString& carpeta)
{
    tSesion suya;
    FakePrompter avisos;
    NullProgress barra;
    ASSERT_TRUE(CopiaSeguridad::HacerCopia(suya, {}, base, carpeta, avisos, barra))
        << avisos.texts().join(QLatin1Char('|')).toStdString();
}

}  // namespace

// The usual order of an office: a backup, the new release installed, the backup needed. The database of each earlier
// level as that release left it (tests/shell/fixtures), backed up by the program, is restored from the main window
// or by "/RESTAURAR", upgraded by the next start and worked up to a remittance: at level 10 a new application, at
// levels 11, 14 and 16 the application that release closed, under the code it printed.
TEST(CopiaAnterior, ABackupOfAnEarlierReleaseIsRestoredUpgradedAndWorkedUpToARemittance)
{
    const struct {
        const char*
            fijada;    // nullptr: the structure of release 14.0.1 (version 1401, no level), made from the template
        bool cerrada;  // it holds kAna's application closed
    } niveles[] = {{nullptr, false},
                   {"plantilla_nivel10.sql", false},
                   {"oficina_nivel11.sql", true},
                   {"oficina_nivel14.sql", true},
                   {"oficina_nivel16.sql", true}};
    const QString rutaAnterior = Funciones::DameRutaBD();
    for (const auto& nivel : niveles)
        for (const bool desdeFuera : {false, true}) {
            SCOPED_TRACE(std::string(nivel.fijada ? nivel.fijada : "14.0.1") +
                         (desdeFuera ? " /RESTAURAR" : " desde la ventana principal"));
            // The earlier office and its backup.
            QTemporaryDir anterior, copias;
            const QString vieja = QDir(anterior.path()).filePath(Funciones::kNombreBD);
            if (!nivel.fijada) {
                TestDb plantilla;
                ASSERT_NO_FATAL_FAILURE(BasesAnteriores::aNivel(plantilla, 0));
                BasesAnteriores::toStructure1401(plantilla);
                plantilla.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTNOMBRE, FENTNENVIO, FENTREMINC, "
                                              "FENTVERSION) VALUES (1, ?, 'OFICINA DEL LLANO', 0, 0, '1401')"),
                               {OficinaRemesa::kEntidad});
                plantilla.db().close();
                ASSERT_TRUE(QFile::copy(plantilla.path(), vieja));
            } else {
                QFile volcado(QStringLiteral(SURCANO_TESTS_DIR "/shell/fixtures/") + QLatin1String(nivel.fijada));
                ASSERT_TRUE(volcado.open(QIODevice::ReadOnly));
                SqliteDatabase db;
                ASSERT_FALSE(db.open(vieja, SqliteDatabase::Mode::Create));
                ASSERT_FALSE(db.execScript(QString::fromUtf8(volcado.readAll())));
            }
            ASSERT_NO_FATAL_FAILURE(respalda(vieja, copias.path()));
            const QString zip = QDir(copias.path()).filePath(CopiaSeguridad::kFicheroZip);

            // The office of this release restores it; the program then ends.
            Mostrador m;
            m.t.db().close();
            ASSERT_NO_FATAL_FAILURE(restaura(m, zip, desdeFuera));

            // The next start upgrades it.
            Settings::setDatabasePath(m.t.folder());
            {
                ArranqueOficina ui;
                ASSERT_EQ(Funciones::Main(ui, QString()), Funciones::FinInicio::Principal)
                    << ui.avisos.texts().join(" | ").toStdString();
                EXPECT_EQ(Funciones::NivelPropioBD(Funciones::oDatos().Conexion()), Funciones::NivelPropioPrograma());
                Funciones::CierraBD();
            }
            SqliteDatabase db;
            ASSERT_FALSE(db.open(m.t.path()));
            ASSERT_FALSE(db.applySharedFileSettings());
            m.datos.Conexion(std::move(db));
            m.presencia = Presence::take(m.t.folder(), QStringLiteral("0001"), nullptr);

            // The clerk works on.
            m.prompter.log.clear();
            long codigo = 0;
            int numero = 0;
            if (nivel.cerrada) {
                codigo = m.valor(kAna, "D00DE2", "FDE2DC", 1);
                ASSERT_EQ(m.valor(kAna, "D00DE2", "FDE2ESTPAC", 1), 2);
                const Remesar::ResultadoRemesa r = m.remesa({m.sel(kAna, kNombreAna)});
                ASSERT_TRUE(r.registrada) << m.textos().toStdString();
                numero = r.numero;
            } else {
                codigo = m.remiteOrdinaria(kAna, kNombreAna);
                numero = int(m.t.scalar(QStringLiteral("SELECT FENTNENVIO FROM M00ENT")).toInt());
            }
            EXPECT_GT(codigo, 0);
            EXPECT_EQ(m.valor(kAna, "D00DE2", "FDE2ESTPAC", 1), 3);
            EXPECT_EQ(m.valor(kAna, "D00DE2", "FDE2DC", 1), codigo);
            EXPECT_EQ(m.bloques(QDir(m.carpetaRemesa(numero)).filePath(m.fichero(numero))), QStringList{kAna});
        }
    Settings::setDatabasePath(rutaAnterior);
}

// An earlier release ran its version steps outside a transaction, and one cut in its middle left its work table or the
// copy of a table it was rebuilding; a later run recorded the step and kept them. The office's backup of such a
// database, before the step is recorded and after, is restored by either path and imported as any other; the next
// start finishes the step's work: the leftover is gone and the rows the copy alone held are in their table.
TEST(CopiaAnterior, ABackupHoldingWhatACutStepLeftIsRestoredImportedAndFinishedByTheNextStart)
{
    const struct {
        const char* caso;
        const char* version;
        bool tablaDeTrabajo;  // step 1411's; else the copy of M00963 left by step 1402, the new table made empty
    } casos[] = {
        {"copia de una reconstrucción cortada", "1401", false},
        {"copia de una reconstrucción cortada, paso anotado", "1450", false},
        {"tabla de trabajo", "1410", true},
        {"tabla de trabajo, paso anotado", "1450", true},
    };
    const QString rutaAnterior = Funciones::DameRutaBD();
    for (const auto& c : casos)
        for (const bool desdeFuera : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (desdeFuera ? " /RESTAURAR" : " desde la ventana principal"));
            const bool anotado = QLatin1String(c.version) == QLatin1String("1450");
            const QString resto =
                c.tablaDeTrabajo ? QStringLiteral("MUN_COL_TOTAL_2013") : QStringLiteral("M00963vieja");
            QTemporaryDir anterior, copias;
            const QString vieja = QDir(anterior.path()).filePath(Funciones::kNombreBD);
            {
                TestDb oficina;
                if (QLatin1String(c.version) == QLatin1String("1401")) {
                    ASSERT_NO_FATAL_FAILURE(BasesAnteriores::aNivel(oficina, 0));
                    BasesAnteriores::toStructure1401(oficina);
                } else if (!c.tablaDeTrabajo) {
                    BasesAnteriores::tablaDe1401(oficina, QStringLiteral("M00963"));
                }
                oficina.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTNOMBRE, FENTNENVIO, FENTREMINC, "
                                            "FENTVERSION) VALUES (1, ?, 'OFICINA DEL LLANO', 0, 0, ?)"),
                             {OficinaRemesa::kEntidad, QString::fromLatin1(c.version)});
                if (c.tablaDeTrabajo) {
                    FakePrompter p;
                    ASSERT_FALSE(Funciones::EjecutaScript(oficina.db(), Paths::shareDir(),
                                                          QStringLiteral("\\Surcanov1411_script.sql"), p));
                } else {
                    oficina.exec(QStringLiteral("INSERT INTO M00963 VALUES (7, '03', '001', '7', '12', '3', '1.5')"));
                    BasesAnteriores::reconstruccionCortada(oficina, QStringLiteral("M00963"), 2);
                }
                oficina.db().close();
                ASSERT_TRUE(QFile::copy(oficina.path(), vieja));
            }
            ASSERT_NO_FATAL_FAILURE(respalda(vieja, copias.path()));
            const QString zip = QDir(copias.path()).filePath(CopiaSeguridad::kFicheroZip);

            Mostrador m;
            NullProgress barra;
            // Imported as any backup into an office of this release: judged, then refused only by a version other
            // than the office's.
            m.t.exec(QStringLiteral("UPDATE M00ENT SET FENTVERSION = '1450'"));
            {
                const QString extraida = QDir(copias.path()).filePath(QStringLiteral("importar.db3"));
                ASSERT_FALSE(Importar::ExtraeCopiaSeguridad(zip, extraida, barra));
                cClaseDatosDAO origen;
                const Error e = Importar::AbreCopiaSeguridad(m.datos, extraida, origen, barra);
                ASSERT_FALSE(e) << e.description.toStdString();
                Error x;
                EXPECT_EQ(Importar::FalloOrigen(m.datos, origen, x),
                          anotado
                              ? QString()
                              : Importar::MensajeVersionOrigen(QString::fromLatin1(c.version), QStringLiteral("1450")));
                EXPECT_FALSE(x);
            }
            m.t.db().close();
            ASSERT_NO_FATAL_FAILURE(restaura(m, zip, desdeFuera));
            {
                SqliteDatabase db;
                ASSERT_FALSE(db.open(m.t.path(), SqliteDatabase::Mode::ExistingReadOnly));
                ASSERT_TRUE(db.tableExists(resto));
            }

            // The next start finishes the step's work.
            Settings::setDatabasePath(m.t.folder());
            {
                ArranqueOficina ui;
                ASSERT_EQ(Funciones::Main(ui, QString()), Funciones::FinInicio::Principal)
                    << ui.avisos.texts().join(" | ").toStdString();
                SqliteDatabase& db = Funciones::oDatos().Conexion();
                EXPECT_FALSE(db.tableExists(resto));
                if (!c.tablaDeTrabajo) {
                    EXPECT_EQ(db.rows(QStringLiteral("SELECT * FROM M00963")),
                              (QList<QVariantList>{{7, QStringLiteral("03"), QStringLiteral("001"), 7, 12, 3, 1.5}}));
                }
                EXPECT_EQ(Funciones::VersionBD(db), 1450);
                Funciones::CierraBD();
            }
        }
    Settings::setDatabasePath(rutaAnterior);
}

// A sheet as the release of level 14 stored it (tests/shell/fixtures/fichas_nivel14.sql): a
// closed sheet of kAna whose proposal of crop 105, a crop of one variety row, holds "..." and whose province is the
// "9" of her file number. The next start upgrades it; the sheet run holds it back, as its block no longer gives
// the code its forms carry, until its final print is made again; then it sends it as a sheet stored now sends: the
// crop's variety, her own province in the record and in the file's name, and the code of its new forms.
TEST(FichasAnteriores, ASheetOfTheReleaseBeforeIsUpgradedAndSentAsASheetStoredNow)
{
    OficinaFichas o;
    const QString rutaAnterior = Funciones::DameRutaBD();
    o.t.db().close();
    o.datos.Conexion(SqliteDatabase());
    o.presencia = HeldFile();
    ASSERT_TRUE(QFile::remove(o.t.path()));
    {
        QFile volcado(QStringLiteral(SURCANO_TESTS_DIR "/shell/fixtures/fichas_nivel14.sql"));
        ASSERT_TRUE(volcado.open(QIODevice::ReadOnly));
        SqliteDatabase db;
        ASSERT_FALSE(db.open(o.t.path(), SqliteDatabase::Mode::Create));
        ASSERT_FALSE(db.execScript(QString::fromUtf8(volcado.readAll())));
    }
    ASSERT_EQ(o.t.scalar(QStringLiteral("SELECT FFICPROFIC || '|' || FFICESTADO FROM D00FIC")).toString(),
              QStringLiteral("9|2"));
    ASSERT_EQ(o.t.scalar(QStringLiteral("SELECT FFIPCODPRD || '|' || FFIPCODVAR FROM D00FIP")).toString(),
              QStringLiteral("105|..."));

    Settings::setDatabasePath(o.t.folder());
    {
        ArranqueOficina ui;
        ASSERT_EQ(Funciones::Main(ui, QString()), Funciones::FinInicio::Principal)
            << ui.avisos.texts().join(" | ").toStdString();
        EXPECT_EQ(Funciones::NivelPropioBD(Funciones::oDatos().Conexion()), Funciones::NivelPropioPrograma());
        Funciones::CierraBD();
    }
    Settings::setDatabasePath(rutaAnterior);
    SqliteDatabase db;
    ASSERT_FALSE(db.open(o.t.path()));
    ASSERT_FALSE(db.applySharedFileSettings());
    o.datos.Conexion(std::move(db));
    o.presencia = Presence::take(o.t.folder(), QStringLiteral("0001"), nullptr);

    // Its forms carry the code of the block as that release wrote it: the block written now gives another, and the
    // run holds it back until it is printed again.
    const QString impreso = QStringLiteral("70634");
    ASSERT_EQ(o.fic(kAna, "FFICDC").toString(), impreso);
    const RemesarIncidencias::ResultadoRemesaFichas retenida = o.remesaFichas({o.sel(kAna, kNombreAna)});
    EXPECT_FALSE(retenida.registrada);
    EXPECT_EQ(o.fic(kAna, "FFICESTADO || '|' || FFICDC").toString(), QStringLiteral("2|") + impreso);
    QString dc;
    ASSERT_EQ(Incidencias::CierraFicha(o.datos, o.prompter, kAna, 1, kNombreAna, o.carpetaImpresion.path(), dc),
              Incidencias::ResultadoCierreFicha::Cerrada)
        << o.prompter.texts().join(" | ").toStdString();
    EXPECT_NE(dc, impreso);
    EXPECT_EQ(retenida.incidencias,
              QList<Remesar::IncidenciaRemesa>(
                  {{kAna, RemesarIncidencias::IncidenciaCodigoImpresoFicha(1, dc.toLong(), impreso.toLong()), 1}}));
    o.prompter.log.clear();

    const RemesarIncidencias::ResultadoRemesaFichas r = o.remesaFichas({o.sel(kAna, kNombreAna)});
    ASSERT_TRUE(r.registrada) << o.prompter.texts().join(" | ").toStdString();
    EXPECT_TRUE(r.incidencias.isEmpty());
    const QString nombre =
        RemesarIncidencias::NombreFicheroRemesaFichas(OficinaRemesa::kEntidad, r.numero, QStringLiteral("03"));
    EXPECT_EQ(nombre.size(), 22);
    const QDir carpeta(o.carpetaRemesa(r.numero));
    const QStringList enviados = carpeta.entryList(QDir::Files);
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_EQ(enviados[0], nombre);
    const QStringList lineas = o.lineas(carpeta.filePath(enviados[0]));
    const QStringList fic = lineas.filter(QRegularExpression(QStringLiteral("^FIC")));
    const QStringList uso = lineas.filter(QRegularExpression(QStringLiteral("^USO")));
    ASSERT_EQ(fic.size(), 1);
    ASSERT_EQ(uso.size(), 1);
    EXPECT_EQ(fic[0].mid(7, 2), QStringLiteral("03"));
    EXPECT_EQ(uso[0].mid(202, 3), QStringLiteral("105"));
    EXPECT_EQ(uso[0].mid(220, 3), QStringLiteral("100"));
    EXPECT_EQ(uso[0].mid(205, 15),
              o.t.scalar(QStringLiteral("SELECT substr(FVARNOMBRE || '               ', 1, 15) FROM M00VAR WHERE "
                                        "FVARCODPRD = '105' AND FVARCODIGO = '100'"))
                  .toString());
    // Sent with the code its new forms carry, which it keeps.
    EXPECT_EQ(fic[0].mid(591, 5), dc);
    EXPECT_EQ(o.fic(kAna, "FFICPROFIC || '|' || FFICESTADO || '|' || FFICDC").toString(), QStringLiteral("03|3|") + dc);
}
