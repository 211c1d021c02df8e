/*
 * Prints the purchase list handed over by the query window. Form_Load keeps the hand-over in
 * list_, LoadRows reads the documents again with a select head for print, and ShowImage lays them
 * out with the totals it was given. The select, the columns and the totals row are matched by
 * position, so they must change together. PrintCells and ReadPrintRows also stand apart from the
 * window, for use by other printouts.
 */
#include "purchasing/Frm汽配进货单查询打印.h"

#include "common/Formats.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"

namespace purchasing {
std::vector<QStringList> PrintCells(const db::Rows& rows) {
    std::vector<QStringList> out;
    out.reserve(rows.size());
    for (const auto& r : rows.rows) {
        QStringList cells;
        for (const QVariant& v : r) {
            // These three number types go through NumberText; other values use their own text, and
            // an invalid one gives an empty cell.
            const int t = v.typeId();
            cells << (t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int ? NumberText(v.toDouble())
                                                                                              : v.toString());
        }
        out.push_back(cells);
    }
    return out;
}

std::vector<QStringList> ReadPrintRows(const ReportQuery& list, const QString& head, const QString& amount) {
    try {
        // The head must contain %1, which is replaced by the expression built from the amount
        // column.
        const QString select = head.arg(Amount(amount));
        auto c = db::Connection::open(CarDbPath());
        return PrintCells(list.withHead(select).run(*c));
    } catch (const std::exception& e) {
        TellFailure(e);
    }
    // Reached after a failure has been told: the printout then has no rows.
    return {};
}
}  // namespace purchasing

void Frm汽配进货单查询打印::Run(const DocumentQueryPrint& list) { purchasing::RunPrintout<Frm汽配进货单查询打印>(list); }

Frm汽配进货单查询打印::Frm汽配进货单查询打印()
    : PrintoutWindow("Frm汽配进货单查询打印", QStringLiteral("汽配进货单查询打印"),
                     PrintoutParams{.layoutKey = QStringLiteral("采购单查询")}) {
    statusBar()->setObjectName("StatusBar1");
}

void Frm汽配进货单查询打印::Form_Load(const DocumentQueryPrint& list) {
    // Stored before the base load, since LoadRows and ShowImage read it.
    list_ = list;
    PrintoutWindow::Form_Load();
}

void Frm汽配进货单查询打印::LoadRows() {
    rows_ = purchasing::ReadPrintRows(
        list_.list,
        QStringLiteral("SELECT 类型, 采购单号, 供应商, 日期, 仓库, %1 AS 入库价格, 总项数, 总数量, 业务员 FROM 进库表"),
        QStringLiteral("小计"));
}

void Frm汽配进货单查询打印::ShowImage() {
    using print::Align;
    ListPrintoutShape shape;
    shape.title = QStringLiteral("采购单查询表");
    shape.layoutKey = QStringLiteral("采购单查询");
    // Nine columns in the order of the select in LoadRows. The date has a fixed width of 1200; the
    // others name a width entry instead.
    shape.columns = {{QStringLiteral("类型"), "类型", 0, Align::Center},     {QStringLiteral("采购单号"), "单号", 0, Align::Center},
                     {QStringLiteral("供应商"), "客户名称", 0, Align::Left}, {QStringLiteral("日期"), nullptr, 1200, Align::Center},
                     {QStringLiteral("仓库"), "仓库", 0, Align::Center},     {QStringLiteral("入库价格"), "金额", 0, Align::Right},
                     {QStringLiteral("总项数"), "数量", 0, Align::Center},   {QStringLiteral("总数量"), "数量", 0, Align::Center},
                     {QStringLiteral("业务员"), "姓名", 0, Align::Center}};
    // The totals row also has nine places: the payable sum stands sixth, under 入库价格, and the
    // quantity eighth, under 总数量.
    showList(shape, {rows_, list_.first, list_.last, {{}, {}, {}, {}, {}, list_.payable, {}, list_.quantity, {}}});
}
