#pragma once
// Included by: the four document editors (purchase, requisition, stocktaking, split/bundle).
//
// The document editor: a header over a line grid, on one DocumentStore. The frame owns the
// sequence every such editor runs: the header read and kept as read, its save by the
// record-save rule (the outcome's messages written here once), the save on 返回, adding a
// line (the header stored first, the goods picker, the store's status, the new row found and
// its quantity dialog opened), deleting and editing a line. A window creates its controls and
// hands in its layout, captions, keys, picker mode, messages and its store.
//
// 返回 follows one rule: the widths are kept; a new document left with no line and nothing
// typed goes; otherwise the header is stored when a field differs from it as read, a refusal
// keeping the window open; and the list is told (DataChanged) whether this visit stored
// anything. A window whose own rule differs says so in its `closeSave`.
#include "common/DocumentEditor.h"
#include "common/DocumentStore.h"
#include "common/ListEditorFrame.h"
#include "platform/db/JetText.h"

#include <QString>
#include <functional>
#include <optional>

// The rule of 返回, where a window's differs from the frame's.
enum class CloseSave {
    WhenEdited,          // the frame's rule
    WhenEditedOrStored,  // also whenever this visit stored a line or the header
    Always,              // as 确认 does, a refusal closing all the same; the list always told
    Never,               // nothing stored on the way out; the list told what the visit told it
};

// Where 确认 stops after the header save.
enum class ConfirmStops {
    NotStored,  // refused or failed: nothing more
    Failed,     // only a database error
    Never,      // goes on whatever the save
};

struct DocumentEditorParams {
    ListFrameParams list;
    CloseSave closeSave = CloseSave::WhenEdited;
    ConfirmStops confirmStops = ConfirmStops::NotStored;
    bool closeAccepts = false;           // 返回 closes by accept() rather than reject()
    QString pickerCaption = QStringLiteral("选择商品");
    QString lineIdColumn = QStringLiteral("编号");
    bool dialogOnAdd = true;             // a line just added opens in its quantity dialog
};

// The texts the window tells; an empty one tells nothing.
struct DocumentMessages {
    QString gone;         // the document was deleted meanwhile
    QString noWarehouse;  // the stored header names no warehouse
    // A line the store refused to add; by default Gone and NoWarehouse by the two above.
    std::function<QString(LineStatus)> addRefused{};
    // A line the store refused to delete, by its 名称.
    std::function<QString(LineStatus, const QString& name)> deleteRefused;
    // A header save the store refused as a whole.
    std::function<QString(LineStatus)> headerRefused{};
};

class DocumentEditorFrame : public ListEditorFrame {
public:
    DocumentEditorFrame(const QString& objectName, const QString& caption, DocumentEditorParams params,
                        const DocumentStore& store, DocumentMessages messages);

    void SmartNetXpButton确认_Click();  // the header save
    void SmartNetXpButton取消_Click();  // 返回
    void SmartNetXpButton添加_Click() override;  // a line from the goods picker
    void SmartNetXpButton添加明细_Click() { SmartNetXpButton添加_Click(); }
    void SmartNetXpButton明细删除_Click() { SmartNetXpButton删除_Click(); }

    // The bar's buttons every document editor has; the window creates them.
    ui::XpButton *SmartNetXpButton添加明细 = nullptr, *SmartNetXpButton明细删除 = nullptr,
                 *SmartNetXpButton数量 = nullptr, *SmartNetXpButton库存数量 = nullptr,
                 *SmartNetXpButton选择 = nullptr, *SmartNetXpButton取消 = nullptr;

    int lineCount() const { return lines_ && *lines_ ? (*lines_)->recordCount() : 0; }

    // The bar's line commands, the window's own.
    virtual void SmartNetXpButton数量_Click() = 0;      // the current line's quantity dialog
    virtual void SmartNetXpButton库存数量_Click() = 0;  // the goods' stock in every warehouse
    virtual void SmartNetXpButton选择_Click() = 0;      // the grid's columns

    virtual void Form_Resize() = 0;    // on every resize
    virtual void Form_DblClick() = 0;  // a double click on the window itself, off its controls

protected:
    enum class HeaderSave { Stored, Refused, Failed };

    void onEscape() override {}  // Esc puts a field back; only Esc in the grid closes

    // Hands in the line record set (as useList) once the controls exist; the bar's buttons and
    // 确认 of the header are wired to their handlers.
    void useLines(std::optional<db::Recordset>* lines, std::function<void()> close);
    // The command bar over the header (Frame2, all in twips) and its buttons from the left, each
    // 1100 wide, 60 apart.
    QGroupBox* makeCommandBar(int width, int height);
    ui::XpButton* barButton(const char* name, const char* caption);
    // The bar's first three buttons, 添加, 删除 and 数量, made by `make` (name, caption).
    void makeLineButtons(const std::function<ui::XpButton*(const char*, const char*)>& make);
    // While shown: the grid on its row when it lists a line, else `header` focused.
    void focusShown(QWidget* header);
    // The header of docId read into read_ (none: told by `goneMessage`, messages.gone unless given,
    // the editing controls disabled, gone_, docId_ 0).
    bool readHeader(qint64 docId, std::initializer_list<QWidget*> editing, const QString& goneMessage = {});
    void keepOpened(const QString& table);  // the new-document check, once the header is shown

    // The header save by the record-save rule; the outcome told.
    HeaderSave saveHeader();
    bool headerEdited() const { return AnyEdited(read_, typedValues()); }
    QVariant stored(const QString& column) const { return ValueOf(read_, column); }
    QString storedText(const char* column) const { return ValueText(stored(QString::fromUtf8(column))); }
    // A header box and the stored column it shows and saves.
    struct HeaderBox {
        HeaderBox(const char* column, QLineEdit* box) : column(column), text(box) {}
        HeaderBox(const char* column, ui::DataCombo* box) : column(column), combo(box) {}
        const char* column;
        QLineEdit* text = nullptr;
        ui::DataCombo* combo = nullptr;
    };
    // Each box shows its stored column, in the order given.
    void showStored(std::initializer_list<HeaderBox> boxes);
    // Each box's text as typed, added under its column in the order given.
    static void addTyped(db::FieldValues& values, std::initializer_list<HeaderBox> boxes);
    // The line totals' columns: the money ones right-aligned; with prices including tax, the rate
    // centred and the tax-inclusive money right-aligned.
    void alignMoneyColumns(const std::vector<int>& money, int rate, std::initializer_list<int> taxMoney);
    // The header frames and their buttons in the area colour, the bar and every button on it in
    // the menu colour.
    void colourFrames(std::initializer_list<QWidget*> header, std::initializer_list<ui::XpButton*> headerButtons,
                      QWidget* bar);

    void refresh() override;  // the lines read again, then linesShown()
    void follow();            // the row following, the grid focused
    QString lineText(const QString& column) const;
    // The quantity dialog on the current line; the lines read again when it stored.
    // The current line's goods in every warehouse, in the window titled `function`; then the row followed.
    void showStockSpread(const QString& function = QStringLiteral("库存分布"));
    void editLine();

    // ---- the window's steps ----
    virtual db::FieldValues typedValues() const = 0;  // the header's fields as typed
    // What the save writes: by default the typed fields; false (told) stores nothing. May throw.
    virtual bool valuesToSave(db::FieldValues& values) {
        values = typedValues();
        return true;
    }
    virtual void headerSaved() {}     // after a save went through
    virtual void confirmed() {}       // 确认 after the save, DataChanged set
    virtual bool locked() const = 0;  // posted, issued or confirmed: no line is added
    virtual bool storeBeforeLine() const { return true; }  // the header is stored before a line
    virtual bool mayPick() { return true; }  // checks of the window before the picker (told)
    virtual void tellNoWarehouse() { Tell(messages_.noWarehouse); }
    virtual int pickMode() const { return 1; }
    virtual void openPicker();        // the goods picker, under params.pickerCaption
    virtual NewLine newLine() const;  // the line to add of the goods picked
    virtual bool openLineDialog() = 0;  // the current line's quantity dialog; true when it stored
    virtual void lineEdited() {}      // the lines read again after the dialog stored
    virtual void linesShown() {}      // after the lines were read again
    virtual void keepWidths() {}      // the grid's widths stored
    void deleteRecord(db::Recordset& rs) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

    const DocumentStore& store_;
    DocumentMessages messages_;
    qint64 docId_ = 0;
    db::FieldValues read_;  // the header as last read or saved
    bool gone_ = false;     // DocId named no document
    bool stored_ = false;   // this visit stored a header or a line

private:

    // ListEditorFrame's record hooks: a document editor stores through its store instead.
    qint64 addNew() final { return 0; }
    void showRow() final {}
    void writeFields(db::Recordset&) final {}

    DocumentEditorParams params_;
    std::optional<db::Recordset>* lines_ = nullptr;
    QGroupBox* bar_ = nullptr;
    int barLeft_ = 150;  // twips: where the next bar button goes
    UntouchedNewDocument new_;
};
