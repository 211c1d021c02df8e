#pragma once
// The goods query frame of the stock movement queries: a window made from one
// descriptor (GoodsQuery). The goods lines of a family's posted documents, as
// a detail list (one row per line, paged) or per-goods totals, narrowed by
// dates, the filter boxes, the kinds and a category subtree; the quantity and
// amount totals in the status bar.
#include "stock/DocQueryWindow.h"

#include <QRadioButton>

namespace stock {

struct GoodsQuery {
    const char* objectName = "";
    QString caption{};
    QSize client{};
    MovementSource source{};
    QStringList detailColumns{};          // the detail's select list, positions 1 on
    std::vector<Column> detailGrid{}, totalsGrid{};
    int detailLast = 18, totalsLast = 7;
    QString startKey{}, gridName{};
    QStringList sortAfterAllDates{};      // qualified; empty: always in line order
    bool storeTotalsWidths = false;       // 返回 from the totals keeps their widths too
    bool loadTotalsWidths = true;         // the totals read the saved widths first
    bool requeryAfterDialog = false;      // the totals list again after the column dialog
    QRect frame2{};
    ButtonSpec sortButton{"SmartNetXpButton排序", "排序(&R)", {120, 120, 1050, 300}};
    ButtonSpec widthButton{"SmartNetXpButton宽度", "表栏(&W)", {1320, 135, 1050, 300}};
    ButtonSpec closeButton{"SmartNetXpButton退出", "返回(&Q)", {2520, 135, 1050, 300}};
    DateLayout dates = StackedDates();
    QRect frame1{};
    std::vector<FilterBox> filters{};
    QRect queryAt{}, clearAt{};
    QRect frame4{}, detailOption{160, 240, 855, 255}, totalsOption{160, 600, 855, 255};
    KindOptions kinds{};
    QRect treeAt{120, 1800, 1935, 6015}, gridAt{2160, 1800, 9495, 6015};
    const char* wideBeside = nullptr;     // "Frame4" or "Frame3": the wide date layout; none: the design only
};

class GoodsQueryWindow : public MovementQueryWindow {
public:
    explicit GoodsQueryWindow(GoodsQuery d);

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void SaveWidth() override;
    void Adjst() override;
    void ValueDate();

    void SmartNetXpButton显示所有日期_Click() override;
    void SmartNetXpButton宽度_Click() override;

    bool detail() const { return Opt明细表->isChecked(); }
    Criteria criteria(bool forDetail) const;
    const LineTotals& totals() const { return totals_; }

    QGroupBox* Frame4 = nullptr;
    QRadioButton *Opt明细表 = nullptr, *Opt统计表 = nullptr;
    ui::XpButton* SmartNetXpButton排序 = nullptr;

protected:
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    void query();
    void showEmpty();
    const std::vector<Column>& shownColumns() const { return detail() ? d_.detailGrid : d_.totalsGrid; }

    GoodsQuery d_;
    bool loaded_ = false;
    LineTotals totals_;
};

}  // namespace stock
