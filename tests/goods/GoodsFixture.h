#pragma once
// Goods rows in a fresh program folder, for the goods windows' tests.
#include "Fixture.h"

#include "common/Paths.h"
#include "common/Settings.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/Modal.h"

namespace goods_test {

// A program folder with no price markups loaded, before and after each test.
class NoMarkupTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        PriceRates = {0, 0, 0};
    }
    void TearDown() override {
        PriceRates = {0, 0, 0};
        ProgramFolderTest::TearDown();
    }
};

class GoodsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        LoadItemCaptions();
        SysChoice = {};
        PickOK = false;
        StockId = 0;
        StockName.clear();
        StockCode.clear();
        PickWarehouse.clear();
        LookupCode.clear();
        LookupName.clear();
        Decimals = 2;
        MainHeight = 0;
        QtyChars = 7;
        MoneyChars = 10;
    }
    void TearDown() override {
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        Decimals = 0;
        SysChoice = {};
        WindowTest::TearDown();
    }
    std::shared_ptr<db::Connection> car() { return db::Connection::open(CarDbPath()); }
    // A stock row: code, name, warehouse, quantity, then further columns and their values.
    qint64 item(const QString& code, const QString& name, const QString& warehouse, double qty,
                const QString& extra = {}, const db::Params& values = {}) {
        auto c = car();
        QStringList marks(values.size(), "?");
        db::Params p{code, name, warehouse, qty};
        p.insert(p.end(), values.begin(), values.end());
        c->exec(QStringLiteral("INSERT INTO 库存表 (编码, 名称, 仓库, 数量%1) VALUES (?, ?, ?, ?%2)")
                    .arg(extra.isEmpty() ? QString() : ", " + extra, marks.isEmpty() ? QString() : ", " + marks.join(',')),
                p);
        return c->lastInsertId();
    }
    void category(const QString& parent, const QString& key, const QString& name) {
        car()->exec("INSERT INTO 商品分类 (父代号, 代号, 名称) VALUES (?, ?, ?)", {parent, key, name});
    }
};

}  // namespace goods_test
