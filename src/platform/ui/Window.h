#pragma once
// Base of the system's windows: its own keys (F1 help, Esc), a status bar with
// numbered panels, help lines shown on focus, and the shared field keys
// (Enter next / confirm, F3 previous, F4 drop-down) for chained input fields.
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStatusBar>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

class QLabel;

namespace ui {

class StatusBar : public QStatusBar {
public:
    explicit StatusBar(const QString& objectName, QWidget* parent = nullptr);
    void setPanelCount(int n);  // starts with one panel
    int panelCount() const { return int(panels_.size()); }
    // Panels are numbered from 1; naming a panel beyond the count adds panels.
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    void setPanelWidth(int panel, int px);  // width in pixels, less when the bar lacks room; 0 = stretch
    // `count` panels, the first ones given their text and width in twips; a width
    // of a twip or more keeps at least a pixel, as 0 would make the panel stretch.
    void setPanels(int count, const std::vector<std::pair<QString, int>>& panelsTwips);
    QLabel* panel(int panel) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void placePanels();
    std::vector<QLabel*> panels_;
    std::vector<int> widths_;  // 0: stretches
};

class Window : public QDialog {
public:
    Window(const QString& objectName, const QString& caption, bool closeBox = false,
           QWidget* parent = nullptr);
    ~Window() override;

    void setHelpTopic(int topic) { helpTopic_ = topic; }
    int helpTopic() const { return helpTopic_; }
    // A control with a topic of its own; F1 there opens that topic instead.
    void setHelpTopic(QWidget* control, int topic);

    StatusBar* statusBar();
    // The control first in the tab order: it has the focus when the window shows, unless a
    // step of the loading gave the focus to another.
    void setFirstFocus(QWidget* control) { firstFocus_ = control; }
    void setHelpLine(QWidget* field, const QString& text, int panel = 2);

    // Enter moves to the next field (skipping disabled or hidden ones) and on
    // the last one calls onConfirm(); F3 goes back; F4 opens the drop-down of
    // a combo box or date picker. A window may chain several groups.
    void chainFields(std::initializer_list<QWidget*> fields);
    // A key of one control (also one not chained), checked before the chain's
    // keys; Enter stands for both Return and the keypad's Enter.
    void setFieldKey(QWidget* field, int key, std::function<void()> action,
                     Qt::KeyboardModifiers mods = Qt::NoModifier);

    // Moves the focus as the chain does: selects the whole text of an input box.
    static void focusField(QWidget* field);
    // entered(field) each time the focus comes into one of the fields (the field or a control inside it).
    void onFieldEntered(std::vector<QWidget*> fields, std::function<void(QWidget*)> entered);

    // Esc in one of the fields puts back what it held when the focus came into it from outside
    // it (its text, date or time), focused and selected; one value for the window, as the focus
    // is in one field at a time. Entering a text box selects its text.
    void keepEntryText(std::vector<QWidget*> fields);
    // The field's value remembered as the focus coming in does: for a window not yet active.
    void rememberEntry(QWidget* field);
    void restoreEntry(QWidget* field);
    QString entryText() const;

protected:
    virtual void onEscape() { reject(); }
    virtual void onConfirm() {}

    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    struct Field {
        int chain = -1, pos = -1;
        QHash<int, std::function<void()>> keys;  // key | modifiers
    };
    void watch(QWidget* field);
    void watchTree(QWidget* w, QWidget* field);
    bool fieldKey(QWidget* field, QKeyEvent* e);
    void moveInChain(QWidget* field, int step);
    void placeStatusBar();

    int helpTopic_ = 0;
    StatusBar* statusBar_ = nullptr;
    QPointer<QWidget> firstFocus_;
    bool layoutMarginSet_ = false;
    std::map<QWidget*, Field> fields_;
    QHash<QObject*, QWidget*> owner_;  // watched widget -> its field
    std::vector<std::vector<QWidget*>> chains_;
    QHash<QWidget*, std::pair<QString, int>> helpLines_;
    std::vector<QWidget*> entryFields_;
    QVariant entered_;  // the value of the field last entered
};

// The part of its screen a window may take: the screen's available geometry.
QRect ScreenRoom(const QWidget* window);
// A window that is neither maximized nor full screen widened to `twips`, as far as its screen
// allows, and kept on the screen; returns its width in twips.
int WidenTo(QWidget* window, int twips);
// A window that is neither maximized, full screen nor minimized and is narrower than `twips` widened to it.
void KeepMinimumWidth(QWidget* window, int twips);
// A shown window that is neither maximized nor full screen moved inside its screen, as far as it fits.
void KeepOnScreen(QWidget* window);
// The next window shown takes the opener's place and size, so that it covers the opener
// and its status bar lies over the opener's, not stacked above it.
void CoverNextWindow(QWidget* opener);

// Opens the drop-down of a combo box or of a date edit with a calendar popup.
bool OpenDropDown(QWidget* w);

// Tab runs through the widgets in this order.
void SetTabChain(std::initializer_list<QWidget*> widgets);

}  // namespace ui
