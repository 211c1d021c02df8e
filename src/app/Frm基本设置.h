#pragma once
// The back office's short lookup lists (warehouses, job titles, units, origins,
// departments, brands): one list at a time in the grid, edited row by row.
#include "common/ListEditorFrame.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <optional>
#include <vector>

class Frm基本设置 : public ListEditorFrame {
public:
    // One list: its button, the button's caption, the title, the field label,
    // the table and its name column.
    struct List {
        const char* button;
        const char* caption;
        const char* title;
        const char* label;
        const char* table;
        const char* column;
    };
    static const std::vector<List>& Lists();  // in the order of the lists' table

    static Frm基本设置& Instance();
    static void Run();

    void Form_Load();
    void SmartNetXpButton仓库分类_Click();
    void SmartNetXpButton职务_Click();
    void SmartNetXpButton计量单位_Click();
    void SmartNetXpButton商品产地_Click();
    void SmartNetXpButton部门_Click();
    void SmartNetXpButton常用品牌_Click();
    void SmartNetXpButton修改_Click();
    void SmartNetXpButton返回_Click();
    void MSFlexGrid1_GotFocus();  // the selection colours only
    void MSFlexGrid1_LostFocus();

    void SetMSFlexgrid();
    void SetColor();

    QFrame* Frame3;     // the action buttons
    QGroupBox* Frame1;  // "编辑": the input field
    QFrame* Frame2;     // the list buttons
    QLabel *Label1, *Label2;
    QLineEdit* Text1;
    ui::XpButton *SmartNetXpButton修改, *SmartNetXpButton返回;
    ui::XpButton *SmartNetXpButton仓库分类, *SmartNetXpButton职务, *SmartNetXpButton计量单位,
        *SmartNetXpButton商品产地, *SmartNetXpButton部门, *SmartNetXpButton常用品牌;

    // The signal before the delete question; tests replace it.
    std::function<void()> alertSound;

protected:
    void onEscape() override { SmartNetXpButton返回_Click(); }

    void refresh() override;  // re-reads the shown list into the record source and the grid
    qint64 addNew() override;
    void showRow() override;
    void showNoRow() override { Text1->clear(); }
    void writeFields(db::Recordset& rs) override;
    void editRow() override { startEditing(); }
    QString deleteQuestion() override;
    void beforeDeleteQuestion() override {
        if (alertSound) alertSound();
    }
    bool listShown() const override { return shownList() != nullptr; }

private:
    Frm基本设置();
    void choose(const List& list);
    const List* shownList() const;  // the list whose title Label1 holds
    void bindGrid();
    void startEditing();

    std::optional<db::Recordset> Data1;
};
