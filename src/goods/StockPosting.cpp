#include "goods/StockPosting.h"

namespace goods {

QString CutMessage(const QString&, double, const QString&) { return {}; }
QString MissingRowMessage(const QString&, const QString&) { return {}; }
QString ShortForReversalMessage(const QString&, double, const QString&) { return {}; }
PostingPlan StockPosting::Plan(db::Connection&, const std::vector<Movement>&, const QString&) { return {}; }
bool StockPosting::StillHolds(db::Connection&, const PostingPlan&, const QString&) { return true; }
PostingPlan StockPosting::Apply(db::Connection&, const std::vector<Movement>&, const PostingPlan*, int&, const QString&) {
    return {};
}
std::optional<QString> StockPosting::ReversalShortage(db::Connection&, const std::vector<Movement>&, const QString&) {
    return std::nullopt;
}
RowFigures ReceiptFigures(double, double, double, double, double) { return {}; }
RowFigures ReceiptReversalFigures(double, double, double, double, double) { return {}; }
RowFigures GiftInFigures(double, double, double) { return {}; }
std::array<double, 3> MarkedUpPrices(double) { return {}; }

}  // namespace goods
