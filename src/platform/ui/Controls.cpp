#include "platform/ui/Controls.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

// ---- XpButton

XpButton::XpButton(const QString& objectName, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setObjectName(objectName);
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (onClick) onClick();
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

void XpButton::restyle() {
    SetBackColor(this, face_);
    const QColor a = ToQColor(face_), b = ToQColor(caption_);
    setStyleSheet(QStringLiteral("QPushButton { color: #202020; border: 1px solid #808080; border-radius: 3px;"
                                 " padding: 2px 6px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                 " stop:0 %1, stop:1 %2); }"
                                 "QPushButton:pressed { background: %2; }"
                                 "QPushButton:disabled { color: #909090; }")
                      .arg(a.lighter(115).name(), b.name()));
}

void XpButton::keyPressEvent(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        e->accept();
        if (isEnabled()) click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

// ---- DataCombo

DataCombo::DataCombo(const QString& objectName, bool editable, QWidget* parent) : QComboBox(parent) {
    setObjectName(objectName);
    setEditable(editable);
    setInsertPolicy(QComboBox::NoInsert);
    if (editable) setCompleter(nullptr);
}

void DataCombo::fill(const QStringList& items) {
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

void TreeView::clearNodes() {
    clear();
    nodes_.clear();
    order_.clear();
}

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
    delete item;
}

QString TreeView::keyOf(const QTreeWidgetItem* item) const {
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

int TreeView::nodeIndex(const QString& key) const {
    if (!nodes_.contains(key)) return 0;
    return int(order_.indexOf(key)) + 1;
}

QString TreeView::keyAt(int index) const {
    return (index >= 1 && index <= order_.size()) ? order_[index - 1] : QString();
}

QString TreeView::selectedKey() const {
    QTreeWidgetItem* item = currentItem();
    if (!item || !item->isSelected()) {
        const auto sel = selectedItems();
        item = sel.isEmpty() ? nullptr : sel.front();
    }
    return keyOf(item);
}

void TreeView::selectKey(const QString& key) {
    QTreeWidgetItem* item = nodes_.value(key);
    if (!item) return;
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
        if (onDayClicked) onDayClicked(d);
    });
}

void MonthCalendar::clickDay(const QDate& d) {
    setSelectedDate(d);
    if (onDayClicked) onDayClicked(selectedDate());
}

// ---- Timer

Timer::Timer(const QString& objectName, QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    setObjectName(objectName);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (onTimer) onTimer();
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

void Timer::apply() {
    if (enabled_ && interval_ > 0) timer_->start(interval_);
    else timer_->stop();
}

}  // namespace ui
