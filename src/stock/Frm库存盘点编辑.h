#pragma once
// The editor of one stocktaking sheet (DocId): its header in the fields, saved by the
// record-save rule with 确认 and 返回, and its lines in the grid, added from the goods
// picker, deleted after a question and counted in the counted quantity dialog, each
// acting on the line its grid row carries, all through stock::Stocktaking.
#include "common/DocumentEditor.h"
#include "common/ListEditorFrame.h"
#include "platform/db/RecordSave.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm库存盘点编辑 : public ListEditorFrame {
public:
    Frm库存盘点编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Form_Resize();
    void Form_DblClick();

    void SetSQL() { refresh(); }
    void ShowItemName();
    void SaveWidth();
    void SetShow();
    void ShowValue();
    void SetColor();

    void SmartNetXpButton确认_Click();  // the header save
    void SmartNetXpButton取消_Click();  // widths and header saved, closed
    void SmartNetXpButton添加明细_Click() { SmartNetXpButton添加_Click(); }
    void SmartNetXpButton明细删除_Click() { SmartNetXpButton删除_Click(); }
    void SmartNetXpButton数量_Click();
    void SmartNetXpButton库存数量_Click();
    void SmartNetXpButton选择_Click();
    void SmartNetXpButton添加_Click() override;  // a line from the goods picker

    int lineCount() const { return Dat显示明细 ? Dat显示明细->recordCount() : 0; }
    bool confirmed() const { return confirmed_; }

    QGroupBox *Frame1, *Frame2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QLineEdit *Text1, *Text7, *Text2;
    ui::DatePicker* DTPicker1;
    ui::DataCombo *DBCombo2, *DBCombo3;
    ui::XpButton *SmartNetXpButton添加明细, *SmartNetXpButton明细删除, *SmartNetXpButton数量, *SmartNetXpButton库存数量,
        *SmartNetXpButton选择, *SmartNetXpButton取消;

    std::optional<db::Recordset> Dat显示明细;

protected:
    void onEscape() override {}  // Esc puts a field back; only Esc in the grid closes
    void refresh() override;     // the lines read again, their captions and total shown
    qint64 addNew() override { return 0; }
    void showRow() override {}
    void writeFields(db::Recordset&) override {}
    void editRow() override { SmartNetXpButton数量_Click(); }
    QString deleteQuestion() override;
    bool mayDelete() override { return !confirmed_ && !gone_; }
    void deleteRecord(db::Recordset& rs) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    db::FieldValues typedValues() const;   // the fields a clerk types
    db::FieldValues headerValues() const;  // what 确认 stores
    bool headerEdited() const;             // a typed field differs from the sheet as read
    bool saveHeader();                     // false when refused or failed (told)
    void follow();  // the row following, the grid focused
    QString lineText(const QString& column) const;

    qint64 docId_ = 0;
    db::FieldValues read_;  // the header as last read or saved
    bool confirmed_ = false;
    bool gone_ = false;
    bool laying_ = false;
    QString entered_;  // the text of the field last entered
    UntouchedNewDocument new_;
};
