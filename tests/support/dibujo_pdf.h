/*
 * Draws a report's pages item by item with plain QPainter calls. The constructor makes one font
 * for each style, and pagina then draws a page's items in order, finding style and font by the
 * same index. Positions are used as they stand, so the painter must already be set to the page's
 * units; its pen, brush and font are left changed. Painter and document are held by reference and
 * must outlive the object.
 */
#pragma once

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QString>
#include <vector>

#include "shell/report/report_barcode.h"
#include "shell/report/report_page.h"
#include "shell/report/report_render.h"

// The plain baselines of the form benchmarks: a report's page items drawn straight onto a painter, without the
// page model or its renderer.
namespace Bench {

class DibujoPaginas {
public:
    DibujoPaginas(QPainter& p, const ReportDocument& doc) : p_(p), doc_(doc)
    {
        for (const ItemStyle& s : doc.styles) fuentes_.push_back(ReportRender::font(s.font));
    }

    // The items of a page of the document (0 the first), with other values in the boxes named in valores.
    void pagina(int indice, const QHash<QString, QString>& valores = {})
    {
        for (const PageItem& item : doc_.pages[size_t(indice)].items) {
            const ItemStyle& s = doc_.styles[size_t(item.style)];
            switch (item.kind) {
            case PageItem::Kind::Text: {
                if (s.fill.isValid()) p_.fillRect(item.rect, s.fill);
                if (s.border) {
                    p_.setPen(QPen(Qt::black, s.lineWidth));
                    p_.drawRect(item.rect);
                }
                // A name given with an empty value blanks the text; a name not given keeps the
                // document's. Fill and border are already drawn by now, so an empty box still
                // shows.
                const QString texto = valores.value(item.name, item.text);
                if (texto.isEmpty()) break;
                p_.setPen(Qt::black);
                p_.setFont(fuentes_[size_t(item.style)]);
                // One character to a cell: with an advance of 200 the third one starts 400 from
                // the left. Blanks draw nothing but keep their cell.
                if (s.charAdvance > 0) {
                    for (int i = 0; i < texto.size(); ++i)
                        if (!texto[i].isSpace())
                            p_.drawText(QPointF(item.rect.left() + i * s.charAdvance, item.rect.bottom() - 60),
                                        QString(texto[i]));
                } else {
                    const int h = s.align == Align::Center  ? Qt::AlignHCenter
                                  : s.align == Align::Right ? Qt::AlignRight
                                                            : Qt::AlignLeft;
                    p_.drawText(item.rect, h | Qt::AlignVCenter | (s.wrap ? Qt::TextWordWrap : 0), texto);
                }
                break;
            }
            case PageItem::Kind::Line:
                p_.setPen(QPen(Qt::black, s.lineWidth));
                p_.drawLine(item.rect.topLeft(), item.rect.bottomRight());
                break;
            case PageItem::Kind::Rect:
                p_.setPen(QPen(Qt::black, s.lineWidth));
                p_.setBrush(Qt::NoBrush);
                p_.drawRect(item.rect);
                break;
            case PageItem::Kind::Barcode: {
                const std::vector<int> anchos = Code128::modules(valores.value(item.name, item.text));
                // Ten blank modules on each side: widths adding up to 90 make 110 modules, so in a
                // rect 2200 wide a module is 20 and the first bar starts 200 in.
                int total = 20;
                for (int w : anchos) total += w;
                const double modulo = item.rect.width() / total;
                double x = item.rect.left() + 10 * modulo;
                p_.setPen(Qt::NoPen);
                p_.setBrush(Qt::black);
                for (size_t i = 0; i < anchos.size(); ++i) {
                    // The widths alternate bar and gap, beginning with a bar.
                    if (i % 2 == 0) p_.drawRect(QRectF(x, item.rect.top(), anchos[i] * modulo, item.rect.height()));
                    x += anchos[i] * modulo;
                }
                // Otherwise the border of a later text box would be filled black.
                p_.setBrush(Qt::NoBrush);
                break;
            }
            case PageItem::Kind::Image: break;
            }
        }
    }

private:
    QPainter& p_;
    const ReportDocument& doc_;
    std::vector<QFont> fuentes_;
};

}  // namespace Bench
