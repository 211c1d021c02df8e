#pragma once
// The details of the board's selected table (TableId): table card, guests, member
// card, customer, staff, note, minimum charge, hourly price and free bill, saved by
// 确认; and the banquet buttons 增台, 并台 and 拆并, which write at once through the
// banquet service. DataChanged tells the board whether to re-read its tables.
// One instance, loaded at every opening.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <optional>
#include <vector>

class Frm收银台面编辑 : public ui::Window {
public:
    static Frm收银台面编辑& Instance();
    static void Run();  // load and show modally

    // False, after telling why, when the table file cannot be read. A table that is gone
    // shows empty fields with 确认 and the banquet buttons disabled.
    bool Form_Load();
    void SetColor();

    // Handlers.
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();
    void SmartNetXpButton增台_Click();
    void SmartNetXpButton并台_Click();
    void SmartNetXpButton拆并_Click();
    void Text4_Lookup();  // Enter or Down in the member card field

    // The banquet steps once the chooser has chosen.
    void Set增台();
    void Set并台();

    QFrame* Frame1;  // 确认 and 取消
    QGroupBox* Frame2;  // the fields
    QGroupBox* Frame3;  // "台面合并表"
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton取消;
    ui::XpButton *SmartNetXpButton增台, *SmartNetXpButton并台, *SmartNetXpButton拆并;
    QLineEdit *Text1, *Text7, *Text9, *Text10;  // 台号, 部门, 开房日期, 开房时间: shown only
    QLineEdit *Text2, *Text3, *Text11, *Text4, *Text5;  // 台卡号, 人数, 折扣, 会员卡号, 客户
    ui::DataCombo *DBCombo2, *DBCombo1;  // 收银员, 业务员
    QLineEdit *Text6, *Text13, *Text14, *Text12;  // 备注, 最底消费, 房间单价, 预付金额
    QCheckBox* Chk免单;
    QPlainTextEdit* Text8;  // 宴席台面表

    // The selected table's row.
    std::optional<db::Recordset> Dat收银;

protected:
    void onEscape() override {}  // Esc restores a field; only the table card field closes with it

private:
    Frm收银台面编辑();
    void remember(QWidget* field);
    void restore(QWidget* field);
    void showBanquet();  // the stored list and deposit after a banquet step
    void closeWith(bool changed);
    bool reread();

    std::shared_ptr<db::Connection> cash_;
    qint64 session_ = 0;  // the occupancy the table held when loaded, or took by 拆并
    std::vector<QWidget*> fields_;
    QHash<QWidget*, QString> focusText_;
    QHash<QWidget*, QString> shown_;  // each field's text as loaded: 确认 stores only what changed
    bool shownFree_ = false;
};
