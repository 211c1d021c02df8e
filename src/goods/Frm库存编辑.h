#pragma once
// The goods item editor: one row of 库存表 at a time, walking the list the
// opener shows (goods::ListWhere) from the row StockId names. It saves the item
// columns, never the quantity or the value; StockChanged tells the opener that
// it saved, added or deleted, and StockId names the row shown last.
#include "common/RecordEditor.h"
#include "goods/StockRecords.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <optional>
#include <vector>

class Frm库存编辑 : public RecordEditorWindow {
public:
    Frm库存编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow() override;  // the current row into the fields
    bool CheckBank();         // code and warehouse filled
    bool SaveCurRec();        // the fields into the row StockId names; false when nothing could be stored
    void SetFlag特价(bool on);  // the special-price controls follow 启动特价

    void SmartNetXpButton添加_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton向前_Click();
    void SmartNetXpButton向后_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();
    void Command分类_Click();     // the category picker
    void Text编码_LostFocus();   // the code's checks on leaving it
    void Text名称_Enter();       // the abbreviation from the name
    void Text成本_Enter();       // the three prices from the cost

    QGroupBox *Frame编辑, *Frame提成率, *Frame特价;
    QLabel *Label编码, *Label型号, *Label名称, *Label规格, *Label分类, *Label条码, *Label产地, *Label品牌, *Label单位,
        *Label仓库, *Label颜色, *Label车型, *Label成本, *Label另售价, *Label批发价, *Label代理价, *Label下限, *Label上限,
        *Label库位, *Label代码, *Label数量提成额, *Label营业额提成率, *Label毛利提成率, *Label特价, *Label开始日期,
        *Label开始时间, *Label结束日期, *Label结束时间;
    QLineEdit *Text编码, *Text型号, *Text名称, *Text规格, *Text分类, *Text条码, *Text成本, *Text另售价, *Text批发价,
        *Text代理价, *Text下限, *Text上限, *Text库位, *Text代码, *Text数量提成额, *Text营业额提成率, *Text毛利提成率,
        *Text特价;
    ui::DataCombo *DBCombo产地, *DBCombo品牌, *DBCombo单位, *DBCombo仓库, *DBCombo颜色, *DBCombo车型;
    QPushButton* Command分类;
    QCheckBox *Check启动特价, *Check特价期限;
    ui::DatePicker *DTPicker开始日期, *DTPicker结束日期;
    QTimeEdit *DTPicker开始时间, *DTPicker结束时间;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton向前, *SmartNetXpButton向后,
        *SmartNetXpButton确认, *SmartNetXpButton取消;

    // The list walked, in its order, and the place of the shown row in it (-1: none).
    const std::vector<qint64>& listIds() const { return rowIds(); }
    int listPosition() const { return rowPosition(); }

protected:
    std::vector<qint64> openerRows() override { return goods::ItemIds(list_); }
    bool readRow(qint64 id) override;
    void forgetRow() override;
    bool saveFirst() override { return mayLeave() && SaveCurRec(); }
    bool mayLeave() override { return !shown_ || CheckBank(); }  // nothing shown: nothing to check
    qint64 addRow() override;
    bool deleteRow(qint64 id) override;
    void noRowLeft() override { close(false); }
    void leaveByEscape() override { SmartNetXpButton取消_Click(); }

private:
    struct Inherited {  // what a row added next takes over
        QString 分类, 分类代码, 仓库, 车型, 产地, 品牌, 单位;
    };
    void close(bool saved);
    void reject() override;      // every way out unstored
    bool untouchedAdded() const;  // the row shown was just added and is as it came
    QStringList typed() const;  // every field as it stands
    void noteAdded();           // the row shown was just added


    goods::ItemFilter list_;
    std::optional<goods::StockRow> shown_;  // the shown row as read, for the save
    QString catCode_;                        // 分类代码 of the category shown
    Inherited inherited_;
    bool checkingCode_ = false;
    qint64 added_ = 0;         // the row this opening added (or its opener just did)
    QStringList addedShown_;   // its fields as they came up
};
