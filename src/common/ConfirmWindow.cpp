/*
 * Carries the shared parts of windows that ask for a last yes or no and answer through the flag
 * ConfirmOK. A derived window builds its widgets with the make functions, calls startLoad to reset
 * the answer, and then openQuestion for the texts, tab order and focus. The buttons must exist
 * before openQuestion, which uses both.
 */
#include "common/ConfirmWindow.h"

#include "common/SharedVars.h"
#include "platform/ui/Twips.h"

namespace {
QRect Twips(QRect r) { return ui::TwipsRect(r.x(), r.y(), r.width(), r.height()); }
}  // namespace

ConfirmWindow::ConfirmWindow(const char* name, const QString& caption, int width, int height, bool closeBox)
    : ui::Window(name, caption, closeBox) {
    setFixedSize(ui::TwipsToPixelsX(width), ui::TwipsToPixelsY(height));
    statusBar()->setObjectName("StatusBar1");
}

void ConfirmWindow::makeButtons(QWidget* parent, QRect confirm, QRect cancel) {
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", parent, Twips(confirm));
    SmartNetXpButton取消 = ui::NewButton("SmartNetXpButton取消", "取消(&Q)", parent, Twips(cancel));
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

// The keys are bound to this field, so they act through it only while it has the focus. At 96 dpi
// its 90 twips are 6 pixels.
QLineEdit* ConfirmWindow::makeFocusKeeper(const char* name, QPoint at) {
    QLineEdit* keeper = ui::NewField(name, 0, this, ui::TwipsRect(at.x(), at.y(), 90, 90));
    setFieldKey(keeper, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(keeper, Qt::Key_Escape, [this] { SmartNetXpButton取消_Click(); });
    return keeper;
}

QLabel* ConfirmWindow::makeHeading(QRect at) {
    QLabel* heading = ui::NewLabel("Label3", "", this, Twips(at));
    // The size is relative to the label's own font: 9 points become 14.
    heading->setAlignment(Qt::AlignCenter);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    heading->setFont(big);
    return heading;
}

// Read-only alone would still let Tab or a click move the focus here, away from the keeper and its
// Enter and Esc.
QLineEdit* ConfirmWindow::shownBox(const char* name, QWidget* parent, QRect at) {
    QLineEdit* t = ui::NewField(name, 0, parent, at);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    return t;
}

void ConfirmWindow::startLoad(int firstPanel, int secondPanel) {
    ConfirmOK = false;  // any way out but 确认 answers No
    statusBar()->setPanels(2, {{QStringLiteral("翎岫软件"), firstPanel}, {QString(), secondPanel}});
}

// A reversal opens on 取消, because Enter in the keeper would confirm at once.
void ConfirmWindow::openQuestion(bool reversal, QLabel* warning, const QString& postWarning,
                                 const QString& reverseWarning, const QString& postHelp, const QString& reverseHelp,
                                 QLineEdit* keeper) {
    setTabOrder(keeper, SmartNetXpButton确认);
    setTabOrder(SmartNetXpButton确认, SmartNetXpButton取消);
    warning->setText(reversal ? reverseWarning : postWarning);
    statusBar()->setPanelText(2, reversal ? reverseHelp : postHelp);
    (reversal ? static_cast<QWidget*>(SmartNetXpButton取消) : keeper)->setFocus();
}

// The answer is set before accept, so it is in place when the waiting code goes on.
void ConfirmWindow::SmartNetXpButton确认_Click() {
    ConfirmOK = true;
    hide();
    accept();
}

void ConfirmWindow::SmartNetXpButton取消_Click() {
    ConfirmOK = false;
    hide();
    reject();
}
