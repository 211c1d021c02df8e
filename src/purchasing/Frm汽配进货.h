#pragma once
// The purchasing document list in its six modes (DocMode: orders, receipts, returns,
// internal in/out, losses and overflows, transfers): the documents of a period and
// posted state in a paged grid, the lines of the chosen one under it, and the commands
// on it: add, delete, edit, import, post or reverse, print, pay, queries and lookups.
// The mode's row of purchasing::DocumentKinds gives its captions; every change goes
// through purchasing::PurchaseDocuments, and the window tells what it answers.
#include "common/PagedList.h"
#include "platform/db/Database.h"
#include "purchasing/DocumentKinds.h"
#include "purchasing/PurchaseDocuments.h"

#include <QLabel>
#include <QRadioButton>
#include <memory>
#include <optional>

class Frm汽配进货 : public PagedListWindow {
public:
    Frm汽配进货();
    static void Run();  // load in DocMode, show modally, unload

    void Form_Load();

    // The window's routines.
    void SetSQL();
    void SetFlag(bool enabled);
    void ValueDate();
    void ShowItemName();
    void SetCanSu();
    void SaveCanSu();
    void ShowColor();   // the mode's headings and alignments; the marks follow each page as it is read
    void SetMX();       // the lines of the current document
    void ShowColor2();  // the lines into their grid, with their marks and prices
    void SetLastLine();
    void Adjst2();
    void FenBu();
    void ppring();

    // Handlers.
    void MSFlexGrid1_RowColChange() { Grid_RowColChange(); }
    void MSFlexGrid2_RowColChange();
    void MSFlexGrid1_Enter();  // Enter or a double click: pay a posted document, else edit it
    void MSFlexGrid1_Space();
    void MSFlexGrid2_Space();
    void Opt_Click();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton订单输入_Click();
    void SmartNetXpButton入库_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton结帐_Click();
    void SmartNetXpButton查询_Click();
    void SmartNetXpButton历史_Click();
    void SmartNetXpButton库存查询_Click();
    void SmartNetXpButton宽度_Click();
    void SmartNetXpButton退出_Click();
    void Form_DblClick() override;

    const purchasing::DocumentMode& mode() const { return *mode_; }
    purchasing::ListQuery query() const;  // what the controls stand for
    // The current document's header as last read (DocumentColumns); none with an empty list.
    const std::optional<db::Rows>& current() const { return current_; }
    const db::Rows& lines() const { return lines_; }

    QFrame* Frame1;
    QGroupBox* Frame2;
    QLabel *Label1, *Label2, *Label3;
    ui::DatePicker *DTPicker开始, *DTPicker结束;
    QRadioButton *Opt入库, *Opt未入库, *Opt所有;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton编辑, *SmartNetXpButton订单输入,
        *SmartNetXpButton入库, *SmartNetXpButton打印, *SmartNetXpButton结帐, *SmartNetXpButton查询,
        *SmartNetXpButton历史, *SmartNetXpButton库存查询, *SmartNetXpButton宽度, *SmartNetXpButton退出;
    ui::FlexGrid* MSFlexGrid2 = nullptr;

protected:
    void Relist() override;
    int positionOf(qint64 id) override;
    std::optional<qint64> openEditor(qint64 id, bool listedRow) override;
    void Layout(int width, int height, int gridHeight) override;
    void showLines(qint64 id) override;  // the row change: the document's buttons and lines

private:
    // The list read again with record `current` the current row (its page read first); its
    // first page is read only should it be shown.
    void relistAt(int current);
    QString field(const QString& column) const;  // of the current document
    bool posted() const;
    void ending();  // the common ending of a command: the row change, the grid focused
    void post(qint64 id);
    void reverse(qint64 id);
    void tell(const QStringList& messages);
    void selectRemembered();  // the remembered posted filter, listing again when it changes

    const purchasing::DocumentMode* mode_;
    std::shared_ptr<db::Connection> car_;
    purchasing::ListQuery listed_;  // the query of the list shown
    std::optional<db::Rows> current_;
    db::Rows lines_;
    // The document current_ and lines_ were read for since the list was: the row change
    // reads them once, however often the grid reports the same row (widths laid out, a column moved).
    std::optional<qint64> shownId_;
    bool loading_ = true;
};
