#pragma once
// The document query frame of the stock movement queries: a window made from
// one descriptor (DocQuery), which is data: the family's tables and fixed
// condition, the grids' columns by position, the filters, the sort after
// 所有日期, the keys of the start date and widths, the layout, and the options
// a family switches on (kind boxes, partner picker, wide date layout). The
// posted documents of a date range narrowed by the filters, the lines of the
// current one below, the exact quantity total and the amount total in the
// status bar, and the family's goods query on the goods button.
#include "common/BackOfficeReport.h"
#include "stock/QueryColumns.h"
#include "stock/StockQueries.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace stock {

// The help lines the filter boxes share.
inline const QString kHelpNext = QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口");
inline const QString kHelpCombo = QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单");
inline const QString kHelpLast = QStringLiteral("回车:查询确认     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单");
inline const QString kHelpGoods = QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F12:选择商品");
inline const QString kHelpPartner = QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F12:选择单位");

enum class Lookup { None, Warehouses, Staff, Departments };  // a combo's list; None: a text box
enum class Picker { None, Goods, Partner };

// A filter box in the criteria frame, in Enter order (twips inside Frame1).
struct FilterBox {
    const char* name = nullptr;   // Text1, DBCombo2 ...
    const char* label = nullptr;  // the label's name
    const char* caption = "";     // the label's text
    QRect labelAt{}, at{};
    QString column{};             // the column compared (qualified); empty: compares nothing
    Match match = Match::Equals;
    Lookup list = Lookup::None;
    QString help{};
    bool down = false, up = false;   // Down / Up move as Enter / F3
    Picker picker = Picker::None;    // F12 and the "?" button
    const char* pickButton = nullptr;
    QRect pickAt{};
    bool inTotals = true;            // goods queries: narrows the per-goods totals too
    QString totalsColumn{};          // goods queries: the totals' column, where it differs
    int labelCaption = -1;           // ItemCaptions index the label takes at load
};

// The kind boxes in Frame3; a click (and Space) runs the query.
struct KindBox {
    const char* name;
    const char* caption;
    QString kind;  // the 类型 it stands for
    QRect at;      // twips inside Frame3
};
struct KindOptions {
    std::vector<KindBox> boxes{};
    QRect frame{};
    bool noneMeansAll = false;     // none ticked lists the boxes' kinds, as all ticked does
    bool excludeUnticked = false;  // one <> per unticked box (a goods query: in its detail only)
};

// The six internal in/out kinds, in their order, at the given places.
std::vector<KindBox> InternalKindBoxes(const std::vector<QRect>& at);

struct ButtonSpec {
    const char* name = nullptr;
    const char* caption = "";
    QRect at{};
};

// The date frame Frame5 and its controls, twips.
struct DateLayout {
    QRect frame, startLabel, start, endLabel, end, all;
};
// The dates side by side in the top row, the frame at left (4815 x height).
DateLayout TopRowDates(int left, int height = 500);
// The dates one above the other beside the view options (the transfer and requisition goods queries).
DateLayout StackedDates();

// The order of the purchase-side lists after 所有日期.
inline const QStringList kInByDate{QStringLiteral("进库表.日期"), QStringLiteral("进库表.采购单号")};

struct DocQuery {
    const char* objectName = "";
    QString caption{};
    QSize client{};                 // design client area, twips
    MovementSource source{};
    QStringList docColumns{};       // the document grid's select list, positions 1 on
    QStringList lineColumns{};      // the line grid's
    std::vector<Column> docGrid{}, lineGrid{};
    int docLast = 20, lineLast = 23;  // the row marking's last column
    QString startKey{}, gridName{};
    QStringList sortAfterAllDates{};  // qualified; empty: always by 编号
    QRect frame2{};
    ButtonSpec goodsButton{};
    ButtonSpec widthButton{"SmartNetXpButton宽度", "表栏(&W)", {2400, 120, 1050, 300}};
    ButtonSpec closeButton{"SmartNetXpButton退出", "返回(&Q)", {3480, 120, 1050, 300}};
    QString goodsWindow{}, goodsCaption{};
    DateLayout dates{};
    QRect frame1{};
    std::vector<FilterBox> filters{};
    QRect queryAt{}, clearAt{};
    QRect docGridAt{}, lineGridAt{};
    KindOptions kinds{};
    // Resize: Frame2 less the date frame's width, Frame1 widened, the date frame
    // at the right edge, the line grid's distance from the bottom.
    bool frame2LessDates = true;
    bool widenCriteria = true;
    bool datesAtRight = true;
    int linesBottom = 800;
    bool wideDates = false;        // above 15000 twips the dates stack beside Frame3
    bool queryOnResize = false;    // every resize lists again
    bool keepWidthsBeforeDialog = false;  // the column dialog starts from the grids' widths
    bool rowChangeAfterGoods = true;      // back from the goods query the row change runs again
};

// What the two frames share: the bar's 表栏 and 返回, the criteria frame with
// its boxes, pickers, 查询 and 清空, the kind boxes, the date frame, and the
// boxes read into the criteria.
class MovementQueryWindow : public BackOfficeReport {
public:
    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void PickButton_Click(QLineEdit* box, Picker picker);

    QWidget* filter(const char* name) const;
    QLineEdit* text(const char* name) const;
    ui::DataCombo* combo(const char* name) const;
    QCheckBox* kindBox(const char* name) const;

    QFrame *Frame2 = nullptr, *Frame5 = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame3 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    ui::XpButton *SmartNetXpButton宽度 = nullptr, *SmartNetXpButton退出 = nullptr;
    ui::XpButton *SmartNetXpButton查询 = nullptr, *SmartNetXpButton清空 = nullptr, *SmartNetXpButton显示所有日期 = nullptr;

protected:
    MovementQueryWindow(const char* objectName, const QString& caption, const QString& startKey,
                        const QString& gridName, QSize client);
    // The bar with 表栏 and 返回 (the window adds its first button).
    void makeBar(QRect frame, QRect widthAt, QRect closeAt);
    void makeCriteria(QRect frame, const std::vector<FilterBox>& filters, QRect queryAt, QRect clearAt);
    void makeKinds(const KindOptions& kinds);
    void makeDates(const DateLayout& d);
    // The boxes' keys and help lines, in their order; the grid's Enter goes to the first.
    void useBoxes();
    void fillLists();
    // The dates and the boxes' conditions; totals: only those the per-goods totals take, by their columns.
    Criteria readBoxes(bool totals = false) const;
    // The kinds as the boxes choose them; detail: the <> of the unticked ones where the options say.
    void chooseKinds(Criteria& c, bool detail = true) const;
    // The family's first and last date under the kinds, set as the range.
    void showAllDates(const MovementSource& s);
    virtual void SmartNetXpButton宽度_Click() = 0;
    virtual void SmartNetXpButton显示所有日期_Click() = 0;

    std::vector<std::pair<const FilterBox*, QWidget*>> boxes_;
    std::vector<std::pair<const KindBox*, QCheckBox*>> kindBoxes_;
    const KindOptions* kinds_ = nullptr;
    QStringList order_;
    std::shared_ptr<db::Connection> car_;
    std::shared_ptr<KeysetPager> pager_;
};

class DocQueryWindow : public MovementQueryWindow {
public:
    explicit DocQueryWindow(DocQuery d);

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void SaveWidth() override;
    void Adjst() override;
    void SetMX();
    void ValuePrice();

    void SmartNetXpButton显示所有日期_Click() override;
    void SmartNetXpButton宽度_Click() override;
    void GoodsButton_Click();  // the family's goods query

    const DocQuery& descriptor() const { return d_; }
    Criteria criteria() const;
    const DocumentTotals& totals() const { return totals_; }

    ui::XpButton* GoodsButton = nullptr;
    ui::FlexGrid* MSFlexGrid2 = nullptr;

protected:
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    void query();
    void showEmpty();

    DocQuery d_;
    DocumentTotals totals_;
};

// The width of "-" in twips in the window's font.
int DashTwips(const QWidget* w);
// The paged grid over a query in key order.
std::shared_ptr<KeysetPager> BindPaged(ui::FlexGrid* grid, const std::shared_ptr<db::Connection>& car,
                                       const ReportQuery& list, const QStringList& selected, const QStringList& keys,
                                       const QStringList& headings, qint64 count, const std::vector<Column>& columns);

}  // namespace stock
