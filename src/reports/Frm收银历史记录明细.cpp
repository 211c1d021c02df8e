/*
 * Shows one settled bill read-only, its header values in text boxes and its lines in a grid. The
 * bill is the one whose number stands in the shared SessionId, which the caller sets before Run().
 * The table kBoxes drives both ends: the constructor builds labels and boxes from it, and SetSQL()
 * fills the same boxes from the columns it names. Layout() then centres the two frames and the
 * grid as one block.
 */
#include "reports/Frm收银历史记录明细.h"

#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <algorithm>

using namespace reports;

namespace {

// Frame3 starts at 760 + 1050 + 40 = 1850 and ends at 2410, so the grid at 2500 clears it; a
// change to one height has to be carried through to kGridTop.
constexpr int kFrame1Top = 760, kFrame1Height = 1050, kFrame3Height = 560, kGridTop = 2500;
constexpr int kBoxWidth = 1300, kCellWidth = 2250;

// One header value: where its label and box stand, and the bill column that fills it.
struct Box {
    int text;  // TextN
    const char* label;
    const char* column;
    int row;   // 0, 1: Frame1's rows; 2: the amounts in Frame3
    // Place within the row, from 0; each step moves 2250 twips to the right.
    int pos;
};
// The numbers 1 to 14 each occur once and serve as index + 1 into Text and Label. The order of
// entries is free: Text3 comes second here because it stands second on screen.
constexpr Box kBoxes[] = {
    {1, "台    号", "台号", 0, 0},      {3, "开机日期", "开房日期", 0, 1}, {6, "结帐日期", "结束日期", 0, 2},
    {7, "台 卡 号", "台卡号", 0, 3},    {9, "会员卡号", "会员卡号", 0, 4}, {2, "部    门", "部门", 1, 0},
    {4, "开机时间", "开房时间", 1, 1},  {5, "结帐时间", "结束时间", 1, 2}, {8, "收 银 员", "收银员", 1, 3},
    {10, "客户姓名", "客户", 1, 4},     {11, "消费金额", "价格", 2, 0},    {12, "折    扣", "折扣", 2, 1},
    {13, "实    收", "实收", 2, 2},     {14, "已收订金", "订金", 2, 3},
};

}  // namespace

void Frm收银历史记录明细::Run() { ui::RunLoaded<Frm收银历史记录明细>(); }

Frm收银历史记录明细::Frm收银历史记录明细()
    : ReportWindow(QStringLiteral("Frm收银历史记录明细"), QStringLiteral("历史记录明细"),
                   FrameParams{.gridName = QStringLiteral("历史记录明细"), .storeWidthsOnClose = false}) {
    resize(ui::TwipsToPixelsX(kReportMinWidth), ui::TwipsToPixelsY(8400));

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(20, 0, kReportMinWidth - 150, 700));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame2, ui::TwipsRect(100, 140, 1300, 420));
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };

    auto frame = [this](const char* name, int top, int height) {
        auto* f = new QFrame(this);
        f->setObjectName(name);
        f->setAutoFillBackground(true);
        f->setFrameShape(QFrame::StyledPanel);
        f->setGeometry(ui::TwipsRect(100, top, 5 * kCellWidth + 200, height));
        return f;
    };
    Frame1 = frame("Frame1", kFrame1Top, kFrame1Height);
    Frame3 = frame("Frame3", kFrame1Top + kFrame1Height + 40, kFrame3Height);
    for (const Box& b : kBoxes) {
        QFrame* in = b.row == 2 ? Frame3 : Frame1;
        // Row 2 uses the same y as row 0 because its boxes lie in Frame3, which has its own
        // origin. For pos 4, x is 100 + 4 * 2250 = 9100 and the box starts at 10000.
        const int y = (b.row == 1 ? 560 : 100), x = 100 + b.pos * kCellWidth;
        auto* l = new QLabel(QString::fromUtf8(b.label), in);
        l->setObjectName(QStringLiteral("Label%1").arg(b.text));
        l->setGeometry(ui::TwipsRect(x, y + 60, kCellWidth - kBoxWidth - 50, 300));
        auto* t = new QLineEdit(in);
        t->setObjectName(QStringLiteral("Text%1").arg(b.text));
        t->setReadOnly(true);
        t->setGeometry(ui::TwipsRect(x + kCellWidth - kBoxWidth - 50, y, kBoxWidth, 360));
        if (b.row == 2) {
            t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ui::SetForeColor(t, 0x0000FF);
        }
        Text[std::size_t(b.text - 1)] = t;
        Label[std::size_t(b.text - 1)] = l;
    }

    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setGeometry(ui::TwipsRect(100, kGridTop, kReportMinWidth - 400, 4500));
    useGrid(grid, 22);
    // Only Esc in the grid closes; Enter does nothing here.
    useFrames({Frame2}, {Frame1, Frame3});
    useWidths({{1, nullptr},  {2, "名称"},   {3, "份数"},   {4, "单价"},   {5, "单位"},   {6, "分类"},
               {7, "日期"},   {8, "时间"},   {9, "编码"},   {10, "台号"},  {11, nullptr}, {12, nullptr},
               {13, nullptr}, {14, "折扣"},  {15, "部门"},  {16, nullptr}, {17, nullptr}, {18, "代码"},
               {19, "经办人"}, {20, "备注"}, {21, "提成"},  {22, nullptr}},
              {{2, "名称"}, {3, "份数"}, {4, "单价"}, {5, "单位"}, {6, "分类"}, {7, "日期"}, {8, "时间"},
               {9, "编码"}, {10, "台号"}, {14, "折扣"}, {15, "部门"}, {18, "代码"}, {19, "经办人"}, {20, "备注"},
               {21, "提成"}},
              true);
    statusBar()->setObjectName("StatusBar1");
    setTabOrder(grid, SmartNetXpButton返回);
}

// The alignment codes are set after SetSQL() has bound the grid, and Layout() runs once the data
// and looks are in place.
void Frm收银历史记录明细::Form_Load() {
    LoadLooks();
    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, QStringLiteral("部门"));
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(800));
    SetSQL();
    SetShow();
    for (int c : {3, 5, 6, 7, 8, 9, 10, 14, 15, 19}) MSFlexGrid1->setColAlignmentCode(c, 3);
    Layout();
    MSFlexGrid1->setFocus();
}

void Frm收银历史记录明细::SetSQL() {
    try {
        bill = members::ReadSettledBill(QString::number(SessionId));
    } catch (const std::exception& e) {
        // After a failed read the empty bill still gets its column names, so the binding and the
        // box loop below run as usual and replace whatever was shown before.
        bill = {};
        bill.header.columns = members::SettledBillColumns();
        bill.lines.columns = members::SettledLineColumns();
        ShowDbError(e);
    }
    MSFlexGrid1->bind(members::SettledLineColumns(), bill.lines.rows);
    for (const Box& b : kBoxes)
        Text[std::size_t(b.text - 1)]->setText(ui::FlexGrid::valueText(bill.field(QString::fromUtf8(b.column))));
}

void Frm收银历史记录明细::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame2->setGeometry(ui::TwipsRect(20, 0, std::max(0, W - 150), ui::PixelsToTwipsY(Frame2->height())));
    // A grid that fits is centred: W = 12000 and a fitted width of 9000 give left 6000 - 4500 =
    // 1500. At a fitted width of 14000 the width is cut to 11600 and left is held at 100.
    const int width = std::min(fittedWidth(), W - 400);
    const int left = std::max(100, W / 2 - fittedWidth() / 2);
    MSFlexGrid1->setGeometry(ui::TwipsRect(left, kGridTop, std::max(0, width), std::max(0, H - kGridTop - 1200)));
    Frame1->setGeometry(ui::TwipsRect(left, kFrame1Top, std::max(0, width), kFrame1Height));
    Frame3->setGeometry(ui::TwipsRect(left, kFrame1Top + kFrame1Height + 40, std::max(0, width), kFrame3Height));
}
