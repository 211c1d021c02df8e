/*
 * Shows one stored purchase line in a block of read-only boxes laid out from a single table,
 * kBoxes. The constructor builds a label and a field for each table entry and files them by number
 * in Label and Text. Form_Load needs those widgets: it sets colours and captions, reads the row of
 * 进货明细 whose 编号 is LineId and spreads its values over the boxes. LineId is a shared variable and
 * must be set before the window is run.
 */
#include "purchasing/Frm汽配进货配件明细表.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/Log.h"
#include "platform/db/Database.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

namespace {

constexpr int kFrameTop = 720, kFrameHeight = 2415;

// One box of the frame: its numbers, place, caption (an ItemCaptions element, or a fixed text)
// and the line's column it shows (none: stays empty).
struct Box {
    // label and text index Label and Text and need not be equal: 分类 has Label9 beside Text8, and
    // 仓库 has Label8 beside Text9.
    int label, text, col, row;
    int caption;
    const char* fixed;
    const char* field;
    bool right;
};
// 代码 shows the line's 代码: the lines carry no lookup code. No window writes the three
// selling prices into the lines, so their boxes stay empty.
constexpr Box kBoxes[] = {
    {1, 1, 0, 0, 1, nullptr, "编码", false},   {2, 2, 0, 1, 2, nullptr, "型号", false},
    {3, 3, 0, 2, 3, nullptr, "名称", false},   {4, 4, 0, 3, 4, nullptr, "规格", false},
    {5, 5, 0, 4, 5, nullptr, "品牌", false},   {9, 8, 1, 0, 10, nullptr, "分类", false},
    {10, 10, 1, 1, 8, nullptr, "产地", false}, {11, 11, 1, 2, 11, nullptr, "代码", false},
    {8, 9, 1, 3, 9, nullptr, "仓库", false},   {6, 6, 1, 4, 6, nullptr, "车型", false},
    {12, 12, 2, 0, 0, "数    量", "数量", false}, {13, 13, 2, 1, 0, "进 货 价", "进货价", true},
    {14, 14, 2, 2, 0, "另 售 价", nullptr, true}, {15, 15, 2, 3, 0, "批 发 价", nullptr, true},
    {16, 16, 2, 4, 0, "代 理 价", nullptr, true},
};

}  // namespace

void Frm汽配进货配件明细表::Run() { ui::RunLoaded<Frm汽配进货配件明细表>(); }

Frm汽配进货配件明细表::Frm汽配进货配件明细表()
    : ui::Window("Frm汽配进货配件明细表", QStringLiteral("商品明细表"), true) {
    resize(ui::TwipsToPixelsX(9600), ui::TwipsToPixelsY(kFrameTop + kFrameHeight + 800));
    statusBar()->setObjectName("StatusBar1");
    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 9600, 600));
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame2, ui::TwipsRect(100, 100, 1300, 400));
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(60, kFrameTop, 9480, kFrameHeight));
    for (const Box& b : kBoxes) {
        // Twips inside Frame1. 仓库, at column 1 and row 3, gets left 120 + 3150 = 3270 and top 150
        // + 1350 = 1500; the lowest row ends at 150 + 4 * 450 + 360 = 2310, within the 2415 of the
        // frame.
        const int left = 120 + b.col * 3150, top = 150 + b.row * 450;
        const QByteArray ln = "Label" + QByteArray::number(b.label), tn = "Text" + QByteArray::number(b.text);
        Label[std::size_t(b.label)] = ui::NewLabel(ln.constData(), b.fixed ? b.fixed : "", Frame1, ui::TwipsRect(left, top + 40, 900, 300));
        QLineEdit* t = ui::NewField(tn.constData(), 0, Frame1, ui::TwipsRect(left + 950, top, 2000, 360));
        t->setReadOnly(true);
        t->setFrame(false);
        if (b.right) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Text[std::size_t(b.text)] = t;
    }
}

void Frm汽配进货配件明细表::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    SmartNetXpButton退出->setFaceColor(MenuColor);
    resize(width(), ui::TwipsToPixelsY(kFrameTop + kFrameHeight + 800));
    for (const Box& b : kBoxes) {
        if (b.caption > 0) Label[std::size_t(b.label)]->setText(ItemCaptions[std::size_t(b.caption)]);
        Text[std::size_t(b.text)]->clear();
    }
    // Box 6, 车型, is filled like the others but stays hidden.
    Label[6]->hide();
    Text[6]->hide();
    try {
        auto car = db::Connection::open(CarDbPath());
        const db::Rows r = car->query(
            QStringLiteral("SELECT 编码, 型号, 名称, 规格, 品牌, 分类, 产地, 代码, 仓库, 车型, 数量, 进货价 FROM 进货明细 WHERE 编号=?"),
            {qint64(LineId)});
        if (!r.rows.empty()) {
            // i moves on only for boxes that have a field, so the SELECT must name its columns in
            // the order of kBoxes, leaving out the empty boxes. A column added or moved in one
            // place alone would put values under the wrong captions.
            int i = 0;
            for (const Box& b : kBoxes)
                if (b.field) Text[std::size_t(b.text)]->setText(r.rows[0][std::size_t(i++)].toString());
        }
    } catch (const std::exception& e) {
        // The caller ignores a failed load: the boxes stay empty.
        qCWarning(lcPurchasing, "Frm汽配进货配件明细表: line %lld of 进货明细 not read: %s", qlonglong(LineId), e.what());
    }
    Text[1]->setFocus();
}
