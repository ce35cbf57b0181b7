// One form to PDF in a process of its own, for the PAC and PGR benchmarks, so that the time and peak memory it
// reports are the run's own. The form is rptPAC unless named last.
//   pac_helper servicio <database> <pdf> [form]
//       the first application's form through the form registry and the PDF renderer
//   pac_helper plano <database> <pdf> <parameter writes> [form]
//       the same reads as plain prepared statements, the same number of parameter writes, and the same page items
//       drawn straight onto one QPdfWriter
// Prints "pages <n> seconds <s> cpu <s> peak_kb <kb> writes <parameter writes>".
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <sqlite3.h>

#include "printing/forms/formulario_oficial.h"
#include "printing/forms/registro_formularios.h"
#include "printing/propiedades_formulario.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/sqlite.h"
#include "shell/report/report_render.h"
#include "support/bench_support.h"
#include "support/dibujo_pdf.h"

namespace {

QString cifPac(SqliteDatabase& db)
{
    SqliteStatement st = db.prepare(QStringLiteral("SELECT FDE2CIFNIF FROM D00DE2 WHERE FDE2CODSOL = 1 LIMIT 1"));
    if (st.step() != SQLITE_ROW) Bench::falla(QStringLiteral("no application"));
    return st.column(0).toString();
}

// The named queries each form reads after the applicant's properties.
QStringList consultasFormulario(const QString& informe)
{
    if (informe == QLatin1String("rptPGR"))
        return {QStringLiteral("[Consulta Linea PGR]"), QStringLiteral("[Consulta nombre Comarca]"),
                QStringLiteral("[Consulta Linea Explotaciones Bovino]"),
                QStringLiteral("[Consulta Linea Explotaciones Ovino Caprino]"),
                QStringLiteral("[Profesionales de la Agricultura]")};
    return {QStringLiteral("[Consulta Linea PAC]")};
}

// The form as the print run produces it; the parameter writes it made.
ReportDocument formularioPac(cClaseDatosADO& datos, const QString& informe, const QString& cif, qint64* escrituras)
{
    const qint64 antes = sqlite3_total_changes(datos.Conexion().handle());
    Impresion::PropiedadesFormulario p;
    if (Error e = Impresion::LeePropiedadesFormulario(datos, cif, 1, false, p)) Bench::falla(e.description);
    std::unique_ptr<Impresion::FormularioOficial> f = Impresion::CreaFormulario(informe, datos);
    f->asigna(p);
    ReportDocument doc = f->run();
    if (escrituras) *escrituras = sqlite3_total_changes(datos.Conexion().handle()) - antes;
    return doc;
}

int servicio(cClaseDatosADO& datos, const QString& informe, const QString& cif, const QString& pdf, qint64& escrituras)
{
    const ReportDocument doc = formularioPac(datos, informe, cif, &escrituras);
    if (ReportRender::writePdf(doc, pdf)) return -1;
    return doc.pageCount();
}

int plano(SqliteDatabase& db, const ReportDocument& modelo, const QString& informe, const QString& cif,
          const QString& pdf, qint64 escrituras)
{
    const auto prepara = [&](const QString& sql) {
        SqliteStatement st = db.prepare(sql);
        if (!st.isValid()) Bench::falla(QStringLiteral("prepare ") + sql);
        return st;
    };
    SqliteStatement sol = prepara(QStringLiteral(
        "SELECT FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLNUMEXP, FSOLPARSUP FROM D00SOL WHERE FSOLCIFNIF = ?"));
    SqliteStatement de2 = prepara(QStringLiteral("SELECT FDE2DC FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?"));
    SqliteStatement de1 =
        prepara(QStringLiteral("SELECT FDE1MODIFI FROM D00DE1 WHERE FDE1CIFNIF = ? AND FDE1CODSOL = ?"));
    SqliteStatement imp = prepara(QStringLiteral("SELECT * FROM D00IMP WHERE FIMPCIFNIF = ? AND FIMPCODSOL = ?"));
    SqliteStatement parametro = prepara(QStringLiteral("UPDATE TABPARAMS0001 SET CIFNIF=?"));
    QString nombreMunicipio = QStringLiteral("[Municipio de solicitante]");
    SqliteStatement municipio = prepara(Funciones::DameConsulta(nombreMunicipio, QStringLiteral("0001")));
    std::vector<SqliteStatement> listas;
    for (QString nombre : consultasFormulario(informe))
        listas.push_back(prepara(Funciones::DameConsulta(nombre, QStringLiteral("0001"))));

    for (qint64 w = 0; w < escrituras; ++w) {
        if (parametro.bindAll({cif}) || parametro.execute()) Bench::falla(QStringLiteral("parameter"));
        parametro.reset();
    }
    // Every row read whole, as the form keeps its rows.
    const auto lee = [](SqliteStatement& st, const QVariantList& valores) {
        if (!valores.isEmpty() && st.bindAll(valores)) Bench::falla(QStringLiteral("bind"));
        std::vector<QVariantList> filas;
        while (st.step() == SQLITE_ROW) {
            QVariantList fila;
            for (int c = 0; c < st.columnCount(); ++c) fila << st.column(c);
            filas.push_back(std::move(fila));
        }
        st.reset();
        return filas;
    };
    lee(sol, {cif});
    lee(de2, {cif, 1});
    lee(de1, {cif, 1});
    lee(imp, {cif, 1});
    lee(municipio, {});
    for (SqliteStatement& lista : listas) lee(lista, {});

    QPdfWriter writer(pdf);
    writer.setResolution(1440);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(modelo.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&writer)) return -1;
    Bench::DibujoPaginas dibujo(painter, modelo);
    for (int i = 0; i < modelo.pageCount(); ++i) {
        if (i > 0) writer.newPage();
        dibujo.pagina(i);
    }
    return painter.end() ? modelo.pageCount() : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    Bench::SinPantalla();
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString modo = args.value(1);
    const int fijos = modo == QLatin1String("plano") ? 5 : 4;
    if ((modo != QLatin1String("servicio") && modo != QLatin1String("plano")) || args.size() < fijos ||
        args.size() > fijos + 1) {
        std::fprintf(stderr, "usage: pac_helper servicio <db> <pdf> [form] | plano <db> <pdf> <writes> [form]\n");
        return 2;
    }
    const QString informe = args.size() > fijos ? args[fijos] : QStringLiteral("rptPAC");
    SqliteDatabase db = Bench::AbreBase(args[2]);
    const QString cif = cifPac(db);

    Bench::SilentPrompter prompter;
    cClaseDatosADO datos;
    datos.Conexion(std::move(db));
    datos.Usuario(QStringLiteral("0001"));
    datos.setPrompter(&prompter);

    ReportDocument modelo;
    qint64 escrituras = 0;
    if (modo == QLatin1String("plano")) {
        // The page items, made before the clock starts.
        modelo = formularioPac(datos, informe, cif, nullptr);
        escrituras = args[4].toLongLong();
    }

    QElapsedTimer reloj;
    reloj.start();
    const int paginas = modo == QLatin1String("servicio")
                            ? servicio(datos, informe, cif, args[3], escrituras)
                            : plano(datos.Conexion(), modelo, informe, cif, args[3], escrituras);
    const double segundos = reloj.nsecsElapsed() / 1e9;
    if (paginas < 0 || prompter.errores > 0) {
        std::fprintf(stderr, "pac_helper: the run failed\n");
        return 1;
    }
    const Bench::Consumo consumo = Bench::ConsumoProceso();
    std::printf("pages %d seconds %.6f cpu %.6f peak_kb %ld writes %lld\n", paginas, segundos, consumo.cpu,
                consumo.peakKb, static_cast<long long>(escrituras));
    return 0;
}
