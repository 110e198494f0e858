// The port list from the registry's SERIALCOMM key, as Wine fills it from the
// ports the harness registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/port_list.h"
#include "wine_ports.h"

namespace {

TEST(PortListWin32, RegisteredPortsAreListedInPortNumberOrder)
{
    REQUIRE_WINE_PORT(first, "KT_COM_SIM");
    const std::vector<std::string> ports = ListSerialPorts();
    for (const char* variable : {"KT_COM_SIM", "KT_COM_SILENT", "KT_COM_BAD_TRAILER", "KT_COM_PAIR_A", "KT_COM_PAIR_B"})
        EXPECT_NE(std::find(ports.begin(), ports.end(), WinePort(variable)), ports.end()) << variable;
    EXPECT_EQ(ports, OrderPortNames(ports));
    for (std::size_t i = 1; i < ports.size(); ++i)
        EXPECT_LE(PortNumber(ports[i - 1]), PortNumber(ports[i])) << ports[i];
}

// Wine maps its COM ports to Linux devices without a Ports class driver that
// names them, so the friendly names Device Manager shows ("USB-SERIAL CH340
// (COM5)") cannot be shown here. What it can show: the Ports class is asked
// without failing, whatever comes back is one clean line, and a name that is
// no port has no description.
TEST(PortListWin32, DescribingWinePortsGivesOneCleanLineButWineHasNoFriendlyNamesToShow)
{
    REQUIRE_WINE_PORT(first, "KT_COM_SIM");
    for (const char* variable : {"KT_COM_SIM", "KT_COM_PAIR_A"}) {
        const std::string description = DescribeSerialPort(WinePort(variable));
        EXPECT_EQ(description, CleanPortDescription(description)) << variable;
    }
    EXPECT_EQ(DescribeSerialPort("COM250"), "");
    EXPECT_EQ(DescribeSerialPort(""), "");
}

}  // namespace
