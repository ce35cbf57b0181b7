#pragma once

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "admin/copia_seguridad.h"
#include "applicants/guardar_solicitante.h"
#include "remittance/destino_remesa.h"
#include "remittance/proceso_remesar.h"
#include "shell/text/presence.h"
#include "shell/text/settings.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/puesto_captura.h"
#include "shell/session/sesion.h"
#include "shell/text/text_file.h"
#include "shell/db_snapshot.h"
#include "support/cierre_solicitud.h"
#include "support/fake_printer_choice.h"
#include "support/solicitudes_impresion.h"

// The medium under every folder as a test says, and what its write test meets.
class SondaPrueba : public FuncionesDisco::SondaSoporte {
public:
    FuncionesDisco::Soporte soporte = FuncionesDisco::Soporte::Fijo;
    int error = 0;
    FuncionesDisco::Soporte tipo(const QString&) const override { return soporte; }
    int pruebaEscritura(const QString&) const override { return error; }
};

// The system's removal and renaming of copies, refused with the error given for the copies of these names; a hook
// runs as a rename starts.
class CopiasRehusadas : public Remesar::CopiasDestino {
public:
    QHash<QString, int> borrar, renombrar;  // by file name
    std::function<void(const QString& origen)> alRenombrar;
    int borra(const QString& ruta) const override
    {
        const int e = borrar.value(QFileInfo(ruta).fileName());
        return e ? e : CopiasDestino::borra(ruta);
    }
    int renombra(const QString& origen, const QString& destino) const override
    {
        if (alRenombrar) alRenombrar(origen);
        const int e = renombrar.value(QFileInfo(origen).fileName());
        return e ? e : CopiasDestino::renombra(origen, destino);
    }
};

// The run's progress as a test watches it: every caption, and a hook on each; where the bar was left.
class ProgresoRemesa : public ProgressSink {
public:
    QStringList textos;
    int maximo = 0, valor = 0;
    std::function<void(const QString&)> alTexto;
    void setRange(int, int m) override { maximo = m; }
    void setValue(int v) override { valor = v; }
    void setText(const QString& t) override
    {
        textos << t;
        if (alTexto) alTexto(t);
    }
    bool cancelled() const override { return false; }
};

// The office of the form reports with its capture post (entity 103010001, last remittance 11), a third ordinary
// applicant and, in province 03, the page counts of a printed application: the ordinary ones with the general data
// page and the checking list, the sugar-beet one with its parcel page and list. Remittances go to a folder of a
// fixed disk, or to the user's send folder; working files and the list file to a data folder of the test's own.
class OficinaRemesa : public OficinaImpresion {
public:
    inline static const QString kOtra = QStringLiteral("33333333P");
    inline static const QString kEntidad = QStringLiteral("103010001");

    QTemporaryDir destino;
    QTemporaryDir carpetaDatos;
    QTemporaryDir trabajo;  // the final print's working file
    QString envio;          // the user's send folder, not made yet
    tSesion sesion;
    HeldFile presencia;  // the user's presence: another workstation cannot take his locks
    SondaPrueba sonda;
    CopiasRehusadas copias;
    ProgresoRemesa progreso;
    FakePrinterChoice impresora;
    QList<Remesar::IncidenciaRemesa> mostradas;  // what the run-error window was given
    int ventanasIncidencias = 0;

    OficinaRemesa()
    {
        Funciones::PuestoCaptura puesto;
        puesto.codigo = kEntidad;
        puesto.nombre = QStringLiteral("OFICINA DEL LLANO");
        puesto.responsable = QStringLiteral("MARÍA SANZ ORTIZ");
        EXPECT_FALSE(Funciones::GuardaPuestoCaptura(datos, puesto));
        contador(11);
        Solicitantes::DatosSolicitante otra = persona();
        otra.cifNif = kOtra;
        otra.apellido1 = QStringLiteral("MARTÍN");
        otra.apellido2 = QStringLiteral("ROJO");
        otra.nombre = QStringLiteral("EVA");
        EXPECT_TRUE(guardaSolicitante(otra));
        EXPECT_TRUE(guardaSolicitud(cabecera(kOtra, 1, {"FDECPUNICO"})));
        for (const QString& cif : {kPersona, kGanadero, kOtra})
            paginas(cif, 1, {{QStringLiteral("FIMPNDG"), 1}, {QStringLiteral("FIMPNLISTC"), 1}}, QStringLiteral("03"));
        // A modification counts no general data page: its block carries the record all the same.
        paginas(kPersona, 2, {}, QStringLiteral("03"));
        paginas(kRemolacha, 1, {{QStringLiteral("FIMPNREM"), 1}, {QStringLiteral("FIMPNLISTC"), 1}},
                QStringLiteral("03"));
        envio = QDir(destino.path()).filePath(QStringLiteral("envio/telematico"));
        sesion.sCodigoUsuario = QStringLiteral("0001");
        sesion.sTipoUsuario = QStringLiteral("S");
        sesion.sNombreUsuario = QStringLiteral("ADMINISTRADOR");
        sesion.sDirEnvio = envio;
        // The applicant window's saves leave their applicants locked; a log-on clears the user's locks so.
        EXPECT_FALSE(datos.Ejecutar(QStringLiteral("UPDATE D00SOL SET Bloqueo = '' WHERE Bloqueo = ?"), false,
                                    {QStringLiteral("0001")}));
        // The folders that runs of earlier tests copied into are no concern of this one.
        Settings::setUltimoDestinoRemesaPAC({});
        Settings::setUltimoDestinoRemesaFichas({});
        Settings::setCopiasAvisadas({});
        presencia = Presence::take(t.folder(), QStringLiteral("0001"), nullptr);
        EXPECT_TRUE(presencia.isHeld());
        prompter.log.clear();
    }

    // The office's last remittance number.
    void contador(int n)
    {
        Error e;
        ASSERT_TRUE(datos.LeerFila(QStringLiteral("M00ENT"), QStringLiteral("1 = 1"), {}, e));
        datos.Campo(QStringLiteral("M00ENT"), QStringLiteral("FENTNENVIO"), n);
        ASSERT_FALSE(datos.Actualizar(QStringLiteral("M00ENT"), true));
    }

    // A row of a table as the data object writes one: its empty row, the values, its insert.
    void fila(const QString& tabla, const QList<std::pair<QString, QVariant>>& valores)
    {
        ASSERT_FALSE(datos.InicializaTabla(tabla));
        for (const auto& [campo, valor] : valores) datos.Campo(tabla, campo, valor);
        const Error e = datos.Nuevo(tabla, true);
        ASSERT_FALSE(e) << tabla.toStdString() << ": " << e.description.toStdString();
    }

    // The sugar-beet application's parcel of form 7 on an enclosure of its applicant.
    void parcelaRemolacha()
    {
        const QString c = kRemolacha;
        fila(QStringLiteral("D00PCA"), {{"FPCACIFNIF", c},
                                        {"FPCACODPRV", "03"},
                                        {"FPCACODMUN", "005"},
                                        {"FPCAPOLIGO", 7},
                                        {"FPCAPARCE", 12},
                                        {"FPCARECINT", 3},
                                        {"FPCANUMORD", 1},
                                        {"FPCASUPCAT", 2.5},
                                        {"FPCACAP", 100}});
        fila(QStringLiteral("D00PAG"), {{"FPAGCIFNIF", c},
                                        {"FPAGCODSOL", 1},
                                        {"FPAGNUMIMP", 7},
                                        {"FPAGNUMPA", 1},
                                        {"FPAGNUMORD", 1},
                                        {"FPAGCODPRD", "001"},
                                        {"FPAGCODVAR", "..."},
                                        {"FPAGSUPPA", 2.5},
                                        {"FPAGSECREG", "S"},
                                        {"FPAGLINAYU", "V"}});
        fila(QStringLiteral("D00PAC"), {{"FPACCIFNIF", c},
                                        {"FPACCODSOL", 1},
                                        {"FPACNUMIMP", 7},
                                        {"FPACNUMPA", 1},
                                        {"FPACNUMPAC", 1},
                                        {"FPACNUMORD", 1},
                                        {"FPACCODPRV", "03"},
                                        {"FPACCODMUN", "005"},
                                        {"FPACPOLIGO", 7},
                                        {"FPACPARCE", 12},
                                        {"FPACRECINT", 3},
                                        {"FPACSUPSEM", 2.5},
                                        {"FPACSUPSOL", 2.5}});
    }

    // Closed as the final print closes it; its code.
    long cierra(const QString& cif, int sol = 1, bool modificacion = false)
    {
        return CierraSolicitud(datos, prompter, cif, sol, trabajo.path(), modificacion);
    }

    static Remesar::SolicitudRemesa sel(const QString& cif, const QString& nombre, int sol = 1,
                                        bool modificacion = false)
    {
        return {cif, nombre, sol, modificacion};
    }
    static Remesar::SolicitudRemesa persona1() { return sel(kPersona, QStringLiteral("PÉREZ GIL ANA")); }
    static Remesar::SolicitudRemesa ganadero1() { return sel(kGanadero, QStringLiteral("GARCÍA LÓPEZ LUIS")); }
    static Remesar::SolicitudRemesa otra1() { return sel(kOtra, QStringLiteral("MARTÍN ROJO EVA")); }
    static Remesar::SolicitudRemesa remolacha1() { return sel(kRemolacha, QStringLiteral("MUÑOZ LÓPEZ JOSÉ")); }

    Remesar::ServiciosRemesa servicios()
    {
        return {datos,
                sesion,
                prompter,
                progreso,
                impresora,
                sonda,
                [this](const QList<Remesar::IncidenciaRemesa>& l) {
                    mostradas = l;
                    ++ventanasIncidencias;
                },
                carpetaDatos.path(),
                copias};
    }
    Remesar::ResultadoRemesa remesa(const QList<Remesar::SolicitudRemesa>& seleccion, bool telematica = false,
                                    bool especial = false)
    {
        Remesar::ServiciosRemesa s = servicios();
        return Remesar::ProcesoRemesar(s, seleccion, {telematica, destino.path(), false}, especial);
    }

    // Where remittance 12 is copied on the fixed disk, and the file's name.
    QString carpetaRemesa(int n = 12) const
    {
        return QDir(destino.path()).filePath(QStringLiteral("Remesa.%1").arg(n, 3, 10, QLatin1Char('0')));
    }
    static QString fichero(int n = 12) { return Remesar::NombreFicheroRemesa(kEntidad, n, QStringLiteral("03")); }
    QString trabajoRemesa(int n = 12) const
    {
        return QDir(carpetaDatos.path()).filePath(QStringLiteral("RemesasPac/Remesa%1/").arg(n) + fichero(n));
    }
    QString ordenFichero() const { return QDir(carpetaDatos.path()).filePath(QStringLiteral("Orden0001.txt")); }
    // A run's copy of that final name as the run names it until its recording of that moment commits.
    static QString temporal(const QString& final, const QDateTime& emision)
    {
        return Remesar::NombreTemporal(final, Remesar::TextoEmision(emision));
    }
    // The name of a copy of remittance n that a run of this database recorded at that moment and left.
    QString copiaAnotada(int n, const QDateTime& emision)
    {
        EXPECT_FALSE(Remesar::AnotaCopia(datos, Remesar::kNumeracionSolicitudes, n, Remesar::TextoEmision(emision)));
        return temporal(fichero(n), emision);
    }
    // The putting right's line for a copy of the office: its path and what is said of it, a sentence of its own.
    static QString linea(const QString& ruta, const QString& dicho)
    {
        return QDir::toNativeSeparators(ruta) + QStringLiteral(": ") + dicho + QLatin1Char('.');
    }
    // A copy of the office that this database did not record, and whose it is; the message the first time it tells
    // such copies (their lines): then what the clerk may do with them.
    static QString lineaAjena(const QString& ruta, const QString& de) { return linea(ruta, de); }
    static QString avisoAjenas(const QStringList& lineas)
    {
        return Remesar::kCopiasAjenas + QLatin1Char('\n') + lineas.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
               Remesar::kQueHacerCopiasAjenas;
    }
    // The message of copies not to be sent (their lines), with what to do with those of each reason given.
    static QString avisoNoEnviarPor(const QStringList& lineas, const QStringList& queHacer)
    {
        QString texto = Remesar::kCopiasNoEnviar + QLatin1Char('\n') + lineas.join(QLatin1Char('\n'));
        for (const QString& q : queHacer + QStringList{Remesar::kCadaUnaUnaVez}) texto += QStringLiteral("\n\n") + q;
        return texto;
    }
    // A copy of the office under a number that this database records for another remittance, emitted at that moment;
    // the message the first time it tells such copies.
    static QString lineaNoEnviar(const QString& ruta, int numero, const QString& emision)
    {
        return linea(ruta, Remesar::MotivoNoEnviar(numero, emision));
    }
    static QString avisoNoEnviar(const QStringList& lineas)
    {
        return avisoNoEnviarPor(lineas, {Remesar::kQueHacerCopiasNoEnviar});
    }
    // The same for such a copy without its run's moment that holds blocks of those applicants recorded under its
    // number: then that it is never to be deleted.
    static QString lineaNoEnviarNiBorrar(const QString& ruta, int numero, const QString& emision,
                                         const QStringList& cifNif)
    {
        return linea(ruta,
                     Remesar::MotivoNoEnviar(numero, emision) + QStringLiteral("; ") + Remesar::MotivoNoBorrar(cifNif));
    }
    static QString avisoNoEnviarNiBorrar(const QStringList& lineas)
    {
        return avisoNoEnviarPor(lineas, {Remesar::kQueHacerCopiasNoBorrar});
    }
    // A copy of the office without its run's moment that is the remittance this database records under its number,
    // emitted at that moment (a null moment: one within its numbering it records no more), with its blocks sent again
    // since ("CIF/NIF (remesa N)"), whose applicants (or those given) are to be remitted again after it; and the
    // message the first time: then what the clerk is to do with it.
    static QString lineaPorEnviar(const QString& ruta, int numero, const QString& emision,
                                  const QStringList& reenviados = {},
                                  const Remesar::NumeracionRemesa& n = Remesar::kNumeracionSolicitudes,
                                  std::optional<QStringList> remesarDeNuevo = std::nullopt)
    {
        QStringList deNuevo;
        for (const QString& r : reenviados) deNuevo << r.section(QLatin1Char(' '), 0, 0);
        if (remesarDeNuevo) deNuevo = *remesarDeNuevo;
        return linea(ruta, Remesar::MotivoPorEnviar(numero, emision, reenviados) +
                               (deNuevo.isEmpty() ? QString()
                                                  : QStringLiteral("; ") + Remesar::MotivoRemesarDeNuevo(n, deNuevo)));
    }
    static QString avisoPorEnviar(const QStringList& lineas)
    {
        return Remesar::kCopiasPorEnviar + QLatin1Char('\n') + lineas.join(QLatin1Char('\n'));
    }
    // A copy of the office every block of which went out again since (applicants with the later numbers); and the
    // message the first time: then that it may be deleted.
    static QString lineaReenviada(const QString& ruta, int numero, const QStringList& reenviados)
    {
        return linea(ruta, Remesar::MotivoReenviada(numero, reenviados));
    }
    static QString avisoReenviadas(const QStringList& lineas)
    {
        return avisoNoEnviarPor(lineas, {Remesar::kQueHacerCopiasReenviadas});
    }
    // The message of the copies that could not be put right (their lines), told at every putting right.
    static QString avisoSinArreglar(const QStringList& lineas)
    {
        return Remesar::kCopiasSinArreglar + QLatin1Char('\n') + lineas.join(QLatin1Char('\n')) +
               QStringLiteral("\n\n") + Remesar::kQueHaraSinArreglar;
    }
    // The message of the copies that took their final name, each naming the applicants to remit again.
    static QString avisoRenombradas(const QString& final, const QStringList& cifNif,
                                    const Remesar::NumeracionRemesa& n = Remesar::kNumeracionSolicitudes)
    {
        return Remesar::kCopiasRenombradas + QLatin1Char('\n') + linea(final, Remesar::MotivoRemesarDeNuevo(n, cifNif));
    }

    // The office's backup made by the backup window into the folder: the archive.
    QString respalda(const QString& carpeta)
    {
        tSesion suya;
        FakePrompter avisos;
        NullProgress barra;
        EXPECT_TRUE(CopiaSeguridad::HacerCopia(suya, {}, t.path(), carpeta, avisos, barra))
            << avisos.texts().join(QLatin1Char('|')).toStdString();
        return QDir(carpeta).filePath(CopiaSeguridad::kFicheroZip);
    }
    // The archive restored from the main window, as the clerk confirms it; the restored database then opened as the
    // next log-on opens it.
    void restaura(const QString& zip)
    {
        ASSERT_TRUE(Funciones::EstaSoloEnRed(datos, sesion, prompter, false));
        Funciones::ProcedimientosBD bd;
        bd.CierraBD = [this] {
            datos.Conexion(SqliteDatabase());
            presencia = HeldFile();
        };
        t.db().close();
        prompter.inputs = {CopiaSeguridad::kPreguntaCorrecto};
        prompter.answers = {Answer::Yes};
        NullProgress barra;
        ASSERT_EQ(CopiaSeguridad::Restaurar(sesion, bd, false, zip, t.folder(), prompter, barra),
                  CopiaSeguridad::Restauracion::Hecha)
            << prompter.texts().join(QLatin1Char('|')).toStdString();
        Funciones::FinProcesoExclusivo(sesion);
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path()));
        ASSERT_FALSE(db.applySharedFileSettings());
        datos.Conexion(std::move(db));
        presencia = Presence::take(t.folder(), QStringLiteral("0001"), nullptr);
        ASSERT_TRUE(presencia.isHeld());
    }

    // The temporary copies of that final name in a folder, whatever the moment of their runs.
    static QStringList temporales(const QString& carpeta, const QString& final)
    {
        return QDir(carpeta).entryList({final + QStringLiteral(".*.tmp")}, QDir::Files);
    }
    // Whether the exclusive mark is free, and whether anyone ever took it (its file is made when first taken).
    bool marcaLibre() const { return !Presence::isExclusiveMarkHeld(t.folder(), nullptr); }
    bool marcaTomada() const { return QFileInfo::exists(QDir(t.folder()).filePath(Presence::markFileName())); }

    // A column of an application's D00DE2 row.
    QVariant de2(const QString& cif, const char* campo, int sol = 1)
    {
        return t.scalar(
            QStringLiteral("SELECT %1 FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?").arg(QLatin1String(campo)),
            {cif, sol});
    }
    // The applicant's data changed and saved as the applicant window saves them (the window left open); what the
    // save told the clerk.
    QStringList cambiaSolicitante(const QString& cif,
                                  const std::function<void(Solicitantes::DatosSolicitante&)>& cambia)
    {
        Solicitantes::DatosSolicitante d;
        Solicitantes::EstadoSolicitante s;
        Error e;
        EXPECT_TRUE(datos.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {cif}, e));
        EXPECT_FALSE(Solicitantes::LeerSolicitante(datos, contexto, d, s));
        cambia(d);
        prompter.log.clear();
        EXPECT_TRUE(Solicitantes::GuardarSolicitante(datos, prompter, d, s, contexto).guardado)
            << prompter.texts().join(QStringLiteral(" | ")).toStdString();
        const QStringList dicho = prompter.texts();
        prompter.log.clear();
        return dicho;
    }
    // An applicant whose entity code the remittance's check refuses.
    void entidadIncorrecta(const QString& cif)
    {
        cambiaSolicitante(cif, [](Solicitantes::DatosSolicitante& d) {
            d.entidadFija = QStringLiteral("103000001");
            d.entidad.clear();
        });
    }
    // What corre gives, run as another workstation of this database runs: the same user with a send folder and a data
    // folder of its own, which this workstation's runs never look at.
    template <class Corre>
    auto enOtroPuesto(Corre corre)
    {
        const QString propio = sesion.sDirEnvio;
        sesion.sDirEnvio = QDir(destino.path()).filePath(QStringLiteral("envio/otro"));
        QTemporaryDir suya;
        Remesar::ServiciosRemesa otro = servicios();
        otro.carpetaDatos = suya.path();
        const auto r = corre(otro);
        sesion.sDirEnvio = propio;
        return r;
    }
    // Runs of another workstation that send again each selection of `reenvios` (indexes into `todos`) through envia,
    // numbered one after another from `numero`; then the archive `zip`, when given, restored; then the kept copies
    // put right, the clerk giving the answers given to its questions, what that tells and asks him alone left in the
    // prompter.
    template <class Bloque, class Envia>
    void reenviaYRecupera(const QList<Bloque>& todos, const QList<QList<int>>& reenvios, int numero, const QString& zip,
                          Envia envia, const std::deque<Answer>& respuestas = {})
    {
        for (const QList<int>& reenvio : reenvios) {
            QList<Bloque> seleccion;
            for (const int i : reenvio) seleccion << todos[i];
            ASSERT_EQ(enOtroPuesto([&](Remesar::ServiciosRemesa& otro) { return envia(otro, seleccion); }).numero,
                      ++numero)
                << prompter.texts().join(QLatin1Char('|')).toStdString();
        }
        if (!zip.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(restaura(zip));
        }
        prompter.log.clear();
        prompter.answers = respuestas;
        ASSERT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));
        EXPECT_TRUE(prompter.answers.empty());
    }
    // Another workstation's user (0002) on the same database.
    void otroPuesto(cClaseDatosADO& otro) { conecta(otro, t.path()); }
    // A connection of that user to the database file at ruta.
    void conecta(cClaseDatosADO& otro, const QString& ruta)
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(ruta));
        ASSERT_FALSE(db.applySharedFileSettings());
        otro.Conexion(std::move(db));
        otro.directorio(QFileInfo(ruta).path());
        otro.Usuario(QStringLiteral("0002"));
        otro.setPrompter(&prompter);
        otro.setSleeper([](int) {});
    }
    // Runs haz while the run copies its second item into the file; copiados counts the items copied.
    void alCopiarElSegundo(int& copiados, std::function<void()> haz)
    {
        progreso.alTexto = [&copiados, haz = std::move(haz)](const QString& texto) {
            if (texto.startsWith(QStringLiteral("Copiando fichero")) && ++copiados == 2) haz();
        };
    }
    QString bloqueo(const QString& cif)
    {
        return t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL WHERE FSOLCIFNIF = ?"), {cif}).toString();
    }

    QStringList lineas(const QString& ruta)
    {
        QStringList l;
        EXPECT_FALSE(TextFile::readLines(ruta, l)) << ruta.toStdString();
        return l;
    }
    static QByteArray bytes(const QString& ruta)
    {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        return f.readAll();
    }
    static void escribe(const QString& ruta, const QByteArray& contenido)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
        ASSERT_EQ(f.write(contenido), contenido.size());
    }
    // The "*" lines of a file: its blocks' applicants in order.
    QStringList bloques(const QString& ruta)
    {
        QStringList out;
        for (const QString& l : lineas(ruta))
            if (l.startsWith(QLatin1Char('*'))) out << l.mid(1);
        return out;
    }
    QStringList filas(const QString& sql, const QVariantList& params = {})
    {
        return DbSnapshot::rows(t.db(), sql, params);
    }
    // The files under a folder, by their paths inside it, in order.
    static QStringList ficheros(const QString& carpeta)
    {
        QStringList out;
        for (QDirIterator i(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); i.hasNext();)
            out << QDir(carpeta).relativeFilePath(i.next());
        out.sort();
        return out;
    }

    // Where a child run is killed: as its recording transaction (the one that inserts into the remittance table)
    // is about to commit; once it has committed, before the run does anything else; or at its first statement
    // after the commit.
    enum class Muerte { AlConfirmar, Confirmada, SentenciaSiguiente };

    // Runs corre in a child process, on a connection of its own for the same user to the database (at ruta, when
    // given), and kills it outright
    // (SIGKILL: nothing of the run's own clean-up runs) where cuando says. True when the child died there.
    bool remesaMatada(const char* tabla, Muerte cuando, const std::function<void(Remesar::ServiciosRemesa&)>& corre,
                      const QString& ruta = {})
    {
        const QString base = ruta.isEmpty() ? t.path() : ruta;
        const pid_t hijo = fork();
        if (hijo == 0) {
            struct Traza {
                QByteArray tabla;
                Muerte cuando;
                bool registrando = false;
                bool confirmada = false;
            } traza{QByteArray(tabla), cuando};
            // A statement as it starts, and (profile) once it has run.
            const auto sentencia = [](unsigned tipo, void* contexto, void* p, void* x) -> int {
                auto* m = static_cast<Traza*>(contexto);
                const char* sql = tipo == SQLITE_TRACE_STMT ? static_cast<const char*>(x)
                                                            : sqlite3_sql(static_cast<sqlite3_stmt*>(p));
                const QByteArray texto = QByteArray(sql).trimmed().toUpper();
                const bool commit = m->registrando && texto == "COMMIT";
                if (tipo == SQLITE_TRACE_PROFILE) {
                    if (commit && m->cuando == Muerte::Confirmada) ::raise(SIGKILL);
                    return 0;
                }
                if (m->confirmada) ::raise(SIGKILL);
                if (texto.startsWith("INSERT") && texto.contains(m->tabla)) {
                    m->registrando = true;
                } else if (commit) {
                    if (m->cuando == Muerte::AlConfirmar) ::raise(SIGKILL);
                    m->confirmada = m->cuando == Muerte::SentenciaSiguiente;
                }
                return 0;
            };
            SqliteDatabase db;
            if (db.open(base) || db.applySharedFileSettings()) _exit(2);
            sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, sentencia, &traza);
            FakePrompter avisos;
            cClaseDatosADO propio;
            propio.Conexion(std::move(db));
            propio.directorio(QFileInfo(base).path());
            propio.Usuario(sesion.sCodigoUsuario);
            propio.setPrompter(&avisos);
            propio.setSleeper([](int) {});
            tSesion suya;
            suya.sCodigoUsuario = sesion.sCodigoUsuario;
            suya.sTipoUsuario = sesion.sTipoUsuario;
            suya.sNombreUsuario = sesion.sNombreUsuario;
            suya.sDirEnvio = sesion.sDirEnvio;
            ProgresoRemesa barra;
            FakePrinterChoice papel;
            Remesar::ServiciosRemesa s{propio, suya, avisos, barra, papel, sonda, {}, carpetaDatos.path()};
            corre(s);
            _exit(1);
        }
        int estado = 0;
        const bool muerto = waitpid(hijo, &estado, 0) == hijo && WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL;
        // The killed run's program is gone; the next one logs the user on afresh, without the parameter values this
        // connection kept (the run wrote the user's parameter row).
        datos.Usuario(sesion.sCodigoUsuario);
        return muerto;
    }
    // The applicants that anyone holds locked.
    QStringList bloqueos()
    {
        return filas(QStringLiteral("SELECT FSOLCIFNIF FROM D00SOL WHERE ifnull(Bloqueo, '') <> '' ORDER BY 1"));
    }
};
