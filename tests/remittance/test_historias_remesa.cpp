// Office histories of remittances, generated rather than picked: a copy of run 15 left at this workstation's send
// folder, its applicants sent again or not by later runs of this workstation or another, a number passed over, a
// backup restored. The test plays the clerk: it answers the program's questions truthfully from what the paying
// agency received, follows every piece of advice to its end (renames, deletions, applicants remitted again), and
// then judges what the agency received, in order.
#include <QDir>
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

// One history: run 15 from this workstation leaves its copy, then two later runs, each carrying José and the
// applicants of the copy it sends again; a backup taken after one run restored after a later one.
struct Historia {
    Copia copia = Copia::Temporal;
    QList<int> reenvios;                    // per applicant of the copy: bit 0 the first later run, bit 1 the second
    std::array<bool, 2> propia{};           // each later run made at this workstation (else at another)
    bool saltado = false;                   // a file of the next number waits at the first later run's target
    int copiaTras = -1, restauraTras = -1;  // runs 0 (15), 1 and 2: the backup taken after one, restored after one

    std::string nombre() const
    {
        QString n = copia == Copia::Antigua ? QStringLiteral("antigua") : QStringLiteral("temporal");
        for (int i = 0; i < reenvios.size(); ++i) {
            n += QLatin1Char('_') + QStringList{"Ana", "Luis", "Eva"}[i];
            if (reenvios[i] & 1) n += QStringLiteral("1");
            if (reenvios[i] & 2) n += QStringLiteral("2");
        }
        for (int r = 0; r < 2; ++r)
            n += propia[r] ? QStringLiteral("_r%1aqui").arg(r + 1) : QStringLiteral("_r%1otro").arg(r + 1);
        if (saltado) n += QStringLiteral("_saltado");
        if (copiaTras >= 0) n += QStringLiteral("_copia%1restaurada%2").arg(copiaTras).arg(restauraTras);
        return n.toStdString();
    }
};

// Every history of a copy kind and a restore (none: -1, -1; or a backup taken after run 15 or the first later run,
// restored after a later run): one to three applicants in the copy, each sent again by no later run, by one or by
// both (an applicant's choice taken no lower than the one before, the applicants being alike to the program), each
// later run at either workstation, a number passed over or not.
QList<Historia> historias(Copia copia, int copiaTras, int restauraTras)
{
    QList<QList<int>> reenvios;
    for (int n = 1; n <= 3; ++n) {
        QList<int> r(n, 0);
        const std::function<void(int, int)> llena = [&](int i, int desde) {
            if (i == n) {
                reenvios << r;
                return;
            }
            for (int v = desde; v < 4; ++v) {
                r[i] = v;
                llena(i + 1, v);
            }
        };
        llena(0, 0);
    }
    QList<Historia> todas;
    for (const QList<int>& r : reenvios)
        for (int propias = 0; propias < 4; ++propias)
            for (const bool saltado : {false, true})
                todas << Historia{copia, r, {bool(propias & 1), bool(propias & 2)}, saltado, copiaTras, restauraTras};
    return todas;
}

// The paying agency: each remittance file in the order it reached it, with the applicants of its blocks. A file
// reaches it when it takes its final name in a send folder (a run's, the putting right's, the clerk's rename) or is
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
    // Whether any of those numbers carried the applicant.
    bool llevaron(const QList<int>& numeros, const QString& cifNif) const
    {
        for (const Recibido& r : recibidos)
            if (numeros.contains(r.numero) && r.solicitantes.contains(cifNif)) return true;
        return false;
    }
};

// The system's renames, refused for the next copies when asked, and every final name given in a send folder told
// to the agency.
class CopiasAgencia : public Remesar::CopiasDestino {
public:
    Agencia* agencia = nullptr;
    mutable int rehusar = 0;
    int renombra(const QString& origen, const QString& destino) const override
    {
        if (rehusar > 0) {
            --rehusar;
            return EACCES;
        }
        const int e = CopiasDestino::renombra(origen, destino);
        if (!e) agencia->recibe(destino);
        return e;
    }
};

// The clerk: answers the question about a copy from what the agency received, and follows what the program tells
// him at once, as he reads it (renames, deletions); the applicants he is told to remit again wait until the run he
// is in has ended. What he cannot follow is kept.
class Oficinista : public FakePrompter {
public:
    Agencia* agencia = nullptr;
    QStringList remesarDeNuevo;  // waiting
    QStringList avisados;        // every applicant he was told to remit again
    QStringList imposibles;      // advice that cannot be followed to a sound end

    Answer ask(const QString& text, Buttons botones, Answer defecto, Icon icon, const QString& title) override
    {
        FakePrompter::ask(text, botones, defecto, icon, title);
        if (!text.startsWith(QStringLiteral("La copia "))) return defecto;
        const QList<int> numeros = tramos(entre(text, QStringLiteral(" la remesa "), QStringLiteral(", enviada")) +
                                          entre(text, QStringLiteral(" las remesas "), QStringLiteral(", enviadas")));
        QStringList cifNif = entre(text, QStringLiteral("los bloques de todos estos: "), QStringLiteral("?"))
                                 .split(QStringLiteral(", "), Qt::SkipEmptyParts);
        if (cifNif.isEmpty()) cifNif << entre(text, QStringLiteral("de nuevo el bloque de "), QStringLiteral("?"));
        EXPECT_FALSE(numeros.isEmpty()) << text.toStdString();
        for (const QString& c : cifNif)
            if (!agencia->llevaron(numeros, c)) return Answer::No;
        return Answer::Yes;
    }

    void message(const QString& text, Icon icon, const QString& title) override
    {
        FakePrompter::message(text, icon, title);
        const QStringList lineas = text.split(QLatin1Char('\n'));
        const auto copias = [&] {
            QStringList l;
            for (const QString& x : lineas.mid(1)) {
                if (x.isEmpty()) break;
                l << x;
            }
            return l;
        };
        if (text.startsWith(Remesar::kCopiasRenombradas)) {
            for (const QString& l : copias()) remesaDeNuevo(l);
        } else if (text.startsWith(Remesar::kCopiasPorEnviar)) {
            for (const QString& l : copias()) {
                const QString ruta = l.left(l.indexOf(QStringLiteral(": ")));
                const QString final = ruta.left(ruta.indexOf(QStringLiteral(".ANE")) + 4);
                EXPECT_TRUE(QFile::rename(ruta, final)) << l.toStdString();
                agencia->recibe(final);
                remesaDeNuevo(l);
            }
        } else if (text.startsWith(Remesar::kCopiasNoEnviar)) {
            for (const QString& l : copias()) {
                if (l.contains(QStringLiteral("tiene por enviado con ese número")))
                    imposibles << l;
                else
                    EXPECT_TRUE(QFile::remove(l.left(l.indexOf(QStringLiteral(": "))))) << l.toStdString();
            }
        } else if (text.startsWith(Remesar::kCopiasAjenas) || text.startsWith(Remesar::kCopiasSinArreglar)) {
            imposibles << copias();
        }
    }

private:
    static QString entre(const QString& texto, const QString& inicio, const QString& fin)
    {
        const qsizetype i = texto.indexOf(inicio);
        if (i < 0) return {};
        const qsizetype desde = i + inicio.size();
        return texto.mid(desde, texto.indexOf(fin, desde) - desde);
    }
    // "16", "16 y 17", "16 a 18, 20 y 22".
    static QList<int> tramos(const QString& texto)
    {
        QList<int> numeros;
        for (const QString& parte : texto.split(QRegularExpression(QStringLiteral(", | y ")), Qt::SkipEmptyParts)) {
            const QStringList ab = parte.split(QStringLiteral(" a "));
            for (int n = ab.value(0).toInt(); n <= ab.value(ab.size() - 1).toInt(); ++n) numeros << n;
        }
        return numeros;
    }
    void remesaDeNuevo(const QString& linea)
    {
        const QString de = entre(linea, QStringLiteral("vuelva a remesar "), QStringLiteral(", para que"));
        if (de.isEmpty()) return;
        const QStringList cifNif = de.mid(de.indexOf(QStringLiteral(" de ")) + 4).split(QStringLiteral(", "));
        for (const QString& c : cifNif) {
            if (!remesarDeNuevo.contains(c)) remesarDeNuevo << c;
            if (!avisados.contains(c)) avisados << c;
        }
    }
};

class HistoriasRemesa : public EnMemoria, public OficinaFichas {
public:
    Clase clase = Clase::Solicitudes;
    QString base;  // the database as it was before any history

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
        datos.Conexion(SqliteDatabase());
        t.db().close();
        base = t.folder() + QStringLiteral("/antes.db3");
        EXPECT_TRUE(QFile::copy(t.path(), base));
    }

    const NumeracionRemesa& numeracion() const
    {
        return clase == Clase::Solicitudes ? Remesar::kNumeracionSolicitudes : Remesar::kNumeracionFichas;
    }

    // What one history leaves wrong, empty when nothing.
    QStringList juzga(const Historia& h);

private:
    QTemporaryDir* raiz = nullptr;
    tSesion otra;
    Agencia agencia;
    CopiasAgencia copiasAgencia;
    Oficinista oficinista;
    QMap<int, QStringList> escritos;  // what each run carried, by its number

    QString carpeta(const QString& nombre) const { return QDir(raiz->path()).filePath(nombre); }
    // The database as it was before any history, opened as a log-on opens it.
    void empieza()
    {
        datos.Conexion(SqliteDatabase());
        t.db().close();
        QFile::remove(t.path());
        ASSERT_TRUE(QFile::copy(base, t.path()));
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path()));
        ASSERT_FALSE(db.applySharedFileSettings());
        datos.Conexion(std::move(db));
        Settings::setCopiasAvisadas({});
        sesion.sDirEnvio = carpeta(QStringLiteral("aqui/envio"));
        otra.sCodigoUsuario = sesion.sCodigoUsuario;
        otra.sTipoUsuario = sesion.sTipoUsuario;
        otra.sNombreUsuario = sesion.sNombreUsuario;
        otra.sDirEnvio = carpeta(QStringLiteral("otro/envio"));
        agencia = {};
        copiasAgencia.agencia = &agencia;
        copiasAgencia.rehusar = 0;
        oficinista = Oficinista();
        oficinista.agencia = &agencia;
        escritos.clear();
    }
    // A run of these applicants at this workstation or at the other, telematic; its number (0 when nothing was
    // recorded).
    int corre(bool aqui, const QStringList& cifNif)
    {
        Remesar::ServiciosRemesa s{
            datos,        aqui ? sesion : otra,
            oficinista,   progreso,
            impresora,    sonda,
            {},           carpeta(aqui ? QStringLiteral("aqui/datos") : QStringLiteral("otro/datos")),
            copiasAgencia};
        int numero = 0;
        if (clase == Clase::Solicitudes) {
            QList<Remesar::SolicitudRemesa> seleccion;
            for (const QString& c : cifNif) seleccion << OficinaRemesa::sel(c, nombreDe(c));
            const Remesar::ResultadoRemesa r = Remesar::ProcesoRemesar(s, seleccion, {true, {}, false}, false);
            EXPECT_EQ(r.remesadas.size(), cifNif.size()) << oficinista.texts().join(QLatin1Char('|')).toStdString();
            numero = r.registrada ? r.numero : 0;
        } else {
            QList<RemesarIncidencias::FichaRemesa> seleccion;
            for (const QString& c : cifNif) seleccion << OficinaFichas::sel(c, nombreDe(c), 1);
            const RemesarIncidencias::ResultadoRemesaFichas r =
                RemesarIncidencias::ProcesoRemesarFichas(s, seleccion, {true, {}, false});
            EXPECT_EQ(r.remesadas.size(), cifNif.size()) << oficinista.texts().join(QLatin1Char('|')).toStdString();
            numero = r.registrada ? r.numero : 0;
        }
        if (numero) escritos[numero] = cifNif;
        return numero;
    }
    // This workstation's log-on, then the applicants the clerk was told to remit again, remitted there, until
    // nothing more is asked of him.
    void entra()
    {
        if (Error e = Remesar::RecuperaCopias(datos, sesion, oficinista, {}, copiasAgencia))
            ADD_FAILURE() << e.description.toStdString();
        for (int vueltas = 0; !oficinista.remesarDeNuevo.isEmpty(); ++vueltas) {
            ASSERT_LT(vueltas, 5) << "remitted again without end";
            const QStringList cifNif = std::exchange(oficinista.remesarDeNuevo, {});
            EXPECT_GT(corre(true, cifNif), 0);
        }
    }
};

QStringList HistoriasRemesa::juzga(const Historia& h)
{
    QTemporaryDir carpetaHistoria;
    raiz = &carpetaHistoria;
    empieza();
    const QString fichero15 = numeracion().prefijo == QLatin1String("REM")
                                  ? Remesar::NombreFicheroRemesa(kEntidad, 15, QStringLiteral("03"))
                                  : RemesarIncidencias::NombreFicheroRemesaFichas(kEntidad, 15, QStringLiteral("03"));
    QStringList copia15 = deLaCopia().mid(0, h.reenvios.size());
    QString zip;
    const auto trasRun = [&](int run) {
        if (h.copiaTras == run) {
            QDir().mkpath(carpeta(QStringLiteral("copias")));
            zip = respalda(carpeta(QStringLiteral("copias")));
        }
        if (h.restauraTras == run) {
            restaura(zip);
            entra();
        }
    };
    // Run 15 leaves its copy: its rename refused, as a run whose rename failed leaves it; the early kind under the
    // name the release before gave it and recorded nowhere.
    copiasAgencia.rehusar = 1;
    if (corre(true, copia15) != 15) return {QStringLiteral("run 15 not recorded")};
    const QStringList temporales = QDir(sesion.sDirEnvio).entryList({QStringLiteral("*.tmp")}, QDir::Files);
    if (temporales.size() != 1) return {QStringLiteral("run 15 left no copy")};
    if (h.copia == Copia::Antigua) {
        const QString dejada = QDir(sesion.sDirEnvio).filePath(temporales[0]);
        EXPECT_TRUE(QFile::rename(dejada, QDir(sesion.sDirEnvio).filePath(fichero15 + QStringLiteral(".tmp"))));
        t.exec(QStringLiteral("DELETE FROM M00CTM"));
    }
    trasRun(0);
    for (int run = 1; run <= 2; ++run) {
        const bool aqui = h.propia[run - 1];
        if (run == 1 && h.saltado) {
            // Another database of the office sent 16 through the same folder.
            const QString envio = aqui ? sesion.sDirEnvio : otra.sDirEnvio;
            QDir().mkpath(envio);
            const QString ajeno = QDir(envio).filePath(QString(fichero15).replace(12, 4, QStringLiteral("0016")));
            escribe(ajeno, "*99999999R\n");
            agencia.recibe(ajeno);
        }
        QStringList cifNif{jose()};
        for (int i = 0; i < h.reenvios.size(); ++i)
            if (h.reenvios[i] & run) cifNif << deLaCopia()[i];
        if (!corre(aqui, cifNif)) return {QStringLiteral("run %1 not recorded").arg(run)};
        if (aqui) entra();  // what the run told the clerk, followed
        trasRun(run);
    }
    entra();
    entra();

    QStringList mal = oficinista.imposibles;
    // No copy of the office is left behind.
    for (const QString& envio : {sesion.sDirEnvio, otra.sDirEnvio})
        for (const QString& f : QDir(envio).entryList({QStringLiteral("*.tmp")}, QDir::Files))
            mal << QStringLiteral("left: ") + f;
    QSet<int> numeros;
    for (const Agencia::Recibido& r : agencia.recibidos)
        if (numeros.contains(r.numero))
            mal << QStringLiteral("number %1 received twice").arg(r.numero);
        else
            numeros.insert(r.numero);
    for (const QString& cif : deLaCopia() + QStringList{jose()}) {
        int masNuevo = 0;
        for (auto i = escritos.cbegin(); i != escritos.cend(); ++i)
            if (i.value().contains(cif)) masNuevo = std::max(masNuevo, i.key());
        if (!masNuevo) continue;
        QList<int> llegados;
        for (const Agencia::Recibido& r : agencia.recibidos)
            if (r.solicitantes.contains(cif)) llegados << r.numero;
        if (llegados.value(llegados.size() - 1) != masNuevo)
            mal << QStringLiteral("%1: its newest block (%2) is not the last received").arg(cif).arg(masNuevo);
        for (int i = 1; i < llegados.size(); ++i)
            if (llegados[i] < *std::max_element(llegados.begin(), llegados.begin() + i) &&
                !oficinista.avisados.contains(cif))
                mal << QStringLiteral("%1: block %2 received after a newer one, untold").arg(cif).arg(llegados[i]);
    }
    if (!mal.isEmpty()) {
        QStringList recibido;
        for (const Agencia::Recibido& r : agencia.recibidos)
            recibido << QStringLiteral("%1[%2]").arg(r.numero).arg(r.solicitantes.join(QLatin1Char(',')));
        mal << QStringLiteral("received: ") + recibido.join(QLatin1Char(' '));
        mal << QStringLiteral("told: ") + oficinista.texts().join(QStringLiteral(" || "));
    }
    return mal;
}

void recorre(Clase clase, Copia copia, int copiaTras, int restauraTras)
{
    HistoriasRemesa oficina(clase);
    int malas = 0;
    for (const Historia& h : historias(copia, copiaTras, restauraTras)) {
        const QStringList mal = oficina.juzga(h);
        if (mal.isEmpty()) continue;
        ++malas;
        ADD_FAILURE() << h.nombre() << ":\n  " << mal.join(QStringLiteral("\n  ")).toStdString();
    }
    EXPECT_EQ(malas, 0);
}

// A suite for each kind, copy and restore, so that ctest runs them side by side.
#define HISTORIAS(Suite, clase, copia, copiaTras, restauraTras)       \
    TEST(Suite, EachApplicantsNewestBlockArrivesLastAndNoCopyIsLeft)  \
    {                                                                 \
        recorre(Clase::clase, Copia::copia, copiaTras, restauraTras); \
    }
HISTORIAS(HistoriasSolicitudesAntiguas, Solicitudes, Antigua, -1, -1)
HISTORIAS(HistoriasSolicitudesAntiguasRestaurada15En1, Solicitudes, Antigua, 0, 1)
HISTORIAS(HistoriasSolicitudesAntiguasRestaurada15En2, Solicitudes, Antigua, 0, 2)
HISTORIAS(HistoriasSolicitudesAntiguasRestaurada1En2, Solicitudes, Antigua, 1, 2)
HISTORIAS(HistoriasSolicitudesTemporales, Solicitudes, Temporal, -1, -1)
HISTORIAS(HistoriasSolicitudesTemporalesRestaurada15En1, Solicitudes, Temporal, 0, 1)
HISTORIAS(HistoriasSolicitudesTemporalesRestaurada15En2, Solicitudes, Temporal, 0, 2)
HISTORIAS(HistoriasSolicitudesTemporalesRestaurada1En2, Solicitudes, Temporal, 1, 2)
HISTORIAS(HistoriasFichasAntiguas, Fichas, Antigua, -1, -1)
HISTORIAS(HistoriasFichasAntiguasRestaurada15En1, Fichas, Antigua, 0, 1)
HISTORIAS(HistoriasFichasAntiguasRestaurada15En2, Fichas, Antigua, 0, 2)
HISTORIAS(HistoriasFichasAntiguasRestaurada1En2, Fichas, Antigua, 1, 2)
HISTORIAS(HistoriasFichasTemporales, Fichas, Temporal, -1, -1)
HISTORIAS(HistoriasFichasTemporalesRestaurada15En1, Fichas, Temporal, 0, 1)
HISTORIAS(HistoriasFichasTemporalesRestaurada15En2, Fichas, Temporal, 0, 2)
HISTORIAS(HistoriasFichasTemporalesRestaurada1En2, Fichas, Temporal, 1, 2)

}  // namespace
