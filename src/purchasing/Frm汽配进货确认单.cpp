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
constexpr int kWidth = 6600, kHeight = 4900;
constexpr int kLabelWidth = 800, kBoxWidth = 2100, kRight = 3240;
const QString kPostWarning = QStringLiteral("请做好核对工作，入库更新库存后将不能修改");
const QString kReverseWarning = QStringLiteral("请做好核对工作，确认后本单对库存的更新将被撤回");

QLineEdit* Box(const char* name, QWidget* parent, QRect at) {
    QLineEdit* t = ui::NewField(name, 0, parent, at);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    return t;
}
}  // namespace

void Frm汽配进货确认单::Run() { ui::RunLoaded<Frm汽配进货确认单>(); }

Frm汽配进货确认单::Frm汽配进货确认单() : ui::Window("Frm汽配进货确认单", QStringLiteral("商品入库确认单")) {
    setFixedSize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kHeight));
    statusBar()->setObjectName("StatusBar1");

    Label3 = ui::NewLabel("Label3", "", this, ui::TwipsRect(120, 100, kWidth - 240, 520));
    Label3->setAlignment(Qt::AlignCenter);
    QFont big = Label3->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    Label3->setFont(big);

    Frame1 = ui::NewGroup(this, "Frame1", "入库单", ui::TwipsRect(120, 680, kWidth - 240, 2520));
    auto row = [this](int i) { return 320 + i * 430; };
    auto caption = [this](const char* name, const char* text, int x, int y) {
        return ui::NewLabel(name, text, Frame1, ui::TwipsRect(x, y + 40, kLabelWidth, 280));
    };
    Label2 = caption("Label2", "采购单号", 120, row(0));
    Text1 = Box("Text1", Frame1, ui::TwipsRect(120 + kLabelWidth + 60, row(0), kBoxWidth, 330));
    caption("Label4", "日期", kRight, row(0));
    Text4 = Box("Text4", Frame1, ui::TwipsRect(kRight + kLabelWidth + 60, row(0), kBoxWidth, 330));
    caption("Label5", "供应商", 120, row(1));
    Text2 = Box("Text2", Frame1, ui::TwipsRect(120 + kLabelWidth + 60, row(1), kRight + kBoxWidth - 120, 330));
    caption("Label6", "仓库", 120, row(2));
    Text3 = Box("Text3", Frame1, ui::TwipsRect(120 + kLabelWidth + 60, row(2), kBoxWidth, 330));
    caption("Label7", "仓管员", kRight, row(2));
    Text8 = Box("Text8", Frame1, ui::TwipsRect(kRight + kLabelWidth + 60, row(2), kBoxWidth, 330));
    caption("Label8", "金额", 120, row(3));
    Text5 = Box("Text5", Frame1, ui::TwipsRect(120 + kLabelWidth + 60, row(3), kBoxWidth, 330));
    caption("Label9", "数量", kRight, row(3));
    Text6 = Box("Text6", Frame1, ui::TwipsRect(kRight + kLabelWidth + 60, row(3), kBoxWidth, 330));
    caption("Label10", "项数", 120, row(4));
    Text7 = Box("Text7", Frame1, ui::TwipsRect(120 + kLabelWidth + 60, row(4), kBoxWidth, 330));
    for (QLineEdit* t : {Text5, Text6, Text7}) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(120, 3260, kWidth - 240, 1060));
    Label1 = ui::NewLabel("Label1", "", Frame2, ui::TwipsRect(120, 120, kWidth - 480, 300));
    Label1->setText(kPostWarning);
    Label1->setStyleSheet(QStringLiteral("color: #c00000"));
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame2, ui::TwipsRect(2300, 520, 1700, 420));
    SmartNetXpButton取消 = ui::NewButton("SmartNetXpButton取消", "取消(&Q)", Frame2, ui::TwipsRect(4200, 520, 1700, 420));
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
    SmartNetXpButton取消->installEventFilter(this);

    // Nearly out of sight at the lower left: it holds the focus for Enter and Esc.
    Text9 = ui::NewField("Text9", 0, this, ui::TwipsRect(15, 4350, 90, 90));
    setFieldKey(Text9, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text9, Qt::Key_Escape, [this] { SmartNetXpButton取消_Click(); });
}

void Frm汽配进货确认单::Form_Load() {
    ConfirmOK = false;  // a close other than 确认 answers No
    ui::SetBackColor(this, FormBackColor);
    for (ui::XpButton* b : {SmartNetXpButton确认, SmartNetXpButton取消}) b->setFaceColor(FormBackColor);
    for (QGroupBox* f : {Frame1, Frame2}) ui::SetBackColor(f, AreaColor);
    statusBar()->setPanels(2, {{QStringLiteral("翎岫软件"), 1000}, {QString(), 5000}});
    Label2->setText(QStringLiteral("采购单号"));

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
    reversal_ = StoredYes(doc.field(QStringLiteral("入库")));
    Label3->setText(purchasing::ConfirmHeading(doc.text(QStringLiteral("类型")), reversal_));
    setTabOrder(Text9, SmartNetXpButton确认);
    setTabOrder(SmartNetXpButton确认, SmartNetXpButton取消);
    // A reversal waits on 取消: the Enter that confirmed the posting never undoes it unasked.
    Label1->setText(reversal_ ? kReverseWarning : kPostWarning);
    statusBar()->setPanelText(2, reversal_ ? QStringLiteral("Alt+R: 确认     回车、ESC:返回")
                                           : QStringLiteral("回车: 确认     ESC:返回"));
    (reversal_ ? static_cast<QWidget*>(SmartNetXpButton取消) : Text9)->setFocus();
}

void Frm汽配进货确认单::SmartNetXpButton确认_Click() {
    ConfirmOK = true;
    hide();
    accept();
}

void Frm汽配进货确认单::SmartNetXpButton取消_Click() {
    ConfirmOK = false;
    hide();
    reject();
}

bool Frm汽配进货确认单::eventFilter(QObject* watched, QEvent* e) {
    // A posting's keyboard focus never rests on 取消: Alt+Q, Esc or the mouse reach it.
    if (!reversal_ && watched == SmartNetXpButton取消 && e->type() == QEvent::FocusIn) SmartNetXpButton确认->setFocus();
    return ui::Window::eventFilter(watched, e);
}
