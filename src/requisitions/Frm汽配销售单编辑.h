#pragma once
// The editor of one internal requisition (SaleDocId): its header in the fields, saved by the
// record-save rule through the requisitions' store, and its lines in the grid. Typed header
// edits stay in the fields until a save.
#include "common/DocumentEditorFrame.h"
#include "platform/db/RecordSave.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm汽配销售单编辑 : public DocumentEditorFrame {
public:
    Frm汽配销售单编辑();
    static void Run();  // load, show modally, unload; not shown when the load fails

    bool Form_Load();  // false: the requisition or its file could not be read (told)
    void Form_Resize() override;
    void Form_DblClick() override;

    // The window's routines.
    void SetShow();
    void SetAdjst();
    void SetEditFirst();
    void SetShowMS();
    void SaveCanSu();
    void ShowItemName();
    void ValuePrice();
    void SetZhaiYao();
    void SetColor();
    void EditMX();
    void SetLastLine();

    // Handlers.
    void Text10_Enter();
    void MSFlexGrid1_GotFocus();
    void SmartNetXpButton数量_Click() override;
    void SmartNetXpButton查询_Click();
    void SmartNetXpButton库存数量_Click() override;
    void SmartNetXpButton历史_Click();
    void SmartNetXpButton选择_Click() override;
    void MSFlexGrid1_DblClick();

    bool issued() const { return issued_; }
    int gridWidth() const { return g_; }  // twips
    int charWidth() const;                // the width of "-" in the window's font, twips

    QGroupBox *Frame1, *Frame2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label8, *Label10, *Label13, *Label14, *Label17;
    QLineEdit *Text1, *Text2, *Text3, *Text9, *Text10;
    ui::DataCombo *DBCombo1, *DBCombo2, *DBCombo3, *DBCombo5, *DBCombo6;
    ui::DatePicker* DTPicker1;
    ui::XpButton *Command2, *SmartNetXpButton查询, *SmartNetXpButton历史;

    std::optional<db::Recordset> Dat明细;

protected:
    void editRow() override;  // Enter in the grid
    QString deleteQuestion() override;
    bool mayDelete() override;
    void beforeDeleteQuestion() override;
    void showEvent(QShowEvent* e) override;

    db::FieldValues typedValues() const override;  // what the fields stand for, as the save writes them
    void confirmed() override;
    bool locked() const override { return issued_; }
    void tellNoWarehouse() override;
    void openPicker() override;
    bool openLineDialog() override;
    void lineEdited() override { SetZhaiYao(); }
    void linesShown() override;  // their headings and totals
    void keepWidths() override { SaveCanSu(); }
    bool lineIssued() const;

    QDate shownDate_;       // the date the picker showed at load
    bool issued_ = false;
    bool loaded_ = false;
    bool laying_ = false;
    bool shownOnce_ = false;
    int g_ = 0;             // the grid's content width in twips
};
