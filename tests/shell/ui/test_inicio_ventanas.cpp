#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "shell/db/cclasedatosado.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/inicio.h"
#include "shell/session/puesto_captura.h"
#include "shell/db/schema.h"
#include "shell/session/sesion.h"
#include "shell/upgrade/actualizacion_propia.h"
#include "shell/upgrade/funciones_actualizar.h"
#include "shell/text/settings.h"
#include "admin/ui/frmCopiaSeguridad.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/frmLogon.h"
#include "shell/ui/frmPideEntidad.h"
#include "shell/ui/frmPrincipal.h"
#include "shell/ui/frmTrabajando.h"
#include "shell/ui/frmUbicacionBD.h"
#include "shell/ui/instancia_unica.h"
#include "shell/ui/ventanas_inicio.h"
#include "support/fake_prompter.h"
#include "support/fichero_solo_lectura.h"
#include "support/test_db.h"

using namespace Funciones;

namespace {

// Acts on the modal windows as they come up, in the order given; a window that never comes leaves the script
// unfinished, and whatever is then open is closed so that the test ends.
class Script : public QObject {
public:
    struct Step {
        std::function<bool(QWidget*)> is;
        std::function<void(QWidget*)> act;
    };
    explicit Script(QList<Step> steps) : steps_(std::move(steps))
    {
        clock_.start();
        connect(&timer_, &QTimer::timeout, this, &Script::tick);
        timer_.start(20);
    }
    bool finished() const { return done_ == steps_.size(); }
    int done() const { return done_; }

private:
    void tick()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (done_ < steps_.size() && w && steps_[done_].is(w)) {
            // Acted on from outside the timer's own call, which never runs twice at once: an action that opens
            // the next window only returns when that one has been dealt with.
            QTimer::singleShot(0, w, [w, act = steps_[done_++].act] { act(w); });
            return;
        }
        if (clock_.elapsed() > 20000 && w) {
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        }
    }
    QList<Step> steps_;
    int done_ = 0;
    QTimer timer_;
    QElapsedTimer clock_;
};

template <class T>
std::function<bool(QWidget*)> isA()
{
    return [](QWidget* w) { return qobject_cast<T*>(w) != nullptr; };
}

void type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, text);
}

void fillCapturePost(frmPideEntidad& w)
{
    w.cboTipoEntidad->setCurrentIndex(0);
    type(w.txtNenCodPrv, QStringLiteral("03"));
    type(w.txtNenCodigo, QStringLiteral("10"));
    type(w.txtEntCodOfi, QStringLiteral("1"));
    type(w.txtEntNombre, QStringLiteral("OFICINA DE PRUEBA"));
    type(w.txtEntRespon, QStringLiteral("RESPONSABLE"));
    type(w.txtEntNifRes, QStringLiteral("12345678Z"));
    type(w.txtEntCargo, QStringLiteral("JEFE"));
}

QString uniqueName()
{
    static int n = 0;
    return QStringLiteral("surcano-prueba-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
}

// The run command's preparation of a first working copy of the template set, with the home folder given (and a
// location already set in it, if any): the database folder configured afterwards (empty, the failure told, when
// none is).
QString prepareUser(const QTemporaryDir& home, const QString& configured = {})
{
    const QString settings = home.filePath(QStringLiteral("config/Surcano/Surcano.conf"));
    if (!configured.isEmpty())
        QSettings(settings, QSettings::IniFormat).setValue(QStringLiteral("General/Database_Path"), configured);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QProcess prepare;
    prepare.setProcessEnvironment(env);
    prepare.start(QStringLiteral(SURCANO_BIN_DIR "/surcano_mkdb"), {QStringLiteral("--prepare-user")});
    if (!prepare.waitForFinished(30000) || prepare.exitCode() != 0) {
        ADD_FAILURE() << "surcano_mkdb: " << prepare.readAllStandardError().toStdString();
        return {};
    }
    return QSettings(settings, QSettings::IniFormat).value(QStringLiteral("General/Database_Path")).toString();
}

// Answers each modal window as it comes up and keeps, in order, what came: a message box by its text, any other
// window by its class.
class Modals : public QObject {
public:
    explicit Modals(std::function<void(QWidget*)> answer) : answer_(std::move(answer))
    {
        connect(&timer_, &QTimer::timeout, this, &Modals::tick);
        timer_.start(20);
    }
    QStringList seen;

private:
    void tick()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || answered_.contains(w)) return;
        answered_ << w;
        const auto* box = qobject_cast<QMessageBox*>(w);
        seen << (box ? box->text() : QString::fromLatin1(w->metaObject()->className()));
        QTimer::singleShot(0, w, [this, w] { answer_(w); });
    }
    std::function<void(QWidget*)> answer_;
    QList<QPointer<QWidget>> answered_;
    QTimer timer_;
};

// Cancel where a box offers it, else Yes, else OK.
void answerBox(QMessageBox* box)
{
    for (QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Ok}) {
        if (QAbstractButton* button = box->button(b)) {
            button->click();
            return;
        }
    }
    box->reject();
}

void logOn(frmLogon& window)
{
    type(window.txtUsuario, QStringLiteral("ADMINISTRADOR"));
    type(window.txtPassword, QStringLiteral("clave"));
    QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
}

// The windows of a command that opens the database again: its own window answered by `own` (true when it was that
// one), the log-on with "clave", a message box as answerBox answers it, any other dialog closed.
std::function<void(QWidget*)> answerReopening(std::function<bool(QWidget*)> own)
{
    return [own = std::move(own)](QWidget* w) {
        if (own(w)) return;
        if (auto* logon = qobject_cast<frmLogon*>(w)) {
            logOn(*logon);
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            answerBox(box);
        } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
            dialog->reject();
        }
    };
}

// Start-up's windows answered as a new user answers them: the capture post filled in, the administrator logged on
// with "clave" (chosen as his password, typed twice, when he has none yet), any other dialog closed.
void answerStartUp(QWidget* w)
{
    if (auto* post = qobject_cast<frmPideEntidad*>(w)) {
        fillCapturePost(*post);
        QTest::mouseClick(post->cmdAceptar, Qt::LeftButton);
    } else if (auto* logon = qobject_cast<frmLogon*>(w)) {
        logOn(*logon);
    } else if (auto* input = qobject_cast<QInputDialog*>(w)) {
        input->setTextValue(QStringLiteral("clave"));
        input->accept();
    } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
        dialog->reject();
    }
}

// The program started as the run command leaves it: the database in the user's data folder, which the settings
// name; the capture post filled in and the administrator logged on with his new password "clave". Ending the
// program only counts.
struct StartedInTheDataFolder {
    QTemporaryDir home;
    QString folder;
    VentanasInicio ventanas{uniqueName()};
    frmPrincipal* principal = nullptr;
    int exits = 0;

    StartedInTheDataFolder()
    {
        folder = prepareUser(home);
        if (folder.isEmpty()) return;
        Settings::setDatabasePath(folder);
        Settings::setUid(QString());
        Modals modals(answerStartUp);
        if (Main(ventanas, QString()) != FinInicio::Principal) {
            ADD_FAILURE() << "start-up: " << modals.seen.join(QLatin1Char('\n')).toStdString();
            return;
        }
        principal = ventanas.principal();
        principal->contexto().bd.SalirAplicacion = [this] { ++exits; };
    }
    ~StartedInTheDataFolder() { CierraBD(); }
};

// The progress window on the screen, if any.
frmTrabajando* trabajandoEnPantalla()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* t = qobject_cast<frmTrabajando*>(w);
        if (t && t->isVisible()) return t;
    }
    return nullptr;
}

// Start-up's windows with its progress window watched: at each text the window is given, its caption, label and bar
// as they are on the screen.
class VentanasVigiladas : public VentanasInicio {
public:
    using VentanasInicio::VentanasInicio;
    ProgressWindow* trabajando() override
    {
        vigia_.ventana = VentanasInicio::trabajando();
        return &vigia_;
    }
    const QStringList& vistos() const { return vigia_.vistos; }
    int mostrada() const { return vigia_.veces; }

private:
    struct Vigia : ProgressWindow, ProgressSink {
        ProgressWindow* ventana = nullptr;
        ProgressSink* barra = nullptr;
        QStringList vistos;
        int veces = 0;
        ProgressSink& Muestra(const QString& titulo, const QString& etiqueta, bool cancelable) override
        {
            ++veces;
            barra = &ventana->Muestra(titulo, etiqueta, cancelable);
            return *this;
        }
        void Oculta() override { ventana->Oculta(); }
        void setRange(int minimum, int maximum) override { barra->setRange(minimum, maximum); }
        void setValue(int value) override { barra->setValue(value); }
        void setText(const QString& text) override
        {
            barra->setText(text);
            const frmTrabajando* w = trabajandoEnPantalla();
            vistos << (w ? QStringList{w->windowTitle(), w->lblTrabajando->text(),
                                       QString::number(w->barTrabajando->value())}
                               .join(QLatin1Char('|'))
                         : QStringLiteral("nothing on the screen"));
        }
        bool cancelled() const override { return barra->cancelled(); }
    } vigia_;
};

// The data object connected to a database of the test's own.
void connect(TestDb& t)
{
    CierraBD();
    SqliteDatabase db;
    ASSERT_FALSE(db.open(t.path()));
    oDatos().Conexion(std::move(db));
    oDatos().directorio(t.folder());
}

}  // namespace

TEST(InicioVentanas, FirstRunOnTheTemplateReachesTheMainWindow)
{
    // The run command's preparation gives the user a working copy of the template set.
    QTemporaryDir home;
    const QString configured = prepareUser(home);
    ASSERT_FALSE(configured.isEmpty());
    const QStringList copied = QDir(configured).entryList(QDir::Files);
    EXPECT_TRUE(copied.contains(QStringLiteral("surcano.db3")));
    EXPECT_TRUE(copied.contains(QStringLiteral("Incidencias.mdb")));
    EXPECT_TRUE(copied.filter(QStringLiteral("Surcanov")).isEmpty());
    Settings::setDatabasePath(configured);

    QStringList seen;
    Script script({
        {isA<frmPideEntidad>(),
         [&](QWidget* w) {
             seen << QStringLiteral("capture post");
             auto& window = *qobject_cast<frmPideEntidad*>(w);
             fillCapturePost(window);
             QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
         }},
        {isA<frmLogon>(),
         [&](QWidget* w) {
             seen << QStringLiteral("log-on at version ") + sVersionBD;
             auto& window = *qobject_cast<frmLogon*>(w);
             type(window.txtUsuario, QStringLiteral("ADMINISTRADOR"));
             QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
         }},
        // The built-in administrator has no password yet: he chooses one, typed twice.
        {isA<QInputDialog>(),
         [](QWidget* w) {
             auto* d = qobject_cast<QInputDialog*>(w);
             d->setTextValue(QStringLiteral("clave"));
             d->accept();
         }},
        {isA<QInputDialog>(),
         [](QWidget* w) {
             auto* d = qobject_cast<QInputDialog*>(w);
             d->setTextValue(QStringLiteral("clave"));
             d->accept();
         }},
    });
    VentanasInicio ventanas(uniqueName());
    const FinInicio fin = Main(ventanas, QString());
    EXPECT_TRUE(script.finished()) << "steps done: " << script.done();
    ASSERT_EQ(fin, FinInicio::Principal);
    EXPECT_EQ(seen, QStringList({QStringLiteral("capture post"), QStringLiteral("log-on at version 1450")}));
    ASSERT_TRUE(ventanas.principal());
    EXPECT_TRUE(ventanas.principal()->isVisible());
    EXPECT_EQ(ventanas.principal()->windowTitle(), QStringLiteral("Surcano"));
    EXPECT_EQ(Sesion.sCodigoUsuario, QStringLiteral("0001"));
    EXPECT_EQ(sCodigoEntidad, QStringLiteral("203100001"));
    Error e;
    const RowList post = oDatos().LeerLista(QStringLiteral("SELECT FENTCODIGO, FENTVERSION FROM M00ENT"), e);
    ASSERT_EQ(post.rowCount(), 1);
    EXPECT_EQ(post.value(0, 1).toString(), QStringLiteral("1450"));
    CierraBD();
}

// A location already set is the office's, even while its drive is away: the run command leaves it as it is and
// makes no working copy that the program would then take for the office's database.
TEST(InicioVentanas, TheRunCommandNeverChangesAConfiguredLocation)
{
    QTemporaryDir home, drive;
    const QString away = QDir(drive.path()).filePath(QStringLiteral("oficina"));
    EXPECT_EQ(prepareUser(home, away), away);
    EXPECT_FALSE(QFileInfo::exists(away));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("data"))));
}

// The configured location away at start-up: the clerk is told which, with the three ways on as buttons. Choosing the
// location again opens its window on that folder; another office's folder taken there is judged (its capture post
// still to be identified, which the clerk agrees to) and start-up goes on with it.
TEST(InicioVentanas, AnUnreachableLocationAtStartOffersTheLocationWindowAndGoesOnWithTheFolderChosen)
{
    QTemporaryDir home, drive;
    const QString otra = prepareUser(home);
    ASSERT_FALSE(otra.isEmpty());
    const QString away = QDir(drive.path()).filePath(QStringLiteral("oficina"));
    Settings::setDatabasePath(away);
    Settings::setUid(QString());
    QStringList buttons;
    QString byDefault;
    QString shownInField;
    Modals modals([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->button(QMessageBox::Retry)) {
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            byDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
            box->button(QMessageBox::Open)->click();
        } else if (box && box->button(QMessageBox::Yes)) {
            box->button(QMessageBox::Yes)->click();
        } else if (auto* ubicacion = qobject_cast<frmUbicacionBD*>(w)) {
            shownInField = ubicacion->txtBaseDatos->text();
            type(ubicacion->txtBaseDatos, otra);
            QTest::mouseClick(ubicacion->cmdAceptar, Qt::LeftButton);
        } else {
            answerStartUp(w);
        }
    });
    VentanasInicio ventanas(uniqueName());
    ASSERT_EQ(Main(ventanas, QString()), FinInicio::Principal) << modals.seen.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(modals.seen.size(), 4);
    EXPECT_EQ(
        modals.seen.mid(0, 4),
        (QStringList{
            QStringLiteral("La carpeta o la unidad de ") + away +
                QStringLiteral(" no está disponible: compruebe que el disco, la memoria USB o la unidad de red "
                               "estén conectados y que la carpeta existe, y vuelva a intentarlo.\r\n"
                               "Pulse Elegir ubicación para usar la base de datos de otra carpeta, o "
                               "Cancelar para salir del programa."),
            QStringLiteral("frmUbicacionBD"),
            QStringLiteral("La base de datos aún no tiene identificado su puesto de captura, que se pedirá antes de "
                           "actualizarla.\r\nEl programa la actualizará al continuar. ¿Desea usar esta base de datos?"),
            QStringLiteral("frmPideEntidad")}));
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Cancelar"), QStringLiteral("&Elegir ubicación..."),
                                    QStringLiteral("&Reintentar")}));
    EXPECT_EQ(byDefault, QStringLiteral("&Reintentar"));
    EXPECT_EQ(shownInField, QDir::toNativeSeparators(away));
    EXPECT_EQ(Settings::databasePath(), otra);
    EXPECT_EQ(oDatos().directorio(), otra);
    EXPECT_FALSE(QFileInfo::exists(away));
    CierraBD();
}

namespace {
// The lines of a plain text as a word-wrapping label breaks it at the given width (QLabel draws such a text with
// QTextLayout in word wrap, each line end of the text starting a line).
QStringList lineasEnAncho(const QString& texto, const QFont& fuente, int ancho)
{
    QStringList lineas;
    for (const QString& parrafo : texto.split(QStringLiteral("\r\n"))) {
        QTextLayout disposicion(parrafo, fuente);
        QTextOption opcion;
        opcion.setWrapMode(QTextOption::WordWrap);
        disposicion.setTextOption(opcion);
        disposicion.beginLayout();
        for (QTextLine linea = disposicion.createLine(); linea.isValid(); linea = disposicion.createLine()) {
            linea.setLineWidth(ancho);
            lineas << parrafo.mid(linea.textStart(), linea.textLength());
        }
        disposicion.endLayout();
    }
    return lineas;
}
}  // namespace

// A damaged database at start is told in the ordinary message box with the way to restore it: "/RESTAURAR" stays
// whole on its line at the box's width and at any narrower one, and its joiner takes no room.
TEST(InicioVentanas, TheRestoreSwitchAMessageNamesIsNeverBrokenAtItsSlash)
{
    QTemporaryDir home;
    const QString folder = prepareUser(home);
    ASSERT_FALSE(folder.isEmpty());
    {
        QFile f(QDir(folder).filePath(QStringLiteral("surcano.db3")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    Settings::setDatabasePath(folder);
    QString texto;
    QFont fuente;
    int ancho = 0;
    Modals modals([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->button(QMessageBox::Retry) && texto.isEmpty()) {
            const auto* etiqueta = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (etiqueta) {
                texto = etiqueta->text();
                fuente = etiqueta->font();
                ancho = etiqueta->contentsRect().width();
            }
            const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
            if (!carpeta.isEmpty()) box->grab().save(carpeta + QStringLiteral("/restaurar.png"));
            box->button(QMessageBox::Cancel)->click();
        } else {
            answerStartUp(w);
        }
    });
    VentanasInicio ventanas(uniqueName());
    EXPECT_EQ(Main(ventanas, QString()), FinInicio::Salir) << modals.seen.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(texto.contains(QStringLiteral("RESTAURAR"))) << modals.seen.join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(ancho, 200);

    QString sinUnion = texto;
    sinUnion.remove(QChar(0x2060));
    const QFontMetrics medida(fuente);
    EXPECT_EQ(medida.horizontalAdvance(texto), medida.horizontalAdvance(sinUnion));
    // Each "RESTAURAR" has its slash before it on its line, from the box's width down to a narrow one.
    for (int a = ancho; a >= 150; --a) {
        for (const QString& linea : lineasEnAncho(texto, fuente, a)) {
            for (qsizetype i = linea.indexOf(QStringLiteral("RESTAURAR")); i >= 0;
                 i = linea.indexOf(QStringLiteral("RESTAURAR"), i + 1)) {
                const QString antes = linea.left(i).remove(QChar(0x2060));
                ASSERT_TRUE(antes.endsWith(QLatin1Char('/')))
                    << "at " << a << " px of the box's " << ancho << ":\n"
                    << lineasEnAncho(texto, fuente, a).join(QLatin1Char('\n')).toStdString();
            }
        }
    }
}

// The location window of the running program pointed at a folder holding only an older office's database: refused
// for the incidences database it lacks, the window staying; with it there, told as one the next start updates and,
// agreed, stored while the program ends. Nobody is logged on to it and nothing is written into it.
TEST(InicioVentanas, TheLocationWindowJudgesAnOlderOfficesFolderBeforeItSwitches)
{
    StartedInTheDataFolder p;
    ASSERT_TRUE(p.principal);
    QTemporaryDir otra;
    const QString vieja = QDir(otra.path()).filePath(QStringLiteral("surcano.db3"));
    ASSERT_TRUE(QFile::copy(QDir(p.folder).filePath(QStringLiteral("surcano.db3")), vieja));
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(vieja));
        ASSERT_FALSE(db.exec(QStringLiteral("UPDATE M00ENT SET FENTVERSION = '1430'")));
        ASSERT_FALSE(db.exec(QStringLiteral("UPDATE M00USU SET FUSUPASS = ''")));
    }
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes(vieja);
    const QString configured = Settings::databasePath();

    frmUbicacionBD window(p.ventanas, p.principal);
    QStringList seen;
    const auto box = [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; };
    Script script({
        {isA<frmUbicacionBD>(),
         [&](QWidget*) {
             type(window.txtBaseDatos, otra.path());
             QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
         }},
        {box,
         [&](QWidget* w) {
             seen << qobject_cast<QMessageBox*>(w)->text();
             qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
         }},
        {isA<frmUbicacionBD>(),
         [&](QWidget*) {
             ASSERT_TRUE(QFile::copy(QDir(p.folder).filePath(QStringLiteral("Incidencias.mdb")),
                                     QDir(otra.path()).filePath(QStringLiteral("Incidencias.mdb"))));
             QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
         }},
        {box,
         [&](QWidget* w) {
             auto* question = qobject_cast<QMessageBox*>(w);
             seen << question->text();
             EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
             question->button(QMessageBox::Yes)->click();
         }},
    });
    window.exec();
    EXPECT_TRUE(script.finished()) << "steps done: " << script.done();
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("En la carpeta «") + otra.path() +
                               QStringLiteral("» no está el fichero Incidencias.mdb, que forma parte de la base "
                                              "de datos de la oficina."),
                           QStringLiteral("La versión de la base de datos (1430) es más antigua que la versión del "
                                          "programa (1450)\r\nEl programa se cerrará y la actualizará la próxima "
                                          "vez que se inicie. ¿Desea usar esta base de datos?")}));
    EXPECT_TRUE(window.salirAplicacion());
    EXPECT_NE(Settings::databasePath(), configured);
    EXPECT_EQ(Settings::databasePath(), otra.path());
    EXPECT_EQ(bytes(vieja), before);
    EXPECT_EQ(oDatos().directorio(), p.folder);
}

TEST(InicioVentanas, BackupAndCompactionOpenAgainTheDatabaseTheyClosed)
{
    QTemporaryDir target;
    const struct {
        const char* command;
        QStringList seen;  // told to log on again, or logged on again at once; never asked where the database is
    } cases[] = {
        {"ID_HacerCopiadeSeguridad",
         {QStringLiteral("frmCopiaSeguridad"), QStringLiteral("Copia de seguridad realizada con éxito"),
          QStringLiteral("Antes de continuar debe conectarse de nuevo a la base de datos"),
          QStringLiteral("frmLogon")}},
        {"ID_CompactarBasedeDatos",
         {QStringLiteral("¿Está seguro de compactar la base de datos?"),
          QStringLiteral("La base de datos ha sido compactada correctamente")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        StartedInTheDataFolder p;
        ASSERT_TRUE(p.principal);
        Modals modals(answerReopening([&](QWidget* w) {
            auto* backup = qobject_cast<frmCopiaSeguridad*>(w);
            if (!backup) return false;
            backup->txtDirectorio->setText(target.path());
            QTest::mouseClick(backup->cmdInicio, Qt::LeftButton);
            return true;
        }));
        p.principal->atbPrincipal_ToolClick(QLatin1String(c.command));
        EXPECT_EQ(modals.seen, c.seen);
        EXPECT_EQ(p.exits, 0);
        EXPECT_TRUE(oDatos().Conexion().isOpen());
        EXPECT_EQ(sRutaBD, QDir(p.folder).filePath(QStringLiteral("surcano.db3")));
        EXPECT_EQ(oDatos().directorio(), p.folder);
        EXPECT_EQ(oDatos().Usuario(), QStringLiteral("0001"));
        // The status bar names the folder, as start-up does.
        EXPECT_EQ(p.principal->stbPrincipal->findChild<QLabel*>(QStringLiteral("parte1"))->text(),
                  QLatin1Char(' ') + QDir::toNativeSeparators(p.folder));
    }
    EXPECT_TRUE(QFile::exists(QDir(target.path()).filePath(QStringLiteral("surcano.zip"))));
}

// The database of another folder taken from the location window: the status bar names that folder as start-up names
// the one it opened.
TEST(InicioVentanas, ASwitchedLocationIsNamedInTheStatusBarAsAtStartUp)
{
    StartedInTheDataFolder p;
    ASSERT_TRUE(p.principal);
    const auto carpetaEnBarra = [&] {
        return p.principal->stbPrincipal->findChild<QLabel*>(QStringLiteral("parte1"))->text();
    };
    EXPECT_EQ(carpetaEnBarra(), QLatin1Char(' ') + QDir::toNativeSeparators(p.folder));
    QTemporaryDir otra;
    for (const QString& fichero : QDir(p.folder).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(p.folder).filePath(fichero), QDir(otra.path()).filePath(fichero)))
            << fichero.toStdString();
    Modals modals(answerReopening([&](QWidget* w) {
        auto* ubicacion = qobject_cast<frmUbicacionBD*>(w);
        if (!ubicacion) return false;
        ubicacion->txtBaseDatos->setText(otra.path());
        QTest::mouseClick(ubicacion->cmdAceptar, Qt::LeftButton);
        return true;
    }));
    p.principal->atbPrincipal_ToolClick(QStringLiteral("ID_UbicaciónBasedeDatos"));
    EXPECT_EQ(modals.seen,
              (QStringList{QStringLiteral("frmUbicacionBD"),
                           QStringLiteral("Antes de continuar debe conectarse de nuevo a la base de datos"),
                           QStringLiteral("frmLogon")}));
    EXPECT_EQ(p.exits, 0);
    EXPECT_EQ(oDatos().directorio(), otra.path());
    EXPECT_EQ(carpetaEnBarra(), QLatin1Char(' ') + QDir::toNativeSeparators(otra.path()));
}

// A backup made, its database's drive goes before the clerk logs on again: he is told that drive, with the start's
// three ways on (Reintentar the default), never sent to look for the file; the drive back, Reintentar opens the same
// database and the log-on follows.
TEST(InicioVentanas, ADriveGoneAfterABackupIsToldWithTheStartsWayBackAndTheSameDatabaseOpensWhenItIsBack)
{
    StartedInTheDataFolder p;
    ASSERT_TRUE(p.principal);
    QTemporaryDir target;
    const QString away = p.folder + QStringLiteral("-fuera");
    QStringList buttons;
    QString byDefault;
    Modals modals([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (auto* backup = qobject_cast<frmCopiaSeguridad*>(w)) {
            backup->txtDirectorio->setText(target.path());
            QTest::mouseClick(backup->cmdInicio, Qt::LeftButton);
        } else if (box && box->text() == QStringLiteral("Copia de seguridad realizada con éxito")) {
            EXPECT_TRUE(QDir().rename(p.folder, away));
            box->button(QMessageBox::Ok)->click();
        } else if (box && box->button(QMessageBox::Retry)) {
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            byDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
            EXPECT_TRUE(QDir().rename(away, p.folder));
            box->defaultButton()->click();
        } else if (auto* logon = qobject_cast<frmLogon*>(w)) {
            logOn(*logon);
        } else if (box) {
            answerBox(box);
        } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
            dialog->reject();
        }
    });
    p.principal->atbPrincipal_ToolClick(QStringLiteral("ID_HacerCopiadeSeguridad"));
    EXPECT_EQ(
        modals.seen,
        (QStringList{QStringLiteral("frmCopiaSeguridad"), QStringLiteral("Copia de seguridad realizada con éxito"),
                     QStringLiteral("Antes de continuar debe conectarse de nuevo a la base de datos"),
                     QStringLiteral("La carpeta o la unidad de ") + p.folder +
                         QStringLiteral(" no está disponible: compruebe que el disco, la memoria USB o la "
                                        "unidad de red estén conectados y que la carpeta existe, y vuelva a "
                                        "intentarlo.\r\nPulse Elegir ubicación para usar la base de datos de "
                                        "otra carpeta, o Cancelar para salir del programa."),
                     QStringLiteral("frmLogon")}));
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Cancelar"), QStringLiteral("&Elegir ubicación..."),
                                    QStringLiteral("&Reintentar")}));
    EXPECT_EQ(byDefault, QStringLiteral("&Reintentar"));
    EXPECT_EQ(p.exits, 0);
    EXPECT_TRUE(oDatos().Conexion().isOpen());
    EXPECT_EQ(sRutaBD, QDir(p.folder).filePath(QStringLiteral("surcano.db3")));
    EXPECT_EQ(oDatos().Usuario(), QStringLiteral("0001"));
    EXPECT_TRUE(QFile::exists(QDir(target.path()).filePath(QStringLiteral("surcano.zip"))));
}

// "/RESTAURAR" on a database the clerk may not write: told as the start tells it, with its way back, before the
// backup window; the permission given, Reintentar opens the window, and its Cancelar opens the database of that
// folder, which is in its place (never asking where it is), and the log-on follows.
TEST(InicioVentanas, RestoreSwitchOnADatabaseTheClerkMayNotWriteHasTheStartsWayBack)
{
    QTemporaryDir home;
    const QString folder = prepareUser(home);
    ASSERT_FALSE(folder.isEmpty());
    Settings::setDatabasePath(folder);
    Settings::setUid(QString());
    const QString file = QDir(folder).filePath(QStringLiteral("surcano.db3"));
    FicheroSoloLectura readOnly(file);
    if (!readOnly.hecho()) GTEST_SKIP() << readOnly.motivo().toStdString();
    // The restore's window ends the program where the clerk gives up: here that is a failure, never a pass.
    static bool enCurso = false;
    static const int registrada = std::atexit([] {
        if (!enCurso) return;
        std::fputs("The program ended in the middle of the test.\n", stderr);
        std::_Exit(1);
    });
    Q_UNUSED(registrada);
    struct EnCurso {
        EnCurso() { enCurso = true; }
        ~EnCurso() { enCurso = false; }
    } mientras;
    Modals modals([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->button(QMessageBox::Retry)) {
            readOnly.quita();
            box->button(QMessageBox::Retry)->click();
        } else if (auto* restore = qobject_cast<frmCopiaSeguridad*>(w)) {
            QTest::mouseClick(restore->cmdCancelar, Qt::LeftButton);
        } else {
            answerStartUp(w);
        }
    });
    VentanasInicio ventanas(uniqueName());
    ASSERT_EQ(Main(ventanas, QStringLiteral("/RESTAURAR")), FinInicio::Principal)
        << modals.seen.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(modals.seen.size(), 3);
    EXPECT_EQ(modals.seen.mid(0, 3),
              (QStringList{QStringLiteral("No dispone de permisos de red para poder abrir la base de datos: su usuario "
                                          "no puede escribir en el fichero «") +
                               file +
                               QStringLiteral("». Pida ese permiso a quien administra los equipos de la oficina, y "
                                              "vuelva a intentarlo.\r\nPulse Elegir ubicación para usar la base de "
                                              "datos de otra carpeta, o Cancelar para salir del programa."),
                           QStringLiteral("frmCopiaSeguridad"), QStringLiteral("frmLogon")}));
    EXPECT_EQ(sRutaBD, file);
    EXPECT_EQ(oDatos().directorio(), folder);
    CierraBD();
}

// A damaged incidences database beside the office's database at start, or one in Access's format: named before
// anything else, with what to do and the start's three ways on as buttons (Reintentar the default); the paying
// agency's file copied again, or converted, Reintentar goes on to the capture post and the log-on.
TEST(InicioVentanas, ADamagedIncidencesDatabaseAtStartIsNamedWithTheStartsWayBack)
{
    const struct {
        const char* caso;
        QByteArray bytes;
        QString dicho;  // after the file's name
    } casos[] = {
        {"dañada", QByteArray(4096, 'x'),
         QStringLiteral("» está dañado o no es una base de datos de incidencias.\r\nVuelva a copiar en esa carpeta el "
                        "fichero Incidencias.mdb que le entregó el organismo pagador y pulse Reintentar.")},
        {"de Access", QByteArray("\x00\x01\x00\x00Standard Jet DB", 19) + QByteArray(4077, '\0'),
         QStringLiteral("» es una base de datos de Access, que el programa no puede usar.\r\nDebe suministrarse "
                        "convertido en una base de datos SQLite de este programa: pida al organismo pagador el fichero "
                        "Incidencias.mdb convertido, cópielo en esa carpeta y pulse Reintentar.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir home;
        const QString folder = prepareUser(home);
        ASSERT_FALSE(folder.isEmpty());
        Settings::setDatabasePath(folder);
        Settings::setUid(QString());
        const QString incidences = QDir(folder).filePath(QStringLiteral("Incidencias.mdb"));
        QFile file(incidences);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        ASSERT_TRUE(file.resize(0) && file.write(c.bytes) == c.bytes.size());
        file.close();
        QStringList buttons;
        QString byDefault;
        Modals modals([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->button(QMessageBox::Retry)) {
                for (QAbstractButton* b : box->buttons()) buttons << b->text();
                byDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
                QFile again(incidences);
                EXPECT_TRUE(again.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                            again.write(bytes) == bytes.size());
                again.close();
                box->defaultButton()->click();
            } else {
                answerStartUp(w);
            }
        });
        VentanasInicio ventanas(uniqueName());
        ASSERT_EQ(Main(ventanas, QString()), FinInicio::Principal) << modals.seen.join(QLatin1Char('\n')).toStdString();
        ASSERT_GE(modals.seen.size(), 3);
        EXPECT_EQ(modals.seen.mid(0, 3),
                  (QStringList{QStringLiteral("El fichero «") + incidences + c.dicho +
                                   QStringLiteral("\r\nPulse Elegir ubicación para usar la base de datos de otra "
                                                  "carpeta, o Cancelar para salir del programa."),
                               QStringLiteral("frmPideEntidad"), QStringLiteral("frmLogon")}));
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Cancelar"), QStringLiteral("&Elegir ubicación..."),
                                        QStringLiteral("&Reintentar")}));
        EXPECT_EQ(byDefault, QStringLiteral("&Reintentar"));
        EXPECT_EQ(sRutaBD, QDir(folder).filePath(QStringLiteral("surcano.db3")));
        CierraBD();
    }
}

TEST(InicioVentanas, CapturePostWindowComposesAndChecksTheCode)
{
    TestDb t;
    connect(t);
    FakePrompter prompter;
    frmPideEntidad window(oDatos(), prompter);
    QTimer::singleShot(0, &window, [&] {
        // Leaving a field checks it: the focus must move as the user moves it.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.cboTipoEntidad->setCurrentIndex(1);
        EXPECT_EQ(window.cboTipoEntidad->currentText(), QStringLiteral("1=RECEPTORA"));
        type(window.txtNenCodPrv, QStringLiteral("99"));
        QTest::keyClick(window.txtNenCodPrv, Qt::Key_Tab);
        QApplication::processEvents();
        // A code that does not exist: told, and the focus comes back.
        EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("Código inexistente")}));
        EXPECT_TRUE(window.txtNenCodPrv->hasFocus());
        type(window.txtNenCodPrv, QStringLiteral("03"));
        QTest::keyClick(window.txtNenCodPrv, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_FALSE(window.lblPrvNombre->text().isEmpty());
        type(window.txtNenCodigo, QStringLiteral("01"));
        QTest::keyClick(window.txtNenCodigo, Qt::Key_Tab);
        type(window.txtEntCodOfi, QStringLiteral("7"));
        QTest::keyClick(window.txtEntCodOfi, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(window.txtEntCodOfi->text(), QStringLiteral("0007"));
        EXPECT_EQ(window.txtCodigo->text(), QStringLiteral("103010007"));

        // Required fields in their order, then a wrong NIF.
        prompter.log.clear();
        QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_TRUE(prompter.log[0].text.contains(QStringLiteral("Nombre")));
        type(window.txtEntNombre, QStringLiteral("OFICINA"));
        type(window.txtEntRespon, QStringLiteral("RESPONSABLE"));
        type(window.txtEntNifRes, QStringLiteral("12345678A"));
        type(window.txtEntCargo, QStringLiteral("JEFE"));
        QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(prompter.log.size(), 2);
        EXPECT_TRUE(window.isVisible());
        type(window.txtEntNifRes, QStringLiteral("12345678Z"));
        // An incomplete code is not saved.
        type(window.txtEntCodOfi, QString());
        QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(prompter.texts().last(), kCodigoEntidadIncompleto);
        type(window.txtEntCodOfi, QStringLiteral("7"));
        QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sCodigoEntidad, QStringLiteral("103010007"));
    EXPECT_FALSE(bEntidadColaboradora);
    Error e;
    EXPECT_EQ(oDatos().LeerLista(QStringLiteral("SELECT FENTNOMBRE FROM M00ENT"), e).value(0, 0).toString(),
              QStringLiteral("OFICINA"));
    CierraBD();
}

TEST(InicioVentanas, CapturePostRefusesACollaboratorNotListedAndAcceptsFromTheKeyboard)
{
    TestDb t;
    connect(t);
    FakePrompter prompter;
    frmPideEntidad window(oDatos(), prompter);
    QTimer::singleShot(0, &window, [&] {
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        fillCapturePost(window);
        // Entity 01 of province 03 is no collaborator the table lists: its applicants could never be saved.
        type(window.txtNenCodigo, QStringLiteral("01"));
        window.txtEntCargo->setFocus();
        QTest::keyClick(window.txtEntCargo, Qt::Key_A, Qt::AltModifier);
        // The mnemonic presses the button as a click would, a moment later.
        (void)QTest::qWaitFor([&] { return !prompter.log.isEmpty(); }, 2000);
        EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("Código de entidad incorrecto")}));
        EXPECT_TRUE(window.isVisible());
        // The agency's receiving office of that entity is a valid post.
        window.cboTipoEntidad->setCurrentIndex(1);
        window.txtEntCargo->setFocus();
        QTest::keyClick(window.txtEntCargo, Qt::Key_A, Qt::AltModifier);
        (void)QTest::qWaitFor([&] { return !window.isVisible(); }, 2000);
        if (window.isVisible()) window.reject();
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sCodigoEntidad, QStringLiteral("103010001"));
    CierraBD();
}

TEST(InicioVentanas, CancellingTheCapturePostWritesNothing)
{
    TestDb t;
    connect(t);
    FakePrompter prompter;
    frmPideEntidad window(oDatos(), prompter);
    QTimer::singleShot(0, &window, [&] {
        fillCapturePost(window);
        QTest::mouseClick(window.cmdCancelar, Qt::LeftButton);
    });
    EXPECT_EQ(window.exec(), QDialog::Rejected);
    Error e;
    EXPECT_EQ(oDatos().LeerLista(QStringLiteral("SELECT * FROM M00ENT"), e).rowCount(), 0);
    CierraBD();
}

// A box's letter, pressed in the box itself after something was typed there, selects it: what is typed next replaces
// it rather than running on from it.
TEST(InicioVentanas, ACapturePostBoxsLetterSelectsItsTextWhenItHasTheFocus)
{
    TestDb t;
    connect(t);
    FakePrompter prompter;
    frmPideEntidad window(oDatos(), prompter);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const struct {
        QLineEdit* caja;
        Qt::Key letra;
        const char* antes;
        const char* despues;
    } casos[] = {
        {window.txtEntCodOfi, Qt::Key_O, "7", "12"},
        {window.txtEntNombre, Qt::Key_N, "OFICINA UNO", "OFICINA DOS"},
        {window.txtEntRespon, Qt::Key_R, "PEDRO", "JUAN"},
        {window.txtEntNifRes, Qt::Key_I, "1234", "5678"},
        {window.txtEntCargo, Qt::Key_G, "JEFE", "TECNICO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja->objectName().toStdString());
        c.caja->setFocus();
        QTest::keyClicks(c.caja, QLatin1String(c.antes));
        QTest::keyClick(window.windowHandle(), c.letra, Qt::AltModifier);
        EXPECT_TRUE(c.caja->hasFocus());
        QTest::keyClicks(c.caja, QLatin1String(c.despues));
        EXPECT_EQ(c.caja->text(), QLatin1String(c.despues));
    }
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    window.reject();
    CierraBD();
}

TEST(InicioVentanas, LocationWindowShowsTheDatabaseAndTakesTheChosenFolder)
{
    TestDb t;
    connect(t);
    sRutaBD = t.path();
    VentanasInicio ui(uniqueName());
    frmUbicacionBD window(ui);
    QString initialFolder;
    window.eligeArchivo = [&](const QString& carpeta) {
        initialFolder = carpeta;
        return QDir(t.folder()).filePath(QStringLiteral("SURCANO.DB3"));
    };
    QTimer::singleShot(0, &window, [&] {
        // Its folder, which is what the field takes.
        EXPECT_EQ(window.txtBaseDatos->text(), QDir::toNativeSeparators(t.folder()));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Ubicación de la Base de Datos"));
        window.txtBaseDatos->setFocus();
        QTest::keyClick(window.txtBaseDatos, Qt::Key_F4);
        EXPECT_EQ(initialFolder, QDir::toNativeSeparators(t.folder()));
        EXPECT_EQ(window.txtBaseDatos->text(), QDir::toNativeSeparators(t.folder()));
        // Back to the database in use, typed as its file's path: nothing to change.
        window.txtBaseDatos->setText(sRutaBD);
        QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_FALSE(window.salirAplicacion());
    EXPECT_TRUE(oDatos().Conexion().isOpen());
    CierraBD();
}

TEST(InicioVentanas, SecondInstanceAsksTheFirstToShowItself)
{
    const QString name = uniqueName();
    InstanciaUnica first(name);
    ASSERT_FALSE(first.otraInstancia());
    QWidget window;
    window.setWindowTitle(QStringLiteral("Surcano"));
    window.showMinimized();
    bool asked = false;
    QObject::connect(&first, &InstanciaUnica::activar, [&] {
        asked = true;
        ActivaInstanciaAnterior(QStringLiteral("surcano"));
    });

    InstanciaUnica second(name);
    EXPECT_TRUE(second.otraInstancia());
    QElapsedTimer clock;
    clock.start();
    while (!asked && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(window.isMinimized());
    // Another name is another user's program.
    InstanciaUnica other(uniqueName());
    EXPECT_FALSE(other.otraInstancia());
}

TEST(InicioVentanas, AnUpgradeShowsOneWindowNamingEachStepBeforeTheLogOnAndACurrentDatabaseNone)
{
    QTemporaryDir home;
    const QString folder = prepareUser(home);
    ASSERT_FALSE(folder.isEmpty());
    Settings::setDatabasePath(folder);
    Settings::setUid(QString());
    // A new capture post starts from the first version step; the program's last two own steps run again too.
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(QDir(folder).filePath(QStringLiteral("surcano.db3"))));
        ASSERT_FALSE(db.exec(QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = ?"), {NivelPropioPrograma() - 2}));
    }
    QStringList alEntrar;  // at each log-on, the progress window on the screen
    const auto responde = [&](QWidget* w) {
        if (qobject_cast<frmLogon*>(w))
            alEntrar << (trabajandoEnPantalla() ? QStringLiteral("progress window") : QStringLiteral("none"));
        answerStartUp(w);
    };
    {
        Modals modals(responde);
        VentanasVigiladas ventanas(uniqueName());
        ASSERT_EQ(Main(ventanas, QString()), FinInicio::Principal) << modals.seen.join(QLatin1Char('\n')).toStdString();
        CierraBD();

        QStringList esperadas;
        for (int paso : PasosActualizacion()) {
            esperadas << QStringLiteral("Actualizando a la versión %1.%2.%3")
                             .arg(paso / 100)
                             .arg(paso / 10 % 10)
                             .arg(paso % 10);
            if (paso == 1430) esperadas << QStringLiteral("Actualizando históricos...");
        }
        for (const Actualizacion::PasoPropio& p : Actualizacion::PasosPropios().mid(NivelPropioPrograma() - 2))
            esperadas << p.nombre;
        QStringList etiquetas;
        QList<int> valores;
        for (const QString& v : ventanas.vistos()) {
            EXPECT_EQ(v.section(QLatin1Char('|'), 0, 0), QStringLiteral("Actualizando la base de datos"))
                << v.toStdString();
            etiquetas << v.section(QLatin1Char('|'), 1, 1);
            valores << v.section(QLatin1Char('|'), 2).toInt();
        }
        EXPECT_EQ(ventanas.mostrada(), 1);
        EXPECT_EQ(etiquetas, esperadas);
        EXPECT_TRUE(std::is_sorted(valores.begin(), valores.end()));
        ASSERT_FALSE(valores.isEmpty());
        EXPECT_GT(valores.last(), valores.first());
        EXPECT_EQ(alEntrar, QStringList({QStringLiteral("none")}));
    }
    // The next start finds the database current: nothing shown.
    alEntrar.clear();
    Modals modals(responde);
    VentanasVigiladas ventanas(uniqueName());
    ASSERT_EQ(Main(ventanas, QString()), FinInicio::Principal) << modals.seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ventanas.mostrada(), 0);
    EXPECT_EQ(alEntrar, QStringList({QStringLiteral("none")}));
    CierraBD();
}
