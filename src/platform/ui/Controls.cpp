/*
 * Supplies the controls that windows are built from and shrinks captions that do not fit them.
 * FitCaption compares the width of a caption with the room the control leaves and lowers the font
 * step by step; FitCaptions also installs an event filter that repeats this on paint and resize.
 * The font from before the fitting is kept in dynamic properties of the control, so that a
 * repeated fitting does not start from the shrunken one. Clicks and timer ticks reach their
 * callbacks through Dispatch.
 */
#include "platform/ui/Controls.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>

namespace ui {

// ---- XpButton

XpButton::XpButton(const QString& objectName, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setObjectName(objectName);
    // With both flags off, a dialog does not choose this button for Enter by itself; Enter works
    // through keyPressEvent while the button has the focus.
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (onClick) Dispatch(std::function<void()>(onClick));  // a handler may set another
    });
}

void XpButton::setFaceColor(std::uint32_t n) {
    face_ = n;
    restyle();
}

void XpButton::setCaptionColor(std::uint32_t n) {
    caption_ = n;
    restyle();
}

void XpButton::setCaption(const QString& caption) {
    setText(caption);
    // FitCaption also works out the padding anew, as the new text may leave more or less space at
    // the sides.
    FitCaption(this);
}

namespace {
int WithoutMnemonicsWidth(const QString& caption, const QFontMetrics& fm);
}

// Writes both colours and the padding into one style sheet. Setting styled_ tells fitPadding that
// there is a padding to keep up to date; a button that was given no colours keeps the look of the
// system style.
void XpButton::restyle() {
    styled_ = true;
    padding_ = paddingFor(WithoutMnemonicsWidth(text(), fontMetrics()));
    SetBackColor(this, face_);
    const QColor a = ToQColor(face_), b = ToQColor(caption_);
    const QString sheet = QStringLiteral("QPushButton { color: #202020; border: 1px solid #808080; border-radius: 3px;"
                                 " padding: 2px %3px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                 " stop:0 %1, stop:1 %2); }"
                                 "QPushButton:pressed { background: %2; }"
                                 "QPushButton:disabled { color: #909090; }")
                      .arg(a.lighter(115).name(), b.name())
                      .arg(padding_);
    // A new sheet re-polishes the button: costly when a window sets the colours it already has.
    if (sheet != styleSheet()) setStyleSheet(sheet);
}

int XpButton::paddingFor(int captionWidth) const {
    constexpr int kBorder = 1;
    // Half of what the border and the caption leave free goes to each side, at least 1 and at most
    // kPadding. A button 80 wide with a caption of 68 gets (80 - 2 - 68) / 2 = 5, or kPadding if
    // that is less.
    return std::clamp((width() - 2 * kBorder - captionWidth) / 2, 1, kPadding);
}

void XpButton::fitPadding(int captionWidth) {
    // FitCaption comes here on each paint, so an unchanged padding must end the call: a new style
    // sheet asks for another paint.
    if (!styled_ || paddingFor(captionWidth) == padding_) return;
    // A new style sheet would give the button the font it had when the first
    // one was set; it keeps the one it shows.
    const QFont shown = font();
    restyle();
    if (font() != shown) setFont(shown);
}

void XpButton::keyPressEvent(QKeyEvent* e) {
    // Enter on the number pad carries KeypadModifier, which is masked out so that both Enter keys
    // press the button. With Shift, Ctrl or Alt held the key goes to QPushButton instead.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        e->accept();
        if (isEnabled()) click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

// ---- captions that fit

namespace {

const char* const kBaseFont = "captionBaseFont";      // the control's font before fitting
const char* const kOwnFont = "captionOwnFont";        // it was the control's own, not inherited
const char* const kFittedFont = "captionFittedFont";  // the font fitting gave it

// "保存(&S)" becomes "保存(S)" and "A&&B" becomes "A&B"; a single "&" at the very end is kept.
QString WithoutMnemonics(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&' && i + 1 < s.size()) ++i;  // "&&" stands for "&"
        out += s[i];
    }
    return out;
}

// A caption may have several lines; the widest one decides.
int TextWidth(const QString& text, const QFontMetrics& fm) {
    int w = 0;
    for (const QString& line : text.split(u'\n')) w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

int WithoutMnemonicsWidth(const QString& caption, const QFontMetrics& fm) {
    return TextWidth(WithoutMnemonics(caption), fm);
}

// Describes the button to the style for measuring. The flags are copied because a style may set
// aside a different margin for a default or flat button.
QStyleOptionButton ButtonOption(const QAbstractButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    if (auto* p = qobject_cast<const QPushButton*>(b)) {
        if (p->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (p->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
        if (p->isFlat()) opt.features |= QStyleOptionButton::Flat;
    }
    return opt;
}

// The width a control leaves for its caption's text in font f; -1 when the
// caption is not measured by width.
int CaptionRoom(const QWidget* w, const QFont& f) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        const QStyleOptionButton opt = ButtonOption(b);
        // The text of a check box or radio button has only the space beside its indicator, so the
        // style is asked for the rectangle that belongs to the kind of button. Other kinds of
        // button are measured by their plain contents rectangle.
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(b)) contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(b)) contents = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<const QPushButton*>(b)) return b->contentsRect().width();
        return b->style()->subElementRect(contents, &opt, b).width();
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        int room = l->contentsRect().width() - 2 * l->margin();
        if (l->alignment() & (Qt::AlignLeft | Qt::AlignRight)) {
            int indent = l->indent();
            // A negative indent means automatic: QLabel then sets the text in by half the width of
            // an "x" when it has a frame, and not at all without one.
            if (indent < 0) indent = l->frameWidth() > 0 ? QFontMetrics(f).horizontalAdvance(u'x') / 2 : 0;
            room -= indent;
        }
        return room;
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        // The style sets the title in from the frame's edge; it needs as much
        // space on the far side. The title's own extra (a check box) counts too.
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.fontMetrics = QFontMetrics(f);
        opt.textAlignment = Qt::AlignLeft;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const int extra = label.width() - TextWidth(WithoutMnemonics(g->title()), QFontMetrics(f));
        // A box 200 wide whose title starts at 10 and needs 6 more than its text leaves 200 - 2 *
        // 10 - 6 = 174.
        return g->width() - 2 * std::max(label.left(), 0) - std::max(extra, 0);
    }
    return -1;
}

bool CaptionFits(const QWidget* w, const QString& text, const QFont& f) {
    const int room = CaptionRoom(w, f);
    // A control that is not measured by width counts as fitting, so its font is left alone.
    if (room < 0) return true;
    auto* l = qobject_cast<const QLabel*>(w);
    if (l && l->wordWrap()) {
        // A wrapping label fits when its lines fit its height.
        const QRect r(0, 0, std::max(room, 1), QWIDGETSIZE_MAX / 2);
        // The rectangle is as wide as the room but practically without limit in height, so the
        // result is the full height of the wrapped text.
        return QFontMetrics(f).boundingRect(r, Qt::TextWordWrap | int(l->alignment()), text).height() <=
               l->contentsRect().height() - 2 * l->margin();
    }
    return TextWidth(text, QFontMetrics(f)) <= room;
}

// A font has its size either in points or in pixels, and the other value is then -1. Points go
// down by half a point, pixels by one.
QFont Smaller(QFont f) {
    if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() - 0.5);
    else if (f.pixelSize() > 1) f.setPixelSize(f.pixelSize() - 1);
    return f;
}

// Tests the next smaller size, not the present one, so that the loop in FitCaption never steps
// below the minimum. If the minimum were 7 points, 7.5 could still shrink to 7, but 7 would stay.
// A size in pixels is turned into points by QFontInfo for the comparison.
bool AboveMinimum(const QFont& f) {
    if (f.pointSizeF() > 0) return f.pointSizeF() - 0.5 >= kMinCaptionPoints;
    return f.pixelSize() > 1 && QFontInfo(Smaller(f)).pointSizeF() >= kMinCaptionPoints;
}

// Fits captions before they paint.
class CaptionFitter : public QObject {
public:
    static CaptionFitter* instance() {
        // One filter serves all controls and belongs to the application object, so FitCaptions
        // needs that object to exist.
        static auto* f = new CaptionFitter(qApp);
        return f;
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        // A resize changes the room; a new text or font leads to a paint. The filter sees the
        // event before the control does, so the font is already right when the control draws. It
        // returns false so that the control still gets the event.
        if (e->type() == QEvent::Paint || e->type() == QEvent::Resize)
            if (auto* w = qobject_cast<QWidget*>(o)) FitCaption(w);
        return false;
    }

private:
    using QObject::QObject;
};

bool HasCaption(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QGroupBox*>(w);
}

}  // namespace

QString CaptionText(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return WithoutMnemonics(b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return WithoutMnemonics(g->title());
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        // The markup of a rich text would be measured as if it were shown, so such a label gives
        // an empty text and FitCaption does not shrink it.
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            return {};
        // QLabel treats "&" as a shortcut mark only when it has a buddy; otherwise the sign is
        // shown and must be measured.
        return l->buddy() ? WithoutMnemonics(l->text()) : l->text();
    }
    return {};
}

void FitCaption(QWidget* w) {
    if (!w || !HasCaption(w)) return;
    // The font to start from: the one before the last fitting, unless the
    // control has been given another since.
    QFont base = w->font();
    bool own = w->testAttribute(Qt::WA_SetFont);
    const QVariant fitted = w->property(kFittedFont);
    if (fitted.isValid() && fitted.value<QFont>() == w->font()) {
        // A control of 9 points that was shrunk to 8 starts again from 9 here, which lets it grow
        // back when there is room.
        base = w->property(kBaseFont).value<QFont>();
        own = w->property(kOwnFont).toBool();
    }
    const QString text = CaptionText(w);
    // The padding is settled first because it changes the room measured below. It is worked out
    // with the unshrunken font, so that space at the sides is given up before the text gets
    // smaller.
    if (auto* xp = dynamic_cast<XpButton*>(w)) xp->fitPadding(TextWidth(text, QFontMetrics(base)));

    QFont f = base;
    // If 9 and 8.5 points are too wide and 8 fits, f ends at 8. At the minimum size the loop stops
    // even if the caption still does not fit.
    if (!text.isEmpty())
        while (!CaptionFits(w, text, f) && AboveMinimum(f)) f = Smaller(f);
    // Setting a font asks for a repaint, and a paint leads back here, so a font that is already
    // right must not be set again.
    if (f == w->font()) return;
    if (f == base) {
        // Back to the control's font; an inherited one follows its parent again.
        w->setProperty(kFittedFont, QVariant());
        w->setFont(own ? base : QFont());
        return;
    }
    // A frame's font is its children's too; they keep theirs.
    if (qobject_cast<QGroupBox*>(w))
        for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->testAttribute(Qt::WA_SetFont)) {
                QFont kept = c->font();
                // With every property marked as set, the child takes nothing from its parent's
                // font. This has to happen before the frame gets the smaller font below.
                kept.setResolveMask(QFont::AllPropertiesResolved);
                c->setFont(kept);
            }
    w->setProperty(kBaseFont, base);
    w->setProperty(kOwnFont, own);
    w->setFont(f);
    // The font is read back because setFont may fill in properties from the parent; the comparison
    // at the next fitting is with what font() returns.
    w->setProperty(kFittedFont, w->font());
}

void FitCaptions(QWidget* root) {
    if (!root) return;
    // Only the controls present now are found, so those added later need another call.
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        if (!HasCaption(w)) continue;
        // Installing the same filter twice does not make it run twice, so calling this again for a
        // window is harmless.
        w->installEventFilter(CaptionFitter::instance());
        FitCaption(w);
    }
}

// ---- DataCombo

DataCombo::DataCombo(const QString& objectName, bool editable, QWidget* parent) : QComboBox(parent) {
    setObjectName(objectName);
    setEditable(editable);
    setInsertPolicy(QComboBox::NoInsert);
    // Without a completer the typed text stays as typed and is not extended to a matching item.
    if (editable) setCompleter(nullptr);
}

void DataCombo::fill(const QStringList& items) {
    // clear() also empties the edit field, so what the user typed is saved first and put back. A
    // list that cannot be typed in ends with nothing selected, where Qt would select the first
    // item.
    const QString typed = isEditable() ? currentText() : QString();
    clear();
    addItems(items);
    if (isEditable()) setEditText(typed);
    else setCurrentIndex(-1);
}

void DataCombo::setText(const QString& text) {
    if (isEditable()) {
        setEditText(text);
    } else {
        // A text that is not in the list gives index -1, which clears the selection.
        setCurrentIndex(findText(text, Qt::MatchExactly));
    }
}

// ---- TreeView

TreeView::TreeView(const QString& objectName, QWidget* parent) : QTreeWidget(parent) {
    setObjectName(objectName);
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// nodes_ and order_ must hold the same keys, and nodes_ points to items that clear() deletes, so
// all three are emptied together.
void TreeView::clearNodes() {
    clear();
    nodes_.clear();
    order_.clear();
}

// An empty parentKey makes a top-level node. A key already in use or an unknown parent adds
// nothing and returns null, so parents have to be added before their children.
QTreeWidgetItem* TreeView::addNode(const QString& parentKey, const QString& key, const QString& text) {
    if (nodes_.contains(key)) return nullptr;
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = nodes_.value(parentKey);
        if (!parent) return nullptr;
    }
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, key);
    nodes_.insert(key, item);
    order_ << key;
    return item;
}

// Drops the keys of a whole branch. It reads them from the items, so it must run before the items
// are deleted.
void TreeView::forget(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) forget(item->child(i));
    const QString key = keyOf(item);
    nodes_.remove(key);
    order_.removeOne(key);
}

void TreeView::removeNode(const QString& key) {
    QTreeWidgetItem* item = nodes_.value(key);
    if (!item) return;
    forget(item);
    // Deleting the item takes it out of the tree and deletes its children with it.
    delete item;
}

QString TreeView::keyOf(const QTreeWidgetItem* item) const {
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// Counts from 1 in the order the nodes were added, not by their place in the tree; 0 means an
// unknown key. After A, B and C are added and B is removed, C has index 2. keyAt is the reverse
// and returns an empty string outside the range.
int TreeView::nodeIndex(const QString& key) const {
    if (!nodes_.contains(key)) return 0;
    return int(order_.indexOf(key)) + 1;
}

QString TreeView::keyAt(int index) const {
    return (index >= 1 && index <= order_.size()) ? order_[index - 1] : QString();
}

QString TreeView::selectedKey() const {
    QTreeWidgetItem* item = currentItem();
    // The current item need not be selected; in that case the selection decides, and with none the
    // key is empty.
    if (!item || !item->isSelected()) {
        const auto sel = selectedItems();
        item = sel.isEmpty() ? nullptr : sel.front();
    }
    return keyOf(item);
}

void TreeView::selectKey(const QString& key) {
    QTreeWidgetItem* item = nodes_.value(key);
    if (!item) return;
    // A node in a closed branch cannot be seen, so all its ancestors are opened before it is
    // selected and scrolled to.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

// ---- DatePicker

DatePicker::DatePicker(const QString& objectName, QWidget* parent) : QDateEdit(QDate::currentDate(), parent) {
    setObjectName(objectName);
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
}

void DatePicker::showPopup() { OpenDropDown(this); }

// ---- MonthCalendar

MonthCalendar::MonthCalendar(const QString& objectName, QWidget* parent) : QCalendarWidget(parent) {
    setObjectName(objectName);
    connect(this, &QCalendarWidget::clicked, this, [this](QDate d) {
        if (onDayClicked) Dispatch([&] { onDayClicked(d); });
    });
}

void MonthCalendar::clickDay(const QDate& d) {
    setSelectedDate(d);
    // The handler is called directly, without Dispatch, so an exception from it reaches the
    // caller. It gets the date the calendar accepted, which may differ from d when d is outside
    // the calendar's range.
    if (onDayClicked) onDayClicked(selectedDate());
}

// ---- Timer

Timer::Timer(const QString& objectName, QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    setObjectName(objectName);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (onTimer) Dispatch(onTimer);
    });
}

void Timer::setInterval(int ms) {
    interval_ = std::max(ms, 0);
    apply();
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    apply();
}

// The timer runs only while it is enabled and has an interval above 0, so the two setters may be
// called in either order. An interval of 0 means no ticks, whereas a QTimer started with 0 would
// fire continually. Each call while running starts the interval afresh.
void Timer::apply() {
    if (enabled_ && interval_ > 0) timer_->start(interval_);
    else timer_->stop();
}

QFrame* NewFrame(QWidget* parent, const char* name, QRect at) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setAutoFillBackground(true);
    f->setFrameShape(QFrame::StyledPanel);
    f->setGeometry(at);
    return f;
}

QGroupBox* NewGroup(QWidget* parent, const char* name, const char* caption, QRect at) {
    auto* g = new QGroupBox(QString::fromUtf8(caption), parent);
    g->setObjectName(name);
    g->setAutoFillBackground(true);
    g->setGeometry(at);
    return g;
}

XpButton* NewButton(const char* name, const char* caption, QWidget* parent, QRect at) {
    auto* b = new XpButton(QString::fromUtf8(name), QString::fromUtf8(caption), parent);
    b->setGeometry(at);
    return b;
}

namespace {
// A captioned control, named and placed.
template <class C>
C* newCaptioned(const char* name, const char* caption, QWidget* parent, QRect at) {
    auto* c = new C(QString::fromUtf8(caption), parent);
    c->setObjectName(name);
    c->setGeometry(at);
    return c;
}
}  // namespace

QLabel* NewLabel(const char* name, const char* caption, QWidget* parent, QRect at) {
    return newCaptioned<QLabel>(name, caption, parent, at);
}

QLineEdit* NewField(const char* name, int maxLength, QWidget* parent, QRect at) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    // A maxLength of 0 or less leaves the limit QLineEdit has by default.
    if (maxLength > 0) t->setMaxLength(maxLength);
    t->setGeometry(at);
    return t;
}

QRadioButton* NewOption(const char* name, const char* caption, QWidget* parent, QRect at) {
    return newCaptioned<QRadioButton>(name, caption, parent, at);
}

QString FieldText(const QWidget* field) {
    if (auto* e = qobject_cast<const QLineEdit*>(field)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(field)) return c->currentText();
    return {};
}

void SetFieldText(QWidget* field, const QString& text) {
    // A DataCombo decides for itself whether to fill its edit field or select an item; other kinds
    // of widget are left unchanged.
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->setText(text);
    else if (auto* c = dynamic_cast<DataCombo*>(field)) c->setText(text);
}

}  // namespace ui
