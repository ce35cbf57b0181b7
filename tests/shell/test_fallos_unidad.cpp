// A failure of a file or folder is told by the sentence of its class, whatever writes it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/report/printer_choice.h"
#include "shell/report/report_export.h"
#include "shell/report/report_render.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"
#include "support/unidad_perdida.h"
#include "support/unidad_prueba.h"

namespace {

QString palabras(int sistema) { return QString::fromLocal8Bit(std::strerror(sistema)); }

// What the clerk reads for each class, the path where the program puts it.
QString frase(SystemError::Kind clase, const QString& ruta)
{
    const QString r = QDir::toNativeSeparators(ruta);
    switch (clase) {
    case SystemError::Kind::Gone:
        return QStringLiteral("La carpeta o la unidad de ") + r +
               QStringLiteral(" no está disponible: compruebe que el disco, la memoria USB o la unidad de red estén "
                              "conectados y que la carpeta existe, y vuelva a intentarlo.");
    case SystemError::Kind::Full:
        return QStringLiteral("El disco de ") + r +
               QStringLiteral(" está lleno: libere espacio en él o elija otro destino, y vuelva a intentarlo.");
    case SystemError::Kind::ReadOnly:
        return QStringLiteral("No se puede usar ") + r +
               QStringLiteral(": la unidad o la carpeta son de solo lectura o no tiene permiso en ellas. Pida ese "
                              "permiso o elija otra carpeta, y vuelva a intentarlo.");
    case SystemError::Kind::DiskError:
        return QStringLiteral("No se ha podido leer o escribir ") + r +
               QStringLiteral(": la unidad ha fallado. Compruebe que sigue conectada y vuelva a intentarlo; si se "
                              "repite, avise al servicio técnico.");
    case SystemError::Kind::NotFound:
        return QStringLiteral("No se encuentra ") + r +
               QStringLiteral(": compruebe su nombre y la carpeta en que está, y vuelva a intentarlo.");
    case SystemError::Kind::Name:
        return QStringLiteral("No se puede dar el nombre ") + r +
               QStringLiteral(": ya lo tiene otro fichero o carpeta, o la unidad no lo admite. Elija otro nombre o "
                              "destino, y vuelva a intentarlo.");
    }
    return {};
}

ReportDocument documento(int paginas)
{
    ReportDocument d;
    d.title = QStringLiteral("Listado");
    ItemStyle estilo;
    const int s = d.styleIndex(estilo);
    for (int p = 0; p < paginas; ++p) {
        ReportPage pagina;
        for (int l = 0; l < 40; ++l) {
            PageItem item;
            item.rect = QRectF(600, 600 + l * 300, 9000, 280);
            item.text = QStringLiteral("Línea %1 de la página %2 del listado de prueba").arg(l + 1).arg(p + 1);
            item.style = s;
            pagina.items.push_back(item);
        }
        d.pages.push_back(pagina);
    }
    d.complete = true;
    return d;
}

}  // namespace

// Whatever the system call, a failure reaches the clerk as the sentence of its class naming the path, the system's
// words after it in parentheses, with the number the caller gave it. Where the system's number says little, the
// path's drive as it is now decides.
TEST(SystemErrorClasses, EachFailureIsToldByTheSentenceOfItsClassAndKeepsItsNumber)
{
    QTemporaryDir dir;
    const QString fichero = dir.filePath(QStringLiteral("remesa.ANE"));
    const QString ida = dir.filePath(QStringLiteral("ida/remesa.ANE"));  // its folder is not there
    using K = SystemError::Kind;
    using A = SystemError::Access;
    const struct {
        const char* caso;
        int sistema;
        QString ruta;
        int numero;
        K clase;
        A acceso = A::Write;
    } casos[] = {
        {"disco lleno", ENOSPC, fichero, ErrorNumber::DeviceIo, K::Full},
        {"cuota agotada", EDQUOT, fichero, ErrorNumber::DeviceIo, K::Full},
        {"sin permiso", EACCES, fichero, ErrorNumber::PermissionDenied, K::ReadOnly},
        {"solo lectura", EROFS, fichero, ErrorNumber::DeviceIo, K::ReadOnly},
        {"fichero que falta", ENOENT, fichero, ErrorNumber::FileNotFoundText, K::NotFound},
        {"carpeta que se fue", ENOENT, ida, ErrorNumber::FileNotFoundText, K::Gone},
        {"unidad desconectada", ENODEV, fichero, ErrorNumber::DeviceIo, K::Gone},
        {"unidad de red perdida", ESTALE, fichero, ErrorNumber::DeviceIo, K::Gone},
        {"red sin conexión", ENOTCONN, fichero, ErrorNumber::DeviceIo, K::Gone},
        {"error de E/S", EIO, fichero, ErrorNumber::DeviceIo, K::DiskError},
        {"error de E/S sin carpeta", EIO, ida, ErrorNumber::DeviceIo, K::Gone},
        {"sin número, fichero", 0, fichero, ErrorNumber::FileNotFoundText, K::NotFound},
        {"sin número, carpeta", 0, fichero, ErrorNumber::PathNotFoundText, K::Gone},
        {"sin número, permiso", 0, fichero, ErrorNumber::PathFileAccess, K::ReadOnly},
        // A name that cannot be given is no failure of the drive; read, it is a file that is not there.
        {"nombre tomado", EEXIST, fichero, ErrorNumber::PathFileAccess, K::Name},
        {"carpeta no vacía con el nombre", ENOTEMPTY, fichero, ErrorNumber::DeviceIo, K::Name},
        {"una carpeta con el nombre", EISDIR, fichero, ErrorNumber::DeviceIo, K::Name},
        {"nombre largo", ENAMETOOLONG, fichero, ErrorNumber::DeviceIo, K::Name},
        {"nombre que la unidad no admite", EINVAL, fichero, ErrorNumber::DeviceIo, K::Name},
        {"leída una carpeta", EISDIR, fichero, ErrorNumber::DeviceIo, K::NotFound, A::Read},
        {"leído un nombre largo", ENAMETOOLONG, fichero, ErrorNumber::DeviceIo, K::NotFound, A::Read},
        {"leído sin permiso", EACCES, fichero, ErrorNumber::DeviceIo, K::ReadOnly, A::Read},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const Error e = SystemError::ofFile(c.numero, c.ruta, c.sistema, {}, c.acceso);
        EXPECT_EQ(e.number, c.numero);
        const QString esperado =
            frase(c.clase, c.ruta) + (c.sistema ? QStringLiteral(" (") + palabras(c.sistema) + QLatin1Char(')') : "");
        EXPECT_EQ(e.description.toStdString(), esperado.toStdString());
        EXPECT_EQ(SystemError::ownWords(e).toStdString(), c.sistema ? palabras(c.sistema).toStdString() : "");
    }
    // A library's words in place of the system's; the numbers of files told so by make too.
    EXPECT_EQ(SystemError::ofFile(14, fichero, ENOSPC, QStringLiteral("Error de escritura")).description,
              frase(K::Full, fichero) + QStringLiteral(" (Error de escritura)"));
    EXPECT_EQ(SystemError::make(ErrorNumber::FileNotFoundText, fichero).description, frase(K::NotFound, fichero));
    EXPECT_EQ(SystemError::make(ErrorNumber::TypeMismatch, QStringLiteral("12,x")).description,
              QStringLiteral("No coinciden los tipos: 12,x"));
}

// Where the system's number says little (an input/output error), a drive that is full or takes no writes is blamed
// for a write only, and a folder is judged on its own drive: the root of a stick, not the folder it is mounted in.
TEST(FicherosEnUnidad, TheDriveIsBlamedForWhatWasWrittenAndAFolderOnItsOwnDrive)
{
    using K = SystemError::Kind;
    using A = SystemError::Access;
    for (const bool llena : {true, false}) {
        SCOPED_TRACE(llena ? "llena" : "solo lectura");
        UnidadPequena unidad(256 * 1024);
        if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
        const QString fichero = QDir(unidad.carpeta()).filePath(QStringLiteral("surcano.zip"));
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        if (llena) {
            unidad.llena();
        } else {
            ASSERT_TRUE(unidad.soloLectura(true));
        }
        const K suya = llena ? K::Full : K::ReadOnly;
        const struct {
            const char* caso;
            QString ruta;
            A acceso;
            K clase;
        } casos[] = {
            {"fichero escrito", fichero, A::Write, suya},
            {"fichero leído", fichero, A::Read, K::DiskError},
            {"raíz escrita", unidad.carpeta(), A::Write, suya},
            {"raíz leída", unidad.carpeta(), A::Read, K::DiskError},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.caso);
            EXPECT_EQ(SystemError::kindOf(EIO, c.ruta, K::DiskError, c.acceso), c.clase);
            EXPECT_EQ(SystemError::ofFile(ErrorNumber::DeviceIo, c.ruta, EIO, {}, c.acceso).description.toStdString(),
                      (frase(c.clase, c.ruta) + QStringLiteral(" (") + palabras(EIO) + QLatin1Char(')')).toStdString());
        }
    }
}

// On a real drive that filled, became read-only or lost the folder, every writer of files tells the class of what
// happened, never a success: a PDF's writer would otherwise leave a cut file and say nothing.
TEST(FicherosEnUnidad, AFullReadOnlyOrVanishedDriveIsToldByItsClassByEveryWriter)
{
    const ReportDocument doc = documento(3);
    const struct {
        const char* quien;
        std::function<Error(const QString&)> escribe;
    } escritores[] = {
        {"texto",
         [](const QString& r) {
             return TextFile::writeLines(r, QStringList(20000, QStringLiteral("0123456789 línea de remesa")));
         }},
        {"PDF", [&](const QString& r) { return ReportRender::writePdf(doc, r); }},
        {"PDF de una tanda",
         [&](const QString& r) {
             PdfRun tanda(r);
             const Error e = tanda.add(doc);
             const Error cierre = tanda.close();
             return e ? e : cierre;
         }},
        {"RTF", [&](const QString& r) { return ReportExport::writeRtf(doc, r); }},
    };
    using K = SystemError::Kind;
    for (const K clase : {K::Full, K::ReadOnly, K::Gone}) {
        for (const auto& w : escritores) {
            SCOPED_TRACE(std::string(w.quien) + " " + std::to_string(int(clase)));
            UnidadPequena unidad(256 * 1024);
            if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
            QString carpeta = QDir(unidad.carpeta()).filePath(QStringLiteral("informes"));
            ASSERT_TRUE(QDir().mkpath(carpeta));
            if (clase == K::Full) {
                unidad.llena();
            } else if (clase == K::ReadOnly) {
                ASSERT_TRUE(unidad.soloLectura(true));
            } else {
                ASSERT_TRUE(QDir(carpeta).removeRecursively());
            }
            const QString ruta = QDir(carpeta).filePath(QStringLiteral("listado"));
            const Error e = w.escribe(ruta);
            ASSERT_TRUE(e) << "no error";
            EXPECT_TRUE(e.description.startsWith(frase(clase, ruta) + QStringLiteral(" (")))
                << e.description.toStdString();
            EXPECT_FALSE(SystemError::ownWords(e).isEmpty()) << e.description.toStdString();
        }
    }
}

// An export or a PDF written again onto a drive that fills half way fails, and the file it would have replaced is
// kept as it was: nothing cut stands under its name, and nothing of the failed try is left beside it.
TEST(FicherosEnUnidad, AFileWrittenAgainOntoAFullDriveKeepsTheOneThatHadItsName)
{
    const ReportDocument corto = documento(1);
    const ReportDocument largo = documento(40);
    const struct {
        const char* quien;
        std::function<Error(const ReportDocument&, const QString&)> escribe;
    } escritores[] = {
        {"texto", [](const ReportDocument& d, const QString& r) { return ReportExport::writeText(d, r); }},
        {"RTF", [](const ReportDocument& d, const QString& r) { return ReportExport::writeRtf(d, r); }},
        {"PDF", [](const ReportDocument& d, const QString& r) { return ReportRender::writePdf(d, r); }},
        {"PDF de una tanda",
         [](const ReportDocument& d, const QString& r) {
             PdfRun tanda(r);
             const Error e = tanda.add(d);
             const Error cierre = tanda.close();
             return e ? e : cierre;
         }},
    };
    for (const auto& w : escritores) {
        SCOPED_TRACE(w.quien);
        UnidadPequena unidad(256 * 1024);
        if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
        const QString carpeta = QDir(unidad.carpeta()).filePath(QStringLiteral("informes"));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString ruta = QDir(carpeta).filePath(QStringLiteral("Listado"));
        ASSERT_FALSE(w.escribe(corto, ruta));
        QFile anterior(ruta);
        ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
        const QByteArray bueno = anterior.readAll();
        anterior.close();
        unidad.llena();

        const Error e = w.escribe(largo, ruta);

        ASSERT_TRUE(e) << "no error";
        EXPECT_TRUE(e.description.startsWith(frase(SystemError::Kind::Full, ruta) + QStringLiteral(" (")))
            << e.description.toStdString();
        ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
        EXPECT_TRUE(anterior.readAll() == bueno);
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Listado")});
    }
}

// A test that dies with its drive mounted leaves nothing mounted where it ran: the drive goes with its process.
TEST(FicherosEnUnidad, ATestsDriveGoesWithItsProcessHoweverItEnds)
{
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        ::close(tubo[0]);
        UnidadPequena unidad(64 * 1024);
        const QByteArray dicho =
            unidad.montada() ? QFile::encodeName(unidad.carpeta()) : "!" + unidad.motivo().toUtf8();
        if (::write(tubo[1], dicho.constData(), size_t(dicho.size())) < 0) ::_exit(1);
        // Killed with the drive mounted, as a test that crashes: nothing of it is run to the end.
        ::kill(::getpid(), SIGKILL);
    }
    ::close(tubo[1]);
    QByteArray dicho;
    char b[512];
    for (ssize_t n; (n = ::read(tubo[0], b, sizeof b)) > 0;) dicho.append(b, n);
    ::close(tubo[0]);
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_FALSE(dicho.isEmpty());
    if (dicho.startsWith('!')) GTEST_SKIP() << dicho.mid(1).toStdString();
    QFile montajes(QStringLiteral("/proc/self/mountinfo"));
    ASSERT_TRUE(montajes.open(QIODevice::ReadOnly));
    const bool queda = montajes.readAll().contains(' ' + dicho + ' ');
    if (queda) ::umount2(dicho.constData(), MNT_DETACH);
    ::rmdir(dicho.constData());
    EXPECT_FALSE(queda) << dicho.toStdString();
}

// A drive lost during an operation leaves behind the folder it was mounted on: a name not found afterwards in a folder
// that was there when the operation began is the drive gone, never a name to check, whether the operation wrote at
// the drive's root or in a folder of it. A folder still there keeps the name not found, and a number of a class of its
// own keeps its class.
TEST(FicherosEnUnidad, ANameNotFoundInAFolderThatWasThereAtTheStartAndIsGoneIsTheDriveGone)
{
    using K = SystemError::Kind;
    UnidadPequena unidad;
    UnidadPerdida acceso(unidad);
    if (!acceso.montada()) GTEST_SKIP() << acceso.motivo().toStdString();
    const QString raiz = acceso.carpeta();
    const QString copias = QDir(raiz).filePath(QStringLiteral("copias"));
    ASSERT_TRUE(QDir().mkpath(copias));
    const SystemError::FolderAtStart enRaiz(raiz);
    const SystemError::FolderAtStart enCopias(copias);
    const SystemError::FolderAtStart nuncaEstuvo(QDir(raiz).filePath(QStringLiteral("otra")));
    const QString enCopiasFichero = QDir(copias).filePath(QStringLiteral("surcano.zip"));

    // While the drive is there, a name not found is one.
    EXPECT_EQ(SystemError::kindOf(ENOENT, enCopiasFichero, enCopias), K::NotFound);
    EXPECT_EQ(SystemError::kindOf(ENOENT, QDir(raiz).filePath(QStringLiteral("surcano.zip")), enRaiz), K::NotFound);

    ASSERT_TRUE(acceso.pierde());
    const struct {
        const char* caso;
        QString ruta;
        const SystemError::FolderAtStart& carpeta;
        int sistema;
        K clase;
    } casos[] = {
        {"carpeta de la unidad", copias, enCopias, ENOENT, K::Gone},
        {"fichero en la carpeta", enCopiasFichero, enCopias, ENOENT, K::Gone},
        {"raíz de la unidad", raiz, enRaiz, ENOENT, K::Gone},
        {"fichero en la raíz", QDir(raiz).filePath(QStringLiteral("surcano.zip")), enRaiz, ENOENT, K::Gone},
        {"sin número", QDir(raiz).filePath(QStringLiteral("surcano.zip")), enRaiz, 0, K::Gone},
        {"carpeta que no estaba", nuncaEstuvo.path(), nuncaEstuvo, ENOENT, K::NotFound},
        {"disco lleno", copias, enCopias, ENOSPC, K::Full},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(SystemError::kindOf(c.sistema, c.ruta, c.carpeta), c.clase);
        const QString palabrasSistema =
            c.sistema != 0 ? QStringLiteral(" (") + palabras(c.sistema) + QLatin1Char(')') : QString();
        EXPECT_EQ(SystemError::ofFile(ErrorNumber::DeviceIo, c.ruta, c.sistema, c.carpeta).description.toStdString(),
                  (frase(c.clase, c.ruta) + palabrasSistema).toStdString());
    }
    // The drive back: the folder is the one found at the start again.
    ASSERT_TRUE(acceso.vuelve());
    EXPECT_EQ(SystemError::kindOf(ENOENT, enCopiasFichero, enCopias), K::NotFound);
}
