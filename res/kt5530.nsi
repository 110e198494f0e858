; The Windows installer: the 64-bit programs on 64-bit Windows, the 32-bit
; ones on 32-bit Windows. For the current user without admin rights by
; default (%LOCALAPPDATA%\Programs\KT-5530); for all users into Program Files
; when run as administrator. Silent with /S (/ALLUSERS for all users, as
; administrator). Built by scripts/package-windows.sh, which hands in:
;   KT_TARGET   x86-unicode (the shipped one, runs on every Windows) or
;               amd64-unicode (the same installer for the tests under Wine)
;   KT_VERSION  a.b.c.d
;   KT_WIN64, KT_WIN32  folders of the stripped programs
;   KT_RES      res/ (icon, read-me)
;   KT_OUTFILE  the installer to write
Unicode true
!ifndef KT_TARGET
  !define KT_TARGET x86-unicode
!endif
Target ${KT_TARGET}

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

!define PRODUCT_NAME "KT-5530参数配置软件"
!define PUBLISHER "KT网关开发组"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KT-5530"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT_NAME}.lnk"
; Beside kt5530.exe: tells the program it is an installed copy, which keeps
; its settings in %APPDATA%\kt5530\ even when its folder is writable.
!define MARKER "kt5530.installed"
; kt5530.exe holds a mutex of this name in Local\ (its session) and Global\
; (every session) while it runs. A per-user install looks in the user's own
; session, an all-users one in every session.
!define RUNNING_MUTEX "KT5530.ConfigTool.Running"
; Exit status when the install or uninstall is refused or fails part-way
; (NSIS's own "aborted by the script").
!define EXIT_REFUSED 2

Name "${PRODUCT_NAME}"
OutFile "${KT_OUTFILE}"
; Admin rights only when the user starts it as administrator.
RequestExecutionLevel user
SetCompressor /SOLID lzma
; No InstallDir: $INSTDIR stays empty in .onInit unless /D= gave one, so the
; folder can follow the chosen scope.
ShowInstDetails show
ShowUninstDetails show
BrandingText "${PUBLISHER}"

!define MUI_ICON "${KT_RES}\kt5530.ico"
!define MUI_UNICON "${KT_RES}\kt5530.ico"
!define MUI_ABORTWARNING

Var IsAdmin      ; 1 when running with admin rights
Var AllUsers     ; 1 for the all-users install
Var DirGiven     ; 1 when /D= named the folder
Var RadioUser
Var RadioAll
Var Registered   ; uninstaller: 1 when its folder is the registered install

!insertmacro MUI_PAGE_WELCOME
Page custom ScopePage ScopePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${KT_VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${PRODUCT_NAME} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${KT_VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${KT_VERSION}"

; The shell folders, registry root and default folder of the chosen scope.
Function ApplyScope
  ${If} $AllUsers == 1
    SetShellVarContext all
    ${If} $DirGiven != 1
      ${If} ${RunningX64}
        StrCpy $INSTDIR "$PROGRAMFILES64\KT-5530"
      ${Else}
        StrCpy $INSTDIR "$PROGRAMFILES\KT-5530"
      ${EndIf}
    ${EndIf}
  ${Else}
    SetShellVarContext current
    ${If} $DirGiven != 1
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\KT-5530"
    ${EndIf}
  ${EndIf}
FunctionEnd

Function .onInit
  ; The 32-bit installer on 64-bit Windows: the native registry, so that the
  ; registration is where a 64-bit program's belongs.
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  StrCpy $IsAdmin 0
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $IsAdmin 1
  ${EndIf}
  StrCpy $DirGiven 0
  ${If} $INSTDIR != ""
    StrCpy $DirGiven 1
  ${EndIf}
  StrCpy $AllUsers 0
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/ALLUSERS" $2
  ${IfNot} ${Errors}
    ${If} $IsAdmin != 1
      MessageBox MB_ICONSTOP "为所有用户安装需要管理员权限：请右键单击安装程序，选择“以管理员身份运行”。" /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
    StrCpy $AllUsers 1
  ${EndIf}
  Call ApplyScope
FunctionEnd

; Asked only of an administrator; everyone else installs for themselves.
Function ScopePage
  ${If} $IsAdmin != 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "选择安装方式" "为谁安装 ${PRODUCT_NAME}？"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 10u 100% 12u "只为我安装（安装到我的用户文件夹，不需要管理员权限）"
  Pop $RadioUser
  ${NSD_CreateRadioButton} 0 30u 100% 12u "为这台电脑的所有用户安装（安装到 Program Files）"
  Pop $RadioAll
  ${If} $AllUsers == 1
    ${NSD_Check} $RadioAll
  ${Else}
    ${NSD_Check} $RadioUser
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ScopePageLeave
  ${NSD_GetState} $RadioAll $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  Call ApplyScope
FunctionEnd

; $R0 = 1 while a copy of the program runs: kt5530.exe's mutex in the
; scope's namespace (a denied open means it exists, held by another user), or
; a program in $INSTDIR that cannot be opened for writing (a running copy the
; mutex does not show: kt5530ctl.exe, kt5530-sim.exe, a copy in another
; session of a per-user install, an older kt5530.exe).
!macro CHECK_WRITABLE name
  ${If} ${FileExists} "$INSTDIR\${name}"
    ClearErrors
    FileOpen $R3 "$INSTDIR\${name}" a
    ${If} ${Errors}
      StrCpy $R0 1
    ${Else}
      FileClose $R3
    ${EndIf}
  ${EndIf}
!macroend
!macro RUNNING_CHECK un
Function ${un}ProgramRunning
  StrCpy $R0 0
  ${If} $AllUsers == 1
    StrCpy $R1 "Global\${RUNNING_MUTEX}"
  ${Else}
    StrCpy $R1 "Local\${RUNNING_MUTEX}"
  ${EndIf}
  ; SYNCHRONIZE = 0x00100000; ERROR_ACCESS_DENIED = 5
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w R1) p.R2 ?e'
  Pop $R3
  ${If} $R2 P<> 0
    System::Call 'kernel32::CloseHandle(p R2)'
    StrCpy $R0 1
  ${ElseIf} $R3 = 5
    StrCpy $R0 1
  ${EndIf}
  ${If} $R0 == 0
    !insertmacro CHECK_WRITABLE kt5530.exe
    !insertmacro CHECK_WRITABLE kt5530ctl.exe
    !insertmacro CHECK_WRITABLE kt5530-sim.exe
  ${EndIf}
FunctionEnd

; Asks the user to close the program (Retry / Cancel) until it is closed; a
; cancel, or any silent run that finds it running, ends with EXIT_REFUSED and
; nothing changed.
Function ${un}RefuseWhileRunning
  check:
    Call ${un}ProgramRunning
    StrCmp $R0 0 0 +2
      Return
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT_NAME} 正在运行（$INSTDIR）。请关闭它（包括 kt5530ctl 和 kt5530-sim），然后按“重试”。" /SD IDCANCEL IDRETRY check
  DetailPrint "${PRODUCT_NAME} 正在运行，未做任何更改。"
  SetErrorLevel ${EXIT_REFUSED}
  Abort
FunctionEnd
!macroend
!insertmacro RUNNING_CHECK ""
!insertmacro RUNNING_CHECK "un."

Section "${PRODUCT_NAME}"
  Call RefuseWhileRunning
  SetOutPath "$INSTDIR"
  ; A file that cannot be replaced fails the install (no question asked, no
  ; registration of a version that is only partly there).
  SetOverwrite try
  ClearErrors
  ${If} ${RunningX64}
    File "${KT_WIN64}\kt5530.exe"
    File "${KT_WIN64}\kt5530ctl.exe"
    File "${KT_WIN64}\kt5530-sim.exe"
  ${Else}
    File "${KT_WIN32}\kt5530.exe"
    File "${KT_WIN32}\kt5530ctl.exe"
    File "${KT_WIN32}\kt5530-sim.exe"
  ${EndIf}
  File "/oname=README.txt" "${KT_RES}\README-windows.txt"
  ${If} ${Errors}
    MessageBox MB_ICONSTOP "无法替换 $INSTDIR 中的程序文件，安装未完成：请关闭正在运行的 ${PRODUCT_NAME}，然后重新运行安装程序。" /SD IDOK
    SetErrorLevel ${EXIT_REFUSED}
    Abort
  ${EndIf}
  FileOpen $0 "$INSTDIR\${MARKER}" w
  FileWrite $0 "Installed copy: the settings are kept in %APPDATA%\kt5530\KT_5530.ini.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "${SHORTCUT}" "$INSTDIR\kt5530.exe" "" "$INSTDIR\kt5530.exe" 0

  ; "Apps & features": HKLM for all users, HKCU for the current user (SHCTX
  ; follows SetShellVarContext).
  WriteRegStr SHCTX "${UNINST_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr SHCTX "${UNINST_KEY}" "DisplayVersion" "${KT_VERSION}"
  WriteRegStr SHCTX "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\kt5530.exe,0"
  WriteRegStr SHCTX "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINST_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINST_KEY}" "EstimatedSize" "$0"

  ; Settings a portable copy kept in this folder: the installed copy reads
  ; the user's folder, so they go there unless settings are there already.
  ; Copied, not moved; for an all-users install, to the installing user.
  SetShellVarContext current
  ${If} ${FileExists} "$INSTDIR\KT_5530.ini"
  ${AndIfNot} ${FileExists} "$APPDATA\kt5530\KT_5530.ini"
    CreateDirectory "$APPDATA\kt5530"
    ClearErrors
    CopyFiles /SILENT /FILESONLY "$INSTDIR\KT_5530.ini" "$APPDATA\kt5530\KT_5530.ini"
    ${If} ${Errors}
      DetailPrint "未能把 $INSTDIR\KT_5530.ini 复制到 $APPDATA\kt5530\"
    ${EndIf}
  ${EndIf}
  ${If} $AllUsers == 1
    SetShellVarContext all
  ${EndIf}
SectionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  ; This uninstaller acts for an install only when the registration names its
  ; folder: HKLM for all users, else HKCU for the current user. A copy left in
  ; an old install folder or put into a portable folder leaves the
  ; registration and the shortcut, which belong to another install.
  SetShellVarContext current
  StrCpy $AllUsers 0
  StrCpy $Registered 0
  ReadRegStr $0 HKLM "${UNINST_KEY}" "InstallLocation"
  ReadRegStr $1 HKCU "${UNINST_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $0 == $INSTDIR
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
      MessageBox MB_ICONSTOP "${PRODUCT_NAME} 是为所有用户安装的，卸载需要管理员权限：请以管理员身份运行卸载程序。" /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
    SetShellVarContext all
    StrCpy $AllUsers 1
    StrCpy $Registered 1
  ${ElseIf} $1 != ""
  ${AndIf} $1 == $INSTDIR
    StrCpy $Registered 1
  ${EndIf}
FunctionEnd

; Only the files the installer put there; the folder goes when nothing else
; is left in it. The user's settings (%APPDATA%\kt5530\, or a KT_5530.ini a
; portable copy left in this folder) stay. A folder that is neither the
; registered install nor marked by the installer is a portable copy's: only
; this uninstaller goes.
Section "Uninstall"
  ${If} $Registered == 1
  ${OrIf} ${FileExists} "$INSTDIR\${MARKER}"
    Call un.RefuseWhileRunning
    ; A program that cannot be removed keeps the uninstaller and the
    ; registration, so that the uninstall can be done again.
    ClearErrors
    Delete "$INSTDIR\kt5530.exe"
    Delete "$INSTDIR\kt5530ctl.exe"
    Delete "$INSTDIR\kt5530-sim.exe"
    ${If} ${Errors}
      MessageBox MB_ICONSTOP "无法删除 $INSTDIR 中的程序文件：请关闭正在运行的 ${PRODUCT_NAME}，然后重新运行卸载程序。" /SD IDOK
      SetErrorLevel ${EXIT_REFUSED}
      Abort
    ${EndIf}
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\${MARKER}"
  ${Else}
    DetailPrint "$INSTDIR 不是 ${PRODUCT_NAME} 的安装文件夹：只删除卸载程序本身。"
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ${If} $Registered == 1
    Delete "${SHORTCUT}"
    DeleteRegKey SHCTX "${UNINST_KEY}"
  ${Else}
    DetailPrint "登记信息和开始菜单快捷方式属于另一处安装，保持不变。"
  ${EndIf}
SectionEnd
