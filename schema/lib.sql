-- generation: 2
-- lib.mdb: one row per table occupancy (libtab), the settled lines (tdrink) and payments (帐单表).

-- Occupancies: opening writes 编号, 台号 and 部门, settlement the rest; 统计日期 stays
-- empty until the bill is settled.
CREATE TABLE libtab (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    台号 TEXT COLLATE NOCASE,
    部门 TEXT COLLATE NOCASE,
    类型 TEXT COLLATE NOCASE,
    人数 INTEGER,
    开房日期 DATETEXT,
    开房时间 TIMETEXT,
    结束日期 DATETEXT,
    结束时间 TIMETEXT,
    折扣 INTEGER,
    房费 DOUBLE,
    酒水费 DOUBLE,
    房费值 DOUBLE,
    价格 DOUBLE,
    优惠值 DOUBLE,
    实收 DOUBLE,
    订金 DOUBLE,
    收银员 TEXT COLLATE NOCASE,
    业务员 TEXT COLLATE NOCASE,
    客户 TEXT COLLATE NOCASE,
    台卡号 TEXT COLLATE NOCASE,
    会员卡号 TEXT COLLATE NOCASE,
    结清 BOOLEAN DEFAULT 0,
    退回 BOOLEAN DEFAULT 0,
    统计日期 DATETEXT
);
CREATE INDEX libtab_统计日期 ON libtab (统计日期);
-- The department summary and the business analysis: the bills' 价格 per day and
-- department, read from the index alone in date order.
CREATE INDEX libtab_统计日期部门价格 ON libtab (统计日期, 部门, 价格);

-- Settled lines, 22 columns. History grids bind by position: 编号 1 ... 输入员 9, 台号 10,
-- 折扣 14, 部门 15, 成本 16, 价格 18, 经办人 19, 备注 20, 提成 21. 编号 is the occupancy as
-- text, 库编号 the same number for joins and deletes.
CREATE TABLE tdrink (
    编号 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE,
    份数 DOUBLE DEFAULT 0,
    单价 DOUBLE DEFAULT 0,
    单位 TEXT COLLATE NOCASE,
    分类 TEXT COLLATE NOCASE,
    日期 DATETEXT,
    时间 TIMETEXT,
    输入员 TEXT COLLATE NOCASE,
    台号 TEXT COLLATE NOCASE,
    确认 BOOLEAN DEFAULT 0,
    分类代码 TEXT COLLATE NOCASE,
    出品 TEXT COLLATE NOCASE,
    折扣 INTEGER DEFAULT 0,
    部门 TEXT COLLATE NOCASE,
    成本 DOUBLE DEFAULT 0,
    统计日期 DATETEXT,
    价格 DOUBLE DEFAULT 0,
    经办人 TEXT COLLATE NOCASE,
    备注 TEXT COLLATE NOCASE,
    提成 INTEGER DEFAULT 0,
    库编号 INTEGER DEFAULT 0
);
CREATE INDEX tdrink_统计日期 ON tdrink (统计日期);
CREATE INDEX tdrink_编号 ON tdrink (编号);
CREATE INDEX tdrink_库编号 ON tdrink (库编号);
CREATE INDEX tdrink_日期 ON tdrink (日期);
-- The dish and category statistics: a range's lines with every column they filter by
-- and sum, read from the index alone and summed per day and dish in its order.
CREATE INDEX tdrink_统计日期明细 ON tdrink (统计日期, 名称, 单位, 单价, 分类代码, 部门, 折扣, 份数, 价格, 成本);
-- The dish journal: one dish in one unit over business dates.
CREATE INDEX tdrink_名称单位统计日期 ON tdrink (名称, 单位, 统计日期);
-- The business statistics: the line sums of a date range per day and category, read
-- from the index alone in date order.
CREATE INDEX tdrink_统计日期分类 ON tdrink (统计日期, 分类, 折扣, 份数, 部门, 价格);
-- The sold-dish query's count and totals of a range of order days, read from the index alone.
CREATE INDEX tdrink_日期金额 ON tdrink (日期, 部门, 价格, 成本, 份数, 提成);
-- The waiters' takings and commission of a range per day and waiter, read from the index
-- alone in date order.
CREATE INDEX tdrink_统计日期经办人 ON tdrink (统计日期, 经办人, 部门, 价格, 提成);

-- Payments of the occupancies; the settlement grid shows columns 3 to 6.
CREATE TABLE 帐单表 (
    库编号 INTEGER,
    帐单编号 TEXT COLLATE NOCASE,
    金额 DOUBLE DEFAULT 0,
    结帐方式 TEXT COLLATE NOCASE,
    收银员 TEXT COLLATE NOCASE,
    结帐日期 DATETEXT
);
CREATE INDEX 帐单表_库编号 ON 帐单表 (库编号);
-- The payments of a range of bills summed by payment type from the index alone.
CREATE INDEX 帐单表_库编号方式 ON 帐单表 (库编号, 结帐方式, 金额);

-- Sums of closed months kept beside the history, so a report over years reads a row per
-- month and group instead of every line. A month is valid for a store while its row is in
-- 月汇总: it equals the sums of its lines. Marking a month stale deletes both. A month's sums
-- are written in parts under a row of its own (汇总 写入中<store>:<token>); until the last part
-- makes the month valid its rows are never read, and whoever sums it again replaces them.
-- 月份 is the month's first day.
CREATE TABLE 月汇总 (
    汇总 TEXT COLLATE NOCASE,
    月份 TEXT,
    PRIMARY KEY (汇总, 月份)
);

-- The settled lines per month, department, dish and category key. 折扣 and 份数 hold the
-- line kind (3 for a gift, else 0; the sign of 份数), so the kind filters apply unchanged;
-- 数量, 小计 and 毛利 are the sums of 份数, 价格 and 价格 - 成本 × 份数.
CREATE TABLE 月汇总菜品 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE,
    单位 TEXT COLLATE NOCASE,
    单价 DOUBLE,
    分类代码 TEXT COLLATE NOCASE,
    折扣 INTEGER,
    份数 INTEGER,
    数量 DOUBLE,
    小计 DOUBLE,
    毛利 DOUBLE
);
CREATE INDEX 月汇总菜品_月份 ON 月汇总菜品 (月份);

-- The settled lines per month, department, category (name and key) and line kind: the sums of
-- 份数, 价格 and 价格 - 成本 × 份数.
CREATE TABLE 月汇总分类 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    分类 TEXT COLLATE NOCASE,
    分类代码 TEXT COLLATE NOCASE,
    折扣 INTEGER,
    份数 INTEGER,
    数量 DOUBLE,
    金额 DOUBLE,
    毛利 DOUBLE
);
CREATE INDEX 月汇总分类_月份 ON 月汇总分类 (月份);

-- The settled lines per month, department and waiter: 价格 and the commission at each line's 提成.
CREATE TABLE 月汇总经办人 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    经办人 TEXT COLLATE NOCASE,
    金额 DOUBLE,
    提成额 DOUBLE
);
CREATE INDEX 月汇总经办人_月份 ON 月汇总经办人 (月份);

-- The settled bills per month, department, cashier and salesman: 价格 and the business
-- statistics' bill figures.
CREATE TABLE 月汇总帐单 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    收银员 TEXT COLLATE NOCASE,
    业务员 TEXT COLLATE NOCASE,
    价格 DOUBLE,
    营业总额 DOUBLE,
    优惠总额 DOUBLE,
    计时总额 DOUBLE,
    已收订金 DOUBLE,
    免单总额 DOUBLE
);
CREATE INDEX 月汇总帐单_月份 ON 月汇总帐单 (月份);

-- The payments of the settled bills per month (of the bill's 统计日期), department and payment type.
CREATE TABLE 月汇总结帐 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    结帐方式 TEXT COLLATE NOCASE,
    金额 DOUBLE
);
CREATE INDEX 月汇总结帐_月份 ON 月汇总结帐 (月份);

-- Runs of closed months within one year, kept beside the month sums so a report over years
-- reads a few stored periods instead of every month: 年初汇总<store> holds the year's months
-- from January up to 月份 (December: the whole year), 年末汇总<store> those from 月份 to
-- December of a closed year. Their columns are the month store's, the sums of its months.
-- A run is valid while its row (汇总 its table) is in 月汇总; a month that goes stale takes
-- the runs holding it along (the trigger below), whatever made it stale.
CREATE TABLE 年初汇总菜品 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE,
    单位 TEXT COLLATE NOCASE,
    单价 DOUBLE,
    分类代码 TEXT COLLATE NOCASE,
    折扣 INTEGER,
    份数 INTEGER,
    数量 DOUBLE,
    小计 DOUBLE,
    毛利 DOUBLE
);
-- A run is read for one 月份 along it alone, already grouped by the dish.
CREATE INDEX 年初汇总菜品_月份 ON 年初汇总菜品 (月份, 名称, 单位, 单价, 部门, 分类代码, 折扣, 份数, 数量, 小计, 毛利);
CREATE TABLE 年末汇总菜品 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE,
    单位 TEXT COLLATE NOCASE,
    单价 DOUBLE,
    分类代码 TEXT COLLATE NOCASE,
    折扣 INTEGER,
    份数 INTEGER,
    数量 DOUBLE,
    小计 DOUBLE,
    毛利 DOUBLE
);
-- A run is read for one 月份 along it alone, already grouped by the dish.
CREATE INDEX 年末汇总菜品_月份 ON 年末汇总菜品 (月份, 名称, 单位, 单价, 部门, 分类代码, 折扣, 份数, 数量, 小计, 毛利);
CREATE TABLE 年初汇总分类 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    分类 TEXT COLLATE NOCASE,
    分类代码 TEXT COLLATE NOCASE,
    折扣 INTEGER,
    份数 INTEGER,
    数量 DOUBLE,
    金额 DOUBLE,
    毛利 DOUBLE
);
CREATE INDEX 年初汇总分类_月份 ON 年初汇总分类 (月份);
CREATE TABLE 年末汇总分类 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    分类 TEXT COLLATE NOCASE,
    分类代码 TEXT COLLATE NOCASE,
    折扣 INTEGER,
    份数 INTEGER,
    数量 DOUBLE,
    金额 DOUBLE,
    毛利 DOUBLE
);
CREATE INDEX 年末汇总分类_月份 ON 年末汇总分类 (月份);
CREATE TABLE 年初汇总经办人 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    经办人 TEXT COLLATE NOCASE,
    金额 DOUBLE,
    提成额 DOUBLE
);
CREATE INDEX 年初汇总经办人_月份 ON 年初汇总经办人 (月份);
CREATE TABLE 年末汇总经办人 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    经办人 TEXT COLLATE NOCASE,
    金额 DOUBLE,
    提成额 DOUBLE
);
CREATE INDEX 年末汇总经办人_月份 ON 年末汇总经办人 (月份);
CREATE TABLE 年初汇总帐单 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    收银员 TEXT COLLATE NOCASE,
    业务员 TEXT COLLATE NOCASE,
    价格 DOUBLE,
    营业总额 DOUBLE,
    优惠总额 DOUBLE,
    计时总额 DOUBLE,
    已收订金 DOUBLE,
    免单总额 DOUBLE
);
CREATE INDEX 年初汇总帐单_月份 ON 年初汇总帐单 (月份);
CREATE TABLE 年末汇总帐单 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    收银员 TEXT COLLATE NOCASE,
    业务员 TEXT COLLATE NOCASE,
    价格 DOUBLE,
    营业总额 DOUBLE,
    优惠总额 DOUBLE,
    计时总额 DOUBLE,
    已收订金 DOUBLE,
    免单总额 DOUBLE
);
CREATE INDEX 年末汇总帐单_月份 ON 年末汇总帐单 (月份);
CREATE TABLE 年初汇总结帐 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    结帐方式 TEXT COLLATE NOCASE,
    金额 DOUBLE
);
CREATE INDEX 年初汇总结帐_月份 ON 年初汇总结帐 (月份);
CREATE TABLE 年末汇总结帐 (
    月份 TEXT,
    部门 TEXT COLLATE NOCASE,
    结帐方式 TEXT COLLATE NOCASE,
    金额 DOUBLE
);
CREATE INDEX 年末汇总结帐_月份 ON 年末汇总结帐 (月份);
CREATE TRIGGER 月汇总_年内 AFTER DELETE ON 月汇总 WHEN substr(OLD.汇总, 1, 3) = '月汇总' BEGIN
    DELETE FROM 月汇总 WHERE 汇总 = '年初汇总' || substr(OLD.汇总, 4) AND 月份 >= OLD.月份 AND
        月份 <= substr(OLD.月份, 1, 4) || '-12-01';
    DELETE FROM 月汇总 WHERE 汇总 = '年末汇总' || substr(OLD.汇总, 4) AND 月份 >= substr(OLD.月份, 1, 4) || '-01-01' AND
        月份 <= OLD.月份;
END;
