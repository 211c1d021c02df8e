#pragma once
// Where the floor map puts its buttons, in twips from the map's top-left corner:
// the tables at xx, yy, ww, hh of 台面表 (收银表.mdb, shared by every workstation)
// and the three landmarks at XX, YY of 导航辅助表 (local.mdb, this workstation's).
// No widgets: the floor map and its layout editor share it.
//
// Each change is one transaction: a failure part way leaves every position as it was.
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <vector>

// The map has this many table buttons; a department's further tables are neither drawn nor stored.
constexpr int kMapTables = 100;
constexpr int kLandmarks = 3;
using LandmarkPlaces = std::array<QPoint, kLandmarks>;

// The design's places of the landmarks, kept when 导航辅助表 lacks a row.
LandmarkPlaces DesignLandmarkPlaces();
// Rows 1 to 3 of 导航辅助表 in the workstation's local.mdb.
LandmarkPlaces ReadLandmarkPlaces();

// The grid place of the n-th table (from 0): ten to a line, 900 × 600 with gaps of 100, from 500, 500.
QRect GridPlace(int n);
// Lays the department's first tables (台号 order, the retail counter's row included) out in the
// grid and stores their places. Returns how many were placed.
int ResetTablePlaces(const QString& dept);

struct TablePlace {
    qint64 id = 0;  // 编号 of 台面表
    QRect place;    // twips
};
// Stores the tables' places and the landmarks' places together (both files, or neither).
void StoreFloorLayout(const std::vector<TablePlace>& tables, const LandmarkPlaces& landmarks);
