-- generation: 1
-- LocalUser.mdb: the customer windows' column widths and remembered values.

-- One width per column of the customer list, in the list's column order.
-- @positional
CREATE TABLE 客户宽度 (
    名称 TEXT COLLATE NOCASE,
    宽度 INTEGER
);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('客户名称', 2400);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('拼音缩写', 900);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('客户性质', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('客户阶段', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('客户状态', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('客户级别', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('客户来源', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('行业类别', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('电话', 1300);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('传真', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('省地区', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('区县市', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('地区市场', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('详细地址', 2400);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('邮编', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('网址', 1800);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('税号', 1500);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('开户行', 1500);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('银行帐号', 1800);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('联系人', 900);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('职务', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('手机', 1300);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('电子邮箱', 1800);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('业务员', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('备注', 1500);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('登入日期', 1100);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('会员卡编号', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('最大折扣', 1000);
INSERT INTO 客户宽度 (名称, 宽度) VALUES ('会员类型', 1000);

CREATE TABLE 客户管理状态表 (
    说明 TEXT COLLATE NOCASE NOT NULL UNIQUE,
    内容 TEXT COLLATE NOCASE
);
INSERT INTO 客户管理状态表 (说明, 内容) VALUES ('客户管理性质索引', NULL);
INSERT INTO 客户管理状态表 (说明, 内容) VALUES ('客户管理行业索引', NULL);
INSERT INTO 客户管理状态表 (说明, 内容) VALUES ('客户选择性质索引', NULL);
INSERT INTO 客户管理状态表 (说明, 内容) VALUES ('客户选择行业索引', NULL);
