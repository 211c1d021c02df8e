/*
 * Drives the platform's windows, message boxes, controls and colour numbers with no user present,
 * and checks what each leaves behind. In test mode a message box takes its answer from a script or
 * a default, and a modal window is handed to the driver registered under its object name. A test
 * therefore registers its driver first and then calls ShowModal, which runs the driver and returns
 * the window's result. Answers, recorded messages, drivers and unhandled modals are shared by the
 * whole process, so the fixture resets messages and drivers around each test. Keys are sent with
 * PressKey and TypeText, and the outcome is read from focus, texts, counters and results.
 */
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <gtest/gtest.h>

using namespace ui;

namespace {

class UiTest : public ::testing::Test {
protected:
    // Starts each test with no messages and no drivers from the one before, as both outlive a
    // single test.
    void SetUp() override {
        SetTestMode(true);
        ClearShownMessages();
        ClearModalDrivers();
    }
    void TearDown() override {
        // A dialog nobody drove fails the test even if its own checks passed. A test that leaves
        // one undriven on purpose must call ClearModalDrivers before it ends, or it fails here.
        EXPECT_TRUE(UnhandledModals().isEmpty()) << UnhandledModals().join(",").toStdString();
        ClearModalDrivers();
    }
};

// Three chained fields and a button, as the setup windows have them.
class FieldsWindow : public Window {
public:
    FieldsWindow() : Window("FrmFields", "Fields") {
        resize(300, 200);
        for (int i = 0; i < 3; ++i) {
            f[i] = new QLineEdit(this);
            f[i]->setObjectName(QStringLiteral("Text%1").arg(i + 1));
            f[i]->move(10, 10 + 30 * i);
        }
        combo = new DataCombo("Combo1", false, this);
        combo->move(150, 10);
        combo->fill({"a", "b"});
        chainFields({f[0], f[1], f[2]});
        // The combo box is a chain of its own, so the third text field stays the last of the first
        // chain and Enter there confirms instead of moving on to the combo.
        chainFields({combo});
        setHelpTopic(2000);
        // The first and third fields have help lines and the middle one has none; the status bar
        // test relies on that gap.
        setHelpLine(f[0], QStringLiteral("回车:下一项     F3:上一项     F4:下拉菜单"));
        setHelpLine(f[2], QStringLiteral("回车:确认     F1:帮助"));
    }
    QLineEdit* f[3];
    DataCombo* combo;
    int confirms = 0, escapes = 0;

protected:
    void onConfirm() override { ++confirms; }
    void onEscape() override {
        ++escapes;
        // The base handler has to run as well, as it closes the window. Counting alone would leave
        // the dialog open after Escape, and TearDown would then report it as unhandled.
        Window::onEscape();
    }
};

// One window kept for the run, until a test drops the kept windows: then the next use makes a new
// one with nothing of the old.
TEST_F(UiTest, AKeptWindowIsTheSameUntilDroppedAndThenMadeAfresh) {
    int made = 0;
    // Both uses go through this one factory, so the counter tells whether KeptWindow made a window
    // or gave back the one it had.
    auto kept = [&]() -> QWidget& {
        return KeptWindow([&] {
            ++made;
            return new QWidget;
        });
    };
    // A QPointer turns null when its object is deleted, so the deletion can be checked below
    // without touching a dangling pointer.
    QPointer<QWidget> first = &kept();
    first->setWindowTitle("changed");
    EXPECT_EQ(&kept(), first.data());
    EXPECT_EQ(made, 1);
    DropKeptWindows();
    EXPECT_TRUE(first.isNull());  // deleted, not left to wait for the event loop
    QWidget& second = kept();
    EXPECT_EQ(made, 2);
    // The first window's title was changed, so an empty title shows that nothing of it was carried
    // over.
    EXPECT_TRUE(second.windowTitle().isEmpty());
    DropKeptWindows();
}

TEST_F(UiTest, ScriptedAnswersComeFirstThenTheDefaultAndEveryMessageIsRecorded) {
    // The answers are used up in order, one for each message. The first equals that message's
    // default and would come out the same without a script; the second proves the script, since
    // the default there would be Ok, the first button.
    ScriptAnswers({Answer::No, Answer::Cancel});
    EXPECT_EQ(Msg("是否确定删除<大厅>?", "删除确认", Icon::Question, Buttons::YesNo, Answer::No), Answer::No);
    EXPECT_EQ(Msg("继续?", "请确认", Icon::Question, Buttons::OkCancel), Answer::Cancel);
    // Queue empty: the default answer, and without one the first button.
    EXPECT_EQ(Msg("删除?", "删除确认", Icon::Question, Buttons::YesNo, Answer::No), Answer::No);
    EXPECT_EQ(Msg("重试?", "提示", Icon::Warning, Buttons::RetryCancel), Answer::Retry);
    // With only a text given, the title is 提示, the icon Information and the answer Ok, as the
    // record of the fifth message shows.
    EXPECT_EQ(Msg("已保存"), Answer::Ok);

    const auto& shown = ShownMessages();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].text, "是否确定删除<大厅>?");
    EXPECT_EQ(shown[0].title, "删除确认");
    EXPECT_EQ(shown[0].icon, Icon::Question);
    EXPECT_EQ(shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(shown[0].answer, Answer::No);
    EXPECT_EQ(shown[4].title, "提示");
    EXPECT_EQ(shown[4].icon, Icon::Information);
    EXPECT_EQ(LastMessage(), "已保存");
    ClearShownMessages();
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(LastMessage(), "");
}

// A window destroyed while its grid has the focus: the grid's handlers, which reach the
// window's own controls, are not run once the window began to go.
TEST_F(UiTest, AClosingWindowsGridRunsNoHandler) {
    // Declared outside the block because the handlers hold it by reference and must still find it
    // alive if they run while the window is being deleted.
    int calls = 0;
    {
        // Made on the heap so that the test itself picks the moment of destruction, while the grid
        // has the focus.
        auto* w = new Window("FrmGrid", "Grid");
        w->resize(300, 200);
        auto* other = new QLineEdit(w);
        auto* grid = new FlexGrid("MSFlexGrid1", w);
        grid->move(0, 40);
        grid->onFocusOut = [&] { ++calls; };
        grid->onFocusIn = [&] { ++calls; };
        ASSERT_TRUE(ShowActive(w));
        grid->setFocus();
        ASSERT_TRUE(grid->hasFocus());
        // Giving the grid the focus may already have counted through onFocusIn. Starting again
        // from 0 makes the 1 below the focus-out alone.
        calls = 0;
        other->setFocus();  // alive, the handler runs
        EXPECT_EQ(calls, 1);
        grid->setFocus();
        calls = 0;
        // Deleting the window takes the focus from the grid. A handler run on the way would raise
        // the count from 0 and fail the check after the block.
        delete w;
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(UiTest, FocusComesBackAfterAMessageBoxOrAModalWindowCloses) {
    // The offscreen platform, like a station without a window manager, gives
    // no window back its activation on its own.
    Window main("FrmMain", "主窗口");
    main.resize(300, 200);
    auto* first = new QLineEdit(&main);
    auto* typed = new QLineEdit(&main);
    typed->move(0, 40);
    ASSERT_TRUE(ShowActive(&main));
    typed->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), typed);
    QStringList focusedWindows;  // the focus really goes to each box and dialog
    const auto watch = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
        // Focus inside the main window is left out, and so is a null widget, which means that
        // nothing has the focus. What remains are the names of the boxes and dialogs that really
        // received it.
        if (now && now->window() != &main) focusedWindows << now->window()->objectName();
    });

    ScriptAnswers({Answer::No});
    EXPECT_EQ(Msg("保存修改?", "提示", Icon::Question, Buttons::YesNo), Answer::No);
    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_EQ(QApplication::focusWidget(), typed);

    Window dialog("FrmDialog", "对话框", false, &main);
    auto* field = new QLineEdit(&dialog);
    // The driver runs inside ShowModal, so the message box in it is nested two deep: closing it
    // must lead back to the dialog's field, and closing the dialog back to the main window's.
    OnModal("FrmDialog", [&](QDialog* d) {
        field->setFocus();
        Msg("数量不能为空!");  // a message over the dialog gives the focus back to the dialog
        EXPECT_EQ(QApplication::focusWidget(), field);
        d->accept();
    });
    EXPECT_EQ(ShowModal(&dialog), QDialog::Accepted);
    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_EQ(QApplication::focusWidget(), typed);
    // The connection hangs on the application and its lambda holds the list and the main window by
    // reference, so it must not outlive them.
    QObject::disconnect(watch);
    EXPECT_TRUE(focusedWindows.contains("MsgBox")) << focusedWindows.join(',').toStdString();
    EXPECT_TRUE(focusedWindows.contains("FrmDialog")) << focusedWindows.join(',').toStdString();
    // The focus has to return to the field that had it, not just to the window's first field.
    EXPECT_EQ(first->hasFocus(), false);
}

TEST_F(UiTest, CaptionsFitTheirControlsAndGetTheirFontBackWhenShorter) {
    // A function button at its form's size: 700 by 550 twips.
    Window w("FrmCaptions", "标题");
    w.resize(400, 300);
    auto* add = new XpButton("SmartNetXpButton添加", "添加(&A)", &w);
    add->setFaceColor(0xC0C0C0);
    // The sizes are twips at 15 to the pixel, so the button sits at (16, 8) and is roughly 47 by
    // 37 pixels, too narrow for its caption in the usual font.
    add->setGeometry(TwipsRect(240, 120, 700, 550));
    auto* frame = new QGroupBox(QStringLiteral("网络数据库路径"), &w);
    frame->setGeometry(10, 100, 60, 80);
    auto* inFrame = new QLabel(QStringLiteral("路径"), frame);
    inFrame->setGeometry(5, 20, 50, 20);
    auto* label = new QLabel(QStringLiteral("折扣限制"), &w);
    QFont own = label->font();
    // A size set on the label itself: what comes back later must be these 12 points, not the
    // window's font. At 96 dpi they are 16 pixels, so four characters need about 64 of the 40
    // available, while the single one set later fits.
    own.setPointSize(12);
    label->setFont(own);
    label->setGeometry(10, 200, 40, 20);
    const QFont windowFont = w.font();
    // Showing the window is what fits the captions; FitCaptions is called only after the texts
    // change.
    ASSERT_TRUE(ShowActive(&w));

    // Measures the caption as displayed, without the mnemonic's ampersand, in the font the control
    // has now.
    auto fits = [](QWidget* c, int room) {
        return QFontMetrics(c->font()).horizontalAdvance(CaptionText(c)) <= room;
    };
    EXPECT_EQ(CaptionText(add), "添加(A)");
    EXPECT_TRUE(fits(add, add->width() - 2 - 2));  // a one-pixel border and at least one of padding
    EXPECT_TRUE(fits(label, label->width()));
    EXPECT_LT(label->font().pointSizeF(), 12);
    EXPECT_LT(frame->font().pointSizeF(), windowFont.pointSizeF());
    EXPECT_EQ(inFrame->font().pointSizeF(), windowFont.pointSizeF());  // the frame's children keep theirs

    // Shorter captions and wider controls take their own fonts again.
    label->setText(QStringLiteral("折"));
    frame->setTitle(QStringLiteral("编辑"));
    FitCaptions(&w);
    EXPECT_EQ(label->font().pointSizeF(), 12);
    EXPECT_EQ(frame->font(), windowFont);
    // An equal font alone would not prove this: a font set explicitly looks the same but no longer
    // follows the parent's.
    EXPECT_FALSE(frame->testAttribute(Qt::WA_SetFont));  // inherited again
    // Resizing the button is enough to refit it; no FitCaptions call follows.
    add->resize(200, add->height());
    EXPECT_EQ(add->font(), windowFont);
}

TEST_F(UiTest, NestedModalDialogsAreDrivenAndAnUnhandledOneIsRejectedAtOnce) {
    Window outer("FrmOuter", "外层");
    auto* open = new XpButton("SmartNetXpButton打开", "打开(&O)", &outer);
    // Neither Accepted (1) nor Rejected (0), so a click that never opened the inner window shows
    // up.
    int innerResult = -1;
    // The inner window lives on this handler's stack, which is sound only because ShowModal does
    // not return until that window is done.
    open->onClick = [&] {
        Window inner("FrmInner", "内层", false, &outer);
        auto* ok = new XpButton("SmartNetXpButton确认", "确认(&R)", &inner);
        ok->onClick = [&inner] { inner.accept(); };
        innerResult = ShowModal(&inner);
    };
    std::vector<QString> order;
    OnModal("FrmInner", [&](QDialog* d) {
        order.push_back(d->objectName());
        EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
        auto* ok = d->findChild<XpButton*>("SmartNetXpButton确认");
        ok->setFocus();
        PressKey(d, Qt::Key_Return);  // Enter on a focused function button presses it
    });
    OnModal("FrmOuter", [&](QDialog* d) {
        order.push_back(d->objectName());
        EXPECT_TRUE(d->isVisible());
        // Presses the outer button, whose handler runs the whole inner dialog before this call
        // returns. The Escape that follows therefore reaches the outer window, with the inner one
        // already accepted.
        PressKey(d, Qt::Key_O, Qt::AltModifier);  // the caption's mnemonic
        PressKey(d, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowModal(&outer), QDialog::Rejected);
    EXPECT_EQ(innerResult, QDialog::Accepted);
    EXPECT_EQ(order, (std::vector<QString>{"FrmOuter", "FrmInner"}));

    // No driver: rejected without a loop; a driver that leaves its dialog open
    // gets it closed for it. Both are recorded.
    Window lonely("FrmLonely", "无人");
    EXPECT_EQ(ShowModal(&lonely), QDialog::Rejected);
    EXPECT_FALSE(lonely.isVisible());
    Window forgotten("FrmForgotten", "忘记");
    OnModal("FrmForgotten", [](QDialog*) {});
    EXPECT_EQ(ShowModal(&forgotten), QDialog::Rejected);
    EXPECT_EQ(UnhandledModals(), (QStringList{"FrmLonely", "FrmForgotten"}));
    // Both were left unhandled on purpose; without this TearDown would fail the test for them.
    ClearModalDrivers();
}

TEST_F(UiTest, EnterAndF3MoveThroughChainedFieldsAndEnterOnTheLastConfirms) {
    FieldsWindow w;
    // Text already in the field makes it visible that moving there selects it: typing then gives
    // "Ab 3", not "Ab 3" joined to "old".
    w.f[1]->setText("old");
    OnModal("FrmFields", [&](QDialog*) {
        Window::focusField(w.f[0]);
        PressKey(&w, Qt::Key_Return);
        EXPECT_TRUE(w.f[1]->hasFocus());
        EXPECT_EQ(w.f[1]->selectedText(), "old");  // the first key typed replaces it
        TypeText(&w, "Ab 3");
        EXPECT_EQ(w.f[1]->text(), "Ab 3");
        PressKey(&w, Qt::Key_F3);
        EXPECT_TRUE(w.f[0]->hasFocus());
        PressKey(&w, Qt::Key_F3);  // nothing before the first field
        EXPECT_TRUE(w.f[0]->hasFocus());

        // A disabled field is skipped; the keypad's Enter counts as Enter.
        w.f[1]->setEnabled(false);
        PressKey(&w, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(w.f[2]->hasFocus());
        EXPECT_EQ(w.confirms, 0);
        PressKey(&w, Qt::Key_Return);
        EXPECT_EQ(w.confirms, 1);
        EXPECT_TRUE(w.f[2]->hasFocus());

        // A window's own key on one field wins over the chain.
        int f2 = 0;
        w.setFieldKey(w.f[2], Qt::Key_F2, [&] { ++f2; });
        // Enter on this last field would otherwise confirm. The count staying at 1 and the focus
        // going to the first field show that the window's own key replaced the chain's action.
        w.setFieldKey(w.f[2], Qt::Key_Return, [&] { Window::focusField(w.f[0]); });
        PressKey(&w, Qt::Key_F2);
        PressKey(&w, Qt::Key_Return);
        EXPECT_EQ(f2, 1);
        EXPECT_EQ(w.confirms, 1);
        EXPECT_TRUE(w.f[0]->hasFocus());

        // F4 opens a combo box's list.
        Window::focusField(w.combo);
        PressKey(&w, Qt::Key_F4);
        EXPECT_TRUE(w.combo->view()->isVisible());
        // The list is closed first so that the Escape below is for the window, not for an open
        // popup.
        w.combo->hidePopup();

        PressKey(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowModal(&w), QDialog::Rejected);
    EXPECT_EQ(w.escapes, 1);
}

TEST_F(UiTest, F1AsksTheWindowsHelpTopicAndNoHelpFileIsNoFailure) {
    SetHelpFile("/nonexistent/mdb/cash.hlp");
    FieldsWindow w;
    auto* other = new QLineEdit(&w);
    // A topic given to one control goes before the window's own: 130 on this field, 2000 on the
    // others.
    w.setHelpTopic(other, 130);
    OnModal("FrmFields", [&](QDialog*) {
        Window::focusField(w.f[1]);
        PressKey(&w, Qt::Key_F1);
        EXPECT_EQ(LastHelpTopic(), 2000);
        other->setFocus();
        PressKey(&w, Qt::Key_F1);
        EXPECT_EQ(LastHelpTopic(), 130);
        w.accept();
    });
    EXPECT_EQ(ShowModal(&w), QDialog::Accepted);
    EXPECT_TRUE(w.isHidden());
    // The help file is a setting of the whole process, and the fixture does not reset it.
    SetHelpFile(QString());
}

TEST_F(UiTest, AFieldsHelpLineGoesIntoItsStatusBarPanelOnFocus) {
    FieldsWindow w;
    OnModal("FrmFields", [&](QDialog*) {
        StatusBar* sb = w.findChild<StatusBar*>("StatusBar1");
        // A failed ASSERT leaves only this lambda, not the test. The dialog would then still be
        // open, be closed by ShowModal and be reported by TearDown too.
        ASSERT_EQ(sb, w.statusBar());
        EXPECT_GE(sb->panelCount(), 2);
        EXPECT_EQ(sb->geometry().bottom(), w.rect().bottom());
        w.f[0]->setFocus();
        EXPECT_EQ(sb->panelText(2), "回车:下一项     F3:上一项     F4:下拉菜单");
        PressKey(&w, Qt::Key_Return);  // the middle field has no line: it stays
        EXPECT_EQ(sb->panelText(2), "回车:下一项     F3:上一项     F4:下拉菜单");
        PressKey(&w, Qt::Key_Return);
        EXPECT_TRUE(w.f[2]->hasFocus());
        EXPECT_EQ(sb->panelText(2), "回车:确认     F1:帮助");
        sb->setPanelText(1, "operator");
        EXPECT_EQ(sb->panelText(1), "operator");
        // A panel number beyond the last gives an empty text.
        EXPECT_EQ(sb->panelText(9), "");
        w.reject();
    });
    ShowModal(&w);
}

TEST_F(UiTest, ColourNumbersHaveRedInTheLowByteAndTopBitNamesASystemColour) {
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    // Read from the top byte down this is blue FF, green 80, red 00, hence red 0, green 128, blue
    // 255.
    EXPECT_EQ(ToQColor(0xFF8000), QColor(0, 128, 255));
    EXPECT_EQ(FromQColor(QColor(0, 0, 255)), 0xFF0000u);
    EXPECT_EQ(FromQColor(ToQColor(0x123456)), 0x123456u);
    const QPalette pal = QApplication::palette();
    // With the top bit set, the low bits pick an entry of the application's palette instead of
    // being read as a colour.
    EXPECT_EQ(ToQColor(0x8000000F), pal.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(ToQColor(0x80000005), pal.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(ToQColor(0x80000008), pal.color(QPalette::Active, QPalette::Text));
    EXPECT_EQ(ToQColor(0x8000000D), pal.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(ToQColor(0x8000000E), pal.color(QPalette::Active, QPalette::HighlightedText));
    EXPECT_EQ(ToQColor(0x80000010), pal.color(QPalette::Active, QPalette::Dark));
    EXPECT_EQ(ToQColor(0x80000014), pal.color(QPalette::Active, QPalette::Light));

    // An input box paints its base, a button its face, a frame its window.
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* button = new XpButton("SmartNetXpButton确认", "确认", &form);
    SetBackColor(edit, 0x00FFFF);
    SetForeColor(edit, 0x0000FF);
    button->setFaceColor(0xFF0000);
    SetBackColor(&form, 0x00FF00);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(button->palette().color(QPalette::Button), QColor(0, 0, 255));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 255, 0));
}

TEST_F(UiTest, TwipsAreFifteenPerPixelAt96Dpi) {
    // The numbers below hold only at this resolution: 1440 twips to the inch over 96 pixels is 15
    // each. Elsewhere the test stops here.
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
    EXPECT_EQ(TwipsToPixelsX(1440), 96);
    EXPECT_EQ(TwipsToPixelsY(15), 1);
    // 2000 / 15 is 133.3, and the fraction is dropped.
    EXPECT_EQ(TwipsToPixelsX(2000), 133);
    EXPECT_EQ(TwipsToPixelsX(0), 0);
    EXPECT_EQ(PixelsToTwipsX(400), 6000);
    EXPECT_EQ(PixelsToTwipsY(1), 15);
}

TEST_F(UiTest, TreeNodesAreFoundByKeyAndNumberedInTheOrderAdded) {
    TreeView t("TreeView1");
    ASSERT_NE(t.addNode("", "C1", "饮料"), nullptr);
    ASSERT_NE(t.addNode("C1", "C1-01", "啤酒"), nullptr);
    ASSERT_NE(t.addNode("", "C2", "烟"), nullptr);
    ASSERT_NE(t.addNode("C1-01", "C1-01-01", "罐装"), nullptr);
    // A key already in use and a parent that does not exist both give null and add nothing, so the
    // count stays at four.
    EXPECT_EQ(t.addNode("", "C2", "again"), nullptr);
    EXPECT_EQ(t.addNode("C9", "C9-1", "orphan"), nullptr);
    EXPECT_EQ(t.nodeCount(), 4);
    EXPECT_EQ(t.topLevelItemCount(), 2);
    EXPECT_EQ(t.node("C1-01")->parent(), t.node("C1"));
    EXPECT_EQ(t.nodeIndex("C1"), 1);
    // Numbers follow the order of adding, not the place in the tree: C1 is 1, C1-01 is 2, C2 is 3
    // and C1-01-01, though under C1, is 4. An unknown key has number 0.
    EXPECT_EQ(t.nodeIndex("C1-01-01"), 4);
    EXPECT_EQ(t.nodeIndex("nothing"), 0);
    EXPECT_EQ(t.keyAt(3), "C2");
    EXPECT_EQ(t.keyAt(5), "");

    EXPECT_EQ(t.selectedKey(), "");
    t.selectKey("C1-01-01");
    EXPECT_EQ(t.selectedKey(), "C1-01-01");
    EXPECT_TRUE(t.node("C1-01")->isExpanded());
    // An unknown key leaves the selection as it was, on node 4.
    t.selectKey("nothing");
    EXPECT_EQ(t.selectedIndex(), 4);

    // Removing a node takes its children and closes the gap in the numbers.
    t.removeNode("C1-01");
    EXPECT_EQ(t.nodeCount(), 2);
    EXPECT_EQ(t.node("C1-01-01"), nullptr);
    EXPECT_EQ(t.keyAt(2), "C2");
    t.selectIndex(2);
    EXPECT_EQ(t.selectedKey(), "C2");
    t.clearNodes();
    EXPECT_EQ(t.nodeCount(), 0);
    // Clearing frees the keys as well: C1 can be added again.
    EXPECT_NE(t.addNode("", "C1", "again"), nullptr);
}

TEST_F(UiTest, DatePickerCalendarAndTimer) {
    Window w("FrmDates", "日期");
    auto* picker = new DatePicker("DTPicker1", &w);
    picker->setValue(QDate(2024, 2, 29));
    EXPECT_EQ(picker->text(), "2024-02-29");
    // Being in a chain, even alone, lets the picker answer F4 by opening its calendar.
    w.chainFields({picker});
    OnModal("FrmDates", [&](QDialog*) {
        picker->setFocus();
        PressKey(&w, Qt::Key_F4);
        EXPECT_TRUE(picker->calendarWidget()->isVisible());
        // The calendar sits in a popup window of its own, which is hidden before the dialog
        // closes.
        picker->calendarWidget()->window()->hide();
        w.reject();
    });
    ShowModal(&w);

    MonthCalendar cal("Calendar1");
    QDate clicked;
    cal.onDayClicked = [&](QDate d) { clicked = d; };
    cal.clickDay(QDate(2024, 3, 5));
    EXPECT_EQ(clicked, QDate(2024, 3, 5));
    EXPECT_EQ(cal.selectedDate(), QDate(2024, 3, 5));

    Timer timer("Timer1");
    EXPECT_FALSE(timer.isActive());
    // The timer runs only while it is enabled and its interval is above zero. It starts enabled,
    // so setting an interval is enough to start it; at the end it is enabled again, but interval 0
    // keeps it still.
    timer.setInterval(10);
    EXPECT_TRUE(timer.isActive());
    timer.setEnabled(false);
    EXPECT_FALSE(timer.isActive());
    timer.setEnabled(true);
    timer.setInterval(0);
    EXPECT_FALSE(timer.isActive());
}

}  // namespace
