#pragma once
// The editor of one stocktaking sheet (DocId): its header in the fields, saved by the
// record-save rule with 确认 and 返回, and its lines in the grid, added from the goods
// picker, deleted after a question and counted in the counted quantity dialog, each
// acting on the line its grid row carries, all through stock::Stocktaking's store.
#include "common/DocumentEditorFrame.h"
#include "platform/db/RecordSave.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm库存盘点编辑 : public DocumentEditorFrame {
public:
    Frm库存盘点编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Form_Resize() override;
    void Form_DblClick() override;

    void SetSQL() { refresh(); }
    void ShowItemName();
    void SaveWidth();
    void SetShow();
    void ShowValue();
    void SetColor();

    void SmartNetXpButton数量_Click() override;
    void SmartNetXpButton库存数量_Click() override;
    void SmartNetXpButton选择_Click() override;

    bool confirmed() const { return confirmed_; }
    bool midway() const { return midway_; }

    QGroupBox *Frame1, *Frame2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QLineEdit *Text1, *Text7, *Text2;
    ui::DatePicker* DTPicker1;
    ui::DataCombo *DBCombo2, *DBCombo3;

    std::optional<db::Recordset> Dat显示明细;

protected:
    void editRow() override { SmartNetXpButton数量_Click(); }
    QString deleteQuestion() override;
    bool mayDelete() override { return !locked() && !gone_; }
    void showEvent(QShowEvent* e) override;

private:
    db::FieldValues typedValues() const override;  // the fields a clerk types
    bool valuesToSave(db::FieldValues& values) override;  // with the sheet's 盈亏金额 figured afresh
    void confirmed() override;
    bool locked() const override { return confirmed_ || midway_; }
    bool storeBeforeLine() const override;
    bool mayPick() override;
    int pickMode() const override { return 4; }  // any stock row of the sheet's warehouse
    bool openLineDialog() override;
    void linesShown() override;  // their captions and total
    void keepWidths() override { SaveWidth(); }

    bool confirmed_ = false;
    bool midway_ = false;  // a confirmation stopped midway: lines and header locked
    bool laying_ = false;
    QString entered_;  // the text of the field last entered
};
