/*
 * Sets up a one-column list editor for the card types, leaving the general list handling to
 * OneColumnListEditor. This class supplies the table and column names, the layout, the re-read in
 * refresh and the name box's Enter and Esc keys. Dat类型 is the record source shared with the base,
 * which gets its address in the constructor, and entered_ carries the name box's text from gaining
 * the focus to a later Esc.
 */
#include "members/Frm会员卡类型编辑.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>

namespace {
const char* kTable = "会员类型";
const char* kColumn = "类型";
// The type name's grid position, right after the hidden column 0; it holds because refresh binds a
// single column.
constexpr int kColType = 1;
const char* kHelpGrid = "回车:编辑     F1:帮助     ESC:返回";
}  // namespace

void Frm会员卡类型编辑::Run() { ui::RunLoaded<Frm会员卡类型编辑>(); }

Frm会员卡类型编辑::Frm会员卡类型编辑()
    : OneColumnListEditor("Frm会员卡类型编辑", QStringLiteral("会员卡类型编辑"), {.lastCol = kColType}, kTable,
                          kColumn) {
    setFixedSize(ui::TwipsToPixelsX(4800), ui::TwipsToPixelsY(6400));

    makeBar();
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), Frame2);
    SmartNetXpButton添加 = new ui::XpButton("SmartNetXpButton添加", QStringLiteral("添加(&A)"), Frame2);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame2);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), Frame2);
    ui::PlaceInRow({SmartNetXpButton确认, SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton返回},
                   {120, 120, 1000, 550, 1150});

    makeEditor("会员类型", 0, 4000);
    setTabOrder(Text1, SmartNetXpButton确认);

    // Entering the name box, by key or by mouse, selects and remembers its text.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != Text1) return;
        entered_ = Text1->text();
        Text1->selectAll();
    });

    // The base receives a pointer to the member, so refresh must refill Dat类型 in place. The second
    // argument is the way out by Esc from the list.
    useRows(&Dat类型, [this] { SmartNetXpButton返回_Click(); });
    MSFlexGrid1->onFocusIn = [this] { statusBar()->setPanelText(1, QString::fromUtf8(kHelpGrid)); };
    setFieldKey(Text1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    // Esc in the name box undoes the typing and leaves the window open; it closes the window from
    // the list.
    setFieldKey(Text1, Qt::Key_Escape, [this] { Text1_Escape(); });
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm会员卡类型编辑::Form_Load() {
    loadList(CardDbPath());
    statusBar()->setPanelText(1, QString());
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(5000));
}

void Frm会员卡类型编辑::refresh() {
    LoadTable(Dat类型, file_, QString::fromUtf8(kTable));  // stored order: a type just added is last
    bindList({QString::fromUtf8(kColumn)});
    // Widths are set again with each re-read, right after the columns are bound.
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(kColType, 3500);
}

void Frm会员卡类型编辑::enterName() {
    // Remembered here as well: a window not yet active reports no focus change.
    entered_ = Text1->text();
    ui::Window::focusField(Text1);
}

// Selecting the restored text lets the next key typed replace it whole.
void Frm会员卡类型编辑::Text1_Escape() {
    Text1->setText(entered_);
    Text1->selectAll();
}

void Frm会员卡类型编辑::SmartNetXpButton返回_Click() {
    hide();
    reject();
}
