#pragma once
// The branches this workstation exchanges databases with: the head office first,
// each with the folder of its databases and the name its files travel under. The
// entry to the branch editor, the FTP settings and the transfer of the branch chosen.
#include "common/ListEditorFrame.h"

#include <QGroupBox>
#include <optional>

class Frm分店汇总 : public ListEditorFrame {
public:
    Frm分店汇总();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SmartNetXpButton返回_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton汇总_Click() {}
    void SmartNetXpButton远程定义_Click();
    void SmartNetXpButton上传_Click();
    void SmartNetXpButton查询_Click() {}
    void SmartNetXpButton统计_Click();

    QGroupBox* Frame1;
    ui::XpButton *SmartNetXpButton返回 = nullptr, *SmartNetXpButton编辑 = nullptr, *SmartNetXpButton汇总 = nullptr,
                 *SmartNetXpButton远程定义 = nullptr, *SmartNetXpButton上传 = nullptr,
                 *SmartNetXpButton查询 = nullptr, *SmartNetXpButton统计 = nullptr;

    std::optional<db::Recordset> Dat分店;

protected:
    void refresh() override;
    qint64 addNew() override { return 0; }  // the list adds nothing
    void showRow() override {}
    void showNoRow() override;
    void writeFields(db::Recordset&) override {}
    void editRow() override {}
    QString deleteQuestion() override { return {}; }

private:
    void backToGrid();  // the row marked again, the focus in the grid
};
