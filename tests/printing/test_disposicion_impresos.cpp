/*
 * Measures the texts of the printed forms and lists those that break the layout.
 * faltasDisposicion() works page by page: trazosDisposicion() turns frames, rules, barcodes and
 * pictures into rectangles, ReportRender::textInk() gives the area a text really covers, and the
 * two are compared. The fixture first fills the office with applications that put data, long names
 * among it, on the forms. Findings come back as lines of text, so a failing test shows the faults
 * of a whole document at once.
 */
#include <gtest/gtest.h>

#include "livestock/guardar_ganaderas.h"
#include "printing/forms/registro_formularios.h"
#include "schemes/subrogacion.h"
#include "shell/report/report_render.h"
#include "support/solicitudes_impresion.h"

using namespace Impresion;

namespace {

// How far a text keeps from the rules and frames around it, in twips (a point).
constexpr double kHolguraDisposicion = 20;

// What a text must keep clear of: the rules, frames and box edges drawn on the page, and barcodes and pictures.
struct TrazoDisposicion {
    // In twips, with the thickness of the stroke included; for a barcode or a picture, the whole
    // box.
    QRectF rect;
    // The name of the page item, used in the message that reports a contact.
    QString nombre;
};

// A frame is taken as four thin strips, one for each side, and not as one rectangle: a text
// standing properly inside the frame would otherwise count as touching it.
std::vector<TrazoDisposicion> trazosDisposicion(const ReportDocument& doc, const ReportPage& pagina)
{
    std::vector<TrazoDisposicion> t;
    for (const PageItem& i : pagina.items) {
        const ItemStyle& s = doc.styles[size_t(i.style)];
        // Half the stroke, which is taken as centred on the edge. With a width of 20, the strip of
        // a top edge at 1000 runs from 990 to 1010.
        const double g = s.lineWidth / 2;
        const QRectF& r = i.rect;
        // A rectangle counts when its line has a width, a text when it has a border. A bordered
        // text thus gives strips too and must keep clear of its own box.
        const bool marco =
            i.kind == PageItem::Kind::Rect ? s.lineWidth > 0 : i.kind == PageItem::Kind::Text && s.border;
        if (marco) {
            t.push_back({QRectF(r.left() - g, r.top() - g, r.width() + 2 * g, 2 * g), i.name});
            t.push_back({QRectF(r.left() - g, r.bottom() - g, r.width() + 2 * g, 2 * g), i.name});
            t.push_back({QRectF(r.left() - g, r.top() - g, 2 * g, r.height() + 2 * g), i.name});
            t.push_back({QRectF(r.right() - g, r.top() - g, 2 * g, r.height() + 2 * g), i.name});
        } else if (i.kind == PageItem::Kind::Line) {
            // A line drawn leftwards or upwards has a negative size, which normalized() turns
            // round. Widening by half the stroke also gives a level or upright line an area, since
            // QRectF::intersects() finds nothing for a rectangle without height or width. A
            // slanting line counts as its whole bounding box.
            t.push_back({QRectF(r.topLeft(), r.bottomRight()).normalized().adjusted(-g, -g, g, g), i.name});
        } else if (i.kind == PageItem::Kind::Barcode || i.kind == PageItem::Kind::Image) {
            t.push_back({r, i.name});
        }
    }
    return t;
}

// Writes left, top, width and height in whole twips, as "500,125 300x240", so that a message tells
// where to look on the page.
QString cajaDisposicion(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(qRound(r.left()))
        .arg(qRound(r.top()))
        .arg(qRound(r.width()))
        .arg(qRound(r.height()));
}

// What is wrong with the texts of a document: each text not drawn whole inside its box, breaking a line it was given,
// outside the page's margins, touching a rule or frame, or overlapping another text; one line each.
QStringList faltasDisposicion(const ReportDocument& doc)
{
    QStringList f;
    // The area left inside the margins, in page coordinates and not counted from the margin.
    const QRectF hoja(doc.marginLeft, doc.marginTop, doc.paperWidth - doc.marginLeft - doc.marginRight,
                      doc.paperHeight - doc.marginTop - doc.marginBottom);
    for (int p = 0; p < doc.pageCount(); ++p) {
        const ReportPage& pagina = doc.pages[size_t(p)];
        const std::vector<TrazoDisposicion> t = trazosDisposicion(doc, pagina);
        struct Texto {
            const PageItem* item;
            std::vector<QRectF> tinta;
        };
        // The texts of this page already examined. A new one is compared with those before it, so
        // a pair is reported once, under the later text.
        std::vector<Texto> textos;
        for (const PageItem& i : pagina.items) {
            const ReportRender::TextInk tinta = ReportRender::textInk(doc, i);
            // Items that leave no ink, such as rules and empty texts, have nothing to check.
            if (tinta.rects.empty()) continue;
            const QString quien = QStringLiteral("page %1 %2 \"%3\"").arg(p + 1).arg(i.name, i.text);
            if (!tinta.whole) f << quien + QStringLiteral(": not whole inside its box");
            // A text broken into lines by hand keeps to its lines.
            const ItemStyle& estilo = doc.styles[size_t(i.style)];
            if (estilo.wrap && i.text.contains(QLatin1Char('\n')) &&
                ReportRender::wrappedHeight(estilo.font, i.rect.width() - 2 * estilo.padding, i.text) >
                    ReportRender::wrappedHeight(estilo.font, 1e6, i.text) + 1)
                f << quien + QStringLiteral(": breaks one of its lines");
            // One twip of tolerance on each side for rounding. The loop stops at the first piece
            // outside, so a text gives one such finding however many of its lines stick out.
            for (const QRectF& r : tinta.rects)
                if (!hoja.adjusted(-1, -1, 1, 1).contains(r)) {
                    f << quien + QStringLiteral(": outside the page's margins (text ") + cajaDisposicion(r) +
                             QLatin1Char(')');
                    break;
                }
            // Returns the first mark within the clearance, or an empty text if there is none. A
            // text ending at 1000 is grown to 1020, so a rule starting at 1015 is touched and one
            // at 1030 is not.
            const auto toca = [&]() -> QString {
                for (const QRectF& r : tinta.rects) {
                    const QRectF holgada = r.adjusted(-kHolguraDisposicion, -kHolguraDisposicion, kHolguraDisposicion,
                                                      kHolguraDisposicion);
                    for (const TrazoDisposicion& x : t)
                        if (holgada.intersects(x.rect))
                            return x.nombre + QStringLiteral(" (text ") + cajaDisposicion(r) +
                                   QStringLiteral(", rule ") + cajaDisposicion(x.rect) + QLatin1Char(')');
                }
                return {};
            }();
            if (!toca.isEmpty()) f << quien + QStringLiteral(": touches ") + toca;
            // Compares ink with ink and without clearance: boxes may lie over each other as long
            // as the letters in them do not.
            const auto solapa = [&](const Texto& o) {
                for (const QRectF& a : o.tinta)
                    for (const QRectF& b : tinta.rects)
                        if (a.intersects(b)) return true;
                return false;
            };
            for (const Texto& o : textos)
                if (solapa(o)) f << quien + QStringLiteral(": overlaps ") + o.item->name;
            // Added after the comparison, so a text is not compared with itself. The pointer leads
            // into the document, which outlives the list.
            textos.push_back({&i, tinta.rects});
        }
    }
    return f;
}

// The office's applications with a line or two on each form, saved as the program's windows save them.
class DisposicionImpresos : public ::testing::Test, public OficinaImpresion {
protected:
    void SetUp() override
    {
        // The enclosure is made one unit larger than the area used in it, so the declared part
        // fits: 12.25 used gives 13.25.
        const auto en = [](int poligono, int parcela, int rec, double usada) {
            return LineaParcela{recinto(poligono, parcela, rec, usada + 1), usada};
        };
        // The area declaration and a parcel with both rural-development codes; almonds; an afforested parcel;
        // sugar beet.
        declaracionPac();
        ASSERT_TRUE(guardaParcela(kPersona, 1, 1, 4, QStringLiteral("081"), QStringLiteral("189"), {en(1, 2, 1, 12.25)},
                                  QStringLiteral("R"), QStringLiteral("13|S3")));
        // The longest variety names of the shipped table, each its crop's only variety.
        ASSERT_TRUE(guardaParcela(kPersona, 1, 1, 5, QStringLiteral("210"), QStringLiteral("000"), {en(9, 1, 1, 0.75)},
                                  QStringLiteral("R")));
        ASSERT_TRUE(guardaParcela(kPersona, 1, 1, 6, QStringLiteral("111"), QStringLiteral("100"), {en(9, 2, 1, 0.5)},
                                  QStringLiteral("R")));
        // Built apart from the helper above, because the number of trees and the use code must be
        // set before the parcel is saved.
        Solicitantes::Recinto almendro = recinto(6, 1, 1, 3);
        almendro.almendros = 120;
        almendro.codigoUso = QStringLiteral("FS");
        ASSERT_TRUE(
            guardaParcela(kPersona, 1, 3, 1, QStringLiteral("104"), QString(), {{almendro, 2.5}}, QStringLiteral("U")));
        ASSERT_TRUE(guardaParcela(kPersona, 1, 4, 1, QStringLiteral("400"), QStringLiteral("001"), {en(8, 3, 1, 1.5)},
                                  QStringLiteral("Q")));
        ASSERT_TRUE(guardaParcela(kRemolacha, 1, 7, 1, QStringLiteral("082"), QStringLiteral("000"), {en(5, 2, 1, 1.2)},
                                  QStringLiteral("V")));
        guardaDerecho(kPersona, 1, 1, false, 300);
        guardaDerecho(kPersona, 2, 3, true, 200);
        // A previous holder of the company's commitments with a subrogated enclosure and species line.
        const QString titular = QStringLiteral("33333333P");
        Complementarias::DatosSubrogacion d;
        d.titular = {titular, QStringLiteral("RUIZ"), QStringLiteral("RUIZ"), QStringLiteral("PEDRO")};
        d.marcas.insert(QStringLiteral("FTSUCVESUB"), true);
        d.marcas.insert(Complementarias::kTotalTSU, true);
        QString campo;
        // A refused save prints the prompter's messages, which tell why the data was not accepted.
        ASSERT_TRUE(Complementarias::GuardaSubrogacion(datos, prompter, kEmpresa, 1, QString(), d, campo).guardado)
            << prompter.texts().join(QStringLiteral(" | ")).toStdString();
        // The parcel names the previous holder with 0.5 of its 1.5, and the cattle line below
        // carries the same number in NifSub, so both refer to the subrogation just saved.
        ASSERT_TRUE(guardaParcela(kEmpresa, 1, 1, 1, QStringLiteral("101"), QString(), {en(7, 1, 1, 1.5)}, QString(),
                                  QStringLiteral("21"), {{titular, 0.5}}));
        const QVariantMap especie{{QStringLiteral("Especie"), QStringLiteral("BOVINO")},
                                  {QStringLiteral("CodEsp"), QStringLiteral("01")},
                                  {QStringLiteral("UGMSUB"), 2.5},
                                  {QStringLiteral("NifSub"), titular}};
        ASSERT_TRUE(
            Ganaderia::GuardaLinea(datos, prompter, {kEmpresa, 1, kHoy}, Ganaderia::kSubrogSM4, especie, true, false)
                .ok)
            << prompter.texts().join(QStringLiteral(" | ")).toStdString();
        paginas(kPersona, 1,
                {{QStringLiteral("FIMPNDG"), 1},
                 {QStringLiteral("FIMPNDER"), 1},
                 {QStringLiteral("FIMPNDERDE"), 1},
                 {QStringLiteral("FIMPNPAC1"), 1},
                 {QStringLiteral("FIMPNCAS"), 1},
                 {QStringLiteral("FIMPNFOR2080"), 1}});
        paginas(kRemolacha, 1, {{QStringLiteral("FIMPNREM"), 1}});
        paginas(kEmpresa, 1, {{QStringLiteral("FIMPNDG"), 1}, {QStringLiteral("FIMPNSUB"), 1}});
    }
};

}  // namespace

// Each form over each application of the office, in a draft and in a final run: every page it prints.
TEST_F(DisposicionImpresos, EveryTextOfEveryFormStandsInsideItsBoxClearOfItsRulesAndOfOtherTexts)
{
    const struct {
        QString cif;
        int solicitud;
    } solicitudes[] = {{kPersona, 1}, {kPersona, 2}, {kGanadero, 1}, {kRemolacha, 1}, {kEmpresa, 1}};
    // Closed once before the loops, so drafts and final runs alike print from closed applications.
    for (const auto& s : solicitudes) cierra(s.cif, s.solicitud, 427, QStringLiteral("1450"));
    for (const QString& informe : NombresFormularios()) {
        // Names the form in a failure, as the assertions below are shared by the whole list.
        SCOPED_TRACE(informe.toStdString());
        int paginas = 0;
        for (const bool borrador : {true, false})
            for (const auto& s : solicitudes) {
                const ReportDocument doc = FormularioImpreso(datos, informe, s.cif, s.solicitud, borrador);
                paginas += doc.pageCount();
                const QStringList f = faltasDisposicion(doc);
                EXPECT_TRUE(f.isEmpty()) << s.cif.toStdString() << " " << s.solicitud
                                         << (borrador ? " draft\n" : " final\n")
                                         << f.join(QLatin1Char('\n')).toStdString();
            }
        // An application without data for a form may print no page, which is no fault in itself.
        // Over the ten runs, two modes by five applications, at least one page must appear, or the
        // form would pass with nothing measured.
        EXPECT_GT(paginas, 0);
    }
}

// The subrogation forms are headed by the titles their requests are known by, on two lines at most.
TEST_F(DisposicionImpresos, SubrogationFormsPrintTheirTitles)
{
    const struct {
        const char* informe;
        const char* codigo;
        const char* titulo;
    } casos[] = {
        {"rptSUB", "SUB", "SOLICITUD DE SUBROGACIÓN DE COMPROMISOS DEL RÉGIMEN DE AYUDAS AGROAMBIENTALES"},
        {"rptSUBFOR", "SUB-FOR",
         "SOLICITUD DE SUBROGACIÓN DE COMPROMISOS DE AYUDAS A LA FORESTACIÓN DE TIERRAS AGRÍCOLAS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.informe);
        const ReportDocument doc = FormularioImpreso(datos, QLatin1String(c.informe), kEmpresa, 1, true);
        // Fatal, because the first page is read directly below.
        ASSERT_GE(doc.pageCount(), 1);
        // Joining the values also checks their number: a label printed twice would read "SUB|SUB",
        // a missing one would be empty, and neither equals the expected code.
        EXPECT_EQ(doc.values(1, QStringLiteral("lblImpreso")).join(QLatin1Char('|')).toStdString(), c.codigo);
        EXPECT_EQ(doc.values(1, QStringLiteral("lblTitulo")).join(QLatin1Char('|')).toStdString(), c.titulo);
        for (const PageItem& i : doc.pages[0].items) {
            if (i.name != QLatin1String("lblTitulo")) continue;
            const ReportFont& letra = doc.styles[size_t(i.style)].font;
            // The title is measured at the width of its own box. With a line spacing of 240 the
            // limit is 481, so two lines fit and a third fails; the 1 absorbs rounding.
            EXPECT_LE(ReportRender::wrappedHeight(letra, i.rect.width(), i.text),
                      2 * ReportRender::metrics(letra).lineSpacing() + 1);
        }
    }
}
