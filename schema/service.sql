-- generation: 1
-- 服务.mdb: the service calls of the rooms (fuwu), written by the room system.

-- One row per room as the room system keeps them; 内容 is "服务" while a call is pending.
CREATE TABLE fuwu (
    房号 TEXT COLLATE NOCASE,
    内容 TEXT COLLATE NOCASE
);
