/*
 * Pins down the list helpers with tables of inputs and expected results, one table per function.
 * Each loop uses EXPECT_EQ, so a failing row prints its input and the rows after it still run.
 */
#include "common/Lists.h"

#include <gtest/gtest.h>

// Empty text still counts as one field, and a trailing delimiter opens an empty last one: "a,b,"
// gives 3.
TEST(CountFields, DelimitersPlusOne) {
    const struct {
        const char* text;
        const char* delim;
        int want;
    } cases[] = {{"", ",", 1},        {",", ",", 2},       {"a,b,", ",", 3}, {"1,2,3", ",", 3},
                 {"C1-0001", "-", 2}, {"aXbxc", "x", 3}};  // the delimiter ignores case
    for (const auto& c : cases) EXPECT_EQ(CountFields(c.text, c.delim), c.want) << c.text;
}

// Fields count from 1. An n past the end, zero or negative yields the last field, so 4, 0 and -1
// on "a,b,c" all give "c", while an empty field within range comes back empty.
TEST(GetField, PicksFieldOrTheLast) {
    const struct {
        const char* text;
        int n;
        const char* delim;
        const char* want;
    } cases[] = {
        {"a,b,c", 1, ",", "a"}, {"a,b,c", 2, ",", "b"},  {"a,b,c", 3, ",", "c"},
        {"a,b,c", 4, ",", "c"}, {"a,b,c", 0, ",", "c"},  {"a,b,c", -1, ",", "c"},
        {"", 1, ",", ""},       {"a,,c", 2, ",", ""},    {"a,b,", 3, ",", ""},
        {"aXbxc", 2, "x", "b"}, {"2004-05-06", 2, "-", "05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetField(c.text, c.n, c.delim), c.want) << c.text << " " << c.n;
}

// Whole fields are compared, case included, so "2" leaves the 20 in "2,20". One delimiter goes
// with the field, and a later duplicate stays.
TEST(RemoveListItem, RemovesTheFirstEqualField) {
    const struct {
        const char* list;
        const char* item;
        const char* want;
    } cases[] = {
        {"1,2,3", "2", "1,3"},   {"1,2,3", "1", "2,3"},    {"1,2,3", "3", "1,2"},
        {"7,8,9", "8", "7,9"},   {"5", "5", ""},           {"10,2,3", "2", "10,3"},
        {"10,2,34", "2", "10,34"}, {"2,20", "2", "20"},    {"12,1", "1", "12"},
        {"1,2,2", "2", "1,2"},   {"1,,3", "", "1,3"},      {"1,2,", "", "1,2"},
        {"", "", ""},
        // Not held: the list stays as it is.
        {"1,2,3", "4", "1,2,3"}, {"5", "6", "5"},          {"a,B", "b", "a,B"},
        {"", "1", ""},           {"12,13", "1", "12,13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveListItem(c.list, c.item, ","), c.want) << c.list << " - " << c.item;
}

// Matches inside a field too, unlike RemoveListItem: "1,12" with 2 to 5 becomes "1,15". An empty
// search changes nothing.
TEST(ReplaceFirst, PlainTextSearch) {
    const struct {
        const char* text;
        const char* search;
        const char* repl;
        const char* want;
    } cases[] = {
        {"1,12", "2", "5", "1,15"},   {"12,12", "12", "7", "7,12"}, {"1,2,3", "4", "9", "1,2,3"},
        {"A,a", "a", "b", "A,b"},     {"abc", "abc", "", ""},       {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceFirst(c.text, c.search, c.repl), c.want) << c.text << " " << c.search;
}
