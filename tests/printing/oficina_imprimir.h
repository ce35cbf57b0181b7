#pragma once

#include <QDir>
#include <QFileInfo>

#include "printing/imprimir_pac.h"
#include "remittance/oficina_remesa.h"
#include "shell/db/sqlite.h"

// The progress of a print run as a test watches it: the maximum, every value and caption, and a cancel.
class ProgresoImprimir : public ProgressSink {
public:
    int maximo = 0;
    QList<int> valores;
    QStringList textos;
    bool cancelar = false;
    std::function<void(const QString&)> alTexto;
    void setRange(int, int m) override { maximo = m; }
    void setValue(int v) override { valores << v; }
    void setText(const QString& t) override
    {
        textos << t;
        if (alTexto) alTexto(t);
    }
    bool cancelled() const override { return cancelar; }
};

// The remittance office, whose applications the block writer and the check accept, as the print run meets it.
class OficinaImprimir : public OficinaRemesa {
public:
    ProgresoImprimir barra;
    Impresion::OpcionesImprimir opciones;
    Impresion::PasosCierre pasos = Impresion::PasosCierre::programa();

    OficinaImprimir()
    {
        opciones.borrador = false;
        opciones.carpetaDatos = carpetaDatos.path();
        opciones.carpetaBD = t.folder();
        opciones.codigoEntidad = kEntidad;
        impresora.keepDumps = true;
    }

    // Ready for printing, as the print preparation's save leaves it.
    void lista(const QString& cif, int sol = 1)
    {
        Error e;
        ASSERT_TRUE(datos.LeerFila(QStringLiteral("D00DE2"), QStringLiteral("FDE2CIFNIF = ? AND FDE2CODSOL = ?"),
                                   {cif, sol}, e));
        datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2ESTPAC"), 1);
        ASSERT_FALSE(datos.Actualizar(QStringLiteral("D00DE2"), true));
    }

    Impresion::ResultadoImprimir imprime(const QList<Impresion::SolicitudImprimir>& seleccion)
    {
        Impresion::ServiciosImprimir s{datos, prompter, barra, impresora};
        s.pasos = pasos;
        return Impresion::Imprimir(s, seleccion, opciones);
    }

    // Every row of the table, in its stored order, as text.
    QStringList tabla(const QString& nombre, const QString& columnas = QStringLiteral("*"))
    {
        QStringList r;
        Error e;
        const RowList l = datos.LeerLista(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columnas, nombre), e);
        EXPECT_FALSE(e) << e.description.toStdString();
        for (const QVariantList& f : l.rows()) {
            QStringList c;
            for (const QVariant& v : f) c << v.toString();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }

    QStringList temporales() const
    {
        return QDir(QDir(carpetaDatos.path()).filePath(QStringLiteral("RemesasPAC/RemImp"))).entryList(QDir::Files);
    }

    // The documents printed, by job caption.
    QStringList trabajos() const
    {
        QStringList r;
        for (const auto& d : impresora.received) r << d.settings.jobName;
        return r;
    }
};
