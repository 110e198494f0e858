#include "window/dlg_layout.h"

#include <iterator>

#include "protocol/gateway_facts.h"
#include "window/control_ids.h"

namespace {
using K = ControlKind;
using L = ItemList;

constexpr const char* HART_ADDR_ITEMS[] = {"禁用", "0", "1", "2", "3", "4", "5", "6", "7", "8",
                                           "9", "10", "11", "12", "13", "14", "15"};
constexpr const char* DATASEL_ITEMS[] = {"仅PV", "AO,PV,SV,TV,QV"};
constexpr const char* MASTER_ITEMS[] = {"第一主机", "第二主机"};
constexpr const char* PREAMBLE_ITEMS[] = {"4", "5", "6", "7", "8", "9", "10"};
constexpr const char* FLOAT_ITEMS[] = {"大端模式ABCD", "小端模式DCBA", "大端模式字节交换BADC",
                                       "小端模式字节交换CDAB"};
constexpr const char* HART_ERROR_ITEMS[] = {"保持最后数值", "设定浮点数为NaN"};
}  // namespace

const ControlRow DLG_CONTROLS[DLG_CONTROL_COUNT] = {
    {IDOK, K::DefaultButton, "确定", 264, 105, 50, 14, L::None, true},
    {IDCANCEL, K::Button, "退出", 264, 209, 50, 15, L::None},
    {1011, K::Label, "端口号", 13, 18, 23, 8, L::None},
    {1064, K::GroupBox, "RS485端口设置", 157, 7, 76, 66, L::None},
    {1065, K::GroupBox, "RS232端口设置", 237, 7, 77, 66, L::None},
    {1063, K::GroupBox, "PC端口设置", 7, 7, 146, 66, L::None},
    {IDC_PORT, K::List, "", 39, 18, 46, 30, L::None},
    {1037, K::Label, "波特率", 13, 32, 23, 8, L::None},
    {IDC_PC_BAUD, K::List, "", 39, 31, 46, 30, L::Baud},
    {1038, K::Label, "校验位", 90, 18, 23, 8, L::None},
    {IDC_PC_PARITY, K::List, "", 117, 17, 30, 30, L::Parity},
    {IDC_OPEN_PORT, K::Button, "打开端口", 99, 43, 47, 15, L::None},
    {IDC_READ, K::Button, "参数读取", 147, 209, 50, 15, L::None},
    {1040, K::Label, "波特率", 162, 18, 23, 8, L::None},
    {IDC_RS485_BAUD, K::List, "", 194, 18, 32, 30, L::Baud},
    {1042, K::Label, "校验位", 162, 32, 23, 8, L::None},
    {IDC_RS485_PARITY, K::List, "", 194, 31, 32, 30, L::Parity},
    {1039, K::Label, "停止位", 90, 31, 23, 8, L::None},
    {IDC_PC_STOPBITS, K::List, "", 117, 30, 30, 30, L::StopBits},
    {1041, K::Label, "停止位", 162, 45, 23, 8, L::None},
    {IDC_RS485_STOPBITS, K::List, "", 194, 44, 24, 30, L::StopBits},
    {1060, K::Label, "通讯设备地址", 13, 47, 44, 8, L::None},
    {IDC_DEVICE_ADDR, K::Edit, "", 61, 45, 24, 12, L::None},
    {IDC_ADDR_SET, K::Button, "地址设定", 30, 209, 50, 15, L::None, true},
    {1066, K::GroupBox, "HART通道设置", 7, 75, 146, 125, L::None},
    {1048, K::Label, "通道1", 14, 95, 20, 8, L::None},
    {1012, K::List, "", 39, 95, 30, 30, L::HartAddr},
    {1049, K::Label, "通道2", 14, 108, 20, 8, L::None},
    {1013, K::List, "", 39, 108, 30, 30, L::HartAddr},
    {1050, K::Label, "通道3", 14, 121, 20, 8, L::None},
    {1014, K::List, "", 39, 121, 30, 30, L::HartAddr},
    {1051, K::Label, "通道4", 14, 134, 20, 8, L::None},
    {1015, K::List, "", 39, 134, 30, 30, L::HartAddr},
    {1052, K::Label, "通道5", 14, 147, 20, 8, L::None},
    {1016, K::List, "", 39, 147, 30, 30, L::HartAddr},
    {1053, K::Label, "通道6", 14, 160, 20, 8, L::None},
    {1017, K::List, "", 39, 160, 30, 30, L::HartAddr},
    {1054, K::Label, "通道7", 14, 173, 20, 8, L::None},
    {1018, K::List, "", 39, 173, 30, 30, L::HartAddr},
    {1055, K::Label, "通道8", 14, 186, 20, 8, L::None},
    {1019, K::List, "", 39, 186, 30, 30, L::HartAddr},
    {1020, K::List, "", 79, 95, 66, 30, L::DataSel},
    {1046, K::Label, "地址选择", 40, 85, 31, 8, L::None},
    {1047, K::Label, "数据选择", 82, 85, 31, 8, L::None},
    {1021, K::List, "", 79, 108, 66, 30, L::DataSel},
    {1022, K::List, "", 79, 121, 66, 30, L::DataSel},
    {1023, K::List, "", 79, 134, 66, 30, L::DataSel},
    {1024, K::List, "", 79, 147, 66, 30, L::DataSel},
    {1025, K::List, "", 79, 160, 66, 30, L::DataSel},
    {1026, K::List, "", 79, 173, 66, 30, L::DataSel},
    {1027, K::List, "", 79, 186, 66, 30, L::DataSel},
    {IDC_LBL_WORK_MODE, K::Label, "工作模式设置", 163, 187, 45, 8, L::None},
    {IDC_WORK_MODE, K::List, "", 221, 187, 84, 30, L::None},
    {1056, K::Label, "HART轮询间隔", 163, 89, 49, 8, L::None},
    {IDC_HART_INTERVAL, K::Edit, "", 221, 88, 40, 12, L::None},
    {1057, K::Label, "*10mS", 266, 90, 23, 8, L::None},
    {1058, K::Label, "HART主机角色", 163, 103, 49, 8, L::None},
    {IDC_HART_MASTER, K::List, "", 221, 103, 40, 30, L::Master},
    {1059, K::Label, "HART前导符数量", 163, 117, 56, 8, L::None},
    {IDC_PREAMBLES, K::List, "", 221, 116, 32, 30, L::Preambles},
    {1061, K::Label, "浮点数据格式", 163, 165, 45, 8, L::None},
    {IDC_FLOAT_FORMAT, K::List, "", 221, 164, 83, 30, L::Float},
    {1043, K::Label, "波特率", 244, 18, 23, 8, L::None},
    {IDC_RS232_BAUD, K::List, "", 275, 18, 32, 30, L::Baud},
    {IDC_RS232_PARITY, K::List, "", 275, 31, 32, 30, L::Parity},
    {1044, K::Label, "停止位", 244, 45, 23, 8, L::None},
    {IDC_RS232_STOPBITS, K::List, "", 275, 44, 24, 30, L::StopBits},
    {1045, K::Label, "校验位", 244, 32, 23, 8, L::None},
    {IDC_WRITE, K::Button, "参数写入", 206, 209, 50, 15, L::None},
    {1068, K::GroupBox, "MODBUS设置", 157, 136, 157, 48, L::None},
    {1067, K::GroupBox, "HART通用设置", 157, 75, 157, 57, L::None},
    {IDC_STATIC, K::EtchedLine, "", 7, 204, 307, 1, L::None},
    {1069, K::Label, "MODBUS地址", 162, 59, 46, 8, L::None},
    {IDC_RS485_ADDR, K::Edit, "", 209, 57, 18, 12, L::None},
    {1071, K::Label, "MODBUS地址", 244, 58, 46, 8, L::None},
    {IDC_RS232_ADDR, K::Edit, "", 290, 57, 18, 12, L::None},
    {1073, K::Label, "HART错误处理", 163, 150, 54, 8, L::None},
    {IDC_HART_ERROR, K::List, "", 221, 149, 83, 30, L::HartError},
    {IDC_LBL_BROADCAST, K::Label, "所在端口只有一台设备时可以填广播地址0", 13, 62, 138, 8, L::None},
};

ItemTexts ItemListTexts(ItemList list)
{
    switch (list) {
    // The port lists show the gateway's own names, in the order of their codes.
    case L::Baud: return {BAUD_RATE_TEXTS, std::size(BAUD_RATE_TEXTS)};
    case L::Parity: return {PARITY_NAMES, std::size(PARITY_NAMES)};
    case L::StopBits: return {STOPBIT_NAMES, std::size(STOPBIT_NAMES)};
    case L::HartAddr: return {HART_ADDR_ITEMS, std::size(HART_ADDR_ITEMS)};
    case L::DataSel: return {DATASEL_ITEMS, std::size(DATASEL_ITEMS)};
    case L::Master: return {MASTER_ITEMS, std::size(MASTER_ITEMS)};
    case L::Preambles: return {PREAMBLE_ITEMS, std::size(PREAMBLE_ITEMS)};
    case L::Float: return {FLOAT_ITEMS, std::size(FLOAT_ITEMS)};
    case L::HartError: return {HART_ERROR_ITEMS, std::size(HART_ERROR_ITEMS)};
    case L::None: break;
    }
    return {nullptr, 0};
}
