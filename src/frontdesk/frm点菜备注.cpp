/*
 * A modal editor for the remarks kept in column 备注 of table 点菜备注 in the menu database. The
 * constructor builds the buttons and the text field and ties keys and clicks to handlers,
 * Form_Load hands over the database path, and refresh reloads the rows and binds them to the grid.
 * The rest of the list handling comes from OneColumnListEditor.
 */
#include "frontdesk/frm点菜备注.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"


namespace {
const char* kTable = "点菜备注";
const char* kColumn = "备注";
// Grid column of the remark; it must agree with the field order and the widths set in refresh.
constexpr int kColRemark = 2;
}  // namespace

void frm点菜备注::Run() { ui::RunLoaded<frm点菜备注>(); }

frm点菜备注::frm点菜备注()
    : OneColumnListEditor("frm点菜备注", QStringLiteral("点菜备注"), {.lastCol = kColRemark}, kTable, kColumn) {
    setFixedSize(ui::TwipsToPixelsX(4800), ui::TwipsToPixelsY(6000));

    makeBar();
    SmartNetXpButton添加 = new ui::XpButton("SmartNetXpButton添加", QStringLiteral("添加(&A)"), Frame2);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame2);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), Frame2);
    ui::PlaceInRow({SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton取消}, {300, 120, 1000, 550, 1400});

    makeEditor("点菜备注", 50, 3900);
    setTabOrder(Text1, SmartNetXpButton添加);

    selectOnFocus({Text1});
    useRows(&Dat备注, [this] { SmartNetXpButton取消_Click(); });
    // Return saves the remark, while Escape only empties the field; closing is left to
    // SmartNetXpButton取消_Click.
    setFieldKey(Text1, Qt::Key_Return, [this] { SaveRemark(); });
    setFieldKey(Text1, Qt::Key_Escape, [this] { Text1_Escape(); });
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void frm点菜备注::Form_Load() { loadList(MenuDbPath()); }

void frm点菜备注::refresh() {
    LoadTable(Dat备注, file_, QString::fromUtf8(kTable));
    bindList({QStringLiteral("编号"), QString::fromUtf8(kColumn)});
    // Zero width hides columns 0 and 1, leaving the remark as the visible one.
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, 0);
    MSFlexGrid1->setColWidthTwips(kColRemark, 4000);
}

void frm点菜备注::Text1_Escape() {
    // Drops what was typed; the stored remark stays as it is.
    Text1->clear();
    Text1->selectAll();
}

// Ends the dialog with the rejected result and writes nothing itself.
void frm点菜备注::SmartNetXpButton取消_Click() {
    hide();
    reject();
}
