// The requisition editor's document store over the requisitions' service.
#include "requisitions/Requisitions.h"

namespace requisitions {
namespace {

class Store final : public DocumentStore {
public:
    std::optional<db::FieldValues> Header(db::Connection& car, qint64 docId) const override {
        return EditorHeader(car, docId);
    }
    db::SaveOutcome SaveHeader(qint64 docId, const db::FieldValues& read, const db::FieldValues& values) const override {
        // The qualification is needed: inside the class the member hides the free function of the
        // same name, and the bare call would call itself without end.
        return requisitions::SaveHeader(docId, read, values);
    }
    db::Recordset Lines(const std::shared_ptr<db::Connection>& car, qint64 docId) const override {
        // Selects its columns in the order LineColumns lists them, as both come from
        // EditorLineColumns.
        return db::Recordset::query(car, EditorLinesQuery(), {docId});
    }
    const QStringList& LineColumns() const override { return EditorLineColumns(); }
    AddedLine AddLine(const NewLine& line) const override { return requisitions::AddLine(line.docId, line.stockId); }
    LineStatus DeleteLine(qint64 lineId, QString* name) const override { return requisitions::DeleteLine(lineId, name); }
    void Delete(qint64 docId) const override { requisitions::Delete(docId); }
};

}  // namespace

const DocumentStore& Store() {
    // The word class is required because the function's own name hides the type. The object holds
    // no state, so one instance serves all callers.
    static const class Store s;
    return s;
}

}  // namespace requisitions
