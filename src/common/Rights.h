#pragma once
// Does the logged-in operator hold a right? One Boolean column per right in
// 员工档案 (car.mdb), read afresh at every check.
#include <QString>
#include <array>

inline const std::array<const char*, 26> kRightNames{
    "系统设置", "收银操作", "折扣操作", "菜单编辑", "查询", "统计", "会员管理", "历史删除", "菜单登入",
    "开机操作", "汇总", "退出系统", "库存管理", "内部帐务", "采购结帐", "部门切换", "咨客管理", "出品控制",
    "汽配审核", "汽配结帐", "汽配作废", "汽配查询", "汽配统计", "汽配采购", "内部出入库", "汽配销售"};

bool IsRightName(const QString& right);
// The lookup: database errors escape.
bool GetCashRight(const QString& right);
// The check every guarded action asks: any failure reads as no right.
bool HasRight(const QString& right);
// "您没有<word>的权限", with "!" for the back-office rights.
QString RefusalText(const QString& word, bool exclamation = false);
