#pragma once
// The list of internal requisitions: the requisitions of a period in one issued state
// in a paged grid, the lines of the chosen one under it, new requisitions numbered
// and handed to the editor, and the totals stored from the lines when it closes.
// Every rule goes through requisitions::Requisitions; the window tells what fails.
#include "common/PagedList.h"
#include "common/PeriodStrip.h"
#include "platform/db/Database.h"
#include "requisitions/Requisitions.h"

#include <QLabel>
#include <QRadioButton>
#include <memory>
#include <optional>

class Frm汽配销售出库 : public PagedListWindow {
public:
    Frm汽配销售出库();
    static void Run();  // load, show modally, unload

    void Form_Load();

    // The window's routines.
    void SetSQL();
    void SetCanSu();
    void SaveCanSu();
    void ShowItemName();
    void SetLastLine();
    void SetFlag(bool enabled);
    void SetMX();       // the lines of the current requisition
    void ShowColor();   // headings and alignments; the marks follow each page as it is read
    void ShowColor1();  // the lines' marks and prices
    void Adjst2();
    void ValueDate();   // the current requisition's totals stored, the list read again on its row

    // Handlers.
    void MSFlexGrid1_RowColChange() { Grid_RowColChange(); }
    void MSFlexGrid2_RowColChange();
    void MSFlexGrid1_Enter();  // Enter or a double click: settle an issued requisition, else edit it
    void MSFlexGrid1_Space();
    void MSFlexGrid2_Space();
    void Opt_Click();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton结帐_Click();
    void SmartNetXpButton宽度_Click();
    void SmartNetXpButton退出_Click();
    void Form_DblClick() override;

    requisitions::ListFilter filter() const;  // what the controls stand for
    // The current requisition's header as last read (HeaderColumns); none with an empty list.
    const std::optional<db::Rows>& current() const { return current_; }
    const db::Rows& lines() const { return lines_; }
    bool issued() const;

    // Goods issue, reverse issue and delete: the rules in requisitions::Requisitions.
    void SmartNetXpButton出库_Click();     // issue, or the reverse issue of an issued requisition
    void SmartNetXpButton出库Not_Click();  // the reverse issue
    bool NotEnterCheck();                  // the reverse issue's checks; false once it has told why
    void SmartNetXpButton删除_Click();     // asks, then DeleteTool
    void DeleteTool();                     // the current requisition with its lines, asking nothing

    QFrame* Frame3;
    QGroupBox* Frame1;
    QLabel *Label1, *Label2, *Label3;
    ui::DatePicker *DTPicker开始, *DTPicker结束;
    QRadioButton *Opt出库, *Opt未出库, *Opt所有;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton编辑, *SmartNetXpButton订单输入,
        *SmartNetXpButton出库, *SmartNetXpButton打印, *SmartNetXpButton结帐, *SmartNetXpButton查询,
        *SmartNetXpButton库存查询, *SmartNetXpButton历史, *SmartNetXpButton宽度, *SmartNetXpButton退出;
    ui::FlexGrid* MSFlexGrid2 = nullptr;
    const QPixmap Picture1, Picture2;  // the issued and the not-issued mark

    // The lookups and the printout (Frm汽配销售出库.lookups.cpp): each opens its window by
    // class name between the list's widths stored and applied, and brings the list back
    // into step after it.
    void SmartNetXpButton查询_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton库存查询_Click();
    void SmartNetXpButton历史_Click();
    void FenBu();   // Enter in the lines: the stock distribution of the current line's goods
    void ppring();  // the printout of the current requisition

protected:
    void Relist() override;
    void relistAt(int current);  // the list read again with the page of row `current` (1-based) read first
    int positionOf(qint64 id) override;
    std::optional<qint64> openEditor(qint64 id, bool listedRow) override;
    void openLookup(const QString& className, const QString& function) override;  // its widths kept around it
    void Layout(int width, int height, int gridHeight) override;
    void showLines(qint64 id) override;  // the requisition row change: its buttons and lines

private:
    void placeRow(int row);           // row current, ten rows above it on top
    void storeTotals(qint64 id);      // ValueDate of one requisition, told when it fails
    void ending();                    // the row change, the grid focused
    void selectRemembered();

    QString headerText(const QString& column) const;
    bool confirmed();                          // the confirmation dialog on the current requisition
    bool askShort(const requisitions::ShortLine& line);

    std::unique_ptr<PeriodStrip> strip_;
    std::shared_ptr<db::Connection> car_;
    requisitions::ListFilter listed_;
    requisitions::ListTotals totals_;
    std::shared_ptr<KeysetPager> pager_;
    std::optional<db::Rows> current_;
    db::Rows lines_;
    bool loading_ = true;
};
