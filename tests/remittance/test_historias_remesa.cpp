// Office histories of remittances, generated rather than picked. Run 15 of this workstation (A) leaves its copy; two
// later runs, at A or at another workstation (B), send its applicants again or not, and may leave copies of their
// own; a foreign file may wait under the next number; a backup may be restored from the main window (the numbering
// kept) or by "/RESTAURAR" over a damaged database (the numbering lost), before or after each workstation's last
// log-on. The test plays the clerk: he follows what he is told at once (renames, deletions) and remits again, at the
// workstation that told him, whom he is told to. Then it judges what the paying agency received, in order.
//
// Histories share their beginnings: each step's outcome (the database, the folders, what the agency and the clerk
// hold) is kept while later histories start from it, so a step runs once for every history that begins with it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <cerrno>
#include <gtest/gtest.h>

#include "remittance/fichas_remesa.h"

namespace {

using Remesar::NumeracionRemesa;

// The histories' files go to a folder in memory when the system has one: the runs and the database sync every file
// they write, which on a disk made each history take a second. The system's temporary folder otherwise.
class EnMemoria {
public:
    EnMemoria()
    {
        const QFileInfo memoria(QStringLiteral("/dev/shm"));
        if (memoria.isDir() && memoria.isWritable()) qputenv("TMPDIR", "/dev/shm");
    }
    ~EnMemoria()
    {
        if (habia_)
            qputenv("TMPDIR", anterior_);
        else
            qunsetenv("TMPDIR");
    }

private:
    bool habia_ = qEnvironmentVariableIsSet("TMPDIR");
    QByteArray anterior_ = qgetenv("TMPDIR");
};

enum class Clase { Solicitudes, Fichas };
enum class Copia { Antigua, Temporal };
// How a backup is restored: none; from the main window, the live database read and its numbering kept; by
// "/RESTAURAR" at the start over a live database that cannot be read, its numbering lost.
enum class Restauracion { Ninguna, Ventana, Danada };

// The applicants: Ana, Luis and Eva may be in the copy; José, in none, goes in every later run. Made when first
// asked for: the fixture's codes are statics of another file.
const QString& jose() { return OficinaImpresion::kRemolacha; }
const QStringList& deLaCopia()
{
    static const QStringList cifNif = {OficinaImpresion::kPersona, OficinaImpresion::kGanadero, OficinaRemesa::kOtra};
    return cifNif;
}
QString nombreDe(const QString& cifNif)
{
    static const QMap<QString, QString> nombres = {{OficinaImpresion::kPersona, QStringLiteral("PÉREZ GIL ANA")},
                                                   {OficinaImpresion::kGanadero, QStringLiteral("GARCÍA LÓPEZ LUIS")},
                                                   {OficinaRemesa::kOtra, QStringLiteral("MARTÍN ROJO EVA")},
                                                   {OficinaImpresion::kRemolacha, QStringLiteral("MUÑOZ LÓPEZ JOSÉ")}};
    return nombres.value(cifNif);
}

// One history: run 15 at A leaves its copy; two later runs, each carrying José and the applicants of the copy it
// sends again; at the end each workstation logs on; a backup taken after one run may be restored.
struct Historia {
    Copia copia = Copia::Temporal;
    QList<int> reenvios;           // per applicant of the copy: bit 0 the first later run, bit 1 the second
    std::array<bool, 2> propia{};  // each later run made at A (else at B)
    std::array<bool, 2> falla{};   // each later run's copy kept: its rename refused
    bool ajeno = false;            // a foreign file of the next number waits at the first later run's target
    bool bPrimero = false;         // at the end, B logs on before A
    bool bVuelve = true;           // B logs on at the end: else its last copy stays there, as a workstation gone
    Restauracion restauracion = Restauracion::Ninguna;
    int copiaTras = -1;     // the backup taken after run 0 (15) or 1
    int restauraEn = -1;    // restored before the second later run (1); or at the end (2, 3, 4): before the first
                            // log-on, between them, after them
    bool rehusada = false;  // at A's log-on after the restore its folder takes no rename (read-only for a while)

    // Whether the database knew all along what went out: no restore, no later copy kept.
    bool sabe() const { return restauracion == Restauracion::Ninguna && !falla[0] && !falla[1]; }

    std::string nombre() const
    {
        QString n = copia == Copia::Antigua ? QStringLiteral("antigua") : QStringLiteral("temporal");
        for (int i = 0; i < reenvios.size(); ++i) {
            n += QLatin1Char('_') + QStringList{"Ana", "Luis", "Eva"}[i];
            if (reenvios[i] & 1) n += QStringLiteral("1");
            if (reenvios[i] & 2) n += QStringLiteral("2");
        }
        for (int r = 0; r < 2; ++r)
            n += QStringLiteral("_r%1%2%3").arg(r + 1).arg(propia[r] ? "aqui" : "otro", falla[r] ? "guardada" : "");
        if (ajeno) n += QStringLiteral("_ajeno");
        n += !bVuelve   ? QStringLiteral("_otroNoVuelve")
             : bPrimero ? QStringLiteral("_entraOtroYAqui")
                        : QStringLiteral("_entraAquiYOtro");
        if (restauracion != Restauracion::Ninguna)
            n += QStringLiteral("_copia%1%2En%3")
                     .arg(copiaTras)
                     .arg(restauracion == Restauracion::Ventana ? "restaurada" : "restauradaSobreDanada")
                     .arg(restauraEn) +
                 (rehusada ? QStringLiteral("Rehusada") : QString());
        return n.toStdString();
    }
};

// The values each dimension takes in a suite's histories: their product is walked, but for what rota names.
struct Dimensiones {
    QList<QList<int>> reenvios;
    QList<std::array<bool, 2>> propias{{false, false}, {false, true}, {true, false}, {true, true}};
    QList<std::array<bool, 2>> fallas{{false, false}, {false, true}, {true, false}, {true, true}};
    QList<bool> ajenos{false, true};
    QList<bool> ordenes{false, true};
    // Restores: the backup after which run, and when it is restored.
    QList<std::pair<int, int>> momentos{{-1, -1}};
    QList<Restauracion> restauraciones{Restauracion::Ninguna};
    // Where restores make the product too long to walk: each of the other choices takes one choice of applicants
    // in turn, and refuses A's renames after the restore every other time.
    bool rota = false;
};

// Every choice of later runs for one to three applicants, an applicant's choice taken no lower than the one before
// (the applicants being alike to the program).
QList<QList<int>> todosLosReenvios(int hasta)
{
    QList<QList<int>> todos;
    for (int n = 1; n <= hasta; ++n) {
        QList<int> r(n, 0);
        const std::function<void(int, int)> llena = [&](int i, int desde) {
            if (i == n) {
                todos << r;
                return;
            }
            for (int v = desde; v < 4; ++v) {
                r[i] = v;
                llena(i + 1, v);
            }
        };
        llena(0, 0);
    }
    return todos;
}

QList<Historia> historias(Copia copia, const Dimensiones& d)
{
    QList<Historia> todas;
    // In the order their steps run, so that histories that begin alike stand together.
    for (qsizetype ir = 0; ir < d.reenvios.size(); ++ir) {
        int otra = 0;  // the other choices, counted
        for (const auto& [copiaTras, restauraEn] : d.momentos)
            for (const Restauracion restauracion : d.restauraciones)
                for (const bool ajeno : d.ajenos)
                    for (const std::array<bool, 2>& propia : d.propias)
                        for (const std::array<bool, 2>& falla : d.fallas) {
                            // B holds a copy of its last run when nothing runs there after it: it may never come
                            // back to send it.
                            const bool guardaB = (!propia[1] && falla[1]) || (!propia[0] && falla[0] && propia[1]);
                            for (const int orden : {0, 1, 2}) {
                                if (orden < 2 && !d.ordenes.contains(orden == 1)) continue;
                                if (orden == 2 && (!guardaB || restauracion != Restauracion::Ninguna)) continue;
                                const int n = otra++;
                                if (d.rota && n % d.reenvios.size() != ir) continue;
                                Historia h{copia,      d.reenvios[ir], propia,       falla,     ajeno,
                                           orden == 1, orden != 2,     restauracion, copiaTras, restauraEn};
                                h.rehusada = d.rota && (n / d.reenvios.size()) % 2 == 1;
                                todas << h;
                            }
                        }
    }
    return todas;
}

// The paying agency: each remittance file in the order it reached it, with the applicants of its blocks. A file
// reaches it when it takes its final name in a send folder (the run's, the putting right's, the clerk's rename) or is
// put there under that name.
struct Agencia {
    struct Recibido {
        QString fichero;
        int numero = 0;
        QStringList solicitantes;
    };
    QList<Recibido> recibidos;

    void recibe(const QString& ruta)
    {
        Recibido r{QFileInfo(ruta).fileName(), QFileInfo(ruta).fileName().mid(12, 4).toInt(), {}};
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith('*')) r.solicitantes << QString::fromLatin1(l.mid(1)).trimmed();
        recibidos << r;
    }
};

// The system's renames, every final name told to the agency; while a run whose copy is to be kept goes, the rename of
// a copy that was not there before it is refused.
class CopiasAgencia : public Remesar::CopiasDestino {
public:
    Agencia* agencia = nullptr;
    std::optional<QSet<QString>> antes;  // the copies there before the run whose own copy is kept
    bool rehusaTodo = false;             // while a folder takes no rename
    int renombra(const QString& origen, const QString& destino) const override
    {
        if (rehusaTodo || (antes && !antes->contains(QFileInfo(origen).absoluteFilePath()))) return EACCES;
        const int e = CopiasDestino::renombra(origen, destino);
        if (!e) agencia->recibe(destino);
        return e;
    }
};

// The clerk follows what the program tells him at once, as he reads it (renames, deletions); the applicants he is told
// to remit again wait until the step he is in has ended. What he cannot follow is kept.
class Oficinista : public FakePrompter {
public:
    Agencia* agencia = nullptr;
    QStringList remesarDeNuevo;  // waiting
    QStringList avisados;        // every applicant he was told to remit again
    QStringList imposibles;      // advice that cannot be followed to a sound end

    void message(const QString& text, Icon icon, const QString& title) override
    {
        FakePrompter::message(text, icon, title);
        QStringList copias;
        for (const QString& l : text.split(QLatin1Char('\n')).mid(1)) {
            if (l.isEmpty()) break;
            copias << l;
        }
        const auto ruta = [](const QString& l) { return l.left(l.indexOf(QStringLiteral(": "))); };
        if (text.startsWith(Remesar::kCopiasRenombradas)) {
            for (const QString& l : copias) remesaDeNuevo(l);
        } else if (text.startsWith(Remesar::kCopiasPorEnviar)) {
            for (const QString& l : copias) {
                const QString final = ruta(l).left(ruta(l).indexOf(QStringLiteral(".ANE")) + 4);
                EXPECT_TRUE(QFile::rename(ruta(l), final)) << l.toStdString();
                agencia->recibe(final);
                remesaDeNuevo(l);
            }
        } else if (text.startsWith(Remesar::kCopiasNoEnviar)) {
            for (const QString& l : copias)
                if (l.contains(QStringLiteral("tiene por enviado con ese número")))
                    imposibles << l;
                else
                    EXPECT_TRUE(QFile::remove(ruta(l))) << l.toStdString();
        } else if (text.startsWith(Remesar::kCopiasAjenas)) {
            imposibles << copias;
        }
        // What could not be put right the program tries again: whether it did, the copies left at the end tell.
    }

private:
    void remesaDeNuevo(const QString& linea)
    {
        static const QRegularExpression de(QStringLiteral("vuelva a remesar la[s]? \\w+ de (.*), para que"));
        const QRegularExpressionMatch m = de.match(linea);
        if (!m.hasMatch()) return;
        for (const QString& c : m.captured(1).split(QStringLiteral(", "))) {
            if (!remesarDeNuevo.contains(c)) remesarDeNuevo << c;
            if (!avisados.contains(c)) avisados << c;
        }
    }
};

// What a history holds besides its files: what the agency received, what the clerk knows, what each run carried.
struct Estado {
    Agencia agencia;
    Oficinista oficinista;
    QMap<int, QStringList> escritos;  // by number
    QString zip;                      // the backup taken
};

class HistoriasRemesa : public EnMemoria, public OficinaFichas {
public:
    Clase clase = Clase::Solicitudes;

    explicit HistoriasRemesa(Clase c) : clase(c)
    {
        contador(14);
        contadorFichas(14);
        impresora.keepDumps = false;
        if (clase == Clase::Solicitudes) {
            parcelaRemolacha();
            for (const QString& cif : deLaCopia() + QStringList{jose()}) EXPECT_GE(cierra(cif), 0);
        } else {
            importaDiagnostico({incidencia(kPersona, 1, 1964), incidencia(kGanadero, 2, 1964),
                                incidencia(kOtra, 3, 1964), incidencia(jose(), 4, 1964)});
            int parcela = 0;
            for (const QString& cif : deLaCopia() + QStringList{jose()})
                EXPECT_EQ(ficha(cif, ++parcela, nombreDe(cif)), 1);
        }
        // Each workstation's clerk sends through his own folder, which the database keeps with his user: A's runs
        // never look at B's, but the numbering of a restored database that lost it is looked for in both.
        sesion.sDirEnvio = carpeta(QStringLiteral("aqui/envio"));
        otra.sCodigoUsuario = sesion.sCodigoUsuario;
        otra.sTipoUsuario = sesion.sTipoUsuario;
        otra.sNombreUsuario = sesion.sNombreUsuario;
        otra.sDirEnvio = carpeta(QStringLiteral("otro/envio"));
        t.exec(QStringLiteral("UPDATE M00USU SET FUSUDIRENV = ?"), {sesion.sDirEnvio});
        t.exec(QStringLiteral("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUPASS, FUSUTIPUSU, FUSUDIRENV) "
                              "VALUES (101, '0002', 'OTRO', '', 'S', ?)"),
               {otra.sDirEnvio});
        cierraBase();
        base = QDir(instantaneas.path()).filePath(QStringLiteral("antes.db3"));
        EXPECT_TRUE(QFile::copy(t.path(), base));
    }

    const NumeracionRemesa& numeracion() const
    {
        return clase == Clase::Solicitudes ? Remesar::kNumeracionSolicitudes : Remesar::kNumeracionFichas;
    }

    // What one history leaves wrong, empty when nothing.
    QStringList juzga(const Historia& h);
    // Steps run, across the histories walked so far.
    int pasos = 0;

private:
    struct Paso {
        QString clave;
        std::function<void()> hace;
    };
    // What a step left: the database, the folders, the settings and what the history holds.
    struct Instantanea {
        QString clave;
        QString carpeta;
        QStringList avisadas;
        Estado estado;
    };

    QTemporaryDir raiz;          // the folders of the workstations and the backups
    QTemporaryDir instantaneas;  // what each step left, while histories start from it
    QString base;                // the database as it was before any history
    tSesion otra;
    Estado e;
    CopiasAgencia copiasAgencia;
    QList<Instantanea> pila;

    QString carpeta(const QString& nombre) const { return QDir(raiz.path()).filePath(nombre); }
    tSesion& de(bool aqui) { return aqui ? sesion : otra; }
    void cierraBase()
    {
        datos.Conexion(SqliteDatabase());
        t.db().close();
    }
    void abreBase()
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path()));
        ASSERT_FALSE(db.applySharedFileSettings());
        datos.Conexion(std::move(db));
    }
    void conEstado(Estado estado)
    {
        e = std::move(estado);
        e.oficinista.agencia = &e.agencia;
        copiasAgencia.agencia = &e.agencia;
        copiasAgencia.antes.reset();
    }
    static void copiaArbol(const QString& desde, const QString& hasta)
    {
        QDir().mkpath(hasta);
        QDirIterator i(desde, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (i.hasNext()) {
            const QString ruta = i.next();
            const QString destino = QDir(hasta).filePath(QDir(desde).relativeFilePath(ruta));
            if (i.fileInfo().isDir())
                QDir().mkpath(destino);
            else
                EXPECT_TRUE(QFile::copy(ruta, destino)) << ruta.toStdString();
        }
    }
    void vaciaRaiz()
    {
        QDir dir(raiz.path());
        for (const QString& n : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            QFileInfo(dir.filePath(n)).isDir() ? (void)QDir(dir.filePath(n)).removeRecursively()
                                               : (void)QFile::remove(dir.filePath(n));
    }
    // The database, the folders and what the history holds as before its first step, or as after a step.
    void vuelve(const Instantanea* a)
    {
        cierraBase();
        QFile::remove(t.path());
        QFile::remove(t.path() + QStringLiteral("-journal"));
        ASSERT_TRUE(QFile::copy(a ? QDir(a->carpeta).filePath(QStringLiteral("bd")) : base, t.path()));
        vaciaRaiz();
        if (a) copiaArbol(QDir(a->carpeta).filePath(QStringLiteral("raiz")), raiz.path());
        Settings::setCopiasAvisadas(a ? a->avisadas : QStringList());
        conEstado(a ? a->estado : Estado());
        abreBase();
    }
    void guarda(const QString& clave)
    {
        Instantanea a{clave, QDir(instantaneas.path()).filePath(QString::number(pila.size())),
                      Settings::copiasAvisadas(), e};
        QDir(a.carpeta).removeRecursively();
        QDir().mkpath(a.carpeta);
        cierraBase();
        EXPECT_TRUE(QFile::copy(t.path(), QDir(a.carpeta).filePath(QStringLiteral("bd"))));
        copiaArbol(raiz.path(), QDir(a.carpeta).filePath(QStringLiteral("raiz")));
        abreBase();
        pila << a;
    }
    // The steps run from the last step it shares with the history walked before.
    void recorre(const QList<Paso>& pasosHistoria)
    {
        qsizetype comun = 0;
        while (comun < pila.size() && comun < pasosHistoria.size() - 1 &&
               pila[comun].clave == pasosHistoria[comun].clave)
            ++comun;
        pila.resize(comun);
        vuelve(comun > 0 ? &pila.last() : nullptr);
        for (qsizetype i = comun; i < pasosHistoria.size(); ++i) {
            if (::testing::Test::HasFatalFailure()) return;
            pasosHistoria[i].hace();
            ++pasos;
            if (i + 1 < pasosHistoria.size()) guarda(pasosHistoria[i].clave);
        }
    }
    QList<Paso> pasosDe(const Historia& h);

    QStringList copiasEn(const QString& carpetaEnvio) const
    {
        return QDir(carpetaEnvio).entryList({QStringLiteral("*.tmp")}, QDir::Files);
    }
    // A run of these applicants at A or at B, telematic, its copy kept when asked; its number (0 when nothing was
    // recorded).
    int corre(bool aqui, const QStringList& cifNif, bool guardada = false)
    {
        if (guardada) {
            QSet<QString> antes;
            for (const tSesion* s : {&sesion, &otra})
                for (const QString& c : copiasEn(s->sDirEnvio))
                    antes.insert(QFileInfo(QDir(s->sDirEnvio).filePath(c)).absoluteFilePath());
            copiasAgencia.antes = antes;
        }
        Remesar::ServiciosRemesa s{
            datos,        de(aqui),
            e.oficinista, progreso,
            impresora,    sonda,
            {},           carpeta(aqui ? QStringLiteral("aqui/datos") : QStringLiteral("otro/datos")),
            copiasAgencia};
        int numero = 0;
        if (clase == Clase::Solicitudes) {
            QList<Remesar::SolicitudRemesa> seleccion;
            for (const QString& c : cifNif) seleccion << OficinaRemesa::sel(c, nombreDe(c));
            const Remesar::ResultadoRemesa r = Remesar::ProcesoRemesar(s, seleccion, {true, {}, false}, false);
            EXPECT_EQ(r.remesadas.size(), cifNif.size()) << e.oficinista.texts().join(QLatin1Char('|')).toStdString();
            numero = r.registrada ? r.numero : 0;
        } else {
            QList<RemesarIncidencias::FichaRemesa> seleccion;
            for (const QString& c : cifNif) seleccion << OficinaFichas::sel(c, nombreDe(c), 1);
            const RemesarIncidencias::ResultadoRemesaFichas r =
                RemesarIncidencias::ProcesoRemesarFichas(s, seleccion, {true, {}, false});
            EXPECT_EQ(r.remesadas.size(), cifNif.size()) << e.oficinista.texts().join(QLatin1Char('|')).toStdString();
            numero = r.registrada ? r.numero : 0;
        }
        copiasAgencia.antes.reset();
        if (numero) e.escritos[numero] = cifNif;
        return numero;
    }
    // The applicants the clerk was told to remit again, remitted at that workstation, until nothing more is asked.
    void remesaDeNuevo(bool aqui)
    {
        for (int vueltas = 0; !e.oficinista.remesarDeNuevo.isEmpty(); ++vueltas) {
            ASSERT_LT(vueltas, 5) << "remitted again without end";
            const QStringList cifNif = std::exchange(e.oficinista.remesarDeNuevo, {});
            EXPECT_GT(corre(aqui, cifNif), 0);
        }
    }
    // A workstation's log-on, and what it told the clerk followed there.
    void entra(bool aqui)
    {
        if (Error x = Remesar::RecuperaCopias(datos, de(aqui), e.oficinista, {}, copiasAgencia))
            ADD_FAILURE() << x.description.toStdString();
        remesaDeNuevo(aqui);
    }
    // The backup restored at A: from the main window, or by "/RESTAURAR" at the start over a database that cannot
    // be read; then A's log-on.
    void restauraBase(Restauracion como, bool rehusada)
    {
        if (como == Restauracion::Ventana) {
            restaura(e.zip);
        } else {
            cierraBase();
            presencia = HeldFile();
            {
                QFile f(t.path());
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                ASSERT_EQ(f.write(QByteArray(100, '\x5a')), 100);
            }
            FakePrompter avisos;
            avisos.inputs = {CopiaSeguridad::kPreguntaCorrecto};
            NullProgress barra;
            tSesion arranque;
            ASSERT_TRUE(CopiaSeguridad::TomaMarcaRestauracion(t.folder(), arranque, avisos));
            ASSERT_EQ(CopiaSeguridad::Restaurar(arranque, {}, true, e.zip, t.folder(), avisos, barra),
                      CopiaSeguridad::Restauracion::Hecha)
                << avisos.texts().join(QLatin1Char('|')).toStdString();
            Funciones::FinProcesoExclusivo(arranque);
            EXPECT_TRUE(avisos.texts().join(QLatin1Char('|')).contains(QStringLiteral("No se ha podido conservar")));
            abreBase();
            presencia = Presence::take(t.folder(), QStringLiteral("0001"), nullptr);
            ASSERT_TRUE(presencia.isHeld());
        }
        copiasAgencia.rehusaTodo = rehusada;
        entra(true);
        copiasAgencia.rehusaTodo = false;
    }
};

QList<HistoriasRemesa::Paso> HistoriasRemesa::pasosDe(const Historia& h)
{
    QList<Paso> p;
    const QStringList copia15 = deLaCopia().mid(0, h.reenvios.size());
    const QString fichero15 = Remesar::NombreFichero(numeracion(), kEntidad, 15, QStringLiteral("03"));
    // Run 15 at A leaves its copy, its rename refused; the early kind under the name the release before gave it,
    // recorded nowhere.
    p << Paso{QStringLiteral("15 %1 %2").arg(int(h.copia)).arg(copia15.size()), [=, this] {
                  ASSERT_EQ(corre(true, copia15, true), 15);
                  const QStringList temporales = copiasEn(sesion.sDirEnvio);
                  ASSERT_EQ(temporales.size(), 1);
                  if (h.copia == Copia::Antigua) {
                      EXPECT_TRUE(QFile::rename(QDir(sesion.sDirEnvio).filePath(temporales[0]),
                                                QDir(sesion.sDirEnvio).filePath(fichero15 + QStringLiteral(".tmp"))));
                      t.exec(QStringLiteral("DELETE FROM M00CTM"));
                  }
              }};
    const auto respaldo = [&](int tras) {
        if (h.copiaTras == tras)
            p << Paso{QStringLiteral("copia"), [this] {
                          QDir().mkpath(carpeta(QStringLiteral("copias")));
                          e.zip = respalda(carpeta(QStringLiteral("copias")));
                      }};
    };
    const auto restauracion = [&](int en) {
        if (h.restauraEn == en)
            p << Paso{QStringLiteral("restaurada %1 %2").arg(int(h.restauracion)).arg(h.rehusada),
                      [this, como = h.restauracion, rehusada = h.rehusada] { restauraBase(como, rehusada); }};
    };
    respaldo(0);
    for (int run = 1; run <= 2; ++run) {
        const bool aqui = h.propia[run - 1];
        if (run == 1 && h.ajeno)
            // Another database of the office sent 16, none of this one's applicants, through the same folder.
            p << Paso{QStringLiteral("ajeno %1").arg(aqui), [=, this] {
                          const QString envio = de(aqui).sDirEnvio;
                          QDir().mkpath(envio);
                          const QString ajeno = QDir(envio).filePath(QString(fichero15).replace(12, 4, "0016"));
                          escribe(ajeno, "*99999999R\n");
                          e.agencia.recibe(ajeno);
                      }};
        QStringList cifNif{jose()};
        for (int i = 0; i < h.reenvios.size(); ++i)
            if (h.reenvios[i] & run) cifNif << deLaCopia()[i];
        p << Paso{QStringLiteral("r%1 %2 %3 %4").arg(run).arg(aqui).arg(cifNif.join(',')).arg(h.falla[run - 1]),
                  [=, this, guardada = h.falla[run - 1]] {
                      EXPECT_GT(corre(aqui, cifNif, guardada), 0);
                      remesaDeNuevo(aqui);
                  }};
        respaldo(run);
        if (run == 1) restauracion(1);
    }
    // Each workstation logs on, in the history's order, the backup restored before, between or after.
    const QList<bool> orden = !h.bVuelve   ? QList<bool>{true}
                              : h.bPrimero ? QList<bool>{false, true}
                                           : QList<bool>{true, false};
    for (int i = 0; i <= 2; ++i) {
        restauracion(2 + i);
        if (i < orden.size())
            p << Paso{QStringLiteral("entra %1").arg(orden[i]), [this, aqui = orden[i]] { entra(aqui); }};
    }
    // Then each again, until every copy is put right.
    p << Paso{QStringLiteral("fin"), [this, vuelve = h.bVuelve] {
                  for (int vuelta = 0; vuelta < 2; ++vuelta) {
                      entra(true);
                      if (vuelve) entra(false);
                  }
              }};
    return p;
}

QStringList HistoriasRemesa::juzga(const Historia& h)
{
    recorre(pasosDe(h));
    if (::testing::Test::HasFatalFailure()) return {QStringLiteral("stopped")};
    const Agencia& agencia = e.agencia;
    QStringList mal = e.oficinista.imposibles;
    // No copy of the office is left behind, but at a workstation that never came back: what it holds never went.
    QSet<int> varados;
    for (const tSesion* s : {&sesion, &otra})
        for (const QString& f : copiasEn(s->sDirEnvio)) {
            if (s == &otra && !h.bVuelve)
                varados.insert(f.mid(12, 4).toInt());
            else
                mal << QStringLiteral("left: ") + f;
        }
    QSet<int> numeros;
    for (const Agencia::Recibido& r : agencia.recibidos)
        if (numeros.contains(r.numero))
            mal << QStringLiteral("number %1 received twice").arg(r.numero);
        else
            numeros.insert(r.numero);
    // Each applicant's newest block received, and last; an older one after a newer only for an applicant the clerk
    // was told to remit again, and did. What stayed at a workstation gone is none of them.
    for (const QString& cif : deLaCopia() + QStringList{jose()}) {
        int masNuevo = 0;
        for (auto i = e.escritos.cbegin(); i != e.escritos.cend(); ++i)
            if (i.value().contains(cif) && !varados.contains(i.key())) masNuevo = std::max(masNuevo, i.key());
        if (!masNuevo) continue;
        QList<int> llegados;
        for (const Agencia::Recibido& r : agencia.recibidos)
            if (r.solicitantes.contains(cif)) llegados << r.numero;
        if (llegados.value(llegados.size() - 1) != masNuevo)
            mal << QStringLiteral("%1: its newest block (%2) is not the last received").arg(cif).arg(masNuevo);
        for (int i = 1; i < llegados.size(); ++i)
            if (llegados[i] < *std::max_element(llegados.begin(), llegados.begin() + i) &&
                !e.oficinista.avisados.contains(cif))
                mal << QStringLiteral("%1: block %2 received after a newer one, untold").arg(cif).arg(llegados[i]);
    }
    // Where the database knew what went out, no file reaches the agency that brings nobody anything newer than what
    // it holds: nobody is received more often than the runs sent him.
    if (h.sabe()) {
        QHash<QString, int> tiene;
        for (const Agencia::Recibido& r : agencia.recibidos) {
            bool trae = false;
            for (const QString& cif : r.solicitantes) {
                trae = trae || r.numero > tiene.value(cif);
                tiene[cif] = std::max(tiene.value(cif), r.numero);
            }
            if (!trae) mal << QStringLiteral("%1 brings nothing newer").arg(r.fichero);
        }
    }
    if (qEnvironmentVariableIsSet("VER")) mal << "ver";
    if (!mal.isEmpty()) {
        QStringList recibido;
        for (const Agencia::Recibido& r : agencia.recibidos)
            recibido << QStringLiteral("%1[%2]").arg(r.numero).arg(r.solicitantes.join(QLatin1Char(',')));
        mal << QStringLiteral("received: ") + recibido.join(QLatin1Char(' '));
        mal << QStringLiteral("told: ") + e.oficinista.texts().join(QStringLiteral(" || "));
    }
    return mal;
}

void recorre(Clase clase, Copia copia, const Dimensiones& d)
{
    HistoriasRemesa oficina(clase);
    int malas = 0;
    // Only the histories whose name holds this text, when given: to follow one of them.
    const QString solo = qEnvironmentVariable("SURCANO_HISTORIA");
    const QList<Historia> todas = historias(copia, d);
    for (const Historia& h : todas) {
        if (!solo.isEmpty() && !QString::fromStdString(h.nombre()).contains(solo)) continue;
        const QStringList mal = oficina.juzga(h);
        if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << h.nombre();
            return;
        }
        if (mal.isEmpty()) continue;
        ++malas;
        ADD_FAILURE() << h.nombre() << ":\n  " << mal.join(QStringLiteral("\n  ")).toStdString();
    }
    EXPECT_EQ(malas, 0);
    ::testing::Test::RecordProperty("historias", int(todas.size()));
    ::testing::Test::RecordProperty("pasos", oficina.pasos);
}

// Without a restore: every choice of one or two applicants, and three sent again together or each by another run;
// each later run at either workstation, its copy kept or not; a foreign file or not; the log-ons in either order, or
// B never back while it holds a copy.
Dimensiones sinRestaurar()
{
    Dimensiones d;
    for (const QList<int>& r : todosLosReenvios(2)) d.reenvios << r;
    d.reenvios << QList<int>{1, 1, 1} << QList<int>{0, 1, 2};
    return d;
}

// A backup taken after a run restored by either path, before the second later run or at the end (before the first
// log-on, between them, after them), with each choice of workstations and kept copies and the log-ons in either order;
// the choices of applicants taken in turn, and A's renames refused after the restore every other time.
Dimensiones restaurada(int copiaTras)
{
    Dimensiones d;
    d.reenvios = {{1}, {0, 2}, {3}, {1, 1, 1}, {0}};
    d.ajenos = {false};
    for (int en = 1; en <= 4; ++en) d.momentos << std::pair<int, int>{copiaTras, en};
    d.momentos.removeFirst();
    d.restauraciones = {Restauracion::Ventana, Restauracion::Danada};
    d.rota = true;
    return d;
}

// A suite for each kind, copy and restore, so that ctest runs them side by side.
#define HISTORIAS(Suite, clase, copia, dimensiones)                  \
    TEST(Suite, EachApplicantsNewestBlockArrivesLastAndNoCopyIsLeft) \
    {                                                                \
        recorre(Clase::clase, Copia::copia, dimensiones);            \
    }
#define HISTORIAS_DE(Prefijo, clase, copia)                       \
    HISTORIAS(Prefijo, clase, copia, sinRestaurar())              \
    HISTORIAS(Prefijo##Restaurada15, clase, copia, restaurada(0)) \
    HISTORIAS(Prefijo##Restaurada1, clase, copia, restaurada(1))

HISTORIAS_DE(HistoriasSolicitudesAntiguas, Solicitudes, Antigua)
HISTORIAS_DE(HistoriasSolicitudesTemporales, Solicitudes, Temporal)
HISTORIAS_DE(HistoriasFichasAntiguas, Fichas, Antigua)
HISTORIAS_DE(HistoriasFichasTemporales, Fichas, Temporal)

}  // namespace
