/*
 * Edits 类型表 in a grid with four fields above it, through overrides of ListEditorFrame. refresh
 * reads the table into Dat台面 and the grid, and showRow fills the fields from the current record.
 * Saving takes two steps that share hourly_ and minimum_: checkFields parses the two prices into
 * them and writeFields stores them, so writeFields relies on a successful checkFields before it.
 * addNew works on a recordset of its own, so a new row reaches Dat台面 when the table is next read.
 */
#include "setup/Frm系统设置台面类型.h"

#include "common/Convert.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <algorithm>

namespace {
const char* kTable = "类型表";
const char* kHelpGrid = "回车:编辑     F1:帮助     ESC:返回";
const char* kHelpNext = "回车:下一项     F1:帮助     F2:切换窗口";
const char* kHelpLast = "回车:确认     F1:帮助     F2:切换窗口";
constexpr int kHelpTopic = 2030;
}  // namespace

Frm系统设置台面类型& Frm系统设置台面类型::Instance() { return ui::KeptWindow([] { return new Frm系统设置台面类型(); }); }

void Frm系统设置台面类型::Run() { ui::ShowLoaded(Instance()); }

Frm系统设置台面类型::Frm系统设置台面类型()
    : ListEditorFrame("Frm系统设置台面类型", QStringLiteral("台面类型"), {.lastCol = 5, .keepTopOnConfirm = true}) {
    setFixedSize(ui::TwipsToPixelsX(5895), ui::TwipsToPixelsY(6135));

    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(0, 0, 5895, 500));
    SmartNetXpButton添加 = new ui::XpButton("SmartNetXpButton添加", QStringLiteral("添加(&A)"), Frame2);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame2);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), Frame2);
    ui::PlaceInRow({SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton返回}, {240, 80, 1000, 360, 1150});

    Frame1 = ui::NewGroup(this, "Frame1", "编辑", ui::TwipsRect(240, 720, 5415, 1095));
    auto label = [this](const char* name, const QString& text, int lx, int ly) {
        auto* l = new QLabel(text, Frame1);
        l->setObjectName(name);
        l->setGeometry(ui::TwipsRect(lx, ly, 800, 255));
        return l;
    };
    auto field = [this](const char* name, int length, int fx, int fy, int fw) {
        auto* t = new QLineEdit(Frame1);
        t->setObjectName(name);
        t->setMaxLength(length);
        t->setGeometry(ui::TwipsRect(fx, fy, fw, 300));
        return t;
    };
    Label1 = label("Label1", QStringLiteral("类型"), 120, 330);
    Text1 = field("Text1", 20, 600, 300, 1500);
    Label2 = label("Label2", QStringLiteral("人数"), 120, 690);
    Text2 = field("Text2", 20, 600, 660, 1500);
    Label3 = label("Label3", QStringLiteral("计时单价"), 2250, 330);
    // 32767 is QLineEdit's own default length, so it sets no real limit on the two prices;
    // LimitTyping below does that.
    Text3 = field("Text3", 32767, 3060, 300, 900);
    Label4 = label("Label4", QStringLiteral("最低消费"), 2250, 690);
    Text4 = field("Text4", 32767, 3060, 660, 900);
    // Amounts: typed up to the largest one, told by a beep past it, never cut.
    LimitTyping(Text3, kAmountTyping);
    LimitTyping(Text4, kAmountTyping);
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame1, ui::TwipsRect(4200, 380, 1000, 500));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(240, 2040, 5415, 3615));
    MSFlexGrid1->setRows(1);

    statusBar()->setObjectName("StatusBar1");
    for (QWidget* w : std::initializer_list<QWidget*>{MSFlexGrid1, Text1, Text2, Text3, Text4})
        setHelpTopic(w, kHelpTopic);
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpGrid));
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, Text3}) setHelpLine(w, QString::fromUtf8(kHelpNext));
    setHelpLine(Text4, QString::fromUtf8(kHelpLast));

    ui::SetTabChain({MSFlexGrid1, Text1, Text2, Text3, Text4, SmartNetXpButton确认});

    selectOnFocus({Text1, Text2, Text3, Text4});
    // Dat台面 is still empty here. Its address stays valid for the window's life, while the
    // recordset behind it is replaced or reset.
    useList(&Dat台面, [this] { SmartNetXpButton返回_Click(); });
    // Makes a key handler that moves to the given field. It copies the pointer when called, so the
    // fields must already have been created. Return then leads through 类型, 人数, 计时单价 and 最低消费.
    auto to = [](QLineEdit* t) { return [t] { ui::Window::focusField(t); }; };
    // Up in 类型 goes to the field beside it, 计时单价.
    setFieldKey(Text1, Qt::Key_Return, to(Text2));
    setFieldKey(Text1, Qt::Key_Down, to(Text2));
    setFieldKey(Text1, Qt::Key_Up, to(Text3));
    setFieldKey(Text2, Qt::Key_Return, to(Text3));
    setFieldKey(Text2, Qt::Key_Down, to(Text3));
    setFieldKey(Text2, Qt::Key_Up, to(Text1));
    setFieldKey(Text3, Qt::Key_Return, to(Text4));
    setFieldKey(Text3, Qt::Key_Down, to(Text4));
    setFieldKey(Text3, Qt::Key_Up, to(Text2));
    // In the last field Return confirms instead of moving on, and Down gets no handler.
    setFieldKey(Text4, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text4, Qt::Key_Up, to(Text3));
    for (QLineEdit* t : {Text1, Text2, Text3, Text4}) setFieldKey(t, Qt::Key_F2, [this] { focusGrid(); });
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm系统设置台面类型::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    statusBar()->setPanels(2, {{QStringLiteral("翎岫软件"), 900}, {QString(), 4500}});

    SetColor();
    UseListColours(MSFlexGrid1);

    // Cleared before the list is opened: a table without rows gives showRow nothing to show, and
    // text from an earlier showing would otherwise remain.
    for (QLineEdit* t : {Text1, Text2, Text3, Text4}) t->clear();
    openList(CashDbPath());
}

void Frm系统设置台面类型::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    SmartNetXpButton确认->setFaceColor(AreaColor);
    SmartNetXpButton确认->setCaptionColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton返回}) b->setFaceColor(MenuColor);
}

// Has to leave Dat台面 and the grid showing the same reading, so the table is loaded before bindList
// runs.
void Frm系统设置台面类型::refresh() {
    LoadTable(Dat台面, file_, QString::fromUtf8(kTable));
    bindList();
    // Fixed widths at every reading; none are stored.
    MSFlexGrid1->setColWidthTwips(0, 0);
    // Columns 0 and 1 are hidden by zero width. The other four take 1500 + 1500 + 830 + 830 = 4660
    // of the grid's 5415 twips.
    MSFlexGrid1->setColWidthTwips(1, 0);
    MSFlexGrid1->setColWidthTwips(2, 1500);
    MSFlexGrid1->setColWidthTwips(3, 1500);
    MSFlexGrid1->setColWidthTwips(4, 830);
    MSFlexGrid1->setColWidthTwips(5, 830);
}

// The captions differ from the column names: 计时单价 shows 房费单价 and 最低消费 shows 最底消费. The column names
// must stay spelled as they are here, since they are looked up in the table.
void Frm系统设置台面类型::showRow() {
    Text1->setText(Dat台面->text("类型"));
    Text2->setText(Dat台面->text("人数"));
    Text3->setText(Dat台面->text("房费单价"));
    Text4->setText(Dat台面->text("最底消费"));
}

// Uses a separate recordset, so a failure leaves Dat台面 and its current record alone. Nothing is
// caught here: a database error goes on to the caller.
qint64 Frm系统设置台面类型::addNew() {
    // The prices at the table's defaults.
    db::Recordset rs = db::Recordset::table(file_, QString::fromUtf8(kTable));
    rs.addNew();
    // QString("") is empty but not null, so the two texts are set to an empty string explicitly.
    rs.setField("类型", QString(""));
    rs.setField("人数", QString(""));
    rs.update();
    return rs.lastAddedId();
}

// The members are assigned after both prices have passed, so a refusal leaves the earlier pair
// untouched. When the first price fails the second is not looked at, and the operator deals with
// one field at a time.
bool Frm系统设置台面类型::checkFields() {
    // Both prices read the number they begin with; a text without one is refused, not taken for 0.
    const std::optional<double> hourly = AmountFieldValue(Text3, Label3, {.leading = true});
    if (!hourly) return false;
    const std::optional<double> minimum = AmountFieldValue(Text4, Label4, {.leading = true});
    if (!minimum) return false;
    hourly_ = *hourly;
    minimum_ = *minimum;
    return true;
}

// Stores the prices as the numbers checkFields parsed, not as the field texts, which may carry
// more than the number.
void Frm系统设置台面类型::writeFields(db::Recordset& rs) {
    rs.setField("类型", Text1->text());
    rs.setField("人数", Text2->text());
    rs.setField("房费单价", hourly_);
    rs.setField("最底消费", minimum_);
}

// Reads the stored 类型, not Text1. A row just added has an empty one, so its question reads
// "是否确定删除<>?".
QString Frm系统设置台面类型::deleteQuestion() {
    return QStringLiteral("是否确定删除<") + Dat台面->text("类型") + QStringLiteral(">?");
}

// Released in this order because the recordset was opened on file_; reject then closes the window.
void Frm系统设置台面类型::SmartNetXpButton返回_Click() {
    Dat台面.reset();
    file_.reset();
    reject();
}
