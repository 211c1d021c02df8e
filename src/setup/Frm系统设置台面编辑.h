#pragma once
// The venue's tables, one department at a time: number, type and floor of each
// table; adding a free table and deleting one that is not in use.
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <memory>

class Frm系统设置台面编辑 : public ui::Window {
public:
    static Frm系统设置台面编辑& Instance();
    static void Run();

    void Form_Load();
    void Form_Resize();
    void SmartNetXpButton切换_Click();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton返回_Click();
    void MSFlexGrid1_RowColChange();
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LostFocus();

    void Adjst();
    void SetColor();

    // Why a table may not be deleted now (its stored state); empty when it may.
    static QString NotFreeReason(const QString& tableNo, const QString& state, const QString& banquetList,
                                 const QString& mainTable, qint64 mainTableId);

    QGroupBox* Frame3;  // "部门选择"
    QGroupBox* Frame1;  // "编辑"
    QFrame* Frame2;     // the button bar
    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit* Text1;
    ui::DataCombo *DBCombo1, *DBCombo2, *DBCombo3;
    ui::FlexGrid* MSFlexGrid1;
    ui::XpButton *SmartNetXpButton切换, *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton确认,
        *SmartNetXpButton返回;

    QString listedDept() const { return dept_; }

protected:
    void onEscape() override {}  // only Esc in the grid closes the window
    void resizeEvent(QResizeEvent* e) override;

private:
    Frm系统设置台面编辑();
    void readTables();  // Dat台面 for the listed department, into the grid
    void readFloors();
    void setWidths();
    void focusGrid();
    void remember(QWidget* field);
    void restore(QWidget* field);
    qint64 currentId() const;       // 编号 of the grid's current row; 0 when none
    QString currentTableNo() const;  // its stored 台号

    std::shared_ptr<db::Connection> cash_;
    db::Rows tables_;  // Dat台面: the listed rows
    QString dept_;     // the listed department
    QHash<QWidget*, QString> focusText_;
    bool following_ = false;
};
