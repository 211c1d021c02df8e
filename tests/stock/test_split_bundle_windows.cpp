// The split and bundle windows driven headless: the document list with its marks, captions,
// stock line, adding, deleting and posting; the document editor's composite, header and lines.
#include "goods/GoodsFixture.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/sound/Sound.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "stock/Frm库存拆分捆绑.h"
#include "stock/Frm库存拆分捆绑编辑.h"
#include "stock/Frm库存拆分捆绑查询.h"
#include "stock/SplitBundle.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using stock::SplitBundle;

QStringList opened;
qint64 pickId = 0;
// DocMode as it stood at each opening of the line dialog, one entry per opening.
std::vector<int> dialogModes;

class SplitBundleWindowTest : public goods_test::GoodsTest {
protected:
    // The figures expected further down are worked from this stock: 10 kits worth 50 at a cost of
    // 5, and 12 screws worth 18 at a cost of 1.5.
    void SetUp() override {
        GoodsTest::SetUp();
        CurWarehouse = "主仓";
        kit_ = item("T1", "套件", "主仓", 10, {{"金额", 50}, {"成本", 5}});
        screw_ = item("L1", "螺丝", "主仓", 12, {{"金额", 18}, {"成本", 1.5}, {"定义编号", "3"}});
        RegisterWindow("Frm库存拆分捆绑编辑", [] { opened << QStringLiteral("editor %1").arg(DocId); });
        RegisterWindow("Frm选择库存名称", [] {
            opened << QStringLiteral("picker %1:%2").arg(PickMode).arg(PickWarehouse);
            if (pickId != 0) {
                PickOK = true;
                StockId = std::int32_t(pickId);
            }
        });
        // The line dialog stores the line it opened on.
        RegisterWindow("Frm汽配进货单编辑数量", [] {
            dialogModes.push_back(DocMode);
            DataChanged = true;
        });
    }
    // The windows are destroyed before the base fixture is taken down, so they never outlive what
    // it provides.
    void TearDown() override {
        for (const char* w : {"Frm库存拆分捆绑编辑", "Frm选择库存名称", "Frm汽配进货单编辑数量"})
            UnregisterWindow(QString::fromUtf8(w));
        list_.reset();
        editor_.reset();
        opened.clear();
        pickId = 0;
        dialogModes.clear();
        GoodsTest::TearDown();
    }
    Frm库存拆分捆绑& openList() {
        list_ = std::make_unique<Frm库存拆分捆绑>();
        list_->Form_Load();
        EXPECT_TRUE(ui::ShowActive(list_.get()));
        return *list_;
    }
    // The editor learns its document from the shared DocId, which therefore has to be set before
    // Form_Load. Each call replaces editor_, so a reference returned by an earlier call is dead
    // afterwards.
    Frm库存拆分捆绑编辑& openEditor(qint64 doc) {
        DocId = std::int32_t(doc);
        editor_ = std::make_unique<Frm库存拆分捆绑编辑>();
        editor_->Form_Load();
        EXPECT_TRUE(ui::ShowActive(editor_.get()));
        return *editor_;
    }
    // A document of `units` of the kit with one line of `perUnit` screws.
    qint64 document(bool bundle, double units, double perUnit) {
        const qint64 doc = SplitBundle::Add(bundle, "主仓").id;
        // The header counts composites and the line counts components per composite:
        // document(true, 2, 3) is two kits of three screws each, and posting it moves 6 screws.
        car()->exec("UPDATE 进库表 SET 供应商编号=?, 总数量=?, 供应商='套件' WHERE 编号=?", {kit_, units, doc});
        const qint64 line = SplitBundle::AddLine(doc, screw_).lineId;
        car()->exec("UPDATE 进货明细 SET 数量=? WHERE 编号=?", {perUnit, line});
        return doc;
    }
    // Makes a newly inserted employee the current one. Without mayPost the right 汽配审核 is not set,
    // which is what gets a posting refused.
    void logIn(bool mayPost) {
        auto c = car();
        c->exec("INSERT INTO 员工档案 (姓名) VALUES ('王五')");
        CurEmployeeId = std::int32_t(c->lastInsertId());
        if (mayPost) c->exec("UPDATE 员工档案 SET 汽配审核=1 WHERE 编号=?", {CurEmployeeId});
    }
    // Quantity and amount in one text, "10 / 50" for the untouched kit, so a single comparison
    // catches a change in either.
    QString figures(qint64 id) {
        const db::Rows r = car()->query("SELECT 数量, 金额 FROM 库存表 WHERE 编号=?", {id});
        return ValueText(r.rows[0][0]) + " / " + ValueText(r.rows[0][1]);
    }
    std::unique_ptr<Frm库存拆分捆绑> list_;
    std::unique_ptr<Frm库存拆分捆绑编辑> editor_;
    qint64 kit_ = 0, screw_ = 0;
};

// ---- the list ----

TEST_F(SplitBundleWindowTest, TheListShowsOneKindWithItsCaptionsMarksAndStockLine) {
    // Splitting 3 kits at 2 screws each yields 6 screws, which makes the 12 in stock the 18 of the
    // status line. The bundle stays unposted, so that its buttons can be seen enabled later.
    const qint64 split = document(false, 3, 2), bundle = document(true, 1, 1);
    SplitBundle::Post(split);
    // Posting left 7 kits; the quantity is forced below zero to show how the status line writes a
    // negative stock.
    car()->exec("UPDATE 库存表 SET 数量=-3 WHERE 编号=?", {kit_});
    Frm库存拆分捆绑& w = openList();
    ASSERT_EQ(w.listed(), 1);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 4), "拆分单号");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 15), "拆分");
    EXPECT_EQ(w.SmartNetXpButton拆分->text(), "拆分(&R)");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 5), "套件");
    // The posted mark is a picture, so the cell's text stays empty and only the picture tells a
    // posted row from an open one.
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 15), "");
    EXPECT_FALSE(w.MSFlexGrid1->cellPicture(1, 15).isNull());
    // Posted: neither deleted nor posted again.
    EXPECT_FALSE(w.SmartNetXpButton删除->isEnabled());
    EXPECT_FALSE(w.SmartNetXpButton拆分->isEnabled());
    EXPECT_EQ(w.lineCount(), 1);
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(1, 5), "螺丝");
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(1, 13), "1.50");
    EXPECT_GT(w.MSFlexGrid2->colWidthTwips(11), 0);  // 数量
    // A hidden column has width 0 but keeps its text: the document's id is read from column 1
    // further down although that column is not shown.
    EXPECT_EQ(w.MSFlexGrid2->colWidthTwips(9), 0);   // 发动机
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(1), 0);   // 编号
    // The number is written with a place for its sign: a space before 18, the minus itself before
    // 3.
    EXPECT_EQ(w.statusBar()->panelText(3), "[主仓]中<螺丝>库存数为 18 ;  [主仓]中<套件>库存数为-3");

    // Changing the kind lists again at once and rewrites headings and button text; no other call
    // is needed.
    w.Opt捆绑单->click();
    ASSERT_EQ(w.listed(), 1);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 1), QString::number(bundle));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 3), "捆绑商品编码");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 15), "捆绑");
    EXPECT_EQ(w.SmartNetXpButton拆分->text(), "捆绑(&R)");
    EXPECT_TRUE(w.SmartNetXpButton删除->isEnabled());
}

TEST_F(SplitBundleWindowTest, AddingTakesTheNextNumberAndOpensTheEditorOnTheNewDocument) {
    // The parameter in row 7 holds the last document number used, so the next document becomes
    // 126.
    car()->exec("UPDATE 基本参数 SET 内容='125' WHERE rowid=7");
    Frm库存拆分捆绑& w = openList();
    w.SmartNetXpButton添加_Click();
    const qint64 id = car()->scalar("SELECT 编号 FROM 进库表 WHERE 采购单号='126'").toLongLong();
    ASSERT_NE(id, 0);
    EXPECT_EQ(opened, QStringList{QStringLiteral("editor %1").arg(id)});
    EXPECT_EQ(w.listed(), 1);
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    // Today outside the dates listed: the editor still opens on the new one.
    w.DTPicker开始->setValue(QDate::currentDate().addDays(-9));
    w.DTPicker结束->setValue(QDate::currentDate().addDays(-5));
    opened.clear();
    w.SmartNetXpButton添加_Click();
    // The grid has no row to take the document from here, so the id handed to the editor has to
    // come from the adding itself. It is the row inserted right after the first, hence id + 1.
    EXPECT_EQ(opened, QStringList{QStringLiteral("editor %1").arg(id + 1)});
    EXPECT_EQ(w.listed(), 0);
}

// The checks run in a fixed order: something listed, the right to post, enough of each component,
// and only then the question. Each stage below removes one obstacle and expects the next answer,
// with the stock unchanged until the final Yes.
TEST_F(SplitBundleWindowTest, PostingChecksAsksAndMovesTheStockOnce) {
    Frm库存拆分捆绑& w = openList();
    // Nothing listed.
    w.SmartNetXpButton拆分_Click();
    EXPECT_EQ(ui::LastMessage(), "当前没有商品!");

    const qint64 doc = document(true, 2, 3);
    logIn(false);
    // The document was made after the window had listed, so it appears only through the new
    // listing that the click causes.
    w.Opt捆绑单->click();
    ASSERT_EQ(w.listed(), 1);
    ui::ClearShownMessages();
    // Counted before the refused attempt, to show that a refusal for want of the right plays no
    // sound.
    const int sounds = int(PlayedSounds().size());
    w.SmartNetXpButton拆分_Click();
    EXPECT_EQ(ui::LastMessage(), "您没有<审核出入库>的权限!");
    EXPECT_EQ(int(PlayedSounds().size()), sounds);

    car()->exec("UPDATE 员工档案 SET 汽配审核=1 WHERE 编号=?", {CurEmployeeId});
    ui::ClearShownMessages();
    // The answer is queued before the click because the question is asked inside the handler,
    // which returns only once it is answered.
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton拆分_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "是否确认当前的捆绑?");
    EXPECT_EQ(ui::ShownMessages()[0].title, "捆绑确认?");
    EXPECT_EQ(figures(kit_), "10 / 50");

    // Short of a component: refused by name before the question, nothing moved.
    car()->exec("UPDATE 库存表 SET 数量=5 WHERE 编号=?", {screw_});
    ui::ClearShownMessages();
    // Two kits need 2 x 3 = 6 screws and 5 are there. No answer is scripted, since the single
    // message is the refusal and no question follows.
    w.SmartNetXpButton拆分_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "'螺丝当前库存只有5,不能捆绑!");
    EXPECT_EQ(figures(kit_), "10 / 50");
    EXPECT_FALSE(w.posted());
    // Back to 12, so that with the untouched amount of 18 the screws cost 1.5 each again.
    car()->exec("UPDATE 库存表 SET 数量=12 WHERE 编号=?", {screw_});

    // The 6 screws leave at 1.5 and their 9.00 enters the kits.
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton拆分_Click();
    // Kits go from 10 to 12 and from 50 to 59; screws from 12 to 6 and from 18 to 9. The total
    // value of 68 is the same before and after.
    EXPECT_EQ(figures(kit_), "12 / 59");
    EXPECT_EQ(figures(screw_), "6 / 9");
    EXPECT_FALSE(w.SmartNetXpButton拆分->isEnabled());
    EXPECT_TRUE(w.posted());
    EXPECT_EQ(car()->scalar("SELECT 入库 FROM 进库表 WHERE 编号=?", {doc}).toInt(), 1);
}

TEST_F(SplitBundleWindowTest, DeletingAsksByNumberAndTakesTheLines) {
    // The number is fixed beforehand because the question quotes it: the document added next is
    // 126.
    car()->exec("UPDATE 基本参数 SET 内容='125' WHERE rowid=7");
    const qint64 doc = document(false, 1, 1);
    Frm库存拆分捆绑& w = openList();
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::ShownMessages().back().text, "是否确定删除当前'126' 拆分单?");
    EXPECT_EQ(ui::ShownMessages().back().title, "删除确认");
    EXPECT_EQ(w.listed(), 1);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(w.listed(), 0);
    // The lines are counted in the table itself, since an empty grid alone would not show that
    // they went with their header.
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 进货明细 WHERE 总单编号=?", {doc}).toInt(), 0);
    EXPECT_FALSE(w.SmartNetXpButton删除->isEnabled());
    EXPECT_FALSE(w.SmartNetXpButton拆分->isEnabled());
}

// Laying the grids out fails midway (the widths cannot be read and telling it fails too): both
// grids still follow their rows afterwards.
TEST_F(SplitBundleWindowTest, AFailingLayoutLeavesBothGridsFollowingTheirRows) {
    // The two documents differ only in screws per kit, 2 and 4, so the quantity in the lower grid
    // tells which document's lines it shows.
    document(false, 1, 2);
    document(false, 1, 4);
    Frm库存拆分捆绑& w = openList();
    ASSERT_EQ(w.listed(), 2);
    w.MSFlexGrid1->setRow(1);
    ASSERT_EQ(w.MSFlexGrid2->textMatrix(1, 11), "2");
    // The widths are kept in the local database, not in car.mdb; renaming their table makes
    // reading them fail while the documents stay readable.
    auto local = db::Connection::open(LocalDbPath());
    local->exec("ALTER TABLE 显示宽度表 RENAME TO 显示宽度表旧");
    // The hook is called when a database error is to be told. Throwing from it takes the error out
    // through SetShow, past whatever the layout would still have done.
    SetDbErrorHook([](const QString&) { throw std::runtime_error("telling failed"); });
    EXPECT_THROW(w.SetShow(), std::runtime_error);
    // Hook and table are put back before the row changes, so the check below depends only on the
    // state the failed layout left behind.
    SetDbErrorHook({});
    local->exec("ALTER TABLE 显示宽度表旧 RENAME TO 显示宽度表");
    w.MSFlexGrid1->setRow(2);
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(1, 11), "4");
    // The handler itself must be set as well. A layout that took it off and left by an exception
    // without restoring it would leave it empty, and the grid would stop answering to its rows.
    EXPECT_TRUE(w.MSFlexGrid2->onRowColChange);
}

// ---- the editor ----

TEST_F(SplitBundleWindowTest, ANewDocumentOpensEmptyAndTheHeaderIsSavedBeforeTheWarehouseTest) {
    const qint64 doc = SplitBundle::Add(false, "主仓").id;
    Frm库存拆分捆绑编辑& e = openEditor(doc);
    EXPECT_EQ(e.Text10->text(), "0");
    EXPECT_EQ(e.Text11->text(), "0");
    EXPECT_EQ(e.Text2->text(), "");
    EXPECT_EQ(e.Label2->text(), "拆分商品名称");
    EXPECT_EQ(QApplication::focusWidget(), e.DBCombo2);
    // The warehouse is emptied and a note typed before adding a line. The refusal comes after the
    // header was stored, so both the note and the empty warehouse are found in the table.
    e.DBCombo2->setText("");
    e.Text8->setText("急用");
    e.SmartNetXpButton添加明细_Click();
    EXPECT_EQ(ui::LastMessage(), "必须填入仓库名!");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(car()->scalar("SELECT 摘要 FROM 进库表 WHERE 编号=?", {doc}).toString(), "急用");
    // An empty warehouse may be stored as null or as empty text; coalesce lets either pass.
    EXPECT_EQ(car()->scalar("SELECT coalesce(仓库,'') FROM 进库表 WHERE 编号=?", {doc}).toString(), "");
}

TEST_F(SplitBundleWindowTest, TheEditorPicksTheCompositeAndStoresItsAmountFromTheStoredQuantity) {
    const qint64 doc = SplitBundle::Add(true, "主仓").id;
    Frm库存拆分捆绑编辑& e = openEditor(doc);
    EXPECT_EQ(e.Label2->text(), "捆绑商品名称");
    EXPECT_EQ(e.Frame3->title(), "被拆商品信息");
    pickId = kit_;
    e.Command1_Click();
    // The picker is handed mode 1 and the document's warehouse, so it offers the composite from
    // where the document stands.
    EXPECT_EQ(opened.back(), "picker 1:主仓");
    EXPECT_EQ(e.Text2->text(), "套件");
    EXPECT_EQ(e.Text5->text(), "T1");
    EXPECT_EQ(e.Text10->text(), "5.00");
    // Typed without Enter: the amount stored follows the quantity stored.
    e.Text1->setText("3");
    e.SmartNetXpButton确认_Click();
    // Amount is quantity times unit cost: 3 x 5 = 15. The last column ties the header to the kit's
    // stock row, not just to its name and code.
    const db::Rows h = car()->query("SELECT 供应商, 订货单号, 总数量, 小计, 供应商编号 FROM 进库表 WHERE 编号=?", {doc});
    EXPECT_EQ(ValueText(h.rows[0][0]) + ValueText(h.rows[0][1]) + " " + ValueText(h.rows[0][2]) + " " +
                  ValueText(h.rows[0][3]) + " " + ValueText(h.rows[0][4]),
              QString("套件T1 3 15 %1").arg(kit_));
    EXPECT_EQ(e.Text11->text(), "15.00");
    EXPECT_TRUE(DataChanged);
    // Esc puts back what the box held when it was entered.
    ui::Window::focusField(e.Text1);
    // Entering the box remembered the 3. The text is changed without leaving the box, so the first
    // Esc has something to put back and the window stays open.
    e.Text1->setText("7");
    ui::PressKey(e.Text1, Qt::Key_Escape);
    EXPECT_EQ(e.Text1->text(), "3");
    // With nothing to put back, Esc is 取消, as the box's help line "ESC:返回" says.
    EXPECT_TRUE(e.isVisible());
    ui::PressKey(e.Text1, Qt::Key_Escape);
    EXPECT_FALSE(e.isVisible());
}

TEST_F(SplitBundleWindowTest, LinesAreAddedInOneDialogModeShownAtTheBottomAndDeletedAfterTheSound) {
    const qint64 doc = SplitBundle::Add(false, "主仓").id;
    Frm库存拆分捆绑编辑& e = openEditor(doc);
    // A grid of fewer than ten rows in sight.
    e.resize(e.width(), ui::TwipsToPixelsY(7000));
    // The same screw is picked each time: one stock row may stand on several lines of a document.
    pickId = screw_;
    for (int i = 0; i < 10; ++i) e.SmartNetXpButton添加明细_Click();
    ASSERT_EQ(e.lineCount(), 10);
    EXPECT_EQ(e.MSFlexGrid1->row(), 10);
    // Row 10 is current and row 2 the first in sight, so the grid has scrolled down to the line
    // just added.
    EXPECT_EQ(e.MSFlexGrid1->topRow(), 2);
    EXPECT_EQ(dialogModes, std::vector<int>(10, 5));
    EXPECT_EQ(DocMode, 0);
    const db::Rows l = car()->query("SELECT 数量, 税率, 进货价, 库编号 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号 LIMIT 1", {doc});
    EXPECT_EQ(ValueText(l.rows[0][0]) + " " + ValueText(l.rows[0][1]) + " " + ValueText(l.rows[0][2]), "1 17 1.5");
    EXPECT_EQ(l.rows[0][3].toLongLong(), screw_);

    ui::ClearShownMessages();
    // The hook runs while the question is on show. The last sound played must already be 22.WAV at
    // that moment, which proves the order of sound and question; looking afterwards would not.
    ui::OnMessage([](const ui::ShownMessage&) {
        ASSERT_FALSE(PlayedSounds().isEmpty());
        EXPECT_TRUE(PlayedSounds().back().endsWith("22.WAV"));
    });
    ui::ScriptAnswers({ui::Answer::Yes});
    e.SmartNetXpButton明细删除_Click();
    EXPECT_EQ(ui::ShownMessages().back().text, "是否确定删除'螺丝'?");
    EXPECT_EQ(ui::ShownMessages().back().title, "删除确认");
    EXPECT_EQ(e.lineCount(), 9);

    // Posted: the composite and the lines are locked.
    car()->exec("UPDATE 进库表 SET 入库=1 WHERE 编号=?", {doc});
    // This destroys the editor behind e; only p may be used from here on.
    Frm库存拆分捆绑编辑& p = openEditor(doc);
    EXPECT_FALSE(p.SmartNetXpButton添加明细->isEnabled());
    EXPECT_FALSE(p.Text1->isEnabled());
    EXPECT_FALSE(p.Command1->isEnabled());
    opened.clear();
    // Called directly, past the disabled buttons: the handlers have to refuse a posted document
    // themselves. The ten dialog openings from before must not become eleven.
    p.SmartNetXpButton添加明细_Click();
    p.SmartNetXpButton数量_Click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(dialogModes.size(), 10u);
}

// The line dialog runs in the mode of losses and overflows; one that fails leaves the mode the
// windows behind had.
TEST_F(SplitBundleWindowTest, ALineDialogThatFailsLeavesTheModeAsItWas) {
    const qint64 doc = SplitBundle::Add(false, "主仓").id;
    Frm库存拆分捆绑编辑& e = openEditor(doc);
    // A mode other than 0, so that putting back the former value can be told from merely resetting
    // it.
    DocMode = 3;
    RegisterWindow("Frm汽配进货单编辑数量", [] {
        dialogModes.push_back(DocMode);
        throw std::runtime_error("the dialog failed");
    });
    pickId = screw_;
    EXPECT_THROW(e.SmartNetXpButton添加明细_Click(), std::runtime_error);
    EXPECT_EQ(dialogModes, std::vector<int>{5});
    EXPECT_EQ(DocMode, 3);
}

// The stock area stands beside purchasing and goods lies under both: neither reads a purchasing
// header (the line dialog's modes among them come from goods).
TEST(StockFloorRule, NoStockOrGoodsFileIncludesAPurchasingHeader) {
    // The sources are found from the path this file was compiled under, so the test needs the
    // source tree to be there when it runs.
    const QString src = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../src";
    // Accepts spaces around the hash's word and either quotes or angle brackets. It searches raw
    // text, so an include that is commented out counts too.
    const QRegularExpression sideways(QStringLiteral(R"(#\s*include\s*["<]purchasing/[^">]+[">])"));
    QStringList found;
    int files = 0;
    for (const char* area : {"stock", "goods"}) {
        for (QDirIterator it(src + '/' + area, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            ++files;
            for (auto m = sideways.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();)
                found << QFileInfo(f.fileName()).fileName() + ": " + m.next().captured(0);
        }
    }
    // A wrong folder would yield no files and therefore no findings; the minimum keeps the rule
    // from passing on nothing.
    EXPECT_GT(files, 50);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST_F(SplitBundleWindowTest, APostedDocumentKeepsTheWarehouseAndDateItsStockMovedUnder) {
    car()->exec("INSERT INTO 仓库表 (仓库) VALUES ('主仓'), ('分仓')");
    const qint64 doc = document(false, 3, 2);
    car()->exec("UPDATE 进库表 SET 日期='2026-03-05' WHERE 编号=?", {doc});
    logIn(true);
    ASSERT_TRUE(SplitBundle::Post(doc).done());
    // Taken after posting, with 7 kits and 18 screws, to show later that saving the header moves
    // no stock.
    const QString moved = figures(kit_) + ", " + figures(screw_);
    Frm库存拆分捆绑编辑& e = openEditor(doc);
    EXPECT_FALSE(e.DBCombo2->isEnabled());
    EXPECT_FALSE(e.DTPicker1->isEnabled());
    EXPECT_TRUE(e.DBCombo3->isEnabled());
    // Another warehouse and date put in all the same, with a storekeeper and a note: 确认 keeps
    // the two, stores the others and shows what is stored.
    e.DBCombo2->setText("分仓");
    e.DTPicker1->setValue(QDate(2026, 4, 1));
    e.DBCombo3->setText("王五");
    e.Text7->setText("复核");
    e.SmartNetXpButton确认_Click();
    const db::Rows h = car()->query("SELECT 仓库, 日期, 仓管员, 备注, 入库 FROM 进库表 WHERE 编号=?", {doc});
    EXPECT_EQ(ValueText(h.rows[0][0]) + " " + ValueText(h.rows[0][1]) + " " + ValueText(h.rows[0][2]) + " " +
                  ValueText(h.rows[0][3]) + " " + ValueText(h.rows[0][4]),
              "主仓 2026-03-05 王五 复核 1");
    EXPECT_EQ(e.DBCombo2->text(), "主仓");
    EXPECT_EQ(e.DTPicker1->value(), QDate(2026, 3, 5));
    EXPECT_EQ(figures(kit_) + ", " + figures(screw_), moved);
    // F2 on the grid goes to the first field that takes an edit.
    ui::PressKey(e.MSFlexGrid1, Qt::Key_F2);
    // Warehouse and date are disabled once posted, so F2 passes over them to the storekeeper.
    EXPECT_EQ(QApplication::focusWidget(), e.DBCombo3);
}

// ---- the query ----

TEST_F(SplitBundleWindowTest, TheQueryListsPostedDocumentsOfTheKindFilteredAndTotalledExactly) {
    struct Doc {
        const char* number;
        const char* name;
        double units;
        bool bundle, post;
    };
    // Each row tries one rule: 012 holds "12" but does not begin with it, 125 is unposted, 126 has
    // a quote in its name and 130 is of the other kind. The halves show whether the total is added
    // before rounding.
    const Doc docs[] = {{"120", "螺栓套件", 1.5, false, true}, {"012", "大螺栓", 1.5, false, true},
                        {"125", "螺栓", 2, false, false},      {"126", "O'Neil", 1, false, true},
                        {"130", "螺栓包", 4, true, true}};
    for (const Doc& d : docs) {
        const qint64 id = document(d.bundle, d.units, 1);
        car()->exec("UPDATE 进库表 SET 采购单号=?, 供应商=? WHERE 编号=?", {d.number, d.name, id});
        if (d.post) { ASSERT_TRUE(SplitBundle::Post(id).done()); }
    }
    Frm库存拆分捆绑查询 w;
    w.Form_Load();
    ASSERT_TRUE(ui::ShowActive(&w));
    const auto numbers = [&] {
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) out << w.MSFlexGrid1->textMatrix(r, 4);
        return out.join(' ');
    };
    // The order is that of entry, not of number, otherwise 012 would lead.
    EXPECT_EQ(numbers(), "120 012 126");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 4), "拆分单号");
    // 1.5 + 1.5 + 1 = 4; the unposted 2 and the bundle's 4 stay out.
    EXPECT_EQ(w.statusBar()->panelText(2), "4");
    struct Case {
        const char* box;
        const char* typed;
        const char* numbers;
        const char* quantity;
    };
    // Numbers match from their beginning, so "12" misses 012 and gives 1.5 + 1 = 2.5. Names match
    // anywhere, so "螺栓" finds 大螺栓 too and gives 3. No match gives a total of 0, not an empty
    // panel.
    const Case cases[] = {{"Text1", "12", "120 126", "2.5"},
                          {"Text3", "螺栓", "120 012", "3"},
                          {"Text3", "O'N", "126", "1"},
                          {"Text2", "X", "", "0"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // Emptied before each case, so that only the one box named filters the list.
        w.SmartNetXpButton清空_Click();
        w.text(k.box)->setText(QString::fromUtf8(k.typed));
        w.SmartNetXpButton查询_Click();
        EXPECT_EQ(numbers(), QString::fromUtf8(k.numbers));
        EXPECT_EQ(w.statusBar()->panelText(2), QString::fromUtf8(k.quantity));
    }
    // The other kind: its headings, the labels as they were.
    w.SmartNetXpButton清空_Click();
    w.Opt捆绑单->click();
    EXPECT_TRUE(w.bundle());
    EXPECT_FALSE(w.Opt拆分单->isChecked());
    EXPECT_EQ(numbers(), "130");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 4), "捆绑单号");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 5), "捆绑商品名称");
    EXPECT_EQ(w.findChild<QLabel*>("Label5")->text(), "拆分单据编号");
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(1, 5), "螺丝");
}

}  // namespace
