/*
 * Builds, places and paints the buttons of a floor map. A MapButton keeps its place in twips in a
 * property and derives its pixel geometry from it, so places are read, stored and dragged in twips
 * whatever the screen's resolution. Mouse moves and focus changes go out through the two
 * callbacks, which the owner of the map sets. The landmark functions pair fixed sizes and captions
 * with movable places, and the remaining helpers compose captions and lay out the window around
 * the map.
 */
#include "reception/MapButtons.h"

#include "platform/ui/Twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace {

// The index is shared by the captions, the heights and the branches of drawPicture, so a change of
// order must be made in all three.
const char* const kLandmarkCaptions[kLandmarks] = {"收银台", "舞台", "WC"};
constexpr int kLandmarkWidth = 825;
constexpr int kLandmarkHeights[kLandmarks] = {735, 675, 675};
const char* const kTwipsProperty = "twips";

// A stick figure hung from the centre of its head. With size 100 the head has radius 16, the body
// runs from 16 to 60 below the centre, the arms cross at 35 and the feet end at 90.
void person(QPainter& g, QPointF head, double size) {
    g.drawEllipse(head, size * 0.16, size * 0.16);
    g.drawLine(QPointF(head.x(), head.y() + size * 0.16), QPointF(head.x(), head.y() + size * 0.6));
    g.drawLine(QPointF(head.x() - size * 0.25, head.y() + size * 0.35),
               QPointF(head.x() + size * 0.25, head.y() + size * 0.35));
    g.drawLine(QPointF(head.x(), head.y() + size * 0.6), QPointF(head.x() - size * 0.2, head.y() + size * 0.9));
    g.drawLine(QPointF(head.x(), head.y() + size * 0.6), QPointF(head.x() + size * 0.2, head.y() + size * 0.9));
}

// The landmark's picture in a square of side s.
void drawPicture(QPainter& g, int index, double s) {
    g.setRenderHint(QPainter::Antialiasing);
    // The pen grows with the picture, 3 pixels at a side of 48, and stays at 1 for sides under 16
    // so that the lines do not vanish.
    g.setPen(QPen(QColor(40, 40, 90), std::max(1.0, s / 16)));
    if (index == 0) {  // a cashier behind a till
        // The figure comes before the brush is set, otherwise its head would be filled with the
        // till's colour.
        person(g, QPointF(s * 0.3, s * 0.2), s * 0.8);
        g.setBrush(QColor(200, 200, 120));
        g.drawRect(QRectF(s * 0.5, s * 0.5, s * 0.45, s * 0.4));
        g.setBrush(QColor(120, 200, 120));
        g.drawRect(QRectF(s * 0.58, s * 0.3, s * 0.3, s * 0.18));
    } else if (index == 1) {  // a singer with a microphone
        person(g, QPointF(s * 0.4, s * 0.15), s * 0.85);
        g.setBrush(QColor(40, 40, 90));
        g.drawEllipse(QPointF(s * 0.72, s * 0.3), s * 0.07, s * 0.07);
        g.drawLine(QPointF(s * 0.72, s * 0.35), QPointF(s * 0.62, s * 0.48));
    } else {  // a man and a woman
        person(g, QPointF(s * 0.27, s * 0.15), s * 0.8);
        QPainterPath skirt;
        skirt.moveTo(s * 0.73, s * 0.3);
        skirt.lineTo(s * 0.57, s * 0.72);
        skirt.lineTo(s * 0.89, s * 0.72);
        skirt.closeSubpath();
        // Drawn before the red brush is set, so that only the skirt is filled with it.
        g.drawEllipse(QPointF(s * 0.73, s * 0.18), s * 0.13, s * 0.13);
        g.setBrush(QColor(220, 90, 90));
        g.drawPath(skirt);
        g.drawLine(QPointF(s * 0.68, s * 0.72), QPointF(s * 0.68, s * 0.9));
        g.drawLine(QPointF(s * 0.78, s * 0.72), QPointF(s * 0.78, s * 0.9));
    }
}

}  // namespace

MapButton::MapButton(const QString& objectName, QWidget* parent) : QPushButton(parent) {
    setObjectName(objectName);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // a table.
    setAutoDefault(false);
    setDefault(false);
}

// An empty rectangle at the origin until setPlaceTwips has run.
QRect MapButton::placeTwips() const { return property(kTwipsProperty).toRect(); }

void MapButton::setPlaceTwips(const QRect& t) {
    // The twips are kept as given: a place stored again unmoved keeps its value.
    setProperty(kTwipsProperty, t);
    // Pixels are derived from twips and never read back. At 96 dpi a pixel is 15 twips, so a left
    // edge of 100 twips falls between pixels and would drift if it were recovered from the
    // geometry.
    setGeometry(ui::TwipsRect(t.x(), t.y(), t.width(), t.height()));
}

// The offset is the pointer's place within the button, as onMouseMove reports it. A corner at
// 1000, 2000 with the pointer at 300, 150 moves to 1300, 2150; the pointer is then at the corner,
// so the next offset is just the new movement. The size is kept.
void MapButton::dragBy(QPoint twips) { setPlaceTwips(placeTwips().translated(twips)); }

void MapButton::paintEvent(QPaintEvent*) {
    QStylePainter g(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The style draws an empty button, and the caption is drawn by hand below in a size that fits.
    opt.text.clear();
    g.drawControl(QStyle::CE_PushButton, opt);
    const QStringList lines = text().split(u'\n');
    const QRect room = rect().adjusted(2, 1, -2, -1);
    QFont f = font();
    // Tries the font's own size and then half a point less each time: 9, 8.5 and so on to 4.5. If
    // even that does not fit, 4.5 is used and the text is clipped or crowded. A font set in pixels
    // reports a size of -1, skips the loop and is used as it is.
    for (double pt = f.pointSizeF(); pt > 4; pt -= 0.5) {
        f.setPointSizeF(pt);
        const QFontMetrics fm(f);
        int widest = 0;
        for (const QString& l : lines) widest = std::max(widest, fm.horizontalAdvance(l));
        if (widest <= room.width() && fm.height() * int(lines.size()) <= room.height()) break;
    }
    g.setFont(f);
    // Text drawn by hand does not turn grey by itself, so the disabled colour is chosen here.
    g.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    g.drawText(room, Qt::AlignCenter, text());
}

void MapButton::mousePressEvent(QMouseEvent* e) {
    // The base class ignores this press, which would pass it on to the parent together with the
    // moves that follow. It is not handed to the base class, so the button does not look pressed.
    if (e->button() == Qt::RightButton) {
        e->accept();
        return;
    }
    QPushButton::mousePressEvent(e);
}

void MapButton::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove) {
        const QPoint p = e->position().toPoint();
        onMouseMove(e->buttons(), QPoint(ui::PixelsToTwipsX(p.x()), ui::PixelsToTwipsY(p.y())));
    }
    QPushButton::mouseMoveEvent(e);
}

void MapButton::focusInEvent(QFocusEvent* e) {
    QPushButton::focusInEvent(e);
    if (onFocusIn) onFocusIn();
}

// The index is used unchecked for the caption and must be below kLandmarks.
LandmarkButton::LandmarkButton(int index, QWidget* parent)
    : MapButton(QStringLiteral("SmartNetXpButton辅助%1").arg(index), parent), index_(index) {
    setText(QString::fromUtf8(kLandmarkCaptions[index]));
    // A click on a landmark leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void LandmarkButton::paintEvent(QPaintEvent*) {
    QStylePainter g(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    g.drawControl(QStyle::CE_PushButton, opt);
    const int textHeight = fontMetrics().height();
    // The largest square that leaves room for the caption, and at least 1. A button of 55 by 49
    // pixels with text 16 high gives a side of 27, drawn from 14, 3 and ending at 30, just above
    // the caption's top at 31.
    const double side = std::max(1, std::min(width() - 6, height() - textHeight - 6));
    g.save();
    g.translate((width() - side) / 2, 3);
    drawPicture(g, index_, side);
    // Takes back the shift made for the picture; the caption is placed in the button's own
    // coordinates.
    g.restore();
    g.setPen(palette().color(QPalette::ButtonText));
    g.drawText(QRect(0, height() - textHeight - 2, width(), textHeight), Qt::AlignCenter, text());
}

// The buttons are children of the map, which deletes them; the array only points to them. Their
// common size is a placeholder until a place is set.
TableButtons MakeTableButtons(QWidget* map) {
    TableButtons buttons{};
    for (int i = 0; i < kMapTables; ++i) {
        buttons[i] = new MapButton(QStringLiteral("Cmd台面%1").arg(i), map);
        buttons[i]->setPlaceTwips(QRect(0, 0, 800, 800));
        buttons[i]->hide();
    }
    return buttons;
}

Landmarks MakeLandmarks(QWidget* map) {
    Landmarks marks{};
    const LandmarkPlaces design = DesignLandmarkPlaces();
    for (int i = 0; i < kLandmarks; ++i) {
        marks[i] = new LandmarkButton(i, map);
        marks[i]->setPlaceTwips(QRect(design[i], QSize(kLandmarkWidth, kLandmarkHeights[i])));
    }
    return marks;
}

// Moves the landmarks and keeps their sizes. LandmarkPlacesOf is the reverse and returns exactly
// the places given here.
void PlaceLandmarks(const Landmarks& marks, const LandmarkPlaces& places) {
    for (int i = 0; i < kLandmarks; ++i) {
        const QRect now = marks[i]->placeTwips();
        marks[i]->setPlaceTwips(QRect(places[i], now.size()));
    }
}

LandmarkPlaces LandmarkPlacesOf(const Landmarks& marks) {
    LandmarkPlaces places;
    for (int i = 0; i < kLandmarks; ++i) places[i] = marks[i]->placeTwips().topLeft();
    return places;
}

QString TableCaption(const QString& tableNo, const QString& type, const QString& third) {
    QString caption = tableNo + u'\n' + type;
    // Null and empty differ: an empty third text still adds a blank third line, a null one adds
    // none.
    if (!third.isNull()) caption += u'\n' + third;
    return caption;
}

// Relies on TableCaption putting the number first and on the number holding no line break.
QString CaptionTableNo(const QString& caption) { return caption.section(u'\n', 0, 0); }

DeptSwitch BuildDeptSwitch(QWidget* window, bool editable) {
    DeptSwitch d;
    d.frame = new QGroupBox(window);
    d.frame->setObjectName("Frame4");
    d.frame->setGeometry(ui::TwipsRect(6000, 600, 3255, 495));
    d.label = new QLabel(QStringLiteral("部门"), d.frame);
    d.label->setObjectName("Label4");
    d.label->setGeometry(ui::TwipsRect(120, 160, 360, 180));
    d.combo = new ui::DataCombo("DBCombo1", editable, d.frame);
    d.combo->setGeometry(ui::TwipsRect(600, 120, 1335, 330));
    d.button = new ui::XpButton("SmartNetXpButton查询", QStringLiteral("切换(&F)"), d.frame);
    d.button->setGeometry(ui::TwipsRect(2040, 135, 1095, 255));
    return d;
}

bool FitMapWindow(QWidget* window, QWidget* bar, QWidget* map) {
    constexpr int kMinWidth = 12000;
    // The resize brings another resize event, so laying out is left to that call, which finds the
    // window wide enough. At 96 dpi the limit is 800 pixels.
    if (window->width() < ui::TwipsToPixelsX(kMinWidth)) {
        window->resize(ui::TwipsToPixelsX(kMinWidth), window->height());
        return false;
    }
    bar->setGeometry(ui::TwipsToPixelsX(30), bar->y(), window->width() - 2 * ui::TwipsToPixelsX(30), bar->height());
    // The map's left margin is repeated on the right. The height leaves room for the bar and 500
    // twips, and stops at 0 in a very low window.
    map->resize(window->width() - 2 * map->x(),
                std::max(0, window->height() - map->y() - bar->height() - ui::TwipsToPixelsY(500)));
    return true;
}
