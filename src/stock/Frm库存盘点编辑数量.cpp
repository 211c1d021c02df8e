/*
 * Shows one stocktaking line with its goods and book quantity, takes a typed count and stores it.
 * Form_Load takes the line's number from the shared LineId, so that must be set before Run, and
 * SetShow then reads the line and its stock row, keeping the count columns as read. Confirming
 * hands the typed count and those columns to Stocktaking::StoreCount, whose status decides whether
 * the window closes or stays open. DataChanged carries the outcome out: it is true only after a
 * count was stored.
 */
#include "stock/Frm库存盘点编辑数量.h"

#include "common/EditedRecord.h"
#include "common/EntryText.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "goods/StockRecords.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "stock/Stocktaking.h"

using stock::Stocktaking;

namespace {
// Colour values hold blue in the high byte and red in the low one: 0x0000FF is full red, and
// 0xFFFFC0 is full blue and green with red at C0.
constexpr Colour kRed = 0x0000FF, kLightBlue = 0xFFFFC0;
const QString kCaption = QStringLiteral("盘点数量");
// A count is never below 0.
constexpr NumberRule kCountRule{.leading = true, .required = false, .kind = NumberKind::Quantity, .notNegative = true};

}  // namespace

void Frm库存盘点编辑数量::Run() { ui::RunLoaded<Frm库存盘点编辑数量>(); }

Frm库存盘点编辑数量::Frm库存盘点编辑数量() : ui::Window("Frm库存盘点编辑数量", QStringLiteral("盘点编辑数量")) {
    resize(ui::TwipsToPixelsX(6300), ui::TwipsToPixelsY(4700));
    statusBar()->setObjectName("StatusBar1");

    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(100, 60, 6000, 900));
    Label8 = ui::NewLabel("Label8", "盘点数量", Frame1, ui::TwipsRect(150, 380, 800, 280));
    Text5 = ui::NewField("Text5", 0, Frame1, ui::TwipsRect(1000, 330, 1500, 360));
    LimitTyping(Text5, 6);
    Label20 = ui::NewLabel("Label20", "库存数量", Frame1, ui::TwipsRect(3000, 380, 800, 280));
    Text14 = ui::NewField("Text14", 0, Frame1, ui::TwipsRect(3850, 330, 1500, 360));
    Text14->setReadOnly(true);
    ui::SetBackColor(Text14, kLightBlue);
    ui::SetForeColor(Text14, kRed);

    Frame3 = ui::NewGroup(this, "Frame3", "", ui::TwipsRect(100, 1000, 6000, 1900));
    // The order of the entries is the order on screen, and each pairs a caption label with the box
    // beside it. SetShow relies on these pairs when it fills captions and values separately.
    const struct {
        QLabel** label;
        const char* labelName;
        QLineEdit** box;
        const char* boxName;
    } goods[] = {{&Label6, "Label6", &Text8, "Text8"}, {&Label4, "Label4", &Text7, "Text7"},
                 {&Label7, "Label7", &Text2, "Text2"}, {&Label2, "Label2", &Text3, "Text3"},
                 {&Label22, "Label22", &Text4, "Text4"}, {&Label11, "Label11", &Text13, "Text13"}};
    int i = 0;
    for (const auto& g : goods) {
        // Two pairs stand in a row. For i = 3, i % 2 = 1 gives left 150 + 2950 = 3100 and i / 2 =
        // 1 gives top 250 + 520 = 770, so Label2 and Text3 are at the right of the second row.
        const int left = 150 + (i % 2) * 2950, top = 250 + (i / 2) * 520;
        *g.label = ui::NewLabel(g.labelName, "", Frame3, ui::TwipsRect(left, top + 50, 800, 280));
        *g.box = ui::NewField(g.boxName, 0, Frame3, ui::TwipsRect(left + 850, top, 1950, 360));
        (*g.box)->setReadOnly(true);
        ++i;
    }

    Frame4 = ui::NewGroup(this, "Frame4", "", ui::TwipsRect(100, 2950, 6000, 700));
    SmartNetXpButton确认明细 = ui::NewButton("SmartNetXpButton确认明细", "确认(&R)", Frame4, ui::TwipsRect(1500, 180, 1200, 400));
    SmartNetXpButton取消 = ui::NewButton("SmartNetXpButton取消", "取消(&Q)", Frame4, ui::TwipsRect(3300, 180, 1200, 400));
    SmartNetXpButton确认明细->onClick = [this] { SmartNetXpButton确认明细_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };

    onFieldEntered({Text5}, [this](QWidget*) { Text5->selectAll(); });
    setFieldKey(Text5, Qt::Key_Return, [this] { SmartNetXpButton确认明细_Click(); });
    CancelOnEscape(this, {Text5}, [this] { SmartNetXpButton取消_Click(); });
    setHelpLine(Text5, QStringLiteral("回车:确认 "), 1);
}

void Frm库存盘点编辑数量::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    statusBar()->setPanels(2, {{QString(), 6000}, {QString(), 0}});
    DataChanged = false;
    // The member keeps this window on the line it was opened for: SetShow and the confirm button
    // use lineId_, not the shared variable, which may be set again elsewhere.
    lineId_ = LineId;
    SetShow();
    setTabOrder(Text5, SmartNetXpButton确认明细);
    focusField(Text5);
    rememberEntry(Text5);  // a window not yet active reports no focus change
}

void Frm库存盘点编辑数量::SetShow() {
    // Each caption index must match the column put into the paired box below: caption 1 stands
    // beside 编码 in Text8, 2 beside 型号, 3 beside 名称, 4 beside 规格, 8 beside 产地 and 12 beside 颜色.
    Label6->setText(ItemCaptions[1]);
    Label4->setText(ItemCaptions[2]);
    Label7->setText(ItemCaptions[3]);
    Label2->setText(ItemCaptions[4]);
    Label22->setText(ItemCaptions[8]);
    Label11->setText(ItemCaptions[12]);
    // Both are declared outside the try so that a failed read leaves them empty. If the line
    // cannot be read, the window is locked below; if only FindItem fails, the count can still be
    // entered.
    std::optional<db::FieldValues> line;
    std::optional<goods::StockRow> row;
    try {
        auto car = db::Connection::open(CarDbPath());
        line = Stocktaking::Line(*car, lineId_);
        if (line) row = goods::FindItem(*car, ValueOf(*line, QStringLiteral("库存编号")).toLongLong());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // A line that was deleted and a line that could not be read end alike: nothing can be
    // confirmed, and only cancelling is left.
    if (!line) {
        gone_ = true;
        Text5->setEnabled(false);
        SmartNetXpButton确认明细->setEnabled(false);
        return;
    }
    // SetShow runs again after a conflict, so the old values must go first; otherwise each column
    // would be listed twice, with the outdated value ahead of the new one.
    asRead_.clear();
    for (const QString& c : Stocktaking::CountColumns()) asRead_.emplace_back(c, ValueOf(*line, c));
    Text5->setText(NumberText(ValueOf(*line, QStringLiteral("盘存数量")).toDouble()));
    Text14->setText(NumberText(ValueOf(*line, QStringLiteral("库存数量")).toDouble()));
    // A stock row gone meanwhile leaves the goods fields empty.
    const auto text = [&](const char* column) { return row ? row->text(QString::fromUtf8(column)) : QString(); };
    Text2->setText(text("名称"));
    Text3->setText(text("规格"));
    Text4->setText(text("产地"));
    Text7->setText(text("型号"));
    Text8->setText(text("编码"));
    Text13->setText(text("颜色"));
}

void Frm库存盘点编辑数量::SmartNetXpButton确认明细_Click() {
    if (gone_) return;
    const std::optional<double> counted = NumberFieldValue(Text5, kCaption, kCountRule);
    if (!counted) return;  // told; nothing stored
    stock::Count stored;
    try {
        // asRead_ goes along with the count so that the store can compare it with what the line
        // holds now and answer ChangedMeanwhile.
        stored = Stocktaking::StoreCount(lineId_, *counted, asRead_);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    // Any status but Done keeps the window open. After ChangedMeanwhile SetShow also replaces the
    // typed count with the stored one, so the clerk has to type it again; the other statuses leave
    // the typed text alone.
    if (stored.status != stock::SheetStatus::Done) {
        ui::Msg(stock::MessageOf(stored.status), QStringLiteral("提示"), ui::Icon::Information);
        // What another workstation stored is shown, and the next 确认 writes over it.
        if (stored.status == stock::SheetStatus::ChangedMeanwhile) SetShow();
        return;
    }
    DataChanged = true;
    hide();
    accept();
}

// The button, Escape in Text5 and the window's own onEscape all end here, so every one of them
// leaves DataChanged false.
void Frm库存盘点编辑数量::SmartNetXpButton取消_Click() {
    DataChanged = false;
    hide();
    reject();
}

void Frm库存盘点编辑数量::SetColor() {
    ui::SetBackColor(Frame4, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton确认明细, SmartNetXpButton取消}) b->setFaceColor(MenuColor);
    ui::SetBackColor(Frame3, AreaColor);
    ui::SetBackColor(Frame1, AreaColor);
}
