// The windows the main window opens by class name, one line per window built.
#include "app/Frm员工档案管理.h"
#include "app/Frm备份管理.h"
#include "app/Frm基本设置.h"
#include "app/Frm系统设置数据库初试化.h"
#include "app/Frm系统设置本地参数编辑.h"
#include "app/Areas.h"
#include "app/WindowPages.h"
#include "branches/Frm分店汇总.h"
#include "branches/Frm远程传送.h"
#include "branches/Frm远程定义.h"
#include "cashbook/Frm内部帐务分析.h"
#include "cashbook/Frm内部帐务统计.h"
#include "cashbook/Frm内部帐务摘要编辑.h"
#include "cashbook/Frm内部帐务登入.h"
#include "common/Windows.h"
#include "customers/Frm客户管理.h"
#include "customers/Frm选择客户名称.h"
#include "frontdesk/FrmKTV出品控制.h"
#include "frontdesk/Frm出品历史记录.h"
#include "frontdesk/Frm打印ORDER单.h"
#include "frontdesk/Frm流水单.h"
#include "frontdesk/Frm帐单.h"
#include "frontdesk/Frm收银已点菜明细.h"
#include "frontdesk/Frm收银结帐确认.h"
#include "frontdesk/Frm收银当前消费查询.h"
#include "frontdesk/Frm收银台面编辑.h"
#include "frontdesk/Frm收银系统.h"
#include "frontdesk/Frm菜单登入.h"
#include "frontdesk/Frm触摸点菜.h"
#include "frontdesk/Frm菜单赠送.h"
#include "frontdesk/Frm触摸交互选择控制.h"
#include "frontdesk/Frm零售.h"
#include "frontdesk/Frm选择台号.h"
#include "frontdesk/frm点菜备注.h"
#include "goods/Frm商品分类编辑.h"
#include "goods/Frm商品分类选择.h"
#include "customers/Frm客户类型编辑.h"
#include "customers/Frm客户类型选择.h"
#include "customers/Frm客户编辑.h"
#include "customers/Frm客户基本设置.h"
#include "customers/Frm客户管理联系人编辑.h"
#include "customers/Frm客户组合查询.h"
#include "customers/Frm客户管理打印.h"
#include "customers/Frm客户管理项目选择.h"
#include "goods/Frm库存价格管理.h"
#include "goods/Frm库存查询.h"
#include "goods/Frm库存查询单独.h"
#include "goods/Frm库存查询打印.h"
#include "goods/Frm库存编辑.h"
#include "goods/Frm汽配库存.h"
#include "goods/Frm选择库存名称.h"
#include "goods/Frm项目名称编辑.h"
#include "members/Frm会员统计.h"
#include "members/Frm会员管理.h"
#include "members/Frm会员编辑.h"
#include "members/Frm会员卡类型编辑.h"
#include "members/Frm会员消费明细.h"
#include "members/Frm会员消费查询.h"
#include "members/Frm会员充值.h"
#include "members/Frm会员消费表.h"
#include "purchasing/Frm汽配进货.h"
#include "purchasing/Frm汽配进货单明细.h"
#include "purchasing/Frm汽配进货单结帐.h"
#include "purchasing/Frm汽配进货结帐确认单.h"
#include "purchasing/Frm汽配进货结帐.h"
#include "purchasing/Frm汽配进货结帐打印.h"
#include "purchasing/Frm汽配进货单查询.h"
#include "purchasing/Frm汽配进货营业分析.h"
#include "purchasing/Frm汽配进货配件明细表.h"
#include "purchasing/Frm汽配进货单编辑.h"
#include "purchasing/Frm汽配进货单编辑数量.h"
#include "purchasing/Frm汽配进货单打印.h"
#include "purchasing/Frm汽配进货商品历史价格.h"
#include "purchasing/Frm汽配进货审核.h"
#include "purchasing/Frm汽配进货确认单.h"
#include "purchasing/Frm选择汽配采购订单.h"
#include "purchasing/Frm汽配进货结帐查询.h"
#include "purchasing/Frm汽配进货应付款.h"
#include "purchasing/Frm汽配进货供应商帐目.h"
#include "purchasing/Frm汽配进货供应商单据表.h"
#include "purchasing/Frm汽配进货订单查询.h"
#include "purchasing/Frm汽配进货订单完成明细查询打印.h"
#include "purchasing/Frm汽配进货明细查询打印.h"
#include "purchasing/Frm汽配进货明细查询.h"
#include "purchasing/Frm汽配进货入库明细统计.h"
#include "purchasing/Frm汽配进货分类统计.h"
#include "reception/Frm咨客位置编辑.h"
#include "requisitions/Frm汽配销售出库.h"
#include "requisitions/Frm汽配销售单打印.h"
#include "requisitions/Frm汽配销售出库确认单.h"
#include "requisitions/Frm汽配销售单编辑.h"
#include "requisitions/Frm汽配销售单编辑数量.h"
#include "reception/Frm咨客导航.h"
#include "reception/Frm咨客预订查询.h"
#include "reception/Frm咨客预订编辑.h"
#include "reports/Frm收银历史记录.h"
#include "reports/Frm收银业绩统计.h"
#include "reports/Frm收银销售菜单查询.h"
#include "reports/Frm收银营业统计.h"
#include "reports/Frm收银部门汇总.h"
#include "reports/Frm收银营业分析.h"
#include "reports/Frm收银菜单统计.h"
#include "reports/Frm收银菜单分类统计.h"
#include "setup/Frm系统设置出品定义.h"
#include "setup/Frm系统设置台面类型.h"
#include "setup/Frm系统设置台面编辑.h"
#include "setup/Frm系统设置控制收款类型.h"
#include "setup/Frm系统设置部门编辑.h"
#include "setup/Frm系统设置菜单编辑器.h"
#include "setup/Frm系统设置自动赠送编辑.h"
#include "setup/Frm系统设置控制时价编辑.h"
#include "setup/Frm系统设置楼面名称.h"
#include "setup/Frm系统设置菜单分类编辑.h"
// The purchasing reports: journal, business report, document list, order completion.
#include "purchasing/Frm汽配进货流水帐.h"
#include "purchasing/Frm汽配进货营业统计报告.h"
#include "purchasing/Frm汽配进货明细清单.h"
#include "purchasing/Frm汽配进货订单完成明细查询.h"
#include "stock/Frm库存损益表.h"
#include "stock/Frm库存损益表编辑.h"
// Stocktaking
#include "stock/Frm库存盘点.h"
#include "stock/Frm库存盘点编辑.h"
#include "stock/Frm库存盘点编辑数量.h"
#include "stock/Frm库存盘点商品查询.h"
// Stock movement queries
#include "stock/Frm库存调拨单查询.h"
#include "stock/Frm库存调拨商品查询.h"
#include "stock/Frm库存领料单查询.h"
#include "stock/Frm库存领料商品查询.h"
#include "stock/Frm库存报损单查询.h"
#include "stock/Frm库存报损商品查询.h"
#include "stock/Frm库存内部出入库单查询.h"
#include "stock/Frm库存内部出入库商品查询.h"
// Stock reports: category statistics, shortage and overstock lists
#include "stock/Frm库存分类统计.h"
#include "stock/Frm库存商品缺货表.h"
#include "stock/Frm库存商品超储表.h"
// The issue reports: journal, sales-type list, document view, sales price history.
#include "requisitions/Frm汽配销售流水帐.h"
#include "requisitions/Frm汽配销售明细清单.h"
#include "requisitions/Frm汽配销售单明细.h"
#include "requisitions/Frm汽配销售商品历史价格.h"
// stock changes
#include "stock/Frm库存变动.h"
#include "stock/Frm库存变动明细.h"
#include "stock/Frm库存商品变动.h"
// Split and bundle documents
#include "stock/Frm库存拆分捆绑.h"
#include "stock/Frm库存拆分捆绑编辑.h"
#include "stock/Frm库存拆分捆绑查询.h"

// Fills the window registry by handing RegisterWindow a class name as text together with a small
// function that runs that window. Nothing opens here: each lambda is only passed along, and its
// window's static Run or RunHanded executes when the lambda is called later. A lookup by name can
// only find an entry after this function has put it there, so it has to run before the first
// window is opened by name. The lambdas capture nothing, so they stay valid after this function
// returns and hold no window state between openings. The last step passes control to
// RegisterWindowPages.
void RegisterAreaWindows() {
    // The two halves of an entry are checked differently. The compiler verifies the class inside
    // the lambda, so a missing include or a renamed class stops the build, but the quoted name is
    // plain text and a slip in it still compiles. When renaming a window, change both halves and
    // the text used by whoever opens it by name.
    RegisterWindow("Frm分店汇总", [] { Frm分店汇总::Run(); });
    RegisterWindow("Frm远程定义", [] { Frm远程定义::Run(); });
    RegisterWindow("Frm远程传送", [] { Frm远程传送::Run(); });
    RegisterWindow("Frm内部帐务统计", [] { Frm内部帐务统计::Run(); });
    RegisterWindow("Frm内部帐务分析", [] { Frm内部帐务分析::Run(); });
    RegisterWindow("Frm客户管理", [] { Frm客户管理::Run(); });
    // The lambda body is a plain statement without a return, so anything Run might return is
    // dropped here. For windows like this one, whose name says it selects something, code that
    // needs a result directly from the call has to call the class itself or get the result some
    // other way.
    RegisterWindow("Frm选择客户名称", [] { Frm选择客户名称::Run(); });
    RegisterWindow("Frm员工档案管理", [] { Frm员工档案管理::Run(); });
    RegisterWindow("Frm库存编辑", [] { Frm库存编辑::Run(); });
    RegisterWindow("Frm客户类型编辑", [] { Frm客户类型编辑::Run(); });
    RegisterWindow("Frm客户类型选择", [] { Frm客户类型选择::Run(); });
    RegisterWindow("Frm客户编辑", [] { Frm客户编辑::Run(); });
    RegisterWindow("Frm客户基本设置", [] { Frm客户基本设置::Run(); });
    RegisterWindow("Frm客户管理联系人编辑", [] { Frm客户管理联系人编辑::Run(); });
    RegisterWindow("Frm客户组合查询", [] { Frm客户组合查询::Run(); });
    RegisterWindow("Frm客户管理项目选择", [] { Frm客户管理项目选择::Run(); });
    // A name ending in 打印 does not decide which entry point is used. This one, Frm库存查询打印,
    // Frm汽配进货单打印, Frm汽配进货结帐打印 and Frm汽配销售单打印 start through Run, while two others further down
    // start through RunHanded. Look at the class before copying a line for a new window of this
    // kind.
    RegisterWindow("Frm客户管理打印", [] { Frm客户管理打印::Run(); });
    RegisterWindow("Frm库存查询单独", [] { Frm库存查询单独::Run(); });
    RegisterWindow("Frm库存查询打印", [] { Frm库存查询打印::Run(); });
    RegisterWindow("Frm库存价格管理", [] { Frm库存价格管理::Run(); });
    RegisterWindow("Frm项目名称编辑", [] { Frm项目名称编辑::Run(); });
    // This name is also the beginning of Frm库存查询单独 and Frm库存查询打印 above. They are three separate
    // classes with an entry each, so a search and replace on the short name would also alter the
    // two longer ones.
    RegisterWindow("Frm库存查询", [] { Frm库存查询::Run(); });
    RegisterWindow("Frm会员统计", [] { Frm会员统计::Run(); });
    RegisterWindow("Frm内部帐务登入", [] { Frm内部帐务登入::Run(); });
    RegisterWindow("Frm内部帐务摘要编辑", [] { Frm内部帐务摘要编辑::Run(); });
    RegisterWindow("Frm系统设置本地参数编辑", [] { Frm系统设置本地参数编辑::Run(); });
    RegisterWindow("Frm系统设置数据库初试化", [] { Frm系统设置数据库初试化::Run(); });
    RegisterWindow("Frm备份管理", [] { Frm备份管理::Run(); });
    RegisterWindow("Frm基本设置", [] { Frm基本设置::Run(); });
    RegisterWindow("Frm系统设置部门编辑", [] { Frm系统设置部门编辑::Run(); });
    RegisterWindow("Frm系统设置台面类型", [] { Frm系统设置台面类型::Run(); });
    // Not the same window as Frm收银台面编辑, which is registered further down: this class comes from
    // setup, the other from frontdesk. Both names end in 台面编辑, so the middle part decides which
    // window opens.
    RegisterWindow("Frm系统设置台面编辑", [] { Frm系统设置台面编辑::Run(); });
    RegisterWindow("Frm系统设置出品定义", [] { Frm系统设置出品定义::Run(); });
    RegisterWindow("Frm系统设置控制收款类型", [] { Frm系统设置控制收款类型::Run(); });
    RegisterWindow("Frm系统设置控制时价编辑", [] { Frm系统设置控制时价编辑::Run(); });
    RegisterWindow("Frm系统设置楼面名称", [] { Frm系统设置楼面名称::Run(); });
    RegisterWindow("Frm系统设置自动赠送编辑", [] { Frm系统设置自动赠送编辑::Run(); });
    RegisterWindow("Frm系统设置菜单编辑器", [] { Frm系统设置菜单编辑器::Run(); });
    RegisterWindow("Frm系统设置菜单分类编辑", [] { Frm系统设置菜单分类编辑::Run(); });
    RegisterWindow("Frm收银系统", [] { Frm收银系统::Run(); });
    RegisterWindow("Frm打印ORDER单", [] { Frm打印ORDER单::Run(); });
    RegisterWindow("Frm菜单登入", [] { Frm菜单登入::Run(); });
    RegisterWindow("Frm菜单赠送", [] { Frm菜单赠送::Run(); });
    // The lower-case f is the class's real spelling, unlike the capital F in the other entries.
    // C++ names are case-sensitive, so the call does not compile with a capital, and the text
    // beside it keeps the same form. An opener has to write it this way too.
    RegisterWindow("frm点菜备注", [] { frm点菜备注::Run(); });
    RegisterWindow("Frm流水单", [] { Frm流水单::Run(); });
    RegisterWindow("Frm帐单", [] { Frm帐单::Run(); });
    RegisterWindow("Frm收银已点菜明细", [] { Frm收银已点菜明细::Run(); });
    RegisterWindow("Frm收银当前消费查询", [] { Frm收银当前消费查询::Run(); });
    RegisterWindow("Frm收银结帐确认", [] { Frm收银结帐确认::Run(); });
    RegisterWindow("Frm零售", [] { Frm零售::Run(); });
    RegisterWindow("Frm收银台面编辑", [] { Frm收银台面编辑::Run(); });
    RegisterWindow("Frm选择台号", [] { Frm选择台号::Run(); });
    RegisterWindow("Frm触摸交互选择控制", [] { Frm触摸交互选择控制::Run(); });
    RegisterWindow("Frm触摸点菜", [] { Frm触摸点菜::Run(); });
    RegisterWindow("FrmKTV出品控制", [] { FrmKTV出品控制::Run(); });
    RegisterWindow("Frm出品历史记录", [] { Frm出品历史记录::Run(); });
    RegisterWindow("Frm会员卡类型编辑", [] { Frm会员卡类型编辑::Run(); });
    RegisterWindow("Frm会员消费明细", [] { Frm会员消费明细::Run(); });
    RegisterWindow("Frm会员管理", [] { Frm会员管理::Run(); });
    RegisterWindow("Frm会员编辑", [] { Frm会员编辑::Run(); });
    RegisterWindow("Frm会员消费查询", [] { Frm会员消费查询::Run(); });
    RegisterWindow("Frm会员充值", [] { Frm会员充值::Run(); });
    RegisterWindow("Frm会员消费表", [] { Frm会员消费表::Run(); });
    RegisterWindow("Frm咨客位置编辑", [] { Frm咨客位置编辑::Run(); });
    RegisterWindow("Frm咨客导航", [] { Frm咨客导航::Run(); });
    RegisterWindow("Frm咨客预订查询", [] { Frm咨客预订查询::Run(); });
    RegisterWindow("Frm咨客预订编辑", [] { Frm咨客预订编辑::Run(); });
    RegisterWindow("Frm收银历史记录", [] { Frm收银历史记录::Run(); });
    RegisterWindow("Frm收银销售菜单查询", [] { Frm收银销售菜单查询::Run(); });
    RegisterWindow("Frm收银业绩统计", [] { Frm收银业绩统计::Run(); });
    RegisterWindow("Frm收银营业统计", [] { Frm收银营业统计::Run(); });
    RegisterWindow("Frm收银部门汇总", [] { Frm收银部门汇总::Run(); });
    RegisterWindow("Frm收银营业分析", [] { Frm收银营业分析::Run(); });
    RegisterWindow("Frm收银菜单统计", [] { Frm收银菜单统计::Run(); });
    // Differs from the entry above only by 分类 in the middle; the two are separate classes with
    // their own headers.
    RegisterWindow("Frm收银菜单分类统计", [] { Frm收银菜单分类统计::Run(); });
    RegisterWindow("Frm选择库存名称", [] { Frm选择库存名称::Run(); });
    RegisterWindow("Frm汽配库存", [] { Frm汽配库存::Run(); });
    RegisterWindow("Frm库存损益表", [] { Frm库存损益表::Run(); });
    RegisterWindow("Frm库存损益表编辑", [] { Frm库存损益表编辑::Run(); });
    RegisterWindow("Frm商品分类编辑", [] { Frm商品分类编辑::Run(); });
    RegisterWindow("Frm商品分类选择", [] { Frm商品分类选择::Run(); });
    RegisterWindow("Frm汽配进货单明细", [] { Frm汽配进货单明细::Run(); });
    // One character separates this entry from Frm汽配进货结帐 further down: the 单 after 进货. Both classes
    // exist, so mixing them up inside a lambda still compiles and opens the wrong window.
    RegisterWindow("Frm汽配进货单结帐", [] { Frm汽配进货单结帐::Run(); });
    RegisterWindow("Frm汽配进货结帐确认单", [] { Frm汽配进货结帐确认单::Run(); });
    RegisterWindow("Frm汽配进货", [] { Frm汽配进货::Run(); });
    RegisterWindow("Frm汽配销售出库", [] { Frm汽配销售出库::Run(); });
    RegisterWindow("Frm汽配销售单打印", [] { Frm汽配销售单打印::Run(); });
    RegisterWindow("Frm汽配销售出库确认单", [] { Frm汽配销售出库确认单::Run(); });
    // The shorter of two similar names: Frm汽配进货结帐确认单 above has 结帐 in the middle and is another
    // class.
    RegisterWindow("Frm汽配进货确认单", [] { Frm汽配进货确认单::Run(); });
    RegisterWindow("Frm汽配进货单打印", [] { Frm汽配进货单打印::Run(); });
    RegisterWindow("Frm选择汽配采购订单", [] { Frm选择汽配采购订单::Run(); });
    RegisterWindow("Frm汽配进货审核", [] { Frm汽配进货审核::Run(); });
    RegisterWindow("Frm汽配进货商品历史价格", [] { Frm汽配进货商品历史价格::Run(); });
    // 进货单查询 here and 进货订单查询 further down are two windows, told apart by the single character 订.
    RegisterWindow("Frm汽配进货单查询", [] { Frm汽配进货单查询::Run(); });
    RegisterWindow("Frm汽配进货结帐查询", [] { Frm汽配进货结帐查询::Run(); });
    RegisterWindow("Frm汽配进货配件明细表", [] { Frm汽配进货配件明细表::Run(); });
    RegisterWindow("Frm汽配进货营业分析", [] { Frm汽配进货营业分析::Run(); });
    RegisterWindow("Frm汽配进货单编辑", [] { Frm汽配进货单编辑::Run(); });
    // Registered apart from Frm汽配进货单编辑, whose whole name it extends by 数量. The sales documents
    // have the same pair further down, with 销售 in place of 进货.
    RegisterWindow("Frm汽配进货单编辑数量", [] { Frm汽配进货单编辑数量::Run(); });
    RegisterWindow("Frm汽配进货结帐", [] { Frm汽配进货结帐::Run(); });
    RegisterWindow("Frm汽配进货结帐打印", [] { Frm汽配进货结帐打印::Run(); });
    // payables and supplier accounts
    RegisterWindow("Frm汽配进货应付款", [] { Frm汽配进货应付款::Run(); });
    RegisterWindow("Frm汽配进货供应商帐目", [] { Frm汽配进货供应商帐目::Run(); });
    RegisterWindow("Frm汽配进货供应商单据表", [] { Frm汽配进货供应商单据表::Run(); });

    RegisterWindow("Frm汽配进货订单查询", [] { Frm汽配进货订单查询::Run(); });
    // Opened by class name with the value their opener handed over first (Hand).
    RegisterWindow("Frm汽配进货订单完成明细查询打印", [] { Frm汽配进货订单完成明细查询打印::RunHanded(); });
    // RunHanded takes no argument, and the lambda captures nothing, so the opener's value cannot
    // travel through this call. It has to be handed over before the name is opened. Turning this
    // into Run to match its neighbours would bypass the entry point meant for the handed value.
    RegisterWindow("Frm汽配进货明细查询打印", [] { Frm汽配进货明细查询打印::RunHanded(); });
    RegisterWindow("Frm汽配销售单编辑", [] { Frm汽配销售单编辑::Run(); });
    RegisterWindow("Frm汽配销售单编辑数量", [] { Frm汽配销售单编辑数量::Run(); });
    // The purchasing reports: journal, business report, document list, order completion.
    RegisterWindow("Frm汽配进货流水帐", [] { Frm汽配进货流水帐::Run(); });
    RegisterWindow("Frm汽配进货营业统计报告", [] { Frm汽配进货营业统计报告::Run(); });
    RegisterWindow("Frm汽配进货明细清单", [] { Frm汽配进货明细清单::Run(); });
    // The screen without 打印 starts through Run and so needs no handed value at this point, unlike
    // its longer-named counterpart above. The same split holds for Frm汽配进货明细查询 and its 打印 window.
    RegisterWindow("Frm汽配进货订单完成明细查询", [] { Frm汽配进货订单完成明细查询::Run(); });
    RegisterWindow("Frm汽配进货明细查询", [] { Frm汽配进货明细查询::Run(); });
    RegisterWindow("Frm汽配进货入库明细统计", [] { Frm汽配进货入库明细统计::Run(); });
    RegisterWindow("Frm汽配进货分类统计", [] { Frm汽配进货分类统计::Run(); });
    // Stocktaking
    RegisterWindow("Frm库存盘点", [] { Frm库存盘点::Run(); });
    RegisterWindow("Frm库存盘点编辑", [] { Frm库存盘点编辑::Run(); });
    RegisterWindow("Frm库存盘点编辑数量", [] { Frm库存盘点编辑数量::Run(); });
    RegisterWindow("Frm库存盘点商品查询", [] { Frm库存盘点商品查询::Run(); });
    // Stock movement queries
    RegisterWindow("Frm库存调拨单查询", [] { Frm库存调拨单查询::Run(); });
    // The entries of this group come in pairs, first 单查询 and then 商品查询, for 调拨, 领料, 报损 and 内部出入库.
    // A further kind following the pattern needs two classes, two includes and two lines here.
    RegisterWindow("Frm库存调拨商品查询", [] { Frm库存调拨商品查询::Run(); });
    RegisterWindow("Frm库存领料单查询", [] { Frm库存领料单查询::Run(); });
    RegisterWindow("Frm库存领料商品查询", [] { Frm库存领料商品查询::Run(); });
    RegisterWindow("Frm库存报损单查询", [] { Frm库存报损单查询::Run(); });
    RegisterWindow("Frm库存报损商品查询", [] { Frm库存报损商品查询::Run(); });
    RegisterWindow("Frm库存内部出入库单查询", [] { Frm库存内部出入库单查询::Run(); });
    RegisterWindow("Frm库存内部出入库商品查询", [] { Frm库存内部出入库商品查询::Run(); });
    // Stock reports: category statistics, shortage and overstock lists
    RegisterWindow("Frm库存分类统计", [] { Frm库存分类统计::Run(); });
    RegisterWindow("Frm库存商品缺货表", [] { Frm库存商品缺货表::Run(); });
    RegisterWindow("Frm库存商品超储表", [] { Frm库存商品超储表::Run(); });
    // The issue reports
    RegisterWindow("Frm汽配销售流水帐", [] { Frm汽配销售流水帐::Run(); });
    RegisterWindow("Frm汽配销售明细清单", [] { Frm汽配销售明细清单::Run(); });
    RegisterWindow("Frm汽配销售单明细", [] { Frm汽配销售单明细::Run(); });
    RegisterWindow("Frm汽配销售商品历史价格", [] { Frm汽配销售商品历史价格::Run(); });
    // Stock changes
    RegisterWindow("Frm库存变动", [] { Frm库存变动::Run(); });
    // Watch the word order: 库存商品变动 is this window, while 库存变动 and 库存变动明细 are the entries on either
    // side of it.
    RegisterWindow("Frm库存商品变动", [] { Frm库存商品变动::Run(); });
    RegisterWindow("Frm库存变动明细", [] { Frm库存变动明细::Run(); });
    // Split and bundle documents
    RegisterWindow("Frm库存拆分捆绑", [] { Frm库存拆分捆绑::Run(); });
    RegisterWindow("Frm库存拆分捆绑编辑", [] { Frm库存拆分捆绑编辑::Run(); });
    RegisterWindow("Frm库存拆分捆绑查询", [] { Frm库存拆分捆绑查询::Run(); });
    // Runs after the registrations above have returned, so those entries are already made when it
    // starts. Nothing here catches exceptions: if one of the calls above throws, this one is not
    // reached and the table stays partly filled.
    RegisterWindowPages();
}
