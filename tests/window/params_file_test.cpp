// Keeping a configuration in a file and loading it back: the window's logic
// against kt5530-sim on a pseudo-terminal, real files in a temporary folder,
// and kt5530ctl on the same gateway for the interchange.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "platform/wall_clock.h"
#include "protocol/params_record.h"
#include "protocol/params_text.h"
#include "settings/params_folder.h"
#include "support/fifo_peer.h"
#include "support/sim_process.h"
#include "window/control_ids.h"
#include "window/dlg_layout.h"
#include "window/menu_commands.h"
#include "gateway_window.h"

namespace fs = std::filesystem;

namespace {
const std::string READ_DONE = "参数读取完成！";
const std::string WRITE_DONE = "参数设置成功！\n右键单击窗口，选择“保存参数到文件...”可以保存调试记录。";
const std::string SUGGESTED_NAME = "KT5530参数.txt";

// What a save and a load say when they are done.
std::string SavedText(const std::string& path) { return "参数已保存到文件：\n" + path; }
std::string LoadedText(const std::string& path)
{
    return "已从文件载入参数：\n" + path + "\n参数只显示在窗口中，尚未写入网关；点击“参数写入”写入网关。";
}

// The simulated gateway with its block in a file, and the window's logic
// with its port open on it and the block read.
struct ReadWindow : GatewayWindow {
    explicit ReadWindow(const std::string& blockText = "", const char* iniText = nullptr)
        : GatewayWindow(blockText, {}, iniText)
    {
        if (!GatewayWindow::ready())
            return;
        h.dlg->OnBnClickedRead();
        if (h.messages.texts() == std::vector<std::string>{READ_DONE})
            h.messages.clear();
    }
    bool ready() const { return GatewayWindow::ready() && h.dlg->ParamsRead(); }
    ProgramResult Ctl(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"--port", sim->path()});
        return RunProgram(KT_CTL_PATH, args);
    }
    // Saves through the menu command, the file dialog answered with path.
    void Save(const std::string& path)
    {
        h.ui.fileAnswers.push_back(path);
        dlg().OnSysCommand(IDM_SAVE_PARAMS);
    }
    void Load(const std::string& path)
    {
        h.ui.fileAnswers.push_back(path);
        dlg().OnSysCommand(IDM_LOAD_PARAMS);
    }
};

// Everything the form shows: each list's items and selection, each edit's text.
std::map<int, std::string> FormShown(const MemoryControls& ui)
{
    std::map<int, std::string> shown;
    for (const ControlRow& row : DLG_CONTROLS) {
        if (row.kind == ControlKind::List) {
            std::string items;
            for (const std::string& item : ui.at(row.id).items)
                items += item + "|";
            shown[row.id] = items + "@" + std::to_string(ui.at(row.id).selected);
        } else if (row.kind == ControlKind::Edit) {
            shown[row.id] = ui.at(row.id).text;
        }
    }
    return shown;
}

DeviceParams Sealed(DeviceParams block)
{
    SealDeviceParams(block);
    return block;
}

// The moment every save in these tests is made at.
constexpr std::time_t SAVE_TIME = 1777615402;
std::time_t FixedClock() { return SAVE_TIME; }
struct FixedWallClock {
    FixedWallClock() { SetWallClock(&FixedClock); }
    ~FixedWallClock() { SetWallClock(nullptr); }
};

// The record's lines without the one that says when it was made.
std::string WithoutTime(const std::string& record)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < record.size()) {
        std::size_t end = record.find('\n', pos);
        end = end == std::string::npos ? record.size() : end + 1;
        const std::string line = record.substr(pos, end - pos);
        if (line.rfind("# 时间：", 0) != 0 && line.rfind("# Time: ", 0) != 0)
            out += line;
        pos = end;
    }
    return out;
}
}  // namespace

TEST(ParamsFile, SaveWritesWhatAWriteWouldSendAsTheBlockText)
{
    ReadWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    const DeviceParams read = w.dlg().LastBlock();
    w.h.SetEdit(IDC_RS485_ADDR, "7");
    ASSERT_TRUE(w.h.Select(IDC_PREAMBLES, "8"));
    ASSERT_TRUE(w.h.Select(IDC_HART_ADDR1 + 2, "12"));
    ASSERT_TRUE(w.h.Select(IDC_WORK_MODE, "透传模式"));

    const std::string file = w.h.dir.file("saved.txt");
    const FixedWallClock clock;
    w.Save(file);
    // The box names the file written.
    EXPECT_EQ(w.h.messages.texts(), std::vector<std::string>{SavedText(file)});
    EXPECT_EQ(w.h.messages.messages()[0].type, MB_ICONINFORMATION);
    ASSERT_EQ(w.h.ui.fileQuestions.size(), 1u);
    const auto& asked = w.h.ui.fileQuestions[0];
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.kind, FileKind::Params);
    EXPECT_EQ(asked.folder, "") << "nothing remembered yet: the front end's default";
    EXPECT_EQ(asked.suggestedName, SUGGESTED_NAME);

    DeviceParams expected = read;
    expected.rs485Addr = 7;
    expected.hartPreambles = 8;
    expected.hartAddr[2] = 12;
    expected.workMode = 3;
    // The record of the line the gateway answered at, in the window's words.
    const ParamsRecordLine line{w.sim->path(), 9600, 0, 0, 1};
    const std::string saved = ReadWholeFile(file);
    EXPECT_EQ(saved, FormatParamsRecord(Sealed(expected), line, RecordTimeText(SAVE_TIME), TextLanguage::Chinese));
    EXPECT_NE(saved.find("\n# 工作模式设置：透传模式\nworkMode=3\n"), std::string::npos) << saved;
    // Nothing went to the gateway, and the last block known there is the one read.
    EXPECT_EQ(w.dlg().LastBlock(), read);
    EXPECT_EQ(w.GatewayBlock(), read);
}

TEST(ParamsFile, SaveAndLoadSayWhatTheyDidInTheWindowsLanguage)
{
    ReadWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    w.dlg().OnSysCommand(IDM_LANGUAGE);
    const std::string file = w.h.dir.file("saved.txt");
    w.Save(file);
    w.Load(file);
    EXPECT_EQ(w.h.messages.texts(),
              (std::vector<std::string>{"Parameters saved to the file:\n" + file,
                                        "Parameters loaded from the file:\n" + file +
                                            "\nThey are shown in the window but not yet written to the gateway; "
                                            "press \"Write\" to write them."}));
    // A save that fails says only that.
    w.h.messages.clear();
    const std::string nowhere = w.h.dir.file("no-such-folder/saved.txt");
    w.Save(nowhere);
    EXPECT_EQ(w.h.messages.texts(), std::vector<std::string>{"The parameter file could not be saved:\n" + nowhere});
}

TEST(ParamsFile, SaveIsCheckedAsAWriteBeforeAFileIsAskedFor)
{
    struct Case {
        const char* what;
        std::string block;
        std::function<void(LogicHarness&)> change;
        std::string message;
    } cases[] = {
        {"form value out of range", "", [](LogicHarness& h) { h.SetEdit(IDC_RS232_ADDR, "0"); },
         "请输入一个 1 至 247 之间的整数。"},
        {"rate outside the gateway's", "rs485Baud=300\n", [](LogicHarness&) {}, "RS485端口波特率超出范围：600-115200！"},
        {"RS232 TO RS485 above 38400", "rs232Baud=57600\n",
         [](LogicHarness& h) { h.Select(IDC_WORK_MODE, "RS232 TO RS485"); },
         "在RS232转RS485模式下，RS232端口最高波特率为38400。 \n（RS232端口的波特率作为自动控制RS485数据流的依据）。"},
    };
    for (const Case& c : cases) {
        ReadWindow w(c.block);
        ASSERT_TRUE(w.ready()) << c.what << w.sim->stderrText();
        c.change(w.h);
        const std::string file = w.h.dir.file("refused.txt");
        w.Save(file);
        EXPECT_EQ(w.h.messages.texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(w.h.messages.messages()[0].type, MB_ICONEXCLAMATION) << c.what;
        EXPECT_TRUE(w.h.ui.fileQuestions.empty()) << c.what;
        EXPECT_FALSE(fs::exists(file)) << c.what;
    }
}

TEST(ParamsFile, CancelledDialogsChangeNothing)
{
    ReadWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    const auto before = FormShown(w.h.ui);
    w.dlg().OnSaveParamsToFile();
    w.dlg().OnLoadParamsFromFile();
    EXPECT_EQ(w.h.ui.fileQuestions.size(), 2u);
    EXPECT_TRUE(w.h.messages.texts().empty());
    EXPECT_EQ(FormShown(w.h.ui), before);
    EXPECT_EQ(ParseIni(w.h.CloseAndReadIni()).count(SETTINGS_KEY_PARAMS_FOLDER), 0u)
        << "no folder chosen, none remembered";
}

TEST(ParamsFile, LoadShowsTheFileAndOnlyAWriteSendsIt)
{
    // A gateway with all four work modes and no high-rate relay.
    ReadWindow w("extendedModes=1\nhighBaudRelay=0\n");
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    const DeviceParams read = w.dlg().LastBlock();
    const DeviceParams gatewayBefore = w.GatewayBlock();
    // Changed in the form but not in the file: the file goes over the block
    // read, as kt5530ctl write takes it, not over the form.
    w.h.SetEdit(IDC_RS232_ADDR, "99");
    // Outside the block: stays as chosen.
    ASSERT_TRUE(w.h.Select(IDC_PC_PARITY, "Even"));

    const std::string file = w.h.dir.file("edited.txt");
    WriteWholeFile(file,
                   "# edited by hand\r\n"
                   "rs485Baud=19200\r\n"
                   "rs485Addr=12\r\n"
                   "hartAddr8=15\r\n"
                   "hartDataSel=65535\r\n"  // the reserved bits 8..15 go
                   "workMode=2\r\n"
                   "hartInterval=200\r\n"
                   "extendedModes=0\r\n"  // the gateway's own: kept as read
                   "highBaudRelay=1\r\n"
                   "blockCrc=1\r\n");  // a write seals its own
    w.Load(file);
    // The box says the values are shown, not yet in the gateway.
    EXPECT_EQ(w.h.messages.texts(), std::vector<std::string>{LoadedText(file)});
    EXPECT_EQ(w.h.messages.messages()[0].type, MB_ICONINFORMATION);
    w.h.messages.clear();
    ASSERT_EQ(w.h.ui.fileQuestions.size(), 1u);
    EXPECT_FALSE(w.h.ui.fileQuestions[0].save);
    EXPECT_EQ(w.h.ui.fileQuestions[0].kind, FileKind::Params);
    EXPECT_EQ(w.h.ui.fileQuestions[0].suggestedName, "");

    EXPECT_EQ(w.h.Shown(IDC_RS485_BAUD), "19200");
    EXPECT_EQ(w.h.Shown(IDC_RS485_ADDR), "12");
    EXPECT_EQ(w.h.Shown(IDC_RS232_ADDR), "1");
    EXPECT_EQ(w.h.Shown(IDC_PC_PARITY), "Even");
    EXPECT_EQ(w.h.Shown(IDC_HART_ADDR1 + 7), "15");
    EXPECT_EQ(w.h.Shown(IDC_HART_DATASEL1), "AO,PV,SV,TV,QV");
    EXPECT_EQ(w.h.Shown(IDC_HART_INTERVAL), "200");
    EXPECT_EQ(w.h.ui.GetCount(IDC_WORK_MODE), 4);
    EXPECT_EQ(w.h.Shown(IDC_WORK_MODE), "RS232 TO HART MODEM");
    EXPECT_EQ(w.dlg().LastBlock(), read) << "the block in the gateway has not changed";
    EXPECT_EQ(w.GatewayBlock(), gatewayBefore);
    EXPECT_STREQ(w.dlg().StoredSettings()[INI_RS485_ADDR], "1") << "settings follow a write only";

    w.dlg().OnBnClickedWrite();
    ASSERT_EQ(w.h.messages.texts().size(), 1u);
    DeviceParams expected = read;
    expected.rs485Baud = 19200;
    expected.rs485Addr = 12;
    expected.hartAddr[7] = 15;
    expected.hartDataSel = 0x00FF;
    expected.workMode = 2;
    expected.hartInterval = 200;
    EXPECT_EQ(w.GatewayBlock(), Sealed(expected));
}

TEST(ParamsFile, RefusedFileNamesItsLineAndLeavesTheFormAsItWas)
{
    struct Case {
        const char* what;
        std::string content;  // none: no such file
        std::string reason;   // what the message must hold after the path
    } cases[] = {
        {"unknown field", "rs485Addr=3\n\nrs485Adress=4\n", "第 3 行：没有字段 \"rs485Adress\"：\"rs485Adress=4\""},
        {"value beyond its field", "rs485Parity=256\n", "第 1 行：rs485Parity 的值超出范围（0..255）"},
        {"not a number", "hartInterval=2OO\n", "第 1 行：\"2OO\" 不是十进制数"},
        {"field given twice", "rs485Addr=3\nrs485Addr=4\n", "第 2 行：rs485Addr 已在第 1 行给出"},
        {"no field=value", "rs485Addr 3\n", "第 1 行：应为“字段=值”"},
        {"larger than 1 MiB", std::string(1024 * 1024 + 1, '#'), "文件大于 1 MiB，不是参数文件"},
        {"a NUL in a value", std::string("rs485Addr=5\0\n", 13), "第 1 行：\"5\\x00\" 不是十进制数"},
        {"saved as UTF-16", std::string("\xFF\xFEr\0s\0", 6), "不支持 UTF-16 编码的文件，请将文件另存为 UTF-8 编码"},
    };
    ReadWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    const DeviceParams read = w.dlg().LastBlock();
    w.h.SetEdit(IDC_RS485_ADDR, "5");
    const auto before = FormShown(w.h.ui);
    for (const Case& c : cases) {
        const std::string file = w.h.dir.file("bad.txt");
        WriteWholeFile(file, c.content);
        w.h.messages.clear();
        w.Load(file);
        ASSERT_EQ(w.h.messages.texts().size(), 1u) << c.what;
        const std::string message = w.h.messages.texts()[0];
        EXPECT_EQ(message.rfind("参数文件有误，没有载入：\n" + file + "\n", 0) == 0 ||
                      message.rfind("参数文件无法读取：\n" + file + "\n", 0) == 0,
                  true)
            << c.what << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(w.h.messages.messages()[0].type, MB_ICONEXCLAMATION);
        EXPECT_EQ(FormShown(w.h.ui), before) << c.what;
        EXPECT_EQ(w.dlg().LastBlock(), read) << c.what;
    }

    // Names that lead to no block text: refused, in Chinese, before a byte is read.
    FifoPeer fifo(w.h.dir.file("pipe"));
    ASSERT_TRUE(fifo.made());
    const std::pair<std::string, std::string> paths[] = {
        {w.h.dir.file("missing.txt"), "文件不存在"},
        {w.h.dir.path(), "这是一个文件夹"},
        {fifo.path(), "不是普通文件（例如管道或设备），没有读取"},
        {"/dev/null", "不是普通文件（例如管道或设备），没有读取"},
    };
    for (const auto& [path, reason] : paths) {
        w.h.messages.clear();
        w.Load(path);
        EXPECT_EQ(w.h.messages.texts(), std::vector<std::string>{"参数文件无法读取：\n" + path + "\n" + reason});
        EXPECT_EQ(FormShown(w.h.ui), before) << path;
    }
    EXPECT_FALSE(fifo.openedByAReader());
}

TEST(ParamsFile, LoadTakesTheFormFirstAsAReadDoes)
{
    ReadWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    w.h.SetEdit(IDC_DEVICE_ADDR, "248");
    w.Load(w.h.dir.file("never-asked.txt"));
    EXPECT_EQ(w.h.messages.texts(), std::vector<std::string>{"请输入一个 0 至 247 之间的整数。"});
    EXPECT_TRUE(w.h.ui.fileQuestions.empty());
}

TEST(ParamsFile, FileCommandsNeedARead)
{
    LogicHarness h;
    h.Start(nullptr);
    h.ui.fileAnswers = {h.dir.file("a.txt"), h.dir.file("b.txt")};
    h.dlg->OnSaveParamsToFile();
    h.dlg->OnLoadParamsFromFile();
    EXPECT_EQ(h.messages.texts(), (std::vector<std::string>{"请先读取参数！", "请先读取参数！"}));
    EXPECT_TRUE(h.ui.fileQuestions.empty());
}

TEST(ParamsFile, WindowFileIsAcceptedByCtlWriteAndCtlReadOutputLoads)
{
    ReadWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    const DeviceParams read = w.dlg().LastBlock();
    w.h.SetEdit(IDC_HART_INTERVAL, "123");
    ASSERT_TRUE(w.h.Select(IDC_RS232_PARITY, "Odd"));
    const std::string saved = w.h.dir.file("from-window.txt");
    w.Save(saved);
    ASSERT_EQ(w.h.messages.texts(), std::vector<std::string>{SavedText(saved)});
    // The port is the window's alone while it is open.
    w.dlg().OnBnClickedOpenPort();
    ASSERT_FALSE(w.dlg().SerialPort().m_bOpen);

    // The window's file, written by kt5530ctl: the gateway holds what the window would have written.
    const ProgramResult written = w.Ctl({"write", saved});
    EXPECT_EQ(written.exitStatus, 0) << written.err;
    EXPECT_EQ(written.err, "") << "nothing of the file was refused or corrected";
    DeviceParams expected = read;
    expected.hartInterval = 123;
    expected.rs232Parity = 1;
    EXPECT_EQ(w.GatewayBlock(), Sealed(expected));

    // What kt5530ctl read prints of another block loads into the window.
    const std::string edit = w.h.dir.file("edit.txt");
    WriteWholeFile(edit, "rs485Baud=4800\nrs485Addr=77\nhartAddr2=9\nfloatFormat=3\n");
    ASSERT_EQ(w.Ctl({"write", edit}).exitStatus, 0);
    const ProgramResult printed = w.Ctl({"read"});
    ASSERT_EQ(printed.exitStatus, 0) << printed.err;
    const std::string fromCtl = w.h.dir.file("from-ctl.txt");
    WriteWholeFile(fromCtl, printed.out);

    w.dlg().OnBnClickedOpenPort();
    w.dlg().OnBnClickedRead();
    w.h.messages.clear();
    ASSERT_TRUE(w.h.Select(IDC_RS485_BAUD, "600"));
    ASSERT_TRUE(w.h.Select(IDC_FLOAT_FORMAT, "大端模式ABCD"));
    w.h.SetEdit(IDC_RS485_ADDR, "5");
    w.Load(fromCtl);
    EXPECT_EQ(w.h.messages.texts(), std::vector<std::string>{LoadedText(fromCtl)});
    EXPECT_EQ(w.h.Shown(IDC_RS485_BAUD), "4800");
    EXPECT_EQ(w.h.Shown(IDC_RS485_ADDR), "77");
    EXPECT_EQ(w.h.Shown(IDC_HART_ADDR1 + 1), "9");
    EXPECT_EQ(w.h.Shown(IDC_FLOAT_FORMAT), "小端模式字节交换CDAB");
    EXPECT_EQ(w.h.Shown(IDC_HART_INTERVAL), "123");
    // Saved again, the window's file is what kt5530ctl read printed, but for the time.
    const std::string again = w.h.dir.file("again.txt");
    w.Save(again);
    EXPECT_EQ(WithoutTime(ReadWholeFile(again)), WithoutTime(printed.out));
}

TEST(ParamsFile, RecordNamesTheLineTheGatewayAnsweredAtAndSpeaksTheWindowsLanguage)
{
    // A gateway that answers only at 19200 baud, 2 stop bits and address 5.
    GatewayWindow w("", {"--baud", "19200", "--parity", "Even", "--stop", "2", "--addr", "5"},
                    "PCBaud=19200\nPCParity=Even\nPCStopBits=2bits\nPCAddr=5\n");
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    w.Read();
    w.dlg().OnSwitchLanguage();
    ASSERT_TRUE(w.h.Select(IDC_FLOAT_FORMAT, "Little-end. swap CDAB"));

    const std::string file = w.h.dir.file("record.txt");
    const FixedWallClock clock;
    w.h.ui.fileAnswers.push_back(file);
    w.dlg().OnSysCommand(IDM_SAVE_PARAMS);
    const std::string record = ReadWholeFile(file);
    const std::string head = "# KT-5530 parameter record (lines starting with # are notes; loading and kt5530ctl "
                             "write skip them)\n# Time: " + RecordTimeText(SAVE_TIME) +
                             "\n# Tool version: " + KT5530_VERSION + "\n# PC port: " + w.sim->path() +
                             ", baud 19200, parity Even, stop bits 2bits\n# Gateway address (Device addr.): 5\n\n";
    EXPECT_EQ(record.substr(0, head.size()), head);
    EXPECT_NE(record.find("\n# MODBUS/Float format: Little-end. swap CDAB\nfloatFormat=3\n"), std::string::npos)
        << record;

    // The record loads back as the bare block text does.
    ASSERT_TRUE(w.h.Select(IDC_FLOAT_FORMAT, "Big-endian ABCD"));
    w.h.ui.fileAnswers.push_back(file);
    w.dlg().OnSysCommand(IDM_LOAD_PARAMS);
    EXPECT_EQ(w.h.Shown(IDC_FLOAT_FORMAT), "Little-end. swap CDAB");
}

TEST(ParamsFile, DialogStartsInTheFolderChosenLastAlsoAfterARestart)
{
    // Longer than a settings buffer, with blanks, '%' and Chinese in it.
    const std::string sub = "参数 文件/100% KT-5530 configurations of the plant's north site";
    std::string folder;
    {
        ReadWindow w;
        ASSERT_TRUE(w.ready()) << w.sim->stderrText();
        folder = w.h.dir.path() + "/" + sub;
        fs::create_directories(fs::u8path(folder));
        w.Save(folder + "/a.txt");
        w.dlg().OnLoadParamsFromFile();  // cancelled
        ASSERT_EQ(w.h.ui.fileQuestions.size(), 2u);
        EXPECT_EQ(w.h.ui.fileQuestions[1].folder, folder);

        const std::string ini = w.h.CloseAndReadIni();
        // After the 34 rows, so that an older version keeps all of those.
        const auto lines = ParseIni(ini);
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(SETTINGS_COUNT) + 1);
        const std::string last = ini.substr(ini.rfind('\n', ini.size() - 2) + 1);
        EXPECT_EQ(last.rfind(std::string(SETTINGS_KEY_PARAMS_FOLDER) + "=", 0), 0u) << ini;
        EXPECT_EQ(last.find(' '), std::string::npos) << "one token of the settings file";

        // The next run starts there.
        ReadWindow again("", ini.c_str());
        ASSERT_TRUE(again.ready()) << again.sim->stderrText();
        again.dlg().OnLoadParamsFromFile();
        ASSERT_EQ(again.h.ui.fileQuestions.size(), 1u);
        EXPECT_EQ(again.h.ui.fileQuestions[0].folder, folder);
    }
}
