#include "common/BackOfficeReport.h"

#include "common/CodeTree.h"
#include "common/Paths.h"

#include "common/DateRange.h"
#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"

namespace {

QueryFrameParams commonParams(const BackOfficeParams& p) {
    QueryFrameParams q;
    q.gridName = p.gridName;
    q.widths = {LoadGoodsWidth, SaveGoodsWidth, [](const char* slot) -> std::int16_t& { return GoodsWidths[slot]; }};
    q.storeWidthsOnClose = p.storeWidthsOnClose;
    q.minimumWidth = p.minimumWidth;
    q.mainWindowState = p.mainWindowState;
    q.endIsToday = true;
    return q;
}

}  // namespace

BackOfficeReport::BackOfficeReport(const QString& objectName, const QString& caption, BackOfficeParams params)
    : QueryFrame(objectName, caption, commonParams(params)), params_(std::move(params)) {}

QString BackOfficeReport::startCaption() {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    if (params_.startKey.isEmpty()) return today;
    QDate start;
    try {
        start = ReadDateText(GetStateDate(params_.startKey));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // A remembered text that reads as no date starts today, as an empty one does.
    return start.isValid() ? start.toString(Qt::ISODate) : today;
}

void BackOfficeReport::keepOnClose() {
    if (params_.startKey.isEmpty() || !Cmd开始日期) return;
    try {
        SetState(params_.startKey, Cmd开始日期->caption());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void BackOfficeReport::SetTreeShow() {
    if (!TreeView1) return;
    std::vector<codetree::Node> rows;
    try {
        auto car = db::Connection::open(CarDbPath());
        rows = codetree::Load(*car, QStringLiteral("商品分类"), codetree::Order::ByKey);
    } catch (const std::exception& e) {
        TreeView1->clearNodes();
        ShowDbError(e);
        return;
    }
    codetree::FillTree(TreeView1, rows, 200);
}

QString BackOfficeReport::goodsCategory() const {
    return TreeView1 && TreeView1->selectedIndex() > 1 ? selectedCategory() : QString();
}
