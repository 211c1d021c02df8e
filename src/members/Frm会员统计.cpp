/*
 * Reads the charges of the chosen range in portions and redraws grid, chart and status bar as the
 * sums grow. SetSQL is the one entry to a query: loading, both date buttons and the department box
 * end there. It takes its filter from the controls, asTheyCome_ delivers the portions, and
 * showStatistics replaces what is shown with the merged result. Dat签单统计 keeps that result for
 * TotalValue, and leaving the window stops the reading.
 */
#include "members/Frm会员统计.h"

#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/QueryFrame.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QLineEdit>
#include <algorithm>

namespace {

constexpr int kMinWidth = 12000;
constexpr int kFrameHeight = 700, kGridTop = 800, kGridWidth = 2400;
const char* kStartKey = "会员统计开始日期";

}  // namespace

void Frm会员统计::Run() { ui::RunLoaded<Frm会员统计>(); }

Frm会员统计::Frm会员统计() : ui::LaidOutWindow("Frm会员统计", QStringLiteral("会员统计"), true) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(8400));

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(60, 0, kMinWidth - 130, kFrameHeight));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回", Frame2, ui::TwipsRect(100, 140, 1200, 420));
    auto label = [this](const char* name, const char* caption, int x) {
        auto* l = new QLabel(QString::fromUtf8(caption), Frame2);
        l->setObjectName(name);
        l->setGeometry(ui::TwipsRect(x, 200, 900, 300));
        return l;
    };
    Label1 = label("Label1", "部门", 2400);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame2);
    DBCombo1->setGeometry(ui::TwipsRect(3000, 170, 1600, 330));
    Label2 = label("Label2", "开始日期", 4900);
    Cmd开始日期 = new ui::XpButton("Cmd开始日期", QString(), Frame2);
    Cmd开始日期->setGeometry(ui::TwipsRect(5800, 140, 1500, 420));
    Label3 = label("Label3", "结束日期", 7600);
    Cmd结束日期 = new ui::XpButton("Cmd结束日期", QString(), Frame2);
    Cmd结束日期->setGeometry(ui::TwipsRect(8500, 140, 1500, 420));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid1->setGeometry(ui::TwipsRect(60, kGridTop, kGridWidth, 6000));
    MSChart1 = new ui::Chart("MSChart1", this);
    MSChart1->setKind(ui::Chart::Kind::Bar);
    MSChart1->setLegendVisible(false);
    MSChart1->setGeometry(ui::TwipsRect(60 + kGridWidth + 500, kGridTop, kMinWidth - kGridWidth - 1060, 6000));

    statusBar()->setObjectName("StatusBar1");

    // The grid first in the tab order.
    ui::SetTabChain({MSFlexGrid1, SmartNetXpButton返回, DBCombo1, Cmd开始日期, Cmd结束日期});

    OnGridEnterEscape(MSFlexGrid1, [] {}, [this] { SmartNetXpButton返回_Click(); });
    // Emptying the box by code is not a user's choice and does not send activated, so the query is
    // started here.
    setFieldKey(DBCombo1, Qt::Key_Delete, [this] {
        DBCombo1->setText({});
        SetSQL();
    });
    // Every click in the box, on its button, its text or an entry of its list, queries.
    DBCombo1->installEventFilter(this);
    // In an editable combo box the text field receives its own mouse presses, which a filter on
    // the box alone would miss.
    if (DBCombo1->lineEdit()) DBCombo1->lineEdit()->installEventFilter(this);
    QObject::connect(DBCombo1, &QComboBox::activated, this, [this] { DBCombo1_Click(); });

    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
    Cmd开始日期->onClick = [this] { Cmd开始日期_Click(); };
    Cmd结束日期->onClick = [this] { Cmd结束日期_Click(); };
}

void Frm会员统计::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    // Adds the maximised flag to the present state; unlike the card list, a minimised main window
    // is not copied.
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    UseGridFont(this, {MSFlexGrid1});
    // Without a connection Dat部门 gets no table and the list stays empty, but the window still
    // opens and can total without a department.
    if (auto cash = OpenOrTell(CashDbPath())) LoadTable(Dat部门, cash, QStringLiteral("部门表"));
    QStringList depts;
    if (Dat部门) {
        // A negative index means the column was not found; it must not reach the row access below.
        const int k = Dat部门->fieldIndex(QStringLiteral("部门"));
        if (k >= 0)
            for (const auto& row : Dat部门->rows()) depts << row[std::size_t(k)].toString();
    }
    DBCombo1->fill(depts);
    DBCombo1->setText({});
    SetColor();

    const std::pair<const char*, int> panels[] = {
        {"消费累计", 900}, {"", 1000}, {"实收累计", 1000}, {"", 1000},
        {"优惠累计", 1000}, {"", 1000}, {"F1:帮助     ESC:返回", 5000},
    };
    statusBar()->setPanelCount(7);
    for (int i = 0; i < 7; ++i) {
        statusBar()->setPanelText(i + 1, QString::fromUtf8(panels[i].first));
        statusBar()->setPanelWidth(i + 1, ui::TwipsToPixelsX(panels[i].second));
    }

    // The captions are where the date range is kept, so both have to be set before SetSQL reads
    // them back.
    Cmd开始日期->setCaption(RememberedDate(QString::fromUtf8(kStartKey)));
    Cmd结束日期->setCaption(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    SetSQL();
    Form_Resize();
    MSFlexGrid1->setFocus();
}

void Frm会员统计::SetColor() {
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton返回, Cmd开始日期, Cmd结束日期}) b->setFaceColor(MenuColor);
    UseListColours(MSFlexGrid1);
}

// The running totals are held by a shared pointer because the callbacks use them after this method
// has returned. Each query makes its own, so sums of an earlier range or department do not mix in.
void Frm会员统计::SetSQL() {
    // The types and their sums grow month by month as they are read; the total once all are in.
    auto merged = std::make_shared<members::TypeTotals>();
    try {
        // Filter values are read once and captured by value, so a later change in the controls
        // cannot alter a reading under way.
        const QDate from = ReadDateText(Cmd开始日期->caption()), to = ReadDateText(Cmd结束日期->caption());
        const QString dept = DBCombo1->text().trimmed();
        asTheyCome_.start({.path = CardDbPath(),
                           .slices = int(MonthSlices(from, to).size()),
                           .read = [from, to, dept](db::Connection& c, const SliceRows& take,
                                                    const SliceProgress& progress) {
                               return members::ReadChargesByCardType(c, from, to, dept, take, progress);
                           },
                           .take =
                               [this, merged](db::Rows&& month) {
                                   // A type met in several months stays one row: 100 in the first
                                   // and 50 in the second show as 150.
                                   merged->add(month);
                                   // Partial sums are drawn only while more is to come; the
                                   // finished result is left to done.
                                   if (asTheyCome_.reading()) showStatistics(merged->statistics());
                               },
                           .done = [this, merged] { showStatistics(merged->statistics()); },
                           .failed =
                               [this](const db::Error& e) {
                                   // Takes the partial sums away, so that they are not read as the
                                   // total of the whole range.
                                   showStatistics({});
                                   ShowDbError(e);
                               }});
        // Clears the previous result while the new one is awaited. If start has already finished,
        // its result is on show and must not be wiped, hence the test.
        if (asTheyCome_.reading()) showStatistics({});
    } catch (const std::exception& e) {
        showStatistics({});
        ShowDbError(e);
    }
}

void Frm会员统计::showStatistics(members::ChargeStatistics statistics) {
    // Stored first, because TotalValue at the end reads the member and not the parameter.
    Dat签单统计 = std::move(statistics);
    std::vector<std::vector<QVariant>> rows;
    QStringList types;
    std::vector<double> sums;
    for (const auto& t : Dat签单统计.rows) {
        rows.push_back({t.type, t.sum});
        types << t.type;
        sums.push_back(t.sum);
    }
    MSFlexGrid1->bind({QStringLiteral("类型"), QStringLiteral("小计")}, rows);
    // The two visible columns take 2200 twips and so fit the fixed grid width of 2400.
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, 1000);
    MSFlexGrid1->setColWidthTwips(2, 1200);

    // One series, the unformatted sums.
    MSChart1->clear();
    MSChart1->setCategories(types);
    MSChart1->addSeries(QString(), sums);
    // Has to follow the bind, since it writes into the rows just created.
    TotalValue();
}

// Puts the formatted amount over the raw sum in column 2; record i is grid row i + 1. The total
// adds the unformatted sums, so rounding for display does not enter it.
void Frm会员统计::TotalValue() {
    double total = 0;
    for (int i = 0; i < int(Dat签单统计.rows.size()); ++i) {
        total += Dat签单统计.rows[std::size_t(i)].sum;
        MSFlexGrid1->setTextMatrix(i + 1, 2, FormatAmount(Dat签单统计.rows[std::size_t(i)].sum));
    }
    // While months are outstanding a reading text stands here in place of a total that would be
    // too low.
    statusBar()->setPanelText(2, asTheyCome_.reading() ? ReadingText() : FormatAmount(total));
}

void Frm会员统计::Cmd开始日期_Click() {
    PickDate(Cmd开始日期);
    SetSQL();
}

void Frm会员统计::Cmd结束日期_Click() {
    PickDate(Cmd结束日期);
    SetSQL();
}

void Frm会员统计::DBCombo1_Click() { SetSQL(); }

void Frm会员统计::SmartNetXpButton返回_Click() {
    // Stopped before the window is hidden, so no further portion is drawn into it.
    asTheyCome_.stop();
    // Only the start date is kept; the end date begins at today on each load.
    RunOrTell([this] { SetCashState(QString::fromUtf8(kStartKey), Cmd开始日期->caption()); });
    hide();
    accept();
}

// Starts the query on the press and then passes the event on, so the box still opens its list or
// takes the cursor.
bool Frm会员统计::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && (o == DBCombo1 || (DBCombo1->lineEdit() && o == DBCombo1->lineEdit())))
        DBCombo1_Click();
    return ui::Window::eventFilter(o, e);
}

void Frm会员统计::hideEvent(QHideEvent* e) {
    // Closed (not minimised): the months still to come are wanted by nobody.
    if (!e->spontaneous()) asTheyCome_.stop();
    ui::LaidOutWindow::hideEvent(e);
}

// The grid keeps its fixed width and the chart takes what is left. At the minimum of 12000 with
// the grid at 60, the chart starts at 2960 and is 8540 wide, as in the constructor.
void Frm会员统计::placeControls() {
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && ui::PixelsToTwipsX(width()) < kMinWidth)
        resize(ui::TwipsToPixelsX(kMinWidth), height());
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    const int gridLeft = ui::PixelsToTwipsX(MSFlexGrid1->x());
    // Both share one height: a window 8400 high leaves 6400. The floor of 0 keeps a very low
    // window from giving a negative size.
    const int gridHeight = std::max(0, H - kGridTop - 500 - kFrameHeight);
    MSFlexGrid1->setGeometry(ui::TwipsRect(gridLeft, kGridTop, kGridWidth, gridHeight));
    const int chartLeft = gridLeft + kGridWidth + 500;
    MSChart1->setGeometry(ui::TwipsRect(chartLeft, kGridTop, std::max(0, W - chartLeft - 500), gridHeight));
}
