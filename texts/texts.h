#pragma once
// Every text the window shows, and every message of the core it shows, in
// Chinese and in English, by a key that stays the same whatever a text says.
// The table is in texts.cpp. The window picks its language at start and when
// the user switches; the core's messages follow it. A program without a
// window (kt5530ctl, the simulator) never switches and shows the Chinese
// messages it always has.
#include <string>
#include <vector>

enum class TextLanguage { English, Chinese };

enum class TextKey {
    // The window, its controls and the items of its lists.
    NoText,  // a control that shows no text of its own
    DlgCaption,
    Ok,
    Exit,
    PortLabel,
    Rs485Group,
    Rs232Group,
    PcGroup,
    BaudLabel,
    ParityLabel,
    StopBitsLabel,
    OpenPort,
    ClosePort,
    Read,
    Write,
    DeviceAddrLabel,
    AddrSet,
    HartChannelsGroup,
    Channel1,
    Channel2,
    Channel3,
    Channel4,
    Channel5,
    Channel6,
    Channel7,
    Channel8,
    HartAddrLabel,
    DataSelLabel,
    WorkModeLabel,
    HartIntervalLabel,
    HartIntervalUnit,
    HartMasterLabel,
    PreamblesLabel,
    FloatFormatLabel,
    ModbusGroup,
    HartGeneralGroup,
    ModbusAddrLabel,
    HartErrorLabel,
    BroadcastNote,
    ItemChannelOff,
    ItemPvOnly,
    ItemAllVariables,
    ItemPrimaryMaster,
    ItemSecondaryMaster,
    ItemFloatAbcd,
    ItemFloatDcba,
    ItemFloatBadc,
    ItemFloatCdab,
    ItemKeepLastValue,
    ItemNanOnError,
    ItemWorkModeHartToModbus,
    ItemWorkModeRs232ToRs485,
    ItemWorkModeRs232ToHartModem,
    ItemWorkModeTransparent,

    // The window menu and the About box.
    MenuAbout,
    MenuScanGateway,
    MenuSaveParams,
    MenuLoadParams,
    MenuTrafficLog,
    MenuLanguage,
    MenuNeedsRead,
    MenuEntryUnavailable,
    AboutCaption,
    AboutVersion,
    AboutNotice,

    // The window's messages.
    MsgReadParamsFirst,
    MsgPortNotOpen,
    MsgReadDone,
    MsgSelectPort,
    MsgSelectValidPort,
    MsgSetValidPcBaud,
    MsgPcBaudOutOfRange,
    MsgEnterInteger,
    MsgEnterIntegerInRange,
    MsgSettingsFileError,
    MsgSettingsFileNotUnderstood,
    MsgSettingsNotSaved,

    // Configuration files and the traffic view.
    ParamsFileSuggestedName,
    MsgParamsFileNotSaved,
    MsgParamsFileUnreadable,
    MsgParamsFileRefused,
    MsgParamsFileSaved,
    MsgParamsFileLoaded,
    FilterParams,
    FilterTrafficLog,
    FilterAllFiles,
    TrafficCaption,
    TrafficClear,
    TrafficSave,
    TrafficFileName,
    MsgTrafficNotSaved,

    // Finding a gateway.
    ScanCaption,
    ScanTrying,
    ScanCancel,
    MsgScanFound,
    MsgScanNotFound,
    HintScanContextMenu,
    HintScanSystemMenu,
    HintRecordContextMenu,
    HintRecordSystemMenu,

    // Checks of a block before it is written, and the write's outcome.
    MsgRs485BaudRange,
    MsgRs232BaudRange,
    MsgRs232RelayBaud,
    MsgWriteOk,
    MsgWriteOkPortsChanged,

    // The exchange and the serial port.
    MsgNoReply,
    MsgReplyTooShort,
    MsgReplyCrc,
    MsgRequestCrc,
    MsgWrongParamAddress,
    MsgParamCheckFailed,
    MsgBlockIncomplete,
    MsgPortStateError,
    MsgRateReplaced,
    MsgPortGone,
    MsgPortGoneNextStep,
    MsgPortMissingOrBusy,
    MsgPortNotPresent,
    MsgPortInUse,
    HintLead,
    HintAskAdministrator,
    HintGroupLacksAccess,
    HintLogInAgain,
    HintJoinGroup,
    HintDeviceDeniesGroup,

    // The notes of a configuration file: who wrote it, when, over which line,
    // and each field in the window's words.
    RecordTitle,
    RecordTime,
    RecordVersion,
    RecordPcPort,
    RecordGatewayAddr,
    RecordFieldMeaning,
    RecordNotListed,
    RecordGatewayOwn,
    RecordBlockCrc,

    // The window program's command line.
    WindowHelp,
    WindowArgRefused,

    // Why a block text file was refused or could not be read. In English the
    // reasons a file could not be read are the system's own words; the
    // English texts of the ReadError rows say the same.
    ReasonNotRegular,
    ReasonTooLarge,
    ReasonUtf16,
    ReasonAtLine,
    ReasonNoEquals,
    ReasonUnknownField,
    ReasonGivenTwice,
    ReasonNotDecimal,
    ReasonOutOfRange,
    ReadErrorNoFile,
    ReadErrorNoAccess,
    ReadErrorIsFolder,
    ReadErrorNotFolder,
    ReadErrorNameTooLong,
    ReadErrorTooManyLinks,
    ReadErrorBadName,
    ReadErrorIo,
    ReadErrorOther,

    // The traffic view's lines: direction words, then what a frame is.
    FrameSent,
    FrameReceived,
    FrameEcho,
    FrameBytes,
    FrameReadRequest,
    FrameWriteRequest,
    FrameOtherRequest,
    FrameAddress,
    FrameReadReply,
    FrameWriteReply,
    FrameReply,
    FrameCrcRight,
    FrameCrcWrong,
    FrameTooShort,
    FrameSurplus,
    FrameErrorReply,
    FrameEchoMeaning,
    FrameNoReply,
    FrameComma,

    // The MODBUS check's messages.
    ModbusNoReply,
    ModbusCrcError,
    ModbusStray,
    ModbusByteCount,
    ModbusException,
    ModbusExIllegalFunction,
    ModbusExIllegalAddress,
    ModbusExIllegalValue,
    ModbusExDeviceFailure,
    ModbusExBusy,
    ModbusExTargetNoResponse,
    ModbusExOther,
    ModbusBadAddress,
    ModbusBadFunction,
    ModbusBadCount,
    ModbusPastEnd,
    ModbusBadInterval,
    ModbusNotNumber,
    FrameModbusRequest,
    FrameModbusFunction,
    FrameModbusRegisters,
    FrameModbusReply,
    FrameModbusException,

    // The MODBUS check window.
    MenuModbusCheck,
    CheckCaption,
    CheckGatewayPortLabel,
    CheckAddrLabel,
    CheckFunctionLabel,
    ItemFunctionHolding,
    ItemFunctionInput,
    CheckStartLabel,
    CheckCountLabel,
    CheckIntervalLabel,
    CheckUnsigned32,
    CheckReadOnce,
    CheckStartPolling,
    CheckStopPolling,
    CheckColumnRegister,
    CheckColumnHex,
    CheckColumnUnsigned,
    CheckColumnSigned,
    CheckColumnFloat,
    CheckColumnU32,
    CheckColumnChosen,
    CheckNotRead,
    CheckAnswered,
    CheckStatusLine,
    CheckPollingNote,
    MsgCheckSelectRate,

    Count
};

// One key's texts (UTF-8). %1, %2, ... stand for the details a caller gives.
struct TextRow {
    TextKey key;
    const char* chinese;
    const char* english;
};

// Every key once, in the order of TextKey.
extern const TextRow TEXT_TABLE[static_cast<int>(TextKey::Count)];

// The key's text in language.
const char* TextIn(TextKey key, TextLanguage language);

// The language the window shows; Chinese until the window says otherwise.
TextLanguage ShownLanguage();
void SetShownLanguage(TextLanguage language);

// The key's text in the shown language.
const char* Text(TextKey key);
// The same with %n replaced by details[n - 1].
std::string TextWith(TextKey key, const std::vector<std::string>& details);
std::string TextWithIn(TextKey key, TextLanguage language, const std::vector<std::string>& details);
