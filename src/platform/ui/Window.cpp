/*
 * Implements the window base class with its status bar, and helpers for screen placement, tab
 * order and drop-downs. Fields enter through chainFields() or setFieldKey(), which have watch()
 * put an event filter on the field and the widgets inside it. A key press then runs from
 * eventFilter() to fieldKey(), which tries the field's own keys, then Esc and F1, then the chain's
 * keys. Help lines and remembered entries follow the application's focusChanged signal instead.
 * The maps are keyed by widget pointers, so entries are removed when a widget is destroyed.
 */
#include "platform/ui/Window.h"

#include "platform/ui/FlexGrid.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Help.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QDateTimeEdit>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <utility>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <algorithm>

namespace ui {

// ---- StatusBar

namespace {
constexpr int kBarMargin = 2, kPanelGap = 2;
}

StatusBar::StatusBar(const QString& objectName, QWidget* parent) : QStatusBar(parent) {
    setObjectName(objectName);
    setSizeGripEnabled(false);
    setPanelCount(1);
}

// Keeps panels_ and widths_ the same length, since placePanels() reads both by one index. A
// negative count becomes 0.
void StatusBar::setPanelCount(int n) {
    n = std::max(n, 0);
    while (int(panels_.size()) > n) {
        delete panels_.back();
        panels_.pop_back();
        widths_.pop_back();
    }
    while (int(panels_.size()) < n) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Panel%1").arg(panels_.size() + 1));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        // A child added to a bar already on screen stays hidden until it is shown.
        l->show();
        panels_.push_back(l);
        widths_.push_back(0);
    }
    placePanels();
}

void StatusBar::setPanelText(int panel, const QString& text) {
    if (panel < 1) return;
    if (panel > panelCount()) setPanelCount(panel);
    panels_[panel - 1]->setText(text);
}

QString StatusBar::panelText(int panel) const {
    return (panel >= 1 && panel <= panelCount()) ? panels_[panel - 1]->text() : QString();
}

void StatusBar::setPanels(int count, const std::vector<std::pair<QString, int>>& panelsTwips) {
    setPanelCount(count);
    // An entry past `count` adds its panel again through setPanelText(), so the list can end up
    // longer than the count asked for.
    for (std::size_t i = 0; i < panelsTwips.size(); ++i) {
        const auto& [text, twips] = panelsTwips[i];
        setPanelText(int(i) + 1, text);
        setPanelWidth(int(i) + 1, twips > 0 ? std::max(1, TwipsToPixelsX(twips)) : 0);
    }
}

void StatusBar::setPanelWidth(int panel, int px) {
    if (panel < 1) return;
    if (panel > panelCount()) setPanelCount(panel);
    widths_[panel - 1] = std::max(px, 0);
    placePanels();
}

QSize StatusBar::sizeHint() const {
    int h = 0;
    // The panels are placed by hand, outside the layout of QStatusBar, so its own hint does not
    // know their height; the tallest label sets it here.
    for (const QLabel* l : panels_) h = std::max(h, l->sizeHint().height());
    return {QStatusBar::sizeHint().width(), h + 2 * kBarMargin};
}

// No minimum width, so the panels never stop the window from being made narrower.
QSize StatusBar::minimumSizeHint() const { return {0, sizeHint().height()}; }

void StatusBar::resizeEvent(QResizeEvent* e) {
    QStatusBar::resizeEvent(e);
    placePanels();
}

// Panels of a set width keep it from the left while the bar has room; the others share
// what is left. Where the bar ends the panels end: none runs past its window's edge.
void StatusBar::placePanels() {
    const int n = panelCount();
    if (n == 0) return;
    const int right = width() - kBarMargin, h = height() - 2 * kBarMargin;
    int fixed = 0, stretching = 0;
    for (int w : widths_) w > 0 ? fixed += w : ++stretching;
    // The space without margins, gaps and set widths, split evenly. A bar 300 wide with widths
    // 100, 0, 0 leaves 298 - 2 - 100 - 4 = 192, so each stretching panel gets 96 and the last one
    // ends at 298.
    const int share = stretching ? std::max(0, right - kBarMargin - fixed - (n - 1) * kPanelGap) / stretching : 0;
    int x = kBarMargin;
    for (int i = 0; i < n; ++i) {
        // Cut to what is left before the right edge; panels that no longer fit get width 0.
        const int w = std::max(0, std::min(widths_[std::size_t(i)] > 0 ? widths_[std::size_t(i)] : share, right - x));
        panels_[std::size_t(i)]->setGeometry(x, kBarMargin, w, h);
        x = std::min(right, x + w + kPanelGap);
    }
}

QLabel* StatusBar::panel(int panel) const {
    return (panel >= 1 && panel <= panelCount()) ? panels_[panel - 1] : nullptr;
}

// ---- Window

Window::Window(const QString& objectName, const QString& caption, bool closeBox, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox) f |= Qt::WindowCloseButtonHint;
    setWindowFlags(f);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || now->window() != this) return;
        // Climbs from the focused widget to its parents, as the focus may sit in a part of the
        // field, such as the line edit of a combo box. The nearest one with a help line wins; when
        // none has one, the panel keeps its last text.
        for (QWidget* w = now; w && w != this; w = w->parentWidget()) {
            auto it = helpLines_.constFind(w);
            if (it != helpLines_.constEnd()) {
                statusBar()->setPanelText(it->second, it->first);
                return;
            }
        }
    });
}

Window::~Window() {
    // Children are destroyed after this body; their signals must not reach us.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    // A grid losing the focus as the children go would call a handler of the window already destroyed.
    for (FlexGrid* g : findChildren<FlexGrid*>()) g->dropHandlers();
    // owner_ holds the fields as well as the widgets inside them, so this also cuts the
    // connections made in watch(). Their handlers use members that are gone by the time QWidget
    // deletes the children.
    for (auto it = owner_.cbegin(); it != owner_.cend(); ++it) QObject::disconnect(it.key(), nullptr, this, nullptr);
    for (QWidget* h : helpLines_.keys()) QObject::disconnect(h, nullptr, this, nullptr);
}

void Window::setHelpTopic(QWidget* control, int topic) {
    // Kept as a property of the control itself, so it needs no clearing when the control goes.
    if (control) control->setProperty("helpTopic", topic);
}

StatusBar* Window::statusBar() {
    if (!statusBar_) {
        statusBar_ = new StatusBar(QStringLiteral("StatusBar1"), this);
        placeStatusBar();
        statusBar_->show();
    }
    return statusBar_;
}

void Window::placeStatusBar() {
    if (!statusBar_) return;
    const int h = statusBar_->sizeHint().height();
    // The bar is not part of the layout, so the bottom margin grows by its height to keep the
    // content above it. This runs on each resize and show; the flag makes the margin grow only
    // once. A layout set after the bar was made gets its margin at the next such call.
    if (layout() && !layoutMarginSet_) {
        QMargins m = layout()->contentsMargins();
        m.setBottom(m.bottom() + h);
        layout()->setContentsMargins(m);
        layoutMarginSet_ = true;
    }
    statusBar_->setGeometry(0, height() - h, width(), h);
    statusBar_->raise();
}

void Window::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    placeStatusBar();
    // Placed when it was shown; grown since, it moves back inside its screen.
    KeepOnScreen(this);
}

namespace {
QPointer<QWidget>& CoveredOpener() {
    // A QPointer, so an opener destroyed before the next window shows reads as null.
    static QPointer<QWidget> opener;
    return opener;
}
}  // namespace

void CoverNextWindow(QWidget* opener) { CoveredOpener() = opener; }

void Window::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The exchange empties the slot whatever the tests after it say, so a maximized window uses
    // the request up too and it cannot reach a later window.
    if (QPointer<QWidget> opener = std::exchange(CoveredOpener(), nullptr); opener && opener != this && !isMaximized())
        setGeometry(opener->geometry());
    // Without a window manager nobody maximizes a window: it takes its screen itself.
    if (isMaximized() && geometry() != ScreenRoom(this)) setGeometry(ScreenRoom(this));
    // focusWidget() is already set when a loading step gave a control the focus, even before the
    // window is active; that choice stands.
    if (firstFocus_ && !focusWidget()) firstFocus_->setFocus();
    placeStatusBar();
    FitCaptions(this);
}

void Window::setHelpLine(QWidget* field, const QString& text, int panel) {
    if (!field) return;
    // Tested before the entry is written, so the destroyed handler is connected once per field; a
    // second call only replaces the text and panel.
    if (!helpLines_.contains(field))
        connect(field, &QObject::destroyed, this, [this, field] { helpLines_.remove(field); });
    helpLines_[field] = {text, panel};
    // Makes the bar now, so it does not first appear, and shift the content, when the focus
    // reaches the field.
    statusBar();
}

// Key presses go to the innermost widget with the focus, so each widget inside the field gets the
// filter and an entry leading back to the field. One that already has an owner keeps it. Child
// windows are left out, so an open popup list handles its own keys.
void Window::watchTree(QWidget* w, QWidget* field) {
    if (owner_.contains(w)) return;
    owner_[w] = field;
    w->installEventFilter(this);
    connect(w, &QObject::destroyed, this, [this, w] { owner_.remove(w); });
    for (QObject* c : w->children())
        if (auto* cw = qobject_cast<QWidget*>(c); cw && !cw->isWindow()) watchTree(cw, field);
}

void Window::watch(QWidget* field) {
    // Watching again must not reset the field's chain place and keys.
    if (fields_.count(field)) return;
    fields_[field] = Field{};
    // The chain slot is set to null rather than removed, because the other fields hold their
    // positions as indexes into the chain.
    connect(field, &QObject::destroyed, this, [this, field] {
        fields_.erase(field);
        for (auto& chain : chains_)
            for (auto& f : chain)
                if (f == field) f = nullptr;
    });
    watchTree(field, field);
}

void Window::chainFields(std::initializer_list<QWidget*> fields) {
    const int chain = int(chains_.size());
    chains_.emplace_back(fields);
    int pos = 0;
    for (QWidget* f : fields) {
        if (f) {
            watch(f);
            // A field named in a later chain takes its place there: Enter and F3 in it follow the
            // newer chain, while the older one can still lead to it.
            fields_[f].chain = chain;
            fields_[f].pos = pos;
        }
        // Counts null entries too, so pos matches the index in the stored chain; moveInChain()
        // steps over them.
        ++pos;
    }
}

void Window::setFieldKey(QWidget* field, int key, std::function<void()> action, Qt::KeyboardModifiers mods) {
    if (!field) return;
    if (key == Qt::Key_Enter) key = Qt::Key_Return;
    watch(field);
    // Key codes and modifier bits do not overlap in Qt, so one int holds both. Setting the same
    // combination again replaces the action.
    fields_[field].keys[key | int(mods)] = std::move(action);
}

void Window::focusField(QWidget* field) {
    if (!field) return;
    field->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(field)) s->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(field); c && c->lineEdit()) c->lineEdit()->selectAll();
}

void Window::onFieldEntered(std::vector<QWidget*> fields, std::function<void(QWidget*)> entered) {
    connect(qApp, &QApplication::focusChanged, this,
            [this, fields = std::move(fields), entered = std::move(entered)](QWidget*, QWidget* now) {
                // Only the widget gaining the focus is looked at, so a move between two parts of
                // one field calls entered() again.
                for (QWidget* w = now; w && w != this; w = w->parentWidget())
                    if (std::find(fields.begin(), fields.end(), w) != fields.end()) {
                        entered(w);
                        return;
                    }
            });
}

void Window::keepEntryText(std::vector<QWidget*> fields) {
    // The focus connection is made by the first call only; later calls just add fields to the list
    // it searches.
    const bool first = entryFields_.empty();
    for (QWidget* f : fields) {
        entryFields_.push_back(f);
        setFieldKey(f, Qt::Key_Escape, [this, f] { restoreEntry(f); });
    }
    if (!first) return;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto fieldOf = [this](QWidget* w) -> QWidget* {
            for (; w && w != this; w = w->parentWidget())
                if (std::find(entryFields_.begin(), entryFields_.end(), w) != entryFields_.end()) return w;
            return nullptr;
        };
        QWidget* f = fieldOf(now);
        // A move between two parts of the same field is no new entry; remembering there would
        // overwrite the value Esc is to bring back.
        if (!f || f == fieldOf(old)) return;
        rememberEntry(f);
        // Again after the click that brought the focus has placed the cursor.
        if (auto* e = qobject_cast<QLineEdit*>(f)) QTimer::singleShot(0, e, [e] { e->selectAll(); });
    });
}

void Window::rememberEntry(QWidget* field) {
    // Dates are kept as QDateTime and other fields as text; restoreEntry() tells them apart by
    // this type.
    if (auto* d = qobject_cast<QDateTimeEdit*>(field)) entered_ = d->dateTime();
    else entered_ = FieldText(field);
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->selectAll();
}

void Window::restoreEntry(QWidget* field) {
    if (auto* d = qobject_cast<QDateTimeEdit*>(field)) {
        // Skipped when the value remembered last is a text from another kind of field, so a date
        // edit keeps its date.
        if (entered_.typeId() == QMetaType::QDateTime) d->setDateTime(entered_.toDateTime());
    } else {
        SetFieldText(field, entered_.toString());
    }
    focusField(field);
    // Remembers what the field holds now, which can differ from what was put in, as a date edit
    // keeps to its range.
    rememberEntry(field);
}

QString Window::entryText() const { return entered_.toString(); }

// Needs a field that is in a chain, which fieldKey() checks first: a chain of -1 would index
// outside chains_.
void Window::moveInChain(QWidget* field, int step) {
    const Field& info = fields_[field];
    const auto& chain = chains_[info.chain];
    int i = info.pos + step;
    // isVisibleTo() asks whether the field would show with the window, so it also works before the
    // window is shown, and a field in a hidden frame counts as hidden.
    auto usable = [this](QWidget* w) { return w && w->isEnabled() && w->isVisibleTo(this); };
    while (i >= 0 && i < int(chain.size()) && !usable(chain[i])) i += step;
    // Running off the end confirms, also when only unusable fields remain. In a chain of four,
    // Enter in field 1 with field 2 disabled goes to 3; with 3 disabled too, i reaches 4 and
    // onConfirm() runs. Going back past the start does nothing.
    if (i >= int(chain.size())) {
        onConfirm();
    } else if (i >= 0) {
        focusField(chain[i]);
    }
}

bool Window::fieldKey(QWidget* field, QKeyEvent* e) {
    auto it = fields_.find(field);
    if (it == fields_.end()) return false;
    int key = e->key();
    if (key == Qt::Key_Enter) key = Qt::Key_Return;
    // The keypad's Enter carries this modifier; without dropping it, it would not match a key
    // stored as plain Return.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (auto k = it->second.keys.constFind(key | int(mods)); k != it->second.keys.constEnd()) {
        auto action = *k;  // the action may change the key table
        action();
        return true;
    }
    if (mods != Qt::NoModifier) return false;
    switch (key) {
    case Qt::Key_Escape:
        // A grid with keys of its own takes Esc first: it closes the window from the grid.
        if (auto* g = dynamic_cast<FlexGrid*>(field); g && g->onKeyDown && g->onKeyDown(key, e->modifiers()))
            return true;
        [[fallthrough]];
    case Qt::Key_F1:
        // Called directly, so the control cannot use up Esc or F1 itself. This stands before the
        // chain test, so it holds for fields outside a chain too.
        keyPressEvent(e);
        return true;
    default: break;
    }
    // Fields known only through setFieldKey() have no chain; their other keys go on to the
    // control.
    if (it->second.chain < 0) return false;
    switch (key) {
    case Qt::Key_Return: moveInChain(field, +1); return true;
    case Qt::Key_F3: moveInChain(field, -1); return true;
    // False for a field without a drop-down, so F4 then reaches the control as usual.
    case Qt::Key_F4: return OpenDropDown(field);
    default: return false;
    }
}

bool Window::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
        if (QWidget* field = owner_.value(watched))
            return DispatchKey([&] { return fieldKey(field, static_cast<QKeyEvent*>(e)); });
        break;
    case QEvent::ChildAdded:
        // Widgets can join a field later, such as the line edit of a combo box made editable; they
        // are watched from then on. The event still goes on to the base class.
        if (QWidget* field = owner_.value(watched)) {
            auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child());
            if (child && !child->isWindow()) watchTree(child, field);
        }
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, e);
}

void Window::keyPressEvent(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && e->key() == Qt::Key_F1) {
        ShowWindowHelp(this, helpTopic_);
        e->accept();
        return;
    }
    if (mods == Qt::NoModifier && e->key() == Qt::Key_Escape) {
        e->accept();
        // QDialog would reject the dialog at once on Esc; going through onEscape() lets a window
        // decide. The event is accepted first, as the handler may close the window.
        Dispatch([this] { onEscape(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- the screen

QRect ScreenRoom(const QWidget* window) {
    const QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : window->frameGeometry();  // no screen: it stays as it is
}

int WidenTo(QWidget* window, int twips) {
    if (!(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const QRect room = ScreenRoom(window);
        // The wish is cut to the screen's width, and the window only ever grows. A maximized or
        // full screen window just has its width returned.
        const int want = std::min(TwipsToPixelsX(twips), room.width());
        if (window->width() < want) window->resize(want, window->height());
        KeepOnScreen(window);
    }
    return PixelsToTwipsX(window->width());
}

void KeepOnScreen(QWidget* window) {
    if (!window->isVisible() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    const QRect room = ScreenRoom(window), frame = window->frameGeometry();
    QPoint to = frame.topLeft();
    // right() is the last pixel inside, hence the + 1. On a room of 0 to 1919 a frame 400 wide at
    // x 1700 moves to 1520. One 2000 wide would give -80, and the outer max puts it at 0, so its
    // left edge stays in view.
    to.setX(std::max(room.left(), std::min(to.x(), room.right() + 1 - frame.width())));
    to.setY(std::max(room.top(), std::min(to.y(), room.bottom() + 1 - frame.height())));
    if (to != frame.topLeft()) window->move(to);
}

// ---- drop-downs

void KeepMinimumWidth(QWidget* window, int twips) {
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    // Compared in twips but resized in whole pixels: at 96 dpi 1006 twips ask for 67 pixels, which
    // read as 1005, so a later call asks for the same size again and changes nothing.
    if (PixelsToTwipsX(window->width()) < twips) window->resize(TwipsToPixelsX(twips), window->height());
}

void SetTabChain(std::initializer_list<QWidget*> widgets) {
    QWidget* const* w = widgets.begin();
    // Goes front to back, as each call places a widget right after one already in its place. Fewer
    // than two widgets change nothing.
    for (std::size_t i = 1; i < widgets.size(); ++i) QWidget::setTabOrder(w[i - 1], w[i]);
}

bool OpenDropDown(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->showPopup();
        return true;
    }
    auto* d = qobject_cast<QDateTimeEdit*>(w);
    if (!d || !d->calendarPopup()) return false;
    // The date edit opens its calendar only from a click on its arrow.
    QStyleOptionComboBox opt;
    // Describes the date edit to the style as an editable combo box, the form it is drawn in when
    // it has a calendar popup, to find where the arrow lies.
    opt.initFrom(d);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    const QPoint p = d->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, d).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, d->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d, &press);
    // Completes the click with no button held, so the date edit is not left with its arrow
    // pressed.
    QMouseEvent release(QEvent::MouseButtonRelease, p, d->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(d, &release);
    return true;
}

}  // namespace ui
