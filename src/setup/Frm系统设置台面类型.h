#pragma once
// The table types (类型表 of 收银表.mdb): name, people, hourly room price and
// minimum charge, which the table board copies into a table when it opens.
#include "common/ListEditorFrame.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

class Frm系统设置台面类型 : public ListEditorFrame {
public:
    static Frm系统设置台面类型& Instance();
    static void Run();

    void Form_Load();
    void SetColor();
    void SmartNetXpButton返回_Click();

    QGroupBox* Frame1;  // "编辑": the four fields and 确认
    QGroupBox* Frame2;  // the button bar
    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit *Text1, *Text2, *Text3, *Text4;  // 类型, 人数, 计时单价, 最低消费
    ui::XpButton* SmartNetXpButton返回;

protected:
    // Esc closes only from the grid.
    void onEscape() override {}

    void refresh() override;  // re-reads 类型表 into the record source and the grid
    qint64 addNew() override;
    void showRow() override;
    bool checkFields() override;
    void writeFields(db::Recordset& rs) override;
    void editRow() override { ui::Window::focusField(Text1); }
    QString deleteQuestion() override;

private:
    Frm系统设置台面类型();

    std::optional<db::Recordset> Dat台面;
    double hourly_ = 0, minimum_ = 0;  // the prices as checked
};
