// The split/bundle editor's document store over SplitBundle.
#include "stock/SplitBundle.h"

namespace stock {
namespace {

// Holds no state of its own: each override forwards to SplitBundle, so the rules about posted
// documents apply here unchanged.
class Store final : public DocumentStore {
public:
    std::optional<db::FieldValues> Header(db::Connection& car, qint64 docId) const override {
        return SplitBundle::Header(car, docId);
    }
    // Passes on the outcome alone; an editor that needs the new 小计 has to read the header again.
    db::SaveOutcome SaveHeader(qint64 docId, const db::FieldValues& read, const db::FieldValues& values) const override {
        return SplitBundle::SaveHeader(docId, read, values).outcome;
    }
    // Selects the same columns in the same order as SplitBundle::Lines, but as a recordset over a
    // shared connection.
    db::Recordset Lines(const std::shared_ptr<db::Connection>& car, qint64 docId) const override {
        return db::Recordset::query(car,
                                    QStringLiteral("SELECT %1 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号")
                                        .arg(db::QuotedNames(SplitBundle::LineColumns())),
                                    {docId});
    }
    const QStringList& LineColumns() const override { return SplitBundle::LineColumns(); }
    AddedLine AddLine(const NewLine& line) const override { return SplitBundle::AddLine(line.docId, line.stockId); }
    LineStatus DeleteLine(qint64 lineId, QString* name) const override { return SplitBundle::DeleteLine(lineId, name); }
    void Delete(qint64 docId) const override { SplitBundle::Delete(docId); }
};

}  // namespace

const DocumentStore& SplitBundle::Store() {
    // The word class is needed because inside this function the plain name Store means the member
    // function. The object is built on the first call and shared by later ones.
    static const class Store s;
    return s;
}

}  // namespace stock
