// The four document editors (purchase, requisition, stocktaking, split/bundle) over car.mdb of a
// fresh program folder, each case run through all four: a new line goes to the warehouse the
// header shows, a header that cannot be stored adds nothing, a line whose quantity dialog is
// left goes again, and a new document closed empty goes. The goods picker and the quantity
// dialogs are stand-ins here.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/ListEditorFrame.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSave.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货.h"
#include "purchasing/Frm汽配进货单编辑.h"
#include "purchasing/PurchaseDocuments.h"
#include "requisitions/Frm汽配销售单编辑.h"
#include "requisitions/Requisitions.h"
#include "stock/Frm库存拆分捆绑.h"
#include "stock/Frm库存拆分捆绑编辑.h"
#include "stock/Frm库存盘点编辑.h"
#include "stock/SplitBundle.h"
#include "stock/Stocktaking.h"

#include <QLineEdit>

namespace {

qint64 AddStock(const QString& code, const QString& warehouse, double qty = 10, double cost = 5) {
    return AddStockRow({{"编码", code}, {"名称", "苹果汁"}, {"单位", "瓶"}, {"仓库", warehouse}, {"数量", qty},
                        {"金额", qty * cost}, {"成本", cost}});
}

// One editor opened on a document, with the controls every case uses.
struct Opened {
    std::unique_ptr<ListEditorFrame> window;
    ui::DataCombo* warehouse = nullptr;
    QLineEdit* remark = nullptr;
    std::function<void()> addLine{};
    std::function<int()> lines{};
    std::function<void()> close{};
};

template <class W>
Opened Hold(std::unique_ptr<W> w, ui::DataCombo* warehouse, QLineEdit* remark) {
    W* p = w.get();
    Opened o{std::move(w), warehouse, remark};
    o.addLine = [p] { p->SmartNetXpButton添加明细_Click(); };
    o.lines = [p] { return p->lineCount(); };
    o.close = [p] { p->SmartNetXpButton取消_Click(); };
    return o;
}

// A kind of document: how its list adds one and its editor opens, where its header and lines are.
struct Kind {
    const char* name;
    QString header, lines, docColumn, stockColumn;
    std::function<qint64()> add;  // as the list's 添加 does
    std::function<Opened(qint64)> open;
    bool lineDialog;  // a line just added opens its quantity dialog
};

std::vector<Kind> Kinds() {
    return {
        {"purchase", "进库表", "进货明细", "总单编号", "库编号",
         [] {
             const qint64 id = purchasing::PurchaseDocuments::Add(2, "总仓").id;
             MarkNewRow("进库表", id);
             return id;
         },
         [](qint64 id) {
             DocMode = 2;
             DocId = std::int32_t(id);
             auto w = std::make_unique<Frm汽配进货单编辑>();
             EXPECT_TRUE(w->Form_Load());
             auto* p = w.get();
             return Hold(std::move(w), p->DBCombo2, p->Text7);
         },
         true},
        {"requisition", "出库表", "出库明细", "总单编号", "库编号",
         [] {
             const qint64 id = requisitions::Add("总仓", "W1").id;
             MarkNewRow("出库表", id);
             return id;
         },
         [](qint64 id) {
             SaleDocId = std::int32_t(id);
             auto w = std::make_unique<Frm汽配销售单编辑>();
             EXPECT_TRUE(w->Form_Load());
             auto* p = w.get();
             return Hold(std::move(w), p->DBCombo3, p->Text9);
         },
         true},
        {"stocktaking", "盘点表", "盘点明细", "盘点表编号", "库存编号",
         [] {
             const qint64 id = stock::Stocktaking::AddSheet("总仓");
             MarkNewRow("盘点表", id);
             return id;
         },
         [](qint64 id) {
             DocId = std::int32_t(id);
             auto w = std::make_unique<Frm库存盘点编辑>();
             w->Form_Load();
             auto* p = w.get();
             return Hold(std::move(w), p->DBCombo2, p->Text7);
         },
         false},
        {"split", "进库表", "进货明细", "总单编号", "库编号",
         [] {
             const qint64 id = stock::SplitBundle::Add(false, "总仓").id;
             MarkNewRow("进库表", id);
             return id;
         },
         [](qint64 id) {
             DocId = std::int32_t(id);
             auto w = std::make_unique<Frm库存拆分捆绑编辑>();
             w->Form_Load();
             auto* p = w.get();
             return Hold(std::move(w), p->DBCombo2, p->Text7);
         },
         true},
    };
}

class DocumentEditorsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
        QtyChars = 7;
        MoneyChars = 10;
        Decimals = 2;
        for (int i = 1; i <= 12; ++i) ItemCaptions[std::size_t(i)] = QStringLiteral("项%1").arg(i);
        car()->exec("INSERT INTO 仓库表 (仓库) VALUES ('总仓'), ('厨房仓'), ('乙仓')");
        // A1 is kept in both warehouses; B1, which receipts take by code, only in 乙仓.
        AddStock("A1", "总仓");
        AddStock("A1", "厨房仓");
        AddStock("B1", "乙仓");
        // The picker hands back A1 of the warehouse it lists (modes 1 and 4; of the one shown, when it lists all).
        RegisterWindow("Frm选择库存名称", [] {
            ++picked;
            pickedIn = PickWarehouse;
            PickOK = true;
            StockCode = "B1";
            const QString in = PickMode == 1 || PickMode == 4 ? PickWarehouse : QStringLiteral("厨房仓");
            StockId = cell("SELECT 编号 FROM 库存表 WHERE 编码='A1' AND 仓库=?", {in}).toInt();
        });
        for (const char* dialog : {"Frm汽配进货单编辑数量", "Frm汽配销售单编辑数量"})
            RegisterWindow(dialog, [] {
                ++dialogs;
                DataChanged = dialogStores;
            });
    }
    void TearDown() override {
        for (const char* name : {"Frm选择库存名称", "Frm汽配进货单编辑数量", "Frm汽配销售单编辑数量"})
            UnregisterWindow(name);
        picked = dialogs = 0;
        pickedIn.clear();
        dialogStores = true;
        WindowTest::TearDown();
    }
    static int rows(const Kind& k, qint64 doc) {
        return cell(QStringLiteral("SELECT count(*) FROM %1 WHERE %2=?").arg(k.lines, k.docColumn), {doc}).toInt();
    }
    static QString stored(const Kind& k, qint64 doc, const char* column = "仓库") {
        return cell(QStringLiteral("SELECT %1 FROM %2 WHERE 编号=?").arg(QString::fromUtf8(column), k.header), {doc})
            .toString();
    }
    static int stockRows() { return cell("SELECT count(*) FROM 库存表").toInt(); }
    static inline int picked = 0, dialogs = 0;
    static inline QString pickedIn;
    static inline bool dialogStores = true;
};

TEST_F(DocumentEditorsTest, ALineAddedAfterTheWarehouseWasChangedGoesToTheWarehouseShown) {
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        const qint64 doc = k.add();
        const int stockBefore = stockRows();
        Opened e = k.open(doc);
        e.warehouse->setText("厨房仓");
        e.addLine();
        ASSERT_EQ(e.lines(), 1);
        // The header as shown is stored before the line, and the line's stock row is the shown warehouse's.
        EXPECT_EQ(stored(k, doc), "厨房仓");
        const QVariant stockId = cell(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(k.stockColumn, k.lines, k.docColumn), {doc});
        EXPECT_EQ(cell("SELECT 仓库 FROM 库存表 WHERE 编号=?", {stockId}).toString(), "厨房仓");
        // No row was made in the warehouse the header held before.
        EXPECT_EQ(cell("SELECT count(*) FROM 库存表 WHERE 仓库='总仓'").toInt(), 1);
        EXPECT_LE(stockRows(), stockBefore + 1);
        if (k.name != std::string("stocktaking")) { EXPECT_EQ(pickedIn, "厨房仓"); }
        e.close();
    }
}

TEST_F(DocumentEditorsTest, TheSplitCompositeComesFromTheWarehouseShown) {
    const Kind k = Kinds()[3];
    const qint64 doc = k.add();
    Opened e = k.open(doc);
    auto& w = static_cast<Frm库存拆分捆绑编辑&>(*e.window);
    w.DBCombo2->setText("厨房仓");
    w.Command1_Click();
    EXPECT_EQ(pickedIn, "厨房仓");
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(stored(k, doc), "厨房仓");
    EXPECT_EQ(cell("SELECT s.仓库 FROM 进库表 h JOIN 库存表 s ON s.编号=h.供应商编号 WHERE h.编号=?", {doc}).toString(),
              "厨房仓");
}

TEST_F(DocumentEditorsTest, AHeaderThatCannotBeStoredAddsNoLineAndSaysWhy) {
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        const qint64 doc = k.add();
        Opened e = k.open(doc);
        e.warehouse->setText("厨房仓");
        // Another workstation stores another warehouse meanwhile.
        car()->exec(QStringLiteral("UPDATE %1 SET 仓库='乙仓' WHERE 编号=?").arg(k.header), {doc});
        ui::ClearShownMessages();
        picked = 0;
        e.addLine();
        EXPECT_EQ(e.lines(), 0);
        EXPECT_EQ(rows(k, doc), 0);
        EXPECT_EQ(picked, 0);
        EXPECT_EQ(ui::LastMessage(), db::ChangedMeanwhileMessage());
        EXPECT_EQ(stored(k, doc), "乙仓");
    }
}

TEST_F(DocumentEditorsTest, ALineWhoseQuantityDialogIsLeftGoesAgain) {
    for (const Kind& k : Kinds()) {
        if (!k.lineDialog) continue;
        SCOPED_TRACE(k.name);
        const qint64 doc = k.add();
        Opened e = k.open(doc);
        const int stockBefore = stockRows();
        const QString stock = cell("SELECT group_concat(数量 || '/' || 金额) FROM 库存表").toString();
        dialogStores = false;
        dialogs = 0;
        e.addLine();
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(e.lines(), 0);
        EXPECT_EQ(rows(k, doc), 0);
        EXPECT_EQ(cell("SELECT group_concat(数量 || '/' || 金额) FROM 库存表").toString(), stock);
        EXPECT_EQ(stockRows(), stockBefore);
        // Stored, the line stays.
        dialogStores = true;
        e.addLine();
        EXPECT_EQ(e.lines(), 1);
        EXPECT_EQ(rows(k, doc), 1);
        e.close();
    }
}

TEST_F(DocumentEditorsTest, ANewDocumentClosedEmptyGoesAndOneTypedInOrWithALineStays) {
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        const int before = cell(QStringLiteral("SELECT count(*) FROM %1").arg(k.header)).toInt();
        // Opened and closed untouched: gone, and the list is told to read again.
        const qint64 empty = k.add();
        k.open(empty).close();
        EXPECT_TRUE(DataChanged);
        EXPECT_FALSE(cell(QStringLiteral("SELECT count(*) FROM %1 WHERE 编号=?").arg(k.header), {empty}).toBool());
        // A remark typed: it stays with it.
        const qint64 typed = k.add();
        {
            Opened e = k.open(typed);
            e.remark->setText("月末");
            e.close();
        }
        EXPECT_TRUE(cell(QStringLiteral("SELECT count(*) FROM %1 WHERE 编号=?").arg(k.header), {typed}).toBool());
        // A line added: it stays.
        const qint64 withLine = k.add();
        {
            Opened e = k.open(withLine);
            e.addLine();
            e.close();
        }
        EXPECT_EQ(rows(k, withLine), 1);
        // An old empty document opened and closed: not new, it stays.
        const qint64 old = k.add();
        NewRow = {};
        k.open(old).close();
        EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM %1").arg(k.header)).toInt(), before + 3);
    }
}

TEST_F(DocumentEditorsTest, ADocumentTheListAddsAndItsEditorLeavesEmptyIsNotListed) {
    CurWarehouse = "总仓";
    // The split list opens the editor on what it adds; left at once, nothing is listed.
    Frm库存拆分捆绑 splits;
    splits.Form_Load();
    ui::OnModal("Frm库存拆分捆绑编辑", [](QDialog* d) { static_cast<Frm库存拆分捆绑编辑*>(d)->SmartNetXpButton取消_Click(); });
    splits.SmartNetXpButton添加_Click();
    EXPECT_EQ(splits.listed(), 0);
    EXPECT_EQ(cell("SELECT count(*) FROM 进库表").toInt(), 0);
    // The receipts list alike; one given a line stays.
    DocMode = 2;
    db::Connection::open(LocalDbPath())
        ->exec("UPDATE 状态表 SET 内容=? WHERE 说明='采购入库开始日期'",
               {QDate::currentDate().addDays(-30).toString(Qt::ISODate)});
    Frm汽配进货 receipts;
    receipts.Form_Load();
    ui::OnModal("Frm汽配进货单编辑", [](QDialog* d) { static_cast<Frm汽配进货单编辑*>(d)->SmartNetXpButton取消_Click(); });
    receipts.SmartNetXpButton添加_Click();
    EXPECT_EQ(receipts.listed(), 0);
    ui::OnModal("Frm汽配进货单编辑", [](QDialog* d) {
        auto* e = static_cast<Frm汽配进货单编辑*>(d);
        e->SmartNetXpButton添加明细_Click();
        e->SmartNetXpButton取消_Click();
    });
    receipts.SmartNetXpButton添加_Click();
    EXPECT_EQ(receipts.listed(), 1);
}

}  // namespace
