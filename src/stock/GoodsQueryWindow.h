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
    ButtonSpec sortButton{}, widthButton{}, closeButton{};
    DateLayout dates{};
    QRect frame1{};
    std::vector<FilterBox> filters{};
    QRect queryAt{}, clearAt{};
    QRect frame4{}, detailOption{}, totalsOption{};
    KindOptions kinds{};
    QRect treeAt{}, gridAt{};
    const char* wideBeside = nullptr;     // "Frame4" or "Frame3": the wide date layout; none: the design only
};

class GoodsQueryWindow : public BackOfficeReport {
public:
    explicit GoodsQueryWindow(GoodsQuery d);

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void SaveWidth() override;
    void Adjst() override;
    void ValueDate();

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton显示所有日期_Click();
    void SmartNetXpButton宽度_Click();
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void PickButton_Click(QLineEdit* box, Picker picker);

    bool detail() const { return Opt明细表->isChecked(); }
    Criteria criteria(bool forDetail) const;
    const LineTotals& totals() const { return totals_; }
    QWidget* filter(const char* name) const;
    QLineEdit* text(const char* name) const;
    ui::DataCombo* combo(const char* name) const;
    QCheckBox* kindBox(const char* name) const;

    QFrame *Frame2 = nullptr, *Frame5 = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QRadioButton *Opt明细表 = nullptr, *Opt统计表 = nullptr;
    ui::XpButton *SmartNetXpButton排序 = nullptr, *SmartNetXpButton宽度 = nullptr, *SmartNetXpButton退出 = nullptr;
    ui::XpButton *SmartNetXpButton查询 = nullptr, *SmartNetXpButton清空 = nullptr, *SmartNetXpButton显示所有日期 = nullptr;

protected:
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    void query();
    void showEmpty();
    const std::vector<Column>& shownColumns() const { return detail() ? d_.detailGrid : d_.totalsGrid; }

    GoodsQuery d_;
    std::vector<std::pair<const FilterBox*, QWidget*>> boxes_;
    std::vector<std::pair<const KindBox*, QCheckBox*>> kindBoxes_;
    QStringList order_;
    bool loaded_ = false;
    LineTotals totals_;
    std::shared_ptr<db::Connection> car_;
    std::shared_ptr<KeysetPager> pager_;
};

}  // namespace stock
