/*
 * Keeps the Chinese and English texts in one constant table and turns a key into a text, filling
 * in details where the text has %1 to %9. The table is indexed directly by the key's number, so
 * its rows must follow the enum's order, and a compile-time check stops the build when they do
 * not. Lookups end in TextIn, which picks the column; calls that name no language first read one
 * process-wide setting. Calls with details pass the text found on to a single-pass substitution
 * that returns a new string, while plain lookups return pointers to constant text.
 */
#include "texts/texts.h"

#include <atomic>

namespace {
using K = TextKey;
}  // namespace

// English texts are chosen to fit the controls the Chinese ones were laid
// out for: the window's layout is the same in both languages.
constexpr TextRow TEXT_TABLE[static_cast<int>(TextKey::Count)] = {
    {K::NoText, "", ""},
    {K::DlgCaption, "KT-5530参数配置软件 KT网关开发组", "KT-5530 Configuration Tool - KT Gateway Team"},
    {K::Ok, "确定", "OK"},
    {K::Exit, "退出", "Exit"},
    {K::PortLabel, "端口号", "Port"},
    {K::Rs485Group, "RS485端口设置", "RS485 port"},
    {K::Rs232Group, "RS232端口设置", "RS232 port"},
    {K::PcGroup, "PC端口设置", "PC port"},
    {K::BaudLabel, "波特率", "Baud"},
    {K::ParityLabel, "校验位", "Parity"},
    {K::StopBitsLabel, "停止位", "Stop"},
    {K::OpenPort, "打开端口", "Open port"},
    {K::ClosePort, "关闭端口", "Close port"},
    {K::Read, "参数读取", "Read"},
    {K::Write, "参数写入", "Write"},
    {K::DeviceAddrLabel, "通讯设备地址", "Device addr."},
    {K::AddrSet, "地址设定", "Set address"},
    {K::HartChannelsGroup, "HART通道设置", "HART channels"},
    {K::Channel1, "通道1", "CH1"},
    {K::Channel2, "通道2", "CH2"},
    {K::Channel3, "通道3", "CH3"},
    {K::Channel4, "通道4", "CH4"},
    {K::Channel5, "通道5", "CH5"},
    {K::Channel6, "通道6", "CH6"},
    {K::Channel7, "通道7", "CH7"},
    {K::Channel8, "通道8", "CH8"},
    {K::HartAddrLabel, "地址选择", "Address"},
    {K::DataSelLabel, "数据选择", "Data"},
    {K::WorkModeLabel, "工作模式设置", "Work mode"},
    {K::HartIntervalLabel, "HART轮询间隔", "Poll interval"},
    {K::HartIntervalUnit, "*10mS", "*10mS"},
    {K::HartMasterLabel, "HART主机角色", "Master role"},
    {K::PreamblesLabel, "HART前导符数量", "Preambles"},
    {K::FloatFormatLabel, "浮点数据格式", "Float format"},
    {K::ModbusGroup, "MODBUS设置", "MODBUS"},
    {K::HartGeneralGroup, "HART通用设置", "HART general"},
    {K::ModbusAddrLabel, "MODBUS地址", "Address"},
    {K::HartErrorLabel, "HART错误处理", "On HART error"},
    {K::BroadcastNote, "所在端口只有一台设备时可以填广播地址0", "0 = broadcast, if alone on its port"},
    {K::ItemChannelOff, "禁用", "Off"},
    {K::ItemPvOnly, "仅PV", "PV only"},
    {K::ItemAllVariables, "AO,PV,SV,TV,QV", "AO,PV,SV,TV,QV"},
    {K::ItemPrimaryMaster, "第一主机", "First"},
    {K::ItemSecondaryMaster, "第二主机", "Second"},
    {K::ItemFloatAbcd, "大端模式ABCD", "Big-endian ABCD"},
    {K::ItemFloatDcba, "小端模式DCBA", "Little-endian DCBA"},
    {K::ItemFloatBadc, "大端模式字节交换BADC", "Big-end. swap BADC"},
    {K::ItemFloatCdab, "小端模式字节交换CDAB", "Little-end. swap CDAB"},
    {K::ItemKeepLastValue, "保持最后数值", "Keep last value"},
    {K::ItemNanOnError, "设定浮点数为NaN", "Set float to NaN"},
    {K::ItemWorkModeHartToModbus, "HART TO MODBUS", "HART TO MODBUS"},
    {K::ItemWorkModeRs232ToRs485, "RS232 TO RS485", "RS232 TO RS485"},
    {K::ItemWorkModeRs232ToHartModem, "RS232 TO HART MODEM", "RS232 TO HART MODEM"},
    {K::ItemWorkModeTransparent, "透传模式", "Transparent"},

    {K::MenuAbout, "关于 KT-5530(&A)...", "&About KT-5530..."},
    {K::MenuScanGateway, "搜索网关...", "Find gateway..."},
    {K::MenuSaveParams, "保存参数到文件...", "Save parameters to file..."},
    {K::MenuLoadParams, "从文件载入参数...", "Load parameters from file..."},
    {K::MenuTrafficLog, "通讯记录...", "Traffic log..."},
    // The switch names the language it switches to, in that language.
    {K::MenuLanguage, "English", "中文"},
    // Why an entry is greyed: its tooltip, or after its text where a menu shows no tooltips.
    {K::MenuNeedsRead, "先读取参数", "Read the parameters first"},
    {K::MenuEntryUnavailable, "%1（%2）", "%1 (%2)"},
    {K::AboutCaption, "关于 KT-5530", "About KT-5530"},
    {K::AboutVersion, "KT-5530，版本 1.1", "KT-5530, version 1.1"},
    {K::AboutNotice, "版权所有 (C) 2026 KT网关开发组", "(C) 2026 KT Gateway Team"},

    {K::MsgReadParamsFirst, "请先读取参数！", "Read the parameters first!"},
    {K::MsgPortNotOpen, "端口没有打开！", "The port is not open!"},
    {K::MsgReadDone, "参数读取完成！", "Parameters read!"},
    {K::MsgSelectPort, "请选择端口！", "Select a port!"},
    {K::MsgSelectValidPort, "请选择正确的端口！", "Select a valid port!"},
    {K::MsgSetValidPcBaud, "请设置正确的PC串口波特率！", "Set a valid baud rate for the PC port!"},
    {K::MsgPcBaudOutOfRange, "PC串口波特率超出支持范围：600-115200！",
     "PC port baud rate outside the supported range: 600-115200!"},
    {K::MsgEnterInteger, "请输入一个整数。", "Enter a whole number."},
    {K::MsgEnterIntegerInRange, "请输入一个 %1 至 %2 之间的整数。", "Enter a whole number from %1 to %2."},
    {K::MsgSettingsFileError, "打开初始化文件错误！", "Cannot open the settings file!"},
    {K::MsgSettingsFileNotUnderstood, "无法识别设置文件的内容（编码不支持或不是文本），本次使用默认设置，退出时不改写该文件：\n%1",
     "The settings file's content is not understood (an encoding not supported, or not text); the window uses the "
     "defaults and leaves the file as it is:\n%1"},
    {K::MsgSettingsNotSaved, "设置没有保存，无法写入文件：\n%1", "The settings could not be saved to:\n%1"},

    {K::ParamsFileSuggestedName, "KT5530参数.txt", "KT5530 parameters.txt"},
    {K::MsgParamsFileNotSaved, "参数文件保存失败：\n", "The parameter file could not be saved:\n"},
    {K::MsgParamsFileUnreadable, "参数文件无法读取：\n", "The parameter file cannot be read:\n"},
    {K::MsgParamsFileRefused, "参数文件有误，没有载入：\n", "The parameter file has errors and was not loaded:\n"},
    {K::MsgParamsFileSaved, "参数已保存到文件：\n%1", "Parameters saved to the file:\n%1"},
    {K::MsgParamsFileLoaded, "已从文件载入参数：\n%1\n参数只显示在窗口中，尚未写入网关；点击“%2”写入网关。",
     "Parameters loaded from the file:\n%1\nThey are shown in the window but not yet written to the gateway; "
     "press \"%2\" to write them."},
    {K::FilterParams, "参数文件 (*.txt)", "Parameter files (*.txt)"},
    {K::FilterTrafficLog, "通讯记录 (*.txt *.log)", "Traffic logs (*.txt *.log)"},
    {K::FilterAllFiles, "所有文件 (*)", "All files (*)"},
    {K::TrafficCaption, "通讯记录", "Traffic log"},
    {K::TrafficClear, "清除", "Clear"},
    {K::TrafficSave, "保存...", "Save..."},
    {K::TrafficFileName, "通讯记录%1.txt", "traffic-log%1.txt"},
    {K::MsgTrafficNotSaved, "通讯记录保存失败：", "The traffic log could not be saved: "},

    {K::ScanCaption, "搜索网关", "Find gateway"},
    {K::ScanTrying, "%1：正在尝试 %2（第 %3 次，共 %4 次）", "%1: trying %2 (%3 of %4)"},
    {K::ScanCancel, "取消", "Cancel"},
    {K::MsgScanFound,
     "找到网关！\n端口：%1\nPC串口参数：%2\n网关地址：%3\n端口设置已改为找到的参数。现在打开端口并读取参数吗？",
     "Gateway found!\nPort: %1\nPC port settings: %2\nGateway address: %3\nThe port settings now show what was "
     "found. Open the port and read the parameters now?"},
    {K::MsgScanNotFound, "在%1上没有找到网关！\n请检查接线、网关电源和所选端口。",
     "No gateway found on %1!\nCheck the wiring, the gateway's power and the port chosen."},
    // After a read that met silence or garbage: where the window's menu is, by front end.
    {K::HintScanContextMenu, "PC串口的波特率或停止位可能与网关不一致：右键单击窗口，选择“%1”可以找到网关的设置。",
     "The PC port's baud rate or stop bits may not match the gateway: right-click the window and choose \"%1\" "
     "to find its settings."},
    {K::HintScanSystemMenu,
     "PC串口的波特率或停止位可能与网关不一致：在窗口的系统菜单（Alt+空格）中选择“%1”可以找到网关的设置。",
     "The PC port's baud rate or stop bits may not match the gateway: choose \"%1\" in the window's system menu "
     "(Alt+Space) to find its settings."},
    // Under "参数设置成功！": the write is done, the record of it is the next move.
    {K::HintRecordContextMenu, "右键单击窗口，选择“%1”可以保存调试记录。",
     "Right-click the window and choose \"%1\" to save a commissioning record."},
    {K::HintRecordSystemMenu, "在窗口的系统菜单（Alt+空格）中选择“%1”可以保存调试记录。",
     "Choose \"%1\" in the window's system menu (Alt+Space) to save a commissioning record."},

    {K::MsgRs485BaudRange, "RS485端口波特率超出范围：600-115200！", "RS485 port baud rate out of range: 600-115200!"},
    {K::MsgRs232BaudRange, "RS232端口波特率超出范围：600-115200！", "RS232 port baud rate out of range: 600-115200!"},
    {K::MsgRs232RelayBaud,
     "在RS232转RS485模式下，RS232端口最高波特率为38400。 \n（RS232端口的波特率作为自动控制RS485数据流的依据）。",
     "In RS232 TO RS485 mode the RS232 port runs at 38400 baud at most.\n(The gateway times the RS485 direction "
     "switch from the RS232 rate.)"},
    {K::MsgWriteOk, "参数设置成功！", "Parameters written!"},
    {K::MsgWriteOkPortsChanged, "参数设置成功！\nRS232或RS485端口参数已更改，在设备断电重启后生效。",
     "Parameters written!\nThe RS232 or RS485 port settings have changed; they take effect once the gateway is "
     "powered off and on again."},

    {K::MsgNoReply, "从机没有响应", "The gateway did not answer"},
    {K::MsgReplyTooShort, "数据接收错误（小于4字节）！", "Receive error (fewer than 4 bytes)!"},
    {K::MsgReplyCrc, "数据接收错误（CRC错误）！", "Receive error (CRC error)!"},
    {K::MsgRequestCrc, "数据发送错误（从机收到的CRC错误）！", "Send error (the gateway received a bad CRC)!"},
    {K::MsgWrongParamAddress, "错误的参数地址！", "Wrong parameter address!"},
    {K::MsgParamCheckFailed, "参数检查错误！", "The gateway refused the parameters!"},
    {K::MsgBlockIncomplete, "数据接收错误（参数块不完整）！", "Receive error (parameter block incomplete)!"},
    {K::MsgPortStateError, "设置端口状态发生错误！", "Error setting the port state!"},
    {K::MsgRateReplaced, "\n所选波特率为 %1，驱动程序报告的波特率为 %2。",
     "\nThe baud rate chosen is %1; the driver reports %2."},
    {K::MsgPortGone, "端口已断开：%1", "Port disconnected: %1"},
    // Under "端口已断开" when the adapter went while the window waited; %1 is the button's text.
    {K::MsgPortGoneNextStep, "请检查连接线，重新插上串口适配器，然后单击“%1”。",
     "Check the cable, plug the adapter in again, then click \"%1\"."},
    {K::MsgPortMissingOrBusy, "%1不存在或已被占用！", "%1 does not exist or is in use!"},
    {K::MsgPortNotPresent, "该端口不存在：设备未连接，或端口名称有误。",
     "The port is not present: the device is not connected, or the name is wrong."},
    {K::MsgPortInUse, "该端口正被其他程序使用，请先将其关闭。", "The port is in use by another program; close that first."},
    {K::HintLead, "没有权限打开此串口：", "No permission to open this serial port: "},
    {K::HintAskAdministrator, "请让管理员为您开放此设备的读写权限。",
     "ask the administrator for read and write access to the device."},
    {K::HintGroupLacksAccess, "您已在 %1 组中，但该组对此设备没有读写权限，请联系管理员。",
     "you are in group %1, but that group cannot read and write the device; ask the administrator."},
    {K::HintLogInAgain, "您已加入 %1 组，但当前登录会话尚未生效，请注销并重新登录。",
     "you were added to group %1, but this login session does not have it yet; log out and in again."},
    {K::HintJoinGroup, "请执行 sudo usermod -aG %1 $USER，然后重新登录。",
     "run sudo usermod -aG %1 $USER, then log out and in again."},
    {K::HintDeviceDeniesGroup, "此设备的权限不允许访问，请联系管理员。",
     "the device's permissions do not allow access; ask the administrator."},

    {K::RecordTitle, "KT-5530 参数记录（以 # 开头的行是说明，载入参数和 kt5530ctl write 都跳过这些行）",
     "KT-5530 parameter record (lines starting with # are notes; loading and kt5530ctl write skip them)"},
    {K::RecordTime, "时间：%1", "Time: %1"},
    {K::RecordVersion, "软件版本：%1", "Tool version: %1"},
    {K::RecordPcPort, "PC端口：%1，波特率 %2，校验位 %3，停止位 %4", "PC port: %1, baud %2, parity %3, stop bits %4"},
    {K::RecordGatewayAddr, "网关地址（通讯设备地址）：%1", "Gateway address (Device addr.): %1"},
    {K::RecordFieldMeaning, "%1：%2", "%1: %2"},
    {K::RecordNotListed, "%1（窗口的列表中没有此项）", "%1 (not in the window's list)"},
    {K::RecordGatewayOwn, "网关自有的参数，写入时保持读取的值", "the gateway's own; a write keeps the value read"},
    {K::RecordBlockCrc, "参数块校验码，写入时重新计算", "the block's checksum; a write computes it anew"},

    {K::WindowHelp,
     "用法：kt5530 [--help | --version]\n"
     "打开 KT-5530 网关的参数配置窗口：打开PC串口，读取、修改并写入网关参数。\n"
     "窗口不需要其他参数，它的设置保存在 KT_5530.ini 中。\n"
     "\n"
     "  --help, -h   显示本说明并退出\n"
     "  --version    显示版本并退出\n"
     "\n"
     "在终端中读写网关参数：kt5530ctl --help\n",
     "Usage: kt5530 [--help | --version]\n"
     "Opens the configuration window of the KT-5530 gateway: open a PC serial port,\n"
     "read the gateway's parameters, edit them and write them back.\n"
     "The window takes no other argument; it keeps its settings in KT_5530.ini.\n"
     "\n"
     "  --help, -h   show this text and exit\n"
     "  --version    show the version and exit\n"
     "\n"
     "The gateway's parameters from a terminal: kt5530ctl --help\n"},
    {K::WindowArgRefused, "kt5530：不接受参数 %1\n用法：kt5530 [--help | --version]\n",
     "kt5530: unknown argument: %1\nUsage: kt5530 [--help | --version]\n"},

    {K::ReasonNotRegular, "不是普通文件（例如管道或设备），没有读取", "not a regular file"},
    {K::ReasonTooLarge, "文件大于 1 MiB，不是参数文件", "larger than 1 MiB, not a block text"},
    {K::ReasonUtf16, "不支持 UTF-16 编码的文件，请将文件另存为 UTF-8 编码",
     "UTF-16 is not supported; save the file as UTF-8"},
    {K::ReasonAtLine, "第 %1 行：%2：%3", "line %1: %2: %3"},
    {K::ReasonNoEquals, "应为“字段=值”", "expected field=value"},
    {K::ReasonUnknownField, "没有字段 %1", "unknown field %1"},
    {K::ReasonGivenTwice, "%1 已在第 %2 行给出", "%1 was already given in line %2"},
    {K::ReasonNotDecimal, "%1 不是十进制数", "%1 is not a decimal number"},
    {K::ReasonOutOfRange, "%1 的值超出范围（0..%2）", "value out of range for %1 (0..%2)"},
    {K::ReadErrorNoFile, "文件不存在", "No such file or directory"},
    {K::ReadErrorNoAccess, "没有读取权限", "Permission denied"},
    {K::ReadErrorIsFolder, "这是一个文件夹", "Is a directory"},
    {K::ReadErrorNotFolder, "路径中有一项不是文件夹", "Not a directory"},
    {K::ReadErrorNameTooLong, "文件名太长", "File name too long"},
    {K::ReadErrorTooManyLinks, "符号链接层数太多", "Too many levels of symbolic links"},
    {K::ReadErrorBadName, "文件名无效", "Invalid argument"},
    {K::ReadErrorIo, "读取时出现输入/输出错误", "Input/output error"},
    {K::ReadErrorOther, "读取出错（错误号 %1）", "read error (error number %1)"},

    {K::FrameSent, "发送", "sent"},
    {K::FrameReceived, "接收", "received"},
    {K::FrameEcho, "回波", "echo"},
    {K::FrameBytes, "字节", "bytes"},
    {K::FrameReadRequest, "读请求", "read request"},
    {K::FrameWriteRequest, "写请求", "write request"},
    {K::FrameOtherRequest, "未知请求", "unknown request"},
    {K::FrameAddress, "地址 ", "address "},
    {K::FrameReadReply, "读应答", "read reply"},
    {K::FrameWriteReply, "写应答", "write reply"},
    {K::FrameReply, "应答", "reply"},
    {K::FrameCrcRight, "CRC 正确", "CRC right"},
    {K::FrameCrcWrong, "CRC 错误", "CRC wrong"},
    {K::FrameTooShort, "不足4字节", "under 4 bytes"},
    {K::FrameSurplus, "多余 ", "surplus "},
    {K::FrameErrorReply, "错误应答：", "error reply: "},
    {K::FrameEchoMeaning, "适配器回送的请求，已从应答中去掉", "the request echoed by the adapter, taken out of the reply"},
    {K::FrameNoReply, "无应答", "no reply"},
    {K::FrameComma, "，", ", "},

    {K::ModbusNoReply, "MODBUS 从站没有响应", "The MODBUS slave did not answer"},
    {K::ModbusCrcError, "MODBUS 应答错误（CRC 错误或不完整）", "MODBUS reply error (CRC error or incomplete)"},
    {K::ModbusStray, "收到其他地址或其他功能的帧，不是本次读取的应答",
     "A frame from another address or for another function, not the reply to this read"},
    {K::ModbusByteCount, "MODBUS 应答的字节数与读取的寄存器数不符",
     "The MODBUS reply's byte count does not match the registers read"},
    {K::ModbusException, "异常 %1：%2", "Exception %1: %2"},
    {K::ModbusExIllegalFunction, "非法功能", "illegal function"},
    {K::ModbusExIllegalAddress, "非法数据地址", "illegal data address"},
    {K::ModbusExIllegalValue, "非法数据值", "illegal data value"},
    {K::ModbusExDeviceFailure, "从站设备故障", "slave device failure"},
    {K::ModbusExBusy, "从站设备忙", "slave device busy"},
    {K::ModbusExTargetNoResponse, "网关目标设备无响应", "gateway target device failed to respond"},
    {K::ModbusExOther, "异常 %1", "Exception %1"},
    {K::ModbusBadAddress, "MODBUS 地址应为 1..247", "The MODBUS address must be 1..247"},
    {K::ModbusBadFunction, "功能码应为 3 或 4", "The function must be 3 or 4"},
    {K::ModbusBadCount, "寄存器数量应为 1..125", "The register count must be 1..125"},
    {K::ModbusPastEnd, "首寄存器加数量超过了寄存器 65535", "The first register plus the count goes past register 65535"},
    {K::ModbusBadInterval, "轮询间隔应不少于 100 ms", "The poll interval must be at least 100 ms"},
    {K::ModbusNotNumber, "%1 不是数字", "%1 is not a number"},
    {K::FrameModbusRequest, "MODBUS 读请求", "MODBUS read request"},
    {K::FrameModbusFunction, "功能 ", "function "},
    {K::FrameModbusRegisters, "寄存器 %1 起 %2 个", "registers from %1, count %2"},
    {K::FrameModbusReply, "MODBUS 应答", "MODBUS reply"},
    {K::FrameModbusException, "MODBUS 异常应答：", "MODBUS exception reply: "},
    // The MODBUS check window.
    {K::MenuModbusCheck, "MODBUS检查...", "MODBUS check..."},
    {K::CheckCaption, "MODBUS检查", "MODBUS check"},
    {K::CheckGatewayPortLabel, "网关端口", "Gateway port"},
    {K::CheckAddrLabel, "MODBUS地址", "MODBUS addr."},
    {K::CheckFunctionLabel, "功能码", "Function"},
    {K::ItemFunctionHolding, "03 读保持寄存器", "03 Read holding registers"},
    {K::ItemFunctionInput, "04 读输入寄存器", "04 Read input registers"},
    {K::CheckStartLabel, "起始寄存器", "First register"},
    {K::CheckCountLabel, "数量", "Count"},
    {K::CheckIntervalLabel, "轮询间隔(ms)", "Interval (ms)"},
    {K::CheckUnsigned32, "显示32位无符号整数", "Show unsigned 32-bit"},
    {K::CheckReadOnce, "读一次", "Read once"},
    {K::CheckStartPolling, "开始", "Start"},
    {K::CheckStopPolling, "停止", "Stop"},
    {K::CheckColumnRegister, "寄存器", "Register"},
    {K::CheckColumnHex, "十六进制", "Hex"},
    {K::CheckColumnUnsigned, "无符号", "Unsigned"},
    {K::CheckColumnSigned, "有符号", "Signed"},
    {K::CheckColumnFloat, "浮点 %1", "Float %1"},
    {K::CheckColumnU32, "U32 %1", "U32 %1"},
    {K::CheckColumnChosen, "%1（表单所选）", "%1 (form)"},
    {K::CheckNotRead, "尚未读取", "Not read yet"},
    {K::CheckAnswered, "正常应答，%1 个寄存器", "Answered, %1 registers"},
    {K::CheckStatusLine, "%1  %2", "%1  %2"},
    {K::CheckPollingNote, "（每 %1 ms 轮询）", " (polling every %1 ms)"},
    {K::MsgCheckSelectRate, "请选择波特率。", "Choose a baud rate."},
};

namespace {
// Count stands last in the enum and no key is given a number of its own, so its value equals the
// number of keys before it. A new key must therefore go above Count, which makes the table's size
// and this bound grow together.
constexpr int TEXT_COUNT = static_cast<int>(TextKey::Count);

// Runs in the compiler, which is why the table is constexpr and not merely const: a static_assert
// can read its rows only if they are constant expressions. It has to stand below the table, whose
// contents must be known by then.
constexpr bool RowsInKeyOrder()
{
    // A row too many already fails to compile because the array's size is fixed, but a row too few
    // does not: the rest is filled with key 0 and null pointers, which this loop catches. Two
    // swapped rows are caught as well: Ok is key 2 and Exit is key 3, so with Exit's row first, i
    // = 2 meets key 3 and the result is false. The null tests catch a row that has its key but
    // lacks its second text. An empty text passes, as NoText needs.
    for (int i = 0; i < TEXT_COUNT; ++i)
        if (static_cast<int>(TEXT_TABLE[i].key) != i || !TEXT_TABLE[i].chinese || !TEXT_TABLE[i].english)
            return false;
    // Reached when row i holds key i for the whole range, which also rules out a duplicate or a
    // missing key.
    return true;
}
// TextIn relies on this when it uses the key as an index without comparing row.key. If the build
// stops here after an edit to TextKey, put the new row at the same position in the table as the
// key has in the enum.
static_assert(RowsInKeyOrder(), "one row per key, in the order of TextKey, each with both texts");

// Atomic so that one thread may switch the language while another looks up a text, without a data
// race. The constructor is constexpr, so the value is set before any dynamic initialization runs,
// and a text looked up while other globals are being constructed already finds Chinese here.
std::atomic<TextLanguage> g_shownLanguage{TextLanguage::Chinese};

// Goes through the pattern once, byte by byte, and copies whatever is not a placeholder. That
// suits UTF-8: the bytes of a Chinese character are all 0x80 or above, so none can be mistaken for
// '%' or a digit. The pattern must not be null; texts from TextIn meet this. For example "%1:
// trying %2 (%3 of %4)" with COM3, 9600, 1 and 2 gives "COM3: trying 9600 (1 of 2)".
std::string WithDetails(const char* pattern, const std::vector<std::string>& details)
{
    // Details are appended here and never written back into the pattern, so they are not scanned
    // again. A file name that contains "%2" comes out unchanged instead of drawing in the second
    // detail.
    std::string out;
    // The loop's own step moves past one byte; a placeholder takes two, so the body has to advance
    // once more for it.
    for (const char* p = pattern; *p != '\0'; ++p) {
        // n is the placeholder's number, or 0 when no placeholder starts here. Reading p[1] stays
        // inside the string, since p[0] is not the terminator and p[1] is at worst the terminator
        // itself. Only one digit counts: "%10" is detail 1 followed by a plain "0", so a text can
        // refer to nine details at most. '7' - '0' gives 7 because the digits' codes are
        // consecutive.
        const std::size_t n = p[0] == '%' && p[1] >= '1' && p[1] <= '9' ? static_cast<std::size_t>(p[1] - '0') : 0;
        // 0 can serve as the mark for ordinary text because numbering starts at 1; "%0" therefore
        // falls in here too.
        if (n == 0) {
            // A '%' without a digit from 1 to 9 after it is kept as it is, also at the very end of
            // the text. There is no escape for a literal "%1" in a pattern.
            out += *p;
            continue;
        }
        // Placeholders count from 1 and the vector from 0, hence n - 1. With two details, %2 takes
        // details[1], while %3 fails the test and vanishes from the result instead of reading past
        // the end. Details that no placeholder names are ignored, and one named twice is inserted
        // twice.
        if (n <= details.size())
            out += details[n - 1];
        // Steps onto the digit, and the loop's ++p then steps past it. Without this the digit
        // would be copied as ordinary text: "Port disconnected: %1" with COM3 would end in
        // "COM31". It applies to a placeholder without a detail as well, so no stray digit is left
        // behind.
        ++p;
    }
    // With no details the result is the pattern minus its placeholders, not the pattern itself; a
    // caller that wants to see the %n must use the plain lookup.
    return out;
}
}  // namespace

// The result is never null and points to a string literal, so it stays valid for the whole run and
// must not be freed or written to. Placeholders are still in it. The shown language plays no part
// here, which lets a caller get a text in either language without switching.
const char* TextIn(TextKey key, TextLanguage language)
{
    // A scoped enum does not convert to a number by itself, and a signed int keeps the test for
    // negative values below meaningful.
    const int i = static_cast<int>(key);
    // An enum variable can hold a number that is no key, for instance after a cast. Count is such
    // a case too: it equals TEXT_COUNT, one past the last row, and so gets the empty text.
    if (i < 0 || i >= TEXT_COUNT)
        return "";
    // The row is found without a search, because its position and its key are the same number.
    const TextRow& row = TEXT_TABLE[i];
    // Anything other than English gives Chinese, so a third language would silently show Chinese
    // until this choice and TextRow are extended.
    return language == TextLanguage::English ? row.english : row.chinese;
}

// Gives the language at the moment of the call. Code that builds one message from several texts
// should read it once and pass it on to TextIn or TextWithIn, or a switch between two lookups
// could mix the languages.
TextLanguage ShownLanguage() { return g_shownLanguage.load(); }

// Stores the choice and does nothing more: it tells nobody and redraws nothing. Text fetched
// earlier keeps its old language, so whoever switches must fetch and set again what is already on
// display.
void SetShownLanguage(TextLanguage language) { g_shownLanguage.store(language); }

// The pointer belongs to the language read during this call; a later switch does not change what
// it points to.
const char* Text(TextKey key) { return TextIn(key, ShownLanguage()); }

// Details go in exactly as given and are not translated. A detail that is itself a text of the
// table, such as a button's caption quoted in a message, has to be looked up in the same language
// by the caller.
std::string TextWith(TextKey key, const std::vector<std::string>& details)
{
    // The language is read once, here, so the whole pattern comes from one column even if another
    // thread switches meanwhile.
    return TextWithIn(key, ShownLanguage(), details);
}

// Works like TextWith but leaves the shown language unread and unchanged. The details are matched
// by number, not by where they stand, so the two texts of a row may order them differently, yet
// both must mean the same thing by %1.
std::string TextWithIn(TextKey key, TextLanguage language, const std::vector<std::string>& details)
{
    // An invalid key needs no test of its own: TextIn answers with an empty pattern, and the
    // substitution makes an empty string of it whatever the details are.
    return WithDetails(TextIn(key, language), details);
}
