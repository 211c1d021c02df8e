/*
 * Checks the function button table against literal expectations, some for single buttons and some
 * for the table as a whole. One helper looks a button up by group and letter, and another folds
 * its rights into one line of text, so a single comparison covers column, word, exclamation mark
 * and order. Loops over the table then test rules such as unique keys and name the exceptions to
 * them. Several of these compare addresses, which works because the lookup hands back the table's
 * own entry and not a copy.
 */
#include "app/FunctionButtons.h"
#include "common/Rights.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// "column:word!" per right, in the order they are tested.
std::string Rights(const FunctionButton& b) {
    // Rights are joined in table order, so swapping two of them changes the text and fails the
    // comparison. Button 6G gives "内部帐务:内部帐务!,汽配统计:商品统计!"; a button without rights gives an empty
    // string.
    std::string s;
    for (const auto& r : b.rights) {
        if (!s.empty()) s += ",";
        s += std::string(r.column) + ":" + r.word + (r.exclamation ? "!" : "");
    }
    return s;
}

const FunctionButton& Button(int group, char letter) {
    // A missing button throws instead of returning null, so the calling test fails with its key in
    // the message, such as "no button 7A", and no caller has to check. The reference returned
    // points at the entry itself, which later address comparisons depend on.
    const FunctionButton* b = FindFunctionButton(group, letter);
    if (!b) throw std::runtime_error("no button " + std::to_string(group) + letter);
    return *b;
}

TEST(FunctionButtonTable, SettledExamples) {
    const auto& cash = Button(2, 'A');
    EXPECT_STREQ(cash.caption, "A.前台管理");
    EXPECT_STREQ(cash.word, "收银管理");
    EXPECT_EQ(Rights(cash), "收银操作:收银操作");
    EXPECT_FALSE(cash.alertSound);
    EXPECT_STREQ(cash.window, "Frm收银系统");
    EXPECT_FALSE(cash.docMode || cash.docId);

    const auto& cashStats = Button(6, 'G');
    EXPECT_STREQ(cashStats.caption, "G:现金帐统计");
    EXPECT_EQ(Rights(cashStats), "内部帐务:内部帐务!,汽配统计:商品统计!");
    EXPECT_TRUE(cashStats.alertSound);
    EXPECT_STREQ(cashStats.window, "Frm内部帐务统计");
}

TEST(FunctionButtonTable, GroupsHoldTheirLettersInOrder) {
    const std::map<int, std::pair<std::string, std::string>> expected{
        // group: (letters, inner-frame letters)
        {1, {"ABCDEFGHIJKLMNOP", ""}},
        {2, {"ABCDEFHIJKL", "HIJKL"}},
        {3, {"ABCDEFGH", ""}},
        {4, {"ABCDEFGHIJKLMN", "GHIJKLMN"}},
        {5, {"ABCDEFGHIJKLMNOPQRSTUV", "KLMNOPQRSTUV"}},
        {6, {"ABCEFGHKLMNOPQ", "KLMNOPQ"}},
    };
    // Letters are appended as the table is walked, so comparing the strings checks their order as
    // well as their presence. A group outside 1 to 6 would appear as an extra key and fail too.
    std::map<int, std::pair<std::string, std::string>> actual;
    int lastGroup = 0;
    for (const auto& b : FunctionButtons()) {
        // Groups may repeat but not go back. Without this, a group split into two stretches of the
        // table would go unnoticed, because the map joins its letters again.
        EXPECT_GE(b.group, lastGroup) << b.caption;
        lastGroup = b.group;
        actual[b.group].first += b.letter;
        if (b.inner) actual[b.group].second += b.letter;
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(FunctionButtons().size(), 85u);
}

TEST(FunctionButtonTable, CaptionsControlNamesAndKeysAreConsistent) {
    std::set<std::pair<int, char>> keys;
    std::set<std::string> words;
    for (const auto& b : FunctionButtons()) {
        const std::string caption = b.caption;
        // Stops the test before the two indexed reads below if a caption is too short to hold a
        // letter and a separator.
        ASSERT_GE(caption.size(), 2u);
        EXPECT_EQ(caption[0], b.letter);
        // Exactly one caption, that of 6G, has a colon after its letter; the others need a full
        // stop.
        EXPECT_EQ(caption[1], caption == "G:现金帐统计" ? ':' : '.') << caption;
        EXPECT_TRUE(keys.insert({b.group, b.letter}).second) << caption;
        EXPECT_TRUE(words.insert(b.word).second) << b.word;  // one control per name in the main window
        EXPECT_NE(std::string(b.window), "") << caption;
        // Compares addresses, so a lookup that found an equal entry elsewhere would not pass.
        EXPECT_EQ(FindFunctionButton(b.group, b.letter), &b);
    }
    // The trailing and inner spaces belong to the captions, and trimming them in the table breaks
    // these comparisons.
    EXPECT_STREQ(Button(4, 'M').caption, "M.应付款帐    ");
    EXPECT_STREQ(Button(5, 'V').caption, "V.价格调整  ");
    EXPECT_STREQ(Button(1, 'A').caption, "A.初 始 化");
    // The first two keys are gaps inside a group, 1Q lies just past the group's last letter P, and
    // 7 is no group at all.
    EXPECT_EQ(FindFunctionButton(2, 'G'), nullptr);
    EXPECT_EQ(FindFunctionButton(6, 'D'), nullptr);
    EXPECT_EQ(FindFunctionButton(1, 'Q'), nullptr);
    EXPECT_EQ(FindFunctionButton(7, 'A'), nullptr);
}

TEST(FunctionButtonTable, RefusalWordsFollowTheRight) {
    // Only these five columns are worded differently from their name: a right on 汽配采购 must say
    // 商品采购, while one on 库存管理 says 库存管理.
    const std::map<std::string, std::string> purchasingWords{
        {"汽配采购", "商品采购"}, {"汽配审核", "商品审核"}, {"汽配结帐", "商品结帐"},
        {"汽配查询", "商品查询"}, {"汽配统计", "商品统计"}};
    // A right carries the exclamation mark exactly when its column is in this set, so adding a
    // back office right to the table means adding it here as well.
    const std::set<std::string> backOffice{"库存管理", "内部帐务", "内部出入库", "汽配采购",
                                           "汽配审核", "汽配结帐", "汽配查询", "汽配统计"};
    for (const auto& b : FunctionButtons()) {
        EXPECT_LE(b.rights.size(), 2u);
        for (const auto& r : b.rights) {
            const std::string column = r.column;
            EXPECT_TRUE(IsRightName(QString::fromUtf8(r.column))) << column;
            auto it = purchasingWords.find(column);
            EXPECT_EQ(std::string(r.word), it == purchasingWords.end() ? column : it->second) << b.caption;
            EXPECT_EQ(r.exclamation, backOffice.count(column) == 1) << b.caption;
        }
        // The purchasing right always comes first when it is asked with another.
        if (b.rights.size() == 2 && std::string(b.rights[0].column) != "内部帐务") {
            EXPECT_STREQ(b.rights[0].column, "汽配采购") << b.caption;
        }
    }
}

TEST(FunctionButtonTable, SystemSetupAndFrontDeskButtons) {
    EXPECT_EQ(Rights(Button(1, 'A')), "系统设置:系统设置");
    EXPECT_STREQ(Button(1, 'A').window, "Frm系统设置数据库初试化");
    EXPECT_STREQ(Button(1, 'B').window, "Frm员工档案管理");
    EXPECT_EQ(Rights(Button(1, 'I')), "系统设置:系统设置");
    EXPECT_EQ(Rights(Button(1, 'J')), "菜单编辑:菜单编辑");
    EXPECT_EQ(Rights(Button(1, 'K')), "菜单编辑:菜单编辑");
    EXPECT_FALSE(Button(1, 'H').focusAfterClose);

    const auto& local = Button(1, 'M');
    EXPECT_STREQ(local.word, "本地参数");
    EXPECT_STREQ(local.window, "Frm系统设置本地参数编辑");
    EXPECT_EQ(local.afterClose, AfterClose::ReapplyColours);
    EXPECT_TRUE(local.focusAfterClose);

    const auto& ktv = Button(2, 'D');
    EXPECT_STREQ(ktv.word, "KTV出品");
    EXPECT_EQ(ktv.precondition, Precondition::KtvOutputOn);
    EXPECT_FALSE(ktv.keyPresses);
    EXPECT_FALSE(ktv.focusAfterClose);
    EXPECT_TRUE(ktv.rights.empty());
    EXPECT_STREQ(ktv.window, "FrmKTV出品控制");

    EXPECT_EQ(Rights(Button(2, 'F')), "汇总:汇总");
    EXPECT_EQ(Rights(Button(2, 'J')), "菜单编辑:菜单编辑");
    EXPECT_STREQ(Button(2, 'K').window, "frm点菜备注");
    EXPECT_EQ(Rights(Button(3, 'F')), "汇总:汇总");
    EXPECT_EQ(Rights(Button(3, 'D')), "统计:统计");
    EXPECT_STREQ(Button(3, 'D').caption, "D.营业统计");
    EXPECT_EQ(Rights(Button(3, 'C')), "查询:查询");

    // Only the KTV station presses by mouse alone; only these two leave the focus after closing.
    for (const auto& b : FunctionButtons()) {
        // Identity is tested by address, which holds because ktv and local are references into the
        // same table the loop walks.
        const bool ktvButton = &b == &ktv;
        EXPECT_EQ(b.keyPresses, !ktvButton) << b.caption;
        EXPECT_EQ(b.focusAfterClose, !(ktvButton || &b == &Button(1, 'H'))) << b.caption;
        EXPECT_EQ(b.afterClose == AfterClose::ReapplyColours, &b == &local) << b.caption;
    }
}

TEST(FunctionButtonTable, PurchasingButtons) {
    EXPECT_EQ(Rights(Button(4, 'C')), "汽配采购:商品采购!,汽配审核:商品审核!");
    EXPECT_EQ(Rights(Button(4, 'D')), "汽配采购:商品采购!,汽配结帐:商品结帐!");
    EXPECT_EQ(Button(4, 'D').docId, 0);
    EXPECT_FALSE(Button(4, 'D').docMode);
    EXPECT_STREQ(Button(4, 'D').window, "Frm汽配进货结帐");
    EXPECT_FALSE(Button(4, 'E').focusAfterRefusal);
    EXPECT_EQ(Rights(Button(4, 'G')), "汽配采购:商品采购!,汽配查询:商品查询!");
    EXPECT_STREQ(Button(4, 'K').window, "Frm汽配进货营业统计报告");
    // The loop covers the whole group. Reading with at(0) makes a button that lost its rights
    // throw rather than read past the end of an empty list.
    for (char letter : std::string("ABCDEFGHIJKLMN")) {
        const auto& b = Button(4, letter);
        EXPECT_STREQ(b.rights.at(0).column, "汽配采购");
        EXPECT_EQ(b.alertSound, letter == 'M' || letter == 'N') << letter;
        EXPECT_EQ(b.focusAfterRefusal, letter != 'E') << letter;
    }
}

TEST(FunctionButtonTable, StockAndAccountsButtons) {
    const auto& stock = Button(5, 'A');
    EXPECT_EQ(Rights(stock), "库存管理:库存管理!");
    EXPECT_FALSE(stock.alertSound);
    EXPECT_TRUE(stock.focusAfterRefusal);
    EXPECT_STREQ(stock.window, "Frm库存查询");

    // 5F is the reverse of 5A above: it sounds the alert on refusal and does not take the focus
    // back, so neither flag can be derived from the group.
    const auto& issue = Button(5, 'F');
    EXPECT_EQ(Rights(issue), "内部出入库:内部出入库!");
    EXPECT_TRUE(issue.alertSound);
    EXPECT_FALSE(issue.focusAfterRefusal);
    EXPECT_STREQ(issue.window, "Frm汽配销售出库");

    EXPECT_EQ(Rights(Button(5, 'B')), "汽配采购:商品采购!");
    EXPECT_EQ(Rights(Button(5, 'U')), "汽配采购:商品采购!");
    EXPECT_FALSE(Button(5, 'R').alertSound);
    EXPECT_TRUE(Button(5, 'S').alertSound);
    EXPECT_TRUE(Button(5, 'T').focusAfterRefusal);

    EXPECT_EQ(Rights(Button(6, 'A')), "会员管理:会员管理");
    EXPECT_EQ(Rights(Button(6, 'B')), "查询:查询");
    EXPECT_EQ(Rights(Button(6, 'E')), "汽配采购:商品采购!,汽配查询:商品查询!");
    EXPECT_FALSE(Button(6, 'E').alertSound);
    EXPECT_EQ(Rights(Button(6, 'H')), "内部帐务:内部帐务!,汽配统计:商品统计!");
    EXPECT_TRUE(Button(6, 'H').alertSound);
    EXPECT_EQ(Rights(Button(6, 'K')), "统计:统计");
    EXPECT_TRUE(Button(6, 'N').alertSound);
    EXPECT_EQ(Rights(Button(6, 'Q')), "汽配结帐:商品结帐!");
    EXPECT_FALSE(Button(6, 'Q').focusAfterRefusal);
    EXPECT_STREQ(Button(6, 'P').window, "Frm客户基本设置");
}

TEST(FunctionButtonTable, OnlyTheDocumentListsGetValuesBeforeTheShow) {
    std::map<std::string, int> modes;
    int docIds = 0;
    for (const auto& b : FunctionButtons()) {
        if (b.docMode) {
            // The key is the group number followed by the letter, for example "4A". The mode is
            // read only after the check that one is set.
            modes[std::to_string(b.group) + b.letter] = *b.docMode;
            EXPECT_TRUE(std::string(b.window) == "Frm汽配进货" || std::string(b.window) == "Frm汽配销售出库");
        }
        if (b.docId) ++docIds;
    }
    // The comparison is exact in both directions: a button that gains a mode fails just as one
    // that loses it. Modes 1 to 6 are spread over groups 4 and 5, and 5F stands apart with 10.
    const std::map<std::string, int> expected{{"4A", 1}, {"4B", 2}, {"4F", 3}, {"5D", 5},
                                              {"5E", 6}, {"5J", 4}, {"5F", 10}};
    EXPECT_EQ(modes, expected);
    EXPECT_EQ(docIds, 1);
}

TEST(FunctionButtonTable, DangerousWindowsNeedTheSetupRightOthersOpenForAll) {
    // The first pair is spelled out so that the element type can be deduced; the bare braces after
    // it are then converted to that type.
    for (auto [group, letter] : {std::pair{1, 'N'}, {5, 'V'}, {5, 'K'}}) {
        const auto& b = Button(group, letter);
        EXPECT_EQ(Rights(b), "系统设置:系统设置") << b.caption;
        EXPECT_FALSE(b.alertSound) << b.caption;
    }
    EXPECT_STREQ(Button(1, 'N').window, "Frm备份管理");
    std::set<std::string> openForAll;
    for (const auto& b : FunctionButtons())
        if (b.rights.empty()) openForAll.insert(b.caption);
    // An empty rights list means the button asks for nothing, so a button whose rights are dropped
    // by mistake turns up here as an extra caption.
    EXPECT_EQ(openForAll, (std::set<std::string>{"D.出品控制", "K.点菜备注", "L.出品打印查询", "L.库存查询"}));
}

}  // namespace
