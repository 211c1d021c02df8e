#include "frontdesk/frm点菜备注.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>

namespace {
const char* kTable = "点菜备注";
const char* kColumn = "备注";
constexpr int kColRemark = 2;
}  // namespace

void frm点菜备注::Run() {
    frm点菜备注 w;
    w.Form_Load();
    ui::ShowModal(&w);
}

frm点菜备注::frm点菜备注() : ui::Window("frm点菜备注", QStringLiteral("点菜备注")) {
    setFixedSize(ui::TwipsToPixelsX(4800), ui::TwipsToPixelsY(6000));

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    Frame2->setAutoFillBackground(true);
    Frame2->setGeometry(ui::TwipsRect(0, 0, 4800, 750));
    SmartNetXpButton添加 = new ui::XpButton("SmartNetXpButton添加", QStringLiteral("添加(&A)"), Frame2);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame2);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), Frame2);
    int x = 300;
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton取消}) {
        b->setGeometry(ui::TwipsRect(x, 120, 1000, 550));
        x += 1400;
    }

    Frame1 = new QGroupBox(QStringLiteral("编辑"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setAutoFillBackground(true);
    Frame1->setGeometry(ui::TwipsRect(240, 840, 4320, 700));
    Label1 = new QLabel(QStringLiteral("点菜备注"), Frame1);
    Label1->setObjectName("Label1");
    Label1->setGeometry(ui::TwipsRect(150, 330, 900, 255));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(50);
    Text1->setGeometry(ui::TwipsRect(1100, 290, 3050, 300));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(240, 1640, 4320, 3900));
    MSFlexGrid1->setRows(1);
    statusBar()->setObjectName("StatusBar1");

    // The grid comes first, so it holds the focus when the window is shown.
    setTabOrder(MSFlexGrid1, Text1);
    setTabOrder(Text1, SmartNetXpButton添加);

    // Entering the field, by key or by mouse, selects its whole text.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == Text1) Text1->selectAll();
    });

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    OnGridEnterEscape(MSFlexGrid1, [this] { ui::Window::focusField(Text1); }, [this] { SmartNetXpButton取消_Click(); });
    setFieldKey(Text1, Qt::Key_Return, [this] { SaveRemark(); });
    setFieldKey(Text1, Qt::Key_Escape, [this] { Text1_Escape(); });

    SmartNetXpButton添加->onClick = [this] { SmartNetXpButton添加_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void frm点菜备注::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    UseListColours(MSFlexGrid1);
    // Without the file every action does nothing.
    menu_ = OpenOrTell(MenuDbPath());
    refresh();
    SetColor();
    SetShow();
    MSFlexGrid1->setFocus();
    MSFlexGrid1_RowColChange();
}

void frm点菜备注::refresh() {
    LoadTable(Dat备注, menu_, QString::fromUtf8(kTable));
    BindRecords(MSFlexGrid1, Dat备注, following_, {QStringLiteral("编号"), QString::fromUtf8(kColumn)});
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, 0);
    MSFlexGrid1->setColWidthTwips(kColRemark, 4000);
}

void frm点菜备注::SetShow() {
    Text1->setText(Dat备注 && Dat备注->hasCurrent() ? Dat备注->text(kColumn) : QString());
}

void frm点菜备注::Adjst() {
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kColRemark);
}

void frm点菜备注::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton取消}) b->setFaceColor(MenuColor);
}

void frm点菜备注::MSFlexGrid1_RowColChange() {
    if (following_ || !hasRows() || !FollowGridRow(MSFlexGrid1, Dat备注)) return;
    following_ = true;
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    SetShow();
    Adjst();
    following_ = false;
}

void frm点菜备注::Text1_Escape() {
    // Drops what was typed; the stored remark stays as it is.
    Text1->clear();
    Text1->selectAll();
}

void frm点菜备注::SaveRemark() {
    if (!hasRows() || !FollowGridRow(MSFlexGrid1, Dat备注)) return;
    const int row = MSFlexGrid1->row();
    try {
        Dat备注->edit();
        Dat备注->setField(kColumn, Text1->text());  // as typed: not trimmed, the empty text included
        Dat备注->update();
    } catch (const std::exception& e) {
        Dat备注->cancelUpdate();
        ShowDbError(e);
    }
    refresh();
    ReselectRow(MSFlexGrid1, row);
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void frm点菜备注::SmartNetXpButton添加_Click() {
    if (!menu_) return;
    qint64 id = 0;
    try {
        id = AddEmptyRow(menu_, QString::fromUtf8(kTable), QString::fromUtf8(kColumn));
    } catch (const std::exception& e) {
        ShowDbError(e);
        refresh();
        MSFlexGrid1_RowColChange();
        MSFlexGrid1->setFocus();
        return;
    }
    refresh();
    if (!hasRows()) return;
    // Ours is the last row unless another workstation added one meanwhile.
    SelectRowById(MSFlexGrid1, *Dat备注, id);
    MSFlexGrid1_RowColChange();
    ui::Window::focusField(Text1);
}

void frm点菜备注::SmartNetXpButton删除_Click() {
    if (!hasRows() || !FollowGridRow(MSFlexGrid1, Dat备注)) return;
    const int row = MSFlexGrid1->row();
    // Named by the stored text: that is the row deleted, whatever the field holds now.
    const ui::Answer a = ui::Msg(QStringLiteral("是否确定删除<") + Dat备注->text(kColumn) + QStringLiteral(">?"),
                                 QStringLiteral("删除确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    if (a != ui::Answer::Yes) {
        MSFlexGrid1_RowColChange();
        MSFlexGrid1->setFocus();
        return;
    }
    try {
        Dat备注->deleteCurrent();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    refresh();
    StayOnRow(MSFlexGrid1, row);
    MSFlexGrid1->setFocus();
    MSFlexGrid1_RowColChange();
}

void frm点菜备注::SmartNetXpButton取消_Click() {
    hide();
    reject();
}
