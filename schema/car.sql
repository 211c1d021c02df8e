-- generation: 2
-- car.mdb: staff and rights, lookup lists, document counters and price markups,
-- goods item captions, goods and stock, purchasing, requisitions and the cash book.

-- Row n is parameter n, counters hold the last number issued.
-- @positional
CREATE TABLE 基本参数 (
    名称 TEXT COLLATE NOCASE,
    内容 TEXT COLLATE NOCASE
);
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '0');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('进货单号', '0');
INSERT INTO 基本参数 (名称, 内容) VALUES ('销售单号', '0');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('批发价加价率', '15');
INSERT INTO 基本参数 (名称, 内容) VALUES ('代理价加价率', '10');
INSERT INTO 基本参数 (名称, 内容) VALUES ('零售价加价率', '30');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('查询缺省天数', '30');
INSERT INTO 基本参数 (名称, 内容) VALUES ('小数点位数', '2');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '0');
INSERT INTO 基本参数 (名称, 内容) VALUES ('销售单打印行数', '0');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '0');
INSERT INTO 基本参数 (名称, 内容) VALUES ('显示字大小', '10');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '0');
INSERT INTO 基本参数 (名称, 内容) VALUES ('销售凭证', '0');
INSERT INTO 基本参数 (名称, 内容) VALUES ('采购凭证', '0');
INSERT INTO 基本参数 (名称, 内容) VALUES ('', '');
INSERT INTO 基本参数 (名称, 内容) VALUES ('库存商品编号', '0');

-- Captions of the goods fields, shown in every goods grid heading. The flags say
-- in which kind of business the caption editor lists the row.
-- @positional
CREATE TABLE 商品项目表 (
    名称 TEXT COLLATE NOCASE,
    显示 TEXT COLLATE NOCASE,
    餐饮娱乐 BOOLEAN DEFAULT 0,
    商业管理 BOOLEAN DEFAULT 0,
    汽车行业 BOOLEAN DEFAULT 0
);
INSERT INTO 商品项目表 (名称, 显示, 餐饮娱乐, 商业管理, 汽车行业) VALUES ('编码', '编码', 1, 1, 1);
INSERT INTO 商品项目表 (名称, 显示, 餐饮娱乐, 商业管理, 汽车行业) VALUES ('型号', '型号', 1, 1, 1);
INSERT INTO 商品项目表 (名称, 显示, 餐饮娱乐, 商业管理, 汽车行业) VALUES ('名称', '名称', 1, 1, 1);
INSERT INTO 商品项目表 (名称, 显示, 餐饮娱乐, 商业管理, 汽车行业) VALUES ('规格', '规格', 1, 1, 1);
INSERT INTO 商品项目表 (名称, 显示, 餐饮娱乐, 商业管理, 汽车行业) VALUES ('品牌', '品牌', 1, 1, 1);
INSERT INTO 商品项目表 (名称, 显示, 餐饮娱乐, 商业管理, 汽车行业) VALUES ('车型', '车型', 0, 0, 1);
INSERT INTO 商品项目表 (名称, 显示, 餐饮娱乐, 商业管理, 汽车行业) VALUES ('单位', '单位', 1, 1, 1);
INSERT INTO 商品项目表 (名称, 显示, 餐饮娱乐, 商业管理, 汽车行业) VALUES ('产地', '产地', 1, 1, 1);
INSERT INTO 商品项目表 (名称, 显示, 餐饮娱乐, 商业管理, 汽车行业) VALUES ('仓库', '仓库', 1, 1, 1);
INSERT INTO 商品项目表 (名称, 显示, 餐饮娱乐, 商业管理, 汽车行业) VALUES ('分类', '分类', 1, 1, 1);
INSERT INTO 商品项目表 (名称, 显示, 餐饮娱乐, 商业管理, 汽车行业) VALUES ('代码', '代码', 1, 1, 1);
INSERT INTO 商品项目表 (名称, 显示, 餐饮娱乐, 商业管理, 汽车行业) VALUES ('保质期', '保质期', 1, 1, 1);
INSERT INTO 商品项目表 (名称, 显示, 餐饮娱乐, 商业管理, 汽车行业) VALUES ('颜色', '颜色', 1, 1, 1);

-- Operators. The password column must stay off the visible grid positions.
CREATE TABLE 员工档案 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    姓名 TEXT COLLATE NOCASE,
    出生 DATETEXT,
    性别 TEXT COLLATE NOCASE,
    部门 TEXT COLLATE NOCASE,
    职务 TEXT COLLATE NOCASE,
    录用日期 DATETEXT,
    电话 TEXT COLLATE NOCASE,
    折扣限制 INTEGER,
    邮编 TEXT COLLATE NOCASE,
    地址 TEXT COLLATE NOCASE,
    密码 TEXT COLLATE NOCASE,
    密级 TEXT COLLATE NOCASE,
    系统设置 BOOLEAN DEFAULT 0,
    收银操作 BOOLEAN DEFAULT 0,
    折扣操作 BOOLEAN DEFAULT 0,
    菜单编辑 BOOLEAN DEFAULT 0,
    查询 BOOLEAN DEFAULT 0,
    统计 BOOLEAN DEFAULT 0,
    会员管理 BOOLEAN DEFAULT 0,
    历史删除 BOOLEAN DEFAULT 0,
    菜单登入 BOOLEAN DEFAULT 0,
    开机操作 BOOLEAN DEFAULT 0,
    汇总 BOOLEAN DEFAULT 0,
    退出系统 BOOLEAN DEFAULT 0,
    库存管理 BOOLEAN DEFAULT 0,
    内部帐务 BOOLEAN DEFAULT 0,
    采购结帐 BOOLEAN DEFAULT 0,
    部门切换 BOOLEAN DEFAULT 0,
    咨客管理 BOOLEAN DEFAULT 0,
    出品控制 BOOLEAN DEFAULT 0,
    汽配审核 BOOLEAN DEFAULT 0,
    汽配结帐 BOOLEAN DEFAULT 0,
    汽配作废 BOOLEAN DEFAULT 0,
    汽配查询 BOOLEAN DEFAULT 0,
    汽配统计 BOOLEAN DEFAULT 0,
    汽配采购 BOOLEAN DEFAULT 0,
    内部出入库 BOOLEAN DEFAULT 0,
    汽配销售 BOOLEAN DEFAULT 0
);

-- Cash book: the entry list binds its grid to these columns by position.
CREATE TABLE 内部帐务 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    日期 DATETEXT,
    单据编号 TEXT COLLATE NOCASE,
    摘要 TEXT COLLATE NOCASE,
    付款方式 TEXT COLLATE NOCASE,
    票据号码 TEXT COLLATE NOCASE,
    金额 DOUBLE DEFAULT 0,
    经办人 TEXT COLLATE NOCASE,
    备注 TEXT COLLATE NOCASE,
    摘要代码 TEXT COLLATE NOCASE,
    内容 TEXT COLLATE NOCASE,
    分类 TEXT COLLATE NOCASE,
    支出 DOUBLE DEFAULT 0,
    收入 DOUBLE DEFAULT 0
);
CREATE INDEX 内部帐务_日期 ON 内部帐务 (日期);
CREATE INDEX 内部帐务_摘要代码 ON 内部帐务 (摘要代码);

-- Cash book summary codes, a code tree; the first row stands for all codes.
CREATE TABLE 内部帐务分类 (
    父代号 TEXT COLLATE NOCASE,
    代号 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE
);
INSERT INTO 内部帐务分类 (父代号, 代号, 名称) VALUES ('', 'C1', '所有摘要');

-- Lookup lists: a hidden key first, then the name that other tables copy.
CREATE TABLE 部门 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    部门 TEXT COLLATE NOCASE
);
CREATE TABLE 职务 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    职务 TEXT COLLATE NOCASE
);
CREATE TABLE 仓库表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    仓库 TEXT COLLATE NOCASE
);
INSERT INTO 仓库表 (仓库) VALUES ('总仓');

-- Goods stock: one row per goods item and warehouse; numbers default to 0, the two special-price switches to false.
CREATE TABLE 库存表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    编码 TEXT COLLATE NOCASE,
    型号 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE,
    规格 TEXT COLLATE NOCASE,
    代码 TEXT COLLATE NOCASE,
    库位 TEXT COLLATE NOCASE,
    条形码 TEXT COLLATE NOCASE,
    车型 TEXT COLLATE NOCASE,
    颜色 TEXT COLLATE NOCASE,
    产地 TEXT COLLATE NOCASE,
    品牌 TEXT COLLATE NOCASE,
    单位 TEXT COLLATE NOCASE,
    分类 TEXT COLLATE NOCASE,
    分类代码 TEXT COLLATE NOCASE,
    仓库 TEXT COLLATE NOCASE,
    数量 DOUBLE DEFAULT 0,
    金额 DOUBLE DEFAULT 0,
    成本 DOUBLE DEFAULT 0,
    批发价 DOUBLE DEFAULT 0,
    代理价 DOUBLE DEFAULT 0,
    另售价 DOUBLE DEFAULT 0,
    上限 DOUBLE DEFAULT 0,
    下限 DOUBLE DEFAULT 0,
    数量提成额 DOUBLE DEFAULT 0,
    营业额提成率 DOUBLE DEFAULT 0,
    毛利提成率 DOUBLE DEFAULT 0,
    是否特价 BOOLEAN DEFAULT 0,
    特价期限 BOOLEAN DEFAULT 0,
    特价 DOUBLE DEFAULT 0,
    特价开始日期 DATETEXT,
    特价结束日期 DATETEXT,
    特价开始时间 TIMETEXT,
    特价结束时间 TIMETEXT,
    进货价 DOUBLE DEFAULT 0,
    税率 DOUBLE DEFAULT 0,
    发动机 TEXT COLLATE NOCASE,
    定义编号 TEXT COLLATE NOCASE,
    定义名称 TEXT COLLATE NOCASE,
    实际数量 DOUBLE DEFAULT 0,
    盘盈数 DOUBLE DEFAULT 0,
    盘盈额 DOUBLE DEFAULT 0,
    盘存日期 DATETEXT,
    上期结余 DOUBLE DEFAULT 0
);
CREATE INDEX 库存表_编码仓库 ON 库存表 (编码, 仓库);
-- The goods picker's item list groups by these columns: read in index order, without a sort.
CREATE INDEX 库存表_商品 ON 库存表 (编码, 型号, 名称, 规格, 产地, 车型, 品牌, 分类, 颜色, 代码);
-- The stock overview and the stock change summary group by these columns and sum the last two: read from the index
-- in its order, without a sort and without the rows.
CREATE INDEX 库存表_变动 ON 库存表 (编码, 型号, 名称, 规格, 单位, 成本, 另售价, 分类, 数量, 金额);
-- The stock category statistics: the rows in stock read in category order without the rows, totalled per category
-- (within a warehouse) or per category and warehouse, then per warehouse (within a category subtree). One index only:
-- every stock posting writes it. Its condition is spelt 0.0 so that only those statements, which spell it so, read
-- it: every other statement over the rows in stock keeps its plan.
CREATE INDEX 库存表_分类统计 ON 库存表 (分类, 仓库, 分类代码, 数量, 金额) WHERE 数量 > 0.0;

-- Goods categories: a tree of keys (C1, C1-0001 ...); the first row in key order stands for all goods.
CREATE TABLE 商品分类 (
    父代号 TEXT COLLATE NOCASE,
    代号 TEXT COLLATE NOCASE UNIQUE,
    名称 TEXT COLLATE NOCASE
);
INSERT INTO 商品分类 (父代号, 代号, 名称) VALUES ('', 'C1', '所有商品');

-- Payment types: a hidden key, then the name. Settlement starts at 现金 and charges a card for 记帐.
CREATE TABLE 付款方式 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    付款方式 TEXT COLLATE NOCASE
);
INSERT INTO 付款方式 (付款方式) VALUES ('现金');
INSERT INTO 付款方式 (付款方式) VALUES ('记帐');

-- Purchase-side document types: the editor offers the 内部 ones in internal in/out documents
-- and the 报损报溢 ones in loss and overflow documents.
CREATE TABLE 进货类型 (
    类型 TEXT COLLATE NOCASE,
    内部 BOOLEAN DEFAULT 0,
    报损报溢 BOOLEAN DEFAULT 0
);
INSERT INTO 进货类型 (类型, 内部, 报损报溢) VALUES ('订货', 0, 0);
INSERT INTO 进货类型 (类型, 内部, 报损报溢) VALUES ('进货', 0, 0);
INSERT INTO 进货类型 (类型, 内部, 报损报溢) VALUES ('进货退货', 0, 0);
INSERT INTO 进货类型 (类型, 内部, 报损报溢) VALUES ('赠进', 1, 0);
INSERT INTO 进货类型 (类型, 内部, 报损报溢) VALUES ('借入', 1, 0);
INSERT INTO 进货类型 (类型, 内部, 报损报溢) VALUES ('借出归还', 1, 0);
INSERT INTO 进货类型 (类型, 内部, 报损报溢) VALUES ('借入归还', 1, 0);
INSERT INTO 进货类型 (类型, 内部, 报损报溢) VALUES ('赠出', 1, 0);
INSERT INTO 进货类型 (类型, 内部, 报损报溢) VALUES ('借出', 1, 0);
INSERT INTO 进货类型 (类型, 内部, 报损报溢) VALUES ('报损', 0, 1);
INSERT INTO 进货类型 (类型, 内部, 报损报溢) VALUES ('报溢', 0, 1);
INSERT INTO 进货类型 (类型, 内部, 报损报溢) VALUES ('调拨', 0, 0);

-- Purchase-side document headers, 20 columns; the list and audit grids bind by position.
CREATE TABLE 进库表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    类型 TEXT COLLATE NOCASE,
    订货单号 TEXT COLLATE NOCASE,
    采购单号 TEXT COLLATE NOCASE,
    供应商 TEXT COLLATE NOCASE,
    日期 DATETEXT,
    仓库 TEXT COLLATE NOCASE,
    金额 DOUBLE DEFAULT 0,
    总项数 INTEGER DEFAULT 0,
    总数量 DOUBLE DEFAULT 0,
    小计 DOUBLE DEFAULT 0,
    折扣 DOUBLE DEFAULT 0,
    业务员 TEXT COLLATE NOCASE,
    仓管员 TEXT COLLATE NOCASE,
    入库 BOOLEAN DEFAULT 0,
    结清 BOOLEAN DEFAULT 0,
    供应商编号 INTEGER DEFAULT 0,
    客户名称 TEXT COLLATE NOCASE,
    摘要 TEXT COLLATE NOCASE,
    备注 TEXT COLLATE NOCASE
);
CREATE INDEX 进库表_日期 ON 进库表 (日期);
-- The receipts and returns still to pay, by kind in 编号 order: their lists count and page along it
-- without reading the table.
CREATE INDEX 进库表_未结清 ON 进库表 (类型, 编号, 日期) WHERE coalesce(结清,0)=0;

-- Purchase-side lines; grids bind by position (编码 3 ... 备注 23). A split copies columns 2 to 24.
CREATE TABLE 进货明细 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    总单编号 INTEGER DEFAULT 0,
    编码 TEXT COLLATE NOCASE,
    型号 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE,
    规格 TEXT COLLATE NOCASE,
    品牌 TEXT COLLATE NOCASE,
    车型 TEXT COLLATE NOCASE,
    发动机 TEXT COLLATE NOCASE,
    产地 TEXT COLLATE NOCASE,
    数量 DOUBLE DEFAULT 0,
    单位 TEXT COLLATE NOCASE,
    进货价 DOUBLE DEFAULT 0,
    库编号 INTEGER DEFAULT 0,
    分类 TEXT COLLATE NOCASE,
    分类代码 TEXT COLLATE NOCASE,
    税率 DOUBLE DEFAULT 0,
    含税单价 DOUBLE DEFAULT 0,
    代码 TEXT COLLATE NOCASE,
    审核 BOOLEAN DEFAULT 0,
    保质期 TEXT COLLATE NOCASE,
    颜色 TEXT COLLATE NOCASE,
    备注 TEXT COLLATE NOCASE,
    仓库 TEXT COLLATE NOCASE,
    尺码定义 TEXT COLLATE NOCASE,
    成本 DOUBLE DEFAULT 0,
    另售价 DOUBLE DEFAULT 0,
    批发价 DOUBLE DEFAULT 0,
    代理价 DOUBLE DEFAULT 0,
    上限 DOUBLE DEFAULT 0,
    下限 DOUBLE DEFAULT 0
);
CREATE INDEX 进货明细_总单编号 ON 进货明细 (总单编号);
CREATE INDEX 进货明细_编码 ON 进货明细 (编码);

-- Supplier payments.
CREATE TABLE 进货结帐单 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    日期 DATETEXT,
    进货单编号 INTEGER DEFAULT 0,
    采购单号 TEXT COLLATE NOCASE,
    供应商 TEXT COLLATE NOCASE,
    供应商编号 INTEGER DEFAULT 0,
    本次付款 DOUBLE DEFAULT 0,
    付款方式 TEXT COLLATE NOCASE,
    经手人 TEXT COLLATE NOCASE,
    备注 TEXT COLLATE NOCASE,
    帐单凭证 TEXT COLLATE NOCASE,
    摘要 TEXT COLLATE NOCASE,
    结清 BOOLEAN DEFAULT 0,
    标志 BOOLEAN DEFAULT 0
);
CREATE INDEX 进货结帐单_进货单编号 ON 进货结帐单 (进货单编号);
CREATE INDEX 进货结帐单_日期 ON 进货结帐单 (日期);

-- Purchase plan lines, in the order the plan printout lists them.
CREATE TABLE 进货计划单 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    编码 TEXT COLLATE NOCASE,
    型号 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE,
    规格 TEXT COLLATE NOCASE,
    品牌 TEXT COLLATE NOCASE,
    车型 TEXT COLLATE NOCASE,
    数量 DOUBLE DEFAULT 0,
    单位 TEXT COLLATE NOCASE,
    仓库 TEXT COLLATE NOCASE
);

-- Requisition headers, 25 columns; the list binds by position.
CREATE TABLE 出库表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    日期 DATETEXT,
    时间 TIMETEXT,
    类型 TEXT COLLATE NOCASE,
    订货单号 TEXT COLLATE NOCASE,
    销售单号 TEXT COLLATE NOCASE,
    仓库 TEXT COLLATE NOCASE,
    客户名称 TEXT COLLATE NOCASE,
    小计 DOUBLE DEFAULT 0,
    总项数 INTEGER DEFAULT 0,
    总数量 INTEGER DEFAULT 0,
    金额 DOUBLE DEFAULT 0,
    客户编号 INTEGER DEFAULT 0,
    客户代码 TEXT COLLATE NOCASE,
    业务员 TEXT COLLATE NOCASE,
    出库 BOOLEAN DEFAULT 0,
    结清 BOOLEAN DEFAULT 0,
    仓管员 TEXT COLLATE NOCASE,
    折扣 DOUBLE DEFAULT 0,
    调入仓库 TEXT COLLATE NOCASE,
    摘要 TEXT COLLATE NOCASE,
    备注 TEXT COLLATE NOCASE,
    联系电话 TEXT COLLATE NOCASE,
    送货地址 TEXT COLLATE NOCASE,
    机位名称 TEXT COLLATE NOCASE
);
CREATE INDEX 出库表_日期 ON 出库表 (日期);

-- Requisition lines: the 30 columns the list binds, in its order, then the value the line's issue took out
-- of stock (none while not issued, and on lines issued before it was kept).
CREATE TABLE 出库明细 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    总单编号 INTEGER DEFAULT 0,
    编码 TEXT COLLATE NOCASE,
    型号 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE,
    规格 TEXT COLLATE NOCASE,
    品牌 TEXT COLLATE NOCASE,
    车型 TEXT COLLATE NOCASE,
    发动机 TEXT COLLATE NOCASE,
    产地 TEXT COLLATE NOCASE,
    数量 DOUBLE DEFAULT 0,
    单位 TEXT COLLATE NOCASE,
    单价 DOUBLE DEFAULT 0,
    分类 TEXT COLLATE NOCASE,
    仓库 TEXT COLLATE NOCASE,
    代码 TEXT COLLATE NOCASE,
    税率 DOUBLE DEFAULT 0,
    含税单价 DOUBLE DEFAULT 0,
    库编号 INTEGER DEFAULT 0,
    代销库编号 INTEGER DEFAULT 0,
    审核 BOOLEAN DEFAULT 0,
    单价成本 DOUBLE DEFAULT 0,
    毛利 DOUBLE DEFAULT 0,
    颜色 TEXT COLLATE NOCASE,
    备注 TEXT COLLATE NOCASE,
    尺码定义 TEXT COLLATE NOCASE,
    分类代码 TEXT COLLATE NOCASE,
    数量提成额 DOUBLE DEFAULT 0,
    营业额提成率 DOUBLE DEFAULT 0,
    毛利提成率 DOUBLE DEFAULT 0,
    成本金额 DOUBLE
);
CREATE INDEX 出库明细_总单编号 ON 出库明细 (总单编号);
CREATE INDEX 出库明细_编码 ON 出库明细 (编码);
CREATE INDEX 出库表_类型日期 ON 出库表 (类型, 日期, 出库);

-- Payments of sales-side documents by 出库编号 (出库表.编号); nothing here writes it.
CREATE TABLE 出库结帐单 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    出库编号 INTEGER DEFAULT 0
);
CREATE INDEX 出库结帐单_出库编号 ON 出库结帐单 (出库编号);

-- The sales-side document types, in the order the lists offer them.
CREATE TABLE 出库类型 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    类型 TEXT COLLATE NOCASE
);
INSERT INTO 出库类型 (类型) VALUES ('领用');
INSERT INTO 出库类型 (类型) VALUES ('零售');
INSERT INTO 出库类型 (类型) VALUES ('批发');
INSERT INTO 出库类型 (类型) VALUES ('代理');
INSERT INTO 出库类型 (类型) VALUES ('销售退货');
INSERT INTO 出库类型 (类型) VALUES ('订货');
INSERT INTO 出库类型 (类型) VALUES ('报价');
INSERT INTO 出库类型 (类型) VALUES ('调拨');

-- Emptied with the history; nothing else uses it.
CREATE TABLE 美容材料 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    名称 TEXT COLLATE NOCASE
);

-- Stocktaking sheets; the sheet grid binds by position.
CREATE TABLE 盘点表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    盘点单号 TEXT COLLATE NOCASE,
    日期 DATETEXT,
    仓库 TEXT COLLATE NOCASE,
    盈亏金额 DOUBLE DEFAULT 0,
    经办人 TEXT COLLATE NOCASE,
    确认 BOOLEAN DEFAULT 0,
    备注 TEXT COLLATE NOCASE
);
CREATE INDEX 盘点表_日期 ON 盘点表 (日期);

-- Stocktaking lines; queries join 库存表 by 库存编号, so no goods columns here.
CREATE TABLE 盘点明细 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    盘点表编号 INTEGER DEFAULT 0,
    库存编号 INTEGER DEFAULT 0,
    库存数量 DOUBLE DEFAULT 0,
    盘存数量 DOUBLE DEFAULT 0,
    盈亏数量 DOUBLE DEFAULT 0,
    盈亏金额 DOUBLE DEFAULT 0
);
CREATE INDEX 盘点明细_盘点表编号 ON 盘点明细 (盘点表编号);

-- A sheet being confirmed, unit of work by unit: the last line whose difference has moved its
-- stock row. Gone once the sheet is confirmed.
CREATE TABLE 盘点确认 (
    盘点表编号 INTEGER PRIMARY KEY,
    明细编号 INTEGER DEFAULT 0
);

-- Lookup lists of the goods windows: a hidden key first, then the name that goods rows copy.
CREATE TABLE 计量单位 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    计量单位 TEXT COLLATE NOCASE
);
CREATE TABLE 商品产地 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    商品产地 TEXT COLLATE NOCASE
);
CREATE TABLE 常用品牌 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    品牌 TEXT COLLATE NOCASE
);
CREATE TABLE 颜色 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    颜色 TEXT COLLATE NOCASE
);
CREATE TABLE 车型 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    车型 TEXT COLLATE NOCASE
);

-- The business's lines the requisition printout's footer shows: row 1 the address, 2 the
-- phone, 3 the fax, 4 the postcode.
-- @positional
CREATE TABLE 用户信息表 (
    名称 TEXT COLLATE NOCASE
);
INSERT INTO 用户信息表 (名称) VALUES ('');
INSERT INTO 用户信息表 (名称) VALUES ('');
INSERT INTO 用户信息表 (名称) VALUES ('');
INSERT INTO 用户信息表 (名称) VALUES ('');
-- Sums of closed months beside the purchase and stocktaking lines (common/MonthSums): a
-- store's month is valid while its row here has 有效 1, and then equals the sums of its
-- lines; 有效 below 0 marks a month being recomputed (each time its own mark, so a change
-- meanwhile is seen). The triggers below drop a month's rows in
-- the transaction of every change of its lines, so the file itself keeps them true. 月份
-- is the month's first day; a stale month's store rows stay until it is recomputed.
CREATE TABLE 月汇总 (
    汇总 TEXT COLLATE NOCASE,
    月份 TEXT,
    有效 INTEGER DEFAULT 1,
    PRIMARY KEY (汇总, 月份)
);

-- Posted receipts' and returns' lines per goods item, type, line warehouse and category key:
-- the sums of 数量, 数量 × 进货价 and 数量 × 含税单价.
CREATE TABLE 月汇总进货商品 (
    月份 TEXT,
    编码 TEXT COLLATE NOCASE,
    型号 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE,
    规格 TEXT COLLATE NOCASE,
    车型 TEXT COLLATE NOCASE,
    单位 TEXT COLLATE NOCASE,
    代码 TEXT COLLATE NOCASE,
    类型 TEXT COLLATE NOCASE,
    仓库 TEXT COLLATE NOCASE,
    分类代码 TEXT COLLATE NOCASE,
    数量 DOUBLE,
    金额 DOUBLE,
    含税金额 DOUBLE
);
-- A month reads grouped by the goods item in this order, without a sort.
CREATE INDEX 月汇总进货商品_月份 ON 月汇总进货商品 (月份, 编码, 型号, 名称, 规格, 车型, 单位, 代码);

-- The same lines per category key, type and document warehouse, with their number.
CREATE TABLE 月汇总进货分类 (
    月份 TEXT,
    分类代码 TEXT COLLATE NOCASE,
    类型 TEXT COLLATE NOCASE,
    仓库 TEXT COLLATE NOCASE,
    数量 DOUBLE,
    金额 DOUBLE,
    行数 INTEGER
);
CREATE INDEX 月汇总进货分类_月份 ON 月汇总进货分类 (月份);

-- Receipts, returns and orders per type, posted (入库 1) or not, and purchaser: their number,
-- 小计, 金额 and 金额 - 小计.
CREATE TABLE 月汇总进货单据 (
    月份 TEXT,
    类型 TEXT COLLATE NOCASE,
    入库 INTEGER,
    业务员 TEXT COLLATE NOCASE,
    单数 INTEGER,
    小计 DOUBLE,
    金额 DOUBLE,
    差额 DOUBLE
);
CREATE INDEX 月汇总进货单据_月份 ON 月汇总进货单据 (月份);

-- Runs of closed months within one year, kept beside the month sums so a report over years
-- reads a few stored periods instead of every month: 年初汇总<store> holds the year's months
-- from January up to 月份 (December: the whole year), 年末汇总<store> those from 月份 to
-- December of a closed year. Their columns are the month store's, the sums of its months.
-- A run is valid while its row (汇总 its table) is in 月汇总 with 有效 1; a month that goes stale takes
-- the runs holding it along (the trigger below), whatever made it stale.
CREATE TABLE 年初汇总进货商品 (
    月份 TEXT,
    编码 TEXT COLLATE NOCASE,
    型号 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE,
    规格 TEXT COLLATE NOCASE,
    车型 TEXT COLLATE NOCASE,
    单位 TEXT COLLATE NOCASE,
    代码 TEXT COLLATE NOCASE,
    类型 TEXT COLLATE NOCASE,
    仓库 TEXT COLLATE NOCASE,
    分类代码 TEXT COLLATE NOCASE,
    数量 DOUBLE,
    金额 DOUBLE,
    含税金额 DOUBLE
);
-- A run is read for one 月份 along it alone, already grouped by the goods item.
CREATE INDEX 年初汇总进货商品_月份 ON 年初汇总进货商品 (月份, 编码, 型号, 名称, 规格, 车型, 单位, 代码, 类型, 仓库, 分类代码, 数量, 金额, 含税金额);
CREATE TABLE 年末汇总进货商品 (
    月份 TEXT,
    编码 TEXT COLLATE NOCASE,
    型号 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE,
    规格 TEXT COLLATE NOCASE,
    车型 TEXT COLLATE NOCASE,
    单位 TEXT COLLATE NOCASE,
    代码 TEXT COLLATE NOCASE,
    类型 TEXT COLLATE NOCASE,
    仓库 TEXT COLLATE NOCASE,
    分类代码 TEXT COLLATE NOCASE,
    数量 DOUBLE,
    金额 DOUBLE,
    含税金额 DOUBLE
);
-- A run is read for one 月份 along it alone, already grouped by the goods item.
CREATE INDEX 年末汇总进货商品_月份 ON 年末汇总进货商品 (月份, 编码, 型号, 名称, 规格, 车型, 单位, 代码, 类型, 仓库, 分类代码, 数量, 金额, 含税金额);
CREATE TABLE 年初汇总进货分类 (
    月份 TEXT,
    分类代码 TEXT COLLATE NOCASE,
    类型 TEXT COLLATE NOCASE,
    仓库 TEXT COLLATE NOCASE,
    数量 DOUBLE,
    金额 DOUBLE,
    行数 INTEGER
);
CREATE INDEX 年初汇总进货分类_月份 ON 年初汇总进货分类 (月份);
CREATE TABLE 年末汇总进货分类 (
    月份 TEXT,
    分类代码 TEXT COLLATE NOCASE,
    类型 TEXT COLLATE NOCASE,
    仓库 TEXT COLLATE NOCASE,
    数量 DOUBLE,
    金额 DOUBLE,
    行数 INTEGER
);
CREATE INDEX 年末汇总进货分类_月份 ON 年末汇总进货分类 (月份);
CREATE TABLE 年初汇总进货单据 (
    月份 TEXT,
    类型 TEXT COLLATE NOCASE,
    入库 INTEGER,
    业务员 TEXT COLLATE NOCASE,
    单数 INTEGER,
    小计 DOUBLE,
    金额 DOUBLE,
    差额 DOUBLE
);
CREATE INDEX 年初汇总进货单据_月份 ON 年初汇总进货单据 (月份);
CREATE TABLE 年末汇总进货单据 (
    月份 TEXT,
    类型 TEXT COLLATE NOCASE,
    入库 INTEGER,
    业务员 TEXT COLLATE NOCASE,
    单数 INTEGER,
    小计 DOUBLE,
    金额 DOUBLE,
    差额 DOUBLE
);
CREATE INDEX 年末汇总进货单据_月份 ON 年末汇总进货单据 (月份);
CREATE TRIGGER 月汇总_年内 AFTER DELETE ON 月汇总 WHEN substr(OLD.汇总, 1, 3) = '月汇总' BEGIN
    DELETE FROM 月汇总 WHERE 汇总 = '年初汇总' || substr(OLD.汇总, 4) AND 月份 >= OLD.月份 AND
        月份 <= substr(OLD.月份, 1, 4) || '-12-01';
    DELETE FROM 月汇总 WHERE 汇总 = '年末汇总' || substr(OLD.汇总, 4) AND 月份 >= substr(OLD.月份, 1, 4) || '-01-01' AND
        月份 <= OLD.月份;
END;

-- Stocktaking lines per stock row, sheet warehouse and staff: the sums of 盈亏数量 and 盈亏金额.
CREATE TABLE 月汇总盘点 (
    月份 TEXT,
    库存编号 INTEGER,
    仓库 TEXT COLLATE NOCASE,
    经办人 TEXT COLLATE NOCASE,
    数量 DOUBLE,
    金额 DOUBLE
);
-- Months read along it alone, without the table.
CREATE INDEX 月汇总盘点_月份 ON 月汇总盘点 (月份, 库存编号, 仓库, 经办人, 数量, 金额);
-- Its runs of closed months within a year, as the purchase stores' above.
CREATE TABLE 年初汇总盘点 (
    月份 TEXT,
    库存编号 INTEGER,
    仓库 TEXT COLLATE NOCASE,
    经办人 TEXT COLLATE NOCASE,
    数量 DOUBLE,
    金额 DOUBLE
);
CREATE INDEX 年初汇总盘点_月份 ON 年初汇总盘点 (月份, 库存编号, 仓库, 经办人, 数量, 金额);
CREATE TABLE 年末汇总盘点 (
    月份 TEXT,
    库存编号 INTEGER,
    仓库 TEXT COLLATE NOCASE,
    经办人 TEXT COLLATE NOCASE,
    数量 DOUBLE,
    金额 DOUBLE
);
CREATE INDEX 年末汇总盘点_月份 ON 年末汇总盘点 (月份, 库存编号, 仓库, 经办人, 数量, 金额);

-- A line of a posted document, or a document, changed: its months are stale.
CREATE TRIGGER 进货明细_月汇总_增 AFTER INSERT ON 进货明细 BEGIN
    DELETE FROM 月汇总 WHERE 汇总 IN ('月汇总进货商品', '月汇总进货分类') AND 月份 IN
        (SELECT substr(日期, 1, 7) || '-01' FROM 进库表 WHERE 编号 = NEW.总单编号 AND 入库 = 1);
END;
CREATE TRIGGER 进货明细_月汇总_删 AFTER DELETE ON 进货明细 BEGIN
    DELETE FROM 月汇总 WHERE 汇总 IN ('月汇总进货商品', '月汇总进货分类') AND 月份 IN
        (SELECT substr(日期, 1, 7) || '-01' FROM 进库表 WHERE 编号 = OLD.总单编号 AND 入库 = 1);
END;
CREATE TRIGGER 进货明细_月汇总_改 AFTER UPDATE OF 总单编号, 编码, 型号, 名称, 规格, 车型, 单位, 代码, 仓库, 分类代码, 数量,
    进货价, 含税单价 ON 进货明细 BEGIN
    DELETE FROM 月汇总 WHERE 汇总 IN ('月汇总进货商品', '月汇总进货分类') AND 月份 IN
        (SELECT substr(日期, 1, 7) || '-01' FROM 进库表 WHERE 编号 IN (OLD.总单编号, NEW.总单编号) AND 入库 = 1);
END;
CREATE TRIGGER 进库表_月汇总_增 AFTER INSERT ON 进库表 BEGIN
    DELETE FROM 月汇总 WHERE 月份 = substr(NEW.日期, 1, 7) || '-01' AND
        (汇总 = '月汇总进货单据' OR (汇总 IN ('月汇总进货商品', '月汇总进货分类') AND NEW.入库 = 1));
END;
CREATE TRIGGER 进库表_月汇总_删 AFTER DELETE ON 进库表 BEGIN
    DELETE FROM 月汇总 WHERE 汇总 IN ('月汇总进货商品', '月汇总进货分类', '月汇总进货单据') AND
        月份 = substr(OLD.日期, 1, 7) || '-01';
END;
CREATE TRIGGER 进库表_月汇总_改 AFTER UPDATE OF 类型, 日期, 仓库, 入库, 业务员, 小计, 金额 ON 进库表 BEGIN
    DELETE FROM 月汇总 WHERE 汇总 IN ('月汇总进货商品', '月汇总进货分类', '月汇总进货单据') AND
        月份 IN (substr(OLD.日期, 1, 7) || '-01', substr(NEW.日期, 1, 7) || '-01');
END;

-- A stocktaking line or sheet changed: its months are stale.
CREATE TRIGGER 盘点明细_月汇总_增 AFTER INSERT ON 盘点明细 BEGIN
    DELETE FROM 月汇总 WHERE 汇总 = '月汇总盘点' AND 月份 IN
        (SELECT substr(日期, 1, 7) || '-01' FROM 盘点表 WHERE 编号 = NEW.盘点表编号);
END;
CREATE TRIGGER 盘点明细_月汇总_删 AFTER DELETE ON 盘点明细 BEGIN
    DELETE FROM 月汇总 WHERE 汇总 = '月汇总盘点' AND 月份 IN
        (SELECT substr(日期, 1, 7) || '-01' FROM 盘点表 WHERE 编号 = OLD.盘点表编号);
END;
CREATE TRIGGER 盘点明细_月汇总_改 AFTER UPDATE OF 盘点表编号, 库存编号, 盈亏数量, 盈亏金额 ON 盘点明细 BEGIN
    DELETE FROM 月汇总 WHERE 汇总 = '月汇总盘点' AND 月份 IN
        (SELECT substr(日期, 1, 7) || '-01' FROM 盘点表 WHERE 编号 IN (OLD.盘点表编号, NEW.盘点表编号));
END;
CREATE TRIGGER 盘点表_月汇总_删 AFTER DELETE ON 盘点表 BEGIN
    DELETE FROM 月汇总 WHERE 汇总 = '月汇总盘点' AND 月份 = substr(OLD.日期, 1, 7) || '-01';
END;
CREATE TRIGGER 盘点表_月汇总_改 AFTER UPDATE OF 日期, 仓库, 经办人 ON 盘点表 BEGIN
    DELETE FROM 月汇总 WHERE 汇总 = '月汇总盘点' AND
        月份 IN (substr(OLD.日期, 1, 7) || '-01', substr(NEW.日期, 1, 7) || '-01');
END;

-- Issued requisitions' lines (领用, 出库 1) per goods item and category key: the sums of 数量 and
-- 数量 × 单价, for the requisition goods query's per-goods totals.
CREATE TABLE 月汇总领料商品 (
    月份 TEXT,
    编码 TEXT COLLATE NOCASE,
    型号 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE,
    规格 TEXT COLLATE NOCASE,
    单位 TEXT COLLATE NOCASE,
    分类代码 TEXT COLLATE NOCASE,
    数量 DOUBLE,
    金额 DOUBLE
);
-- Months read along it alone, without the table; a month is rewritten in one place of it.
CREATE INDEX 月汇总领料商品_月份 ON 月汇总领料商品 (月份, 编码, 型号, 名称, 规格, 单位, 分类代码, 数量, 金额);
-- Its runs of closed months within a year, as the purchase stores' above.
CREATE TABLE 年初汇总领料商品 (
    月份 TEXT,
    编码 TEXT COLLATE NOCASE,
    型号 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE,
    规格 TEXT COLLATE NOCASE,
    单位 TEXT COLLATE NOCASE,
    分类代码 TEXT COLLATE NOCASE,
    数量 DOUBLE,
    金额 DOUBLE
);
CREATE INDEX 年初汇总领料商品_月份 ON 年初汇总领料商品 (月份, 编码, 型号, 名称, 规格, 单位, 分类代码, 数量, 金额);
CREATE TABLE 年末汇总领料商品 (
    月份 TEXT,
    编码 TEXT COLLATE NOCASE,
    型号 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE,
    规格 TEXT COLLATE NOCASE,
    单位 TEXT COLLATE NOCASE,
    分类代码 TEXT COLLATE NOCASE,
    数量 DOUBLE,
    金额 DOUBLE
);
CREATE INDEX 年末汇总领料商品_月份 ON 年末汇总领料商品 (月份, 编码, 型号, 名称, 规格, 单位, 分类代码, 数量, 金额);

-- A line of an issued requisition, or a requisition, changed: its months are stale. The header is found by its
-- number ("+" keeps the planner off the kind index, which would read every requisition).
CREATE TRIGGER 出库明细_月汇总_增 AFTER INSERT ON 出库明细 BEGIN
    DELETE FROM 月汇总 WHERE 汇总 = '月汇总领料商品' AND 月份 IN
        (SELECT substr(日期, 1, 7) || '-01' FROM 出库表 WHERE 编号 = NEW.总单编号 AND 出库 = 1 AND 类型 = '领用');
END;
CREATE TRIGGER 出库明细_月汇总_删 AFTER DELETE ON 出库明细 BEGIN
    DELETE FROM 月汇总 WHERE 汇总 = '月汇总领料商品' AND 月份 IN
        (SELECT substr(日期, 1, 7) || '-01' FROM 出库表 WHERE 编号 = OLD.总单编号 AND 出库 = 1 AND 类型 = '领用');
END;
CREATE TRIGGER 出库明细_月汇总_改 AFTER UPDATE OF 总单编号, 编码, 型号, 名称, 规格, 单位, 分类代码, 数量, 单价 ON 出库明细
BEGIN
    DELETE FROM 月汇总 WHERE 汇总 = '月汇总领料商品' AND 月份 IN
        (SELECT substr(日期, 1, 7) || '-01' FROM 出库表 WHERE 编号 IN (OLD.总单编号, NEW.总单编号) AND 出库 = 1 AND
         +类型 = '领用');
END;
CREATE TRIGGER 出库表_月汇总_增 AFTER INSERT ON 出库表 WHEN NEW.出库 = 1 AND NEW.类型 = '领用' BEGIN
    DELETE FROM 月汇总 WHERE 汇总 = '月汇总领料商品' AND 月份 = substr(NEW.日期, 1, 7) || '-01';
END;
CREATE TRIGGER 出库表_月汇总_删 AFTER DELETE ON 出库表 WHEN OLD.出库 = 1 AND OLD.类型 = '领用' BEGIN
    DELETE FROM 月汇总 WHERE 汇总 = '月汇总领料商品' AND 月份 = substr(OLD.日期, 1, 7) || '-01';
END;
CREATE TRIGGER 出库表_月汇总_改 AFTER UPDATE OF 编号, 类型, 日期, 出库 ON 出库表 BEGIN
    DELETE FROM 月汇总 WHERE 汇总 = '月汇总领料商品' AND
        月份 IN (substr(OLD.日期, 1, 7) || '-01', substr(NEW.日期, 1, 7) || '-01');
END;

-- What the suppliers are owed, per month and supplier as spelt (common/MonthSums, purchasing/SupplierAccounts):
-- the posted receipts and returns with the 金额 of those not settled, and the payments, a payment split over
-- documents once (标志 false). Undated rows have no month; they are read from the rows.
CREATE TABLE 月汇总供应商单据 (
    月份 TEXT,
    供应商 TEXT,
    金额 DOUBLE,
    未结金额 DOUBLE,
    未结单数 INTEGER
);
-- Months read along it alone, without the table.
CREATE INDEX 月汇总供应商单据_月份 ON 月汇总供应商单据 (月份, 供应商, 金额, 未结金额, 未结单数);

CREATE TABLE 月汇总供应商付款 (
    月份 TEXT,
    供应商 TEXT,
    付款 DOUBLE
);
CREATE INDEX 月汇总供应商付款_月份 ON 月汇总供应商付款 (月份, 供应商, 付款);
-- Their runs of closed months within one year, as beside the purchase sums above.
CREATE TABLE 年初汇总供应商单据 (
    月份 TEXT,
    供应商 TEXT,
    金额 DOUBLE,
    未结金额 DOUBLE,
    未结单数 INTEGER
);
CREATE INDEX 年初汇总供应商单据_月份 ON 年初汇总供应商单据 (月份, 供应商, 金额, 未结金额, 未结单数);
CREATE TABLE 年末汇总供应商单据 (
    月份 TEXT,
    供应商 TEXT,
    金额 DOUBLE,
    未结金额 DOUBLE,
    未结单数 INTEGER
);
CREATE INDEX 年末汇总供应商单据_月份 ON 年末汇总供应商单据 (月份, 供应商, 金额, 未结金额, 未结单数);
CREATE TABLE 年初汇总供应商付款 (
    月份 TEXT,
    供应商 TEXT,
    付款 DOUBLE
);
CREATE INDEX 年初汇总供应商付款_月份 ON 年初汇总供应商付款 (月份, 供应商, 付款);
CREATE TABLE 年末汇总供应商付款 (
    月份 TEXT,
    供应商 TEXT,
    付款 DOUBLE
);
CREATE INDEX 年末汇总供应商付款_月份 ON 年末汇总供应商付款 (月份, 供应商, 付款);

-- The sums of the two above from the first month up to each month computed (purchasing/SupplierAccounts):
-- valid while its row in 月汇总 (汇总 '月汇总供应商结余') has 有效 1.
CREATE TABLE 月汇总供应商结余 (
    月份 TEXT,
    供应商 TEXT,
    金额 DOUBLE,
    未结金额 DOUBLE,
    未结单数 INTEGER,
    付款 DOUBLE
);
CREATE INDEX 月汇总供应商结余_月份 ON 月汇总供应商结余 (月份, 供应商, 金额, 未结金额, 未结单数, 付款);

-- A posted receipt or return, or a payment, added, removed or changed in what is owed: its months are stale,
-- and the running sums of every month from the earliest of them on.
CREATE TRIGGER 进库表_月汇总供应商_增 AFTER INSERT ON 进库表
    WHEN coalesce(NEW.入库, 0) <> 0 AND NEW.类型 IN ('进货', '进货退货') BEGIN
    DELETE FROM 月汇总 WHERE (汇总 = '月汇总供应商单据' AND 月份 = substr(NEW.日期, 1, 7) || '-01') OR
        (汇总 = '月汇总供应商结余' AND 月份 >= substr(NEW.日期, 1, 7) || '-01');
END;
CREATE TRIGGER 进库表_月汇总供应商_删 AFTER DELETE ON 进库表
    WHEN coalesce(OLD.入库, 0) <> 0 AND OLD.类型 IN ('进货', '进货退货') BEGIN
    DELETE FROM 月汇总 WHERE (汇总 = '月汇总供应商单据' AND 月份 = substr(OLD.日期, 1, 7) || '-01') OR
        (汇总 = '月汇总供应商结余' AND 月份 >= substr(OLD.日期, 1, 7) || '-01');
END;
CREATE TRIGGER 进库表_月汇总供应商_改 AFTER UPDATE OF 类型, 日期, 入库, 结清, 供应商, 金额 ON 进库表
    WHEN (coalesce(OLD.入库, 0) <> 0 AND OLD.类型 IN ('进货', '进货退货')) OR
         (coalesce(NEW.入库, 0) <> 0 AND NEW.类型 IN ('进货', '进货退货')) BEGIN
    DELETE FROM 月汇总 WHERE (汇总 = '月汇总供应商单据' AND
        月份 IN (substr(OLD.日期, 1, 7) || '-01', substr(NEW.日期, 1, 7) || '-01')) OR
        (汇总 = '月汇总供应商结余' AND (月份 >= substr(OLD.日期, 1, 7) || '-01' OR 月份 >= substr(NEW.日期, 1, 7) || '-01'));
END;
CREATE TRIGGER 进货结帐单_月汇总供应商_增 AFTER INSERT ON 进货结帐单 WHEN coalesce(NEW.标志, 0) = 0 BEGIN
    DELETE FROM 月汇总 WHERE (汇总 = '月汇总供应商付款' AND 月份 = substr(NEW.日期, 1, 7) || '-01') OR
        (汇总 = '月汇总供应商结余' AND 月份 >= substr(NEW.日期, 1, 7) || '-01');
END;
CREATE TRIGGER 进货结帐单_月汇总供应商_删 AFTER DELETE ON 进货结帐单 WHEN coalesce(OLD.标志, 0) = 0 BEGIN
    DELETE FROM 月汇总 WHERE (汇总 = '月汇总供应商付款' AND 月份 = substr(OLD.日期, 1, 7) || '-01') OR
        (汇总 = '月汇总供应商结余' AND 月份 >= substr(OLD.日期, 1, 7) || '-01');
END;
CREATE TRIGGER 进货结帐单_月汇总供应商_改 AFTER UPDATE OF 日期, 供应商, 本次付款, 标志 ON 进货结帐单
    WHEN coalesce(OLD.标志, 0) = 0 OR coalesce(NEW.标志, 0) = 0 BEGIN
    DELETE FROM 月汇总 WHERE (汇总 = '月汇总供应商付款' AND
        月份 IN (substr(OLD.日期, 1, 7) || '-01', substr(NEW.日期, 1, 7) || '-01')) OR
        (汇总 = '月汇总供应商结余' AND (月份 >= substr(OLD.日期, 1, 7) || '-01' OR 月份 >= substr(NEW.日期, 1, 7) || '-01'));
END;
