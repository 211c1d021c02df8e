/*
 * Holds the fixed table that ties each function button, known by a group number and a letter, to
 * its words, the rights it asks for and the name of the window it stands for. The RightCheck
 * constants are shared by the rows, and BuildTable puts the rows together in display groups 1 to
 * 6. FunctionButtons builds the table on first use and hands out that same table from then on, and
 * FindFunctionButton searches it. The code here is data and lookup only: it checks no right and
 * opens no window, which is left to whoever reads a row.
 */
#include "app/FunctionButtons.h"

namespace {

// Front-desk rights are refused plainly; back-office rights add "!", and the
// purchasing-side 汽配 rights are shown under their 商品 words.
constexpr RightCheck kSetup{"系统设置", "系统设置", false};
// Asked for by 2A, 2B, 2C and 2I, so a change here reaches the till, retail, touch ordering and
// current-consumption buttons together.
constexpr RightCheck kCash{"收银操作", "收银操作", false};
// Needed for 1J and 1K, the two rows of group 1 that do not ask for kSetup, and for the price
// editing of 2J.
constexpr RightCheck kMenu{"菜单编辑", "菜单编辑", false};
// Covers the history rows 3A and 3C, and also the member card queries 6B and 6L, which do not ask
// for kMembers.
constexpr RightCheck kQuery{"查询", "查询", false};
// Covers five rows of group 3 and the member statistics of 6K. The goods statistics use
// kGoodsStats instead, so the two are not interchangeable.
constexpr RightCheck kStats{"统计", "统计", false};
// Asked for by the two summary rows, 2F for branches and 3F for departments.
constexpr RightCheck kTotals{"汇总", "汇总", false};
// Asked for by 2E and 2H, the reservation window and the reservation query.
constexpr RightCheck kReception{"咨客管理", "咨客管理", false};
// Asked for by 6A alone. The other member rows go by the kind of work: 6B and 6L by kQuery, 6K by
// kStats and 6M by kSetup.
constexpr RightCheck kMembers{"会员管理", "会员管理", false};
// The usual right of group 5, but not of all its rows: 5B and 5U ask for kBuy, 5F and 5J for
// kInOut, 5K and 5V for kSetup, and 5L for none.
constexpr RightCheck kStock{"库存管理", "库存管理", true};
// Stands alone on 6F and 6N. The cash book reports 6G and 6H list kGoodsStats after it.
constexpr RightCheck kCashBook{"内部帐务", "内部帐务", true};
// Asked for by 5F and 5J, which enter documents. The matching queries 5P and 5Q ask for kStock
// instead.
constexpr RightCheck kInOut{"内部出入库", "内部出入库", true};
// Here the two texts differ for the first time: the first is the right's own name and the second
// is the wording shown. Every row of group 4 lists this right first, and 5B, 5U and 6E use it as
// well.
constexpr RightCheck kBuy{"汽配采购", "商品采购", true};
// Used only by 4C, as a second right after kBuy.
constexpr RightCheck kAudit{"汽配审核", "商品审核", true};
// Follows kBuy on 4D, but is the only right listed on 6Q.
constexpr RightCheck kSettle{"汽配结帐", "商品结帐", true};
// Appears only after kBuy, on the purchase queries 4G, 4H and 4I and on 6E.
constexpr RightCheck kGoodsQuery{"汽配查询", "商品查询", true};
// Never listed alone: it follows kBuy in group 4 and kCashBook on 6G and 6H. The order in a rights
// list is the order in which the row names them, so keep the broader right first.
constexpr RightCheck kGoodsStats{"汽配统计", "商品统计", true};

// Rows name only the fields that differ from the rule; an absent DocMode/DocId means none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionButton> BuildTable() {
    return {
        // 1 系统设置
        {.group = 1, .letter = 'A', .word = "系统初始化", .caption = "A.初 始 化", .inner = false, .rights = {kSetup}, .window = "Frm系统设置数据库初试化"},
        {.group = 1, .letter = 'B', .word = "员工档案", .caption = "B.员工档案", .inner = false, .rights = {kSetup}, .window = "Frm员工档案管理"},
        {.group = 1, .letter = 'C', .word = "部门设置", .caption = "C.营业部门", .inner = false, .rights = {kSetup}, .window = "Frm系统设置部门编辑"},
        {.group = 1, .letter = 'D', .word = "出品定义", .caption = "D.出品定义", .inner = false, .rights = {kSetup}, .window = "Frm系统设置出品定义"},
        {.group = 1, .letter = 'E', .word = "楼面定义", .caption = "E.楼面定义", .inner = false, .rights = {kSetup}, .window = "Frm系统设置楼面名称"},
        {.group = 1, .letter = 'F', .word = "台面类型", .caption = "F.台面类型", .inner = false, .rights = {kSetup}, .window = "Frm系统设置台面类型"},
        {.group = 1, .letter = 'G', .word = "台面编辑", .caption = "G.台面编辑", .inner = false, .rights = {kSetup}, .window = "Frm系统设置台面编辑"},
        {.group = 1, .letter = 'H', .word = "收款类型", .caption = "H.收款类型", .inner = false, .rights = {kSetup}, .window = "Frm系统设置控制收款类型", .focusAfterClose = false},
        {.group = 1, .letter = 'I', .word = "菜单分类", .caption = "I.菜单分类", .inner = false, .rights = {kSetup}, .window = "Frm系统设置菜单分类编辑"},
        {.group = 1, .letter = 'J', .word = "菜单编辑", .caption = "J.菜单编辑", .inner = false, .rights = {kMenu}, .window = "Frm系统设置菜单编辑器"},
        {.group = 1, .letter = 'K', .word = "自动赠送", .caption = "K.自动加单", .inner = false, .rights = {kMenu}, .window = "Frm系统设置自动赠送编辑"},
        {.group = 1, .letter = 'L', .word = "商品分类", .caption = "L.商品分类", .inner = false, .rights = {kSetup}, .window = "Frm商品分类编辑"},
        {.group = 1, .letter = 'M', .word = "本地参数", .caption = "M.系统参数", .inner = false, .rights = {kSetup}, .window = "Frm系统设置本地参数编辑", .afterClose = AfterClose::ReapplyColours},
        // Backup and restore can overwrite every database file: not for any operator.
        {.group = 1, .letter = 'N', .word = "备份管理", .caption = "N.备份管理", .inner = false, .rights = {kSetup}, .window = "Frm备份管理"},
        {.group = 1, .letter = 'O', .word = "常用数据", .caption = "O.常用数据", .inner = false, .rights = {kSetup}, .window = "Frm基本设置"},
        {.group = 1, .letter = 'P', .word = "预订位置", .caption = "P.预订位置", .inner = false, .rights = {kSetup}, .window = "Frm咨客位置编辑"},

        // 2 前台操作管理
        {.group = 2, .letter = 'A', .word = "收银管理", .caption = "A.前台管理", .inner = false, .rights = {kCash}, .window = "Frm收银系统"},
        {.group = 2, .letter = 'B', .word = "零售管理", .caption = "B.零售管理", .inner = false, .rights = {kCash}, .window = "Frm零售"},
        {.group = 2, .letter = 'C', .word = "触摸点菜", .caption = "C.触摸点菜", .inner = false, .rights = {kCash}, .window = "Frm触摸交互选择控制"},
        {.group = 2, .letter = 'D', .word = "KTV出品", .caption = "D.出品控制", .inner = false, .rights = {}, .window = "FrmKTV出品控制",
         .precondition = Precondition::KtvOutputOn, .keyPresses = false, .focusAfterClose = false},
        {.group = 2, .letter = 'E', .word = "咨客管理", .caption = "E.预订管理", .inner = false, .rights = {kReception}, .window = "Frm咨客导航"},
        {.group = 2, .letter = 'F', .word = "分店汇总", .caption = "F.分店汇总", .inner = false, .rights = {kTotals}, .window = "Frm分店汇总"},
        {.group = 2, .letter = 'H', .word = "预订查询", .caption = "H.预订查询", .inner = true, .rights = {kReception}, .window = "Frm咨客预订查询"},
        {.group = 2, .letter = 'I', .word = "菜品销售", .caption = "I.在店消费明细", .inner = true, .rights = {kCash}, .window = "Frm收银当前消费查询"},
        {.group = 2, .letter = 'J', .word = "时价编辑", .caption = "J.时价编辑", .inner = true, .rights = {kMenu}, .window = "Frm系统设置控制时价编辑"},
        {.group = 2, .letter = 'K', .word = "点菜备注", .caption = "K.点菜备注", .inner = true, .rights = {}, .window = "frm点菜备注"},
        {.group = 2, .letter = 'L', .word = "出品查询", .caption = "L.出品打印查询", .inner = true, .rights = {}, .window = "Frm出品历史记录"},

        // 3 查询统计管理
        {.group = 3, .letter = 'A', .word = "历史消费", .caption = "A.历史消费", .inner = false, .rights = {kQuery}, .window = "Frm收银销售菜单查询"},
        {.group = 3, .letter = 'B', .word = "消费统计", .caption = "B.消费统计", .inner = false, .rights = {kStats}, .window = "Frm收银菜单统计"},
        {.group = 3, .letter = 'C', .word = "历史记录", .caption = "C.历史记录", .inner = false, .rights = {kQuery}, .window = "Frm收银历史记录"},
        {.group = 3, .letter = 'D', .word = "统计分析", .caption = "D.营业统计", .inner = false, .rights = {kStats}, .window = "Frm收银营业统计"},
        {.group = 3, .letter = 'E', .word = "业绩统计", .caption = "E.业绩统计", .inner = false, .rights = {kStats}, .window = "Frm收银业绩统计"},
        {.group = 3, .letter = 'F', .word = "部门汇总", .caption = "F.部门汇总", .inner = false, .rights = {kTotals}, .window = "Frm收银部门汇总"},
        {.group = 3, .letter = 'G', .word = "分类统计", .caption = "G.分类统计", .inner = false, .rights = {kStats}, .window = "Frm收银菜单分类统计"},
        {.group = 3, .letter = 'H', .word = "营业分析", .caption = "H.营业分析", .inner = false, .rights = {kStats}, .window = "Frm收银营业分析"},

        // 4 采购管理
        {.group = 4, .letter = 'A', .word = "采购订单", .caption = "A.采购订单", .inner = false, .rights = {kBuy}, .docMode = 1, .window = "Frm汽配进货"},
        {.group = 4, .letter = 'B', .word = "入库登记", .caption = "B.采购入库", .inner = false, .rights = {kBuy}, .docMode = 2, .window = "Frm汽配进货"},
        {.group = 4, .letter = 'C', .word = "采购审核", .caption = "C.审核入库", .inner = false, .rights = {kBuy, kAudit}, .window = "Frm汽配进货审核"},
        {.group = 4, .letter = 'D', .word = "采购付款", .caption = "D.采购付款", .inner = false, .rights = {kBuy, kSettle}, .docId = 0, .window = "Frm汽配进货结帐"},
        {.group = 4, .letter = 'E', .word = "采购分类统计", .caption = "E.分类统计", .inner = false, .rights = {kBuy, kGoodsStats}, .focusAfterRefusal = false, .window = "Frm汽配进货分类统计"},
        {.group = 4, .letter = 'F', .word = "采购退货", .caption = "F.采购退货", .inner = false, .rights = {kBuy}, .docMode = 3, .window = "Frm汽配进货"},
        {.group = 4, .letter = 'G', .word = "采购订单查询", .caption = "G.订货单查询", .inner = true, .rights = {kBuy, kGoodsQuery}, .window = "Frm汽配进货订单查询"},
        {.group = 4, .letter = 'H', .word = "采购单查询", .caption = "H.入库单查询", .inner = true, .rights = {kBuy, kGoodsQuery}, .window = "Frm汽配进货单查询"},
        {.group = 4, .letter = 'I', .word = "采购商品明细查询", .caption = "I.入库商品查询", .inner = true, .rights = {kBuy, kGoodsQuery}, .window = "Frm汽配进货明细查询"},
        {.group = 4, .letter = 'J', .word = "采购商品明细统计", .caption = "J.入库明细统计", .inner = true, .rights = {kBuy, kGoodsStats}, .window = "Frm汽配进货入库明细统计"},
        {.group = 4, .letter = 'K', .word = "采购营业统计", .caption = "K.采购营业统计", .inner = true, .rights = {kBuy, kGoodsStats}, .window = "Frm汽配进货营业统计报告"},
        {.group = 4, .letter = 'L', .word = "采购营业分析", .caption = "L.采购营业分析", .inner = true, .rights = {kBuy, kGoodsStats}, .window = "Frm汽配进货营业分析"},
        {.group = 4, .letter = 'M', .word = "帐务应付款帐", .caption = "M.应付款帐    ", .inner = true, .rights = {kBuy, kGoodsStats}, .alertSound = true, .window = "Frm汽配进货应付款"},
        {.group = 4, .letter = 'N', .word = "帐务供应商往来帐", .caption = "N.供应商往来帐", .inner = true, .rights = {kBuy, kGoodsStats}, .alertSound = true, .window = "Frm汽配进货供应商帐目"},

        // 5 库存管理
        {.group = 5, .letter = 'A', .word = "库存商品管理", .caption = "A.商品管理", .inner = false, .rights = {kStock}, .window = "Frm库存查询"},
        {.group = 5, .letter = 'B', .word = "商品盘存", .caption = "B.期初数据", .inner = false, .rights = {kBuy}, .window = "Frm库存损益表"},
        {.group = 5, .letter = 'C', .word = "库存盘点", .caption = "C.库存盘点", .inner = false, .rights = {kStock}, .focusAfterRefusal = false, .window = "Frm库存盘点"},
        {.group = 5, .letter = 'D', .word = "报损报溢", .caption = "D.报损报溢", .inner = false, .rights = {kStock}, .alertSound = true, .focusAfterRefusal = false, .docMode = 5, .window = "Frm汽配进货"},
        {.group = 5, .letter = 'E', .word = "商品调拨", .caption = "E.商品调拨", .inner = false, .rights = {kStock}, .alertSound = true, .focusAfterRefusal = false, .docMode = 6, .window = "Frm汽配进货"},
        {.group = 5, .letter = 'F', .word = "内部领料", .caption = "F.内部领料", .inner = false, .rights = {kInOut}, .alertSound = true, .focusAfterRefusal = false, .docMode = 10, .window = "Frm汽配销售出库"},
        {.group = 5, .letter = 'G', .word = "拆分捆绑", .caption = "G.拆分捆绑", .inner = false, .rights = {kStock}, .focusAfterRefusal = false, .window = "Frm库存拆分捆绑"},
        {.group = 5, .letter = 'H', .word = "库存变动", .caption = "H.库存变动", .inner = false, .rights = {kStock}, .alertSound = true, .focusAfterRefusal = false, .window = "Frm库存变动"},
        {.group = 5, .letter = 'I', .word = "商品变动", .caption = "I.商品变动", .inner = false, .rights = {kStock}, .alertSound = true, .focusAfterRefusal = false, .window = "Frm库存商品变动"},
        {.group = 5, .letter = 'J', .word = "内部出入库", .caption = "J.内部出入库", .inner = false, .rights = {kInOut}, .alertSound = true, .focusAfterRefusal = false, .docMode = 4, .window = "Frm汽配进货"},
        // The item captions and the price list change what every till shows: setup right required.
        {.group = 5, .letter = 'K', .word = "商品项目名称", .caption = "K.项目名称", .inner = true, .rights = {kSetup}, .window = "Frm项目名称编辑"},
        {.group = 5, .letter = 'L', .word = "库存查询", .caption = "L.库存查询", .inner = true, .rights = {}, .window = "Frm库存查询单独"},
        {.group = 5, .letter = 'M', .word = "库存统计", .caption = "M.库存统计", .inner = true, .rights = {kStock}, .window = "Frm库存分类统计"},
        {.group = 5, .letter = 'N', .word = "报损溢单查询", .caption = "N.报损查询统计", .inner = true, .rights = {kStock}, .alertSound = true, .focusAfterRefusal = false, .window = "Frm库存报损单查询"},
        {.group = 5, .letter = 'O', .word = "调拨单查询", .caption = "O.调拨查询统计", .inner = true, .rights = {kStock}, .alertSound = true, .focusAfterRefusal = false, .window = "Frm库存调拨单查询"},
        {.group = 5, .letter = 'P', .word = "领料单查询", .caption = "P.领料查询统计", .inner = true, .rights = {kStock}, .alertSound = true, .focusAfterRefusal = false, .window = "Frm库存领料单查询"},
        {.group = 5, .letter = 'Q', .word = "内部出入单查询", .caption = "Q.内部出入查询", .inner = true, .rights = {kStock}, .alertSound = true, .focusAfterRefusal = false, .window = "Frm库存内部出入库单查询"},
        {.group = 5, .letter = 'R', .word = "拆捆查询统计", .caption = "R.拆捆查询统计", .inner = true, .rights = {kStock}, .focusAfterRefusal = false, .window = "Frm库存拆分捆绑查询"},
        {.group = 5, .letter = 'S', .word = "盘点查询统计", .caption = "S.盘点查询统计", .inner = true, .rights = {kStock}, .alertSound = true, .focusAfterRefusal = false, .window = "Frm库存盘点商品查询"},
        {.group = 5, .letter = 'T', .word = "商品短缺表", .caption = "T.商品短缺表", .inner = true, .rights = {kStock}, .window = "Frm库存商品缺货表"},
        {.group = 5, .letter = 'U', .word = "商品超储表", .caption = "U.商品超储表", .inner = true, .rights = {kBuy}, .window = "Frm库存商品超储表"},
        {.group = 5, .letter = 'V', .word = "价格调整", .caption = "V.价格调整  ", .inner = true, .rights = {kSetup}, .window = "Frm库存价格管理"},

        // 6 帐务处理
        {.group = 6, .letter = 'A', .word = "会员管理", .caption = "A.会员管理", .inner = false, .rights = {kMembers}, .window = "Frm会员管理"},
        {.group = 6, .letter = 'B', .word = "会员查询", .caption = "B.会员卡查询", .inner = false, .rights = {kQuery}, .window = "Frm会员消费表"},
        {.group = 6, .letter = 'C', .word = "客户编辑", .caption = "C.客户编辑", .inner = false, .rights = {kSetup}, .window = "Frm客户管理"},
        {.group = 6, .letter = 'E', .word = "帐务采购付款", .caption = "E.付 款 单", .inner = false, .rights = {kBuy, kGoodsQuery}, .window = "Frm汽配进货结帐查询"},
        {.group = 6, .letter = 'F', .word = "内部帐务", .caption = "F.现 金 帐", .inner = false, .rights = {kCashBook}, .window = "Frm内部帐务登入"},
        {.group = 6, .letter = 'G', .word = "内部帐务统计", .caption = "G:现金帐统计", .inner = false, .rights = {kCashBook, kGoodsStats}, .alertSound = true, .window = "Frm内部帐务统计"},
        {.group = 6, .letter = 'H', .word = "现金帐分析", .caption = "H.现金帐分析", .inner = false, .rights = {kCashBook, kGoodsStats}, .alertSound = true, .window = "Frm内部帐务分析"},
        {.group = 6, .letter = 'K', .word = "会员消费统计", .caption = "K.会员卡分类统计", .inner = true, .rights = {kStats}, .window = "Frm会员统计"},
        {.group = 6, .letter = 'L', .word = "会员消费查询", .caption = "L.会员卡消费查询", .inner = true, .rights = {kQuery}, .window = "Frm会员消费查询"},
        {.group = 6, .letter = 'M', .word = "会员卡类型编辑", .caption = "M.会员卡类型编辑", .inner = true, .rights = {kSetup}, .window = "Frm会员卡类型编辑"},
        {.group = 6, .letter = 'N', .word = "帐务摘要编辑", .caption = "N.摘要编辑", .inner = true, .rights = {kCashBook}, .alertSound = true, .window = "Frm内部帐务摘要编辑"},
        {.group = 6, .letter = 'O', .word = "客户类型", .caption = "O.客户类型编辑", .inner = true, .rights = {kSetup}, .window = "Frm客户类型编辑"},
        {.group = 6, .letter = 'P', .word = "客户参数编辑", .caption = "P.客户参数编辑", .inner = true, .rights = {kSetup}, .window = "Frm客户基本设置"},
        {.group = 6, .letter = 'Q', .word = "供应商单据表", .caption = "Q.供应商单据表", .inner = true, .rights = {kSettle}, .focusAfterRefusal = false, .window = "Frm汽配进货供应商单据表"},
    };
}
#pragma GCC diagnostic pop

}  // namespace

// Gives the rows in the order they are written in BuildTable, group by group. The vector is const
// and never grows after it is built, so references and pointers to its rows stay valid until the
// program's statics are destroyed.
const std::vector<FunctionButton>& FunctionButtons() {
    // A local static is built on the first call, so code that runs during another file's static
    // initialisation can already use the table. The language also guarantees that threads calling
    // at the same time build it just once.
    static const std::vector<FunctionButton> table = BuildTable();
    // Returned by reference on purpose. FindFunctionButton hands out addresses of rows, which
    // would dangle if each call returned its own copy.
    return table;
}

// Finds a row by comparing group and letter exactly, so letters are case-sensitive: group 2 with
// 'D' gives the KTV output row, while group 2 with 'd' gives nothing. The pointer refers to the
// shared table, so the caller must not delete it. A plain scan is enough for a table of this size.
const FunctionButton* FindFunctionButton(int group, char letter) {
    // The loop variable has to be a reference, because its address is returned; with a copy the
    // pointer would refer to a local that is gone. The first match wins, so a second row with the
    // same group and letter could never be found here.
    for (const auto& b : FunctionButtons())
        if (b.group == group && b.letter == letter) return &b;
    // A missing pair is an ordinary result, not an error: group 2 with 'G' or group 7 with any
    // letter ends here. Callers have to test for null before they use the row.
    return nullptr;
}
