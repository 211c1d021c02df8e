#include "purchasing/PurchaseDocuments.h"

namespace purchasing {
const QStringList& DocumentColumns() {
    static const QStringList c{"编号", "类型", "订货单号", "采购单号", "供应商", "日期", "仓库", "金额", "总项数", "总数量",
                               "小计", "折扣", "业务员", "仓管员", "入库", "结清", "供应商编号", "客户名称", "摘要", "备注"};
    return c;
}
QString ImportCutMessage(const QString&, double) { return {}; }
int PurchaseDocuments::Count(db::Connection&, const ListQuery&) { return 0; }
db::Rows PurchaseDocuments::Page(db::Connection&, const ListQuery&, int, int, const QStringList&) { return {}; }
int PurchaseDocuments::PositionOf(db::Connection&, const ListQuery&, qint64) { return -1; }
std::optional<db::Rows> PurchaseDocuments::Header(db::Connection&, qint64) { return std::nullopt; }
db::Rows PurchaseDocuments::Lines(db::Connection&, qint64, const QStringList&) { return {}; }
db::Rows PurchaseDocuments::Pickable(db::Connection&, const PickQuery&) { return {}; }
QString PurchaseDocuments::ReserveNumber(db::Connection&, int, const QString&) { return {}; }
PurchaseDocuments::Added PurchaseDocuments::Add(int, const QString&, const QDate&) { return {}; }
PurchaseDocuments::DeleteOutcome PurchaseDocuments::Delete(qint64) { return DeleteOutcome::Gone; }
PurchaseDocuments::Imported PurchaseDocuments::Import(int, qint64, const QString&, const QString&, const QDate&) {
    return {};
}
DocumentTotals PurchaseDocuments::Totals(db::Connection&, qint64, const QString&) { return {}; }
DocumentTotals PurchaseDocuments::ValueDate(db::Connection&, qint64, bool, const QString&) { return {}; }
DocumentTotals PurchaseDocuments::ValueDate(qint64) { return {}; }
ConfirmFigures PurchaseDocuments::Confirmation(db::Connection&, qint64) { return {}; }
PostResult PurchaseDocuments::PlanPost(qint64, const std::vector<qint64>&) { return {}; }
PostResult PurchaseDocuments::Post(qint64, const goods::PostingPlan*) { return {}; }
PostResult PurchaseDocuments::PostLines(qint64, const std::vector<qint64>&, const goods::PostingPlan*) { return {}; }
PostResult PurchaseDocuments::Reverse(qint64) { return {}; }
PostResult PurchaseDocuments::ReverseLines(qint64, const std::vector<qint64>&) { return {}; }
}  // namespace purchasing
