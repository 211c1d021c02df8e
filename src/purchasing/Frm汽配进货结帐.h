#pragma once
// Paying a supplier for its open posted receipts and returns: the suppliers, the chosen
// one's documents with what each was paid and still owes, ticks, one discount for all of
// them, 分配 and a full or partial settlement through purchasing::SupplierPayments after
// the confirmation dialog; 查询 and 明细 open the payment query and the document viewer.
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"
#include "purchasing/PaymentEntry.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/SupplierPayments.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <optional>
#include <vector>

class Frm汽配进货结帐 : public ui::Window {
public:
    Frm汽配进货结帐();
    static void Run();

    void Form_Load();
    void Form_Resize();
    void SetColor();
    void SetBox();
    void ValuePrice();
    void SetZeKoAll(double percent);
    void MSFlexGrid3_RowColChange();  // the supplier row change
    void MSFlexGrid1_RowColChange();  // the document row change
    void ToggleTick(int row);         // Space, or a click over column 12
    void Text2_Enter();               // the all-documents discount
    void SmartNetXpButton查询_Click();
    void SmartNetXpButton明细_Click();
    void SmartNetXpButton分配_Click();
    void SmartNetXpButton结帐_Click();
    void SmartNetXpButton退出_Click();

    // The payment as entered, and the documents as listed, for the posting.
    purchasing::Payment CurrentPayment() const;
    std::vector<purchasing::ListedDocument> Listed() const;
    qint64 SupplierId() const;  // 0 while none is listed

    QFrame* Frame1;
    QGroupBox *Frame2, *Frame3;
    ui::FlexGrid *MSFlexGrid3, *MSFlexGrid1, *MSFlexGrid2;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9, *Text10;
    QCheckBox* Check1;
    ui::DataCombo *DBCombo1, *DBCombo2;
    ui::DatePicker* DTPicker1;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton明细, *SmartNetXpButton分配, *SmartNetXpButton结帐,
        *SmartNetXpButton退出;

protected:
    void onEscape() override { SmartNetXpButton退出_Click(); }
    void resizeEvent(QResizeEvent* e) override;

private:
    void readSuppliers();
    void showSupplier(qint64 id, int row, int top);  // the suppliers read again, the same one chosen
    // The allocation step: done, the amount corrected to what is owed, or stopped at a refused text.
    enum class Allocation { Done, Corrected, Stopped };
    Allocation allocate();
    void reload();
    bool gridKey(ui::FlexGrid* grid, int key);
    purchasing::PaymentFields Fields() const;

    std::vector<purchasing::PaymentRecords::Supplier> suppliers_;
    std::vector<purchasing::PaymentRecords::OpenDocument> docs_;
    db::Rows payments_;
    std::vector<double> balances_;  // per document, as computed (not as rounded for showing)
    purchasing::PaymentFigures figures_;  // the ticked documents' totals, as Text6..Text10 show them
    int shownSupplierRow_ = -1;
    bool following_ = false;
    QString proposedVoucher_;
    QString appliedDiscount_;
    int docWidthSum_ = 0, historyWidthSum_ = 0;
};
