// The purchase editor's document store over PurchaseDocuments.
#include "purchasing/PurchaseDocuments.h"

namespace purchasing {
namespace {

// Holds no state: each method passes its arguments to a static function of PurchaseDocuments or
// reads with that class's column list and query. The editor can thus work through the
// DocumentStore interface, and the rules stay in PurchaseDocuments.
class Store final : public DocumentStore {
public:
    std::optional<db::FieldValues> Header(db::Connection& car, qint64 docId) const override {
        return db::ReadRecord(car, {QStringLiteral("进库表"), QStringLiteral("编号"), docId},
                              PurchaseDocuments::EditorHeaderColumns());
    }
    db::SaveOutcome SaveHeader(qint64 docId, const db::FieldValues& read, const db::FieldValues& values) const override {
        return PurchaseDocuments::SaveHeader(docId, read, values);
    }
    db::Recordset Lines(const std::shared_ptr<db::Connection>& car, qint64 docId) const override {
        return db::Recordset::query(car, PurchaseDocuments::EditorLinesQuery(), {docId});
    }
    const QStringList& LineColumns() const override { return PurchaseDocuments::EditorLineColumns(); }
    AddedLine AddLine(const NewLine& line) const override { return PurchaseDocuments::AddLine(line); }
    LineStatus DeleteLine(qint64 lineId, QString* name) const override {
        return PurchaseDocuments::DeleteLine(lineId, name);
    }
    void WithdrawLine(const AddedLine& added) const override { PurchaseDocuments::WithdrawLine(added); }
    void Delete(qint64 docId) const override { PurchaseDocuments::Delete(docId); }
};

}  // namespace

// Store::Header reads exactly these columns, so a header field the editor needs has to be named
// here.
const QStringList& PurchaseDocuments::EditorHeaderColumns() {
    static const QStringList c{"订货单号", "采购单号", "供应商", "供应商编号", "类型", "仓库", "仓管员",
                               "业务员", "日期", "备注", "摘要", "入库"};
    return c;
}

// The word class is needed: inside this member function the plain name Store means the function
// itself and hides the type. The static object lives until the program ends, so callers may keep
// the reference.
const DocumentStore& PurchaseDocuments::Store() {
    static const class Store s;
    return s;
}

}  // namespace purchasing
