#pragma once
// Included by: the document editor frame (common/DocumentEditorFrame) and the services of the
// documents it edits (purchase, requisition, stocktaking, split/bundle); no window includes it
// for anything else.
//
// What a document editor asks of the store behind it: the header, its save by the record-save
// rule, the lines, and adding and deleting a line. One status for every line change, so the
// frame tells each outcome in one place.
#include "platform/db/Database.h"
#include "platform/db/RecordSave.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

enum class LineStatus {
    Done,
    Gone,         // the document (or the line) is no longer there
    Posted,       // the document is posted, issued or confirmed: nothing written
    Issued = Posted,
    NoWarehouse,  // the document's 仓库 is empty
    NoStock,      // the stock row picked is gone
    OtherWarehouse,  // the stock row picked is of another warehouse than the document's
    Audited,      // the line itself is posted
    ChangedMeanwhile,
};

// A line to add: the goods picked for a document (stockId, or by code in picker mode 2), and the
// kind of document for the stores that price or start a line by it.
struct NewLine {
    qint64 docId = 0;
    int mode = 2;
    QString type;        // the type field's text
    qint64 stockId = 0;  // the stock row picked
    QString code;        // picker mode 2: the goods code picked
};

struct AddedLine {
    LineStatus status = LineStatus::Done;
    qint64 lineId = 0;
    qint64 stockId = 0;
    bool stockAdded = false;  // the goods' row in the document's warehouse was made for it
};

class DocumentStore {
public:
    virtual ~DocumentStore() = default;
    // The header as the editor shows and saves it; none when the document is gone.
    virtual std::optional<db::FieldValues> Header(db::Connection& car, qint64 docId) const = 0;
    virtual db::SaveOutcome SaveHeader(qint64 docId, const db::FieldValues& read,
                                       const db::FieldValues& values) const = 0;
    // The editor's header save: SaveHeader, unless the document takes no header edit now as the
    // save reads it again; then nothing is written and `refused` says why. By default never refused.
    virtual db::SaveOutcome SaveOpenHeader(qint64 docId, const db::FieldValues& read, const db::FieldValues& values,
                                           LineStatus& refused) const {
        refused = LineStatus::Done;
        return SaveHeader(docId, read, values);
    }
    // The editor's lines in 编号 order, in the columns LineColumns names.
    virtual db::Recordset Lines(const std::shared_ptr<db::Connection>& car, qint64 docId) const = 0;
    virtual const QStringList& LineColumns() const = 0;
    virtual AddedLine AddLine(const NewLine& line) const = 0;
    virtual LineStatus DeleteLine(qint64 lineId, QString* name = nullptr) const = 0;
    // A line just added whose quantity dialog was left: by default deleted as DeleteLine does.
    virtual void WithdrawLine(const AddedLine& added) const { DeleteLine(added.lineId); }
    // The document with its lines (a new one left empty).
    virtual void Delete(qint64 docId) const = 0;
};
