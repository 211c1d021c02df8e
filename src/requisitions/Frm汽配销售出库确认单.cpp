/*
 * Builds a small confirmation window and fills it from one 出库表 record. The constructor lays out
 * the warning, the heading, eight display boxes and the two buttons in twips; Form_Load then reads
 * the record SaleDocId and its figures over one connection and writes them into those boxes. The
 * stored 出库 flag picks between the issue and the reversal wording, both for the heading and for
 * the question that the base window opens as the last step.
 */
#include "requisitions/Frm汽配销售出库确认单.h"

#include "common/Convert.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "requisitions/Requisitions.h"

#include <QApplication>
#include <QStyle>

namespace {
constexpr int kWidth = 5805, kHeight = 4170;
constexpr int kLabelWidth = 800, kBoxWidth = 1700, kRight = 2900;
constexpr Colour kFieldColour = 0xC0FFFF;  // light yellow
const QString kIssueWarning = QStringLiteral("请做好核对工作，更新库存后将不能修改");
const QString kReverseWarning = QStringLiteral("请做好核对工作，确认后本单出库的商品将退回库存");

QLineEdit* Box(const char* name, QWidget* parent, QRect at) {
    QLineEdit* t = ConfirmWindow::shownBox(name, parent, at);
    ui::SetBackColor(t, kFieldColour);
    return t;
}
}  // namespace

void Frm汽配销售出库确认单::Run() { ui::RunLoaded<Frm汽配销售出库确认单>(); }

Frm汽配销售出库确认单::Frm汽配销售出库确认单()
    : ConfirmWindow("Frm汽配销售出库确认单", QStringLiteral("销售出库确认单"), kWidth, kHeight, true) {
    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(60, 0, kWidth - 120, 620));
    QLabel* icon = ui::NewLabel("Image1", "", Frame1, ui::TwipsRect(160, 150, 400, 400));
    icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(ui::TwipsToPixelsY(400)));
    Label1 = ui::NewLabel("Label1", "", Frame1, ui::TwipsRect(700, 230, kWidth - 900, 300));
    // Only the starting text: Form_Load passes this label with both warnings to openQuestion.
    Label1->setText(kIssueWarning);
    Label1->setStyleSheet(QStringLiteral("color: #c00000"));

    Label3 = makeHeading({60, 700, kWidth - 120, 440});

    Frame2 = ui::NewGroup(this, "Frame2", "出库单", ui::TwipsRect(60, 1180, kWidth - 120, 1900));
    // Row tops in Frame2: 300, 690, 1080 and 1470. The last box is 330 high and ends at 1800,
    // inside the frame's height of 1900; a fifth row would not fit.
    auto row = [](int i) { return 300 + i * 390; };
    auto caption = [this](const char* name, const char* text, int x, int y) {
        return ui::NewLabel(name, text, Frame2, ui::TwipsRect(x, y + 40, kLabelWidth, 280));
    };
    // left is 120 + 800 + 40 = 960, so a left box ends at 2660, before the right captions at 2900.
    // right is 2900 + 800 - 200 + 40 = 3540, the 200 being what rightCaption takes off the label
    // width.
    const int left = 120 + kLabelWidth + 40, right = kRight + kLabelWidth - 200 + 40;
    caption("Label2", "销售单号", 120, row(0));
    Text2 = Box("Text2", Frame2, ui::TwipsRect(left, row(0), kBoxWidth, 330));
    caption("Label4", "客户名称", 120, row(1));
    Text1 = Box("Text1", Frame2, ui::TwipsRect(left, row(1), kBoxWidth, 330));
    caption("Label5", "出货仓库", 120, row(2));
    Text3 = Box("Text3", Frame2, ui::TwipsRect(left, row(2), kBoxWidth, 330));
    caption("Label6", "日期", 120, row(3));
    Text4 = Box("Text4", Frame2, ui::TwipsRect(left, row(3), kBoxWidth, 330));
    auto rightCaption = [&](const char* name, const char* text, int i) {
        return ui::NewLabel(name, text, Frame2, ui::TwipsRect(kRight, row(i) + 40, kLabelWidth - 200, 280));
    };
    rightCaption("Label7", "金额", 0);
    Text5 = Box("Text5", Frame2, ui::TwipsRect(right, row(0), kBoxWidth, 330));
    rightCaption("Label8", "数量", 1);
    Text6 = Box("Text6", Frame2, ui::TwipsRect(right, row(1), kBoxWidth, 330));
    rightCaption("Label9", "项数", 2);
    Text7 = Box("Text7", Frame2, ui::TwipsRect(right, row(2), kBoxWidth, 330));
    rightCaption("Label10", "仓管员", 3);
    Text8 = Box("Text8", Frame2, ui::TwipsRect(right, row(3), kBoxWidth, 330));
    // The three figures are right-aligned; 仓管员 below them is text and keeps the default.
    for (QLineEdit* t : {Text5, Text6, Text7}) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    makeButtons(this, {1200, 3180, 1500, 420}, {3100, 3180, 1500, 420});
    Text9 = makeFocusKeeper("Text9", {15, 3300});  // at the left, beside the buttons
}

void Frm汽配销售出库确认单::Form_Load() {
    startLoad(1000, 5000);
    ui::SetBackColor(this, FormBackColor);
    for (ui::XpButton* b : {SmartNetXpButton确认, SmartNetXpButton取消}) b->setFaceColor(FormBackColor);
    ui::SetBackColor(Frame2, AreaColor);

    std::optional<db::FieldValues> header;
    requisitions::ConfirmFigures f;
    try {
        auto car = db::Connection::open(CarDbPath());
        // The order of these columns is what field(i) below counts on: 0 is 销售单号, 5 is 类型, 6 is
        // 出库. Add a new column at the end, or renumber the calls.
        header = db::ReadRecord(*car, {QStringLiteral("出库表"), QStringLiteral("编号"), SaleDocId},
                                {QStringLiteral("销售单号"), QStringLiteral("客户名称"), QStringLiteral("仓库"),
                                 QStringLiteral("日期"), QStringLiteral("仓管员"), QStringLiteral("类型"),
                                 QStringLiteral("出库")});
        // If this throws after the header was read, header keeps its values and f stays as
        // constructed, so the boxes show the header with default figures.
        f = requisitions::Confirmation(*car, SaleDocId);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Gives a null QVariant when no header was read, so the lines below need no check of their
    // own.
    auto field = [&](int i) { return header ? (*header)[std::size_t(i)].second : QVariant(); };
    Text2->setText(ValueText(field(0)));
    Text1->setText(ValueText(field(1)));
    Text3->setText(ValueText(field(2)));
    Text4->setText(ValueText(field(3)));
    Text8->setText(ValueText(field(4)));
    Text5->setText(f.amount);
    Text6->setText(f.quantity);
    Text7->setText(f.lines);
    const bool reversal = StoredYes(field(6));
    Label3->setText(requisitions::ConfirmHeading(ValueText(field(5)).trimmed(), reversal));
    openQuestion(reversal, Label1, kIssueWarning, kReverseWarning, QStringLiteral("回车:确认     ESC:取消"),
                 QStringLiteral("Alt+R:确认     回车、ESC:取消"), Text9);
}
