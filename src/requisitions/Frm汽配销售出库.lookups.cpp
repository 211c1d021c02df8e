// The requisition list's lookups and printout: the requisition query, the printout of
// the current requisition, the stock lookup, the history list and the stock distribution
// of the current line. None changes a requisition; each brings the list back into step.
#include "requisitions/Frm汽配销售出库.h"

#include "common/ListEditing.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/MessageBox.h"

namespace {

const QString kQueryRight = QStringLiteral("汽配查询");

QString columnText(const db::Rows& rows, std::size_t row, const QString& column) {
    const int i = rows.columnIndex(column);
    return i < 0 || row >= rows.size() ? QString() : ValueText(rows.rows[row][std::size_t(i)]);
}

// The window between the list's widths stored and applied again: the other window keeps its
// own widths in the same shared set. A failure while it is shown is told; the list's own
// steps run after it all the same.
void OpenBetweenWidths(Frm汽配销售出库& w, const QString& className, const QString& function) {
    w.SaveCanSu();
    try {
        OpenWindow(className, function);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    w.SetCanSu();
}

// The requisition on the grid's row current again, its lines shown, the grid focused.
void BackToRequisition(Frm汽配销售出库& w) {
    w.Grid_RowColChange();
    w.MSFlexGrid1->setFocus();
}

bool RefusedQuery(bool sound) {
    if (HasRight(kQueryRight)) return false;
    if (sound) PlayAlertSound();
    ui::Msg(RefusalText(QStringLiteral("商品查询"), true), QStringLiteral("提示"), ui::Icon::Information);
    return true;
}

}  // namespace

void Frm汽配销售出库::SmartNetXpButton查询_Click() {
    if (RefusedQuery(true)) return;
    OpenBetweenWidths(*this, QStringLiteral("Frm库存领料单查询"), QStringLiteral("领料单查询"));
    BackToRequisition(*this);
}

void Frm汽配销售出库::SmartNetXpButton打印_Click() {
    BackToRequisition(*this);
    if (listed() > 0 && current_) {
        SaveCanSu();
        ppring();
        SetCanSu();
    }
    BackToRequisition(*this);
}

void Frm汽配销售出库::ppring() {
    SaleDocId = std::int32_t(currentId());
    try {
        OpenWindow(QStringLiteral("Frm汽配销售单打印"), QStringLiteral("领料单打印"));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm汽配销售出库::SmartNetXpButton库存查询_Click() {
    OpenBetweenWidths(*this, QStringLiteral("Frm库存查询单独"), QStringLiteral("库存查询"));
    BackToRequisition(*this);
}

void Frm汽配销售出库::SmartNetXpButton历史_Click() {
    if (listed() == 0 || !current_) {
        BackToRequisition(*this);
        return;
    }
    if (RefusedQuery(false)) return;
    SaleListFilter = {};
    SaleListFilter.startDate = DTPicker开始->value().toString(Qt::ISODate).trimmed();
    SaleListFilter.endDate = DTPicker结束->value().toString(Qt::ISODate).trimmed();
    SaleListFilter.customer = columnText(*current_, 0, QStringLiteral("客户名称"));
    SaleListFilter.settled = 0;  // settled and unsettled alike
    OpenBetweenWidths(*this, QStringLiteral("Frm汽配销售明细清单"), QStringLiteral("销售明细清单"));
    BackToRequisition(*this);
}

void Frm汽配销售出库::FenBu() {
    const int r = MSFlexGrid2->row();
    if (lines_.empty() || r < 1 || r > int(lines_.size())) return;
    showStockSpread(columnText(lines_, std::size_t(r - 1), QStringLiteral("编码")),
                    columnText(lines_, std::size_t(r - 1), QStringLiteral("名称")));
}

void Frm汽配销售出库::openLookup(const QString& className, const QString& function) {
    OpenBetweenWidths(*this, className, function);
}
