#pragma once
// The stock rows beyond a limit: below the lower limit (shortage) or above the
// upper one (overstock), narrowed by name, code and warehouse and sorted in the
// grid. One window for both lists, each a row of the table it is handed.
#include "common/BackOfficeReport.h"
#include "stock/StockReports.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

// What makes one list.
struct LimitListKind {
    stock::LimitKind kind;
    const char* objectName;
    const char* caption;
    const char* widthKey;     // 显示宽度表 row and GridKey
    const char* lastItem;     // the sort menu's last item (the excess), name and caption
    const char* lastCaption;
    bool printing;            // 打印 in the button bar
    int designWidth;          // twips
    bool widthsFirst;         // the saved widths applied before the first query
};

// The two lists: Shortage and Overstock.
const LimitListKind& LimitListOf(stock::LimitKind kind);

class LimitListWindow : public BackOfficeReport {
public:
    explicit LimitListWindow(const LimitListKind& kind);

    const LimitListKind& kind() const { return kind_; }

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void ShowItemName();  // the goods item captions over columns 1 to 6

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton排序_Click();
    void SmartNetXpButton宽度_Click() { widthDialog(); }
    void SmartNetXpButton返回_Click() { CloseButton_Click(); }
    void Command1_Click() { pickGoods(Text6); }
    void pop编码_Click() { sortOn(1, true); }
    void pop名称_Click() { sortOn(3, true); }
    void pop仓库_Click() { sortOn(5, true); }
    void popLast_Click() { sortOn(9, false); }

    // The boxes as the last query read them: what a printout is handed.
    const stock::LimitFilter& listed() const { return listed_; }

    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton排序, *SmartNetXpButton打印 = nullptr, *SmartNetXpButton宽度, *SmartNetXpButton返回;
    QGroupBox* Frame1;
    QLabel *Label1, *Label2, *Label3;
    QLineEdit *Text6, *Text3;
    ui::XpButton* Command1;
    ui::DataCombo* DBCombo1;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空;
    QMenu* pop排序;
    QAction *pop编码, *pop名称, *pop仓库, *popLast;

protected:
    // The printout of the list (shortage only): the window waits disabled meanwhile.
    virtual void openPrintout() {}
    void printList();
    bool moveToRow(int gridRow) override { return gridRow >= 1 && MSFlexGrid1->rows() > 1; }
    void Layout() override;
    void showEvent(QShowEvent* e) override;  // the grid has the focus when the list shows

private:
    void sortOn(int col, bool ascending);

    LimitListKind kind_;
    stock::LimitFilter listed_;
    std::shared_ptr<db::Connection> car_;  // kept, so its page cache serves the next query
};
