/*
 * Edits the row of 打印宽度 named by PrintKey through one text box per column and a printer list.
 * Form_Load fills the list and calls SetShow, which reads the row, remembers its rowid, fills the
 * boxes and lays out those in use. SetXY is the layout's cursor, and SetShow must reset it before
 * placing. Confirming parses the boxes, brings the numbers into range and stores them under the
 * remembered rowid; DataChanged tells the opener the outcome.
 */
#include "common/dialogs/Frm常用数据打印宽度.h"

#include "common/Convert.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/dialogs/DialogBar.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <algorithm>

namespace {
// `never` wins over everything and keeps a field off the dialog; `always` shows it even when its
// stored value is negative. With neither, the sign of the value decides. `box` becomes the
// widget's object name.
struct Spec {
    const char* column;
    const char* box;
    const char* label;
    int captionIndex;
    bool always;
    bool never;
};
const Spec kFields[] = {
    {"上眉", "Text1", "上    眉", 0, true, false},     {"左眉", "Text26", "左    眉", 0, false, false},
    {"字大小", "Text4", "字 大 小", 0, true, false},   {"标题大小", "Text16", "标题大小", 0, true, false},
    {"编码", "Text5", "", 1, false, false},            {"序号", "Text12", "序    号", 0, false, false},
    {"型号", "Text7", "", 2, false, false},            {"名称", "Text6", "", 3, false, false},
    {"规格", "Text8", "", 4, false, false},            {"单位", "Text15", "", 7, false, false},
    {"产地", "Text9", "", 8, false, false},            {"品牌", "Text10", "", 5, false, false},
    {"分类", "Text14", "分    类", 0, false, false},   {"车型", "Text11", "", 6, false, true},
    {"数量", "Text2", "数    量", 0, false, false},    {"金额", "Text18", "金    额", 0, false, false},
    {"仓库", "Text17", "仓    库", 0, false, false},   {"客户名称", "Text13", "单位名称", 0, false, false},
    {"单号", "Text19", "单据编号", 0, false, false},   {"类型", "Text20", "类    型", 0, false, false},
    {"日期", "Text21", "日    期", 0, false, false},   {"姓名", "Text22", "姓    名", 0, false, false},
    {"车牌号码", "Text23", "车牌号码", 0, false, false}, {"车辆品牌", "Text24", "车辆品牌", 0, false, false},
    {"车辆型号", "Text25", "车辆型号", 0, false, false}, {"备注", "Text3", "备    注", 0, false, false},
};
// In twips. SetXY builds its steps from them: 720 + 720 + 600 = 2040 from column to column, 180 +
// 200 = 380 from row to row.
constexpr int kBoxW = 720, kBoxH = 270, kLabelW = 720, kLabelH = 180;
}  // namespace

Frm常用数据打印宽度& Frm常用数据打印宽度::Instance() { return ui::KeptWindow([] { return new Frm常用数据打印宽度(); }); }

void Frm常用数据打印宽度::Run() { ui::ShowLoaded(Instance()); }

Frm常用数据打印宽度::Frm常用数据打印宽度() : ui::Window("Frm常用数据打印宽度", QStringLiteral("打印机项目宽度")) {
    auto px = [](int t) { return ui::TwipsToPixelsX(t); };
    auto py = [](int t) { return ui::TwipsToPixelsY(t); };
    // Only the width is settled here; SetShow sets the height, which depends on how many rows the
    // shown fields take.
    setFixedWidth(px(9495 + 120));
    const DialogBar bar = NewDialogBar(
        this, "Frame2", 9495, 500, {1290, 100, 1095, 300}, "返回(&Q)", [this] { SmartNetXpButton确认_Click(); },
        [this] { SmartNetXpButton返回_Click(); });
    Frame2 = bar.bar;
    SmartNetXpButton确认 = bar.confirm;
    SmartNetXpButton返回 = bar.back;
    Label14 = new QLabel(this);
    Label14->setObjectName("Label14");
    Label14->setAlignment(Qt::AlignCenter);
    Label14->setGeometry(px(360), py(600), px(8775), py(260));
    Frame1 = new QGroupBox(QStringLiteral("编辑"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(px(360), py(900), px(8775), py(3000));
    for (const Spec& s : kFields) {
        const QByteArray labelName = "Label_" + QByteArray(s.box);
        // Made at 0,0, because the place depends on which fields the layout uses and is given in
        // SetShow.
        auto* label = ui::NewLabel(labelName.constData(), s.label, Frame1, ui::TwipsRect(0, 0, kLabelW, kLabelH + 40));
        auto* box = ui::NewField(s.box, 0, Frame1, ui::TwipsRect(0, 0, kBoxW, kBoxH));
        fields.push_back({{s.column, box, label}, s.captionIndex, s.always, s.never});
    }
    Label28 = new QLabel(QStringLiteral("打 印 机"), Frame1);
    Label28->setObjectName("Label28");
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(true);
    Combo1->resize(px(4575), py(300));
    Label27 = new QLabel(QStringLiteral("打印机参数空为缺省打印机"), Frame1);
    Label27->setObjectName("Label27");
}

QLineEdit* Frm常用数据打印宽度::box(const QString& column) const { return WidthBox(fields, column); }

void Frm常用数据打印宽度::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    Label14->setText(PrintKey);
    Combo1->clear();
    // Filling an empty combo box selects its first entry and puts it in the edit field, so SetShow
    // has to come later to write the stored printer over it.
    Combo1->addItems(print::installedPrinters());
    SetColor();
    SetShow();
}

void Frm常用数据打印宽度::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    PaintDialogBar({Frame2, SmartNetXpButton确认, SmartNetXpButton返回});
}

// Moves to the next cell, four to a row. From the start at 120, 405 the first call gives 2160,
// 405; the fourth wraps to 120, 785.
void Frm常用数据打印宽度::SetXY() {
    if (++col_ > 3) {
        col_ = 0;
        ++row_;
    }
    x_ = 120 + col_ * (kBoxW + kLabelW + 600);
    y_ = 405 + row_ * (kLabelH + 200);
}

void Frm常用数据打印宽度::SetShow() {
    auto px = [](int t) { return ui::TwipsToPixelsX(t); };
    auto py = [](int t) { return ui::TwipsToPixelsY(t); };
    auto c = db::Connection::open(LocalDbPath());
    // rowid is named first so that it is column 0 of the result; the other cells are looked up by
    // name.
    db::Rows r = c->query("SELECT rowid AS rowid, * FROM 打印宽度 WHERE 内容=? ORDER BY rowid LIMIT 1", {PrintKey});
    // 0 stands for no row, and confirming then stores nothing.
    rowId_ = r.empty() ? 0 : r.rows[0][0].toLongLong();
    // The window can be loaded again, and SetXY only moves on from where it stands; without the
    // reset the fields would start where the last layout ended.
    col_ = row_ = 0;
    x_ = 120;
    y_ = 405;
    for (Field& f : fields) {
        // The font sizes show this layout's own values, so confirming never copies another layout's sizes.
        f.box->setText(WidthCell(r, f.column));
        // These labels were created empty; their text comes from ItemCaptions at each load.
        if (f.captionIndex) f.label->setText(ItemCaptions[std::size_t(f.captionIndex)]);
    }
    // The test reads the box texts, so they must be filled first. A stored -200 hides a field,
    // while 0 still shows it.
    PlaceWidthFields(
        fields, [](const Field& f) { return !f.never && (f.always || LeadingNumber(f.box->text()) >= 0); },
        [this] { SetXY(); }, x_, y_, kLabelW + 100);
    SetXY();
    // The printer line stands one row step below the cursor, and both heights follow from it: with
    // y_ at 785, top is 1165 and the frame is 1665 twips high.
    const int top = y_ + kLabelH + 200;
    Combo1->move(px(120 + kLabelW + 100), py(top));
    Label28->move(px(120), py(top + 50));
    Label27->move(px(120 + kLabelW + 100 + 4575 + 100), py(top + 50));
    Label27->adjustSize();
    Label28->adjustSize();
    Combo1->setEditText(WidthCell(r, "打印机"));
    Frame1->resize(Frame1->width(), py(top + 300 + 200));
    setFixedHeight(Frame1->y() + Frame1->height() + py(800));
}

void Frm常用数据打印宽度::SmartNetXpButton确认_Click() {
    if (rowId_ == 0) {
        reject();  // no such layout: nothing to store
        return;
    }
    const std::optional<std::vector<double>> typed = TypedWidths(fields);
    // Without a full set of numbers the dialog stays open and nothing is stored.
    if (!typed) return;
    // Rounds to a whole number, then holds it in the signed 16-bit range, or the 32-bit range for
    // 标题大小: 40000 is stored as 32767 in 左眉 but as 40000 in 标题大小. -hi - 1 is the lower end, -32768
    // or -2147483648.
    const auto stored = [](const Field& f, double typed) {
        const double v = RoundHalfEven(typed);
        const double hi = QString::fromUtf8(f.column) == "标题大小" ? 2147483647.0 : 32767.0;
        return qint64(std::clamp(v, -hi - 1, hi));
    };
    // Uses the rowid SetShow read, so the row written is the row that was shown. If it throws,
    // DataChanged is not set and the dialog is not accepted.
    StoreWidths(*db::Connection::open(LocalDbPath()), QStringLiteral("打印宽度"), rowId_, fields, *typed, stored,
                Combo1->currentText());
    DataChanged = true;
    accept();
}

// Nothing to undo: the typed values live only in the boxes, which SetShow fills again at the next
// load.
void Frm常用数据打印宽度::SmartNetXpButton返回_Click() {
    DataChanged = false;
    reject();
}
