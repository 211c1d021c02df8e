/*
 * Prints the shortage rows: LoadRows runs the shortage query with the filter handed over and keeps
 * headings and texts, and ShowImage draws from those without reading again.
 */
#include "stock/Frm库存商品缺货表打印.h"

#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "platform/ui/Modal.h"

namespace {
const QString kLayout = QStringLiteral("缺货表");
// The layout's width of each column: the three quantities all take 数量.
constexpr const char* kWidths[] = {"编码", "型号", "名称", "规格", "仓库", "单位", "数量", "数量", "数量"};
}  // namespace

Frm库存商品缺货表打印::Frm库存商品缺货表打印(stock::LimitFilter filter)
    : PrintoutWindow("Frm库存商品缺货表打印", QStringLiteral("库存商品缺货表打印"),
                     {.layoutKey = kLayout, .widthMargin = 800, .heightMargin = 1200}),
      filter_(std::move(filter)) {}

void Frm库存商品缺货表打印::Run(const stock::LimitFilter& filter) { ui::RunLoaded<Frm库存商品缺货表打印>(filter); }

void Frm库存商品缺货表打印::LoadRows() {
    if (!readCar([this](db::Connection& car) {
            const db::Rows r = stock::LimitRows(car, stock::LimitKind::Shortage, filter_);
            headings_ = r.columns;
            rows_ = stock::RowTexts(r);
        })) {
        // A read that fails midway could leave headings without rows, so both are emptied
        // together.
        headings_.clear();
        rows_.clear();
    }
}

ListPrintoutShape Frm库存商品缺货表打印::Shape(const QStringList& headings) {
    ListPrintoutShape s;
    s.title = QStringLiteral("商品缺货表");
    s.layoutKey = kLayout;
    // One column per entry of kWidths, nine in all. After a failed read headings is empty, and the
    // bounds check then gives blank captions instead of reading past its end. Only column 1 is
    // left-aligned.
    for (int i = 0; i < int(std::size(kWidths)); ++i)
        s.columns.push_back({i < headings.size() ? headings[i] : QString(), kWidths[i], 0,
                             i == 1 ? print::Align::Left : print::Align::Center});
    s.gapPlus = 0;  // the table one text line below the top margin
    s.borders = print::Borders::Bottom;
    s.pageFont = print::Font{.family = {}, .size = 14.25, .bold = false};
    return s;
}

void Frm库存商品缺货表打印::ShowImage() {
    ListPrintoutData data;
    data.rows = rows_;
    showList(Shape(headings_), data);
}
