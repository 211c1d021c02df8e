-- generation: 1
-- back.mdb: the catalogue of backups.

-- One row per backup; 编号 n names its copies (lib<n>.mdb ...) in the program folder's mdb/.
-- The file columns record where the copies were written; the copies are always found from 编号.
CREATE TABLE 备份表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    备份日期 DATETEXT,
    备份时间 TIMETEXT,
    操作员 TEXT COLLATE NOCASE,
    文件名称 TEXT COLLATE NOCASE,
    菜单表 TEXT COLLATE NOCASE,
    会员卡 TEXT COLLATE NOCASE,
    car TEXT COLLATE NOCASE,
    local TEXT COLLATE NOCASE,
    客户库 TEXT COLLATE NOCASE,
    LocalUser TEXT COLLATE NOCASE,
    收银表 TEXT COLLATE NOCASE
);
