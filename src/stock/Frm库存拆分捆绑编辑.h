#pragma once
// The editor of one split or bundle document (DocId): its header and composite in the fields,
// saved by 确认 through the record-save rule, and its component lines in the grid, added from
// the goods picker, changed in the line quantity dialog and deleted after a question, all
// through stock::SplitBundle's store. A posted document keeps its composite and lines.
#include "common/DocumentEditorFrame.h"
#include "platform/db/RecordSave.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm库存拆分捆绑编辑 : public DocumentEditorFrame {
public:
    Frm库存拆分捆绑编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Form_Resize() override;
    void Form_DblClick() override;

    void SetShowName();
    void SetShowNameF();
    void SetSQLMX() { refresh(); }
    void SetShow();
    void SaveWidth();
    void SetColor();
    void EditMX();

    void SmartNetXpButton数量_Click() override;
    void SmartNetXpButton查询_Click();
    void SmartNetXpButton库存数量_Click() override;
    void SmartNetXpButton选择_Click() override;
    void Command1_Click();                        // the composite from the goods picker
    void Text1_Enter();                           // the amount from the quantity and the cost shown

    bool posted() const { return posted_; }

    QGroupBox *Frame1, *Frame2, *Frame3;
    QLabel *Label3, *Label1, *Label4, *Label5, *Label6, *Label2, *Label7, *Label8, *Label9;
    QLabel *Label10, *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17;
    QLineEdit *Text3, *Text2, *Text1, *Text7, *Text8, *Text14;
    QLineEdit *Text4, *Text5, *Text6, *Text9, *Text13, *Text12, *Text10, *Text11;
    ui::DataCombo *DBCombo1, *DBCombo2, *DBCombo3;
    ui::DatePicker* DTPicker1;
    ui::XpButton* Command1;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton帮助, *SmartNetXpButton尺码颜色;

    std::optional<db::Recordset> Dat明细;

protected:
    void editRow() override;
    QString deleteQuestion() override;
    void beforeDeleteQuestion() override;
    bool mayDelete() override { return !posted_ && !gone_; }
    void showEvent(QShowEvent* e) override;

private:
    db::FieldValues typedValues() const override;
    bool valuesToSave(db::FieldValues& values) override;  // refused while the quantity is not a number
    void headerSaved() override;  // read again: the amount as stored
    void confirmed() override;
    bool locked() const override { return posted_; }
    bool openLineDialog() override;
    void linesShown() override;  // their captions
    void keepWidths() override { SaveWidth(); }
    void captions();
    // The warehouse, or on a posted document (its warehouse locked) the storekeeper.
    QWidget* firstField() const { return posted_ ? static_cast<QWidget*>(DBCombo3) : DBCombo2; }

    double cost_ = 0;  // the composite's 成本
    bool posted_ = false;
    bool laying_ = false;
    int gridWidth_ = 0;  // twips: the columns' sum and 500
};
