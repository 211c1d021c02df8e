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
constexpr int kColRemark = 2;
}  // namespace

void frm点菜备注::Run() { ui::RunLoaded<frm点菜备注>(); }

frm点菜备注::frm点菜备注() : ListEditorFrame("frm点菜备注", QStringLiteral("点菜备注"), {.lastCol = kColRemark}) {
    setFixedSize(ui::TwipsToPixelsX(4800), ui::TwipsToPixelsY(6000));

    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(0, 0, 4800, 750));
    SmartNetXpButton添加 = new ui::XpButton("SmartNetXpButton添加", QStringLiteral("添加(&A)"), Frame2);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame2);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), Frame2);
    ui::PlaceInRow({SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton取消}, {300, 120, 1000, 550, 1400});

    Frame1 = ui::NewGroup(this, "Frame1", "编辑", ui::TwipsRect(240, 840, 4320, 700));
    Label1 = ui::NewLabel("Label1", "点菜备注", Frame1, ui::TwipsRect(150, 330, 900, 255));
    Text1 = ui::NewField("Text1", 50, Frame1, ui::TwipsRect(1100, 290, 3050, 300));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(240, 1640, 4320, 3900));
    MSFlexGrid1->setRows(1);
    statusBar()->setObjectName("StatusBar1");

    // The grid comes first, so it holds the focus when the window is shown.
    setTabOrder(MSFlexGrid1, Text1);
    setTabOrder(Text1, SmartNetXpButton添加);

    selectOnFocus({Text1});
    useList(&Dat备注, [this] { SmartNetXpButton取消_Click(); });
    setFieldKey(Text1, Qt::Key_Return, [this] { SaveRemark(); });
    setFieldKey(Text1, Qt::Key_Escape, [this] { Text1_Escape(); });
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void frm点菜备注::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    UseListColours(MSFlexGrid1);
    openList(MenuDbPath());
    SetColor();
    SetShow();
}

void frm点菜备注::refresh() {
    LoadTable(Dat备注, file_, QString::fromUtf8(kTable));
    bindList({QStringLiteral("编号"), QString::fromUtf8(kColumn)});
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, 0);
    MSFlexGrid1->setColWidthTwips(kColRemark, 4000);
}

void frm点菜备注::SetShow() {
    Text1->setText(Dat备注 && Dat备注->hasCurrent() ? Dat备注->text(kColumn) : QString());
}

void frm点菜备注::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton取消}) b->setFaceColor(MenuColor);
}

void frm点菜备注::Text1_Escape() {
    // Drops what was typed; the stored remark stays as it is.
    Text1->clear();
    Text1->selectAll();
}

void frm点菜备注::writeFields(db::Recordset& rs) {
    rs.setField(kColumn, Text1->text());  // as typed: not trimmed, the empty text included
}

qint64 frm点菜备注::addNew() { return AddEmptyRow(file_, QString::fromUtf8(kTable), QString::fromUtf8(kColumn)); }

QString frm点菜备注::deleteQuestion() {
    return QStringLiteral("是否确定删除<") + Dat备注->text(kColumn) + QStringLiteral(">?");
}

void frm点菜备注::SmartNetXpButton取消_Click() {
    hide();
    reject();
}
