#pragma once
// The goods item captions: the listed rows of 商品项目表 with their fixed name
// and the caption the goods windows show, one caption edited at a time.
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

class Frm项目名称编辑 : public ui::Window {
public:
    Frm项目名称编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetColor();
    void Adjst();
    void MSFlexGrid1_RowColChange();
    void MSFlexGrid1_KeyDown(int key);  // Enter: to the caption; Esc: 返回
    void Text1_KeyDown(int key);        // Enter or Down: 确认; Esc: back to the grid unsaved
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton返回_Click();

    int listed() const { return int(rows_.size()); }

    QFrame* Frame按钮;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton返回;
    QGroupBox* Frame编辑;
    QLabel* Label1;
    QLineEdit* Text1;
    ui::FlexGrid* MSFlexGrid1;

protected:
    void onEscape() override {}  // Esc belongs to the grid and the field

private:
    void query();
    db::Rows rows_;
    qint64 current_ = 0;  // rowid of the row shown in the frame; 0: none
};
