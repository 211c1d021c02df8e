/*
 * Shows the header and figures of document DocId and asks whether to post it to stock or, if it is
 * already posted, to take the posting back. The constructor builds the fields; Form_Load reads the
 * document, decides from its 入库 field which question applies and opens it with the matching
 * warning and key help. The same decision, kept in reversal_, tells eventFilter whether the
 * keyboard may rest on 取消.
 */
#include "purchasing/Frm汽配进货确认单.h"

#include "common/Convert.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "goods/PostedMarks.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/PurchaseDocuments.h"

#include <QEvent>

namespace {
// All sizes are in twips. kRight is where the captions of the right-hand column begin.
constexpr int kWidth = 6600, kHeight = 4900;
constexpr int kLabelWidth = 800, kBoxWidth = 2100, kRight = 3240;
const QString kPostWarning = QStringLiteral("请做好核对工作，入库更新库存后将不能修改");
const QString kReverseWarning = QStringLiteral("请做好核对工作，确认后本单对库存的更新将被撤回");

}  // namespace

void Frm汽配进货确认单::Run() { ui::RunLoaded<Frm汽配进货确认单>(); }

Frm汽配进货确认单::Frm汽配进货确认单()
    : ConfirmWindow("Frm汽配进货确认单", QStringLiteral("商品入库确认单"), kWidth, kHeight) {
    Label3 = makeHeading({120, 100, kWidth - 240, 520});

    Frame1 = ui::NewGroup(this, "Frame1", "入库单", ui::TwipsRect(120, 680, kWidth - 240, 2520));
    // The top of row i inside the frame: 320 for row 0, then 430 further for each row. Row 4
    // starts at 2040 and its box ends at 2370, within the frame's 2520.
    auto row = [this](int i) { return 320 + i * 430; };
    auto caption = [this](const char* name, const char* text, int x, int y) {
        return ui::NewLabel(name, text, Frame1, ui::TwipsRect(x, y + 40, kLabelWidth, 280));
    };
    Label2 = caption("Label2", "采购单号", 120, row(0));
    Text1 = shownBox("Text1", Frame1, ui::TwipsRect(120 + kLabelWidth + 60, row(0), kBoxWidth, 330));
    caption("Label4", "日期", kRight, row(0));
    Text4 = shownBox("Text4", Frame1, ui::TwipsRect(kRight + kLabelWidth + 60, row(0), kBoxWidth, 330));
    caption("Label5", "供应商", 120, row(1));
    // The supplier spans both columns. Its box starts at 980 and is 5220 wide, ending at 6200,
    // exactly where the right-hand boxes end (4100 + 2100).
    Text2 = shownBox("Text2", Frame1, ui::TwipsRect(120 + kLabelWidth + 60, row(1), kRight + kBoxWidth - 120, 330));
    caption("Label6", "仓库", 120, row(2));
    Text3 = shownBox("Text3", Frame1, ui::TwipsRect(120 + kLabelWidth + 60, row(2), kBoxWidth, 330));
    caption("Label7", "仓管员", kRight, row(2));
    Text8 = shownBox("Text8", Frame1, ui::TwipsRect(kRight + kLabelWidth + 60, row(2), kBoxWidth, 330));
    caption("Label8", "金额", 120, row(3));
    Text5 = shownBox("Text5", Frame1, ui::TwipsRect(120 + kLabelWidth + 60, row(3), kBoxWidth, 330));
    caption("Label9", "数量", kRight, row(3));
    Text6 = shownBox("Text6", Frame1, ui::TwipsRect(kRight + kLabelWidth + 60, row(3), kBoxWidth, 330));
    caption("Label10", "项数", 120, row(4));
    Text7 = shownBox("Text7", Frame1, ui::TwipsRect(120 + kLabelWidth + 60, row(4), kBoxWidth, 330));
    for (QLineEdit* t : {Text5, Text6, Text7}) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(120, 3260, kWidth - 240, 1060));
    Label1 = ui::NewLabel("Label1", "", Frame2, ui::TwipsRect(120, 120, kWidth - 480, 300));
    Label1->setText(kPostWarning);
    Label1->setStyleSheet(QStringLiteral("color: #c00000"));
    makeButtons(Frame2, {2300, 520, 1700, 420}, {4200, 520, 1700, 420});
    // Without this the button's focus events would not reach eventFilter below.
    SmartNetXpButton取消->installEventFilter(this);
    Text9 = makeFocusKeeper("Text9", {15, 4350});  // at the lower left
}

void Frm汽配进货确认单::Form_Load() {
    startLoad(1000, 5000);
    ui::SetBackColor(this, FormBackColor);
    for (ui::XpButton* b : {SmartNetXpButton确认, SmartNetXpButton取消}) b->setFaceColor(FormBackColor);
    for (QGroupBox* f : {Frame1, Frame2}) ui::SetBackColor(f, AreaColor);
    Label2->setText(QStringLiteral("采购单号"));

    // The header and the figures are read separately, each with its own error message. If one read
    // fails, its fields are filled from an empty result and the other is still tried.
    purchasing::DocumentView doc;
    try {
        doc = purchasing::ReadDocumentView(DocId);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    Text1->setText(doc.text(QStringLiteral("采购单号")));
    Text2->setText(doc.text(QStringLiteral("供应商")));
    Text3->setText(doc.text(QStringLiteral("仓库")));
    Text4->setText(doc.text(QStringLiteral("日期")));
    Text8->setText(doc.text(QStringLiteral("仓管员")));
    purchasing::ConfirmFigures f;
    try {
        f = purchasing::PurchaseDocuments::Confirmation(*db::Connection::open(CarDbPath()), DocId);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    Text5->setText(f.amount);
    Text6->setText(f.quantity);
    Text7->setText(f.lines);
    // A document already marked as posted can only be asked about its reversal. This must be set
    // before the heading and the question, which both depend on it, and before eventFilter has to
    // judge the focus of 取消.
    reversal_ = StoredYes(doc.field(QStringLiteral("入库")));
    Label3->setText(purchasing::ConfirmHeading(doc.text(QStringLiteral("类型")), reversal_));
    openQuestion(reversal_, Label1, kPostWarning, kReverseWarning, QStringLiteral("回车: 确认     ESC:返回"),
                 QStringLiteral("Alt+R: 确认     回车、ESC:返回"), Text9);
}

bool Frm汽配进货确认单::eventFilter(QObject* watched, QEvent* e) {
    // A posting's keyboard focus never rests on 取消: Alt+Q, Esc or the mouse reach it.
    if (!reversal_ && watched == SmartNetXpButton取消 && e->type() == QEvent::FocusIn) SmartNetXpButton确认->setFocus();
    // The event is passed on in either case, so the button still handles it as usual.
    return ui::Window::eventFilter(watched, e);
}
