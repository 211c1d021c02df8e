#pragma once
// The variables that windows hand to each other for the whole run. Every text
// starts empty, every number 0, every Boolean false, until the start-up
// readers or a window set them.
#include "common/NamedValues.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>

using Colour = std::uint32_t;  // red in the low byte, then green, then blue

// Field names of the width and print-layout records, in record order.
inline const std::array<const char*, 18> kCashWidthNames{
    "编码", "名称", "份数", "单位", "单价", "分类", "代码", "折扣", "日期",
    "时间", "经办人", "提成", "备注", "台号", "类型", "部门", "卡号", "会员名称"};
inline const std::array<const char*, 24> kGoodsWidthNames{
    "编码", "型号", "名称", "规格", "品牌", "车型", "单位", "产地",
    "明细仓库", "分类", "代码", "颜色", "明细备注", "摘要", "保质期", "库位",
    "客户名称", "单据编号", "备注", "单据仓库", "单据类型", "车牌号码", "车辆品牌", "机位名称"};
inline const std::array<const char*, 29> kCustomerWidthNames{
    "客户名称", "拼音缩写", "客户性质", "客户阶段", "客户状态", "客户级别", "客户来源", "行业类别",
    "电话", "传真", "省地区", "区县市", "地区市场", "详细地址", "邮编", "网址", "税号", "开户行",
    "银行帐号", "联系人", "职务", "手机", "电子邮箱", "业务员", "备注", "登入日期", "会员卡编号",
    "最大折扣", "会员类型"};
inline const std::array<const char*, 9> kCashPrintWidthNames{
    "名称", "单位", "单价", "数量", "金额", "经办人", "编号", "分类", "台号"};
inline const std::array<const char*, 22> kPrintWidthNames{
    "序号", "编码", "型号", "名称", "规格", "品牌", "车型", "单位", "产地", "仓库", "分类",
    "客户名称", "单号", "数量", "金额", "类型", "姓名", "备注", "车牌号码", "车辆品牌", "车辆型号", "颜色"};

struct CashPrintLayout {
    NamedValues<std::int16_t, 9> widths{kCashPrintWidthNames};
    std::int16_t 行数 = 0;
    QString 打印机;  // empty: the default printer
};

struct PrintPageSettings {
    std::int16_t 左眉 = 0, 右眉 = 0, 上眉 = 0, 下眉 = 0;
    std::int16_t 日期 = 0;
    std::int32_t 标题大小 = 0;
    std::int16_t 字大小 = 0;
};

// ---- settings of the workstation and of the system ----
inline QString CurDept;
inline QString CurWarehouse;
inline QString DataRoot;
inline QString DataRootSetting;
inline std::int16_t NetAllowed = 0;
inline bool NetMode = false;
inline QString ShopName;
inline QString VenueName;
inline std::int16_t Decimals = 0;
inline std::int16_t GridFontSize = 0;
inline std::int16_t QueryDays = 0;
inline QTime DayEndTime = QTime(0, 0, 0);
inline std::int32_t RefreshInterval = 0;
inline std::int16_t SalesCommission = 0;
inline bool VodUser = false;
inline std::int16_t BillPrintGifts = 0;
inline std::int16_t SlipParam = 0;
inline std::int16_t SlipWidth = 0;
inline std::int16_t KtvOutputOn = 0;
inline std::int16_t DishInputMode = 0;
inline QString WorkstationName;
inline std::int16_t SalesPrintRows = 0;
inline std::array<double, 3> PriceRates{0, 0, 0};
inline std::int16_t QtyChars = 0;
inline std::int16_t MoneyChars = 0;
inline std::int16_t NameChars = 0;
inline std::array<bool, 11> SysChoice{};        // elements 1 to 10
inline std::array<QString, 13> ItemCaptions{};  // elements 1 to 12
inline QString ItemCaption12;

// ---- colours ----
inline Colour FormBackColor = 0;
inline Colour GridColor = 0;
inline Colour GridIdleColor = 0;
inline Colour AreaColor = 0;
inline Colour MenuColor = 0;

// ---- the logged-in operator ----
inline std::int32_t CurEmployeeId = 0;
inline std::int32_t EmployeeId = 0;
inline QString CurEmployeeName;
inline QString CurPassword;  // never holds the typed text: only whether someone is logged in
inline QString OperatorName;
inline bool FirstUseLogin = false;  // the first-use user is logged in (the staff table was empty)
inline std::int16_t DiscountLimit = 0;
inline QString WaiterName;

// ---- the main window's size ----
inline std::int16_t MainWindowState = 0;
inline std::int32_t MainHeight = 0;
inline std::int32_t MainWidth = 0;

// ---- the selected table and its bill (front desk) ----
inline std::int32_t SessionId = 0;
inline std::int32_t TableId = 0;
inline QString TableNo;
inline QString WorkDept;
inline QString DeptSuffix;
inline QString BillNo;
inline QString BillMode;
inline QString BillCashier;
inline QString BillPayMethod;
inline double BillDue = 0, BillSubtotal = 0, BillFixedSubtotal = 0, BillDiscount = 0;
inline std::int16_t BillDiscountPct = 0;
inline double BillTotal = 0, BillReceived = 0, BillMinCharge = 0, BillGiftTotal = 0, BillRoomFee = 0;
inline bool BillFree = false;
inline double BillPrepaid = 0;
inline QString BillOpenDate, BillOpenTime, BillEndDate, BillEndTime;

// ---- the table chooser of the banquet buttons ----
inline std::int16_t TableChooseMode = 0;  // 1 free tables (增台), 2 open tables (并台)
inline QString ChosenTables;             // the chosen 台号, comma-separated; empty when none

// ---- hand-over to the dish journal ----
inline QString JournalDish, JournalUnit;
inline QDateTime JournalFrom, JournalTo;

// ---- dialog hand-over ----
inline QString InputPrompt;
inline QString InputTitle;
inline QString InputDefault;
inline QString InputResult;
inline bool InputOK = false;
inline bool InputPassword = false;  // the next Frm输入 masks its text; cleared when it closes
inline std::int32_t QtyStockId = 0;
inline QString QtyHandler, QtyRemark;
inline std::int16_t QtyKind = 0;
inline QDateTime DateSel;
inline QString PrintKey;
inline QString GridKey;
inline bool DataChanged = false;
inline QString DetailSessionId;  // 库编号 of the card charge whose settled bill is shown
inline std::int32_t MemberId = 0;  // 编号 of the card the card editor edits
inline QString TopUpCardNo;        // 卡号 of the card the top-up window books on
inline std::int32_t ReservationId = 0;  // 编号 of the reservation the reservation editor edits
inline bool ConfirmOK = false;
inline bool SettleBySupplier = false;  // the payment confirmation shows the supplier settlement (else one document)
inline std::int32_t GridRow = 0;
inline std::int32_t DishId = 0;
inline std::int32_t CashEntryId = 0;  // 编号 of the cash book entry the entry editor edits

// ---- pickers ----
inline std::int16_t PickMode = 0;
inline QString PickWarehouse;
inline bool PickOK = false;
inline std::int32_t StockId = 0;
inline QString StockName, StockCode;
inline bool StockChanged = false;  // the goods item editor saved, added or deleted a row
inline std::int16_t PartnerKind = 0;
inline bool PartnerOK = false;
inline QString PartnerName;
inline std::int32_t PartnerId = 0;
inline QString PartnerTypeCode;
inline std::int32_t CustId = 0;
inline QString CustTypeName, CustTypeCode;  // the customer type confirmed in its picker
inline std::int32_t OrderPartnerId = 0;
inline std::int16_t OrderPickMode = 0;
inline std::int32_t PickedOrderId = 0;
inline QString PickedOrderNo;
inline QString PickedCatName, PickedCatCode;
inline QString PickedSummaryName, PickedSummaryCode;  // the summary code confirmed in its picker

// ---- documents and goods looked up (back office) ----
inline std::int16_t DocMode = 0;
inline std::int32_t DocId = 0;
inline std::int32_t SaleDocId = 0;
inline std::int32_t SaleLineId = 0;  // the requisition line the line dialog edits
inline std::int32_t LineId = 0;
inline QString LineDocType;
inline QString NewDocNo;
inline QString NewSaleDocNo;  // the requisition number just taken for a new requisition
// The row a list's 添加 has just made (its table and 编号), until an editor opens on it.
struct NewRowMark {
    QString table;
    qint64 id = 0;
};
inline NewRowMark NewRow;
inline void MarkNewRow(const QString& table, qint64 id) { NewRow = {table, id}; }
// Whether the editor opening on row id of table has the row a list has just added; the mark is taken.
inline bool TakeNewRow(const QString& table, qint64 id) {
    if (id == 0 || NewRow.id != id || NewRow.table != table) return false;
    NewRow = {};
    return true;
}
inline QString LookupCode, LookupName;
inline QString PurHistCode, SaleHistCode;

struct PurListFilterT {
    QString startDate, endDate, salesman, supplier;
    std::int16_t settled = 0;  // 0 all, 1 settled, 2 not settled
};
struct SaleListFilterT {
    QString startDate, endDate, salesman, customer, workstation;
    std::int16_t settled = 0;
};
inline PurListFilterT PurListFilter;
inline SaleListFilterT SaleListFilter;
inline std::array<QString, 13> CustFilter{};

// ---- column widths and print layouts ----
inline NamedValues<std::int16_t, 18> CashWidths{kCashWidthNames};
inline NamedValues<std::int16_t, 24> GoodsWidths{kGoodsWidthNames};
inline NamedValues<std::int32_t, 29> CustomerWidths{kCustomerWidthNames};
inline CashPrintLayout CashPrintWidths;
inline NamedValues<std::int16_t, 22> PrintWidths{kPrintWidthNames};
inline PrintPageSettings PrintPage;

// Every variable above back to its start value (a test's fresh start). A variable added above
// is added there too.
void ResetSharedVars();
