/*
 * Edits the quantity and unit cost of one stock row, or copies its item into another warehouse and
 * carries on with the copy. The caller names the row in StockId; readRow loads it into row_, and
 * SetShow fills the labels and boxes from there. 确认 checks the boxes, asks, and stores against
 * row_ as it was read, closing the window on success. 切换 keeps the window open and moves StockId
 * and row_ to the new row. Both set DataChanged only after something was stored, which tells the
 * caller to list again.
 */
#include "stock/Frm库存损益表编辑.h"

#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "goods/StockPosting.h"
#include "platform/db/JetText.h"
#include "platform/db/RecordSave.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

namespace {
const QString kHelp = QStringLiteral("回车:确认     F2:切换窗口");
const QString kAsk = QStringLiteral("添加确认");
const QString kGone = QStringLiteral("该记录已被其他工作站删除!");
constexpr NumberRule kQtyRule{.leading = true, .kind = NumberKind::Quantity, .notNegative = true};
// Unlike the quantity, the cost may be left empty, and this rule does not ask for it to be
// non-negative.
constexpr NumberRule kCostRule{.leading = true, .required = false, .kind = NumberKind::Price};

// A stored number as a box starts with it; a Null as the empty box.
QString boxText(const goods::StockRow& r, const QString& column) {
    return r.field(column).isNull() ? QString() : BoxNumberText(r.number(column));
}
}  // namespace

void Frm库存损益表编辑::Run() { ui::RunLoaded<Frm库存损益表编辑>(); }

Frm库存损益表编辑::Frm库存损益表编辑() : ui::Window("Frm库存损益表编辑", QStringLiteral("库存盘存表编辑")) {
    // The three areas are stacked with gaps of 60 twips: the button bar to 600, the goods from 660
    // to 2660, the entry area from 2720 to 4620. What remains of the 5300 is for the status bar.
    setFixedSize(ui::TwipsToPixelsX(6600), ui::TwipsToPixelsY(5300));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(60, 0, 6480, 600));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame2, ui::TwipsRect(100, 100, 1100, 400));

    // The goods: caption and value in two columns of four.
    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(60, 660, 6480, 2000));
    // Holds the addresses of the label members, so the loop below can create each label and store
    // it in its member at once.
    struct Pair {
        QLabel **caption, **value;
        const char *captionName, *valueName, *text;
    };
    const Pair pairs[] = {{&Label12, &Label11, "Label12", "Label11", "编码"}, {&Label1, &Label2, "Label1", "Label2", "名称"},
                          {&Label3, &Label4, "Label3", "Label4", "规格"},     {&Label5, &Label6, "Label5", "Label6", "型号"},
                          {&Label14, &Label13, "Label14", "Label13", "仓库"}, {&Label16, &Label15, "Label16", "Label15", "颜色"},
                          {&Label18, &Label17, "Label18", "Label17", "数量"}, {&Label19, &Label20, "Label19", "Label20", "成本"}};
    for (int i = 0; i < 8; ++i) {
        // The first four pairs go down the left column and the other four down the right. For i =
        // 5, 颜色, x is 3300 and y is 300 + 1 * 400 = 700, with the value 850 further right at 4150.
        const int x = i < 4 ? 150 : 3300, y = 300 + (i % 4) * 400;
        *pairs[i].caption = ui::NewLabel(pairs[i].captionName, pairs[i].text, Frame1, ui::TwipsRect(x, y, 800, 300));
        *pairs[i].value = ui::NewLabel(pairs[i].valueName, "", Frame1, ui::TwipsRect(x + 850, y, 2200, 300));
    }

    Frame3 = ui::NewGroup(this, "Frame3", "", ui::TwipsRect(60, 2720, 6480, 1900));
    Label9 = ui::NewLabel("Label9", "实际数量", Frame3, ui::TwipsRect(150, 380, 900, 300));
    Text2 = ui::NewField("Text2", 0, Frame3, ui::TwipsRect(1100, 340, 1500, 360));
    Label8 = ui::NewLabel("Label8", "实际成本", Frame3, ui::TwipsRect(150, 880, 900, 300));
    Text4 = ui::NewField("Text4", 0, Frame3, ui::TwipsRect(1100, 840, 1500, 360));
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(R)", Frame3, ui::TwipsRect(1100, 1340, 1100, 400));
    Frame4 = ui::NewGroup(Frame3, "Frame4", "", ui::TwipsRect(2800, 200, 3550, 1600));
    Label7 = ui::NewLabel("Label7", "仓  库", Frame4, ui::TwipsRect(120, 380, 700, 300));
    DBCombo2 = new ui::DataCombo("DBCombo2", false, Frame4);
    DBCombo2->setGeometry(ui::TwipsRect(850, 340, 2500, 360));
    SmartNetXpButton切换 = ui::NewButton("SmartNetXpButton切换", "切换(W)", Frame4, ui::TwipsRect(850, 940, 1100, 400));

    // The quantity box first, so it holds the focus when the window opens.
    ui::SetTabChain({Text2, Text4, SmartNetXpButton确认, DBCombo2, SmartNetXpButton切换, SmartNetXpButton返回});
    // Return leads from quantity to cost and from cost straight into the confirmation, so a row
    // can be entered without leaving the keyboard.
    setFieldKey(Text2, Qt::Key_Return, [this] { focusField(Text4); });
    setFieldKey(Text4, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text4, Qt::Key_Up, [this] { focusField(Text2); });
    // The help line's 切换窗口: between the figures and the warehouse to switch to.
    for (QLineEdit* t : {Text2, Text4}) setFieldKey(t, Qt::Key_F2, [this] { focusField(DBCombo2); });
    setFieldKey(DBCombo2, Qt::Key_F2, [this] { focusField(Text2); });
    setHelpLine(Text2, kHelp, 1);
    setHelpLine(Text4, kHelp, 1);
    onFieldEntered({Text2, Text4}, [](QWidget* w) { static_cast<QLineEdit*>(w)->selectAll(); });

    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton切换->onClick = [this] { SmartNetXpButton切换_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm库存损益表编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    // Filled before SetShow, which sets the box to the warehouse of the row.
    lookup::FillOrTell(DBCombo2, [] { return lookup::Warehouses(); });
    statusBar()->setPanels(2, {{QString(), 5000}});
    // Copied to a local, so looking up the first row leaves the shared StockId at 0. If that
    // lookup fails, the error is told and id stays 0 for readRow.
    qint64 id = StockId;
    try {
        // Without a row named, the first row of the table.
        if (id == 0) id = db::Connection::open(CarDbPath())->scalar("SELECT min(编号) FROM 库存表").toLongLong();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    readRow(id);
    SetShow();
    Text2->setFocus();
    DataChanged = false;
}

// Each button takes the colour of the area it sits on: 确认 and 切换 that of the entry frames, 返回 that
// of the bar.
void Frm库存损益表编辑::SetColor() {
    for (QWidget* f : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Frame4)})
        ui::SetBackColor(f, AreaColor);
    SmartNetXpButton确认->setFaceColor(AreaColor);
    SmartNetXpButton切换->setFaceColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    SmartNetXpButton返回->setFaceColor(MenuColor);
}

// row_ is emptied first, so a failed read leaves no row at all instead of the previous one, which
// a later 确认 would then store to. An error and a missing row look the same afterwards: row_ is
// empty.
void Frm库存损益表编辑::readRow(qint64 id) {
    row_.reset();
    try {
        row_ = goods::FindItem(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

// Four captions follow the operator's renamed ones, and 仓库 does so in front of the warehouse box.
// Quantity and cost appear twice, as stored in the labels and as the starting text of the boxes,
// so the old figures stay in view while new ones are typed.
void Frm库存损益表编辑::SetShow() {
    Label12->setText(ItemCaptions[1]);
    Label1->setText(ItemCaptions[3]);
    Label3->setText(ItemCaptions[4]);
    Label5->setText(ItemCaptions[2]);
    Label7->setText(ItemCaptions[9]);
    // A row gone meanwhile shows empty boxes.
    const goods::StockRow none;
    const goods::StockRow& r = row_ ? *row_ : none;
    const std::pair<QLabel*, const char*> values[] = {{Label11, "编码"}, {Label2, "名称"}, {Label4, "规格"},
                                                      {Label6, "型号"},  {Label13, "仓库"}, {Label15, "颜色"},
                                                      {Label17, "数量"}, {Label20, "成本"}};
    for (auto [label, column] : values) label->setText(r.text(QString::fromUtf8(column)));
    DBCombo2->setText(r.text(QStringLiteral("仓库")));
    Text2->setText(boxText(r, QStringLiteral("数量")));
    Text4->setText(boxText(r, QStringLiteral("成本")));
}

// Tests and tells in one step, so callers just return on false. 切换 also calls it for the message
// alone, after emptying row_ itself.
bool Frm库存损益表编辑::rowThere() {
    if (row_) return true;
    ui::Msg(kGone, QStringLiteral("提示"), ui::Icon::Warning);
    return false;
}

void Frm库存损益表编辑::SmartNetXpButton确认_Click() {
    // Both boxes by the entry rule before the question: "1 000" or "abc" is never stored as 0.
    const std::optional<double> qty = NumberFieldValue(Text2, Label9, kQtyRule);
    if (!qty) return;
    // Entry errors are dealt with before the row is looked at, and rowThere must pass before row_
    // is dereferenced below.
    const std::optional<double> cost = NumberFieldValue(Text4, Label8, kCostRule);
    if (!cost || !rowThere()) return;
    const QString name = row_->text(QStringLiteral("名称"));
    if (ui::Msg(QStringLiteral("是否确认'") + row_->text(QStringLiteral("仓库")) + QStringLiteral("' 中'") + name +
                    QStringLiteral("' 数量为:") + Text2->text() + QStringLiteral(",成本为:") + Text4->text(),
                kAsk, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes) != ui::Answer::Yes)
        return;
    // Written after the operator's Yes but before the store, so the entry records what was
    // confirmed, not that it was saved.
    WriteActionLog(name + QStringLiteral("盘点数量") + Text2->text());
    goods::SaveResult r = goods::SaveResult::Gone;
    try {
        // The whole row as read goes along with the new figures, and the answer can be
        // ChangedMeanwhile. row_ must therefore not be altered between reading and storing.
        r = goods::StockPosting::SetOpening(row_->id(), *qty, *cost, *row_);
    } catch (const std::exception& e) {
        ShowDbError(e);  // nothing stored
        return;
    }
    // Only Saved closes the window. The other two results tell the operator and leave the boxes
    // and row_ as they are, with DataChanged untouched.
    switch (r) {
    case goods::SaveResult::Saved:
        DataChanged = true;
        hide();
        accept();
        return;
    case goods::SaveResult::ChangedMeanwhile:
        ui::Msg(db::ChangedMeanwhileMessage(), QStringLiteral("提示"), ui::Icon::Warning);
        return;
    case goods::SaveResult::Gone: ui::Msg(kGone, QStringLiteral("提示"), ui::Icon::Warning); return;
    }
}

// For an item held in one warehouse with another chosen in the box: no row is found there, the
// operator says Yes, the row is copied, and the editor then shows the copy. The quantity and cost
// typed so far are not stored on the way; SetShow replaces them with the copy's figures.
void Frm库存损益表编辑::SmartNetXpButton切换_Click() {
    if (!rowThere()) return;
    const QString target = DBCombo2->text();
    if (target.isEmpty()) return;  // the box names no warehouse of the list
    const QString code = row_->text(QStringLiteral("编码")), name = row_->text(QStringLiteral("名称"));
    try {
        // Its own warehouse, or one that has the item already: nothing, and no word.
        if (goods::FindItemExactly(code, name, target)) return;
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    // No is the preset answer here, unlike in 确认, because a Yes adds a row.
    if (ui::Msg(QStringLiteral("'") + name + QStringLiteral("' 在仓库'") + target +
                    QStringLiteral("' 中还没有定义，是否添加?"),
                kAsk, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
        return;
    goods::StockPosting::Copy copy;
    try {
        copy = goods::StockPosting::CopyToWarehouse(row_->id(), target);
    } catch (const std::exception& e) {
        ShowDbError(e);  // no row added; the shown row stays
        return;
    }
    switch (copy.outcome) {
    case goods::StockPosting::Copy::Outcome::Gone:
        // The source row is gone, so the labels and boxes are emptied before the message is shown.
        row_.reset();
        SetShow();
        rowThere();
        return;
    case goods::StockPosting::Copy::Outcome::Exists: return;  // another workstation added it meanwhile
    case goods::StockPosting::Copy::Outcome::Added: break;
    }
    // StockId follows the copy, so from here on the shared variable names the row being edited.
    // DataChanged is set now and not at 确认, because the new row exists even if its figures are
    // never confirmed.
    StockId = std::int32_t(copy.id);
    DataChanged = true;
    readRow(copy.id);
    SetShow();
    focusField(Text2);
}

// Leaves DataChanged alone: after a copy it is still true, and the caller lists again although the
// window was rejected.
void Frm库存损益表编辑::SmartNetXpButton返回_Click() {
    hide();
    reject();
}
