#pragma once
// The backup manager: the catalogue of backups with commands to add, restore
// and delete a backup and to compact or check two databases of the program
// folder. The copying itself is in Backups.h.
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>

class Frm备份管理 : public ui::Window {
public:
    static Frm备份管理& Instance();
    static void Run();

    void Form_Load();
    void MSFlexGrid1_RowColChange();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton恢复备份_Click();
    void SmartNetXpButton删除备份_Click();
    void SmartNetXpButton数据库修复_Click();
    void SmartNetXpButton数据库压缩_Click();
    void SmartNetXpButton返回_Click();

    // Marks the grid's current row across the visible columns.
    void Adjst();
    void SetColor();

    ui::FlexGrid* MSFlexGrid1;
    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton恢复备份, *SmartNetXpButton删除备份,
        *SmartNetXpButton数据库修复, *SmartNetXpButton数据库压缩, *SmartNetXpButton返回;

    // Dat备份: the catalogue as last read, and the record that follows the grid's current row.
    db::Rows Dat备份;
    int currentRecord() const { return current_; }
    int backupLimit() const { return limit_; }

protected:
    void onEscape() override { SmartNetXpButton返回_Click(); }  // a dialog without a close box: Esc is 返回

private:
    Frm备份管理();
    void readCatalogue();
    void markCurrent();
    bool mayChange();  // the right 系统设置, refused with its message
    qint64 currentNumber() const;
    QString currentWhen() const;

    int current_ = -1;
    int limit_ = 15;
    bool marking_ = false;
};
