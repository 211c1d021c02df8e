/*
 * Sums purchases per day, month or year and draws them as a line or bar chart. SetSQL is the
 * centre: it collects the dates, names, category and period from the controls, runs the query,
 * puts labels and sums into a hidden grid and draws the chart from that grid. The period options,
 * 查询 and 清空 all end in SetSQL, while the pickers only fill the boxes and the two chart options
 * only change the kind of the chart already drawn.
 */
#include "purchasing/Frm汽配进货营业分析.h"

#include "common/ChartFocus.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/PurchaseQuery.h"

namespace purchasing {
// The row count decides how much room a label gets. With 12 rows a ten-character date such as
// 2024-06-05 is cut by MonthDay, with 11 it stays whole; a year or "6月" is too short to be cut at
// any count.
QString TurnoverLabel(Period period, const QVariant& key, int rows) {
    QString label = PeriodLabel(period, key);
    if (rows >= 12 && label.size() > 8) label = MonthDay(label);
    return label;
}
}  // namespace purchasing

namespace {

constexpr int kBand = 550, kTreeWidth = 2500;

BackOfficeParams frameParams() { return {.startKey = QStringLiteral("采购营业额分析开始日期")}; }

QRadioButton* option(const char* name, const char* caption, QWidget* parent, int left) {
    QRadioButton* b = ui::NewOption(name, caption, parent, ui::TwipsRect(left, 130, 1100, 290));
    b->setAutoFillBackground(true);
    return b;
}

}  // namespace

void Frm汽配进货营业分析::Run() { ui::RunLoaded<Frm汽配进货营业分析>(); }

Frm汽配进货营业分析::Frm汽配进货营业分析()
    : BackOfficeReport("Frm汽配进货营业分析", QStringLiteral("采购营业额分析"), frameParams()) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8000));
    statusBar()->setObjectName("StatusBar1");

    Frame3 = ui::NewFrame(this, "Frame3", ui::TwipsRect(0, 0, 1400, kBand));
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame3, ui::TwipsRect(120, 110, 1100, 330));
    Frame4 = ui::NewFrame(this, "Frame4", ui::TwipsRect(1430, 0, 10400, kBand));
    ui::NewLabel("Label3", "商品名称", Frame4, ui::TwipsRect(100, 150, 800, 255));
    Text1 = ui::NewField("Text1", 0, Frame4, ui::TwipsRect(900, 110, 2000, 330));
    Command1 = ui::NewButton("Command1", "?", Frame4, ui::TwipsRect(2920, 110, 300, 330));
    ui::NewLabel("Label4", "供 应 商", Frame4, ui::TwipsRect(3400, 150, 800, 255));
    Text2 = ui::NewField("Text2", 0, Frame4, ui::TwipsRect(4200, 110, 2200, 330));
    Command2 = ui::NewButton("Command2", "?", Frame4, ui::TwipsRect(6420, 110, 300, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame4, ui::TwipsRect(6900, 110, 1200, 330));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame4, ui::TwipsRect(8200, 110, 1200, 330));

    // The chart kinds and the periods sit in separate frames because Qt radio buttons exclude only
    // siblings of the same parent. In one frame, choosing a period would clear the chart kind.
    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(0, kBand + 30, 2500, kBand));
    Opt折条图 = option("Opt折条图", "折条图", Frame1, 120);
    Opt直方图 = option("Opt直方图", "直方图", Frame1, 1300);
    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(2530, kBand + 30, 3700, kBand));
    Opt按日分析 = option("Opt按日分析", "按日分析", Frame2, 120);
    Opt按月分析 = option("Opt按月分析", "按月分析", Frame2, 1300);
    Opt按年分析 = option("Opt按年分析", "按年分析", Frame2, 2480);
    Frame5 = ui::NewFrame(this, "Frame5", ui::TwipsRect(6260, kBand + 30, 5570, kBand));
    makePeriod(Frame5, "Label1", "Label2",
               {{100, 150, 800, 255}, {900, 100, 1400, 340}, {2450, 150, 800, 255}, {3250, 100, 1400, 340}});

    makeTree(this)->setGeometry(ui::TwipsRect(60, 2 * kBand + 120, kTreeWidth, 5000));
    MSChart1 = new ui::Chart("MSChart1", this);
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);  // holds the rows the chart draws; never shown
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(3);
    MSFlexGrid1->hide();

    UseChartFocus(MSChart1, [this] { SmartNetXpButton退出_Click(); });
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
    // clicked is sent for the user's action but not for setChecked, so presetting the options in
    // Form_Load starts no query of its own.
    for (QRadioButton* o : {Opt按日分析, Opt按月分析, Opt按年分析})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { SetSQL(); });
    QObject::connect(Opt直方图, &QRadioButton::clicked, this, [this] { Opt直方图_Click(); });
    QObject::connect(Opt折条图, &QRadioButton::clicked, this, [this] { Opt折条图_Click(); });
}

void Frm汽配进货营业分析::Form_Load() {
    LoadLooks();
    LoadDates();
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, 800);
    MSFlexGrid1->setColWidthTwips(2, 900);
    SetTreeShow();
    if (TreeView1->topLevelItemCount() > 0) TreeView1->selectIndex(1);
    Opt按日分析->setChecked(true);
    Opt折条图->setChecked(true);
    // Set by hand, since setChecked does not run Opt折条图_Click.
    MSChart1->setKind(ui::Chart::Kind::Line);
    SetSQL();  // what the first resize on showing would query
}

void Frm汽配进货营业分析::SetColor() {
    PaintFrame(Frame3, MenuColor);
    for (QWidget* f : {Frame1, Frame2, Frame4, Frame5}) PaintFrame(f, AreaColor);
}

// Day is the fallback, so a period is returned even when no option is checked.
Period Frm汽配进货营业分析::period() const {
    if (Opt按年分析->isChecked()) return Period::Year;
    if (Opt按月分析->isChecked()) return Period::Month;
    return Period::Day;
}

void Frm汽配进货营业分析::SetSQL() {
    const Period p = period();
    // Filled only after a complete read. On an error or a false result from runSliced it stays
    // empty, and the code below then draws an empty chart instead of leaving the old figures up.
    std::vector<std::vector<QVariant>> cells;
    try {
        purchasing::TurnoverFilter f;
        f.from = startDate();
        f.to = endDate();
        f.goodsName = Text1->text();
        f.supplier = Text2->text();
        f.categoryKey = goodsCategory();
        PeriodSums sums;
        auto car = db::Connection::open(CarDbPath());
        // The result arrives in slices that sums gathers; its rows are read only once runSliced
        // has returned true.
        if (runSliced(*car, purchasing::TurnoverQuery(p, f), [&](const db::Rows& r) { sums.add(r); })) {
            const db::Rows rows = sums.rows();
            // The label length depends on the number of all rows, so the count is taken before the
            // first label is made.
            const int n = int(rows.rows.size());
            for (const auto& row : rows.rows)
                cells.push_back({purchasing::TurnoverLabel(p, row[0], n), NumberText(row[1].toDouble())});
        }
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    MSFlexGrid1->bind({PeriodHeading(p, QStringLiteral("日期")), QStringLiteral("价格")}, cells);
    // Keeps the bar chart across a new query; any other kind becomes a line.
    const ui::Chart::Kind kind = MSChart1->kind() == ui::Chart::Kind::Bar ? ui::Chart::Kind::Bar : ui::Chart::Kind::Line;
    // Column 1 gives the labels and column 2 the values; column 0 has width 0 and holds no data.
    DrawChart(MSChart1, GridChartRows(*MSFlexGrid1, 1, {2}, false), kind);
    MSChart1->setFocus();
}

// The picker answers through shared variables. PickOK is lowered first, so that a true left by an
// earlier pick is not taken for this answer. A choice replaces the supplier, and leaving without
// one clears the goods name. The chart stays as it is until the next query.
void Frm汽配进货营业分析::Command1_Click() {
    PickMode = 2;
    PickOK = false;
    OpenWindow(QStringLiteral("Frm选择库存名称"), QStringLiteral("选择商品"));
    if (PickOK) {
        Text1->setText(StockName);
        Text2->clear();
    } else {
        Text1->clear();
    }
}

// Works like Command1_Click with PartnerOK and PartnerName, except that leaving without a choice
// keeps both boxes. A chosen supplier clears the goods name, so a pick filters by one of the two,
// though typed texts can combine them.
void Frm汽配进货营业分析::Command2_Click() {
    PartnerOK = false;
    OpenWindow(QStringLiteral("Frm选择客户名称"), QStringLiteral("选择客户名称"));
    if (!PartnerOK) return;
    Text2->setText(PartnerName);
    Text1->clear();
}

void Frm汽配进货营业分析::SmartNetXpButton清空_Click() {
    Text1->clear();
    Text2->clear();
    SetSQL();
}

void Frm汽配进货营业分析::Opt直方图_Click() {
    if (Opt直方图->isChecked()) MSChart1->setKind(ui::Chart::Kind::Bar);
}

void Frm汽配进货营业分析::Opt折条图_Click() {
    if (Opt折条图->isChecked()) MSChart1->setKind(ui::Chart::Kind::Line);
}

void Frm汽配进货营业分析::Layout() {
    if (!MSChart1) return;
    const int w = ui::PixelsToTwipsX(width()), h = ui::PixelsToTwipsY(height());
    const int bar = ui::PixelsToTwipsY(statusBar()->height());
    // Two bands of 550 and a gap of 120 put the tree and chart at 1220 twips. The height is held
    // at 0 or more, because a very small window would make it negative.
    const int top = 2 * kBand + 120, height = std::max(0, h - top - bar - 100);
    TreeView1->setGeometry(ui::TwipsRect(60, top, kTreeWidth, height));
    // The chart takes what the tree leaves: a window 12000 twips wide gives 12000 - 2500 - 240 =
    // 9260.
    MSChart1->setGeometry(ui::TwipsRect(kTreeWidth + 120, top, std::max(0, w - kTreeWidth - 240), height));
    Frame4->resize(ui::TwipsToPixelsX(std::max(0, w - 1460)), Frame4->height());
}
