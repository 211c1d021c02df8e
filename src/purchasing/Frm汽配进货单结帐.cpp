/*
 * Takes one payment for the purchase document in DocId. Form_Load prepares the entry fields and
 * calls read(), which loads the header and the earlier payments into subtotal_, discount_, amount_
 * and paid_; ValueDate writes the figures from these members. Text2_Enter stores a new discount at
 * once and updates the members, so the payment step reckons from them and not from the text on
 * screen. That step checks the entry, asks for confirmation, stores and closes, or reads
 * everything again when the document has changed.
 */
#include "purchasing/Frm汽配进货单结帐.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/PaymentRecords.h"

namespace {
constexpr int kWidth = 9600, kHeight = 8400;
constexpr int kPaidGrid[] = {0, 1000, 1000, 850, 850, 800, 1000};  // fixed, 采购单号 日期 本次付款 付款方式 备注 编号

QLineEdit* Shown(const char* name, QWidget* parent, QRect at, bool amount) {
    QLineEdit* t = ui::NewField(name, 0, parent, at);
    t->setEnabled(false);
    t->setAlignment((amount ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter);
    return t;
}
}  // namespace

void Frm汽配进货单结帐::Run() { ui::RunLoaded<Frm汽配进货单结帐>(); }

Frm汽配进货单结帐::Frm汽配进货单结帐() : ui::Window("Frm汽配进货单结帐", QStringLiteral("商品进货单结帐")) {
    setFixedSize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kHeight));
    statusBar()->setObjectName("StatusBar1");
    setHelpTopic(400);

    Frame3 = ui::NewFrame(this, "Frame3", ui::TwipsRect(0, 0, kWidth, 560));
    SmartNetXpButton结帐 = ui::NewButton("SmartNetXpButton结帐", "结帐(&C)", Frame3, ui::TwipsRect(120, 60, 1300, 440));
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame3, ui::TwipsRect(1500, 60, 1300, 440));
    SmartNetXpButton结帐->onClick = [this] { SmartNetXpButton结帐_Click(); };
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };

    // Three columns of caption and field in each frame.
    constexpr int colX[] = {120, 3240, 6360}, labelW = 900, boxW = 2040, rowH = 400;
    // Example: column 1, row 2 puts the field at x = 3240 + 900 + 40 = 4180 and y = 300 + 2 * 400
    // = 1100. The caption starts 40 lower than its field, at 1140, to bring the two texts level.
    const auto at = [&](int col, int row) { return ui::TwipsRect(colX[col] + labelW + 40, 300 + row * rowH, boxW, 330); };
    const auto caption = [&](QWidget* parent, const char* text, int col, int row) {
        ui::NewLabel("", text, parent, ui::TwipsRect(colX[col], 340 + row * rowH, labelW, 280));
    };
    Frame1 = ui::NewGroup(this, "Frame1", "单据", ui::TwipsRect(60, 620, kWidth - 120, 1560));
    struct Field {
        QLineEdit** box;
        const char *name, *caption;
        int col, row;
        bool amount;
    };
    const Field shown[] = {
        {&Text4, "Text4", "供 应 商", 0, 0, false}, {&Text5, "Text5", "入库项数", 1, 0, true},
        {&Text11, "Text11", "入库数量", 2, 0, true}, {&Text12, "Text12", "入库仓库", 0, 1, false},
        {&Text13, "Text13", "入库日期", 1, 1, false}, {&Text6, "Text6", "应付金额", 2, 1, true},
        {&Text3, "Text3", "采购单号", 0, 2, false}, {&Text7, "Text7", "折    扣", 1, 2, true},
        {&Text9, "Text9", "已付金额", 2, 2, true}};
    for (const Field& f : shown) {
        caption(Frame1, f.caption, f.col, f.row);
        *f.box = Shown(f.name, Frame1, at(f.col, f.row), f.amount);
    }
    Frame2 = ui::NewGroup(this, "Frame2", "付款", ui::TwipsRect(60, 2240, kWidth - 120, 2000));
    const Field totals[] = {{&Text8, "Text8", "实付金额", 0, 0, true}, {&Text10, "Text10", "本次应付", 1, 0, true}};
    for (const Field& f : totals) {
        caption(Frame2, f.caption, f.col, f.row);
        *f.box = Shown(f.name, Frame2, at(f.col, f.row), f.amount);
    }
    caption(Frame2, "付款方式", 0, 1);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame2);
    DBCombo1->setGeometry(at(0, 1));
    caption(Frame2, "经 手 人", 1, 1);
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame2);
    DBCombo2->setGeometry(at(1, 1));
    caption(Frame2, "付款日期", 2, 1);
    DTPicker1 = new ui::DatePicker("DTPicker1", Frame2);
    DTPicker1->setGeometry(at(2, 1));
    const Field typed[] = {{&Text14, "Text14", "帐单凭证", 0, 2, false}, {&Text2, "Text2", "折    扣", 1, 2, true},
                           {&Text1, "Text1", "本次付款", 2, 2, true},   {&Text15, "Text15", "备    注", 0, 3, false},
                           {&Text16, "Text16", "摘    要", 1, 3, false}};
    // Goes with typed by position: Text14 takes limit 15, Text2 takes 2, Text1 takes 8. A field
    // added to typed needs its limit at the same place, because the loop runs over the length of
    // typed.
    const int limits[] = {15, 2, 8, 20, 20};
    for (std::size_t i = 0; i < std::size(typed); ++i) {
        caption(Frame2, typed[i].caption, typed[i].col, typed[i].row);
        *typed[i].box = ui::NewField(typed[i].name, 0, Frame2, at(typed[i].col, typed[i].row));
        LimitTyping(*typed[i].box, limits[i]);
    }
    Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Check1 = new QCheckBox(QStringLiteral("实付结清"), Frame2);
    Check1->setObjectName("Check1");
    Check1->setGeometry(at(2, 3));

    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->setGeometry(ui::TwipsRect(60, 4300, kWidth - 120, kHeight - 4300 - 700));
    MSFlexGrid2->setSelectByRow(true);

    // Enter leads from the method over the handler and the date to the discount. There Text2_Enter
    // applies the discount before moving on to Text1, where Enter starts the payment. F3 leads
    // back.
    setFieldKey(DBCombo1, Qt::Key_Return, [this] { focusField(DBCombo2); });
    setFieldKey(DBCombo2, Qt::Key_Return, [this] { focusField(DTPicker1); });
    setFieldKey(DBCombo2, Qt::Key_F3, [this] { focusField(DBCombo1); });
    setFieldKey(DTPicker1, Qt::Key_Return, [this] { focusField(Text2); });
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Down)}) setFieldKey(Text2, key, [this] { Text2_Enter(); });
    setFieldKey(Text2, Qt::Key_F3, [this] { focusField(DBCombo2); });
    setFieldKey(Text1, Qt::Key_Return, [this] { SmartNetXpButton结帐_Click(); });
    for (int key : {int(Qt::Key_F3), int(Qt::Key_Up)}) setFieldKey(Text1, key, [this] { focusField(Text2); });
    setFieldKey(MSFlexGrid2, Qt::Key_Escape, [this] { SmartNetXpButton退出_Click(); });
    setHelpLine(DBCombo1, QStringLiteral("回车:编辑下一项   F1:帮助     F4:下拉选择"));
    setHelpLine(DBCombo2, QStringLiteral("回车:编辑下一项     F1:帮助     F3:编辑上一项     F4:下拉选择"));
    for (QLineEdit* t : {Text2, Text1}) setHelpLine(t, QStringLiteral("回车:确认结帐     F1:帮助     F3:编辑上一项"));
}

void Frm汽配进货单结帐::SetColor() {
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Check1)})
        ui::SetBackColor(w, AreaColor);
    ui::SetBackColor(Frame3, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton结帐, SmartNetXpButton退出}) b->setFaceColor(MenuColor);
}

// When read() answers false there is nothing to pay here, and the focus stays where read() left
// it. proposedVoucher_ is kept because EnteredPayment gets it later along with the fields.
void Frm汽配进货单结帐::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    statusBar()->setPanels(2, {{QStringLiteral("翎岫软件"), 900}, {QString(), 9000}});
    MSFlexGrid2->setBackColor(GridColor);
    MSFlexGrid2->setBackColorBkg(GridColor);
    proposedVoucher_ = purchasing::FillPaymentEntry(Fields());
    if (!read()) return;
    focusField(DBCombo1);
}

// True only when a payment can be entered: a database error, a deleted document and a settled one
// all give false. Members and fields change only after both queries have succeeded, so an error
// leaves the former figures standing.
bool Frm汽配进货单结帐::read() {
    db::Rows head, rows;
    try {
        auto c = db::Connection::open(CarDbPath());
        head = c->query(QStringLiteral("SELECT 采购单号, 日期, 仓库, 总项数, 总数量, 供应商, 小计, 折扣, 金额, "
                                       "coalesce(结清,0) FROM 进库表 WHERE 编号=?"),
                        {DocId});
        rows = purchasing::PaymentRecords::DocumentPayments(*c, DocId);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    if (head.empty()) {
        Tell(QStringLiteral("该单据已被删除!"));
        return false;
    }
    const auto& h = head.rows[0];
    Text3->setText(h[0].toString());
    Text13->setText(h[1].toString());
    Text12->setText(h[2].toString());
    Text5->setText(h[3].toString());
    Text11->setText(NumberText(h[4].toDouble()));
    Text4->setText(h[5].toString());
    subtotal_ = h[6].toDouble();
    discount_ = h[7].toDouble();
    amount_ = h[8].toDouble();
    paid_ = 0;
    std::vector<std::vector<QVariant>> shown;
    for (const auto& r : rows.rows) {
        // CentAmount is applied after each payment, not once at the end, so the small errors of
        // binary fractions cannot add up over a long list.
        paid_ = CentAmount(paid_ + r[4].toDouble());
        shown.push_back({r[2], r[3], FormatAmount(r[4].toDouble()), r[5], r[8], r[0]});
    }
    MSFlexGrid2->bind({QStringLiteral("采购单号"), QStringLiteral("日期"), QStringLiteral("本次付款"),
                       QStringLiteral("付款方式"), QStringLiteral("备注"), QStringLiteral("编号")},
                      shown);
    for (int c = 0; c < int(std::size(kPaidGrid)); ++c) MSFlexGrid2->setColWidthTwips(c, kPaidGrid[c]);
    for (int c : {2, 4}) MSFlexGrid2->setColAlignment(c, Qt::AlignCenter);
    // Before the test for settled, so that a settled document still shows its figures.
    ValueDate();
    // A settled document can only be looked at. The grid gets the focus because Frame2 is
    // disabled, and Esc in the grid closes the window. This also applies when read() runs again
    // after a Changed answer and finds the document settled by then.
    if (StoredYes(h[9])) {
        SmartNetXpButton结帐->setEnabled(false);
        Frame2->setEnabled(false);
        statusBar()->setPanelText(2, purchasing::kDocumentSettledHelp);
        MSFlexGrid2->setFocus();
        return false;
    }
    return true;
}

// Example: an amount_ of 950 with 300 paid shows 300 in Text9 and 650 in Text10, and proposes 650
// in Text1 as the payment.
void Frm汽配进货单结帐::ValueDate() {
    Text6->setText(FormatAmount(subtotal_));
    Text8->setText(FormatAmount(amount_));
    Text9->setText(FormatAmount(paid_));
    Text2->setText(NumberText(discount_));
    // Read back from the field, so that the payment step compares text with text and sees just
    // what the user changed.
    appliedDiscount_ = Text2->text();
    Text7->setText(FormatAmount(subtotal_ - purchasing::DiscountedAmount(subtotal_, discount_)));
    Text10->setText(FormatAmount(amount_ - paid_));
    Text1->setText(NumberText(CentAmount(amount_ - paid_)));
}

// Stores the discount before the amounts on screen change. Text that is no number counts as 0.
// After a failure amount_, discount_ and appliedDiscount_ keep their old values.
void Frm汽配进货单结帐::Text2_Enter() {
    const std::optional<double> typed = TypedNumber(Text2->text());
    const double p = purchasing::DiscountPercent(typed.value_or(0));
    if (p == 0) Text2->clear();
    try {
        const std::optional<double> amount = purchasing::SupplierPayments::ApplyDocumentDiscount(DocId, p);
        if (!amount) {
            Tell(QStringLiteral("该单据已被删除!"));
            return;
        }
        amount_ = *amount;
        discount_ = p;
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    Text7->setText(p > 0 ? "-" + JetFormat(subtotal_ - purchasing::DiscountedAmount(subtotal_, p), "###0.#0")
                         : QStringLiteral("0.00"));
    Text10->setText(JetFormat(amount_ - paid_, "####0.#0"));
    // Replaces an amount already typed: with a new discount the whole remaining debt is proposed
    // again.
    Text1->setText(Text10->text());
    Text8->setText(FormatAmount(amount_));
    // Set on success only. The payment step relies on this to notice that the discount was not
    // stored.
    appliedDiscount_ = Text2->text();
    focusField(Text1);
}

purchasing::PaymentFields Frm汽配进货单结帐::Fields() const {
    // By position, in the member order of PaymentFields. Text15, Text16 and Text14 have the same
    // type, so a swap would compile and hand a text over in the wrong place.
    return {Text1, Check1, DBCombo1, DBCombo2, DTPicker1, Text15, Text16, Text14};
}

purchasing::Payment Frm汽配进货单结帐::CurrentPayment() const {
    return purchasing::EnteredPayment(Fields(), proposedVoucher_);
}

void Frm汽配进货单结帐::SmartNetXpButton结帐_Click() {
    // Cleared first, so each early return below leaves it false and the opener sees true only
    // after a stored payment.
    DataChanged = false;
    // A discount typed but not confirmed is applied as Enter applies it, so 折扣 and 金额 agree.
    if (Text2->text() != appliedDiscount_) {
        Text2_Enter();
        if (Text2->text() != appliedDiscount_) return;
    }
    if (!purchasing::MethodAndHandlerEntered(Fields())) return;
    const std::optional<double> a = AmountFieldValue(Text1, QStringLiteral("本次付款"));
    if (!a) return;
    // From the members, to the cent. The same owed goes into the check, the slip and PayDocument,
    // so the payment is stored against the debt the user confirmed.
    const double owed = CentAmount(amount_ - paid_);
    if (!purchasing::DocumentAmountAccepted(Fields(), *a, owed, Text10->text())) return;
    // For a subtotal of 1000 that comes to 950 after discount, .discount is 950 - 1000 = -50, the
    // reduction as a negative figure.
    purchasing::PaymentSlip slip{.number = Text3->text(),
                                 .supplier = Text4->text(),
                                 .method = DBCombo1->text(),
                                 .handler = DBCombo2->text(),
                                 .date = DTPicker1->value().toString(QStringLiteral("yyyy-MM-dd")),
                                 .voucher = Text14->text(),
                                 .remark = Text15->text(),
                                 .warehouse = Text12->text(),
                                 .documentDate = Text13->text(),
                                 .figures = {.purchase = subtotal_,
                                             .discount = CentAmount(purchasing::DiscountedAmount(subtotal_, discount_) - subtotal_),
                                             .actual = amount_,
                                             .paid = paid_,
                                             .amount = *a,
                                             .owed = owed},
                                 .atPaid = Check1->isChecked(),
                                 .bySupplier = false};
    // Declining stores no payment, but a discount applied before stays stored.
    if (!purchasing::ConfirmPayment(std::move(slip))) {
        focusField(DBCombo1);
        return;
    }
    purchasing::PayResult r;
    try {
        r = purchasing::SupplierPayments::PayDocument(DocId, owed, CurrentPayment());
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    // The figures confirmed no longer hold. read() puts the new debt into Text1, and the user has
    // to start the payment again.
    if (r.status == purchasing::PayStatus::Changed) {
        Tell(purchasing::kPaymentChangedMessage);
        read();
        return;
    }
    if (!r.done()) return;
    Text16->setText(r.summary);
    DataChanged = true;
    hide();
    accept();
}

void Frm汽配进货单结帐::SmartNetXpButton退出_Click() {
    hide();
    reject();
}
