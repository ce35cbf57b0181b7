/*
 * Checks how a bank branch code leads to a printer through Impresion.txt in the database folder.
 * In each line the branch takes columns 1 to 4, any separator column 5, and the device name the
 * rest. ImpresoraOficina reads the file into the global aImpresion and gives the name as written,
 * while ImpresoraSucursal gives the name as installed; both fall back to the default printer.
 * IndiceImpresora looks a name up among the installed ones.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/session/impresion_predireccionada.h"
#include "support/fake_printer_choice.h"

using namespace Funciones;

namespace {

// The database folder with its pre-addressed printing file, written as the office writes it (Windows-1252, CRLF).
struct CarpetaImpresion {
    // Each instance has its own folder, removed with it, so no case sees a file written by
    // another.
    QTemporaryDir dir;
    FakePrinters impresoras;

    CarpetaImpresion()
    {
        // The order matters: IndiceImpresora returns positions in this list, and a test below
        // expects HP_Oficina at 1.
        impresoras.installed = {QStringLiteral("Predeterminada"), QStringLiteral("HP_Oficina"),
                                QStringLiteral("Caja Norte"), QStringLiteral("Oficina Ñ")};
        impresoras.byDefault = QStringLiteral("Predeterminada");
    }
    // Replaces any earlier content. A failed ASSERT leaves only this function, so the calling test
    // would go on without the file.
    void escribe(const QByteArray& contenido, const QString& nombre = QStringLiteral("Impresion.txt"))
    {
        QFile f(QDir(dir.path()).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QString impresora(const QString& sucursal) { return ImpresoraSucursal(sucursal, dir.path(), impresoras); }
};

}  // namespace

TEST(ImpresionPredireccionada, ThePrinterOfTheApplicantsBranchAsInstalled)
{
    struct Caso {
        const char* nombre;
        // Raw bytes, because the file is not UTF-8: byte D1 is Ñ in Windows-1252. The other texts
        // of a case are read as UTF-8.
        QByteArray fichero;  // empty: no file
        const char* sucursal;
        const char* impresora;
    };
    const Caso casos[] = {
        {"listed", "0001 Caja Norte\r\n", "0001", "Caja Norte"},
        {"two lines for one branch: the first wins", "0001 Caja Norte\r\n0001 HP_Oficina\r\n", "0001", "Caja Norte"},
        {"a semicolon in column 5", "0001;Caja Norte\r\n", "0001", "Caja Norte"},
        {"any character in column 5", "0001XCaja Norte\r\n", "0001", "Caja Norte"},
        {"letter case of the file, name as installed", "0002 hp_oficina\r\n", "0002", "HP_Oficina"},
        {"a Windows-1252 name", "0003 Oficina \xd1\r\n", "0003", "Oficina Ñ"},
        {"a line of only the branch", "0004\r\n0005 Caja Norte\r\n", "0004", "Predeterminada"},
        {"the branch and its separator only", "0004 \r\n", "0004", "Predeterminada"},
        {"a branch not listed", "0001 Caja Norte\r\n", "0009", "Predeterminada"},
        {"a printer not installed", "0001 Caja Sur\r\n", "0001", "Predeterminada"},
        {"no bank row", "0001 Caja Norte\r\n\r\n", "", "Predeterminada"},
        {"a branch code compared exactly", "0001 Caja Norte\r\n", "001", "Predeterminada"},
        {"no file", "", "0001", "Predeterminada"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaImpresion carpeta;
        if (!c.fichero.isEmpty()) carpeta.escribe(c.fichero);
        EXPECT_EQ(carpeta.impresora(QString::fromUtf8(c.sucursal)), QString::fromUtf8(c.impresora));
    }
}

TEST(ImpresionPredireccionada, TheFileIsReadAgainAtEveryCallWhateverItsLetterCase)
{
    CarpetaImpresion carpeta;
    CargaImpresion(carpeta.dir.path());
    // Without a file the list holds one empty text instead of being empty, and it goes back to
    // that once the file is removed.
    EXPECT_EQ(aImpresion, QStringList{QString()});
    carpeta.escribe("0001 Caja Norte\r\n", QStringLiteral("IMPRESION.TXT"));
    EXPECT_EQ(ImpresoraOficina(QStringLiteral("0001"), carpeta.dir.path(), carpeta.impresoras),
              QStringLiteral("Caja Norte"));
    // The lookup itself refilled the global list, and the final line break added no empty entry.
    EXPECT_EQ(aImpresion, QStringList{QStringLiteral("0001 Caja Norte")});
    carpeta.escribe("0001 HP_Oficina\r\n", QStringLiteral("IMPRESION.TXT"));
    EXPECT_EQ(ImpresoraOficina(QStringLiteral("0001"), carpeta.dir.path(), carpeta.impresoras),
              QStringLiteral("HP_Oficina"));
    // The device name is taken as written, without trimming; the installed one is found without regard to case.
    carpeta.escribe("0001 hp_oficina \r\n", QStringLiteral("IMPRESION.TXT"));
    EXPECT_EQ(ImpresoraOficina(QStringLiteral("0001"), carpeta.dir.path(), carpeta.impresoras),
              QStringLiteral("hp_oficina "));
    // The trailing blank counts: "hp_oficina " matches nothing, while the same name without it
    // finds HP_Oficina at 1 whatever the letter case.
    EXPECT_EQ(IndiceImpresora(QStringLiteral("hp_oficina "), carpeta.impresoras), -1);
    EXPECT_EQ(IndiceImpresora(QStringLiteral("hp_oficina"), carpeta.impresoras), 1);
    EXPECT_EQ(IndiceImpresora(QStringLiteral("Otra"), carpeta.impresoras), -1);
    QFile::remove(QDir(carpeta.dir.path()).filePath(QStringLiteral("IMPRESION.TXT")));
    EXPECT_EQ(ImpresoraOficina(QStringLiteral("0001"), carpeta.dir.path(), carpeta.impresoras),
              QStringLiteral("Predeterminada"));
    EXPECT_EQ(aImpresion, QStringList{QString()});
}
