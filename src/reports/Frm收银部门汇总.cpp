#include "reports/Frm收银部门汇总.h"

#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <algorithm>
#include <tuple>

namespace reports {

ReportQuery DepartmentSummaryQuery(const QDate& from, const QDate& to) {
    Amount(QStringLiteral("0"));  // a decimals setting the totals cannot be shown with fails first
    // Grouped by day as well: one pass along the date index, no sort of every bill by its department.
    ReportQuery q(QStringLiteral("SELECT 部门, sum(价格) AS 金额, 统计日期 FROM libtab"));
    q.dateRange(QStringLiteral("统计日期"), from, to).groupBy(QStringLiteral("统计日期, 部门"));
    return q;
}

std::vector<DepartmentTotal> DepartmentTotals(const MergedSums& merged) {
    std::vector<DepartmentTotal> out;
    for (const auto& row : merged.rows().rows)
        out.push_back({row[0].toString(), FormatAmount(row[1].toDouble())});
    // A department first met in a later slice still takes its place among the groups.
    std::stable_sort(out.begin(), out.end(), [](const DepartmentTotal& a, const DepartmentTotal& b) {
        return NocaseOrder(a.dept) < NocaseOrder(b.dept);
    });
    return out;
}

std::vector<DepartmentTotal> RunDepartmentSummary(db::Connection& lib, const QDate& from, const QDate& to) {
    MergedSums merged({0}, {1});
    DepartmentSummaryQuery(from, to).runSliced(lib, [&](const db::Rows& r) { merged.add(r); });
    return DepartmentTotals(merged);
}

}  // namespace reports

namespace {

constexpr int kWidth = 11910, kHeight = 6180;
constexpr int kAlignRightTop = 6;

reports::FrameParams frameParams() {
    // minimumWidth: the designed layout, whatever the size; mainWindowState: as designed
    return {.startKey = QStringLiteral("部门汇总开始日期"), .gridName = QStringLiteral("部门汇总"), .minimumWidth = false,
            .mainWindowState = false};
}

}  // namespace

void Frm收银部门汇总::Run() { ui::RunLoaded<Frm收银部门汇总>(); }

Frm收银部门汇总::Frm收银部门汇总() : reports::ReportWindow("Frm收银部门汇总", QStringLiteral("部门汇总"), frameParams()) {
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kHeight));

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 11895, 550));

    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame2, ui::TwipsRect(120, 110, 1095, 330));
    const auto option = [this](const char* name, const char* caption, int left) {
        auto* b = new QRadioButton(QString::fromUtf8(caption), Frame2);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoFillBackground(true);
        b->setGeometry(ui::TwipsRect(left, 130, 1000, 290));
        return b;
    };
    Opt直方图 = option("Opt直方图", "直方图", 1500);
    Opt饼图 = option("Opt饼图", "饼图", 2600);
    Opt直方图->setChecked(true);
    std::tie(Label1, Label2) =
        makePeriod(Frame2, "Label1", "Label2",
                   {{4200, 150, 800, 255}, {5000, 100, 1250, 340}, {6600, 150, 800, 255}, {7400, 100, 1250, 340}});

    // The grid has Esc and nothing else of the list grids: no focus colours, no row marking.
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, 840, 2535, 5055));
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(3);
    OnGridEnterEscape(MSFlexGrid1, [] {}, [this] { SmartNetXpButton返回_Click(); });

    MSChart1 = new ui::Chart("MSChart1", this);
    MSChart1->setGeometry(ui::TwipsRect(3000, 840, 8055, 4935));

    useFrames({Frame2}, {});
    useWidths({{1, "部门"}, {2, "单价"}}, {{1, "部门"}, {2, "单价"}});

    ui::SetTabChain({MSFlexGrid1, SmartNetXpButton返回, Opt直方图, Opt饼图, Cmd开始日期, Cmd结束日期});

    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
    QObject::connect(Opt直方图, &QRadioButton::clicked, this, [this] { Opt直方图_Click(); });
    QObject::connect(Opt饼图, &QRadioButton::clicked, this, [this] { Opt饼图_Click(); });
}

void Frm收银部门汇总::Form_Load() {
    LoadLooks();  // background, fonts, the grid's colours, SetColor
    LoadDates();
    SetShow();
    SetSQL();
    MSFlexGrid1->setFocus();
}

void Frm收银部门汇总::SetSQL() {
    std::vector<std::vector<QVariant>> cells;
    try {
        MergedSums merged({0}, {1});
        auto lib = db::Connection::open(LibDbPath());
        if (runSliced(*lib, reports::DepartmentSummaryQuery(startDate(), endDate()),
                      [&](const db::Rows& r) { merged.add(r); }))
            for (const reports::DepartmentTotal& t : reports::DepartmentTotals(merged)) cells.push_back({t.dept, t.amount});
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    MSFlexGrid1->bind({QStringLiteral("部门"), QStringLiteral("金额")}, cells);

    const bool pie = Opt饼图->isChecked();
    ChartRows rows = GridChartRows(*MSFlexGrid1, 1, {2}, false);
    // Without a department the bars show one unlabelled bar of 0; the pie shows no slice.
    if (pie && rows.dataRows == 0) rows = ChartRows{{}, {{}}, 0};
    DrawChart(MSChart1, rows, pie ? ui::Chart::Kind::Pie : ui::Chart::Kind::Bar);
    MSFlexGrid1->setColAlignmentCode(2, kAlignRightTop);
}
