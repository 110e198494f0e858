#pragma once
// A simulated gateway keeping its block in a file, and the window's logic
// with its port open on it (the messages of the start cleared).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/sim_process.h"
#include "logic_harness.h"

struct GatewayWindow {
    LogicHarness h;
    std::string blockPath = h.dir.file("block.txt");
    std::unique_ptr<SimProcess> sim;

    explicit GatewayWindow(const std::string& blockText = "", std::vector<std::string> simArgs = {},
                           const char* iniText = nullptr)
    {
        if (!blockText.empty())
            WriteWholeFile(blockPath, blockText);
        simArgs.insert(simArgs.begin(), {"--block-file", blockPath});
        sim = std::make_unique<SimProcess>(simArgs);
        if (!sim->started())
            return;
        h.Start(iniText, {sim->path()});
        h.dlg->OnBnClickedOpenPort();
        h.messages.clear();
    }
    bool ready() const { return sim->started() && h.dlg && h.dlg->SerialPort().m_bOpen; }
    CKT5530Dlg& dlg() { return *h.dlg; }

    DeviceParams GatewayBlock() const
    {
        DeviceParams block;
        EXPECT_TRUE(ReadSimBlockFile(blockPath, block));
        return block;
    }
    // Reads and clears the messages it produced.
    void Read()
    {
        dlg().OnBnClickedRead();
        ASSERT_EQ(h.messages.texts(), std::vector<std::string>{"参数读取完成！"});
        h.messages.clear();
    }
};
