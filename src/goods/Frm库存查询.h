#pragma once
// The stock window: the goods stock rows of four typed texts, a warehouse and a
// category subtree, sorted four ways and counted; items added, edited, deleted
// and printed from it, and the stock maintenance commands over many rows.
#include "common/PagedList.h"
#include "goods/StockFilter.h"
#include "platform/db/Database.h"

#include <QLineEdit>
#include <functional>
#include <memory>

class Frm库存查询 : public PagedListWindow {
public:
    Frm库存查询();
    static void Run();  // load, show modally, unload

    void SaveCanSu();
    void SetItemShow();
    void SetShow();
    void SetTreeShow();
    void ValueTotal();
    bool SetSQL();  // false when the list could not be read even with the boxes emptied
    void SetCurRow() { Grid_RowColChange(); }

    void Form_Load();
    void 查询();
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton排序_Click();
    void SmartNetXpButton初试_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton选择_Click();
    void SmartNetXpButton返回_Click();
    void pop编码_Click() { sortBy(goods::SortCode); }
    void pop名称_Click() { sortBy(goods::SortName); }
    void pop大类_Click() { sortBy(goods::SortCategory); }
    void pop输入次序_Click() { sortBy(goods::SortEntry); }
    void pop分仓删除_Click();
    void pop全部数量清零_Click();
    void pop警戒值清零_Click();
    void pop重新设置代码_Click();

    // What the controls stand for: the list SetSQL reads.
    goods::StockFilter filter() const;
    int sortCode() const { return sort_; }

    QGroupBox* Frame1;
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    ui::DataCombo* DBCombo4;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空;
    ui::TreeView* TreeView1;
    QFrame* Frame3;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton编辑, *SmartNetXpButton排序,
        *SmartNetXpButton初试, *SmartNetXpButton打印, *SmartNetXpButton选择, *SmartNetXpButton返回;
    QMenu *pop排序, *pop初始化;
    QAction *pop编码, *pop名称, *pop大类, *pop输入次序;
    QAction *pop分仓删除, *pop全部数量清零, *pop警戒值清零, *pop重新设置代码;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void Relist() override { SetSQL(); }  // hides the grid itself, counts
    int positionOf(qint64 id) override;
    std::optional<qint64> openEditor(qint64 id, bool listedRow) override;
    void Layout(int width, int height, int gridHeight) override;  // buttons, tree, remembered node, query

private:
    void sortBy(int sort);
    bool readList(const goods::StockFilter& f);  // count and pages of f into the grid
    void openOn(qint64 id, const QString& code);  // the item editor on that row of the list
    void afterBulk();                            // the list, count and current row again, grid focused
    bool confirmBulk(const QString& question);    // asked under "删除确认"; No: back to the grid
    // The change logged and made (a database error told), then afterBulk.
    void runBulk(const QString& log, const std::function<void()>& change);

    std::shared_ptr<db::Connection> car_;
    goods::StockFilter listed_;  // the filter of the list shown
    int sort_ = 0;
};
