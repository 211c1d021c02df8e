#pragma once
// The editor of one purchase-side document (DocId, under DocMode): its header in the
// fields of its kind's layout (purchasing::EditorOf), saved by the record-save rule, and
// its lines in the grid, added from the goods picker, deleted after a question and
// edited in the line dialog, all through purchasing::PurchaseDocuments' store. Typed header
// edits stay in the fields until they are saved.
#include "common/DocumentEditorFrame.h"
#include "platform/db/RecordSave.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "purchasing/DocumentKinds.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm汽配进货单编辑 : public DocumentEditorFrame {
public:
    Frm汽配进货单编辑();
    static void Run();  // load, show modally, unload

    bool Form_Load();  // false: DocId names no document (told; the window stays empty)
    void Form_Resize() override;
    void Form_DblClick() override;

    // The window's routines.
    void SetShow();
    void SetAdjst();
    void SetEditFirst();
    void SetCanSu();
    void SaveCanSu();
    void ShowItemName();
    void EditMX();
    void ValuePrice();
    void SetZhaiYao();
    void SetColor();

    // Handlers.
    void Command1_Click();               // the partner picker (also F12 in Text2)
    void SmartNetXpButton数量_Click() override;
    void SmartNetXpButton选择_Click() override;
    void SmartNetXpButton查询_Click();
    void SmartNetXpButton库存数量_Click() override;
    void SmartNetXpButton历史_Click();
    void MSFlexGrid1_DblClick();
    void Text2_LostFocus();  // a new supplier
    void DBCombo1_LostFocus();
    void Text8_Enter();

    const purchasing::EditorLayout& layout() const { return *layout_; }
    bool posted() const { return posted_; }
    int gridWidth() const { return g_; }  // twips

    QGroupBox *Frame1, *Frame2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label10, *Label11, *Label12, *Label14, *Label15;
    QLineEdit *Text1, *Text2, *Text3, *Text7, *Text8;
    ui::DataCombo *DBCombo1, *DBCombo2, *DBCombo3, *DBCombo4, *DBCombo5;
    ui::DatePicker* DTPicker1;
    ui::XpButton *Command1, *SmartNetXpButton查询, *SmartNetXpButton历史;

    std::optional<db::Recordset> Dat明细;

protected:
    void editRow() override { MSFlexGrid1_DblClick(); }
    QString deleteQuestion() override;
    void beforeDeleteQuestion() override;
    bool mayDelete() override;
    void lastRowDeleted() override;

private:
    db::FieldValues typedValues() const override;  // what the fields stand for, as the save writes them
    bool valuesToSave(db::FieldValues& values) override;  // with the partner's 编号 by its name
    void confirmed() override;
    bool locked() const override { return posted_; }
    bool mayPick() override;
    int pickMode() const override;
    void openPicker() override;
    NewLine newLine() const override;
    bool openLineDialog() override;
    void lineEdited() override { SetZhaiYao(); }
    void linesShown() override;  // their captions and totals
    void keepWidths() override { SaveCanSu(); }
    bool lineAudited() const;

    const purchasing::EditorLayout* layout_;
    const purchasing::DocumentMode* mode_;
    bool posted_ = false;
    bool askingPartner_ = false;
    bool laying_ = false;
    int g_ = 0;             // the grid's width in twips
    QString entered_;       // the text of the field last entered
};
