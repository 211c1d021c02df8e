/*
 * Prints the purchase lines listed by the query window. The opener leaves a ReceiptLinePrint with
 * Hand, and RunHanded takes it and runs the window. SetSQL then reads the rows with the list's own
 * conditions and order, and ShowImage lays them out under sixteen headings with the totals as
 * handed over.
 */
#include "purchasing/Frm汽配进货明细查询打印.h"

#include "common/SharedVars.h"
#include "purchasing/Frm汽配进货单查询打印.h"

namespace {
const QString kLayout = QStringLiteral("采购明细查询");
}  // namespace

void Frm汽配进货明细查询打印::Run(const ReceiptLinePrint& list) { purchasing::RunPrintout<Frm汽配进货明细查询打印>(list); }

void Frm汽配进货明细查询打印::Hand(ReceiptLinePrint list) { purchasing::Handed<ReceiptLinePrint>() = std::move(list); }

// Needs a value left by Hand beforehand; without one the list has no query and SetSQL reads no
// rows.
void Frm汽配进货明细查询打印::RunHanded() { Run(purchasing::TakeHanded<ReceiptLinePrint>()); }

Frm汽配进货明细查询打印::Frm汽配进货明细查询打印()
    : PrintoutWindow("Frm汽配进货明细查询打印", QStringLiteral("汽配进货明细查询打印"), PrintoutParams{.layoutKey = kLayout}) {
    statusBar()->setObjectName("StatusBar1");
}

// The list is stored before the base class loads, because SetSQL and ShowImage both work from
// list_.
void Frm汽配进货明细查询打印::Form_Load(const ReceiptLinePrint& list) {
    list_ = list;
    PrintoutWindow::Form_Load();
}

void Frm汽配进货明细查询打印::SetSQL() {
    rows_.clear();
    if (list_.lines.head().isEmpty()) return;  // nothing handed over: no lines, not every line
    // The selected columns must stay in the order of the headings in ShowImage, since rows carry
    // no names there: 车型 comes before 品牌 in both, which is why caption 6 precedes caption 5.
    rows_ = purchasing::ReadPrintRows(
        list_.lines,
        QStringLiteral("SELECT 进库表.类型, 进库表.采购单号, 进库表.供应商, 进库表.日期 AS 入库日期, 进库表.仓库, "
                       "进货明细.编码, 进货明细.型号, 进货明细.名称, 进货明细.规格, 进货明细.车型, 进货明细.品牌, 进货明细.产地, "
                       "进货明细.数量, 进货明细.单位, 进货明细.分类, %1 AS 成本 "
                       "FROM 进库表 JOIN 进货明细 ON 进库表.编号 = 进货明细.总单编号"),
        QStringLiteral("进货明细.进货价"));
}

void Frm汽配进货明细查询打印::ShowImage() {
    using print::Align;
    const auto caption = [](int n) { return ItemCaptions[std::size_t(n)]; };
    ListPrintoutShape shape;
    shape.title = QStringLiteral("商品采购入库明细表");
    shape.layoutKey = kLayout;
    shape.columns = {{QStringLiteral("类型"), "类型", 0, Align::Center},   {QStringLiteral("采购单号"), "单号", 0, Align::Center},
                     {QStringLiteral("供应商"), "客户名称", 0, Align::Center}, {QStringLiteral("采购日期"), "日期", 0, Align::Center},
                     {QStringLiteral("仓库"), "仓库", 0, Align::Center},   {caption(1), "编码", 0, Align::Center},
                     {caption(2), "型号", 0, Align::Center},               {caption(3), "名称", 0, Align::Left},
                     {caption(4), "规格", 0, Align::Center},               {caption(6), nullptr, 0, Align::Center},  // 车型: never printed
                     {caption(5), "品牌", 0, Align::Center},               {caption(8), "产地", 0, Align::Center},
                     {QStringLiteral("数量"), "数量", 0, Align::Center},   {caption(7), "单位", 0, Align::Center},
                     {caption(10), "分类", 0, Align::Right},               {QStringLiteral("单价"), "金额", 0, Align::Right}};
    // One cell for each of the sixteen columns, counted from 0: cell 12 is under the quantity and
    // cell 15 under the last column.
    QStringList totals(16);
    totals[12] = list_.quantity;
    totals[15] = list_.amount;
    showList(shape, {rows_, list_.first, list_.last, totals});
}
