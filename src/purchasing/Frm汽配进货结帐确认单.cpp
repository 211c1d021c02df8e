/*
 * Shows the payment held in purchasing::ShownPayment() in disabled boxes and lets the user print,
 * confirm or cancel it. The constructor builds the form, Form_Load copies the shared slip and its
 * prepared texts into the boxes, and the print button writes one choice back into that slip. The
 * slip must therefore be filled before Run is called.
 */
#include "purchasing/Frm汽配进货结帐确认单.h"

#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/SupplierPayments.h"

namespace {
constexpr int kWidth = 5790, kHeight = 5580;
}

void Frm汽配进货结帐确认单::Run() { ui::RunLoaded<Frm汽配进货结帐确认单>(); }

Frm汽配进货结帐确认单::Frm汽配进货结帐确认单()
    : ConfirmWindow("Frm汽配进货结帐确认单", QStringLiteral("进货结帐确认单"), kWidth, kHeight) {
    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(60, 40, kWidth - 120, 520));
    Label1 = ui::NewLabel("Label1", "请做好核对工作,确认后将不能修改!", Frame1, ui::TwipsRect(120, 160, kWidth - 360, 300));
    Label1->setStyleSheet(QStringLiteral("color: #c00000"));
    Frame2 = ui::NewGroup(this, "Frame2", "结帐单", ui::TwipsRect(60, 600, kWidth - 120, 3960));
    struct Field {
        QLineEdit** box;
        const char *name, *caption;
    };
    const Field left[] = {{&Text2, "Text2", "采购金额"}, {&Text3, "Text3", "折扣"},     {&Text4, "Text4", "实际金额"},
                          {&Text5, "Text5", "已付金额"}, {&Text11, "Text11", "应付金额"}, {&Text7, "Text7", "本次付款"}};
    const Field right[] = {{&Text1, "Text1", "采购单号"}, {&Text6, "Text6", "供应商"},    {&Text8, "Text8", "付款方式"},
                           {&Text9, "Text9", "收银员"},   {&Text10, "Text10", "付款日期"}, {&Text13, "Text13", "欠付金额"}};
    // Row r has its caption at 300 + r * 420 twips and its box at 260 + r * 420, so row 7 puts
    // 付款凭证 at 3200; Check1 and Check2 repeat that sum to stand beside it. Field::box points at the
    // member, so the member itself is set here.
    const auto place = [this](const Field& f, int x, int row, int width) {
        ui::NewLabel("", f.caption, Frame2, ui::TwipsRect(x, 300 + row * 420, 800, 280));
        *f.box = ui::NewField(f.name, 0, Frame2, ui::TwipsRect(x + 840, 260 + row * 420, width, 330));
        (*f.box)->setEnabled(false);
        (*f.box)->setStyleSheet(QStringLiteral("background: rgb(255,255,192); color: black"));
    };
    for (int i = 0; i < 6; ++i) {
        place(left[i], 120, i, 1700);
        place(right[i], 2820, i, 1700);
    }
    place({&Text15, "Text15", "备注"}, 120, 6, kWidth - 1320);
    place({&Text14, "Text14", "付款凭证"}, 120, 7, 1700);
    Check1 = new QCheckBox(QStringLiteral("结清"), Frame2);
    Check1->setObjectName("Check1");
    // Disabled because the tick only reports the settled state from ShownTexts; Check2 stays
    // usable.
    Check1->setEnabled(false);
    Check1->setGeometry(ui::TwipsRect(2820, 260 + 7 * 420, 900, 330));
    Check2 = new QCheckBox(QStringLiteral("打印明细"), Frame2);
    Check2->setObjectName("Check2");
    Check2->setGeometry(ui::TwipsRect(3800, 260 + 7 * 420, 1300, 330));
    SmartNetXpButton打印 = ui::NewButton("SmartNetXpButton打印", "打印(&P)", this, ui::TwipsRect(300, 4640, 1600, 420));
    makeButtons(this, {2100, 4640, 1600, 420}, {3900, 4640, 1600, 420});
    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    Text12 = makeFocusKeeper("Text12", {15, 5100});  // at the lower left, the only box that takes the focus
}

void Frm汽配进货结帐确认单::SetColor() {
    for (QWidget* w : {static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Check1), static_cast<QWidget*>(Check2)})
        ui::SetBackColor(w, AreaColor);
}

void Frm汽配进货结帐确认单::Form_Load() {
    startLoad(900, 4000);
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    for (ui::XpButton* b : {SmartNetXpButton打印, SmartNetXpButton确认, SmartNetXpButton取消}) b->setFaceColor(FormBackColor);
    const purchasing::PaymentSlip& s = purchasing::ShownPayment();
    const purchasing::SlipTexts t = purchasing::ShownTexts(s);
    Text1->setText(s.number);
    Text2->setText(t.purchase);
    Text3->setText(t.discount);
    Text4->setText(t.actual);
    Text5->setText(t.paid);
    Text6->setText(s.supplier);
    Text7->setText(t.amount);
    Text8->setText(s.method);
    Text9->setText(s.handler);
    Text10->setText(s.date);
    Text11->setText(t.due);
    Text13->setText(t.owedAfter);
    Text14->setText(s.voucher);
    Text15->setText(s.remark);
    Check1->setChecked(t.settled);
    // The choice starts off on every load and reaches the slip only when 打印 is clicked.
    Check2->setChecked(false);
    statusBar()->setPanelText(2, QStringLiteral("回车:确认     ESC:取消"));
    Text12->setFocus();
}

void Frm汽配进货结帐确认单::SmartNetXpButton打印_Click() {
    // The window takes no input while the voucher is open, so a second click cannot open another
    // one.
    setEnabled(false);
    // Stored before the window opens, so the choice is already in the shared slip when the voucher
    // loads.
    purchasing::ShownPayment().printDetails = Check2->isChecked();
    // If FindWindow finds nothing the click opens nothing, and the window is enabled again all the
    // same.
    if (FindWindow(QStringLiteral("Frm汽配进货结帐打印"))) OpenWindow(QStringLiteral("Frm汽配进货结帐打印"), QString());
    setEnabled(true);
    Text12->setFocus();
}
