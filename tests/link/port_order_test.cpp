// Port numbers and the order of the port list: portable, also run under Wine.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "link/port_list.h"

namespace {

using Names = std::vector<std::string>;

TEST(PortNumberTest, FirstRunOfDigits)
{
    const std::pair<std::string, int> cases[] = {
        {"COM3", 3},          {"COM12", 12},        {"ttyUSB0", 0},           {"COMX", 0},
        {"", 0},              {"a1b2", 1},          {"COM007", 7},            {"COM2147483647", INT_MAX},
        {"COM2147483648", INT_MAX},                 {"COM99999999999999999999", INT_MAX},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(PortNumber(name), number) << name;
}

TEST(OrderPortNamesTest, AscendingByPortNumber)
{
    const std::pair<Names, Names> cases[] = {
        {{}, {}},
        {{"COM4"}, {"COM4"}},
        {{"COM1", "COM3", "COM2"}, {"COM1", "COM2", "COM3"}},
        {{"COM5", "COM1", "COM3"}, {"COM1", "COM3", "COM5"}},
        {{"COM3", "COM5", "COM7"}, {"COM3", "COM5", "COM7"}},  // the old rule left COM3, COM7, COM5
        {{"COM9", "COM10"}, {"COM9", "COM10"}},                // numbers, not text
        {{"COM3", "ttyS3"}, {"ttyS3", "COM3"}},                // an equal number goes first
        {{"COM1", "COMX"}, {"COMX", "COM1"}},                  // no digit: number 0, to the top
        {{"COMX", "COM1"}, {"COMX", "COM1"}},
        {{"ttyS10", "ttyUSB2", "ttyS1", "tnt0"}, {"tnt0", "ttyS1", "ttyUSB2", "ttyS10"}},
    };
    for (const auto& [system, ordered] : cases)
        EXPECT_EQ(OrderPortNames(system), ordered);
}

}  // namespace
