#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include "shell/report/report.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/printer_choice_dialog.h"
#include "support/ventanas_test.h"

namespace {

// Runs once the print dialog is up.
void conDialogo(std::function<void(QPrintDialog*)> haz)
{
    QTimer::singleShot(0, [haz = std::move(haz)] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!d) return conDialogo(haz);
        haz(d);
    });
}

}  // namespace

TEST(DialogPrinterChoice, TheDialogIsOwnedByTheCallingWindowAndCancelPrintsNothing)
{
    QWidget ventana;
    DialogPrinterChoice run(&ventana);
    QWidget* dueno = nullptr;
    int copias = 0;
    conDialogo([&](QPrintDialog* d) {
        dueno = d->parentWidget();
        copias = d->printer()->copyCount();
        d->reject();
    });
    EXPECT_FALSE(run.choose(3, QStringLiteral("Solicitudes")));
    EXPECT_EQ(dueno, &ventana);
    EXPECT_EQ(copias, 3);  // preset to the caller's copies
    EXPECT_TRUE(run.file().isEmpty());
}

TEST(DialogPrinterChoice, PrintingToAFileGivesTheRunsPdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tanda.pdf"));
    DialogPrinterChoice run(nullptr);
    conDialogo([&](QPrintDialog* d) {
        // The dialog's file box (Qt's own widget) when printing to a file.
        if (auto* fichero = d->findChild<QLineEdit*>(QStringLiteral("filename"))) fichero->setText(pdf);
        d->accept();
    });
    ASSERT_TRUE(run.choose(1, QStringLiteral("Solicitudes")));
    // Where a printer is installed the dialog offers it first.
    if (run.file().isEmpty()) GTEST_SKIP() << "the dialog chose the printer " << run.settings().printer.toStdString();
    ASSERT_EQ(run.file(), pdf);
    Report r(QStringLiteral("rptUno"));
    r.detail.height = 300;
    r.detail.addLabel(QStringLiteral("lblUno"), 0, 0, 2000, 300, QStringLiteral("UNO"));
    EXPECT_FALSE(run.print(r, {QStringLiteral("Uno")}));
    EXPECT_FALSE(run.end());
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}

// A run printed to a file, then the next run's dialog: it proposes a file named after the document that run prints,
// in the same folder, never the file of the run before.
TEST(DialogPrinterChoice, EachRunProposesAFileNamedAfterItsDocument)
{
    QTemporaryDir dir;
    QString propuesto;
    const auto elige = [&](const QString& documento, bool acepta) {
        DialogPrinterChoice run(nullptr);
        conDialogo([&](QPrintDialog* d) {
            auto* fichero = d->findChild<QLineEdit*>(QStringLiteral("filename"));
            propuesto = fichero ? fichero->text() : QString();
            if (!acepta || !fichero) return d->reject();
            fichero->setText(dir.filePath(QFileInfo(propuesto).fileName()));
            d->accept();
        });
        const bool elegido = run.choose(1, documento);
        return elegido ? run.file() : QString();
    };
    const QString formularios = elige(QStringLiteral("Solicitud 12345678Z-1"), true);
    EXPECT_TRUE(propuesto.endsWith(QStringLiteral("/Solicitud 12345678Z-1.pdf"))) << propuesto.toStdString();
    elige(QStringLiteral("Remesa"), false);
    EXPECT_TRUE(propuesto.endsWith(QStringLiteral("/Remesa.pdf"))) << propuesto.toStdString();
    EXPECT_NE(QFileInfo(propuesto).fileName(), QFileInfo(formularios).fileName());
}

TEST(SystemPrinters, DefaultIsOneOfTheInstalledOrNone)
{
    const SystemPrinters p;
    const QString d = p.defaultName();
    EXPECT_TRUE(d.isEmpty() || p.names().contains(d));
}

// Qt's print dialog, in the language the program installs for it and in Qt's own: its "Imprimir" answers Alt and the
// table's letter, its "Cancelar" Alt+C as everywhere, Alt+A ("Aceptar" elsewhere) nothing, and every button and tab,
// the options' too once shown, marks a letter no other control answers.
TEST(DialogPrinterChoice, TheDialogsButtonsAndTabsAnswerTheirLetters)
{
    QTemporaryDir dir;
    for (const bool espanol : {true, false}) {
        SCOPED_TRACE(espanol ? "es" : "C");
        QTranslator qt;
        if (espanol) {
            ASSERT_TRUE(qt.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
            QCoreApplication::installTranslator(&qt);
        }
        DialogPrinterChoice run(nullptr);
        QStringList conflictos;
        QString imprimir, cancelar;
        bool abiertoTrasAltA = false;
        conDialogo([&](QPrintDialog* d) {
            QApplication::setActiveWindow(d);
            if (auto* fichero = d->findChild<QLineEdit*>(QStringLiteral("filename")))
                fichero->setText(dir.filePath(QStringLiteral("tanda.pdf")));
            auto* botones = d->findChild<QDialogButtonBox*>();
            ASSERT_NE(botones, nullptr);
            imprimir = botones->button(QDialogButtonBox::Ok)->text();
            cancelar = botones->button(QDialogButtonBox::Cancel)->text();
            conflictos << Toolbar::teclasEnConflicto(d);
            VentanasTest::guardaImagen(d, espanol ? "DialogoImpresion" : "DialogoImpresion_qt");
            QTest::keyClick(d->windowHandle(), Qt::Key_A, Qt::AltModifier);
            QTest::qWait(300);  // longer than a button's animation
            abiertoTrasAltA = d->isVisible();
            if (!abiertoTrasAltA) return;
            for (QAbstractButton* b : botones->buttons())
                if (botones->buttonRole(b) != QDialogButtonBox::AcceptRole &&
                    botones->buttonRole(b) != QDialogButtonBox::RejectRole)
                    b->click();  // the options
            QApplication::processEvents();
            ASSERT_NE(d->findChild<QTabBar*>(), nullptr);
            EXPECT_TRUE(d->findChild<QTabBar*>()->isVisible());
            conflictos << Toolbar::teclasEnConflicto(d);
            VentanasTest::guardaImagen(d, espanol ? "DialogoImpresion_opciones" : "DialogoImpresion_opciones_qt");
            QTest::keyClick(d->windowHandle(), Qt::Key_I, Qt::AltModifier);
            if (!QTest::qWaitFor([d] { return !d->isVisible(); })) d->reject();  // after the button's animation
        });
        EXPECT_TRUE(run.choose(1, QStringLiteral("Solicitudes")));  // Alt+I printed
        EXPECT_TRUE(abiertoTrasAltA);
        EXPECT_EQ(QKeySequence::mnemonic(imprimir), QKeySequence(Qt::ALT | Qt::Key_I)) << imprimir.toStdString();
        EXPECT_EQ(QKeySequence::mnemonic(cancelar).toString(), QStringLiteral("Alt+C")) << cancelar.toStdString();
        EXPECT_EQ(conflictos, QStringList());
        // Alt+C cancels the run's choice.
        conDialogo([](QPrintDialog* d) {
            QApplication::setActiveWindow(d);
            QTest::keyClick(d->windowHandle(), Qt::Key_C, Qt::AltModifier);
            if (!QTest::qWaitFor([d] { return !d->isVisible(); })) d->accept();
        });
        EXPECT_FALSE(run.choose(1, QStringLiteral("Solicitudes")));
        if (espanol) QCoreApplication::removeTranslator(&qt);
    }
}
