-- generation: 1
-- 会员卡.mdb: members and member cards, card types, top-ups and card consumption.

-- Member cards. The member list and the ledger bind by position (卡号 2, 类型 9, 金额 10, 备注 13).
CREATE TABLE 会员表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    卡号 TEXT COLLATE NOCASE,
    性质 TEXT COLLATE NOCASE,
    姓名 TEXT COLLATE NOCASE,
    单位 TEXT COLLATE NOCASE,
    登记日期 DATETEXT,
    联系电话 TEXT COLLATE NOCASE,
    有效日期 DATETEXT,
    类型 TEXT COLLATE NOCASE,
    金额 DOUBLE DEFAULT 0,
    折扣 DOUBLE DEFAULT 0,
    透支限额 DOUBLE DEFAULT 0,
    备注 TEXT COLLATE NOCASE
);
-- With the type, so the charges of a range are totalled by type from the index alone.
CREATE INDEX 会员表_卡号_类型 ON 会员表 (卡号, 类型);

CREATE TABLE 会员类型 (
    类型 TEXT COLLATE NOCASE
);

-- Card states offered by the card editor; nothing writes them.
CREATE TABLE 会员性质 (
    性质 TEXT COLLATE NOCASE UNIQUE
);
INSERT INTO 会员性质 (性质) VALUES ('有效');
INSERT INTO 会员性质 (性质) VALUES ('挂失');
INSERT INTO 会员性质 (性质) VALUES ('注销');

-- Top-ups; the top-up grid shows the three columns in this order.
CREATE TABLE 预付款 (
    卡号 TEXT COLLATE NOCASE,
    日期 DATETEXT,
    金额 DOUBLE DEFAULT 0
);
-- With the amount, so a card's sum reads the index alone.
CREATE INDEX 预付款_卡号_金额 ON 预付款 (卡号, 金额);

-- Card charges written by settlement; grids bind by position.
CREATE TABLE 消费表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    会员卡号 TEXT COLLATE NOCASE,
    消费日期 DATETEXT,
    部门 TEXT COLLATE NOCASE,
    台面 TEXT COLLATE NOCASE,
    金额 DOUBLE DEFAULT 0,
    台卡号 TEXT COLLATE NOCASE,
    库编号 INTEGER
);
CREATE INDEX 消费表_会员卡号_金额 ON 消费表 (会员卡号, 金额);
CREATE INDEX 消费表_消费日期 ON 消费表 (消费日期);
