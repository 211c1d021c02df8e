/*
 * Reports the purchase sums of a date range, the amounts per purchaser and the payments per
 * method. SetSQL reads all of them, fills the boxes and binds the two grids, then ValueTotal
 * appends a totals row to each grid and writes the status bar. clerks_ and methods_ keep the rows
 * read, so sorting can take the totals rows out and have ValueTotal add them again without a new
 * query. Printing hands on the texts of the boxes as they stand.
 */
#include "purchasing/Frm汽配进货营业统计报告.h"

#include "common/FrameControls.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/Log.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/Frm汽配进货营业统计报告打印.h"

#include <QCursor>

namespace {

constexpr int kAlignRight = 7;

BackOfficeParams frameParams() {
    return {.startKey = QStringLiteral("采购营业统计报告开始日期"),
            .storeWidthsOnClose = false,
            .minimumWidth = false,
            .mainWindowState = false};
}

// Read-only rather than disabled, so a figure can still be selected and copied.
QLineEdit* figure(const char* name, QWidget* parent, QRect at) {
    QLineEdit* t = ui::NewField(name, 0, parent, at);
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight);
    return t;
}

}  // namespace

void Frm汽配进货营业统计报告::Run() { ui::RunLoaded<Frm汽配进货营业统计报告>(); }

Frm汽配进货营业统计报告::Frm汽配进货营业统计报告()
    : BackOfficeReport("Frm汽配进货营业统计报告", QStringLiteral("采购营业统计报告"), frameParams()) {
    resize(ui::TwipsToPixelsX(10400), ui::TwipsToPixelsY(8200));
    statusBar()->setObjectName("StatusBar1");

    // The dates and the function buttons share the bar.
    Frame3 = ui::NewFrame(this, "Frame3", ui::TwipsRect(0, 0, 10300, 500));
    makePeriod(Frame3, "Label1", "Label2",
               {{60, 130, 800, 300}, {840, 50, 1300, 400}, {2200, 130, 800, 300}, {2980, 50, 1300, 400}});
    SmartNetXpButton所有日期 = makeAllDatesButton("SmartNetXpButton所有日期", Frame3, {4300, 50, 300, 400}, [this] { SmartNetXpButton所有日期_Click(); });
    // The step of 1400 puts the three buttons at 4800, 6200 and 7600 twips. The sort button may
    // name pop排序 before the menu is made, because its handler reads the member only when clicked.
    NewButtons(Frame3, QRect(4800, 50, 1300, 400), {1400, 0},
               {{&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&R)", [this] { pop排序->popup(QCursor::pos()); }},
                {&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { SmartNetXpButton打印_Click(); }},
                {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    Frame2 = ui::NewGroup(this, "Frame2", "采购统计(进货,进货退货)", ui::TwipsRect(120, 600, 5000, 1500));
    // Three sums down a frame, each its caption and its figure.
    struct Sum {
        QLabel** label;
        const char *labelName, *caption;
        QLineEdit** text;
        const char* textName;
    };
    // Rows start at 330 and step by 370, so the captions stand at 330, 700 and 1070 with each box
    // 40 higher; the last box ends at 1360, inside the frame's 1500. The double pointers let the
    // lambda set the window's own members.
    const auto sums = [](QWidget* frame, std::initializer_list<Sum> rows) {
        int top = 330;
        for (const Sum& r : rows) {
            *r.label = ui::NewLabel(r.labelName, r.caption, frame, ui::TwipsRect(200, top, 1000, 300));
            *r.text = figure(r.textName, frame, ui::TwipsRect(1300, top - 40, 1800, 330));
            top += 370;
        }
    };
    sums(Frame2, {{&Label3, "Label3", "应付总额", &Text1, "Text1"},
                  {&Label4, "Label4", "折扣总额", &Text2, "Text2"},
                  {&Label9, "Label9", "实付总额", &Text3, "Text3"}});

    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(5250, 600, 5000, 1500));
    sums(Frame1, {{&Label5, "Label5", "已付总额", &Text4, "Text4"},
                  {&Label6, "Label6", "订单总额", &Text6, "Text6"},
                  {&Label8, "Label8", "退单总额", &Text7, "Text7"}});

    Label10 = ui::NewLabel("Label10", "业务员采购统计表", this, ui::TwipsRect(120, 2200, 3000, 300));
    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->setGeometry(ui::TwipsRect(120, 2520, 5000, 4800));
    Label11 = ui::NewLabel("Label11", "付款统计表", this, ui::TwipsRect(5250, 2200, 3000, 300));
    MSFlexGrid3 = new ui::FlexGrid("MSFlexGrid3", this);
    MSFlexGrid3->setGeometry(ui::TwipsRect(5250, 2520, 5000, 4800));
    for (ui::FlexGrid* g : {MSFlexGrid2, MSFlexGrid3}) {
        g->setRows(1);
        g->setCols(3);
    }
    MSFlexGrid1 = MSFlexGrid2;  // the frame's grid, the one its sort works on
    // Esc in the payment grid closes; the purchaser grid takes no key.
    MSFlexGrid3->onKeyDown = [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Escape) return false;
        SmartNetXpButton退出_Click();
        return true;
    };

    pop排序 = NewMenu(this, "pop排序", QStringLiteral("排序"),
                    {{&pop业务员名, "pop业务员名", "业务员名", [this] { pop业务员名_Click(); }},
                     {&pop业务员营业额, "pop业务员营业额", "业务员营业额", [this] { pop业务员营业额_Click(); }}});
    useFrames({Frame3}, {Frame1, Frame2});
}

void Frm汽配进货营业统计报告::Form_Load() {
    LoadLooks();
    statusBar()->setPanels(6, {{QStringLiteral("付款总额"), 1000},
                               {QString(), 1300},
                               {QString(), 3000},
                               {QStringLiteral("采购总额"), 1000},
                               {QString(), 1300},
                               {QString(), 5000}});
    // The first line is for the purchaser grid, the second for the payment grid. Column 0 gets no
    // width because the data begin in column 1.
    const int widths[2][3] = {{0, 800, 1200}, {0, 900, 1200}};
    for (int g = 0; g < 2; ++g)
        for (int c = 0; c < 3; ++c) (g ? MSFlexGrid3 : MSFlexGrid2)->setColWidthTwips(c, widths[g][c]);
    LoadDates();
    SetSQL();
}

void Frm汽配进货营业统计报告::SetSQL() {
    const QDate from = startDate(), to = endDate();
    purchasing::BusinessSums s;
    clerks_.clear();
    methods_.clear();
    // With an invalid date nothing is read, and the report shows zero amounts and grids without
    // data rows.
    if (from.isValid() && to.isValid()) {
        try {
            auto c = db::Connection::open(CarDbPath());
            s = purchasing::BusinessFigures(*c, from, to);
            methods_ = purchasing::PaymentRecords::PaidByMethod(*c, from, to);
            clerks_ = purchasing::PurchaserSums(*c, from, to);
        } catch (const std::exception& e) {
            // The three reads come one after another, so a later one can fail when earlier ones
            // have already delivered. All results are dropped together, so that the report does
            // not mix real figures with missing ones.
            s = {};
            clerks_.clear();
            methods_.clear();
            ShowDbError(e);
        }
    }
    // Without received the three purchase sums are shown as 0; orders and returns do not depend on
    // that flag.
    Text1->setText(FormatAmount(s.received ? s.subtotal : 0));
    Text2->setText(FormatAmount(s.received ? s.discount : 0));
    Text3->setText(FormatAmount(s.received ? s.amount : 0));
    Text6->setText(FormatAmount(s.orders));
    Text7->setText(FormatAmount(s.returns));

    std::vector<std::vector<QVariant>> rows;
    for (const auto& m : methods_) rows.push_back({m.method, FormatAmount(m.paid)});
    MSFlexGrid3->bind({QStringLiteral("付款方式"), QStringLiteral("已付总金额")}, rows);
    MSFlexGrid3->setColAlignmentCode(2, kAlignRight);
    rows.clear();
    for (const auto& p : clerks_) rows.push_back({p.clerk, FormatAmount(p.amount)});
    MSFlexGrid2->bind({QStringLiteral("业务员"), QStringLiteral("采购金额")}, rows);
    MSFlexGrid2->setColAlignmentCode(2, kAlignRight);
    // Form_Load runs this once before the window is shown, when there is no focus to set yet.
    if (isVisible()) MSFlexGrid2->setFocus();
    // Must follow both binds, because it appends to the grids as they stand; a bind after it would
    // replace the totals rows.
    ValueTotal();
}

void Frm汽配进货营业统计报告::ValueTotal() {
    // From the rows read, not the grids: a sorted grid gives the same totals.
    const auto addTotal = [](ui::FlexGrid* g, double total) {
        // The old row count is the index of the new last row: a grid with a heading and three
        // entries has 4 rows, grows to 5 and gets its total in row 4.
        const int r = g->rows();
        g->setRows(r + 1);
        g->setTextMatrix(r, 0, QString());
        g->setTextMatrix(r, 1, QStringLiteral("合计"));
        g->setTextMatrix(r, 2, FormatAmount(total));
    };
    double bought = 0, paid = 0;
    for (const auto& p : clerks_) bought += p.amount;
    for (const auto& m : methods_) paid += m.paid;
    addTotal(MSFlexGrid2, bought);
    statusBar()->setPanelText(5, FormatAmount(bought));
    addTotal(MSFlexGrid3, paid);
    statusBar()->setPanelText(2, FormatAmount(paid));
    // 已付总额 is filled here and not in SetSQL, so the box, status panel 2 and the payment grid's
    // last row all show the same sum.
    Text4->setText(FormatAmount(paid));
}

// sortWithTotals works on the purchaser grid through MSFlexGrid1. The payment grid is not sorted,
// but its totals row has to go too, since ValueTotal appends one to both grids and would otherwise
// leave two there.
void Frm汽配进货营业统计报告::sortPurchasers(int col, bool ascending) {
    // Both totals rows come out; ValueTotal adds both again.
    sortWithTotals(col, ascending, [this] {
        // The check keeps the heading row when there is nothing below it.
        if (MSFlexGrid3->rows() > 1) MSFlexGrid3->setRows(MSFlexGrid3->rows() - 1);
        ValueTotal();
    });
}

void Frm汽配进货营业统计报告::pop业务员名_Click() { sortPurchasers(1, true); }
// Descending, so the largest amount comes first, while names sort ascending.
void Frm汽配进货营业统计报告::pop业务员营业额_Click() { sortPurchasers(2, false); }

void Frm汽配进货营业统计报告::SmartNetXpButton所有日期_Click() {
    // Every document but the orders, of any kind, posted or not.
    std::optional<std::pair<QDate, QDate>> bounds;
    try {
        auto c = db::Connection::open(CarDbPath());
        bounds = purchasing::AllDocumentDates(*c, false);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The captions are set before SetSQL, which takes its range from startDate() and endDate().
    // After a failed read bounds is empty, and the report is still queried again.
    setDateCaptions(bounds);
    SetSQL();
}

// Captions and figures are passed as the texts on screen, so the printout repeats the formatted
// amounts and needs no second query, which might find changed data.
void Frm汽配进货营业统计报告::SmartNetXpButton打印_Click() {
    // It prints whatever the report shows, an empty period too.
    const BusinessReportRows rows{{{Label3->text(), Text1->text()},
                                   {Label4->text(), Text2->text()},
                                   {Label9->text(), Text3->text()},
                                   {Label5->text(), Text4->text()},
                                   {Label8->text(), Text7->text()},
                                   {Label6->text(), Text6->text()}}};
    setEnabled(false);
    // Everything is caught here so that the line enabling the window is reached; an exception
    // leaving this handler would keep the report disabled and run on into Qt's event loop, which
    // does not support that.
    try {
        Frm汽配进货营业统计报告打印::Run(rows);
    } catch (...) {
        // a failing preview leaves the report as it was
        qCWarning(lcPurchasing, "Frm汽配进货营业统计报告打印 failed: %s", qUtf8Printable(CurrentFailure()));
    }
    setEnabled(true);
}
