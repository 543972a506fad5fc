/*
 * Draws every generated picture with QPainter. drawPicture splits a row's look string on colons,
 * picks a drawer by the first field, and passes the later fields as suit, rank, state, tone, seat
 * or number. Each drawer starts from a transparent premultiplied ARGB canvas, turns on smoothing
 * through setup, and builds its picture from shared helpers: the palette and tones for colour,
 * suitPath and drawSuitCentred for suit shapes, fitText for captions, buttonBody for button
 * surfaces and goldFrame for borders. The result is a Drawing with one frame, or eight timed
 * frames for an emoticon, plus the matte colour the picture is meant to sit on.
 */
#include "generator/art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <cmath>
#include <functional>

namespace artgen {

namespace {

// Used to turn degrees into radians (icon triangles, sparkles) and to step the points of stars and
// spirals.
constexpr double kPi = 3.14159265358979323846;

// One palette for the whole set.
namespace pal {
// Shared colours. The two suit colours also decide the colour of card text, joker accents and
// face-card hats, so changing them restyles every card.
const QColor ink(0x1d, 0x22, 0x30);
const QColor paper(0xfd, 0xfb, 0xf5);
const QColor paperShade(0xef, 0xea, 0xdc);
const QColor paperEdge(0xa9, 0xa2, 0x90);
const QColor suitRed(0xc8, 0x1e, 0x2d);
const QColor suitBlack(0x1b, 0x1b, 0x22);
const QColor gold(0xf0, 0xb4, 0x29);
const QColor goldLight(0xff, 0xe0, 0x8a);
const QColor goldDark(0x9c, 0x6b, 0x10);
const QColor cream(0xff, 0xf4, 0xd6);
const QColor felt(0x1f, 0x6b, 0x3a);
const QColor feltDark(0x12, 0x45, 0x25);
const QColor navy(0x1b, 0x3f, 0x73);
const QColor jade(0x2f, 0xae, 0x6a);
// tableMatte is the default matte of every Drawing. drawPicture switches to panelMatte for
// pictures drawn over the navy panels, and to the frame wood for the window frame's own pictures.
const QColor tableMatte(0x24, 0x58, 0x3a);
const QColor panelMatte(0x22, 0x2c, 0x44);
}  // namespace pal

// Three shades of one colour. Buttons shade from light at the top through base near the middle to
// dark at the bottom, and take their border and text outline from darker versions of dark.
struct Tone {
    QColor light, base, dark;
};

// Compares the name against five names. Any other name, including "blue" and an empty string, gets
// the blue set, so a misspelt tone draws as blue instead of failing.
Tone tone(const QString& name) {
    if (name == "gold")
        return {QColor(0xff, 0xd8, 0x6b), QColor(0xe0, 0x98, 0x1a), QColor(0x8a, 0x55, 0x08)};
    if (name == "green")
        return {QColor(0x7e, 0xd6, 0x96), QColor(0x2f, 0x8f, 0x4e), QColor(0x17, 0x4d, 0x2a)};
    if (name == "red")
        return {QColor(0xf0, 0x80, 0x70), QColor(0xc0, 0x39, 0x2b), QColor(0x6e, 0x1a, 0x12)};
    if (name == "purple")
        return {QColor(0xb8, 0x94, 0xe6), QColor(0x6c, 0x3f, 0xa6), QColor(0x38, 0x1e, 0x5e)};
    if (name == "grey")
        return {QColor(0xd0, 0xd4, 0xda), QColor(0x8d, 0x93, 0x9c), QColor(0x4a, 0x50, 0x58)};
    return {QColor(0x7d, 0xb5, 0xf0), QColor(0x2e, 0x6f, 0xb8), QColor(0x17, 0x38, 0x66)};  // blue
}

// Premultiplied ARGB keeps the semi-transparent antialiased edges correct when pictures are
// composited. The default transparent fill leaves every pixel a drawer does not paint clear.
QImage canvas(int w, int h, QColor fill = Qt::transparent) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// Smooths shapes, text and scaled images. Every drawer calls this except drawSkin, which keeps its
// lines on whole pixels.
void setup(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QFont font(double px, bool bold = true) {
    // The family is kCaptionFamily for all text, so every caption in the set uses one face.
    QFont f(kCaptionFamily);
    // Pixel sizes must be whole and at least 1. fitText's half-pixel steps are rounded here: 10.5
    // becomes 11, and 0.3 becomes 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Text centred in `r` at the largest size up to maxPx that fits; with an optional outline.
void fitText(QPainter& p, const QRectF& r, const QString& text, double maxPx, const QColor& colour,
             const QColor& outline = Qt::transparent, bool bold = true, double outlineWidth = 0) {
    // Nothing to draw for empty text. A rectangle with no width is also skipped, because the
    // squeeze factor below would come out zero or negative.
    if (text.isEmpty() || r.width() <= 0)
        return;
    // Shrinks from maxPx in half-pixel steps until the text's advance fits the width and 80% of
    // the line height fits the height. If advance grows with size, text 100 wide at 20 px in a
    // 60-wide box stops near 12 px. Below 6 px the loop gives up and leaves f at 6.5 px.
    double px = maxPx;
    QFont f = font(px, bold);
    while (px > 6) {
        f = font(px, bold);
        QFontMetricsF fm(f);
        if (fm.horizontalAdvance(text) <= r.width() && fm.height() * 0.8 <= r.height())
            break;
        px -= 0.5;
    }
    QFontMetricsF fm(f);
    double tw = fm.horizontalAdvance(text);
    // Text that is still too wide at the floor size is squeezed in x only. For example, 90 wide in
    // a 60-wide box gives sx = 0.667, and the height is left alone.
    double sx = tw > r.width() ? r.width() / tw : 1.0;
    QPainterPath path;
    // The text is laid out at the origin and centred by its drawn outline, not by font metrics, so
    // digits and letters without descenders still sit in the middle of r.
    path.addText(0, 0, f, text);
    QRectF br = path.boundingRect();
    // QTransform applies the last call first: the path is moved so its ink centre is at the
    // origin, squeezed, and then moved to r's centre.
    QTransform t;
    t.translate(r.center().x(), r.center().y());
    t.scale(sx, 1.0);
    t.translate(-(br.left() + br.width() / 2), -(br.top() + br.height() / 2));
    QPainterPath placed = t.map(path);
    // Saved so the pen and brush set here do not leak into the caller's later drawing.
    p.save();
    // The outline is stroked first with round joins, and the fill is painted over it, so only the
    // outer half of the stroke shows. With no width given it is px/7, at least 1: 14 px text gets
    // a 2 px outline.
    if (outline.alpha() > 0) {
        double ow = outlineWidth > 0 ? outlineWidth : std::max(1.0, px / 7);
        p.setPen(QPen(outline, ow, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(placed);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(placed);
    p.restore();
}

// ---- suits -----------------------------------------------------------------------------------

bool isRed(int suit) {
    // Diamonds (0) and hearts (2) are red; spades (3) and any other number, which suitPath draws
    // as a club, are black.
    return suit == 0 || suit == 2;
}
QColor suitColour(int suit) {
    return isRed(suit) ? pal::suitRed : pal::suitBlack;
}

// Four cubic curves, mirror-symmetric about the vertical mid-line. The tip is at 98% of the height
// and the lobes bulge slightly past the box (−4% in x, −2% in y). Used for hearts, the spade's
// body and the emoticon hearts.
QPainterPath heartPath(const QRectF& r) {
    QPainterPath p;
    double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    p.moveTo(x + w * 0.5, y + h * 0.98);
    p.cubicTo(x + w * 0.1, y + h * 0.66, x - w * 0.04, y + h * 0.38, x + w * 0.06, y + h * 0.18);
    p.cubicTo(x + w * 0.16, y - h * 0.02, x + w * 0.42, y - h * 0.02, x + w * 0.5, y + h * 0.2);
    p.cubicTo(x + w * 0.58, y - h * 0.02, x + w * 0.84, y - h * 0.02, x + w * 0.94, y + h * 0.18);
    p.cubicTo(x + w * 1.04, y + h * 0.38, x + w * 0.9, y + h * 0.66, x + w * 0.5, y + h * 0.98);
    p.closeSubpath();
    return p;
}

// Builds the suit in r's box. 0 is a diamond, 2 a heart, 3 a spade, and every other number falls
// to the club branch.
QPainterPath suitPath(int suit, const QRectF& r) {
    double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPainterPath p;
    switch (suit) {
        case 0: {  // diamond
            // Four quadratic curves through the top, right, bottom and left points. The side
            // points sit at 8% and 92% of the width, so the diamond is slightly narrower than its
            // box.
            p.moveTo(x + w * 0.5, y);
            p.quadTo(x + w * 0.72, y + h * 0.3, x + w * 0.92, y + h * 0.5);
            p.quadTo(x + w * 0.72, y + h * 0.7, x + w * 0.5, y + h);
            p.quadTo(x + w * 0.28, y + h * 0.7, x + w * 0.08, y + h * 0.5);
            p.quadTo(x + w * 0.28, y + h * 0.3, x + w * 0.5, y);
            p.closeSubpath();
            break;
        }
        case 2:
            p = heartPath(r);
            break;
        // The heart is built at the origin at 80% of the height and flipped about y = 0.8h. Its
        // tip lands near the top, at 1.6% of the height, and its lobes end at 0.8h, where the stem
        // takes over.
        case 3: {  // spade: an upside-down heart with a stem
            QPainterPath h2 = heartPath(QRectF(0, 0, w, h * 0.8));
            QTransform t;
            t.translate(x, y + h * 0.8);
            t.scale(1, -1);
            p = t.map(h2);
            QPainterPath stem;
            stem.moveTo(x + w * 0.5, y + h * 0.6);
            stem.quadTo(x + w * 0.47, y + h * 0.9, x + w * 0.3, y + h);
            stem.lineTo(x + w * 0.7, y + h);
            stem.quadTo(x + w * 0.53, y + h * 0.9, x + w * 0.5, y + h * 0.6);
            // Uniting the body and stem makes one outline, so the fill has no seam where they
            // overlap.
            p = p.united(stem);
            break;
        }
        default: {  // club: three leaves and a stem
            // Three leaves of radius 0.24w: one on top and two lower at the sides, joined by a bar
            // to the stem.
            double rr = w * 0.24;
            p.addEllipse(QPointF(x + w * 0.5, y + h * 0.26), rr, rr);
            p.addEllipse(QPointF(x + w * 0.25, y + h * 0.56), rr, rr);
            p.addEllipse(QPointF(x + w * 0.75, y + h * 0.56), rr, rr);
            p.addRect(QRectF(x + w * 0.4, y + h * 0.3, w * 0.2, h * 0.3));
            QPainterPath stem;
            stem.moveTo(x + w * 0.5, y + h * 0.5);
            stem.quadTo(x + w * 0.47, y + h * 0.9, x + w * 0.3, y + h);
            stem.lineTo(x + w * 0.7, y + h);
            stem.quadTo(x + w * 0.53, y + h * 0.9, x + w * 0.5, y + h * 0.5);
            p = p.united(stem);
            // Winding fill counts the overlaps of the circles and bar as filled; under odd-even
            // fill they would become holes. simplified then merges everything into one outline.
            p.setFillRule(Qt::WindingFill);
            p = p.simplified();
            break;
        }
    }
    return p;
}

// No pen, so the shape's edge is the fill alone. save and restore keep the caller's pen and brush.
void drawSuit(QPainter& p, int suit, const QRectF& r, const QColor& c) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(suitPath(suit, r));
    p.restore();
}

// size is the side of the square the suit fills, centred on centre. flipped turns it 180° about
// the centre, which pips uses for pips in the lower half of a card.
void drawSuitCentred(QPainter& p, int suit, QPointF centre, double size, const QColor& c,
                     bool flipped = false) {
    p.save();
    p.translate(centre);
    if (flipped)
        p.rotate(180);
    drawSuit(p, suit, QRectF(-size / 2, -size / 2, size, size), c);
    p.restore();
}

// ---- cards -----------------------------------------------------------------------------------

QString rankText(int r) {
    // Ranks 11 to 14 show as letters, and 15 shows as "2" (pips also draws two pips for it). Any
    // other number shows as its digits, so 10 gives "10".
    switch (r) {
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        case 14:
            return "A";
        case 15:
            return "2";
        default:
            return QString::number(r);
    }
}

void cardBlank(QPainter& p, int w, int h) {
    // The rectangle is inset by half a pixel so the 1 px edge pen covers whole pixels. The corner
    // radius is 7.5% of the width: 6 px on an 80-wide card.
    QRectF rect(0.5, 0.5, w - 1, h - 1);
    double rad = w * 0.075;
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, pal::paper);
    g.setColorAt(1, pal::paperShade);
    p.setPen(QPen(pal::paperEdge, 1));
    p.setBrush(g);
    p.drawRoundedRect(rect, rad, rad);
}

// Rank and suit in the top-left corner, and the same turned round in the bottom-right one.
void cardCorners(QPainter& p, int w, int h, const QString& rank, int suit, const QColor& c) {
    double colW = w * 0.2, rankH = h * 0.15;
    for (int turn = 0; turn < 2; ++turn) {
        p.save();
        // The second pass moves the origin to the bottom-right corner and turns 180°, so the same
        // top-left coordinates land upside down in the opposite corner.
        if (turn) {
            p.translate(w, h);
            p.rotate(180);
        }
        QRectF rr(w * 0.025, h * 0.025, colW, rankH);
        fitText(p, rr, rank, rankH * 1.05, c);
        double s = colW * 0.62;
        // A negative suit draws the rank alone; drawCard always passes its suit.
        if (suit >= 0)
            drawSuitCentred(p, suit, QPointF(rr.center().x(), rr.bottom() + s * 0.62), s, c);
        p.restore();
    }
}

void pips(QPainter& p, int w, int h, int suit, int r) {
    // One layout per pip count from 2 to 10, indexed by count − 2. The points are fractions of the
    // pip area: x 0, 0.5 or 1 across, y from 0 at the top to 1 at the bottom.
    static const QList<QList<QPointF>> layouts = {
        {{0.5, 0}, {0.5, 1}},
        {{0.5, 0}, {0.5, 0.5}, {0.5, 1}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0.5, 0.75}, {0, 1}, {1, 1}},
        {{0, 0},
         {1, 0},
         {0, 1.0 / 3},
         {1, 1.0 / 3},
         {0.5, 0.5},
         {0, 2.0 / 3},
         {1, 2.0 / 3},
         {0, 1},
         {1, 1}},
        {{0, 0},
         {1, 0},
         {0.5, 1.0 / 6},
         {0, 1.0 / 3},
         {1, 1.0 / 3},
         {0, 2.0 / 3},
         {1, 2.0 / 3},
         {0.5, 5.0 / 6},
         {0, 1},
         {1, 1}},
    };
    // Rank 15 uses the two-pip layout. drawCard sends only ranks outside 11 to 14 here, so the
    // index relies on ranks 2 to 10 or 15.
    int n = r == 15 ? 2 : r;
    const auto& layout = layouts[n - 2];
    // Pips are 19% of the card width, in the middle 34% of the width and 66% of the height. Those
    // with y above 0.5 are drawn upside down and the middle row stays upright: for a 5, the bottom
    // pair turns and the centre pip does not.
    double size = w * 0.19;
    QRectF area(w * 0.33, h * 0.17, w * 0.34, h * 0.66);
    for (const QPointF& q : layout) {
        QPointF c(area.left() + q.x() * area.width(), area.top() + q.y() * area.height());
        drawSuitCentred(p, suit, c, size, suitColour(suit), q.y() > 0.5);
    }
}

// A five-point outline: the left edge rises to 35% of the height, dips to 60%, peaks at the top
// centre, and mirrors on the right. Balls of 12% of the width sit on the two shoulders and the
// peak.
void crown(QPainter& p, const QRectF& r, const QColor& fill, const QColor& line) {
    QPainterPath c;
    c.moveTo(r.left(), r.bottom());
    c.lineTo(r.left(), r.top() + r.height() * 0.35);
    c.lineTo(r.left() + r.width() * 0.25, r.top() + r.height() * 0.6);
    c.lineTo(r.left() + r.width() * 0.5, r.top());
    c.lineTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.6);
    c.lineTo(r.right(), r.top() + r.height() * 0.35);
    c.lineTo(r.right(), r.bottom());
    c.closeSubpath();
    p.save();
    // The outline width scales with the crown, width/18, but never below 1 px.
    p.setPen(QPen(line, std::max(1.0, r.width() / 18)));
    p.setBrush(fill);
    p.drawPath(c);
    double d = r.width() * 0.12;
    p.setBrush(line);
    for (double fx : {0.0, 0.5, 1.0})
        p.drawEllipse(
            QPointF(r.left() + r.width() * fx, r.top() + (fx == 0.5 ? 0 : r.height() * 0.35)),
            d / 2, d / 2);
    p.restore();
}

void faceCard(QPainter& p, int w, int h, int suit, int r) {
    QColor c = suitColour(suit);
    // The figure panel is the middle half of the width and 70% of the height. It is outlined in
    // the suit colour, with a gold rule inset 2.5 px.
    QRectF frame(w * 0.25, h * 0.15, w * 0.5, h * 0.7);
    QLinearGradient g(frame.topLeft(), frame.bottomLeft());
    g.setColorAt(0, QColor(0xfd, 0xf0, 0xc8));
    g.setColorAt(1, QColor(0xf6, 0xdc, 0x9a));
    p.setPen(QPen(c, std::max(1.0, w / 60.0)));
    p.setBrush(g);
    p.drawRoundedRect(frame, w * 0.03, w * 0.03);
    p.setPen(QPen(pal::goldDark, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(2.5, 2.5, -2.5, -2.5));
    // Headgear of the figure: crown for the king, tiara for the queen, a cap for the jack.
    QRectF hat(frame.left() + frame.width() * 0.22, frame.top() + frame.height() * 0.07,
               frame.width() * 0.56, frame.height() * 0.2);
    // King (13) gets a full gold crown. Queen (12) gets a paler crown inset 12% at each side and
    // 25% from the top, so it is smaller.
    if (r == 13) {
        crown(p, hat, pal::gold, c);
    } else if (r == 12) {
        crown(p, hat.adjusted(hat.width() * 0.12, hat.height() * 0.25, -hat.width() * 0.12, 0),
              QColor(0xff, 0xf0, 0xb0), c);
    } else {
        // Any other face rank gets a cap. Its colour contrasts with the suit: blue on red suits,
        // red on black ones.
        QPainterPath cap;
        cap.moveTo(hat.left(), hat.bottom());
        cap.quadTo(hat.center().x(), hat.top() - hat.height() * 0.3, hat.right(), hat.bottom());
        cap.closeSubpath();
        p.setPen(QPen(c, 1));
        p.setBrush(isRed(suit) ? QColor(0x2e, 0x6f, 0xb8) : pal::suitRed);
        p.drawPath(cap);
        p.setBrush(pal::gold);
        p.drawEllipse(QPointF(hat.right() - hat.width() * 0.1, hat.bottom() - hat.height() * 0.35),
                      hat.width() * 0.08, hat.width() * 0.08);
    }
    QRectF letter(frame.left(), frame.top() + frame.height() * 0.28, frame.width(),
                  frame.height() * 0.42);
    // The rank letter fills the middle 42% of the panel, with a 2 px cream outline so it stands
    // out from the panel's gold gradient.
    fitText(p, letter, rankText(r), letter.height() * 1.05, c, pal::cream, true, 2);
    double s = frame.width() * 0.3;
    drawSuitCentred(p, suit, QPointF(frame.center().x(), frame.bottom() - s * 0.75), s, c);
}

// Every card gets the paper blank and its corners. The centre then depends on the rank: 11 to 13
// draw a figure panel, 14 one large suit, and everything else pips.
QImage drawCard(int w, int h, int suit, int r) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    cardBlank(p, w, h);
    QColor c = suitColour(suit);
    cardCorners(p, w, h, rankText(r), suit, c);
    if (r >= 11 && r <= 13) {
        faceCard(p, w, h, suit, r);
    } else if (r == 14) {
        // The ace of spades (suit 3) gets a larger suit, 50% of the width instead of 40%, and a
        // gold ring at 72% of that size around it.
        double s = w * (suit == 3 ? 0.5 : 0.4);
        drawSuitCentred(p, suit, QPointF(w / 2.0, h / 2.0), s, c);
        if (suit == 3) {
            p.setPen(QPen(pal::gold, 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(w / 2.0, h / 2.0), s * 0.72, s * 0.72);
        }
    } else {
        pips(p, w, h, suit, r);
    }
    return img;
}

QImage drawJoker(int w, int h, bool big) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    cardBlank(p, w, h);
    // The big joker uses red, blue and gold. The small one uses black and two greys. The same
    // three colours carry through the corner letters, cap, bells and collar.
    QColor main = big ? pal::suitRed : pal::suitBlack;
    QColor second = big ? QColor(0x2e, 0x6f, 0xb8) : QColor(0x70, 0x70, 0x78);
    QColor third = big ? pal::gold : QColor(0xb0, 0xb0, 0xb8);
    // "JOKER" down both corners.
    const QString word = "JOKER";
    // Each letter of the word gets its own line of 8.5% of the height, so the five letters stack
    // down 42.5% of the card in each corner. The second pass turns the corner round as on the
    // cards.
    for (int turn = 0; turn < 2; ++turn) {
        p.save();
        if (turn) {
            p.translate(w, h);
            p.rotate(180);
        }
        double lh = h * 0.085;
        for (int i = 0; i < word.size(); ++i)
            fitText(p, QRectF(w * 0.03, h * 0.03 + i * lh, w * 0.14, lh), word.mid(i, 1), lh, main);
        p.restore();
    }
    // A jester's head with a three-pointed cap and bells.
    QPointF c(w * 0.5, h * 0.52);
    // fr, 16% of the width, is the radius of the face, and every point of the cap, face and collar
    // is a multiple of it, so the jester scales with the card.
    double fr = w * 0.16;
    QPainterPath cap;
    // The cap's three points end at the three bell positions drawn below: (−1.6fr, −2.2fr), (0,
    // −2.6fr) and (1.6fr, −2.2fr) from the face centre.
    cap.moveTo(c.x() - fr * 1.15, c.y() - fr * 0.5);
    cap.quadTo(c.x() - fr * 1.9, c.y() - fr * 1.6, c.x() - fr * 1.6, c.y() - fr * 2.2);
    cap.quadTo(c.x() - fr * 0.8, c.y() - fr * 1.4, c.x() - fr * 0.35, c.y() - fr * 0.9);
    cap.quadTo(c.x(), c.y() - fr * 2.6, c.x() + fr * 0.0, c.y() - fr * 2.6);
    cap.quadTo(c.x() + fr * 0.1, c.y() - fr * 1.5, c.x() + fr * 0.35, c.y() - fr * 0.9);
    cap.quadTo(c.x() + fr * 0.8, c.y() - fr * 1.4, c.x() + fr * 1.6, c.y() - fr * 2.2);
    cap.quadTo(c.x() + fr * 1.9, c.y() - fr * 1.6, c.x() + fr * 1.15, c.y() - fr * 0.5);
    cap.closeSubpath();
    QLinearGradient cg(c.x() - fr * 2, 0, c.x() + fr * 2, 0);
    cg.setColorAt(0, main);
    cg.setColorAt(0.5, second);
    cg.setColorAt(1, main);
    p.setPen(QPen(pal::ink, 1));
    p.setBrush(cg);
    p.drawPath(cap);
    p.setBrush(third);
    for (QPointF b : {QPointF(c.x() - fr * 1.6, c.y() - fr * 2.2), QPointF(c.x(), c.y() - fr * 2.6),
                      QPointF(c.x() + fr * 1.6, c.y() - fr * 2.2)})
        p.drawEllipse(b, fr * 0.22, fr * 0.22);
    p.setBrush(big ? QColor(0xff, 0xe0, 0xc0) : QColor(0xf0, 0xf0, 0xf0));
    p.drawEllipse(c, fr, fr * 1.05);
    p.setBrush(pal::ink);
    p.drawEllipse(QPointF(c.x() - fr * 0.38, c.y() - fr * 0.15), fr * 0.12, fr * 0.14);
    p.drawEllipse(QPointF(c.x() + fr * 0.38, c.y() - fr * 0.15), fr * 0.12, fr * 0.14);
    p.setBrush(big ? pal::suitRed : QColor(0x60, 0x60, 0x68));
    p.drawEllipse(QPointF(c.x(), c.y() + fr * 0.12), fr * 0.14, fr * 0.14);
    p.setPen(QPen(pal::ink, std::max(1.0, fr * 0.1), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in 1/16 degree, counter-clockwise from three o'clock. A 140° span starting
    // at 200° covers the lower part of the ellipse, which makes a smile; the same pair recurs in
    // the avatars and emoticons.
    p.drawArc(QRectF(c.x() - fr * 0.55, c.y() - fr * 0.2, fr * 1.1, fr * 0.8), 200 * 16, 140 * 16);
    // Ruff collar.
    p.setPen(QPen(pal::ink, 1));
    // Five ruff lobes, 0.45fr apart. In C++, −1 % 2 is −1, which counts as true, so the lobes at
    // −1 and 1 take the second colour and −2, 0 and 2 take the third.
    for (int i = -2; i <= 2; ++i) {
        p.setBrush(i % 2 ? second : third);
        p.drawEllipse(QPointF(c.x() + i * fr * 0.45, c.y() + fr * 1.25), fr * 0.3, fr * 0.22);
    }
    // One of two captions is chosen by big, in the main colour, under the face.
    fitText(p, QRectF(w * 0.25, h * 0.76, w * 0.5, h * 0.12), big ? "大王" : "小王", h * 0.11,
            main);
    return img;
}

// Draws into any rectangle rather than a whole image, so drawKittyPile can lay several overlapping
// backs on one canvas.
void drawBackInto(QPainter& p, const QRectF& rect) {
    double w = rect.width(), h = rect.height();
    double rad = w * 0.08;
    p.save();
    p.setPen(QPen(pal::paperEdge, 1));
    p.setBrush(pal::paper);
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), rad, rad);
    // The patterned field is inset by 7% of the width on each side. Clipping to its rounded
    // outline lets the lattice lines run long, from −h to w + h, and still stop at the field's
    // edge.
    QRectF inner = rect.adjusted(w * 0.07, w * 0.07, -w * 0.07, -w * 0.07);
    QPainterPath clip;
    clip.addRoundedRect(inner, rad * 0.6, rad * 0.6);
    p.setClipPath(clip);
    p.fillRect(inner, pal::navy);
    // Lattice of two diagonal line sets with gold dots where they cross.
    double step = w * 0.14;
    p.setPen(QPen(QColor(0x4a, 0x86, 0xcf), std::max(1.0, w / 70)));
    for (double d = -h; d < w + h; d += step) {
        p.drawLine(QPointF(inner.left() + d, inner.top()),
                   QPointF(inner.left() + d + h, inner.top() + h));
        p.drawLine(QPointF(inner.left() + d, inner.top()),
                   QPointF(inner.left() + d - h, inner.top() + h));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(pal::gold);
    // Dot rows are half a step apart. Dividing by half a step and rounding gives the row number,
    // and odd rows start half a step in, so the dots fall on the lattice crossings.
    for (double yy = 0; yy <= h; yy += step / 2)
        for (double xx = ((static_cast<int>(std::lround(yy / (step / 2))) % 2) ? step / 2 : 0);
             xx <= w; xx += step)
            p.drawEllipse(QPointF(inner.left() + xx, inner.top() + yy), w * 0.012, w * 0.012);
    // Clipping is turned off before the medallion and the inner rule so they are not cut by the
    // field's outline.
    p.setClipping(false);
    // Medallion with the four suits.
    QPointF c = inner.center();
    // The medallion is an ellipse 1.15 times taller than wide. The four suits sit inside it at
    // 0.45 to 0.5 of its radius: spade at the top, heart at the right, club at the bottom and
    // diamond at the left.
    double mr = w * 0.24;
    QRadialGradient mg(c, mr);
    mg.setColorAt(0, pal::cream);
    mg.setColorAt(1, pal::goldLight);
    p.setPen(QPen(pal::goldDark, std::max(1.0, w / 45)));
    p.setBrush(mg);
    p.drawEllipse(c, mr, mr * 1.15);
    double s = mr * 0.62;
    drawSuitCentred(p, 3, c + QPointF(0, -mr * 0.45), s, pal::suitBlack);
    drawSuitCentred(p, 2, c + QPointF(mr * 0.45, 0), s, pal::suitRed);
    drawSuitCentred(p, 1, c + QPointF(0, mr * 0.5), s, pal::suitBlack);
    drawSuitCentred(p, 0, c + QPointF(-mr * 0.45, 0), s, pal::suitRed);
    p.setPen(QPen(pal::cream, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner.adjusted(1.5, 1.5, -1.5, -1.5), rad * 0.5, rad * 0.5);
    p.restore();
}

QImage drawBack(int w, int h) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    drawBackInto(p, QRectF(0, 0, w, h));
    return img;
}

QImage drawKittyPile(int w, int h) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    // Each back is 0.75h wide. The seven gaps share what is left, so the last back ends exactly at
    // the right edge: w = 200, h = 80 gives backs 60 wide every 20 px, the last spanning 140 to
    // 200. Later backs cover earlier ones.
    double cw = h * 0.75;
    double step = (w - cw) / 7.0;
    for (int i = 0; i < 8; ++i) drawBackInto(p, QRectF(i * step, 0, cw, h));
    return img;
}

QImage drawPointsStrip(int w, int h, int suit, int face) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    p.setPen(QPen(pal::paperEdge, 1));
    p.setBrush(pal::paper);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 2, 2);
    QColor c = suitColour(suit);
    // Face 13 prints "K" and any other face prints its number, in the top 42% of the strip. The
    // suit below is 72% of the strip's width.
    fitText(p, QRectF(1, 1, w - 2, h * 0.42), face == 13 ? "K" : QString::number(face), h * 0.4, c);
    drawSuitCentred(p, suit, QPointF(w / 2.0, h * 0.7), w * 0.72, c);
    return img;
}

// ---- buttons and icons -----------------------------------------------------------------------

void buttonBody(QPainter& p, const QRectF& outer, const QString& state, const Tone& t, double rad) {
    // Any state other than hover, pressed or disabled draws the plain look. Hover brightens the
    // top and gets a 2 px light-gold border. Pressed darkens the top. Disabled ignores the given
    // tone and uses grey.
    QRectF r = outer.adjusted(0.5, 0.5, -0.5, -0.5);
    QColor top = t.light, bottom = t.dark, border = t.dark.darker(130);
    if (state == "hover") {
        top = t.light.lighter(115);
        bottom = t.base;
        border = pal::goldLight;
    } else if (state == "pressed") {
        top = t.dark;
        bottom = t.base;
        border = t.dark.darker(160);
    } else if (state == "disabled") {
        Tone g = tone("grey");
        top = g.light;
        bottom = g.dark;
        border = g.dark.darker(130);
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    // The middle stop at 55% stays dark when pressed and grey base when disabled, so a pressed
    // button reads as sunk.
    g.setColorAt(0.55,
                 state == "pressed" ? t.dark : (state == "disabled" ? tone("grey").base : t.base));
    g.setColorAt(1, bottom);
    p.setPen(QPen(border, state == "hover" ? 2 : 1));
    p.setBrush(g);
    // On hover the 2 px border is inset another half pixel, so the whole stroke stays inside the
    // picture.
    p.drawRoundedRect(state == "hover" ? r.adjusted(0.5, 0.5, -0.5, -0.5) : r, rad, rad);
    // Gloss on the upper half (none when pressed).
    if (state != "pressed") {
        QRectF gloss = r.adjusted(2, 2, -2, -r.height() * 0.5);
        QLinearGradient gg(gloss.topLeft(), gloss.bottomLeft());
        gg.setColorAt(0, QColor(255, 255, 255, state == "disabled" ? 40 : 90));
        gg.setColorAt(1, QColor(255, 255, 255, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(gg);
        p.drawRoundedRect(gloss, rad * 0.7, rad * 0.7);
    } else {
        p.setPen(QPen(QColor(0, 0, 0, 90), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(r.left() + rad, r.top() + 1.5), QPointF(r.right() - rad, r.top() + 1.5));
    }
}

QImage drawButton(int w, int h, const QString& caption, const QString& state,
                  const QString& toneName) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    Tone t = tone(toneName);
    // The corner radius is 32% of the height, capped at 9: a 24 px button gets 7.68, and a 40 px
    // one gets 9.
    double rad = std::min(h * 0.32, 9.0);
    buttonBody(p, QRectF(0, 0, w, h), state, t, rad);
    if (!caption.isEmpty()) {
        QRectF tr(4, 1, w - 8, h - 2);
        // The caption box moves 1 px right and down with the pressed body, so text and surface
        // sink together.
        if (state == "pressed")
            tr.translate(1, 1);
        QColor fg = state == "disabled" ? QColor(0xe6, 0xe8, 0xeb)
                                        : (state == "hover" ? pal::cream : Qt::white);
        QColor outline = state == "disabled" ? tone("grey").dark : t.dark.darker(140);
        // Text size is at most 62% of the height, capped at 22. The outline is h/16, at least 1.2.
        // For h = 24 that is up to 14.88 px text with a 1.5 px outline.
        fitText(p, tr, caption, std::min(h * 0.62, 22.0), fg, outline, true,
                std::max(1.2, h / 16.0));
    }
    return img;
}

QString stateOf(const QStringList& parts, int i) {
    // A missing state field means "normal", so "button" alone and "button:hover" both work. Extra
    // fields are ignored.
    return parts.size() > i ? parts[i] : "normal";
}

QImage drawIcon(int w, int h, const QString& kind, const QString& state) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    QRectF r(0, 0, w, h);
    bool smiley = kind == "smile";
    // Close buttons are red, the smiley gold, the phrase icon green, and every other kind blue.
    Tone t =
        tone(kind == "close" ? "red" : (smiley ? "gold" : (kind == "phrase" ? "green" : "blue")));
    double rad = std::min(w, h) * 0.3;
    buttonBody(p, r, state, t, rad);
    QColor fg = state == "disabled" ? QColor(0xdd, 0xdd, 0xdd) : Qt::white;
    // A pressed icon's glyph moves 0.7 px with its sunk body.
    QPointF c = r.center() + (state == "pressed" ? QPointF(0.7, 0.7) : QPointF(0, 0));
    // Glyph size is 32% of the smaller side and line width is an eighth of it, at least 1.2 px. On
    // a 21×21 icon that is 6.7 and 2.6.
    double s = std::min(w, h) * 0.32;
    double lw = std::max(1.2, std::min(w, h) / 8.0);
    p.setPen(QPen(fg, lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fg);
    // Three corners 120° apart at distance s from the centre, starting at angleDeg. Because y
    // grows downward, −90 points up and 90 points down.
    auto tri = [&](double angleDeg) {
        QPolygonF poly;
        for (int k = 0; k < 3; ++k) {
            double a = (angleDeg + k * 120) * kPi / 180;
            poly << c + QPointF(std::cos(a) * s, std::sin(a) * s);
        }
        p.drawPolygon(poly);
    };
    // An unknown kind matches no branch and leaves only the button body.
    if (kind == "close") {
        p.drawLine(c + QPointF(-s, -s), c + QPointF(s, s));
        p.drawLine(c + QPointF(-s, s), c + QPointF(s, -s));
    } else if (kind == "up") {
        tri(-90);
    } else if (kind == "down") {
        tri(90);
    } else if (kind == "left") {
        tri(180);
    } else if (kind == "right") {
        tri(0);
    } else if (kind == "plus") {
        p.drawLine(c + QPointF(-s, 0), c + QPointF(s, 0));
        p.drawLine(c + QPointF(0, -s), c + QPointF(0, s));
    } else if (kind == "minus") {
        p.drawLine(c + QPointF(-s, 0), c + QPointF(s, 0));
    } else if (kind == "minimise") {  // a bar low in the button, where the window goes
        // A single bar low in the button, at 0.7s below the centre.
        p.drawLine(c + QPointF(-s, s * 0.7), c + QPointF(s, s * 0.7));
    } else if (kind == "cart") {
        // The basket is an open polyline, so the brush is cleared first; it is restored for the
        // two wheels.
        p.setBrush(Qt::NoBrush);
        QPolygonF basket;
        basket << c + QPointF(-s * 1.2, -s) << c + QPointF(-s * 0.8, s * 0.4)
               << c + QPointF(s * 0.9, s * 0.4) << c + QPointF(s * 1.2, -s * 0.6);
        p.drawPolyline(basket);
        p.setBrush(fg);
        p.drawEllipse(c + QPointF(-s * 0.5, s * 0.95), lw * 0.8, lw * 0.8);
        p.drawEllipse(c + QPointF(s * 0.6, s * 0.95), lw * 0.8, lw * 0.8);
    } else if (smiley) {
        // The smile and eyes are drawn in ink over the gold body rather than in the white glyph
        // colour.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal::ink, lw * 0.8, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(c.x() - s, c.y() - s * 0.6, 2 * s, 1.6 * s), 200 * 16, 140 * 16);
        p.setBrush(pal::ink);
        p.drawEllipse(c + QPointF(-s * 0.5, -s * 0.35), lw * 0.5, lw * 0.7);
        p.drawEllipse(c + QPointF(s * 0.5, -s * 0.35), lw * 0.5, lw * 0.7);
    } else if (kind == "phrase") {
        // The bubble and its tail are merged with simplified so the white fill has no overlap. The
        // three dots take the tone's dark shade so they read on the white.
        QPainterPath b;
        b.addRoundedRect(QRectF(c.x() - s * 1.3, c.y() - s, s * 2.6, s * 1.7), s * 0.5, s * 0.5);
        QPolygonF tail;
        tail << c + QPointF(-s * 0.6, s * 0.6) << c + QPointF(-s * 0.9, s * 1.4)
             << c + QPointF(-s * 0.1, s * 0.6);
        b.addPolygon(tail);
        p.setPen(Qt::NoPen);
        p.drawPath(b.simplified());
        p.setBrush(t.dark);
        for (int k = -1; k <= 1; ++k)
            p.drawEllipse(c + QPointF(k * s * 0.6, -s * 0.15), lw * 0.5, lw * 0.5);
    }
    return img;
}

QImage drawDeclare(int w, int h, const QString& key, bool on) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    QRectF r(0.5, 0.5, w - 1, h - 1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (on) {
        g.setColorAt(0, QColor(0xff, 0xfb, 0xea));
        g.setColorAt(1, pal::goldLight);
        p.setPen(QPen(pal::goldDark, 1.5));
    } else {
        g.setColorAt(0, QColor(0xb8, 0xbc, 0xc2));
        g.setColorAt(1, QColor(0x80, 0x86, 0x8e));
        p.setPen(QPen(QColor(0x50, 0x55, 0x5c), 1));
    }
    p.setBrush(g);
    p.drawRoundedRect(r, 4, 4);
    // A key starting with 's' carries a suit number after it, so "s2" draws a heart. Any other key
    // is text: "nt" picks one caption and everything else the other.
    if (key.startsWith('s')) {
        int suit = key.mid(1).toInt();
        // Off buttons grey both the body and the glyph, so only lit choices show suit colours.
        QColor c = on ? suitColour(suit) : QColor(0x5e, 0x63, 0x6a);
        drawSuitCentred(p, suit, r.center(), h * 0.62, c);
    } else {
        QColor c = on ? (key == "nt" ? pal::suitRed : pal::navy) : QColor(0x4e, 0x53, 0x5a);
        fitText(p, r.adjusted(2, 2, -2, -2), key == "nt" ? "无主" : "不叫", h * 0.55, c);
    }
    return img;
}

QImage drawSuitBadge(int w, int h, const QString& key) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    QRectF r(0.5, 0.5, w - 1, h - 1);
    p.setPen(QPen(pal::goldDark, 1));
    // "nt" gets a gold disc with one character. Any other key is read as a suit number;
    // QString::toInt gives 0 on non-numbers, which draws a diamond.
    p.setBrush(key == "nt" ? pal::gold : pal::paper);
    p.drawEllipse(r);
    if (key == "nt")
        fitText(p, r.adjusted(2, 2, -2, -2), "无", h * 0.7, pal::suitRed);
    else
        drawSuitCentred(p, key.toInt(), r.center(), h * 0.62, suitColour(key.toInt()));
    return img;
}

// ---- people and faces ------------------------------------------------------------------------

QColor hueColour(int n, int sat, int val) {
    // Hue steps of 47° spread consecutive numbers round the colour wheel: n = 0, 1, 2 give hues
    // 15, 62 and 109.
    return QColor::fromHsv((n * 47 + 15) % 360, sat, val);
}

void drawFigure(QPainter& p, const QRectF& r, int n) {
    // Numbers from 10 up draw women and lower ones men. k picks the skin from five tones, and the
    // hair also adds n/10, so n = 3 and n = 13 share a skin but get hair colours 3 and 4.
    bool woman = n >= 10;
    int k = n % 10;
    // The background tint follows n, and the shirt uses the hue five numbers on, so the shirt
    // rarely matches the background.
    QRadialGradient bg(r.center() - QPointF(0, r.height() * 0.2), r.width());
    bg.setColorAt(0, hueColour(n, 60, 250));
    bg.setColorAt(1, hueColour(n, 150, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRect(r);
    static const QColor skins[] = {QColor(0xf6, 0xd5, 0xb8), QColor(0xf1, 0xc2, 0x9a),
                                   QColor(0xe3, 0xae, 0x85), QColor(0xfb, 0xde, 0xc8),
                                   QColor(0xd9, 0xa0, 0x78)};
    static const QColor hairs[] = {QColor(0x22, 0x1a, 0x14), QColor(0x4a, 0x2c, 0x1a),
                                   QColor(0x11, 0x11, 0x18), QColor(0x7a, 0x4a, 0x22),
                                   QColor(0x33, 0x22, 0x33)};
    QColor skin = skins[k % 5], hair = hairs[(k + n / 10) % 5];
    QColor shirt = hueColour(n + 5, 170, 200);
    double w = r.width(), h = r.height();
    QPointF head(r.left() + w * 0.5, r.top() + h * 0.42);
    double hr = w * 0.2;
    // Shapes are painted back to front: long hair, shoulders, neck, collar, head, top hair, then
    // the face. Each later shape covers the earlier ones, so this order must be kept.
    if (woman) {  // long hair behind the head
        p.setBrush(hair);
        QPainterPath back;
        back.addRoundedRect(QRectF(head.x() - hr * 1.25, head.y() - hr * 1.1, hr * 2.5, hr * 2.9),
                            hr, hr);
        p.drawPath(back);
    }
    // Shoulders.
    p.setBrush(shirt);
    QPainterPath body;
    body.moveTo(r.left() + w * 0.1, r.bottom());
    body.quadTo(r.left() + w * 0.14, r.top() + h * 0.7, head.x(), r.top() + h * 0.68);
    body.quadTo(r.right() - w * 0.14, r.top() + h * 0.7, r.right() - w * 0.1, r.bottom());
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(skin.darker(108));
    p.drawRect(QRectF(head.x() - hr * 0.35, head.y() + hr * 0.7, hr * 0.7, hr * 0.6));
    if (!woman) {  // collar
        p.setBrush(Qt::white);
        QPolygonF collar;
        collar << QPointF(head.x() - hr * 0.5, r.top() + h * 0.69)
               << QPointF(head.x(), r.top() + h * 0.8)
               << QPointF(head.x() + hr * 0.5, r.top() + h * 0.69);
        p.drawPolygon(collar);
    }
    p.setBrush(skin);
    p.drawEllipse(head, hr, hr * 1.1);
    // Hair on top.
    p.setBrush(hair);
    QPainterPath top;
    top.moveTo(head.x() - hr * 1.02, head.y() - hr * 0.05);
    top.cubicTo(head.x() - hr * 1.1, head.y() - hr * 1.5, head.x() + hr * 1.1, head.y() - hr * 1.5,
                head.x() + hr * 1.02, head.y() - hr * 0.05);
    // The hairline curves through a point right of centre, dropping lower for women (0.75hr) than
    // for men (0.55hr), which gives the fringe.
    top.quadTo(head.x() + hr * 0.3, head.y() - hr * (woman ? 0.75 : 0.55), head.x() - hr * 1.02,
               head.y() - hr * 0.05);
    p.drawPath(top);
    // Face.
    p.setBrush(pal::ink);
    p.drawEllipse(head + QPointF(-hr * 0.38, hr * 0.05), hr * 0.1, hr * 0.13);
    p.drawEllipse(head + QPointF(hr * 0.38, hr * 0.05), hr * 0.1, hr * 0.13);
    p.setPen(QPen(woman ? pal::suitRed : pal::ink, std::max(1.0, hr * 0.1), Qt::SolidLine,
                  Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(head.x() - hr * 0.4, head.y() + hr * 0.1, hr * 0.8, hr * 0.55), 200 * 16,
              140 * 16);
    // Women also get translucent pink cheeks and a red mouth line instead of ink.
    if (woman) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 120, 140, 90));
        p.drawEllipse(head + QPointF(-hr * 0.6, hr * 0.4), hr * 0.18, hr * 0.12);
        p.drawEllipse(head + QPointF(hr * 0.6, hr * 0.4), hr * 0.18, hr * 0.12);
    }
}

QImage drawAvatar(int w, int h, int n) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    // Clipping to a 6 px rounded rectangle cuts the square background's corners. The gold border
    // is inset 1 px so its 2 px stroke stays inside the picture.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h), 6, 6);
    p.setClipPath(clip);
    drawFigure(p, QRectF(0, 0, w, h), n);
    p.setClipping(false);
    p.setPen(QPen(pal::gold, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 6, 6);
    return img;
}

// The emoticon face at phase t in [0, 1).
void drawEmoticon(QPainter& p, double size, int n, double t) {
    // wave = sin(2πt): 0 at t = 0, 1 at 0.25 and −1 at 0.75. Most faces bob up and down by 2.5
    // units with it; 2 and 15 stay level, and 2 sways sideways instead.
    double wave = std::sin(2 * kPi * t);
    QPointF c(size / 2, size / 2 + (n == 2 || n == 15 ? 0 : -2.5 * wave));
    double r = size * 0.4;
    // Number 18 draws a flower in place of a face. Its stem is rotated ±8° about its foot, and its
    // six petals turn by t·60°, so after one cycle each petal has moved to the next one's place.
    if (n == 18) {  // a flower swaying
        p.save();
        p.translate(size / 2, size * 0.95);
        p.rotate(8 * wave);
        p.setPen(QPen(QColor(0x2f, 0x8f, 0x4e), size * 0.05, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 0), QPointF(0, -size * 0.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3f, 0xa8, 0x5c));
        p.drawEllipse(QPointF(size * 0.1, -size * 0.25), size * 0.1, size * 0.05);
        QPointF fc(0, -size * 0.6);
        p.setBrush(pal::suitRed);
        for (int k = 0; k < 6; ++k) {
            double a = k * kPi / 3 + t * kPi / 3;
            p.drawEllipse(fc + QPointF(std::cos(a), std::sin(a)) * size * 0.14, size * 0.11,
                          size * 0.11);
        }
        p.setBrush(pal::gold);
        p.drawEllipse(fc, size * 0.1, size * 0.1);
        p.restore();
        return;
    }
    if (n == 2)
        c += QPointF(2 * wave, 0);
    // The face is a radial gradient with its light spot up and left. Number 5 has an orange rim
    // whose lightness swings with the wave: lighter(120) at the peak, and a factor below 100 at
    // the trough, which darkens it.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.35), r * 1.3);
    g.setColorAt(0, QColor(0xff, 0xf1, 0x9a));
    g.setColorAt(1, n == 5 ? QColor(0xf0, 0x5a, 0x28).lighter(100 + static_cast<int>(20 * wave))
                           : QColor(0xf4, 0xb4, 0x00));
    p.setPen(QPen(QColor(0x9a, 0x60, 0x00), size * 0.025));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    QPen line(pal::ink, size * 0.04, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // open scales the eye height; the added 0.5 leaves a thin sliver even at 0, so the eyes never
    // vanish.
    auto eyes = [&](double open) {
        p.setPen(Qt::NoPen);
        p.setBrush(pal::ink);
        for (int s : {-1, 1})
            p.drawEllipse(c + QPointF(s * r * 0.35, -r * 0.2), r * 0.09, r * 0.16 * open + 0.5);
    };
    // Arcs of 180°: up draws the upper half (an arch), and otherwise the lower half is drawn from
    // 180° (a cup).
    auto closedEyes = [&](bool up) {
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        for (int s : {-1, 1})
            p.drawArc(QRectF(c.x() + s * r * 0.35 - r * 0.16, c.y() - r * 0.3, r * 0.32, r * 0.25),
                      up ? 0 : 180 * 16, 180 * 16);
    };
    auto smile = [&](double wide) {
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - r * 0.45 * wide, c.y() - r * 0.05, r * 0.9 * wide, r * 0.6),
                  200 * 16, 140 * 16);
    };
    // An open hand (waving, clapping) and a thumbs-up fist.
    auto palm = [&](QPointF at, double angle) {
        p.save();
        p.translate(at);
        p.rotate(angle);
        p.setPen(QPen(QColor(0x9a, 0x60, 0x00), size * 0.018));
        p.setBrush(QColor(0xff, 0xd0, 0x50));
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(-r * 0.21 + i * r * 0.105,
                                     -r * (i == 1 || i == 2 ? 0.56 : 0.5), r * 0.1, r * 0.4),
                              r * 0.05, r * 0.05);
        p.save();
        p.translate(-r * 0.18, r * 0.08);
        p.rotate(-50);
        p.drawRoundedRect(QRectF(-r * 0.05, -r * 0.34, r * 0.1, r * 0.34), r * 0.05, r * 0.05);
        p.restore();
        p.drawRoundedRect(QRectF(-r * 0.23, -r * 0.2, r * 0.46, r * 0.42), r * 0.14, r * 0.14);
        p.restore();
    };
    auto thumbsUp = [&](QPointF at) {
        p.save();
        p.translate(at);
        p.setPen(QPen(QColor(0x9a, 0x60, 0x00), size * 0.018));
        p.setBrush(QColor(0xff, 0xd0, 0x50));
        p.drawRoundedRect(QRectF(-r * 0.24, -r * 0.62, r * 0.17, r * 0.5), r * 0.08, r * 0.08);
        p.drawRoundedRect(QRectF(-r * 0.26, -r * 0.18, r * 0.5, r * 0.46), r * 0.12, r * 0.12);
        for (int i = 1; i < 3; ++i)
            p.drawLine(QPointF(r * 0.02, -r * 0.18 + i * r * 0.15),
                       QPointF(r * 0.22, -r * 0.18 + i * r * 0.15));
        p.restore();
    };
    // Numbers 1 to 17 each pick an expression, and any other number falls to the default smile.
    switch (n) {
        case 1:
            eyes(1);
            smile(1);
            break;
        case 2: {
            closedEyes(true);
            QPainterPath m;
            m.moveTo(c + QPointF(-r * 0.45, r * 0.15));
            m.quadTo(c + QPointF(0, r * 0.95), c + QPointF(r * 0.45, r * 0.15));
            m.closeSubpath();
            p.setPen(line);
            p.setBrush(QColor(0x8a, 0x1c, 0x1c));
            p.drawPath(m);
            break;
        }
        case 3: {
            // Winks during the first half of the cycle (frames 0 to 3 of 8) and opens both eyes in
            // the second half.
            bool wink = t < 0.5;
            p.setPen(Qt::NoPen);
            p.setBrush(pal::ink);
            p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.2), r * 0.09, r * 0.16);
            if (wink) {
                p.setPen(line);
                p.drawLine(c + QPointF(r * 0.2, -r * 0.18), c + QPointF(r * 0.5, -r * 0.18));
            } else {
                p.drawEllipse(c + QPointF(r * 0.35, -r * 0.2), r * 0.09, r * 0.16);
            }
            smile(0.9);
            break;
        }
        case 4: {
            closedEyes(false);
            p.setPen(line);
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(c.x() - r * 0.35, c.y() + r * 0.3, r * 0.7, r * 0.4), 20 * 16,
                      140 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x4a, 0x9a, 0xf0));
            // Two tears fall half a cycle apart. fmod wraps the right one's phase, so at t = 0.75
            // the left is at 0.75 of its fall and the right at 0.25.
            for (int s : {-1, 1}) {
                double y = std::fmod(t + (s > 0 ? 0.5 : 0), 1.0);
                p.drawEllipse(c + QPointF(s * r * 0.4, -r * 0.02 + y * r * 0.9), r * 0.08,
                              r * 0.14);
            }
            break;
        }
        case 5: {
            p.setPen(line);
            p.drawLine(c + QPointF(-r * 0.6, -r * 0.5), c + QPointF(-r * 0.15, -r * 0.3));
            p.drawLine(c + QPointF(r * 0.6, -r * 0.5), c + QPointF(r * 0.15, -r * 0.3));
            eyes(0.8);
            p.setPen(line);
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(c.x() - r * 0.4, c.y() + r * 0.3, r * 0.8, r * 0.5), 20 * 16,
                      140 * 16);
            break;
        }
        case 6: {
            p.setPen(line);
            p.setBrush(Qt::white);
            for (int s : {-1, 1})
                p.drawEllipse(c + QPointF(s * r * 0.35, -r * 0.2), r * 0.2, r * 0.22);
            p.setBrush(pal::ink);
            for (int s : {-1, 1})
                p.drawEllipse(c + QPointF(s * r * 0.35, -r * 0.2), r * 0.08, r * 0.08);
            // The open mouth swings between 12% and 24% of r with the wave.
            double o = 0.18 + 0.06 * wave;
            p.setBrush(QColor(0x8a, 0x1c, 0x1c));
            p.drawEllipse(c + QPointF(0, r * 0.45), r * o, r * o * 1.3);
            break;
        }
        case 7: {
            p.setPen(Qt::NoPen);
            p.setBrush(pal::ink);
            p.drawRoundedRect(QRectF(c.x() - r * 0.75, c.y() - r * 0.38, r * 0.65, r * 0.38),
                              r * 0.1, r * 0.1);
            p.drawRoundedRect(QRectF(c.x() + r * 0.1, c.y() - r * 0.38, r * 0.65, r * 0.38),
                              r * 0.1, r * 0.1);
            p.drawRect(QRectF(c.x() - r * 0.12, c.y() - r * 0.33, r * 0.24, r * 0.07));
            p.setBrush(QColor(255, 255, 255, 200));
            // The glint slides left to right across the glasses, from −0.7r at t = 0 to nearly
            // 0.6r at the end of the cycle.
            double gx = -r * 0.7 + t * r * 1.3;
            p.drawEllipse(c + QPointF(gx, -r * 0.28), r * 0.06, r * 0.06);
            p.setPen(line);
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(c.x() - r * 0.1, c.y() + r * 0.1, r * 0.55, r * 0.4), 200 * 16,
                      120 * 16);
            break;
        }
        case 8: {
            // The heart eyes pulse between 34% and 50% of r.
            double s = r * (0.42 + 0.08 * wave);
            for (int k : {-1, 1}) {
                QPointF e = c + QPointF(k * r * 0.36, -r * 0.2);
                p.setPen(Qt::NoPen);
                p.setBrush(pal::suitRed);
                p.drawPath(heartPath(QRectF(e.x() - s / 2, e.y() - s / 2, s, s)));
            }
            smile(1);
            break;
        }
        case 9: {
            closedEyes(false);
            p.setPen(line);
            p.drawLine(c + QPointF(-r * 0.2, r * 0.45), c + QPointF(r * 0.2, r * 0.45));
            // Two Zs half a cycle apart drift up and right and grow from 0.3r to 0.5r as their
            // phase runs from 0 to 1.
            for (int k = 0; k < 2; ++k) {
                double ph = std::fmod(t + k * 0.5, 1.0);
                fitText(p,
                        QRectF(c.x() + r * 0.5 + ph * r * 0.4, c.y() - r * 0.9 - ph * r * 0.6,
                               r * 0.5, r * 0.5),
                        "Z", r * (0.3 + 0.2 * ph), QColor(0x2e, 0x6f, 0xb8), Qt::white);
            }
            break;
        }
        case 10: {
            closedEyes(true);
            smile(0.6);
            p.setPen(Qt::NoPen);
            // Blush alpha follows the wave between 50 and 170.
            p.setBrush(QColor(255, 90, 110, 110 + static_cast<int>(60 * wave)));
            for (int s : {-1, 1})
                p.drawEllipse(c + QPointF(s * r * 0.55, r * 0.15), r * 0.18, r * 0.11);
            break;
        }
        case 11: {
            eyes(0.7);
            p.setPen(line);
            p.drawLine(c + QPointF(-r * 0.25, r * 0.4), c + QPointF(r * 0.25, r * 0.4));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x6a, 0xb8, 0xf5));
            // The drop slides down 0.7r over one cycle and jumps back at the start.
            QPointF d = c + QPointF(r * 0.72, -r * 0.55 + t * r * 0.7);
            QPainterPath drop;
            drop.moveTo(d + QPointF(0, -r * 0.22));
            drop.quadTo(d + QPointF(r * 0.16, r * 0.05), d + QPointF(0, r * 0.12));
            drop.quadTo(d + QPointF(-r * 0.16, r * 0.05), d + QPointF(0, -r * 0.22));
            p.drawPath(drop);
            break;
        }
        case 12: {
            p.setPen(QPen(pal::ink, size * 0.025));
            p.setBrush(Qt::NoBrush);
            for (int s : {-1, 1}) {
                QPointF e = c + QPointF(s * r * 0.36, -r * 0.2);
                QPainterPath sp;
                // Each eye is a 41-point spiral: 0.45 rad per point, radius growing by 0.005r per
                // point to 0.2r. The s sign turns the two eyes in opposite directions.
                for (int k = 0; k <= 40; ++k) {
                    double a = k * 0.45 + t * 2 * kPi * s;
                    double rr = r * 0.005 * k;
                    QPointF q = e + QPointF(std::cos(a), std::sin(a)) * rr;
                    if (k == 0)
                        sp.moveTo(q);
                    else
                        sp.lineTo(q);
                }
                p.drawPath(sp);
            }
            p.setPen(line);
            p.drawArc(QRectF(c.x() - r * 0.3, c.y() + r * 0.25, r * 0.6, r * 0.35), 0, 180 * 16);
            break;
        }
        case 13: {
            closedEyes(true);
            p.setPen(Qt::NoPen);
            p.setBrush(pal::suitRed);
            p.drawEllipse(c + QPointF(0, r * 0.45), r * 0.14, r * 0.1);
            double s = r * 0.45;
            // The heart rises 0.8r over the cycle beside a puckered mouth.
            QPointF hpos = c + QPointF(r * 0.75, -r * 0.2 - t * r * 0.8);
            p.drawPath(heartPath(QRectF(hpos.x() - s / 2, hpos.y() - s / 2, s, s)));
            break;
        }
        case 14:
            eyes(1);
            smile(1);
            thumbsUp(c + QPointF(r * 0.85, r * 0.55 - 0.2 * r * wave));
            break;
        case 15: {
            closedEyes(true);
            smile(0.9);
            // The gap between the palms runs from 0.2r to 0.45r with the wave, so they meet and
            // part once per cycle.
            double gap = r * (0.2 + 0.25 * (0.5 + 0.5 * wave));
            palm(c + QPointF(-gap, r * 0.75), 20);
            palm(c + QPointF(gap, r * 0.75), -20);
            break;
        }
        case 16:
            eyes(1);
            smile(0.9);
            // The palm swings ±25° with the wave.
            palm(c + QPointF(r * 0.9, -r * 0.05), 25 * wave);
            break;
        case 17: {
            // The dollar eyes are green in the first half of the cycle and amber in the second.
            // Two coins travel in opposite directions down and up the sides.
            QColor gcol = t < 0.5 ? QColor(0x1a, 0x8a, 0x3a) : QColor(0xd4, 0x8a, 0x00);
            for (int s : {-1, 1})
                fitText(p,
                        QRectF(c.x() + s * r * 0.36 - r * 0.25, c.y() - r * 0.45, r * 0.5, r * 0.5),
                        "$", r * 0.55, gcol);
            smile(1.1);
            p.setPen(QPen(pal::goldDark, 1));
            p.setBrush(pal::gold);
            double cy = std::fmod(t, 1.0);
            p.drawEllipse(QPointF(size * 0.15, size * (0.2 + 0.6 * cy)), r * 0.13, r * 0.13);
            p.drawEllipse(QPointF(size * 0.87, size * (0.8 - 0.6 * cy)), r * 0.13, r * 0.13);
            break;
        }
        default:
            eyes(1);
            smile(1);
            break;
    }
}

QImage drawFace(int w, int h, int n, double t) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    // Emoticons are designed on an 85-unit square and scaled to the picture, so a 34×34 picture
    // draws at 0.4.
    p.scale(w / 85.0, h / 85.0);
    drawEmoticon(p, 85, n, t);
    return img;
}

// ---- badges, stamps, banners and panels -----------------------------------------------------

QColor levelColour(int lv) {
    static const QColor c[] = {QColor(0x90, 0x90, 0x98), QColor(0xb8, 0x73, 0x33),
                               QColor(0xb0, 0xb8, 0xc4), QColor(0xf0, 0xb4, 0x29),
                               QColor(0x2f, 0xae, 0x6a), QColor(0x3a, 0x8e, 0xe6),
                               QColor(0x9b, 0x59, 0xd0)};
    // Levels are clamped to 0 to 6: level 9 uses the seventh colour, and a negative level the
    // first.
    return c[std::clamp(lv, 0, 6)];
}

QImage drawVipBadge(int w, int h, int lv, int frame) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    QColor c = levelColour(lv);
    QPainterPath shield;
    shield.moveTo(w * 0.5, h * 0.03);
    shield.lineTo(w * 0.94, h * 0.2);
    shield.quadTo(w * 0.9, h * 0.75, w * 0.5, h * 0.97);
    shield.quadTo(w * 0.1, h * 0.75, w * 0.06, h * 0.2);
    shield.closeSubpath();
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c.darker(140));
    p.setPen(QPen(pal::goldDark, 1));
    p.setBrush(g);
    p.drawPath(shield);
    // The caption is "V" and the unclamped level, so level 9 prints V9 in the seventh colour.
    fitText(p, QRectF(w * 0.12, h * 0.15, w * 0.76, h * 0.62), "V" + QString::number(lv), h * 0.5,
            Qt::white, c.darker(200), true, 1.2);
    // A sparkle that walks round the badge with the frame number.
    static const QPointF spots[] = {{0.25, 0.25}, {0.75, 0.3}, {0.7, 0.75}, {0.3, 0.7}};
    // The sparkle cycles through four fixed spots, so frame 5 looks like frame 1.
    QPointF s(spots[frame % 4].x() * w, spots[frame % 4].y() * h);
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(s - QPointF(w * 0.12, 0), s + QPointF(w * 0.12, 0));
    p.drawLine(s - QPointF(0, h * 0.12), s + QPointF(0, h * 0.12));
    return img;
}

QImage drawStamp(int w, int h, const QString& caption, const QString& toneName) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    // Only "green" and "red" are recognised; any other tone gives grey.
    QColor c = toneName == "green" ? QColor(0x1f, 0x8a, 0x45)
               : toneName == "red" ? pal::suitRed
                                   : QColor(0x70, 0x74, 0x7c);
    // Everything after this is drawn in a frame turned −12° about the picture's centre, so the
    // ring, caption and stars tilt together.
    p.translate(w / 2.0, h / 2.0);
    p.rotate(-12);
    double rx = w * 0.44, ry = h * 0.44;
    p.setPen(QPen(c, 4));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QPointF(0, 0), rx, ry);
    p.setPen(QPen(c, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), rx - 6, ry - 6);
    fitText(p, QRectF(-rx * 0.8, -ry * 0.4, rx * 1.6, ry * 0.8), caption, ry * 0.6, c);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    for (int s : {-1, 1}) {
        QPolygonF star;
        // Ten points alternating radius 7 and 3, starting straight up at −π/2, give a five-pointed
        // star; one sits at each upper shoulder of the ring.
        for (int k = 0; k < 10; ++k) {
            double a = -kPi / 2 + k * kPi / 5;
            double rr = (k % 2) ? 3 : 7;
            star << QPointF(s * rx * 0.62 + std::cos(a) * rr, -ry * 0.62 + std::sin(a) * rr);
        }
        p.drawPolygon(star);
    }
    return img;
}

QImage drawBanner(int w, int h, const QString& caption, const QString& toneName) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    Tone t = tone(toneName);
    QPainterPath ribbon;
    // The ribbon tail is built for the left side, then mirrored for the right. Both are painted in
    // the dark shade before the body so the body covers their inner ends. The point at x = notch
    // cuts the swallow tail.
    double notch = w * 0.06;
    QRectF body(w * 0.03, h * 0.18, w * 0.94, h * 0.64);
    ribbon.moveTo(0, body.top() + h * 0.08);
    ribbon.lineTo(body.left() + notch * 1.8, body.top() + h * 0.08);
    ribbon.lineTo(body.left() + notch * 1.8, body.bottom() + h * 0.08);
    ribbon.lineTo(0, body.bottom() + h * 0.08);
    ribbon.lineTo(notch, (body.top() + body.bottom()) / 2 + h * 0.08);
    ribbon.closeSubpath();
    QTransform mirror;
    mirror.translate(w, 0);
    mirror.scale(-1, 1);
    p.setPen(QPen(t.dark.darker(150), 1));
    p.setBrush(t.dark);
    p.drawPath(ribbon);
    p.drawPath(mirror.map(ribbon));
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, t.light);
    g.setColorAt(0.5, t.base);
    g.setColorAt(1, t.dark);
    p.setPen(QPen(pal::gold, 3));
    p.setBrush(g);
    p.drawRoundedRect(body, 10, 10);
    p.setPen(QPen(pal::goldLight, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body.adjusted(5, 5, -5, -5), 7, 7);
    // The caption is inset 14 px at the sides and 6 px top and bottom, at most 70% of the body
    // height, with a 3 px dark outline.
    fitText(p, body.adjusted(14, 6, -14, -6), caption, body.height() * 0.7, pal::cream,
            t.dark.darker(170), true, 3);
    // Sparkles.
    p.setPen(Qt::NoPen);
    p.setBrush(pal::goldLight);
    for (QPointF s :
         {QPointF(w * 0.1, h * 0.12), QPointF(w * 0.9, h * 0.1), QPointF(w * 0.5, h * 0.08)}) {
        QPolygonF star;
        // Eight points alternating radius 7 and 2 give a four-pointed sparkle.
        for (int k = 0; k < 8; ++k) {
            double a = k * kPi / 4;
            double rr = (k % 2) ? 2 : 7;
            star << s + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        }
        p.drawPolygon(star);
    }
    return img;
}

void goldFrame(QPainter& p, const QRectF& r, double rad, double width) {
    // The gradient runs diagonally, so the frame is light at the top left and dark at the bottom
    // right.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, pal::goldLight);
    g.setColorAt(0.5, pal::gold);
    g.setColorAt(1, pal::goldDark);
    p.setPen(QPen(QBrush(g), width));
    p.setBrush(Qt::NoBrush);
    // The rectangle is inset by half the pen width so the whole stroke lies inside r: width 3
    // insets 1.5.
    p.drawRoundedRect(r.adjusted(width / 2, width / 2, -width / 2, -width / 2), rad, rad);
}

// A window's board: a rounded sheet shading from `top` to `bottom`, in a gold frame.
void framedBoard(QPainter& p, int w, int h, const QColor& top, const QColor& bottom) {
    // The fill has no pen and a 10 px radius. goldFrame then leaves its gold pen set, which later
    // drawing on the same painter inherits.
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, w, h), 10, 10);
    goldFrame(p, QRectF(0, 0, w, h), 10, 3);
}

// titleHeight: the height of a window's title bar, when the window's first controls leave it
// less than the usual tenth of the height (0: the usual).
QImage drawPanel(int w, int h, const QString& title, const QString& kind, double titleHeight) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    // Paper panels return here, with a rule at y = 52, 24 px in from each side, and no title bar.
    if (kind == "paper") {
        // A light sheet under dark text, in a gold frame, with a rule under the title's place.
        framedBoard(p, w, h, pal::paper, pal::paperShade);
        p.setPen(QPen(pal::goldDark, 1));
        p.drawLine(QPointF(24, 52), QPointF(w - 24, 52));
        return img;
    }
    // Summary panels get a translucent dark green board and no title bar, only a faint gold line
    // at 55% of the height.
    if (kind == "summary")
        framedBoard(p, w, h, QColor(0x14, 0x2a, 0x1c, 210), QColor(0x0a, 0x18, 0x10, 230));
    else
        framedBoard(p, w, h, QColor(0x2c, 0x4a, 0x7c), QColor(0x14, 0x24, 0x44));
    if (kind != "summary") {
        // A strip panel's title lies in its top 16 pixels, above the window's list.
        const bool strip = kind == "strip";
        // Strip panels get a fixed 13 px bar at y = 2, so it ends at 15, inside the top 16 px.
        // Other panels use titleHeight when positive, otherwise a tenth of the height capped at
        // 36: 300 px gives 30, and 500 px gives 36.
        double th = strip ? 13.0 : (titleHeight > 0 ? titleHeight : std::min(36.0, h * 0.1));
        QRectF bar = strip ? QRectF(10, 2, w - 20, th) : QRectF(8, 6, w - 16, th);
        QLinearGradient bg(bar.topLeft(), bar.bottomLeft());
        bg.setColorAt(0, QColor(0x3d, 0x6c, 0xb0));
        bg.setColorAt(1, QColor(0x1f, 0x3c, 0x6c));
        p.setBrush(bg);
        // The bar is outlined by the gold gradient pen that framedBoard's goldFrame left set.
        p.drawRoundedRect(bar, 6, 6);
        // Strip titles are capped at 11 px. Others are capped at 70% of the bar height: 21 px in a
        // 30 px bar.
        fitText(p, strip ? bar.adjusted(10, 0, -10, 0) : bar.adjusted(10, 2, -10, -2), title,
                strip ? 11.0 : th * 0.7, pal::goldLight, QColor(0x10, 0x1c, 0x30), true, 2);
    } else {
        p.setPen(QPen(QColor(0xf0, 0xb4, 0x29, 120), 1));
        p.drawLine(QPointF(12, h * 0.55), QPointF(w - 12, h * 0.55));
    }
    return img;
}

// The match list's and the ranking's panel. Their top band carries the panel's own controls (the
// list's title button and clock, the match name and the signed-up stamp, the ranking's clock,
// the close button), so nothing is written there but the ranking's title at the left, where
// that panel has nothing. A gold rule closes the band; the list's rows or the ranking's
// heading lie left of the divider, the detail or the rules right of it.
QImage drawMatchPanel(int w, int h, const QString& title, bool ranking) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    framedBoard(p, w, h, QColor(0x2c, 0x4a, 0x7c), QColor(0x14, 0x24, 0x44));
    // The band and divider are fixed pixel positions. The +0.5 puts each 1 px rule on a single
    // pixel row or column instead of blurring it over two.
    const double band = 48, divider = 347;
    p.setPen(QPen(QColor(0xf0, 0xb4, 0x29, 110), 1));
    p.drawLine(QPointF(12, band + 0.5), QPointF(w - 12, band + 0.5));
    p.setPen(QPen(QColor(0xf0, 0xb4, 0x29, 90), 1));
    p.drawLine(QPointF(divider + 0.5, band + 8), QPointF(divider + 0.5, h - 16));
    if (ranking) {
        if (!title.isEmpty())
            fitText(p, QRectF(16, 8, 150, 34), title, 24, pal::goldLight, QColor(0x10, 0x1c, 0x30),
                    true, 2);
        // A rule under the heading row of the list (heading at 68, rows of 28 pixels).
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        // The heading row starts at 68 and is 28 high, so its rule falls at 96.5.
        p.drawLine(QPointF(20, 96.5), QPointF(300, 96.5));
    } else {
        // Faint rules between the five rows (from 55, 52 high, every 65 pixels).
        p.setPen(QPen(QColor(255, 255, 255, 30), 1));
        for (int k = 1; k < 5; ++k) {
            // Rows start at 55 and repeat every 65 with 52 px height, leaving 13 px gaps. k = 1
            // gives 113.5, midway between row 1's end at 107 and row 2's start at 120.
            const double y = 55 + 65 * k - 6.5;
            p.drawLine(QPointF(16, y), QPointF(339, y));
        }
    }
    return img;
}

QImage drawTable(int w, int h, bool blue) {
    QImage img = canvas(w, h, blue ? QColor(0x12, 0x30, 0x55) : pal::feltDark);
    QPainter p(&img);
    setup(p);
    // The light centre is a little above the middle, at 45% of the height, and fades to the edge
    // colour at 60% of the width.
    QRadialGradient g(QPointF(w / 2.0, h * 0.45), w * 0.6);
    QColor centre = blue ? QColor(0x2b, 0x6a, 0xa8) : QColor(0x2e, 0x8b, 0x4e);
    QColor edge = blue ? QColor(0x12, 0x30, 0x55) : pal::feltDark;
    g.setColorAt(0, centre);
    g.setColorAt(1, edge);
    p.fillRect(QRectF(0, 0, w, h), g);
    // A faint lozenge pattern in the felt.
    p.setPen(QPen(QColor(255, 255, 255, 10), 1));
    // Diagonals every w/32 pixels at alpha 10 give the felt a barely visible lozenge texture. The
    // range −h to w + h makes the lines cover the corners.
    double step = w / 32.0;
    for (double d = -h; d < w + h; d += step) {
        p.drawLine(QPointF(d, 0), QPointF(d + h, h));
        p.drawLine(QPointF(d, 0), QPointF(d - h, h));
    }
    // The oval rail covers 72% by 62% of the felt. Its corner radius of 0.3h is nearly half its
    // height, which rounds the ends.
    QRectF oval(w * 0.14, h * 0.16, w * 0.72, h * 0.62);
    p.setPen(QPen(QColor(0xf0, 0xb4, 0x29, 90), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(oval, h * 0.3, h * 0.3);
    fitText(p, QRectF(w * 0.35, h * 0.42, w * 0.3, h * 0.1), "Ravolt", h * 0.08,
            QColor(255, 255, 255, 28));
    return img;
}

QImage drawBar(int w, int h, const QString& kind) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x3a, 0x2a, 0x1c));
    g.setColorAt(0.5, QColor(0x5a, 0x3e, 0x26));
    g.setColorAt(1, QColor(0x2a, 0x1c, 0x12));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // "location" draws a pill with a gold frame. Any other kind is a full rectangle with a 2 px
    // gold line along one long edge: the top row (y = 1) for "bottom", otherwise the bottom row. A
    // fainter line sits 4 px further in.
    if (kind == "location") {
        p.drawRoundedRect(QRectF(0, 0, w, h), h * 0.4, h * 0.4);
        goldFrame(p, QRectF(0, 0, w, h), h * 0.4, 2);
    } else {
        p.drawRect(QRectF(0, 0, w, h));
        p.setPen(QPen(pal::gold, 2));
        double y = kind == "bottom" ? 1 : h - 1;
        p.drawLine(QPointF(0, y), QPointF(w, y));
        p.setPen(QPen(QColor(0xf0, 0xb4, 0x29, 70), 1));
        double y2 = kind == "bottom" ? 5 : h - 5;
        p.drawLine(QPointF(0, y2), QPointF(w, y2));
    }
    return img;
}

QImage drawGeneric(int w, int h, const QString& caption, int seed) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    QRectF r(0.5, 0.5, w - 1, h - 1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // The tile's colour follows seed through hueColour, so rows with different numbers get
    // different tiles.
    g.setColorAt(0, hueColour(seed, 70, 240));
    g.setColorAt(1, hueColour(seed, 150, 170));
    p.setPen(QPen(pal::goldDark, 1));
    p.setBrush(g);
    p.drawRoundedRect(r, std::min(w, h) * 0.15, std::min(w, h) * 0.15);
    if (!caption.isEmpty())
        fitText(p, r.adjusted(3, 3, -3, -3), caption, h * 0.5, Qt::white, pal::ink, true, 1.5);
    return img;
}

// A few object drawings for the small pictures: trophy, crown, coin, gift and prize goods.
QImage drawObject(int w, int h, const QString& what, const QString& caption, int seed) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    QRectF r(0.5, 0.5, w - 1, h - 1);
    // Prize tiles get a tinted rounded background, and their drawing is kept in the upper 58% to
    // leave room for the caption below. Other objects use the whole picture less a 10% margin.
    bool tile = what == "prize";
    if (tile) {
        QRadialGradient g(r.center(), w * 0.7);
        g.setColorAt(0, hueColour(seed * 3, 40, 255));
        g.setColorAt(1, hueColour(seed * 3, 110, 200));
        p.setPen(QPen(pal::goldDark, 1));
        p.setBrush(g);
        p.drawRoundedRect(r, 8, 8);
    }
    QRectF a = tile ? QRectF(w * 0.18, h * 0.1, w * 0.64, h * 0.58)
                    : r.adjusted(w * 0.1, h * 0.1, -w * 0.1, -h * 0.1);
    QPointF c = a.center();
    // The ink outline is w/40, at least 1 px, and applies to every drawing below until a branch
    // changes it.
    p.setPen(QPen(pal::ink, std::max(1.0, w / 40.0)));
    if (what == "trophy") {
        p.setBrush(pal::gold);
        QPainterPath cup;
        cup.moveTo(a.left() + a.width() * 0.2, a.top());
        cup.lineTo(a.right() - a.width() * 0.2, a.top());
        cup.quadTo(a.right() - a.width() * 0.2, a.top() + a.height() * 0.6, c.x(),
                   a.top() + a.height() * 0.62);
        cup.quadTo(a.left() + a.width() * 0.2, a.top() + a.height() * 0.6,
                   a.left() + a.width() * 0.2, a.top());
        p.drawPath(cup);
        p.drawRect(QRectF(c.x() - a.width() * 0.06, a.top() + a.height() * 0.62, a.width() * 0.12,
                          a.height() * 0.2));
        p.drawRect(QRectF(c.x() - a.width() * 0.25, a.top() + a.height() * 0.82, a.width() * 0.5,
                          a.height() * 0.15));
    } else if (what == "crown") {
        crown(p, a.adjusted(0, a.height() * 0.2, 0, -a.height() * 0.1), pal::gold, pal::goldDark);
    } else if (what == "coin" || caption.contains("卡")) {
        if (what == "coin") {
            p.setBrush(pal::gold);
            p.drawEllipse(c, a.width() * 0.42, a.width() * 0.42);
            fitText(p,
                    QRectF(c.x() - a.width() * 0.3, c.y() - a.height() * 0.3, a.width() * 0.6,
                           a.height() * 0.6),
                    "¥", a.height() * 0.5, pal::goldDark);
        } else {
            p.setBrush(hueColour(seed, 150, 220));
            p.drawRoundedRect(
                QRectF(a.left(), a.top() + a.height() * 0.18, a.width(), a.height() * 0.64), 5, 5);
            p.setBrush(pal::gold);
            p.drawRect(QRectF(a.left() + a.width() * 0.1, a.top() + a.height() * 0.35,
                              a.width() * 0.22, a.height() * 0.16));
        }
    } else if (caption.contains("电视") || caption.contains("平板") || caption.contains("手机") ||
               caption.contains("电话")) {
        bool tall = caption.contains("手机");
        QRectF dev =
            tall ? QRectF(c.x() - a.width() * 0.22, a.top(), a.width() * 0.44, a.height())
                 : QRectF(a.left(), a.top() + a.height() * 0.12, a.width(), a.height() * 0.7);
        p.setBrush(QColor(0x30, 0x34, 0x3c));
        p.drawRoundedRect(dev, 4, 4);
        QLinearGradient sg(dev.topLeft(), dev.bottomRight());
        sg.setColorAt(0, QColor(0x7d, 0xb5, 0xf0));
        sg.setColorAt(1, QColor(0x2e, 0x6f, 0xb8));
        p.setBrush(sg);
        p.setPen(Qt::NoPen);
        p.drawRect(dev.adjusted(3, 3, -3, -6));
    } else if (caption.contains("锅") || caption.contains("壶") || caption.contains("杯") ||
               caption.contains("卤")) {
        p.setBrush(caption.contains("卤") ? QColor(0xb8, 0x5c, 0x20) : QColor(0xc8, 0xcc, 0xd4));
        p.drawRoundedRect(QRectF(a.left() + a.width() * 0.12, a.top() + a.height() * 0.3,
                                 a.width() * 0.76, a.height() * 0.65),
                          8, 8);
        p.setBrush(QColor(0x50, 0x55, 0x5c));
        p.drawRoundedRect(QRectF(a.left() + a.width() * 0.05, a.top() + a.height() * 0.18,
                                 a.width() * 0.9, a.height() * 0.14),
                          4, 4);
    } else if (caption.contains("微波")) {
        p.setBrush(QColor(0xe4, 0xe6, 0xea));
        p.drawRoundedRect(
            QRectF(a.left(), a.top() + a.height() * 0.15, a.width(), a.height() * 0.7), 4, 4);
        p.setBrush(QColor(0x30, 0x34, 0x3c));
        p.drawRect(QRectF(a.left() + a.width() * 0.08, a.top() + a.height() * 0.25, a.width() * 0.6,
                          a.height() * 0.5));
    } else if (caption.contains("盘")) {
        p.setBrush(QColor(0x2e, 0x6f, 0xb8));
        p.drawRoundedRect(QRectF(a.left() + a.width() * 0.3, a.top() + a.height() * 0.25,
                                 a.width() * 0.4, a.height() * 0.7),
                          5, 5);
        p.setBrush(QColor(0xc8, 0xcc, 0xd4));
        p.drawRect(
            QRectF(a.left() + a.width() * 0.38, a.top(), a.width() * 0.24, a.height() * 0.25));
    } else {  // gift box
        p.setBrush(pal::suitRed);
        p.drawRect(QRectF(a.left() + a.width() * 0.1, a.top() + a.height() * 0.35, a.width() * 0.8,
                          a.height() * 0.6));
        p.setBrush(QColor(0xe0, 0x3a, 0x48));
        p.drawRect(QRectF(a.left(), a.top() + a.height() * 0.2, a.width(), a.height() * 0.18));
        p.setBrush(pal::gold);
        p.drawRect(QRectF(c.x() - a.width() * 0.07, a.top() + a.height() * 0.2, a.width() * 0.14,
                          a.height() * 0.75));
    }
    // Only prize tiles print their caption, in the bottom quarter with an ink outline.
    if (tile && !caption.isEmpty())
        fitText(p, QRectF(3, h * 0.72, w - 6, h * 0.24), caption, h * 0.18, Qt::white, pal::ink,
                true, 1.5);
    return img;
}

QImage drawVipCard(int w, int h, int lv) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    // The colour is clamped by levelColour, but the number printed and the count of stars use lv
    // as given.
    QColor c = levelColour(lv);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, c.lighter(130));
    g.setColorAt(1, c.darker(220));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, w, h), 14, 14);
    goldFrame(p, QRectF(0, 0, w, h), 14, 5);
    crown(p, QRectF(w * 0.33, h * 0.08, w * 0.34, h * 0.22), pal::gold, pal::goldDark);
    fitText(p, QRectF(w * 0.1, h * 0.32, w * 0.8, h * 0.26), "VIP" + QString::number(lv), h * 0.24,
            pal::cream, c.darker(250), true, 3);
    fitText(p, QRectF(w * 0.1, h * 0.6, w * 0.8, h * 0.1), "会员等级 " + QString::number(lv),
            h * 0.08, Qt::white, c.darker(250), true, 2);
    p.setPen(QPen(pal::goldDark, 1));
    p.setBrush(pal::gold);
    // Stars are spaced 30 px and centred: lv = 3 puts them at −30, 0 and +30 from the middle, and
    // lv = 0 draws none.
    for (int k = 0; k < lv; ++k) {
        QPointF s(w / 2.0 + (k - (lv - 1) / 2.0) * 30, h * 0.8);
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            double a = -kPi / 2 + i * kPi / 5;
            double rr = (i % 2) ? 5 : 12;
            star << s + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        }
        p.drawPolygon(star);
    }
    return img;
}

QImage drawRow(int w, int h, const QString& state) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    // Each state replaces both gradient colours. Unknown states keep the navy pair. Hover also
    // gets a 2 px light-gold border.
    QColor a = QColor(0x1f, 0x36, 0x60), b = QColor(0x14, 0x24, 0x44);
    if (state == "hover")
        a = QColor(0x2e, 0x52, 0x8c), b = QColor(0x1f, 0x3c, 0x6c);
    if (state == "pressed")
        a = QColor(0x8a, 0x55, 0x08), b = QColor(0x5a, 0x38, 0x06);
    if (state == "disabled")
        a = QColor(0x50, 0x55, 0x5c), b = QColor(0x35, 0x3a, 0x40);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.setPen(QPen(state == "hover" ? pal::goldLight : QColor(0x0c, 0x16, 0x2a),
                  state == "hover" ? 2 : 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 6, 6);
    p.setPen(Qt::NoPen);
    // A 5 px marker at the row's left, inset 6 px top and bottom: gold, or grey when disabled.
    p.setBrush(state == "disabled" ? QColor(0x8d, 0x93, 0x9c) : pal::gold);
    p.drawRoundedRect(QRectF(4, 6, 5, h - 12), 2, 2);
    return img;
}

QImage drawPageBar(int w, int h, const QString& state) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    Tone t = tone("blue");
    // The body is always drawn in the plain state. Only the arrow discs react to state: "prev"
    // lights the left one and "next" the right one.
    buttonBody(p, QRectF(0, 0, w, h), "normal", t, h * 0.45);
    double s = h * 0.3;
    for (int side : {-1, 1}) {
        bool lit = (side < 0 && state == "prev") || (side > 0 && state == "next");
        QPointF c(side < 0 ? h * 0.55 : w - h * 0.55, h / 2.0);
        p.setPen(Qt::NoPen);
        p.setBrush(lit ? pal::goldLight : QColor(255, 255, 255, 60));
        p.drawEllipse(c, h * 0.38, h * 0.38);
        p.setBrush(lit ? t.dark : Qt::white);
        QPolygonF tri;
        // The triangle's tip is at side·s, so each arrow points outward, towards its own end.
        tri << c + QPointF(side * s, 0) << c + QPointF(-side * s * 0.6, -s)
            << c + QPointF(-side * s * 0.6, s);
        p.drawPolygon(tri);
    }
    return img;
}

QImage drawReady(int w, int h, int tier) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    static const QColor tiers[] = {QColor(0xb8, 0x73, 0x33), QColor(0xa8, 0xb0, 0xbc),
                                   QColor(0xf0, 0xb4, 0x29)};
    // Tiers are clamped to 0 to 2, so any higher tier uses the third colour.
    QColor c = tiers[std::clamp(tier, 0, 2)];
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(1, c.darker(150));
    p.setPen(QPen(c.darker(200), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), h * 0.45, h * 0.45);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPointF k(h * 0.55, h / 2.0);
    // The check mark uses fixed pixel offsets around a point 0.55h from the left, so it does not
    // scale with the picture.
    p.drawPolyline(QPolygonF({k + QPointF(-5, 0), k + QPointF(-1, 5), k + QPointF(6, -5)}));
    fitText(p, QRectF(h * 0.95, 2, w - h * 1.15, h - 4), "准备", h * 0.62, Qt::white, c.darker(220),
            true, 1.5);
    return img;
}

QImage drawSmallThing(int w, int h, const QString& kind, const QString& caption) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    QRectF r(0.5, 0.5, w - 1, h - 1);
    // An unknown kind matches no branch and returns a transparent picture.
    if (kind == "banker") {
        p.setPen(QPen(pal::goldDark, 2));
        QRadialGradient g(r.center(), w * 0.5);
        g.setColorAt(0, QColor(0xf0, 0x5a, 0x48));
        g.setColorAt(1, pal::suitRed.darker(130));
        p.setBrush(g);
        // The disc's size follows the height, so it stays round when the picture is wider than
        // tall.
        p.drawEllipse(QRectF(w / 2.0 - h * 0.45, h * 0.05, h * 0.9, h * 0.9));
        fitText(p, QRectF(w / 2.0 - h * 0.35, h * 0.15, h * 0.7, h * 0.7), "庄", h * 0.6,
                pal::cream, pal::ink, true, 1.5);
    } else if (kind == "clock") {
        buttonBody(p, r, "normal", tone("purple"), h * 0.4);
        // The clock face sits at the left end of a purple button, with its hands at twelve and
        // three.
        QPointF c(h * 0.5 + 2, h / 2.0);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(pal::cream);
        p.drawEllipse(c, h * 0.34, h * 0.34);
        p.setPen(QPen(pal::ink, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(0, -h * 0.22));
        p.drawLine(c, c + QPointF(h * 0.16, 0));
    } else if (kind == "wealth") {
        p.setPen(QPen(pal::goldDark, 1));
        p.setBrush(pal::gold);
        // Four coin ellipses stacked from the bottom (k = 0 at 60% of the height) upwards; later
        // ones cover the earlier.
        for (int k = 0; k < 4; ++k)
            p.drawEllipse(QRectF(w * 0.15, h * (0.6 - k * 0.13), w * 0.7, h * 0.25));
        fitText(p, QRectF(w * 0.25, h * 0.1, w * 0.5, h * 0.35), "倍", h * 0.35, pal::suitRed,
                pal::cream, true, 1.5);
    } else if (kind == "goldbar") {
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, pal::goldLight);
        g.setColorAt(0.5, pal::gold);
        g.setColorAt(1, pal::goldDark);
        p.setPen(QPen(pal::goldDark.darker(130), 1));
        p.setBrush(g);
        p.drawRoundedRect(r, h * 0.45, h * 0.45);
    } else if (kind == "bird") {
        goldFrame(p, QRectF(0, 0, w, h), 6, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x14, 0x24, 0x44));
        p.drawRect(QRectF(3, 3, w - 6, h - 6));
    } else if (kind == "tileframe") {
        goldFrame(p, QRectF(0, 0, w, h), 10, 5);
    } else if (kind == "bigdigit") {
        QRadialGradient g(r.center(), w * 0.7);
        g.setColorAt(0, QColor(0x2c, 0x4a, 0x7c, 200));
        g.setColorAt(1, QColor(0x14, 0x24, 0x44, 200));
        p.setPen(QPen(pal::gold, 3));
        p.setBrush(g);
        // The disc is inset 12 px top and bottom and the text 14 px, so the caption stays inside
        // the ellipse.
        p.drawEllipse(r.adjusted(3, 12, -3, -12));
        fitText(p, r.adjusted(10, 14, -10, -14), caption, h * 0.7, pal::goldLight,
                pal::goldDark.darker(150), true, 4);
    } else if (kind == "plate") {
        p.setPen(QPen(pal::goldDark, 1.5));
        p.setBrush(pal::gold);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        fitText(p, r.adjusted(6, 6, -6, -6), caption, h * 0.6, pal::suitRed);
    }
    return img;
}

QImage drawBubble(int w, int h, int seat, bool round) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    QPainterPath b;
    // The round body is an ellipse. The tail's base is 20 px wide, placed by seat: a quarter
    // across for 1 (leaning left), three quarters for 3, and the centre otherwise. Its tip reaches
    // 2 px above the bottom.
    QRectF body = round ? QRectF(2, 2, w - 4, h * 0.78) : QRectF(2, 2, w - 4, h * 0.76);
    if (round)
        b.addEllipse(body);
    else
        b.addRoundedRect(body, 14, 14);
    double tx = seat == 1 ? w * 0.25 : seat == 3 ? w * 0.75 : w * 0.5;
    QPolygonF tail;
    tail << QPointF(tx - 10, body.bottom() - 4) << QPointF(tx + (seat == 1 ? -12 : 12), h - 2)
         << QPointF(tx + 10, body.bottom() - 4);
    b.addPolygon(tail);
    // Merging with simplified leaves one outline, so the border is not drawn across the tail's
    // base.
    b = b.simplified();
    p.setPen(QPen(QColor(0x9a, 0xa4, 0xb0), 1.5));
    p.setBrush(QColor(0xff, 0xff, 0xff, 235));
    p.drawPath(b);
    return img;
}

// The chat's speech bubble of relative seat 0..3: a rounded body that leaves room for the phrase
// where the chat window puts it, and a tail pointing at the seat's avatar (down and left for the
// own seat, up and left for the others).
QImage drawChatBubble(int w, int h, int seat) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    QRectF body;
    QPolygonF tail;
    switch (seat) {
        // Seat 0's body fills the top 78% and its tail hangs from the bottom left. Seat 1's body
        // is shifted 22 px right and 10 down, with its tail reaching the top-left corner at (3,
        // 3).
        case 0:
            body = QRectF(2, 2, w - 4, h * 0.78);
            tail << QPointF(24, body.bottom() - 6) << QPointF(12, h - 2)
                 << QPointF(46, body.bottom() - 6);
            break;
        case 1:
            body = QRectF(22, 10, w - 24, h - 14);
            tail << QPointF(28, 22) << QPointF(3, 3) << QPointF(44, 14);
            break;
        default: {
            // Other seats have their body 26 px (seat 2) or 18 px from the top, and a tail rising
            // to y = 2 near the left.
            const double top = seat == 2 ? 26 : 18;
            body = QRectF(2, top, w - 4, h - top - 3);
            tail << QPointF(22, top + 6) << QPointF(10, 2) << QPointF(46, top + 4);
            break;
        }
    }
    QPainterPath b;
    b.addRoundedRect(body, 16, 16);
    QPainterPath t;
    t.addPolygon(tail);
    t.closeSubpath();
    // The polygon is closed and united with the body before simplifying, so fill and border trace
    // body and tail as one shape.
    b = b.united(t).simplified();
    p.setPen(QPen(QColor(0x9a, 0xa4, 0xb0), 1.5));
    p.setBrush(QColor(0xff, 0xfc, 0xf0));
    p.drawPath(b);
    return img;
}

// ---- sprite sheets ----------------------------------------------------------------------------

void digitCell(QPainter& p, const QRectF& cell, int d, const QColor& top, const QColor& bottom,
               const QColor& outline) {
    // The digit is laid out once, then scaled uniformly so its ink fills 86% of the cell in
    // whichever direction is tighter; every digit ends up the same height whatever the font's
    // proportions.
    QFont f = font(cell.height() * 0.9);
    QPainterPath path;
    path.addText(0, 0, f, QString::number(d));
    QRectF br = path.boundingRect();
    double s = std::min(cell.width() * 0.86 / br.width(), cell.height() * 0.86 / br.height());
    QTransform t;
    t.translate(cell.center().x(), cell.center().y());
    t.scale(s, s);
    t.translate(-br.center().x(), -br.center().y());
    QPainterPath placed = t.map(path);
    QLinearGradient g(cell.topLeft(), cell.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    // Outline first, gradient fill over it, as in fitText. The stroke is h/16, at least 1.5 px.
    p.setPen(QPen(outline, std::max(1.5, cell.height() / 16), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(placed);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(placed);
}

QImage drawDigitSheet(int w, int h, bool jade) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    // Digit d is drawn in row d, each row h/10 tall, so digit d's picture lies at offset d·h/10.
    double ch = h / 10.0;
    for (int d = 0; d < 10; ++d) {
        QRectF cell(0, d * ch, w, ch);
        if (jade)
            digitCell(p, cell, d, QColor(0xb8, 0xf5, 0xc8), pal::jade, QColor(0x0c, 0x3a, 0x20));
        else
            digitCell(p, cell, d, pal::goldLight, QColor(0xe0, 0x8a, 0x10),
                      QColor(0x5a, 0x20, 0x08));
    }
    return img;
}

QImage drawPrizeFrameSheet(int w, int h) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    // Three frames stacked vertically. Frame f has a gold border 4 + f pixels wide and sparkles of
    // radius 6 + f, so the frame visibly grows.
    double fh = h / 3.0;
    for (int f = 0; f < 3; ++f) {
        QRectF cell(0, f * fh, w, fh);
        QRectF body = cell.adjusted(4, 6, -4, -6);
        QLinearGradient g(body.topLeft(), body.bottomLeft());
        g.setColorAt(0, QColor(0xa8, 0x1e, 0x22));
        g.setColorAt(1, QColor(0x5a, 0x0c, 0x10));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(body, 18, 18);
        goldFrame(p, body, 18, 4 + f);
        // The text box (118 px at the left) and the dark slot (x 136, 448 wide, 60 high, 30 down)
        // are fixed pixel positions, not fractions of w.
        fitText(p, QRectF(body.left() + 12, body.top() + 10, 118, body.height() - 20), "恭喜中奖",
                30, pal::goldLight, QColor(0x40, 0x08, 0x08), true, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(QRectF(cell.left() + 136, cell.top() + 30, 448, 60), 8, 8);
        // Sparkles whose places move with the frame.
        p.setBrush(pal::goldLight);
        for (int k = 0; k < 6; ++k) {
            // Sparkle x moves 33 px per frame and wraps within the body less 60 px. They alternate
            // between the top and bottom edges.
            double x = body.left() + 30 + std::fmod(k * 97.0 + f * 33.0, body.width() - 60);
            double y = k % 2 ? body.top() + 4 : body.bottom() - 4;
            QPolygonF star;
            for (int i = 0; i < 8; ++i) {
                double a = i * kPi / 4;
                double rr = (i % 2) ? 2 : 6 + f;
                star << QPointF(x + std::cos(a) * rr, y + std::sin(a) * rr);
            }
            p.drawPolygon(star);
        }
    }
    return img;
}

QImage drawJadeSheet(int w, int h) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    double fw = w / 4.0, fh = h / 4.0;
    for (int f = 0; f < 16; ++f) {
        // Sixteen frames in a 4×4 grid, row-major: frame 6 is in column 2, row 1.
        QRectF cell((f % 4) * fw, (f / 4) * fh, fw, fh);
        QPointF c = cell.center() + QPointF(0, fh * 0.06);
        double R = fw * 0.38;
        // The ring gradient shades dark, light, dark between 78% and 100% of R. The stone covers
        // 74%, so only the band outside it shows.
        QRadialGradient ring(c, R);
        ring.setColorAt(0.78, pal::goldDark);
        ring.setColorAt(0.86, pal::goldLight);
        ring.setColorAt(1.0, pal::goldDark);
        p.setPen(Qt::NoPen);
        p.setBrush(ring);
        p.drawEllipse(c, R, R);
        QRadialGradient stone(c - QPointF(R * 0.25, R * 0.3), R * 0.9);
        stone.setColorAt(0, QColor(0xb8, 0xf5, 0xc8));
        stone.setColorAt(0.5, pal::jade);
        stone.setColorAt(1, QColor(0x0c, 0x5a, 0x30));
        p.setBrush(stone);
        p.drawEllipse(c, R * 0.74, R * 0.74);
        p.setBrush(QColor(255, 255, 255, 110));
        p.drawEllipse(c - QPointF(R * 0.25, R * 0.32), R * 0.22, R * 0.12);
        // Sparkles turning round the ring.
        p.setBrush(Qt::white);
        for (int k = 0; k < 4; ++k) {
            // The sparkles move 22.5° per frame, so 16 frames make a full turn. Their size cycles
            // through three steps with (f + k) % 3.
            double a = (f * 22.5 + k * 90) * kPi / 180;
            QPointF s = c + QPointF(std::cos(a), std::sin(a)) * R * 0.92;
            double rr = R * (0.06 + 0.04 * ((f + k) % 3));
            QPolygonF star;
            for (int i = 0; i < 8; ++i) {
                double b = i * kPi / 4;
                star << s + QPointF(std::cos(b), std::sin(b)) * ((i % 2) ? rr * 0.3 : rr);
            }
            p.drawPolygon(star);
        }
        // Title ribbon.
        QRectF rib(c.x() - R * 0.9, cell.top() + fh * 0.05, R * 1.8, fh * 0.16);
        QLinearGradient rg(rib.topLeft(), rib.bottomLeft());
        rg.setColorAt(0, QColor(0xe0, 0x3a, 0x48));
        rg.setColorAt(1, QColor(0x8a, 0x12, 0x1a));
        p.setBrush(rg);
        p.setPen(QPen(pal::gold, 2));
        p.drawRoundedRect(rib, 8, 8);
        fitText(p, rib.adjusted(8, 3, -8, -3), "翡翠奖励", rib.height() * 0.7, pal::goldLight,
                QColor(0x40, 0x08, 0x08), true, 2);
    }
    return img;
}

QImage drawJadeBanner(int w, int h) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    QRectF body(2, 4, w - 4, h - 8);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, QColor(0x2a, 0x24, 0x30));
    g.setColorAt(1, QColor(0x12, 0x0e, 0x18));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(body, h * 0.3, h * 0.3);
    goldFrame(p, body, h * 0.3, 3);
    // The captions and the gold separators at x = 130 and w − 172 use fixed pixels, leaving the
    // span between them empty.
    fitText(p, QRectF(18, 10, 110, h - 20), "获得", h * 0.5, pal::goldLight,
            QColor(0x40, 0x28, 0x08), true, 2);
    fitText(p, QRectF(w - 168, 10, 150, h - 20), "个翡翠", h * 0.5, QColor(0xb8, 0xf5, 0xc8),
            QColor(0x0c, 0x3a, 0x20), true, 2);
    p.setPen(QPen(QColor(0xf0, 0xb4, 0x29, 120), 1));
    p.drawLine(QPointF(130, h * 0.25), QPointF(130, h * 0.75));
    p.drawLine(QPointF(w - 172, h * 0.25), QPointF(w - 172, h * 0.75));
    return img;
}

// ---- the main window's own pictures -------------------------------------------------------

// The wood of the frame, what its buttons and icon are blended on.
const QColor kFrameWood(0x4a, 0x33, 0x20);

// The frame skin: a 20-pixel title bar, 8-pixel edges and bottom, in the wood and gold of the
// table's bars. The host stretches column 8..15 across the window and rows 20..211 down its
// sides, so those stay uniform along the stretch; the lines are pixel-exact.
QImage drawSkin(int w, int h) {
    // Fills and lines use integer rectangles with no antialiasing, so each 1 px line covers one
    // pixel row or column exactly.
    const int top = 20, edge = 8, bottom = 8;
    QImage img = canvas(w, h);
    QPainter p(&img);  // no antialiasing: every line on whole pixels
    // Title bar and bottom: the bars' gradient, top to bottom.
    QLinearGradient bar(0, 0, 0, top);
    bar.setColorAt(0, QColor(0x6a, 0x4a, 0x2e));
    bar.setColorAt(0.45, QColor(0x52, 0x38, 0x22));
    bar.setColorAt(1, QColor(0x2e, 0x1f, 0x13));
    p.fillRect(QRect(0, 0, w, top), bar);
    QLinearGradient low(0, h - bottom, 0, h);
    low.setColorAt(0, QColor(0x4a, 0x33, 0x20));
    low.setColorAt(1, QColor(0x2e, 0x1f, 0x13));
    p.fillRect(QRect(0, h - bottom, w, bottom), low);
    // Sides: the same wood across their width.
    for (int side = 0; side < 2; ++side) {
        // Each side shades dark at its outer edge to the wood colour at the middle. The stops are
        // swapped for the right side so its dark edge is also the outer one.
        const int x0 = side == 0 ? 0 : w - edge;
        QLinearGradient g(x0, 0, x0 + edge, 0);
        g.setColorAt(side == 0 ? 0 : 1, QColor(0x30, 0x20, 0x14));
        g.setColorAt(0.5, QColor(0x4a, 0x33, 0x20));
        g.setColorAt(side == 0 ? 1 : 0, QColor(0x3a, 0x28, 0x18));
        p.fillRect(QRect(x0, top, edge, h - top - bottom), g);
    }
    // The outer edge dark, a gold line inside it, a light line under the title bar's top.
    p.setPen(QColor(0x14, 0x0d, 0x08));
    // drawRect with a 1 px pen and w − 1 covers the outermost ring of pixels. The gold ring is 1
    // px inside it and the light line sits on row 2.
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(pal::goldDark);
    p.drawRect(1, 1, w - 3, h - 3);
    p.setPen(QColor(0x8a, 0x66, 0x40));
    p.drawLine(2, 2, w - 3, 2);
    // Around the table: a dark groove with a thin gold line on its outer side.
    const QRect hole(edge, top, w - 2 * edge, h - top - bottom);
    p.setPen(pal::goldDark);
    // Around the opening: a gold line two pixels out and a dark line one pixel out, forming the
    // groove.
    p.drawRect(hole.adjusted(-2, -2, 1, 1));
    p.setPen(QColor(0x14, 0x0d, 0x08));
    p.drawRect(hole.adjusted(-1, -1, 0, 0));
    // The middle is never shown (the table covers it).
    p.fillRect(hole, QColor(0x24, 0x18, 0x0e));
    return img;
}

// The window's icon: a card with a red heart on a gold disc, plain enough to read at 16 pixels.
QImage drawAppIcon(int w, int h) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    const double s = std::min(w, h);
    QRadialGradient disc(QPointF(w * 0.4, h * 0.35), s * 0.7);
    disc.setColorAt(0, pal::goldLight);
    disc.setColorAt(1, tone("gold").base);
    // The pen is s/16 and the disc is inset s/32, half of that, so the stroke stays inside: for a
    // 32 px icon, a 2 px ring inset 1 px.
    p.setPen(QPen(pal::goldDark, s / 16));
    p.setBrush(disc);
    p.drawEllipse(QRectF(s / 32, s / 32, w - s / 16, h - s / 16));
    // The card is 44% by 60% of the smaller side, centred, with a heart of 32%.
    QRectF card(w / 2.0 - s * 0.22, h / 2.0 - s * 0.3, s * 0.44, s * 0.6);
    p.setPen(QPen(pal::ink, s / 32));
    p.setBrush(pal::paper);
    p.drawRoundedRect(card, s * 0.06, s * 0.06);
    drawSuitCentred(p, 2, card.center(), s * 0.32, pal::suitRed);
    return img;
}

// ---- the score board's and the hero list's backgrounds --------------------------------------

// A recessed panel of a column: darker navy inside a thin gold line.
void columnPanel(QPainter& p, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x16, 0x24, 0x40));
    g.setColorAt(1, QColor(0x0e, 0x18, 0x2e));
    // The gold line is slightly translucent (alpha 200), and the panel is inset half a pixel so
    // the line is sharp.
    p.setPen(QPen(QColor(0x9c, 0x6b, 0x10, 200), 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

// A window: navy with a gold frame inside its client area (client x client, which may be a
// pixel short of the picture), its title at the top left.
QImage windowBackground(int w, int h, const QSizeF& client, const QString& title,
                        double titleHeight) {
    // The gradient covers the whole picture, but the gold frame follows client, so any column
    // beyond the client width is left unframed.
    QImage img = canvas(w, h, QColor(0x1b, 0x2b, 0x4a));
    QPainter p(&img);
    setup(p);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x2c, 0x4a, 0x7c));
    g.setColorAt(1, QColor(0x14, 0x24, 0x44));
    p.fillRect(QRectF(0, 0, w, h), g);
    goldFrame(p, QRectF(QPointF(0, 0), client), 4, 3);
    // The title is fixed at the top left, 160 px wide and at most 15 px, vertically fitted into
    // titleHeight.
    fitText(p, QRectF(10, 2, 160, titleHeight), title, 15, pal::goldLight, QColor(0x10, 0x1c, 0x30),
            true, 2);
    return img;
}

// The frame again and the minimise and close glyphs, drawn last so that no panel covers them;
// each glyph fills its rectangle.
void windowGlyphs(QPainter& p, const QSizeF& client, const QRectF& minimise, const QRectF& close) {
    // The frame is repainted because panels drawn after windowBackground can overlap its inner
    // edge. The icons are drawn at their rectangles' whole-pixel size, in the plain state.
    goldFrame(p, QRectF(QPointF(0, 0), client), 4, 3);
    p.drawImage(minimise.topLeft(),
                drawIcon(int(minimise.width()), int(minimise.height()), "minimise", "normal"));
    p.drawImage(close.topLeft(),
                drawIcon(int(close.width()), int(close.height()), "close", "normal"));
}

// The score board: four columns, each a panel for the avatar and name, a tall one for the
// sheet and a short one for the final line.
// The window's client area is 639 pixels wide, one short of the picture: the frame and the
// close glyph (whose area starts at 616) end at the client's edge.
QImage drawScoreBoard(int w, int h) {
    // The client width is capped at 639, so on a 640-wide picture the frame and close glyph stop
    // one column short of the right edge.
    const QSizeF client(std::min(w, 639), h);
    QImage img = windowBackground(w, h, client, "战绩板", 27);
    QPainter p(&img);
    setup(p);
    const double left[] = {8, 168, 328, 488};
    for (double x : left) {
        const QRectF column(x - 4, 0, 145 + 8, 0);
        columnPanel(p, QRectF(column.left(), 36, column.width(), 46));
        columnPanel(p, QRectF(column.left(), 84, column.width(), 334));
        columnPanel(p, QRectF(column.left() - 1, 420, column.width() + 3, 56));
    }
    // The close glyph's left edge is the client width − 24, which is 615 for a 639 client, so the
    // 21 px glyph ends 3 px inside the client.
    windowGlyphs(p, client, QRectF(593, 9, 21, 21), QRectF(client.width() - 3 - 21, 9, 21, 21));
    return img;
}

// The hero list: the hand numbers' column and four player columns, each with a header panel,
// a tall panel for the rows and a panel for the running total.
QImage drawHeroList(int w, int h) {
    QImage img = windowBackground(w, h, QSizeF(w, h), "英雄榜", 19);
    QPainter p(&img);
    setup(p);
    struct Column {
        double left, width;
    };
    // The header panels start below the glyphs (8 to 25), which lie over the last column.
    const Column columns[] = {{8, 121}, {137, 121}, {264, 121}, {392, 129}, {528, 121}};
    for (const Column& c : columns) {
        // Every panel is widened 3 px on each side. Headers run 27 to 68, rows 69 to 387 and
        // totals 400 to 440.
        const double x = c.left - 3, cw = c.width + 6;
        columnPanel(p, QRectF(x, 27, cw, 41));
        columnPanel(p, QRectF(x, 69, cw, 318));
        columnPanel(p, QRectF(x, 400, cw, 40));
    }
    // Two 25×17 glyphs side by side at x = 600 and 624, over the last column.
    windowGlyphs(p, QSizeF(w, h), QRectF(600, 8, 25, 17), QRectF(624, 8, 25, 17));
    return img;
}

}  // namespace

Drawing drawPicture(const Row& row) {
    const int w = row.width, h = row.height;
    // QStringList::value gives an empty string past the end, and toInt turns that into 0, so
    // missing fields read as 0. "card:2:14" gives suit 2 and rank 14, the ace of hearts.
    const QStringList k = row.look.split(':');
    const QString kind = k.value(0);
    Drawing d;
    // The table matte unless a branch below changes it.
    d.matte = pal::tableMatte.rgb();
    // one replaces the frames with a single image and leaves delaysMs empty, so only emoticons
    // carry delays.
    auto one = [&](QImage img) { d.frames = {img}; };

    if (kind == "card") {
        one(drawCard(w, h, k.value(1).toInt(), k.value(2).toInt()));
    } else if (kind == "joker") {
        one(drawJoker(w, h, k.value(1) == "big"));
    } else if (kind == "back") {
        one(drawBack(w, h));
    } else if (kind == "kittypile") {
        one(drawKittyPile(w, h));
    } else if (kind == "points") {
        one(drawPointsStrip(w, h, k.value(1).toInt(), k.value(2).toInt()));
    } else if (kind == "suitbadge") {
        one(drawSuitBadge(w, h, k.value(1)));
    } else if (kind == "declare") {
        one(drawDeclare(w, h, k.value(1), k.value(2) == "on"));
    } else if (kind == "button") {
        // The caption comes from the row, the state from field 1 (default "normal") and the tone
        // from field 2 (default "blue").
        one(drawButton(w, h, row.caption, stateOf(k, 1), k.value(2, "blue")));
    } else if (kind == "icon") {
        one(drawIcon(w, h, k.value(1), stateOf(k, 2)));
    } else if (kind == "framebutton") {
        // The same glyph button as "icon", but on the frame wood matte for the window frame.
        d.matte = kFrameWood.rgb();
        one(drawIcon(w, h, k.value(1), stateOf(k, 2)));
    } else if (kind == "skin") {
        d.matte = kFrameWood.rgb();
        one(drawSkin(w, h));
    } else if (kind == "scoreboard") {
        d.matte = pal::panelMatte.rgb();
        one(drawScoreBoard(w, h));
    } else if (kind == "herolist") {
        d.matte = pal::panelMatte.rgb();
        one(drawHeroList(w, h));
    } else if (kind == "appicon") {
        d.matte = kFrameWood.rgb();
        one(drawAppIcon(w, h));
    } else if (kind == "avatar") {
        one(drawAvatar(w, h, k.value(1).toInt()));
    } else if (kind == "ready") {
        one(drawReady(w, h, k.value(1).toInt()));
    } else if (kind == "emoticon") {
        // Eight frames at t = 0, 0.125, … 0.875, 120 ms each: a 960 ms loop. t never reaches 1, so
        // the last frame does not repeat the first.
        const int frames = 8;
        for (int f = 0; f < frames; ++f) {
            d.frames.push_back(drawFace(w, h, k.value(1).toInt(), f / double(frames)));
            d.delaysMs.push_back(120);
        }
    } else if (kind == "face") {
        // A still of face 1 at t = 0.25, where the wave is 1 and the face sits at the top of its
        // bob.
        one(drawFace(w, h, 1, 0.25));
    } else if (kind == "vipbadge") {
        one(drawVipBadge(w, h, k.value(1).toInt(), k.value(2).toInt()));
    } else if (kind == "vipcard") {
        d.matte = pal::panelMatte.rgb();
        one(drawVipCard(w, h, k.value(1).toInt()));
    } else if (kind == "stamp") {
        d.matte = pal::panelMatte.rgb();
        one(drawStamp(w, h, row.caption, k.value(1)));
    } else if (kind == "banner") {
        one(drawBanner(w, h, row.caption, k.value(1)));
    } else if (kind == "panel" && (k.value(1) == "matchlist" || k.value(1) == "ranking")) {
        d.matte = pal::panelMatte.rgb();
        one(drawMatchPanel(w, h, row.caption, k.value(1) == "ranking"));
    } else if (kind == "panel") {
        d.matte = pal::panelMatte.rgb();
        // The third field is the title-bar height. When missing it parses as 0, which drawPanel
        // treats as the usual tenth of the height.
        one(drawPanel(w, h, row.caption, k.value(1), k.value(2).toDouble()));
    } else if (kind == "table") {
        one(drawTable(w, h, k.value(1) == "blue"));
    } else if (kind == "bar") {
        one(drawBar(w, h, k.value(1)));
    } else if (kind == "row") {
        d.matte = pal::panelMatte.rgb();
        one(drawRow(w, h, stateOf(k, 1)));
    } else if (kind == "pagebar") {
        d.matte = pal::panelMatte.rgb();
        one(drawPageBar(w, h, stateOf(k, 1)));
    } else if (kind == "bubble") {
        one(drawChatBubble(w, h, k.value(1).toInt()));
    } else if (kind == "declbubble") {
        one(drawBubble(w, h, k.value(1).toInt(), true));
    } else if (kind == "frame" || kind == "goldbar" || kind == "banker" || kind == "clock" ||
               kind == "wealth" || kind == "tileframe" || kind == "bigdigit" || kind == "plate") {
        // "frame:X" draws the small thing named by field 1, so "frame:bird" draws the bird frame.
        // The other kinds pass their own name.
        one(drawSmallThing(w, h, kind == "frame" ? k.value(1) : kind, row.caption));
    } else if (kind == "trophy" || kind == "crown" || kind == "coin") {
        // These objects take their seed from the row number.
        one(drawObject(w, h, kind, row.caption, row.number));
    } else if (kind == "prize") {
        d.matte = pal::panelMatte.rgb();
        // "prize:gift" seeds the tile with the row number; otherwise field 1 is parsed as the
        // seed.
        one(drawObject(w, h, "prize", row.caption,
                       k.value(1) == "gift" ? row.number : k.value(1).toInt()));
    } else if (kind == "ornament") {
        QImage img = drawGeneric(w, h, "", 3);
        QPainter p(&img);
        setup(p);
        // A generic tile with seed 3 and a suit glyph at 55% of the height: red suits in red, the
        // rest in cream so they read on the tile.
        int suit = k.value(1).toInt();
        drawSuitCentred(p, suit, QPointF(w / 2.0, h / 2.0), h * 0.55,
                        isRed(suit) ? pal::suitRed : pal::cream);
        // Painting is ended before the image is handed to one, so every stroke is in it.
        p.end();
        one(img);
    } else if (kind == "sheet") {
        const QString s = k.value(1);
        // Any sheet name other than the four listed draws the jade banner.
        if (s == "prizedigits")
            one(drawDigitSheet(w, h, false));
        else if (s == "jadedigits")
            one(drawDigitSheet(w, h, true));
        else if (s == "prizeframe")
            one(drawPrizeFrameSheet(w, h));
        else if (s == "jade")
            one(drawJadeSheet(w, h));
        else
            one(drawJadeBanner(w, h));
    } else {
        // Any unknown kind still yields a tile, coloured by the row number and captioned.
        one(drawGeneric(w, h, row.caption, row.number));
    }
    return d;
}

}  // namespace artgen
