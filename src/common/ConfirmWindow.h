#pragma once
// The frame of the last questions before a step that is not undone by itself (a posting,
// an issue, a payment): 确认 answers ConfirmOK true and every other way out false; a box
// nearly out of sight holds the focus, Enter on it confirms and Esc cancels. A posting's
// question can be its reversal: its own warning, and the focus on 取消. Each window keeps
// its boxes, captions and what it reads. Included by the confirmation windows only.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QLineEdit>

class ConfirmWindow : public ui::Window {
public:
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();

    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton取消;

    // A box that only shows (at in pixels).
    static QLineEdit* shownBox(const char* name, QWidget* parent, QRect at);

protected:
    // Sized as designed (twips).
    ConfirmWindow(const char* name, const QString& caption, int width, int height, bool closeBox = false);

    // 确认 and 取消 in `parent` at the two places (twips).
    void makeButtons(QWidget* parent, QRect confirm, QRect cancel);
    // The focus keeper at the top left corner `at` (twips).
    QLineEdit* makeFocusKeeper(const char* name, QPoint at);
    // The heading above the figures: centred, larger and bold.
    QLabel* makeHeading(QRect at);

    // At each load: no answer yet, the status bar's two panels.
    void startLoad(int firstPanel, int secondPanel);
    // The warning and help of a posting or of its reversal, and the focus where the
    // question opens (Enter may never undo a posting unasked).
    void openQuestion(bool reversal, QLabel* warning, const QString& postWarning, const QString& reverseWarning,
                      const QString& postHelp, const QString& reverseHelp, QLineEdit* keeper);

    void onEscape() override { SmartNetXpButton取消_Click(); }
};
