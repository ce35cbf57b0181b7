#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "incidences/descripciones.h"
#include "incidences/diagnostico.h"
#include "incidences/importar_diagnostico.h"
#include "shell/ado_fixture.h"
#include "shell/text/interaction.h"
#include "support/fichero_diagnostico.h"

// A progress window that records what it is told and presses Cancel once the bar has moved a given number of
// times.
class ProgresoGuion : public ProgressWindow, public ProgressSink {
public:
    int cancelaTras = -1;  // steps of the bar (values above 0) before Cancel is pressed; -1 never
    int pasos = 0;
    std::function<void(int)> alPaso;  // called with the number of each step, as it is made
    QStringList titulos;
    QStringList textos;
    bool visible = false;

    ProgressSink& Muestra(const QString& titulo, const QString& etiqueta, bool) override
    {
        titulos << titulo;
        textos << etiqueta;
        visible = true;
        return *this;
    }
    void Oculta() override { visible = false; }
    void setRange(int, int) override {}
    void setValue(int valor) override
    {
        if (valor <= 0) return;
        ++pasos;
        if (alPaso) alPaso(pasos);
    }
    void setText(const QString& text) override { textos << text; }
    bool cancelled() const override { return cancelaTras >= 0 && pasos >= cancelaTras; }
};

// A fresh office database, a folder for diagnostic files and the import as the command runs it.
class Diagnosticos : public ::testing::Test, public AdoFixture {
protected:
    QString fichero(const QString& nombre, const QList<FicheroDiagnostico::Registro>& registros,
                    const FicheroDiagnostico::Opciones& opciones = {})
    {
        return FicheroDiagnostico::escribe(dir.filePath(nombre), registros, opciones);
    }

    // The number's check (OK to every question) and the import of the file under it.
    Incidencias::ResultadoImportacion importa(const QString& ruta, int numVal)
    {
        bool troceado = false, existe = false;
        prompter.answers.push_back(Answer::Ok);
        EXPECT_TRUE(Incidencias::NumValCorrecto(datos, prompter, ruta, numVal, troceado, existe));
        prompter.answers.clear();
        return Incidencias::ImportarDiagnostico(datos, prompter, progreso, ruta, numVal, troceado, existe);
    }

    // The agency's database in SQLite form with the given rows of "validaciones".
    QString agencia(const QList<QVariantList>& filas)
    {
        const QString ruta = dir.filePath(Incidencias::kFicheroDescripciones);
        QFile::remove(ruta);
        SqliteDatabase db;
        EXPECT_FALSE(db.open(ruta, SqliteDatabase::Mode::Create));
        EXPECT_FALSE(db.exec(QStringLiteral(
            "CREATE TABLE validaciones (INCIDENCIA INTEGER, DESCRIPCION TEXT, DESC_EFECTO TEXT, CVD TEXT)")));
        for (const QVariantList& f : filas)
            EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO validaciones VALUES (?, ?, ?, ?)"), f));
        return ruta;
    }
    int filas() { return t.scalar(QStringLiteral("SELECT count(*) FROM D00INC")).toInt(); }
    // One column of every row, in the order stored.
    QVariantList columna(const char* nombre)
    {
        QVariantList l;
        SqliteStatement st =
            t.db().prepare(QStringLiteral("SELECT %1 FROM D00INC ORDER BY rowid").arg(QLatin1String(nombre)));
        while (st.step() == 100) l << st.column(0);
        return l;
    }
    // The marks of the incidence of that parcel: FINCPRIVAL, fIncNumDia, FINCNUMVAL, FINCULTVAL, FINCVALDES.
    QVariantList marcas(int parcela)
    {
        QVariantList l;
        SqliteStatement st = t.db().prepare(
            QStringLiteral("SELECT FINCPRIVAL, fIncNumDia, FINCNUMVAL, FINCULTVAL, FINCVALDES FROM D00INC "
                           "WHERE CD_PARCELA = ?"));
        EXPECT_FALSE(st.bind(1, parcela));
        if (st.step() == 100)
            for (int c = 0; c < 5; ++c) l << (st.column(c).isNull() ? QVariant() : QVariant(st.column(c).toInt()));
        return l;
    }
    // Every row as text, to see that nothing changed.
    QStringList contenido()
    {
        QStringList l;
        SqliteStatement st = t.db().prepare(QStringLiteral("SELECT * FROM D00INC ORDER BY rowid"));
        while (st.step() == 100) {
            QStringList f;
            for (int c = 0; c < st.columnCount(); ++c)
                f << (st.column(c).isNull() ? QStringLiteral("<null>") : st.column(c).toString());
            l << f.join(QLatin1Char('|'));
        }
        return l;
    }

    QTemporaryDir dir;
    ProgresoGuion progreso;
};
