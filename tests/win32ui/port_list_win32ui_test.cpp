// The Windows window's port list follows the adapters: WM_DEVICECHANGE
// notices, gathered by a short timer, and the list opening both list the
// ports again; the opened list shows what each port is, the closed one the
// bare name. Wine sends no WM_DEVICECHANGE of its own when a COM port is
// registered, so the tests send the notices as Windows would.
#include <gtest/gtest.h>

#include <map>

#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "dialog_fixture.h"
#include "win32/kt5530_window.h"
#include "window/control_ids.h"

// Names of its own: this program compiles its files in batches.
namespace win32ui_port_list {

namespace {
constexpr WPARAM DBT_DEVNODES_CHANGED_ = 0x0007;
constexpr WPARAM DBT_DEVICEARRIVAL_ = 0x8000;
constexpr WPARAM DBT_QUERYCHANGECONFIG_ = 0x0017;

class Win32PortList : public ::testing::Test {
protected:
    TempDir dir;
    MessageRecorder messages;
    std::vector<std::string> ports{"COM1", "COM5"};
    std::map<std::string, std::string> notes{{"COM5", "USB-SERIAL CH340 (COM5)"}, {"COM7", "通信端口 (COM7)"}};
    CKT5530Window window{dir.file("KT_5530.ini"), [this] { return ports; },
                         [this](const std::string& name) {
                             const auto found = notes.find(name);
                             return found == notes.end() ? std::string() : found->second;
                         }};
    void SetUp() override
    {
        ASSERT_NE(window.Create(), nullptr);
        PumpMessages();
    }
    HWND List() const { return GetDlgItem(window.Window(), IDC_PORT); }
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        CWin32Controls& c = const_cast<CKT5530Window&>(window).Controls();
        for (int i = 0; i < c.GetCount(IDC_PORT); ++i)
            items.push_back(c.GetLBText(IDC_PORT, i));
        return items;
    }
    // Lets the timers run for a while (at most ms), until done holds.
    template <class Done>
    bool PumpUntil(Done done, int ms = 3000)
    {
        for (int waited = 0; waited < ms && !done(); waited += 10) {
            PumpMessages();
            Sleep(10);
        }
        PumpMessages();
        return done();
    }
};

using Names = std::vector<std::string>;

TEST_F(Win32PortList, DeviceNoticesListTheClosedListAgainAfterTheBurst)
{
    window.Controls().SetCurSel(IDC_PORT, 1);
    ports = {"COM1", "COM3", "COM5"};
    for (int i = 0; i < 10; ++i)
        SendMessageW(window.Window(), WM_DEVICECHANGE, i % 2 ? DBT_DEVICEARRIVAL_ : DBT_DEVNODES_CHANGED_, 0);
    EXPECT_EQ(Items(), (Names{"COM1", "COM5"})) << "gathered by the timer, not one listing per notice";
    ASSERT_TRUE(PumpUntil([&] { return Items().size() == 3; })) << "the closed list never followed";
    EXPECT_EQ(Items(), (Names{"COM1", "COM3", "COM5"}));
    EXPECT_EQ(window.Controls().GetText(IDC_PORT), "COM5") << "the chosen port stays chosen";

    // Other notices (a query before a change) are not a change.
    ports = {"COM1"};
    SendMessageW(window.Window(), WM_DEVICECHANGE, DBT_QUERYCHANGECONFIG_, 0);
    PumpUntil([] { return false; }, 600);
    EXPECT_EQ(Items().size(), 3u);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(Win32PortList, OpeningTheListListsAgainWithNotesThatLeaveWhenItCloses)
{
    window.Controls().SetCurSel(IDC_PORT, 1);
    ports = {"COM1", "COM5", "COM7"};
    SendMessageW(List(), CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(Items(), (Names{"COM1", "COM5    USB-SERIAL CH340 (COM5)", "COM7    通信端口 (COM7)"}));
    EXPECT_EQ(SendMessageW(List(), CB_GETCURSEL, 0, 0), 1);
    EXPECT_GT(SendMessageW(List(), CB_GETDROPPEDWIDTH, 0, 0), 0);

    // A device change while open waits for the list to close.
    ports = {"COM5", "COM7"};
    SendMessageW(window.Window(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED_, 0);
    PumpUntil([] { return false; }, 600);
    EXPECT_EQ(Items().size(), 3u);

    SendMessageW(List(), CB_SHOWDROPDOWN, FALSE, 0);
    PumpMessages();
    EXPECT_EQ(Items(), (Names{"COM5", "COM7"}));
    EXPECT_EQ(window.Controls().GetText(IDC_PORT), "COM5");
    EXPECT_TRUE(messages.texts().empty());
}

}  // namespace
}  // namespace win32ui_port_list
