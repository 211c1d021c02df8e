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
INSERT INTO 餐饮打印宽度 (内容, 左眉, 右眉, 上眉, 下眉, 名称, 单位, 单价, 数量, 金额, 经办人, 编号, 分类, 台号, 日期, 字大小, 标题字大小, 行数, 打印机) VALUES ('结帐单', 100, 0, 200, 0, 1200, 400, 600, 450, 700, 600, -1, -1, -1, -1, 10, 14, -1, '');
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
