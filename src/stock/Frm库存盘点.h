#pragma once
// The stocktaking sheets of a date range, optionally of one warehouse, with the
// current sheet's lines under them: a sheet added, edited in the sheet editor,
// deleted with its lines while unconfirmed, and confirmed into the goods stock,
// all through stock::Stocktaking.
#include "common/PagedList.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"

#include <QLabel>
#include <memory>

class Frm库存盘点 : public PagedListWindow {
public:
    Frm库存盘点();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetSQL();
    void SetMX();
    void ShowColor();
    void SetLastLine();
    void SetShow();
    void SaveWidth();
    void ShowItemName();
    void Adjst2();

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton盘点确认_Click();
    void SmartNetXpButton选择_Click();
    void SmartNetXpButton退出_Click();
    void MSFlexGrid2_Enter();  // the stock distribution of the line's goods
    void MSFlexGrid2_RowColChange();

    QString total() const;  // status panel 2
    int lineCount() const { return int(lines_.size()); }
    QString sheetText(const QString& column) const;  // of the current sheet
    bool confirmed() const;                          // the current sheet's 确认

    QFrame* Frame2;
    QGroupBox* Frame1;
    QLabel *Label1, *Label2, *Label3;
    ui::DatePicker *DTPicker开始, *DTPicker结束;
    ui::DataCombo* DBCombo1;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton添加, *SmartNetXpButton编辑, *SmartNetXpButton删除,
        *SmartNetXpButton盘点确认, *SmartNetXpButton选择, *SmartNetXpButton退出;
    ui::FlexGrid* MSFlexGrid2;

protected:
    void Relist() override;
    int positionOf(qint64 id) override;
    std::optional<qint64> openEditor(qint64 id, bool listedRow) override;
    void showLines(qint64 id) override;
    void Layout(int width, int height, int gridHeight) override;

private:
    void ending();  // the current-sheet logic, the sheet grid focused

    std::shared_ptr<db::Connection> car_;
    db::Rows sheets_, lines_;
    int current_ = -1;  // the current sheet's place in sheets_
};
