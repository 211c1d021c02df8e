/*
 * Shows, read-only, how the stock of one item is spread over the warehouses: its descriptive
 * fields on top, a grid with a row per warehouse, and the total in the status bar. LookupCode and
 * LookupName pick the item, so they must be set before Form_Load runs its single read. The
 * constructor only builds the controls; Form_Load colours them, fills them and sets the column
 * widths by the user's rights. After that the size and show events do nothing but fit the frames
 * and the grid to the window.
 */
#include "goods/Frm汽配库存.h"

#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Help.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <algorithm>

namespace {
constexpr int kHelpTopic = 300;
// Twips, 1440 to the inch, so 800 pixels at 96 dpi. It is the starting width and also the floor
// that resizeEvent enforces.
constexpr int kMinWidth = 12000;
// Frame1 ends at 560 + 880 = 1440 twips, which leaves a gap of 60 above the grid.
constexpr int kGridTop = 1500;
}  // namespace

void Frm汽配库存::Run() { ui::RunLoaded<Frm汽配库存>(); }

Frm汽配库存::Frm汽配库存() : ui::Window("Frm汽配库存", QStringLiteral("商品库存分布"), true) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(6000));
    setHelpTopic(kHelpTopic);
    // The grid font size, set before the controls exist: they take it at birth.
    UseGridFont(this, {});

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, kMinWidth, 500));
    SmartNetXpButton帮助 = ui::NewButton("SmartNetXpButton帮助", "帮助(&H)", Frame2, ui::TwipsRect(120, 100, 1050, 300));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame2, ui::TwipsRect(1320, 100, 1050, 300));
    setHelpTopic(SmartNetXpButton帮助, kHelpTopic);

    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(0, 560, kMinWidth, 880));
    // Places one caption and its box from x and y in twips and hands both back through the
    // reference parameters. A box spans x + 720 to x + 3720, so the one at 120 ends at 3840,
    // before the next caption at 4020; wider boxes would overlap. The boxes refuse focus, which
    // leaves the keyboard to the grid.
    const auto field = [this](const char* label, const char* text, int x, int y, QLabel*& l, QLineEdit*& t) {
        l = new QLabel(Frame1);
        l->setObjectName(QString::fromUtf8(label));
        l->setGeometry(ui::TwipsRect(x, y + 30, 700, 300));
        t = new QLineEdit(Frame1);
        t->setObjectName(QString::fromUtf8(text));
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setGeometry(ui::TwipsRect(x + 720, y, 3000, 320));
        ui::SetBackColor(t, 0x80000000u | 15);  // grey: display only
    };
    field("Label1", "Text1", 120, 100, Label1, Text1);    // 编码
    field("Label14", "Text3", 4020, 100, Label14, Text3);  // 名称
    field("Label2", "Text5", 7920, 100, Label2, Text5);    // 品牌
    field("Label12", "Text2", 120, 480, Label12, Text2);   // 型号
    field("Label16", "Text4", 4020, 480, Label16, Text4);  // 规格
    field("Label3", "Text6", 7920, 480, Label3, Text6);    // 颜色

    MSFlexGrid3 = new ui::FlexGrid("MSFlexGrid3", this);
    MSFlexGrid3->setGeometry(ui::TwipsRect(0, kGridTop, kMinWidth, 3800));
    MSFlexGrid3->setSelectByRow(true);
    // Enter does nothing here, since there is no row to open or edit; Escape leaves by the same
    // path as the button.
    OnGridEnterEscape(MSFlexGrid3, [] {}, [this] { SmartNetXpButton返回_Click(); });

    SmartNetXpButton帮助->onClick = [this] { SmartNetXpButton帮助_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm汽配库存::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    SmartNetXpButton帮助->setFaceColor(MenuColor);
    SmartNetXpButton返回->setFaceColor(MenuColor);
}

// The captions go by position in ItemCaptions, which must reach index 12. That order is not the
// one d.item uses: 型号 is caption 2 but the fourth item field.
void Frm汽配库存::ShowItemName() {
    Label1->setText(ItemCaptions[1]);
    Label12->setText(ItemCaptions[2]);
    Label14->setText(ItemCaptions[3]);
    Label16->setText(ItemCaptions[4]);
    Label2->setText(ItemCaptions[5]);
    Label3->setText(ItemCaptions[12]);
}

void Frm汽配库存::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    // A size of zero or less keeps the font the grid got when it was built.
    if (GridFontSize > 0) MSFlexGrid3->setGridFontSize(GridFontSize);
    // Width of one dash in the window's font, in twips: the unit for the number columns below,
    // which are sized as a count of characters.
    const int dash = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance(QStringLiteral("-")));
    MSFlexGrid3->setBackColor(GridColor);
    MSFlexGrid3->setBackColorBkg(GridColor);

    statusBar()->setObjectName("StatusBar1");
    statusBar()->setPanelCount(3);
    for (int p = 1; p <= 3; ++p) statusBar()->setPanelWidth(p, ui::TwipsToPixelsX(1000));
    statusBar()->setPanelText(1, QStringLiteral("翎岫软件"));
    statusBar()->setPanelText(2, QStringLiteral("库存总数"));

    goods::Distribution d;
    // If the read throws, d keeps its empty state and loading goes on after the message: the
    // window comes up with headings, no rows and blank item fields.
    try {
        auto car = db::Connection::open(CarDbPath());
        d = goods::ReadDistribution(*car, LookupCode, LookupName);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(d.rows.size());
    for (auto& r : d.rows.rows) {
        std::vector<QVariant> shown(r.begin(), r.end());
        // Cells 0 and 1, warehouse and quantity, pass unchanged; prices and amount become
        // formatted text. A null stays null, so a missing price isn't turned into a zero.
        for (std::size_t c = 2; c < shown.size(); ++c)
            if (!shown[c].isNull()) shown[c] = FormatAmount(shown[c].toDouble());
        rows.push_back(std::move(shown));
    }
    // The fallback headings keep seven columns in the grid, so the widths set below still have
    // columns to apply to.
    const QStringList columns = d.rows.columns.isEmpty()
                                    ? QStringList{"仓库", "数量", "库存均价", "另售价", "批发价", "代理价", "金额"}
                                    : d.rows.columns;
    MSFlexGrid3->bind(columns, rows);

    // Cost figures need both the purchasing right and the SysChoice switch, selling prices only
    // the sales right. Grid columns count from 1 after the hidden column 0, so 3 and 7 are 库存均价
    // and 金额. A user with the sales right alone sees 4 to 6, while 3 and 7 get width 0.
    const bool cost = HasRight(QStringLiteral("汽配采购")) && SysChoice[6];
    const bool prices = HasRight(QStringLiteral("汽配销售"));
    MSFlexGrid3->setColWidthTwips(0, 0);
    MSFlexGrid3->setColWidthTwips(1, 1200);
    MSFlexGrid3->setColWidthTwips(2, dash * QtyChars);
    for (int c : {3, 7}) MSFlexGrid3->setColWidthTwips(c, cost ? dash * MoneyChars : 0);
    for (int c : {4, 5, 6}) MSFlexGrid3->setColWidthTwips(c, prices ? dash * MoneyChars : 0);

    QLineEdit* fields[] = {Text1, Text3, Text5, Text2, Text4, Text6};  // 编码 名称 品牌 型号 规格 颜色
    // The array follows the order of d.item, not the numbers in the box names; a list shorter than
    // six leaves the remaining boxes empty.
    for (int i = 0; i < 6; ++i) fields[i]->setText(i < d.item.size() ? d.item[i] : QString());
    statusBar()->setPanelText(3, goods::DistributionTotalText(d.total));
    ShowItemName();
    MSFlexGrid3->setFocus();
}

void Frm汽配库存::SmartNetXpButton返回_Click() {
    hide();
    reject();
}

void Frm汽配库存::SmartNetXpButton帮助_Click() { ui::ShowHelp(kHelpTopic); }

void Frm汽配库存::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    if (width() < ui::TwipsToPixelsX(kMinWidth)) {
        // Widening the window raises another resizeEvent, and that one does the layout, hence the
        // return. It arrives at exactly the minimum width, so the test fails and the calls don't
        // repeat.
        resize(ui::TwipsToPixelsX(kMinWidth), height());
        return;
    }
    Frame1->resize(width(), Frame1->height());
    Frame2->resize(width(), Frame2->height());
    placeGrid();
}

// The status bar takes its height on screen: the grid ends above it.
void Frm汽配库存::showEvent(QShowEvent* e) {
    ui::Window::showEvent(e);
    placeGrid();
}

void Frm汽配库存::placeGrid() {
    const int h = height() - MSFlexGrid3->y() - statusBar()->height();
    // In a very low window the space left can be negative: 110 high with the grid at 100 and a bar
    // of 20 gives -10, which becomes 0.
    MSFlexGrid3->setGeometry(0, MSFlexGrid3->y(), width(), std::max(0, h));
}
