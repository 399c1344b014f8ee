; The uninstaller that the uninstall entry names, $INSTDIR\uninstall.exe, which udpline.nsi
; installs. Built by makensis from packaging/CMakeLists.txt with the installer's VERSION,
; VERSION4, PUBLISHER and ICON, and OUTFILE.
;
; It is two programs in one file. An uninstaller that NSIS writes hands over at once to a copy
; of itself in %TEMP%, so that its own file can go, and exits 0 before any of its code has run:
; its result would be lost. This file is an installer-type program, which does not, and holds
; that uninstaller: it writes it into its plug-ins folder, runs it there with _?=$INSTDIR, which
; keeps it from handing over, waits for it and exits with its code.
;
; That uninstaller finds a running program before it changes anything (running.nsh), then takes
; away the program, its text files and the Start-menu shortcut. What it cannot take is this
; file, which runs; so when it succeeds this program starts a copy of itself in %TEMP%
; (finish.nsh) that waits until this program has ended, then deletes this file and the folder
; and, this file gone, the uninstall entry: the entry goes last, so that while a file it stands
; for is left, the entry stays and the uninstaller can run again.
;
; Exit codes: 0 removed (the last file, the folder and the entry go a moment after the exit),
; 1 cancelled by the user, 3 the program is running (nothing changed), 4 a file could not be
; removed (the entry stays), 2 the uninstaller could not be started.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
SetDateSave off

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\udpline"
!define SHORTCUT "$SMPROGRAMS\udpline.lnk"

Name "udpline"
OutFile "${OUTFILE}"
BrandingText "udpline ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey "ProductName" "udpline"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "udpline ${VERSION} uninstaller"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"
VIAddVersionKey "OriginalFilename" "uninstall.exe"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!addincludedir "${__FILEDIR__}"
!include "running.nsh"
!include "finish.nsh"
!insertmacro DEFINE_PROGRAM_CHECKS "un."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; "/S" when this program was started with it, for the uninstaller it runs.
Var uninstallerOptions

Function .onInit
  ; The copy that ends the uninstall does that alone.
  ReadEnvStr $0 ${END_FOLDER_VARIABLE}
  ${If} $0 != ""
    Call EndUninstall
  ${EndIf}
  ; The installed folder is the one this file is in.
  StrCpy $INSTDIR $EXEDIR
  ${If} ${Silent}
    StrCpy $uninstallerOptions "/S"
  ${EndIf}
  ; No window of its own: the uninstaller it runs asks the questions. (SilentInstall silent
  ; would hide whether /S was given.)
  SetSilent silent
FunctionEnd

Section
  SetShellVarContext current
  InitPluginsDir
  WriteUninstaller "$PLUGINSDIR\uninstall.exe"
  ; Out of $INSTDIR, which the folder's removal needs.
  SetOutPath "$TEMP"
  ClearErrors
  ; _?= comes last on the command line.
  ExecWait '"$PLUGINSDIR\uninstall.exe" $uninstallerOptions _?=$INSTDIR' $0
  ${If} ${Errors}
    Abort "The uninstaller could not be started from $PLUGINSDIR."
  ${EndIf}
  ${If} $0 = 0
    Call StartEnd
  ${EndIf}
  SetErrorLevel $0
SectionEnd

Function un.onInit
  SetShellVarContext current
  Call un.RequireProgramClosed
FunctionEnd

Section "Uninstall"
  ; File by file, never the folder with all it holds: the user may have put files of their own
  ; there, or chosen a folder that was there before.
  Delete "$INSTDIR\udpline.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "${SHORTCUT}"
  ${If} ${FileExists} "$INSTDIR\udpline.exe"
    SetErrorLevel 4
    Abort "udpline.exe could not be removed from $INSTDIR."
  ${EndIf}
SectionEnd
