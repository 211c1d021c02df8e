/*
 * Asks for one line of text in a frameless, hand-painted panel and passes everything through
 * shared variables. Form_Load takes the texts, the starting value and the masking flag from them
 * and cuts the window to the panel's shape. The event filter on the edit box hands Enter and Esc
 * to Text1_KeyDown, which writes the result and closes.
 */
#include "common/dialogs/Frm输入.h"

#include "common/SharedVars.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

Frm输入& Frm输入::Instance() { return ui::KeptWindow([] { return new Frm输入(); }); }

void Frm输入::Run() { ui::ShowLoaded(Instance()); }

Frm输入::Frm输入() : ui::Window("Frm输入", QString()) {
    // No title bar and no border: the window is the framed panel itself.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(ui::TwipsToPixelsX(6060), ui::TwipsToPixelsY(2835));
    QFont f(QStringLiteral("Noto Serif CJK SC"));
    f.setPointSizeF(10.5);
    setFont(f);

    const int w = width(), h = height();
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet("color: #0000ff; background: transparent;");
    Label2->setGeometry(w / 10, h * 28 / 100, w * 8 / 10, h / 6);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setStyleSheet("color: #ff0000; background: transparent;");
    Label1->setGeometry(w / 14, h * 55 / 100, w * 36 / 100, h / 6);

    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setStyleSheet("background: #ffffe0;");
    Text1->setGeometry(w * 46 / 100, h * 54 / 100, w * 42 / 100, h * 17 / 100);
    Text1->installEventFilter(this);
}

void Frm输入::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 18 pixels left above the panel make room for the figure: its head is centred at y 6 and
    // its body runs from 13 to 27, across the panel's edge. Form_Load repeats these numbers for
    // the mask, so change both together.
    const QRectF panel = QRectF(rect()).adjusted(4, 18, -4, -4);
    QPainterPath path;
    path.addRoundedRect(panel, 14, 14);
    p.fillPath(path, QColor(0xff, 0xfb, 0xd8));
    p.setPen(QPen(QColor(0x9a, 0x7b, 0x3c), 3));
    p.drawPath(path);
    // The small figure standing on the panel's upper edge.
    const QPointF c(panel.left() + 46, panel.top() - 4);
    p.setBrush(QColor(0x4a, 0x7d, 0xc9));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(0, -8), 7, 7);
    p.drawRoundedRect(QRectF(c.x() - 8, c.y() - 1, 16, 14), 4, 4);
}

void Frm输入::Form_Load() {
    Text1->setEchoMode(InputPassword ? QLineEdit::Password : QLineEdit::Normal);
    // Outline of the panel and the figure on its edge: the surround is cut away.
    const QRectF panel = QRectF(rect()).adjusted(4, 18, -4, -4);
    QPainterPath outline;
    // Two pixels wider than the painted panel, since the 3-pixel pen reaches 1.5 pixels outside
    // its path and would be clipped.
    outline.addRoundedRect(panel.adjusted(-2, -2, 2, 2), 16, 16);
    const QPointF c(panel.left() + 46, panel.top() - 4);
    outline.addEllipse(c + QPointF(0, -8), 9, 9);
    outline.addRoundedRect(QRectF(c.x() - 10, c.y() - 3, 20, 18), 5, 5);
    // The figure overlaps the panel, and under the odd-even fill rule the overlap would become a
    // hole; simplified() merges the shapes first.
    setMask(QRegion(outline.simplified().toFillPolygon().toPolygon()));
    Label1->setText(InputPrompt.trimmed());
    Label2->setText(InputTitle.trimmed());
    Text1->setText(InputDefault);
    selectOnFocus_ = true;
    Text1->selectAll();
    Text1->setFocus();
}

void Frm输入::Text1_KeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        InputResult = Text1->text();
        InputOK = true;
    } else if (key == Qt::Key_Escape) {
        InputResult.clear();
        InputOK = false;
    } else {
        return;
    }
    // Masking holds for one use, so the next caller gets plain typing unless it sets the flag
    // again.
    InputPassword = false;
    Text1->clear();  // nothing typed stays behind in the hidden window
    // Esc accepts as well, so InputOK and not the dialog's result tells the two endings apart.
    accept();
}

bool Frm输入::eventFilter(QObject* o, QEvent* e) {
    // Until the first key, focus (also the one the window takes when shown) selects the whole starting text.
    if (o == Text1 && e->type() == QEvent::FocusIn && selectOnFocus_) Text1->selectAll();
    if (o == Text1 && e->type() == QEvent::KeyPress) {
        // From the first key on, regaining focus no longer selects the text, so further typing
        // does not replace what was entered.
        selectOnFocus_ = false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            Text1_KeyDown(key);
            // Consumed here, so the key is not handled a second time by the edit box or the
            // window.
            return true;
        }
    }
    return ui::Window::eventFilter(o, e);
}
