// The stocktaking editor's document store over Stocktaking.
#include "stock/Stocktaking.h"

#include "common/Paths.h"

namespace stock {
namespace {

// Holds no data of its own: each method hands the work to Stocktaking and, where a SheetStatus
// comes back, turns it into the editor's LineStatus or SaveOutcome. That is why one const instance
// can serve all callers.
class Store final : public DocumentStore {
public:
    std::optional<db::FieldValues> Header(db::Connection& car, qint64 docId) const override {
        return Stocktaking::Sheet(car, docId);
    }
    db::SaveOutcome SaveHeader(qint64 docId, const db::FieldValues& read, const db::FieldValues& values) const override {
        LineStatus refused = LineStatus::Done;
        const db::SaveOutcome saved = SaveOpenHeader(docId, read, values, refused);
        // Must come before the return: on a refusal SaveOpenHeader also answers Saved, so without
        // this check the caller would take a refused header for a stored one.
        if (refused != LineStatus::Done) throw db::Error(MessageOf(SheetStatusOf(refused)), CarDbPath());
        return saved;
    }
    // Midway through its confirmation a sheet's header is refused as its lines are (Posted).
    db::SaveOutcome SaveOpenHeader(qint64 docId, const db::FieldValues& read, const db::FieldValues& values,
                                   LineStatus& refused) const override {
        // Cleared first, since the three plain outcomes return without touching it and a value
        // left by the caller would read as a refusal.
        refused = LineStatus::Done;
        switch (const SheetStatus s = Stocktaking::SaveHeader(docId, read, values)) {
        case SheetStatus::Done: return db::SaveOutcome::Saved;
        case SheetStatus::Gone: return db::SaveOutcome::Gone;
        case SheetStatus::ChangedMeanwhile: return db::SaveOutcome::ChangedMeanwhile;
        // Saved only fills the return value here; `refused` carries the answer and has to be read
        // first. A Confirmed sheet, for example, gives Saved with `refused` at Posted.
        default: refused = LineStatusOf(s); return db::SaveOutcome::Saved;
        }
    }
    db::Recordset Lines(const std::shared_ptr<db::Connection>& car, qint64 docId) const override {
        return db::Recordset::query(car, Stocktaking::LinesQuery(), {docId});
    }
    const QStringList& LineColumns() const override { return Stocktaking::LineColumns(); }
    AddedLine AddLine(const NewLine& line) const override {
        AddedLine a;
        a.stockId = line.stockId;
        a.status = LineStatusOf(Stocktaking::AddLine(line.docId, line.stockId, &a.lineId));
        return a;
    }
    LineStatus DeleteLine(qint64 lineId, QString*) const override {
        return LineStatusOf(Stocktaking::DeleteLine(lineId));
    }
    void Delete(qint64 docId) const override { Stocktaking::DeleteSheet(docId); }
};

}  // namespace

const DocumentStore& Stocktaking::Store() {
    // The word `class` is needed: inside this member function plain `Store` finds the function
    // itself, not the type. Being static, the object outlives the call, so the returned reference
    // stays valid.
    static const class Store s;
    return s;
}

// Not one to one: NoGoods and NoStock both become NoStock, so SheetStatusOf cannot give NoGoods
// back.
LineStatus LineStatusOf(SheetStatus status) {
    switch (status) {
    case SheetStatus::Done: return LineStatus::Done;
    case SheetStatus::Gone: return LineStatus::Gone;
    case SheetStatus::Confirmed: return LineStatus::Posted;
    case SheetStatus::NoWarehouse: return LineStatus::NoWarehouse;
    case SheetStatus::NoGoods:
    case SheetStatus::NoStock: return LineStatus::NoStock;
    case SheetStatus::ChangedMeanwhile: return LineStatus::ChangedMeanwhile;
    case SheetStatus::OtherWarehouse: return LineStatus::OtherWarehouse;
    case SheetStatus::OutOfBounds: break;  // only a confirmation refuses so
    }
    return LineStatus::Gone;
}

// Folds Posted and Audited into Confirmed, so a status sent through both functions may return
// changed: Audited comes back as Posted.
SheetStatus SheetStatusOf(LineStatus status) {
    switch (status) {
    case LineStatus::Done: return SheetStatus::Done;
    case LineStatus::Posted:
    case LineStatus::Audited: return SheetStatus::Confirmed;
    case LineStatus::NoWarehouse: return SheetStatus::NoWarehouse;
    case LineStatus::NoStock: return SheetStatus::NoStock;
    case LineStatus::ChangedMeanwhile: return SheetStatus::ChangedMeanwhile;
    case LineStatus::OtherWarehouse: return SheetStatus::OtherWarehouse;
    case LineStatus::Gone: break;
    }
    return SheetStatus::Gone;
}

}  // namespace stock
