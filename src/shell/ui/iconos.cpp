/*
 * Paints the program's pictures with QPainter at run time, so no image files are loaded. Small
 * helpers each draw one motif (a sheet, a seal, an envelope, an arrow) in shared colours, lienzo
 * gives them a transparent canvas, and a table keyed by tool identifier combines them into icons.
 * The tool icons and the program's icon are kept after their first use, while the functions that
 * return a QPixmap paint a new one at each call. QPixmap needs the GUI application to exist, so
 * nothing is painted until one of the public functions is called.
 */
#include "shell/ui/iconos.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>


namespace Iconos {

namespace {

// Every icon is drawn on a 64 x 64 canvas; QIcon scales it to the size asked.
constexpr int kLado = 64;

// The shared palette. The drawings derive their highlights and outlines from it with lighter() and
// darker(), so changing a colour here shifts those shades too.
const QColor kTinta(0x2f, 0x3b, 0x48);
const QColor kAzul(0x2b, 0x6c, 0xb0);
const QColor kVerde(0x3d, 0x8b, 0x2f);
const QColor kRojo(0xc0, 0x39, 0x2b);
const QColor kOro(0xe0, 0xa1, 0x20);
const QColor kPapel(0xfd, 0xfd, 0xf8);

// Runs dibuja with the painter scaled so that it can keep to 0..64 coordinates whatever the
// pixmap's side: with lado 32 the factor is 0.5 and a pen 3 wide comes out 1.5 pixels wide. lado
// must be positive, as a null pixmap cannot be painted on.
QPixmap lienzo(const std::function<void(QPainter&)>& dibuja, int lado = kLado)
{
    QPixmap pm(lado, lado);
    // A new pixmap's contents are undefined; without this the area around the drawing would not be
    // transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(lado / double(kLado), lado / double(kLado));
    dibuja(p);
    return pm;
}

// The width is in canvas units and scales with the picture. The round cap also makes drawPoint
// leave a round dot.
QPen trazo(const QColor& c, double ancho = 3) { return QPen(c, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Head centred on (x, y), shoulders below it. With escala 1 and y 22 the head ends at 30, the
// curve's control points lie at 33, its crown at 38 and its base at 53.
void persona(QPainter& p, double x, double y, double escala, const QColor& color)
{
    p.setPen(trazo(color.darker(140), 2));
    p.setBrush(color);
    p.drawEllipse(QPointF(x, y), 8 * escala, 8 * escala);
    QPainterPath cuerpo;
    const double w = 17 * escala;
    const double top = y + 11 * escala;
    cuerpo.moveTo(x - w, top + 20 * escala);
    cuerpo.cubicTo(x - w, top, x + w, top, x + w, top + 20 * escala);
    cuerpo.closeSubpath();
    p.drawPath(cuerpo);
}

// A sheet with its corner turned and a few lines of text.
void hoja(QPainter& p, const QRectF& r, const QColor& lineas)
{
    QPainterPath path;
    const double doblez = r.width() * 0.28;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - doblez, r.top());
    path.lineTo(r.right(), r.top() + doblez);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(trazo(kTinta, 2.5));
    p.setBrush(kPapel);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - doblez, r.top()), QPointF(r.right() - doblez, r.top() + doblez));
    p.drawLine(QPointF(r.right() - doblez, r.top() + doblez), QPointF(r.right(), r.top() + doblez));
    p.setPen(trazo(lineas, 3));
    // The lines start below the fold and stop short of the lower edge, so their number follows
    // from the height: a sheet 40 wide and 54 high with its top at 4 has a fold of 11.2 and gets
    // lines at 22.2, 30.2, 38.2 and 46.2.
    for (double y = r.top() + doblez + 7; y < r.bottom() - 6; y += 8)
        p.drawLine(QPointF(r.left() + 7, y), QPointF(r.right() - 7, y));
}

// The ribbon goes first so that the disc covers its upper end. Its tails reach 1.9 radii below the
// centre: radius 10 at y 42 ends at 61, still inside the canvas.
void sello(QPainter& p, const QPointF& c, double radio)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kRojo);
    QPainterPath cinta;
    cinta.moveTo(c + QPointF(-radio * 0.6, 0));
    cinta.lineTo(c + QPointF(-radio * 0.9, radio * 1.9));
    cinta.lineTo(c + QPointF(-radio * 0.2, radio * 1.5));
    cinta.lineTo(c + QPointF(radio * 0.5, radio * 1.9));
    cinta.lineTo(c + QPointF(radio * 0.6, 0));
    // The path is left open at the top; filling closes it implicitly, and without a pen no edge
    // shows the gap.
    p.drawPath(cinta);
    // The gradient's centre sits up and to the left of the disc's, which puts the highlight there.
    QRadialGradient g(c - QPointF(radio / 3, radio / 3), radio * 1.2);
    g.setColorAt(0, kOro.lighter(140));
    g.setColorAt(1, kOro.darker(120));
    p.setBrush(g);
    p.setPen(trazo(kOro.darker(160), 1.5));
    p.drawEllipse(c, radio, radio);
}

void sobre(QPainter& p, const QRectF& r)
{
    p.setPen(trazo(kTinta, 2.5));
    p.setBrush(kPapel);
    p.drawRoundedRect(r, 3, 3);
    p.drawLine(r.topLeft(), QPointF(r.center().x(), r.center().y() + 2));
    p.drawLine(r.topRight(), QPointF(r.center().x(), r.center().y() + 2));
}

void flecha(QPainter& p, const QPointF& desde, const QPointF& hasta, const QColor& color)
{
    p.setPen(trazo(color, 6));
    p.drawLine(desde, hasta);
    // The line runs from the tip back to the tail because setLength and setAngle keep the first
    // point fixed: both barbs then start at the tip, 11 long and 40 degrees to each side of the
    // shaft. For an arrow from (34, 32) to (60, 32) the angle is 180 and the barbs point to 220
    // and 140.
    QLineF l(hasta, desde);
    l.setLength(11);
    QLineF a = l;
    a.setAngle(l.angle() + 40);
    QLineF b = l;
    b.setAngle(l.angle() - 40);
    p.drawLine(a);
    p.drawLine(b);
}

void ficha(QPainter& p, const QRectF& r)
{
    p.setPen(trazo(kTinta, 2.5));
    p.setBrush(QColor(0xf4, 0xe7, 0xc5));
    p.drawRoundedRect(r, 4, 4);
    p.setPen(trazo(kVerde, 3));
    p.drawLine(QPointF(r.left() + 6, r.top() + 9), QPointF(r.right() - 6, r.top() + 9));
    p.setPen(trazo(kTinta.lighter(180), 2.5));
    // As many lines as fit: a card with its top at 8 and 36 high gets them at 25, 32 and 39.
    for (double y = r.top() + 17; y < r.bottom() - 4; y += 7)
        p.drawLine(QPointF(r.left() + 6, y), QPointF(r.right() - 12, y));
}

// Painted from back to front: the body hides the lower end of the feeding sheet, and the printed
// sheet then covers the body's lower edge.
void impresora(QPainter& p)
{
    p.setPen(trazo(kTinta, 2.5));
    p.setBrush(kPapel);
    p.drawRect(QRectF(18, 6, 28, 20));
    // The gradient spans the body's own height, 24 to 48, in canvas coordinates; it has to move
    // with the body.
    QLinearGradient g(0, 24, 0, 48);
    g.setColorAt(0, QColor(0x8a, 0x96, 0xa3));
    g.setColorAt(1, QColor(0x4f, 0x5b, 0x66));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(6, 24, 52, 24), 5, 5);
    p.setBrush(kPapel);
    p.drawRect(QRectF(16, 40, 32, 18));
    p.setPen(trazo(kTinta.lighter(160), 2));
    p.drawLine(QPointF(21, 47), QPointF(43, 47));
    p.drawLine(QPointF(21, 52), QPointF(37, 52));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6f, 0xd1, 0x5a));
    p.drawEllipse(QPointF(50, 31), 2.5, 2.5);
}

void disco(QPainter& p)
{
    p.setPen(trazo(kTinta, 2.5));
    p.setBrush(kAzul);
    QPainterPath cuerpo;
    cuerpo.moveTo(8, 8);
    cuerpo.lineTo(48, 8);
    cuerpo.lineTo(56, 16);
    cuerpo.lineTo(56, 56);
    cuerpo.lineTo(8, 56);
    cuerpo.closeSubpath();
    p.drawPath(cuerpo);
    p.setBrush(QColor(0xd9, 0xde, 0xe4));
    p.drawRect(QRectF(18, 8, 26, 16));
    p.setBrush(QColor(0x4f, 0x5b, 0x66));
    p.drawRect(QRectF(34, 11, 6, 10));
    p.setBrush(kPapel);
    p.drawRect(QRectF(15, 33, 34, 23));
    p.setPen(trazo(kRojo, 2));
    p.drawLine(QPointF(19, 40), QPointF(45, 40));
    p.setPen(trazo(kTinta.lighter(180), 2));
    p.drawLine(QPointF(19, 47), QPointF(45, 47));
}

void ayuda(QPainter& p)
{
    QRadialGradient g(QPointF(26, 24), 34);
    g.setColorAt(0, kAzul.lighter(150));
    g.setColorAt(1, kAzul.darker(110));
    p.setPen(trazo(kAzul.darker(150), 2));
    p.setBrush(g);
    p.drawEllipse(QPointF(32, 32), 26, 26);
    QFont f(QStringLiteral("Liberation Sans"));
    // A size in pixels counts in canvas units, so the sign scales with the disc; a point size
    // would depend on the screen's resolution.
    f.setPixelSize(38);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 2, 64, 62), Qt::AlignCenter, QStringLiteral("?"));
}

// The leaf is hinged on the frame's left side, and its free edge, at x 30, runs from 12 down to
// 62, below the frame, which makes it look open towards the viewer. The arrow comes last so that
// it crosses the frame.
void salir(QPainter& p)
{
    p.setPen(trazo(kTinta, 2.5));
    p.setBrush(QColor(0x9c, 0x6b, 0x3e));
    p.drawRect(QRectF(10, 6, 28, 52));
    p.setBrush(QColor(0x7a, 0x4f, 0x2a));
    QPainterPath puerta;
    puerta.moveTo(10, 6);
    puerta.lineTo(30, 12);
    puerta.lineTo(30, 62);
    puerta.lineTo(10, 58);
    puerta.closeSubpath();
    p.drawPath(puerta);
    p.setPen(Qt::NoPen);
    p.setBrush(kOro);
    p.drawEllipse(QPointF(26, 36), 2.5, 2.5);
    flecha(p, QPointF(34, 32), QPointF(60, 32), kRojo);
}

// Paints the icon of one identifier, or gives a null icon when the table has none. The table is
// built once, at the first call; a new tool needs only an entry here, whose function must set its
// own pen and brush, since the helpers leave theirs set on the painter.
QIcon dibujado(const QString& id)
{
    static const QHash<QString, std::function<void(QPainter&)>> dibujos{
        {QStringLiteral("ID_MantenimientoSolicitantes"),
         [](QPainter& p) {
             // The person behind is painted first, so the nearer one overlaps it.
             persona(p, 42, 16, 0.85, kVerde.lighter(120));
             persona(p, 24, 22, 1.0, kAzul);
         }},
        {QStringLiteral("ID_MantenimientoSolicitudes"),
         [](QPainter& p) {
             hoja(p, QRectF(18, 4, 36, 46), kAzul.lighter(150));
             hoja(p, QRectF(8, 14, 36, 46), kVerde);
         }},
        {QStringLiteral("ID_Imprimir"), impresora},
        {QStringLiteral("ID_ImprimirCertificadoPresentacion"),
         [](QPainter& p) {
             hoja(p, QRectF(8, 4, 40, 54), kAzul.lighter(150));
             sello(p, QPointF(44, 40), 10);
         }},
        {QStringLiteral("ID_RemesarDeclaraciones"),
         [](QPainter& p) {
             sobre(p, QRectF(4, 20, 42, 30));
             flecha(p, QPointF(30, 14), QPointF(58, 14), kVerde);
         }},
        {QStringLiteral("ID_RemesaEspecial"),
         [](QPainter& p) {
             sobre(p, QRectF(4, 20, 42, 30));
             flecha(p, QPointF(30, 14), QPointF(58, 14), kOro.darker(115));
             p.setPen(Qt::NoPen);
             p.setBrush(kRojo);
             p.drawEllipse(QPointF(50, 48), 11, 11);
             p.setPen(trazo(Qt::white, 4));
             p.drawLine(QPointF(50, 42), QPointF(50, 49));
             // The exclamation mark's dot: a single point, made round and 4 wide by the pen's cap.
             p.drawPoint(QPointF(50, 54));
         }},
        {QStringLiteral("ID_Certificadoenvio"),
         [](QPainter& p) {
             sobre(p, QRectF(4, 12, 46, 32));
             sello(p, QPointF(46, 42), 10);
         }},
        {QStringLiteral("ID_CertificadoDeEnvioFicha"),
         [](QPainter& p) {
             ficha(p, QRectF(4, 8, 46, 36));
             flecha(p, QPointF(26, 54), QPointF(58, 54), kVerde);
         }},
        {QStringLiteral("ID_CertificadoPresentacionFicha"),
         [](QPainter& p) {
             ficha(p, QRectF(4, 8, 46, 36));
             sello(p, QPointF(46, 42), 10);
         }},
        {QStringLiteral("ID_HacerCopiadeSeguridad"), disco},
        // Tools of the record windows.
        {QStringLiteral("ID_Insertarnuevo"),
         [](QPainter& p) {
             hoja(p, QRectF(6, 4, 38, 50), kAzul.lighter(150));
             p.setPen(Qt::NoPen);
             p.setBrush(kVerde);
             p.drawEllipse(QPointF(46, 46), 15, 15);
             p.setPen(trazo(Qt::white, 5));
             p.drawLine(QPointF(46, 37), QPointF(46, 55));
             p.drawLine(QPointF(37, 46), QPointF(55, 46));
         }},
        {QStringLiteral("ID_Borrar"),
         [](QPainter& p) {
             hoja(p, QRectF(6, 4, 38, 50), kAzul.lighter(150));
             p.setPen(trazo(kRojo, 7));
             p.drawLine(QPointF(34, 34), QPointF(56, 56));
             p.drawLine(QPointF(56, 34), QPointF(34, 56));
         }},
        {QStringLiteral("ID_Autorizacion"),
         [](QPainter& p) {
             hoja(p, QRectF(8, 4, 40, 54), kAzul.lighter(150));
             QPainterPath firma;
             firma.moveTo(16, 50);
             firma.cubicTo(22, 38, 26, 58, 32, 46);
             firma.cubicTo(36, 40, 40, 54, 58, 42);
             p.setPen(trazo(kAzul.darker(120), 3));
             // hoja leaves its paper colour as the brush; without this the signature's curve would
             // be filled as a shape.
             p.setBrush(Qt::NoBrush);
             p.drawPath(firma);
         }},
        {QStringLiteral("ID_Contenido"), ayuda},
        {QStringLiteral("ID_Salir"), salir},
    };
    const auto it = dibujos.find(id);
    if (it == dibujos.end()) return {};
    return QIcon(lienzo(*it));
}

}  // namespace

// Looks the icon up in a cache that fills on demand. A null icon is stored as well, so an
// identifier without a drawing is searched for in the table just once. The cache has no lock: call
// it from the GUI thread, as pixmaps require anyway.
QIcon herramienta(const QString& id)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(id);
    if (it == cache.end()) it = cache.insert(id, dibujado(id));
    return *it;
}

QIcon programa()
{
    static const QIcon icon = [] {
        return QIcon(lienzo([](QPainter& p) {
            QPainterPath clip;
            clip.addRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
            // Sky and field are painted as plain rectangles; the clip gives them the rounded
            // corners.
            p.setClipPath(clip);
            QLinearGradient cielo(0, 0, 0, 30);
            cielo.setColorAt(0, QColor(0xd8, 0xec, 0xf6));
            cielo.setColorAt(1, QColor(0xfd, 0xf3, 0xd6));
            p.fillRect(QRectF(0, 0, 64, 30), cielo);
            p.setPen(Qt::NoPen);
            p.setBrush(kOro);
            p.drawEllipse(QPointF(46, 18), 7, 7);
            p.fillRect(QRectF(0, 28, 64, 36), QColor(0x5b, 0x8c, 0x2a));
            p.setPen(trazo(QColor(0x3d, 0x62, 0x1b), 3));
            // Nine furrows fan out from the horizon, 3 apart there and 14 apart at the bottom: the
            // one for i = 2 runs from x 38 to 60, while that for i = 4 heads for 88 and is cut by
            // the clip.
            for (int i = -4; i <= 4; ++i) p.drawLine(QPointF(32 + i * 3, 28), QPointF(32 + i * 14, 64));
            // The border is centred on the clip's own outline, so with the clip still on its outer
            // half would be lost.
            p.setClipping(false);
            p.setPen(trazo(QColor(0x3d, 0x62, 0x1b), 3));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
        }));
    }();
    return icon;
}

// The disc in a pixmap of the given side; when it is not available, a red bar is struck across it,
// painted last to lie over the hub.
QPixmap discoSigpac(int lado, bool disponible)
{
    return lienzo(
        [disponible](QPainter& p) {
            QRadialGradient g(QPointF(24, 24), 34);
            g.setColorAt(0, QColor(0xf4, 0xf6, 0xf8));
            g.setColorAt(0.5, QColor(0xc9, 0xd6, 0xe6));
            g.setColorAt(0.8, QColor(0xe6, 0xd3, 0xf0));
            g.setColorAt(1, QColor(0xa9, 0xb8, 0xc9));
            p.setPen(trazo(kTinta, 2));
            p.setBrush(g);
            p.drawEllipse(QPointF(32, 32), 28, 28);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(32, 32), 7, 7);
            if (!disponible) {
                p.setPen(trazo(kRojo, 6));
                p.drawLine(QPointF(12, 12), QPointF(52, 52));
            }
        },
        lado);
}

QPixmap impresion(int lado)
{
    return lienzo([](QPainter& p) { impresora(p); }, lado);
}

QPixmap usuario(int lado)
{
    // Scale 1.3 nearly fills the canvas: the head's top is at 5.6, and the shoulders end at 56.3
    // and span 9.9 to 54.1.
    return lienzo([](QPainter& p) { persona(p, 32, 16, 1.3, kAzul); }, lado);
}

// Works in fractions of the width and height instead of using lienzo, whose canvas is square. No
// transparent fill is needed because sky and field together cover the whole pixmap.
QPixmap fondo(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    // A field under a pale sky, furrows running to the horizon; light enough for the text over it.
    QLinearGradient cielo(0, 0, 0, h * 0.62);
    cielo.setColorAt(0, QColor(0xe3, 0xef, 0xf7));
    cielo.setColorAt(1, QColor(0xfb, 0xf6, 0xe6));
    p.fillRect(QRectF(0, 0, w, h), cielo);
    const double horizonte = h * 0.62;
    QLinearGradient campo(0, horizonte, 0, h);
    campo.setColorAt(0, QColor(0xc9, 0xdc, 0xa8));
    campo.setColorAt(1, QColor(0xa6, 0xc4, 0x7d));
    p.fillRect(QRectF(0, horizonte, w, h - horizonte), campo);
    p.setPen(QPen(QColor(0x94, 0xb5, 0x6a), 3));
    const double fuga = w * 0.5;
    // Furrows are w/60 apart at the horizon and w/9 at the bottom: for a width of 900, 15 and 100
    // pixels. The outer ones leave the pixmap and are cut at its edge.
    for (int i = -20; i <= 20; ++i) p.drawLine(QPointF(fuga + i * w / 60, horizonte), QPointF(fuga + i * w / 9, h));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xd3, 0x7a, 170));
    // Both radii come from the height, so the sun stays round in a window of any proportions; its
    // lower edge, at 0.59 of the height, clears the horizon at 0.62.
    p.drawEllipse(QPointF(w * 0.82, horizonte - h * 0.1), h * 0.07, h * 0.07);
    return pm;
}

}  // namespace Iconos
