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
