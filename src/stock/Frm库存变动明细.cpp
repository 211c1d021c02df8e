/*
 * Shows the movements of one item over a period, with the quantities in and out and their totals.
 * The item comes from the shared LookupCode and LookupName, which must be set before the window
 * loads; the dates, the warehouse and eight kind boxes narrow it further. SetSQL is the centre: it
 * takes a filter, reads the journal into rows_, and turns it into cells for the grid in the same
 * order. A button uses that order to find the document behind the current line. Form_Load, Layout
 * and the kind boxes all end in SetSQL.
 */
#include "stock/Frm库存变动明细.h"

#include "common/FrameControls.h"
#include "common/Formats.h"
#include "common/GridWidths.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

namespace {

constexpr int kGridTop = 1700, kHelpPanel = 7;
constexpr int kColType = 2, kColIn = 7, kColOut = 8, kColPrice = 9, kColAmount = 10;
// The marking stops at column 10; column 11 carries the document id under an empty heading.
constexpr int kLastMarked = 10;
constexpr int kAlignCentre = 4, kAlignRight = 7;
const QString kWidthKey = QStringLiteral("库存变动明细");

// Only these columns keep a width set by the user. SetShow computes the widths of columns 1 and 6
// to 10.
const GoodsWidthColumn kSaved[] = {{2, "单据类型"}, {3, "单据编号"}, {4, "客户名称"}, {5, "单据仓库"}};

BackOfficeParams frameParams() {
    return {.startKey = QStringLiteral("库存变动明细开始日期"),
            .gridName = kWidthKey,
            .bottomMargin = 1000,
            .helpPanel = kHelpPanel};
}

// Every line has both an in and an out quantity, so the side without movement reads 0.
QString quantityText(double q) { return q == 0 ? QStringLiteral("0") : NumberText(q); }

}  // namespace

void Frm库存变动明细::Run() { ui::RunLoaded<Frm库存变动明细>(); }

Frm库存变动明细::Frm库存变动明细() : BackOfficeReport("Frm库存变动明细", QStringLiteral("库存变动明细"), frameParams()) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8000));
    statusBar()->setObjectName("StatusBar1");

    Frame3 = ui::NewFrame(this, "Frame3", ui::TwipsRect(0, 0, 11870, 560));
    NewButtons(Frame3, QRect(60, 80, 1100, 400), {1200, 0},
               {{&SmartNetXpButton单据明细, "SmartNetXpButton单据明细", "明细(&D)", [this] { SmartNetXpButton单据明细_Click(); }},
                {&SmartNetXpButton分部, "SmartNetXpButton分部", "分布(&B)", [this] { SmartNetXpButton分部_Click(); }},
                {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});

    Frame5 = ui::NewGroup(this, "Frame5", "", ui::TwipsRect(5000, 0, 6800, 560));
    std::tie(Label1, Label2) =
        makePeriod(Frame5, "Label1", "Label2",
                   {{100, 200, 800, 300}, {900, 120, 1400, 330}, {2500, 200, 800, 300}, {3300, 120, 1400, 330}});

    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(120, 620, 4800, 980));
    Label3 = ui::NewLabel("Label3", "编码", Frame2, ui::TwipsRect(100, 190, 700, 300));
    Text1 = ui::NewField("Text1", 0, Frame2, ui::TwipsRect(800, 150, 1500, 330));
    Label4 = ui::NewLabel("Label4", "名称", Frame2, ui::TwipsRect(2400, 190, 700, 300));
    Text2 = ui::NewField("Text2", 0, Frame2, ui::TwipsRect(3100, 150, 1600, 330));
    for (QLineEdit* t : {Text1, Text2}) t->setReadOnly(true);
    Label5 = ui::NewLabel("Label5", "仓  库", Frame2, ui::TwipsRect(100, 590, 700, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame2);
    DBCombo1->setGeometry(ui::TwipsRect(800, 550, 1500, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame2, ui::TwipsRect(3100, 520, 1000, 380));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };

    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(5000, 620, 6800, 980));
    // Builds one kind box from its object name and its place. The caption is the name without its
    // first three characters, so Chk采购入库单 shows 采购入库单. Places 0 to 3 form the upper row and 4 to 7
    // the lower: place 5 stands at 100 + 1 * 1650 = 1750, top 580. A name without the three-letter
    // prefix would lose part of its caption.
    const auto box = [this](QCheckBox** slot, const char* name, int place) {
        auto* b = new QCheckBox(QString::fromUtf8(name).mid(3), Frame1);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(ui::TwipsRect(100 + (place % 4) * 1650, place < 4 ? 200 : 580, 1600, 300));
        b->setChecked(true);
        // Connected to clicked, which setChecked does not emit, so ticking the boxes during
        // construction runs no query.
        QObject::connect(b, &QCheckBox::clicked, this, [this] { SetSQL(); });
        *slot = b;
    };
    box(&Chk采购入库单, "Chk采购入库单", 0);
    box(&Chk报损报溢单, "Chk报损报溢单", 1);
    box(&Chk商品领料单, "Chk商品领料单", 2);
    box(&Chk销售出库单, "Chk销售出库单", 3);
    box(&Chk采购退货单, "Chk采购退货单", 4);
    box(&Chk商品调拨单, "Chk商品调拨单", 5);
    box(&Chk内部出入单, "Chk内部出入单", 6);
    box(&Chk销售退货单, "Chk销售退货单", 7);

    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setRows(1);
    grid->setCols(12);
    grid->setGeometry(ui::TwipsRect(120, kGridTop, 11400, 5300));
    useReportGrid(grid, kLastMarked, DBCombo1, QStringLiteral("ESC:返回     回车:切换到查询 "));
    useFrames({Frame3}, {Frame2, Frame1, Frame5});
    useFilters({{DBCombo1, QStringLiteral("回车:查询确认     F4:下拉菜单")}});
    useWideDates({Frame5, Label1, Label2, nullptr});
    setTabOrder(MSFlexGrid1, DBCombo1);
}

std::array<QCheckBox*, stock::kKindBoxes> Frm库存变动明细::kindBoxes() const {
    // The order here is the one the journal filter expects, not the order on screen: 采购退货单 is
    // index 1 here but place 4 in the frame. Swapping two entries would make one box switch the
    // other's kind.
    return {Chk采购入库单, Chk采购退货单, Chk商品调拨单, Chk报损报溢单, Chk内部出入单, Chk销售出库单, Chk销售退货单, Chk商品领料单};
}

void Frm库存变动明细::Form_Load() {
    LoadLooks();
    statusBar()->setPanels(7, {{QStringLiteral("记录数"), 800},
                               {QString(), 800},
                               {QStringLiteral("入库数"), 800},
                               {QString(), 800},
                               {QStringLiteral("出库数"), 800},
                               {QString(), 800},
                               {QString(), 8000}});
    lookup::FillOrTell(DBCombo1, [] { return lookup::Warehouses(); });
    DBCombo1->setText({});
    // These fields are read-only and merely show the item; the filter reads the shared variables,
    // not the texts.
    Text1->setText(LookupCode);
    Text2->setText(LookupName);
    // The dates must be loaded before SetSQL, since the filter reads them and an invalid date
    // gives an empty list.
    LoadDates();
    SetShow();
    SetSQL();
    Label3->setText(ItemCaptions[1]);
    Label4->setText(ItemCaptions[3]);
}

void Frm库存变动明细::SetShow() {
    // w is the width of one character in twips. With w at 100 the date column would be 12 * 100 =
    // 1200 wide, and the amount gets two characters more than the price.
    const int w = LoadGoodsGridWidths(kWidthKey, *MSFlexGrid1);
    ShowGoodsWidths(*MSFlexGrid1, kSaved);
    MSFlexGrid1->setColWidthTwips(1, 12 * w);
    MSFlexGrid1->setColWidthTwips(6, 8 * w);
    MSFlexGrid1->setColWidthTwips(kColIn, QtyChars * w);
    MSFlexGrid1->setColWidthTwips(kColOut, QtyChars * w);
    MSFlexGrid1->setColWidthTwips(kColPrice, MoneyChars * w);
    MSFlexGrid1->setColWidthTwips(kColAmount, (MoneyChars + 2) * w);
}

void Frm库存变动明细::SaveWidth() {
    KeepGoodsWidths(*MSFlexGrid1, kSaved);
    SaveGoodsGridWidths(kWidthKey);
}

stock::JournalFilter Frm库存变动明细::filter() const {
    stock::JournalFilter f;
    f.from = startDate();
    f.to = endDate();
    f.code = LookupCode;
    f.name = LookupName;
    f.warehouse = DBCombo1->text();
    // Box and flag share the same index, so the order given by kindBoxes carries straight into the
    // filter.
    const auto boxes = kindBoxes();
    for (int b = 0; b < stock::kKindBoxes; ++b) f.boxes[std::size_t(b)] = boxes[std::size_t(b)]->isChecked();
    return f;
}

void Frm库存变动明细::SetSQL() {
    // Cleared before anything can fail, so invalid dates or a database error show an empty list
    // with zero totals rather than the previous item lines.
    rows_.clear();
    const stock::JournalFilter f = filter();
    // A date caption that reads as no date lists nothing.
    if (f.from.isValid() && f.to.isValid()) {
        try {
            auto c = db::Connection::open(CarDbPath());
            rows_ = stock::Journal(*c, f);
        } catch (const std::exception& e) {
            rows_.clear();
            ShowDbError(e);
        }
    }
    std::vector<std::vector<QVariant>> cells;
    cells.reserve(rows_.size());
    double in = 0, out = 0;
    for (const stock::JournalRow& r : rows_) {
        // The cells hold formatted text for display, while the sums below use the numbers in the
        // row. The order must follow the headings in the bind, with the id last.
        cells.push_back({r.date, r.kind, r.number, r.partner, r.warehouse, r.clerk, quantityText(r.in),
                         quantityText(r.out), FormatAmount(r.price), FormatAmount(r.amount), r.docId});
        // Exact sums: 1.5 and 1.5 out make 3.
        in += r.in;
        out += r.out;
    }
    {
        // The row handler is off while the grid is refilled; Grid_RowColChange is called once by
        // hand when the rows, totals and alignment are in place.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bind({"日期", "类型", "单据编号", "供应商/客户名称", "仓库", "业务员", "入库数", "出库数", "单价", "金额", ""},
                          cells);
    }
    // Widths and alignments are set again after the bind, because this method may be called
    // without a layout, as from a kind box.
    SetShow();
    statusBar()->setPanelText(2, PanelNumber(double(rows_.size())));
    statusBar()->setPanelText(4, PanelNumber(in));
    statusBar()->setPanelText(6, PanelNumber(out));
    for (int c : {1, kColType, 5, 6, kColIn, kColOut}) MSFlexGrid1->setColAlignmentCode(c, kAlignCentre);
    for (int c : {kColPrice, kColAmount}) MSFlexGrid1->setColAlignmentCode(c, kAlignRight);
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    Grid_RowColChange();
    if (isVisible()) MSFlexGrid1->setFocus();
}

void Frm库存变动明细::Adjst() {
    if (rows_.empty()) return;
    MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kLastMarked);
}

void Frm库存变动明细::SmartNetXpButton单据明细_Click() {
    const int r = MSFlexGrid1->row();
    // Grid row 0 is the heading, so row 1 is rows_[0]. The check comes before the index is used,
    // which keeps a click without a current line from reading outside the list.
    if (!moveToRow(r)) return;
    const stock::JournalRow& row = rows_[std::size_t(r - 1)];
    // The family decides which table the number names.
    if (row.requisition) {
        // The shared id is set before the window opens, so it is already in place when that window
        // loads. Requisition lines use SaleDocId and all others DocId, each with its own detail
        // window.
        SaleDocId = std::int32_t(row.docId);
        OpenWindow(QStringLiteral("Frm汽配销售单明细"), QStringLiteral("单据明细"));
    } else {
        DocId = std::int32_t(row.docId);
        OpenWindow(QStringLiteral("Frm汽配进货单明细"), QStringLiteral("单据明细"));
    }
    MSFlexGrid1->setFocus();
}

void Frm库存变动明细::SmartNetXpButton分部_Click() {
    // LookupCode and LookupName still name the item the opener handed over.
    OpenWindow(QStringLiteral("Frm汽配库存"), QStringLiteral("库存"));
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm库存变动明细::Layout() {
    // Sizes follow the window in twips, and max keeps a very narrow window from giving a negative
    // width. At 12000 the strip is 11870 and the grid 11400, the same as in the constructor.
    const int W = ui::PixelsToTwipsX(width());
    Frame3->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame3->height());
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, kGridTop, std::max(0, W - 600), gridHeight(kGridTop)));
    placeWideDates(Frame1);
    SetShow();
    // Each layout reads the journal again, so resizing the window also refreshes the list and
    // moves the current line back to the first.
    SetSQL();
}
