#pragma once
// The payment types (付款方式 of car.mdb) that settlement, the cash book and
// supplier payments offer; no row has a special meaning here.
#include "common/ListEditorFrame.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

class Frm系统设置控制收款类型 : public ListEditorFrame {
public:
    static Frm系统设置控制收款类型& Instance();
    static void Run();

    void Form_Load();
    void SetColor();
    void SmartNetXpButton返回_Click();

    QGroupBox* Frame1;  // the labelled field
    QGroupBox* Frame2;  // the four buttons
    QLabel* Label1;
    QLineEdit* Text1;
    ui::XpButton* SmartNetXpButton返回;

protected:
    // Esc closes only from the grid.
    void onEscape() override {}

    void refresh() override;  // re-reads 付款方式 into the record source and the grid
    qint64 addNew() override;
    void showRow() override;
    void writeFields(db::Recordset& rs) override;
    void editRow() override { ui::Window::focusField(Text1); }
    QString deleteQuestion() override;

private:
    Frm系统设置控制收款类型();

    std::optional<db::Recordset> Dat收款类型;
};
