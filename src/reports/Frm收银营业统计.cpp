/*
 * Shows the business totals for a range of dates in read-only boxes and two grids. The constructor
 * builds the controls, Form_Load prepares looks, departments, widths and dates, and SetSQL then
 * runs the queries. SetSQL keeps a result in Figures only when the whole series of queries
 * completed, and SetValue fills boxes and grids from it. The printout reads those same controls,
 * so what they hold is what gets printed.
 */
#include "reports/Frm收银营业统计.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "reports/Frm收银营业统计打印.h"

#include <tuple>

namespace {

constexpr int kWidth = 9480, kHeight = 6465;
constexpr int kAlignRightTop = 6;

reports::FrameParams frameParams() {
    // minimumWidth: the designed layout, whatever the size; mainWindowState: as designed
    return {.gridName = QStringLiteral("营业统计"), .minimumWidth = false, .mainWindowState = false};
}

// A grid's query rows with its 合计 row after them.
void fillGrid(ui::FlexGrid* grid, const QStringList& heading, const std::vector<reports::AmountRow>& rows,
              const QString& total) {
    // Each row holds two values, while the total below is written to columns 1 and 2; column 0
    // carries no data and SetShow gives it no width.
    std::vector<std::vector<QVariant>> cells;
    for (const reports::AmountRow& r : rows) cells.push_back({r.name, r.amount});
    grid->bind(heading, cells);
    // The row count before growing is the index of the added row: a grid of 4 rows grows to 5 and
    // its total goes to index 4.
    const int last = grid->rows();
    grid->setRows(last + 1);
    grid->setTextMatrix(last, 0, QString());
    grid->setTextMatrix(last, 1, QStringLiteral("合计"));
    grid->setTextMatrix(last, 2, total);
    grid->setColAlignmentCode(2, kAlignRightTop);
}

}  // namespace

void Frm收银营业统计::Run() { ui::RunLoaded<Frm收银营业统计>(); }

Frm收银营业统计::Frm收银营业统计() : reports::ReportWindow("Frm收银营业统计", QStringLiteral("营业统计"), frameParams()) {
    // The status bar's height comes on top of the designed height, so it takes no room from the
    // grids, which end at 5775 of 6465 twips.
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kHeight) + statusBar()->sizeHint().height());

    const auto frame = [this](const char* name, QRect at) { return ui::NewFrame(this, name, at); };
    const auto group = [this](const char* name, const char* caption, QRect at) { return ui::NewGroup(this, name, caption, at); };
    const auto button = ui::NewButton;
    const auto label = ui::NewLabel;

    Frame1 = frame("Frame1", ui::TwipsRect(0, 0, 5040, 500));
    SmartNetXpButton打印 = button("SmartNetXpButton打印", "打印(&P)", Frame1, ui::TwipsRect(120, 100, 1095, 300));
    SmartNetXpButton返回 = button("SmartNetXpButton返回", "返回(&Q)", Frame1, ui::TwipsRect(1335, 100, 1095, 300));

    Frame3 = frame("Frame3", ui::TwipsRect(5040, 0, kWidth - 5040, 500));  // to the window's right edge
    std::tie(Label开始日期, Label结束日期) =
        makePeriod(Frame3, "Label1", "Label2",
                   {{100, 130, 800, 255}, {900, 80, 1250, 340}, {2250, 130, 800, 255}, {3050, 80, 1250, 340}});

    Frame2 = group("Frame2", "营业统计", ui::TwipsRect(360, 840, 4695, 2055));
    // The table ties each box to its place, because the numbers do not follow the layout: Text3
    // stands to the right of Text1, and Text2 below it. The member is set through its address in
    // into.
    struct Figure {
        const char* label;
        const char* caption;
        const char* box;
        QLineEdit** into;
        int row, column;
    };
    const Figure figures[] = {
        {"Label3", "营业总额", "Text1", &Text1, 0, 0},   {"Label4", "菜品销售总额", "Text3", &Text3, 0, 1},
        {"Label5", "优惠总额", "Text2", &Text2, 1, 0},   {"Label6", "菜品赠送总额", "Text4", &Text4, 1, 1},
        {"Label7", "计时总额", "Text6", &Text6, 2, 0},   {"Label8", "菜品退单总额", "Text5", &Text5, 2, 1},
        {"Label9", "免单总额", "Text8", &Text8, 3, 0},   {"Label10", "已收订金", "Text7", &Text7, 3, 1},
    };
    for (const Figure& f : figures) {
        // Text5 at row 2, column 1 gets x = 120 + 2300 = 2420 and y = 300 + 860 = 1160. Its box
        // then runs from 3570 to 4620, inside the group's width of 4695.
        const int x = 120 + f.column * 2300, y = 300 + f.row * 430;
        label(f.label, f.caption, Frame2, ui::TwipsRect(x, y + 40, 1150, 255));
        auto* box = new QLineEdit(Frame2);
        box->setObjectName(f.box);
        box->setReadOnly(true);  // the printout prints what they hold, so nothing typed gets there
        box->setAlignment(Qt::AlignRight);
        box->setGeometry(ui::TwipsRect(x + 1150, y, 1050, 330));
        *f.into = box;
    }

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(5280, 840, 3855, 4935));

    Frame4 = group("Frame4", "部门选择", ui::TwipsRect(360, 3000, 1695, 2775));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame4);
    DBCombo1->setGeometry(ui::TwipsRect(120, 360, 1455, 330));
    SmartNetXpButton查询 = button("SmartNetXpButton查询", "切换部门(&F)", Frame4, ui::TwipsRect(120, 960, 1455, 420));
    SmartNetXpButton所有部门 = button("SmartNetXpButton所有部门", "所有部门(&A)", Frame4, ui::TwipsRect(120, 1560, 1455, 420));

    MSFlexGrid3 = new ui::FlexGrid("MSFlexGrid3", this);
    MSFlexGrid3->setGeometry(ui::TwipsRect(2160, 3000, 2895, 2775));

    statusBar()->setObjectName("StatusBar1");
    useFrames({Frame1}, {Frame3, Frame2, Frame4});
    for (ui::FlexGrid* g : {MSFlexGrid1, MSFlexGrid3}) {
        g->setSelectByRow(true);
        g->setRows(1);
        // Three columns exist from the start because Form_Load sets the column widths before the
        // first query fills the grids.
        g->setCols(3);
    }
    // Esc in the payment grid leaves as 返回 does; no other key of either grid does anything.
    OnGridEnterEscape(MSFlexGrid3, [] {}, [this] { SmartNetXpButton返回_Click(); });
    // The category grid uses the fields 编码 and 单价 of the width row. The payment grid takes 名称 and
    // 提成 of the same row in SetShow and SaveWidth, so these names must stay distinct.
    useWidths({{1, "编码"}, {2, "单价"}}, {{1, "编码"}, {2, "单价"}});

    ui::SetTabChain({MSFlexGrid3, MSFlexGrid1, SmartNetXpButton打印, SmartNetXpButton返回, Cmd开始日期, Cmd结束日期, DBCombo1,
                  SmartNetXpButton查询, SmartNetXpButton所有部门});

    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton所有部门->onClick = [this] { SmartNetXpButton所有部门_Click(); };
}

// LoadDepartments and LoadDates must come before SetSQL, which reads department(), startDate() and
// endDate(). The department panel starts with CurDept and is rewritten by SetSqlBuMen during that
// first query.
void Frm收银营业统计::Form_Load() {
    LoadLooks();  // background, fonts, both grids' colours (kept whatever the focus), SetColor
    statusBar()->setPanelText(1, QStringLiteral("部门"));
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(800));
    statusBar()->setPanelText(2, CurDept);
    statusBar()->setPanelWidth(2, ui::TwipsToPixelsX(1000));
    LoadDepartments();
    SetShow();
    LoadDates();
    SetSQL();
}

void Frm收银营业统计::SetSqlBuMen() {
    const QString dept = department();
    statusBar()->setPanelText(2, dept.isEmpty() ? QStringLiteral("所有部门") : dept);
}

void Frm收银营业统计::SetSQL() {
    SetSqlBuMen();
    // Emptied before anything can fail, so an exception or a cancelled run leaves no figures
    // behind for SetValue to show.
    Figures.reset();
    try {
        reports::BusinessStatistics s({startDate(), endDate(), department()});
        auto lib = db::Connection::open(LibDbPath());
        bool done = true;
        // Lives until the try block ends and so spans the whole loop of queries.
        const RunsInARow row(*this);
        // Each query's slices go to take() under the query's own number i. The first run that
        // returns false ends the loop, and figures() is then not asked for, since its totals would
        // be partial.
        for (int i = 0; i < reports::BusinessStatistics::kQueries && done; ++i)
            done = runSliced(*lib, s.query(i), [&](const db::Rows& r) { s.take(i, r); });
        if (done) Figures = s.figures();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Reached after success, cancel and error alike, so the controls never keep the values of the
    // run before.
    SetValue();
    MSFlexGrid3->setFocus();
}

void Frm收银营业统计::SetValue() {
    // A cancelled or failed run shows no figures rather than those of another range.
    const reports::BusinessFigures f = Figures.value_or(reports::BusinessFigures{});
    Text1->setText(f.takings);
    Text2->setText(f.discounts);
    Text3->setText(f.sales);
    Text4->setText(f.gifts);
    Text5->setText(f.returns);
    Text6->setText(f.roomFees);
    Text7->setText(f.deposits);
    Text8->setText(f.freeBills);
    // With no figures the grid still gets its heading and its 合计 row, so the last row is a total
    // in either case.
    fillGrid(MSFlexGrid3, {QStringLiteral("结帐方式"), QStringLiteral("金额小计")}, f.payments, f.paymentTotal);
    fillGrid(MSFlexGrid1, {QStringLiteral("分类"), QStringLiteral("金额")}, f.categories, f.categoryTotal);
}

// One width row for both grids: the category grid through the frame's slots, the payment grid's here.
void Frm收银营业统计::SetShow() {
    reports::ReportWindow::SetShow();
    MSFlexGrid3->setColWidthTwips(0, 0);
    // A negative stored width counts as 0, which hides the column.
    MSFlexGrid3->setColWidthTwips(1, std::max<int>(0, CashWidths["名称"]));
    MSFlexGrid3->setColWidthTwips(2, std::max<int>(0, CashWidths["提成"]));
}

void Frm收银营业统计::SaveWidth() {
    // Limited before the narrowing to 16 bits: a width of 40000 is stored as 32767, where the bare
    // cast would give -25536.
    CashWidths["名称"] = std::int16_t(std::clamp(MSFlexGrid3->colWidthTwips(1), 0, 32767));
    CashWidths["提成"] = std::int16_t(std::clamp(MSFlexGrid3->colWidthTwips(2), 0, 32767));
    reports::ReportWindow::SaveWidth();
}

void Frm收银营业统计::SmartNetXpButton打印_Click() {
    try {
        // The printout gets this window by reference and reads its boxes and grids while it is
        // open; it is modal, so this window outlives it.
        Frm收银营业统计打印::Run(*this);
    } catch (const std::exception& e) {
        ShowDbError(e);  // the printout's own failures leave this window as it was
    }
}
