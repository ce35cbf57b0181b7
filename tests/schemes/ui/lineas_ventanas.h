#pragma once

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTest>
#include <QTreeView>

#include <memory>

#include "schemes/lineas_fixture.h"
#include "schemes/ui/ventana_complementaria.h"
#include "shell/session/sesion.h"
#include "shell/ui/datagrid.h"

// The line windows' applications, with what their window tests share: a window opened as the application window
// opens it, its tools, clicks on its lists and its picture.
class LineasVentanas : public LineasFixture {
protected:
    void SetUp() override
    {
        QSettings().clear();
        Sesion.sNombreUsuario = QStringLiteral("ADMINISTRADOR");
    }
    void TearDown() override { QSettings().clear(); }

    template <class Ventana>
    std::unique_ptr<Ventana> abre(const QString& cif, int solicitud)
    {
        auto w = std::make_unique<Ventana>(datos, prompter);
        w->LetCifNif = cif;
        // As the application window gives it: the number as text.
        w->LetSolicitud = QStringLiteral(" ") + QString::number(solicitud);
        w->Carga();
        w->show();
        QApplication::setActiveWindow(w.get());
        (void)QTest::qWaitForWindowActive(w.get());
        QApplication::processEvents();
        return w;
    }
    static bool activa(VentanaComplementaria& w, const char* id)
    {
        return w.herramienta(QLatin1String(id))->isEnabled();
    }
    static void pulsa(VentanaComplementaria& w, const char* id)
    {
        QAction* a = w.herramienta(QLatin1String(id));
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
        QApplication::processEvents();
    }
    // A click on a line of a list.
    static void clic(DataGrid* g, int fila)
    {
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {},
                          g->view()->visualRect(g->model()->indexOfDataRow(fila)).center());
        QApplication::processEvents();
    }
    int preguntas() const
    {
        int n = 0;
        for (const auto& a : prompter.log) n += a.question ? 1 : 0;
        return n;
    }
    // With SURCANO_SHOTS set to a folder, the window's picture is kept there for a look.
    static void foto(QWidget* w, const char* nombre)
    {
        const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
        if (carpeta.isEmpty()) return;
        QDir().mkpath(carpeta);
        QApplication::processEvents();
        w->grab().save(QDir(carpeta).filePath(QLatin1String(nombre) + QStringLiteral(".png")));
    }
};
