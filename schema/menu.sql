-- generation: 1
-- 菜单表.mdb: dishes, categories, output stations, ordered lines, the bill and
-- order-ticket counters and the front-desk print layouts.

-- Last number issued: row 1 bills, row 2 order tickets.
-- @positional
CREATE TABLE 编号参数 (
    名称 TEXT COLLATE NOCASE,
    内容 TEXT COLLATE NOCASE
);
INSERT INTO 编号参数 (名称, 内容) VALUES ('帐单编号', '0');
INSERT INTO 编号参数 (名称, 内容) VALUES ('菜单编号', '0');

-- Front-desk print layouts. Tickets are for 80 mm receipt printers (about 4000 twips
-- printable), 菜单表 and 菜单分类统计 for A4. KTV出品单 counts display characters
-- in its widths and left margin, the others are twips. -1 marks an unused field.
CREATE TABLE 餐饮打印宽度 (
    内容 TEXT COLLATE NOCASE NOT NULL UNIQUE,
    左眉 INTEGER DEFAULT 0,
    右眉 INTEGER DEFAULT 0,
    上眉 INTEGER DEFAULT 0,
    下眉 INTEGER DEFAULT 0,
    名称 INTEGER DEFAULT 0,
    单位 INTEGER DEFAULT 0,
    单价 INTEGER DEFAULT 0,
    数量 INTEGER DEFAULT 0,
    金额 INTEGER DEFAULT 0,
    经办人 INTEGER DEFAULT 0,
    编号 INTEGER DEFAULT 0,
    分类 INTEGER DEFAULT 0,
    台号 INTEGER DEFAULT 0,
    日期 INTEGER DEFAULT 0,
    字大小 INTEGER DEFAULT 10,
    标题字大小 INTEGER DEFAULT 14,
    行数 INTEGER DEFAULT 0,
    打印机 TEXT COLLATE NOCASE DEFAULT ''
);
INSERT INTO 餐饮打印宽度 (内容, 左眉, 右眉, 上眉, 下眉, 名称, 单位, 单价, 数量, 金额, 经办人, 编号, 分类, 台号, 日期, 字大小, 标题字大小, 行数, 打印机) VALUES ('本地ORDER单', 100, 0, 200, 0, 1600, 500, 700, 500, 700, -1, -1, -1, -1, -1, 10, 14, -1, '');
INSERT INTO 餐饮打印宽度 (内容, 左眉, 右眉, 上眉, 下眉, 名称, 单位, 单价, 数量, 金额, 经办人, 编号, 分类, 台号, 日期, 字大小, 标题字大小, 行数, 打印机) VALUES ('网络酒水单', 100, 0, 200, 0, 1600, 500, 700, 500, 700, -1, -1, -1, -1, -1, 10, 14, -1, '');
INSERT INTO 餐饮打印宽度 (内容, 左眉, 右眉, 上眉, 下眉, 名称, 单位, 单价, 数量, 金额, 经办人, 编号, 分类, 台号, 日期, 字大小, 标题字大小, 行数, 打印机) VALUES ('结帐单', 100, 0, 200, 0, 1200, 500, 550, 500, 850, 700, -1, -1, -1, -1, 10, 14, -1, '');
INSERT INTO 餐饮打印宽度 (内容, 左眉, 右眉, 上眉, 下眉, 名称, 单位, 单价, 数量, 金额, 经办人, 编号, 分类, 台号, 日期, 字大小, 标题字大小, 行数, 打印机) VALUES ('菜单表', -1, 0, 800, 0, 3000, 1000, -1, -1, 1500, -1, 1200, 1800, -1, -1, 10, 16, -1, '');
INSERT INTO 餐饮打印宽度 (内容, 左眉, 右眉, 上眉, 下眉, 名称, 单位, 单价, 数量, 金额, 经办人, 编号, 分类, 台号, 日期, 字大小, 标题字大小, 行数, 打印机) VALUES ('菜单分类统计', -1, 0, 800, 0, 3000, -1, -1, 1500, 2000, -1, -1, -1, -1, -1, 10, 16, -1, '');
INSERT INTO 餐饮打印宽度 (内容, 左眉, 右眉, 上眉, 下眉, 名称, 单位, 单价, 数量, 金额, 经办人, 编号, 分类, 台号, 日期, 字大小, 标题字大小, 行数, 打印机) VALUES ('KTV出品单', 2, 0, 0, 0, 20, 6, -1, 6, -1, -1, -1, -1, -1, -1, 10, 12, -1, '');

-- The standard order remarks, in stored order; the key column is never shown.
CREATE TABLE 点菜备注 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    备注 TEXT COLLATE NOCASE
);
INSERT INTO 点菜备注 (备注) VALUES ('少辣');
INSERT INTO 点菜备注 (备注) VALUES ('不要辣');
INSERT INTO 点菜备注 (备注) VALUES ('少盐');
INSERT INTO 点菜备注 (备注) VALUES ('加急');
INSERT INTO 点菜备注 (备注) VALUES ('打包');

-- Dishes. The menu editor and the dish picker bind by position (名称 2 ... 提成 15).
CREATE TABLE 菜单表 (
    自动编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    名称 TEXT COLLATE NOCASE,
    编号 TEXT COLLATE NOCASE,
    单位 TEXT COLLATE NOCASE,
    单价 DOUBLE DEFAULT 0,
    分类代码 TEXT COLLATE NOCASE,
    分类 TEXT COLLATE NOCASE,
    折扣 INTEGER DEFAULT 0,
    出品 TEXT COLLATE NOCASE,
    部门 TEXT COLLATE NOCASE,
    快键 TEXT COLLATE NOCASE,
    拼音 TEXT COLLATE NOCASE,
    有效 BOOLEAN DEFAULT 0,
    时价 BOOLEAN DEFAULT 0,
    提成 DOUBLE DEFAULT 0,
    库存索引 INTEGER DEFAULT 0,
    成本 DOUBLE DEFAULT 0,
    统计分类 TEXT COLLATE NOCASE
);
CREATE INDEX 菜单表_部门 ON 菜单表 (部门);
-- Order entry's searches by the typed beginning of the pinyin or the code.
CREATE INDEX 菜单表_部门拼音 ON 菜单表 (部门, 拼音);
CREATE INDEX 菜单表_部门编号 ON 菜单表 (部门, 编号);

-- Kept for older files; nothing reads it.
CREATE TABLE 分类表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    分类 TEXT COLLATE NOCASE
);

-- Dish category tree: a row always follows its parent's row.
CREATE TABLE 菜单分类 (
    父代号 TEXT COLLATE NOCASE,
    代号 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE
);

-- Ordered lines of open tables, 26 columns. Grids bind by position: 名称 2, 份数 3, 单价 4,
-- 单位 5, 分类 6, 日期 7, 时间 8, 输入员 9, 台号 10, 确认 11, 折扣 14, 成本 18, 经办人 19,
-- 备注 20, 提成 22.
CREATE TABLE 已点菜单表 (
    自动编号 INTEGER PRIMARY KEY AUTOINCREMENT,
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
    统计日期 DATETEXT,
    部门 TEXT COLLATE NOCASE,
    编号 TEXT COLLATE NOCASE,
    成本 DOUBLE DEFAULT 0,
    经办人 TEXT COLLATE NOCASE,
    备注 TEXT COLLATE NOCASE,
    菜单编号 INTEGER DEFAULT 0,
    提成 INTEGER DEFAULT 0,
    打印确认 BOOLEAN DEFAULT 0,
    打印编号 TEXT COLLATE NOCASE,
    收银表序号 INTEGER DEFAULT 0,
    库编号 INTEGER DEFAULT 0,
    -- The stock a line took when it was confirmed: the 库存表 row and the quantity, so it is taken once.
    库存行 INTEGER DEFAULT 0,
    库存数量 DOUBLE DEFAULT 0
);
CREATE INDEX 已点菜单表_库编号 ON 已点菜单表 (库编号);
CREATE INDEX 已点菜单表_收银表序号 ON 已点菜单表 (收银表序号);
CREATE INDEX 已点菜单表_部门台号 ON 已点菜单表 (部门, 台号);

-- Lines added to every newly opened table of a type; no key, rows addressed by place.
CREATE TABLE 自动点菜表 (
    名称 TEXT COLLATE NOCASE,
    份数 DOUBLE DEFAULT 0,
    单价 DOUBLE DEFAULT 0,
    单位 TEXT COLLATE NOCASE,
    分类 TEXT COLLATE NOCASE,
    出品 TEXT COLLATE NOCASE,
    折扣 INTEGER DEFAULT 0,
    部门 TEXT COLLATE NOCASE,
    分类代码 TEXT COLLATE NOCASE,
    成本 DOUBLE DEFAULT 0,
    编号 TEXT COLLATE NOCASE,
    人数 BOOLEAN DEFAULT 0,
    台面类型 TEXT COLLATE NOCASE DEFAULT '',
    菜单编号 INTEGER DEFAULT 0
);

-- Output stations and their printers (empty = the default printer).
CREATE TABLE 出品表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    出品地点 TEXT COLLATE NOCASE,
    打印机 TEXT COLLATE NOCASE
);
