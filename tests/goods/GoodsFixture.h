#pragma once
// Goods rows in a fresh program folder, for the goods windows' tests.
#include "Fixture.h"
#include "TestRows.h"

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
    // A stock row: code, name, warehouse, quantity, then further columns and their values.
    qint64 item(const QString& code, const QString& name, const QString& warehouse, double qty, RowFields more = {}) {
        more.insert(more.begin(), {{"编码", code}, {"名称", name}, {"仓库", warehouse}, {"数量", qty}});
        return AddStockRow(more);
    }
    void category(const QString& parent, const QString& key, const QString& name) {
        car()->exec("INSERT INTO 商品分类 (父代号, 代号, 名称) VALUES (?, ?, ?)", {parent, key, name});
    }
};

}  // namespace goods_test
