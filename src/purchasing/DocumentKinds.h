#pragma once
// The purchase-side document kinds and the six modes of the purchasing list, in
// one table: what each 类型 does to stock, which kinds a mode lists and starts
// with, and the captions the list, the editor, the confirmation and the printout
// show. Windows and services read a mode's row here instead of testing the mode.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace purchasing {

// How posting a line of a kind moves its stock row.
enum class StockMove {
    None,          // 订货: never posted itself
    Receipt,       // at the line's purchase price, moving-average cost (goods out leave at cost)
    GiftIn,        // quantity in, value unchanged, cost from value over quantity
    AtCost,        // the quantity and its value at the row's cost; cost and prices stay
    Transfer,      // out of the document's 仓库 at cost, into the warehouse named in 供应商
};

// One 类型 of 进库表.
struct DocumentKind {
    QString type;    // 类型
    int sign = 1;    // the sign of its lines' 数量: -1 for the outbound kinds
    StockMove move = StockMove::None;

    bool outbound() const { return sign < 0; }
    bool isOrder() const { return move == StockMove::None; }
    bool isTransfer() const { return move == StockMove::Transfer; }
    // The post button's caption while unposted: "出库(&R)" for 进货退货 and 报损, else "入库(&R)".
    QString postCaption() const;
};

// Every kind of the purchase side, 调拨入库 included (the receiving audit's).
const std::vector<DocumentKind>& DocumentKindList();
// The kind of a 类型 (surrounding blanks ignored); nullptr for an unknown one (拆分, 捆绑 ...).
const DocumentKind* FindKind(const QString& type);
// The sign a line of this 类型 is stored with (+1 for an unknown kind).
int LineSign(const QString& type);

// The reversal's post button caption.
inline const QString kReverseCaption = QStringLiteral("反入库(&R)");

// One mode (1 to 6) of the purchasing list.
struct DocumentMode {
    int mode = 0;
    QString caption;         // the mode caption Label1 (the editor reads it)
    QString windowCaption;   // the window's caption
    int helpTopic = 0;       // of both grids
    QStringList types;       // the 类型 it lists
    QString newType;         // the 类型 a new document starts as
    bool unpostedOnly = false;   // lists only unposted documents (orders); no posted filter
    bool unsettledOnly = false;  // lists only unsettled documents (receipts, returns)
    bool imports = false;        // the import button works
    int pickMode = -1;           // the picker's OrderPickMode: 0 open orders, 1 posted receipts; -1 none
    bool settles = false;        // the settlement button may be enabled
    QString postedCaption;       // Opt入库's caption: "入库", or "出库" in mode 3
    QString unpostedCaption;     // Opt未入库's: "未入库" or "未出库"
    QString postButton;          // the post button's design caption in this mode
    QString queryWindow;         // the query window 查询 opens
    int counterRow = 7;          // 基本参数 row of its numbers
    QString widthKey{};          // its list's row of 显示宽度表: each mode keeps its own widths
    // Internal in/out (4): its lines' prices show locked in the quantity dialog, written back as shown.
    bool internalInOut = false;
    // Losses and overflows (5): no supplier and no prices; a line takes its quantity alone, its
    // prices kept; its documents are named by their 类型.
    bool lossOverflow = false;

    // The column that holds a document's own number: 订货单号 for orders, else 采购单号.
    QString numberColumn() const;
    // The delete question for a document with this number and 类型.
    QString deleteQuestion(const QString& number, const QString& type) const;
    // The printout's title (before ShopName's) and its number label, by the document's 类型.
    QString printTitle(const QString& type) const;
    QString printNumberLabel(const QString& type) const;
    // The printout's first label and warehouse label ("调入仓库", "调出仓库" for transfers).
    QString printPartnerLabel() const;
    QString printWarehouseLabel() const;
    // The mode lists documents of this 类型.
    bool lists(const QString& type) const;
};

// How the document editor lays out and saves the header of a mode's documents.
enum class PartnerSource { Field, Target, None };  // 供应商 from Text2, from the target warehouse, not written
enum class FirstField { OrderNo, DocNo, Type, Warehouse, Target };
struct EditorLayout {
    QString frameCaption{};        // Frame1's; empty: its design caption
    QString dateLabel{};           // Label15's; empty: its design caption
    bool orderNo = false;          // Text1 shown
    bool docNo = true;             // Text3 shown
    QString docNoLabel{};          // Label6's; empty: its design caption
    bool docNoLocked = false;      // disabled whatever SysChoice row 1 says
    bool typeEditable = false;     // the type combo takes a choice (the save writes 类型)
    bool target = false;           // DBCombo5 shown (transfers)
    QString warehouseLabel{};      // Label3's; empty: its design caption
    bool storekeeper = true, buyer = true, partner = true;
    QString buyerLabel{}, partnerLabel{};  // empty: the design captions
    PartnerSource partnerFrom = PartnerSource::Field;
    QString typeFilter{};          // the 进货类型 flag its type list keeps ("内部", "报损报溢"); empty: all
    FirstField firstOn, firstOff;  // the first focus with SysChoice row 1 on and off
};
const EditorLayout& EditorOf(int mode);

// How the editor adds a line to a document of a mode and type: the goods picker's mode
// (1 a stock row of the warehouse, 2 a goods item, its row in the warehouse made when
// missing) and the line's starting 数量 (none: not written).
struct LineStart {
    int pickMode = 2;
    std::optional<double> quantity;
};
LineStart LineStartOf(int mode, const QString& type);

// The row of mode 1 to 6; modes outside read as mode 2 (receipts).
const DocumentMode& Mode(int mode);
bool ValidMode(int mode);

// The confirmation dialog's heading: "进货退货出库", "报损入库", "取消进货入库" ...
QString ConfirmHeading(const QString& type, bool posted);

}  // namespace purchasing
