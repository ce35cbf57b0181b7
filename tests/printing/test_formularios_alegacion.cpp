#include <gtest/gtest.h>

#include "applications/controles_cabecera.h"
#include "paginas_fixture.h"
#include "printing/forms/registro_formularios.h"
#include "printing/forms/rptalegacion.h"
#include "schemes/documentos_alegacion.h"
#include "schemes/respuestas_incidencias.h"
#include "shell/report/report_render.h"
#include "shell/text/spanish_text.h"
#include "support/report_pdf.h"

using namespace Impresion;

namespace {

// How many items of that kind a control of that name placed on the page.
int elementosAlegacion(const ReportDocument& doc, int pagina, const char* nombre, PageItem::Kind tipo)
{
    int n = 0;
    for (const PageItem& i : doc.pages[size_t(pagina - 1)].items)
        n += i.name == QLatin1String(nombre) && i.kind == tipo;
    return n;
}

// The first item of that kind a control of that name placed on the page; nullptr when none.
const PageItem* elementoAlegacion(const ReportDocument& doc, int pagina, const char* nombre, PageItem::Kind tipo)
{
    for (const PageItem& i : doc.pages[size_t(pagina - 1)].items)
        if (i.name == QLatin1String(nombre) && i.kind == tipo) return &i;
    return nullptr;
}

QStringList llenosAlegacion(QStringList v)
{
    v.removeAll(QString());
    return v;
}

// The allegation forms over an allegation of the office's applicant: its initial application's parcels on SIGPAC
// parcel 700, closed with their history, then changed, added to and counted as the print preparation counts them.
class FormulariosAlegacion : public AlegacionFixture {
protected:
    // A crop without varieties.
    static Parcela olivar(int numero, bool nueva = true)
    {
        Parcela p;
        p.numero = numero;
        p.nueva = nueva;
        p.impresoOriginal = 1;
        p.parcelaOriginal = numero;
        p.tipoCambio = QStringLiteral("C");
        return p;
    }
    // The parcel of the initial application changed in the allegation, with the same lines.
    void cambia(int sol, Parcela p, const QList<Linea>& l)
    {
        p.nueva = false;
        parcela(cif, sol, p, l);
    }
    // A parcel new in the allegation: the user says it is new, so it stands for no parcel of the initial one.
    void anade(int sol, Parcela p, const QList<Linea>& l)
    {
        for (const Linea& x : l) recinto(cif, x.parcela, x.recinto);
        prompter.answers = {Answer::Yes};
        p.numero = 0;
        parcela(cif, sol, p, l);
    }
    // Counted, closed with control code 427 and printed as a final run.
    ReportDocument imprime(int sol, const char* informe, const char* campo, int paginas)
    {
        cuenta(cif, sol);
        EXPECT_EQ(pagina(campo), paginas);
        o.paginas(cif, sol, {{QLatin1String(campo), pagina(campo)}});
        o.cierra(cif, sol, 427, QStringLiteral("1450"));
        return FormularioImpreso(datos, QLatin1String(informe), cif, sol, false);
    }
};

TEST_F(FormulariosAlegacion, TwoChangedParcelsAndANewOneFillOnePage)
{
    const int sol = alegacion({{olivar(1), lineas(1, 1)}, {olivar(2), lineas(2, 1)}});
    cambia(sol, olivar(1), lineas(1, 1));
    cambia(sol, olivar(2), lineas(2, 1));
    anade(sol, olivar(0), lineas(3, 1));
    const ReportDocument doc = imprime(sol, "rptMODPAC", "FIMPNMOD1", 1);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    const QString n;
    // Two initial lines, four blank ones.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtNumPA")), (QStringList{"1", "2", n, n, n, n}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtRecint")).mid(0, 6), (QStringList{"1", "2", n, n, n, n}));
    // The final heading once, three final lines and three blank ones; the new parcel stands for no parcel.
    EXPECT_EQ(doc.values(1, QStringLiteral("lblSituacionFinal")).size(), 1);
    // The final lines in the order of their origin: the new parcel first.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtRecint")).mid(6), (QStringList{"3", "1", "2", n, n, n}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtNumPARORI")), (QStringList{n, "1", "2", n, n, n}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtTipCam")), (QStringList{"C", "C", "C", n, n, n}));
    // Crops without varieties: no variety code, no variety line.
    EXPECT_EQ(llenosAlegacion(doc.values(1, QStringLiteral("txtCodVar"))), QStringList());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtNumImp")), QStringLiteral("1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotImp")), QStringLiteral("1"));
    // The control-code box is filled, the code with five digits.
    EXPECT_TRUE(doc.value(1, QStringLiteral("txtDecDC")).startsWith(QStringLiteral("00427/")));
    // The emblem in the foot.
    EXPECT_EQ(elementosAlegacion(doc, 1, "imgEmblema", PageItem::Kind::Image), 1);
    const QString texto = TextoPdf(doc, QStringLiteral("rptMODPAC"));
    EXPECT_TRUE(texto.contains(QStringLiteral("SITUACIÓN FINAL DE LAS PARCELAS AGRÍCOLAS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Se podrá marcar más de un tipo de cambio.")));
}

TEST_F(FormulariosAlegacion, AVarietyLineFollowsItsParcelWithoutARuleBetween)
{
    const int sol = alegacion({{guisantes(1), lineas(1, 2)}});
    cambia(sol, guisantes(1), lineas(1, 2));
    const ReportDocument doc = imprime(sol, "rptMODPAC", "FIMPNMOD1", 1);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList cultivos = doc.values(1, QStringLiteral("txtCultivo"));
    ASSERT_EQ(cultivos.size(), 12);
    const QString n;
    const QString variedad = cultivos[1];
    EXPECT_FALSE(variedad.isEmpty());
    // Data line, variety line, the second enclosure; on both sides.
    EXPECT_EQ(cultivos.mid(2, 4), (QStringList{n, n, n, n}));
    EXPECT_EQ(cultivos.mid(6, 2), (QStringList{cultivos[0], variedad}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtRecint")).mid(0, 3), (QStringList{"1", n, "2"}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtCodVar")).mid(0, 2), (QStringList{"000", n}));
    // Twelve lines, and no rule under each side's data line.
    EXPECT_EQ(elementosAlegacion(doc, 1, "linlinea", PageItem::Kind::Line), 10);
}

TEST_F(FormulariosAlegacion, AParcelOnTheSixthLineKeepsItsRuleAndItsVarietyOpensTheNextPage)
{
    const int sol = alegacion({{olivar(1), lineas(1, 5)}, {guisantes(2), lineas(6, 1)}});
    cambia(sol, olivar(1), lineas(1, 5));
    cambia(sol, guisantes(2), lineas(6, 1));
    const ReportDocument doc = imprime(sol, "rptMODPAC", "FIMPNMOD1", 2);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString n;
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(elementosAlegacion(doc, p, "linlinea", PageItem::Kind::Line), 12);
        EXPECT_EQ(doc.value(p, QStringLiteral("txtNumImp")), QString::number(p));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtTotImp")), QStringLiteral("2"));
        EXPECT_EQ(doc.values(p, QStringLiteral("lblSituacionFinal")).size(), 1);
    }
    EXPECT_EQ(doc.values(1, QStringLiteral("txtRecint")).mid(0, 6), (QStringList{"1", "2", "3", "4", "5", "6"}));
    const QStringList cultivos2 = doc.values(2, QStringLiteral("txtCultivo"));
    EXPECT_FALSE(cultivos2[0].isEmpty());
    EXPECT_EQ(doc.values(2, QStringLiteral("txtRecint")).mid(0, 6), (QStringList{n, n, n, n, n, n}));
    EXPECT_EQ(cultivos2[6], cultivos2[0]);
}

TEST_F(FormulariosAlegacion, PastureColumnsOfProducts59And60)
{
    Parcela pasto = olivar(2);
    pasto.producto = QStringLiteral("059");
    pasto.variedad = QStringLiteral("000");
    const int sol = alegacion({{olivar(1), lineas(1, 1)}, {pasto, {Linea{700, 9, 2, 2}}}});
    cambia(sol, olivar(1), lineas(1, 1));
    // The pasture enclosure now of CAP 80 and revision coefficient 50, as the applicant window saves it.
    Solicitantes::Recinto r;
    r.provincia = QStringLiteral("03");
    r.municipio = QStringLiteral("005");
    r.poligono = 1;
    r.parcela = 700;
    r.recinto = 9;
    r.superficie = 2;
    r.cap = 80;
    r.coeficienteRevision = 50;
    r.codigoUso = QStringLiteral("PS");
    ASSERT_TRUE(Solicitantes::GuardarRecinto(datos, prompter, cif, r, nullptr).guardado) << textos();
    cambia(sol, pasto, {Linea{700, 9, 2, 2}});
    const ReportDocument doc = imprime(sol, "rptMODPAC", "FIMPNMOD1", 1);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString n;
    // Final side: olive, pasture, its variety line.
    const auto finales = [&](const char* c) { return doc.values(1, QLatin1String(c)).mid(6, 3); };
    EXPECT_EQ(finales("txtCapSigPac"), (QStringList{n, "80", n}));
    EXPECT_EQ(finales("txtCauEva"), (QStringList{n, "50", n}));
    EXPECT_EQ(finales("txtCapCal"), (QStringList{n, "40", n}));
    EXPECT_EQ(finales("txtSupSem"), (QStringList{"1,00", "2,00", n}));
    Error e;
    const RowList sup = datos.LeerLista(QStringLiteral("SELECT FPACSUPSOL FROM D00PAC WHERE FPACCIFNIF = ? AND "
                                                       "FPACCODSOL = ? AND FPACRECINT = 9"),
                                        {cif, sol}, e);
    ASSERT_EQ(sup.rowCount(), 1);
    EXPECT_EQ(finales("txtSupSol"),
              (QStringList{"1,00", SpanishText::formatValue(sup.value(0, 0), QStringLiteral("####0.00")), n}));
    // Initial side: the history's values, the same rule.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtCapSigPac")).mid(0, 2)[0], n);
    EXPECT_EQ(doc.values(1, QStringLiteral("txtSupSol"))[0], QStringLiteral("1,00"));
    TextoPdf(doc, QStringLiteral("rptMODPAC_pastos"));
}

// The widest crop, variety and municipality names of the shipped tables, changed in an allegation on both forms,
// print whole in their columns on both sides: smaller where the column cannot hold them at the line's size.
TEST_F(FormulariosAlegacion, TheWidestNamesOfTheShippedTablesPrintWhole)
{
    const QFontMetricsF& fm = ReportRender::metrics(ReportFont{QStringLiteral("Arial"), 7});
    // The row of the widest name (the last column) of a query on the template.
    const auto masAncho = [&](const char* sql, const QVariantList& valores = {}) {
        Error e;
        const RowList l = datos.LeerLista(QLatin1String(sql), valores, e);
        EXPECT_FALSE(e) << e.description.toStdString();
        QVariantList fila;
        for (const QVariantList& f : l.rows())
            if (fila.isEmpty() ||
                fm.horizontalAdvance(f.last().toString()) > fm.horizontalAdvance(fila.last().toString()))
                fila = f;
        return fila;
    };
    const QVariantList mun = masAncho("SELECT FMUNCODPRV, FMUNCATAST, FMUNNOMBRE FROM M00MUN");
    ASSERT_EQ(mun.size(), 3);
    // A parcel of the form's widest crop, or of its widest variety, on an enclosure of that municipality.
    int recinto = 0;
    QList<QPair<Parcela, QList<Linea>>> parcelas;
    QStringList cultivos[2];
    for (const int impreso : {1, 3}) {
        const QVariantList cultivo = masAncho("SELECT FPRDCODIGO, (SELECT min(FVARCODIGO) FROM M00VAR WHERE "
                                              "FVARCODPRD = FPRDCODIGO), FPRDNOMBRE FROM M00PRD WHERE FPRDIMPRES = ?",
                                              {impreso});
        // The nut crops have no varieties.
        const QVariantList variedad =
            masAncho("SELECT FVARCODPRD, FVARCODIGO, FVARNOMBRE FROM M00VAR JOIN M00PRD ON FPRDCODIGO = FVARCODPRD "
                     "WHERE FPRDIMPRES = ? AND FVARCODIGO <> '...'",
                     {impreso});
        ASSERT_EQ(cultivo.size(), 3);
        QList<QVariantList> elegidos{cultivo};
        if (!variedad.isEmpty()) elegidos << variedad;
        for (const QVariantList& c : elegidos) {
            cultivos[impreso == 1 ? 0 : 1] << c[2].toString();
            Parcela p = olivar(parcelas.size() + 1);
            p.impreso = p.impresoOriginal = impreso;
            p.producto = c[0].toString();
            p.variedad = c[1].toString() == QLatin1String("...") ? QString() : c[1].toString();
            if (impreso == 3) p.lineas = QStringLiteral("U");
            Linea l{
                .parcela = 700, .recinto = ++recinto, .provincia = mun[0].toString(), .municipio = mun[1].toString()};
            parcelas.append({p, {l}});
        }
    }
    ASSERT_EQ(cultivos[0].size(), 2);
    const int sol = alegacion(parcelas);
    for (const auto& [p, l] : parcelas) cambia(sol, p, l);
    cuenta(cif, sol);
    o.paginas(cif, sol,
              {{QStringLiteral("FIMPNMOD1"), pagina("FIMPNMOD1")}, {QStringLiteral("FIMPNMCAS"), pagina("FIMPNMCAS")}});
    const struct {
        const char* informe;
        const char* control;
        QStringList nombres;
    } casos[] = {
        {"rptMODPAC", "txtCultivo", cultivos[0]},
        {"rptMODPAC", "txtMunNombre", {mun[2].toString()}},
        {"rptModCAS", "txtCultivo", cultivos[1]},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.informe);
        const ReportDocument doc = FormularioImpreso(datos, QLatin1String(c.informe), cif, sol, true);
        ASSERT_EQ(doc.pageCount(), 1);
        for (const QString& nombre : c.nombres) {
            SCOPED_TRACE(nombre.toStdString());
            // On the initial side and on the final one (a variety named as its crop, twice on each).
            EXPECT_GE(doc.values(1, QLatin1String(c.control)).count(nombre), 2);
            for (const PageItem& i : doc.pages[0].items)
                if (i.name == QLatin1String(c.control) && i.text == nombre) {
                    EXPECT_TRUE(ReportRender::textInk(doc, i).whole);
                }
        }
        TextoPdf(doc, QLatin1String(c.informe) + QStringLiteral("_nombres"));
    }
}

TEST_F(FormulariosAlegacion, AnOriginSharedByTwoChangedParcelsPrintsTheStoredPages)
{
    const int sol = origenCompartido();
    const ReportDocument doc = imprime(sol, "rptMODPAC", "FIMPNMOD1", 2);
    EXPECT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.value(2, QStringLiteral("txtTotImp")), QStringLiteral("2"));
}

TEST_F(FormulariosAlegacion, NutFormWithoutProducerOrganisationLeavesItsBoxEmpty)
{
    Parcela almendro = olivar(1);
    almendro.impreso = 3;
    almendro.impresoOriginal = 3;
    almendro.producto = QStringLiteral("104");
    almendro.lineas = QStringLiteral("U");
    const int sol = alegacion({{almendro, lineas(1, 1)}});
    cambia(sol, almendro, lineas(1, 1));
    const ReportDocument doc = imprime(sol, "rptModCAS", "FIMPNMCAS", 1);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString n;
    EXPECT_EQ(doc.values(1, QStringLiteral("txtNumPA")), (QStringList{"1", n, n, n, n, n}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtNumPARORI")), (QStringList{"1", n, n, n, n, n}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtCodPrd")).mid(0, 1), QStringList{"104"});
    EXPECT_EQ(doc.value(1, QStringLiteral("txtRazSocFC")), n);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDniRazSocFC")), n);
    EXPECT_EQ(elementosAlegacion(doc, 1, "imgEmblema", PageItem::Kind::Image), 1);
    EXPECT_TRUE(doc.value(1, QStringLiteral("txtDecDC")).startsWith(QStringLiteral("00427/")));
    // Nothing of the area form.
    EXPECT_EQ(pagina("FIMPNMOD1"), 0);
    const QString texto = TextoPdf(doc, QStringLiteral("rptModCAS"));
    EXPECT_TRUE(texto.contains(QStringLiteral("RAZÓN SOCIAL DE LA ORGANIZACIÓN DE PRODUCTORES")))
        << texto.toStdString();
}

// The general form: five answers to the agency's incidences, the first with a document and a proposed value; the
// regimes and the allegation text saved as the application window saves them.
TEST_F(FormulariosAlegacion, GeneralFormFourAnswersASheetAndItsHeadOnEvery)
{
    incidencias(cif, 5);
    const int sol = alegacion({{olivar(1), lineas(1, 1)}});
    Error e;
    QList<QVariantList> respuestas = Complementarias::LeeRespuestas(datos, cif, sol, e);
    ASSERT_FALSE(e);
    ASSERT_EQ(respuestas.size(), 5);
    respuestas[0][Complementarias::kResDocumento] = 1;
    respuestas[0][Complementarias::kResPropuesta] = QStringLiteral("150");
    ASSERT_FALSE(Complementarias::GuardaRespuesta(datos, cif, sol, respuestas[0]));
    Solicitudes::CabeceraSolicitud c;
    ASSERT_FALSE(Solicitudes::CargaDatosSolicitudes(datos, cif, sol, true, c));
    c.ayudasDirectas = true;
    c.motivo = QStringLiteral("Cambio de cultivo en la parcela 1.");
    c.otrosCambiados = true;
    ASSERT_TRUE(Solicitudes::GuardarSolicitud(datos, prompter, c, OficinaImpresion::kHoy)) << textos();
    const ReportDocument doc = imprime(sol, "rptAlegaGeneral", "FIMPNMGEN", 2);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString n;
    const QStringList pagina1 = doc.values(1, QStringLiteral("txtIncidencia"));
    const QStringList pagina2 = doc.values(2, QStringLiteral("txtIncidencia"));
    EXPECT_EQ(pagina1.size(), 4);
    EXPECT_EQ(llenosAlegacion(pagina1).size(), 4);
    EXPECT_EQ(pagina2.size(), 4);
    EXPECT_EQ(llenosAlegacion(pagina2).size(), 1);
    EXPECT_EQ(pagina2.mid(1), (QStringList{n, n, n}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtDocumento")), (QStringList{"S", "N", "N", "N"}));
    EXPECT_EQ(doc.values(2, QStringLiteral("txtDocumento")), (QStringList{"N", n, n, n}));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtValorPropuesto")), QStringLiteral("150"));
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(llenosAlegacion(doc.values(p, QStringLiteral("txtAceptado"))), QStringList());
        EXPECT_EQ(doc.value(p, QStringLiteral("txtDE2AYUDIR")), QStringLiteral("X"));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtDE2AYUMED")), n);
        EXPECT_EQ(doc.value(p, QStringLiteral("txtDE2OBSMOD")), c.motivo);
        // No page numbers.
        EXPECT_TRUE(doc.values(p, QStringLiteral("txtNumImp")).isEmpty());
        EXPECT_EQ(doc.value(p, QStringLiteral("lblAnoFecha2")), QString::number(OficinaImpresion::kHoy.year()));
    }
    const QString texto = TextoPdf(doc, QStringLiteral("rptAlegaGeneral"));
    EXPECT_TRUE(texto.contains(QStringLiteral("ESPACIO RESERVADO PARA LA DELEGACIÓN PROVINCIAL:")))
        << texto.toStdString();
}

TEST_F(FormulariosAlegacion, GeneralFormWithoutRegimesTextOrAnswers)
{
    const int sol = alegacion({{olivar(1), lineas(1, 1)}});
    const ReportDocument doc = imprime(sol, "rptAlegaGeneral", "FIMPNMGEN", 1);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString n;
    EXPECT_EQ(doc.values(1, QStringLiteral("txtIncidencia")), (QStringList{n, n, n, n}));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDE2AYUDIR")), n);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDE2AYUMED")), n);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDE2OBSMOD")), n);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNombre")), QStringLiteral("PÉREZ GIL ANA"));
}

// The general and the documents forms caption their head themselves: the file number, the name and each part of the
// CIF/NIF over its own boxes.
TEST_F(FormulariosAlegacion, GeneralAndDocumentsFormsCaptionTheirOwnHead)
{
    const int sol = alegacion({{olivar(1), lineas(1, 1)}});
    cuenta(cif, sol);
    const struct {
        const char* informe;
        const char* titulo;
        const char* expediente;
    } casos[] = {
        {"rptAlegaGeneral", "SOLICITUD DE CAMBIOS DE LA SOLICITUD ÚNICA", "Nº EXPEDIENTE"},
        {"rptAlegaDOC", "SOLICITUD DE CAMBIOS DE LA SOLICITUD ÚNICA CAMPAÑA", "Nº   EXPEDIENTE"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.informe);
        const ReportDocument doc = FormularioImpreso(datos, QLatin1String(c.informe), cif, sol, true);
        ASSERT_GE(doc.pageCount(), 1);
        EXPECT_EQ(doc.value(1, QStringLiteral("lblTitulo")), QString::fromUtf8(c.titulo));
        EXPECT_EQ(doc.value(1, QStringLiteral("lblNumExp")), QString::fromUtf8(c.expediente));
        EXPECT_EQ(doc.value(1, QStringLiteral("lblSolNombre")), QStringLiteral("APELLIDOS Y NOMBRE O RAZÓN SOCIAL"));
        const struct {
            const char* rotulo;
            const char* texto;
            const char* primera;
            const char* ultima;
        } partes[] = {{"lblSolCif", "CIF", "txtSolCif_caja1", "txtSolCif_caja1"},
                      {"lblSolDNI", "DNI", "txtSolDNI_caja1", "txtSolDNI_caja8"},
                      {"lblSolNif", "NIF", "txtSolNif_caja1", "txtSolNif_caja1"}};
        for (const auto& p : partes) {
            SCOPED_TRACE(p.rotulo);
            EXPECT_EQ(doc.values(1, QLatin1String(p.rotulo)), QStringList(QLatin1String(p.texto)));
            const PageItem* r = elementoAlegacion(doc, 1, p.rotulo, PageItem::Kind::Text);
            const PageItem* a = elementoAlegacion(doc, 1, p.primera, PageItem::Kind::Rect);
            const PageItem* b = elementoAlegacion(doc, 1, p.ultima, PageItem::Kind::Rect);
            ASSERT_TRUE(r && a && b);
            // Over its boxes and no others.
            EXPECT_GE(r->rect.left(), a->rect.left() - 1);
            EXPECT_LE(r->rect.right(), b->rect.right() + 1);
            EXPECT_LE(r->rect.bottom(), a->rect.top() + 1);
        }
        const QString texto = TextoPdf(doc, QLatin1String(c.informe));
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.titulo))) << texto.toStdString();
    }
}

// The document column's heading breaks before "(S/N)", each line within the column, clear of the cell's edges.
TEST_F(FormulariosAlegacion, GeneralFormDocumentHeadingBreaksBeforeItsAnswer)
{
    const int sol = alegacion({{olivar(1), lineas(1, 1)}});
    const ReportDocument doc = imprime(sol, "rptAlegaGeneral", "FIMPNMGEN", 1);
    ASSERT_EQ(doc.pageCount(), 1);
    const PageItem* titulo = elementoAlegacion(doc, 1, "lbl_txtDocumento", PageItem::Kind::Text);
    const PageItem* caja = elementoAlegacion(doc, 1, "txtDocumento_caja", PageItem::Kind::Rect);
    ASSERT_TRUE(titulo && caja);
    const QStringList lineas = titulo->text.split(QLatin1Char('\n'));
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("¿Presenta Documento? (2)"), QStringLiteral("(S/N)")}));
    EXPECT_DOUBLE_EQ(titulo->rect.width(), caja->rect.width());
    const ItemStyle& s = doc.styles[size_t(titulo->style)];
    EXPECT_TRUE(s.wrap);
    const QFontMetricsF& fm = ReportRender::metrics(s.font);
    const double borde = s.lineWidth + s.padding;
    for (const QString& l : lineas)
        EXPECT_LT(fm.horizontalAdvance(l), titulo->rect.width() - 2 * borde) << l.toStdString();
    // Centred, so the room above the lines is half what they leave: a third of a line at least.
    const double alto = ReportRender::wrappedHeight(s.font, titulo->rect.width() - 2 * borde, titulo->text);
    EXPECT_EQ(ReportRender::wrappedHeight(s.font, 1e6, titulo->text), alto);
    EXPECT_GE((titulo->rect.height() - alto) / 2, fm.height() / 3);
}

TEST_F(FormulariosAlegacion, DocumentsFormBoxesBesideTheirDocuments)
{
    const int sol = alegacion({{olivar(1), lineas(1, 1)}});
    cuenta(cif, sol);
    EXPECT_EQ(pagina("FIMPNMDOC"), 1);
    const ReportDocument vacio = FormularioImpreso(datos, QStringLiteral("rptAlegaDOC"), cif, sol, true);
    ASSERT_EQ(vacio.pageCount(), 1);
    const QStringList& marcas = Complementarias::MarcasAlegacion();
    ASSERT_EQ(marcas.size(), 41);
    for (const QString& m : marcas) {
        ASSERT_EQ(vacio.values(1, QStringLiteral("txt") + m).size(), 1) << m.toStdString();
        EXPECT_EQ(vacio.value(1, QStringLiteral("txt") + m), QString()) << m.toStdString();
    }
    EXPECT_EQ(elementosAlegacion(vacio, 1, "imgEmblema", PageItem::Kind::Image), 1);
    EXPECT_EQ(vacio.value(1, QStringLiteral("txtDecPieMun")), QStringLiteral("VILLANUEVA DE ALTAVERA"));

    // The professional-farmer document marked, and another one in the free text, as the documents window saves them.
    Complementarias::FilaSolicitud fila;
    ASSERT_FALSE(Complementarias::LeeDocumentosAlegacion(datos, cif, sol, fila));
    fila.valores.insert(QStringLiteral("FALDOCGAN2"), 1);
    fila.valores.insert(QStringLiteral("FALDOCOTRO"), QStringLiteral("Plano de la parcela"));
    ASSERT_TRUE(Complementarias::GuardaDocumentosAlegacion(datos, prompter, cif, sol, fila).guardado) << textos();
    const ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptAlegaDOC"), cif, sol, true);
    for (const QString& m : marcas)
        EXPECT_EQ(doc.value(1, QStringLiteral("txt") + m),
                  m == QLatin1String("FALDOCGAN2") ? QStringLiteral("X") : QString())
            << m.toStdString();
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDocOtros")), QStringLiteral("Plano de la parcela"));
    const QString texto = TextoPdf(doc, QStringLiteral("rptAlegaDOC"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Documentación justificativa de ser Profesional de la agricultura")))
        << texto.toStdString();
}

}  // namespace
