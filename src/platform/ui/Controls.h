#pragma once
// The system's standard controls over Qt widgets. Every constructor takes the
// control's objectName, so windows and tests find controls by name.
#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QDateEdit>
#include <QHash>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <cstdint>
#include <functional>

class QLineEdit;

namespace ui {

// A function button: face and caption colours, Enter or Space presses it
// when it has the focus, and it never becomes a dialog's default button.
class XpButton : public QPushButton {
public:
    XpButton(const QString& objectName, const QString& caption, QWidget* parent = nullptr);
    // Two colour settings: the face and the caption area, shaded from one to the other; the text stays dark.
    void setFaceColor(std::uint32_t colourNumber);
    void setCaptionColor(std::uint32_t colourNumber);
    std::uint32_t faceColor() const { return face_; }
    void setCaption(const QString& caption);
    QString caption() const { return text(); }

    std::function<void()> onClick;

    // Narrows the side padding of a coloured face, down to one pixel, so a
    // caption of this width fits (see FitCaption).
    void fitPadding(int captionWidth);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void restyle();
    int paddingFor(int captionWidth) const;
    std::uint32_t face_ = 0x80000000u | 15, caption_ = 0x80000000u | 15;
    bool styled_ = false;
    int padding_ = kPadding;
    static constexpr int kPadding = 6;
};

// Captions fit their controls. The controls are placed at the sizes of the
// original forms, whose fonts were narrower than ours; a caption wider than
// the room its control leaves for text (after border, padding, a check box's
// mark) would be cut, at both ends on a button. A function button first gives
// up padding, then the font shrinks (down to kMinCaptionPoints); it grows back
// when the caption gets shorter or the control wider.
constexpr double kMinCaptionPoints = 6;
void FitCaption(QWidget* control);
// Fits every button, check box, option button, label and frame title under
// root now, and again before each of them paints (captions change).
void FitCaptions(QWidget* root);
// A control's caption as shown: mnemonic marks removed; empty for controls
// without one (and for rich-text labels).
QString CaptionText(const QWidget* control);

// A lookup list; editable lists also take typed text.
class DataCombo : public QComboBox {
public:
    DataCombo(const QString& objectName, bool editable = false, QWidget* parent = nullptr);
    void fill(const QStringList& items);  // replaces the list; the text stays for an editable list
    QString text() const { return currentText(); }
    // Editable: the typed text; otherwise the matching item, or none selected.
    void setText(const QString& text);
};

// A tree with keyed nodes. Nodes are numbered 1, 2, ... in the order they
// were added; removing nodes closes the gap.
class TreeView : public QTreeWidget {
public:
    explicit TreeView(const QString& objectName, QWidget* parent = nullptr);
    void clearNodes();
    // Empty parentKey: a top-level node. A repeated key or an unknown parent
    // adds nothing and returns nullptr.
    QTreeWidgetItem* addNode(const QString& parentKey, const QString& key, const QString& text);
    void removeNode(const QString& key);  // with its children
    QTreeWidgetItem* node(const QString& key) const { return nodes_.value(key); }
    QString keyOf(const QTreeWidgetItem* item) const;
    int nodeCount() const { return int(order_.size()); }
    int nodeIndex(const QString& key) const;  // 1-based; 0 when unknown
    QString keyAt(int index) const;           // 1-based; empty when out of range
    QString selectedKey() const;              // empty when none selected
    int selectedIndex() const { return nodeIndex(selectedKey()); }
    void selectKey(const QString& key);       // unknown key: selection unchanged
    void selectIndex(int index) { selectKey(keyAt(index)); }

private:
    void forget(QTreeWidgetItem* item);
    QHash<QString, QTreeWidgetItem*> nodes_;
    QStringList order_;
};

// A date field with a calendar drop-down, shown as yyyy-MM-dd.
class DatePicker : public QDateEdit {
public:
    explicit DatePicker(const QString& objectName, QWidget* parent = nullptr);
    QDate value() const { return date(); }
    void setValue(const QDate& d) { setDate(d); }
    void showPopup();
};

// One month; a click on a day reports it (keys only move the selection).
class MonthCalendar : public QCalendarWidget {
public:
    explicit MonthCalendar(const QString& objectName, QWidget* parent = nullptr);
    std::function<void(QDate)> onDayClicked;
    // Selects the day and reports it, as the operator's click does.
    void clickDay(const QDate& d);
};

// A timer whose interval 0 means stopped; a positive interval runs it while
// it is enabled.
class Timer : public QObject {
public:
    explicit Timer(const QString& objectName, QObject* parent = nullptr);
    void setInterval(int ms);
    int interval() const { return interval_; }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    bool isActive() const { return timer_->isActive(); }
    std::function<void()> onTimer;

private:
    void apply();
    QTimer* timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

// Controls a window lays out by hand, named and placed in one call.
QFrame* NewFrame(QWidget* parent, const char* name, QRect at);  // a filled panel
QGroupBox* NewGroup(QWidget* parent, const char* name, const char* caption, QRect at);
XpButton* NewButton(const char* name, const char* caption, QWidget* parent, QRect at);
QLabel* NewLabel(const char* name, const char* caption, QWidget* parent, QRect at);
QLineEdit* NewField(const char* name, int maxLength, QWidget* parent, QRect at);  // maxLength 0: no limit of its own
QRadioButton* NewOption(const char* name, const char* caption, QWidget* parent, QRect at);

// The text of an input field: a text box's, or a combo box's current text; empty for other controls.
QString FieldText(const QWidget* field);
// The text into a text box or a lookup list (as DataCombo::setText); other controls stay as they are.
void SetFieldText(QWidget* field, const QString& text);

}  // namespace ui
