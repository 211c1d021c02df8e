-- generation: 1
-- 客户库.mdb: customers and suppliers with their types, contacts and lookup lists.

-- Customers and suppliers alike. The list's grid and printout read the columns
-- by position, so they stand in this order.
CREATE TABLE 客户表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    登入日期 DATETEXT,
    客户名称 TEXT COLLATE NOCASE,
    缩写 TEXT COLLATE NOCASE,
    客户性质 TEXT COLLATE NOCASE,
    客户阶段 TEXT COLLATE NOCASE,
    客户状态 TEXT COLLATE NOCASE,
    客户级别 TEXT COLLATE NOCASE,
    客户来源 TEXT COLLATE NOCASE,
    行业类别 TEXT COLLATE NOCASE,
    电话 TEXT COLLATE NOCASE,
    传真 TEXT COLLATE NOCASE,
    省地区 TEXT COLLATE NOCASE,
    区县市 TEXT COLLATE NOCASE,
    地区市场 TEXT COLLATE NOCASE,
    详细地址 TEXT COLLATE NOCASE,
    邮编 TEXT COLLATE NOCASE,
    网址 TEXT COLLATE NOCASE,
    税号 TEXT COLLATE NOCASE,
    开户行 TEXT COLLATE NOCASE,
    银行帐号 TEXT COLLATE NOCASE,
    主联系人 TEXT COLLATE NOCASE,
    职务 TEXT COLLATE NOCASE,
    手机号码 TEXT COLLATE NOCASE,
    电子邮箱 TEXT COLLATE NOCASE,
    业务员 TEXT COLLATE NOCASE,
    客户性质代码 TEXT COLLATE NOCASE,
    备注 TEXT COLLATE NOCASE,
    允许透支 BOOLEAN DEFAULT 0,
    会员卡编号 TEXT COLLATE NOCASE,
    折扣 DOUBLE DEFAULT 0,
    期初金额 DOUBLE DEFAULT 0,
    会员卡类型 TEXT COLLATE NOCASE,
    金额 DOUBLE DEFAULT 0
);
CREATE INDEX 客户表_客户名称 ON 客户表 (客户名称);
CREATE INDEX 客户表_客户性质代码 ON 客户表 (客户性质代码);

-- Customer types, a code tree with four-digit child numbers; the first row stands for all types.
CREATE TABLE 客户性质 (
    父代号 TEXT COLLATE NOCASE,
    代号 TEXT COLLATE NOCASE,
    名称 TEXT COLLATE NOCASE
);
INSERT INTO 客户性质 (父代号, 代号, 名称) VALUES ('', 'C1', '所有类型');

-- The ten lookup lists: a hidden key first, then the entry, named as the table.
CREATE TABLE 客户级别 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 客户级别 TEXT COLLATE NOCASE);
CREATE TABLE 客户阶段 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 客户阶段 TEXT COLLATE NOCASE);
CREATE TABLE 客户来源 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 客户来源 TEXT COLLATE NOCASE);
CREATE TABLE 客户状态 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 客户状态 TEXT COLLATE NOCASE);
CREATE TABLE 行业类别 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 行业类别 TEXT COLLATE NOCASE);
CREATE TABLE 联系类型 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 联系类型 TEXT COLLATE NOCASE);
CREATE TABLE 联系主题 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 联系主题 TEXT COLLATE NOCASE);
CREATE TABLE 维修方式 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 维修方式 TEXT COLLATE NOCASE);
CREATE TABLE 维修主题 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 维修主题 TEXT COLLATE NOCASE);
CREATE TABLE 费用内容 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 费用内容 TEXT COLLATE NOCASE);

-- The address cascade: a province's districts carry its 编号, a district's markets carry the district's.
CREATE TABLE 省地区 (
    编号 INTEGER PRIMARY KEY,
    省地区 TEXT COLLATE NOCASE
);
CREATE TABLE 区县市 (
    编号 INTEGER PRIMARY KEY,
    省地区编号 INTEGER,
    区县市 TEXT COLLATE NOCASE
);
CREATE INDEX 区县市_省地区编号 ON 区县市 (省地区编号);
CREATE TABLE 市场 (
    区县市编号 INTEGER,
    市场 TEXT COLLATE NOCASE
);
CREATE INDEX 市场_区县市编号 ON 市场 (区县市编号);
INSERT INTO 省地区 (编号, 省地区) VALUES (1, '北京市');
INSERT INTO 省地区 (编号, 省地区) VALUES (2, '上海市');
INSERT INTO 省地区 (编号, 省地区) VALUES (3, '广东省');
INSERT INTO 省地区 (编号, 省地区) VALUES (4, '浙江省');
INSERT INTO 区县市 (编号, 省地区编号, 区县市) VALUES (1, 1, '东城区');
INSERT INTO 区县市 (编号, 省地区编号, 区县市) VALUES (2, 1, '西城区');
INSERT INTO 区县市 (编号, 省地区编号, 区县市) VALUES (3, 1, '朝阳区');
INSERT INTO 区县市 (编号, 省地区编号, 区县市) VALUES (4, 2, '黄浦区');
INSERT INTO 区县市 (编号, 省地区编号, 区县市) VALUES (5, 2, '浦东新区');
INSERT INTO 区县市 (编号, 省地区编号, 区县市) VALUES (6, 3, '广州市');
INSERT INTO 区县市 (编号, 省地区编号, 区县市) VALUES (7, 3, '深圳市');
INSERT INTO 区县市 (编号, 省地区编号, 区县市) VALUES (8, 4, '杭州市');
INSERT INTO 区县市 (编号, 省地区编号, 区县市) VALUES (9, 4, '宁波市');
INSERT INTO 市场 (区县市编号, 市场) VALUES (3, '朝阳市场');
INSERT INTO 市场 (区县市编号, 市场) VALUES (5, '浦东市场');
INSERT INTO 市场 (区县市编号, 市场) VALUES (6, '广州批发市场');
INSERT INTO 市场 (区县市编号, 市场) VALUES (7, '深圳批发市场');
INSERT INTO 市场 (区县市编号, 市场) VALUES (8, '杭州批发市场');

-- The editor's and the contacts' small lists, apart from the tables of the same names in car.mdb and 会员卡.mdb.
CREATE TABLE 职务 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 职务 TEXT COLLATE NOCASE);
INSERT INTO 职务 (职务) VALUES ('经理');
INSERT INTO 职务 (职务) VALUES ('采购员');
INSERT INTO 职务 (职务) VALUES ('业务员');
INSERT INTO 职务 (职务) VALUES ('会计');
CREATE TABLE 部门 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 部门 TEXT COLLATE NOCASE);
INSERT INTO 部门 (部门) VALUES ('办公室');
INSERT INTO 部门 (部门) VALUES ('采购部');
INSERT INTO 部门 (部门) VALUES ('销售部');
INSERT INTO 部门 (部门) VALUES ('财务部');
CREATE TABLE 会员类型 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 类型 TEXT COLLATE NOCASE);
INSERT INTO 会员类型 (类型) VALUES ('普通会员');
INSERT INTO 会员类型 (类型) VALUES ('贵宾会员');

-- Contact persons of a partner; 客户编号 is the partner's 编号, kept when the partner goes.
CREATE TABLE 客户联系人 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    客户编号 INTEGER,
    姓名 TEXT COLLATE NOCASE,
    电话 TEXT COLLATE NOCASE,
    电子邮箱 TEXT COLLATE NOCASE,
    部门 TEXT COLLATE NOCASE,
    职务 TEXT COLLATE NOCASE,
    备注 TEXT COLLATE NOCASE,
    手机 TEXT COLLATE NOCASE
);
CREATE INDEX 客户联系人_客户编号 ON 客户联系人 (客户编号);
