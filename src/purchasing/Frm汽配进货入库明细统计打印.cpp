/*
 * Prints the statistics from a filter and ready-made texts handed over by the caller. Run loads
 * the window and shows it modally; LoadRows queries the items again with the caller's filter, and
 * ShowImage lays them out as a ten-column list. The totals are printed as passed in, not summed
 * from the rows read here.
 */
#include "purchasing/Frm汽配进货入库明细统计打印.h"

#include "common/Formats.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"

namespace {
const QString kLayout = QStringLiteral("入库明细统计");
}  // namespace

void Frm汽配进货入库明细统计打印::Run(const InboundStatisticsPrint& values) {
    Frm汽配进货入库明细统计打印 w;
    w.Form_Load(values);
    ui::ShowModal(&w);
}

Frm汽配进货入库明细统计打印::Frm汽配进货入库明细统计打印()
    : PrintoutWindow("Frm汽配进货入库明细统计打印", QStringLiteral("采购明细统计打印"),
                     PrintoutParams{.layoutKey = kLayout, .ownBackground = true}) {
    statusBar()->setObjectName("StatusBar1");
}

void Frm汽配进货入库明细统计打印::Form_Load(const InboundStatisticsPrint& values) {
    // Stored before the base class loads, because LoadRows and ShowImage take their filter, dates
    // and totals from values_.
    values_ = values;
    PrintoutWindow::Form_Load();
}

QString Frm汽配进货入库明细统计打印::KindsLine(bool receipts, bool returns, const QString& warehouse) {
    return QStringLiteral("出库类型:") + (receipts ? QStringLiteral("采购进货") : QString()) +
           (returns ? QStringLiteral("/采购退货") : QString()) + QStringLiteral("    仓库:") +
           (warehouse.isEmpty() ? QStringLiteral("所有仓库") : warehouse);
}

void Frm汽配进货入库明细统计打印::LoadRows() {
    // Emptied first and again on failure, so an error part way through leaves no partial list to
    // print.
    rows_.clear();
    try {
        auto c = db::Connection::open(CarDbPath());
        for (const auto& r : purchasing::InboundRows(*c, values_.filter).rows) {
            QStringList cells;
            // Fields 0 to 6 are taken as text, 7 to 9 are the quantity and the two amounts; the
            // ten cells must keep the order of the columns in ShowImage.
            for (int i = 0; i < 7; ++i) cells << r[std::size_t(i)].toString();
            cells << NumberText(r[7].toDouble()) << FormatAmount(r[8].toDouble()) << FormatAmount(r[9].toDouble());
            rows_.push_back(cells);
        }
    } catch (const std::exception& e) {
        rows_.clear();
        TellFailure(e);
    }
}

void Frm汽配进货入库明细统计打印::ShowImage() {
    using print::Align;
    const auto caption = [](int i) { return ItemCaptions[std::size_t(i)]; };
    ListPrintoutShape shape;
    shape.title = kLayout;
    shape.layoutKey = kLayout;
    shape.columns = {{caption(1), "编码", 0, Align::Center},          {caption(2), "型号", 0, Align::Center},
                     {caption(3), "名称", 0, Align::Left},            {caption(4), "规格", 0, Align::Center},
                     {caption(6), "车型", 0, Align::Center},          {caption(7), "单位", 0, Align::Center},
                     {caption(11), nullptr, 0, Align::Center},        {QStringLiteral("数量"), "数量", 0, Align::Center},
                     {QStringLiteral("金额"), "金额", 0, Align::Right},
                     {QStringLiteral("含税金额"), SysChoice[4] ? "金额" : nullptr, 0, Align::Right}};
    shape.lines = {KindsLine(values_.receipts, values_.returns, values_.warehouse)};
    // Seven empty cells put the three totals under columns 8 to 10.
    showList(shape, {rows_, values_.first, values_.last,
                     {{}, {}, {}, {}, {}, {}, {}, values_.quantity, values_.amount, values_.taxed}});
}
