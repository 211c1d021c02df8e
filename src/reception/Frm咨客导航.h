#pragma once
// The reception's floor map: one department's tables at their stored places in
// the colours of their states, with the reservations of a chosen day laid over
// them; a click shows a table's banquet links, and from here a table is
// reserved, its reservation edited and the reservation query opened.
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"
#include "reception/MapButtons.h"
#include "reception/Reservations.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <vector>

class Frm咨客导航 : public ui::Window {
public:
    static Frm咨客导航& Instance();
    static void Run();

    void Form_Load();
    void SetSQL();
    void DrawNomal();
    void DrawColorTitle();
    void SetColor();

    void Cmd日期_Click();
    void Opt_Click();  // any of the three caption options
    void SmartNetXpButton查询_Click();  // 切换
    void SmartNetXpButton返回_Click();
    void Cmd台面_Click(int index);
    void SmartNetXpButton预订_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton预订查询_Click();

    QString chosenDate() const { return Cmd日期->text(); }

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton预订查询, *SmartNetXpButton预订, *SmartNetXpButton编辑, *SmartNetXpButton返回;
    QGroupBox* Frame3;
    QRadioButton *Opt客户名称, *Opt业务员, *Opt时间;
    QLabel* Label2;
    QPushButton* Cmd日期;
    QGroupBox* Frame4;
    QLabel* Label4;
    ui::DataCombo* DBCombo1;
    ui::XpButton* SmartNetXpButton查询;
    ui::FlexGrid* MSFlexGrid2;  // the colour legend
    QFrame* Frame2;             // the map
    TableButtons Cmd台面;
    Landmarks SmartNetXpButton辅助;

    int CurIndex = 0;
    int TableCount = 0;

    // The tables and the shown day's reservations as the last drawing read them.
    const std::vector<reception::MapTable>& tables() const { return tables_; }

    // The time a new reservation is taken at; the clock unless a test fixes it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

protected:
    void onEscape() override {}
    void resizeEvent(QResizeEvent* e) override;

private:
    Frm咨客导航();
    bool hasTable(int index) const;  // the index selects a table of the department shown
    void focusTable(int index);
    // The third caption line and the state word a table is drawn with on the shown day.
    std::pair<QString, QString> face(const reception::MapTable& t) const;

    std::vector<reception::MapTable> tables_;
    reception::DayReservations shown_;
    bool clicking_ = false;
};
