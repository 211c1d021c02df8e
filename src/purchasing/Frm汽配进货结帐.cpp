/*
 * Settles a supplier's open purchase documents with one payment. Choosing a supplier loads the
 * open documents and earlier payments, ticks all the documents, and ValuePrice works out balances
 * and the amount owed. Ticking, a new discount or a settlement leads back to ValuePrice, so the
 * totals and the proposed amount follow the ticks. 结帐 spreads the typed amount over the ticked
 * documents, has the slip confirmed, then writes the payment and reloads. suppliers_, docs_ and
 * balances_ run parallel to the grid rows (row r is index r - 1), and following_ silences the grid
 * handlers while code moves the row.
 */
#include "purchasing/Frm汽配进货结帐.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QHash>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

namespace {

// Sizes in twips; Form_Resize does not lay the window out for less than kMinWidth.
constexpr int kStartWidth = 15000, kStartHeight = 10500, kMinWidth = 12000;
constexpr int kGridTop = 660, kHistoryHeight = 2100, kEntryWidth = 9600, kEntryHeight = 1800, kTotalsWidth = 2900;
// Document grid columns.
constexpr int kColNumber = 2, kColDate = 3, kColSubtotal = 4, kColDiscount = 5, kColAmount = 6, kColId = 8,
              kColPaid = 9, kColBalance = 10, kColShare = 11, kColTick = 12, kColFlag = 13;
const QString kSupplierHelp = QStringLiteral("回车:结帐编辑     ESC:返回      F1:帮助     F2:切换到采购单");
const QString kDocumentHelp = QStringLiteral("回车:结帐编辑     空格:结帐切换     F1:帮助     F2:切换到单位选择框");
constexpr Colour kIdleGrid = 0xE0E0E0;

// The 7 x 7 marks of the tick column: a dark check, a red cross.
QPixmap Mark(bool ticked) {
    QPixmap p(7, 7);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(ticked ? QColor(0, 0, 0) : QColor(255, 0, 0), 1));
    // The check is drawn twice, the second time one pixel lower, which makes its stroke two pixels
    // thick.
    if (ticked) {
        g.drawLine(0, 3, 2, 5);
        g.drawLine(2, 5, 6, 1);
        g.drawLine(0, 4, 2, 6);
        g.drawLine(2, 6, 6, 2);
    } else {
        g.drawLine(0, 0, 6, 6);
        g.drawLine(0, 6, 6, 0);
    }
    return p;
}

}  // namespace

void Frm汽配进货结帐::Run() { ui::RunLoaded<Frm汽配进货结帐>(); }

Frm汽配进货结帐::Frm汽配进货结帐() : ui::Window("Frm汽配进货结帐", QStringLiteral("商品进货结帐")) {
    resize(ui::TwipsToPixelsX(kStartWidth), ui::TwipsToPixelsY(kStartHeight));
    statusBar()->setObjectName("StatusBar1");
    setHelpTopic(380);

    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(60, 40, kStartWidth - 200, 560));
    // Ties a button to the member that holds it and the method it calls, so the loop below can
    // create the whole row.
    struct Button {
        ui::XpButton** button;
        const char *name, *caption;
        void (Frm汽配进货结帐::*click)();
    };
    const Button buttons[] = {
        {&SmartNetXpButton查询, "SmartNetXpButton查询", "查询(&F)", &Frm汽配进货结帐::SmartNetXpButton查询_Click},
        {&SmartNetXpButton明细, "SmartNetXpButton明细", "明细(&M)", &Frm汽配进货结帐::SmartNetXpButton明细_Click},
        {&SmartNetXpButton分配, "SmartNetXpButton分配", "分配(&A)", &Frm汽配进货结帐::SmartNetXpButton分配_Click},
        {&SmartNetXpButton结帐, "SmartNetXpButton结帐", "结帐(&C)", &Frm汽配进货结帐::SmartNetXpButton结帐_Click},
        {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", &Frm汽配进货结帐::SmartNetXpButton退出_Click}};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        *buttons[i].button =
            ui::NewButton(buttons[i].name, buttons[i].caption, Frame1, ui::TwipsRect(120 + int(i) * 1420, 60, 1300, 440));
        // Copied out and captured by value: the table is local to the constructor and gone by the
        // time a button is clicked.
        const auto click = buttons[i].click;
        (*buttons[i].button)->onClick = [this, click] { (this->*click)(); };
    }

    MSFlexGrid3 = new ui::FlexGrid("MSFlexGrid3", this);
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    for (ui::FlexGrid* g : {MSFlexGrid3, MSFlexGrid1, MSFlexGrid2}) g->setSelectByRow(true);

    Frame2 = ui::NewGroup(this, "Frame2", "采购付款汇总表表", ui::TwipsRect(0, 0, kTotalsWidth, kHistoryHeight));
    struct Field {
        QLineEdit** box;
        const char *name, *caption;
    };
    // Read-only results of ValuePrice, listed in the order they stand in the frame.
    const Field totals[] = {{&Text6, "Text6", "采购金额"}, {&Text7, "Text7", "折扣"},     {&Text8, "Text8", "实际金额"},
                            {&Text9, "Text9", "已付金额"}, {&Text10, "Text10", "本次应付"}};
    for (int i = 0; i < 5; ++i) {
        ui::NewLabel("", totals[i].caption, Frame2, ui::TwipsRect(100, 300 + i * 350, 850, 280));
        *totals[i].box = ui::NewField(totals[i].name, 0, Frame2, ui::TwipsRect(980, 260 + i * 350, kTotalsWidth - 1080, 320));
        (*totals[i].box)->setEnabled(false);
        (*totals[i].box)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    Frame3 = ui::NewGroup(this, "Frame3", "结帐单", ui::TwipsRect(0, 0, kEntryWidth, kEntryHeight));
    constexpr int colX[] = {100, 3260, 6420}, labelW = 900, boxW = 2080;
    // Places a field by column and row. Column 1, row 1 gives x = 3260 + 940 = 4200 and y = 280 +
    // 480 = 760.
    const auto at = [&](int col, int row) { return ui::TwipsRect(colX[col] + labelW + 40, 280 + row * 480, boxW, 340); };
    const auto caption = [&](const char* text, int col, int row) {
        ui::NewLabel("", text, Frame3, ui::TwipsRect(colX[col], 320 + row * 480, labelW, 280));
    };
    caption("付款方式", 0, 0);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame3);
    DBCombo1->setGeometry(at(0, 0));
    caption("收 银 员", 1, 0);
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame3);
    DBCombo2->setGeometry(at(1, 0));
    caption("付款日期", 2, 0);
    DTPicker1 = new ui::DatePicker("DTPicker1", Frame3);
    DTPicker1->setGeometry(at(2, 0));
    const Field typed[] = {{&Text3, "Text3", "付款凭证"}, {&Text2, "Text2", "折    扣"}, {&Text1, "Text1", "本次付款"},
                           {&Text4, "Text4", "备    注"}, {&Text5, "Text5", "摘    要"}};
    // Column and row of the fields in typed, in the same order, as are the limits below. Text2,
    // the second entry, stands at column 1, row 1 and has the limit 5. A change to the order of
    // one array must be made in all three.
    const int place[][2] = {{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}};
    const int limits[] = {15, 5, kAmountTyping, 20, 20};
    for (int i = 0; i < 5; ++i) {
        caption(typed[i].caption, place[i][0], place[i][1]);
        *typed[i].box = ui::NewField(typed[i].name, 0, Frame3, at(place[i][0], place[i][1]));
        LimitTyping(*typed[i].box, limits[i]);
    }
    Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Check1 = new QCheckBox(QStringLiteral("实付结清"), Frame3);
    Check1->setObjectName("Check1");
    Check1->setGeometry(at(2, 2));

    // Keys.
    MSFlexGrid3->onKeyDown = [this](int key, Qt::KeyboardModifiers) { return gridKey(MSFlexGrid3, key); };
    MSFlexGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers) { return gridKey(MSFlexGrid1, key); };
    const auto toSuppliers = [this] {
        // With no supplier listed the focus stays where it is.
        if (!suppliers_.empty()) MSFlexGrid3->setFocus();
    };
    for (QWidget* w : std::initializer_list<QWidget*>{DBCombo1, DBCombo2, Text3, Text4, Text5, Text2, Text1})
        setFieldKey(w, Qt::Key_F2, toSuppliers);
    for (ui::DataCombo* combo : {DBCombo1, DBCombo2}) setFieldKey(combo, Qt::Key_F4, [combo] { ui::OpenDropDown(combo); });
    setFieldKey(DBCombo1, Qt::Key_Return, [this] { focusField(DBCombo2); });
    setFieldKey(DBCombo2, Qt::Key_Return, [this] { focusField(Text3); });
    setFieldKey(DBCombo2, Qt::Key_F3, [this] { focusField(DBCombo1); });
    struct Step {
        QLineEdit* field;
        QWidget *next, *previous;
    };
    // Enter walks through the entry: method, cashier, voucher (Text3), Text4, Text5, discount
    // (Text2), amount (Text1), and there it starts the settlement. This table covers the three
    // middle fields; the others have handlers of their own because their Enter does more or their
    // neighbours differ.
    for (const Step& s : {Step{Text3, Text4, DBCombo2}, Step{Text4, Text5, Text3}, Step{Text5, Text2, Text4}}) {
        // Taken into locals so the handlers keep the widget pointers, not a reference to the
        // temporary table.
        QWidget *next = s.next, *previous = s.previous;
        setFieldKey(s.field, Qt::Key_Return, [next] { focusField(next); });
        for (int key : {int(Qt::Key_F3), int(Qt::Key_Up)}) setFieldKey(s.field, key, [previous] { focusField(previous); });
    }
    setFieldKey(Text2, Qt::Key_Return, [this] { Text2_Enter(); });
    setFieldKey(Text2, Qt::Key_F3, [this] { focusField(DBCombo2); });
    setFieldKey(Text2, Qt::Key_Down, [this] { focusField(Text3); });
    setFieldKey(Text1, Qt::Key_Return, [this] { SmartNetXpButton结帐_Click(); });
    for (int key : {int(Qt::Key_F3), int(Qt::Key_Up)}) setFieldKey(Text1, key, [this] { focusField(Text2); });
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, Text3, Text4, Text5, DBCombo1, DBCombo2,
                                                      MSFlexGrid1, MSFlexGrid2, MSFlexGrid3})
        setHelpTopic(w, 380);

    setHelpLine(MSFlexGrid3, kSupplierHelp);
    setHelpLine(MSFlexGrid1, kDocumentHelp);
    setHelpLine(DBCombo1, QStringLiteral("回车:编辑下一项     F1:帮助     F2:切换选择单位     F4:下拉选择"));
    setHelpLine(DBCombo2,
                QStringLiteral("回车:编辑下一项     F1:帮助     F2:切换选择单位     F3:编辑上一项     F4:下拉选择"));
    setHelpLine(Text3, QStringLiteral("回车:下一项"));
    for (QLineEdit* t : {Text4, Text5}) setHelpLine(t, QStringLiteral("回车:确认结帐"));
    setHelpLine(Text2, QStringLiteral("回车:确认折扣     F1:帮助     F2:切换选择单位     F3:编辑上一项"));
    setHelpLine(Text1, QStringLiteral("回车:确认结帐     F1:帮助     F2:切换选择单位     F3:编辑上一项"));

    MSFlexGrid3->onRowColChange = [this] {
        // Two guards: following_ is set while code moves the row, and the comparison ignores a
        // move within the same row. Without the second, changing the column would reload the
        // supplier and throw away ticks and typed values.
        if (!following_ && MSFlexGrid3->row() != shownSupplierRow_) MSFlexGrid3_RowColChange();
    };
    MSFlexGrid3->onClick = [this] {  // the supplier already chosen starts afresh too
        if (!following_ && MSFlexGrid3->row() == shownSupplierRow_) MSFlexGrid3_RowColChange();
    };
    MSFlexGrid1->onRowColChange = [this] {
        if (!following_) MSFlexGrid1_RowColChange();
    };
    MSFlexGrid1->onMouseDown = [this](Qt::MouseButton, int row, int col) {
        // Only a press in the tick column of a document row toggles; row 0 is the heading.
        if (col == kColTick && row >= 1 && !following_) ToggleTick(row);
    };
}

void Frm汽配进货结帐::SetColor() {
    for (QWidget* w : {static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Check1)})
        ui::SetBackColor(w, AreaColor);
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton查询, SmartNetXpButton明细, SmartNetXpButton分配, SmartNetXpButton结帐,
                            SmartNetXpButton退出})
        b->setFaceColor(MenuColor);
}

void Frm汽配进货结帐::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    SetColor();
    UseGridFont(this, {MSFlexGrid3, MSFlexGrid1, MSFlexGrid2});
    statusBar()->setPanels(2, {{QStringLiteral("翎岫软件"), 900}, {QString(), 9000}});
    for (ui::FlexGrid* g : {MSFlexGrid3, MSFlexGrid1}) {
        g->setFocusColours(GridColor, kIdleGrid, ListSelFocused, ListSelIdle);
        // The supplier list starts in the focused colours, since it receives the focus at the end
        // of the load.
        g->applyFocusColours(g == MSFlexGrid3);
    }
    MSFlexGrid2->setBackColor(GridColor);
    MSFlexGrid2->setBackColorBkg(GridColor);

    // A character is a "-", but never narrower than a digit: a font with a narrow hyphen would cut amounts.
    const QFontMetrics metrics(font());
    const int dash = ui::PixelsToTwipsX(
        std::max(metrics.horizontalAdvance(QStringLiteral("-")), metrics.horizontalAdvance(QStringLiteral("0"))));
    // Widths of columns 0 to 13. Columns 7, 8 and 13 are hidden: the 结清 value, the document id and
    // the flag. The flag holds "1" or "0" and is the tick's real state; column 12 beside it only
    // carries the picture.
    const int docWidths[] = {0, 9 * dash, 1100, 11 * dash, MoneyChars * dash, 5 * dash, MoneyChars * dash, 0, 0,
                             MoneyChars * dash, MoneyChars * dash, MoneyChars * dash, 5 * dash, 0};
    const int historyWidths[] = {0, 1100, 11 * dash, MoneyChars * dash, 9 * dash, NameChars * dash, 1100};
    MSFlexGrid1->setCols(int(std::size(docWidths)));
    for (int c = 0; c < int(std::size(docWidths)); ++c) MSFlexGrid1->setColWidthTwips(c, docWidths[c]);
    MSFlexGrid2->setCols(int(std::size(historyWidths)));
    for (int c = 0; c < int(std::size(historyWidths)); ++c) MSFlexGrid2->setColWidthTwips(c, historyWidths[c]);
    MSFlexGrid3->setCols(3);
    // Only the name is visible; the supplier's number in column 2 has no width.
    for (int c = 0; c < 3; ++c) MSFlexGrid3->setColWidthTwips(c, c == 1 ? 2700 : 0);
    // The grids' full widths, with 500 twips to spare, which Form_Resize uses as upper limits. A
    // sum of 0 tells Form_Resize that the load has not come this far.
    docWidthSum_ = 500;
    for (int w : docWidths) docWidthSum_ += w;
    historyWidthSum_ = 500;
    for (int w : historyWidths) historyWidthSum_ += w;

    // The voucher number proposed here is kept, because CurrentPayment passes it on together with
    // the fields.
    proposedVoucher_ = purchasing::FillPaymentEntry(Fields());
    readSuppliers();
    // Called by hand, because readSuppliers binds the list with following_ set and so the row
    // handler did not run.
    MSFlexGrid3_RowColChange();
    Text2->clear();
    appliedDiscount_.clear();
    // Resize events before the widths were known did nothing, so the layout is made here.
    Form_Resize();
    MSFlexGrid3->setFocus();
}

// Refills the supplier list; a failed read leaves it empty. It loads no documents, so a caller
// must run MSFlexGrid3_RowColChange afterwards.
void Frm汽配进货结帐::readSuppliers() {
    suppliers_.clear();
    try {
        auto c = db::Connection::open(CarDbPath());
        suppliers_ = purchasing::PaymentRecords::OpenSuppliers(*c);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(suppliers_.size());
    for (const auto& s : suppliers_) rows.push_back({s.name, s.id});
    {
        // Binding may move the current row, which would load a supplier's documents in the middle
        // of the refill.
        const ScopedFlag following(following_);
        MSFlexGrid3->bind({QStringLiteral("供应商"), QStringLiteral("供应商编号")}, rows);
    }
    // No supplier counts as shown now, so a later move to any row loads its documents, even if the
    // row number is the old one.
    shownSupplierRow_ = -1;
}

// Returns 0 when no supplier row is current, which 结帐 takes as nothing to settle. The id comes
// from suppliers_, not from the grid's text: row 2 gives suppliers_[1].id.
qint64 Frm汽配进货结帐::SupplierId() const {
    const int r = MSFlexGrid3->row();
    return r >= 1 && r <= int(suppliers_.size()) ? suppliers_[std::size_t(r - 1)].id : 0;
}

// Starts the chosen supplier afresh: documents and payments are read again, all ticks are set, and
// discount, remarks and 实付结清 are cleared. It also runs with an empty list, to empty the grids and
// hide the totals.
void Frm汽配进货结帐::MSFlexGrid3_RowColChange() {
    docs_.clear();
    payments_ = {};
    const int r = MSFlexGrid3->row();
    if (!suppliers_.empty() && r >= 1 && r <= int(suppliers_.size())) {
        try {
            auto c = db::Connection::open(CarDbPath());
            // Both reads share one transaction, so that the payments belong to the same state of
            // the data as the documents they are set against.
            db::Transaction read(*c, false);
            docs_ = purchasing::PaymentRecords::OpenDocuments(*c, suppliers_[std::size_t(r - 1)].id);
            payments_ = purchasing::PaymentRecords::OpenPayments(*c, suppliers_[std::size_t(r - 1)].id);
            read.commit();
        } catch (const std::exception& e) {
            // Both are dropped together. Documents kept without their payments would show balances
            // that are too high.
            docs_.clear();
            payments_ = {};
            ShowDbError(e);
        }
    }
    shownSupplierRow_ = suppliers_.empty() ? -1 : r;
    Frame2->setVisible(!suppliers_.empty());
    // SetBox must come before ValuePrice, which reads the ticks back from the grid that SetBox
    // fills.
    SetBox();
    Text2->clear();
    appliedDiscount_.clear();
    Check1->setChecked(false);
    ValuePrice();
    if (!suppliers_.empty()) {
        {
            // Keeps markRow from reaching the supplier handler again while this one is still
            // running.
            const ScopedFlag following(following_);
            MSFlexGrid3->markRow(r, 0, 1);
        }
        MSFlexGrid1_RowColChange();
        statusBar()->setPanelText(2, QStringLiteral("回车:结帐编辑     F1:帮助     F2:切换到采购单"));
    }
}

// Fills the document grid with every document ticked. The values go to columns 1 to 13 in order,
// so the id lands in column 8 and the closing "1" in the flag column. Paid, balance and share
// start blank: ValuePrice writes the first two, allocate the third.
void Frm汽配进货结帐::SetBox() {
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(docs_.size());
    for (const auto& d : docs_)
        rows.push_back({d.type, d.number, d.date, FormatAmount(d.subtotal), NumberText(d.discount),
                        FormatAmount(d.amount), QStringLiteral("0"), d.id, QString(), QString(), QString(), QString(),
                        QStringLiteral("1")});
    {
        const ScopedFlag following(following_);
        MSFlexGrid1->bind({QStringLiteral("类型"), QStringLiteral("采购单号"), QStringLiteral("日期"),
                           QStringLiteral("小计"), QStringLiteral("折扣"), QStringLiteral("金额"),
                           QStringLiteral("结清"), QStringLiteral("编号"), QStringLiteral("已付金额"),
                           QStringLiteral("余额"), QStringLiteral("本次付款"), QStringLiteral("结帐"),
                           QStringLiteral("结帐")},
                          rows);
    }
    // The bound flag shows nothing by itself; the picture has to be set for each row and must
    // agree with it.
    for (int r = 1; r <= int(docs_.size()); ++r) MSFlexGrid1->setCellPicture(r, kColTick, Mark(true));
    MSFlexGrid1->setColAlignment(kColAmount, Qt::AlignRight | Qt::AlignVCenter);
}

// Recomputes everything that depends on the ticks: paid and balance per document, the payment
// history, the five totals and the proposed amount. It only reads docs_, payments_ and the flags,
// so it can be run again after any change. A typed amount and both remark fields are lost each
// time.
void Frm汽配进货结帐::ValuePrice() {
    // Each document's tick read once, and found by 编号 at once: a supplier may list thousands of
    // documents and payment rows.
    std::vector<bool> ticked(docs_.size());
    // Leads from a document's id to its index in docs_, so a payment finds its document without a
    // search.
    QHash<qint64, std::size_t> at;
    at.reserve(qsizetype(docs_.size()));
    for (std::size_t i = 0; i < docs_.size(); ++i) ticked[i] = MSFlexGrid1->textMatrix(int(i) + 1, kColFlag) == "1";
    // The first of an 编号 listed twice, as a search from the top finds it.
    for (std::size_t i = docs_.size(); i-- > 0;) at.insert(docs_[i].id, i);
    std::vector<double> paid(docs_.size(), 0);
    auto history = std::make_shared<ui::FlexGrid::Values>();
    double paidTotal = 0;
    for (const auto& p : payments_.rows) {
        // A payment counts for the ticked document it names (by 编号 alone: two documents may share a number).
        const auto it = at.constFind(p[1].toLongLong());
        // Payments of unticked documents are left out of the history and of the sums. Such a row
        // therefore shows nothing paid and its full amount as balance until it is ticked again.
        if (it == at.constEnd() || !ticked[*it]) continue;
        const double amount = p[4].toDouble();
        // Several payments may name the same document, so they add up.
        paid[*it] += amount;
        paidTotal += amount;
        history->push_back({p[2], p[3], FormatAmount(amount), p[5], p[6], p[7]});
    }
    // The history is read only: its rows made text as they come into view.
    MSFlexGrid2->bindPaged({QStringLiteral("采购单号"), QStringLiteral("付款日期"), QStringLiteral("付款金额"),
                            QStringLiteral("付款方式"), QStringLiteral("经手人"), QStringLiteral("帐单凭证")},
                           std::move(history));
    // A cell written only when its text changes: each written cell is measured for the column's width.
    const auto write = [this](int r, int c, const QString& text) {
        if (MSFlexGrid1->textMatrix(r, c) != text) MSFlexGrid1->setTextMatrix(r, c, text);
    };
    // Parallel to docs_, and kept after this call: Listed hands these balances to the allocation
    // and the settlement.
    balances_.assign(docs_.size(), 0);
    double purchase = 0, actual = 0, discount = 0;
    for (std::size_t i = 0; i < docs_.size(); ++i) {
        const auto& d = docs_[i];
        const int r = int(i) + 1;
        // Rounded to cents so that remainders of floating-point subtraction do not count as an
        // open balance. An amount of 500 with 200 paid gives 300.
        balances_[i] = CentAmount(d.amount - paid[i]);
        write(r, kColPaid, FormatAmount(paid[i]));
        write(r, kColBalance, FormatAmount(balances_[i]));
        write(r, kColSubtotal, FormatAmount(d.subtotal));
        write(r, kColAmount, FormatAmount(d.amount));
        // Unticked documents still get their cells written above but add nothing to the totals.
        if (!ticked[i]) continue;
        purchase += d.subtotal;
        actual += d.amount;
        // The discounted amount minus the subtotal, so a reduction enters the total as a negative
        // figure.
        discount += purchasing::DiscountedAmount(d.subtotal, d.discount) - d.subtotal;
    }
    // Two ticked documents of 500 and 300 with 200 already paid give actual 800, paid 200 and owed
    // 600. The payment's own amount stays 0 here; 结帐 enters it in the slip's copy.
    figures_ = {.purchase = CentAmount(purchase),
                .discount = CentAmount(discount),
                .actual = CentAmount(actual),
                .paid = CentAmount(paidTotal),
                .amount = 0,
                .owed = CentAmount(actual - paidTotal)};
    Text6->setText(FormatAmount(figures_.purchase));
    Text7->setText(FormatAmount(figures_.discount));
    Text8->setText(FormatAmount(figures_.actual));
    Text9->setText(FormatAmount(figures_.paid));
    Text10->setText(FormatAmount(figures_.owed));
    // Proposes paying everything owed; the user may lower it for a part payment.
    Text1->setText(Text10->text());
    Text4->clear();
    Text5->clear();
    for (int c : {kColDate, kColDiscount}) MSFlexGrid1->setColAlignment(c, Qt::AlignCenter);
    for (int c : {kColPaid, kColBalance, kColShare}) MSFlexGrid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int c : {1, 2, 4, 5, 6}) MSFlexGrid2->setColAlignment(c, Qt::AlignCenter);
    MSFlexGrid2->setColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
}

// Marks the current document's row and shows its keys. It returns early without documents or on
// the heading row.
void Frm汽配进货结帐::MSFlexGrid1_RowColChange() {
    const int r = MSFlexGrid1->row();
    if (docs_.empty() || r < 1 || r > int(docs_.size())) return;
    statusBar()->setPanelText(2, QStringLiteral("回车:结帐编辑     空格:结帐切换     F2:切换到单位选择框"));
    // Keeps markRow from calling this handler again through onRowColChange.
    const ScopedFlag following(following_);
    MSFlexGrid1->markRow(r, 0, kColFlag);
}

// Flips a document in or out of the payment, by mouse or by Space. The flag and the picture change
// together, then ValuePrice recalculates from the flag. Rows outside the list are ignored, as
// Space may come with no document current.
void Frm汽配进货结帐::ToggleTick(int row) {
    if (row < 1 || row > int(docs_.size())) return;
    const bool tick = MSFlexGrid1->textMatrix(row, kColFlag) != "1";
    MSFlexGrid1->setTextMatrix(row, kColFlag, tick ? QStringLiteral("1") : QStringLiteral("0"));
    MSFlexGrid1->setCellPicture(row, kColTick, Mark(tick));
    ValuePrice();
    MSFlexGrid1_RowColChange();
}

// Handles the keys of the supplier and document grids. True means the key is used up; false leaves
// it to the grid, as for the arrow keys.
bool Frm汽配进货结帐::gridKey(ui::FlexGrid* grid, int key) {
    // Esc in the supplier list leaves, as its help line says, also when it lists nobody.
    if (key == Qt::Key_Escape && grid == MSFlexGrid3) {
        SmartNetXpButton退出_Click();
        return true;
    }
    if (suppliers_.empty()) return true;  // nothing to act on
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusField(DBCombo1);
        return true;
    case Qt::Key_F2:
        (grid == MSFlexGrid3 ? MSFlexGrid1 : MSFlexGrid3)->setFocus();
        return true;
    case Qt::Key_Space:
        if (grid == MSFlexGrid1) ToggleTick(MSFlexGrid1->row());
        // In the supplier list Space is not used and goes on to the grid.
        return grid == MSFlexGrid1;
    default:
        return false;
    }
}

// Enter in the discount field. An empty field just moves on to the amount. A number is applied to
// the supplier's documents only after a question whose default answer is No, since it changes
// stored documents and not just the screen.
void Frm汽配进货结帐::Text2_Enter() {
    if (docs_.empty()) return;
    if (Text2->text().isEmpty()) {
        focusField(Text1);
        return;
    }
    const std::optional<double> typed = LeadingFieldNumber(Text2, QStringLiteral("折扣"));
    // Without a usable number the focus stays in the field.
    if (!typed) return;
    const ui::Answer a = ui::Msg(QStringLiteral("是否确定当前全部采购单的折扣为") + Text2->text() + QStringLiteral("?"),
                                 QStringLiteral("删除确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    if (a != ui::Answer::Yes) {
        // A refused discount is removed from the field as well. Left there, it would differ from
        // appliedDiscount_ and 结帐 would ask about it again.
        Text2->clear();
        appliedDiscount_.clear();
    } else {
        SetZeKoAll(*typed);
    }
    focusField(Text1);
}

// Applies one discount to the supplier's documents in the database and reloads them, because their
// amounts, and with them the balances, come from there.
void Frm汽配进货结帐::SetZeKoAll(double percent) {
    if (docs_.empty()) return;
    const double p = purchasing::DiscountPercent(percent);
    try {
        purchasing::SupplierPayments::ApplySupplierDiscount(SupplierId(), p);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The reload clears Text2 and appliedDiscount_, so both are set after it. 结帐 compares the two
    // to tell an applied discount from one merely typed.
    showSupplier(SupplierId(), MSFlexGrid3->row(), MSFlexGrid3->topRow());
    Text2->setText(NumberText(p));
    appliedDiscount_ = Text2->text();
}

// Reloads the list and returns to the supplier with this id, wherever it stands now. If it is
// gone, the old row number is used, limited to the list: when the last of five suppliers drops
// out, row 5 becomes row 4.
void Frm汽配进货结帐::showSupplier(qint64 id, int row, int top) {
    readSuppliers();
    int r = row;
    for (std::size_t i = 0; i < suppliers_.size(); ++i)
        if (suppliers_[i].id == id) r = int(i) + 1;
    // The inner max keeps the upper limit at 1 for an empty list; std::clamp requires that it is
    // not below the lower one.
    r = std::clamp(r, 1, std::max(1, int(suppliers_.size())));
    {
        const ScopedFlag following(following_);
        if (!suppliers_.empty()) {
            MSFlexGrid3->setRow(r);
            // The old scroll position is kept as far as possible, but never past the chosen row,
            // which would then lie above the view.
            MSFlexGrid3->setTopRow(std::clamp(top, 1, r));
        }
    }
    // The row was set with the handlers silenced, so the documents are loaded here, once.
    MSFlexGrid3_RowColChange();
}

// The id and the rows are taken as arguments before showSupplier empties the list they come from.
void Frm汽配进货结帐::reload() { showSupplier(SupplierId(), MSFlexGrid3->row(), MSFlexGrid3->topRow()); }

// The documents as the screen has them, in grid order, with the balance from the last ValuePrice
// and the current tick. The allocation and the settlement both work from it.
std::vector<purchasing::ListedDocument> Frm汽配进货结帐::Listed() const {
    std::vector<purchasing::ListedDocument> out;
    out.reserve(docs_.size());
    for (std::size_t i = 0; i < docs_.size(); ++i)
        out.push_back({docs_[i].id, i < balances_.size() ? balances_[i] : 0,
                       MSFlexGrid1->textMatrix(int(i) + 1, kColFlag) == "1"});
    return out;
}

// Spreads the amount in Text1 over the ticked documents and shows the shares in the grid; nothing
// is stored. Stopped means there are no documents or no valid amount, Corrected that the amount
// was refused against what is owed, and Done that the shares are written.
Frm汽配进货结帐::Allocation Frm汽配进货结帐::allocate() {
    if (docs_.empty()) return Allocation::Stopped;
    const std::optional<double> a = AmountFieldValue(Text1, QStringLiteral("本次付款"));
    if (!a) return Allocation::Stopped;
    double owed = 0;
    // Taken once, so that the sum owed and the shares rest on the same balances and ticks.
    const std::vector<purchasing::ListedDocument> listed = Listed();
    for (const auto& d : listed)
        if (d.ticked) owed = CentAmount(owed + d.balance);
    if (!purchasing::AmountWithinOwed(Fields(), *a, owed, Text10->text())) return Allocation::Corrected;
    const auto shares = purchasing::Allocate(listed, *a);
    // The shares run parallel to the listed documents. An entry without a value leaves its cell as
    // it is.
    for (std::size_t i = 0; i < shares.size(); ++i)
        if (shares[i]) MSFlexGrid1->setTextMatrix(int(i) + 1, kColShare, FormatAmount(*shares[i]));
    focusField(Text1);
    return Allocation::Done;
}

void Frm汽配进货结帐::SmartNetXpButton分配_Click() { allocate(); }

purchasing::PaymentFields Frm汽配进货结帐::Fields() const {
    // Filled by position, so the order must match the members of PaymentFields: amount, 实付结清,
    // method, cashier, date, the two remark fields, voucher.
    return {Text1, Check1, DBCombo1, DBCombo2, DTPicker1, Text4, Text5, Text3};
}

purchasing::Payment Frm汽配进货结帐::CurrentPayment() const {
    return purchasing::EnteredPayment(Fields(), proposedVoucher_);
}

// Runs the settlement: discount, allocation, required fields, confirmation, then the write. Each
// step before the write can end it with nothing paid, mostly with the focus on the field to
// complete. After the write the lists are read again, so the screen shows what is stored.
void Frm汽配进货结帐::SmartNetXpButton结帐_Click() {
    if (docs_.empty() || SupplierId() == 0) return;
    // A discount typed but not confirmed is applied as Enter applies it; the operator then sees
    // the new figures before paying.
    if (!Text2->text().isEmpty() && Text2->text() != appliedDiscount_) {
        // Ends this press even when the discount was accepted; the payment needs a second one.
        Text2_Enter();
        return;
    }
    // A refused amount is corrected to what is owed; the settlement goes on with it.
    Allocation allocated = allocate();
    // Tried once more only. If the corrected amount is refused as well, the next line stops the
    // settlement.
    if (allocated == Allocation::Corrected) allocated = allocate();
    if (allocated != Allocation::Done) return;
    if (!purchasing::MethodAndHandlerEntered(Fields())) return;
    const purchasing::Payment p = CurrentPayment();
    // A payment of zero is pointless unless 实付结清 is ticked, in which case the documents can be
    // closed without money.
    if (!p.atPaid && NumbersEqual(p.amount, 0)) {
        focusField(Text1);
        return;
    }

    // A copy of what the screen shows at this moment, for the confirmation. The supplier row is
    // valid here, since SupplierId() was not 0 above.
    purchasing::PaymentSlip slip{.supplier = suppliers_[std::size_t(MSFlexGrid3->row() - 1)].name,
                                 .method = DBCombo1->text(),
                                 .handler = DBCombo2->text(),
                                 .date = DTPicker1->value().toString(QStringLiteral("yyyy-MM-dd")),
                                 .voucher = Text3->text(),
                                 .remark = Text4->text(),
                                 .figures = figures_,
                                 .amountText = Text1->text(),
                                 .atPaid = Check1->isChecked(),
                                 .bySupplier = true};
    // figures_ carries 0 as amount, so the entered one is set in the slip's copy.
    slip.figures.amount = p.amount;
    // Columns 1 to 11 go onto the slip, hidden ones included, with their headings in the same
    // order. The tick columns are left out; the tick travels as a bool with each document.
    for (int c = 1; c <= kColShare; ++c) slip.documentHeadings << MSFlexGrid1->textMatrix(0, c);
    for (std::size_t i = 0; i < docs_.size(); ++i) {
        purchasing::SlipDocument d{docs_[i].id, MSFlexGrid1->textMatrix(int(i) + 1, kColFlag) == "1", {}};
        for (int c = 1; c <= kColShare; ++c) d.cells << MSFlexGrid1->textMatrix(int(i) + 1, c);
        slip.documents.push_back(std::move(d));
    }
    // Declining writes nothing and returns to the start of the entry with the values still there.
    if (!purchasing::ConfirmPayment(std::move(slip))) {
        focusField(DBCombo1);
        return;
    }

    purchasing::PayResult r;
    try {
        // Passes the balances and ticks the user has just confirmed, not freshly read ones. If the
        // result is Changed, the user is told and gets the current figures instead.
        r = purchasing::SupplierPayments::SettleSupplier(SupplierId(), Listed(), p);
    } catch (const std::exception& e) {
        ShowDbError(e);
        // After an error the screen is refilled from the database, so it does not go on showing
        // assumed figures.
        reload();
        return;
    }
    if (r.status == purchasing::PayStatus::Changed) {
        Tell(purchasing::kPaymentChangedMessage);
        reload();
        return;
    }
    if (!r.done()) return;
    // The next payment is offered the counter's next number.
    proposedVoucher_ = purchasing::ProposeVoucher(Fields());
    reload();
    // Ready for the next supplier; with none left there is no row to go to.
    if (!suppliers_.empty()) MSFlexGrid3->setFocus();
}

// Opens the payment query for users with the right to it; others get a sound and a message. The
// list is reloaded on return, so changes made in the meantime show up here.
void Frm汽配进货结帐::SmartNetXpButton查询_Click() {
    if (!HasRight(QStringLiteral("汽配查询"))) {
        PlayAlertSound();
        Tell(purchasing::kNoQueryRightMessage);
        return;
    }
    OpenWindow(QStringLiteral("Frm汽配进货结帐查询"), QStringLiteral("付款单查询"));
    reload();
    MSFlexGrid3->setFocus();
}

void Frm汽配进货结帐::SmartNetXpButton明细_Click() {
    const int r = MSFlexGrid1->row();
    if (docs_.empty() || r < 1 || r > int(docs_.size())) return;
    // The detail window learns through the shared DocId which document to show; docs_ supplies the
    // id of the current row.
    DocId = std::int32_t(docs_[std::size_t(r - 1)].id);
    OpenWindow(QStringLiteral("Frm汽配进货单明细"), QStringLiteral("采购单明细"));
    MSFlexGrid1->setFocus();
}

void Frm汽配进货结帐::SmartNetXpButton退出_Click() {
    hide();
    reject();
}

void Frm汽配进货结帐::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    Form_Resize();
}

// Lays out the supplier list on the left and, beside it from top to bottom, the documents, the
// history with the totals, and the payment entry. The lower blocks are placed from the bottom
// edge, and the document grid takes the height that remains.
void Frm汽配进货结帐::Form_Resize() {
    if (docWidthSum_ == 0) return;  // before the load
    ui::KeepMinimumWidth(this, kMinWidth);
    // Calculates with at least kMinWidth even if the window is narrower at this moment, so that no
    // width comes out negative.
    const int W = std::max(kMinWidth, ui::PixelsToTwipsX(width()));
    const int H = ui::PixelsToTwipsY(height()) - ui::PixelsToTwipsY(statusBar()->height());
    Frame1->setGeometry(ui::TwipsRect(60, 40, W - 2 * (60 + 20) - 100, 560));
    const int listRight = 100 + 2800;
    MSFlexGrid3->setGeometry(ui::TwipsRect(100, kGridTop, 2800, std::max(600, H - kGridTop - 200)));
    // Centres the entry in the space beside the supplier list. At 15000 wide that is 2900 + (15000
    // - 2900 - 9600) / 2 = 4150. In a narrow window it stops 100 beside the list.
    const int entryLeft = std::max(listRight + 100, listRight + (W - listRight - kEntryWidth) / 2);
    Frame3->setGeometry(ui::TwipsRect(entryLeft, H - kEntryHeight - 100, kEntryWidth, kEntryHeight));
    // Centres the grid 300 left of five eighths of the width, but not over the supplier list. With
    // W = 15000 and columns of 9000 that is 9375 - 4500 - 300 = 4575.
    int docLeft = std::max(listRight + 100, 5 * W / 8 - docWidthSum_ / 2 - 300);
    const int docWidth = std::min(docWidthSum_, W - docLeft - 200);
    if (docLeft + docWidth > W) docLeft = W - docWidth - 200;
    // With H = 10000 the history starts at 5900 and ends at 8000, and the entry follows at 8100.
    // The document grid above gets 5900 - 660 - 100 = 5140.
    const int historyTop = H - kEntryHeight - kHistoryHeight - 200;
    MSFlexGrid1->setGeometry(ui::TwipsRect(docLeft, kGridTop, docWidth, std::max(600, historyTop - kGridTop - 100)));
    // Leaves room for the totals beside the history. At the minimum of 12000 it is at most 5800
    // wide; from 3000 on, history, gap and totals then end at 11800.
    const int historyWidth = std::min(historyWidthSum_, W - listRight - kTotalsWidth - 400);
    const int historyLeft = std::max(listRight + 100, 5 * W / 8 - (kTotalsWidth + historyWidth + 100) / 2 - 300);
    MSFlexGrid2->setGeometry(ui::TwipsRect(historyLeft, historyTop, historyWidth, kHistoryHeight));
    Frame2->setGeometry(ui::TwipsRect(historyLeft + historyWidth + 100, historyTop, kTotalsWidth, kHistoryHeight));
}
