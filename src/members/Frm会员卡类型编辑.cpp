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
constexpr int kColType = 1;
const char* kHelpGrid = "回车:编辑     F1:帮助     ESC:返回";
}  // namespace

void Frm会员卡类型编辑::Run() { ui::RunLoaded<Frm会员卡类型编辑>(); }

Frm会员卡类型编辑::Frm会员卡类型编辑()
    : ListEditorFrame("Frm会员卡类型编辑", QStringLiteral("会员卡类型编辑"), {.lastCol = kColType}) {
    setFixedSize(ui::TwipsToPixelsX(4800), ui::TwipsToPixelsY(6400));

    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(0, 0, 4800, 750));
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), Frame2);
    SmartNetXpButton添加 = new ui::XpButton("SmartNetXpButton添加", QStringLiteral("添加(&A)"), Frame2);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame2);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), Frame2);
    ui::PlaceInRow({SmartNetXpButton确认, SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton返回},
                   {120, 120, 1000, 550, 1150});

    Frame1 = ui::NewGroup(this, "Frame1", "编辑", ui::TwipsRect(240, 840, 4320, 700));
    Label1 = ui::NewLabel("Label1", "会员类型", Frame1, ui::TwipsRect(150, 330, 900, 255));
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(1100, 290, 3050, 300));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(240, 1640, 4320, 4000));
    MSFlexGrid1->setRows(1);
    statusBar()->setObjectName("StatusBar1");

    // The list comes first, so it holds the focus when the window is shown.
    setTabOrder(MSFlexGrid1, Text1);
    setTabOrder(Text1, SmartNetXpButton确认);

    // Entering the name box, by key or by mouse, selects and remembers its text.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != Text1) return;
        entered_ = Text1->text();
        Text1->selectAll();
    });

    useList(&Dat类型, [this] { SmartNetXpButton返回_Click(); });
    MSFlexGrid1->onFocusIn = [this] { statusBar()->setPanelText(1, QString::fromUtf8(kHelpGrid)); };
    setFieldKey(Text1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text1, Qt::Key_Escape, [this] { Text1_Escape(); });
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm会员卡类型编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    UseListColours(MSFlexGrid1);
    openList(CardDbPath());
    SetColor();
    SetShow();
    statusBar()->setPanelText(1, QString());
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(5000));
}

void Frm会员卡类型编辑::refresh() {
    LoadTable(Dat类型, file_, QString::fromUtf8(kTable));  // stored order: a type just added is last
    bindList({QString::fromUtf8(kColumn)});
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(kColType, 3500);
}

void Frm会员卡类型编辑::SetShow() {
    Text1->setText(Dat类型 && Dat类型->hasCurrent() ? Dat类型->text(kColumn) : QString());
}

void Frm会员卡类型编辑::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton确认, SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
}

void Frm会员卡类型编辑::enterName() {
    // Remembered here as well: a window not yet active reports no focus change.
    entered_ = Text1->text();
    ui::Window::focusField(Text1);
}

void Frm会员卡类型编辑::Text1_Escape() {
    Text1->setText(entered_);
    Text1->selectAll();
}

void Frm会员卡类型编辑::writeFields(db::Recordset& rs) {
    rs.setField(kColumn, Text1->text());  // as typed: blanks and repeats included
}

qint64 Frm会员卡类型编辑::addNew() { return AddEmptyRow(file_, QString::fromUtf8(kTable), QString::fromUtf8(kColumn)); }

// Cards of this type keep the name they carry.
QString Frm会员卡类型编辑::deleteQuestion() {
    return QStringLiteral("是否确定删除<") + Dat类型->text(kColumn) + QStringLiteral(">?");
}

void Frm会员卡类型编辑::SmartNetXpButton返回_Click() {
    hide();
    reject();
}
