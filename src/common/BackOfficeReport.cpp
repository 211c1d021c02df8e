#include "common/BackOfficeReport.h"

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
