#pragma once
// Empties groups of data tables for a fresh start, each group after its own
// confirmation and in one transaction, and deletes the settled-bill history
// of a range of business dates.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

class Frm系统设置数据库初试化 : public ui::Window {
public:
    static Frm系统设置数据库初试化& Instance();
    static void Run();

    void Form_Load();
    void SetColor();
    void SetSQL();
    void SmartNetXpButton确认_Click();  // 初试化
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton帮助_Click();
    void SmartNetXpButton返回_Click();
    void Cmd开始日期_Click();
    void Cmd结束日期_Click();

    QCheckBox *Chk收银数据库, *Chk菜单数据库, *Chk会员数据库, *Chk历史数据, *Chk库存数据库, *Chk采购领料数据库初试化;
    QPushButton *Cmd开始日期, *Cmd结束日期;
    QWidget* Frame3;  // the top bar
    QGroupBox *Frame1, *Frame2;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton帮助, *SmartNetXpButton返回, *SmartNetXpButton删除;

private:
    Frm系统设置数据库初试化();
};
