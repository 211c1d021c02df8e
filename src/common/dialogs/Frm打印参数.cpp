/*
 * Edits the row of 餐饮打印宽度 named by PrintKey in the menu database: font sizes, margins, column
 * widths and printer. Form_Load has SetShow fill and place the boxes, with SetXY stepping from
 * cell to cell, and then sets the printer from a query of its own. Confirming finds the row again,
 * parses and limits the numbers and stores them. It then copies the 单价 width and the printer into
 * the shared CashPrintWidths, so these take effect without reading the row again.
 */
#include "common/dialogs/Frm打印参数.h"

#include "common/Convert.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <algorithm>

namespace {
// `length` goes to the box as it is created. `always` shows a field whatever its stored value;
// `keepNegative` lets a negative number be stored, which only the two margins 上眉 and 左眉 do.
struct Spec {
    const char* column;
    const char* box;
    const char* label;
    const char* labelName;
    int length;
    bool always;
    bool keepNegative;
};
const Spec kFields[] = {
    {"字大小", "Text3", "表格字", "Label3", 2, true, false},   {"标题字大小", "Text12", "标题字", "Label12", 2, true, false},
    {"上眉", "Text5", "上边距", "Label5", 4, true, true},      {"左眉", "Text15", "左边距", "Label15", 4, false, true},
    {"名称", "Text2", "名  称", "Label2", 4, false, false},    {"数量", "Text7", "数  量", "Label7", 4, false, false},
    {"单位", "Text6", "单  位", "Label6", 4, false, false},    {"金额", "Text8", "金  额", "Label8", 4, false, false},
    {"单价", "Text4", "单  价", "Label16", 4, false, false},   {"台号", "Text1", "台  号", "Label1", 4, false, false},
    {"日期", "Text13", "日  期", "Label17", 5, false, false},  {"经办人", "Text14", "姓  名", "Label18", 4, false, false},
    {"编号", "Text11", "编  号", "Label11", 5, false, false},  {"分类", "Text10", "分  类", "Label10", 5, false, false},
    {"行数", "Text9", "行  数", "Label9", 4, false, false},
};
// In twips; SetXY steps 855 + 540 + 300 + 300 = 1995 across and 180 + 200 = 380 down.
constexpr int kSpace = 100, kBoxW = 855, kBoxH = 270, kLabelW = 540, kLabelH = 180;

constexpr NumberRule kWidthRule{.leading = true, .required = false};

// Stored values are 16-bit; what a five-character box can hold beyond that is held at the range end.
int whole16(double typed) {
    // Limited before the cast, because converting a double outside the range of int is undefined.
    // 99999 becomes 32767.
    const double v = RoundHalfEven(typed);
    return int(std::clamp(v, -32768.0, 32767.0));
}
}  // namespace

Frm打印参数& Frm打印参数::Instance() { return ui::KeptWindow([] { return new Frm打印参数(); }); }

void Frm打印参数::Run() { ui::ShowLoaded(Instance()); }

Frm打印参数::Frm打印参数() : ui::Window("Frm打印参数", QStringLiteral("打印参数")) {
    auto px = [](int t) { return ui::TwipsToPixelsX(t); };
    auto py = [](int t) { return ui::TwipsToPixelsY(t); };
    setFixedSize(px(7440), py(4500));
    Label4 = new QLabel(this);
    Label4->setObjectName("Label4");
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setGeometry(px(120), py(60), px(7200), py(240));
    Frame2 = new QGroupBox(QStringLiteral("帐单打印机设置"), this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(px(120), py(340), px(7200), py(3300));
    for (const Spec& s : kFields) {
        // Label and box start at 0,0 and are placed by SetShow; the printer controls below have
        // fixed places, as the window does not change its size.
        auto* label = ui::NewLabel(s.labelName, s.label, Frame2, ui::TwipsRect(0, 0, kLabelW, kLabelH + 40));
        auto* box = ui::NewField(s.box, s.length, Frame2, ui::TwipsRect(0, 0, kBoxW, kBoxH));
        fields.push_back({{s.column, box, label}, s.always, s.keepNegative});
    }
    Label13 = new QLabel(QStringLiteral("打 印 机"), Frame2);
    Label13->setObjectName("Label13");
    Label13->setGeometry(px(180), py(2500), px(kLabelW + 200), py(kLabelH + 40));
    Combo1 = new QComboBox(Frame2);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(true);
    Combo1->setGeometry(px(900), py(2450), px(3600), py(300));
    Label14 = new QLabel(QStringLiteral("打印机参数空为缺省打印机"), Frame2);
    Label14->setObjectName("Label14");
    Label14->setGeometry(px(900), py(2850), px(4000), py(kLabelH + 40));
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), this);
    SmartNetXpButton确认->setGeometry(px(2200), py(3800), px(1050), py(330));
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), this);
    SmartNetXpButton取消->setGeometry(px(3800), py(3800), px(1050), py(330));
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

QLineEdit* Frm打印参数::box(const QString& column) const { return WidthBox(fields, column); }

void Frm打印参数::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SmartNetXpButton确认->setFaceColor(FormBackColor);
    SmartNetXpButton取消->setFaceColor(FormBackColor);
    ui::SetBackColor(Frame2, AreaColor);
    Label4->setText(PrintKey);
    SetShow();
    Combo1->clear();
    Combo1->addItems(print::installedPrinters());
    auto c = db::Connection::open(MenuDbPath());
    QVariant printer = c->scalar("SELECT 打印机 FROM 餐饮打印宽度 WHERE 内容=? ORDER BY rowid LIMIT 1", {PrintKey});
    // Has to follow addItems, which selects the first printer of an empty list and shows its name.
    // A missing row or an empty cell gives an empty text, which Label14 explains as the default
    // printer.
    Combo1->setEditText(printer.isNull() ? QString() : printer.toString());
}

// Goes to the next cell, three to a row. From 180, 405 the first call gives 2175, 405; the third
// wraps to 180, 785.
void Frm打印参数::SetXY() {
    if (++col_ > 2) {
        col_ = 0;
        ++row_;
    }
    x_ = 180 + col_ * (kBoxW + kLabelW + 3 * kSpace + 300);
    y_ = 405 + row_ * (kLabelH + 2 * kSpace);
}

void Frm打印参数::SetShow() {
    auto c = db::Connection::open(MenuDbPath());
    db::Rows r = c->query("SELECT * FROM 餐饮打印宽度 WHERE 内容=? ORDER BY rowid LIMIT 1", {PrintKey});
    // The cursor keeps its position between loads, so it goes back to the first cell before fields
    // are placed.
    col_ = 0;
    row_ = 0;
    x_ = 180;
    y_ = 405;
    for (Field& f : fields) f.box->setText(WidthCell(r, f.column));
    // Tests the stored cell, not the text in the box. A negative 名称 is hidden and 0 is shown,
    // while a negative 上眉 stays in view because it is alwaysShown.
    PlaceWidthFields(
        fields, [&r](const Field& f) { return f.alwaysShown || LeadingNumber(WidthCell(r, f.column)) >= 0; },
        [this] { SetXY(); }, x_, y_, kLabelW + kSpace);
}

void Frm打印参数::SmartNetXpButton确认_Click() {
    auto c = db::Connection::open(MenuDbPath());
    // Looked up by PrintKey in the same order as in SetShow, so when several rows share the name
    // the lowest rowid is both shown and written.
    QVariant id = c->scalar("SELECT rowid FROM 餐饮打印宽度 WHERE 内容=? ORDER BY rowid LIMIT 1", {PrintKey});
    if (id.isNull()) return;  // no such layout: nothing saved, the window stays open
    const std::optional<std::vector<double>> typed = TypedWidths(fields);
    // Must stay ahead of the price below, which relies on the boxes having been accepted.
    if (!typed) return;
    QLineEdit* priceBox = box("单价");
    // A hidden 单价 box is read leniently, and its negative mark ends as 0: -200 gives 0. isHidden
    // tells whether the box itself was hidden, whatever the state of the window around it. The
    // typed value of a shown box is dereferenced without a test, which holds only after
    // TypedWidths has succeeded.
    const int price = std::max(0, whole16(priceBox->isHidden() ? LeadingNumber(priceBox->text())
                                                               : *TypedNumber(priceBox->text(), kWidthRule)));
    // A negative width would hide its field at the next SetShow, so it is stored as 0 except for
    // the margins: -5 in 名称 gives 0, in 上眉 it stays -5.
    const auto stored = [](const Field& f, double typed) {
        const int v = whole16(typed);
        return v < 0 && !f.keepNegative ? 0 : v;
    };
    // Stored before CashPrintWidths is touched, so a database error leaves the shared values as
    // they were.
    StoreWidths(*c, QStringLiteral("餐饮打印宽度"), id, fields, *typed, stored, Combo1->currentText());
    // whole16 and max have already held the price between 0 and 32767, so the narrowing loses
    // nothing.
    CashPrintWidths.widths["单价"] = std::int16_t(price);
    CashPrintWidths.打印机 = Combo1->currentText();
    DataChanged = true;
    accept();
}

// CashPrintWidths and the table are written only on confirming, so leaving needs no more than the
// flag.
void Frm打印参数::SmartNetXpButton取消_Click() {
    DataChanged = false;
    reject();
}
