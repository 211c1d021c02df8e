#pragma once
// The posted purchase documents of a period with their filters, kinds and
// settlement, the count and three totals, one document in the viewer and the
// list printed. A back-office report; it changes no data.
#include "common/BackOfficeReport.h"
#include "common/FrameControls.h"
#include "purchasing/PurchaseQuery.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

// What differs between the purchasing list queries in the frame they share.
struct PurchaseListParams {
    BackOfficeParams frame;
    const char* numberLabel;     // Text1's label
    const char* supplierLabel;   // Text2's
    const char* warehouseLabel;  // DBCombo2's
    QString gridHelp, numberHelp, supplierHelp, warehouseHelp, clerkHelp;  // panel 7 for each
    int stripButtons = 4;        // buttons of Frame2, 返回 the last
    std::function<QString(const QString&)> sort;  // a menu item (or "所有日期") -> the order's columns
    // One page as read: marks drawn, amounts formatted.
    std::function<void(ui::FlexGrid*, int firstRow, std::vector<std::vector<QVariant>>&)> markPage;
};

// The frame both purchasing list queries stand on: the button strip Frame2 (明细,
// 排序, 打印 ... 返回), the date frame Frame5, the filter frame Frame1 (number,
// supplier with its picker, warehouse, clerk, 查询 and 清空), the paged list read
// through a query object, the totals, the sort menu and the steps alike in both:
// a failing query retried once without the typed filters, clearing, all dates,
// the supplier picker, the viewer and the printout hand-over.
class PurchaseListQuery : public BackOfficeReport {
public:
    PurchaseListQuery(const QString& objectName, const QString& caption, PurchaseListParams params);

    void SetSQL() override;
    virtual void ValuePrice() = 0;

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton显示所有日期_Click();
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void Command1_Click();
    void Sort_Click(const QString& item);  // an item of pop排序

    // The list as last queried (its conditions and order), its totals.
    const ReportQuery& listed() const { return listed_; }
    const purchasing::ListTotals& totals() const { return totals_; }
    const QString& order() const { return order_; }

    QFrame *Frame2, *Frame5;
    QGroupBox* Frame1;
    ui::XpButton *SmartNetXpButton明细, *SmartNetXpButton排序, *SmartNetXpButton打印, *SmartNetXpButton退出;
    ui::XpButton *SmartNetXpButton显示所有日期, *SmartNetXpButton查询, *SmartNetXpButton清空, *Command1;
    QLineEdit *Text1, *Text2;
    ui::DataCombo *DBCombo2, *DBCombo4;
    QMenu* pop排序 = nullptr;

protected:
    static constexpr int kGridTop = 1680, kPageRows = 200, kColId = 1;

    // The list and its totals under the window's filters, as they stand.
    struct ListRead {
        ReportQuery list;  // ordered, without a limit
        std::function<purchasing::ListTotals(db::Connection&)> totals;
    };
    virtual ListRead listQuery() const = 0;
    // The first and last date the filters keep, whatever the period (所有日期).
    virtual std::optional<std::pair<QDate, QDate>> dateBounds(db::Connection& car) const = 0;
    // After a list is bound: headings and alignments of the window's own.
    virtual void afterList() {}

    // The load: looks, the status panels, widths, the two lists, the dates, then the window's own
    // steps and the first query, ordered by 编号.
    void loadList(const std::vector<std::pair<QString, int>>& panels, const std::function<void()>& own = {});
    void makeMenu(std::vector<FrameMenuItem> items);
    // Keys and help lines of the filter fields; the clerk's F3 goes back to `clerkBack`.
    void useFieldKeys(QWidget* clerkBack);
    // The date frame's place beside `beside` (0: its own place); the frame's width.
    void placeDates(bool beside, QWidget* frame);
    void clearFilters();
    // DocId from the current row's 编号 and the viewer opened; false with an empty list.
    bool openViewer();
    // The window disabled and the widths stored while `print` runs the printout.
    void handOver(const std::function<void()>& print);
    bool moveToRow(int gridRow) override;

    QString order_;

private:
    bool query();
    void showEmpty();

    PurchaseListParams params_;
    QLabel *startLabel_, *endLabel_;
    QString error_;  // the last query's failure
    ReportQuery listed_;
    purchasing::ListTotals totals_;
};

class Frm汽配进货单查询 : public PurchaseListQuery {
public:
    Frm汽配进货单查询();
    static void Run();

    void Form_Load();
    void SetShow() override;
    void ValuePrice() override;

    void SmartNetXpButton明细_Click();
    void SmartNetXpButton打印_Click();

    purchasing::DocumentFilter filter() const;

    QGroupBox *Frame3, *Frame4;
    QCheckBox *Chk进货, *Chk退货;
    QRadioButton *Opt结清, *Opt未结清, *Opt全部;
    QAction *pop类型, *pop进货单号, *pop供应商, *pop日期, *pop仓库, *pop仓管员, *pop业务员;

protected:
    ListRead listQuery() const override;
    std::optional<std::pair<QDate, QDate>> dateBounds(db::Connection& car) const override;
    void afterList() override;
    void Layout() override;
};
