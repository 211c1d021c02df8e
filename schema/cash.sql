-- generation: 1
-- 收银表.mdb: departments, table types, tables, floors, reservations and the default
-- stock-grid column widths.

-- Default back-office grid widths in twips, one row per field, rows 16 to 19 are spare.
-- @positional
CREATE TABLE 库存宽度表 (
    名称 TEXT COLLATE NOCASE,
    宽度 INTEGER DEFAULT 0
);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('编码', 1000);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('型号', 1000);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('名称', 1800);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('规格', 1000);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('品牌', 900);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('车型', 0);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('单位', 600);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('产地', 900);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('单据仓库', 900);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('分类', 900);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('代码', 900);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('客户名称', 1800);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('单据编号', 1200);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('车牌号码', -200);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('车辆品牌', -200);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('', 0);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('', 0);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('', 0);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('', 0);
INSERT INTO 库存宽度表 (名称, 宽度) VALUES ('备注', 1500);

-- Cashier departments: a hidden key, then the name and the seat word.
CREATE TABLE 部门表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    部门 TEXT COLLATE NOCASE,
    后缀 TEXT COLLATE NOCASE
);

-- Table types with the hourly room price and minimum charge that opening copies.
CREATE TABLE 类型表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    类型 TEXT COLLATE NOCASE,
    人数 TEXT COLLATE NOCASE,
    房费单价 DOUBLE DEFAULT 0,
    最底消费 DOUBLE DEFAULT 0
);

-- Floors of each department.
CREATE TABLE 楼面名称 (
    部门 TEXT COLLATE NOCASE,
    楼面名称 TEXT COLLATE NOCASE
);

-- Tables and rooms. The board grids bind by position: 台号 2, 类型 3, 状态 6, at most 40 columns.
CREATE TABLE 台面表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    台号 TEXT COLLATE NOCASE,
    类型 TEXT COLLATE NOCASE,
    楼面名称 TEXT COLLATE NOCASE,
    部门 TEXT COLLATE NOCASE,
    状态 TEXT COLLATE NOCASE DEFAULT '空',
    开房日期 DATETEXT,
    开房时间 TIMETEXT,
    结束日期 DATETEXT,
    结束时间 TIMETEXT,
    收银员 TEXT COLLATE NOCASE,
    人数 INTEGER DEFAULT 0,
    房间单价 DOUBLE DEFAULT 0,
    最底消费 DOUBLE DEFAULT 0,
    库编号 INTEGER DEFAULT 0,
    帐单编号 TEXT COLLATE NOCASE,
    折扣 INTEGER DEFAULT 0,
    实收 DOUBLE DEFAULT 0,
    房费 DOUBLE DEFAULT 0,
    酒水费 DOUBLE DEFAULT 0,
    价格 DOUBLE DEFAULT 0,
    房费值 DOUBLE DEFAULT 0,
    优惠值 DOUBLE DEFAULT 0,
    预付金额 DOUBLE DEFAULT 0,
    免单 BOOLEAN DEFAULT 0,
    预订 TEXT COLLATE NOCASE,
    备注 TEXT COLLATE NOCASE,
    业务员 TEXT COLLATE NOCASE,
    客户 TEXT COLLATE NOCASE,
    台卡号 TEXT COLLATE NOCASE,
    会员卡号 TEXT COLLATE NOCASE,
    宴席台面表 TEXT COLLATE NOCASE,
    主台面 TEXT COLLATE NOCASE,
    主台面编号 INTEGER DEFAULT 0,
    路径 TEXT COLLATE NOCASE,
    xx INTEGER DEFAULT 0,
    yy INTEGER DEFAULT 0,
    ww INTEGER DEFAULT 800,
    hh INTEGER DEFAULT 800,
    whtype INTEGER DEFAULT 0
);
CREATE INDEX 台面表_部门台号 ON 台面表 (部门, 台号);

-- Each table's change mark, for the boards' refresh: every write to a 台面表 row (added, changed,
-- deleted, whoever writes it) gives the table's row here the next 序号 in the write's own
-- transaction, so a board that saw 序号 n reads only the tables marked above n, and a write rolled
-- back moves no mark. A deleted table keeps its mark; nothing else writes here.
CREATE TABLE 台面变更 (
    编号 INTEGER PRIMARY KEY,
    序号 INTEGER NOT NULL
);
CREATE INDEX 台面变更_序号 ON 台面变更 (序号);

-- Reservations. The query grid binds by position: 订金 11, 到达 12; 1 and 15 to 17 hidden.
CREATE TABLE 预订表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    预订日期 DATETEXT,
    预订时间 TIMETEXT,
    客户名称 TEXT COLLATE NOCASE,
    联系电话 TEXT COLLATE NOCASE,
    备注 TEXT COLLATE NOCASE,
    业务员 TEXT COLLATE NOCASE,
    人数 INTEGER DEFAULT 0,
    部门 TEXT COLLATE NOCASE,
    台号 TEXT COLLATE NOCASE,
    订金 DOUBLE DEFAULT 0,
    到达 BOOLEAN DEFAULT 0,
    登记日期 DATETEXT,
    登记时间 TIMETEXT,
    宴席台面表 TEXT COLLATE NOCASE DEFAULT '',
    主台面编号 INTEGER DEFAULT 0,
    主台面号 TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX 预订表_预订日期 ON 预订表 (预订日期);

-- The tables' change marks (台面变更), kept by the file itself so no writer can leave one out.
CREATE TRIGGER 台面表_变更_增 AFTER INSERT ON 台面表 BEGIN
    UPDATE 台面变更 SET 序号 = (SELECT max(序号) FROM 台面变更) + 1 WHERE 编号 = NEW.编号;
    INSERT INTO 台面变更 (编号, 序号) SELECT NEW.编号, coalesce((SELECT max(序号) FROM 台面变更), 0) + 1
        WHERE NOT EXISTS (SELECT 1 FROM 台面变更 WHERE 编号 = NEW.编号);
END;
CREATE TRIGGER 台面表_变更_改 AFTER UPDATE ON 台面表 BEGIN
    UPDATE 台面变更 SET 序号 = (SELECT max(序号) FROM 台面变更) + 1 WHERE 编号 = NEW.编号;
    INSERT INTO 台面变更 (编号, 序号) SELECT NEW.编号, coalesce((SELECT max(序号) FROM 台面变更), 0) + 1
        WHERE NOT EXISTS (SELECT 1 FROM 台面变更 WHERE 编号 = NEW.编号);
END;
CREATE TRIGGER 台面表_变更_改号 AFTER UPDATE OF 编号 ON 台面表 WHEN OLD.编号 IS NOT NEW.编号 BEGIN
    UPDATE 台面变更 SET 序号 = (SELECT max(序号) FROM 台面变更) + 1 WHERE 编号 = OLD.编号;
    INSERT INTO 台面变更 (编号, 序号) SELECT OLD.编号, coalesce((SELECT max(序号) FROM 台面变更), 0) + 1
        WHERE NOT EXISTS (SELECT 1 FROM 台面变更 WHERE 编号 = OLD.编号);
END;
CREATE TRIGGER 台面表_变更_删 AFTER DELETE ON 台面表 BEGIN
    UPDATE 台面变更 SET 序号 = (SELECT max(序号) FROM 台面变更) + 1 WHERE 编号 = OLD.编号;
    INSERT INTO 台面变更 (编号, 序号) SELECT OLD.编号, coalesce((SELECT max(序号) FROM 台面变更), 0) + 1
        WHERE NOT EXISTS (SELECT 1 FROM 台面变更 WHERE 编号 = OLD.编号);
END;
