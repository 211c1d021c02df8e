#pragma once
// The receiving audit: the unsettled inbound documents (进货, 进货退货, 赠进, 借入,
// 调拨入库) in a paged grid, the lines of the chosen one under it with their posted
// state and a mark the operator sets and clears, and the commands on the marked
// lines: post them to stock, take posted ones back, split a line by the quantity
// received now. The marks live only in the lines grid; every change goes through
// purchasing::ReceivingAudit, and the window tells what it answers.
#include "common/PagedList.h"
#include "platform/db/Database.h"

#include <memory>
#include <optional>
#include <vector>

class Frm汽配进货审核 : public PagedListWindow {
public:
    Frm汽配进货审核();
    static void Run();  // load, show modally, unload

    void Form_Load();

    // The window's routines.
    void SetSQL();
    void SetShow();
    void SaveWidth();
    void ShowItemName();
    void ShowColor1();  // the headings and alignments of the documents; their marks follow each page read
    void ShowColor();   // the lines' posted marks and selection marks
    void Adjst2();
    void SetCheckButton();
    void ModifyNo();    // splits the current line

    // Handlers.
    void MSFlexGrid1_RowColChange() { Grid_RowColChange(); }
    void MSFlexGrid2_RowColChange();
    void MSFlexGrid1_Enter();   // to the lines
    void MSFlexGrid2_Space();   // the current line's mark
    void MSFlexGrid2_Escape();  // back to the documents
    void MSFlexGrid2_MouseDown(int row, int col);
    void SmartNetXpButton全部_Click();
    void SmartNetXpButton全部取消_Click();
    void SmartNetXpButton审核_Click();
    void SmartNetXpButton审核反入库_Click();
    void SmartNetXpButton库存数量_Click();
    void SmartNetXpButton宽度_Click();
    void SmartNetXpButton返回_Click();
    void Form_DblClick() override;

    // The lines as last read (编号 to 仓库, table order) and their marks.
    const db::Rows& lines() const { return lines_; }
    bool marked(int lineRow) const;
    std::vector<qint64> markedLines() const;
    int naturalWidth() const { return docWidth_; }
    int linesNaturalWidth() const { return linesWidth_; }

    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton全部, *SmartNetXpButton全部取消, *SmartNetXpButton审核, *SmartNetXpButton审核反入库,
        *SmartNetXpButton库存数量, *SmartNetXpButton宽度, *SmartNetXpButton返回;
    ui::FlexGrid* MSFlexGrid2 = nullptr;

protected:
    void Relist() override;
    int positionOf(qint64 id) override;
    std::optional<qint64> openEditor(qint64, bool) override { return std::nullopt; }  // the audit edits no document
    void Layout(int width, int height, int gridHeight) override;
    void showLines(qint64 id) override;  // the document-row change

private:
    QString field(const QString& column) const;  // of the current document
    int lineColumn(const QString& column) const;
    QVariant lineValue(int lineRow, const QString& column) const;
    void setMarks(const QString& mark);
    void markAll(const QString& mark);  // 全部选中 and 全部取消
    void toggle(int lineRow);
    void ending();  // the documents grid's row change, and its focus
    int charWidth() const;

    std::shared_ptr<db::Connection> car_;
    std::optional<db::Rows> current_;
    db::Rows lines_;
    int docWidth_ = 500, linesWidth_ = 500;
};
